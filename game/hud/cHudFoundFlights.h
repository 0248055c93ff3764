#pragma once
// Found objects flying from the scene to the chest, and the handshake with the level: a copy of the
// found picture pops twice in one of five overlay slots, then flies along a route of the slot's
// group into the chest, spinning and fading; its arrival goes to the level (the slot's layer holds
// the object's id), and the level's answer frees the slot.
#include "engine/gui/cImage.h"
#include "platform/d3dx9.h"

class cUICartridge;
class cEventDispatchTable;
struct cHudState;
class iGUIComponent;
class cGUIAnimator;

class cHudFoundFlights {
public:
    explicit cHudFoundFlights(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // Seconds of the flight proper for an object starting at the point: one second plus two thirds
    // of a second per world unit of distance to the chest.
    static float FlightTime(const D3DXVECTOR2& start);

    // The level is going away (the HUD is deactivated and hears no more events): every flight still
    // taking a slot ends at once, so that the next level starts with five free slots and a usable
    // panel. A flight still on its way first delivers its arrival, at once, to the level if it is
    // still there, so that its stage can end; a level already gone gets nothing.
    void AbandonFlights();

private:
    void OnObjectFound(void* data, int value);
    void OnPopBack(void* data);
    void OnPopAgain(void* data);
    void OnTakeOff(void* data);
    void OnFade(void* data);
    void OnTick();
    void OnFoundDone(void* data);
    void OnChest(bool close);

    // The highest free slot, leaving out the last one used while another is free; -1 when all five
    // fly. *freeCount gets the number of candidates of the pass that found it.
    int ChooseSlot(int* freeCount) const;
    // The slot whose picture or animator the event data is, or -1 (data that is neither is stale).
    int SlotOf(const void* data) const;
    // The slot animator that event data names, or null (reported with the line).
    cGUIAnimator* SlotAnimator(void* data, int line) const;
    // A find with no slot still reaches the level, so that its stage can end.
    void ArriveWithoutFlight(iGUIComponent* found);
    // What every end of a flight does to its slot: the slot free and hidden, its flash hidden and the
    // level's clicks no longer blocked.
    void FreeSlot(int slot);

    cUICartridge& m_hud;
    cHudState& m_state;
    // Stands for the object of a find that got no slot: its animator goes to the level with
    // EV_OBJECT_ARRIVED, and its layer holds the object's id as a slot's would.
    cImage m_arrivalStandIn;
};

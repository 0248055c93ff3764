#pragma once
// A HUD for the scene tests, registered as CART_UI in place of cUICartridge: the menus the scenes and
// the chapter cartridge touch (MENU_HUD_PANEL, MENU_FADER with its black component 0,
// MENU_STAGE_COMPLETE, MENU_HUD_OVERLAY with the five hidden flight slots 0-4), and the answers the
// scenes wait for, without the real HUD's pops, routes, sounds and tooltips:
//   EV_OBJECT_FOUND       a free slot (not the last one used while another is free) shows the object (layer = the object's id) and flies to the
//                         chest in FLIGHT_SECONDS; its end posts EV_OBJECT_ARRIVED with the slot's
//                         animator. The last free slot taken shows MENU_BLOCK_FOUND; with none free
//                         the object arrives at once (through a stand-in picture).
//   EV_OBJECT_FOUND_DONE  the slot of the data (slot or its animator) is hidden and free again; a
//                         stale or doubled answer does nothing.
//   EV_LEVEL_SHOWN        the fader hidden (the scene's answer to the fade-in), EV_CLOCK_RESUME.
//   EV_LEVEL_FADE_DONE    the same, then EV_LEVEL_FADE_CLEARED.
//   EV_FADER_HIDE, EV_FADER_FADED   the fader hidden.
//   Update                MENU_BLOCK_HINT hidden first.
//   EV_HUD_TICK           every second from Load on, active or not.
//   Deactivate            flights still in the air arrive at once; every slot is freed.
// CountHiddenTaskRows() reads the overlay this builds, so scenes get the same answer from both HUDs.
#include "engine/core/cTimedEvent.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cImage.h"

namespace twtest {

class cHudStandIn : public iCartridge {
public:
    static constexpr float FLIGHT_SECONDS = 0.5f;

    cHudStandIn();
    ~cHudStandIn() override;

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void OnEvent(int id, void* data, int value) override;
    // The tick stops and the menus go.
    void Unload() override;

    cHudStandIn(const cHudStandIn&) = delete;
    cHudStandIn& operator=(const cHudStandIn&) = delete;

private:
    void OnObjectFound(void* data);
    void OnFoundDone(void* data);
    // The slot whose picture or animator the data is, or -1.
    static int SlotOf(const void* data);
    static void FreeSlot(int slot);

    cTimedEvent m_tick;
    int m_lastSlot = -1;
    // Carries the id of an object that found no free slot, as a slot would.
    cImage m_arrivalStandIn;
};

}  // namespace twtest

#pragma once
// Chapter 1's cabin door: a hidden-object level with one list of ten, drawn so that it always holds
// four objects of the cabin, two of the room behind the inner door and one of each of the four
// close-ups (a sack and three chests). The door has no handle: the handle lying in the cabin, fitted
// to the mechanism, turns, slides the bolt back and opens the room. The golden key opens the lock of
// one chest. The record's sprogress keeps bit 1 (door open) and bit 4 (lock open). Around it: a
// cuckoo-clock pendulum swinging without end and rodent noises at random intervals.
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cSoundChain.h"

class cChapter1Game4 : public cHiddenObjectScene {
public:
    // Components of the cabin menu.
    static constexpr int BOLT = 3;
    static constexpr int MECHANISM_PLATE = 4;
    static constexpr int MECHANISM = 5;         // item target of the handle
    static constexpr int HANDLE_FITTED = 6;
    static constexpr int PENDULUM = 7;
    static constexpr int SACK_SPARKLE = 12;
    static constexpr int LOCK_CLOSED = 15;
    static constexpr int LOCK_OPEN = 16;
    static constexpr int MECHANISM_SPARKLE = 17;
    static constexpr int BONUS_SPOT = 57;
    static constexpr int OPEN_DOOR = 100;
    static constexpr int CLOSED_DOOR = 223;     // created disabled, never enabled
    static constexpr int SACK_HOTSPOT = 552;
    static constexpr int CHEST_HOTSPOT = 554;
    static constexpr int LOCKED_CHEST_HOTSPOT = 555;
    static constexpr int THIRD_CHEST_HOTSPOT = 556;
    static constexpr int MECHANISM_LOOK = 557;  // answers a click with nothing held
    static constexpr int HANDLE = 1001;         // the item lying in the cabin
    static constexpr int SPECTACLES = 1002;
    static constexpr int KEY = 1003;
    static constexpr int CHEST_SPARKLE = 1118;
    static constexpr int LOCKED_CHEST_SPARKLE = 1119;
    static constexpr int THIRD_CHEST_SPARKLE = 1120;
    static constexpr int LOCK = 5550;           // item target of the key
    // The room behind the door.
    static constexpr int LAYER_ROOM = 1;
    // sprogress bits.
    static constexpr int BIT_DOOR_OPEN = 1;
    static constexpr int BIT_LOCK_OPEN = 4;
    // Where an object lies (its group).
    static constexpr int GROUP_CABIN = 0;
    static constexpr int GROUP_ROOM = 1;
    static constexpr int GROUP_SACK = 2;
    static constexpr int GROUP_CHEST = 3;
    static constexpr int GROUP_LOCKED_CHEST = 4;
    static constexpr int GROUP_THIRD_CHEST = 5;

    enum eDoor { DOOR_CLOSED, DOOR_TURNING, DOOR_OPEN };

    cChapter1Game4();
    ~cChapter1Game4() override;

    static const cSceneDesc& Desc();

    // The frame's Activate, then the first rodent noise 8 s later.
    void Activate() override;

    // Read by the tests.
    eDoor Door() const { return m_door; }
    const cSoundChain& Rodents() const { return m_rodents; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    // Seven draws: 2 of the cabin (reset), 2 of the room, 1 of each close-up, 2 more of the cabin.
    void PickFirstSelection() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    int HintMode() const override;
    bool WantsFirstPanel() const override;

private:
    void Select();
    void UpdateCloseupSparkles();
    void MechanismClicked();
    void HandleTurns(int value);
    void DoorOpens(void* animator);
    void LockClicked();
    void LockOpens(int value);
    void LockedChestClicked();
    void Swing(float from, float to);
    // EV_OBJECT_ARRIVED: the selected item goes first when this arrival completes the level.
    void Arriving(cGUIAnimator* flight);

    cSoundChain m_rodents;
    eDoor m_door = DOOR_CLOSED;
};

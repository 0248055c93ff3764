#pragma once
// Chapter 2's second hub: the stone door. No objects to find and no task to solve: a swaying palm and
// parrot, a door that stays shut until the four-disk puzzle on it is solved, and three sparkling
// exits, to that puzzle, to the trap scene behind the door and to the excavation. The first visit
// after the puzzle shows the door sliding open; the chapter cartridge takes the exits' click events
// and switches scenes.
#include "game/play/cHubScene.h"

class cChapter2ISS : public cHubScene {
public:
    // Components of the scene menu.
    static constexpr int PALM = 10;
    static constexpr int PARROT = 11;
    static constexpr int DOOR = 20;
    static constexpr int FOUR_DISK_SPARKLE = 1000;
    static constexpr int FOUR_DISK_EXIT = 1001;
    static constexpr int TRAP_SPARKLE = 1002;
    static constexpr int TRAP_EXIT = 1003;
    static constexpr int EXCAVATION_SPARKLE = 1004;
    static constexpr int EXCAVATION_EXIT = 1005;
    // The four-disk puzzle's sprogress bit that asks for the opening; it is cleared once shown.
    static constexpr int DOOR_OPENING_BIT = 1;
    // The door's top-left corner: shut, where the opening starts, and open.
    static constexpr float DOOR_X = -0.3926f, DOOR_SHUT_Y = 0.0928f;
    static constexpr float OPEN_X = -0.43f, OPENING_FROM_Y = 0.275f, OPEN_Y = 0.41f;
    static constexpr float OPENING_SECONDS = 3.0f;

    cChapter2ISS();
    ~cChapter2ISS() override;

    // The door hub's tables: components, exits, HUD values.
    static const cSceneDesc& Desc();

protected:
    // The palm and the parrot sway; the door stands shut, slides open once, or stands open.
    void SetUpFromState() override;
};

#pragma once
// The way into the shipyard from a level and the three ways back out of it: the screen and the
// cartridges are saved on the way in and restored on the way out. The shipyard closes the sound
// gate while it shows; every way out opens it again.
class cMainMenuCartridge;
class cEventDispatchTable;

class cMainMenuShipyardDoor {
public:
    explicit cMainMenuShipyardDoor(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);

private:
    // Saves the cartridges and the layout, clears the screen and activates the shipyard.
    static void Enter();
    // The level's screen as it was when the shipyard opened, under the fader at its saved state.
    static void RestoreLevelScreen();
    // The music the level left for later, else the scenes it saved when the shipyard opened.
    static void ResumeLevelMusic();

    static void OnLeaveShipyard();
    static void OnBackToLevel();
    void OnGuidedBack();
    static void OnQuietBack();

    cMainMenuCartridge& m_menu;
};

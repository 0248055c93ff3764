#pragma once
// The main screen while it shows: Activate, Deactivate and Update of the main menu, the music,
// the name label, the clouds, the sunshine, the figure's sway and the two eye-blink loops, and
// the fades that clear the screen.
class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuScreen {
public:
    explicit cMainMenuScreen(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);
    void Activate();
    void Deactivate();
    void Update();
    // The text of MENU_MAIN component 151 := the current profile's name.
    void UpdateNameLabel();
    // Tracks 300110, 300000, 300000, no ambience, music profile 101.
    static void SetMenuMusic();
    // Removes both blink loops' events from the frame and cancels their delayed copies.
    static void StopBlinks();
    // StopBlinks, then 522013 now and 5220130 after 1 s.
    static void RestartBlinks();
    // Non-forced sounds play again (every way back to the menu opens the gate).
    static void OpenSoundGate();

private:
    // The clouds back where the menu was built, drifting right again.
    static void RestartClouds();
    // The cloud just left of the screen, drifting right again.
    static void WrapCloud(int id);
    static void TurnSun();
    static void ShowNameLabel();
    static void UpdateNameLabelFade();
    static void ReleaseDragOffLeft();
    // The figure and what stands on it rock gently with the sway clock.
    void Sway();

    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

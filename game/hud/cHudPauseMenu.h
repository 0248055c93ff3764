#pragma once
// The pause menu, the options dialog and the help.
class cUICartridge;
class cEventDispatchTable;
struct cHudState;

class cHudPauseMenu {
public:
    explicit cHudPauseMenu(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

private:
    void OnPause();
    void OnContinue();
    void OnSaveAndExit();
    void OnOptionsOpen();
    void OnOptionsBack();
    void OnHelp();
    void OnDisplayModeChanged();
    // Puts the next question of the current chapter into the menu.
    void AskQuestion();

    cUICartridge& m_hud;
    cHudState& m_state;
};

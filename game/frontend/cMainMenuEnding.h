#pragma once
// The ending (the fade, the ending cartridge, the dialog shown after it), the credits and quitting.
class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuEnding {
public:
    explicit cMainMenuEnding(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);

private:
    void OnGameFinished(int value);
    void OnAfterEndingOpen();
    void OnAfterEndingClosed();
    void OnCreditsFadeDone();

    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

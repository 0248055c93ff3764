#pragma once
// The players: the profiles dialog (create, select, delete), the first player's name entry over
// the placeholder profile, and the game type.
class cMainMenuCartridge;
class cEventDispatchTable;
class cEditbox;
class cPlayerProfile;
class iGUIComponent;
struct cMainMenuState;

class cMainMenuProfiles {
public:
    explicit cMainMenuProfiles(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // A name a new player may take while the store has room: one the profiles accept as a name,
    // not the placeholder's and no existing player's (case does not count).
    static bool IsNewPlayerName(const wchar_t* name);

private:
    // The players dialog.
    void OnOpen(int value);
    void OnRefreshRows();
    // The create button follows the typed name; the first check asks for a second one next update.
    void OnNameCheck(bool again);
    void OnCreate();
    void OnBack(int value);
    void OnClosed();
    void OnSelect(void* data);
    void OnSelected(int value);
    void OnDeleteAsk();
    void OnDeleteYes();

    // The first player's name over the placeholder.
    void OnNewPlayerOpen();
    void OnNewPlayerNameCheck();
    void OnNewPlayerCreate();
    void OnNewPlayerClose(int value);

    // The game type.
    void OnGameTypeGreeting();
    void OnGameTypeChosen(bool relaxed);
    void OnGameTypeClosed();
    void OnBookTimeFaded();

    // Takes the whole screen's mouse, darkens the screen behind the dialog unless it is dark
    // already, and opens the dialog.
    static void OpenOverFader(int menuId);
    // The profile of the row whose delete button was last clicked, or null.
    cPlayerProfile* DeleteTarget() const;
    void Self(int id, int value = -1);

    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

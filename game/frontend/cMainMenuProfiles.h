#pragma once
// The players: the profiles dialog (create, select, delete), the first player's name entry over
// the placeholder profile, and the game type.
class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuProfiles {
public:
    explicit cMainMenuProfiles(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);

private:
    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

#pragma once
// The game-wide load: the archives, the sounds, the items, the routes, the profiles, every
// front-end picture with the loading screen's progress posts, the menus, the HUD and the shipyard,
// the help pages, and the release of the loading screen no sooner than 5 s after the load began.
class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuLoader {
public:
    explicit cMainMenuLoader(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);
    // Runs the whole load (the main menu's Load).
    void Load();

private:
    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

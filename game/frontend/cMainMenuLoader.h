#pragma once
// The game-wide load: the archives, the sounds, the items, the routes, the profiles, every
// front-end picture with the loading screen's progress posts, the menus, the HUD and the shipyard,
// the help pages, and the release of the loading screen no sooner than 5 s after the load began.
#include <span>

#include "game/frontend/mainMenuLoadTables.h"

class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuLoader {
public:
    // The loading screen shows at least this long in all.
    static constexpr float MIN_LOADING_SECONDS = 5.0f;

    explicit cMainMenuLoader(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);
    // Runs the whole load (the main menu's Load). It checks nothing itself: a missing archive,
    // sound or picture is reported where it is read, and the load goes on.
    void Load();

private:
    // Walks the steps in order, making archives current and releasing them as they say.
    void RunSteps(std::span<const mainmenuload::LoadStep> steps);
    static void LoadRoutes();
    // g_tipInfos entries of the help pages, chained in the order of their rows.
    void FillHelpPages();

    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

/*
 * Runs the single blocking game-wide load and paces the loading screen around it. Load adds the
 * archives and walks the sound table. It then defines the items, loads the routes, queues a
 * profile reload and walks the picture table. RunSteps turns each table row into one archive,
 * release, progress, sound or picture action. After that the menus are built, the HUD and shipyard
 * cartridges are registered, and the help pages are chained. Last, EV_MAIN_MENU_LOADED is posted
 * either at once or delayed, so the loading screen stays up for at least the minimum time.
 */
#include "game/frontend/cMainMenuLoader.h"

#include "engine/core/cPAKFileManager.h"
#include "engine/core/cRoute.h"
#include "engine/core/cStringTable.h"
#include "engine/core/cTimer.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/cMainMenuMenus.h"
#include "game/frontend/inventoryItems.h"
#include "game/hud/HudIds.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/ProfileIds.h"

using mainmenuload::LoadStep;

cMainMenuLoader::cMainMenuLoader(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

// Nothing to add: the loader acts only when Load is called.
void cMainMenuLoader::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

void cMainMenuLoader::Load() {
    g_eventQueue.PostEvent(EV_LOADING_PROGRESS, nullptr, 0);
    cTimer loadClock;
    loadClock.Reset();
    // The queue credits a delayed entry at its next update with everything since its own last
    // step, this whole blocking load included; so the release is timed on the queue's clock.
    const float queueSecondsBeforeLoad = g_eventQueue.GetTimer().GetTimeSinceStep();

    for (const wchar_t* path : mainmenuload::Archives()) g_pakFileManager.AddPAK(path);
    RunSteps(mainmenuload::SoundSteps());
    // Profiles name their items by id, so the items come first.
    DefineInventoryItems(g_inventoryCatalogue);
    LoadRoutes();
    // The reload is queued, so it runs after Load returns and finds the items already defined.
    g_eventQueue.PostEvent(EV_RELOAD_PROFILES, nullptr, -1);
    RunSteps(mainmenuload::PictureSteps());

    // The menus read their sizes and places from the menu pictures, so they are built after the
    // picture steps.
    cMainMenuMenus().Build();
    m_menu.Hud().Register(CART_UI);
    m_menu.Shipyard().Register(CART_SHIPYARD);
    FillHelpPages();

    loadClock.Update();
    if (loadClock.GetElapsed() >= MIN_LOADING_SECONDS)
        g_eventQueue.PostEvent(EV_MAIN_MENU_LOADED, nullptr, 0);
    else  // falls due MIN_LOADING_SECONDS after the load began, however long the load took
        g_eventQueue.PostEvent(EV_MAIN_MENU_LOADED, nullptr, 0, MIN_LOADING_SECONDS + queueSecondsBeforeLoad);
}

void cMainMenuLoader::RunSteps(std::span<const LoadStep> steps) {
    // The sound engine is looked up once. Without one, the SOUND rows are skipped and the other
    // rows still run.
    cSoundEngine* sound = cSoundEngine::Instance();
    for (const LoadStep& step : steps) {
        switch (step.kind) {
            case LoadStep::ARCHIVE:
                // An ARCHIVE row makes its pak current for the rows after it, until a RELEASE row
                // clears it with null.
                g_pakFileManager.SelectPAK(step.path, step.whole);
                break;
            case LoadStep::RELEASE:
                g_pakFileManager.SelectPAK(nullptr);
                break;
            case LoadStep::PROGRESS:
                g_eventQueue.PostEvent(EV_LOADING_PROGRESS, nullptr, step.progress);
                break;
            case LoadStep::SOUND:
                if (sound) sound->LoadSound(step.soundId, step.failIfIdExists, step.stream);
                break;
            case LoadStep::PICTURE:
                m_state.menuPictures.Load(step.path, step.format);
                break;
            case LoadStep::FLAG_PICTURE:
                m_state.flagPictures.Load(step.path, step.format);
                break;
        }
    }
}

void cMainMenuLoader::LoadRoutes() {
    for (const mainmenuload::RouteRow& row : mainmenuload::Routes()) {
        cRoute* route = g_routeLibrary.GetRoute(row.id);
        route->Load(row.path);
        route->SetGroup(row.group);
    }
}

void cMainMenuLoader::FillHelpPages() {
    const std::span<const mainmenuload::HelpPageRow> pages = mainmenuload::HelpPages();
    auto picture = [this](const wchar_t* path) {
        // A null path in a row means that slot of the page has no picture.
        return path ? cGivenPictures::FindIn(m_state.menuPictures, path) : nullptr;
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        const mainmenuload::HelpPageRow& row = pages[i];
        cTipInfo page;
        page.height = row.height;
        page.text = g_dialogsText.Find(row.textKey);
        page.x = row.x;
        page.y = row.y;
        page.ornamentLayout = mainmenuload::HELP_PAGE_ORNAMENT;
        page.atCursor = false;
        page.picture1 = picture(row.picture1);
        page.picture1Offset = row.picture1Offset;
        page.picture2 = picture(row.picture2);
        page.picture2Offset = row.picture2Offset;
        page.title = g_uiText.Find(row.titleKey);
        page.pageButtons = true;
        // Pages link by address into g_tipInfos, so a link can point at an entry that a later row
        // has not filled yet. For three rows, the first has no previous page, the middle links
        // both ways, and the last has no next page.
        page.previousPage = i > 0 ? &g_tipInfos[pages[i - 1].entry] : nullptr;
        page.nextPage = i + 1 < pages.size() ? &g_tipInfos[pages[i + 1].entry] : nullptr;
        page.soundId = mainmenuload::HELP_PAGE_SOUND;
        page.textSize = row.textSize;
        g_tipInfos[row.entry] = page;
    }
}

/*
 * Carries the game between a level and the shipyard cartridge through handlers added to the main
 * menu's event table. Enter saves the cartridge set and the GUI layout under fixed keys, hides
 * every menu and activates the shipyard. RestoreLevelScreen brings both back, so it depends on an
 * earlier Enter having saved them. The back handlers reopen the sound gate, restore the level
 * screen under the fader and fade the fader from opaque. They differ in the music they resume and
 * in what they post when the fade ends: a level-shown notice, the leave-level chain plus a save,
 * or a plain fader hide.
 */
#include "game/frontend/cMainMenuShipyardDoor.h"

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/cShipyardCartridge.h"
#include "game/frontend/mainMenuSteps.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// Length of every fader fade on the way back to a level.
constexpr float kFaderSeconds = 0.5f;
// Delay before the guided notice on entry and the guided-closed notice on the way back.
constexpr float kGuidedDelaySeconds = 1.0f;
// Up to this many completed games of the chapter the level fades back in with its music; after
// that it is left at once under a black screen.
constexpr int kFadeBackMaxCompleted = 1;

cSoundEngine* Sound() { return cSoundEngine::InstanceIfExists(); }

void FadeFader(float from, float to, float seconds, int finishEvent) {
    cHudProtocol::Fade(mainmenu::Part(MENU_FADER, 0), from, to, seconds, finishEvent);
}

}  // namespace

cMainMenuShipyardDoor::cMainMenuShipyardDoor(cMainMenuCartridge& menu) : m_menu(menu) {}

void cMainMenuShipyardDoor::RegisterHandlers(cEventDispatchTable& table) {
    // Posted after Enter has activated the shipyard, whose Activate resets its from-level flag to
    // 0. The shipyard's handler for this event sets the flag to 1, so its travel-back button later
    // ends in EV_SHIPYARD_BACK_TO_LEVEL instead of EV_LEAVE_SHIPYARD.
    table.Add(EV_ENTER_SHIPYARD, [](void*, int) {
        Enter();
        g_eventQueue.PostEvent(EV_SHIPYARD_FROM_LEVEL, nullptr, -1);
    });
    table.Add(EV_SHIPYARD_FADE_DONE, [](void*, int) { Enter(); });
    table.Add(EV_SHIPYARD_GUIDED_OPEN, [](void*, int) {
        Enter();
        g_eventQueue.PostEvent(EV_SHIPYARD_GUIDED, nullptr, -1, kGuidedDelaySeconds);
    });
    table.Add(EV_LEAVE_SHIPYARD, [](void*, int) { OnLeaveShipyard(); });
    table.Add(EV_SHIPYARD_BACK_TO_LEVEL, [](void*, int) { OnBackToLevel(); });
    // Captures this only because OnGuidedBack dispatches through m_menu. Every other handler is
    // static and captures nothing.
    table.Add(EV_SHIPYARD_GUIDED_BACK, [this](void*, int) { OnGuidedBack(); });
    table.Add(EV_SHIPYARD_QUIET_BACK, [](void*, int) { OnQuietBack(); });
    // Reached when the back-to-level fade finishes: the gate opens again and the fader is hidden.
    table.Add(EV_LEAVE_LEVEL, [](void*, int) {
        cShipyardCartridge::OpenSoundGate();
        g_eventQueue.PostEvent(EV_FADER_HIDE, nullptr, -1);
    });
}

void cMainMenuShipyardDoor::Enter() {
    cGUIManager* gui = cGUIManager::Instance();
    // Hidden before the layout is saved, so restoring the layout does not bring it back.
    // OnGuidedBack shows it again explicitly.
    if (gui) gui->HideMenu(MENU_BLOCK_FOUND);
    // A snapshot left by a visit that ended on the next-chapter road would otherwise be the one
    // the way out restores (the oldest of a key wins).
    g_cartridgeManager.DiscardState(SHIPYARD_SAVED_CARTRIDGES);
    g_cartridgeManager.SaveState(SHIPYARD_SAVED_CARTRIDGES);
    if (gui) {
        // Saved before HideAllMenus so that the snapshot holds what the level had on screen.
        gui->SaveLayout(SHIPYARD_SAVED_LAYOUT);
        gui->HideAllMenus();
    }
    // Activated last, on an already cleared screen.
    g_cartridgeManager.ActivateCartridge(CART_SHIPYARD);
}

void cMainMenuShipyardDoor::RestoreLevelScreen() {
    cGUIManager* gui = cGUIManager::Instance();
    // Clears the shipyard's menus first, so that only the restored layout remains.
    if (gui) gui->HideAllMenus();
    g_cartridgeManager.RestoreState(SHIPYARD_SAVED_CARTRIDGES);
    // Without a GUI the cartridges are still restored, but nothing is shown.
    if (!gui) return;
    gui->RestoreLayout(SHIPYARD_SAVED_LAYOUT, true);
    gui->ShowMenu(MENU_FADER, false, false);
    // Resetting the fader to its saved states gives the fade that follows a known starting point.
    if (cGUIMenu* fader = gui->GetMenu(MENU_FADER)) fader->RestoreAllStates();
}

void cMainMenuShipyardDoor::ResumeLevelMusic() {
    cSoundEngine* sound = Sound();
    if (!sound) return;
    if (sound->HasDeferredScene())
        sound->StartDeferredScene();
    else
        sound->RestoreSavedScenes();
}

void cMainMenuShipyardDoor::OnLeaveShipyard() {
    cShipyardCartridge::OpenSoundGate();
    // This route always restores the saved scenes and never starts a deferred one, unlike
    // ResumeLevelMusic.
    if (cSoundEngine* sound = Sound()) sound->RestoreSavedScenes();
    RestoreLevelScreen();
    FadeFader(1.0f, 0.0f, kFaderSeconds, EV_LEVEL_SHOWN);
}

void cMainMenuShipyardDoor::OnBackToLevel() {
    cShipyardCartridge::OpenSoundGate();
    const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    const int completed = profile ? profile->CountCompletedGames(profile->GetCurrentChapter()) : 0;
    // With no profile, completed is 0, so the level fades back. Completed 1 fades back; completed
    // 2 keeps the screen black.
    const bool fadeBack = completed <= kFadeBackMaxCompleted;
    if (fadeBack) ResumeLevelMusic();
    RestoreLevelScreen();
    // Later in a chapter the level hands straight over to the next one: the screen stays black.
    if (fadeBack) {
        g_leaveFadeTime = kFaderSeconds;
        FadeFader(1.0f, 0.0f, kFaderSeconds, EV_LEAVE_LEVEL);
    } else {
        g_leaveFadeTime = 0.0f;
        // A zero-second fade from 1 to 1 still ends with EV_LEAVE_LEVEL, so both branches reach
        // the same handler. In this branch g_leaveFadeTime is 0 instead of 0.5.
        FadeFader(1.0f, 1.0f, 0.0f, EV_LEAVE_LEVEL);
    }
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
}

void cMainMenuShipyardDoor::OnGuidedBack() {
    cShipyardCartridge::OpenSoundGate();
    // Runs the quiet way back at once through the menu's own dispatch. The guided extras below are
    // added on top.
    m_menu.OnEvent(EV_SHIPYARD_QUIET_BACK, nullptr, -1);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    if (cGUIManager* gui = cGUIManager::Instance()) gui->ShowMenu(MENU_BLOCK_FOUND, false, false);
    g_eventQueue.PostEvent(EV_SHIPYARD_GUIDED_CLOSED, nullptr, -1, kGuidedDelaySeconds);
}

void cMainMenuShipyardDoor::OnQuietBack() {
    cShipyardCartridge::OpenSoundGate();
    ResumeLevelMusic();
    RestoreLevelScreen();
    // When the fade ends, EV_FADER_HIDE hides the fader and nothing else follows.
    FadeFader(1.0f, 0.0f, kFaderSeconds, EV_FADER_HIDE);
}

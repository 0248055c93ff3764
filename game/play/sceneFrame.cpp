/*
 * Runs the steps of a scene's frame that scenes without hidden objects share, each read from the
 * cSceneDesc: loading its sounds and pictures, adding its menu, announcing it to the HUD, playing
 * its music, choosing its exit, and fading to the shipyard or out of the scene. Most steps post
 * events through g_eventQueue instead of calling the HUD directly. The announcement and completion
 * switches return false for the steps they leave to the scene class. Profile data is looked up in
 * g_playerProfileDB on every call; without a current profile nothing is marked and SceneRecord
 * hands out one shared blank record.
 */
#include "game/play/sceneFrame.h"

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneKit.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// Length of the fade to opaque that GoToShipyard starts before EV_ENTER_SHIPYARD.
constexpr float kBoatFadeSeconds = 0.5f;

// Used while no profile is current, so that a scene shown without a player still runs.
cGameProgress g_noProfileRecord;

}  // namespace

void LoadSceneData(const cSceneDesc& desc, cSceneKit& kit, const cSceneBuilder& builder, bool completed) {
    // The archive is selected before any load so that the sounds and pictures come from it, and
    // the selection is cleared afterwards so that later loads do not read from it. The builder is
    // given SceneRecord(desc), so which pictures load can depend on the current profile's record.
    if (desc.archive) g_pakFileManager.SelectPAK(desc.archive, desc.archiveWhole);
    for (int sound : desc.sounds) kit.LoadSound(sound);
    builder.LoadPictures(kit.Pictures(), desc.pictures, SceneRecord(desc), completed);
    g_pakFileManager.SelectPAK(nullptr, false);
}

cGUIMenu* AddSceneMenu(cSceneKit& kit, const cSceneDesc& desc, bool wholeScreen, bool lastAddedFirst,
                       const char* module, int line) {
    cGUIMenu* menu = kit.AddMenu(desc.menu);
    if (!menu) {
        // The caller's module and line go into the error report, so the report points at the scene
        // that asked for the menu.
        LogError(module, line);
        return nullptr;
    }
    if (!wholeScreen) menu->SetBounds(kSceneBounds.left, kSceneBounds.top, kSceneBounds.right, kSceneBounds.bottom);
    // With forward order off, input reaches the components in reverse order, so the one added
    // last, which is drawn on top, answers first.
    if (lastAddedFirst) menu->SetForwardInputOrder(false);
    return menu;
}

bool AnnounceToHud(eAnnounce step, const cSceneDesc& desc, int panel) {
    switch (step) {
    case ANNOUNCE_PANEL: g_eventQueue.PostEvent(EV_HUD_PANEL_SETUP, nullptr, panel); return true;
    case ANNOUNCE_MODE: g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, desc.hudMode); return true;
    case ANNOUNCE_BACK:
        // A non-zero back id turns the back button on with that id; zero turns it off, posted with
        // -1.
        if (desc.back) g_eventQueue.PostEvent(EV_BACK_BUTTON_ON, nullptr, desc.back);
        else g_eventQueue.PostEvent(EV_BACK_BUTTON_OFF, nullptr, -1);
        return true;
    case ANNOUNCE_CLEAR: g_eventQueue.PostEvent(EV_TASK_PANEL_CLEAR, nullptr, -1); return true;
    case ANNOUNCE_STAGE: g_eventQueue.PostEvent(EV_STAGE_STARTED, nullptr, desc.stage); return true;
    case ANNOUNCE_SHOW:
        // The overlay's states are restored before the scene menu is shown; each part is skipped
        // when its menu or the GUI manager does not exist.
        if (cGUIMenu* overlay = cSceneMenu(MENU_HUD_OVERLAY).Get()) overlay->RestoreAllStates();
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(desc.menu, false, false);
        return true;
    case ANNOUNCE_NAME_PLATE: g_eventQueue.PostEvent(EV_NAME_PLATE_FADE_OUT, nullptr, -1); return true;
    case ANNOUNCE_SCROLL:
        for (const ScrollRow& row : desc.scrolls) {
            // The same shift is added to all four corner UVs, so the texture moves without
            // stretching; a zero shift or a missing component skips this, but the scroll is
            // started in every case.
            if (row.shift.x != 0.0f || row.shift.y != 0.0f) {
                if (iGUIComponent* c = cSceneMenu(desc.menu).Part(row.component))
                    for (int corner = 0; corner < 4; ++corner)
                        c->AddCornerUV(corner, D3DXVECTOR2(row.shift.x, row.shift.y));
            }
            StartScroll(desc.menu, row.component, D3DXVECTOR2(row.rate.x, row.rate.y));
        }
        return true;
    case ANNOUNCE_EMITTERS:
        for (int id : desc.emitters) cSceneMenu(desc.menu).Sparkle(id, true);
        return true;
    case ANNOUNCE_MUSIC:
    case ANNOUNCE_SELECTION:
    case ANNOUNCE_FOUND_HINTS:
    // These steps return false untouched, so the caller knows it must run them itself.
    case ANNOUNCE_SET_UP: return false;
    }
    // Reached only for a value outside the listed steps.
    return false;
}

void PlaySceneMusic(const MusicDesc& m) {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    // Without a sound engine no music plays.
    if (!sound) return;
    sound->PlayMusicScene(cMusicScene(m.tracks[0], m.tracks[1], m.tracks[2], m.tracks[3], m.tracks[4], m.tracks[5],
                                      m.ambience, m.profile));
}

int ExitByRule(const cSceneDesc& desc) {
    const ExitRule& rule = desc.exitRule;
    // A zero whenDone means the scene has no rule and the plain exit is used. With a profile and
    // games {1, 2} of which 2 is unfinished, the rule gives `otherwise`; an empty list gives
    // whenDone.
    if (!rule.whenDone) return desc.exit;
    const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile) return rule.otherwise;
    for (int g : rule.games)
        if (!profile->IsGameCompleted(desc.chapter, g)) return rule.otherwise;
    return rule.whenDone;
}

void GoToShipyard(const cSceneDesc& desc) {
    // The panel is enabled before the fade starts; the fade runs from the fader's current alpha to
    // 1, and EV_CLOCK_PAUSE is posted at once, well before the fade finishes.
    if (desc.enableHudPanelOnBoat) cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, true);
    FadeFader(-1.0f, 1.0f, kBoatFadeSeconds, EV_ENTER_SHIPYARD);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
}

void LeaveScene(const cSceneDesc& desc, int exitEvent) {
    if (desc.enableHudPanelOnLeave) cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, true);
    if (desc.leaveDisablesFirst) cHudProtocol::SetMenuEnabled(MENU_STAGE_COMPLETE, false);
    // A scene that stays fades to clear and never posts exitEvent. MENU_STAGE_COMPLETE is disabled
    // exactly once, before or after the fade depending on leaveDisablesFirst.
    if (desc.stays) FadeFader(-1.0f, 0.0f, g_leaveFadeTime, EV_LEVEL_FADE_DONE);
    else FadeFader(-1.0f, 1.0f, g_leaveFadeTime, exitEvent);
    // Its buttons take no more input.
    if (!desc.leaveDisablesFirst) cHudProtocol::SetMenuEnabled(MENU_STAGE_COMPLETE, false);
}

bool RunCommonCompletionStep(eCompleteStep step, const cSceneDesc& desc) {
    switch (step) {
    case COMPLETE_MARK:
        // Returns true even without a profile, when nothing is marked.
        if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile())
            profile->SetGameCompleted(desc.chapter, desc.game);
        return true;
    case COMPLETE_INACTIVE: g_eventQueue.PostEvent(EV_LEVEL_INACTIVE, nullptr, -1); return true;
    case COMPLETE_PROGRESS: g_eventQueue.PostEvent(EV_PROGRESS_NOTICE, nullptr, -1); return true;
    case COMPLETE_STAGE: g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, desc.stage); return true;
    case COMPLETE_SAVE_ALL: g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1); return true;
    case COMPLETE_FINAL: g_eventQueue.PostEvent(EV_FINAL_LEVEL_COMPLETE, nullptr, -1); return true;
    case COMPLETE_HUB:
    case COMPLETE_CLEAR_SAVE:
    case COMPLETE_AUX_FREEZE:
    case COMPLETE_MAP_GATE: return false;
    }
    return false;
}

cGameProgress& SceneRecord(const cSceneDesc& desc) {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile) {
        // Each call without a profile resets the one shared record, so anything written into it is
        // lost at the next call, and every reference returned earlier sees the reset.
        g_noProfileRecord = cGameProgress();
        return g_noProfileRecord;
    }
    return profile->GetGameProgress(desc.chapter, desc.game);
}

bool IsSceneCompleted(const cSceneDesc& desc) {
    const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    // False while no profile is current.
    return profile && profile->IsGameCompleted(desc.chapter, desc.game);
}

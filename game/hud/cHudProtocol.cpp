/*
 * Holds the HUD conventions its concerns share (finding components with an error log, fades,
 * enabling and hiding menus, restarting sounds, dimming the screen) and the event handlers for
 * level set-up, the level clock, close-ups, hover tooltips, raw mouse input and the fast-click
 * penalty. Handlers read and write the shared cHudState and several globals such as
 * g_itemAtCursor, the click detector flags and the level clock. Some follow-up steps are posted to
 * g_eventQueue to run on a later dispatch, while others call m_hud.OnEvent to run at once, which
 * matters where a handler relies on the result immediately. The fast-click path moves through
 * warning, check, penalty and done events, with the warning tip's close event feeding back into
 * the check.
 */
#include "game/hud/cHudProtocol.h"

#include <cwchar>
#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/easing.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/gui/cGivenPictures.h"
#include "game/hud/cUICartridge.h"
#include "game/play/CursorIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

constexpr const char* kModule = "cUICartridge";

// Report lines of this concern's failures.
constexpr int LINE_CLOSEUP_NO_BUTTON = 4466;
constexpr int LINE_CLOSEUP_NO_MENU = 4472;
constexpr int LINE_FADED_NO_ANIMATOR = 4435;
constexpr int LINE_FADED_NO_TARGET = 4441;
constexpr int LINE_FADED_NO_MENU = 4448;
constexpr int LINE_NO_LOCATION_NAME = 5756;
constexpr int LINE_EXIT_WITHOUT_STAGE = 5816;

constexpr float kDimAlpha = 0.85f;
constexpr float kDimSeconds = 0.5f;
constexpr float kCloseUpSeconds = 0.2f;
constexpr float kNamePlateSeconds = 2.0f;
constexpr float kDisabledBackAlpha = 0.25f;
// WantsFadeIn treats an alpha at or below this value as hidden.
constexpr float kInvisibleAlpha = 1e-8f;

// A 15-character exit name keeps the narrow background but already uses the smaller font; 17
// characters get both the wide background and the small font.
constexpr int EXIT_LONG_TEXT = 16;   // more characters: the wide background
constexpr int EXIT_SMALL_FONT = 14;  // more characters: the smaller font
constexpr int FONT_EXIT_SMALL = 103051;
constexpr int FONT_EXIT = 103052;

// Panel components the protocol drives.
constexpr int PANEL_PAUSE_BUTTON = 3;
constexpr int PANEL_NAME_PLATE = 902;
constexpr int PANEL_SCENE_NAME = 903;
constexpr int PANEL_TRAVEL_BACK = 904;
constexpr int PANEL_HINT_BUTTON = 2;
constexpr int PANEL_NO_HINT = 2222;
constexpr int PANEL_HINT_COUNT = 17;
constexpr int PANEL_SKIP_BUTTON = 22222;
constexpr int PANEL_SKIP_LOCKED = 222222;
// StartEmitters starts or stops both spark emitters together.
constexpr int PANEL_PENALTY_SPARKS[] = {4444, 4445};

// Close-ups: the dark backdrop and the close button.
constexpr int CLOSEUP_BACKDROP = 0;
constexpr int CLOSEUP_CLOSE_BUTTON = 2;

// The two panel variants: which components belong to the inventory bar (shown with it) and which
// to the variant without it; "input" ones are also enabled and disabled with their visibility.
struct PanelVariantRow {
    int id;
    bool withInventory;
    bool input;
};
// For value 0 (the inventory variant), rows with withInventory set, such as 911 and 12, are shown
// while 913 and 66 are hidden; the input rows 12, 13, 10 and 11 are also enabled or disabled to
// match.
constexpr PanelVariantRow kPanelVariant[] = {
    {913, false, false}, {911, true, false}, {12, true, true},   {13, true, true},  {10, true, true},
    {11, true, true},    {6, true, false},   {9404, true, false}, {5, true, false}, {15, true, false},
    {1915, true, false}, {66, false, false},
};

// The fast-click penalty.
constexpr float kPenaltyTarget = 60.0f;
constexpr float kPenaltyDuration = 3.5f;
// These cursor alphas are sent as the event value of EV_CURSOR_FADE_OUT.
constexpr int kSurvivorCursorAlpha = 25;
constexpr int kRelaxedCursorAlpha = 40;
constexpr int kLevelPenaltyCursorAlpha = 15;
constexpr int LEVEL_PENALTY = 100;  // value of a penalty a level posts itself
// The cursor reads its fade time through the data pointer.
float g_levelPenaltyCursorFade = 0.5f;
constexpr float kPenaltySoundFadeOut = 0.5f;

// The warning tip's layout.
constexpr int kWarningHeight = 125;
constexpr int kWarningOrnament = 2;

cPlayerProfile* Profile() { return g_playerProfileDB.GetCurrentProfile(); }

int CurrentChapter() {
    cPlayerProfile* profile = Profile();
    return profile ? profile->GetCurrentChapter() : 0;
}

cGUIManager* Gui() { return cGUIManager::InstanceIfExists(); }

void SetShown(iGUIComponent* component, bool visible) {
    if (component) component->SetVisible(visible);
}

void SetInput(iGUIComponent* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

void HideFader() {
    if (cGUIManager* gui = Gui()) gui->HideMenu(MENU_FADER);
}

// The scene-name text of a stage; null when the table has none.
const wchar_t* StageName(int chapter, int game) {
    wchar_t key[64];
    std::swprintf(key, 64, L"gamestage%i%i", chapter, game);
    return g_sceneNamesText.Find(key);
}

// A null text counts as zero characters, so a missing name always picks the shortest layout.
int Length(const wchar_t* text) { return text ? static_cast<int>(std::wcslen(text)) : 0; }

void SetTexture(iGUIComponent* component, const wchar_t* path) {
    // Components that are not images are left unchanged.
    if (cImage* image = dynamic_cast<cImage*>(component)) cGivenPictures::Give(image, path);
}

void StartEmitters(bool on) {
    for (int id : PANEL_PENALTY_SPARKS) {
        // Missing components or ones that are not particle emitters are skipped.
        iParticleEmitter* emitter = dynamic_cast<iParticleEmitter*>(cHudProtocol::Panel(id));
        if (!emitter) continue;
        if (on) emitter->Start();
        else emitter->Stop();
    }
}

void WholeScreenInput() {
    // Restores input bounds covering the whole screen after a penalty has narrowed them.
    if (cGUIManager* gui = Gui()) gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
}

// Fades every component from draw position 1 on, except the backdrop (id 0).
void FadeCloseUpContents(cGUIMenu* menu, float from, float to) {
    // Iteration starts at index 1 and the id check also skips the backdrop, so it is never faded
    // here whichever position it holds.
    for (int i = 1; i < menu->GetComponentCount(); ++i) {
        iGUIComponent* component = menu->GetComponentAt(i);
        if (component && component->GetId() != CLOSEUP_BACKDROP)
            cHudProtocol::Fade(component, from, to, kCloseUpSeconds);
    }
}

}  // namespace

// The warning tip's layout is fixed once; its title and text are filled in each time it is shown.
cHudProtocol::cHudProtocol(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {
    m_warningTip.height = kWarningHeight;
    m_warningTip.ornamentLayout = kWarningOrnament;
    m_warningTip.atCursor = false;
    // Closing the warning starts the penalty it warned of.
    m_warningTip.closeEvent = EV_FAST_CLICKING;
}

void cHudProtocol::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_KEY_ESCAPE, [this](void*, int) { OnEscape(); });
    table.Add(EV_MOUSE_LEFT_UP, [this](void*, int) { OnMouseLeftUp(); });
    table.Add(EV_MOUSE_LEFT_DOWN, [this](void*, int) { OnMouseLeftDown(); });
    table.Add(EV_MOUSE_RIGHT_UP, [this](void*, int) { OnMouseRightUp(); });
    table.Add(EV_HUD_PANEL_SETUP, [this](void*, int v) { OnPanelSetUp(v); });
    table.Add(EV_HUD_MODE, [this](void*, int v) { OnHudMode(v); });
    table.Add(EV_STAGE_STARTED, [this](void*, int v) { OnStageStarted(v); });
    table.Add(EV_BACK_BUTTON_ON, [this](void*, int v) { OnBackButtonOn(v); });
    table.Add(EV_BACK_BUTTON_OFF, [this](void*, int) { OnBackButtonOff(); });
    table.Add(EV_TRAVEL_BACK, [](void*, int) {
        if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopMusicScene();
        g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    });
    table.Add(EV_SCENE_CHANGE, [this](void*, int) { OnSceneChange(); });
    table.Add(EV_NAME_PLATE_FADE_OUT, [this](void*, int) { OnNamePlateFadeOut(); });
    table.Add(EV_NAME_PLATE_RESTORE, [this](void*, int) { OnNamePlateRestore(); });
    // One handler serves both events: either way the fader is hidden and the clock resumed.
    auto hideAndResume = [](void*, int) {
        HideFader();
        g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    };
    table.Add(EV_LEVEL_SHOWN, hideAndResume);
    table.Add(EV_DIM_CLEARED, hideAndResume);
    table.Add(EV_LEVEL_FADE_DONE, [](void*, int) {
        HideFader();
        g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
        g_eventQueue.PostEvent(EV_LEVEL_FADE_CLEARED, nullptr, -1);
    });
    table.Add(EV_FADER_HIDE, [](void*, int) { HideFader(); });
    table.Add(EV_FADER_FADED, [](void*, int) { HideFader(); });
    table.Add(EV_LEVEL_INTERACTIVE, [this](void*, int) { m_state.levelInteractive = true; });
    table.Add(EV_LEVEL_INACTIVE, [this](void*, int) { m_state.levelInteractive = false; });
    table.Add(EV_CLOCK_PAUSE, [this](void*, int) { OnClockPause(); });
    table.Add(EV_CLOCK_RESUME, [this](void*, int) { OnClockResume(); });
    table.Add(EV_CLICK_RATE_ON, [](void*, int) {
        g_clickDetectorEnabled = true;
        g_clickIntervalTimer.Reset();
    });
    table.Add(EV_CLICK_RATE_OFF, [](void*, int) { g_clickDetectorEnabled = false; });
    table.Add(EV_CLOSEUP_OPEN, [this](void*, int v) { OnCloseUpOpen(v); });
    table.Add(EV_CLOSEUP_CLOSE, [this](void* d, int) { OnCloseUpClose(d); });
    table.Add(EV_CLOSEUP_FADED, [this](void* d, int) { OnCloseUpFaded(d); });
    table.Add(EV_LOCATION_HOVER, [this](void* d, int v) { OnLocationHover(d, v); });
    table.Add(EV_EXIT_HOVER, [this](void* d, int) { OnExitHover(d); });
    // Reposting the same data and value defers the check to a later dispatch; closing the warning
    // tip posts EV_FAST_CLICKING, which starts the penalty this way.
    table.Add(EV_FAST_CLICKING, [](void* d, int v) { g_eventQueue.PostEvent(EV_FAST_CLICK_CHECK, d, v); });
    table.Add(EV_FAST_CLICK_CHECK, [this](void* d, int v) { OnFastClickCheck(d, v); });
    table.Add(EV_FAST_CLICK_WARNING, [this](void*, int) { OnFastClickWarning(); });
    table.Add(EV_PENALTY_DONE, [this](void*, int) { OnPenaltyDone(); });
    table.Add(EV_CURSOR_AUTO_MOVE_DONE, [this](void*, int) { OnAutoMoveDone(); });
    // A target or time set here lasts one penalty: OnFastClickCheck resets both to the defaults
    // once an unrelaxed penalty starts.
    table.Add(EV_SET_PENALTY_TARGET, [this](void*, int v) { m_state.penaltyTarget = static_cast<float>(v); });
    table.Add(EV_SET_PENALTY_TIME, [this](void*, int v) { m_state.penaltyDuration = static_cast<float>(v); });
}

// ---- shared conventions ----

iGUIComponent* cHudProtocol::Component(int menuId, int id) {
    // A missing manager, menu or component is logged, and null is returned for callers to check.
    cGUIManager* gui = Gui();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    iGUIComponent* component = menu ? menu->GetComponent(id) : nullptr;
    if (!component) LOG_ERROR();
    return component;
}

iGUIComponent* cHudProtocol::Panel(int id) { return Component(MENU_HUD_PANEL, id); }

void cHudProtocol::Fade(iGUIComponent* component, float from, float to, float seconds, int finishEvent,
                        int easing) {
    // A null component or one with no animator gets no fade and no finish event.
    if (!component) return;
    if (cGUIAnimator* animator = component->GetAnimator())
        animator->FadeAlpha(from, to, seconds, finishEvent, easing, 0.0f);
}

// The component must not be null; with alpha 0 and a fade-in already running this returns false,
// so hovering every frame does not restart the fade.
bool cHudProtocol::WantsFadeIn(const iGUIComponent* component, float invisible) {
    if (component->GetAlpha() > invisible) return false;
    const cGUIAnimator* animator = component->GetExistingAnimator();
    return !animator || !animator->IsFadingIn();
}

void cHudProtocol::SetMenuEnabled(int menuId, bool enabled) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr) menu->SetEnabled(enabled);
}

void cHudProtocol::HideMenu(int menuId) {
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->HideMenu(menuId);
}

void cHudProtocol::PlaySound(int id) {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    if (!sound) return;
    // Stopping the same id first means a repeated sound starts again from the beginning rather
    // than playing twice.
    sound->StopSfx(id, 0.0f);
    sound->PlaySfx(id, 1.0f, 0.0f, 0.0f, false, false);
}

void cHudProtocol::DimScreen() {
    if (cGUIManager* gui = Gui()) gui->ShowMenu(MENU_FADER, false, false);
    // Fades from 0 to 0.85 over 0.5 s with no finish event; ClearDim's EV_DIM_CLEARED is what
    // later hides the fader and resumes the clock.
    Fade(Component(MENU_FADER, 0), 0.0f, kDimAlpha, kDimSeconds);
}

void cHudProtocol::ClearDim() { Fade(Component(MENU_FADER, 0), -1.0f, 0.0f, kDimSeconds, EV_DIM_CLEARED); }

// ---- level set-up ----

void cHudProtocol::OnPanelSetUp(int value) {
    // A value of zero or less selects the variant with the inventory bar; any positive value
    // selects the one without it.
    const bool inventory = value <= 0;
    for (const PanelVariantRow& row : kPanelVariant) {
        iGUIComponent* component = Panel(row.id);
        const bool on = row.withInventory == inventory;
        SetShown(component, on);
        if (row.input) SetInput(component, on);
    }
}

void cHudProtocol::OnHudMode(int value) {
    // Modes outside 0 to 3 become 0; modes 0 and 2 set up the panel the same way and mode 3
    // changes nothing.
    m_state.hudMode = value >= 0 && value <= 3 ? value : 0;
    switch (m_state.hudMode) {
        case 0:
        case 2:
            SetShown(Panel(PANEL_HINT_BUTTON), true);
            SetInput(Panel(PANEL_HINT_BUTTON), false);
            SetShown(Panel(PANEL_NO_HINT), false);
            SetShown(Panel(PANEL_SKIP_BUTTON), false);
            SetInput(Panel(PANEL_SKIP_BUTTON), false);
            SetShown(Panel(PANEL_SKIP_LOCKED), false);
            SetShown(Panel(PANEL_HINT_COUNT), true);
            // The hint stays unavailable until the level reports objects to find.
            m_hud.OnEvent(EV_OBJECTS_LEFT, nullptr, -1);
            break;
        case 1:
            SetShown(Panel(PANEL_HINT_BUTTON), false);
            SetInput(Panel(PANEL_HINT_BUTTON), false);
            SetShown(Panel(PANEL_NO_HINT), false);
            SetShown(Panel(PANEL_HINT_COUNT), false);
            if (iGUIComponent* skip = Panel(PANEL_SKIP_BUTTON)) {
                skip->SetVisible(true);
                skip->SetEnabled(true);
                skip->SetAlpha(1.0f);
            }
            // Sent directly so the skip button reflects its current state at once.
            m_hud.OnEvent(EV_SKIP_BUTTON_REFRESH, nullptr, -1);
            break;
        default:
            break;
    }
}

void cHudProtocol::OnStageStarted(int game) {
    m_state.stageChapter = CurrentChapter();
    // stageGame is what OnCloseUpClose checks to tell the hub (game 0) from other stages.
    m_state.stageGame = game;
    if (cText* name = iGUIComponent::AsText(Panel(PANEL_SCENE_NAME)))
        name->SetText(StageName(m_state.stageChapter, game));
    if (cPlayerProfile* profile = Profile()) profile->FilterVisibleItems(game);
}

void cHudProtocol::OnBackButtonOn(int tag) {
    iGUIComponent* button = Panel(PANEL_TRAVEL_BACK);
    if (!button) return;
    button->SetEnabled(true);
    button->SetAlpha(1.0f);
    // A negative tag leaves the button's existing tag in place.
    if (tag >= 0) button->SetTag(tag);
}

void cHudProtocol::OnBackButtonOff() {
    iGUIComponent* button = Panel(PANEL_TRAVEL_BACK);
    if (!button) return;
    button->SetEnabled(false);
    button->SetAlpha(kDisabledBackAlpha);
}

void cHudProtocol::OnSceneChange() {
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopMusicScene();
    // The counter picks the sound by parity: the first change (1) plays the odd sound, the second
    // the even one, and so on.
    m_state.travelSoundToggle += 1;
    PlaySound(m_state.travelSoundToggle % 2 == 0 ? SOUND_SCENE_CHANGE_EVEN : SOUND_SCENE_CHANGE_ODD);
}

void cHudProtocol::OnNamePlateFadeOut() {
    Fade(Panel(PANEL_NAME_PLATE), 1.0f, 0.0f, kNamePlateSeconds);
    Fade(Panel(PANEL_SCENE_NAME), 1.0f, 0.0f, kNamePlateSeconds);
}

void cHudProtocol::OnNamePlateRestore() {
    for (int id : {PANEL_NAME_PLATE, PANEL_SCENE_NAME}) {
        iGUIComponent* component = Panel(id);
        if (!component) continue;
        // Running fades are stopped before restoring, so a fade in progress cannot overwrite the
        // restored alpha afterwards.
        if (cGUIAnimator* animator = component->GetExistingAnimator()) animator->StopAll();
        component->RestoreState();
    }
}

// ---- the level clock ----

bool cHudProtocol::IsClockHeldByAScreen() {
    // The clock is held while any of these menus is shown or while the shipyard cartridge is
    // active.
    static constexpr int kHolders[] = {MENU_PAUSE,          MENU_HUD_OPTIONS,    MENU_SKIP_DIALOG, MENU_SKIP_COST_DIALOG,
                                       MENU_STAGE_COMPLETE, MENU_TIME_OUT,       MENU_SET_SAIL};
    if (cGUIManager* gui = cGUIManager::InstanceIfExists())
        for (int menuId : kHolders)
            if (gui->IsMenuShown(menuId)) return true;
    const iCartridge* shipyard = g_cartridgeManager.FindCartridge(CART_SHIPYARD);
    return shipyard && shipyard->IsActive();
}

void cHudProtocol::ResumeClockUnlessHeld() {
    if (!IsClockHeldByAScreen()) g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
}

// While the focus pause lasts the framework owns the clock: only remember what to do on resume.
void cHudProtocol::OnClockPause() {
    if (g_appPaused) {
        // The request is recorded so it can be applied once the focus pause ends.
        g_keepLevelClockPaused = true;
        return;
    }
    g_levelClockPaused = true;
    g_levelClock.SetPaused(true);
}

void cHudProtocol::OnClockResume() {
    if (g_appPaused) {
        g_keepLevelClockPaused = false;
        return;
    }
    g_levelClockPaused = false;
    g_levelClock.SetPaused(false);
}

// ---- close-ups ----

void cHudProtocol::OnCloseUpOpen(int menuId) {
    // The menu is shown below the HUD panel, so the panel stays on top; a missing menu is logged
    // and nothing else happens.
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    cGUIManager* gui = Gui();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    if (!menu) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    gui->ShowMenuBelow(menuId, MENU_HUD_PANEL, false, false);
    if (iGUIComponent* backdrop = menu->GetComponent(CLOSEUP_BACKDROP)) {
        backdrop->SetVisible(true);
        Fade(backdrop, 0.0f, kDimAlpha, kCloseUpSeconds);
    }
    // The close button takes clicks from the moment the close-up opens, while its contents are
    // still fading in.
    SetInput(menu->GetComponent(CLOSEUP_CLOSE_BUTTON), true);
    FadeCloseUpContents(menu, 0.0f, 1.0f);
    // Sent directly so the travel-back button is disabled before the close-up can be used.
    m_hud.OnEvent(EV_BACK_BUTTON_OFF, nullptr, -1);
    PlaySound(SOUND_CLOSEUP_OPEN);
}

void cHudProtocol::OnCloseUpClose(void* data) {
    iGUIComponent* button = static_cast<iGUIComponent*>(data);
    if (!button) {
        LogErrorWithEvents(kModule, LINE_CLOSEUP_NO_BUTTON);
        return;
    }
    cGUIMenu* menu = button->GetMenu();
    if (!menu) {
        LogErrorWithEvents(kModule, LINE_CLOSEUP_NO_MENU);
        return;
    }
    SetInput(menu->GetComponent(CLOSEUP_CLOSE_BUTTON), false);
    // Only the backdrop's fade posts EV_CLOSEUP_FADED, so the menu is hidden once the backdrop has
    // faded out.
    Fade(menu->GetComponent(CLOSEUP_BACKDROP), kDimAlpha, 0.0f, kCloseUpSeconds, EV_CLOSEUP_FADED);
    FadeCloseUpContents(menu, -1.0f, 0.0f);
    // The hub (game 0) has nowhere to travel back to.
    if (m_state.stageGame != 0) m_hud.OnEvent(EV_BACK_BUTTON_ON, nullptr, -1);
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
}

// The data is the animator whose backdrop fade finished; its target leads back to the close-up
// menu to hide.
void cHudProtocol::OnCloseUpFaded(void* data) {
    cGUIAnimator* animator = static_cast<cGUIAnimator*>(data);
    if (!animator) {
        LogErrorWithEvents(kModule, LINE_FADED_NO_ANIMATOR);
        return;
    }
    iGUIComponent* backdrop = animator->GetTarget();
    if (!backdrop) {
        LogErrorWithEvents(kModule, LINE_FADED_NO_TARGET);
        return;
    }
    cGUIMenu* menu = backdrop->GetMenu();
    if (!menu) {
        LogErrorWithEvents(kModule, LINE_FADED_NO_MENU);
        return;
    }
    if (cGUIManager* gui = Gui()) gui->HideMenu(menu->GetId());
}

// ---- tooltips ----

void cHudProtocol::OnLocationHover(void* data, int value) {
    // While an item is held, hovering a location is forwarded as a hover over an item target and
    // shows no tooltip.
    if (g_itemAtCursor) {
        g_eventQueue.PostEvent(EV_ITEM_TARGET_HOVER, data, value);
        return;
    }
    iGUIComponent* hotspot = static_cast<iGUIComponent*>(data);
    if (!hotspot) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    g_eventQueue.PostEvent(EV_CURSOR_EYE, nullptr, -1);
    iGUIComponent* back = Component(MENU_HUD_OVERLAY, OVERLAY_LOCATION_BACK);
    iGUIComponent* text = Component(MENU_HUD_OVERLAY, OVERLAY_LOCATION_TEXT);
    if (!back || !text) return;
    // The text and background change only when the hovered hotspot differs from the last one, so
    // staying on one hotspot does no lookups.
    if (hotspot->GetId() != m_state.locationHoverValue) {
        m_state.locationHoverValue = hotspot->GetId();
        wchar_t key[64];
        std::swprintf(key, 64, L"location_hint%i", hotspot->GetId());
        const wchar_t* name = g_sceneNamesText.Find(key);
        if (!name) LogErrorWithEvents(kModule, LINE_NO_LOCATION_NAME);
        if (cText* label = iGUIComponent::AsText(text)) label->SetText(name);
        // Longer names keep the background they had.
        const float n = static_cast<float>(Length(name));
        if (n <= m_state.tooltipLengthShort) SetTexture(back, L"data/ui/hotspot_hint2.png");
        else if (n <= m_state.tooltipLengthMedium) SetTexture(back, L"data/ui/hotspot_hint1.png");
        else if (n <= m_state.tooltipLengthLong) SetTexture(back, L"data/ui/hotspot_hint0.png");
    }
    // Both parts are moved onto the hotspot and faded in only when the background is hidden and
    // not already fading in.
    if (WantsFadeIn(back, kInvisibleAlpha)) {
        const D3DXVECTOR2 centre = hotspot->GetCenter();
        for (iGUIComponent* component : {back, text}) {
            component->SetVisible(true);
            component->SetCenter(centre);
            Fade(component, 0.0f, 1.0f, g_quickFadeTime);
        }
    }
    // HOVER_EYE is kept as it is; any other state becomes HOVER_SEEN.
    if (m_state.locationHover != cHudState::HOVER_EYE) m_state.locationHover = cHudState::HOVER_SEEN;
}

void cHudProtocol::OnExitHover(void* data) {
    if (g_itemAtCursor) return;
    g_eventQueue.PostEvent(EV_CURSOR_EYE, nullptr, -1);
    iGUIComponent* exit = static_cast<iGUIComponent*>(data);
    if (!exit) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    const int tag = exit->GetTag();
    // A missing stage tag is logged, but the tooltip is still shown.
    if (tag <= 0) LogErrorWithEvents(kModule, LINE_EXIT_WITHOUT_STAGE);
    iGUIComponent* back = Component(MENU_HUD_OVERLAY, OVERLAY_EXIT_BACK);
    iGUIComponent* text = Component(MENU_HUD_OVERLAY, OVERLAY_EXIT_TEXT);
    if (!back || !text) return;
    back->SetVisible(true);
    text->SetVisible(true);
    m_state.exitTooltipPlain = 1;
    cPlayerProfile* profile = Profile();
    const int chapter = CurrentChapter();
    // Past the chapter's games lies no stage with a name to show in the box.
    if (profile && tag >= profile->GetGameCount(chapter)) {
        SetShown(Component(MENU_HUD_OVERLAY, OVERLAY_SCENE_NAME_BACK), false);
        SetShown(Component(MENU_HUD_OVERLAY, OVERLAY_SCENE_NAME_TEXT), false);
    }
    if (tag != m_state.exitHoverTag) {
        m_state.exitHoverTag = tag;
        const wchar_t* name = StageName(chapter, tag);
        cText* label = iGUIComponent::AsText(text);
        if (label) label->SetText(name);
        const int n = Length(name);
        // With a 17-character name the wide background and small font are used; 15 characters get
        // the narrow one and the small font; 14 get the narrow one and the normal font.
        SetTexture(back, n > EXIT_LONG_TEXT ? L"data/ui/hotspot_hint.png" : L"data/ui/hotspot_hint0.png");
        if (label) label->SetFont(cFont::FindById(n > EXIT_SMALL_FONT ? FONT_EXIT_SMALL : FONT_EXIT));
    }
    if (WantsFadeIn(back, kInvisibleAlpha)) {
        Fade(back, 0.0f, 1.0f, g_quickFadeTime);
        Fade(text, 0.0f, 1.0f, g_quickFadeTime);
    }
    if (m_state.exitHover != cHudState::HOVER_EYE) m_state.exitHover = cHudState::HOVER_SEEN;
}

// ---- raw input ----

// Escape acts as a click on the pause button; whatever covers the button takes the release instead.
void cHudProtocol::OnEscape() {
    cGUIManager* gui = Gui();
    if (!gui || !gui->IsMenuShown(MENU_HUD_PANEL)) return;
    // Runs the left-release handler first, so a held item is returned and a hint choice ended just
    // as a real release would do.
    m_hud.OnEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
    iGUIComponent* pause = Panel(PANEL_PAUSE_BUTTON);
    if (!pause) return;
    // The hit rectangle is what takes clicks; the picture around it is larger.
    const D3DXVECTOR2 centre = pause->HasHitRect() ? pause->GetPlacedHitRectCenter() : pause->GetCenter();
    // The release is sent to the GUI at the button's centre, so whatever menu covers that point
    // receives it.
    gui->OnMouseReleased(centre.x, centre.y);
}

void cHudProtocol::OnMouseLeftUp() {
    // The held item's picture offset is cleared on release; the return and the hint-choice end are
    // deferred to the next update.
    if (iGUIComponent* held = Component(MENU_ITEM_TOOLTIP, 0)) held->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
    cPlayerProfile* profile = Profile();
    if (profile && profile->GetHeldItem()) g_eventQueue.PostEventNextUpdate(EV_ITEM_RETURNED, nullptr, -1);
    if (m_state.hintSelection) g_eventQueue.PostEventNextUpdate(EV_HINT_CHOICE_END, nullptr, -1);
}

void cHudProtocol::OnMouseRightUp() {
    cPlayerProfile* profile = Profile();
    // Unlike the left release, the right release posts the return for the current dispatch rather
    // than the next update.
    if (profile && profile->GetHeldItem()) g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1);
    if (m_state.hintSelection) g_eventQueue.PostEventNextUpdate(EV_HINT_CHOICE_END, nullptr, -1);
}

void cHudProtocol::OnMouseLeftDown() {
    cPlayerProfile* profile = Profile();
    if (!profile || !profile->GetHeldItem()) return;
    // While an item is held, pressing the left button moves its picture by the stored HUD point.
    if (iGUIComponent* held = Component(MENU_ITEM_TOOLTIP, 0))
        held->SetOffset(D3DXVECTOR2(m_state.hudPoint.x, m_state.hudPoint.y));
}

// ---- the fast-click penalty ----

void cHudProtocol::OnFastClickCheck(void* data, int value) {
    cGUIManager* gui = Gui();
    cGUIMenu* top = gui ? gui->GetTopMenu() : nullptr;
    // Only over the running level: a dialog on top, a stopped detector or a paused clock excuse it.
    if (!top || !gui->IsPassThrough(top->GetId())) return;
    if (!g_clickDetectorEnabled || g_levelClockPaused) return;
    cPlayerProfile* profile = Profile();
    if (!profile) return;
    const bool relaxed = profile->IsRelaxed();
    // On the first fast clicking the flag is set: a relaxed profile re-enters this check at once
    // and gets the relaxed penalty, while others get the warning with the detector off.
    if (!profile->antiPhishingWarning) {
        profile->antiPhishingWarning = true;
        if (relaxed) {
            // The flag is set now, so this runs the relaxed penalty at once.
            m_hud.OnEvent(EV_FAST_CLICK_CHECK, nullptr, -1);
        } else {
            m_hud.OnEvent(EV_CLICK_RATE_OFF, nullptr, -1);
            m_hud.OnEvent(EV_FAST_CLICK_WARNING, nullptr, -1);
        }
        return;
    }
    if (!relaxed) {
        // Only one time deduction runs at a time; further checks during it do nothing.
        if (m_state.timeDeduction.IsRunning()) return;
        // The deduction eases from 0 up to the target, by default 60 over 3.5 s, and posts
        // EV_PENALTY_DONE when it ends.
        m_state.timeDeduction.Start(Point2{0.0f, 0.0f}, Point2{m_state.penaltyTarget, 0.0f}, m_state.penaltyDuration,
                                    EASE_SQRT, EV_PENALTY_DONE);
        StartEmitters(true);
        gui->SetInputBounds(-1.0f, 1.0f, -1.0f, 1.0f);
        g_eventQueue.PostEvent(EV_PENALTY_NOTICE, nullptr, -1);
        // The time left is recorded as the penalty starts.
        m_state.timeAtPenaltyStart = profile->GetCurrentTimeLeft();
        g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, kSurvivorCursorAlpha);
        m_state.penaltyTarget = kPenaltyTarget;
        m_state.penaltyDuration = kPenaltyDuration;
        // The penalty sound plays only when the value is zero or less.
        if (value <= 0) PlaySound(SOUND_PENALTY);
        return;
    }
    // A relaxed penalty is ignored while an auto-move is pending; OnAutoMoveDone clears the flag.
    if (m_state.penaltyPending) return;
    g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, data, value);
    gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);
    m_state.penaltyPending = true;
    // A value of zero or less fades the cursor to 40, LEVEL_PENALTY fades it to 15 using the fade
    // time read through the pointer, and any other positive value leaves the cursor alpha
    // unchanged.
    if (value <= 0) g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, kRelaxedCursorAlpha);
    else if (value == LEVEL_PENALTY)
        g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, &g_levelPenaltyCursorFade, kLevelPenaltyCursorAlpha);
}

void cHudProtocol::OnFastClickWarning() {
    // The texts are looked up for each showing: the tables may have been reloaded since.
    m_warningTip.title = g_uiText.Find(L"warning");
    m_warningTip.text = g_dialogsText.Find(L"tip2");
    g_eventQueue.PostEvent(EV_SHOW_TIP, &m_warningTip, -1);
    // The detector is turned back on once the warning is posted; the warning's close event is what
    // starts the penalty.
    m_hud.OnEvent(EV_CLICK_RATE_ON, nullptr, -1);
}

void cHudProtocol::OnPenaltyDone() {
    WholeScreenInput();
    StartEmitters(false);
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, -1);
    // The penalty sound fades out over 0.5 s rather than stopping at once.
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopSfx(SOUND_PENALTY, kPenaltySoundFadeOut);
}

void cHudProtocol::OnAutoMoveDone() {
    WholeScreenInput();
    // Clearing the flag lets the next relaxed penalty start.
    m_state.penaltyPending = false;
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, 100);
}

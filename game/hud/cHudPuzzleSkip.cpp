/*
 * Runs the puzzle skip on the HUD: the main panel's skip button and its locked twin, the
 * confirmation dialog and the clock time it costs. A refresh swaps the two button pictures
 * according to whether the profile may skip. A click dims the screen, pauses the level clock and
 * pops in one of two dialogs: the plain one for a relaxed profile, the cost dialog otherwise. "No"
 * clears the dim and closes the dialog. "Yes" either counts at once for a relaxed profile or runs
 * the clock down by the cost through a ticker; then the counted, close, done and puzzle-skipped
 * steps follow one another on the event queue with short delays.
 */
#include "game/hud/cHudPuzzleSkip.h"

#include <algorithm>
#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/gui/cGivenPictures.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

namespace {
// Main panel.
constexpr int SKIP_BUTTON = 22222;
constexpr int SKIP_LOCKED = 222222;
constexpr int CLOCK_TEXT = 4;
constexpr int SPARKS[] = {4444, 4445};
constexpr int TOOLTIP_PICTURE = 190060;
constexpr int TOOLTIP_TEXT = 190070;
// Both dialogs.
constexpr int DIALOG_YES = 4;
constexpr int DIALOG_NO = 5;
constexpr int DIALOG_ORNAMENT = 2;
constexpr int DIALOG_QUESTION = 6;
constexpr int DIALOG_TIME_LEFT = 77;
constexpr int DIALOG_COST = 88;
constexpr int LAYER_CONTENT = 1;
constexpr int LAYER_SPARE = 2;

// Highest game index the refresh accepts; any value outside 0 to 5 is read as game 0.
constexpr int LAST_PUZZLE_GAME = 5;
constexpr float BUTTON_FADE_SECONDS = 0.15f;
constexpr float COST_TICK_SECONDS = 0.025f;
constexpr float CLOSE_WAIT_SECONDS = 0.2f;
constexpr float SKIPPED_WAIT_SECONDS = 0.5f;
constexpr float TOOLTIP_FADE_SECONDS = 0.1f;
constexpr int TOOLTIP_FRAMES = 2;
// Horizontal shift of the hover tooltip for a relaxed profile, turned into world size when it is
// used.
constexpr int TOOLTIP_RELAXED_SHIFT_PIXELS = -17;
constexpr int SOUND_COST_RUN_DOWN = 511;
constexpr int POP_EASING = 1;
constexpr int CLOSE_EASING = 2;

constexpr int SKIP_TIP_HEIGHT_SURVIVOR = 125;
constexpr int SKIP_TIP_HEIGHT_RELAXED = 165;
constexpr int TIP_ORNAMENT_LOWER = 2;

const char kModule[] = "cUICartridge";
constexpr int LINE_COST_DIALOG_NOT_SHOWN = 7566;
constexpr int LINE_DIALOG_NOT_SHOWN = 7576;

// May return null; every caller checks it or hands it to helpers that read null as not relaxed.
cPlayerProfile* Profile() { return g_playerProfileDB.GetCurrentProfile(); }

bool IsRelaxed(const cPlayerProfile* profile) { return profile && profile->IsRelaxed(); }

iGUIComponent* DialogPart(int menuId, int id) { return cHudProtocol::Component(menuId, id); }

void SetTextOf(iGUIComponent* component, const wchar_t* text) {
    if (cText* t = component ? iGUIComponent::AsText(component) : nullptr) t->SetText(text);
}

void SetEnabledOf(iGUIComponent* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

// The old picture fades out and is hidden at the end; the new one shows and fades in.
void SwapPictures(iGUIComponent* from, iGUIComponent* to) {
    // The new picture is made visible before its fade, so it rises from alpha 0 to 1; the old one
    // is hidden by EV_GUI_HIDE_WHEN_DONE only after its fade ends.
    if (to) {
        to->SetVisible(true);
        cHudProtocol::Fade(to, 0.0f, 1.0f, BUTTON_FADE_SECONDS);
    }
    cHudProtocol::Fade(from, 1.0f, 0.0f, BUTTON_FADE_SECONDS, EV_GUI_HIDE_WHEN_DONE);
}
}  // namespace

cHudPuzzleSkip::cHudPuzzleSkip(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudPuzzleSkip::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_SKIP_BUTTON_REFRESH, [this](void*, int v) { OnButtonRefresh(v); });
    table.Add(EV_SKIP_CLICKED, [this](void*, int) { OnOpen(); });
    table.Add(EV_SKIP_NO, [this](void*, int) { OnNo(); });
    table.Add(EV_SKIP_DIALOG_CLOSED, [this](void*, int) { OnDialogClosed(); });
    table.Add(EV_SKIP_YES, [this](void*, int) { OnYes(); });
    table.Add(EV_SKIP_COST_TICK, [this](void*, int v) { OnCostTick(v); });
    table.Add(EV_SKIP_COUNTED, [this](void*, int) { OnCounted(); });
    table.Add(EV_SKIP_CLOSE, [this](void*, int) { OnClose(); });
    table.Add(EV_SKIP_DONE, [this](void*, int) { OnDone(); });
    table.Add(EV_SHOW_SKIP_TIP, [this](void*, int) { OnShowSkipTip(); });
    table.Add(EV_SKIP_LOCK_HOVER, [this](void*, int) { OnLockHover(); });
}

// A null profile counts as not relaxed and gets the cost dialog, so every handler picks the same
// dialog for the same profile.
int cHudPuzzleSkip::DialogOf(const cPlayerProfile* profile) {
    return IsRelaxed(profile) ? MENU_SKIP_DIALOG : MENU_SKIP_COST_DIALOG;
}

// A negative cost from the profile is read as 0 minutes, so the run-down never adds time.
int cHudPuzzleSkip::CostMinutes(const cPlayerProfile& profile) { return std::max(0, profile.GetSkipCostMinutes()); }

void cHudPuzzleSkip::OnButtonRefresh(int value) {
    // Remembered so that OnOpen checks CanSkip against the same game the button was refreshed for.
    const int game = value < 0 || value > LAST_PUZZLE_GAME ? 0 : value;
    m_refreshedGame = game;
    cPlayerProfile* profile = Profile();
    if (!profile) return;
    const int chapter = profile->GetCurrentChapter();
    // While the level clock runs, each refresh for a relaxed profile lowers the game's skip lock
    // by 1, never below 0: a lock of 3 becomes 2, and 0.4 becomes 0. A lock above MAX_SKIP_LOCK is
    // first cut down to it.
    if (!g_levelClockPaused && profile->IsRelaxed()) {
        float& lock = profile->GetGameProgress(chapter, game).skiplock;
        // A lock from the profile file may be any number: read it as no more than the game gives.
        if (lock > 0.0f) lock = std::max(0.0f, std::min(lock, cGameProgress::MAX_SKIP_LOCK) - 1.0f);
    }
    iGUIComponent* skip = cHudProtocol::Panel(SKIP_BUTTON);
    iGUIComponent* locked = cHudProtocol::Panel(SKIP_LOCKED);
    // Only a visible picture is swapped, so repeated refreshes with the same answer start no new
    // fades; the locked button's enabled state still follows the answer every time.
    if (profile->CanSkip(chapter, game)) {
        if (locked && locked->IsVisible()) {
            SetEnabledOf(skip, true);
            SwapPictures(locked, skip);
        }
        SetEnabledOf(locked, false);
    } else {
        if (skip && skip->IsVisible()) {
            SwapPictures(skip, locked);
            skip->SetEnabled(false);
        }
        SetEnabledOf(locked, true);
    }
}

void cHudPuzzleSkip::OnOpen() {
    cPlayerProfile* profile = Profile();
    // Only in HUD mode 1 and with nothing held at the cursor; otherwise the click is ignored and
    // nothing is dimmed.
    if (m_state.hudMode != 1 || g_itemAtCursor || !profile) return;
    profile->skipTutorial = true;
    cHudProtocol::DimScreen();
    const int dialogId = DialogOf(profile);
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* dialog = gui->GetMenu(dialogId);
    if (!dialog) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    dialog->SetEnabled(true);
    gui->ShowMenu(dialogId, false, false);
    if (iGUIComponent* ornament = dialog->GetComponent(DIALOG_ORNAMENT))
        if (cFrameAnimation* animation = iGUIComponent::AsFrameAnimation(ornament)) animation->Restart();
    cUICartridge::PopInMenu(dialogId, POP_EASING, -1, -1, true);
    // On the "no" path this pause is undone by ClearDim, whose fade end resumes the level clock.
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);

    // The spare layer is hidden and disabled and the content layer shown, whatever state an
    // earlier opening left them in.
    dialog->SetLayerVisible(LAYER_SPARE, false);
    dialog->SetLayerEnabled(LAYER_SPARE, false);
    dialog->SetLayerVisible(LAYER_CONTENT, true);
    dialog->SetLayerEnabled(LAYER_CONTENT, true);
    if (!profile->IsRelaxed()) {
        const wchar_t* first = g_uiText.Find(L"skip0");
        const wchar_t* second = g_uiText.Find(L"skip1");
        // The two question lines are joined with four spaces, and a missing line reads as empty.
        // Time left and cost are filled in only for the cost dialog.
        const std::wstring question = std::wstring(first ? first : L"") + L"    " + (second ? second : L"");
        SetTextOf(dialog->GetComponent(DIALOG_QUESTION), question.c_str());
        SetTextOf(dialog->GetComponent(DIALOG_TIME_LEFT), FormatTimeMMSS(profile->GetCurrentTimeLeft()).c_str());
        SetTextOf(dialog->GetComponent(DIALOG_COST), std::to_wstring(CostMinutes(*profile)).c_str());
    }
    // The dialog asks about the puzzle the level names, as the button does. When the skip is no
    // longer allowed (the clock ran below the cost since the last refresh) only "no" is offered.
    if (!profile->CanSkip(profile->GetCurrentChapter(), m_refreshedGame)) {
        // With yes disabled, only "no" answers; the button is refreshed at once so it turns to its
        // locked picture.
        SetEnabledOf(dialog->GetComponent(DIALOG_YES), false);
        m_hud.OnEvent(EV_SKIP_BUTTON_REFRESH, nullptr, m_refreshedGame);
    }
}

void cHudPuzzleSkip::OnNo() {
    cHudProtocol::ClearDim();
    const cPlayerProfile* profile = Profile();
    const int dialogId = DialogOf(profile);
    cGUIManager* gui = cGUIManager::Instance();
    // If the dialog is not shown, the error is logged with the line code of the expected dialog,
    // and the close still goes ahead.
    if (!gui->IsMenuShown(dialogId))
        LogErrorWithEvents(kModule, IsRelaxed(profile) ? LINE_DIALOG_NOT_SHOWN : LINE_COST_DIALOG_NOT_SHOWN);
    if (cGUIMenu* dialog = gui->GetMenu(dialogId)) dialog->SetEnabled(false);
    // The closing animation posts EV_SKIP_DIALOG_CLOSED at its end, which hides both dialogs.
    CloseMenuAnimated(dialogId, CLOSE_EASING, EV_SKIP_DIALOG_CLOSED, -1);
}

// Hides both dialogs rather than only the one the profile would select.
void cHudPuzzleSkip::OnDialogClosed() {
    cGUIManager* gui = cGUIManager::Instance();
    gui->HideMenu(MENU_SKIP_COST_DIALOG);
    gui->HideMenu(MENU_SKIP_DIALOG);
}

void cHudPuzzleSkip::OnYes() {
    cPlayerProfile* profile = Profile();
    if (!profile) return;
    const int dialogId = DialogOf(profile);
    // One answer per dialog: a second click on yes would skip twice.
    SetEnabledOf(DialogPart(dialogId, DIALOG_NO), false);
    SetEnabledOf(DialogPart(dialogId, DIALOG_YES), false);
    // A relaxed skip costs nothing and goes straight to the counted step.
    if (profile->IsRelaxed()) {
        g_eventQueue.PostEvent(EV_SKIP_COUNTED, nullptr, -1);
        return;
    }
    const int minutes = CostMinutes(*profile);
    m_state.timeAtSkipStart = profile->GetCurrentTimeLeft();
    // Example: 600 s left and a cost of 3 minutes give a target of 420 s.
    m_state.skipTimeTarget = m_state.timeAtSkipStart - (float)(minutes * 60);
    // Each tick posts EV_SKIP_COST_TICK with the minutes as its value, and EV_SKIP_COUNTED ends
    // the run.
    m_state.skipCostTicker.Start(COST_RUN_DOWN_SECONDS, COST_TICK_SECONDS, EV_SKIP_COST_TICK, nullptr, minutes,
                                 EV_SKIP_COUNTED);
    cHudProtocol::PlaySound(SOUND_COST_RUN_DOWN);
}

void cHudPuzzleSkip::OnCostTick(int minutes) {
    cPlayerProfile* profile = Profile();
    if (!profile) return;
    const float progress = m_state.skipCostTicker.GetProgress();
    // Time left falls in line with the ticker's progress and never below the target: from 600 s
    // with 3 minutes, progress 0.5 gives 510 s and progress 1 gives 420 s.
    const float left = std::max(m_state.skipTimeTarget, m_state.timeAtSkipStart - progress * (float)minutes * 60.0f);
    profile->GetCurrentTimeLeft() = left;
    const std::wstring shown = FormatTimeMMSS(left);
    SetTextOf(cHudProtocol::Panel(CLOCK_TEXT), shown.c_str());
    SetTextOf(DialogPart(MENU_SKIP_COST_DIALOG, DIALOG_TIME_LEFT), shown.c_str());
    // Both spark emitters burst on every tick; an id that is missing or not an emitter is skipped.
    for (int id : SPARKS)
        if (cParticleEmitter* sparks = dynamic_cast<cParticleEmitter*>(cHudProtocol::Panel(id))) sparks->Emit();
}

// Waits 0.2 s after counting before the dialog starts to close.
void cHudPuzzleSkip::OnCounted() { g_eventQueue.PostEvent(EV_SKIP_CLOSE, nullptr, -1, CLOSE_WAIT_SECONDS); }

void cHudPuzzleSkip::OnClose() {
    cGUIManager* gui = cGUIManager::Instance();
    // The fader is raised above the closing dialog. EV_SKIP_DONE follows 0.5 s later, and this
    // close animation posts nothing at its end.
    gui->BringMenuToFront(MENU_FADER);
    g_eventQueue.PostEvent(EV_SKIP_DONE, nullptr, -1, SKIPPED_WAIT_SECONDS);
    const int dialogId = DialogOf(Profile());
    if (cGUIMenu* dialog = gui->GetMenu(dialogId)) dialog->SetEnabled(false);
    CloseMenuAnimated(dialogId, CLOSE_EASING, -1, -1);
}

// Hides both dialogs before the puzzle is reported skipped.
void cHudPuzzleSkip::OnDone() {
    OnDialogClosed();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
}

// Builds a fresh tip record each time, so no field of an earlier tip carries over, and posts its
// address with EV_SHOW_TIP.
void cHudPuzzleSkip::OnShowSkipTip() {
    const bool relaxed = IsRelaxed(Profile());
    // Kept for the run: the tip window may still hold the record after this handler.
    m_skipTip = cTipInfo();
    m_skipTip.ornamentLayout = TIP_ORNAMENT_LOWER;
    m_skipTip.atCursor = false;
    m_skipTip.height = relaxed ? SKIP_TIP_HEIGHT_RELAXED : SKIP_TIP_HEIGHT_SURVIVOR;
    m_skipTip.text = g_dialogsText.Find(relaxed ? L"tip40" : L"tip4");
    g_eventQueue.PostEvent(EV_SHOW_TIP, &m_skipTip, -1);
}

void cHudPuzzleSkip::OnLockHover() {
    iGUIComponent* locked = cHudProtocol::Panel(SKIP_LOCKED);
    // Runs only for a visible locked button while no cursor tooltip is counting (frames below 0);
    // the count set at the end keeps later hovers out while it stays 0 or more.
    if (!locked || !locked->IsVisible() || m_state.cursorTooltipFrames >= 0) return;
    iGUIComponent* picture = cHudProtocol::Panel(TOOLTIP_PICTURE);
    iGUIComponent* label = cHudProtocol::Panel(TOOLTIP_TEXT);
    // A from of -1 starts each fade at the component's current alpha, so a half-faded tooltip
    // rises from where it is.
    cHudProtocol::Fade(picture, -1.0f, 1.0f, TOOLTIP_FADE_SECONDS);
    cHudProtocol::Fade(label, -1.0f, 1.0f, TOOLTIP_FADE_SECONDS);
    const bool relaxed = IsRelaxed(Profile());
    if (cImage* image = picture ? iGUIComponent::AsImage(picture) : nullptr) {
        cTexture* texture =
            cGivenPictures::Give(image, relaxed ? L"data/ui/hotspot_hint1.png" : L"data/ui/hotspot_hint0.png");
        const D3DXVECTOR2 size = texture->GetSize();
        image->SetSize(size.x, size.y);
    }
    // Only a relaxed profile shifts the tooltip, by -17 pixels across; otherwise any earlier shift
    // is cleared.
    m_state.cursorTooltipOffset =
        relaxed ? PixelsToWorldSize(TOOLTIP_RELAXED_SHIFT_PIXELS, 0) : D3DXVECTOR2(0.0f, 0.0f);
    if (cText* text = label ? iGUIComponent::AsText(label) : nullptr) {
        const wchar_t* wanted = g_uiText.Find(relaxed ? L"locked" : L"net");
        const wchar_t* shown = text->GetText();
        // The text is replaced only when it differs from the wanted line, ignoring case, or when
        // either one is missing.
        if (!wanted || !shown || _wcsicmp(wanted, shown) != 0) text->SetText(wanted);
    }
    m_state.cursorTooltipFrames = TOOLTIP_FRAMES;
}

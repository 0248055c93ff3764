/*
 * Runs the hint flow of the HUD: the player asks for a hint or picks a task row, a spotlight opens
 * over the hidden object, zooms, may drift, holds and fades, and the hint button, the no-hint
 * picture and the hint count follow the chapter's hints. Bonus spots found in the level add a hint
 * through a three-step effect of sparks, a contour, a copy of the spot and a found picture. The
 * steps are chained through events: each animation's finish event, or a delayed post, starts the
 * next handler. State lives in the HUD's shared cHudState, except m_effectCentre, which carries
 * the bonus spot's centre from the first bonus step to the second.
 */
#include "game/hud/cHudHints.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/gui/cGivenPictures.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"
#include "game/hud/hudCrossFade.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectCartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

namespace {

// The reports of the HUD keep their numbers, so a log reads the same on every build.
const char kModule[] = "cUICartridge";
// Each is passed as the line to LogErrorWithEvents by the one handler that meets that missing
// input.
const int kLineNoTaskRow = 4047;
const int kLineNoHintTarget = 4301;
const int kLineNoHiddenObject = 4302;
const int kLineNoBonusSpot = 4303;
const int kLineBonusGame = 4304;

// Components of the main panel.
constexpr int HINT_BUTTON = 2;
// Stands in the hint button's place when no hint can be used; OnObjectsLeft swaps the two with
// short fades.
constexpr int NO_HINT_PICTURE = 2222;
// The count's text and its partner: during a change the partner shows the old number while this
// one gets the new one.
constexpr int HINT_COUNT = 17;
constexpr int HINT_COUNT_PARTNER = 1717;
// The task rows are the ten panel components from this id up; their tags name the tasks.
constexpr int FIRST_TASK_ROW = 110;
constexpr int TASK_ROW_COUNT = 10;
// While a row is being picked, the cover fades to 0.85, the overlays to 0.7 and the frame to full
// alpha.
constexpr int CHOICE_COVER = 18006;  // over the play area
constexpr int CHOICE_OVERLAYS[] = {18007, 18008, 18010};
constexpr int CHOICE_FRAME = 18009;
constexpr int CHOICE_TOOLTIP = 19006;
constexpr int CHOICE_TOOLTIP_TEXT = 19007;
// Stopped without clearing when the choice ends, so the marks already out live out their time.
constexpr int CHOICE_QUESTION_MARKS = 1618;
// Stopped in OnEffectsReset and OnEffectsOff.
constexpr int CLOCK_SPARKS[] = {4444, 4445};
// The tooltip that OnNoHintHover raises by the cursor.
constexpr int CURSOR_TOOLTIP = 190060;
constexpr int CURSOR_TOOLTIP_TEXT = 190070;
// The spotlight's window picture (the other components are the black tiles round it) and the
// search mark's picture.
constexpr int SPOTLIGHT_WINDOW = 0;
constexpr int SEARCH_MARK_PICTURE = 0;

// Fonts the hovered task rows change between.
constexpr int FONT_ROW_SMALL = 103050;
constexpr int FONT_ROW = 103051;
constexpr int FONT_ROW_SMALL_LIT = 105153;
constexpr int FONT_ROW_LIT = 105154;

// A task row's user flag: hovered in this frame (Update clears it).
constexpr int ROW_HOVERED_FLAG = 0;
// A hint count of this many or more takes the wide font.
constexpr int WIDE_HINT_COUNT = 10;
// Only the task list takes the mouse while the player picks a row.
constexpr GUIRect kTaskListBounds{-0.7698f, 0.1097f, -0.4984f, -0.3811f};
// The rectangle runs left, top, right, bottom with top above bottom, so this spans the whole
// screen; it gives the mouse back after a choice or spotlight.
constexpr GUIRect kWholeScreen{-1.0f, 1.0f, 1.0f, -1.0f};
// The spotlight takes the mouse in a square round the target, never left of the panel's edge.
constexpr float kSpotHalfSide = 0.15f;
// For a target at x = -0.5 the square's left edge is max(-0.65, -0.485) = -0.485.
constexpr float kSpotLeftmost = -0.485f;
// A bonus spot's layer carries its game as +-game; larger values are not games.
constexpr int kBonusLayerLimit = 100;
// The tag of a bonus spot whose hint leaves the hint button as it is.
constexpr int kBonusTagKeepsButton = 100;

cGUIManager* Gui() { return cGUIManager::Instance(); }

iGUIComponent* Find(int menuId, int id) {
    cGUIMenu* menu = Gui()->GetMenu(menuId);
    return menu ? menu->GetComponent(id) : nullptr;
}
iGUIComponent* Panel(int id) { return Find(MENU_HUD_PANEL, id); }
iGUIComponent* Overlay(int id) { return Find(MENU_HUD_OVERLAY, id); }

cText* TextOf(iGUIComponent* component) { return component ? iGUIComponent::AsText(component) : nullptr; }

// Skips null components, so callers can pass a lookup that failed.
void Fade(iGUIComponent* component, float from, float to, float seconds, int finishEvent = -1, int easing = 0) {
    if (component) component->GetAnimator()->FadeAlpha(from, to, seconds, finishEvent, easing, 0.0f);
}

void Show(iGUIComponent* component, bool visible) {
    if (component) component->SetVisible(visible);
}

cParticleEmitter* Emitter(iGUIComponent* component) {
    return component ? iGUIComponent::AsParticleEmitter(component) : nullptr;
}

// With clear the particles already out vanish at once; without it they fade out on their own.
void StopEmitter(iGUIComponent* component, bool clear) {
    if (cParticleEmitter* emitter = Emitter(component)) {
        emitter->Stop();
        if (clear) emitter->ClearParticles();
    }
}

void SetFontById(cText* text, int fontId) {
    if (text) text->SetFont(cFont::FindById(fontId));
}

// False for a null text or one without a font.
bool HasFont(const cText* text, int fontId) { return text && text->GetFont() && text->GetFont()->GetId() == fontId; }

// Limits where the GUI accepts the mouse until it is set again.
void SetInputBounds(const GUIRect& r) { Gui()->SetInputBounds(r.left, r.top, r.right, r.bottom); }

cPlayerProfile* Profile() { return g_playerProfileDB.GetCurrentProfile(); }

// The hint count of the current chapter; null without a profile. The chapter index is checked by
// the profile's accessor.
int* ChapterHints() {
    // A pointer so that ChangeHintCount can write the count in place.
    cPlayerProfile* profile = Profile();
    return profile ? &profile->GetCurrentChapterProgress().hints : nullptr;
}
int ChapterHintCount() {
    const int* hints = ChapterHints();
    return hints ? *hints : 0;
}

// A count of 9 takes the narrow font, 10 and above the wide one.
int HintCountFont(const cHudState& state, int count) {
    return count >= WIDE_HINT_COUNT ? state.hintCountFontWide : state.hintCountFont;
}

// Layers beyond the limit (and any negative one whose size would overflow) carry no game.
int GameOfBonusLayer(int layer) {
    // For example -4 gives 4 and 7 gives 7, while 100 or -100 give 0; the bound also keeps
    // std::abs away from the most negative int.
    if (layer <= -kBonusLayerLimit || layer >= kBonusLayerLimit) return 0;
    return std::abs(layer);
}

}  // namespace

// m_state is the HUD's own state, shared with the HUD's other concerns.
cHudHints::cHudHints(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

// Each id is bound to a member; the table passes the event's data pointer and value through.
void cHudHints::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_HINT_REQUEST, [this](void* d, int v) { OnHintRequest(d, v); });
    table.Add(EV_HINT_ROW_CLICK, [this](void* d, int v) { OnRowClick(d, v); });
    table.Add(EV_HINT_ROW_HOLD, [this](void* d, int) { OnRowHold(d); });
    table.Add(EV_HINT_ROW_HOVER, [this](void* d, int) { OnRowHover(d); });
    table.Add(EV_HINT_TASK_ROW, [this](void*, int v) { OnTaskRow(v); });
    table.Add(EV_HINT_CHOICE_END, [this](void*, int) { EndRowChoice(); });
    table.Add(EV_HINT_CHOICE_FADED, [this](void*, int) { OnChoiceFaded(); });
    table.Add(EV_HINT_ON_OBJECT, [this](void* d, int) { OnHintOnObject(d); });
    table.Add(EV_HINT_SHOW, [this](void* d, int v) { OnHintShow(d, v); });
    table.Add(EV_HINT_ZOOM, [this](void*, int) { OnZoom(); });
    table.Add(EV_HINT_DRIFT, [this](void*, int) { OnDrift(); });
    table.Add(EV_HINT_WINDOW_UP, [this](void*, int) { OnWindowUp(); });
    table.Add(EV_HINT_WINDOW_HELD, [this](void*, int) { OnWindowHeld(); });
    table.Add(EV_HINT_WINDOW_GONE, [this](void*, int) { OnWindowGone(); });
    table.Add(EV_SEARCH_MARK_SHOW, [this](void*, int) { OnSearchMark(); });
    table.Add(EV_OBJECTS_LEFT, [this](void*, int v) { OnObjectsLeft(v); });
    table.Add(EV_HINT_COUNT_REFRESH, [this](void*, int) { OnCountRefresh(); });
    table.Add(EV_NO_HINT_HOVER, [this](void*, int) { OnNoHintHover(); });
    table.Add(EV_BONUS_HINT_FOUND, [this](void* d, int v) { OnBonusHintFound(d, v); });
    table.Add(EV_BONUS_HINT_COUNTED, [this](void*, int) { OnBonusHintCounted(); });
    table.Add(EV_BONUS_HINT_FADE, [this](void*, int) { OnBonusHintFade(); });
    table.Add(EV_HINT_EFFECTS_RESET, [this](void*, int) { OnEffectsReset(); });
    table.Add(EV_HINT_EFFECTS_OFF, [this](void*, int) { OnEffectsOff(); });
}

// The copy's texture came from a level's spot: setting the null texture leaves the overlay holding
// nothing of the level.
void cHudHints::ForgetLevel() {
    if (iGUIComponent* copy = Overlay(OVERLAY_BONUS_SPOT_COPY)) {
        copy->SetVisible(false);
        if (cImage* image = iGUIComponent::AsImage(copy)) image->SetTexture(&g_nullTexture);
    }
}

// ---------------------------------------------------------------------------------------------
// The request and the row choice

void cHudHints::OnHintRequest(void* data, int value) {
    // Handled at once, not queued: the requested row is nudged and lit by the hold and hover
    // handlers with the same data.
    if (cPlayerProfile* profile = Profile()) profile->hintsTutorial = true;
    m_hud.OnEvent(EV_HINT_ROW_HOLD, data, value);
}

// A click only queues the request, so the row is nudged and lit when the queue delivers it.
void cHudHints::OnRowClick(void* data, int value) { g_eventQueue.PostEvent(EV_HINT_REQUEST, data, value); }

// A hold nudges the row as if pressed, but only once per frame: a row already lit this frame stays.
void cHudHints::OnRowHold(void* data) {
    // Components below the first task-row id, or rows faded below 0.9 alpha, take no hold.
    iGUIComponent* row = static_cast<iGUIComponent*>(data);
    if (!row || row->GetId() < cHiddenObjectCartridge::FIRST_TASK_ROW_ID || row->GetFinalAlpha() < 0.9f) return;
    if (!row->GetFlag(ROW_HOVERED_FLAG)) row->SetOffset(D3DXVECTOR2(0.0015f, -0.0015f));
    m_hud.OnEvent(EV_HINT_ROW_HOVER, row, -1);
}

void cHudHints::OnRowHover(void* data) {
    iGUIComponent* row = static_cast<iGUIComponent*>(data);
    // Lights a row once per frame: red colour, and the lit variant of its font; the flag makes
    // repeats in the same frame do nothing.
    if (!row || row->GetFinalAlpha() < 0.9f || row->GetFlag(ROW_HOVERED_FLAG)) return;
    row->SetColor255(196, 0, 0);
    if (cText* text = iGUIComponent::AsText(row)) {
        if (HasFont(text, FONT_ROW_SMALL)) SetFontById(text, FONT_ROW_SMALL_LIT);
        else if (HasFont(text, FONT_ROW)) SetFontById(text, FONT_ROW_LIT);
    }
    row->SetFlag(ROW_HOVERED_FLAG, true);
}

// A negative value opens the row choice; any other value is a task tag, and the first of the ten
// rows carrying it is requested. With no such row only the error is logged.
void cHudHints::OnTaskRow(int value) {
    if (value < 0) {
        StartRowChoice();
        return;
    }
    for (int k = 0; k < TASK_ROW_COUNT; ++k) {
        iGUIComponent* row = Panel(FIRST_TASK_ROW + k);
        if (row && row->GetTag() == value) {
            g_eventQueue.PostEvent(EV_HINT_REQUEST, row, value);
            return;
        }
    }
    LogErrorWithEvents(kModule, kLineNoTaskRow);
}

// hintSelectionPointer stays set until the frame's fade-out ends in OnChoiceFaded, while
// hintSelection drops as soon as the choice ends.
void cHudHints::StartRowChoice() {
    m_state.taskRowColor = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_state.hintSelection = true;
    m_state.hintSelectionPointer = true;
    for (int k = 0; k < TASK_ROW_COUNT; ++k)
        if (iGUIComponent* row = Panel(FIRST_TASK_ROW + k)) row->SetEnabled(true);
    iGUIComponent* cover = Panel(CHOICE_COVER);
    Show(cover, true);
    Fade(cover, 0.0f, 0.85f, 0.3f);
    for (int id : CHOICE_OVERLAYS) {
        iGUIComponent* overlay = Panel(id);
        Show(overlay, true);
        Fade(overlay, 0.0f, 0.7f, 0.3f);
    }
    iGUIComponent* frame = Panel(CHOICE_FRAME);
    Show(frame, true);
    Fade(frame, 0.0f, 1.0f, 0.3f);
    // Only the task list takes clicks until the choice ends.
    SetInputBounds(kTaskListBounds);
}

// The cover and overlays hide themselves when their 0.5 s fades end; the frame's fade instead
// posts EV_HINT_CHOICE_FADED, which hides it and clears the pointer flag. The mouse gets the whole
// screen back at once, not after the fades.
void cHudHints::EndRowChoice() {
    m_state.taskRowColor = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_state.hintSelection = false;
    for (int k = 0; k < TASK_ROW_COUNT; ++k)
        if (iGUIComponent* row = Panel(FIRST_TASK_ROW + k)) row->SetEnabled(false);
    for (int id : {CHOICE_TOOLTIP, CHOICE_TOOLTIP_TEXT}) {
        iGUIComponent* tooltip = Panel(id);
        // The tooltips get tag -1 here and tag 0 once the frame has faded.
        if (tooltip) tooltip->SetTag(-1);
        Fade(tooltip, -1.0f, 0.0f, 0.1f);
    }
    Fade(Panel(CHOICE_COVER), -1.0f, 0.0f, 0.5f, EV_GUI_HIDE_WHEN_DONE);
    for (int id : CHOICE_OVERLAYS) Fade(Panel(id), -1.0f, 0.0f, 0.5f, EV_GUI_HIDE_WHEN_DONE);
    Fade(Panel(CHOICE_FRAME), -1.0f, 0.0f, 0.5f, EV_HINT_CHOICE_FADED);
    StopEmitter(Panel(CHOICE_QUESTION_MARKS), false);
    SetInputBounds(kWholeScreen);
}

void cHudHints::OnChoiceFaded() {
    Show(Panel(CHOICE_FRAME), false);
    m_state.hintSelectionPointer = false;
    if (iGUIComponent* tooltip = Panel(CHOICE_TOOLTIP)) tooltip->SetTag(0);
}

// ---------------------------------------------------------------------------------------------
// The spotlight

void cHudHints::OnHintOnObject(void* data) {
    // A null object is logged and no spotlight is shown.
    cHiddenObject* object = static_cast<cHiddenObject*>(data);
    if (!object) {
        LogErrorWithEvents(kModule, kLineNoHiddenObject);
        return;
    }
    // Delivered at once: the spotlight copies the record before this handler returns.
    g_eventQueue.PostEvent(EV_HINT_SHOW, &object->GetHintTarget(), -1);
}

// The target is copied before anything else, because the spotlight's later steps read
// m_state.hintTarget. A row choice still open is ended at once, and a delayed end is cancelled so
// that it does not run again later.
void cHudHints::OnHintShow(void* data, int value) {
    if (!data) {
        LogErrorWithEvents(kModule, kLineNoHintTarget);
        return;
    }
    // The record is the level's; the drift reads it for seconds, longer than the level may live.
    m_state.hintTarget = *static_cast<const cHintTarget*>(data);
    m_state.hasHintTarget = true;
    const cHintTarget& target = m_state.hintTarget;
    const D3DXVECTOR2 a = target.point;

    m_hud.OnEvent(EV_HINT_CHOICE_END, nullptr, -1);
    g_eventQueue.CancelDelayedEvent(EV_HINT_CHOICE_END);

    // The mark follows 0.3 s later, at the HUD's copy of the point.
    if (value == HINT_SEARCH_MARK) {
        m_state.searchMarkPoint = a;
        g_eventQueue.PostEvent(EV_SEARCH_MARK_SHOW, &m_state.searchMarkPoint, -1, 0.3f);
    }
    cHudProtocol::PlaySound(SOUND_HINT_SHOW);
    // For a target at (0.2, 0.1) the mouse is held to left 0.05, top 0.25, right 0.35, bottom
    // -0.05 until the spotlight is gone.
    SetInputBounds(GUIRect{std::max(a.x - kSpotHalfSide, kSpotLeftmost), a.y + kSpotHalfSide, a.x + kSpotHalfSide,
                           a.y - kSpotHalfSide});

    // Spends one hint, clamped at zero; the new count goes out as the value, so at zero the button
    // gives way to the no-hint picture.
    const int left = ChangeHintCount(-1);
    m_hud.OnEvent(EV_OBJECTS_LEFT, nullptr, left);
    if (cPlayerProfile* profile = Profile()) profile->hintsTutorial = true;
    CrossFadeHintCount();

    Gui()->ShowMenu(MENU_HINT_SPOTLIGHT, false, true);
    // A 3 s ticker firing every 0.01 s; each tick moves the spotlight in OnDrift.
    if (target.drifting) m_state.hintDrift.Start(3.0f, 0.01f, EV_HINT_DRIFT, nullptr, -1, -1);

    cGUIMenu* spotlight = Gui()->GetMenu(MENU_HINT_SPOTLIGHT);
    if (!spotlight) return;
    spotlight->SetOffsetAll(a);
    if (iGUIComponent* window = spotlight->GetComponent(SPOTLIGHT_WINDOW)) {
        cGUIAnimator* animator = window->GetAnimator();
        // The window's 0.25 s fade-in ends with EV_HINT_WINDOW_UP, which starts the hold.
        animator->FadeAlpha(0.0f, 1.0f, 0.25f, EV_HINT_WINDOW_UP, 0, 0.0f);
        animator->ResetUV();
        // An empty zoom that ends at once: its finish starts the real zoom from fresh coordinates.
        animator->ZoomUV(D3DXVECTOR2(0.0f, 0.0f), 0.0f, EV_HINT_ZOOM, 0, 0.0f);
        animator->UpdateZoomUV();
    }
    // Components from 1 on are the black tiles round the window; they fade in with it.
    for (int id = 1; id < spotlight->GetComponentCount(); ++id) Fade(spotlight->GetComponent(id), 0.0f, 1.0f, 0.25f);
    // The flight emitters use the overlay id scheme kind + step × slot; all five slots' bursts and
    // trails fade out over 0.5 s.
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
        Fade(Overlay(FLIGHT_BURST + FLIGHT_COMPONENT_STEP * k), 1.0f, 0.0f, 0.5f);
        Fade(Overlay(FLIGHT_TRAIL + FLIGHT_COMPONENT_STEP * k), 1.0f, 0.0f, 0.5f);
    }
}

// Runs when the empty zoom finishes: zooms the window to the target's factor over 2 s.
void cHudHints::OnZoom() {
    if (iGUIComponent* window = Find(MENU_HINT_SPOTLIGHT, SPOTLIGHT_WINDOW)) {
        const float f = m_state.hintTarget.zoom;
        window->GetAnimator()->ZoomUV(D3DXVECTOR2(f, f), 2.0f, -1, 1, 0.0f);
    }
}

// Each tick moves every spotlight component by drift × the ticker's last step; with drift (0.1, 0)
// and a step of 0.01 s that is 0.001. Nothing moves without a copied target.
void cHudHints::OnDrift() {
    cGUIMenu* spotlight = Gui()->GetMenu(MENU_HINT_SPOTLIGHT);
    if (!spotlight || !m_state.hasHintTarget) return;
    spotlight->AddOffsetAll(m_state.hintTarget.drift * m_state.hintDrift.GetLastDelta());
}

// Pushing a zero alpha factor hides the bonus effects under the spotlight; the factors stay until
// OnBonusHintFound clears them. The sparks and contour also get alpha 0 outright.
void cHudHints::OnWindowUp() {
    for (int id : {OVERLAY_BONUS_SPARKS, OVERLAY_BONUS_CONTOUR}) {
        if (iGUIComponent* effect = Overlay(id)) {
            effect->PushAlphaFactor(0.0f);
            effect->SetAlpha(0.0f);
        }
    }
    for (int id : {OVERLAY_BONUS_SPOT_COPY, OVERLAY_BONUS_FOUND_PICTURE})
        if (iGUIComponent* effect = Overlay(id)) effect->PushAlphaFactor(0.0f);
    // A fade from 1 to 1: the hold.
    Fade(Find(MENU_HINT_SPOTLIGHT, SPOTLIGHT_WINDOW), 1.0f, 1.0f, 2.0f, EV_HINT_WINDOW_HELD, 1);
}

// The window fades out over 0.7 s while zooming to 0.5 over 1 s; EV_HINT_WINDOW_GONE comes with
// the end of the fade. The tiles fade with it, and a shown search mark fades over 0.25 s.
void cHudHints::OnWindowHeld() {
    cGUIMenu* spotlight = Gui()->GetMenu(MENU_HINT_SPOTLIGHT);
    if (!spotlight) return;
    if (iGUIComponent* window = spotlight->GetComponent(SPOTLIGHT_WINDOW)) {
        cGUIAnimator* animator = window->GetAnimator();
        animator->FadeAlpha(1.0f, 0.0f, 0.7f, EV_HINT_WINDOW_GONE, 0, 0.0f);
        animator->ZoomUV(D3DXVECTOR2(0.5f, 0.5f), 1.0f, -1, 2, 0.0f);
    }
    for (int id = 1; id < spotlight->GetComponentCount(); ++id) Fade(spotlight->GetComponent(id), 1.0f, 0.0f, 0.7f);
    if (Gui()->IsMenuShown(MENU_SEARCH_MARK)) Fade(Find(MENU_SEARCH_MARK, SEARCH_MARK_PICTURE), 1.0f, 0.0f, 0.25f);
}

// Last step of the spotlight: both menus hidden and the whole screen given back to the mouse.
void cHudHints::OnWindowGone() {
    Gui()->HideMenu(MENU_HINT_SPOTLIGHT);
    Gui()->HideMenu(MENU_SEARCH_MARK);
    SetInputBounds(kWholeScreen);
}

// The mark stands at the HUD's own copy of the point, whatever pointer the event carries.
void cHudHints::OnSearchMark() {
    // Pass-through: the mark must not keep the clicks from the spotlight's square.
    Gui()->ShowMenu(MENU_SEARCH_MARK, false, true);
    iGUIComponent* mark = Find(MENU_SEARCH_MARK, SEARCH_MARK_PICTURE);
    if (!mark) return;
    // RestoreState drops what an earlier mark's animations left before the new ones start.
    mark->RestoreState();
    mark->SetCenter(m_state.searchMarkPoint);
    cGUIAnimator* animator = mark->GetAnimator();
    animator->FadeAlpha(0.0f, 1.0f, 0.5f, -1, 0, 0.0f);
    // The mark fades in and turns from -0.45 to 0 over 0.5 s while its scale swings between 0.5
    // and 0.9 over 2 s.
    animator->RotateFromTo(-0.45f, 0.0f, 0.5f, -1, 2);
    animator->ScaleBetween(D3DXVECTOR2(0.5f, 0.5f), D3DXVECTOR2(0.9f, 0.9f), 2.0f, -1, 1, 0.01f);
    animator->ColorFlash(0xFF0000, 0x55E146, 0.5f, 10.0f, -1);
    animator->UpdateFade();
    animator->UpdateRotate();
    animator->UpdateScale();
    animator->UpdateColorFlash();
}

// ---------------------------------------------------------------------------------------------
// The hint button and the count

void cHudHints::OnObjectsLeft(int value) {
    // Acts only in HUD modes 0 and 2. Each branch returns when its state is already shown, so
    // repeated events do not restart the fades: with 3 hints and a value of 0, the no-hint picture
    // fades in while the button fades out, hides, and is disabled at once.
    if (m_state.hudMode != 0 && m_state.hudMode != 2) return;
    iGUIComponent* button = Panel(HINT_BUTTON);
    iGUIComponent* none = Panel(NO_HINT_PICTURE);
    if (!button || !none) return;
    if (ChapterHintCount() > 0 && value > 0) {
        if (!none->IsVisible()) return;
        button->SetEnabled(true);
        button->SetVisible(true);
        Fade(button, 0.0f, 1.0f, 0.15f);
        Fade(none, 1.0f, 0.0f, 0.15f, EV_GUI_HIDE_WHEN_DONE);
    } else {
        if (!button->IsVisible()) return;
        none->SetVisible(true);
        Fade(none, 0.0f, 1.0f, 0.15f);
        Fade(button, 1.0f, 0.0f, 0.15f, EV_GUI_HIDE_WHEN_DONE);
        button->SetEnabled(false);
    }
}

// Writes the chapter's count as a number into the text, with the font chosen for its width.
void cHudHints::OnCountRefresh() {
    cText* count = TextOf(Panel(HINT_COUNT));
    if (!count) return;
    const int hints = ChapterHintCount();
    wchar_t text[16];
    swprintf(text, sizeof text / sizeof text[0], L"%i", hints);
    count->SetText(text);
    SetFontById(count, HintCountFont(m_state, hints));
}

// The partner takes the font of the old count, the number it will show during the cross-fade.
// Returns the new count, or 0 without a profile; a count of 0 with delta -1 stays 0.
int cHudHints::ChangeHintCount(int delta) {
    int* hints = ChapterHints();
    if (!hints) return 0;
    SetFontById(TextOf(Panel(HINT_COUNT_PARTNER)), HintCountFont(m_state, *hints));
    // A spotlight posted straight at the HUD must not leave a debt of hints.
    *hints = std::max(0, *hints + delta);
    return *hints;
}

void cHudHints::CrossFadeHintCount() {
    // The partner takes the old count; the refresh then writes the new one into 17.
    CrossFadeText(TextOf(Panel(HINT_COUNT)), TextOf(Panel(HINT_COUNT_PARTNER)), nullptr, 0.15f, 1.0f, -1);
    // Handled at once, so the new number is written right after the cross-fade starts.
    m_hud.OnEvent(EV_HINT_COUNT_REFRESH, nullptr, -1);
}

// Raises the tooltip only while hints remain but the no-hint picture shows, and only when
// cursorTooltipFrames is negative; setting it to 2 keeps further hovers from raising it again.
void cHudHints::OnNoHintHover() {
    iGUIComponent* none = Panel(NO_HINT_PICTURE);
    if (ChapterHintCount() <= 0 || !none || !none->IsVisible() || m_state.cursorTooltipFrames >= 0) return;
    iGUIComponent* tooltip = Panel(CURSOR_TOOLTIP);
    iGUIComponent* label = Panel(CURSOR_TOOLTIP_TEXT);
    Fade(tooltip, -1.0f, 1.0f, 0.1f);
    Fade(label, -1.0f, 1.0f, 0.1f);
    if (cImage* image = tooltip ? iGUIComponent::AsImage(tooltip) : nullptr) {
        // The tooltip takes the size of its given picture.
        cTexture* texture = cGivenPictures::Give(image, L"data/ui/hotspot_hint0.png");
        const D3DXVECTOR2 size = texture->GetSize();
        image->SetSize(size.x, size.y);
    }
    m_state.cursorTooltipOffset = D3DXVECTOR2(0.0f, 0.0f);
    if (cText* text = TextOf(label)) {
        const wchar_t* cannotUse = g_uiText.Find(L"cannotuse");
        const wchar_t* shown = text->GetText();
        // The text is replaced only when it differs, ignoring case.
        if (cannotUse && (!shown || _wcsicmp(shown, cannotUse) != 0)) text->SetText(cannotUse);
    }
    m_state.cursorTooltipFrames = 2;
}

// ---------------------------------------------------------------------------------------------
// Bonus hints

void cHudHints::OnBonusHintFound(void* data, int value) {
    // While MENU_BLOCK_HINT is shown, further bonus finds are ignored; this handler shows it.
    if (Gui()->IsMenuShown(MENU_BLOCK_HINT)) return;
    iGUIComponent* spot = static_cast<iGUIComponent*>(data);
    if (!spot) {
        LogErrorWithEvents(kModule, kLineNoBonusSpot);
        return;
    }
    // The tag clears the flag for one pass: OnBonusHintCounted skips the objects-left event and
    // sets the flag again.
    if (value == kBonusTagKeepsButton) m_state.bonusHintEffect = false;
    Gui()->ShowMenu(MENU_BLOCK_HINT, false, false);
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);

    iGUIComponent* sparks = Overlay(OVERLAY_BONUS_SPARKS);
    iGUIComponent* copy = Overlay(OVERLAY_BONUS_SPOT_COPY);
    iGUIComponent* contour = Overlay(OVERLAY_BONUS_CONTOUR);
    iGUIComponent* found = Overlay(OVERLAY_BONUS_FOUND_PICTURE);
    if (sparks) {
        sparks->ClearAlphaFactors();
        sparks->SetAlpha(1.0f);
    }
    if (contour) contour->SetAlpha(1.0f);
    // Clears the alpha factors that OnWindowUp may have pushed.
    for (iGUIComponent* effect : {copy, contour, found})
        if (effect) effect->ClearAlphaFactors();
    // Shown again so the effects are drawn above everything else.
    Gui()->HideMenu(MENU_HUD_OVERLAY);
    Gui()->ShowMenu(MENU_HUD_OVERLAY, true, true);
    // The spot is the level's: only its centre is kept for the second step.
    m_effectCentre = spot->GetCenter();

    if (cParticleEmitter* emitter = Emitter(sparks)) {
        emitter->SetEmitPosition(m_effectCentre);
        emitter->Start();
    }
    if (cParticleEmitter* emitter = Emitter(contour)) {
        emitter->Start();
        emitter->SetOffset(m_effectCentre);
    }
    // The copy takes the spot's size, texture and alpha where the spot stood, since the spot
    // itself is hidden below.
    if (copy) {
        copy->RestoreState();
        copy->SetVisible(true);
        copy->SetSize(spot->GetSize().x, spot->GetSize().y);
        copy->SetCenter(m_effectCentre);
        cImage* from = dynamic_cast<cImage*>(spot);
        cImage* to = dynamic_cast<cImage*>(copy);
        if (from && to) to->SetTextureOf(*from);
        copy->SetAlpha(spot->GetAlpha());
    }

    // The second step follows 0.3 s later.
    g_eventQueue.PostEvent(EV_BONUS_HINT_COUNTED, nullptr, -1, 0.3f);
    spot->SetVisible(false);
    spot->SetEnabled(false);

    if (cPlayerProfile* profile = Profile()) {
        // A layer of -4 gives game 4; a layer beyond the limit gives game 0, which goes through
        // the same check.
        const int game = GameOfBonusLayer(spot->GetLayer());
        // The game indexes the profile's records: one the profile does not have is not recorded.
        if (game < cPlayerProfile::GAME_SLOTS) profile->AddFoundHint(profile->GetCurrentChapter(), game, spot->GetId());
        else LogErrorWithEvents(kModule, kLineBonusGame);
    }
    // The hint goes with the spot written as found: a scene left within the effect's first 0.3 s
    // would otherwise keep the spot and lose the hint. Only the count's picture waits.
    ChangeHintCount(+1);
    cHudProtocol::PlaySound(SOUND_BONUS_HINT);
}

// Second step: the found picture pops in at the saved centre, fading in and turning over 0.5 s
// while growing from 0.5 to full size. The copy fades away and the sparks stop; the fade step is
// posted for 2.5 s later.
void cHudHints::OnBonusHintCounted() {
    if (iGUIComponent* found = Overlay(OVERLAY_BONUS_FOUND_PICTURE)) {
        found->RestoreState();
        found->SetVisible(true);
        found->SetCenter(m_effectCentre);
        cGUIAnimator* animator = found->GetAnimator();
        animator->FadeAlpha(0.0f, 1.0f, 0.5f, -1, 0, 0.0f);
        animator->RotateFromTo(-0.45f, 0.0f, 0.5f, -1, 2);
        animator->ScaleBetween(D3DXVECTOR2(0.5f, 0.5f), D3DXVECTOR2(1.0f, 1.0f), 0.5f, -1, 1, 0.01f);
        animator->UpdateFade();
        animator->UpdateRotate();
        animator->UpdateScale();
    }
    // Hidden once faded: it shows a picture of the level, which may go with the level.
    Fade(Overlay(OVERLAY_BONUS_SPOT_COPY), 1.0f, 0.0f, 0.5f, EV_GUI_HIDE_WHEN_DONE);
    StopEmitter(Overlay(OVERLAY_BONUS_SPARKS), false);
    g_eventQueue.PostEvent(EV_BONUS_HINT_FADE, nullptr, -1, 2.5f);

    // Value 1 brings the button back, unless the spot's tag asked to keep it as it is.
    if (m_state.bonusHintEffect) m_hud.OnEvent(EV_OBJECTS_LEFT, nullptr, 1);
    m_state.bonusHintEffect = true;
    // The count was already raised in OnBonusHintFound; only its picture changes now.
    CrossFadeHintCount();
}

// Last step: the contour stops and the found picture fades over 1 s while shrinking to half over
// 1.5 s; it stays visible until OnEffectsReset hides it.
void cHudHints::OnBonusHintFade() {
    StopEmitter(Overlay(OVERLAY_BONUS_CONTOUR), false);
    if (iGUIComponent* found = Overlay(OVERLAY_BONUS_FOUND_PICTURE)) {
        cGUIAnimator* animator = found->GetAnimator();
        animator->FadeAlpha(1.0f, 0.0f, 1.0f, -1, 0, 0.0f);
        animator->ScaleBetween(D3DXVECTOR2(1.0f, 1.0f), D3DXVECTOR2(0.5f, 0.5f), 1.5f, -1, 2, 0.01f);
        animator->UpdateFade();
        animator->UpdateScale();
    }
}

// Clears every particle at once and hides both bonus pictures, unlike the fades of the normal
// steps.
void cHudHints::OnEffectsReset() {
    for (int id : CLOCK_SPARKS) StopEmitter(Panel(id), true);
    StopEmitter(Overlay(OVERLAY_BONUS_CONTOUR), true);
    StopEmitter(Overlay(OVERLAY_BONUS_SPARKS), true);
    Show(Overlay(OVERLAY_BONUS_FOUND_PICTURE), false);
    Show(Overlay(OVERLAY_BONUS_SPOT_COPY), false);
}

// Stops the clock sparks and lets their particles fade on their own, enables the panel again, and
// ends an open row choice on the next update.
void cHudHints::OnEffectsOff() {
    for (int id : CLOCK_SPARKS) StopEmitter(Panel(id), false);
    if (cGUIMenu* panel = Gui()->GetMenu(MENU_HUD_PANEL)) panel->SetEnabled(true);
    if (m_state.hintSelection) g_eventQueue.PostEventNextUpdate(EV_HINT_CHOICE_END, nullptr, -1);
}

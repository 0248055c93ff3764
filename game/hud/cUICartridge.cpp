/*
 * The HUD cartridge builds its sub-parts, lets each of them except m_menus register handlers in
 * one dispatch table, and sends every OnEvent through that table. Activate resets the shared
 * cHudState and the panel's visibility for the current profile, then calls several refresh
 * handlers directly; Deactivate drops the leaving level's objects. Update runs per-frame steps in
 * a fixed order: cursor-following tooltips that fade out once unhovered, the idle check, the level
 * clock with its time penalty and hints suggestion, the click marker and the cursor tooltip. The
 * helpers in the anonymous namespace look up menu components by id and give null when the manager
 * or menu is missing.
 */
#include "game/hud/cUICartridge.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "game/play/CursorIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

namespace {

// Module name passed with the error numbers below to LogErrorWithEvents.
constexpr const char* kModule = "cUICartridge";
// Report lines of this module's errors.
constexpr int kErrorTaskRowWithoutObject = 7908;
constexpr int kErrorClickMarkerShown = 2415;
constexpr int kErrorClickMarkerNotShown = 2513;

// Components of the HUD's menus and its fonts, by the ids the menus give them.
namespace ids {
// MENU_HUD_PANEL.
constexpr int PANEL_CLOCK = 4;
constexpr int PANEL_SHIPYARD_BUTTON = 8;          // survivor games
constexpr int PANEL_CLOCK_LABEL = 9;
constexpr int PANEL_ITEM_NAME = 15;
// The partner item name; FitInventoryNameFonts sizes its font together with PANEL_ITEM_NAME.
constexpr int PANEL_ITEM_NAME_PARTNER = 1915;
constexpr int PANEL_SHIPYARD_TEXT = 44;           // relaxed games: at the clock's place
constexpr int PANEL_SHIPYARD_BUTTON_RELAXED = 88;
// Task rows use ten consecutive ids, 110 to 119, and RestoreTaskRowHover walks them by offset from
// this first one.
constexpr int PANEL_FIRST_TASK_ROW = 110;
constexpr int TASK_ROW_COUNT = 10;
constexpr int PANEL_INVENTORY_OVERLAY = 1000;
constexpr int PANEL_HINT_SELECTION_BACK = 19006;
constexpr int PANEL_HINT_SELECTION_TEXT = 19007;
constexpr int PANEL_CURSOR_TOOLTIP_BACK = 190060;
constexpr int PANEL_CURSOR_TOOLTIP_TEXT = 190070;
// MENU_HUD_OVERLAY.
constexpr int OVERLAY_FLIGHT_SLOTS = 5;           // components 0-4
// MENU_ITEM_TOOLTIP.
constexpr int ITEM_PICTURE = 0;
constexpr int ITEM_SHADOW = 1;
constexpr int ITEM_DESCRIPTION_BACK = 8;
constexpr int ITEM_DESCRIPTION_TEXT = 9;
constexpr int ITEM_EMITTER = 10;
// MENU_CLICK_MARKER.
constexpr int MARKER_BACK = 1;
constexpr int MARKER_TEXT = 2;
constexpr int MARKER_EMITTER = 3;

// Fonts.
constexpr int FONT_SMALL = 103050;
constexpr int FONT_MEDIUM = 103051;
constexpr int FONT_ROW_HOVER_SMALL = 105153;
constexpr int FONT_ROW_HOVER_MEDIUM = 105154;
}  // namespace ids

// Seconds between idle checks; CheckIdle does nothing until idleCheckTimer has passed this.
constexpr float kIdleCheckPeriod = 0.075f;
// Seconds of idling before EV_IDLE is posted; once past it, the shown code posts again on each
// later check for as long as idling goes on.
constexpr float kIdleSeconds = 12.0f;
// Below this many seconds left, the clock tick sound is started whenever it is not already
// playing.
constexpr float kTickBelowSeconds = 10.0f;
// The hints-run-out suggestion needs more than this many seconds left, and kSuggestAfterSeconds of
// qualifying play.
constexpr float kSuggestAboveSeconds = 5.0f;
constexpr float kSuggestAfterSeconds = 15.0f;
// Profile tutbits: if either of these bits is set, the first game gets the plain tip instead of
// tutorial page 4.
constexpr int TUTBIT_FIRST_PAGE = 0x01;
constexpr int TUTBIT_HINTS_RUN_OUT = 0x20;

// Overlay tooltips: half widths as fractions of the background's width by text length.
constexpr float kShortWidthFactor = 1.0f / 6.0f;
// Example: for a background 0.6 wide, a short text gives a half width of 0.1, a medium one about
// 0.143 and a long one 0.1875.
constexpr float kMediumWidthFactor = 5.0f / 21.0f;
constexpr float kLongWidthFactor = 0.3125f;
// The exit tooltip's half width uses only this factor and never the length of its text.
constexpr float kExitWidthFactor = 20.0f / 61.0f;
constexpr float kHotspotHeightFactor = 10.0f / 21.0f;
constexpr float kExitShift = -0.075f;
// A location tooltip pushed up by the screen's bottom moves right, less the further it was pushed.
constexpr float kBottomShiftRange = 0.1f;
// Largest rightward move for a location tooltip pushed up by the bottom edge; PlaceMeasuredBox
// works out how much of it applies.
constexpr float kBottomShift = 0.18f;
constexpr float kHotspotShift = 0.18f;
// Hover tag of the one hotspot whose tooltip jumps right by kHotspotShift once the cursor reaches
// the tooltip's vertical band.
constexpr int HOTSPOT_TAG_SHIFTS_RIGHT = 333;

// The GUI manager singleton; it may be null, so each helper below checks it.
cGUIManager* Gui() { return cGUIManager::Instance(); }

// Gives null when the manager or the menu is missing, and otherwise whatever the menu returns for
// the id.
iGUIComponent* Part(int menuId, int id) {
    cGUIMenu* menu = Gui() ? Gui()->GetMenu(menuId) : nullptr;
    return menu ? menu->GetComponent(id) : nullptr;
}
iGUIComponent* Panel(int id) { return Part(MENU_HUD_PANEL, id); }

cPlayerProfile* Profile() { return g_playerProfileDB.GetCurrentProfile(); }

// Cursor position from g_mousePosition, in the same units as the component positions it is added
// to.
D3DXVECTOR2 Cursor() { return D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y); }

// Right and bottom edge of the view in world units.
D3DXVECTOR2 ScreenBottomRight() {
    // Mirrors the corner that GetScreenCornerWorld reports; the placement code clamps boxes
    // against this right edge and treats y at or below it as off the bottom.
    const D3DXVECTOR2 corner = GetScreenCornerWorld();
    return D3DXVECTOR2(-corner.x, -corner.y);
}

// True when there is no existing animator or it has stopped; callers start a new fade only then,
// so a running fade is not restarted every frame.
bool AnimatorIdle(const iGUIComponent* component) {
    const cGUIAnimator* animator = component->GetExistingAnimator();
    return !animator || !animator->IsRunning();
}

// Linear alpha fade over the given seconds that passes finishEvent (default -1) to the animator; a
// null component or a missing animator does nothing.
void Fade(iGUIComponent* component, float from, float to, float seconds, int finishEvent = -1) {
    if (!component) return;
    if (cGUIAnimator* animator = component->GetAnimator())
        animator->FadeAlpha(from, to, seconds, finishEvent, EASE_LINEAR, 0.0f);
}

// Shows or hides a HUD panel component by id, and does nothing when the panel gives no component.
void SetVisible(int id, bool visible) {
    if (iGUIComponent* c = Panel(id)) c->SetVisible(visible);
}

void SetTopLeft(iGUIComponent* component, const D3DXVECTOR2& point) {
    if (component) component->SetPosition(point);
}

void SetCentre(iGUIComponent* component, const D3DXVECTOR2& point) {
    if (component) component->SetCenter(point);
}

// Length of a cText component's text; 0 for a null component, a component that is not text, or a
// null string.
int TextLength(const iGUIComponent* component) {
    const cText* text = component ? dynamic_cast<const cText*>(component) : nullptr;
    const wchar_t* chars = text ? text->GetText() : nullptr;
    return chars ? static_cast<int>(std::wcslen(chars)) : 0;
}

// Writes the profile's remaining time to the panel clock using FormatTimeMMSS; the profile must
// not be null, and a missing clock is skipped.
void ShowClockTime(cPlayerProfile* profile) {
    if (cText* clock = iGUIComponent::AsText(Panel(ids::PANEL_CLOCK)))
        clock->SetText(FormatTimeMMSS(profile->GetCurrentTimeLeft()).c_str());
}

// Both strings must be non-null and are compared with towlower one character at a time; they match
// only if they also end together, so "Key" matches "key" but not "Keys".
bool SameTextIgnoringCase(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b))) return false;
    return *a == *b;
}

// Fades an overlay tooltip out once nothing hovers it; the fade hides it at the end.
void FadeOutUnhovered(int hover, iGUIComponent* first, iGUIComponent* second) {
    // Does nothing while the tooltip is hovered, already hidden or mid-fade, so the fade-out
    // starts once and the second part fades in step with the first.
    if (hover != cHudState::HOVER_NONE || !first || !first->IsVisible() || !AnimatorIdle(first)) return;
    Fade(first, -1.0f, 0.0f, g_quickFadeTime, EV_GUI_HIDE_WHEN_DONE);
    Fade(second, -1.0f, 0.0f, g_quickFadeTime, EV_GUI_HIDE_WHEN_DONE);
}

// The hover handlers renew "seen" every frame; "wants the eye" stays and keeps the eye cursor.
void AfterPlacing(int& hover) {
    if (hover == cHudState::HOVER_SEEN) hover = cHudState::HOVER_NONE;
    else if (hover == cHudState::HOVER_EYE) g_eventQueue.PostEvent(EV_CURSOR_EYE, nullptr, -1);
}

// A box hanging from the cursor, pushed back inside at the right and bottom edges. For the location
// tooltip a push at the bottom of less than the shift range also moves it right, so it does not sit
// under the cursor.
D3DXVECTOR2 PlaceMeasuredBox(const D3DXVECTOR2& anchorOffset, float halfWidth, float halfHeight, bool location) {
    // Example with location true and a box bottom 0.05 below the edge: overshoot is 0.05, t is 0.5
    // and the centre moves right by (1 - 0.125) x 0.18 = 0.1575. A push of exactly 0 gives t = 1
    // and no move, and a push of 0.1 or more gives none either.
    const D3DXVECTOR2 edge = ScreenBottomRight();
    const D3DXVECTOR2 anchor = Cursor() + anchorOffset;
    float right = anchor.x + halfWidth;
    float bottom = anchor.y - halfHeight;
    // Only the right and bottom edges are clamped; the box can still go past the left or top.
    if (right >= edge.x) right = edge.x;
    float overshoot = 0.0f;
    if (bottom <= edge.y) {
        if (location) overshoot = kBottomShiftRange - (edge.y - bottom);
        bottom = edge.y;
    }
    // The centre is rebuilt from the clamped edges with the same half sizes, so a clamp moves the
    // whole box and does not shrink it.
    D3DXVECTOR2 centre(right - halfWidth, bottom + halfHeight);
    if (location && overshoot > 0.0f) {
        const float t = std::min(10.0f * overshoot, 1.0f);
        centre.x += (1.0f - t * t * t) * kBottomShift;
    }
    return centre;
}

// Index bounds for the profile's chapters and games; SuggestHintsRunOut checks both before reading
// profile->chapters[stageChapter].
bool ValidChapter(int c) { return c >= 0 && c < cPlayerProfile::CHAPTER_SLOTS; }
bool ValidGame(int g) { return g >= 0 && g < cPlayerProfile::GAME_SLOTS; }

// The tip of the suggestion: built once, its text looked up each time (the tables may be reloaded).
cTipInfo& HintsRunOutTip() {
    // A function-local static built by the lambda on the first call only; every post of the
    // suggestion passes the address of this same object.
    static cTipInfo tip = [] {
        cTipInfo t;
        t.height = 145;
        t.ornamentLayout = 2;
        t.atCursor = false;
        return t;
    }();
    return tip;
}

}  // namespace

cHudState::cHudState() = default;

// Each sub-part gets this cartridge before the body runs; the body then registers every sub-part
// except m_menus in m_dispatch, in the order listed.
cUICartridge::cUICartridge()
    : m_menus(*this),
      m_protocol(*this),
      m_pauseMenu(*this),
      m_tipWindow(*this),
      m_taskPanel(*this),
      m_foundFlights(*this),
      m_inventoryBar(*this),
      m_hints(*this),
      m_puzzleSkip(*this),
      m_endScreens(*this) {
    // Random start value from 0 to 9 for travelSoundToggle.
    m_state.travelSoundToggle = rand() % 10;
    m_state.taskRequest.Reset();
    g_itemAtCursor = nullptr;
    m_protocol.RegisterHandlers(m_dispatch);
    m_pauseMenu.RegisterHandlers(m_dispatch);
    m_tipWindow.RegisterHandlers(m_dispatch);
    m_taskPanel.RegisterHandlers(m_dispatch);
    m_foundFlights.RegisterHandlers(m_dispatch);
    m_inventoryBar.RegisterHandlers(m_dispatch);
    m_hints.RegisterHandlers(m_dispatch);
    m_puzzleSkip.RegisterHandlers(m_dispatch);
    m_endScreens.RegisterHandlers(m_dispatch);
}

cUICartridge::~cUICartridge() = default;

// Load only builds the menus; Activate later decides what they show.
void cUICartridge::Load() { m_menus.Build(); }

void cUICartridge::Activate() {
    cHudState& s = m_state;
    cGUIManager* gui = Gui();
    cPlayerProfile* profile = Profile();

    // The inventory overlay shows only when inventoryOverlayNext was set before this activation,
    // and the flag is used up here.
    SetVisible(ids::PANEL_INVENTORY_OVERLAY, s.inventoryOverlayNext);
    s.inventoryOverlayNext = false;
    // -2 leaves the cursor tooltip at rest: UpdateCursorTooltip acts only at 0 or above
    // (following) and at -1 (one fade-out).
    s.cursorTooltipFrames = -2;
    s.nextFoundSound = -1;

    g_eventQueue.PostEvent(EV_SET_PAUSE_ON_DEACTIVATE, nullptr, 1);
    s.penaltyPending = false;

    if (profile) {
        // Relaxed games show the shipyard text and the relaxed button in place of the clock, its
        // label and the survivor button.
        const bool relaxed = profile->IsRelaxed();
        SetVisible(ids::PANEL_SHIPYARD_TEXT, relaxed);
        SetVisible(ids::PANEL_SHIPYARD_BUTTON_RELAXED, relaxed);
        SetVisible(ids::PANEL_CLOCK, !relaxed);
        SetVisible(ids::PANEL_CLOCK_LABEL, !relaxed);
        SetVisible(ids::PANEL_SHIPYARD_BUTTON, !relaxed);
        // The first chapter has no shipyard yet: both stay disabled as Load left them.
        if (profile->GetCurrentChapter() > 0) {
            if (iGUIComponent* b = Panel(ids::PANEL_SHIPYARD_BUTTON_RELAXED)) b->SetEnabled(relaxed);
            if (iGUIComponent* b = Panel(ids::PANEL_SHIPYARD_BUTTON)) b->SetEnabled(!relaxed);
        }
        profile->SetSkipCostFactor(1.0f);
    }
    s.hudPoint = D3DXVECTOR2(0.0f, 0.0f);
    if (cSoundEngine* sound = cSoundEngine::Instance()) sound->SetSoundGate(false);

    s.exitHoverTag = -1;
    s.locationHoverValue = -1;
    s.hotspotHoverTag = -1;
    s.exitTooltipPlain = 0;
    s.noHintSuggestTimer.Reset();
    s.idleCheckTimer.Reset();

    if (gui) {
        gui->HideMenu(MENU_BLOCK_ITEM);
        gui->HideMenu(MENU_BLOCK_FOUND);
        if (cSpriteRenderEngine* render = gui->GetSpriteRenderEngine())
            render->SetZoom(cSpriteRenderEngine::ZOOM_OFF_LAYER, cSpriteRenderEngine::ZOOM_OFF_LAYER, 1.0f,
                            D3DXVECTOR2(0.0f, 0.0f));
    }

    s.taskRowColor = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    s.hintSelection = false;
    s.hintSelectionPointer = false;
    if (iGUIComponent* chest = Panel(PANEL_CHEST)) chest->RestoreState();
    g_itemAtCursor = nullptr;

    if (gui) {
        gui->ShowMenu(MENU_HUD_PANEL, false, true);
        if (cGUIMenu* fader = gui->GetMenu(MENU_FADER)) fader->RestoreAllStates();
    }

    // EV_PROGRESS_NOTICE is only queued, while the refresh handlers below are called through
    // OnEvent, so they finish before Activate returns.
    g_eventQueue.PostEvent(EV_PROGRESS_NOTICE, nullptr, -1);
    OnEvent(EV_INVENTORY_REFRESH, nullptr, -1);
    OnEvent(EV_DISPLAY_MODE_CHANGED, nullptr, -1);
    if (profile) ShowClockTime(profile);
    OnEvent(EV_SLOT_RESET, nullptr, -1);
    OnEvent(EV_HINT_COUNT_REFRESH, nullptr, -1);
    OnEvent(EV_HINT_EFFECTS_RESET, nullptr, -1);

    s.locationHover = cHudState::HOVER_NONE;
    s.hotspotHover = cHudState::HOVER_NONE;
    s.exitHover = cHudState::HOVER_NONE;
}

void cUICartridge::Deactivate() {
    // The objects-left handler is dispatched directly, before the row objects are cleared.
    OnEvent(EV_OBJECTS_LEFT, nullptr, -1);
    // The rows' objects belong to the level that is leaving.
    std::fill(std::begin(m_state.taskRowObjects), std::end(m_state.taskRowObjects), nullptr);
    m_hints.ForgetLevel();
    m_foundFlights.AbandonFlights();
}

void cUICartridge::Update() {
    // The idle check timer advances first, so CheckIdle further down reads this frame's elapsed
    // time.
    m_state.idleCheckTimer.Update();
    // The hint blocker only guards the frame in which it was shown.
    if (cGUIManager* gui = Gui()) gui->HideMenu(MENU_BLOCK_HINT);
    UpdateHintSelectionTooltip();
    RestoreTaskRowHover();
    UpdateOverlayTooltips();
    UpdateItemTooltip();
    PostItemFlightNotice();
    CheckIdle();
    UpdateLevelClock();
    PlaceClickMarker();
    UpdateCursorTooltip();
}

// Every event goes through m_dispatch; OnEvent adds no handling of its own.
void cUICartridge::OnEvent(int id, void* data, int value) { m_dispatch.Dispatch(id, data, value); }

// ---------------------------------------------------------------------------------------------
// Update's steps

void cUICartridge::UpdateHintSelectionTooltip() {
    // Runs only while the hint-selection pointer is on.
    if (!m_state.hintSelectionPointer) return;
    iGUIComponent* back = Panel(ids::PANEL_HINT_SELECTION_BACK);
    iGUIComponent* text = Panel(ids::PANEL_HINT_SELECTION_TEXT);
    if (!back || !text) return;
    const D3DXVECTOR2 cursor = Cursor();
    // Over the task panel at the left the tooltip would cover the rows.
    const bool shown = cursor.x > -0.49f;
    // Tag 1 means shown and 2 means hidden. A fade starts only when the wanted tag differs, the
    // back is idle and its tag is not negative, so a negative tag freezes the current alpha.
    const int tag = shown ? 1 : 2;
    if (AnimatorIdle(back) && back->GetTag() != tag && back->GetTag() >= 0) {
        back->SetTag(tag);
        const float alpha = shown ? 1.0f : 0.0f;
        Fade(back, -1.0f, alpha, 0.1f);
        Fade(text, -1.0f, alpha, 0.1f);
    }
    // Both parts follow the cursor every frame, even while faded out.
    back->SetPosition(cursor + D3DXVECTOR2(-0.045f, -0.03f));
    text->SetPosition(cursor + D3DXVECTOR2(0.05f, -0.035f));
}

void cUICartridge::RestoreTaskRowHover() {
    iGUIComponent* first = Panel(ids::PANEL_FIRST_TASK_ROW);
    // Row hover effects are undone only while the hint-selection pointer is on and the first row
    // is visible.
    if (!m_state.hintSelectionPointer || !first || !first->IsVisible()) return;
    cFont* small = cFont::FindById(ids::FONT_SMALL);
    cFont* medium = cFont::FindById(ids::FONT_MEDIUM);
    for (int i = 0; i < ids::TASK_ROW_COUNT; ++i) {
        iGUIComponent* row = Panel(ids::PANEL_FIRST_TASK_ROW + i);
        // A row with flag 0 set keeps its hover look this frame; the second loop clears every flag
        // afterwards, so the hover look lasts only while the flag is set again each frame.
        if (!row || row->GetFlag(0)) continue;
        // Only rows nearly fully shown get their colour and font back; the object's name colour
        // wins over taskRowColor, and a row without an object is logged and uses taskRowColor.
        if (row->GetFinalAlpha() > 0.9f) {
            D3DXVECTOR3 colour = m_state.taskRowColor;
            if (const cHiddenObject* object = m_state.taskRowObjects[i]) colour = object->GetNameColor();
            else LogErrorWithEvents(kModule, kErrorTaskRowWithoutObject);
            row->SetColor(colour.x, colour.y, colour.z);
            if (cText* text = dynamic_cast<cText*>(row)) {
                const int font = text->GetFont() ? text->GetFont()->GetId() : -1;
                // Each hover font maps back to its plain size: small hover to FONT_SMALL and
                // medium hover to FONT_MEDIUM.
                if (font == ids::FONT_ROW_HOVER_SMALL && small) text->SetFont(small);
                if (font == ids::FONT_ROW_HOVER_MEDIUM && medium) text->SetFont(medium);
            }
        }
        // Every row without the flag, faded or not, loses its hover offset.
        row->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
    }
    for (int i = 0; i < ids::TASK_ROW_COUNT; ++i)
        if (iGUIComponent* row = Panel(ids::PANEL_FIRST_TASK_ROW + i)) row->SetFlag(0, false);
}

// Picks the half width by text length and stores it in tooltipHalfWidth. Past the long limit, the
// stored value from before is kept unless it is negative. Example: background 0.6 wide, with a
// short text gives 0.1; with a text over the long limit and a stored 0.2, the result stays 0.2.
float cUICartridge::MeasureTooltipHalfWidth(const iGUIComponent* text, const iGUIComponent* background) {
    const int length = TextLength(text);
    const float width = background->GetSize().x;
    float& stored = m_state.tooltipHalfWidth;
    if (length <= m_state.tooltipLengthShort) stored = width * kShortWidthFactor;
    else if (length <= m_state.tooltipLengthMedium) stored = width * kMediumWidthFactor;
    else if (length <= m_state.tooltipLengthLong || stored < 0.0f) stored = width * kLongWidthFactor;
    return stored;
}

void cUICartridge::UpdateOverlayTooltips() {
    cHudState& s = m_state;
    const D3DXVECTOR2 cursor = Cursor();

    iGUIComponent* hand = Part(MENU_HUD_OVERLAY, OVERLAY_POINTING_HAND);
    // The hand has no text, so its second part is null; here targetHover only drops from seen to
    // none, so an eye hover on the target posts no cursor event.
    FadeOutUnhovered(s.targetHover, hand, nullptr);
    if (s.targetHover == cHudState::HOVER_SEEN) s.targetHover = cHudState::HOVER_NONE;
    if (hand && hand->IsVisible()) hand->SetCenter(cursor);

    iGUIComponent* locationBack = Part(MENU_HUD_OVERLAY, OVERLAY_LOCATION_BACK);
    iGUIComponent* locationText = Part(MENU_HUD_OVERLAY, OVERLAY_LOCATION_TEXT);
    FadeOutUnhovered(s.locationHover, locationBack, locationText);
    if (locationBack && locationBack->IsVisible()) {
        // The location tooltip hangs 0.055 below the cursor and is the only tooltip given the
        // bottom-push shift.
        const float halfWidth = MeasureTooltipHalfWidth(locationText, locationBack);
        const D3DXVECTOR2 centre = PlaceMeasuredBox(D3DXVECTOR2(0.0f, -0.055f), halfWidth,
                                                    locationBack->GetSize().y * 0.5f, true);
        SetCentre(locationBack, centre);
        SetCentre(locationText, centre);
        AfterPlacing(s.locationHover);
    }

    iGUIComponent* exitBack = Part(MENU_HUD_OVERLAY, OVERLAY_EXIT_BACK);
    iGUIComponent* exitText = Part(MENU_HUD_OVERLAY, OVERLAY_EXIT_TEXT);
    iGUIComponent* nameText = Part(MENU_HUD_OVERLAY, OVERLAY_SCENE_NAME_TEXT);
    iGUIComponent* nameBack = Part(MENU_HUD_OVERLAY, OVERLAY_SCENE_NAME_BACK);
    FadeOutUnhovered(s.exitHover, exitBack, exitText);
    FadeOutUnhovered(s.exitHover, nameText, nameBack);
    if (exitBack && exitBack->IsVisible()) {
        // While not plain the tooltip sits further left, leaving room for the scene name beside it.
        const bool plain = s.exitTooltipPlain != 0;
        float halfWidth = exitBack->GetSize().x * kExitWidthFactor;
        if (!plain) halfWidth += kExitShift;
        // The exit tooltip's half width is stored too, replacing whatever MeasureTooltipHalfWidth
        // left there.
        s.tooltipHalfWidth = halfWidth;
        const D3DXVECTOR2 centre = PlaceMeasuredBox(D3DXVECTOR2(0.0f, -0.055f), halfWidth, 0.04f, false);
        // All four parts are centred first; the scene name's back and text are then moved by
        // top-left offsets from that centre.
        iGUIComponent* const parts[] = {exitBack, exitText, nameText, nameBack};
        for (iGUIComponent* c : parts) SetCentre(c, centre);
        SetTopLeft(nameBack, centre + D3DXVECTOR2(-0.315f, 0.084f));
        SetTopLeft(nameText, centre + D3DXVECTOR2(-0.11f, 0.07f));
        // When not plain, all four parts shift left by 0.075 after placing, in addition to the
        // 0.075 narrower half width used for the clamp.
        if (!plain)
            for (iGUIComponent* c : parts)
                if (c) c->SetPosition(c->GetPosition() + D3DXVECTOR2(kExitShift, 0.0f));
        AfterPlacing(s.exitHover);
    }

    iGUIComponent* hotspotBack = Part(MENU_HUD_OVERLAY, OVERLAY_HOTSPOT_BACK);
    iGUIComponent* hotspotText = Part(MENU_HUD_OVERLAY, OVERLAY_HOTSPOT_TEXT);
    FadeOutUnhovered(s.hotspotHover, hotspotBack, hotspotText);
    if (hotspotBack && hotspotBack->IsVisible()) {
        const float halfWidth = MeasureTooltipHalfWidth(hotspotText, hotspotBack);
        const float halfHeight = hotspotBack->GetSize().y * kHotspotHeightFactor;
        D3DXVECTOR2 centre = PlaceMeasuredBox(D3DXVECTOR2(0.01f, -0.07f), halfWidth, halfHeight, false);
        // One hotspot lies where its tooltip would cover it: the tooltip jumps aside once it is reached.
        const bool cursorInBox = cursor.y >= centre.y - halfHeight && cursor.y <= centre.y + halfHeight;
        // cursorInBox compares only y. Once set, hotspotTooltipShifted keeps the shift in later
        // frames after the cursor leaves the band, and nothing here clears it.
        if (s.hotspotHoverTag == HOTSPOT_TAG_SHIFTS_RIGHT && (cursorInBox || s.hotspotTooltipShifted)) {
            centre.x += kHotspotShift;
            s.hotspotTooltipShifted = true;
        }
        SetCentre(hotspotBack, centre);
        SetCentre(hotspotText, centre);
        AfterPlacing(s.hotspotHover);
    }
}

void cUICartridge::UpdateItemTooltip() {
    cGUIMenu* menu = Gui() ? Gui()->GetMenu(MENU_ITEM_TOOLTIP) : nullptr;
    if (!menu) return;
    const D3DXVECTOR2 cursor = Cursor();
    iGUIComponent* picture = menu->GetComponent(ids::ITEM_PICTURE);
    iGUIComponent* shadow = menu->GetComponent(ids::ITEM_SHADOW);
    // The picture and shadow follow the cursor only while itemFollowsCursor is set; the enabled
    // emitter is offset by (0.014, 0.013) from the cursor.
    if (m_state.itemFollowsCursor) {
        SetCentre(picture, cursor);
        SetCentre(shadow, cursor);
        iGUIComponent* emitter = menu->GetComponent(ids::ITEM_EMITTER);
        if (emitter && emitter->IsEnabled())
            if (cParticleEmitter* e = dynamic_cast<cParticleEmitter*>(emitter))
                e->SetEmitPosition(cursor + D3DXVECTOR2(0.014f, 0.013f));
    }
    iGUIComponent* back = menu->GetComponent(ids::ITEM_DESCRIPTION_BACK);
    iGUIComponent* text = menu->GetComponent(ids::ITEM_DESCRIPTION_TEXT);
    // The description is hidden when the shadow is hidden or itemTooltipHide is set; otherwise its
    // visibility stays as other code left it.
    if ((shadow && !shadow->IsVisible()) || m_state.itemTooltipHide) {
        if (back) back->SetVisible(false);
        if (text) text->SetVisible(false);
    }
    if (!back || !back->IsVisible()) return;
    const D3DXVECTOR2 edge = ScreenBottomRight();
    const D3DXVECTOR2 size = back->GetSize();
    // The description opens at 0.05 right of and below the cursor. Example: width 0.4, cursor x
    // 0.7, right edge 0.9: 0.75 + 0.4 > 0.9, so corner x becomes 0.75 - 0.48 = 0.27. Crossing the
    // bottom moves it up by two heights.
    D3DXVECTOR2 corner = cursor + D3DXVECTOR2(0.05f, -0.05f);
    if (corner.x + size.x > edge.x) corner.x -= size.x * 1.2f;
    if (corner.y - size.y < edge.y) corner.y += 2.0f * size.y;
    back->SetPosition(corner);
    SetTopLeft(text, corner);
    cText* name = dynamic_cast<cText*>(text);
    // The name is rewritten only when it is empty or differs ignoring case, so the text is not
    // reset every frame while the same item is held.
    if (g_itemAtCursor && name && g_itemAtCursor->GetName()) {
        const wchar_t* shown = name->GetText();
        if (!shown || !*shown || !SameTextIgnoringCase(shown, g_itemAtCursor->GetName()))
            name->SetText(g_itemAtCursor->GetName());
    }
}

void cUICartridge::PostItemFlightNotice() {
    cGUIManager* gui = Gui();
    // Acts only in frames where EV_ITEM_LANDED is pending, and sends the picture's centre with
    // EV_ITEM_FLIGHT_NOTICE.
    if (!gui || !gui->IsEventPending(EV_ITEM_LANDED)) return;
    iGUIComponent* picture = Part(MENU_ITEM_TOOLTIP, ids::ITEM_PICTURE);
    if (!picture) return;
    // The point is kept in a member because the queue is given its address, which must stay valid
    // after this function returns.
    m_flightNoticePoint = picture->GetCenter();
    g_eventQueue.PostEvent(EV_ITEM_FLIGHT_NOTICE, &m_flightNoticePoint, -1);
}

void cUICartridge::CheckIdle() {
    // Checks run at most about every 0.075 seconds; idleCheckTimer is reset after each check,
    // whether or not the profile allowed the idle test.
    if (m_state.idleCheckTimer.GetElapsed() <= kIdleCheckPeriod) return;
    cPlayerProfile* profile = Profile();
    // Once the player has met the hints, nothing more is suggested for idling.
    if (profile && !profile->hintsTutorial) {
        cGUIManager* gui = Gui();
        cGUIMenu* panel = gui ? gui->GetMenu(MENU_HUD_PANEL) : nullptr;
        // Idling needs a running clock, an interactive level, no item at the cursor, and an
        // enabled, active HUD panel; if any of these is missing, g_idleTimer is reset.
        const bool idling = !g_levelClockPaused && m_state.levelInteractive && !g_itemAtCursor && panel &&
                            panel->IsEnabled() && gui->IsMenuActive(MENU_HUD_PANEL);
        if (idling) {
            g_idleTimer.Update();
            if (g_idleTimer.GetElapsed() > kIdleSeconds) g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
        } else {
            g_idleTimer.Reset();
        }
    }
    m_state.idleCheckTimer.Reset();
}

void cUICartridge::ApplyTimeDeduction(float& timeLeft) {
    // Time left is recomputed from its value when the penalty started minus the deduction's x, and
    // not decremented, so frames do not add up. Example: 90 at the start with x at 30 gives 60.
    timeLeft = m_state.timeAtPenaltyStart - m_state.timeDeduction.GetPosition().x;
    // Going below zero clamps the time to 0, stops the deduction and posts EV_PENALTY_DONE.
    if (timeLeft < 0.0f) {
        timeLeft = 0.0f;
        m_state.timeDeduction.Stop();
        g_eventQueue.PostEvent(EV_PENALTY_DONE, nullptr, -1);
    }
}

void cUICartridge::UpdateLevelClock() {
    cPlayerProfile* profile = Profile();
    // A deduction counts only while g_clickDetectorEnabled is set.
    const bool deducting = g_clickDetectorEnabled && m_state.timeDeduction.IsRunning();
    // While the clock is paused, only a running deduction changes the time, and the hints
    // suggestion's wait starts over.
    if (g_levelClockPaused) {
        m_state.noHintSuggestTimer.Reset();
        if (profile && deducting) {
            ApplyTimeDeduction(profile->GetCurrentTimeLeft());
            ShowClockTime(profile);
        }
        return;
    }
    if (!profile) return;
    float& timeLeft = profile->GetCurrentTimeLeft();
    const bool survivor = !profile->IsRelaxed();
    // A deduction replaces the frame's countdown; relaxed games never count down but can still
    // lose time to a deduction.
    if (deducting) {
        ApplyTimeDeduction(timeLeft);
        ShowClockTime(profile);
    } else if (survivor) {
        timeLeft -= g_levelClock.GetFrameTime();
    }
    // A deduction clamps to exactly 0, which takes the else branch, so only the survivor countdown
    // goes below zero. EV_TIME_OUT is then posted each frame until the time-out menu shows.
    if (timeLeft < 0.0f) {
        if (Gui() && !Gui()->IsMenuShown(MENU_TIME_OUT)) g_eventQueue.PostEvent(EV_TIME_OUT, nullptr, -1);
    } else {
        cSoundEngine* sound = cSoundEngine::Instance();
        // The tick is started again whenever it is not playing, so it keeps sounding through the
        // last 10 seconds.
        if (timeLeft < kTickBelowSeconds && sound && !sound->IsSfxPlaying(SOUND_CLOCK_TICK))
            sound->PlaySfx(SOUND_CLOCK_TICK, 1.0f, 0.0f, 0.0f, false, false);
        SuggestHintsRunOut(timeLeft);
    }
    if (survivor) ShowClockTime(profile);
}

void cUICartridge::SuggestHintsRunOut(float timeLeft) {
    cHudState& s = m_state;
    cPlayerProfile* profile = Profile();
    cGUIManager* gui = Gui();
    // Only a real game of a real chapter has hint records: the second hubs report game 62.
    const bool inGame = ValidChapter(s.stageChapter) && ValidGame(s.stageGame);
    // All conditions must hold in the same frame; any failing one resets the 15-second wait.
    const bool suggest = inGame && s.hudMode == 0 && profile && !profile->hints2Tutorial && profile->hintsTutorial &&
                         g_clickDetectorEnabled && timeLeft > kSuggestAboveSeconds &&
                         profile->chapters[s.stageChapter].hints <= 0 &&
                         profile->GetFoundHintCount(s.stageChapter, s.stageGame) == 0 && gui &&
                         gui->IsMenuActive(MENU_HUD_PANEL);
    if (!suggest) {
        s.noHintSuggestTimer.Reset();
        return;
    }
    s.noHintSuggestTimer.Update();
    if (s.noHintSuggestTimer.GetElapsed() <= kSuggestAfterSeconds) return;
    // hints2Tutorial is set before either branch and is itself a condition above, so each profile
    // gets the suggestion at most once.
    profile->hints2Tutorial = true;
    const bool firstGame = s.stageChapter == 0 && s.stageGame == 0;
    // Only game 0 of chapter 0, with neither the first-page bit nor the hints-run-out bit set,
    // pauses the clock and opens tutorial page 4; every other case gets the plain tip.
    if (firstGame && (profile->tutbits & (TUTBIT_FIRST_PAGE | TUTBIT_HINTS_RUN_OUT)) == 0) {
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        // The tutorial page takes the input until it closes.
        gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);
        g_eventQueue.PostEvent(EV_TUTORIAL_PAGE_4, nullptr, -1);
        profile->tutbits |= TUTBIT_HINTS_RUN_OUT;
    } else {
        cTipInfo& tip = HintsRunOutTip();
        tip.text = g_dialogsText.Find(L"tip3");
        g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
    }
}

void cUICartridge::UpdateCursorTooltip() {
    cHudState& s = m_state;
    // Started at N, the tooltip follows the cursor for N + 1 frames and reaches -1, fades out on
    // that frame, and then rests at -2.
    if (s.cursorTooltipFrames >= 0) {
        const D3DXVECTOR2 at = Cursor() + s.cursorTooltipOffset;
        SetTopLeft(Panel(ids::PANEL_CURSOR_TOOLTIP_BACK), at + D3DXVECTOR2(-0.06f, -0.005f));
        SetTopLeft(Panel(ids::PANEL_CURSOR_TOOLTIP_TEXT), at + D3DXVECTOR2(0.035f, -0.0125f));
        --s.cursorTooltipFrames;
    } else if (s.cursorTooltipFrames == -1) {
        Fade(Panel(ids::PANEL_CURSOR_TOOLTIP_BACK), -1.0f, 0.0f, 0.1f);
        Fade(Panel(ids::PANEL_CURSOR_TOOLTIP_TEXT), -1.0f, 0.0f, 0.1f);
        --s.cursorTooltipFrames;
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers the handlers share

D3DXVECTOR2 cUICartridge::GetFlightTarget() { return D3DXVECTOR2(-0.6466f, -0.4561f); }

// Grows with text length from 0.2 up to a cap of 1: 6 characters give 0.2 + 0.4 = 0.6, and 12 or
// more give 1.
float cUICartridge::GetTextWidthFactor(const cText* text) {
    return std::min(1.0f, 0.2f + static_cast<float>(TextLength(text)) / 15.0f);
}

// Each requested name gets the medium font at 10 characters or fewer and the small font otherwise;
// a name with no text keeps its font.
void cUICartridge::FitInventoryNameFonts(bool first, bool second) {
    const int ids[] = {ids::PANEL_ITEM_NAME, ids::PANEL_ITEM_NAME_PARTNER};
    const bool asked[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        cText* text = asked[i] ? dynamic_cast<cText*>(Panel(ids[i])) : nullptr;
        if (!text || !text->GetText()) continue;
        const int fontId = TextLength(text) <= 10 ? ids::FONT_MEDIUM : ids::FONT_SMALL;
        if (cFont* font = cFont::FindById(fontId)) text->SetFont(font);
    }
}

// Restores the saved state, then pops the component in at its current centre and passes
// finishEvent along.
void cUICartridge::PulseItem(iGUIComponent* component, int finishEvent) {
    if (!component) return;
    component->RestoreState();
    PopInComponent(component, component->GetCenter(), finishEvent, 1);
}

// Only forwards to OpenMenuAnimated with the same arguments.
void cUICartridge::PopInMenu(int menuId, int easing, int finishEvent, int tag, bool restore) {
    OpenMenuAnimated(menuId, easing, finishEvent, tag, restore);
}

// Logs an error and refuses when the marker is already shown; tag 1 on the back lets
// PlaceClickMarker move it each frame.
void cUICartridge::ShowClickMarker() {
    cGUIManager* gui = Gui();
    if (!gui) return;
    if (gui->IsMenuShown(MENU_CLICK_MARKER)) {
        LogErrorWithEvents(kModule, kErrorClickMarkerShown);
        return;
    }
    gui->ShowMenu(MENU_CLICK_MARKER, false, false);
    for (int id : {ids::MARKER_BACK, ids::MARKER_TEXT, ids::MARKER_EMITTER})
        Fade(Part(MENU_CLICK_MARKER, id), 0.0f, 1.0f, 0.25f);
    if (iGUIComponent* back = Part(MENU_CLICK_MARKER, ids::MARKER_BACK)) back->SetTag(1);
}

void cUICartridge::HideClickMarker() {
    cGUIManager* gui = Gui();
    if (!gui) return;
    if (!gui->IsMenuShown(MENU_CLICK_MARKER)) {
        LogErrorWithEvents(kModule, kErrorClickMarkerNotShown);
        return;
    }
    // Tag -1 stops PlaceClickMarker at once; only the back's fade carries EV_CLICK_MARKER_HIDDEN,
    // so the end is reported by one fade.
    if (iGUIComponent* back = Part(MENU_CLICK_MARKER, ids::MARKER_BACK)) back->SetTag(-1);
    Fade(Part(MENU_CLICK_MARKER, ids::MARKER_BACK), -1.0f, 0.0f, 0.35f, EV_CLICK_MARKER_HIDDEN);
    Fade(Part(MENU_CLICK_MARKER, ids::MARKER_TEXT), -1.0f, 0.0f, 0.35f);
    Fade(Part(MENU_CLICK_MARKER, ids::MARKER_EMITTER), -1.0f, 0.0f, 0.35f);
}

// Acts only while the back's tag is positive: the emitter emits at the cursor each frame, and the
// back and text are centred 0.01 right of and 0.075 below it.
void cUICartridge::PlaceClickMarker() {
    iGUIComponent* back = Part(MENU_CLICK_MARKER, ids::MARKER_BACK);
    if (!back || back->GetTag() <= 0) return;
    const D3DXVECTOR2 cursor = Cursor();
    if (cParticleEmitter* emitter = dynamic_cast<cParticleEmitter*>(Part(MENU_CLICK_MARKER, ids::MARKER_EMITTER))) {
        emitter->SetEmitPosition(cursor);
        emitter->Emit();
    }
    const D3DXVECTOR2 centre = cursor + D3DXVECTOR2(0.01f, -0.075f);
    back->SetCenter(centre);
    SetCentre(Part(MENU_CLICK_MARKER, ids::MARKER_TEXT), centre);
}

// Counts the overlay menu's components 0 to 4 that exist but are not visible; gives 0 when the
// overlay menu is missing.
int CountHiddenTaskRows() {
    cGUIMenu* overlay = Gui() ? Gui()->GetMenu(MENU_HUD_OVERLAY) : nullptr;
    if (!overlay) return 0;
    int hidden = 0;
    for (int id = 0; id < ids::OVERLAY_FLIGHT_SLOTS; ++id) {
        const iGUIComponent* slot = overlay->GetComponent(id);
        if (slot && !slot->IsVisible()) ++hidden;
    }
    return hidden;
}

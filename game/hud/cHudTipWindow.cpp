/*
 * Shows one tip window (MENU_TIP_WINDOW) from a cTipInfo: ShowTip copies the record into
 * m_state.currentTip, lays out the sheet, bars, ornament, pictures, page buttons, check box, text
 * and title about the tip's point, fades in the backdrop if it is not already shown, pauses the
 * clock and plays the tip's sound. Closing animates the menu out, and EV_TIP_CLOSED then hides it,
 * resumes the clock and posts the tip's closeEvent. Page buttons close the window and post
 * EV_SHOW_TIP for the linked page, but only when the current tip is a record of g_tipInfos, as
 * m_state.currentTipSource tells. The idle suggestion and the first level's tutorial pages are
 * built here as well; closing a tutorial page records its bit in the profile's tutbits and may
 * post a follow-up event.
 */
#include "game/hud/cHudTipWindow.h"

#include <iterator>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/gui/cGivenPictures.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"
#include "game/play/screenLayout.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// The module name in this file's error reports.
constexpr const char* kModule = "cUICartridge";

// Components of the tip window.
enum : int {
    // Component ids inside MENU_TIP_WINDOW.
    TIP_SHEET = 100,
    TIP_BAR_TOP = 101,
    TIP_BAR_BOTTOM = 102,
    TIP_CLOSE = 103,
    TIP_TEXT = 104,
    TIP_TITLE = 105,
    TIP_ORNAMENT = 106,
    TIP_ORNAMENT_ANIMATION = 107,
    TIP_PICTURE_1 = 108,
    TIP_PICTURE_2 = 109,
    TIP_PREVIOUS = 200,
    TIP_NEXT = 201,
    TIP_CHECKBOX = 202,
    TIP_LABEL = 203,
    TIP_RUST = 333,
};
// Component of MENU_TIP_BACKDROP whose alpha fades in and out.
constexpr int BACKDROP_PICTURE = 0;

// Seconds of the backdrop's fade in and fade out.
constexpr float kBackdropFadeTime = 0.3f;
// Delay in seconds of the event posted after a tutorial page closes.
constexpr float kTutorialFollowUpDelay = 0.5f;

// Heights above the sheet's bottom edge (world units).
constexpr float kCloseButtonRise = 0.075f;
// Page buttons sit 0.16 above the sheet's bottom, 0.045 left and right of its centre. The check
// box uses the same height and the right-hand spread plus its own offset.
constexpr float kPageButtonRise = 0.16f;
constexpr float kPageButtonSpread = 0.045f;
// The rust plate's centre lies this far below the sheet's top edge.
constexpr float kRustDrop = 0.0325f;
// Scale of an enabled page button's hit rectangle.
constexpr float kPageButtonHitScale = 0.85f;

// The idle suggestion (shown once the level reports the player idle).
constexpr int kIdleTipHeight = 125;
// Ornament layout 2 places the ornament low and restarts its frame animation. Layout 1 places it
// high and moves the text 110 pixels right, and any other value hides both parts.
constexpr int kOrnamentLower = 2;

// One tutorial page of the first level.
struct TutorialPage {
    int height;
    int x, y;
    const wchar_t* picture1;
    TipPixelOffset picture1Offset;
    const wchar_t* picture2;  // null: none
    TipPixelOffset picture2Offset;
    const wchar_t* textKey;   // dialogs
    const wchar_t* titleKey;  // ui
    bool checkbox;            // the "showtut" check box that switches the tutorials off
    Point2 textSize;
    TipPixelOffset textOffset;
    // Event posted when the page's tip window has closed; it selects the entry of kTutorialCloses.
    int closeEvent;
};

// Indexed by page; page 5 is the variant of page 4 for a player who has found the bonus hint.
const TutorialPage kTutorialPages[] = {
    {464, 480, 325, L"data/chapter1/game1/tutorial00.png", {0, 213}, L"data/chapter1/game1/tutorial01.png", {0, 53},
     L"tutorial0", L"tutorial0", true, {0.5f, 0.6f}, {0, 0}, EV_TUTORIAL_PAGE_0_CLOSED},
    {463, 480, 330, L"data/ui/tip30.png", {0, 240}, L"data/chapter1/game1/tutorial11.png", {0, 55}, L"tutorial1",
     L"tutorial1", true, {0.52f, 0.6f}, {0, 0}, EV_TUTORIAL_PAGE_1_CLOSED},
    {464, 480, 325, L"data/chapter1/game1/tutorial20.png", {0, 233}, L"data/chapter1/game1/tutorial21.png", {0, 53},
     L"tutorial2", L"tutorial2", true, {0.5f, 0.6f}, {0, 0}, EV_TUTORIAL_PAGE_2_CLOSED},
    {402, 480, 315, L"data/chapter1/game1/tutorial3.png", {0, 70}, nullptr, {0, 0}, L"tutorial3", L"tutorial3", true,
     {0.5f, 0.6f}, {7, 0}, EV_TUTORIAL_CLOSED},
    {328, 480, 300, L"data/chapter1/game1/tutorial5.png", {0, 69}, nullptr, {0, 0}, L"tutorial4", L"tutorial4", false,
     {0.5f, 0.6f}, {0, 0}, EV_TUTORIAL_PAGE_4_CLOSED},
    {328, 480, 300, L"data/chapter1/game1/tutorial5.png", {0, 69}, nullptr, {0, 0}, L"tutorial5", L"tutorial4", false,
     {0.5f, 0.6f}, {0, 0}, EV_TUTORIAL_PAGE_5_CLOSED},
};
// Event k shows page k; the static_assert keeps both tables the same length.
const int kTutorialPageEvents[] = {EV_TUTORIAL_PAGE_0, EV_TUTORIAL_PAGE_1, EV_TUTORIAL_PAGE_2,
                                   EV_TUTORIAL_PAGE_3, EV_TUTORIAL_PAGE_4, EV_TUTORIAL_PAGE_5};
static_assert(std::size(kTutorialPages) == std::size(kTutorialPageEvents));

// The check box of the tutorial pages.
constexpr Point2 kTutorialCheckboxOffset = {-0.175f, 0.0f};
// Pixels from the label's corner point, turned into world size by ShowTip.
constexpr TipPixelOffset kTutorialLabelOffset = {78, 0};

// What closing a tutorial page records: its tutbits bit and, while the tutorials are on, the event
// the first level waits for (-1 none).
struct TutorialClose {
    int event;
    int bit;
    int followUp;
};
// Pages 4 and 5 share bit 0x20, so either variant marks the same page as seen.
const TutorialClose kTutorialCloses[] = {
    {EV_TUTORIAL_PAGE_0_CLOSED, 0x02, EV_TUTORIAL_DONE_A},
    {EV_TUTORIAL_PAGE_1_CLOSED, 0x04, -1},
    {EV_TUTORIAL_PAGE_2_CLOSED, 0x08, EV_TUTORIAL_DONE_B},
    {EV_TUTORIAL_CLOSED, 0x10, -1},
    {EV_TUTORIAL_PAGE_4_CLOSED, 0x20, -1},
    {EV_TUTORIAL_PAGE_5_CLOSED, 0x20, -1},
};

// Pixel offsets become world sizes through PixelsToWorldSize before they are added to positions.
D3DXVECTOR2 ToWorld(TipPixelOffset pixels) { return PixelsToWorldSize(pixels.x, pixels.y); }

// Moves relative to the current position; a null component is skipped.
void Move(iGUIComponent* component, const D3DXVECTOR2& delta) {
    if (component) component->SetPosition(component->GetPosition() + delta);
}

void Centre(iGUIComponent* component, const D3DXVECTOR2& point) {
    if (component) component->SetCenter(point);
}

void SetShownAndEnabled(iGUIComponent* component, bool shown, bool enabled) {
    if (!component) return;
    component->SetVisible(shown);
    component->SetEnabled(enabled);
}

void SetText(iGUIComponent* component, const wchar_t* text) {
    if (cText* t = component ? iGUIComponent::AsText(component) : nullptr) t->SetText(text);
}

void PlayButtonSound() { cHudProtocol::PlaySound(SOUND_TIP_BUTTON); }

// The help page of g_tipInfos at that address, or null when the record is not one of them (a
// poster's own record, which may be gone by the time a page button is pressed).
cTipInfo* GlobalTipInfo(const cTipInfo* record) {
    // Matches by address only. The idle tip member or a tutorial page built in place returns null
    // even when its content equals a help page.
    for (cTipInfo& entry : g_tipInfos)
        if (&entry == record) return &entry;
    return nullptr;
}

// A picture of the tip (108 or 109): the texture at its size times the scale, its bottom edge
// kCloseButtonRise above the sheet's, then moved by the pixel offset; hidden without a texture.
void PlacePicture(iGUIComponent* component, cTexture* texture, float scale, TipPixelOffset offset, float sheetBottom,
                  float centreX) {
    // With scale 1 and a picture 0.2 tall, the centre sits at sheetBottom + 0.075 + 0.1, so the
    // bottom edge rests 0.075 above the sheet's. The size is taken from what cGivenPictures::Shown
    // gives for the texture.
    if (!component) return;
    if (!texture) {
        component->SetVisible(false);
        return;
    }
    component->SetVisible(true);
    cGivenPictures::Give(iGUIComponent::AsImage(component), texture);
    const D3DXVECTOR2 size = GetTextureWorldSize(cGivenPictures::Shown(texture)) * scale;
    component->SetSize(size.x, size.y);
    component->SetCenter(D3DXVECTOR2(centreX, sheetBottom + kCloseButtonRise + size.y / 2.0f));
    Move(component, ToWorld(offset));
}

// A page button: shown at the point moved by the offset; enabled when a page lies behind it, else
// shown at half alpha.
void PlacePageButton(iGUIComponent* button, const D3DXVECTOR2& point, TipPixelOffset offset, const cTipInfo* page) {
    // ShowTip has already hidden, disabled and reset the factors of both buttons, so a button
    // without a page stays disabled and shows at half alpha.
    if (!button) return;
    button->SetVisible(true);
    button->SetCenter(point);
    Move(button, ToWorld(offset));
    if (page) {
        button->SetEnabled(true);
        button->SetHitRectScaled(D3DXVECTOR2(kPageButtonHitScale, kPageButtonHitScale), false);
    } else {
        button->PushAlphaFactor(0.5f);
    }
}

}  // namespace

cHudTipWindow::cHudTipWindow(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

// Each tutorial handler captures its page index and event id, so a page that must wait can repost
// itself. Each close handler captures its bit and follow-up event.
void cHudTipWindow::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_SHOW_TIP, [this](void* d, int) { ShowTip(static_cast<cTipInfo*>(d)); });
    table.Add(EV_TIP_CLOSE, [this](void*, int) { OnClose(); });
    // Posted by OnClose when the backdrop fade ends, so the backdrop menu hides only then.
    table.Add(EV_TIP_BACKDROP_FADED, [](void*, int) { cGUIManager::Instance()->HideMenu(MENU_TIP_BACKDROP); });
    table.Add(EV_TIP_CLOSED, [this](void*, int) { OnTipClosed(); });
    table.Add(EV_TIP_NEXT_PAGE, [this](void*, int) { OnPageButton(EV_TIP_NEXT_PAGE_CLOSED); });
    table.Add(EV_TIP_PREVIOUS_PAGE, [this](void*, int) { OnPageButton(EV_TIP_PREVIOUS_PAGE_CLOSED); });
    table.Add(EV_TIP_NEXT_PAGE_CLOSED, [this](void*, int) { OnPageClosed(true); });
    table.Add(EV_TIP_PREVIOUS_PAGE_CLOSED, [this](void*, int) { OnPageClosed(false); });
    table.Add(EV_SHOW_IDLE_TIP, [this](void*, int) { OnIdleTip(); });
    for (int page = 0; page < static_cast<int>(std::size(kTutorialPageEvents)); ++page) {
        const int id = kTutorialPageEvents[page];
        table.Add(id, [this, page, id](void* d, int v) { OnTutorialPage(page, id, d, v); });
    }
    table.Add(EV_TUTORIAL_CHECKBOX, [this](void*, int) { OnTutorialCheckbox(); });
    for (const TutorialClose& close : kTutorialCloses)
        table.Add(close.event, [this, close](void*, int) { OnTutorialPageClosed(close.bit, close.followUp); });
    table.Add(EV_SHOW_CLICK_MARKER, [this](void*, int) { m_hud.ShowClickMarker(); });
    table.Add(EV_CLICK_MARKER_CONTINUE, [this](void*, int) { OnClickMarkerClick(); });
    table.Add(EV_CLICK_MARKER_HIDDEN, [](void*, int) { cGUIManager::Instance()->HideMenu(MENU_CLICK_MARKER); });
}

// Looked up once. A missing "hint" entry is remembered and gives null every later time, so
// title-less tips then set a null title.
const wchar_t* cHudTipWindow::DefaultTitle() {
    if (!m_defaultTitleLooked) {
        m_defaultTitleLooked = true;
        const wchar_t* title = g_uiText.Find(L"hint");
        m_defaultTitleFound = title != nullptr;
        if (title) m_defaultTitle = title;
    }
    return m_defaultTitleFound ? m_defaultTitle.c_str() : nullptr;
}

// Nothing shows without a current profile or with no time left. A null tip is replaced by a local
// record of height 185 with the text L"ERR".
void cHudTipWindow::ShowTip(cTipInfo* tip) {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile || profile->GetCurrentTimeLeft() <= 0.0f) return;

    cTipInfo fallback;
    if (!tip) {
        fallback.height = 185;
        fallback.text = L"ERR";
        tip = &fallback;
    }
    // Set before the text check, so even a tip that is rejected decides where the page buttons
    // lead.
    m_state.currentTipSource = GlobalTipInfo(tip);
    if (!tip->text) {
        LogErrorWithEvents(kModule, 2794);
        return;
    }
    // The cursor position is written into the caller's record, not only into the copy.
    if (tip->atCursor) {
        const POINT cursor = GetCursorClientPos();
        tip->x = static_cast<int>(cursor.x);
        tip->y = static_cast<int>(cursor.y);
    }

    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* menu = gui->GetMenu(MENU_TIP_WINDOW);
    if (!menu) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    // The layout reads the copy; m_state.currentTip also keeps the record's backdropOnClose and
    // closeEvent for OnClose and OnTipClosed.
    m_state.currentTip = *tip;
    const cTipInfo& t = m_state.currentTip;
    // Resets the components' saved states, so nothing from the previous tip's layout carries over.
    menu->RestoreAllStates();
    auto component = [menu](int id) { return menu->GetComponent(id); };

    // Sheet, bars, close button and rust plate about the centre.
    const D3DXVECTOR2 c = ScreenPointFromPixel(t.x, t.y);
    // Half the tip's height in world units: a height of 464 pixels gives the world height of 232
    // pixels, and top and bottom are the centre plus and minus that.
    const float half = PixelsToWorldSize(0, t.height / 2).y;
    const float top = c.y + half;
    const float bottom = c.y - half;
    iGUIComponent* sheet = component(TIP_SHEET);
    Centre(sheet, c);
    FitSpriteHeight(sheet, PixelsToWorldSize(0, t.height).y);
    Centre(component(TIP_BAR_TOP), D3DXVECTOR2(c.x, top));
    Centre(component(TIP_BAR_BOTTOM), D3DXVECTOR2(c.x, bottom));
    Centre(component(TIP_CLOSE), D3DXVECTOR2(c.x, bottom + kCloseButtonRise));
    Centre(component(TIP_RUST), D3DXVECTOR2(c.x, top - kRustDrop));

    // Ornament and its animation.
    iGUIComponent* ornament = component(TIP_ORNAMENT);
    iGUIComponent* animation = component(TIP_ORNAMENT_ANIMATION);
    if (t.ornamentLayout == 1 || t.ornamentLayout == kOrnamentLower) {
        // The ornament's corner is 140 pixels left of the centre and 4 (layout 1) or -110 (layout
        // 2) pixels from the sheet's top edge.
        const int dy = t.ornamentLayout == 1 ? 4 : -110;
        const D3DXVECTOR2 corner = ScreenPointFromPixel(t.x - 140, t.y - t.height / 2 + dy);
        if (ornament) {
            ornament->SetPosition(corner);
            ornament->ClearAlphaFactors();
        }
        if (animation) {
            // The animation is placed at the ornament corner plus (50, -38) pixels.
            animation->SetPosition(corner + PixelsToWorldSize(50, -38));
            animation->ClearAlphaFactors();
            if (t.ornamentLayout == kOrnamentLower)
                if (cFrameAnimation* frames = iGUIComponent::AsFrameAnimation(animation)) frames->Restart();
        }
    } else {
        // An alpha factor of 0 hides the two parts without changing their visibility.
        if (ornament) ornament->PushAlphaFactor(0.0f);
        if (animation) animation->PushAlphaFactor(0.0f);
    }
    // Each chapter's sheet art sits a few pixels apart.
    int nudge = 0;
    // Chapters 0 and 4 take no nudge, 1 and 3 take 3 pixels, and 2 and 5 take 4. Any other chapter
    // is logged and takes none; the nudge applies even when the ornament is hidden.
    switch (profile->GetCurrentChapter()) {
        case 0:
        case 4:
            break;
        case 1:
        case 3:
            nudge = 3;
            break;
        case 2:
        case 5:
            nudge = 4;
            break;
        default:
            LogErrorWithEvents(kModule, 2910);
            break;
    }
    if (nudge) {
        Move(ornament, PixelsToWorldSize(0, nudge));
        Move(animation, PixelsToWorldSize(0, nudge));
    }

    PlacePicture(component(TIP_PICTURE_1), t.picture1, t.picture1Scale, t.picture1Offset, bottom, c.x);
    PlacePicture(component(TIP_PICTURE_2), t.picture2, t.picture2Scale, t.picture2Offset, bottom, c.x);

    // Page buttons.
    iGUIComponent* previous = component(TIP_PREVIOUS);
    iGUIComponent* next = component(TIP_NEXT);
    // Both buttons start hidden, disabled and without alpha factors, so the half alpha from an
    // earlier tip's missing page does not stack.
    for (iGUIComponent* button : {previous, next}) {
        SetShownAndEnabled(button, false, false);
        if (button) button->ClearAlphaFactors();
    }
    if (t.pageButtons) {
        const float y = bottom + kPageButtonRise;
        PlacePageButton(previous, D3DXVECTOR2(c.x - kPageButtonSpread, y), t.previousButtonOffset, t.previousPage);
        PlacePageButton(next, D3DXVECTOR2(c.x + kPageButtonSpread, y), t.nextButtonOffset, t.nextPage);
    }

    // Check box and its label.
    iGUIComponent* checkbox = component(TIP_CHECKBOX);
    iGUIComponent* label = component(TIP_LABEL);
    // A negative checkboxEvent hides the box and its label. The tutorial offset of -0.175 puts the
    // box at c.x + 0.045 - 0.175 = c.x - 0.13.
    if (t.checkboxEvent >= 0) {
        if (cCheckbox* box = checkbox ? iGUIComponent::AsCheckbox(checkbox) : nullptr) box->SetOn(t.checkboxOn);
        SetShownAndEnabled(checkbox, true, true);
        if (label) label->SetVisible(true);
        if (checkbox) {
            checkbox->SetClickEvent(t.checkboxEvent);
            checkbox->SetCenter(D3DXVECTOR2(c.x + kPageButtonSpread + t.checkboxOffset.x,
                                            bottom + kPageButtonRise + t.checkboxOffset.y));
        }
        if (label) {
            // The label's corner is 128 pixels left of the centre and 95 above the bottom, plus
            // the label offset. A tip without a label keeps the component's current text.
            label->SetPosition(ScreenPointFromCornerPixel(t.x - 128, t.y + t.height / 2 - 95) + ToWorld(t.labelOffset));
            if (t.label) SetText(label, t.label);
        }
    } else {
        SetShownAndEnabled(checkbox, false, false);
        if (label) label->SetVisible(false);
    }

    // Text and title.
    iGUIComponent* text = component(TIP_TEXT);
    iGUIComponent* title = component(TIP_TITLE);
    SetText(text, t.text);
    // Without its own title the tip takes the "hint" title from the UI strings.
    SetText(title, t.title ? t.title : DefaultTitle());
    // The text's corner is 128 pixels left of the centre and 16 below the top edge. Layout 1 moves
    // it 110 pixels right to clear the ornament, and then the tip's own text offset applies.
    D3DXVECTOR2 textCorner = ScreenPointFromCornerPixel(t.x - 128, t.y - t.height / 2 + 16);
    if (t.ornamentLayout == 1) textCorner += PixelsToWorldSize(110, 0);
    textCorner += ToWorld(t.textOffset);
    if (text) text->SetPosition(textCorner);
    Centre(title, ScreenPointFromCornerPixel(t.x + 1, t.y - t.height / 2 + 1));
    if (cText* body = text ? iGUIComponent::AsText(text) : nullptr) {
        // The box grows; the glyphs keep their size.
        body->SetScaleOnResize(false);
        body->SetSize(t.textSize.x, t.textSize.y);
        body->SetScaleOnResize(true);
    }

    // A second tip over the first keeps the backdrop as it is.
    if (!gui->IsMenuShown(MENU_TIP_BACKDROP)) {
        // The backdrop picture starts at alpha 0 and fades to the tip's backdropAlpha over
        // kBackdropFadeTime.
        gui->ShowMenu(MENU_TIP_BACKDROP, false, false);
        cGUIMenu* backdrop = gui->GetMenu(MENU_TIP_BACKDROP);
        if (iGUIComponent* picture = backdrop ? backdrop->GetComponent(BACKDROP_PICTURE) : nullptr) {
            picture->SetAlpha(0.0f);
            picture->GetAnimator()->FadeAlpha(0.0f, t.backdropAlpha, kBackdropFadeTime, -1, 0, 0.0f);
        }
    }

    // OnClose and OnPageButton disable the menu, so every tip enables it again.
    menu->SetEnabled(true);
    gui->ShowMenu(MENU_TIP_WINDOW, false, false);
    cUICartridge::PopInMenu(MENU_TIP_WINDOW, 1, -1, -1, false);
    // The clock is paused through the HUD's own handler before the sound starts.
    m_hud.OnEvent(EV_CLOCK_PAUSE, nullptr, -1);

    // A sound of the same id still playing is stopped before the tip's sound starts again.
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) {
        sound->StopSfx(t.soundId, 0.0f);
        sound->PlaySfx(t.soundId, t.soundVolume, 0.0f, 0.0f, true, false);
    }
}

// The menu is disabled so no further clicks reach it while it animates out; EV_TIP_CLOSED follows
// at the end. With backdropOnClose above 1 the backdrop is left alone. With 1 it is brought to the
// front and fades to 1, and with 0 or less it fades to 0; both fades end in EV_TIP_BACKDROP_FADED,
// which hides the backdrop menu.
void cHudTipWindow::OnClose() {
    cGUIManager* gui = cGUIManager::Instance();
    if (cGUIMenu* menu = gui->GetMenu(MENU_TIP_WINDOW)) menu->SetEnabled(false);
    CloseMenuAnimated(MENU_TIP_WINDOW, 2, EV_TIP_CLOSED, -1);

    const int onClose = m_state.currentTip.backdropOnClose;
    if (onClose > 1) return;  // the backdrop stays as it is
    if (onClose == 1) gui->BringMenuToFront(MENU_TIP_BACKDROP);
    cGUIMenu* backdrop = gui->GetMenu(MENU_TIP_BACKDROP);
    if (iGUIComponent* picture = backdrop ? backdrop->GetComponent(BACKDROP_PICTURE) : nullptr)
        picture->GetAnimator()->FadeAlpha(-1.0f, onClose == 1 ? 1.0f : 0.0f, kBackdropFadeTime, EV_TIP_BACKDROP_FADED,
                                          0, 0.0f);
}

void cHudTipWindow::OnTipClosed() {
    cGUIManager::Instance()->HideMenu(MENU_TIP_WINDOW);
    // Over the pause menu, a dialog, an end screen or the shipyard the clock stays theirs.
    cHudProtocol::ResumeClockUnlessHeld();
    // A closeEvent of 0 or less posts nothing. The tutorial pages' close events lead to
    // OnTutorialPageClosed.
    if (m_state.currentTip.closeEvent > 0) g_eventQueue.PostEvent(m_state.currentTip.closeEvent, nullptr, -1);
}

// Closes like OnClose but ends in the page event and leaves the backdrop, so it stays for the next
// page.
void cHudTipWindow::OnPageButton(int closedEvent) {
    if (cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU_TIP_WINDOW)) menu->SetEnabled(false);
    CloseMenuAnimated(MENU_TIP_WINDOW, 2, closedEvent, -1);
    PlayButtonSound();
}

// The clock is not resumed here and the tip's closeEvent is not posted. A tip with no global
// source, or a link outside g_tipInfos, is logged, with the direction choosing the report number.
void cHudTipWindow::OnPageClosed(bool next) {
    cGUIManager::Instance()->HideMenu(MENU_TIP_WINDOW);
    const cTipInfo* source = m_state.currentTipSource;
    if (!source) {
        LogErrorWithEvents(kModule, next ? 3564 : 3586);
        return;
    }
    // Help pages link only to help pages.
    cTipInfo* page = GlobalTipInfo(next ? source->nextPage : source->previousPage);
    if (!page) {
        LogErrorWithEvents(kModule, next ? 3569 : 3591);
        return;
    }
    g_eventQueue.PostEvent(EV_SHOW_TIP, page, 0);
}

// The idle record is a member built on the first call, so the pointer posted with EV_SHOW_TIP
// stays valid. The profile's hintsTutorial flag is set every time.
void cHudTipWindow::OnIdleTip() {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (profile) profile->hintsTutorial = true;
    if (!m_idleTipBuilt) {
        m_idleTipBuilt = true;
        m_idleTip.height = kIdleTipHeight;
        m_idleTip.ornamentLayout = kOrnamentLower;
        m_idleTip.atCursor = false;
        m_idleTip.title = g_uiText.Find(L"tip");
        m_idleTip.text = g_dialogsText.Find(L"tip1");
    }
    g_eventQueue.PostEvent(EV_SHOW_TIP, &m_idleTip, -1);
}

// While a tip window is shown, the page event is posted again for the next update with the same
// data and value, so tutorial pages wait until the window has closed.
void cHudTipWindow::OnTutorialPage(int page, int id, void* data, int value) {
    cGUIManager* gui = cGUIManager::Instance();
    if (gui->IsMenuShown(MENU_TIP_WINDOW)) {
        g_eventQueue.PostEventNextUpdate(id, data, value);
        return;
    }
    // page indexes kTutorialPages and comes from the handler's capture.
    const TutorialPage& p = kTutorialPages[page];
    cTipInfo tip;
    tip.height = p.height;
    tip.x = p.x;
    tip.y = p.y;
    tip.ornamentLayout = kOrnamentLower;
    tip.atCursor = false;
    tip.soundId = SOUND_HELP_PAGE;
    tip.picture1 = cGivenPictures::Find(p.picture1);
    tip.picture1Offset = p.picture1Offset;
    if (p.picture2) {
        tip.picture2 = cGivenPictures::Find(p.picture2);
        tip.picture2Offset = p.picture2Offset;
    }
    tip.text = g_dialogsText.Find(p.textKey);
    tip.title = g_uiText.Find(p.titleKey);
    tip.textSize = p.textSize;
    tip.textOffset = p.textOffset;
    tip.closeEvent = p.closeEvent;
    // Only pages with a check box get EV_TUTORIAL_CHECKBOX and the "showtut" label.
    if (p.checkbox) {
        tip.checkboxEvent = EV_TUTORIAL_CHECKBOX;
        tip.label = g_uiText.Find(L"showtut");
        tip.checkboxOffset = kTutorialCheckboxOffset;
        tip.labelOffset = kTutorialLabelOffset;
    }
    gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
    g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
}

// A ticked box clears TUTORIALS_OFF and an unticked one sets it. The button sound plays even when
// the box or the profile is missing.
void cHudTipWindow::OnTutorialCheckbox() {
    cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU_TIP_WINDOW);
    iGUIComponent* component = menu ? menu->GetComponent(TIP_CHECKBOX) : nullptr;
    cCheckbox* checkbox = component ? iGUIComponent::AsCheckbox(component) : nullptr;
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (checkbox && profile) {
        if (checkbox->IsOn()) profile->tutbits &= ~TUTORIALS_OFF;
        else profile->tutbits |= TUTORIALS_OFF;
    }
    PlayButtonSound();
}

// The page's bit is recorded even with tutorials off. The follow-up is posted only while they are
// on: closing page 0 sets 0x02 and posts EV_TUTORIAL_DONE_A 0.5 s later.
void cHudTipWindow::OnTutorialPageClosed(int bit, int followUp) {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile) return;
    profile->tutbits |= bit;
    if (followUp > 0 && !(profile->tutbits & TUTORIALS_OFF))
        g_eventQueue.PostEvent(followUp, nullptr, -1, kTutorialFollowUpDelay);
}

// The click marker is hidden through the HUD, after the button sound.
void cHudTipWindow::OnClickMarkerClick() {
    PlayButtonSound();
    m_hud.HideClickMarker();
}

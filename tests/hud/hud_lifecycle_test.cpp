// The HUD's own lifecycle: what construction, Activate and Deactivate leave behind, and the helpers
// its handlers share (pop-in, pulse, click marker, free flight slots, text width).
#include <string>

#include "engine/core/utils.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIAnimator.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "hud/HudTest.h"

using namespace hudtest;

namespace {

// Component ids inside MENU_HUD_PANEL that Activate shows, hides, enables or restores depending on
// game type and chapter; 1000 is the overlay that Activate shows only when asked to.
constexpr int PANEL_CLOCK = 4;
constexpr int PANEL_SHIPYARD_BUTTON = 8;
constexpr int PANEL_CLOCK_LABEL = 9;
constexpr int PANEL_SHIPYARD_TEXT = 44;
constexpr int PANEL_SHIPYARD_BUTTON_RELAXED = 88;
constexpr int PANEL_INVENTORY_OVERLAY = 1000;

// Fixture that creates the HUD panel components the handlers look up before each test, so Activate
// and the helpers find them instead of logging missing components.
class HudLifecycle : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        for (int id : {PANEL_SHIPYARD_BUTTON, PANEL_CLOCK_LABEL, PANEL_SHIPYARD_BUTTON_RELAXED, PANEL_INVENTORY_OVERLAY,
                       PANEL_CHEST})
            Ensure(MENU_HUD_PANEL, id);
        // The clock and the shipyard text are made as text components, because the clock test
        // reads its string back through AsText.
        for (int id : {PANEL_CLOCK, PANEL_SHIPYARD_TEXT}) Ensure(MENU_HUD_PANEL, id, true);
        // Pass-through starts off here so that the true value checked after Activate can only have
        // come from Activate.
        gui->SetPassThrough(MENU_HUD_PANEL, false);
    }

    cSpriteRenderEngine* Render() { return gui->GetSpriteRenderEngine(); }

    // Everything Activate resets, set to something else.
    void Disturb() {
        // Each value differs from the one Activate sets, so a field that Activate fails to reset
        // makes its expectation fail.
        cHudState& s = hud->State();
        s.cursorTooltipFrames = 7;
        s.nextFoundSound = 512;
        s.penaltyPending = true;
        s.hudPoint = D3DXVECTOR2(0.2f, 0.3f);
        s.exitHoverTag = s.locationHoverValue = s.hotspotHoverTag = 9;
        s.exitTooltipPlain = 1;
        s.taskRowColor = D3DXVECTOR3(1.0f, 0.5f, 0.25f);
        s.hintSelection = s.hintSelectionPointer = true;
        s.locationHover = s.hotspotHover = s.exitHover = cHudState::HOVER_EYE;
        g_itemAtCursor = &m_item;
        profile->SetSkipCostFactor(3.0f);
        sound->SetSoundGate(true);
        // Setting a zoom makes IsZoomOff false until something turns the zoom off.
        Render()->SetZoom(-5, 5, 2.0f, D3DXVECTOR2(0.1f, 0.1f));
        gui->ShowMenu(MENU_BLOCK_ITEM, false, false);
        gui->ShowMenu(MENU_BLOCK_FOUND, false, false);
    }

    // Used only for its address in g_itemAtCursor; its contents are never read.
    cInventoryObject m_item;
};

// Building a second cartridge is enough to clear the global held item, so the constructor, not
// Activate, drops it.
TEST_F(HudLifecycle, ConstructionDropsTheHeldItemAndStartsTheTravelCounterBelowTen) {
    g_itemAtCursor = &m_item;
    cUICartridge other;
    EXPECT_EQ(g_itemAtCursor, nullptr);
    // The travel counter may start anywhere from 0 through 9, so only the range is checked.
    EXPECT_GE(other.State().travelSoundToggle, 0);
    EXPECT_LT(other.State().travelSoundToggle, 10);
    // Nothing is measured yet: a long text takes the long width instead of an old value.
    EXPECT_LT(other.State().tooltipHalfWidth, 0.0f);
    EXPECT_FALSE(other.State().hotspotTooltipShifted);
    EXPECT_EQ(other.State().cursorTooltipFrames, -2);
    EXPECT_EQ(other.State().nextFoundSound, -1);
}

// Survivor mode with 125 seconds left makes the clock visible, so its text can be compared with
// FormatTimeMMSS(125.0f).
TEST_F(HudLifecycle, ActivateResetsTheLevelStateAndShowsThePanel) {
    profile->SetSurvivor();
    profile->GetCurrentTimeLeft() = 125.0f;
    Disturb();
    // Clearing events first means the counts below include only what Activate itself sends.
    twtest::ClearRecordedEvents();
    hud->Activate();

    const cHudState& s = hud->State();
    EXPECT_EQ(s.cursorTooltipFrames, -2);
    EXPECT_EQ(s.nextFoundSound, -1);
    EXPECT_FALSE(s.penaltyPending);
    EXPECT_EQ(s.hudPoint, D3DXVECTOR2(0.0f, 0.0f));
    EXPECT_EQ(s.exitHoverTag, -1);
    EXPECT_EQ(s.locationHoverValue, -1);
    EXPECT_EQ(s.hotspotHoverTag, -1);
    EXPECT_EQ(s.exitTooltipPlain, 0);
    EXPECT_EQ(s.taskRowColor, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(s.hintSelection);
    EXPECT_FALSE(s.hintSelectionPointer);
    EXPECT_EQ(s.locationHover, cHudState::HOVER_NONE);
    EXPECT_EQ(s.hotspotHover, cHudState::HOVER_NONE);
    EXPECT_EQ(s.exitHover, cHudState::HOVER_NONE);
    EXPECT_EQ(g_itemAtCursor, nullptr);
    EXPECT_FLOAT_EQ(profile->skipCostFactor, 1.0f);
    EXPECT_FALSE(sound->GetSoundGate());
    EXPECT_TRUE(Render()->IsZoomOff());
    EXPECT_FALSE(gui->IsMenuShown(MENU_BLOCK_ITEM));
    EXPECT_FALSE(gui->IsMenuShown(MENU_BLOCK_FOUND));
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_PANEL));
    EXPECT_TRUE(gui->IsPassThrough(MENU_HUD_PANEL));
    EXPECT_FALSE(gui->IsAlwaysListen(MENU_HUD_PANEL));
    EXPECT_EQ(Count(EV_SET_PAUSE_ON_DEACTIVATE), 1);
    // Exactly one pause-on-deactivate event is sent, and it carries the parameter 1.
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_SET_PAUSE_ON_DEACTIVATE, 1), 1);
    EXPECT_EQ(Count(EV_PROGRESS_NOTICE), 1);
    const cText* clock = iGUIComponent::AsText(Component(MENU_HUD_PANEL, PANEL_CLOCK));
    EXPECT_EQ(std::wstring(clock->GetText()), FormatTimeMMSS(125.0f));
}

// inventoryOverlayNext is a one-shot request: Activate shows the overlay and clears the flag, so
// the next activation leaves the overlay hidden.
TEST_F(HudLifecycle, ActivateShowsTheInventoryOverlayOnlyOnceWhenAskedFor) {
    iGUIComponent* overlay = Component(MENU_HUD_PANEL, PANEL_INVENTORY_OVERLAY);
    hud->State().inventoryOverlayNext = true;
    hud->Activate();
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_FALSE(hud->State().inventoryOverlayNext);
    hud->Deactivate();
    hud->Activate();
    EXPECT_FALSE(overlay->IsVisible());
}

struct GameTypeCase {
    const char* name;
    bool relaxed;
    int chapter;
    bool shipyardButtonEnabled;         // 8, the survivor's
    bool relaxedShipyardButtonEnabled;  // 88
};

// Relaxed mode shows the shipyard text and the relaxed button, and survivor mode shows the clock,
// its label and button 8. Only the button that matches the mode is enabled, and only after chapter
// 0.
TEST_F(HudLifecycle, ActivateShowsTheClockOrTheShipyardByGameTypeAndOpensTheShipyardAfterTheFirstChapter) {
    // Chapter 0 leaves both buttons disabled in either mode; any later chapter here (2 or 1)
    // enables just the button for the current mode.
    const GameTypeCase cases[] = {
        {"survivor, first chapter", false, 0, false, false},
        {"relaxed, first chapter", true, 0, false, false},
        {"survivor, later chapter", false, 2, true, false},
        {"relaxed, later chapter", true, 1, false, true},
    };
    for (const GameTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.relaxed) profile->SetRelaxed();
        else profile->SetSurvivor();
        profile->currentChapter = c.chapter;
        // As Load leaves them.
        for (int id : {PANEL_SHIPYARD_BUTTON, PANEL_SHIPYARD_BUTTON_RELAXED})
            Component(MENU_HUD_PANEL, id)->SetEnabled(false);
        // Both buttons start disabled, so an enabled result can only come from this Activate.
        hud->Activate();
        for (int id : {PANEL_SHIPYARD_TEXT, PANEL_SHIPYARD_BUTTON_RELAXED})
            EXPECT_EQ(Component(MENU_HUD_PANEL, id)->IsVisible(), c.relaxed) << id;
        for (int id : {PANEL_CLOCK, PANEL_CLOCK_LABEL, PANEL_SHIPYARD_BUTTON})
            EXPECT_EQ(Component(MENU_HUD_PANEL, id)->IsVisible(), !c.relaxed) << id;
        EXPECT_EQ(Component(MENU_HUD_PANEL, PANEL_SHIPYARD_BUTTON)->IsEnabled(), c.shipyardButtonEnabled);
        EXPECT_EQ(Component(MENU_HUD_PANEL, PANEL_SHIPYARD_BUTTON_RELAXED)->IsEnabled(),
                  c.relaxedShipyardButtonEnabled);
        // Deactivating between cases makes each case start from an inactive HUD.
        hud->Deactivate();
    }
}

// Each component saves its state at alpha 1.0 and is then dimmed to 0.3. Activate must bring both
// back to the saved 1.0, which shows that it restores saved states and does not leave the current
// alpha.
TEST_F(HudLifecycle, ActivateRestoresTheChestAndTheFader) {
    iGUIComponent* chest = Component(MENU_HUD_PANEL, PANEL_CHEST);
    iGUIComponent* dim = Ensure(MENU_FADER, 0);
    for (iGUIComponent* c : {chest, dim}) {
        c->SetAlpha(1.0f);
        c->SaveState();
        c->SetAlpha(0.3f);
    }
    hud->Activate();
    EXPECT_FLOAT_EQ(chest->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(dim->GetAlpha(), 1.0f);
}

// Deactivation through the cartridge manager clears every task row object. Activating again clears
// the hovers, the held item and the zoom that Disturb set.
TEST_F(HudLifecycle, DeactivateThenActivateLeavesNoHoverNoHeldItemNoRowObjectAndNoZoom) {
    ActivateHudAndLevel();
    Frames(3);
    cHiddenObject object;
    for (cHiddenObject*& row : hud->State().taskRowObjects) row = &object;
    Disturb();
    g_cartridgeManager.DeactivateCartridge(CART_UI);
    for (cHiddenObject* row : hud->State().taskRowObjects) EXPECT_EQ(row, nullptr);
    g_cartridgeManager.ActivateCartridge(CART_UI);
    const cHudState& s = hud->State();
    for (int hover : {s.locationHover, s.hotspotHover, s.exitHover}) EXPECT_EQ(hover, cHudState::HOVER_NONE);
    EXPECT_EQ(g_itemAtCursor, nullptr);
    EXPECT_TRUE(Render()->IsZoomOff());
}

// ---------------------------------------------------------------------------------------------
// Helpers

TEST_F(HudLifecycle, FlightSlotsAreTheHiddenOverlayComponentsZeroToFour) {
    // With all five overlay slots hidden, all five count as free. Showing slots 1 and 4 leaves 5 -
    // 2 = 3.
    for (int slot = 0; slot < FLIGHT_SLOT_COUNT; ++slot) Ensure(MENU_HUD_OVERLAY, slot)->SetVisible(false);
    EXPECT_EQ(CountHiddenTaskRows(), 5);
    Component(MENU_HUD_OVERLAY, 1)->SetVisible(true);
    Component(MENU_HUD_OVERLAY, 4)->SetVisible(true);
    EXPECT_EQ(CountHiddenTaskRows(), 3);
}

TEST_F(HudLifecycle, FlightTargetIsTheChest) {
    // Exact equality: the chest position is a fixed constant, not computed from any component.
    EXPECT_EQ(cUICartridge::GetFlightTarget(), D3DXVECTOR2(-0.6466f, -0.4561f));
}

TEST_F(HudLifecycle, TextWidthFactorGrowsWithTheTextUpToOne) {
    struct Case {
        const wchar_t* text;
        float factor;
    };
    // A null or empty text gives the 0.2 floor, three characters give 0.4, and twelve or more
    // characters reach the cap of 1.0.
    const Case cases[] = {
        {nullptr, 0.2f}, {L"", 0.2f}, {L"abc", 0.4f}, {L"twelve chars", 1.0f}, {L"a much longer text", 1.0f},
    };
    // Any id works here. The true argument makes it a text component, so AsText succeeds.
    cText* text = iGUIComponent::AsText(Ensure(MENU_HUD_PANEL, 555001, true));
    for (const Case& c : cases) {
        text->SetText(c.text);
        EXPECT_NEAR(cUICartridge::GetTextWidthFactor(text), c.factor, 1e-6f) << (c.text ? "text" : "null");
    }
    // A null component falls back to the same 0.2 floor as an empty text.
    EXPECT_FLOAT_EQ(cUICartridge::GetTextWidthFactor(nullptr), 0.2f);
}

TEST_F(HudLifecycle, PopInRestoresTheSavedStatesOnlyWhenAsked) {
    constexpr int kMenu = 909201;
    constexpr int kFinish = 909202;
    // The same sequence runs twice: once restoring the saved alpha 1.0, and once keeping the
    // dimmed 0.4.
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "keep");
        iGUIComponent* first = Ensure(kMenu, 1);
        iGUIComponent* second = Ensure(kMenu, 2);
        for (iGUIComponent* c : {first, second}) {
            c->SetAlpha(1.0f);
            c->SaveState();
            c->SetAlpha(0.4f);
        }
        twtest::ClearRecordedEvents();
        // Each pop-in also resets the click rate, once per call. kFinish is sent exactly once,
        // when the animation ends.
        cUICartridge::PopInMenu(kMenu, 1, kFinish, -1, restore);
        EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
        for (iGUIComponent* c : {first, second}) EXPECT_FLOAT_EQ(c->GetAlpha(), restore ? 1.0f : 0.4f);
        // The first step is applied at once: a tenth of the size about the first component's centre.
        EXPECT_NEAR(first->GetSize().x, 0.01f, 1e-5f);
        // Forty frames is enough for the grow from 0.01 to the full 0.1 to finish, and both
        // components end at the same size.
        Frames(40);
        EXPECT_EQ(Count(kFinish), 1);
        EXPECT_NEAR(first->GetSize().x, 0.1f, 1e-5f);
        EXPECT_NEAR(second->GetSize().x, 0.1f, 1e-5f);
        // Deleting the menu makes the next pass create fresh components instead of reusing
        // animated ones.
        gui->DeleteMenu(kMenu);
    }
}

// PulseItem first restores the saved alpha, overwriting the 0.25 set just before. It then grows
// the item from a tenth of its size to full size, keeping its centre at (0.3, -0.2) throughout.
TEST_F(HudLifecycle, PulseRestoresTheItemAndPopsItAboutItsOwnCentre) {
    constexpr int kFinish = 909203;
    iGUIComponent* item = Ensure(MENU_HUD_PANEL, 555002);
    item->SetCenter(D3DXVECTOR2(0.3f, -0.2f));
    item->SaveState();
    item->SetAlpha(0.25f);
    cUICartridge::PulseItem(item, kFinish);
    EXPECT_FLOAT_EQ(item->GetAlpha(), 1.0f);
    EXPECT_NEAR(item->GetSize().x, 0.01f, 1e-5f);
    EXPECT_NEAR(item->GetCenter().x, 0.3f, 1e-5f);
    EXPECT_NEAR(item->GetCenter().y, -0.2f, 1e-5f);
    Frames(40);
    EXPECT_EQ(Count(kFinish), 1);
    EXPECT_NEAR(item->GetSize().x, 0.1f, 1e-5f);
    EXPECT_NEAR(item->GetCenter().x, 0.3f, 1e-5f);
    cUICartridge::PulseItem(nullptr, kFinish);  // nothing to pulse
}

TEST_F(HudLifecycle, ClickMarkerShowsFollowsTheCursorAndHidesWithItsFinishEvent) {
    constexpr int kBack = 1, kText = 2, kEmitter = 3;
    // The marker menu needs a back, a text and an emitter component before it is shown.
    iGUIComponent* back = Ensure(MENU_CLICK_MARKER, kBack);
    iGUIComponent* text = Ensure(MENU_CLICK_MARKER, kText, true);
    Ensure(MENU_CLICK_MARKER, kEmitter);
    ActivateHudAndLevel();

    // Hiding a marker that was never shown logs one error under 2513 and changes nothing else.
    hud->HideClickMarker();
    EXPECT_EQ(Errors("cUICartridge", 2513), 1);

    hud->ShowClickMarker();
    EXPECT_TRUE(gui->IsMenuShown(MENU_CLICK_MARKER));
    // While shown, the back component's tag is 1. A second Show call logs error 2415 instead of
    // starting the marker again.
    EXPECT_EQ(back->GetTag(), 1);
    hud->ShowClickMarker();
    EXPECT_EQ(Errors("cUICartridge", 2415), 1);

    // After 30 frames the marker has faded in to alpha 1.0. Both components sit at the cursor
    // offset by (+0.01, -0.075): 0.2 + 0.01 = 0.21 and 0.1 - 0.075 = 0.025.
    g_mousePosition = Point2{0.2f, 0.1f};
    Frames(30);
    EXPECT_NEAR(back->GetAlpha(), 1.0f, 1e-5f);
    for (iGUIComponent* c : {back, text}) {
        EXPECT_NEAR(c->GetCenter().x, 0.21f, 1e-5f);
        EXPECT_NEAR(c->GetCenter().y, 0.025f, 1e-5f);
    }

    twtest::ClearRecordedEvents();
    // Hide sets the tag to -1 and starts the fade-out. The cursor moved during those 40 frames,
    // but the marker stays at 0.21, and the finish event arrives once when the fade reaches 0.
    hud->HideClickMarker();
    EXPECT_EQ(back->GetTag(), -1);
    g_mousePosition = Point2{-0.3f, -0.3f};
    Frames(40);
    EXPECT_EQ(Count(EV_CLICK_MARKER_HIDDEN), 1);
    EXPECT_NEAR(back->GetAlpha(), 0.0f, 1e-5f);
    // No longer placed once hiding.
    EXPECT_NEAR(back->GetCenter().x, 0.21f, 1e-5f);
}

}  // namespace

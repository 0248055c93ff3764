// The tooltips the HUD keeps at the cursor every frame: the overlay tooltips with their measured
// boxes and hover states, the held item and its description, the task-row hover restore, the hint
// selection tooltip and the red cursor tooltip.
#include <string>

#include "engine/core/screenCoords.h"
#include "game/play/CursorIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "hud/HudTest.h"

using namespace hudtest;

namespace {

// Tolerance for every EXPECT_NEAR in this file; the expected positions are sums of float offsets,
// so exact comparison would fail on rounding.
constexpr float kEps = 1e-4f;

// Fixture that creates the HUD overlay components, activates the HUD and level, then hides every
// tooltip and sets it to full alpha, so each test switches on only the pairs it checks.
class HudTooltips : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        for (int id : {OVERLAY_POINTING_HAND, OVERLAY_SCENE_NAME_BACK, OVERLAY_EXIT_BACK, OVERLAY_LOCATION_BACK,
                       OVERLAY_HOTSPOT_BACK})
            Ensure(MENU_HUD_OVERLAY, id);
        // The text overlays get the extra true argument, as do the other components this file
        // later reads as text.
        for (int id : {OVERLAY_SCENE_NAME_TEXT, OVERLAY_EXIT_TEXT, OVERLAY_LOCATION_TEXT, OVERLAY_HOTSPOT_TEXT})
            Ensure(MENU_HUD_OVERLAY, id, true);
        // The reset below runs after activation, so it overrides any visibility or alpha that
        // activation leaves on the overlays.
        ActivateHudAndLevel();
        // Every tooltip starts hidden and at rest; each test shows the ones it looks at.
        for (int id : {OVERLAY_POINTING_HAND, OVERLAY_SCENE_NAME_TEXT, OVERLAY_SCENE_NAME_BACK, OVERLAY_EXIT_BACK,
                       OVERLAY_EXIT_TEXT, OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT, OVERLAY_HOTSPOT_BACK,
                       OVERLAY_HOTSPOT_TEXT}) {
            Overlay(id)->SetVisible(false);
            Overlay(id)->SetAlpha(1.0f);
        }
        // The corner is the top-left one, so negating it gives the right edge (positive x) and the
        // bottom edge (negative y).
        const D3DXVECTOR2 corner = GetScreenCornerWorld();
        right = -corner.x;
        bottom = corner.y * -1.0f;
    }

    iGUIComponent* Overlay(int id) { return Component(MENU_HUD_OVERLAY, id); }
    // Only the background is sized, since the half width and the clamping are checked against the
    // background's width and height; the text's length decides which width factor applies.
    void ShowPair(int back, int text, const wchar_t* words, float width, float height) {
        Overlay(back)->SetSize(width, height);
        Overlay(back)->SetVisible(true);
        Overlay(text)->SetVisible(true);
        iGUIComponent::AsText(Overlay(text))->SetText(words);
    }
    // The HUD reads the cursor from this global on the next Frame.
    void At(float x, float y) { g_mousePosition = Point2{x, y}; }

    float right = 0.0f;   // the screen's right edge
    float bottom = 0.0f;  // the screen's bottom edge (negative)
};

// ---------------------------------------------------------------------------------------------
// Measured boxes

TEST_F(HudTooltips, HalfWidthFollowsTheTextLengthAndLongerTextsKeepTheLastOne) {
    struct Case {
        const wchar_t* text;
        float factor;  // of the background's width
    };
    // Each length picks a fraction of the background width as the half width: 5 characters give
    // 0.6 / 6 = 0.1, 11 give 0.6 × 5/21 ≈ 0.1429, and 25 give 0.6 × 0.3125 = 0.1875.
    const Case cases[] = {
        {L"12345", 1.0f / 6.0f},
        {L"12345678901", 5.0f / 21.0f},
        {L"1234567890123456789012345", 0.3125f},
    };
    const float width = 0.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.text).size());
        ShowPair(OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT, c.text, width, 0.1f);
        // Renewed on each pass because a frame turns HOVER_SEEN into HOVER_NONE, after which the
        // pair only fades.
        hud->State().locationHover = cHudState::HOVER_SEEN;
        // At the right edge the box is pushed back: its centre is the edge less the half width.
        At(right, 0.0f);
        Frame();
        EXPECT_NEAR(Overlay(OVERLAY_LOCATION_BACK)->GetCenter().x, right - width * c.factor, kEps);
        // Back and text share one centre, so both move together when clamped.
        EXPECT_NEAR(Overlay(OVERLAY_LOCATION_TEXT)->GetCenter().x, right - width * c.factor, kEps);
    }

    // 26 characters keep the half width last measured for any overlay tooltip: here the hotspot's.
    Overlay(OVERLAY_LOCATION_BACK)->SetVisible(false);
    // The hotspot pair measures 0.9 / 6 = 0.15 as its half width; the location text after it is
    // too long to be measured and reuses that value.
    ShowPair(OVERLAY_HOTSPOT_BACK, OVERLAY_HOTSPOT_TEXT, L"12345", 0.9f, 0.1f);
    hud->State().hotspotHover = cHudState::HOVER_SEEN;
    // The cursor is still at the right edge, where the loop left it.
    Frame();
    Overlay(OVERLAY_HOTSPOT_BACK)->SetVisible(false);
    ShowPair(OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT, L"12345678901234567890123456", width, 0.1f);
    hud->State().locationHover = cHudState::HOVER_SEEN;
    Frame();
    EXPECT_NEAR(Overlay(OVERLAY_LOCATION_BACK)->GetCenter().x, right - 0.9f / 6.0f, kEps);
}

TEST_F(HudTooltips, ALongTextBeforeAnyMeasureTakesTheLongWidth) {
    // With nothing measured yet in this fixture, 29 characters fall back to the 0.3125 factor,
    // which puts the centre 0.6 × 0.3125 = 0.1875 from the edge.
    ShowPair(OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT, L"12345678901234567890123456789", 0.6f, 0.1f);
    hud->State().locationHover = cHudState::HOVER_SEEN;
    At(right, 0.0f);
    Frame();
    EXPECT_NEAR(Overlay(OVERLAY_LOCATION_BACK)->GetCenter().x, right - 0.6f * 0.3125f, kEps);
}

TEST_F(HudTooltips, LocationTooltipPushedUpByTheBottomMovesRightLessTheFurtherItWasPushed) {
    struct Case {
        const char* name;
        float below;  // how far the box would end below the bottom edge
        float shift;
    };
    // At 0.05 below, the box is pushed up and shifted 0.875 × 0.18 = 0.1575 to the right; ending
    // exactly at the edge, or 0.15 below, gives no shift.
    const Case cases[] = {
        {"ends at the edge", 0.0f, 0.0f},
        {"0.05 below", 0.05f, (1.0f - 0.125f) * 0.18f},
        {"0.15 below", 0.15f, 0.0f},
    };
    const float height = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPair(OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT, L"Deck", 0.6f, height);
        hud->State().locationHover = cHudState::HOVER_SEEN;
        // The box hangs 0.055 below the cursor and is height / 2 high below its centre.
        At(0.0f, bottom + 0.5f * height + 0.055f - c.below);
        Frame();
        EXPECT_NEAR(Overlay(OVERLAY_LOCATION_BACK)->GetCenter().x, c.shift, kEps);
        // In each case the box is clamped so its lower edge lies on the bottom edge, which puts
        // its centre at bottom + 0.05.
        EXPECT_NEAR(Overlay(OVERLAY_LOCATION_BACK)->GetCenter().y, bottom + 0.5f * height, kEps);
    }
}

TEST_F(HudTooltips, HotspotTooltipOfTag333JumpsRightOnceTheCursorReachesItsHeight) {
    struct Case {
        const char* name;
        int tag;
        float height;  // half height = 10/21 of it; the box's middle is 0.07 below the cursor
        bool alreadyShifted;
        bool shifted;
    };
    // With the cursor at y 0 and the centre at −0.07, a 0.2 box has a half height of ≈ 0.0952 and
    // reaches y ≈ 0.025, so the cursor is within it; a 0.1 box reaches only ≈ −0.0224.
    const Case cases[] = {
        {"cursor within the box", 333, 0.2f, false, true},
        {"cursor above the box", 333, 0.1f, false, false},
        {"above, but shifted before", 333, 0.1f, true, true},
        {"another hotspot", 5, 0.2f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cHudState& s = hud->State();
        // State carries over between cases, so the tag, the shift flag and the hover are all set
        // afresh on each pass.
        s.hotspotHoverTag = c.tag;
        s.hotspotTooltipShifted = c.alreadyShifted;
        s.hotspotHover = cHudState::HOVER_SEEN;
        ShowPair(OVERLAY_HOTSPOT_BACK, OVERLAY_HOTSPOT_TEXT, L"Rope", 0.6f, c.height);
        At(0.0f, 0.0f);
        Frame();
        // The box sits 0.01 right of the cursor, plus 0.18 once shifted.
        EXPECT_NEAR(Overlay(OVERLAY_HOTSPOT_BACK)->GetCenter().x, 0.01f + (c.shifted ? 0.18f : 0.0f), kEps);
        EXPECT_NEAR(Overlay(OVERLAY_HOTSPOT_BACK)->GetCenter().y, -0.07f, kEps);
        // The flag stays set once raised, which is why the third case stays shifted even with the
        // cursor above the box.
        EXPECT_EQ(s.hotspotTooltipShifted, c.shifted);
    }
}

TEST_F(HudTooltips, ExitTooltipCarriesTheSceneNameAndSitsLeftUnlessPlain) {
    for (int plain : {1, 0}) {
        SCOPED_TRACE(plain ? "plain" : "with the shift");
        // The plain case runs first; the flag is an int read as true or false.
        hud->State().exitTooltipPlain = plain;
        hud->State().exitHover = cHudState::HOVER_SEEN;
        ShowPair(OVERLAY_EXIT_BACK, OVERLAY_EXIT_TEXT, L"Go to lower deck", 0.61f, 0.1f);
        // The scene-name pair is only made visible; its size and text play no part in where it
        // goes.
        Overlay(OVERLAY_SCENE_NAME_TEXT)->SetVisible(true);
        Overlay(OVERLAY_SCENE_NAME_BACK)->SetVisible(true);
        At(0.1f, 0.2f);
        Frame();
        const float dx = plain ? 0.0f : -0.075f;
        const D3DXVECTOR2 centre(0.1f + dx, 0.2f - 0.055f);
        for (int id : {OVERLAY_EXIT_BACK, OVERLAY_EXIT_TEXT}) {
            EXPECT_NEAR(Overlay(id)->GetCenter().x, centre.x, kEps) << id;
            EXPECT_NEAR(Overlay(id)->GetCenter().y, centre.y, kEps) << id;
        }
        // The scene-name parts are placed by their position, not their centre, at fixed offsets
        // from the exit tooltip's centre.
        EXPECT_NEAR(Overlay(OVERLAY_SCENE_NAME_BACK)->GetPosition().x, centre.x - 0.315f, kEps);
        EXPECT_NEAR(Overlay(OVERLAY_SCENE_NAME_BACK)->GetPosition().y, centre.y + 0.084f, kEps);
        EXPECT_NEAR(Overlay(OVERLAY_SCENE_NAME_TEXT)->GetPosition().x, centre.x - 0.11f, kEps);
        EXPECT_NEAR(Overlay(OVERLAY_SCENE_NAME_TEXT)->GetPosition().y, centre.y + 0.07f, kEps);
        // 0.61 × 20/61 = 0.2, so the stored half width is 0.2 when plain and 0.125 once the −0.075
        // shift is folded in.
        EXPECT_NEAR(hud->State().tooltipHalfWidth, 0.61f * 20.0f / 61.0f + dx, kEps);
    }
}

// ---------------------------------------------------------------------------------------------
// Hover states

TEST_F(HudTooltips, AnUnrenewedHoverFadesThePairOutAndTheEyeHoverKeepsItAndTheEyeCursor) {
    struct Case {
        const char* name;
        int back;
        int text;
        // A pointer to member lets one loop drive each of the three hover fields.
        int cHudState::*hover;
    };
    const Case cases[] = {
        {"location", OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT, &cHudState::locationHover},
        {"exit", OVERLAY_EXIT_BACK, OVERLAY_EXIT_TEXT, &cHudState::exitHover},
        {"hotspot", OVERLAY_HOTSPOT_BACK, OVERLAY_HOTSPOT_TEXT, &cHudState::hotspotHover},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cHudState& s = hud->State();
        ShowPair(c.back, c.text, L"Deck", 0.6f, 0.1f);
        s.*c.hover = cHudState::HOVER_EYE;
        // Cleared so that the count below covers only these 20 frames.
        twtest::ClearRecordedEvents();
        // HOVER_EYE is not consumed: it holds on every frame, asks for the eye cursor each time
        // and keeps the pair shown.
        Frames(20);
        EXPECT_EQ(Count(EV_CURSOR_EYE), 20);
        EXPECT_EQ(s.*c.hover, cHudState::HOVER_EYE);
        EXPECT_TRUE(Overlay(c.back)->IsVisible());

        s.*c.hover = cHudState::HOVER_SEEN;
        // One frame turns the seen hover into none while the pair is still visible; the following
        // 15 frames fade it to alpha 0 and hide both parts.
        Frame();
        EXPECT_EQ(s.*c.hover, cHudState::HOVER_NONE);
        EXPECT_TRUE(Overlay(c.back)->IsVisible());
        Frames(15);
        EXPECT_FALSE(Overlay(c.back)->IsVisible());
        EXPECT_FALSE(Overlay(c.text)->IsVisible());
        EXPECT_NEAR(Overlay(c.back)->GetAlpha(), 0.0f, kEps);
        // SetUp sets alpha only once, so the faded pair is brought back to full alpha before the
        // next case.
        Overlay(c.back)->SetAlpha(1.0f);
        Overlay(c.text)->SetAlpha(1.0f);
    }
}

TEST_F(HudTooltips, PointingHandFollowsTheCursorWhileHoveredAndFadesOutAfter) {
    iGUIComponent* hand = Overlay(OVERLAY_POINTING_HAND);
    hand->SetVisible(true);
    hud->State().targetHover = cHudState::HOVER_SEEN;
    At(-0.2f, 0.3f);
    Frame();
    // The hand is centred on the cursor, and the frame consumes its hover just as it does the
    // tooltip hovers.
    EXPECT_NEAR(hand->GetCenter().x, -0.2f, kEps);
    EXPECT_NEAR(hand->GetCenter().y, 0.3f, kEps);
    EXPECT_EQ(hud->State().targetHover, cHudState::HOVER_NONE);
    Frames(15);
    EXPECT_FALSE(hand->IsVisible());
}

// ---------------------------------------------------------------------------------------------
// Held item

TEST_F(HudTooltips, HeldItemAndItsDescriptionFollowTheCursorInsideTheScreen) {
    iGUIComponent* picture = Ensure(MENU_ITEM_TOOLTIP, 0);
    iGUIComponent* shadow = Ensure(MENU_ITEM_TOOLTIP, 1);
    iGUIComponent* box = Ensure(MENU_ITEM_TOOLTIP, 8);
    cText* name = iGUIComponent::AsText(Ensure(MENU_ITEM_TOOLTIP, 9, true));
    cInventoryObject item;
    // The name given here is the text the description shows below.
    item.Init(4001, D3DXVECTOR2(0.1f, 0.1f), 0, L"data/items/rope.png", L"Rope", 0, -1, D3DXVECTOR2(0.0f, 0.0f));
    g_itemAtCursor = &item;
    hud->State().itemFollowsCursor = true;
    hud->State().itemTooltipHide = false;
    for (iGUIComponent* c : {picture, shadow, box, static_cast<iGUIComponent*>(name)}) c->SetVisible(true);
    box->SetSize(0.3f, 0.1f);

    struct Case {
        const char* name;
        D3DXVECTOR2 cursor;
        D3DXVECTOR2 corner;  // the box's top-left corner
    };
    // The box's corner is normally the cursor plus (0.05, −0.05); at the right edge it moves 0.36
    // left, to right − 0.41, and at the bottom it is raised 0.2, to bottom + 0.25.
    const Case cases[] = {
        {"room everywhere", {0.0f, 0.0f}, {0.05f, -0.05f}},
        {"at the right edge", {right - 0.1f, 0.0f}, {right - 0.1f + 0.05f - 0.36f, -0.05f}},
        {"at the bottom", {0.0f, bottom + 0.1f}, {0.05f, bottom + 0.05f + 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(c.cursor.x, c.cursor.y);
        Frame();
        // The picture and the shadow stay on the cursor in every case; only the description box is
        // clamped.
        EXPECT_NEAR(picture->GetCenter().x, c.cursor.x, kEps);
        EXPECT_NEAR(shadow->GetCenter().y, c.cursor.y, kEps);
        EXPECT_NEAR(box->GetPosition().x, c.corner.x, kEps);
        EXPECT_NEAR(box->GetPosition().y, c.corner.y, kEps);
        // The name starts at the box's left edge.
        EXPECT_NEAR(name->GetPosition().x, c.corner.x, kEps);
    }
    EXPECT_STREQ(name->GetText(), L"Rope");
    // The same name in other letters is left as it is.
    name->SetText(L"ROPE");
    Frame();
    EXPECT_STREQ(name->GetText(), L"ROPE");

    // A used-up item hides the description, which keeps its text.
    hud->State().itemTooltipHide = true;
    // The item is cleared here as well, so the frame sees both no item and the hide flag.
    g_itemAtCursor = nullptr;
    Frame();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(name->IsVisible());
    EXPECT_STREQ(name->GetText(), L"ROPE");
}

// ---------------------------------------------------------------------------------------------
// Task rows and the hint selection

TEST_F(HudTooltips, TaskRowsNotHoveredThisFrameGetTheirObjectsColourBack) {
    constexpr int kRows = 10;
    cHiddenObject object;
    cHudState& s = hud->State();
    s.hintSelectionPointer = true;
    s.taskRowColor = D3DXVECTOR3(0.5f, 0.5f, 0.5f);
    for (int i = 0; i < kRows; ++i) {
        // Task rows are panel ids 110 to 119.
        iGUIComponent* row = Ensure(MENU_HUD_PANEL, 110 + i, true);
        row->SetVisible(true);
        row->SetAlpha(1.0f);
        row->SetColor(0.1f, 0.2f, 0.3f);
        row->SetOffset(D3DXVECTOR2(0.02f, 0.0f));
        // Row 9 has no object, so its colour falls back to taskRowColor.
        s.taskRowObjects[i] = i == 9 ? nullptr : &object;
    }
    // Flag 0 marks a row as hovered this frame.
    Component(MENU_HUD_PANEL, 112)->SetFlag(0, true);  // hovered this frame
    Frame();
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        iGUIComponent* row = Component(MENU_HUD_PANEL, 110 + i);
        // The hovered row keeps the colour and offset set above; every other row gets its object's
        // name colour with a zero offset, or taskRowColor when it has no object.
        const D3DXVECTOR3 expected = i == 2 ? D3DXVECTOR3(0.1f, 0.2f, 0.3f)
                                            : (i == 9 ? s.taskRowColor : object.GetNameColor());
        EXPECT_NEAR(row->GetColor().x, expected.x, kEps);
        EXPECT_NEAR(row->GetColor().z, expected.z, kEps);
        EXPECT_NEAR(row->GetOffset().x, i == 2 ? 0.02f : 0.0f, kEps);
        // Every flag is cleared, so a row counts as hovered only in the frame its flag was set.
        EXPECT_FALSE(row->GetFlag(0));
    }
    // The row without an object is reported each frame it is restored.
    EXPECT_EQ(Errors("cUICartridge", 7908), 1);
}

TEST_F(HudTooltips, HintSelectionTooltipFollowsTheCursorAndHidesOverThePanel) {
    // The background's tag tracks the tooltip: it is 1 after the tooltip has shown at the cursor
    // and 2 after it has hidden over the panel.
    iGUIComponent* back = Ensure(MENU_HUD_PANEL, 19006);
    iGUIComponent* text = Ensure(MENU_HUD_PANEL, 19007, true);
    back->SetTag(0);
    back->SetAlpha(0.0f);
    text->SetAlpha(0.0f);
    hud->State().hintSelectionPointer = true;
    At(0.2f, 0.1f);
    // 20 frames are enough for both alphas to reach 1.
    Frames(20);
    EXPECT_EQ(back->GetTag(), 1);
    EXPECT_NEAR(back->GetAlpha(), 1.0f, kEps);
    EXPECT_NEAR(text->GetAlpha(), 1.0f, kEps);
    // The background sits at cursor + (−0.045, −0.03) and the text at cursor + (0.05, −0.035).
    EXPECT_NEAR(back->GetPosition().x, 0.2f - 0.045f, kEps);
    EXPECT_NEAR(back->GetPosition().y, 0.1f - 0.03f, kEps);
    EXPECT_NEAR(text->GetPosition().x, 0.2f + 0.05f, kEps);
    EXPECT_NEAR(text->GetPosition().y, 0.1f - 0.035f, kEps);
    // At x −0.6 the cursor is over the panel, where the tooltip fades out and its tag becomes 2.
    At(-0.6f, 0.1f);
    Frames(20);
    EXPECT_EQ(back->GetTag(), 2);
    EXPECT_NEAR(back->GetAlpha(), 0.0f, kEps);
    // Not while the selection pointer is off.
    hud->State().hintSelectionPointer = false;
    At(0.3f, 0.3f);
    Frames(20);
    // With the pointer off, nothing moves: the tag stays 2 and the background stays where the
    // cursor was at x −0.6.
    EXPECT_EQ(back->GetTag(), 2);
    EXPECT_NEAR(back->GetPosition().x, -0.6f - 0.045f, kEps);
}

TEST_F(HudTooltips, RedCursorTooltipStaysItsFramesThenFadesOut) {
    iGUIComponent* back = Ensure(MENU_HUD_PANEL, 190060);
    iGUIComponent* text = Ensure(MENU_HUD_PANEL, 190070, true);
    back->SetAlpha(1.0f);
    text->SetAlpha(1.0f);
    cHudState& s = hud->State();
    // The counter drops by one each frame: from 2 to 1 after one frame and to −1 after two more;
    // 15 frames later it reads −2 and both alphas are 0.
    s.cursorTooltipFrames = 2;
    s.cursorTooltipOffset = D3DXVECTOR2(0.1f, 0.0f);
    At(0.0f, 0.0f);
    Frame();
    // The background's x is the cursor plus the offset less 0.06; the text's y is the cursor less
    // 0.0125.
    EXPECT_NEAR(back->GetPosition().x, 0.1f - 0.06f, kEps);
    EXPECT_NEAR(text->GetPosition().y, -0.0125f, kEps);
    EXPECT_EQ(s.cursorTooltipFrames, 1);
    At(0.2f, 0.0f);
    Frames(2);
    EXPECT_EQ(s.cursorTooltipFrames, -1);
    // While it counts down, the tooltip still follows the cursor: 0.2 + 0.1 − 0.06.
    EXPECT_NEAR(back->GetPosition().x, 0.3f - 0.06f, kEps);
    Frames(15);
    EXPECT_EQ(s.cursorTooltipFrames, -2);
    EXPECT_NEAR(back->GetAlpha(), 0.0f, kEps);
    EXPECT_NEAR(text->GetAlpha(), 0.0f, kEps);
}

}  // namespace

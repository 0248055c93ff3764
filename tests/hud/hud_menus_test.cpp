// The HUD's menus as its Load leaves them: nothing shown, every component where the handlers and
// the levels expect it, the slot pictures that only take clicks, the saved states and the tick.

#include "engine/core/screenCoords.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cPathEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/cText.h"
#include "hud/HudTest.h"
#include "platform/win32.h"

using namespace hudtest;

namespace {

constexpr float kEps = 1e-4f;

using HudMenus = HudTest;

// The fifteen menu ids the HUD's Load is expected to build; the count table in
// ComponentCountsMatchTheTables lists the same fifteen.
const int kHudMenus[] = {MENU_HUD_PANEL,      MENU_SKIP_COST_DIALOG, MENU_SKIP_DIALOG,  MENU_PAUSE,
                         MENU_HUD_OPTIONS,    MENU_STAGE_COMPLETE,   MENU_TIME_OUT,     MENU_HINT_SPOTLIGHT,
                         MENU_SEARCH_MARK,    MENU_TIP_WINDOW,       MENU_HUD_OVERLAY,  MENU_ITEM_TOOLTIP,
                         MENU_FADER,          MENU_TIP_BACKDROP,     MENU_CLICK_MARKER};

// Checks four things for each menu: it exists, it has at least one component, it starts hidden,
// and no component id appears twice within it.
TEST_F(HudMenus, BuildsEveryMenuAndShowsNone) {
    for (int id : kHudMenus) {
        cGUIMenu* menu = gui->GetMenu(id);
        // ASSERT rather than EXPECT, because the following lines would dereference a null menu;
        // streaming the id names the failing menu.
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_GT(menu->GetComponentCount(), 0) << id;
        EXPECT_FALSE(gui->IsMenuShown(id)) << id;
        // RepeatedIds returns the ids that occur more than once in the menu, so an empty vector
        // means every id is unique.
        EXPECT_EQ(RepeatedIds(id), std::vector<int>{}) << id;
    }
    // Beyond each menu being hidden, the GUI's shown list as a whole must be empty after Load.
    EXPECT_EQ(gui->GetShownCount(), 0);
    // Load posts nothing but the tick, which has not come round yet.
    EXPECT_TRUE(twtest::RecordedIds().empty());
}

TEST_F(HudMenus, ComponentCountsMatchTheTables) {
    // Pairs a menu id with the exact component count Load gives it.
    struct Case {
        int menu;
        int count;
    };
    // The panel has 54 single components, the ten task rows and the ten cross-out strokes; each
    // dialog frame 7 (5 without the ornament).
    const Case cases[] = {
        {MENU_HUD_PANEL, 54 + 10 + 10}, {MENU_SKIP_COST_DIALOG, 7 + 5}, {MENU_SKIP_DIALOG, 7 + 3},
        {MENU_PAUSE, 7 + 5},            {MENU_HUD_OPTIONS, 5 + 11},     {MENU_STAGE_COMPLETE, 11},
        {MENU_TIME_OUT, 8},                {MENU_HINT_SPOTLIGHT, 25},       {MENU_SEARCH_MARK, 1},
        {MENU_TIP_WINDOW, 15},             {MENU_HUD_OVERLAY, 20 + 13},     {MENU_ITEM_TOOLTIP, 6},
        {MENU_FADER, 1},                   {MENU_TIP_BACKDROP, 1},          {MENU_CLICK_MARKER, 4},
    };
    // Each expected count is written as the sum from the comment above, e.g. the panel 54 + 10 +
    // 10 = 74 and the skip cost dialog 7 + 5 = 12; the options dialog's 5 is the frame without its
    // ornament.
    for (const Case& c : cases) EXPECT_EQ(gui->GetMenu(c.menu)->GetComponentCount(), c.count) << c.menu;
}

// Top-left corners, and the click event where the component has one. With no texture list every
// picture is the 0.1 x 0.1 placeholder, so sizes read from pictures are 0.1.
struct PlaceCase {
    // Menu that holds the component.
    int menu;
    // Component id within that menu, as Component looks it up.
    int id;
    // Expected top-left corner in world coordinates, compared within kEps.
    float x, y;
    // Event id the component posts on a click, or -1 where it posts none.
    int click;
};

// Combines the loaded HUD fixture with a PlaceCase parameter, so each entry in the Table
// instantiation runs as its own test.
class HudMenusPlaced : public HudTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(HudMenusPlaced, ComponentStandsWhereTheHandlersExpectIt) {
    const PlaceCase& c = GetParam();
    iGUIComponent* component = Component(c.menu, c.id);
    ASSERT_NE(component, nullptr);
    // Confirms the lookup returned the component carrying that id, not merely some non-null
    // component.
    EXPECT_EQ(component->GetId(), c.id);
    EXPECT_NEAR(component->GetPosition().x, c.x, kEps);
    EXPECT_NEAR(component->GetPosition().y, c.y, kEps);
    // A -1 expectation means GetEventId must report no click event at all, not just a different
    // one.
    EXPECT_EQ(component->GetEventId(iGUIComponent::EVENT_CLICK), c.click);
}

// The hint rows step down 0.045 each from row 110 at y 0.09: row 113 sits at 0.09 - 3 * 0.045 =
// -0.045 and row 119 at 0.09 - 0.405 = -0.315. Entries written as a point minus or plus 0.05 are
// shifted by half the 0.1 placeholder size, e.g. -0.6418 - 0.05 = -0.6918. Hint button 2 and skip
// button 22222 share one corner.
INSTANTIATE_TEST_SUITE_P(
    Table, HudMenusPlaced,
    ::testing::Values(PlaceCase{MENU_HUD_PANEL, 18006, -0.5177f, 0.5774f, -1},
                      PlaceCase{MENU_HUD_PANEL, 910, -0.7708f, 0.3301f, -1},
                      PlaceCase{MENU_HUD_PANEL, 904, 0.687f, 0.62f, EV_TRAVEL_BACK},
                      PlaceCase{MENU_HUD_PANEL, 4, -0.6659f, 0.5716f, -1},
                      PlaceCase{MENU_HUD_PANEL, 88, -0.7438f, 0.5764f, EV_OPEN_SHIPYARD},
                      PlaceCase{MENU_HUD_PANEL, 12, -0.747f, 0.283f, EV_INVENTORY_BACK},
                      PlaceCase{MENU_HUD_PANEL, 110, -0.74f, 0.09f, EV_HINT_ROW_CLICK},
                      PlaceCase{MENU_HUD_PANEL, 113, -0.74f, 0.09f - 3 * 0.045f, EV_HINT_ROW_CLICK},
                      PlaceCase{MENU_HUD_PANEL, 119, -0.74f, 0.09f - 9 * 0.045f, EV_HINT_ROW_CLICK},
                      PlaceCase{MENU_HUD_PANEL, 139, -0.725f, -0.012f, -1},
                      PlaceCase{MENU_HUD_PANEL, 1, -0.6418f - 0.05f, -0.4686f + 0.05f, -1},
                      PlaceCase{MENU_HUD_PANEL, 2, -0.7361f, -0.4648f, EV_HINT_REQUEST},
                      PlaceCase{MENU_HUD_PANEL, 22222, -0.7361f, -0.4648f, EV_SKIP_CLICKED},
                      PlaceCase{MENU_HUD_PANEL, 3, -0.6168f, -0.4551f, EV_PAUSE_BUTTON},
                      PlaceCase{MENU_SKIP_COST_DIALOG, 4, -0.1097f, -0.0346f, EV_SKIP_YES},
                      PlaceCase{MENU_SKIP_DIALOG, 5, -0.1039f, -0.0933f, EV_SKIP_NO},
                      PlaceCase{MENU_PAUSE, 110, -0.1087f, 0.332f, -1},
                      PlaceCase{MENU_PAUSE, 2, -0.0962f, 0.0731f, EV_PAUSE_CONTINUE},
                      PlaceCase{MENU_PAUSE, 33, 0.2762f, 0.3474f, EV_PAUSE_HELP},
                      PlaceCase{MENU_HUD_OPTIONS, 11, -0.1025f, -0.1116f, EV_TOGGLE_WIDESCREEN},
                      PlaceCase{MENU_HUD_OPTIONS, 6, -0.1063f, -0.179f, EV_OPTIONS_BACK},
                      PlaceCase{MENU_STAGE_COMPLETE, 0, 0.1366f - 0.05f, 0.0154f + 0.05f, -1},
                      PlaceCase{MENU_STAGE_COMPLETE, 111, -0.0962f, -0.0077f, EV_STAGE_CONTINUE},
                      PlaceCase{MENU_TIME_OUT, 1, -0.1097f, 0.075f, EV_TIME_OUT_CONTINUE},
                      PlaceCase{MENU_TIME_OUT, 1234, 0.1135f, 0.2791f, -1},
                      PlaceCase{MENU_HINT_SPOTLIGHT, 0, -0.1f, 0.1f, -1},
                      PlaceCase{MENU_HINT_SPOTLIGHT, 24, 0.3f, -0.3f, -1},
                      PlaceCase{MENU_SEARCH_MARK, 0, 0.0f, 0.0f, -1},
                      PlaceCase{MENU_TIP_WINDOW, 107, 0.458f, -0.3464f, -1},
                      PlaceCase{MENU_TIP_WINDOW, 103, -0.2511f, -0.3936f, EV_TIP_CLOSE},
                      PlaceCase{MENU_TIP_WINDOW, 200, -0.747f, 0.283f, EV_TIP_PREVIOUS_PAGE},
                      PlaceCase{MENU_HUD_OVERLAY, FLIGHT_FLASH + FLIGHT_COMPONENT_STEP * 4, -0.497f, 0.031f, -1},
                      PlaceCase{MENU_HUD_OVERLAY, 4, 0.0f, 0.0f, -1},
                      PlaceCase{MENU_ITEM_TOOLTIP, 0, 0.0f, 0.0f, -1}));

// The fader and the tip backdrop each consist of one black picture, from the screen origin across
// the whole screen size in world units.
TEST_F(HudMenus, ScreenCoveringPicturesSpanTheBackBuffer) {
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    // Both menus are checked the same way, since each has a single component 0.
    for (int menu : {MENU_FADER, MENU_TIP_BACKDROP}) {
        iGUIComponent* black = Component(menu, 0);
        ASSERT_NE(black, nullptr);
        EXPECT_NEAR(black->GetPosition().x, origin.x, kEps);
        EXPECT_NEAR(black->GetPosition().y, origin.y, kEps);
        EXPECT_NEAR(black->GetSize().x, screen.x, kEps);
        EXPECT_NEAR(black->GetSize().y, screen.y, kEps);
        // Pure black, so whatever dims the screen does it through alpha and not through colour.
        EXPECT_EQ(black->GetColor(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    }
    // Only the left edge, the full height and the click event are checked for the click marker's
    // hotspot; its y and width are left free.
    iGUIComponent* hotspot = Component(MENU_CLICK_MARKER, 0);
    EXPECT_NEAR(hotspot->GetPosition().x, origin.x, kEps);
    EXPECT_NEAR(hotspot->GetSize().y, screen.y, kEps);
    EXPECT_EQ(hotspot->GetEventId(iGUIComponent::EVENT_CLICK), EV_CLICK_MARKER_CONTINUE);
}

// The initial states the handlers start from.
TEST_F(HudMenus, InitialStatesFollowTheTables) {
    // One row of the initial-state table. Visibility, enabled and alpha are independent here: 904
    // is visible but disabled at half alpha, and 666 is visible and enabled at alpha 0.
    struct Case {
        int menu;
        int id;
        bool visible;
        bool enabled;
        float alpha;
    };
    const Case cases[] = {
        {MENU_HUD_PANEL, 18006, false, true, 0.0f},  {MENU_HUD_PANEL, 904, true, false, 0.5f},
        {MENU_HUD_PANEL, 44, false, true, 1.0f},     {MENU_HUD_PANEL, 8, false, false, 1.0f},
        {MENU_HUD_PANEL, 666, true, true, 0.0f},     {MENU_HUD_PANEL, 115, false, false, 1.0f},
        {MENU_HUD_PANEL, 1717, false, true, 1.0f},   {MENU_HUD_PANEL, 9403, true, true, 0.5f},
        {MENU_TIME_OUT, 111, true, false, 0.0f},     {MENU_STAGE_COMPLETE, 0, true, true, 1.0f},
        {MENU_TIP_WINDOW, 201, false, false, 1.0f},  {MENU_HUD_OVERLAY, OVERLAY_POINTING_HAND, false, true, 0.0f},
        {MENU_HUD_OVERLAY, OVERLAY_EXIT_TEXT, false, true, 1.0f}, {MENU_ITEM_TOOLTIP, 1, false, true, 0.5f},
        {MENU_HUD_OPTIONS, 110, true, true, 0.9f},
    };
    // The menu/id pair is streamed with each expectation, so a failing row names itself.
    for (const Case& c : cases) {
        iGUIComponent* component = Component(c.menu, c.id);
        ASSERT_NE(component, nullptr) << c.menu << "/" << c.id;
        EXPECT_EQ(component->IsVisible(), c.visible) << c.menu << "/" << c.id;
        EXPECT_EQ(component->IsEnabled(), c.enabled) << c.menu << "/" << c.id;
        // EXPECT_FLOAT_EQ suffices, since these alphas come straight from the tables rather than
        // from arithmetic.
        EXPECT_FLOAT_EQ(component->GetAlpha(), c.alpha) << c.menu << "/" << c.id;
    }
    // Panel component 130 and the overlay's pointing hand share layer 1011; click marker component
    // 3 sits at 1000.
    EXPECT_EQ(Component(MENU_HUD_PANEL, 130)->GetLayer(), 1011);
    EXPECT_EQ(Component(MENU_HUD_OVERLAY, OVERLAY_POINTING_HAND)->GetLayer(), 1011);
    EXPECT_EQ(Component(MENU_CLICK_MARKER, 3)->GetLayer(), 1000);
    // Tags start as the tables give them: 1 on the stage-complete continue button, 0 on panel
    // component 19006.
    EXPECT_EQ(Component(MENU_STAGE_COMPLETE, 111)->GetTag(), 1);
    EXPECT_EQ(Component(MENU_HUD_PANEL, 19006)->GetTag(), 0);
}

// slotPoint, kept in the HUD state, must be the midpoint of the centres of scroll buttons 12 and
// 13. Slot picture 10 is centred on it in x, and picture 11 sits 0.05 to its left at the same
// height.
TEST_F(HudMenus, SlotPointLiesBetweenTheScrollButtons) {
    const D3DXVECTOR2 back = Component(MENU_HUD_PANEL, 12)->GetCenter();
    const D3DXVECTOR2 next = Component(MENU_HUD_PANEL, 13)->GetCenter();
    const D3DXVECTOR2 slot = hud->State().slotPoint;
    EXPECT_NEAR(slot.x, (back.x + next.x) / 2.0f, kEps);
    EXPECT_NEAR(slot.y, (back.y + next.y) / 2.0f, kEps);
    EXPECT_NEAR(Component(MENU_HUD_PANEL, 10)->GetCenter().x, slot.x, kEps);
    EXPECT_NEAR(Component(MENU_HUD_PANEL, 11)->GetCenter().x, slot.x - 0.05f, kEps);
    EXPECT_NEAR(Component(MENU_HUD_PANEL, 11)->GetCenter().y, slot.y, kEps);
}

// Slot pictures 10 and 11 keep alpha 1 but a final alpha of 0, so they never appear on screen.
// They still answer hit tests, but only inside a fixed rectangle that ignores where the picture
// currently is.
TEST_F(HudMenus, SlotPicturesNeverDrawButTakeClicksInTheirFixedRectangle) {
    // Inside the fixed rectangle but left of both pictures' boxes; inside 10's box but below the rectangle.
    const D3DXVECTOR2 insideRect(-0.68f, 0.25f);
    const D3DXVECTOR2 insideBoxOnly(-0.565f, 0.2f);
    for (int id : {10, 11}) {
        iGUIComponent* slot = Component(MENU_HUD_PANEL, id);
        ASSERT_NE(slot, nullptr);
        // GetAlpha reports the stored value, while GetFinalAlpha is the one that is forced to 0.
        EXPECT_FLOAT_EQ(slot->GetAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(slot->GetFinalAlpha(), 0.0f) << id;
        EXPECT_TRUE(slot->HitTest(insideRect.x, insideRect.y)) << id;
        // A point inside picture 10's own box does not count, because the box is not what the hit
        // test uses.
        EXPECT_FALSE(slot->HitTest(insideBoxOnly.x, insideBoxOnly.y)) << id;
        // The rectangle does not follow the picture.
        slot->SetCenter(D3DXVECTOR2(0.5f, -0.5f));
        EXPECT_TRUE(slot->HitTest(insideRect.x, insideRect.y)) << id;
        // After the move, the picture's new centre is outside the rectangle, so it does not hit.
        EXPECT_FALSE(slot->HitTest(0.5f, -0.5f)) << id;
    }
    // The panel is shown so the release below reaches its components. Events are cleared so each
    // count reflects one release only; the pictures stay moved from the loop above, which the
    // rectangle ignores.
    gui->ShowMenu(MENU_HUD_PANEL, false, true);
    twtest::ClearRecordedEvents();
    gui->OnMouseReleased(insideRect.x, insideRect.y);
    EXPECT_EQ(Count(EV_TAKE_ITEM), 2);  // both slot pictures answer
    twtest::ClearRecordedEvents();
    gui->OnMouseReleased(insideBoxOnly.x, insideBoxOnly.y);
    // The release below the rectangle, yet inside picture 10's original box, posts no take event
    // at all.
    EXPECT_EQ(Count(EV_TAKE_ITEM), 0);
}

// Task text 100 is built without a scaled shadow, while counter 101 is built with one.
// RestoreState must return each to its own built look.
TEST_F(HudMenus, TaskTextRestoresToItsPlainLookWhileTheCounterKeepsItsShadow) {
    auto* text = iGUIComponent::AsText(Component(MENU_HUD_PANEL, 100));
    auto* counter = iGUIComponent::AsText(Component(MENU_HUD_PANEL, 101));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(counter, nullptr);
    // The counter's scaled shadow is part of its built state, before any handler touches it.
    EXPECT_TRUE(counter->IsShadowScaled());
    // A handler gives both a larger shadow, then restores them.
    for (cText* t : {text, counter}) {
        // Both texts get the same larger shadow and a new size, so only their saved states can
        // tell them apart after restoring.
        t->SetShadow(1.0f, D3DXVECTOR2(0.01f, 0.01f), 0xFF000000u, D3DXVECTOR2(2.0f, 2.0f));
        t->SetSize(0.4f, 0.3f);
        t->RestoreState();
    }
    EXPECT_FALSE(text->IsShadowScaled());
    EXPECT_FALSE(text->IsTextScaled());
    EXPECT_TRUE(counter->IsShadowScaled());
    // _11 and _22 are the x and y diagonal of the shadow scale matrix, so the counter's restored
    // shadow is scaled 1.1 on both axes.
    EXPECT_NEAR(counter->GetShadowScaleMatrix()._11, 1.1f, kEps);
    EXPECT_NEAR(counter->GetShadowScaleMatrix()._22, 1.1f, kEps);
}

// Each ornament is a frame animation with a fixed frame count from its list, e.g. the dialog
// ornaments run 51 frames and the tip window's runs 49.
TEST_F(HudMenus, OrnamentsRunTheirFrameLists) {
    struct Case {
        int menu;
        int id;
        int frames;
    };
    const Case cases[] = {{MENU_SKIP_COST_DIALOG, 2, 51}, {MENU_SKIP_DIALOG, 2, 51}, {MENU_PAUSE, 6, 51},
                          {MENU_TIP_WINDOW, 107, 49},     {MENU_HUD_PANEL, 1, 4},    {MENU_STAGE_COMPLETE, 1234, 5},
                          {MENU_HUD_OVERLAY, OVERLAY_POINTING_HAND, 2}};
    for (const Case& c : cases) {
        // AsFrameAnimation yields null for a component of another kind, which is why the ASSERT
        // guards the count read.
        cFrameAnimation* animation = iGUIComponent::AsFrameAnimation(Component(c.menu, c.id));
        ASSERT_NE(animation, nullptr) << c.menu << "/" << c.id;
        EXPECT_EQ(animation->GetFrameCount(), c.frames) << c.menu << "/" << c.id;
    }
    // The options dialog's frame has no ornament.
    EXPECT_EQ(iGUIComponent::AsFrameAnimation(Component(MENU_HUD_OPTIONS, 6)), nullptr);
}

// Sheet 100 of each dialog is cropped to a pixel height that differs per dialog, yet all four
// sheets are centred at (0.14, 0).
TEST_F(HudMenus, DialogSheetsAreCroppedToTheirHeight) {
    struct Case {
        int menu;
        int pixels;
    };
    for (const Case& c : {Case{MENU_SKIP_COST_DIALOG, 300}, Case{MENU_SKIP_DIALOG, 250}, Case{MENU_PAUSE, 310},
                          Case{MENU_HUD_OPTIONS, 340}}) {
        iGUIComponent* sheet = Component(c.menu, 100);
        ASSERT_NE(sheet, nullptr);
        // PixelsToWorldSize(0, pixels) converts the pixel height alone; the sheet's width is not
        // checked.
        EXPECT_NEAR(sheet->GetSize().y, PixelsToWorldSize(0, c.pixels).y, kEps) << c.menu;
        EXPECT_NEAR(sheet->GetCenter().x, 0.14f, kEps) << c.menu;
        EXPECT_NEAR(sheet->GetCenter().y, 0.0f, kEps) << c.menu;
    }
}

// OnKey returns the event a component posts for a key. Each listed button must answer Escape with
// its own click event.
TEST_F(HudMenus, EscapeReachesTheBoundButtons) {
    struct Case {
        int menu;
        int id;
        int event;
    };
    for (const Case& c : {Case{MENU_TIP_WINDOW, 103, EV_TIP_CLOSE}, Case{MENU_PAUSE, 2, EV_PAUSE_CONTINUE},
                          Case{MENU_SKIP_COST_DIALOG, 5, EV_SKIP_NO}, Case{MENU_TIME_OUT, 1, EV_TIME_OUT_CONTINUE}}) {
        iGUIComponent* button = Component(c.menu, c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->OnKey(VK_ESCAPE), c.event) << c.menu << "/" << c.id;
    }
    // Pause menu component 1 must not answer Escape with the save-and-exit event, so Escape alone
    // cannot end the game from the pause menu.
    EXPECT_NE(Component(MENU_PAUSE, 1)->OnKey(VK_ESCAPE), EV_PAUSE_SAVE_EXIT);
}

TEST_F(HudMenus, EmittersAreOfTheirKindAndStopped) {
    // dynamic_cast confirms the concrete emitter class, which AsParticleEmitter below does not
    // distinguish.
    EXPECT_NE(dynamic_cast<cShapeEmitter*>(Component(MENU_HUD_PANEL, 1618)), nullptr);
    EXPECT_NE(dynamic_cast<cPathEmitter*>(Component(MENU_HUD_OVERLAY, OVERLAY_BONUS_CONTOUR)), nullptr);
    struct Case {
        int menu;
        int id;
        int limit;
    };
    // Every emitter listed starts stopped. Each is capped at 256 particles, except the click
    // marker's, which is capped at 32.
    for (const Case& c : {Case{MENU_HUD_PANEL, 4444, 256}, Case{MENU_HUD_PANEL, 16, 256},
                          Case{MENU_HUD_OVERLAY, FLIGHT_BURST + FLIGHT_COMPONENT_STEP * 2, 256},
                          Case{MENU_HUD_OVERLAY, OVERLAY_BONUS_SPARKS, 256}, Case{MENU_ITEM_TOOLTIP, 10, 256},
                          Case{MENU_CLICK_MARKER, 3, 32}}) {
        cParticleEmitter* emitter = iGUIComponent::AsParticleEmitter(Component(c.menu, c.id));
        ASSERT_NE(emitter, nullptr) << c.menu << "/" << c.id;
        EXPECT_FALSE(emitter->IsActive()) << c.menu << "/" << c.id;
        EXPECT_EQ(emitter->GetMaxParticles(), c.limit) << c.menu << "/" << c.id;
    }
    // Emitter 4445 emits from x -0.517 in world units.
    EXPECT_NEAR(iGUIComponent::AsParticleEmitter(Component(MENU_HUD_PANEL, 4445))->GetEmitPosition().x, -0.517f, kEps);
}

// RestoreAllStates on a menu restores each of its components, while RestoreState on one component
// restores only that component.
TEST_F(HudMenus, SavedMenusReturnToTheirBuiltState) {
    cGUIMenu* fader = gui->GetMenu(MENU_FADER);
    iGUIComponent* black = Component(MENU_FADER, 0);
    black->SetAlpha(0.3f);
    black->SetVisible(false);
    fader->RestoreAllStates();
    // The fader picture's saved state is full alpha and visible, so it comes back from 0.3 and
    // hidden.
    EXPECT_FLOAT_EQ(black->GetAlpha(), 1.0f);
    EXPECT_TRUE(black->IsVisible());

    // Row 112 lies between the rows checked in the placement table and shares their x of -0.74.
    iGUIComponent* row = Component(MENU_HUD_PANEL, 112);
    ASSERT_NE(row, nullptr);
    row->SetVisible(true);
    row->SetPosition(D3DXVECTOR2(0.0f, 0.0f));
    row->RestoreState();
    EXPECT_FALSE(row->IsVisible());
    EXPECT_NEAR(row->GetPosition().x, -0.74f, kEps);
}

TEST_F(HudMenus, TickPostsEverySecondWhetherActiveOrNot) {
    twtest::ClearRecordedEvents();
    Frames(3, 0.25);
    EXPECT_EQ(Count(EV_HUD_TICK), 0);
    Frame(0.25);
    EXPECT_EQ(Count(EV_HUD_TICK), 1);
    Frames(8, 0.25);
    EXPECT_EQ(Count(EV_HUD_TICK), 3);
    // The ticks above were posted with the HUD still inactive.
    EXPECT_FALSE(hud->IsActive());
}

}  // namespace

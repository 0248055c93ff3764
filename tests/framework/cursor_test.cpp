// The custom cursor: the pointer position, hover cursors, fades, the offset mode, the top edge,
// the auxiliary copies and the automatic move of the real pointer.
#include "framework/FrameworkTest.h"

#include <cmath>

#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "game/play/CursorIds.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"
#include "platform/win32.h"

using namespace fwtest;
using namespace twtest;

namespace {
// Runs code in its Update, after the cursor's own Update of the same frame (as the HUD does).
class LaterCartridge : public iCartridge {
public:
    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    // An unset onUpdate makes this a no-op; tests assign it to run checks or to post events once
    // per frame.
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnEvent(int, void*, int) override {}
    std::function<void()> onUpdate;
};

}  // namespace

// Starts the framework with the default data set and gives short access to the cursor cartridge
// and its picture components by id.
class CursorTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BuildData();
    }

    // The helper cartridge is registered and activated after the framework is up. That is what
    // places its Update after the cursor's in each frame.
    void Start() {
        StartFramework(true);
        PointAt(400, 300);
        later.Register(900400);
        g_cartridgeManager.ActivateCartridge(900400);
        Frames(1);
        // The splash made the cursor invisible; the tests want to see it.
        g_eventQueue.PostEvent(EV_CURSOR_ALPHA, nullptr, 100);
        // Start-up events are dropped, so RecordedCount in a test counts only what the test itself
        // caused.
        g_recorded.clear();
    }

    cCustomMouseCartridge& Cursor() { return Framework()->GetCursor(); }
    iGUIComponent* Part(int id) { return Cursor().GetComponent(id); }
    // GetCursorPos gives screen coordinates. Subtracting the client origin turns them into client
    // pixels, comparable with PointAt values.
    POINT SystemPointer() {
        POINT p{};
        GetCursorPos(&p);
        const RECT& origin = cDirect3D9Graphics::Instance()->GetClientOrigin();
        return POINT{p.x - origin.left, p.y - origin.top};
    }

    LaterCartridge later;
};

TEST_F(CursorTest, CursorMenuHoldsTheFivePictures) {
    Start();
    cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU_CURSOR);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(cGUIManager::Instance()->IsMenuShown(MENU_CURSOR));  // drawn by the framework, not the stack
    // Each of the five ids must exist, and each sits on layer 10000.
    for (int id : {0, 1, 2, 1000, 1001}) {
        ASSERT_NE(menu->GetComponent(id), nullptr) << id;
        EXPECT_EQ(menu->GetComponent(id)->GetLayer(), 10000) << id;
    }
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(0));
    EXPECT_FLOAT_EQ(Part(1)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(1)->GetFinalAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(2)->GetFinalAlpha(), 0.0f);
    EXPECT_EQ(iGUIComponent::AsFrameAnimation(Part(1000))->GetFrameCount(), 21);
    EXPECT_FLOAT_EQ(Part(1000)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(1001)->GetAlpha(), 0.0f);
    // The game draws its own cursor.
    EXPECT_LT(platform::GetCursorDisplayCount(), 0);
}

TEST_F(CursorTest, PointerPositionIsWrittenBeforeLaterCartridgesUpdate) {
    Start();
    // Starting from 99, 99, a cartridge that never saw the new position would fail the check.
    Point2 seen{99.0f, 99.0f};
    later.onUpdate = [&seen]() { seen = g_mousePosition; };
    PointAt(100, 50);
    Frames(1);
    const D3DXVECTOR2 expected = PixelToWorld(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(seen.x, expected.x);
    EXPECT_FLOAT_EQ(seen.y, expected.y);
    // The idle cursor's top-left corner sits at the pointer.
    EXPECT_FLOAT_EQ(Part(0)->GetPosition().x, expected.x);
    EXPECT_FLOAT_EQ(Part(0)->GetPosition().y, expected.y);
}

TEST_F(CursorTest, EyeStaysWhileRenewedAndTheIdleCursorReturnsTwoFramesAfter) {
    Start();
    bool renew = true;
    // The eye event is posted again every frame while renew holds, from inside the later
    // cartridge's Update.
    later.onUpdate = [&renew]() {
        if (renew) g_eventQueue.PostEvent(EV_CURSOR_EYE, nullptr, -1);
    };
    Frames(15);
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(1000));
    EXPECT_FLOAT_EQ(Part(1000)->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Part(0)->GetAlpha(), 0.0f);
    renew = false;
    // After the renewals stop, the eye still shows for one more frame and gives way on the second.
    Frames(1);
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(1000));
    Frames(1);
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(0));
    // At 0.01 s per frame the idle cursor is part way through its fade-in after 5 frames and fully
    // in after 15.
    Frames(5);
    EXPECT_GT(Part(0)->GetAlpha(), 0.2f);
    EXPECT_LT(Part(0)->GetAlpha(), 0.8f);
    Frames(10);
    EXPECT_FLOAT_EQ(Part(0)->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Part(1000)->GetAlpha(), 0.0f);
}

TEST_F(CursorTest, EyeIsIgnoredWhileAnItemHangsAtTheCursor) {
    Start();
    cInventoryObject item;
    g_itemAtCursor = &item;
    // The event's effect is checked right after PostEvent, so the cursor handles it during the
    // post.
    g_eventQueue.PostEvent(EV_CURSOR_EYE, nullptr, -1);
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(0));
    // The item is a local, so the global must not keep pointing at it after the test.
    g_itemAtCursor = nullptr;
}

TEST_F(CursorTest, HandNeedsAProfileWithoutAHeldItem) {
    Start();
    // No profile cartridge is registered yet, so no current profile exists and the hand is
    // refused.
    g_eventQueue.PostEvent(EV_CURSOR_HAND, nullptr, -1);  // no profile
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(0));
    // Registering the profile cartridge gives a current profile to put a held item on.
    g_profileCartridge.Register(CART_PROFILE);
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    cInventoryObject item;
    profile->heldItem = &item;
    g_eventQueue.PostEvent(EV_CURSOR_HAND, nullptr, -1);
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(0));
    profile->heldItem = nullptr;
    g_eventQueue.PostEvent(EV_CURSOR_HAND, nullptr, -1);
    // Only with a profile and no held item does the hand picture (1001) become current, and it
    // carries tag 33.
    EXPECT_EQ(Cursor().GetCurrentItem(), Part(1001));
    EXPECT_EQ(Part(1001)->GetTag(), 33);
}

TEST_F(CursorTest, FadeOutToAQuarterAndANegativeValueKeepsTheAlpha) {
    Start();
    // The value is a percentage, 25 giving a target alpha of 0.25. After 5 frames the alpha is
    // still above 0.3, and after 11 it has reached 0.25.
    g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, 25);
    Frames(5);
    EXPECT_GT(Part(0)->GetAlpha(), 0.3f);
    Frames(6);
    EXPECT_FLOAT_EQ(Part(0)->GetAlpha(), 0.25f);
    // A negative value keeps the present alpha as the target, so 0.25 survives 12 more frames.
    g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, -1);
    Frames(12);
    EXPECT_FLOAT_EQ(Part(0)->GetAlpha(), 0.25f);
    // With a time: the fade takes that long.
    float seconds = 0.5f;
    // The fade-in time comes through the data pointer as seconds. At 0.5 s, 25 frames (0.25 s)
    // leave it under 0.9, and 55 frames reach 1.0.
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, &seconds, -1);
    Frames(25);
    EXPECT_LT(Part(0)->GetAlpha(), 0.9f);
    Frames(30);
    EXPECT_FLOAT_EQ(Part(0)->GetAlpha(), 1.0f);
}

TEST_F(CursorTest, AlphaEventActsAtOnce) {
    Start();
    g_eventQueue.PostEvent(EV_CURSOR_ALPHA, nullptr, 40);
    EXPECT_FLOAT_EQ(Part(0)->GetAlpha(), 0.4f);
}

TEST_F(CursorTest, OffsetModeIsKeptWithinZeroToThree) {
    Start();
    // Each pair is a posted value and the mode expected back: 7 is clamped to 3, -2 to 0, and 0 to
    // 3 pass through.
    const std::pair<int, int> cases[] = {{7, 3}, {-2, 0}, {2, 2}, {3, 3}, {0, 0}};
    for (const auto& c : cases) {
        g_eventQueue.PostEvent(EV_CURSOR_OFFSET_MODE, nullptr, c.first);
        EXPECT_EQ(Cursor().GetOffsetMode(), c.second) << c.first;
    }
}

TEST_F(CursorTest, OffsetModeOneMirrorsTheCursorLeftOfThePointerForOneFrame) {
    Start();
    PointAt(400, 300);
    g_eventQueue.PostEvent(EV_CURSOR_OFFSET_MODE, nullptr, 1);
    Frames(1);
    const D3DXVECTOR2 pointer = PixelToWorld(400.0f, 300.0f);
    // Mode 1 puts the cursor's right edge at the pointer and flips the picture, so the top-left UV
    // x becomes 1.
    EXPECT_NEAR(Part(0)->GetPosition().x, pointer.x - Part(0)->GetSize().x, 1e-6);
    // The mode is back to 0 after the one frame, so the next frame draws the normal cursor again.
    EXPECT_EQ(Cursor().GetOffsetMode(), 0);
    EXPECT_FLOAT_EQ(Part(0)->GetCornerUV(iGUIComponent::CORNER_TOP_LEFT).x, 1.0f);
    Frames(1);
    EXPECT_NEAR(Part(0)->GetPosition().x, pointer.x, 1e-6);
    EXPECT_FLOAT_EQ(Part(0)->GetCornerUV(iGUIComponent::CORNER_TOP_LEFT).x, 0.0f);
}

TEST_F(CursorTest, LeavingThroughTheTopShowsTheSystemCursorButNotThroughASide) {
    Start();
    // The present count is the baseline; each show raises it by one and each hide lowers it by
    // one.
    const int hidden = platform::GetCursorDisplayCount();
    // A pointer off the left side leaves the system cursor hidden.
    PointAt(-20, 300);
    Frames(1);
    EXPECT_FALSE(Cursor().IsSystemCursorShown());
    EXPECT_EQ(platform::GetCursorDisplayCount(), hidden);
    // A pointer above the top shows the system cursor and fades the custom one to a final alpha of
    // 0.
    PointAt(400, -3);
    Frames(1);
    EXPECT_TRUE(Cursor().IsSystemCursorShown());
    EXPECT_EQ(platform::GetCursorDisplayCount(), hidden + 1);
    EXPECT_FLOAT_EQ(Part(0)->GetFinalAlpha(), 0.0f);
    Frames(1);
    EXPECT_EQ(platform::GetCursorDisplayCount(), hidden + 1);  // once, not every frame
    PointAt(400, 10);
    Frames(1);
    EXPECT_FALSE(Cursor().IsSystemCursorShown());
    EXPECT_EQ(platform::GetCursorDisplayCount(), hidden);
    EXPECT_FLOAT_EQ(Part(0)->GetFinalAlpha(), 1.0f);
}

TEST_F(CursorTest, AuxiliaryCopyTakesASecondReleaseHalfAScreenAway) {
    Start();
    // A hotspot in the lower half only.
    cGUIManager* gui = cGUIManager::Instance();
    gui->AddMenu(900500);
    cHotspot* spot = gui->AddHotspot(900500);
    const D3DXVECTOR2 size = GetScreenWorldSize();
    // The spot spans the full width and half the height, starting just past the middle, so it
    // catches only the lower half.
    spot->Init(0, 1, D3DXVECTOR2(-size.x / 2.0f, -0.01f), D3DXVECTOR2(size.x, size.y / 2.0f));
    spot->SetClickEvent(900501);
    gui->ShowMenu(900500, false, false);

    PointAt(400, 100);  // upper half
    // Turning the copies on is visible at once, while the copy's picture fades in over the
    // following frames.
    g_eventQueue.PostEvent(EV_CURSOR_AUX_SHOW, nullptr, 10);
    EXPECT_TRUE(Cursor().AreAuxCursorsOn());
    Frames(15);
    EXPECT_FLOAT_EQ(Part(1)->GetAlpha(), 1.0f);
    const D3DXVECTOR2 pointer = PixelToWorld(400.0f, 100.0f);
    // The copy sits 300 pixels, half the 600-pixel client height, away from the pointer at 100 px,
    // so it lands in the spot.
    EXPECT_NEAR(Part(1)->GetPosition().y, pointer.y - PixelsToWorldSize(0, 300).y, 1e-5);
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    // The copy's release hits the hotspot during the message itself, before any frame is run.
    EXPECT_EQ(RecordedCount(900501), 1);  // the copy's release, at once
    Frames(1);
    EXPECT_EQ(RecordedCount(900501), 1);  // the pointer's own release hits nothing

    // After the copies are hidden, a press and release at the upper-half pointer adds no further
    // click.
    g_eventQueue.PostEvent(EV_CURSOR_AUX_HIDE, nullptr, 10);
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(RecordedCount(900501), 1);
}

TEST_F(CursorTest, AutomaticMoveTakesTheRealPointerAlongARouteInsideThePlayArea) {
    Start();
    PointAt(400, 300);
    Frames(1);
    const Point2 start = g_mousePosition;
    g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, nullptr, -1);
    ASSERT_TRUE(Cursor().IsAutoMoving());
    // The player's own moves are overridden every frame.
    bool moved = false;
    // The loop is capped at 240 frames and stops as soon as the done event is seen.
    for (int frame = 0; frame < 240 && RecordedCount(EV_CURSOR_AUTO_MOVE_DONE) == 0; ++frame) {
        // Moving the pointer to (10, 10) each frame stands for the player's input, which the
        // automatic move must override.
        PointAt(10, 10);
        Frames(1);
        const POINT p = SystemPointer();
        const D3DXVECTOR2 world = PixelToWorld((float)p.x, (float)p.y);
        // The real pointer's x stays within the bounds used here, with 0.01 of slack, on every
        // frame of the move.
        EXPECT_GT(world.x, -0.5206f - 0.01f);
        EXPECT_LT(world.x, 0.7669f + 0.01f);
        // moved records whether the pointer ever left the starting pixel (400, 300).
        moved = moved || p.x != 400 || p.y != 300;
        EXPECT_NEAR(world.x, start.x, 0.1f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(RecordedCount(EV_CURSOR_AUTO_MOVE_DONE), 1);
    EXPECT_FALSE(Cursor().IsAutoMoving());
    // It ends at the route's end: 0.05 from the start in one of the four directions, within a pixel.
    const POINT end = SystemPointer();
    const D3DXVECTOR2 world = PixelToWorld((float)end.x, (float)end.y);
    EXPECT_NEAR(std::hypot(world.x - start.x, world.y - start.y), 0.05f, 0.005f);
    EXPECT_TRUE(std::fabs(world.x - start.x) < 0.005f || std::fabs(world.y - start.y) < 0.005f);
}

TEST_F(CursorTest, AutomaticMoveLastsAboutTwoPointThreeSeconds) {
    Start();
    PointAt(400, 300);
    Frames(1);
    g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, nullptr, -1);
    int frames = 0;
    // The frame cap of 400 stops the loop after 4 s of clock time if the done event never comes.
    while (RecordedCount(EV_CURSOR_AUTO_MOVE_DONE) == 0 && frames < 400) {
        Frames(1);
        ++frames;
    }
    // 0.01 s per frame, so about 230 frames, give or take 5, are expected.
    EXPECT_NEAR(frames * 0.01, 2.3, 0.05);
}

TEST_F(CursorTest, NoFittingRouteEndsTheMoveAtOnce) {
    // Routes that all wander far to the right.
    std::vector<twtest::RouteSection> sections;
    // The route file is written before Start so the framework reads these sections, not the
    // default ones.
    for (const char* s : {"wonk0", "wonk1", "wonk2", "wonk3", "wonk4", "wonk5", "wonk6", "wonk7", "wonk8", "wonk9",
                          "wonk16"})
        sections.push_back({s, {{0, 0}, {0, 0}, {0.5f, 0}, {1.0f, 0}, {1.0f, 0}}});
    WriteRouteFile(sections);
    Start();
    PointAt(400, 300);
    Frames(1);
    g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, nullptr, -1);
    EXPECT_EQ(RecordedCount(EV_CURSOR_AUTO_MOVE_DONE), 1);
    EXPECT_FALSE(Cursor().IsAutoMoving());
    EXPECT_TRUE(LogHas("--->Error in file: cCustomMouseCartridge, on line:253"));
    EXPECT_TRUE(LogHas("--->Error in file: cCustomMouseCartridge, on line:275"));
}

TEST_F(CursorTest, FallbackRoutesAreTriedAfterTheRandomOnes) {
    // The random wobbles go out of the area at every angle, the fallback stays near.
    std::vector<twtest::RouteSection> sections;
    // Each of the ten random sections is read at four angles, giving routes 0 to 39.
    for (const char* s : {"wonk0", "wonk1", "wonk2", "wonk3", "wonk4", "wonk5", "wonk6", "wonk7", "wonk8", "wonk9"})
        sections.push_back({s, {{0, 0}, {0, 0}, {0.3f, 0.3f}, {0.9f, 0.9f}, {0.9f, 0.9f}}});
    // The fallback section is read after them, so its first copy is route 40.
    sections.push_back({"wonk16", {{0, 0}, {0, 0}, {0.01f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.0f}}});
    WriteRouteFile(sections);
    Start();
    PointAt(400, 300);
    Frames(1);
    // PickRoute is called directly, so the choice is checked without running a move.
    const cRoute* route = Cursor().PickRoute();
    EXPECT_EQ(route, &Cursor().GetRoute(40));
}

TEST_F(CursorTest, MissingRoutesAreReportedAndTheMoveEndsAtOnce) {
    // The file is removed before Start, so the framework finds no routes when it loads.
    std::filesystem::remove(Path("data/misc/wonk"));
    Start();
    g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, nullptr, -1);
    // The done event is posted at once even without routes, so a waiting caller is not left
    // hanging.
    EXPECT_EQ(RecordedCount(EV_CURSOR_AUTO_MOVE_DONE), 1);
    EXPECT_TRUE(LogHas("--->Error in file: cCustomMouseCartridge, on line:216"));
}

TEST_F(CursorTest, RoutesAreReadAtFourAnglesEach) {
    Start();
    // Section points (0.02, 0.01) and so on, turned by a quarter turn per copy.
    const Point2 a = Cursor().GetRoute(0).Sample(1.0f);
    const Point2 b = Cursor().GetRoute(1).Sample(1.0f);
    const Point2 c = Cursor().GetRoute(2).Sample(1.0f);
    EXPECT_NEAR(a.x, 0.05f, 1e-4);
    EXPECT_NEAR(b.y, 0.05f, 1e-4);
    EXPECT_NEAR(c.x, -0.05f, 1e-4);
    // Every route slot must have segments after loading, not just the three sampled above.
    for (int i = 0; i < cCustomMouseCartridge::ROUTE_COUNT; ++i) EXPECT_TRUE(Cursor().GetRoute(i).HasSegments()) << i;
}

TEST_F(CursorTest, PulseKeepsScalingTheCursorDownAndUp) {
    Start();
    const float width = Part(0)->GetSize().x;
    g_eventQueue.PostEvent(EV_CURSOR_PULSE_DOWN, nullptr, -1);
    // The shrink takes 32 frames and then posts the pulse-up event once.
    Frames(32);
    EXPECT_EQ(RecordedCount(EV_CURSOR_PULSE_UP), 1);
    // At the low point the width is near 0.83333 of the start width, within 2 percent.
    EXPECT_NEAR(Part(0)->GetSize().x, width * 0.83333f, width * 0.02f);
    Frames(31);
    // A second pulse-down after 31 more frames shows that the pulse repeats rather than stopping
    // after one cycle.
    EXPECT_GE(RecordedCount(EV_CURSOR_PULSE_DOWN), 2);
}

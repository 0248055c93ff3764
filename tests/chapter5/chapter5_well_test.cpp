// The hub's dark well: its arithmetic (the deepest scroll, the clipping to the window, the rope's ramp
// and brake, the flicker, the hint scroll), then the well in the hub: the shaft laid out and clipped,
// the dark well that refuses to go down, the candle that lights it, the rope moving the shaft, the hint
// that scrolls to its object, and a found well object flying whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game1.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/GameDataFixtures.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G1 = cChapter5Game1;

constexpr int C = CHAPTER5_INDEX;
constexpr int kListed = G1::FLAG_LISTED;
constexpr int kLit = G1::FLAG_LISTED | G1::FLAG_LIT;
const wchar_t kDarkTip[] = L"Too dark to climb down";

// ---------------------------------------------------------------------------------------------
// Arithmetic

TEST(Chapter5WellMaths, TheDeepestScrollIsNineHundredFiftyFivePixelsWithTwoMiddleTiles) {
    EXPECT_EQ(G1::ScrollLimitPixels(2), 955);
    EXPECT_EQ(G1::ScrollLimitPixels(0), 443);
    EXPECT_EQ(G1::ScrollLimitPixels(3), 1211);
}

TEST(Chapter5WellMaths, AnElementIsShownWholeCutAtAnEdgeOrHidden) {
    // The window from 1 down to 0.
    const struct {
        const char* name;
        float top, height;
        bool visible;
        float cutTop, cutBottom, clippedTop, clippedHeight;
    } cases[] = {
        {"inside", 0.8f, 0.4f, true, 0.0f, 0.0f, 0.8f, 0.4f},
        {"exactly the window", 1.0f, 1.0f, true, 0.0f, 0.0f, 1.0f, 1.0f},
        {"above", 1.6f, 0.4f, false, 0.0f, 0.0f, 1.6f, 0.4f},
        {"below", -0.2f, 0.4f, false, 0.0f, 0.0f, -0.2f, 0.4f},
        {"cut at the top", 1.2f, 0.4f, true, 0.5f, 0.0f, 1.0f, 0.2f},
        {"cut at the bottom", 0.1f, 0.4f, true, 0.0f, 0.75f, 0.1f, 0.1f},
        {"through both edges", 1.5f, 2.0f, true, 0.25f, 0.25f, 1.0f, 1.0f},
        {"no height", 0.5f, 0.0f, false, 0.0f, 0.0f, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        const G1::Clip clip = G1::ClipSpan(c.top, c.height, 1.0f, 0.0f);
        EXPECT_EQ(clip.visible, c.visible) << c.name;
        if (!c.visible) continue;
        EXPECT_NEAR(clip.cutTop, c.cutTop, 1e-6f) << c.name;
        EXPECT_NEAR(clip.cutBottom, c.cutBottom, 1e-6f) << c.name;
        EXPECT_NEAR(clip.top, c.clippedTop, 1e-6f) << c.name;
        EXPECT_NEAR(clip.height, c.clippedHeight, 1e-6f) << c.name;
    }
}

TEST(Chapter5WellMaths, TheRopeRampsToAHundredTwentyPixelsASecondBrakesWithinASecondAndDropsTheFraction) {
    const struct {
        const char* name;
        int state;
        float ramp, brake, dt, accumulator;
        int stateAfter;
        float accumulatorAfter;
        int pixels;
        bool braking;
    } cases[] = {
        {"starting", 1, 0.01f, 0.0f, 0.01f, 0.0f, 1, 0.012f, 0, false},
        {"half way up the ramp", 1, 0.5f, 0.0f, 0.01f, 0.5f, 1, 0.0f, 1, false},
        {"full speed, fraction dropped", 1, 3.0f, 0.0f, 0.02f, 0.5f, 1, 0.0f, 2, false},
        {"braking half way", 2, 3.0f, 0.5f, 0.01f, 0.0f, 2, 0.6f, 0, true},
        {"brake over", 2, 3.0f, 1.01f, 0.01f, 0.3f, 0, 0.3f, 0, true},
    };
    for (const auto& c : cases) {
        const G1::RopeStep step = G1::StepRope(c.state, c.ramp, c.brake, c.dt, c.accumulator);
        EXPECT_EQ(step.state, c.stateAfter) << c.name;
        EXPECT_NEAR(step.accumulator, c.accumulatorAfter, 1e-5f) << c.name;
        EXPECT_EQ(step.pixels, c.pixels) << c.name;
        EXPECT_EQ(step.braking, c.braking) << c.name;
    }
    // A second at full speed moves 120 pixels give or take the fractions dropped.
    int pixels = 0;
    float accumulator = 0.0f;
    for (int i = 0; i < 100; ++i) {
        const G1::RopeStep step = G1::StepRope(1, 2.0f, 0.0f, 0.01f, accumulator);
        accumulator = step.accumulator;
        pixels += step.pixels;
    }
    EXPECT_GE(pixels, 100);
    EXPECT_LE(pixels, 120);
}

TEST(Chapter5WellMaths, TheFlickerAndTheHintScrollFollowTheirFormulas) {
    for (float t : {0.0f, 0.1f, 1.3f, 7.7f}) {
        EXPECT_NEAR(G1::FlickerAlpha(t), 0.125f * (std::sin(20 * t) + 1) + 0.375f * (std::cos(5 * t) + 1), 1e-6f);
        EXPECT_GE(G1::FlickerAlpha(t), 0.0f);
        EXPECT_LE(G1::FlickerAlpha(t), 1.0f);
    }
    EXPECT_FLOAT_EQ(G1::FlickerAlpha(0.0f), 0.875f);
    EXPECT_FLOAT_EQ(G1::HintScrollSeconds(0.0f, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(G1::HintScrollSeconds(1.0f, 0.9f), 0.25f);
    EXPECT_FLOAT_EQ(G1::HintScrollAt(0.2f, 1.2f, 0.0f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(G1::HintScrollAt(0.2f, 1.2f, 1.0f, 1.0f), 1.2f);
    EXPECT_NEAR(G1::HintScrollAt(0.2f, 1.2f, 0.3f, 1.0f), 0.2f + EaseValue(0.3f, EASE_CUBIC_IN_OUT, 1.0f), 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// The well in the hub

class Chapter5WellTest : public cChapterObjectSceneTest {
protected:
    Chapter5WellTest() : cChapterObjectSceneTest(C, MENU_CHAPTER5_WELL, CHAPTER5_GAME1_INDEX, EV_OBJECT_CLICKED) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch4game0task0", L"Find the fifteen things"}},
                                            .dialogs = {{L"stage40dialog0", kDarkTip}},
                                            .itemNames = {{L"pmap", L"Map piece"}}}));
        profile->currentChapter = C;
        profile->GetCurrentChapterProgress().hints = 3;
        // The shaft's tiles and the well's objects at the sample data's sizes, read from the disk (the
        // archive is not listed).
        const std::filesystem::path folder = m_dir / "data" / "chapter5" / "game1";
        std::filesystem::create_directories(folder);
        const struct {
            const char* name;
            int width, height;
        } pictures[] = {{"wback0.png", 512, 512}, {"wback1.png", 512, 256}, {"wback2.png", 512, 512},
                        {"spade.png", 64, 64},    {"star.png", 64, 64},     {"star1.png", 32, 32},
                        {"mapc.png", 64, 64},     {"acoin.png", 32, 32},    {"frog1.png", 64, 64},
                        {"troot.png", 64, 64},    {"wrose.png", 64, 64},    {"hint.png", 32, 32}};
        for (const auto& p : pictures) ASSERT_TRUE(WriteSolidPng(folder / p.name, p.width, p.height, 0xFF806040u));
        const D3DXVECTOR2 size(0.1f, 0.1f);
        candle.Init(G1::CANDLE, size, 1, L"data/chapter5/game1/candleu.png", L"candle", 0, 500, size);
        other.Init(2000, size, 1, L"data/chapter5/game2/nailu.png", L"nail", 1, -1, size);
        hub = std::make_unique<G1>();
    }
    void TearDown() override {
        HoldItem(nullptr);
        cSceneHarness::Leave();
        hub.reset();
        cSceneHarness::TearDown();
    }

    cHiddenObjectManager& Manager() override { return hub->GetManager(); }
    ::testing::AssertionResult EnterWith(int sprogress) {
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        return Enter(*hub, CART_CHAPTER5_GAME1, kEnterStartEarlyClickRate);
    }
    void OpenWell() {
        gui->ShowMenu(MENU_CHAPTER5_WELL, false, false);
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Component(MENU_CHAPTER5_GAME1, G1::WELL_ENTRY), MENU_CHAPTER5_WELL);
        Frames(30);
    }
    void HoldItem(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    float Pixels(float world) const { return world / PixelsToWorldSize(0, 1000).y * 1000.0f; }
    float WindowTop() const { return hub->WellWindowTopLeft().y; }
    float WindowBottom() const { return hub->WellWindowTopLeft().y - hub->WellWindowSize().y; }
    // The shaft held down (or up) by the hold event each frame, as a held button posts it.
    void HoldControl(bool down, int frames) {
        iGUIComponent* control = Part(down ? G1::DOWN_CONTROL : G1::UP_CONTROL);
        PointAtWorld(control->GetPlacedHitRectCenter());
        for (int i = 0; i < frames; ++i) {
            g_eventQueue.PostEvent(down ? EV_WELL_DOWN_HOLD : EV_WELL_UP_HOLD, control, -1);
            Frame();
        }
    }

    std::unique_ptr<G1> hub;
    cInventoryObject candle, other;
};

TEST_F(Chapter5WellTest, AtTheTopTheTopTileIsCutToTheWindowAndTheDeeperShaftIsHidden) {
    ASSERT_TRUE(EnterWith(kListed));
    OpenWell();
    EXPECT_FLOAT_EQ(hub->WellScroll(), 0.0f);
    EXPECT_NEAR(Pixels(hub->WellScrollMax()), 955.0f, 0.5f);
    EXPECT_NEAR(Pixels(hub->WellWindowSize().y), 344.0f, 0.5f);
    const D3DXVECTOR2 centre = G1::GetWellWindowCenter();
    EXPECT_NEAR(centre.x, hub->WellWindowTopLeft().x + hub->WellWindowSize().x / 2.0f, 1e-5f);
    // The top tile starts 119 pixels above the window: its top is cut, its picture's top with it.
    iGUIComponent* top = Part(G1::WELL_TOP_TILE);
    ASSERT_TRUE(top->IsVisible());
    EXPECT_NEAR(top->GetPosition().y, WindowTop(), 1e-5f);
    EXPECT_NEAR(top->GetCornerUV(1).y, 119.0f / 512.0f, 2e-3f);
    EXPECT_NEAR(top->GetCornerUV(1).x, 0.1875f, 1e-6f);
    EXPECT_NEAR(top->GetCornerUV(2).x, 0.8125f, 1e-6f);
    // It reaches 49 pixels below the window: cut there too; the tiles under it lie below the window.
    EXPECT_NEAR(top->GetPosition().y - top->GetSize().y, WindowBottom(), 1e-5f);
    EXPECT_NEAR(top->GetCornerUV(0).y, 1.0f - 49.0f / 512.0f, 2e-3f);
    EXPECT_NEAR(Pixels(top->GetSize().y), 344.0f, 0.5f);
    for (int id : {G1::WELL_MIDDLE_TILE, G1::WELL_MIDDLE_TILE + 1, G1::WELL_BOTTOM_TILE, G1::MAP_PIECE, 253, 258})
        EXPECT_FALSE(Shown(id)) << id;
    // Every tile shows the middle 62.5 % of the window's width.
    EXPECT_NEAR(Pixels(top->GetSize().x), 512.0f * 0.625f, 1.0f);
    EXPECT_NEAR(top->GetPosition().x, hub->WellWindowTopLeft().x + hub->WellWindowSize().x * 0.1875f, 1e-3f);
    // The objects stand by their centres' pixels: the spade 448 below the window's top, out of sight.
    iGUIComponent* spade = Part(250);
    EXPECT_FALSE(spade->IsVisible());
    EXPECT_NEAR(Pixels(-(hub->ElementOffset(4).y - spade->GetSize().y / 2.0f)), 448.0f, 1.0f);
    EXPECT_NEAR(Pixels(hub->ElementOffset(4).x + spade->GetSize().x / 2.0f), 135.0f, 1.0f);
}

TEST_F(Chapter5WellTest, TheDarkWellShowsTheHandOnlyRefusesToGoDownAndExplainsWhy) {
    ASSERT_TRUE(EnterWith(kListed));
    const int before = spy->Count(cSoundEngine::CALL_SWITCH_AMBIENCE);
    OpenWell();
    ExpectInOrder({{EV_CLOSEUP_OPEN}, {EV_OBJECTS_LEFT, nullptr, -1}});
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SWITCH_AMBIENCE), before + 1);
    EXPECT_FLOAT_EQ(Part(G1::DARKNESS)->GetFinalAlpha(), 1.0f);
    EXPECT_FALSE(Shown(G1::CANDLE_ROPE));
    ASSERT_TRUE(Hover(MENU_CHAPTER5_WELL, G1::DOWN_CONTROL));
    ExpectInOrder({{EV_HOTSPOT_HOVER, Part(G1::DOWN_CONTROL)}, {EV_CURSOR_HAND, Part(G1::DOWN_CONTROL)}});
    HoldControl(true, 150);
    EXPECT_FLOAT_EQ(hub->WellScroll(), 0.0f);
    EXPECT_EQ(hub->DescentState(), 0);
    ASSERT_TRUE(Click(MENU_CHAPTER5_WELL, G1::DOWN_CONTROL));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().text, kDarkTip);
    EXPECT_EQ(tips.back().info.height, 125);
    EXPECT_FALSE(tips.back().info.atCursor);
    // At the top the up control offers nothing.
    const int hands = Count(EV_CURSOR_HAND);
    ASSERT_TRUE(Hover(MENU_CHAPTER5_WELL, G1::UP_CONTROL));
    EXPECT_EQ(Count(EV_CURSOR_HAND), hands);
}

TEST_F(Chapter5WellTest, TheCandleOnTheRopeBlocksInputForASecondThenTheDarknessFlickersAndTheFlameFollowsTheRope) {
    ASSERT_TRUE(EnterWith(kListed));
    OpenWell();
    // Another item does nothing but reset the click rate.
    HoldItem(&other);
    g_eventQueue.PostEvent(EV_WELL_ROPE_CLICK, Part(G1::PLAIN_ROPE), TAG_ITEM_TARGET);
    Frames(2);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    EXPECT_EQ(Rec().sprogress & G1::FLAG_LIT, 0);

    HoldItem(&candle);
    g_eventQueue.PostEvent(EV_WELL_ROPE_CLICK, Part(G1::PLAIN_ROPE), TAG_ITEM_TARGET);
    Frames(2);
    ExpectInOrder({{EV_CLICK_RATE_RESET}, {EV_ITEM_USED}, {EV_OBJECTS_LEFT, nullptr, 10}});
    EXPECT_EQ(Rec().sprogress & G1::FLAG_LIT, G1::FLAG_LIT);
    EXPECT_TRUE(hub->Kit().IsInputBlocked());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER5_WELL_CANDLE), 1);
    EXPECT_TRUE(Shown(G1::CANDLE_ROPE));
    EXPECT_FALSE(Enabled(G1::PLAIN_ROPE));
    HoldItem(nullptr);
    Frames(110);
    EXPECT_FALSE(hub->Kit().IsInputBlocked());
    EXPECT_TRUE(hub->Flickering());
    Frames(7);
    const float alpha = Part(G1::DARKNESS)->GetAlpha();
    EXPECT_NEAR(Part(G1::DARKNESS)->GetFinalAlpha(), alpha * 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(Part(G1::PLAIN_ROPE)->GetFinalAlpha(), 0.0f);
    // The flame stands at the rope's end, turned with the rope.
    auto* flame = iGUIComponent::AsParticleEmitter(Part(G1::FLAME));
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->IsActive());
    D3DXVECTOR2 end = Part(G1::ROPE_END)->GetCenter();
    Part(G1::ROPE_END)->RotatePoint(&end.x, &end.y, false);
    EXPECT_NEAR(flame->GetEmitPosition().x, end.x, 2e-3f);
    EXPECT_NEAR(flame->GetEmitPosition().y, end.y, 2e-3f);
    // A second click on the rope finds the well lit and does nothing.
    const int used = Count(EV_ITEM_USED);
    HoldItem(&candle);
    g_eventQueue.PostEvent(EV_WELL_ROPE_CLICK, Part(G1::PLAIN_ROPE), TAG_ITEM_TARGET);
    Frames(2);
    EXPECT_EQ(Count(EV_ITEM_USED), used);
}

TEST_F(Chapter5WellTest, HeldTheRopeScrollsTheShaftAtUpToAHundredTwentyPixelsAndStopsAtTheBottom) {
    ASSERT_TRUE(EnterWith(kLit));
    OpenWell();
    EXPECT_TRUE(hub->Flickering());
    // One second of the ramp, then one at full speed.
    HoldControl(true, 100);
    const float ramped = Pixels(hub->WellScroll());
    EXPECT_GT(ramped, 40.0f);
    EXPECT_LT(ramped, 65.0f);
    HoldControl(true, 100);
    const float full = Pixels(hub->WellScroll()) - ramped;
    EXPECT_GT(full, 95.0f);
    EXPECT_LE(full, 121.0f);
    EXPECT_GE(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER5_WELL_ROPE), 1);
    // Released, the rope brakes to a stop within a second.
    g_eventQueue.PostEvent(EV_WELL_DESCENT_BRAKE, nullptr, -1);
    Frames(1);
    EXPECT_EQ(hub->DescentState(), 2);
    const float released = hub->WellScroll();
    Frames(110);
    EXPECT_EQ(hub->DescentState(), 0);
    EXPECT_GT(hub->WellScroll(), released);
    EXPECT_LT(Pixels(hub->WellScroll() - released), 65.0f);
    EXPECT_GE(spy->Count(cSoundEngine::CALL_STOP_SFX, SOUND_CHAPTER5_WELL_ROPE), 1);
    // All the way down: the scroll stops at the deepest point, the bottom tile fills the window's foot.
    HoldControl(true, 1200);
    EXPECT_FLOAT_EQ(hub->WellScroll(), hub->WellScrollMax());
    iGUIComponent* bottom = Part(G1::WELL_BOTTOM_TILE);
    EXPECT_TRUE(bottom->IsVisible());
    EXPECT_TRUE(Shown(G1::MAP_PIECE));
    EXPECT_FALSE(Shown(G1::WELL_TOP_TILE));
    // The down control offers nothing more; the up control brings the shaft back to the top.
    const int hands = Count(EV_CURSOR_HAND);
    g_eventQueue.PostEvent(EV_WELL_DOWN_HOVER, Part(G1::DOWN_CONTROL), -1);
    Frames(1);
    EXPECT_EQ(Count(EV_CURSOR_HAND), hands);
    g_eventQueue.PostEvent(EV_WELL_DESCENT_BRAKE, nullptr, -1);
    Frames(120);
    HoldControl(false, 1200);
    EXPECT_FLOAT_EQ(hub->WellScroll(), 0.0f);
    // Opening the well again starts at the top with both ropes idle.
    OpenWell();
    EXPECT_EQ(hub->AscentState(), 0);
    EXPECT_EQ(hub->DescentState(), 0);
}

TEST_F(Chapter5WellTest, AHintForAWellObjectScrollsTheShaftToItThenPointsAtItWithTheClockStopped) {
    ASSERT_TRUE(EnterWith(kLit));
    OpenWell();
    // The map piece's task row: an id of the rows', its tag the object.
    iGUIComponent* row = Component(MENU_CHAPTER5_GAME1, G1::RAY_FIRST);
    ASSERT_NE(row, nullptr);
    const int tag = row->GetTag();
    row->SetTag(G1::MAP_PIECE);
    const size_t from = g_recorded.size();
    g_eventQueue.PostEvent(EV_HINT_REQUEST, row, G1::MAP_PIECE);
    Frames(1);
    EXPECT_TRUE(hub->HintScrolling());
    EXPECT_TRUE(hub->Kit().IsInputBlocked());
    EXPECT_GE(RecordedIndexOf(EV_CLOCK_PAUSE, static_cast<int>(from)), 0);
    const float expected =
        std::min(-hub->ElementOffset(6).y - hub->WellWindowSize().y / 2.0f, hub->WellScrollMax());
    EXPECT_NEAR(hub->HintScrollTarget(), expected, 1e-5f);
    EXPECT_NEAR(hub->HintScrollDuration(), std::max(expected, 0.25f), 1e-5f);
    for (int i = 0; i < 400 && hub->HintScrolling(); ++i) Frame();
    EXPECT_FALSE(hub->HintScrolling());
    EXPECT_FALSE(hub->Kit().IsInputBlocked());
    ExpectInOrder({{EV_CLOCK_PAUSE}, {EV_CLOCK_RESUME}, {EV_HINT_ON_OBJECT, Manager().Find(G1::MAP_PIECE)}});
    EXPECT_TRUE(Shown(G1::MAP_PIECE));
    const D3DXVECTOR2 point = Manager().Find(G1::MAP_PIECE)->GetHintTarget().point;
    EXPECT_NEAR(point.x, Part(G1::MAP_PIECE)->GetCenter().x, 1e-4f);
    EXPECT_NEAR(point.y, Part(G1::MAP_PIECE)->GetCenter().y, 1e-4f);
    row->SetTag(tag);
    // An object the list lacks is reported and nothing moves.
    row->SetTag(9999);
    g_eventQueue.PostEvent(EV_HINT_REQUEST, row, 9999);
    Frames(1);
    EXPECT_FALSE(hub->HintScrolling());
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter5Game1", 1711), 1);
    row->SetTag(tag);
}

TEST_F(Chapter5WellTest, AWellObjectHalfOutOfTheWindowFliesAsTheWholePicture) {
    ASSERT_TRUE(EnterWith(kLit));
    OpenWell();
    // Scroll until the spade is cut at the window's top edge.
    iGUIComponent* spade = Part(250);
    const D3DXVECTOR2 full = spade->GetSize();
    for (int i = 0; i < 900 && !(spade->GetPosition().y >= WindowTop() - 1e-4f && spade->GetSize().y < full.y * 0.9f);
         ++i)
        HoldControl(true, 1);
    ASSERT_LT(spade->GetSize().y, full.y * 0.9f);
    ASSERT_TRUE(spade->IsVisible());
    // Listed or not, the click flies the whole picture from where it stands.
    Manager().Activate(G1::GROUP_WELL, 250);
    ASSERT_TRUE(Manager().IsToFind(250));
    const int found = Count(EV_OBJECT_FOUND);
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, spade, spade->GetTag());
    Frames(1);
    ASSERT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    EXPECT_NEAR(spade->GetSize().y, full.y, 1e-5f);
    EXPECT_FLOAT_EQ(spade->GetCornerUV(1).y, 0.0f);
    EXPECT_FLOAT_EQ(spade->GetCornerUV(0).y, 1.0f);
    EXPECT_GT(spade->GetPosition().y, WindowTop());
    // Found, it stays out of the layout.
    HoldControl(true, 5);
    EXPECT_FALSE(spade->IsVisible());
}

}  // namespace

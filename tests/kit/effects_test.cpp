// The small effects a scene registers with its kit: the shake's zoom of a layer band and its reset on
// every way out, the sparkles' bursts that follow the frame time, the picture carried with the
// pointer, the blink loops' five steps, and the sound that comes back at random intervals. Each runs
// on the real queue, timers, GUI and sound engine of a scene cartridge whose Update and OnEvent go to
// its kit first.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Point2.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "game/play/cCarriedPicture.h"
#include "game/play/cFadeChain.h"
#include "game/play/cShakeEffect.h"
#include "game/play/cSoundChain.h"
#include "game/play/cSparklePool.h"
#include "kit/KitCoreTest.h"

namespace kittest {
namespace {

constexpr int kSceneMenu = 500200;  // level-local, as a scene's menu is
const wchar_t* const kRed = L"data/kit/red.png";
const wchar_t* const kGreen = L"data/kit/green.png";
// Pixel is compared with these 24-bit colours. The pictures are loaded with a full alpha byte in
// front, which the comparison leaves out.
constexpr uint32_t RED = 0xff0000;
constexpr uint32_t GREEN = 0x00ff00;

class EffectsTest : public KitCoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KitCoreTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(LoadSolidPicture(kRed, 16, 16, 0xffff0000));
        ASSERT_NO_FATAL_FAILURE(LoadSolidPicture(kGreen, 16, 16, 0xff00ff00));
        // The scene menu is added through the kit, and every helper below adds its components to
        // it.
        ASSERT_NE(Kit().AddMenu(kSceneMenu), nullptr);
        gui->ShowMenu(kSceneMenu, false, false);
    }

    // topLeft is the position Init takes. GetCenter is then topLeft plus half of size.
    cImage* AddPicture(int id, int layer, const wchar_t* picture, const D3DXVECTOR2& topLeft,
                       const D3DXVECTOR2& size = {0.1f, 0.1f}) {
        cImage* image = gui->AddImage(kSceneMenu);
        image->Init(layer, id, FindTexture(picture), topLeft, size);
        return image;
    }

    cParticleEmitter* AddEmitter(int id) {
        // The emitter's own id is given by the caller. SparkleTest creates 700-702, so a Start
        // naming 799 finds no emitter.
        auto* emitter = static_cast<cParticleEmitter*>(gui->AddComponent(kSceneMenu, cParticleEmitter::Create));
        // Sparks of a carried piece: bursts only (rate 0), long enough lives that none dies in a frame.
        emitter->Setup(0, id, {0.1f, 0.1f}, {0.497f, -0.531f}, &g_nullTexture, {5.0f, 6.0f}, {0.02f, 0.04f},
                       {0.06f, 0.1f}, {-0.015f, -0.015f}, {0.015f, 0.015f}, {0.4f, 0.4f}, 0.1f, 0, 1, 0,
                       {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256);
        return emitter;
    }

    bool HudPanelEnabled() const { return gui->GetMenu(MENU_HUD_PANEL)->IsEnabled(); }
    cSpriteRenderEngine* Sprites() const { return gui->GetSpriteRenderEngine(); }
    // True when the id is in the scene's taken list. The tests use this to tell events the kit
    // handled itself from events it passed on to the scene.
    bool Taken(int id) const {
        for (int t : scene->taken)
            if (t == id) return true;
        return false;
    }
    // The pointer is read on the next Frame, so a Frame must follow for a carried picture to move.
    static void PointAt(const D3DXVECTOR2& p) { g_mousePosition = Point2{p.x, p.y}; }
};

// ---------------------------------------------------------------------------------------------
// Shake

constexpr int kShakeTick = 500210;
constexpr int kShakeEnd = 500211;

// Global because DoubleSize is a plain function with no state. ShakeTest::SetUp clears it.
std::vector<float> g_shakeProgress;

// Doubles the size of what it zooms (a quad at half the distance), with no offset, and keeps the
// progress it was asked for.
ShakeStep DoubleSize(float progress) {
    g_shakeProgress.push_back(progress);
    return ShakeStep{0.5f, D3DXVECTOR2(0.0f, 0.0f)};
}

// The band is layers 1000 to 1010: red on layer 1000 lies inside it and green on layer 5 outside.
// The progress test expects at least 29 steps in 40 frames of 0.01 s and a final progress of 1.0,
// which fits a run of 0.3 s.
ShakeDesc Shake(int finalEvent = kShakeEnd) {
    return ShakeDesc{1000, 1010, 0.3f, 0.0f, kShakeTick, finalEvent, DoubleSize};
}

// scene and shake are public, so the capture-less lambdas in kShakeExits can reach them through
// the reference they are given.
class ShakeTest : public EffectsTest {
public:
    using KitCoreTest::scene;

protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EffectsTest::SetUp());
        g_shakeProgress.clear();
        // Red inside the band, right of and above the view's centre; green below it, outside the band.
        AddPicture(1, 1000, kRed, {0.15f, 0.25f});
        AddPicture(2, 5, kGreen, {-0.25f, -0.15f});
        shake = std::make_unique<cShakeEffect>();
    }
    void TearDown() override {
        // The Destructor case has already reset scene, so the Unregister runs only if the scene
        // still exists.
        if (scene) scene->Unregister();
        shake.reset();
        EffectsTest::TearDown();
    }

public:
    std::unique_ptr<cShakeEffect> shake;
};

TEST_F(ShakeTest, ZoomsItsLayerBandOnlyWhileItRuns) {
    // Before the shake, (0.2, 0.2) is inside the red square at (0.15..0.25, 0.25..0.15) and (0.4,
    // 0.4) is outside it. Both points are then checked again under the zoom.
    Draw();
    ASSERT_EQ(Pixel({0.2f, 0.2f}), RED);
    ASSERT_EQ(Pixel({-0.2f, -0.2f}), GREEN);
    ASSERT_NE(Pixel({0.4f, 0.4f}), RED);

    shake->Start(Kit(), Shake());
    // Three frames are enough for the first steps to have set the zoom before the draw.
    Frames(3);
    Draw();
    EXPECT_FALSE(Sprites()->IsZoomOff());
    // Twice the size about the view's centre: the red square now covers (0.4, 0.4), not (0.2, 0.2).
    EXPECT_EQ(Pixel({0.4f, 0.4f}), RED);
    EXPECT_NE(Pixel({0.2f, 0.2f}), RED);
    EXPECT_EQ(Pixel({-0.2f, -0.2f}), GREEN) << "a layer outside the band moved";
    EXPECT_TRUE(Taken(kShakeTick)) << "the ticks are the effect's own";
}

TEST_F(ShakeTest, StepsEveryFrameThroughItsProgressAndEndsOnItsFinalEvent) {
    shake->Start(Kit(), Shake());
    Frames(40);  // 0.4 s
    ASSERT_GE(g_shakeProgress.size(), 29u);
    // Progress never goes back from one step to the next, and the last step reaches exactly 1.0.
    for (size_t i = 1; i < g_shakeProgress.size(); ++i) EXPECT_GE(g_shakeProgress[i], g_shakeProgress[i - 1]);
    EXPECT_GE(g_shakeProgress.front(), 0.0f);
    EXPECT_FLOAT_EQ(g_shakeProgress.back(), 1.0f);
    EXPECT_EQ(Count(kShakeEnd), 1);
    EXPECT_FALSE(Taken(kShakeEnd)) << "the scene goes on from its final event";
    // Once the final event is posted, the zoom is off and the drawing is back to normal.
    EXPECT_TRUE(Sprites()->IsZoomOff());
    EXPECT_FALSE(shake->IsRunning());
    Draw();
    EXPECT_EQ(Pixel({0.2f, 0.2f}), RED);
}

// Every way out switches the zoom off, and no tick of the shake comes after it.
struct ShakeExit {
    const char* name;
    int finalEvent;
    // finalEvent 0 stands for a shake that ends without posting anything.
    void (*leave)(ShakeTest& t);
};

void PrintTo(const ShakeExit& c, std::ostream* os) { *os << c.name; }

const ShakeExit kShakeExits[] = {
    {"Stop", kShakeEnd, [](ShakeTest& t) { t.shake->Stop(); }},
    {"KitUnload", kShakeEnd, [](ShakeTest& t) { t.scene->Unregister(); }},
    // The scene goes with its kit and its effects, and no Unload runs.
    {"Destructor", kShakeEnd,
     [](ShakeTest& t) {
         t.shake.reset();
         t.scene.reset();
     }},
    {"EndOnTheFinalEvent", kShakeEnd, [](ShakeTest&) {}},
    {"EndWithoutAFinalEvent", 0, [](ShakeTest&) {}},
};

class ShakeExits : public ShakeTest, public ::testing::WithParamInterface<ShakeExit> {};

// Five frames switch the zoom on before the way out is taken. The 40 frames that follow pass the
// 0.3 s run, so the two natural endings are covered by the same checks.
TEST_P(ShakeExits, SwitchTheZoomOff) {
    const ShakeExit& c = GetParam();
    shake->Start(Kit(), Shake(c.finalEvent));
    Frames(5);
    ASSERT_FALSE(Sprites()->IsZoomOff());
    c.leave(*this);
    Frames(40);
    EXPECT_TRUE(Sprites()->IsZoomOff());
    // shake is null only in the Destructor case.
    if (shake) {
        EXPECT_FALSE(shake->IsRunning());
    }
    // The tick count is taken after the way out. The 100 further frames must not add to it.
    const int ticks = Count(kShakeTick);
    Frames(100);
    EXPECT_EQ(Count(kShakeTick), ticks) << "a tick after the way out";
    EXPECT_TRUE(Sprites()->IsZoomOff());
}

INSTANTIATE_TEST_SUITE_P(Ways, ShakeExits, ::testing::ValuesIn(kShakeExits), twtest::CaseName());

// A shake that never started neither clears, when stopped or destroyed, a zoom that was set
// directly on the sprite engine.
TEST_F(ShakeTest, StopLeavesAZoomItDidNotSetAlone) {
    Sprites()->SetZoom(0, 5, 0.8f, D3DXVECTOR2(0.0f, 0.0f));
    shake->Stop();
    shake.reset();
    EXPECT_FALSE(Sprites()->IsZoomOff());
}

// ---------------------------------------------------------------------------------------------
// Sparkles

struct BurstCase {
    const char* name;
    float lastDelta;
    int rate;
    int expected;
};

void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }

// The burst is lastDelta × rate, cut to a whole number and kept between 1 and the rate. For
// example, 0.1 × 75 = 7.5 gives 7, and 3 × 75 = 225 is capped at 75. Zero, negative and NaN times
// give 1, and infinity gives the rate.
const BurstCase kBurstCases[] = {
    {"NoTimeStillOne", 0.0f, 75, 1},
    {"TinyStillOne", 0.001f, 75, 1},
    {"NegativeStillOne", -0.5f, 75, 1},
    {"NotANumberStillOne", std::numeric_limits<float>::quiet_NaN(), 75, 1},
    {"ExactlyOne", 0.04f, 25, 1},
    {"Truncated", 0.1f, 75, 7},
    {"ExactlyHalf", 0.5f, 10, 5},
    {"ExactlyTheRate", 1.0f, 25, 25},
    {"SlowFrameCapped", 3.0f, 75, 75},
    {"HugeCapped", 1e30f, 75, 75},
    {"InfiniteCapped", std::numeric_limits<float>::infinity(), 25, 25},
};

// BurstSize is static and needs no kit, so these cases run without a fixture.
class BurstSizes : public ::testing::TestWithParam<BurstCase> {};

TEST_P(BurstSizes, FollowTheFrameTimeWithinOneAndTheRate) {
    const BurstCase& c = GetParam();
    EXPECT_EQ(cSparklePool::BurstSize(c.lastDelta, c.rate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Deltas, BurstSizes, ::testing::ValuesIn(kBurstCases), twtest::CaseName());

constexpr int kSparkTick = 500220;

class SparkleTest : public EffectsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EffectsTest::SetUp());
        tile = AddPicture(10, 0, kRed, {0.1f, 0.3f}, {0.12f, 0.21f});
        for (int i = 0; i < 3; ++i) emitters.push_back(AddEmitter(700 + i));
        pool = std::make_unique<cSparklePool>();
        // The pool schedules its ticks as kSparkTick on the kit, and Taken shows that the kit
        // keeps them.
        pool->Init(Kit(), kSceneMenu, kSparkTick);
    }
    void TearDown() override {
        if (scene) scene->Unregister();
        pool.reset();
        EffectsTest::TearDown();
    }

    cImage* tile = nullptr;
    std::vector<cParticleEmitter*> emitters;
    std::unique_ptr<cSparklePool> pool;
};

TEST_F(SparkleTest, EachTickBurstsAtTheTargetsPointSizedByTheFrame) {
    // Slot 1 on emitter 701, with an offset of 1/3 of the tile's height. At height 0.21 that is
    // 0.07, and the emit point lies that far below the centre.
    pool->Start(1, 701, tile, 1.0f / 3.0f, 75);
    const D3DXVECTOR2 centre = tile->GetCenter();
    // Frame time -> particles of that tick's burst (75 a second, at least one).
    const struct {
        double seconds;
        int burst;
    } frames[] = {{0.01, 1}, {0.06, 4}, {0.1, 7}, {0.02, 1}};
    for (const auto& f : frames) {
        const int before = emitters[1]->GetParticleCount();
        Frame(f.seconds);
        EXPECT_EQ(emitters[1]->GetParticleCount() - before, f.burst) << "frame of " << f.seconds << " s";
    }
    EXPECT_NEAR(emitters[1]->GetEmitPosition().x, centre.x, 1e-6f);
    EXPECT_NEAR(emitters[1]->GetEmitPosition().y, centre.y - 0.07f, 1e-6f);
    // Only the slot's own emitter bursts. 700 and 702 stay empty.
    EXPECT_EQ(emitters[0]->GetParticleCount(), 0);
    EXPECT_EQ(emitters[2]->GetParticleCount(), 0);
    EXPECT_TRUE(Taken(kSparkTick));
}

TEST_F(SparkleTest, TheBurstPointFollowsAMovingTarget) {
    pool->Start(0, 700, tile, 0.0f, 75);
    // The move takes 0.2 s and the 30 frames run 0.3 s, so the tile has arrived. With an offset of
    // 0, the emit point sits on its centre.
    tile->GetAnimator()->MoveFromTo(tile->GetCenter(), D3DXVECTOR2(-0.3f, -0.2f), 0.2f, -1, 0, true, 0.0f);
    Frames(30);
    EXPECT_NEAR(emitters[0]->GetEmitPosition().x, -0.3f, 1e-5f);
    EXPECT_NEAR(emitters[0]->GetEmitPosition().y, -0.2f, 1e-5f);
}

TEST_F(SparkleTest, StoppedStaleAndForeignTicksBurstNothing) {
    pool->Start(0, 700, tile, 0.0f, 75);
    Frame();
    // The slot is stopped through its target and not through its number, and IsRunning reflects it
    // at once.
    pool->StopTarget(tile);
    EXPECT_FALSE(pool->IsRunning(0));
    const int before = emitters[0]->GetParticleCount();
    const int ticks = Count(kSparkTick);
    Frames(20);
    EXPECT_EQ(Count(kSparkTick), ticks);
    // A doubled tick of the stopped slot, and one whose data is no slot of this pool.
    int notASlot = 0;
    // The first is a doubled tick with no slot data. The second points at an int outside the pool.
    // The count is read right after posting, with no frame in between.
    g_eventQueue.PostEvent(kSparkTick, nullptr, -1);
    g_eventQueue.PostEvent(kSparkTick, &notASlot, -1);
    EXPECT_EQ(emitters[0]->GetParticleCount(), before);
}

TEST_F(SparkleTest, ABadSlotANullTargetAndAMissingEmitterAreReported) {
    // Both slot numbers lie outside 0..MAX_SLOTS-1 and are reported at one line. The null target
    // is reported at another, and none of the three starts a slot.
    pool->Start(cSparklePool::MAX_SLOTS, 700, tile, 0.0f, 75);
    pool->Start(-1, 700, tile, 0.0f, 75);
    EXPECT_EQ(Errors("cSparklePool", 31), 2);
    pool->Start(0, 700, nullptr, 0.0f, 75);
    EXPECT_EQ(Errors("cSparklePool", 35), 1);
    EXPECT_FALSE(pool->IsRunning(0));

    // Emitter 799 does not exist. Over ten frames it is reported once at the tick's line, and slot
    // 2 then stops running.
    pool->Start(2, 799, tile, 0.0f, 75);
    Frames(10);
    // Once, and the slot gives up instead of reporting at every tick.
    EXPECT_EQ(Errors("cSparklePool", 106), 1);
    EXPECT_FALSE(pool->IsRunning(2));
}

TEST_F(SparkleTest, FreeSlotsAreHandedOutInTurn) {
    // FreeSlot(n) looks among slots 0..n-1 for one not running. The second argument is the slot
    // handed out last, which is passed over while another slot is free.
    EXPECT_EQ(pool->FreeSlot(5), 0);
    EXPECT_EQ(pool->FreeSlot(5, 0), 1) << "the slot handed out last is passed over";
    for (int s : {0, 1, 3, 4}) pool->Start(s, 700, tile, 0.0f, 75);
    EXPECT_EQ(pool->FreeSlot(5, 2), 2) << "unless it is the only free one";
    pool->Start(2, 700, tile, 0.0f, 75);
    // With 0-4 running there is nothing free below 5, while a limit of 6 finds slot 5.
    EXPECT_EQ(pool->FreeSlot(5), -1);
    EXPECT_EQ(pool->FreeSlot(6), 5);
    pool->StopSlot(3);
    EXPECT_EQ(pool->FreeSlot(5), 3);
}

TEST_F(SparkleTest, NothingBurstsOrTicksAfterTheSceneUnloads) {
    pool->Start(0, 700, tile, 0.0f, 75);
    // Two slots with different settings. After the Unregister, 600 frames of 0.1 s (60 s) bring no
    // tick, and both slots report stopped.
    pool->Start(1, 701, tile, 0.5f, 25, 0.04f);
    Frames(5);
    ASSERT_GT(Count(kSparkTick), 0);
    scene->Unregister();
    twtest::ClearRecordedEvents();
    Frames(600, 0.1);
    EXPECT_EQ(Count(kSparkTick), 0);
    EXPECT_FALSE(pool->IsRunning(0));
    EXPECT_FALSE(pool->IsRunning(1));
}

// ---------------------------------------------------------------------------------------------
// Carried picture

constexpr int kHomeArrived = 500230;

class CarriedTest : public EffectsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EffectsTest::SetUp());
        piece = AddPicture(20, 0, kRed, {-0.3f, 0.2f}, {0.1f, 0.08f});
        other = AddPicture(21, 0, kGreen, {0.3f, 0.2f}, {0.1f, 0.08f});
        pauseButton = gui->AddHotspot(MENU_HUD_PANEL);
        pauseButton->Init(0, HUD_PAUSE_BUTTON, {-0.9f, 0.7f}, {0.1f, 0.1f});
        // home is the piece's centre before any carry, which the plain FlyHome returns to.
        home = piece->GetCenter();
    }
    void TearDown() override {
        if (scene) scene->Unregister();
        EffectsTest::TearDown();
    }

    // Picks the piece and carries it along a few pointer places, a frame at each.
    void CarryAlong(std::initializer_list<D3DXVECTOR2> points) {
        for (const D3DXVECTOR2& p : points) {
            PointAt(p);
            Frame();
            // Both coordinates match the pointer within 1e-6 after each frame, so the piece's
            // centre sits on the pointer without a lag or a grab offset.
            EXPECT_NEAR(piece->GetCenter().x, p.x, 1e-6f);
            EXPECT_NEAR(piece->GetCenter().y, p.y, 1e-6f);
        }
    }

    cCarriedPicture carried;
    cImage* piece = nullptr;
    cImage* other = nullptr;
    cHotspot* pauseButton = nullptr;
    D3DXVECTOR2 home{0.0f, 0.0f};
};

TEST_F(CarriedTest, FollowsThePointerWithTheHudPanelOffAndStaysWhereItIsDropped) {
    carried.Init(Kit());
    // The pointer starts on the piece's centre before the pick.
    PointAt(home);
    carried.Pick(piece);
    EXPECT_TRUE(carried.IsCarrying());
    EXPECT_FALSE(HudPanelEnabled());
    CarryAlong({{0.0f, 0.0f}, {0.25f, -0.1f}, {-0.4f, -0.35f}});

    EXPECT_EQ(carried.Drop(), piece);
    EXPECT_TRUE(HudPanelEnabled());
    // After the drop, pointer moves over three frames leave the piece where it was dropped.
    PointAt({0.5f, 0.5f});
    Frames(3);
    EXPECT_NEAR(piece->GetCenter().x, -0.4f, 1e-6f);
    EXPECT_NEAR(piece->GetCenter().y, -0.35f, 1e-6f);
}

TEST_F(CarriedTest, FliesHomeToItsCentreWithTheHudBackAtOnce) {
    carried.Init(Kit());
    carried.Pick(piece);
    CarryAlong({{0.2f, -0.3f}});
    // A flight of 0.5 s ending in kHomeArrived. At 0.3 s the event has not come, and by 0.6 s it
    // has come once with the piece on its home centre.
    carried.FlyHome(0.5f, kHomeArrived, 7);
    EXPECT_FALSE(carried.IsCarrying());
    EXPECT_TRUE(HudPanelEnabled());
    PointAt({0.6f, 0.6f});  // the pointer no longer leads it
    Frames(30);
    EXPECT_EQ(Count(kHomeArrived), 0) << "home before its time";
    Frames(30);
    EXPECT_EQ(Count(kHomeArrived), 1);
    EXPECT_NEAR(piece->GetCenter().x, home.x, 1e-5f);
    EXPECT_NEAR(piece->GetCenter().y, home.y, 1e-5f);
}

TEST_F(CarriedTest, AnotherHomeTakesItsTopLeftCorner) {
    carried.Init(Kit());
    carried.Pick(piece);
    CarryAlong({{0.2f, -0.3f}});
    // With false, the new home is where the piece's top-left corner goes and not its centre, as
    // GetPosition shows after a 0.3 s flight in 40 frames.
    carried.SetHome({-0.45f, -0.33f}, false);
    carried.FlyHome(0.3f, kHomeArrived, 6);
    Frames(40);
    EXPECT_EQ(Count(kHomeArrived), 1);
    EXPECT_NEAR(piece->GetPosition().x, -0.45f, 1e-5f);
    EXPECT_NEAR(piece->GetPosition().y, -0.33f, 1e-5f);
}

TEST_F(CarriedTest, APuzzleKeepsThePanelAndTurnsOnlyThePauseButtonOff) {
    // Given a HUD button, the carry disables only that button and leaves the panel enabled. A
    // flight with event -1 gives the button back at once.
    carried.Init(Kit(), HUD_PAUSE_BUTTON);
    carried.Pick(piece);
    EXPECT_TRUE(HudPanelEnabled());
    EXPECT_FALSE(pauseButton->IsEnabled());
    carried.FlyHome(0.2f, -1, 0);
    EXPECT_TRUE(pauseButton->IsEnabled());
}

TEST_F(CarriedTest, ASecondPickDropsTheFirstWhereItIs) {
    carried.Init(Kit());
    carried.Pick(piece);
    CarryAlong({{0.1f, 0.1f}});
    // The first piece stays at 0.1, where it was, while the second follows the pointer. The panel
    // stays off because a carry is still under way.
    carried.Pick(other);
    EXPECT_EQ(carried.GetComponent(), other);
    EXPECT_FALSE(HudPanelEnabled());
    PointAt({-0.2f, -0.2f});
    Frame();
    EXPECT_NEAR(piece->GetCenter().x, 0.1f, 1e-6f);
    EXPECT_NEAR(other->GetCenter().x, -0.2f, 1e-6f);
}

TEST_F(CarriedTest, LeavingTheSceneGivesTheHudBackAndNoFlightEndArrives) {
    carried.Init(Kit(), HUD_PAUSE_BUTTON);
    carried.Pick(piece);
    // Unregistering ends the carry and gives the pause button back without a drop.
    scene->Unregister();
    EXPECT_FALSE(carried.IsCarrying());
    EXPECT_TRUE(pauseButton->IsEnabled());

    // A new visit: a flight under way when the scene goes.
    scene->Register(KitScene::CART_ID);
    ASSERT_NE(Kit().AddMenu(kSceneMenu), nullptr);
    cImage* again = AddPicture(20, 0, kRed, {-0.3f, 0.2f});
    carried.Init(Kit());
    carried.Pick(again);
    carried.FlyHome(1.0f, kHomeArrived, 0);
    Frames(10);
    scene->Unregister();
    EXPECT_TRUE(HudPanelEnabled());
    // 300 frames of 0.1 s run well past the 1 s flight, and its end never arrives after the
    // unload.
    Frames(300, 0.1);
    EXPECT_EQ(Count(kHomeArrived), 0);
}

// ---------------------------------------------------------------------------------------------
// Blink loops

constexpr int kEyesA = 30;
constexpr int kEyesB = 31;
// Exact waits, so the trace has fixed times: hidden 0.2 s, fades 0.1 s, shown 0.05 s, gap 0.1 s.
const cBlinkLoop kLoops[] = {
    {kSceneMenu, kEyesA, {1500000, 1500001, 1500002, 1500003, 1500004}, 0.2f, 0.2f, 0.1f, 0.0f, 0.05f, 0.1f},
    {kSceneMenu, kEyesB, {10500000, 10500001, 10500002, 10500003, 10500004}, 0.2f, 0.2f, 0.1f, 0.0f, 0.05f, 0.1f},
};

class BlinkTest : public EffectsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EffectsTest::SetUp());
        eyesA = AddPicture(kEyesA, 0, kRed, {0.0f, 0.0f});
        eyesB = AddPicture(kEyesB, 0, kGreen, {0.2f, 0.0f});
        // Both loops go into one chain. The listener records only the events that some loop owns.
        chain.Init(Kit(), kLoops);
        g_eventQueue.AddListener([](int id, void*, int) {
            for (const cBlinkLoop& loop : kLoops)
                if (loop.Owns(id)) s_trace.push_back(id);
        });
        // Cleared after the listener is added, so only the events of the test body are traced.
        s_trace.clear();
    }
    void TearDown() override {
        if (scene) scene->Unregister();
        EffectsTest::TearDown();
    }

    std::vector<int> Trace(const cBlinkLoop& loop) const {
        std::vector<int> ids;
        for (int id : s_trace)
            if (loop.Owns(id)) ids.push_back(id);
        return ids;
    }

    // Static because the listener lambda captures nothing and must still reach the trace.
    static inline std::vector<int> s_trace;
    cFadeChain chain;
    cImage* eyesA = nullptr;
    cImage* eyesB = nullptr;
};

TEST_F(BlinkTest, EachLoopRunsItsFiveStepsInOrderAndAgain) {
    chain.Start(0.0f, 0.05f);
    EXPECT_EQ(eyesA->GetAlpha(), 0.0f) << "the first step hides at once";
    Frames(60);  // 0.6 s: one cycle of 0.55 s and the next hide
    const std::vector<int> once = {1500000, 1500001, 1500002, 1500003, 1500004, 1500000};
    EXPECT_EQ(Trace(kLoops[0]), once);
    const std::vector<int> b = Trace(kLoops[1]);
    ASSERT_GE(b.size(), 5u);
    EXPECT_EQ(b[0], 10500000);
    EXPECT_EQ(b[4], 10500004);
    EXPECT_LT(std::find(s_trace.begin(), s_trace.end(), 1500001) - s_trace.begin(),
              std::find(s_trace.begin(), s_trace.end(), 10500001) - s_trace.begin())
        << "the second loop starts later";
    // The kit keeps the loop events for itself, as it does the shake ticks.
    EXPECT_TRUE(Taken(1500002));
    EXPECT_TRUE(Taken(10500004));
}

TEST_F(BlinkTest, TheEyesFadeInHoldAndFadeOut) {
    chain.Start();
    // 25 frames are 0.25 s. Hiding ends at 0.2 s, so the picture is halfway through its 0.1 s
    // fade-in.
    Frames(25);  // hidden 0.2 s, then fading in
    EXPECT_GT(eyesA->GetAlpha(), 0.0f);
    // At 0.35 s the fade-in ended at 0.3 s and the shown wait of 0.05 s is just ending.
    Frames(10);  // shown
    EXPECT_FLOAT_EQ(eyesA->GetAlpha(), 1.0f);
    // At 0.47 s the fade-out from 0.35 s to 0.45 s is over.
    Frames(12);  // faded out again
    EXPECT_FLOAT_EQ(eyesA->GetAlpha(), 0.0f);
}

TEST_F(BlinkTest, AStartWhileTheLoopsRunBeginsThemAfresh) {
    chain.Start();
    Frames(25);
    s_trace.clear();
    chain.Start();
    // 56 frames hold exactly the five steps of one cycle. Any step left over from the first run
    // would show up as a sixth id or a step out of order.
    Frames(56);
    const std::vector<int> once = {1500000, 1500001, 1500002, 1500003, 1500004};
    EXPECT_EQ(Trace(kLoops[0]), once);
}

struct BlinkExit {
    const char* name;
    float stopAt;  // seconds into the loop: hidden, fading in, shown, fading out
    bool unload;
};

void PrintTo(const BlinkExit& c, std::ostream* os) { *os << c.name; }

const BlinkExit kBlinkExits[] = {
    {"StopWhileHidden", 0.1f, false},       {"StopWhileFadingIn", 0.25f, false},
    {"StopWhileShown", 0.32f, false},       {"StopWhileFadingOut", 0.4f, false},
    {"UnloadWhileFadingIn", 0.25f, true},   {"UnloadInTheGap", 0.5f, true},
};

class BlinkExits : public BlinkTest, public ::testing::WithParamInterface<BlinkExit> {};

TEST_P(BlinkExits, NothingOfTheLoopsArrivesAfterwards) {
    const BlinkExit& c = GetParam();
    chain.Start(0.0f, 0.05f);
    // The stop point in frames of 0.01 s: 0.25 gives 25 frames, 0.32 gives 32.
    Frames(static_cast<int>(std::lround(c.stopAt / 0.01f)));
    if (c.unload)
        scene->Unregister();
    else
        chain.Stop();
    const size_t before = s_trace.size();
    // eyesA is read only when the scene stays registered. After an unload only the trace is
    // checked.
    const float alpha = c.unload ? 0.0f : eyesA->GetAlpha();
    // 600 frames of 0.1 s (60 s) cover many cycles, and none of their events may arrive.
    Frames(600, 0.1);
    EXPECT_EQ(s_trace.size(), before);
    if (!c.unload) {
        EXPECT_EQ(eyesA->GetAlpha(), alpha) << "a fade went on";
    }

    // After an unload the chain is not started again.
    if (c.unload) return;
    // A fresh start runs alone: one cycle, not two interleaved.
    s_trace.clear();
    chain.Start();
    Frames(56);
    const std::vector<int> once = {1500000, 1500001, 1500002, 1500003, 1500004};
    EXPECT_EQ(Trace(kLoops[0]), once);
}

INSTANTIATE_TEST_SUITE_P(Ways, BlinkExits, ::testing::ValuesIn(kBlinkExits), twtest::CaseName());

// The eyes of a scene shown twice: the lower copy's picture blinks with the upper one.
constexpr int kEyesLower = 32;
const cBlinkLoop kTwinLoop[] = {
    {kSceneMenu, kEyesA, {2500000, 2500001, 2500002, 2500003, 2500004}, 0.2f, 0.2f, 0.1f, 0.0f, 0.05f, 0.1f,
     kEyesLower},
};

// The inherited chain is set up on kLoops but never started here, so only the twins' own events
// reach s_twinTrace.
class TwinBlinkTest : public BlinkTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BlinkTest::SetUp());
        lower = AddPicture(kEyesLower, 0, kRed, {0.0f, -0.5f});
        twins.Init(Kit(), kTwinLoop);
        g_eventQueue.AddListener([](int id, void*, int) {
            if (kTwinLoop[0].Owns(id)) s_twinTrace.push_back(id);
        });
        s_twinTrace.clear();
    }

    static inline std::vector<int> s_twinTrace;
    cFadeChain twins;
    cImage* lower = nullptr;
};

TEST_F(TwinBlinkTest, BothCopiesHideFadeInAndOutTogetherAndTheLoopRunsOnce) {
    // The lower copy starts at 0.7, so its drop to 0 on Start shows that it is hidden together
    // with the first picture.
    lower->SetAlpha(0.7f);
    twins.Start();
    EXPECT_EQ(lower->GetAlpha(), 0.0f) << "hidden with the first picture";
    Frames(25);
    EXPECT_GT(lower->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(lower->GetAlpha(), eyesA->GetAlpha());
    Frames(10);
    EXPECT_FLOAT_EQ(lower->GetAlpha(), 1.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(lower->GetAlpha(), 0.0f);
    // Ten more frames take the time to 0.57 s, past the 0.55 s cycle, so the next hide appears as
    // the sixth event.
    Frames(10);
    // Only the first picture's fades carry the events: one cycle, not two.
    const std::vector<int> once = {2500000, 2500001, 2500002, 2500003, 2500004, 2500000};
    EXPECT_EQ(s_twinTrace, once);
}

TEST_F(TwinBlinkTest, StoppedWhileFadingTheLowerCopyStopsToo) {
    twins.Start();
    Frames(25);
    twins.Stop();
    // The lower copy is stopped at 0.25 s, mid fade-in. Its alpha must then hold for 100 frames.
    const float alpha = lower->GetAlpha();
    ASSERT_GT(alpha, 0.0f);
    Frames(100);
    EXPECT_EQ(lower->GetAlpha(), alpha);
}

// ---------------------------------------------------------------------------------------------
// Sound chain

constexpr int kCall = 500240;
constexpr int kAnswer = 500241;
constexpr int kScratch = 909340;
constexpr int kCreak = 909341;
constexpr int kCrowA = 909342;
constexpr int kCrowB = 909343;

// Two noises on the environment channel: the first every 13-29 s from 8 s on, the second 5-8 s
// after each first.
const SoundChainDesc kRodents{
    .event = kCall,
    .firstWaitMin = 8.0f,
    .firstWaitMax = 8.0f,
    .call = {kScratch, 0.1f, 0.4f, 13.0f, 29.0f},
    .answerEvent = kAnswer,
    .answer = {kCreak, 0.1f, 0.3f, 5.0f, 8.0f},
    .environment = true,
};

// One of two calls on the effects channel, each restarted, with a wait of its own.
const SoundChainDesc kCrows{
    .event = kCall,
    .firstWaitMin = 30.0f,
    .firstWaitMax = 30.0f,
    .call = {kCrowA, 0.35f, 0.85f, 55.0f, 65.0f},
    .otherCall = {kCrowB, 0.35f, 0.85f, 45.0f, 75.0f},
    .callAbove = 40,
    .restart = true,
};

// Each test is run with three seeds given to srand, so its random waits and volumes repeat for a
// given seed.
class SoundChainTest : public EffectsTest, public ::testing::WithParamInterface<unsigned> {
protected:
    struct Heard {
        double at;
        int sound;
        float volume;
        cSoundEngine::eCall kind;
    };

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EffectsTest::SetUp());
        srand(GetParam());
    }
    void TearDown() override {
        if (scene) scene->Unregister();
        EffectsTest::TearDown();
    }

    // Runs the seconds in frames of 0.1 s and notes every play and stop with its time.
    void Listen(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.1) {
            const size_t seen = spy->Calls().size();
            Frame(0.1);
            for (size_t i = seen; i < spy->Calls().size(); ++i) {
                const twtest::cSoundSpy::sRecord& r = spy->Calls()[i];
                // The time noted is the clock after the frame in which the call came. A wait is
                // therefore seen up to one frame late.
                heard.push_back(Heard{m_seconds, r.id, r.volume, r.kind});
            }
        }
    }

    std::vector<Heard> Plays(int sound) const {
        std::vector<Heard> plays;
        for (const Heard& h : heard)
            if (h.sound == sound &&
                (h.kind == cSoundEngine::CALL_PLAY_SFX || h.kind == cSoundEngine::CALL_PLAY_ENV))
                plays.push_back(h);
        return plays;
    }

    cSoundChain chain;
    std::vector<Heard> heard;
};

// The allowed error on a time: one frame of 0.1 s plus a margin for the rounding of summed frame
// times.
constexpr double FRAME = 0.1 + 1e-6;

TEST_P(SoundChainTest, CallsComeBackWithinTheirBoundsAndEachIsAnswered) {
    chain.Init(Kit(), kRodents);
    chain.Start();
    Listen(300.0);
    const std::vector<Heard> calls = Plays(kScratch);
    const std::vector<Heard> answers = Plays(kCreak);
    // Waits are at most 29 s after the first call at 8 s, so 300 s hold at least ten calls.
    ASSERT_GE(calls.size(), 10u);
    EXPECT_NEAR(calls[0].at, 8.0, FRAME);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, cSoundEngine::CALL_PLAY_ENV);
        EXPECT_GE(calls[i].volume, 0.1f);
        EXPECT_LE(calls[i].volume, 0.4f);
        if (i > 0) {
            EXPECT_GE(calls[i].at - calls[i - 1].at, 13.0 - FRAME);
            EXPECT_LE(calls[i].at - calls[i - 1].at, 29.0 + FRAME);
        }
        // Answer i is matched to call i. Only as many answers as have come are checked.
        if (i < answers.size()) {
            EXPECT_GE(answers[i].at - calls[i].at, 5.0 - FRAME);
            EXPECT_LE(answers[i].at - calls[i].at, 8.0 + FRAME);
            EXPECT_GE(answers[i].volume, 0.1f);
            EXPECT_LE(answers[i].volume, 0.3f);
        }
    }
    // The last call may still be waiting for its answer when the listening ends, so at most one
    // answer is missing.
    EXPECT_GE(answers.size() + 1, calls.size());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_ENV), 0) << "nothing restarts on this chain";
}

TEST_P(SoundChainTest, TwoCallsEachRestartedAndFollowedByItsOwnWait) {
    chain.Init(Kit(), kCrows);
    chain.Start();
    Listen(1500.0);
    std::vector<Heard> calls;
    for (const Heard& h : heard)
        if (h.kind == cSoundEngine::CALL_PLAY_SFX) calls.push_back(h);
    // The first call comes at 30 s and each wait is at most 75 s, so 1500 s hold at least fifteen
    // calls.
    ASSERT_GE(calls.size(), 15u);
    EXPECT_NEAR(calls[0].at, 30.0, FRAME);
    int a = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        a += calls[i].sound == kCrowA;
        EXPECT_TRUE(calls[i].sound == kCrowA || calls[i].sound == kCrowB);
        EXPECT_GE(calls[i].volume, 0.35f);
        EXPECT_LE(calls[i].volume, 0.85f);
        if (i + 1 < calls.size()) {
            const double wait = calls[i + 1].at - calls[i].at;
            // The wait after a call depends on which call was just played: 55-65 s after the first
            // and 45-75 s after the second.
            const bool first = calls[i].sound == kCrowA;
            EXPECT_GE(wait, (first ? 55.0 : 45.0) - FRAME);
            EXPECT_LE(wait, (first ? 65.0 : 75.0) + FRAME);
        }
    }
    EXPECT_GT(a, 0);
    EXPECT_LT(a, static_cast<int>(calls.size())) << "the second call never came";
    // Each play comes right after a stop of the same sound.
    for (size_t i = 1; i < heard.size(); ++i)
        if (heard[i].kind == cSoundEngine::CALL_PLAY_SFX) {
            // Restarting shows in the spy as a stop of the same sound right before each play.
            EXPECT_EQ(heard[i - 1].kind, cSoundEngine::CALL_STOP_SFX);
            EXPECT_EQ(heard[i - 1].sound, heard[i].sound);
        }
}

TEST_P(SoundChainTest, StopsForGoodAndStopsItsSounds) {
    chain.Init(Kit(), kRodents);
    chain.Start();
    Listen(40.0);
    // The first call comes at 8 s, so 40 s hold at least one play.
    ASSERT_GE(Plays(kScratch).size(), 1u);
    chain.Stop();
    EXPECT_FALSE(chain.IsRunning());
    // Stop stops both sounds on the environment channel once each, the answer included.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_ENV, kScratch), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_ENV, kCreak), 1);
    // A call the scene doubles after the stop finds nothing to do.
    g_eventQueue.PostEvent(kCall, nullptr, 0);
    g_eventQueue.PostEvent(kAnswer, nullptr, 0);
    heard.clear();
    // Events are cleared after the posts, so any kCall or kAnswer counted below would have been
    // scheduled by the stopped chain.
    twtest::ClearRecordedEvents();
    Listen(300.0);
    EXPECT_TRUE(Plays(kScratch).empty());
    EXPECT_TRUE(Plays(kCreak).empty());
    EXPECT_EQ(Count(kCall) + Count(kAnswer), 0);
}

TEST_P(SoundChainTest, NoCallReachesTheNextScene) {
    chain.Init(Kit(), kRodents);
    chain.Start();
    // At 10 s the call at 8 s has played and its answer, 5-8 s later, is still pending when the
    // scene goes.
    Listen(10.0);
    scene->Unregister();
    twtest::ClearRecordedEvents();
    heard.clear();
    Listen(120.0);
    EXPECT_EQ(Count(kCall) + Count(kAnswer), 0);
    EXPECT_TRUE(Plays(kScratch).empty());
    EXPECT_TRUE(Plays(kCreak).empty());
}

TEST_P(SoundChainTest, ADoubledCallOrStartDoesNotForkTheChain) {
    chain.Init(Kit(), kRodents);
    chain.Start();
    // A second Start while running does not add a second schedule: ten seconds bring a single
    // call.
    chain.Start();
    Listen(10.0);
    ASSERT_EQ(Plays(kScratch).size(), 1u);
    g_eventQueue.PostEvent(kCall, nullptr, 0);
    // The posted call is handled before PostEvent returns, and it plays like a timed one.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, kScratch), 2) << "the doubled call plays";
    int waiting = 0;
    // After the doubled call, only one active delayed kCall is left in the queue, so the chain
    // goes on with a single next call.
    for (const DelayedEvent& e : g_eventQueue.GetDelayedEvents()) waiting += e.id == kCall && e.active;
    EXPECT_EQ(waiting, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoundChainTest, ::testing::Values(1u, 7u, 4242u));

}  // namespace
}  // namespace kittest

// The garden: ten pieces counted, then a list of ten that always holds the honey and the map piece
// and never both of a pair; the bees' rules (when they follow, slow down, fly home or to the slice)
// and their steps; leading them with the slice through real input, the nail on the hive and the
// honey's reveal; a revisit set up from the record's bits; the crows; the map piece and the
// completion that waits for the map; and, as for every scene, what is left after it goes and what
// entering again restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game2.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G2 = cChapter5Game2;
using Swarm = cChapter5Game2::cSwarm;

// Checks the garden level in two ways. Its bee rules are pure static functions, tested on swarm
// values built by hand. The whole scene is then run through the harness with clicks, hovers,
// posted events and frames. The scene fixture builds a fresh level and two inventory items per
// test. Its helpers read the swarm back from the level, and Hold sets both the profile's held item
// and the GUI's global input filter. The parameterised suite at the end enters the level, starts
// one chain of work, leaves partway through, and checks teardown and re-entry under both HUD
// kinds.
constexpr int C = CHAPTER5_INDEX;
// Pi at float precision, close enough for the 1e-4 and 1e-5 tolerances of the angle checks below.
constexpr float kPi = 3.14159265f;
// Texts written into the text store at SetUp, so tips and task lines can be compared with these
// exact strings.
const wchar_t kPiecesText[] = L"Find the ten pieces";
const wchar_t kSwarmTip[] = L"The bees guard the hive";
const wchar_t kHiveTip[] = L"The hive is closed";
// The first phase's ten piece ids. They are sorted and compared with the whole to-find list on a
// first visit, and each must be hidden once the list phase starts.
constexpr int kPieces[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
// The level's menus, handed to the leave checks as what must be gone afterwards.
constexpr int kMenus[] = {MENU_CHAPTER5_GAME2};
// The hive point the swarm starts from and returns to; bee offsets and distances are measured from
// it.
const D3DXVECTOR2 kAnchor{G2::ANCHOR_X, G2::ANCHOR_Y};
const D3DXVECTOR2 kSliceSpot{G2::SLICE_X, G2::SLICE_Y};

// Key and text pairs that WriteTexts puts in place before each scene test, so the level's task,
// tip and item texts come out as the strings above.
const std::vector<twtools::KeyValue> kTaskTexts{{L"ch4game1task0", kPiecesText}};
const std::vector<twtools::KeyValue> kDialogs{{L"stage41dialog0", kSwarmTip}, {L"stage41dialog1", kHiveTip}};
const std::vector<twtools::KeyValue> kItemNames{{L"honey", L"Honey"}, {L"pmap", L"Map piece"},
                                                {L"letter", L"Letter"}, {L"potato", L"Potato"}};

// Straight-line distance between two scene points, used both to check swarm movement and to steer
// Lead.
float Distance(const D3DXVECTOR2& a, const D3DXVECTOR2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// ---------------------------------------------------------------------------------------------
// The bees' rules

TEST(Chapter5Game2Bees, EachInputMovesTheBeesOnlyFromTheStatesWhereItMeansSomething) {
    // Each row gives a state, a flight kind, a last distance and an input, with the state
    // NextState must return; -1 means the input is ignored in that state.
    const struct {
        int state;
        G2::eFlight flight;
        float lastDistance;
        G2::eBeeInput input;
        int next;
    } cases[] = {
        {G2::BEES_HOME, G2::FLIGHT_NONE, 0.0f, G2::INPUT_HOVER_WITH_SLICE, G2::BEES_FOLLOWING},
        {G2::BEES_FLYING, G2::FLIGHT_HOME, 0.0f, G2::INPUT_HOVER_WITH_SLICE, -1},
        {G2::BEES_SETTLED, G2::FLIGHT_SLICE, 0.0f, G2::INPUT_HOVER_WITH_SLICE, -1},
        // Lost far away they slow down first; lost close they fly home at once.
        {G2::BEES_FOLLOWING, G2::FLIGHT_NONE, 0.06f, G2::INPUT_CURSOR_LOST, G2::BEES_SLOWING},
        {G2::BEES_FOLLOWING, G2::FLIGHT_NONE, 0.05f, G2::INPUT_CURSOR_LOST, G2::BEES_FLYING},
        {G2::BEES_SLOWING, G2::FLIGHT_NONE, 0.2f, G2::INPUT_CURSOR_LOST, -1},
        {G2::BEES_HOME, G2::FLIGHT_NONE, 0.2f, G2::INPUT_CURSOR_LOST, -1},
        {G2::BEES_FOLLOWING, G2::FLIGHT_NONE, 0.0f, G2::INPUT_FLY_HOME, G2::BEES_FLYING},
        {G2::BEES_SLOWING, G2::FLIGHT_NONE, 0.0f, G2::INPUT_FLY_HOME, G2::BEES_FLYING},
        {G2::BEES_FLYING, G2::FLIGHT_HOME, 0.0f, G2::INPUT_FLY_HOME, -1},
        {G2::BEES_SET_DOWN, G2::FLIGHT_NONE, 0.0f, G2::INPUT_FLY_HOME, -1},
        {G2::BEES_FLYING, G2::FLIGHT_HOME, 0.0f, G2::INPUT_HOME_REACHED, G2::BEES_HOME},
        {G2::BEES_FLYING, G2::FLIGHT_SLICE, 0.0f, G2::INPUT_HOME_REACHED, -1},
        {G2::BEES_SETTLED, G2::FLIGHT_SLICE, 0.0f, G2::INPUT_HOME_REACHED, -1},
        {G2::BEES_FOLLOWING, G2::FLIGHT_NONE, 0.0f, G2::INPUT_SET_DOWN, G2::BEES_SET_DOWN},
        {G2::BEES_HOME, G2::FLIGHT_NONE, 0.0f, G2::INPUT_SET_DOWN, -1},
        {G2::BEES_SET_DOWN, G2::FLIGHT_NONE, 0.0f, G2::INPUT_FLY_TO_SLICE, G2::BEES_FLYING},
        {G2::BEES_FLYING, G2::FLIGHT_SLICE, 0.0f, G2::INPUT_FLY_TO_SLICE, -1},
        {G2::BEES_HOME, G2::FLIGHT_NONE, 0.0f, G2::INPUT_ONTO_SLICE, G2::BEES_SET_DOWN},
        {G2::BEES_SETTLED, G2::FLIGHT_SLICE, 0.0f, G2::INPUT_ONTO_SLICE, -1},
        {G2::BEES_FLYING, G2::FLIGHT_SLICE, 0.0f, G2::INPUT_SLICE_REACHED, G2::BEES_SETTLED},
        {G2::BEES_SET_DOWN, G2::FLIGHT_NONE, 0.0f, G2::INPUT_SLICE_REACHED, G2::BEES_SETTLED},
        {G2::BEES_FLYING, G2::FLIGHT_HOME, 0.0f, G2::INPUT_SLICE_REACHED, -1},
        {G2::BEES_SETTLED, G2::FLIGHT_SLICE, 0.0f, G2::INPUT_SLICE_REACHED, -1},
    };
    // A fresh swarm per row, so only the three fields set here can steer NextState. The 0.06 and
    // 0.05 rows under a lost cursor put the slowing threshold between them, with 0.05 itself
    // flying home.
    for (const auto& c : cases) {
        Swarm swarm;
        swarm.state = c.state;
        swarm.flight = c.flight;
        swarm.lastDistance = c.lastDistance;
        EXPECT_EQ(G2::NextState(swarm, c.input), c.next)
            << "state " << c.state << " flight " << c.flight << " input " << c.input;
    }
}

// Gather adds frame time to the accumulator and reports a step only once the sum reaches 0.02 s.
// 0.01 then 0.009 make 0.019, still false; 0.002 more makes 0.021, true, and the sum is kept
// rather than cleared, for Step to spend.
TEST(Chapter5Game2Bees, AStepWaitsForAFiftiethOfASecondOfFrameTime) {
    Swarm swarm;
    EXPECT_FALSE(G2::Gather(swarm, 0.01f));
    EXPECT_FALSE(G2::Gather(swarm, 0.009f));
    EXPECT_TRUE(G2::Gather(swarm, 0.002f));
    EXPECT_NEAR(swarm.accumulator, 0.021f, 1e-6f);
}

TEST(Chapter5Game2Bees, FollowingBeesCloseInOnTheCursorFasterAsTheirTimerRunsAndTurnToIt) {
    // share is how much of full speed and turn the follow timer allows; the rows fit followSeconds
    // divided by 0.5, capped at 1.
    const struct {
        const char* name;
        float followSeconds;
        float share;  // of the full speed and turn
    } cases[] = {{"start", 0.0f, 0.0f}, {"quarter second", 0.25f, 0.5f}, {"half second", 0.5f, 1.0f},
                 {"later", 3.0f, 1.0f}};
    for (const auto& c : cases) {
        Swarm swarm;
        swarm.state = G2::BEES_FOLLOWING;
        swarm.point = kAnchor;
        // 0.05 s of gathered time is the dt that Step spends and then zeroes.
        swarm.accumulator = 0.05f;
        // The cursor 0.1 to the right of the swarm and a little below.
        const D3DXVECTOR2 cursor{kAnchor.x + 0.08f, kAnchor.y - 0.06f};
        float turn = -1.0f;
        // The zero vector is the flight target, which following bees do not use; turn receives the
        // heading the bees turn to.
        const G2::eStep step = G2::Step(swarm, cursor, c.followSeconds, {0.0f, 0.0f}, &turn);
        // The offset of 0.08 and 0.06 makes a distance of 0.1, which Step records together with
        // the cursor, spending the whole 0.05 s.
        EXPECT_NEAR(swarm.lastDistance, 0.1f, 1e-5f) << c.name;
        EXPECT_EQ(swarm.lastCursor, cursor) << c.name;
        EXPECT_EQ(swarm.accumulator, 0.0f) << c.name;
        // 1.1 x share x distance x dt along the way.
        EXPECT_NEAR(Distance(swarm.point, kAnchor), 1.1f * c.share * 0.1f * 0.05f, 1e-6f) << c.name;
        // With share 0 the swarm stays on the anchor and no turn is checked. The quarter-second
        // row moves 1.1 x 0.5 x 0.1 x 0.05 = 0.00275.
        if (c.share == 0.0f) continue;
        EXPECT_EQ(step, G2::STEP_TURNED) << c.name;
        // The swarm moved towards the cursor, rightwards and downwards, the way the cursor lies.
        EXPECT_GT(swarm.point.x, kAnchor.x) << c.name;
        EXPECT_LT(swarm.point.y, kAnchor.y) << c.name;
        // Seen from the cursor the swarm lies up and to the left: the angle to (-1, 0), taken from 2 pi.
        const float toLeft = std::acos((cursor.x - swarm.point.x) / Distance(cursor, swarm.point));
        // Share also scales how far the angle moves away from 2 pi. At half a second and later the
        // bees face the cursor fully; at a quarter second they turn half as far.
        EXPECT_NEAR(turn, 2.0f * kPi - c.share * toLeft, 1e-4f) << c.name;
    }
}

TEST(Chapter5Game2Bees, TheCursorLostOrMetStopsTheStepAtTheRightPoint) {
    // Each row places the cursor relative to a swarm on the anchor and names the step Step must
    // report and whether the swarm moves.
    const struct {
        const char* name;
        D3DXVECTOR2 cursor;
        G2::eStep step;
        bool moves;
    } cases[] = {
        {"beyond 0.125", {kAnchor.x + 0.13f, kAnchor.y}, G2::STEP_LOST, false},
        {"just inside", {kAnchor.x + 0.12f, kAnchor.y}, G2::STEP_TURNED, true},
        // Left of the scene's edge (over the HUD panel), even close by.
        {"over the panel", {-0.49f, kAnchor.y}, G2::STEP_LOST, false},
        // The cursor on the swarm: nothing to move or turn towards.
        {"on the swarm", kAnchor, G2::STEP_MOVED, false},
    };
    // 0.13 lies past the 0.125 reach and 0.12 inside it. A follow time of 1 s gives full share, so
    // every allowed step moves.
    for (const auto& c : cases) {
        Swarm swarm;
        swarm.state = G2::BEES_FOLLOWING;
        swarm.point = kAnchor;
        swarm.accumulator = 0.03f;
        // 99 is only a marker. The check that follows asks that neither point nor turn become NaN,
        // which dividing by the zero distance of the on-swarm row would give.
        float turn = 99.0f;
        EXPECT_EQ(G2::Step(swarm, c.cursor, 1.0f, {0.0f, 0.0f}, &turn), c.step) << c.name;
        EXPECT_EQ(swarm.point != kAnchor, c.moves) << c.name;
        EXPECT_FALSE(std::isnan(swarm.point.x) || std::isnan(turn)) << c.name;
        // A lost cursor keeps the gathered time for the event that follows.
        EXPECT_EQ(swarm.accumulator, c.step == G2::STEP_LOST ? 0.03f : 0.0f) << c.name;
    }
}

TEST(Chapter5Game2Bees, SlowingBeesDriftToTheLastCursorPointForHalfASecondAndFlyingOnesKeepToTheirFlight) {
    Swarm swarm;
    swarm.state = G2::BEES_SLOWING;
    swarm.point = kAnchor;
    swarm.lastCursor = {kAnchor.x + 0.2f, kAnchor.y};
    swarm.accumulator = 0.1f;
    // In the slowing state the cursor passed in plays no part. The swarm drifts towards
    // lastCursor, 0.2 to its right, with a share that runs down as the follow timer runs up.
    EXPECT_EQ(G2::Step(swarm, {0.5f, 0.5f}, 0.25f, {0.0f, 0.0f}, nullptr), G2::STEP_MOVED);
    // 1.1 x (1 - 0.5) x 0.2 x 0.1 towards the last cursor point.
    EXPECT_NEAR(swarm.point.x - kAnchor.x, 0.011f, 1e-6f);
    EXPECT_NEAR(swarm.point.y, kAnchor.y, 1e-6f);
    swarm.accumulator = 0.1f;
    // Past half a second the slowing is over. Step reports STEP_SLOWED and leaves the 0.1 s
    // unspent, as it does for a lost cursor.
    EXPECT_EQ(G2::Step(swarm, {0.5f, 0.5f}, 0.51f, {0.0f, 0.0f}, nullptr), G2::STEP_SLOWED);
    EXPECT_EQ(swarm.accumulator, 0.1f);

    swarm.state = G2::BEES_FLYING;
    // Flying bees are put straight on the flight point passed in, here (0.3, -0.2), whatever the
    // cursor.
    EXPECT_EQ(G2::Step(swarm, {0.5f, 0.5f}, 0.0f, {0.3f, -0.2f}, nullptr), G2::STEP_MOVED);
    EXPECT_EQ(swarm.point, D3DXVECTOR2(0.3f, -0.2f));
}

TEST(Chapter5Game2Bees, HeadingsUprightAnglesAndJitterTimesFollowTheirFormulas) {
    // Each row gives a target seen from the origin, a share and the angle Heading must give.
    // Towards (-1, 0) is 0, (1, 0) is pi and (0, 1) is 3 pi / 2, and share 0.5 halves the distance
    // from 0 or from 2 pi.
    const struct {
        D3DXVECTOR2 to;
        float share;
        float angle;
    } headings[] = {{{-1.0f, 0.0f}, 1.0f, 0.0f},           {{1.0f, 0.0f}, 1.0f, kPi},
                    {{0.0f, -1.0f}, 1.0f, kPi / 2.0f},     {{0.0f, 1.0f}, 1.0f, 2.0f * kPi - kPi / 2.0f},
                    {{0.0f, -1.0f}, 0.5f, kPi / 4.0f},     {{0.0f, 1.0f}, 0.5f, 2.0f * kPi - kPi / 4.0f}};
    for (const auto& h : headings) {
        float angle = -1.0f;
        ASSERT_TRUE(G2::Heading({0.0f, 0.0f}, h.to, h.share, &angle)) << h.to.x << "," << h.to.y;
        EXPECT_NEAR(angle, h.angle, 1e-5f) << h.to.x << "," << h.to.y << " x" << h.share;
    }
    // A target on the start point has no direction, so Heading returns false and leaves the output
    // alone.
    float untouched = 7.0f;
    EXPECT_FALSE(G2::Heading(kAnchor, kAnchor, 1.0f, &untouched));
    EXPECT_EQ(untouched, 7.0f);

    // UprightAngle snaps its input to 0 or 2 pi. Of the values checked, 0.1 and pi give 0, while
    // 0, pi + 0.01 and -0.5 give 2 pi.
    EXPECT_EQ(G2::UprightAngle(0.0f), 2.0f * kPi);
    EXPECT_EQ(G2::UprightAngle(0.1f), 0.0f);
    EXPECT_EQ(G2::UprightAngle(kPi), 0.0f);
    EXPECT_EQ(G2::UprightAngle(kPi + 0.01f), 2.0f * kPi);
    EXPECT_EQ(G2::UprightAngle(-0.5f), 2.0f * kPi);

    // JitterSeconds takes a seconds value and a random draw. Draws of 0, 32767, 32766 and 32767 /
    // 2 give 4, 4, about 5 and 0.02 x 45 seconds.
    EXPECT_FLOAT_EQ(G2::JitterSeconds(0.1f, 0), 4.0f);
    EXPECT_FLOAT_EQ(G2::JitterSeconds(0.1f, 32767), 4.0f);
    EXPECT_NEAR(G2::JitterSeconds(0.1f, 32766), 5.0f, 1e-3f);
    EXPECT_NEAR(G2::JitterSeconds(0.02f, 32767 / 2), 0.02f * 45.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// The scene

class Chapter5Game2Test : public cChapterObjectSceneTest {
protected:
    // Chapter, menu, game index and click event, as the base class takes them.
    Chapter5Game2Test()
        : cChapterObjectSceneTest(C, MENU_CHAPTER5_GAME2, CHAPTER5_GAME2_INDEX, EV_OBJECT_CLICKED) {}

    // The texts are written and the chapter set before the level is built. Each item is
    // initialised with its own id, image and scene spot.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = C;
        slice.Init(ITEM_CHAPTER5_SLICE, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter5/game2/ws.png", L"ws",
                   CHAPTER5_GAME2_INDEX, G2::SLICE_SPOT, D3DXVECTOR2(0.1f, 0.1f));
        nail.Init(ITEM_CHAPTER5_NAIL, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter5/game2/NAILU.png", L"nail",
                  CHAPTER5_GAME2_INDEX, G2::HIVE_SPOT, D3DXVECTOR2(0.1f, 0.1f));
        // A new level for each test, so no swarm state or found object carries over.
        level = std::make_unique<G2>();
    }
    // The held item and input filter are released first, because the filter is a cGUIManager
    // static and would otherwise reach the next test; the map flag is global too. The level is
    // left while it still exists and only then destroyed.
    void TearDown() override {
        Hold(nullptr);
        g_islandMapOpen = false;
        cSceneHarness::Leave();
        level.reset();
        cSceneHarness::TearDown();
    }

    // The base class finds hidden objects through the level's own manager.
    cHiddenObjectManager& Manager() override { return level->GetManager(); }
    ::testing::AssertionResult EnterLevel() { return Enter(*level, CART_CHAPTER5_GAME2); }
    ::testing::AssertionResult EnterWith(int sprogress) {
        // Replaces the record with a default one holding only the given bits, so each entry starts
        // from exactly that progress.
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        return EnterLevel();
    }
    // The HUD lets clicks reach only item targets while an item hangs at the cursor.
    void Hold(cInventoryObject* item) {
        // The profile may already be gone during teardown, hence the check. Clearing the filter on
        // null lets ordinary clicks through again.
        if (profile) profile->heldItem = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    int State() const { return level->Swarm().state; }
    D3DXVECTOR2 SwarmPoint() const { return level->Swarm().point; }
    int Plays(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
    // The point a hint would aim at for the honey. It lies at the hive while BIT_HIVE is clear and
    // moves to the opened hole once it is set.
    D3DXVECTOR2 HoneyHint() { return Manager().Find(G2::HONEY)->GetHintTarget().point; }
    // Frames until the bees are in the state.
    ::testing::AssertionResult WaitForState(int state, int maxFrames) {
        // Runs at most maxFrames frames, stopping as soon as the state matches; a failure names
        // the state reached.
        for (int i = 0; i < maxFrames && State() != state; ++i) Frame();
        if (State() != state) return ::testing::AssertionFailure() << "state " << State() << ", not " << state;
        return ::testing::AssertionSuccess();
    }
    // With the slice held, the pointer rests on the swarm, then leads it to the point, staying
    // `ahead` in front of it.
    ::testing::AssertionResult Lead(const D3DXVECTOR2& to, float ahead = 0.1f) {
        PointAtWorld(SwarmPoint());
        ::testing::AssertionResult r = Hover(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT);
        if (!r) return r;
        if (State() != G2::BEES_FOLLOWING) return ::testing::AssertionFailure() << "the bees do not follow";
        // Each round puts the pointer `ahead` along the line from the swarm to the target, or on
        // the target once nearer than that, then runs four frames. With the default 0.1 the
        // pointer stays within the 0.125 reach, so the bees keep following. 600 rounds bound the
        // walk, and arriving means coming within 0.01.
        for (int i = 0; i < 600 && Distance(SwarmPoint(), to) > 0.01f; ++i) {
            const D3DXVECTOR2 way = to - SwarmPoint();
            const float d = Distance(SwarmPoint(), to);
            PointAtWorld(d < ahead ? to : SwarmPoint() + way * (ahead / d));
            Frames(4);
            if (State() != G2::BEES_FOLLOWING) return ::testing::AssertionFailure() << "lost on the way";
        }
        if (Distance(SwarmPoint(), to) > 0.01f) return ::testing::AssertionFailure() << "never arrived";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<G2> level;
    cInventoryObject slice;
    cInventoryObject nail;
};

TEST_F(Chapter5Game2Test, AFirstVisitAnnouncesTheLevelAndCountsTenPiecesWithTheHiveUntouchable) {
    ASSERT_TRUE(EnterLevel());
    // The events from HUD setup to the task counter must arrive in this order on a first entry.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER5_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER5_GAME2_INDEX},
                   {EV_NAME_PLATE_FADE_OUT, ANY, -1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // The name plate goes before the music starts.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // Two garden tracks, four empty slots and the garden ambience.
    EXPECT_EQ(music->tracks, (std::vector<int>{SOUND_GARDEN_MUSIC, SOUND_GARDEN_MUSIC, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_GARDEN_AMBIENCE);
    EXPECT_EQ(IdsToFind(), Sorted(kPieces));
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kPiecesText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at the ten pieces left to find.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"10");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.21f);
    // Until the pieces are found, no bee puzzle part, item or honey accepts input.
    for (int id : {G2::SWARM_SPOT, G2::SLICE_SPOT, G2::HIVE_SPOT, G2::SLICE, G2::NAIL, G2::HONEY})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Shown(G2::SLICE));
    EXPECT_FALSE(Shown(G2::HONEY));
    EXPECT_FALSE(Shown(G2::HIVE_HOLE));
    EXPECT_FALSE(Running(G2::HIVE_SPARKLE));
    EXPECT_EQ(State(), G2::BEES_HOME);
    // Every bee jitters about the hive.
    for (int k = 0; k < G2::BEES; ++k) {
        const D3DXVECTOR2 c = Part(G2::FIRST_BEE + k)->GetCenter();
        EXPECT_LE(std::fabs(c.x - kAnchor.x), G2::JITTER + 1e-4f) << k;
        EXPECT_LE(std::fabs(c.y - kAnchor.y), G2::JITTER + 1e-4f) << k;
        // Each bee has a move animation under way that posts EV_GARDEN_BEE_MOVED when it ends; the
        // orphan test below shows that event starting the next move.
        EXPECT_TRUE(Part(G2::FIRST_BEE + k)->GetAnimator()->IsFinishEventPending(EV_GARDEN_BEE_MOVED)) << k;
    }
    // A listed object lies in the scene, but a click on it finds nothing.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, 225));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
}

TEST_F(Chapter5Game2Test, TheLastPiecesArrivalHidesThePiecesAndOpensTheGardensSecondPhase) {
    ASSERT_TRUE(EnterLevel());
    // Finding all ten pieces sets only BIT_PIECES and refreshes the task list once, giving a new
    // ten-item list that holds the honey and the map piece.
    ASSERT_TRUE(FindMany(10));
    EXPECT_EQ(Rec().sprogress, G2::BIT_PIECES);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
    const std::vector<int> ids = IdsToFind();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_TRUE(Has(ids, G2::HONEY));
    EXPECT_TRUE(Has(ids, G2::MAP_PIECE));
    for (int id : kPieces) EXPECT_FALSE(Shown(id)) << id;
    // The swarm, the slice spot and both items become usable, but the hive stays shut until the
    // slice is down; the sparkle marks it.
    for (int id : {G2::SWARM_SPOT, G2::SLICE_SPOT, G2::SLICE, G2::NAIL}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(G2::HIVE_SPOT));
    EXPECT_TRUE(Running(G2::HIVE_SPARKLE));
    // The honey's hint aims at the closed hive, and the game is not yet completed.
    EXPECT_EQ(HoneyHint(), D3DXVECTOR2(-0.407f, 0.0298f));
    EXPECT_FALSE(profile->IsGameCompleted(C, CHAPTER5_GAME2_INDEX));
}

TEST_F(Chapter5Game2Test, EveryListHoldsTheHoneyTheMapAndOneForcedObjectButNeverBothOfAPair) {
    // At least one of these ids must be on every list. The list is drawn with rand(), so sixteen
    // seeds try sixteen draws.
    const int forced[] = {204, 202, 206, 208, 213, 216, 219};
    for (unsigned s = 1; s <= 16; ++s) {
        srand(s);
        // Each seed re-enters with a fresh record holding BIT_PIECES, so the draw runs again from
        // that seed.
        ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
        const std::vector<int> ids = IdsToFind();
        EXPECT_EQ(ids.size(), 10u) << "seed " << s;
        EXPECT_TRUE(Has(ids, G2::HONEY)) << "seed " << s;
        EXPECT_TRUE(Has(ids, G2::MAP_PIECE)) << "seed " << s;
        EXPECT_TRUE(std::any_of(std::begin(forced), std::end(forced), [&](int id) { return Has(ids, id); }))
            << "seed " << s;
        // Pairs that may never appear together, whatever the draw.
        EXPECT_FALSE(Has(ids, G2::ROOSTER) && Has(ids, G2::ONION)) << "seed " << s;
        EXPECT_FALSE(Has(ids, G2::SLINGSHOT) && Has(ids, G2::LETTER)) << "seed " << s;
        for (int id : ids) EXPECT_EQ(Manager().Find(id)->GetGroup(), GROUP_LIST) << id;
    }
}

TEST_F(Chapter5Game2Test, TheLetterCountsOnceAllFourOfItsPiecesAreFound) {
    // Tries up to 40 seeds until the draw includes the letter, then asserts that one did.
    for (unsigned s = 1; s <= 40; ++s) {
        srand(s);
        ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
        if (Has(IdsToFind(), G2::LETTER)) break;
    }
    ASSERT_TRUE(Has(IdsToFind(), G2::LETTER));
    const int before = Manager().CountToFind();
    // Three of the letter's pieces are found one at a time, each waiting for its found sequence to
    // end; the letter stays listed and the count is unchanged.
    for (int piece : {213, 214, 215}) {
        ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, piece));
        ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    }
    EXPECT_TRUE(Has(IdsToFind(), G2::LETTER));
    EXPECT_EQ(Manager().CountToFind(), before);
    // The fourth piece completes the letter: it leaves the list and the count drops by one.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, 2155));
    Frames(2);
    EXPECT_FALSE(Has(IdsToFind(), G2::LETTER));
    EXPECT_EQ(Manager().CountToFind(), before - 1);
}

TEST_F(Chapter5Game2Test, ARevisitSetsTheGardenUpFromTheRecordsBits) {
    // Each row gives a stored progress and whether the nail is owned, then the scene the level
    // must rebuild: enabled, disabled and hidden parts, sparkle, bee state and where the honey
    // hint aims.
    const struct {
        const char* name;
        int sprogress;
        bool nailOwned;
        std::vector<int> enabled;
        std::vector<int> disabled;
        std::vector<int> hidden;
        bool sparkle;
        int bees;
        bool honeyAtHive;
    } cases[] = {
        {"pieces found", G2::BIT_PIECES, false, {G2::SWARM_SPOT, G2::SLICE_SPOT, G2::SLICE, G2::NAIL},
         {G2::HIVE_SPOT, G2::HONEY}, {G2::HONEY, G2::HIVE_HOLE}, true, G2::BEES_HOME, true},
        {"slice set down", G2::BIT_PIECES | G2::BIT_SLICE, false, {G2::HIVE_SPOT, G2::NAIL},
         {G2::SWARM_SPOT, G2::SLICE_SPOT, G2::SLICE, G2::HONEY}, {G2::SLICE, G2::HONEY, G2::HIVE_HOLE}, true,
         G2::BEES_SETTLED, true},
        {"nail picked up", G2::BIT_PIECES | G2::BIT_SLICE, true, {G2::HIVE_SPOT},
         {G2::SWARM_SPOT, G2::SLICE_SPOT, G2::SLICE, G2::NAIL, G2::HONEY}, {G2::SLICE, G2::NAIL}, true,
         G2::BEES_SETTLED, true},
        {"hive open", G2::BIT_PIECES | G2::BIT_SLICE | G2::BIT_HIVE, false, {G2::HONEY},
         {G2::SWARM_SPOT, G2::SLICE_SPOT, G2::HIVE_SPOT, G2::SLICE, G2::NAIL}, {G2::SLICE, G2::NAIL}, false,
         G2::BEES_SETTLED, false},
    };
    for (const auto& c : cases) {
        // The nail is removed first so an earlier row's nail cannot leak into this one.
        profile->RemoveInventoryItem(ITEM_CHAPTER5_NAIL);
        if (c.nailOwned) profile->AddInventoryItem(&nail, true);
        ASSERT_TRUE(EnterWith(c.sprogress)) << c.name;
        for (int id : c.enabled) EXPECT_TRUE(Enabled(id)) << c.name << " " << id;
        for (int id : c.disabled) EXPECT_FALSE(Enabled(id)) << c.name << " " << id;
        for (int id : c.hidden) EXPECT_FALSE(Shown(id)) << c.name << " " << id;
        // The hole and the honey show exactly when BIT_HIVE is set.
        EXPECT_EQ(Shown(G2::HIVE_HOLE), (c.sprogress & G2::BIT_HIVE) != 0) << c.name;
        EXPECT_EQ(Shown(G2::HONEY), (c.sprogress & G2::BIT_HIVE) != 0) << c.name;
        EXPECT_EQ(Running(G2::HIVE_SPARKLE), c.sparkle) << c.name;
        EXPECT_EQ(State(), c.bees) << c.name;
        // Settled bees are restored straight onto the slice point, not flown there.
        if (c.bees == G2::BEES_SETTLED) {
            EXPECT_EQ(SwarmPoint(), kSliceSpot) << c.name;
        }
        EXPECT_EQ(HoneyHint(), c.honeyAtHive ? D3DXVECTOR2(-0.407f, 0.0298f) : D3DXVECTOR2(-0.3974f, -0.0106f))
            << c.name;
        // The bees are drawn where the swarm is.
        Frames(2);
        // After two frames the first bee's drawn offset equals the swarm's displacement from the
        // anchor.
        const D3DXVECTOR2 offset = Part(G2::FIRST_BEE)->GetOffset();
        EXPECT_NEAR(offset.x, SwarmPoint().x - kAnchor.x, 1e-5f) << c.name;
        EXPECT_NEAR(offset.y, SwarmPoint().y - kAnchor.y, 1e-5f) << c.name;
    }
    // Leaves the inventory as the test found it.
    profile->RemoveInventoryItem(ITEM_CHAPTER5_NAIL);
}

TEST_F(Chapter5Game2Test, TheSwarmAnswersAHoverByWhatThePlayerHolds) {
    ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
    // Only events after entry are counted.
    ClearRecordedEvents();
    // Nothing held: the spot's name.
    ASSERT_TRUE(Hover(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT));
    ExpectInOrder({{EV_LOCATION_HOVER, Part(G2::SWARM_SPOT), G2::SWARM_TAG}});
    EXPECT_EQ(State(), G2::BEES_HOME);
    // The nail: nothing at all.
    PointAtWorld({0.5f, 0.4f});
    ClearRecordedEvents();
    Hold(&nail);
    ASSERT_TRUE(Hover(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT));
    // Holding the nail, the swarm posts no hover and the bees stay home.
    EXPECT_EQ(Count(EV_LOCATION_HOVER), 0);
    EXPECT_EQ(State(), G2::BEES_HOME);
    // The slice: the bees follow and buzz.
    PointAtWorld({0.5f, 0.4f});
    Hold(&slice);
    ASSERT_TRUE(Hover(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT));
    // Only the slice starts the follow, and within three frames the bee sound has played at least
    // once.
    EXPECT_EQ(State(), G2::BEES_FOLLOWING);
    Frames(3);
    EXPECT_GE(Plays(SOUND_GARDEN_BEES), 1);
}

TEST_F(Chapter5Game2Test, BeesLedToTheSliceSpotSettleOnTheSetDownSliceAndTheHiveCanBeOpened) {
    ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
    Hold(&slice);
    // Leads the following swarm onto the slice spot, where the slice click is then accepted.
    ASSERT_TRUE(Lead(kSliceSpot));
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, G2::SLICE_SPOT));
    // The click first resets the click rate, then uses the slice.
    ExpectInOrder({{EV_CLICK_RATE_RESET}, {EV_ITEM_USED}});
    EXPECT_EQ(Plays(SOUND_GARDEN_SLICE), 1);
    EXPECT_EQ(Rec().sprogress, G2::BIT_PIECES | G2::BIT_SLICE);
    // With the slice down, the swarm and the slice spot close, the hive opens, and the bee sound
    // is stopped.
    EXPECT_FALSE(Enabled(G2::SWARM_SPOT));
    EXPECT_FALSE(Enabled(G2::SLICE_SPOT));
    EXPECT_TRUE(Enabled(G2::HIVE_SPOT));
    EXPECT_GE(spy->Count(cSoundEngine::CALL_STOP_SFX, SOUND_GARDEN_BEES), 1);
    Hold(nullptr);
    // The bees get up to 300 frames to fly onto the slice and settle there.
    ASSERT_TRUE(WaitForState(G2::BEES_SETTLED, 300));
    EXPECT_LT(Distance(SwarmPoint(), kSliceSpot), 1e-4f);

    // The hive with nothing held: its tip; with the nail: the hole, then the honey.
    ClearScenePayloads();
    // The hive clicked with nothing held shows its tip: 109 high, layout 2, not at the cursor.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, G2::HIVE_SPOT));
    std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kHiveTip);
    EXPECT_EQ(tips[0].info.height, 109);
    EXPECT_EQ(tips[0].info.ornamentLayout, 2);
    EXPECT_FALSE(tips[0].info.atCursor);
    Hold(&nail);
    ClearRecordedEvents();
    // The nail used on the hive sets BIT_HIVE, stops the sparkle, shows the hole and moves the
    // honey's hint to it.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, G2::HIVE_SPOT));
    ExpectInOrder({{EV_CLICK_RATE_RESET}, {EV_ITEM_USED}});
    Hold(nullptr);
    EXPECT_EQ(Plays(SOUND_GARDEN_NAIL), 1);
    EXPECT_EQ(Rec().sprogress, G2::BIT_PIECES | G2::BIT_SLICE | G2::BIT_HIVE);
    EXPECT_FALSE(Enabled(G2::HIVE_SPOT));
    EXPECT_FALSE(Running(G2::HIVE_SPARKLE));
    EXPECT_TRUE(Shown(G2::HIVE_HOLE));
    EXPECT_EQ(HoneyHint(), D3DXVECTOR2(-0.3974f, -0.0106f));
    // The honey appears after the hole's reveal event but takes clicks only after its own reveal
    // event.
    ASSERT_TRUE(WaitForEvent(EV_GARDEN_HOLE_SHOWN, 150));
    EXPECT_TRUE(Shown(G2::HONEY));
    EXPECT_FALSE(Enabled(G2::HONEY));
    ASSERT_TRUE(WaitForEvent(EV_GARDEN_HONEY_SHOWN, 150));
    EXPECT_TRUE(Enabled(G2::HONEY));
    // Whether the honey is still to find depends on the list drawn, so the click is tried only
    // when it is.
    if (Manager().IsToFind(G2::HONEY)) {
        ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, G2::HONEY));
        EXPECT_FALSE(Manager().IsToFind(G2::HONEY));
    }
}

TEST_F(Chapter5Game2Test, BeesThatLoseTheCursorSlowDownOrComeStraightHome) {
    // Both rows move the cursor more than 0.05 from the swarm, so the bees slow rather than fly
    // home at once. 0.3 is beyond the reach, and -0.12 puts the cursor over the panel.
    const struct {
        const char* name;
        D3DXVECTOR2 away;  // from the swarm
        bool slows;
    } cases[] = {{"far to the right", {0.3f, 0.0f}, true}, {"over the panel", {-0.12f, 0.0f}, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(G2::BIT_PIECES)) << c.name;
        Hold(&slice);
        PointAtWorld(kAnchor);
        ASSERT_TRUE(Hover(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT)) << c.name;
        ASSERT_EQ(State(), G2::BEES_FOLLOWING) << c.name;
        // Earlier stops are counted so that exactly one more can be expected.
        const int stops = spy->Count(cSoundEngine::CALL_STOP_SFX, SOUND_GARDEN_BEES);
        PointAtWorld(SwarmPoint() + c.away);
        Frames(2);
        EXPECT_EQ(State(), c.slows ? G2::BEES_SLOWING : G2::BEES_FLYING) << c.name;
        const cSoundSpy::sRecord* stop = spy->Last(cSoundEngine::CALL_STOP_SFX);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SFX, SOUND_GARDEN_BEES), stops + 1) << c.name;
        ASSERT_NE(stop, nullptr);
        // The bee sound fades out over half a second.
        EXPECT_FLOAT_EQ(stop->seconds, 0.5f) << c.name;
        // Half a second later they turn home; the flight takes 2 x distance + 1 s.
        ASSERT_TRUE(WaitForState(G2::BEES_FLYING, 60)) << c.name;
        ASSERT_TRUE(WaitForState(G2::BEES_HOME, 200)) << c.name;
        // Home means back on the anchor, within 1e-4.
        EXPECT_LT(Distance(SwarmPoint(), kAnchor), 1e-4f) << c.name;
        Hold(nullptr);
    }
}

TEST_F(Chapter5Game2Test, AReturnedItemSendsFollowingBeesHomeOnTheNextUpdate) {
    ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
    Hold(&slice);
    PointAtWorld(kAnchor);
    ASSERT_TRUE(Hover(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT));
    ASSERT_EQ(State(), G2::BEES_FOLLOWING);
    Hold(nullptr);
    // The returned-item event is only queued here, so the state holds until frames run.
    g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1);
    EXPECT_EQ(State(), G2::BEES_FOLLOWING);
    // Two frames let the queued event reach the level; the cursor sat on the swarm, so the last
    // distance is under 0.05.
    Frames(2);
    // Close to the cursor they come straight home.
    EXPECT_EQ(State(), G2::BEES_FLYING);
    ASSERT_TRUE(WaitForState(G2::BEES_HOME, 200));
    // A doubled stop or a stale end of a flight changes nothing at home.
    for (int id : {EV_GARDEN_STOP_FOLLOWING, EV_GARDEN_FLY_HOME, EV_GARDEN_HOME_REACHED, EV_GARDEN_SLICE_REACHED,
                   EV_GARDEN_FLY_TO_SLICE})
        g_eventQueue.PostEvent(id, nullptr, 0);
    Frames(2);
    EXPECT_EQ(State(), G2::BEES_HOME);
    EXPECT_EQ(SwarmPoint(), kAnchor);
}

TEST_F(Chapter5Game2Test, TheSliceSpotClickedWhileTheBeesAreHomeOnlyResetsTheClickRate) {
    ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
    Hold(&slice);
    ClearRecordedEvents();
    // With the bees home, the slice click resets the click rate but neither uses the slice nor
    // sets a bit.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, G2::SLICE_SPOT));
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    EXPECT_EQ(Rec().sprogress, G2::BIT_PIECES);
    EXPECT_EQ(State(), G2::BEES_HOME);
    // Nothing held: not even that.
    Hold(nullptr);
    ClearRecordedEvents();
    // The click is posted directly with the item-target tag, as a HUD click would arrive, but with
    // no item held.
    g_eventQueue.PostEvent(EV_GARDEN_SLICE_SPOT_CLICK, Part(G2::SLICE_SPOT), TAG_ITEM_TARGET);
    Frames(2);
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 0);
}

TEST_F(Chapter5Game2Test, TheSwarmClickedWithNothingHeldShowsItsTip) {
    ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
    ClearScenePayloads();
    // The swarm's tip is 125 high, against the hive's 109.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kSwarmTip);
    EXPECT_EQ(tips[0].info.height, 125);
    EXPECT_EQ(tips[0].info.ornamentLayout, 2);
    EXPECT_FALSE(tips[0].info.atCursor);
}

TEST_F(Chapter5Game2Test, AHintPointsAtAnyPieceAndInTheListAtATaskRow) {
    // The pieces phase starts from progress 0 and the list phase from BIT_PIECES; only the list
    // phase asks the HUD for a task row.
    const struct {
        const char* name;
        int sprogress;
        bool asksForRow;
    } cases[] = {{"pieces", 0, false}, {"list", G2::BIT_PIECES, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        profile->GetCurrentChapterProgress().hints = 3;
        // Rows asked for before the request, so only new ones count.
        const int rows = Count(EV_HINT_TASK_ROW);
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(1), -1);
        Frames(2);
        EXPECT_EQ(Count(EV_HINT_TASK_ROW) > rows, c.asksForRow) << c.name;
    }
}

TEST_F(Chapter5Game2Test, CrowsCallFirstAfterThirtySecondsThenAtTheirOwnIntervals) {
    ASSERT_TRUE(EnterWith(G2::BIT_PIECES));
    // The crow timer is already running once the level has been entered.
    ASSERT_TRUE(level->Crows().IsRunning());
    const auto calls = [&] { return Plays(SOUND_GARDEN_CROW0) + Plays(SOUND_GARDEN_CROW1); };
    // Entering took half a second of the first wait.
    Frames(2900);
    // At a hundredth of a second per frame, as these counts take, 2900 frames plus the half second
    // make 29.5 s, short of the first call at 30 s; 110 frames more pass it.
    EXPECT_EQ(calls(), 0);
    Frames(110);
    ASSERT_EQ(calls(), 1);
    const cSoundSpy::sRecord* call = spy->Last(cSoundEngine::CALL_PLAY_SFX);
    ASSERT_NE(call, nullptr);
    EXPECT_GE(call->volume, 0.35f);
    EXPECT_LE(call->volume, 0.85f);
    // The next call comes 45 to 75 s later.
    Frames(4300);
    // About 43.6 s after the first call, under 45, none has come. 33 s more bring it to about 76.6
    // s, past 75, and a second call has come.
    EXPECT_EQ(calls(), 1);
    Frames(3300);
    EXPECT_EQ(calls(), 2);
}

TEST_F(Chapter5Game2Test, TheMapPieceOpensTheMapAndTheLastFindWaitsForItToClose) {
    // All three bits are set, so the hive is open and the list phase is on.
    ASSERT_TRUE(EnterWith(G2::BIT_PIECES | G2::BIT_SLICE | G2::BIT_HIVE));
    cHiddenObject* map = Manager().Find(G2::MAP_PIECE);
    ClearRecordedEvents();
    ASSERT_TRUE(FindObject(map));
    // Finding the map piece checks the list and opens the island map for this game.
    ExpectInOrder({{EV_OBJECT_FOUND}, {EV_TASK_LIST_CHECK}, {EV_ISLAND_MAP_OPEN, ANY, CHAPTER5_GAME2_INDEX}});
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 1);

    // With the map open, the last find completes the game in the profile but holds back the
    // stage-complete event.
    g_islandMapOpen = true;
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(C, CHAPTER5_GAME2_INDEX));
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    g_islandMapOpen = false;
    // Closing the map releases the completion: the level goes inactive, a notice shows, the stage
    // completes, everything is saved, and no active items remain in the record.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
    Frames(2);
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, CHAPTER5_GAME2_INDEX},
                   {EV_SAVE_ALL}});
    EXPECT_TRUE(Rec().activeItems.empty());
    // A doubled closing does nothing more.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
    Frames(2);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
}

TEST_F(Chapter5Game2Test, LeavingAlwaysReturnsToTheHubAndTheShipyardAlsoPausesTheClock) {
    // Each row gives a leave event, whether every game in the chapter is done, and the event that
    // must end the leave; every row but the shipyard ends at the hub.
    const struct {
        const char* name;
        int event;
        bool allDone;
        int finish;
    } cases[] = {
        {"leave", EV_LEAVE_LEVEL, false, EV_CHAPTER5_TO_HUB},
        {"leave, every game done", EV_LEAVE_LEVEL, true, EV_CHAPTER5_TO_HUB},
        {"shipyard", EV_UPDATE_BOAT, false, EV_ENTER_SHIPYARD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks games 0 to 6 of the chapter done or not done, to show that completion does not
        // change where leaving goes.
        for (int g = 0; g <= 6; ++g) profile->GetGameProgress(C, g).completed = c.allDone;
        ASSERT_TRUE(EnterLevel());
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        ASSERT_NE(panel, nullptr);
        // The panel is disabled first, so re-enabling it on the leave event can be seen at once,
        // before any frame runs.
        panel->SetEnabled(false);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        EXPECT_TRUE(panel->IsEnabled());
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), c.event == EV_UPDATE_BOAT ? 1 : 0);
        // After 80 frames exactly one of the three destinations has been posted, and it is the
        // expected one.
        Frames(80);
        EXPECT_EQ(Count(c.finish), 1);
        EXPECT_EQ(Count(EV_CHAPTER5_TO_HUB) + Count(EV_CHAPTER5_TO_ISS) + Count(EV_ENTER_SHIPYARD), 1);
        Leave();
    }
}

TEST_F(Chapter5Game2Test, ABeeMoveThatEndsWithoutItsBeeIsReportedAndNothingElseMoves) {
    ASSERT_TRUE(EnterLevel());
    // An animator that no bee owns.
    cGUIAnimator orphan;
    g_eventQueue.PostEvent(EV_GARDEN_BEE_MOVED, nullptr, -1);
    // A null sender and a foreign animator each give one error report from the level, each at its
    // own place.
    g_eventQueue.PostEvent(EV_GARDEN_BEE_MOVED, &orphan, -1);
    Frames(2);
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter5Game2", 538), 1);
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter5Game2", 541), 1);
    // A bee's own end starts its next move at once.
    iGUIComponent* bee = Part(G2::FIRST_BEE + 3);
    // The fourth bee's own animator ends its move, and one frame later its next move is pending.
    g_eventQueue.PostEvent(EV_GARDEN_BEE_MOVED, bee->GetAnimator(), -1);
    Frames(1);
    EXPECT_TRUE(bee->GetAnimator()->IsFinishEventPending(EV_GARDEN_BEE_MOVED));
}

// ---------------------------------------------------------------------------------------------
// What the level leaves

enum class eVisit { PIECES, LIST, FOLLOWING, FLYING_HOME, HIVE_OPENING };

// A named visit kind; the name labels the instances and the failure output.
struct LeaveCase {
    const char* name;
    eVisit visit;
};

// Lets gtest print a case by its name.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// Five visits, each leaving the level at a different point in its work.
const LeaveCase kLeaveCases[] = {{"Pieces", eVisit::PIECES},
                                 {"List", eVisit::LIST},
                                 {"Following", eVisit::FOLLOWING},
                                 {"FlyingHome", eVisit::FLYING_HOME},
                                 {"HiveOpening", eVisit::HIVE_OPENING}};

// Parameterised over visit kind and HUD kind, on the leave-test base.
class Chapter5Game2LeavesNothing : public cSceneLeaveTest,
                                   public ::testing::WithParamInterface<std::tuple<LeaveCase, eHud>> {
protected:
    // The HUD kind is set in the constructor, before SetUp runs.
    Chapter5Game2LeavesNothing() { hud = std::get<1>(GetParam()); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = C;
        slice.Init(ITEM_CHAPTER5_SLICE, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter5/game2/ws.png", L"ws",
                   CHAPTER5_GAME2_INDEX, G2::SLICE_SPOT, D3DXVECTOR2(0.1f, 0.1f));
        nail.Init(ITEM_CHAPTER5_NAIL, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter5/game2/nailu.png", L"nail",
                  CHAPTER5_GAME2_INDEX, G2::HIVE_SPOT, D3DXVECTOR2(0.1f, 0.1f));
        level = std::make_unique<G2>();
    }
    // The item and filter are released before leaving, and the level is destroyed only after it
    // has left.
    void TearDown() override {
        Hold(nullptr);
        Leave();
        level.reset();
        cSceneLeaveTest::TearDown();
    }

    eVisit Visit() const { return std::get<0>(GetParam()).visit; }
    // The record the level reads and writes for this game.
    cGameProgress& Rec() { return Record(C, CHAPTER5_GAME2_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*level, CART_CHAPTER5_GAME2); }
    void Hold(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    // PIECES keeps the record as SetUp left it. Every other visit starts in the list phase, and
    // HIVE_OPENING also has the slice down, so the hive takes the nail.
    void Prepare() {
        if (Visit() != eVisit::PIECES) Rec().sprogress = G2::BIT_PIECES;
        if (Visit() == eVisit::HIVE_OPENING) Rec().sprogress |= G2::BIT_SLICE;
    }
    void StartChains() {
        // The crows' first call waits; the HUD's list rows come in.
        Frames(250);
        // Each visit leaves one chain running: a find sequence, following bees, bees flying home,
        // or the hive's reveal.
        switch (Visit()) {
        case eVisit::PIECES:
        case eVisit::LIST: {
            // Clicks the first object to find, a piece or a list item by phase.
            cHiddenObject* object = level->GetManager().GetToFind(0);
            g_eventQueue.PostEvent(EV_OBJECT_CLICKED, object->GetComponent(), -1);
            Frames(2);
            break;
        }
        case eVisit::FOLLOWING:
        case eVisit::FLYING_HOME:
            Hold(&slice);
            PointAtWorld({G2::ANCHOR_X, G2::ANCHOR_Y});
            ASSERT_TRUE(Hover(MENU_CHAPTER5_GAME2, G2::SWARM_SPOT));
            ASSERT_EQ(level->Swarm().state, G2::BEES_FOLLOWING);
            // Moving the pointer well away loses the bees; 60 frames cover the half-second slowing
            // and the turn home.
            if (Visit() == eVisit::FLYING_HOME) {
                PointAtWorld({0.4f, 0.3f});
                Frames(60);
                ASSERT_EQ(level->Swarm().state, G2::BEES_FLYING);
            }
            break;
        case eVisit::HIVE_OPENING:
            Hold(&nail);
            ASSERT_TRUE(Click(MENU_CHAPTER5_GAME2, G2::HIVE_SPOT));
            Frames(20);
            break;
        }
    }

    std::unique_ptr<G2> level;
    cInventoryObject slice;
    cInventoryObject nail;
};

// A level that was never entered must unregister without harm.
TEST_P(Chapter5Game2LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*level); }

TEST_P(Chapter5Game2LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    // The bounds probe and menu count are taken before entry, so what remains after leaving can be
    // checked against them.
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    Hold(nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(level->Kit()));
    LeaveAsASwitchDoes(kMenus);
    // After the switch-style leave, the menu count is back, the level's menus are gone, none of
    // its sounds remain and the cursor is faded back in.
    ExpectNothingLeft(menus, kMenus, G2::Desc().sounds);
    EXPECT_TRUE(CursorFadedIn());
}

TEST_P(Chapter5Game2LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    // Enters, starts a chain, then enters again to see what the record restores.
    Prepare();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    Hold(nullptr);
    // Progress is read after the chain has started, so re-entry must keep it unchanged.
    const int sprogress = Rec().sprogress;
    const std::vector<int> active = Rec().activeItems;
    // A find must finish before the found object is in the record.
    if (Visit() == eVisit::PIECES || Visit() == eVisit::LIST) {
        ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    }
    ASSERT_TRUE(EnterLevel());
    EXPECT_EQ(Rec().sprogress, sprogress);
    // Bees come back home, or onto the slice once it lies there.
    EXPECT_EQ(level->Swarm().state, (sprogress & G2::BIT_SLICE) ? G2::BEES_SETTLED : G2::BEES_HOME);
    // The one object found before leaving comes back found and hidden.
    if (Visit() == eVisit::PIECES || Visit() == eVisit::LIST) {
        EXPECT_EQ(level->GetManager().CountFound(), 1);
        const cHiddenObject* found = level->GetManager().GetFound(0);
        ASSERT_NE(found, nullptr);
        EXPECT_FALSE(Component(MENU_CHAPTER5_GAME2, found->GetId())->IsVisible());
    }
    // The honey comes back shown and usable without waiting for its reveal events.
    if (Visit() == eVisit::HIVE_OPENING) {
        EXPECT_TRUE(Component(MENU_CHAPTER5_GAME2, G2::HONEY)->IsVisible());
        EXPECT_TRUE(Component(MENU_CHAPTER5_GAME2, G2::HONEY)->IsEnabled());
    }
}

TEST_P(Chapter5Game2LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    // MakeHostile fills the record with hostile values. The real progress bits are put back with
    // the sign bit added, so the level must cope with a negative progress value.
    MakeHostile(Rec());
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterLevel());
    // The level still shows its menu, then runs 300 frames.
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER5_GAME2));
    Frames(300);
    std::vector<int> ids;
    // Every object asked for must have a scene component, and none may be asked for twice.
    for (cHiddenObject* o : level->GetManager().GetToFindList()) {
        ids.push_back(o->GetId());
        ASSERT_NE(o->GetComponent(), nullptr) << o->GetId();
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an object asked for twice";
    // Leaving removes the level's menu.
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER5_GAME2), nullptr);
}

// Every test runs for each visit under both HUD kinds, ten instances in all, each named by case
// and HUD.
INSTANTIATE_TEST_SUITE_P(Garden, Chapter5Game2LeavesNothing,
                         ::testing::Combine(::testing::ValuesIn(kLeaveCases),
                                            ::testing::Values(eHud::STAND_IN, eHud::REAL)),
                         [](const ::testing::TestParamInfo<std::tuple<LeaveCase, eHud>>& info) {
                             return std::string(std::get<0>(info.param).name) + HudName(std::get<1>(info.param));
                         });

}  // namespace

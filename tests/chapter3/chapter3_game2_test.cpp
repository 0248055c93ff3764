// The pouring puzzle on the scene harness: pours as a table (results and contents), their timing and
// the counts' cross-fade, lifting and putting down jugs by real clicks, the arrows' rules, the wave's
// width from the wall, the seven-pour solution reached by clicks with its finale, the skip, the cats'
// loops, re-entry from 8, 0, 0, and the scene leaving nothing behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game2.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using Pouring = cChapter3Game2;

constexpr int MENU = MENU_CHAPTER3_GAME2;
constexpr int C = CHAPTER3_INDEX;
constexpr int G = CHAPTER3_GAME2_INDEX;
const char kModule[] = "cChapter3Game2";
const wchar_t kTaskText[] = L"Measure four units twice";

using Move = std::pair<int, int>;  // source jug, target jug
using Contents = std::vector<int>;

class Chapter3Game2Test : public cChapterSceneTest {
protected:
    Chapter3Game2Test() : cChapterSceneTest(C, MENU, G) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2game1task0", kTaskText}}}));
        profile->skipTutorial = true;
        ASSERT_TRUE(EnterPouring());
    }
    void TearDown() override {
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterPouring() {
        cSceneHarness::Leave();
        scene = std::make_unique<Pouring>();
        return Enter(*scene, CART_CHAPTER3_GAME2);
    }

    Contents Now() const {
        Contents c;
        for (int j = 0; j < Pouring::JUGS; ++j) c.push_back(scene->GetJug(j).contents);
        return c;
    }
    std::wstring CountText(int j) {
        cText* text = iGUIComponent::AsText(Part(Pouring::COUNT_FIRST + j));
        return text && text->GetText() ? text->GetText() : L"";
    }
    // A click on a jug, then the half second until the scene takes input again.
    void Lift(int j) {
        ASSERT_TRUE(Click(MENU, Pouring::JUG_FIRST + j));
        Frames(60);
    }
    // A whole pour by clicks: the source lifted, the arrow over the target, the pour's end.
    void PourBy(const Move& move) {
        ASSERT_NO_FATAL_FAILURE(Lift(move.first));
        ASSERT_EQ(scene->GetSelectedJug(), move.first);
        const int before = Count(EV_POUR_DONE);
        ASSERT_TRUE(Click(MENU, Pouring::ARROW_FIRST + move.second));
        for (int i = 0; i < 500 && Count(EV_POUR_DONE) == before; ++i) Frame();
        ASSERT_GT(Count(EV_POUR_DONE), before) << move.first << " to " << move.second;
        Frames(60);
    }

    std::unique_ptr<Pouring> scene;
};

TEST_F(Chapter3Game2Test, EntryShowsTheStartAndTheHudPosts) {
    EXPECT_EQ(Now(), (Contents{8, 0, 0}));
    for (int j = 0; j < Pouring::JUGS; ++j) {
        EXPECT_EQ(scene->GetJug(j).capacity, (Contents{8, 5, 3})[static_cast<size_t>(j)]);
        EXPECT_EQ(CountText(j), std::to_wstring(Now()[static_cast<size_t>(j)]));
        EXPECT_FLOAT_EQ(Part(Pouring::ARROW_FIRST + j)->GetAlpha(), 0.0f);
    }
    EXPECT_EQ(scene->GetSelectedJug(), -1);
    EXPECT_TRUE(gui->IsMenuShown(MENU));
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1}, {EV_HUD_MODE, ANY, 1}, {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER3_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR, ANY, -1}, {EV_STAGE_STARTED, ANY, G}, {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1}, {EV_TASK_PANEL_BUILD, ANY, 0}});
}

// Pour's answers from positions reached by clicks: what moved, and the refusals.
struct PourCase {
    const char* name;
    std::vector<Move> before;
    int select;
    int target;
    int result;
    Contents after;
};
const PourCase kPourCases[] = {
    {"FullIntoEmpty", {}, 0, 1, Pouring::POURED, {3, 5, 0}},
    {"AsMuchAsFits", {{0, 2}, {2, 1}}, 0, 1, Pouring::POURED, {3, 5, 0}},
    {"AllOfTheSource", {{0, 2}}, 2, 1, Pouring::POURED, {5, 3, 0}},
    {"IntoAFullJug", {{0, 1}}, 0, 1, Pouring::TARGET_FULL, {3, 5, 0}},
    {"IntoItself", {}, 0, 0, Pouring::POUR_ERROR, {8, 0, 0}},
    {"NegativeTarget", {}, 0, -1, Pouring::POUR_ERROR, {8, 0, 0}},
};

TEST_F(Chapter3Game2Test, PourAnswersAsTheTableSays) {
    for (const PourCase& c : kPourCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterPouring());
        for (const Move& move : c.before) ASSERT_NO_FATAL_FAILURE(PourBy(move));
        ASSERT_NO_FATAL_FAILURE(Lift(c.select));
        EXPECT_EQ(scene->Pour(c.target), c.result);
        Frames(400);
        EXPECT_EQ(Now(), c.after);
    }
}

TEST_F(Chapter3Game2Test, PourWithoutALiftedJugIsAnErrorThatChangesNothing) {
    EXPECT_EQ(scene->Pour(1), Pouring::POUR_ERROR);
    EXPECT_EQ(Errors(kModule, 262), 1);
    EXPECT_EQ(Now(), (Contents{8, 0, 0}));
}

TEST_F(Chapter3Game2Test, ABadJugIndexIsReportedAndTheFirstJugTakesTheChange) {
    // In place of jug 5 the first jug is used; the picture changes at once.
    EXPECT_EQ(scene->ChangeJugContents(5, -1, Pouring::AT_ONCE), 7);
    EXPECT_EQ(Errors(kModule, 212), 1);
    // Contents beyond the capacity are reported; the change is still made.
    EXPECT_EQ(scene->ChangeJugContents(2, 4, 0), 4);
    EXPECT_EQ(Errors(kModule, 216), 1);
    g_eventQueue.PostEvent(EV_POUR_PUT_DOWN, nullptr, 7);
    Frames(2);
    EXPECT_EQ(Errors(kModule, 431), 1);
}

// A pour lasts half a second per unit; the counts cross-fade from 1.5 s before its end (at once
// when it is shorter).
struct TimingCase {
    const char* name;
    std::vector<Move> before;
    Move pour;
    double countsAt;
    double doneAt;
};
const TimingCase kTimings[] = {
    {"FiveUnits", {}, {0, 1}, 1.0, 2.5},
    {"ThreeUnits", {}, {0, 2}, 0.0, 1.5},
};

TEST_F(Chapter3Game2Test, APourLastsHalfASecondPerUnitAndTheCountsCrossFade) {
    for (const TimingCase& c : kTimings) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterPouring());
        ASSERT_NO_FATAL_FAILURE(Lift(c.pour.first));
        double countsAt = -1.0, doneAt = -1.0;
        g_onEvent = [&](int id, void*, int) {
            if (id == EV_POUR_COUNT_FADE && countsAt < 0.0) countsAt = m_seconds;
            if (id == EV_POUR_DONE && doneAt < 0.0) doneAt = m_seconds;
        };
        ASSERT_TRUE(Click(MENU, Pouring::ARROW_FIRST + c.pour.second));
        const double clicked = m_seconds - 0.03;  // the release came two frames back, a frame after the press
        Frames(400);
        g_onEvent = nullptr;
        EXPECT_NEAR(countsAt - clicked, c.countsAt, 0.06);
        EXPECT_NEAR(doneAt - clicked, c.doneAt, 0.08);
        const Contents now = Now();
        EXPECT_EQ(CountText(c.pour.first), std::to_wstring(now[static_cast<size_t>(c.pour.first)]));
        EXPECT_EQ(CountText(c.pour.second), std::to_wstring(now[static_cast<size_t>(c.pour.second)]));
        EXPECT_FLOAT_EQ(Part(Pouring::COUNT_FIRST + c.pour.second)->GetAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(Part(Pouring::COUNT_OLD_FIRST + c.pour.second)->GetAlpha(), 0.0f);
    }
}

// Lifting: the lifted jug rises, the arrows over the others show unless full; clicks that put down.
struct LiftCase {
    const char* name;
    std::vector<Move> before;
    std::vector<int> clicks;
    int selected;
    std::vector<bool> arrowsShown;
};
const LiftCase kLifts[] = {
    {"LiftTheFullJug", {}, {0}, 0, {false, true, true}},
    {"ClickedAgainItIsPutDown", {}, {0, 0}, -1, {false, false, false}},
    {"AnotherJugTakesOver", {{0, 1}}, {0, 1}, 1, {true, false, true}},
    {"AnEmptyJugOnlyPutsDown", {}, {0, 2}, -1, {false, false, false}},
    {"AnEmptyJugIsNotLifted", {}, {1}, -1, {false, false, false}},
    {"NoArrowOverAFullJug", {{0, 1}}, {0}, 0, {false, false, true}},
};

TEST_F(Chapter3Game2Test, LiftingAndPuttingDownAsTheTableSays) {
    for (const LiftCase& c : kLifts) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterPouring());
        for (const Move& move : c.before) ASSERT_NO_FATAL_FAILURE(PourBy(move));
        for (int j : c.clicks) ASSERT_NO_FATAL_FAILURE(Lift(j));
        EXPECT_EQ(scene->GetSelectedJug(), c.selected);
        for (int j = 0; j < Pouring::JUGS; ++j) {
            const float alpha = Part(Pouring::ARROW_FIRST + j)->GetAlpha();
            EXPECT_EQ(alpha > 0.5f, c.arrowsShown[static_cast<size_t>(j)]) << "arrow " << j << " " << alpha;
            const Pouring::cJug& jug = scene->GetJug(j);
            const float rise = jug.component->GetCenter().y - jug.home.y;
            EXPECT_NEAR(rise, j == c.selected ? Pouring::LIFT : 0.0f, 0.002f) << "jug " << j;
            EXPECT_EQ(Running(Pouring::EMITTER_FIRST + j), j == c.selected) << "emitter " << j;
        }
    }
}

TEST_F(Chapter3Game2Test, AnArrowStillFadingInDoesNothing) {
    ASSERT_TRUE(Click(MENU, Pouring::JUG_FIRST + 0));
    // The arrows take 0.5 s to fade in and the scene's input comes back after 0.5 s.
    Frames(45);
    ASSERT_LT(Part(Pouring::ARROW_FIRST + 1)->GetAlpha(), 1.0f);
    iGUIComponent* arrow = Part(Pouring::ARROW_FIRST + 1);
    arrow->SetAlpha(0.4f);
    arrow->GetAnimator()->StopAll();
    arrow->SetEnabled(true);
    ASSERT_TRUE(Click(MENU, Pouring::ARROW_FIRST + 1));
    Frames(300);
    EXPECT_EQ(Now(), (Contents{8, 0, 0}));
    EXPECT_EQ(Count(EV_POUR_DONE), 0);
}

TEST_F(Chapter3Game2Test, TheWaveWidthComesFromTheNearestWallPoint) {
    Pouring::cJug jug;
    EXPECT_FLOAT_EQ(jug.SurfaceWidthAt(0.3f, 0.5f), 1.0f);  // no wall
    jug.component = Part(Pouring::JUG_FIRST + 0);
    const float centre = jug.component->GetCenter().x;
    jug.profile = {{centre + 0.1f, 0.2f}, {centre + 0.2f, 0.1f}, {centre + 0.3f, 0.0f}};
    struct Case {
        float y;
        float expected;
    };
    const Case cases[] = {
        {0.21f, 0.1f / 0.5f},  // nearest is the first
        {0.15f, 0.1f / 0.5f},  // a tie: the earlier point
        {0.09f, 0.2f / 0.5f},
        {-5.0f, 0.3f / 0.5f},  // below the wall: its last point
    };
    for (const Case& c : cases) EXPECT_NEAR(jug.SurfaceWidthAt(c.y, 0.5f), c.expected, 1e-4f) << c.y;
}

TEST_F(Chapter3Game2Test, AnEmptyJugShowsNoWaveAndANearlyEmptyOneAFadedWave) {
    Frames(5);
    // Jugs 1 and 2 start empty: the milk picture is rolled up whole.
    EXPECT_FLOAT_EQ(Part(Pouring::WAVE_FIRST + 1)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(Pouring::WAVE_FIRST + 0)->GetAlpha(), 1.0f);
    // Jug 0 emptied at once: its wave goes in the same frame.
    scene->ChangeJugContents(0, -8, Pouring::AT_ONCE);
    EXPECT_FLOAT_EQ(Part(Pouring::WAVE_FIRST + 0)->GetAlpha(), 0.0f);
    const float v = Part(Pouring::MILK_FIRST + 0)->GetCornerUV(1).y;
    EXPECT_GT(v, 0.95f);
}

// The shortest solution, by clicks: solved only when the last pour's milk has settled.
const Move kSolution[] = {{0, 1}, {1, 2}, {2, 0}, {1, 2}, {0, 1}, {1, 2}, {2, 0}};

// Every pour crops a milk picture from its full height: a jug that starts empty shows its milk once
// filled, and one poured from several times shows what it holds, not a crop of its last crop.
TEST_F(Chapter3Game2Test, EveryMilkPictureShowsWhatItsJugHoldsAfterEveryPour) {
    const int capacity[Pouring::JUGS] = {8, 5, 3};
    auto height = [&](int j) { return Part(Pouring::MILK_FIRST + j)->GetSize().y; };
    // Jug 0 starts full; the others show their full height the first time they are filled.
    float full[Pouring::JUGS] = {height(0), 0.0f, 0.0f};
    ASSERT_GT(full[0], 0.0f);
    for (const Move& move : kSolution) {
        ASSERT_NO_FATAL_FAILURE(PourBy(move));
        const Contents now = Now();
        for (int j = 0; j < Pouring::JUGS; ++j) {
            if (full[j] == 0.0f && now[static_cast<size_t>(j)] == capacity[j]) {
                full[j] = height(j);
                EXPECT_GT(full[j], 0.0f) << "jug " << j << " filled after " << move.first << " to " << move.second;
            }
            if (full[j] > 0.0f) {
                EXPECT_NEAR(height(j), full[j] * static_cast<float>(now[static_cast<size_t>(j)]) / capacity[j], 1e-4f)
                    << "jug " << j << " after " << move.first << " to " << move.second;
            }
        }
    }
    EXPECT_GT(full[1], 0.0f);
    EXPECT_GT(full[2], 0.0f);
}

TEST_F(Chapter3Game2Test, SevenPoursByClicksSolveItWhenTheLastPourEnds) {
    const std::vector<Move> firstSix(std::begin(kSolution), std::end(kSolution) - 1);
    for (const Move& move : firstSix) ASSERT_NO_FATAL_FAILURE(PourBy(move));
    EXPECT_EQ(Now(), (Contents{1, 4, 3}));
    EXPECT_EQ(Count(EV_POUR_SOLVED), 0);

    ASSERT_NO_FATAL_FAILURE(Lift(2));
    ASSERT_TRUE(Click(MENU, Pouring::ARROW_FIRST + 0));
    // The pour of 3 units runs 1.5 s: not solved while it runs.
    Frames(100);
    EXPECT_EQ(Count(EV_POUR_SOLVED), 0);
    ASSERT_TRUE(WaitForEvent(EV_POUR_DONE, 200));
    Frames(2);
    EXPECT_EQ(Now(), (Contents{4, 4, 0}));
    EXPECT_EQ(Count(EV_POUR_SOLVED), 1);
    EXPECT_TRUE(scene->IsSolved());
    EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_FALSE(profile->IsGameCompleted(C, G));
    // A second later the puzzle ends as a skip does.
    ASSERT_TRUE(WaitForEvent(EV_PUZZLE_SKIPPED, 150));
    Frames(3);
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
    ExpectInOrder({{EV_POUR_SOLVED}, {EV_POUR_FINALE_DONE}, {EV_PUZZLE_SKIPPED}, {EV_LEVEL_INACTIVE, ANY, -1},
                   {EV_PROGRESS_NOTICE, ANY, -1}, {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}});
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_EQ(CountText(0), L"4");
    EXPECT_EQ(CountText(1), L"4");
    EXPECT_EQ(CountText(2), L"0");
}

TEST_F(Chapter3Game2Test, TheSolvedCatsMeowOnceMoreAndThenStop) {
    spy->Clear();
    for (const Move& move : kSolution) ASSERT_NO_FATAL_FAILURE(PourBy(move));
    ASSERT_TRUE(scene->IsSolved());
    Frames(100);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_LEFT), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_RIGHT), 1);
    // No loop goes on: neither the meows after their interval nor the first meow of the visit.
    spy->Clear();
    const int blinks = Count(EV_POUR_RIGHT_BLINK) + Count(EV_POUR_LEFT_BLINK);
    Frames(200, 1.0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_LEFT), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_RIGHT), 0);
    EXPECT_EQ(Count(EV_POUR_RIGHT_BLINK) + Count(EV_POUR_LEFT_BLINK), blinks);
}

TEST_F(Chapter3Game2Test, TheCatsBlinkAndMeowOnTheirIntervals) {
    spy->Clear();
    Frames(50);  // half a second: the eyes are shut on both cats and the right mouth closed
    EXPECT_FLOAT_EQ(Part(Pouring::RIGHT_CAT_EYES)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(Pouring::LEFT_CAT_EYES)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(Pouring::RIGHT_CAT_MOUTH)->GetAlpha(), 0.0f);
    Frames(400);  // 4.5 s: each cat has blinked again
    EXPECT_GE(Count(EV_POUR_RIGHT_BLINK), 2);
    EXPECT_GE(Count(EV_POUR_LEFT_BLINK), 2);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_LEFT), 0);
    // The left cat's first meow comes at a third of the interval, the right one's at the interval.
    Frames(33, 1.0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_LEFT), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_RIGHT), 0);
    Frames(75, 1.0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_POUR_CAT_RIGHT), 1);
}

TEST_F(Chapter3Game2Test, TheSkipCompletesAndLeavesTheSceneEnabled) {
    ASSERT_NO_FATAL_FAILURE(PourBy({0, 1}));
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    Frames(3);
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_EQ(Count(EV_POUR_SOLVED), 0);
    // A doubled skip completes nothing twice.
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    Frames(3);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
}

TEST_F(Chapter3Game2Test, EveryVisitStartsAgainFromTheStartAlsoAfterTheSolve) {
    for (const Move& move : kSolution) ASSERT_NO_FATAL_FAILURE(PourBy(move));
    ASSERT_TRUE(WaitForEvent(EV_PUZZLE_SKIPPED, 200));
    Frames(3);
    ASSERT_TRUE(EnterPouring());
    EXPECT_EQ(Now(), (Contents{8, 0, 0}));
    EXPECT_FALSE(scene->IsSolved());
    EXPECT_EQ(scene->GetSelectedJug(), -1);
    for (int j = 0; j < Pouring::JUGS; ++j) EXPECT_EQ(CountText(j), std::to_wstring(Now()[static_cast<size_t>(j)]));
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    ASSERT_NO_FATAL_FAILURE(PourBy({0, 2}));
    EXPECT_EQ(Now(), (Contents{5, 0, 3}));
}

TEST_F(Chapter3Game2Test, TheHudTickRefreshesTheSkipButtonAndTheLeaveGoesToTheHub) {
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    Frames(2);
    ExpectInOrder({{EV_HUD_TICK}, {EV_SKIP_BUTTON_REFRESH, ANY, G}});
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER3_TO_HUB, 200));
}

// ---------------------------------------------------------------------------------------------
// Leaving

enum class eChain { POURING, SOLVING };
struct LeaveCase {
    const char* name;
    eChain chain;
};
const LeaveCase kLeaveCases[] = {{"Pouring", eChain::POURING}, {"Solving", eChain::SOLVING}};

class Chapter3Game2LeavesNothing : public cSceneLeaveSuite<LeaveCase, Pouring> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2game1task0", kTaskText}}}));
        profile->skipTutorial = true;
    }
    void PourBy(const Move& move) {
        ASSERT_TRUE(Click(MENU, Pouring::JUG_FIRST + move.first));
        Frames(60);
        ASSERT_TRUE(Click(MENU, Pouring::ARROW_FIRST + move.second));
    }
    void StartChain() {
        if (Param().chain == eChain::POURING) {
            ASSERT_NO_FATAL_FAILURE(PourBy({0, 1}));
            Frames(20);
            ASSERT_EQ(scene->GetJug(1).contents, 5);
            return;
        }
        for (const Move& move : kSolution) {
            ASSERT_NO_FATAL_FAILURE(PourBy(move));
            ASSERT_TRUE(WaitForEvent(EV_POUR_DONE, 400, static_cast<int>(g_recorded.size())));
            Frames(60);
        }
        ASSERT_TRUE(scene->IsSolved());
    }
};

TEST_P(Chapter3Game2LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter3Game2LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_GAME2));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    const int menusOfScene[] = {MENU};
    LeaveAsASwitchDoes(menusOfScene);
    ExpectNothingLeft(menus, menusOfScene, scene->GetDesc().sounds);
}

TEST_P(Chapter3Game2LeavesNothing, EnteredAgainItStartsOverAndAHostileRecordChangesNothing) {
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_GAME2));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    MakeHostile(Record(C, G));
    Leave();
    scene = std::make_unique<Pouring>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_GAME2));
    Frames(5);
    for (int j = 0; j < Pouring::JUGS; ++j) EXPECT_EQ(scene->GetJug(j).contents, j == 0 ? 8 : 0);
    EXPECT_EQ(scene->GetSelectedJug(), -1);
    EXPECT_TRUE(gui->IsMenuShown(MENU));
}

TW_LEAVE_SUITE(Scenes, Chapter3Game2LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

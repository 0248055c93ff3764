// The jungle hub, entered as the chapter enters it: the thirteen creatures counted down, the list of
// ten with its groups and the nut, the swinging skeleton (its numbers, its creak, the push and the
// decay), the solved jungle's hub mode with its exits from the profile and the flickering light; and,
// as for every scene, what is left after it goes and what entering again restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game1.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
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
using G1 = cChapter4Game1;

// The chapter index under which every record, completion flag and chapter progress in this file is
// read and written.
constexpr int C = CHAPTER4_INDEX;
// The exact texts that the task requests are compared against: the first line belongs to the
// creature phase and the second to the solved hub.
const wchar_t kCreaturesText[] = L"Find the thirteen creatures";
const wchar_t kHubText[] = L"The jungle: the sparkling ways lead on";
// The thirteen creatures of the first phase. A first visit expects the to-find list to be exactly
// these ids once sorted, and each one to be in the creature group.
constexpr int kCreatures[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312};
// The three hub exits. They stay disabled until the jungle is solved, and from then on each one is
// enabled only while its place is unsolved.
constexpr int kExitHotspots[] = {G1::ISS_EXIT, G1::GAME2_EXIT, G1::GAME3_EXIT};

// Written under these keys before each entry. The first key gives the creature text and the second
// gives the hub text, in that order.
const std::vector<twtools::KeyValue> kTaskTexts{{L"ch3game0task0", kCreaturesText}, {L"ch3game0task1", kHubText}};
const std::vector<twtools::KeyValue> kItemNames{{L"nut", L"Nut"}, {L"hare", L"Hare"}, {L"staircase", L"Staircase"}};

// Set up with the chapter, the jungle's menu, its game index and the click event that the
// hidden-object manager answers.
class Chapter4Game1Test : public cChapterObjectSceneTest {
protected:
    Chapter4Game1Test() : cChapterObjectSceneTest(C, MENU_CHAPTER4_GAME1, CHAPTER4_GAME1_INDEX, EV_OBJECT_CLICKED) {}

    // Sets up the harness first, so the texts written and the scene created afterwards join its
    // fresh state.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .itemNames = kItemNames}));
        // Set so that the current chapter progress, which the hint test reads and changes, is
        // chapter 4's.
        profile->currentChapter = C;
        // After the harness's reset: the scene's timers join the fresh list.
        jungle = std::make_unique<G1>();
    }
    // The reverse of SetUp: the scene is left while the jungle still exists, and the jungle is
    // destroyed before the harness tears down.
    void TearDown() override {
        cSceneHarness::Leave();
        jungle.reset();
        cSceneHarness::TearDown();
    }

    // Points the base fixture's find helpers at the jungle's own hidden-object manager.
    cHiddenObjectManager& Manager() override { return jungle->GetManager(); }
    ::testing::AssertionResult EnterJungle() { return Enter(*jungle, CART_CHAPTER4_GAME1, kEnterStartEarlyClickRate); }
    // A fresh record with these flags (the selection empty; completed as it was), then the jungle.
    ::testing::AssertionResult EnterWith(int sprogress) {
        // Completion survives the reset because completion decides whether the jungle enters as
        // the hub. Only sprogress chooses the phase. For example, EnterWith(FLAG_OBJECTS) enters
        // straight into the object phase with a newly drawn list of ten.
        const bool completed = Rec().completed;
        Rec() = cGameProgress();
        Rec().completed = completed;
        Rec().sprogress = sprogress;
        return EnterJungle();
    }
    // Marks each given chapter-4 game completed in the profile. The hub's exits read these flags
    // when the jungle enters.
    void Complete(std::initializer_list<int> games) {
        for (int g : games) profile->SetGameCompleted(C, g);
    }
    // Returns -1 for a missing part, so a missing component never passes as transparent (0) or as
    // a real alpha.
    float Alpha(int id) const { return Part(id) ? Part(id)->GetAlpha() : -1.0f; }
    // Returns -1 when the manager has no such object, which fails the group checks that expect 4
    // to 6.
    int GroupOf(int id) { return Manager().Find(id) ? Manager().Find(id)->GetGroup() : -1; }
    // Counts every effect played with the skeleton's sound. The tests compare differences, not
    // totals.
    int Creaks() const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_JUNGLE_SKELETON); }

    // Created in SetUp and reset in TearDown, so each test gets a new scene.
    std::unique_ptr<G1> jungle;
};

// ---------------------------------------------------------------------------------------------
// The creatures

TEST_F(Chapter4Game1Test, AFirstVisitAnnouncesTheJungleAndCountsThirteenCreaturesWithTheRestClosed) {
    ASSERT_TRUE(EnterJungle());
    // The swing's tick is already posted before the level is entered, so the skeleton sways from
    // the first frame in every phase.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_OFF},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, 0},
                   {EV_JUNGLE_SWING_TICK, ANY, -1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // The first phase asks only for the creatures and nothing from the list of ten.
    EXPECT_EQ(IdsToFind(), Sorted(kCreatures));
    for (int id : kCreatures) EXPECT_EQ(GroupOf(id), G1::GROUP_CREATURE) << id;
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kCreaturesText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at the number of creatures, 13, and is checked at its fixed height.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"13");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.2069f);
    // The music with an ambience-only scene deferred.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // Two music tracks and the hub's ambience. The deferred scene carries track -1, so only the
    // ambience continues.
    EXPECT_EQ(music->tracks[0], 300104);
    EXPECT_EQ(music->tracks[1], 300105);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER4_AMBIENCE_HUB);
    const cSoundSpy::sRecord* deferred = spy->Last(cSoundEngine::CALL_SET_DEFERRED_SCENE);
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->tracks[0], -1);
    EXPECT_EQ(deferred->ambience, SOUND_CHAPTER4_AMBIENCE_HUB);
    // Bubbles and mosquitoes; no exit, the skeleton out of reach, the light dark.
    for (int id : {2000, 2001, 2002, 2003, 2004, G1::MOSQUITOES}) EXPECT_TRUE(Running(id)) << id;
    // Exits, sparkles and the skeleton's two hotspots stay closed until their phases come.
    for (int exit : kExitHotspots) EXPECT_FALSE(Enabled(exit)) << exit;
    for (int sparkle : {G1::ISS_SPARKLE, G1::GAME2_SPARKLE, G1::GAME3_SPARKLE}) EXPECT_FALSE(Running(sparkle));
    EXPECT_FALSE(Enabled(G1::SKELETON_BODY));
    EXPECT_FALSE(Enabled(G1::SKELETON_SINK));
    EXPECT_FALSE(jungle->HubSolved());
    // Half a second later the light is still dark because the hub is not solved.
    Frames(50);
    EXPECT_FLOAT_EQ(Alpha(G1::LIGHT_A), 0.0f);
    // Objects of the list lie in the jungle, but a click on one finds nothing; no idle tip.
    ASSERT_TRUE(Shown(210));
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME1, 210));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    // An idle post in this phase does not produce a tip.
    g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
    Frames(2);
    EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 0);
    // No error reports from the scene's module during the whole entry and these clicks.
    EXPECT_EQ(CountModuleErrorReports(LogLines(), "cChapter4Game1"), 0);
}

TEST_F(Chapter4Game1Test, EachCreatureCountsDownAndTheLastFlightOpensTheListOfTen) {
    ASSERT_TRUE(EnterJungle());
    // One creature found: the counter cross-fades from 13 to 12 over 0.2 s.
    ASSERT_TRUE(FindMany(1));
    std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_GE(counters.size(), 2u);
    EXPECT_EQ(std::wstring(counters.back().request.text), L"12");
    EXPECT_TRUE(counters.back().request.crossFade);
    EXPECT_FLOAT_EQ(counters.back().request.fadeTime, 0.2f);
    // Eleven more finds make twelve, and the object flag is still clear.
    ASSERT_TRUE(FindMany(11));
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, 0);

    // The thirteenth: both lines fade out at once; the list waits for the flight.
    const int found = Count(EV_OBJECT_FOUND);
    // The thirteenth is clicked directly on the first remaining to-find object, and only the find
    // is counted two frames later.
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Manager().GetToFind(0)->GetComponent(), -1);
    Frames(2);
    ASSERT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    counters = TaskRequests(EV_TASK_COUNTER);
    EXPECT_FALSE(counters.back().request.show);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, 0);

    // The object flag and the list of ten wait until the thirteenth flight has finished.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(2);
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, G1::FLAG_OBJECTS);
    // In the record, the list's refresh comes before the flight's done post.
    ExpectInOrder({{EV_TASK_LIST_REFRESH}, {EV_OBJECT_FOUND_DONE}});
    const std::vector<RecordedTaskRequest> lists = TaskRequests(EV_TASK_LIST_REFRESH);
    ASSERT_FALSE(lists.empty());
    EXPECT_TRUE(lists.back().request.show);
    // The rows of the list appear one after another, 0.2 s apart.
    EXPECT_FLOAT_EQ(lists.back().request.rowDelayStep, 0.2f);
    const std::vector<int> ids = IdsToFind();
    // Ten rows, with the nut among them. Every creature is off the list and hidden.
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_TRUE(Has(ids, G1::NUT));
    for (int id : kCreatures) {
        EXPECT_FALSE(Has(ids, id)) << id;
        EXPECT_FALSE(Shown(id)) << id;
    }
    // The skeleton becomes reachable only once the object phase begins.
    EXPECT_TRUE(Enabled(G1::SKELETON_BODY));
    EXPECT_TRUE(Enabled(G1::SKELETON_SINK));
}

TEST_F(Chapter4Game1Test, EveryListHoldsOneOfGroupSixOneOfGroupFourAndEightOfGroupFiveWithTheNut) {
    // Sixteen seeds, each set before entry, so the draw is checked over sixteen different random
    // sequences.
    for (unsigned s = 1; s <= 16; ++s) {
        srand(s);
        ASSERT_TRUE(EnterWith(G1::FLAG_OBJECTS));
        const std::vector<int> ids = IdsToFind();
        ASSERT_EQ(ids.size(), 10u) << s;
        // Indexed by group. The assert inside the loop keeps the index between 4 and 6, and 1 + 1
        // + 8 adds up to the ten rows.
        int groups[8] = {};
        for (int id : ids) {
            const int g = GroupOf(id);
            ASSERT_TRUE(g >= 4 && g <= 6) << id << " of group " << g;
            ++groups[g];
        }
        EXPECT_EQ(groups[6], 1) << s;
        EXPECT_EQ(groups[4], 1) << s;
        EXPECT_EQ(groups[5], 8) << s;
        EXPECT_TRUE(Has(ids, G1::NUT)) << s;
        // The creatures are gone at once on entry.
        EXPECT_FALSE(Shown(300)) << s;
        EXPECT_FALSE(Enabled(300)) << s;
    }
}

TEST_F(Chapter4Game1Test, LeavingDuringAPhaseAndComingBackRestoresTheSelectionWithFoundObjectsHidden) {
    // Both phases: the creatures on a fresh record, and the list of ten.
    for (int sprogress : {0, G1::FLAG_OBJECTS}) {
        ASSERT_TRUE(EnterWith(sprogress));
        cHiddenObject* first = nullptr;
        // The loop overwrites the pointer each time, so it keeps the last object on the list whose
        // parent is not the nut.
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetParentId() != G1::NUT) first = o;
        ASSERT_NE(first, nullptr);
        const int id = first->GetId();
        ASSERT_TRUE(FindObject(first));
        const std::vector<int> before = IdsToFind();
        // Entering again must restore the same list, leave the found object hidden and keep it off
        // the to-find list.
        ASSERT_TRUE(EnterJungle());
        EXPECT_EQ(IdsToFind(), before) << sprogress;
        EXPECT_FALSE(Shown(id)) << sprogress;
        EXPECT_FALSE(Manager().IsToFind(id)) << sprogress;
    }
}

TEST_F(Chapter4Game1Test, TheNutCountsOnceAndItsThreePiecesAreFoundInTurn) {
    ASSERT_TRUE(EnterWith(G1::FLAG_OBJECTS));
    const std::vector<int> ids = IdsToFind();
    // The nut takes one row even though it has three pieces.
    ASSERT_EQ(std::count(ids.begin(), ids.end(), G1::NUT), 1);
    const int left = Manager().CountToFind();
    // The nut itself and pieces 229 and 2299 all report the nut as their parent.
    for (int piece : {G1::NUT, 229, 2299}) {
        cHiddenObject* object = Manager().Find(piece);
        ASSERT_NE(object, nullptr) << piece;
        EXPECT_EQ(object->GetParentId(), G1::NUT) << piece;
    }
    // Every piece found, the nut is off the list; the list was checked after each find.
    for (int i = 0; i < 3; ++i) {
        cHiddenObject* next = nullptr;
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetParentId() == G1::NUT) next = o;
        ASSERT_NE(next, nullptr) << i;
        ASSERT_TRUE(FindObject(next)) << i;
    }
    EXPECT_FALSE(Has(IdsToFind(), G1::NUT));
    // All three pieces together remove one entry from the count.
    EXPECT_EQ(Manager().CountToFind(), left - 1);
    // The list is checked once for each piece found, three times in all.
    EXPECT_EQ(TaskRequests(EV_TASK_LIST_CHECK).size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// The swing as numbers

TEST_F(Chapter4Game1Test, ASwingTickMovesTheAngleFlipsAtTheEndAndCreaksOncePerHalfSwing) {
    // With dt 0.02 each call moves progress by 0.012, for example from 0.49 to 0.502. A half swing
    // therefore lasts about 1.67 s. The angle is A(1 - 2·ease(progress)), where A = 0.01·factor.
    // Direction -1 or 0 runs from +A to -A, and direction 1 runs back. Crossing the middle creaks
    // at 0.06·factor, capped at 1, unless lastCreak already equals the direction. Reaching 1 lands
    // exactly on the end value, resets progress to 0 and flips the direction.
    const struct {
        const char* name;
        float progress;
        int lastCreak;
        float factor;
        int d;
        float angle;        // expected
        int next;
        float creak;        // -1: none
        float progressAfter;
        int lastCreakAfter;
    } cases[] = {
        // From +A toward -A: just begun, at rest.
        {"start", 0.0f, 0, 1.0f, -1, 0.01f * (1.0f - 2.0f * EaseValue(0.012f, EASE_QUAD_IN_OUT_B, 1.0f)), -1, -1.0f,
         0.012f, 0},
        // Its middle: the creak, quietly at rest.
        {"middle", 0.49f, 0, 1.0f, -1, 0.01f * (1.0f - 2.0f * EaseValue(0.502f, EASE_QUAD_IN_OUT_B, 1.0f)), -1, 0.06f,
         0.502f, -1},
        {"middle again", 0.502f, -1, 1.0f, -1, 0.01f * (1.0f - 2.0f * EaseValue(0.514f, EASE_QUAD_IN_OUT_B, 1.0f)),
         -1, -1.0f, 0.514f, -1},
        // The end of the first half: at -A, the next runs back with value 1.
        {"end of the first", 0.995f, -1, 1.0f, -1, -0.01f, 1, -1.0f, 0.0f, -1},
        {"end of a forth", 0.995f, 0, 1.0f, 0, -0.01f, 1, -1.0f, 0.0f, 0},
        // The way back starts at -A and ends at +A.
        {"back begins", 0.0f, 1, 1.0f, 1, -0.01f * (1.0f - 2.0f * EaseValue(0.012f, EASE_QUAD_IN_OUT_B, 1.0f)), 1,
         -1.0f, 0.012f, 1},
        {"end of a back", 0.995f, 1, 1.0f, 1, 0.01f, 0, -1.0f, 0.0f, 1},
        // Pushed: louder, and full from an amplitude of 1/6 radian; never past 0.43.
        {"pushed", 0.49f, 1, 10.0f, 0, 0.1f * (1.0f - 2.0f * EaseValue(0.502f, EASE_QUAD_IN_OUT_B, 1.0f)), 0, 0.6f,
         0.502f, 0},
        {"loud", 0.49f, 1, 20.0f, 0, 0.2f * (1.0f - 2.0f * EaseValue(0.502f, EASE_QUAD_IN_OUT_B, 1.0f)), 0, 1.0f,
         0.502f, 0},
        {"clamped", 0.995f, 0, 60.0f, 0, -0.43f, 1, -1.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        float progress = c.progress;
        int lastCreak = c.lastCreak;
        // Progress and lastCreak are updated through the references passed in, which is why copies
        // are checked after the call.
        const G1::SwingStep step = G1::StepSwing(progress, lastCreak, c.factor, 0.02f, c.d);
        EXPECT_NEAR(step.angle, c.angle, 1e-5f) << c.name;
        EXPECT_EQ(step.next, c.next) << c.name;
        EXPECT_NEAR(step.creakVolume, c.creak, 1e-5f) << c.name;
        EXPECT_NEAR(progress, c.progressAfter, 1e-5f) << c.name;
        EXPECT_EQ(lastCreak, c.lastCreakAfter) << c.name;
    }
}

// A full countdown of 1.75 adds 1.0 in a 0.1 s step, and half of it adds a quarter of that. At
// zero nothing is added. Summed over a whole push this comes to about 10·1.75/3, which the
// in-scene test expects.
TEST_F(Chapter4Game1Test, APushGrowsTheFactorAndItDecaysAfterHalfASecondEverSlowerTowardOne) {
    const struct {
        const char* name;
        float factor, countdown, dt;
        float expected;
    } pushes[] = {{"full", 1.0f, 1.75f, 0.1f, 2.0f}, {"half", 1.0f, 0.875f, 0.1f, 1.25f}, {"done", 3.0f, 0.0f, 0.1f, 3.0f}};
    for (const auto& c : pushes) EXPECT_NEAR(G1::PushFactor(c.factor, c.countdown, c.dt), c.expected, 1e-5f) << c.name;

    // Half a second after the push nothing changes. After that a factor of 6 drops 0.5 in 0.1 s, 2
    // drops 0.125 and 1.2 drops 0.005, so the fall slows as the factor nears one. A ten-second
    // step still stops at exactly 1.
    const struct {
        const char* name;
        float factor, seconds, dt;
        float expected;
    } decays[] = {
        {"waits", 6.0f, 0.5f, 0.1f, 6.0f},         {"above three", 6.0f, 0.6f, 0.1f, 5.5f},
        {"at two", 2.0f, 0.6f, 0.1f, 1.875f},     {"near one", 1.2f, 0.6f, 0.1f, 1.2f - 0.5f * 0.01f},
        {"down to one", 1.5f, 9.0f, 10.0f, 1.0f}, {"at rest", 1.0f, 9.0f, 0.1f, 1.0f},
    };
    for (const auto& c : decays) EXPECT_NEAR(G1::DecayFactor(c.factor, c.seconds, c.dt), c.expected, 1e-5f) << c.name;
}

TEST_F(Chapter4Game1Test, TheLightsAlphaFollowsItsFormulaAndStaysWithinOne) {
    for (float t : {0.0f, 0.3f, 1.0f, 2.5f, 7.77f, 31.4f}) {
        // At t = 0 the terms give 0.3 + 0.1 + 0.075 + 0.025 + 0.1725, which is 0.6725.
        const float expected = 0.1f * ((std::sin(10 * t) + 1) + (std::cos(2 * t) + 1)) + 0.05f * (std::cos(5 * t) + 1) +
                               0.075f * (std::sin(20 * t) + 1) + 0.025f * (std::sin(50 * t) + 1) +
                               0.15f * (std::cos(2 * t) + 0.15f);
        EXPECT_NEAR(G1::FlickerAlpha(t), std::min(1.0f, expected), 1e-5f) << t;
    }
    EXPECT_NEAR(G1::FlickerAlpha(0.0f), 0.6725f, 1e-5f);
    // Two thousand samples across about 26 s all stay between 0 and 1.
    for (int i = 0; i < 2000; ++i) {
        const float a = G1::FlickerAlpha(i * 0.013f);
        ASSERT_LE(a, 1.0f) << i;
        ASSERT_GE(a, 0.0f) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// The swing in the jungle

TEST_F(Chapter4Game1Test, AtRestTheSkeletonSwaysAHundredthEachWayAndCreaksQuietlyOncePerHalfSwing) {
    ASSERT_TRUE(EnterJungle());
    const int creaks = Creaks();
    float lowest = 1.0f, highest = -1.0f;
    // Two half swings take 3.33 s.
    for (int i = 0; i < 340; ++i) {
        Frame();
        const float angle = jungle->SwingAngle();
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        // The picture and both hotspots turn together on every frame, so the hotspots follow what
        // is drawn.
        ASSERT_FLOAT_EQ(Part(G1::SKELETON)->GetRotation(), angle) << i;
        ASSERT_FLOAT_EQ(Part(G1::SKELETON_BODY)->GetRotation(), angle) << i;
        ASSERT_FLOAT_EQ(Part(G1::SKELETON_SINK)->GetRotation(), angle) << i;
    }
    // At factor 1 the amplitude is 0.01 each way.
    EXPECT_NEAR(highest, 0.01f, 0.001f);
    EXPECT_NEAR(lowest, -0.01f, 0.001f);
    EXPECT_EQ(Creaks() - creaks, 2);
    // The quiet creak at rest is 0.06 times a factor of 1.
    EXPECT_NEAR(spy->Last(cSoundEngine::CALL_PLAY_SFX)->volume, 0.06f, 1e-4f);
    EXPECT_FLOAT_EQ(jungle->SwingFactor(), 1.0f);
}

TEST_F(Chapter4Game1Test, APushInTheObjectPhaseAddsAboutFiveAndAHalfAndDiesBackToTheRestSway) {
    ASSERT_TRUE(EnterWith(G1::FLAG_OBJECTS));
    // Clicking the body reports the hover and resets the click rate.
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME1, G1::SKELETON_BODY));
    ExpectInOrder({{EV_HOTSPOT_HOVER, Part(G1::SKELETON_BODY), -1}, {EV_CLICK_RATE_RESET}});
    Frames(20);
    // A click during the push does not prolong it.
    const float countdown = jungle->PushCountdown();
    ASSERT_GT(countdown, 0.0f);
    g_eventQueue.PostEvent(EV_JUNGLE_SKELETON_PUSH, Part(G1::SKELETON_BODY), -1);
    Frame();
    EXPECT_LT(jungle->PushCountdown(), countdown);
    for (int i = 0; i < 200 && jungle->PushCountdown() >= 0.0f; ++i) Frame();
    ASSERT_LT(jungle->PushCountdown(), 0.0f);
    // One push adds about 5.83 in all; the tolerance covers stepping frame by frame.
    EXPECT_NEAR(jungle->SwingFactor(), 1.0f + 10.0f * 1.75f / 3.0f, 0.15f);
    // Nearly half a second with no change, then the decay.
    const float top = jungle->SwingFactor();
    Frames(45);
    EXPECT_FLOAT_EQ(jungle->SwingFactor(), top);
    // The decay then takes off more than 3 while the factor is still falling fast.
    Frames(100);
    EXPECT_LT(jungle->SwingFactor(), top - 3.0f);
    // After long enough it settles just above 1 and never goes below it.
    Frames(2000);
    EXPECT_LT(jungle->SwingFactor(), 1.1f);
    EXPECT_GE(jungle->SwingFactor(), 1.0f);
}

TEST_F(Chapter4Game1Test, PushesAddUpButTheAmplitudeStopsAtTheClamp) {
    ASSERT_TRUE(EnterWith(G1::FLAG_OBJECTS));
    // Ten pushes, each 180 frames apart, build the factor up faster than the decay removes it.
    for (int i = 0; i < 10; ++i) {
        g_eventQueue.PostEvent(EV_JUNGLE_SKELETON_PUSH, Part(G1::SKELETON_BODY), -1);
        Frames(180);
    }
    // Above 43 the amplitude, 0.01 per unit of factor, would pass 0.43 if the clamp did not hold
    // it.
    EXPECT_GT(jungle->SwingFactor(), 43.0f);
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Frame();
        widest = std::max(widest, std::fabs(jungle->SwingAngle()));
    }
    EXPECT_LE(widest, G1::SWING_LIMIT + 1e-5f);
    EXPECT_NEAR(widest, G1::SWING_LIMIT, 0.01f);
    // Against a factor this large the creak's volume stays capped at 1.
    EXPECT_NEAR(spy->Last(cSoundEngine::CALL_PLAY_SFX)->volume, 1.0f, 1e-5f);
}

TEST_F(Chapter4Game1Test, TheSkeletonAnswersOnlyInTheObjectPhase) {
    const struct {
        const char* name;
        int sprogress;
        bool answers;
    } cases[] = {{"creatures", 0, false}, {"objects", G1::FLAG_OBJECTS, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        Frames(3);
        // The click on the skeleton goes no further: an object clicked in the same frame is not found.
        for (int spot : {G1::SKELETON_BODY, G1::SKELETON_SINK}) {
            const int rateResets = Count(EV_CLICK_RATE_RESET);
            const int found = Count(EV_OBJECT_FOUND);
            // A skeleton post and an object click arrive in the same frame, so the test shows
            // whether the skeleton stops the click.
            g_eventQueue.PostEvent(spot == G1::SKELETON_BODY ? EV_JUNGLE_SKELETON_PUSH : EV_JUNGLE_SKELETON_SINK,
                                   Part(spot), -1);
            g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Manager().GetToFind(0)->GetComponent(), -1);
            Frames(3);
            EXPECT_EQ(Count(EV_OBJECT_FOUND) - found, c.answers ? 0 : 1) << c.name << " " << spot;
            // Only the body's push resets the click rate; the sink does not.
            EXPECT_EQ(Count(EV_CLICK_RATE_RESET) - rateResets, c.answers && spot == G1::SKELETON_BODY ? 1 : 0)
                << c.name << " " << spot;
            // In the creature phase the click did find something, so the test waits for its flight
            // before the next round.
            if (!c.answers) {
                ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
            }
            Frames(3);
        }
        // Only an answering skeleton leaves the factor above rest.
        EXPECT_EQ(jungle->SwingFactor() > 1.0f, c.answers) << c.name;
    }
    // Hovered, the body asks for the hand cursor and the tooltip with itself, even from a stale post.
    g_eventQueue.PostEvent(EV_JUNGLE_SKELETON_HOVER, nullptr, -1);
    Frames(2);
    ExpectInOrder({{EV_HOTSPOT_HOVER, Part(G1::SKELETON_BODY), -1}, {EV_CURSOR_HAND, Part(G1::SKELETON_BODY), -1}});
}

// ---------------------------------------------------------------------------------------------
// Solving the jungle and the hub

TEST_F(Chapter4Game1Test, TheLastObjectSolvesTheJungleAndTurnsItIntoTheHubWithoutTheLightYet) {
    ASSERT_TRUE(EnterWith(G1::FLAG_OBJECTS));
    const std::vector<int> listed = IdsToFind();
    // Finds every object on the list of ten in turn.
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(C, CHAPTER4_GAME1_INDEX));
    // The last find turns the jungle into the hub within the same find, before the flight's done
    // post.
    ExpectInOrder({{EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, 0},
                   {EV_HUB_LAYERS, ANY, 1},
                   {EV_CLICK_RATE_OFF},
                   {EV_TASK_LIST_REFRESH},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    // The list is hidden, and the record's selection is emptied so the hub has nothing to restore.
    EXPECT_FALSE(TaskRequests(EV_TASK_LIST_REFRESH).back().request.show);
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, G1::FLAG_OBJECTS);
    // All three exits open because none of the other places is completed in this record, while the
    // skeleton closes again.
    for (int exit : kExitHotspots) EXPECT_TRUE(Enabled(exit)) << exit;
    EXPECT_FALSE(Enabled(G1::SKELETON_BODY));
    EXPECT_FALSE(Enabled(G1::SKELETON_SINK));
    // The objects of the scene fade out and stay enabled; the light waits for the next visit.
    Frames(150);
    for (int id : {210, 216, 100}) {
        if (Has(listed, id)) continue;
        EXPECT_FLOAT_EQ(Alpha(id), 0.0f) << id;
        EXPECT_TRUE(Enabled(id)) << id;
    }
    // The light waits for an entry that finds the jungle already solved.
    EXPECT_FALSE(jungle->HubSolved());
    EXPECT_FLOAT_EQ(Alpha(G1::LIGHT_A), 0.0f);
    // The stage screen's continue: the jungle stays, the fader clears and the second text shows.
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_FADE_CLEARED, 200));
    Frames(2);
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), kHubText);
    EXPECT_EQ(Entered(), jungle.get());
}

TEST_F(Chapter4Game1Test, ASolvedJungleShowsOnlyTheHubTheFlickerAndTheExitsOfUnsolvedPlaces) {
    const struct {
        const char* name;
        std::vector<int> completed;
        bool iss, game2, game3;
    } cases[] = {
        {"none", {}, true, true, true},
        {"spot the difference", {CHAPTER4_GAME2_INDEX}, true, false, true},
        {"nine stones", {CHAPTER4_GAME3_INDEX}, true, true, false},
        {"two of the second hub's", {CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX}, true, true, true},
        {"the second hub's three", {CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX}, false, true, true},
        {"all", {CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX, CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX,
                 CHAPTER4_GAME6_INDEX}, false, false, false},
    };
    for (const auto& c : cases) {
        // Completion persists in the profile across cases, so games 2 to 6 are reset before each
        // case.
        for (int g = CHAPTER4_GAME2_INDEX; g <= CHAPTER4_GAME6_INDEX; ++g) Record(C, g).completed = false;
        Complete({CHAPTER4_GAME1_INDEX});
        // Games 2 and 3 each close their own exit. The second hub's exit closes only when all
        // three of games 4, 5 and 6 are complete; two of them are not enough.
        for (int g : c.completed) Complete({g});
        const int rateOff = Count(EV_CLICK_RATE_OFF);
        ASSERT_TRUE(EnterWith(G1::FLAG_OBJECTS));
        // Each solved entry turns the click rate off exactly once.
        EXPECT_EQ(Count(EV_CLICK_RATE_OFF), rateOff + 1) << c.name;
        EXPECT_EQ(Enabled(G1::ISS_EXIT), c.iss) << c.name;
        EXPECT_EQ(Enabled(G1::GAME2_EXIT), c.game2) << c.name;
        EXPECT_EQ(Enabled(G1::GAME3_EXIT), c.game3) << c.name;
        EXPECT_EQ(Running(G1::ISS_SPARKLE), c.iss) << c.name;
        EXPECT_EQ(Running(G1::GAME2_SPARKLE), c.game2) << c.name;
        EXPECT_EQ(Running(G1::GAME3_SPARKLE), c.game3) << c.name;
    }
    // Nothing to find, the skeleton out of reach, the hub's music and text, and the light flickers.
    EXPECT_EQ(Manager().CountToFind(), 0);
    for (int id : {300, 210, G1::NUT, 100, 105}) EXPECT_FALSE(Shown(id)) << id;
    for (int id : {1, G1::SKELETON, 501, 503, 2000, G1::MOSQUITOES}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Enabled(G1::SKELETON_BODY));
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // Track -1: the hub plays no music, only its ambience.
    EXPECT_EQ(music->tracks[0], -1);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER4_AMBIENCE_HUB);
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), kHubText);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_TRUE(jungle->HubSolved());
    Frames(30);
    EXPECT_GT(Alpha(G1::LIGHT_A), 0.0f);
    // Both lights take the same value from the flicker at the current time.
    EXPECT_FLOAT_EQ(Alpha(G1::LIGHT_A), jungle->FlickerAlphaNow());
    EXPECT_FLOAT_EQ(Alpha(G1::LIGHT_B), jungle->FlickerAlphaNow());
    const float before = jungle->FlickerAlphaNow();
    // Seven frames later the flicker has moved on.
    Frames(7);
    EXPECT_NE(jungle->FlickerAlphaNow(), before);
}

TEST_F(Chapter4Game1Test, TheHintButtonPointsAtACreatureButAsksForARowInTheObjectPhase) {
    const struct {
        int sprogress;
        bool pointsAtOnce;  // the creatures' hint points at one; the list's asks the HUD for a row
    } cases[] = {{0, true}, {G1::FLAG_OBJECTS, false}};
    for (const auto& c : cases) {
        // Three hints in the current chapter's progress before each entry.
        profile->GetCurrentChapterProgress().hints = 3;
        ASSERT_TRUE(EnterWith(c.sprogress));
        Frames(3);
        // The requester is the HUD's hint button (an id below the task rows'); a background stands in.
        size_t from = g_recorded.size();
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(1), -1);
        Frames(2);
        const int pointed = RecordedIndexOf(EV_HINT_ON_OBJECT, static_cast<int>(from));
        EXPECT_EQ(pointed >= 0, c.pointsAtOnce) << c.sprogress;
        EXPECT_EQ(RecordedIndexOf(EV_HINT_TASK_ROW, static_cast<int>(from)) >= 0, !c.pointsAtOnce) << c.sprogress;
        if (pointed >= 0) {
            // The pointed-at object travels as the post's data, and it must be a creature.
            const auto* object = static_cast<const cHiddenObject*>(g_recorded[pointed].data);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->GetGroup(), G1::GROUP_CREATURE);
        }
        // No hints left: nothing.
        profile->GetCurrentChapterProgress().hints = 0;
        from = g_recorded.size();
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(1), -1);
        Frames(2);
        EXPECT_LT(RecordedIndexOf(EV_HINT_ON_OBJECT, static_cast<int>(from)), 0) << c.sprogress;
        EXPECT_LT(RecordedIndexOf(EV_HINT_TASK_ROW, static_cast<int>(from)), 0) << c.sprogress;
    }
}

// ---------------------------------------------------------------------------------------------
// What the jungle leaves behind, on both HUDs

enum class eJungle { CREATURES, OBJECTS, HUB };

struct LeaveCase {
    const char* name;
    eJungle state;
};

// One case per phase: creatures, the list of ten, and the solved hub.
const LeaveCase kLeaveCases[] = {
    {"Creatures", eJungle::CREATURES}, {"Objects", eJungle::OBJECTS}, {"Hub", eJungle::HUB}};
// The menus that the jungle owns and that must be gone after it leaves.
constexpr int kMenus[] = {MENU_CHAPTER4_GAME1};

class Chapter4Game1LeavesNothing : public cSceneLeaveSuite<LeaveCase, G1> {
protected:
    // Runs before each scene is created. It writes the texts and selects chapter 4 with the
    // tutorial skipped.
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .itemNames = kItemNames}));
        profile->currentChapter = C;
        profile->skipTutorial = true;
    }

    eJungle State() const { return Param().state; }
    cGameProgress& Rec() { return Record(C, CHAPTER4_GAME1_INDEX); }
    ::testing::AssertionResult EnterJungle() { return Enter(*scene, CART_CHAPTER4_GAME1, kEnterStartEarlyClickRate); }
    // Puts the record into the case's phase. The hub also needs the jungle's completion flag, not
    // only the object flag.
    void Prepare() {
        switch (State()) {
        case eJungle::CREATURES: break;
        case eJungle::OBJECTS: Rec().sprogress = G1::FLAG_OBJECTS; break;
        case eJungle::HUB:
            Rec().sprogress = G1::FLAG_OBJECTS;
            profile->SetGameCompleted(C, CHAPTER4_GAME1_INDEX);
            break;
        }
    }
    int StartFind() { return cSceneLeaveTest::StartFind(scene->GetManager()); }
    // Leaves something running in each phase so that leaving has work to cancel. The swing's tick
    // is pending in every phase.
    void StartChains() {
        ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_JUNGLE_SWING_TICK));
        switch (State()) {
        case eJungle::CREATURES: ASSERT_GE(StartFind(), 0); break;
        case eJungle::OBJECTS:
            // The HUD's list rows have faded in; a push running, a find flying.
            Frames(300);
            g_eventQueue.PostEvent(EV_JUNGLE_SKELETON_PUSH, Component(MENU_CHAPTER4_GAME1, G1::SKELETON_BODY), -1);
            Frames(2);
            ASSERT_GT(scene->PushCountdown(), 0.0f);
            ASSERT_GE(StartFind(), 0);
            break;
        case eJungle::HUB:
            // In the hub the chain is an exit's hover, and a hover reply must have been posted.
            Frames(100);
            ASSERT_TRUE(Hover(MENU_CHAPTER4_GAME1, G1::GAME2_EXIT));
            ASSERT_GT(Count(EV_EXIT_HOVER), 0);
            break;
        }
    }
};

TEST_P(Chapter4Game1LeavesNothing, UnregisteringAWhollyNewJungleIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter4Game1LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterJungle());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G1::Desc().sounds);
    // Leaving removes the swing's pending tick along with everything else.
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(EV_JUNGLE_SWING_TICK));
}

TEST_P(Chapter4Game1LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterJungle());
    // In the hub, completing spot the difference between two entries closes only its exit at the
    // next entry. The nine-stone exit stays open.
    if (State() == eJungle::HUB) {
        ASSERT_TRUE(Component(MENU_CHAPTER4_GAME1, G1::GAME2_EXIT)->IsEnabled());
        profile->SetGameCompleted(C, CHAPTER4_GAME2_INDEX);
        ASSERT_TRUE(EnterJungle());
        EXPECT_FALSE(Component(MENU_CHAPTER4_GAME1, G1::GAME2_EXIT)->IsEnabled());
        EXPECT_TRUE(Component(MENU_CHAPTER4_GAME1, G1::GAME3_EXIT)->IsEnabled());
        return;
    }
    // In the other phases an object found before leaving stays found and hidden on the next entry.
    const int id = StartFind();
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterJungle());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_FALSE(Component(MENU_CHAPTER4_GAME1, id)->IsVisible());
}

TEST_P(Chapter4Game1LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    MakeHostile(Rec());
    // The phase the case stands for, with every other bit hostile.
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterJungle());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER4_GAME1));
    Frames(300);
    // Each object must be known to the manager only once and come with its own component.
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER4_GAME1), nullptr);
}

// Runs each leave test once for every phase in the case table.
TW_LEAVE_SUITE(Jungle, Chapter4Game1LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

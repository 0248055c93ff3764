// The chapter cartridge run from its table on the scene harness: a test chapter of three stub scenes
// (first play and later visit, every kind of switch row, the enter half's op order as a trace,
// doubled and stale follow-ups, travel back, Unload), then chapter 3's own switch rows and story played
// row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Cartridge.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/play/cChapterCartridge.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/CartridgeRouting.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cHudStandIn.h"
#include "support/cChapterCartridgeTest.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

class ChapterTest : public cChapterCartridgeTest {
protected:
    void StartChapter(const ChapterDesc& desc, bool firstPlay) {
        cChapterCartridgeTest::StartChapter(desc, firstPlay, kTracedTestIdFirst + 99);
    }
};

// ---------------------------------------------------------------------------------------------
// The test chapter: a hub, a level and a puzzle, one row of each kind.

constexpr int kTestChapter = 2;
constexpr int CART_T_HUB = 909601;
constexpr int CART_T_LEVEL = 909602;
constexpr int CART_T_PUZZLE = 909603;
constexpr int EV_T_START = 909610;
constexpr int EV_T_GO_LEVEL = 909611;      // hub hotspot
constexpr int EV_T_LEVEL_FADED = 909612;   // its fade's finish
constexpr int EV_T_ENTER_LEVEL = 909613;   // the follow-up
constexpr int EV_T_GO_PUZZLE = 909621;
constexpr int EV_T_PUZZLE_FADED = 909622;  // finish and follow-up at once, the follow-up with value 1
constexpr int EV_T_TO_HUB = 909630;        // a level's exit: its follow-up is the start event
constexpr int EV_T_BACK_TO_HUB = 909640;   // a puzzle's exit to the hub in the quiet form
constexpr int EV_T_ENTER_HUB_QUIETLY = 909641;
constexpr int EV_T_GO_LEVEL_PLAIN = 909651;
constexpr int EV_T_LEVEL_PLAIN_FADED = 909652;
constexpr int EV_T_ENTER_LEVEL_PLAIN = 909653;
constexpr int TAG_T_BACK_HUB = 909660;
constexpr int TAG_T_BACK_QUIET = 909661;
constexpr int EV_T_STORY_DONE = EV_T_START;
constexpr int kTestRecordGame = 3;

constexpr const wchar_t* kTestPictures[] = {L"data/testchapter/intro/0.jpg"};
constexpr CaptionRow kTestCaptions[] = {{200, L"testintro0", FONT_STORY_TITLE}, {201, L"testintro1"}};
constexpr StoryStep kTestSteps[] = {{5000, STEP_SECONDS, 0.0f}, {5001, STEP_FADE, 1.0f, true},
                                    {5011, STEP_HOLD, 1.0f, true}};
constexpr StoryAction kTestActions[] = {{5000, STORY_IN, 200}, {5000, STORY_IN, STORY_SKIP_BUTTON},
                                        {5001, STORY_OUT, 200}, {5001, STORY_IN, 201}, {5011, STORY_END}};
constexpr StoryDesc kTestStory{.pictures = kTestPictures,
                               .captions = kTestCaptions,
                               .holdTime = 2.0f,
                               .steps = kTestSteps,
                               .actions = kTestActions,
                               .finishEvent = EV_T_STORY_DONE};

constexpr SwitchRow kTestSwitches[] = {
    // Unregisters the hub before the HUD goes and the puzzle after the menus are hidden; the click
    // rate follows a bit of a record.
    {.trigger = EV_T_GO_LEVEL, .fadeFinish = EV_T_LEVEL_FADED, .followUp = EV_T_ENTER_LEVEL,
     .unregisterBefore = Ids(CART_T_HUB), .unregisterAfterHide = Ids(CART_T_PUZZLE), .target = CART_T_LEVEL,
     .clickRate = CLICK_RATE_RECORD_BIT, .recordGame = kTestRecordGame, .bit = 2},
    {.trigger = EV_T_GO_PUZZLE, .fadeFinish = EV_T_PUZZLE_FADED, .followUp = EV_T_PUZZLE_FADED,
     .followUpValue = 1, .unregisterBefore = Ids(CART_T_HUB), .target = CART_T_PUZZLE, .form = kEnterHub,
     .clickRate = CLICK_RATE_OFF},
    {.fadeFinish = EV_T_TO_HUB, .followUp = EV_T_START},
    {.fadeFinish = EV_T_BACK_TO_HUB, .followUp = EV_T_ENTER_HUB_QUIETLY,
     .unregisterBefore = Ids(CART_T_LEVEL, CART_T_PUZZLE), .target = CART_T_HUB, .form = kEnterBackToFirstHub},
    {.trigger = EV_T_GO_LEVEL_PLAIN, .fadeFinish = EV_T_LEVEL_PLAIN_FADED, .followUp = EV_T_ENTER_LEVEL_PLAIN,
     .unregisterBefore = Ids(CART_T_HUB), .target = CART_T_LEVEL, .clickRate = CLICK_RATE_NONE},
};
constexpr TravelRow kTestTravel[] = {{TAG_T_BACK_HUB, true, EV_T_TO_HUB}, {TAG_T_BACK_QUIET, false, EV_T_BACK_TO_HUB}};

constexpr ChapterDesc kTestChapterDesc{
    .chapter = kTestChapter,
    .ambience = Ids(300004, 300005),
    .story = &kTestStory,
    .scenes = Ids(CART_T_HUB, CART_T_LEVEL, CART_T_PUZZLE),
    .startEvent = EV_T_START,
    .start = {.unregisterBefore = Ids(CART_T_LEVEL, CART_T_PUZZLE), .target = CART_T_HUB,
              .form = kEnterStartEarlyClickRate},
    .switches = kTestSwitches,
    .travel = kTestTravel,
    .unloadSounds = Ids(5001),
};

using ChapterCartridgeTest = ChapterTest;

TEST_F(ChapterCartridgeTest, FirstPlayLoadsAndTellsTheStoryThenTheStartEntersTheHub) {
    StartChapter(kTestChapterDesc, true);
    ExpectInOrder({{EV_CHAPTER_EMBLEM, nullptr, kTestChapter}});
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD), (std::vector<int>{300004, 300005, SOUND_STORY_MUSIC}));
    // Cleared before the story plays, so an interrupted story is not told again.
    EXPECT_EQ(profile->GetChapterFirstPlay(kTestChapter), 0);
    EXPECT_TRUE(chapter->IsStoryRunning());
    EXPECT_TRUE(gui->IsMenuShown(MENU_STORY));
    EXPECT_EQ(chapter->Stub(CART_T_HUB)->loads, 0);
    // Activated again while the story runs: the story goes on.
    g_cartridgeManager.ActivateCartridge(chapter->GetId());
    EXPECT_TRUE(chapter->IsStoryRunning());
    EXPECT_EQ(chapter->Stub(CART_T_HUB)->loads, 0);

    // Steps at 0, 2 and 2 + 2 s, the cover's 2-s fade ends with the start event, the fade-in takes 0.5 s.
    const int mark = static_cast<int>(g_recorded.size());
    const double begun = m_seconds;
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 800, mark));
    EXPECT_NEAR(m_seconds - begun, 6.5, 0.1);
    ASSERT_NE(Current(CART_T_HUB), nullptr);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);
    EXPECT_EQ(Unloads(), (std::map<int, int>{{CART_T_HUB, 0}, {CART_T_LEVEL, 1}, {CART_T_PUZZLE, 1}}));
}

TEST_F(ChapterCartridgeTest, StorySkipButtonFadesOutInAFewFramesAndEntersTheHub) {
    StartChapter(kTestChapterDesc, true);
    Frames(50);
    ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
    EXPECT_FALSE(chapter->IsStoryRunning());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 2);
    const double skippedAt = m_seconds;
    ASSERT_TRUE(WaitForEvent(EV_T_START, 60));
    EXPECT_LT(m_seconds - skippedAt, 0.5);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100));
    EXPECT_NE(Current(CART_T_HUB), nullptr);
}

TEST_F(ChapterCartridgeTest, LaterVisitEntersTheHubAtOnceWithoutStory) {
    StartChapter(kTestChapterDesc, false);
    EXPECT_NE(Current(CART_T_HUB), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD), (std::vector<int>{300004, 300005}));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    // The start form: story ended, unregistered, HUD off, menus hidden, registered, the HUD marked
    // before the click rate and the activations, overlay on top, fade-in, task rows.
    EXPECT_EQ(TraceFrom("unload 909602"),
              (std::vector<std::string>{"unload 909602", "unload 909603", "ui deactivate", "load 909601",
                                        "click rate on", "activate 909601 (ui heard)", "ui activate",
                                        "interactive"}));
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsAlwaysListen(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsPassThrough(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ExpectInOrder({{EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE}, {EV_TASK_ROW_FADE_RESTART}, {EV_LEVEL_ENTERED}});
    // Pressing the skip key after the story does nothing here.
    chapter->left.clear();
    g_eventQueue.PostEvent(EV_SKIP_STORY, nullptr, -1);
    EXPECT_EQ(chapter->left, std::vector<int>{EV_SKIP_STORY});
}

TEST_F(ChapterCartridgeTest, ALevelSwitchRunsLeaveHalfNextUpdateFollowUpAndTheEnterOpsInOrder) {
    StartChapter(kTestChapterDesc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    gui->AddMenu(MENU_TEST_PROBE);
    gui->ShowMenu(MENU_TEST_PROBE, false, false);
    trace.clear();

    g_eventQueue.PostEvent(EV_T_GO_LEVEL, nullptr, -1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200));
    EXPECT_EQ(trace, (std::vector<std::string>{
                           "event 909611", "clock pause", "scene change",
                           "event 909612",  // the fade's finish: the follow-up waits for the next update
                           "event 909613", "unload 909601", "ui deactivate", "unload 909603", "load 909602",
                           "activate 909602 (ui heard)", "ui activate", "click rate on", "interactive",
                           "task rows restart", "entered"}));
    EXPECT_NE(Current(CART_T_LEVEL), nullptr);
    // The follow-up came in a later frame than the finish.
    const int finish = RecordedIndexOf(EV_T_LEVEL_FADED);
    const int followUp = RecordedIndexOf(EV_T_ENTER_LEVEL);
    ASSERT_GE(finish, 0);
    ASSERT_GT(followUp, finish);
}

struct ClickRateCase {
    const char* name;
    int trigger;
    bool bitSet;
    std::vector<int> posts;  // the click-rate posts of the switch
};

class ClickRateTest : public ChapterTest, public ::testing::WithParamInterface<ClickRateCase> {};

INSTANTIATE_TEST_SUITE_P(
    Rules, ClickRateTest,
    ::testing::Values(ClickRateCase{"RecordBitClear", EV_T_GO_LEVEL, false, {EV_CLICK_RATE_ON}},
                      ClickRateCase{"RecordBitSet", EV_T_GO_LEVEL, true, {EV_CLICK_RATE_OFF}},
                      ClickRateCase{"Off", EV_T_GO_PUZZLE, false, {EV_CLICK_RATE_OFF}},
                      ClickRateCase{"None", EV_T_GO_LEVEL_PLAIN, true, {}}),
    CaseName());

TEST_P(ClickRateTest, EachRulePostsItsEvent) {
    const ClickRateCase& c = GetParam();
    StartChapter(kTestChapterDesc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    // Other bits of the word do not count.
    Record(kTestChapter, kTestRecordGame).sprogress = c.bitSet ? 0x4 : 0x3 | 0x8;
    const int mark = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(c.trigger, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
    std::vector<int> posts;
    for (size_t i = mark; i < g_recorded.size(); ++i)
        if (g_recorded[i].id == EV_CLICK_RATE_ON || g_recorded[i].id == EV_CLICK_RATE_OFF)
            posts.push_back(g_recorded[i].id);
    EXPECT_EQ(posts, c.posts);
}

TEST_F(ChapterCartridgeTest, AFollowUpEqualToItsFinishEntersOnlyOnTheCopyWithItsValue) {
    StartChapter(kTestChapterDesc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    g_eventQueue.PostEvent(EV_T_GO_PUZZLE, nullptr, -1);
    const int mark = static_cast<int>(g_recorded.size());
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
    EXPECT_NE(Current(CART_T_PUZZLE), nullptr);
    // The fade's copy (value -1), then the posted copy with value 1, which entered.
    ExpectInOrder({{EV_T_PUZZLE_FADED, ANY, -1}, {EV_T_PUZZLE_FADED, nullptr, 1}, {EV_CLICK_RATE_OFF},
                   {EV_LEVEL_INTERACTIVE}});
    EXPECT_EQ(RecordedCount(EV_TASK_ROW_FADE_RESTART), 1);  // from the start only: the hub form has none
    EXPECT_EQ(chapter->Stub(CART_T_PUZZLE)->loads, 1);

    // A copy with value 1 nobody waits for finds nothing.
    g_eventQueue.PostEvent(EV_T_PUZZLE_FADED, nullptr, 1);
    Frames(5);
    EXPECT_EQ(chapter->Stub(CART_T_PUZZLE)->loads, 1);
    EXPECT_NE(Current(CART_T_PUZZLE), nullptr);
}

TEST_F(ChapterCartridgeTest, ALevelExitWhoseFollowUpIsTheStartEventRunsTheStart) {
    StartChapter(kTestChapterDesc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ASSERT_TRUE(Jump(CART_T_HUB, CART_T_LEVEL));
    const int hubLoads = chapter->Stub(CART_T_HUB)->loads;
    trace.clear();
    // The level's own leave fade ends with the exit event: no trigger, no scene change of ours.
    g_eventQueue.PostEvent(EV_T_TO_HUB, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200));
    EXPECT_NE(Current(CART_T_HUB), nullptr);
    EXPECT_EQ(chapter->Stub(CART_T_HUB)->loads, hubLoads + 1);
    EXPECT_EQ(TraceFrom("event 909610"),
              (std::vector<std::string>{"event 909610", "unload 909602", "unload 909603", "ui deactivate",
                                        "load 909601", "click rate on", "activate 909601 (ui heard)",
                                        "ui activate", "interactive", "task rows restart", "entered"}));
}

TEST_F(ChapterCartridgeTest, TheQuietReturnToTheHubPostsInactiveAndNoClickRateOrTaskRows) {
    StartChapter(kTestChapterDesc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ASSERT_TRUE(Jump(CART_T_HUB, CART_T_PUZZLE));
    const int mark = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(EV_T_BACK_TO_HUB, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
    Frames(3);
    EXPECT_NE(Current(CART_T_HUB), nullptr);
    int inactive = 0, other = 0;
    for (size_t i = mark; i < g_recorded.size(); ++i) {
        const int id = g_recorded[i].id;
        inactive += id == EV_LEVEL_INACTIVE;
        other += id == EV_LEVEL_INTERACTIVE || id == EV_CLICK_RATE_ON || id == EV_CLICK_RATE_OFF ||
                 id == EV_TASK_ROW_FADE_RESTART;
    }
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(ChapterCartridgeTest, DoubledAndStaleSwitchEventsFindNothing) {
    StartChapter(kTestChapterDesc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    cStubScene* level = chapter->Stub(CART_T_LEVEL);

    // A follow-up nobody waits for, and a start event that is not due.
    g_eventQueue.PostEvent(EV_T_ENTER_LEVEL, nullptr, -1);
    g_eventQueue.PostEvent(EV_T_START, nullptr, -1);
    Frames(5);
    EXPECT_EQ(level->loads, 0);
    EXPECT_EQ(chapter->Stub(CART_T_HUB)->loads, 1);

    // Two finish events in one frame: one follow-up enters, the second copy finds nothing.
    g_eventQueue.PostEvent(EV_T_LEVEL_FADED, nullptr, -1);
    g_eventQueue.PostEvent(EV_T_LEVEL_FADED, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200));
    Frames(5);
    EXPECT_EQ(RecordedCount(EV_T_ENTER_LEVEL), 3);
    EXPECT_EQ(level->loads, 1);
    EXPECT_NE(Current(CART_T_LEVEL), nullptr);
}

// A row that names a scene no member is bound to: each such id is reported and skipped, the rest of
// the switch runs.
constexpr int CART_T_UNBOUND = 909679;
constexpr int EV_T_GO_NOWHERE = 909671;
constexpr SwitchRow kBrokenSwitches[] = {
    {.trigger = EV_T_GO_NOWHERE, .fadeFinish = EV_T_GO_NOWHERE + 1, .followUp = EV_T_GO_NOWHERE + 2,
     .unregisterBefore = Ids(CART_T_HUB, CART_T_UNBOUND), .target = CART_T_UNBOUND}};
constexpr ChapterDesc kBrokenChapterDesc{.chapter = kTestChapter,
                                         .scenes = Ids(CART_T_HUB, CART_T_LEVEL, CART_T_UNBOUND),
                                         .startEvent = EV_T_START,
                                         .start = {.target = CART_T_HUB, .form = kEnterStartEarlyClickRate},
                                         .switches = kBrokenSwitches};

class PartlyBoundChapter : public cChapterCartridge {
public:
    PartlyBoundChapter() : cChapterCartridge(kBrokenChapterDesc) {
        BindScene(CART_T_HUB, hub);
        BindScene(CART_T_LEVEL, level);
        BindScene(CART_T_LEVEL, hub);  // refused: bound already
        BindScene(0, hub);             // refused: no id
    }
    cStubScene hub{"hub"};
    cStubScene level{"level"};
};

TEST_F(ChapterCartridgeTest, AnUnboundSceneIdIsReportedAndSkippedAndTheSwitchGoesOn) {
    profile->currentChapter = kTestChapter;
    profile->GetChapterFirstPlay(kTestChapter) = 0;
    PartlyBoundChapter broken;
    EXPECT_EQ(Errors("cChapterCartridge", 112), 2);
    broken.Register(909698);
    g_cartridgeManager.ActivateCartridge(909698);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    EXPECT_EQ(Errors("cChapterCartridge", 36), 0);

    g_eventQueue.PostEvent(EV_T_GO_NOWHERE, nullptr, -1);
    const int mark = static_cast<int>(g_recorded.size());
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
    // Once in the unregister list, once as the target; the hub left all the same and the HUD is back.
    EXPECT_EQ(Errors("cChapterCartridge", 36), 2);
    EXPECT_EQ(broken.hub.unloads, 1);
    EXPECT_TRUE(IsUiActive());
    broken.Unregister();
    EXPECT_EQ(Errors("cChapterCartridge", 36), 3);  // Unload meets the unbound id once more
    EXPECT_EQ(broken.level.unloads, 1);
}

struct TravelCase {
    const char* name;
    int value;
    int finish;  // 0: none
    int target;  // 0: the level stays
};

class TravelBackTest : public ChapterTest, public ::testing::WithParamInterface<TravelCase> {};

INSTANTIATE_TEST_SUITE_P(Values, TravelBackTest,
                         ::testing::Values(TravelCase{"Tag", TAG_T_BACK_HUB, EV_T_TO_HUB, CART_T_HUB},
                                           TravelCase{"Zero", 0, EV_T_TO_HUB, CART_T_HUB},
                                           TravelCase{"Negative", -7, EV_T_TO_HUB, CART_T_HUB},
                                           TravelCase{"QuietTag", TAG_T_BACK_QUIET, EV_T_BACK_TO_HUB, CART_T_HUB},
                                           TravelCase{"Unknown", 909669, 0, 0}),
                         CaseName());

TEST_P(TravelBackTest, TheValuePicksTheFadeAndAnUnknownOneChangesNothing) {
    const TravelCase& c = GetParam();
    StartChapter(kTestChapterDesc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ASSERT_TRUE(Jump(CART_T_HUB, CART_T_LEVEL));
    gui->HideMenu(MENU_FADER);  // as the HUD hides it once the scene is shown
    const int mark = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(EV_TRAVEL_BACK, nullptr, c.value);
    // A known value pauses the clock and fades out; an unknown one leaves both alone.
    EXPECT_EQ(RecordedIndexOf(EV_CLOCK_PAUSE, mark) >= 0, c.finish != 0);
    EXPECT_EQ(RecordedIndexOf(EV_SCENE_CHANGE, mark), -1);
    EXPECT_EQ(gui->IsMenuShown(MENU_FADER), c.finish != 0);
    Frames(120);
    if (c.finish) {
        EXPECT_GE(RecordedIndexOf(c.finish, mark), 0);
    }
    if (c.target) {
        EXPECT_NE(Current(c.target), nullptr);
        EXPECT_GE(RecordedIndexOf(EV_LEVEL_ENTERED, mark), 0);
    } else {
        EXPECT_NE(Current(CART_T_LEVEL), nullptr);
        EXPECT_EQ(RecordedIndexOf(EV_LEVEL_ENTERED, mark), -1);
    }
}

TEST_F(ChapterCartridgeTest, UnloadUnregistersEverySceneOnceAndCancelsAWaitingFollowUp) {
    StartChapter(kTestChapterDesc, true);
    ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200));
    const std::map<int, int> before = Unloads();
    spy->Clear();
    // The fade is over and the follow-up waits for the next update when the chapter goes.
    g_eventQueue.PostEvent(EV_T_LEVEL_FADED, nullptr, -1);
    trace.clear();
    chapter->Unregister();
    EXPECT_EQ(trace, (std::vector<std::string>{"unload 909601", "unload 909602", "unload 909603"}));
    for (const auto& [id, count] : Unloads()) EXPECT_EQ(count, before.at(id) + 1) << id;
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    std::vector<int> unloaded = spy->Ids(cSoundEngine::CALL_UNLOAD);
    std::sort(unloaded.begin(), unloaded.end());
    unloaded.erase(std::unique(unloaded.begin(), unloaded.end()), unloaded.end());
    std::vector<int> expected;
    for (int id = SOUND_AMBIENCE_FIRST; id <= SOUND_AMBIENCE_LAST; ++id) expected.push_back(id);
    expected.push_back(SOUND_STORY_MUSIC);
    expected.push_back(5001);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(unloaded, expected);

    Frames(10);
    EXPECT_EQ(RecordedCount(EV_T_ENTER_LEVEL), 0);
    EXPECT_EQ(chapter->Stub(CART_T_LEVEL)->loads, 0);
    // A second Unregister, and one of a chapter never loaded, do no harm.
    chapter->Unregister();
    cStubChapter never(kTestChapterDesc);
    never.Unregister();
    EXPECT_EQ(never.Stub(CART_T_HUB)->unloads, 1);
}

TEST_F(ChapterCartridgeTest, FocusPauseReachesTheStoryOnlyWhileItRuns) {
    StartChapter(kTestChapterDesc, true);
    Frames(20);
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);
    Frames(300);
    EXPECT_TRUE(chapter->IsStoryRunning());
    EXPECT_EQ(chapter->Stub(CART_T_HUB)->loads, 0);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 800));
    chapter->left.clear();
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);
    EXPECT_EQ(chapter->left, (std::vector<int>{EV_PAUSE, EV_RESUME}));
}

// ---------------------------------------------------------------------------------------------
// Chapter 3's own tables, the second shape of a chapter beside the test chapter: its switch rows and
// its story played on stubs (chapter 1's and chapter 2's tables are tested with their cartridges).

namespace ch3 {
constexpr int HUB = CART_CHAPTER3_GAME1, GAME2 = CART_CHAPTER3_GAME2, GAME3 = CART_CHAPTER3_GAME3,
              GAME4 = CART_CHAPTER3_GAME4, GAME5 = CART_CHAPTER3_GAME5, GAME6 = CART_CHAPTER3_GAME6,
              ISS = CART_CHAPTER3_ISS;
constexpr int TO_HUB = EV_CHAPTER3_TO_HUB, TO_ISS = EV_CHAPTER3_TO_ISS;
constexpr int TAG_BACK_HUB = TAG_CHAPTER3_BACK_HUB, TAG_BACK_ISS = TAG_CHAPTER3_BACK_ISS;
const ChapterDesc& kChapter = cChapter3Cartridge::Desc();
}  // namespace ch3

struct RowCase {
    const char* name;
    const ChapterDesc* desc;
    int from;        // the scene the player is in
    int event;       // posted with the value
    int value;
    int target;      // the scene registered and active afterwards
    int clickRate;   // the click-rate post of the switch, 0: none
    bool interactive;
    std::vector<int> unloaded;  // the scenes whose Unload ran
};

class ChapterRowTest : public ChapterTest, public ::testing::WithParamInterface<RowCase> {};

INSTANTIATE_TEST_SUITE_P(
    Chapters, ChapterRowTest,
    ::testing::Values(
        RowCase{"Ch3HubToGame2", &ch3::kChapter, ch3::HUB, 106175, -1, ch3::GAME2, EV_CLICK_RATE_OFF, true, {ch3::HUB}},
        RowCase{"Ch3HubToGame3", &ch3::kChapter, ch3::HUB, 106232, -1, ch3::GAME3, EV_CLICK_RATE_ON, true, {ch3::HUB}},
        RowCase{"Ch3HubToGame6", &ch3::kChapter, ch3::HUB, 106262, -1, ch3::GAME6, EV_CLICK_RATE_ON, true, {ch3::HUB}},
        RowCase{"Ch3HubToIss", &ch3::kChapter, ch3::HUB, 106113, -1, ch3::ISS, EV_CLICK_RATE_OFF, true,
                {ch3::HUB, ch3::GAME4, ch3::GAME5}},
        RowCase{"Ch3IssToGame4", &ch3::kChapter, ch3::ISS, 106252, -1, ch3::GAME4, EV_CLICK_RATE_OFF, true,
                {ch3::ISS, ch3::HUB}},
        RowCase{"Ch3IssToGame5", &ch3::kChapter, ch3::ISS, 106257, -1, ch3::GAME5, EV_CLICK_RATE_ON, true,
                {ch3::ISS, ch3::HUB}},
        RowCase{"Ch3Game5ExitToIss", &ch3::kChapter, ch3::GAME5, ch3::TO_ISS, -1, ch3::ISS, EV_CLICK_RATE_OFF, true,
                {ch3::HUB, ch3::GAME4, ch3::GAME5}},
        RowCase{"Ch3Game3ExitToHub", &ch3::kChapter, ch3::GAME3, ch3::TO_HUB, -1, ch3::HUB, EV_CLICK_RATE_ON, true,
                {ch3::GAME2, ch3::GAME3, ch3::GAME4, ch3::GAME5, ch3::GAME6, ch3::ISS}},
        RowCase{"Ch3TravelBackToIss", &ch3::kChapter, ch3::GAME4, EV_TRAVEL_BACK, ch3::TAG_BACK_ISS, ch3::ISS,
                EV_CLICK_RATE_OFF, true, {ch3::HUB, ch3::GAME4, ch3::GAME5}},
        RowCase{"Ch3TravelBackToHub", &ch3::kChapter, ch3::GAME2, EV_TRAVEL_BACK, ch3::TAG_BACK_HUB, ch3::HUB,
                EV_CLICK_RATE_ON, true, {ch3::GAME2, ch3::GAME3, ch3::GAME4, ch3::GAME5, ch3::GAME6, ch3::ISS}},
        RowCase{"Ch3TravelBackNegative", &ch3::kChapter, ch3::GAME6, EV_TRAVEL_BACK, -1, ch3::HUB, EV_CLICK_RATE_ON,
                true, {ch3::GAME2, ch3::GAME3, ch3::GAME4, ch3::GAME5, ch3::GAME6, ch3::ISS}}),
    CaseName());

TEST_P(ChapterRowTest, TheRowEntersItsSceneInItsForm) {
    const RowCase& c = GetParam();
    StartChapter(*c.desc, false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ASSERT_NE(Current(c.desc->start.target), nullptr);
    if (c.from != c.desc->start.target) {
        ASSERT_TRUE(Jump(c.desc->start.target, c.from));
    }
    const std::map<int, int> before = Unloads();
    const int mark = static_cast<int>(g_recorded.size());

    g_eventQueue.PostEvent(c.event, nullptr, c.value);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 300, mark));
    Frames(3);
    EXPECT_NE(Current(c.target), nullptr);
    std::vector<int> unloaded;
    for (const auto& [id, count] : Unloads())
        if (count != before.at(id)) unloaded.push_back(id);
    std::vector<int> expected = c.unloaded;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(unloaded, expected);

    std::vector<int> clickRates;
    int interactive = 0, inactive = 0, restarts = 0;
    for (size_t i = mark; i < g_recorded.size(); ++i) {
        const int id = g_recorded[i].id;
        if (id == EV_CLICK_RATE_ON || id == EV_CLICK_RATE_OFF) clickRates.push_back(id);
        interactive += id == EV_LEVEL_INTERACTIVE;
        inactive += id == EV_LEVEL_INACTIVE;
        restarts += id == EV_TASK_ROW_FADE_RESTART;
    }
    EXPECT_EQ(clickRates, c.clickRate ? std::vector<int>{c.clickRate} : std::vector<int>{});
    EXPECT_EQ(interactive, c.interactive ? 1 : 0);
    EXPECT_EQ(inactive, c.interactive ? 0 : 1);
    // Only the level form and the start post the task-row restart.
    const SwitchRow* entered = nullptr;
    for (const SwitchRow& row : c.desc->switches)
        if (row.target == c.target && RecordedIndexOf(row.followUp, mark) >= 0) entered = &row;
    const std::span<const eEnterOp> form = entered ? entered->form : c.desc->start.form;
    const bool restartsRows = std::find(form.begin(), form.end(), ENTER_RESTART_TASK_ROWS) != form.end();
    EXPECT_EQ(restarts, restartsRows ? 1 : 0);
}

struct StoryTableCase {
    const char* name;
    const ChapterDesc* desc;
    double endStep;  // seconds from Activate to the end step
    int pictures;
};

class ChapterStoryTest : public ChapterTest, public ::testing::WithParamInterface<StoryTableCase> {};

// With no click, the story ends at its end step and the first scene follows the cover's 2-s fade.
INSTANTIATE_TEST_SUITE_P(Chapters, ChapterStoryTest,
                         ::testing::Values(StoryTableCase{"Chapter3", &ch3::kChapter, 34.0, 1}),
                         CaseName());

TEST_P(ChapterStoryTest, TheWholeStoryRunsToTheStart) {
    const StoryTableCase& c = GetParam();
    StartChapter(*c.desc, true);
    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(RepeatedIds(MENU_STORY).empty());
    // Pictures, two bars, two ropes, the captions, the cover and the skip button.
    EXPECT_EQ(menu->GetComponentCount(), c.pictures + 4 + static_cast<int>(c.desc->story->captions.size()) + 2);
    const double begun = m_seconds;
    const int mark = static_cast<int>(g_recorded.size());
    while (RecordedIndexOf(c.desc->startEvent, mark) < 0 && m_seconds - begun < c.endStep + 3.0) Frame(0.01);
    // Each step, and the cover fade, may end a frame late; the fade also advances in steps of its own.
    const double late = 0.01 * static_cast<double>(c.desc->story->steps.size() + 2) + g_storyFadeStep;
    EXPECT_NEAR(m_seconds - begun, c.endStep + 2.0 + late / 2.0, late / 2.0);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, mark));
    EXPECT_NE(Current(c.desc->start.target), nullptr);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE), 0);
}

}  // namespace

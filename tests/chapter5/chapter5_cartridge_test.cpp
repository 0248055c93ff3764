// Chapter 5's cartridge on its own tables: the three-picture story on the first play (menu, twenty
// steps with their times, the end 77.2 s after the start, a click in the last step, the skip button),
// the start on the hub with the click rate before the activations, the three steps of every hotspot's
// switch with what it lets go, the interlude hub's click rate from its record's done bit on every way
// in, a level's way back straight to its switch step, the back button, stale follow-ups, an unknown
// travel value, Unload, and the main menu's row that creates it. Stubs stand in for the scenes.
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
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Cartridge.h"
#include "game/hud/HudIds.h"
#include "game/play/cStorySlideshow.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cChapterCartridgeTest.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

constexpr int HUB = CART_CHAPTER5_GAME1, LEVEL2 = CART_CHAPTER5_GAME2, LEVEL3 = CART_CHAPTER5_GAME3,
              LEVEL4 = CART_CHAPTER5_GAME4, LEVEL5 = CART_CHAPTER5_GAME5, LEVEL6 = CART_CHAPTER5_GAME6,
              INTERLUDE = CART_CHAPTER5_ISS;
const std::vector<int> kAllScenes = {HUB, LEVEL2, LEVEL3, LEVEL4, LEVEL5, LEVEL6, INTERLUDE};
const std::vector<int> kAmbience = {SOUND_CHAPTER5_AMBIENCE9, SOUND_CHAPTER5_AMBIENCE10, SOUND_CHAPTER5_AMBIENCE13,
                                    SOUND_CHAPTER5_AMBIENCE7, SOUND_CHAPTER5_AMBIENCE6, SOUND_CHAPTER5_AMBIENCE16};

std::string Unload(int id) { return "unload " + std::to_string(id); }
std::string Load(int id) { return "load " + std::to_string(id); }
std::string Activated(int id) { return "activate " + std::to_string(id) + " (ui heard)"; }

// The posts this chapter's traces show.
const std::map<int, std::string>& TracedPosts() {
    static const std::map<int, std::string> posts = {
        {EV_CLOCK_PAUSE, "clock pause"},       {EV_SCENE_CHANGE, "scene change"},
        {EV_CLICK_RATE_ON, "click rate on"},   {EV_CLICK_RATE_OFF, "click rate off"},
        {EV_LEVEL_INTERACTIVE, "interactive"}, {EV_LEVEL_INACTIVE, "inactive"},
        {EV_LEVEL_ENTERED, "entered"}};
    return posts;
}

class Chapter5CartridgeTest : public cChapterCartridgeTest {
protected:
    Chapter5CartridgeTest() : cChapterCartridgeTest(TracedPosts()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cChapterCartridgeTest::SetUp());
        WriteTexts({.dialogs = {{L"intro40", L"Sample island title"},
                                {L"intro420", L"Sample island caption 2b"},
                                {L"intro47", L"Sample island caption 7"}}});
    }

    // Chapter 5's tables with a stub for every scene, registered and activated as the main menu does.
    void StartChapter(bool firstPlay) {
        cChapterCartridgeTest::StartChapter(cChapter5Cartridge::Desc(), firstPlay, CART_CHAPTER5);
    }
    ::testing::AssertionResult StartOnTheHub() {
        StartChapter(false);
        return WaitForEvent(EV_LEVEL_ENTERED, 60, 0);
    }
    void EndChapter() {
        chapter->Unregister();
        chapter.reset();
    }
    float Alpha(int component) const { return StoryAlpha(component); }
    cTimedSequence& Sequence() { return chapter->Story().GetSequence(); }
    // The interlude hub's record: bit 0 of its sprogress tells that its collection is complete.
    cGameProgress& InterludeRecord() { return Record(CHAPTER5_INDEX, CHAPTER5_ISS_INDEX); }
    std::vector<int> ClickRates(int mark) const {
        std::vector<int> got;
        for (size_t i = static_cast<size_t>(mark); i < g_recorded.size(); ++i)
            if (g_recorded[i].id == EV_CLICK_RATE_ON || g_recorded[i].id == EV_CLICK_RATE_OFF)
                got.push_back(g_recorded[i].id);
        return got;
    }
    // The trace from the switch's own step on, without the fade-in's end.
    std::vector<std::string> EnterTrace(const std::string& from) const {
        std::vector<std::string> got = TraceFrom(from);
        got.erase(std::remove(got.begin(), got.end(), "entered"), got.end());
        return got;
    }
};

// ---------------------------------------------------------------------------------------------
// The start and the story

TEST_F(Chapter5CartridgeTest, ALaterVisitOpensOnTheHubAfterTheSixOtherScenesGo) {
    StartChapter(false);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD), kAmbience);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    ASSERT_NE(Current(HUB), nullptr);
    // The interlude hub and the five levels go first, none of them ever loaded; then the HUD. The
    // click rate is on before the hub's Activate.
    EXPECT_EQ(trace, (std::vector<std::string>{Unload(INTERLUDE), Unload(LEVEL2), Unload(LEVEL3), Unload(LEVEL4),
                                                  Unload(LEVEL5), Unload(LEVEL6), "ui deactivate", Load(HUB),
                                                  "click rate on", Activated(HUB), "ui activate", "interactive"}));
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_EQ(RecordedCount(EV_CLOCK_PAUSE), 0);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ExpectInOrder({{EV_CHAPTER_EMBLEM, nullptr, CHAPTER5_INDEX}, {EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE},
                   {EV_TASK_ROW_FADE_RESTART}, {EV_LEVEL_ENTERED}});

    // With no story running, the focus pause is not this chapter's.
    chapter->left.clear();
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_EQ(chapter->left, (std::vector<int>{EV_PAUSE, EV_RESUME}));
}

TEST_F(Chapter5CartridgeTest, TheFirstPlayBuildsTheThreePictureStoryWithTenCaptions) {
    StartChapter(true);
    EXPECT_EQ(profile->GetChapterFirstPlay(CHAPTER5_INDEX), 0);
    EXPECT_FLOAT_EQ(g_storyHoldTime, 6.0f);
    std::vector<int> loads = kAmbience;
    loads.push_back(SOUND_STORY_MUSIC);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD), loads);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->tracks.empty());
    EXPECT_EQ(music->tracks[0], SOUND_STORY_MUSIC);
    EXPECT_TRUE(gui->IsMenuShown(MENU_STORY));
    for (int id : kAllScenes) EXPECT_EQ(chapter->Stub(id)->loads, 0) << id;

    // Three pictures, two bars, two ropes, ten captions, the cover and the skip button, in draw order.
    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    const std::vector<int> order = {0,    1,   2,   STORY_BAR_TOP, STORY_BAR_BOTTOM, STORY_ROPE_TOP, STORY_ROPE_BOTTOM,
                                    200,  201, 202, 2020,          203,              2030,           204,
                                    205,  206, 207, STORY_COVER,   STORY_SKIP_BUTTON};
    ASSERT_EQ(menu->GetComponentCount(), static_cast<int>(order.size()));
    for (int i = 0; i < menu->GetComponentCount(); ++i) EXPECT_EQ(menu->GetComponentAt(i)->GetId(), order[i]) << i;
    const cText* title = cText::AsText(Component(MENU_STORY, 200));
    const cText* second = cText::AsText(Component(MENU_STORY, 2020));
    const cText* last = cText::AsText(Component(MENU_STORY, 207));
    ASSERT_TRUE(title && second && last);
    EXPECT_STREQ(title->GetText(), L"Sample island title");
    EXPECT_STREQ(second->GetText(), L"Sample island caption 2b");
    EXPECT_STREQ(last->GetText(), L"Sample island caption 7");
    // The title stands on the upper line, every other caption on the lower one.
    EXPECT_GT(Component(MENU_STORY, 200)->GetPosition().y, Component(MENU_STORY, 201)->GetPosition().y);
    for (int id : {201, 202, 2020, 203, 2030, 204, 205, 206})
        EXPECT_FLOAT_EQ(Component(MENU_STORY, id)->GetPosition().y, Component(MENU_STORY, 207)->GetPosition().y)
            << id;
}

struct StepRow {
    int event;
    float seconds;
    bool skippable;
};

TEST_F(Chapter5CartridgeTest, TwentyStepsWithALongerHoldAndAnEightSecondEndTakeTheStoryTo77Point2Seconds) {
    constexpr float F = 2.0f, H = 6.0f;
    const std::vector<StepRow> expected = {
        {5000, 0.0f, false}, {5001, F, true},  {5002, F, false},  {5003, H, true},         {5004, F, false},
        {50040, H, true},    {50041, F, false}, {5005, 1.2f * H, true}, {5006, F, false}, {5007, H, true},
        {50070, F, false},   {50071, H, true},  {5008, F, false},  {5009, H, true},         {5010, F, false},
        {5011, H, true},     {5012, F, false},  {5013, H, true},   {5014, F, false},
        {EV_CHAPTER5_STORY_END, 8.0f, true}};
    StartChapter(true);
    ASSERT_EQ(Sequence().GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < Sequence().GetCount(); ++i) {
        SCOPED_TRACE(i);
        const cTimedStep* step = Sequence().GetStep(i);
        EXPECT_EQ(step->event, expected[i].event);
        EXPECT_NEAR(step->duration, expected[i].seconds, 1e-4);
        EXPECT_EQ(step->skippable, expected[i].skippable);
    }

    // With no click: the second picture comes in at 27.2 s and turns as it zooms; the end step fires
    // at 77.2 s (each step may end a frame late), the cover's 2-s fade ends with the start.
    const double begun = m_seconds;
    while (Sequence().GetIndex() < 8 && m_seconds - begun < 40.0) Frame();
    EXPECT_NEAR(m_seconds - begun, 27.2, 0.1);
    Frames(100);
    EXPECT_GT(Alpha(1), 0.3f);
    EXPECT_LT(Alpha(0), 0.7f);
    EXPECT_NE(Component(MENU_STORY, 1)->GetRotation(), 0.0f);
    while (chapter->IsStoryRunning() && m_seconds - begun < 90.0) Frame();
    EXPECT_NEAR(m_seconds - begun, 77.2 + 0.1, 0.15);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 0);
    const double ended = m_seconds;
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER5_START, 400));
    EXPECT_NEAR(m_seconds - ended, 2.0, 0.1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100));
    EXPECT_NE(Current(HUB), nullptr);
}

TEST_F(Chapter5CartridgeTest, AClickDuringTheLastStepEndsTheStoryWithShortFadesAndTheSkippedProfile) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(19, 9000));
    Frames(50);
    // A step that fades is not hurried: the last caption keeps coming in.
    EXPECT_TRUE(chapter->IsStoryRunning());
    ASSERT_TRUE(Click(MENU_STORY, 0));
    EXPECT_FALSE(chapter->IsStoryRunning());
    EXPECT_GE(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
    const double clicked = m_seconds;
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER5_START, 100));
    EXPECT_LT(m_seconds - clicked, 0.5);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100));
    EXPECT_NE(Current(HUB), nullptr);
}

TEST_F(Chapter5CartridgeTest, AClickInAFadeStepDoesNothing) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(2));
    Frames(20);
    ASSERT_EQ(Sequence().GetIndex(), 2);
    ASSERT_TRUE(Click(MENU_STORY, 0));
    EXPECT_EQ(Sequence().GetIndex(), 2);
    EXPECT_FALSE(Sequence().IsFast());
}

TEST_F(Chapter5CartridgeTest, TheSkipButtonEndsTheStoryFromAnyStepAndTheStoryIsNotToldAgain) {
    for (int step : {1, 7, 13, 19}) {
        SCOPED_TRACE(step);
        StartChapter(true);
        ASSERT_TRUE(RunToStep(step, 9000));
        Frames(5);
        const int mark = static_cast<int>(g_recorded.size());
        ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
        EXPECT_FALSE(chapter->IsStoryRunning());
        EXPECT_GE(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
        ASSERT_TRUE(WaitForEvent(EV_CHAPTER5_START, 100, mark));
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, mark));
        EXPECT_NE(Current(HUB), nullptr);
        EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);

        // The chapter left and started again: straight onto the hub.
        chapter->Unregister();
        StartChapter(profile->GetChapterFirstPlay(CHAPTER5_INDEX) == 1);
        EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
        EXPECT_NE(Current(HUB), nullptr);
        EndChapter();
    }
}

// ---------------------------------------------------------------------------------------------
// Switches

struct StepsCase {
    const char* name;
    int from;
    int go, faded, enter;
    int target;
    std::vector<int> leaving;  // unregistered, in order
};

// Each hotspot's switch: X fades out with its finish, which posts the follow-up for the next update,
// which lets the listed scenes go and enters the target in the level form.
TEST_F(Chapter5CartridgeTest, AHotspotSwitchRunsItsThreeStepsThenTheLevelForm) {
    const StepsCase cases[] = {
        {"hub to level 2", HUB, EV_CH5_TO_GAME2, EV_CHAPTER5_GAME2_FADED, EV_CHAPTER5_ENTER_GAME2, LEVEL2, {HUB}},
        {"hub to the interlude hub", HUB, EV_CH5_TO_ISS, EV_CHAPTER5_TO_ISS, EV_CHAPTER5_ENTER_ISS, INTERLUDE,
         {HUB, LEVEL5, LEVEL3, LEVEL4}},
        {"hub to level 6", HUB, EV_CH5_TO_GAME6, EV_CHAPTER5_GAME6_FADED, EV_CHAPTER5_ENTER_GAME6, LEVEL6, {HUB}},
        {"interlude hub to level 3", INTERLUDE, EV_CH5_TO_GAME3, EV_CHAPTER5_GAME3_FADED, EV_CHAPTER5_ENTER_GAME3,
         LEVEL3, {INTERLUDE}},
        {"interlude hub to level 4", INTERLUDE, EV_CH5_TO_GAME4, EV_CHAPTER5_GAME4_FADED, EV_CHAPTER5_ENTER_GAME4,
         LEVEL4, {INTERLUDE}},
        // Level 5 lets the hub go as well as the interlude hub.
        {"interlude hub to level 5", INTERLUDE, EV_CH5_TO_GAME5, EV_CHAPTER5_GAME5_FADED, EV_CHAPTER5_ENTER_GAME5,
         LEVEL5, {HUB, INTERLUDE}},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartOnTheHub());
        if (c.from != HUB) {
            ASSERT_TRUE(Jump(HUB, c.from));
        }
        Frames(2);
        trace.clear();
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(c.go, nullptr, -1);
        EXPECT_EQ(trace, (std::vector<std::string>{"clock pause", "scene change"}));
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        int frames = 0;
        while (RecordedIndexOf(c.faded, mark) < 0 && frames++ < 100) Frame();
        EXPECT_NEAR(frames, 50, 2);
        EXPECT_GT(RecordedIndexOf(c.enter, mark), RecordedIndexOf(c.faded, mark));
        EXPECT_NE(Current(c.target), nullptr);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, mark));
        ExpectInOrder({{c.go}, {EV_CLOCK_PAUSE, nullptr, -1}, {EV_SCENE_CHANGE, nullptr, -1}, {c.faded},
                       {c.enter, nullptr, -1}, {EV_LEVEL_INTERACTIVE}, {EV_TASK_ROW_FADE_RESTART},
                       {EV_LEVEL_ENTERED}});
        std::vector<std::string> expected;
        for (int id : c.leaving) expected.push_back(Unload(id));
        expected.insert(expected.end(),
                        {"ui deactivate", Load(c.target), Activated(c.target), "ui activate", "click rate on",
                         "interactive"});
        EXPECT_EQ(EnterTrace(Unload(c.leaving.front())), expected);
        EndChapter();
    }
}

struct InterludeCase {
    const char* name;
    int from;
    int event;  // the hub's hotspot, a level's exit, or the back button's travel
    int value;
    int sprogress;  // of the interlude hub's record
    int clickRate;
};

// Once the interlude hub's collection is complete there is nothing to click there: every way in reads
// bit 0 of its record when it enters, and only that bit.
TEST_F(Chapter5CartridgeTest, TheInterludeHubsClickRateFollowsItsDoneBitOnEveryWayIn) {
    const InterludeCase cases[] = {
        {"from the hub, collection open", HUB, EV_CH5_TO_ISS, -1, 0, EV_CLICK_RATE_ON},
        {"from the hub, collection complete", HUB, EV_CH5_TO_ISS, -1, 1, EV_CLICK_RATE_OFF},
        {"from the hub, another bit set", HUB, EV_CH5_TO_ISS, -1, 0x10000, EV_CLICK_RATE_ON},
        {"a level's exit, open", LEVEL3, EV_CHAPTER5_TO_ISS, -1, 2, EV_CLICK_RATE_ON},
        {"a level's exit, complete", LEVEL4, EV_CHAPTER5_TO_ISS, -1, 3, EV_CLICK_RATE_OFF},
        {"the back button, open", LEVEL5, EV_TRAVEL_BACK, TAG_CHAPTER5_BACK_ISS, 4, EV_CLICK_RATE_ON},
        {"the back button, complete", LEVEL3, EV_TRAVEL_BACK, TAG_CHAPTER5_BACK_ISS, -1, EV_CLICK_RATE_OFF},
    };
    for (const InterludeCase& c : cases) {
        SCOPED_TRACE(c.name);
        InterludeRecord().sprogress = 0;
        ASSERT_TRUE(StartOnTheHub());
        if (c.from != HUB) {
            ASSERT_TRUE(Jump(HUB, c.from));
        }
        // The bit is read when the switch enters, not before.
        InterludeRecord().sprogress = c.sprogress;
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(c.event, nullptr, c.value);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
        EXPECT_NE(Current(INTERLUDE), nullptr);
        EXPECT_EQ(ClickRates(mark), std::vector<int>{c.clickRate});
        EXPECT_EQ(InterludeRecord().sprogress, c.sprogress);
        EndChapter();
    }
    InterludeRecord().sprogress = 0;
}

struct ExitCase {
    const char* name;
    int from;
    int event;  // the level's exit (its own leave fade's finish), or the back button's travel
    int value;
    int target;
    int followUp;
};

// A level leaves through its own fade: the chapter does not fade again, and a frame later the
// switch's last step enters the hub or the interlude hub. The back button fades first, with no scene
// change (the HUD stops the music itself).
TEST_F(Chapter5CartridgeTest, ALevelsExitGoesStraightToTheSwitchStepOfItsHub) {
    const ExitCase cases[] = {
        {"level 2 to the hub", LEVEL2, EV_CHAPTER5_TO_HUB, -1, HUB, EV_CHAPTER5_START},
        {"level 6 to the hub", LEVEL6, EV_CHAPTER5_TO_HUB, -1, HUB, EV_CHAPTER5_START},
        {"level 3 to the interlude hub", LEVEL3, EV_CHAPTER5_TO_ISS, -1, INTERLUDE, EV_CHAPTER5_ENTER_ISS},
        {"level 5 to the interlude hub", LEVEL5, EV_CHAPTER5_TO_ISS, -1, INTERLUDE, EV_CHAPTER5_ENTER_ISS},
        {"back button from level 2", LEVEL2, EV_TRAVEL_BACK, TAG_CHAPTER5_BACK_HUB, HUB, EV_CHAPTER5_START},
        {"back button from the interlude hub", INTERLUDE, EV_TRAVEL_BACK, TAG_CHAPTER5_BACK_HUB, HUB,
         EV_CHAPTER5_START},
        {"back button from level 4", LEVEL4, EV_TRAVEL_BACK, TAG_CHAPTER5_BACK_ISS, INTERLUDE,
         EV_CHAPTER5_ENTER_ISS},
        {"back button, value 0", LEVEL6, EV_TRAVEL_BACK, 0, HUB, EV_CHAPTER5_START},
        {"back button, a negative value", LEVEL3, EV_TRAVEL_BACK, -5, HUB, EV_CHAPTER5_START},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartOnTheHub());
        ASSERT_TRUE(Jump(HUB, c.from));
        Frames(2);
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(c.event, nullptr, c.value);
        const bool travels = c.event == EV_TRAVEL_BACK;
        EXPECT_EQ(RecordedIndexOf(EV_CLOCK_PAUSE, mark) >= 0, travels);
        EXPECT_EQ(RecordedIndexOf(EV_SCENE_CHANGE, mark), -1);
        if (!travels) {
            EXPECT_EQ(RecordedIndexOf(c.followUp, mark), -1);
        }
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
        EXPECT_NE(Current(c.target), nullptr);
        int followUps = 0;
        for (size_t i = mark; i < g_recorded.size(); ++i) followUps += g_recorded[i].id == c.followUp;
        EXPECT_EQ(followUps, 1);
        EXPECT_EQ(chapter->Stub(c.target)->loads, c.target == HUB ? 2 : 1);
        EXPECT_EQ(chapter->Stub(c.from)->unloads, 2);
        EndChapter();
    }
}

}  // namespace

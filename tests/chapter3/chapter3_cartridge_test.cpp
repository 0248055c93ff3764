// Chapter 3's cartridge on its own tables: the one-picture story on the first play (menu, ten steps
// with no steps 5009 and 5010, each hold step's caption, hurrying, skipping from any step, focus
// pause), the start on the hub with the click rate before the activations, the three steps of a
// switch, a level's way back to the second hub straight to its switch step, stale follow-ups, an
// unknown travel value, Unload, and the main menu's row that creates it. Stubs stand in for the
// scenes; every switch row and travel value is played by the kit's chapter test on these tables.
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
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Cartridge.h"
#include "game/hud/HudIds.h"
#include "game/play/cStorySlideshow.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cChapterCartridgeTest.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

constexpr int HUB = CART_CHAPTER3_GAME1, POURING = CART_CHAPTER3_GAME2, COIN_AND_HAIR = CART_CHAPTER3_GAME3,
              LINE_TILE = CART_CHAPTER3_GAME4, SPOT_DIFFERENCE = CART_CHAPTER3_GAME5, CUCKOO = CART_CHAPTER3_GAME6,
              SECOND_HUB = CART_CHAPTER3_ISS;
const std::vector<int> kAllScenes = {HUB, POURING, COIN_AND_HAIR, LINE_TILE, SPOT_DIFFERENCE, CUCKOO, SECOND_HUB};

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

class Chapter3CartridgeTest : public cChapterCartridgeTest {
protected:
    Chapter3CartridgeTest() : cChapterCartridgeTest(TracedPosts()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cChapterCartridgeTest::SetUp());
        WriteTexts({.dialogs = {{L"intro20", L"Sample farm title"}, {L"intro23", L"Sample farm caption 3"}}});
    }

    // Chapter 3's tables with a stub for every scene, registered and activated as the main menu does.
    void StartChapter(bool firstPlay) {
        cChapterCartridgeTest::StartChapter(cChapter3Cartridge::Desc(), firstPlay, CART_CHAPTER3);
    }
    ::testing::AssertionResult StartOnTheHub() {
        StartChapter(false);
        return WaitForEvent(EV_LEVEL_ENTERED, 60, 0);
    }
    float Alpha(int component) const { return StoryAlpha(component); }
    // The trace from the switch's own step on, without the fade-in's end.
    std::vector<std::string> EnterTrace(const std::string& from) const {
        std::vector<std::string> got = TraceFrom(from);
        got.erase(std::remove(got.begin(), got.end(), "entered"), got.end());
        return got;
    }
};

// ---------------------------------------------------------------------------------------------
// The start and the story

TEST_F(Chapter3CartridgeTest, ALaterVisitOpensOnTheHubWithTheClickRateOnBeforeItsActivate) {
    StartChapter(false);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER3_AMBIENCE7, SOUND_CHAPTER3_AMBIENCE5, SOUND_CHAPTER3_AMBIENCE9,
                                SOUND_CHAPTER3_AMBIENCE12}));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    ASSERT_NE(Current(HUB), nullptr);
    // The six other scenes go first, none of them ever loaded; then the HUD. The HUD hears the hub's
    // posts, and the click rate is on before the hub's Activate.
    EXPECT_EQ(trace, (std::vector<std::string>{Unload(POURING), Unload(COIN_AND_HAIR), Unload(LINE_TILE),
                                                  Unload(SPOT_DIFFERENCE), Unload(CUCKOO), Unload(SECOND_HUB),
                                                  "ui deactivate", Load(HUB), "click rate on", Activated(HUB),
                                                  "ui activate", "interactive"}));
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsAlwaysListen(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsPassThrough(MENU_HUD_OVERLAY));
    // No fade-out of its own: the fader fades in from black.
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    EXPECT_EQ(RecordedCount(EV_CLOCK_PAUSE), 0);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ExpectInOrder({{EV_CHAPTER_EMBLEM, nullptr, CHAPTER3_INDEX}, {EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE},
                   {EV_TASK_ROW_FADE_RESTART}, {EV_LEVEL_ENTERED}});
    for (int id : kAllScenes) EXPECT_EQ(chapter->Stub(id)->loads, id == HUB ? 1 : 0) << id;
}

TEST_F(Chapter3CartridgeTest, TheFirstPlayBuildsTheOnePictureStoryAndPlaysTheStoryMusic) {
    StartChapter(true);
    EXPECT_EQ(profile->GetChapterFirstPlay(CHAPTER3_INDEX), 0);
    EXPECT_FLOAT_EQ(g_storyHoldTime, 6.0f);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER3_AMBIENCE7, SOUND_CHAPTER3_AMBIENCE5, SOUND_CHAPTER3_AMBIENCE9,
                                SOUND_CHAPTER3_AMBIENCE12, SOUND_STORY_MUSIC}));
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->tracks.empty());
    EXPECT_EQ(music->tracks[0], SOUND_STORY_MUSIC);
    EXPECT_TRUE(gui->IsMenuShown(MENU_STORY));
    for (int id : kAllScenes) EXPECT_EQ(chapter->Stub(id)->loads, 0) << id;

    // One picture, two bars, two ropes, five captions, the cover and the skip button, once each and
    // in this (draw) order.
    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    const std::vector<int> order = {0,   STORY_BAR_TOP, STORY_BAR_BOTTOM, STORY_ROPE_TOP, STORY_ROPE_BOTTOM,
                                    200, 201,           202,              203,            204,
                                    STORY_COVER, STORY_SKIP_BUTTON};
    ASSERT_EQ(menu->GetComponentCount(), static_cast<int>(order.size()));
    for (int i = 0; i < menu->GetComponentCount(); ++i) EXPECT_EQ(menu->GetComponentAt(i)->GetId(), order[i]) << i;
    const cText* title = cText::AsText(Component(MENU_STORY, 200));
    const cText* caption = cText::AsText(Component(MENU_STORY, 203));
    ASSERT_TRUE(title && caption);
    EXPECT_STREQ(title->GetText(), L"Sample farm title");
    EXPECT_STREQ(caption->GetText(), L"Sample farm caption 3");
    // The title on the upper line, the captions below the picture; all hidden before the first step.
    EXPECT_NEAR(Component(MENU_STORY, 200)->GetPosition().y, 0.052f, 1e-4);
    for (int id : {201, 202, 203, 204}) {
        EXPECT_NEAR(Component(MENU_STORY, id)->GetPosition().y, -0.3657f, 1e-4) << id;
        EXPECT_NEAR(Alpha(id), 0.0f, 1e-6) << id;
    }
    EXPECT_EQ(Component(MENU_STORY, STORY_SKIP_BUTTON)->GetEventId(iGUIComponent::EVENT_CLICK), EV_SKIP_STORY);
}

struct StepRow {
    int event;
    float seconds;
    bool skippable;
};

TEST_F(Chapter3CartridgeTest, TheTimelineHasTenStepsAndNoStepsNineAndTen) {
    constexpr float F = 2.0f, H = 6.0f;
    const std::vector<StepRow> expected = {{5000, 0.0f, false}, {5001, F, true},  {5002, F, false}, {5003, H, true},
                                           {5004, F, false},    {5005, H, true},  {5006, F, false}, {5007, H, true},
                                           {5008, F, false},    {EV_CHAPTER3_STORY_END, H, true}};
    StartChapter(true);
    cTimedSequence& sequence = chapter->Story().GetSequence();
    ASSERT_EQ(sequence.GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < sequence.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const cTimedStep* step = sequence.GetStep(i);
        EXPECT_EQ(step->event, expected[i].event);
        EXPECT_NEAR(step->duration, expected[i].seconds, 1e-4);
        EXPECT_EQ(step->skippable, expected[i].skippable);
    }
}

// Two seconds into a hold step the fades of the step before have ended: one caption is up.
struct ShownRow {
    int step;
    int caption;
};

TEST_F(Chapter3CartridgeTest, EachHoldStepShowsItsCaptionAndTheLastStaysUntilTheCoverHidesIt) {
    const ShownRow rows[] = {{3, 201}, {5, 202}, {7, 203}, {9, 204}};
    StartChapter(true);
    for (const ShownRow& row : rows) {
        SCOPED_TRACE(row.step);
        ASSERT_TRUE(RunToStep(row.step, 1000));
        Frames(215);
        for (int id : {200, 201, 202, 203, 204}) EXPECT_NEAR(Alpha(id), id == row.caption ? 1.0f : 0.0f, 1e-3) << id;
        EXPECT_NEAR(Alpha(0), 1.0f, 1e-3);
        EXPECT_NEAR(Alpha(STORY_ROPE_TOP), 1.0f, 1e-3);
        EXPECT_NEAR(Alpha(STORY_COVER), 0.0f, 1e-3);
        EXPECT_NEAR(Alpha(STORY_SKIP_BUTTON), 1.0f, 1e-3);
    }
    // The end step: the cover comes over the last caption, which is not faded out.
    for (int i = 0; i < 1000 && chapter->IsStoryRunning(); ++i) Frame();
    ASSERT_FALSE(chapter->IsStoryRunning());
    Frames(100);
    EXPECT_NEAR(Alpha(204), 1.0f, 1e-3);
    EXPECT_GT(Alpha(STORY_COVER), 0.3f);
    EXPECT_LT(Alpha(STORY_COVER), 0.7f);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 300));
    EXPECT_NE(Current(HUB), nullptr);
    EXPECT_EQ(RecordedCount(EV_CHAPTER3_START), 1);
}

TEST_F(Chapter3CartridgeTest, AClickShortensAHeldCaptionAndTheNextFadeButNotAFadeStep) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(2));
    Frames(10);
    // Step 2 fades: a click changes nothing.
    ASSERT_TRUE(Click(MENU_STORY, 0));
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 2);
    EXPECT_NEAR(chapter->Story().GetSequence().GetStep(3)->duration, 6.0f, 1e-4);

    ASSERT_TRUE(RunToStep(3));
    Frames(10);
    // Step 3 holds caption 201: the click ends it, caption 201 goes in 0.4 s and step 4 lasts 0.4 s.
    ASSERT_TRUE(Click(MENU_STORY, 0));
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 4);
    EXPECT_NEAR(chapter->Story().GetSequence().GetStep(4)->duration, 0.4f, 1e-4);
    Frames(45);
    EXPECT_NEAR(Alpha(201), 0.0f, 1e-3);
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 5);
    // Caption 202 began 0.4 s after the click, at the normal 2-s rate.
    EXPECT_FALSE(chapter->Story().GetSequence().IsFast());
    Frames(100);
    EXPECT_GT(Alpha(202), 0.3f);
    EXPECT_LT(Alpha(202), 0.7f);
}

TEST_F(Chapter3CartridgeTest, TheSkipButtonEndsTheStoryFromAnyStepAndTheStoryIsNotToldAgain) {
    for (int step : {1, 4, 9}) {
        SCOPED_TRACE(step);
        StartChapter(true);
        ASSERT_TRUE(RunToStep(step));
        Frames(5);
        const int mark = static_cast<int>(g_recorded.size());
        ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
        EXPECT_FALSE(chapter->IsStoryRunning());
        EXPECT_GE(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
        const double skippedAt = m_seconds;
        ASSERT_TRUE(WaitForEvent(EV_CHAPTER3_START, 100, mark));
        EXPECT_LT(m_seconds - skippedAt, 0.5);
        EXPECT_NEAR(Alpha(STORY_COVER), 1.0f, 1e-3);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, mark));
        EXPECT_NE(Current(HUB), nullptr);
        EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);

        // The chapter left and started again: straight onto the hub.
        chapter->Unregister();
        StartChapter(profile->GetChapterFirstPlay(CHAPTER3_INDEX) == 1);
        EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
        EXPECT_NE(Current(HUB), nullptr);
        chapter->Unregister();
        chapter.reset();
    }
}

TEST_F(Chapter3CartridgeTest, FocusLossFreezesTheStoryOnlyWhileItRuns) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(3));
    const int index = chapter->Story().GetSequence().GetIndex();
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_TRUE(chapter->Story().IsPaused());
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);
    Frames(1000);
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), index);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(chapter->Story().IsPaused());
    ASSERT_TRUE(RunToStep(index + 1, 700));

    g_eventQueue.PostEvent(EV_SKIP_STORY, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200));
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_FALSE(chapter->Story().IsPaused());
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// Switches

struct StepsCase {
    const char* name;
    int from;
    int go, faded, enter;  // X, X + 1, X + 2
    int target;
    std::vector<std::string> trace;  // the enter half, without the fade-in's end
};

// Each hotspot's switch: X fades out with X + 1, which posts X + 2 for the next update, which lets the
// listed scenes go and enters the target in the level form.
TEST_F(Chapter3CartridgeTest, AHotspotSwitchRunsItsThreeStepsThenTheLevelForm) {
    const StepsCase cases[] = {
        {"hub to the pouring puzzle", HUB, EV_CHAPTER3_GO_GAME2, EV_CHAPTER3_GAME2_FADED, EV_CHAPTER3_ENTER_GAME2,
         POURING,
         {Unload(HUB), "ui deactivate", Load(POURING), Activated(POURING), "ui activate", "click rate off",
          "interactive"}},
        {"hub to the second hub", HUB, EV_CHAPTER3_GO_ISS, EV_CHAPTER3_TO_ISS, EV_CHAPTER3_ENTER_ISS, SECOND_HUB,
         {Unload(HUB), Unload(LINE_TILE), Unload(SPOT_DIFFERENCE), "ui deactivate", Load(SECOND_HUB),
          Activated(SECOND_HUB), "ui activate", "click rate off", "interactive"}},
        {"second hub to the spot-the-difference level", SECOND_HUB, EV_CHAPTER3_GO_GAME5, EV_CHAPTER3_GAME5_FADED,
         EV_CHAPTER3_ENTER_GAME5, SPOT_DIFFERENCE,
         {Unload(SECOND_HUB), Unload(HUB), "ui deactivate", Load(SPOT_DIFFERENCE), Activated(SPOT_DIFFERENCE),
          "ui activate", "click rate on", "interactive"}},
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
        // The leave half at once: the clock waits, the HUD hears of the change, the fader comes in.
        EXPECT_EQ(trace, (std::vector<std::string>{"clock pause", "scene change"}));
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        // The fade's finish comes after half a second; the switch follows it through the queue.
        int frames = 0;
        while (RecordedIndexOf(c.faded, mark) < 0 && frames++ < 100) Frame();
        EXPECT_NEAR(frames, 50, 2);
        EXPECT_GT(RecordedIndexOf(c.enter, mark), RecordedIndexOf(c.faded, mark));
        EXPECT_NE(Current(c.target), nullptr);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, mark));
        ExpectInOrder({{c.go}, {EV_CLOCK_PAUSE, nullptr, -1}, {EV_SCENE_CHANGE, nullptr, -1}, {c.faded},
                       {c.enter, nullptr, -1}, {EV_LEVEL_INTERACTIVE}, {EV_TASK_ROW_FADE_RESTART},
                       {EV_LEVEL_ENTERED}});
        EXPECT_EQ(EnterTrace(Unload(c.from)), c.trace);
        chapter->Unregister();
        chapter.reset();
    }
}

struct ExitCase {
    const char* name;
    int from;
    int event;  // the level's exit (its own leave fade's finish), or the back button's travel
    int value;
    int target;
    int followUp;  // posted for the next update
};

// A level leaves through its own fade: the chapter does not fade again, and a frame later the
// switch's last step enters the hub or the second hub. The back button fades first.
TEST_F(Chapter3CartridgeTest, ALevelsExitGoesStraightToTheSwitchStepOfItsHub) {
    const ExitCase cases[] = {
        {"line-tile puzzle to the second hub", LINE_TILE, EV_CHAPTER3_TO_ISS, -1, SECOND_HUB, EV_CHAPTER3_ENTER_ISS},
        {"spot-the-difference level to the hub", SPOT_DIFFERENCE, EV_CHAPTER3_TO_HUB, -1, HUB, EV_CHAPTER3_START},
        {"cuckoo-clock level to the hub", CUCKOO, EV_CHAPTER3_TO_HUB, -1, HUB, EV_CHAPTER3_START},
        {"back button to the second hub", SPOT_DIFFERENCE, EV_TRAVEL_BACK, TAG_CHAPTER3_BACK_ISS, SECOND_HUB,
         EV_CHAPTER3_ENTER_ISS},
        {"back button to the hub", SECOND_HUB, EV_TRAVEL_BACK, TAG_CHAPTER3_BACK_HUB, HUB, EV_CHAPTER3_START},
        {"back button without a tag", SPOT_DIFFERENCE, EV_TRAVEL_BACK, 0, HUB, EV_CHAPTER3_START},
        {"back button with a negative tag", LINE_TILE, EV_TRAVEL_BACK, -1, HUB, EV_CHAPTER3_START},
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
        // Posted for the next update, not sent at once.
        if (!travels) {
            EXPECT_EQ(RecordedIndexOf(c.followUp, mark), -1);
        }
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
        EXPECT_NE(Current(c.target), nullptr);
        int followUps = 0;
        for (size_t i = mark; i < g_recorded.size(); ++i) followUps += g_recorded[i].id == c.followUp;
        EXPECT_EQ(followUps, 1);
        EXPECT_EQ(chapter->Stub(c.target)->loads, c.target == HUB ? 2 : 1);
        EXPECT_EQ(Errors("cChapterCartridge", 36), 0);
        chapter->Unregister();
        chapter.reset();
    }
}

}  // namespace

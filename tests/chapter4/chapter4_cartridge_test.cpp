// Chapter 4's cartridge on its own tables: the one-picture story on the first play (menu, ten steps
// with a title step of one and three quarter fades, the end 35.5 s after the start, a click in the
// title step, skipping), the start on the hub with the click rate before the activations, the three
// steps of every hotspot's switch with its click rate, the second hub's click rate from its record's
// done bit on every way in, a level's way back straight to its switch step, the back button, stale
// follow-ups, an unknown travel value, Unload, and the main menu's row that creates it. Stubs stand
// in for the scenes.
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
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Cartridge.h"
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

constexpr int HUB = CART_CHAPTER4_GAME1, SPOT_DIFFERENCE = CART_CHAPTER4_GAME2, NINE_STONE = CART_CHAPTER4_GAME3,
              CAGED_MONKEY = CART_CHAPTER4_GAME4, BONE_SQUARES = CART_CHAPTER4_GAME5, FLUTE = CART_CHAPTER4_GAME6,
              SECOND_HUB = CART_CHAPTER4_ISS;
const std::vector<int> kAllScenes = {HUB, SPOT_DIFFERENCE, NINE_STONE, CAGED_MONKEY, BONE_SQUARES, FLUTE, SECOND_HUB};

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

class Chapter4CartridgeTest : public cChapterCartridgeTest {
protected:
    Chapter4CartridgeTest() : cChapterCartridgeTest(TracedPosts()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cChapterCartridgeTest::SetUp());
        WriteTexts({.dialogs = {{L"intro30", L"Sample jungle title"}, {L"intro34", L"Sample jungle caption 4"}}});
    }

    // Chapter 4's tables with a stub for every scene, registered and activated as the main menu does.
    void StartChapter(bool firstPlay) {
        cChapterCartridgeTest::StartChapter(cChapter4Cartridge::Desc(), firstPlay, CART_CHAPTER4);
    }
    ::testing::AssertionResult StartOnTheHub() {
        StartChapter(false);
        return WaitForEvent(EV_LEVEL_ENTERED, 60, 0);
    }
    float Alpha(int component) const { return StoryAlpha(component); }
    cTimedSequence& Sequence() { return chapter->Story().GetSequence(); }
    // The second hub's record: bit 0 of its sprogress tells that its collection is complete.
    cGameProgress& SecondHubRecord() { return Record(CHAPTER4_INDEX, CHAPTER4_ISS_INDEX); }
    // The click-rate posts from the mark on.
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

TEST_F(Chapter4CartridgeTest, ALaterVisitOpensOnTheHubAfterTheSixOtherScenesGo) {
    StartChapter(false);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER4_AMBIENCE8, SOUND_CHAPTER4_AMBIENCE11, SOUND_CHAPTER4_AMBIENCE10,
                                SOUND_CHAPTER4_AMBIENCE15, SOUND_CHAPTER4_AMBIENCE_HUB}));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    ASSERT_NE(Current(HUB), nullptr);
    // The six other scenes go first, in the start's order and none of them ever loaded; then the
    // HUD. The click rate is on before the hub's Activate.
    EXPECT_EQ(trace, (std::vector<std::string>{Unload(SPOT_DIFFERENCE), Unload(NINE_STONE), Unload(SECOND_HUB),
                                                  Unload(CAGED_MONKEY), Unload(BONE_SQUARES), Unload(FLUTE),
                                                  "ui deactivate", Load(HUB), "click rate on", Activated(HUB),
                                                  "ui activate", "interactive"}));
    for (int id : kAllScenes) {
        EXPECT_EQ(chapter->Stub(id)->loads, id == HUB ? 1 : 0) << id;
        EXPECT_EQ(chapter->Stub(id)->unloads, id == HUB ? 0 : 1) << id;
    }
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    EXPECT_EQ(RecordedCount(EV_CLOCK_PAUSE), 0);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ExpectInOrder({{EV_CHAPTER_EMBLEM, nullptr, CHAPTER4_INDEX}, {EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE},
                   {EV_TASK_ROW_FADE_RESTART}, {EV_LEVEL_ENTERED}});
}

TEST_F(Chapter4CartridgeTest, TheFirstPlayBuildsTheOnePictureStoryWithTheJungleCaptions) {
    StartChapter(true);
    EXPECT_EQ(profile->GetChapterFirstPlay(CHAPTER4_INDEX), 0);
    EXPECT_FLOAT_EQ(g_storyHoldTime, 6.0f);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER4_AMBIENCE8, SOUND_CHAPTER4_AMBIENCE11, SOUND_CHAPTER4_AMBIENCE10,
                                SOUND_CHAPTER4_AMBIENCE15, SOUND_CHAPTER4_AMBIENCE_HUB, SOUND_STORY_MUSIC}));
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->tracks.empty());
    EXPECT_EQ(music->tracks[0], SOUND_STORY_MUSIC);
    EXPECT_TRUE(gui->IsMenuShown(MENU_STORY));
    for (int id : kAllScenes) EXPECT_EQ(chapter->Stub(id)->loads, 0) << id;

    // One picture, two bars, two ropes, five captions, the cover and the skip button, in draw order.
    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    const std::vector<int> order = {0,   STORY_BAR_TOP, STORY_BAR_BOTTOM, STORY_ROPE_TOP, STORY_ROPE_BOTTOM,
                                    200, 201,           202,              203,            204,
                                    STORY_COVER, STORY_SKIP_BUTTON};
    ASSERT_EQ(menu->GetComponentCount(), static_cast<int>(order.size()));
    for (int i = 0; i < menu->GetComponentCount(); ++i) EXPECT_EQ(menu->GetComponentAt(i)->GetId(), order[i]) << i;
    const cText* title = cText::AsText(Component(MENU_STORY, 200));
    const cText* last = cText::AsText(Component(MENU_STORY, 204));
    ASSERT_TRUE(title && last);
    EXPECT_STREQ(title->GetText(), L"Sample jungle title");
    EXPECT_STREQ(last->GetText(), L"Sample jungle caption 4");
    for (int id : {200, 201, 202, 203, 204}) EXPECT_NEAR(Alpha(id), 0.0f, 1e-6) << id;
}

struct StepRow {
    int event;
    float seconds;
    bool skippable;
};

TEST_F(Chapter4CartridgeTest, TheTitleStepLastsOneAndThreeQuarterFadesAndTheEndComesAt35Point5Seconds) {
    constexpr float F = 2.0f, H = 6.0f;
    const std::vector<StepRow> expected = {{5000, 0.0f, false},   {5001, 1.75f * F, true}, {5002, F, false},
                                           {5003, H, true},       {5004, F, false},        {5005, H, true},
                                           {5006, F, false},      {5007, H, true},         {5008, F, false},
                                           {EV_CHAPTER4_STORY_END, H, true}};
    StartChapter(true);
    ASSERT_EQ(Sequence().GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < Sequence().GetCount(); ++i) {
        SCOPED_TRACE(i);
        const cTimedStep* step = Sequence().GetStep(i);
        EXPECT_EQ(step->event, expected[i].event);
        EXPECT_NEAR(step->duration, expected[i].seconds, 1e-4);
        EXPECT_EQ(step->skippable, expected[i].skippable);
    }

    // With no click: the title alone until 3.5 s, the end step at 35.5 s (each step may end a frame
    // late), then the cover's fade and the hub.
    const double begun = m_seconds;
    ASSERT_TRUE(RunToStep(1));
    while (m_seconds - begun < 3.4) Frame();
    EXPECT_EQ(Sequence().GetIndex(), 1);
    EXPECT_NEAR(Alpha(200), 1.0f, 1e-3);
    while (Sequence().GetIndex() < 2 && m_seconds - begun < 5.0) Frame();
    EXPECT_NEAR(m_seconds - begun, 3.5, 0.03);
    while (chapter->IsStoryRunning() && m_seconds - begun < 40.0) Frame();
    EXPECT_NEAR(m_seconds - begun, 35.5 + 0.05, 0.06);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 400));
    EXPECT_NE(Current(HUB), nullptr);
    EXPECT_EQ(RecordedCount(EV_CHAPTER4_START), 1);
}

TEST_F(Chapter4CartridgeTest, AClickDuringTheTitleEndsItAtOnceAndThePictureFollowsAfterTheFastFade) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(1));
    Frames(50);
    // The title alone: the picture is not shown yet.
    EXPECT_GT(Alpha(200), 0.2f);
    EXPECT_NEAR(Alpha(0), 0.0f, 1e-3);
    ASSERT_TRUE(Click(MENU_STORY, 0));
    // The title's step is over: the title goes in 0.4 s, and the picture's step waits 0.4 s.
    EXPECT_EQ(Sequence().GetIndex(), 2);
    EXPECT_NEAR(Sequence().GetStep(2)->duration, 0.4f, 1e-4);
    Frames(45);
    EXPECT_NEAR(Alpha(200), 0.0f, 1e-3);
    EXPECT_EQ(Sequence().GetIndex(), 3);
    EXPECT_FALSE(Sequence().IsFast());
    // The cover has begun to uncover the picture at the normal rate, and the first caption comes in.
    EXPECT_LT(Alpha(STORY_COVER), 1.0f);
    EXPECT_GT(Alpha(STORY_COVER), 0.8f);
    EXPECT_NEAR(Alpha(0), 1.0f, 1e-3);
    EXPECT_GT(Alpha(201), 0.0f);
    EXPECT_NEAR(Sequence().GetStep(3)->duration, 6.0f, 1e-4);
}

TEST_F(Chapter4CartridgeTest, TheSkipButtonEndsTheStoryFromAnyStepAndTheStoryIsNotToldAgain) {
    for (int step : {1, 5, 9}) {
        SCOPED_TRACE(step);
        StartChapter(true);
        ASSERT_TRUE(RunToStep(step));
        Frames(5);
        const int mark = static_cast<int>(g_recorded.size());
        ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
        EXPECT_FALSE(chapter->IsStoryRunning());
        EXPECT_GE(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
        ASSERT_TRUE(WaitForEvent(EV_CHAPTER4_START, 100, mark));
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, mark));
        EXPECT_NE(Current(HUB), nullptr);
        EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);

        // The chapter left and started again: straight onto the hub.
        chapter->Unregister();
        StartChapter(profile->GetChapterFirstPlay(CHAPTER4_INDEX) == 1);
        EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
        EXPECT_NE(Current(HUB), nullptr);
        chapter->Unregister();
        chapter.reset();
    }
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
// listed scenes go and enters the target in the level form with the row's click rate.
TEST_F(Chapter4CartridgeTest, AHotspotSwitchRunsItsThreeStepsThenTheLevelForm) {
    auto level = [](std::vector<std::string> leaving, int target, const char* clickRate) {
        leaving.insert(leaving.end(),
                       {"ui deactivate", Load(target), Activated(target), "ui activate", clickRate, "interactive"});
        return leaving;
    };
    const StepsCase cases[] = {
        {"hub to the spot-the-difference level", HUB, EV_CHAPTER4_GO_GAME2, EV_CHAPTER4_GAME2_FADED,
         EV_CHAPTER4_ENTER_GAME2, SPOT_DIFFERENCE, level({Unload(HUB)}, SPOT_DIFFERENCE, "click rate on")},
        {"hub to the nine-stone level", HUB, EV_CHAPTER4_GO_GAME3, EV_CHAPTER4_GAME3_FADED, EV_CHAPTER4_ENTER_GAME3,
         NINE_STONE, level({Unload(HUB)}, NINE_STONE, "click rate on")},
        {"hub to the second hub", HUB, EV_CHAPTER4_GO_ISS, EV_CHAPTER4_TO_ISS, EV_CHAPTER4_ENTER_ISS, SECOND_HUB,
         level({Unload(HUB), Unload(CAGED_MONKEY), Unload(BONE_SQUARES), Unload(FLUTE)}, SECOND_HUB,
               "click rate on")},
        {"second hub to the caged-monkey level", SECOND_HUB, EV_CHAPTER4_GO_GAME4, EV_CHAPTER4_GAME4_FADED,
         EV_CHAPTER4_ENTER_GAME4, CAGED_MONKEY, level({Unload(SECOND_HUB)}, CAGED_MONKEY, "click rate on")},
        {"second hub to the bone-squares puzzle", SECOND_HUB, EV_CHAPTER4_GO_GAME5, EV_CHAPTER4_GAME5_FADED,
         EV_CHAPTER4_ENTER_GAME5, BONE_SQUARES, level({Unload(SECOND_HUB)}, BONE_SQUARES, "click rate off")},
        {"second hub to the flute melody puzzle", SECOND_HUB, EV_CHAPTER4_GO_GAME6, EV_CHAPTER4_GAME6_FADED,
         EV_CHAPTER4_ENTER_GAME6, FLUTE, level({Unload(SECOND_HUB)}, FLUTE, "click rate off")},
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

struct SecondHubCase {
    const char* name;
    int from;
    int event;  // the hub's hotspot, a level's exit, or the back button's travel
    int value;
    int sprogress;  // of the second hub's record
    int clickRate;
};

// Once the second hub's collection is complete there is nothing to click there: every way in reads
// bit 0 of its record when it enters, and only that bit.
TEST_F(Chapter4CartridgeTest, TheSecondHubsClickRateFollowsItsDoneBitOnEveryWayIn) {
    const SecondHubCase cases[] = {
        {"from the hub, collection open", HUB, EV_CHAPTER4_GO_ISS, -1, 0, EV_CLICK_RATE_ON},
        {"from the hub, collection complete", HUB, EV_CHAPTER4_GO_ISS, -1, 1, EV_CLICK_RATE_OFF},
        {"from the hub, another bit set", HUB, EV_CHAPTER4_GO_ISS, -1, 2, EV_CLICK_RATE_ON},
        {"from the hub, every bit set", HUB, EV_CHAPTER4_GO_ISS, -1, -1, EV_CLICK_RATE_OFF},
        {"a level's exit, open", CAGED_MONKEY, EV_CHAPTER4_TO_ISS, -1, 0, EV_CLICK_RATE_ON},
        {"a level's exit, complete", BONE_SQUARES, EV_CHAPTER4_TO_ISS, -1, 3, EV_CLICK_RATE_OFF},
        {"the back button, open", FLUTE, EV_TRAVEL_BACK, TAG_CHAPTER4_BACK_ISS, 4, EV_CLICK_RATE_ON},
        {"the back button, complete", CAGED_MONKEY, EV_TRAVEL_BACK, TAG_CHAPTER4_BACK_ISS, 1, EV_CLICK_RATE_OFF},
    };
    for (const SecondHubCase& c : cases) {
        SCOPED_TRACE(c.name);
        SecondHubRecord().sprogress = 0;
        ASSERT_TRUE(StartOnTheHub());
        if (c.from != HUB) {
            ASSERT_TRUE(Jump(HUB, c.from));
        }
        // The bit is read when the switch enters, not before.
        SecondHubRecord().sprogress = c.sprogress;
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(c.event, nullptr, c.value);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
        EXPECT_NE(Current(SECOND_HUB), nullptr);
        EXPECT_EQ(ClickRates(mark), std::vector<int>{c.clickRate});
        // The cartridge only reads the record.
        EXPECT_EQ(SecondHubRecord().sprogress, c.sprogress);
        chapter->Unregister();
        chapter.reset();
    }
    SecondHubRecord().sprogress = 0;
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
// switch's last step enters the hub or the second hub. The back button fades first; from a level
// behind the second hub it always lands there.
TEST_F(Chapter4CartridgeTest, ALevelsExitGoesStraightToTheSwitchStepOfItsHub) {
    const ExitCase cases[] = {
        {"caged-monkey level to the second hub", CAGED_MONKEY, EV_CHAPTER4_TO_ISS, -1, SECOND_HUB,
         EV_CHAPTER4_ENTER_ISS},
        {"bone-squares puzzle to the hub", BONE_SQUARES, EV_CHAPTER4_TO_HUB, -1, HUB, EV_CHAPTER4_START},
        {"flute puzzle to the second hub", FLUTE, EV_CHAPTER4_TO_ISS, -1, SECOND_HUB, EV_CHAPTER4_ENTER_ISS},
        {"spot-the-difference level to the hub", SPOT_DIFFERENCE, EV_CHAPTER4_TO_HUB, -1, HUB, EV_CHAPTER4_START},
        {"nine-stone level to the hub", NINE_STONE, EV_CHAPTER4_TO_HUB, -1, HUB, EV_CHAPTER4_START},
        {"back button from the caged-monkey level", CAGED_MONKEY, EV_TRAVEL_BACK, TAG_CHAPTER4_BACK_ISS, SECOND_HUB,
         EV_CHAPTER4_ENTER_ISS},
        {"back button from the bone-squares puzzle", BONE_SQUARES, EV_TRAVEL_BACK, TAG_CHAPTER4_BACK_ISS,
         SECOND_HUB, EV_CHAPTER4_ENTER_ISS},
        {"back button from the flute puzzle", FLUTE, EV_TRAVEL_BACK, TAG_CHAPTER4_BACK_ISS, SECOND_HUB,
         EV_CHAPTER4_ENTER_ISS},
        {"back button from the second hub", SECOND_HUB, EV_TRAVEL_BACK, TAG_CHAPTER4_BACK_HUB, HUB,
         EV_CHAPTER4_START},
        {"back button, value 0", SPOT_DIFFERENCE, EV_TRAVEL_BACK, 0, HUB, EV_CHAPTER4_START},
        {"back button, a negative value", NINE_STONE, EV_TRAVEL_BACK, -5, HUB, EV_CHAPTER4_START},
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
        // Once when the chapter started, once now.
        EXPECT_EQ(chapter->Stub(c.from)->unloads, 2);
        chapter->Unregister();
        chapter.reset();
    }
}

}  // namespace

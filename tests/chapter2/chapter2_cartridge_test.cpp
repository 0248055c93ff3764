// Chapter 2's cartridge on its own tables: the one-picture story on the first play (menu, twelve
// steps, its opening fade and zoom, hurrying, skipping, focus pause), the start on the beach hub with
// the click rate before the activations, every switch row and travel-back value with the order in
// which scenes go, Unload, and the main menu's row that creates it. Stubs stand in for the scenes.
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
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Cartridge.h"
#include "game/hud/HudIds.h"
#include "game/play/cStorySlideshow.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cChapterCartridgeTest.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

constexpr int BEACH = CART_CHAPTER2_GAME1, OPOSSUM = CART_CHAPTER2_GAME2, FOUR_DISK = CART_CHAPTER2_GAME3,
              TRAP = CART_CHAPTER2_GAME4, BIRD_SONG = CART_CHAPTER2_GAME5, EXCAVATION = CART_CHAPTER2_GAME6,
              DOOR_HUB = CART_CHAPTER2_ISS;
const std::vector<int> kAllScenes = {BEACH, OPOSSUM, FOUR_DISK, TRAP, BIRD_SONG, EXCAVATION, DOOR_HUB};

std::string Unload(int id) { return "unload " + std::to_string(id); }

// The posts this chapter's traces show.
const std::map<int, std::string>& TracedPosts() {
    static const std::map<int, std::string> posts = {
        {EV_CLICK_RATE_ON, "click rate on"}, {EV_CLICK_RATE_OFF, "click rate off"},
        {EV_LEVEL_INTERACTIVE, "interactive"}, {EV_LEVEL_INACTIVE, "inactive"}, {EV_LEVEL_ENTERED, "entered"}};
    return posts;
}

class Chapter2CartridgeTest : public cChapterCartridgeTest {
protected:
    Chapter2CartridgeTest() : cChapterCartridgeTest(TracedPosts()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cChapterCartridgeTest::SetUp());
        WriteTexts({.dialogs = {{L"intro10", L"Sample island title"}, {L"intro13", L"Sample island caption 3"}}});
    }

    // Chapter 2's tables with a stub for every scene, registered and activated as the main menu does.
    void StartChapter(bool firstPlay) {
        cChapterCartridgeTest::StartChapter(cChapter2Cartridge::Desc(), firstPlay, CART_CHAPTER2);
    }
    float Alpha(int component) const { return StoryAlpha(component); }
};

// ---------------------------------------------------------------------------------------------
// The start and the story

TEST_F(Chapter2CartridgeTest, ALaterVisitOpensOnTheBeachHubWithTheClickRateOnBeforeItsActivate) {
    StartChapter(false);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER2_AMBIENCE5, SOUND_CHAPTER2_AMBIENCE6, SOUND_CHAPTER2_AMBIENCE7,
                                SOUND_CHAPTER2_AMBIENCE8}));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    ASSERT_NE(Current(BEACH), nullptr);
    // Every other scene goes first, in the chapter's order for it, then the HUD; the HUD hears the
    // hub's posts, and the click rate is on before the hub's Activate, which may switch it off again.
    EXPECT_EQ(trace, (std::vector<std::string>{Unload(OPOSSUM), Unload(BIRD_SONG), Unload(DOOR_HUB),
                                                  Unload(FOUR_DISK), Unload(TRAP), Unload(EXCAVATION),
                                                  "ui deactivate", "load 105005", "click rate on", "activate 105005 (ui heard)",
                                                  "ui activate", "interactive"}));
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsAlwaysListen(MENU_HUD_OVERLAY));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ExpectInOrder({{EV_CHAPTER_EMBLEM, nullptr, CHAPTER2_INDEX}, {EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE},
                   {EV_TASK_ROW_FADE_RESTART}, {EV_LEVEL_ENTERED}});
    for (int id : kAllScenes) EXPECT_EQ(chapter->Stub(id)->loads, id == BEACH ? 1 : 0) << id;
}

TEST_F(Chapter2CartridgeTest, TheFirstPlayBuildsTheOnePictureStoryAndPlaysTheStoryMusic) {
    StartChapter(true);
    EXPECT_EQ(profile->GetChapterFirstPlay(CHAPTER2_INDEX), 0);
    EXPECT_FLOAT_EQ(g_storyHoldTime, 5.0f);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER2_AMBIENCE5, SOUND_CHAPTER2_AMBIENCE6, SOUND_CHAPTER2_AMBIENCE7,
                                SOUND_CHAPTER2_AMBIENCE8, SOUND_STORY_MUSIC}));
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->tracks.empty());
    EXPECT_EQ(music->tracks[0], SOUND_STORY_MUSIC);
    EXPECT_TRUE(gui->IsMenuShown(MENU_STORY));
    EXPECT_EQ(chapter->Stub(BEACH)->loads, 0);

    // One picture, two bars, two ropes, six captions, the cover and the skip button, once each.
    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetComponentCount(), 13);
    EXPECT_TRUE(RepeatedIds(MENU_STORY).empty());
    for (int id : {0, 100, 101, 110, 111, 200, 201, 202, 203, 204, 205, 1000, 1001})
        EXPECT_NE(Component(MENU_STORY, id), nullptr) << id;
    const cText* title = cText::AsText(Component(MENU_STORY, 200));
    const cText* caption = cText::AsText(Component(MENU_STORY, 203));
    ASSERT_TRUE(title && caption);
    EXPECT_STREQ(title->GetText(), L"Sample island title");
    EXPECT_STREQ(caption->GetText(), L"Sample island caption 3");
    EXPECT_NEAR(Component(MENU_STORY, 200)->GetPosition().y, 0.052f, 1e-4);
    EXPECT_NEAR(Component(MENU_STORY, 203)->GetPosition().y, -0.3657f, 1e-4);
    // The title on the upper line, every other caption on the lower one, all from the left edge.
    for (int id : {200, 201, 202, 203, 204, 205}) {
        SCOPED_TRACE(id);
        EXPECT_NEAR(Component(MENU_STORY, id)->GetPosition().x, -0.6f, 1e-4);
        EXPECT_NEAR(Component(MENU_STORY, id)->GetPosition().y, id == 200 ? 0.052f : -0.3657f, 1e-4);
    }
}

struct StepRow {
    int event;
    float seconds;
    bool skippable;
};

TEST_F(Chapter2CartridgeTest, TheTimelineHasItsTwelveStepsWithFiveSecondHolds) {
    constexpr float F = 2.0f, H = 5.0f;
    const std::vector<StepRow> expected = {{5000, 0.0f, false}, {5001, F, true},  {5002, F, false}, {5003, H, true},
                                           {5004, F, false},    {5005, H, true},  {5006, F, false}, {5007, H, true},
                                           {5008, F, false},    {5009, H, true},  {5010, F, false},
                                           {EV_CHAPTER2_STORY_END, H, true}};
    StartChapter(true);
    cTimedSequence& sequence = chapter->Story().GetSequence();
    ASSERT_EQ(sequence.GetCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const cTimedStep* step = sequence.GetStep(i);
        EXPECT_EQ(step->event, expected[i].event);
        EXPECT_NEAR(step->duration, expected[i].seconds, 1e-4);
        EXPECT_EQ(step->skippable, expected[i].skippable);
    }
}

TEST_F(Chapter2CartridgeTest, ThePictureComesOutOfBlackInOneSmoothFadeAndZoomsOutFromAboveItsSize) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(2));
    const D3DXVECTOR2 natural = Component(MENU_STORY, 0)->GetSize();
    ASSERT_GT(natural.x, 0.0f);
    ASSERT_TRUE(RunToStep(3));
    Frame();
    // At once: the picture and the ropes, under the whole cover; the picture larger than its size.
    EXPECT_NEAR(Alpha(0), 1.0f, 1e-4);
    EXPECT_NEAR(Alpha(STORY_ROPE_TOP), 1.0f, 1e-4);
    EXPECT_NEAR(Alpha(STORY_ROPE_BOTTOM), 1.0f, 1e-4);
    EXPECT_GT(Alpha(STORY_COVER), 0.95f);
    EXPECT_NEAR(Component(MENU_STORY, 0)->GetSize().x / natural.x, 1.1f, 0.01f);
    // The caption fades in with the cover's fade out, not set at once.
    EXPECT_LT(Alpha(201), 0.1f);
    // Halfway through the 2-s fades both stand near half; the cover moves every frame (no steps).
    Frames(99);
    EXPECT_NEAR(Alpha(STORY_COVER), 0.5f, 0.05f);
    EXPECT_NEAR(Alpha(201), 0.5f, 0.05f);
    const float cover = Alpha(STORY_COVER);
    Frame();
    EXPECT_LT(Alpha(STORY_COVER), cover);
    // The zoom takes 35 s from 1.1 to 0.79: 17.5 s in, it stands halfway.
    Frames(1650);
    EXPECT_NEAR(Component(MENU_STORY, 0)->GetSize().x / natural.x, (1.1f + 0.79f) / 2.0f, 0.01f);
}

TEST_F(Chapter2CartridgeTest, UntouchedTheStoryEndsAfterItsStepsAndTheCoverThenOpensTheBeachHub) {
    StartChapter(true);
    const double begun = m_seconds;
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER2_START, 6000));
    // Six fades of 2 s, four holds and the end step of 5 s each, the cover's 2-s fade, a frame late each.
    EXPECT_NEAR(m_seconds - begun, 39.0 + 0.1, 0.2);
    EXPECT_NEAR(Alpha(205), 1.0f, 1e-3);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE), 0);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100));
    EXPECT_NE(Current(BEACH), nullptr);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
    EXPECT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);
}

TEST_F(Chapter2CartridgeTest, AStorySkippedAtOnceFadesToBlackWithinTheFastFadeAndOpensTheBeachHub) {
    StartChapter(true);
    Frames(2);
    ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
    EXPECT_FALSE(chapter->IsStoryRunning());
    EXPECT_GE(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
    const double skippedAt = m_seconds;
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER2_START, 100));
    EXPECT_LT(m_seconds - skippedAt, 0.45);
    EXPECT_NEAR(Alpha(STORY_COVER), 1.0f, 1e-3);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100));
    EXPECT_NE(Current(BEACH), nullptr);
    EXPECT_EQ(RecordedCount(EV_CHAPTER2_START), 1);

    // The chapter left and started again: straight onto the beach.
    chapter->Unregister();
    StartChapter(profile->GetChapterFirstPlay(CHAPTER2_INDEX) == 1);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_NE(Current(BEACH), nullptr);
}

TEST_F(Chapter2CartridgeTest, AClickShortensAHoldStepAndTheNextFade) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(5));
    Frames(10);
    // Step 5 holds caption 202: the click ends it, the caption goes in 0.4 s and step 6 lasts 0.4 s.
    ASSERT_TRUE(Click(MENU_STORY, 0));
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 6);
    EXPECT_NEAR(chapter->Story().GetSequence().GetStep(6)->duration, 0.4f, 1e-4);
    Frames(45);
    EXPECT_NEAR(Alpha(202), 0.0f, 1e-3);
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 7);
}

TEST_F(Chapter2CartridgeTest, FocusLossFreezesTheStoryOnlyWhileItRuns) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(3));
    const int index = chapter->Story().GetSequence().GetIndex();
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_TRUE(chapter->Story().IsPaused());
    Frames(1000);
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), index);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(chapter->Story().IsPaused());
    ASSERT_TRUE(RunToStep(index + 1, 600));

    g_eventQueue.PostEvent(EV_SKIP_STORY, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200));
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_FALSE(chapter->Story().IsPaused());
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// Switches and travel back

struct RowCase {
    const char* name;
    int from;   // the scene the player is in
    int event;  // posted with the value
    int value;
    int target;                 // the scene registered and active afterwards
    int clickRate;              // the switch's click-rate post, 0: none
    bool taskRows;              // the task-row restart
    bool sceneChange;           // EV_SCENE_CHANGE (not on travel back, nor on a scene's own exit)
    std::vector<int> unloaded;  // the scenes whose Unload ran
};

const std::vector<int> kAllButBeach = {OPOSSUM, FOUR_DISK, TRAP, BIRD_SONG, EXCAVATION, DOOR_HUB};
const std::vector<int> kLeaveForDoorHub = {BEACH, FOUR_DISK, TRAP, BIRD_SONG, EXCAVATION};

class Chapter2SwitchTest : public Chapter2CartridgeTest, public ::testing::WithParamInterface<RowCase> {};

INSTANTIATE_TEST_SUITE_P(
    Rows, Chapter2SwitchTest,
    ::testing::Values(
        RowCase{"BeachToOpossum", BEACH, EV_CHAPTER2_GO_GAME2, -1, OPOSSUM, EV_CLICK_RATE_ON, true, true, {BEACH}},
        RowCase{"BeachToBirdSongWithoutClickRate", BEACH, EV_CHAPTER2_GO_GAME5, -1, BIRD_SONG, 0, true, true,
                {BEACH}},
        RowCase{"BeachToDoorHub", BEACH, EV_CHAPTER2_GO_ISS, -1, DOOR_HUB, EV_CLICK_RATE_ON, false, true,
                kLeaveForDoorHub},
        RowCase{"DoorHubToFourDisk", DOOR_HUB, EV_CHAPTER2_GO_GAME3, -1, FOUR_DISK, EV_CLICK_RATE_OFF, false, true,
                {DOOR_HUB}},
        RowCase{"DoorHubToTrap", DOOR_HUB, EV_CHAPTER2_GO_GAME4, -1, TRAP, EV_CLICK_RATE_ON, true, true, {DOOR_HUB}},
        RowCase{"DoorHubToExcavation", DOOR_HUB, EV_CHAPTER2_GO_GAME6, -1, EXCAVATION, EV_CLICK_RATE_ON, true, true,
                {DOOR_HUB}},
        RowCase{"OpossumExitToBeach", OPOSSUM, EV_CHAPTER2_TO_GAME1, -1, BEACH, EV_CLICK_RATE_ON, true, false,
                kAllButBeach},
        RowCase{"BirdSongExitToBeach", BIRD_SONG, EV_CHAPTER2_TO_GAME1, -1, BEACH, EV_CLICK_RATE_ON, true, false,
                kAllButBeach},
        RowCase{"TrapExitToDoorHub", TRAP, EV_CHAPTER2_TO_ISS, -1, DOOR_HUB, EV_CLICK_RATE_ON, false, false,
                kLeaveForDoorHub},
        RowCase{"FourDiskExitToDoorHub", FOUR_DISK, EV_CHAPTER2_TO_ISS, -1, DOOR_HUB, EV_CLICK_RATE_ON, false, false,
                kLeaveForDoorHub},
        RowCase{"TravelBackFromOpossum", OPOSSUM, EV_TRAVEL_BACK, TAG_CHAPTER2_BACK_GAME1, BEACH, EV_CLICK_RATE_ON,
                true, false, kAllButBeach},
        RowCase{"TravelBackFromDoorHub", DOOR_HUB, EV_TRAVEL_BACK, TAG_CHAPTER2_BACK_GAME1, BEACH, EV_CLICK_RATE_ON,
                true, false, kAllButBeach},
        RowCase{"TravelBackAtZero", EXCAVATION, EV_TRAVEL_BACK, 0, BEACH, EV_CLICK_RATE_ON, true, false,
                kAllButBeach},
        RowCase{"TravelBackNegative", BIRD_SONG, EV_TRAVEL_BACK, -3, BEACH, EV_CLICK_RATE_ON, true, false,
                kAllButBeach},
        RowCase{"TravelBackFromTrap", TRAP, EV_TRAVEL_BACK, TAG_CHAPTER2_BACK_ISS, DOOR_HUB, EV_CLICK_RATE_ON, false,
                false, kLeaveForDoorHub},
        RowCase{"TravelBackFromExcavation", EXCAVATION, EV_TRAVEL_BACK, TAG_CHAPTER2_BACK_ISS, DOOR_HUB,
                EV_CLICK_RATE_ON, false, false, kLeaveForDoorHub}),
    CaseName());

TEST_P(Chapter2SwitchTest, TheRowEntersItsSceneInItsForm) {
    const RowCase& c = GetParam();
    StartChapter(false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    if (c.from != BEACH) {
        ASSERT_TRUE(Jump(BEACH, c.from));
    }
    const std::map<int, int> before = Unloads();
    const int mark = static_cast<int>(g_recorded.size());

    g_eventQueue.PostEvent(c.event, nullptr, c.value);
    // The chapter fades out on a hotspot and on travel back; a scene's exit comes after its own fade.
    const bool exit = c.event == EV_CHAPTER2_TO_GAME1 || c.event == EV_CHAPTER2_TO_ISS;
    EXPECT_EQ(RecordedIndexOf(EV_CLOCK_PAUSE, mark) >= 0, !exit);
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
    int interactive = 0, inactive = 0, restarts = 0, sceneChanges = 0;
    for (size_t i = mark; i < g_recorded.size(); ++i) {
        const int id = g_recorded[i].id;
        if (id == EV_CLICK_RATE_ON || id == EV_CLICK_RATE_OFF) clickRates.push_back(id);
        interactive += id == EV_LEVEL_INTERACTIVE;
        inactive += id == EV_LEVEL_INACTIVE;
        restarts += id == EV_TASK_ROW_FADE_RESTART;
        sceneChanges += id == EV_SCENE_CHANGE;
    }
    EXPECT_EQ(clickRates, c.clickRate ? std::vector<int>{c.clickRate} : std::vector<int>{});
    // Every way in, the return to the beach hub included, leaves the scene interactive.
    EXPECT_EQ(interactive, 1);
    EXPECT_EQ(inactive, 0);
    EXPECT_EQ(restarts, c.taskRows ? 1 : 0);
    EXPECT_EQ(sceneChanges, c.sceneChange ? 1 : 0);
    EXPECT_EQ(Errors("cChapterCartridge", 36), 0);
}

struct OrderCase {
    const char* name;
    int from;
    int event;
    std::vector<std::string> trace;  // from the switch's enter half to its interactive post
};

// Which scenes go before the HUD is switched off and the menus hidden, which after, and where the
// click rate comes.
TEST_F(Chapter2CartridgeTest, EachSwitchLetsItsScenesGoAndSwitchesTheClickRateInItsOrder) {
    const OrderCase cases[] = {
        {"to the door hub: the beach hub before, its games after",
         BEACH,
         EV_CHAPTER2_GO_ISS,
         {Unload(BEACH), "ui deactivate", Unload(FOUR_DISK), Unload(TRAP), Unload(BIRD_SONG), Unload(EXCAVATION),
          "load 105126", "activate 105126 (ui heard)", "ui activate", "click rate on", "interactive"}},
        {"back to the beach hub: the click rate before the activations",
         OPOSSUM,
         EV_CHAPTER2_TO_GAME1,
         {Unload(OPOSSUM), Unload(BIRD_SONG), Unload(DOOR_HUB), Unload(FOUR_DISK), Unload(TRAP), Unload(EXCAVATION),
          "ui deactivate", "load 105005", "click rate on", "activate 105005 (ui heard)", "ui activate",
          "interactive"}},
        {"to the bird-song puzzle: no click rate at all",
         BEACH,
         EV_CHAPTER2_GO_GAME5,
         {Unload(BEACH), "ui deactivate", "load 105193", "activate 105193 (ui heard)", "ui activate",
          "interactive"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartChapter(false);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
        if (c.from != BEACH) {
            ASSERT_TRUE(Jump(BEACH, c.from));
        }
        Frames(2);
        trace.clear();
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 300, mark));
        std::vector<std::string> got = trace;
        got.erase(std::find(got.begin(), got.end(), "entered"), got.end());
        EXPECT_EQ(got, c.trace);
        chapter->Unregister();
        chapter.reset();
    }
}

}  // namespace

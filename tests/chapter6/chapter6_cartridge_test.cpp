// Chapter 6's cartridge on its own tables: the one-picture story on the first play (one picture, five
// captions, eleven steps of which the last is never reached, the picture's zoom from its own size, a
// click in the last hold), the start on the final level with nothing let go first, the way back by
// the travel-back values it knows, and the main menu's row that creates it. A stub stands in for the
// final level.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter6/Chapter6Ids.h"
#include "game/chapter6/cChapter6Cartridge.h"
#include "game/hud/HudIds.h"
#include "game/play/cStorySlideshow.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/TestSupport.h"
#include "support/cChapterCartridgeTest.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;

// The final level's cartridge id; the chapter registers a stub under it whose load and unload
// counts the tests read.
constexpr int FINAL = CART_CHAPTER6_GAME1;

std::string Load(int id) { return "load " + std::to_string(id); }
// Load and Activated build the exact strings the trace records, so the expected traces below
// compare equal only while this wording matches.
std::string Activated(int id) { return "activate " + std::to_string(id) + " (ui heard)"; }

// Built once, on first call, and handed to every fixture; only the events listed here are written
// into the trace, by the names given.
const std::map<int, std::string>& TracedPosts() {
    static const std::map<int, std::string> posts = {
        {EV_CLOCK_PAUSE, "clock pause"},       {EV_SCENE_CHANGE, "scene change"},
        {EV_CLICK_RATE_ON, "click rate on"},   {EV_CLICK_RATE_OFF, "click rate off"},
        {EV_LEVEL_INTERACTIVE, "interactive"}, {EV_LEVEL_INACTIVE, "inactive"},
        {EV_LEVEL_ENTERED, "entered"}};
    return posts;
}

class Chapter6CartridgeTest : public cChapterCartridgeTest {
protected:
    // The later-visit trace shows "click rate on" and "interactive" because their events are in
    // this map; an event left out never appears in the trace.
    Chapter6CartridgeTest() : cChapterCartridgeTest(TracedPosts()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cChapterCartridgeTest::SetUp());
        // The first-play test reads these two dialogs back from components 200 and 204, the title
        // and the last caption.
        WriteTexts({.dialogs = {{L"intro50", L"Sample island title"}, {L"intro54", L"Sample island caption 4"}}});
    }

    // With firstPlay true the story runs before the final level; with false the final level is
    // entered at once.
    void StartChapter(bool firstPlay) {
        cChapterCartridgeTest::StartChapter(cChapter6Cartridge::Desc(), firstPlay, CART_CHAPTER6);
    }
    // Only meaningful after StartChapter(true), which builds the story and its sequence.
    cTimedSequence& Sequence() { return chapter->Story().GetSequence(); }
};

// ---------------------------------------------------------------------------------------------
// The start and the story

TEST_F(Chapter6CartridgeTest, ALaterVisitEntersTheFinalLevelAtOnceWithNothingLetGoFirst) {
    StartChapter(false);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    // No ambience and no story music.
    EXPECT_TRUE(spy->Ids(cSoundEngine::CALL_LOAD).empty());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    ASSERT_NE(Current(FINAL), nullptr);
    // The level is loaded and activated between the ui's deactivation and reactivation, with no
    // pause or unload before the load.
    EXPECT_EQ(trace, (std::vector<std::string>{"ui deactivate", Load(FINAL), "click rate on", Activated(FINAL),
                                                  "ui activate", "interactive"}));
    // No unload before the first load confirms nothing was let go first.
    EXPECT_EQ(chapter->Stub(FINAL)->unloads, 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ExpectInOrder({{EV_CHAPTER_EMBLEM, nullptr, CHAPTER6_INDEX}, {EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE},
                   {EV_TASK_ROW_FADE_RESTART}, {EV_LEVEL_ENTERED}});
    EXPECT_EQ(RecordedCount(EV_CLOCK_PAUSE), 0);
}

TEST_F(Chapter6CartridgeTest, TheFirstPlayBuildsTheStoryOfOnePictureWithTheIslandCaptions) {
    StartChapter(true);
    // Starting the story clears the chapter's first-play mark, so a later start takes the direct
    // path.
    EXPECT_EQ(profile->GetChapterFirstPlay(CHAPTER6_INDEX), 0);
    EXPECT_FLOAT_EQ(g_storyHoldTime, 6.0f);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD), (std::vector<int>{SOUND_STORY_MUSIC}));
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->tracks.empty());
    EXPECT_EQ(music->tracks[0], SOUND_STORY_MUSIC);
    EXPECT_EQ(chapter->Stub(FINAL)->loads, 0);

    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    // The picture comes first, then the bars and ropes, the five captions 200 to 204, and the
    // cover and skip button last.
    const std::vector<int> order = {0,   STORY_BAR_TOP, STORY_BAR_BOTTOM, STORY_ROPE_TOP, STORY_ROPE_BOTTOM,
                                    200, 201,           202,              203,            204,
                                    STORY_COVER, STORY_SKIP_BUTTON};
    ASSERT_EQ(menu->GetComponentCount(), static_cast<int>(order.size()));
    for (int i = 0; i < menu->GetComponentCount(); ++i) EXPECT_EQ(menu->GetComponentAt(i)->GetId(), order[i]) << i;
    const cText* title = cText::AsText(Component(MENU_STORY, 200));
    const cText* last = cText::AsText(Component(MENU_STORY, 204));
    ASSERT_TRUE(title && last);
    EXPECT_STREQ(title->GetText(), L"Sample island title");
    EXPECT_STREQ(last->GetText(), L"Sample island caption 4");
}

struct StepRow {
    int event;
    float seconds;
    bool skippable;
};

TEST_F(Chapter6CartridgeTest, ElevenStepsEndThirtyFourSecondsInAndThePictureZoomsFromItsOwnSize) {
    // F is a two-second fade step and H a six-second hold, the same six seconds as
    // g_storyHoldTime; the ten timed steps sum to 0+2+2+6+2+6+2+6+2+6 = 34 seconds.
    constexpr float F = 2.0f, H = 6.0f;
    // The eleventh keeps the sequence's defaults: the end step sets the index to the count.
    const std::vector<StepRow> expected = {{5000, 0.0f, false}, {5001, F, true},  {5002, F, false}, {5003, H, true},
                                           {5004, F, false},    {5005, H, true},  {5006, F, false}, {5007, H, true},
                                           {5008, F, false},    {5011, H, true},  {-1, 0.0f, cTimedStep{}.skippable}};
    StartChapter(true);
    ASSERT_EQ(Sequence().GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < Sequence().GetCount(); ++i) {
        SCOPED_TRACE(i);
        const cTimedStep* step = Sequence().GetStep(i);
        EXPECT_EQ(step->event, expected[i].event);
        EXPECT_NEAR(step->duration, expected[i].seconds, 1e-4);
        EXPECT_EQ(step->skippable, expected[i].skippable);
    }

    const double begun = m_seconds;
    iGUIComponent* picture = Component(MENU_STORY, 0);
    ASSERT_NE(picture, nullptr);
    const float built = picture->GetSize().x;
    ASSERT_GT(built, 0.0f);
    // The picture's step has begun once the sequence stands on the next one.
    ASSERT_TRUE(RunToStep(3));
    Frames(3);
    // Its zoom starts at the size it was built with and shrinks from there.
    EXPECT_LE(picture->GetSize().x, built * 1.001f);
    EXPECT_GT(picture->GetSize().x, built * 0.99f);
    Frames(300);
    EXPECT_LT(picture->GetSize().x, built * 0.99f);

    while (chapter->IsStoryRunning() && m_seconds - begun < 40.0) Frame();
    // The window 34.05 ± 0.06 accepts an end between 33.99 and 34.11 seconds, allowing for the
    // frame on which the story notices its end.
    EXPECT_NEAR(m_seconds - begun, 34.0 + 0.05, 0.06);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 400));
    EXPECT_NE(Current(FINAL), nullptr);
    EXPECT_EQ(RecordedCount(EV_CHAPTER6_START), 1);
    // The index equals the count, so the eleventh step was never executed as a step of its own.
    EXPECT_EQ(Sequence().GetIndex(), Sequence().GetCount());
    // The last caption was never faded out: the cover hid it.
}

TEST_F(Chapter6CartridgeTest, AClickInTheLastHoldEndsTheStoryWithFastFadesAndTheSkippedProfile) {
    StartChapter(true);
    // Step 9 is the last hold (5011, six seconds, skippable); twenty frames into it the click
    // falls inside the hold.
    ASSERT_TRUE(RunToStep(9));
    Frames(20);
    ASSERT_TRUE(chapter->IsStoryRunning());
    const int mark = static_cast<int>(g_recorded.size());
    ASSERT_TRUE(Click(MENU_STORY, 0));
    // A skipping click jumps the index straight to the count and switches the sequence to fast
    // fades.
    EXPECT_EQ(Sequence().GetIndex(), Sequence().GetCount());
    EXPECT_TRUE(Sequence().IsFast());
    EXPECT_GE(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
    // The cover closes in 0.4 s, then the final level comes in.
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER6_START, 60, mark));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, mark));
    EXPECT_NE(Current(FINAL), nullptr);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
}

// ---------------------------------------------------------------------------------------------
// The way back

struct TravelCase {
    const char* name;
    int value;
};

TEST_F(Chapter6CartridgeTest, TheTravelBackValuesItKnowsFadeOutAndEnterTheFinalLevelAgain) {
    // The tag, zero and a negative value must each lead to the same fade and re-entry.
    const TravelCase cases[] = {{"its tag", TAG_CHAPTER6_BACK}, {"value 0", 0}, {"a negative value", -4}};
    for (const TravelCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartChapter(false);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
        Frames(2);
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(EV_TRAVEL_BACK, nullptr, c.value);
        // The way back pauses the clock but posts no scene change: the chapter fades and re-enters
        // its own final level.
        EXPECT_GE(RecordedIndexOf(EV_CLOCK_PAUSE, mark), 0);
        EXPECT_EQ(RecordedIndexOf(EV_SCENE_CHANGE, mark), -1);
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        ASSERT_TRUE(WaitForEvent(EV_CHAPTER6_BACK_FADED, 100, mark));
        const int faded = RecordedIndexOf(EV_CHAPTER6_BACK_FADED, mark);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100, faded));
        // Counting from the faded event on, exactly one start must follow, so the re-entry is
        // neither skipped nor doubled.
        int starts = 0;
        for (size_t i = static_cast<size_t>(faded); i < g_recorded.size(); ++i)
            starts += g_recorded[i].id == EV_CHAPTER6_START;
        EXPECT_EQ(starts, 1);
        // Two loads: one on the first entry and one after the way back.
        EXPECT_EQ(chapter->Stub(FINAL)->loads, 2);
        // Each case starts its own chapter; dropping it and the recorded events keeps the next
        // case's mark and counts from seeing this one's.
        chapter->Unregister();
        chapter.reset();
        ClearRecordedEvents();
    }
}

}  // namespace

// Chapter 1's cartridge on its own tables: the story on the first play (menu, timeline, hurrying,
// skipping, focus pause), the start on the deck hub, every switch row and travel-back value, Unload,
// and the main menu's row that creates it. Stubs stand in for the scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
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
#include "game/chapter1/cChapter1Cartridge.h"
#include "game/hud/HudIds.h"
#include "game/play/cStorySlideshow.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cHudStandIn.h"
#include "support/cChapterCartridgeTest.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

constexpr int DECK = CART_CHAPTER1_GAME1, GALLEY = CART_CHAPTER1_GAME2, HOLD = CART_CHAPTER1_GAME3,
              CABIN_DOOR = CART_CHAPTER1_GAME4, WORD_LOCK = CART_CHAPTER1_GAME5, JIGSAW = CART_CHAPTER1_GAME6,
              CABIN_HUB = CART_CHAPTER1_ISS;
// Every scene id the chapter binds a stub to; the later-visit test checks the load count of each
// one, and only DECK may have loaded.
const std::vector<int> kAllScenes = {DECK, GALLEY, HOLD, CABIN_DOOR, WORD_LOCK, JIGSAW, CABIN_HUB};

// The posts the switch traces show by name.
const std::map<int, std::string>& SwitchPosts() {
    // A function-local static is built on the first call, so the reference the fixture's
    // constructor hands to the chapter base stays valid for every test in the run.
    static const std::map<int, std::string> posts = {
        {EV_CLICK_RATE_ON, "click rate on"}, {EV_CLICK_RATE_OFF, "click rate off"},
        {EV_LEVEL_INTERACTIVE, "interactive"}, {EV_LEVEL_INACTIVE, "inactive"},
        {EV_LEVEL_ENTERED, "entered"},
    };
    return posts;
}

// Chapter 1's tables on the chapter base, with a stub bound to every scene id: the tables are what
// the chapter's class adds besides its scene members.
class Chapter1CartridgeTest : public cChapterCartridgeTest {
protected:
    Chapter1CartridgeTest() : cChapterCartridgeTest(SwitchPosts()) {}
    void SetUp() override {
        // A fatal failure in the base set-up stops here, before any text is written into a
        // half-built fixture.
        ASSERT_NO_FATAL_FAILURE(cChapterCartridgeTest::SetUp());
        // The first-play test reads these two strings back from components 200 and 2020. A changed
        // key or text must change there as well.
        WriteTexts({.dialogs = {{L"intro00", L"Sample story title"}, {L"intro020", L"Sample caption 2020"}}});
    }
    // Registered and activated as the main menu starts the chapter.
    void StartChapter(bool firstPlay) {
        // With firstPlay true the chapter builds the story menu; with false it goes straight to
        // the deck hub, as the first two tests show.
        cChapterCartridgeTest::StartChapter(cChapter1Cartridge::Desc(), firstPlay, CART_CHAPTER1);
    }
    // Shorthand for the story tests. The ids are story-menu components: pictures 0-5, captions
    // 200-213 plus 2020 and 2030, the ropes, the cover and the skip button.
    float Alpha(int component) const { return StoryAlpha(component); }
};

// ---------------------------------------------------------------------------------------------
// The story

TEST_F(Chapter1CartridgeTest, ALaterVisitOpensOnTheDeckHubAtOnceWithoutTheStory) {
    StartChapter(false);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    // A later visit loads only the two ambiences, with no story music and no scene playing.
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER1_AMBIENCE_DECK, SOUND_CHAPTER1_AMBIENCE_BELOW}));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    ASSERT_NE(Current(DECK), nullptr);
    // Nothing is unregistered and the HUD stays on: the deck is registered beside the chapter, the
    // HUD marked active before the deck's Activate and activated after it.
    EXPECT_EQ(trace, (std::vector<std::string>{"load 104076", "activate 104076 (ui heard)",
                                                  "ui activate", "click rate on", "interactive"}));
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsAlwaysListen(MENU_HUD_OVERLAY));
    // Mark 0 searches the records from the start, so events posted while StartChapter ran count
    // too.
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ExpectInOrder({{EV_CHAPTER_EMBLEM, nullptr, CHAPTER1_INDEX}, {EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE},
                   {EV_TASK_ROW_FADE_RESTART}, {EV_LEVEL_ENTERED}});
    // Only the deck hub is loaded, and only once. Every other scene waits until a switch asks for
    // it.
    for (int id : kAllScenes) EXPECT_EQ(chapter->Stub(id)->loads, id == DECK ? 1 : 0) << id;
}

TEST_F(Chapter1CartridgeTest, TheFirstPlayBuildsTheStoryMenuAndPlaysTheStoryMusic) {
    StartChapter(true);
    // Starting clears the first-play flag, so the next start takes the later-visit path. The skip
    // test relies on this.
    EXPECT_EQ(profile->GetChapterFirstPlay(CHAPTER1_INDEX), 0);
    // This is the same 6.1 s that the timeline test names H for every hold step.
    EXPECT_FLOAT_EQ(g_storyHoldTime, 6.1f);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD), (std::vector<int>{SOUND_CHAPTER1_AMBIENCE_DECK,
                                                                   SOUND_CHAPTER1_AMBIENCE_BELOW, SOUND_STORY_MUSIC}));
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->tracks.empty());
    EXPECT_EQ(music->tracks[0], SOUND_STORY_MUSIC);
    EXPECT_TRUE(gui->IsMenuShown(MENU_STORY));
    EXPECT_EQ(chapter->Stub(DECK)->loads, 0);

    // Six pictures, two bars, two ropes, sixteen captions, the cover and the skip button, once each.
    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    // 6 + 2 + 2 + 16 + 1 + 1 = 28. The empty RepeatedIds result rules out one part being counted
    // twice.
    EXPECT_EQ(menu->GetComponentCount(), 28);
    EXPECT_TRUE(RepeatedIds(MENU_STORY).empty());
    for (int id : {0, 1, 2, 3, 4, 5, 100, 101, 110, 111, 1000, 1001, 200, 201, 202, 2020, 203, 2030, 204, 205, 206,
                   207, 208, 209, 210, 211, 212, 213})
        EXPECT_NE(Component(MENU_STORY, id), nullptr) << id;
    const cText* title = cText::AsText(Component(MENU_STORY, 200));
    const cText* caption = cText::AsText(Component(MENU_STORY, 2020));
    ASSERT_TRUE(title && caption);
    EXPECT_STREQ(title->GetText(), L"Sample story title");
    EXPECT_STREQ(caption->GetText(), L"Sample caption 2020");
    // The title stands on the upper line, the captions below the picture.
    EXPECT_NEAR(Component(MENU_STORY, 200)->GetPosition().y, 0.052f, 1e-4);
    EXPECT_NEAR(Component(MENU_STORY, 2020)->GetPosition().y, -0.3657f, 1e-4);
}

// Where each part of the story menu stands before the first step, in creation (draw) order.
struct StoryLayoutRow {
    int id;
    int layer;
    float x, y;  // top-left corner; pictures: their centre
    float alpha;
    // Caption rows also get their text format and box size checked.
    bool caption;
};

TEST_F(Chapter1CartridgeTest, TheStoryMenuStandsInItsDrawOrderWithItsPlacesAndLayers) {
    constexpr float kTitleY = 0.052f, kCaptionY = -0.3657f;
    std::vector<StoryLayoutRow> rows;
    // Every picture starts at alpha 0 yet visible, so each fade is carried only by alpha.
    // IsVisible is true for every row.
    for (int id = 0; id < 6; ++id) rows.push_back({id, 0, 0.0f, 0.0f, 0.0f, false});
    rows.push_back({STORY_BAR_TOP, 100, 0.0f, 0.0f, 1.0f, false});
    rows.push_back({STORY_BAR_BOTTOM, 100, 0.0f, 0.0f, 1.0f, false});
    rows.push_back({STORY_ROPE_TOP, 101, -0.775f, 0.3175f, 0.0f, false});
    rows.push_back({STORY_ROPE_BOTTOM, 101, -0.775f, -0.254f, 0.0f, false});
    rows.push_back({200, 0, -0.6f, kTitleY, 0.0f, true});
    // The order puts 2020 after 202 and 2030 after 203: it is creation order, not numeric order.
    for (int id : {201, 202, 2020, 203, 2030, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213})
        rows.push_back({id, 0, -0.6f, kCaptionY, 0.0f, true});
    rows.push_back({STORY_COVER, 0, 0.0f, 0.0f, 0.0f, false});
    rows.push_back({STORY_SKIP_BUTTON, 101, 0.5562f, -0.5138f, 0.0f, false});

    StartChapter(true);
    cGUIMenu* menu = gui->GetMenu(MENU_STORY);
    ASSERT_NE(menu, nullptr);
    // The count is checked first so that rows[i] is never read past its end.
    ASSERT_EQ(menu->GetComponentCount(), static_cast<int>(rows.size()));
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    // The bar height is 150 pixels turned into world units.
    const float barHeight = PixelsToWorldSize(0, 150).y;
    for (int i = 0; i < menu->GetComponentCount(); ++i) {
        const StoryLayoutRow& row = rows[i];
        SCOPED_TRACE(row.id);
        iGUIComponent* c = menu->GetComponentAt(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetId(), row.id);
        EXPECT_EQ(c->GetLayer(), row.layer);
        EXPECT_NEAR(c->GetAlpha(), row.alpha, 1e-6);
        EXPECT_TRUE(c->IsVisible());
        // Pictures are checked by their centre, so their row x and y go unused.
        if (row.id < 6) {
            EXPECT_NEAR(c->GetCenter().x, 0.0f, 1e-4);
            EXPECT_NEAR(c->GetCenter().y, 0.0f, 1e-4);
        } else if (row.id == STORY_BAR_TOP || row.id == STORY_BAR_BOTTOM) {
            // The letterbox: 1.8 wide and 150 pixels high, on the top and the bottom edge.
            EXPECT_NEAR(c->GetSize().x, 1.8f, 1e-4);
            EXPECT_NEAR(c->GetSize().y, barHeight, 1e-4);
            EXPECT_NEAR(c->GetPosition().x, origin.x, 1e-4);
            // Y falls downward. The bottom bar's top edge is one bar height above the screen's
            // lower edge, which sits at origin.y - screen.y.
            const float top = row.id == STORY_BAR_TOP ? origin.y : origin.y - screen.y + barHeight;
            EXPECT_NEAR(c->GetPosition().y, top, 1e-4);
        } else if (row.id == STORY_COVER) {
            EXPECT_NEAR(c->GetPosition().x, origin.x, 1e-4);
            EXPECT_NEAR(c->GetPosition().y, origin.y, 1e-4);
            EXPECT_NEAR(c->GetSize().x, screen.x, 1e-4);
            EXPECT_NEAR(c->GetSize().y, screen.y, 1e-4);
        } else {
            EXPECT_NEAR(c->GetPosition().x, row.x, 1e-4);
            EXPECT_NEAR(c->GetPosition().y, row.y, 1e-4);
        }
        if (row.caption) {
            const cText* text = cText::AsText(c);
            ASSERT_NE(text, nullptr);
            // Every caption shares one text format and a 1.2 by 0.4 box.
            EXPECT_EQ(text->GetFormat(), 17);
            EXPECT_NEAR(c->GetSize().x, 1.2f, 1e-4);
            EXPECT_NEAR(c->GetSize().y, 0.4f, 1e-4);
        }
    }
    // The lower rope hangs upside down; the skip button ends the story.
    EXPECT_NE(Component(MENU_STORY, STORY_ROPE_BOTTOM)->GetCornerUV(0).y,
              Component(MENU_STORY, STORY_ROPE_TOP)->GetCornerUV(0).y);
    EXPECT_EQ(Component(MENU_STORY, STORY_SKIP_BUTTON)->GetEventId(iGUIComponent::EVENT_CLICK), EV_SKIP_STORY);
}

// Two seconds into a hold step every fade of the step before has ended: one caption and one picture
// are up, every other one is down.
struct ShownRow {
    int step;  // a hold step (the end step last)
    int caption;
    int picture;
};

TEST_F(Chapter1CartridgeTest, EachHoldStepShowsItsCaptionOverItsPicture) {
    // Hold steps are the odd indices from 3 to 31. Each picture stays up across several captions,
    // for example picture 0 across 201, 202 and 2020.
    const std::vector<ShownRow> rows = {
        {3, 201, 0},   {5, 202, 0},   {7, 2020, 0},  {9, 203, 1},   {11, 2030, 1},
        {13, 204, 1},  {15, 205, 2},  {17, 206, 2},  {19, 207, 2},  {21, 208, 3},
        {23, 209, 3},  {25, 210, 4},  {27, 211, 4},  {29, 212, 4},  {31, 213, 5}};
    // The title, 200, is included so that it is checked to be down at every hold step.
    const int captions[] = {200, 201, 202, 2020, 203, 2030, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213};
    StartChapter(true);
    for (const ShownRow& row : rows) {
        SCOPED_TRACE(row.step);
        ASSERT_TRUE(RunToStep(row.step, 1000));
        ASSERT_EQ(chapter->Story().GetSequence().GetIndex(), row.step);
        // At 0.01 s a frame, 215 frames is 2.15 s, just past the 2-s fade of the step before.
        Frames(215);
        for (int id : captions) EXPECT_NEAR(Alpha(id), id == row.caption ? 1.0f : 0.0f, 1e-3) << id;
        for (int id = 0; id < 6; ++id) EXPECT_NEAR(Alpha(id), id == row.picture ? 1.0f : 0.0f, 1e-3) << id;
        EXPECT_NEAR(Alpha(STORY_ROPE_TOP), 1.0f, 1e-3);
        EXPECT_NEAR(Alpha(STORY_ROPE_BOTTOM), 1.0f, 1e-3);
        EXPECT_NEAR(Alpha(STORY_COVER), 0.0f, 1e-3);
        EXPECT_NEAR(Alpha(STORY_SKIP_BUTTON), 1.0f, 1e-3);
    }
}

TEST_F(Chapter1CartridgeTest, AClickInTheEndStepEndsTheStoryFastWithTheSkipProfile) {
    StartChapter(true);
    // Step 31 is the last one, the 10-s end step.
    ASSERT_TRUE(RunToStep(31, 16000));
    Frames(10);
    spy->Clear();
    // Later waits look only at records from this index on, so events from before the click do not
    // count.
    const int mark = static_cast<int>(g_recorded.size());
    const double clickedAt = m_seconds;
    // Component 0 is picture 0. The click lands on the story itself, not on the skip button.
    ASSERT_TRUE(Click(MENU_STORY, 0));
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER1_START, 100, mark));
    // The cover's fade ran at the fast speed, and the stop used the short fade-out.
    EXPECT_LT(m_seconds - clickedAt, 0.5);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
}

struct StepRow {
    int event;
    float seconds;
    bool skippable;
};

TEST_F(Chapter1CartridgeTest, TheTimelineHasItsThirtyTwoStepsWithTheirLengths) {
    // F is the 2-s fade length and H the 6.1-s hold length. After step 0, even steps fade and
    // cannot be skipped, and odd steps hold and can be. Step 1 is a skippable 2-s step.
    constexpr float F = 2.0f, H = 6.1f;
    const std::vector<StepRow> expected = {
        {5000, 0.0f, false}, {5001, F, true},   {5002, F, false},  {5003, H, true},   {5004, F, false},
        {50040, H, true},    {50041, F, false}, {5005, H, true},   {5006, F, false},  {5007, H, true},
        {50070, F, false},   {50071, H, true},  {5008, F, false},  {5009, H, true},   {5010, F, false},
        {5011, H, true},     {5012, F, false},  {5013, H, true},   {5014, F, false},  {5015, H, true},
        {5016, F, false},    {5017, H, true},   {5018, F, false},  {5019, H, true},   {5020, F, false},
        {5021, H, true},     {5022, F, false},  {5023, H, true},   {5024, F, false},  {5025, H, true},
        {5026, F, false},    {5027, 10.0f, true}};
    StartChapter(true);
    cTimedSequence& sequence = chapter->Story().GetSequence();
    // The count is asserted before expected[i] and GetStep(i) are indexed.
    ASSERT_EQ(sequence.GetCount(), 32);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        const cTimedStep* step = sequence.GetStep(i);
        EXPECT_EQ(step->event, expected[i].event);
        EXPECT_NEAR(step->duration, expected[i].seconds, 1e-4);
        EXPECT_EQ(step->skippable, expected[i].skippable);
    }
}

TEST_F(Chapter1CartridgeTest, UntouchedTheStoryEndsAfterItsStepsAndTheCoverThenOpensTheDeckHub) {
    StartChapter(true);
    const double begun = m_seconds;
    // Step 14 is the fade into picture 2; from the caption rows, step 15 holds caption 205 over
    // picture 2.
    ASSERT_TRUE(RunToStep(14, 8000));
    // Picture 2 has come in, turning from -0.32 radians, while picture 1 went out.
    Frames(250);
    EXPECT_NEAR(Alpha(2), 1.0f, 1e-3);
    EXPECT_NEAR(Alpha(1), 0.0f, 1e-3);
    // After its fade the picture is still turned back from zero, so the rotation ends below 0.
    EXPECT_LT(Component(MENU_STORY, 2)->GetRotation(), 0.0f);
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER1_START, 20000));
    // 16 fades of 2 s, 14 holds of 6.1 s, the 10-s end step and the cover's 2-s fade, a frame late each.
    EXPECT_NEAR(m_seconds - begun, 129.4 + 0.2, 0.35);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    // Unlike a skip or a click in the end step, an untouched story never switches to the skipped
    // music profile.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE), 0);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100));
    EXPECT_NE(Current(DECK), nullptr);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
    EXPECT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);
}

TEST_F(Chapter1CartridgeTest, AClickShortensAHoldStepAndTheNextFadeButNotAFadeStep) {
    StartChapter(true);
    // Step 2 is a fade step. The click below must leave both the index and step 3's length alone.
    ASSERT_TRUE(RunToStep(2));
    Frames(10);
    // Step 2 fades: a click changes nothing.
    ASSERT_TRUE(Click(MENU_STORY, 0));
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 2);
    EXPECT_NEAR(chapter->Story().GetSequence().GetStep(3)->duration, 6.1f, 1e-4);

    ASSERT_TRUE(RunToStep(3));
    Frames(10);
    // Step 3 holds caption 201: the click ends it, caption 201 goes in 0.4 s and step 4 lasts 0.4 s.
    ASSERT_TRUE(Click(MENU_STORY, 0));
    // A click during hold step 3 moves the index to 4 at once and marks the sequence fast. Only
    // step 4's length drops to 0.4 s.
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 4);
    EXPECT_TRUE(chapter->Story().GetSequence().IsFast());
    EXPECT_NEAR(chapter->Story().GetSequence().GetStep(4)->duration, 0.4f, 1e-4);
    // 45 frames is 0.45 s, longer than step 4's 0.4 s, so caption 201 is down and step 5 has
    // begun.
    Frames(45);
    EXPECT_NEAR(Alpha(201), 0.0f, 1e-3);
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), 5);
    // Step 5 runs at normal speed again: caption 202 takes its 2 s.
    EXPECT_FALSE(chapter->Story().GetSequence().IsFast());
    // 100 frames is 1 s into caption 202's 2-s fade, so its alpha lies near the middle, between
    // 0.3 and 0.7.
    Frames(100);
    EXPECT_GT(Alpha(202), 0.3f);
    EXPECT_LT(Alpha(202), 0.7f);
}

TEST_F(Chapter1CartridgeTest, TheSkipButtonEndsTheStoryFastAndTheStoryIsNotToldAgain) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(8));
    ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
    EXPECT_FALSE(chapter->IsStoryRunning());
    EXPECT_GE(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE, MUSIC_PROFILE_STORY_SKIPPED), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    const double skippedAt = m_seconds;
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER1_START, 100));
    EXPECT_LT(m_seconds - skippedAt, 0.5);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 100));
    EXPECT_NE(Current(DECK), nullptr);
    // Only the skip posts the start; the timeline does not post it a second time.
    EXPECT_EQ(RecordedCount(EV_CHAPTER1_START), 1);

    // The chapter left and started again: straight onto the deck.
    chapter->Unregister();
    // This passes the profile's flag, which the first start cleared, so the chapter starts as a
    // later visit.
    StartChapter(profile->GetChapterFirstPlay(CHAPTER1_INDEX) == 1);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_NE(Current(DECK), nullptr);
}

TEST_F(Chapter1CartridgeTest, FocusLossFreezesTheStoryOnlyWhileItRuns) {
    StartChapter(true);
    ASSERT_TRUE(RunToStep(3));
    const int index = chapter->Story().GetSequence().GetIndex();
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_TRUE(chapter->Story().IsPaused());
    // Pausing the story posts one frame-timer restore.
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);
    // 1000 frames is 10 s, longer than any hold step, yet the index must not move while paused.
    Frames(1000);
    EXPECT_EQ(chapter->Story().GetSequence().GetIndex(), index);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(chapter->Story().IsPaused());
    // After the resume the sequence advances again, to the next step within 700 frames.
    ASSERT_TRUE(RunToStep(index + 1, 700));

    ASSERT_TRUE(Click(MENU_STORY, STORY_SKIP_BUTTON));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200));
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    // Once the story has ended, a pause leaves it alone and posts no second restore, so the count
    // stays at 1.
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
    bool interactive;           // EV_LEVEL_INTERACTIVE, else EV_LEVEL_INACTIVE
    bool taskRows;              // the task-row restart
    bool sceneChange;           // EV_SCENE_CHANGE (not on travel back, nor on a scene's own exit)
    std::vector<int> unloaded;  // the scenes whose Unload ran
};

// Arriving at the deck unloads every other scene.
const std::vector<int> kAllButDeck = {GALLEY, HOLD, CABIN_DOOR, WORD_LOCK, JIGSAW, CABIN_HUB};
// Arriving at the cabin hub unloads only the word lock, the jigsaw and the deck; the galley, hold
// and cabin door stay loaded.
const std::vector<int> kLeaveForCabinHub = {WORD_LOCK, JIGSAW, DECK};

class Chapter1SwitchTest : public Chapter1CartridgeTest, public ::testing::WithParamInterface<RowCase> {};

// Travel back with value 0 or -5 lands on the deck in the same form as TAG_CHAPTER1_BACK_GAME1.
INSTANTIATE_TEST_SUITE_P(
    Rows, Chapter1SwitchTest,
    ::testing::Values(
        RowCase{"DeckToGalley", DECK, EV_CHAPTER1_GO_GAME2, -1, GALLEY, EV_CLICK_RATE_ON, true, true, true, {DECK}},
        RowCase{"DeckToHold", DECK, EV_CHAPTER1_GO_GAME3, -1, HOLD, EV_CLICK_RATE_ON, true, true, true, {DECK}},
        RowCase{"DeckToCabinDoor", DECK, EV_CHAPTER1_GO_GAME4, -1, CABIN_DOOR, EV_CLICK_RATE_ON, true, true, true,
                {DECK}},
        RowCase{"DeckToCabinHub", DECK, EV_CHAPTER1_GO_ISS, -1, CABIN_HUB, EV_CLICK_RATE_ON, true, false, true,
                kLeaveForCabinHub},
        RowCase{"CabinHubToWordLock", CABIN_HUB, EV_CHAPTER1_GO_GAME5, -1, WORD_LOCK, EV_CLICK_RATE_OFF, true, false,
                true, {CABIN_HUB}},
        RowCase{"CabinHubToJigsaw", CABIN_HUB, EV_CHAPTER1_GO_GAME6, -1, JIGSAW, EV_CLICK_RATE_OFF, true, false, true,
                {CABIN_HUB}},
        RowCase{"GalleyExitToDeck", GALLEY, EV_CHAPTER1_TO_GAME1, -1, DECK, 0, false, false, false, kAllButDeck},
        RowCase{"WordLockExitToDeck", WORD_LOCK, EV_CHAPTER1_TO_GAME1, -1, DECK, 0, false, false, false, kAllButDeck},
        RowCase{"JigsawExitToCabinHub", JIGSAW, EV_CHAPTER1_TO_ISS, -1, CABIN_HUB, EV_CLICK_RATE_ON, true, false, false,
                kLeaveForCabinHub},
        RowCase{"TravelBackFromCabinHub", CABIN_HUB, EV_TRAVEL_BACK, TAG_CHAPTER1_BACK_GAME1, DECK, 0, false, false,
                false, kAllButDeck},
        RowCase{"TravelBackAtZero", HOLD, EV_TRAVEL_BACK, 0, DECK, 0, false, false, false, kAllButDeck},
        RowCase{"TravelBackNegative", CABIN_DOOR, EV_TRAVEL_BACK, -5, DECK, 0, false, false, false, kAllButDeck},
        RowCase{"TravelBackFromWordLock", WORD_LOCK, EV_TRAVEL_BACK, TAG_CHAPTER1_BACK_ISS, CABIN_HUB,
                EV_CLICK_RATE_ON, true, false, false, kLeaveForCabinHub},
        RowCase{"TravelBackFromJigsaw", JIGSAW, EV_TRAVEL_BACK, TAG_CHAPTER1_BACK_ISS, CABIN_HUB, EV_CLICK_RATE_ON,
                true, false, false, kLeaveForCabinHub}),
    CaseName());

TEST_P(Chapter1SwitchTest, TheRowEntersItsSceneInItsForm) {
    const RowCase& c = GetParam();
    // Every row starts from a later visit, so no story is in the way.
    StartChapter(false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    if (c.from != DECK) {
        // Jump moves from the deck hub to the row's start scene before the counts are taken.
        ASSERT_TRUE(Jump(DECK, c.from));
    }
    // Unload counts taken before the post, so that only the row's own unloads are compared.
    const std::map<int, int> before = Unloads();
    const int mark = static_cast<int>(g_recorded.size());

    g_eventQueue.PostEvent(c.event, nullptr, c.value);
    // The chapter fades out on a hotspot and on travel back; a scene's exit comes after its own fade.
    const bool exit = c.event == EV_CHAPTER1_TO_GAME1 || c.event == EV_CHAPTER1_TO_ISS;
    // A clock pause is posted right away only for hotspots and travel back, not for a scene's
    // exit.
    EXPECT_EQ(RecordedIndexOf(EV_CLOCK_PAUSE, mark) >= 0, !exit);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 300, mark));
    Frames(3);
    EXPECT_NE(Current(c.target), nullptr);
    std::vector<int> unloaded;
    // The map iterates in ascending id order, which is why the expected list is sorted before the
    // comparison.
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
    // Each switch posts at most one click-rate change.
    EXPECT_EQ(clickRates, c.clickRate ? std::vector<int>{c.clickRate} : std::vector<int>{});
    EXPECT_EQ(interactive, c.interactive ? 1 : 0);
    // Exactly one of interactive and inactive is posted per switch.
    EXPECT_EQ(inactive, c.interactive ? 0 : 1);
    EXPECT_EQ(restarts, c.taskRows ? 1 : 0);
    EXPECT_EQ(sceneChanges, c.sceneChange ? 1 : 0);
    // The chapter base must have reported no error under this code during the switch.
    EXPECT_EQ(Errors("cChapterCartridge", 36), 0);
}

TEST_F(Chapter1CartridgeTest, APuzzleEntersOnlyOnTheNextUpdatesCopyOfItsFadeFinish) {
    StartChapter(false);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 60, 0));
    ASSERT_TRUE(Jump(DECK, CABIN_HUB));
    const int mark = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(EV_CHAPTER1_GO_GAME5, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
    // The first copy of the fade finish, posted with -1, does not enter the puzzle. Only the copy
    // that follows, with the enter value, loads the word lock and sets the click rate.
    ExpectInOrder({{EV_CHAPTER1_GO_GAME5}, {EV_SCENE_CHANGE}, {EV_CHAPTER1_GAME5_FADED, ANY, -1},
                   {EV_CHAPTER1_GAME5_FADED, nullptr, CHAPTER1_PUZZLE_ENTER_VALUE}, {EV_CLICK_RATE_OFF},
                   {EV_LEVEL_INTERACTIVE}, {EV_LEVEL_ENTERED}});
    EXPECT_EQ(chapter->Stub(WORD_LOCK)->loads, 1);
    // A stale copy with the enter value finds nothing waiting.
    g_eventQueue.PostEvent(EV_CHAPTER1_GAME5_FADED, nullptr, CHAPTER1_PUZZLE_ENTER_VALUE);
    g_eventQueue.PostEvent(EV_CHAPTER1_ENTER_GAME2, nullptr, -1);
    Frames(5);
    // Neither the stale copy nor the galley enter post loads anything, and the word lock stays
    // current.
    EXPECT_EQ(chapter->Stub(WORD_LOCK)->loads, 1);
    EXPECT_EQ(chapter->Stub(GALLEY)->loads, 0);
    EXPECT_NE(Current(WORD_LOCK), nullptr);
}

}  // namespace

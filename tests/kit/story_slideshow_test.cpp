// The story slideshow run by a small owner cartridge through the engine: its steps at their times,
// hurrying a skippable step by a click or Escape, the skip event, the focus pause, and the book form
// (music of its own, begun long after Load).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/play/cStorySlideshow.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"

namespace {

using namespace twtest;

constexpr int CART_STORY_OWNER = 909501;
constexpr int EV_TEST_STORY_DONE = 909502;
constexpr int MENU_TEST_BOOK = 909503;
constexpr int EV_TEST_BOOK_SKIP = 909504;

constexpr CaptionRow kCaptions[] = {{200, L"story0", FONT_STORY_TITLE}, {201, L"story1"}, {202, L"story2"}};
constexpr const wchar_t* kPictures[] = {L"data/teststory/0.jpg"};
// With g_storyFadeTime 2 and the story's hold 3, the events come at 0, 2, 4, 7, 9 and 12 s.
constexpr StoryStep kSteps[] = {
    {5000, STEP_SECONDS, 0.0f},      {5001, STEP_FADE, 1.0f, true}, {5002, STEP_FADE},
    {5003, STEP_HOLD, 1.0f, true},   {5004, STEP_FADE},             {5011, STEP_SECONDS, 3.0f, true},
};
constexpr StoryAction kActions[] = {
    {5000, STORY_IN, 200},
    {5000, STORY_IN, STORY_SKIP_BUTTON},
    {5001, STORY_OUT, 200},
    {5002, STORY_SET, STORY_COVER, 1.0f},
    {5002, STORY_FADE, STORY_COVER, 1.0f, 0.0f, 0.0f},
    {5002, STORY_SET, 0, 1.0f},
    {5002, STORY_ZOOM, 0, 1.0f, 0.79f, 24.0f},
    {5002, STORY_SET, 201, 1.0f},
    {5003, STORY_OUT, 201},
    {5004, STORY_IN, 202},
    {5011, STORY_END},
};
constexpr StoryDesc kStory{.pictures = kPictures,
                           .captions = kCaptions,
                           .holdTime = 3.0f,
                           .steps = kSteps,
                           .actions = kActions,
                           .finishEvent = EV_TEST_STORY_DONE};
// Times of the step events above, in order.
const std::vector<double> kStepTimes = {0.0, 2.0, 4.0, 7.0, 9.0, 12.0};

// The book: its own menu and skip event, no music of its own.
constexpr StoryDesc kBook{.menu = MENU_TEST_BOOK,
                          .pictures = kPictures,
                          .captions = kCaptions,
                          .skipEvent = EV_TEST_BOOK_SKIP,
                          .music = -1,
                          .holdTime = 3.0f,
                          .steps = kSteps,
                          .actions = kActions,
                          .finishEvent = EV_TEST_STORY_DONE};

// An owner as the chapter cartridges and the deck are: the story gets Update and every event first.
class StoryOwner : public iCartridge {
public:
    explicit StoryOwner(const StoryDesc& desc) : story(desc) {}
    void Load() override { story.Load(); }
    void Activate() override {}
    void Deactivate() override {}
    void Update() override { story.Update(); }
    void OnEvent(int id, void* data, int value) override {
        if (!story.OnEvent(id, data, value)) passed.push_back(id);
    }
    void Unload() override { story.Unload(); }

    cStorySlideshow story;
    std::vector<int> passed;  // what the story left to its owner
};

class StorySlideshowTest : public cScreenTest {
protected:
    StorySlideshowTest() : cScreenTest("kit", true) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        m_savedHold = g_storyHoldTime;
    }
    void TearDown() override {
        if (owner) owner->Unregister();
        owner.reset();
        g_storyHoldTime = m_savedHold;
        cScreenTest::TearDown();
    }

    void Start(const StoryDesc& desc = kStory, bool music = true) {
        owner = std::make_unique<StoryOwner>(desc);
        owner->Register(CART_STORY_OWNER);
        g_cartridgeManager.ActivateCartridge(CART_STORY_OWNER);
        owner->story.Begin(music);
        m_start = m_seconds;
    }

    iGUIComponent* Story(int id, int menu = MENU_STORY) const { return Component(menu, id); }
    int Index() const { return owner->story.GetSequence().GetIndex(); }

    // Runs frames until `until` seconds of story time and gives the story time at which each step
    // event fired (the index moved), counted from Start.
    std::vector<double> RunAndTrace(double until, const std::function<void(double)>& atEachFrame = {}) {
        std::vector<double> fired;
        while (m_seconds - m_start < until - 1e-9) {
            const int before = Index();
            Frame();
            for (int i = before; i < Index(); ++i) fired.push_back(m_seconds - m_start);
            if (atEachFrame) atEachFrame(m_seconds - m_start);
        }
        return fired;
    }

    std::unique_ptr<StoryOwner> owner;
    double m_start = 0.0;
    float m_savedHold = 0.0f;
};

// A step counts its time from the frame after the previous one ended, in float frame times, so each
// may end a frame late: the allowance grows by a frame per step.
void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.015 + 0.01 * static_cast<double>(i)) << "step " << i;
}

TEST_F(StorySlideshowTest, LoadBuildsTheFrameHiddenButForTheBarsAndNothingRunsBeforeBegin) {
    owner = std::make_unique<StoryOwner>(kStory);
    owner->Register(CART_STORY_OWNER);
    g_cartridgeManager.ActivateCartridge(CART_STORY_OWNER);
    EXPECT_FLOAT_EQ(g_storyHoldTime, 3.0f);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, SOUND_STORY_MUSIC), 1);

    struct Row {
        int id;
        float alpha;
    };
    for (const Row& row : {Row{0, 0.0f}, Row{STORY_BAR_TOP, 1.0f}, Row{STORY_BAR_BOTTOM, 1.0f},
                           Row{STORY_ROPE_TOP, 0.0f}, Row{STORY_ROPE_BOTTOM, 0.0f}, Row{200, 0.0f}, Row{201, 0.0f},
                           Row{202, 0.0f}, Row{STORY_COVER, 0.0f}, Row{STORY_SKIP_BUTTON, 0.0f}}) {
        iGUIComponent* c = Story(row.id);
        ASSERT_NE(c, nullptr) << row.id;
        EXPECT_FLOAT_EQ(c->GetAlpha(), row.alpha) << row.id;
    }
    // The title stands on the upper line, the other captions on the lower one.
    EXPECT_GT(Story(200)->GetCenter().y, Story(201)->GetCenter().y);
    EXPECT_FLOAT_EQ(Story(201)->GetCenter().y, Story(202)->GetCenter().y);
    EXPECT_TRUE(RepeatedIds(MENU_STORY).empty());

    // Loaded, not begun: frames pass and no step runs; a click is not the story's.
    Frames(300);
    EXPECT_EQ(Index(), 0);
    EXPECT_FALSE(owner->story.IsRunning());
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
    EXPECT_EQ(owner->passed, std::vector<int>{EV_MOUSE_LEFT_UP});
}

TEST_F(StorySlideshowTest, StepsFireAtTheirTimesAndTheEndFadesTheCoverWithTheFinishEvent) {
    Start();
    EXPECT_TRUE(gui->IsMenuShown(MENU_STORY));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
    ASSERT_NE(spy->Last(cSoundEngine::CALL_PLAY_SCENE), nullptr);
    EXPECT_EQ(spy->Last(cSoundEngine::CALL_PLAY_SCENE)->tracks.at(0), SOUND_STORY_MUSIC);

    ExpectTimes(RunAndTrace(12.1), kStepTimes);
    // 5002 set the picture and caption 201 at once; 5003 faded 201 out over 2 s, 5004 brought 202 in.
    EXPECT_FLOAT_EQ(Story(0)->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Story(201)->GetAlpha(), 0.0f);
    EXPECT_NEAR(Story(202)->GetAlpha(), 1.0f, 0.01f);
    EXPECT_FALSE(owner->story.IsRunning());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_SCENE_PROFILE), 0);  // not hurried: profile 105 stays

    // The cover takes the normal 2 s to black, then the finish event, once.
    const int done = RecordedIndexOf(EV_TEST_STORY_DONE);
    EXPECT_EQ(done, -1);
    RunAndTrace(13.9);
    EXPECT_EQ(RecordedCount(EV_TEST_STORY_DONE), 0);
    RunAndTrace(14.1);
    EXPECT_EQ(RecordedCount(EV_TEST_STORY_DONE), 1);
    EXPECT_FLOAT_EQ(Story(STORY_COVER)->GetAlpha(), 1.0f);
}

struct HurryCase {
    const char* name;
    int id;
    int param;
    double at;
    std::vector<double> times;  // of the step events
};

class StoryHurryTest : public StorySlideshowTest, public ::testing::WithParamInterface<HurryCase> {};

// A click during step 1 (skippable) ends it at the next frame and the next fade step takes a fifth
// of its time; during step 2 (a fade) it changes nothing; a key's event under the mouse's id is no
// click; Escape's key-up is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryHurryTest,
    ::testing::Values(HurryCase{"ClickOnSkippableStep", EV_MOUSE_LEFT_UP, -1, 0.5, {0.0, 0.51, 0.91, 3.91, 5.91, 8.91}},
                      HurryCase{"ClickOnFadeStep", EV_MOUSE_LEFT_UP, -1, 3.0, {0.0, 2.0, 4.0, 7.0, 9.0, 12.0}},
                      HurryCase{"EscapeKeyUp", EV_KEY_ESCAPE, PARAM_KEY_UP, 0.5, {0.0, 0.51, 0.91, 3.91, 5.91, 8.91}},
                      HurryCase{"KeyUpUnderMouseId", EV_MOUSE_LEFT_UP, PARAM_KEY_UP, 0.5, {0.0, 2.0, 4.0, 7.0, 9.0, 12.0}},
                      HurryCase{"CharUnderMouseId", EV_MOUSE_LEFT_UP, PARAM_CHAR, 0.5, {0.0, 2.0, 4.0, 7.0, 9.0, 12.0}},
                      HurryCase{"ClickOnHoldStep", EV_MOUSE_LEFT_UP, -1, 5.0, {0.0, 2.0, 4.0, 5.01, 5.41, 8.41}}),
    CaseName());

TEST_P(StoryHurryTest, OnlyASkippableStepIsHurried) {
    const HurryCase& c = GetParam();
    Start();
    std::vector<double> times = RunAndTrace(c.at);
    g_eventQueue.PostEvent(c.id, nullptr, c.param);
    std::vector<double> rest = RunAndTrace(13.0);
    times.insert(times.end(), rest.begin(), rest.end());
    ExpectTimes(times, c.times);
}

TEST_F(StorySlideshowTest, AHurriedStepRunsItsFadesAtTheFastSpeed) {
    Start();
    RunAndTrace(0.5);
    // Caption 200 is fading in; the click ends step 1, whose event fades it out in 0.4 s, not 2 s.
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
    RunAndTrace(0.52);
    ASSERT_EQ(Index(), 2);
    const float from = Story(200)->GetAlpha();
    EXPECT_GT(from, 0.0f);
    RunAndTrace(0.52 + 0.2);
    EXPECT_NEAR(Story(200)->GetAlpha(), from / 2.0f, 0.08f);
    RunAndTrace(0.52 + 0.45);
    EXPECT_FLOAT_EQ(Story(200)->GetAlpha(), 0.0f);
}

TEST_F(StorySlideshowTest, SkipEventEndsAtOnceWithShortFadesAndProfile107AndASecondSkipDoesNothing) {
    Start();
    RunAndTrace(5.0);
    g_eventQueue.PostEvent(EV_SKIP_STORY, nullptr, -1);
    EXPECT_FALSE(owner->story.IsRunning());
    // The skip gives the music profile 107, and so does the end step, which finds the story fast.
    const std::vector<int> skipped{MUSIC_PROFILE_STORY_SKIPPED, MUSIC_PROFILE_STORY_SKIPPED};
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_SET_SCENE_PROFILE), skipped);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    g_eventQueue.PostEvent(EV_SKIP_STORY, nullptr, -1);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_SET_SCENE_PROFILE), skipped);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);

    RunAndTrace(5.35);
    EXPECT_EQ(RecordedCount(EV_TEST_STORY_DONE), 0);
    RunAndTrace(5.45);
    EXPECT_EQ(RecordedCount(EV_TEST_STORY_DONE), 1);
    EXPECT_FLOAT_EQ(Story(STORY_COVER)->GetAlpha(), 1.0f);
    // Nothing of the story runs on: no further step, no second finish.
    RunAndTrace(20.0);
    EXPECT_EQ(RecordedCount(EV_TEST_STORY_DONE), 1);
    EXPECT_EQ(Index(), static_cast<int>(kStepTimes.size()));
}

TEST_F(StorySlideshowTest, ClickOnTheLastHoldEndsWithShortFadesAndProfile107) {
    Start();
    RunAndTrace(10.0);
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
    RunAndTrace(10.02);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_SET_SCENE_PROFILE), std::vector<int>{MUSIC_PROFILE_STORY_SKIPPED});
    RunAndTrace(10.5);
    EXPECT_EQ(RecordedCount(EV_TEST_STORY_DONE), 1);
}

TEST_F(StorySlideshowTest, FocusPauseFreezesTheStoryAndResumeGoesOnWhereItStood) {
    Start();
    RunAndTrace(1.0);
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_TRUE(owner->story.IsPaused());
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);  // already paused: nothing more
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 1);

    const float alpha = Story(200)->GetAlpha();
    RunAndTrace(6.0);
    EXPECT_EQ(Index(), 1);
    EXPECT_FLOAT_EQ(Story(200)->GetAlpha(), alpha);

    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(owner->story.IsPaused());
    // Step 1 had run 1 s of its 2 (from the frame after step 0) before the pause.
    ExpectTimes(RunAndTrace(7.5), {7.01});
    EXPECT_NE(Story(200)->GetAlpha(), alpha);
}

TEST_F(StorySlideshowTest, FocusEventsAfterTheStoryAreNotItsOwn) {
    Start();
    g_eventQueue.PostEvent(EV_SKIP_STORY, nullptr, -1);
    RunAndTrace(1.0);
    owner->passed.clear();
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(owner->story.IsPaused());
    EXPECT_EQ(RecordedCount(EV_RESTORE_FRAME_TIMER), 0);
    EXPECT_EQ(owner->passed, (std::vector<int>{EV_PAUSE, EV_RESUME}));
}

TEST_F(StorySlideshowTest, ReleasedDuringTheFocusPauseItGivesTheTimersBack) {
    Start();
    RunAndTrace(1.0);
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    ASSERT_FLOAT_EQ(g_levelClock.GetSpeed(), 0.0f);
    owner->passed.clear();
    owner->story.Release();
    EXPECT_FLOAT_EQ(g_levelClock.GetSpeed(), 1.0f);
    EXPECT_FALSE(owner->story.IsPaused());
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);  // no longer the story's
    EXPECT_EQ(owner->passed, std::vector<int>{EV_RESUME});
}

TEST_F(StorySlideshowTest, TheBookLoadsNoMusicBeginsLateAndSkipsWithItsOwnEvent) {
    owner = std::make_unique<StoryOwner>(kBook);
    owner->Register(CART_STORY_OWNER);
    g_cartridgeManager.ActivateCartridge(CART_STORY_OWNER);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD), 0);
    ASSERT_NE(gui->GetMenu(MENU_TEST_BOOK), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);

    Frames(500);  // the deck is played meanwhile
    owner->story.Begin(false);
    m_start = m_seconds;
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 0);
    ExpectTimes(RunAndTrace(4.5), {0.0, 2.0, 4.0});

    g_eventQueue.PostEvent(EV_SKIP_STORY, nullptr, -1);  // the chapter story's button: not the book's
    EXPECT_TRUE(owner->story.IsRunning());
    g_eventQueue.PostEvent(EV_TEST_BOOK_SKIP, nullptr, -1);
    EXPECT_FALSE(owner->story.IsRunning());
    // The book's music (played by its owner) gets the short fade-out all the same.
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_SET_SCENE_PROFILE),
              (std::vector<int>{MUSIC_PROFILE_STORY_SKIPPED, MUSIC_PROFILE_STORY_SKIPPED}));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    RunAndTrace(5.0);
    EXPECT_EQ(RecordedCount(EV_TEST_STORY_DONE), 1);
}

TEST_F(StorySlideshowTest, ReleaseEndsTheStoryAndUnloadDeletesTheMenuHarmlesslyTwice) {
    Start();
    RunAndTrace(2.5);
    owner->story.Release();
    EXPECT_FALSE(gui->IsMenuShown(MENU_STORY));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);
    EXPECT_FALSE(owner->story.IsRunning());
    // A late click or a stale step event finds nothing.
    const float alpha = Story(201)->GetAlpha();
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
    owner->OnEvent(5003, nullptr, -1);
    EXPECT_FLOAT_EQ(Story(201)->GetAlpha(), alpha);

    owner->story.Unload();
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    owner->story.Unload();
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_STORY_MUSIC), 1);

    cStorySlideshow never(kStory);
    never.Unload();
    EXPECT_FALSE(never.IsLoaded());
}

}  // namespace

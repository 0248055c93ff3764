// The second hub on a small cabin-like table, entered through the chapter's enter half: the values it
// announces, the task text only after the fade-in, the exits opened from the profile (real clicks),
// only panel 0 answered, the tick post, and where its menu takes input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/cHubScene.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using menutables::ComponentSpec;

// Test-only ids for the hub's cartridge and menu and for the events its hotspots post; EnterDesc
// enters the scene under CART_HUB, and TakesClick clicks inside MENU_HUB.
constexpr int CART_HUB = 909731;
constexpr int MENU_HUB = 909732;
constexpr int EV_TO_LOCK = 909733;
constexpr int EV_TO_JIGSAW = 909734;
constexpr int EV_LEFT_PROBE = 909735;
constexpr int EV_UNDER = 909736;
constexpr int EV_OVER = 909737;
constexpr int EV_HUB_TICK = 909738;
constexpr int BACK_TO_DECK = 104359;
// Game numbers within chapter 0: the exit test sets their completed flags through
// GetGameProgress(0, ...), and kExits lists them in openWhileAnyUnfinished.
constexpr int WORD_LOCK = 4;
constexpr int JIGSAW = 5;

// The sparkle's emitter preset; the tests only check whether component 22, built from it, is
// active.
const menutables::EmitterSpec kSparkle{L"data/kit/fx1.png", {0.01f, 0.01f}, {0.0f, 0.0f},   {0.7f, 1.3f},
                                       {0.015f, 0.02f},     {0.03f, 0.04f}, {0.0f, 0.0f},   {0.0f, 0.0f},
                                       {0.4f, 0.4f},        0.0f,           8,              0,
                                       {0.0f, 1.0f},        {0.0f, 0.0f},   {1.0f, 1.0f},   256,
                                       false};
const EmitterRow kSparkleRow{.preset = &kSparkle};

// A centred 0.1 by 0.1 hotspot whose fixed hit box is that same square. For example, at (0.1,
// 0.15) the box runs from x 0.05, y 0.2 to x 0.15, y 0.1.
constexpr ComponentSpec Hotspot(int id, int click, float x, float y) {
    return ComponentSpec{.id = id, .kind = menutables::KIND_HOTSPOT, .click = click,
                         .place = menutables::PLACE_CENTRED, .at = {x, y}, .sizeMode = menutables::SIZE_GIVEN,
                         .size = {0.1f, 0.1f}, .hitMode = menutables::HIT_FIXED,
                         .hit = {x - 0.05f, y + 0.05f, x + 0.05f, y - 0.05f}};
}
// A plain, unclickable component with the same centred 0.1 square, used for the pictures that the
// exits show or hide.
constexpr ComponentSpec Picture(int id, float x, float y) {
    return ComponentSpec{.id = id, .place = menutables::PLACE_CENTRED, .at = {x, y},
                         .sizeMode = menutables::SIZE_GIVEN, .size = {0.1f, 0.1f}};
}

// The cabin: the word-lock exit with its sparkle and the picture shown once it is closed, the jigsaw
// exit with the picture shown while it is open; a probe over the HUD panel's strip and two hotspots
// on one another.
const ComponentRow kRows[] = {
    {.base = {.id = 10, .layer = 1000, .place = menutables::PLACE_SCREEN_ORIGIN,
              .sizeMode = menutables::SIZE_SCREEN}},
    {.base = Hotspot(23, EV_TO_LOCK, 0.1f, 0.15f)},
    {.base = {.id = 22, .kind = menutables::KIND_PARTICLES}, .emitter = &kSparkleRow},
    {.base = Picture(101, 0.1f, 0.35f)},
    {.base = Hotspot(21, EV_TO_JIGSAW, 0.1f, -0.15f)},
    {.base = Picture(102, 0.1f, -0.35f)},
    {.base = Hotspot(30, EV_LEFT_PROBE, -0.8f, 0.0f)},
    {.base = Hotspot(40, EV_UNDER, 0.5f, 0.0f)},
    {.base = Hotspot(41, EV_OVER, 0.5f, 0.0f)},
};
// Ties each exit hotspot to the components it drives. An exit is open while any listed game is
// unfinished. For the word lock, finishing game 4 stops sparkle 22, shows picture 101 and makes
// hotspot 23 ignore clicks. For the jigsaw, finishing game 5 hides picture 102 and makes hotspot
// 21 ignore clicks.
const ExitRow kExits[] = {
    {.hotspot = 21, .showWhenOpen = Ids(102), .openWhileAnyUnfinished = Ids(JIGSAW)},
    {.hotspot = 23, .emitters = Ids(22), .showWhenClosed = Ids(101), .openWhileAnyUnfinished = Ids(WORD_LOCK)},
};

// Without firstPanel, the cabin posts its task text by its own call, so no first-panel build is
// recorded. Without wholeScreenInput, the probe at x -0.8 is never reached. Without
// lastAddedFirst, hotspot 40 hears an overlapping click before 41. The announce test checks
// hudMode, back and stage against the params of the HUD mode, back button and stage-started
// events.
constexpr cSceneDesc kCabin{.kind = SCENE_SECOND_HUB, .chapter = 0, .game = 6, .cartridge = CART_HUB,
                            .menu = MENU_HUB, .stage = 6, .panel = 0, .hudMode = 2, .back = BACK_TO_DECK,
                            .music = {.ambience = 300013}, .announce = kAnnounceSecondHub, .rows = kRows};
// Chapter 3's: input everywhere, last added first, the task text through the queue.
constexpr cSceneDesc kChapter3{.kind = SCENE_SECOND_HUB, .chapter = 2, .game = 6, .cartridge = CART_HUB,
                               .menu = MENU_HUB, .stage = 62, .panel = 0, .hudMode = 2, .back = 106110,
                               .music = {.ambience = 300006}, .announce = kAnnounceSecondHub,
                               .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
                               .wholeScreenInput = true, .lastAddedFirst = true, .rows = kRows};

class HubSceneTest : public cSceneHarness {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // The two texts the announce test expects: the first for the chapter 0 cabin, the second
        // for chapter 3 (chapter index 2).
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0isstask0", L"Choose a door"},
                                                      {L"ch2isstask0", L"Choose a path"}}}));
    }
    void TearDown() override {
        // Clear the event hook first, then leave the entered scene while *scene still exists, and
        // only then destroy it before the harness tears down.
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterDesc(const cSceneDesc& d, int tickEvent = 0) {
        // Leaving first lets the looped cases enter a fresh cHubScene each time. The old scene is
        // left before the unique_ptr replaces it.
        cSceneHarness::Leave();
        scene = std::make_unique<cHubScene>(d, kExits, tickEvent);
        return Enter(*scene, d.cartridge, kEnterHub);
    }
    // A real click on the hotspot; true when its event came.
    bool TakesClick(int id, int event) {
        // Counting from the current total means events of this id recorded earlier do not make the
        // click look taken.
        const int before = Count(event);
        Click(MENU_HUB, id);
        return Count(event) > before;
    }

    // Owned by the fixture so it outlives each EnterDesc call until TearDown or the next entry.
    std::unique_ptr<cHubScene> scene;
};

struct AnnounceCase {
    const char* name;
    const cSceneDesc* desc;
    bool panelViaQueue;
    const wchar_t* text;
};

TEST_F(HubSceneTest, ActivateAnnouncesTheHubAndTheTaskTextFollowsTheFadeIn) {
    const AnnounceCase cases[] = {
        {"cabin, own call", &kCabin, false, L"Choose a door"},
        {"chapter 3, through the queue", &kChapter3, true, L"Choose a path"},
    };
    for (const AnnounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Recorded events and sound calls persist across loop iterations, so each case starts from
        // empty before checking exact counts and order.
        ClearRecordedEvents();
        spy->Clear();
        ASSERT_TRUE(EnterDesc(*c.desc));
        // The task text comes only after EV_LEVEL_SHOWN, which is the fade-in's end; HUD setup,
        // the back button and the stage start all come before it.
        ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                       {EV_HUD_MODE, ANY, 2},
                       {EV_BACK_BUTTON_ON, ANY, c.desc->back},
                       {EV_TASK_PANEL_CLEAR},
                       {EV_STAGE_STARTED, ANY, c.desc->stage},
                       {EV_LEVEL_ENTERED},
                       {EV_LEVEL_SHOWN},
                       {EV_TASK_TEXT}});
        EXPECT_EQ(Count(EV_TASK_TEXT), 1);
        // Chapter 3 routes its first panel through the queue, so one build with TASK_PANEL_FIRST
        // is recorded. The cabin posts the text directly and records none.
        EXPECT_EQ(RecordedCountWithParam(EV_TASK_PANEL_BUILD, TASK_PANEL_FIRST), c.panelViaQueue ? 1 : 0);
        EXPECT_TRUE(gui->IsMenuShown(MENU_HUB));
        // Exactly one scene music start per entry, carrying the descriptor's ambience id.
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
        ASSERT_NE(spy->Last(cSoundEngine::CALL_PLAY_SCENE), nullptr);
        EXPECT_EQ(spy->Last(cSoundEngine::CALL_PLAY_SCENE)->ambience, c.desc->music.ambience);

        const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(std::wstring(texts[0].request.text), c.text);
        // The task text's size, position and font are fixed and the same for both descriptors.
        EXPECT_FLOAT_EQ(texts[0].request.textSize.x, 0.26f);
        EXPECT_FLOAT_EQ(texts[0].request.textSize.y, 0.45f);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.x, -0.761f);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.09f);
        EXPECT_EQ(texts[0].request.textFont, FONT_TASK);
        // The hub shows only text, never a counter.
        EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    }
}

struct ExitCase {
    const char* name;
    bool lockDone, jigsawDone;
};

TEST_F(HubSceneTest, TheExitsOpenFromTheProfileOnEveryEntry) {
    const ExitCase cases[] = {
        {"neither done", false, false},
        {"word lock done", true, false},
        {"jigsaw done", false, true},
        {"both done", true, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are set before each entry, so every case checks that the exits are read from
        // the profile on entry, not kept from the previous iteration.
        profile->GetGameProgress(0, WORD_LOCK).completed = c.lockDone;
        profile->GetGameProgress(0, JIGSAW).completed = c.jigsawDone;
        ASSERT_TRUE(EnterDesc(kCabin));
        // Component 22 must have been built as a particle emitter from the KIND_PARTICLES row;
        // otherwise the cast yields null and the case stops.
        const auto* sparkle = dynamic_cast<const cParticleEmitter*>(Component(MENU_HUB, 22));
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->IsActive(), !c.lockDone);
        EXPECT_EQ(Component(MENU_HUB, 101)->IsVisible(), c.lockDone);
        EXPECT_EQ(Component(MENU_HUB, 102)->IsVisible(), !c.jigsawDone);
        // These are real clicks on the menu. A closed exit posts nothing, so its event count stays
        // the same.
        EXPECT_EQ(TakesClick(23, EV_TO_LOCK), !c.lockDone);
        EXPECT_EQ(TakesClick(21, EV_TO_JIGSAW), !c.jigsawDone);
    }
}

TEST_F(HubSceneTest, OnlyTheFirstTaskPanelIsAnswered) {
    ASSERT_TRUE(EnterDesc(kCabin));
    ClearRecordedEvents();
    // Every other panel value, plus the out-of-range -1 and 7, must produce no task output.
    // Results are checked right after PostEvent with no frame in between.
    for (int value : {TASK_PANEL_TEXT_COUNTER, TASK_PANEL_COUNTER, TASK_PANEL_LIST, TASK_PANEL_LIST_CHECK,
                      TASK_PANEL_LIST_HIDE, TASK_PANEL_SECOND_TEXT, TASK_PANEL_SECOND_TEXT_HIDE,
                      TASK_PANEL_THIRD_TEXT, -1, 7})
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, value);
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER) + Count(EV_TASK_LIST_REFRESH) +
                  Count(EV_TASK_LIST_CHECK),
              0);
    // Only after all those is the first panel asked for, and exactly one text follows.
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
    EXPECT_EQ(Count(EV_TASK_TEXT), 1);
}

TEST_F(HubSceneTest, TheHudTickPostsTheHubsEventWhenItHasOne) {
    // A tick event of 0 means the hub has none. EV_HUB_TICK should then never appear, while the
    // nonzero case gives one post per HUD tick.
    for (int tickEvent : {EV_HUB_TICK, 0}) {
        SCOPED_TRACE(tickEvent);
        ASSERT_TRUE(EnterDesc(kCabin, tickEvent));
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
        g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
        // Two HUD ticks give two posts, each with param -1, when an event is set.
        EXPECT_EQ(RecordedCountWithParam(EV_HUB_TICK, -1), tickEvent ? 2 : 0);
        // The hub's tick posts nothing else, such as a skip-button refresh or an objects-left
        // count.
        EXPECT_EQ(Count(EV_SKIP_BUTTON_REFRESH) + Count(EV_OBJECTS_LEFT), 0);
    }
}

struct InputCase {
    const char* name;
    const cSceneDesc* desc;
    bool leftReached;
    int overlapEvent;  // the one of two hotspots on one another that hears the click first
};

TEST_F(HubSceneTest, TheMenuTakesInputWhereAndInTheOrderTheTableSays) {
    const InputCase cases[] = {
        {"right of the HUD panel, first added first", &kCabin, false, EV_UNDER},
        {"whole screen, last added first", &kChapter3, true, EV_OVER},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(*c.desc));
        // Over the HUD's strip the HUD's own panel is off, so only the bounds decide.
        gui->HideMenu(MENU_HUD_PANEL);
        // Hotspot 30 sits at x -0.8 over the HUD strip. Only the whole-screen descriptor's input
        // bounds reach it.
        EXPECT_EQ(TakesClick(30, EV_LEFT_PROBE), c.leftReached);
        ClearRecordedEvents();
        // Hotspots 40 and 41 share one hit box, so this click falls on both.
        Click(MENU_HUB, 40);
        // Both take the click; the order tells which the menu offered it to first.
        const int under = RecordedIndexOf(EV_UNDER);
        const int over = RecordedIndexOf(EV_OVER);
        // Both must be recorded; -1 from RecordedIndexOf would mean one of them never heard the
        // click.
        ASSERT_TRUE(under >= 0 && over >= 0);
        EXPECT_EQ(under < over ? EV_UNDER : EV_OVER, c.overlapEvent);
    }
}

}  // namespace

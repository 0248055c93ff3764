// The puzzle scene on a small table-described puzzle, entered through the chapter's enter half: what
// Activate announces and the task text on EV_LEVEL_ENTERED, the skip button's refresh on the HUD tick,
// the skip gate with the profile's flag clear and set (real clicks), the completion by a skip and by
// a solve, chapter 5's map gate, boat and leave; and the codec of the saved lists against hostile
// records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "game/hud/HudIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/cPuzzleScene.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;
using menutables::ComponentSpec;

// Ids for the puzzle's cartridge, menu, events and exits. The leave test adds the counts of
// EXIT_DONE and EXIT_OTHERWISE and expects 1, so the two exits must stay distinct from each other
// and from any event the scene posts on its own.
constexpr int CART_PUZZLE = 909701;
constexpr int MENU_PUZZLE = 909711;
constexpr int EV_PIECE_CLICK = 909721;  // the puzzle's one piece
constexpr int EV_SOLVED = 909722;       // the test's stand-in for the puzzle's own solve
constexpr int EXIT_DONE = 909731;
constexpr int EXIT_OTHERWISE = 909732;
// The back button's parameter: the entry test expects EV_BACK_BUTTON_ON to carry it for every desc
// that sets .back to it.
constexpr int BACK_VALUE = 909741;
// The hotspot's component id in kRows and kLeftRows, which Click aims at in MENU_PUZZLE.
constexpr int PIECE = 7;

// The first row is a full-screen component at the screen origin on layer 1000. The second is the
// piece, centred at (0.2, 0) with a 0.1 square, so it spans x 0.15 to 0.25 and y 0.05 to -0.05.
// Its fixed hit box is that same square, so a click at the piece's centre lands inside it and
// posts EV_PIECE_CLICK.
constexpr ComponentRow kRows[] = {
    {.base = {.id = 1, .layer = 1000, .place = menutables::PLACE_SCREEN_ORIGIN, .sizeMode = menutables::SIZE_SCREEN}},
    {.base = {.id = PIECE, .kind = menutables::KIND_HOTSPOT, .click = EV_PIECE_CLICK,
              .place = menutables::PLACE_CENTRED, .at = {0.2f, 0.0f}, .sizeMode = menutables::SIZE_GIVEN,
              .size = {0.1f, 0.1f}, .hitMode = menutables::HIT_FIXED, .hit = {0.15f, 0.05f, 0.25f, -0.05f}}},
};

// Chapter 1's word lock: game 4, its exit by the completion of games 4 and 5, the task text posted
// through the queue.
constexpr cSceneDesc kLock{.kind = SCENE_PUZZLE, .chapter = 0, .game = 4, .cartridge = CART_PUZZLE,
                           .menu = MENU_PUZZLE, .stage = 4, .panel = 1, .hudMode = 1, .back = BACK_VALUE,
                           .exitRule = {.whenDone = EXIT_DONE, .otherwise = EXIT_OTHERWISE, .games = Ids(4, 5)},
                           .music = {.tracks = {300104, 300105, -1, -1, -1, -1}, .ambience = 300013},
                           .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
                           .box = {.counterY = -0.235f}, .rows = kRows};
// A chapter-2 puzzle: its own exit, the task text by own call, the HUD panel enabled on the way out.
constexpr cSceneDesc kDisks{.kind = SCENE_PUZZLE, .chapter = 1, .game = 2, .cartridge = CART_PUZZLE,
                            .menu = MENU_PUZZLE, .stage = 2, .panel = 1, .hudMode = 1, .back = BACK_VALUE,
                            .exit = EXIT_DONE, .enableHudPanelOnBoat = true, .enableHudPanelOnLeave = true,
                            .rows = kRows};
// A chapter-5 puzzle whose completion waits for the island map.
constexpr cSceneDesc kGuess{.kind = SCENE_PUZZLE, .chapter = 4, .game = 4, .cartridge = CART_PUZZLE,
                            .menu = MENU_PUZZLE, .stage = 4, .panel = 1, .hudMode = 1, .back = BACK_VALUE,
                            .exit = EXIT_DONE, .completion = kCompleteChapter5, .rows = kRows};
// A last puzzle that ends the game instead of saving.
constexpr eCompleteStep kCompleteLast[] = {COMPLETE_MARK, COMPLETE_INACTIVE, COMPLETE_FINAL};
// With no .back, the entry test expects EV_BACK_BUTTON_OFF and -1. With no task text written for
// chapter 5 game 1, the expected text is empty. Its completion trace ends in
// EV_FINAL_LEVEL_COMPLETE with no EV_SAVE_ALL.
constexpr cSceneDesc kLast{.kind = SCENE_PUZZLE, .chapter = 5, .game = 1, .cartridge = CART_PUZZLE,
                           .menu = MENU_PUZZLE, .stage = 1, .panel = 1, .hudMode = 1, .exit = EXIT_DONE,
                           .completion = kCompleteLast, .rows = kRows};

// The chapter's class: its finale before the completion, and its own solve.
class cTestPuzzle : public cPuzzleScene {
public:
    using cPuzzleScene::cPuzzleScene;
    // Counts the calls to BeforeComplete. The completion test expects exactly one, even after a
    // doubled skip and a later solve.
    int finales = 0;

protected:
    // Sets bit 16 of the record's sprogress, which the completion test reads through
    // Record(chapter, game) as proof that the finale ran on the desc's own record.
    void BeforeComplete() override {
        ++finales;
        Record().sprogress |= 16;
    }
    // Takes only EV_SOLVED and returns false for every other id, leaving those unhandled by this
    // override.
    bool OnSceneEvent(int id, void*, int) override {
        if (id != EV_SOLVED) return false;
        // Runs the same completion path a skip does. The completion test posts EV_SOLVED again
        // after completion and expects no second finale or EV_LEVEL_INACTIVE.
        Complete();
        return true;
    }
};

// The ordered trace of a table row: each event recorded after the one before it.
::testing::AssertionResult TraceInOrder(const std::vector<ExpectedEvent>& events) {
    // The index in the recorded events where the next search starts. Each match moves it past
    // itself, so the events must come in the given order, though other events may sit between
    // them.
    size_t from = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        // RecordedInOrder writes the index of the match here.
        size_t last = 0;
        ::testing::AssertionResult found = RecordedInOrder({events[i]}, from, &last);
        // Stops at the first event not found after the previous match and names its place in the
        // list. For example, a missing EV_STAGE_COMPLETE in kLock's trace fails as trace event 2.
        if (!found) return ::testing::AssertionFailure() << "trace event " << i << ": " << found.message();
        from = last + 1;
    }
    // An empty list always passes.
    return ::testing::AssertionSuccess();
}

class PuzzleSceneTest : public cSceneHarness {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // Task texts are keyed by chapter and game as the descs use them: kLock is 0 and 4, kDisks
        // 1 and 2, kGuess 4 and 4. kLast's 5 and 1 has no entry, so its text comes out empty.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game4task0", L"Open the lock"},
                                                      {L"ch1game2task0", L"Turn the disks"},
                                                      {L"ch4game4task0", L"Guess the pictures"}}}));
        // The island map flag is global. Clearing it here and again in TearDown stops a test that
        // opened the map from holding the next test's completion.
        g_islandMapOpen = false;
        // With the profile's flag set, the skip gate does not hold. Tests that are not about the
        // gate therefore enter with live menus; the gate tests set the flag for each case.
        profile->skipTutorial = true;
    }
    void TearDown() override {
        // Cleared first: a hook may capture locals of the test that has just ended.
        g_onEvent = nullptr;
        // The scene leaves while it still exists, and only then is it destroyed.
        cSceneHarness::Leave();
        scene.reset();
        g_islandMapOpen = false;
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterDesc(const cSceneDesc& d, bool skipGate = false) {
        // Leaves whatever scene was entered before, so one test can enter case after case on the
        // same harness. The old scene is destroyed when the next line replaces it.
        cSceneHarness::Leave();
        scene = std::make_unique<cTestPuzzle>(d, skipGate);
        // Kept as a pointer, so it relies on the descs being namespace-scope objects that outlive
        // the test.
        desc = &d;
        return Enter(*scene, d.cartridge);
    }
    // Reads the profile's completed flag for the desc entered last; it is only meaningful after
    // EnterDesc.
    bool Completed() const { return profile->IsGameCompleted(desc->chapter, desc->game); }
    bool MenuEnabled(int id) const {
        const cGUIMenu* menu = gui->GetMenu(id);
        // A menu that does not exist counts as disabled.
        return menu && menu->IsEnabled();
    }

    // Typed as cTestPuzzle so that tests can read finales.
    std::unique_ptr<cTestPuzzle> scene;
    const cSceneDesc* desc = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Entry

struct EntryCase {
    const char* name;
    const cSceneDesc* desc;
    int back;
    bool panelViaQueue;
    const wchar_t* text;
};

TEST_F(PuzzleSceneTest, ActivateAnnouncesThePuzzleAndTheFadeInShowsItsTaskText) {
    const EntryCase cases[] = {
        {"chapter 1, text through the queue", &kLock, BACK_VALUE, true, L"Open the lock"},
        {"chapter 2, text by own call", &kDisks, BACK_VALUE, false, L"Turn the disks"},
        {"chapter 6, no back button", &kLast, -1, false, L""},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the event record and the sound spy are cleared before entering, so the order check
        // and Last see only this case's Activate and fade-in.
        ClearRecordedEvents();
        spy->Clear();
        ASSERT_TRUE(EnterDesc(*c.desc));
        // The back event's parameter is the desc's .back, or -1 for kLast. EV_STAGE_STARTED
        // carries the desc's stage, for example 4 for kLock.
        ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1},
                       {EV_HUD_MODE, ANY, 1},
                       {c.back == -1 ? EV_BACK_BUTTON_OFF : EV_BACK_BUTTON_ON, ANY, c.back},
                       {EV_TASK_PANEL_CLEAR},
                       {EV_STAGE_STARTED, ANY, c.desc->stage},
                       {EV_LEVEL_ENTERED},
                       {EV_LEVEL_SHOWN},
                       {EV_TASK_TEXT}});
        // Only kLock, whose firstPanel goes through the queue, posts one build of
        // TASK_PANEL_FIRST; kDisks and kLast post none.
        EXPECT_EQ(RecordedCountWithParam(EV_TASK_PANEL_BUILD, TASK_PANEL_FIRST), c.panelViaQueue ? 1 : 0);
        EXPECT_TRUE(gui->IsMenuShown(MENU_PUZZLE));
        ASSERT_NE(spy->Last(cSoundEngine::CALL_PLAY_SCENE), nullptr);
        EXPECT_EQ(spy->Last(cSoundEngine::CALL_PLAY_SCENE)->ambience, c.desc->music.ambience);

        // Every puzzle's text box, whatever the desc's box; no counter of the kit's.
        const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(std::wstring(texts[0].request.text), c.text);
        EXPECT_TRUE(texts[0].request.show);
        // The text box is the same for every desc: 0.27 by 0.7 at (-0.765, 0.3). kLock's
        // box.counterY of -0.235 changes none of it.
        EXPECT_FLOAT_EQ(texts[0].request.textSize.x, 0.27f);
        EXPECT_FLOAT_EQ(texts[0].request.textSize.y, 0.7f);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.x, -0.765f);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.3f);
        EXPECT_EQ(texts[0].request.textFont, FONT_TASK);
        EXPECT_FLOAT_EQ(texts[0].request.fadeTime, g_taskFadeTime);
        EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    }
}

TEST_F(PuzzleSceneTest, TheHudTickRefreshesTheSkipButtonAndOtherPanelsAreThePuzzles) {
    ASSERT_TRUE(EnterDesc(kLock));
    ClearRecordedEvents();
    // One tick posted by hand gives exactly one refresh, and its parameter is 4 for kLock. No
    // objects-left count is posted, since the puzzle has no objects to find.
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    EXPECT_EQ(RecordedCountWithParam(EV_SKIP_BUTTON_REFRESH, 4), 1);
    EXPECT_EQ(Count(EV_OBJECTS_LEFT), 0);
    // The stand-in HUD ticks once a second: one refresh each.
    Frames(210);
    EXPECT_GE(RecordedCountWithParam(EV_SKIP_BUTTON_REFRESH, 4), 3);
    // Every refresh recorded in those frames carried 4; none carried another value.
    EXPECT_EQ(Count(EV_SKIP_BUTTON_REFRESH), RecordedCountWithParam(EV_SKIP_BUTTON_REFRESH, 4));

    ClearRecordedEvents();
    // The other panel values and -1 produce no task text, counter or list refresh from the puzzle.
    for (int value : {TASK_PANEL_TEXT_COUNTER, TASK_PANEL_COUNTER, TASK_PANEL_LIST, TASK_PANEL_SECOND_TEXT, -1})
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, value);
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER) + Count(EV_TASK_LIST_REFRESH), 0);
}

// ---------------------------------------------------------------------------------------------
// The skip gate

struct GateCase {
    const char* name;
    bool gate;
    bool flagSet;
    bool held;  // the menus stay off until the skip tip
};

TEST_F(PuzzleSceneTest, TheSkipGateHoldsTheMenusForTwoSecondsOncePerProfile) {
    const GateCase cases[] = {
        {"gate, flag clear", true, false, true},
        {"gate, flag set", true, true, false},
        {"no gate, flag clear", false, false, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the profile's flag before entering; the held case relies on it being
        // clear.
        profile->skipTutorial = c.flagSet;
        double activatedAt = -1.0;
        ClearRecordedEvents();
        // Records the clock at the first EV_STAGE_STARTED, the moment Activate announced the
        // stage, and the gate is timed from there. The hook is dropped straight after entry, so
        // later stage events cannot move the time.
        g_onEvent = [&](int id, void*, int) {
            if (id == EV_STAGE_STARTED && activatedAt < 0.0) activatedAt = m_seconds;
        };
        ASSERT_TRUE(EnterDesc(kLock, c.gate));
        g_onEvent = nullptr;

        // While the gate holds, both the scene menu and the HUD panel are disabled.
        EXPECT_EQ(MenuEnabled(MENU_PUZZLE), !c.held);
        EXPECT_EQ(MenuEnabled(MENU_HUD_PANEL), !c.held);
        Click(MENU_PUZZLE, PIECE);
        // A click on the piece is lost while the menus are disabled, not queued for later.
        EXPECT_EQ(Count(EV_PIECE_CLICK), c.held ? 0 : 1);

        // Starts the wait at the current end of the record, so an earlier tip cannot satisfy it.
        const int from = static_cast<int>(g_recorded.size());
        // Waits up to 300 frames for the tip.
        const bool tip = static_cast<bool>(WaitForEvent(EV_SHOW_SKIP_TIP, 300, from));
        EXPECT_EQ(tip, c.held);
        ASSERT_GE(activatedAt, 0.0);
        if (!c.held) {
            // When the gate does not hold, the flag is left as it was: set stays set, and clear
            // stays clear when there is no gate.
            EXPECT_EQ(profile->skipTutorial, c.flagSet);
            continue;
        }
        // The tip comes after SKIP_GATE_SECONDS measured from the stage's start, and less than 0.1
        // s later.
        EXPECT_GT(m_seconds - activatedAt, cPuzzleScene::SKIP_GATE_SECONDS);
        EXPECT_LT(m_seconds - activatedAt, cPuzzleScene::SKIP_GATE_SECONDS + 0.1);
        // The tip sets the profile's flag, so this profile is never gated again.
        EXPECT_TRUE(profile->skipTutorial);
        EXPECT_TRUE(MenuEnabled(MENU_PUZZLE));
        EXPECT_TRUE(MenuEnabled(MENU_HUD_PANEL));
        Click(MENU_PUZZLE, PIECE);
        EXPECT_EQ(Count(EV_PIECE_CLICK), 1);
        // 300 more frames bring no second tip.
        Frames(300);
        EXPECT_EQ(Count(EV_SHOW_SKIP_TIP), 1);
    }
}

TEST_F(PuzzleSceneTest, LeavingWhileTheGateHoldsGivesTheHudPanelBack) {
    profile->skipTutorial = false;
    ASSERT_TRUE(EnterDesc(kLock, true));
    ASSERT_FALSE(MenuEnabled(MENU_HUD_PANEL));
    // Leaving while held gives the HUD panel back.
    cSceneHarness::Leave();
    EXPECT_TRUE(MenuEnabled(MENU_HUD_PANEL));
    // No tip follows the leave, and the flag stays clear, so the next entry gates again.
    Frames(300);
    EXPECT_EQ(Count(EV_SHOW_SKIP_TIP), 0);
    EXPECT_FALSE(profile->skipTutorial);
}

// ---------------------------------------------------------------------------------------------
// Completion

struct CompleteCase {
    const char* name;
    const cSceneDesc* desc;
    int trigger;
    std::vector<ExpectedEvent> trace;
    int saves;
};

TEST_F(PuzzleSceneTest, ASkipOrASolveRunsTheFinaleAndTheCompletionListOnce) {
    const CompleteCase cases[] = {
        {"skip, the puzzle list", &kLock, EV_PUZZLE_SKIPPED,
         {{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 4}, {EV_SAVE_ALL}}, 1},
        {"solve, the puzzle list", &kDisks, EV_SOLVED,
         {{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 2}, {EV_SAVE_ALL}}, 1},
        {"skip, a list of its own", &kLast, EV_PUZZLE_SKIPPED, {{EV_LEVEL_INACTIVE}, {EV_FINAL_LEVEL_COMPLETE}}, 0},
    };
    for (const CompleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(*c.desc));
        // Holds whether the profile already showed the game completed when EV_LEVEL_INACTIVE
        // arrived, which proves the mark comes first in the completion list.
        bool completedAtInactive = false;
        ClearRecordedEvents();
        g_onEvent = [&](int id, void*, int) {
            if (id == EV_LEVEL_INACTIVE) completedAtInactive = Completed();
        };
        // The trace is checked straight after the post, so the completion run happens within this
        // post.
        g_eventQueue.PostEvent(c.trigger, nullptr, -1);
        g_onEvent = nullptr;
        EXPECT_TRUE(TraceInOrder(c.trace));
        EXPECT_TRUE(completedAtInactive);
        EXPECT_EQ(scene->finales, 1);
        // The finale's bit on the record of the desc's chapter and game.
        EXPECT_EQ(Record(c.desc->chapter, c.desc->game).sprogress & 16, 16);
        // The lists with a save save once; kLast's list finishes the game and saves nothing.
        EXPECT_EQ(Count(EV_SAVE_ALL), c.saves);

        // A doubled skip, or a skip after the solve, finds the puzzle completing.
        g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
        g_eventQueue.PostEvent(EV_SOLVED, nullptr, -1);
        // After a doubled skip and a solve, there is still one EV_LEVEL_INACTIVE and one finale.
        EXPECT_EQ(Count(EV_LEVEL_INACTIVE), 1);
        EXPECT_EQ(scene->finales, 1);
    }
}

TEST_F(PuzzleSceneTest, ChapterFivesCompletionWaitsForTheIslandMapToClose) {
    // The map is closed: the whole list runs at once.
    ASSERT_TRUE(EnterDesc(kGuess));
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 4}, {EV_SAVE_ALL}});

    // The map is open: only the mark, the rest when it closes, once.
    profile->GetGameProgress(4, 4) = cGameProgress();
    ASSERT_TRUE(EnterDesc(kGuess));
    ClearRecordedEvents();
    // The map is opened before the solve, so the completion finds it open.
    g_islandMapOpen = true;
    g_eventQueue.PostEvent(EV_SOLVED, nullptr, -1);
    EXPECT_TRUE(Completed());
    // The game is marked completed, but EV_LEVEL_INACTIVE, the stage event and the save are all
    // held.
    EXPECT_EQ(Count(EV_LEVEL_INACTIVE) + Count(EV_STAGE_COMPLETE) + Count(EV_SAVE_ALL), 0);
    g_islandMapOpen = false;
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    // Closing the map runs the held rest right after the close.
    ExpectInOrder({{EV_ISLAND_MAP_CLOSED}, {EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 4},
                   {EV_SAVE_ALL}});
    // A second close finds nothing held, so the stage still completed once.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);

    // A map closed during play finds nothing held; a game no longer completed when it closes stays.
    ASSERT_TRUE(EnterDesc(kGuess));
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    // A close when no completion is held does nothing.
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    g_islandMapOpen = true;
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    // The game is uncompleted while the completion is held. The close that follows then runs none
    // of the held steps, not even EV_LEVEL_INACTIVE.
    profile->GetGameProgress(4, 4).completed = false;
    g_islandMapOpen = false;
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    EXPECT_EQ(Count(EV_LEVEL_INACTIVE) + Count(EV_STAGE_COMPLETE), 0);
}

// ---------------------------------------------------------------------------------------------
// Ways out

struct LeaveCase {
    const char* name;
    const cSceneDesc* desc;
    std::vector<int> completed;  // games of the desc's chapter
    int exit;
    bool panelEnabled;           // MENU_HUD_PANEL enabled on the way out
};

TEST_F(PuzzleSceneTest, LeavingFadesToTheExitTheProfileChooses) {
    const LeaveCase cases[] = {
        {"word lock, jigsaw open", &kLock, {4}, EXIT_OTHERWISE, false},
        {"word lock, both done", &kLock, {4, 5}, EXIT_DONE, false},
        {"disks, their own exit", &kDisks, {}, EXIT_DONE, true},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(*c.desc));
        // The games are marked after entering, so the exit is chosen from the profile as it stands
        // at the leave. kLock's rule needs games 4 and 5: with only 4 it takes EXIT_OTHERWISE.
        for (int g : c.completed) profile->SetGameCompleted(c.desc->chapter, g);
        // The panel is disabled first, so only a desc with enableHudPanelOnLeave turns it back on.
        gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(false);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        EXPECT_FALSE(MenuEnabled(MENU_STAGE_COMPLETE));
        EXPECT_EQ(MenuEnabled(MENU_HUD_PANEL), c.panelEnabled);
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        // Waits up to 200 frames, searching from the start of the record that was just cleared.
        ASSERT_TRUE(WaitForEvent(c.exit, 200, 0));
        EXPECT_EQ(Count(EXIT_DONE) + Count(EXIT_OTHERWISE), 1);
        // Restores the panel and resets games 4 and 5, so the next case starts with nothing
        // completed.
        gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(true);
        for (int g : {4, 5}) profile->GetGameProgress(c.desc->chapter, g) = cGameProgress();
    }
}

TEST_F(PuzzleSceneTest, TheBoatFadesToTheShipyardWithTheClockPaused) {
    for (const cSceneDesc* d : {&kLock, &kDisks}) {
        SCOPED_TRACE(d->game);
        ASSERT_TRUE(EnterDesc(*d));
        gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(false);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_UPDATE_BOAT, nullptr, -1);
        // The boat pauses the clock exactly once.
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
        // Only kDisks sets enableHudPanelOnBoat; kLock leaves the panel disabled.
        EXPECT_EQ(MenuEnabled(MENU_HUD_PANEL), d->enableHudPanelOnBoat);
        // Waits up to 100 frames for the shipyard.
        ASSERT_TRUE(WaitForEvent(EV_ENTER_SHIPYARD, 100, 0));
        gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------------
// The codec of the saved lists

// A jigsaw piece on the board: its number, its cell and its quarter turns.
struct Piece {
    int number, cell, turns;
};
bool DecodePiece(const std::array<int, 3>& f, Piece& p) {
    // Accepts a number and a cell from 0 to 24 and turns from 0 to 3; anything else refuses the
    // whole entry.
    if (f[0] < 0 || f[0] > 24 || f[1] < 0 || f[1] > 24 || f[2] < 0 || f[2] > 3) return false;
    p = {f[0], f[1], f[2]};
    return true;
}
std::array<int, 3> EncodePiece(const Piece& p) { return {p.number, p.cell, p.turns}; }

// The module name that Read's reports are counted under.
constexpr const char* kCodecModule = "cTestJigsaw";
constexpr int kLineBadEntry = 95;
// Each check compares two lists by index and reports at its line when they differ in length. List
// 1 against 0 reports at 81, 1 against 2 at 86, and 0 against 2 at 91.
constexpr RecordLengthCheck kLengthChecks[] = {{1, 0, 81}, {1, 2, 86}, {0, 2, 91}};
const cRecordCodec<Piece, 3> kPieces{
    .lists = {&cGameProgress::activeItems, &cGameProgress::activeDuplicateItems,
              &cGameProgress::originalActiveItems},
    .decode = DecodePiece,
    .encode = EncodePiece,
    .lengthChecks = kLengthChecks};
// Two lists and no checks of their own: one report at Read's line.
struct Tile {
    int id, slot;
};
const cRecordCodec<Tile, 2> kTiles{
    .lists = {&cGameProgress::activeItems, &cGameProgress::activeDuplicateItems},
    .decode = [](const std::array<int, 2>& f, Tile& t) {
        // Accepts ids from 10 to 39 and slots from 0 to 7.
        if (f[0] < 10 || f[0] > 39 || f[1] < 0 || f[1] > 7) return false;
        t = {f[0], f[1]};
        return true;
    },
    .encode = [](const Tile& t) { return std::array<int, 2>{t.id, t.slot}; }};

struct CodecCase {
    const char* name;
    std::vector<int> numbers, cells, turns;
    std::vector<int> expectNumbers;     // the entries read, by number
    std::vector<int> reports;           // the lines reported, one entry per report
};

TEST_F(PuzzleSceneTest, TheCodecDropsEntriesOfUnequalListsAndOutOfRangeValues) {
    // The read stops at the shortest list. For example, "numbers long" has lengths 4, 3 and 3,
    // which gives three pieces and reports at 81 and 91. "Cell and turns out of range" refuses
    // entry 0 for its cell of -4 and entry 1 for its 4 turns, keeping only the piece numbered 8.
    const CodecCase cases[] = {
        {"consistent", {3, 7, 0}, {3, 9, 24}, {0, 1, 3}, {3, 7, 0}, {}},
        {"cells short", {3, 7, 8}, {3, 9}, {0, 1, 3}, {3, 7}, {81, 86}},
        {"turns short", {3, 7}, {3, 9}, {0}, {3}, {86, 91}},
        {"numbers long", {3, 7, 8, 9}, {3, 9, 1}, {0, 1, 3}, {3, 7, 8}, {81, 91}},
        {"number out of range", {3, 25, -1}, {3, 9, 1}, {0, 1, 2}, {3}, {kLineBadEntry, kLineBadEntry}},
        {"cell and turns out of range", {3, 7, 8}, {-4, 9, 1}, {0, 4, 2}, {8}, {kLineBadEntry, kLineBadEntry}},
        {"all empty", {}, {}, {}, {}, {}},
    };
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.name);
        cGameProgress record;
        record.activeItems = c.numbers;
        record.activeDuplicateItems = c.cells;
        record.originalActiveItems = c.turns;
        // The error counts add up over the run, so each line's count is taken before Read and only
        // the increase is compared.
        const std::vector<int> lines = {81, 86, 91, kLineBadEntry};
        std::vector<int> before;
        for (int line : lines) before.push_back(Errors(kCodecModule, line));

        const std::vector<Piece> pieces = kPieces.Read(record, kCodecModule, kLineBadEntry);
        std::vector<int> numbers;
        for (const Piece& p : pieces) numbers.push_back(p.number);
        EXPECT_EQ(numbers, c.expectNumbers);
        // Each line must rise by exactly the number of times it appears in reports.
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(Errors(kCodecModule, lines[i]) - before[i],
                      std::count(c.reports.begin(), c.reports.end(), lines[i]))
                << "line " << lines[i];
    }
}

TEST_F(PuzzleSceneTest, TheCodecWritesWhatItReadsAndReportsOnceWithoutChecksOfItsOwn) {
    cGameProgress record;
    record.activeItems = {99, 99};
    // Write replaces all three lists, so the earlier {99, 99} is gone.
    kPieces.Write(record, {{3, 4, 1}, {24, 0, 3}});
    EXPECT_EQ(record.activeItems, (std::vector<int>{3, 24}));
    EXPECT_EQ(record.activeDuplicateItems, (std::vector<int>{4, 0}));
    EXPECT_EQ(record.originalActiveItems, (std::vector<int>{1, 3}));
    const std::vector<Piece> back = kPieces.Read(record, kCodecModule, kLineBadEntry);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].number, 24);
    EXPECT_EQ(back[1].cell, 0);
    EXPECT_EQ(back[1].turns, 3);

    // A hostile word-lock record: a slot list too long, a tile off the table, a slot past the eighth.
    record = cGameProgress();
    // The lengths are 3 and 4, which is one report, and the read stops at 3 entries. Entry (12, 0)
    // is kept, (5, 1) has an id below 10, and (30, 9) has a slot past 7, so three reports in all.
    record.activeItems = {12, 5, 30};
    record.activeDuplicateItems = {0, 1, 9, 3};
    const int before = Errors("cTestLock", 1050);
    const std::vector<Tile> tiles = kTiles.Read(record, "cTestLock", 1050);
    EXPECT_TRUE(tiles.size() == 1 && tiles[0].id == 12 && tiles[0].slot == 0);
    // The length once, the two refused entries once each.
    EXPECT_EQ(Errors("cTestLock", 1050) - before, 3);
}

TEST_F(PuzzleSceneTest, TheNumberCodecKeepsNumbersFromZeroToBelowItsLimitAndWritesThemBack) {
    // The codec on genPurpose alone keeps the values 0 to 7.
    constexpr cRecordCodec<int, 1> kNumbers = NumberCodec<8>(&cGameProgress::genPurpose);
    cGameProgress record;
    // The 8 and the -1 are dropped in place, and the entries after them are still read.
    record.genPurpose = {0, 7, 8, -1, 3};
    const int before = Errors("cTestNumbers", 700);
    const std::vector<int> numbers = kNumbers.Read(record, "cTestNumbers", 700);
    EXPECT_EQ(numbers, (std::vector<int>{0, 7, 3}));
    // The eight and the negative one, each reported once.
    EXPECT_EQ(Errors("cTestNumbers", 700) - before, 2);
    // Reading genPurpose leaves the other lists untouched.
    EXPECT_TRUE(record.activeItems.empty());

    // Write replaces genPurpose with exactly the numbers given.
    kNumbers.Write(record, {5, 1});
    EXPECT_EQ(record.genPurpose, (std::vector<int>{5, 1}));
}

// ---------------------------------------------------------------------------------------------
// Input bounds

// A piece over the HUD panel's strip at the left of the screen.
constexpr ComponentRow kLeftRows[] = {
    {.base = {.id = PIECE, .kind = menutables::KIND_HOTSPOT, .click = EV_PIECE_CLICK,
              .place = menutables::PLACE_CENTRED, .at = {-0.6f, 0.0f}, .sizeMode = menutables::SIZE_GIVEN,
              .size = {0.1f, 0.1f}}},
};
// Its piece at x -0.6 has no hit box of its own, and without wholeScreenInput the scene menu's
// bounds start right of the HUD panel's strip.
constexpr cSceneDesc kLeftPiece{.kind = SCENE_PUZZLE, .chapter = 1, .game = 2, .cartridge = CART_PUZZLE,
                                .menu = MENU_PUZZLE, .stage = 2, .panel = 1, .hudMode = 1, .exit = EXIT_DONE,
                                .rows = kLeftRows};
constexpr cSceneDesc kLeftPieceWholeScreen{.kind = SCENE_PUZZLE, .chapter = 1, .game = 2, .cartridge = CART_PUZZLE,
                                           .menu = MENU_PUZZLE, .stage = 2, .panel = 1, .hudMode = 1,
                                           .exit = EXIT_DONE, .wholeScreenInput = true, .rows = kLeftRows};

// The piece lies over the HUD strip. With the default bounds, the click on it reaches no piece;
// with wholeScreenInput it posts EV_PIECE_CLICK once.
TEST_F(PuzzleSceneTest, TheSceneMenuTakesClicksRightOfTheHudPanelUnlessItTakesTheWholeScreen) {
    const struct {
        const char* name;
        const cSceneDesc* desc;
        int clicks;
    } cases[] = {{"bounds of the scene frame", &kLeftPiece, 0}, {"whole screen", &kLeftPieceWholeScreen, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(*c.desc));
        ClearRecordedEvents();
        // Click succeeds in both cases; only whether the scene menu takes the click differs.
        ASSERT_TRUE(Click(MENU_PUZZLE, PIECE));
        EXPECT_EQ(Count(EV_PIECE_CLICK), c.clicks);
    }
}

}  // namespace

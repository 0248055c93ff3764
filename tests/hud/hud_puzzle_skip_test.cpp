// The puzzle skip: the button refresh counting a relaxed lock down while the clock runs, the two
// dialogs (yes, no, Escape), the survivor clock run-down and the end of the skip at the level, the
// lock tooltip and the skip tip.
#include <algorithm>
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cText.h"
#include "game/hud/cHudPuzzleSkip.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryObject.h"
#include "hud/HudTest.h"

using namespace hudtest;

namespace {

// Component ids of the HUD panel's skip button and of its locked picture; the test checks that
// only one of the two is visible at a time.
constexpr int SKIP_BUTTON = 22222;
constexpr int SKIP_LOCKED = 222222;
// Ids of the answer buttons, used on both the relaxed and the survivor dialog; ESCAPE is the ASCII
// escape code passed to the GUI's key handler.
constexpr int YES = 4;
constexpr int NO = 5;
constexpr int ESCAPE = 27;

// The HUD in a puzzle of chapter 0 with the level clock running.
class PuzzleSkip : public HudTest {
protected:
    // The base set-up runs first so routing and HUD activation act on a fresh HUD. The skip button
    // is asserted here so that later Panel(SKIP_BUTTON) calls never dereference null.
    void SetUp() override {
        HudTest::SetUp();
        twtest::EnsureCartridgeRouting();
        ActivateHudAndLevel();
        ASSERT_NE(Component(MENU_HUD_PANEL, SKIP_BUTTON), nullptr) << "the panel's skip button is missing";
        // Refreshes posted while the level clock is paused do not count the lock down, so each
        // test starts with the clock running.
        g_levelClockPaused = false;
    }

    // A puzzle of the game type; the level posts its set-up and the refresh of its first tick.
    void StartPuzzle(bool relaxed, int game) {
        // The profile's game type chooses the dialog: relaxed opens MENU_SKIP_DIALOG, survivor
        // opens MENU_SKIP_COST_DIALOG.
        if (relaxed) profile->SetRelaxed();
        else profile->SetSurvivor();
        // Mode 1 is the puzzle mode; modes 0 and 2 open no dialog (see the button test below).
        g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, 1);
        // Every lock of chapter 0 is set to 35 so that saved profile values do not leak into the
        // counts.
        ForEachLock([](float& lock) { lock = 35.0f; });
        // This first refresh already counts, so the game's lock reads 34 once StartPuzzle returns.
        Refresh(game);
    }
    // Calls f with a reference to the skip lock of each game slot of chapter 0, so f can rewrite
    // it.
    template <typename F>
    void ForEachLock(F f) {
        for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) f(profile->GetGameProgress(0, g).skiplock);
    }
    float& Lock(int game) { return profile->GetGameProgress(0, game).skiplock; }
    float& TimeLeft() { return profile->GetCurrentTimeLeft(); }

    // The event's integer carries the game number; values outside the puzzle games are refreshed
    // as game 0.
    void Refresh(int game) { g_eventQueue.PostEvent(EV_SKIP_BUTTON_REFRESH, nullptr, game); }
    void Click() { g_eventQueue.PostEvent(EV_SKIP_CLICKED, nullptr, -1); }

    iGUIComponent* Panel(int id) { return Component(MENU_HUD_PANEL, id); }
    // Offered needs both checks: a button that is shown but disabled is not an offer.
    bool Offered() { return Panel(SKIP_BUTTON)->IsVisible() && Panel(SKIP_BUTTON)->IsEnabled(); }
    static int DialogOf(bool relaxed) { return relaxed ? MENU_SKIP_DIALOG : MENU_SKIP_COST_DIALOG; }
    // Yields "(none)" when the component is missing, is not text, or holds no text, so a bad id
    // fails the comparison instead of crashing.
    std::wstring TextOf(int menu, int id) {
        cText* text = iGUIComponent::AsText(Component(menu, id));
        return text && text->GetText() ? text->GetText() : L"(none)";
    }
};

TEST_F(PuzzleSkip, ARelaxedLockOf35IsOfferedAtThe35thRefreshWithTheClockRunning) {
    StartPuzzle(true, 2);  // the first of the 35
    Frames(20);
    EXPECT_FALSE(Panel(SKIP_BUTTON)->IsVisible());
    EXPECT_TRUE(Panel(SKIP_LOCKED)->IsVisible());
    EXPECT_TRUE(Panel(SKIP_LOCKED)->IsEnabled());
    for (int n = 2; n <= 34; ++n) {
        if (n == 20) {
            // Refreshes while the clock is paused do not count.
            g_levelClockPaused = true;
            // These five refreshes arrive with the clock paused; if they counted, the lock would
            // hit 0 before the loop ends.
            for (int k = 0; k < 5; ++k) Refresh(2);
            g_levelClockPaused = false;
        }
        Refresh(2);
        Frames(2);
    }
    // 35 - 1 - 33 = 1, so the button is still hidden one refresh before the end.
    EXPECT_FLOAT_EQ(Lock(2), 1.0f);
    EXPECT_FALSE(Offered());

    Refresh(2);
    EXPECT_FLOAT_EQ(Lock(2), 0.0f);
    // The frames let the button reach full alpha before it is checked.
    Frames(20);
    EXPECT_TRUE(Offered());
    EXPECT_FLOAT_EQ(Panel(SKIP_BUTTON)->GetAlpha(), 1.0f);
    EXPECT_FALSE(Panel(SKIP_LOCKED)->IsVisible());
    EXPECT_FALSE(Panel(SKIP_LOCKED)->IsEnabled());
    // Only the refreshed game counts down; game 0 keeps its 35.
    EXPECT_FLOAT_EQ(Lock(0), 35.0f);
}

TEST_F(PuzzleSkip, AGameOutsideThePuzzlesCountsAsGameZero) {
    struct Case {
        int value;
        int game;
    };
    StartPuzzle(true, 0);
    // Games 9, -1 and 6 fall back to game 0, while 5 and 3 keep their own slot. Every lock is
    // reset each case, so the one refreshed game reads exactly 34.
    for (const Case& c : {Case{9, 0}, Case{-1, 0}, Case{6, 0}, Case{5, 5}, Case{3, 3}}) {
        SCOPED_TRACE(c.value);
        ForEachLock([](float& lock) { lock = 35.0f; });
        Refresh(c.value);
        for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) EXPECT_FLOAT_EQ(Lock(g), g == c.game ? 34.0f : 35.0f) << g;
        EXPECT_EQ(hud->PuzzleSkip().RefreshedGame(), c.game);
    }
}

TEST_F(PuzzleSkip, ASavedLockIsReadAsNoMoreThanTheGameGives) {
    StartPuzzle(true, 1);
    // An oversized saved lock is first clamped to MAX_SKIP_LOCK and then counted down by one.
    Lock(1) = 1.0e30f;
    Refresh(1);
    EXPECT_FLOAT_EQ(Lock(1), cGameProgress::MAX_SKIP_LOCK - 1.0f);
    // A negative lock is neither raised nor counted further; it stays at -50 and the button stays
    // enabled.
    Lock(1) = -50.0f;
    Refresh(1);
    EXPECT_FLOAT_EQ(Lock(1), -50.0f);
    EXPECT_TRUE(Panel(SKIP_BUTTON)->IsEnabled());
}

TEST_F(PuzzleSkip, ASurvivorSkipRunsTheClockDownOverThreeSecondsNeverBelowTheCost) {
    StartPuzzle(false, 1);
    // 1200 s is 20:00; taking 15 minutes (900 s) off leaves 300 s, the 05:00 checked at the end.
    TimeLeft() = 1200.0f;  // 20 minutes; the skip costs 15
    ASSERT_EQ(profile->GetSkipCostMinutes(), 15);
    Refresh(1);
    ASSERT_TRUE(Offered());

    // The click opens the dialog, sets skipTutorial and pauses the clock exactly once.
    Click();
    ASSERT_TRUE(gui->IsMenuShown(MENU_SKIP_COST_DIALOG));
    EXPECT_TRUE(profile->skipTutorial);
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
    EXPECT_EQ(TextOf(MENU_SKIP_COST_DIALOG, 77), L"20:00 ");
    EXPECT_EQ(TextOf(MENU_SKIP_COST_DIALOG, 88), L"15");
    EXPECT_TRUE(Component(MENU_SKIP_COST_DIALOG, YES)->IsEnabled());

    // After yes, both answer buttons are disabled so no second answer can arrive during the
    // run-down.
    g_eventQueue.PostEvent(EV_SKIP_YES, nullptr, -1);
    EXPECT_FALSE(Component(MENU_SKIP_COST_DIALOG, YES)->IsEnabled());
    EXPECT_FALSE(Component(MENU_SKIP_COST_DIALOG, NO)->IsEnabled());
    float lowest = TimeLeft();
    float previous = TimeLeft();
    // 330 frames of 0.01 s cover 3.3 s. The clock must never rise and must stop at the cost. At
    // frame 150 (1.5 s, half of three seconds) it should be near 1200 - 450 = 750.
    for (int frame = 1; frame <= 330; ++frame) {
        Frame(0.01);
        EXPECT_LE(TimeLeft(), previous);
        previous = TimeLeft();
        lowest = std::min(lowest, TimeLeft());
        if (frame == 150) {
            EXPECT_NEAR(TimeLeft(), 750.0f, 20.0f);
        }
    }
    EXPECT_FLOAT_EQ(TimeLeft(), 300.0f);
    EXPECT_FLOAT_EQ(lowest, 300.0f);
    EXPECT_EQ(TextOf(MENU_SKIP_COST_DIALOG, 77), L"05:00 ");
    // The skip itself is not sent while the run-down is still settling.
    EXPECT_EQ(Count(EV_PUZZLE_SKIPPED), 0);

    // The extra second lets the dialog finish; the level then gets the skip and the stage
    // completion once each, and the clock stays at 300.
    Frames(100, 0.01);
    EXPECT_EQ(level->Received(EV_PUZZLE_SKIPPED), 1);
    EXPECT_EQ(level->Received(EV_STAGE_COMPLETE), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_SKIP_COST_DIALOG));
    EXPECT_FLOAT_EQ(TimeLeft(), 300.0f);
}

TEST_F(PuzzleSkip, ARelaxedYesSkipsOnceForFree) {
    StartPuzzle(true, 1);
    // A lock of 0 makes yes available in the relaxed dialog.
    Lock(1) = 0.0f;
    TimeLeft() = 1000.0f;
    Click();
    ASSERT_TRUE(gui->IsMenuShown(MENU_SKIP_DIALOG));
    // The dialog's pop-in must end before its placed hit rect gives the real yes position.
    Frames(40, 0.01);  // the dialog has popped in
    const D3DXVECTOR2 yes = Component(MENU_SKIP_DIALOG, YES)->GetPlacedHitRectCenter();
    // Two presses on yes still post EV_SKIP_YES once, and the relaxed skip leaves the clock
    // untouched.
    for (int click = 0; click < 2; ++click) {  // a double click
        gui->OnMousePressed(yes.x, yes.y);
        gui->OnMouseReleased(yes.x, yes.y);
    }
    EXPECT_EQ(Count(EV_SKIP_YES), 1);
    Frames(100, 0.01);
    EXPECT_EQ(level->Received(EV_PUZZLE_SKIPPED), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_SKIP_DIALOG));
    EXPECT_FLOAT_EQ(TimeLeft(), 1000.0f);
}

TEST_F(PuzzleSkip, EscapeOnEitherDialogAnswersNo) {
    for (bool relaxed : {true, false}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "survivor");
        StartPuzzle(relaxed, 1);
        Click();
        ASSERT_TRUE(gui->IsMenuShown(DialogOf(relaxed)));
        Frames(40, 0.01);
        // Events from opening the dialog are cleared, so the counts below come only from Escape
        // and its closing.
        twtest::ClearRecordedEvents();
        gui->OnKey(ESCAPE);
        EXPECT_EQ(Count(EV_SKIP_NO), 1);
        Frames(60, 0.01);
        EXPECT_FALSE(gui->IsMenuShown(DialogOf(relaxed)));
        EXPECT_EQ(Count(EV_CLOCK_RESUME), 1);
        EXPECT_EQ(Count(EV_PUZZLE_SKIPPED), 0);
    }
    // Neither error id that the next test checks (7576 relaxed, 7566 survivor) may be reported
    // when a dialog is actually open.
    EXPECT_EQ(Errors("cUICartridge", 7566) + Errors("cUICartridge", 7576), 0);
}

TEST_F(PuzzleSkip, NoWithoutItsDialogIsReportedAndStillCloses) {
    struct Case {
        bool relaxed;
        int line;
    };
    for (const Case& c : {Case{true, 7576}, Case{false, 7566}}) {
        SCOPED_TRACE(c.line);
        StartPuzzle(c.relaxed, 1);
        // No arrives with no dialog shown: one error is reported for the game type, and the close
        // still happens after the frames.
        g_eventQueue.PostEvent(EV_SKIP_NO, nullptr, -1);
        EXPECT_EQ(Errors("cUICartridge", c.line), 1);
        Frames(50, 0.01);
        EXPECT_EQ(Count(EV_SKIP_DIALOG_CLOSED), 1);
        twtest::ClearRecordedEvents();
    }
}

// Modes 0 and 2, and mode 1 with an item at the cursor, each must open no dialog or fader and must
// not pause the clock.
TEST_F(PuzzleSkip, TheSkipButtonOpensNothingOutsideAPuzzleOrWithAnItemHeld) {
    struct Case {
        int mode;
        bool itemHeld;
    };
    cInventoryObject item;
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.mode);
        StartPuzzle(false, 1);
        g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, c.mode);
        g_itemAtCursor = c.itemHeld ? &item : nullptr;
        twtest::ClearRecordedEvents();
        Click();
        // The held item is cleared straight after the click, so the global never points at the
        // local item in a later case or test.
        g_itemAtCursor = nullptr;
        EXPECT_FALSE(gui->IsMenuShown(MENU_SKIP_COST_DIALOG));
        EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), 0);
    }
}

// The dialogs test the skip of the puzzle the level names, as the button does; a skip that is no
// longer allowed offers only "no".
TEST_F(PuzzleSkip, TheDialogTestsThePuzzleOfTheLastRefresh) {
    struct Case {
        bool relaxed;
        float lockOfGame2;
        float timeLeft;
        bool yes;
    };
    // In relaxed play, a lock of 0 allows yes and a lock of 3 does not. In survivor play, 900 s
    // exactly meets the 15-minute cost, and one second less turns yes off.
    const Case cases[] = {{true, 0.0f, 1000.0f, true}, {true, 3.0f, 1000.0f, false},
                          {false, 35.0f, 900.0f, true}, {false, 35.0f, 899.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.relaxed << " " << c.lockOfGame2 << " " << c.timeLeft);
        StartPuzzle(c.relaxed, 2);
        // The lock and time are changed after the refresh, so the dialog must test game 2, the
        // last refreshed game, at click time.
        Lock(2) = c.lockOfGame2;
        TimeLeft() = c.timeLeft;
        Click();
        const int dialog = DialogOf(c.relaxed);
        ASSERT_TRUE(gui->IsMenuShown(dialog));
        EXPECT_EQ(Component(dialog, YES)->IsEnabled(), c.yes);
        EXPECT_TRUE(Component(dialog, NO)->IsEnabled());
        EXPECT_FLOAT_EQ(Lock(0), 35.0f);  // game 0 is not asked and does not count down
        if (!c.yes) {
            EXPECT_TRUE(Panel(SKIP_LOCKED)->IsEnabled());
        }
        // The click paused the clock and showed the fader, so both menus are hidden and the clock
        // resumed before the next case.
        gui->HideMenu(dialog);
        gui->HideMenu(MENU_FADER);
        g_levelClockPaused = false;
    }
}

TEST_F(PuzzleSkip, TheLockedPictureExplainsTheLockOfTheGameType) {
    struct Case {
        bool relaxed;
        const wchar_t* text;
        D3DXVECTOR2 offset;
    };
    // The tooltip reads these keyed strings: "locked" for relaxed, "net" for survivor.
    g_uiText.Add(L"Locked for now", L"locked");
    g_uiText.Add(L"Not enough time", L"net");
    const Case cases[] = {{true, L"Locked for now", PixelsToWorldSize(-17, 0)},
                          {false, L"Not enough time", D3DXVECTOR2(0.0f, 0.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relaxed);
        StartPuzzle(c.relaxed, 1);
        ASSERT_TRUE(Panel(SKIP_LOCKED)->IsVisible());
        // -2 means no tooltip is showing; a hover over the locked picture sets it to 2 and writes
        // the text and offset. The relaxed offset is 17 pixels to the left, the survivor offset is
        // zero.
        hud->State().cursorTooltipFrames = -2;
        g_eventQueue.PostEvent(EV_SKIP_LOCK_HOVER, nullptr, -1);
        EXPECT_EQ(hud->State().cursorTooltipFrames, 2);
        EXPECT_EQ(TextOf(MENU_HUD_PANEL, 190070), c.text);
        EXPECT_FLOAT_EQ(hud->State().cursorTooltipOffset.x, c.offset.x);
        EXPECT_FLOAT_EQ(hud->State().cursorTooltipOffset.y, c.offset.y);
    }

    // Not again while the tooltip shows, and never over the offered button.
    iGUIComponent::AsText(Panel(190070))->SetText(L"other");
    g_eventQueue.PostEvent(EV_SKIP_LOCK_HOVER, nullptr, -1);
    EXPECT_EQ(TextOf(MENU_HUD_PANEL, 190070), L"other");
    // With the tooltip reset but the locked picture hidden, the hover is ignored entirely and the
    // frames stay at -2.
    hud->State().cursorTooltipFrames = -2;
    Panel(SKIP_LOCKED)->SetVisible(false);
    g_eventQueue.PostEvent(EV_SKIP_LOCK_HOVER, nullptr, -1);
    EXPECT_EQ(TextOf(MENU_HUD_PANEL, 190070), L"other");
    EXPECT_EQ(hud->State().cursorTooltipFrames, -2);
}

TEST_F(PuzzleSkip, TheSkipTipSuitsTheGameType) {
    struct Case {
        bool relaxed;
        int height;
        const wchar_t* text;
    };
    g_dialogsText.Add(L"Skip costs time", L"tip4");
    g_dialogsText.Add(L"Skip when unlocked", L"tip40");
    // Survivor gets the "tip4" text at height 125; relaxed gets "tip40" at height 165.
    for (const Case& c : {Case{false, 125, L"Skip costs time"}, Case{true, 165, L"Skip when unlocked"}}) {
        SCOPED_TRACE(c.height);
        StartPuzzle(c.relaxed, 1);
        twtest::ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_SHOW_SKIP_TIP, nullptr, -1);
        // The tip goes out as an EV_SHOW_TIP event whose data points at the cTipInfo, so it is
        // found among the recorded events.
        const int at = twtest::RecordedIndexOf(EV_SHOW_TIP);
        ASSERT_GE(at, 0);
        const cTipInfo* tip = static_cast<const cTipInfo*>(twtest::g_recorded[at].data);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->height, c.height);
        EXPECT_STREQ(tip->text, c.text);
        EXPECT_EQ(tip->ornamentLayout, 2);
        EXPECT_FALSE(tip->atCursor);
    }
}

}  // namespace

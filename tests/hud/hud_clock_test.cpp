// The level clock the HUD runs every frame: the survivor count-down with its tick and time-out, the
// fast-click penalty shown on it, the idle post and the suggestion once the hints have run out.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/core/utils.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryObject.h"
#include "hud/HudTest.h"
#include "tools/lib/oggwriter.h"

using namespace hudtest;

namespace {

constexpr int PANEL_CLOCK = 4;

// Sets up a survivor level in chapter 0 with both cartridges active, the clock running, clicks
// counted and the event and sound records empty.
class HudClock : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Ensure supplies a text component with id PANEL_CLOCK if the built panel lacks one, so
        // ClockText always has something to read.
        Ensure(MENU_HUD_PANEL, PANEL_CLOCK, true);
        gui->SetPassThrough(MENU_HUD_PANEL, true);
        profile->SetSurvivor();
        profile->currentChapter = 0;
        ActivateHudAndLevel();
        g_levelClockPaused = false;
        g_clickDetectorEnabled = true;
        // The records are cleared after activation, so counts in the tests start from zero.
        twtest::ClearRecordedEvents();
        spy->Clear();
    }

    // Returns a reference, so tests set the remaining time directly.
    float& TimeLeft() { return profile->GetCurrentTimeLeft(); }
    std::wstring ClockText() { return iGUIComponent::AsText(Component(MENU_HUD_PANEL, PANEL_CLOCK))->GetText(); }
    // Counts the PlaySfx calls the sound spy recorded for the tick sound.
    int Ticks() const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CLOCK_TICK); }

    // A real tick of a second, loaded, so that "still playing" holds between frames.
    void RegisterTick() {
        // A fresh folder for each call keeps the written file from clashing with one left by
        // another test.
        const std::filesystem::path path = twtest::FreshShortFolder() / "tick.ogg";
        ASSERT_TRUE(tools::WriteSineOgg(path.string(), 1, 22050, 1.0, 440.0));
        sound->RegisterSound(platform::Utf8ToWide(path.string()).c_str(), SOUND_CLOCK_TICK);
        ASSERT_TRUE(sound->LoadSound(SOUND_CLOCK_TICK, false, false));
    }
};

// 50 frames of 0.02 s take one second off: 70 becomes 69, which the MM:SS format shows as 01:09.
TEST_F(HudClock, SurvivorClockRunsDownWithTheFrameTimeAndShowsIt) {
    TimeLeft() = 70.0f;
    Frames(50, 0.02);
    EXPECT_NEAR(TimeLeft(), 69.0f, 0.01f);
    EXPECT_EQ(ClockText(), FormatTimeMMSS(TimeLeft()));
    EXPECT_EQ(ClockText().substr(0, 5), L"01:09");
}

TEST_F(HudClock, RelaxedClockNeverRunsDown) {
    profile->SetRelaxed();
    TimeLeft() = 70.0f;
    Frames(50, 0.02);
    EXPECT_FLOAT_EQ(TimeLeft(), 70.0f);
}

TEST_F(HudClock, PausedClockKeepsItsTime) {
    TimeLeft() = 70.0f;
    g_levelClockPaused = true;
    Frames(50, 0.02);
    EXPECT_FLOAT_EQ(TimeLeft(), 70.0f);
    g_levelClockPaused = false;
    Frames(50, 0.02);
    EXPECT_NEAR(TimeLeft(), 69.0f, 0.01f);
}

// The tick needs the time strictly below 10 s. While it plays, later frames do not start it again.
// After it stops, the next frame plays it a second time.
TEST_F(HudClock, TickPlaysBelowTenSecondsOnceWhilePlayingAndAgainWhenItEnded) {
    RegisterTick();
    profile->SetRelaxed();  // the time stays where the test puts it
    TimeLeft() = 10.0f;
    Frames(5);
    EXPECT_EQ(Ticks(), 0) << "at exactly 10 s";
    TimeLeft() = 9.99f;
    Frames(20);
    EXPECT_EQ(Ticks(), 1);
    EXPECT_TRUE(sound->IsSfxPlaying(SOUND_CLOCK_TICK));
    const twtest::cSoundSpy::sRecord* play = spy->Last(cSoundEngine::CALL_PLAY_SFX);
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->volume, 1.0f);
    EXPECT_FALSE(play->loop);
    sound->StopSfx(SOUND_CLOCK_TICK, 0.0f);
    Frame();
    EXPECT_EQ(Ticks(), 2);
}

TEST_F(HudClock, PausedClockDoesNotTick) {
    g_levelClockPaused = true;
    TimeLeft() = 5.0f;
    Frames(5);
    EXPECT_EQ(Ticks(), 0);
}

// The time-out needs the time strictly below 0. It is posted on each frame while its menu is
// hidden and stops once that menu is shown, so the count stays at 3.
TEST_F(HudClock, TimeOutIsPostedEveryFrameBelowZeroUntilItsScreenShows) {
    profile->SetRelaxed();  // the time stays where the test puts it
    TimeLeft() = 0.0f;
    Frames(5);
    EXPECT_EQ(Count(EV_TIME_OUT), 0) << "at exactly 0 s";
    TimeLeft() = -0.01f;
    spy->Clear();
    if (!gui->GetMenu(MENU_TIME_OUT)) gui->AddMenu(MENU_TIME_OUT);
    // The time-out screen pauses the clock and shows itself; until it is up, every frame asks again.
    for (int frame = 1; frame <= 3; ++frame) {
        // The menu is hidden and the clock unpaused on every frame, so the reaction to the
        // time-out cannot stop the next post.
        gui->HideMenu(MENU_TIME_OUT);
        g_levelClockPaused = false;
        Frame();
        EXPECT_EQ(Count(EV_TIME_OUT), frame);
    }
    gui->ShowMenu(MENU_TIME_OUT, false, false);
    g_levelClockPaused = false;
    Frames(3);
    EXPECT_EQ(Count(EV_TIME_OUT), 3);
    EXPECT_EQ(Ticks(), 0) << "no tick below zero";
}

// The penalty runs in both the running and the paused state.
TEST_F(HudClock, PenaltyTakesTheTimeDownToZeroAndEndsOnce) {
    struct Case {
        const char* name;
        bool paused;
    };
    for (const Case c : {Case{"running", false}, Case{"paused", true}}) {
        SCOPED_TRACE(c.name);
        twtest::ClearRecordedEvents();
        g_levelClockPaused = c.paused;
        cHudState& s = hud->State();
        profile->SetRelaxed();  // only the penalty moves the time
        TimeLeft() = 10.0f;
        s.timeAtPenaltyStart = 10.0f;
        // Against 10 s left, the deduction climbs from 0 to 60 over 3.5. The time stops at exactly
        // 0 instead of going below it, and the penalty ends with a single EV_PENALTY_DONE.
        s.timeDeduction.Start(Point2{0.0f, 0.0f}, Point2{60.0f, 0.0f}, 3.5f, EASE_LINEAR, -1);
        Frames(20);
        EXPECT_LT(TimeLeft(), 10.0f);
        EXPECT_GT(TimeLeft(), 0.0f);
        Frames(300);
        EXPECT_FLOAT_EQ(TimeLeft(), 0.0f);
        EXPECT_FALSE(s.timeDeduction.IsRunning());
        EXPECT_EQ(Count(EV_PENALTY_DONE), 1);
        EXPECT_EQ(ClockText(), FormatTimeMMSS(0.0f));
    }
}

// With clicks not counted, the running deduction leaves the time at 30 and never reports done.
TEST_F(HudClock, PenaltyIsNotShownWhileClicksAreNotCounted) {
    g_clickDetectorEnabled = false;
    profile->SetRelaxed();
    TimeLeft() = 30.0f;
    cHudState& s = hud->State();
    s.timeAtPenaltyStart = 30.0f;
    s.timeDeduction.Start(Point2{0.0f, 0.0f}, Point2{60.0f, 0.0f}, 0.5f, EASE_LINEAR, -1);
    Frames(100);
    EXPECT_FLOAT_EQ(TimeLeft(), 30.0f);
    EXPECT_EQ(Count(EV_PENALTY_DONE), 0);
}

// ---------------------------------------------------------------------------------------------
// Idle

class HudIdle : public HudClock {
protected:
    void SetUp() override {
        HudClock::SetUp();
        profile->SetRelaxed();  // no time-out in the way
        TimeLeft() = 600.0f;
        profile->hintsTutorial = false;
        hud->State().levelInteractive = true;
        g_idleTimer.Reset();
    }
    // Rounds the seconds to frames of 0.025 s: for example, 11.9 s gives 476 frames.
    void Idle(double seconds) { Frames(static_cast<int>(seconds / 0.025 + 0.5), 0.025); }
};

// 11.9 s posts nothing, while 12.2 s posts. The next 0.3 s (12 frames) adds at least three more,
// so idle repeats rather than firing once.
TEST_F(HudIdle, TwelveSecondsWithoutAClickPostIdleAtEveryCheck) {
    Idle(11.9);
    EXPECT_EQ(Count(EV_IDLE), 0);
    Idle(0.3);
    EXPECT_GE(Count(EV_IDLE), 1);
    const int posted = Count(EV_IDLE);
    Idle(0.3);
    EXPECT_GE(Count(EV_IDLE), posted + 3);
    // A click restarts the framework's idle timer.
    g_idleTimer.Reset();
    twtest::ClearRecordedEvents();
    Idle(5.0);
    EXPECT_EQ(Count(EV_IDLE), 0);
}

// Each gate, held for 2 s after 11 s of idling, resets the count. After it lifts, another 11 s
// still posts nothing, and 1.2 s more brings idle.
TEST_F(HudIdle, EachGateStartsTheIdleTimeAgain) {
    constexpr int kDialog = 909301;
    cInventoryObject item;
    gui->AddMenu(kDialog);
    struct Gate {
        const char* name;
        std::function<void(bool)> set;
    };
    const Gate gates[] = {
        {"item held", [&](bool on) { g_itemAtCursor = on ? &item : nullptr; }},
        {"dialog on top",
         [&](bool on) {
             if (on) gui->ShowMenu(kDialog, false, false);
             else gui->HideMenu(kDialog);
         }},
        {"clock paused", [](bool on) { g_levelClockPaused = on; }},
        {"level not interactive", [&](bool on) { hud->State().levelInteractive = !on; }},
        {"panel disabled", [&](bool on) { gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(!on); }},
    };
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.name);
        g_idleTimer.Reset();
        Idle(11.0);
        gate.set(true);
        Idle(2.0);
        gate.set(false);
        twtest::ClearRecordedEvents();
        Idle(11.0);
        EXPECT_EQ(Count(EV_IDLE), 0);
        Idle(1.2);
        EXPECT_GE(Count(EV_IDLE), 1);
    }
}

TEST_F(HudIdle, NoIdleOnceTheHintsTutorialIsDone) {
    profile->hintsTutorial = true;
    Idle(13.0);
    EXPECT_EQ(Count(EV_IDLE), 0);
}

// ---------------------------------------------------------------------------------------------
// The suggestion when the hints have run out

class HudHintsRunOut : public HudClock {
protected:
    // Sets up a state where the wait for the suggestion can run: no hints left in chapter 0, the
    // hints tutorial seen, the second one not yet, HUD mode 0 and game 2.
    void SetUp() override {
        HudClock::SetUp();
        profile->SetRelaxed();
        TimeLeft() = 600.0f;
        profile->hintsTutorial = true;
        profile->hints2Tutorial = false;
        profile->chapters[0].hints = 0;
        profile->tutbits = 0x01;
        cHudState& s = hud->State();
        s.hudMode = 0;
        s.stageChapter = 0;
        s.stageGame = 2;
        g_dialogsText.Add(L"Your hints are used up.", L"tip3");
        g_recordTips = {};
        // Copies each tip's info out of the event, so the checks can read it after the frames have
        // run.
        twtest::g_onEvent = [](int id, void* data, int) {
            if (id == EV_SHOW_TIP && data) g_recordTips.push_back(*static_cast<const cTipInfo*>(data));
        };
    }
    void TearDown() override {
        g_dialogsText.Clear();
        HudClock::TearDown();
    }
    // Rounds to frames of 0.05 s: for example, 14.8 s gives 296 frames.
    void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.05 + 0.5), 0.05); }

    static inline std::vector<cTipInfo> g_recordTips;
};

// 14.8 s posts no tip, while 15.2 s posts one, with the layout values checked. Setting
// hints2Tutorial then keeps a further 20 s from suggesting again.
TEST_F(HudHintsRunOut, AfterFifteenSecondsATipSuggestsMoreHintsOnce) {
    Wait(14.8);
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    Wait(0.4);
    ASSERT_EQ(g_recordTips.size(), 1u);
    const cTipInfo& tip = g_recordTips[0];
    EXPECT_EQ(tip.height, 145);
    EXPECT_EQ(tip.ornamentLayout, 2);
    EXPECT_FALSE(tip.atCursor);
    ASSERT_NE(tip.text, nullptr);
    EXPECT_STREQ(tip.text, L"Your hints are used up.");
    EXPECT_TRUE(profile->hints2Tutorial);
    Wait(20.0);
    EXPECT_EQ(g_recordTips.size(), 1u);
}

// In game 0 with tutbits cleared, the tutorial page is posted instead of a tip, and the clock is
// paused. Both hints2Tutorial and tutbit 0x20 are set.
TEST_F(HudHintsRunOut, TheFirstGameShowsTheTutorialPageInstead) {
    hud->State().stageGame = 0;
    profile->tutbits = 0;
    Wait(15.2);
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    EXPECT_EQ(Count(EV_TUTORIAL_PAGE_4), 1);
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
    EXPECT_EQ(profile->tutbits & 0x20, 0x20);
    EXPECT_TRUE(profile->hints2Tutorial);
}

// Each condition, held for 10 s, restarts the wait. The 10 s after it posts nothing, and 5.5 s
// more (15.5 s of waiting in all) brings the tip.
TEST_F(HudHintsRunOut, AnyFailingConditionRestartsTheWait) {
    struct Condition {
        const char* name;
        std::function<void(bool)> set;
    };
    const Condition conditions[] = {
        {"a hint left", [&](bool on) { profile->chapters[0].hints = on ? 1 : 0; }},
        {"a puzzle", [&](bool on) { hud->State().hudMode = on ? 1 : 0; }},
        {"clicks not counted", [](bool on) { g_clickDetectorEnabled = !on; }},
        {"clock paused", [](bool on) { g_levelClockPaused = on; }},
        {"five seconds left", [&](bool on) { TimeLeft() = on ? 5.0f : 600.0f; }},
        {"a bonus hint found", [&](bool on) {
             if (on) profile->AddFoundHint(0, 2, 7);
             else profile->GetGameProgress(0, 2).foundHints.clear();
         }},
    };
    for (const Condition& c : conditions) {
        SCOPED_TRACE(c.name);
        g_recordTips.clear();
        Wait(10.0);
        c.set(true);
        Wait(10.0);
        c.set(false);
        Wait(10.0);
        EXPECT_EQ(g_recordTips.size(), 0u);
        Wait(5.5);
        EXPECT_EQ(g_recordTips.size(), 1u);
        // The tip window pauses the clock and covers the panel: back to a plain level.
        profile->hints2Tutorial = false;
        gui->HideAllMenus();
        gui->ShowMenu(MENU_HUD_PANEL, false, true);
        g_levelClockPaused = false;
    }
}

TEST_F(HudHintsRunOut, AGameIndexOutsideTheChapterSuggestsNothing) {
    // The second hubs report game 62; the profile has no record for it.
    hud->State().stageGame = 62;
    // Over 20 s, longer than the 15 s wait, no tip appears, no cPlayerProfile error is logged, and
    // the flag stays unset.
    Wait(20.0);
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    EXPECT_EQ(twtest::CountErrorReports(LogLines(), "cPlayerProfile"), 0);
    EXPECT_FALSE(profile->hints2Tutorial);
}

}  // namespace

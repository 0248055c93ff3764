// The stage-completed, time-out and set-sail screens: the timed build-up, the layouts, the buttons
// and what they post, and the panel's shipyard button.
#include <cmath>
#include <string>

#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "hud/HudTest.h"

using namespace hudtest;

namespace {

// Fixture for the end screens: it activates the HUD and the level, then records every event id
// seen together with the simulated clock, so tests can check when an event fired and not only
// whether it fired.
class EndScreens : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        twtest::EnsureCartridgeRouting();
        ActivateHudAndLevel();
        // Every event is appended with the current time, and TimeOf later reads the first entry
        // for an id, so a repeated event keeps its earliest time.
        twtest::g_onEvent = [this](int id, void*, int) { times.push_back({id, now}); };
    }

    // Steps the clock in frames of 0.01 s. The frame count is rounded, so Run(1.8) runs 180
    // frames, while a call under 0.005 s runs none and leaves now unchanged.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i) {
            now += 0.01;
            Frame(0.01);
        }
    }
    // Completes games 0 .. n-1 of the chapter (all of them for -1) and makes it the current one.
    void CompleteGames(int chapter, int n) {
        profile->currentChapter = chapter;
        // A negative n stands for the whole chapter: -1 becomes GetGameCount(chapter), which is
        // how the LastUnfinishedGame case completes every game of chapter 1.
        if (n < 0) n = profile->GetGameCount(chapter);
        for (int g = 0; g < n; ++g) profile->SetGameCompleted(chapter, g);
    }
    // Shows the fader at full alpha before the stage completes; the layout cases treat this as a
    // level's own fade already on screen.
    void ShowFader() {
        gui->ShowMenu(MENU_FADER, false, false);
        Component(MENU_FADER, 0)->SetAlpha(1.0f);
    }
    static std::wstring TextOf(iGUIComponent* component) {
        // The dynamic_cast yields an empty string for a component that is not a cText or has no
        // text, so a wrong id fails the comparison instead of crashing.
        cText* text = dynamic_cast<cText*>(component);
        return text && text->GetText() ? std::wstring(text->GetText()) : std::wstring();
    }
    iGUIComponent* Stage(int id) { return Component(MENU_STAGE_COMPLETE, id); }
    bool Enabled(int menuId) { return gui->GetMenu(menuId)->IsEnabled(); }
    // Returns -1.0 when the id never fired; that value lies far from any time a test expects, so
    // the check fails.
    double TimeOf(int id) const {
        for (const auto& t : times)
            if (t.id == id) return t.time;
        return -1.0;
    }

    struct Timed {
        int id;
        double time;
    };
    std::vector<Timed> times;
    double now = 0.0;
};

// One stage-complete scenario: the profile and fader state before EV_STAGE_COMPLETE, and the
// layout and Escape result expected once the build-up is over.
struct LayoutCase {
    const char* name;
    bool faded;        // the fader is already shown (a level's own fade)
    int chapter;
    int completed;     // games of the chapter completed, the last one included
    int game;          // value of EV_STAGE_COMPLETE
    bool firstStage;   // the big continue button alone
    bool continueOn;   // the small continue button takes clicks
    int escapeEvent;   // what Escape posts once the screen takes clicks
};

class StageLayouts : public EndScreens, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StageLayouts, TheLayoutFollowsTheStageAndEscapeTakesTheEnabledButton) {
    const LayoutCase c = GetParam();
    ASSERT_NE(Stage(END_CONTINUE_BIG), nullptr) << "the stage-complete menu is missing";
    CompleteGames(c.chapter, c.completed);
    if (c.faded) ShowFader();
    g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, c.game);
    EXPECT_TRUE(gui->IsMenuShown(MENU_STAGE_COMPLETE));
    // The screen shows at once but takes no clicks during the build-up; Run(1.8) goes past the 1.6
    // s point that StageClickable pins down for the dimmed case.
    EXPECT_FALSE(Enabled(MENU_STAGE_COMPLETE));
    Run(1.8);

    // Already faded: the build-up runs with -1, so game 0 of the first chapter gets the boat layout.
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_STAGE_BUTTONS_IN, c.faded ? -1 : c.game), 1);
    EXPECT_EQ(Stage(END_CONTINUE_BIG)->IsVisible(), c.firstStage);
    EXPECT_EQ(Stage(END_CONTINUE_BIG)->IsEnabled(), c.firstStage);
    EXPECT_EQ(Stage(END_BUTTON)->IsVisible(), !c.firstStage);
    EXPECT_EQ(Stage(END_CONTINUE)->IsEnabled(), c.continueOn);
    // The visible main button has fully faded in and swings, whichever of the two layouts was
    // chosen.
    EXPECT_NEAR(Stage(c.firstStage ? END_CONTINUE_BIG : END_BUTTON)->GetAlpha(), 1.0f, 1e-4);
    EXPECT_TRUE(Stage(c.firstStage ? END_CONTINUE_BIG : END_BUTTON)->IsRotated()) << "swings";
    const int done = profile->CountCompletedGames(c.chapter);
    EXPECT_EQ(TextOf(Stage(END_GAMES_DONE_TEXT)), std::to_wstring(done));
    EXPECT_EQ(TextOf(Stage(END_GAMES_TEXT)), std::to_wstring(profile->GetGameCount(c.chapter)));

    ASSERT_TRUE(Enabled(MENU_STAGE_COMPLETE));
    twtest::g_recorded.clear();
    gui->OnKey(EV_KEY_ESCAPE);
    EXPECT_EQ(twtest::RecordedCount(c.escapeEvent), 1);
    // Escape posts exactly one of the two exits: the small continue when it takes clicks,
    // otherwise the update-boat button.
    EXPECT_EQ(twtest::RecordedCount(EV_UPDATE_BOAT) + twtest::RecordedCount(EV_STAGE_CONTINUE), 1);
}

// In the last case, chapter 1 is fully completed and game 4 is reported, so the small continue
// stays off and Escape takes the boat button just as the later stages do.
INSTANTIATE_TEST_SUITE_P(
    Stages, StageLayouts,
    ::testing::Values(LayoutCase{"FirstStage", false, 0, 1, 0, true, false, EV_STAGE_CONTINUE},
                      LayoutCase{"FirstStageAlreadyFaded", true, 0, 1, 0, false, true, EV_UPDATE_BOAT},
                      LayoutCase{"LaterStage", false, 0, 2, 3, false, true, EV_UPDATE_BOAT},
                      LayoutCase{"GameZeroOfALaterChapter", false, 1, 1, 0, false, true, EV_UPDATE_BOAT},
                      LayoutCase{"LastUnfinishedGame", false, 1, -1, 4, false, false, EV_UPDATE_BOAT}),
    twtest::CaseName());

struct ClickableCase {
    bool faded;
    double from;  // seconds after EV_STAGE_COMPLETE
};

class StageClickable : public EndScreens, public ::testing::WithParamInterface<ClickableCase> {};

TEST_P(StageClickable, TakesClicksOnlyOnceTheButtonsHavePoppedIn) {
    const ClickableCase c = GetParam();
    ASSERT_NE(gui->GetMenu(MENU_STAGE_COMPLETE), nullptr);
    CompleteGames(0, 2);
    if (c.faded) ShowFader();
    g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, 2);
    // Brackets the switch by ±0.05 s. For the dimmed case the screen is disabled at 1.55 s and
    // enabled at 1.65 s; the already faded case moves the switch to 1.0 s.
    Run(c.from - 0.05);
    EXPECT_FALSE(Enabled(MENU_STAGE_COMPLETE));
    Run(0.1);
    EXPECT_TRUE(Enabled(MENU_STAGE_COMPLETE));
    // The clock is paused exactly once by the time the buttons take clicks.
    EXPECT_EQ(twtest::RecordedCount(EV_CLOCK_PAUSE), 1);
}

INSTANTIATE_TEST_SUITE_P(Fader, StageClickable, ::testing::Values(ClickableCase{false, 1.6}, ClickableCase{true, 1.0}),
                         [](const ::testing::TestParamInfo<ClickableCase>& info) {
                             return std::string(info.param.faded ? "AlreadyFaded" : "Dimmed");
                         });

TEST_F(EndScreens, AStageCompletedWhileTimedOutIsIgnored) {
    ASSERT_NE(gui->GetMenu(MENU_TIME_OUT), nullptr);
    // The time-out screen is shown first, so the later stage completion must neither show its menu
    // nor start the sign animation.
    g_eventQueue.PostEvent(EV_TIME_OUT, nullptr, -1);
    ASSERT_TRUE(gui->IsMenuShown(MENU_TIME_OUT));
    g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, 2);
    Run(2.0);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STAGE_COMPLETE));
    EXPECT_EQ(twtest::RecordedCount(EV_STAGE_SIGN_IN), 0);
}

TEST_F(EndScreens, ContinueLeavesTheLevelWithTheHalfSecondFadeAndClosesTheScreen) {
    ASSERT_NE(Stage(END_CONTINUE), nullptr);
    CompleteGames(0, 3);
    g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, 3);
    Run(1.8);
    // Zeroing g_leaveFadeTime lets the check further down show that leaving the level set it to
    // 0.5.
    g_leaveFadeTime = 0.0f;
    iGUIComponent* button = Stage(END_CONTINUE);
    // Posts the button as data and its tag as the value, the way its click does; the leave event
    // must pass both on unchanged (the tag here is 1).
    g_eventQueue.PostEvent(EV_STAGE_CONTINUE, button, button->GetTag());  // as its click does

    ASSERT_EQ(level->Received(EV_LEAVE_LEVEL), 1);
    EXPECT_EQ(twtest::g_recorded[twtest::RecordedIndexOf(EV_LEAVE_LEVEL)].data, button);
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_LEAVE_LEVEL, 1), 1) << "the button's tag";
    EXPECT_FLOAT_EQ(g_leaveFadeTime, 0.5f);
    EXPECT_FALSE(Enabled(MENU_STAGE_COMPLETE));
    // A single stop-scene call is expected, because more than one game of the chapter is
    // completed.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1) << "more than one game completed";
    // After the 0.5 s leave fade the stage-complete menu is hidden.
    Run(0.5);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STAGE_COMPLETE));
}

TEST_F(EndScreens, UpdateBoatShrinksAllButTheContinueButton) {
    ASSERT_NE(Stage(END_CONTINUE), nullptr);
    CompleteGames(0, 3);
    g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, 3);
    Run(1.8);
    // Sizes are taken before the boat event so the shrink can be measured against them.
    const D3DXVECTOR2 keep = Stage(END_CONTINUE)->GetSize();
    const D3DXVECTOR2 shrink = Stage(END_BUTTON)->GetSize();
    g_eventQueue.PostEvent(EV_UPDATE_BOAT, Stage(END_BUTTON), 0);
    EXPECT_FALSE(Enabled(MENU_STAGE_COMPLETE));
    // At 0.2 s the other buttons are shrinking while the continue button keeps its size. By 0.5 s
    // the screen is closed and the level has not been left.
    Run(0.2);
    EXPECT_NEAR(Stage(END_CONTINUE)->GetSize().x, keep.x, 1e-4);
    EXPECT_LT(Stage(END_BUTTON)->GetSize().x, shrink.x);
    Run(0.3);
    EXPECT_FALSE(gui->IsMenuShown(MENU_STAGE_COMPLETE));
    EXPECT_EQ(level->Received(EV_LEAVE_LEVEL), 0);
}

TEST_F(EndScreens, TimeOutTakesClicksAtOnceAndContinueFadesToTheMainMenu) {
    ASSERT_NE(Component(MENU_TIME_OUT, END_BUTTON), nullptr);
    g_eventQueue.PostEvent(EV_TIME_OUT, nullptr, -1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_TIME_OUT));
    EXPECT_TRUE(Enabled(MENU_TIME_OUT));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    // A time-out sends back any held item through a right-button release and turns hint effects
    // off.
    EXPECT_EQ(twtest::RecordedCount(EV_MOUSE_RIGHT_UP), 1) << "a held item goes back";
    EXPECT_EQ(twtest::RecordedCount(EV_HINT_EFFECTS_OFF), 1);
    Run(1.4);
    EXPECT_NEAR(Component(MENU_TIME_OUT, END_BUTTON)->GetAlpha(), 1.0f, 1e-4);
    // The buttons pop in about 1.1 s after the time-out; the tolerance of 0.03 s allows three
    // frames.
    EXPECT_NEAR(TimeOf(EV_TIME_OUT_BUTTONS_IN), 1.1, 0.03);

    // The continue click is the reference point, so the 0.5 s fade to the main menu is measured
    // from it.
    const double start = now;
    g_eventQueue.PostEvent(EV_TIME_OUT_CONTINUE, Component(MENU_TIME_OUT, END_BUTTON), -1);
    EXPECT_FALSE(Enabled(MENU_TIME_OUT));
    Run(0.7);
    EXPECT_NEAR(TimeOf(EV_BACK_TO_MAIN_MENU) - start, 0.5, 0.03);
    EXPECT_FALSE(gui->IsMenuShown(MENU_TIME_OUT));
}

// The final level builds the set-sail screen in the same pattern as the others.
class SetSail : public EndScreens {
protected:
    // Builds the final level's menu in the test: a backdrop with id 0 at full alpha and seven
    // transparent pieces, all with the same placeholder rectangle, then saves the menu's states.
    void BuildSetSailMenu() {
        gui->AddMenu(MENU_SET_SAIL);
        for (int id : {0, END_BUTTON, END_CONTINUE, END_ROPE_LEFT, END_ROPE_RIGHT, END_ROPE_TOP, END_TOUCAN, END_SIGN}) {
            cImage* piece = gui->AddImage(MENU_SET_SAIL);
            piece->Init(0, id, nullptr, D3DXVECTOR2(-0.1f, 0.1f), D3DXVECTOR2(0.1f, 0.1f));
            piece->SetAlpha(id == 0 ? 1.0f : 0.0f);
        }
        gui->GetMenu(MENU_SET_SAIL)->SaveAllStates();
    }
};

TEST_F(SetSail, BuildsUpTakesClicksAfterOnePointOneSecondsAndClosesOnSetSail) {
    BuildSetSailMenu();
    g_eventQueue.PostEvent(EV_FINAL_LEVEL_COMPLETE, nullptr, 5);
    EXPECT_TRUE(gui->IsMenuShown(MENU_SET_SAIL));
    EXPECT_FALSE(Enabled(MENU_SET_SAIL));
    // Bracketing 1.05 s and 1.15 s puts the switch to clicks at 1.1 s.
    Run(1.05);
    EXPECT_FALSE(Enabled(MENU_SET_SAIL));
    Run(0.1);
    EXPECT_TRUE(Enabled(MENU_SET_SAIL));
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_SET_SAIL_BUTTONS_IN, 5), 1);
    // At about 1.45 s in total, every piece has reached full alpha.
    Run(0.3);
    for (int id : {END_BUTTON, END_CONTINUE, END_SIGN, END_ROPE_LEFT, END_ROPE_RIGHT, END_ROPE_TOP, END_TOUCAN})
        EXPECT_NEAR(Component(MENU_SET_SAIL, id)->GetAlpha(), 1.0f, 1e-4) << id;

    g_eventQueue.PostEvent(EV_SET_SAIL, Component(MENU_SET_SAIL, END_BUTTON), -1);
    EXPECT_FALSE(Enabled(MENU_SET_SAIL));
    Run(0.5);
    EXPECT_FALSE(gui->IsMenuShown(MENU_SET_SAIL));
}

TEST_F(SetSail, WithoutTheFinalLevelsMenuNothingIsShown) {
    // Without BuildSetSailMenu the event logs one error from the end-screen code and starts no
    // fader and no build-up.
    g_eventQueue.PostEvent(EV_FINAL_LEVEL_COMPLETE, nullptr, 5);
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    EXPECT_EQ(twtest::CountErrorReports(LogLines(), "hud/cHudEndScreens.cpp"), 1);
    Run(1.5);
    EXPECT_EQ(twtest::RecordedCount(EV_SET_SAIL_BUTTONS_IN), 0);
}

// value is posted with EV_OPEN_SHIPYARD; fades says whether the fade path is expected instead of
// the direct one.
struct ShipyardCase {
    int value;
    bool fades;
};

class ShipyardButton : public EndScreens, public ::testing::WithParamInterface<ShipyardCase> {};

TEST_P(ShipyardButton, FadesToTheShipyardOrGoesStraightThere) {
    const ShipyardCase c = GetParam();
    g_eventQueue.PostEvent(EV_OPEN_SHIPYARD, nullptr, c.value);
    Run(0.6);
    EXPECT_EQ(twtest::RecordedCount(EV_CLOCK_PAUSE), 1);
    // SHIPYARD_DIRECT posts both shipyard events at once, with no fader, sound or scene save. Both
    // -1 and 0 fade instead, playing the sound, saving the scenes and posting the fade-done event
    // at 0.5 s.
    EXPECT_EQ(twtest::RecordedCount(EV_ENTER_SHIPYARD), c.fades ? 0 : 1);
    EXPECT_EQ(twtest::RecordedCount(EV_SHIPYARD_FROM_GAME), c.fades ? 0 : 1);
    EXPECT_EQ(gui->IsMenuShown(MENU_FADER), c.fades);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SHIPYARD), c.fades ? 1 : 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SAVE_SCENES), c.fades ? 1 : 0);
    if (c.fades) EXPECT_NEAR(TimeOf(EV_SHIPYARD_FADE_DONE), 0.5, 0.03);
    else EXPECT_EQ(twtest::RecordedCount(EV_SHIPYARD_FADE_DONE), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, ShipyardButton,
                         ::testing::Values(ShipyardCase{SHIPYARD_DIRECT, false}, ShipyardCase{-1, true},
                                           ShipyardCase{0, true}),
                         [](const ::testing::TestParamInfo<ShipyardCase>& info) {
                             const int v = info.param.value;
                             // Test names may not contain a minus sign, so -1 becomes
                             // "ValueMinus1" and 0 becomes "Value0".
                             return (v < 0 ? "ValueMinus" : "Value") + std::to_string(v < 0 ? -v : v);
                         });

}  // namespace

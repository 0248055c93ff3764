// The main screen: what Activate sets up, the fades that clear the screen, the figure's sway, the
// drifting clouds, the name label, the release of a drag that leaves the screen and the two
// eye-blink loops.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MainMenuFlowTest.h"
#include "engine/core/Point2.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "engine/sound/soundRegistrations.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/cExtroCartridge.h"
#include "game/frontend/mainMenuSteps.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "support/TestSupport.h"

using namespace mainmenutest;
using twtest::g_onEvent;
using twtest::RecordedCount;
using twtest::RecordedCountWithParam;

namespace {

// The closed-eyes loop's five event ids are spaced EV_CLOSED_EYES_BLINK_STEP apart, unlike the
// open-eyes loop, whose steps are EV_EYES_BLINK_FIRST + 0 to + 4. In both loops the order is wait,
// fade in, hold, fade out, gap, and the gap leads back to the first id.
constexpr int CLOSED_STEP = EV_CLOSED_EYES_BLINK_STEP;
constexpr int CLOSED_EYES_EVENTS[] = {EV_CLOSED_EYES_BLINK_FIRST, EV_CLOSED_EYES_BLINK_FIRST + CLOSED_STEP,
                                      EV_CLOSED_EYES_BLINK_FIRST + 2 * CLOSED_STEP,
                                      EV_CLOSED_EYES_BLINK_FIRST + 3 * CLOSED_STEP,
                                      EV_CLOSED_EYES_BLINK_FIRST + 4 * CLOSED_STEP};

// Fixture that records, per event id, every time the event arrived on the test's clock. Tests that
// replace g_onEvent themselves stop that recording for their run.
class MainMenuScreen : public MainMenuFlowTest {
protected:
    void SetUp() override {
        // Wrapped so that a fatal failure in the base setup ends SetUp before the sound profiles
        // and hooks are touched.
        ASSERT_NO_FATAL_FAILURE(MainMenuFlowTest::SetUp());
        DefineMusicProfiles(*sound);
        // Cleared after DefineMusicProfiles, so sound calls made while defining profiles are not
        // mistaken for calls made by Activate.
        spy->Clear();
        // When each event arrived, on the test's clock.
        g_onEvent = [this](int id, void*, int) { arrivals[id].push_back(m_seconds); };
    }

    // The end is pulled in by half a frame so rounding in the summed frame times cannot add one
    // extra frame. For example, RunFor(0.25) from 0 with 0.01 frames sets end to 0.245 and runs
    // exactly 25 frames, ending at 0.25.
    void RunFor(double seconds, double frame = 0.01) {
        const double end = m_seconds + seconds - frame / 2.0;
        while (m_seconds < end) Frame(frame);
    }

    // The times the event arrived at or after `from`.
    std::vector<double> Since(int id, double from) const {
        // An id that never arrived gives an empty vector. The 1e-9 slack keeps an arrival recorded
        // at `from` despite rounding, and times stay in arrival order.
        std::vector<double> times;
        auto it = arrivals.find(id);
        if (it == arrivals.end()) return times;
        for (double t : it->second)
            if (t >= from - 1e-9) times.push_back(t);
        return times;
    }

    // The first arrival of the event after `after`, or -1.
    double Next(int id, double after) const {
        // Strictly later than `after`, with the same 1e-9 slack, so an arrival at the very instant
        // of `after` is not taken as the next one. Callers must check for the -1.
        for (double t : Since(id, after))
            if (t > after + 1e-9) return t;
        return -1.0;
    }

    iGUIComponent* Main(int id) { return Component(MENU_MAIN, id); }
    // Gives -1 for a missing component, so an expectation fails on the value instead of
    // dereferencing null.
    float Alpha(int menuId, int id) {
        iGUIComponent* c = Component(menuId, id);
        return c ? c->GetAlpha() : -1.0f;
    }

    std::map<int, std::vector<double>> arrivals;
};

}  // namespace

// This test replaces g_onEvent only to capture the clear colour, so `arrivals` stays empty here.
TEST_F(MainMenuScreen, ActivateSetsUpTheMainScreenBehindTheFrontFader) {
    ASSERT_NO_FATAL_FAILURE(CreateProfile());
    // Closed before Activate, so the later false reading shows that Activate itself opened the
    // gate.
    sound->SetSoundGate(true);
    DWORD clearColour = 0;
    g_onEvent = [&](int id, void* data, int) {
        if (id == EV_SET_CLEAR_COLOR && data) clearColour = *static_cast<DWORD*>(data);
    };
    Activate();

    EXPECT_EQ(RecordedCountWithParam(EV_SET_PAUSE_ON_DEACTIVATE, 1), 1);
    EXPECT_FALSE(sound->GetSoundGate());
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_FADE_IN, 0), 1);
    EXPECT_EQ(clearColour, 0xFF000000u);
    const twtest::cSoundSpy::sRecord* scene = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(scene, nullptr);
    // Six track slots, with -1 marking an unused slot.
    const std::vector<int> tracks = {SOUND_MENU_MUSIC, SOUND_MENU_AMBIENCE, SOUND_MENU_AMBIENCE, -1, -1, -1};
    EXPECT_EQ(scene->tracks, tracks);
    EXPECT_EQ(scene->ambience, -1);
    ASSERT_NE(sound->GetCurrentScene(), nullptr);
    ASSERT_NE(sound->FindMusicProfile(MUSIC_PROFILE_MAIN_MENU), nullptr);
    EXPECT_EQ(sound->GetCurrentScene()->profile, sound->FindMusicProfile(MUSIC_PROFILE_MAIN_MENU));

    EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_FLOAT_EQ(Alpha(MENU_FRONT_FADER, 0), 1.0f);
    EXPECT_EQ(cGUIManager::GetInputTagFilter(), TAG_MENU_FADING_IN);
    cText* label = iGUIComponent::AsText(Main(MAIN_NAME_LABEL));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->GetText(), nullptr);
    EXPECT_EQ(std::wstring(label->GetText()), L"Tester");
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0.0f);
    EXPECT_FALSE(menu->State().gameTypeDialog);
    // The saved layout exists only when Activate stored it. The game-type-dialog test shows the
    // false case.
    EXPECT_TRUE(gui->RestoreLayout(MAIN_MENU_SAVED_LAYOUT, false));

    // The fader starts at alpha 1 and is near 0.5 after 0.25 s, which points to a fade of about
    // half a second. It is finished and hidden by 0.55 s, at which point the input filter drops
    // back to -1.
    RunFor(0.25);
    EXPECT_NEAR(Alpha(MENU_FRONT_FADER, 0), 0.5f, 0.05f);
    EXPECT_TRUE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_EQ(cGUIManager::GetInputTagFilter(), TAG_MENU_FADING_IN);
    RunFor(0.3);
    EXPECT_EQ(RecordedCount(EV_MENU_FADE_IN_DONE), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_EQ(cGUIManager::GetInputTagFilter(), -1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
}

TEST_F(MainMenuScreen, DeactivateOpensTheSoundGate) {
    Activate();
    // Closed after Activate has already opened it, so only the deactivation can open it again.
    sound->SetSoundGate(true);
    g_cartridgeManager.DeactivateCartridge(CART_MAIN_MENU);
    EXPECT_FALSE(sound->GetSoundGate());
}

TEST_F(MainMenuScreen, AfterTheEndingTheDialogComesOneSecondLaterAndOnlyOnce) {
    // Activate consumes this flag. The dialog then opens once, about one second later, within
    // 0.015 s (one and a half frames).
    menu->State().backFromEnding = true;
    Activate();
    EXPECT_FALSE(menu->State().backFromEnding);
    RunFor(1.5);
    const std::vector<double> opened = Since(EV_AFTER_ENDING_OPEN, 0.0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NEAR(opened[0], 1.0, 0.015);

    // The flag is now false, so a second activation must not open the dialog again.
    menu->Activate();
    RunFor(2.0);
    EXPECT_EQ(RecordedCount(EV_AFTER_ENDING_OPEN), 1);
}

TEST_F(MainMenuScreen, TheGameTypeDialogOnScreenKeepsTheLayoutUnsavedAndSetsTheFlag) {
    // With the dialog already shown, Activate sets the flag and stores no layout. Hiding the
    // dialog and activating again reverses both.
    gui->ShowMenu(MENU_GAME_TYPE, false, false);
    Activate();
    EXPECT_TRUE(menu->State().gameTypeDialog);
    EXPECT_FALSE(gui->RestoreLayout(MAIN_MENU_SAVED_LAYOUT, false));

    gui->HideMenu(MENU_GAME_TYPE);
    menu->Activate();
    EXPECT_FALSE(menu->State().gameTypeDialog);
    EXPECT_TRUE(gui->RestoreLayout(MAIN_MENU_SAVED_LAYOUT, false));
}

TEST_F(MainMenuScreen, TheDimClearedEventHidesTheFader) {
    Activate();
    // DimIn shows MENU_FADER within 0.6 s. DimOut then raises EV_MENU_DIM_CLEARED exactly once,
    // and that event hides the fader.
    mainmenu::DimIn();
    RunFor(0.6);
    ASSERT_TRUE(gui->IsMenuShown(MENU_FADER));
    mainmenu::DimOut();
    RunFor(0.6);
    EXPECT_EQ(RecordedCount(EV_MENU_DIM_CLEARED), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
}

// Each step of both loops, after the one before it: the seconds in between.
struct BlinkGap {
    const char* name;
    int from;
    int to;
    // Bounds in seconds from an arrival of `from` to the next arrival of `to`. The lower bound is
    // loosened by one frame when checked.
    double min;
    double max;
};

TEST_F(MainMenuScreen, TheEyesBlinkOnTheirOwnTimes) {
    Activate();
    // Eight seconds gives each step at least two arrivals, which the ASSERT_GE below requires.
    RunFor(8.0);
    // A step posted while the queue delivers may be credited with that frame already.
    const double frame = 0.011;
    // A fade advances in steps, so it ends at the first step at or after its length.
    const BlinkGap gaps[] = {
        {"open eyes wait", EV_EYES_BLINK_FIRST, EV_EYES_BLINK_FIRST + 1, 1.8, 2.5 + frame},
        {"open eyes fade in", EV_EYES_BLINK_FIRST + 1, EV_EYES_BLINK_FIRST + 2, 0.13, 0.13 + 0.06 + frame},
        {"open eyes hold", EV_EYES_BLINK_FIRST + 2, EV_EYES_BLINK_FIRST + 3, 0.075, 0.075 + frame},
        {"open eyes fade out", EV_EYES_BLINK_FIRST + 3, EV_EYES_BLINK_FIRST + 4, 0.13, 0.13 + 0.06 + frame},
        {"open eyes gap", EV_EYES_BLINK_FIRST + 4, EV_EYES_BLINK_FIRST, 0.1, 0.1 + frame},
        {"closed eyes wait", CLOSED_EYES_EVENTS[0], CLOSED_EYES_EVENTS[1], 2.0, 2.0 + frame},
        {"closed eyes fade in", CLOSED_EYES_EVENTS[1], CLOSED_EYES_EVENTS[2], 0.17, 0.17 + 0.1 + frame},
        {"closed eyes hold", CLOSED_EYES_EVENTS[2], CLOSED_EYES_EVENTS[3], 0.1, 0.1 + frame},
        {"closed eyes fade out", CLOSED_EYES_EVENTS[3], CLOSED_EYES_EVENTS[4], 0.17, 0.17 + 0.1 + frame},
        {"closed eyes gap", CLOSED_EYES_EVENTS[4], CLOSED_EYES_EVENTS[0], 0.1, 0.1 + frame},
    };
    for (const BlinkGap& gap : gaps) {
        SCOPED_TRACE(gap.name);
        const std::vector<double> starts = Since(gap.from, 0.0);
        ASSERT_GE(starts.size(), 2u);
        for (double start : starts) {
            // The last start of a step may have no following `to` before the run ends. That pair
            // is skipped rather than failed.
            const double next = Next(gap.to, start);
            if (next < 0.0) continue;
            EXPECT_GE(next - start, gap.min - frame);
            EXPECT_LE(next - start, gap.max);
        }
    }
    // The open eyes start at once, the closed ones a second later.
    EXPECT_NEAR(Since(EV_EYES_BLINK_FIRST, 0.0).front(), 0.0, 1e-9);
    // 0.015 allows for about one and a half frames of 0.01 s.
    EXPECT_NEAR(Since(CLOSED_EYES_EVENTS[0], 0.0).front(), 1.0, 0.015);
}

// The eyes should be fully shown once the fade-in ends (step +2) and fully hidden once the
// fade-out ends (step +4). The alpha is read inside the hook, at the moment each event arrives.
TEST_F(MainMenuScreen, TheEyesAreShownBetweenFadingInAndFadingOut) {
    Activate();
    std::vector<float> openAlpha, shutAlpha;
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_EYES_BLINK_FIRST + 2) openAlpha.push_back(Main(MAIN_EYES)->GetAlpha());
        if (id == EV_EYES_BLINK_FIRST + 4) shutAlpha.push_back(Main(MAIN_EYES)->GetAlpha());
        if (id == CLOSED_EYES_EVENTS[2]) openAlpha.push_back(Main(MAIN_EYES_2)->GetAlpha());
        if (id == CLOSED_EYES_EVENTS[4]) shutAlpha.push_back(Main(MAIN_EYES_2)->GetAlpha());
    };
    RunFor(6.0);
    // The two vectors mix readings from both loops. In six seconds, at least two of each kind
    // arrive across them.
    ASSERT_GE(openAlpha.size(), 2u);
    ASSERT_GE(shutAlpha.size(), 2u);
    for (float a : openAlpha) EXPECT_FLOAT_EQ(a, 1.0f);
    for (float a : shutAlpha) EXPECT_FLOAT_EQ(a, 0.0f);
}

TEST_F(MainMenuScreen, ActivatingAgainKeepsOneLoopPerEyes) {
    // Again while each loop waits, and again while the closed eyes fade.
    Activate();
    RunFor(1.5);
    menu->Activate();
    RunFor(3.1);
    menu->Activate();
    const double from = m_seconds;
    RunFor(10.0);
    for (int first : {EV_EYES_BLINK_FIRST, CLOSED_EYES_EVENTS[0]}) {
        SCOPED_TRACE(first);
        const std::vector<double> starts = Since(first, from);
        // One loop: a start at most every 1.8 s wait plus its fades, hold and gap; more would
        // mean two loops running side by side.
        const double shortestCycle = first == EV_EYES_BLINK_FIRST ? 1.8 + 0.13 + 0.075 + 0.13 + 0.1 : 2.0 + 0.54;
        // This caps the starts at ceil(10 / 2.235) = 5 for the open loop and ceil(10 / 2.54) = 4
        // for the closed loop.
        EXPECT_LE(static_cast<double>(starts.size()), std::ceil(10.0 / shortestCycle));
        EXPECT_GE(starts.size(), 3u);
        // Consecutive starts must be at least one cycle apart, less one 0.011 s frame of slack.
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], shortestCycle - 0.011);
    }
}

TEST_F(MainMenuScreen, StopBlinksStopsBothLoopsWhereverTheyAre) {
    Activate();
    // At 3.05 s, the closed loop's wait has ended (1.0 + 2.0 = 3.0 s) and it is fading in. The
    // open loop is somewhere in its first cycle or just past it.
    RunFor(3.05);
    cMainMenuScreen::StopBlinks();
    const double from = m_seconds;
    RunFor(5.0);
    // No step of either loop may arrive once StopBlinks has run.
    for (int id = EV_EYES_BLINK_FIRST; id < EV_EYES_BLINK_FIRST + 5; ++id) EXPECT_TRUE(Since(id, from).empty()) << id;
    for (int id : CLOSED_EYES_EVENTS) EXPECT_TRUE(Since(id, from).empty()) << id;
}

struct DragCase {
    const char* name;
    float xFromLeftEdge;  // the cursor's x less the screen's left edge
    // The button state set before the cursor moves.
    bool held;
    // The number of EV_MOUSE_LEFT_UP events expected from that move.
    int releases;
    bool heldAfter;
};

class MainMenuScreenDrag : public MainMenuScreen, public ::testing::WithParamInterface<DragCase> {};

TEST_P(MainMenuScreenDrag, ADragOffTheLeftEdgeIsReleasedOnce) {
    const DragCase& c = GetParam();
    Activate();
    // This waits out the front fade, which is over by 0.55 s, so the input filter no longer holds
    // TAG_MENU_FADING_IN.
    RunFor(0.6);
    // Counted as a difference, so any releases raised before the move are ignored.
    const int before = RecordedCount(EV_MOUSE_LEFT_UP);
    g_leftButtonDown = c.held;
    g_mousePosition = Point2{GetScreenOriginWorld().x + c.xFromLeftEdge, 0.0f};
    RunFor(0.1);
    EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_UP) - before, c.releases);
    EXPECT_EQ(g_leftButtonDown, c.heldAfter);
    // Reset because g_leftButtonDown is global and would otherwise carry into the next test.
    g_leftButtonDown = false;
}

// A release is raised only when the button is held and the cursor is left of the screen's left
// edge. The release also clears the held flag. A cursor just inside the edge, or a button already
// up, raises none.
INSTANTIATE_TEST_SUITE_P(Cases, MainMenuScreenDrag,
                         ::testing::Values(DragCase{"held_off_left", -0.05f, true, 1, false},
                                           DragCase{"held_on_screen", 0.05f, true, 0, true},
                                           DragCase{"up_off_left", -0.05f, false, 0, false}),
                         twtest::CaseName());

struct CloudCase {
    const char* name;
    int id;
    // The drift in world units per second.
    float speed;
};

class MainMenuScreenCloud : public MainMenuScreen, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(MainMenuScreenCloud, ACloudPastTheRightEdgeComesBackFromTheLeft) {
    const CloudCase& c = GetParam();
    Activate();
    RunFor(0.1);
    iGUIComponent* cloud = Main(c.id);
    ASSERT_NE(cloud, nullptr);
    const float origin = GetScreenOriginWorld().x;
    const float right = origin + GetScreenWorldSize().x;
    const float y = cloud->GetPosition().y;
    // Just 0.001 past the right edge is enough to trigger the wrap.
    cloud->SetPosition(D3DXVECTOR2(right + 0.001f, y));
    // One frame moves the cloud to one cloud width left of the screen origin and leaves y
    // unchanged.
    Frame(0.01);
    const float width = cloud->GetSize().x;
    EXPECT_NEAR(cloud->GetPosition().x, origin - width, 0.001f);
    EXPECT_FLOAT_EQ(cloud->GetPosition().y, y);
    // And it drifts on at its own speed.
    const float x = cloud->GetPosition().x;
    RunFor(1.0);
    // Within 5%, so the first cloud must move between 0.019 and 0.021 in one second.
    EXPECT_NEAR(cloud->GetPosition().x - x, c.speed, c.speed * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuScreenCloud,
                         ::testing::Values(CloudCase{"first", MAIN_CLOUD_1, 0.02f},
                                           CloudCase{"second", MAIN_CLOUD_2, 0.012f},
                                           CloudCase{"third", MAIN_CLOUD_3, 0.015f}),
                         twtest::CaseName());

TEST_F(MainMenuScreen, ActivateSetsTheCloudsDriftingForLongAndTurnsTheSun) {
    Activate();
    iGUIComponent* cloud = Main(MAIN_CLOUD_1);
    iGUIComponent* sun = Main(MAIN_SUNSHINE);
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(sun, nullptr);
    const float x = cloud->GetPosition().x;
    const float turned = sun->GetRotation();
    RunFor(1.0);
    // The sun turns by 0.15708 per second, within 0.002.
    EXPECT_NEAR(sun->GetRotation() - turned, 0.15708f, 0.002f);
    // Well past the half minute the menu's build set them drifting for.
    RunFor(39.0, 0.05);
    EXPECT_NEAR(cloud->GetPosition().x - x, 0.02f * 40.0f, 0.01f);
}

TEST_F(MainMenuScreen, TheFigureAndWhatStandsOnItSwayTogetherWhileTheScreenShows) {
    Activate();
    RunFor(1.3);
    iGUIComponent* figure = Main(MAIN_FIGURE_LEFT);
    ASSERT_NE(figure, nullptr);
    const float a = figure->GetRotation();
    // The angle follows cExtroCartridge::RockingAngle at the current clock time. The vertical
    // offset is always one third of the angle.
    EXPECT_NEAR(a, cExtroCartridge::RockingAngle(static_cast<float>(m_seconds)), 0.002f);
    EXPECT_NE(a, 0.0f);
    EXPECT_NEAR(figure->GetOffset().y, a / 3.0f, 1e-6f);
    // A point on the figure turns with the figure and with each companion alike.
    const D3DXVECTOR2 centre = figure->GetCenter();
    for (int id : {MAIN_FIGURE_RIGHT, MAIN_EYES, MAIN_EYES_2, MAIN_OPTIONS_BUTTON, MAIN_CREDITS_BUTTON,
                   MAIN_QUIT_BUTTON, MAIN_PLAYERS_BUTTON, MAIN_NAME_LABEL, MAIN_FIGURE_SPOT}) {
        SCOPED_TRACE(id);
        iGUIComponent* c = Main(id);
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->GetRotation(), a);
        EXPECT_FLOAT_EQ(c->GetOffset().x, 0.0f);
        EXPECT_FLOAT_EQ(c->GetOffset().y, a / 3.0f);
        // A point 0.3 right and 0.1 below the figure's centre must land in the same place for each
        // companion as for the figure. This shows they all turn about the figure's centre.
        float x = centre.x + 0.3f, y = centre.y + 0.1f, fx = x, fy = y;
        c->RotatePoint(&x, &y, false);
        figure->RotatePoint(&fx, &fy, false);
        EXPECT_NEAR(x, fx, 1e-4f);
        EXPECT_NEAR(y, fy, 1e-4f);
    }

    // While MENU_MAIN is hidden, the sway stops: after 0.7 s the angle is unchanged. One frame
    // after the menu is shown again, it moves.
    gui->HideMenu(MENU_MAIN);
    RunFor(0.7);
    EXPECT_FLOAT_EQ(figure->GetRotation(), a);
    EXPECT_FLOAT_EQ(Main(MAIN_EYES)->GetRotation(), a);
    gui->ShowMenu(MENU_MAIN, false, false);
    Frame(0.01);
    EXPECT_NE(figure->GetRotation(), a);
}

TEST_F(MainMenuScreen, TheNameLabelShowsWhileAskedAndFadesTwoUpdatesAfter) {
    ASSERT_NO_FATAL_FAILURE(CreateProfile());
    Activate();
    RunFor(0.6);
    iGUIComponent* label = Main(MAIN_NAME_LABEL);
    ASSERT_NE(label, nullptr);
    ASSERT_FLOAT_EQ(label->GetAlpha(), 0.0f);
    // Sixty frames of 0.01 s, each with a show request, keep the label asked for long enough to
    // reach full alpha.
    for (int i = 0; i < 60; ++i) {
        g_eventQueue.PostEvent(EV_NAME_LABEL_SHOW, nullptr, -1);
        Frame(0.01);
    }
    EXPECT_FLOAT_EQ(label->GetAlpha(), 1.0f);
    EXPECT_EQ(std::wstring(iGUIComponent::AsText(label)->GetText()), L"Tester");
    // The last one marks it hovered; the next update lowers the mark, the one after fades it out.
    g_eventQueue.PostEvent(EV_NAME_LABEL_SHOW, nullptr, -1);
    // Read straight after posting, with no Frame in between, so posting alone sets the mark.
    EXPECT_EQ(label->GetTag(), 1);
    Frame(0.01);
    EXPECT_EQ(label->GetTag(), 0);
    EXPECT_FLOAT_EQ(label->GetAlpha(), 1.0f);
    Frame(0.01);
    EXPECT_EQ(label->GetTag(), 2);
    // 0.3 s is long enough for the fade-out to reach alpha 0.
    RunFor(0.3);
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0.0f);
}

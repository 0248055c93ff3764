// The logo splash (timing, skips, the fade over black, the front fader) and the loading screen
// (bar, bell, cursor, the frames it presents by itself).
#include "framework/FrameworkTest.h"

#include <algorithm>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/play/CursorIds.h"
#include "platform/win32.h"

using namespace fwtest;
using namespace twtest;
namespace d3dtest = platform::d3dtest;

// Fixture for the splash tests. Each test gets the framework fixture's set-up and the standard
// data set from BuildData, then starts the framework itself, so a test may rebuild the data before
// starting, as the missing-logo test does.
class SplashTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BuildData();
    }

    // Frames of 0.01 s until the event arrives; the seconds it took, or -1.
    double SecondsUntil(int id, double limit = 8.0) {
        // The limit becomes a frame count, 800 frames for the default 8 s. The first frame that
        // records the event gives i * 0.01, so an event seen on frame 150 reports 1.5.
        for (int i = 1; i <= (int)(limit * 100); ++i) {
            Frames(1);
            if (RecordedCount(id) > 0) return i * 0.01;
        }
        // Callers compare the result against positive times, so an event that never comes fails
        // their checks.
        return -1.0;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so 1.5 s runs 150 frames even if seconds *
        // 100 comes out just under 150.
        for (int i = 0; i < (int)(seconds * 100 + 0.5); ++i) Frames(1);
    }
    void CheckSkip(UINT message, WPARAM key);
};

TEST_F(SplashTest, WithoutInputSplashDoneComesAfterFourAndAHalfSeconds) {
    StartFramework(true);
    const double seconds = SecondsUntil(EV_SPLASH_DONE);
    // The two fades advance in steps of 0.05 s, so each may end a few frames late.
    EXPECT_NEAR(seconds, 4.5, 0.1);
    const int at = RecordedIndexOf(EV_SPLASH_DONE);
    ASSERT_GE(at, 0);
    // The done event carries 0 when the splash runs to its end with no input.
    EXPECT_EQ(g_recorded[at].param, 0);
}

TEST_F(SplashTest, LoadMakesTheFrameBlackAndActivateHidesTheCursor) {
    StartFramework(true);
    const int clear = RecordedIndexOf(EV_SET_CLEAR_COLOR);
    ASSERT_GE(clear, 0);
    // The clear colour travels by pointer in the event's data; 0xFF000000 is opaque black in ARGB.
    EXPECT_EQ(*static_cast<D3DCOLOR*>(g_recorded[clear].data), 0xFF000000u);
    const int alpha = RecordedIndexOf(EV_CURSOR_ALPHA);
    // The cursor alpha event must be recorded after the clear colour, and it must carry 0.
    ASSERT_GT(alpha, clear);
    EXPECT_EQ(g_recorded[alpha].param, 0);
    EXPECT_GT(RecordedIndexOf(EV_SPLASH_LOGO_START), clear);
    // One frame is run before reading the cursor item's alpha and the framework's clear colour.
    Frames(1);
    EXPECT_FLOAT_EQ(Framework()->GetCursor().GetCurrentItem()->GetAlpha(), 0.0f);
    EXPECT_EQ(Framework()->GetClearColor(), 0xFF000000u);
    // The front fader exists, black and opaque, and is not shown by the splash.
    cGUIMenu* fader = cGUIManager::Instance()->GetMenu(MENU_FRONT_FADER);
    ASSERT_NE(fader, nullptr);
    EXPECT_FALSE(cGUIManager::Instance()->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_FLOAT_EQ(fader->GetComponent(0)->GetAlpha(), 1.0f);
    // Masking off the top byte compares only the RGB part, so the fader must be black whatever
    // alpha its colour holds.
    EXPECT_EQ(fader->GetComponent(0)->GetColorARGB() & 0xFFFFFF, 0u);
    EXPECT_TRUE(cGUIManager::Instance()->IsMenuShown(MENU_SPLASH));
}

// A skip at 1.0 s does nothing; one at 1.5 s starts the fade-out at once (value 1), and the splash
// is done 0.7 s + 1.0 s later.
void SplashTest::CheckSkip(UINT message, WPARAM key) {
    StartFramework(true);
    Run(1.0);
    Send(message, key);
    EXPECT_EQ(RecordedCount(EV_SPLASH_LOGO_FADE_OUT), 0);
    // After the skip at 1.0 s, the phase still reads 1; after the skip at 1.5 s, it reads -1.
    EXPECT_EQ(Framework()->GetSplash().GetPhase(), 1);
    Run(0.5);
    // Clearing the record before the second skip leaves only what that skip caused, so the count
    // of 1 and the param both come from it.
    g_recorded.clear();
    Send(message, key);
    ASSERT_EQ(RecordedCount(EV_SPLASH_LOGO_FADE_OUT), 1);
    EXPECT_EQ(g_recorded[RecordedIndexOf(EV_SPLASH_LOGO_FADE_OUT)].param, 1);
    EXPECT_EQ(Framework()->GetSplash().GetPhase(), -1);
    // The time is counted from the second skip: 0.7 s plus 1.0 s gives 1.7 s, within four frames.
    EXPECT_NEAR(SecondsUntil(EV_SPLASH_DONE), 1.7, 0.04);
}

// The three skip inputs share one check: a left-button release, and key releases of Enter and
// Escape.
TEST_F(SplashTest, ClickSkipsFromOnePointFourSeconds) { CheckSkip(WM_LBUTTONUP, 0); }
TEST_F(SplashTest, EnterSkipsFromOnePointFourSeconds) { CheckSkip(WM_KEYUP, VK_RETURN); }
TEST_F(SplashTest, EscapeSkipsFromOnePointFourSeconds) { CheckSkip(WM_KEYUP, VK_ESCAPE); }

TEST_F(SplashTest, SecondSkipAfterTheFadeOutBeganDoesNotRunTheChainTwice) {
    StartFramework(true);
    Run(1.5);
    Send(WM_LBUTTONUP);
    Run(1.0);  // faded out, in the black
    Send(WM_LBUTTONUP);
    // The second click still records a fade-out event, two in all. The loading screen and the
    // main-menu load must each still be asked for only once.
    EXPECT_EQ(RecordedCount(EV_SPLASH_LOGO_FADE_OUT), 2);
    Run(3.0);
    EXPECT_EQ(RecordedCount(EV_SHOW_LOADING), 1);
    EXPECT_EQ(RecordedCount(EV_LOAD_MAIN_MENU), 1);
}

TEST_F(SplashTest, SplashGivesWayToTheLoadingScreen) {
    StartFramework(true);
    // A positive time means the loading screen came within 8 s. By then the splash cartridge and
    // its menu must both be gone.
    ASSERT_GT(SecondsUntil(EV_SHOW_LOADING), 0.0);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_SPLASH), nullptr);
    EXPECT_EQ(cGUIManager::Instance()->GetMenu(MENU_SPLASH), nullptr);
    iCartridge* loading = g_cartridgeManager.FindCartridge(CART_LOADING);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->IsActive());
    EXPECT_TRUE(cGUIManager::Instance()->IsMenuShown(MENU_LOADING));
    EXPECT_EQ(RecordedCount(EV_LOADING_PROGRESS), 1);
    // The order is checked by position in the record: the cursor is hidden after the loading
    // screen is shown.
    EXPECT_GT(RecordedIndexOf(EV_CURSOR_HIDE), RecordedIndexOf(EV_SHOW_LOADING));
    EXPECT_FALSE(Framework()->GetCursor().GetComponent(0)->IsVisible());
}

// The first frames as pictures: the logo comes up out of a black frame.
TEST_F(SplashTest, FirstFramesShowTheLogoFadingInOverBlack) {
    StartFramework(true);
    int previous = -1;
    for (int frame = 0; frame <= 80; ++frame) {
        Frames(1);
        const uint32_t corner = Pixel(5, 5);
        // The corner must stay black on every frame, so only the logo changes the picture.
        EXPECT_EQ(corner & 0xFFFFFF, 0u) << "frame " << frame;
        const int centre = Red(Pixel(400, 300));
        // The centre's red never falls from one frame to the next. Starting previous at -1 lets
        // frame 0 pass whatever it shows.
        EXPECT_GE(centre, previous) << "frame " << frame;
        previous = centre;
        // Every tenth frame, 0 through 80, is saved as a picture; three of these files are checked
        // afterwards.
        if (frame % 10 == 0) {
            d3dtest::SaveBackBufferPng(Device(), Path("splash_" + std::to_string(frame) + ".png"));
        }
        if (frame == 0) {
            EXPECT_LT(centre, 40);
        }
        if (frame == 35) {
            EXPECT_GT(centre, 80);
            EXPECT_LT(centre, 200);
        }
    }
    // By frame 80 the centre has reached full red, 255.
    EXPECT_EQ(previous, 255);
    for (int frame : {0, 40, 80}) EXPECT_TRUE(std::filesystem::exists(Path("splash_" + std::to_string(frame) + ".png")));
    // The logo is centred: its edges are 128 and 64 pixels from the middle.
    EXPECT_EQ(Red(Pixel(400 - 120, 300)), 255);
    // The sample points sit 8 pixels inside and 8 outside each edge: 120 and 136 around the 128
    // edge, 56 and 72 around the 64 edge.
    EXPECT_EQ(Red(Pixel(400 - 136, 300)), 0);
    EXPECT_EQ(Red(Pixel(400, 300 - 56)), 255);
    EXPECT_EQ(Red(Pixel(400, 300 - 72)), 0);
}

TEST_F(SplashTest, MissingLogoStillRunsTheSequence) {
    twtest::StartupData set;
    set.intro = false;
    BuildData(set);
    // The intro archive is deleted after the data set is built, so the splash must keep its 4.5 s
    // timing with no logo to load.
    std::filesystem::remove(Path("data/pak/intro.pak"));
    StartFramework(true);
    EXPECT_NEAR(SecondsUntil(EV_SPLASH_DONE), 4.5, 0.1);
}

// ---------------------------------------------------------------------------------------------

class LoadingTest : public SplashTest {
protected:
    // Start-up runs one frame, then the splash is deactivated and the record cleared. The record
    // therefore holds only what the loading activation and later posts cause.
    void StartLoading() {
        StartFramework(true);
        Frames(1);
        g_cartridgeManager.DeactivateCartridge(CART_SPLASH);
        g_recorded.clear();
        g_cartridgeManager.ActivateCartridge(CART_LOADING);
    }
    // The loading menu's pointer is used unchecked, so this must only be called while that menu
    // exists.
    iGUIComponent* Part(int id) { return cGUIManager::Instance()->GetMenu(MENU_LOADING)->GetComponent(id); }
};

TEST_F(LoadingTest, ActivateHidesTheCursorShowsTheScreenAndRingsTheBell) {
    StartLoading();
    EXPECT_EQ(RecordedCount(EV_CURSOR_HIDE), 1);
    EXPECT_TRUE(cGUIManager::Instance()->IsMenuShown(MENU_LOADING));
    cSoundEngine* sound = cSoundEngine::Instance();
    // The bell check assumes FMOD mode: sound effect 10 must be playing right after activation.
    ASSERT_EQ(sound->GetMode(), cSoundEngine::MODE_FMOD);
    EXPECT_TRUE(sound->IsSfxPlaying(10));
    // Deactivation undoes activation: the cursor is shown once and the loading menu is hidden.
    g_cartridgeManager.DeactivateCartridge(CART_LOADING);
    EXPECT_EQ(RecordedCount(EV_CURSOR_SHOW), 1);
    EXPECT_FALSE(cGUIManager::Instance()->IsMenuShown(MENU_LOADING));
}

TEST_F(LoadingTest, BarGrowsBySixteenthsAndEveryStepPresentsOneFrame) {
    StartLoading();
    // Before any progress, part 200 is fully transparent. After the first progress, both parts are
    // opaque.
    EXPECT_FLOAT_EQ(Part(200)->GetAlpha(), 0.0f);
    const float width = Part(200)->GetSize().x;
    struct Case {
        int step;
        float fraction;
    };
    // Step 4 gives 4/16 = 0.25 of part 200's width. Step 40 stays at 1.0 and step -3 at 0.0, so
    // the step is held within 0..16.
    for (const Case& c : {Case{0, 0.0f}, Case{4, 0.25f}, Case{16, 1.0f}, Case{40, 1.0f}, Case{-3, 0.0f}}) {
        d3dtest::StartRecording();
        g_eventQueue.PostEvent(EV_LOADING_PROGRESS, nullptr, c.step);
        const auto calls = d3dtest::StopRecording();
        int presents = 0;
        // Each comparison adds 1 or 0 to the count, so exactly one Present must happen per
        // progress event.
        for (const auto& call : calls) presents += call.kind == d3dtest::CallKind::Present;
        EXPECT_EQ(presents, 1) << c.step;
        EXPECT_NEAR(Part(201)->GetSize().x, width * c.fraction, 1e-5) << c.step;
        EXPECT_FLOAT_EQ(Part(201)->GetAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(Part(200)->GetAlpha(), 1.0f);
        // The frame begun for the loop is open again, cleared to black.
        ASSERT_GE(calls.size(), 2u);
        // The last two calls, BeginScene then Clear, reopen the frame the loop had begun.
        EXPECT_EQ(calls[calls.size() - 2].kind, d3dtest::CallKind::BeginScene);
        EXPECT_EQ(calls.back().kind, d3dtest::CallKind::Clear);
    }
}

TEST_F(LoadingTest, ProgressPresentsAFrameOfItsOwnInsideTheLoopsFrame) {
    StartLoading();
    d3dtest::StartRecording();
    g_eventQueue.PostEvent(EV_LOADING_PROGRESS, nullptr, 8);
    const auto calls = d3dtest::StopRecording();
    // Black clear, the logo and the two bar quads, end, present, then a new black scene.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, d3dtest::CallKind::Clear);
    EXPECT_EQ(calls.front().value, 0xFF000000u);
    int triangles = 0;
    int present = -1;
    for (size_t i = 0; i < calls.size(); ++i) {
        // Triangles are counted only before the present, from each DrawPrimitive's b value. A
        // total of 6 matches the logo and two bar quads at two triangles each.
        if (calls[i].kind == d3dtest::CallKind::DrawPrimitive && present < 0) triangles += (int)calls[i].b;
        if (calls[i].kind == d3dtest::CallKind::Present) present = (int)i;
    }
    EXPECT_EQ(triangles, 6);
    ASSERT_GE(present, 1);
    EXPECT_EQ(calls[present - 1].kind, d3dtest::CallKind::EndScene);
    // Exactly three calls from the present on: the present, BeginScene and Clear, with nothing
    // drawn after them.
    ASSERT_EQ(calls.size(), (size_t)present + 3);
    EXPECT_EQ(calls[present + 1].kind, d3dtest::CallKind::BeginScene);
    EXPECT_EQ(calls[present + 2].kind, d3dtest::CallKind::Clear);
    EXPECT_EQ(calls[present + 2].value, 0xFF000000u);
}

TEST_F(LoadingTest, ScreenShowsTheLogoAndTheBarHalfFilled) {
    StartLoading();
    g_eventQueue.PostEvent(EV_LOADING_PROGRESS, nullptr, 8);
    Frames(1);
    // The bar sits on the bottom rows: the fill (67, 75, 77) on the left half, the rest (15, 33, 38).
    const uint32_t fill = Pixel(100, 598);
    const uint32_t rest = Pixel(700, 598);
    EXPECT_NEAR(Red(fill), 67, 2);
    EXPECT_NEAR(Green(fill), 75, 2);
    EXPECT_NEAR(Red(rest), 15, 2);
    EXPECT_NEAR(Blue(rest), 38, 2);
    // The row at y 590 lies above the bar and stays black, as does x 340, left of the logo.
    EXPECT_EQ(Red(Pixel(100, 590)), 0);
    EXPECT_EQ(Red(Pixel(5, 5)), 0);
    EXPECT_NEAR(Red(Pixel(410, 300)), 128, 6);  // the grey logo, a little right of the middle
    EXPECT_EQ(Red(Pixel(340, 300)), 0);
}

TEST_F(LoadingTest, OtherEventsChangeNothing) {
    StartLoading();
    g_eventQueue.PostEvent(EV_LOADING_PROGRESS, nullptr, 5);
    const float size = Part(201)->GetSize().x;
    d3dtest::StartRecording();
    // Param 16 would fill the bar if it were taken as progress. None of these ids may present a
    // frame or change the width that step 5 set.
    for (int id : {EV_MOUSE_LEFT_UP, EV_SPLASH_DONE + 1000, 13})
        g_eventQueue.PostEvent(id, nullptr, 16);
    const auto calls = d3dtest::StopRecording();
    for (const auto& call : calls) EXPECT_NE(call.kind, d3dtest::CallKind::Present);
    EXPECT_FLOAT_EQ(Part(201)->GetSize().x, size);
}

TEST_F(LoadingTest, UnregisterReleasesTheScreen) {
    StartLoading();
    g_cartridgeManager.DeactivateCartridge(CART_LOADING);
    g_cartridgeManager.FindCartridge(CART_LOADING)->Unregister();
    EXPECT_EQ(cGUIManager::Instance()->GetMenu(MENU_LOADING), nullptr);
    // Two more frames run after the screen is released, so the framework must not use the loading
    // menu once it is unregistered.
    Frames(2);
}

// The frame loop: pacing, mouse processing, the held button, device states, display toggles,
// drawing order, the rest between frames and the settings block.
#include "framework/FrameworkTest.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/cTimer.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "game/play/CursorIds.h"
#include "game/profiles/ProfileIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"
#include "engine/core/cStringTable.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/win32.h"
#include "platform/wintime.h"
#include "program/tesselengine.h"

using namespace fwtest;
using namespace twtest;
namespace d3dtest = platform::d3dtest;

namespace {
// Ids for the test's input menu and for the hotspot's hover, click, press and hold events.
constexpr int kInputMenu = 900000;
constexpr int kHover = 900001;
constexpr int kClick = 900002;
constexpr int kPress = 900003;
constexpr int kHold = 900004;

// Counts the recorded device calls of one kind, for example Present calls to count drawn frames.
int CountCalls(const std::vector<d3dtest::RecordedCall>& calls, d3dtest::CallKind kind) {
    int n = 0;
    for (const auto& c : calls) n += c.kind == kind;
    return n;
}
}  // namespace

class FrameLoopTest : public FrameworkTest {
protected:
    // Frames are not run here, so each test starts the loop itself.
    void SetUp() override {
        FrameworkTest::SetUp();
        BuildData();
        StartFramework(true);
    }

    // A screen-wide hotspot on top of everything that reports each kind of mouse input.
    void ShowInputMenu() {
        cGUIManager* gui = cGUIManager::Instance();
        gui->AddMenu(kInputMenu);
        cHotspot* spot = gui->AddHotspot(kInputMenu);
        // The hotspot spans the whole screen, so any pointer position is over it.
        spot->Init(0, 1, GetScreenOriginWorld(), GetScreenWorldSize());
        spot->SetHoverEvent(kHover);
        spot->SetClickEvent(kClick);
        spot->SetPressEvent(kPress);
        spot->SetHoldEvent(kHold);
        gui->ShowMenu(kInputMenu, false, false);
    }
};

TEST_F(FrameLoopTest, TicksFiveMillisecondsApartDrawOnceAndTenMillisecondsLaterDrawAgain) {
    // Start the recording right after a frame is drawn, so every tick below measures from a known
    // draw.
    Frames(1);  // the loop's timer starts from a frame just drawn
    d3dtest::StartRecording();
    Tick(0.005);
    Tick(0.005);  // 10 ms after the last frame: draws
    Tick(0.005);  // 5 ms after that one: nothing
    Tick(0.004);  // 9 ms: nothing
    Tick(0.002);  // 11 ms: draws
    const auto calls = d3dtest::StopRecording();
    // Exactly two frames are drawn, each with one BeginScene and one Present: the pacing is 10 ms
    // per frame.
    EXPECT_EQ(CountCalls(calls, d3dtest::CallKind::Present), 2);
    EXPECT_EQ(CountCalls(calls, d3dtest::CallKind::BeginScene), 2);
}

TEST_F(FrameLoopTest, FrameClearsWithTheClearColourOverTheFullViewport) {
    d3dtest::StartRecording();
    Frames(1);
    const auto calls = d3dtest::StopRecording();
    // A frame begins with BeginScene, sets an 800 by 600 viewport, and clears the render target
    // only. Present ends it.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, d3dtest::CallKind::BeginScene);
    EXPECT_EQ(calls[1].kind, d3dtest::CallKind::SetViewport);
    EXPECT_EQ(calls[1].viewport.Width, 800u);
    EXPECT_EQ(calls[1].viewport.Height, 600u);
    EXPECT_EQ(calls[2].kind, d3dtest::CallKind::Clear);
    EXPECT_EQ(calls[2].a, (DWORD)D3DCLEAR_TARGET);
    EXPECT_EQ(calls[2].value, 0xFF000000u);  // the splash asked for black
    EXPECT_EQ(calls.back().kind, d3dtest::CallKind::Present);
}

TEST_F(FrameLoopTest, HeldButtonIsPostedAgainEveryFrameUntilTheRelease) {
    Frames(1);
    g_recorded.clear();
    Send(WM_LBUTTONDOWN);
    // The press posts the down event and the first held event at once.
    EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_DOWN), 1);
    EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_HELD), 1);
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        // Each frame posts the held event again, and one more stays queued for the frame after.
        EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_HELD), 1 + frame) << "frame " << frame;
        EXPECT_TRUE(g_eventQueue.HasEvent(EV_MOUSE_LEFT_HELD));
    }
    Send(WM_LBUTTONUP);
    Frames(1);
    Frames(1);
    // The held event still queued at the release is never delivered: the count stays at four, with
    // one release.
    EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_HELD), 4);
    EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_UP), 1);
    EXPECT_FALSE(g_eventQueue.HasEvent(EV_MOUSE_LEFT_HELD));
}

TEST_F(FrameLoopTest, SecondButtonDownWithoutUpPostsOnlyHeldAndTwoUpsInAFramePostOne) {
    Frames(1);
    g_recorded.clear();
    Send(WM_LBUTTONDOWN);
    Frames(1);
    Send(WM_LBUTTONDOWN);
    // A second press without a release posts no second down event.
    EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_DOWN), 1);
    Send(WM_LBUTTONUP);
    Send(WM_LBUTTONUP);
    // Two releases in a row post only one up event.
    EXPECT_EQ(RecordedCount(EV_MOUSE_LEFT_UP), 1);
}

TEST_F(FrameLoopTest, PressAndReleaseBetweenFramesReachTheGuiOnlyAsARelease) {
    ShowInputMenu();
    PointAt(400, 300);
    Frames(1);
    g_recorded.clear();
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    Frames(1);
    // A press and release between frames reach the hotspot only as a click, with no press, hold or
    // hover.
    EXPECT_EQ(RecordedCount(kClick), 1);
    EXPECT_EQ(RecordedCount(kPress), 0);
    EXPECT_EQ(RecordedCount(kHold), 0);
    EXPECT_EQ(RecordedCount(kHover), 0);
}

TEST_F(FrameLoopTest, PressThenHoldThenReleaseInSeparateFrames) {
    ShowInputMenu();
    PointAt(400, 300);
    Frames(1);
    g_recorded.clear();
    Send(WM_LBUTTONDOWN);
    Frames(1);
    // In the press frame the hotspot reports both press and hold. The next frame adds a hold but
    // no press.
    EXPECT_EQ(RecordedCount(kPress), 1);
    EXPECT_EQ(RecordedCount(kHold), 1);
    Frames(1);
    EXPECT_EQ(RecordedCount(kHold), 2);
    EXPECT_EQ(RecordedCount(kPress), 1);
    Send(WM_LBUTTONUP);
    Frames(1);
    EXPECT_EQ(RecordedCount(kClick), 1);
    Frames(1);
    EXPECT_EQ(RecordedCount(kHold), 2);
    // In the frame after the click, the hotspot reports hover again and no further hold.
    EXPECT_EQ(RecordedCount(kHover), 1);  // back to hovering
}

TEST_F(FrameLoopTest, MouseSkipFramesSkipFourFramesAndTheFifthProcessesTheMouse) {
    ShowInputMenu();
    PointAt(400, 300);
    Frames(1);
    g_recorded.clear();
    g_mouseSkipFrames = 4;
    Frames(4);
    EXPECT_EQ(RecordedCount(kHover), 0);
    // Each skipped frame counts g_mouseSkipFrames down, so after four frames it is zero and the
    // mouse was never processed.
    EXPECT_EQ(g_mouseSkipFrames, 0);
    Frames(1);
    EXPECT_EQ(RecordedCount(kHover), 1);
}

// Typed characters carry their code as the event id; some codes equal the mouse ids.
TEST_F(FrameLoopTest, TypedCharactersWithMouseEventCodesAreNotClicks) {
    ShowInputMenu();
    PointAt(400, 300);
    Frames(1);
    g_recorded.clear();
    Send(WM_CHAR, EV_MOUSE_LEFT_UP);    // U+03E8
    Send(WM_CHAR, EV_MOUSE_LEFT_HELD);  // U+03F2
    Frames(1);
    EXPECT_EQ(RecordedCount(kClick), 0);
    EXPECT_EQ(RecordedCount(kHold), 0);
    // The characters are not taken for clicks, so the frame processes the mouse as plain hovering.
    EXPECT_EQ(RecordedCount(kHover), 1);
    // No held button is carried into the next frame either.
    EXPECT_EQ(RecordedCountWithParam(EV_MOUSE_LEFT_HELD, -1), 0);
    // And a real click in the same frame as such a character still counts.
    Send(WM_CHAR, EV_MOUSE_LEFT_UP);
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    // The real release is the one recorded with param -1. The character with the same code is
    // recorded separately.
    EXPECT_EQ(RecordedCountWithParam(EV_MOUSE_LEFT_UP, -1), 1);
    Frames(1);
    EXPECT_EQ(RecordedCount(kClick), 1);
}

TEST_F(FrameLoopTest, StoppedTimersStopFramesUntilTheFrameTimerIsRestored) {
    Frames(1);
    // With speed zero no timer advances, so no frame is ever due.
    SetAllTimersSpeed(0.0f);
    const unsigned before = Framework()->GetFrameCount();
    for (int i = 0; i < 20; ++i) Tick(0.01);
    EXPECT_EQ(Framework()->GetFrameCount(), before);
    // EV_RESTORE_FRAME_TIMER lets frames run again even though every timer is still stopped. Speed
    // is restored at the end for teardown.
    g_eventQueue.PostEvent(EV_RESTORE_FRAME_TIMER, nullptr, -1);
    Frames(1);
    SetAllTimersSpeed(1.0f);
}

TEST_F(FrameLoopTest, LoopRestsUntilTheNextFrameAndAMessageFromAnotherThreadEndsTheRestAtOnce) {
    using WallClock = std::chrono::steady_clock;
    auto secondsSince = [](WallClock::time_point start) {
        return std::chrono::duration<double>(WallClock::now() - start).count();
    };
    int exitCode = 0;
    cTimer& frameTimer = Framework()->GetFrameTimer();
    // On the stepped clock a pass never waits in real time, however far the next frame is.
    Frames(1);
    // At 0.001 speed a 10 ms frame is 10 s away: 0.01 / 0.001 = 10.
    frameTimer.SetSpeed(0.001f);  // the next frame 10 s away
    WallClock::time_point start = WallClock::now();
    ASSERT_TRUE(RunMessageLoopPass(&exitCode));
    EXPECT_LT(secondsSince(start), 5.0);

    // In real time the pass that draws a frame then rests until the next one is due: 0.3 s at a
    // thirtieth of the speed, and draws that one frame only.
    platform::SetManualClock(false);
    // At a thirtieth of the speed a 10 ms frame takes 0.3 s of real time. The lower bound of 0.25
    // s leaves room for timing slack.
    frameTimer.SetSpeed(1.0f / 30.0f);
    const unsigned before = Framework()->GetFrameCount();
    double rested = 0.0;
    const WallClock::time_point giveUp = WallClock::now() + std::chrono::seconds(5);
    // Loops until one frame is drawn, keeping the last pass's duration. That pass drew the frame
    // and then rested. The loop gives up after 5 s.
    while (Framework()->GetFrameCount() == before && WallClock::now() < giveUp) {
        start = WallClock::now();
        ASSERT_TRUE(RunMessageLoopPass(&exitCode));
        rested = secondsSince(start);
    }
    const unsigned drawn = Framework()->GetFrameCount();
    ASSERT_EQ(drawn, before + 1);
    EXPECT_GE(rested, 0.25);
    EXPECT_LT(rested, 5.0);

    // A message posted by another thread ends a rest of 10 s at once, and the next pass takes it.
    while (Framework()->GetFrameCount() == drawn) ASSERT_TRUE(RunMessageLoopPass(&exitCode));
    frameTimer.SetSpeed(0.001f);
    // The rest must end after the post, however late this thread gets to rest on a loaded machine.
    std::atomic<WallClock::rep> postedAt{0};
    std::thread other([&postedAt] {
        // The delay makes it likely the main thread is already resting when the message arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        postedAt = WallClock::now().time_since_epoch().count();
        PostMessageW(g_gameWindow, WM_CHAR, 'q', 1);
    });
    start = WallClock::now();
    ASSERT_TRUE(RunMessageLoopPass(&exitCode));
    const WallClock::time_point restEnded = WallClock::now();
    rested = secondsSince(start);
    other.join();
    EXPECT_NE(postedAt.load(), 0);
    EXPECT_GE(restEnded.time_since_epoch().count(), postedAt.load());
    EXPECT_LT(rested, 5.0);
    // The pass whose rest was ended does not deliver the character. The next pass delivers it.
    EXPECT_EQ(RecordedCountWithParam('q', PARAM_CHAR), 0);
    ASSERT_TRUE(RunMessageLoopPass(&exitCode));
    EXPECT_EQ(RecordedCountWithParam('q', PARAM_CHAR), 1);
    frameTimer.SetSpeed(1.0f);
    platform::SetManualClock(true);
}

TEST_F(FrameLoopTest, LostDeviceSleepsDrawsNothingThenResetsAndRunsAgain) {
    Frames(1);
    d3dtest::InjectDeviceLoss(Device());
    d3dtest::StartRecording();
    LARGE_INTEGER before;
    QueryPerformanceCounter(&before);
    Tick(0.01);  // lost: nothing drawn
    EXPECT_TRUE(Framework()->IsDeviceLost());
    EXPECT_EQ(CountCalls(d3dtest::StopRecording(), d3dtest::CallKind::Present), 0);

    d3dtest::StartRecording();
    // The clock shows the 10 ms tick plus the 50 ms sleep: 0.01 + 0.05 = 0.06 s, with 1 ms of
    // slack.
    Tick(0.0);  // sleeps 50 ms, finds the device ready to reset, resets and draws
    LARGE_INTEGER after;
    QueryPerformanceCounter(&after);
    const auto calls = d3dtest::StopRecording();
    EXPECT_FALSE(Framework()->IsDeviceLost());
    EXPECT_EQ(CountCalls(calls, d3dtest::CallKind::Reset), 1);
    EXPECT_GE((double)(after.QuadPart - before.QuadPart) / 1e9, 0.059);
    // The frame timer was resynchronised by the reset, so the next frame waits its 0.01 s.
    EXPECT_EQ(CountCalls(calls, d3dtest::CallKind::Present), 0);
    d3dtest::StartRecording();
    Tick(0.01);
    Tick(0.01);
    // Two 10 ms ticks after the reset draw two frames again.
    EXPECT_EQ(CountCalls(d3dtest::StopRecording(), d3dtest::CallKind::Present), 2);
}

TEST_F(FrameLoopTest, DisplayChangeInAWindowSkipsOneFrameAndDoesNotKeepSleeping) {
    Frames(1);
    Send(WM_DISPLAYCHANGE);
    Tick(0.01);
    EXPECT_TRUE(Framework()->IsDeviceLost());
    LARGE_INTEGER before;
    QueryPerformanceCounter(&before);
    // Measured from here: the 50 ms sleep plus two 10 ms ticks gives 0.05 + 0.01 + 0.01 = 0.07 s,
    // so the game slept only once.
    Tick(0.0);  // one 50 ms sleep, then the device answers OK and the game goes on
    EXPECT_FALSE(Framework()->IsDeviceLost());
    Tick(0.01);
    Tick(0.01);
    LARGE_INTEGER after;
    QueryPerformanceCounter(&after);
    EXPECT_NEAR((double)(after.QuadPart - before.QuadPart) / 1e9, 0.07, 0.001);
}

TEST_F(FrameLoopTest, DisplayChangeOfTheProgramsOwnToggleIsNotTakenForAnOutsideOne) {
    Frames(1);
    Framework()->SetOwnReset(true);
    Send(WM_DISPLAYCHANGE);
    // The display change uses up the own-reset flag and does not mark the device as lost.
    EXPECT_FALSE(Framework()->IsOwnReset());
    Tick(0.01);
    EXPECT_FALSE(Framework()->IsDeviceLost());
}

TEST_F(FrameLoopTest, AltEnterTogglesFullScreenAtTheNextTick) {
    Frames(1);
    g_recorded.clear();
    // The Alt bit in lParam makes Enter a toggle. The flag is set at once, but the mode changes
    // only at the next tick.
    Send(WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << KF_ALTDOWN_BIT);
    EXPECT_TRUE(Framework()->IsResetRequested());
    EXPECT_FALSE(cDirect3D9Graphics::Instance()->IsFullscreen());
    Tick(0.01);
    EXPECT_TRUE(cDirect3D9Graphics::Instance()->IsFullscreen());
    EXPECT_FALSE(Framework()->IsResetRequested());
    const int changed = RecordedIndexOf(EV_DISPLAY_MODE_CHANGED);
    ASSERT_GE(changed, 0);
    // After the mode change the options are stored, so the block records full screen.
    EXPECT_GT(RecordedIndexOf(EV_STORE_OPTIONS), changed);
    EXPECT_FALSE(g_settingsBlock.windowed);
}

TEST_F(FrameLoopTest, EnterAloneIsEventThirteenOnRelease) {
    g_recorded.clear();
    // Without the Alt bit, a system key-down of Enter does nothing.
    Send(WM_SYSKEYDOWN, VK_RETURN, 0);  // no Alt: nothing
    EXPECT_FALSE(Framework()->IsResetRequested());
    Send(WM_KEYUP, VK_RETURN);
    EXPECT_EQ(RecordedCountWithParam(13, PARAM_KEY_UP), 1);
}

TEST_F(FrameLoopTest, KeyDownOfBackspaceEnterEscapeBecomesCharacters) {
    g_recorded.clear();
    for (WPARAM key : {WPARAM(VK_BACK), WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        // Each key-down is dispatched and then translated. Translation queues WM_CHAR for
        // Backspace, Enter and Escape, and the loop below delivers them with codes 8, 13 and 27.
        MSG msg{g_gameWindow, WM_KEYDOWN, key, 0, 0, {0, 0}};
        DispatchMessageW(&msg);
        TranslateMessage(&msg);
    }
    MSG msg;
    // The queue is pumped until it is empty, stopping early at WM_QUIT.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(RecordedCountWithParam(8, PARAM_CHAR), 1);
    EXPECT_EQ(RecordedCountWithParam(13, PARAM_CHAR), 1);
    EXPECT_EQ(RecordedCountWithParam(27, PARAM_CHAR), 1);
}

TEST_F(FrameLoopTest, AltF4DestroysTheWindowWithoutSaving) {
    g_recorded.clear();
    Send(WM_SYSKEYDOWN, VK_F4, LPARAM(1) << KF_ALTDOWN_BIT);
    EXPECT_FALSE(IsWindow(g_gameWindow));
    // Alt+F4 destroys the window without posting EV_SAVE_ALL.
    EXPECT_EQ(RecordedCount(EV_SAVE_ALL), 0);
}

TEST_F(FrameLoopTest, CloseBoxSavesAndDestroysTheWindow) {
    // An active profile cartridge gives the save a current profile to name in settings.ini and to
    // write as its own file.
    g_profileCartridge.Register(CART_PROFILE);
    g_cartridgeManager.ActivateCartridge(CART_PROFILE);
    g_recorded.clear();
    Send(WM_CLOSE);
    EXPECT_FALSE(IsWindow(g_gameWindow));
    EXPECT_EQ(RecordedCount(EV_SAVE_ALL), 1);
    EXPECT_EQ(ReadUnitText(Path("settings.ini")), "lastprofile=zq__\n");
    EXPECT_TRUE(std::filesystem::exists(Path("zq__.pro")));
}

TEST_F(FrameLoopTest, QuitRequestIsKeptForTheLoop) {
    EXPECT_FALSE(Framework()->IsQuitRequested());
    // The event only sets the flag. Leaving the loop is up to the loop.
    g_eventQueue.PostEvent(EV_QUIT, nullptr, -1);
    EXPECT_TRUE(Framework()->IsQuitRequested());
}

TEST_F(FrameLoopTest, WindowActivationFollowsTheFlagAndSleepsWhileInactive) {
    Frames(1);
    g_recorded.clear();
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(Framework()->IsWindowActive());
    EXPECT_EQ(RecordedCount(EV_WINDOW_DEACTIVATED), 1);
    // Inactive: every tick sleeps 50 ms but frames go on.
    const unsigned before = Framework()->GetFrameCount();
    // While inactive, a tick of zero still yields a frame, because the sleep advances the test
    // clock.
    Tick(0.0);
    EXPECT_EQ(Framework()->GetFrameCount(), before + 1);
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(Framework()->IsWindowActive());
    EXPECT_EQ(RecordedCount(EV_WINDOW_ACTIVATED), 1);
}

TEST_F(FrameLoopTest, CursorMenuIsDrawnOverEveryMenuAndThePauseOverlayOnlyWhilePaused) {
    cGUIManager* gui = cGUIManager::Instance();
    // A white sheet over the whole screen, and a green overlay in the middle.
    gui->AddMenu(kInputMenu);
    cImage* sheet = gui->AddImage(kInputMenu);
    sheet->Init(0, 1, &g_nullTexture, GetScreenOriginWorld(), GetScreenWorldSize());
    sheet->SetColor(1.0f, 1.0f, 1.0f);
    gui->ShowMenu(kInputMenu, false, false);
    gui->AddMenu(MENU_PAUSE_OVERLAY);
    cImage* overlay = gui->AddImage(MENU_PAUSE_OVERLAY);
    overlay->Init(0, 1, &g_nullTexture, D3DXVECTOR2(-0.1f, 0.1f), D3DXVECTOR2(0.2f, 0.2f));
    overlay->SetColor(0.0f, 1.0f, 0.0f);
    // The cursor must be made visible again for its pixel to be checked.
    g_eventQueue.PostEvent(EV_CURSOR_ALPHA, nullptr, 100);  // the splash hid the cursor

    PointAt(600, 100);
    Frames(2);
    // The pixel 10 pixels right and below the pointer is red, so the cursor is drawn over the
    // white sheet.
    const uint32_t cursor = Pixel(610, 110);
    EXPECT_EQ(Red(cursor), 255);
    EXPECT_EQ(Green(cursor), 0);
    EXPECT_EQ(Green(Pixel(400, 300)), 255);
    EXPECT_EQ(Red(Pixel(400, 300)), 255);  // white: no overlay

    g_eventQueue.PostEvent(EV_SET_PAUSE_ON_DEACTIVATE, nullptr, 1);
    Send(WM_ACTIVATEAPP, 0);
    ASSERT_TRUE(g_appPaused);
    Frames(1);
    // While paused the centre turns green: the overlay is drawn over the sheet.
    EXPECT_EQ(Red(Pixel(400, 300)), 0);
    EXPECT_EQ(Green(Pixel(400, 300)), 255);
    // The overlay is drawn even though its menu is not shown, so the pause draws it apart from the
    // shown menus.
    EXPECT_EQ(gui->IsMenuShown(MENU_PAUSE_OVERLAY), false);
}

TEST_F(FrameLoopTest, StoreSettingsBlockInAWindowKeepsWindowedAndThePlaceAndFillsTheProfile) {
    g_profileCartridge.Register(CART_PROFILE);
    g_cartridgeManager.ActivateCartridge(CART_PROFILE);
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // Stale values in both the profile and the block must be replaced by the window's state.
    profile->settings.windowed = false;
    profile->settings.wndPosX = 999;
    g_settingsBlock.windowed = false;
    g_settingsBlock.wndPosX = -7;
    Framework()->StoreSettingsBlock();
    RECT rect;
    ASSERT_TRUE(GetWindowRect(g_gameWindow, &rect));
    EXPECT_TRUE(g_settingsBlock.windowed);
    EXPECT_EQ(g_settingsBlock.wndPosX, rect.left);
    EXPECT_EQ(g_settingsBlock.wndPosY, rect.top);
    // The whole block goes into the current profile.
    EXPECT_TRUE(profile->settings.windowed);
    EXPECT_EQ(profile->settings.wndPosX, rect.left);
    EXPECT_EQ(profile->settings.wndPosY, rect.top);
}

TEST_F(FrameLoopTest, StoreSettingsBlockInFullScreenOnAFourByThreeDisplayKeepsTheWidescreenChoice) {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    ASSERT_EQ(graphics->IsWideDisplay(), 0);  // the headless display is 1024 x 768
    Send(WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << KF_ALTDOWN_BIT);
    Tick(0.01);
    ASSERT_TRUE(graphics->IsFullscreen());
    // The widescreen choice of 2 must survive storing on a 4:3 display, while windowed must follow
    // the actual full-screen state.
    g_settingsBlock.widescreen = 2;
    g_settingsBlock.windowed = true;
    Framework()->StoreSettingsBlock();
    EXPECT_FALSE(g_settingsBlock.windowed);
    EXPECT_EQ(g_settingsBlock.widescreen, 2);
}

// Before the device exists there is nothing to read the options from: the block takes the defaults.
TEST_F(FrameworkTest, StoreSettingsBlockBeforeTheDeviceGivesTheDefaults) {
    g_settingsBlock.scorevol = 0.2f;
    g_settingsBlock.windowed = true;
    g_settingsBlock.widescreen = 1;
    g_settingsBlock.wndPosX = 33;
    // This fixture never starts the framework, so no device exists and every field set above
    // reverts to its default.
    cFramework::Instance()->StoreSettingsBlock();
    const cSettingsBlock defaults;
    EXPECT_FLOAT_EQ(g_settingsBlock.scorevol, defaults.scorevol);
    EXPECT_EQ(g_settingsBlock.windowed, defaults.windowed);
    EXPECT_EQ(g_settingsBlock.widescreen, defaults.widescreen);
    EXPECT_EQ(g_settingsBlock.wndPosX, defaults.wndPosX);
    EXPECT_FLOAT_EQ(defaults.scorevol, 1.0f);
    EXPECT_FALSE(defaults.windowed);
    EXPECT_EQ(defaults.widescreen, -1);
}

TEST_F(FrameLoopTest, SaveSettingsWithoutProfileOrLastProfileLeavesAnEmptyFile) {
    ASSERT_EQ(g_playerProfileDB.GetCurrentProfile(), nullptr);
    // With no current profile and no lastprofile entry, the file is still written but is empty.
    Framework()->SaveSettings();
    EXPECT_TRUE(std::filesystem::exists(Path("settings.ini")));
    EXPECT_EQ(ReadWholeFile(Path("settings.ini")), "");
}

TEST_F(FrameLoopTest, SaveSettingsWithoutProfileWritesTheLastProfileAgain) {
    // The settings table's lastprofile entry is written back unchanged when no profile is current.
    g_settingsTable.Add(L"Anna", L"lastprofile");
    Framework()->SaveSettings();
    EXPECT_EQ(ReadUnitText(Path("settings.ini")), "lastprofile=Anna\n");
}

TEST_F(FrameLoopTest, AfterDestroyInstanceTheFrameworkIsGoneForGood) {
    cFramework::DestroyInstance();
    // Calling Instance a second time still gives null, so it does not create a new framework.
    EXPECT_EQ(cFramework::Instance(), nullptr);
    EXPECT_EQ(cFramework::Instance(), nullptr);
    // Events still posted reach nobody and break nothing.
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
}

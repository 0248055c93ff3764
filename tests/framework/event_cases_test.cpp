// The framework's event handler: routing (also while paused), the focus pause and the resuming click,
// the click-rate detector, the start-up chain, the return from the ending and the option cases.
#include "framework/FrameworkTest.h"

#include "engine/core/cPAKFileManager.h"
#include "engine/core/cTimer.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/MainMenuIds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/win32.h"
#include "platform/wintime.h"

using namespace fwtest;
using namespace twtest;
namespace d3dtest = platform::d3dtest;

namespace {
// A cartridge that records what reaches it.
class RecordingCartridge : public iCartridge {
public:
    // The lifecycle calls do nothing, so the only trace the probe leaves is what OnEvent stores.
    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    // Every delivered event is appended in arrival order with its data pointer and param, so a
    // test can read received.back() to inspect the latest one.
    void OnEvent(int id, void* data, int param) override { received.push_back(twtest::RecordedEvent{id, data, param}); }
    // Scans the whole record and matches on id alone, whatever the param. It answers whether the
    // id ever arrived since the last clear, so tests clear received before the phase they want to
    // check.
    bool Got(int id) const {
        for (const twtest::RecordedEvent& e : received)
            if (e.id == id) return true;
        return false;
    }
    std::vector<twtest::RecordedEvent> received;
};

// kKeyMenu is the id of the menus the tests build for themselves. kEscapeBound is the event the
// hotspot posts when key 27 is bound to it, so its count shows whether Escape reached the GUI.
constexpr int kKeyMenu = 900100;
constexpr int kEscapeBound = 900101;
}  // namespace

class EventCasesTest : public FrameworkTest {
protected:
    // The order matters. The framework starts and runs one frame before the probe is registered
    // under 900200 and activated, so the probe sees none of the start-up events. g_recorded is
    // cleared last, so counts in each test begin at zero.
    void SetUp() override {
        FrameworkTest::SetUp();
        BuildData();
        StartFramework(true);
        Frames(1);
        probe.Register(900200);
        g_cartridgeManager.ActivateCartridge(900200);
        g_recorded.clear();
    }

    // Pause-on-deactivate is off after start-up, as the first test shows, so it is switched on
    // with param 1 before the focus loss. The ASSERT_TRUE only returns from this helper, not from
    // the calling test.
    void Pause() {
        g_eventQueue.PostEvent(EV_SET_PAUSE_ON_DEACTIVATE, nullptr, 1);
        Send(WM_ACTIVATEAPP, 0);
        ASSERT_TRUE(g_appPaused);
    }

    // This cartridge receives everything the manager routes to active cartridges during a test.
    RecordingCartridge probe;
};

TEST_F(EventCasesTest, PausingIsOffAfterStartUpSoAFocusLossDoesNotPause) {
    // Without the helper's post the flag stays off, so a focus loss leaves the game running and
    // posts no EV_PAUSE.
    EXPECT_FALSE(Framework()->IsPauseOnDeactivate());
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(g_appPaused);
    EXPECT_EQ(RecordedCount(EV_PAUSE), 0);
}

TEST_F(EventCasesTest, FocusLossPausesTheClockAndThePauseEventStillReachesCartridges) {
    // The level clock is marked as running before the pause, so the pause has a clock to stop and
    // must post EV_CLOCK_PAUSE.
    g_levelClockPaused = false;
    Pause();
    EXPECT_FALSE(g_keepLevelClockPaused);
    // RecordedIndexOf is negative when the event never came. The clock pause must come first, and
    // EV_PAUSE must follow it.
    const int clock = RecordedIndexOf(EV_CLOCK_PAUSE);
    ASSERT_GE(clock, 0);
    EXPECT_GT(RecordedIndexOf(EV_PAUSE), clock);
    EXPECT_TRUE(probe.Got(EV_PAUSE));
    // A second focus loss while paused changes nothing.
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(RecordedCount(EV_PAUSE), 1);
}

TEST_F(EventCasesTest, WhilePausedKeysCharactersAndClicksAreDropped) {
    cGUIManager* gui = cGUIManager::Instance();
    // A screen-wide hotspot binds key 27 to kEscapeBound, so any Escape that reached the GUI
    // during the pause would show up as a recorded kEscapeBound.
    gui->AddMenu(kKeyMenu);
    cHotspot* spot = gui->AddHotspot(kKeyMenu);
    spot->Init(0, 1, GetScreenOriginWorld(), GetScreenWorldSize());
    spot->BindKey(27, kEscapeBound);
    gui->ShowMenu(kKeyMenu, false, false);
    Pause();
    // Clears the probe after the pause so that Got only reports what arrives while paused.
    probe.received.clear();

    struct Case {
        UINT message;
        WPARAM wParam;
        int id;
    };
    // Each case pairs a message with the id the probe would see if it were passed on. Keys and
    // characters use their code as the id, and clicks use the mouse event ids.
    const Case cases[] = {{WM_KEYUP, 27, 27},
                          {WM_KEYUP, 13, 13},
                          {WM_CHAR, 'a', 'a'},
                          {WM_LBUTTONDOWN, 0, EV_MOUSE_LEFT_DOWN},
                          {WM_RBUTTONUP, 0, EV_MOUSE_RIGHT_UP}};
    for (const Case& c : cases) {
        Send(c.message, c.wParam);
        EXPECT_FALSE(probe.Got(c.id)) << c.id;
    }
    // The bound hotspot did not fire either, so the dropped Escape never reached the GUI.
    EXPECT_EQ(RecordedCount(kEscapeBound), 0);
    // The right button's press and the wheel are not clicks: they still pass.
    Send(WM_RBUTTONDOWN);
    EXPECT_TRUE(probe.Got(EV_MOUSE_RIGHT_DOWN));
    Send(WM_LBUTTONUP);  // the resuming click itself is not passed on either
    EXPECT_FALSE(probe.Got(EV_MOUSE_LEFT_UP));
    // The left release both ended the pause and was swallowed.
    EXPECT_FALSE(g_appPaused);
    // After the resume, Escape reaches the GUI and the cartridges again.
    Send(WM_KEYUP, 27);
    // The probe now sees 27 and the hotspot's binding fires once, so routing is back to normal.
    EXPECT_TRUE(probe.Got(27));
    EXPECT_EQ(RecordedCount(kEscapeBound), 1);
}

TEST_F(EventCasesTest, OutsideAPauseKeysGoToTheGuiAndOnlyEscapeAndEnterToCartridges) {
    // A letter's key-up and its character go to the GUI only, so the probe gets neither 'A' nor
    // 'a'.
    Send(WM_KEYUP, 'A');
    Send(WM_CHAR, 'a');
    EXPECT_FALSE(probe.Got('A'));
    EXPECT_FALSE(probe.Got('a'));
    Send(WM_KEYUP, 13);
    ASSERT_TRUE(probe.Got(13));
    // Enter was the last event to arrive. It carries PARAM_KEY_UP, which tells a key release apart
    // from a typed character with the same code.
    EXPECT_EQ(probe.received.back().param, PARAM_KEY_UP);
}

TEST_F(EventCasesTest, ResumingClickRestartsTheClockOnlyWhenItRanBeforeThePause) {
    struct Case {
        bool clockPausedBefore;
        int clockResumes;
    };
    // Both cases run in one fixture. In the first, a clock that ran before the pause gets one
    // EV_CLOCK_RESUME. In the second, a clock that was already paused stays paused.
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        g_levelClockPaused = c.clockPausedBefore;
        Pause();
        // Cleared after the pause so the counts below cover only the resume.
        g_recorded.clear();
        Send(WM_LBUTTONDOWN);
        Send(WM_LBUTTONUP);
        EXPECT_FALSE(g_appPaused);
        EXPECT_EQ(RecordedCount(EV_RESUME), 1);
        EXPECT_EQ(RecordedCount(EV_CLOCK_RESUME), c.clockResumes);
        // The resume sets g_mouseSkipFrames to 4. Frames(5) then lets those frames run out, so the
        // second case starts without skipped frames left over.
        EXPECT_EQ(g_mouseSkipFrames, 4);
        Frames(5);
    }
}

TEST_F(EventCasesTest, ResumingClickKeepsTheGuiFromClicksForFourFrames) {
    cGUIManager* gui = cGUIManager::Instance();
    gui->AddMenu(kKeyMenu);
    cHotspot* spot = gui->AddHotspot(kKeyMenu);
    spot->Init(0, 1, GetScreenOriginWorld(), GetScreenWorldSize());
    spot->SetClickEvent(900102);
    spot->SetHoverEvent(900103);
    gui->ShowMenu(kKeyMenu, false, false);
    // The pointer is inside the screen-wide hotspot, so both hover and click would fire if the
    // mouse were processed.
    PointAt(400, 300);
    Pause();
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    Frames(4);
    // For four frames neither the click nor the hover reaches the hotspot, even though the
    // resuming release happened over it.
    EXPECT_EQ(RecordedCount(900102), 0);
    EXPECT_EQ(RecordedCount(900103), 0);
    Frames(1);
    // The fifth frame processes the mouse again, and the hotspot reports one hover.
    EXPECT_EQ(RecordedCount(900103), 1);
}

TEST_F(EventCasesTest, EveryReleaseRestartsTheIdleTimerOneUpdateLater) {
    Frames(3);
    // Updating first gives the idle timer a nonzero reading, so its return to zero later is
    // visible.
    g_idleTimer.Update();
    EXPECT_GT(g_idleTimer.GetElapsed(), 0.0f);
    Send(WM_LBUTTONUP);
    // The release schedules EV_CLICK_STEP as a delayed event, as the reset test below checks, so
    // nothing is recorded yet.
    EXPECT_EQ(RecordedCount(EV_CLICK_STEP), 0);
    Frames(1);
    EXPECT_EQ(RecordedCount(EV_CLICK_STEP), 1);
    // Once the step runs a frame later, the idle timer reads zero.
    EXPECT_EQ(g_idleTimer.GetElapsed(), 0.0f);
}

// The detector as a table: intervals between clicks after a reset, and the clicks that trip it.
TEST_F(EventCasesTest, ClickRateDetectorTable) {
    struct Case {
        const char* name;
        std::vector<double> intervals;
        std::vector<int> trips;  // 1-based click numbers after which EV_FAST_CLICKING is posted
        int x = 400;             // client pixel of the pointer
        bool enabled = true;
        bool blocked = false;
    };
    // For example, with ten clicks 0.3 s apart the detector trips at click 5, starts counting
    // anew, and trips again at click 10. A 10 s first click is not counted, so five steady clicks
    // after it trip at click 6. Pixel 799 lies outside the play area, and a single 2 s gap
    // restarts the count.
    const std::vector<Case> cases = {
        {"fast clicks trip at the fifth, the sixth starts anew", {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3},
         {5, 10}},
        {"steady one-second clicks trip at the fifth", {1.0, 1.0, 1.0, 1.0, 1.0}, {5}},
        {"a first click ten seconds after the reset does not count", {10.0, 1.0, 1.0, 1.0, 1.0, 1.0}, {6}},
        {"slow clicks never trip", {3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0}, {}},
        {"a pause between fast clicks starts the count again", {0.3, 0.3, 0.3, 0.3, 2.0, 0.3, 0.3, 0.3, 0.3}, {}},
        {"outside the play area nothing counts", {0.3, 0.3, 0.3, 0.3, 0.3}, {}, 799},
        {"the detector switched off", {0.3, 0.3, 0.3, 0.3, 0.3}, {}, 400, false},
        {"the find animation blocks it", {0.3, 0.3, 0.3, 0.3, 0.3}, {}, 400, true, true},
    };
    cGUIManager* gui = cGUIManager::Instance();
    // MENU_BLOCK_FOUND is added once. Each case shows or hides it to block the detector or let it
    // run.
    gui->AddMenu(MENU_BLOCK_FOUND);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.x, 300);
        g_clickDetectorEnabled = c.enabled;
        if (c.blocked) gui->ShowMenu(MENU_BLOCK_FOUND, false, false);
        else gui->HideMenu(MENU_BLOCK_FOUND);
        // The reset clears any count left over from the previous case before its clicks begin.
        g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
        std::vector<int> trips;
        for (size_t i = 0; i < c.intervals.size(); ++i) {
            // Moves the test clock by the case's interval, so each step measures exactly that gap.
            platform::AdvanceClock(c.intervals[i]);
            g_recorded.clear();
            // The post is handled at once here: RecordedCount is read right after it, with no
            // frame in between.
            g_eventQueue.PostEvent(EV_CLICK_STEP, nullptr, -1);
            if (RecordedCount(EV_FAST_CLICKING) > 0) trips.push_back((int)i + 1);
            // Every step resets the idle timer, even when the click is not counted because it is
            // outside the area, switched off or blocked.
            EXPECT_EQ(g_idleTimer.GetElapsed(), 0.0f);
        }
        EXPECT_EQ(trips, c.trips);
    }
}

TEST_F(EventCasesTest, TenSecondFirstClickLeavesTheAverageAtHalfASecond) {
    PointAt(400, 300);
    g_clickDetectorEnabled = true;
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    platform::AdvanceClock(10.0);
    g_eventQueue.PostEvent(EV_CLICK_STEP, nullptr, -1);
    // The 10 s interval does not enter the average, which reads 0.5 s, and neither the slow count
    // nor the fast count moves.
    EXPECT_FLOAT_EQ(Framework()->GetAverageClickInterval(), 0.5f);
    EXPECT_EQ(Framework()->GetSlowClickCount(), 0);
    EXPECT_EQ(Framework()->GetFastClickCount(), 0);
}

TEST_F(EventCasesTest, ResetCancelsPendingClickSteps) {
    Send(WM_LBUTTONUP);
    // The release leaves a delayed click step queued rather than running it at once.
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(EV_CLICK_STEP));
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    // One frame would have delivered the step, but after the reset it never arrives.
    Frames(1);
    EXPECT_EQ(RecordedCount(EV_CLICK_STEP), 0);
}

TEST_F(EventCasesTest, PauseOverlayIsLaidOutBesideTheHudPanelOrInTheMiddle) {
    cGUIManager* gui = cGUIManager::Instance();
    gui->AddMenu(MENU_PAUSE_OVERLAY);
    // Both images start at the same place. After the pause, only their y positions differ: 0.07
    // for image 1 and -0.03 for image 2.
    for (int id : {1, 2}) {
        cImage* image = gui->AddImage(MENU_PAUSE_OVERLAY);
        image->Init(0, id, &g_nullTexture, D3DXVECTOR2(0.3f, 0.3f), D3DXVECTOR2(0.2f, 0.1f));
    }
    gui->AddMenu(MENU_HUD_PANEL);
    struct Case {
        bool panelShown;
        float x;
    };
    // With the HUD panel shown the overlay's x is 0.14; without it the overlay is centred at 0.
    for (const Case& c : {Case{true, 0.14f}, Case{false, 0.0f}}) {
        if (c.panelShown) gui->ShowMenu(MENU_HUD_PANEL, false, false);
        else gui->HideMenu(MENU_HUD_PANEL);
        Pause();
        cGUIMenu* overlay = gui->GetMenu(MENU_PAUSE_OVERLAY);
        EXPECT_NEAR(overlay->GetComponent(1)->GetCenter().x, c.x, 1e-6);
        EXPECT_NEAR(overlay->GetComponent(1)->GetCenter().y, 0.07f, 1e-6);
        EXPECT_NEAR(overlay->GetComponent(2)->GetCenter().x, c.x, 1e-6);
        EXPECT_NEAR(overlay->GetComponent(2)->GetCenter().y, -0.03f, 1e-6);
        // The release resumes the game. A second focus loss while paused changes nothing, so
        // without it the next case's Pause would not lay out the overlay again.
        Send(WM_LBUTTONUP);
    }
}

TEST_F(EventCasesTest, ApplyProfileOptionsClampsTheVolumes) {
    // The profile cartridge must be active for a current profile to exist.
    g_profileCartridge.Register(CART_PROFILE);
    g_cartridgeManager.ActivateCartridge(CART_PROFILE);
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // Out-of-range values: 1.4 is clamped to 1.0 and -0.2 to 0.0, while 0.5 passes unchanged. The
    // settings block and the sound engine both receive the clamped values.
    profile->settings.scorevol = 1.4f;
    profile->settings.envvol = -0.2f;
    profile->settings.sfxvol = 0.5f;
    profile->settings.windowed = true;
    g_eventQueue.PostEvent(EV_APPLY_PROFILE_OPTIONS, nullptr, -1);
    EXPECT_FLOAT_EQ(g_settingsBlock.scorevol, 1.0f);
    EXPECT_FLOAT_EQ(g_settingsBlock.envvol, 0.0f);
    EXPECT_FLOAT_EQ(g_settingsBlock.sfxvol, 0.5f);
    cSoundEngine* sound = cSoundEngine::Instance();
    // The mode is asserted first because the volume getters below are only checked in this mode.
    ASSERT_EQ(sound->GetMode(), cSoundEngine::MODE_FMOD);
    EXPECT_FLOAT_EQ(sound->GetScoreVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetEnvVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->GetSfxVolume(), 0.5f);
    // The block asks for a window and the game runs in one: no toggle.
    EXPECT_FALSE(Framework()->IsResetRequested());
    // Asking for full screen while the game runs in a window requests a reset.
    profile->settings.windowed = false;
    g_eventQueue.PostEvent(EV_APPLY_PROFILE_OPTIONS, nullptr, -1);
    EXPECT_TRUE(Framework()->IsResetRequested());
}

TEST_F(EventCasesTest, ApplyProfileOptionsWithoutProfileDoesNothing) {
    ASSERT_EQ(g_playerProfileDB.GetCurrentProfile(), nullptr);
    // A marker value that must survive, since with no profile the options are never applied.
    g_settingsBlock.scorevol = 0.3f;
    g_eventQueue.PostEvent(EV_APPLY_PROFILE_OPTIONS, nullptr, -1);
    EXPECT_FLOAT_EQ(g_settingsBlock.scorevol, 0.3f);
}

TEST_F(EventCasesTest, ClearColourFollowsTheEventAndIgnoresMissingData) {
    // D3DCOLOR is ARGB, so this is opaque blue.
    D3DCOLOR blue = 0xFF0000FF;
    g_eventQueue.PostEvent(EV_SET_CLEAR_COLOR, &blue, -1);
    EXPECT_EQ(Framework()->GetClearColor(), blue);
    // The error count is recorded before the post so the single new error can be measured.
    const int errors = ErrorCount("framework");
    // Null data keeps the last colour and logs one framework error.
    g_eventQueue.PostEvent(EV_SET_CLEAR_COLOR, nullptr, -1);
    EXPECT_EQ(Framework()->GetClearColor(), blue);
    EXPECT_EQ(ErrorCount("framework"), errors + 1);
    // With every menu hidden, the pixel shows the clear colour alone. Alpha is masked off before
    // comparing.
    cGUIManager::Instance()->HideAllMenus();
    Frames(1);
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(EventCasesTest, ToggleFullscreenEventRequestsAReset) {
    // This only requests the reset. The toggle itself happens at the next tick.
    g_eventQueue.PostEvent(EV_TOGGLE_FULLSCREEN, nullptr, -1);
    EXPECT_TRUE(Framework()->IsResetRequested());
}

TEST_F(EventCasesTest, SaveAllWritesTheSettingsAndStoreOptionsFillsTheBlock) {
    g_settingsBlock.windowed = false;
    // Storing options reads the running game's state: it is windowed here, so the block's false is
    // overwritten.
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
    EXPECT_TRUE(g_settingsBlock.windowed);
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    EXPECT_TRUE(std::filesystem::exists(Path("settings.ini")));
}

// ---------------------------------------------------------------------------------------------
// The start-up chain with the real splash, loading screen and main menu.

class StartupChainTest : public EventCasesTest {
protected:
    // The hook is a captureless lambda and the listener is a static function, so the state they
    // share lives in static members. Those members persist between tests, so they are reset here
    // and in TearDown.
    void SetUp() override {
        EventCasesTest::SetUp();
        s_loadCalls.clear();
        s_loadStarted = s_loaded = -1.0;
        // The main menu's Load runs inside the framework's handling of EV_LOAD_MAIN_MENU: the
        // recorder's hook runs before the framework's listener, the last listener after it.
        g_onEvent = [](int id, void*, int) {
            if (id == EV_LOAD_MAIN_MENU) {
                s_loadStarted = Now();
                d3dtest::StartRecording();
            }
            if (id == EV_MAIN_MENU_LOADED) s_loaded = Now();
        };
        // Added after the framework's listener, so it runs once the main menu's Load has finished
        // and stops the recording the hook started.
        g_eventQueue.AddListener(&StopRecordingAfterTheLoad);
    }
    void TearDown() override {
        s_loadCalls.clear();
        EventCasesTest::TearDown();
    }

    // Seconds on the test's clock.
    static double Now() {
        // Under the manual clock this reads the stepped test clock, so durations are exact rather
        // than wall time.
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        return (double)counter.QuadPart / (double)platform::kCounterFrequency;
    }
    static void StopRecordingAfterTheLoad(int id, void*, int) {
        // Keeps the device calls made during the load for the test to count. The IsRecording check
        // avoids stopping a recording that was never started.
        if (id == EV_LOAD_MAIN_MENU && d3dtest::IsRecording()) s_loadCalls = d3dtest::StopRecording();
    }

    // Runs frames until the event has been seen (at most the seconds given).
    bool RunUntil(int id, double seconds) {
        // Steps 0.01 s at a time, so 20 s allows up to 2000 ticks, and stops as soon as the event
        // is recorded.
        for (int i = 0; i < (int)(seconds * 100) && RecordedCount(id) == 0; ++i) Tick(0.01);
        return RecordedCount(id) > 0;
    }

    cMainMenuCartridge& MainMenu() { return Framework()->GetMainMenu(); }
    // The main menu's Activate turns the focus pause on, and nothing else in the chain does.
    int MainMenuActivations() const { return RecordedCountWithParam(EV_SET_PAUSE_ON_DEACTIVATE, 1); }

    static inline std::vector<d3dtest::RecordedCall> s_loadCalls;
    static inline double s_loadStarted = -1.0, s_loaded = -1.0;
};

TEST_F(StartupChainTest, SplashLoadingAndMainMenuFollowInOrder) {
    ASSERT_TRUE(RunUntil(EV_LOADING_FADED, 20.0));
    const std::vector<int> chain = {EV_SPLASH_DONE,      EV_SPLASH_CLOSED,    EV_SHOW_LOADING,
                                    EV_LOADING_PROGRESS, EV_LOAD_MAIN_MENU,   EV_MAIN_MENU_LOADED,
                                    EV_LOADING_FADE_OUT, EV_LOADING_FADED};
    // Each event is searched for from the previous event's index onwards, so the chain must appear
    // in this order.
    int at = 0;
    for (int id : chain) {
        const int next = RecordedIndexOf(id, at);
        ASSERT_GE(next, at) << "event " << id;
        at = next;
    }
    for (int id : chain) EXPECT_GE(RecordedCount(id), 1) << id;
    // The splash and loading cartridges are gone once the chain ends, and their menus are removed
    // too.
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_SPLASH), nullptr);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_LOADING), nullptr);
    ASSERT_EQ(g_cartridgeManager.FindCartridge(CART_MAIN_MENU), &MainMenu());
    EXPECT_TRUE(MainMenu().IsActive());
    EXPECT_EQ(MainMenuActivations(), 1);
    // The main menu loaded what it registers, and shows its screen.
    ASSERT_NE(g_cartridgeManager.FindCartridge(CART_UI), nullptr);
    // The UI cartridge is registered by the main menu but left inactive.
    EXPECT_FALSE(g_cartridgeManager.FindCartridge(CART_UI)->IsActive());
    EXPECT_NE(g_cartridgeManager.FindCartridge(CART_SHIPYARD), nullptr);
    EXPECT_TRUE(cGUIManager::Instance()->IsMenuShown(MENU_MAIN));
    EXPECT_FALSE(cGUIManager::Instance()->IsMenuShown(MENU_LOADING));
    EXPECT_EQ(cGUIManager::Instance()->GetMenu(MENU_LOADING), nullptr);
    EXPECT_EQ(cGUIManager::Instance()->GetMenu(MENU_SPLASH), nullptr);
    // Every progress post inside the blocking load presented a frame of its own.
    int presents = 0;
    for (const auto& call : s_loadCalls) presents += call.kind == d3dtest::CallKind::Present;
    // The load blocks, so each progress post had to present its own frame. The recorded Present
    // calls count them.
    EXPECT_EQ(presents, 17);
    // The loading screen stays 5 s from the start of the load (which takes no time on this clock).
    EXPECT_NEAR(s_loaded - s_loadStarted, 5.0, 0.015);
}

TEST_F(StartupChainTest, FaderFadesFromBlackWhileTheLoadingScreenAppears) {
    ASSERT_TRUE(RunUntil(EV_SHOW_LOADING, 10.0));
    cGUIMenu* fader = cGUIManager::Instance()->GetMenu(MENU_FRONT_FADER);
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(cGUIManager::Instance()->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_TRUE(g_cartridgeManager.FindCartridge(CART_LOADING)->IsActive());
    // The fader starts almost opaque and is near half alpha after 50 frames.
    const float start = fader->GetComponent(0)->GetAlpha();
    EXPECT_GT(start, 0.9f);
    Frames(50);
    EXPECT_NEAR(fader->GetComponent(0)->GetAlpha(), 0.5f, 0.07f);
}

TEST_F(StartupChainTest, ASecondSplashDoneDoesNotRunTheChainTwice) {
    ASSERT_TRUE(RunUntil(EV_LOADING_FADED, 20.0));
    // Archive count is recorded before the second EV_SPLASH_DONE, to prove nothing is loaded
    // again.
    const int archives = g_pakFileManager.GetCount();
    g_recorded.clear();
    g_eventQueue.PostEvent(EV_SPLASH_DONE, nullptr, 0);
    // Three seconds of ticks would be enough for the chain to start again if it were going to.
    for (int i = 0; i < 300; ++i) Tick(0.01);
    EXPECT_EQ(RecordedCount(EV_LOAD_MAIN_MENU), 0);
    EXPECT_EQ(RecordedCount(EV_LOADING_PROGRESS), 0);
    EXPECT_EQ(g_pakFileManager.GetCount(), archives);
    EXPECT_EQ(MainMenuActivations(), 0);
    EXPECT_TRUE(MainMenu().IsActive());
}

TEST_F(StartupChainTest, ReturnFromTheEndingFadesToBlackAndHandsBackToTheMainMenu) {
    ASSERT_TRUE(RunUntil(EV_LOADING_FADED, 20.0));
    // A local probe stands in for the ending. After the return the manager no longer finds it.
    RecordingCartridge ending;
    ending.Register(CART_EXTRO);
    g_cartridgeManager.ActivateCartridge(CART_EXTRO);
    // The main menu is made inactive so that the return has to activate it once more.
    g_cartridgeManager.DeactivateCartridge(CART_MAIN_MENU);
    cGUIManager* gui = cGUIManager::Instance();
    // A menu of the ending's that the return must take away.
    gui->AddMenu(kKeyMenu);
    gui->ShowMenu(kKeyMenu, false, false);
    g_recorded.clear();
    g_eventQueue.PostEvent(EV_EXTRO_FINISHED, nullptr, -1);
    // The fader is shown on top of every other menu as soon as the event is handled.
    EXPECT_TRUE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_EQ(gui->GetTopMenu(), gui->GetMenu(MENU_FRONT_FADER));
    ASSERT_TRUE(RunUntil(EV_EXTRO_RETURN, 3.0));
    // The hand-back comes only after the fade to black has finished.
    EXPECT_GT(RecordedIndexOf(EV_EXTRO_RETURN), RecordedIndexOf(EV_EXTRO_FADED));
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_EXTRO), nullptr);
    EXPECT_TRUE(MainMenu().IsActive());
    EXPECT_EQ(MainMenuActivations(), 1);
    // The ending's leftover menu is hidden, and the main menu's screen is shown.
    EXPECT_FALSE(gui->IsMenuShown(kKeyMenu));
    EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
    // A second return finds no ending and only reports it.
    g_eventQueue.PostEvent(EV_EXTRO_RETURN, nullptr, -1);
    EXPECT_TRUE(MainMenu().IsActive());
}

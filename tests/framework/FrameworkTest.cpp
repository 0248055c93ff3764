/*
 * Gives each test a fresh folder of its own and a framework started the way the program entry
 * starts it. SetUp wipes and rebuilds the folder, makes it the working directory and the per-user
 * data home, and points the logger, the app-data folder and the settings path into it. It also
 * switches the platform clock to manual, so time moves only through Tick and Frames.
 * StartFramework attaches the event recorder first, then loads the window strings, registers the
 * class, creates the window and calls cFramework::Init. The log helpers re-read the log file on
 * each call, and TearDown resets the process state again.
 */
#include "framework/FrameworkTest.h"

#include <cstdlib>

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "game/profiles/cProfileCartridge.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/crt.h"
#include "platform/win32.h"
#include "platform/wintime.h"
#include "program/tesselengine.h"
#include "support/ProcessReset.h"
#include "support/SteppedFrames.h"
#include "support/WindowInput.h"

namespace fs = std::filesystem;

namespace fwtest {

void FrameworkTest::SetUp() {
    // The reset comes before any path is stored in the globals below, so it cannot clear what this
    // test sets.
    twtest::ResetProcessState();
    m_dir = twtest::TestHome() / "framework" / twtest::CurrentTestName();
    // A folder left by an earlier run of the same test is removed, so data, log and settings
    // always start empty.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_home = m_dir / "home";
    fs::create_directories(m_home);
    // The per-user folder (and the instance lock in it) belongs to this test alone.
    setenv("XDG_DATA_HOME", m_home.string().c_str(), 1);
    // The game opens its data through relative "data/..." paths, and these now resolve inside the
    // test folder.
    fs::current_path(m_dir);

    m_logPath = (m_dir / "WENDLOW-log.txt").string();
    g_logger.SetPath(platform::Utf8ToWide(m_logPath).c_str());
    // The trailing slash matters because file names are appended directly, e.g. g_appDataFolder +
    // L"settings.ini" gives ".../settings.ini".
    g_appDataFolder = platform::Utf8ToWide(m_dir.string()) + L"/";
    g_settingsPath = g_appDataFolder + L"settings.ini";
    // With the manual clock, a test's frame counts and fade lengths do not depend on wall time.
    platform::SetManualClock(true);
}

void FrameworkTest::TearDown() { twtest::ResetProcessState(); }

void FrameworkTest::BuildData(const twtest::StartupData& set) { ASSERT_TRUE(twtest::WriteStartupData(m_dir, set)); }

void FrameworkTest::WriteRouteFile(const std::vector<twtest::RouteSection>& sections) {
    ASSERT_TRUE(twtest::WriteRouteFile(m_dir / "data/misc/wonk", sections));
}

void FrameworkTest::StartFramework(bool windowed) {
    // The listener is added before Init, so events posted during the framework's own set-up are
    // recorded too.
    g_eventQueue.AddListener(&twtest::RecordingListener);
    LoadStringW(platform::GetModuleInstance(), STRING_WINDOW_TITLE, g_windowTitle, WINDOW_TEXT_SIZE);
    LoadStringW(platform::GetModuleInstance(), STRING_WINDOW_CLASS, g_windowClassName, WINDOW_TEXT_SIZE);
    RegisterWindowClass(platform::GetModuleInstance());
    // CreateMainWindow reads the mode and the position (10, 20) from the settings block, so they
    // must be set first.
    g_settingsBlock.windowed = windowed;
    g_settingsBlock.wndPosX = 10;
    g_settingsBlock.wndPosY = 20;
    ASSERT_TRUE(CreateMainWindow(platform::GetModuleInstance(), SW_SHOWNORMAL));
    // Init needs the window made just above; g_gameWindow is null until CreateMainWindow succeeds.
    cFramework::Instance()->Init(g_gameWindow, windowed);
}

IDirect3DDevice9* FrameworkTest::Device() { return cDirect3D9Graphics::Instance()->GetDevice(); }

void FrameworkTest::Tick(double seconds) { twtest::StepClock(seconds); }

void FrameworkTest::Frames(int n) { ASSERT_TRUE(twtest::StepFrames(n)); }

void FrameworkTest::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    SendMessageW(g_gameWindow, message, wParam, lParam);
}

void FrameworkTest::PointAt(int x, int y) { twtest::PlacePointer(x, y); }

// Reads the whole log file again on every call, so it includes everything written up to now.
std::vector<std::string> FrameworkTest::LogLines() const { return twtest::ReadLogLines(m_logPath); }

bool FrameworkTest::LogHas(const std::string& line) const { return twtest::HasLine(LogLines(), line); }

int FrameworkTest::ErrorCount(const std::string& module) const {
    return twtest::CountModuleErrorReports(LogLines(), module);
}

// Reads through Device(), so it only works after StartFramework has made the graphics device.
uint32_t FrameworkTest::Pixel(int x, int y) { return platform::d3dtest::ReadBackBufferPixel(Device(), x, y); }

}  // namespace fwtest

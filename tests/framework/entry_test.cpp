// The program entry: single instance, per-user folder, log and settings, the window, the start-up
// order, the ways the run ends and what they save; in-process through WinMain and as the real
// program in a child process (which, in the sanitizer build, also checks the whole run for leaks
// and use after destruction).
#include "framework/FrameworkTest.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <cwchar>
#include <thread>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/play/CursorIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/crt.h"
#include "platform/sdl_bridge.h"
#include "platform/win32.h"
#include "program/tesselengine.h"
#include "support/GameProcess.h"

using namespace fwtest;
using namespace twtest;
namespace fs = std::filesystem;

// Runs WinMain in the test process. WinMain moves the log into the per-user folder under m_home,
// so m_logPath follows it there.
class EntryTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BuildData();
        m_userFolder = m_home / "TarrelWendlowRV";
        m_logPath = (m_userFolder / "WENDLOW-log.txt").string();
        // The recorder is attached here because these tests call WinMain and never StartFramework.
        g_eventQueue.AddListener(&RecordingListener);
    }

    int RunWinMain() {
        // WinMain takes a non-const char*, so the empty command line lives in a writable static
        // buffer.
        static char commandLine[] = "";
        return WinMain(platform::GetModuleInstance(), nullptr, commandLine, SW_SHOWNORMAL);
    }
    std::string UserFile(const std::string& name) const { return (m_userFolder / name).string(); }

    fs::path m_userFolder;
};

TEST_F(EntryTest, SecondInstanceExitsWithOneAndTouchesNothing) {
    fs::create_directories(m_userFolder);
    // Creating the mutex with initial ownership makes this test the running instance before
    // WinMain starts.
    HANDLE first = CreateMutexW(nullptr, TRUE, INSTANCE_MUTEX_NAME);
    ASSERT_NE(first, nullptr);
    // ERROR_ALREADY_EXISTS here would mean another process already held the guard, and the test
    // would prove nothing.
    ASSERT_NE(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // The second start exits with 1 and writes neither the log nor the settings file.
    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_FALSE(fs::exists(UserFile("WENDLOW-log.txt")));
    EXPECT_FALSE(fs::exists(UserFile("settings.ini")));
    EXPECT_EQ(g_gameWindow, nullptr);
    ReleaseMutex(first);
    CloseHandle(first);
}

TEST_F(EntryTest, StartUpRunsInOrderAndTheCloseSignalEndsTheRunWithASave) {
    // Looked at inside the start-up, when the splash hides the cursor (the framework's step 9).
    bool seen = false;
    std::string settingsAtStart;
    bool profileLoaded = false, textBroken = false, soundsRegistered = false, windowExists = false;
    // Everything is captured at the first EV_CURSOR_ALPHA, and seen keeps later ones from
    // overwriting the snapshot.
    g_onEvent = [&](int id, void*, int) {
        if (id != EV_CURSOR_ALPHA || seen) return;
        seen = true;
        settingsAtStart = ReadUnitText(UserFile("settings.ini"));
        profileLoaded = g_playerProfileDB.GetCurrentProfile() != nullptr;
        const wchar_t* hint = g_uiText.Find(L"hint");
        textBroken = hint && std::wcschr(hint, L'\n');
        // The count of 192 registered sounds is the start-up's full set.
        soundsRegistered = cSoundEngine::Instance()->GetRegisteredCount() == 192;
        windowExists = IsWindow(g_gameWindow);
        // The first events the listener saw: the loading screen's and the splash's loads come first.
        platform::RaiseCloseSignalForTest();
    };
    EXPECT_EQ(RunWinMain(), 0);
    ASSERT_TRUE(seen);
    // On the first run the settings file is created holding only "Dummy=0".
    EXPECT_EQ(settingsAtStart, "Dummy=0\n");
    EXPECT_TRUE(profileLoaded);
    EXPECT_TRUE(textBroken);
    EXPECT_TRUE(soundsRegistered);
    EXPECT_TRUE(windowExists);

    const std::vector<std::string> order = {"Generating settings filename...", "Settings file not found, creating file...",
                                            "Loading settings...",            "Loading profiles...",
                                            "Initializing Direct3D9...",      "Here is the video adapter log:",
                                            "Entering game loop...",          "Exiting game..."};
    const std::vector<std::string> lines = LogLines();
    // at is never reset, so each expected line must come after the one before it. A missing line
    // runs at to the end and fails that check and every later one.
    size_t at = 0;
    for (const std::string& expected : order) {
        while (at < lines.size() && lines[at] != expected) ++at;
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << expected;
    }
    EXPECT_EQ(lines.back(), "Exiting game...");
    // The close box's save and the one after the loop.
    EXPECT_EQ(RecordedCount(EV_SAVE_ALL), 2);
    // Both saves together leave only the last profile name in the settings file.
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=zq__\n");
    EXPECT_TRUE(fs::exists(UserFile("zq__.pro")));
    // The profile cartridge came first and the framework is gone.
    EXPECT_EQ(cFramework::Instance(), nullptr);
    EXPECT_FALSE(IsWindow(g_gameWindow));
}

TEST_F(EntryTest, CloseBoxWritesTheSettingsTwiceWithTheSameContent) {
    std::vector<std::string> before;
    g_onEvent = [&](int id, void*, int) {
        // The guards make WM_CLOSE be posted once, at the first alpha event, before any save has
        // happened.
        if (id == EV_CURSOR_ALPHA && before.empty() && RecordedCount(EV_SAVE_ALL) == 0)
            PostMessageW(g_gameWindow, WM_CLOSE, 0, 0);
        // The recorder hears the save before the framework writes: the file then holds the last one.
        if (id == EV_SAVE_ALL) before.push_back(ReadWholeFile(UserFile("settings.ini")));
    };
    EXPECT_EQ(RunWinMain(), 0);
    // The close box saves once and the exit after the loop saves again, so two snapshots are
    // expected.
    ASSERT_EQ(before.size(), 2u);
    const std::string final = ReadWholeFile(UserFile("settings.ini"));
    EXPECT_EQ(before[1], final);
    EXPECT_NE(before[0], final);  // the first save replaced "Dummy=0"
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=zq__\n");
}

// Alt+F4 and the quit request destroy the window without the close box's save.
TEST_F(EntryTest, AltF4SavesOnlyOnceAfterTheLoop) {
    g_onEvent = [](int id, void*, int) {
        // WM_SYSKEYDOWN with VK_F4 and the alt-down bit set in lParam is how Alt+F4 arrives.
        if (id == EV_CURSOR_ALPHA) PostMessageW(g_gameWindow, WM_SYSKEYDOWN, VK_F4, LPARAM(1) << KF_ALTDOWN_BIT);
    };
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(RecordedCount(EV_SAVE_ALL), 1);
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=zq__\n");
}

TEST_F(EntryTest, QuitRequestEndsTheLoopAndSavesOnce) {
    g_onEvent = [](int id, void*, int) {
        // The quit event ends the loop directly, with no close-box save, so only the save after
        // the loop happens.
        if (id == EV_CURSOR_ALPHA) g_eventQueue.PostEvent(EV_QUIT, nullptr, -1);
    };
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(RecordedCount(EV_SAVE_ALL), 1);
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=zq__\n");
    EXPECT_EQ(LogLines().back(), "Exiting game...");
}

TEST_F(EntryTest, SavedWindowPlaceIsKeptOnScreen) {
    LoadStringW(platform::GetModuleInstance(), STRING_WINDOW_CLASS, g_windowClassName, WINDOW_TEXT_SIZE);
    LoadStringW(platform::GetModuleInstance(), STRING_WINDOW_TITLE, g_windowTitle, WINDOW_TEXT_SIZE);
    EXPECT_STREQ(g_windowTitle, L"Raveduvozi of Tarrel Wendlow");
    EXPECT_STREQ(g_windowClassName, L"Raveduvozi of Tarrel Wendlow");
    ASSERT_NE(RegisterWindowClass(platform::GetModuleInstance()), 0);
    // The saved x of -50 would put the window partly off screen. It is clamped to 0 and the
    // settings block is updated to match.
    g_settingsBlock.wndPosX = -50;
    g_settingsBlock.wndPosY = 20;
    ASSERT_TRUE(CreateMainWindow(platform::GetModuleInstance(), SW_SHOWNORMAL));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(g_gameWindow, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 20);
    RECT client;
    GetClientRect(g_gameWindow, &client);
    // The client area, not the outer window, is 800 by 600.
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    EXPECT_EQ(g_settingsBlock.wndPosX, 0);
    EXPECT_TRUE(IsWindowVisible(g_gameWindow));
}

TEST_F(EntryTest, WindowThatCannotBeMadeIsReported) {
    // No class of this name is registered, so CreateMainWindow fails and leaves g_gameWindow null.
    std::wcscpy(g_windowClassName, L"No such class");
    EXPECT_FALSE(CreateMainWindow(platform::GetModuleInstance(), SW_SHOWNORMAL));
    EXPECT_EQ(g_gameWindow, nullptr);
}

// Without a window there is no game; the exit code says it failed.
TEST_F(EntryTest, WindowThatCannotBeMadeEndsTheRunWithOne) {
    // SDL cannot open an unknown video driver, so window creation fails inside WinMain.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(g_gameWindow, nullptr);
    // The failure is reported once and the run stops before Direct3D is set up.
    EXPECT_EQ(ErrorCount("tesselengine"), 1);
    EXPECT_FALSE(LogHas("Initializing Direct3D9..."));
    // The instance guard was given back: the next start gets it.
    HANDLE again = CreateMutexW(nullptr, TRUE, INSTANCE_MUTEX_NAME);
    EXPECT_NE(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    if (again) CloseHandle(again);
}

namespace {
// Stands in for Direct3D creation failing, whatever the SDK version asked for.
IDirect3D9* NoDirect3D(UINT) { return nullptr; }
}  // namespace

TEST_F(EntryTest, DeviceThatCannotBeMadeShowsTheFatalErrorAndEndsWithOne) {
    platform::d3dtest::SetDirect3DCreateHook(&NoDirect3D);
    // The fatal error is printed to stderr, so stderr is captured around the run.
    testing::internal::CaptureStderr();
    const int code = RunWinMain();
    const std::string shown = testing::internal::GetCapturedStderr();
    // The hook is cleared right after the run, before any check, so later tests create Direct3D
    // normally.
    platform::d3dtest::SetDirect3DCreateHook(nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(shown.find("Fatal error: "), 0u) << shown;
    EXPECT_EQ(cFramework::Instance(), nullptr);
    EXPECT_TRUE(LogHas("Initializing Direct3D9..."));
    EXPECT_FALSE(LogHas("Entering game loop..."));
    HANDLE again = CreateMutexW(nullptr, TRUE, INSTANCE_MUTEX_NAME);
    EXPECT_NE(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    if (again) CloseHandle(again);
}

TEST_F(EntryTest, PerUserFolderIsMadeInTheUsersDataFolder) {
    // XDG_DATA_HOME points at m_home, so the folder is made as m_home/TarrelWendlowRV/.
    GetAppDataFolder();
    EXPECT_EQ(platform::WideToUtf8(g_appDataFolder), m_userFolder.string() + "/");
    EXPECT_TRUE(fs::is_directory(m_userFolder));
}

TEST_F(EntryTest, PerUserFolderFallsBackToTheCoreDataFolder) {
    // Our folder's name is taken by a file, so it cannot be made.
    { std::ofstream(m_userFolder.string()) << "x"; }
    // With no per-user folder, the log stays where FrameworkTest::SetUp put it.
    m_logPath = (m_dir / "WENDLOW-log.txt").string();
    GetAppDataFolder();
    // The fallback is the relative core data folder, and the failure is reported once.
    EXPECT_EQ(g_appDataFolder, L"data/core/");
    EXPECT_EQ(ErrorCount("tesselengine"), 1);
}

TEST_F(EntryTest, MissingDataIsSaidInOneLineAtStart) {
    fs::remove_all(m_dir / "data");
    g_onEvent = [](int id, void*, int) {
        if (id == EV_CURSOR_ALPHA) platform::RaiseCloseSignalForTest();
    };
    EXPECT_EQ(RunWinMain(), 0);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    // With data/ removed, the first log line says so, and the run still ends normally.
    EXPECT_EQ(lines[0], "No game data in \"data/pak/\": running with placeholder pictures and silence.");
    EXPECT_EQ(lines.back(), "Exiting game...");
}

// ---------------------------------------------------------------------------------------------
// The real program in a child process.

class ProgramTest : public EntryTest {
protected:
    std::string Program() const { return GameProgramPath(); }
    // Starts the built program as a child process, with the test folder and home and with its
    // stderr sent to errPath.
    pid_t Launch(const std::string& errPath) { return LaunchGameProgram(m_dir.string(), m_home.string(), errPath); }
    static int Wait(pid_t pid, double seconds) { return WaitForExit(pid, seconds); }

    bool WaitForLog(const std::string& line, double seconds) {
        return WaitForLogLine([&](const std::string& l) { return l == line; }, seconds);
    }
    // Polls by re-reading the whole log every 20 ms and returns false once the time is up.
    bool WaitForLogLine(const std::function<bool(const std::string&)>& wanted, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (const std::string& line : LogLines())
                if (wanted(line)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Reports from the sanitizers mention "Sanitizer" or "runtime error" on stderr; neither may
    // appear.
    void ExpectCleanRun(const std::string& errPath) {
        const std::string err = ReadWholeFile(errPath);
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
    }
};

TEST_F(ProgramTest, RunsThroughTheSplashAndTheLoadingScreenIntoTheMainMenuAndEndsCleanlyOnSigterm) {
    // The program must have been built; the streamed path says where it was looked for.
    ASSERT_TRUE(fs::exists(Program())) << Program();
    const std::string errPath = Path("stderr.txt");
    const pid_t pid = Launch(errPath);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLog("Entering game loop...", 30.0)) << ReadWholeFile(errPath);
    // The splash takes 4.5 s, the loading screen's fade-in 1 s more; then the main menu loads. The
    // data set holds only the start-up's archives, so the archive manager reports the first one the
    // main menu adds; nothing else shows from outside that the main menu came.
    EXPECT_TRUE(WaitForLogLine(
        [](const std::string& line) { return line.rfind("--->Error in file: engine/core/cPAKFileManager.cpp", 0) == 0; },
        30.0))
        << ReadWholeFile(errPath);
    // SIGTERM must end the run normally: exit code 0, the closing log line and a saved profile.
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid, 30.0), 0);
    EXPECT_EQ(LogLines().back(), "Exiting game...");
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=zq__\n");
    EXPECT_TRUE(fs::exists(UserFile("zq__.pro")));
    ExpectCleanRun(errPath);
}

TEST_F(ProgramTest, SecondInstanceExitsWithOneWhileTheFirstRunsAndSigintEndsTheFirst) {
    const pid_t first = Launch(Path("first.txt"));
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForLog("Entering game loop...", 30.0)) << ReadWholeFile(Path("first.txt"));
    // The second start comes only after the first has entered its loop, so the first surely holds
    // the instance guard.
    const pid_t second = Launch(Path("second.txt"));
    EXPECT_EQ(Wait(second, 30.0), 1);
    // The refusal message goes to the second program's stderr.
    EXPECT_NE(ReadWholeFile(Path("second.txt")).find("Tarrel Wendlow is already running!"), std::string::npos);
    // SIGINT ends the first instance as cleanly as SIGTERM does, with exit code 0.
    kill(first, SIGINT);
    EXPECT_EQ(Wait(first, 30.0), 0);
    EXPECT_EQ(LogLines().back(), "Exiting game...");
    ExpectCleanRun(Path("first.txt"));
    ExpectCleanRun(Path("second.txt"));
}

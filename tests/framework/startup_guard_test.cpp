// Start-up when things are not as they should be: a per-user folder that cannot be made or written,
// a second copy then, no display, a saved window place off every display, and a close request that
// comes before the window exists (the real program in a child process).
#include "framework/FrameworkTest.h"

#include <signal.h>
#include <sys/inotify.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cIniFileWriter.h"
#include "engine/framework/cEventQueue.h"
#include "game/play/CursorIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/sdl_bridge.h"
#include "platform/win32.h"
#include "program/tesselengine.h"
#include "support/GameProcess.h"

using namespace fwtest;
using namespace twtest;
namespace fs = std::filesystem;

namespace {

// Test names from the cases' own names.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

const char* const kUnwritableLine = "cannot be written: settings, profiles and this log will not be kept.";

class StartupGuardTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BuildData();
        g_eventQueue.AddListener(&RecordingListener);
        fs::create_directories(m_dir / "run");
        m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (m_dir / "run").c_str());
        m_tmp = std::make_unique<ScopedEnv>("TMPDIR", m_dir.c_str());
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        m_tmp.reset();
        m_runtime.reset();
    }

    int RunWinMain() {
        static char commandLine[] = "";
        return WinMain(platform::GetModuleInstance(), nullptr, commandLine, SW_SHOWNORMAL);
    }
    // The run ends as by the window's close box once the splash shows.
    int RunUntilSplash() {
        g_onEvent = [](int id, void*, int) {
            if (id == EV_CURSOR_ALPHA) platform::RaiseCloseSignalForTest();
        };
        return RunWinMain();
    }
    // The per-user folder cannot be made, below a plain file or inside /proc (not even by root);
    // the game then keeps its files in "data/core", where its log goes too.
    void BlockPerUserFolder(const std::string& how) {
        std::ofstream(m_dir / "blocked") << "x";
        const std::string home =
            how == "proc" ? std::string("/proc/self/no-such-folder") : (m_dir / "blocked/share").string();
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        m_logPath = (m_dir / "data/core/WENDLOW-log.txt").string();
    }

    std::unique_ptr<ScopedEnv> m_runtime, m_tmp;
};

// ---------------------------------------------------------------------------------------------
// The instance guard in the folder the game falls back to.

class FallbackGuardTest : public StartupGuardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FallbackGuardTest, SecondCopyIsStoppedAndLeavesTheFirstOnesLog) {
    BlockPerUserFolder(GetParam());
    fs::create_directories(m_dir / "data/core");
    std::ofstream(m_logPath) << "the first copy's log\r\n";
    // The first copy's guard, given back however the test ends.
    std::unique_ptr<void, BOOL (*)(HANDLE)> first(CreateMutexW(nullptr, TRUE, INSTANCE_MUTEX_NAME), &CloseHandle);
    ASSERT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);

    testing::internal::CaptureStderr();
    const int code = RunUntilSplash();
    const std::string shown = testing::internal::GetCapturedStderr();
    first.reset();
    EXPECT_EQ(code, 1);
    EXPECT_NE(shown.find("Tarrel Wendlow is already running!"), std::string::npos) << shown;
    EXPECT_EQ(ReadWholeFile(m_logPath), "the first copy's log\r\n");
    EXPECT_FALSE(fs::exists(m_dir / "data/core/settings.ini"));
}

INSTANTIATE_TEST_SUITE_P(PerUserFolderBlocked, FallbackGuardTest, ::testing::Values("file", "proc"));

struct GuardLogCase {
    const char* name;
    bool perUserFolder;
    const char* lockBelowTest;  // where the log says the lock is, below the test folder
};
void PrintTo(const GuardLogCase& c, std::ostream* os) { *os << c.name; }

class GuardLogTest : public StartupGuardTest, public ::testing::WithParamInterface<GuardLogCase> {};

TEST_P(GuardLogTest, LogSaysWhereTheGuardIs) {
    if (GetParam().perUserFolder) {
        m_logPath = (m_home / "TarrelWendlowRV/WENDLOW-log.txt").string();
    } else {
        BlockPerUserFolder("file");
        fs::create_directories(m_dir / "data/core");
    }
    EXPECT_EQ(RunUntilSplash(), 0);
    const std::string lock = (m_dir / GetParam().lockBelowTest).string();
    EXPECT_TRUE(LogHas("Single instance guard=" + lock)) << ReadWholeFile(m_logPath);
    EXPECT_EQ(LogLines().back(), "Exiting game...");
}

INSTANTIATE_TEST_SUITE_P(
    Places, GuardLogTest,
    ::testing::Values(GuardLogCase{"PerUserFolder", true, "home/TarrelWendlowRV/Tarrel_Wendlow_MUTEX.lock"},
                      GuardLogCase{"CoreFolder", false, "data/core/Tarrel_Wendlow_MUTEX.lock"}),
    CaseName<GuardLogCase>);

// ---------------------------------------------------------------------------------------------
// A per-user folder that cannot be written.

struct WritableCase {
    const char* name;
    const char* folder;  // "usual", "missing" (the fallback folder does not exist), "proc" (a link to a
                         // folder nobody can write in)
    bool said;
};
void PrintTo(const WritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableFolderTest : public StartupGuardTest, public ::testing::WithParamInterface<WritableCase> {};

TEST_P(UnwritableFolderTest, IsSaidInOneLineAtStart) {
    const std::string folder = GetParam().folder;
    if (folder == "missing") BlockPerUserFolder("file");
    if (folder == "proc") fs::create_directory_symlink("/proc/self", m_home / "TarrelWendlowRV");
    if (folder == "usual") m_logPath = (m_home / "TarrelWendlowRV/WENDLOW-log.txt").string();

    testing::internal::CaptureStderr();
    const int code = RunUntilSplash();
    const std::string shown = testing::internal::GetCapturedStderr();
    // The game still runs; only what it would keep is lost.
    EXPECT_EQ(code, 0);
    size_t count = 0;
    for (size_t at = shown.find(kUnwritableLine); at != std::string::npos; at = shown.find(kUnwritableLine, at + 1))
        ++count;
    EXPECT_EQ(count, GetParam().said ? 1u : 0u) << shown;
    if (GetParam().said) {
        EXPECT_NE(shown.find("The per-user folder \""), std::string::npos) << shown;
    } else {
        EXPECT_FALSE(fs::exists(m_home / "TarrelWendlowRV" / "write-check.tmp"));
        EXPECT_EQ(LogLines().back(), "Exiting game...");
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableFolderTest,
                         ::testing::Values(WritableCase{"Usual", "usual", false},
                                           WritableCase{"FallbackMissing", "missing", true},
                                           WritableCase{"NobodyMayWrite", "proc", true}),
                         CaseName<WritableCase>);

// ---------------------------------------------------------------------------------------------
// No display.

struct DisplayCase {
    const char* name;
    const char* driver;  // SDL_VIDEODRIVER, null = not set
    int exitCode;
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplayTest : public StartupGuardTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(NoDisplayTest, OnlyADriverChosenByNameRunsWithoutADisplay) {
    m_logPath = (m_home / "TarrelWendlowRV/WENDLOW-log.txt").string();
    ScopedEnv driver("SDL_VIDEODRIVER", GetParam().driver);
    ScopedEnv x11("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    const int code = RunUntilSplash();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, GetParam().exitCode);
    if (GetParam().exitCode == 0) {
        EXPECT_TRUE(LogHas("Entering game loop..."));
    } else {
        // As any window that cannot be made: one report, no device, and a word on why.
        EXPECT_EQ(ErrorCount("tesselengine"), 1);
        EXPECT_FALSE(LogHas("Initializing Direct3D9..."));
        EXPECT_NE(shown.find("Cannot open a window: no display"), std::string::npos) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoDisplayTest,
                         // (The offscreen driver chosen by name passes the same check, but loads EGL,
                         // which the leak checker cannot see into.)
                         ::testing::Values(DisplayCase{"NoneChosen", nullptr, 1}, DisplayCase{"Dummy", "dummy", 0}),
                         CaseName<DisplayCase>);

// ---------------------------------------------------------------------------------------------
// The saved window place. The headless display is 1024 x 768 at (0, 0).

struct PlaceCase {
    const char* name;
    int x, y;          // saved
    int openX, openY;  // where the window opens and what is kept
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class WindowPlaceTest : public StartupGuardTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(WindowPlaceTest, WindowOffEveryDisplayOpensAtTheDefaultPlace) {
    LoadStringW(platform::GetModuleInstance(), STRING_WINDOW_CLASS, g_windowClassName, WINDOW_TEXT_SIZE);
    ASSERT_NE(RegisterWindowClass(platform::GetModuleInstance()), 0);
    g_settingsBlock.wndPosX = GetParam().x;
    g_settingsBlock.wndPosY = GetParam().y;
    ASSERT_TRUE(CreateMainWindow(platform::GetModuleInstance(), SW_SHOWNORMAL));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(g_gameWindow, &rect));
    EXPECT_EQ(rect.left, GetParam().openX);
    EXPECT_EQ(rect.top, GetParam().openY);
    EXPECT_EQ(g_settingsBlock.wndPosX, GetParam().openX);
    EXPECT_EQ(g_settingsBlock.wndPosY, GetParam().openY);
    EXPECT_TRUE(IsWindowVisible(g_gameWindow));
}

INSTANTIATE_TEST_SUITE_P(
    Places, WindowPlaceTest,
    ::testing::Values(PlaceCase{"FarRight", INT_MAX, 20, 0, 0}, PlaceCase{"FarDown", 30, INT_MAX, 0, 0},
                      PlaceCase{"JustPastTheRightEdge", 1024, 20, 0, 0},
                      PlaceCase{"PartlyOnTheDisplay", 1000, 700, 1000, 700},
                      PlaceCase{"NegativeBecomesZero", -50, 20, 0, 20}),
    CaseName<PlaceCase>);

TEST_F(StartupGuardTest, CorrectedWindowPlaceIsSavedWithTheProfile) {
    const fs::path folder = m_home / "TarrelWendlowRV";
    m_logPath = (folder / "WENDLOW-log.txt").string();
    fs::create_directories(folder);
    // A player whose window was last seen far off to the right.
    g_settingsBlock.windowed = true;
    g_settingsBlock.wndPosX = INT_MAX;
    g_settingsBlock.wndPosY = 20;
    cPlayerProfile saved;
    saved.SetName(L"Anna");
    saved.SetFileName(L"Anna.pro");
    ASSERT_TRUE(saved.Save((folder.wstring() + L"/").c_str()));
    {
        cIniFileWriter settings;
        ASSERT_TRUE(settings.Open((folder / "settings.ini").wstring().c_str(), false, CIPHER_NONE));
        settings.WriteString(L"lastprofile", L"Anna");
        ASSERT_TRUE(settings.Close());
    }
    g_settingsBlock = cSettingsBlock();

    EXPECT_EQ(RunUntilSplash(), 0);
    cPlayerProfile reread;
    ASSERT_EQ(reread.Load((folder / "Anna.pro").wstring().c_str()), cPlayerProfile::LOAD_OK);
    EXPECT_EQ(reread.settings.wndPosX, 0);
    EXPECT_EQ(reread.settings.wndPosY, 0);
}

// ---------------------------------------------------------------------------------------------
// The real program: a close request in its first moments.

class EarlyCloseTest : public StartupGuardTest {
protected:
    std::string Program() const { return GameProgramPath(); }
    pid_t Launch(const std::string& errPath) { return LaunchGameProgram(m_dir.string(), m_home.string(), errPath); }
    static int Wait(pid_t pid, double seconds) { return WaitForExit(pid, seconds); }
};

TEST_F(EarlyCloseTest, SigtermBeforeTheWindowExistsEndsTheRunAsTheCloseBoxDoes) {
    ASSERT_TRUE(fs::exists(Program())) << Program();
    const fs::path folder = m_home / "TarrelWendlowRV";
    fs::create_directories(folder);
    m_logPath = (folder / "WENDLOW-log.txt").string();
    // The instance lock is the program's first act, long before its window.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);

    const std::string errPath = Path("stderr.txt");
    const pid_t pid = Launch(errPath);
    ASSERT_GT(pid, 0);
    bool locked = false;
    alignas(inotify_event) char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!locked && std::chrono::steady_clock::now() < end) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        const ssize_t got = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len && std::string(event->name) == "Tarrel_Wendlow_MUTEX.lock") locked = true;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    if (locked) kill(pid, SIGTERM);
    EXPECT_TRUE(locked);
    EXPECT_EQ(Wait(pid, 60.0), 0) << ReadWholeFile(errPath);
    EXPECT_EQ(LogLines().back(), "Exiting game...");
    EXPECT_EQ(ReadUnitText(folder / "settings.ini"), "lastprofile=zq__\n");
    const std::string err = ReadWholeFile(errPath);
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
}

}  // namespace

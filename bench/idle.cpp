// Idle benchmark: the real program headless (SDL's dummy video and audio drivers) on the generated
// sample data set, left in the main menu: how much of one core the whole process takes, how often
// the frame loop rests, and the frame rate.
//
//   bench_idle [seconds] [window]
//
// A returning player is in the main menu; the player's settings are full screen (as a new profile
// starts), or a window with "window". Targets: idle share of one core under 0.5; at least 50 loop
// rests per second; frames per second as the frame interval gives (about 100).
//
// A loop rest is a pass of the message loop in which the main thread gave up the processor: the
// voluntary context switches the kernel counts for the thread.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/crt.h"
#include "platform/win32.h"
#include "program/cFramework.h"
#include "program/tesselengine.h"
#include "tools/lib/SampleDataSet.h"
#include "tools/lib/UnitTextWriter.h"

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

bool g_menuReached = false;

void WatchForTheMenu(int id, void*, int) {
    if (id == EV_LOADING_FADED) g_menuReached = true;
}

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A player of an earlier run, the last player of the settings: the main menu opens without the
// first-player dialog.
bool WriteReturningPlayer(const fs::path& userFolder, bool windowed) {
    fs::create_directories(userFolder);
    const std::wstring folder = platform::Utf8ToWide(userFolder.string()) + L"/";
    cPlayerProfileDB db;
    db.SetFolder(folder.c_str());
    cPlayerProfile* player = db.CreateProfile(L"Bob");
    if (!player) return false;
    player->SetRelaxed();
    // A save writes the live settings block.
    g_settingsBlock.windowed = windowed;
    return player->Save(folder.c_str()) &&
           twtools::WriteUnitTextFile((userFolder / "settings.ini").string(), L"lastprofile=Bob\n");
}
}  // namespace

int main(int argc, char** argv) {
    platform::SetUpHeap();  // as the program does at its start
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    const bool windowed = argc > 2 && std::strcmp(argv[2], "window") == 0;

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = fs::temp_directory_path() / ("tw_bench_idle_" + std::to_string(getpid()));
    const fs::path work = dir / "work";
    const fs::path home = dir / "home";
    fs::create_directories(work);
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    twtools::SampleManifest manifest;
    std::string error;
    if (!twtools::LoadSampleManifest(TW_SOURCE_DIR "/tools/sampledata", manifest, error) ||
        !twtools::WriteSampleDataSet(manifest, work.string(), error)) {
        std::fprintf(stderr, "cannot make the sample data set: %s\n", error.c_str());
        return 1;
    }
    // The program's folder name starts with its separator.
    if (!WriteReturningPlayer(home / platform::WideToUtf8(APP_FOLDER_NAME + 1), windowed)) {
        std::fprintf(stderr, "cannot write the player\n");
        return 1;
    }
    fs::current_path(work);

    int exitCode = 0;
    if (!StartGame(platform::GetModuleInstance(), SW_SHOWNORMAL, &exitCode)) {
        std::fprintf(stderr, "start-up failed (%d)\n", exitCode);
        return 1;
    }
    g_eventQueue.AddListener(&WatchForTheMenu);
    // The splash, the loading screen and the fade into the menu, in real time; then a second to
    // let the menu's own fades end.
    const Clock::time_point startedAt = Clock::now();
    bool running = true;
    while (running && !g_menuReached && Clock::now() - startedAt < std::chrono::seconds(60))
        running = RunMessageLoopPass(&exitCode);
    const Clock::time_point settle = Clock::now() + std::chrono::seconds(1);
    while (running && Clock::now() < settle) running = RunMessageLoopPass(&exitCode);
    if (!running || !g_menuReached) {
        std::fprintf(stderr, "the main menu did not come\n");
        return 1;
    }

    cFramework* framework = cFramework::Instance();
    const unsigned framesBefore = framework->GetFrameCount();
    const double cpuBefore = ProcessSeconds();
    long passes = 0, rests = 0;
    const Clock::time_point begin = Clock::now();
    const Clock::time_point end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (running && Clock::now() < end) {
        const long switches = VoluntarySwitches();
        running = RunMessageLoopPass(&exitCode);
        ++passes;
        if (VoluntarySwitches() != switches) ++rests;
    }
    const double wall = Seconds(Clock::now() - begin);
    const double cpu = ProcessSeconds() - cpuBefore;
    const unsigned frames = framework->GetFrameCount() - framesBefore;

    std::printf("main menu, %s, %.1f s on the sample set\n", windowed ? "800x600 window" : "full screen", wall);
    std::printf("idle share of one core: %.3f   (goal < 0.5)\n", cpu / wall);
    std::printf("loop rests per second: %.1f   (goal >= 50)\n", (double)rests / wall);
    std::printf("frames per second: %.1f   (one frame per 0.01 s: about 100)\n", (double)frames / wall);
    std::printf("loop passes per second: %.1f\n", (double)passes / wall);

    PostMessageW(g_gameWindow, WM_CLOSE, 0, 0);
    for (int pass = 0; running && pass < 1000; ++pass) running = RunMessageLoopPass(&exitCode);
    ShutdownGame();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}

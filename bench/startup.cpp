// Start-up benchmark: the time from process start to the first presented frame, and the processor
// time of one idle splash frame, headless on the software renderer and without game data.
//
//   bench_startup [frames]
//
// Targets: first frame under 300 ms; an idle frame under 2 ms of processor time.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/wintime.h"
#include "program/cFramework.h"
#include "program/tesselengine.h"

namespace fs = std::filesystem;

namespace {
double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// Seconds since the process was started, as the kernel counts it (clock-tick resolution).
double ProcessAge() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Fields after the command name start with field 3; the start time is field 22.
    std::vector<std::string> fields;
    size_t pos = close + 2;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        fields.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    if (fields.size() < 20) return -1.0;
    const double startTicks = std::strtod(fields[19].c_str(), nullptr);
    return Seconds(CLOCK_BOOTTIME) - startTicks / (double)sysconf(_SC_CLK_TCK);
}
}  // namespace

int main(int argc, char** argv) {
    const double mainEntered = Seconds(CLOCK_MONOTONIC);
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;

    // Headless, software drawing, an empty working folder and a per-user folder of our own.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const fs::path dir = fs::temp_directory_path() / ("tw_bench_startup_" + std::to_string(getpid()));
    fs::create_directories(dir / "home");
    setenv("XDG_DATA_HOME", (dir / "home").c_str(), 1);
    fs::current_path(dir);

    int exitCode = 0;
    if (!StartGame(platform::GetModuleInstance(), SW_SHOWNORMAL, &exitCode)) {
        std::fprintf(stderr, "start-up failed (%d)\n", exitCode);
        return 1;
    }
    cFramework* framework = cFramework::Instance();
    while (framework->GetFrameCount() == 0) framework->Tick();
    const double firstFrameSinceMain = Seconds(CLOCK_MONOTONIC) - mainEntered;
    const double firstFrameSinceStart = ProcessAge();

    // Idle splash frames, each one tick of exactly one frame interval on the stopped clock.
    platform::SetManualClock(true);
    // The frame's own work runs on this thread; the process figure adds the sound mixer's thread.
    std::vector<double> thread;
    std::vector<double> process;
    thread.reserve((size_t)frames);
    process.reserve((size_t)frames);
    for (int i = 0; i < frames; ++i) {
        platform::AdvanceClock(cFramework::FRAME_INTERVAL);
        const unsigned before = framework->GetFrameCount();
        const double threadStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double processStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        framework->Tick();
        const double threadUsed = Seconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        const double processUsed = Seconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        if (framework->GetFrameCount() != before + 1) continue;
        thread.push_back(threadUsed);
        process.push_back(processUsed);
    }

    std::printf("first presented frame: %.1f ms after process start (%.1f ms after main)   target < 300 ms\n",
                firstFrameSinceStart * 1000.0, firstFrameSinceMain * 1000.0);
    const auto report = [](const char* what, std::vector<double>& cpu) {
        std::sort(cpu.begin(), cpu.end());
        double total = 0.0;
        for (double c : cpu) total += c;
        const double mean = cpu.empty() ? 0.0 : total / (double)cpu.size();
        const double median = cpu.empty() ? 0.0 : cpu[cpu.size() / 2];
        const double p95 = cpu.empty() ? 0.0 : cpu[std::min(cpu.size() - 1, cpu.size() * 95 / 100)];
        std::printf("idle splash frame CPU (%s): mean %.3f ms, median %.3f ms, p95 %.3f ms over %zu frames"
                    "   target < 2 ms\n",
                    what, mean * 1000.0, median * 1000.0, p95 * 1000.0, cpu.size());
    };
    report("main thread", thread);
    report("whole process", process);

    platform::SetManualClock(false);
    ShutdownGame();
    DestroyWindow(g_gameWindow);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}

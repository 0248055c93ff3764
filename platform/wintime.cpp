#include "platform/wintime.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<bool> g_manual{false};
std::atomic<LONGLONG> g_manualTicks{1000000000LL};

LONGLONG RealTicks() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = g_manual ? g_manualTicks.load() : RealTicks();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = platform::kCounterFrequency;
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    if (g_manual) {
        g_manualTicks += (LONGLONG)milliseconds * 1000000LL;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return (DWORD)(c.QuadPart / 1000000LL);
}

namespace platform {
void SetManualClock(bool manual) {
    if (manual && !g_manual) g_manualTicks = RealTicks();
    g_manual = manual;
}
bool IsManualClock() { return g_manual; }
void AdvanceClock(double seconds) {
    g_manualTicks += (LONGLONG)(seconds * (double)kCounterFrequency + 0.5);
}
}

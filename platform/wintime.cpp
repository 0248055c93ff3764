#include "platform/wintime.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {
// The counter is the steady clock plus an offset. A manual clock holds still at its own value;
// switching either way never lets the counter run backwards, since timers divide by its steps.
std::mutex g_clockLock;
bool g_manual = false;
LONGLONG g_manualTicks = 0;
LONGLONG g_offset = 0;

LONGLONG RealTicks() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

LONGLONG Now() {
    std::lock_guard<std::mutex> lock(g_clockLock);
    return g_manual ? g_manualTicks : RealTicks() + g_offset;
}

// Moves the counter forward by ticks (negative steps are ignored).
void Advance(LONGLONG ticks) {
    if (ticks <= 0) return;
    std::lock_guard<std::mutex> lock(g_clockLock);
    if (g_manual)
        g_manualTicks += ticks;
    else
        g_offset += ticks;
}
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = Now();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = platform::kCounterFrequency;
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    if (platform::IsManualClock()) {
        Advance((LONGLONG)milliseconds * 1000000LL);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() { return (DWORD)(Now() / 1000000LL); }

namespace platform {
void SetManualClock(bool manual) {
    std::lock_guard<std::mutex> lock(g_clockLock);
    if (manual == g_manual) return;
    LONGLONG real = RealTicks() + g_offset;
    if (manual) {
        g_manualTicks = real;
    } else if (g_manualTicks > real) {
        g_offset += g_manualTicks - real;  // the stepped time stays counted
    }
    g_manual = manual;
}

bool IsManualClock() {
    std::lock_guard<std::mutex> lock(g_clockLock);
    return g_manual;
}

void AdvanceClock(double seconds) {
    if (!(seconds > 0)) return;
    Advance((LONGLONG)(seconds * (double)kCounterFrequency + 0.5));
}
}

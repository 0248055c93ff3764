#pragma once
// Performance counter and Sleep. Behind them sits a clock that tests can stop and step,
// so that frame pacing and every timer can be checked exactly.
#include "platform/wintypes.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);
DWORD GetTickCount();

namespace platform {
// Test seam: once manual, the counter only moves through AdvanceClock (and Sleep, which advances it
// instead of waiting). AdvanceClock also steps the real clock forward; negative steps are ignored.
// The counter never runs backwards, also when the clock is switched back to real time.
void SetManualClock(bool manual);
bool IsManualClock();
void AdvanceClock(double seconds);
// Ticks per second of the counter.
constexpr LONGLONG kCounterFrequency = 1000000000LL;
}

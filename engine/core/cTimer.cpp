/*
 * Measures time on the Windows performance counter and keeps each registered timer in
 * g_timerTable, whose slots 0..count-1 stay filled, so that ResyncAllTimers and SetAllTimersSpeed
 * reach all of them. The constructors set up the shared frequency on first use and append the
 * timer; the destructor moves the last timer into the freed slot. Each Update or UpdateCountdown
 * takes one Step, which turns the ticks since the previous step into seconds scaled by the timer's
 * speed.
 */
#include "engine/core/cTimer.h"

#include "engine/core/cLogger.h"
#include "platform/wintime.h"

constinit TimerTable g_timerTable = {};

namespace {
LONGLONG ReadCounter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The very first timer of the program sets the table up.
void InitialiseTable() {
    if (g_timerTable.initialised) return;
    g_timerTable.count = 0;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // A zero or negative frequency becomes 1, so the divisions in Step and GetTimeSinceStep never
    // divide by zero.
    g_timerTable.frequency = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    g_timerTable.initialised = true;
}
}

cTimer::cTimer()
    : m_index(-1), m_elapsed(0.0f), m_frameTime(0.0f), m_last(0), m_current(0), m_paused(false), m_speed(1.0f) {
    InitialiseTable();
    // Both readings start at now, so the first Update measures the time since construction.
    m_current = m_last = ReadCounter();
    Register();
}

// m_index starts at -1, so Register cannot mistake the source's slot for this copy's and appends a
// slot of its own.
cTimer::cTimer(const cTimer& other)
    : m_index(-1),
      m_elapsed(other.m_elapsed),
      m_frameTime(other.m_frameTime),
      m_last(other.m_last),
      m_current(other.m_current),
      m_paused(other.m_paused),
      m_speed(other.m_speed) {
    InitialiseTable();
    Register();
}

// m_index is left alone, so each object stays in its own slot.
cTimer& cTimer::operator=(const cTimer& other) {
    m_elapsed = other.m_elapsed;
    m_frameTime = other.m_frameTime;
    m_last = other.m_last;
    m_current = other.m_current;
    m_paused = other.m_paused;
    m_speed = other.m_speed;
    return *this;
}

cTimer::~cTimer() {
    if (m_index < 0) {
        LogError(__FILE__, __LINE__);
        return;
    }
    TimerTable& table = g_timerTable;
    // A timer whose slot no longer points at it is not in the table, and nothing changes.
    if (m_index >= table.count || table.slots[m_index] != this) return;
    // Keep the table dense: the last timer moves into the freed slot.
    int last = table.count - 1;
    cTimer* moved = table.slots[last];
    table.slots[m_index] = moved;
    moved->m_index = m_index;
    table.slots[last] = nullptr;
    table.count = last;
    m_index = -1;
}

bool cTimer::Register() {
    InitialiseTable();
    TimerTable& table = g_timerTable;
    // Already in its slot: a second slot would be left dangling when the timer goes.
    if (m_index >= 0 && m_index < table.count && table.slots[m_index] == this) return true;
    if (table.count >= TimerTable::MAX_TIMERS) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    if (table.slots[table.count] != nullptr) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    table.slots[table.count] = this;
    m_index = table.count;
    ++table.count;
    return true;
}

// Covers timers built with Deferred, whose index is -1, and any timer whose slot was taken over.
void cTimer::EnsureRegistered() {
    if (m_index < 0 || m_index >= g_timerTable.count || g_timerTable.slots[m_index] != this) {
        m_index = -1;
        Register();
    }
}

// The previous reading always advances, so time spent paused is dropped and is not added on
// resuming. Example: 166,667 ticks at 10,000,000 per second are about 0.0167 s, or 0.0333 s at
// speed 2.
float cTimer::Step() {
    m_current = ReadCounter();
    // The tick difference stays 64-bit; only the result in seconds becomes a float.
    double seconds = (double)(m_current - m_last) / (double)g_timerTable.frequency;
    m_last = m_current;
    return (float)(seconds * (double)m_speed);
}

float cTimer::GetTimeSinceStep() const {
    if (m_paused || g_timerTable.frequency <= 0) return 0.0f;
    double seconds = (double)(ReadCounter() - m_last) / (double)g_timerTable.frequency;
    return (float)(seconds * (double)m_speed);
}

LONGLONG cTimer::Update() {
    float step = Step();
    if (m_paused) {
        m_frameTime = 0.0f;
    } else {
        m_frameTime = step;
        m_elapsed += step;
    }
    return m_current;
}

LONGLONG cTimer::UpdateCountdown() {
    float step = Step();
    if (m_paused) {
        m_frameTime = 0.0f;
    } else {
        m_frameTime = step;
        // Nothing clamps elapsed, so a countdown can go below zero.
        m_elapsed -= step;
    }
    return m_current;
}

void cTimer::Reset() {
    m_elapsed = 0.0f;
    m_frameTime = 0.0f;
    m_current = m_last = ReadCounter();
}

void ResyncAllTimers() {
    // One reading is shared by all timers, so their next steps start from the same instant.
    LONGLONG now = ReadCounter();
    for (int i = 0; i < g_timerTable.count; ++i) g_timerTable.slots[i]->Resync(now);
}

void SetAllTimersSpeed(float speed) {
    for (int i = 0; i < g_timerTable.count; ++i) g_timerTable.slots[i]->SetSpeed(speed);
}

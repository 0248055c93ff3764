#pragma once
// The one time source of the game: a stopwatch on the performance counter. Every timer sits in the
// global table so that two operations reach all of them: resynchronising after a long stall and
// setting the speed of the whole game (pause and resume).
#include "platform/wintypes.h"

class cTimer;

// Constant-initialised: the first timers are members of globals built before anything else runs.
struct TimerTable {
    static constexpr int SLOT_COUNT = 10000;
    static constexpr int MAX_TIMERS = 9999;

    cTimer* slots[SLOT_COUNT];
    int count;             // registered timers occupy slots 0 .. count-1, without gaps
    LONGLONG frequency;    // counter ticks per second
    bool initialised;
};

extern constinit TimerTable g_timerTable;

class cTimer {
public:
    cTimer();
    // A timer that joins the table only at its first EnsureRegistered, so that a constant-initialised
    // global can own one. Until then the global operations do not reach it.
    struct Deferred {};
    constexpr explicit cTimer(Deferred)
        : m_index(-1), m_elapsed(0.0f), m_frameTime(0.0f), m_last(0), m_current(0), m_paused(false), m_speed(1.0f) {}
    // A copy takes the clock values and is registered in a slot of its own.
    cTimer(const cTimer& other);
    // Takes the clock values; each object keeps its own registration.
    cTimer& operator=(const cTimer& other);
    ~cTimer();

    // Puts the timer in the next free slot; false (reported) when the table is full. A timer that
    // is in the table already keeps its slot.
    bool Register();
    // Registers again when the timer is not in the table (its index is stale or negative).
    void EnsureRegistered();

    // One step: frame time = ticks since the last step / frequency x speed; added to elapsed unless
    // paused (then frame time is 0). Returns the counter value read.
    LONGLONG Update();
    // As Update, but the step is subtracted from elapsed (puzzle countdowns).
    LONGLONG UpdateCountdown();
    void Reset();

    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }

    float GetElapsed() const { return m_elapsed; }
    void SetElapsed(float elapsed) { m_elapsed = elapsed; }
    float GetFrameTime() const { return m_frameTime; }
    // The seconds the next step would add, at the current speed, without taking it; 0 while paused.
    float GetTimeSinceStep() const;
    int GetIndex() const { return m_index; }

    // Sets both counter values to now, so the next step is nearly 0.
    void Resync(LONGLONG now) { m_current = m_last = now; }

private:
    float Step();

    int m_index;
    float m_elapsed;
    float m_frameTime;
    LONGLONG m_last;
    LONGLONG m_current;
    bool m_paused;
    float m_speed;
};

// Every registered timer: counters set to one fresh reading.
void ResyncAllTimers();
// Every registered timer: the speed factor.
void SetAllTimersSpeed(float speed);

/*
 * Tests cTimer and g_timerTable, the fixed table each timer tries to join when constructed. Update
 * measures frames from the platform clock, scaled by speed and zeroed while paused.
 * ResyncAllTimers and SetAllTimersSpeed walk the table, so a timer outside it still works on its
 * own but is skipped by them. Removal moves the last timer into the freed slot to keep the table
 * dense. Refusals and bad destructions are reported through ErrorsFrom("cTimer").
 */
#include <memory>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/cTimer.h"

class Timer : public RuntimeTest {};

namespace {
// Scans only the used slots, so a timer outside them counts as absent.
bool InTable(const cTimer* timer) {
    for (int i = 0; i < g_timerTable.count; ++i)
        if (g_timerTable.slots[i] == timer) return true;
    return false;
}

// The registered timers sit in slots 0 .. count-1, each knowing its own slot, and nothing beyond.
void ExpectDenseTable() {
    for (int i = 0; i < g_timerTable.count; ++i) {
        ASSERT_NE(g_timerTable.slots[i], nullptr) << i;
        EXPECT_EQ(g_timerTable.slots[i]->GetIndex(), i);
    }
    // Every slot from count up to SLOT_COUNT must hold null.
    for (int i = g_timerTable.count; i < TimerTable::SLOT_COUNT; ++i) ASSERT_EQ(g_timerTable.slots[i], nullptr) << i;
}
}  // namespace

// Frame time is the 0.5 s clock step times the speed, for example 0.5 × 0.5 = 0.25, and two equal
// steps give twice that as elapsed.
TEST_F(Timer, SpeedScalesEveryStep) {
    struct Case {
        float speed;
        float frameTime;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.5f}, {2.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        cTimer timer;
        timer.SetSpeed(c.speed);
        platform::AdvanceClock(0.5);
        timer.Update();
        EXPECT_FLOAT_EQ(timer.GetFrameTime(), c.frameTime);
        platform::AdvanceClock(0.5);
        timer.Update();
        EXPECT_FLOAT_EQ(timer.GetElapsed(), 2.0f * c.frameTime);
    }
}

// A paused Update adds nothing, and the 3 s spent paused are not counted after resuming, so
// elapsed is 0.25 + 0.5 = 0.75.
TEST_F(Timer, PausedStepsCountNothingAndResumeFromTheLastPausedStep) {
    cTimer timer;
    platform::AdvanceClock(0.25);
    timer.Update();
    timer.SetPaused(true);
    platform::AdvanceClock(3.0);
    timer.Update();
    EXPECT_EQ(timer.GetFrameTime(), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.25f);
    timer.SetPaused(false);
    platform::AdvanceClock(0.5);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetFrameTime(), 0.5f);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.75f);
}

// UpdateCountdown subtracts the step: 10 - 1.5 = 8.5.
TEST_F(Timer, CountdownSubtractsAndResetClears) {
    cTimer timer;
    timer.SetElapsed(10.0f);
    platform::AdvanceClock(1.5);
    timer.UpdateCountdown();
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 8.5f);
    EXPECT_FLOAT_EQ(timer.GetFrameTime(), 1.5f);
    platform::AdvanceClock(7.0);
    timer.Reset();
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    EXPECT_EQ(timer.GetFrameTime(), 0.0f);
    timer.Update();  // Reset took a fresh reading: the 7 s are gone
    EXPECT_EQ(timer.GetFrameTime(), 0.0f);
}

// Update returns the raw QueryPerformanceCounter reading it took.
TEST_F(Timer, UpdateReturnsTheCounter) {
    cTimer timer;
    platform::AdvanceClock(1.0);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    EXPECT_EQ(timer.Update(), now.QuadPart);
}

// ResyncAllTimers takes a fresh reading for every registered timer, so the 100 s step is never
// counted.
TEST_F(Timer, GlobalOperationsReachEveryRegisteredTimer) {
    cTimer a, b, c;
    a.Update();
    platform::AdvanceClock(100.0);
    ResyncAllTimers();
    a.Update();
    b.Update();
    c.Update();
    EXPECT_EQ(a.GetFrameTime(), 0.0f);
    EXPECT_EQ(b.GetFrameTime(), 0.0f);
    EXPECT_EQ(c.GetFrameTime(), 0.0f);

    // Also reaches the timer held by g_eventQueue.
    SetAllTimersSpeed(0.0f);
    EXPECT_EQ(a.GetSpeed(), 0.0f);
    EXPECT_EQ(c.GetSpeed(), 0.0f);
    EXPECT_EQ(g_eventQueue.GetTimer().GetSpeed(), 0.0f);
    SetAllTimersSpeed(1.0f);
    EXPECT_EQ(b.GetSpeed(), 1.0f);
}

// Removing the timer in slot base + 3 moves the last timer there and updates its index, so count
// drops by one and no gap remains.
TEST_F(Timer, DestructionMovesTheLastTimerIntoTheFreedSlot) {
    int base = g_timerTable.count;
    std::vector<std::unique_ptr<cTimer>> timers;
    for (int i = 0; i < 10; ++i) timers.push_back(std::make_unique<cTimer>());
    EXPECT_EQ(g_timerTable.count, base + 10);
    cTimer* last = timers[9].get();
    EXPECT_EQ(timers[3]->GetIndex(), base + 3);
    timers[3].reset();
    EXPECT_EQ(g_timerTable.count, base + 9);
    EXPECT_EQ(g_timerTable.slots[base + 3], last);
    EXPECT_EQ(last->GetIndex(), base + 3);
    ExpectDenseTable();
    timers.clear();
    EXPECT_EQ(g_timerTable.count, base);
    ExpectDenseTable();
    EXPECT_EQ(ErrorsFrom("cTimer"), 0);
}

// Filling the table up to MAX_TIMERS raises no error. The next timer is reported, gets index -1
// and stays out of the table, so SetAllTimersSpeed leaves its speed at 1, yet it still measures
// its own 0.5 s frame.
TEST_F(Timer, TheTenThousandthTimerIsReportedAndLeftOut) {
    int free = TimerTable::MAX_TIMERS - g_timerTable.count;
    std::vector<cTimer> timers(free);
    EXPECT_EQ(g_timerTable.count, TimerTable::MAX_TIMERS);
    EXPECT_EQ(ErrorsFrom("cTimer"), 0);

    auto extra = std::make_unique<cTimer>();
    EXPECT_EQ(ErrorsFrom("cTimer"), 1);
    EXPECT_EQ(extra->GetIndex(), -1);
    EXPECT_FALSE(InTable(extra.get()));
    SetAllTimersSpeed(0.0f);
    EXPECT_EQ(extra->GetSpeed(), 1.0f);
    platform::AdvanceClock(0.5);
    extra->Update();
    EXPECT_FLOAT_EQ(extra->GetFrameTime(), 0.5f);

    // Once a slot is free it can join.
    timers.pop_back();
    // Takes the slot freed by pop_back, bringing count back to MAX_TIMERS.
    extra->EnsureRegistered();
    EXPECT_TRUE(InTable(extra.get()));
    EXPECT_EQ(g_timerTable.count, TimerTable::MAX_TIMERS);
    extra.reset();
    timers.clear();
    ExpectDenseTable();
    SetAllTimersSpeed(1.0f);
}

TEST_F(Timer, DestroyingAnUnregisteredTimerIsReportedAndChangesNothing) {
    int free = TimerTable::MAX_TIMERS - g_timerTable.count;
    std::vector<cTimer> timers(free);
    { cTimer refused; }
    // One report for the refusal, one for the destruction.
    EXPECT_EQ(ErrorsFrom("cTimer"), 2);
    // The refused timer's destruction leaves the full table intact.
    EXPECT_EQ(g_timerTable.count, TimerTable::MAX_TIMERS);
    ExpectDenseTable();
}

// Copies must not share a slot: a copy-assigned timer that took over another's index would leave a
// dangling pointer in the table when destroyed.
TEST_F(Timer, CopiesKeepTheirOwnRegistration) {
    // The copy constructor registers the copy in its own slot, base + 1, and copies the 0.5 s
    // elapsed. Copy assignment copies the time but b keeps its index, base + 2, so exactly three
    // slots are used.
    int base = g_timerTable.count;
    auto a = std::make_unique<cTimer>();
    platform::AdvanceClock(0.5);
    a->Update();
    auto copy = std::make_unique<cTimer>(*a);
    EXPECT_EQ(copy->GetIndex(), base + 1);
    EXPECT_FLOAT_EQ(copy->GetElapsed(), 0.5f);
    auto b = std::make_unique<cTimer>();
    *b = *a;
    EXPECT_EQ(b->GetIndex(), base + 2);
    EXPECT_FLOAT_EQ(b->GetElapsed(), 0.5f);
    b->EnsureRegistered();
    EXPECT_EQ(g_timerTable.count, base + 3);

    cTimer* gone = a.get();
    a.reset();
    EXPECT_FALSE(InTable(gone));
    ExpectDenseTable();
    b.reset();
    copy.reset();
    EXPECT_EQ(g_timerTable.count, base);
    ExpectDenseTable();
    // The global operations touch only live timers (the sanitizer build checks it).
    ResyncAllTimers();
    SetAllTimersSpeed(1.0f);
    EXPECT_EQ(ErrorsFrom("cTimer"), 0);
}

// Registering a timer that is in the table already keeps its one slot: a second slot would be left
// pointing at it after it goes.
TEST_F(Timer, RegisteringTwiceKeepsOneSlot) {
    // Register on an already registered timer still returns true and keeps its index, so count
    // grows by one only.
    int base = g_timerTable.count;
    auto timer = std::make_unique<cTimer>();
    const int index = timer->GetIndex();
    EXPECT_TRUE(timer->Register());
    timer->EnsureRegistered();
    EXPECT_EQ(timer->GetIndex(), index);
    EXPECT_EQ(g_timerTable.count, base + 1);
    cTimer* gone = timer.get();
    timer.reset();
    EXPECT_FALSE(InTable(gone));
    EXPECT_EQ(g_timerTable.count, base);
    ExpectDenseTable();
    EXPECT_EQ(ErrorsFrom("cTimer"), 0);
}

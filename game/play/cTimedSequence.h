#pragma once
// A list of timed steps that each end by giving back an event id: the story slideshows of the
// chapters. Its owner fills the steps, calls Advance once per frame and sends every id it returns to
// its own OnEvent. A skip ends the current step at once and makes the next one run at the fast
// factor of its length; the owner asks IsFast to shorten its own fades to match. The clock is a
// cTimer, so pausing every timer pauses the sequence too.
#include "engine/core/cTimer.h"

// One step; the owner writes event, duration and skippable.
struct cTimedStep {
    int event = -1;         // returned by Advance when the step ends
    float duration = 0.0f;  // seconds
    float elapsed = 0.0f;   // seconds spent in the step so far
    bool skippable = true;  // Skip may end the step early
};

class cTimedSequence {
public:
    static constexpr int MAX_STEPS = 100;

    cTimedSequence() = default;

    // Starts over with the first n steps (kept in 0 .. MAX_STEPS): their elapsed times go back to 0,
    // their durations stay as they are, even when a skip shortened them.
    void Reset(int n);
    // One frame. The id of the step that ended in it, 0 while the step runs, -1 once every step is
    // done. At most one step ends per call; time left over is not carried into the next step.
    int Advance();
    // Ends the current skippable step at the next Advance and shortens the next step.
    void Skip();
    // The step now running follows a skipped one.
    bool IsFast() const;

    // Null outside 0 .. MAX_STEPS - 1.
    cTimedStep* GetStep(int index);
    // Number of steps in use, kept in 0 .. MAX_STEPS.
    void SetCount(int count);
    int GetCount() const { return m_count; }
    // The owner ends the sequence early by setting the index to the count; kept in 0 .. MAX_STEPS.
    void SetIndex(int index) { m_index = ClampCount(index); }
    int GetIndex() const { return m_index; }
    float GetSpeedFactor() const { return m_speedFactor; }
    // The focus pause stops the sequence's own clock; every other timer is stopped by speed.
    void SetPaused(bool paused) { m_timer.SetPaused(paused); }
    bool IsPaused() const { return m_timer.IsPaused(); }

private:
    static int ClampCount(int count) { return count < 0 ? 0 : (count > MAX_STEPS ? MAX_STEPS : count); }

    cTimedStep m_steps[MAX_STEPS];
    int m_count = 0;
    int m_index = 0;
    float m_speedFactor = 1.0f;
    bool m_skipPending = false;
    cTimer m_timer;
};

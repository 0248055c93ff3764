#pragma once
// A timed 2-D tween: moves a point from a start to a target over a duration with an easing type and
// posts a completion event. Every live interpolator sits in g_interpolators, which the GUI manager's
// per-frame update advances through UpdateAllInterpolators.
#include "engine/core/Point2.h"
#include "engine/core/cTimer.h"
#include "engine/core/cWalkSafeList.h"
#include "engine/core/easing.h"

class cInterpolator {
public:
    cInterpolator();
    // A copy takes the motion and joins the list as an interpolator of its own.
    cInterpolator(const cInterpolator& other);
    cInterpolator& operator=(const cInterpolator& other);
    ~cInterpolator();

    // The current point jumps to the previous start point; the new path takes over at the next
    // update. An event id of 0 or less posts nothing on completion.
    void Start(const Point2& from, const Point2& to, float duration, int easing, int completionEventId);
    // Stops where it is; no completion event.
    void Stop() { m_running = false; }
    bool IsRunning() const { return m_running; }

    // Callers read and write the current point in place.
    Point2& GetPosition() { return m_current; }
    const Point2& GetTarget() const { return m_target; }
    const Point2& GetStart() const { return m_start; }
    float GetProgress() const { return m_progress; }
    float GetDuration() const { return m_duration; }
    int GetEasing() const { return m_easing; }
    cTimer& GetTimer() { return m_timer; }

    // One frame: completion check (and event), then advance, then the new point.
    void Step();

private:
    Point2 m_start{0.0f, 0.0f};
    Point2 m_target{0.0f, 0.0f};
    Point2 m_current{0.0f, 0.0f};
    bool m_running = false;
    float m_duration = 0.0f;
    cTimer m_timer;
    int m_easing = EASE_LINEAR;
    int m_completionEventId = -1;
    float m_progress = 0.0f;
    // Set while a completion event is delivered, so the step learns that a handler deleted us.
    bool* m_deletedFlag = nullptr;
};

// Every live interpolator, in construction order.
extern cWalkSafeList<cInterpolator*> g_interpolators;

// Steps every interpolator in list order; once per frame from the GUI manager's update.
void UpdateAllInterpolators();

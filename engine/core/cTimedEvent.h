#pragma once
// Posts an event every period for a duration, then a final event once (with itself as data) in the
// frame after. Every live timed event sits in g_timedEvents, walked once per frame by the GUI
// manager's update through UpdateAllTimedEvents.
#include "engine/core/cTimer.h"
#include "engine/core/cWalkSafeList.h"

class cTimedEvent {
public:
    cTimedEvent();
    // A copy takes the state and joins the list as a timed event of its own.
    cTimedEvent(const cTimedEvent& other);
    // Takes the state; each object keeps its own place in the list.
    cTimedEvent& operator=(const cTimedEvent& other) = default;
    ~cTimedEvent();

    void Start(float duration, float period, int eventId, void* data, int param, int finalEventId);
    // Silent until started again: no more repeated posts and no final event.
    void Stop();

    // Elapsed / duration, not limited to 1.
    float GetProgress() const;
    float GetLastDelta() const { return m_timer.GetFrameTime(); }
    float GetDuration() const { return m_duration; }
    bool IsFinalEventPending() const { return m_finalEventPending; }
    cTimer& GetTimer() { return m_timer; }

    // One frame: a repeated post when a period has accumulated, a last one when the duration is
    // reached, the final event in the frame after.
    void Step();

private:
    cTimer m_timer;
    float m_duration = 0.0f;
    float m_period = 0.0f;
    int m_eventId = -1;
    void* m_data = nullptr;
    int m_param = -1;
    int m_finalEventId = -1;
    float m_accumulated = 0.0f;
    bool m_finalEventPending = false;
};

// Every live timed event, in construction order.
extern cWalkSafeList<cTimedEvent*> g_timedEvents;

void UpdateAllTimedEvents();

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
    cTimedEvent& operator=(const cTimedEvent& other);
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
    float m_duration;
    float m_period;
    int m_eventId;
    void* m_data;
    int m_param;
    int m_finalEventId;
    float m_accumulated;
    bool m_finalEventPending;
};

// Every live timed event, in construction order.
extern cWalkSafeList<cTimedEvent*> g_timedEvents;

void UpdateAllTimedEvents();

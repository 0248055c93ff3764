#include "engine/core/cTimedEvent.h"

#include "engine/framework/cEventQueue.h"

cTimedEvent::cTimedEvent() { g_timedEvents.PushBack(this); }

cTimedEvent::cTimedEvent(const cTimedEvent& other) : cTimedEvent() { *this = other; }

cTimedEvent::~cTimedEvent() { g_timedEvents.Remove(this); }

void cTimedEvent::Start(float duration, float period, int eventId, void* data, int param, int finalEventId) {
    m_duration = duration;
    m_period = period;
    m_eventId = eventId;
    m_data = data;
    m_param = param;
    m_finalEventId = finalEventId;
    m_finalEventPending = true;
    m_timer.Reset();
    m_accumulated = 0.0f;
}

void cTimedEvent::Stop() {
    m_finalEventPending = false;
    m_duration = 0.0f;
}

// Not limited to 1. An idle or stopped timed event (duration 0) gives the float quotient by zero.
float cTimedEvent::GetProgress() const { return m_timer.GetElapsed() / m_duration; }

// Every post is the last thing touching this object: a handler may delete it.
void cTimedEvent::Step() {
    if (m_timer.GetElapsed() < m_duration) {
        m_timer.Update();
        m_accumulated += m_timer.GetFrameTime();
        if (m_accumulated >= m_period) {
            m_accumulated = 0.0f;
            g_eventQueue.PostEvent(m_eventId, m_data, m_param, 0.0f);
        } else if (m_timer.GetElapsed() >= m_duration) {
            g_eventQueue.PostEvent(m_eventId, m_data, m_param, 0.0f);
        }
    } else if (m_finalEventPending) {
        m_finalEventPending = false;
        g_eventQueue.PostEvent(m_finalEventId, this, -1, 0.0f);
    }
}

void UpdateAllTimedEvents() {
    g_timedEvents.ForEach([](cTimedEvent* timedEvent) { timedEvent->Step(); });
}

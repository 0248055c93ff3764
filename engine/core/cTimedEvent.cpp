#include "engine/core/cTimedEvent.h"

#include "engine/framework/cEventQueue.h"

cTimedEvent::cTimedEvent()
    : m_duration(0.0f),
      m_period(0.0f),
      m_eventId(-1),
      m_data(nullptr),
      m_param(-1),
      m_finalEventId(-1),
      m_accumulated(0.0f),
      m_finalEventPending(false) {
    g_timedEvents.PushBack(this);
}

cTimedEvent::cTimedEvent(const cTimedEvent& other)
    : m_timer(other.m_timer),
      m_duration(other.m_duration),
      m_period(other.m_period),
      m_eventId(other.m_eventId),
      m_data(other.m_data),
      m_param(other.m_param),
      m_finalEventId(other.m_finalEventId),
      m_accumulated(other.m_accumulated),
      m_finalEventPending(other.m_finalEventPending) {
    g_timedEvents.PushBack(this);
}

cTimedEvent& cTimedEvent::operator=(const cTimedEvent& other) {
    m_timer = other.m_timer;
    m_duration = other.m_duration;
    m_period = other.m_period;
    m_eventId = other.m_eventId;
    m_data = other.m_data;
    m_param = other.m_param;
    m_finalEventId = other.m_finalEventId;
    m_accumulated = other.m_accumulated;
    m_finalEventPending = other.m_finalEventPending;
    return *this;
}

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

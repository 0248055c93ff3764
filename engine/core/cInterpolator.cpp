/*
 * Each interpolator adds itself to g_interpolators when built and removes itself when destroyed.
 * Step moves it toward its target each frame. When the time is up, Step posts the completion event
 * and learns through a flag on its stack whether a handler destroyed the object meanwhile.
 */
#include "engine/core/cInterpolator.h"

#include "engine/framework/cEventQueue.h"

cInterpolator::cInterpolator() { g_interpolators.PushBack(this); }

// Delegating to the default constructor enrols the copy in the list before the motion is copied
// over.
cInterpolator::cInterpolator(const cInterpolator& other) : cInterpolator() { *this = other; }

// Everything but the deletion flag, which belongs to a step running on the other object.
cInterpolator& cInterpolator::operator=(const cInterpolator& other) {
    m_start = other.m_start;
    m_target = other.m_target;
    m_current = other.m_current;
    m_running = other.m_running;
    m_duration = other.m_duration;
    m_timer = other.m_timer;
    m_easing = other.m_easing;
    m_completionEventId = other.m_completionEventId;
    m_progress = other.m_progress;
    return *this;
}

cInterpolator::~cInterpolator() {
    // This tells a Step that is delivering this object's completion event that the object is gone.
    if (m_deletedFlag) *m_deletedFlag = true;
    g_interpolators.Remove(this);
}

void cInterpolator::Start(const Point2& from, const Point2& to, float duration, int easing, int completionEventId) {
    m_current = m_start;
    m_start = from;
    m_target = to;
    m_duration = duration;
    m_easing = easing;
    m_timer.Reset();
    m_running = true;
    m_completionEventId = completionEventId;
    m_progress = 0.0f;
}

void cInterpolator::Step() {
    if (!m_running) return;

    if (m_timer.GetElapsed() >= m_duration) {
        m_current = m_target;
        m_running = false;
        if (m_completionEventId >= 1) {
            bool deleted = false;
            // The flag of an enclosing Step on this same object is kept, so that it too learns of
            // a deletion.
            bool* outer = m_deletedFlag;
            m_deletedFlag = &deleted;
            g_eventQueue.PostEvent(m_completionEventId, nullptr, -1, 0.0f);
            if (deleted) {
                if (outer) *outer = true;
                // The object is already destroyed, so no member may be touched.
                return;
            }
            m_deletedFlag = outer;
        }
        // The step goes on: the point settles where the eased value of 1 puts it.
    }

    m_timer.Update();
    // A zero duration gives 1, so the point lands on the target at once. For example, 0.5 elapsed
    // of 2 gives 0.25 before easing.
    float g = m_duration == 0.0f ? 1.0f : m_timer.GetElapsed() / m_duration;
    // Past the duration the value stays at 1, so the point lands on the target.
    if (g > 1.0f) g = 1.0f;
    g = ApplyInterpolatorEasing(g, m_easing, m_duration);
    m_progress = g;
    m_current.x = g * m_target.x + (1.0f - g) * m_start.x;
    m_current.y = (1.0f - g) * m_start.y + g * m_target.y;
}

void UpdateAllInterpolators() {
    g_interpolators.ForEach([](cInterpolator* interpolator) { interpolator->Step(); });
}

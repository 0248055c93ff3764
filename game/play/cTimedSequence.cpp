/*
 * Runs a fixed array of timed steps on its own cTimer. Reset rewinds, Advance ends at most one
 * step per frame and returns its event, and Skip ends a skippable step early and scales the next
 * step's duration by the fast factor.
 */
#include "game/play/cTimedSequence.h"

#include <cmath>

#include "engine/framework/framework.h"

void cTimedSequence::Reset(int n) {
    m_timer.Reset();
    m_count = ClampCount(n);
    m_index = 0;
    for (int i = 0; i < m_count; ++i) m_steps[i].elapsed = 0.0f;
    m_skipPending = false;
    m_speedFactor = 1.0f;
}

int cTimedSequence::Advance() {
    m_timer.Update();
    if (m_index >= m_count) return -1;
    cTimedStep& step = m_steps[m_index];
    step.elapsed += m_timer.GetFrameTime();
    // With a 2 s step and 0.5 s frames, three calls return 0 and the fourth returns the step's
    // event.
    if (step.elapsed < step.duration) return 0;
    m_speedFactor = m_skipPending ? g_storyFastFactor : 1.0f;
    ++m_index;
    m_skipPending = false;
    return step.event;
}

void cTimedSequence::Skip() {
    if (m_index == m_count) {
        m_speedFactor = g_storyFastFactor;
        return;
    }
    if (m_index > m_count || !m_steps[m_index].skippable) return;
    cTimedStep& step = m_steps[m_index];
    // One second past the duration, so the next Advance ends the step whatever its frame time.
    step.elapsed = step.duration + 1.0f;
    if (m_index + 1 < m_count) m_steps[m_index + 1].duration *= g_storyFastFactor;
    m_skipPending = true;
}

bool cTimedSequence::IsFast() const { return std::fabs(m_speedFactor - g_storyFastFactor) < 0.001f; }

cTimedStep* cTimedSequence::GetStep(int index) {
    return index >= 0 && index < MAX_STEPS ? &m_steps[index] : nullptr;
}

void cTimedSequence::SetCount(int count) { m_count = ClampCount(count); }

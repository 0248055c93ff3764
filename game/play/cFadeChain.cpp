/*
 * Treats the table's blink loops as one effect. Init hands their event ids to the kit, and Start
 * restarts them staggered. Each event goes to the first loop that steps on it, and Stop ends them
 * all.
 */
#include "game/play/cFadeChain.h"

void cFadeChain::Init(cSceneKit& kit, std::span<const cBlinkLoop> loops) {
    m_loops = loops;
    kit.Track(*this);
    for (const cBlinkLoop& loop : m_loops)
        for (int id : loop.events) kit.Own(id);
}

void cFadeChain::Start(float delay, float stagger) const {
    float at = delay;
    for (const cBlinkLoop& loop : m_loops) {
        // A loop still running would go on beside the new one.
        loop.Stop();
        loop.Start(at);
        // Example: delay 0.5 and stagger 0.2 start three loops at 0.5, 0.7 and 0.9.
        at += stagger;
    }
}

bool cFadeChain::OnEvent(int id, void* /*data*/, int /*value*/) {
    for (const cBlinkLoop& loop : m_loops)
        if (loop.Step(id)) return true;
    return false;
}

void cFadeChain::Stop() {
    for (const cBlinkLoop& loop : m_loops) loop.Stop();
}

#pragma once
// Posted events reach the registered cartridges only through the framework's listener, which the
// HUD fixture does not start. These tests need the HUD and the test level to hear what is posted
// (and what the HUD posts itself), so they route events the way the framework does: to every active
// cartridge, key releases only for Escape and Enter, characters never.
#include "hud/HudTest.h"

namespace hudtest {

inline void RouteToCartridges(int id, void* data, int param) {
    if (param == PARAM_CHAR) return;
    if (param == PARAM_KEY_UP && id != EV_KEY_ESCAPE && id != EV_KEY_ENTER) return;
    g_cartridgeManager.DispatchEvent(id, data, param);
}

// Adds the routing unless something already delivers posts to the cartridges (then a second route
// would deliver every event twice). The probe leaves no trace in the level or the recorder.
inline void EnsureCartridgeRouting(TestLevel& level) {
    constexpr int kProbe = 909198;
    const bool wasActive = level.IsActive();
    level.SetActive(true);
    const size_t before = level.received.size();
    g_eventQueue.PostEvent(kProbe, nullptr, -1);
    const bool routed = level.received.size() != before;
    level.received.resize(before);
    level.values.resize(before);
    level.SetActive(wasActive);
    twtest::g_recorded.clear();
    g_eventQueue.ClearFrameEvents();
    if (!routed) g_eventQueue.AddListener(&RouteToCartridges);
}

}  // namespace hudtest

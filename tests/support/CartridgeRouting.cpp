/*
 * Checks whether posted events already reach cartridges by registering a probe cartridge, posting
 * one event and seeing whether the probe heard it; only if not does it add a listener that
 * forwards posts to the cartridge manager.
 */
#include "support/CartridgeRouting.h"

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/iCartridge.h"
#include "support/TestSupport.h"

namespace twtest {
namespace {

// Active only for the probe; notes whether the probe reached it.
class cRoutingProbe : public iCartridge {
public:
    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int id, void*, int) override { heard = heard || id == ROUTING_PROBE_EVENT; }

    bool heard = false;
};

// Far from the game's cartridge ids and the tests' own.
constexpr int PROBE_CARTRIDGE = 909199;

}  // namespace

void RouteToCartridges(int id, void* data, int param) {
    if (param == PARAM_CHAR) return;
    if (param == PARAM_KEY_UP && id != EV_KEY_ESCAPE && id != EV_KEY_ENTER) return;
    g_cartridgeManager.DispatchEvent(id, data, param);
}

void EnsureCartridgeRouting() {
    bool routed = false;
    {
        cRoutingProbe probe;
        probe.Register(PROBE_CARTRIDGE);
        probe.SetActive(true);
        // The flag is read as soon as PostEvent returns, so only delivery during the post counts
        // as an existing route.
        g_eventQueue.PostEvent(ROUTING_PROBE_EVENT, nullptr, -1);
        routed = probe.heard;
        probe.Unregister();
    }
    g_recorded.clear();
    g_eventQueue.ClearFrameEvents();
    // A second call, once the listener is added, finds the route and adds nothing.
    if (!routed) g_eventQueue.AddListener(&RouteToCartridges);
}

}  // namespace twtest

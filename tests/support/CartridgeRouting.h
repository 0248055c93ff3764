#pragma once
// Posted events reach the registered cartridges only through the framework's listener, which the
// test fixtures do not start. Tests whose cartridges must hear what is posted (and what they post
// themselves) route events the way the framework does: to every active cartridge, key releases only
// for Escape and Enter, characters never.

namespace twtest {

// The event id of the routing probe; a cartridge that records what it hears leaves it out.
constexpr int ROUTING_PROBE_EVENT = 909198;

// An event-queue listener that hands posts to the active cartridges as the framework does.
void RouteToCartridges(int id, void* data, int param);

// Adds RouteToCartridges unless something already delivers posts to the cartridges (then a second
// route would deliver every event twice). The probe is heard by a cartridge of its own that leaves
// the registry afterwards; the event recorder and the frame's events are cleared.
void EnsureCartridgeRouting();

}  // namespace twtest

/*
 * Runs up to eight sparkle slots. Each slot's timed event posts the pool's shared tick id with the
 * slot's own address as data, and OnEvent maps that address back to the slot and emits one burst.
 * A slot counts as running while its target is non-null. StopSlot clears the target, and so does a
 * burst that finds no emitter. The emitter is looked up again through the menu at each burst, so a
 * missing emitter stops its slot after a single report.
 */
#include "game/play/cSparklePool.h"

#include "engine/core/cLogger.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/cSceneMenu.h"

namespace {
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cSparklePool";
const int kLineBadSlot = 31;
const int kLineNoTarget = 35;
const int kLineNoEmitter = 106;

constexpr float BURST_INTERVAL = 0.1f;
// The slot runs until it is stopped.
constexpr float TICK_DURATION = 100000.0f;
}  // namespace

// Stopping first keeps ticks of a previous binding from reaching the new menu.
void cSparklePool::Init(cSceneKit& kit, int menu, int tickEvent) {
    Stop();
    m_menu = menu;
    m_tickEvent = tickEvent;
    kit.Own(tickEvent);
    kit.Track(*this);
}

void cSparklePool::Start(int slot, int emitter, iGUIComponent* target, float heightFraction, int rate, float period) {
    if (slot < 0 || slot >= MAX_SLOTS) {
        LogErrorWithEvents(kModule, kLineBadSlot);
        return;
    }
    if (!target) {
        LogErrorWithEvents(kModule, kLineNoTarget);
        return;
    }
    Slot& s = m_slots[static_cast<size_t>(slot)];
    s.emitter = emitter;
    s.target = target;
    s.heightFraction = heightFraction;
    s.rate = rate;
    // Starting a slot that already runs overwrites it in place. The slot's address becomes the
    // tick data that SlotOf looks for.
    s.tick.Start(TICK_DURATION, period, m_tickEvent, &s, -1, -1);
}

void cSparklePool::StopSlot(int slot) {
    if (slot < 0 || slot >= MAX_SLOTS) return;
    Slot& s = m_slots[static_cast<size_t>(slot)];
    s.tick.Stop();
    s.target = nullptr;
}

void cSparklePool::StopTarget(const iGUIComponent* target) {
    if (!target) return;
    for (int i = 0; i < MAX_SLOTS; ++i)
        if (m_slots[static_cast<size_t>(i)].target == target) StopSlot(i);
}

bool cSparklePool::IsRunning(int slot) const {
    return slot >= 0 && slot < MAX_SLOTS && m_slots[static_cast<size_t>(slot)].target != nullptr;
}

// Example with count 4 and avoid 1: slot 0 runs and slots 1 and 2 are free, so 2 is returned; if
// only slot 1 were free, 1 would be returned. A count of 0 or less gives -1.
int cSparklePool::FreeSlot(int count, int avoid) const {
    if (count > MAX_SLOTS) count = MAX_SLOTS;
    int any = -1;
    for (int i = 0; i < count; ++i) {
        if (IsRunning(i)) continue;
        if (i != avoid) return i;
        any = i;
    }
    return any;
}

// Only addresses are compared; data is not dereferenced here.
int cSparklePool::SlotOf(const void* data) const {
    for (int i = 0; i < MAX_SLOTS; ++i)
        if (data == &m_slots[static_cast<size_t>(i)]) return i;
    return -1;
}

int cSparklePool::BurstSize(float lastDelta, int rate) {
    // Compared as floats: a long pause (or a NaN) must not overflow the conversion to int.
    const float wanted = lastDelta * static_cast<float>(rate);
    // Examples at rate 60: a delta of 0.05 gives 3; 0.01 gives 0.6 and so 1; 2 seconds gives 120
    // and so the cap of 60. A rate of 0 or below always gives 1.
    if (!(wanted >= 1.0f)) return 1;
    if (wanted >= static_cast<float>(rate)) return rate;
    return static_cast<int>(wanted);
}

bool cSparklePool::OnEvent(int id, void* data, int /*value*/) {
    if (id != m_tickEvent || m_tickEvent <= 0) return false;
    // A tick of a slot stopped meanwhile, or doubled, finds nothing to do.
    const int slot = SlotOf(data);
    if (slot >= 0 && IsRunning(slot)) Burst(m_slots[static_cast<size_t>(slot)]);
    return true;
}

void cSparklePool::Stop() {
    for (int i = 0; i < MAX_SLOTS; ++i) StopSlot(i);
}

void cSparklePool::Burst(Slot& slot) {
    cParticleEmitter* emitter = cSceneMenu(m_menu).Emitter(slot.emitter);
    if (!emitter) {
        // Once: the slot stops instead of reporting at every tick.
        LogErrorWithEvents(kModule, kLineNoEmitter);
        slot.tick.Stop();
        slot.target = nullptr;
        return;
    }
    emitter->SetBurst(BURST_INTERVAL, BurstSize(slot.tick.GetLastDelta(), slot.rate));
    const D3DXVECTOR2 centre = slot.target->GetCenter();
    // With centre y 2, height 1 and fraction 0.5, the burst point's y is 1.5.
    emitter->SetEmitPosition(
        D3DXVECTOR2(centre.x, centre.y - slot.heightFraction * slot.target->GetSize().y));
    emitter->Emit();
}

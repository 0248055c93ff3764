#pragma once
// Sparkles that follow moving components: each slot ties an emitter to a component and, on every tick
// of its timed event, emits one burst at a point of the component. The burst grows with the frame
// time so that slow frames do not thin the trail: clamp(trunc(lastDelta x rate), 1, rate).
#include <array>

#include "engine/core/cTimedEvent.h"
#include "game/play/cSceneKit.h"

class iGUIComponent;

class cSparklePool : public iSceneEffect {
public:
    static constexpr int MAX_SLOTS = 8;

    struct Slot {
        cTimedEvent tick;
        int emitter = -1;             // component id of the emitter in the pool's menu
        iGUIComponent* target = nullptr;
        float heightFraction = 0.0f;  // the burst point: target centre minus this x its height
        int rate = 0;
    };

    // menu: where the emitters lie; tickEvent: the scene-local id of every slot's ticks (data: the slot).
    // Registers with the kit and owns the tick id; slots of an earlier visit are stopped.
    void Init(cSceneKit& kit, int menu, int tickEvent);
    // Starts slot s on the target with the emitter; burst interval 0.1 s, a tick every period (at
    // most one a frame). A bad slot or a null target is logged and starts nothing.
    void Start(int slot, int emitter, iGUIComponent* target, float heightFraction, int rate, float period = 0.01f);
    void StopSlot(int slot);
    // Stops every slot on the target (a tile or piece that arrived).
    void StopTarget(const iGUIComponent* target);
    bool IsRunning(int slot) const;
    // The first slot that is not running other than `avoid` (the scenes hand slots out in turn); else
    // the first one not running at all; -1 when every slot runs. Only the first `count` slots count.
    int FreeSlot(int count = MAX_SLOTS, int avoid = -1) const;
    // The slot a tick's data names, or -1 (a stale or foreign pointer).
    int SlotOf(const void* data) const;

    static int BurstSize(float lastDelta, int rate);

    bool OnEvent(int id, void* data, int value) override;
    void Stop() override;

private:
    void Burst(Slot& slot);

    std::array<Slot, MAX_SLOTS> m_slots;
    int m_menu = 0;
    int m_tickEvent = 0;
};

#pragma once
// A screen shake: for a while the sprite render engine draws a band of layers zoomed and shifted by
// an amount the scene's formula gives for the shake's progress; the zoom is switched off again when
// it ends, when it is stopped, when the scene unloads and when the effect is destroyed.
#include "platform/d3dx9.h"

#include "engine/core/cTimedEvent.h"
#include "game/play/cSceneKit.h"

// The zoom of one step: scale of the layers' quads (1 is none) and the eye's offset.
struct ShakeStep {
    float scale;
    D3DXVECTOR2 offset;
};

struct ShakeDesc {
    int minLayer;
    int maxLayer;
    float duration;    // seconds
    float period;      // seconds between steps; 0: every frame
    int tickEvent;     // the scene-local id of the steps (owned through the kit)
    int finalEvent;    // posted to the scene when the shake ends, after the zoom is off (0: none)
    ShakeStep (*step)(float progress);  // progress 0..1 of the duration
};

class cShakeEffect : public iSceneEffect {
public:
    cShakeEffect() = default;
    ~cShakeEffect() override;

    // Registers with the kit, owns the tick and final ids, starts the timed event.
    void Start(cSceneKit& kit, const ShakeDesc& desc);
    bool IsRunning() const { return m_running; }

    // Ends a shake without a final event once its timer has run out.
    void Update() override;
    // Takes the ticks; the final event switches the zoom off and goes on to the scene.
    bool OnEvent(int id, void* data, int value) override;
    // Zoom off (SetZoom(-100, -100, 1, (0, 0))), timed event stopped.
    void Stop() override;

private:
    void Apply();

    cTimedEvent m_timer;
    ShakeDesc m_desc{};
    bool m_running = false;
};

#pragma once
// The blink loops of a scene (eyes, faces, lights) as one effect: each loop is a constant cBlinkLoop
// record of the scene's table; the chain starts them, hands them their events and stops them all when
// the scene unloads, so none of their scene-local ids reaches the next scene.
#include <span>

#include "game/play/cBlinkLoop.h"
#include "game/play/cSceneKit.h"

class cFadeChain : public iSceneEffect {
public:
    // Registers with the kit and owns every loop's events.
    void Init(cSceneKit& kit, std::span<const cBlinkLoop> loops);
    // Starts the loops in table order, each afresh: the first after the delay, each further one
    // `stagger` seconds after the one before (a face's eyes that must not blink together).
    void Start(float delay = 0.0f, float stagger = 0.0f) const;

    bool OnEvent(int id, void* data, int value) override;
    void Stop() override;

private:
    std::span<const cBlinkLoop> m_loops;
};

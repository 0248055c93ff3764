#pragma once
// A sound that comes back at random intervals while a scene is shown (birds, creaks, waves): played,
// then started again after a wait drawn between two bounds, until the scene unloads.
#include "game/play/cSceneKit.h"

struct SoundChainDesc {
    int sound;
    int event;            // the scene-local id of the restarts
    float waitMin;        // seconds, drawn with RandomFloat
    float waitMax;
    float volume = 1.0f;
    bool environment = false;  // the environment channel instead of the effects channel
};

class cSoundChain : public iSceneEffect {
public:
    // Registers with the kit and owns the event.
    void Init(cSceneKit& kit, const SoundChainDesc& desc);
    // The first play after a first wait.
    void Start();

    bool OnEvent(int id, void* data, int value) override;
    // No more restarts; the sound playing is stopped.
    void Stop() override;

private:
    cSceneKit* m_kit = nullptr;
    const SoundChainDesc* m_desc = nullptr;
};

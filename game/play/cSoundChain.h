#pragma once
// A sound that comes back at random intervals while a scene is shown (rodents, crows, an animal's
// call): after a first wait it plays, then plays again after a wait drawn between two bounds, until
// the scene unloads. A chain may draw between two sounds at each call and may answer each call with
// a second sound a little later.
#include "game/play/cSceneKit.h"

// One sound of a chain, at a volume drawn between two bounds (RandomFloat), and the wait drawn after it:
// for a call the time to the next call, for the answer its delay after the call.
struct SoundChainCall {
    int sound = -1;
    float volumeMin = 1.0f;
    float volumeMax = 1.0f;
    float waitMin = 0.0f;  // seconds
    float waitMax = 0.0f;
};

struct SoundChainDesc {
    int event = 0;              // the scene-local id of the calls (value 0)
    float firstWaitMin = 0.0f;  // seconds from Start to the first call
    float firstWaitMax = 0.0f;
    SoundChainCall call{};
    // A second sound (-1: none): each call draws rand() % 100, above `callAbove` plays `call`,
    // else this one.
    SoundChainCall otherCall{};
    int callAbove = 0;
    // The answer to each call (-1: none), posted as answerEvent after its wait.
    int answerEvent = 0;
    SoundChainCall answer{};
    bool environment = false;  // the environment channel instead of the effects channel
    bool restart = false;      // a call stops its sound first, so it starts again from the beginning
};

class cSoundChain : public iSceneEffect {
public:
    // Registers with the kit and owns the events.
    void Init(cSceneKit& kit, const SoundChainDesc& desc);
    // The first call after the first wait; nothing while the chain runs.
    void Start();
    bool IsRunning() const { return m_running; }

    bool OnEvent(int id, void* data, int value) override;
    // No more calls; the chain's sounds that play are stopped.
    void Stop() override;

private:
    void Play(const SoundChainCall& call) const;

    cSceneKit* m_kit = nullptr;
    const SoundChainDesc* m_desc = nullptr;
    bool m_running = false;
};

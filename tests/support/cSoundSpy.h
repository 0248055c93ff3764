#pragma once
// Records what the game asks of the sound engine (loads, unloads, plays, stops, fades and music-scene
// calls) through the engine's call observer, from construction to destruction. One spy at a time;
// the engine itself keeps working as usual, so IsSfxPlaying and the end events stay real.
#include <vector>

#include "engine/sound/cSoundEngine.h"

namespace twtest {

class cSoundSpy {
public:
    struct sRecord {
        cSoundEngine::eCall kind;
        int id;
        float volume;
        float seconds;
        bool loop;
        // The scene handed over (tracks and ambience as given; -1 for an empty place).
        std::vector<int> tracks;
        int ambience;
    };

    cSoundSpy();
    ~cSoundSpy();
    cSoundSpy(const cSoundSpy&) = delete;
    cSoundSpy& operator=(const cSoundSpy&) = delete;

    const std::vector<sRecord>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    // Calls of the kind, with the id unless it is ANY_ID.
    static constexpr int ANY_ID = -2;
    int Count(cSoundEngine::eCall kind, int id = ANY_ID) const;
    // The ids of the calls of the kind, in order.
    std::vector<int> Ids(cSoundEngine::eCall kind) const;
    // The last call of the kind, or null.
    const sRecord* Last(cSoundEngine::eCall kind) const;

private:
    static void Observe(const cSoundEngine::sCall& call);

    std::vector<sRecord> m_calls;
};

}  // namespace twtest

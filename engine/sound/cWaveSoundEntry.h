#pragma once
// One sound loaded by the WAV player: its DirectSound buffers.
#include <memory>

#include "engine/sound/cBankedSoundPlayer.h"
#include "engine/sound/cMultiSoundBuffer.h"

struct cWaveSoundEntry : cBankedSound {
    std::unique_ptr<cMultiSoundBuffer> sound;
    bool looping = false;  // how it was last started, so that a resume keeps it looping
};

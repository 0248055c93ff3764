#pragma once
// The one sound output of the program: the shared mixer and where its output goes.
// The FMOD and DirectSound layers both open it; the SDL audio device is opened on first use.
#include <cstdint>

#include "platform/sound_mixer.h"

namespace platform {

enum class SoundOutput {
    Device,  // an SDL audio device pulls the mix from its callback (the game)
    Pumped,  // no device: the mix only advances through PumpSound (tests, benchmarks)
    None,    // no device at all: opening the output fails, as on a machine without sound
};

// Test seams: choose the output before the sound libraries are initialised, and pump the mix.
void SetSoundOutput(SoundOutput output);
// Mixes `frames` frames in Pumped mode (nothing otherwise); `out` may be null (2 x frames int16).
void PumpSound(int frames, int16_t* out = nullptr);

}  // namespace platform

namespace platform::snd {

Mixer& GlobalMixer();
// Reference-counted: the first open starts the output, the last close stops it.
bool OpenOutput();
void CloseOutput();

}  // namespace platform::snd

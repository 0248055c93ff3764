/*
 * Holds the program's one sound output and the mixer that every sound layer feeds. OpenOutput and
 * CloseOutput count their users. On the first open in Device mode, an SDL audio device starts and
 * its callback pulls the mix; in Pumped mode only PumpSound advances the mix. g_output is read
 * only at that first open, so SetSoundOutput has to come before it. The last close shuts the
 * device and stops every voice.
 */
#include "platform/sound_device.h"

#include <SDL.h>

#include <vector>

namespace {
platform::SoundOutput g_output = platform::SoundOutput::Device;
int g_openCount = 0;
SDL_AudioDeviceID g_device = 0;

void AudioCallback(void*, Uint8* stream, int len) {
    // Samples are 16-bit stereo, so a frame is 4 bytes: a 4096-byte request mixes 1024 frames.
    platform::snd::GlobalMixer().Mix(reinterpret_cast<int16_t*>(stream), len / 4);
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = platform::snd::kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = platform::snd::kOutputChannels;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer always makes 44.1 kHz stereo.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}
}  // namespace

namespace platform {

void SetSoundOutput(SoundOutput output) { g_output = output; }

void PumpSound(int frames, int16_t* out) {
    if (g_output != SoundOutput::Pumped || g_openCount == 0 || frames <= 0) return;
    if (out) {
        snd::GlobalMixer().Mix(out, frames);
        return;
    }
    // With no buffer given, the mix still runs into a throwaway buffer of 2 x frames samples, so
    // voices advance just as they would on a device.
    std::vector<int16_t> sink(size_t(frames) * 2);
    snd::GlobalMixer().Mix(sink.data(), frames);
}

}  // namespace platform

namespace platform::snd {

Mixer& GlobalMixer() {
    // Never destroyed: an audio thread may still call in while static objects go away at exit.
    static Mixer* mixer = new Mixer();
    return *mixer;
}

bool OpenOutput() {
    // Later opens only add to the count; the output chosen at the first open stays until the last
    // close.
    if (g_openCount > 0) {
        ++g_openCount;
        return true;
    }
    switch (g_output) {
    case SoundOutput::None:
        return false;
    case SoundOutput::Pumped:
        break;
    case SoundOutput::Device:
        if (!OpenDevice()) return false;
        break;
    }
    ++g_openCount;
    return true;
}

void CloseOutput() {
    // A close with nothing open is ignored, so the count never goes below zero.
    if (g_openCount == 0) return;
    if (--g_openCount > 0) return;
    if (g_device) {
        SDL_CloseAudioDevice(g_device);
        g_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> guard(GlobalMixer().Lock());
    GlobalMixer().StopAll();
}

}  // namespace platform::snd

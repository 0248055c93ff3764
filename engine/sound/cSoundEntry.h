#pragma once
// One sound loaded by the FMOD player: a stream (decoded while it plays) or a sample (decoded
// whole), and the channel slot it plays on.
#include <cstdint>
#include <memory>

#include "engine/sound/cBankedSoundPlayer.h"
#include "platform/fmod.h"

struct cSoundEntry : cBankedSound {
    FSOUND_STREAM* stream = nullptr;
    std::unique_ptr<uint8_t[]> memoryCopy;  // the archive bytes a stream reads from while it lives
    uint32_t memorySize = 0;
    uint32_t lengthMs = 0;
    uint32_t lengthBytes = 0;
    uint32_t bytesPerSecond = 0;  // whole seconds only: 0 for a stream under one second
    FSOUND_SAMPLE* sample = nullptr;
    int defaultFrequency = 0;
    int channel = -1;  // the channel slot (0-31) it plays on
};

#pragma once
// RIFF WAVE layout read from bytes. Every chunk size is checked against the bytes given, so a
// file whose sizes lie is refused instead of being read past its end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound.h"

namespace platform {

struct WaveLayout {
    WAVEFORMATEX format{};           // cbSize 0 for PCM
    std::vector<uint8_t> extra;      // the cbSize extra format bytes of other formats
    size_t dataOffset = 0;           // of the "data" chunk's contents
    size_t dataSize = 0;
};

// False when the bytes are not a RIFF WAVE with a "fmt " and a "data" chunk that fit inside it.
bool ParseRiffWave(const uint8_t* bytes, size_t size, WaveLayout* out);

}  // namespace platform

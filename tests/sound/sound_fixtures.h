#pragma once
// Shared helpers of the sound tests: fixtures made at test time and measurements of the mix.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fmod.h"
#include "platform/sound_device.h"
#include "support/TestHome.h"
#include "tools/lib/oggwriter.h"

namespace soundtest {

using tools::MakeSineOgg;
using tools::WriteSineOgg;

constexpr int kRate = 44100;

// Pumps `frames` frames of the global mix and returns them (interleaved stereo).
inline std::vector<int16_t> Pump(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    platform::PumpSound(frames, out.data());
    return out;
}

// Root mean square of the left side of frames [from, to) of an interleaved stereo buffer.
inline double Rms(const std::vector<int16_t>& stereo, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, stereo.size() / 2);
    if (to <= from) return 0.0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(stereo[2 * i]) * stereo[2 * i];
    return std::sqrt(sum / double(to - from));
}

// Frequency from the rising zero crossings of the left side.
inline double Frequency(const std::vector<int16_t>& stereo, int rate = kRate) {
    size_t frames = stereo.size() / 2;
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < frames; ++i)
        if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    if (crossings < 2) return 0.0;
    return double(crossings - 1) * rate / double(last - first);
}

// The last frame (exclusive) that is not silent.
inline size_t SoundEnd(const std::vector<int16_t>& stereo, int threshold = 40) {
    for (size_t i = stereo.size() / 2; i > 0; --i)
        if (std::abs(stereo[2 * (i - 1)]) > threshold || std::abs(stereo[2 * (i - 1) + 1]) > threshold) return i;
    return 0;
}

// RIFF WAVE bytes: a "fmt " chunk of 16 bytes and a "data" chunk, sizes as given unless overridden.
struct WaveRecipe {
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    std::vector<uint8_t> data;
    int64_t riffSizeOverride = -1;
    int64_t fmtSizeOverride = -1;
    int64_t dataSizeOverride = -1;
    uint16_t formatTag = 1;
    std::vector<uint8_t> extra;  // bytes after the 16-byte format (with its cbSize for non-PCM)
};

inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

inline std::vector<uint8_t> MakeWave(const WaveRecipe& s) {
    std::vector<uint8_t> fmt;
    Put16(fmt, s.formatTag);
    Put16(fmt, (uint16_t)s.channels);
    Put32(fmt, (uint32_t)s.rate);
    uint16_t align = uint16_t(s.channels * s.bits / 8);
    Put32(fmt, (uint32_t)(s.rate * align));
    Put16(fmt, align);
    Put16(fmt, (uint16_t)s.bits);
    fmt.insert(fmt.end(), s.extra.begin(), s.extra.end());

    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    Put32(body, s.fmtSizeOverride >= 0 ? (uint32_t)s.fmtSizeOverride : (uint32_t)fmt.size());
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (fmt.size() & 1) body.push_back(0);
    PutTag(body, "data");
    Put32(body, s.dataSizeOverride >= 0 ? (uint32_t)s.dataSizeOverride : (uint32_t)s.data.size());
    body.insert(body.end(), s.data.begin(), s.data.end());
    if (s.data.size() & 1) body.push_back(0);

    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, s.riffSizeOverride >= 0 ? (uint32_t)s.riffSizeOverride : (uint32_t)body.size());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> b(pcm.size() * 2);
    std::memcpy(b.data(), pcm.data(), b.size());
    return b;
}

// The sound tests' scratch folder, in the process's own test home (which goes with the run).
inline std::string TempDir() {
    static const std::string dir = [] {
        const std::filesystem::path path = twtest::TestHome() / "sound";
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return path.string();
    }();
    return dir;
}

}  // namespace soundtest

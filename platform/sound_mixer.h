#pragma once
// The game's own software mixer: voices reading PCM from memory or from an incremental
// decoder, mixed into 16-bit stereo at one fixed output rate. The mixer knows nothing of
// devices: the SDL audio callback calls Mix, and tests call it directly to pump sound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::snd {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChannelCount = 32;  // the numbered channels the game chooses from

// Whole PCM data in memory: interleaved, little-endian, 8-bit unsigned or 16-bit signed.
struct PcmData {
    std::vector<uint8_t> bytes;
    int channels = 1;  // 1 or 2
    int bits = 16;     // 8 or 16
    int rate = kOutputRate;
    // The first and the last frames as they sound while the data loops, where converting the
    // rate made them differ from a single play (the converter saw silence beyond the ends). The
    // head stands for the start after every wrap, the tail for the end while looping; empty when
    // the data loops as it is.
    std::vector<uint8_t> loopHead;
    std::vector<uint8_t> loopTail;
    size_t FrameBytes() const { return (size_t)channels * (size_t)(bits / 8); }
    size_t Frames() const { return FrameBytes() ? bytes.size() / FrameBytes() : 0; }
};

// A decoder that delivers stereo float frames at the output rate on demand. Only the mixer
// calls it (under the mixer lock), so it needs no locking of its own.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    // Fills up to `frames` stereo frames (int16 scale). With `loop` the start follows the end as
    // one unbroken signal; fewer frames come only at the end of the data when not looping, or
    // when the data is empty.
    virtual int Read(float* stereo, int frames, bool loop) = 0;
    // Moves to a frame of the source's own rate; clamps to the end.
    virtual void Seek(uint64_t frame) = 0;
    virtual uint64_t Tell() const = 0;  // frames of the source's own rate
};

// One playing sound. Fields are only touched with the mixer lock held.
struct Voice {
    bool active = false;  // playing or paused; false once a one-shot reaches its end
    bool paused = false;
    bool loop = false;
    int volume = 255;        // linear 0..255
    float gainLeft = 1.0f;   // extra per-side gain (DirectSound attenuation and pan)
    float gainRight = 1.0f;
    const void* owner = nullptr;  // the sample, stream or buffer that started the voice

    // Memory source: `pcm` is kept alive by its owner, who stops the voice before freeing it.
    const PcmData* pcm = nullptr;
    uint64_t position = 0;  // frames of `pcm`, 32.32 fixed point
    uint64_t step = uint64_t(1) << 32;
    bool wrapped = false;   // looped back to the start at least once since it was started

    // Stream source.
    StreamSource* stream = nullptr;

    void Clear();
    void SetRate(int rate);  // playback rate of a memory source
};

class Mixer {
public:
    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The audio lock: held by every voice change and by Mix.
    std::mutex& Lock() { return lock_; }

    // Numbered channels 0..31; the caller holds the lock.
    Voice& Channel(int index) { return channels_[index]; }
    // Extra voices (DirectSound buffers) are owned by their caller; the caller holds the lock.
    void AddVoice(Voice* voice);
    void RemoveVoice(Voice* voice);
    // Stops every voice whose owner is `owner`; the caller holds the lock.
    void StopOwner(const void* owner);
    void StopAll();

    // Mixes `frames` stereo frames into `out` (interleaved int16). Takes the lock itself.
    void Mix(int16_t* out, int frames);

private:
    void MixVoice(Voice& voice, float* accumulator, int frames);

    std::mutex lock_;
    Voice channels_[kChannelCount];
    std::vector<Voice*> extra_;
    std::vector<float> scratch_;
};

}  // namespace platform::snd

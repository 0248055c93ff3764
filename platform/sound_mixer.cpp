#include "platform/sound_mixer.h"

#include <algorithm>
#include <cstring>

namespace platform::snd {

namespace {
constexpr uint64_t kOne = uint64_t(1) << 32;
constexpr int kBlock = 1024;  // frames mixed per pass
constexpr float kFraction = 1.0f / 4294967296.0f;

// One frame of the source as two floats in int16 scale (mono is copied to both sides).
template <int Bits, int Channels>
inline void ReadFrame(const uint8_t* p, float& left, float& right) {
    if constexpr (Bits == 16) {
        int16_t s[Channels];
        std::memcpy(s, p, sizeof(s));
        left = s[0];
        right = Channels == 2 ? s[Channels - 1] : left;
    } else {
        left = (float(p[0]) - 128.0f) * 256.0f;
        right = Channels == 2 ? (float(p[Channels - 1]) - 128.0f) * 256.0f : left;
    }
}

// Where the frames of a memory source are read from: the data, or the loop head and tail that
// stand for its ends while it loops.
struct MemoryLayout {
    const uint8_t* data;
    const uint8_t* head;
    const uint8_t* tail;
    size_t frameBytes;
    size_t total;
    size_t headFrames;
    size_t tailStart;  // the first frame the tail stands for; `total` without a tail

    explicit MemoryLayout(const PcmData& pcm)
        : data(pcm.bytes.data()),
          head(pcm.loopHead.data()),
          tail(pcm.loopTail.data()),
          frameBytes(pcm.FrameBytes()),
          total(pcm.Frames()) {
        // Patches that do not fit the data are left out rather than read past.
        headFrames = std::min(frameBytes ? pcm.loopHead.size() / frameBytes : 0, total);
        const size_t tailFrames = std::min(frameBytes ? pcm.loopTail.size() / frameBytes : 0, total - headFrames);
        tailStart = total - tailFrames;
    }

    // The bytes of frame f, and in `runEnd` the end of the run of frames that follow it there.
    const uint8_t* Locate(size_t f, bool loop, bool wrapped, size_t& runEnd) const {
        if (wrapped && f < headFrames) {
            runEnd = headFrames;
            return head + f * frameBytes;
        }
        if (loop && f >= tailStart) {
            runEnd = total;
            return tail + (f - tailStart) * frameBytes;
        }
        runEnd = loop ? tailStart : total;
        return data + f * frameBytes;
    }
};

template <int Bits, int Channels>
void MixMemory(Voice& voice, float* acc, int frames, float gainLeft, float gainRight) {
    constexpr size_t kFrameBytes = size_t(Channels) * size_t(Bits / 8);
    const MemoryLayout layout(*voice.pcm);
    const size_t total = layout.total;
    if (total == 0) {
        voice.active = false;
        return;
    }
    const uint64_t end = uint64_t(total) << 32;
    uint64_t pos = voice.position;
    const uint64_t step = voice.step;
    int i = 0;
    while (i < frames) {
        if (pos >= end) {
            if (!voice.loop) {
                voice.active = false;
                break;
            }
            pos %= end;
            voice.wrapped = true;
        }
        if (step == kOne) {
            // The usual case: the data is already at the output rate.
            size_t f = size_t(pos >> 32);
            size_t runEnd = total;
            const uint8_t* p = layout.Locate(f, voice.loop, voice.wrapped, runEnd);
            int n = (int)std::min<size_t>(size_t(frames - i), runEnd - f);
            float* a = acc + 2 * i;
            for (int k = 0; k < n; ++k) {
                float l, r;
                ReadFrame<Bits, Channels>(p + size_t(k) * kFrameBytes, l, r);
                a[2 * k] += l * gainLeft;
                a[2 * k + 1] += r * gainRight;
            }
            i += n;
            pos += uint64_t(n) << 32;
        } else {
            while (i < frames && pos < end) {
                size_t f = size_t(pos >> 32);
                // The frame after the last one is the first again when looping.
                const bool last = f + 1 >= total;
                size_t g = !last ? f + 1 : (voice.loop ? 0 : f);
                size_t unused;
                float t = float(pos & 0xffffffffu) * kFraction;
                float l0, r0, l1, r1;
                ReadFrame<Bits, Channels>(layout.Locate(f, voice.loop, voice.wrapped, unused), l0, r0);
                const bool gWrapped = voice.wrapped || (last && voice.loop);
                ReadFrame<Bits, Channels>(layout.Locate(g, voice.loop, gWrapped, unused), l1, r1);
                acc[2 * i] += (l0 + (l1 - l0) * t) * gainLeft;
                acc[2 * i + 1] += (r0 + (r1 - r0) * t) * gainRight;
                pos += step;
                ++i;
            }
        }
    }
    voice.position = pos;
}
}  // namespace

void Voice::Clear() {
    *this = Voice();
}

void Voice::SetRate(int rate) {
    if (rate <= 0) rate = kOutputRate;
    step = (uint64_t(rate) << 32) / uint64_t(kOutputRate);
    if (step == 0) step = 1;
}

Mixer::Mixer() : scratch_(4 * kBlock) {}

void Mixer::AddVoice(Voice* voice) {
    if (voice && std::find(extra_.begin(), extra_.end(), voice) == extra_.end()) extra_.push_back(voice);
}

void Mixer::RemoveVoice(Voice* voice) {
    extra_.erase(std::remove(extra_.begin(), extra_.end(), voice), extra_.end());
}

void Mixer::StopOwner(const void* owner) {
    if (!owner) return;
    for (Voice& v : channels_)
        if (v.owner == owner) v.Clear();
    for (Voice* v : extra_)
        if (v->owner == owner) {
            v->active = false;
            v->paused = false;
        }
}

void Mixer::StopAll() {
    for (Voice& v : channels_) v.Clear();
    for (Voice* v : extra_) {
        v->active = false;
        v->paused = false;
    }
}

void Mixer::MixVoice(Voice& voice, float* acc, int frames) {
    if (!voice.active || voice.paused) return;
    const float gain = float(std::clamp(voice.volume, 0, 255)) / 255.0f;
    const float gl = gain * voice.gainLeft;
    const float gr = gain * voice.gainRight;

    if (voice.stream) {
        // The source runs on through its loop point itself, so that a converter inside it sees
        // one continuous signal there.
        float* tmp = scratch_.data() + 2 * kBlock;
        int got = voice.stream->Read(tmp, frames, voice.loop);
        for (int k = 0; k < got; ++k) {
            acc[2 * k] += tmp[2 * k] * gl;
            acc[2 * k + 1] += tmp[2 * k + 1] * gr;
        }
        if (got < frames) voice.active = false;
        return;
    }
    if (!voice.pcm) {
        voice.active = false;
        return;
    }
    const int bits = voice.pcm->bits, channels = voice.pcm->channels;
    if (bits == 16 && channels == 2) MixMemory<16, 2>(voice, acc, frames, gl, gr);
    else if (bits == 16) MixMemory<16, 1>(voice, acc, frames, gl, gr);
    else if (channels == 2) MixMemory<8, 2>(voice, acc, frames, gl, gr);
    else MixMemory<8, 1>(voice, acc, frames, gl, gr);
}

void Mixer::Mix(int16_t* out, int frames) {
    std::lock_guard<std::mutex> guard(lock_);
    float* acc = scratch_.data();
    while (frames > 0) {
        int n = std::min(frames, kBlock);
        std::fill(acc, acc + 2 * n, 0.0f);
        for (Voice& v : channels_) MixVoice(v, acc, n);
        for (Voice* v : extra_) MixVoice(*v, acc, n);
        for (int k = 0; k < 2 * n; ++k) {
            float s = acc[k];
            s = s > 32767.0f ? 32767.0f : (s < -32768.0f ? -32768.0f : s);
            out[k] = (int16_t)s;
        }
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace platform::snd

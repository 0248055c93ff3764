#include "tools/lib/SampleSound.h"

#include <algorithm>
#include <cmath>

#include "tools/lib/oggwriter.h"

namespace twtools {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxSeconds = 600.0;
// The lowest effect note: its scale's three octaves stay below 1.5 kHz, so no effect beeps shrilly.
constexpr double kEffectRoot = 220.0;

size_t FramesOf(double seconds) {
    if (!(seconds > 0.0) || seconds > kMaxSeconds) return 0;
    return (size_t)std::llround(seconds * kSampleSoundRate);
}

// Semitones above the lowest note of a major pentatonic scale, for the id's position on it.
int PentatonicStep(int id) {
    static constexpr int kScale[] = {0, 2, 4, 7, 9};
    const unsigned n = (unsigned)id % (unsigned)kEffectSteps;
    return kScale[n % 5] + 12 * (int)(n / 5);
}

double NoteFrequency(double root, int semitones) { return root * std::pow(2.0, semitones / 12.0); }

// Scales the signal so that its peak is kSamplePeak of full scale.
std::vector<int16_t> ToPcm(const std::vector<double>& signal) {
    double peak = 0.0;
    for (double v : signal) peak = std::max(peak, std::fabs(v));
    const double gain = peak > 0.0 ? kSamplePeak * 32767.0 / peak : 0.0;
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) pcm[i] = (int16_t)std::lround(signal[i] * gain);
    return pcm;
}

std::vector<uint8_t> Encode(const std::vector<int16_t>& pcm) {
    if (pcm.empty()) return {};
    return tools::EncodeOgg(pcm, 1, kSampleSoundRate);
}

}  // namespace

std::vector<int16_t> EffectPcm(int id, double seconds) {
    const size_t frames = FramesOf(seconds);
    const double frequency = NoteFrequency(kEffectRoot, PentatonicStep(id));
    const size_t attack = std::min(frames / 4, (size_t)(0.01 * kSampleSoundRate));
    std::vector<double> signal(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleSoundRate;
        double envelope = std::exp(-4.0 * double(i) / double(frames));
        if (i < attack) envelope *= double(i) / double(attack);
        // The last tenth falls to silence so that the tone never stops on a click.
        const double tail = double(frames - i) / (0.1 * double(frames));
        envelope *= std::min(1.0, tail);
        signal[i] = envelope * (std::sin(kTwoPi * frequency * t) + 0.3 * std::sin(kTwoPi * 2.0 * frequency * t));
    }
    return ToPcm(signal);
}

std::vector<int16_t> ScorePcm(int id, double seconds) {
    const size_t frames = FramesOf(seconds);
    if (frames == 0) return {};
    // Root and quality (major or minor) of the chord, then its notes an octave apart in the bass.
    static constexpr int kRoots[] = {0, 5, 7, 9, 2, 4};
    const int root = kRoots[(unsigned)id % 6u];
    const int third = ((unsigned)id / 6u) % 2u == 0 ? 4 : 3;
    const int notes[] = {root - 12, root, root + third, root + 7};
    const double length = double(frames) / kSampleSoundRate;
    std::vector<double> signal(frames, 0.0);
    for (int note : notes) {
        // Whole cycles over the length, so the end meets the start.
        const double cycles = std::max(1.0, std::round(NoteFrequency(220.0, note) * length));
        for (size_t i = 0; i < frames; ++i) signal[i] += std::sin(kTwoPi * cycles * double(i) / double(frames));
    }
    for (size_t i = 0; i < frames; ++i)
        signal[i] *= 0.8 + 0.2 * std::cos(kTwoPi * double(i) / double(frames));  // one swell per loop
    return ToPcm(signal);
}

std::vector<int16_t> AmbiencePcm(int id, double seconds) {
    const size_t frames = FramesOf(seconds);
    if (frames == 0) return {};
    const size_t fade = std::max<size_t>(1, frames / 4);
    // A fixed generator seeded by the id (never the machine's), low-pass filtered twice into a hush.
    uint32_t state = 0x9E3779B9u ^ ((uint32_t)id * 2654435761u);
    double low1 = 0.0, low2 = 0.0;
    std::vector<double> raw(frames + fade);
    for (double& v : raw) {
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        low1 += 0.08 * (white - low1);
        low2 += 0.08 * (low1 - low2);
        v = low2;
    }
    std::vector<double> signal(frames);
    for (size_t i = 0; i < frames; ++i) {
        double v = raw[i];
        if (i < fade) {
            // The extra tail fades out over the start as the start fades in: the wrap is seamless.
            const double w = double(i) / double(fade);
            v = raw[i] * w + raw[frames + i] * (1.0 - w);
        }
        signal[i] = v * (0.7 + 0.3 * std::cos(kTwoPi * double(i) / double(frames)));
    }
    return ToPcm(signal);
}

std::vector<uint8_t> MakeEffectOgg(int id, double seconds) { return Encode(EffectPcm(id, seconds)); }
std::vector<uint8_t> MakeScoreOgg(int id, double seconds) { return Encode(ScorePcm(id, seconds)); }
std::vector<uint8_t> MakeAmbienceOgg(int id, double seconds) { return Encode(AmbiencePcm(id, seconds)); }

}  // namespace twtools

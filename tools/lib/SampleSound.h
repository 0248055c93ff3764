#pragma once
// Placeholder sounds for the sample data set, as OGG Vorbis bytes: quiet (the PCM peaks at
// kSamplePeak of full scale, so encoding never clips), pleasant, and the same bytes every run.
#include <cstdint>
#include <vector>

namespace twtools {

constexpr int kSampleSoundRate = 22050;
constexpr double kSamplePeak = 0.3;  // of full scale

// The notes of an effect's scale: three octaves of a major pentatonic scale from 220 Hz.
constexpr int kEffectSteps = 15;

// A short mono tone for an effect: its pitch follows `id` along a pentatonic scale (so neighbouring
// ids sound different and any two sound well together), with a soft attack and a fading tail. An id
// below kEffectSteps is that note of the scale, counted from the lowest.
std::vector<int16_t> EffectPcm(int id, double seconds = 0.4);
std::vector<uint8_t> MakeEffectOgg(int id, double seconds = 0.4);

// A mono chord that loops without a click: every partial and the slow swell complete whole cycles
// in `seconds`. The chord follows `id`.
std::vector<int16_t> ScorePcm(int id, double seconds = 4.0);
std::vector<uint8_t> MakeScoreOgg(int id, double seconds = 4.0);

// Soft filtered noise that rises and falls gently, its end cross-faded into its start so that it
// loops. The noise follows `id`.
std::vector<int16_t> AmbiencePcm(int id, double seconds = 4.0);
std::vector<uint8_t> MakeAmbienceOgg(int id, double seconds = 4.0);

}  // namespace twtools

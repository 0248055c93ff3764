#pragma once
// Makes small OGG Vorbis files for tests and benchmarks (libvorbisenc).
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Encodes interleaved 16-bit PCM (1 or 2 channels). Empty on failure.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate, float quality = 0.4f);

// Interleaved PCM of a sine tone; `amplitude` is 0..1 of full scale.
std::vector<int16_t> MakeSine(int channels, int rate, double seconds, double frequency, double amplitude = 0.5);

// A tone as an OGG in memory, or written to a file (false when it cannot be written).
std::vector<uint8_t> MakeSineOgg(int channels, int rate, double seconds, double frequency, double amplitude = 0.5);
bool WriteSineOgg(const std::string& path, int channels, int rate, double seconds, double frequency,
                  double amplitude = 0.5);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tools

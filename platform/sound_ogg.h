#pragma once
// OGG Vorbis through libvorbisfile: whole decoding for samples, incremental decoding for streams.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound_mixer.h"

namespace platform::snd {

// Where encoded bytes come from: a file (opened here) or memory the caller keeps alive.
struct EncodedSource {
    std::string path;              // used when data is null
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Decodes a whole OGG into 16-bit PCM at the output rate (mono stays mono); `fileRate` gets
// the rate the file was made at. False, with `out` untouched, when the data is not a Vorbis
// stream of one or two channels or does not decode.
bool DecodeOggWhole(const EncodedSource& source, PcmData* out, int* fileRate = nullptr);

// Sounds given as bytes decoded before are copied from that decoding instead (a test run that starts
// the game again and again on the same data); off by default.
void KeepDecodedSounds(bool keep);

// Why the last DecodeOggWhole, OggStream::Open or OggStream::DecodesAnything on this thread failed,
// in words ("" after a success).
const char* LastOggError();

// What is damaged in an OGG that decodes: a stretch that is no whole page (garbage, or pages lost),
// or an end cut off; "" when nothing is. Every page is read and checked, none decoded.
std::string OggDamage(const EncodedSource& source);

// Converts 16-bit PCM to the output rate in place (nothing to do when it already is), with the
// loop head and tail that keep its loop point seamless.
bool ResampleToOutputRate(PcmData* pcm);

// An OGG decoded piece by piece while it plays.
class OggStream : public StreamSource {
public:
    ~OggStream() override;
    static std::unique_ptr<OggStream> Open(const EncodedSource& source);

    int Read(float* stereo, int frames, bool loop) override;
    void Seek(uint64_t frame) override;
    uint64_t Tell() const override;

    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    uint64_t TotalFrames() const { return totalFrames_; }
    bool Finished() const;  // everything has been delivered
    // Whether the start gives any sound (one piece is decoded); the stream is at its start after.
    bool DecodesAnything();

private:
    OggStream() = default;
    bool Decode();  // appends one decoded piece to the pending PCM; false at the end
    bool Rewind();  // back to the start for the next turn of a loop; false when a turn is empty
    bool Reopen();  // a new decoder on the same bytes, at the start
    bool SeekDecoder(uint64_t frame);  // false when nothing can be delivered from there
    int ReadDirect(float* stereo, int frames, bool loop);
    int ReadConverted(float* stereo, int frames, bool loop);

    struct State;
    std::unique_ptr<State> state_;
    int channels_ = 0;
    int rate_ = 0;
    uint64_t totalFrames_ = 0;
};

}  // namespace platform::snd

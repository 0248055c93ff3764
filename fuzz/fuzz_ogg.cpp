// The OGG Vorbis decoding of the sound layer (samples decoded whole, music decoded while it plays)
// on arbitrary bytes from memory, as the game hands them over. Input: a flags byte (bit 0: stamp
// every page's checksum anew so that changed bytes reach the decoder instead of failing the page
// check; the rest picks a seek position), then the encoded bytes.
// A whole decode gives whole frames of one or two channels at the output rate; a stream opens
// whenever a whole decode succeeds, delivers as many frames, the very same ones when no rate
// change is involved, and ends; and sought anywhere, it plays on in a loop.
#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/fuzzSupport.h"
#include "platform/sound_ogg.h"

namespace {
constexpr uint8_t kStampChecksums = 1;
constexpr int kReadFrames = 1000;
// Far more than a whole decode may hold (256 MB of 16-bit stereo): a stream that delivers more
// never ends.
constexpr uint64_t kMostFrames = (uint64_t(256) << 20) / 4 + 1;

// Sets the checksum of every complete page the bytes hold, as an encoder would have.
void StampChecksums(std::vector<uint8_t>& bytes) {
    size_t pos = 0;
    while (bytes.size() - pos >= 27) {
        if (std::memcmp(bytes.data() + pos, "OggS", 4) != 0) {
            ++pos;
            continue;
        }
        const size_t segments = bytes[pos + 26];
        const size_t headerSize = 27 + segments;
        if (bytes.size() - pos < headerSize) break;
        size_t bodySize = 0;
        for (size_t i = 0; i < segments; ++i) bodySize += bytes[pos + 27 + i];
        if (bytes.size() - pos - headerSize < bodySize) break;
        ogg_page page;
        page.header = bytes.data() + pos;
        page.header_len = (long)headerSize;
        page.body = bytes.data() + pos + headerSize;
        page.body_len = (long)bodySize;
        ogg_page_checksum_set(&page);
        pos += headerSize + bodySize;
    }
}

// Reads the stream to its end; every frame, as the mixer gets them (stereo floats).
std::vector<float> ReadToEnd(platform::snd::OggStream& stream) {
    std::vector<float> frames;
    std::vector<float> piece(2 * kReadFrames);
    for (;;) {
        const int got = stream.Read(piece.data(), kReadFrames, false);
        FUZZ_CHECK(got >= 0 && got <= kReadFrames);
        if (got == 0) break;
        frames.insert(frames.end(), piece.begin(), piece.begin() + 2 * got);
        FUZZ_CHECK(frames.size() / 2 < kMostFrames);
    }
    FUZZ_CHECK(stream.Finished());
    return frames;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    // The decoder gets a copy of exactly the input's bytes, so a read past them is caught.
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (flags & kStampChecksums) StampChecksums(bytes);
    platform::snd::EncodedSource source;
    source.data = bytes.data();
    source.size = bytes.size();

    platform::snd::PcmData whole;
    int fileRate = 0;
    const bool decoded = platform::snd::DecodeOggWhole(source, &whole, &fileRate);
    if (decoded) {
        FUZZ_CHECK(whole.channels == 1 || whole.channels == 2);
        FUZZ_CHECK(whole.bits == 16 && whole.rate == platform::snd::kOutputRate);
        FUZZ_CHECK(whole.bytes.size() % whole.FrameBytes() == 0);
        FUZZ_CHECK(fileRate >= 1000 && fileRate <= 384000);
    }

    std::unique_ptr<platform::snd::OggStream> stream = platform::snd::OggStream::Open(source);
    if (decoded) FUZZ_CHECK(stream != nullptr);
    if (!stream) return 0;
    FUZZ_CHECK(stream->Channels() == 1 || stream->Channels() == 2);
    const std::vector<float> frames = ReadToEnd(*stream);
    if (decoded) {
        FUZZ_CHECK(stream->Channels() == whole.channels && stream->Rate() == fileRate);
        FUZZ_CHECK(frames.size() / 2 == whole.Frames());
        if (fileRate == platform::snd::kOutputRate) {
            const int16_t* samples = reinterpret_cast<const int16_t*>(whole.bytes.data());
            for (size_t f = 0; f < whole.Frames(); ++f) {
                const int16_t left = samples[f * whole.channels];
                const int16_t right = samples[f * whole.channels + whole.channels - 1];
                FUZZ_CHECK(frames[2 * f] == (float)left && frames[2 * f + 1] == (float)right);
            }
        }
    }

    // A seek anywhere in the sound, or past it.
    const uint64_t total = stream->TotalFrames();
    const uint64_t target = total * (flags >> 1) / 100;
    stream->Seek(target);
    stream->Tell();
    // Looping, the start follows the end: whole pieces for as long as asked, unless there is nothing
    // to play, whatever length the last page claims.
    std::vector<float> piece(2 * kReadFrames);
    const bool endless = !frames.empty();
    for (int i = 0; i < 3; ++i) {
        const int got = stream->Read(piece.data(), kReadFrames, true);
        FUZZ_CHECK(got >= 0 && got <= kReadFrames);
        if (endless) FUZZ_CHECK(got == kReadFrames);
    }
    return 0;
}

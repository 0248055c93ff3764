#include "platform/sound_ogg.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/crt.h"

namespace platform::snd {

namespace {
// A decoded sample larger than this is refused: a damaged header must not ask for gigabytes.
constexpr size_t kMaxDecodedBytes = size_t(256) << 20;
// What the length in the header may reserve up front; beyond it the buffer grows as data comes.
constexpr size_t kMaxReservedBytes = size_t(32) << 20;
constexpr int kPieceFrames = 2048;

// Encoded bytes for libvorbisfile: a file we opened, or the caller's memory.
struct Reader {
    FILE* file = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    ~Reader() {
        if (file) std::fclose(file);
    }
    bool Open(const EncodedSource& source) {
        if (source.data) {
            data = source.data;
            size = source.size;
            return true;
        }
        if (source.path.empty()) return false;
        file = std::fopen(platform::ResolvePath(source.path).c_str(), "rb");
        return file != nullptr;
    }
};

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
    Reader* r = static_cast<Reader*>(source);
    if (r->file) return std::fread(ptr, size, count, r->file);
    if (size == 0) return 0;
    size_t items = std::min(count, (r->size - r->pos) / size);
    std::memcpy(ptr, r->data + r->pos, items * size);
    r->pos += items * size;
    return items;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    Reader* r = static_cast<Reader*>(source);
    if (r->file) return fseeko(r->file, (off_t)offset, whence) == 0 ? 0 : -1;
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (ogg_int64_t)r->pos : (ogg_int64_t)r->size;
    ogg_int64_t target = base + offset;
    if (target < 0 || target > (ogg_int64_t)r->size) return -1;
    r->pos = (size_t)target;
    return 0;
}

long TellCallback(void* source) {
    Reader* r = static_cast<Reader*>(source);
    if (r->file) return (long)ftello(r->file);
    return (long)r->pos;
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};

// Opens the Vorbis stream; only one- and two-channel sounds at a sane rate are accepted.
bool OpenVorbis(Reader* reader, OggVorbis_File* vf, int* channels, int* rate, uint64_t* frames) {
    if (ov_open_callbacks(reader, vf, nullptr, 0, kCallbacks) != 0) return false;  // cleans up itself
    vorbis_info* info = ov_info(vf, -1);
    ogg_int64_t total = ov_pcm_total(vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 384000 || total < 0) {
        ov_clear(vf);
        return false;
    }
    *channels = info->channels;
    *rate = (int)info->rate;
    *frames = (uint64_t)total;
    return true;
}

// Reads decoded 16-bit PCM. Returns bytes, 0 at the end, negative on a fault; gaps are skipped.
// A later link with another channel count ends the data rather than garbling it.
long ReadPcm(OggVorbis_File* vf, uint8_t* out, int bytes, int channels) {
    for (int tries = 0; tries < 64; ++tries) {
        int link = 0;
        long got = ov_read(vf, reinterpret_cast<char*>(out), bytes, 0, 2, 1, &link);
        if (got == OV_HOLE) continue;
        if (got > 0) {
            vorbis_info* info = ov_info(vf, link);
            if (!info || info->channels != channels) return 0;
        }
        return got;
    }
    return -1;
}
}  // namespace

namespace {
// SDL's converter keeps back the last few hundred frames even when flushed, so silence goes in
// after the data and the result is cut to the length the data should have.
size_t ResamplerPadFrames(int rate) { return std::max<size_t>(2048, size_t(rate) / 20); }

uint64_t OutputFramesFor(uint64_t frames, int rate) {
    return (frames * kOutputRate + uint64_t(rate) / 2) / uint64_t(rate);
}

// Silence to push after the data; the largest padding any accepted rate needs.
const uint8_t* Silence() {
    static const std::vector<uint8_t> zeros(size_t(384000 / 20) * 4, 0);
    return zeros.data();
}
}  // namespace

bool ResampleToOutputRate(PcmData* pcm) {
    if (!pcm || pcm->bits != 16 || pcm->rate <= 0) return false;
    if (pcm->rate == kOutputRate) return true;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16LSB, (Uint8)pcm->channels, pcm->rate, AUDIO_S16LSB,
                                                 (Uint8)pcm->channels, kOutputRate);
    if (!stream) return false;
    const size_t frameBytes = pcm->FrameBytes();
    const size_t chunk = frameBytes << 18;
    bool ok = true;
    for (size_t off = 0; ok && off < pcm->bytes.size(); off += chunk) {
        size_t n = std::min(chunk, pcm->bytes.size() - off);
        ok = SDL_AudioStreamPut(stream, pcm->bytes.data() + off, (int)n) == 0;
    }
    ok = ok && SDL_AudioStreamPut(stream, Silence(), (int)(ResamplerPadFrames(pcm->rate) * frameBytes)) == 0;
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    std::vector<uint8_t> out;
    if (ok) {
        out.resize((size_t)std::max(0, SDL_AudioStreamAvailable(stream)));
        int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), (int)out.size());
        ok = got >= 0;
        size_t want = (size_t)OutputFramesFor(pcm->Frames(), pcm->rate) * frameBytes;
        out.resize(ok ? std::min(want, (size_t)got - (size_t)got % frameBytes) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (!ok) return false;
    pcm->bytes.swap(out);
    pcm->rate = kOutputRate;
    return true;
}

bool DecodeOggWhole(const EncodedSource& source, PcmData* out, int* fileRate) {
    if (!out) return false;
    Reader reader;
    if (!reader.Open(source)) return false;
    OggVorbis_File vf;
    int channels = 0, rate = 0;
    uint64_t frames = 0;
    if (!OpenVorbis(&reader, &vf, &channels, &rate, &frames)) return false;

    const size_t frameBytes = size_t(channels) * 2;
    std::vector<uint8_t> pcm;
    size_t expected = (size_t)std::min<uint64_t>(frames, kMaxReservedBytes / frameBytes) * frameBytes;
    pcm.resize(expected + kPieceFrames * frameBytes);
    size_t filled = 0;
    bool ok = true;
    for (;;) {
        if (pcm.size() - filled < kPieceFrames * frameBytes) {
            if (pcm.size() >= kMaxDecodedBytes) {
                ok = false;
                break;
            }
            pcm.resize(std::min(kMaxDecodedBytes, pcm.size() + size_t(rate) * frameBytes));
        }
        int room = (int)std::min<size_t>(pcm.size() - filled, 1 << 16);
        long got = ReadPcm(&vf, pcm.data() + filled, room, channels);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        filled += (size_t)got;
    }
    ov_clear(&vf);
    if (!ok || filled < frameBytes) return false;
    pcm.resize(filled - filled % frameBytes);

    PcmData result;
    result.bytes.swap(pcm);
    result.channels = channels;
    result.bits = 16;
    result.rate = rate;
    if (!ResampleToOutputRate(&result)) return false;
    *out = std::move(result);
    if (fileRate) *fileRate = rate;
    return true;
}

struct OggStream::State {
    Reader reader;
    OggVorbis_File vf{};
    bool open = false;
    SDL_AudioStream* resampler = nullptr;  // only when the file's rate differs from the output
    std::vector<uint8_t> pending;          // decoded, not yet delivered (file rate, file channels)
    size_t pendingPos = 0;
    bool ended = false;  // the decoder is exhausted (the resampler has been flushed)
    uint64_t putFrames = 0;        // into the resampler since the last seek
    uint64_t deliveredFrames = 0;  // out of it since the last seek
    uint64_t outputLimit = 0;      // what it may deliver in all once ended
    ~State() {
        if (resampler) SDL_FreeAudioStream(resampler);
        if (open) ov_clear(&vf);
    }
};

OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(const EncodedSource& source) {
    std::unique_ptr<OggStream> s(new OggStream());
    s->state_ = std::make_unique<State>();
    State& st = *s->state_;
    if (!st.reader.Open(source)) return nullptr;
    if (!OpenVorbis(&st.reader, &st.vf, &s->channels_, &s->rate_, &s->totalFrames_)) return nullptr;
    st.open = true;
    if (s->rate_ != kOutputRate) {
        st.resampler = SDL_NewAudioStream(AUDIO_S16LSB, (Uint8)s->channels_, s->rate_, AUDIO_F32SYS, 2, kOutputRate);
        if (!st.resampler) return nullptr;
    }
    st.pending.reserve(kPieceFrames * 4);
    return s;
}

bool OggStream::Decode() {
    State& st = *state_;
    const size_t frameBytes = size_t(channels_) * 2;
    st.pending.resize(kPieceFrames * frameBytes);
    st.pendingPos = 0;
    long got = ReadPcm(&st.vf, st.pending.data(), (int)st.pending.size(), channels_);
    if (got <= 0) {
        st.pending.clear();
        return false;
    }
    st.pending.resize((size_t)got - (size_t)got % frameBytes);
    return true;
}

int OggStream::Read(float* stereo, int frames) {
    State& st = *state_;
    const size_t frameBytes = size_t(channels_) * 2;
    int done = 0;
    if (!st.resampler) {
        while (done < frames) {
            if (st.pendingPos >= st.pending.size()) {
                if (st.ended || !Decode()) {
                    st.ended = true;
                    break;
                }
                continue;
            }
            size_t avail = (st.pending.size() - st.pendingPos) / frameBytes;
            int n = (int)std::min<size_t>(size_t(frames - done), avail);
            const uint8_t* p = st.pending.data() + st.pendingPos;
            float* o = stereo + 2 * done;
            for (int k = 0; k < n; ++k) {
                int16_t s[2];
                std::memcpy(s, p + k * frameBytes, frameBytes);
                o[2 * k] = s[0];
                o[2 * k + 1] = channels_ == 2 ? s[1] : s[0];
            }
            st.pendingPos += (size_t)n * frameBytes;
            done += n;
        }
        return done;
    }
    while (done < frames) {
        int avail = SDL_AudioStreamAvailable(st.resampler) / 8;
        if (st.ended) avail = (int)std::min<uint64_t>(avail, st.outputLimit - std::min(st.outputLimit, st.deliveredFrames));
        if (avail > 0) {
            int n = std::min(frames - done, avail);
            int got = SDL_AudioStreamGet(st.resampler, stereo + 2 * done, n * 8) / 8;
            if (got <= 0) break;
            for (int k = 0; k < 2 * got; ++k) stereo[2 * done + k] *= 32768.0f;
            done += got;
            st.deliveredFrames += (uint64_t)got;
            continue;
        }
        if (st.ended) break;
        if (Decode()) {
            SDL_AudioStreamPut(st.resampler, st.pending.data(), (int)st.pending.size());
            st.putFrames += st.pending.size() / frameBytes;
            st.pending.clear();
        } else {
            st.ended = true;
            SDL_AudioStreamPut(st.resampler, Silence(), (int)(ResamplerPadFrames(rate_) * frameBytes));
            SDL_AudioStreamFlush(st.resampler);
            st.outputLimit = OutputFramesFor(st.putFrames, rate_);
        }
    }
    return done;
}

void OggStream::Seek(uint64_t frame) {
    State& st = *state_;
    st.pending.clear();
    st.pendingPos = 0;
    st.putFrames = st.deliveredFrames = st.outputLimit = 0;
    if (st.resampler) SDL_AudioStreamClear(st.resampler);
    // At or past the end (or a failed seek) there is nothing more to deliver.
    st.ended = frame >= totalFrames_ || ov_pcm_seek(&st.vf, (ogg_int64_t)frame) != 0;
}

bool OggStream::Finished() const {
    const State& st = *state_;
    if (!st.ended) return false;
    if (st.resampler) return st.deliveredFrames >= st.outputLimit || SDL_AudioStreamAvailable(st.resampler) == 0;
    return st.pendingPos >= st.pending.size();
}

uint64_t OggStream::Tell() const {
    const State& st = *state_;
    ogg_int64_t at = ov_pcm_tell(const_cast<OggVorbis_File*>(&st.vf));
    if (at < 0) return 0;
    uint64_t pendingFrames = (st.pending.size() - std::min(st.pendingPos, st.pending.size())) / (size_t(channels_) * 2);
    return (uint64_t)at > pendingFrames ? (uint64_t)at - pendingFrames : 0;
}

}  // namespace platform::snd

#include "platform/sound_ogg.h"

#include "platform/decoded_cache.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "platform/crt.h"
#include "platform/decoded_cache.h"

namespace platform::snd {

namespace {
// A decoded sample larger than this is refused: a damaged header must not ask for gigabytes.
constexpr size_t kMaxDecodedBytes = size_t(256) << 20;
// What the length in the header may reserve up front; beyond it the buffer grows as data comes.
constexpr size_t kMaxReservedBytes = size_t(32) << 20;
constexpr int kPieceFrames = 2048;

thread_local std::string t_lastError;

// Keeps the reason of a failure for LastOggError; false, for the failing step to return.
bool Fail(std::string reason) {
    t_lastError = std::move(reason);
    return false;
}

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
        file = _wfopen(platform::Utf8ToWide(source.path).c_str(), L"rb");
        return file != nullptr;
    }
    // Back to the first byte, for a decoder opened anew on the same bytes.
    bool Restart() {
        pos = 0;
        return !file || fseeko(file, 0, SEEK_SET) == 0;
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

// What a walk over every page of an OGG file finds. The reader is back at its start after.
struct PageWalk {
    bool ogg = false;       // it starts as an OGG stream
    bool ends = false;      // its last whole page is the page that ends the stream
    int64_t brokenAt = -1;  // the first byte of a stretch that is no whole page, or where pages are missing
};

PageWalk WalkPages(Reader* reader) {
    constexpr long kChunk = 64 * 1024;
    PageWalk walk;
    if (!reader->Restart()) return walk;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::map<int, long> nextPage;  // by stream serial number
    int64_t at = 0;                // where the next page or skipped stretch starts
    bool first = true, more = true;
    for (;;) {
        ogg_page page;
        const long n = ogg_sync_pageseek(&sync, &page);
        if (n < 0 && walk.brokenAt < 0) walk.brokenAt = at;  // bytes that are no page (its check fails)
        if (n > 0) {
            const int serial = ogg_page_serialno(&page);
            const long number = ogg_page_pageno(&page);
            auto next = nextPage.find(serial);
            if (next != nextPage.end() && number != next->second && walk.brokenAt < 0) walk.brokenAt = at;
            nextPage[serial] = number + 1;
            walk.ends = ogg_page_eos(&page) != 0;
        }
        if (n != 0) {
            at += n < 0 ? -n : n;
            continue;
        }
        if (!more) break;
        char* buffer = ogg_sync_buffer(&sync, kChunk);
        const size_t got = buffer ? ReadCallback(buffer, 1, (size_t)kChunk, reader) : 0;
        if (first) walk.ogg = got >= 4 && std::memcmp(buffer, "OggS", 4) == 0;
        first = false;
        more = got > 0 && ogg_sync_wrote(&sync, (long)got) == 0;
    }
    ogg_sync_clear(&sync);
    reader->Restart();
    return walk;
}

const char* const kCutShort = "cut short, the stream lacks its last page";

// An OGG stream that lost its end: it starts as one, and its last whole page is not the page that
// ends the stream, as the last page of a complete file is.
bool CutShort(Reader* reader) {
    const PageWalk walk = WalkPages(reader);
    return walk.ogg && !walk.ends;
}

// The reason of a sound that gives nothing: a stream cut short says so first, whatever the decoder
// made of what is left.
bool FailOn(Reader* reader, const char* decoderReason) {
    if (CutShort(reader)) {
        std::string reason(kCutShort);
        reason.append(" (").append(decoderReason).append(")");
        return Fail(reason);
    }
    return Fail(decoderReason);
}

const char* OpenFaultText(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not an OGG Vorbis stream";
        case OV_EBADHEADER: return "its Vorbis headers are damaged";
        case OV_EVERSION: return "a Vorbis version the decoder does not know";
        case OV_EREAD: return "its bytes cannot be read";
        default: return "the decoder cannot open it";
    }
}

// Opens the Vorbis stream; only one- and two-channel sounds at a sane rate are accepted.
bool OpenVorbis(Reader* reader, OggVorbis_File* vf, int* channels, int* rate, uint64_t* frames) {
    if (const int code = ov_open_callbacks(reader, vf, nullptr, 0, kCallbacks); code != 0)
        return FailOn(reader, OpenFaultText(code));  // the decoder cleans up itself
    vorbis_info* info = ov_info(vf, -1);
    ogg_int64_t total = ov_pcm_total(vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 384000 || total < 0) {
        const std::string what = !info ? "no stream information"
                                 : info->channels < 1 || info->channels > 2
                                     ? std::to_string(info->channels) + " channels (one or two play)"
                                 : info->rate < 1000 || info->rate > 384000
                                     ? "a rate of " + std::to_string(info->rate) + " Hz"
                                     : "no length";
        ov_clear(vf);
        return FailOn(reader, what.c_str());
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

// Frames of the rate that last a whole number of output frames: the converter keeps no part of
// an output frame from one put to the next, so each put must end on this grid or the signal
// jumps there and drifts.
size_t RateGrid(int rate) {
    size_t a = size_t(rate), b = size_t(kOutputRate);
    while (b) {
        size_t t = a % b;
        a = b;
        b = t;
    }
    return size_t(rate) / a;
}

// The grid puts are cut to; an odd rate whose grid is longer than this is put as it comes.
size_t PutGrid(int rate) {
    const size_t grid = RateGrid(rate);
    return grid <= 4096 ? grid : 1;
}

uint64_t OutputFramesFor(uint64_t frames, int rate) {
    return (frames * kOutputRate + uint64_t(rate) / 2) / uint64_t(rate);
}

// Silence to push after the data; the largest padding any accepted rate needs.
const uint8_t* Silence() {
    static const std::vector<uint8_t> zeros(size_t(384000 / 20) * 4, 0);
    return zeros.data();
}
}  // namespace

namespace {
// Converts `frames` frames of 16-bit PCM to the output rate and keeps the first `want` frames.
bool ConvertRate(const uint8_t* data, size_t frames, int channels, int rate, size_t want, std::vector<uint8_t>* out) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16LSB, (Uint8)channels, rate, AUDIO_S16LSB, (Uint8)channels, kOutputRate);
    if (!stream) return false;
    const size_t frameBytes = size_t(channels) * 2;
    const size_t bytes = frames * frameBytes;
    const size_t chunk = (size_t(1) << 18) / PutGrid(rate) * PutGrid(rate) * frameBytes;
    bool ok = true;
    for (size_t off = 0; ok && off < bytes; off += chunk) {
        size_t n = std::min(chunk, bytes - off);
        ok = SDL_AudioStreamPut(stream, data + off, (int)n) == 0;
    }
    ok = ok && SDL_AudioStreamPut(stream, Silence(), (int)(ResamplerPadFrames(rate) * frameBytes)) == 0;
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out->resize((size_t)std::max(0, SDL_AudioStreamAvailable(stream)));
        int got = out->empty() ? 0 : SDL_AudioStreamGet(stream, out->data(), (int)out->size());
        ok = got >= 0;
        out->resize(ok ? std::min(want * frameBytes, (size_t)got - (size_t)got % frameBytes) : 0);
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

// Output frames on each side of the loop point that the converter's filter can reach, with room:
// its reach is a few frames of the slower of the two rates.
constexpr size_t kSeamFrames = 256;
// Frames of the file's rate the converter is given beyond what it must get right.
constexpr size_t kSeamContext = 128;

// Converts the stretch around the loop point once more, with the end of the data running into its
// start as it does while looping, and keeps the frames on each side as the loop head and tail of
// `out` (already converted). The stretch starts at a frame that falls on an output frame, so that
// both conversions sample the same instants.
void MakeLoopPatches(const PcmData& in, PcmData* out) {
    const size_t total = in.Frames(), outTotal = out->Frames();
    const size_t seam = std::min(kSeamFrames, outTotal / 2);
    if (seam == 0) return;
    const size_t rate = size_t(in.rate);
    const size_t context = (seam * rate + kOutputRate - 1) / kOutputRate + kSeamContext;
    const size_t grid = RateGrid(in.rate);
    const size_t start = total > context ? (total - context) / grid * grid : 0;
    const size_t startOut = start * size_t(kOutputRate) / rate;
    if (startOut + seam > outTotal) return;  // a conversion cut short: the ends stay as they are
    const size_t frameBytes = in.FrameBytes();
    const size_t stretchFrames = total - start + context;
    std::vector<uint8_t> stretch(stretchFrames * frameBytes);
    for (size_t i = 0; i < stretchFrames; ++i)
        std::memcpy(stretch.data() + i * frameBytes, in.bytes.data() + ((start + i) % total) * frameBytes, frameBytes);
    std::vector<uint8_t> converted;
    const size_t loopPoint = outTotal - startOut;  // where the start follows in the converted stretch
    if (!ConvertRate(stretch.data(), stretchFrames, in.channels, in.rate, loopPoint + seam, &converted)) return;
    if (converted.size() < (loopPoint + seam) * frameBytes) return;
    const uint8_t* c = converted.data();
    out->loopTail.assign(c + (loopPoint - seam) * frameBytes, c + loopPoint * frameBytes);
    out->loopHead.assign(c + loopPoint * frameBytes, c + (loopPoint + seam) * frameBytes);
}
}  // namespace

bool ResampleToOutputRate(PcmData* pcm) {
    if (!pcm || pcm->bits != 16 || pcm->rate <= 0) return false;
    if (pcm->rate == kOutputRate) return true;
    PcmData result;
    result.channels = pcm->channels;
    result.bits = 16;
    result.rate = kOutputRate;
    if (!ConvertRate(pcm->bytes.data(), pcm->Frames(), pcm->channels, pcm->rate,
                     (size_t)OutputFramesFor(pcm->Frames(), pcm->rate), &result.bytes))
        return false;
    MakeLoopPatches(*pcm, &result);
    *pcm = std::move(result);
    return true;
}

const char* LastOggError() { return t_lastError.c_str(); }

std::string OggDamage(const EncodedSource& source) {
    Reader reader;
    if (!reader.Open(source)) return "";
    const PageWalk walk = WalkPages(&reader);
    std::string damage;
    if (walk.brokenAt >= 0)
        damage = "damaged at byte " + std::to_string(walk.brokenAt) + ", the stretch up to its next whole page is skipped";
    if (walk.ogg && !walk.ends) damage += (damage.empty() ? "" : "; ") + std::string(kCutShort);
    return damage;
}

namespace {
// A sound decoded before, by its bytes (test runs only, see decoded_cache.h). Only sounds given as
// bytes are kept; a file is read by the decoder itself.
struct KeptSound {
    PcmData pcm;
    int fileRate = 0;
};
DecodedCache<KeptSound>& DecodedSounds() {
    static DecodedCache<KeptSound> kept(size_t(128) << 20);
    return kept;
}
bool DecodeOggOnce(const EncodedSource& source, PcmData* out, int* fileRate);
}  // namespace

void KeepDecodedSounds(bool keep) { DecodedSounds().Enable(keep); }

bool DecodeOggWhole(const EncodedSource& source, PcmData* out, int* fileRate) {
    t_lastError.clear();
    if (!out) return false;
    if (DecodedSounds().Find(source.data, source.size, [&](const KeptSound& kept) {
            *out = kept.pcm;
            if (fileRate) *fileRate = kept.fileRate;
        }))
        return true;
    int rate = 0;
    if (!DecodeOggOnce(source, out, &rate)) return false;
    if (fileRate) *fileRate = rate;
    if (source.data && DecodedSounds().Enabled())
        DecodedSounds().Keep(source.data, source.size, KeptSound{*out, rate},
                             out->bytes.size() + out->loopHead.size() + out->loopTail.size());
    return true;
}

namespace {
bool DecodeOggOnce(const EncodedSource& source, PcmData* out, int* fileRate) {
    Reader reader;
    if (!reader.Open(source)) return Fail("the file cannot be opened");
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
                ok = Fail("longer than 256 MB decoded");
                break;
            }
            pcm.resize(std::min(kMaxDecodedBytes, pcm.size() + size_t(rate) * frameBytes));
        }
        int room = (int)std::min<size_t>(pcm.size() - filled, 1 << 16);
        long got = ReadPcm(&vf, pcm.data() + filled, room, channels);
        if (got < 0) {
            ok = FailOn(&reader, "its sound data is damaged");
            break;
        }
        if (got == 0) break;
        filled += (size_t)got;
    }
    ov_clear(&vf);
    if (!ok) return false;
    if (filled < frameBytes) return FailOn(&reader, "no sound in it");
    pcm.resize(filled - filled % frameBytes);

    PcmData result;
    result.bytes.swap(pcm);
    result.channels = channels;
    result.bits = 16;
    result.rate = rate;
    if (!ResampleToOutputRate(&result)) return Fail("it cannot be converted to the output rate");
    *out = std::move(result);
    if (fileRate) *fileRate = rate;
    return true;
}
}  // namespace

struct OggStream::State {
    Reader reader;
    OggVorbis_File vf{};
    bool open = false;
    // libvorbis (1.3.7) is not safe to use once it has reported a fault: a damaged setup header
    // makes it fail to set up its decoder, and a later read or seek then divides by zero. A
    // faulted decoder is never called again; the next seek opens a new one.
    bool faulted = false;
    SDL_AudioStream* resampler = nullptr;  // only when the file's rate differs from the output
    std::vector<uint8_t> pending;          // decoded, not yet delivered (file rate, file channels)
    size_t pendingPos = 0;
    bool ended = false;  // the decoder is exhausted (the resampler has been flushed)
    uint64_t putFrames = 0;        // for the resampler since the last seek (carried ones too)
    std::vector<uint8_t> carry;    // decoded frames short of the put grid, put with the next ones
    size_t grid = 1;
    uint64_t deliveredFrames = 0;  // out of it since the last seek
    uint64_t outputLimit = 0;      // what it may deliver in all once ended
    uint64_t turnFrames = 0;       // decoded since the last seek or loop point
    // Output frames (counted like deliveredFrames) where a turn of a loop ends inside what the
    // resampler holds: a voice that stops looping ends there.
    std::deque<uint64_t> turnEnds;
    ~State() {
        if (resampler) SDL_FreeAudioStream(resampler);
        if (open) ov_clear(&vf);
    }
};

OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(const EncodedSource& source) {
    t_lastError.clear();
    std::unique_ptr<OggStream> s(new OggStream());
    s->state_ = std::make_unique<State>();
    State& st = *s->state_;
    if (!st.reader.Open(source)) {
        Fail("the file cannot be opened");
        return nullptr;
    }
    if (!OpenVorbis(&st.reader, &st.vf, &s->channels_, &s->rate_, &s->totalFrames_)) return nullptr;
    st.open = true;
    if (s->rate_ != kOutputRate) {
        st.resampler = SDL_NewAudioStream(AUDIO_S16LSB, (Uint8)s->channels_, s->rate_, AUDIO_F32SYS, 2, kOutputRate);
        if (!st.resampler) {
            Fail(SDL_GetError());
            return nullptr;
        }
        st.grid = PutGrid(s->rate_);
    }
    st.pending.reserve(kPieceFrames * 4);
    return s;
}

bool OggStream::Reopen() {
    State& st = *state_;
    if (st.open) ov_clear(&st.vf);
    st.open = st.faulted = false;
    int channels = 0, rate = 0;
    uint64_t frames = 0;
    if (!st.reader.Restart() || !OpenVorbis(&st.reader, &st.vf, &channels, &rate, &frames)) return false;
    st.open = true;
    // The same bytes give the same stream; anything else is treated as a fault.
    st.faulted = channels != channels_ || rate != rate_;
    return !st.faulted;
}

bool OggStream::SeekDecoder(uint64_t frame) {
    State& st = *state_;
    // The start is reached by opening anew rather than by seeking: that needs nothing of the old
    // decoder, and it holds for a stream whose last page claims no length.
    if (frame == 0) return Reopen();
    if (frame >= totalFrames_) return false;
    if ((st.faulted || !st.open) && !Reopen()) return false;
    if (ov_pcm_seek(&st.vf, (ogg_int64_t)frame) != 0) st.faulted = true;
    return !st.faulted;
}

bool OggStream::Decode() {
    State& st = *state_;
    const size_t frameBytes = size_t(channels_) * 2;
    st.pending.resize(kPieceFrames * frameBytes);
    st.pendingPos = 0;
    long got = st.open && !st.faulted ? ReadPcm(&st.vf, st.pending.data(), (int)st.pending.size(), channels_) : 0;
    if (got < 0) st.faulted = true;
    if (got <= 0) {
        st.pending.clear();
        return false;
    }
    st.pending.resize((size_t)got - (size_t)got % frameBytes);
    st.turnFrames += st.pending.size() / frameBytes;
    return true;
}

bool OggStream::Rewind() {
    State& st = *state_;
    // A turn that gave nothing would spin for ever.
    if (st.turnFrames == 0 || !SeekDecoder(0)) return false;
    st.turnFrames = 0;
    return true;
}

int OggStream::Read(float* stereo, int frames, bool loop) {
    return state_->resampler ? ReadConverted(stereo, frames, loop) : ReadDirect(stereo, frames, loop);
}

int OggStream::ReadDirect(float* stereo, int frames, bool loop) {
    State& st = *state_;
    const size_t frameBytes = size_t(channels_) * 2;
    int done = 0;
    bool restarted = false;
    while (done < frames) {
        if (st.pendingPos >= st.pending.size()) {
            if (!st.ended && Decode()) continue;
            st.ended = true;
            // Nothing stands between the data and the output here: the start simply follows.
            if (!loop || restarted) break;
            Seek(0);
            restarted = true;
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
        restarted = false;
    }
    return done;
}

int OggStream::ReadConverted(float* stereo, int frames, bool loop) {
    State& st = *state_;
    const size_t frameBytes = size_t(channels_) * 2;
    int done = 0;
    bool restarted = false;
    while (done < frames) {
        if (!st.turnEnds.empty() && st.deliveredFrames >= st.turnEnds.front()) {
            if (loop) {
                st.turnEnds.pop_front();
                continue;
            }
            // No longer looping: what the resampler holds beyond here is the next turn.
            st.ended = true;
            st.outputLimit = st.deliveredFrames;
            st.turnEnds.clear();
            break;
        }
        uint64_t room = UINT64_MAX;
        if (st.ended) room = st.outputLimit - std::min(st.outputLimit, st.deliveredFrames);
        if (!st.turnEnds.empty()) room = std::min(room, st.turnEnds.front() - st.deliveredFrames);
        int avail = (int)std::min<uint64_t>(uint64_t(SDL_AudioStreamAvailable(st.resampler) / 8), room);
        if (avail > 0) {
            int n = std::min(frames - done, avail);
            int got = SDL_AudioStreamGet(st.resampler, stereo + 2 * done, n * 8) / 8;
            if (got <= 0) break;
            for (int k = 0; k < 2 * got; ++k) stereo[2 * done + k] *= 32768.0f;
            done += got;
            st.deliveredFrames += (uint64_t)got;
            restarted = false;
            continue;
        }
        if (st.ended) {
            // Looping was switched on after the end had been reached: start again.
            if (!loop || restarted) break;
            Seek(0);
            restarted = true;
            continue;
        }
        if (Decode()) {
            st.carry.insert(st.carry.end(), st.pending.begin(), st.pending.end());
            st.putFrames += st.pending.size() / frameBytes;
            st.pending.clear();
            const size_t whole = st.carry.size() / (st.grid * frameBytes) * (st.grid * frameBytes);
            if (whole > 0) {
                SDL_AudioStreamPut(st.resampler, st.carry.data(), (int)whole);
                st.carry.erase(st.carry.begin(), st.carry.begin() + (std::ptrdiff_t)whole);
            }
        } else if (loop && Rewind()) {
            // The start goes in right after the end, so the resampler sees one unbroken signal.
            st.turnEnds.push_back(OutputFramesFor(st.putFrames, rate_));
        } else {
            st.ended = true;
            if (!st.carry.empty()) SDL_AudioStreamPut(st.resampler, st.carry.data(), (int)st.carry.size());
            st.carry.clear();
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
    st.putFrames = st.deliveredFrames = st.outputLimit = st.turnFrames = 0;
    st.turnEnds.clear();
    st.carry.clear();
    if (st.resampler) SDL_AudioStreamClear(st.resampler);
    // At or past the end (or a failed seek) there is nothing more to deliver.
    st.ended = !SeekDecoder(frame);
}

bool OggStream::DecodesAnything() {
    t_lastError.clear();
    const bool any = Decode();
    // The decoder may be at fault now: whatever came of the piece, the start is reached anew.
    if (!any) FailOn(&state_->reader, state_->faulted ? "its sound data is damaged" : "no sound in it");
    Seek(0);
    return any;
}

bool OggStream::Finished() const {
    const State& st = *state_;
    if (!st.ended) return false;
    if (st.resampler) return st.deliveredFrames >= st.outputLimit || SDL_AudioStreamAvailable(st.resampler) == 0;
    return st.pendingPos >= st.pending.size();
}

uint64_t OggStream::Tell() const {
    const State& st = *state_;
    if (!st.open) return 0;
    ogg_int64_t at = ov_pcm_tell(const_cast<OggVorbis_File*>(&st.vf));
    if (at < 0) return 0;
    uint64_t pendingFrames = (st.pending.size() - std::min(st.pendingPos, st.pending.size())) / (size_t(channels_) * 2);
    return (uint64_t)at > pendingFrames ? (uint64_t)at - pendingFrames : 0;
}

}  // namespace platform::snd

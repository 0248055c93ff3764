// FSOUND_ over the shared mixer. Handles are checked against the live sets, so a stale or
// foreign pointer is refused instead of being followed. Every voice change holds the mixer lock.
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/fmod.h"
#include "platform/sound_device.h"
#include "platform/sound_ogg.h"

using platform::snd::GlobalMixer;
using platform::snd::kChannelCount;
using platform::snd::kOutputRate;
using platform::snd::Voice;

// pcm has been converted to the output rate at load time. fileRate keeps the source's own rate, so
// positions that callers give in file frames can be converted in both directions.
struct FSOUND_SAMPLE {
    platform::snd::PcmData pcm;  // at the output rate
    int fileRate = kOutputRate;  // the default frequency positions are given in
    bool loop = false;
};

struct FSOUND_STREAM {
    std::unique_ptr<platform::snd::OggStream> decoder;
    bool loop = false;
    int channel = -1;  // the channel it was last started on
};

namespace {
bool g_initialised = false;
// Kept per thread, so a load's reason is read back through LastSoundLoadError on the thread that
// made the load.
thread_local std::string t_lastLoadError;
// Every sample and stream handed out stays in these sets until it is freed. Live refuses any
// pointer not in them, null included.
std::set<FSOUND_SAMPLE*> g_samples;
std::set<FSOUND_STREAM*> g_streams;

using Guard = std::lock_guard<std::mutex>;

bool ValidChannel(int channel) { return channel >= 0 && channel < kChannelCount; }
bool Live(FSOUND_SAMPLE* s) { return s && g_samples.count(s); }
bool Live(FSOUND_STREAM* s) { return s && g_streams.count(s); }

// When both bits are set, FSOUND_LOOP_OFF wins.
bool LoopFromMode(unsigned int mode) { return (mode & FSOUND_LOOP_NORMAL) && !(mode & FSOUND_LOOP_OFF); }

// The encoded bytes a call names: a path, or `length` bytes in memory from `offset` on.
bool SourceFrom(const char* nameOrData, unsigned int mode, int offset, int length,
                platform::snd::EncodedSource* source) {
    // In memory mode, length counts from nameOrData, not from offset: length 100 with offset 20
    // gives the 80 bytes starting at nameOrData + 20. An offset at or past length, or a length
    // that is not positive, is refused; a path must not be empty.
    if (!nameOrData) return false;
    if (mode & FSOUND_LOADMEMORY) {
        if (length <= 0 || offset < 0 || offset >= length) return false;
        source->data = reinterpret_cast<const uint8_t*>(nameOrData) + offset;
        source->size = size_t(length - offset);
        return true;
    }
    source->path = nameOrData;
    return !source->path.empty();
}

// Resolves FSOUND_FREE to the first idle channel; the caller holds the lock.
int ChooseChannel(int channel) {
    // A named channel is taken even when it is busy, and callers clear its voice before reuse.
    // With FSOUND_FREE and all kChannelCount channels busy, the result is -1.
    if (channel != FSOUND_FREE) return ValidChannel(channel) ? channel : -1;
    for (int i = 0; i < kChannelCount; ++i)
        if (!GlobalMixer().Channel(i).active) return i;
    return -1;
}

// Voices are stopped first, under the lock, so the audio thread no longer reads the decoder by the
// time it is deleted.
void DeleteStream(FSOUND_STREAM* stream) {
    {
        Guard guard(GlobalMixer().Lock());
        GlobalMixer().StopOwner(stream);
    }
    g_streams.erase(stream);
    delete stream;
}

void DeleteSample(FSOUND_SAMPLE* sample) {
    {
        Guard guard(GlobalMixer().Lock());
        GlobalMixer().StopOwner(sample);
    }
    g_samples.erase(sample);
    delete sample;
}
}  // namespace

void FSOUND_SetHWND(void*) {}

signed char FSOUND_Init(int, int, unsigned int) {
    // A repeated Init does not open the output a second time, so the one CloseOutput in
    // FSOUND_Close balances it.
    if (g_initialised) return 1;
    if (!platform::snd::OpenOutput()) return 0;
    g_initialised = true;
    return 1;
}

void FSOUND_Close() {
    if (!g_initialised) return;
    while (!g_streams.empty()) DeleteStream(*g_streams.begin());
    while (!g_samples.empty()) DeleteSample(*g_samples.begin());
    {
        // Once all sounds are freed, each channel is also reset, clearing whatever settings it
        // still held.
        Guard guard(GlobalMixer().Lock());
        for (int i = 0; i < kChannelCount; ++i) GlobalMixer().Channel(i).Clear();
    }
    platform::snd::CloseOutput();
    g_initialised = false;
}

namespace {
// The start of a load: whether there is output and a source. A load refused here read no bytes, so
// it has no reason to give.
bool StartLoad(const char* nameOrData, unsigned int mode, int offset, int length, platform::snd::EncodedSource* source) {
    // Cleared first, so a load refused before any decoding leaves an empty reason.
    t_lastLoadError.clear();
    return g_initialised && SourceFrom(nameOrData, mode, offset, length, source);
}

// A load that gave sound: what of its bytes the decoder has to pass over is kept for the caller.
template <class T>
T* Loaded(T* loaded, const platform::snd::EncodedSource& source) {
    // Set on success too, to whatever OggDamage reports for the source.
    t_lastLoadError = platform::snd::OggDamage(source);
    return loaded;
}

// What the decoder said, for a load that gave nothing.
template <class T>
T* DecoderFailed() {
    t_lastLoadError = platform::snd::LastOggError();
    if (t_lastLoadError.empty()) t_lastLoadError = "the decoder gave no sound";
    return nullptr;
}
}  // namespace

FSOUND_STREAM* FSOUND_Stream_Open(const char* nameOrData, unsigned int mode, int offset, int length) {
    platform::snd::EncodedSource source;
    if (!StartLoad(nameOrData, mode, offset, length, &source)) return nullptr;
    auto decoder = platform::snd::OggStream::Open(source);
    // A stream that could never be heard is refused now, while the caller can still say which it is.
    if (!decoder || !decoder->DecodesAnything()) return DecoderFailed<FSOUND_STREAM>();
    FSOUND_STREAM* stream = new FSOUND_STREAM();
    stream->decoder = std::move(decoder);
    stream->loop = LoopFromMode(mode);
    g_streams.insert(stream);
    return Loaded(stream, source);
}

int FSOUND_Stream_GetLength(FSOUND_STREAM* stream) {
    if (!Live(stream)) return 0;
    // Samples are 16-bit, so 44100 stereo frames are 176400 bytes. A length past the int range is
    // clamped to its maximum.
    uint64_t bytes = stream->decoder->TotalFrames() * uint64_t(stream->decoder->Channels()) * 2;
    return bytes > 0x7fffffffu ? 0x7fffffff : (int)bytes;
}

int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream) {
    if (!Live(stream)) return 0;
    // For example, 88200 frames at 44100 Hz give 2000 ms.
    uint64_t ms = stream->decoder->TotalFrames() * 1000u / uint64_t(stream->decoder->Rate());
    return ms > 0x7fffffffu ? 0x7fffffff : (int)ms;
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    if (!Live(stream)) return -1;
    Guard guard(GlobalMixer().Lock());
    int ch = ChooseChannel(channel);
    if (ch < 0) return -1;
    // A stream has one read position, so it plays on one channel at a time.
    if (ValidChannel(stream->channel) && GlobalMixer().Channel(stream->channel).owner == stream)
        GlobalMixer().Channel(stream->channel).Clear();
    // The earlier channel is cleared only while this stream still owns it, because another sound
    // may have taken it since. A stream that played to its end starts over; otherwise it goes on
    // from its read position.
    if (stream->decoder->Finished()) stream->decoder->Seek(0);
    Voice& v = GlobalMixer().Channel(ch);
    v.Clear();
    v.owner = stream;
    v.stream = stream->decoder.get();
    v.loop = stream->loop;
    v.active = true;
    stream->channel = ch;
    return ch;
}

signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
    if (!Live(stream)) return 0;
    Guard guard(GlobalMixer().Lock());
    GlobalMixer().StopOwner(stream);
    // Stopping also rewinds, so the next Play starts from the beginning.
    stream->decoder->Seek(0);
    return 1;
}

signed char FSOUND_Stream_SetMode(FSOUND_STREAM* stream, unsigned int mode) {
    if (!Live(stream)) return 0;
    Guard guard(GlobalMixer().Lock());
    stream->loop = LoopFromMode(mode);
    if (ValidChannel(stream->channel)) {
        Voice& v = GlobalMixer().Channel(stream->channel);
        // The voice changes only while the channel still plays this stream; otherwise the new mode
        // takes effect at the next Play.
        if (v.owner == stream) v.loop = stream->loop;
    }
    return 1;
}

signed char FSOUND_Stream_SetPosition(FSOUND_STREAM* stream, unsigned int bytes) {
    if (!Live(stream)) return 0;
    Guard guard(GlobalMixer().Lock());
    // Bytes of 16-bit output become frames: 4000 bytes of stereo is frame 1000.
    stream->decoder->Seek(bytes / (unsigned)(stream->decoder->Channels() * 2));
    return 1;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    if (!Live(stream)) return 0;
    DeleteStream(stream);
    return 1;
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int, const char* nameOrData, unsigned int mode, int offset, int length) {
    platform::snd::EncodedSource source;
    if (!StartLoad(nameOrData, mode, offset, length, &source)) return nullptr;
    // Held in a unique_ptr so that a failed decode frees it; it is released only once it is in the
    // live set.
    auto sample = std::make_unique<FSOUND_SAMPLE>();
    if (!platform::snd::DecodeOggWhole(source, &sample->pcm, &sample->fileRate)) return DecoderFailed<FSOUND_SAMPLE>();
    sample->loop = LoopFromMode(mode);
    g_samples.insert(sample.get());
    return Loaded(sample.release(), source);
}

signed char FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority) {
    if (!Live(sample)) return 0;
    // Only the frequency comes from the sample; volume, pan and priority are fixed values.
    if (frequency) *frequency = sample->fileRate;
    if (volume) *volume = 255;
    if (pan) *pan = 128;
    if (priority) *priority = 255;
    return 1;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    // Unknown or already freed pointers are ignored.
    if (Live(sample)) DeleteSample(sample);
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
    if (!Live(sample)) return -1;
    Guard guard(GlobalMixer().Lock());
    int ch = ChooseChannel(channel);
    if (ch < 0) return -1;
    Voice& v = GlobalMixer().Channel(ch);
    // A sample keeps no position of its own, so the same sample can play on several channels at
    // once, each from its start.
    v.Clear();
    v.owner = sample;
    v.pcm = &sample->pcm;
    v.loop = sample->loop;
    v.active = true;
    return ch;
}

signed char FSOUND_StopSound(int channel) {
    if (!ValidChannel(channel)) return 0;
    Guard guard(GlobalMixer().Lock());
    GlobalMixer().Channel(channel).Clear();
    return 1;
}

signed char FSOUND_IsPlaying(int channel) {
    if (!ValidChannel(channel)) return 0;
    Guard guard(GlobalMixer().Lock());
    return GlobalMixer().Channel(channel).active ? 1 : 0;
}

signed char FSOUND_SetPaused(int channel, signed char paused) {
    if (!ValidChannel(channel)) return 0;
    Guard guard(GlobalMixer().Lock());
    Voice& v = GlobalMixer().Channel(channel);
    // A channel with no owner has nothing to pause, so the call is refused.
    if (!v.owner) return 0;
    v.paused = paused != 0;
    return 1;
}

signed char FSOUND_SetVolume(int channel, int volume) {
    if (!ValidChannel(channel)) return 0;
    Guard guard(GlobalMixer().Lock());
    // Clamped to 0..255: 300 becomes 255, and -5 becomes 0.
    GlobalMixer().Channel(channel).volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    return 1;
}

int FSOUND_GetVolume(int channel) {
    if (!ValidChannel(channel)) return 0;
    Guard guard(GlobalMixer().Lock());
    return GlobalMixer().Channel(channel).volume;
}

signed char FSOUND_SetLoopMode(int channel, unsigned int mode) {
    if (!ValidChannel(channel)) return 0;
    Guard guard(GlobalMixer().Lock());
    Voice& v = GlobalMixer().Channel(channel);
    // As with pausing, a channel with no owner is refused.
    if (!v.owner) return 0;
    v.loop = LoopFromMode(mode);
    return 1;
}

signed char FSOUND_SetCurrentPosition(int channel, unsigned int frames) {
    if (!ValidChannel(channel)) return 0;
    Guard guard(GlobalMixer().Lock());
    Voice& v = GlobalMixer().Channel(channel);
    if (v.stream) {
        // For a stream, the frame count goes straight to the decoder without any rate conversion.
        v.stream->Seek(frames);
        return 1;
    }
    // Makes sure the owner is still a live sample before its fileRate is read.
    if (!v.pcm || !Live(static_cast<FSOUND_SAMPLE*>(const_cast<void*>(v.owner)))) return 0;
    const FSOUND_SAMPLE* sample = static_cast<const FSOUND_SAMPLE*>(v.owner);
    // Frames at the file's rate to frames of the data held at the output rate.
    uint64_t at = uint64_t(frames) * uint64_t(v.pcm->rate) / uint64_t(sample->fileRate);
    uint64_t total = v.pcm->Frames();
    v.position = (at < total ? at : total) << 32;
    return 1;
}

namespace platform {
// The text stays valid until the calling thread's next load.
const char* LastSoundLoadError() { return t_lastLoadError.c_str(); }

// Streams report bytes of 16-bit output. Samples report frames at the file's rate: output frame
// 2000 of a 22050 Hz sample gives 1000. The result is -1 for a bad channel or one with neither a
// stream nor a sample.
long long SoundChannelPosition(int channel) {
    if (!ValidChannel(channel)) return -1;
    Guard guard(GlobalMixer().Lock());
    const Voice& v = GlobalMixer().Channel(channel);
    if (v.stream) {
        const auto* decoder = static_cast<const snd::OggStream*>(v.stream);
        return (long long)(decoder->Tell() * uint64_t(decoder->Channels()) * 2);
    }
    if (v.pcm) {
        const FSOUND_SAMPLE* sample = static_cast<const FSOUND_SAMPLE*>(v.owner);
        return (long long)((v.position >> 32) * uint64_t(sample->fileRate) / uint64_t(v.pcm->rate));
    }
    return -1;
}
}  // namespace platform

// Sound figures: the CPU cost of mixing 32 voices (one stream decoding in the mix, 31 samples,
// some looping, volumes changing) over 60 s of audio, and the time to load a 60 s OGG as a
// sample against libvorbisfile decoding it alone.
#include <time.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/fmod.h"
#include "platform/sound_device.h"
#include "tools/lib/oggwriter.h"

namespace {

// Process CPU time rather than wall time, so waits and other processes do not count; every figure
// this benchmark prints is CPU seconds taken from here.
double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Read position over an OGG held in memory, passed to the vorbisfile callbacks; the vector is not
// owned and must outlive the decode.
struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};
// Works like fread: it copies whole items only, clamped to what remains, and returns 0 at the end,
// which ends ov_read. Example: 10 bytes left, size 4, count 3 gives n = min(3, 2) = 2, so 8 bytes
// are copied.
size_t Read(void* out, size_t size, size_t count, void* source) {
    Memory* m = static_cast<Memory*>(source);
    size_t n = std::min(count, (m->bytes->size() - m->pos) / size);
    std::memcpy(out, m->bytes->data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}
// Works like fseek: anything other than SEEK_SET or SEEK_CUR counts from the end. A target before
// the start or past the end returns -1 and leaves pos unchanged; seeking exactly to the end is
// allowed.
int Seek(void* source, ogg_int64_t offset, int whence) {
    Memory* m = static_cast<Memory*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (ogg_int64_t)m->pos : (ogg_int64_t)m->bytes->size();
    if (base + offset < 0 || base + offset > (ogg_int64_t)m->bytes->size()) return -1;
    m->pos = size_t(base + offset);
    return 0;
}
long Tell(void* source) { return (long)static_cast<Memory*>(source)->pos; }

// libvorbisfile alone: every frame decoded into a scratch buffer.
double DecodeAlone(const std::vector<uint8_t>& ogg) {
    double start = CpuSeconds();
    Memory m{&ogg, 0};
    OggVorbis_File vf;
    // The fields are read, seek, close and tell; close is null, so ov_clear leaves the caller's
    // vector alone.
    ov_callbacks cb = {Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return -1.0;
    std::vector<char> scratch(65536);
    int link = 0;
    // Decodes to little-endian (0), 16-bit (2), signed (1) samples and throws them away, stopping
    // at the end (0) or on an error (negative).
    while (ov_read(&vf, scratch.data(), (int)scratch.size(), 0, 2, 1, &link) > 0) {
    }
    ov_clear(&vf);
    return CpuSeconds() - start;
}

double LoadAsSample(const std::vector<uint8_t>& ogg) {
    double start = CpuSeconds();
    FSOUND_SAMPLE* s = FSOUND_Sample_Load(FSOUND_FREE, (const char*)ogg.data(), FSOUND_LOADMEMORY, 0, (int)ogg.size());
    // Measured before the null check, so freeing the sample is never part of the time.
    double spent = CpuSeconds() - start;
    if (!s) return -1.0;
    FSOUND_Sample_Free(s);
    return spent;
}

}  // namespace

int main() {
    platform::SetSoundOutput(platform::SoundOutput::Pumped);
    if (!FSOUND_Init(44100, 32, 0)) {
        std::printf("no sound output\n");
        return 1;
    }
    std::printf("making fixtures...\n");
    std::vector<uint8_t> music = tools::MakeSineOgg(2, 44100, 60.0, 330.0, 0.3);
    std::vector<FSOUND_SAMPLE*> samples;
    for (int i = 0; i < 31; ++i) {
        std::vector<uint8_t> ogg = tools::MakeSineOgg(1 + i % 2, i % 3 == 0 ? 22050 : 44100, 0.5 + (i % 5) * 0.5,
                                                      200.0 + 37.0 * i, 0.05);
        samples.push_back(
            FSOUND_Sample_Load(FSOUND_FREE, (const char*)ogg.data(), FSOUND_LOADMEMORY, 0, (int)ogg.size()));
    }
    FSOUND_STREAM* stream =
        FSOUND_Stream_Open((const char*)music.data(), FSOUND_LOADMEMORY, 0, (int)music.size());
    // The stream takes channel 0 and the 31 samples take channels 1 to 31: that is the 32 voices
    // given to FSOUND_Init.
    FSOUND_Stream_Play(0, stream);
    for (int i = 0; i < 31; ++i) {
        FSOUND_PlaySound(i + 1, samples[(size_t)i]);
        if (i % 3 == 0) FSOUND_SetLoopMode(i + 1, FSOUND_LOOP_NORMAL);
    }

    // 60 s at 44100 frames per second, mixed 1024 frames at a time; out holds two int16 values per
    // frame.
    const int seconds = 60, block = 1024;
    const int total = seconds * 44100;
    std::vector<int16_t> out(size_t(block) * 2);
    int sinceStep = 0, step = 0;
    double start = CpuSeconds();
    // 2,646,000 frames take 2584 pumps, which is 16 frames more than 60 s.
    for (int done = 0; done < total; done += block) {
        platform::PumpSound(block, out.data());
        sinceStep += block;
        // 882 frames is 0.02 s at 44100, but each block is 1024 frames, so this runs on every
        // pump, once per about 23 ms.
        if (sinceStep >= 882) {  // what the game's 0.02 s update does: fades, restarts
            sinceStep = 0;
            ++step;
            // Channels 1, 5, 9 up to 29, which is 8 voices; at step 1, channel 1 gets (7 + 13) %
            // 256 = 20.
            for (int ch = 1; ch < 32; ch += 4) FSOUND_SetVolume(ch, (step * 7 + ch * 13) % 256);
            // Any sample that has finished is started again, so about 32 voices stay busy.
            for (int ch = 1; ch < 32; ++ch)
                if (!FSOUND_IsPlaying(ch)) FSOUND_PlaySound(ch, samples[(size_t)ch - 1]);
        }
    }
    double mixSeconds = CpuSeconds() - start;
    // ms per second of audio is the CPU seconds times 1000 over 60; the share of one core is the
    // same CPU seconds over 60, as a percentage.
    std::printf("mix: 32 voices, %d s of audio in %.3f s CPU: %.2f ms per second of audio, %.2f%% of one core"
                " (target < 2%%)\n",
                seconds, mixSeconds, mixSeconds * 1000.0 / seconds, mixSeconds * 100.0 / seconds);

    // Keeps the fastest of three runs of each, so noise does not inflate the ratio; 1e9 is only
    // the starting value for min.
    double alone = 1e9, loaded = 1e9;
    for (int i = 0; i < 3; ++i) {
        alone = std::min(alone, DecodeAlone(music));
        loaded = std::min(loaded, LoadAsSample(music));
    }
    std::printf("load: 60 s stereo OGG as a sample %.3f s, libvorbisfile decode alone %.3f s: %.2fx (target <= 1.2x)\n",
                loaded, alone, loaded / alone);

    FSOUND_Close();
    return 0;
}

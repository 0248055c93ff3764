// The DirectSound subset and the RIFF WAVE layout reader, over the pumped mixer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dsound.h"
#include "platform/sound_wave.h"
#include "sound_fixtures.h"
#include "support/ProcessReset.h"

using namespace soundtest;

namespace {

// Each test gets a device on the pumped output at priority level. Every buffer made through Create
// is recorded so that TearDown can release it.
class SoundDSound : public ::testing::Test {
protected:
    // Process state is reset first so that an earlier test's output choice or buffers cannot leak
    // in. The pumped output must be chosen before DirectSoundCreate8, which fails with
    // DSERR_NODRIVER when the output is None.
    void SetUp() override {
        twtest::ResetProcessState();
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
        ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        // Buffers are released before the device that made them. A test that releases a buffer
        // itself must also erase it from buffers, or it is released twice here.
        for (auto* b : buffers) b->Release();
        if (ds) ds->Release();
        twtest::ResetProcessState();
    }

    // Builds a plain PCM format from the arguments. For example, 2 channels of 8 bits at 8000 Hz
    // give nBlockAlign 2 and nAvgBytesPerSec 16000. It returns null when creation fails, and the
    // HRESULT goes to result when one is asked for.
    IDirectSoundBuffer* Create(int channels, int bits, int rate, DWORD bytes, DWORD flags = DSBCAPS_CTRLVOLUME,
                               HRESULT* result = nullptr) {
        WAVEFORMATEX f{};
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = (WORD)channels;
        f.nSamplesPerSec = (DWORD)rate;
        f.wBitsPerSample = (WORD)bits;
        f.nBlockAlign = (WORD)(channels * bits / 8);
        f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
        DSBUFFERDESC d{};
        d.dwSize = sizeof(d);
        d.dwFlags = flags;
        d.dwBufferBytes = bytes;
        d.lpwfxFormat = &f;
        d.guid3DAlgorithm = DS3DALG_DEFAULT;
        IDirectSoundBuffer* b = nullptr;
        HRESULT hr = ds->CreateSoundBuffer(&d, &b, nullptr);
        if (result) *result = hr;
        // Only a buffer that was actually made is kept, so each one is released once.
        if (b) buffers.push_back(b);
        return b;
    }

    // Fills a 16-bit mono buffer with frame i = value(i).
    template <typename F>
    void Fill16(IDirectSoundBuffer* b, DWORD frames, F value) {
        void* p1 = nullptr;
        DWORD n1 = 0;
        // DSBLOCK_ENTIREBUFFER ignores the offset and size and hands back the whole buffer in the
        // first region.
        ASSERT_EQ(b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        // The caller passes half the byte count the buffer was created with, since each mono
        // 16-bit frame is two bytes. A failing ASSERT here returns from this helper only, not from
        // the test.
        ASSERT_EQ(n1, frames * 2);
        int16_t* s = static_cast<int16_t*>(p1);
        for (DWORD i = 0; i < frames; ++i) s[i] = (int16_t)value(i);
        ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
    }

    // The result of GetStatus is ignored. s starts at 0, so a failed call reads as stopped.
    DWORD Status(IDirectSoundBuffer* b) {
        DWORD s = 0;
        b->GetStatus(&s);
        return s;
    }

    IDirectSound8* ds = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

using SoundDSoundOutput = twtest::CleanProcessTest;

}  // namespace

TEST_F(SoundDSoundOutput, CreateFailsWithoutAnOutput) {
    platform::SetSoundOutput(platform::SoundOutput::None);
    IDirectSound8* ds = reinterpret_cast<IDirectSound8*>(1);
    // ds is seeded with a non-null value so the check below proves the call wrote null back.
    EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
}

TEST_F(SoundDSoundOutput, ProgramResourcesAreNotFound) {
    EXPECT_EQ(FindResourceW(nullptr, L"bell", L"WAVE"), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, L"bell", L"WAV"), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

// 24-bit, three-channel and 50 Hz formats are refused as bad formats. A two-byte buffer is refused
// as an invalid parameter instead. 8-bit stereo and 16-bit mono at 22050 Hz are accepted.
TEST_F(SoundDSound, RefusesFormatsItCannotPlay) {
    struct Case {
        int channels, bits, rate;
        DWORD bytes;
        HRESULT expected;
    };
    const Case cases[] = {
        {1, 24, 44100, 300, DSERR_BADFORMAT}, {3, 16, 44100, 600, DSERR_BADFORMAT}, {1, 16, 50, 100, DSERR_BADFORMAT},
        {1, 16, 44100, 2, DSERR_INVALIDPARAM}, {2, 8, 8000, 100, DS_OK},          {1, 16, 22050, 1000, DS_OK},
    };
    for (const Case& c : cases) {
        HRESULT hr = 0;
        Create(c.channels, c.bits, c.rate, c.bytes, DSBCAPS_CTRLVOLUME, &hr);
        EXPECT_EQ(hr, c.expected) << c.channels << "ch " << c.bits << "bit " << c.rate;
    }
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    d.dwBufferBytes = 100;
    IDirectSoundBuffer* b = nullptr;
    // A description with no format pointer is a bad format, while a null description is an invalid
    // parameter.
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DSERR_BADFORMAT);  // no format
    EXPECT_EQ(ds->CreateSoundBuffer(nullptr, &b, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundDSound, PlaysWhatWasWrittenOnceThenStops) {
    // 2000 bytes hold 1000 frames valued i*10. Pump returns interleaved stereo, so out[2*n] is the
    // left side of frame n and out[2*n+1] the right. The mono sound reaches both sides at full
    // level.
    IDirectSoundBuffer* b = Create(1, 16, 44100, 2000);
    Fill16(b, 1000, [](DWORD i) { return int(i) * 10; });
    EXPECT_EQ(Status(b), 0u);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(b), (DWORD)DSBSTATUS_PLAYING);
    auto out = Pump(1200);
    EXPECT_EQ(out[2 * 500], 5000);
    EXPECT_EQ(out[2 * 500 + 1], 5000);
    EXPECT_EQ(out[2 * 999], 9990);
    // Past frame 999 the mix is silent. The status drops to 0 because a play without looping ends
    // at the buffer's end.
    EXPECT_EQ(out[2 * 1000], 0);
    EXPECT_EQ(Status(b), 0u);
    b->Play(0, 0, 0);  // after its end it starts over
    out = Pump(10);
    EXPECT_EQ(out[2 * 5], 50);
}

TEST_F(SoundDSound, NewBuffersHoldSilenceInTheirFormat) {
    IDirectSoundBuffer* eight = Create(1, 8, 44100, 100);
    void* p = nullptr;
    DWORD n = 0;
    ASSERT_EQ(eight->Lock(0, 100, &p, &n, nullptr, nullptr, 0), DS_OK);
    // 8-bit PCM is unsigned, so 0x80 is its silence. Such a buffer therefore mixes to an RMS of 0.
    EXPECT_EQ(static_cast<uint8_t*>(p)[50], 0x80);
    eight->Unlock(p, n, nullptr, 0);
    eight->Play(0, 0, 0);
    auto out = Pump(50);
    EXPECT_EQ(Rms(out), 0.0);
}

TEST_F(SoundDSound, LoopingStopAndPositionInBytes) {
    // 100 frames valued i. Looping through 1030 frames ends at 1030 mod 100 = 30, which is 60
    // bytes, because the position is reported in bytes.
    IDirectSoundBuffer* b = Create(1, 16, 44100, 200);
    Fill16(b, 100, [](DWORD i) { return int(i); });
    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Status(b), DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    Pump(1030);
    EXPECT_EQ(Status(b), DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    EXPECT_EQ(platform::SoundBufferPosition(b), 60u);  // frame 30
    b->Stop();
    Pump(500);
    // Stop keeps the position, and pumping while stopped does not move it. The next Play resumes
    // from frame 30.
    EXPECT_EQ(platform::SoundBufferPosition(b), 60u);
    b->Play(0, 0, 0);
    auto out = Pump(3);
    EXPECT_EQ(out[0], 30);
    // Byte 20 is frame 10. Position 200 equals the buffer size and is refused.
    ASSERT_EQ(b->SetCurrentPosition(20), DS_OK);
    out = Pump(1);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(b->SetCurrentPosition(200), DSERR_INVALIDPARAM);
}

TEST_F(SoundDSound, VolumePanAndFrequencyNeedTheirControlFlags) {
    // With no control flags, volume, pan and frequency all report DSERR_CONTROLUNAVAIL.
    IDirectSoundBuffer* plain = Create(1, 16, 44100, 200, 0);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(22050), DSERR_CONTROLUNAVAIL);

    IDirectSoundBuffer* b =
        Create(1, 16, 44100, 20000, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY);
    Fill16(b, 10000, [](DWORD) { return 10000; });
    // Volume is in hundredths of a decibel. -600 gives a gain of 10^(-0.3), about 0.501, so 10000
    // mixes to about 5012.
    ASSERT_EQ(b->SetVolume(-600), DS_OK);  // -6 dB: about half
    LONG v = 0;
    b->GetVolume(&v);
    EXPECT_EQ(v, -600);
    b->Play(0, 0, 0);
    auto out = Pump(10);
    EXPECT_NEAR(out[0], 10000 * std::pow(10.0, -0.3), 2);
    b->SetVolume(DSBVOLUME_MIN);
    EXPECT_EQ(Pump(10)[0], 0);
    // Volumes above 0 are out of range.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    b->SetVolume(0);
    // Full right pan silences the left side and leaves the right at full level.
    b->SetPan(DSBPAN_RIGHT);
    out = Pump(10);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 10000);
    b->SetPan(-2000);  // left: the right side drops by 20 dB
    out = Pump(10);
    EXPECT_EQ(out[0], 10000);
    EXPECT_NEAR(out[1], 1000, 1);
    b->SetPan(0);
    // The position is reset so that the 10000 frames are timed from their start.
    b->SetCurrentPosition(0);
    ASSERT_EQ(b->SetFrequency(22050), DS_OK);  // half speed: twice as long
    // At 22050 Hz against the 44100 Hz mix, 10000 frames last 20000 output frames. After 15000 the
    // buffer is still playing, and after 25000 in all it has stopped.
    out = Pump(15000);
    EXPECT_EQ(Status(b) & DSBSTATUS_PLAYING, (DWORD)DSBSTATUS_PLAYING);
    out = Pump(10000);
    EXPECT_EQ(Status(b), 0u);
    EXPECT_EQ(b->SetFrequency(50), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
}

TEST_F(SoundDSound, DuplicatesShareDataButPlayOnTheirOwn) {
    // The duplicate is made before Fill16, so the data written through the original reaches it
    // too.
    IDirectSoundBuffer* b = Create(1, 16, 44100, 2000);
    IDirectSoundBuffer* d = nullptr;
    ASSERT_EQ(ds->DuplicateSoundBuffer(b, &d), DS_OK);
    buffers.push_back(d);
    Fill16(b, 1000, [](DWORD) { return 1000; });
    b->Play(0, 0, 0);
    Pump(500);
    d->Play(0, 0, 0);
    auto out = Pump(100);
    EXPECT_EQ(out[0], 2000);  // both play the data written through the original
    // The original has played 500 + 100 frames, which is 1200 bytes. The duplicate has played 100
    // frames, which is 200 bytes.
    EXPECT_EQ(platform::SoundBufferPosition(b), 1200u);
    EXPECT_EQ(platform::SoundBufferPosition(d), 200u);
    b->Release();  // the duplicate keeps the data alive
    // The original is the first entry, and it is removed so TearDown does not release it again.
    buffers.erase(buffers.begin());
    out = Pump(100);
    EXPECT_EQ(out[0], 1000);

    // A buffer created with DSBCAPS_CTRLFX cannot be duplicated, and the out pointer is left null.
    IDirectSoundBuffer* fx = Create(1, 16, 44100, 200, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFX);
    IDirectSoundBuffer* none = nullptr;
    EXPECT_EQ(ds->DuplicateSoundBuffer(fx, &none), DSERR_INVALIDCALL);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SoundDSound, LockWrapsAroundTheEndAndRefusesNesting) {
    IDirectSoundBuffer* b = Create(1, 8, 44100, 100);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // A 20-byte lock at offset 90 of a 100-byte buffer wraps. It gives 10 bytes at the end (90 to
    // 99) and 10 at the start (0 to 9).
    ASSERT_EQ(b->Lock(90, 20, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 10u);
    EXPECT_EQ(n2, 10u);
    void* q = nullptr;
    DWORD m = 0;
    // A second Lock while the first is held is refused.
    EXPECT_EQ(b->Lock(0, 10, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    std::memset(p1, 0xFF, n1);
    std::memset(p2, 0x00, n2);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    b->SetCurrentPosition(5);
    b->Play(0, 0, 0);
    auto out = Pump(100);
    // 8-bit samples mix as (v - 128) * 256. Buffer byte 5 was written 0x00 and gives -32768; bytes
    // 90 to 99 were written 0xFF and give 32512.
    EXPECT_EQ(out[2 * 0], -128 * 256);  // frame 5
    EXPECT_EQ(out[2 * 5], 0);           // frame 10 was never written: silence
    EXPECT_EQ(out[2 * 85], 127 * 256);  // frame 90
    // Offset 100 equals the buffer size and is refused.
    EXPECT_EQ(b->Lock(100, 1, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(SoundDSound, LostBufferRestoresAfterFailuresAndLosesItsContents) {
    IDirectSoundBuffer* b = Create(1, 16, 44100, 200);
    Fill16(b, 100, [](DWORD) { return 500; });
    // The buffer is marked lost. The sequence below shows the first two Restore calls failing
    // before the third succeeds.
    platform::SetSoundBufferLost(b, 2);
    EXPECT_EQ(Status(b), (DWORD)DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DS_OK);
    EXPECT_EQ(Status(b), 0u);
    b->Play(0, 0, 0);
    // After restoring, the earlier 500s are gone and the buffer mixes silence.
    EXPECT_EQ(Pump(10)[0], 0);
}

// ---- RIFF WAVE layout

namespace {
// One RIFF WAVE built from recipe, then cut short by cut bytes. ok says whether the parser must
// accept it.
struct WaveCase {
    const char* name;
    WaveRecipe recipe;
    size_t cut = 0;  // bytes dropped from the end
    bool ok;
};

// Each case alters one field of a valid 400-byte recipe, so a rejection points at that field
// alone.
std::vector<WaveCase> WaveCases() {
    WaveRecipe pcm16;
    pcm16.data = std::vector<uint8_t>(400, 1);
    WaveRecipe pcm8 = pcm16;
    pcm8.bits = 8;
    pcm8.channels = 2;
    pcm8.data = std::vector<uint8_t>(31, 0x80);  // odd: padded
    WaveRecipe adpcm = pcm16;
    adpcm.formatTag = 2;
    // The first two bytes are the little-endian extra count (cbSize = 2), followed by those two
    // extra bytes.
    adpcm.extra = {2, 0, 0xAA, 0xBB};
    WaveRecipe adpcmShortExtra = adpcm;
    // Claims nine extra bytes when only two follow.
    adpcmShortExtra.extra = {9, 0, 0xAA, 0xBB};
    WaveRecipe adpcmNoCount = adpcm;
    adpcmNoCount.extra = {};
    WaveRecipe dataLies = pcm16;
    // One byte more than the 400 present.
    dataLies.dataSizeOverride = 401;
    WaveRecipe dataHuge = pcm16;
    // Added to the data offset, this size would wrap a 32-bit value.
    dataHuge.dataSizeOverride = 0xFFFFFFFFu;
    WaveRecipe riffLies = pcm16;
    riffLies.riffSizeOverride = 10000;
    WaveRecipe riffTiny = pcm16;
    // Too small even to hold the four-byte "WAVE" tag.
    riffTiny.riffSizeOverride = 3;
    WaveRecipe fmtShort = pcm16;
    // Shorter than the 16-byte PCM format block.
    fmtShort.fmtSizeOverride = 14;
    WaveRecipe fmtLies = pcm16;
    fmtLies.fmtSizeOverride = 5000;
    WaveRecipe empty = pcm16;
    empty.data.clear();
    return {
        {"pcm16", pcm16, 0, true},
        {"pcm8 stereo odd", pcm8, 0, true},
        {"extra format bytes", adpcm, 0, true},
        {"extra count beyond chunk", adpcmShortExtra, 0, false},
        {"non-PCM without count", adpcmNoCount, 0, false},
        {"data size lies", dataLies, 0, false},
        {"data size huge", dataHuge, 0, false},
        {"riff size lies", riffLies, 0, false},
        {"riff size tiny", riffTiny, 0, false},
        {"fmt too short", fmtShort, 0, false},
        {"fmt size lies", fmtLies, 0, false},
        {"truncated data", pcm16, 100, false},
        {"empty data chunk", empty, 0, true},
    };
}
}  // namespace

TEST(SoundRiffWave, LayoutCasesAreCheckedAgainstTheBytes) {
    for (const WaveCase& c : WaveCases()) {
        std::vector<uint8_t> bytes = MakeWave(c.recipe);
        if (c.cut) {
            // The recipe still records 400 data bytes, so the shortened file claims more than it
            // holds and must be refused.
            bytes.resize(bytes.size() - c.cut);
            // keep the header sizes as written: they now claim more than there is
        }
        // A copy of exactly the right size, so AddressSanitizer sees any read past it.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        platform::WaveLayout layout;
        bool ok = platform::ParseRiffWave(exact.get(), bytes.size(), &layout);
        EXPECT_EQ(ok, c.ok) << c.name;
        // An accepted file must report the recipe's own data size (31 for the odd case, without
        // its pad byte) and keep the data inside the bytes given.
        if (ok) {
            EXPECT_EQ(layout.dataSize, c.recipe.data.size()) << c.name;
            EXPECT_LE(layout.dataOffset + layout.dataSize, bytes.size()) << c.name;
            EXPECT_EQ(layout.format.nChannels, c.recipe.channels) << c.name;
            EXPECT_EQ(layout.format.wBitsPerSample, c.recipe.bits) << c.name;
            EXPECT_EQ(layout.format.nSamplesPerSec, (DWORD)c.recipe.rate) << c.name;
        }
    }
}

TEST(SoundRiffWave, ExtraBytesAndChunksInAnyOrder) {
    WaveRecipe adpcm;
    adpcm.formatTag = 2;
    adpcm.extra = {2, 0, 0xAA, 0xBB};
    adpcm.data = {1, 2, 3, 4};
    auto bytes = MakeWave(adpcm);
    platform::WaveLayout layout;
    ASSERT_TRUE(platform::ParseRiffWave(bytes.data(), bytes.size(), &layout));
    // cbSize is read from the chunk, and extra holds only the bytes after the count.
    EXPECT_EQ(layout.format.cbSize, 2);
    EXPECT_EQ(layout.extra, (std::vector<uint8_t>{0xAA, 0xBB}));

    // "LIST" before "fmt ", "data" before "fmt ".
    std::vector<uint8_t> b;
    // Hand-built with chunks out of the usual order. The RIFF size is written as 0 here and
    // patched once the length is known.
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "LIST");
    // A three-byte LIST chunk followed by one pad byte, so the next chunk starts on an even
    // offset.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "data");
    Put32(b, 2);
    // Stored little-endian, so the data's first byte is 0x34.
    Put16(b, 0x1234);
    // PCM, 1 channel, 8000 Hz, 16000 bytes/s, block align 2, 16 bits.
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, 8000);
    Put32(b, 16000);
    Put16(b, 2);
    Put16(b, 16);
    // The RIFF size counts everything after its own field, which is the total length minus 8.
    uint32_t riff = uint32_t(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    ASSERT_TRUE(platform::ParseRiffWave(b.data(), b.size(), &layout));
    EXPECT_EQ(layout.dataSize, 2u);
    EXPECT_EQ(b[layout.dataOffset], 0x34);
    EXPECT_EQ(layout.format.nSamplesPerSec, 8000u);

    // A header whose RIFF size of 4 covers only "WAVE", so there are no chunks. Cutting it to 11
    // bytes breaks the tag itself, and a null pointer with a nonzero size is refused too.
    const uint8_t junk[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(platform::ParseRiffWave(junk, sizeof(junk), &layout));  // no chunks
    EXPECT_FALSE(platform::ParseRiffWave(junk, 11, &layout));
    EXPECT_FALSE(platform::ParseRiffWave(nullptr, 100, &layout));
}

// The FSOUND_ layer over the global mixer, pumped without a device, with OGGs made here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sound_fixtures.h"
#include "support/ProcessReset.h"

using namespace soundtest;

namespace {

class SoundFmod : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        // Init depends on this choice, so it has to be set before FSOUND_Init. With
        // SoundOutput::None, Init fails, as the first SoundFmodOutput test shows.
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    }
    void TearDown() override {
        FSOUND_Close();
        twtest::ResetProcessState();
    }

    // With FSOUND_LOADMEMORY the name argument points at the OGG bytes and the last argument gives
    // their count. FSOUND_FREE is passed as the index. Any mode bits from the caller are kept.
    FSOUND_SAMPLE* LoadSample(const std::vector<uint8_t>& ogg, unsigned mode = FSOUND_NORMAL) {
        return FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(ogg.data()), mode | FSOUND_LOADMEMORY, 0,
                                  (int)ogg.size());
    }
    // This is the stream counterpart of LoadSample. The caller's mode bits are kept and
    // FSOUND_LOADMEMORY is added, so the vector's bytes are read in place.
    FSOUND_STREAM* OpenStream(const std::vector<uint8_t>& ogg, unsigned mode = FSOUND_NORMAL) {
        return FSOUND_Stream_Open(reinterpret_cast<const char*>(ogg.data()), mode | FSOUND_LOADMEMORY, 0,
                                  (int)ogg.size());
    }
};

// The output choice goes back to the game's own with the reset.
using SoundFmodOutput = twtest::CleanProcessTest;

}  // namespace

// When Init has failed, every later call degrades instead of failing hard: loads return null,
// PlaySound returns -1 and no channel reports playing. Close must still be callable afterwards.
TEST_F(SoundFmodOutput, InitFailsWithoutAnOutputAndEverythingStaysSilent) {
    platform::SetSoundOutput(platform::SoundOutput::None);
    EXPECT_FALSE(FSOUND_Init(44100, 32, 0));
    auto ogg = MakeSineOgg(1, 44100, 0.2, 440);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, (const char*)ogg.data(), FSOUND_LOADMEMORY, 0, (int)ogg.size()), nullptr);
    EXPECT_EQ(FSOUND_PlaySound(0, nullptr), -1);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    FSOUND_Close();
}

TEST_F(SoundFmodOutput, OpensTheDummyDeviceAndCloses) {
    // Passing 0 as the overwrite argument keeps any driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a real device would do as well
    platform::SetSoundOutput(platform::SoundOutput::Device);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    auto ogg = MakeSineOgg(2, 44100, 0.3, 440);
    FSOUND_SAMPLE* s =
        FSOUND_Sample_Load(FSOUND_FREE, (const char*)ogg.data(), FSOUND_LOADMEMORY, 0, (int)ogg.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(FSOUND_PlaySound(5, s), 5);
    EXPECT_TRUE(FSOUND_IsPlaying(5));
    FSOUND_Sample_Free(s);  // freed while the device thread may be mixing it
    // The channel stops reporting playing as soon as Free returns.
    EXPECT_FALSE(FSOUND_IsPlaying(5));
    FSOUND_Close();
}

// At 44100 Hz, 0.5 s is 22050 frames. Pumping a whole second shows the end near frame 22050,
// within 300 to allow for codec edges and the silence threshold of SoundEnd. The tone is measured
// over the first 20000 frames (2 * 20000 interleaved values), before the end.
TEST_F(SoundFmod, OneShotSamplePlaysItsLengthThenStops) {
    auto ogg = MakeSineOgg(1, 44100, 0.5, 441);
    FSOUND_SAMPLE* s = LoadSample(ogg);
    ASSERT_NE(s, nullptr);
    int freq = 0, vol = 0, pan = 0, pri = 0;
    ASSERT_TRUE(FSOUND_Sample_GetDefaults(s, &freq, &vol, &pan, &pri));
    EXPECT_EQ(freq, 44100);
    EXPECT_EQ(FSOUND_PlaySound(7, s), 7);
    auto out = Pump(44100);
    EXPECT_FALSE(FSOUND_IsPlaying(7));
    size_t end = SoundEnd(out);
    EXPECT_NEAR((double)end, 22050.0, 300.0);
    EXPECT_NEAR(Frequency(std::vector<int16_t>(out.begin(), out.begin() + 2 * 20000)), 441.0, 2.0);
}

// The sample is 11025 frames long, so frames 80000 to 88200 can only carry the tone if it has
// wrapped several times. Once loop mode is off, the turn being played finishes, and a quarter
// second plus 100 frames is enough for it to end.
TEST_F(SoundFmod, LoopingSampleStaysPlayingAndLoopModeChangesWhilePlaying) {
    auto ogg = MakeSineOgg(1, 44100, 0.25, 441);
    FSOUND_SAMPLE* s = LoadSample(ogg);
    ASSERT_NE(s, nullptr);
    FSOUND_PlaySound(0, s);
    ASSERT_TRUE(FSOUND_SetLoopMode(0, FSOUND_LOOP_NORMAL));  // after the start, as the game does
    auto out = Pump(44100 * 2);
    EXPECT_TRUE(FSOUND_IsPlaying(0));
    EXPECT_GT(Rms(out, 80000, 88200), 5000.0);
    FSOUND_SetLoopMode(0, FSOUND_LOOP_OFF);
    Pump(44100 / 4 + 100);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
}

// Positions are counted in output frames, since the file and the mixer share 44100 Hz. Two paused
// seconds add nothing and mix to exact silence while IsPlaying stays true. The 1000 frames pumped
// after resuming give 11000.
TEST_F(SoundFmod, PauseKeepsPositionAndPlayingState) {
    auto ogg = MakeSineOgg(2, 44100, 1.0, 300);
    FSOUND_SAMPLE* s = LoadSample(ogg);
    ASSERT_NE(s, nullptr);
    FSOUND_PlaySound(2, s);
    Pump(10000);
    EXPECT_EQ(platform::SoundChannelPosition(2), 10000);
    ASSERT_TRUE(FSOUND_SetPaused(2, 1));
    auto silent = Pump(44100 * 2);
    EXPECT_TRUE(FSOUND_IsPlaying(2));
    EXPECT_EQ(platform::SoundChannelPosition(2), 10000);
    EXPECT_EQ(Rms(silent), 0.0);
    FSOUND_SetPaused(2, 0);
    Pump(1000);
    EXPECT_EQ(platform::SoundChannelPosition(2), 11000);
}

TEST_F(SoundFmod, SamplePositionsAreFramesOfTheFileRate) {
    // 22.05 kHz: held at 44.1 kHz, positioned in 22.05 kHz frames, still one second long and in tune.
    auto ogg = MakeSineOgg(1, 22050, 1.0, 500);
    FSOUND_SAMPLE* s = LoadSample(ogg);
    ASSERT_NE(s, nullptr);
    int freq = 0;
    // Null is passed for each output that is not needed.
    FSOUND_Sample_GetDefaults(s, &freq, nullptr, nullptr, nullptr);
    EXPECT_EQ(freq, 22050);
    FSOUND_PlaySound(1, s);
    auto out = Pump(50000);
    // One second of 22050 Hz data lasts 44100 output frames, because it is held at the output
    // rate.
    EXPECT_NEAR((double)SoundEnd(out), 44100.0, 400.0);
    EXPECT_NEAR(Frequency(std::vector<int16_t>(out.begin() + 2000, out.begin() + 2 * 40000)), 500.0, 2.5);

    FSOUND_PlaySound(1, s);
    // Positions are in frames of the file's rate: 11025 of 22050 is half, which leaves about 22050
    // output frames.
    ASSERT_TRUE(FSOUND_SetCurrentPosition(1, 11025));  // half way
    EXPECT_EQ(platform::SoundChannelPosition(1), 11025);
    out = Pump(30000);
    EXPECT_NEAR((double)SoundEnd(out), 22050.0, 400.0);
    FSOUND_PlaySound(1, s);
    // The return value is not checked here. What matters is that the channel has stopped within
    // ten pumped frames.
    FSOUND_SetCurrentPosition(1, 999999);  // past the end: ends at once
    Pump(10);
    EXPECT_FALSE(FSOUND_IsPlaying(1));
}

// Volume runs from 0 to 255 and scales the output linearly: at 64 the RMS is 64/255, about 0.251,
// of the full-volume RMS, within 0.01. Values above 255 are clamped to 255, and 0 gives exact
// silence.
TEST_F(SoundFmod, VolumeIsLinearAndChangesARunningChannel) {
    auto ogg = MakeSineOgg(1, 44100, 1.0, 441, 0.8);
    FSOUND_SAMPLE* s = LoadSample(ogg);
    ASSERT_NE(s, nullptr);
    FSOUND_PlaySound(0, s);
    EXPECT_EQ(FSOUND_GetVolume(0), 255);
    double full = Rms(Pump(8820));
    FSOUND_SetVolume(0, 64);
    EXPECT_EQ(FSOUND_GetVolume(0), 64);
    double quarter = Rms(Pump(8820));
    EXPECT_NEAR(quarter / full, 64.0 / 255.0, 0.01);
    FSOUND_SetVolume(0, 999);
    EXPECT_EQ(FSOUND_GetVolume(0), 255);
    FSOUND_SetVolume(0, 0);
    EXPECT_EQ(Rms(Pump(100)), 0.0);
}

// Playing on a busy channel restarts it at position 0 with the new sample, so only the 882 Hz tone
// is heard. Init asked for 32 channels, so 32 and negative indices return -1. FSOUND_FREE returns
// the first idle channel, 0 here, while channel 4 is busy.
TEST_F(SoundFmod, PlayingOnABusyChannelReplacesItsSound) {
    auto a = MakeSineOgg(1, 44100, 1.0, 441);
    auto b = MakeSineOgg(1, 44100, 1.0, 882);
    FSOUND_SAMPLE* sa = LoadSample(a);
    FSOUND_SAMPLE* sb = LoadSample(b);
    FSOUND_PlaySound(4, sa);
    Pump(1000);
    FSOUND_PlaySound(4, sb);
    EXPECT_EQ(platform::SoundChannelPosition(4), 0);
    auto out = Pump(20000);
    EXPECT_NEAR(Frequency(out), 882.0, 3.0);
    EXPECT_EQ(FSOUND_PlaySound(32, sa), -1);
    EXPECT_EQ(FSOUND_PlaySound(-7, sa), -1);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sa), 0);  // the first idle channel
}

// Freeing a sample stops every channel playing it, looping or not. A channel playing a separate
// sample loaded from the same bytes keeps playing.
TEST_F(SoundFmod, FreeingASampleStopsItsChannels) {
    auto ogg = MakeSineOgg(1, 44100, 1.0, 441);
    FSOUND_SAMPLE* s = LoadSample(ogg);
    FSOUND_SAMPLE* keep = LoadSample(ogg);
    FSOUND_PlaySound(0, s);
    FSOUND_PlaySound(1, s);
    FSOUND_PlaySound(2, keep);
    FSOUND_SetLoopMode(0, FSOUND_LOOP_NORMAL);
    FSOUND_Sample_Free(s);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    EXPECT_FALSE(FSOUND_IsPlaying(1));
    EXPECT_TRUE(FSOUND_IsPlaying(2));
    Pump(4096);  // mixing must not touch the freed sample (AddressSanitizer run)
    FSOUND_Sample_Free(s);  // a stale handle is ignored
    // GetDefaults on the freed handle returns false instead of reading it.
    EXPECT_FALSE(FSOUND_Sample_GetDefaults(s, nullptr, nullptr, nullptr, nullptr));
}

// Stream lengths are in PCM bytes. 1.5 s at 44100 Hz is 66150 frames, and two 16-bit channels make
// 4 bytes per frame, so the length is 264600 bytes, or 1500 ms.
TEST_F(SoundFmod, StreamFromMemoryPlaysWithLengthsInPcmBytes) {
    auto ogg = MakeSineOgg(2, 44100, 1.5, 441);
    FSOUND_STREAM* st = OpenStream(ogg);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(FSOUND_Stream_GetLength(st), 66150 * 4);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(st), 1500);
    EXPECT_EQ(FSOUND_Stream_Play(9, st), 9);
    auto out = Pump(44100 * 2);
    EXPECT_FALSE(FSOUND_IsPlaying(9));
    EXPECT_NEAR((double)SoundEnd(out), 66150.0, 300.0);
    EXPECT_NEAR(Frequency(std::vector<int16_t>(out.begin(), out.begin() + 2 * 60000)), 441.0, 2.0);

    // Played again after its end it starts over.
    FSOUND_Stream_Play(9, st);
    Pump(100);
    EXPECT_TRUE(FSOUND_IsPlaying(9));
}

TEST_F(SoundFmod, StreamPositionAndLoopModeSetWhilePlaying) {
    auto ogg = MakeSineOgg(1, 44100, 1.0, 441);
    FSOUND_STREAM* st = OpenStream(ogg);
    ASSERT_NE(st, nullptr);
    FSOUND_Stream_Play(0, st);
    ASSERT_TRUE(FSOUND_Stream_SetPosition(st, 44100));  // bytes: 22050 frames of mono
    // For a stream channel the reported position is in the same bytes, not in frames.
    EXPECT_EQ(platform::SoundChannelPosition(0), 44100);
    auto out = Pump(44100);
    // The remaining half of the one-second stream is about 22050 frames.
    EXPECT_NEAR((double)SoundEnd(out), 22050.0, 300.0);
    EXPECT_FALSE(FSOUND_IsPlaying(0));

    FSOUND_Stream_Play(0, st);
    // Looping is switched on through the stream while it plays, so the last 5000 of three seconds
    // still sound. Switching it off ends the channel within one turn plus 100 frames.
    FSOUND_Stream_SetMode(st, FSOUND_LOOP_NORMAL);
    out = Pump(44100 * 3);
    EXPECT_TRUE(FSOUND_IsPlaying(0));
    EXPECT_GT(Rms(out, 44100 * 3 - 5000, 44100 * 3), 5000.0);
    FSOUND_Stream_SetMode(st, FSOUND_LOOP_OFF);
    Pump(44100 + 100);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
}

TEST_F(SoundFmod, StreamAtAnotherRateIsResampledAndPositionedInItsOwnBytes) {
    auto ogg = MakeSineOgg(1, 22050, 1.0, 500);
    FSOUND_STREAM* st = OpenStream(ogg);
    ASSERT_NE(st, nullptr);
    // A 22050 Hz mono stream is 22050 frames at 2 bytes each, 44100 bytes. It still lasts about
    // 44100 output frames because it is resampled to the mixer's rate.
    EXPECT_EQ(FSOUND_Stream_GetLength(st), 22050 * 2);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(st), 1000);
    FSOUND_Stream_Play(3, st);
    auto out = Pump(50000);
    EXPECT_NEAR((double)SoundEnd(out), 44100.0, 400.0);
    EXPECT_NEAR(Frequency(std::vector<int16_t>(out.begin() + 2000, out.begin() + 2 * 40000)), 500.0, 2.5);
    FSOUND_Stream_Play(3, st);
    // Byte 22050 is frame 11025 of the file, which leaves about 22050 output frames.
    FSOUND_Stream_SetPosition(st, 22050);  // half of the bytes
    out = Pump(50000);
    EXPECT_NEAR((double)SoundEnd(out), 22050.0, 400.0);
}

TEST_F(SoundFmod, StreamPlaysOnOneChannelAndStopAndCloseEndIt) {
    auto ogg = MakeSineOgg(1, 44100, 2.0, 441);
    FSOUND_STREAM* st = OpenStream(ogg);
    FSOUND_Stream_Play(0, st);
    // After this call the stream sounds only on channel 5; channel 0 is idle.
    FSOUND_Stream_Play(5, st);  // moves: one read position
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    EXPECT_TRUE(FSOUND_IsPlaying(5));
    FSOUND_Stream_Stop(st);
    EXPECT_FALSE(FSOUND_IsPlaying(5));
    FSOUND_Stream_Play(5, st);
    FSOUND_SetPaused(5, 1);
    // Close ends the channel even while it is paused.
    FSOUND_Stream_Close(st);
    EXPECT_FALSE(FSOUND_IsPlaying(5));
    // Pumping after Close must not read the closed stream. A second Close on the same handle then
    // returns false.
    Pump(4096);
    EXPECT_FALSE(FSOUND_Stream_Close(st));  // stale
}

TEST_F(SoundFmod, StreamAndSampleFromFilesResolvedCaseInsensitively) {
    std::string dir = TempDir();
    ASSERT_TRUE(WriteSineOgg(dir + "/Tone.ogg", 1, 44100, 0.5, 441));
    // The file was written as Tone.ogg and is opened as tone.OGG here and TONE.ogg below, so the
    // name lookup ignores case.
    FSOUND_STREAM* st = FSOUND_Stream_Open((dir + "/tone.OGG").c_str(), FSOUND_NORMAL, 0, 0);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(st), 500);
    FSOUND_SAMPLE* s = FSOUND_Sample_Load(FSOUND_FREE, (dir + "/TONE.ogg").c_str(), FSOUND_NORMAL, 0, 0);
    ASSERT_NE(s, nullptr);
    FSOUND_Stream_Play(0, st);
    FSOUND_PlaySound(1, s);
    auto out = Pump(44100);
    // Both the stream and the sample are 0.5 s long and play together, so the mix ends near 22050.
    EXPECT_NEAR((double)SoundEnd(out), 22050.0, 300.0);
    EXPECT_EQ(FSOUND_Stream_Open((dir + "/missing.ogg").c_str(), FSOUND_NORMAL, 0, 0), nullptr);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, (dir + "/missing.ogg").c_str(), FSOUND_NORMAL, 0, 0), nullptr);
}

TEST_F(SoundFmod, DataThatDoesNotDecodeFailsCleanly) {
    auto good = MakeSineOgg(1, 44100, 0.5, 441);
    std::vector<uint8_t> random(5000);
    // This filler is derived from the index alone, so the same bytes come back on every run.
    for (size_t i = 0; i < random.size(); ++i) random[i] = uint8_t(i * 2654435761u >> 13);
    // Only the first 60 bytes of a valid file are kept.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 60);
    std::vector<uint8_t> garbledBody = good;
    // XOR with a fixed byte damages only the second half of the file.
    for (size_t i = good.size() / 2; i < good.size(); ++i) garbledBody[i] ^= 0x5A;
    // A RIFF WAVE with an empty data chunk is well formed but is not an OGG, so both loaders must
    // reject it.
    std::vector<uint8_t> pcmInsteadOfVorbis = MakeWave({});
    const std::vector<uint8_t>* bad[] = {&random, &headerOnly, &pcmInsteadOfVorbis};
    for (const auto* b : bad) {
        EXPECT_EQ(LoadSample(*b), nullptr);
        EXPECT_EQ(OpenStream(*b), nullptr);
    }
    // A body damaged half way either fails or gives what decodes; it must not crash while playing.
    FSOUND_SAMPLE* s = LoadSample(garbledBody);
    if (s) FSOUND_PlaySound(0, s);
    FSOUND_STREAM* st = OpenStream(garbledBody);
    if (st) FSOUND_Stream_Play(1, st);
    Pump(44100);
    // Memory loads are also rejected for a null pointer, a zero length and an offset of -1.
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, nullptr, FSOUND_LOADMEMORY, 0, 10), nullptr);
    EXPECT_EQ(FSOUND_Stream_Open((const char*)good.data(), FSOUND_LOADMEMORY, 0, 0), nullptr);
    EXPECT_EQ(FSOUND_Stream_Open((const char*)good.data(), FSOUND_LOADMEMORY, -1, 100), nullptr);
}

// Close is called with a sample and a stream still loaded and playing, and it must stop both
// channels on its own.
TEST_F(SoundFmod, CloseFreesWhatIsLeftAndStopsEveryChannel) {
    auto ogg = MakeSineOgg(1, 44100, 1.0, 441);
    FSOUND_SAMPLE* s = LoadSample(ogg);
    FSOUND_STREAM* st = OpenStream(ogg);
    FSOUND_PlaySound(0, s);
    FSOUND_Stream_Play(1, st);
    FSOUND_Close();
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    EXPECT_FALSE(FSOUND_IsPlaying(1));
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));  // TearDown closes again
}

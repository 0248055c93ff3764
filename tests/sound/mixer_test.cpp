// The mixing core pumped directly with PCM built in memory, so every output value is exact.
#include <gtest/gtest.h>

#include "platform/sound_mixer.h"

using platform::snd::Mixer;
using platform::snd::PcmData;
using platform::snd::Voice;

namespace {

// Each sample is written low byte first. The high byte goes through uint16_t so that negative
// values keep their bit pattern.
PcmData Constant16(int frames, int16_t value, int channels = 1) {
    PcmData p;
    p.channels = channels;
    p.bits = 16;
    for (int i = 0; i < frames * channels; ++i) {
        p.bytes.push_back(uint8_t(value));
        p.bytes.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return p;
}

// Frame i holds the value i (mono), so the output tells the read position.
PcmData Ramp16(int frames) {
    // Frame values up to 32767 stay exact, and values above 255 spill into the high byte.
    PcmData p;
    p.channels = 1;
    for (int i = 0; i < frames; ++i) {
        p.bytes.push_back(uint8_t(i));
        p.bytes.push_back(uint8_t(i >> 8));
    }
    return p;
}

// The buffer is zeroed and holds two interleaved values per frame.
std::vector<int16_t> MixFrames(Mixer& m, int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}

// The voice is cleared, then pointed at pcm with pcm as its owner, so pcm must outlive every mix
// of that channel.
Voice& Start(Mixer& m, int channel, const PcmData& pcm, bool loop = false, int volume = 255) {
    Voice& v = m.Channel(channel);
    v.Clear();
    v.pcm = &pcm;
    v.owner = &pcm;
    v.loop = loop;
    v.volume = volume;
    v.active = true;
    return v;
}

}  // namespace

// Here 1000 frames are mixed as two blocks of 600. The first block ends at frame 599. In the
// second, index 399 holds the last frame, 999, and silence follows once the voice has gone
// inactive.
TEST(SoundMixer, OneShotEndsAtItsLastFrameAndGoesSilent) {
    Mixer m;
    PcmData pcm = Ramp16(1000);
    Voice& v = Start(m, 0, pcm);
    auto a = MixFrames(m, 600);
    EXPECT_TRUE(v.active);
    EXPECT_EQ(a[2 * 599], 599);
    EXPECT_EQ(a[2 * 599 + 1], 599);  // mono reaches both sides
    auto b = MixFrames(m, 600);
    EXPECT_FALSE(v.active);
    EXPECT_EQ(b[2 * 399], 999);
    EXPECT_EQ(b[2 * 400], 0);
    EXPECT_EQ(b[2 * 599], 0);
}

// Output frame 100 reads frame 0 again, and frame 10049 reads 10049 mod 100, which is 49.
TEST(SoundMixer, LoopingVoiceWrapsAndNeverEnds) {
    Mixer m;
    PcmData pcm = Ramp16(100);
    Voice& v = Start(m, 3, pcm, true);
    auto out = MixFrames(m, 10050);
    EXPECT_TRUE(v.active);
    EXPECT_EQ(out[2 * 99], 99);
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_EQ(out[2 * 10049], 49);
}

TEST(SoundMixer, PauseKeepsPositionAndPlayingState) {
    Mixer m;
    PcmData pcm = Ramp16(1000);
    Voice& v = Start(m, 0, pcm);
    MixFrames(m, 300);
    v.paused = true;
    auto paused = MixFrames(m, 2000);
    EXPECT_TRUE(v.active);
    // The position is fixed point, with the whole frame in the upper 32 bits.
    EXPECT_EQ(v.position >> 32, 300u);
    EXPECT_EQ(paused[2 * 1999], 0);
    v.paused = false;
    auto resumed = MixFrames(m, 10);
    EXPECT_EQ(resumed[0], 300);
}

TEST(SoundMixer, LoopModeChangedWhilePlayingTakesEffect) {
    Mixer m;
    PcmData pcm = Ramp16(100);
    Voice& v = Start(m, 0, pcm, true);
    MixFrames(m, 250);  // in its third turn
    // Switched off 50 frames into the third turn, the voice plays frames 50 to 99 and then goes
    // silent.
    v.loop = false;
    auto out = MixFrames(m, 100);
    EXPECT_FALSE(v.active);
    EXPECT_EQ(out[2 * 49], 99);
    EXPECT_EQ(out[2 * 50], 0);

    Voice& w = Start(m, 1, pcm, false);
    MixFrames(m, 50);
    w.loop = true;  // switched on before the end: it wraps
    auto more = MixFrames(m, 100);
    EXPECT_TRUE(w.active);
    // The 50 frames mixed earlier plus 50 here reach frame 100, which wraps to 0.
    EXPECT_EQ(more[2 * 50], 0);
    EXPECT_EQ(more[2 * 51], 1);
}

TEST(SoundMixer, VolumeIsLinearAndTheSumIsClamped) {
    struct Case {
        int volume;
        int16_t expected;
    };
    // The sample value is scaled by volume/255 and truncated: 10000*128/255 is 5019.6, giving
    // 5019, and 64 gives 2509.8, giving 2509. Volumes outside 0 to 255 are clamped.
    const Case cases[] = {{255, 10000}, {128, 5019}, {64, 2509}, {0, 0}, {300, 10000}, {-5, 0}};
    for (const Case& c : cases) {
        Mixer m;
        PcmData pcm = Constant16(10, 10000);
        Start(m, 0, pcm, false, c.volume);
        auto out = MixFrames(m, 5);
        EXPECT_EQ(out[0], c.expected) << "volume " << c.volume;
    }
    Mixer m;
    // Two voices at 30000 sum to 60000, which clamps to 32767, and two at -30000 clamp to -32768.
    // Channel 31 is the last of the 32.
    PcmData loud = Constant16(10, 30000), quiet = Constant16(10, -30000);
    Start(m, 0, loud);
    Start(m, 1, loud);
    auto out = MixFrames(m, 2);
    EXPECT_EQ(out[0], 32767);
    Mixer n;
    Start(n, 0, quiet);
    Start(n, 31, quiet);
    out = MixFrames(n, 2);
    EXPECT_EQ(out[0], -32768);
}

TEST(SoundMixer, SlowerSourceIsInterpolatedToTheOutputRate) {
    Mixer m;
    PcmData pcm = Ramp16(100);
    pcm.rate = 22050;
    Voice& v = Start(m, 0, pcm);
    v.SetRate(22050);
    auto out = MixFrames(m, 250);
    EXPECT_EQ(out[2 * 0], 0);
    EXPECT_EQ(out[2 * 1], 0);  // 0.5 between 0 and 1, truncated
    EXPECT_EQ(out[2 * 2], 1);
    // Output frame 21 reads source position 10.5, which truncates to 10.
    EXPECT_EQ(out[2 * 21], 10);
    EXPECT_EQ(out[2 * 199], 99);
    EXPECT_EQ(out[2 * 200], 0);  // 100 frames at half speed last 200 output frames
    EXPECT_FALSE(v.active);
}

TEST(SoundMixer, EightBitAndStereoSources) {
    Mixer m;
    PcmData eight;
    eight.bits = 8;
    eight.channels = 2;
    // 8-bit samples are unsigned, centred on 0x80 and scaled by 256: 0x80 gives 0, 0xFF gives
    // 127*256 and 0x00 gives -128*256. The data is two stereo frames, so the third output frame is
    // silent.
    eight.bytes = {0x80, 0xFF, 0x00, 0x80};
    Start(m, 0, eight);
    auto out = MixFrames(m, 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 127 * 256);
    EXPECT_EQ(out[2], -128 * 256);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[4], 0);
}

// An added voice mixes beside the channels with its own gains: 1000 * 0.5 is 500 on the left and 0
// on the right. Adding it twice registers it once. StopOwner deactivates voices whose owner
// matches, and after removal nothing sounds.
TEST(SoundMixer, ExtraVoicesMixAndStopByOwner) {
    Mixer m;
    PcmData pcm = Constant16(100, 1000);
    Voice extra;
    extra.pcm = &pcm;
    extra.owner = &extra;
    extra.active = true;
    extra.gainLeft = 0.5f;
    extra.gainRight = 0.0f;
    m.AddVoice(&extra);
    m.AddVoice(&extra);  // once only
    auto out = MixFrames(m, 2);
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[1], 0);
    m.StopOwner(&extra);
    EXPECT_FALSE(extra.active);
    m.RemoveVoice(&extra);
    out = MixFrames(m, 2);
    EXPECT_EQ(out[0], 0);
}

// Empty data ends the voice at once, even when it loops, instead of wrapping forever.
TEST(SoundMixer, EmptySourceEndsAtOnce) {
    Mixer m;
    PcmData empty;
    Voice& v = Start(m, 0, empty, true);
    MixFrames(m, 10);
    EXPECT_FALSE(v.active);
}

// Loop points of sounds made at other rates than the output's: a looping sine whose period divides
// the loop length must run on through each loop point as smoothly as anywhere else, as a sample
// and as a stream, whatever the rate the file was made at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/sound_mixer.h"
#include "sound_fixtures.h"
#include "support/ProcessReset.h"

using namespace soundtest;
using platform::snd::Mixer;
using platform::snd::PcmData;
using platform::snd::Voice;

namespace {

constexpr double kLoopSeconds = 0.4;  // a whole number of frames at every rate below
constexpr double kTone = 100.0;       // 40 periods in one loop
constexpr double kAmplitude = 0.5;
constexpr int kLoopFrames = 17640;    // the loop at the output rate
constexpr int kLoops = 4;

// The tone at its crest at the loop point, where running into silence shows most.
std::vector<int16_t> Tone(int rate) {
    const size_t frames = size_t(std::llround(kLoopSeconds * rate));
    std::vector<int16_t> pcm(frames);
    for (size_t i = 0; i < frames; ++i)
        pcm[i] = (int16_t)std::lround(kAmplitude * 32767.0 * std::cos(2.0 * M_PI * kTone * double(i) / rate));
    return pcm;
}

// The largest step between two output frames of the ideal tone.
double SineStep() { return kAmplitude * 32767.0 * 2.0 * std::sin(M_PI * kTone / kRate); }

// The largest step between neighbouring frames of the left side in [from, to).
int LargestStep(const std::vector<int16_t>& stereo, size_t from, size_t to) {
    int largest = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < stereo.size() / 2; ++i)
        largest = std::max(largest, std::abs(int(stereo[2 * i]) - int(stereo[2 * (i - 1)])));
    return largest;
}

struct SeamCase {
    int rate;
    bool stream;
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.rate << (c.stream ? " Hz stream" : " Hz sample"); }

class LoopSeam : public ::testing::TestWithParam<SeamCase> {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        // Encoded at the codec's best, so that what is left at a loop point is the mixer's own doing.
        ogg = tools::EncodeOgg(Tone(GetParam().rate), 1, GetParam().rate, 1.0f);
        ASSERT_FALSE(ogg.empty());
    }
    void TearDown() override {
        FSOUND_Close();
        twtest::ResetProcessState();
    }

    // Starts the sound looping on channel 0, the way the game does: loop mode set after the start.
    void StartLooping() {
        const char* data = reinterpret_cast<const char*>(ogg.data());
        if (GetParam().stream) {
            stream = FSOUND_Stream_Open(data, FSOUND_LOADMEMORY, 0, (int)ogg.size());
            ASSERT_NE(stream, nullptr);
            ASSERT_EQ(FSOUND_Stream_Play(0, stream), 0);
            ASSERT_TRUE(FSOUND_Stream_SetMode(stream, FSOUND_LOOP_NORMAL));
        } else {
            FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, data, FSOUND_LOADMEMORY, 0, (int)ogg.size());
            ASSERT_NE(sample, nullptr);
            ASSERT_EQ(FSOUND_PlaySound(0, sample), 0);
            ASSERT_TRUE(FSOUND_SetLoopMode(0, FSOUND_LOOP_NORMAL));
        }
    }

    std::vector<uint8_t> ogg;
    FSOUND_STREAM* stream = nullptr;
};

TEST_P(LoopSeam, NoJumpAtALoopPointIsLargerThanTheSinesOwnSteps) {
    StartLooping();
    // Pumped in uneven pieces, as a device asks for them.
    std::vector<int16_t> out;
    for (int piece = 0; out.size() / 2 < size_t(kLoopFrames) * kLoops; piece = (piece + 1) % 3) {
        std::vector<int16_t> more = Pump(331 + 1000 * piece);
        out.insert(out.end(), more.begin(), more.end());
    }
    EXPECT_TRUE(FSOUND_IsPlaying(0));

    // The codec and the 16-bit output add a few units to the ideal step (at most 6 measured); a
    // loop point where the data runs into silence and out of it adds thousands, the tone being at
    // its crest there, and a converter that slips at the edges of what it is given adds tens.
    const double allowed = SineStep() * 1.1 + 8.0;
    const int middle = LargestStep(out, kLoopFrames / 4, kLoopFrames * 3 / 4);
    EXPECT_GT(middle, SineStep() * 0.9) << "the tone itself is there";
    EXPECT_LE(middle, allowed);
    for (int loop = 1; loop < kLoops; ++loop) {
        const size_t seam = size_t(kLoopFrames) * size_t(loop);
        const int step = LargestStep(out, seam - 256, seam + 256);
        EXPECT_LE(step, allowed) << "loop point " << loop << " (largest step in the loop's middle: " << middle << ")";
    }
    // The tone goes on at its full level through every loop point.
    EXPECT_NEAR(Rms(out, kLoopFrames - 441, kLoopFrames + 441), kAmplitude * 32767.0 / std::sqrt(2.0), 200.0);
}

TEST_P(LoopSeam, LoopSwitchedOffEndsWithTheTurnBeingPlayed) {
    StartLooping();
    Pump(2 * kLoopFrames - 40);  // the converter already holds the start of the next turn
    if (GetParam().stream) ASSERT_TRUE(FSOUND_Stream_SetMode(stream, FSOUND_LOOP_OFF));
    else ASSERT_TRUE(FSOUND_SetLoopMode(0, FSOUND_LOOP_OFF));
    std::vector<int16_t> out = Pump(2000);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    EXPECT_NEAR((double)SoundEnd(out), 40.0, 2.0);  // the tone is near its crest there
}

INSTANTIATE_TEST_SUITE_P(Rates, LoopSeam,
                         ::testing::Values(SeamCase{22050, false}, SeamCase{44100, false}, SeamCase{11025, false},
                                           SeamCase{32000, false}, SeamCase{22050, true}, SeamCase{44100, true},
                                           SeamCase{11025, true}, SeamCase{32000, true}),
                         [](const ::testing::TestParamInfo<SeamCase>& info) {
                             return std::to_string(info.param.rate) + (info.param.stream ? "Stream" : "Sample");
                         });


// The mixer's side, with PCM built here so that every value is exact: frame i of the data holds
// i, the loop head 1000 + i and the loop tail 2000 + i.
PcmData Marked(int frames, int headFrames, int tailFrames) {
    auto put = [](std::vector<uint8_t>& bytes, int value) {
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(value >> 8));
    };
    PcmData pcm;
    for (int i = 0; i < frames; ++i) put(pcm.bytes, i);
    for (int i = 0; i < headFrames; ++i) put(pcm.loopHead, 1000 + i);
    for (int i = 0; i < tailFrames; ++i) put(pcm.loopTail, 2000 + i);
    return pcm;
}

struct PatchCase {
    const char* name;
    int headFrames, tailFrames;
    bool loop;
    int rate;          // of the data; the output's rate reads it frame by frame
    int switchOffAt;   // output frame where looping is switched off; -1 never
    std::vector<std::pair<int, int>> expected;  // output frame, value
};

TEST(LoopSeamMixer, LoopHeadAndTailStandForTheEndsOnlyWhileLooping) {
    const PatchCase cases[] = {
        {"one-shot reads the data", 4, 4, false, kRate, -1, {{0, 0}, {3, 3}, {96, 96}, {99, 99}, {100, 0}}},
        {"first start from the data, the end from the tail, later starts from the head", 4, 4, true, kRate, -1,
         {{0, 0}, {3, 3}, {95, 95}, {96, 2000}, {99, 2003}, {100, 1000}, {103, 1003}, {104, 4}, {196, 2000},
          {200, 1000}}},
        {"switched off before the tail: the data's own end", 4, 4, true, kRate, 150,
         {{100, 1000}, {104, 4}, {196, 96}, {199, 99}, {200, 0}}},
        {"interpolated across the loop point", 4, 4, true, kRate / 2, -1,
         {{190, 95}, {192, 2000}, {198, 2003}, {199, 1501}, {200, 1000}, {201, 1000}, {202, 1001}}},
        {"patches longer than the data are cut to it", 80, 80, true, kRate, -1,
         {{79, 79}, {80, 2000}, {99, 2019}, {100, 1000}, {179, 1079}, {180, 2000}}},
    };
    for (const PatchCase& c : cases) {
        Mixer mixer;
        PcmData pcm = Marked(100, c.headFrames, c.tailFrames);
        pcm.rate = c.rate;
        Voice& v = mixer.Channel(0);
        v.Clear();
        v.pcm = &pcm;
        v.owner = &pcm;
        v.loop = c.loop;
        v.active = true;
        v.SetRate(c.rate);
        std::vector<int16_t> out(2 * 400);
        const int split = c.switchOffAt < 0 ? 400 : c.switchOffAt;
        mixer.Mix(out.data(), split);
        v.loop = c.switchOffAt < 0 ? c.loop : false;
        mixer.Mix(out.data() + 2 * split, 400 - split);
        for (const auto& [frame, value] : c.expected)
            EXPECT_EQ(out[2 * size_t(frame)], value) << c.name << ", output frame " << frame;
    }
}

}  // namespace

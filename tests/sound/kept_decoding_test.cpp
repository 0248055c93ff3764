// Sounds kept decoded (the game runner's scripts start the game again and again on the same data):
// the same bytes give what decoding them anew gives, other bytes their own sound, failures each time.
#include <gtest/gtest.h>

#include "platform/sound_ogg.h"
#include "sound_fixtures.h"
#include "support/ProcessReset.h"

using platform::snd::DecodeOggWhole;
using platform::snd::EncodedSource;
using platform::snd::KeepDecodedSounds;
using platform::snd::PcmData;

namespace {

// State is reset before and after each test, so the keep setting and anything kept do not carry
// from one test to the next.
class KeptSounds : public ::testing::Test {
protected:
    void SetUp() override { twtest::ResetProcessState(); }
    void TearDown() override { twtest::ResetProcessState(); }
    // The source only points at the vector's bytes, so the vector must outlive every decode that
    // reads from it.
    static EncodedSource Of(const std::vector<uint8_t>& bytes) {
        EncodedSource source;
        source.data = bytes.data();
        source.size = bytes.size();
        return source;
    }
    // Every field of the decoded result is compared: the PCM, both loop patches, the channel count
    // and the rate.
    static void ExpectSame(const PcmData& a, const PcmData& b) {
        EXPECT_EQ(a.bytes, b.bytes);
        EXPECT_EQ(a.loopHead, b.loopHead);
        EXPECT_EQ(a.loopTail, b.loopTail);
        EXPECT_EQ(a.channels, b.channels);
        EXPECT_EQ(a.rate, b.rate);
    }
};

TEST_F(KeptSounds, TheSameBytesGiveWhatDecodingAnewGives) {
    // At another rate than the output's, so that the kept sound is the converted one.
    for (const auto& [channels, rate] : {std::pair{1, 22050}, std::pair{2, 44100}}) {
        SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate));
        const std::vector<uint8_t> ogg = tools::MakeSineOgg(channels, rate, 0.3, 440.0);
        PcmData anew, first, again;
        int anewRate = 0, firstRate = 0, againRate = 0;
        // With keeping off, the decode gives the reference. With keeping on, the first decode and
        // the repeat of the same bytes must both equal it, report the file's own rate and leave no
        // error behind.
        KeepDecodedSounds(false);
        ASSERT_TRUE(DecodeOggWhole(Of(ogg), &anew, &anewRate));
        KeepDecodedSounds(true);
        ASSERT_TRUE(DecodeOggWhole(Of(ogg), &first, &firstRate));
        ASSERT_TRUE(DecodeOggWhole(Of(ogg), &again, &againRate));
        ExpectSame(first, anew);
        ExpectSame(again, anew);
        EXPECT_EQ(firstRate, rate);
        EXPECT_EQ(againRate, rate);
        EXPECT_STREQ(platform::snd::LastOggError(), "");
    }
}

TEST_F(KeptSounds, OtherBytesGiveTheirOwnSoundAndFailuresFailEachTime) {
    KeepDecodedSounds(true);
    const std::vector<uint8_t> low = tools::MakeSineOgg(1, 22050, 0.3, 220.0);
    const std::vector<uint8_t> high = tools::MakeSineOgg(1, 22050, 0.3, 880.0);
    PcmData a, b;
    ASSERT_TRUE(DecodeOggWhole(Of(low), &a));
    ASSERT_TRUE(DecodeOggWhole(Of(high), &b));
    EXPECT_NE(a.bytes, b.bytes);
    // A quarter of the file cannot be decoded whole. Decoding it twice checks that a failure is
    // not kept as a result: each attempt fails with the same non-empty reason.
    std::vector<uint8_t> cut(low.begin(), low.begin() + (std::ptrdiff_t)(low.size() / 4));
    std::string reasons[2];
    for (std::string& reason : reasons) {
        PcmData none;
        EXPECT_FALSE(DecodeOggWhole(Of(cut), &none));
        reason = platform::snd::LastOggError();
    }
    EXPECT_FALSE(reasons[0].empty());
    EXPECT_EQ(reasons[1], reasons[0]);
}

}  // namespace

// Streams whose decoding fails or whose length is unknown, as the game meets them: looping wraps
// to the start, stopping rewinds and a start offset seeks, and none of it may bring the process
// down; a stream that plays at all keeps looping, and one that cannot is not loaded.
#include <fstream>
#include <iterator>

#include "engine_fixture.h"
#include "platform/sound_ogg.h"

using namespace soundtest;

namespace {

// A setup header the decoder cannot be built from: nothing plays, and libvorbis divides by zero
// when used again after saying so.
const char* const kDamagedSetup = "damaged-setup.ogg";
// Its last page claims no length, though a twentieth of a second of sound comes before it.
const char* const kNoLength = "no-length.ogg";

std::string FixturePath(const char* name) { return std::string(TW_FIXTURES) + "/sound/" + name; }

std::vector<uint8_t> FixtureBytes(const char* name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LoopCase {
    const char* file;
    float startSeconds;  // beyond the start, a seek into the middle
    bool plays;          // heard on and on while looping
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.file << " from " << c.startSeconds << " s"; }

class DamagedOggLoop : public SoundEngineTest, public ::testing::WithParamInterface<LoopCase> {};

}  // namespace

TEST_P(DamagedOggLoop, LoopsStopsAndStartsAgainThroughTheEngine) {
    const LoopCase& c = GetParam();
    const int id = 120001;
    const std::wstring path = platform::Utf8ToWide(FixturePath(c.file));
    engine->RegisterSound(path.c_str(), id);
    // A stream that gives no sound at all is refused at its load (and named in the log); playing
    // it then finds nothing loaded.
    EXPECT_EQ(engine->LoadSound(id, false, true), c.plays);
    for (int round = 0; round < 2; ++round) {
        engine->PlayEnv(id, 1.0f, 0.0f, c.startSeconds, true, true);
        Run(0.5);  // ten turns of the sound that plays
        const std::vector<int16_t> mixed = Pump(4410);
        EXPECT_EQ(Audible(id), c.plays) << "round " << round;
        EXPECT_EQ(Rms(mixed) > 100.0, c.plays) << "round " << round;
        engine->StopEnv(id, 0.0f);
        Run(0.1);
        EXPECT_FALSE(Audible(id));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedOggLoop,
                         ::testing::Values(LoopCase{kDamagedSetup, 0.0f, false}, LoopCase{kDamagedSetup, 0.01f, false},
                                           LoopCase{kNoLength, 0.0f, true}, LoopCase{kNoLength, 0.02f, true}));

// Sought anywhere, then read looping: a stream that cannot be decoded gives nothing however it is
// sought, and one of unknown length plays from its start on and on.
TEST(DamagedOggStream, SeeksAnywhereThenLoops) {
    struct Case {
        const char* file;
        bool plays;
    };
    const Case cases[] = {{kDamagedSetup, false}, {kNoLength, true}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = FixtureBytes(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        platform::snd::EncodedSource source;
        source.data = bytes.data();
        source.size = bytes.size();
        std::unique_ptr<platform::snd::OggStream> stream = platform::snd::OggStream::Open(source);
        ASSERT_NE(stream, nullptr) << c.file;
        const uint64_t total = stream->TotalFrames();
        std::vector<float> piece(2 * 1000);
        for (uint64_t at : {uint64_t(0), total / 2, total, total + 1000, uint64_t(0)}) {
            stream->Seek(at);
            for (int i = 0; i < 3; ++i) {
                const int got = stream->Read(piece.data(), 1000, true);
                EXPECT_EQ(got, c.plays ? 1000 : 0) << c.file << " sought to " << at << ", piece " << i;
            }
            stream->Tell();
        }
    }
}

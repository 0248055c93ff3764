// Loading from the current archive, and the DirectSound WAV player with its reader and buffers.
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/sound/cDirectSoundDevice.h"
#include "engine/sound/cMultiSoundBuffer.h"
#include "engine/sound/cRiffWaveReader.h"
#include "engine/sound/cWavePlayer.h"
#include "engine_fixture.h"
#include "platform/dsound.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/SampleSound.h"

using namespace soundtest;

namespace {

// The FMOD-mode fixture with a helper that builds archives in the test's folder.
class SoundArchive : public SoundEngineTest {
protected:
    // Writes the named files into sounds.pak in the test's folder and adds it to g_pakFileManager;
    // a cScopedPAKSelection of the returned path then makes it the current archive for loads.
    std::wstring MakePak(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
        twtools::PakBuilder pak(1, 77);
        for (const auto& f : files) EXPECT_TRUE(pak.Add(f.first, f.second));
        std::string path = dir + "/sounds.pak";
        EXPECT_TRUE(pak.WriteTo(path));
        std::wstring wide = platform::Utf8ToWide(path);
        g_pakFileManager.AddPAK(wide.c_str());
        return wide;
    }
};

// A WAV of 16-bit mono PCM at 44.1 kHz holding `frames` frames of `value`.
std::vector<uint8_t> ConstantWave(int frames, int16_t value, int bits = 16, int rate = 44100) {
    WaveRecipe recipe;
    recipe.rate = rate;
    recipe.bits = bits;
    // At 16 bits it writes `frames` samples of `value`; at any other depth it writes one byte per
    // frame, with `value` cast to uint8_t.
    if (bits == 16) recipe.data = Pcm16Bytes(std::vector<int16_t>((size_t)frames, value));
    else recipe.data = std::vector<uint8_t>((size_t)frames, (uint8_t)value);
    return MakeWave(recipe);
}

// The same fixture with the engine in DirectSound mode, so loads and plays go to the WAV player.
class SoundWave : public SoundEngineTest {
protected:
    void SetUp() override { StartEngine(cSoundEngine::MODE_DIRECTSOUND); }
    // Writes the bytes as w<id>.wav in the test's folder and registers that path under the id.
    std::wstring WaveFile(int id, const std::vector<uint8_t>& bytes) {
        std::string path = dir + "/w" + std::to_string(id) + ".wav";
        EXPECT_TRUE(tools::WriteBytes(path, bytes));
        std::wstring wide = platform::Utf8ToWide(path);
        engine->RegisterSound(wide.c_str(), id);
        return wide;
    }
    // The id's entry in the WAV player's bank, or null.
    static cWaveSoundEntry* WaveEntry(int id) {
        return g_waveSoundBank.FindIf([id](const cWaveSoundEntry& e) { return e.id == id; });
    }
};

}  // namespace

TEST_F(SoundArchive, StreamPlaysFromItsOwnCopyAfterTheArchiveLetsGo) {
    // The archive stores the files under bare names while the registered paths carry folders, and
    // the loads below still find them.
    std::wstring pak = MakePak({{"gameplay1.ogg", tools::MakeSineOgg(1, 44100, 1.0, 441)},
                                {"ambience1.ogg", tools::MakeSineOgg(1, 44100, 0.5, 200)}});
    engine->RegisterSound(L"data/sounds/score/gameplay1.ogg", 300100);
    engine->RegisterSound(L"data/sounds/environments/ambience1.ogg", 300000);
    {
        // The archive is current only inside this block; 300100 loads as a stream, 300000 as a
        // sample.
        cScopedPAKSelection selection(pak.c_str());
        ASSERT_TRUE(selection.IsSelected());
        ASSERT_TRUE(engine->LoadSound(300100, false, true));
        ASSERT_TRUE(engine->LoadSound(300000, false, false));
    }
    // Outside the block, the stream keeps its entry and its 1000 ms length.
    ASSERT_NE(Entry(300100)->stream, nullptr);
    EXPECT_EQ(Entry(300100)->lengthMs, 1000u);
    EXPECT_NE(Entry(300000)->sample, nullptr);
    engine->PlayScore(300100, 1.0f, 0.0f, 0.0f, false, false);
    engine->PlayEnv(300000, 1.0f, 0.0f, 0.0f, false, false);
    // At 0.9 s the 1 s score is still playing; by 1.1 s it has ended with one event, and the 0.5 s
    // env has ended once too.
    Run(0.9);
    EXPECT_TRUE(engine->IsScorePlaying(300100));
    Run(0.2);
    EXPECT_FALSE(engine->IsScorePlaying(300100));
    EXPECT_EQ(Count(EV_SOUND_SCORE_ENDED, 300100), 1);
    EXPECT_EQ(Count(EV_SOUND_ENV_ENDED, 300000), 1);
}

TEST_F(SoundArchive, AFileTheArchiveLacksIsNotTakenFromTheDisk) {
    std::wstring onDisk = MakeSound(300105, 0.5);  // exists on disk, not in the archive
    std::wstring pak = MakePak({{"other.ogg", tools::MakeSineOgg(1, 44100, 0.2, 441)}});
    cScopedPAKSelection selection(pak.c_str());
    // With an archive selected, the load looks only in that archive: the stream fails, then the
    // sample, then the load as a whole, each with a report, and nothing enters the bank.
    EXPECT_FALSE(engine->LoadSound(300105, false, true));
    EXPECT_TRUE(Logged("cFMODPlayer", 256));  // no stream...
    EXPECT_TRUE(Logged("cFMODPlayer", 406));  // ...and no sample either
    EXPECT_TRUE(Logged("cFMODPlayer", 428));
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), 0);
}

TEST_F(SoundArchive, DamagedOggInTheArchiveFailsTheLoadCleanly) {
    std::vector<uint8_t> bad = tools::MakeSineOgg(1, 44100, 0.5, 441);
    // Only the first 40 bytes are kept.
    bad.resize(40);
    std::wstring pak = MakePak({{"broken.ogg", bad}});
    engine->RegisterSound(L"data/x/broken.ogg", 42);
    cScopedPAKSelection selection(pak.c_str());
    // Neither a stream nor a sample can be made from it, and the bank stays empty.
    EXPECT_FALSE(engine->LoadSound(42, false, true));
    EXPECT_FALSE(engine->LoadSound(42, false, false));
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), 0);
}

// Sounds in an archive that give no sound: each is named once in the log with its archive and the
// decoder's reason, however often it is loaded (as a stream, which falls back to a sample, and as a
// sample); a sound beside them loads and is not named.
TEST_F(SoundArchive, DamagedSoundsAreNamedOnceWithTheReason) {
    std::vector<uint8_t> noise(3000);
    uint32_t seed = 777;
    // 3000 bytes from a fixed-seed linear congruential step, the same on every run.
    for (uint8_t& b : noise) b = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
    const std::vector<uint8_t> ogg = tools::MakeSineOgg(2, 44100, 3.0, 440);
    // The first 40 bytes, cut off inside the headers.
    std::vector<uint8_t> inItsHeaders(ogg.begin(), ogg.begin() + 40);
    // The first half: the headers are whole and the sound data is cut.
    std::vector<uint8_t> beforeItsSound(ogg.begin(), ogg.begin() + (std::ptrdiff_t)ogg.size() / 2);
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        const char* reason;  // how the reason starts
    };
    // A file stored with no bytes.
    const std::vector<uint8_t> empty;
    const Case cases[] = {{"noise.ogg", &noise, "not an OGG Vorbis stream"},
                          {"short-header.ogg", &inItsHeaders, "cut short"},
                          {"short-sound.ogg", &beforeItsSound, "cut short"},
                          {"empty.ogg", &empty, "the archive holds it without bytes"}};
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"fine.ogg", tools::MakeSineOgg(1, 44100, 0.2, 441)}};
    for (const Case& c : cases) files.push_back({c.name, *c.bytes});
    const std::wstring pak = MakePak(files);
    cScopedPAKSelection selection(pak.c_str());
    // Ids 501 to 504, one per case.
    int id = 500;
    for (const Case& c : cases) {
        engine->RegisterSound(platform::Utf8ToWide(std::string("data/x/") + c.name).c_str(), ++id);
        // Each case is loaded three times, twice as a stream and once as a sample, to check that
        // its report is not repeated.
        EXPECT_FALSE(engine->LoadSound(id, false, true)) << c.name;
        EXPECT_FALSE(engine->LoadSound(id, false, true)) << c.name;
        EXPECT_FALSE(engine->LoadSound(id, false, false)) << c.name;
    }
    // The intact file loads from the same archive.
    engine->RegisterSound(L"data/x/fine.ogg", 600);
    EXPECT_TRUE(engine->LoadSound(600, false, false));

    std::vector<std::string> named;
    // Only lines starting with "Sound unreadable=" count; one per case means fine.ogg was never
    // named.
    for (const std::string& line : twtest::SplitCrLfLines(Log()))
        if (line.rfind("Sound unreadable=", 0) == 0) named.push_back(line);
    EXPECT_EQ(named.size(), std::size(cases)) << ::testing::PrintToString(named);
    for (const Case& c : cases) {
        // Each expected line starts with the archive path, the registered path and the opening of
        // the reason, and must end with ')'.
        const std::string start = "Sound unreadable=" + platform::WideToUtf8(pak) + ": data/x/" + c.name + " (" + c.reason;
        int lines = 0;
        for (const std::string& line : named) lines += line.rfind(start, 0) == 0 && line.back() == ')';
        EXPECT_EQ(lines, 1) << start << " in " << ::testing::PrintToString(named);
    }
}

// Sounds in an archive with garbage inside or cut to a third or two thirds: they still load and
// play what the decoder can take, as a stream and as a sample, and each file is named once with its
// archive and the reason, however often it is loaded; a whole sound beside them is not named.
TEST_F(SoundArchive, SoundsDamagedInsideOrCutShortPlayAndAreNamedOnce) {
    const std::vector<uint8_t> ogg = twtools::MakeAmbienceOgg(1, 6.0);
    // A 6 s sound, a copy with 200 bytes from a third of the way in overwritten by a fixed-seed
    // generator, and two copies cut at a third and at two thirds.
    std::vector<uint8_t> garbage = ogg;
    uint32_t seed = 4242;
    for (size_t i = ogg.size() / 3; i < ogg.size() / 3 + 200; ++i)
        garbage[i] = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
    const std::vector<uint8_t> third(ogg.begin(), ogg.begin() + (std::ptrdiff_t)ogg.size() / 3);
    const std::vector<uint8_t> twoThirds(ogg.begin(), ogg.begin() + (std::ptrdiff_t)ogg.size() * 2 / 3);
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        const char* reason;  // how the reason starts
    };
    const Case cases[] = {{"garbage", &garbage, "damaged at byte "},
                          {"third", &third, "cut short"},
                          {"two-thirds", &twoThirds, "cut short"}};
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"fine.ogg", ogg}};
    // Each damaged case appears twice, as -stream and as -sample, so each way of loading has its
    // own file to be named.
    for (const Case& c : cases)
        for (const char* kind : {"-stream.ogg", "-sample.ogg"}) files.push_back({c.name + std::string(kind), *c.bytes});
    const std::wstring pak = MakePak(files);
    // Ids from 701, with fine.ogg first.
    int id = 700;
    for (const auto& [name, bytes] : files) {
        engine->RegisterSound(platform::Utf8ToWide("data/x/" + name).c_str(), ++id);
        const bool stream = name.find("-stream") != std::string::npos;
        // Two rounds each: load inside the archive, play for 0.05 s, require an RMS above 100 over
        // the next 2205 frames (0.05 s at 44.1 kHz), then stop and unload.
        for (int round = 0; round < 2; ++round) {
            {
                cScopedPAKSelection selection(pak.c_str());
                ASSERT_TRUE(engine->LoadSound(id, false, stream)) << name;
            }
            ASSERT_NE(stream ? (void*)Entry(id)->stream : (void*)Entry(id)->sample, nullptr) << name;
            engine->PlayEnv(id, 1.0f, 0.0f, 0.0f, false, false);
            Run(0.05);
            EXPECT_GT(Rms(Pump(2205)), 100.0) << name << " round " << round;
            engine->StopEnv(id, 0.0f);
            engine->UnloadSound(id);
            // This update step releases the unloaded entry, so the second round loads the file
            // again.
            Run(0.1);
        }
    }

    std::vector<std::string> named;
    for (const std::string& line : twtest::SplitCrLfLines(Log()))
        if (line.rfind("Sound ", 0) == 0) named.push_back(line);
    // Every line beginning "Sound " counts, so six lines means the intact file and the second
    // rounds added none.
    EXPECT_EQ(named.size(), 2 * std::size(cases)) << ::testing::PrintToString(named);
    for (const Case& c : cases) {
        for (const char* kind : {"-stream.ogg", "-sample.ogg"}) {
            const std::string start =
                "Sound damaged=" + platform::WideToUtf8(pak) + ": data/x/" + c.name + kind + " (" + c.reason;
            int lines = 0;
            for (const std::string& line : named) lines += line.rfind(start, 0) == 0 && line.back() == ')';
            EXPECT_EQ(lines, 1) << start << " in " << ::testing::PrintToString(named);
        }
    }
}

// ---- DirectSound WAV player

TEST(SoundWaveVolume, AttenuationTable) {
    struct Case {
        float factor;
        LONG attenuation;
    };
    // A factor maps to 1000 × ln(factor): 0.5 gives -693 and 0.01 gives -4605; 0, negative values
    // and 1e-9 give -10000, and 2.0 is held at 0.
    const Case cases[] = {{1.0f, 0}, {0.5f, -693}, {0.01f, -4605}, {0.0f, -10000}, {-1.0f, -10000},
                          {2.0f, 0}, {1e-9f, -10000}};
    for (const Case& c : cases) EXPECT_EQ(cWavePlayer::ToAttenuation(c.factor), c.attenuation) << c.factor;
}

TEST_F(SoundWave, PlaysAWavFileToItsEndWithOneEvent) {
    // 4410 frames of 8000, which is 0.1 s.
    WaveFile(600, ConstantWave(4410, 8000));
    ASSERT_TRUE(engine->LoadSound(600, false, false));
    // A second, separate entry for the same id is refused, with a report from the WAV player.
    EXPECT_FALSE(engine->LoadSound(600, true, false));
    EXPECT_TRUE(Logged("cWavePlayer", 129));
    engine->PlaySfx(600, 0.5f, 0.0f, 0.0f, false, false);
    // Volume 0.5 becomes attenuation -693.
    EXPECT_EQ(WaveEntry(600)->sound->GetVolume(), -693);
    std::vector<int16_t> out = Pump(2000);
    // The first mixed sample is 8000 scaled by 10^(-693/2000), about 0.45, so near 3600.
    EXPECT_NEAR(out[0], 8000 * std::pow(10.0, -693 / 2000.0), 2);
    // Past the 0.1 s end the sound is no longer playing, and one end event has been posted.
    Run(0.12);
    EXPECT_FALSE(engine->IsSfxPlaying(600));
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED, 600), 1);
}

TEST_F(SoundWave, PausedSoundIsNotFinishedAndALoopResumesLooping) {
    WaveFile(601, ConstantWave(4410, 8000));
    ASSERT_TRUE(engine->LoadSound(601, false, false));
    iSoundPlayer* sfx = engine->GetSfxPlayer();
    // A looping play that posts the sfx end event.
    sfx->Play(601, 1.0f, EV_SOUND_SFX_ENDED, true, true, 0.0f);
    Run(0.05);
    // Paused after 0.05 s; the buffer position must stay put through a second of updates, well
    // past the 0.1 s length, and no end event may come.
    sfx->Pause(601);
    IDirectSoundBuffer* buffer = WaveEntry(601)->sound->GetBuffer(0);
    DWORD at = platform::SoundBufferPosition(buffer);
    Run(1.0);
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED), 0);
    EXPECT_EQ(platform::SoundBufferPosition(buffer), at);
    // After resume it keeps looping for a second with no end event, and Stop posts none either.
    sfx->Resume(601);
    Run(1.0);
    EXPECT_TRUE(WaveEntry(601)->sound->IsPlaying());
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED), 0);
    sfx->Stop(601);
    Run(0.1);
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED), 0);
}

TEST_F(SoundWave, AFadeHeldByPauseRunsOnAfterResumeAll) {
    // A 3 s WAV, so the sound cannot end before the fade does.
    WaveFile(607, ConstantWave(44100 * 3, 8000));
    ASSERT_TRUE(engine->LoadSound(607, false, false));
    iSoundPlayer* sfx = engine->GetSfxPlayer();
    ASSERT_TRUE(sfx->Play(607, 1.0f, -1, true, false, 0.0f));
    sfx->Fade(607, -1.0f, 0.0f, 0.4f, EV_SOUND_SFX_FADED_OUT);
    // The pause of this one sound holds the 0.4 s fade through a second of updates.
    sfx->Pause(607);
    Run(1.0);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT), 0);
    // Resuming the whole engine restarts the fade, which ends at -10000 with its event.
    engine->SetPaused(false);
    Run(0.5);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT, 607), 1);
    EXPECT_EQ(WaveEntry(607)->sound->GetVolume(), -10000);
}

TEST_F(SoundWave, FadesAndPositionsInAttenuationAndBytes) {
    WaveFile(602, ConstantWave(44100, 8000));
    ASSERT_TRUE(engine->LoadSound(602, false, false));
    iSoundPlayer* sfx = engine->GetSfxPlayer();
    // Starting 0.5 s into 16-bit mono at 44.1 kHz: 0.5 × 44100 × 2 = 44100 bytes.
    sfx->Play(602, 1.0f, -1, true, false, 0.5f);
    EXPECT_EQ(platform::SoundBufferPosition(WaveEntry(602)->sound->GetBuffer(0)), 44100u);
    // A 0.2 s fade to silence, finished within 0.25 s at -10000.
    sfx->Fade(602, -1.0f, 0.0f, 0.2f, EV_SOUND_SFX_FADED_OUT);
    Run(0.25);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT, 602), 1);
    EXPECT_EQ(WaveEntry(602)->sound->GetVolume(), -10000);
    // SetPosition on an id the player does not hold is reported.
    sfx->SetPosition(9999, 1.0f);
    EXPECT_TRUE(Logged("cWavePlayer", 627));
}

TEST_F(SoundWave, NoStreamingAndNoSoundFromMissingOrDamagedFiles) {
    // The WAV player takes no streams, so the load fails with the engine's report.
    WaveFile(603, ConstantWave(100, 1));
    EXPECT_FALSE(engine->LoadSound(603, false, true));
    EXPECT_TRUE(Logged("cSoundEngine", 468));
    // A missing file fails with a report from the player.
    engine->RegisterSound(L"/nowhere/missing.wav", 604);
    EXPECT_FALSE(engine->LoadSound(604, false, false));
    EXPECT_TRUE(Logged("cWavePlayer", 191));
    // A header claiming 1 GiB of data over 100 real bytes is refused.
    WaveRecipe lying;
    lying.data = std::vector<uint8_t>(100, 1);
    lying.dataSizeOverride = 1u << 30;
    WaveFile(605, MakeWave(lying));
    EXPECT_FALSE(engine->LoadSound(605, false, false));
    WaveFile(606, MakeWave(WaveRecipe{}));  // no data: nothing to play
    EXPECT_FALSE(engine->LoadSound(606, false, false));
    // None of the failed loads left an entry behind.
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), 0);
}

TEST_F(SoundWave, LoadsFromTheCurrentArchive) {
    // An archive holding bell.wav only; none.wav is absent, and its load is reported.
    twtools::PakBuilder pak(2, 9);
    pak.Add("bell.wav", ConstantWave(441, 100));
    std::string path = dir + "/intro.pak";
    ASSERT_TRUE(pak.WriteTo(path));
    std::wstring wide = platform::Utf8ToWide(path);
    g_pakFileManager.AddPAK(wide.c_str());
    engine->RegisterSound(L"data/intro/bell.wav", 10);
    engine->RegisterSound(L"data/intro/none.wav", 11);
    // Both loads run with this archive selected.
    cScopedPAKSelection selection(wide.c_str());
    EXPECT_TRUE(engine->LoadSound(10, false, false));
    EXPECT_FALSE(engine->LoadSound(11, false, false));
    EXPECT_TRUE(Logged("cWavePlayer", 171));
}

// These choose the output or the clock; the reset puts them back.
using SoundWaveDevice = twtest::CleanProcessTest;
using SoundWaveBuffer = twtest::CleanProcessTest;

TEST_F(SoundWaveDevice, WithoutAnOutputTheDeviceStartsButMakesNoSounds) {
    platform::SetSoundOutput(platform::SoundOutput::None);
    cDirectSoundDevice device;
    // Initialise succeeds but leaves no interface.
    EXPECT_TRUE(device.Initialise(nullptr, DSSCL_PRIORITY));
    EXPECT_EQ(device.GetInterface(), nullptr);
    std::vector<uint8_t> wav = ConstantWave(100, 5);
    // A non-null marker, so the test can see CreateSoundFromMemory overwrite it with null on
    // failure.
    cMultiSoundBuffer* sound = reinterpret_cast<cMultiSoundBuffer*>(1);
    EXPECT_TRUE(FAILED(device.CreateSoundFromMemory(&sound, wav.data(), wav.size(), DSBCAPS_CTRLVOLUME,
                                                     DS3DALG_DEFAULT, 1)));
    EXPECT_EQ(sound, nullptr);
}

namespace {
// A buffer larger than its data, as a sound made for a longer WAV would be.
struct BufferFixture {
    IDirectSound8* ds = nullptr;
    IDirectSoundBuffer* buffer = nullptr;
    // Creates a DirectSound device on the pumped output and one mono 44.1 kHz PCM buffer of
    // `bytes` bytes at the given depth, with block align bits / 8 and a byte rate of 44100 times
    // that.
    BufferFixture(int bits, DWORD bytes, DWORD flags = DSBCAPS_CTRLVOLUME) {
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        DirectSoundCreate8(nullptr, &ds, nullptr);
        WAVEFORMATEX f{};
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = 44100;
        f.wBitsPerSample = (WORD)bits;
        f.nBlockAlign = (WORD)(bits / 8);
        f.nAvgBytesPerSec = 44100u * f.nBlockAlign;
        DSBUFFERDESC d{};
        d.dwSize = sizeof(d);
        d.dwFlags = flags;
        d.dwBufferBytes = bytes;
        d.lpwfxFormat = &f;
        ds->CreateSoundBuffer(&d, &buffer, nullptr);
    }
    ~BufferFixture() { ds->Release(); }
    // Locks the whole buffer, copies what it holds and unlocks it, so a test sees exactly what the
    // sound wrote.
    std::vector<uint8_t> Contents() {
        void* p = nullptr;
        DWORD n = 0;
        buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
        buffer->Unlock(p, n, nullptr, 0);
        return bytes;
    }
};
}  // namespace

TEST_F(SoundWaveBuffer, ShortDataIsFollowedBySilenceOrRepeated) {
    struct Case {
        int bits;
        bool repeat;
        std::vector<uint8_t> expected;
    };
    // An 8-byte buffer with shorter data: 3 bytes of 8-bit 7 are followed by 0x80, the unsigned
    // 8-bit midpoint; with repeat the data fills the buffer end to end; two 16-bit samples of 7
    // are 7,0,7,0 in little-endian order, then zero bytes.
    const Case cases[] = {
        {8, false, {7, 7, 7, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {8, true, {7, 7, 7, 7, 7, 7, 7, 7}},
        {16, false, {7, 0, 7, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        BufferFixture f(c.bits, 8);
        auto reader = std::make_unique<cRiffWaveReader>();
        std::vector<uint8_t> wav = c.bits == 8 ? ConstantWave(3, 7, 8) : ConstantWave(2, 7);
        ASSERT_TRUE(reader->OpenMemory(wav.data(), wav.size()));
        wav.assign(wav.size(), 0xEE);  // the reader keeps its own copy
        // Constructing the sound fills its buffer once; the repeat row then fills it again, asking
        // for repetition.
        cMultiSoundBuffer sound({f.buffer}, 8, std::move(reader), DSBCAPS_CTRLVOLUME);
        if (c.repeat) sound.FillBuffer(f.buffer, true);
        EXPECT_EQ(f.Contents(), c.expected) << c.bits << (c.repeat ? " repeat" : "");
    }
}

TEST_F(SoundWaveBuffer, LostBufferIsRestoredAndRefilledButNotWaitedForForever) {
    platform::SetManualClock(true);  // the 10 ms sleeps only move the clock
    // A 4-byte buffer with 4 bytes of data.
    BufferFixture f(8, 4);
    auto reader = std::make_unique<cRiffWaveReader>();
    std::vector<uint8_t> wav = ConstantWave(4, 9, 8);
    ASSERT_TRUE(reader->OpenMemory(wav.data(), wav.size()));
    // A reference of the test's own, given back by the Release at the end.
    f.buffer->AddRef();
    cMultiSoundBuffer sound({f.buffer}, 4, std::move(reader), DSBCAPS_CTRLVOLUME);
    // Marked lost with a count of 3: Play restores the buffer, refills its data and starts
    // playing.
    platform::SetSoundBufferLost(f.buffer, 3);
    EXPECT_EQ(sound.Play(0, 0, 0, 0, 0), DS_OK);
    EXPECT_EQ(f.Contents(), (std::vector<uint8_t>{9, 9, 9, 9}));  // refilled after the restore
    EXPECT_TRUE(sound.IsPlaying());
    // Marked lost with -1, the buffer never comes back: Play gives up with DSERR_BUFFERLOST and
    // the sound is not playing.
    platform::SetSoundBufferLost(f.buffer, -1);
    EXPECT_EQ(sound.Play(0, 0, 0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_FALSE(sound.IsPlaying());
    f.buffer->Release();
}

TEST(SoundWaveReader, ReadsNoMoreThanTheDataChunk) {
    WaveRecipe recipe;
    // Six data bytes in the recipe's default format, whose rate is 22050.
    recipe.data = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> wav = MakeWave(recipe);
    cRiffWaveReader reader;
    ASSERT_TRUE(reader.OpenMemory(wav.data(), wav.size()));
    EXPECT_EQ(reader.GetDataSize(), 6u);
    EXPECT_EQ(reader.GetFormat()->nSamplesPerSec, 22050u);
    uint8_t out[64];
    std::memset(out, 0xAB, sizeof(out));
    // Reads stop at the end of the data chunk: 4 bytes, then the 2 left, with out[6] still 0xAB,
    // then 0 until Rewind.
    EXPECT_EQ(reader.Read(out, 4), 4u);
    EXPECT_EQ(reader.Read(out + 4, 60), 2u);
    EXPECT_EQ(out[5], 6);
    EXPECT_EQ(out[6], 0xAB);
    EXPECT_EQ(reader.Read(out, 10), 0u);
    reader.Rewind();
    EXPECT_EQ(reader.Read(out, 10), 6u);

    // The same bytes read from a file; a name with neither a file nor a resource fails and leaves
    // no format.
    std::string path = TempDir() + "/reader.wav";
    ASSERT_TRUE(tools::WriteBytes(path, wav));
    cRiffWaveReader fromFile;
    EXPECT_TRUE(fromFile.Open(platform::Utf8ToWide(path).c_str()));
    EXPECT_FALSE(fromFile.IsFromMemory());
    cRiffWaveReader missing;
    EXPECT_FALSE(missing.Open(L"no-such-file-or-resource"));  // no file, and no resources here
    EXPECT_EQ(missing.GetFormat(), nullptr);
    EXPECT_EQ(missing.Read(out, 10), 0u);
    // A header claiming 7 data bytes over 6 is refused.
    recipe.dataSizeOverride = 7;
    std::vector<uint8_t> lying = MakeWave(recipe);
    EXPECT_FALSE(cRiffWaveReader().OpenMemory(lying.data(), lying.size()));
}

TEST_F(SoundWaveDevice, DataEndingInAPartFrameFillsItsWholeFrames) {
    struct Case {
        int channels;
        int bits;
        std::vector<uint8_t> data;
    };
    // Data that ends in part of a frame: stereo 8-bit has 2-byte frames, so 7 bytes keep 6; mono
    // 16-bit keeps 4 of 5; stereo 16-bit has 4-byte frames and keeps 8 of 11.
    const Case cases[] = {
        {2, 8, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70}},
        {1, 16, {1, 2, 3, 4, 5}},
        {2, 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    platform::SetSoundOutput(platform::SoundOutput::Pumped);
    cDirectSoundDevice device;
    ASSERT_TRUE(device.Initialise(nullptr, DSSCL_PRIORITY));
    for (const Case& c : cases) {
        WaveRecipe recipe;
        recipe.channels = c.channels;
        recipe.bits = c.bits;
        recipe.data = c.data;
        const std::vector<uint8_t> wav = MakeWave(recipe);
        cMultiSoundBuffer* sound = nullptr;
        ASSERT_TRUE(SUCCEEDED(device.CreateSoundFromMemory(&sound, wav.data(), wav.size(), DSBCAPS_CTRLVOLUME,
                                                            DS3DALG_DEFAULT, 1)));
        // The whole-frame byte count the buffer must have, for example 11 - 11 % 4 = 8.
        const size_t whole = c.data.size() - c.data.size() % (size_t)(c.channels * c.bits / 8);
        EXPECT_EQ(sound->GetBufferBytes(), whole);
        void* p = nullptr;
        DWORD n = 0;
        ASSERT_TRUE(SUCCEEDED(sound->GetBuffer(0)->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)));
        const std::vector<uint8_t> held(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
        sound->GetBuffer(0)->Unlock(p, n, nullptr, 0);
        // The buffer holds exactly those leading bytes and nothing more.
        EXPECT_EQ(held, std::vector<uint8_t>(c.data.begin(), c.data.begin() + (long)whole)) << c.channels << "x" << c.bits;
        delete sound;
    }
}

// The sound spy: every call the game makes on the sound engine, in order and with its values, while
// the engine goes on working as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "engine/sound/soundRegistrations.h"
#include "platform/crt.h"
#include "platform/sound_device.h"
#include "platform/wintime.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"
#include "tools/lib/oggwriter.h"

using namespace twtest;
using Call = cSoundEngine::eCall;

namespace {

constexpr int kTone = 7;
constexpr int kHum = 8;
constexpr int kProfile = 101;

class SoundSpyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        const std::filesystem::path dir = FreshTestFolder("runner");
        RedirectLog(dir / "log.txt");
        platform::SetManualClock(true);
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        engine = cSoundEngine::Instance();
        ASSERT_TRUE(engine->Init(cSoundEngine::MODE_FMOD));
        DefineMusicProfiles(*engine);
        // The registry keeps 127 characters of a path: the sounds go where the path stays short.
        const std::filesystem::path sounds = FreshShortFolder();
        for (int id : {kTone, kHum}) {
            const std::string path = (sounds / ("s" + std::to_string(id) + ".ogg")).string();
            ASSERT_TRUE(tools::WriteSineOgg(path, 1, 22050, 0.5, 440.0 * id, 0.5));
            engine->RegisterSound(platform::Utf8ToWide(path).c_str(), id);
        }
    }
    void TearDown() override { ResetProcessState(); }

    cSoundEngine* engine = nullptr;
};

TEST_F(SoundSpyTest, EveryCallIsHeardInOrderWithItsValues) {
    // The spy records only calls made while it lives, so the loads and registrations done in SetUp
    // are not among its records.
    cSoundSpy spy;
    engine->LoadSound(kTone, false, false);
    engine->LoadSound(kHum, false, true);
    engine->PlaySfx(kTone, 0.5f, 0.25f, 0.0f, false, true);
    // The engine still plays what it is asked to.
    EXPECT_TRUE(engine->IsSfxPlaying(kTone));
    engine->StopSfx(kTone, 0.3f);
    engine->PlayEnv(kHum, 0.6f, 0.0f, 0.0f, false, false);
    engine->StopEnv(kHum, 0.0f);
    engine->PlayScore(kTone, 0.7f, 1.5f, 0.0f, true, false);
    engine->StopScore(kTone, 2.0f);
    engine->PlayMusicScene(cMusicScene(kTone, -1, kHum, -1, -1, -1, kHum, kProfile));
    engine->SwitchAmbience(kTone, 0.4f);
    engine->SetSceneProfile(kProfile + 1);
    engine->FadeOutSceneMusic();
    engine->SaveActiveScenes();
    engine->StopMusicScene();
    engine->SetDeferredScene(cMusicScene(-1, kTone, -1, -1, -1, -1, -1, kProfile));
    engine->StartDeferredScene();
    engine->RestoreSavedScenes();
    engine->UnloadSound(kHum);

    // Expected keeps only the fields every record has: a field that does not apply to a call is 0
    // or false, and an id it does not apply to is -1.
    struct Expected {
        Call kind;
        int id;
        float volume, seconds;
        bool loop;
    };
    // Twenty records, one per call in order, with three more PLAY_SCENE records. The loop field
    // follows LoadSound's third argument and the play calls' sixth, so PlayScore(…, true, false)
    // records false. A scene's id is its seventh argument, kHum for the first scene and -1 for the
    // deferred one.
    const std::vector<Expected> expected = {
        {cSoundEngine::CALL_LOAD, kTone, 0, 0, false},
        {cSoundEngine::CALL_LOAD, kHum, 0, 0, true},
        {cSoundEngine::CALL_PLAY_SFX, kTone, 0.5f, 0.25f, true},
        {cSoundEngine::CALL_STOP_SFX, kTone, 0, 0.3f, false},
        {cSoundEngine::CALL_PLAY_ENV, kHum, 0.6f, 0, false},
        {cSoundEngine::CALL_STOP_ENV, kHum, 0, 0, false},
        {cSoundEngine::CALL_PLAY_SCORE, kTone, 0.7f, 1.5f, false},
        {cSoundEngine::CALL_STOP_SCORE, kTone, 0, 2.0f, false},
        {cSoundEngine::CALL_PLAY_SCENE, kHum, 0, 0, false},
        {cSoundEngine::CALL_SWITCH_AMBIENCE, kTone, 0, 0.4f, false},
        {cSoundEngine::CALL_SET_SCENE_PROFILE, kProfile + 1, 0, 0, false},
        {cSoundEngine::CALL_FADE_OUT_SCENE_MUSIC, -1, 0, 0, false},
        {cSoundEngine::CALL_SAVE_SCENES, -1, 0, 0, false},
        {cSoundEngine::CALL_STOP_SCENE, -1, 0, 0, false},
        {cSoundEngine::CALL_SET_DEFERRED_SCENE, -1, 0, 0, false},
        {cSoundEngine::CALL_START_DEFERRED_SCENE, -1, 0, 0, false},
        // The deferred scene reaches the engine's own entry, and so does the saved one.
        {cSoundEngine::CALL_PLAY_SCENE, -1, 0, 0, false},
        {cSoundEngine::CALL_RESTORE_SCENES, -1, 0, 0, false},
        {cSoundEngine::CALL_PLAY_SCENE, kHum, 0, 0, false},
        {cSoundEngine::CALL_UNLOAD, kHum, 0, 0, false},
    };
    const std::vector<cSoundSpy::sRecord>& calls = spy.Calls();
    // The size is asserted first so the loop below never indexes past the end of calls.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Each failure below is labelled with the index of the record it came from.
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].id, expected[i].id);
        // EXPECT_FLOAT_EQ compares within a few units in the last place, so 0.5f or 0.3f passed
        // through the engine still match.
        EXPECT_FLOAT_EQ(calls[i].volume, expected[i].volume);
        EXPECT_FLOAT_EQ(calls[i].seconds, expected[i].seconds);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
    }
    // The scenes as they were handed over.
    EXPECT_EQ(calls[8].tracks, (std::vector<int>{kTone, -1, kHum, -1, -1, -1}));
    EXPECT_EQ(calls[8].ambience, kHum);
    EXPECT_EQ(calls[14].tracks, (std::vector<int>{-1, kTone, -1, -1, -1, -1}));
    // A call that hands over no scene, such as PlaySfx at index 2, carries no tracks.
    EXPECT_TRUE(calls[2].tracks.empty());
    // Three scene plays: the direct one, the one from StartDeferredScene and the one from
    // RestoreSavedScenes.
    EXPECT_EQ(spy.Count(cSoundEngine::CALL_PLAY_SCENE), 3);
    EXPECT_EQ(spy.Count(cSoundEngine::CALL_LOAD, kHum), 1);
    EXPECT_EQ(spy.Ids(cSoundEngine::CALL_LOAD), (std::vector<int>{kTone, kHum}));
    // Last gives null when no record of that kind exists, so it is checked before it is
    // dereferenced.
    ASSERT_NE(spy.Last(cSoundEngine::CALL_PLAY_SCENE), nullptr);
    // The last PLAY_SCENE comes from the restore, and its ambience kHum shows that the scene saved
    // at index 12 is the one replayed.
    EXPECT_EQ(spy.Last(cSoundEngine::CALL_PLAY_SCENE)->ambience, kHum);
}

TEST_F(SoundSpyTest, CallsAfterTheSpyIsGoneReachNoOne) {
    {
        // The inner block ends this spy's life before PlaySfx below.
        cSoundSpy first;
        engine->LoadSound(kTone, false, false);
        EXPECT_EQ(first.Calls().size(), 1u);
    }
    // Made between the two spies, this call appears in neither spy's records.
    engine->PlaySfx(kTone, 1.0f, 0.0f, 0.0f, false, false);
    cSoundSpy second;
    engine->StopSfx(kTone, 0.0f);
    // The second spy holds only the StopSfx made after it was built, not the PlaySfx before it or
    // the load the first spy saw.
    ASSERT_EQ(second.Calls().size(), 1u);
    EXPECT_EQ(second.Calls()[0].kind, cSoundEngine::CALL_STOP_SFX);
}

}  // namespace

// A sound played between its unload and the players' next update: the released sound must not
// start, so it is never recorded as playing, and once it is loaded again its id plays and ends
// as usual on every channel.
#include "engine_fixture.h"

using namespace soundtest;

namespace {

struct Kind {
    const char* name;
    int mode;
    bool asStream;
};
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

struct ChannelCase {
    const char* name;
    void (*play)(cSoundEngine*, int);            // at full volume, once, from the start
    bool (*isPlaying)(const cSoundEngine*, int);  // null: the engine has no query for the channel
    int endEvent;
};

const ChannelCase kChannels[] = {
    {"sfx", [](cSoundEngine* e, int id) { e->PlaySfx(id, 1.0f, 0.0f, 0.0f, false, false); },
     [](const cSoundEngine* e, int id) { return e->IsSfxPlaying(id); }, EV_SOUND_SFX_ENDED},
    {"env", [](cSoundEngine* e, int id) { e->PlayEnv(id, 1.0f, 0.0f, 0.0f, false, false); }, nullptr,
     EV_SOUND_ENV_ENDED},
    {"score", [](cSoundEngine* e, int id) { e->PlayScore(id, 1.0f, 0.0f, 0.0f, false, false); },
     [](const cSoundEngine* e, int id) { return e->IsScorePlaying(id); }, EV_SOUND_SCORE_ENDED},
};

constexpr double kToneSeconds = 0.3;

class UnloadPlay : public SoundEngineTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override { StartEngine(GetParam().mode); }

    // Registers a short tone under the id (an OGG for the FMOD players, a WAV for DirectSound) and
    // loads it as the kind says.
    void LoadTone(int id) {
        if (GetParam().mode == cSoundEngine::MODE_FMOD) {
            MakeSound(id, kToneSeconds);
        } else {
            WaveRecipe recipe;
            recipe.data = Pcm16Bytes(tools::MakeSine(1, recipe.rate, kToneSeconds, 440.0));
            std::string path = dir + "/w" + std::to_string(id) + ".wav";
            ASSERT_TRUE(tools::WriteBytes(path, MakeWave(recipe)));
            engine->RegisterSound(platform::Utf8ToWide(path).c_str(), id);
        }
        ASSERT_TRUE(engine->LoadSound(id, false, GetParam().asStream));
    }

    bool Playing(const ChannelCase& c, int id) const { return c.isPlaying && c.isPlaying(engine, id); }
    void Play(const ChannelCase& c, int id) { c.play(engine, id); }
};

TEST_P(UnloadPlay, PlayAfterUnloadStartsNothing) {
    int id = 600;
    for (const ChannelCase& c : kChannels) {
        for (bool playedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (playedBefore ? ", played before the unload" : ""));
            ++id;
            LoadTone(id);
            if (playedBefore) {
                Play(c, id);
                Run(0.05);
            }
            engine->UnloadSound(id);
            Play(c, id);
            EXPECT_FALSE(Playing(c, id));
            Run(0.05);  // the update frees the released sound
            EXPECT_FALSE(engine->GetSfxPlayer()->IsLoaded(id));
            EXPECT_FALSE(Playing(c, id));
            EXPECT_EQ(Count(c.endEvent, id), 0);

            // Loaded again, the id is not held by the play that never happened.
            ASSERT_TRUE(engine->LoadSound(id, false, GetParam().asStream));
            Play(c, id);
            if (c.isPlaying) {
                EXPECT_TRUE(Playing(c, id));
            }
            Run(kToneSeconds + 0.2);
            EXPECT_FALSE(Playing(c, id));
            EXPECT_EQ(Count(c.endEvent, id), 1);
            engine->UnloadSound(id);
            Run(0.05);
        }
    }
}

TEST_P(UnloadPlay, ReloadBeforeUpdatePlays) {
    int id = 700;
    for (const ChannelCase& c : kChannels) {
        SCOPED_TRACE(c.name);
        ++id;
        LoadTone(id);
        engine->UnloadSound(id);
        ASSERT_TRUE(engine->LoadSound(id, false, GetParam().asStream));  // same path: kept
        Play(c, id);
        if (c.isPlaying) {
            EXPECT_TRUE(Playing(c, id));
        }
        Run(kToneSeconds + 0.2);
        EXPECT_TRUE(engine->GetSfxPlayer()->IsLoaded(id));
        EXPECT_FALSE(Playing(c, id));
        EXPECT_EQ(Count(c.endEvent, id), 1);
    }
}

TEST_P(UnloadPlay, PlayerRefusesReleased) {
    LoadTone(800);
    iSoundPlayer* player = engine->GetSfxPlayer();
    const int before = player->GetSoundCount();
    player->Release(800);
    EXPECT_FALSE(player->Play(800, 1.0f, EV_SOUND_SFX_ENDED, true, false, 0.0f));
    if (GetParam().mode == cSoundEngine::MODE_FMOD) {
        EXPECT_EQ(ChannelOf(800), -1);  // no slot taken
    }
    Run(kToneSeconds + 0.2);
    EXPECT_EQ(player->GetSoundCount(), before - 1);
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED, 800), 0);
}

INSTANTIATE_TEST_SUITE_P(As, UnloadPlay,
                         ::testing::Values(Kind{"FmodSample", cSoundEngine::MODE_FMOD, false},
                                           Kind{"FmodStream", cSoundEngine::MODE_FMOD, true},
                                           Kind{"Wave", cSoundEngine::MODE_DIRECTSOUND, false}),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace

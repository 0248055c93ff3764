// Music scenes and profiles: sequencing, delays, gaps, fades, pending and saved scenes, driven
// by the stepped clock over the pumped mixer.
#include "engine/sound/soundRegistrations.h"
#include "engine_fixture.h"

using namespace soundtest;

namespace {

constexpr int TRACK_A = 300100, TRACK_B = 300101, TRACK_C = 300102;
constexpr int AMBIENCE_1 = 300000, AMBIENCE_2 = 300001;

class SoundMusic : public SoundEngineTest {
protected:
    // The base SetUp runs first because DefineMusicProfiles works on the engine it creates; every
    // test here can then name the profiles by id.
    void SetUp() override {
        SoundEngineTest::SetUp();
        DefineMusicProfiles(*engine);
    }
    // Tracks as streams, ambiences as samples, as the game loads them.
    void LoadTracks(double seconds = 0.3) {
        Loaded(TRACK_A, seconds, true, 300);
        Loaded(TRACK_B, seconds, true, 500);
        Loaded(TRACK_C, seconds, true, 700);
        Loaded(AMBIENCE_1, 0.5, false, 200);
        Loaded(AMBIENCE_2, 0.5, false, 250);
    }
    // Collects the value of each seen event with this id, in the order the events were seen, so a
    // test can compare a whole sequence.
    std::vector<int> Values(int eventId) const {
        std::vector<int> v;
        for (const SeenEvent& e : Seen())
            if (e.id == eventId) v.push_back(e.value);
        return v;
    }
    std::vector<double> Times(int eventId) const {
        std::vector<double> v;
        for (const SeenEvent& e : Seen())
            if (e.id == eventId) v.push_back(e.time);
        return v;
    }
    // Counts the queued delayed events with this id that are still active, which means posted but
    // not yet delivered.
    int DelayedCount(int eventId) const {
        int n = 0;
        for (const DelayedEvent& e : g_eventQueue.GetDelayedEvents())
            if (e.active && e.id == eventId) ++n;
        return n;
    }
    // Fills the first three track places and leaves the next three empty (-1), then sets the
    // ambience and the profile id.
    static cMusicScene Scene(int a, int b, int c, int ambience, int profile) {
        return cMusicScene(a, b, c, -1, -1, -1, ambience, profile);
    }
};

}  // namespace

// The middle place is -1, so with profile 100 (no start delay and no gap) the sequence goes A, B,
// A, B. Each track lasts 0.3 s, so 1.5 s gives at least four ends.
TEST_F(SoundMusic, TracksPlayInTurnSkippingEmptyPlaces) {
    LoadTracks();
    engine->PlayMusicScene(cMusicScene(TRACK_A, -1, TRACK_B, -1, -1, -1, -1, 100));
    EXPECT_TRUE(Audible(TRACK_A));  // no start delay: at once
    Run(1.5);
    std::vector<int> ended = Values(EV_SOUND_TRACK_ENDED);
    ASSERT_GE(ended.size(), 4u);
    EXPECT_EQ(std::vector<int>(ended.begin(), ended.begin() + 4), (std::vector<int>{TRACK_A, TRACK_B, TRACK_A, TRACK_B}));
}

// Profile 102 gives a 1.0 s start delay and a 40 s gap. A starts at 1.0 and ends at 1.3, and B
// starts at 41.3. B's next gap would end near 81.6, past the 42.05 s that run here, so exactly two
// starts are seen.
TEST_F(SoundMusic, ProfileDelaysTheFirstTrackAndLeavesGapsBetweenTracks) {
    LoadTracks();
    engine->PlayMusicScene(Scene(TRACK_A, TRACK_B, -1, AMBIENCE_1, 102));  // 1.0 s delay, 40 s gap
    EXPECT_TRUE(Audible(AMBIENCE_1));
    Run(0.95);
    // current stays -1 until the start delay has passed, while the ambience already plays.
    EXPECT_EQ(engine->GetCurrentScene()->current, -1);
    EXPECT_FALSE(Audible(TRACK_A));
    Run(0.1);
    EXPECT_EQ(engine->GetCurrentScene()->current, 0);
    EXPECT_TRUE(Audible(TRACK_A));
    Run(41.0);
    std::vector<double> starts = Times(EV_SOUND_NEXT_TRACK);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 1.0, 0.02);
    std::vector<double> ends = Times(EV_SOUND_TRACK_ENDED);
    ASSERT_GE(ends.size(), 1u);
    EXPECT_NEAR(starts[1] - ends[0], 40.0, 0.03);  // silence but for the ambience
    EXPECT_EQ(engine->GetCurrentScene()->current, 1);
    EXPECT_TRUE(Audible(AMBIENCE_1));
}

// Profile 101 puts the first place at startOffsets[0] = 3.0 s with a 0.5 s fade-in. The channel
// starts three seconds in and at volume 0.
TEST_F(SoundMusic, FirstTrackStartsAtItsProfileOffsetAndFadesIn) {
    Loaded(TRACK_A, 5.0, true);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, -1, 101));  // 3.0 s into the first track, 0.5 s fade-in
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(TRACK_A)), 3 * 88200);
    EXPECT_EQ(VolumeOf(TRACK_A), 0);
    Run(0.26);
    // 0.26 s into a 0.5 s fade is about half of 255, so 127 within 8.
    EXPECT_NEAR(VolumeOf(TRACK_A), 127, 8);
    Run(0.3);
    EXPECT_EQ(VolumeOf(TRACK_A), 255);
}

// Profile 104 fades out over 0.5 s and each track lasts 2.0 s, so no track ends on its own during
// the test.
TEST_F(SoundMusic, NewerScenesWaitAndAThirdReplacesTheWaitingOne) {
    LoadTracks(2.0);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, AMBIENCE_1, 104));  // fade-out 0.5 s
    Run(0.1);
    engine->PlayMusicScene(Scene(TRACK_B, -1, -1, -1, 104));
    EXPECT_TRUE(engine->HasPendingScene());
    // A third scene replaces the waiting one, so B is dropped and C waits in its place.
    engine->PlayMusicScene(Scene(TRACK_C, -1, -1, AMBIENCE_2, 104));
    engine->StopMusicScene();
    EXPECT_TRUE(engine->GetCurrentScene()->stopping);
    // The stop came at 0.1 s, so the fade-out ends at 0.6 s. At 0.55 s A still plays, and at 0.65
    // s C has taken over with its own ambience.
    Run(0.45);
    EXPECT_EQ(engine->GetCurrentScene()->tracks[0], TRACK_A);
    EXPECT_TRUE(Audible(TRACK_A));
    Run(0.1);
    ASSERT_NE(engine->GetCurrentScene(), nullptr);
    EXPECT_EQ(engine->GetCurrentScene()->tracks[0], TRACK_C);
    EXPECT_FALSE(engine->HasPendingScene());
    EXPECT_FALSE(Audible(TRACK_A));
    EXPECT_FALSE(Audible(AMBIENCE_1));
    EXPECT_TRUE(Audible(TRACK_C));
    EXPECT_TRUE(Audible(AMBIENCE_2));
    EXPECT_EQ(ChannelOf(TRACK_B), -1);  // never played
}

// A second stop during the fade-out must not queue another delayed scene-stopped event. It also
// must not log the given report.
TEST_F(SoundMusic, StoppingTwiceStopsOnce) {
    LoadTracks(2.0);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, AMBIENCE_1, 104));
    engine->StopMusicScene();
    engine->StopMusicScene();
    EXPECT_EQ(DelayedCount(EV_SOUND_SCENE_STOPPED), 1);
    // 0.6 s covers the 0.5 s fade, after which the one delayed event removes the scene.
    Run(0.6);
    EXPECT_EQ(engine->GetCurrentScene(), nullptr);
    EXPECT_EQ(Count(EV_SOUND_SCENE_STOPPED), 1);
    EXPECT_FALSE(Logged("cSoundEngine", 1419));
}

// Profile 100 has no fade-out, so the stop removes the scene and silences it within the same call,
// with no delayed event.
TEST_F(SoundMusic, StopWithoutFadeRemovesAtOnce) {
    LoadTracks(2.0);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, AMBIENCE_1, 100));  // fade-out 0
    engine->StopMusicScene();
    EXPECT_EQ(engine->GetCurrentScene(), nullptr);
    EXPECT_FALSE(Audible(TRACK_A));
    EXPECT_FALSE(Audible(AMBIENCE_1));
}

// Tracks last 0.4 s and profile 104 fades over 0.5 s. Fading out only the music empties current
// and plays no further track. It keeps the ambience and the scene.
TEST_F(SoundMusic, FadingOutTheMusicKeepsTheAmbienceAndTheSceneWhichBlocksNewOnes) {
    LoadTracks(0.4);
    engine->PlayMusicScene(Scene(TRACK_A, TRACK_B, -1, AMBIENCE_1, 104));
    Run(0.1);
    engine->FadeOutSceneMusic();
    Run(0.6);
    EXPECT_EQ(engine->GetCurrentScene()->current, -1);
    EXPECT_FALSE(Audible(TRACK_A));
    Run(2.0);
    // No next-track or track-ended event is seen while the music is faded out, so B never starts
    // even though the scene has it.
    EXPECT_EQ(Count(EV_SOUND_NEXT_TRACK), 0);
    EXPECT_EQ(Count(EV_SOUND_TRACK_ENDED), 0);
    EXPECT_FALSE(Audible(TRACK_B));
    EXPECT_TRUE(Audible(AMBIENCE_1));
    // The faded scene is still current, so a new scene only waits, even a full second later. It
    // takes over only after a real stop and that stop's 0.5 s fade.
    engine->PlayMusicScene(Scene(TRACK_C, -1, -1, -1, 100));
    Run(1.0);
    EXPECT_TRUE(engine->HasPendingScene());
    engine->StopMusicScene();
    Run(0.6);
    EXPECT_EQ(engine->GetCurrentScene()->tracks[0], TRACK_C);
    EXPECT_FALSE(Audible(AMBIENCE_1));
}

// Profile 101 fades an ambience in over 0.5 s.
TEST_F(SoundMusic, SwitchingTheAmbienceFadesTheOldOneFirstOrSwitchesAtOnce) {
    LoadTracks();
    engine->PlayMusicScene(Scene(-1, -1, -1, AMBIENCE_1, 101));  // ambience fade-in 0.5 s
    Run(0.6);
    EXPECT_EQ(VolumeOf(AMBIENCE_1), 255);
    // With a 0.1 s fade the new ambience is only queued. The old one must finish fading before the
    // swap happens.
    engine->SwitchAmbience(AMBIENCE_2, 0.1f);
    EXPECT_EQ(engine->GetCurrentScene()->queuedAmbience, AMBIENCE_2);
    Run(0.05);
    EXPECT_TRUE(Audible(AMBIENCE_1));
    EXPECT_FALSE(Audible(AMBIENCE_2));
    Run(0.06);
    EXPECT_FALSE(Audible(AMBIENCE_1));
    EXPECT_TRUE(Audible(AMBIENCE_2));
    EXPECT_EQ(engine->GetCurrentScene()->ambience, AMBIENCE_2);
    // About 0.01 s into the 0.5 s fade-in, the volume is still far below a quarter of 255.
    EXPECT_LT(VolumeOf(AMBIENCE_2), 64);  // fading in, as the profile says
    Run(0.6);
    EXPECT_EQ(VolumeOf(AMBIENCE_2), 255);

    // A zero fade swaps the ambience inside the call.
    engine->SwitchAmbience(AMBIENCE_1, 0.0f);
    EXPECT_FALSE(Audible(AMBIENCE_2));
    EXPECT_TRUE(Audible(AMBIENCE_1));
    EXPECT_EQ(engine->GetCurrentScene()->ambience, AMBIENCE_1);
}

// A scene with no track in any place must loop the ambience alone. It posts no next-track event
// and logs no report.
TEST_F(SoundMusic, AmbienceOnlySceneLoopsWithoutEverAskingForATrack) {
    LoadTracks();
    engine->PlayMusicScene(Scene(-1, -1, -1, AMBIENCE_1, 104));
    Run(3.0);
    EXPECT_EQ(Count(EV_SOUND_NEXT_TRACK), 0);
    EXPECT_TRUE(Audible(AMBIENCE_1));
    EXPECT_FALSE(Logged("cSoundEngine", 1670));
}

// Profile 150 is not among the defined ids. GetMusicProfile returns one that the test can then
// change.
TEST_F(SoundMusic, AmbienceVolumeComesFromTheProfileClamped) {
    LoadTracks();
    cMusicProfile* loud = engine->GetMusicProfile(150);
    loud->ambienceVolume = 3.0f;
    engine->PlayMusicScene(Scene(-1, -1, -1, AMBIENCE_1, 150));
    EXPECT_EQ(VolumeOf(AMBIENCE_1), 255);
    // Playing the scene clamps the 3.0 to 1.0 inside the shared profile. Any later scene that uses
    // profile 150 therefore sees 1.0.
    EXPECT_FLOAT_EQ(loud->ambienceVolume, 1.0f);  // clamped in the profile itself
    engine->StopMusicScene();
    // Profile 108 has an ambience volume of 0, so the ambience starts silent.
    engine->PlayMusicScene(Scene(-1, -1, -1, AMBIENCE_1, 108));  // ambience volume 0
    EXPECT_EQ(VolumeOf(AMBIENCE_1), 0);
}

// Saving copies the active scene. Restoring plays the copy and empties the saved list, so a second
// restore finds nothing and leaves nothing pending.
TEST_F(SoundMusic, SavedScenesPlayAgainAndDeferredOnesStartWhenAsked) {
    LoadTracks(2.0);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, AMBIENCE_1, 100));
    engine->SaveActiveScenes();
    engine->StopMusicScene();
    EXPECT_EQ(engine->GetCurrentScene(), nullptr);
    engine->RestoreSavedScenes();
    ASSERT_NE(engine->GetCurrentScene(), nullptr);
    EXPECT_EQ(engine->GetCurrentScene()->ambience, AMBIENCE_1);
    EXPECT_TRUE(Audible(AMBIENCE_1));
    engine->RestoreSavedScenes();  // the saved list was emptied
    EXPECT_FALSE(engine->HasPendingScene());

    // A deferred scene is held aside until StartDeferredScene is called. The stop first clears the
    // current scene, so the deferred scene starts at once instead of waiting.
    engine->SetDeferredScene(Scene(TRACK_B, -1, -1, -1, 100));
    EXPECT_TRUE(engine->HasDeferredScene());
    engine->StopMusicScene();
    engine->StartDeferredScene();
    EXPECT_FALSE(engine->HasDeferredScene());
    EXPECT_TRUE(Audible(TRACK_B));
}

// A scene in its fade-out is still copied when saved, and its stopping flag is copied with it. The
// restore then logs a report and brings back a scene that is already stopping.
TEST_F(SoundMusic, SavingAStoppingSceneIsReportedAndItIsCopiedAllTheSame) {
    LoadTracks(2.0);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, -1, 104));
    engine->StopMusicScene();
    engine->SaveActiveScenes();
    EXPECT_TRUE(Logged("cSoundEngine", 2109));
    Run(0.6);
    engine->RestoreSavedScenes();
    EXPECT_TRUE(Logged("cSoundEngine", 2135));
    EXPECT_TRUE(engine->GetCurrentScene()->stopping);
}

// No tracks are loaded and no scene is playing. Each call or posted event must log its own report.
// The log builds up across cases, so each check only needs its report to be present.
TEST_F(SoundMusic, SceneErrorsAreReported) {
    struct Case {
        void (*call)(cSoundEngine*);
        int line;
    };
    const Case cases[] = {
        {[](cSoundEngine* e) { e->StopMusicScene(); }, 2066},
        {[](cSoundEngine* e) { e->FadeOutSceneMusic(); }, 2017},
        {[](cSoundEngine* e) { e->SetSceneProfile(101); }, 2051},
        {[](cSoundEngine* e) { e->SwitchAmbience(-3, 0.0f); }, 1278},
        {[](cSoundEngine* e) { e->SwitchAmbience(AMBIENCE_1, 0.0f); }, 1285},
        {[](cSoundEngine*) { g_eventQueue.PostEvent(EV_SOUND_TRACK_ENDED, nullptr, 5); }, 1896},
        {[](cSoundEngine*) { g_eventQueue.PostEvent(EV_SOUND_SCENE_STOPPED, nullptr, -1); }, 1908},
        {[](cSoundEngine*) { g_eventQueue.PostEvent(EV_SOUND_MUSIC_FADED_OUT, nullptr, -1); }, 1703},
        {[](cSoundEngine*) { g_eventQueue.PostEvent(EV_SOUND_AMBIENCE_FADED_OUT, nullptr, -1); }, 1724},
    };
    for (const Case& c : cases) {
        c.call(engine);
        EXPECT_TRUE(Logged("cSoundEngine", c.line)) << c.line;
    }
    // The scene constructor looks up the profile id. An unknown id logs a report and leaves the
    // profile null.
    cMusicScene unknown(1, -1, -1, -1, -1, -1, -1, 4711);
    EXPECT_TRUE(Logged("cSoundEngine", 100));
    EXPECT_EQ(unknown.profile, nullptr);
    cMusicScene known(1, -1, -1, -1, -1, -1, -1, 101);
    // An unknown id in SetProfile logs a report and keeps the profile that was set before.
    known.SetProfile(4711);
    EXPECT_TRUE(Logged("cSoundEngine", 109));
    EXPECT_EQ(known.profile->id, 101);
    // Unknown sounds in a scene are reported and the scene plays on.
    engine->RegisterSound(L"data/none.ogg", 77);
    engine->PlayMusicScene(cMusicScene(77, 78, -1, -1, -1, -1, 79, 100));
    EXPECT_TRUE(Logged("cSoundEngine", 1220));
    EXPECT_TRUE(Logged("cSoundEngine", 1231));
    EXPECT_TRUE(Logged("cSoundEngine", 1205));
    ASSERT_NE(engine->GetCurrentScene(), nullptr);
}

// Scene events carry a scene pointer, which the engine only compares with its current scene. An
// old or unknown pointer is reported and ignored.
TEST_F(SoundMusic, EventsOfAnEarlierSceneDoNotTouchALaterOne) {
    LoadTracks(2.0);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, AMBIENCE_1, 104));
    cMusicScene* first = engine->GetCurrentScene();
    engine->StopMusicScene();
    // A stale scene pointer arrives: only compared, never followed.
    g_eventQueue.PostEvent(EV_SOUND_MUSIC_FADED_OUT, reinterpret_cast<void*>(0x10), -1);
    EXPECT_TRUE(Logged("cSoundEngine", 1703));
    Run(0.6);
    EXPECT_EQ(engine->GetCurrentScene(), nullptr);
    // first no longer points to a live scene. It is passed only so that the comparison fails.
    g_eventQueue.PostEvent(EV_SOUND_SCENE_STOPPED, first, -1);  // already removed
    EXPECT_TRUE(Logged("cSoundEngine", 1908));
}

// Profile 4711 is unknown, so the scene gets no profile. It plays at once, the ambience is at full
// volume and the stop needs no fade.
TEST_F(SoundMusic, SceneWithoutAProfilePlaysWithDefaults) {
    LoadTracks();
    engine->PlayMusicScene(cMusicScene(TRACK_A, -1, -1, -1, -1, -1, AMBIENCE_1, 4711));
    EXPECT_TRUE(Audible(TRACK_A));
    EXPECT_EQ(VolumeOf(AMBIENCE_1), 255);
    engine->StopMusicScene();
    EXPECT_EQ(engine->GetCurrentScene(), nullptr);
}

// While paused, the channel position stays fixed and no track ends. After the pause, the remaining
// 1.8 s of A fits in the 2.0 s that follow. A's next end would come near 3.8 s, so exactly one end
// of A is seen.
TEST_F(SoundMusic, PausingTheEnginePausesTheSceneToo) {
    LoadTracks(2.0);
    engine->PlayMusicScene(Scene(TRACK_A, -1, -1, AMBIENCE_1, 100));
    Run(0.2);
    engine->SetPaused(true);
    long long at = platform::SoundChannelPosition(ChannelOf(TRACK_A));
    Run(3.0);
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(TRACK_A)), at);
    EXPECT_EQ(Count(EV_SOUND_TRACK_ENDED), 0);
    engine->SetPaused(false);
    Run(2.0);
    EXPECT_EQ(Count(EV_SOUND_TRACK_ENDED, TRACK_A), 1);
}

// ---- the start-up tables

// These build the sound engine's tables on the global engine; the reset takes them down again.
using SoundTables = twtest::CleanProcessTest;

// Clearing the list before Instance checks that an engine created over an empty list makes profile
// 100 itself.
TEST_F(SoundTables, ProfilesInCreationOrderWithTheirValues) {
    g_musicProfiles.clear();
    cSoundEngine* engine = cSoundEngine::Instance();
    EXPECT_EQ(engine->GetLastMusicProfile()->id, 100);  // made when the list is empty
    // Defining the profiles a second time must add no duplicates. The order below is the order of
    // creation, not the order of the ids.
    DefineMusicProfiles(*engine);
    DefineMusicProfiles(*engine);  // a second time changes nothing
    std::vector<int> ids;
    for (const cMusicProfile& p : g_musicProfiles) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 105, 106, 107, 104, 102, 103, 108, 109}));
    struct Row {
        int id;
        float startDelay, gap, fadeOut, ambience, offset0, offset1, fadeIn, ambienceFadeIn;
    };
    // startDelay, gap, fadeOut, ambience, offset0, offset1, fadeIn and ambienceFadeIn match the
    // fields checked below. fadeIn is read from fadeIns[5], and profiles 103, 104 and 106 are not
    // checked here.
    const Row rows[] = {
        {100, 0, 0, 0, 1, 0, 0, 0, 0},        {101, 0, 0, 0.5f, 1, 3.0f, 0, 0.5f, 0.5f},
        {102, 1.0f, 40.0f, 0.5f, 1, 0, 0, 0.5f, 0.5f}, {105, 0, 0, 1.7f, 1, 0, 0, 0.75f, 0},
        {107, 1.5f, 0, 0.34f, 1, 0, 0, 0.75f, 0}, {108, 0, 0, 1.5f, 0, 0, 0, 0, 0},
        {109, 0, 100.0f, 0.85f, 1, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        cMusicProfile* p = engine->FindMusicProfile(r.id);
        ASSERT_NE(p, nullptr) << r.id;
        EXPECT_FLOAT_EQ(p->startDelay, r.startDelay) << r.id;
        EXPECT_FLOAT_EQ(p->trackGap, r.gap) << r.id;
        EXPECT_NEAR(p->fadeOut, r.fadeOut, 1e-6) << r.id;
        EXPECT_FLOAT_EQ(p->ambienceVolume, r.ambience) << r.id;
        EXPECT_FLOAT_EQ(p->startOffsets[0], r.offset0) << r.id;
        EXPECT_FLOAT_EQ(p->startOffsets[1], r.offset1) << r.id;
        EXPECT_FLOAT_EQ(p->fadeIns[5], r.fadeIn) << r.id;
        EXPECT_FLOAT_EQ(p->ambienceFadeIn, r.ambienceFadeIn) << r.id;
    }
    // The engine here is the global instance, so the test takes it down itself.
    cSoundEngine::DestroyInstance();
}

// Pumped output lets the engine initialise in this mode without a real sound device.
TEST_F(SoundTables, AllSoundsRegisteredWithSharedFilesUnderSeveralIds) {
    platform::SetSoundOutput(platform::SoundOutput::Pumped);
    cSoundEngine* engine = cSoundEngine::Instance();
    ASSERT_TRUE(engine->Init(cSoundEngine::MODE_FMOD));
    RegisterGameSounds(*engine);
    EXPECT_EQ(engine->GetRegisteredCount(), GAME_SOUND_COUNT);
    struct Path {
        int id;
        const wchar_t* path;
    };
    // Several ids map to the same file, for example 519 and 523, and 600003, 700003 and 800003.
    // Each one must still report that file's path.
    const Path paths[] = {
        {300000, L"data/sounds/environments/ambience1.ogg"}, {300161, L"data/sounds/score/intro2.ogg"},
        {300109, L"data/credits/credits.ogg"},               {10, L"data/intro/bell.ogg"},
        {519, L"data/sounds/sfx/item_found.ogg"},           {523, L"data/sounds/sfx/item_found.ogg"},
        {600003, L"data/chapter4/game6/flute3.ogg"},        {700003, L"data/chapter4/game6/flute3.ogg"},
        {800003, L"data/chapter4/game6/flute3.ogg"},        {200801, L"data/chapter2/game4/attention2.ogg"},
        {7000, L"data/reede/shipready.ogg"},
    };
    for (const Path& p : paths) EXPECT_STREQ(engine->GetRegisteredPath(p.id), p.path) << p.id;
    cSoundEngine::DestroyInstance();
}

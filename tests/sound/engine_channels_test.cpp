// The sound engine's registry and its three play channels, over the FMOD players and the pumped mixer.
#include "engine_fixture.h"

using namespace soundtest;

namespace {

// The three channels driven the same way.
typedef void (*PlayCall)(cSoundEngine*, int id, float volume, float fadeIn, float start, bool force, bool loop);
typedef void (*StopCall)(cSoundEngine*, int id, float fadeOut);
// One signature for all three channels, so a test can loop over CHANNELS and drive sfx, env and
// score alike; each adapter forwards to its channel's engine method.
void PlaySfx(cSoundEngine* e, int id, float v, float f, float s, bool force, bool loop) { e->PlaySfx(id, v, f, s, force, loop); }
void PlayEnv(cSoundEngine* e, int id, float v, float f, float s, bool force, bool loop) { e->PlayEnv(id, v, f, s, force, loop); }
void PlayScore(cSoundEngine* e, int id, float v, float f, float s, bool force, bool loop) {
    e->PlayScore(id, v, f, s, force, loop);
}
void StopSfx(cSoundEngine* e, int id, float f) { e->StopSfx(id, f); }
void StopEnv(cSoundEngine* e, int id, float f) { e->StopEnv(id, f); }
void StopScore(cSoundEngine* e, int id, float f) { e->StopScore(id, f); }

// A row per channel: its adapters, the event ids it posts on a natural end and when a stop fade
// finishes, and the numbers Logged looks for in cSoundEngine reports when the played id is not
// registered or not loaded.
struct ChannelOps {
    const char* name;
    PlayCall play;
    StopCall stop;
    int endEvent;
    int fadedEvent;
    int notRegisteredLine;
    int notLoadedLine;
};
// Rows in sfx, env, score order; the report numbers are compared as they stand with those in
// cSoundEngine's log reports.
const ChannelOps CHANNELS[] = {
    {"sfx", PlaySfx, StopSfx, EV_SOUND_SFX_ENDED, EV_SOUND_SFX_FADED_OUT, 920, 902},
    {"env", PlayEnv, StopEnv, EV_SOUND_ENV_ENDED, EV_SOUND_ENV_FADED_OUT, 966, 948},
    {"score", PlayScore, StopScore, EV_SOUND_SCORE_ENDED, EV_SOUND_SCORE_FADED_OUT, 1012, 994},
};

// The fixture's engine in FMOD mode, on the pumped mixer and the stepped clock.
class SoundChannels : public SoundEngineTest {};

}  // namespace

TEST_F(SoundChannels, OneShotPlaysOnceThenLeavesTheChannelWithOneEndEvent) {
    // A 0.3 s one-shot is still playing 0.25 s in and gone by 0.4 s, when its entry's channel is
    // back to -1.
    Loaded(500, 0.3);
    engine->PlaySfx(500, 1.0f, 0.0f, 0.0f, false, false);
    EXPECT_TRUE(engine->IsSfxPlaying(500));
    EXPECT_TRUE(Audible(500));
    Run(0.25);
    EXPECT_TRUE(engine->IsSfxPlaying(500));
    Run(0.15);
    EXPECT_FALSE(engine->IsSfxPlaying(500));
    EXPECT_EQ(ChannelOf(500), -1);
    // Five players walk the shared bank; the end is reported once.
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED, 500), 1);
    // Half a second more adds no second end event.
    Run(0.5);
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED, 500), 1);
}

TEST_F(SoundChannels, EachChannelEndsWithItsOwnEvent) {
    for (const ChannelOps& c : CHANNELS) {
        // Events are counted per row, so each channel starts with an empty record; the single
        // event seen must be this channel's end, with nothing else posted.
        Seen().clear();
        // The 0.1 s sound has ended well within the 0.3 s run.
        Loaded(700, 0.1);
        c.play(engine, 700, 1.0f, 0.0f, 0.0f, false, false);
        Run(0.3);
        EXPECT_EQ(Count(c.endEvent, 700), 1) << c.name;
        EXPECT_EQ((int)Seen().size(), 1) << c.name;
    }
}

TEST_F(SoundChannels, ReplayIsBlockedWhileTheIdPlaysEvenDuringItsStopFade) {
    for (const ChannelOps& c : CHANNELS) {
        Seen().clear();
        // A 3 s sound, so only the stop fade can finish it, never the natural end.
        Loaded(501, 3.0);
        c.play(engine, 501, 1.0f, 0.0f, 0.0f, false, false);
        Run(0.2);
        // Stopped at 0.2 s with a 0.5 s fade.
        c.stop(engine, 501, 0.5f);
        EXPECT_EQ(Entry(501)->endEvent, -1) << c.name;  // a stopped sound reports no end
        Run(0.1);
        // Position before the second play; had that play restarted the channel, the position would
        // fall below it.
        long long before = platform::SoundChannelPosition(ChannelOf(501));
        c.play(engine, 501, 1.0f, 0.0f, 0.0f, false, false);  // still stopping: ignored, not restarted
        EXPECT_GE(platform::SoundChannelPosition(ChannelOf(501)), before) << c.name;
        // 0.4 s into the 0.5 s fade the sound is still audible.
        Run(0.3);
        EXPECT_TRUE(Audible(501)) << c.name;
        // 0.15 s more passes the fade's end, which posts the faded event once and frees the
        // channel.
        Run(0.15);
        EXPECT_EQ(Count(c.fadedEvent, 501), 1) << c.name;
        EXPECT_FALSE(Audible(501)) << c.name;
        // No end event for any id on this channel, since the stop removed it.
        EXPECT_EQ(Count(c.endEvent), 0) << c.name;
        // After the faded-out event it plays again.
        c.play(engine, 501, 1.0f, 0.0f, 0.0f, false, false);
        EXPECT_TRUE(Audible(501)) << c.name;
        // A stop without fade silences at once and leaves the id free for the next row.
        c.stop(engine, 501, 0.0f);
        EXPECT_FALSE(Audible(501)) << c.name;
    }
}

TEST_F(SoundChannels, StopWithFadeKeepsTheIdPlayingUntilTheFadedEventStopWithoutIsImmediate) {
    Loaded(502, 3.0);
    engine->PlaySfx(502, 1.0f, 0.0f, 0.0f, false, false);
    // Stopped right after play with a 0.5 s fade: at 0.45 s the id still counts as playing, and by
    // 0.55 s the fade has freed it.
    engine->StopSfx(502, 0.5f);
    Run(0.45);
    EXPECT_TRUE(engine->IsSfxPlaying(502));
    Run(0.1);
    EXPECT_FALSE(engine->IsSfxPlaying(502));
    engine->PlaySfx(502, 1.0f, 0.0f, 0.0f, false, false);
    // A stop without fade ends it within the call, before any update step.
    engine->StopSfx(502, 0.0f);
    EXPECT_FALSE(engine->IsSfxPlaying(502));
    EXPECT_FALSE(Audible(502));
    engine->StopSfx(502, 0.0f);  // not playing: nothing, no report
    // An empty log means no report was written at any point in the test.
    EXPECT_EQ(Log(), "");
}

TEST_F(SoundChannels, GateIgnoresAllButForcedPlays) {
    for (const ChannelOps& c : CHANNELS) {
        Loaded(503, 1.0);
        // With the gate on, an unforced play is ignored and a forced one plays.
        engine->SetSoundGate(true);
        c.play(engine, 503, 1.0f, 0.0f, 0.0f, false, false);
        EXPECT_FALSE(Audible(503)) << c.name;
        c.play(engine, 503, 1.0f, 0.0f, 0.0f, true, false);
        EXPECT_TRUE(Audible(503)) << c.name;
        c.stop(engine, 503, 0.0f);  // stopping is never gated
        EXPECT_FALSE(Audible(503)) << c.name;
        // The gate is turned off again so the unforced play is heard; each row stops its sound to
        // leave the channel free for the next.
        engine->SetSoundGate(false);
        c.play(engine, 503, 1.0f, 0.0f, 0.0f, false, false);
        EXPECT_TRUE(Audible(503)) << c.name;
        c.stop(engine, 503, 0.0f);
    }
}

TEST_F(SoundChannels, LoopingSoundNeverEndsAndStopPostsNothing) {
    Loaded(110043, 0.2);
    // A looping env play with a 0.5 s fade-in; the 0.2 s sound loops through 2 s without any end
    // event.
    engine->PlayEnv(110043, 0.6f, 0.5f, 0.0f, true, true);
    Run(2.0);
    EXPECT_TRUE(Audible(110043));
    EXPECT_EQ(Count(EV_SOUND_ENV_ENDED), 0);
    // No event is recorded over the whole test, fade-in and stop included.
    engine->StopEnv(110043, 0.0f);
    Run(0.5);
    EXPECT_EQ(Seen().size(), 0u);
}

TEST_F(SoundChannels, FadeInRisesFromSilenceAndStopFadeStartsFromTheCurrentVolume) {
    Loaded(300002, 3.0);
    // Volumes are read on FMOD's 0 to 255 scale: 0.6 × 255 = 153.
    engine->PlayEnv(300002, 0.6f, 0.5f, 0.0f, true, true);
    EXPECT_EQ(VolumeOf(300002), 153);  // started at its volume; the fade takes over at the next step
    // The first step restarts the sound from silence for a 0.5 s rise, so 0.02 s in it is near 0.
    Frame(0.02);
    EXPECT_LE(VolumeOf(300002), 10);
    // At 0.25 s, half the rise: about 153 / 2 = 76.
    Run(0.23);
    EXPECT_NEAR(VolumeOf(300002), 76, 8);
    // At 0.55 s the rise is over and the full 153 holds.
    Run(0.3);
    EXPECT_EQ(VolumeOf(300002), 153);
    // A 1 s stop fade starting from 153, checked halfway through.
    engine->StopEnv(300002, 1.0f);
    Run(0.5);
    EXPECT_NEAR(VolumeOf(300002), 76, 8);  // half of 153, not of 255
}

TEST_F(SoundChannels, FadeFromCurrentVolumeEndsWithItsEventAtTheFirstStepAfterTheTime) {
    Loaded(504, 5.0);
    iSoundPlayer* sfx = engine->GetSfxPlayer();
    // Played straight on the sfx player at volume 0.5 with -1 in the event place: 0.5 × 255 =
    // 127.5, held as 127.
    ASSERT_TRUE(sfx->Play(504, 0.5f, -1, true, false, 0.0f));
    EXPECT_EQ(VolumeOf(504), 127);
    // Fade from the current volume (-1) to 0 over 1 s, posting the sfx faded-out event at its end.
    sfx->Fade(504, -1.0f, 0.0f, 1.0f, EV_SOUND_SFX_FADED_OUT);
    Frame(0.02);
    EXPECT_EQ(VolumeOf(504), 124);  // (1 - 0.02) x 127
    // The volume moves only at update steps, 0.02 s apart.
    Frame(0.01);
    EXPECT_EQ(VolumeOf(504), 124);
    // Elapsed time is 0.02 + 0.01 + 0.96 = 0.99 s, short of the 1 s fade, so no event has been
    // posted yet.
    Run(0.96);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT), 0);
    // 0.06 s more passes 1 s; the event comes at the first update step after that, with the volume
    // at 0.
    Run(0.06);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT, 504), 1);
    EXPECT_EQ(VolumeOf(504), 0);
}

TEST_F(SoundChannels, TheThirtyThirdSoundGetsNoChannelAndIsNotRecordedAsPlaying) {
    std::wstring path = MakeSound(1000, 2.0);
    // All 33 ids share one file; 1000 was registered by MakeSound.
    for (int id = 1001; id <= 1032; ++id) engine->RegisterSound(path.c_str(), id);
    for (int id = 1000; id <= 1032; ++id) ASSERT_TRUE(engine->LoadSound(id, true, false));  // separate entries
    // Ids 1000 to 1031 take the 32 channels in order, 0 to 31.
    for (int id = 1000; id < 1032; ++id) engine->PlaySfx(id, 1.0f, 0.0f, 0.0f, false, false);
    EXPECT_EQ(ChannelOf(1031), 31);
    // The 33rd finds no free channel: the player reports it twice and the entry keeps channel -1.
    engine->PlaySfx(1032, 1.0f, 0.0f, 0.0f, false, false);
    EXPECT_TRUE(Logged("cFMODPlayer", 126));
    EXPECT_TRUE(Logged("cFMODPlayer", 535));
    EXPECT_FALSE(engine->IsSfxPlaying(1032));
    EXPECT_EQ(ChannelOf(1032), -1);
    // Once a channel is free the same id plays.
    engine->StopSfx(1005, 0.0f);
    EXPECT_EQ(ChannelOf(1005), -1);
    // Stopping 1005 freed channel 5, so 1032 now plays there.
    engine->PlaySfx(1032, 1.0f, 0.0f, 0.0f, false, false);
    EXPECT_TRUE(engine->IsSfxPlaying(1032));
    EXPECT_EQ(ChannelOf(1032), 5);
    // A stopped sound played again takes a free slot, never one another sound holds.
    engine->PlaySfx(1005, 1.0f, 0.0f, 0.0f, false, false);
    // With every channel held again, 1005 gets none and does not play, while 1032 stays audible on
    // channel 5.
    EXPECT_FALSE(engine->IsSfxPlaying(1005));
    EXPECT_TRUE(Audible(1032));
}

TEST_F(SoundChannels, PlayingAgainWhileHoldingASlotReusesIt) {
    Loaded(505, 2.0);
    iSoundPlayer* sfx = engine->GetSfxPlayer();
    // A direct player play, then 0.5 s of progress before the same id is played again.
    sfx->Play(505, 1.0f, -1, true, false, 0.0f);
    int slot = ChannelOf(505);
    Run(0.5);
    sfx->Play(505, 1.0f, -1, true, false, 0.0f);
    // Same slot, position back to 0, and the table's entry for that slot is still 1, as after the
    // first play.
    EXPECT_EQ(ChannelOf(505), slot);
    EXPECT_EQ(platform::SoundChannelPosition(slot), 0);  // rewound
    EXPECT_EQ(g_fmodChannels[(size_t)slot], 1);
}

TEST_F(SoundChannels, UnloadStopsTheIdOnEveryChannelAndFreesItAtTheNextUpdate) {
    Loaded(506, 3.0);
    Loaded(507, 3.0);
    // 506 loops on sfx and also plays on score; 507 plays on env as the bystander.
    engine->PlaySfx(506, 1.0f, 0.0f, 0.0f, false, true);
    engine->PlayScore(506, 1.0f, 0.0f, 0.0f, false, false);
    engine->PlayEnv(507, 1.0f, 0.0f, 0.0f, false, false);
    engine->StopScore(506, 0.5f);  // even during a stop fade
    // Count taken before unloading, to show that the entry goes only one update later.
    int count = engine->GetSfxPlayer()->GetSoundCount();
    engine->UnloadSound(506);
    EXPECT_FALSE(engine->IsSfxPlaying(506));
    EXPECT_FALSE(engine->IsScorePlaying(506));
    EXPECT_FALSE(Audible(506));
    EXPECT_TRUE(engine->GetSfxPlayer()->IsLoaded(506));  // until the next update step
    // One update step releases the entry: it is no longer loaded and the count drops by one, 507
    // plays on, and the score stop fade that the unload cut short never posts its event.
    Run(0.05);
    EXPECT_FALSE(engine->GetSfxPlayer()->IsLoaded(506));
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), count - 1);
    EXPECT_TRUE(Audible(507));
    EXPECT_EQ(Count(EV_SOUND_SCORE_FADED_OUT), 0);
}

TEST_F(SoundChannels, ReleasedSoundLoadedAgainBeforeTheUpdateStays) {
    Loaded(508, 1.0);
    // Unloaded but not yet released; loading the same path before the next update takes the
    // pending entry back, so after updates it is still loaded and the bank holds one entry.
    engine->UnloadSound(508);
    ASSERT_TRUE(engine->LoadSound(508, false, false));  // same path: taken again
    Run(0.1);
    EXPECT_TRUE(engine->GetSfxPlayer()->IsLoaded(508));
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), 1);
}

TEST_F(SoundChannels, SamePathIsReusedUnlessTheIdMustBeNew) {
    std::wstring path = MakeSound(519, 0.5);
    // 523 is registered to 519's file, so both ids have one path.
    engine->RegisterSound(path.c_str(), 523);
    ASSERT_TRUE(engine->LoadSound(519, false, false));
    ASSERT_TRUE(engine->LoadSound(523, false, false));  // same path: no new entry, 523 is not in the bank
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), 1);
    EXPECT_FALSE(engine->GetSfxPlayer()->IsLoaded(523));
    ASSERT_TRUE(engine->LoadSound(523, true, false));  // a copy of its own
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), 2);
    // A second copy of its own for 523 is refused, with a report from the player and one from the
    // engine.
    EXPECT_FALSE(engine->LoadSound(523, true, false));
    EXPECT_TRUE(Logged("cFMODPlayer", 347));
    EXPECT_TRUE(Logged("cSoundEngine", 461));
    EXPECT_TRUE(engine->LoadSound(523, false, true));  // path reuse answers true without loading
    EXPECT_EQ(engine->GetSfxPlayer()->GetSoundCount(), 2);
}

TEST_F(SoundChannels, PauseAndResumeTouchExactlyTheSoundsPlayingThenAndKeepTheirVolumes) {
    Loaded(509, 3.0);
    Loaded(510, 3.0);
    Loaded(511, 3.0);
    // Volumes 0.3 and 0.7 on two players, checked after resume as 0.3 × 255 = 76 and 0.7 × 255 =
    // 178.
    engine->PlaySfx(509, 0.3f, 0.0f, 0.0f, false, true);
    engine->PlayEnv(510, 0.7f, 0.0f, 0.0f, false, true);
    Run(0.2);
    engine->SetPaused(true);
    // Positions at the pause; they must not move during the 1 s paused run.
    long long at509 = platform::SoundChannelPosition(ChannelOf(509));
    long long at510 = platform::SoundChannelPosition(ChannelOf(510));
    engine->PlayScore(511, 1.0f, 0.0f, 0.0f, false, true);  // started while paused
    Run(1.0);
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(509)), at509);
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(510)), at510);
    // 511, started after the pause, plays on: more than 40000 of the 44100 frames in a second.
    EXPECT_GT(platform::SoundChannelPosition(ChannelOf(511)), 40000);
    EXPECT_TRUE(engine->IsSfxPlaying(509));  // paused is not ended
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED), 0);
    // Resuming moves both held sounds on again.
    engine->SetPaused(false);
    Run(0.1);
    EXPECT_GT(platform::SoundChannelPosition(ChannelOf(509)), at509);
    EXPECT_GT(platform::SoundChannelPosition(ChannelOf(510)), at510);
    EXPECT_EQ(VolumeOf(509), 76);
    EXPECT_EQ(VolumeOf(510), 178);
}

TEST_F(SoundChannels, AFadeGoesOnWhilePausedAndEndsTheSound) {
    Loaded(512, 3.0);
    engine->PlaySfx(512, 1.0f, 0.0f, 0.0f, false, false);
    // A 0.4 s stop fade is started, then all sound is paused.
    engine->StopSfx(512, 0.4f);
    engine->SetPaused(true);
    Run(0.3);
    // 0.3 s into the fade the volume is about 255 × 0.25 = 64, below 80, and the sound still
    // counts as playing.
    EXPECT_LT(VolumeOf(512), 80);
    EXPECT_TRUE(engine->IsSfxPlaying(512));
    // By 0.5 s the fade has finished despite the pause: its event is posted and the id is free.
    Run(0.2);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT, 512), 1);
    EXPECT_FALSE(engine->IsSfxPlaying(512));
    EXPECT_FALSE(Audible(512));
    engine->SetPaused(false);  // nothing left to resume
    Run(0.05);
    // Resuming afterwards finds nothing to end, so no end event follows.
    EXPECT_EQ(Count(EV_SOUND_SFX_ENDED), 0);
}

TEST_F(SoundChannels, AFadeHeldByPauseRunsOnAfterResumeAll) {
    Loaded(518, 5.0);
    iSoundPlayer* sfx = engine->GetSfxPlayer();
    ASSERT_TRUE(sfx->Play(518, 1.0f, -1, true, false, 0.0f));
    // A 0.4 s fade to 0 that posts the faded event, then a pause of this one sound on its player.
    sfx->Fade(518, -1.0f, 0.0f, 0.4f, EV_SOUND_SFX_FADED_OUT);
    sfx->Pause(518);  // holds the fade
    // A second of updates while paused: the fade makes no progress.
    Run(1.0);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT), 0);
    // Resuming the whole engine also resumes the sound paused on its own player, and the fade
    // completes within 0.5 s.
    engine->SetPaused(false);
    Run(0.5);
    EXPECT_EQ(Count(EV_SOUND_SFX_FADED_OUT, 518), 1);
    EXPECT_EQ(VolumeOf(518), 0);
}

TEST_F(SoundChannels, MasterVolumeReplacesTheVolumeOfSoundsThePlayerStarted) {
    Loaded(513, 3.0);
    Loaded(514, 3.0);
    engine->PlaySfx(513, 0.2f, 0.0f, 0.0f, false, false);
    engine->PlayEnv(514, 0.2f, 0.0f, 0.0f, false, false);
    // Before any master change: 0.2 × 255 = 51.
    EXPECT_EQ(VolumeOf(513), 51);
    // SetSfxVolume sets every sound the sfx player started to the master value itself: 0.5 × 255 =
    // 127.
    engine->SetSfxVolume(0.5f);
    EXPECT_EQ(VolumeOf(513), 127);  // its own 0.2 is not kept, as the game always did
    EXPECT_EQ(VolumeOf(514), 51);   // another player's sound
    EXPECT_FLOAT_EQ(engine->GetSfxVolume(), 0.5f);
    engine->StopSfx(513, 0.0f);
    // Replayed at 0.2 under a 0.5 master: 0.1 × 255 = 25.5, held as 25.
    engine->PlaySfx(513, 0.2f, 0.0f, 0.0f, false, false);
    EXPECT_EQ(VolumeOf(513), 25);  // new plays scale by the master
}

TEST_F(SoundChannels, VolumeSettersReachTheirPlayers) {
    // Each setter is read back from the engine, and for score and env also from the player.
    engine->SetScoreVolume(0.25f);
    engine->SetEnvVolume(0.5f);
    engine->SetSfxVolume(0.75f);
    EXPECT_FLOAT_EQ(engine->GetScoreVolume(), 0.25f);
    EXPECT_FLOAT_EQ(engine->GetScorePlayer()->GetMasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(engine->GetEnvVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine->GetEnvPlayer()->GetMasterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine->GetSfxVolume(), 0.75f);
}

TEST_F(SoundChannels, StartPositionsAreBytesForStreamsAndFramesForSamples) {
    // 300110 is loaded as a 3 s stream and 515 as a 3 s sample, both mono at 44.1 kHz.
    Loaded(300110, 3.0, true);
    Loaded(515, 3.0, false);
    cSoundEntry* stream = Entry(300110);
    ASSERT_NE(stream->stream, nullptr);
    EXPECT_EQ(stream->lengthMs, 3000u);
    // 3 s × 44100 frames × 2 bytes = 264600 bytes, and 264600 / 3 whole seconds = 88200 bytes per
    // second.
    EXPECT_EQ(stream->lengthBytes, 3u * 44100 * 2);
    EXPECT_EQ(stream->bytesPerSecond, 88200u);
    EXPECT_EQ(Entry(515)->defaultFrequency, 44100);
    // The stream's 1.5 s start is 1.5 × 88200 = 132300 bytes; the sample's 2.25 s start is 2.25 ×
    // 44100 = 99225 frames.
    engine->PlayScore(300110, 1.0f, 0.0f, 1.5f, false, false);
    engine->PlaySfx(515, 1.0f, 0.0f, 2.25f, false, false);
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(300110)), 132300);
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(515)), 99225);
    // Rewind sets the stream's channel back to 0.
    engine->GetScorePlayer()->Rewind(300110);
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(300110)), 0);
}

TEST_F(SoundChannels, ShortStreamHasNoBytesPerSecondAsItsWholeSecondsAreZero) {
    // A 0.5 s stream has 0 whole seconds, so bytesPerSecond stays 0, and a 0.25 s start gives
    // position 0.
    Loaded(300109, 0.5, true);
    EXPECT_EQ(Entry(300109)->bytesPerSecond, 0u);
    engine->PlayScore(300109, 1.0f, 0.0f, 0.25f, false, false);
    EXPECT_EQ(platform::SoundChannelPosition(ChannelOf(300109)), 0);
}

TEST_F(SoundChannels, ReportsOfUnknownAndUnloadedSounds) {
    // 516 is registered by MakeSound but never loaded; 999 is never registered.
    MakeSound(516, 0.5);
    for (const ChannelOps& c : CHANNELS) {
        c.play(engine, 999, 1.0f, 0.0f, 0.0f, false, false);
        EXPECT_TRUE(Logged("cSoundEngine", c.notRegisteredLine)) << c.name;
        c.play(engine, 516, 1.0f, 0.0f, 0.0f, false, false);
        EXPECT_TRUE(Logged("cSoundEngine", c.notLoadedLine)) << c.name;
    }
    EXPECT_FALSE(engine->IsSfxPlaying(516));
    // Loading an unregistered id fails, with a report of its own.
    EXPECT_FALSE(engine->LoadSound(999, false, false));
    EXPECT_TRUE(Logged("cSoundEngine", 474));
    // Registration accepts any path; the failure shows only when the sound is loaded.
    engine->RegisterSound(L"/nowhere/missing.ogg", 517);
    EXPECT_FALSE(engine->LoadSound(517, false, true));  // stream fails, then the sample too
    EXPECT_TRUE(Logged("cFMODPlayer", 428));
    EXPECT_TRUE(Logged("cSoundEngine", 468));
}

TEST_F(SoundChannels, RegistryKeepsTheFirstPathOfAnIdAndCutsLongPaths) {
    engine->RegisterSound(L"data/a.ogg", 5);
    // A second path for id 5 is reported and does not replace the first.
    engine->RegisterSound(L"data/b.ogg", 5);
    EXPECT_STREQ(engine->GetRegisteredPath(5), L"data/a.ogg");
    EXPECT_TRUE(Logged("cSoundEngine", 577));
    // A 300-character path is stored as its first 127 characters.
    std::wstring longPath(300, L'x');
    engine->RegisterSound(longPath.c_str(), 6);
    EXPECT_EQ(std::wcslen(engine->GetRegisteredPath(6)), 127u);
}

TEST_F(SoundChannels, EndedEventWithoutASoundIdIsReported) {
    // Each sound event paired with the report number it gives when posted without a sound id (null
    // data, value -1).
    const int lines[][2] = {{EV_SOUND_SFX_ENDED, 1805}, {EV_SOUND_SFX_FADED_OUT, 1733}, {EV_SOUND_ENV_ENDED, 1828},
                            {EV_SOUND_ENV_FADED_OUT, 1757}, {EV_SOUND_SCORE_ENDED, 1850},
                            {EV_SOUND_SCORE_FADED_OUT, 1781}};
    for (const auto& l : lines) {
        // The report is checked straight after posting, with no update step in between.
        g_eventQueue.PostEvent(l[0], nullptr, -1);
        EXPECT_TRUE(Logged("cSoundEngine", l[1])) << l[0];
    }
}

TEST_F(SoundChannels, AnUnknownModeHasNoPlayersAndReportsWhatNeedsOne) {
    // Replaces the fixture's running engine with a fresh one, so it can be started in an unknown
    // mode.
    cSoundEngine::DestroyInstance();
    engine = cSoundEngine::Instance();
    // Init fails for mode 7 but keeps that mode, and no player is registered.
    EXPECT_FALSE(engine->Init(7));
    EXPECT_EQ(engine->GetMode(), 7);
    EXPECT_EQ(g_soundPlayers.Size(), 0u);
    // The registry works without players, while load, unload and play each report that they have
    // none.
    engine->RegisterSound(L"data/sounds/sfx/click0.ogg", 500);
    EXPECT_TRUE(engine->IsRegistered(500));
    EXPECT_FALSE(engine->LoadSound(500, false, false));
    EXPECT_TRUE(Logged("cSoundEngine", 449));
    engine->UnloadSound(500);
    EXPECT_TRUE(Logged("cSoundEngine", 521));
    engine->PlaySfx(500, 1.0f, 0.0f, 0.0f, false, false);
    EXPECT_TRUE(Logged("cSoundEngine", 902));
    EXPECT_FALSE(engine->IsSfxPlaying(500));
}

TEST_F(SoundChannels, PlayersAreRegisteredWhileTheEngineRuns) {
    // The FMOD engine from SetUp has five players registered.
    EXPECT_EQ(g_soundPlayers.Size(), 5u);
    EXPECT_TRUE(engine->Init(cSoundEngine::MODE_FMOD));  // again: reported, shut down, started anew
    EXPECT_TRUE(Logged("cSoundEngine", 256));
    EXPECT_EQ(g_soundPlayers.Size(), 5u);
    // Destroying the engine removes them all.
    cSoundEngine::DestroyInstance();
    EXPECT_EQ(g_soundPlayers.Size(), 0u);
    engine = cSoundEngine::Instance();  // a fresh, silent engine
    EXPECT_EQ(engine->GetMode(), cSoundEngine::MODE_NONE);
}

// Chooses no output and starts the global engine; the reset takes both back.
using SoundEngineSilent = twtest::CleanProcessTest;

TEST_F(SoundEngineSilent, WithoutAnOutputEverythingDoesNothingAndReportsNothing) {
    platform::SetSoundOutput(platform::SoundOutput::None);
    // A log of this test's own in the scratch folder, removed first so that any file found later
    // was written by this test.
    std::string log = TempDir() + "/silent-log.txt";
    std::remove(log.c_str());
    g_logger.SetPath(platform::Utf8ToWide(log).c_str());
    // Events are forwarded to the engine as in the fixture, though with no output the engine never
    // starts.
    g_eventQueue.AddListener(ForwardToSoundEngine);
    cSoundEngine* engine = cSoundEngine::Instance();
    engine->GetMusicProfile(100);  // profiles are defined in every mode
    // With no output, Init fails and the mode stays MODE_NONE.
    EXPECT_FALSE(engine->Init(cSoundEngine::MODE_FMOD));
    EXPECT_EQ(engine->GetMode(), cSoundEngine::MODE_NONE);
    // Each call from here on must run without effect and without writing a report.
    engine->RegisterSound(L"data/sounds/sfx/click0.ogg", 500);
    engine->RegisterSound(L"data/sounds/sfx/click0.ogg", 500);
    EXPECT_FALSE(engine->LoadSound(500, false, false));
    engine->PlaySfx(500, 1.0f, 0.5f, 0.0f, true, true);
    EXPECT_FALSE(engine->IsSfxPlaying(500));
    engine->StopSfx(500, 0.5f);
    engine->UnloadSound(500);
    engine->SetPaused(true);
    engine->PlayMusicScene(cMusicScene(1, 2, -1, -1, -1, -1, 3, 100));
    engine->StopMusicScene();
    engine->FadeOutSceneMusic();
    engine->SwitchAmbience(4, 0.1f);
    engine->RestoreSavedScenes();
    // An event posted to the queue reaches the engine as well.
    g_eventQueue.PostEvent(EV_SOUND_TRACK_ENDED, nullptr, 1);
    // The sfx volume stays at 1.0, untouched.
    EXPECT_FLOAT_EQ(engine->GetSfxVolume(), 1.0f);
    EXPECT_EQ(g_soundPlayers.Size(), 0u);
    // Passes when the log file is missing or empty.
    EXPECT_FALSE(std::ifstream(log).good() && std::ifstream(log).peek() != EOF);
    cSoundEngine::DestroyInstance();
}

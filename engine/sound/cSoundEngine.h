#pragma once
// The game's one interface to sound. Sounds are integer ids registered once with a file path,
// loaded on demand (as a stream or a sample) and played on three channels (sfx, env, score) that
// each play an id at most once at a time. Music plays as music scenes on two more players, one
// for the tracks and one for the looping ambience. Everything that takes time comes back as an
// event 200000-200010 (SoundIds.h), which the framework hands to OnEvent.
#include <list>

#include "engine/core/cSingleton.h"
#include "engine/sound/cMusicProfile.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/iSoundPlayer.h"

class cDirectSoundDevice;

class cSoundEngine : public cSingleton<cSoundEngine, SINGLETON_REBUILDABLE> {
    friend class cSingleton<cSoundEngine, SINGLETON_REBUILDABLE>;

public:
    enum eMode { MODE_NONE = 0, MODE_DIRECTSOUND = 1, MODE_FMOD = 2 };
    static constexpr int PATH_SIZE = 128;  // characters of a registered path, terminator included

    // Mode 2 starts FMOD (false, and mode 0, when it does not start: the game stays silent);
    // mode 1 the DirectSound WAV players. In mode 0 every operation does nothing.
    bool Init(int mode);
    void Shutdown();

    void RegisterSound(const wchar_t* path, int id);
    bool LoadSound(int id, bool failIfIdExists, bool asStream);
    // Stops the id at once on all three channels, then releases it from the bank.
    void UnloadSound(int id);

    void PlaySfx(int id, float volume, float fadeInSeconds, float startSeconds, bool force, bool loop);
    void PlayEnv(int id, float volume, float fadeInSeconds, float startSeconds, bool force, bool loop);
    void PlayScore(int id, float volume, float fadeInSeconds, float startSeconds, bool force, bool loop);
    // Fades out over the time when it is above 0.0001 s; the id stays playing until the fade ends.
    void StopSfx(int id, float fadeOutSeconds);
    void StopEnv(int id, float fadeOutSeconds);
    void StopScore(int id, float fadeOutSeconds);
    bool IsSfxPlaying(int id) const;
    bool IsScorePlaying(int id) const;

    void SetScoreVolume(float volume);  // music-track and score players
    void SetEnvVolume(float volume);    // ambience and env players
    void SetSfxVolume(float volume);    // sfx player
    float GetScoreVolume();
    float GetEnvVolume();
    float GetSfxVolume();

    // While set, PlaySfx, PlayEnv and PlayScore ignore requests without the force flag.
    void SetSoundGate(bool closed) { m_gate = closed; }
    bool GetSoundGate() const { return m_gate; }
    // Pauses every sound playing now, on every player, and resumes exactly those.
    void SetPaused(bool paused);

    void OnEvent(int id, void* data, int value);

    // Music profiles (these work in every mode: the framework defines them at start-up).
    cMusicProfile* FindMusicProfile(int id);
    cMusicProfile* GetMusicProfile(int id);
    cMusicProfile* GetLastMusicProfile();

    // Music scenes: one plays at a time; a newer one waits until the playing one is stopped.
    void PlayMusicScene(const cMusicScene& scene);
    void StartPendingScene();
    void StopMusicScene();
    void FadeOutSceneMusic();
    void SwitchAmbience(int id, float fadeSeconds);
    void SetSceneProfile(int profileId);
    void SaveActiveScenes();
    void RestoreSavedScenes();
    void SetDeferredScene(const cMusicScene& scene);
    void StartDeferredScene();
    bool HasDeferredScene() const { return !m_deferredScenes.empty(); }

    int GetMode() const { return m_mode; }
    bool IsRegistered(int id) const { return FindRegistered(id) != nullptr; }
    // The registered path of the id, or null.
    const wchar_t* GetRegisteredPath(int id) const;
    int GetRegisteredCount() const { return (int)m_registry.size(); }
    // The scene playing now (the last active one), or null.
    cMusicScene* GetCurrentScene() { return m_activeScenes.empty() ? nullptr : &m_activeScenes.back(); }
    bool HasPendingScene() const { return !m_pendingScenes.empty(); }
    iSoundPlayer* GetMusicPlayer() const { return m_musicPlayer; }
    iSoundPlayer* GetAmbiencePlayer() const { return m_ambiencePlayer; }
    iSoundPlayer* GetSfxPlayer() const { return m_sfx.player; }
    iSoundPlayer* GetEnvPlayer() const { return m_env.player; }
    iSoundPlayer* GetScorePlayer() const { return m_score.player; }

    // Test seam: one observer hears every load, unload, play, stop, fade and music-scene call as it
    // is made (calls the engine makes on itself included), whatever comes of it.
    enum eCall {
        CALL_LOAD, CALL_UNLOAD, CALL_PLAY_SFX, CALL_PLAY_ENV, CALL_PLAY_SCORE, CALL_STOP_SFX, CALL_STOP_ENV,
        CALL_STOP_SCORE, CALL_PLAY_SCENE, CALL_STOP_SCENE, CALL_FADE_OUT_SCENE_MUSIC, CALL_SWITCH_AMBIENCE,
        CALL_SET_SCENE_PROFILE, CALL_SAVE_SCENES, CALL_RESTORE_SCENES, CALL_SET_DEFERRED_SCENE,
        CALL_START_DEFERRED_SCENE
    };
    struct sCall {
        eCall kind;
        int id;                     // the sound, the ambience or the profile; -1 for none
        float volume;
        float seconds;              // fade-in, fade-out or switch time
        bool loop;                  // loop for a play, stream for a load
        const cMusicScene* scene;   // the scene handed over, for the length of the call; else null
    };
    typedef void (*CallObserver)(const sCall& call);
    static void SetCallObserver(CallObserver observer) { s_callObserver = observer; }

private:
    cSoundEngine();
    ~cSoundEngine();

    static void Notify(eCall kind, int id, float volume = 0.0f, float seconds = 0.0f, bool loop = false,
                       const cMusicScene* scene = nullptr) {
        if (s_callObserver) s_callObserver(sCall{kind, id, volume, seconds, loop, scene});
    }
    static inline CallObserver s_callObserver = nullptr;

    struct sRegisteredSound {
        wchar_t path[PATH_SIZE];
        int id;
    };
    struct sPlaying {
        int id;
        bool stopping;
    };
    // Report lines of one channel.
    struct sChannelLines {
        int playNotRegistered, playNotLoaded;
        int stopNotRegistered, stopNotLoaded;
        int stopNowNoPlayer, stopNowNotLoaded;
        int fadedOutBadValue, endedBadValue;
    };
    // One play channel: its player, what it plays, its events and its report lines.
    struct sChannel {
        iSoundPlayer* player;
        std::list<sPlaying> playing;
        int endEvent;
        int fadedOutEvent;
        sChannelLines lines;
        bool Has(int id) const;
    };

    void Report(int line) const;
    const sRegisteredSound* FindRegistered(int id) const;
    iSoundPlayer* LoadingPlayer() const;
    bool IsInBank(int id) const;
    void ReportUnusable(int id, int notLoadedLine, int notRegisteredLine) const;

    // Registered, and loaded in the channel's player; otherwise reports which is missing.
    bool CanUse(const sChannel& channel, int id, int notRegisteredLine, int notLoadedLine) const;
    void Play(sChannel& channel, int id, float volume, float fadeIn, float start, bool force, bool loop);
    void Stop(sChannel& channel, int id, float fadeOut);
    void StopNow(sChannel& channel, int id);
    void OnChannelEvent(sChannel& channel, bool ended, int value);

    cMusicProfile& ProfileOf(const cMusicScene& scene);
    cMusicScene* FindActive(const void* scene);
    void CancelEvent(int id);
    void StartScene(const cMusicScene& scene);
    void NextTrack(cMusicScene& scene);
    void StopTrackNow(cMusicScene& scene);
    void FadeOutTrack(cMusicScene& scene, float seconds);
    void StartAmbience(cMusicScene& scene);
    void StopAmbienceNow(cMusicScene& scene);
    void FadeOutAmbience(cMusicScene& scene, float seconds);
    void StopScene(cMusicScene& scene, float seconds);
    void RemoveScene(const void* scene);

    int m_mode;
    cDirectSoundDevice* m_directSound;
    iSoundPlayer* m_musicPlayer;
    iSoundPlayer* m_ambiencePlayer;
    bool m_gate;
    std::list<sRegisteredSound> m_registry;
    std::list<cMusicScene> m_activeScenes;  // a list: events carry the addresses of its scenes
    std::list<cMusicScene> m_pendingScenes;
    std::list<cMusicScene> m_savedScenes;
    std::list<cMusicScene> m_deferredScenes;
    sChannel m_sfx;
    sChannel m_env;
    sChannel m_score;
};

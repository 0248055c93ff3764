/*
 * Sound front end of the game. Init creates five players of one backend, FMOD or DirectSound: one
 * for music, one for ambience, and one for each of the sfx, env and score channels. The engine
 * keeps a registry from ids to paths and loads every sound through one player. Each channel keeps
 * a list of the ids it plays, and those lists are updated from its end and fade-out events. Music
 * scenes are copies kept in m_activeScenes. Delayed events carry a scene's address and drive its
 * tracks, ambience fades and stop. A scene handed in while another is active waits in
 * m_pendingScenes until StartPendingScene is called.
 */
#include "engine/sound/cSoundEngine.h"

#include <algorithm>
#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/sound/SoundIds.h"
#include "engine/sound/cDirectSoundDevice.h"
#include "engine/sound/cFMODPlayer.h"
#include "engine/sound/cWavePlayer.h"
#include "platform/dsound.h"
#include "platform/fmod.h"

namespace {
constexpr float FADE_EPSILON = 0.0001f;   // fades shorter than this are immediate
constexpr float DELAY_EPSILON = 0.001f;   // so are delays and gaps shorter than this

constexpr int SFX_LINES[] = {920, 902, 773, 754, 655, 665, 1733, 1805};
constexpr int ENV_LINES[] = {966, 948, 821, 802, 682, 692, 1757, 1828};
constexpr int SCORE_LINES[] = {1012, 994, 869, 850, 710, 720, 1781, 1850};
}  // namespace

// Linear search of the channel's playing list by id.
bool cSoundEngine::sChannel::Has(int id) const {
    return std::any_of(playing.begin(), playing.end(), [id](const sPlaying& p) { return p.id == id; });
}

cSoundEngine::cSoundEngine()
    : m_mode(MODE_NONE), m_directSound(nullptr), m_musicPlayer(nullptr), m_ambiencePlayer(nullptr), m_gate(false) {
    // Copies the eight numbers into sChannelLines in order, so each array's order must follow the
    // struct's fields.
    auto lines = [](const int (&l)[8]) { return sChannelLines{l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]}; };
    m_sfx = sChannel{nullptr, {}, EV_SOUND_SFX_ENDED, EV_SOUND_SFX_FADED_OUT, lines(SFX_LINES)};
    m_env = sChannel{nullptr, {}, EV_SOUND_ENV_ENDED, EV_SOUND_ENV_FADED_OUT, lines(ENV_LINES)};
    m_score = sChannel{nullptr, {}, EV_SOUND_SCORE_ENDED, EV_SOUND_SCORE_FADED_OUT, lines(SCORE_LINES)};
}

cSoundEngine::~cSoundEngine() { Shutdown(); }

void cSoundEngine::Report(int line) const { LogErrorWithEvents("cSoundEngine", line); }

// ---- start and end

bool cSoundEngine::Init(int mode) {
    // Calling Init on an engine that is already running reports it and shuts down completely
    // first.
    if (m_mode != MODE_NONE) {
        Report(256);
        Shutdown();
    }
    m_mode = mode;
    iSoundPlayer* players[5] = {};
    if (mode == MODE_FMOD) {
        FSOUND_SetHWND(g_mainWindow);
        // 32 channels, the size of cFMODPlayer's slot table, so every slot index is a valid
        // library channel.
        if (!FSOUND_Init(44100, cFMODPlayer::CHANNEL_COUNT, 0)) {
            // Mode goes back to NONE, so every later call returns early.
            m_mode = MODE_NONE;
            return false;
        }
        for (iSoundPlayer*& p : players) {
            cFMODPlayer* player = new cFMODPlayer();
            player->UseSharedBank(true);
            p = player;
        }
    } else if (mode == MODE_DIRECTSOUND) {
        m_directSound = new cDirectSoundDevice();
        m_directSound->Initialise(g_mainWindow, DSSCL_PRIORITY);
        for (iSoundPlayer*& p : players) {
            cWavePlayer* player = new cWavePlayer();
            player->Bind(m_directSound, true);
            p = player;
        }
    } else {
        // Any other mode has no players: every operation that needs one reports it.
        return false;
    }
    // The roles follow the array order: music, ambience, sfx, env, score.
    m_musicPlayer = players[0];
    m_ambiencePlayer = players[1];
    m_sfx.player = players[2];
    m_env.player = players[3];
    m_score.player = players[4];
    return true;
}

void cSoundEngine::Shutdown() {
    // The lists are emptied before the players are deleted, so nothing refers to a sound that is
    // about to go.
    m_registry.clear();
    m_activeScenes.clear();
    m_deferredScenes.clear();
    m_sfx.playing.clear();
    m_env.playing.clear();
    m_score.playing.clear();
    m_pendingScenes.clear();
    m_savedScenes.clear();
    // The first deletion unloads every sound of the shared bank.
    iSoundPlayer** order[] = {&m_musicPlayer, &m_sfx.player, &m_env.player, &m_score.player, &m_ambiencePlayer};
    for (iSoundPlayer** p : order) {
        delete *p;
        *p = nullptr;
    }
    if (m_mode == MODE_DIRECTSOUND && m_directSound) m_directSound->Release();
    delete m_directSound;
    m_directSound = nullptr;
    // The library is closed only after the players are deleted, so their sounds are freed while it
    // is still open.
    if (m_mode == MODE_FMOD) FSOUND_Close();
    m_mode = MODE_NONE;
}

// ---- registry and bank

void cSoundEngine::RegisterSound(const wchar_t* path, int id) {
    if (m_mode == MODE_NONE || !path) return;
    // A duplicate id is reported and the first registration is kept.
    if (FindRegistered(id)) {
        Report(577);
        return;
    }
    sRegisteredSound sound{};
    // Long paths are cut at PATH_SIZE - 1 characters, and the explicit terminator covers the case
    // where wcsncpy leaves none.
    std::wcsncpy(sound.path, path, PATH_SIZE - 1);
    sound.path[PATH_SIZE - 1] = L'\0';
    sound.id = id;
    m_registry.push_back(sound);
}

const cSoundEngine::sRegisteredSound* cSoundEngine::FindRegistered(int id) const {
    for (const sRegisteredSound& s : m_registry)
        if (s.id == id) return &s;
    return nullptr;
}

const wchar_t* cSoundEngine::GetRegisteredPath(int id) const {
    const sRegisteredSound* s = FindRegistered(id);
    return s ? s->path : nullptr;
}

iSoundPlayer* cSoundEngine::LoadingPlayer() const {
    // The first non-null player in this order wins. After a successful Init all five exist, so it
    // is the score channel's player.
    iSoundPlayer* order[] = {m_score.player, m_env.player, m_sfx.player, m_ambiencePlayer, m_musicPlayer};
    for (iSoundPlayer* p : order)
        if (p) return p;
    return nullptr;
}

bool cSoundEngine::IsInBank(int id) const {
    iSoundPlayer* p = LoadingPlayer();
    return p && p->IsLoaded(id);
}

void cSoundEngine::ReportUnusable(int id, int notLoadedLine, int notRegisteredLine) const {
    // An unregistered id is reported as such, even if it is somehow loaded.
    if (!IsRegistered(id)) Report(notRegisteredLine);
    else if (!IsInBank(id)) Report(notLoadedLine);
}

bool cSoundEngine::LoadSound(int id, bool failIfIdExists, bool asStream) {
    Notify(CALL_LOAD, id, 0.0f, 0.0f, asStream);
    if (m_mode == MODE_NONE) return false;
    iSoundPlayer* player = LoadingPlayer();
    if (!player) {
        Report(449);
        return false;
    }
    const sRegisteredSound* sound = FindRegistered(id);
    if (!sound) {
        Report(474);
        return false;
    }
    if (asStream) {
        bool ok = player->LoadStream(id, sound->path, failIfIdExists);
        if (!ok) Report(468);
        return ok;
    }
    bool ok = player->LoadSample(id, sound->path, failIfIdExists);
    if (!ok) Report(461);
    return ok;
}

void cSoundEngine::UnloadSound(int id) {
    Notify(CALL_UNLOAD, id);
    if (m_mode == MODE_NONE) return;
    iSoundPlayer* player = LoadingPlayer();
    if (!player) {
        Report(521);
        return;
    }
    // The id is stopped and forgotten on every play channel before release, so no channel lists a
    // sound that has gone.
    for (sChannel* channel : {&m_sfx, &m_env, &m_score}) {
        if (!channel->Has(id)) continue;
        StopNow(*channel, id);
        channel->playing.remove_if([id](const sPlaying& p) { return p.id == id; });
    }
    player->Release(id);
}

// ---- the three channels

bool cSoundEngine::CanUse(const sChannel& channel, int id, int notRegisteredLine, int notLoadedLine) const {
    if (!IsRegistered(id)) {
        Report(notRegisteredLine);
        return false;
    }
    if (!channel.player || !channel.player->IsLoaded(id)) {
        Report(notLoadedLine);
        return false;
    }
    return true;
}

void cSoundEngine::Play(sChannel& channel, int id, float volume, float fadeIn, float start, bool force, bool loop) {
    // While m_gate is set, only forced plays go through.
    if (m_mode == MODE_NONE || (m_gate && !force)) return;
    // An id already playing on this channel is not started a second time.
    if (channel.Has(id)) return;
    if (!CanUse(channel, id, channel.lines.playNotRegistered, channel.lines.playNotLoaded)) return;
    // A sound that got no channel is not recorded as playing: no end would ever be reported for
    // it, and the id would stay blocked on this channel for the rest of the run.
    if (!channel.player->Play(id, volume, channel.endEvent, true, loop, start)) return;
    channel.playing.push_back(sPlaying{id, false});
    // The fade takes over from the next update step.
    if (fadeIn > FADE_EPSILON) channel.player->Fade(id, 0.0f, volume, fadeIn, -1);
}

void cSoundEngine::Stop(sChannel& channel, int id, float fadeOut) {
    if (m_mode == MODE_NONE) return;
    auto it = std::find_if(channel.playing.begin(), channel.playing.end(), [id](const sPlaying& p) { return p.id == id; });
    if (it == channel.playing.end() || it->stopping) return;
    if (!CanUse(channel, id, channel.lines.stopNotRegistered, channel.lines.stopNotLoaded)) return;
    // Clearing the end event keeps a stopped sound from also being reported as ended.
    channel.player->ClearEndEvent(id);
    if (fadeOut > FADE_EPSILON) {
        // The faded-out event comes back through OnChannelEvent, which stops the sound and removes
        // it from the list. Until then, stopping blocks a second Stop.
        channel.player->Fade(id, -1.0f, 0.0f, fadeOut, channel.fadedOutEvent);
        it->stopping = true;
        return;
    }
    StopNow(channel, id);
    channel.playing.remove_if([id](const sPlaying& p) { return p.id == id; });
}

void cSoundEngine::StopNow(sChannel& channel, int id) {
    if (!channel.player) {
        Report(channel.lines.stopNowNoPlayer);
        return;
    }
    if (!IsRegistered(id) || !channel.player->IsLoaded(id)) {
        Report(channel.lines.stopNowNotLoaded);
        return;
    }
    channel.player->Stop(id);
}

void cSoundEngine::OnChannelEvent(sChannel& channel, bool ended, int value) {
    // value is the sound id the event was posted with.
    if (value < 0) {
        Report(ended ? channel.lines.endedBadValue : channel.lines.fadedOutBadValue);
        return;
    }
    if (!channel.Has(value)) return;
    // An ended sound is already over and only forgotten. A faded-out one is still playing silently
    // and is stopped first.
    if (!ended) StopNow(channel, value);
    channel.playing.remove_if([value](const sPlaying& p) { return p.id == value; });
}

void cSoundEngine::PlaySfx(int id, float volume, float fadeIn, float start, bool force, bool loop) {
    Notify(CALL_PLAY_SFX, id, volume, fadeIn, loop);
    Play(m_sfx, id, volume, fadeIn, start, force, loop);
}
void cSoundEngine::PlayEnv(int id, float volume, float fadeIn, float start, bool force, bool loop) {
    Notify(CALL_PLAY_ENV, id, volume, fadeIn, loop);
    Play(m_env, id, volume, fadeIn, start, force, loop);
}
void cSoundEngine::PlayScore(int id, float volume, float fadeIn, float start, bool force, bool loop) {
    Notify(CALL_PLAY_SCORE, id, volume, fadeIn, loop);
    Play(m_score, id, volume, fadeIn, start, force, loop);
}
void cSoundEngine::StopSfx(int id, float fadeOut) {
    Notify(CALL_STOP_SFX, id, 0.0f, fadeOut);
    Stop(m_sfx, id, fadeOut);
}
void cSoundEngine::StopEnv(int id, float fadeOut) {
    Notify(CALL_STOP_ENV, id, 0.0f, fadeOut);
    Stop(m_env, id, fadeOut);
}
void cSoundEngine::StopScore(int id, float fadeOut) {
    Notify(CALL_STOP_SCORE, id, 0.0f, fadeOut);
    Stop(m_score, id, fadeOut);
}
bool cSoundEngine::IsSfxPlaying(int id) const { return m_sfx.Has(id); }
bool cSoundEngine::IsScorePlaying(int id) const { return m_score.Has(id); }

// ---- volumes and pause

void cSoundEngine::SetScoreVolume(float volume) {
    // The score volume also sets the music player's master, and the env volume also sets the
    // ambience player's.
    if (m_musicPlayer) m_musicPlayer->SetMasterVolume(volume);
    if (m_score.player) m_score.player->SetMasterVolume(volume);
}
void cSoundEngine::SetEnvVolume(float volume) {
    if (m_ambiencePlayer) m_ambiencePlayer->SetMasterVolume(volume);
    if (m_env.player) m_env.player->SetMasterVolume(volume);
}
void cSoundEngine::SetSfxVolume(float volume) {
    if (m_sfx.player) m_sfx.player->SetMasterVolume(volume);
}
// Each getter returns 1.0 while there is no player.
float cSoundEngine::GetScoreVolume() { return m_musicPlayer ? m_musicPlayer->GetMasterVolume() : 1.0f; }
float cSoundEngine::GetEnvVolume() { return m_ambiencePlayer ? m_ambiencePlayer->GetMasterVolume() : 1.0f; }
float cSoundEngine::GetSfxVolume() { return m_sfx.player ? m_sfx.player->GetMasterVolume() : 1.0f; }

void cSoundEngine::SetPaused(bool paused) {
    if (m_mode == MODE_NONE || !m_musicPlayer) return;
    // The bank is shared: this reaches every sound, whichever player started it.
    if (paused) m_musicPlayer->PauseAll();
    else m_musicPlayer->ResumeAll();
}

// ---- events

void cSoundEngine::OnEvent(int id, void* data, int value) {
    if (m_mode == MODE_NONE) return;
    switch (id) {
    case EV_SOUND_NEXT_TRACK:
        // A stopping scene starts no further track.
        if (cMusicScene* scene = GetCurrentScene(); scene && !scene->stopping) NextTrack(*scene);
        break;
    case EV_SOUND_TRACK_ENDED: {
        cMusicScene* scene = GetCurrentScene();
        if (!scene) {
            Report(1896);
            break;
        }
        if (scene->stopping) break;
        // The next track follows after the profile's gap, or straight away when the gap is under
        // DELAY_EPSILON.
        float gap = ProfileOf(*scene).trackGap;
        if (gap > DELAY_EPSILON) g_eventQueue.PostEvent(EV_SOUND_NEXT_TRACK, nullptr, -1, gap);
        else NextTrack(*scene);
        break;
    }
    case EV_SOUND_SCENE_STOPPED:
        if (m_activeScenes.empty()) Report(1908);
        else RemoveScene(data);
        break;
    case EV_SOUND_AMBIENCE_FADED_OUT: {
        // The scene pointer is only compared until it is known to be one of ours.
        cMusicScene* scene = FindActive(data);
        if (!scene) {
            Report(1724);
            break;
        }
        StopAmbienceNow(*scene);
        // A queued ambience from SwitchAmbience replaces the faded one and starts now.
        if (scene->queuedAmbience != -1) {
            scene->ambience = scene->queuedAmbience;
            scene->queuedAmbience = -1;
            StartAmbience(*scene);
        }
        break;
    }
    case EV_SOUND_MUSIC_FADED_OUT:
        if (cMusicScene* scene = FindActive(data)) StopTrackNow(*scene);
        else Report(1703);
        break;
    default:
        // The end and fade-out events each play channel was set up with.
        for (sChannel* channel : {&m_sfx, &m_env, &m_score}) {
            // value is passed on; false for ended means the event was the channel's faded-out
            // event.
            if (id == channel->endEvent || id == channel->fadedOutEvent) {
                OnChannelEvent(*channel, id == channel->endEvent, value);
                break;
            }
        }
        break;
    }
}

// ---- music profiles

cMusicProfile* cSoundEngine::FindMusicProfile(int id) { return ::FindMusicProfile(id); }

cMusicProfile* cSoundEngine::GetMusicProfile(int id) {
    if (cMusicProfile* found = ::FindMusicProfile(id)) return found;
    // An unknown id creates a profile with defaults. The std::list keeps earlier pointers valid as
    // it grows.
    g_musicProfiles.emplace_back(id);
    return &g_musicProfiles.back();
}

cMusicProfile* cSoundEngine::GetLastMusicProfile() {
    // With no profiles yet, one is created through GetMusicProfile.
    if (g_musicProfiles.empty()) return GetMusicProfile(100);
    return &g_musicProfiles.back();
}

cMusicProfile& cSoundEngine::ProfileOf(const cMusicScene& scene) {
    // A scene whose profile id was unknown plays with the default values.
    static cMusicProfile defaults(-1);
    return scene.profile ? *scene.profile : defaults;
}

// ---- music scenes

cMusicScene* cSoundEngine::FindActive(const void* scene) {
    for (cMusicScene& s : m_activeScenes)
        if (&s == scene) return &s;
    return nullptr;
}

void cSoundEngine::CancelEvent(int id) {
    // Removes both a delayed copy of the event and one already queued.
    g_eventQueue.CancelDelayedEvent(id);
    g_eventQueue.ConsumeEvent(id);
}

void cSoundEngine::PlayMusicScene(const cMusicScene& scene) {
    Notify(CALL_PLAY_SCENE, scene.ambience, 0.0f, 0.0f, false, &scene);
    if (m_mode == MODE_NONE) return;
    // At most one scene waits. A second PlayMusicScene replaces it, and it starts only when
    // StartPendingScene runs with no active scene.
    if (!m_pendingScenes.empty()) {
        m_pendingScenes.front() = scene;
        return;
    }
    if (!m_activeScenes.empty()) {
        m_pendingScenes.push_back(scene);
        return;
    }
    StartScene(scene);
}

void cSoundEngine::StartScene(const cMusicScene& copy) {
    // The list holds the engine's own copy at a stable address, which the delayed events carry.
    m_activeScenes.push_back(copy);
    cMusicScene& scene = m_activeScenes.back();
    // Unusable ids are only reported; the scene still starts.
    if (scene.ambience != -1) ReportUnusable(scene.ambience, 1194, 1205);
    for (int track : scene.tracks)
        if (track != -1) ReportUnusable(track, 1220, 1231);
    if (scene.HasTracks()) {
        float delay = ProfileOf(scene).startDelay;
        if (delay > DELAY_EPSILON) g_eventQueue.PostEvent(EV_SOUND_NEXT_TRACK, nullptr, -1, delay);
        else OnEvent(EV_SOUND_NEXT_TRACK, nullptr, -1);
    }
    if (scene.ambience != -1) StartAmbience(scene);
}

void cSoundEngine::StartPendingScene() {
    if (m_mode == MODE_NONE || !m_activeScenes.empty() || m_pendingScenes.empty()) return;
    cMusicScene scene = m_pendingScenes.front();
    m_pendingScenes.clear();
    StartScene(scene);
}

void cSoundEngine::NextTrack(cMusicScene& scene) {
    int index = -1;
    // Example: with tracks {5,-1,7,-1,-1,-1} and current 2, indexes 3, 4, 5 and then 0 are tried,
    // and 0 is chosen. With only one track set, the last step wraps back to it, so it plays again.
    for (int step = 0; step < cMusicScene::TRACK_COUNT && index < 0; ++step) {
        // From the start before the first track; otherwise after the current one, wrapping round.
        int i = scene.current < 0 ? step : (scene.current + 1 + step) % cMusicScene::TRACK_COUNT;
        if (scene.tracks[i] != -1) index = i;
    }
    if (index < 0) {
        Report(1670);
        return;
    }
    scene.current = index;
    if (!m_musicPlayer) return;
    const int track = scene.tracks[index];
    const cMusicProfile& profile = ProfileOf(scene);
    const float fadeIn = profile.fadeIns[index];
    if (fadeIn > FADE_EPSILON) {
        // The fade to full volume starts only if the track actually got a channel. Tracks always
        // end at volume 1.0.
        if (m_musicPlayer->Play(track, 0.0f, EV_SOUND_TRACK_ENDED, true, false, profile.startOffsets[index]))
            m_musicPlayer->Fade(track, 0.0f, 1.0f, fadeIn, -1);
    } else {
        m_musicPlayer->Play(track, 1.0f, EV_SOUND_TRACK_ENDED, true, false, profile.startOffsets[index]);
    }
}

void cSoundEngine::StopTrackNow(cMusicScene& scene) {
    if (m_musicPlayer) m_musicPlayer->Stop(scene.GetCurrentTrack());
    // current goes back to -1, so the next NextTrack starts again from the first track.
    scene.current = -1;
    scene.musicFading = false;
}

void cSoundEngine::FadeOutTrack(cMusicScene& scene, float seconds) {
    const int track = scene.GetCurrentTrack();
    if (scene.stopping || scene.musicFading || track == -1) return;
    scene.musicFading = true;
    // Both events are cancelled so the scene does not move to another track during the fade.
    CancelEvent(EV_SOUND_NEXT_TRACK);
    CancelEvent(EV_SOUND_TRACK_ENDED);
    if (m_musicPlayer) m_musicPlayer->ClearEndEvent(track);
    if (seconds < FADE_EPSILON) {
        StopTrackNow(scene);
        return;
    }
    if (m_musicPlayer) m_musicPlayer->Fade(track, 1.0f, 0.0f, seconds, -1);
    // After seconds, the MUSIC_FADED_OUT event stops the silent track.
    g_eventQueue.PostEvent(EV_SOUND_MUSIC_FADED_OUT, &scene, -1, seconds);
}

void cSoundEngine::StartAmbience(cMusicScene& scene) {
    // The ambience loops and posts no end event.
    if (scene.ambience == -1 || !m_ambiencePlayer) return;
    cMusicProfile& profile = ProfileOf(scene);
    const float volume = profile.ClampedAmbienceVolume();
    if (profile.ambienceFadeIn > FADE_EPSILON) {
        if (m_ambiencePlayer->Play(scene.ambience, 0.0f, -1, false, true, 0.0f))
            m_ambiencePlayer->Fade(scene.ambience, 0.0f, volume, profile.ambienceFadeIn, -1);
    } else {
        m_ambiencePlayer->Play(scene.ambience, volume, -1, false, true, 0.0f);
    }
}

void cSoundEngine::StopAmbienceNow(cMusicScene& scene) {
    if (m_ambiencePlayer && scene.ambience != -1) m_ambiencePlayer->Stop(scene.ambience);
    scene.ambience = -1;
    scene.ambienceFading = false;
}

void cSoundEngine::FadeOutAmbience(cMusicScene& scene, float seconds) {
    if (scene.stopping || scene.ambienceFading) return;
    if (scene.ambience == -1) {
        // Fading out with no ambience running is reported.
        Report(1501);
        return;
    }
    scene.ambienceFading = true;
    if (m_ambiencePlayer) m_ambiencePlayer->ClearEndEvent(scene.ambience);
    if (seconds < FADE_EPSILON) {
        StopAmbienceNow(scene);
        return;
    }
    if (m_ambiencePlayer)
        m_ambiencePlayer->Fade(scene.ambience, ProfileOf(scene).ClampedAmbienceVolume(), 0.0f, seconds, -1);
    // When AMBIENCE_FADED_OUT arrives, it stops the ambience and starts any queued one.
    g_eventQueue.PostEvent(EV_SOUND_AMBIENCE_FADED_OUT, &scene, -1, seconds);
}

void cSoundEngine::StopScene(cMusicScene& scene, float seconds) {
    // Repeated stops of one scene are ignored.
    if (scene.stopping) return;
    CancelEvent(EV_SOUND_NEXT_TRACK);
    CancelEvent(EV_SOUND_MUSIC_FADED_OUT);
    CancelEvent(EV_SOUND_AMBIENCE_FADED_OUT);
    scene.stopping = true;
    if (seconds < FADE_EPSILON) {
        RemoveScene(&scene);
        return;
    }
    const int track = scene.GetCurrentTrack();
    // A track or ambience that is already fading keeps its own fade.
    if (track != -1 && !scene.musicFading && m_musicPlayer) {
        m_musicPlayer->ClearEndEvent(track);
        m_musicPlayer->Fade(track, 1.0f, 0.0f, seconds, -1);
    }
    if (scene.ambience != -1 && !scene.ambienceFading && m_ambiencePlayer) {
        m_ambiencePlayer->ClearEndEvent(scene.ambience);
        m_ambiencePlayer->Fade(scene.ambience, ProfileOf(scene).ClampedAmbienceVolume(), 0.0f, seconds, -1);
    }
    // After seconds, the SCENE_STOPPED event calls RemoveScene.
    g_eventQueue.PostEvent(EV_SOUND_SCENE_STOPPED, &scene, -1, seconds);
}

void cSoundEngine::RemoveScene(const void* data) {
    for (auto it = m_activeScenes.begin(); it != m_activeScenes.end(); ++it) {
        if (&*it != data) continue;
        if (m_musicPlayer) m_musicPlayer->Stop(it->GetCurrentTrack());
        if (m_ambiencePlayer) m_ambiencePlayer->Stop(it->ambience);
        // No event still on its way may reach a later scene built at the same address.
        g_eventQueue.CancelDelayedEventsWithData(&*it);
        m_activeScenes.erase(it);
        return;
    }
    Report(1419);
}

// Uses the profile's fadeOut, so a profile with 0 removes the scene at once.
void cSoundEngine::StopMusicScene() {
    Notify(CALL_STOP_SCENE, -1);
    if (m_mode == MODE_NONE) return;
    cMusicScene* scene = GetCurrentScene();
    if (!scene) return Report(2066);
    StopScene(*scene, ProfileOf(*scene).fadeOut);
}

void cSoundEngine::FadeOutSceneMusic() {
    Notify(CALL_FADE_OUT_SCENE_MUSIC, -1);
    if (m_mode == MODE_NONE) return;
    cMusicScene* scene = GetCurrentScene();
    if (!scene) return Report(2017);
    FadeOutTrack(*scene, ProfileOf(*scene).fadeOut);
}

void cSoundEngine::SwitchAmbience(int id, float seconds) {
    Notify(CALL_SWITCH_AMBIENCE, id, 0.0f, seconds);
    if (m_mode == MODE_NONE) return;
    cMusicScene* scene = GetCurrentScene();
    // The checks run in this order, and only the first one that fails is reported.
    if (id < 0) return Report(1278);
    if (!scene) return Report(1285);
    if (!m_ambiencePlayer) return Report(1292);
    if (scene->stopping) return Report(1303);
    if (scene->ambienceFading) return Report(1309);
    ReportUnusable(id, 1319, 1324);
    CancelEvent(EV_SOUND_AMBIENCE_FADED_OUT);
    // With a fade and a running ambience, the new id waits in queuedAmbience until the fade ends.
    // Otherwise the switch happens at once.
    if (seconds >= FADE_EPSILON && scene->ambience != -1) {
        scene->queuedAmbience = id;
        FadeOutAmbience(*scene, seconds);
        return;
    }
    if (scene->ambience != -1) m_ambiencePlayer->Stop(scene->ambience);
    scene->ambience = id;
    StartAmbience(*scene);
}

void cSoundEngine::SetSceneProfile(int profileId) {
    Notify(CALL_SET_SCENE_PROFILE, profileId);
    if (m_mode == MODE_NONE) return;
    cMusicScene* scene = GetCurrentScene();
    if (!scene) return Report(2051);
    scene->SetProfile(profileId);
}

void cSoundEngine::SaveActiveScenes() {
    Notify(CALL_SAVE_SCENES, -1);
    if (m_mode == MODE_NONE) return;
    // A copy of every active scene, stopping ones included, which are reported.
    m_savedScenes = m_activeScenes;
    for (const cMusicScene& scene : m_savedScenes)
        if (scene.stopping) Report(2109);
}

void cSoundEngine::RestoreSavedScenes() {
    Notify(CALL_RESTORE_SCENES, -1);
    if (m_mode == MODE_NONE) return;
    std::list<cMusicScene> saved;
    // The swap empties m_savedScenes before replaying, so a restore can run only once per save.
    saved.swap(m_savedScenes);
    // Reverse order through PlayMusicScene. With saved {A, B} and no active scene, B starts and A
    // becomes pending. With an active scene, B becomes pending and is then replaced by A.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->stopping) Report(2135);
        PlayMusicScene(*it);
    }
}

void cSoundEngine::SetDeferredScene(const cMusicScene& scene) {
    Notify(CALL_SET_DEFERRED_SCENE, scene.ambience, 0.0f, 0.0f, false, &scene);
    if (m_mode == MODE_NONE) return;
    // Only one deferred scene is kept; a new one replaces it.
    m_deferredScenes.clear();
    m_deferredScenes.push_back(scene);
}

void cSoundEngine::StartDeferredScene() {
    Notify(CALL_START_DEFERRED_SCENE, -1);
    if (m_mode == MODE_NONE || m_deferredScenes.empty()) return;
    cMusicScene scene = m_deferredScenes.front();
    m_deferredScenes.clear();
    // Goes through PlayMusicScene, so it may only become the pending scene.
    PlayMusicScene(scene);
}

/*
 * Plays WAV sounds through a DirectSound device as samples only, keeping each loaded buffer in a
 * bank entry that the base player looks up by id. Bind must come before loading, since LoadSample
 * refuses to work without a device. Sound data comes from the current PAK archive when one is
 * open, otherwise straight from disk. Volumes are linear factors multiplied by the master volume
 * and turned into DirectSound attenuation by ToAttenuation. Pausing stops a buffer while keeping
 * its position, and resuming plays it again with its saved loop flag and volume.
 */
#include "engine/sound/cWavePlayer.h"

#include <cmath>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/sound/cDirectSoundDevice.h"

// DirectSound's own errors in volume changes are not reported (-1: no line).
cWavePlayer::cWavePlayer()
    : cBankedSoundPlayer(&g_waveSoundBank, "cWavePlayer", Lines{614, 425, -1, -1}, false), m_device(nullptr) {}

cWavePlayer::~cWavePlayer() { UnloadAll(); }

LONG cWavePlayer::ToAttenuation(float factor) {
    if (!(factor > 0.0f)) return DSBVOLUME_MIN;
    double a = 1000.0 * std::log((double)factor);
    if (a < DSBVOLUME_MIN) return DSBVOLUME_MIN;
    if (a > DSBVOLUME_MAX) return DSBVOLUME_MAX;
    return (LONG)a;
}

void cWavePlayer::Bind(cDirectSoundDevice* device, bool sharedBank) {
    m_device = device;
    // The device is brought up at priority level only once, when it has no interface yet.
    if (m_device && !m_device->GetInterface()) m_device->Initialise(g_mainWindow, DSSCL_PRIORITY);
    UseSharedBank(sharedBank);
}

// Streams are not supported, so every stream load fails and callers must load these sounds as
// samples.
bool cWavePlayer::LoadStream(int, const wchar_t*, bool) { return false; }

bool cWavePlayer::LoadSample(int id, const wchar_t* path, bool failIfIdExists) {
    if (!path) {
        Report(103);
        return false;
    }
    if (!m_device) {
        Report(109);
        return false;
    }
    // CheckExisting decides whether the id is new, can reuse an existing entry (which counts as
    // success), or must fail.
    const eExisting existing = CheckExisting(id, path, failIfIdExists, 129);
    if (existing != eExisting::LOAD) return existing == eExisting::REUSED;
    cMultiSoundBuffer* sound = nullptr;
    if (cPAKFile* pak = g_pakFileManager.GetCurrentPAK()) {
        const uint32_t size = g_pakFileManager.ExtractForPath(path);
        const uint8_t* data = pak->GetFileData();
        g_dataRequestLog.Record(eDataRequest::SOUND, path, data && size != 0);
        if (!data || size == 0) {
            Report(171);
            // Archive data is released on every path once the buffer has been built or refused.
            pak->FreeFileData();
            return false;
        }
        HRESULT hr = m_device->CreateSoundFromMemory(&sound, data, size, DSBCAPS_CTRLVOLUME, DS3DALG_DEFAULT, 1);
        pak->FreeFileData();
        if (FAILED(hr) || !sound) {
            Report(178);
            return false;
        }
    } else {
        g_dataRequestLog.RecordFromDisk(eDataRequest::SOUND, path);
        HRESULT hr = m_device->CreateSound(&sound, path, DSBCAPS_CTRLVOLUME, DS3DALG_DEFAULT, 1);
        if (FAILED(hr) || !sound) {
            Report(191);
            return false;
        }
    }
    // The entry joins the bank only after a buffer was created, so a failed load leaves nothing
    // behind.
    cWaveSoundEntry* e = m_bank->PushBack(cWaveSoundEntry());
    e->sound.reset(sound);
    AdoptEntry(*e, id, path);
    return true;
}

bool cWavePlayer::Play(int id, float volume, int endEvent, bool rewind, bool loop, float startSeconds) {
    cWaveSoundEntry* e = FindPlayable(id);
    if (!e || !e->sound) return false;
    const LONG attenuation = ToAttenuation(volume * m_masterVolume);
    e->endEvent = endEvent;
    e->owner = this;
    // A start time seeks there; otherwise rewind restarts from the beginning, and without either
    // the sound plays on from its current position.
    if (startSeconds > 0.0f) SetPosition(id, startSeconds);
    else if (rewind) e->sound->Reset();
    e->looping = loop;
    // DirectSound's refusal is not reported: the next update finds no buffer playing and posts
    // the end event.
    e->sound->Play(0, loop ? DSBPLAY_LOOPING : 0, attenuation, -1, 0);
    e->fading = false;
    return true;
}

void cWavePlayer::Stop(int id) {
    cWaveSoundEntry* e = Find(id);
    if (!e || !e->sound) return;
    if (e->sound->IsPlaying()) e->sound->Stop();
    e->paused = false;
    // Clearing the end event keeps a stopped sound from reporting a later end.
    e->endEvent = -1;
}

void cWavePlayer::StopAll() {
    m_bank->ForEach([](cWaveSoundEntry& e) {
        if (e.sound && e.sound->IsPlaying()) e.sound->Stop();
        e.paused = false;
        e.endEvent = -1;
    });
}

void cWavePlayer::Pause(int id) {
    cWaveSoundEntry* e = Find(id);
    if (!e || !e->sound || !e->sound->IsPlaying()) return;
    e->paused = true;
    e->sound->Stop();  // buffers keep their position
    e->fadeTimer.SetPaused(true);
}

void cWavePlayer::PauseAll() {
    m_bank->ForEach([](cWaveSoundEntry& e) {
        if (!e.sound || !e.sound->IsPlaying()) return;
        e.paused = true;
        e.sound->Stop();
    });
}

void cWavePlayer::ResumeEntry(cWaveSoundEntry& e) {
    // The volume is read before Play and written back afterwards, so a resumed sound keeps the
    // level it had.
    LONG volume = e.sound->GetVolume();
    // Played again as it was started: a looping sound goes on looping.
    e.sound->Play(0, e.looping ? DSBPLAY_LOOPING : 0, volume, -1, 0);
    e.sound->SetVolume(volume);
    e.paused = false;
    e.fadeTimer.SetPaused(false);  // a fade held by Pause(id) runs on too
}

void cWavePlayer::Resume(int id) {
    cWaveSoundEntry* e = Find(id);
    if (!e || !e->sound || !e->paused || e->sound->IsPlaying()) return;
    ResumeEntry(*e);
}

void cWavePlayer::ResumeAll() {
    m_bank->ForEach([this](cWaveSoundEntry& e) {
        if (e.sound && e.paused) ResumeEntry(e);
    });
}

void cWavePlayer::Rewind(int id) {
    cWaveSoundEntry* e = Find(id);
    if (e && e->sound) e->sound->Reset();
}

void cWavePlayer::SetVolume(int id, float volume) {
    cWaveSoundEntry* e = Find(id);
    if (!e || !e->sound || !(e->sound->GetCreationFlags() & DSBCAPS_CTRLVOLUME)) return;
    e->sound->SetVolume(ToAttenuation(volume * m_masterVolume));
}

void cWavePlayer::SetMasterVolume(float volume) {
    m_masterVolume = volume;
    const LONG attenuation = ToAttenuation(volume);
    m_bank->ForEach([this, attenuation](cWaveSoundEntry& e) {
        // The bank may be shared, so only playing entries that this player started take the new
        // master level.
        if (e.owner == this && e.sound && e.sound->IsPlaying()) e.sound->SetVolume(attenuation);
    });
}

void cWavePlayer::SetPosition(int id, float seconds) {
    cWaveSoundEntry* e = Find(id);
    if (!e) {
        Report(627);
        return;
    }
    if (!e->sound || !e->sound->GetFormat()) return;
    if (!(seconds > 0.0f)) seconds = 0.0f;
    // Converts seconds to a byte offset at the average rate; for example, 1.5 s at 176400 bytes/s
    // gives 264600.
    DWORD bytes = (DWORD)((double)e->sound->GetFormat()->nAvgBytesPerSec * seconds);
    if (FAILED(e->sound->SetPosition(bytes))) Report(633);
}

float cWavePlayer::ReadVolume(const cWaveSoundEntry& e) {
    // A linear mapping of attenuation onto 0..1; for example, -693 reads back as 0.9307.
    return (float)(e.sound->GetVolume() + 10000) * 0.0001f;
}

bool cWavePlayer::WriteVolume(cWaveSoundEntry& e, float volume) {
    // A buffer without volume control counts as a successful write.
    if (!(e.sound->GetCreationFlags() & DSBCAPS_CTRLVOLUME)) return true;
    return SUCCEEDED(e.sound->SetVolume(ToAttenuation(volume)));
}

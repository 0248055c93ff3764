#pragma once
// The sound player over DirectSound buffers filled from WAV data (no streaming). The same bank
// model, operations, events and update step as the FMOD player; each sound has its own buffers
// instead of a channel. Volumes reach DirectSound as attenuations (see ToAttenuation).
#include "engine/sound/cBankedSoundPlayer.h"
#include "engine/sound/cWaveSoundEntry.h"

class cDirectSoundDevice;

class cWavePlayer : public cBankedSoundPlayer<cWaveSoundEntry> {
public:
    cWavePlayer();
    ~cWavePlayer() override;

    // Keeps the device (initialising it when it has no interface yet) and chooses the bank.
    void Bind(cDirectSoundDevice* device, bool sharedBank);

    bool LoadStream(int id, const wchar_t* path, bool failIfIdExists) override;
    bool LoadSample(int id, const wchar_t* path, bool failIfIdExists) override;
    bool Play(int id, float volume, int endEvent, bool rewind, bool loop, float startSeconds) override;
    void Stop(int id) override;
    void StopAll() override;
    void Pause(int id) override;
    void Resume(int id) override;
    void PauseAll() override;
    void ResumeAll() override;
    void Rewind(int id) override;
    void SetVolume(int id, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetPosition(int id, float seconds) override;

    // A factor v as 1000 x ln(v) hundredths of a decibel, truncated, within -10000..0.
    static LONG ToAttenuation(float factor);

protected:
    bool HasVoice(const cWaveSoundEntry& e) const override { return e.sound != nullptr; }
    bool IsVoicePlaying(const cWaveSoundEntry& e) override { return e.sound->IsPlaying(); }
    float ReadVolume(const cWaveSoundEntry& e) override;
    bool WriteVolume(cWaveSoundEntry& e, float volume) override;
    void FreeEntry(cWaveSoundEntry& e) override { e.sound.reset(); }

private:
    void ResumeEntry(cWaveSoundEntry& e);

    cDirectSoundDevice* m_device;
};

// The shared bank of the WAV players.
extern cWalkSafeList<cWaveSoundEntry> g_waveSoundBank;

#pragma once
// The sound player over the FSOUND_ calls. The game picks the channel itself from a table of 32
// slots that matches the 32 channels the library is started with; a slot's index is the channel
// number. The engine's five players share g_fmodSoundBank, so a sound loaded by one can be played
// by any; each keeps its own master volume.
#include <array>
#include <string>

#include "engine/sound/cBankedSoundPlayer.h"
#include "engine/sound/cSoundEntry.h"

class cFMODPlayer : public cBankedSoundPlayer<cSoundEntry> {
public:
    static constexpr int CHANNEL_COUNT = 32;

    cFMODPlayer();
    ~cFMODPlayer() override;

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

    // A factor 0..1 as the library's channel volume 0..255 (truncated, clamped).
    static int ToChannelVolume(float factor);

protected:
    bool HasVoice(const cSoundEntry& e) const override { return e.channel >= 0; }
    bool IsVoicePlaying(const cSoundEntry& e) override;
    float ReadVolume(const cSoundEntry& e) override;
    bool WriteVolume(cSoundEntry& e, float volume) override;
    void OnVoiceFinished(cSoundEntry& e) override { FreeChannel(e); }
    void FreeEntry(cSoundEntry& e) override;

private:
    bool NarrowPath(const wchar_t* path, std::string& narrow, int emptyLine, int shortLine);
    void SetEntryPosition(cSoundEntry& e, float seconds);
    void StopEntry(cSoundEntry& e, int streamLine, int sampleLine);
    // Unpauses the channel at the volume it had, and lets a held fade run on.
    void ResumeEntry(cSoundEntry& e, int pauseLine, int volumeLine);
    static void FreeChannel(cSoundEntry& e);
    int TakeChannel();
};

// The shared bank of the FMOD players, in load order.
extern cWalkSafeList<cSoundEntry> g_fmodSoundBank;
// The channel slots: -1 free, 1 taken.
extern std::array<int, cFMODPlayer::CHANNEL_COUNT> g_fmodChannels;

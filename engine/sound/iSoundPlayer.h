#pragma once
// A sound player: loads sounds into a bank and plays, pauses, fades and stops them by sound id.
// Once per update interval it steps its fades, frees released sounds and reports finished sounds
// and fades as events. Every live player is in g_soundPlayers, updated once per frame.
#include "engine/core/cWalkSafeList.h"

class cEventQueue;

class iSoundPlayer {
public:
    iSoundPlayer();
    virtual ~iSoundPlayer();
    iSoundPlayer(const iSoundPlayer&) = delete;
    iSoundPlayer& operator=(const iSoundPlayer&) = delete;

    virtual void Update(cEventQueue* queue) = 0;
    virtual bool LoadStream(int id, const wchar_t* path, bool failIfIdExists) = 0;
    virtual bool LoadSample(int id, const wchar_t* path, bool failIfIdExists) = 0;
    virtual void Release(int id) = 0;
    virtual void UnloadAll() = 0;
    // False when the sound is not loaded, is released, or gets no channel: it does not play, and
    // no end event will ever come for it. A sound the library fails to start keeps its channel
    // and reports its end at the next update step.
    virtual bool Play(int id, float volume, int endEvent, bool rewind, bool loop, float startSeconds) = 0;
    virtual void Stop(int id) = 0;
    virtual void StopAll() = 0;
    virtual void Pause(int id) = 0;
    virtual void Resume(int id) = 0;
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual void Rewind(int id) = 0;
    // A negative from or to means the sound's current volume.
    virtual void Fade(int id, float from, float to, float seconds, int doneEvent) = 0;
    virtual void SetVolume(int id, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume();
    virtual void SetUpdateInterval(float seconds) = 0;
    virtual void SetPosition(int id, float seconds) = 0;
    virtual bool IsLoaded(int id) = 0;
    virtual int GetSoundCount() = 0;
    virtual void ClearEndEvent(int id) = 0;

    // Update of every registered player, in registration order.
    static void UpdateAll(cEventQueue* queue);
};

extern cWalkSafeList<iSoundPlayer*> g_soundPlayers;

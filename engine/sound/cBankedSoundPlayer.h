#pragma once
// What the FMOD player and the WAV player share: a bank of sounds (the player's own or a shared
// one), the rules for loading a sound twice, fades stepped by the player itself, and the update
// step that frees released sounds and reports finished sounds and fades. The library calls are
// the hooks each player fills in.
#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/cTimer.h"
#include "engine/core/cWalkSafeList.h"
#include "engine/framework/cEventQueue.h"
#include "engine/sound/iSoundPlayer.h"
#include "platform/crt.h"

// The part of a loaded sound that does not depend on the library that plays it.
struct cBankedSound {
    std::wstring path;       // where it was loaded from
    int id = 0;
    bool fading = false;
    cTimer fadeTimer;        // time since the fade started
    float fadeFrom = 0.0f;   // channel volumes 0..1, master volume applied
    float fadeTo = 0.0f;
    float fadeSeconds = 0.0f;
    int fadeDoneEvent = -1;  // posted when the fade ends
    int endEvent = -1;       // posted when the sound stops by itself
    bool paused = false;     // paused by Pause or PauseAll
    bool keep = true;        // cleared by Release: the next update frees the sound
    iSoundPlayer* owner = nullptr;  // the player that last started it
};

template <class Entry>
class cBankedSoundPlayer : public iSoundPlayer {
public:
    typedef cWalkSafeList<Entry> Bank;

    // Report lines of the shared steps, per player class.
    struct Lines {
        int clearEndEventMissing;
        int fadeBothEvents;
        int fadeVolumeFailed;
        int endAndFadeBothPosted;
    };

    static constexpr float DEFAULT_UPDATE_INTERVAL = 0.02f;

    void UseSharedBank(bool shared) { m_bank = shared ? m_sharedBank : &m_ownBank; }
    Bank& GetBank() { return *m_bank; }

    // Frees every sound of the bank (a shared bank too) and empties it.
    void UnloadAll() override {
        m_bank->ForEach([this](Entry& e) { FreeEntry(e); });
        m_bank->Clear();
    }

    void Release(int id) override {
        m_bank->ForEach([id](Entry& e) {
            if (e.id == id) e.keep = false;
        });
    }
    bool IsLoaded(int id) override { return Find(id) != nullptr; }
    int GetSoundCount() override { return (int)m_bank->Size(); }
    void SetUpdateInterval(float seconds) override { m_updateInterval = seconds; }
    float GetMasterVolume() override { return m_masterVolume; }

    void ClearEndEvent(int id) override {
        Entry* e = Find(id);
        if (!e) {
            Report(m_lines.clearEndEventMissing);
            return;
        }
        e->endEvent = -1;
    }

    // The volume changes only at the next update step.
    void Fade(int id, float from, float to, float seconds, int doneEvent) override {
        Entry* e = Find(id);
        if (!e || !HasVoice(*e)) return;
        e->fadeSeconds = seconds;
        e->fadeDoneEvent = doneEvent;
        e->fading = true;
        e->fadeTimer.Reset();
        e->fadeFrom = Clamp01(from < 0.0f ? ReadVolume(*e) : from * m_masterVolume);
        e->fadeTo = Clamp01(to < 0.0f ? ReadVolume(*e) : to * m_masterVolume);
        if (doneEvent != -1 && e->endEvent != -1) Report(m_lines.fadeBothEvents);
    }

    void Update(cEventQueue* queue) override {
        if (m_bank->Empty()) return;
        m_updateTimer.Update();
        if (m_updateTimer.GetElapsed() < m_updateInterval) return;
        m_updateTimer.Reset();

        m_bank->RemoveIf([this](Entry& e) {
            if (e.keep) return false;
            FreeEntry(e);
            return true;
        });

        // Handlers of the events posted here may play, stop or load sounds; the walk and the
        // entry stay valid through that.
        m_bank->ForEach([this, queue](Entry& e) {
            if (!HasVoice(e)) return;
            if (e.fading) StepFade(e, queue);
            if (!HasVoice(e) || e.paused || IsVoicePlaying(e)) return;
            OnVoiceFinished(e);
            bool endPosted = false;
            if (e.endEvent != -1) {
                int event = e.endEvent;
                e.endEvent = -1;
                Post(queue, event, e.id);
                endPosted = true;
            }
            if (e.fading && e.fadeDoneEvent != -1) {
                e.fading = false;
                Post(queue, e.fadeDoneEvent, e.id);
                if (endPosted) Report(m_lines.endAndFadeBothPosted);
            }
        });
    }

protected:
    cBankedSoundPlayer(Bank* sharedBank, const char* module, const Lines& lines, bool reportWithEvents)
        : m_bank(sharedBank),
          m_sharedBank(sharedBank),
          m_updateInterval(DEFAULT_UPDATE_INTERVAL),
          m_masterVolume(1.0f),
          m_module(module),
          m_lines(lines),
          m_reportWithEvents(reportWithEvents) {
        m_updateTimer.Reset();
    }

    static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    Entry* Find(int id) {
        return m_bank->FindIf([id](const Entry& e) { return e.id == id; });
    }
    // The entry Play may start: a released one is freed at the next update step without an end
    // event, so a sound started on it would never be reported as finished.
    Entry* FindPlayable(int id) {
        return m_bank->FindIf([id](const Entry& e) { return e.id == id && e.keep; });
    }

    enum class eExisting { LOAD, REUSED, REFUSED };
    // The rules for a sound that may be there already: with failIfIdExists an id already in the
    // bank is refused; without it a sound of the same path is taken again (and kept).
    eExisting CheckExisting(int id, const wchar_t* path, bool failIfIdExists, int refusedLine) {
        if (m_bank->Empty()) return eExisting::LOAD;
        if (failIfIdExists) {
            if (!Find(id)) return eExisting::LOAD;
            Report(refusedLine);
            return eExisting::REFUSED;
        }
        Entry* same = m_bank->FindIf([path](const Entry& e) { return _wcsicmp(e.path.c_str(), path) == 0; });
        if (!same) return eExisting::LOAD;
        same->keep = true;
        return eExisting::REUSED;
    }

    // The bookkeeping of a sound the library has just taken.
    static void AdoptEntry(Entry& e, int id, const wchar_t* path) {
        e.id = id;
        e.fadeTimer.EnsureRegistered();
        e.path = path;
    }

    void Report(int line) {
        if (line < 0) return;  // a step this player does not report
        if (m_reportWithEvents) LogErrorWithEvents(m_module, line);
        else LogError(m_module, line);
    }

    static void Post(cEventQueue* queue, int event, int soundId) {
        if (queue) queue->PostEvent(event, nullptr, soundId, 0.0f);
    }

    // Library hooks.
    virtual bool HasVoice(const Entry& e) const = 0;  // only these are faded and watched for their end
    virtual bool IsVoicePlaying(const Entry& e) = 0;
    virtual float ReadVolume(const Entry& e) = 0;           // 0..1
    virtual bool WriteVolume(Entry& e, float volume) = 0;   // 0..1, master volume already in it
    virtual void OnVoiceFinished(Entry&) {}
    virtual void FreeEntry(Entry& e) = 0;                   // gives back what the library holds

    Bank m_ownBank;
    Bank* m_bank;
    Bank* m_sharedBank;
    float m_updateInterval;
    cTimer m_updateTimer;
    float m_masterVolume;

private:
    void StepFade(Entry& e, cEventQueue* queue) {
        e.fadeTimer.Update();
        float elapsed = e.fadeTimer.GetElapsed();
        if (elapsed < 0.0f) return;
        bool ended = false;
        float t = e.fadeSeconds != 0.0f ? elapsed / e.fadeSeconds : 1.0f;
        if (e.fadeSeconds == 0.0f || t >= 1.0f) {
            t = 1.0f;
            ended = true;
        }
        if (t < 0.0f) t = 0.0f;
        if (!WriteVolume(e, (1.0f - t) * e.fadeFrom + t * e.fadeTo)) Report(m_lines.fadeVolumeFailed);
        if (ended) {
            e.fading = false;
            if (e.fadeDoneEvent != -1) Post(queue, e.fadeDoneEvent, e.id);
        }
    }

    const char* m_module;
    Lines m_lines;
    bool m_reportWithEvents;
};

#pragma once
// A story told in pictures and captions over a timed sequence of steps (the chapter stories, the
// deck's book). A plain member of its owner, which hands it Update and its events: a left-button
// release (not a key's param) or Escape hurries a skippable step, the skip event ends the story, and
// while it runs EV_PAUSE and EV_RESUME freeze and resume it with its sounds. The end step fades the
// cover to black with the desc's finish event, on which the owner moves on.
#include "platform/d3dx9.h"

#include "engine/graphics/cTextureList.h"
#include "game/play/SceneDesc.h"
#include "game/play/cTimedSequence.h"

// Story timing shared by every slideshow: fade steps, hold steps (a story sets its own while it
// runs), the step interval of the fades, the caption box.
extern float g_storyFadeTime;
extern float g_storyHoldTime;
extern float g_storyFadeStep;
extern D3DXVECTOR2 g_storyCaptionSize;

class cStorySlideshow {
public:
    explicit cStorySlideshow(const StoryDesc& desc) : m_desc(desc) {}
    cStorySlideshow(const cStorySlideshow&) = delete;
    cStorySlideshow& operator=(const cStorySlideshow&) = delete;

    // g_storyHoldTime, the music as a stream from "data/pak/score.pak", the pictures from the desc's
    // archive (format 23), the sequence filled, the menu built (pictures centred, bars, ropes,
    // captions, cover, skip button). Nothing runs yet.
    void Load();
    // The menu shown (not always-listen, not pass-through), the sequence started from its first step,
    // and the music scene of the desc's music and profile when playMusic. Nothing without Load.
    void Begin(bool playMusic = true);
    // While running: Advance, and every returned id above 0 runs its actions.
    void Update();
    // Takes what belongs to the story: the mouse release and Escape while running, the skip event
    // while running (a second one finds the story ended), the step events from Begin to Release,
    // EV_PAUSE and EV_RESUME while running. True when taken.
    bool OnEvent(int id, void* data, int value);
    // The owner's start: menu hidden, pictures released, music unloaded, the story over (a story
    // paused for focus gives the sounds and timers back first).
    void Release();
    // Release, and the menu deleted. Harmless when never loaded.
    void Unload();

    // Begun and not at its end step yet.
    bool IsRunning() const { return m_begun && m_sequence.GetIndex() < m_sequence.GetCount(); }
    bool IsLoaded() const { return m_loaded; }
    bool IsPaused() const { return m_sequence.IsPaused(); }
    cTimedSequence& GetSequence() { return m_sequence; }

private:
    void Fill();
    void BuildMenu();
    bool IsStepEvent(int event) const;
    int EndEvent() const;
    void RunActions(int event);
    void End();
    void Skip();
    void Pause(bool paused);
    // d = speed factor x g_storyEffectFactor.
    float EffectSeconds() const;

    const StoryDesc& m_desc;
    cTimedSequence m_sequence;
    cTextureList m_pictures;
    bool m_loaded = false;
    bool m_begun = false;
    bool m_musicLoaded = false;
};

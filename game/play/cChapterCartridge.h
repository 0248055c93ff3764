#pragma once
// The chapter cartridge of every chapter, run from its ChapterDesc: the story on the first play, the
// scenes it owns as members and switches between (leave half, next-update follow-up, enter half),
// travel back, and the focus pause of the story. A chapter's class binds its scene members and adds
// what no table expresses (chapter 5's island map) in OnChapterEvent.
#include <array>

#include "engine/framework/iCartridge.h"
#include "game/play/SceneDesc.h"
#include "game/play/cStorySlideshow.h"

// The enter half of a switch, shared with the scene tests: every op of the row's form in order
// (unregister, CART_UI deactivated, menus hidden, the scene registered, CART_UI marked active, the
// scene and CART_UI activated, the overlay on top, click rate, fade-in with EV_LEVEL_ENTERED, ...).
// find: the scene of a cartridge id (null: the id is logged and skipped). story: for ENTER_END_STORY
// (may be null).
void EnterScene(const SwitchRow& row, int chapter, iCartridge* (*find)(int cartridgeId, void* context),
                void* context, cStorySlideshow* story);

class cChapterCartridge : public iCartridge {
public:
    static constexpr int MAX_SCENES = 8;
    static constexpr float SWITCH_FADE_SECONDS = 0.5f;

    explicit cChapterCartridge(const ChapterDesc& desc);
    ~cChapterCartridge() override;

    // EV_CHAPTER_EMBLEM, the ambience from "data/pak/environments.pak", LoadBeforeStory(), on a first
    // play the story's Load; then LoadChapter().
    void Load() override;
    // First play: the flag cleared, the story begun. Otherwise the start event, sent to itself.
    // Nothing while the story runs.
    void Activate() override;
    void Deactivate() override {}
    // The story's Update while it runs.
    void Update() override;
    // The story first; then the start event, switch triggers, fade finishes and follow-ups of the
    // table, EV_TRAVEL_BACK; what is left goes to OnChapterEvent. A travel value no row knows does
    // nothing: the clock runs on and no fader shows. A follow-up (or start event) enters only when this
    // cartridge is waiting for it: a doubled or stale copy does nothing.
    void OnEvent(int id, void* data, int value) override;
    // The story unloaded; the ambience range, the story music and the desc's sounds unloaded;
    // UnloadChapter(); every scene unregistered once, in the desc's order. A follow-up still waiting
    // is cancelled, so nothing of this chapter enters a scene afterwards.
    void Unload() override;

    // The bound scene of a cartridge id, or null.
    iCartridge* FindScene(int cartridgeId) const;
    const ChapterDesc& GetDesc() const { return m_desc; }
    bool IsStoryRunning() const { return m_story.IsRunning(); }

protected:
    // The derived constructor binds each scene member to its cartridge id.
    void BindScene(int cartridgeId, iCartridge& scene);
    // Chapter extras: after Load, before the scenes go in Unload, and events no table takes.
    // LoadBeforeStory is for what a chapter loads between its ambience and its story.
    virtual void LoadBeforeStory() {}
    virtual void LoadChapter() {}
    virtual void UnloadChapter() {}
    virtual bool OnChapterEvent(int /*id*/, void* /*data*/, int /*value*/) { return false; }

    // Leave half: EV_CLOCK_PAUSE, EV_SCENE_CHANGE unless travelling back, MENU_FADER 0 to 1 in 0.5 s
    // with the finish event (every travel row and every switch with a trigger names one).
    void LeaveScene(int finishEvent, bool travelBack);
    void Enter(const SwitchRow& row);

    cStorySlideshow m_story;

private:
    static iCartridge* FindBound(int cartridgeId, void* self);
    static const StoryDesc& StoryOf(const ChapterDesc& desc);
    bool OnSwitchEvent(int id, int value);
    void PostFollowUp(int id, int value);
    bool IsFirstPlay() const;

    const ChapterDesc& m_desc;
    // The follow-up posted for the next update and the value it must carry (0: none waits); the start
    // event is also due from Activate and from the story's end.
    int m_awaitedId = 0;
    int m_awaitedValue = -1;
    bool m_startDue = false;
    struct Binding {
        int cartridgeId;
        iCartridge* scene;
    };
    std::array<Binding, MAX_SCENES> m_scenes{};
    int m_sceneCount = 0;
};

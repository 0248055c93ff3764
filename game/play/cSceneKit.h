#pragma once
// What a scene leaves behind, recorded as it is made so that one Unload takes all of it away: its
// menus, sounds, texture lists, the ids it posts to itself, its timed events and small effects, the
// input block, the disabled HUD panel, the zoom and the last-clicked component. Every scene of the
// kit has one as a member. There is no opt-out: level-local ids (500000 upward) mean other things in
// the next scene, so every own id is cancelled, finish ids too.
#include <span>
#include <vector>

#include "engine/graphics/cTextureList.h"

class cGUIMenu;
class cTimedEvent;
class iGUIComponent;

// A small effect that runs on its own (shake, sparkles, a carried picture, blink and sound chains).
// The kit advances every effect registered with it, hands it the scene's events first and stops it
// when the scene unloads.
class iSceneEffect {
public:
    virtual ~iSceneEffect() = default;
    // Once a frame while the scene is active.
    virtual void Update() {}
    // The effect's own events (its ticks and finish events); true when it took the event.
    virtual bool OnEvent(int /*id*/, void* /*data*/, int /*value*/) { return false; }
    // Ends the effect and puts back what it changed (zoom, HUD panel, visibility); harmless twice.
    virtual void Stop() = 0;
};

class cSceneKit {
public:
    cSceneKit() = default;
    cSceneKit(const cSceneKit&) = delete;
    cSceneKit& operator=(const cSceneKit&) = delete;

    // cGUIManager::AddMenu, recorded for deletion. Null (logged by the manager) when it fails.
    cGUIMenu* AddMenu(int id);
    // A menu built by someone else for this scene (a helper, the builder) that Unload deletes too.
    void OwnMenu(int id);
    // cSoundEngine::LoadSound(id, failIfLoaded, stream), recorded for UnloadSound. A sound already
    // loaded is recorded all the same (the scene unloads what it asked for). failIfLoaded gives ids
    // that share one file a copy each, so that they can sound at once.
    bool LoadSound(int id, bool stream = false, bool failIfLoaded = false);
    // The scene's own picture list.
    cTextureList& Pictures() { return m_pictures; }
    // A further list of the scene (a book, a sub-task) that Unload releases as well.
    void OwnPictures(cTextureList& list);

    // An id the scene posts to itself: Unload cancels its delayed copies and consumes same-frame ones.
    void Own(int id);
    // PostEvent with the id owned.
    void PostSelf(int id, void* data, int value, float delay = 0.0f);
    // PostEventNextUpdate with the id owned.
    void PostLater(int id, void* data, int value);
    // A timed event of the scene; Unload stops it.
    void Track(cTimedEvent& event);
    // A small effect of the scene; Unload stops it (and forgets it: the scene tracks it again on Load).
    void Track(iSceneEffect& effect);
    // The effects tracked now, for a look from outside: read only, the effects too.
    std::span<const iSceneEffect* const> Effects() const { return m_effects; }

    // The kit's scenes call these from their Update and first thing in their OnEvent: the effects
    // are advanced and see the events first (true: an effect took it); EV_STORY_DIALOG_CLOSED is
    // taken and gives back the input the kit blocked (a stale one finds nothing blocked).
    void Update();
    bool OnEvent(int id, void* data, int value);

    // SetInputBounds(-1, -1, -1, -1) while a chain must not be interrupted; Unblock gives back the
    // whole area. Unload unblocks a scene left blocked.
    void BlockInput();
    void UnblockInput();
    // MENU_HUD_PANEL disabled while the scene asks; Unload enables it again.
    void DisableHudPanel();
    void EnableHudPanel();

    // The object component clicked last (the scene's follow-ups read it); cleared by Unload.
    void SetLastClicked(iGUIComponent* component) { m_lastClicked = component; }
    iGUIComponent* GetLastClicked() const { return m_lastClicked; }

    // Harmless on a scene never loaded. In order: effects and timed events stopped; every own id
    // cancelled and consumed; CancelDelayedEventsWithData for every component of every recorded menu
    // (and its animator); menus deleted; sounds unloaded; picture lists released; zoom reset; input
    // bounds and HUD panel given back; last-clicked cleared. Every record is emptied, so a second call
    // does nothing. A kit that recorded nothing since its last Unload touches neither the zoom nor
    // the input bounds nor the HUD panel: the chapters unregister scenes that were never loaded while
    // the HUD may hold those for its own modes.
    void Unload();

    // Read by the tests that check what a scene leaves behind.
    const std::vector<int>& GetMenus() const { return m_menus; }
    const std::vector<int>& GetSounds() const { return m_sounds; }
    const std::vector<int>& GetOwnIds() const { return m_ownIds; }
    bool IsInputBlocked() const { return m_inputBlocked; }
    bool IsHudPanelDisabled() const { return m_hudPanelDisabled; }

private:
    cTextureList m_pictures;
    std::vector<cTextureList*> m_extraPictures;
    std::vector<int> m_menus;
    std::vector<int> m_sounds;
    std::vector<int> m_ownIds;
    std::vector<cTimedEvent*> m_timedEvents;
    std::vector<iSceneEffect*> m_effects;
    iGUIComponent* m_lastClicked = nullptr;
    bool m_inputBlocked = false;
    bool m_hudPanelDisabled = false;
    bool m_used = false;  // something was recorded since the last Unload
};

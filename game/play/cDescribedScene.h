#pragma once
// What the three scene bases (hidden-object scenes, puzzles, hubs) share: the scene's table, its kit
// and task panel, its record, and the hooks a chapter's class overrides where its own steps lie. The
// bases run Load, Activate, the events and Unload each their own way and call the hooks from there.
#include "game/play/SceneDesc.h"
#include "game/play/cSceneKit.h"
#include "game/play/cTaskPanel.h"

class cGameProgress;

class cDescribedScene {
public:
    // The table must outlive the scene (chapter tables are constants).
    explicit cDescribedScene(const cSceneDesc& desc);
    virtual ~cDescribedScene();

    const cSceneDesc& GetDesc() const { return m_desc; }
    // The game record of (chapter, desc's game) of the current profile; second hubs use game 6.
    cGameProgress& Record() const;
    bool IsCompleted() const;
    cSceneKit& Kit() { return m_kit; }

protected:
    // ---- hooks ----
    // End of Load: what no row expresses (mechanisms, book menus, extra emitters).
    virtual void BuildScene() {}
    // First step of Activate: the scene's own members back to their start values.
    virtual void ResetMembers() {}
    // ANNOUNCE_SET_UP: pictures of finished sub-tasks, owned items hidden, loops started.
    virtual void SetUpFromState() {}
    // Every event first; true when the scene took it (the shared case then does not run).
    virtual bool OnSceneEvent(int id, void* data, int value);
    virtual void UpdateScene() {}
    // Start of Unload: what the kit does not record.
    virtual void UnloadScene() {}
    // The music step; default: the desc's music scene.
    virtual void StartMusic();

    cSceneKit m_kit;
    cTaskPanel m_panel;
    const cSceneDesc& m_desc;
};

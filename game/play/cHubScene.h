#pragma once
// The second hubs: a scene of exits without hidden objects. The announcement (panel, music with the
// desc's profile, mode 2, the back value, stage 6 or 62 and the like), the exits opened from the
// profile, the first task text ("ch<c>isstask0") once the fade-in has ended, and an optional event
// posted on every HUD tick. The hub's decor (skies, curtains, branches) is its class's set-up.
#include <span>

#include "engine/framework/iCartridge.h"
#include "game/play/SceneDesc.h"
#include "game/play/cDescribedScene.h"
#include "game/play/cExitTable.h"


class cHubScene : public iCartridge, public cDescribedScene {
public:
    // tickEvent > 0: posted (value -1) on every EV_HUD_TICK.
    cHubScene(const cSceneDesc& desc, std::span<const ExitRow> exits, int tickEvent = 0);
    ~cHubScene() override;

    // Archive, sounds, pictures, the scene menu (input right of the HUD panel unless the desc's
    // wholeScreenInput, last-added-first when its lastAddedFirst), the rows, BuildScene().
    void Load() override;
    // ResetMembers(), the announce list (PANEL: PanelValue(); SET_UP: the exits' Refresh, then
    // SetUpFromState(); the hidden-object steps do nothing here).
    void Activate() override;
    void Deactivate() override {}
    // The kit's effects, then UpdateScene().
    void Update() override;
    // The kit's effects and OnSceneEvent first; then EV_LEVEL_ENTERED (EV_LEVEL_SHOWN, then panel 0:
    // own call, or through the queue as the desc's firstPanel says), EV_TASK_PANEL_BUILD (0 only;
    // other values post nothing) and EV_HUD_TICK.
    void OnEvent(int id, void* data, int value) override;
    // UnloadScene(), then the kit's Unload. Harmless on a scene never loaded.
    void Unload() override;

protected:
    // The EV_HUD_PANEL_SETUP value; default the desc's panel.
    virtual int PanelValue() const;

    // EV_LEVEL_ENTERED's shared case, for a hub that takes the event and still wants it.
    void LevelEntered();

    cExitTable m_exits;
    // The panel's variant 0/10 adds the counter (a hub that counts, set before Load).
    bool m_panelCounts = false;

private:
    int m_tickEvent;
};

#pragma once
// A picture the player carries with the mouse inside a scene (a tile, a peg, a piece): its centre
// stays on the pointer while carried, the HUD panel (or only its pause button) is disabled
// meanwhile, and when it is let go where it does not belong it flies back home.
#include "platform/d3dx9.h"

#include "game/play/cSceneKit.h"

class iGUIComponent;

class cCarriedPicture : public iSceneEffect {
public:
    // hudComponent: the component of MENU_HUD_PANEL disabled while carrying (HUD_PAUSE_BUTTON for a
    // puzzle whose skip button must stay usable), or WHOLE_HUD_PANEL.
    static constexpr int WHOLE_HUD_PANEL = -1;
    void Init(cSceneKit& kit, int hudComponent = WHOLE_HUD_PANEL);

    // Takes the component: its centre is remembered as home and the HUD is disabled. A second pick
    // drops the first one where it is. The scene adds its own pick-up effects (a glide, a growth).
    void Pick(iGUIComponent* component);
    // Let go at the pointer: the component stays there (the caller decides what it means).
    iGUIComponent* Drop();
    // Another home than the place of the pick (the nearest pile), for its centre or its top-left corner.
    void SetHome(const D3DXVECTOR2& point, bool byCentre);
    // Let go and fly home in the seconds (MoveFromTo, easing as given); finishEvent (owned through the
    // kit) when home, 0 or -1: none. The HUD comes back at once. Nothing when nothing is carried.
    void FlyHome(float seconds, int finishEvent, int easing);
    bool IsCarrying() const { return m_component != nullptr; }
    iGUIComponent* GetComponent() const { return m_component; }
    D3DXVECTOR2 GetHome() const { return m_home; }
    bool IsHomeByCentre() const { return m_homeByCentre; }

    // Keeps the centre on the pointer (g_mousePosition) while carried.
    void Update() override;
    // Drops the picture where it is and gives the HUD back.
    void Stop() override;

private:
    void SetHudEnabled(bool enabled);

    cSceneKit* m_kit = nullptr;
    iGUIComponent* m_component = nullptr;
    D3DXVECTOR2 m_home{0.0f, 0.0f};
    bool m_homeByCentre = true;
    int m_hudComponent = WHOLE_HUD_PANEL;
};

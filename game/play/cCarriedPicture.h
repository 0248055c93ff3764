#pragma once
// A picture the player carries with the mouse inside a scene (a tile, a stone, a piece): it follows
// the pointer while carried, the HUD panel is disabled meanwhile, and when it is let go where it does
// not belong it flies back to where it was picked up.
#include "platform/d3dx9.h"

#include "game/play/cSceneKit.h"

class iGUIComponent;

class cCarriedPicture : public iSceneEffect {
public:
    void Init(cSceneKit& kit) { m_kit = &kit; kit.Track(*this); }

    // Takes the component: its centre is remembered as home, its offset to the pointer kept, the HUD
    // panel disabled. A second pick drops the first one where it is.
    void Pick(iGUIComponent* component);
    // Let go at the pointer: the component stays there (the caller decides what it means).
    iGUIComponent* Drop();
    // Let go and fly home in the seconds (MoveFromTo by centre, easing as given); finishEvent when
    // home (0: none). The HUD panel comes back at once.
    void FlyHome(float seconds, int finishEvent, int easing);
    bool IsCarrying() const { return m_component != nullptr; }
    iGUIComponent* GetComponent() const { return m_component; }
    D3DXVECTOR2 GetHome() const { return m_home; }

    // Follows the pointer (g_mousePosition) while carried.
    void Update() override;
    // Drops the picture where it is and gives the HUD panel back.
    void Stop() override;

private:
    cSceneKit* m_kit = nullptr;
    iGUIComponent* m_component = nullptr;
    D3DXVECTOR2 m_home{0.0f, 0.0f};
    D3DXVECTOR2 m_grab{0.0f, 0.0f};
};

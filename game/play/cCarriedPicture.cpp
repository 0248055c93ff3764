/*
 * Keeps one picked component under the pointer and ties the HUD to the carry: Pick disables it,
 * while Drop, FlyHome and Stop all go through Drop, which enables it again. Init hands the object
 * to the kit through Track, and SetHome may move the target FlyHome uses after a pick.
 */
#include "game/play/cCarriedPicture.h"

#include "engine/core/Point2.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/cSceneMenu.h"

void cCarriedPicture::Init(cSceneKit& kit, int hudComponent) {
    // A picture still carried is let go first (it lay in a menu that may be gone: only the HUD is
    // touched).
    if (m_kit) Drop();
    m_kit = &kit;
    m_hudComponent = hudComponent;
    kit.Track(*this);
}

void cCarriedPicture::Pick(iGUIComponent* component) {
    if (!component || !m_kit) return;
    // Dropping the old picture first re-enables the HUD, so the disable below stays paired with
    // exactly one enable.
    if (m_component) Drop();
    m_component = component;
    m_home = component->GetCenter();
    m_homeByCentre = true;
    SetHudEnabled(false);
}

iGUIComponent* cCarriedPicture::Drop() {
    iGUIComponent* component = m_component;
    if (!component) return nullptr;
    // Cleared before the HUD call, so a second Drop returns null and does not enable the HUD
    // twice.
    m_component = nullptr;
    SetHudEnabled(true);
    return component;
}

void cCarriedPicture::SetHome(const D3DXVECTOR2& point, bool byCentre) {
    m_home = point;
    m_homeByCentre = byCentre;
}

void cCarriedPicture::FlyHome(float seconds, int finishEvent, int easing) {
    iGUIComponent* component = Drop();
    if (!component) return;
    // The finish id is handed to the kit before the move starts; any value not above 0 reaches the
    // animator as -1.
    m_kit->Own(finishEvent);
    // The start point is measured the same way as the home, centre to centre or corner to corner,
    // so the flight ends on it.
    const D3DXVECTOR2 from = m_homeByCentre ? component->GetCenter() : component->GetPosition();
    component->GetAnimator()->MoveFromTo(from, m_home, seconds, finishEvent > 0 ? finishEvent : -1, easing,
                                         m_homeByCentre, 0.0f);
}

void cCarriedPicture::Update() {
    if (m_component) m_component->SetCenter(D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y));
}

void cCarriedPicture::Stop() { Drop(); }

void cCarriedPicture::SetHudEnabled(bool enabled) {
    if (m_hudComponent == WHOLE_HUD_PANEL) {
        if (enabled)
            m_kit->EnableHudPanel();
        else
            m_kit->DisableHudPanel();
        return;
    }
    cSceneMenu(MENU_HUD_PANEL).Enable(m_hudComponent, enabled);
}

/*
 * Turns the pointer's position and the scene menu's activity into show and hide events for the
 * auxiliary cursor, posting only when the state changes so the fade is not restarted every frame.
 */
#include "game/play/cAuxCursorSide.h"

#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "game/play/CursorIds.h"

void cAuxCursorSide::Update(int sceneMenu) {
    if (m_state == FROZEN) return;
    bool over = false;
    // A pointer x below the panel edge lies over the HUD panel, so the cursor counts as away
    // whatever the menu does.
    if (g_mousePosition.x >= PANEL_EDGE) {
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        over = gui && gui->IsMenuActive(sceneMenu);
    }
    if (over && m_state != SHOWN) {
        m_state = SHOWN;
        g_eventQueue.PostEvent(EV_CURSOR_AUX_SHOW, nullptr, FADE_HUNDREDTHS);
    } else if (!over && m_state == SHOWN) {
        m_state = HIDDEN;
        g_eventQueue.PostEvent(EV_CURSOR_AUX_HIDE, nullptr, FADE_HUNDREDTHS);
    }
}

void cAuxCursorSide::Freeze() {
    // A hidden cursor stays hidden and goes on following the pointer.
    if (m_state == HIDDEN) return;
    m_state = FROZEN;
    g_eventQueue.PostEvent(EV_CURSOR_AUX_HIDE, nullptr, FADE_HUNDREDTHS);
}

void cAuxCursorSide::Hide() { g_eventQueue.PostEvent(EV_CURSOR_AUX_HIDE, nullptr, FADE_HUNDREDTHS); }

/*
 * Draws a three-picture button through one sprite draw entry. The hover, hold and click handlers
 * set the look and return the matching event id. Render picks the texture for that look, puts it
 * into the entry and queues the entry with the GUI manager. ForgetTextures drops pointers to dying
 * textures and keeps each picture's name by slot.
 */
#include "engine/gui/cButton.h"

#include "engine/framework/cEventQueue.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIManager.h"

cButton::~cButton() = default;

void cButton::Setup(int layer, int id, cTexture* normal, cTexture* hover, cTexture* pressed,
                    const D3DXVECTOR2& position, const D3DXVECTOR2& size) {
    SetTextures(normal, hover, pressed);
    m_state.position = position;
    m_state.size = size;
    m_state.id = id;
    m_state.layer = layer;
    m_entry.layer = layer;
}

void cButton::SetTextures(cTexture* normal, cTexture* hover, cTexture* pressed) {
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    // New pictures replace any released ones, so the names remembered for them go too.
    for (const wchar_t*& name : m_released) name = nullptr;
}

int cButton::OnHover(float, float) {
    m_look = LOOK_HOVER;
    return m_state.events[EVENT_HOVER];
}

int cButton::OnHold(float, float) {
    m_look = LOOK_PRESSED;
    return m_state.events[EVENT_HOLD];
}

int cButton::OnClick(float, float) {
    cGUIWalkGuard guard;
    g_eventQueue.PostEvent(EV_GUI_BUTTON_CLICK, this, -1, 0.0f);
    m_look = LOOK_HOVER;
    return m_state.events[EVENT_CLICK];
}

void cButton::Render() {
    // A button that cannot fill its entry returns before the look is reset, so a look set in this
    // frame carries over to the next frame that is drawn.
    if (!FillDrawEntry(&m_entry)) return;
    // Hover maps to slot 1, pressed to 2 and normal to 0, the same order as the textures array and
    // m_released.
    const int slot = m_look == LOOK_HOVER ? 1 : (m_look == LOOK_PRESSED ? 2 : 0);
    cTexture* const textures[] = {m_normal, m_hover, m_pressed};
    // Marked by the look shown, whichever look the entry held when the pictures went.
    PutSlotTexture(&m_entry, textures[slot], m_released[slot]);
    m_look = LOOK_NORMAL;
    if (cGUIManager* manager = cGUIManager::InstanceIfExists()) manager->QueueDrawEntry(&m_entry);
}

void cButton::SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                              int colourArg2) {
    StoreRenderStates(&m_entry, addressMode, srcBlend, destBlend, colourOp, colourArg1, colourArg2);
}

void cButton::SetFilter(int filter) { m_entry.filter = filter; }

void cButton::SaveState() {
    if (!m_backup) m_backup = new cButton();
    SaveBaseState();
}

void cButton::RestoreState() { RestoreBaseState(); }

void cButton::ForgetTextures(DyingTextures dying) {
    ForgetTexture(m_normal, m_released[0], dying);
    ForgetTexture(m_hover, m_released[1], dying);
    ForgetTexture(m_pressed, m_released[2], dying);
    ForgetTexture(&m_entry, dying);
    iGUIComponent::ForgetTextures(dying);
}

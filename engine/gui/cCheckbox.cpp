/*
 * A toggle drawn through one sprite draw entry. Each click flips m_on, and Render shows the on or
 * off picture, together with the released name of that same side, then queues the entry with the
 * GUI manager.
 */
#include "engine/gui/cCheckbox.h"

#include "engine/gui/cGUIManager.h"

cCheckbox::~cCheckbox() = default;

void cCheckbox::Setup(int layer, int id, cTexture* onTexture, cTexture* offTexture, const D3DXVECTOR2& position,
                      const D3DXVECTOR2& size) {
    m_onTexture = onTexture;
    m_offTexture = offTexture;
    // Fresh pictures clear the names kept for released ones.
    m_onReleased = m_offReleased = nullptr;
    m_state.position = position;
    m_state.size = size;
    m_state.id = id;
    m_state.layer = layer;
    m_entry.layer = layer;
}

int cCheckbox::OnClick(float, float) {
    // The state flips before the click event id is returned, on every click the menu routes here.
    m_on = !m_on;
    return m_state.events[EVENT_CLICK];
}

void cCheckbox::Render() {
    if (!FillDrawEntry(&m_entry)) return;
    PutSlotTexture(&m_entry, m_on ? m_onTexture : m_offTexture, m_on ? m_onReleased : m_offReleased);
    if (cGUIManager* manager = cGUIManager::InstanceIfExists()) manager->QueueDrawEntry(&m_entry);
}

void cCheckbox::SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                                int colourArg2) {
    StoreRenderStates(&m_entry, addressMode, srcBlend, destBlend, colourOp, colourArg1, colourArg2);
}

void cCheckbox::SetFilter(int filter) { m_entry.filter = filter; }

void cCheckbox::SaveState() {
    if (!m_backup) m_backup = new cCheckbox();
    SaveBaseState();
}

void cCheckbox::RestoreState() { RestoreBaseState(); }

void cCheckbox::ForgetTextures(DyingTextures dying) {
    // Each side's name is kept in its own field, matching the pair that Render picks.
    ForgetTexture(m_onTexture, m_onReleased, dying);
    ForgetTexture(m_offTexture, m_offReleased, dying);
    ForgetTexture(&m_entry, dying);
    iGUIComponent::ForgetTextures(dying);
}

/*
 * Holds one draw entry for an image component. Rendering fills it and queues it to the manager.
 * SaveState and RestoreState copy the entry to and from a lazily made backup image, next to the
 * base component state.
 */
#include "engine/gui/cImage.h"

#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"

// An image that is never set up still holds the placeholder, so the entry is never without a
// texture.
cImage::cImage() { m_entry.texture = &g_nullTexture; }

cImage::~cImage() = default;

void cImage::Init(int layer, int id, cTexture* texture, const D3DXVECTOR2& position, const D3DXVECTOR2& size) {
    m_state.position = position;
    m_state.size = size;
    m_state.id = id;
    m_state.layer = layer;
    SetTexture(texture);
    m_entry.layer = layer;
}

void cImage::SetTexture(cTexture* texture) { PutTexture(&m_entry, texture); }

void cImage::SetTextureOf(const cImage& other) {
    SetTexture(other.m_entry.texture);
    // The other image's forgotten value is carried over only while this image holds the
    // placeholder; otherwise it is cleared.
    m_entry.forgotten = m_entry.texture == &g_nullTexture ? other.m_entry.forgotten : nullptr;
}

void cImage::Render() {
    // Nothing is queued when the entry cannot be filled or the manager does not exist.
    if (!FillDrawEntry(&m_entry)) return;
    if (cGUIManager* manager = cGUIManager::InstanceIfExists()) manager->QueueDrawEntry(&m_entry);
}

void cImage::SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                             int colourArg2) {
    StoreRenderStates(&m_entry, addressMode, srcBlend, destBlend, colourOp, colourArg1, colourArg2);
}

void cImage::SetFilter(int filter) { m_entry.filter = filter; }

// The backup is made on first save and reused afterward; the entry is copied whole.
void cImage::SaveState() {
    if (!m_backup) m_backup = new cImage();
    SaveBaseState();
    static_cast<cImage*>(m_backup)->m_entry = m_entry;
}

void cImage::ForgetTextures(DyingTextures dying) {
    ForgetTexture(&m_entry, dying);
    iGUIComponent::ForgetTextures(dying);
}

// Without a prior SaveState there is nothing to restore.
void cImage::RestoreState() {
    if (!m_backup) return;
    RestoreBaseState();
    m_entry = static_cast<cImage*>(m_backup)->m_entry;
}

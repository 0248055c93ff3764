/*
 * Locks level 0 of a 32-bit texture in the constructor, keeping the bits and size only when the
 * lock succeeds; Unlock, also called by the destructor, unlocks it once.
 */
#include "engine/graphics/cTexelLock.h"

#include "engine/graphics/cTexture.h"

cTexelLock::cTexelLock(cTexture& texture) {
    IDirect3DTexture9* d3dTexture = texture.GetD3DTexture();
    if (!d3dTexture) return;
    D3DSURFACE_DESC desc{};
    if (FAILED(d3dTexture->GetLevelDesc(0, &desc))) return;
    // Only 4-byte texels are accepted, since Texel steps by 4.
    if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) return;
    D3DLOCKED_RECT locked{};
    if (FAILED(d3dTexture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits) return;
    m_texture = d3dTexture;
    m_bits = static_cast<uint8_t*>(locked.pBits);
    m_pitch = locked.Pitch;
    m_width = static_cast<int>(desc.Width);
    m_height = static_cast<int>(desc.Height);
}

cTexelLock::~cTexelLock() { Unlock(); }

bool cTexelLock::Unlock() {
    if (!m_texture) return true;
    IDirect3DTexture9* texture = m_texture;
    m_texture = nullptr;
    m_bits = nullptr;
    return SUCCEEDED(texture->UnlockRect(0));
}

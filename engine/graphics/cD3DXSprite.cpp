#include "engine/graphics/cD3DXSprite.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/resourceManager.h"

cD3DXSprite::cD3DXSprite() {
    if (FAILED(D3DXCreateSprite(resourceManager::Instance()->GetDevice(), &m_sprite)) || !m_sprite) {
        m_sprite = nullptr;
        LogError("cD3DXSprite", 9);
    }
}

cD3DXSprite::~cD3DXSprite() {
    Release();
    // The fonts must not draw through a deleted sprite (the resource manager may be rebuilt).
    cFont::ForgetSharedSprite(this);
}

void cD3DXSprite::OnLostDevice() {
    if (m_sprite) m_sprite->OnLostDevice();
}

void cD3DXSprite::Release() {
    if (m_sprite) {
        m_sprite->Release();
        m_sprite = nullptr;
    }
}

void cD3DXSprite::OnResetDevice() {
    if (m_sprite) m_sprite->OnResetDevice();
}

#pragma once
// The one D3DX sprite that every font draws its glyphs through. Made by the first cFont.
#include "platform/d3dx9.h"

#include "engine/graphics/iDeviceResource.h"

class cD3DXSprite : public iDeviceResource {
public:
    // Creates the sprite on the resource manager's device; null (and a log line) when that fails.
    cD3DXSprite();
    ~cD3DXSprite() override;
    cD3DXSprite(const cD3DXSprite&) = delete;
    cD3DXSprite& operator=(const cD3DXSprite&) = delete;

    void OnLostDevice() override;
    void Release() override;
    void OnResetDevice() override;

    ID3DXSprite* GetSprite() const { return m_sprite; }

private:
    ID3DXSprite* m_sprite = nullptr;
};

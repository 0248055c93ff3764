#pragma once
// An invisible click area: an image that is never drawn but hit-tested and posts events like any
// other component.
#include "engine/gui/cImage.h"

class cHotspot : public cImage {
public:
    cHotspot() = default;
    // cImage::Init with the placeholder texture.
    void Init(int layer, int id, const D3DXVECTOR2& position, const D3DXVECTOR2& size);
    void Render() override {}
};

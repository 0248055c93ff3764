/*
 * Gives a hotspot the placeholder texture through the image's setup.
 */
#include "engine/gui/cHotspot.h"

#include "engine/graphics/cTexture.h"

void cHotspot::Init(int layer, int id, const D3DXVECTOR2& position, const D3DXVECTOR2& size) {
    cImage::Init(layer, id, &g_nullTexture, position, size);
}

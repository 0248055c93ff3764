/*
 * Crops a component's picture to a new height about its centre by moving its corner UVs, and turns
 * back-buffer pixel offsets into world points from the screen origin or the view's corner.
 */
#include "game/play/screenLayout.h"

#include "engine/core/screenCoords.h"
#include "engine/gui/iGUIComponent.h"

void FitSpriteHeight(iGUIComponent* component, float height) {
    if (!component) return;
    const D3DXVECTOR2 size = component->GetSize();
    if (size.y == 0.0f) return;
    // Example: size.y 2 and height 1 give d = 0.25, so rows 0.25 to 0.75 show and the size becomes
    // half as tall with the same centre.
    const float d = (1.0f - height / size.y) / 2.0f;
    component->SetCornerUV(iGUIComponent::CORNER_BOTTOM_LEFT, D3DXVECTOR2(0.0f, 1.0f - d));
    component->SetCornerUV(iGUIComponent::CORNER_TOP_LEFT, D3DXVECTOR2(0.0f, d));
    component->SetCornerUV(iGUIComponent::CORNER_BOTTOM_RIGHT, D3DXVECTOR2(1.0f, 1.0f - d));
    component->SetCornerUV(iGUIComponent::CORNER_TOP_RIGHT, D3DXVECTOR2(1.0f, d));
    component->SetSizeKeepCenter(D3DXVECTOR2(size.x, height));
}

// y is negated before conversion, so pixel rows counted downwards move the point the other way in
// world units.
D3DXVECTOR2 ScreenPointFromPixel(int x, int y) { return PixelsToWorldSize(x, -y) + GetScreenOriginWorld(); }

D3DXVECTOR2 ScreenPointFromCornerPixel(int x, int y) { return PixelsToWorldSize(x, -y) + GetScreenCornerWorld(); }

#pragma once
// Placement helpers shared by every screen that builds menus: a sprite cropped to a height about
// its centre, and points given in back-buffer pixels turned into world points.
#include "platform/d3dx9.h"

class iGUIComponent;

// Shows the middle rows of the picture so that the component becomes that tall (in world units)
// without stretching: the texture rows run from d to 1 - d with d = (1 - height / current height) / 2,
// the width and the centre stay. A null component or one without height changes nothing.
void FitSpriteHeight(iGUIComponent* component, float height);

// The point x pixels right of and y pixels below the centre of pixel (0, 0).
D3DXVECTOR2 ScreenPointFromPixel(int x, int y);
// The same counted from the view's top-left corner.
D3DXVECTOR2 ScreenPointFromCornerPixel(int x, int y);

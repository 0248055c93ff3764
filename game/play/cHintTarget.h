#pragma once
// Where a hint points: one in every hidden object and one in every hidden-object level, whose record
// goes to the HUD with EV_HINT_SHOW. A plain record; levels and the HUD read and write its fields.
#include "platform/d3dx9.h"

struct cHintTarget {
    D3DXVECTOR2 point{0.0f, 0.0f};      // where the hint marker points (world units)
    D3DXVECTOR2 drift{0.0f, 0.0f};      // spotlight drift in world units per second while drifting
    bool drifting = false;              // the HUD moves its spotlight by drift for a while
    bool direct = false;                // the object may be pointed at even where it cannot be seen
    float zoom = -0.75f;                // how far the HUD's spotlight zooms its window texture
    D3DXVECTOR2 viewPoint{0.0f, 0.0f};  // the main scene's stand-in point while the object is out of sight
};

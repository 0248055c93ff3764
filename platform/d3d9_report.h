#pragma once
// What the Direct3D layer tells its user about draws it could not do as asked. The layer keeps no
// log of its own: the user knows what the texture was and says so.
#include "platform/d3d9.h"

namespace platform {
// A textured draw whose texture cannot be had on the device (its texels are gone and cannot be made
// again, or the renderer refuses it) comes out as a plain white quad. The hook hears of each such
// texture the first time; null: nobody hears.
using WhiteDrawHook = void (*)(IDirect3DTexture9* texture);
void SetWhiteDrawHook(WhiteDrawHook hook);
}  // namespace platform

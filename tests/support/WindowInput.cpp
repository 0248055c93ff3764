#include "support/WindowInput.h"

#include "engine/graphics/cDirect3D9Graphics.h"
#include "platform/win32.h"

namespace twtest {

void PlacePointer(int x, int y) {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    const RECT origin = graphics ? graphics->GetClientOrigin() : RECT{};
    platform::SetCursorPosForTest(origin.left + x, origin.top + y);
}

}  // namespace twtest

/*
 * Places the test pointer where a player would and finds the client pixel at which a menu's
 * component answers a click. PlacePointer shifts a client pixel by the window's client origin
 * before setting the cursor. ComponentPixel checks that the menu is shown and the component exists
 * and is visible. It then takes the component's hit centre from world space to a rounded pixel,
 * converts that pixel back and asks the component's own hit test to accept it, so success names a
 * pixel the component really answers to.
 */
#include "support/WindowInput.h"

#include <cmath>
#include <string>

#include "engine/core/screenCoords.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"

namespace twtest {

void PlacePointer(int x, int y) {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    // With no graphics instance the origin is all zero, and the client pixel is passed on
    // unchanged as the cursor position.
    const RECT origin = graphics ? graphics->GetClientOrigin() : RECT{};
    platform::SetCursorPosForTest(origin.left + x, origin.top + y);
}

::testing::AssertionResult ComponentPixel(int menuId, int componentId, POINT* pixel) {
    const std::string name = "component " + std::to_string(componentId) + " of menu " + std::to_string(menuId);
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || !gui->IsMenuShown(menuId)) return ::testing::AssertionFailure() << "menu " << menuId << " is not shown";
    cGUIMenu* menu = gui->GetMenu(menuId);
    iGUIComponent* component = menu ? menu->GetComponent(componentId) : nullptr;
    if (!component) return ::testing::AssertionFailure() << "no " << name;
    if (!component->IsVisible()) return ::testing::AssertionFailure() << name << " is hidden";
    // The centre of the hit rectangle where the hit test places it; without one, the centre of the box.
    const D3DXVECTOR2 centre = component->HasHitRect() ? component->GetPlacedHitRectCenter() : component->GetCenter();
    const D3DXVECTOR2 world = centre + component->GetOffset();
    // WorldToPixel leaves Direct3D's half pixel in: a pixel's world point lies half a pixel further.
    const D3DXVECTOR2 at = WorldToPixel(world.x, world.y);
    *pixel = POINT{static_cast<LONG>(std::lround(at.x + 0.5f)), static_cast<LONG>(std::lround(at.y + 0.5f))};
    // The rounded pixel is converted back rather than trusted. If rounding moves it off a narrow
    // hit rectangle, the hit test fails here instead of in the test that clicks.
    const D3DXVECTOR2 back = PixelToWorld(static_cast<float>(pixel->x), static_cast<float>(pixel->y));
    if (component->HitTest(back.x, back.y)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " is not hit at its centre pixel (" << pixel->x << ", "
                                         << pixel->y << ")";
}

}  // namespace twtest

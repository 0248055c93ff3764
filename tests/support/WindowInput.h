#pragma once
// The pointer as the window sees it.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace twtest {

// Places the pointer at the client pixel (the window's client area from its top-left corner), as if
// the player had moved it there.
void PlacePointer(int x, int y);

// The client pixel where a player points at the component: the centre of its hit rectangle (its box
// when it has none); fails when the menu is not shown or the component is missing, hidden, or not
// hit at that pixel.
::testing::AssertionResult ComponentPixel(int menuId, int componentId, POINT* pixel);

}  // namespace twtest

#pragma once
// The pointer as the window sees it.
namespace twtest {

// Places the pointer at the client pixel (the window's client area from its top-left corner), as if
// the player had moved it there.
void PlacePointer(int x, int y);

}  // namespace twtest

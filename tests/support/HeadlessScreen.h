#pragma once
// A window of the system layer and a device on it, as the tests that draw need them: under the dummy
// video driver nothing reaches a screen, but the window has its client area, its messages and its
// back buffer like the game's.
#include <cstdint>
#include <string>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "platform/win32.h"

namespace twtest {

// A window of width x height (the style the game's windowed mode uses) whose messages go to the
// procedure (DefWindowProcW when null). Null when it could not be made. The process reset forgets it.
HWND CreateHeadlessWindow(int width = 800, int height = 600, WNDPROC procedure = nullptr);

// The game's graphics object initialised on a headless window of its own. Close (or the destructor,
// or the process reset) releases the resources' device objects, destroys the graphics object (which
// releases the device), then the window.
class cHeadlessScreen {
public:
    cHeadlessScreen() = default;
    ~cHeadlessScreen() { Close(); }
    cHeadlessScreen(const cHeadlessScreen&) = delete;
    cHeadlessScreen& operator=(const cHeadlessScreen&) = delete;

    // False when the window or the device could not be made, or the screen is open already.
    bool Open(bool fullscreen = false, int width = 800, int height = 600, WNDPROC procedure = nullptr);
    void Close();

    HWND GetWindow() const { return m_window; }
    // The graphics object's device; null while closed.
    IDirect3DDevice9* GetDevice() const;

    // One frame as the game draws it: the GUI's shown menus and its draw queue onto a black back
    // buffer, then presented.
    void DrawGui();
    // Keeps the back buffer as a PNG at path and names it on the test's output, so that a person can
    // look at the frame; false when it could not be written.
    bool SaveFrame(const std::string& path) const;
    // The back buffer's colour (0xRRGGBB, no alpha) at a pixel, or at the pixel under a world point.
    uint32_t Pixel(int x, int y) const;
    uint32_t PixelAt(const D3DXVECTOR2& world) const;

private:
    HWND m_window = nullptr;
};

}  // namespace twtest

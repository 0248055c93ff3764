#pragma once
// What the pieces of platform/ share about SDL: the SDL window behind a window handle, the mapping
// of mouse positions when the picture is stretched, the font registry and the event translator.
// Platform-internal (and for platform tests): engine/ and game/ never include this.
#include <SDL.h>
#include <string>
#include "platform/win32.h"

namespace platform {

// The SDL window of a window handle; null for an unknown handle. The SDL window of a destroyed
// handle lives on hidden until ShutdownWindows(), so that a renderer made on it may be destroyed
// after DestroyWindow (a Direct3D device could outlive its window); SdlWindowFromHwnd then still
// returns it. The window procedure has already received WM_DESTROY by then.
SDL_Window* SdlWindowFromHwnd(HWND hwnd);
// The window handle of an SDL window (by SDL_GetWindowID), null when it is not ours.
HWND HwndFromSdlWindowId(Uint32 windowId);

// Where the client area's picture sits in the SDL window. By default the client area is the whole
// window, pixel for pixel. When the graphics layer stretches its back buffer over a larger window
// (full screen on the desktop mode), it reports the destination rectangle in window pixels and the
// back-buffer size here; mouse messages, GetCursorPos, SetCursorPos and GetClientRect then use
// back-buffer pixels, and the client origin is the window's position. Do not also use
// SDL_RenderSetLogicalSize, which would rescale the mouse events a second time.
void SetClientMapping(HWND hwnd, const SDL_Rect& destination, int clientWidth, int clientHeight);
void ClearClientMapping(HWND hwnd);

// Destroys every SDL window left by DestroyWindow and drops this layer's hold on SDL's video and
// event subsystems. main() calls it after WinMain; tests may call it too.
void ShutdownWindows();

// ---- fonts ----
// The file registered for a face name (case-insensitive; an absolute path), else the fallback file
// (DejaVu Serif).
std::string FontFileForFace(const wchar_t* face);
// Test seam: another fallback file; an empty path restores the default.
void SetFallbackFontFile(const std::string& path);
constexpr const char* kDefaultFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// ---- events ----
// Turns one SDL event into window messages on the queue, as PeekMessageW does with every event it
// reads. Tests feed events through here (or SDL_PushEvent) to check the translation.
void TranslateSdlEvent(const SDL_Event& event);
// SIGINT and SIGTERM become a close request: the first PeekMessageW once the main window exists posts
// WM_CLOSE to it, so a request that comes during start-up still ends the run as the close box does.
// main() installs this first thing; making a window installs it too. ShutdownWindows() undoes it.
void InstallCloseSignalHandlers();
// Test seam: the same as a SIGINT/SIGTERM arriving (the next PeekMessageW posts WM_CLOSE).
void RaiseCloseSignalForTest();
}

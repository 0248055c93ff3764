#pragma once
// State shared by the win32_*.cpp modules. Not for use outside platform/.
#include <SDL.h>
#include <memory>
#include <string>
#include "platform/win32.h"

namespace platform::detail {

struct Window {
    HWND handle = nullptr;
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    std::wstring className;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG userData = 0;
    bool destroying = false;  // WM_DESTROY is being sent
    bool destroyed = false;
    bool visible = false;
    bool needsPaint = false;
    POINT lastMove{0, 0};  // the origin last reported with WM_MOVE
    bool moveReported = false;
    bool mapped = false;  // see platform::SetClientMapping
    SDL_Rect destination{0, 0, 0, 0};
    int clientWidth = 0;
    int clientHeight = 0;
};

// Live windows only (not destroyed; a window receiving WM_DESTROY still counts).
Window* FindWindow(HWND hwnd);
// The first live window: keyboard input and close requests without a window go there.
Window* MainWindow();
// The window's client origin in screen pixels and its client size.
POINT ClientOrigin(const Window& w);
void ClientSize(const Window& w, int* width, int* height);
// Window pixels <-> client pixels (identity unless the picture is stretched).
POINT WindowToClient(const Window& w, int x, int y);
POINT ClientToWindow(const Window& w, int x, int y);

// The message queue (thread-safe).
void PostToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostToFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void SendWindowMove(Window& w);

// Cursor state, updated from mouse events.
void NoteCursorFromWindow(const Window& w, int windowX, int windowY);
POINT LastCursorPos();
void ApplyCursorVisibility();
void ResetInputState();

// True when SDL runs without a display (dummy or offscreen video driver, or none available).
bool IsHeadless();
bool VideoReady();

void SetLastErrorFromErrno(int error);

// The window icon for an icon handle from LoadIconW; null for none or a system icon.
SDL_Surface* CreateIconSurface(HICON icon);

// Kernel objects behind HANDLE values (mutexes, directory searches). Handles are numbers, never
// pointers, so a stale or foreign handle is refused instead of followed.
struct KernelObject {
    virtual ~KernelObject() = default;
};
HANDLE AddHandle(std::unique_ptr<KernelObject> object);
// The object behind a live handle, null otherwise (callers check the type with dynamic_cast).
KernelObject* LookupHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);
}

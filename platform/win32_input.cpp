// SDL events as window messages, and the cursor.
#include "platform/crt.h"
#include "platform/sdl_bridge.h"
#include "platform/win32_internal.h"

namespace {
using platform::detail::Window;

// The last known pointer position. Motion and button events, GetCursorPos, SetCursorPos and the
// test hook all write it, and wheel messages read it.
POINT g_cursor{0, 0};  // screen pixels
// Set only by SetCursorPosForTest. While it is set, GetCursorPos never asks the display.
bool g_cursorPinned = false;
// The ShowCursor counter: the cursor is shown while it is zero or more.
int g_cursorDisplay = 0;
WPARAM g_buttons = 0;  // MK_ bits of the mouse buttons that are down
// True once any other key has gone down with Alt held since Alt was last freshly pressed.
bool g_altWithOtherKey = false;

// SDL key -> virtual-key code. Letters and digits are their upper-case characters and are handled apart.
struct KeyMapping {
    SDL_Keycode key;
    BYTE vk;
};
// Left and right Shift, Ctrl and Alt map to the same generic code, and all three Enter keys map to
// VK_RETURN. The list is searched linearly.
const KeyMapping kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},      {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},       {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},      {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},         {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},       {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},           {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},               {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},           {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},       {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_PAUSE, VK_PAUSE},         {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_LSHIFT, VK_SHIFT},        {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},       {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},           {SDLK_RALT, VK_MENU},
    {SDLK_LGUI, VK_LWIN},           {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},    {SDLK_F1, VK_F1},
    {SDLK_F2, VK_F2},               {SDLK_F3, VK_F3},
    {SDLK_F4, VK_F4},               {SDLK_F5, VK_F5},
    {SDLK_F6, VK_F6},               {SDLK_F7, VK_F7},
    {SDLK_F8, VK_F8},               {SDLK_F9, VK_F9},
    {SDLK_F10, VK_F10},             {SDLK_F11, VK_F11},
    {SDLK_F12, VK_F12},             {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD1},        {SDLK_KP_2, VK_NUMPAD2},
    {SDLK_KP_3, VK_NUMPAD3},        {SDLK_KP_4, VK_NUMPAD4},
    {SDLK_KP_5, VK_NUMPAD5},        {SDLK_KP_6, VK_NUMPAD6},
    {SDLK_KP_7, VK_NUMPAD7},        {SDLK_KP_8, VK_NUMPAD8},
    {SDLK_KP_9, VK_NUMPAD9},        {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},         {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},   {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1},     {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},     {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},   {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},     {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},     {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// Keys whose character is not ASCII on this layout (a Cyrillic letter, a German umlaut) are named
// by their place on the keyboard, as Windows names them.
struct ScancodeMapping {
    SDL_Scancode scancode;
    BYTE vk;
};
// Consulted only when the keycode matched nothing in kKeys.
const ScancodeMapping kScancodes[] = {
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},  {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4}, {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6}, {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

// The order is: keycode letters and digits, then the keycode table, then scancode letters, digits
// and punctuation. A non-ASCII keycode on the Q key thus yields 'Q'. A result of 0 means the key
// is dropped.
int VirtualKey(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    for (const KeyMapping& m : kKeys)
        if (m.key == key) return m.vk;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL numbers scancodes 1 to 9 before 0, so 0 is handled on its own.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    for (const ScancodeMapping& m : kScancodes)
        if (m.scancode == scancode) return m.vk;
    return 0;
}

// Keyboard and mouse input without a known window goes to the main window, as the focus would.
Window* TargetWindow(Uint32 windowId, bool fallBackToMain) {
    if (HWND h = platform::HwndFromSdlWindowId(windowId)) return platform::detail::FindWindow(h);
    // Window events pass false, so they are dropped when their window is unknown or gone.
    return fallBackToMain ? platform::detail::MainWindow() : nullptr;
}

WPARAM KeyFlags() {
    WPARAM flags = g_buttons;
    // This reads SDL's current modifier state at translation time, not the state stored in the
    // event.
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mod & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

// Any other button, such as the side buttons, gives 0 and its events are dropped.
WPARAM ButtonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MK_LBUTTON;
        case SDL_BUTTON_RIGHT: return MK_RBUTTON;
        case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
        default: return 0;
    }
}

LPARAM ClientLParam(const Window& w, int x, int y) {
    POINT c = platform::detail::WindowToClient(w, x, y);
    // The short casts keep negative client coordinates in 16 bits, so -5 is stored as 0xFFFB and
    // the receiver can sign-extend it back.
    return MAKELPARAM((WORD)(short)c.x, (WORD)(short)c.y);
}

void PostDisplayChange(Window& w) {
    SDL_DisplayMode mode{};
    int index = w.sdl ? SDL_GetWindowDisplayIndex(w.sdl) : 0;
    // A failed display lookup (index below zero) falls back to display 0; if the mode query still
    // fails, no message is posted.
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0) return;
    platform::detail::PostToQueue(w.handle, WM_DISPLAYCHANGE, (WPARAM)SDL_BITSPERPIXEL(mode.format),
                                  MAKELPARAM(mode.w, mode.h));
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
    Window* w = TargetWindow(e.windowID, false);
    if (!w) return;
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            platform::detail::PostToQueue(w->handle, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            platform::detail::PostToQueue(w->handle, WM_ACTIVATEAPP, TRUE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            platform::detail::PostToQueue(w->handle, WM_ACTIVATEAPP, FALSE, 0);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // The first move is always reported; after that, a move to the same origin is
            // suppressed.
            if (!w->moveReported || w->lastMove.x != e.data1 || w->lastMove.y != e.data2) {
                w->lastMove = POINT{e.data1, e.data2};
                w->moveReported = true;
                platform::detail::PostToQueue(w->handle, WM_MOVE, 0, MAKELPARAM(e.data1, e.data2));
            }
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // Showing and exposing only mark the window for painting; no message is posted here.
            w->needsPaint = true;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            PostDisplayChange(*w);
            break;
        default:
            break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& e) {
    Window* w = TargetWindow(e.windowID, true);
    int vk = VirtualKey(e.keysym.sym, e.keysym.scancode);
    // Keys that map to no virtual key, and key events with no window to receive them, are dropped.
    if (!w || vk == 0) return;
    bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;  // AltGr is Ctrl+Alt on Windows: plain key messages
    bool down = e.type == SDL_KEYDOWN;
    bool sys;
    bool altBit;
    if (vk == VK_MENU) {
        // Alt pressed and released alone is a system key; released after a combination it is not.
        if (down && !e.repeat) g_altWithOtherKey = false;
        // Alt down is a system key unless Ctrl is held. Alt up is one only if no key was pressed
        // in between: Alt alone gives WM_SYSKEYDOWN then WM_SYSKEYUP, while Alt+Tab ends with a
        // plain WM_KEYUP.
        sys = !ctrl && (down || !g_altWithOtherKey);
        altBit = sys;
    } else {
        if (down && alt) g_altWithOtherKey = true;
        // F10 is a system key even without Alt, but it carries the Alt bit only when Alt is really
        // held.
        sys = (alt && !ctrl) || vk == VK_F10;
        altBit = sys && alt;
    }
    DWORD lParam = 1;  // repeat count; no scan code: nothing reads it
    if (altBit) lParam |= 1u << KF_ALTDOWN_BIT;
    // Bit 30 (key was already down) is set for repeats and releases, and bit 31 (transition) only
    // for releases.
    if (!down || e.repeat) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    platform::detail::PostToQueue(w->handle, message, (WPARAM)vk, (LPARAM)lParam);
}

void TranslateText(const SDL_TextInputEvent& e) {
    Window* w = TargetWindow(e.windowID, true);
    if (!w) return;
    std::wstring text = platform::Utf8ToWide(e.text);
    // One WM_CHAR per 16-bit unit: characters outside the basic plane come as two surrogates.
    for (uint16_t unit : platform::WideToUnits(text.c_str(), text.size()))
        platform::detail::PostToQueue(w->handle, WM_CHAR, (WPARAM)unit, 1);
}
}

namespace platform {
void TranslateSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // Without any live window the quit request is dropped.
            if (detail::Window* w = detail::MainWindow()) detail::PostToQueue(w->handle, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window);
            break;
        case SDL_DISPLAYEVENT:
            // Display events name no window, so they go to the main window.
            if (detail::Window* w = detail::MainWindow()) PostDisplayChange(*w);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(e.key);
            break;
        case SDL_TEXTINPUT:
            TranslateText(e.text);
            break;
        case SDL_MOUSEMOTION: {
            detail::Window* w = TargetWindow(e.motion.windowID, true);
            if (!w) break;
            detail::NoteCursorFromWindow(*w, e.motion.x, e.motion.y);
            detail::PostToQueue(w->handle, WM_MOUSEMOVE, KeyFlags(), ClientLParam(*w, e.motion.x, e.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Delivered wherever the pointer is, also a release outside the window.
            detail::Window* w = TargetWindow(e.button.windowID, true);
            WPARAM bit = ButtonBit(e.button.button);
            // An unmapped button is dropped before g_buttons changes, so the held-button bits
            // never hold stray values.
            if (!w || bit == 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down)
                g_buttons |= bit;
            else
                g_buttons &= ~bit;
            // g_buttons is updated first, so the flags of a down message include the pressed
            // button and those of an up message no longer do.
            detail::NoteCursorFromWindow(*w, e.button.x, e.button.y);
            UINT message = 0;
            if (bit == MK_LBUTTON) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            if (bit == MK_RBUTTON) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            if (bit == MK_MBUTTON) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            detail::PostToQueue(w->handle, message, KeyFlags(), ClientLParam(*w, e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            detail::Window* w = TargetWindow(e.wheel.windowID, true);
            // A purely horizontal scroll has y of 0 and produces no message.
            if (!w || e.wheel.y == 0) break;
            // One notch is WHEEL_DELTA, which is 120: a y of 2 gives 240, or -240 when the
            // direction is flipped.
            int delta = e.wheel.y * WHEEL_DELTA;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            // The wheel message carries screen coordinates.
            detail::PostToQueue(w->handle, WM_MOUSEWHEEL, MAKEWPARAM(KeyFlags(), (WORD)(short)delta),
                                MAKELPARAM((WORD)(short)g_cursor.x, (WORD)(short)g_cursor.y));
            break;
        }
        default:
            break;
    }
}

void SetCursorPosForTest(int x, int y) {
    g_cursor = POINT{x, y};
    g_cursorPinned = true;
}

int GetCursorDisplayCount() { return g_cursorDisplay; }
}

namespace platform::detail {
// Window pixels are mapped to client pixels and then offset by the client origin to give screen
// pixels.
void NoteCursorFromWindow(const Window& w, int windowX, int windowY) {
    POINT o = ClientOrigin(w);
    POINT c = WindowToClient(w, windowX, windowY);
    g_cursor = POINT{o.x + c.x, o.y + c.y};
}

POINT LastCursorPos() { return g_cursor; }

void ApplyCursorVisibility() {
    // Before video is ready only the counter changes; the next call after video starts applies it.
    if (VideoReady()) SDL_ShowCursor(g_cursorDisplay >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

// This returns every piece of input state to its starting value, including the ShowCursor counter
// and any pinned test position.
void ResetInputState() {
    g_cursor = POINT{0, 0};
    g_cursorPinned = false;
    g_cursorDisplay = 0;
    g_buttons = 0;
    g_altWithOtherKey = false;
}
}

namespace {
// Drivers that can tell where the pointer is outside our window.
bool HasGlobalPointer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "windows") == 0 ||
                      SDL_strcmp(driver, "cocoa") == 0);
}
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    // Over our window (or dragging from it) SDL's events tell where the pointer is, including the
    // moves SetCursorPos makes. Elsewhere no events come, so ask the display, whose answer may lag
    // behind a warp: that is why it is not used over the window.
    Window* w = platform::detail::MainWindow();
    bool overWindow = w && w->sdl && SDL_GetMouseFocus() == w->sdl;
    // A pinned position always wins. Over the window, the position tracked from events is kept,
    // because a query could still report the spot before a warp.
    if (!g_cursorPinned && !overWindow && platform::detail::VideoReady() && HasGlobalPointer()) {
        int gx = 0, gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        if (w) {
            POINT o = platform::detail::ClientOrigin(*w);
            // The global point is made window-relative and passed through the same mapping as
            // motion events, so the stored value matches what events would give.
            platform::detail::NoteCursorFromWindow(*w, gx - o.x, gy - o.y);
        } else {
            g_cursor = POINT{gx, gy};
        }
    }
    *point = g_cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // The value is stored first, so GetCursorPos reports it even when no pointer is actually
    // moved.
    g_cursor = POINT{x, y};
    // Headless there is no pointer to move; the layer's own position is all there is.
    if (platform::detail::VideoReady() && !platform::detail::IsHeadless()) {
        if (Window* w = platform::detail::MainWindow()) {
            POINT o = platform::detail::ClientOrigin(*w);
            // This is the inverse of NoteCursorFromWindow: screen pixels to client pixels, then to
            // window pixels.
            POINT p = platform::detail::ClientToWindow(*w, x - o.x, y - o.y);
            SDL_WarpMouseInWindow(w->sdl, p.x, p.y);
        } else if (SDL_WarpMouseGlobal(x, y) != 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    return TRUE;
}

int ShowCursor(BOOL show) {
    // The counter can go below zero. After two ShowCursor(FALSE) calls it is -2, and two
    // ShowCursor(TRUE) calls are needed before the cursor shows again.
    g_cursorDisplay += show ? 1 : -1;
    platform::detail::ApplyCursorVisibility();
    return g_cursorDisplay;
}

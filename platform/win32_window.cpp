// Window classes, windows and the message queue over SDL windows.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/crt.h"
#include "platform/sdl_bridge.h"
#include "platform/win32_internal.h"
#include "platform/wintime.h"

namespace {
using platform::detail::Window;

struct WindowClass {
    ATOM atom = 0;
    std::wstring name;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

// All window-system state lives here, reached only through S(); nothing here takes a lock, so it
// is meant for the thread that creates and pumps the windows, while posted messages go through
// g_queue under g_queueLock.
struct State {
    std::vector<WindowClass> classes;
    // Atoms are handed out upward from here, one per registered class; FindClass matches an
    // integer-resource class name against them.
    ATOM nextAtom = 0xC000;
    // Destroyed windows stay listed (marked) so their SDL window can be released at the end.
    std::vector<std::unique_ptr<Window>> windows;
    // Window handles start here and step by 0x10 per window, and are never reused, so a stale
    // handle never names a newer window.
    uintptr_t nextHandle = 0x10010;
    // Set by PostQuitMessage; PeekMessageW reports WM_QUIT with quitCode only when no queued
    // message passes the caller's filter, and clears it once it is removed.
    bool quitPending = false;
    int quitCode = 0;
    // True once HoldVideo has started SDL video and events; PumpSdl and the waits in
    // MsgWaitForMultipleObjects touch SDL only while it is set, and ShutdownWindows clears it.
    bool videoHeld = false;
};

State& S() {
    static State* s = new State();  // never destroyed: windows may be touched from static destructors
    return *s;
}

// Guards g_queue, the posted messages that any thread may add to; the wait without video in
// MsgWaitForMultipleObjects sleeps on this same lock.
std::mutex g_queueLock;
std::deque<MSG> g_queue;

// A thread blocked in MsgWaitForMultipleObjects, woken when another thread posts: through SDL's
// queue while it waits for window input there, else through the condition.
std::atomic<std::thread::id> g_waitingThread{std::thread::id()};
// An SDL user event type registered on the first wait made with video held; 0 means none yet, and
// then a post can only wake a waiter through the condition.
std::atomic<Uint32> g_wakeEvent{0};
std::condition_variable g_queueChanged;

// Nothing to do when no thread waits or the poster is the waiter itself, which sees the message on
// its next peek. Otherwise both routes are tried, since the waiter may sleep on the condition or
// in SDL_WaitEventTimeout; the pushed event carries no data.
void WakeWaitingThread() {
    std::thread::id waiting = g_waitingThread.load();
    if (waiting == std::thread::id() || waiting == std::this_thread::get_id()) return;
    g_queueChanged.notify_all();
    if (Uint32 type = g_wakeEvent.load()) {
        SDL_Event wake{};
        wake.type = type;
        SDL_PushEvent(&wake);
    }
}

// SIGINT/SIGTERM only raise a flag; the pump turns it into WM_CLOSE.
std::atomic<int> g_closeSignal{0};
// Installed handlers and the ones they replaced, kept so RestoreSignalHandlers can put the earlier
// ones back.
bool g_signalsInstalled = false;
struct sigaction g_oldInt, g_oldTerm;

void OnCloseSignal(int sig) {
    // exchange returns the earlier value: the first signal only sets the flag, and PeekMessageW
    // sets it back to 0 once it has posted WM_CLOSE. A second signal before then finds 1, restores
    // the default action and raises the signal again, so the process ends by it.
    if (g_closeSignal.exchange(1) != 0) {
        // A second signal while the first is still unanswered: the game is stuck, let it die.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(sig, &dfl, nullptr);
        raise(sig);
    }
}
}

namespace platform {
// Installs at most once until RestoreSignalHandlers; SA_RESTART lets system calls cut short by the
// signal resume instead of failing with EINTR.
void InstallCloseSignalHandlers() {
    if (g_signalsInstalled) return;
    struct sigaction sa {};
    sa.sa_handler = OnCloseSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, &g_oldInt);
    sigaction(SIGTERM, &sa, &g_oldTerm);
    g_signalsInstalled = true;
}
}

namespace {
void RestoreSignalHandlers() {
    if (!g_signalsInstalled) return;
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    g_signalsInstalled = false;
}

// Starts SDL video once and keeps it until ShutdownWindows; every CreateWindowExW calls it. The
// hints are set before SDL_InitSubSystem.
bool HoldVideo() {
    State& s = S();
    if (s.videoHeld) return true;
    // Windows delivers the click that activates a window, and a release outside the window.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // Closing the window is WM_CLOSE; the game decides when to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // On failure videoHeld stays false, so the next CreateWindowExW tries again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // The game gives up silently when its window fails; say why where the player can see it.
        std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    // With no display SDL falls back to a driver that shows nothing, and the game would run unseen
    // until killed. Only a driver asked for by name (as headless runs do) may be one of those.
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    // For example, with no video driver hint and no display, SDL may report "dummy": the subsystem
    // is shut again and window creation fails. With the hint set to "dummy", the same driver is
    // kept.
    if ((!chosen || !*chosen) && driver &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "Cannot open a window: no display\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s.videoHeld = true;
    return true;
}

// A class name that is an integer resource is an atom cast to a pointer and matches by atom; any
// other name matches case-insensitively. RegisterClassExW refuses duplicates, so at most one class
// matches.
WindowClass* FindClass(LPCWSTR name) {
    for (WindowClass& c : S().classes) {
        if (IS_INTRESOURCE(name) ? c.atom == (ATOM)(uintptr_t)name : _wcsicmp(c.name.c_str(), name) == 0) return &c;
    }
    return nullptr;
}

// A null hwnd accepts messages for every window, including those posted with a null hwnd. lo and
// hi both 0 mean no message filter; otherwise the range is inclusive, so lo=hi=WM_PAINT accepts
// WM_PAINT alone.
bool Accepts(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = platform::detail::LastCursorPos();  // no pointer query per message
    return m;
}

// Called by DestroyWindow so that no posted message reaches a window after its WM_DESTROY.
void PurgeQueue(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                  g_queue.end());
}

// Moves the system's events into SDL, then drains all of them through TranslateSdlEvent, which may
// post or send window messages; PeekMessageW calls this before it looks at the queue.
void PumpSdl() {
    if (!S().videoHeld) return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) platform::TranslateSdlEvent(e);
}

// WS_CAPTION is made of two bits and both must be set for a border, the same test CreateWindowExW
// uses for SDL_WINDOW_BORDERLESS.
void ApplyStyle(Window& w) {
    if (!w.sdl) return;
    SDL_SetWindowBordered(w.sdl, (w.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(w.sdl, (w.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}
}

// ---- shared with the other modules ----
namespace platform::detail {
// Windows marked destroyed are not found, so every call taking a destroyed handle fails as an
// invalid window. During WM_DESTROY the window is still found, since destroyed is set only after
// the message returns.
Window* FindWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (auto& w : S().windows)
        if (w->handle == hwnd && !w->destroyed) return w.get();
    return nullptr;
}

// The earliest created window still alive and not being destroyed; PeekMessageW sends the WM_CLOSE
// for SIGINT or SIGTERM to it.
Window* MainWindow() {
    for (auto& w : S().windows)
        if (!w->destroyed && !w->destroying) return w.get();
    return nullptr;
}

POINT ClientOrigin(const Window& w) {
    POINT p{0, 0};
    if (w.sdl) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(w.sdl, &x, &y);
        p.x = x;
        p.y = y;
    }
    return p;
}

// With a client mapping this is the game's own client size, not the SDL window's size.
void ClientSize(const Window& w, int* width, int* height) {
    int cw = 0, ch = 0;
    if (w.mapped) {
        cw = w.clientWidth;
        ch = w.clientHeight;
    } else if (w.sdl) {
        SDL_GetWindowSize(w.sdl, &cw, &ch);
    }
    *width = cw;
    *height = ch;
}

// Scales by clientWidth/destination.w. Example: destination x=100, w=800, client width 400: x=300
// gives (200*400)/800=100, and x=99 gives -400/800, which truncates to 0 but is floored here to
// -1, so a point just left of the picture stays outside it.
POINT WindowToClient(const Window& w, int x, int y) {
    if (!w.mapped || w.destination.w <= 0 || w.destination.h <= 0) return POINT{x, y};
    // Floor division keeps positions left of or above the picture negative.
    auto map = [](int v, int origin, int size, int client) {
        long long num = (long long)(v - origin) * client;
        long long q = num / size;
        if (num % size != 0 && num < 0) --q;
        return (LONG)q;
    };
    return POINT{map(x, w.destination.x, w.destination.w, w.clientWidth),
                 map(y, w.destination.y, w.destination.h, w.clientHeight)};
}

// The inverse mapping, truncating: with the same numbers, client x=100 gives 100+100*800/400=300.
POINT ClientToWindow(const Window& w, int x, int y) {
    if (!w.mapped || w.clientWidth <= 0 || w.clientHeight <= 0) return POINT{x, y};
    return POINT{(LONG)(w.destination.x + (long long)x * w.destination.w / w.clientWidth),
                 (LONG)(w.destination.y + (long long)y * w.destination.h / w.clientHeight)};
}

// The wake happens after the lock is dropped, so the woken thread can take it at once.
void PostToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m = MakeMsg(hwnd, message, wParam, lParam);
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        g_queue.push_back(m);
    }
    WakeWaitingThread();
}

// Puts the message ahead of everything queued, so it is the next one PeekMessageW returns to an
// unfiltered caller.
void PostToFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m = MakeMsg(hwnd, message, wParam, lParam);
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        g_queue.push_front(m);
    }
    WakeWaitingThread();
}

// Sends WM_MOVE at once, and only when the origin differs from the last one reported; MAKELPARAM
// puts x in the low and y in the high 16 bits.
void SendWindowMove(Window& w) {
    POINT o = ClientOrigin(w);
    if (w.moveReported && o.x == w.lastMove.x && o.y == w.lastMove.y) return;
    w.lastMove = o;
    w.moveReported = true;
    SendMessageW(w.handle, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
}

bool VideoReady() { return S().videoHeld; }

// Once video is up, the running driver decides. Before that, SDL_VIDEODRIVER decides; with it
// unset, having neither DISPLAY nor WAYLAND_DISPLAY counts as headless, and having either does
// not.
bool IsHeadless() {
    const char* driver = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        driver = SDL_GetCurrentVideoDriver();
    } else {
        driver = SDL_getenv("SDL_VIDEODRIVER");
        if (!driver && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return true;
    }
    return driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0);
}
}

using platform::detail::FindWindow;

// ---- classes ----
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    // Only a string name and a window procedure are accepted, and a name already registered in any
    // letter case is refused. The icon handles are kept for CreateWindowExW.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass c;
    c.atom = S().nextAtom++;
    c.name = wc->lpszClassName;
    c.proc = wc->lpfnWndProc;
    c.icon = wc->hIcon;
    c.smallIcon = wc->hIconSm;
    S().classes.push_back(c);
    return c.atom;
}

// ---- windows ----
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // Order matters: class, video, signal handlers, a hidden SDL window, the list entry,
    // WM_CREATE, and only then showing.
    WindowClass* cls = className ? FindClass(className) : nullptr;
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (!HoldVideo()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    platform::InstallCloseSignalHandlers();

    // A default x makes y default as well, and a default width makes the height default: width
    // CW_USEDEFAULT with height 300 gives a 640x480 window.
    int sx = (x == CW_USEDEFAULT) ? (int)SDL_WINDOWPOS_UNDEFINED : x;
    int sy = (x == CW_USEDEFAULT || y == CW_USEDEFAULT) ? (int)SDL_WINDOWPOS_UNDEFINED : y;
    int w = (width == CW_USEDEFAULT || width <= 0) ? 640 : width;
    int h = (width == CW_USEDEFAULT || height <= 0) ? 480 : height;
    // Created hidden; it shows only through ShowWindow, which keeps visible and needsPaint in
    // step.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    std::string title = platform::WideToUtf8(windowName ? windowName : L"");
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), sx, sy, w, h, flags);
    if (!sdl) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    auto win = std::make_unique<Window>();
    win->handle = reinterpret_cast<HWND>(S().nextHandle);
    S().nextHandle += 0x10;
    win->sdl = sdl;
    win->proc = cls->proc;
    win->className = cls->name;
    // WS_VISIBLE is never stored; GetWindowLongW and GetWindowInfo add it from visible.
    win->style = style & ~(DWORD)WS_VISIBLE;
    win->exStyle = exStyle;
    // The class's large icon is preferred; CreateIconSurface returns null for a handle it does not
    // know, and then no icon is set. The surface is freed right after SDL_SetWindowIcon.
    if (SDL_Surface* icon = platform::detail::CreateIconSurface(cls->icon ? cls->icon : cls->smallIcon)) {
        SDL_SetWindowIcon(sdl, icon);
        SDL_FreeSurface(icon);
    }
    HWND hwnd = win->handle;
    Window* raw = win.get();
    // Listed before WM_CREATE so that calls made by the procedure during WM_CREATE find the
    // window.
    S().windows.push_back(std::move(win));
    // Seeding lastMove with the current place means the first SendWindowMove reports only a real
    // move.
    raw->lastMove = platform::detail::ClientOrigin(*raw);
    raw->moveReported = true;
    platform::detail::ApplyCursorVisibility();

    CREATESTRUCTW cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = w;
    cs.cy = h;
    cs.x = x;
    cs.y = y;
    cs.style = (LONG)style;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A procedure answering -1 fails creation; DestroyWindow still sends it WM_DESTROY.
    if (SendMessageW(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE, hence the lookup.
    if ((style & WS_VISIBLE) && FindWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

// Returns the earlier visibility. SW_HIDE returns early; any other command leaves the window
// visible, and going from hidden to visible marks it for painting, so PeekMessageW will produce
// WM_PAINT.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FindWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    switch (cmd) {
        case SW_HIDE:
            SDL_HideWindow(w->sdl);
            w->visible = false;
            return wasVisible;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            SDL_ShowWindow(w->sdl);
            SDL_MinimizeWindow(w->sdl);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(w->sdl);
            SDL_MaximizeWindow(w->sdl);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(w->sdl);
            SDL_RestoreWindow(w->sdl);
            break;
        default:
            SDL_ShowWindow(w->sdl);
            break;
    }
    if (!w->visible) w->needsPaint = true;
    w->visible = true;
    return wasVisible;
}

// Sends WM_PAINT directly, bypassing the queue, and only while a paint is pending.
BOOL UpdateWindow(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->visible && w->needsPaint) SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

// destroying is set first so that a second DestroyWindow from inside WM_DESTROY fails and
// MainWindow skips the window. The window stays listed, and SdlWindowFromHwnd still reaches its
// SDL window.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (!w || w->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    w->destroying = true;
    if (w->sdl) SDL_HideWindow(w->sdl);
    w->visible = false;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    w->destroyed = true;
    // The SDL window itself lives on hidden: a renderer made on it may still be released later.
    PurgeQueue(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    return (w && w->visible) ? TRUE : FALSE;
}

// The first live window SDL reports as having input focus, or null when none has.
HWND GetForegroundWindow() {
    for (auto& w : S().windows)
        if (!w->destroyed && w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS)) return w->handle;
    return nullptr;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = GetForegroundWindow();
    if (Window* w = FindWindow(hwnd)) SDL_RaiseWindow(w->sdl);
    return previous;
}

// The earlier value for GWL_STYLE includes WS_VISIBLE from visible. Success sets the last error to
// ERROR_SUCCESS so that a caller can tell an earlier value of 0 from a failure.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    Window* w = FindWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG previous = 0;
    switch (index) {
        case GWL_STYLE:
            previous = (LONG)(w->style | (w->visible ? WS_VISIBLE : 0));
            // Visibility follows ShowWindow only; the frame and sizing follow the style at once.
            w->style = (DWORD)value & ~(DWORD)WS_VISIBLE;
            ApplyStyle(*w);
            break;
        case GWL_EXSTYLE:
            previous = (LONG)w->exStyle;
            w->exStyle = (DWORD)value;
            SDL_SetWindowAlwaysOnTop(w->sdl, (w->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
            break;
        case GWLP_USERDATA:
            previous = w->userData;
            w->userData = value;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return previous;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    Window* w = FindWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWL_STYLE: return (LONG)(w->style | (w->visible ? WS_VISIBLE : 0));
        case GWL_EXSTYLE: return (LONG)w->exStyle;
        case GWLP_USERDATA: return w->userData;
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

// Order: z-order, style, size, place, visibility, then the move report.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FindWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) {
            w->exStyle |= WS_EX_TOPMOST;
            SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
        } else if (insertAfter == HWND_NOTOPMOST) {
            w->exStyle &= ~(DWORD)WS_EX_TOPMOST;
            SDL_SetWindowAlwaysOnTop(w->sdl, SDL_FALSE);
        }
    }
    // SDL ignores frame changes while a window is full screen, and the game sets the windowed
    // style before the device leaves full screen: apply the style again on every placement.
    ApplyStyle(*w);
    // A width or height of 0 or less leaves the size as it is.
    if (!(flags & SWP_NOSIZE) && cx > 0 && cy > 0) SDL_SetWindowSize(w->sdl, cx, cy);
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(w->sdl, x, y);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    // Windows reports the move before SetWindowPos returns; SDL's own move event follows later
    // and is only passed on when the place differs again.
    if (!(flags & SWP_NOMOVE) && FindWindow(hwnd)) platform::detail::SendWindowMove(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (!w || !rect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int cw, ch;
    platform::detail::ClientSize(*w, &cw, &ch);
    *rect = RECT{0, 0, cw, ch};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (!w || !rect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o = platform::detail::ClientOrigin(*w);
    int cw, ch;
    platform::detail::ClientSize(*w, &cw, &ch);
    // A window placed near the end of the coordinate range keeps its far edges in range.
    auto edge = [](LONG origin, int size) {
        return (LONG)std::min<long long>((long long)origin + size, std::numeric_limits<LONG>::max());
    };
    *rect = RECT{o.x, o.y, edge(o.x, cw), edge(o.y, ch)};
    return TRUE;
}

// Only MONITOR_DEFAULTTONULL is handled; any other flag gives null. The first display whose bounds
// overlap the client rectangle wins, and the handle is the display index plus one, so display 0 is
// not null.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    Window* w = FindWindow(hwnd);
    if (!w || !w->sdl || flags != MONITOR_DEFAULTTONULL) return nullptr;
    POINT o = platform::detail::ClientOrigin(*w);
    int cw, ch;
    platform::detail::ClientSize(*w, &cw, &ch);
    const long long left = o.x, top = o.y, right = left + cw, bottom = top + ch;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) != 0) continue;
        if (left < (long long)d.x + d.w && right > d.x && top < (long long)d.y + d.h && bottom > d.y)
            return reinterpret_cast<HMONITOR>((uintptr_t)(i + 1));  // any non-null value names the display
    }
    return nullptr;
}

// No frame is counted, so the client rectangle equals the window rectangle and the border widths
// are 0.
BOOL GetWindowInfo(HWND hwnd, WINDOWINFO* info) {
    Window* w = FindWindow(hwnd);
    if (!w || !info) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    GetWindowRect(hwnd, &info->rcWindow);
    info->rcClient = info->rcWindow;
    info->dwStyle = w->style | (w->visible ? WS_VISIBLE : 0);
    info->dwExStyle = w->exStyle;
    info->dwWindowStatus = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
    info->cxWindowBorders = 0;
    info->cyWindowBorders = 0;
    info->atomWindowType = 0;
    info->wCreatorVersion = 0x0500;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) {
    // The window manager adds its frame outside the size we ask for, so the client size is the size.
    return rect ? TRUE : FALSE;
}

// Subtracts the window origin only; the client mapping's scaling is not applied here.
BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = FindWindow(hwnd);
    if (!w || !point) return FALSE;
    POINT o = platform::detail::ClientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// ---- messages ----
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT remove) {
    if (!msg) return FALSE;
    PumpSdl();
    if (g_closeSignal.load() != 0) {
        if (Window* w = platform::detail::MainWindow()) {
            g_closeSignal = 0;
            platform::detail::PostToQueue(w->handle, WM_CLOSE, 0, 0);
        }
    }
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
            if (!Accepts(*it, hwnd, lo, hi)) continue;
            *msg = *it;
            // erase invalidates it, which is fine because the loop returns at once.
            if (remove & PM_REMOVE) g_queue.erase(it);
            return TRUE;
        }
    }
    State& s = S();
    if (s.quitPending) {
        *msg = MakeMsg(nullptr, WM_QUIT, (WPARAM)(intptr_t)s.quitCode, 0);
        if (remove & PM_REMOVE) s.quitPending = false;
        return TRUE;
    }
    for (auto& w : s.windows) {
        if (w->destroyed || !w->visible || !w->needsPaint) continue;
        MSG paint = MakeMsg(w->handle, WM_PAINT, 0, 0);
        if (!Accepts(paint, hwnd, lo, hi)) continue;
        *msg = paint;  // stays pending until the window is validated, as on Windows
        return TRUE;
    }
    return FALSE;
}

// Only a wait for messages alone is supported: any handle is refused. A manual clock ends a wait
// that would block at once with WAIT_TIMEOUT.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL, DWORD milliseconds, DWORD) {
    if (count != 0 || handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    MSG pending;
    if (PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE)) return WAIT_OBJECT_0;
    if (milliseconds == 0 || platform::IsManualClock()) return WAIT_TIMEOUT;

    using Clock = std::chrono::steady_clock;
    const bool forever = milliseconds == INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
    // Registered before this thread is marked waiting, so a post that sees the waiter also finds
    // an event type to push.
    if (S().videoHeld && g_wakeEvent.load() == 0) {
        Uint32 type = SDL_RegisterEvents(1);
        if (type != (Uint32)-1) g_wakeEvent = type;
    }
    // From here on a post from another thread wakes this one; the check below sees an earlier one.
    g_waitingThread = std::this_thread::get_id();
    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        if (PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE)) {
            result = WAIT_OBJECT_0;
            break;
        }
        // INFINITE waits in slices of one hour, looping until a message arrives.
        const Clock::duration left = forever ? std::chrono::hours(1) : deadline - Clock::now();
        if (left <= Clock::duration::zero()) break;
        // Whole milliseconds, rounded up: the wait never ends before the time asked for.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        if (S().videoHeld) {
            SDL_Event e;
            // SDL takes an int of milliseconds, so the rounded-up remainder is clamped to its
            // range.
            if (SDL_WaitEventTimeout(&e, (int)std::min<long long>(ms, std::numeric_limits<int>::max())))
                platform::TranslateSdlEvent(e);  // the wake-up itself translates to nothing
        } else {
            std::unique_lock<std::mutex> lock(g_queueLock);
            // Without video, only a post can bring a message, and the predicate ends the wait once
            // the queue holds one.
            g_queueChanged.wait_for(lock, left, [] { return !g_queue.empty(); });
        }
    }
    g_waitingThread = std::thread::id();
    return result;
}

// Key messages return TRUE. The WM_CHAR goes to the front of the queue, so it comes right after
// its key-down, before any input already queued behind it.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
        case WM_KEYDOWN:
            // SDL's text input never carries control characters; the edit box needs these four.
            if (msg->wParam == VK_BACK || msg->wParam == VK_TAB || msg->wParam == VK_RETURN ||
                msg->wParam == VK_ESCAPE)
                platform::detail::PostToFront(msg->hwnd, WM_CHAR, msg->wParam, msg->lParam);
            return TRUE;
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

// Calls the procedure directly; a destroyed or unknown window yields 0.
LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    Window* w = FindWindow(msg->hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Nothing is queued: PeekMessageW reports WM_QUIT once no queued message passes the caller's
// filter.
void PostQuitMessage(int exitCode) {
    S().quitPending = true;
    S().quitCode = exitCode;
}

// WM_PAINT is validated so it stops coming back from PeekMessageW; Alt+F4 and the close command
// both end up as WM_CLOSE sent synchronously, which in turn destroys the window here.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT:
            ValidateRect(hwnd, nullptr);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & (1 << KF_ALTDOWN_BIT))) SendMessageW(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == 0xF060) SendMessageW(hwnd, WM_CLOSE, 0, 0);  // SC_CLOSE
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            return 0;
    }
}

// A null hwnd is allowed and queues a message for no window; any other handle must name a live
// window.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !FindWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    platform::detail::PostToQueue(hwnd, message, wParam, lParam);
    return TRUE;
}

// Synchronous: the procedure runs on the caller's thread without touching the queue.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    if (!w || !w->proc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return w->proc(hwnd, message, wParam, lParam);
}

// The paint rectangle is always the whole client area, and the window stops needing paint here
// rather than at EndPaint.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = FindWindow(hwnd);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = reinterpret_cast<HDC>(hwnd);  // there is no GDI drawing; any non-null value will do
    int cw, ch;
    platform::detail::ClientSize(*w, &cw, &ch);
    paint->rcPaint = RECT{0, 0, cw, ch};
    w->needsPaint = false;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

// The rectangle is ignored: the whole window counts as painted.
BOOL ValidateRect(HWND hwnd, const RECT*) {
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    w->needsPaint = false;
    return TRUE;
}

// ---- the SDL side ----
namespace platform {
// Unlike FindWindow this also finds destroyed windows, whose SDL window lives on until
// ShutdownWindows.
SDL_Window* SdlWindowFromHwnd(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (auto& w : S().windows)
        if (w->handle == hwnd) return w->sdl;
    return nullptr;
}

HWND HwndFromSdlWindowId(Uint32 windowId) {
    if (windowId == 0) return nullptr;
    for (auto& w : S().windows)
        if (!w->destroyed && w->sdl && SDL_GetWindowID(w->sdl) == windowId) return w->handle;
    return nullptr;
}

// Ignored for a non-positive size. Once set, ClientSize, WindowToClient and ClientToWindow all
// work in the game's client coordinates.
void SetClientMapping(HWND hwnd, const SDL_Rect& destination, int clientWidth, int clientHeight) {
    Window* w = FindWindow(hwnd);
    if (!w || destination.w <= 0 || destination.h <= 0 || clientWidth <= 0 || clientHeight <= 0) return;
    w->mapped = true;
    w->destination = destination;
    w->clientWidth = clientWidth;
    w->clientHeight = clientHeight;
}

void ClearClientMapping(HWND hwnd) {
    if (Window* w = FindWindow(hwnd)) w->mapped = false;
}

void RaiseCloseSignalForTest() { g_closeSignal = 1; }

// Destroys every SDL window and empties the window list, queue and quit flag, then restores the
// signal handlers and releases video. Registered classes stay.
void ShutdownWindows() {
    State& s = S();
    // No WM_DESTROY here: at the end the game's objects behind the window procedure are gone.
    for (auto& w : s.windows) {
        w->destroyed = true;
        if (w->sdl) SDL_DestroyWindow(w->sdl);
        w->sdl = nullptr;
    }
    s.windows.clear();
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        g_queue.clear();
    }
    s.quitPending = false;
    RestoreSignalHandlers();
    g_closeSignal = 0;
    if (s.videoHeld) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        s.videoHeld = false;
    }
}

void ResetWindowsForTest() {
    ShutdownWindows();
    S().classes.clear();
    detail::ResetInputState();
}
}

// SDL events in, window messages out: the translation the window procedure relies on.
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "Win32TestUtil.h"
#include "platform/wintime.h"

using namespace win32test;

namespace {
// A marker meaning "any value". The check loop skips the comparison when an expected field holds
// it, so it must never equal a value that a case really expects.
constexpr LPARAM kAny = (LPARAM)0x7eadbeef;  // lParam not checked
constexpr WPARAM kAnyW = (WPARAM)0x7eadbeef;  // wParam not checked

struct Expected {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The state follows from the type, and repeat marks an auto-repeated press. The scancode matters
// only when the keycode is not ASCII. The window id is filled in by the test before the event is
// translated.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0,
              SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.key.keysym.scancode = scancode;
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a null byte.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL_MOUSEWHEEL_FLIPPED reports y with its sign reversed, which the table expects to be undone.
SDL_Event Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

SDL_Event WindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Each coordinate goes through short, then WORD, so a negative value keeps its 16-bit pattern: -40
// becomes 0xFFD8 in the low word, as a window procedure reading signed coordinates expects.
LPARAM Xy(int x, int y) { return MAKELPARAM((WORD)(short)x, (WORD)(short)y); }
// Win32 key lParam bits: bit 29 is the ALT context bit, while bits 30 (previous state) and 31
// (transition) are both set on a release. The low word, 1 in the table, is the repeat count.
constexpr LPARAM kAlt = (LPARAM)1 << 29;
constexpr LPARAM kUp = (LPARAM)0xC0000000u;  // previous state + transition bits of a release

struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expected> expected;
};

// Each case lists every message that Interesting() should report, in order, for its events. The
// auto-repeat case expects bit 30 set on the second press. Three wheel events give 1 × 120, -2 ×
// 120 = -240, and a flipped 1 that becomes -120. Alt+F4 and a close request both expect WM_CLOSE
// followed by WM_DESTROY.
std::vector<Case> Cases() {
    return {
        {"enter down makes char 13", {Key(SDL_KEYDOWN, SDLK_RETURN)}, {{WM_KEYDOWN, VK_RETURN, 1}, {WM_CHAR, 13, 1}}},
        {"keypad enter is enter", {Key(SDL_KEYDOWN, SDLK_KP_ENTER)}, {{WM_KEYDOWN, VK_RETURN, 1}, {WM_CHAR, 13, 1}}},
        {"backspace down makes char 8", {Key(SDL_KEYDOWN, SDLK_BACKSPACE)}, {{WM_KEYDOWN, VK_BACK, 1}, {WM_CHAR, 8, 1}}},
        {"escape down makes char 27", {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, {{WM_KEYDOWN, VK_ESCAPE, 1}, {WM_CHAR, 27, 1}}},
        {"char comes between down and up",
         {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)},
         {{WM_KEYDOWN, VK_ESCAPE, 1}, {WM_CHAR, 27, 1}, {WM_KEYUP, VK_ESCAPE, kUp | 1}}},
        {"auto-repeat repeats the char",
         {Key(SDL_KEYDOWN, SDLK_BACKSPACE), Key(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, 1)},
         {{WM_KEYDOWN, VK_BACK, 1}, {WM_CHAR, 8, 1}, {WM_KEYDOWN, VK_BACK, (1 << 30) | 1}, {WM_CHAR, 8, (1 << 30) | 1}}},
        {"letter key-up is its capital", {Key(SDL_KEYUP, SDLK_q)}, {{WM_KEYUP, 'Q', kUp | 1}}},
        {"digit and function keys",
         {Key(SDL_KEYUP, SDLK_7), Key(SDL_KEYUP, SDLK_F12), Key(SDL_KEYUP, SDLK_LEFT), Key(SDL_KEYUP, SDLK_DELETE),
          Key(SDL_KEYUP, SDLK_SPACE)},
         {{WM_KEYUP, '7', kAny}, {WM_KEYUP, VK_F12, kAny}, {WM_KEYUP, VK_LEFT, kAny}, {WM_KEYUP, VK_DELETE, kAny},
          {WM_KEYUP, VK_SPACE, kAny}}},
        {"non-ASCII letters are named by their place",
         {Key(SDL_KEYUP, 0x439 /* Cyrillic short i */, KMOD_NONE, 0, SDL_SCANCODE_Q),
          Key(SDL_KEYUP, 0xE4 /* a umlaut */, KMOD_NONE, 0, SDL_SCANCODE_APOSTROPHE)},
         {{WM_KEYUP, 'Q', kAny}, {WM_KEYUP, VK_OEM_7, kAny}}},
        {"typed text, one char per 16-bit unit",
         {Text("a\xC3\xA9"), Text("\xF0\x9F\x98\x80")},
         {{WM_CHAR, 'a', 1}, {WM_CHAR, 0xE9, 1}, {WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE00, 1}}},
        {"alt+enter is a system key with the alt bit, no char",
         {Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)},
         {{WM_SYSKEYDOWN, VK_RETURN, kAlt | 1}}},
        {"alt+f4 closes through the default procedure",
         {Key(SDL_KEYDOWN, SDLK_F4, KMOD_RALT)},
         {{WM_SYSKEYDOWN, VK_F4, kAlt | 1}, {WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}},
        {"alt alone is a system key both ways",
         {Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), Key(SDL_KEYUP, SDLK_LALT)},
         {{WM_SYSKEYDOWN, VK_MENU, kAlt | 1}, {WM_SYSKEYUP, VK_MENU, kUp | kAlt | 1}}},
        {"alt released after a combination is a plain key-up",
         {Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT),
          Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDLK_LALT)},
         {{WM_SYSKEYDOWN, VK_MENU, kAny}, {WM_SYSKEYDOWN, VK_RETURN, kAlt | 1}, {WM_SYSKEYUP, VK_RETURN, kUp | kAlt | 1},
          {WM_KEYUP, VK_MENU, kUp | 1}}},
        {"altgr (ctrl+alt) types plain keys", {Key(SDL_KEYDOWN, SDLK_q, KMOD_RALT | KMOD_LCTRL)}, {{WM_KEYDOWN, 'Q', 1}}},
        {"left button down and up in client pixels",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, Xy(10, 20)}, {WM_LBUTTONUP, 0, Xy(11, 21)}}},
        {"release outside the window is delivered",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -40, 900)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, Xy(5, 5)}, {WM_LBUTTONUP, 0, Xy(-40, 900)}}},
        {"right button with left held",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 2),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 3)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, kAny},
          {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Xy(2, 2)},
          {WM_RBUTTONUP, MK_LBUTTON, Xy(3, 3)}}},
        {"wheel in notches of 120",
         {Wheel(1), Wheel(-2), Wheel(1, SDL_MOUSEWHEEL_FLIPPED)},
         {{WM_MOUSEWHEEL, MAKEWPARAM(0, 120), kAny},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), kAny},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), kAny}}},
        {"focus is application activation",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{WM_ACTIVATEAPP, FALSE, 0}, {WM_ACTIVATEAPP, TRUE, 0}}},
        {"a move reports the new client origin", {WindowEvent(SDL_WINDOWEVENT_MOVED, 300, 200)}, {{WM_MOVE, 0, Xy(300, 200)}}},
        {"a move to the same place is not repeated", {WindowEvent(SDL_WINDOWEVENT_MOVED, 40, 30)}, {}},
        {"closing the window is WM_CLOSE",
         {WindowEvent(SDL_WINDOWEVENT_CLOSE)},
         {{WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}},
        {"quit request is WM_CLOSE", {Quit()}, {{WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}},
        {"display moved to another screen", {WindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED)}, {{WM_DISPLAYCHANGE, kAnyW, kAny}}},
    };
}

// Parameterised by an index into Cases(), so each case runs and is reported as a test of its own.
class Win32MessageTable : public WindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(Win32MessageTable, Translates) {
    // A copy, not a reference: Cases() returns a temporary vector that is gone by the end of this
    // statement.
    const Case c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // Showing the window produces messages of its own. Pumping them, then clearing the log, leaves
    // only what the translated events produce.
    Pump();
    Log().clear();
    // Events reach a window through its SDL window id. Each event type keeps windowID in a
    // different member of the union, hence the switch below. A quit event has no window and is
    // left as built.
    Uint32 id = SDL_GetWindowID(platform::SdlWindowFromHwnd(hwnd));
    for (SDL_Event e : c.events) {
        switch (e.type) {
            case SDL_KEYDOWN: case SDL_KEYUP: e.key.windowID = id; break;
            case SDL_TEXTINPUT: e.text.windowID = id; break;
            case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: e.button.windowID = id; break;
            case SDL_MOUSEWHEEL: e.wheel.windowID = id; break;
            case SDL_WINDOWEVENT: e.window.windowID = id; break;
        }
        // The events are translated directly, not queued in SDL. The messages they post arrive
        // through the Pump() that follows.
        platform::TranslateSdlEvent(e);
    }
    Pump();
    std::vector<Received> got = Interesting();
    // The counts must match first, so that the indexed loop below stays inside both vectors.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].hwnd, hwnd);
        EXPECT_EQ(got[i].message, c.expected[i].message);
        if (c.expected[i].wParam != kAnyW) {
            EXPECT_EQ(got[i].wParam, c.expected[i].wParam);
        }
        if (c.expected[i].lParam != kAny) {
            EXPECT_EQ(got[i].lParam, c.expected[i].lParam);
        }
    }
}

// The range is taken from Cases().size(), so a case added to the table becomes a test with no
// other change.
INSTANTIATE_TEST_SUITE_P(Events, Win32MessageTable, ::testing::Range<size_t>(0, Cases().size()));

using Win32Messages = WindowTest;

// The same path, but through SDL's own queue: Pump() has to fetch the event from SDL before it is
// translated.
TEST_F(Win32Messages, EventsPushedToSdlArriveThroughPeekMessage) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    SDL_Event e = Key(SDL_KEYUP, SDLK_ESCAPE);
    e.key.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(hwnd));
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Pump();
    std::vector<Received> got = Interesting();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, (UINT)WM_KEYUP);
    EXPECT_EQ(got[0].wParam, (WPARAM)VK_ESCAPE);
}

TEST_F(Win32Messages, SmokeWindowClosesAndQuitsWithZero) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    // OpenWindow() gives an 800 × 600 client area.
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    int code = -1;
    MSG msg;
    // Runs at most 200 rounds so that a missing WM_QUIT fails the test instead of hanging it. The
    // close is posted at round 5, after the window's opening messages have been handled, and the
    // exit code is read from WM_QUIT's wParam.
    for (int round = 0; round < 200 && code < 0; ++round) {
        if (round == 5) {
            ASSERT_TRUE(PostMessageW(hwnd, WM_CLOSE, 0, 0));
        }
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                code = (int)msg.wParam;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    EXPECT_EQ(code, 0);
    std::vector<Received> got = Interesting();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, (UINT)WM_CLOSE);
    EXPECT_EQ(got[1].message, (UINT)WM_DESTROY);
    EXPECT_FALSE(IsWindow(hwnd));
    // The game destroys again on every idle pass until the quit arrives.
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Interesting().size(), 2u);
}

TEST_F(Win32Messages, QuitComesAfterWaitingMessagesAndOnlyOnce) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    // The quit is requested before the application message yet arrives after it, because WM_QUIT
    // comes only once the queue holds nothing else. It carries the code 3 and no window, and it is
    // delivered once.
    PostQuitMessage(3);
    PostMessageW(hwnd, WM_APP + 1, 7, 8);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_APP + 1);  // still there after a look
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_APP + 1);
    EXPECT_EQ(msg.wParam, (WPARAM)7);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, (WPARAM)3);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32Messages, PaintWaitsUntilValidated) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    MSG msg;
    // Until the window is shown there is nothing to paint, so no WM_PAINT appears.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));  // hidden: nothing to paint
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    // Removing WM_PAINT does not validate the window, so it keeps coming. Only BeginPaint and
    // EndPaint clear it.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));  // not painted yet
    PAINTSTRUCT ps;
    EXPECT_NE(BeginPaint(hwnd, &ps), nullptr);
    EndPaint(hwnd, &ps);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Win32Messages, DestroyDropsTheWindowsWaitingMessages) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    PostMessageW(hwnd, WM_APP, 0, 0);
    PostMessageW(nullptr, WM_APP + 2, 0, 0);  // a thread message survives
    // Destroying the window drops the messages waiting for it, and posting to it afterwards fails.
    // A message posted with no window belongs to the thread and stays queued, ahead of the WM_QUIT
    // that WM_DESTROY leads to.
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(PostMessageW(hwnd, WM_APP, 0, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_APP + 2);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);  // from WM_DESTROY
    EXPECT_EQ(SendMessageW(hwnd, WM_APP, 0, 0), 0);
}

TEST_F(Win32Messages, SignalsBecomeWindowClose) {
    // SIGINT and SIGTERM are each expected to close the window through WM_CLOSE and WM_DESTROY
    // once Pump() runs. The window state is reset before the next signal opens a new window.
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        Log().clear();
        HWND hwnd = OpenWindow();
        ASSERT_NE(hwnd, nullptr);
        raise(sig);
        EXPECT_EQ(Pump(), 0);
        std::vector<Received> got = Interesting();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, (UINT)WM_CLOSE);
        EXPECT_EQ(got[1].message, (UINT)WM_DESTROY);
        platform::ResetWindowsForTest();
    }
}

TEST_F(Win32Messages, SecondSignalWhileTheFirstWaitsEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in a child process, since the expected outcome is the program dying. A second SIGINT
    // raised while the first has not been handled must end the child through SIGINT itself, so
    // std::exit(0) is never reached.
    EXPECT_EXIT(
        {
            OpenWindow();
            raise(SIGINT);
            raise(SIGINT);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(Win32Messages, WindowProcedureSeesCreateAndCanRefuse) {
    struct Refuser {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            // Returning -1 from WM_CREATE refuses the window, so CreateWindowExW returns null.
            return m == WM_CREATE ? -1 : DefWindowProcW(h, m, w, l);
        }
    };
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Refuser::Proc;
    wc.lpszClassName = L"Refuser";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    // Registering the same class name a second time fails with ERROR_CLASS_ALREADY_EXISTS.
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(CreateWindowExW(0, L"Refuser", L"x", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"x", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANNOT_FIND_WND_CLASS);
}
}

// ---- waiting for messages ----

namespace {
using WaitClock = std::chrono::steady_clock;

double SecondsSince(WaitClock::time_point start) {
    return std::chrono::duration<double>(WaitClock::now() - start).count();
}

struct WakeCase {
    const char* name;
    // The input function is run on another thread while the main thread waits; message is what
    // PeekMessageW then returns.
    std::function<void(HWND)> input;  // run on another thread while the main thread waits
    UINT message;                     // what PeekMessageW then gives
};
}  // namespace

TEST_F(Win32Messages, WaitingForMessagesEndsAtTheTimeGivenWhenNoneCome) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    Pump();
    const WaitClock::time_point start = WaitClock::now();
    // With no messages waiting, the wait runs its full 150 ms. The lower bound shows that it
    // really waited. The 5-second upper bound only leaves room for a loaded machine.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 150, QS_ALLINPUT), (DWORD)WAIT_TIMEOUT);
    EXPECT_GE(SecondsSince(start), 0.15);
    EXPECT_LT(SecondsSince(start), 5.0);
    // Only messages can be waited for.
    HANDLE none = nullptr;
    // One handle, a null one, is passed, and the wait fails with WAIT_FAILED instead of waiting on
    // it.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &none, FALSE, 0, QS_ALLINPUT), (DWORD)WAIT_FAILED);
}

TEST_F(Win32Messages, WaitingForMessagesEndsAtOnceWhenOneIsThereAndLeavesItInTheQueue) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    Pump();
    ASSERT_TRUE(PostMessageW(hwnd, WM_APP + 3, 0, 0));
    const WaitClock::time_point start = WaitClock::now();
    // With no handles, WAIT_OBJECT_0 + nCount = WAIT_OBJECT_0 means input is there. It must return
    // at once, well before the 10-second timeout, and the message must still be in the queue
    // afterwards.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT), (DWORD)WAIT_OBJECT_0);
    EXPECT_LT(SecondsSince(start), 5.0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_APP + 3);
}

TEST_F(Win32Messages, WaitingForMessagesWakesAtOnceForInputFromAnotherThread) {
    const WakeCase cases[] = {
        {"a posted message", [](HWND hwnd) { PostMessageW(hwnd, WM_APP + 4, 0, 0); }, WM_APP + 4},
        {"window input from SDL",
         [](HWND hwnd) {
             SDL_Event e = Key(SDL_KEYUP, SDLK_ESCAPE);
             e.key.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(hwnd));
             SDL_PushEvent(&e);
         },
         WM_KEYUP},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = OpenWindow();
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        Pump();
        // When the other thread sent its input: the wait must end after it, however late this
        // thread gets to wait on a loaded machine.
        std::atomic<WaitClock::rep> sentAt{0};
        // The other thread sleeps 100 ms, so the main thread is usually already waiting. sentAt is
        // taken just before the input goes in; 0 means it was never sent.
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sentAt = WaitClock::now().time_since_epoch().count();
            c.input(hwnd);
        });
        const WaitClock::time_point start = WaitClock::now();
        // The 20-second timeout is far beyond the 5-second bound checked below, so passing that
        // check shows the wait was ended by the input.
        const DWORD woken = MsgWaitForMultipleObjects(0, nullptr, FALSE, 20000, QS_ALLINPUT);
        const WaitClock::time_point end = WaitClock::now();
        // Joined before any check, so that sentAt is final and the thread does not outlive the
        // case and window it captured.
        other.join();
        EXPECT_EQ(woken, (DWORD)WAIT_OBJECT_0);
        EXPECT_NE(sentAt.load(), 0);
        EXPECT_GE(end.time_since_epoch().count(), sentAt.load());  // it did wait for the input
        EXPECT_LT(std::chrono::duration<double>(end - start).count(), 5.0);  // and not for the time given
        MSG msg;
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, c.message);
        // The window is destroyed and its messages pumped before the next case, so the next window
        // starts with an empty queue.
        DestroyWindow(hwnd);
        Pump();
    }
}

TEST_F(Win32Messages, WaitingForMessagesOnTheSettableClockNeverBlocks) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    Pump();
    platform::SetManualClock(true);
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    const WaitClock::time_point start = WaitClock::now();
    // On the settable clock, a 10-second wait returns WAIT_TIMEOUT without blocking.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT), (DWORD)WAIT_TIMEOUT);
    EXPECT_LT(SecondsSince(start), 5.0);
    // Only a test moves that clock.
    QueryPerformanceCounter(&after);
    // The counter is unchanged, so the wait did not advance the settable clock.
    EXPECT_EQ(after.QuadPart, before.QuadPart);
    // Real time is switched back on so that later tests see a running clock.
    platform::SetManualClock(false);
}

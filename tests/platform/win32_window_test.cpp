// The window's geometry and styles, the cursor, resources and message boxes.
#include "Win32TestUtil.h"

using namespace win32test;

namespace {
using Win32WindowGeometry = WindowTest;

// Styles only choose whether the SDL window has a frame; the client area is the whole window, so
// AdjustWindowRect adds nothing.
TEST_F(Win32WindowGeometry, ClientAreaIsTheWindowAndStylesSwitchTheFrame) {
    RECT r{0, 0, 800, 600};
    ASSERT_TRUE(AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE));
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);

    // The caption style is expected to give a window that has a border but cannot be resized.
    HWND hwnd = OpenWindow(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 120, 80);
    ASSERT_NE(hwnd, nullptr);
    SDL_Window* sdl = platform::SdlWindowFromHwnd(hwnd);
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE);

    WINDOWINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetWindowInfo(hwnd, &info));
    // The client origin is exactly the requested position, with no frame offset.
    EXPECT_EQ(info.rcClient.left, 120);
    EXPECT_EQ(info.rcClient.top, 80);
    EXPECT_EQ(info.rcClient.right - info.rcClient.left, 800);
    EXPECT_EQ(info.rcClient.bottom - info.rcClient.top, 600);

    // (The dummy driver cannot change a frame afterwards, so the style itself is checked.)
    LONG old = SetWindowLong(hwnd, GWL_STYLE, WS_POPUP | WS_SYSMENU);
    // SetWindowLong returns the previous style, which still holds the caption.
    EXPECT_EQ((DWORD)old & WS_CAPTION, (DWORD)WS_CAPTION);
    EXPECT_EQ((DWORD)GetWindowLong(hwnd, GWL_STYLE), (DWORD)(WS_POPUP | WS_SYSMENU));
    SetWindowLong(hwnd, GWL_STYLE, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    ASSERT_TRUE(GetWindowInfo(hwnd, &info));
    EXPECT_EQ(info.dwStyle, (DWORD)(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));

    // WS_POPUP without a caption gives a borderless SDL window.
    HWND popup = OpenWindow(WS_POPUP | WS_SYSMENU);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(platform::SdlWindowFromHwnd(popup)) & SDL_WINDOW_BORDERLESS);
}

TEST_F(Win32WindowGeometry, SetWindowPosMovesAndReportsTheMoveAtOnce) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    // The move must be reported before SetWindowPos returns: WM_MOVE is the last message recorded,
    // with x and y packed into lParam.
    ASSERT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, 200, 150, 800, 600, SWP_SHOWWINDOW));
    std::vector<Received> got = Interesting();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().message, (UINT)WM_MOVE);
    EXPECT_EQ(GET_X_LPARAM(got.back().lParam), 200);
    EXPECT_EQ(GET_Y_LPARAM(got.back().lParam), 150);
    RECT r;
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_TRUE(IsWindowVisible(hwnd));

    Log().clear();
    // SWP_NOMOVE with an unchanged size produces no move or size messages.
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW | SWP_NOMOVE);
    EXPECT_TRUE(Interesting().empty());
}

TEST_F(Win32WindowGeometry, DestroyedWindowRefusesEveryCall) {
    HWND hwnd = OpenWindow();
    ASSERT_TRUE(DestroyWindow(hwnd));
    RECT r;
    EXPECT_FALSE(GetWindowRect(hwnd, &r));
    EXPECT_FALSE(GetClientRect(hwnd, &r));
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(hwnd, nullptr, 0, 0, 1, 1, 0));
    // A failing SetWindowLong returns 0, the same value as an empty previous style.
    EXPECT_EQ(SetWindowLong(hwnd, GWL_STYLE, WS_POPUP), 0);
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_FALSE(DestroyWindow(nullptr));
    // Null handles and handles never issued are refused in the same way as destroyed ones.
    EXPECT_FALSE(DestroyWindow(reinterpret_cast<HWND>(0x1234)));
    // The SDL window stays (hidden) for a renderer that may still be released.
    SDL_Window* sdl = platform::SdlWindowFromHwnd(hwnd);
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
}

using Win32Cursor = WindowTest;

// The counter starts at 0 and the cursor shows only while it is 0 or above, so two hides need two
// shows before it reappears.
TEST_F(Win32Cursor, ShowCursorKeepsTheDisplayCounter) {
    HWND hwnd = OpenWindow();
    ASSERT_NE(hwnd, nullptr);
    struct Step {
        BOOL show;
        int count;
        bool visible;
    };
    const Step steps[] = {{FALSE, -1, false}, {FALSE, -2, false}, {TRUE, -1, false},
                          {TRUE, 0, true},    {TRUE, 1, true},    {FALSE, 0, true}};
    for (const Step& s : steps) {
        EXPECT_EQ(ShowCursor(s.show), s.count);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, s.visible) << "count " << s.count;
    }
    // Three shows and three hides leave the counter at 0.
    EXPECT_EQ(platform::GetCursorDisplayCount(), 0);
}

TEST_F(Win32Cursor, PositionIsInScreenPixelsAlsoOutsideTheWindow) {
    HWND hwnd = OpenWindow(WS_CAPTION | WS_SYSMENU, 100, 50);
    ASSERT_NE(hwnd, nullptr);
    POINT p;
    platform::SetCursorPosForTest(90, 20);  // above and left of the client area
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 90);
    EXPECT_EQ(p.y, 20);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(hwnd));
    e.motion.x = 10;
    e.motion.y = 20;
    // Motion is given in client pixels: (10, 20) plus the client origin (100, 50) gives the screen
    // point (110, 70).
    platform::TranslateSdlEvent(e);
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 70);
    ASSERT_TRUE(ScreenToClient(hwnd, &p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);

    ASSERT_TRUE(SetCursorPos(500, 400));
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 400);
}

TEST_F(Win32Cursor, StretchedPictureGivesBackBufferPixels) {
    HWND hwnd = OpenWindow(WS_POPUP, 0, 0);
    ASSERT_NE(hwnd, nullptr);
    // An 800x600 picture shown at twice its size, 100 pixels in from the left.
    platform::SetClientMapping(hwnd, SDL_Rect{100, 0, 1600, 1200}, 800, 600);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    Uint32 id = SDL_GetWindowID(platform::SdlWindowFromHwnd(hwnd));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    // (900 − 100) / 2 = 400 and 601 / 2 = 300.5, which comes out as 300.
    e.button.x = 900;
    e.button.y = 601;
    platform::TranslateSdlEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    // (99 − 100) / 2 = −0.5 is expected as −1, so the mapping rounds down and not toward zero.
    e.button.x = 99;  // left of the picture
    e.button.y = 0;
    platform::TranslateSdlEvent(e);
    Pump();
    std::vector<Received> got = Interesting();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 400);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 300);
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), -1);
    POINT p;
    GetCursorPos(&p);
    // The cursor position follows the same mapping, so it also reads (−1, 0).
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 0);

    // Without a mapping, the client area is the SDL window size again.
    platform::ClearClientMapping(hwnd);
    GetClientRect(hwnd, &client);
    int w = 0, h = 0;
    SDL_GetWindowSize(platform::SdlWindowFromHwnd(hwnd), &w, &h);
    EXPECT_EQ(client.right, w);
    EXPECT_EQ(client.bottom, h);
}

TEST(Win32Resources, StringTableHoldsTitleAndClassName) {
    wchar_t buf[100];
    for (UINT id : {103u, 109u}) {
        // Both ids hold the same 28-character string, and the count excludes the terminator.
        EXPECT_EQ(LoadStringW(platform::GetModuleInstance(), id, buf, 100), 28);
        EXPECT_STREQ(buf, L"Raveduvozi of Tarrel Wendlow");
    }
    // A null instance is accepted; a buffer of 11 holds 10 characters plus the null.
    EXPECT_EQ(LoadStringW(nullptr, 103, buf, 11), 10);  // cut to the buffer
    EXPECT_STREQ(buf, L"Raveduvozi");
    // An unknown id returns 0 and leaves an empty string in the buffer.
    EXPECT_EQ(LoadStringW(nullptr, 104, buf, 100), 0);
    EXPECT_STREQ(buf, L"");
}

TEST(Win32Resources, IconsCursorAndBrush) {
    HINSTANCE inst = platform::GetModuleInstance();
    EXPECT_NE(LoadIconW(inst, MAKEINTRESOURCEW(107)), nullptr);
    EXPECT_NE(LoadIconW(inst, MAKEINTRESOURCEW(108)), nullptr);
    // Each icon id gives its own handle, and an unknown id gives null.
    EXPECT_NE(LoadIconW(inst, MAKEINTRESOURCEW(107)), LoadIconW(inst, MAKEINTRESOURCEW(108)));
    EXPECT_EQ(LoadIconW(inst, MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
}

TEST(Win32MessageBox, HeadlessWritesToStderrAndReturnsAtOnce) {
    ::testing::internal::CaptureStderr();
    // With no display, the box prints "caption: text" to stderr and returns IDOK without waiting
    // for a click.
    int result = MessageBoxW(nullptr, L"Tarrel Wendlow is already running!", L"Error", MB_ICONINFORMATION);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDOK);
    EXPECT_NE(err.find("Error: Tarrel Wendlow is already running!"), std::string::npos) << err;
}
}

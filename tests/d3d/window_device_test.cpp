// A device on the system layer's window: windowed and full-screen (desktop) presentation.
#include <SDL.h>
#include "d3d_fixture.h"
#include "platform/sdl_bridge.h"
#include "support/HeadlessScreen.h"

using namespace d3dfix;

namespace {

class D3dWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        hwnd = twtest::CreateHeadlessWindow();
        ASSERT_NE(hwnd, nullptr);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override {
        if (dev) dev->Release();
        if (d3d) d3d->Release();
        if (hwnd) DestroyWindow(hwnd);
        twtest::ResetProcessState();
    }
    D3DPRESENT_PARAMETERS Params(bool windowed) {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = windowed ? 0 : 800;
        p.BackBufferHeight = windowed ? 0 : 600;
        p.BackBufferFormat = windowed ? D3DFMT_UNKNOWN : D3DFMT_A8R8G8B8;
        p.BackBufferCount = 2;
        p.SwapEffect = D3DSWAPEFFECT_FLIP;
        p.hDeviceWindow = hwnd;
        p.Windowed = windowed;
        p.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        return p;
    }
    HWND hwnd = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;
};

}  // namespace

TEST_F(D3dWindowTest, WindowedAndFullScreenOnTheGameWindow) {
    D3DPRESENT_PARAMETERS p = Params(true);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev),
              D3D_OK);
    EXPECT_EQ(p.BackBufferWidth, 800u);  // the client size, written back
    EXPECT_EQ(p.BackBufferHeight, 600u);
    // One device per window.
    IDirect3DDevice9* second = nullptr;
    D3DPRESENT_PARAMETERS p2 = Params(true);
    EXPECT_NE(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, 0, &p2, &second), D3D_OK);
    EXPECT_EQ(second, nullptr);

    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff336699, 1, 0);
    dev->EndScene();
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(ReadBackBufferPixel(dev, 799, 599), 0xff336699u);

    SDL_Window* window = platform::SdlWindowFromHwnd(hwnd);
    D3DPRESENT_PARAMETERS full = Params(false);
    ASSERT_EQ(dev->Reset(&full), D3D_OK);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff112233, 1, 0);
    dev->EndScene();
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The picture stays 800x600 whatever the window's size, and so does the client area seen by
    // the game (the system layer maps the pointer back into back-buffer pixels).
    RECT client{};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    EXPECT_EQ(ReadBackBufferPixel(dev, 799, 599), 0xff112233u);

    D3DPRESENT_PARAMETERS back = Params(true);
    ASSERT_EQ(dev->Reset(&back), D3D_OK);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

namespace {
// The window's pixel (ARGB) as the last Present left it.
uint32_t WindowPixel(const std::vector<uint32_t>& pixels, int width, int x, int y) {
    return pixels[(size_t)y * width + x] | 0xff000000u;
}

// Where a press at a window pixel reaches the window procedure, in client pixels.
POINT PressAt(HWND hwnd, int x, int y) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(hwnd));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    platform::TranslateSdlEvent(e);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_LBUTTONDOWN) return POINT{(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
    return POINT{-1, -1};
}

constexpr D3DCOLOR kLeft = 0xffc04020;
constexpr D3DCOLOR kRight = 0xff2040c0;

// A frame whose left half (client x < 400) is kLeft and the rest kRight.
void DrawHalves(IDirect3DDevice9* dev) {
    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, kRight, 1, 0);
    D3DRECT left{0, 0, 400, 600};
    dev->Clear(1, &left, D3DCLEAR_TARGET, kLeft, 1, 0);
    dev->EndScene();
}
}  // namespace

// A window manager may refuse the size asked for (here the window's minimum size does): the picture
// keeps its 4:3 shape in the middle of the window as it is, black bars beside it, and the pointer
// is mapped through the same rectangle.
TEST_F(D3dWindowTest, PictureKeepsItsShapeCentredInAWindowThatDidNotTakeTheSizeAskedFor) {
    SDL_Window* window = platform::SdlWindowFromHwnd(hwnd);
    SDL_SetWindowMinimumSize(window, 1000, 640);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    ASSERT_EQ(ww, 1000);
    ASSERT_EQ(wh, 640);
    D3DPRESENT_PARAMETERS p = Params(true);
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev),
              D3D_OK);
    DrawHalves(dev);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_FALSE(DrawsToWindow(dev));

    // 800x600 scaled to 853x640, 73 pixels from the left edge.
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadWindowPixels(dev, shown, w, h));
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(h, 640);
    const struct {
        int x, y;
        uint32_t colour;
    } samples[] = {{20, 320, 0xff000000u}, {70, 320, 0xff000000u}, {930, 320, 0xff000000u}, {990, 5, 0xff000000u},
                   {78, 320, kLeft},       {286, 2, kLeft},       {286, 637, kLeft},       {712, 320, kRight},
                   {920, 320, kRight},     {600, 0, kRight}};
    for (const auto& s : samples)
        EXPECT_EQ(WindowPixel(shown, w, s.x, s.y), s.colour) << "at " << s.x << ", " << s.y;
    // The back buffer is the picture as drawn.
    EXPECT_EQ(ReadBackBufferPixel(dev, 399, 300), kLeft);
    EXPECT_EQ(ReadBackBufferPixel(dev, 400, 300), kRight);

    const POINT a = PressAt(hwnd, 712, 320);
    EXPECT_EQ(a.x, 599);
    EXPECT_EQ(a.y, 300);
    const POINT b = PressAt(hwnd, 73, 0);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    const POINT c = PressAt(hwnd, 10, 639);  // on the bar: left of the picture
    EXPECT_LT(c.x, 0);
    EXPECT_EQ(c.y, 599);
    RECT client{};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
}

// Without a window manager nobody resizes a window made full screen: the device gives it the
// display's size first, and gives the window its own size and place back when it leaves.
TEST_F(D3dWindowTest, FullScreenAsksForTheDisplaysSizeFillsItAndGivesTheWindowItsPlaceBack) {
    DrawIntoWindowOnSoftware(true);
    SDL_Window* window = platform::SdlWindowFromHwnd(hwnd);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 40, 30, 800, 600, SWP_NOZORDER));
    D3DPRESENT_PARAMETERS p = Params(true);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev),
              D3D_OK);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);

    struct SizeSeen {
        int w, h;
        bool fullScreen;
    };
    static std::vector<SizeSeen> sizes;
    sizes.clear();
    auto watch = [](void*, SDL_Event* e) -> int {
        if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_Window* w = SDL_GetWindowFromID(e->window.windowID);
            sizes.push_back({e->window.data1, e->window.data2,
                             w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0});
        }
        return 0;
    };
    SDL_AddEventWatch(watch, nullptr);
    D3DPRESENT_PARAMETERS full = Params(false);
    const HRESULT reset = dev->Reset(&full);
    SDL_DelEventWatch(watch, nullptr);
    ASSERT_EQ(reset, D3D_OK);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes[0].w, display.w);
    EXPECT_EQ(sizes[0].h, display.h);
    EXPECT_FALSE(sizes[0].fullScreen) << "the size is asked for before the window is made full screen";

    DrawHalves(dev);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_FALSE(DrawsToWindow(dev));  // stretched: through the back buffer
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadWindowPixels(dev, shown, w, h));
    ASSERT_EQ(w, display.w);
    ASSERT_EQ(h, display.h);
    EXPECT_EQ(WindowPixel(shown, w, 0, 0), kLeft);
    EXPECT_EQ(WindowPixel(shown, w, 0, h - 1), kLeft);
    EXPECT_EQ(WindowPixel(shown, w, w - 1, 0), kRight);
    EXPECT_EQ(WindowPixel(shown, w, w - 1, h - 1), kRight);
    const POINT corner = PressAt(hwnd, w - 1, h - 1);
    EXPECT_EQ(corner.x, 799);
    EXPECT_EQ(corner.y, 599);

    D3DPRESENT_PARAMETERS back = Params(true);
    ASSERT_EQ(dev->Reset(&back), D3D_OK);
    int ww = 0, wh = 0, wx = 0, wy = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowPosition(window, &wx, &wy);
    EXPECT_EQ(ww, 800);
    EXPECT_EQ(wh, 600);
    EXPECT_EQ(wx, 40);
    EXPECT_EQ(wy, 30);
    EXPECT_EQ(back.BackBufferWidth, 800u);
    EXPECT_EQ(back.BackBufferHeight, 600u);
    EXPECT_TRUE(DrawsToWindow(dev));
}

// A picture shown 1:1 reaches the window whole: drawn straight into it where the window takes frames
// straight in, else (the software renderer on a window whose pixels are not ARGB, as the dummy
// driver's are not) through the back buffer. A lost device draws nothing until its reset, then
// draws as before.
TEST_F(D3dWindowTest, FrameShownOneToOneReachesTheWindowStraightOrThroughTheBackBuffer) {
    ASSERT_NE(SDL_GetWindowPixelFormat(platform::SdlWindowFromHwnd(hwnd)), (Uint32)SDL_PIXELFORMAT_ARGB8888);
    for (bool straight : {true, false}) {
        SCOPED_TRACE(straight ? "straight into the window" : "through the back buffer");
        DrawIntoWindowOnSoftware(straight);
        D3DPRESENT_PARAMETERS p = Params(true);
        ASSERT_EQ(
            d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev),
            D3D_OK);
        EXPECT_EQ(DrawsToWindow(dev), straight);
        DrawHalves(dev);
        ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        std::vector<uint32_t> shown, frame;
        int w = 0, h = 0, fw = 0, fh = 0;
        ASSERT_TRUE(ReadWindowPixels(dev, shown, w, h));
        ASSERT_TRUE(ReadBackBuffer(dev, frame, fw, fh));
        ASSERT_EQ(w, 800);
        ASSERT_EQ(h, 600);
        ASSERT_EQ(fw, 800);
        ASSERT_EQ(fh, 600);
        EXPECT_EQ(WindowPixel(shown, w, 399, 0), kLeft);
        EXPECT_EQ(WindowPixel(shown, w, 400, 599), kRight);
        for (uint32_t& pixel : frame) pixel |= 0xff000000u;  // the window's pixels are opaque
        for (uint32_t& pixel : shown) pixel |= 0xff000000u;
        EXPECT_TRUE(shown == frame);

        InjectDeviceLoss(dev);
        EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
        EXPECT_FALSE(DrawsToWindow(dev));
        EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
        EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
        D3DPRESENT_PARAMETERS again = Params(true);
        ASSERT_EQ(dev->Reset(&again), D3D_OK);
        EXPECT_EQ(DrawsToWindow(dev), straight);
        dev->BeginScene();
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff445566, 1, 0);
        dev->EndScene();
        ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(ReadBackBufferPixel(dev, 10, 10), 0xff445566u);
        ASSERT_TRUE(ReadWindowPixels(dev, shown, w, h));
        EXPECT_EQ(WindowPixel(shown, w, 799, 599), 0xff445566u);
        dev->Release();
        dev = nullptr;
    }
}

// A stretched picture is the back buffer's linear stretch over the picture's rectangle, for windows
// larger and smaller than the back buffer and of other shapes.
TEST_F(D3dWindowTest, AStretchedPictureIsTheLinearStretchOfTheBackBuffer) {
    SDL_Window* window = platform::SdlWindowFromHwnd(hwnd);
    D3DPRESENT_PARAMETERS p = Params(true);
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev),
              D3D_OK);
    const struct {
        int w, h;
    } windows[] = {{1024, 768}, {1000, 640}, {1280, 1024}, {640, 480}, {801, 600}};
    for (const auto& size : windows) {
        SDL_SetWindowSize(window, size.w, size.h);
        // Every pixel of the frame its own colour, so any sample taken from the wrong place shows.
        dev->BeginScene();
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
        for (int band = 0; band < 40; ++band) {
            D3DRECT r{band * 20, 0, band * 20 + 20, 600};
            dev->Clear(1, &r, D3DCLEAR_TARGET, 0xff000000u | (uint32_t)(band * 6) << 16 | (uint32_t)(255 - band * 5), 1, 0);
        }
        for (int row = 0; row < 30; ++row) {
            D3DRECT r{(row * 37) % 780, row * 20, (row * 37) % 780 + 20, row * 20 + 7};
            dev->Clear(1, &r, D3DCLEAR_TARGET, 0xff00ff00u - (uint32_t)(row * 0x0500), 1, 0);
        }
        dev->EndScene();
        // The window white beforehand, so bars left uncleared show.
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, target);
        ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        std::vector<uint32_t> frame, shown;
        int fw = 0, fh = 0, w = 0, h = 0;
        ASSERT_TRUE(ReadBackBuffer(dev, frame, fw, fh));
        ASSERT_TRUE(ReadWindowPixels(dev, shown, w, h));
        ASSERT_EQ(w, size.w);
        ASSERT_EQ(h, size.h);
        // The largest 4:3 rectangle in the middle of the window.
        SDL_Rect picture{0, 0, w, h};
        if (w * 3 > h * 4) {
            picture.w = (h * 4 + 1) / 3;
            picture.x = (w - picture.w) / 2;
        } else {
            picture.h = (w * 3 + 2) / 4;
            picture.y = (h - picture.h) / 2;
        }
        const std::vector<uint32_t> expected = SdlLinearStretch(frame, fw, fh, picture.w, picture.h);
        ASSERT_FALSE(HasFailure());
        int differing = 0, bars = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t got = WindowPixel(shown, w, x, y);
                const SDL_Point at{x, y};
                if (SDL_PointInRect(&at, &picture))
                    differing += got != (expected[(size_t)(y - picture.y) * picture.w + (x - picture.x)] | 0xff000000u);
                else
                    bars += got != 0xff000000u;
            }
        EXPECT_EQ(differing, 0) << "window " << size.w << "x" << size.h;
        EXPECT_EQ(bars, 0) << "window " << size.w << "x" << size.h;
    }
}

// The adapter's description names the renderer the device really draws with (SDL's first choice
// may be one this display cannot give).
TEST_F(D3dWindowTest, AdapterNamesTheRendererTheDeviceDrawsWith) {
    D3DPRESENT_PARAMETERS p = Params(true);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev),
              D3D_OK);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(platform::SdlWindowFromHwnd(hwnd)), &info), 0);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id), D3D_OK);
    EXPECT_EQ(std::string(id.Description), std::string("SDL renderer ") + info.name);
    EXPECT_STREQ(info.name, "software");  // the only one the dummy driver has
}

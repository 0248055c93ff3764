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

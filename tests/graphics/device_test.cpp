// The graphics object: wide-display maths, refresh choice, widescreen rules, device set-up and its
// exceptions, the fixed states, the toggle and the recovery after a loss.
#include <cmath>
#include <fstream>

#include "GraphicsTest.h"
#include "engine/core/cException.h"
#include "engine/graphics/cCamera.h"

using namespace gfxtest;
using platform::d3dtest::CallKind;
using platform::d3dtest::RecordedCall;

namespace {

// Each row gives a desktop size, whether ComputePillarbox calls it wide, and the viewport x and
// width expected. Every row expects 600 high over depth 0 to 1. r is (4/3) divided by the
// desktop's aspect. The expected width is 800*r with the fraction dropped, and x is half the
// remaining 800: 16:10 gives 666.67, so 666 and x 67. 1366x768 gives 599.7, so 599 and x 100.
TEST(PillarboxMaths, WideDisplayTable) {
    struct Case {
        UINT width, height;
        int wide;
        DWORD x, viewWidth;
    } cases[] = {
        {1024, 768, 0, 0, 800},   // 4:3: r = 1
        {1920, 1080, 1, 100, 600},  // 16:9: r = 0.75
        {1680, 1050, 1, 67, 666},   // 16:10: r = 0.8333
        {1280, 1024, 0, 0, 800},    // 5:4: r above 1
        {1366, 768, 1, 100, 599},   // r = 0.7496
        {1400, 1050, 0, 0, 800},    // exactly 4:3
        {0, 0, 0, 0, 800},          // nothing known: not wide
    };
    for (const Case& c : cases) {
        D3DVIEWPORT9 vp{};
        int wide = cDirect3D9Graphics::ComputePillarbox(c.width, c.height, &vp);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(vp.X, c.x);
        EXPECT_EQ(vp.Y, 0u);
        EXPECT_EQ(vp.Width, c.viewWidth);
        EXPECT_EQ(vp.Height, 600u);
        EXPECT_EQ(vp.MinZ, 0.0f);
        EXPECT_EQ(vp.MaxZ, 1.0f);
    }
}

// Arguments are the 800x600 rates, their count, the adapter's total mode count and the desktop
// rate. The last row differs from the one listing no modes on a 60 Hz desktop only in the 50 Hz
// desktop, and expects 0 instead of 60.
TEST(RefreshChoice, Table) {
    const UINT rates85[] = {60, 75, 85};
    const UINT rates60[] = {60};
    const UINT rates50[] = {50};
    struct Case {
        const UINT* rates;
        int count;
        int modeCount;
        UINT desktop;
        UINT expected;
    } cases[] = {
        {rates85, 3, 3, 60, 0},   // best rate above the desktop's: adapter default
        {rates85, 3, 3, 85, 85},
        {rates60, 1, 1, 60, 60},
        {rates60, 1, 1, 75, 60},
        {rates50, 1, 1, 60, 60},  // never below 60
        {nullptr, 0, 0, 60, 60},  // no mode listed: 60
        {nullptr, 0, 5, 60, 60},  // modes, but none 800x600
        {nullptr, 0, 0, 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cDirect3D9Graphics::ChooseRefreshRate(c.rates, c.count, c.modeCount, c.desktop), c.expected);
}

TEST(CameraProjection, FixedCameraValues) {
    // _22 = 1.7320508 is cot 30 degrees, a 60-degree vertical field, and _11 = _22 * 0.75 is the
    // 4:3 aspect. _33 = 2/1.5, _43 = -0.5 * _33, _34 = 1 and _44 = 0 fit a left-handed perspective
    // with near 0.5 and far 2.
    D3DXMATRIX p = cDirect3D9Graphics::BuildProjection();
    EXPECT_NEAR(p._11, 1.2990381f, 1e-6f);
    EXPECT_NEAR(p._22, 1.7320508f, 1e-6f);
    EXPECT_NEAR(p._33, 2.0f / 1.5f, 1e-6f);
    EXPECT_NEAR(p._34, 1.0f, 1e-6f);
    EXPECT_NEAR(p._43, -0.5f * 2.0f / 1.5f, 1e-6f);
    EXPECT_EQ(p._44, 0.0f);

    // A default camera has an identity view and its eye at the origin.
    cCamera camera;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(camera.GetViewMatrix(), identity);
    EXPECT_EQ(camera.GetEye(), D3DXVECTOR3(0, 0, 0));
}

TEST(GraphicsConstruction, Defaults) {
    // Instance makes the object on first use, so this sees a fresh, uninitialised one whose three
    // viewports all start at 800x600 at x 0. The rebuilt instance is destroyed at the end so later
    // tests start without it.
    cDirect3D9Graphics* g = cDirect3D9Graphics::Instance();
    EXPECT_FALSE(g->IsInitialized());
    EXPECT_EQ(g->GetDevice(), nullptr);
    EXPECT_EQ(g->GetWidescreenMode(), 0);
    EXPECT_EQ(g->IsWideDisplay(), 0);
    for (const D3DVIEWPORT9* vp : {&g->GetViewport(), &g->GetFullViewport(), &g->GetPillarboxViewport()}) {
        EXPECT_EQ(vp->X, 0u);
        EXPECT_EQ(vp->Width, 800u);
        EXPECT_EQ(vp->Height, 600u);
    }
    cDirect3D9Graphics::DestroyInstance();
    EXPECT_FALSE(cDirect3D9Graphics::HasInstance());
    EXPECT_NE(cDirect3D9Graphics::Instance(), nullptr);  // rebuilt on demand
    cDirect3D9Graphics::DestroyInstance();
}

class GraphicsDeviceTest : public GraphicsTest {};

TEST_F(GraphicsDeviceTest, WindowedInitUsesTheClientSize) {
    InitGraphics(false);
    cDirect3D9Graphics* g = Graphics();
    EXPECT_TRUE(g->IsInitialized());
    EXPECT_FALSE(g->IsFullscreen());
    EXPECT_EQ(g_mainWindow, m_window);
    EXPECT_EQ(g->GetRenderSize().Width, 800u);
    EXPECT_EQ(g->GetRenderSize().Height, 600u);
    const D3DPRESENT_PARAMETERS& pp = g->GetPresentParams();
    EXPECT_TRUE(pp.Windowed);
    EXPECT_NE(pp.BackBufferFormat, D3DFMT_A8R8G8B8);  // left open: the desktop's format
    EXPECT_EQ(pp.BackBufferCount, 2u);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_FLIP);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u);
    // Windowed presentation still waits for one vertical retrace.
    EXPECT_EQ(pp.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_ONE));
    EXPECT_FALSE(pp.EnableAutoDepthStencil);
    // The full-screen parameters are kept for the toggle.
    const D3DPRESENT_PARAMETERS& saved = g->GetSavedPresentParams();
    EXPECT_EQ(saved.BackBufferWidth, 800u);
    EXPECT_EQ(saved.BackBufferHeight, 600u);
    EXPECT_EQ(saved.BackBufferFormat, D3DFMT_A8R8G8B8);
    // The resource manager gets the same device and a pointer to the live parameters, not a copy,
    // so later changes to them are seen through it.
    EXPECT_EQ(resourceManager::Instance()->GetDevice(), Device());
    EXPECT_EQ(resourceManager::Instance()->GetPresentParams(), &g->GetPresentParams());
    EXPECT_EQ(g->GetWidescreenMode(), 0);
}

TEST_F(GraphicsDeviceTest, WindowedInitAtAnotherClientSizeRendersAtIt) {
    InitGraphics(false, 1024, 768);
    EXPECT_EQ(Graphics()->GetRenderSize().Width, 1024u);
    EXPECT_EQ(Graphics()->GetRenderSize().Height, 768u);
    EXPECT_EQ(Graphics()->GetPresentParams().BackBufferWidth, 1024u);
}

// The fake lists two 800x600 rates plus the desktop mode. A 1920x1080 desktop takes the 16:9 row
// of the pillarbox table: viewport x 100 and width 600, while rendering stays 800x600.
TEST_F(GraphicsDeviceTest, FullScreenOnWideDesktopStartsInPillarbox) {
    FakeSettings fake;
    fake.overrideDesktop = true;
    fake.desktop = D3DDISPLAYMODE{1920, 1080, 60, D3DFMT_X8R8G8B8};
    fake.overrideModes = true;
    fake.modes = {{800, 600, 60, D3DFMT_X8R8G8B8}, {800, 600, 75, D3DFMT_X8R8G8B8}, {1920, 1080, 60, D3DFMT_X8R8G8B8}};
    UseFakeDirect3D(fake);
    InitGraphics(true);
    cDirect3D9Graphics* g = Graphics();
    EXPECT_TRUE(g->IsFullscreen());
    EXPECT_EQ(g->IsWideDisplay(), 1);
    EXPECT_EQ(g->GetWidescreenMode(), 1);
    EXPECT_EQ(g->GetViewport().X, 100u);
    EXPECT_EQ(g->GetViewport().Width, 600u);
    EXPECT_EQ(g->GetRenderSize().Width, 800u);
    EXPECT_EQ(g->GetRenderSize().Height, 600u);
    // 75 Hz would be above the 60 Hz desktop: the adapter's default.
    EXPECT_EQ(g->GetPresentParams().FullScreen_RefreshRateInHz, 0u);
    EXPECT_FALSE(g->GetPresentParams().Windowed);
    // The no-modes report that the next test expects once is absent here, since modes are listed.
    EXPECT_EQ(Errors("cDirect3D9Graphics", 365), 0);
}

// An empty overridden list makes the mode count 0, which the refresh table maps to 60 on a 60 Hz
// desktop. 1024x768 is 4:3, so the display is not wide and the mode is 0.
TEST_F(GraphicsDeviceTest, NoModesListedLogsAndTakes60) {
    FakeSettings fake;
    fake.overrideDesktop = true;
    fake.desktop = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    fake.overrideModes = true;  // an empty list
    UseFakeDirect3D(fake);
    InitGraphics(true);
    EXPECT_EQ(Errors("cDirect3D9Graphics", 365), 1);
    EXPECT_EQ(Graphics()->GetPresentParams().FullScreen_RefreshRateInHz, 60u);
    EXPECT_EQ(Graphics()->IsWideDisplay(), 0);
    EXPECT_EQ(Graphics()->GetWidescreenMode(), 0);
}

// SetWidescreenMode returns the request after clamping (5 to 1, -1 to the display's answer).
// GetWidescreenMode reports the mode in force, which a window holds at 0. The 67 and 666 viewport
// is the 16:10 row of the pillarbox table.
TEST_F(GraphicsDeviceTest, WidescreenModeRules) {
    UseFakeDesktop(1680, 1050);
    InitGraphics(false);
    cDirect3D9Graphics* g = Graphics();
    ASSERT_EQ(g->IsWideDisplay(), 1);
    // A window keeps the full viewport whatever is asked.
    EXPECT_EQ(g->SetWidescreenMode(1), 1);
    EXPECT_EQ(g->GetWidescreenMode(), 0);
    EXPECT_EQ(g->GetViewport().Width, 800u);
    ASSERT_TRUE(g->ToggleFullscreen());
    EXPECT_EQ(g->GetWidescreenMode(), 1);  // full screen on a wide display
    EXPECT_EQ(g->SetWidescreenMode(0), 0);
    EXPECT_EQ(g->GetViewport().Width, 800u);
    EXPECT_EQ(g->SetWidescreenMode(5), 1);  // above 1 counts as 1
    EXPECT_EQ(g->GetViewport().X, 67u);
    EXPECT_EQ(g->GetViewport().Width, 666u);
    g->SetWidescreenMode(0);
    EXPECT_EQ(g->SetWidescreenMode(-1), 1);  // the display's own answer
    EXPECT_EQ(g->GetWidescreenMode(), 1);
}

// On a 5:4 desktop the request is echoed as 1, but the mode stays 0 and the viewport full.
TEST_F(GraphicsDeviceTest, NarrowDesktopIgnoresPillarboxRequests) {
    UseFakeDesktop(1280, 1024);
    InitGraphics(true);
    EXPECT_EQ(Graphics()->SetWidescreenMode(1), 1);
    EXPECT_EQ(Graphics()->GetWidescreenMode(), 0);
    EXPECT_EQ(Graphics()->GetViewport().Width, 800u);
}

// Each failing step throws its own text, exactly as the player sees it.
TEST_F(GraphicsDeviceTest, InitFailuresThrowTheirTexts) {
    // Each case installs its settings and calls Init directly on one shared window, so a throw can
    // be caught and its message compared.
    struct Case {
        const char* name;
        FakeSettings fake;
        bool fullscreen;
        const wchar_t* text;
    };
    std::vector<Case> cases;
    {
        Case c{"E001", {}, false, L"E001 - Cannot aquire DirectX9 iterface"};
        c.fake.failCreate = true;
        cases.push_back(c);
    }
    {
        Case c{"E002", {}, false,
               L"E002 - Failed to enumerate any DirectX 9 compatible graphics adapters in this system! Please make "
               L"sure you have a DirectX 9 compatible graphics adapters and have installed the latest manufacturer "
               L"provided driver.The applicaton will now terminate!!"};
        // Success is tied to a call index that is never reached here, so each CheckDeviceType call
        // fails.
        c.fake.checkTypeSucceedsOnly = 99;
        cases.push_back(c);
    }
    {
        Case c{"E003", {}, false, L"E003 - Failed to retrieve device capabilities"};
        c.fake.failCaps = true;
        cases.push_back(c);
    }
    {
        Case c{"E004", {}, false, L"E004 - Failed to retrieve current display mode"};
        c.fake.failDisplayMode = true;
        cases.push_back(c);
    }
    {
        Case c{"E005", {}, false, L"E005 - No support for D3DPRESENT_INTERVAL_ONE"};
        c.fake.noIntervalOne = true;
        cases.push_back(c);
    }
    {
        // Step 2 passes on the 16-bit pair; step 7 then finds nothing.
        Case c{"E006", {}, false, L"E006 - Cannot find an appropriate back buffer format"};
        c.fake.checkTypeSucceedsOnly = 1;
        cases.push_back(c);
    }
    {
        Case c{"E007", {}, true, L"E007 - Cannot create the device."};
        // Three failures leave no CreateDevice attempt succeeding. The next test shows that two
        // failures still end in a device on the third call.
        c.fake.createDeviceFailures = 3;
        cases.push_back(c);
    }
    {
        Case c{"E008", {}, false, L"E008 - WINDOWED::Cannot create device"};
        c.fake.createDeviceFailures = 3;
        cases.push_back(c);
    }
    m_window = CreateTestWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFakeDirect3D(c.fake);
        bool thrown = false;
        try {
            cDirect3D9Graphics::Instance()->Init(m_window, c.fullscreen);
        } catch (const cException& e) {
            thrown = true;
            EXPECT_STREQ(e.GetMessageText(), c.text);
        }
        EXPECT_TRUE(thrown);
        EXPECT_FALSE(cDirect3D9Graphics::Instance()->IsInitialized());
        // Both singletons are destroyed between cases, so the next Init starts from a fresh object
        // with nothing left from the failed one.
        cDirect3D9Graphics::DestroyInstance();
        resourceManager::DestroyInstance();
    }
}

TEST_F(GraphicsDeviceTest, TwoFailedCreationsFallBackToSoftwareProcessing) {
    FakeSettings fake;
    fake.createDeviceFailures = 2;
    UseFakeDirect3D(fake);
    InitGraphics(false);
    // Three calls: the first two fail as set, and Init makes a third attempt that succeeds.
    EXPECT_EQ(FakeCreateDeviceCalls(), 3);
}

TEST_F(GraphicsDeviceTest, ApplyRenderStatesSendsTheFixedTable) {
    InitGraphics(false);
    // Only the calls made during ApplyRenderStates are recorded.
    platform::d3dtest::StartRecording();
    Graphics()->ApplyRenderStates();
    std::vector<RecordedCall> calls = platform::d3dtest::StopRecording();

    struct Expected {
        CallKind kind;
        DWORD a, b, value;
    } expected[] = {
        {CallKind::SetRenderState, D3DRS_ZENABLE, 0, FALSE},
        {CallKind::SetRenderState, D3DRS_LIGHTING, 0, FALSE},
        {CallKind::SetRenderState, D3DRS_CULLMODE, 0, D3DCULL_NONE},
        {CallKind::SetSamplerState, 0, D3DSAMP_MIPFILTER, D3DTEXF_NONE},
        {CallKind::SetSamplerState, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
        {CallKind::SetSamplerState, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
        {CallKind::SetRenderState, D3DRS_ALPHABLENDENABLE, 0, TRUE},
        {CallKind::SetSamplerState, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
        {CallKind::SetSamplerState, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
        {CallKind::SetTextureStageState, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {CallKind::SetTextureStageState, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {CallKind::SetTextureStageState, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {CallKind::SetTextureStageState, 0, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {CallKind::SetTextureStageState, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {CallKind::SetTextureStageState, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {CallKind::SetRenderState, D3DRS_SRCBLEND, 0, D3DBLEND_SRCALPHA},
        {CallKind::SetRenderState, D3DRS_DESTBLEND, 0, D3DBLEND_INVSRCALPHA},
        {CallKind::SetRenderState, D3DRS_ALPHAREF, 0, 1},
        {CallKind::SetRenderState, D3DRS_ALPHATESTENABLE, 0, TRUE},
        {CallKind::SetRenderState, D3DRS_ALPHAFUNC, 0, D3DCMP_GREATEREQUAL},
    };
    const size_t n = sizeof(expected) / sizeof(expected[0]);
    // The fixed table plus the projection and view transforms, and nothing else.
    ASSERT_EQ(calls.size(), n + 2);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].a, expected[i].a);
        EXPECT_EQ(calls[i].b, expected[i].b);
        EXPECT_EQ(calls[i].value, expected[i].value);
    }
    EXPECT_EQ(calls[n].kind, CallKind::SetTransform);
    EXPECT_EQ(calls[n].a, static_cast<DWORD>(D3DTS_PROJECTION));
    EXPECT_NEAR(calls[n].matrix._11, 1.2990381f, 1e-6f);
    EXPECT_NEAR(calls[n].matrix._22, 1.7320508f, 1e-6f);
    EXPECT_EQ(calls[n + 1].kind, CallKind::SetTransform);
    EXPECT_EQ(calls[n + 1].a, static_cast<DWORD>(D3DTS_VIEW));

    D3DMATRIX projection{};
    // Read back from the device to show that the matrix sent is the one the object keeps.
    Device()->GetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_EQ(D3DXMATRIX(projection), Graphics()->GetProjection());
}

TEST_F(GraphicsDeviceTest, ToggleReturnsToTheSavedWindowPlace) {
    InitGraphics(false);
    cDirect3D9Graphics* g = Graphics();
    // The window is moved to 120,90 first, so the round trip can be checked to restore that exact
    // place.
    SetWindowPos(m_window, HWND_TOP, 120, 90, 0, 0, SWP_NOSIZE);
    RECT before{};
    GetWindowRect(m_window, &before);

    ASSERT_TRUE(g->ToggleFullscreen());
    EXPECT_TRUE(g->IsFullscreen());
    EXPECT_FALSE(g->GetPresentParams().Windowed);
    EXPECT_EQ(g->GetPresentParams().BackBufferWidth, 800u);
    EXPECT_EQ(g->GetPresentParams().BackBufferFormat, D3DFMT_A8R8G8B8);
    // Full screen turns the window into a popup.
    EXPECT_NE(GetWindowLongW(m_window, GWL_STYLE) & WS_POPUP, 0);

    ASSERT_TRUE(g->ToggleFullscreen());
    EXPECT_FALSE(g->IsFullscreen());
    EXPECT_TRUE(g->GetPresentParams().Windowed);
    EXPECT_EQ(g->GetWidescreenMode(), 0);
    RECT after{};
    GetWindowRect(m_window, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    RECT client{};
    GetClientRect(m_window, &client);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    EXPECT_EQ(g->GetClientOrigin().left, after.left);
    EXPECT_EQ(AllErrors(), 0);
    // The states are back after each reset.
    DWORD value = 0;
    Device()->GetRenderState(D3DRS_SRCBLEND, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_SRCALPHA));
}

// The framework's flow: lost -> can be reset -> ResetDevice -> running, with a picture that survives.
TEST_F(GraphicsDeviceTest, LossAndResetFlow) {
    InitGraphics(false);
    resourceManager* manager = resourceManager::Instance();
    EXPECT_EQ(manager->TestCooperativeLevel(), D3D_OK);

    // After the injected loss the device first reports lost. The loop polls up to ten more times
    // for not-reset, which must come before ResetDevice can succeed.
    platform::d3dtest::InjectDeviceLoss(Device());
    EXPECT_EQ(manager->TestCooperativeLevel(), D3DERR_DEVICELOST);
    HRESULT level = manager->TestCooperativeLevel();
    for (int i = 0; i < 10 && level == D3DERR_DEVICELOST; ++i) level = manager->TestCooperativeLevel();
    ASSERT_EQ(level, D3DERR_DEVICENOTRESET);

    // After the reset the projection is sent again and no error is logged.
    EXPECT_EQ(Graphics()->ResetDevice(), D3D_OK);
    EXPECT_EQ(manager->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(AllErrors(), 0);
    D3DMATRIX projection{};
    Device()->GetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_EQ(D3DXMATRIX(projection), Graphics()->GetProjection());

    // A frame draws again.
    BeginFrame(0xFF204060);
    EndFrame();
    // Alpha is masked off, since only the colour is compared.
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0x204060u);
}

// The window steps report what went wrong and carry on.
TEST_F(GraphicsDeviceTest, WindowStepsReportTheirFailures) {
    // A 1024x768 client makes SetWindowStyle log two reports. It still sets the caption, system
    // menu and minimize styles and an 800x600 window rectangle.
    InitGraphics(false, 1024, 768);
    Graphics()->SetWindowStyle(true);  // the client is not 800x600 (yet)
    EXPECT_EQ(Errors("cDirect3D9Graphics", 822), 1);
    EXPECT_EQ(Errors("cDirect3D9Graphics", 827), 1);
    EXPECT_EQ(GetWindowLongW(m_window, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    const RECT& rect = Graphics()->GetWindowRect();
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);

    // A window that is gone cannot be shown again; the reset itself still runs.
    DestroyWindow(m_window);
    m_window = nullptr;
    // With the window destroyed, ResetDevice still returns D3D_OK. It logs one report for showing
    // the window and none at the other place checked.
    EXPECT_EQ(Graphics()->ResetDevice(), D3D_OK);
    EXPECT_EQ(Errors("cDirect3D9Graphics", 703), 1);
    EXPECT_EQ(Errors("cDirect3D9Graphics", 718), 0);
}

// The block starts and ends with fixed lines, with texture memory and the device description among
// the lines between.
TEST_F(GraphicsDeviceTest, AdapterReport) {
    InitGraphics(false);
    Graphics()->LogAdapterInfo();
    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "Here is the video adapter log:");
    EXPECT_EQ(lines.back(), "End video adapter log:");
    bool texMem = false;
    bool description = false;
    for (const std::string& l : lines) {
        texMem |= l.rfind("Tex mem. available:=", 0) == 0;
        description |= l.rfind("Device description:=", 0) == 0;
    }
    EXPECT_TRUE(texMem);
    EXPECT_TRUE(description);
}

TEST_F(GraphicsDeviceTest, AdapterReportWithoutInterfaceOrIdentifier) {
    // Before Init there is no interface, so the block is only the header, one line and the footer.
    cDirect3D9Graphics::Instance()->LogAdapterInfo();
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "The DX9 interface was not initialized");
    EXPECT_EQ(lines[2], "End video adapter log:");

    // The instance made by the first call is destroyed, so InitGraphics builds a fresh one on the
    // fake.
    cDirect3D9Graphics::DestroyInstance();
    FakeSettings fake;
    fake.failIdentifier = true;
    UseFakeDirect3D(fake);
    InitGraphics(false);
    // Emptied, not removed: the logger keeps its file open for the run and appends to it.
    std::ofstream(m_logPath, std::ios::binary | std::ios::trunc);
    Graphics()->LogAdapterInfo();
    lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    // Without an identifier the description gives way to this line, but texture memory is still
    // logged on the next one.
    EXPECT_EQ(lines[1], "Cannot retrieve adapter identifier.");
    EXPECT_EQ(lines[2].rfind("Tex mem. available:=", 0), 0u);
}

}  // namespace

/*
 * Init builds the interface and device in a fixed sequence and throws a cException at the first
 * step that fails. It leaves m_presentParams as the live parameters and m_savedPresentParams as
 * the full-screen values that later mode switches copy from. ToggleFullscreen and ResetDevice
 * share one recovery order: window style or size first, then the resource manager's OnLostDevice,
 * Reset and OnResetDevice, then ApplyRenderStates and RefreshWindowInfo. A Direct3D 9 reset
 * returns the device states to their defaults, so the fixed states must be set again.
 * ComputePillarbox and ChooseRefreshRate are pure, so the wide-display and refresh decisions can
 * be checked without a device.
 */
#include "engine/graphics/cDirect3D9Graphics.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/cException.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/resourceManager.h"
#include "platform/crt.h"

// Null until Init stores the window passed to it.
HWND g_mainWindow = nullptr;

namespace {
// Full screen drops the caption and border, leaving a bare popup.
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_SYSMENU;
// No sizing border and no maximize box, so the user cannot pull the window away from the client
// size SetWindowStyle sets.
constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Floor for the full-screen refresh rate chosen by ChooseRefreshRate, and its result when no
// 800x600 rate is listed.
constexpr UINT kDefaultRefresh = 60;
// Adapter strings longer than these limits are left out of LogAdapterInfo's output instead of
// being logged.
constexpr size_t kMaxDriverName = 56;
constexpr size_t kMaxAdapterText = 256;

const wchar_t* const kE001 = L"E001 - Cannot aquire DirectX9 iterface";
const wchar_t* const kE002 =
    L"E002 - Failed to enumerate any DirectX 9 compatible graphics adapters in this system! Please make sure you "
    L"have a DirectX 9 compatible graphics adapters and have installed the latest manufacturer provided "
    L"driver.The applicaton will now terminate!!";
const wchar_t* const kE003 = L"E003 - Failed to retrieve device capabilities";
const wchar_t* const kE004 = L"E004 - Failed to retrieve current display mode";
const wchar_t* const kE005 = L"E005 - No support for D3DPRESENT_INTERVAL_ONE";
const wchar_t* const kE006 = L"E006 - Cannot find an appropriate back buffer format";
const wchar_t* const kE007 = L"E007 - Cannot create the device.";
const wchar_t* const kE008 = L"E008 - WINDOWED::Cannot create device";

// The whole back buffer with depth range 0 to 1: the viewport for a window or a narrow display,
// and the base that ComputePillarbox narrows.
D3DVIEWPORT9 FullViewport() {
    return D3DVIEWPORT9{0, 0, cDirect3D9Graphics::BACK_BUFFER_WIDTH, cDirect3D9Graphics::BACK_BUFFER_HEIGHT,
                        0.0f, 1.0f};
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }
}  // namespace

// All three viewports start as the full back buffer and the projection is built, so the getters
// return usable values before Init runs.
cDirect3D9Graphics::cDirect3D9Graphics() {
    m_activeViewport = FullViewport();
    m_pillarboxViewport = FullViewport();
    m_fullViewport = FullViewport();
    m_projection = BuildProjection();
}

// The device is released before the interface that created it, and each pointer is nulled after
// its release.
cDirect3D9Graphics::~cDirect3D9Graphics() {
    if (m_device) {
        m_device->Release();
        m_device = nullptr;
    }
    if (m_direct3d) {
        m_direct3d->Release();
        m_direct3d = nullptr;
    }
}

int cDirect3D9Graphics::ComputePillarbox(UINT desktopWidth, UINT desktopHeight, D3DVIEWPORT9* pillarbox) {
    D3DVIEWPORT9 viewport = FullViewport();
    // Starts as narrow with the full viewport, which is also the answer for a zero width or
    // height.
    int wide = 0;
    // r = (4/3) / (width / height), in floating point: whole-number division would call every 16:9
    // desktop narrow. Written as 4h / 3w so that the common ratios come out exact.
    if (desktopWidth > 0 && desktopHeight > 0) {
        double r = (4.0 * desktopHeight) / (3.0 * desktopWidth);
        // Threshold 0.95 means a desktop must be about 5% wider than 4:3 to count as wide: 4:3
        // itself gives r = 1 and 5:4 (1280x1024) gives r = 4096/3840 ≈ 1.07, and both keep the
        // full viewport.
        if (r <= 0.95) {
            wide = 1;
            // The width works out to 800·r, the share of the back buffer a 4:3 picture fills on
            // this desktop. For example, 1920x1080 gives r = 0.75, width 600 and X = (800 − 600) /
            // 2 = 100, while 1280x800 gives r ≈ 0.833, width 666 after truncation and X = 67.
            UINT width = static_cast<UINT>((3200.0 * desktopHeight) / (3.0 * desktopWidth));
            width = std::min(width, BACK_BUFFER_WIDTH);
            viewport.Width = width;
            viewport.X = (BACK_BUFFER_WIDTH - width) / 2;
        }
    }
    // A null pointer skips the copy, but the return value still reports the test.
    if (pillarbox) *pillarbox = viewport;
    return wide;
}

UINT cDirect3D9Graphics::ChooseRefreshRate(const UINT* rates800x600, int rateCount, int modeCount,
                                           UINT desktopRefresh) {
    // Starts at 60, so a display that lists only lower 800x600 rates still asks for 60.
    UINT best = kDefaultRefresh;
    if (modeCount > 0 && rates800x600) {
        for (int i = 0; i < rateCount; ++i) best = std::max(best, rates800x600[i]);
    }
    // A rate above the desktop's becomes 0, which Direct3D takes as its default rate. With rates
    // {60, 75, 85}, a 75 Hz desktop gives 0 and an 85 Hz desktop gives 85; with no listed rate, a
    // 60 Hz desktop gives 60.
    return best > desktopRefresh ? 0 : best;
}

UINT cDirect3D9Graphics::FindRefreshRate(D3DFORMAT format, UINT desktopRefresh) {
    // A mode count of 0 is logged but not fatal; ChooseRefreshRate then falls back to 60.
    UINT modeCount = m_direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
    if (modeCount == 0) LogError("cDirect3D9Graphics", 365);
    // Room for 256 matching rates; enumeration stops once the array is full, and modes that fail
    // to enumerate are skipped.
    UINT rates[256];
    int rateCount = 0;
    for (UINT i = 0; i < modeCount && rateCount < 256; ++i) {
        D3DDISPLAYMODE mode{};
        if (FAILED(m_direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &mode))) continue;
        // Only exact 800x600 modes count, whatever their rate.
        if (mode.Width == BACK_BUFFER_WIDTH && mode.Height == BACK_BUFFER_HEIGHT) rates[rateCount++] = mode.RefreshRate;
    }
    return ChooseRefreshRate(rates, rateCount, static_cast<int>(modeCount), desktopRefresh);
}

D3DXMATRIX cDirect3D9Graphics::BuildProjection() {
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, FIELD_OF_VIEW, ASPECT, NEAR_PLANE, FAR_PLANE);
    return projection;
}

bool cDirect3D9Graphics::Init(HWND window, bool fullscreen) {
    // 1. The interface.
    m_window = window;
    // The global is set before anything can throw, so it names the window even when device
    // creation fails.
    g_mainWindow = window;
    m_direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_direct3d) throw cException(kE001);

    // 2. Some back-buffer pair must exist in full screen.
    auto supported = [this](D3DFORMAT display, D3DFORMAT back) {
        // FALSE asks about full-screen use, so Init needs one such pair even for a windowed start.
        return SUCCEEDED(m_direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, display, back, FALSE));
    };
    if (!supported(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8) && !supported(D3DFMT_R5G6B5, D3DFMT_R5G6B5))
        throw cException(kE002);

    // 3. The window as it is now.
    m_fullscreen = fullscreen;
    ::GetWindowRect(window, &m_windowRect);
    // Only Init reads the client rectangle, and SetPresentMode sizes every windowed back buffer
    // from it.
    GetClientRect(window, &m_clientRect);
    RefreshWindowInfo();
    // A full-screen start switches the window to the popup style before the device is made.
    if (fullscreen) SetWindowStyle(false);

    // 4. Capabilities and the desktop mode.
    if (FAILED(m_direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &m_caps))) throw cException(kE003);
    // m_renderSize holds the desktop mode only until SetPresentMode overwrites it with the
    // back-buffer size; desktop keeps the copy that the pillarbox test and the format and refresh
    // choices use.
    if (FAILED(m_direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_renderSize))) throw cException(kE004);
    const D3DDISPLAYMODE desktop = m_renderSize;

    // 5. Wide display and the pillarbox viewport.
    m_wideDisplay = ComputePillarbox(desktop.Width, desktop.Height, &m_pillarboxViewport);
    // m_fullscreen is already set, so a full-screen start on a wide display takes the pillarbox
    // viewport here, while a windowed start keeps the full viewport.
    SetWidescreenMode(m_wideDisplay);

    // 6. Present parameters.
    memset(&m_presentParams, 0, sizeof(m_presentParams));
    // Two back buffers with flip swapping, no depth buffer since depth testing stays off, and one
    // present per vertical retrace, which the adapter must support or Init throws.
    m_presentParams.BackBufferCount = 2;
    m_presentParams.SwapEffect = D3DSWAPEFFECT_FLIP;
    m_presentParams.hDeviceWindow = window;
    m_presentParams.EnableAutoDepthStencil = FALSE;
    m_presentParams.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    if (!(m_caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE)) throw cException(kE005);

    // 7. Back-buffer format.
    D3DFORMAT displayFormat;
    D3DFORMAT backFormat;
    // Preference order: 32-bit with alpha in the back buffer, then the desktop's own format for
    // both, then 16-bit 5-6-5.
    if (supported(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8)) {
        displayFormat = D3DFMT_X8R8G8B8;
        backFormat = D3DFMT_A8R8G8B8;
    } else if (supported(desktop.Format, desktop.Format)) {
        displayFormat = backFormat = desktop.Format;
    } else if (supported(D3DFMT_R5G6B5, D3DFMT_R5G6B5)) {
        displayFormat = backFormat = D3DFMT_R5G6B5;
    } else {
        throw cException(kE006);
    }

    // 8. Full-screen size and refresh rate.
    m_presentParams.BackBufferWidth = BACK_BUFFER_WIDTH;
    m_presentParams.BackBufferHeight = BACK_BUFFER_HEIGHT;
    m_presentParams.BackBufferFormat = backFormat;
    // The rate is searched by display format because adapter modes are listed by display format.
    // These full-screen values are what m_savedPresentParams keeps, taken before
    // SetPresentMode(false) can replace size and format with the window's.
    m_presentParams.FullScreen_RefreshRateInHz = FindRefreshRate(displayFormat, desktop.RefreshRate);

    // 9. Kept for the way back to full screen.
    m_savedPresentParams = m_presentParams;

    // 10. The mode asked for.
    SetPresentMode(fullscreen);

    // 11. The device: hardware vertex processing twice, then software.
    HRESULT hr = m_direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                          D3DCREATE_HARDWARE_VERTEXPROCESSING, &m_presentParams, &m_device);
    // The second attempt repeats the first with the same flags and parameters.
    if (FAILED(hr))
        hr = m_direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &m_presentParams, &m_device);
    if (FAILED(hr)) {
        // The count goes back to 2 before the software-vertex-processing attempt, whatever the
        // failed calls left in the parameters.
        m_presentParams.BackBufferCount = 2;
        hr = m_direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &m_presentParams, &m_device);
    }
    // A success code with a null device also counts as failure, and the message names the mode
    // that was asked for.
    if (FAILED(hr) || !m_device) {
        m_device = nullptr;
        throw cException(fullscreen ? kE007 : kE008);
    }

    // 12. The resource manager resets the device with our parameters.
    resourceManager::Instance()->Bind(m_device, &m_presentParams);
    // A windowed start always uses the full viewport, whatever the display.
    if (!fullscreen) SetWidescreenMode(0);

    // 13.
    ApplyRenderStates();
    RefreshWindowInfo();
    // Set only after every step succeeds; cFont::Create refuses to build fonts until then.
    m_initialized = true;
    return true;
}

void cDirect3D9Graphics::SetProjection() {
    m_projection = BuildProjection();
    // The matrix is rebuilt even without a device, so GetProjection stays current.
    if (m_device) m_device->SetTransform(D3DTS_PROJECTION, &m_projection);
}

void cDirect3D9Graphics::ApplyRenderStates() {
    if (!m_device) return;
    IDirect3DDevice9* d = m_device;
    // Flat drawing with no depth test, no lighting and no culling, so quads of either winding
    // show.
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Linear magnify and minify without mipmaps, with clamped addressing so edge texels do not
    // wrap onto the opposite side.
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Colour and alpha are both texture times vertex diffuse, so a vertex colour tints and fades
    // what is drawn.
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Source-alpha blending: result = src·a + dest·(1 − a).
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Where the adapter supports it, the alpha test passes only alpha of 1 or more, so fully
    // transparent texels never reach the blender.
    if (m_caps.AlphaCmpCaps & D3DPCMPCAPS_GREATEREQUAL) {
        d->SetRenderState(D3DRS_ALPHAREF, 1);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }
    // Projection and camera come last and are set again on every call, because a reset discards
    // transforms as well as states.
    SetProjection();
    m_camera.LookAt();
    m_camera.Apply(d);
}

int cDirect3D9Graphics::SetWidescreenMode(int mode) {
    // A negative request means the display's own wide/narrow value; anything above 1 is clamped to
    // 1.
    if (mode < 0) mode = m_wideDisplay;
    if (mode > 1) mode = 1;
    if (mode == 0) {
        m_activeViewport = m_fullViewport;
        m_widescreenMode = 0;
    } else if (m_fullscreen && m_wideDisplay == 1) {
        m_activeViewport = m_pillarboxViewport;
        m_widescreenMode = 1;
    }
    return mode;
}

void cDirect3D9Graphics::SetWindowStyle(bool windowed) {
    if (!windowed) {
        // Full screen only swaps the style; no window size is computed.
        SetWindowLongW(m_window, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
        return;
    }
    SetWindowLongW(m_window, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
    RECT frame{0, 0, static_cast<LONG>(BACK_BUFFER_WIDTH), static_cast<LONG>(BACK_BUFFER_HEIGHT)};
    // Grows an 800x600 client area to the outer window size for this style and applies it to
    // m_windowRect, keeping its top-left corner. The window itself is placed later by
    // ToggleFullscreen's SetWindowPos.
    AdjustWindowRect(&frame, kWindowedStyle, FALSE);
    m_windowRect.right = m_windowRect.left + Width(frame);
    m_windowRect.bottom = m_windowRect.top + Height(frame);
    RECT client{};
    GetClientRect(m_window, &client);
    // A client size other than 800x600 is only logged.
    if (Width(client) != static_cast<LONG>(BACK_BUFFER_WIDTH)) LogError("cDirect3D9Graphics", 822);
    if (Height(client) != static_cast<LONG>(BACK_BUFFER_HEIGHT)) LogError("cDirect3D9Graphics", 827);
}

void cDirect3D9Graphics::BuildPresentParams(bool fullscreen) {
    // Rebuilt from zero each time so no field of the previous mode carries over; only the
    // presentation interval comes from the saved copy.
    memset(&m_presentParams, 0, sizeof(m_presentParams));
    m_presentParams.BackBufferCount = 2;
    m_presentParams.SwapEffect = D3DSWAPEFFECT_FLIP;
    m_presentParams.hDeviceWindow = m_window;
    m_presentParams.PresentationInterval = m_savedPresentParams.PresentationInterval;
    m_presentParams.EnableAutoDepthStencil = FALSE;
    SetPresentMode(fullscreen);
}

void cDirect3D9Graphics::SetPresentMode(bool fullscreen) {
    if (fullscreen) {
        // Full screen takes back the size, format and rate Init found, and the render size follows
        // them.
        m_presentParams.BackBufferWidth = m_savedPresentParams.BackBufferWidth;
        m_presentParams.BackBufferHeight = m_savedPresentParams.BackBufferHeight;
        m_presentParams.BackBufferFormat = m_savedPresentParams.BackBufferFormat;
        m_presentParams.FullScreen_RefreshRateInHz = m_savedPresentParams.FullScreen_RefreshRateInHz;
        m_presentParams.Windowed = FALSE;
        m_renderSize.Width = m_savedPresentParams.BackBufferWidth;
        m_renderSize.Height = m_savedPresentParams.BackBufferHeight;
        m_renderSize.RefreshRate = m_savedPresentParams.FullScreen_RefreshRateInHz;
    } else {
        // A window's back buffer matches the client rectangle read at Init. D3DFMT_UNKNOWN takes
        // the desktop's format, and the rate must be 0 in windowed mode.
        m_presentParams.BackBufferWidth = static_cast<UINT>(Width(m_clientRect));
        m_presentParams.BackBufferHeight = static_cast<UINT>(Height(m_clientRect));
        m_presentParams.BackBufferFormat = D3DFMT_UNKNOWN;
        m_presentParams.FullScreen_RefreshRateInHz = 0;
        m_presentParams.Windowed = TRUE;
        // The render size follows the window's back buffer; its refresh rate keeps the last
        // full-screen value.
        m_renderSize.Width = m_presentParams.BackBufferWidth;
        m_renderSize.Height = m_presentParams.BackBufferHeight;
    }
}

bool cDirect3D9Graphics::ToggleFullscreen() {
    // Read before m_fullscreen flips: true means going from full screen to a window.
    const bool goingWindowed = m_fullscreen;
    if (goingWindowed) {
        SetWindowStyle(true);
    } else {
        // Remember where the window stood, to come back to it.
        ::GetWindowRect(m_window, &m_windowRect);
        SetWindowStyle(false);
    }

    // From here on m_fullscreen holds the new mode, also when the reset below fails.
    m_fullscreen = !m_fullscreen;
    BuildPresentParams(m_fullscreen);

    resourceManager* manager = resourceManager::Instance();
    // The manager's OnLostDevice comes before Reset, and its OnResetDevice only after a successful
    // one, the order Direct3D 9 needs for resources that hold device memory.
    manager->OnLostDevice();
    HRESULT hr = manager->Reset();
    // Runs before the failure check, so the projection is rebuilt whether or not the reset
    // succeeds.
    SetProjection();
    if (FAILED(hr)) {
        LogError("cDirect3D9Graphics", goingWindowed ? 634 : 680);
        return false;
    }
    manager->OnResetDevice();

    if (goingWindowed) {
        // The window returns to the rectangle saved before the last switch to full screen, sized
        // by SetWindowStyle, and leaves the topmost band.
        if (!SetWindowPos(m_window, HWND_NOTOPMOST, m_windowRect.left, m_windowRect.top, Width(m_windowRect),
                          Height(m_windowRect), SWP_SHOWWINDOW))
            LogError("cDirect3D9Graphics", 643);
        SetWidescreenMode(0);
    } else if (m_wideDisplay == 1) {
        SetWidescreenMode(1);
    }

    // The fixed states go back on the reset device, followed by a fresh read of the window
    // information.
    ApplyRenderStates();
    RefreshWindowInfo();
    return true;
}

HRESULT cDirect3D9Graphics::ResetDevice() {
    // Resizes the window to the stored rectangle without moving it, before the reset.
    if (!SetWindowPos(m_window, HWND_NOTOPMOST, 0, 0, Width(m_windowRect), Height(m_windowRect),
                      SWP_NOMOVE | SWP_SHOWWINDOW))
        LogError("cDirect3D9Graphics", 703);

    resourceManager* manager = resourceManager::Instance();
    manager->OnLostDevice();
    HRESULT hr = manager->Reset();
    // On failure nothing after the reset runs: the manager's resources stay lost and the failing
    // code is returned.
    if (FAILED(hr)) {
        LogError("cDirect3D9Graphics", 718);
        return hr;
    }
    SetProjection();
    manager->OnResetDevice();
    ApplyRenderStates();
    RefreshWindowInfo();
    return hr;
}

void cDirect3D9Graphics::RefreshWindowInfo() {
    if (!m_window) return;
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    // A failed query keeps the previous information.
    if (::GetWindowInfo(m_window, &info)) m_windowInfo = info;
}

void cDirect3D9Graphics::LogAdapterInfo() {
    cLogger* log = cLogger::Instance();
    log->Log(L"Here is the video adapter log:");
    if (!m_direct3d) {
        log->Log(L"The DX9 interface was not initialized");
        log->Log(L"End video adapter log:");
        return;
    }
    D3DADAPTER_IDENTIFIER9 id{};
    if (FAILED(m_direct3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id))) {
        log->Log(L"Cannot retrieve adapter identifier.");
    } else {
        // The fields are fixed-size buffers: never read past them, even without a terminator.
        auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
        std::string driver = text(id.Driver, sizeof(id.Driver));
        std::string description = text(id.Description, sizeof(id.Description));
        std::string deviceName = text(id.DeviceName, sizeof(id.DeviceName));
        // Each string is converted from UTF-8 to wide text and logged only when it fits its limit.
        if (driver.size() <= kMaxDriverName) log->LogString(L"Driver name:", platform::Utf8ToWide(driver).c_str());
        if (description.size() <= kMaxAdapterText)
            log->LogString(L"Device description:", platform::Utf8ToWide(description).c_str());
        if (deviceName.size() <= kMaxAdapterText)
            log->LogString(L"Device name:", platform::Utf8ToWide(deviceName).c_str());
    }
    // Texture memory is reported only when a device exists, cast to int.
    if (m_device)
        log->LogInt(L"Tex mem. available:", static_cast<int>(m_device->GetAvailableTextureMem()));
    else
        log->Log(L"The D3D Device was not initialized");
    log->Log(L"End video adapter log:");
}

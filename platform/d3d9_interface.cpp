// The Direct3D interface object: one adapter (SDL's display 0), its modes and what it supports.
#include <algorithm>
#include <cstring>
#include <tuple>
#include "platform/d3d_internal.h"
#include "platform/sdl_bridge.h"

namespace platform::d3d {

namespace {

D3DFORMAT FormatOfSdlMode(Uint32 format) {
    return SDL_BITSPERPIXEL(format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}

// SDL reports 0 when it does not know the rate; Windows would say 60 for such a desktop.
UINT RefreshOf(int rate) { return rate > 0 ? (UINT)rate : 60u; }

// Copies at most size - 1 characters and always writes a terminator, so a longer name is cut short
// instead of overrunning the field; a null text gives an empty string. size must be at least 1,
// since size - 1 would wrap at zero.
void CopyText(char* out, size_t size, const char* text) {
    std::strncpy(out, text ? text : "", size - 1);
    out[size - 1] = 0;
}

// Each instance holds one use of SDL's video subsystem. CreateSdlDirect3D9 initialises it before
// constructing, and the destructor quits it, so SDL's own count keeps video running while any
// interface is alive. Every adapter index other than 0 is refused.
class Direct3D9 final : public IDirect3D9 {
public:
    D3DLAYER_REFCOUNT
    Direct3D9() = default;

    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) override {
        if (adapter != 0 || !id) return D3DERR_INVALIDCALL;
        // The whole identifier is zeroed first, so every field not filled below (ids, GUID) reads
        // as zero.
        std::memset(id, 0, sizeof(*id));
        CopyText(id->Driver, sizeof(id->Driver), SDL_GetCurrentVideoDriver());
        // The renderer a device draws with; before there is one, SDL's first choice.
        std::string description = "SDL renderer";
        SDL_RendererInfo info{};
        if (const char* inUse = RendererInUse())
            description += std::string(" ") + inUse;
        else if (SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 && info.name)
            description += std::string(" ") + info.name;
        CopyText(id->Description, sizeof(id->Description), description.c_str());
        CopyText(id->DeviceName, sizeof(id->DeviceName), SDL_GetDisplayName(0));
        return D3D_OK;
    }

    // Another adapter gives a count of 0 rather than an error. The list is rebuilt from SDL on
    // each call, so indices taken from here match EnumAdapterModes only while SDL's mode list
    // stays the same.
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        return adapter == 0 ? (UINT)Modes(format).size() : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) override {
        if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
        std::vector<D3DDISPLAYMODE> modes = Modes(format);
        if (index >= modes.size()) return D3DERR_INVALIDCALL;
        *mode = modes[index];
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return D3DERR_NOTAVAILABLE;
        *mode = D3DDISPLAYMODE{(UINT)desktop.w, (UINT)desktop.h, RefreshOf(desktop.refresh_rate),
                               FormatOfSdlMode(desktop.format)};
        return D3D_OK;
    }

    // Only three pairs pass: an X8R8G8B8 display with an A8R8G8B8 or X8R8G8B8 back buffer, or
    // R5G6B5 with R5G6B5. The windowed flag is ignored.
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer, BOOL) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        bool ok = (display == D3DFMT_X8R8G8B8 && (backBuffer == D3DFMT_A8R8G8B8 || backBuffer == D3DFMT_X8R8G8B8)) ||
                  (display == D3DFMT_R5G6B5 && backBuffer == D3DFMT_R5G6B5);
        return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    // The usage argument is ignored. Only textures and surfaces in the three formats above pass,
    // on either supported display format.
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, DWORD, D3DRESOURCETYPE resource,
                              D3DFORMAT format) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        if (display != D3DFMT_X8R8G8B8 && display != D3DFMT_R5G6B5) return D3DERR_NOTAVAILABLE;
        if (resource != D3DRTYPE_TEXTURE && resource != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
        bool ok = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
        return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !caps) return D3DERR_INVALIDCALL;
        // Zeroing first means every cap not set below reports as unsupported or zero.
        std::memset(caps, 0, sizeof(*caps));
        caps->DeviceType = D3DDEVTYPE_HAL;
        caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
        caps->AlphaCmpCaps = D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL | D3DPCMPCAPS_LESSEQUAL |
                             D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL | D3DPCMPCAPS_GREATEREQUAL |
                             D3DPCMPCAPS_ALWAYS;
        caps->MaxTextureWidth = caps->MaxTextureHeight = 8192;
        caps->MaxPrimitiveCount = 0xfffff;
        caps->MaxStreams = 1;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* params,
                         IDirect3DDevice9** device) override {
        // The out pointer is cleared before any check, so the caller sees null on every failure
        // path.
        if (device) *device = nullptr;
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !params || !device) return D3DERR_INVALIDCALL;
        // The device window wins over the focus window. Whichever is chosen must map to an SDL
        // window, or the call fails.
        HWND hwnd = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
        SDL_Window* window = platform::SdlWindowFromHwnd(hwnd);
        if (!window) return D3DERR_INVALIDCALL;
        return Device::Create(window, hwnd, false, params, device);
    }

private:
    ~Direct3D9() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // SDL's modes of display 0 in one format, without repeats, largest first as SDL lists them.
    static std::vector<D3DDISPLAYMODE> Modes(D3DFORMAT format) {
        std::vector<D3DDISPLAYMODE> modes;
        // A negative count from SDL, its failure value, runs the loop zero times and gives an
        // empty list.
        int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(0, i, &m) != 0 || FormatOfSdlMode(m.format) != format) continue;
            D3DDISPLAYMODE d{(UINT)m.w, (UINT)m.h, RefreshOf(m.refresh_rate), format};
            // Repeats are judged on size and rate only. So SDL modes whose different pixel layouts
            // map to the same format, such as two 32-bit layouts at 1920x1080 and 60 Hz, collapse
            // into one entry.
            bool seen = std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& o) {
                return std::tie(o.Width, o.Height, o.RefreshRate) == std::tie(d.Width, d.Height, d.RefreshRate);
            });
            if (!seen) modes.push_back(d);
        }
        return modes;
    }
};

// When set, Direct3DCreate9 hands creation to this hook entirely, skipping its own SDK version
// check.
d3dtest::Direct3DCreateHook g_createHook = nullptr;

}  // namespace

IDirect3D9* CreateSdlDirect3D9() {
    // If video cannot be initialised, no interface is made, so the destructor's quit is always
    // paired with a successful init.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return new Direct3D9();
}

}  // namespace platform::d3d

namespace platform::d3dtest {
IDirect3D9* CreateSdlDirect3D9() { return platform::d3d::CreateSdlDirect3D9(); }
void SetDirect3DCreateHook(Direct3DCreateHook hook) { platform::d3d::g_createHook = hook; }
}  // namespace platform::d3dtest

// Without a hook, the version must equal D3D_SDK_VERSION exactly; any other value gives null.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (platform::d3d::g_createHook) return platform::d3d::g_createHook(sdkVersion);
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return platform::d3d::CreateSdlDirect3D9();
}

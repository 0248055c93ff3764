// The Direct3D device over one SDL renderer: states, scenes, clear, present, reset and loss.
// A frame shown 1:1 is drawn straight into the window where that is the cheaper way (see
// WindowTakesFrames). Otherwise the back buffer is a target texture, and Present copies or scales
// it into the window, keeping the shape the device asked for.
#include <algorithm>
#include <cstring>
#include <utility>
#include "platform/d3d9_stretch.h"
#include "platform/d3d_internal.h"
#include "platform/sdl_bridge.h"

namespace platform::d3d {

namespace {
constexpr UINT kMaxBackBuffer = 8192;

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

bool IsDummyVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") == 0;
}

// Live devices, newest last, for the adapter's description of the renderer in use.
std::vector<Device*>& LiveDevices() {
    static std::vector<Device*> devices;
    return devices;
}

// A state call as the test recorder keeps it: the state's place (a, b) and its value.
void RecordStateCall(d3dtest::CallKind kind, DWORD a, DWORD b, DWORD value) {
    if (!Recorder()) return;
    d3dtest::RecordedCall c{kind};
    c.a = a;
    c.b = b;
    c.value = value;
    Record(std::move(c));
}

// Texture stage and sampler states are kept for stage 0 only, the one the game uses; the others
// take any value and read back 0.
template <size_t N>
HRESULT SetStageZeroState(DWORD (&table)[N], DWORD stage, DWORD type, DWORD value) {
    if (type >= N) return D3DERR_INVALIDCALL;
    if (stage == 0) table[type] = value;
    return D3D_OK;
}

template <size_t N>
HRESULT GetStageZeroState(const DWORD (&table)[N], DWORD stage, DWORD type, DWORD* value) {
    if (!value || type >= N) return D3DERR_INVALIDCALL;
    *value = stage == 0 ? table[type] : 0;
    return D3D_OK;
}
}  // namespace

void SetDefaultState(DeviceState& s, UINT width, UINT height) {
    std::fill(std::begin(s.renderStates), std::end(s.renderStates), 0u);
    s.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;  // no automatic depth buffer
    s.renderStates[D3DRS_FILLMODE] = 3;
    s.renderStates[D3DRS_SHADEMODE] = 2;
    s.renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    s.renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
    s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    s.renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    s.renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    s.renderStates[D3DRS_ALPHAREF] = 0;
    s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    s.renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
    s.renderStates[D3DRS_CLIPPING] = TRUE;
    s.renderStates[D3DRS_LIGHTING] = TRUE;
    s.renderStates[D3DRS_COLORVERTEX] = TRUE;
    s.renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    std::fill(std::begin(s.samplerStates), std::end(s.samplerStates), 0u);
    s.samplerStates[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    s.samplerStates[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    s.samplerStates[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    s.samplerStates[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    s.samplerStates[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    s.samplerStates[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    std::fill(std::begin(s.stageStates), std::end(s.stageStates), 0u);
    s.stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    s.stageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s.stageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s.stageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    s.stageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s.stageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    s.world = s.view = s.projection = Identity();
    s.viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
    s.texture.Reset();
    s.stream.Reset();
    s.streamOffset = s.streamStride = 0;
    s.fvf = 0;
}

namespace {

// Whether a lock of a streaming texture hands out the texels it holds (SDL promises only a buffer to
// write): the software renderer's does, and this checks it rather than assume it.
bool LockReadsTexels(SDL_Renderer* renderer) {
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 2, 1);
    if (!probe) return false;
    const uint32_t written[2] = {0x12345678u, 0x9abcdef0u};
    void* pixels = nullptr;
    int pitch = 0;
    bool same = SDL_UpdateTexture(probe, nullptr, written, (int)sizeof written) == 0 &&
                SDL_LockTexture(probe, nullptr, &pixels, &pitch) == 0;
    if (same) {
        same = std::memcmp(pixels, written, sizeof written) == 0;
        SDL_UnlockTexture(probe);
    }
    SDL_DestroyTexture(probe);
    return same;
}

}  // namespace

Device* AsDevice(IDirect3DDevice9* device) { return dynamic_cast<Device*>(device); }
Texture* AsTexture(IDirect3DBaseTexture9* texture) { return dynamic_cast<Texture*>(texture); }

// ---------------------------------------------------------------------------------------------
// Creation and destruction

HRESULT Device::Create(SDL_Window* window, HWND hwnd, bool ownsWindow, D3DPRESENT_PARAMETERS* params,
                       IDirect3DDevice9** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!window || !params) return D3DERR_INVALIDCALL;
    if (SDL_GetRenderer(window)) return D3DERR_NOTAVAILABLE;  // one device per window
    Device* d = new Device();
    d->window_ = window;
    d->hwnd_ = hwnd;
    d->ownsWindow_ = ownsWindow;
    d->vsync_ = params->PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE && !IsDummyVideo();
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (d->vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
    d->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!d->renderer_ || !SDL_RenderTargetSupported(d->renderer_)) {
        d->ownsWindow_ = false;  // the caller keeps its window on failure
        d->Release();
        return D3DERR_NOTAVAILABLE;
    }
    SDL_RendererInfo info{};
    d->software_ = SDL_GetRendererInfo(d->renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    d->windowSharesFormat_ = SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_ARGB8888;
    d->texelsReadable_ = d->software_ && SdlDrawsTrianglesAlike() && LockReadsTexels(d->renderer_);
    LiveDevices().push_back(d);
    HRESULT hr = d->ApplyParameters(params, false);
    if (FAILED(hr)) {
        d->ownsWindow_ = false;
        d->Release();
        return hr;
    }
    SDL_AddEventWatch(&Device::EventWatch, d);
    *out = d;
    return D3D_OK;
}

const char* RendererInUse() {
    for (auto it = LiveDevices().rbegin(); it != LiveDevices().rend(); ++it) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo((*it)->Renderer(), &info) == 0 && info.name) return info.name;
    }
    return nullptr;
}

Device::~Device() {
    std::vector<Device*>& live = LiveDevices();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    SDL_DelEventWatch(&Device::EventWatch, this);
    state_.texture.Reset();
    state_.stream.Reset();
    // Textures may outlive the device: they keep their pixels and lose their SDL side.
    for (Texture* t : textures_) {
        t->DestroySdlTextures();
        t->Detach();
    }
    textures_.clear();
    if (white_) SDL_DestroyTexture(white_);
    DropShownTexture();
    DropTurnedTexture();
    if (backBuffer_) SDL_DestroyTexture(backBuffer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (hwnd_ && mappingSet_) platform::ClearClientMapping(hwnd_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
}

HRESULT Device::ApplyParameters(D3DPRESENT_PARAMETERS* params, bool resetting) {
    D3DPRESENT_PARAMETERS p = *params;
    if (p.Windowed && p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
    const bool sizeFromWindow = p.Windowed && (p.BackBufferWidth == 0 || p.BackBufferHeight == 0);
    if ((!sizeFromWindow && (p.BackBufferWidth == 0 || p.BackBufferHeight == 0)) ||
        p.BackBufferWidth > kMaxBackBuffer || p.BackBufferHeight > kMaxBackBuffer)
        return D3DERR_INVALIDCALL;
    if (p.BackBufferFormat != D3DFMT_A8R8G8B8 && p.BackBufferFormat != D3DFMT_X8R8G8B8 &&
        p.BackBufferFormat != D3DFMT_R5G6B5)
        return D3DERR_INVALIDCALL;

    if (!ownsWindow_) {
        HRESULT hr = ApplyFullScreen(!p.Windowed);
        if (FAILED(hr)) return hr;
    }
    // A window's back buffer is its client area, as it is once out of full screen.
    if (sizeFromWindow) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (p.BackBufferWidth == 0) p.BackBufferWidth = (UINT)std::max(w, 1);
        if (p.BackBufferHeight == 0) p.BackBufferHeight = (UINT)std::max(h, 1);
        if (p.BackBufferWidth > kMaxBackBuffer || p.BackBufferHeight > kMaxBackBuffer) return D3DERR_INVALIDCALL;
    }

    bool sizeChanged = p.BackBufferWidth != params_.BackBufferWidth || p.BackBufferHeight != params_.BackBufferHeight;
    params_ = p;
    *params = p;  // Windows writes the sizes it chose back into the caller's record
    if (!backBuffer_ || sizeChanged || lost_) {
        if (!CreateBackBuffer()) return D3DERR_OUTOFVIDEOMEMORY;
    }
    SetDefaultState(state_, params_.BackBufferWidth, params_.BackBufferHeight);
    if (resetting) {
        bool vsync = p.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE && !IsDummyVideo();
        if (vsync != vsync_ && SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) == 0) vsync_ = vsync;
    }
    // The window may have changed its size with the mode.
    ChooseTarget();
    return D3D_OK;
}

// Full screen is the desktop mode with the back buffer scaled over it: a wide monitor shows the
// 800x600 picture stretched, as a real 800x600 display mode would.
HRESULT Device::ApplyFullScreen(bool fullScreen) {
    Uint32 want = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    Uint32 have = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (want == have) return D3D_OK;
    if (fullScreen) {
        // Without a window manager nobody gives the window the display's size, while SDL takes it
        // to have it and draws that large: the picture came out cropped. Ask for the size first
        // (a window manager then makes it full screen as always).
        SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
        SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
        windowedPlaceKept_ = true;
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, want) != 0) return D3DERR_NOTAVAILABLE;
    if (!fullScreen && windowedPlaceKept_) {
        // SDL gives back the size asked for above; the window had its own before.
        SDL_SetWindowSize(window_, windowedPlace_.w, windowedPlace_.h);
        SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
        windowedPlaceKept_ = false;
    }
    return D3D_OK;
}

bool Device::CreateBackBuffer() {
    if (backBuffer_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(backBuffer_);
    }
    backBuffer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    (int)params_.BackBufferWidth, (int)params_.BackBufferHeight);
    if (!backBuffer_) return false;
    SDL_SetRenderTarget(renderer_, backBuffer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    ChooseTarget();
    return true;
}

void Device::WindowOutputSize(int* width, int* height) {
    // SDL answers with the target texture's size while one is set.
    SDL_SetRenderTarget(renderer_, nullptr);
    *width = *height = 0;
    SDL_GetRendererOutputSize(renderer_, width, height);
}

void Device::ChooseTarget() {
    int ow = 0, oh = 0;
    WindowOutputSize(&ow, &oh);
    SDL_Rect picture = PictureRect(ow, oh);
    toWindow_ = WindowTakesFrames() && backBuffer_ && picture.x == 0 && picture.y == 0 &&
                picture.w == (int)params_.BackBufferWidth && picture.h == (int)params_.BackBufferHeight &&
                ow == picture.w && oh == picture.h;
    BindBackBuffer();
    UpdateClientMapping(picture, ow, oh);
}

bool Device::WindowTakesFrames() const {
    // SDL's software renderer draws many things (rotated pictures, among others) through a slow
    // per-pixel path when the window's pixel format differs from the pictures': there, drawing into
    // the back buffer texture and copying it over costs less than drawing into the window. The
    // display mode's format stands for the window surface's (they agree on the drivers a software
    // renderer meets: X11 and the dummy one); a wrong guess costs speed, not pixels.
    return !software_ || windowSharesFormat_ || SoftwareDrawsIntoWindow();
}

void Device::BindBackBuffer() {
    if (renderer_ && backBuffer_) SDL_SetRenderTarget(renderer_, toWindow_ ? nullptr : backBuffer_);
}

SDL_Rect Device::PictureRect(int ow, int oh) const {
    SDL_Rect whole{0, 0, ow, oh};
    // The shape asked for: the engine computes its 4:3 pillarbox for the adapter's desktop mode,
    // so a full-screen picture keeps that shape whatever size the window really has.
    long long shapeW = params_.BackBufferWidth, shapeH = params_.BackBufferHeight;
    SDL_DisplayMode desktop{};
    if (!params_.Windowed && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        shapeW = desktop.w;
        shapeH = desktop.h;
    }
    if (ow <= 0 || oh <= 0 || shapeW <= 0 || shapeH <= 0) return whole;
    SDL_Rect r = whole;
    if ((long long)ow * shapeH > (long long)oh * shapeW) {
        r.w = (int)((oh * shapeW + shapeH / 2) / shapeH);  // wider than the shape: bars left and right
        r.x = (ow - r.w) / 2;
    } else {
        r.h = (int)((ow * shapeH + shapeW / 2) / shapeW);  // taller: bars above and below
        r.y = (oh - r.h) / 2;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Loss and reset

int SDLCALL Device::EventWatch(void* userdata, SDL_Event* event) {
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET)
        static_cast<Device*>(userdata)->sdlReportedLoss_ = true;
    return 0;
}

void Device::MarkLostFromSdl() {
    if (sdlReportedLoss_.exchange(false) && !lost_) {
        lost_ = true;
        lostReported_ = false;
    }
}

bool Device::IsLost() {
    MarkLostFromSdl();
    return lost_;
}

void Device::InjectLoss() {
    // As after a real device reset: SDL's textures are gone, including the back buffer.
    for (Texture* t : textures_) t->DestroySdlTextures();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    DropShownTexture();
    DropTurnedTexture();
    if (backBuffer_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(backBuffer_);
        backBuffer_ = nullptr;
    }
    toWindow_ = false;
    sdlReportedLoss_ = true;
}

HRESULT Device::TestCooperativeLevel() {
    MarkLostFromSdl();
    if (!lost_) return D3D_OK;
    if (!lostReported_) {
        lostReported_ = true;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* params) {
    if (Recorder()) Record({d3dtest::CallKind::Reset});
    if (!params) return D3DERR_INVALIDCALL;
    MarkLostFromSdl();
    bool wasLost = lost_;
    inScene_ = false;
    HRESULT hr = ApplyParameters(params, true);
    if (FAILED(hr)) return hr;
    if (wasLost) {
        if (white_) SDL_DestroyTexture(white_);
        white_ = nullptr;
        DropShownTexture();
        DropTurnedTexture();
        // Whatever SDL lost is rebuilt from the CPU copies.
        for (Texture* t : textures_) {
            t->DestroySdlTextures();
            if (t->SdlTexture(false)) ++texturesRebuilt_;
        }
    }
    lost_ = false;
    lostReported_ = false;
    whiteInFrame_ = false;
    refusedBlends_.clear();
    acceptedBlends_.clear();
    return D3D_OK;
}

UINT Device::GetAvailableTextureMem() { return 512u * 1024u * 1024u; }

// ---------------------------------------------------------------------------------------------
// Scenes, clear, present

HRESULT Device::BeginScene() {
    if (Recorder()) Record({d3dtest::CallKind::BeginScene});
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (Recorder()) Record({d3dtest::CallKind::EndScene});
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float, DWORD) {
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::Clear};
        c.a = flags;
        c.b = count;
        c.value = colour;
        Record(std::move(c));
    }
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    if (IsLost() || !(flags & D3DCLEAR_TARGET) || PixelsSkipped()) return D3D_OK;
    const D3DVIEWPORT9& vp = state_.viewport;
    SDL_Rect view{(int)vp.X, (int)vp.Y, (int)vp.Width, (int)vp.Height};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, (colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff, colour >> 24);
    auto fill = [&](const SDL_Rect& r) {
        SDL_Rect out;
        if (SDL_IntersectRect(&r, &view, &out)) SDL_RenderFillRect(renderer_, &out);
    };
    if (count == 0) {
        fill(view);
    } else {
        for (DWORD i = 0; i < count; ++i)
            fill(SDL_Rect{rects[i].x1, rects[i].y1, rects[i].x2 - rects[i].x1, rects[i].y2 - rects[i].y1});
    }
    return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
    if (Recorder()) Record({d3dtest::CallKind::Present});
    if (IsLost()) return D3DERR_DEVICELOST;
    if (!backBuffer_) return D3DERR_INVALIDCALL;
    if (whiteInFrame_) ++whiteFrames_;
    whiteInFrame_ = false;
    if (PixelsSkipped()) {
        ChooseTarget();  // the frames drawn again later go where they belong
        return D3D_OK;
    }
    int ow = 0, oh = 0;
    WindowOutputSize(&ow, &oh);
    SDL_Rect picture = PictureRect(ow, oh);
    if (!toWindow_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // Only the bars beside a picture that does not fill the window need clearing.
        if (picture.w != ow || picture.h != oh) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        bool scaled = picture.w != (int)params_.BackBufferWidth || picture.h != (int)params_.BackBufferHeight;
        // The stretch's texture is not kept for a window that shows the picture 1:1 again.
        if (!scaled && shown_) DropShownTexture();
        if (!(scaled && software_ && PresentStretched(picture))) {
            SDL_SetTextureBlendMode(backBuffer_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(backBuffer_, scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_RenderCopy(renderer_, backBuffer_, nullptr, &picture);
        }
    }
    SDL_RenderPresent(renderer_);
    ChooseTarget();
    MarkLostFromSdl();
    return lost_ ? D3DERR_DEVICELOST : D3D_OK;
}

bool Device::PresentStretched(const SDL_Rect& picture) {
    const int width = (int)params_.BackBufferWidth, height = (int)params_.BackBufferHeight;
    if (picture.w <= 0 || picture.h <= 0 || width <= 0 || height <= 0) return false;
    int shownW = 0, shownH = 0;
    if (shown_ && (SDL_QueryTexture(shown_, nullptr, nullptr, &shownW, &shownH) != 0 || shownW != picture.w ||
                   shownH != picture.h))
        DropShownTexture();
    if (!shown_) {
        // In the window's own format the copy into it is a plain one.
        const Uint32 format = SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                           : SDL_PIXELFORMAT_ARGB8888;
        shown_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, picture.w, picture.h);
        if (!shown_) return false;
        SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
    }
    shownSource_.resize((size_t)width * height);
    SDL_SetRenderTarget(renderer_, backBuffer_);
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shownSource_.data(), width * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    if (!read || SDL_LockTexture(shown_, nullptr, &pixels, &pitch) != 0) return false;
    StretchLinear(shownSource_.data(), width, height, (size_t)width, static_cast<uint32_t*>(pixels), picture.w,
                  picture.h, (size_t)pitch / 4);
    SDL_UnlockTexture(shown_);
    return SDL_RenderCopy(renderer_, shown_, nullptr, &picture) == 0;
}

void Device::DropShownTexture() {
    if (shown_) SDL_DestroyTexture(shown_);
    shown_ = nullptr;
    shownSource_.clear();
    shownSource_.shrink_to_fit();
}

// The system layer turns mouse positions back into back-buffer pixels while the picture is scaled
// or moved; mouse positions are in window units, which may differ from output pixels.
void Device::UpdateClientMapping(const SDL_Rect& picture, int ow, int oh) {
    if (!hwnd_) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect mapping = picture;
    if (ow > 0 && oh > 0 && (ww != ow || wh != oh)) {
        mapping.x = (int)((long long)picture.x * ww / ow);
        mapping.y = (int)((long long)picture.y * wh / oh);
        mapping.w = (int)((long long)picture.w * ww / ow);
        mapping.h = (int)((long long)picture.h * wh / oh);
    }
    bool oneToOne = mapping.x == 0 && mapping.y == 0 && mapping.w == (int)params_.BackBufferWidth &&
                    mapping.h == (int)params_.BackBufferHeight;
    if (!oneToOne && (!mappingSet_ || !SDL_RectEquals(&mapping, &lastMapping_))) {
        platform::SetClientMapping(hwnd_, mapping, (int)params_.BackBufferWidth, (int)params_.BackBufferHeight);
        mappingSet_ = true;
        lastMapping_ = mapping;
    } else if (oneToOne && mappingSet_) {
        platform::ClearClientMapping(hwnd_);
        mappingSet_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Resources

HRESULT Device::CheckTextureDesc(UINT width, UINT height, UINT levels, D3DFORMAT format) {
    // One level only: the game asks for one, and nothing here draws with mipmaps.
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || levels > 1) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_R5G6B5)
        return D3DERR_INVALIDCALL;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        ((int)width > info.max_texture_width || (int)height > info.max_texture_height))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE*) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    HRESULT hr = CheckTextureDesc(width, height, levels, format);
    if (FAILED(hr)) return hr;
    PixelStore pixels((size_t)width * height, format == D3DFMT_A8R8G8B8 ? 0u : 0xff000000u);
    if (pixels.Failed()) return E_OUTOFMEMORY;
    *texture = new Texture(this, width, height, format, usage, pool, std::move(pixels));
    return D3D_OK;
}

HRESULT Device::CreatePictureTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                     IDirect3DTexture9** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    HRESULT hr = CheckTextureDesc(width, height, 1, format);
    if (FAILED(hr)) return hr;
    *texture = new Texture(this, width, height, format, 0, pool, PixelStore());
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD, DWORD fvf, D3DPOOL, IDirect3DVertexBuffer9** vertexBuffer,
                                   HANDLE*) {
    if (!vertexBuffer) return D3DERR_INVALIDCALL;
    *vertexBuffer = nullptr;
    if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
    *vertexBuffer = new VertexBuffer(this, length, fvf);
    return D3D_OK;
}

// ---------------------------------------------------------------------------------------------
// States

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SetTransform};
        c.a = type;
        c.matrix = *matrix;
        Record(std::move(c));
    }
    switch (type) {
    case D3DTS_WORLD: state_.world = *matrix; return D3D_OK;
    case D3DTS_VIEW: state_.view = *matrix; return D3D_OK;
    case D3DTS_PROJECTION: state_.projection = *matrix; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
    }
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    switch (type) {
    case D3DTS_WORLD: *matrix = state_.world; return D3D_OK;
    case D3DTS_VIEW: *matrix = state_.view; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = state_.projection; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
    }
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SetViewport};
        c.viewport = *viewport;
        Record(std::move(c));
    }
    // Windows refuses a viewport that leaves the render target.
    if (viewport->Width == 0 || viewport->Height == 0 ||
        (uint64_t)viewport->X + viewport->Width > params_.BackBufferWidth ||
        (uint64_t)viewport->Y + viewport->Height > params_.BackBufferHeight)
        return D3DERR_INVALIDCALL;
    state_.viewport = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    RecordStateCall(d3dtest::CallKind::SetRenderState, state, 0, value);
    if ((DWORD)state >= D3D_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    state_.renderStates[state] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || (DWORD)state >= D3D_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    *value = state_.renderStates[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SetTexture};
        c.a = stage;
        c.object = texture;
        Record(std::move(c));
    }
    if (stage != 0) return D3D_OK;
    if (texture && !AsTexture(texture)) return D3DERR_INVALIDCALL;
    state_.texture.Reset(texture);
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = stage == 0 ? state_.texture.Get() : nullptr;
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    RecordStateCall(d3dtest::CallKind::SetTextureStageState, stage, type, value);
    return SetStageZeroState(state_.stageStates, stage, type, value);
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    return GetStageZeroState(state_.stageStates, stage, type, value);
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    RecordStateCall(d3dtest::CallKind::SetSamplerState, sampler, type, value);
    return SetStageZeroState(state_.samplerStates, sampler, type, value);
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    return GetStageZeroState(state_.samplerStates, sampler, type, value);
}

HRESULT Device::SetFVF(DWORD fvf) {
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SetFVF};
        c.value = fvf;
        Record(std::move(c));
    }
    state_.fvf = fvf;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = state_.fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                                UINT stride) {
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SetStreamSource};
        c.a = streamNumber;
        c.b = stride;
        c.value = offsetInBytes;
        c.object = streamData;
        Record(std::move(c));
    }
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    if (streamData && !dynamic_cast<VertexBuffer*>(streamData)) return D3DERR_INVALIDCALL;
    state_.stream.Reset(streamData);
    state_.streamOffset = offsetInBytes;
    state_.streamStride = stride;
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    auto* vb = static_cast<VertexBuffer*>(state_.stream.Get());
    UINT stride = state_.streamStride;
    uint64_t first = (uint64_t)state_.streamOffset + (uint64_t)startVertex * stride;
    uint64_t vertexCount = (uint64_t)primitiveCount * 3;
    bool valid = type == D3DPT_TRIANGLELIST && inScene_ && vb && stride > 0 &&
                 stride >= VertexSizeOfFvf(state_.fvf) && first + vertexCount * stride <= vb->Data().size();
    std::vector<SourceVertex>& vertices = sourceScratch_;
    vertices.clear();
    if (valid) {
        vertices.resize((size_t)vertexCount);
        valid = ReadVertices(vb->Data().data() + first, (size_t)vertexCount, stride, state_.fvf, vertices.data());
    }
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::DrawPrimitive};
        c.a = type;
        c.b = primitiveCount;
        c.value = startVertex;
        for (const SourceVertex& v : vertices) c.vertices.push_back({v.x, v.y, v.z, v.colour, v.u, v.v});
        Record(std::move(c));
    }
    if (!valid) return D3DERR_INVALIDCALL;
    if (IsLost()) return D3D_OK;  // drawing on a lost device silently does nothing, as on Windows
    DrawTriangles(vertices.data(), vertices.size(), (state_.fvf & D3DFVF_XYZRHW) != 0);
    return D3D_OK;
}

}  // namespace platform::d3d

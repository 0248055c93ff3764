// Test seams of the Direct3D layer: recording, devices on a hidden window, frame read-back, loss.
#include <SDL_image.h>
#include <memory>
#include "platform/d3d_internal.h"

namespace platform::d3d {

namespace {
// Null while no recording runs; Record appends only while it is set, and StartRecording replaces
// it with a fresh empty list.
std::unique_ptr<std::vector<d3dtest::RecordedCall>> g_recording;
bool g_pixelsSkipped = false;
bool g_softwareIntoWindow = false;
// Defaults to true, so the software renderer uses the layer's own triangle drawing until a test
// turns it off through OwnTrianglesOnSoftware.
bool g_ownTriangles = true;
}

std::vector<d3dtest::RecordedCall>* Recorder() { return g_recording.get(); }

bool PixelsSkipped() { return g_pixelsSkipped; }

bool SoftwareDrawsIntoWindow() { return g_softwareIntoWindow; }
bool OwnTrianglesOnSoftware() { return g_ownTriangles; }

// Calls made while nothing is recording are dropped.
void Record(d3dtest::RecordedCall call) {
    if (g_recording) g_recording->push_back(std::move(call));
}

}  // namespace platform::d3d

namespace platform::d3dtest {

using platform::d3d::AsDevice;
using platform::d3d::Device;

// Starting again while already recording discards the calls gathered so far.
void StartRecording() { platform::d3d::g_recording = std::make_unique<std::vector<RecordedCall>>(); }

// The swap moves the calls out without copying, and the reset makes IsRecording false; with no
// recording the result is empty.
std::vector<RecordedCall> StopRecording() {
    std::vector<RecordedCall> out;
    if (platform::d3d::g_recording) out.swap(*platform::d3d::g_recording);
    platform::d3d::g_recording.reset();
    return out;
}

bool IsRecording() { return platform::d3d::g_recording != nullptr; }

void SkipPixels(bool skip) { platform::d3d::g_pixelsSkipped = skip; }

void DrawIntoWindowOnSoftware(bool draw) { platform::d3d::g_softwareIntoWindow = draw; }

void OwnTrianglesOnSoftware(bool own) { platform::d3d::g_ownTriangles = own; }

D3DPRESENT_PARAMETERS DefaultTestParameters() {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.Windowed = TRUE;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

// Both pointers are required; *device is cleared before anything can fail, so a caller never sees
// a stale device.
HRESULT CreateTestDevice(D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
    if (!params || !device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return D3DERR_NOTAVAILABLE;
    // Forced to windowed whatever the caller asked, and written back into the caller's parameters.
    params->Windowed = TRUE;
    // A zero back-buffer size falls back to 800 by 600 for the hidden window, for example a width
    // of 0 gives an 800-pixel-wide window.
    int w = params->BackBufferWidth ? (int)params->BackBufferWidth : 800;
    int h = params->BackBufferHeight ? (int)params->BackBufferHeight : 600;
    SDL_Window* window = SDL_CreateWindow("d3d test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                          SDL_WINDOW_HIDDEN);
    HRESULT hr = window ? Device::Create(window, nullptr, true, params, device) : D3DERR_NOTAVAILABLE;
    // On failure the device never took the window, so it is destroyed here; on success it belongs
    // to the device.
    if (FAILED(hr) && window) SDL_DestroyWindow(window);
    // The device's window is destroyed with the device; the video subsystem stays up for the process.
    return hr;
}

bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, int& width, int& height) {
    Device* d = AsDevice(device);
    if (!d || !d->BackBuffer()) return false;
    width = (int)d->BackBufferWidth();
    height = (int)d->BackBufferHeight();
    pixels.assign((size_t)width * height, 0);
    // The back buffer is made the render target first, so the read takes its pixels whatever
    // target was bound before.
    d->BindBackBuffer();
    // The pitch is width * 4 bytes, because the rows are packed ARGB8888 with no padding.
    return SDL_RenderReadPixels(d->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

bool ReadWindowPixels(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, int& width, int& height) {
    Device* d = AsDevice(device);
    if (!d || !d->BackBuffer()) return false;
    // A null target selects the window, and the read covers its whole output size rather than the
    // back buffer's.
    SDL_SetRenderTarget(d->Renderer(), nullptr);
    bool ok = SDL_GetRendererOutputSize(d->Renderer(), &width, &height) == 0 && width > 0 && height > 0;
    if (ok) {
        pixels.assign((size_t)width * height, 0);
        ok = SDL_RenderReadPixels(d->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
    }
    // The back buffer is bound again whether or not the read worked, so later draws keep going to
    // it.
    d->BindBackBuffer();
    return ok;
}

bool DrawsToWindow(IDirect3DDevice9* device) {
    Device* d = AsDevice(device);
    return d && d->DrawsToWindow();
}

int TurnedDrawsByLayer(IDirect3DDevice9* device) {
    Device* d = AsDevice(device);
    return d ? d->TurnedDrawsByLayer() : 0;
}

uint32_t ReadBackBufferPixel(IDirect3DDevice9* device, int x, int y) {
    Device* d = AsDevice(device);
    // Out of range or no back buffer gives 0, as does a failed read below, so 0 cannot be told
    // apart from a transparent black pixel.
    if (!d || !d->BackBuffer() || x < 0 || y < 0 || x >= (int)d->BackBufferWidth() || y >= (int)d->BackBufferHeight())
        return 0;
    uint32_t pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    d->BindBackBuffer();
    if (SDL_RenderReadPixels(d->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return 0;
    return pixel;
}

bool SaveBackBufferPng(IDirect3DDevice9* device, const std::string& path) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    // Saved as PNG, so jpgQuality is not used on this path.
    return ReadBackBuffer(device, pixels, w, h) && SavePixelsImage(path, pixels, w, h, false);
}

bool SavePixelsImage(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height, bool jpg,
                     int jpgQuality) {
    // Refuses pixel buffers shorter than width * height, so SDL never reads past the vector.
    if (width <= 0 || height <= 0 || pixels.size() < (size_t)width * height) return false;
    // SDL only reads the pixels to save them; the surface merely borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = (jpg ? IMG_SaveJPG(surface, path.c_str(), jpgQuality) : IMG_SavePNG(surface, path.c_str())) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

int LiveTextureCount(IDirect3DDevice9* device) {
    Device* d = AsDevice(device);
    return d ? d->LiveTextures() : 0;
}

bool ReadTexturePixels(IDirect3DTexture9* texture, std::vector<uint32_t>& pixels, int& width, int& height) {
    auto* t = platform::d3d::AsTexture(texture);
    if (!t) return false;
    width = (int)t->Width();
    height = (int)t->Height();
    return t->CopyPixels(pixels);
}

bool TextureUploaded(IDirect3DTexture9* texture) {
    auto* t = platform::d3d::AsTexture(texture);
    return t && t->Uploaded();
}

// A texture holds texels when its pixel storage has data; an empty buffer counts as holding none.
bool TextureHoldsTexels(IDirect3DTexture9* texture) {
    auto* t = platform::d3d::AsTexture(texture);
    return t && t->Pixels().data() != nullptr;
}

void InjectDeviceLoss(IDirect3DDevice9* device) {
    if (Device* d = AsDevice(device)) d->InjectLoss();
}

int TexturesRebuiltCount(IDirect3DDevice9* device) {
    Device* d = AsDevice(device);
    return d ? d->TexturesRebuilt() : 0;
}

void OrphanTexture(IDirect3DTexture9* texture) {
    platform::d3d::Texture* t = platform::d3d::AsTexture(texture);
    if (!t) return;
    IDirect3DDevice9* owner = nullptr;
    // GetDevice hands back a counted reference, which is released right after the texture is taken
    // off the device's list.
    if (SUCCEEDED(t->GetDevice(&owner)) && owner) {
        if (Device* d = AsDevice(owner)) d->Unregister(t);
        owner->Release();
    }
    // The SDL textures are destroyed and the texture detached only after it has been unregistered,
    // so the device no longer tracks it when it loses them.
    t->DestroySdlTextures();
    t->Detach();
}

int FramesPresentedWithWhite(IDirect3DDevice9* device) {
    Device* d = AsDevice(device);
    return d ? d->FramesPresentedWithWhite() : 0;
}

}  // namespace platform::d3dtest

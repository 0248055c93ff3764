#pragma once
// Inside of the Direct3D layer: the SDL-backed device, texture and vertex buffer, shared by the
// d3d9_*.cpp and d3dx9_*.cpp files. Not for engine/ or game/.
#include <SDL.h>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>
#include "platform/d3d9_raster.h"
#include "platform/d3d_internal_testing.h"
#include "platform/d3dx9.h"

namespace platform::d3d {

// A counted reference to an interface (AddRef on take, Release on drop).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) { if (p_) p_->AddRef(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    Ref& operator=(const Ref& o) { Reset(o.p_); return *this; }
    ~Ref() { if (p_) p_->Release(); }
    void Reset(T* p = nullptr) {
        if (p) p->AddRef();
        if (p_) p_->Release();
        p_ = p;
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Reference counting shared by the implementations.
#define D3DLAYER_REFCOUNT                                                  \
    ULONG AddRef() override { return ++refs_; }                            \
    ULONG Release() override {                                             \
        ULONG left = --refs_;                                              \
        if (left == 0) delete this;                                        \
        return left;                                                       \
    }                                                                      \
                                                                           \
private:                                                                   \
    ULONG refs_ = 1;                                                       \
                                                                           \
public:

class Device;
class Texture;
class VertexBuffer;

// A vertex ready for the transform: position (x, y, z; rhw for pre-transformed ones), colour, uv.
struct SourceVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// Every state a draw reads. Copyable: the D3DX sprite saves and restores it whole.
struct DeviceState {
    DWORD renderStates[D3D_RENDERSTATE_COUNT];
    DWORD samplerStates[D3D_SAMPLERSTATE_COUNT];
    DWORD stageStates[D3D_TEXTURESTAGESTATE_COUNT];
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DVIEWPORT9 viewport;
    Ref<IDirect3DBaseTexture9> texture;
    Ref<IDirect3DVertexBuffer9> stream;
    UINT streamOffset = 0;
    UINT streamStride = 0;
    DWORD fvf = 0;
};

// The default states of a freshly created or reset device, as on Windows.
void SetDefaultState(DeviceState& state, UINT backBufferWidth, UINT backBufferHeight);

// The memory of a texture's CPU copy: allocated here, or a decoded picture's own buffer taken over,
// so that decoding a picture again for a lock touches one buffer of that size instead of two.
class PixelStore {
public:
    using Release = void (*)(void*);
    PixelStore() = default;
    PixelStore(size_t count, uint32_t fill);
    // For a writer that sets every texel itself.
    static PixelStore Uninitialised(size_t count);
    // Takes memory that release frees.
    static PixelStore Adopt(uint32_t* pixels, size_t count, Release release);
    PixelStore(PixelStore&& o) noexcept;
    PixelStore& operator=(PixelStore&& o) noexcept;
    PixelStore(const PixelStore&) = delete;
    PixelStore& operator=(const PixelStore&) = delete;
    ~PixelStore();

    uint32_t* data() { return data_; }
    const uint32_t* data() const { return data_; }
    size_t size() const { return size_; }
    // True when memory was wanted and none could be had.
    bool Failed() const { return size_ != 0 && !data_; }
    uint32_t* begin() { return data_; }
    uint32_t* end() { return data_ + size_; }
    const uint32_t* begin() const { return data_; }
    const uint32_t* end() const { return data_ + size_; }
    uint32_t& operator[](size_t i) { return data_[i]; }
    const uint32_t& operator[](size_t i) const { return data_[i]; }

private:
    uint32_t* data_ = nullptr;
    size_t size_ = 0;
    Release release_ = nullptr;
};

// What a picture's texture was made from: the file's bytes as read and how they became its texels. A
// texture keeps this rather than its texels once they are on the device (the bytes are a fraction of
// their size) and decodes them again whenever its texels are wanted.
struct PictureSource {
    std::vector<uint8_t> bytes;
    UINT width = 0, height = 0;  // the texture's size
    DWORD filter = D3DX_DEFAULT;
    D3DCOLOR colorKey = 0;
};

// The texels of a source again (width * height, ARGB, before the format's alpha rule); false when they
// cannot be had (no memory).
bool DecodeSource(const PictureSource& source, PixelStore& out);
// The same written into memory of width * height texels, rows packed.
bool DecodeSource(const PictureSource& source, uint32_t* texels);

// Writes a texture's texels (width * height, ARGB, rows packed) into the memory given; false when it
// cannot.
using TexelWriter = std::function<bool(uint32_t* texels)>;

class Texture final : public IDirect3DTexture9 {
public:
    D3DLAYER_REFCOUNT
    // pixels: width * height texels, ARGB.
    Texture(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
            PixelStore pixels);

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    D3DFORMAT Format() const { return format_; }
    // The CPU copy, ARGB. Writers call PixelsChanged afterwards. A texture with a source has it only
    // until its upload; writers of those lock it instead.
    PixelStore& Pixels() { return pixels_; }
    void PixelsChanged();
    // A picture's texture (made without texels) takes its texels from the writer, on the device at
    // once, and keeps the source: from now on it drops its texels once they are uploaded and decodes
    // the source again when it needs them; until it is locked, which makes it keep its texels. False
    // when the writer fails.
    bool TakePicture(std::unique_ptr<PictureSource> source, const TexelWriter& write);
    bool HasSource() const { return source_ != nullptr; }
    // The texels, as ARGB, row by row (decoded again into pixels when the texture holds none now).
    bool CopyPixels(std::vector<uint32_t>& pixels) const;
    // The SDL texture is there and holds the texels as they are.
    bool Uploaded() const { return sdl_ && !dirty_; }

    // The SDL texture for drawing (made or updated on demand); the silhouette variant has white
    // colour and the texture's alpha, for "diffuse colour, texture alpha" draws. Null on failure.
    SDL_Texture* SdlTexture(bool silhouette);
    // Every texel of the picture last uploaded is opaque: drawn with full alpha it needs no blend.
    bool Opaque() const { return opaque_; }
    // Scale mode is texture state in SDL: the caller flushes before changing it.
    SDL_ScaleMode CurrentScaleMode(bool silhouette) const;
    void SetScaleMode(bool silhouette, SDL_ScaleMode mode);

    // SdlTexture could give a texture without anything uploaded now: there is one, or texels or a
    // source to make it from. What a draw that changes no pixel asks instead.
    bool CanHaveSdlTexture(bool silhouette) const {
        const bool made = silhouette ? silhouette_ != nullptr : sdl_ != nullptr;
        return device_ && width_ != 0 && height_ != 0 && (made || pixels_.data() || source_);
    }

    // The device lost its SDL objects (or is going away): forget them without destroying.
    void ForgetSdlTextures();
    void DestroySdlTextures();
    void Detach() { device_ = nullptr; }

private:
    ~Texture();
    // Decodes the source again when the texels were dropped; false when there are none to be had.
    bool EnsurePixels();
    void ForceOpaque(uint32_t* texels, size_t count) const;
    // The SDL texture, made (and marked stale) when missing; fresh tells that it was just made.
    SDL_Texture* MakeSdlTexture(bool silhouette, bool& fresh);
    // The writer's texels into the (non-silhouette) SDL texture, with the format's alpha rule.
    bool WriteTexels(SDL_Texture* tex, const TexelWriter& write);

    Device* device_;
    UINT width_, height_;
    D3DFORMAT format_;
    DWORD usage_;
    D3DPOOL pool_;
    PixelStore pixels_;
    std::unique_ptr<PictureSource> source_;
    SDL_Texture* sdl_ = nullptr;
    SDL_Texture* silhouette_ = nullptr;
    SDL_ScaleMode scale_ = SDL_ScaleModeNearest;
    SDL_ScaleMode silhouetteScale_ = SDL_ScaleModeNearest;
    bool dirty_ = true;
    bool silhouetteDirty_ = true;
    bool opaque_ = false;
    bool locked_ = false;
    DWORD lockFlags_ = 0;
    RECT lockRect_{};
    std::vector<uint16_t> staging565_;
};

class VertexBuffer final : public IDirect3DVertexBuffer9 {
public:
    D3DLAYER_REFCOUNT
    VertexBuffer(Device* device, UINT length, DWORD fvf);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) override;
    HRESULT Unlock() override { return D3D_OK; }

    const std::vector<uint8_t>& Data() const { return data_; }
    void Detach() { device_ = nullptr; }

private:
    ~VertexBuffer();
    Device* device_;
    std::vector<uint8_t> data_;
};

class Device final : public IDirect3DDevice9 {
public:
    D3DLAYER_REFCOUNT
    // Creates the renderer for the window. ownsWindow: the device destroys the window last.
    static HRESULT Create(SDL_Window* window, HWND hwnd, bool ownsWindow, D3DPRESENT_PARAMETERS* params,
                          IDirect3DDevice9** out);

    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const void* dirtyRegion) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) override;
    // CreateTexture without texels, for a picture loader to give them (Texture::TakePicture) rather
    // than have a blank copy made and then overwritten.
    HRESULT CreatePictureTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                 IDirect3DTexture9** texture);
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                            UINT stride) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override;

    // ---- for the D3DX objects and the test seams (nothing here is recorded) ----
    DeviceState& State() { return state_; }
    bool IsLost();
    // Draws a triangle list with the current states.
    void DrawTriangles(const SourceVertex* vertices, size_t count, bool pretransformed);
    SDL_Renderer* Renderer() const { return renderer_; }
    // Textures are made streaming, so the layer can read their texels (see DrawOwnTriangles): on
    // the software renderer, where a lock hands out the texture's own pixels, when the SDL in use
    // draws turned triangles as the layer does.
    bool TexelsReadable() const { return texelsReadable_; }
    int TurnedDrawsByLayer() const { return turnedDrawsByLayer_; }
    SDL_Texture* BackBuffer() const { return backBuffer_; }
    UINT BackBufferWidth() const { return params_.BackBufferWidth; }
    UINT BackBufferHeight() const { return params_.BackBufferHeight; }
    // True while frames are drawn straight into the window: the picture is shown 1:1 there, so the
    // back buffer texture and its copy at Present are skipped. The texture is kept all the same, for
    // the frames that need it (a stretched or offset picture) and for what a lost device loses.
    // Only where that is the cheaper way (see WindowTakesFrames).
    bool DrawsToWindow() const { return toWindow_; }
    // Where Present puts the picture in the renderer's output (pixels) for an output of that size:
    // the whole output when it has the shape the device asked for (the display's in full screen,
    // the back buffer's in a window), else the largest rectangle of that shape in its middle.
    SDL_Rect PictureRect(int outputWidth, int outputHeight) const;
    void InjectLoss();
    int TexturesRebuilt() const { return texturesRebuilt_; }
    int LiveTextures() const { return (int)textures_.size(); }
    void Register(Texture* t) { textures_.insert(t); }
    void Unregister(Texture* t) {
        textures_.erase(t);
        whiteNamed_.erase(t);
    }
    // Frames presented with a textured draw that came out plain white (its texture could not be had).
    int FramesPresentedWithWhite() const { return whiteFrames_; }
    // Makes the frame's target the SDL render target again (after a read-back or a reset): the
    // window while DrawsToWindow, else the back buffer texture.
    void BindBackBuffer();

private:
    Device() = default;
    ~Device();
    HRESULT ApplyParameters(D3DPRESENT_PARAMETERS* params, bool resetting);
    HRESULT ApplyFullScreen(bool fullScreen);
    bool CreateBackBuffer();
    // Picks the next frame's target (the window when the picture is shown there 1:1) and tells the
    // system layer where the picture is, for the pointer.
    void ChooseTarget();
    // A picture shown 1:1 may be drawn straight into the window.
    bool WindowTakesFrames() const;
    // The window's output size in pixels; leaves the window as the render target.
    void WindowOutputSize(int* width, int* height);
    void UpdateClientMapping(const SDL_Rect& picture, int outputWidth, int outputHeight);
    void MarkLostFromSdl();
    static int SDLCALL EventWatch(void* userdata, SDL_Event* event);
    SDL_BlendMode BlendModeFor(DWORD src, DWORD dst);
    void ApplyClip();
    HRESULT CheckTextureDesc(UINT width, UINT height, UINT levels, D3DFORMAT format);
    // The software renderer's stretched present: the back buffer read once, stretched by the layer's
    // own linear stretch into a texture of the picture's size in the window's format, copied 1:1.
    // False when it cannot (the caller then lets SDL stretch).
    bool PresentStretched(const SDL_Rect& picture);
    void DropShownTexture();
    // The software renderer's turned pictures (the queued triangles in scratch_), drawn by the layer
    // as SDL would: the target's pixels under them are read back into a texture, drawn on, and
    // copied back. False when it must not (the caller then hands the triangles to SDL).
    bool DrawOwnTriangles(SDL_Texture* picture, int width, int height, SDL_BlendMode blend);
    void DropTurnedTexture();
    // A textured draw comes out plain white: counted for the frame, and the texture named to the
    // hook the first time.
    void NoteWhiteDraw(Texture* texture);

    SDL_Window* window_ = nullptr;
    HWND hwnd_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* backBuffer_ = nullptr;
    bool toWindow_ = false;  // see DrawsToWindow
    SDL_Texture* white_ = nullptr;  // the texel untextured draws use
    SDL_Texture* shown_ = nullptr;  // see PresentStretched
    SDL_Texture* turned_ = nullptr;  // see DrawOwnTriangles
    std::vector<RasterTriangle> turnedTriangles_;
    bool texelsReadable_ = false;
    int turnedDrawsByLayer_ = 0;
    std::vector<uint32_t> shownSource_;
    // The window's place before it was made full screen, given back when it leaves full screen.
    bool windowedPlaceKept_ = false;
    SDL_Rect windowedPlace_{};
    D3DPRESENT_PARAMETERS params_{};
    DeviceState state_;
    bool inScene_ = false;
    std::atomic<bool> sdlReportedLoss_{false};
    bool lost_ = false;
    bool lostReported_ = false;
    int texturesRebuilt_ = 0;
    bool vsync_ = false;
    bool software_ = false;  // SDL's software renderer (it draws some things differently)
    bool windowSharesFormat_ = false;  // the window's pixels are ARGB, as the pictures' are
    bool mappingSet_ = false;
    SDL_Rect lastMapping_{};
    std::unordered_set<Texture*> textures_;
    std::unordered_set<const Texture*> whiteNamed_;  // textures the hook has heard of
    bool whiteInFrame_ = false;
    int whiteFrames_ = 0;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SourceVertex> sourceScratch_;
    // Custom blend modes this renderer refused (checked once each).
    std::vector<SDL_BlendMode> refusedBlends_;
    std::vector<SDL_BlendMode> acceptedBlends_;
};

// Device of an interface pointer made by this layer (null for anything else).
Device* AsDevice(IDirect3DDevice9* device);
Texture* AsTexture(IDirect3DBaseTexture9* texture);

// The SDL-backed interface object (Direct3DCreate9 without the test hook).
IDirect3D9* CreateSdlDirect3D9();

// SDL's name for the renderer the newest live device draws with; null while there is no device.
const char* RendererInUse();

// Recording sink; null when not recording.
std::vector<d3dtest::RecordedCall>* Recorder();
// A test has turned the pixel work off: draws, clears and presents change no pixel.
bool PixelsSkipped();
// A test has the software renderer draw 1:1 frames straight into the window whatever its format.
bool SoftwareDrawsIntoWindow();
// The software renderer's turned pictures are drawn by the layer (a test turns it off to
// compare with SDL's own).
bool OwnTrianglesOnSoftware();
void Record(d3dtest::RecordedCall call);

// Reads vertices out of a stream by its vertex format; false for a format without a position.
bool ReadVertices(const uint8_t* data, size_t count, UINT stride, DWORD fvf, SourceVertex* out);
UINT VertexSizeOfFvf(DWORD fvf);

}  // namespace platform::d3d

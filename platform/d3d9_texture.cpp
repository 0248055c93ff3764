// Textures and vertex buffers of the Direct3D layer. A texture's truth is its CPU copy in ARGB, or
// for a picture not yet locked the bytes it was decoded from; the SDL texture is a cache of it,
// rebuilt whenever it is missing or stale.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include "platform/d3d_internal.h"

namespace platform::d3d {

namespace {
// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha; for example 0xFFFF8000
// gives r=31, g=32, b=0, which packs to 0xFC00.
uint16_t ToR5G6B5(uint32_t argb) {
    uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    return (uint16_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
// Widens each field by repeating its top bits in the low bits, so a full field becomes 0xff (r=31
// gives 248|7=255) and alpha is always 0xff; the round trip is lossy, so green 0x80 comes back as
// 0x82.
uint32_t FromR5G6B5(uint16_t c) {
    uint32_t r = (c >> 11) & 0x1f, g = (c >> 5) & 0x3f, b = c & 0x1f;
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return 0xff000000u | (r << 16) | (g << 8) | b;
}
// Every texel has full alpha. In blocks of fixed length, which the compiler makes vector code of.
bool AllOpaque(const uint32_t* texels, size_t count) {
    // A texel has full alpha exactly when it is at least 0xff000000; the AND of a block keeps the
    // top byte at 0xff only if every texel in it does. kBlock is a multiple of kLanes, so the
    // inner loop reads whole lane groups. A count of zero gives true.
    constexpr size_t kBlock = 1024, kLanes = 8;
    size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        uint32_t lanes[kLanes] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
        for (size_t j = i; j < i + kBlock; j += kLanes)
            for (size_t k = 0; k < kLanes; ++k) lanes[k] &= texels[j + k];
        uint32_t all = ~0u;
        for (uint32_t lane : lanes) all &= lane;
        if (all < 0xff000000u) return false;
    }
    // Covers the count % 1024 texels that no full block reached, one at a time.
    for (; i < count; ++i)
        if (texels[i] < 0xff000000u) return false;
    return true;
}
}  // namespace

// release_ is std::free even for a count of zero, where data_ stays null and the destructor frees
// nothing. If allocation fails, size_ keeps count, so Failed() reports it.
PixelStore::PixelStore(size_t count, uint32_t fill) : size_(count), release_(std::free) {
    if (count == 0) return;
    // calloc leaves fresh pages untouched until they are written.
    data_ = static_cast<uint32_t*>(fill == 0 ? std::calloc(count, sizeof(uint32_t))
                                             : std::malloc(count * sizeof(uint32_t)));
    // Skips the fill when malloc failed.
    if (data_ && fill != 0) std::fill(data_, data_ + count, fill);
}

// Leaves the texels unset, so the caller must write all count of them; a failed malloc shows as
// Failed().
PixelStore PixelStore::Uninitialised(size_t count) {
    PixelStore s;
    s.size_ = count;
    s.release_ = std::free;
    if (count != 0) s.data_ = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
    return s;
}

// pixels is taken as it is; a null release means the store never frees it.
PixelStore PixelStore::Adopt(uint32_t* pixels, size_t count, Release release) {
    PixelStore s;
    s.data_ = pixels;
    s.size_ = count;
    s.release_ = release;
    return s;
}

// The source keeps release_, which does no harm because its data_ is null.
PixelStore::PixelStore(PixelStore&& o) noexcept : data_(o.data_), size_(o.size_), release_(o.release_) {
    o.data_ = nullptr;
    o.size_ = 0;
}

PixelStore& PixelStore::operator=(PixelStore&& o) noexcept {
    if (this != &o) {
        // Frees this store's own memory with its own release before taking the other's; moving a
        // store into itself changes nothing.
        if (data_ && release_) release_(data_);
        data_ = o.data_;
        size_ = o.size_;
        release_ = o.release_;
        o.data_ = nullptr;
        o.size_ = 0;
    }
    return *this;
}

PixelStore::~PixelStore() {
    if (data_ && release_) release_(data_);
}

// ---------------------------------------------------------------------------------------------

Texture::Texture(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                 PixelStore pixels)
    : device_(device), width_(width), height_(height), format_(format), usage_(usage), pool_(pool),
      pixels_(std::move(pixels)) {
    // Only a texture with a device joins that device's set of live textures; the destructor takes
    // it out again.
    if (device_) device_->Register(this);
}

Texture::~Texture() {
    // The SDL textures are destroyed before the device forgets this texture.
    DestroySdlTextures();
    if (device_) device_->Unregister(this);
}

HRESULT Texture::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = device_;
    // A detached texture writes a null device and fails.
    if (!device_) return D3DERR_INVALIDCALL;
    device_->AddRef();
    return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    // Only level 0 exists, since GetLevelCount reports one level.
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    // One lock at a time: a second LockRect fails until UnlockRect. A given rect must be non-empty
    // and lie inside the texture.
    if (level != 0 || !lockedRect || locked_) return D3DERR_INVALIDCALL;
    RECT r{0, 0, (LONG)width_, (LONG)height_};
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > (LONG)width_ || rect->bottom > (LONG)height_ ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        r = *rect;
    }
    // A locked texture keeps its texels from now on: the caller may change them.
    if (!EnsurePixels()) return E_OUTOFMEMORY;
    // Dropping the source is what keeps the texels: SdlTexture drops pixels_ only while source_ is
    // set. If decoding failed above, the lock fails with the source still kept.
    source_.reset();
    // The staging copy covers the whole texture, and pBits points into it at the rect's corner.
    // For a 64-wide texture with a rect at left 3 and top 2, pBits is staging + 131 texels and the
    // pitch is 128 bytes.
    if (format_ == D3DFMT_R5G6B5) {
        // The caller sees the 16-bit layout; the CPU copy stays ARGB and is refreshed at unlock.
        staging565_.resize((size_t)width_ * height_);
        for (size_t i = 0; i < pixels_.size(); ++i) staging565_[i] = ToR5G6B5(pixels_[i]);
        lockedRect->Pitch = (INT)(width_ * 2);
        lockedRect->pBits = staging565_.data() + (size_t)r.top * width_ + r.left;
    } else {
        lockedRect->Pitch = (INT)(width_ * 4);
        // The offset counts 4-byte texels, so it is 4 * (top * width + left) bytes from the start.
        lockedRect->pBits = pixels_.data() + (size_t)r.top * width_ + r.left;
    }
    locked_ = true;
    // Kept so that UnlockRect can skip the write-back after a read-only lock.
    lockFlags_ = flags;
    lockRect_ = r;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    // After a read-only lock, staging565_ stays allocated; the next lock resizes and overwrites
    // all of it.
    if (lockFlags_ & D3DLOCK_READONLY) return D3D_OK;
    if (format_ == D3DFMT_R5G6B5) {
        // Every texel goes back through 5/6/5, inside the locked rect or not, so each write lock
        // rounds the whole picture again.
        for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = FromR5G6B5(staging565_[i]);
        staging565_.clear();
        staging565_.shrink_to_fit();
    }
    // Marks both SDL textures stale, so the next SdlTexture uploads the new texels.
    PixelsChanged();
    return D3D_OK;
}

void Texture::ForceOpaque(uint32_t* texels, size_t count) const {
    // Only A8R8G8B8 keeps its alpha; every other format gets alpha 0xff on each texel.
    if (format_ != D3DFMT_A8R8G8B8)
        for (size_t i = 0; i < count; ++i) texels[i] |= 0xff000000u;  // formats without alpha draw opaque
}

void Texture::PixelsChanged() {
    ForceOpaque(pixels_.data(), pixels_.size());
    dirty_ = true;
    silhouetteDirty_ = true;
}

// With an SDL texture at hand, the texels go straight into it and pixels_ stays as it was. The
// source is kept only on success; on failure it is destroyed.
bool Texture::TakePicture(std::unique_ptr<PictureSource> source, const TexelWriter& write) {
    bool fresh = false;
    if (SDL_Texture* tex = MakeSdlTexture(false, fresh)) {
        if (!WriteTexels(tex, write)) return false;
    } else {
        // No SDL texture now: the texels wait in the CPU copy for the next draw.
        PixelStore pixels = PixelStore::Uninitialised((size_t)width_ * height_);
        // On failure pixels_ keeps what it held.
        if (pixels.Failed() || !write(pixels.data())) return false;
        pixels_ = std::move(pixels);
        PixelsChanged();
    }
    source_ = std::move(source);
    return true;
}

// The locked path is used only when the device reads texels and the lock hands out packed rows
// (for 100 texels wide, a pitch of 400). Otherwise, or if the lock fails, the texels go through a
// scratch buffer. Neither path fills pixels_.
bool Texture::WriteTexels(SDL_Texture* tex, const TexelWriter& write) {
    const size_t count = (size_t)width_ * height_;
    // The memory a new texture gets is most of what its loading costs beyond the decoding: where a
    // lock hands out the texture's own memory, the texels are written there and nowhere else.
    auto settle = [this, count](uint32_t* texels) {
        ForceOpaque(texels, count);
        // Formats without alpha are opaque after ForceOpaque; A8R8G8B8 is scanned.
        opaque_ = format_ != D3DFMT_A8R8G8B8 || AllOpaque(texels, count);
    };
    void* memory = nullptr;
    int pitch = 0;
    if (device_->TexelsReadable() && SDL_LockTexture(tex, nullptr, &memory, &pitch) == 0) {
        uint32_t* texels = static_cast<uint32_t*>(memory);
        const bool packed = pitch == (int)width_ * 4;
        const bool written = packed && write(texels);
        if (written) settle(texels);
        SDL_UnlockTexture(tex);
        if (packed) {
            // A failed writer leaves the texture marked stale and returns false.
            dirty_ = !written;
            return written;
        }
    }
    // The scratch buffer is freed on return, so no CPU copy remains.
    PixelStore scratch = PixelStore::Uninitialised(count);
    if (scratch.Failed() || !write(scratch.data())) return false;
    settle(scratch.data());
    SDL_UpdateTexture(tex, nullptr, scratch.data(), (int)(width_ * 4));
    dirty_ = false;
    return true;
}

bool Texture::EnsurePixels() {
    // A zero-area texture needs no texels.
    if (pixels_.data() || (size_t)width_ * height_ == 0) return true;
    if (!source_) return false;
    PixelStore decoded;
    // A decode of the wrong size counts as a failure, and pixels_ is left empty.
    if (!DecodeSource(*source_, decoded) || decoded.size() != (size_t)width_ * height_) return false;
    ForceOpaque(decoded.data(), decoded.size());
    pixels_ = std::move(decoded);
    return true;
}

// Being const, it decodes into a temporary that it does not keep; a zero-area texture gives an
// empty vector.
bool Texture::CopyPixels(std::vector<uint32_t>& pixels) const {
    if (pixels_.data() || (size_t)width_ * height_ == 0) {
        pixels.assign(pixels_.begin(), pixels_.end());
        return true;
    }
    PixelStore decoded;
    if (!source_ || !DecodeSource(*source_, decoded) || decoded.size() != (size_t)width_ * height_) return false;
    ForceOpaque(decoded.data(), decoded.size());
    pixels.assign(decoded.begin(), decoded.end());
    return true;
}

SDL_Texture* Texture::MakeSdlTexture(bool silhouette, bool& fresh) {
    fresh = false;
    // Gives null, with fresh false, without a device, a renderer or a non-zero size.
    if (!device_ || !device_->Renderer() || width_ == 0 || height_ == 0) return nullptr;
    SDL_Texture*& tex = silhouette ? silhouette_ : sdl_;
    // An existing texture is returned as it is, fresh or stale.
    if (tex) return tex;
    // Streaming where the layer reads the texels back for drawing (no copy: the renderer's own).
    const int access = !silhouette && device_->TexelsReadable() ? SDL_TEXTUREACCESS_STREAMING
                                                                 : SDL_TEXTUREACCESS_STATIC;
    tex = SDL_CreateTexture(device_->Renderer(), SDL_PIXELFORMAT_ARGB8888, access, (int)width_, (int)height_);
    if (!tex) return nullptr;
    // A new texture starts at nearest scaling, and the stored mode is set to match.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    (silhouette ? silhouetteScale_ : scale_) = SDL_ScaleModeNearest;
    (silhouette ? silhouetteDirty_ : dirty_) = true;
    fresh = true;
    return tex;
}

SDL_Texture* Texture::SdlTexture(bool silhouette) {
    bool fresh = false;
    SDL_Texture* tex = MakeSdlTexture(silhouette, fresh);
    bool& dirty = silhouette ? silhouetteDirty_ : dirty_;
    // Nothing is uploaded while the texture is neither new nor stale.
    if (tex && dirty) {
        // A queued draw may still read the old picture (a new texture has none).
        if (!fresh) SDL_RenderFlush(device_->Renderer());
        // Texels dropped after their upload come from the source again, straight into the texture.
        if (!silhouette && !pixels_.data() && source_)
            return WriteTexels(tex, [this](uint32_t* texels) { return DecodeSource(*source_, texels); }) ? tex
                                                                                                        : nullptr;
        // For the silhouette, a source with dropped texels is decoded into pixels_ here, then
        // dropped again below.
        if (!EnsurePixels()) return nullptr;
        if (silhouette) {
            // Keeps each texel's alpha and whitens its colour, so 0x80123456 becomes 0x80ffffff;
            // the buffer lasts one upload.
            std::vector<uint32_t> white(pixels_.size());
            for (size_t i = 0; i < pixels_.size(); ++i) white[i] = (pixels_[i] & 0xff000000u) | 0x00ffffffu;
            SDL_UpdateTexture(tex, nullptr, white.data(), (int)(width_ * 4));
        } else {
            SDL_UpdateTexture(tex, nullptr, pixels_.data(), (int)(width_ * 4));
            // For formats without alpha this is always true, because ForceOpaque set every alpha.
            opaque_ = AllOpaque(pixels_.data(), pixels_.size());
        }
        // Clears only the flag of the variant just uploaded.
        dirty = false;
        // The device holds the texels now; the source gives them again when they are wanted.
        if (source_) pixels_ = PixelStore();
    }
    return tex;
}

SDL_ScaleMode Texture::CurrentScaleMode(bool silhouette) const { return silhouette ? silhouetteScale_ : scale_; }

void Texture::SetScaleMode(bool silhouette, SDL_ScaleMode mode) {
    SDL_Texture* tex = silhouette ? silhouette_ : sdl_;
    // Without an SDL texture nothing is stored, and a texture made later starts at nearest.
    if (!tex) return;
    SDL_SetTextureScaleMode(tex, mode);
    (silhouette ? silhouetteScale_ : scale_) = mode;
}

void Texture::ForgetSdlTextures() {
    // The pointers are dropped without SDL_DestroyTexture. pixels_ is untouched, so a texture
    // whose texels were dropped rebuilds from its source.
    sdl_ = nullptr;
    silhouette_ = nullptr;
    dirty_ = silhouetteDirty_ = true;
}

void Texture::DestroySdlTextures() {
    if (sdl_) SDL_DestroyTexture(sdl_);
    if (silhouette_) SDL_DestroyTexture(silhouette_);
    ForgetSdlTextures();
}

// ---------------------------------------------------------------------------------------------

// The vertex format is fixed by the draw path, so the buffer keeps only its bytes.
VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD) : device_(device), data_(length) {}

VertexBuffer::~VertexBuffer() = default;

// Works as Texture::GetDevice does: it writes null and fails once detached.
HRESULT VertexBuffer::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = device_;
    if (!device_) return D3DERR_INVALIDCALL;
    device_->AddRef();
    return D3D_OK;
}

HRESULT VertexBuffer::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD) {
    if (!data) return D3DERR_INVALIDCALL;
    // A sizeToLock of zero means from the offset to the end. With 100 bytes, offset 40 gives 60
    // bytes; offset 120 gives size 0, and 120 > 100 then fails. The flags are ignored.
    size_t size = sizeToLock == 0 ? data_.size() - std::min<size_t>(offsetToLock, data_.size()) : sizeToLock;
    if ((size_t)offsetToLock + size > data_.size()) {
        *data = nullptr;
        return D3DERR_INVALIDCALL;
    }
    *data = data_.data() + offsetToLock;
    return D3D_OK;
}

// ---------------------------------------------------------------------------------------------

UINT VertexSizeOfFvf(DWORD fvf) {
    UINT size = 0;
    // XYZRHW is four floats and wins over XYZ's three. Diffuse and specular add 4 bytes each, and
    // each texture-coordinate set adds 8, so XYZRHW|DIFFUSE|TEX1 comes to 28.
    if (fvf & D3DFVF_XYZRHW) size += 16;
    else if (fvf & D3DFVF_XYZ) size += 12;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_SPECULAR) size += 4;
    size += 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    return size;
}

bool ReadVertices(const uint8_t* data, size_t count, UINT stride, DWORD fvf, SourceVertex* out) {
    bool rhw = (fvf & D3DFVF_XYZRHW) != 0;
    if (!rhw && !(fvf & D3DFVF_XYZ)) return false;
    // A larger stride is allowed; the bytes past the format's fields are skipped.
    if (stride < VertexSizeOfFvf(fvf)) return false;
    size_t colourAt = rhw ? 16 : 12;
    // For XYZ|DIFFUSE|SPECULAR|TEX1 the colour is at 12 and uv at 20; specular is stepped over but
    // never read.
    size_t uvAt = colourAt + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) + ((fvf & D3DFVF_SPECULAR) ? 4 : 0);
    bool hasUv = ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) > 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* v = data + i * stride;
        SourceVertex& o = out[i];
        float pos[4] = {0, 0, 0, 1};
        // An untransformed vertex copies 12 bytes, so its rhw stays 1.
        std::memcpy(pos, v, rhw ? 16 : 12);
        o.x = pos[0];
        o.y = pos[1];
        o.z = pos[2];
        o.rhw = pos[3];
        // Without a diffuse colour the vertex is white, and without texture coordinates its uv is
        // 0, 0; only the first uv set is read.
        o.colour = 0xffffffffu;
        if (fvf & D3DFVF_DIFFUSE) std::memcpy(&o.colour, v + colourAt, 4);
        o.u = o.v = 0;
        if (hasUv) {
            std::memcpy(&o.u, v + uvAt, 4);
            std::memcpy(&o.v, v + uvAt + 4, 4);
        }
    }
    return true;
}

}  // namespace platform::d3d

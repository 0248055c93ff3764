// D3DX texture loading: PNG and JPG through SDL2_image into a texture of the device, with D3DX's
// power-of-two sizes, format rules and colour key.
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include "platform/crt.h"
#include "platform/d3d_internal.h"
#include "platform/d3d_internal_testing.h"
#include "platform/decoded_cache.h"

namespace {

constexpr size_t kMaxFileBytes = 256u << 20;
constexpr int kMaxSide = 8192;

thread_local std::string t_lastError;

// Keeps the reason of a failure for LastTextureError; false, for the failing step to return.
bool Fail(std::string reason) {
    t_lastError = std::move(reason);
    return false;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

UINT NextPowerOfTwo(UINT n) {
    UINT p = 1;
    while (p < n) p <<= 1;
    return p;
}

struct Decoded {
    SurfacePtr source;  // as SDL2_image made it
    SurfacePtr argb;    // SDL_PIXELFORMAT_ARGB8888, made only when the picture must be resampled
    bool hasAlpha = false;
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_PNG;

    int Width() const { return source->w; }
    int Height() const { return source->h; }
    // The picture as ARGB texels (converted on first use); null when SDL cannot convert it.
    const SDL_Surface* Argb() {
        if (!argb) argb.reset(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        return argb.get();
    }
};

D3DXIMAGE_INFO InfoOf(const Decoded& image) {
    return D3DXIMAGE_INFO{(UINT)image.Width(), (UINT)image.Height(), 1, 1,
                          image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE, image.fileFormat};
}

// Decodes from a stream and closes it.
bool Decode(SDL_RWops* rw, Decoded& out) {
    if (!rw) return Fail(SDL_GetError());
    // Pictures are decoded on worker threads too.
    static std::once_flag initialised;
    std::call_once(initialised, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    out.fileFormat = IMG_isJPG(rw)   ? D3DXIFF_JPG
                     : IMG_isPNG(rw) ? D3DXIFF_PNG
                     : IMG_isBMP(rw) ? D3DXIFF_BMP
                                     : D3DXIFF_TGA;
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
    if (!raw) {
        const char* message = IMG_GetError();
        return Fail(message && *message ? message : "the picture decoder gave no picture");
    }
    out.source.reset(raw);
    const SDL_Surface* source = out.source.get();
    if (source->w <= 0 || source->h <= 0 || source->w > kMaxSide || source->h > kMaxSide)
        return Fail("a picture of " + std::to_string(source->w) + " x " + std::to_string(source->h) +
                    " texels (at most " + std::to_string(kMaxSide) + " a side)");
    out.hasAlpha = SDL_ISPIXELFORMAT_ALPHA(source->format->format) || source->format->palette != nullptr;
    if (source->format->palette) {
        // A palette picture has alpha only where its palette (or colour key) says so.
        bool any = SDL_HasColorKey(out.source.get());
        for (int i = 0; i < source->format->palette->ncolors && !any; ++i)
            any = source->format->palette->colors[i].a != 255;
        out.hasAlpha = any;
    }
    return true;
}

uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + (size_t)y * s->pitch +
                                              (size_t)x * 4);
}

// Fills a w x h image from the picture: unscaled at the top-left (transparent black around it),
// nearest texel, or bilinear.
void Resample(const SDL_Surface* src, UINT w, UINT h, DWORD filter, uint32_t* out) {
    const int sw = src->w, sh = src->h;
    DWORD kind = filter == D3DX_DEFAULT ? D3DX_FILTER_TRIANGLE : (filter & 0xff);
    if (kind == D3DX_FILTER_NONE || ((int)w == sw && (int)h == sh)) {
        std::fill(out, out + (size_t)w * h, 0u);
        for (int y = 0; y < std::min<int>(sh, (int)h); ++y)
            for (int x = 0; x < std::min<int>(sw, (int)w); ++x) out[(size_t)y * w + x] = PixelAt(src, x, y);
        return;
    }
    for (UINT y = 0; y < h; ++y) {
        float fy = ((float)y + 0.5f) * (float)sh / (float)h - 0.5f;
        for (UINT x = 0; x < w; ++x) {
            float fx = ((float)x + 0.5f) * (float)sw / (float)w - 0.5f;
            if (kind == D3DX_FILTER_POINT) {
                int px = std::clamp((int)std::floor(fx + 0.5f), 0, sw - 1);
                int py = std::clamp((int)std::floor(fy + 0.5f), 0, sh - 1);
                out[(size_t)y * w + x] = PixelAt(src, px, py);
                continue;
            }
            int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
            float tx = fx - (float)x0, ty = fy - (float)y0;
            int xa = std::clamp(x0, 0, sw - 1), xb = std::clamp(x0 + 1, 0, sw - 1);
            int ya = std::clamp(y0, 0, sh - 1), yb = std::clamp(y0 + 1, 0, sh - 1);
            uint32_t p00 = PixelAt(src, xa, ya), p10 = PixelAt(src, xb, ya);
            uint32_t p01 = PixelAt(src, xa, yb), p11 = PixelAt(src, xb, yb);
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                float c00 = (float)((p00 >> shift) & 0xff), c10 = (float)((p10 >> shift) & 0xff);
                float c01 = (float)((p01 >> shift) & 0xff), c11 = (float)((p11 >> shift) & 0xff);
                float top = c00 + (c10 - c00) * tx, bottom = c01 + (c11 - c01) * tx;
                uint32_t c = (uint32_t)std::clamp((int)std::lround(top + (bottom - top) * ty), 0, 255);
                result |= c << shift;
            }
            out[(size_t)y * w + x] = result;
        }
    }
}

// A colour-keyed picture takes the surface conversion, which turns its key into transparency.
bool PlainTexels(const SDL_Surface* s) {
    return !s->format->palette && !SDL_MUSTLOCK(s) && !SDL_HasColorKey(const_cast<SDL_Surface*>(s));
}

// 32 bits a texel, 8 bits a channel: such a picture's texels become ARGB by moving bytes.
bool WholeChannels(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && !f->Rloss && !f->Gloss && !f->Bloss && (!f->Amask || !f->Aloss);
}

// One row of such a picture in ARGB order (to may be from: in place).
void ToArgb(const SDL_PixelFormat* f, const uint32_t* from, uint32_t* to, size_t count) {
    if (f->format == SDL_PIXELFORMAT_ARGB8888) {
        if (from != to) std::memcpy(to, from, count * 4);
    } else if (f->format == SDL_PIXELFORMAT_ABGR8888) {
        // What a PNG with alpha decodes to: swap red and blue. Eight at a time, read before written
        // (so also in place): the compiler makes vector code of a loop of fixed length at -O2.
        auto swap = [](uint32_t p) { return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu); };
        size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            uint32_t block[8];
            for (int k = 0; k < 8; ++k) block[k] = swap(from[i + k]);
            for (int k = 0; k < 8; ++k) to[i + k] = block[k];
        }
        for (; i < count; ++i) to[i] = swap(from[i]);
    } else {
        const uint32_t rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
        const uint32_t keepAlpha = f->Amask ? 0xffu : 0u, opaque = f->Amask ? 0u : 0xffu;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = from[i];
            to[i] = ((((p >> as) & keepAlpha) | opaque) << 24) | (((p >> rs) & 0xff) << 16) |
                    (((p >> gs) & 0xff) << 8) | ((p >> bs) & 0xff);
        }
    }
}

// The decoded buffer itself becomes the texels when it has their size already (32-bit, 8 bits a
// channel, rows packed): its channels are put into ARGB order in place and the store takes it over,
// so that decoding again for a lock makes one picture-sized buffer, not two. An empty store when the
// picture does not qualify.
platform::d3d::PixelStore TakeDecoded(Decoded& image) {
    SDL_Surface* s = image.source.get();
    if (!PlainTexels(s) || (s->flags & SDL_PREALLOC) || !WholeChannels(s->format) || s->pitch != s->w * 4)
        return {};
    uint32_t* texels = static_cast<uint32_t*>(s->pixels);
    const size_t count = (size_t)s->w * (size_t)s->h;
    ToArgb(s->format, texels, texels, count);
    platform::d3d::PixelStore::Release release = (s->flags & SDL_SIMD_ALIGNED) ? SDL_SIMDFree : SDL_free;
    s->pixels = nullptr;  // freeing the surface now leaves them alone
    return platform::d3d::PixelStore::Adopt(texels, count, release);
}

// The picture at its own size straight into texels (one pass, no blank copy first); false when SDL
// cannot convert it.
bool CopyDecoded(const Decoded& image, uint32_t* texels) {
    const SDL_Surface* s = image.source.get();
    if (!PlainTexels(s)) return false;
    if (WholeChannels(s->format)) {
        const uint8_t* rows = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            ToArgb(s->format, reinterpret_cast<const uint32_t*>(rows + (size_t)y * s->pitch),
                   texels + (size_t)y * s->w, (size_t)s->w);
        return true;
    }
    return SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, texels,
                             s->w * 4) == 0;
}

// The colour key becomes transparent black.
void ClearKey(uint32_t* texels, size_t count, D3DCOLOR colorKey) {
    if (colorKey != 0)
        for (size_t i = 0; i < count; ++i)
            if (texels[i] == colorKey) texels[i] = 0;
}

// The texels of a w x h texture from the picture, into memory of w * h texels: the work a first load
// and a later decode share, so that both give the same texels.
HRESULT WriteTexels(Decoded& image, UINT w, UINT h, DWORD filter, D3DCOLOR colorKey, uint32_t* texels) {
    if (w != (UINT)image.Width() || h != (UINT)image.Height() || !CopyDecoded(image, texels)) {
        const SDL_Surface* argb = image.Argb();
        if (!argb) {
            Fail(SDL_GetError());
            return D3DXERR_INVALIDDATA;
        }
        Resample(argb, w, h, filter, texels);
    }
    ClearKey(texels, (size_t)w * h, colorKey);
    return D3D_OK;
}

// The same into a store of their own: the decoded buffer itself where it can be.
HRESULT MakeTexels(Decoded& image, UINT w, UINT h, DWORD filter, D3DCOLOR colorKey,
                   platform::d3d::PixelStore& pixels) {
    if (w == (UINT)image.Width() && h == (UINT)image.Height()) pixels = TakeDecoded(image);
    if (pixels.data()) {
        ClearKey(pixels.data(), pixels.size(), colorKey);
        return D3D_OK;
    }
    pixels = platform::d3d::PixelStore::Uninitialised((size_t)w * h);
    if (pixels.Failed()) {
        Fail("out of memory");
        return E_OUTOFMEMORY;
    }
    return WriteTexels(image, w, h, filter, colorKey, pixels.data());
}

// A picture decoded before, by its bytes (test runs only, see decoded_cache.h).
struct KeptPicture {
    SurfacePtr source;
    bool hasAlpha = false;
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_PNG;
};
platform::DecodedCache<KeptPicture>& DecodedPictures() {
    static platform::DecodedCache<KeptPicture> kept(size_t(256) << 20);
    return kept;
}

bool Decode(const void* data, size_t size, Decoded& out) {
    if (!data || size == 0) return Fail("no bytes");
    if (size > kMaxFileBytes) return Fail("larger than 256 MB");
    const auto* bytes = static_cast<const uint8_t*>(data);
    bool copied = false;
    DecodedPictures().Find(bytes, size, [&](const KeptPicture& kept) {
        out.source.reset(SDL_DuplicateSurface(kept.source.get()));
        out.argb.reset();
        out.hasAlpha = kept.hasAlpha;
        out.fileFormat = kept.fileFormat;
        copied = out.source != nullptr;
    });
    if (copied) return true;
    if (!Decode(SDL_RWFromConstMem(data, (int)size), out)) return false;
    if (DecodedPictures().Enabled()) {
        if (SurfacePtr copy{SDL_DuplicateSurface(out.source.get())}) {
            const size_t held = (size_t)copy->pitch * (size_t)copy->h;
            DecodedPictures().Keep(bytes, size, KeptPicture{std::move(copy), out.hasAlpha, out.fileFormat}, held);
        }
    }
    return true;
}

// The whole file as read (the texture keeps these bytes).
bool ReadFile(LPCWSTR path, std::vector<uint8_t>& bytes) {
    if (!path) return Fail("no path");
    FILE* f = _wfopen(path, L"rb");
    if (!f) return Fail("the file cannot be opened");
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && (size_t)size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize((size_t)size);
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (!ok) size = -1;
    }
    std::fclose(f);
    if (!ok)
        return Fail(size == 0 ? "an empty file" : size > 0 ? "larger than 256 MB" : "the file cannot be read");
    return true;
}

}  // namespace

// A picture from its bytes to its decoded picture, then to its texture and its texels.
struct platform::PreparedPicture::State {
    std::unique_ptr<platform::d3d::PictureSource> source = std::make_unique<platform::d3d::PictureSource>();
    Decoded decoded;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DXIMAGE_INFO info{};
    HRESULT result = D3DERR_INVALIDCALL;
    std::string error = "nothing decoded";

    // Decodes the bytes for a texture of the asked size; result and error tell how it went.
    void Decode(UINT width, UINT height, D3DFORMAT asked, DWORD filter, D3DCOLOR colorKey) {
        result = Run(width, height, asked, filter, colorKey);
        error = FAILED(result) ? t_lastError : std::string();
    }

    HRESULT Run(UINT width, UINT height, D3DFORMAT asked, DWORD filter, D3DCOLOR colorKey) {
        if (!::Decode(source->bytes.data(), source->bytes.size(), decoded)) return D3DXERR_INVALIDDATA;
        const UINT sw = (UINT)decoded.Width(), sh = (UINT)decoded.Height();
        info = InfoOf(decoded);
        UINT w = width, h = height;
        if (w == D3DX_DEFAULT_NONPOW2 || w == D3DX_FROM_FILE) w = sw;
        if (h == D3DX_DEFAULT_NONPOW2 || h == D3DX_FROM_FILE) h = sh;
        if (w == D3DX_DEFAULT || w == 0) w = NextPowerOfTwo(sw);
        if (h == D3DX_DEFAULT || h == 0) h = NextPowerOfTwo(sh);
        if (w > (UINT)kMaxSide || h > (UINT)kMaxSide) {
            Fail("a texture of " + std::to_string(w) + " x " + std::to_string(h) + " texels asked");
            return D3DXERR_INVALIDDATA;
        }
        format = asked;
        if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE || (DWORD)format == D3DX_DEFAULT)
            format = decoded.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        source->width = w;
        source->height = h;
        source->filter = filter;
        source->colorKey = colorKey;
        return D3D_OK;
    }

    // On the device's thread: the texture, with its texels written on the device and its source kept.
    HRESULT Create(IDirect3DDevice9* device, D3DPOOL pool, D3DXIMAGE_INFO* srcInfo, IDirect3DTexture9** texture) {
        if (FAILED(result)) {
            t_lastError = error;
            return result;
        }
        if (srcInfo) *srcInfo = info;
        platform::d3d::Device* target = platform::d3d::AsDevice(device);
        if (!target) {
            Fail("not a device of this layer");
            return D3DERR_INVALIDCALL;
        }
        IDirect3DTexture9* created = nullptr;
        const platform::d3d::PictureSource& kept = *source;
        HRESULT hr = target->CreatePictureTexture(kept.width, kept.height, format, pool, &created);
        if (FAILED(hr)) {
            Fail("the device made no texture");
            return hr;
        }
        // The texels go straight from the decoded picture to the device: no copy of them stays.
        HRESULT written = E_OUTOFMEMORY;  // the writer never ran: no memory to write into
        auto write = [&](uint32_t* texels) {
            written = WriteTexels(decoded, kept.width, kept.height, kept.filter, kept.colorKey, texels);
            return SUCCEEDED(written);
        };
        if (!platform::d3d::AsTexture(created)->TakePicture(std::move(source), write)) {
            created->Release();
            if (written == E_OUTOFMEMORY) Fail("out of memory");
            return written;
        }
        *texture = created;
        return D3D_OK;
    }
};

bool platform::d3d::DecodeSource(const PictureSource& source, PixelStore& out) {
    Decoded image;
    return Decode(source.bytes.data(), source.bytes.size(), image) &&
           SUCCEEDED(MakeTexels(image, source.width, source.height, source.filter, source.colorKey, out));
}

bool platform::d3d::DecodeSource(const PictureSource& source, uint32_t* texels) {
    Decoded image;
    return Decode(source.bytes.data(), source.bytes.size(), image) &&
           SUCCEEDED(WriteTexels(image, source.width, source.height, source.filter, source.colorKey, texels));
}

platform::PreparedPicture::PreparedPicture() = default;
platform::PreparedPicture::~PreparedPicture() = default;
platform::PreparedPicture::PreparedPicture(PreparedPicture&& other) noexcept = default;
platform::PreparedPicture& platform::PreparedPicture::operator=(PreparedPicture&& other) noexcept = default;

void platform::PreparedPicture::Decode(std::vector<uint8_t> bytes, D3DFORMAT format) {
    state_ = std::make_unique<State>();
    state_->source->bytes = std::move(bytes);
    state_->Decode(D3DX_DEFAULT, D3DX_DEFAULT, format, D3DX_DEFAULT, 0);
}

HRESULT platform::PreparedPicture::CreateTexture(IDirect3DDevice9* device, D3DPOOL pool,
                                                 IDirect3DTexture9** texture) {
    t_lastError.clear();
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!state_) {
        Fail("nothing decoded");
        return D3DERR_INVALIDCALL;
    }
    if (!device) {
        Fail("no device");
        return D3DERR_INVALIDCALL;
    }
    std::unique_ptr<State> state = std::move(state_);
    return state->Create(device, pool, nullptr, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* srcData, UINT srcDataSize, UINT width,
                                            UINT height, UINT, DWORD, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                            IDirect3DTexture9** texture) {
    t_lastError.clear();
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device || !srcData || srcDataSize == 0) {
        Fail(device ? "no bytes" : "no device");
        return D3DERR_INVALIDCALL;
    }
    if (srcDataSize > kMaxFileBytes) {
        Fail("larger than 256 MB");
        return D3DXERR_INVALIDDATA;
    }
    platform::PreparedPicture::State state;
    const uint8_t* bytes = static_cast<const uint8_t*>(srcData);
    state.source->bytes.assign(bytes, bytes + srcDataSize);
    state.Decode(width, height, format, filter, colorKey);
    return state.Create(device, pool, srcInfo, texture);
}

HRESULT D3DXCreateTextureFromFileExW(IDirect3DDevice9* device, LPCWSTR srcFile, UINT width, UINT height, UINT,
                                     DWORD, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD, D3DCOLOR colorKey,
                                     D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*, IDirect3DTexture9** texture) {
    t_lastError.clear();
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device || !srcFile) {
        Fail(device ? "no path" : "no device");
        return D3DERR_INVALIDCALL;
    }
    platform::PreparedPicture::State state;
    if (!ReadFile(srcFile, state.source->bytes)) return D3DXERR_INVALIDDATA;
    state.Decode(width, height, format, filter, colorKey);
    return state.Create(device, pool, srcInfo, texture);
}

const char* platform::LastTextureError() { return t_lastError.c_str(); }

void platform::d3dtest::KeepDecodedPictures(bool keep) { DecodedPictures().Enable(keep); }

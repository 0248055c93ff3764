// D3DX texture loading: power-of-two sizes, formats, JPG, colour key, failures.
#include <SDL_image.h>
#include <fstream>
#include "d3d_fixture.h"

using namespace d3dfix;

namespace {

class D3dTextureLoadTest : public D3dDeviceTest {
protected:
    // Writes a picture fixture and returns its path.
    std::string Picture(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels, bool jpg = false) {
        std::string path = TempPath(name);
        EXPECT_TRUE(SavePixelsImage(path, pixels, w, h, jpg));
        written.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const std::string& p : written) std::remove(p.c_str());
        D3dDeviceTest::TearDown();
    }
    HRESULT Load(const std::string& path, D3DFORMAT format, IDirect3DTexture9** out, UINT size = D3DX_DEFAULT,
                 DWORD filter = D3DX_DEFAULT, D3DCOLOR key = 0) {
        std::wstring wide(path.begin(), path.end());
        return D3DXCreateTextureFromFileExW(dev, wide.c_str(), size, size, 1, 0, format, D3DPOOL_MANAGED, filter,
                                            D3DX_DEFAULT, key, nullptr, nullptr, out);
    }
    std::vector<uint32_t> Pixels(IDirect3DTexture9* t, int* w = nullptr, int* h = nullptr) {
        std::vector<uint32_t> p;
        int tw = 0, th = 0;
        ReadTexturePixels(t, p, tw, th);
        if (w) *w = tw;
        if (h) *h = th;
        return p;
    }
    std::vector<std::string> written;
};

std::vector<uint32_t> Filled(int n, uint32_t colour) { return std::vector<uint32_t>((size_t)n, colour); }

// A picture file's texels as SDL's own decoder and conversion give them, rows packed (empty when the
// file is not w x h).
std::vector<uint32_t> SdlDecoded(const std::string& path, int w, int h) {
    std::vector<uint32_t> texels;
    SDL_Surface* decoded = IMG_Load(path.c_str());
    SDL_Surface* argb = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (argb && argb->w == w && argb->h == h)
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(argb->pixels) + (size_t)y * argb->pitch;
            texels.insert(texels.end(), reinterpret_cast<const uint32_t*>(row),
                          reinterpret_cast<const uint32_t*>(row) + w);
        }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(decoded);
    return texels;
}

}  // namespace

// A 3x5 picture becomes a 4x8 texture: sizes, pitch and memory all see the rounded size.
TEST_F(D3dTextureLoadTest, DefaultSizeRoundsUpToPowersOfTwo) {
    std::string path = Picture("odd.png", 3, 5, Filled(15, 0x80ff0000));
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(Load(path, D3DFMT_A8R8G8B8, &t), D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 8u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(lr.Pitch, 16);
    t->UnlockRect(0);
    // Stretched to fill: every texel carries the picture (no empty border), alpha kept.
    for (uint32_t p : Pixels(t)) EXPECT_EQ(p, 0x80ff0000u);
    t->Release();

    IDirect3DTexture9* exact = nullptr;
    ASSERT_EQ(Load(path, D3DFMT_A8R8G8B8, &exact, D3DX_DEFAULT_NONPOW2), D3D_OK);
    exact->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 5u);
    exact->Release();
}

TEST_F(D3dTextureLoadTest, StretchKeepsEdgesAndUnfilteredPlacesTopLeft) {
    std::string path = Picture("row.png", 3, 1, {0xffff0000, 0xff00ff00, 0xff0000ff});
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(Load(path, D3DFMT_A8R8G8B8, &t), D3D_OK);
    int w = 0, h = 0;
    std::vector<uint32_t> p = Pixels(t, &w, &h);
    ASSERT_EQ(w, 4);
    EXPECT_EQ(p[0], 0xffff0000u);
    EXPECT_EQ(p[3], 0xff0000ffu);
    EXPECT_GT(G(p[1]), 0);  // between red and green
    t->Release();
    ASSERT_EQ(Load(path, D3DFMT_A8R8G8B8, &t, D3DX_DEFAULT, D3DX_FILTER_NONE), D3D_OK);
    p = Pixels(t);
    EXPECT_EQ(p[1], 0xff00ff00u);
    EXPECT_EQ(p[3], 0u);  // outside the picture
    t->Release();
}

// Format 23 (R5G6B5) has no alpha: a transparent picture loads opaque; format
// 21 keeps it; with no format the file decides.
TEST_F(D3dTextureLoadTest, FormatsDecideAlpha) {
    std::string path = Picture("clear.png", 2, 2, Filled(4, 0x00336699));
    struct Case {
        D3DFORMAT format;
        D3DFORMAT reported;
        int alpha;
    } cases[] = {{D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0},
                 {D3DFMT_R5G6B5, D3DFMT_R5G6B5, 255},
                 {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 255},
                 {D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8, 0}};
    for (const Case& c : cases) {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(Load(path, c.format, &t), D3D_OK) << c.format;
        D3DSURFACE_DESC desc{};
        t->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, c.reported);
        EXPECT_EQ(A(Pixels(t)[0]), c.alpha) << c.format;
        t->Release();
    }
}

// What an opaque format means on screen: the transparent picture covers the background.
TEST_F(D3dTextureLoadTest, Format23DrawsOpaque) {
    std::string path = Picture("ghost.png", 2, 2, Filled(4, 0x00ffffff));
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(Load(path, D3DFMT_R5G6B5, &t), D3D_OK);
    GameStates();
    dev->SetTexture(0, t);
    dev->BeginScene();
    ClearTo(0xff000000);
    DrawQuads({Quad{0, 0, 2, 2}});
    dev->EndScene();
    EXPECT_EQ(Px(0, 0), 0xffffffffu);
    dev->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(D3dTextureLoadTest, JpgLoadsOpaque) {
    std::string path = Picture("photo.jpg", 8, 8, Filled(64, 0xff808080), true);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(Load(path, D3DFMT_UNKNOWN, &t), D3D_OK);
    D3DSURFACE_DESC desc{};
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    uint32_t p = Pixels(t)[27];
    EXPECT_EQ(A(p), 255);
    EXPECT_TRUE(Near(R(p), 128, 3));
    t->Release();
    // Asked for a format with alpha, a JPG is opaque all the same.
    ASSERT_EQ(Load(path, D3DFMT_A8R8G8B8, &t), D3D_OK);
    for (uint32_t texel : Pixels(t)) EXPECT_EQ(A(texel), 255);
    t->Release();
}

TEST_F(D3dTextureLoadTest, ColourKeyBecomesTransparentBlack) {
    std::string path = Picture("keyed.png", 2, 1, {0xffff00ff, 0xff112233});
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(Load(path, D3DFMT_A8R8G8B8, &t, D3DX_DEFAULT, D3DX_DEFAULT, 0xffff00ff), D3D_OK);
    std::vector<uint32_t> p = Pixels(t);
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(p[1], 0xff112233u);
    t->Release();
}

// From memory as from a file; paths match case-insensitively; broken input fails cleanly.
TEST_F(D3dTextureLoadTest, MemoryPathsAndFailures) {
    std::string path = Picture("Mixed.PNG", 2, 2, Filled(4, 0xff00ff00));
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IDirect3DTexture9* t = nullptr;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(dev, bytes.data(), (UINT)bytes.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                                  nullptr, &t),
              D3D_OK);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    t->Release();

    std::string lower = path.substr(0, path.size() - std::string("Mixed.PNG").size()) + "mixed.png";
    ASSERT_EQ(Load(lower, D3DFMT_A8R8G8B8, &t), D3D_OK);
    t->Release();

    t = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(Load(TempPath("missing.png"), D3DFMT_A8R8G8B8, &t), D3DXERR_INVALIDDATA);
    EXPECT_EQ(t, nullptr);
    std::vector<char> broken(bytes.begin(), bytes.begin() + (ptrdiff_t)(bytes.size() / 2));
    EXPECT_NE(D3DXCreateTextureFromFileInMemoryEx(dev, broken.data(), (UINT)broken.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                  0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    EXPECT_EQ(t, nullptr);
    const char junk[] = "not a picture at all";
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(dev, junk, sizeof(junk), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(dev, junk, 0, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &t),
              D3DERR_INVALIDCALL);
}

// A loaded picture is on the device at once and keeps only its file's bytes; a lock decodes them
// again (with the format's rules), and from the lock on the texture keeps its texels, edits and all.
TEST_F(D3dTextureLoadTest, LockAfterUploadGivesThePictureAndKeepsItsTexels) {
    std::vector<uint32_t> picture(16 * 8);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0x80000000u | (uint32_t)(i * 0x010203u & 0xffffffu);
    struct Case {
        D3DFORMAT format;
        uint32_t alpha;  // what the texels' alpha becomes
    } cases[] = {{D3DFMT_A8R8G8B8, 0x80000000u}, {D3DFMT_X8R8G8B8, 0xff000000u}};
    const std::string path = Picture("picture.png", 16, 8, picture);
    for (const Case& c : cases) {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(Load(path, c.format, &t), D3D_OK);
        EXPECT_TRUE(TextureUploaded(t)) << c.format;
        EXPECT_FALSE(TextureHoldsTexels(t)) << c.format;

        D3DLOCKED_RECT lr{};
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        ASSERT_EQ(lr.Pitch, 16 * 4);
        uint32_t* texels = static_cast<uint32_t*>(lr.pBits);
        for (size_t i = 0; i < picture.size(); ++i)
            ASSERT_EQ(texels[i], (picture[i] & 0x00ffffffu) | c.alpha) << c.format << " texel " << i;
        texels[5] = 0xff123456u;
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);

        // Drawn (uploaded) again, the edit stays: the texels are no longer dropped.
        GameStates();
        dev->SetTexture(0, t);
        dev->BeginScene();
        DrawQuads({Quad{0, 0, 16, 8}});
        dev->EndScene();
        dev->SetTexture(0, nullptr);
        EXPECT_TRUE(TextureUploaded(t));
        EXPECT_TRUE(TextureHoldsTexels(t));
        EXPECT_EQ(Pixels(t)[5], 0xff123456u);
        t->Release();
    }
}

// After a device loss a picture's texture is rebuilt from its bytes: drawn, it shows the picture.
TEST_F(D3dTextureLoadTest, DeviceLossRestoresAPictureFromItsBytes) {
    std::vector<uint32_t> picture = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(Load(Picture("four.png", 2, 2, picture), D3DFMT_A8R8G8B8, &t), D3D_OK);
    auto drawAndCheck = [&](const char* when) {
        GameStates();
        dev->SetTexture(0, t);
        dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        dev->BeginScene();
        ClearTo(0xff000000);
        DrawQuads({Quad{40, 40, 42, 42}});
        dev->EndScene();
        dev->SetTexture(0, nullptr);
        std::vector<uint32_t> seen = {Px(40, 40), Px(41, 40), Px(40, 41), Px(41, 41)};
        EXPECT_EQ(seen, picture) << when;
    };
    drawAndCheck("before the loss");
    const int rebuilt = TexturesRebuiltCount(dev);
    InjectDeviceLoss(dev);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS p = DefaultTestParameters();
    ASSERT_EQ(dev->Reset(&p), D3D_OK);
    EXPECT_GT(TexturesRebuiltCount(dev), rebuilt);
    EXPECT_TRUE(TextureUploaded(t));
    EXPECT_FALSE(TextureHoldsTexels(t));
    drawAndCheck("after the reset");
    t->Release();
}

// What a picture's texture draws is its texels, one for one, as loaded and as decoded again after a
// device loss: pictures of every layout the decoder gives (32-bit with alpha, 24-bit of odd width),
// at their own size and stretched, with a colour key and with an opaque format.
TEST_F(D3dTextureLoadTest, APictureDrawsItsTexelsLoadedAndAfterALoss) {
    auto pattern = [](int w, int h, uint32_t alpha) {
        std::vector<uint32_t> p((size_t)w * h);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = (i % 3 == 0 ? alpha : 0xff000000u) | (uint32_t)((i * 0x2f1d37u + 0x405060u) & 0xffffffu);
        return p;
    };
    struct Case {
        const char* name;
        int w, h;
        bool jpg;
        UINT size;  // D3DX_DEFAULT: powers of two, stretched
        D3DFORMAT format;
        D3DCOLOR key;
        uint32_t alpha;  // of every third texel
    } cases[] = {
        {"alpha.png", 16, 8, false, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 0, 0x60000000u},
        {"exact.jpg", 6, 3, true, D3DX_DEFAULT_NONPOW2, D3DFMT_A8R8G8B8, 0, 0xff000000u},
        {"stretched.jpg", 6, 3, true, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 0, 0xff000000u},
        {"stretched.png", 5, 7, false, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 0, 0x60000000u},
        {"keyed.png", 4, 4, false, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 0xff405060u, 0xff000000u},
        {"opaque.png", 8, 4, false, D3DX_DEFAULT, D3DFMT_R5G6B5, 0, 0x60000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> picture = pattern(c.w, c.h, c.alpha);
        IDirect3DTexture9* t = nullptr;
        const std::string path = Picture(c.name, c.w, c.h, picture, c.jpg);
        ASSERT_EQ(Load(path, c.format, &t, c.size, D3DX_DEFAULT, c.key), D3D_OK);
        int w = 0, h = 0;
        const std::vector<uint32_t> texels = Pixels(t, &w, &h);
        ASSERT_EQ(texels.size(), (size_t)w * h);
        if (c.size == D3DX_DEFAULT_NONPOW2) {
            ASSERT_EQ(w, c.w);
        }
        if (w == c.w && h == c.h) {
            // At its own size the texture holds the picture as SDL decodes it, with the key and format rules.
            const std::vector<uint32_t> decoded = SdlDecoded(path, c.w, c.h);
            ASSERT_EQ(decoded.size(), texels.size());
            for (size_t i = 0; i < texels.size(); ++i) {
                const uint32_t expected = decoded[i] == c.key ? 0u : decoded[i];
                ASSERT_EQ(texels[i], c.format == D3DFMT_A8R8G8B8 ? expected : expected | 0xff000000u) << i;
            }
        }
        if (c.key != 0) {
            EXPECT_EQ(texels[0], 0u);
        }
        if (c.format != D3DFMT_A8R8G8B8) {
            for (uint32_t p : texels) ASSERT_EQ(A(p), 255);
        }

        auto drawn = [&](const char* when) {
            GameStates();
            dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            dev->SetTexture(0, t);
            dev->BeginScene();
            ClearTo(0xff000000);
            DrawQuads({Quad{100, 100, 100.0f + (float)w, 100.0f + (float)h}});
            dev->EndScene();
            dev->SetTexture(0, nullptr);
            std::vector<uint32_t> seen;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) seen.push_back(Px(100 + x, 100 + y));
            EXPECT_EQ(seen, texels) << when;
        };
        drawn("as loaded");
        InjectDeviceLoss(dev);
        D3DPRESENT_PARAMETERS p = DefaultTestParameters();
        ASSERT_EQ(dev->Reset(&p), D3D_OK);
        EXPECT_FALSE(TextureHoldsTexels(t));
        drawn("after the reset");
        t->Release();
    }
}

// A picture that is opaque but for one texel is blended, not copied: the background shows through
// that texel, wherever it lies (first, deep inside, in the last odd texels).
TEST_F(D3dTextureLoadTest, OneClearTexelKeepsAPictureBlended) {
    struct Case {
        int w, h, clear;
    } cases[] = {{64, 32, 0}, {64, 32, 1500}, {40, 30, 1100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        std::vector<uint32_t> picture = Filled(c.w * c.h, 0xff2040c0u);
        picture[(size_t)c.clear] = 0x00ffffffu;
        const std::string path = Picture("clear" + std::to_string(c.clear) + ".png", c.w, c.h, picture);
        IDirect3DTexture9* loaded = nullptr;
        ASSERT_EQ(Load(path, D3DFMT_A8R8G8B8, &loaded, D3DX_DEFAULT_NONPOW2), D3D_OK);
        IDirect3DTexture9* locked = MakeTexture((UINT)c.w, (UINT)c.h, picture);
        for (IDirect3DTexture9* t : {loaded, locked}) {
            GameStates();
            dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            dev->SetTexture(0, t);
            dev->BeginScene();
            ClearTo(0xffff0000u);
            DrawQuads({Quad{100, 100, 100.0f + (float)c.w, 100.0f + (float)c.h}});
            dev->EndScene();
            dev->SetTexture(0, nullptr);
            EXPECT_EQ(Px(100 + c.clear % c.w, 100 + c.clear / c.w), 0xffff0000u) << (t == loaded ? "loaded" : "locked");
            EXPECT_EQ(Px(100 + (c.clear + 1) % c.w, 100 + (c.clear + 1) / c.w), 0xff2040c0u);
            t->Release();
        }
    }
}

// With decoded pictures kept (the game runner's scripts), a picture decoded from the same bytes again
// gives the same texture as decoding it anew, whatever its kind (alpha, opaque, colour-keyed, JPG);
// a picture that fails fails alike every time, and other bytes are decoded for themselves.
TEST_F(D3dTextureLoadTest, KeptDecodingsGiveWhatDecodingAnewGivesAndFailuresAreNotKept) {
    std::vector<uint32_t> varied(64 * 64);
    for (size_t i = 0; i < varied.size(); ++i)
        varied[i] = (uint32_t)((i * 37) % 256) << 24 | (uint32_t)((i * 11) % 256) << 16 | (uint32_t)((i * 5) % 256) << 8 |
                    (uint32_t)(i % 256);
    std::vector<uint32_t> opaque = varied;
    for (uint32_t& p : opaque) p |= 0xff000000u;
    std::vector<uint32_t> keyed = opaque;
    for (size_t i = 0; i < keyed.size(); i += 3) keyed[i] = 0xffff00ffu;
    struct Case {
        const char* name;
        std::vector<uint32_t>* pixels;
        bool jpg;
        D3DFORMAT format;
        D3DCOLOR key;
    } cases[] = {
        {"alpha.png", &varied, false, D3DFMT_A8R8G8B8, 0},
        {"opaque.png", &opaque, false, D3DFMT_UNKNOWN, 0},
        {"keyed.png", &keyed, false, D3DFMT_A8R8G8B8, 0xffff00ff},
        {"photo.jpg", &opaque, true, D3DFMT_R5G6B5, 0},
    };
    struct Kept {
        ~Kept() { KeepDecodedPictures(false); }
    } offAtTheEnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Picture(c.name, 64, 64, *c.pixels, c.jpg);
        auto loaded = [&](D3DSURFACE_DESC* desc) {
            IDirect3DTexture9* t = nullptr;
            EXPECT_EQ(Load(path, c.format, &t, D3DX_DEFAULT, D3DX_DEFAULT, c.key), D3D_OK);
            if (!t) return std::vector<uint32_t>{};
            t->GetLevelDesc(0, desc);
            std::vector<uint32_t> texels = Pixels(t);
            t->Release();
            return texels;
        };
        D3DSURFACE_DESC anew{}, first{}, again{};
        KeepDecodedPictures(false);
        const std::vector<uint32_t> decoded = loaded(&anew);
        ASSERT_FALSE(decoded.empty());
        KeepDecodedPictures(true);
        EXPECT_EQ(loaded(&first), decoded);
        EXPECT_EQ(loaded(&again), decoded);
        for (const D3DSURFACE_DESC* d : {&first, &again}) {
            EXPECT_EQ(d->Format, anew.Format);
            EXPECT_EQ(d->Width, anew.Width);
            EXPECT_EQ(d->Height, anew.Height);
        }
    }
    // One texel otherwise: its own picture, not the one kept.
    std::vector<uint32_t> other = varied;
    other[100] = 0xff123456u;
    const std::string otherPath = Picture("other.png", 64, 64, other);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(Load(otherPath, D3DFMT_A8R8G8B8, &t), D3D_OK);
    EXPECT_EQ(Pixels(t)[100], 0xff123456u);
    t->Release();
    // A picture cut short fails with its reason each time.
    std::ifstream in(otherPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 3);
    std::string reasons[2];
    for (std::string& reason : reasons) {
        t = nullptr;
        EXPECT_NE(D3DXCreateTextureFromFileInMemoryEx(dev, bytes.data(), (UINT)bytes.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                      0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      nullptr, nullptr, &t),
                  D3D_OK);
        EXPECT_EQ(t, nullptr);
        reason = platform::LastTextureError();
    }
    EXPECT_FALSE(reasons[0].empty());
    EXPECT_EQ(reasons[1], reasons[0]);
}

// D3DX texture loading: power-of-two sizes, formats, JPG, colour key, failures.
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

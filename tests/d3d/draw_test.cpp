// Drawing through the layer, checked on the frame's pixels: placement with the half-pixel rule,
// viewport and clear, address modes, blending, colour operations and culling.
#include <algorithm>

#include "d3d_fixture.h"
#include "platform/d3d9_report.h"

using namespace d3dfix;

namespace {
constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;

std::vector<IDirect3DTexture9*> g_toldWhite;
void TellWhite(IDirect3DTexture9* texture) { g_toldWhite.push_back(texture); }
}

// A 4x4 texture drawn 1:1 with linear filtering lands texel for texel: without the half-pixel shift
// every pixel would be a blend of four texels.
TEST_F(D3dDeviceTest, OneToOneQuadIsTexelExact) {
    GameStates();
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i) texels[i] = 0xff000000u | (uint32_t)(i * 16) << 16 | (uint32_t)(255 - i * 16) << 8 | (uint32_t)(i * 7);
    IDirect3DTexture9* t = MakeTexture(4, 4, texels);
    dev->SetTexture(0, t);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    ClearTo(0xff000000);
    ASSERT_EQ(DrawQuads({Quad{100, 200, 104, 204}}), D3D_OK);
    dev->EndScene();
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(100 + x, 200 + y), texels[y * 4 + x]) << x << "," << y;
    EXPECT_EQ(Px(99, 200), 0xff000000u);
    EXPECT_EQ(Px(104, 203), 0xff000000u);
    EXPECT_EQ(Px(100, 204), 0xff000000u);
    dev->SetTexture(0, nullptr);
    t->Release();
}

// The frame clears the full viewport, then draws in the centred 4:3 one: a quad spanning the whole
// world screen is squeezed into x 100..699; a clear inside the narrow viewport stays inside it.
TEST_F(D3dDeviceTest, ViewportSqueezesDrawingAndBoundsClear) {
    GameStates();
    dev->BeginScene();
    D3DVIEWPORT9 full{0, 0, 800, 600, 0, 1}, pillar{100, 0, 600, 600, 0, 1};
    ASSERT_EQ(dev->SetViewport(&full), D3D_OK);
    ClearTo(0xff000000);
    ASSERT_EQ(dev->SetViewport(&pillar), D3D_OK);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    Quad q{0, 0, 800, 600};
    q.colour = kGreen;
    DrawQuads({q});
    dev->EndScene();
    EXPECT_EQ(Px(99, 300), 0xff000000u);
    EXPECT_EQ(Px(100, 300), kGreen);
    EXPECT_EQ(Px(699, 0), kGreen);
    EXPECT_EQ(Px(700, 599), 0xff000000u);

    D3DRECT inner{0, 0, 800, 10};
    dev->Clear(1, &inner, D3DCLEAR_TARGET, kRed, 1, 0);
    EXPECT_EQ(Px(50, 5), 0xff000000u);
    EXPECT_EQ(Px(150, 5), kRed);
    EXPECT_EQ(Px(150, 10), kGreen);
    ClearTo(kBlue);
    EXPECT_EQ(Px(99, 300), 0xff000000u);
    EXPECT_EQ(Px(100, 300), kBlue);
}

TEST_F(D3dDeviceTest, ViewportOutsideTargetIsRefused) {
    D3DVIEWPORT9 bad{700, 0, 200, 600, 0, 1};
    EXPECT_EQ(dev->SetViewport(&bad), D3DERR_INVALIDCALL);
    D3DVIEWPORT9 now{};
    dev->GetViewport(&now);
    EXPECT_EQ(now.Width, 800u);
}

// Texture coordinates from -1 to 1 over eight pixels of a red|blue texture, point filtered:
// SDL2 would refuse them whole; the layer cuts the quad and maps each cell per address mode.
TEST_F(D3dDeviceTest, AddressModesCutOutOfRangeCoordinates) {
    struct Case {
        DWORD mode;
        const char* expected;  // one letter per pixel
    } cases[] = {
        {D3DTADDRESS_CLAMP, "RRRRRRBB"},
        {D3DTADDRESS_WRAP, "RRBBRRBB"},
        {D3DTADDRESS_MIRROR, "BBRRRRBB"},
    };
    GameStates();
    IDirect3DTexture9* t = MakeTexture(2, 1, {kRed, kBlue});
    dev->SetTexture(0, t);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    for (const Case& c : cases) {
        dev->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode);
        dev->BeginScene();
        ClearTo(0xff000000);
        Quad q{200, 100, 208, 104};
        q.u0 = q.u1 = -1;
        q.u2 = q.u3 = 1;
        ASSERT_EQ(DrawQuads({q}), D3D_OK);
        dev->EndScene();
        std::string seen;
        for (int x = 0; x < 8; ++x) {
            uint32_t p = Px(200 + x, 101);
            seen += p == kRed ? 'R' : p == kBlue ? 'B' : '?';
        }
        EXPECT_EQ(seen, c.expected) << "address mode " << c.mode;
    }
    dev->SetTexture(0, nullptr);
    t->Release();
}

// A scroll by a whole texture plus a half: the texture's other edge shows at the left.
TEST_F(D3dDeviceTest, WrappedScrollShowsTheOtherEdge) {
    GameStates();
    IDirect3DTexture9* t = MakeTexture(2, 1, {kRed, kBlue});
    dev->SetTexture(0, t);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    dev->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    dev->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    dev->BeginScene();
    ClearTo(0xff000000);
    Quad q{300, 300, 302, 302};
    q.u0 = q.u1 = 1.5f;
    q.u2 = q.u3 = 2.5f;
    q.v0 = q.v2 = 3;  // v beyond 1 as well
    q.v1 = q.v3 = 2;
    ASSERT_EQ(DrawQuads({q}), D3D_OK);
    dev->EndScene();
    EXPECT_EQ(Px(300, 300), kBlue);
    EXPECT_EQ(Px(301, 301), kRed);
    dev->SetTexture(0, nullptr);
    t->Release();
}

// Extreme coordinates neither hang nor crash, and what is on screen still draws.
TEST_F(D3dDeviceTest, HugeRepeatsAndCoordinatesStayBounded) {
    GameStates();
    IDirect3DTexture9* t = MakeTexture(2, 1, {kRed, kBlue});
    dev->SetTexture(0, t);
    dev->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    dev->BeginScene();
    ClearTo(0xff000000);
    Quad many{0, 0, 100, 100};
    many.u2 = many.u3 = 1e7f;
    EXPECT_EQ(DrawQuads({many}), D3D_OK);
    dev->EndScene();
    dev->BeginScene();
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    Quad far{400, 400, 1e7f, 1e7f};
    far.colour = kGreen;
    EXPECT_EQ(DrawQuads({far}), D3D_OK);
    dev->EndScene();
    EXPECT_EQ(Px(500, 500), kGreen);
    EXPECT_EQ(Px(399, 500), 0xff000000u);
    dev->SetTexture(0, nullptr);
    t->Release();
}

// Blend pairs on a grey background with a half-transparent colour (200, 50, 0).
TEST_F(D3dDeviceTest, BlendPairsOnReadBackPixels) {
    struct Case {
        DWORD enable, src, dst;
        int r, g;  // expected red and green
        int tolerance;
    } cases[] = {
        {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 150, 75, 2},  // normal
        {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 200, 125, 2},         // additive glow
        {FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 200, 50, 0},  // no blending
    };
    GameStates();
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    auto drawHalfTransparentQuad = [this] {
        dev->BeginScene();
        ClearTo(0xff646464);
        Quad q{10, 10, 20, 20};
        q.colour = D3DCOLOR_ARGB(128, 200, 50, 0);
        DrawQuads({q});
        dev->EndScene();
    };
    for (const Case& c : cases) {
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, c.enable);
        dev->SetRenderState(D3DRS_SRCBLEND, c.src);
        dev->SetRenderState(D3DRS_DESTBLEND, c.dst);
        drawHalfTransparentQuad();
        uint32_t p = Px(15, 15);
        EXPECT_TRUE(Near(R(p), c.r, c.tolerance)) << c.src << "/" << c.dst;
        EXPECT_TRUE(Near(G(p), c.g, c.tolerance)) << c.src << "/" << c.dst;
    }
    // One/one brightens at least as much as additive with alpha (the software renderer has no
    // composed modes and falls back to additive).
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    drawHalfTransparentQuad();
    EXPECT_GE(R(Px(15, 15)), 198);
}

// Modulate multiplies texture and colour; disable shows the plain colour; select-argument-2 with a
// texture shows the colour where the texture has alpha (a silhouette).
TEST_F(D3dDeviceTest, ColourOperations) {
    GameStates();
    IDirect3DTexture9* t = MakeTexture(2, 1, {0xff8080ff, 0x00ffffff});
    dev->SetTexture(0, t);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    struct Case {
        DWORD op;
        uint32_t left, right;
    } cases[] = {
        {D3DTOP_MODULATE, 0xff804000, 0xff000000},  // (128,128,255) x (255,128,0); right texel transparent
        {D3DTOP_DISABLE, 0xffff8000, 0xffff8000},
        {D3DTOP_SELECTARG2, 0xffff8000, 0xff000000},
    };
    for (const Case& c : cases) {
        dev->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        dev->BeginScene();
        ClearTo(0xff000000);
        Quad q{50, 50, 52, 51};
        q.colour = 0xffff8000;
        DrawQuads({q});
        dev->EndScene();
        uint32_t l = Px(50, 50), r = Px(51, 50);
        EXPECT_TRUE(Near(R(l), R(c.left)) && Near(G(l), G(c.left)) && Near(B(l), B(c.left))) << c.op << " left " << std::hex << l;
        EXPECT_EQ(r, c.right) << c.op << " right";
    }
    dev->SetTexture(0, nullptr);
    t->Release();
}

// Windows' default cull mode drops counter-clockwise triangles; the game's "none" keeps both.
TEST_F(D3dDeviceTest, CullModes) {
    GameStates();
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    Quad q{10, 10, 20, 20};
    q.colour = kWhite;
    auto mirrored = [&]() {
        Quad m = q;
        std::swap(m.left, m.right);  // reversed winding, as a flipped sprite has
        return m;
    };
    struct Case {
        DWORD cull;
        bool normalDrawn, mirroredDrawn;
    } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
    for (const Case& c : cases) {
        dev->SetRenderState(D3DRS_CULLMODE, c.cull);
        dev->BeginScene();
        ClearTo(0xff000000);
        DrawQuads({q});
        EXPECT_EQ(Px(15, 15) == kWhite, c.normalDrawn) << c.cull;
        ClearTo(0xff000000);
        DrawQuads({mirrored()});
        EXPECT_EQ(Px(15, 15) == kWhite, c.mirroredDrawn) << c.cull;
        dev->EndScene();
    }
}

// Zoomed entries sit nearer than 1: a point at depth z is drawn at x / z; beyond the far plane
// nothing is drawn.
TEST_F(D3dDeviceTest, DepthScalesAndFarPlaneClips) {
    GameStates();
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    dev->BeginScene();
    ClearTo(0xff000000);
    Vertex v[6];
    float z = 0.8f, x0 = 0.0f, x1 = 0.1f * z, y0 = -0.1f * z, y1 = 0.1f * z;
    Vertex bl{x0, y0, z, kWhite, 0, 0}, tl{x0, y1, z, kWhite, 0, 0}, br{x1, y0, z, kWhite, 0, 0}, tr{x1, y1, z, kWhite, 0, 0};
    v[0] = bl; v[1] = tl; v[2] = br; v[3] = br; v[4] = tl; v[5] = tr;
    DrawVertices(std::vector<Vertex>(v, v + 6));
    // 0.1 world units at depth 0.8 reach 0.1 x sx x 400 pixels right of the centre.
    int right = 400 + (int)(0.1f * projection._11 * 400.0f);
    EXPECT_EQ(Px(right - 1, 300), kWhite);
    EXPECT_EQ(Px(right + 1, 300), 0xff000000u);
    ClearTo(0xff000000);
    for (Vertex& p : v) p.z = 2.5f;
    DrawVertices(std::vector<Vertex>(v, v + 6));
    EXPECT_EQ(Px(401, 300), 0xff000000u);
    dev->EndScene();
}

TEST_F(D3dDeviceTest, DrawPrimitiveRefusesBadCalls) {
    GameStates();
    Quad q{0, 0, 10, 10};
    EXPECT_EQ(DrawQuads({q}), D3DERR_INVALIDCALL);  // outside a scene
    dev->BeginScene();
    EXPECT_EQ(DrawQuads({q}), D3D_OK);
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);  // past the buffer
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK);
    dev->SetStreamSource(0, nullptr, 0, 24);
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->EndScene(), D3D_OK);
    EXPECT_EQ(dev->EndScene(), D3DERR_INVALIDCALL);
}

// What a headless program needs: draw, present, save the frame as PNG.
TEST_F(D3dDeviceTest, PresentedFrameSavesAsPng) {
    GameStates();
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    dev->BeginScene();
    ClearTo(0xff102030);
    Quad q{0, 0, 400, 300};
    q.colour = kRed;
    DrawQuads({q});
    dev->EndScene();
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    std::string path = TempPath("frame.png");
    ASSERT_TRUE(SaveBackBufferPng(dev, path));
    IDirect3DTexture9* loaded = nullptr;
    std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(D3DXCreateTextureFromFileExW(dev, wide.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, &loaded),
              D3D_OK);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadTexturePixels(loaded, pixels, w, h));
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    EXPECT_EQ(pixels[10 * 800 + 10], kRed);
    EXPECT_EQ(pixels[500 * 800 + 700], 0xff102030u);
    loaded->Release();
    std::remove(path.c_str());
}

// With the pixel work skipped, draws, clears and presents answer and record as always and leave the
// back buffer as it was; turned on again, the same draw paints.
TEST_F(D3dDeviceTest, SkippedPixelsLeaveTheBackBufferAsItWasButTheCallsStillAnswer) {
    GameStates();
    dev->BeginScene();
    ClearTo(0xff000000);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    Quad q{0, 0, 800, 600};
    q.colour = kGreen;

    SkipPixels(true);
    StartRecording();
    EXPECT_EQ(DrawQuads({q}), D3D_OK);
    EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1, 0), D3D_OK);
    dev->EndScene();
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const std::vector<RecordedCall> calls = StopRecording();
    SkipPixels(false);
    EXPECT_EQ(Px(400, 300), 0xff000000u);
    int draws = 0;
    for (const RecordedCall& c : calls) draws += c.kind == CallKind::DrawPrimitive;
    EXPECT_EQ(draws, 1);

    dev->BeginScene();
    EXPECT_EQ(DrawQuads({q}), D3D_OK);
    dev->EndScene();
    EXPECT_EQ(Px(400, 300), kGreen);
}

// A frame of the engine's kinds of draws (opaque and alpha pictures upright, stretched and rotated,
// faded, additive, cut by the viewport) reaches the window the same whether it is drawn straight into
// the window or through the back buffer texture.
TEST_F(D3dDeviceTest, SpritesLookTheSameDrawnStraightIntoTheWindowAndThroughTheBackBuffer) {
    GameStates();
    std::vector<uint32_t> opaque(64 * 64), alpha(64 * 64), glow(16 * 16);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            opaque[y * 64 + x] = 0xff000000u | (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) * 4 & 0xff);
            alpha[y * 64 + x] = ((x + y) * 2) << 24 | (255 - y * 3) << 16 | (x * 3) << 8 | 0x40;
        }
    for (uint32_t i = 0; i < 16 * 16; ++i) glow[i] = (i & 0xff) << 24 | 0x00ffc080u;
    IDirect3DTexture9* pictures[] = {MakeTexture(64, 64, opaque), MakeTexture(64, 64, alpha),
                                     MakeTexture(16, 16, glow)};
    auto drawFrame = [&] {
        dev->BeginScene();
        ClearTo(0xff506070);
        D3DXMATRIX upright, turned;
        D3DXMatrixIdentity(&upright);
        D3DXMatrixRotationZ(&turned, 0.3f);
        struct Draw {
            int picture;
            Quad quad;
            const D3DXMATRIX* world;
            DWORD destBlend;
        } draws[] = {
            {0, Quad{0, 0, 800, 600}, &upright, D3DBLEND_INVSRCALPHA},      // stretched background
            {0, Quad{40, 40, 104, 104}, &upright, D3DBLEND_INVSRCALPHA},    // 1:1 copy
            {0, Quad{300, 200, 500, 400}, &turned, D3DBLEND_INVSRCALPHA},   // rotated opaque
            {1, Quad{120, 60, 248, 188}, &upright, D3DBLEND_INVSRCALPHA},   // alpha, stretched
            {1, Quad{500, 300, 700, 500}, &turned, D3DBLEND_INVSRCALPHA},   // alpha, rotated
            {2, Quad{600, 50, 760, 210}, &upright, D3DBLEND_ONE},           // additive glow
            {2, Quad{200, 380, 360, 540}, &turned, D3DBLEND_ONE},           // additive, rotated
        };
        for (const Draw& d : draws) {
            dev->SetTransform(D3DTS_WORLD, d.world);
            dev->SetRenderState(D3DRS_DESTBLEND, d.destBlend);
            dev->SetTexture(0, pictures[d.picture]);
            DrawQuads({d.quad});
        }
        // Faded, and cut by a viewport.
        dev->SetTransform(D3DTS_WORLD, &upright);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetTexture(0, pictures[0]);
        Quad faded{560, 420, 780, 590};
        faded.colour = 0x80ffffff;
        DrawQuads({faded});
        D3DVIEWPORT9 whole{}, part{100, 420, 300, 150, 0, 1};
        dev->GetViewport(&whole);
        dev->SetViewport(&part);
        dev->SetTexture(0, pictures[1]);
        DrawQuads({Quad{-100, -100, 900, 700}});  // past the screen's edges: cut at the viewport's
        dev->SetViewport(&whole);
        dev->EndScene();
        dev->SetTexture(0, nullptr);
    };
    std::vector<uint32_t> shown[2];
    for (int straight = 0; straight < 2; ++straight) {
        DrawIntoWindowOnSoftware(straight == 1);
        ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);  // picks the target
        EXPECT_EQ(DrawsToWindow(dev), straight == 1);
        drawFrame();
        ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        int w = 0, h = 0;
        ASSERT_TRUE(ReadWindowPixels(dev, shown[straight], w, h));
        ASSERT_EQ(w, 800);
        ASSERT_EQ(h, 600);
        for (uint32_t& p : shown[straight]) p |= 0xff000000u;
    }
    std::vector<uint32_t> colours = shown[0];
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 1000) << "the frame was drawn";
    size_t differing = 0;
    for (size_t i = 0; i < shown[0].size(); ++i) differing += shown[0][i] != shown[1][i];
    EXPECT_EQ(differing, 0u);
    for (IDirect3DTexture9* t : pictures) t->Release();
}

// A picture whose device has gone cannot have its texels put on a device any more: drawn on another
// device it comes out plain white, as Direct3D draws without a texture. The hook hears of that texture
// once however often it is drawn, and each frame presented with such a draw is counted, also while
// the pixel work is skipped; frames without one are not.
TEST_F(D3dDeviceTest, APictureThatCannotBeHadDrawsWhiteIsToldOnceAndMarksItsFrames) {
    GameStates();
    D3DPRESENT_PARAMETERS p = DefaultTestParameters();
    IDirect3DDevice9* gone = nullptr;
    ASSERT_EQ(CreateTestDevice(&p, &gone), D3D_OK);
    IDirect3DTexture9* orphan = nullptr;
    ASSERT_EQ(gone->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &orphan, nullptr), D3D_OK);
    gone->Release();
    IDirect3DTexture9* green = MakeTexture(4, 4, std::vector<uint32_t>(16, kGreen));
    g_toldWhite.clear();
    platform::SetWhiteDrawHook(&TellWhite);

    auto frame = [&](bool withOrphan) {
        dev->BeginScene();
        ClearTo(0xff000000);
        dev->SetTexture(0, green);
        DrawQuads({Quad{10, 10, 14, 14}});
        if (withOrphan) {
            dev->SetTexture(0, orphan);
            DrawQuads({Quad{100, 100, 104, 104}});
            DrawQuads({Quad{200, 100, 204, 104}});
        }
        dev->EndScene();
        return dev->Present(nullptr, nullptr, nullptr, nullptr);
    };
    ASSERT_EQ(frame(false), D3D_OK);
    EXPECT_EQ(FramesPresentedWithWhite(dev), 0);
    ASSERT_EQ(frame(true), D3D_OK);
    EXPECT_EQ(Px(101, 101), kWhite);
    EXPECT_EQ(Px(201, 101), kWhite);
    EXPECT_EQ(Px(11, 11), kGreen);
    EXPECT_EQ(FramesPresentedWithWhite(dev), 1);
    SkipPixels(true);
    ASSERT_EQ(frame(true), D3D_OK);
    ASSERT_EQ(frame(false), D3D_OK);
    SkipPixels(false);
    EXPECT_EQ(FramesPresentedWithWhite(dev), 2);
    ASSERT_EQ(g_toldWhite.size(), 1u);
    EXPECT_EQ(g_toldWhite[0], orphan);

    platform::SetWhiteDrawHook(nullptr);
    dev->SetTexture(0, nullptr);
    orphan->Release();
    green->Release();
}

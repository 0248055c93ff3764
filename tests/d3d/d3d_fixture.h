/*
 * D3dDeviceTest gives each test a fresh device, with process state reset before and after. Tests
 * apply states with GameStates and place quads with DrawQuads. DrawQuads turns back-buffer pixel
 * edges into world positions at the quad's depth and hands six vertices per quad to DrawVertices.
 * Pixels are then read back with Px. GameStates must run before DrawQuads, because WorldX and
 * WorldY divide by the projection it sets.
 */
#pragma once
// Shared set-up for the Direct3D layer tests: a headless 800x600 device with the game's fixed
// camera and states, quads placed by back-buffer pixel edges, and pixel read-back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "platform/d3d_internal_testing.h"
#include "support/ProcessReset.h"
#include "support/TestHome.h"

namespace d3dfix {

using namespace platform::d3dtest;

// The layout must match the vertex format code used in DrawVertices. The 24-byte size is also the
// stride there and the unit of every buffer size.
struct Vertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 24);

// SDL's own linear stretch of ARGB pixels (rows packed), the reference for the present path's.
inline std::vector<uint32_t> SdlLinearStretch(std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
    std::vector<uint32_t> out((size_t)dw * dh, 0);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), sw, sh, 32, sw * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), dw, dh, 32, dw * 4, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(from, nullptr);
    EXPECT_NE(to, nullptr);
    if (from && to) {
        EXPECT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return out;
}

// Each channel of a packed ARGB value, from 0 to 255.
inline int R(uint32_t c) { return (c >> 16) & 0xff; }
inline int G(uint32_t c) { return (c >> 8) & 0xff; }
inline int B(uint32_t c) { return c & 0xff; }
inline int A(uint32_t c) { return c >> 24; }

struct Quad {
    float left, top, right, bottom;                                // back-buffer pixel edges
    // The defaults map the whole texture upright: the bottom-left corner takes v = 1 and the
    // top-right corner takes u = 1.
    float u0 = 0, v0 = 1, u1 = 0, v1 = 0, u2 = 1, v2 = 1, u3 = 1, v3 = 0;  // BL, TL, BR, TR as the engine orders them
    DWORD colour = 0xffffffff;
    // DrawQuads multiplies the positions by this depth, so after the perspective divide the quad
    // covers the same pixels.
    float z = 1.0f;
};

class D3dDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        D3DPRESENT_PARAMETERS p = DefaultTestParameters();
        ASSERT_EQ(CreateTestDevice(&p, &dev), D3D_OK);
        ASSERT_NE(dev, nullptr);
    }
    // Releases the vertex buffer, then the device, and nulls both before resetting process state
    // again.
    void TearDown() override {
        if (vb) vb->Release();
        if (dev) dev->Release();
        vb = nullptr;
        dev = nullptr;
        twtest::ResetProcessState();
    }

    // The game's fixed states, camera and projection.
    void GameStates() {
        dev->SetRenderState(D3DRS_ZENABLE, FALSE);
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        dev->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // The aspect 1.3333334 equals 800/600, the back buffer's shape. Near and far are 0.5 and
        // 2, so depths outside that range are clipped.
        D3DXMatrixPerspectiveFovLH(&projection, 1.0471976f, 1.3333334f, 0.5f, 2.0f);
        dev->SetTransform(D3DTS_PROJECTION, &projection);
        D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        dev->SetTransform(D3DTS_VIEW, &view);
    }

    // World position of a back-buffer pixel edge at distance 1 (the inverse of the device's mapping,
    // with Direct3D's pixel centres on whole numbers).
    float WorldX(float px) const { return ((px - 0.5f) * 2.0f / 800.0f - 1.0f) / projection._11; }
    // Negated because back-buffer y grows downward while world y grows upward.
    float WorldY(float py) const { return -(((py - 0.5f) * 2.0f / 600.0f - 1.0f) / projection._22); }

    // Draws quads the way the sprite engine does: six vertices each, one triangle list.
    HRESULT DrawQuads(const std::vector<Quad>& quads) {
        std::vector<Vertex> v;
        for (const Quad& q : quads) {
            // Multiplying by z cancels the later divide by depth, so a quad at any visible z
            // covers the same pixels.
            float l = WorldX(q.left) * q.z, r = WorldX(q.right) * q.z;
            float t = WorldY(q.top) * q.z, b = WorldY(q.bottom) * q.z;
            Vertex bl{l, b, q.z, q.colour, q.u0, q.v0}, tl{l, t, q.z, q.colour, q.u1, q.v1};
            Vertex br{r, b, q.z, q.colour, q.u2, q.v2}, tr{r, t, q.z, q.colour, q.u3, q.v3};
            // Two triangles per quad, sharing the diagonal from br to tl.
            for (const Vertex& x : {bl, tl, br, br, tl, tr}) v.push_back(x);
        }
        return DrawVertices(v);
    }

    // Replaces any earlier buffer, so each call draws only its own vertices. It returns the
    // creation error if there is one, otherwise the draw's result, with the vertex count over
    // three as the triangle count.
    HRESULT DrawVertices(const std::vector<Vertex>& v) {
        if (vb) vb->Release();
        vb = nullptr;
        HRESULT hr = dev->CreateVertexBuffer((UINT)(v.size() * sizeof(Vertex)), 0, 0x142, D3DPOOL_MANAGED, &vb, nullptr);
        if (FAILED(hr)) return hr;
        void* p = nullptr;
        vb->Lock(0, (UINT)(v.size() * sizeof(Vertex)), &p, 0);
        std::memcpy(p, v.data(), v.size() * sizeof(Vertex));
        vb->Unlock();
        dev->SetStreamSource(0, vb, 0, sizeof(Vertex));
        dev->SetFVF(0x142);
        return dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, (UINT)(v.size() / 3));
    }

    IDirect3DTexture9* MakeTexture(UINT w, UINT h, const std::vector<uint32_t>& pixels,
                                   D3DFORMAT format = D3DFMT_A8R8G8B8) {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(dev->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        if (!t) return nullptr;
        D3DLOCKED_RECT lr{};
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        // R5G6B5 textures are left as created, and the pixels argument is not copied into them.
        if (format == D3DFMT_R5G6B5) {
            t->UnlockRect(0);
            return t;
        }
        // Copied row by row because Pitch can be wider than w x 4 bytes. pixels must hold w x h
        // entries.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, pixels.data() + y * w, w * 4);
        EXPECT_EQ(t->UnlockRect(0), D3D_OK);
        return t;
    }

    void ClearTo(D3DCOLOR colour) { dev->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0); }

    uint32_t Px(int x, int y) { return ReadBackBufferPixel(dev, x, y); }

    // Named after the running test so that tests do not share files.
    std::string TempPath(const std::string& name) const {
        return (twtest::TestHome() /
                ("d3d_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name))
            .string();
    }

    IDirect3DDevice9* dev = nullptr;
    IDirect3DVertexBuffer9* vb = nullptr;
    D3DXMATRIX projection;
};

// Near enough for a channel after blending and rounding.
inline ::testing::AssertionResult Near(int actual, int expected, int tolerance = 2) {
    if (actual >= expected - tolerance && actual <= expected + tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

}  // namespace d3dfix

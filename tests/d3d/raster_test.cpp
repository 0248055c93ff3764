// Turned pictures drawn by the layer give the software renderer's pixels to the byte.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "d3d_fixture.h"
#include "platform/d3d9_raster.h"

namespace {

using d3dfix::D3dDeviceTest;
using d3dfix::Quad;
using namespace platform::d3dtest;

constexpr uint32_t kBackground = 0x11223344u;

// Every texel names its own column and row, so a wrong texel shows which way it is off.
std::vector<uint32_t> NamedTexels(int width, int height) {
    std::vector<uint32_t> texels((size_t)width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texels[(size_t)y * width + x] = 0xff000000u | (uint32_t)y << 12 | (uint32_t)x;
    return texels;
}

// SDL's software renderer drawing the triangles onto a surface of the background colour.
class SdlSoftwareTarget {
public:
    SdlSoftwareTarget(int width, int height) : width_(width), height_(height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    ~SdlSoftwareTarget() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Ready() const { return renderer_ != nullptr; }

    // Draws over the given pixels (the background colour when there are none).
    std::vector<uint32_t> Draw(const std::vector<uint32_t>& texels, int tw, int th, const std::vector<SDL_Vertex>& v,
                               const SDL_Rect& clip, SDL_ScaleMode scale, SDL_BlendMode blend = SDL_BLENDMODE_NONE,
                               const std::vector<uint32_t>& under = {}) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
        EXPECT_NE(t, nullptr) << SDL_GetError();
        std::vector<uint32_t> out;
        if (!t) return out;
        SDL_UpdateTexture(t, nullptr, texels.data(), tw * 4);
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, scale);
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_FillRect(surface_, nullptr, kBackground);
        uint32_t* p = static_cast<uint32_t*>(surface_->pixels);
        if (!under.empty())
            for (int y = 0; y < height_; ++y) std::copy_n(under.begin() + (size_t)y * width_, width_, p + (size_t)y * surface_->pitch / 4);
        SDL_RenderGeometry(renderer_, t, v.data(), (int)v.size(), nullptr, 0);
        SDL_RenderFlush(renderer_);
        for (int y = 0; y < height_; ++y) out.insert(out.end(), p + (size_t)y * surface_->pitch / 4, p + (size_t)y * surface_->pitch / 4 + width_);
        SDL_DestroyTexture(t);
        return out;
    }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

SDL_Vertex Corner(float x, float y, float u, float v) { return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {u, v}}; }

}  // namespace

// Random triangles and quads, turned any way, whole-pixel and in-between corners, texel coordinates
// on the picture's edges and inside it, clipped or not, into a window onto the target: the layer's
// pixels equal SDL's, and nothing outside the window is written.
TEST(OwnTriangles, FillTheTexelsSdlsSoftwareRendererDraws) {
    const int width = 120, height = 100;
    SdlSoftwareTarget sdl(width, height);
    ASSERT_TRUE(sdl.Ready()) << SDL_GetError();
    std::mt19937 random(5);
    int compared = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool small = round % 3 == 0;  // many pixel centres fall on edges of small whole-pixel shapes
        const int tw = 1 + (int)(random() % 70), th = 1 + (int)(random() % 70);
        const std::vector<uint32_t> texels = NamedTexels(tw, th);
        std::uniform_real_distribution<float> place(small ? 20.0f : -20.0f, small ? 40.0f : 140.0f), unit(0, 1);
        auto corner = [&] {
            SDL_Vertex c = Corner(place(random), place(random), unit(random), unit(random));
            if (round % 2 == 0) c.position = {std::floor(c.position.x) + 0.5f, std::floor(c.position.y) + 0.5f};
            if (random() % 4 == 0) c.tex_coord.x = (float)(random() % 2);
            if (random() % 4 == 0) c.tex_coord.y = (float)(random() % 2);
            return c;
        };
        std::vector<SDL_Vertex> v{corner(), corner(), corner()};
        if (round % 5 == 0) {  // a quad: the second triangle shares the first one's diagonal
            v.push_back(v[0]);
            v.push_back(v[2]);
            v.push_back(corner());
        }
        SDL_Rect clip{0, 0, width, height};
        if (round % 3 != 2) clip = {(int)(random() % 30), (int)(random() % 30), 60 + (int)(random() % 60), 50 + (int)(random() % 50)};
        const SDL_ScaleMode scale = round % 2 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;

        std::vector<platform::d3d::RasterTriangle> triangles(v.size() / 3);
        bool prepared = true;
        for (size_t i = 0; i < triangles.size(); ++i)
            prepared = prepared && platform::d3d::PrepareTriangle(&v[i * 3], tw, th, triangles[i]);
        if (!prepared) {
            ++refused;
            continue;
        }
        const std::vector<uint32_t> expected = sdl.Draw(texels, tw, th, v, clip, scale);
        ASSERT_EQ(expected.size(), (size_t)width * height);
        // The layer fills a window onto the target, with a wider pitch than its rows.
        const SDL_Rect window{10, 5, 95, 90};
        const int pitch = window.w + 7;
        std::vector<uint32_t> out((size_t)pitch * window.h, kBackground);
        for (const auto& t : triangles)
            platform::d3d::DrawTriangle(t, texels.data(), tw, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_NONE, clip,
                                        out.data(), pitch, window);
        int differing = 0, outside = 0;
        for (int y = 0; y < window.h; ++y) {
            for (int x = 0; x < window.w; ++x)
                differing += out[(size_t)y * pitch + x] != expected[(size_t)(y + window.y) * width + x + window.x];
            for (int x = window.w; x < pitch; ++x) outside += out[(size_t)y * pitch + x] != kBackground;
        }
        ASSERT_EQ(differing, 0) << "round " << round;
        ASSERT_EQ(outside, 0) << "round " << round;
        ++compared;
    }
    EXPECT_GT(compared, 2500);
    EXPECT_GT(refused, 0) << "corners all on the picture's far edge are left to SDL";
}

// Pictures with partly transparent texels, in one colour (white, tinted, faded, both), blended,
// added, modulated and copied over random pixels: the layer's arithmetic is SDL's, alpha included.
TEST(OwnTriangles, ColourAndBlendAsSdlsSoftwareRendererDoes) {
    const int width = 120, height = 100;
    SdlSoftwareTarget sdl(width, height);
    ASSERT_TRUE(sdl.Ready()) << SDL_GetError();
    std::mt19937 random(13);
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD};
    for (SDL_BlendMode blend : blends) {
        int compared = 0;
        for (int round = 0; round < 300; ++round) {
            const int tw = 1 + (int)(random() % 40), th = 1 + (int)(random() % 40);
            std::vector<uint32_t> texels((size_t)tw * th);
            for (uint32_t& t : texels) {
                t = random();
                if (random() % 4 == 0) t |= 0xff000000u;  // opaque
                if (random() % 5 == 0) t &= 0x00ffffffu;  // transparent
            }
            std::vector<uint32_t> under((size_t)width * height);
            for (uint32_t& p : under) p = random();
            SDL_Color colour{(Uint8)random(), (Uint8)random(), (Uint8)random(), (Uint8)random()};
            switch (round % 4) {
            case 0: colour = {255, 255, 255, 255}; break;
            case 1: colour.a = 255; break;                          // tinted
            case 2: colour.r = colour.g = colour.b = 255; break;  // faded
            default: break;                                         // both
            }
            std::uniform_real_distribution<float> place(-20, 140), unit(0, 1);
            // One to three triangles in a draw, over one another: they blend in their order.
            std::vector<SDL_Vertex> v(3 * (1 + round % 3));
            for (SDL_Vertex& c : v) c = SDL_Vertex{{place(random), place(random)}, colour, {unit(random), unit(random)}};
            std::vector<platform::d3d::RasterTriangle> triangles(v.size() / 3);
            bool prepared = true;
            for (size_t i = 0; i < triangles.size(); ++i)
                prepared = prepared && platform::d3d::PrepareTriangle(&v[i * 3], tw, th, triangles[i]);
            if (!prepared) continue;
            const SDL_Rect clip{0, 0, width, height};
            const std::vector<uint32_t> expected = sdl.Draw(texels, tw, th, v, clip, SDL_ScaleModeNearest, blend, under);
            std::vector<uint32_t> out = under;
            for (const auto& t : triangles)
                platform::d3d::DrawTriangle(t, texels.data(), tw, colour, blend, clip, out.data(), width, clip);
            int differing = 0;
            for (size_t i = 0; i < out.size(); ++i) differing += out[i] != expected[i];
            ASSERT_EQ(differing, 0) << "blend " << blend << ", round " << round;
            ++compared;
        }
        EXPECT_GT(compared, 150) << "blend " << blend;
        EXPECT_TRUE(platform::d3d::DrawnAlike(blend));
    }
    EXPECT_FALSE(platform::d3d::DrawnAlike(SDL_BLENDMODE_MUL));
}

// Large triangles over large pictures. Up to where SDL's own sums hold, the layer gives SDL's pixels;
// past that (SDL then takes wrong texels, or crashes), each pixel inside the edges gets the texel
// its exact barycentric sums name, worked out here pixel by pixel.
TEST(OwnTriangles, LargeTrianglesTakeTheTexelsTheirSumsName) {
    std::mt19937 random(17);
    {
        const int size = 300, tw = 256, th = 200;
        SdlSoftwareTarget sdl(size, size);
        ASSERT_TRUE(sdl.Ready()) << SDL_GetError();
        const std::vector<uint32_t> texels = NamedTexels(tw, th);
        std::uniform_real_distribution<float> place(-10, 310), unit(0, 1);
        for (int round = 0; round < 20; ++round) {
            std::vector<SDL_Vertex> v(3);
            for (SDL_Vertex& c : v) c = Corner(place(random), place(random), unit(random), unit(random));
            platform::d3d::RasterTriangle t{};
            if (!platform::d3d::PrepareTriangle(v.data(), tw, th, t)) continue;
            const SDL_Rect whole{0, 0, size, size};
            const std::vector<uint32_t> expected = sdl.Draw(texels, tw, th, v, whole, SDL_ScaleModeNearest);
            std::vector<uint32_t> out((size_t)size * size, kBackground);
            platform::d3d::DrawTriangle(t, texels.data(), tw, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_NONE, whole,
                                        out.data(), size, whole);
            ASSERT_EQ(out, expected) << "round " << round;
        }
    }
    // 900 pixels across over a 1024x1024 picture: far past where SDL's sums hold.
    const int size = 900, tw = 1024, th = 1024;
    const std::vector<uint32_t> texels = NamedTexels(tw, th);
    const SDL_Vertex corners[3] = {Corner(3.7f, 10.2f, 0.0f, 0.02f), Corner(897.1f, 95.5f, 1.0f, 0.0f),
                                   Corner(120.4f, 899.6f, 0.3f, 1.0f)};
    platform::d3d::RasterTriangle t{};
    ASSERT_TRUE(platform::d3d::PrepareTriangle(corners, tw, th, t));
    const SDL_Rect whole{0, 0, size, size};
    std::vector<uint32_t> out((size_t)size * size, kBackground);
    platform::d3d::DrawTriangle(t, texels.data(), tw, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_NONE, whole,
                                out.data(), size, whole);
    auto edge = [&](int a, int b, int64_t px, int64_t py) {
        return (t.x[b] - t.x[a]) * (py - t.y[a]) - (t.y[b] - t.y[a]) * (px - t.x[a]);
    };
    const int64_t area = edge(0, 1, t.x[2], t.y[2]);
    ASSERT_GT(area, 0) << "a clockwise triangle, so an edge owns its centres when it runs up or right";
    ASSERT_GT(area * std::max({t.s[2], t.t[2]}), int64_t{1} << 31) << "past SDL's sums";
    int inside = 0, differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int64_t px = 2 * x + 1, py = 2 * y + 1;
            const int64_t w[3] = {edge(1, 2, px, py), edge(2, 0, px, py), edge(0, 1, px, py)};
            bool covered = true;
            for (int k = 0; k < 3; ++k) {
                const int a = (k + 1) % 3, b = (k + 2) % 3;
                const bool owns = (t.y[a] == t.y[b] && t.x[a] < t.x[b]) || t.y[a] > t.y[b];
                covered = covered && (owns ? w[k] >= 0 : w[k] > 0);
            }
            uint32_t want = kBackground;
            if (covered) {
                ++inside;
                const int64_t s = (w[0] * t.s[0] + w[1] * t.s[1] + w[2] * t.s[2]) / area;
                const int64_t r = (w[0] * t.t[0] + w[1] * t.t[1] + w[2] * t.t[2]) / area;
                want = texels[(size_t)r * tw + s];
            }
            differing += out[(size_t)y * size + x] != want;
        }
    EXPECT_GT(inside, 300000);
    EXPECT_EQ(differing, 0);
}

// What the layer leaves to SDL: corners naming texels past the picture (all on its far edge, where
// SDL reads outside it) and positions too far out or not a number.
TEST(OwnTriangles, LeaveToSdlWhatTheyCannotDrawAlike) {
    struct Case {
        const char* what;
        SDL_Vertex corners[3];
        bool drawn;
    } cases[] = {
        {"inside", {Corner(1, 1, 0, 0), Corner(30, 4, 1, 0), Corner(6, 25, 0, 1)}, true},
        {"all on the right edge", {Corner(1, 1, 1, 0), Corner(30, 4, 1, 0.5f), Corner(6, 25, 1, 1)}, false},
        {"all on the bottom edge", {Corner(1, 1, 0, 1), Corner(30, 4, 0.5f, 1), Corner(6, 25, 1, 1)}, false},
        {"past the picture", {Corner(1, 1, 0, 0), Corner(30, 4, 1.5f, 0), Corner(6, 25, 0, 1)}, false},
        {"not a number", {Corner(NAN, 1, 0, 0), Corner(30, 4, 1, 0), Corner(6, 25, 0, 1)}, false},
        {"far away", {Corner(1e9f, 1, 0, 0), Corner(30, 4, 1, 0), Corner(6, 25, 0, 1)}, false},
    };
    for (const Case& c : cases) {
        platform::d3d::RasterTriangle t{};
        EXPECT_EQ(platform::d3d::PrepareTriangle(c.corners, 16, 8, t), c.drawn) << c.what;
    }
}

// Through the device: a frame of turned pictures (opaque and partly transparent, small and large
// turns, stretched, partly off the screen, cut by a viewport, over one another; copied, blended,
// faded, tinted, added and modulated) is the same drawn by the layer and by SDL, and the layer did
// draw them.
TEST_F(D3dDeviceTest, TurnedPicturesLookTheSameDrawnByTheLayerAndBySdl) {
    GameStates();
    std::vector<uint32_t> opaque(64 * 48), alpha(40 * 40);
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x) opaque[y * 64 + x] = 0xff000000u | (x * 4) << 16 | (y * 5) << 8 | ((x ^ y) * 4 & 0xff);
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 40; ++x) alpha[y * 40 + x] = ((x + y) * 3) << 24 | (255 - y * 6) << 16 | (x * 6) << 8 | 0x40;
    IDirect3DTexture9* pictures[] = {MakeTexture(64, 48, opaque), MakeTexture(40, 40, alpha)};
    enum Blend { Copy, Blended, Added, Modulated };
    struct Turned {
        int picture;
        Quad quad;
        float angle;
        Blend blend;
        DWORD colour;
    } draws[] = {
        {0, Quad{300, 200, 500, 400}, 0.3f, Blended, 0xffffffff},  // opaque: copied
        {0, Quad{40, 40, 104, 88}, 0.01f, Blended, 0xffffffff},
        {0, Quad{600, 100, 780, 200}, -1.2f, Copy, 0xffffffff},
        {0, Quad{-60, 450, 200, 700}, 0.7f, Blended, 0xffffffff},  // far past the screen: cut first
        {0, Quad{350, 250, 450, 330}, 2.5f, Blended, 0x80ffffff},  // faded
        {0, Quad{100, 300, 612, 812}, 0.05f, Blended, 0xffffffff},
        {1, Quad{200, 100, 330, 230}, 0.4f, Blended, 0xffffffff},   // partly transparent
        {1, Quad{420, 150, 560, 290}, -0.2f, Blended, 0x3f000000},  // a shadow
        {1, Quad{100, 100, 300, 300}, 0.9f, Added, 0xffffffff},
        {1, Quad{500, 380, 640, 520}, 1.9f, Added, 0xc0ff8040},
        {0, Quad{250, 420, 400, 560}, -0.6f, Modulated, 0xffffffff},
        {1, Quad{620, 300, 760, 440}, 0.8f, Copy, 0xff80ff80},      // alpha kept as it is
    };
    auto drawFrame = [&] {
        dev->BeginScene();
        ClearTo(0xff506070);
        for (const Turned& d : draws) {
            D3DXMATRIX turn;
            D3DXMatrixRotationZ(&turn, d.angle);
            dev->SetTransform(D3DTS_WORLD, &turn);
            dev->SetTexture(0, pictures[d.picture]);
            const DWORD blends[][2] = {{D3DBLEND_ONE, D3DBLEND_ZERO},
                                       {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                       {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                       {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
            dev->SetRenderState(D3DRS_SRCBLEND, blends[d.blend][0]);
            dev->SetRenderState(D3DRS_DESTBLEND, blends[d.blend][1]);
            Quad q = d.quad;
            q.colour = d.colour;
            DrawQuads({q});
        }
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        D3DVIEWPORT9 whole{}, part{420, 380, 260, 150, 0, 1};
        dev->GetViewport(&whole);
        dev->SetViewport(&part);
        D3DXMATRIX turn;
        D3DXMatrixRotationZ(&turn, -0.4f);
        dev->SetTransform(D3DTS_WORLD, &turn);
        dev->SetTexture(0, pictures[1]);
        DrawQuads({Quad{300, 300, 700, 650}});
        dev->SetViewport(&whole);
        // Shaded corner to corner: left to SDL.
        D3DXMatrixRotationZ(&turn, 0.35f);
        dev->SetTransform(D3DTS_WORLD, &turn);
        const float l = WorldX(150), r = WorldX(330), t = WorldY(420), b = WorldY(560);
        DrawVertices({{l, b, 1, 0xffff0000, 0, 1}, {l, t, 1, 0xff00ff00, 0, 0}, {r, b, 1, 0x800000ff, 1, 1},
                      {r, b, 1, 0x800000ff, 1, 1}, {l, t, 1, 0xff00ff00, 0, 0}, {r, t, 1, 0xffffffff, 1, 0}});
        D3DXMATRIX upright;
        D3DXMatrixIdentity(&upright);
        dev->SetTransform(D3DTS_WORLD, &upright);
        dev->EndScene();
        dev->SetTexture(0, nullptr);
    };
    // Into the back buffer texture, and straight into the window.
    for (int straight = 0; straight < 2; ++straight) {
        DrawIntoWindowOnSoftware(straight == 1);
        ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);  // picks the target
        ASSERT_EQ(DrawsToWindow(dev), straight == 1);
        std::vector<uint32_t> frames[2];
        int drawn[2] = {0, 0};
        for (int own = 0; own < 2; ++own) {
            OwnTrianglesOnSoftware(own == 1);
            const int before = TurnedDrawsByLayer(dev);
            drawFrame();
            drawn[own] = TurnedDrawsByLayer(dev) - before;
            int w = 0, h = 0;
            ASSERT_TRUE(ReadBackBuffer(dev, frames[own], w, h));
            ASSERT_EQ(w, 800);
            ASSERT_EQ(h, 600);
        }
        EXPECT_EQ(drawn[0], 0);
        // The draw reaching far past the screen is cut to the viewport first; its pieces with upright
        // edges stay with SDL, as does the shaded one.
        EXPECT_EQ(drawn[1], 12) << "the other turned draws were drawn by the layer";
        size_t differing = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
        EXPECT_EQ(differing, 0u) << (straight ? "into the window" : "into the back buffer");
        size_t changed = 0;
        for (uint32_t p : frames[1]) changed += (p & 0xffffff) != 0x506070;
        EXPECT_GT(changed, 100000u) << "the pictures were drawn";
    }
    for (IDirect3DTexture9* t : pictures) t->Release();
}

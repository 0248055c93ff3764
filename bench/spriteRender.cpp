// A heavy frame through the engine's draw queue and sprite render engine, against the same triangles
// handed straight to SDL_RenderGeometry; and loading a 1024x1024 PNG into a texture against decoding
// it alone. Headless on the software renderer (SDL_VIDEODRIVER=dummy). Prints milliseconds and ratios.
//
//   bench_spriteRender [frames] [frame.png]
//
// The frame: a full-screen background, three full-screen alpha layers, 150 sprites of 64x64 (every
// third rotated, every fifth scrolled with wrapped texture coordinates), 500 additive particles and 20
// lines of text. Targets: engine path at most 1.25x the direct path; the engine's whole frame (in an
// 800x600 window) at most 1.1x a plain SDL program drawing the same straight to its window; texture
// load at most 1.5x decode.
//
// The direct paths run on plain SDL renderers of their own (platform/sdl_direct_testing.h): one into
// a target texture copied to its window, one straight into its window. The three frames alternate.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cText.h"
#include "platform/crt.h"
#include "platform/d3d_internal_testing.h"
#include "platform/sdl_direct_testing.h"
#include "platform/win32.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::d3dtest::CallKind;
using platform::d3dtest::DirectVertex;
using platform::d3dtest::RecordedCall;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ---------------------------------------------------------------------------------------------
// Pictures, written once as PNG files.
bool SavePicture(const std::string& path, int w, int h, uint32_t (*texel)(int x, int y, int w, int h)) {
    // Row-major, y outer, with texel called once per pixel.
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(texel(x, y, w, h));
    return platform::d3dtest::SavePixelsImage(path, pixels, w, h, false);
}

// Opaque: red rises across x, green rises down y, blue is a repeating pattern; at x = 512 of 1024,
// red is 127.
uint32_t Landscape(int x, int y, int w, int h) {
    uint32_t r = static_cast<uint32_t>(x * 255 / w), g = static_cast<uint32_t>(y * 255 / h);
    uint32_t b = static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
// Alpha is 90 or 30 on a checkerboard of 32-pixel cells, plus a diagonal ramp; on 512x512 the ramp
// peaks at (511 + 511) * 60 / 1024 = 59, so alpha stays at or below 149.
uint32_t Mist(int x, int y, int w, int h) {
    uint32_t a = static_cast<uint32_t>(((x / 32 + y / 32) & 1) ? 90 : 30) +
                 static_cast<uint32_t>((x + y) * 60 / (w + h));
    return (a << 24) | 0x00C0D0E0u;
}
// An opaque disc of radius w/2 with red from x and blue from y (each times 4, at most 252 on
// 64x64), and fully transparent outside it.
uint32_t Token(int x, int y, int w, int h) {
    int dx = x - w / 2, dy = y - h / 2;
    bool inside = dx * dx + dy * dy < (w / 2) * (w / 2);
    return inside ? 0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) : 0x00000000u;
}
// Alpha falls from 255 at the centre with the squared distance and is clamped at 0; the +1 keeps
// the divisor nonzero. On 16x16 a corner (dx = dy = -8) gives 255 - 502, so 0.
uint32_t Spark(int x, int y, int w, int h) {
    int dx = x - w / 2, dy = y - h / 2;
    int d = 255 - (dx * dx + dy * dy) * 255 / ((w / 2) * (h / 2) + 1);
    uint32_t a = static_cast<uint32_t>(d < 0 ? 0 : d);
    return (a << 24) | 0x00FFC060u;
}

// ---------------------------------------------------------------------------------------------
// The same triangles, straight to SDL: the recorded draw calls of one engine frame, transformed
// to pixels once, with wrapped texture coordinates cut into cells once.
struct DirectBatch {
    // Index returned by LoadTexture on the direct renderer; -1 until a SetTexture is seen.
    int texture = -1;
    bool additive = false;
    bool linear = true;
    // Triangle list in pixel coordinates, texture coordinates already within [0, 1].
    std::vector<DirectVertex> vertices;
};

// Uses only _11 and _22 of the projection, divided by z. NDC -1..1 maps onto 800x600 with y
// flipped, plus half a pixel. Example: nx = 0 gives x = 400.5. The ARGB colour is split into r, g,
// b and a.
DirectVertex ToScreen(const platform::d3dtest::RecordedVertex& v, const D3DXMATRIX& projection) {
    // Camera space is world space (identity view); perspective divide by z.
    float nx = v.x * projection._11 / v.z;
    float ny = v.y * projection._22 / v.z;
    return DirectVertex{(nx + 1.0f) * 400.0f + 0.5f,
                        (1.0f - ny) * 300.0f + 0.5f,
                        static_cast<uint8_t>(v.colour >> 16),
                        static_cast<uint8_t>(v.colour >> 8),
                        static_cast<uint8_t>(v.colour),
                        static_cast<uint8_t>(v.colour >> 24),
                        v.u,
                        v.v};
}

// Colour comes from a unchanged; only position and texture coordinates are interpolated.
DirectVertex Lerp(const DirectVertex& a, const DirectVertex& b, float t) {
    DirectVertex o = a;
    o.x = a.x + (b.x - a.x) * t;
    o.y = a.y + (b.y - a.y) * t;
    o.u = a.u + (b.u - a.u) * t;
    o.v = a.v + (b.v - a.v) * t;
    return o;
}

// Cuts a triangle on whole-number u lines and maps each piece back into [0, 1].
void AddWrapped(std::vector<DirectVertex>& out, const DirectVertex tri[3]) {
    // One pass per whole cell the u range touches; u from 0.37 to 1.37 gives cells 0 and 1.
    float lo = std::min({tri[0].u, tri[1].u, tri[2].u});
    float hi = std::max({tri[0].u, tri[1].u, tri[2].u});
    for (float cell = std::floor(lo); cell < hi; cell += 1.0f) {
        // Clip the triangle to cell <= u <= cell + 1.
        std::vector<DirectVertex> poly(tri, tri + 3);
        // Side 0 keeps u >= cell and side 1 keeps u <= cell + 1. A vertex is kept when inside, and
        // a crossing point is added where an edge changes sides.
        for (int side = 0; side < 2; ++side) {
            std::vector<DirectVertex> next;
            for (size_t i = 0; i < poly.size(); ++i) {
                const DirectVertex& a = poly[i];
                const DirectVertex& b = poly[(i + 1) % poly.size()];
                float da = side == 0 ? a.u - cell : cell + 1.0f - a.u;
                float db = side == 0 ? b.u - cell : cell + 1.0f - b.u;
                if (da >= 0) next.push_back(a);
                // Only taken when the signs differ, so da - db is never zero, and the fraction
                // lies in [0, 1].
                if ((da >= 0) != (db >= 0)) next.push_back(Lerp(a, b, da / (da - db)));
            }
            poly.swap(next);
        }
        // Shifts the piece into [0, 1]; the clamp absorbs rounding at the cut lines.
        for (DirectVertex& v : poly) v.u = std::clamp(v.u - cell, 0.0f, 1.0f);
        // Fan from the first vertex; a piece with fewer than three vertices adds nothing.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            out.push_back(poly[0]);
            out.push_back(poly[i]);
            out.push_back(poly[i + 1]);
        }
    }
}

// A rendered text texture and the top-left of its recorded rectangle, with the width and height
// measured when it was made.
struct TextLine {
    int texture;
    int x, y, width, height;
};

}  // namespace

int main(int argc, char** argv) {
    platform::SetUpHeap();  // as the program does at its start
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const std::string framePng = argc > 2 ? argv[2] : "";
    // Only sets the dummy driver when none is chosen, so a real driver can still be used.
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tw_bench_spriteRender";
    std::filesystem::create_directories(dir);
    g_logger.SetPath(platform::Utf8ToWide((dir / "WENDLOW-log.txt").string()).c_str());

    // The game's side: window, device, pictures, font.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return DefWindowProcW(h, m, w, l); };
    wc.lpszClassName = L"BenchWindow";
    RegisterClassExW(&wc);
    // 800x600, the same size as both direct renderers and the 400/300 scale in ToScreen.
    HWND window = CreateWindowExW(0, L"BenchWindow", L"bench", WS_CAPTION | WS_SYSMENU, 0, 0, 800, 600, nullptr,
                                  nullptr, nullptr, nullptr);
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    try {
        // Init reports failure by throwing.
        graphics->Init(window, false);
    } catch (...) {
        fprintf(stderr, "no device\n");
        return 1;
    }
    IDirect3DDevice9* device = graphics->GetDevice();

    const std::string background = (dir / "background.png").string();
    const std::string mist = (dir / "mist.png").string();
    const std::string token = (dir / "token.png").string();
    const std::string spark = (dir / "spark.png").string();
    const std::string big = (dir / "big.png").string();
    // big holds the same Landscape content in a file of its own, and is used only by the load test
    // below.
    if (!SavePicture(background, 1024, 1024, Landscape) || !SavePicture(mist, 512, 512, Mist) ||
        !SavePicture(token, 64, 64, Token) || !SavePicture(spark, 16, 16, Spark) ||
        !SavePicture(big, 1024, 1024, Landscape)) {
        fprintf(stderr, "cannot write pictures\n");
        return 1;
    }

    std::unique_ptr<cTextureList> list = std::make_unique<cTextureList>();
    std::map<std::string, cTexture*> textures;
    for (const std::string& path : {background, mist, token, spark}) {
        std::wstring wide = platform::Utf8ToWide(path);
        list->Load(wide.c_str(), cTexture::FORMAT_A8R8G8B8);
        // Keyed by path, so the entries below and the direct renderers can look up each texture.
        textures[path] = list->Find(wide.c_str());
    }
    cFont* font = resourceManager::Instance()->CreateFont();
    font->Create(103050, 18, L"DejaVu Serif", false);
    cSpriteRenderEngine* engine = resourceManager::Instance()->CreateSpriteRenderEngine();
    engine->Reserve(128);

    // The frame's entries.
    D3DXVECTOR2 screen = GetScreenWorldSize();
    // Converts a pixel rectangle into the world edges of an entry.
    auto box = [&](SpriteDrawEntry& e, float px, float py, float w, float h) {
        D3DXVECTOR2 tl = PixelToWorld(px, py), br = PixelToWorld(px + w, py + h);
        e.left = tl.x;
        e.top = tl.y;
        e.right = br.x;
        e.bottom = br.y;
    };
    std::vector<SpriteDrawEntry> entries;
    entries.reserve(700);
    // World space is centred on the origin with y up, so the top edge is +screen.y/2.
    SpriteDrawEntry full;
    full.texture = textures[background];
    full.left = -screen.x / 2;
    full.right = screen.x / 2;
    full.top = screen.y / 2;
    full.bottom = -screen.y / 2;
    entries.push_back(full);
    for (int i = 0; i < 3; ++i) {
        SpriteDrawEntry layer = full;
        layer.texture = textures[mist];
        layer.colour = 0xB0FFFFFFu;
        entries.push_back(layer);
    }
    // Sized once before the loop, because entries keep pointers into it and growing it would move
    // them.
    std::vector<D3DXMATRIX> rotations(150);
    std::vector<D3DXVECTOR3> axis(1, D3DXVECTOR3(0, 0, 1));
    for (int i = 0; i < 150; ++i) {
        SpriteDrawEntry s;
        s.texture = textures[token];
        // 736 and 536 are the window size less 64, which keeps every 64-pixel sprite on screen; i
        // = 20 lands at (324, 204).
        box(s, static_cast<float>((i * 53) % 736), static_cast<float>((i * 37) % 536), 64, 64);
        // Tested before i % 5, so multiples of 15 only rotate: 50 sprites rotate and 20 wrap.
        if (i % 3 == 0) {
            D3DXMatrixRotationAxis(&rotations[static_cast<size_t>(i)], &axis[0], 0.01f * static_cast<float>(i));
            s.rotation = &rotations[static_cast<size_t>(i)];
        } else if (i % 5 == 0) {
            s.addressMode = D3DTADDRESS_WRAP;
            // Shifting every u by 0.37 pushes coordinates past 1, which is what AddWrapped cuts.
            for (D3DXVECTOR2* uv : {&s.uv0, &s.uv1, &s.uv2, &s.uv3}) uv->x += 0.37f;
        }
        entries.push_back(s);
    }
    for (int i = 0; i < 500; ++i) {
        SpriteDrawEntry p;
        p.texture = textures[spark];
        // Destination ONE is what the additive test below looks for, together with a SRCALPHA
        // source.
        p.destBlend = D3DBLEND_ONE;
        p.colour = 0xC0FFFFFFu;
        // 784 and 584 keep the 16-pixel sparks inside the window.
        box(p, static_cast<float>((i * 97) % 784), static_cast<float>((i * 61) % 584), 16, 16);
        entries.push_back(p);
    }
    std::vector<std::unique_ptr<cText>> texts;
    for (int i = 0; i < 20; ++i) {
        auto text = std::make_unique<cText>();
        D3DXVECTOR2 position = PixelToWorld(20.5f, 20.5f + 28.0f * static_cast<float>(i));
        D3DXVECTOR2 size = PixelsToWorldSize(760, 26);
        std::wstring line = L"Line " + std::to_wstring(i) + L": the harbour lights flicker over the bay";
        text->Init(1, i, font, 0, position, size, line.c_str());
        SpriteDrawEntry e;
        e.text = text.get();
        entries.push_back(e);
        texts.push_back(std::move(text));
    }

    // Every frame submits all entries, renders with the camera eye and view matrix, then clears
    // the queue.
    auto engineFrame = [&]() {
        device->BeginScene();
        device->SetViewport(&graphics->GetFullViewport());
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        for (SpriteDrawEntry& e : entries) engine->Submit(&e);
        engine->Render(graphics->GetCamera().GetEye(), graphics->GetViewMatrix());
        engine->Clear();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    };

    // One recorded frame gives the direct path its triangles; it also warms every cache.
    platform::d3dtest::StartRecording();
    // The recording captures every device call of one frame, which is where the direct path gets
    // its triangles.
    engineFrame();
    std::vector<RecordedCall> calls = platform::d3dtest::StopRecording();
    if (!framePng.empty()) platform::d3dtest::SaveBackBufferPng(device, framePng);

    // ---- the direct path on its own software renderer of the same size ----
    auto directRenderer = std::make_unique<platform::d3dtest::DirectRenderer>(800, 600);
    // The true argument is the renderer that draws straight into its window.
    auto straightRenderer = std::make_unique<platform::d3dtest::DirectRenderer>(800, 600, true);
    platform::d3dtest::DirectRenderer& direct = *directRenderer;
    platform::d3dtest::DirectRenderer& straight = *straightRenderer;
    if (!direct.IsReady() || !straight.IsReady()) {
        fprintf(stderr, "no direct renderer\n");
        return 1;
    }
    // Both plain renderers load the same pictures in the same order: one texture index serves both.
    std::map<const void*, int> directTextures;
    // Keyed by the device texture, so the object seen in a recorded SetTexture finds its direct
    // index.
    for (auto& [path, texture] : textures) {
        directTextures[texture->GetD3DTexture()] = direct.LoadTexture(path);
        straight.LoadTexture(path);
    }
    const std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

    std::vector<DirectBatch> batches;
    std::vector<TextLine> lines;
    {
        const D3DXMATRIX& projection = graphics->GetProjection();
        int current = -1;
        // The state used until the recording changes it; filter 2 is D3DTEXF_LINEAR.
        DWORD src = D3DBLEND_SRCALPHA, dst = D3DBLEND_INVSRCALPHA, address = D3DTADDRESS_CLAMP, filter = 2;
        for (const RecordedCall& c : calls) {
            // State carries across calls, and each DrawPrimitive takes a snapshot of it into its
            // batch.
            if (c.kind == CallKind::SetTexture) current = directTextures[c.object];
            if (c.kind == CallKind::SetRenderState && c.a == D3DRS_SRCBLEND) src = c.value;
            if (c.kind == CallKind::SetRenderState && c.a == D3DRS_DESTBLEND) dst = c.value;
            if (c.kind == CallKind::SetSamplerState && c.b == D3DSAMP_ADDRESSU) address = c.value;
            if (c.kind == CallKind::SetSamplerState && c.b == D3DSAMP_MAGFILTER) filter = c.value;
            if (c.kind == CallKind::DrawPrimitive) {
                DirectBatch batch;
                batch.texture = current;
                // Only SRCALPHA with ONE counts as additive; any other pair is drawn with normal
                // blending.
                batch.additive = src == D3DBLEND_SRCALPHA && dst == D3DBLEND_ONE;
                batch.linear = filter != D3DTEXF_POINT;
                // Vertices are read three at a time as a triangle list; a leftover one or two are
                // ignored.
                for (size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
                    DirectVertex tri[3] = {ToScreen(c.vertices[i], projection), ToScreen(c.vertices[i + 1], projection),
                                           ToScreen(c.vertices[i + 2], projection)};
                    if (address == D3DTADDRESS_WRAP) {
                        AddWrapped(batch.vertices, tri);
                    } else {
                        for (DirectVertex& v : tri) {
                            v.u = std::clamp(v.u, 0.0f, 1.0f);
                            v.v = std::clamp(v.v, 0.0f, 1.0f);
                            batch.vertices.push_back(v);
                        }
                    }
                }
                batches.push_back(std::move(batch));
            }
            if (c.kind == CallKind::FontDrawText) {
                int w = 0, h = 0;
                // The direct index is used for both renderers, because their text textures are
                // made in the same order; w and h come from the measured text.
                int texture = direct.TextTexture(fontFile, 15, platform::WideToUtf8(c.text), &w, &h);
                straight.TextTexture(fontFile, 15, platform::WideToUtf8(c.text), &w, &h);
                if (texture >= 0) lines.push_back(TextLine{texture, c.rect.left, c.rect.top, w, h});
            }
        }
    }
    // Replays the batches in recorded order, then copies the text on top.
    auto plainFrame = [&](platform::d3dtest::DirectRenderer& plain) {
        plain.BeginFrame();
        for (const DirectBatch& b : batches) plain.DrawTriangles(b.texture, b.additive, b.linear, b.vertices);
        for (const TextLine& l : lines) plain.Copy(l.texture, l.x, l.y, l.width, l.height);
        plain.EndFrame();
    };
    // One untimed frame on each warms them, as the recorded frame does for the engine.
    plainFrame(direct);
    plainFrame(straight);

    // ---- timing, alternating so all three see the same machine ----
    double engineMs = 0, directMs = 0, straightMs = 0;
    // Each iteration times the three paths back to back, and the totals become per-frame averages
    // below.
    for (int f = 0; f < frames; ++f) {
        Clock::time_point t0 = Clock::now();
        engineFrame();
        Clock::time_point t1 = Clock::now();
        plainFrame(direct);
        Clock::time_point t2 = Clock::now();
        plainFrame(straight);
        Clock::time_point t3 = Clock::now();
        engineMs += Ms(t1 - t0);
        directMs += Ms(t2 - t1);
        straightMs += Ms(t3 - t2);
    }
    engineMs /= frames;
    directMs /= frames;
    straightMs /= frames;
    size_t triangles = 0;
    // Counts triangles after the wrap cuts, so it can exceed the engine's own count.
    for (const DirectBatch& b : batches) triangles += b.vertices.size() / 3;
    printf("frame: %zu entries, %zu draw calls, %zu text lines, %zu triangles after wrap cuts\n", entries.size(),
           batches.size(), lines.size(), triangles);
    printf("engine path : %8.3f ms/frame (%s)\n", engineMs,
           platform::d3dtest::DrawsToWindow(device) ? "straight into the window" : "through the back buffer texture");
    printf("direct path : %8.3f ms/frame (into a target texture, copied to the window)\n", directMs);
    printf("SDL straight: %8.3f ms/frame (straight into the window)\n", straightMs);
    printf("ratio       : %8.3f (target <= 1.25)\n", engineMs / directMs);
    printf("whole frame vs SDL straight to the window: %.3f (goal <= 1.1)\n", engineMs / straightMs);

    // ---- picture loading ----
    // The two alternate which goes first, and each frees what it made before the other runs, so
    // that neither finds the allocator holding memory the other one still uses.
    const int loads = 20;
    double loadMs = 0, decodeMs = 0;
    std::wstring bigWide = platform::Utf8ToWide(big);
    for (int i = 0; i < loads; ++i) {
        // Only t->Load is timed; creating and destroying the texture fall outside.
        auto load = [&]() {
            cTexture* t = resourceManager::Instance()->CreateTexture();
            Clock::time_point t0 = Clock::now();
            t->Load(bigWide.c_str(), cTexture::FORMAT_A8R8G8B8, false);
            loadMs += Ms(Clock::now() - t0);
            bool loaded = t->GetD3DTexture() != nullptr;
            resourceManager::Instance()->DestroyResource(t);
            return loaded;
        };
        auto decode = [&]() {
            Clock::time_point t0 = Clock::now();
            bool decoded = platform::d3dtest::DecodePictureFile(big);
            decodeMs += Ms(Clock::now() - t0);
            return decoded;
        };
        // Even passes load first and odd passes decode first; && stops the pair at the first
        // failure.
        bool ok = i % 2 == 0 ? load() && decode() : decode() && load();
        if (!ok) {
            fprintf(stderr, "load failed\n");
            return 1;
        }
    }
    printf("1024x1024 PNG into a texture: %8.3f ms\n", loadMs / loads);
    printf("1024x1024 PNG decode alone  : %8.3f ms\n", decodeMs / loads);
    printf("ratio                       : %8.3f (target <= 1.5)\n", loadMs / decodeMs);

    // ---- shut-down in the game's order ----
    directRenderer.reset();
    straightRenderer.reset();
    // The texts go before ReleaseAll because they were set up with the font the resource manager
    // made.
    texts.clear();
    resourceManager::Instance()->ReleaseAll();
    resourceManager::DestroyInstance();
    list.reset();
    cDirect3D9Graphics::DestroyInstance();
    DestroyWindow(window);
    return 0;
}

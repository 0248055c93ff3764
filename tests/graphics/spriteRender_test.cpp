// The sprite render engine: runs of equal states, text entries in between, the state cache, growth,
// zoom and rotation, a frame without vertex buffer, and what the drawn frame shows.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "GraphicsTest.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"

using namespace gfxtest;
using platform::d3dtest::CallKind;
using platform::d3dtest::RecordedCall;

namespace {

// Text entries mark their place in the recording with a render state nobody else sends.
constexpr D3DRENDERSTATETYPE kTextMarker = D3DRS_FOGENABLE;
int g_textDraws = 0;
void MarkText(cText* text) {
    ++g_textDraws;
    cDirect3D9Graphics::Instance()->GetDevice()->SetRenderState(kTextMarker,
                                                                 static_cast<DWORD>(reinterpret_cast<uintptr_t>(text)));
}

class SpriteRenderTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        InitGraphics(false);
        m_engine = resourceManager::Instance()->CreateSpriteRenderEngine();
        m_engine->Reserve(128);
        cSpriteRenderEngine::SetTextDrawHook(&MarkText);
        g_textDraws = 0;
    }
    void TearDown() override {
        cSpriteRenderEngine::SetTextDrawHook(nullptr);
        GraphicsTest::TearDown();
    }

    cTexture* LoadPicture(const std::string& name, int width, int height, const std::vector<uint32_t>& argb) {
        WriteFile(name, MakePng(width, height, argb));
        m_list.Load(WPath(name).c_str(), cTexture::FORMAT_A8R8G8B8);
        return m_list.Find(WPath(name).c_str());
    }
    cTexture* SolidPicture(const std::string& name, uint32_t argb = 0xFFFFFFFF) {
        return LoadPicture(name, 4, 4, std::vector<uint32_t>(16, argb));
    }

    // An entry covering pixels [x0, x1) x [y0, y1) one texel per pixel.
    SpriteDrawEntry PixelEntry(cTexture* texture, float x0, float y0, float x1, float y1) {
        SpriteDrawEntry e;
        e.texture = texture;
        D3DXVECTOR2 topLeft = PixelToWorld(x0, y0);
        D3DXVECTOR2 bottomRight = PixelToWorld(x1, y1);
        e.left = topLeft.x;
        e.top = topLeft.y;
        e.right = bottomRight.x;
        e.bottom = bottomRight.y;
        return e;
    }

    // An 8x8 picture, red on the left half and blue on the right, drawn one texel per pixel at the
    // top-left corner with point filtering and scrolled half a width.
    SpriteDrawEntry ScrolledHalves() {
        std::vector<uint32_t> texels(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) texels[y * 8 + x] = x < 4 ? 0xFFFF0000 : 0xFF0000FF;
        cTexture* t = LoadPicture("halves.png", 8, 8, texels);
        SpriteDrawEntry e = PixelEntry(t, 0, 0, 8, 8);
        e.filter = D3DTEXF_POINT;
        for (D3DXVECTOR2* uv : {&e.uv0, &e.uv1, &e.uv2, &e.uv3}) uv->x += 0.5f;
        return e;
    }

    // Renders the submitted entries inside a frame, recording what reaches the device.
    std::vector<RecordedCall> RenderRecorded() {
        BeginFrame(m_clear);
        platform::d3dtest::StartRecording();
        const cCamera& camera = Graphics()->GetCamera();
        m_engine->Render(camera.GetEye(), camera.GetViewMatrix());
        std::vector<RecordedCall> calls = platform::d3dtest::StopRecording();
        m_engine->Clear();
        EndFrame();
        return calls;
    }

    static int CountState(const std::vector<RecordedCall>& calls, CallKind kind, DWORD type) {
        int n = 0;
        for (const RecordedCall& c : calls)
            if (c.kind == kind && (kind == CallKind::SetRenderState ? c.a : c.b) == type) ++n;
        return n;
    }

    cSpriteRenderEngine* m_engine = nullptr;
    cTextureList m_list;
    D3DCOLOR m_clear = 0xFF000000;
};

TEST_F(SpriteRenderTest, HundredEqualEntriesAreOneDraw) {
    cTexture* t = SolidPicture("a.png");
    std::vector<SpriteDrawEntry> entries(100, PixelEntry(t, 0, 0, 8, 8));
    for (SpriteDrawEntry& e : entries) m_engine->Submit(&e);
    std::vector<RecordedCall> draws = OnlyCalls(RenderRecorded(), CallKind::DrawPrimitive);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].a, static_cast<DWORD>(D3DPT_TRIANGLELIST));
    EXPECT_EQ(draws[0].b, 200u);
    EXPECT_EQ(draws[0].value, 0u);
    EXPECT_EQ(m_engine->GetRunCount(), 1);
}

TEST_F(SpriteRenderTest, RunsSplitOnStatesButNotOnFilterOrColour) {
    cTexture* a = SolidPicture("a.png");
    cTexture* b = SolidPicture("b.png");
    SpriteDrawEntry e[5] = {PixelEntry(a, 0, 0, 8, 8), PixelEntry(a, 8, 0, 16, 8), PixelEntry(b, 16, 0, 24, 8),
                            PixelEntry(b, 24, 0, 32, 8), PixelEntry(b, 32, 0, 40, 8)};
    e[0].filter = D3DTEXF_POINT;  // the run's filter
    e[1].colour = 0x80FF0000;     // colour and filter are not compared
    e[4].destBlend = D3DBLEND_ONE;
    for (SpriteDrawEntry& x : e) m_engine->Submit(&x);
    std::vector<RecordedCall> calls = RenderRecorded();
    std::vector<RecordedCall> draws = OnlyCalls(calls, CallKind::DrawPrimitive);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].b, 4u);
    EXPECT_EQ(draws[0].value, 0u);
    EXPECT_EQ(draws[1].b, 4u);
    EXPECT_EQ(draws[1].value, 12u);
    EXPECT_EQ(draws[2].b, 2u);
    EXPECT_EQ(draws[2].value, 24u);
    // The first run asks for point filtering, the second goes back to linear.
    std::vector<DWORD> mag;
    for (const RecordedCall& c : calls)
        if (c.kind == CallKind::SetSamplerState && c.b == D3DSAMP_MAGFILTER) mag.push_back(c.value);
    EXPECT_EQ(mag, (std::vector<DWORD>{D3DTEXF_POINT, D3DTEXF_LINEAR}));
    // Colours stay per vertex.
    EXPECT_EQ(draws[0].vertices[6].colour, 0x80FF0000u);
}

TEST_F(SpriteRenderTest, TextEntriesBreakRunsAndDrawInOrder) {
    cTexture* a = SolidPicture("a.png");
    SpriteDrawEntry first = PixelEntry(a, 0, 0, 8, 8);
    SpriteDrawEntry text;
    text.text = reinterpret_cast<cText*>(&text);  // only passed to the hook
    SpriteDrawEntry second = PixelEntry(a, 8, 0, 16, 8);
    m_engine->Submit(&first);
    m_engine->Submit(&text);
    m_engine->Submit(&second);
    std::vector<RecordedCall> calls = RenderRecorded();
    std::vector<std::string> order;
    for (const RecordedCall& c : calls) {
        if (c.kind == CallKind::DrawPrimitive) order.push_back("quads@" + std::to_string(c.value));
        if (c.kind == CallKind::SetRenderState && c.a == kTextMarker) order.push_back("text");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"quads@0", "text", "quads@6"}));
    EXPECT_EQ(g_textDraws, 1);
    // The texture is set again after the text, which may have changed it.
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetTexture).size(), 2u);
}

TEST_F(SpriteRenderTest, PlaceholderDrawsThePlainColour) {
    SpriteDrawEntry e = PixelEntry(&g_nullTexture, 10, 10, 20, 20);
    e.colour = 0xFF20C040;
    SpriteDrawEntry again = e;
    m_engine->Submit(&e);
    m_engine->Submit(&again);
    std::vector<RecordedCall> calls = RenderRecorded();
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetTexture).size(), 0u);
    EXPECT_EQ(CountState(calls, CallKind::SetTextureStageState, D3DTSS_COLOROP), 1);
    for (const RecordedCall& c : calls) {
        if (c.kind == CallKind::SetTextureStageState && c.b == D3DTSS_COLOROP) {
            EXPECT_EQ(c.value, DWORD(D3DTOP_DISABLE));
        }
    }
    EXPECT_EQ(Pixel(15, 15) & 0xFFFFFF, 0x20C040u);
    EXPECT_EQ(Pixel(25, 15) & 0xFFFFFF, 0u);

    // The disable is sent on every frame, even when cached.
    m_engine->Submit(&e);
    calls = RenderRecorded();
    EXPECT_EQ(CountState(calls, CallKind::SetTextureStageState, D3DTSS_COLOROP), 1);
}

TEST_F(SpriteRenderTest, CacheSendsOnlyChanges) {
    cTexture* a = SolidPicture("a.png");
    SpriteDrawEntry glow = PixelEntry(a, 0, 0, 8, 8);
    glow.destBlend = D3DBLEND_ONE;
    m_engine->Submit(&glow);
    std::vector<RecordedCall> calls = RenderRecorded();
    EXPECT_EQ(CountState(calls, CallKind::SetRenderState, D3DRS_DESTBLEND), 1);
    EXPECT_EQ(CountState(calls, CallKind::SetRenderState, D3DRS_SRCBLEND), 0);  // 5 is cached
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetTexture).size(), 1u);

    m_engine->Submit(&glow);
    calls = RenderRecorded();
    EXPECT_EQ(CountState(calls, CallKind::SetRenderState, D3DRS_DESTBLEND), 0);
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetTexture).size(), 0u);
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetStreamSource).size(), 1u);
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetStreamSource)[0].b, 24u);
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetFVF)[0].value, 0x142u);

    // After a reset the device is back at the fixed states, and so is the cache.
    Graphics()->ApplyRenderStates();
    m_engine->ResetStateCache();
    m_engine->Submit(&glow);
    calls = RenderRecorded();
    EXPECT_EQ(CountState(calls, CallKind::SetRenderState, D3DRS_DESTBLEND), 1);
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetTexture).size(), 1u);
}

// A texture reloaded (or destroyed and another made at its address) between frames must be set again.
TEST_F(SpriteRenderTest, ReloadedPictureIsSetAgain) {
    cTexture* a = SolidPicture("a.png", 0xFFFF0000);
    WriteFile("b.png", MakeSolidPng(4, 4, 0xFF0000FF));
    SpriteDrawEntry e = PixelEntry(a, 0, 0, 4, 4);
    e.filter = D3DTEXF_POINT;
    m_engine->Submit(&e);
    RenderRecorded();
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0xFF0000u);

    ASSERT_TRUE(m_list.Reload(WPath("a.png").c_str(), WPath("b.png").c_str(), 21));
    m_engine->Submit(&e);
    std::vector<RecordedCall> calls = RenderRecorded();
    ASSERT_EQ(OnlyCalls(calls, CallKind::SetTexture).size(), 1u);
    EXPECT_EQ(OnlyCalls(calls, CallKind::SetTexture)[0].object, a->GetD3DTexture());
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
}

// A picture the layer can no longer have on the device is drawn as a plain white quad; the log names
// each such picture, once a run however often it is drawn.
TEST_F(SpriteRenderTest, APictureDrawnWhiteIsNamedInTheLogOnce) {
    cTexture* a = SolidPicture("a.png", 0xFFFF0000);
    cTexture* b = SolidPicture("b.png", 0xFF0000FF);
    platform::d3dtest::OrphanTexture(a->GetD3DTexture());
    platform::d3dtest::OrphanTexture(b->GetD3DTexture());
    SpriteDrawEntry first = PixelEntry(a, 0, 0, 4, 4);
    SpriteDrawEntry second = PixelEntry(b, 10, 0, 14, 4);
    for (int frame = 0; frame < 3; ++frame) {
        m_engine->Submit(&first);
        m_engine->Submit(&second);
        RenderRecorded();
    }
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(11, 1), 0xFFFFFFFFu);
    const std::vector<std::string> log = LogLines();
    for (const char* name : {"a.png", "b.png"}) {
        const std::string line = "Picture drawn white=" + Path(name);
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }
}

// A texture whose picture could not be loaded (a file without bytes, bytes that are no picture, no
// file) gives up its path but keeps the picture's name: an entry still drawing it shows the plain
// colour, and each draw is counted and the picture named once a run.
TEST_F(SpriteRenderTest, ATextureWhosePictureCouldNotBeLoadedIsNamedWhenDrawnWhite) {
    ASSERT_TRUE(WriteFile("empty.png", {}));
    ASSERT_TRUE(WriteFile("noise.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
    for (const char* name : {"empty.png", "noise.png", "gone.png"}) {
        SCOPED_TRACE(name);
        cTexture* failed = m_list.Adopt(resourceManager::Instance()->CreateTexture());
        failed->Load(WPath(name).c_str(), cTexture::FORMAT_A8R8G8B8, false);
        ASSERT_EQ(failed->GetD3DTexture(), nullptr);
        EXPECT_EQ(failed->GetPath(), nullptr);
        EXPECT_EQ(m_list.Find(WPath(name).c_str()), &g_nullTexture);
        SpriteDrawEntry entry = PixelEntry(failed, 0, 0, 4, 4);
        const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
        for (int frame = 0; frame < 3; ++frame) {
            m_engine->Submit(&entry);
            RenderRecorded();
        }
        EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
        EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before + 3);
        const std::vector<std::string> log = LogLines();
        const std::string line = "Picture drawn white=" + Path(name) + " (not loaded)";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }
    // The placeholder, drawn plain on purpose, is neither.
    SpriteDrawEntry plain = PixelEntry(&g_nullTexture, 0, 0, 4, 4);
    const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    m_engine->Submit(&plain);
    RenderRecorded();
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before);
}

TEST_F(SpriteRenderTest, CapacityGrowsWhenFull) {
    std::vector<SpriteDrawEntry> entries(130);
    for (int i = 0; i < 128; ++i) m_engine->Submit(&entries[i]);
    EXPECT_EQ(m_engine->GetCapacity(), 192);
    EXPECT_EQ(m_engine->GetCount(), 128);
    m_engine->Submit(&entries[128]);
    EXPECT_EQ(m_engine->GetCount(), 129);
    EXPECT_EQ(m_engine->GetEntry(128), &entries[128]);
    EXPECT_EQ(m_engine->GetEntry(0), &entries[0]);
    EXPECT_TRUE(m_engine->HasVertexBuffer());
    m_engine->Clear();
    EXPECT_EQ(m_engine->GetCount(), 0);
    EXPECT_EQ(m_engine->GetEntry(0), nullptr);
}

TEST_F(SpriteRenderTest, ReserveRules) {
    m_engine->Reserve(0);
    m_engine->Reserve(-3);
    EXPECT_EQ(Errors("cSpriteRenderEngine", 44), 2);
    EXPECT_EQ(m_engine->GetCapacity(), 128);

    // Shrinking keeps the count within the new room.
    std::vector<SpriteDrawEntry> entries(10);
    for (SpriteDrawEntry& e : entries) m_engine->Submit(&e);
    m_engine->Reserve(4);
    EXPECT_EQ(m_engine->GetCapacity(), 4);
    EXPECT_EQ(m_engine->GetCount(), 4);
    EXPECT_EQ(m_engine->GetEntry(3), &entries[3]);
    m_engine->Submit(&entries[4]);  // full: dropped
    EXPECT_EQ(m_engine->GetCount(), 4);

    // Before any Reserve nothing is stored.
    cSpriteRenderEngine fresh;
    fresh.Submit(&entries[0]);
    EXPECT_EQ(fresh.GetCount(), 0);
    EXPECT_FALSE(fresh.HasVertexBuffer());
}

// Layers from the lowest to the highest of the range, both included, are moved by the offset and
// drawn nearer the eye by the scale (so they look larger); the layers around the range are not.
TEST_F(SpriteRenderTest, ZoomMovesAndScalesTheLayerRange) {
    cTexture* a = SolidPicture("a.png");
    const float left = -0.1f, top = 0.2f, right = 0.3f, bottom = -0.2f;
    struct Case {
        int layer;
        bool zoomed;
    } cases[] = {{-1, false}, {0, true}, {500, true}, {1010, true}, {1011, false}, {1100, false}};
    std::vector<SpriteDrawEntry> entries(std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].texture = a;
        entries[i].layer = cases[i].layer;
        entries[i].left = left;
        entries[i].top = top;
        entries[i].right = right;
        entries[i].bottom = bottom;
    }
    const D3DXVECTOR2 offset(0.1f, -0.05f);
    m_engine->SetZoom(0, 1010, 0.8f, offset);
    for (SpriteDrawEntry& e : entries) m_engine->Submit(&e);
    std::vector<RecordedCall> draws = OnlyCalls(RenderRecorded(), CallKind::DrawPrimitive);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertices.size(), 6 * entries.size());
    // bottom-left, top-left, bottom-right, bottom-right, top-left, top-right
    const float xs[] = {left, left, right, right, left, right};
    const float ys[] = {bottom, top, bottom, bottom, top, top};
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool zoomed = cases[i].zoomed;
        for (size_t k = 0; k < 6; ++k) {
            const auto& v = draws[0].vertices[6 * i + k];
            EXPECT_NEAR(v.x, xs[k] + (zoomed ? offset.x : 0.0f), 1e-6f) << cases[i].layer << " corner " << k;
            EXPECT_NEAR(v.y, ys[k] + (zoomed ? offset.y : 0.0f), 1e-6f) << cases[i].layer << " corner " << k;
            EXPECT_NEAR(v.z, zoomed ? 0.8f : 1.0f, 1e-6f) << cases[i].layer << " corner " << k;
        }
    }

    // On screen: a quad of 0.2 x 0.2 around the centre, moved right by 0.1 and zoomed at half the
    // distance, covers 0.4 x 0.4 of the screen from the centre column rightwards.
    SpriteDrawEntry square;
    square.texture = a;
    square.layer = 5;
    square.left = -0.1f;
    square.right = 0.1f;
    square.top = 0.1f;
    square.bottom = -0.1f;
    m_engine->SetZoom(5, 5, 0.5f, D3DXVECTOR2(0.1f, 0.0f));
    m_engine->Submit(&square);
    RenderRecorded();
    const D3DXVECTOR2 centre = WorldToPixel(0.0f, 0.0f);
    const D3DXVECTOR2 corner = WorldToPixel(0.4f, -0.2f);
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    const int fx = static_cast<int>(corner.x), fy = static_cast<int>(corner.y);
    EXPECT_EQ(Pixel(cx + 2, cy), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(cx - 2, cy), 0xFF000000u);
    EXPECT_EQ(Pixel(fx - 2, fy - 2), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(fx + 2, cy), 0xFF000000u);
    EXPECT_EQ(Pixel(cx + 2, fy + 2), 0xFF000000u);
    EXPECT_EQ(Pixel(cx + 2, 2 * cy - fy + 2), 0xFFFFFFFFu);  // the top edge, as far above the centre

    // Switched off, every layer is drawn as it is.
    m_engine->SetZoom(cSpriteRenderEngine::ZOOM_OFF_LAYER, cSpriteRenderEngine::ZOOM_OFF_LAYER, 1.0f,
                      D3DXVECTOR2(0, 0));
    m_engine->Submit(&entries[1]);
    draws = OnlyCalls(RenderRecorded(), CallKind::DrawPrimitive);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].vertices[0].x, left, 1e-6f);
    EXPECT_NEAR(draws[0].vertices[0].z, 1.0f, 1e-6f);
}

TEST_F(SpriteRenderTest, QuadLayoutAndRotationAboutAPivot) {
    cTexture* a = SolidPicture("a.png");
    SpriteDrawEntry e;
    e.texture = a;
    e.left = 0.1f;
    e.top = 0.3f;
    e.right = 0.2f;
    e.bottom = 0.1f;
    m_engine->Submit(&e);
    std::vector<RecordedCall> draws = OnlyCalls(RenderRecorded(), CallKind::DrawPrimitive);
    const auto& q = draws[0].vertices;
    // bottom-left, top-left, bottom-right, bottom-right, top-left, top-right with uv0..uv3.
    const float xs[] = {0.1f, 0.1f, 0.2f, 0.2f, 0.1f, 0.2f};
    const float ys[] = {0.1f, 0.3f, 0.1f, 0.1f, 0.3f, 0.3f};
    const float us[] = {0, 0, 1, 1, 0, 1};
    const float vs[] = {1, 0, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(q[i].x, xs[i], 1e-6f);
        EXPECT_NEAR(q[i].y, ys[i], 1e-6f);
        EXPECT_EQ(q[i].u, us[i]);
        EXPECT_EQ(q[i].v, vs[i]);
        EXPECT_EQ(q[i].colour, 0xFFFFFFFFu);
    }

    D3DXMATRIX rotation;
    D3DXVECTOR3 axis(0, 0, 1);
    D3DXMatrixRotationAxis(&rotation, &axis, D3DX_PI / 2);
    D3DXVECTOR2 pivot(0.1f, 0.1f);  // the bottom-left corner
    e.rotation = &rotation;
    e.pivot = &pivot;
    m_engine->Submit(&e);
    draws = OnlyCalls(RenderRecorded(), CallKind::DrawPrimitive);
    const auto& r = draws[0].vertices;
    EXPECT_NEAR(r[0].x, 0.1f, 1e-6f);  // the pivot corner stays
    EXPECT_NEAR(r[0].y, 0.1f, 1e-6f);
    EXPECT_NEAR(r[0].z, 1.0f, 1e-6f);
    EXPECT_NEAR(r[1].x, 0.1f - 0.2f, 1e-6f);  // top-left turned a quarter
    EXPECT_NEAR(r[1].y, 0.1f, 1e-6f);
    EXPECT_NEAR(r[2].x, 0.1f, 1e-6f);  // bottom-right
    EXPECT_NEAR(r[2].y, 0.2f, 1e-6f);
    EXPECT_EQ(r[3].x, r[2].x);
    EXPECT_EQ(r[4].y, r[1].y);

    // Without a pivot the quad turns about its centre.
    e.pivot = nullptr;
    m_engine->Submit(&e);
    draws = OnlyCalls(RenderRecorded(), CallKind::DrawPrimitive);
    EXPECT_NEAR(draws[0].vertices[0].x, 0.25f, 1e-6f);
    EXPECT_NEAR(draws[0].vertices[0].y, 0.15f, 1e-6f);
}

// Without a vertex buffer the quads are skipped; the text entries still draw.
class SpriteRenderWithoutDevice : public GraphicsTest {};

TEST_F(SpriteRenderWithoutDevice, TextStillDraws) {
    cSpriteRenderEngine::SetTextDrawHook([](cText*) { ++g_textDraws; });
    g_textDraws = 0;
    cSpriteRenderEngine* engine = resourceManager::Instance()->CreateSpriteRenderEngine();
    engine->Reserve(8);
    EXPECT_FALSE(engine->HasVertexBuffer());
    EXPECT_EQ(Errors("cSpriteRenderEngine", 80), 1);
    SpriteDrawEntry picture;
    picture.texture = &g_nullTexture;
    SpriteDrawEntry text;
    text.text = reinterpret_cast<cText*>(&text);
    engine->Submit(&picture);
    engine->Submit(&text);
    engine->Submit(&picture);
    cCamera camera;
    engine->Render(camera.GetEye(), camera.GetViewMatrix());
    EXPECT_EQ(g_textDraws, 1);
    EXPECT_EQ(engine->GetRunCount(), 3);
    EXPECT_EQ(AllErrors(), 1);  // nothing per frame
    cSpriteRenderEngine::SetTextDrawHook(nullptr);
}

// ---------------------------------------------------------------------------------------------
// What the frame shows.

TEST_F(SpriteRenderTest, OneToOneSpriteLandsTexelExact) {
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (static_cast<uint32_t>(i * 16) << 16) | (i % 2 ? 0xFF : 0);
    cTexture* t = LoadPicture("grid.png", 4, 4, texels);
    for (int filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        SCOPED_TRACE(filter);
        SpriteDrawEntry e = PixelEntry(t, 100, 200, 104, 204);
        e.filter = filter;
        m_engine->Submit(&e);
        RenderRecorded();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(100 + x, 200 + y) & 0xFFFFFF, texels[y * 4 + x] & 0xFFFFFF);
        EXPECT_EQ(Pixel(99, 200) & 0xFFFFFF, 0u);
        EXPECT_EQ(Pixel(104, 203) & 0xFFFFFF, 0u);
        EXPECT_EQ(Pixel(100, 204) & 0xFFFFFF, 0u);
    }
}

TEST_F(SpriteRenderTest, WrappedScrollShowsTheOtherEdge) {
    SpriteDrawEntry e = ScrolledHalves();
    e.addressMode = D3DTADDRESS_WRAP;
    m_engine->Submit(&e);
    RenderRecorded();
    EXPECT_EQ(Pixel(1, 4) & 0xFFFFFF, 0x0000FFu);  // the right half now on the left
    EXPECT_EQ(Pixel(6, 4) & 0xFFFFFF, 0xFF0000u);  // and the left half wrapped in
}

TEST_F(SpriteRenderTest, ClampedScrollStretchesTheEdge) {
    SpriteDrawEntry e = ScrolledHalves();
    m_engine->Submit(&e);
    RenderRecorded();
    EXPECT_EQ(Pixel(1, 4) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(4, 4) & 0xFFFFFF, 0x0000FFu);  // past the edge: the last column stretched
    EXPECT_EQ(Pixel(6, 4) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(SpriteRenderTest, AdditiveBrightens) {
    m_clear = 0xFF323232;
    cTexture* t = SolidPicture("white.png");
    SpriteDrawEntry normal = PixelEntry(t, 0, 0, 10, 10);
    normal.colour = 0x80640000;
    SpriteDrawEntry glow = PixelEntry(t, 20, 0, 30, 10);
    glow.colour = 0x80640000;
    glow.destBlend = D3DBLEND_ONE;
    m_engine->Submit(&normal);
    m_engine->Submit(&glow);
    RenderRecorded();
    uint32_t blended = Pixel(5, 5);
    uint32_t added = Pixel(25, 5);
    EXPECT_NEAR(Red(blended), (0x64 * 128 + 0x32 * 127) / 255, 2);
    EXPECT_NEAR(Green(blended), 0x32 * 127 / 255, 2);
    EXPECT_NEAR(Red(added), 0x32 + 0x64 * 128 / 255, 2);
    EXPECT_NEAR(Green(added), 0x32, 1);  // nothing taken away
}

TEST_F(SpriteRenderTest, SavesTheFrameAsPng) {
    cTexture* t = SolidPicture("white.png");
    SpriteDrawEntry e = PixelEntry(t, 300, 200, 500, 400);
    e.colour = 0xFFFFC000;
    m_engine->Submit(&e);
    RenderRecorded();
    ASSERT_TRUE(platform::d3dtest::SaveBackBufferPng(Device(), Path("frame.png")));

    // Read back, the file is the frame texel for texel: the orange square on black.
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::d3dtest::ReadBackBuffer(Device(), frame, width, height));
    IDirect3DTexture9* saved = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExW(Device(), WPath("frame.png").c_str(), D3DX_DEFAULT_NONPOW2,
                                           D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &saved),
              D3D_OK);
    std::vector<uint32_t> texels;
    int savedWidth = 0, savedHeight = 0;
    ASSERT_TRUE(platform::d3dtest::ReadTexturePixels(saved, texels, savedWidth, savedHeight));
    saved->Release();
    ASSERT_EQ(savedWidth, 800);
    ASSERT_EQ(savedHeight, 600);
    auto at = [&texels](int x, int y) { return texels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; };
    for (auto [x, y] : {std::pair{300, 200}, {499, 399}, {400, 300}}) EXPECT_EQ(at(x, y), 0xFFFFC000u) << x << "," << y;
    for (auto [x, y] : {std::pair{300, 199}, {299, 200}, {500, 399}, {499, 400}, {10, 10}})
        EXPECT_EQ(at(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    ASSERT_EQ(width, savedWidth);
    ASSERT_EQ(height, savedHeight);
    size_t differing = 0;
    while (differing < frame.size() && frame[differing] == texels[differing]) ++differing;
    EXPECT_EQ(differing, frame.size()) << "the first texel that differs from the frame";
}

class PillarboxRenderTest : public GraphicsTest {};

TEST_F(PillarboxRenderTest, TheViewportSqueezesTheFrame) {
    UseFakeDesktop(1920, 1080);
    InitGraphics(true);
    ASSERT_EQ(Graphics()->GetWidescreenMode(), 1);
    cSpriteRenderEngine* engine = resourceManager::Instance()->CreateSpriteRenderEngine();
    engine->Reserve(8);

    // A plain quad over the whole screen: squeezed into x 100..700.
    SpriteDrawEntry e;
    e.texture = &g_nullTexture;
    D3DXVECTOR2 screen = GetScreenWorldSize();
    e.left = -screen.x / 2;
    e.right = screen.x / 2;
    e.top = screen.y / 2;
    e.bottom = -screen.y / 2;
    engine->Submit(&e);
    BeginFrame(0xFF000000);
    engine->Render(Graphics()->GetCamera().GetEye(), Graphics()->GetViewMatrix());
    engine->Clear();
    EndFrame();
    EXPECT_EQ(Pixel(50, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(98, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(102, 300) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(400, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(697, 300) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(702, 300) & 0xFFFFFF, 0u);
}

}  // namespace

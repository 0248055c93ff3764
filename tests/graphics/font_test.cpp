// Fonts: pixel heights from the render width, the world-to-pixel rectangle, one-draw settings, the
// shared sprite and the pillarbox text projection, look-up by id, re-creation, and drawn text.
#include <algorithm>

#include "GraphicsTest.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cD3DXSprite.h"
#include "engine/graphics/cFont.h"

using namespace gfxtest;
using platform::d3dtest::CallKind;
using platform::d3dtest::RecordedCall;

namespace {

// Face name passed to every Create here; HeightAtAWiderBackBufferIsTruncated checks that GetFace
// hands back this same string.
constexpr const wchar_t* kFace = L"Chantelli Antiqua";

class GraphicsFontTest : public GraphicsTest {
protected:
    // Fonts are made through the resource manager so the manager owns them and its broadcasts
    // reach them. Create needs a device, so call this only after InitGraphics;
    // CreateBeforeTheDeviceIsReported shows that an earlier Create leaves id 0 and no D3DX font.
    cFont* MakeFont(int id, int size) {
        cFont* font = resourceManager::Instance()->CreateFont();
        font->Create(id, size, kFace, false);
        return font;
    }
    // Reads the pixel height the D3DX font was actually made with, which can differ from the size
    // given to Create once the back buffer is not 800 wide.
    int Height(cFont* font) {
        D3DXFONT_DESCW desc{};
        font->GetD3DXFont()->GetDescW(&desc);
        return desc.Height;
    }
    // Bounding box of the pixels that differ from the clear colour.
    RECT InkBox() {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        platform::d3dtest::ReadBackBuffer(Device(), pixels, w, h);
        // The box starts inverted (left = width, right = -1), so a frame with no ink returns right
        // < left. Ink is any pixel whose low 24 colour bits are non-zero; alpha is masked off.
        RECT box{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFF) != 0) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    }
};

// At the default 800-wide back buffer the pixel height equals the requested size, so 54 stays 54
// and 18 stays 18.
TEST_F(GraphicsFontTest, HeightFollowsTheRenderWidth) {
    InitGraphics(false);
    EXPECT_EQ(Height(MakeFont(103055, 54)), 54);
    EXPECT_EQ(Height(MakeFont(103050, 18)), 18);
}

// Height scales with the back buffer width and is truncated: 20 * 1024 / 800 = 25.6 gives 25.
// GetSize still reports the requested 20.
TEST_F(GraphicsFontTest, HeightAtAWiderBackBufferIsTruncated) {
    InitGraphics(false, 1024, 768);
    cFont* font = MakeFont(103051, 20);
    EXPECT_EQ(Height(font), 25);  // 25.6
    EXPECT_EQ(font->GetSize(), 20);
    EXPECT_STREQ(font->GetFace(), kFace);
}

TEST_F(GraphicsFontTest, CreateBeforeTheDeviceIsReported) {
    cFont* font = resourceManager::Instance()->CreateFont();
    font->Create(7, 20, kFace, false);
    // Exactly one error is counted under the cFont source, and the font stays unnamed with no D3DX
    // font.
    EXPECT_EQ(Errors("cFont", 99), 1);
    EXPECT_EQ(font->GetId(), 0);
    EXPECT_EQ(font->GetD3DXFont(), nullptr);
}

TEST_F(GraphicsFontTest, WorldOriginIsThePixelCentreOfTheScreen) {
    InitGraphics(false);
    cFont* font = MakeFont(1, 20);
    BeginFrame();
    // A zero-sized box at world (0, 0) with DT_NOCLIP returns an empty rectangle on pixel (400,
    // 300), the centre of an 800x600 back buffer.
    RECT r = font->DrawText(L"x", 0.0f, 0.0f, 0.0f, 0.0f, DT_NOCLIP, 0xFFFFFFFF, false);
    EndFrame();
    EXPECT_EQ(r.left, 400);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 300);
}

TEST_F(GraphicsFontTest, WithoutD3DXFontNothingIsDrawnAndSettingsStay) {
    InitGraphics(false);
    cFont* font = resourceManager::Instance()->CreateFont();
    font->SetFilter(D3DTEXF_POINT);
    // The font was made by CreateFont but never Create'd, so DrawText makes no device calls at all
    // and returns a rectangle whose four fields are all 1.
    platform::d3dtest::StartRecording();
    RECT r = font->DrawText(L"text", -0.2f, 0.1f, 0.4f, 0.1f, 0, 0xFFFFFFFF, false);
    EXPECT_TRUE(platform::d3dtest::StopRecording().empty());
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 1);
    EXPECT_EQ(r.bottom, 1);

    // The filter waits for the first real draw.
    font->Create(2, 20, kFace, false);
    BeginFrame();
    platform::d3dtest::StartRecording();
    font->DrawText(L"text", -0.2f, 0.1f, 0.4f, 0.1f, 0, 0xFFFFFFFF, false);
    std::vector<RecordedCall> calls = platform::d3dtest::StopRecording();
    EndFrame();
    // Only one POINT mag-filter call is expected, which shows the filter set before Create was
    // kept and then applied on the first draw that had a D3DX font.
    int pointFilters = 0;
    for (const RecordedCall& c : calls)
        if (c.kind == CallKind::SetSamplerState && c.b == D3DSAMP_MAGFILTER && c.value == D3DTEXF_POINT) ++pointFilters;
    EXPECT_EQ(pointFilters, 1);
}

TEST_F(GraphicsFontTest, OneDrawSettingsAreClearedAfterEachDraw) {
    InitGraphics(false);
    cFont* font = MakeFont(1, 20);
    D3DXMATRIX rotation;
    D3DXMatrixRotationZ(&rotation, 0.5f);
    D3DXMATRIX post;
    D3DXMatrixScaling(&post, 2.0f, 2.0f, 1.0f);
    // Transform, pivot, post-transform and filter are all set once, before two draws. Only the
    // first draw may use them.
    font->SetTransform(&rotation, true, D3DXVECTOR2(0.1f, 0.1f));
    font->SetPostTransform(&post);
    font->SetFilter(D3DTEXF_POINT);

    BeginFrame();
    platform::d3dtest::StartRecording();
    font->DrawText(L"turned", -0.2f, 0.1f, 0.4f, 0.1f, DT_CENTER, 0xFFFFFFFF, true);
    font->DrawText(L"plain", -0.2f, 0.1f, 0.4f, 0.1f, DT_CENTER, 0xFFFFFFFF, true);
    std::vector<RecordedCall> calls = platform::d3dtest::StopRecording();
    EndFrame();

    // There is one sprite transform per draw. The second one is identity, so the rotation and
    // scaling did not carry over to the "plain" draw.
    std::vector<RecordedCall> transforms = OnlyCalls(calls, CallKind::SpriteSetTransform);
    ASSERT_EQ(transforms.size(), 2u);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_NE(D3DXMATRIX(transforms[0].matrix), identity);
    EXPECT_EQ(D3DXMATRIX(transforms[1].matrix), identity);
    int filterCalls = 0;
    for (const RecordedCall& c : calls)
        if (c.kind == CallKind::SetSamplerState && c.b == D3DSAMP_MAGFILTER) ++filterCalls;
    // Only one mag-filter change happens across both draws, which confirms the filter is also a
    // one-draw setting.
    EXPECT_EQ(filterCalls, 1);
    std::vector<RecordedCall> texts = OnlyCalls(calls, CallKind::FontDrawText);
    ASSERT_EQ(texts.size(), 2u);
    // The transformed draw lays its rectangle out around the origin.
    EXPECT_EQ(texts[0].rect.left + texts[0].rect.right, 0);
    // The plain draw keeps its rectangle in screen pixels, so its left edge is to the right of 0.
    EXPECT_GT(texts[1].rect.left, 0);
    // Text goes through the shared sprite, and the format flags reach D3DX unchanged.
    EXPECT_EQ(texts[0].object, cFont::GetSharedSprite()->GetSprite());
    EXPECT_EQ(texts[0].a, static_cast<DWORD>(DT_CENTER));
}

// Laying out around the origin and moving back by the pivot's translation puts the text where the
// plain draw puts it.
TEST_F(GraphicsFontTest, IdentityTransformAboutAPivotDrawsInPlace) {
    InitGraphics(false);
    cFont* font = MakeFont(1, 24);
    BeginFrame();
    font->DrawText(L"Harbour", -0.3f, 0.2f, 0.5f, 0.15f, DT_CENTER | DT_VCENTER, 0xFFFFFFFF, true);
    EndFrame();
    // The plain draw's ink box is the reference. The ASSERT makes sure something was actually
    // drawn before the boxes are compared.
    RECT plain = InkBox();
    ASSERT_GE(plain.right, plain.left);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // With an identity transform, both the plain path and the pivot path at the text's own
    // top-left (-0.3, 0.2) must land within one pixel of the plain draw.
    for (bool usePivot : {false, true}) {
        font->SetTransform(&identity, usePivot, D3DXVECTOR2(-0.3f, 0.2f));
        BeginFrame();
        font->DrawText(L"Harbour", -0.3f, 0.2f, 0.5f, 0.15f, DT_CENTER | DT_VCENTER, 0xFFFFFFFF, true);
        EndFrame();
        RECT moved = InkBox();
        EXPECT_NEAR(moved.left, plain.left, 1);
        EXPECT_NEAR(moved.top, plain.top, 1);
        EXPECT_NEAR(moved.right, plain.right, 1);
        EXPECT_NEAR(moved.bottom, plain.bottom, 1);
    }
}

TEST_F(GraphicsFontTest, TextIsDrawnAndCentred) {
    InitGraphics(false);
    cFont* font = MakeFont(103053, 24);
    // A box of 200 x 100 pixels around (400, 300).
    D3DXVECTOR2 world = PixelToWorld(300.5f, 250.5f);
    D3DXVECTOR2 size = PixelsToWorldSize(200, 100);
    BeginFrame();
    font->DrawText(L"Tarrel", world.x, world.y, size.x, size.y, DT_CENTER | DT_VCENTER, 0xFFFFFFFF, false);
    EndFrame();
    RECT ink = InkBox();
    ASSERT_GT(ink.right, ink.left);
    // Centring is checked on the ink box. Horizontal allows 3 pixels and vertical allows 6.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 400.0, 3.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 300.0, 6.0);
    // At size 24 the word's ink must be wider than 30 pixels and shorter than 30 pixels.
    EXPECT_GT(ink.right - ink.left, 30);
    EXPECT_LT(ink.bottom - ink.top, 30);
}

TEST_F(GraphicsFontTest, CalcRectDrawsNothing) {
    InitGraphics(false);
    cFont* font = MakeFont(1, 20);
    BeginFrame();
    // DT_CALCRECT only measures: the returned rectangle has width, but InkBox stays inverted
    // because no pixel was drawn.
    RECT r = font->DrawText(L"Measure me", -0.5f, 0.3f, 1.0f, 0.2f, DT_CALCRECT, 0xFFFFFFFF, false);
    EndFrame();
    EXPECT_GT(r.right - r.left, 20);
    RECT ink = InkBox();
    EXPECT_LT(ink.right, ink.left);  // nothing was drawn
}

TEST_F(GraphicsFontTest, FindByIdAndDestruction) {
    InitGraphics(false);
    EXPECT_EQ(cFont::FindById(103050), nullptr);
    cFont* older = MakeFont(103050, 18);
    cFont* newer = MakeFont(103050, 30);
    cFont* other = MakeFont(103051, 20);
    // With two fonts under one id, FindById returns the one created first.
    EXPECT_EQ(cFont::FindById(103050), older);
    EXPECT_EQ(cFont::FindById(103051), other);
    EXPECT_EQ(cFont::FindById(4), nullptr);
    // Destroying either font of an id takes both out of the list; the other one lives on unlisted.
    resourceManager::Instance()->DestroyResource(newer);
    EXPECT_EQ(cFont::FindById(103050), nullptr);
    EXPECT_EQ(cFont::FindById(103051), other);
    EXPECT_TRUE(resourceManager::Instance()->Owns(older));
    EXPECT_NE(older->GetD3DXFont(), nullptr);
    // A font made later under the id is listed again, and the unlisted one's end takes it out too.
    cFont* later = MakeFont(103050, 22);
    EXPECT_EQ(cFont::FindById(103050), later);
    resourceManager::Instance()->DestroyResource(older);
    EXPECT_EQ(cFont::FindById(103050), nullptr);
    EXPECT_EQ(cFont::FindById(103051), other);
}

// The shared sprite is itself a manager resource. Two fonts plus that one sprite give a count of
// 3, so fonts share the sprite rather than making one each.
TEST_F(GraphicsFontTest, OneSharedSpriteRebuiltWithTheManager) {
    InitGraphics(false);
    MakeFont(1, 20);
    MakeFont(2, 20);
    cD3DXSprite* shared = cFont::GetSharedSprite();
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared->GetSprite(), nullptr);
    EXPECT_EQ(resourceManager::Instance()->GetResourceCount(), 3);

    resourceManager::DestroyInstance();
    // Destroying the manager also clears the shared sprite pointer and the id lookup.
    EXPECT_EQ(cFont::GetSharedSprite(), nullptr);
    EXPECT_EQ(cFont::FindById(1), nullptr);
    // A fresh manager has no device (see FreshEmptyManagerAfterDestroy), so it must be bound
    // before MakeFont can create the font and rebuild the shared sprite.
    resourceManager::Instance()->Bind(Device(), nullptr);
    cFont* font = MakeFont(3, 20);
    ASSERT_NE(cFont::GetSharedSprite(), nullptr);
    BeginFrame();
    font->DrawText(L"again", 0, 0, 0.2f, 0.1f, DT_NOCLIP, 0xFFFFFFFF, false);
    EndFrame();
    EXPECT_EQ(AllErrors(), 0);
}

// In the pillarbox mode the text goes through the fixed 800x600 projection, and the sprite's End
// puts the camera's projection and the linear filter back for the quads that follow.
TEST_F(GraphicsFontTest, PillarboxTextProjectionIsUndoneByTheSprite) {
    // A 1920x1080 desktop in fullscreen selects widescreen mode 1, the pillarbox mode this test
    // needs.
    UseFakeDesktop(1920, 1080);
    InitGraphics(true);
    ASSERT_EQ(Graphics()->GetWidescreenMode(), 1);
    cFont* font = MakeFont(1, 20);
    font->SetFilter(D3DTEXF_POINT);
    BeginFrame();
    platform::d3dtest::StartRecording();
    font->DrawText(L"squeezed", -0.2f, 0.1f, 0.4f, 0.1f, DT_CENTER, 0xFFFFFFFF, false);
    std::vector<RecordedCall> calls = platform::d3dtest::StopRecording();
    EndFrame();

    std::vector<CallKind> order;
    for (const RecordedCall& c : calls) order.push_back(c.kind);
    // Returns the index of the first recorded call of a kind, or order.size() when there is none.
    // The chain of ASSERT_LTs therefore also needs each call to be present.
    auto at = [&](CallKind k) { return std::find(order.begin(), order.end(), k) - order.begin(); };
    ASSERT_LT(at(CallKind::SpriteBegin), at(CallKind::SetTransform));
    ASSERT_LT(at(CallKind::SetTransform), at(CallKind::FontDrawText));
    ASSERT_LT(at(CallKind::FontDrawText), at(CallKind::SpriteEnd));
    // The first device SetTransform between sprite Begin and the text draw is the text projection.
    const RecordedCall& projection = calls[static_cast<size_t>(at(CallKind::SetTransform))];
    EXPECT_EQ(D3DXMATRIX(projection.matrix), cFont::GetTextProjection());
    // 0.0025 is 2/800 and -1/300 is -2/600, so the projection maps 800x600 pixels to clip space
    // with y flipped, whatever the real back buffer size.
    EXPECT_NEAR(projection.matrix._11, 0.0025f, 1e-7f);
    EXPECT_NEAR(projection.matrix._22, -1.0f / 300.0f, 1e-7f);

    // After EndFrame the device holds the camera projection and the linear mag filter again, even
    // though the font asked for POINT.
    D3DMATRIX now{};
    Device()->GetTransform(D3DTS_PROJECTION, &now);
    EXPECT_EQ(D3DXMATRIX(now), Graphics()->GetProjection());
    DWORD filter = 0;
    Device()->GetSamplerState(0, D3DSAMP_MAGFILTER, &filter);
    EXPECT_EQ(filter, static_cast<DWORD>(D3DTEXF_LINEAR));
}

TEST_F(GraphicsFontTest, ResetAndRecreateFollowTheNewWidth) {
    InitGraphics(false, 1024, 768);
    cFont* font = MakeFont(103051, 20);
    cFont* empty = resourceManager::Instance()->CreateFont();  // never created: takes the reset quietly
    ASSERT_EQ(Height(font), 25);
    // Toggling to fullscreen gives an 800x600 back buffer. The reset re-makes the D3DX font at the
    // new width, 20 * 800 / 800 = 20, and keeps the id.
    ASSERT_TRUE(Graphics()->ToggleFullscreen());  // 800x600 back buffer
    EXPECT_EQ(Height(font), 20);
    EXPECT_EQ(font->GetId(), 103051);

    // Release drops the D3DX font. RecreateAll then skips this font because it has no D3DX font to
    // rebuild.
    font->Release();
    EXPECT_EQ(font->GetD3DXFont(), nullptr);
    cFont::RecreateAll();  // only fonts that have a D3DX font
    EXPECT_EQ(font->GetD3DXFont(), nullptr);
    // Create with italic set; RecreateAll keeps both the italic flag and size 22, which at 800
    // wide is 22 pixels.
    font->Create(103051, 22, kFace, true);
    cFont::RecreateAll();
    EXPECT_EQ(Height(font), 22);
    EXPECT_TRUE(font->IsItalic());
    // The never-created font passed the reset and RecreateAll with id 0 and no errors.
    EXPECT_EQ(empty->GetId(), 0);
    EXPECT_EQ(AllErrors(), 0);
}

}  // namespace

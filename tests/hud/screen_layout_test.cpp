// The placement helpers: a sprite cropped to a height about its centre, and pixel points as world points.
#include "engine/core/screenCoords.h"
#include "engine/gui/cImage.h"
#include "game/play/screenLayout.h"
#include "hud/HudTest.h"

using namespace hudtest;

namespace {

constexpr float kEps = 1e-5f;
// A menu id used only here, for a throwaway image.
constexpr int kMenu = 909201;

struct CropCase {
    float height;
    float d;  // the first texture row shown
};

// Each CropCase runs ShowsTheMiddleRowsAndKeepsWidthAndCentre once.
class HudLayoutCrop : public HudTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(HudLayoutCrop, ShowsTheMiddleRowsAndKeepsWidthAndCentre) {
    const CropCase& c = GetParam();
    gui->AddMenu(kMenu);
    cImage* image = gui->AddImage(kMenu);
    ASSERT_NE(image, nullptr);
    image->Init(0, 1, nullptr, D3DXVECTOR2(-0.3f, 0.4f), D3DXVECTOR2(0.4f, 0.2f));
    // The centre is taken before cropping, because the crop must keep it.
    const D3DXVECTOR2 centre = image->GetCenter();

    FitSpriteHeight(image, c.height);

    EXPECT_NEAR(image->GetSize().x, 0.4f, kEps);
    EXPECT_NEAR(image->GetSize().y, c.height, kEps);
    EXPECT_NEAR(image->GetCenter().x, centre.x, kEps);
    EXPECT_NEAR(image->GetCenter().y, centre.y, kEps);
    // The top corners get v = d and the bottom ones 1 − d, so the rows shown stay centred in the
    // texture while u keeps its 0 to 1 span.
    const struct {
        int corner;
        float u, v;
    } corners[] = {{iGUIComponent::CORNER_BOTTOM_LEFT, 0.0f, 1.0f - c.d},
                   {iGUIComponent::CORNER_TOP_LEFT, 0.0f, c.d},
                   {iGUIComponent::CORNER_BOTTOM_RIGHT, 1.0f, 1.0f - c.d},
                   {iGUIComponent::CORNER_TOP_RIGHT, 1.0f, c.d}};
    for (const auto& k : corners) {
        EXPECT_NEAR(image->GetCornerUV(k.corner).x, k.u, kEps) << k.corner;
        EXPECT_NEAR(image->GetCornerUV(k.corner).y, k.v, kEps) << k.corner;
    }
}

// For the 0.2-high image, d = (1 − height / 0.2) / 2: a height of 0.1 gives 0.25, 0.05 gives
// 0.375, and 0.4, which is taller than the image, gives −0.5, so v runs past the texture on both
// sides.
INSTANTIATE_TEST_SUITE_P(Heights, HudLayoutCrop,
                         ::testing::Values(CropCase{0.2f, 0.0f}, CropCase{0.1f, 0.25f}, CropCase{0.05f, 0.375f},
                                           CropCase{0.4f, -0.5f}));

using HudLayout = HudTest;

TEST_F(HudLayout, CropOfNothingDoesNothing) {
    // A null sprite is accepted and ignored.
    FitSpriteHeight(nullptr, 0.1f);
    gui->AddMenu(kMenu);
    cImage* flat = gui->AddImage(kMenu);
    flat->Init(0, 1, nullptr, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.3f, 0.0f));
    // A zero-height image is left untouched: it keeps its size and its top-left UV stays at (0,
    // 0).
    FitSpriteHeight(flat, 0.1f);
    EXPECT_EQ(flat->GetSize(), D3DXVECTOR2(0.3f, 0.0f));
    EXPECT_EQ(flat->GetCornerUV(iGUIComponent::CORNER_TOP_LEFT), D3DXVECTOR2(0.0f, 0.0f));
}

// A pixel point is where PixelToWorld puts that pixel's centre.
TEST_F(HudLayout, PixelPointsAreThePixelsCentres) {
    const POINT pixels[] = {{0, 0}, {330, 300}, {799, 599}, {-20, 45}};
    for (const POINT& p : pixels) {
        const D3DXVECTOR2 expected = PixelToWorld(static_cast<float>(p.x), static_cast<float>(p.y));
        const D3DXVECTOR2 got = ScreenPointFromPixel(p.x, p.y);
        EXPECT_NEAR(got.x, expected.x, kEps) << p.x << "," << p.y;
        EXPECT_NEAR(got.y, expected.y, kEps) << p.x << "," << p.y;
    }
}

// Counted from the view's corner, (0, 0) is that corner and the far pixel count is the opposite one.
TEST_F(HudLayout, CornerPixelPointsStartAtTheViewsCorner) {
    const D3DXVECTOR2 corner = GetScreenCornerWorld();
    const D3DXVECTOR2 topLeft = ScreenPointFromCornerPixel(0, 0);
    EXPECT_NEAR(topLeft.x, corner.x, kEps);
    EXPECT_NEAR(topLeft.y, corner.y, kEps);
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    const D3DXVECTOR2 pixels = WorldToPixel(-corner.x, -corner.y);
    // Adding 0.5 rounds the far corner's pixel counts to the nearest integer, hence the 0.01
    // tolerance below.
    const D3DXVECTOR2 far = ScreenPointFromCornerPixel(static_cast<int>(pixels.x + 0.5f), static_cast<int>(pixels.y + 0.5f));
    EXPECT_NEAR(far.x - topLeft.x, screen.x, 0.01f);
    EXPECT_NEAR(topLeft.y - far.y, screen.y, 0.01f);
    // The two counts differ by the half pixel between a pixel's centre and its corner.
    const D3DXVECTOR2 shift = ScreenPointFromPixel(10, 20) - ScreenPointFromCornerPixel(10, 20);
    // The expected shift is the world distance from the screen's corner to its origin.
    const D3DXVECTOR2 expectedShift = GetScreenOriginWorld() - corner;
    EXPECT_NEAR(shift.x, expectedShift.x, kEps);
    EXPECT_NEAR(shift.y, expectedShift.y, kEps);
}

}  // namespace

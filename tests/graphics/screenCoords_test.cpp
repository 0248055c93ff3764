// Pixel and world coordinates at 800x600 with the fixed projection, the cursor, and the background
// tiles.
#include <cmath>

#include "GraphicsTest.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/iGUIComponent.h"

using namespace gfxtest;

namespace {

TEST(ScreenCoordinates, PixelWorldTable) {
    // Each case pairs a pixel with its world point. x = ((px - 0.5) * 2 / 800 - 1) / 1.2990381 and
    // y = (1 - (py - 0.5) * 2 / 600) / 1.7320508. For example, 600.5 gives 0.5 / 1.2990381 =
    // 0.3849.
    const D3DXMATRIX projection = cDirect3D9Graphics::BuildProjection();
    struct Case {
        float px, py;
        float x, y;
    } cases[] = {
        {400.5f, 300.5f, 0.0f, 0.0f},
        {0.5f, 0.5f, -0.7698f, 0.5774f},
        {800.5f, 600.5f, 0.7698f, -0.5774f},
        {600.5f, 150.5f, 0.3849f, 0.2887f},
        {0.0f, 0.0f, -0.77076f, 0.57831f},  // the back buffer's corner: half a pixel further out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        D3DXVECTOR2 world;
        // PixelToWorld returns the out pointer it was given.
        EXPECT_EQ(PixelToWorld(D3DXVECTOR2(c.px, c.py), &world, 800, 600, projection), &world);
        EXPECT_NEAR(world.x, c.x, 1e-4f);
        EXPECT_NEAR(world.y, c.y, 1e-4f);
    }
    // Back to pixels the half pixel is not undone: half a pixel up and left.
    for (const Case& c : cases) {
        D3DXVECTOR2 world, pixel;
        PixelToWorld(D3DXVECTOR2(c.px, c.py), &world, 800, 600, projection);
        WorldToPixel(world, &pixel, 800, 600, projection);
        EXPECT_NEAR(pixel.x, c.px - 0.5f, 1e-3f);
        EXPECT_NEAR(pixel.y, c.py - 0.5f, 1e-3f);
    }
    D3DXVECTOR2 centre;
    WorldToPixel(D3DXVECTOR2(0, 0), &centre, 800, 600, projection);
    // World (0, 0) maps back to exactly pixel (400, 300).
    EXPECT_EQ(centre, D3DXVECTOR2(400, 300));
}

TEST(BackgroundTiles, Table) {
    struct Case {
        eBackgroundLayout layout;
        int tile;
        LONG x, y, w, h;
    } cases[] = {
        {BACKGROUND_THREE_TILES, 0, 288, 0, 512, 512}, {BACKGROUND_THREE_TILES, 1, 32, 0, 256, 512},
        {BACKGROUND_THREE_TILES, 2, -224, 512, 1024, 128}, {BACKGROUND_HALF_TILES, 0, 288, 0, 512, 256},
        {BACKGROUND_HALF_TILES, 1, 32, 0, 256, 256},     {BACKGROUND_HALF_TILES, 2, -224, 256, 1024, 64},
        {BACKGROUND_FOUR_TILES, 0, 0, 0, 512, 512},      {BACKGROUND_FOUR_TILES, 1, 512, 0, 256, 512},
        {BACKGROUND_FOUR_TILES, 2, 768, 0, 32, 512},     {BACKGROUND_FOUR_TILES, 3, 0, 512, 1024, 128},
    };
    for (const Case& c : cases) {
        POINT position{}, size{};
        ASSERT_TRUE(GetBackgroundTilePixels(c.layout, c.tile, 800, &position, &size));
        EXPECT_EQ(position.x, c.x);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(size.x, c.w);
        EXPECT_EQ(size.y, c.h);
    }
    POINT p{};
    // Indices past each layout's tile count (3 for three-tile, 4 for four-tile) and negative
    // indices return false.
    EXPECT_FALSE(GetBackgroundTilePixels(BACKGROUND_THREE_TILES, 3, 800, &p, &p));
    EXPECT_FALSE(GetBackgroundTilePixels(BACKGROUND_FOUR_TILES, 4, 800, &p, &p));
    EXPECT_FALSE(GetBackgroundTilePixels(BACKGROUND_HALF_TILES, -1, 800, &p, &p));
}

class ScreenCoordinatesTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        InitGraphics(false);
    }
};

TEST_F(ScreenCoordinatesTest, ScreenSizesAndCorners) {
    D3DXVECTOR2 size = GetScreenWorldSize();
    EXPECT_NEAR(size.x, 1.5396f, 1e-4f);
    EXPECT_NEAR(size.y, 1.1547f, 1e-4f);
    // The world width is 2 divided by the projection's x scale, so it spans clip space from -1 to
    // 1.
    EXPECT_NEAR(size.x, 2.0f / 1.2990381f, 1e-5f);
    D3DXVECTOR2 half = PixelsToWorldSize(400, 300);
    EXPECT_NEAR(half.x, size.x / 2, 1e-6f);
    EXPECT_NEAR(half.y, size.y / 2, 1e-6f);
    D3DXVECTOR2 origin = GetScreenOriginWorld();
    // The screen origin is pixel (0, 0) with the half-pixel shift, while the corner is the exact
    // clip edge without it.
    EXPECT_NEAR(origin.x, (-1.0f / 800 - 1) / 1.2990381f, 1e-6f);
    EXPECT_NEAR(origin.y, (1.0f / 600 + 1) / 1.7320508f, 1e-6f);
    D3DXVECTOR2 corner = GetScreenCornerWorld();
    EXPECT_NEAR(corner.x, -1.0f / 1.2990381f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f / 1.7320508f, 1e-6f);
    // Both the null texture and a null pointer fall back to a 0.1 x 0.1 world size.
    EXPECT_EQ(GetTextureWorldSize(&g_nullTexture), D3DXVECTOR2(0.1f, 0.1f));
    EXPECT_EQ(GetTextureWorldSize(nullptr), D3DXVECTOR2(0.1f, 0.1f));
    D3DXVECTOR2 p = PixelToWorld(400.5f, 300.5f);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_EQ(WorldToPixel(0.0f, 0.0f), D3DXVECTOR2(400, 300));
}

TEST_F(ScreenCoordinatesTest, CursorInClientPixelsAndWorld) {
    const RECT& client = Graphics()->GetClientOrigin();
    // The cursor is set in screen coordinates, so the client origin is added. GetCursorClientPos
    // takes it off again.
    platform::SetCursorPosForTest(client.left + 400, client.top + 300);
    POINT p = GetCursorClientPos();
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 300);
    D3DXVECTOR2 world = GetCursorWorldPosition();
    // Client pixel 400 is half a pixel left of the centre pixel 400.5, so world x is -0.5 * 2 /
    // 800 / 1.2990381 and world y is the matching half pixel up.
    EXPECT_NEAR(world.x, -0.5f * 2 / 800 / 1.2990381f, 1e-6f);
    EXPECT_NEAR(world.y, 0.5f * 2 / 600 / 1.7320508f, 1e-6f);
}

// Records the last filter it was given. It starts at 0, so a placement that never sets the filter
// can be told apart.
class TileProbe : public iGUIComponent {
public:
    void SetFilter(int filter) override { lastFilter = filter; }
    int lastFilter = 0;
};

TEST_F(ScreenCoordinatesTest, TilesPlaceComponentsFromTheScreenOrigin) {
    D3DXVECTOR2 origin = GetScreenOriginWorld();
    TileProbe tile;
    PlaceBackgroundTile(&tile, 0);
    EXPECT_EQ(tile.lastFilter, D3DTEXF_POINT);
    D3DXVECTOR2 offset = PixelsToWorldSize(288, 0);
    // Tile 0 sits 288 pixels right of the screen origin and is 512 x 512, matching the
    // BackgroundTiles table.
    EXPECT_NEAR(tile.GetPosition().x, origin.x + offset.x, 1e-6f);
    EXPECT_NEAR(tile.GetPosition().y, origin.y, 1e-6f);
    D3DXVECTOR2 size = PixelsToWorldSize(512, 512);
    EXPECT_NEAR(tile.GetSize().x, size.x, 1e-6f);
    EXPECT_NEAR(tile.GetSize().y, size.y, 1e-6f);

    TileProbe half;
    PlaceBackgroundTileHalf(&half, 2);
    EXPECT_EQ(half.lastFilter, D3DTEXF_POINT);
    EXPECT_NEAR(half.GetPosition().x, origin.x + PixelsToWorldSize(-224, 0).x, 1e-6f);
    // Pixel y grows downward while world y grows upward, so the 256-pixel offset is subtracted
    // from the origin.
    EXPECT_NEAR(half.GetPosition().y, origin.y - PixelsToWorldSize(0, 256).y, 1e-6f);
    EXPECT_NEAR(half.GetSize().y, PixelsToWorldSize(0, 64).y, 1e-6f);

    // The four-tile layout leaves the filter alone.
    TileProbe four;
    PlaceBackgroundTile4(&four, 3);
    EXPECT_EQ(four.lastFilter, 0);
    EXPECT_NEAR(four.GetPosition().y, origin.y - PixelsToWorldSize(0, 512).y, 1e-6f);

    // Unknown tiles: the filter changes (first two layouts), the box does not.
    TileProbe unknown;
    unknown.SetPosition(D3DXVECTOR2(0.25f, 0.5f));
    PlaceBackgroundTile(&unknown, 7);
    EXPECT_EQ(unknown.lastFilter, D3DTEXF_POINT);
    // An unknown tile still sets the POINT filter but leaves the position unchanged.
    EXPECT_EQ(unknown.GetPosition(), D3DXVECTOR2(0.25f, 0.5f));
    // An unknown four-tile index and null components are all accepted without crashing.
    PlaceBackgroundTile4(&unknown, 4);
    PlaceBackgroundTile(nullptr, 0);
    PlaceBackgroundTileHalf(nullptr, 0);
    PlaceBackgroundTile4(nullptr, 0);
}

}  // namespace

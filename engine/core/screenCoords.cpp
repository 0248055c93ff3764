/*
 * Converts between back-buffer pixels and world units using the render size and the projection's x
 * and y scales (_11, _22), and places background tiles. CurrentFrame reads the size and projection
 * from the graphics object, and every conversion without explicit arguments goes through it. Tile
 * placement looks up a pixel rectangle in one of three constant tables. It converts the
 * rectangle's top-left offset and size to world units and sets them on the component relative to
 * the world position of pixel (0, 0).
 */
#include "engine/core/screenCoords.h"

#include <cmath>

#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/iGUIComponent.h"
#include "platform/win32.h"

namespace {
struct TilePlace {
    int x;              // pixels from the left; relative to the render width when fromRight
    bool fromRight;
    int y;
    int width;
    int height;
};

// Backgrounds are cut into power-of-two textures: three tiles (or three half-height tiles) that
// overlap the 800-pixel width, or four tiles laid edge to edge.
constexpr TilePlace kThreeTiles[] = {
    {512, true, 0, 512, 512},
    {32, false, 0, 256, 512},
    {-224, false, 512, 1024, 128},
};
// At a render width of 800, kThreeTiles' first tile starts at 800 - 512 = 288. The second covers
// 32 to 288, and the wide strip starts at -224 so that its 1024 pixels end at 800. This table
// repeats those columns at half the heights.
constexpr TilePlace kHalfTiles[] = {
    {512, true, 0, 512, 256},
    {32, false, 0, 256, 256},
    {-224, false, 256, 1024, 64},
};
// Across the top 512 rows the tiles cover 0-512, 512-768 and 768-800; below them one 1024-wide
// strip covers 128 rows.
constexpr TilePlace kFourTiles[] = {
    {0, false, 0, 512, 512},
    {512, false, 0, 256, 512},
    {768, false, 0, 32, 512},
    {0, false, 512, 1024, 128},
};

struct RenderFrame {
    UINT width;
    UINT height;
    D3DXMATRIX projection;
};

// Before the device exists the render size is still 0; the back buffer's own size keeps the
// conversions finite.
RenderFrame CurrentFrame() {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    UINT width = graphics->GetRenderSize().Width;
    UINT height = graphics->GetRenderSize().Height;
    if (width == 0 || height == 0) {
        width = cDirect3D9Graphics::BACK_BUFFER_WIDTH;
        height = cDirect3D9Graphics::BACK_BUFFER_HEIGHT;
    }
    return RenderFrame{width, height, graphics->GetProjection()};
}

void PlaceTile(iGUIComponent* component, eBackgroundLayout layout, int tile) {
    POINT position{};
    POINT size{};
    // A tile number outside the layout leaves the component untouched.
    if (!GetBackgroundTilePixels(layout, tile, CurrentFrame().width, &position, &size)) return;
    D3DXVECTOR2 origin = GetScreenOriginWorld();
    D3DXVECTOR2 offset = PixelsToWorldSize(position.x, position.y);
    D3DXVECTOR2 extent = PixelsToWorldSize(size.x, size.y);
    // World y grows upward while pixel y grows downward, so the pixel offset is subtracted from
    // the origin's y.
    component->SetPosition(D3DXVECTOR2(origin.x + offset.x, origin.y - offset.y));
    component->SetSize(extent.x, extent.y);
}
}  // namespace

D3DXVECTOR2* PixelToWorld(const D3DXVECTOR2& pixel, D3DXVECTOR2* world, UINT width, UINT height,
                          const D3DXMATRIX& projection) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Example with W = 800: pixel x 400.5 gives 400 x 2 / 800 - 1 = 0, the screen centre, while
    // pixel 0 gives -1.00125 / _11.
    world->x = ((pixel.x - 0.5f) * 2.0f / w - 1.0f) / projection._11;
    world->y = -(((pixel.y - 0.5f) * 2.0f / h - 1.0f) / projection._22);
    return world;
}

D3DXVECTOR2* WorldToPixel(const D3DXVECTOR2& world, D3DXVECTOR2* pixel, UINT width, UINT height,
                          const D3DXMATRIX& projection) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    pixel->x = (world.x * projection._11 + 1.0f) * w / 2.0f;
    // Example: world y = 1 / _22 gives py = H/2 - H/2 = 0, the top row.
    pixel->y = h / 2.0f - h * (world.y * projection._22) / 2.0f;
    return pixel;
}

D3DXVECTOR2 PixelToWorld(float px, float py) {
    RenderFrame frame = CurrentFrame();
    D3DXVECTOR2 world;
    PixelToWorld(D3DXVECTOR2(px, py), &world, frame.width, frame.height, frame.projection);
    return world;
}

D3DXVECTOR2 WorldToPixel(float x, float y) {
    RenderFrame frame = CurrentFrame();
    D3DXVECTOR2 pixel;
    WorldToPixel(D3DXVECTOR2(x, y), &pixel, frame.width, frame.height, frame.projection);
    return pixel;
}

D3DXVECTOR2 GetScreenWorldSize() {
    RenderFrame frame = CurrentFrame();
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    // At W = 800, pixels 0 and 800 map to -1.00125 / _11 and 0.99875 / _11. Their absolute values
    // sum to 2 / _11, the full width, and the heights work out the same way.
    D3DXVECTOR2 lastPixel = PixelToWorld(w, h);
    D3DXVECTOR2 firstPixel = PixelToWorld(0.0f, 0.0f);
    return D3DXVECTOR2(std::fabs(lastPixel.x) + std::fabs(firstPixel.x),
                       std::fabs(lastPixel.y) + std::fabs(firstPixel.y));
}

D3DXVECTOR2 PixelsToWorldSize(int width, int height) {
    RenderFrame frame = CurrentFrame();
    D3DXVECTOR2 screen = GetScreenWorldSize();
    // Example: 400 pixels at a render width of 800 are half the screen's world width.
    return D3DXVECTOR2(static_cast<float>(width) / static_cast<float>(frame.width) * screen.x,
                       static_cast<float>(height) / static_cast<float>(frame.height) * screen.y);
}

D3DXVECTOR2 GetTextureWorldSize(cTexture* texture) {
    if (!texture || texture == &g_nullTexture) return D3DXVECTOR2(0.1f, 0.1f);
    const D3DSURFACE_DESC& desc = texture->GetLevelDesc(0);
    return PixelsToWorldSize(static_cast<int>(desc.Width), static_cast<int>(desc.Height));
}

D3DXVECTOR2 GetScreenOriginWorld() { return PixelToWorld(0.0f, 0.0f); }

D3DXVECTOR2 GetScreenCornerWorld() {
    const D3DXMATRIX& projection = cDirect3D9Graphics::Instance()->GetProjection();
    // Unlike GetScreenOriginWorld, this applies no half-pixel shift, so the two positions differ
    // by half a pixel on each axis.
    return D3DXVECTOR2(-1.0f / projection._11, 1.0f / projection._22);
}

POINT GetCursorClientPos() {
    POINT cursor{};
    GetCursorPos(&cursor);
    const RECT& client = cDirect3D9Graphics::Instance()->GetClientOrigin();
    // GetCursorPos gives screen coordinates; subtracting the client origin's left and top gives
    // pixels from the client area's top-left corner.
    return POINT{cursor.x - client.left, cursor.y - client.top};
}

D3DXVECTOR2 GetCursorWorldPosition() {
    POINT client = GetCursorClientPos();
    return PixelToWorld(static_cast<float>(client.x), static_cast<float>(client.y));
}

bool GetBackgroundTilePixels(eBackgroundLayout layout, int tile, UINT renderWidth, POINT* position, POINT* size) {
    const TilePlace* table = kThreeTiles;
    int count = 3;
    // Any layout other than the half-tile or four-tile ones uses the three-tile table.
    if (layout == BACKGROUND_HALF_TILES) {
        table = kHalfTiles;
    } else if (layout == BACKGROUND_FOUR_TILES) {
        table = kFourTiles;
        count = 4;
    }
    if (tile < 0 || tile >= count) return false;
    const TilePlace& place = table[tile];
    if (position) {
        // fromRight entries are measured from the right edge: x = 512 gives 512 at width 1024 and
        // 288 at width 800.
        position->x = place.fromRight ? static_cast<LONG>(renderWidth) - place.x : place.x;
        position->y = place.y;
    }
    if (size) {
        size->x = place.width;
        size->y = place.height;
    }
    return true;
}

void PlaceBackgroundTile(iGUIComponent* component, int tile) {
    if (!component) return;
    component->SetFilter(D3DTEXF_POINT);
    PlaceTile(component, BACKGROUND_THREE_TILES, tile);
}

void PlaceBackgroundTileHalf(iGUIComponent* component, int tile) {
    if (!component) return;
    component->SetFilter(D3DTEXF_POINT);
    PlaceTile(component, BACKGROUND_HALF_TILES, tile);
}

void PlaceBackgroundTile4(iGUIComponent* component, int tile) {
    if (!component) return;
    PlaceTile(component, BACKGROUND_FOUR_TILES, tile);
}

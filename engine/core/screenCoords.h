#pragma once
// Conversions between back-buffer pixels and world units, the cursor in both, and the placement of
// full-screen backgrounds cut into power-of-two tiles.
//
// World units: origin at the screen centre, y upward, one unit = camera space at distance 1. With the
// fixed projection the screen spans 2 / sx by 2 / sy units (about 1.5396 x 1.1547).
// The functions without size and projection arguments read the graphics object's render size and
// projection, so they need it initialised.
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

class cTexture;
class iGUIComponent;

// x = ((px - 0.5) x 2 / W - 1) / sx, y = -(((py - 0.5) x 2 / H - 1) / sy): the half pixel turns
// Direct3D's pixel centres into pixel corners. Returns world.
D3DXVECTOR2* PixelToWorld(const D3DXVECTOR2& pixel, D3DXVECTOR2* world, UINT width, UINT height,
                          const D3DXMATRIX& projection);
// px = (x x sx + 1) x W / 2, py = H / 2 - H x (y x sy) / 2. The half pixel is not undone, so a round
// trip moves a point half a pixel up and left. Returns pixel.
D3DXVECTOR2* WorldToPixel(const D3DXVECTOR2& world, D3DXVECTOR2* pixel, UINT width, UINT height,
                          const D3DXMATRIX& projection);

// The same at the graphics object's render size and projection.
D3DXVECTOR2 PixelToWorld(float px, float py);
D3DXVECTOR2 WorldToPixel(float x, float y);

// Width and height of the whole screen in world units.
D3DXVECTOR2 GetScreenWorldSize();
// A size in pixels as a size in world units.
D3DXVECTOR2 PixelsToWorldSize(int width, int height);
// World size of the texture's top level at one texel per pixel; 0.1 x 0.1 for g_nullTexture (and null).
D3DXVECTOR2 GetTextureWorldSize(cTexture* texture);
// World position of pixel (0, 0) (its centre, by PixelToWorld); the background tiles start from it.
D3DXVECTOR2 GetScreenOriginWorld();
// The top-left corner of the view: (-1 / sx, 1 / sy).
D3DXVECTOR2 GetScreenCornerWorld();

// The cursor in client pixels, and in world units.
POINT GetCursorClientPos();
D3DXVECTOR2 GetCursorWorldPosition();

// Background tiles. Each places a component (top-left position and size) for one tile of a picture
// cut into power-of-two textures; a null component or an unknown tile number changes nothing.
// The first two also switch the component to point filtering so that the tiles join without seams.
enum eBackgroundLayout { BACKGROUND_THREE_TILES, BACKGROUND_HALF_TILES, BACKGROUND_FOUR_TILES };
// The tile's top-left corner and size in pixels from the screen's top-left, at a render width;
// false for an unknown tile.
bool GetBackgroundTilePixels(eBackgroundLayout layout, int tile, UINT renderWidth, POINT* position, POINT* size);
void PlaceBackgroundTile(iGUIComponent* component, int tile);
void PlaceBackgroundTileHalf(iGUIComponent* component, int tile);
void PlaceBackgroundTile4(iGUIComponent* component, int tile);

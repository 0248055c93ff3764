// Textured triangles drawn the way SDL's software renderer draws them, for pictures drawn turned.
// SDL's own path there costs two 64-bit divisions per pixel, and a general per-pixel blend that
// decodes every pixel's format; it made most of an idle frame's work. This one steps the same
// integer sums along each row instead. Its pixels are SDL's to the byte: positions cut to whole
// pixels and kept in half pixels, edges tested at pixel centres with the top-left rule, texel
// coordinates as SDL rounds them (the largest of each axis one less), the texel the truncated
// barycentric sum names, and SDL's colour, alpha and blend arithmetic in 255ths. SDL's turned
// triangles sample the nearest texel whatever the scale mode, and so does this. Where a triangle is
// so large and its picture so wide that SDL's own sums overflow (it then takes wrong texels, or
// reads outside the picture), this takes the texel the exact sums name.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::d3d {

// A triangle in the renderer's integer form.
struct RasterTriangle {
    int64_t x[3], y[3];  // half pixels
    int s[3], t[3];      // texel column and row of each corner
};

// The integer form of a triangle textured by a picture of width x height texels. False where this
// path must not draw it: a position too far out (or not a number), or texel
// coordinates outside the picture (SDL reads past the picture there; it keeps that case).
bool PrepareTriangle(const SDL_Vertex corners[3], int width, int height, RasterTriangle& out);

// The pixels a triangle may cover before any clipping (empty for a flat one).
SDL_Rect TriangleBounds(const RasterTriangle& triangle);

// The blend modes DrawTriangle does as SDL's software renderer does: none, blend, add and modulate.
bool DrawnAlike(SDL_BlendMode blend);

// Whether the SDL in use draws a few turned triangles (copied, blended, added, modulated, tinted
// and faded) as DrawTriangle does; another SDL may round differently. Checked once per process.
bool SdlDrawsTrianglesAlike();

// Draws a triangle of one colour into out, which holds the target's pixels of its rectangle outRect
// (its first pixel is the target's pixel outRect.x, outRect.y; pitches are in pixels): each pixel
// inside the triangle and clip gets its texel, modulated by colour and blended onto the pixel there.
// Other pixels are not touched.
void DrawTriangle(const RasterTriangle& triangle, const uint32_t* texels, int texelPitch, SDL_Color colour,
                  SDL_BlendMode blend, const SDL_Rect& clip, uint32_t* out, int outPitch, const SDL_Rect& outRect);

}  // namespace platform::d3d

// Textured triangles filled the way SDL's software renderer fills them, for opaque pictures drawn
// turned (no blending, no colour). SDL's own path there costs two 64-bit divisions per pixel and
// made most of an idle frame's work; this one steps the same integer sums along each row instead.
// Its pixels are SDL's to the byte: positions cut to whole pixels and kept in half pixels, edges
// tested at pixel centres with the top-left rule, texel coordinates as SDL rounds them (the largest
// of each axis one less), the texel the truncated barycentric sum names.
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
// path must not draw it: a position too far out to be a whole number of pixels, or texel
// coordinates outside the picture (SDL reads past the picture there; it keeps that case).
bool PrepareTriangle(const SDL_Vertex corners[3], int width, int height, RasterTriangle& out);

// The pixels a triangle may cover before any clipping (empty for a flat one).
SDL_Rect TriangleBounds(const RasterTriangle& triangle);

// Writes into out the texel of every pixel of the triangle inside clip. out stands for the target's
// rectangle outRect (its first pixel is the target's pixel outRect.x, outRect.y); pitches are in
// pixels. Pixels outside clip or outRect are not touched.
void FillTriangle(const RasterTriangle& triangle, const uint32_t* texels, int texelPitch, const SDL_Rect& clip,
                  uint32_t* out, int outPitch, const SDL_Rect& outRect);

}  // namespace platform::d3d

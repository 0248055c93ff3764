#include "platform/d3d9_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::d3d {

namespace {

int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Divisions rounding down and up for a positive divisor, whatever the sign of a.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// A pixel centre on an edge belongs to the triangle when the edge is a top or a left one, so two
// triangles sharing an edge never both draw a pixel and never both leave it.
bool TopOrLeft(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool clockwise) {
    if (clockwise) return (ay == by && ax < bx) || ay > by;
    return (ay == by && ax > bx) || ay < by;
}

// The largest coordinate of an axis is taken one less when the corners differ on it.
void LowerLargest(int (&c)[3]) {
    int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    if (hi == lo) return;
    for (int& v : c)
        if (v == hi) --v;
}

// Visits the pixels of a triangle inside clip and outRect with the texel each one takes.
template <class Put>
void Walk(const RasterTriangle& tr, const uint32_t* texels, int texelPitch, const SDL_Rect& clip, uint32_t* out,
          int outPitch, const SDL_Rect& outRect, Put put) {
    const int64_t* X = tr.x;
    const int64_t* Y = tr.y;
    int64_t area = Cross(X[0], Y[0], X[1], Y[1], X[2], Y[2]);
    if (area == 0) return;
    const bool clockwise = area > 0;
    if (!clockwise) area = -area;

    const SDL_Rect box = TriangleBounds(tr);
    SDL_Rect clipped{}, span{};
    if (!SDL_IntersectRect(&box, &clip, &clipped) || !SDL_IntersectRect(&clipped, &outRect, &span)) return;

    // Edge function k (the edge facing corner k) at the first pixel centre of the span, and its steps
    // per pixel across and down, all in half pixels and signed so the inside is positive.
    int64_t w[3], stepX[3], stepY[3], bias[3];
    const int64_t cx = 2 * (int64_t)span.x + 1, cy = 2 * (int64_t)span.y + 1;
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        const int64_t sign = clockwise ? 1 : -1;
        w[k] = sign * Cross(X[a], Y[a], X[b], Y[b], cx, cy);
        stepX[k] = sign * -(Y[b] - Y[a]) * 2;
        stepY[k] = sign * (X[b] - X[a]) * 2;
        bias[k] = TopOrLeft(X[a], Y[a], X[b], Y[b], clockwise) ? 0 : -1;
    }
    // The texel sums: corner 2's coordinate times the area, plus the other corners' differences from
    // it weighted by their edge functions. Inside the triangle they lie between area times the
    // smallest and the largest corner coordinate.
    const int64_t ds0 = tr.s[0] - tr.s[2], ds1 = tr.s[1] - tr.s[2];
    const int64_t dt0 = tr.t[0] - tr.t[2], dt1 = tr.t[1] - tr.t[2];
    int64_t sRow = w[0] * ds0 + w[1] * ds1 + tr.s[2] * area;
    int64_t tRow = w[0] * dt0 + w[1] * dt1 + tr.t[2] * area;
    const int64_t sStepX = stepX[0] * ds0 + stepX[1] * ds1, sStepY = stepY[0] * ds0 + stepY[1] * ds1;
    const int64_t tStepX = stepX[0] * dt0 + stepX[1] * dt1, tStepY = stepY[0] * dt0 + stepY[1] * dt1;
    const int64_t sLow = std::min({tr.s[0], tr.s[1], tr.s[2]}), sHigh = std::max({tr.s[0], tr.s[1], tr.s[2]});
    const int64_t tLow = std::min({tr.t[0], tr.t[1], tr.t[2]}), tHigh = std::max({tr.t[0], tr.t[1], tr.t[2]});

    for (int row = 0; row < span.h; ++row) {
        // The pixels of this row inside all three edges: each edge bounds them on one side.
        int64_t first = 0, last = span.w - 1;
        for (int k = 0; k < 3; ++k) {
            const int64_t at = w[k] + bias[k];
            if (stepX[k] > 0) first = std::max(first, CeilDiv(-at, stepX[k]));
            else if (stepX[k] < 0) last = std::min(last, FloorDiv(at, -stepX[k]));
            else if (at < 0) last = -1;
        }
        if (first <= last) {
            const int64_t s0 = sRow + first * sStepX, t0 = tRow + first * tStepX;
            const int64_t s1 = s0 + (last - first) * sStepX, t1 = t0 + (last - first) * tStepX;
            // A guard against reading outside the picture: inside the edges the weights are positive
            // and add up to the area, so the sums never leave it. They are linear along the row, so
            // both ends inside put every texel of the row inside.
            const bool inside = s0 >= sLow * area && s0 < (sHigh + 1) * area && s1 >= sLow * area &&
                                s1 < (sHigh + 1) * area && t0 >= tLow * area && t0 < (tHigh + 1) * area &&
                                t1 >= tLow * area && t1 < (tHigh + 1) * area;
            if (inside) {
                // Each texel coordinate steps by a whole part and a remainder in area-ths; the carry
                // of the remainder adds one more. The texel's index steps alike.
                const int64_t sq = s0 / area, tq = t0 / area;  // >= 0 inside, so truncation is floor
                int64_t sRem = s0 - sq * area, tRem = t0 - tq * area;
                const int64_t sdq = FloorDiv(sStepX, area), tdq = FloorDiv(tStepX, area);
                const int64_t sdr = sStepX - sdq * area, tdr = tStepX - tdq * area;
                const int64_t step = sdq + tdq * texelPitch;
                int64_t texel = tq * texelPitch + sq;
                uint32_t* dst = out + (int64_t)(span.y + row - outRect.y) * outPitch + (span.x + first - outRect.x);
                for (int64_t n = last - first; n >= 0; --n) {
                    put(*dst++, texels[texel]);
                    sRem += sdr;
                    tRem += tdr;
                    const bool sCarry = sRem >= area, tCarry = tRem >= area;
                    sRem -= sCarry ? area : 0;
                    tRem -= tCarry ? area : 0;
                    texel += step + (sCarry ? 1 : 0) + (tCarry ? texelPitch : 0);
                }
            }
        }
        for (int k = 0; k < 3; ++k) w[k] += stepY[k];
        sRow += sStepY;
        tRow += tStepY;
    }
}


// A texel's channels after the draw's colour and alpha, in 255ths truncated as SDL's are.
struct Source {
    unsigned a, r, g, b;
};

struct Colouring {
    SDL_Color colour;
    bool colours, fades;  // the colour is not white; its alpha is not opaque
    Source Of(uint32_t texel) const {
        Source s{texel >> 24, (texel >> 16) & 0xff, (texel >> 8) & 0xff, texel & 0xff};
        if (colours) {
            s.r = s.r * colour.r / 255;
            s.g = s.g * colour.g / 255;
            s.b = s.b * colour.b / 255;
        }
        if (fades) s.a = s.a * colour.a / 255;
        return s;
    }
};

// Blending and adding weigh the colour by its alpha first.
Source Weighed(Source s) {
    if (s.a < 255) {
        s.r = s.r * s.a / 255;
        s.g = s.g * s.a / 255;
        s.b = s.b * s.a / 255;
    }
    return s;
}

uint32_t Pack(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

// Blending: the weighed colour over what the pixel keeps of itself.
uint32_t BlendOver(Source s, uint32_t dst) {
    s = Weighed(s);
    const unsigned keep = 255 - s.a;
    return Pack(s.a + keep * (dst >> 24) / 255, s.r + keep * ((dst >> 16) & 0xff) / 255,
                s.g + keep * ((dst >> 8) & 0xff) / 255, s.b + keep * (dst & 0xff) / 255);
}

}  // namespace

bool PrepareTriangle(const SDL_Vertex corners[3], int width, int height, RasterTriangle& out) {
    if (width <= 0 || height <= 0) return false;
    // Farther out a float's conversion to int would be undefined, and the sums below could leave 64
    // bits with wide pictures. (The device cuts shapes to near the viewport long before this.)
    constexpr float kFar = 1 << 16;
    for (int i = 0; i < 3; ++i) {
        const float px = corners[i].position.x, py = corners[i].position.y;
        if (!(std::fabs(px) < kFar && std::fabs(py) < kFar)) return false;  // also refuses NaN
        out.x[i] = (int64_t)(int)px * 2;
        out.y[i] = (int64_t)(int)py * 2;
        // In float, as the renderer multiplies.
        const float s = corners[i].tex_coord.x * (float)width, t = corners[i].tex_coord.y * (float)height;
        if (!(std::fabs(s) < kFar && std::fabs(t) < kFar)) return false;
        out.s[i] = (int)s;
        out.t[i] = (int)t;
    }
    LowerLargest(out.s);
    LowerLargest(out.t);
    for (int i = 0; i < 3; ++i)
        if (out.s[i] < 0 || out.s[i] >= width || out.t[i] < 0 || out.t[i] >= height) return false;
    return true;
}

SDL_Rect TriangleBounds(const RasterTriangle& tr) {
    const int64_t minX = std::min({tr.x[0], tr.x[1], tr.x[2]}), maxX = std::max({tr.x[0], tr.x[1], tr.x[2]});
    const int64_t minY = std::min({tr.y[0], tr.y[1], tr.y[2]}), maxY = std::max({tr.y[0], tr.y[1], tr.y[2]});
    return SDL_Rect{(int)(minX >> 1), (int)(minY >> 1), (int)((maxX - minX) >> 1), (int)((maxY - minY) >> 1)};
}

bool DrawnAlike(SDL_BlendMode blend) {
    return blend == SDL_BLENDMODE_NONE || blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD ||
           blend == SDL_BLENDMODE_MOD;
}

void DrawTriangle(const RasterTriangle& triangle, const uint32_t* texels, int texelPitch, SDL_Color colour,
                  SDL_BlendMode blend, const SDL_Rect& clip, uint32_t* out, int outPitch, const SDL_Rect& outRect) {
    const Colouring c{colour, colour.r != 255 || colour.g != 255 || colour.b != 255, colour.a != 255};
    auto walk = [&](auto put) { Walk(triangle, texels, texelPitch, clip, out, outPitch, outRect, put); };
    switch (blend) {
    case SDL_BLENDMODE_NONE:
        if (!c.colours && !c.fades) walk([](uint32_t& dst, uint32_t texel) { dst = texel; });
        else
            walk([&](uint32_t& dst, uint32_t texel) {
                const Source s = c.Of(texel);
                dst = Pack(s.a, s.r, s.g, s.b);
            });
        break;
    case SDL_BLENDMODE_BLEND:
        // Most texels of a plain picture are wholly transparent (the pixel stays) or opaque (the
        // texel replaces it): the sums below give exactly that.
        if (!c.colours && !c.fades) {
            walk([](uint32_t& dst, uint32_t texel) {
                const unsigned a = texel >> 24;
                if (a == 255) dst = texel;
                else if (a != 0) dst = BlendOver(Source{a, (texel >> 16) & 0xff, (texel >> 8) & 0xff, texel & 0xff}, dst);
            });
            break;
        }
        walk([&](uint32_t& dst, uint32_t texel) { dst = BlendOver(c.Of(texel), dst); });
        break;
    case SDL_BLENDMODE_ADD:
        walk([&](uint32_t& dst, uint32_t texel) {
            const Source s = Weighed(c.Of(texel));
            dst = Pack(dst >> 24, std::min(255u, s.r + ((dst >> 16) & 0xff)), std::min(255u, s.g + ((dst >> 8) & 0xff)),
                       std::min(255u, s.b + (dst & 0xff)));
        });
        break;
    case SDL_BLENDMODE_MOD:
        walk([&](uint32_t& dst, uint32_t texel) {
            const Source s = c.Of(texel);
            dst = Pack(dst >> 24, s.r * ((dst >> 16) & 0xff) / 255, s.g * ((dst >> 8) & 0xff) / 255,
                       s.b * (dst & 0xff) / 255);
        });
        break;
    default:
        break;  // not drawn alike: the caller leaves these to SDL
    }
}

bool SdlDrawsTrianglesAlike() {
    static const bool alike = [] {
        constexpr int kSize = 24, kTexW = 7, kTexH = 5;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        SDL_Texture* texture =
            renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH)
                     : nullptr;
        uint32_t texels[kTexW * kTexH];
        for (uint32_t i = 0; i < kTexW * kTexH; ++i) texels[i] = (i * 37 % 256) << 24 | (i * 0x0b3d57u & 0xffffff);
        texels[3] = 0x00ffffffu;  // wholly transparent
        texels[9] |= 0xff000000u;  // opaque
        bool same = texture && SDL_UpdateTexture(texture, nullptr, texels, kTexW * 4) == 0;
        const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD};
        const SDL_Color colours[] = {{255, 255, 255, 255}, {200, 90, 30, 160}};
        for (SDL_BlendMode blend : blends)
            for (const SDL_Color& colour : colours) {
                if (!same) break;
                const SDL_Vertex corners[3] = {{{2.3f, 1.6f}, colour, {0.0f, 0.1f}},
                                               {{21.7f, 6.2f}, colour, {1.0f, 0.0f}},
                                               {{7.4f, 22.9f}, colour, {0.4f, 1.0f}}};
                uint32_t* pixels = static_cast<uint32_t*>(surface->pixels);
                std::vector<uint32_t> expected((size_t)kSize * kSize);
                for (int i = 0; i < kSize * kSize; ++i) expected[i] = 0x80000000u | (uint32_t)(i * 0x10204u);
                for (int y = 0; y < kSize; ++y)
                    std::copy_n(&expected[(size_t)y * kSize], kSize, pixels + (size_t)y * surface->pitch / 4);
                SDL_SetTextureBlendMode(texture, blend);
                same = SDL_RenderGeometry(renderer, texture, corners, 3, nullptr, 0) == 0 && SDL_RenderFlush(renderer) == 0;
                RasterTriangle triangle{};
                const SDL_Rect whole{0, 0, kSize, kSize};
                same = same && PrepareTriangle(corners, kTexW, kTexH, triangle);
                if (same) DrawTriangle(triangle, texels, kTexW, colour, blend, whole, expected.data(), kSize, whole);
                for (int y = 0; same && y < kSize; ++y)
                    same = std::equal(expected.begin() + (ptrdiff_t)y * kSize, expected.begin() + (ptrdiff_t)(y + 1) * kSize,
                                      pixels + (size_t)y * surface->pitch / 4);
            }
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        return same;
    }();
    return alike;
}

}  // namespace platform::d3d

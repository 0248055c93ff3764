// Drawing: vertices are transformed on the CPU into back-buffer pixels, triangles whose texture
// coordinates leave [0, 1] are cut on whole-number lines (SDL2 has no address modes and refuses such
// coordinates), and the result goes to SDL_RenderGeometry with the blend, filter and clip of the draw.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/d3d9_report.h"
#include "platform/d3d_internal.h"

namespace platform {
namespace {
WhiteDrawHook g_whiteDrawHook = nullptr;
}  // namespace

void SetWhiteDrawHook(WhiteDrawHook hook) { g_whiteDrawHook = hook; }
}  // namespace platform

namespace platform::d3d {

namespace {

// A vertex in back-buffer pixels (SDL's convention: pixel centres at .5).
struct Vtx {
    float x, y, u, v;
    float r, g, b, a;
};
using Poly = std::vector<Vtx>;

constexpr float kUvEpsilon = 1e-4f;
// A triangle reaching further than this many pixels past the viewport is cut to the viewport, so the
// renderer never works on huge shapes (SDL's software renderer makes a scratch surface of a copy's
// whole size). Nearer overhangs are left to SDL's clipping, which keeps copies texel-exact.
constexpr float kGuard = 256.0f;
// A triangle repeating its texture more often than this is clamped instead of cut (bounded work).
constexpr int kMaxCells = 4096;

float Snap(float value) {
    float nearest = std::round(value);
    return std::fabs(value - nearest) < 1e-3f ? nearest : value;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

float Get(const Vtx& v, int axis) {
    switch (axis) {
    case 0: return v.u;
    case 1: return v.v;
    case 2: return v.x;
    default: return v.y;
    }
}
void Set(Vtx& v, int axis, float value) {
    switch (axis) {
    case 0: v.u = value; break;
    case 1: v.v = value; break;
    case 2: v.x = value; break;
    default: v.y = value; break;
    }
}

Vtx Lerp(const Vtx& a, const Vtx& b, float t) {
    return Vtx{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
               a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Splits a convex polygon by the line axis = k into the parts below and above it.
void Split(const Poly& in, int axis, float k, Poly& below, Poly& above) {
    below.clear();
    above.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Vtx& a = in[i];
        const Vtx& b = in[(i + 1) % n];
        float da = Get(a, axis) - k, db = Get(b, axis) - k;
        if (da <= 0) below.push_back(a);
        if (da >= 0) above.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            Vtx m = Lerp(a, b, da / (da - db));
            Set(m, axis, k);
            below.push_back(m);
            above.push_back(m);
        }
    }
}

// Keeps the part of each polygon on one side of axis = k.
void ClipAll(std::vector<Poly>& polys, int axis, float k, bool keepAbove) {
    Poly below, above;
    for (Poly& p : polys) {
        Split(p, axis, k, below, above);
        p = keepAbove ? above : below;
    }
    polys.erase(std::remove_if(polys.begin(), polys.end(), [](const Poly& p) { return p.size() < 3; }), polys.end());
}

// Cuts every polygon on the given lines of one axis.
void CutAll(std::vector<Poly>& polys, int axis, const std::vector<float>& lines) {
    Poly below, above;
    for (float k : lines) {
        std::vector<Poly> next;
        for (const Poly& p : polys) {
            Split(p, axis, k, below, above);
            if (below.size() >= 3) next.push_back(below);
            if (above.size() >= 3) next.push_back(above);
        }
        polys.swap(next);
    }
}

// Whole-number lines strictly inside (lo, hi) where the address mode changes what is sampled.
std::vector<float> CutLines(float lo, float hi, DWORD mode) {
    std::vector<float> lines;
    if (mode == D3DTADDRESS_WRAP || mode == D3DTADDRESS_MIRROR) {
        if (hi - lo > (float)kMaxCells) return std::vector<float>(kMaxCells + 1);  // too many to cut
        for (float k = std::floor(lo + kUvEpsilon) + 1; k < hi - kUvEpsilon; k += 1) lines.push_back(k);
    } else {
        for (float k : {0.0f, 1.0f})
            if (k > lo + kUvEpsilon && k < hi - kUvEpsilon) lines.push_back(k);
    }
    return lines;
}

// The range of one coordinate over a piece of a cut polygon.
struct Span {
    float cell, lo, hi;
};

// Texture coordinate of one cell mapped back into [0, 1]. Clamping (and border, which is not
// supported) stretches the edge texel over a piece outside [0, 1]: the piece is mapped onto the outer
// half of that texel, which keeps it a proper rectangle of the texture and samples only that texel.
// SDL's software renderer copies whole texels only, so there the piece takes the whole edge texel
// (it filters nothing across texels anyway).
float MapCoordinate(float value, const Span& span, DWORD mode, float edge) {
    float f;
    if (mode == D3DTADDRESS_WRAP) {
        f = value - span.cell;
    } else if (mode == D3DTADDRESS_MIRROR) {
        f = value - span.cell;
        if (((long long)span.cell) & 1) f = 1 - f;
    } else if (span.cell < 0 || span.cell >= 1) {
        float t = span.hi > span.lo ? (value - span.lo) / (span.hi - span.lo) : 0.0f;
        f = span.cell < 0 ? edge * t : 1 - edge + edge * t;
    } else {
        f = value;
    }
    return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

SDL_BlendMode Device::BlendModeFor(DWORD src, DWORD dst) {
    if (src == D3DBLEND_SRCALPHA && dst == D3DBLEND_INVSRCALPHA) return SDL_BLENDMODE_BLEND;
    if (src == D3DBLEND_SRCALPHA && dst == D3DBLEND_ONE) return SDL_BLENDMODE_ADD;
    if (src == D3DBLEND_ONE && dst == D3DBLEND_ZERO) return SDL_BLENDMODE_NONE;
    if ((src == D3DBLEND_ZERO && dst == D3DBLEND_SRCCOLOR) || (src == D3DBLEND_DESTCOLOR && dst == D3DBLEND_ZERO))
        return SDL_BLENDMODE_MOD;
    auto factor = [](DWORD f) {
        switch (f) {
        case D3DBLEND_ZERO: return SDL_BLENDFACTOR_ZERO;
        case D3DBLEND_ONE: return SDL_BLENDFACTOR_ONE;
        case D3DBLEND_SRCCOLOR: return SDL_BLENDFACTOR_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return SDL_BLENDFACTOR_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default: return SDL_BLENDFACTOR_ONE;
        }
    };
    SDL_BlendMode composed = SDL_ComposeCustomBlendMode(factor(src), factor(dst), SDL_BLENDOPERATION_ADD, factor(src),
                                                        factor(dst), SDL_BLENDOPERATION_ADD);
    auto known = [&](const std::vector<SDL_BlendMode>& list) {
        return std::find(list.begin(), list.end(), composed) != list.end();
    };
    bool accepted = known(acceptedBlends_);
    if (!accepted && !known(refusedBlends_)) {
        // The renderer tells whether it can do a composed mode only when asked to use it.
        accepted = SDL_SetRenderDrawBlendMode(renderer_, composed) == 0;
        (accepted ? acceptedBlends_ : refusedBlends_).push_back(composed);
    }
    if (accepted) return composed;
    // The software renderer has no composed modes: additive is the nearest look for "add one".
    return dst == D3DBLEND_ONE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void Device::ApplyClip() {
    const D3DVIEWPORT9& vp = state_.viewport;
    SDL_Rect clip{(int)vp.X, (int)vp.Y, (int)vp.Width, (int)vp.Height};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Device::NoteWhiteDraw(Texture* texture) {
    whiteInFrame_ = true;
    if (g_whiteDrawHook && whiteNamed_.insert(texture).second) g_whiteDrawHook(texture);
}

void Device::DrawTriangles(const SourceVertex* in, size_t count, bool pretransformed) {
    if (!renderer_ || !backBuffer_ || count < 3) return;
    const DeviceState& s = state_;

    // What the texture stage makes of texture and diffuse colour.
    enum class Mode { Plain, Textured, Silhouette } mode = Mode::Textured;
    bool whiteColour = false, opaqueAlpha = false;
    Texture* tex = AsTexture(s.texture.Get());
    DWORD colourOp = s.stageStates[D3DTSS_COLOROP];
    if (!tex || colourOp == D3DTOP_DISABLE) {
        mode = Mode::Plain;
    } else {
        if (colourOp == D3DTOP_SELECTARG1 || colourOp == D3DTOP_SELECTARG2) {
            DWORD arg = s.stageStates[colourOp == D3DTOP_SELECTARG1 ? D3DTSS_COLORARG1 : D3DTSS_COLORARG2] & 0xf;
            if (arg == D3DTA_TEXTURE) whiteColour = true;  // texture colour alone
            else mode = Mode::Silhouette;                   // diffuse colour with the texture's alpha
        }
        DWORD alphaOp = s.stageStates[D3DTSS_ALPHAOP];
        if (alphaOp == D3DTOP_SELECTARG1 || alphaOp == D3DTOP_SELECTARG2) {
            DWORD arg = s.stageStates[alphaOp == D3DTOP_SELECTARG1 ? D3DTSS_ALPHAARG1 : D3DTSS_ALPHAARG2] & 0xf;
            if (arg == D3DTA_TEXTURE) opaqueAlpha = true;  // texture alpha alone
        }
    }
    if (PixelsSkipped()) {
        // Nothing is drawn, but a picture that could not be drawn is told all the same.
        if (mode != Mode::Plain && !tex->CanHaveSdlTexture(mode == Mode::Silhouette)) NoteWhiteDraw(tex);
        return;
    }
    SDL_Texture* sdlTex = nullptr;
    if (mode != Mode::Plain) {
        sdlTex = tex->SdlTexture(mode == Mode::Silhouette);
        if (!sdlTex) {
            NoteWhiteDraw(tex);
            mode = Mode::Plain;
            whiteColour = opaqueAlpha = false;
        }
    }
    // Untextured geometry goes through a white texel too: SDL's software renderer ignores the draw
    // blend mode for untextured quads, while texture blend modes hold everywhere.
    const bool plain = mode == Mode::Plain;
    const float edgeShare = software_ ? 1.0f : 0.5f;
    const float edgeU = plain ? 1.0f : edgeShare / (float)tex->Width();
    const float edgeV = plain ? 1.0f : edgeShare / (float)tex->Height();
    if (plain) {
        if (!white_) {
            white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
            if (!white_) return;
            Uint32 texel = 0xffffffffu;
            SDL_UpdateTexture(white_, nullptr, &texel, 4);
        }
        sdlTex = white_;
    }

    // Transform.
    D3DMATRIX m = Multiply(Multiply(s.world, s.view), s.projection);
    const D3DVIEWPORT9& vp = s.viewport;
    // Reused between draws: a frame makes many.
    static thread_local std::vector<Vtx> screen;
    static thread_local std::vector<char> usable;
    screen.resize(count);
    usable.assign(count, 1);
    for (size_t i = 0; i < count; ++i) {
        const SourceVertex& v = in[i];
        Vtx& o = screen[i];
        if (pretransformed) {
            o.x = v.x + 0.5f;
            o.y = v.y + 0.5f;
        } else {
            float cx = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
            float cy = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
            float cz = v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43;
            float cw = v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44;
            // Outside the near and far planes Direct3D clips; such triangles are left out whole.
            if (!(cw > 1e-6f) || cz < -1e-5f * cw || cz > cw * (1 + 1e-5f)) usable[i] = 0;
            float nx = cx / cw, ny = cy / cw;
            // +0.5: Direct3D puts pixel centres on whole numbers, SDL half-way between them.
            o.x = (float)vp.X + (nx + 1.0f) * 0.5f * (float)vp.Width + 0.5f;
            o.y = (float)vp.Y + (1.0f - ny) * 0.5f * (float)vp.Height + 0.5f;
        }
        // Float noise must not move an edge across a pixel: renderers that round (SDL's software
        // one draws upright quads as copies with truncated corners) would shift it by one.
        o.x = Snap(o.x);
        o.y = Snap(o.y);
        if (!std::isfinite(o.x) || !std::isfinite(o.y)) usable[i] = 0;
        o.u = v.u;
        o.v = v.v;
        o.a = (float)(v.colour >> 24);
        o.r = (float)((v.colour >> 16) & 0xff);
        o.g = (float)((v.colour >> 8) & 0xff);
        o.b = (float)(v.colour & 0xff);
    }

    DWORD cull = s.renderStates[D3DRS_CULLMODE];
    DWORD addressU = s.samplerStates[D3DSAMP_ADDRESSU], addressV = s.samplerStates[D3DSAMP_ADDRESSV];
    scratch_.clear();
    auto emit = [&](const Vtx& v, float u, float w) {
        SDL_Vertex o;
        o.position = SDL_FPoint{v.x, v.y};
        auto byte = [](float c) { return (Uint8)std::clamp((int)std::lround(c), 0, 255); };
        o.color = SDL_Color{whiteColour ? (Uint8)255 : byte(v.r), whiteColour ? (Uint8)255 : byte(v.g),
                            whiteColour ? (Uint8)255 : byte(v.b), opaqueAlpha ? (Uint8)255 : byte(v.a)};
        o.tex_coord = SDL_FPoint{std::clamp(u, 0.0f, 1.0f), std::clamp(w, 0.0f, 1.0f)};
        scratch_.push_back(o);
    };
    auto emitPoly = [&](const Poly& p, bool mapCells) {
        Span su{0, p[0].u, p[0].u}, sv{0, p[0].v, p[0].v};
        if (mapCells) {
            for (const Vtx& v : p) {
                su.cell += v.u / (float)p.size();
                sv.cell += v.v / (float)p.size();
                su.lo = std::min(su.lo, v.u);
                su.hi = std::max(su.hi, v.u);
                sv.lo = std::min(sv.lo, v.v);
                sv.hi = std::max(sv.hi, v.v);
            }
            su.cell = std::floor(su.cell);
            sv.cell = std::floor(sv.cell);
        }
        float cx = 0, cy = 0;
        for (const Vtx& v : p) {
            cx += v.x / (float)p.size();
            cy += v.y / (float)p.size();
        }
        auto put = [&](const Vtx& v) {
            if (plain) emit(v, v.x > cx ? 1.0f : 0.0f, v.y > cy ? 1.0f : 0.0f);
            else if (mapCells) emit(v, MapCoordinate(v.u, su, addressU, edgeU), MapCoordinate(v.v, sv, addressV, edgeV));
            else emit(v, v.u, v.v);
        };
        // An upright rectangle is fanned from its top-left corner, so its diagonal runs top-left to
        // bottom-right as in the engine's own quads (SDL draws those as exact copies).
        size_t start = 0;
        if (p.size() == 4) {
            float minX = p[0].x, minY = p[0].y;
            for (const Vtx& v : p) {
                minX = std::min(minX, v.x);
                minY = std::min(minY, v.y);
            }
            for (size_t i = 0; i < 4; ++i)
                if (p[i].x == minX && p[i].y == minY) start = i;
        }
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            put(p[start]);
            put(p[(start + i) % p.size()]);
            put(p[(start + i + 1) % p.size()]);
        }
    };

    auto same = [](const Vtx& p, const Vtx& q) { return std::memcmp(&p, &q, sizeof(Vtx)) == 0; };
    const float viewLeft = (float)s.viewport.X, viewTop = (float)s.viewport.Y;
    const float viewRight = viewLeft + (float)s.viewport.Width, viewBottom = viewTop + (float)s.viewport.Height;
    size_t t = 0;
    while (t + 2 < count) {
        // The engine's quads are two triangles BL, TL, BR / BR, TL, TR. Taken whole, the pieces of a
        // cut quad stay rectangles, which renderers draw texel-exact.
        bool quad = t + 5 < count && same(screen[t + 3], screen[t + 2]) && same(screen[t + 4], screen[t + 1]);
        size_t first = t, n = quad ? 6 : 3;
        t += n;
        bool ok = true;
        for (size_t i = first; i < first + n; ++i) ok = ok && usable[i];
        if (!ok) continue;
        const Vtx& a = screen[first];
        const Vtx& b = screen[first + 1];
        const Vtx& c = screen[first + 2];
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0) continue;
        // Screen y runs down, so a positive area is a clockwise triangle.
        if ((cull == D3DCULL_CW && area > 0) || (cull == D3DCULL_CCW && area < 0)) continue;
        // The shape's corners in order; a polygon is only built when the shape has to be cut, so the
        // usual quad costs no allocation.
        const Vtx* corners[4] = {&a, &b, quad ? &screen[first + 5] : &c, &c};
        const size_t cornerCount = quad ? 4 : 3;

        bool outsideUv = false, outsideGuard = false;
        float umin = a.u, umax = umin, vmin = a.v, vmax = vmin;
        for (size_t k = 0; k < cornerCount; ++k) {
            const Vtx& v = *corners[k];
            umin = std::min(umin, v.u);
            umax = std::max(umax, v.u);
            vmin = std::min(vmin, v.v);
            vmax = std::max(vmax, v.v);
            outsideGuard = outsideGuard || v.x < viewLeft - kGuard || v.x > viewRight + kGuard ||
                           v.y < viewTop - kGuard || v.y > viewBottom + kGuard;
        }
        if (mode != Mode::Plain) {
            if (!std::isfinite(umin + umax + vmin + vmax)) continue;
            outsideUv = umin < -kUvEpsilon || vmin < -kUvEpsilon || umax > 1 + kUvEpsilon || vmax > 1 + kUvEpsilon;
        }
        if (!outsideUv && !outsideGuard) {
            if (plain) {
                // Plain colour is drawn with a white texel; corners get the corners of it, so an
                // upright quad still reads as a rectangle copy.
                float cx = 0, cy = 0;
                for (size_t k = 0; k < cornerCount; ++k) {
                    cx += corners[k]->x / (float)cornerCount;
                    cy += corners[k]->y / (float)cornerCount;
                }
                for (size_t i = first; i < first + n; ++i)
                    emit(screen[i], screen[i].x > cx ? 1.0f : 0.0f, screen[i].y > cy ? 1.0f : 0.0f);
            } else {
                for (size_t i = first; i < first + n; ++i) emit(screen[i], screen[i].u, screen[i].v);
            }
            continue;
        }
        std::vector<Poly> polys(1);
        for (size_t k = 0; k < cornerCount; ++k) polys[0].push_back(*corners[k]);
        if (outsideGuard) {
            ClipAll(polys, 2, viewLeft, true);
            ClipAll(polys, 2, viewRight, false);
            ClipAll(polys, 3, viewTop, true);
            ClipAll(polys, 3, viewBottom, false);
        }
        bool mapCells = false;
        if (outsideUv) {
            std::vector<float> linesU = CutLines(umin, umax, addressU);
            std::vector<float> linesV = CutLines(vmin, vmax, addressV);
            if ((double)(linesU.size() + 1) * (double)(linesV.size() + 1) <= kMaxCells) {
                CutAll(polys, 0, linesU);
                CutAll(polys, 1, linesV);
                mapCells = true;
            }
        }
        for (const Poly& p : polys) emitPoly(p, mapCells);
    }
    if (scratch_.empty()) return;

    SDL_BlendMode blend = s.renderStates[D3DRS_ALPHABLENDENABLE]
                              ? BlendModeFor(s.renderStates[D3DRS_SRCBLEND], s.renderStates[D3DRS_DESTBLEND])
                              : SDL_BLENDMODE_NONE;
    // An opaque picture drawn at full alpha blends to itself: copied, it costs a software renderer
    // a plain row copy instead of a blend per pixel.
    if (blend == SDL_BLENDMODE_BLEND && mode == Mode::Textured && tex->Opaque() &&
        std::all_of(scratch_.begin(), scratch_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; }))
        blend = SDL_BLENDMODE_NONE;
    if (SDL_SetTextureBlendMode(sdlTex, blend) != 0) SDL_SetTextureBlendMode(sdlTex, SDL_BLENDMODE_BLEND);
    if (!plain) {
        bool silhouette = mode == Mode::Silhouette;
        SDL_ScaleMode scale = s.samplerStates[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? SDL_ScaleModeLinear
                                                                                   : SDL_ScaleModeNearest;
        if (tex->CurrentScaleMode(silhouette) != scale) {
            // Scale mode is read when the batch runs, so what is queued must go first.
            SDL_RenderFlush(renderer_);
            tex->SetScaleMode(silhouette, scale);
        }
    }
    ApplyClip();
    if (mode == Mode::Textured && texelsReadable_ && OwnTrianglesOnSoftware() && DrawnAlike(blend) &&
        DrawOwnTriangles(sdlTex, (int)tex->Width(), (int)tex->Height(), blend))
        return;
    SDL_RenderGeometry(renderer_, sdlTex, scratch_.data(), (int)scratch_.size(), nullptr, 0);
}

bool Device::DrawOwnTriangles(SDL_Texture* picture, int width, int height, SDL_BlendMode blend) {
    const size_t count = scratch_.size();
    if (count == 0 || count % 3 != 0) return false;
    turnedTriangles_.clear();
    for (size_t i = 0; i < count; i += 3) {
        const SDL_Vertex* v = &scratch_[i];
        // One colour per triangle (SDL shades the others corner to corner).
        for (int k = 1; k < 3; ++k)
            if (std::memcmp(&v[k].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
        // SDL draws triangles with upright edges as copies where they pair into rectangles: those
        // stay with it.
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                if (v[a].position.x == v[b].position.x || v[a].position.y == v[b].position.y) return false;
        RasterTriangle triangle{};
        if (!PrepareTriangle(v, width, height, triangle)) return false;
        turnedTriangles_.push_back(triangle);
    }

    // What can be drawn: the viewport (the clip ApplyClip set) inside the target.
    int targetWidth = 0, targetHeight = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target ? SDL_QueryTexture(target, nullptr, nullptr, &targetWidth, &targetHeight) != 0
               : SDL_GetRendererOutputSize(renderer_, &targetWidth, &targetHeight) != 0)
        return false;
    const D3DVIEWPORT9& vp = state_.viewport;
    const SDL_Rect clip{(int)vp.X, (int)vp.Y, (int)vp.Width, (int)vp.Height}, whole{0, 0, targetWidth, targetHeight};
    SDL_Rect drawable{};
    if (!SDL_IntersectRect(&clip, &whole, &drawable)) return false;  // SDL's own rules for an empty clip
    SDL_Rect box{};
    bool any = false;
    for (const RasterTriangle& t : turnedTriangles_) {
        const SDL_Rect bounds = TriangleBounds(t);
        SDL_Rect inside{};
        if (!SDL_IntersectRect(&bounds, &drawable, &inside)) continue;
        if (any) SDL_UnionRect(&box, &inside, &box);
        else box = inside;
        any = true;
    }
    if (!any) return true;  // nothing of them is on the target

    // One texture serves every draw; it grows to the largest bounds asked of it.
    int turnedWidth = 0, turnedHeight = 0;
    if (turned_ && SDL_QueryTexture(turned_, nullptr, nullptr, &turnedWidth, &turnedHeight) != 0) DropTurnedTexture();
    if (!turned_ || turnedWidth < box.w || turnedHeight < box.h) {
        DropTurnedTexture();
        turned_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    std::max(turnedWidth, box.w), std::max(turnedHeight, box.h));
        if (!turned_) return false;
        SDL_SetTextureBlendMode(turned_, SDL_BLENDMODE_NONE);
    }
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(picture, nullptr, &texels, &texelPitch) != 0) return false;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect part{0, 0, box.w, box.h};
    if (SDL_LockTexture(turned_, &part, &pixels, &pitch) != 0) {
        SDL_UnlockTexture(picture);
        return false;
    }
    // The target's pixels under the triangles (the draws queued before are made first), drawn on
    // and put back whole: the pixels they do not cover go back as they were.
    bool drawn = SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (drawn)
        for (size_t i = 0; i < turnedTriangles_.size(); ++i)
            DrawTriangle(turnedTriangles_[i], static_cast<const uint32_t*>(texels), texelPitch / 4,
                         scratch_[i * 3].color, blend, drawable, static_cast<uint32_t*>(pixels), pitch / 4, box);
    SDL_UnlockTexture(turned_);
    SDL_UnlockTexture(picture);
    if (!drawn || SDL_RenderCopy(renderer_, turned_, &part, &box) != 0) return false;
    ++turnedDrawsByLayer_;
    return true;
}

void Device::DropTurnedTexture() {
    if (turned_) SDL_DestroyTexture(turned_);
    turned_ = nullptr;
}

}  // namespace platform::d3d

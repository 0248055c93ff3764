#include "support/ClickAreas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cText.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game3.h"
#include "game/chapter1/cChapter1Game4.h"
#include "game/chapter1/cChapter1Game6.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game4.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game3.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game4.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game2.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "game/play/cHiddenObjectCartridge.h"
#include "game/play/CursorIds.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/d3d_internal_testing.h"
#include "tools/lib/SampleDataSet.h"
#include "tools/lib/SamplePicture.h"
#include "support/PictureText.h"
#include "support/TestSupport.h"

namespace twtest {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

namespace {

// A disabled button is drawn at half its alpha: still what the player sees there.
constexpr float kOpaque = 0.35f;
// Below this a picture's alpha leaves what lies under it as it is, give or take the tolerance.
constexpr float kFaint = 0.06f;
// Drawn at most this alpha as a whole (a disabled button), a still picture alone over another leaves
// at least half of it to every pixel: what lies under it is what the player sees there (a byte's
// rounding of one half). The soft pixels of a picture drawn at full alpha are judged as they blend.
constexpr float kSeeThrough = 0.5f + 1.0f / 255.0f;

// Its fade goes one way and ends: it comes or goes. A fade that comes back (a pulse, a flicker)
// keeps it where it is, as the frame shows it.
bool FadesAway(const cGUIAnimator* animator) {
    float start = 0.0f, end = 0.0f;
    bool back = false;
    return animator && animator->FadeSpan(&start, &end, &back) && !back;
}
constexpr float kProbeInset = 0.2f;
constexpr float kSlack = 1.0f / 7.0f;
const char* const kProbeNames[] = {"centre", "top-left", "top-right", "bottom-left", "bottom-right"};


std::string PathOf(const cTexture* texture) {
    return texture && texture->GetPath() ? platform::WideToUtf8(texture->GetPath()) : std::string();
}

// The held item's picture and its shadow (the item tooltip's pictures 0 and 1) while the HUD keeps
// them centred on the pointer: they go where the pointer goes, so they hide no more than the pointer
// does. Anywhere else they are pictures as any other.
bool HeldAtPointer(iGUIComponent* component) {
    const cGUIMenu* menu = component->GetMenu();
    if (!menu || menu->GetId() != MENU_ITEM_TOOLTIP || component->GetId() > 1) return false;
    const D3DXVECTOR2 centre = component->GetCenter();
    return std::fabs(centre.x - g_mousePosition.x) < 1e-3f && std::fabs(centre.y - g_mousePosition.y) < 1e-3f;
}

// The entries one component submits when it alone renders.
std::vector<SpriteDrawEntry*> Submitted(iGUIComponent* component) {
    std::vector<SpriteDrawEntry*> entries;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cSpriteRenderEngine* engine = gui ? gui->GetSpriteRenderEngine() : nullptr;
    if (!engine) return entries;
    engine->Clear();
    component->Render();
    for (int i = 0; i < engine->GetCount(); ++i) entries.push_back(const_cast<SpriteDrawEntry*>(engine->GetEntry(i)));
    engine->Clear();
    return entries;
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

bool FacedByText(const iGUIComponent* hotspot, const D3DXVECTOR2& p);
bool InTextBox(iGUIComponent* text, const D3DXVECTOR2& p);

int PowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The frame

void cDrawnFrame::Capture(const std::vector<const iGUIComponent*>& carried) {
    m_entries.clear();
    m_carried = carried;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return;
    std::vector<cGUIMenu*> menus;
    for (int m = 0; m < gui->GetShownCount(); ++m) menus.push_back(gui->GetShownAt(m));
    // The pointer is drawn over every shown menu.
    if (cGUIMenu* cursor = gui->GetMenu(MENU_CURSOR); cursor && !gui->IsMenuShown(MENU_CURSOR)) menus.push_back(cursor);
    for (cGUIMenu* menu : menus) {
        if (!menu || !menu->IsVisible() || menu->IsDetached()) continue;
        for (int i = 0; i < menu->GetComponentCount(); ++i) {
            iGUIComponent* component = menu->GetComponentAt(i);
            if (!component || !component->IsVisible()) continue;
            // The fade's span is sampled along its whole curve: once per component, not per point.
            const bool fading = FadesAway(component->GetExistingAnimator());
            for (SpriteDrawEntry* e : Submitted(component)) {
                Drawn d;
                d.entry = *e;
                d.owner = component;
                d.fading = fading;
                if (e->rotation) d.rotation = *e->rotation;
                if (e->pivot) d.pivot = *e->pivot;
                d.entry.rotation = e->rotation ? &d.rotation : nullptr;
                d.entry.pivot = e->pivot ? &d.pivot : nullptr;
                d.hides = !e->text && e->destBlend != D3DBLEND_ONE && menu->GetId() != MENU_CURSOR &&
                          !dynamic_cast<iParticleEmitter*>(component) && !AtPointer(component);
                m_entries.push_back(d);
            }
        }
    }
    // The copies point into their own storage.
    for (Drawn& d : m_entries) {
        if (d.entry.rotation) d.entry.rotation = &d.rotation;
        if (d.entry.pivot) d.entry.pivot = &d.pivot;
    }
}

bool cDrawnFrame::AtPointer(iGUIComponent* component) const {
    if (HeldAtPointer(component)) return true;
    if (std::find(m_carried.begin(), m_carried.end(), component) == m_carried.end()) return false;
    // Carried, it lies where the pointer is; left lying elsewhere (put down, flying home) it hides
    // what any picture there would.
    D3DXVECTOR2 pointer(g_mousePosition.x, g_mousePosition.y);
    if (component->IsRotated()) component->RotatePoint(&pointer.x, &pointer.y, true);
    const D3DXVECTOR2 at = component->GetPosition() + component->GetOffset(), size = component->GetSize();
    return pointer.x >= at.x && pointer.x <= at.x + size.x && pointer.y <= at.y && pointer.y >= at.y - size.y;
}

bool cDrawnFrame::Local(const Drawn& d, const D3DXVECTOR2& world, float* fx, float* fy) const {
    const SpriteDrawEntry& e = d.entry;
    D3DXVECTOR2 p = world;
    if (e.rotation) {
        const D3DXVECTOR2 c = e.pivot ? *e.pivot : D3DXVECTOR2((e.left + e.right) * 0.5f, (e.top + e.bottom) * 0.5f);
        const D3DXMATRIX& m = *e.rotation;
        const float rx = p.x - c.x, ry = p.y - c.y;
        // A turn's inverse is its transpose.
        p = D3DXVECTOR2(c.x + rx * m._11 + ry * m._12, c.y + rx * m._21 + ry * m._22);
    }
    if (e.right == e.left || e.top == e.bottom) return false;
    *fx = (p.x - e.left) / (e.right - e.left);
    *fy = (e.top - p.y) / (e.top - e.bottom);
    return true;
}

bool cDrawnFrame::TextureSize(cTexture* texture, int* width, int* height) {
    if (!texture || !texture->GetD3DTexture()) return false;
    const D3DXVECTOR2 size = texture->GetPixelSize();
    *width = static_cast<int>(size.x);
    *height = static_cast<int>(size.y);
    return *width > 0 && *height > 0;
}

bool cDrawnFrame::ToTexel(int entry, const D3DXVECTOR2& world, D3DXVECTOR2* texel) const {
    const Drawn& d = m_entries[static_cast<size_t>(entry)];
    int w = 0, h = 0;
    float fx = 0.0f, fy = 0.0f;
    if (!TextureSize(d.entry.texture, &w, &h) || !Local(d, world, &fx, &fy)) return false;
    const SpriteDrawEntry& e = d.entry;
    const D3DXVECTOR2 top = e.uv1 + (e.uv3 - e.uv1) * fx;
    const D3DXVECTOR2 bottom = e.uv0 + (e.uv2 - e.uv0) * fx;
    const D3DXVECTOR2 uv = top + (bottom - top) * fy;
    *texel = D3DXVECTOR2(uv.x * static_cast<float>(w), uv.y * static_cast<float>(h));
    return true;
}

const cDrawnFrame::Pixels& cDrawnFrame::PixelsOf(cTexture* texture) const {
    Pixels& p = m_pixels[texture];
    if (p.argb.empty()) {
        platform::d3dtest::ReadTexturePixels(texture->GetD3DTexture(), p.argb, p.width, p.height);
        p.opaque = texture->GetFormat() == cTexture::FORMAT_R5G6B5;
    }
    return p;
}

uint32_t cDrawnFrame::Texel(cTexture* texture, float u, float v, bool wrap) const {
    const Pixels& p = PixelsOf(texture);
    if (p.argb.empty() || p.width <= 0 || p.height <= 0) return 0;
    if (wrap) {
        u -= std::floor(u);
        v -= std::floor(v);
    }
    const int x = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(p.width))), 0, p.width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(p.height))), 0, p.height - 1);
    const uint32_t argb = p.argb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
    return p.opaque ? (argb | 0xFF000000u) : argb;
}

cDrawnFrame::Top cDrawnFrame::At(const D3DXVECTOR2& world) const { return TopAt(world, nullptr, false); }

int cDrawnFrame::SeenThrough(const D3DXVECTOR2& world) const {
    const Top top = At(world);
    if (top.entry < 0) return -1;
    const Drawn& d = m_entries[static_cast<size_t>(top.entry)];
    uint32_t texel = 0;
    if (static_cast<float>(d.entry.colour >> 24) / 255.0f > kSeeThrough || FadingOver(d)) return -1;
    // The only picture over the point: nothing else that hides is drawn there over it.
    for (int i = top.entry + 1; i < Count(); ++i)
        if (m_entries[static_cast<size_t>(i)].hides && AlphaAt(m_entries[static_cast<size_t>(i)], world, &texel) > kFaint) return -1;
    return TopAt(world, nullptr, false, top.entry).entry >= 0 ? top.entry : -1;
}

cDrawnFrame::Top cDrawnFrame::SeenAt(const D3DXVECTOR2& world) const {
    const int through = SeenThrough(world);
    return through < 0 ? At(world) : TopAt(world, nullptr, false, through);
}

cDrawnFrame::Top cDrawnFrame::AtOwn(const D3DXVECTOR2& world, const iGUIComponent* component) const {
    return TopAt(world, component, false);
}

cDrawnFrame::Top cDrawnFrame::AtDecor(const D3DXVECTOR2& world) const { return TopAt(world, nullptr, true); }

cDrawnFrame::Top cDrawnFrame::Below(const D3DXVECTOR2& world, int entry, const iGUIComponent* skip) const {
    return TopAt(world, nullptr, true, entry, skip);
}

cDrawnFrame::Top cDrawnFrame::TopAt(const D3DXVECTOR2& world, const iGUIComponent* only, bool decorOnly, int below,
                                    const iGUIComponent* skip) const {
    for (int i = (below < 0 ? Count() : below) - 1; i >= 0; --i) {
        const Drawn& d = m_entries[static_cast<size_t>(i)];
        if (!d.hides || (only && d.owner != only) || (skip && d.owner == skip)) continue;
        if (decorOnly && d.owner && HasClickEvent(d.owner)) continue;
        uint32_t texel = 0;
        if (AlphaAt(d, world, &texel) >= kOpaque) return Top{i, d.owner, d.entry.texture, texel};
    }
    return Top{};
}

float cDrawnFrame::AlphaAt(const Drawn& d, const D3DXVECTOR2& world, uint32_t* texel) const {
    float fx = 0.0f, fy = 0.0f;
    if (!Local(d, world, &fx, &fy) || fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f) return 0.0f;
    const SpriteDrawEntry& e = d.entry;
    float alpha = static_cast<float>(e.colour >> 24) / 255.0f;
    *texel = e.colour;
    if (e.texture && e.texture->GetD3DTexture()) {
        const D3DXVECTOR2 top = e.uv1 + (e.uv3 - e.uv1) * fx;
        const D3DXVECTOR2 bottom = e.uv0 + (e.uv2 - e.uv0) * fx;
        const D3DXVECTOR2 uv = top + (bottom - top) * fy;
        *texel = Texel(e.texture, uv.x, uv.y, e.addressMode == D3DTADDRESS_WRAP);
        alpha *= static_cast<float>(*texel >> 24) / 255.0f;
    }
    return alpha;
}

bool cDrawnFrame::Holds(int entry, const D3DXVECTOR2& world) const {
    float fx = 0.0f, fy = 0.0f;
    return Local(m_entries[static_cast<size_t>(entry)], world, &fx, &fy) && fx >= 0.0f && fx <= 1.0f && fy >= 0.0f &&
           fy <= 1.0f;
}

bool cDrawnFrame::ClearAt(int entry, const D3DXVECTOR2& world) const {
    const SpriteDrawEntry& e = m_entries[static_cast<size_t>(entry)].entry;
    std::vector<uint32_t> texels;
    if (!NineTexels(entry, world, &texels)) return false;
    const int entryAlpha = static_cast<int>(e.colour >> 24);
    // As LookAt counts a texel clear.
    return std::all_of(texels.begin(), texels.end(),
                       [&](uint32_t texel) { return static_cast<int>(texel >> 24) * entryAlpha < 255 * 26; });
}

bool cDrawnFrame::WhollyClear(cTexture* texture) const {
    if (!texture || !texture->GetD3DTexture()) return false;
    Texel(texture, 0.0f, 0.0f, false);
    const Pixels& p = m_pixels[texture];
    return !p.opaque && !p.argb.empty() &&
           std::all_of(p.argb.begin(), p.argb.end(), [](uint32_t argb) { return (argb >> 24) == 0; });
}

std::vector<int> cDrawnFrame::Over(const D3DXVECTOR2& world, int after) const {
    std::vector<int> over;
    for (int i = after + 1; i < Count(); ++i) {
        const Drawn& d = m_entries[static_cast<size_t>(i)];
        float fx = 0.0f, fy = 0.0f;
        if (d.hides && Local(d, world, &fx, &fy) && fx >= 0.0f && fx <= 1.0f && fy >= 0.0f && fy <= 1.0f)
            over.push_back(i);
    }
    return over;
}

bool cDrawnFrame::Look::Holds(uint32_t argb, int tolerance) const {
    for (int c = 0; c < 3; ++c) {
        const int v = static_cast<int>((argb >> (16 - 8 * c)) & 0xFF);
        if (v < low[c] - tolerance || v > high[c] + tolerance) return false;
    }
    return true;
}

cDrawnFrame::Look cDrawnFrame::LookAt(int entry, const D3DXVECTOR2& world, float texelsPerPixel) const {
    const Drawn& d = m_entries[static_cast<size_t>(entry)];
    const SpriteDrawEntry& e = d.entry;
    Look look;
    if (!d.hides || e.destBlend == D3DBLEND_ONE) return look;
    const bool copied = e.srcBlend == D3DBLEND_ONE && e.destBlend == D3DBLEND_ZERO;
    const int entryAlpha = static_cast<int>(e.colour >> 24);
    if (!copied && entryAlpha < 243) return look;
    const bool textured = e.texture && e.texture->GetD3DTexture();
    const bool modulate = e.colourOp == D3DTOP_MODULATE;
    if (textured && !modulate && !(e.colourOp == D3DTOP_SELECTARG1 && e.colourArg1 == D3DTA_TEXTURE)) return look;
    auto shade = [&](uint32_t texel, int c) {
        const int t = static_cast<int>((texel >> (16 - 8 * c)) & 0xFF);
        const int k = static_cast<int>((e.colour >> (16 - 8 * c)) & 0xFF);
        return static_cast<uint8_t>(textured && modulate ? t * k / 255 : textured ? t : k);
    };
    std::vector<uint32_t> texels;
    if (!textured) {
        texels.push_back(e.colour);
    } else {
        D3DXVECTOR2 t;
        if (!ToTexel(entry, world, &t)) return look;
        Texel(e.texture, 0.0f, 0.0f, false);
        const Pixels& p = m_pixels[e.texture];
        if (p.argb.empty()) return look;
        // The texture's own size may differ from the size ToTexel measures in.
        int w = 0, h = 0;
        TextureSize(e.texture, &w, &h);
        const float x = t.x * static_cast<float>(p.width) / static_cast<float>(w);
        const float y = t.y * static_cast<float>(p.height) / static_cast<float>(h);
        const int reach = std::max(1, static_cast<int>(std::ceil(texelsPerPixel)));
        const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
        const bool wrap = e.addressMode == D3DTADDRESS_WRAP;
        for (int ty = cy - reach; ty <= cy + reach; ++ty)
            for (int tx = cx - reach; tx <= cx + reach; ++tx) {
                int ix = tx, iy = ty;
                if (wrap) {
                    ix = ((ix % p.width) + p.width) % p.width;
                    iy = ((iy % p.height) + p.height) % p.height;
                } else {
                    ix = std::clamp(ix, 0, p.width - 1);
                    iy = std::clamp(iy, 0, p.height - 1);
                }
                uint32_t argb = p.argb[static_cast<size_t>(iy) * static_cast<size_t>(p.width) + static_cast<size_t>(ix)];
                if (p.opaque) argb |= 0xFF000000u;
                texels.push_back(argb);
            }
    }
    int opaque = 0, clear = 0;
    for (uint32_t texel : texels) {
        const int alpha = copied || !textured ? 255 : static_cast<int>(texel >> 24);
        if (alpha >= 250) ++opaque;
        else if (alpha * entryAlpha < 255 * 26) ++clear;
    }
    if (clear == static_cast<int>(texels.size())) {
        look.kind = Look::CLEAR;
        return look;
    }
    if (opaque != static_cast<int>(texels.size())) return look;
    look.kind = Look::OPAQUE;
    for (int c = 0; c < 3; ++c) {
        look.low[c] = 255;
        look.high[c] = 0;
        for (uint32_t texel : texels) {
            look.low[c] = std::min(look.low[c], shade(texel, c));
            look.high[c] = std::max(look.high[c], shade(texel, c));
        }
    }
    return look;
}

bool cDrawnFrame::NineTexels(int entry, const D3DXVECTOR2& world, std::vector<uint32_t>* texels) const {
    const SpriteDrawEntry& e = m_entries[static_cast<size_t>(entry)].entry;
    if (!e.texture || !e.texture->GetD3DTexture()) {
        texels->push_back(0xFFFFFFFFu);
        return true;
    }
    D3DXVECTOR2 t;
    int w = 0, h = 0;
    const Pixels& p = PixelsOf(e.texture);
    if (p.argb.empty() || !TextureSize(e.texture, &w, &h) || !ToTexel(entry, world, &t)) return false;
    const int cx = static_cast<int>(std::floor(t.x * float(p.width) / float(w)));
    const int cy = static_cast<int>(std::floor(t.y * float(p.height) / float(h)));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int x = cx + dx, y = cy + dy;
            if (e.addressMode == D3DTADDRESS_WRAP) {
                x = ((x % p.width) + p.width) % p.width;
                y = ((y % p.height) + p.height) % p.height;
            }
            const uint32_t argb = p.argb[static_cast<size_t>(std::clamp(y, 0, p.height - 1)) * static_cast<size_t>(p.width) +
                                         static_cast<size_t>(std::clamp(x, 0, p.width - 1))];
            texels->push_back(p.opaque ? argb | 0xFF000000u : argb);
        }
    return true;
}

bool cDrawnFrame::BlendsOver(int entry, const D3DXVECTOR2& world, int low[3], int high[3], float kept[3]) const {
    const SpriteDrawEntry& e = m_entries[static_cast<size_t>(entry)].entry;
    const bool textured = e.texture && e.texture->GetD3DTexture();
    const bool modulate = e.colourOp == D3DTOP_MODULATE;
    if (e.srcBlend != D3DBLEND_SRCALPHA || e.destBlend != D3DBLEND_INVSRCALPHA ||
        (textured && !modulate && !(e.colourOp == D3DTOP_SELECTARG1 && e.colourArg1 == D3DTA_TEXTURE)))
        return false;
    // The texels the filter may reach from a pixel there, as the entry's colour shades them.
    std::vector<uint32_t> texels;
    if (!NineTexels(entry, world, &texels)) return false;
    // One alpha over the pixel's reach: at the picture's blended edge the share is not known.
    constexpr int kEvenAlpha = 8;
    int lowAlpha = 255, highAlpha = 0;
    for (uint32_t texel : texels) {
        const int alpha = static_cast<int>(texel >> 24) * static_cast<int>(e.colour >> 24) / 255;
        lowAlpha = std::min(lowAlpha, alpha);
        highAlpha = std::max(highAlpha, alpha);
    }
    if (highAlpha - lowAlpha > kEvenAlpha) return false;
    const float a = static_cast<float>(lowAlpha + highAlpha) / (2.0f * 255.0f);
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        int colourLow = 255, colourHigh = 0;
        for (uint32_t texel : texels) {
            const int tc = static_cast<int>((texel >> shift) & 0xFF), kc = static_cast<int>((e.colour >> shift) & 0xFF);
            const int colour = !textured ? kc : modulate ? tc * kc / 255 : tc;
            colourLow = std::min(colourLow, colour);
            colourHigh = std::max(colourHigh, colour);
        }
        low[c] = static_cast<int>(std::floor(static_cast<float>(low[c]) * (1.0f - a) + static_cast<float>(colourLow) * a));
        high[c] = static_cast<int>(std::ceil(static_cast<float>(high[c]) * (1.0f - a) + static_cast<float>(colourHigh) * a));
        kept[c] *= 1.0f - a;
    }
    return true;
}

bool cDrawnFrame::Added(const D3DXVECTOR2& world, int low[3], int high[3], float kept[3], bool* underText) const {
    for (int c = 0; c < 3; ++c) low[c] = high[c] = 0;
    if (underText) *underText = false;
    if (kept)
        for (int c = 0; c < 3; ++c) kept[c] = 1.0f;
    for (int i = SeenAt(world).entry + 1; i < Count(); ++i) {
        const Drawn& d = m_entries[static_cast<size_t>(i)];
        if (d.hides) {
            uint32_t texel = 0;
            if (AlphaAt(d, world, &texel) <= kFaint) continue;
            // A picture fading in or out over it (a found object's, a note's) is passing: the point
            // is judged once it has gone. A still one is seen through as it blends.
            if (!kept || FadingOver(d) || !BlendsOver(i, world, low, high, kept)) return false;
            continue;
        }
        const SpriteDrawEntry& e = d.entry;
        if (e.text) {
            if (d.owner && InTextBox(d.owner, world)) {
                if (!underText) return false;
                *underText = true;
            }
            continue;
        }
        if (!Holds(i, world)) continue;
        const bool textured = e.texture && e.texture->GetD3DTexture();
        const bool modulate = e.colourOp == D3DTOP_MODULATE;
        if (e.destBlend != D3DBLEND_ONE || (e.srcBlend != D3DBLEND_ONE && e.srcBlend != D3DBLEND_SRCALPHA) ||
            (textured && !modulate && e.colourOp != D3DTOP_SELECTARG1) || (d.owner && d.owner->GetMenu() &&
                                                                          d.owner->GetMenu()->GetId() == MENU_CURSOR))
            return false;
        // The texels a pixel there may take, each as the blend adds it.
        std::vector<uint32_t> texels;
        if (!NineTexels(i, world, &texels)) return false;
        int addLow[3] = {255, 255, 255}, addHigh[3] = {0, 0, 0};
        for (uint32_t texel : texels) {
            const int alpha = (e.srcBlend == D3DBLEND_SRCALPHA ? static_cast<int>(texel >> 24) * static_cast<int>(e.colour >> 24) / 255 : 255);
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const int tc = static_cast<int>((texel >> shift) & 0xFF), kc = static_cast<int>((e.colour >> shift) & 0xFF);
                const int colour = !textured ? kc : modulate ? tc * kc / 255 : tc;
                const int add = colour * alpha / 255;
                addLow[c] = std::min(addLow[c], add);
                addHigh[c] = std::max(addHigh[c], add);
            }
        }
        for (int c = 0; c < 3; ++c) {
            low[c] += addLow[c];
            high[c] += addHigh[c];
        }
    }
    return true;
}

bool cDrawnFrame::Veiled(const D3DXVECTOR2& world) const {
    // Only what is drawn over the picture on top there: a glow or a text under it changes nothing.
    for (int i = At(world).entry + 1; i < Count(); ++i) {
        const Drawn& d = m_entries[static_cast<size_t>(i)];
        if (d.hides) continue;
        if (!d.entry.text ? Holds(i, world) : d.owner && InTextBox(d.owner, world)) return true;
    }
    return false;
}

namespace {

// Which of a mark's colours the pixel shows: its fill, its label, its edge or none.
enum class eMarkPart { NONE, FILL, LABEL, EDGE };

eMarkPart MarkPart(uint32_t argb) {
    auto near = [&](uint32_t colour) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>((argb >> (8 * c)) & 0xFF) - static_cast<int>((colour >> (8 * c)) & 0xFF)) > 40)
                return false;
        return true;
    };
    if (near(twtools::kMarkFill)) return eMarkPart::FILL;
    if (near(twtools::kMarkLabel)) return eMarkPart::LABEL;
    if (near(twtools::kMarkEdge)) return eMarkPart::EDGE;
    return eMarkPart::NONE;
}

}  // namespace

int cDrawnFrame::MarkAround(Pixels& p, int x, int y) const {
    const size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    if (p.markOf.size() != count) p.markOf.assign(count, -1);
    auto at = [&](int px, int py) { return static_cast<size_t>(py) * static_cast<size_t>(p.width) + static_cast<size_t>(px); };
    auto inside = [&](int px, int py) { return px >= 0 && py >= 0 && px < p.width && py < p.height; };
    auto part = [&](int px, int py) {
        const uint32_t argb = p.argb[at(px, py)];
        return !p.opaque && (argb >> 24) < 128 ? eMarkPart::NONE : MarkPart(argb);
    };
    auto interior = [&](int px, int py) {
        const eMarkPart k = part(px, py);
        return k == eMarkPart::FILL || k == eMarkPart::LABEL;
    };
    // A mark is its fill and label within its edge: an edge drawn over another mark's fill parts the
    // two. On an edge, the nearest fill tells whose edge it is; a mark too small for a fill is its edge.
    bool edgeOnly = false;
    if (!interior(x, y)) {
        int best = -1, bx = x, by = y;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (inside(x + dx, y + dy) && interior(x + dx, y + dy) && (best < 0 || dx * dx + dy * dy < best)) {
                    best = dx * dx + dy * dy;
                    bx = x + dx;
                    by = y + dy;
                }
        if (best < 0) {
            if (part(x, y) == eMarkPart::NONE) return -1;
            edgeOnly = true;
        }
        x = bx;
        y = by;
    }
    if (p.markOf[at(x, y)] >= 0) return p.markOf[at(x, y)];
    const int mark = static_cast<int>(p.markBoxes.size());
    TexelBox box{float(x), float(y), float(x + 1), float(y + 1)};
    std::vector<std::pair<int, int>> todo = {{x, y}};
    p.markOf[at(x, y)] = mark;
    while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        box = TexelBox{std::min(box.left, float(cx)), std::min(box.top, float(cy)), std::max(box.right, float(cx + 1)),
                       std::max(box.bottom, float(cy + 1))};
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = cx + dx, ny = cy + dy;
            if (!inside(nx, ny) || p.markOf[at(nx, ny)] >= 0) continue;
            if (edgeOnly ? part(nx, ny) == eMarkPart::NONE : !interior(nx, ny)) continue;
            p.markOf[at(nx, ny)] = mark;
            todo.push_back({nx, ny});
        }
    }
    // Out to the edge round the fill.
    if (!edgeOnly) {
        const float edge = std::min(box.right - box.left, box.bottom - box.top) >= 8.0f ? 2.0f : 1.0f;
        box = TexelBox{std::max(0.0f, box.left - edge), std::max(0.0f, box.top - edge),
                       std::min(float(p.width), box.right + edge), std::min(float(p.height), box.bottom + edge)};
    }
    p.markBoxes.push_back(box);
    return mark;
}

bool cDrawnFrame::MarkAt(const D3DXVECTOR2& world, int* entry, TexelBox* box) const {
    const int through = SeenThrough(world);
    for (int i = Count() - 1; i >= 0; --i) {
        const Drawn& d = m_entries[static_cast<size_t>(i)];
        if (!d.hides || i == through || !Holds(i, world)) continue;
        const SpriteDrawEntry& e = d.entry;
        const float alpha = static_cast<float>(e.colour >> 24) / 255.0f;
        D3DXVECTOR2 t;
        int w = 0, h = 0;
        if (!e.texture || !TextureSize(e.texture, &w, &h) || !ToTexel(i, world, &t)) {
            if (alpha >= kOpaque) return false;
            continue;
        }
        PixelsOf(e.texture);
        Pixels& p = m_pixels[e.texture];
        if (p.argb.empty()) return false;
        int x = static_cast<int>(std::floor(t.x * static_cast<float>(p.width) / static_cast<float>(w)));
        int y = static_cast<int>(std::floor(t.y * static_cast<float>(p.height) / static_cast<float>(h)));
        if (e.addressMode == D3DTADDRESS_WRAP) {
            x = ((x % p.width) + p.width) % p.width;
            y = ((y % p.height) + p.height) % p.height;
        }
        x = std::clamp(x, 0, p.width - 1);
        y = std::clamp(y, 0, p.height - 1);
        const uint32_t argb = p.argb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
        if (alpha * static_cast<float>(p.opaque ? 255 : argb >> 24) / 255.0f < kOpaque) continue;
        const int mark = MarkAround(p, x, y);
        if (mark < 0) return false;
        const TexelBox& b = p.markBoxes[static_cast<size_t>(mark)];
        const float sx = static_cast<float>(w) / static_cast<float>(p.width), sy = static_cast<float>(h) / static_cast<float>(p.height);
        *entry = i;
        *box = TexelBox{b.left * sx, b.top * sy, b.right * sx, b.bottom * sy};
        return true;
    }
    return false;
}

std::vector<int> cDrawnFrame::EntriesOf(const iGUIComponent* component) const {
    std::vector<int> found;
    for (int i = 0; i < Count(); ++i)
        if (m_entries[static_cast<size_t>(i)].owner == component && !m_entries[static_cast<size_t>(i)].entry.text)
            found.push_back(i);
    return found;
}

// ---------------------------------------------------------------------------------------------
// Click areas

GUIRect AreaOf(iGUIComponent* c) {
    const D3DXVECTOR2 offset = c->GetOffset();
    if (c->HasHitRect()) {
        const GUIRect r = c->GetHitRect();
        // A relative rectangle follows the position: the hit test's centre tells where it lies.
        const D3DXVECTOR2 shift = c->GetPlacedHitRectCenter() - c->GetHitRectCenter();
        return GUIRect{r.left + shift.x + offset.x, r.top + shift.y + offset.y, r.right + shift.x + offset.x,
                       r.bottom + shift.y + offset.y};
    }
    const D3DXVECTOR2 p = c->GetPosition(), s = c->GetSize();
    return GUIRect{p.x + offset.x, p.y + offset.y, p.x + s.x + offset.x, p.y - s.y + offset.y};
}

bool HasClickEvent(const iGUIComponent* c) {
    return c->GetEventId(iGUIComponent::EVENT_CLICK) > 0 || c->GetEventId(iGUIComponent::EVENT_PRESS) > 0;
}

bool TakesClicks(const iGUIComponent* c) {
    // A click or press that posts what the pointer passing over posts (the same event, component and
    // tag) is one the game cannot tell from that passing: such a component answers the pointer resting
    // over it, not a click of the player's.
    const int hover = c->GetEventId(iGUIComponent::EVENT_HOVER);
    auto own = [hover](int event) { return event > 0 && event != hover; };
    return own(c->GetEventId(iGUIComponent::EVENT_CLICK)) || own(c->GetEventId(iGUIComponent::EVENT_PRESS));
}

std::vector<ClickArea> ClickAreasOf(const std::vector<int>& menus, bool enabledOnly, const GUIRect* bounds) {
    std::vector<ClickArea> areas;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return areas;
    const D3DXVECTOR2 corner = GetScreenCornerWorld();
    GUIRect clip{corner.x, corner.y, -corner.x, -corner.y};
    if (bounds)
        clip = GUIRect{std::max(clip.left, bounds->left), std::min(clip.top, bounds->top),
                       std::min(clip.right, bounds->right), std::max(clip.bottom, bounds->bottom)};
    for (int menuId : menus) {
        cGUIMenu* menu = gui->GetMenu(menuId);
        if (!menu || (enabledOnly && !menu->IsEnabled())) continue;
        // Menus nearer the top are offered a click first.
        int fromTop = gui->GetShownCount();
        for (int m = 0; m < gui->GetShownCount(); ++m)
            if (gui->GetShownAt(m) == menu) fromTop = gui->GetShownCount() - 1 - m;
        const int count = menu->GetComponentCount();
        for (int i = 0; i < count; ++i) {
            iGUIComponent* c = menu->GetComponentAt(i);
            if (!c || (enabledOnly && !c->IsEnabled())) continue;
            if (!TakesClicks(c)) continue;
            ClickArea a;
            a.menu = menuId;
            a.id = c->GetId();
            a.component = c;
            a.area = AreaOf(c);
            // A turned area is kept whole: it is cut in its own frame. An area mostly off the screen
            // (a piece waiting above it to fall in) is not one to click yet.
            if (!c->IsRotated()) {
                const float whole = (a.area.right - a.area.left) * (a.area.top - a.area.bottom);
                a.area.left = std::max(a.area.left, clip.left);
                a.area.right = std::min(a.area.right, clip.right);
                a.area.top = std::min(a.area.top, clip.top);
                a.area.bottom = std::max(a.area.bottom, clip.bottom);
                if (a.area.right <= a.area.left || a.area.top <= a.area.bottom) continue;
                if ((a.area.right - a.area.left) * (a.area.top - a.area.bottom) < 0.25f * whole) continue;
            }
            const int visit = menu->IsForwardInputOrder() ? i : count - 1 - i;
            a.rank = fromTop * 100000 + visit;
            areas.push_back(a);
        }
    }
    return areas;
}

std::vector<D3DXVECTOR2> ProbePoints(const ClickArea& a, bool ontoBox) {
    const GUIRect& r = a.area;
    const float w = r.right - r.left, h = r.top - r.bottom;
    const float left = r.left + kProbeInset * w, right = r.right - kProbeInset * w;
    const float top = r.top - kProbeInset * h, bottom = r.bottom + kProbeInset * h;
    std::vector<D3DXVECTOR2> points = {{(r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f},
                                       {left, top},
                                       {right, top},
                                       {left, bottom},
                                       {right, bottom}};
    if (ontoBox && a.component) {
        const D3DXVECTOR2 at = a.component->GetPosition() + a.component->GetOffset(), size = a.component->GetSize();
        // A little inside the edge, clear of a rounded corner.
        auto onto = [&](float v, float low, float high, float slack) {
            const float inside = 0.1f * (high - low);
            if (v < low + inside && low - v <= slack) return low + inside;
            if (v > high - inside && v - high <= slack) return high - inside;
            return v;
        };
        for (D3DXVECTOR2& p : points) {
            p.x = onto(p.x, at.x, at.x + size.x, w * kSlack);
            p.y = onto(p.y, at.y - size.y, at.y, h * kSlack);
        }
    }
    if (a.component && a.component->IsRotated())
        for (D3DXVECTOR2& p : points) a.component->RotatePoint(&p.x, &p.y, false);
    return points;
}

namespace {

// "<menu>/<id>", as the report and the list of covered areas name a component.
std::string ComponentKey(const iGUIComponent* component) {
    const cGUIMenu* menu = component->GetMenu();
    return (menu ? std::to_string(menu->GetId()) + "/" : std::string()) + std::to_string(component->GetId());
}

// A picture drawn and its component, as the report names them.
std::string Shows(const cTexture* texture, const iGUIComponent* owner) {
    std::string text = texture && texture->GetPath() ? twtools::PictureLabel(PathOf(texture)) : "a plain colour";
    if (owner) text += " (" + ComponentKey(owner) + ")";
    return text;
}

std::string Shows(const cDrawnFrame::Top& top) { return top.entry < 0 ? "nothing" : Shows(top.texture, top.owner); }

}  // namespace

namespace {

bool InTextBox(iGUIComponent* text, const D3DXVECTOR2& p) {
    const D3DXVECTOR2 at = text->GetPosition() + text->GetOffset(), size = text->GetSize();
    return at.x <= p.x && p.x <= at.x + size.x && at.y - size.y <= p.y && p.y <= at.y;
}

// A hotspot whose menu shows a text over the point shows that text: a button made of words.
bool FacedByText(const iGUIComponent* hotspot, const D3DXVECTOR2& p) {
    const cGUIMenu* menu = hotspot->GetMenu();
    for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
        cText* text = dynamic_cast<cText*>(menu->GetComponentAt(i));
        if (text && text->IsVisible() && text->GetText() && *text->GetText() && InTextBox(text, p)) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The presented frame

bool PresentedFrame::Read() {
    argb.clear();
    width = height = 0;
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    IDirect3DDevice9* device = graphics && graphics->IsInitialized() ? graphics->GetDevice() : nullptr;
    return device && platform::d3dtest::ReadBackBuffer(device, argb, width, height) && width > 0 && height > 0;
}

bool PresentedFrame::PixelsAt(const D3DXVECTOR2& world, uint32_t out[9]) const {
    // The pixel the renderer fills at the world point.
    const D3DXVECTOR2 at = WorldToPixel(world.x, world.y);
    const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
    if (x < 1 || y < 1 || x >= width - 1 || y >= height - 1) return false;
    // The pixel itself in the middle.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            out[(dy + 1) * 3 + dx + 1] = argb[static_cast<size_t>(y + dy) * static_cast<size_t>(width) + static_cast<size_t>(x + dx)];
    return true;
}

bool CoversTheScreen(const ClickArea& a) {
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    return a.area.right - a.area.left >= 0.9f * screen.x && a.area.top - a.area.bottom >= 0.9f * screen.y;
}

std::vector<ClickArea> ReachableClickAreas() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || gui->IsMouseInputShut()) return {};
    std::vector<int> menus;
    int keeper = gui->GetShownCount() - 1;
    for (; keeper >= 0; --keeper) {
        const cGUIMenu* menu = gui->GetShownAt(keeper);
        if (!menu->IsDetached()) menus.push_back(menu->GetId());
        if (!gui->IsPassThrough(menu->GetId())) break;
    }
    for (int below = 0; below < keeper; ++below) {
        const cGUIMenu* menu = gui->GetShownAt(below);
        if (!menu->IsDetached() && gui->IsAlwaysListen(menu->GetId())) menus.push_back(menu->GetId());
    }
    std::vector<ClickArea> areas;
    const int filter = cGUIManager::GetInputTagFilter();
    for (const ClickArea& a : ClickAreasOf(menus, true)) {
        const cGUIMenu* menu = gui->GetMenu(a.menu);
        if (menu && menu->IsVisible() && a.component->IsVisible() && (filter < 0 || a.component->GetTag() == filter))
            areas.push_back(a);
    }
    return areas;
}

namespace {

// A rectangle of the component's frame (turned as the component is) in an entry's texels.
bool TexelRect(const cDrawnFrame& frame, int entry, iGUIComponent* component, const GUIRect& r, TexelBox* out) {
    std::vector<D3DXVECTOR2> corners = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    bool any = false;
    for (D3DXVECTOR2& corner : corners) {
        if (component && component->IsRotated()) component->RotatePoint(&corner.x, &corner.y, false);
        D3DXVECTOR2 t;
        if (!frame.ToTexel(entry, corner, &t)) return false;
        if (!any) *out = TexelBox{t.x, t.y, t.x, t.y};
        out->left = std::min(out->left, t.x);
        out->right = std::max(out->right, t.x);
        out->top = std::min(out->top, t.y);
        out->bottom = std::max(out->bottom, t.y);
        any = true;
    }
    return any;
}

constexpr int kTolerance = 12;
// Why points of an area are not judged. Those that are the whole story of an area never judged: a
// click there goes elsewhere (another area of its kind, which shows it, is offered it first, or the
// point lies outside the menu's input bounds); its picture, made whole by the set, is cleared by the
// game until the player's strokes bring it out; the point lies past its picture within the slack of
// the tables. A picture the set's holes cut away whole is judged by what shows through them.
const char* const kNotTaken = "a click there going elsewhere";
const char* const kToStroke = "a picture the player strokes out";
const char* const kInSlack = "the tables' slack past its picture";
const char* const kPassing = "a picture on its way over it";
constexpr int kHoleTolerance = 24;
constexpr float kGridInset = 0.1f;
constexpr int kMostPointsPerSide = 16;
constexpr float kPixelsPerPoint = 5.0f;

// Texels of the entry's picture per pixel of the screen along its width.
float TexelsPerPixel(const cDrawnFrame& frame, int entry, const PresentedFrame& shown) {
    const SpriteDrawEntry& e = frame.Entry(entry);
    int w = 0, h = 0;
    if (!cDrawnFrame::TextureSize(e.texture, &w, &h) || e.right == e.left) return 1.0f;
    const float pixels = std::fabs(e.right - e.left) * static_cast<float>(shown.width) / GetScreenWorldSize().x;
    const float texels = std::fabs(e.uv3.x - e.uv1.x) * static_cast<float>(w);
    return pixels > 0.0f ? texels / pixels : 1.0f;
}

// The component's own pictures at the point, the top one first: how the first that is not clear there
// looks (CLEAR when none shows there).
cDrawnFrame::Look OwnLook(const cDrawnFrame& frame, const std::vector<int>& own, const D3DXVECTOR2& p,
                          const PresentedFrame& shown) {
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
        if (!frame.Holds(*it, p)) continue;
        const cDrawnFrame::Look look = frame.LookAt(*it, p, TexelsPerPixel(frame, *it, shown));
        if (look.kind != cDrawnFrame::Look::CLEAR) return look;
    }
    cDrawnFrame::Look clear;
    clear.kind = cDrawnFrame::Look::CLEAR;
    return clear;
}

// A component's lit look: a picture of a component that takes no click, drawn in exactly the box and
// turn of one of the component's own (the line tiles fade their lit picture in so over the tile), is a
// state of the component, not something over it. A same-box picture of a component with a click
// event still covers, even one whose click posts what its hover does. The own entries and these, in
// draw order.
bool SameDrawnBox(const SpriteDrawEntry& a, const SpriteDrawEntry& b) {
    constexpr float kSame = 1e-4f;
    if (std::fabs(a.left - b.left) > kSame || std::fabs(a.top - b.top) > kSame || std::fabs(a.right - b.right) > kSame ||
        std::fabs(a.bottom - b.bottom) > kSame || !a.rotation != !b.rotation)
        return false;
    if (!a.rotation) return true;
    const D3DXMATRIX &ra = *a.rotation, &rb = *b.rotation;
    return std::fabs(ra._11 - rb._11) < kSame && std::fabs(ra._12 - rb._12) < kSame && std::fabs(ra._21 - rb._21) < kSame &&
           std::fabs(ra._22 - rb._22) < kSame;
}
std::vector<int> WithItsStates(const cDrawnFrame& frame, const std::vector<int>& own) {
    std::vector<int> all = own;
    for (int i = 0; i < frame.Count() && !own.empty(); ++i) {
        const iGUIComponent* owner = frame.Owner(i);
        if (!owner || owner == frame.Owner(own.front()) || HasClickEvent(owner) || frame.Entry(i).text) continue;
        if (std::any_of(own.begin(), own.end(), [&](int e) { return SameDrawnBox(frame.Entry(i), frame.Entry(e)); }))
            all.push_back(i);
    }
    std::sort(all.begin(), all.end());
    return all;
}

// Changes its place or its extent now: moves, grows or shrinks, fades, unrolls (the fits leave such
// a picture out of the holes they cut).
bool Moving(const iGUIComponent* c) {
    const cGUIAnimator* animator = c->GetExistingAnimator();
    return animator && (animator->IsMoving() || animator->IsScaling() || animator->IsFading() || animator->IsUnrolling());
}

// The HUD's hover tooltips (an exit's stage, a spot's name, an item wanted) and the pointing hand over
// a target of the item held: they hang from the pointer while it is on their spot and go where it goes.
bool HangsFromPointer(const iGUIComponent* c) {
    const cGUIMenu* menu = c->GetMenu();
    return menu && menu->GetId() == MENU_HUD_OVERLAY &&
           ((c->GetId() >= OVERLAY_EXIT_BACK && c->GetId() <= OVERLAY_HOTSPOT_TEXT) || c->GetId() == OVERLAY_POINTING_HAND);
}

// How the running channels of each component leave it, read once per look: a run's span is sampled
// along its whole curve, once for all the points over which its picture lies.
class cRuns {
public:
    cRuns(const cDrawnFrame& frame, const PresentedFrame& shown)
        : m_frame(frame), m_pixel(shown.width > 0 ? GetScreenWorldSize().x / static_cast<float>(shown.width) : 0.0f) {}

    // Its picture is on its way at the point: a fade or an unroll that goes one way and ends (a found
    // object's fade, a picture coming or going), or a scale or a move that goes one way and ends
    // where its picture no longer lies over the point (a found object's flight, a shrink to
    // nothing). A run that comes back (a pulse, a bob, a flicker) keeps the picture where it is for
    // as long as its state lasts, and so do turns, sways, flashes and scrolls; so does a one-way run
    // that ends with the picture still over the point (a pulse or a jitter that the game makes of
    // one-way runs started one after another): it is judged as the frame shows it.
    bool OnItsWay(const iGUIComponent* c, const D3DXVECTOR2& p) {
        if (!c) return false;
        const Run& run = Of(c);
        if (run.unrolls || run.fadesAway || FoundFlight(c)) return true;
        if (!run.oneWay) return false;
        return std::none_of(run.entries.begin(), run.entries.end(), [&](int e) { return EndLiesOver(run, e, p, true); });
    }
    // A found object's copy that the HUD flies to the list: its pops where it was found are the
    // start of its flight, which always follows them.
    static bool FoundFlight(const iGUIComponent* c) {
        const cGUIMenu* menu = c->GetMenu();
        const cGUIAnimator* animator = c->GetExistingAnimator();
        return menu && menu->GetId() == MENU_HUD_OVERLAY && c->GetId() >= 0 && c->GetId() < FLIGHT_SLOT_COUNT && animator &&
               animator->IsRunning();
    }
    // A mark carried by a picture in flight: the scale or the move ends where the picture's box no
    // longer holds the point. Moves about one spot (bees jittering about their hive, each jitter a
    // short move) keep it there, and so do turns, sways, pulses and flashes: what lies under it
    // stays hidden.
    bool MarkOnItsWay(int entry, const D3DXVECTOR2& p) {
        const iGUIComponent* owner = m_frame.Owner(entry);
        if (!owner) return false;
        const Run& run = Of(owner);
        return run.oneWay && !EndLiesOver(run, entry, p, false);
    }

private:
    struct Run {
        bool fadesAway = false;
        bool unrolls = false;
        bool oneWay = false;  // a scale or a move that goes one way and ends
        D3DXVECTOR2 centre{0.0f, 0.0f};  // now
        D3DXVECTOR2 endCentre{0.0f, 0.0f};
        D3DXVECTOR2 scale{1.0f, 1.0f};  // the size at the end over the size now
        std::vector<int> entries;
    };
    const Run& Of(const iGUIComponent* c) {
        auto [it, added] = m_runs.try_emplace(c);
        Run& run = it->second;
        const cGUIAnimator* animator = c->GetExistingAnimator();
        if (!added || !animator) return run;
        run.unrolls = animator->IsUnrolling();
        run.fadesAway = FadesAway(animator);
        const D3DXVECTOR2 size = c->GetSize();
        // The centre a scale keeps or carries, as the GUI draws it: the box's, its offset added.
        const D3DXVECTOR2 centre = c->GetPosition() + D3DXVECTOR2(size.x * 0.5f, -size.y * 0.5f);
        const D3DXVECTOR2 offset = const_cast<iGUIComponent*>(c)->GetOffset();
        run.centre = run.endCentre = centre + offset;
        D3DXVECTOR2 sizes[2], centres[2], start, end;
        bool aboutPoint = false, byCentre = false, back = false;
        if (animator->ScaleSpan(sizes, centres, &aboutPoint, &back) && !back) {
            run.oneWay = true;
            run.scale = D3DXVECTOR2(size.x > 0.0f ? sizes[1].x / size.x : 1.0f, size.y > 0.0f ? sizes[1].y / size.y : 1.0f);
            if (aboutPoint) run.endCentre = centres[1] + offset;
        }
        if (animator->MoveSpan(&start, &end, &byCentre, &back) && !back) {
            run.oneWay = true;
            run.endCentre += end - (byCentre ? centre : c->GetPosition());
        }
        if (run.oneWay) run.entries = m_frame.EntriesOf(c);
        return run;
    }
    // Whether the entry, as the run leaves it, lies over the point: its box holds it (with `picture`,
    // where its picture is not clear). Shrunk under two pixels across, it shows nothing.
    bool EndLiesOver(const Run& run, int entry, const D3DXVECTOR2& p, bool picture) const {
        const SpriteDrawEntry& e = m_frame.Entry(entry);
        if (std::fabs(e.right - e.left) * run.scale.x < 2.0f * m_pixel || std::fabs(e.top - e.bottom) * run.scale.y < 2.0f * m_pixel)
            return false;
        // The point where it lies now that the run carries to this one.
        const D3DXVECTOR2 from(run.centre.x + (p.x - run.endCentre.x) / run.scale.x,
                               run.centre.y + (p.y - run.endCentre.y) / run.scale.y);
        return m_frame.Holds(entry, from) && (!picture || !m_frame.ClearAt(entry, from));
    }
    const cDrawnFrame& m_frame;
    const float m_pixel;  // world units
    std::map<const iGUIComponent*, Run> m_runs;
};

// A picture on its way (a found object's flight, a tooltip hanging from the pointer) lies on top at
// the point, or is drawn over the top there, see-through as it fades out where it lands or at its
// edge. Only where its own picture is drawn: the clear part of a moving picture's box hides nothing.
bool PassingOver(const cDrawnFrame& frame, const PresentedFrame& shown, cRuns& runs, const D3DXVECTOR2& p,
                 const cDrawnFrame::Top& top, const iGUIComponent* c) {
    if (top.owner && top.owner != c && (HangsFromPointer(top.owner) || runs.OnItsWay(top.owner, p))) return true;
    for (int i : frame.Over(p, top.entry)) {
        iGUIComponent* owner = frame.Owner(i);
        if (owner && owner != c && owner->GetFinalAlpha() > 0.0f && (HangsFromPointer(owner) || runs.OnItsWay(owner, p)) &&
            !frame.ClearAt(i, p) &&
            frame.LookAt(i, p, TexelsPerPixel(frame, i, shown)).kind != cDrawnFrame::Look::CLEAR)
            return true;
    }
    return false;
}

float Extent(const GUIRect& r) { return (r.right - r.left) * (r.top - r.bottom); }

bool OnOnePile(const ClickArea& a, const ClickArea& b) {
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    const float dx = (a.area.left + a.area.right - b.area.left - b.area.right) * 0.5f;
    const float dy = (a.area.top + a.area.bottom - b.area.top - b.area.bottom) * 0.5f;
    return std::fabs(dx) < 0.01f * screen.x && std::fabs(dy) < 0.01f * screen.y;
}

// A mark's colour, with what is drawn over it (red, green, blue): the share of it kept, what is added.
bool IsMarkPixel(uint32_t argb, const int addLow[3], const int addHigh[3], const float kept[3]) {
    for (uint32_t mark : {twtools::kMarkFill, twtools::kMarkEdge, twtools::kMarkLabel}) {
        bool near = true;
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const int v = static_cast<int>((argb >> shift) & 0xFF);
            const int m = static_cast<int>(std::lround(kept[c] * static_cast<float>((mark >> shift) & 0xFF)));
            near = near && v >= std::min(255, m + addLow[c]) - 2 * kTolerance && v <= std::min(255, m + addHigh[c]) + 2 * kTolerance;
        }
        if (near) return true;
    }
    return false;
}

// The grid over the area, in the world, turned as the component is.
std::vector<D3DXVECTOR2> GridPoints(const ClickArea& a, const PresentedFrame& shown) {
    const GUIRect& r = a.area;
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    const float w = r.right - r.left, h = r.top - r.bottom;
    auto count = [](float pixels) {
        return std::clamp(static_cast<int>(pixels / kPixelsPerPoint), 3, kMostPointsPerSide);
    };
    const int nx = count(w * static_cast<float>(shown.width) / screen.x);
    const int ny = count(h * static_cast<float>(shown.height) / screen.y);
    std::vector<D3DXVECTOR2> points;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const float fx = kGridInset + (1.0f - 2.0f * kGridInset) * static_cast<float>(i) / static_cast<float>(nx - 1);
            const float fy = kGridInset + (1.0f - 2.0f * kGridInset) * static_cast<float>(j) / static_cast<float>(ny - 1);
            D3DXVECTOR2 p(r.left + fx * w, r.top - fy * h);
            if (a.component && a.component->IsRotated()) a.component->RotatePoint(&p.x, &p.y, false);
            points.push_back(p);
        }
    return points;
}

// Whether the point lies past the box of every own picture by no more than the slack of the
// original tables (their areas reach a few pixels past a picture's anchored edge).
bool InSlack(const ClickArea& a, const D3DXVECTOR2& world) {
    iGUIComponent* c = a.component;
    D3DXVECTOR2 p = world;
    if (c->IsRotated()) c->RotatePoint(&p.x, &p.y, true);
    const D3DXVECTOR2 at = c->GetPosition() + c->GetOffset(), size = c->GetSize();
    const float sx = kSlack * (a.area.right - a.area.left), sy = kSlack * (a.area.top - a.area.bottom);
    return p.x >= at.x - sx && p.x <= at.x + size.x + sx && p.y <= at.y + sy && p.y >= at.y - size.y - sy;
}

// A world rectangle round the area as the component places it (turned as it is).
GUIRect Reach(const ClickArea& a) {
    GUIRect r{1e9f, -1e9f, -1e9f, 1e9f};
    for (D3DXVECTOR2 p : {D3DXVECTOR2(a.area.left, a.area.top), D3DXVECTOR2(a.area.right, a.area.top),
                          D3DXVECTOR2(a.area.left, a.area.bottom), D3DXVECTOR2(a.area.right, a.area.bottom)}) {
        if (a.component && a.component->IsRotated()) a.component->RotatePoint(&p.x, &p.y, false);
        r = GUIRect{std::min(r.left, p.x), std::max(r.top, p.y), std::max(r.right, p.x), std::min(r.bottom, p.y)};
    }
    return r;
}

bool Meet(const GUIRect& a, const GUIRect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool SameEvent(const iGUIComponent* a, const iGUIComponent* b) {
    for (auto kind : {iGUIComponent::EVENT_CLICK, iGUIComponent::EVENT_PRESS}) {
        const int id = a->GetEventId(kind);
        if (id > 0 && id == b->GetEventId(kind)) return true;
    }
    return false;
}

// Areas a player cannot tell apart by what a click on them does: the same click, the same hover,
// the same tag (an exit's tag is where it leads).
bool OfOneKind(const iGUIComponent* a, const iGUIComponent* b) {
    return SameEvent(a, b) && a->GetEventId(iGUIComponent::EVENT_HOVER) == b->GetEventId(iGUIComponent::EVENT_HOVER) &&
           a->GetTag() == b->GetTag();
}

}  // namespace

namespace {

// A spot that answers a bare click too (the garden's hive, the trap's skull sockets, the deck's
// cannon) is judged as any other.
constexpr ItemOnlySpot kItemOnlySpots[] = {
    {MENU_CHAPTER1_GAME3, cChapter1Game3::LANTERN_HOTSPOT, cChapter1Game3::MATCH},
    {MENU_CHAPTER1_GAME3, cChapter1Game3::FUSE_HOTSPOT, cChapter1Game3::MATCH},
    {MENU_CHAPTER1_GAME4, cChapter1Game4::MECHANISM, cChapter1Game4::HANDLE},
    {MENU_CHAPTER1_GAME4, cChapter1Game4::LOCK, cChapter1Game4::KEY},
    {MENU_CHAPTER2_GAME4, cChapter2Game4::STONE_SPOT, cChapter2Game4::STONE},
    {MENU_CHAPTER3_GAME3, cChapter3Game3::HAIR_TARGET, cChapter3Game3::HAIR},
    {MENU_CHAPTER3_GAME3, cChapter3Game3::COIN_SLOT, cChapter3Game3::COIN},
    {MENU_CHAPTER5_GAME2, cChapter5Game2::SLICE_SPOT, cChapter5Game2::SLICE},
};

// Item targets with pictures of their own that act only with their item in the hand, picked up in
// the same menu: the cage takes the sickle alone.
constexpr ItemOnlySpot kItemOnlyAreas[] = {
    {MENU_CHAPTER4_GAME4, cChapter4Game4::CAGE, cChapter4Game4::SICKLE},
};

}  // namespace

std::span<const ItemOnlySpot> ItemOnlySpots() { return kItemOnlySpots; }

namespace {

// The item cannot be in the hand: it lies asleep in the menu (its pick-up disabled) and the player
// has none.
bool CannotBeHad(const cGUIMenu* menu, int item) {
    cPlayerProfile* player = g_playerProfileDB.GetCurrentProfile();
    const cInventoryObject* held = player ? player->GetHeldItem() : nullptr;
    const iGUIComponent* pickUp = menu->GetComponent(item);
    return pickUp && !pickUp->IsEnabled() && !(player && player->HasInventoryItem(item)) &&
           !(held && held->GetId() == item);
}

// One of those spots or areas while its item cannot be in the hand.
bool NoItemForTarget(const iGUIComponent* component) {
    const cGUIMenu* menu = component->GetMenu();
    if (component->GetTag() != TAG_ITEM_TARGET || !menu) return false;
    for (const ItemOnlySpot& row : kItemOnlyAreas)
        if (row.menu == menu->GetId() && row.spot == component->GetId()) return CannotBeHad(menu, row.item);
    if (!dynamic_cast<const cHotspot*>(component)) return false;
    bool any = false;
    for (const ItemOnlySpot& row : kItemOnlySpots) {
        if (row.menu != menu->GetId() || row.spot != component->GetId()) continue;
        any = true;
        if (!CannotBeHad(menu, row.item)) return false;
    }
    return any;
}

}  // namespace

bool ActsOnClickIn(const std::vector<iCartridge*>& scenes, const iGUIComponent* component) {
    if (NoItemForTarget(component)) return false;
    for (iCartridge* scene : scenes) {
        // The jigsaw ignores a click on a piece locked on its cell.
        if (auto* jigsaw = dynamic_cast<cChapter1Game6*>(scene); jigsaw && jigsaw->IsActive())
            for (int n = 0; n < cChapter1Game6::PIECES; ++n)
                if (jigsaw->GetPiece(n).component == component) return !jigsaw->IsPiecePlaced(n);
        auto* level = dynamic_cast<cHiddenObjectCartridge*>(scene);
        if (!level || !level->IsActive()) continue;
        cHiddenObjectManager& objects = level->GetManager();
        const cHiddenObject* object = objects.Find(component->GetId());
        if (!object || object->GetComponent() != component) continue;
        if (objects.IsToFind(object->GetId())) return true;
        if (objects.IsSelected(object)) return false;
        // Another game's draw may ask for it: the selection is drawn from one group.
        const std::vector<cHiddenObject*>& selected = objects.GetActiveList();
        return std::any_of(selected.begin(), selected.end(),
                           [&](const cHiddenObject* o) { return o->GetGroup() == object->GetGroup(); });
    }
    return true;
}

cClickRouting::cClickRouting(const std::vector<ClickArea>& areas, const ActsOnClick& acts)
    : m_areas(areas), m_near(areas.size()) {
    for (const ClickArea& a : areas) m_acts.push_back(!acts || acts(a.component));
    std::vector<GUIRect> reach;
    for (const ClickArea& a : areas) reach.push_back(Reach(a));
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = 0; j < areas.size(); ++j)
            if (i != j && (CoversTheScreen(areas[j]) || Meet(reach[i], reach[j]))) m_near[i].push_back(j);
}

bool cClickRouting::Hits(size_t index, const D3DXVECTOR2& p) const {
    const ClickArea& a = m_areas[index];
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    const cGUIMenu* menu = a.component->GetMenu();
    return gui && gui->InsideInputBounds(p.x, p.y) && (!menu || menu->InsideBounds(p.x, p.y)) &&
           a.component->HitTest(p.x, p.y);
}

bool cClickRouting::Takes(size_t index, const D3DXVECTOR2& p) const {
    if (!m_acts[index] || !Hits(index, p)) return false;
    // Every component a click hits hears it; of those that post one event (a scene's objects) the
    // game acts on the first only.
    const ClickArea& a = m_areas[index];
    for (size_t j : m_near[index])
        if (m_acts[j] && m_areas[j].rank < a.rank && SameEvent(m_areas[j].component, a.component) && Hits(j, p))
            return false;
    return true;
}

int cClickRouting::IndexOf(const iGUIComponent* component) const {
    for (size_t i = 0; i < m_areas.size(); ++i)
        if (m_areas[i].component == component) return static_cast<int>(i);
    return -1;
}

namespace {

// Whether a menu still pops in or out: its pictures grow or shrink one way about a point, and are not
// yet where they stand (a picture that pulses about its centre is judged as it is drawn).
bool Settling(const cGUIMenu* menu) {
    for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
        const iGUIComponent* c = menu->GetComponentAt(i);
        const cGUIAnimator* animator = c ? c->GetExistingAnimator() : nullptr;
        D3DXVECTOR2 sizes[2], centres[2];
        bool aboutPoint = false, back = false;
        if (c->IsVisible() && animator && animator->ScaleSpan(sizes, centres, &aboutPoint, &back) && aboutPoint && !back)
            return true;
    }
    return false;
}

// Whose mark an entry's mark box is: the click component whose area, in that picture's texels, it
// fits best (null when it fits none: a mark no area made).
class cMarkOwners {
public:
    explicit cMarkOwners(const cDrawnFrame& frame) : m_frame(frame) {
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        std::vector<int> menus;
        for (int m = 0; gui && m < gui->GetShownCount(); ++m) menus.push_back(gui->GetShownAt(m)->GetId());
        m_candidates = ClickAreasOf(menus, false);
    }
    const ClickArea* Of(int entry, const TexelBox& box) {
        char key[96];
        std::snprintf(key, sizeof key, "%d|%.0f|%.0f|%.0f|%.0f", entry, box.left, box.top, box.right, box.bottom);
        if (auto it = m_known.find(key); it != m_known.end()) return it->second;
        int w = 0, h = 0;
        cDrawnFrame::TextureSize(m_frame.Entry(entry).texture, &w, &h);
        const ClickArea* best = nullptr;
        float bestFit = 0.5f;
        for (const ClickArea& c : m_candidates) {
            TexelBox r{};
            if (!TexelRect(m_frame, entry, c.component, c.area, &r)) continue;
            r = TexelBox{std::max(0.0f, r.left), std::max(0.0f, r.top), std::min(float(w), r.right), std::min(float(h), r.bottom)};
            const float iw = std::min(r.right, box.right) - std::max(r.left, box.left);
            const float ih = std::min(r.bottom, box.bottom) - std::max(r.top, box.top);
            if (iw <= 0.0f || ih <= 0.0f) continue;
            const float both = iw * ih;
            const float either = (r.right - r.left) * (r.bottom - r.top) + (box.right - box.left) * (box.bottom - box.top) - both;
            if (either > 0.0f && both / either > bestFit) {
                bestFit = both / either;
                best = &c;
            }
        }
        m_known[key] = best;
        return best;
    }

private:
    const cDrawnFrame& m_frame;
    std::vector<ClickArea> m_candidates;
    std::map<std::string, const ClickArea*> m_known;
};

// What a texture's pixels say, and their size.
struct ReadPicture {
    PictureText text;
    int width = 0;
    int height = 0;
};

// One thing clicked two ways: a close-up spot lying wholly inside an item target of the same menu
// (the game's tables put the goat's, the clock's and the instrument's so). A held item wakes only the
// item targets, and the spot takes the click when nothing is held: one mark over the target,
// labelled with the spot's hover name, shows both, and counts as either's. Where the tables let the
// two only overlap (a look at a thing and the target its item is used on), that holds at the points
// inside both. A mark of any other label, or at a point of only one of them, still covers.
bool OneThingTwoWays(const cDrawnFrame& frame, int markEntry, const TexelBox& markBox, const ClickArea& other,
                     const ClickArea& a, const D3DXVECTOR2& p, std::map<cTexture*, ReadPicture>& read) {
    if (other.component->GetMenu() != a.component->GetMenu()) return false;
    const bool otherTarget = other.component->GetTag() == TAG_ITEM_TARGET;
    if (otherTarget == (a.component->GetTag() == TAG_ITEM_TARGET)) return false;
    const ClickArea& target = otherTarget ? other : a;
    const ClickArea& spot = otherTarget ? a : other;
    // Within a hair (a thousandth of the screen's height) of the target's edges.
    constexpr float kHair = 0.001f;
    const GUIRect& in = spot.area;
    const GUIRect& out = target.area;
    const bool nested = in.left >= out.left - kHair && in.right <= out.right + kHair && in.top <= out.top + kHair &&
                        in.bottom >= out.bottom - kHair;
    auto holds = [&](const GUIRect& r) {
        return p.x >= r.left - kHair && p.x <= r.right + kHair && p.y <= r.top + kHair && p.y >= r.bottom - kHair;
    };
    const bool upright = !spot.component->IsRotated() && !target.component->IsRotated();
    if (!nested && !(upright && holds(in) && holds(out))) return false;
    wchar_t key[64];
    std::swprintf(key, 64, L"location_hint%i", spot.component->GetId());
    const wchar_t* name = g_sceneNamesText.FindText(key);
    if (!name || !*name) return false;
    cTexture* texture = frame.Entry(markEntry).texture;
    auto [it, added] = read.try_emplace(texture);
    if (added) {
        twtools::SamplePixels pixels;
        if (texture && texture->GetD3DTexture() &&
            platform::d3dtest::ReadTexturePixels(texture->GetD3DTexture(), pixels.argb, pixels.width, pixels.height))
            it->second = ReadPicture{ReadPictureText(pixels), pixels.width, pixels.height};
    }
    int w = 0, h = 0;
    if (!cDrawnFrame::TextureSize(texture, &w, &h)) return false;
    const PictureMark* mark = MarkHolding(it->second.text, it->second.width, it->second.height, markBox, w, h);
    return mark && mark->label == platform::WideToUtf8(name);
}

// Two components on exactly one spot (a dialog spot and an item target there).
bool SameArea(const GUIRect& a, const GUIRect& b) {
    constexpr float kNear = 0.001f;  // half a pixel
    return std::fabs(a.left - b.left) < kNear && std::fabs(a.top - b.top) < kNear && std::fabs(a.right - b.right) < kNear &&
           std::fabs(a.bottom - b.bottom) < kNear;
}

// What is drawn over the picture on top at a point the check cannot see through.
std::string VeiledBy(const cDrawnFrame& frame, const D3DXVECTOR2& p) {
    std::string by = "something not known drawn over it";
    for (int i = frame.SeenAt(p).entry + 1; i < frame.Count(); ++i) {
        iGUIComponent* owner = frame.Owner(i);
        if (frame.Entry(i).text) {
            if (owner && InTextBox(owner, p)) return "the box of a text";
        } else if (frame.Holds(i, p)) {
            const cGUIAnimator* animator = owner ? owner->GetExistingAnimator() : nullptr;
            if (animator && animator->IsFading()) by = "a picture fading in or out";
            else if (owner && owner->GetMenu() && owner->GetMenu()->GetId() == MENU_CURSOR) by = "the pointer";
            else if (owner && frame.AtPointer(owner)) by = "the item held at the pointer";
        }
    }
    return by;
}

// The picture a component shows on top of its own (null for none).
const cTexture* OwnTexture(const cDrawnFrame& frame, const std::vector<int>& entries) {
    return entries.empty() ? nullptr : frame.Entry(entries.back()).texture;
}

std::string Named(const cDrawnFrame& frame, const std::vector<int>& entries, const ClickArea& a) {
    const std::string picture = entries.empty() ? std::string("its mark") : twtools::PictureLabel(PathOf(OwnTexture(frame, entries)));
    return picture + " (" + AreaKey(a) + ")";
}

}  // namespace

bool ShowsItself(int judged, int covered, int shared, int bare) {
    return 20 * covered <= judged && 4 * bare <= judged && 3 * (judged - bare - shared - covered) >= judged;
}

std::vector<ClickMisfit> CheckPresentedClickAreas(const cDrawnFrame& frame, const PresentedFrame& shown,
                                                  const std::vector<ClickArea>& areas, const std::string& where,
                                                  const ActsOnClick& acts, const cSampleHoles* holes,
                                                  std::map<std::string, AreaLook>* looked) {
    std::vector<ClickMisfit> misfits;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || shown.argb.empty()) return misfits;
    std::map<const iGUIComponent*, std::vector<int>> entries;
    for (const ClickArea& a : areas) entries[a.component] = frame.EntriesOf(a.component);
    const cClickRouting routing(areas, acts);
    cMarkOwners owners(frame);
    cRuns runs(frame, shown);
    std::map<cTexture*, ReadPicture> marksRead;
    std::map<const cGUIMenu*, bool> settling;
    for (size_t index = 0; index < areas.size(); ++index) {
        const ClickArea& a = areas[index];
        iGUIComponent* c = a.component;
        cGUIMenu* menu = c->GetMenu();
        const char* debug = std::getenv("TW_CLICK_AREA_DEBUG");
        const bool debugging = debug && AreaKey(a) == debug;
        if (debugging)
            std::printf("DEBUG %s in %s: alpha %.2f, acts %d\n", debug, where.c_str(), c->GetFinalAlpha(),
                        static_cast<int>(routing.Acts(index)));
        if (CoversTheScreen(a) || c->GetFinalAlpha() < 0.9f || !routing.Acts(index)) continue;
        // A dialog popping in is judged once it stands.
        if (auto [it, added] = settling.try_emplace(menu, false); added) it->second = Settling(menu);
        if (debugging && settling[menu]) std::printf("DEBUG %s in %s: its menu still pops in\n", debug, where.c_str());
        if (settling[menu]) continue;
        const std::vector<int> own = WithItsStates(frame, entries[c]);
        const bool pictured = !own.empty();
        const bool hotspot = dynamic_cast<cHotspot*>(c) != nullptr;
        const D3DXVECTOR2 centre((a.area.left + a.area.right) * 0.5f, (a.area.top + a.area.bottom) * 0.5f);
        // A component with nothing drawn now (an empty slot) has nothing to show; a hotspot under a
        // text of its menu shows the text.
        if (!pictured && (!hotspot || FacedByText(c, centre))) continue;
        // A picture the scene keeps clear until the player's strokes bring it out shows the surface
        // to stroke over it.
        const bool hidden = pictured && std::all_of(own.begin(), own.end(), [&](int e) {
                                return frame.WhollyClear(frame.Entry(e).texture);
                            });
        const bool cutAway = hidden && holes && std::any_of(own.begin(), own.end(), [&](int e) {
                                 return holes->WhollyCut(PathOf(frame.Entry(e).texture));
                             });
        int judged = 0, covered = 0, bare = 0, shared = 0;
        std::map<std::string, ClickCover> coverers;  // by name
        auto cover = [&](const std::string& name, const iGUIComponent* owner, const cTexture* texture, bool takes) {
            ClickCover& it = coverers[name];
            it.name = name;
            it.component = owner ? ComponentKey(owner) : "";
            it.path = PathOf(texture);
            it.shared = takes;
            ++it.points;
        };
        // Why points were left unjudged, and how many.
        std::map<std::string, int> unjudged;
        for (const D3DXVECTOR2& p : GridPoints(a, shown)) {
            uint32_t near[9];
            // Points where another target of its kind takes the click are that one's to show.
            int addLow[3], addHigh[3];
            float kept[3];
            bool underText = false;
            const bool takes = routing.Takes(index, p), seen = takes && frame.Added(p, addLow, addHigh, kept, &underText);
            if (!seen || !shown.PixelsAt(p, near)) {
                // A picture the player strokes out shows nothing of its own yet, whatever lies over it
                // (the pointer that strokes it).
                const bool toStroke = takes && hidden && !cutAway &&
                                      std::any_of(own.begin(), own.end(), [&](int e) { return frame.Holds(e, p); });
                ++unjudged[!takes ? kNotTaken : toStroke ? kToStroke : !seen ? VeiledBy(frame, p) : "off the frame"];
                if (debugging) {
                    std::string veil;
                    for (int i = 0; i < frame.Count(); ++i)
                        if (i > frame.SeenAt(p).entry && frame.Owner(i) && (frame.Entry(i).text || frame.Holds(i, p)))
                            veil += " " + std::to_string(frame.Owner(i)->GetMenu() ? frame.Owner(i)->GetMenu()->GetId() : 0) + "/" +
                                    std::to_string(frame.Owner(i)->GetId()) + (frame.Entry(i).text ? "t" : "g") +
                                    std::to_string(frame.Entry(i).srcBlend) + std::to_string(frame.Entry(i).destBlend) +
                                    std::to_string(frame.Entry(i).colourOp);
                    int l[3], h[3];
                    std::printf("DEBUG %s skips a point: hit %d takes %d veiled %d added %d pixels %d by%s\n", debug, routing.Hits(index, p),
                                routing.Takes(index, p), frame.Veiled(p), frame.Added(p, l, h), shown.PixelsAt(p, near), veil.c_str());
                }
                continue;
            }
            // A pixel either way: the edge of a picture falls on one pixel or the next. What glows
            // over it add, and a faint still picture's blend, lie on top.
            auto shows = [&](cDrawnFrame::Look look) {
                for (int ch = 0; ch < 3; ++ch) {
                    const float lowKept = std::floor(kept[ch] * static_cast<float>(look.low[ch]));
                    const float highKept = std::ceil(kept[ch] * static_cast<float>(look.high[ch]));
                    look.low[ch] = static_cast<uint8_t>(std::clamp(static_cast<int>(lowKept) + addLow[ch], 0, 255));
                    look.high[ch] = static_cast<uint8_t>(std::clamp(static_cast<int>(highKept) + addHigh[ch], 0, 255));
                }
                return look.kind == cDrawnFrame::Look::OPAQUE &&
                       std::any_of(near, near + 9, [&](uint32_t pixel) { return look.Holds(pixel, kTolerance); });
            };
            const uint32_t pixel = near[4];
            auto markPixel = [&](uint32_t argb) { return IsMarkPixel(argb, addLow, addHigh, kept); };
            const bool inBox = std::any_of(own.begin(), own.end(), [&](int e) { return frame.Holds(e, p); });
            // Through a picture the set's holes cut away whole shows what they cut, painted beneath
            // it, or its mark; anything else there covers it.
            if (hidden && inBox && !cutAway) {
                ++unjudged[kToStroke];
                continue;
            }
            const cDrawnFrame::Look look = OwnLook(frame, own, p, shown);
            if (look.kind == cDrawnFrame::Look::UNSURE) {
                ++unjudged["its picture's blended edge or fade"];
                continue;
            }
            const bool opaque = look.kind == cDrawnFrame::Look::OPAQUE;
            if (!opaque && pictured && !inBox && InSlack(a, p)) {
                ++unjudged[kInSlack];
                continue;
            }
            // In a text's box only what shows the own picture round the letters is known: what else
            // is there may be the letters.
            if (underText && !shows(look)) {
                ++unjudged["the box of a text"];
                continue;
            }
            ++judged;
            // A mark is the area's own, or, away from its picture, another's that takes the click
            // there too; any other mark hides what a click there reaches.
            int markEntry = -1;
            TexelBox markBox{};
            if (markPixel(pixel) && frame.MarkAt(p, &markEntry, &markBox)) {
                // A mark in the component's own picture is its art (a slot, a word on it).
                if (frame.Owner(markEntry) == c || std::find(own.begin(), own.end(), markEntry) != own.end()) continue;
                const ClickArea* owner = owners.Of(markEntry, markBox);
                if (owner && owner->component == c) continue;
                // The mark of another area of its kind (the same click and hover events, the same tag),
                // such as nested areas of which one wakes at a time, says what a click there does.
                if (owner && OfOneKind(owner->component, c)) continue;
                // Two components on one spot (a dialog spot and an item target there) share its mark.
                if (owner && SameArea(owner->area, a.area)) continue;
                const int taker = owner ? routing.IndexOf(owner->component) : -1;
                if (owner && OneThingTwoWays(frame, markEntry, markBox, *owner, a, p, marksRead)) continue;
                // Another's mark on a picture in flight passes with that picture: it hides no more
                // than the picture would. Only the mark the flying picture carries itself.
                if (frame.Owner(markEntry) != c && runs.MarkOnItsWay(markEntry, p)) {
                    --judged;
                    ++unjudged[kPassing];
                    continue;
                }
                if (!opaque && taker >= 0 && routing.Takes(static_cast<size_t>(taker), p)) {
                    ++shared;
                    cover("the mark of " + AreaKey(*owner) + " in " + Shows(frame.Entry(markEntry).texture, frame.Owner(markEntry)),
                          frame.Owner(markEntry), frame.Entry(markEntry).texture, true);
                } else {
                    ++covered;
                    cover((owner ? "the mark of " + AreaKey(*owner) + (taker < 0 ? " (asleep)" : "") : "a mark of no area") + " in " +
                              Shows(frame.Entry(markEntry).texture, frame.Owner(markEntry)),
                          frame.Owner(markEntry), frame.Entry(markEntry).texture, false);
                }
                continue;
            }
            if (shows(look) || (!opaque && markPixel(pixel))) continue;
            // Through a hole of its own picture the picture shows whole, painted beneath it.
            if (holes && !opaque && inBox &&
                std::any_of(own.begin(), own.end(), [&](int e) { return shows(holes->WholeLook(frame, e, p)); }))
                continue;
            // Another target's picture: a click there reaches both, yet this one hides under it. A
            // picture on its way (a found object's flight) passes, the other's or one in colours the
            // other's share; on a pile (targets about one centre) only the top one shows until it is
            // taken. A target's picture may pass its area by the tables' slack.
            const ClickArea* other = nullptr;
            bool otherTakes = false;
            for (size_t j : routing.Near(index)) {
                const ClickArea& b = areas[j];
                if (entries[b.component].empty() || !shows(OwnLook(frame, entries[b.component], p, shown))) continue;
                const bool hit = routing.Hits(j, p);
                if (!hit && !InSlack(b, p)) continue;
                other = &b;
                otherTakes = !hit || routing.Takes(j, p);
            }
            if (other && (runs.OnItsWay(other->component, p) || OnOnePile(*other, a) ||
                          PassingOver(frame, shown, runs, p, frame.SeenAt(p), c))) {
                --judged;
                ++unjudged[kPassing];
                continue;
            }
            if (other && otherTakes) {
                ++shared;
                cover("target " + Named(frame, entries[other->component], *other), other->component,
                      OwnTexture(frame, entries[other->component]), true);
            } else if (other) {
                // Where one of two targets of a kind takes the click, its picture shows there.
                ++covered;
                cover(Named(frame, entries[other->component], *other) + ", which the click passes by", other->component,
                      OwnTexture(frame, entries[other->component]), false);
            } else if (opaque) {
                // A picture on its way over it (a found object's flight) passes, fading as it lands too.
                const cDrawnFrame::Top top = frame.SeenAt(p);
                if (PassingOver(frame, shown, runs, p, top, c)) {
                    --judged;
                    ++unjudged[kPassing];
                    continue;
                }
                ++covered;
                if (top.entry < 0 || top.owner == c) cover("something drawn outside the menus", nullptr, nullptr, false);
                else cover(Shows(top), top.owner, top.texture, false);
                if (debugging) {
                    const D3DXVECTOR2 at = WorldToPixel(p.x, p.y);
                    std::printf("DEBUG %s at %.1f %.1f pixel %08x wants %02x%02x%02x..%02x%02x%02x\n", debug, at.x, at.y,
                                (unsigned)pixel, look.low[0], look.low[1], look.low[2], look.high[0], look.high[1],
                                look.high[2]);
                }
            } else {
                // A picture on its way over a mark (a found object's flight) passes as well.
                const cDrawnFrame::Top top = frame.SeenAt(p);
                if (PassingOver(frame, shown, runs, p, top, c)) {
                    --judged;
                    ++unjudged[kPassing];
                    continue;
                }
                ++bare;
            }
        }
        if (debugging)
            std::printf("DEBUG %s in %s: %d judged, %d covered, %d shared, %d bare\n", debug, where.c_str(), judged, covered,
                        shared, bare);
        if (looked) {
            AreaLook& seen = (*looked)[AreaKey(a)];
            seen.judged += judged;
            for (const auto& [why, n] : unjudged) seen.unjudged[why] += n;
        }
        if (ShowsItself(judged, covered, shared, bare)) continue;
        std::string what = pictured ? twtools::PictureLabel(PathOf(frame.Entry(own.back()).texture)) + ": its picture"
                                    : std::string("its mark");
        char counts[96];
        std::snprintf(counts, sizeof counts, " shows at %d of %d points", judged - covered - bare - shared, judged);
        what += counts;
        for (const auto& [name, under] : coverers) what += "; under " + name + " at " + std::to_string(under.points);
        if (covered) what += " (" + std::to_string(covered) + " covered)";
        if (bare) what += "; " + std::to_string(bare) + " show neither";
        ClickMisfit misfit{where, a.menu, a.id, what, judged, bare, {}};
        for (const auto& [name, under] : coverers) misfit.covers.push_back(under);
        misfits.push_back(misfit);
    }
    return misfits;
}

// ---------------------------------------------------------------------------------------------
// Holes

struct cSampleHoles::Picture {
    const twtools::SampleFile* file = nullptr;
    twtools::SamplePixels whole;  // as made without its holes
};

cSampleHoles::cSampleHoles(const twtools::SampleManifest& manifest) {
    for (const twtools::SampleFile& f : manifest.files)
        if (f.kind == twtools::eSampleKind::Picture && !f.extras.clears.empty()) {
            auto picture = std::make_unique<Picture>();
            twtools::PictureExtras extras = f.extras;
            extras.clears.clear();
            extras.patches.clear();
            picture->whole = twtools::MakeSamplePicture(f.path, f.width, f.height, f.style, extras);
            m_files.push_back(f);
            m_pictures[Lower(f.path)] = std::move(picture);
        }
    for (size_t i = 0; i < m_files.size(); ++i) m_pictures[Lower(m_files[i].path)]->file = &m_files[i];
}

cSampleHoles::~cSampleHoles() = default;

std::shared_ptr<cSampleHoles> cSampleHoles::Of(const std::string& manifestPath) {
    static std::map<std::string, std::shared_ptr<cSampleHoles>> made;
    std::shared_ptr<cSampleHoles>& holes = made[manifestPath];
    twtools::SampleManifest manifest;
    std::string error;
    if (!holes && twtools::LoadSampleManifest(manifestPath, manifest, error)) holes = std::make_shared<cSampleHoles>(manifest);
    return holes;
}

bool cSampleHoles::WholeAt(const cDrawnFrame& frame, int entry, const D3DXVECTOR2& world, const twtools::SampleFile** file,
                           int* x, int* y, uint32_t texels[9]) const {
    const SpriteDrawEntry& e = frame.Entry(entry);
    int w = 0, h = 0;
    const Picture* picture = e.texture && !e.rotation ? Find(PathOf(e.texture)) : nullptr;
    D3DXVECTOR2 t;
    if (!picture || picture->whole.argb.empty() || !cDrawnFrame::TextureSize(e.texture, &w, &h) || !frame.ToTexel(entry, world, &t))
        return false;
    *file = picture->file;
    const int width = (*file)->width, height = (*file)->height;
    *x = static_cast<int>(std::floor(t.x * float(width) / float(w)));
    *y = static_cast<int>(std::floor(t.y * float(height) / float(h)));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            texels[(dy + 1) * 3 + dx + 1] = picture->whole.At(std::clamp(*x + dx, 0, width - 1), std::clamp(*y + dy, 0, height - 1));
    return true;
}

cDrawnFrame::Look cSampleHoles::WholeLook(const cDrawnFrame& frame, int entry, const D3DXVECTOR2& world) const {
    cDrawnFrame::Look look;
    look.kind = cDrawnFrame::Look::CLEAR;
    const twtools::SampleFile* file = nullptr;
    int x = 0, y = 0;
    uint32_t texels[9];
    if (!WholeAt(frame, entry, world, &file, &x, &y, texels)) return look;
    const bool inHole = std::any_of(file->extras.clears.begin(), file->extras.clears.end(), [&](const twtools::SampleMark& hole) {
        return x >= hole.x && x < hole.x + hole.width && y >= hole.y && y < hole.y + hole.height;
    });
    if (!inHole) return look;
    look.kind = cDrawnFrame::Look::OPAQUE;
    for (int c = 0; c < 3; ++c) {
        look.low[c] = 255;
        look.high[c] = 0;
    }
    for (uint32_t own : texels) {
        if ((own >> 24) != 0xFF) {
            look.kind = cDrawnFrame::Look::CLEAR;
            return look;
        }
        for (int c = 0; c < 3; ++c) {
            const uint8_t v = static_cast<uint8_t>(own >> (16 - 8 * c));
            look.low[c] = std::min(look.low[c], v);
            look.high[c] = std::max(look.high[c], v);
        }
    }
    return look;
}

bool cSampleHoles::WhollyCut(const std::string& path) const {
    const Picture* picture = Find(path);
    if (!picture || picture->file->extras.clears.empty()) return false;
    // Several holes side by side may cut a shape away as one would; the margins hold nothing to cut.
    const twtools::PictureExtras& extras = picture->file->extras;
    const int right = picture->file->width - extras.pad[2], bottom = picture->file->height - extras.pad[3];
    for (int y = extras.pad[1]; y < bottom; ++y)
        for (int x = extras.pad[0]; x < right; ++x)
            if (std::none_of(extras.clears.begin(), extras.clears.end(), [&](const twtools::SampleMark& hole) {
                    return x >= hole.x && x < hole.x + hole.width && y >= hole.y && y < hole.y + hole.height;
                }))
                return false;
    return true;
}

const cSampleHoles::Picture* cSampleHoles::Find(const std::string& path) const {
    auto it = m_pictures.find(Lower(path));
    return it == m_pictures.end() ? nullptr : it->second.get();
}

std::vector<ClickMisfit> cSampleHoles::Check(const cDrawnFrame& frame, const PresentedFrame& shown,
                                             const cClickRouting& routing, const std::string& where) {
    std::vector<ClickMisfit> misfits;
    const D3DXVECTOR2 corner = GetScreenCornerWorld();
    for (int i = 0; i < frame.Count(); ++i) {
        const SpriteDrawEntry& e = frame.Entry(i);
        int w = 0, h = 0;
        const Picture* picture = e.texture && !e.rotation && e.addressMode != D3DTADDRESS_WRAP ? Find(PathOf(e.texture)) : nullptr;
        if (!picture || picture->whole.argb.empty() || !cDrawnFrame::TextureSize(e.texture, &w, &h)) continue;
        // Texels along each side of the entry, read from its corners' texture coordinates.
        const float du = e.uv3.x - e.uv1.x, dv = e.uv0.y - e.uv1.y;
        if (std::fabs(du) < 1e-6f || std::fabs(dv) < 1e-6f || static_cast<int>(e.colour >> 24) < 243) continue;
        const twtools::SampleFile& file = *picture->file;
        const float px = static_cast<float>(file.width), py = static_cast<float>(file.height);
        for (const twtools::SampleMark& hole : file.extras.clears) {
            // The hole's corners in the world, then a few points inside it.
            auto world = [&](float x, float y) {
                const float fx = (x / px - e.uv1.x) / du, fy = (y / py - e.uv1.y) / dv;
                return D3DXVECTOR2(e.left + fx * (e.right - e.left), e.top - fy * (e.top - e.bottom));
            };
            const D3DXVECTOR2 a = world(float(hole.x), float(hole.y));
            const D3DXVECTOR2 b = world(float(hole.x + hole.width), float(hole.y + hole.height));
            const float left = std::max({std::min(a.x, b.x), std::min(e.left, e.right), corner.x});
            const float right = std::min({std::max(a.x, b.x), std::max(e.left, e.right), -corner.x});
            const float top = std::min({std::max(a.y, b.y), std::max(e.top, e.bottom), corner.y});
            const float bottom = std::max({std::min(a.y, b.y), std::min(e.top, e.bottom), -corner.y});
            if (right <= left || top <= bottom) continue;
            int judged = 0, gaps = 0;
            std::string through;
            for (int gy = 0; gy < 4; ++gy)
                for (int gx = 0; gx < 4; ++gx) {
                    const D3DXVECTOR2 p(left + (right - left) * (0.2f + 0.2f * float(gx)), top - (top - bottom) * (0.2f + 0.2f * float(gy)));
                    uint32_t near[9];
                    if (!shown.PixelsAt(p, near) || frame.Veiled(p)) continue;
                    // Over a click taken there the hole is the picture's way to show it.
                    bool taken = false;
                    for (size_t j = 0; j < routing.Count() && !taken; ++j) taken = routing.Takes(j, p);
                    if (taken) continue;
                    const cDrawnFrame::Top under = frame.At(p);
                    // Something drawn over the picture, or a target's picture in the hole.
                    if (under.entry > i || (under.owner && HasClickEvent(under.owner))) continue;
                    const twtools::SampleFile* made = nullptr;
                    int cx = 0, cy = 0;
                    uint32_t texels[9];
                    if (!WholeAt(frame, i, p, &made, &cx, &cy, texels)) continue;
                    bool opaque = true, seen = false;
                    for (uint32_t own : texels) {
                        opaque = opaque && (own >> 24) == 0xFF;
                        for (uint32_t pixel : near) {
                            bool close = true;
                            for (int c = 0; c < 3; ++c)
                                close = close && std::abs(int((own >> (8 * c)) & 0xFF) - int((pixel >> (8 * c)) & 0xFF)) <= kHoleTolerance;
                            seen = seen || close;
                        }
                    }
                    // Where the picture would show nothing, the hole shows nothing either.
                    if (!opaque) continue;
                    ++judged;
                    if (!seen) {
                        ++gaps;
                        through = Shows(under);
                    }
                }
            if (gaps == 0 || 2 * gaps < judged) continue;
            const iGUIComponent* owner = frame.Owner(i);
            char what[256];
            std::snprintf(what, sizeof what, "a hole in %s (%d %d %d %d) shows %s at %d of %d points, where nothing takes a click",
                          twtools::PictureLabel(file.path).c_str(), hole.x, hole.y, hole.width, hole.height, through.c_str(),
                          gaps, judged);
            const cGUIMenu* menu = owner ? owner->GetMenu() : nullptr;
            misfits.push_back(ClickMisfit{where, menu ? menu->GetId() : 0, owner ? owner->GetId() : 0, what, 0, 0, {}});
        }
    }
    return misfits;
}

cClickAreaWatch::cClickAreaWatch() = default;
cClickAreaWatch::~cClickAreaWatch() = default;

void cClickAreaWatch::Look(const std::string& where) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // A zoom moves what is drawn off the places the pictures' entries give.
    if (!gui || !gui->GetSpriteRenderEngine() || !gui->GetSpriteRenderEngine()->IsZoomOff()) return;
    const std::vector<ClickArea> areas = ReachableClickAreas();
    if (areas.empty()) return;
    PresentedFrame shown;
    if (!shown.Read()) return;
    cDrawnFrame frame;
    frame.Capture(m_carried ? m_carried() : std::vector<const iGUIComponent*>{});
    ++m_looks;
    std::map<std::string, AreaLook> looked;
    if (m_fits)
        for (const ClickArea& a : areas)
            if (!CoversTheScreen(a) && !Settling(a.component->GetMenu()))
                m_fits->Add(frame, a, MarkLabel(a, m_chapter), &areas, m_acts);
    std::vector<ClickMisfit> found = CheckPresentedClickAreas(frame, shown, areas, where, m_acts, m_holes.get(), &looked);
    for (const auto& [key, look] : looked) {
        AreaLook& all = m_looked[key];
        all.judged += look.judged;
        for (const auto& [why, n] : look.unjudged) all.unjudged[why] += n;
        m_firstLooked.try_emplace(key, where);
    }
    if (m_holes) {
        const std::vector<ClickMisfit> holes = m_holes->Check(frame, shown, cClickRouting(areas, m_acts), where);
        found.insert(found.end(), holes.begin(), holes.end());
    }
    for (const ClickMisfit& m : found) {
        // An area once, and once more where it is excused at one look and not at another; a hole once
        // per picture and place.
        const std::string hole = m.what.starts_with("a hole in ") ? m.what.substr(0, m.what.find(')') + 1) : "";
        const bool excused = Excuses(m);
        if (m_seen.insert(m.where + "|" + std::to_string(m.menu) + "/" + std::to_string(m.id) + "|" + hole + "|" +
                          (excused ? "excused" : ""))
                .second)
            m_found.push_back(Found{m, excused});
    }
}

namespace {

// What the list of covered areas calls the points that show neither an area's picture nor a mark.
const char* const kNeither = "neither";

// The words of a list field ("under=a,b") after its name.
std::set<std::string> ListField(const std::string& word, const std::string& name) {
    std::set<std::string> items;
    std::istringstream in(word.substr(name.size()));
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.insert(item);
    return items;
}

// The running test as gtest names it ("<suite>.<name>"), "" outside a test.
std::string RunningTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "";
}

}  // namespace

void cClickAreaWatch::Excuse(const std::string& listPath) {
    m_test = RunningTest();
    const std::string list = listPath.substr(listPath.find_last_of('/') + 1);
    std::istringstream in(ReadWholeFile(listPath));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string key, word;
        if (!(fields >> key) || key[0] == '#') continue;
        const std::string where = list + ":" + std::to_string(number) + ": " + key;
        int menu = 0, id = 0, used = 0;
        if (std::sscanf(key.c_str(), "%d/%d%n", &menu, &id, &used) != 2 || used != static_cast<int>(key.size())) {
            m_listErrors.push_back(where + ": not an area's \"<menu>/<id>\"");
            continue;
        }
        Listed entry;
        while (fields >> word) {
            if (word.starts_with("under=")) entry.under = ListField(Lower(word), "under=");
            else if (word.starts_with("in=")) entry.tests = ListField(word, "in=");
            else break;
        }
        if (entry.under.empty() || entry.tests.empty())
            m_listErrors.push_back(where + ": names no " + (entry.under.empty() ? "picture over it (under=)" : "test that covers it (in=)"));
        else if (!m_listed.emplace(key, entry).second)
            m_listErrors.push_back(where + ": listed twice");
    }
}

bool cClickAreaWatch::Excuses(const ClickMisfit& m) {
    const std::string key = std::to_string(m.menu) + "/" + std::to_string(m.id);
    if (m_wholly.count(key)) return true;
    const auto it = m_listed.find(key);
    // A hole, or an area no look could judge, is not a cover the list names.
    if (it == m_listed.end() || m.judged <= 0) return false;
    Listed& entry = it->second;
    int named = entry.under.count(kNeither) ? m.bare : 0;
    int covered = 0, shared = 0;
    for (const ClickCover& c : m.covers) {
        if ((!c.component.empty() && entry.under.count(c.component)) || (!c.path.empty() && entry.under.count(Lower(c.path))))
            named += c.points;
        else (c.shared ? shared : covered) += c.points;
    }
    // The points under what the entry names left out, the rest shows the area.
    if (named == 0 || !ShowsItself(m.judged - named, covered, shared, entry.under.count(kNeither) ? 0 : m.bare)) return false;
    entry.found = true;
    return true;
}

std::vector<ClickMisfit> cClickAreaWatch::NeverJudged() const {
    std::vector<ClickMisfit> found;
    for (const auto& [key, look] : m_looked) {
        if (look.judged > 0 || std::all_of(look.unjudged.begin(), look.unjudged.end(), [](const auto& why) {
                return why.first == kNotTaken || why.first == kToStroke || why.first == kInSlack;
            }))
            continue;
        ClickMisfit m;
        m.where = m_firstLooked.at(key);
        std::sscanf(key.c_str(), "%d/%d", &m.menu, &m.id);
        m.what = "no point judged";
        for (const auto& [why, n] : look.unjudged) m.what += "; under " + why + " at " + std::to_string(n);
        if (std::none_of(m_found.begin(), m_found.end(),
                         [&](const Found& f) { return f.misfit.menu == m.menu && f.misfit.id == m.id; }))
            found.push_back(m);
    }
    return found;
}

std::vector<ClickMisfit> cClickAreaWatch::Misfits() const {
    std::vector<ClickMisfit> all;
    for (const Found& f : m_found) all.push_back(f.misfit);
    for (const ClickMisfit& m : NeverJudged()) all.push_back(m);
    return all;
}

int cClickAreaWatch::Excused() const {
    int excused = static_cast<int>(std::count_if(m_found.begin(), m_found.end(), [](const Found& f) { return f.excused; }));
    for (const ClickMisfit& m : NeverJudged()) excused += m_wholly.count(std::to_string(m.menu) + "/" + std::to_string(m.id)) ? 1 : 0;
    return excused;
}

std::string cClickAreaWatch::Report() const {
    std::string text;
    for (const Found& f : m_found)
        if (!f.excused) text += Describe(f.misfit) + "\n";
    for (const ClickMisfit& m : NeverJudged())
        if (!m_wholly.count(std::to_string(m.menu) + "/" + std::to_string(m.id))) text += Describe(m) + "\n";
    for (const std::string& error : m_listErrors) text += error + "\n";
    for (const auto& [key, entry] : m_listed) {
        if (entry.found || !entry.tests.count(m_test) || !m_looked.count(key)) continue;
        std::string under;
        for (const std::string& picture : entry.under) under += (under.empty() ? "" : ",") + picture;
        text += key + ": listed as covered by " + under + " in " + m_test +
                ", which looked at it and never found it so; take it off the list if it is mended, else name what covers it now\n";
    }
    return text;
}

std::string Describe(const ClickMisfit& m) {
    return m.where + ", menu " + std::to_string(m.menu) + ", id " + std::to_string(m.id) + ": " + m.what;
}

// ---------------------------------------------------------------------------------------------
// Fits

namespace {

// The area's corners where the component draws them.
std::vector<D3DXVECTOR2> Corners(const ClickArea& a) {
    const GUIRect& r = a.area;
    std::vector<D3DXVECTOR2> corners = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    if (a.component && a.component->IsRotated())
        for (D3DXVECTOR2& p : corners) a.component->RotatePoint(&p.x, &p.y, false);
    return corners;
}

// What of the rectangle the other leaves: up to four rectangles.
std::vector<GUIRect> Without(const GUIRect& a, const GUIRect& b) {
    if (b.right <= a.left || b.left >= a.right || b.top <= a.bottom || b.bottom >= a.top) return {a};
    std::vector<GUIRect> pieces;
    if (b.top < a.top) pieces.push_back(GUIRect{a.left, a.top, a.right, b.top});
    if (b.bottom > a.bottom) pieces.push_back(GUIRect{a.left, b.bottom, a.right, a.bottom});
    const float top = std::min(a.top, b.top), bottom = std::max(a.bottom, b.bottom);
    if (b.left > a.left) pieces.push_back(GUIRect{a.left, top, b.left, bottom});
    if (b.right < a.right) pieces.push_back(GUIRect{b.right, top, a.right, bottom});
    return pieces;
}


}  // namespace

std::string MarkLabel(const ClickArea& a, int chapter) {
    const iGUIComponent* c = a.component;
    wchar_t key[64];
    if (c->GetEventId(iGUIComponent::EVENT_HOVER) == EV_EXIT_HOVER) {
        std::swprintf(key, 64, L"gamestage%i%i", chapter, c->GetTag());
        const wchar_t* name = g_sceneNamesText.FindText(key);
        return name ? "to " + platform::WideToUtf8(name) : "exit";
    }
    std::swprintf(key, 64, L"location_hint%i", c->GetId());
    if (const wchar_t* name = g_sceneNamesText.FindText(key)) return platform::WideToUtf8(name);
    return "click";
}

namespace {

// A line of a block's comment naming a line of the run to leave out.
const char* const kLeavesOut = "# leaves out: ";

bool StartsAHandBlock(const std::string& row) { return row.starts_with("# by hand:") || row.starts_with("# placed by hand:"); }

// A manifest line without its comment, its spaces trimmed.
std::string Statement(const std::string& row) {
    const std::string text = row.substr(0, row.find('#'));
    const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// A manifest line that ends in "# by hand".
bool PlacedByHand(const std::string& row) {
    const size_t last = row.find_last_not_of(" \t");
    return !row.starts_with("#") && last != std::string::npos && row.substr(0, last + 1).ends_with("# by hand");
}

// Whether two boxes (x, y, width, height) overlap.
bool BoxesMeet(const int a[4], const int b[4]) { return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3]; }

// Whether the kept line stands in for the run's line: the same line, a fit of the same picture, or a
// hole, mark or patch on the same picture whose box meets the kept one's.
bool StandsInFor(const std::string& kept, const std::string& line) {
    if (Statement(kept) == Statement(line)) return true;
    std::istringstream a(Statement(kept)), b(Statement(line));
    std::string kindA, kindB, pictureA, pictureB;
    if (!(a >> kindA >> pictureA) || !(b >> kindB >> pictureB) || kindA != kindB || Lower(pictureA) != Lower(pictureB))
        return false;
    if (kindA == "fit") return true;
    if (kindA != "clear" && kindA != "mark" && kindA != "patch") return false;
    int p[4], q[4];
    return a >> p[0] >> p[1] >> p[2] >> p[3] && b >> q[0] >> q[1] >> q[2] >> q[3] && BoxesMeet(p, q);
}

// Whether the run's line is one a block leaves out: the line itself, or a patch painted from a hole
// left out (its source the hole's picture, its box there meeting the hole's).
bool LeftOut(const std::vector<std::string>& leftOut, const std::string& line) {
    const std::string statement = Statement(line);
    if (std::find(leftOut.begin(), leftOut.end(), statement) != leftOut.end()) return true;
    std::istringstream patch(statement);
    std::string kind, target, source;
    int t[4], q[4];
    if (!(patch >> kind >> target >> t[0] >> t[1] >> t[2] >> t[3] >> source >> q[0] >> q[1] >> q[2] >> q[3]) || kind != "patch")
        return false;
    return std::any_of(leftOut.begin(), leftOut.end(), [&](const std::string& hole) {
        std::istringstream in(hole);
        std::string holeKind, picture;
        int p[4];
        return in >> holeKind >> picture >> p[0] >> p[1] >> p[2] >> p[3] && holeKind == "clear" && Lower(picture) == Lower(source) &&
               BoxesMeet(p, q);
    });
}

// The run's lines for a section with the blocks placed by hand of its text before the run.
std::string KeepingHandBlocks(const std::string& before, const std::string& lines) {
    auto rows = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string row; std::getline(in, row);) out.push_back(row);
        return out;
    };
    struct Block {
        std::vector<std::string> rows;
        std::string at;  // the line it sorts by; "" at the end
    };
    std::vector<Block> blocks;
    std::vector<std::string> kept, leftOut;
    const std::vector<std::string> old = rows(before);
    for (size_t i = 0; i < old.size();) {
        if (!StartsAHandBlock(old[i]) && !PlacedByHand(old[i])) {
            ++i;
            continue;
        }
        Block block;
        if (StartsAHandBlock(old[i])) {
            block.rows.push_back(old[i++]);
            while (i < old.size() && old[i].starts_with("#") && !StartsAHandBlock(old[i])) {
                if (old[i].starts_with(kLeavesOut)) leftOut.push_back(Statement(old[i].substr(std::string(kLeavesOut).size())));
                block.rows.push_back(old[i++]);
            }
        }
        const size_t first = i;
        while (i < old.size() && PlacedByHand(old[i])) {
            kept.push_back(old[i]);
            block.rows.push_back(old[i++]);
        }
        // A comment alone goes back above the line it stood above.
        size_t next = first;
        while (next < old.size() && (old[next].starts_with("#") || Statement(old[next]).empty())) ++next;
        block.at = next < old.size() ? Statement(old[next]) : "";
        blocks.push_back(block);
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return !a.at.empty() && (b.at.empty() || a.at < b.at);
    });
    std::string text;
    size_t next = 0;
    for (const std::string& line : rows(lines)) {
        if (std::any_of(kept.begin(), kept.end(), [&](const std::string& k) { return StandsInFor(k, line); }) ||
            LeftOut(leftOut, line))
            continue;
        for (; next < blocks.size() && !blocks[next].at.empty() && blocks[next].at <= line; ++next)
            for (const std::string& row : blocks[next].rows) text += row + "\n";
        text += line + "\n";
    }
    for (; next < blocks.size(); ++next)
        for (const std::string& row : blocks[next].rows) text += row + "\n";
    return text;
}

}  // namespace

void WriteManifestSection(const std::string& file, const std::string& heading, const std::string& lines) {
    std::ifstream in(file);
    std::string opening, row, current;
    std::map<std::string, std::string> sections;
    while (std::getline(in, row)) {
        if (row.starts_with("# == ")) current = row;
        if (current.empty()) opening += row + "\n";
        else if (row != current) sections[current] += row + "\n";
    }
    in.close();
    sections[heading] = KeepingHandBlocks(sections[heading], lines);
    std::ofstream out(file);
    out << opening;
    for (const auto& [name, text] : sections) out << name << "\n" << text;
}

const PictureMark* MarkHolding(const PictureText& read, int readWidth, int readHeight, const TexelBox& box, int width,
                               int height) {
    if (readWidth <= 0 || readHeight <= 0 || width <= 0 || height <= 0) return nullptr;
    const float cx = (box.left + box.right) * 0.5f * static_cast<float>(readWidth) / static_cast<float>(width);
    const float cy = (box.top + box.bottom) * 0.5f * static_cast<float>(readHeight) / static_cast<float>(height);
    // A small mark may lie inside a larger one: of those round the middle, the one nearest the box's
    // size.
    const float size = (box.right - box.left) * (box.bottom - box.top) * static_cast<float>(readWidth) *
                       static_cast<float>(readHeight) / (static_cast<float>(width) * static_cast<float>(height));
    const PictureMark* found = nullptr;
    float nearest = 0.0f;
    for (const PictureMark& mark : read.marks)
        if (cx >= static_cast<float>(mark.box.x) && cx <= static_cast<float>(mark.box.Right()) &&
            cy >= static_cast<float>(mark.box.y) && cy <= static_cast<float>(mark.box.Bottom())) {
            const float apart = std::fabs(static_cast<float>(mark.box.width * mark.box.height) - size);
            if (!found || apart < nearest) found = &mark, nearest = apart;
        }
    return found;
}

std::string AreaKey(const ClickArea& a) { return std::to_string(a.menu) + "/" + std::to_string(a.id); }

Anchors AnchorsFrom(const GUIRect& box, const GUIRect& doubled) {
    auto along = [](float a0, float a1, float b0, float b1) {
        const float eps = 0.002f;
        if (std::fabs((b1 - b0) - (a1 - a0)) < eps) return eAnchor::FIXED;
        if (std::fabs((b0 + b1) - (a0 + a1)) < 2.0f * eps) return eAnchor::CENTRE;
        return eAnchor::TOP_LEFT;
    };
    // y runs upward: the top edge is the anchored one.
    return Anchors{along(box.left, box.right, doubled.left, doubled.right),
                   along(-box.top, -box.bottom, -doubled.top, -doubled.bottom)};
}

void cClickAreaFits::AddFit(cTexture* texture, const Rect& rect, const std::string& key) {
    int w = 0, h = 0;
    const std::string path = PathOf(texture);
    if (path.empty() || !cDrawnFrame::TextureSize(texture, &w, &h)) return;
    Fit& fit = m_fits[Lower(path)];
    m_paths[Lower(path)] = path;
    fit.width = w;
    fit.height = h;
    fit.areas.push_back(rect);
    fit.keys.push_back(key);
}

void cClickAreaFits::Add(const cDrawnFrame& frame, const ClickArea& a, const std::string& label,
                         const std::vector<ClickArea>* others, const ActsOnClick& acts) {
    const std::vector<int> own = frame.EntriesOf(a.component);
    const std::vector<D3DXVECTOR2> corners = Corners(a);
    auto texelRect = [&](int entry, Rect* rect) { return TexelRect(frame, entry, a.component, a.area, rect); };
    // The area in a picture's texels, clipped to it, once per picture and place.
    auto clipped = [&](const cDrawnFrame::Top& top, std::vector<Mark>& into, const std::string& text) {
        Rect rect{};
        int w = 0, h = 0;
        if (top.entry < 0 || !cDrawnFrame::TextureSize(top.texture, &w, &h) || !texelRect(top.entry, &rect)) return;
        rect.left = std::max(0.0f, rect.left);
        rect.top = std::max(0.0f, rect.top);
        rect.right = std::min(static_cast<float>(w), rect.right);
        rect.bottom = std::min(static_cast<float>(h), rect.bottom);
        const std::string path = PathOf(top.texture);
        const std::string key = (text.empty() ? "clear|" : "mark|") + Lower(path) + "|" + std::to_string(Round(rect.left)) +
                                "|" + std::to_string(Round(rect.top));
        if (path.empty() || rect.right <= rect.left || rect.bottom <= rect.top || !m_marked.insert(key).second) return;
        Mark mark{path, w, h, rect, text};
        if (a.component->IsRotated() && !text.empty()) {
            mark.turned = true;
            for (int i = 0; i < 3; ++i)
                if (!frame.ToTexel(top.entry, corners[static_cast<size_t>(i)], &mark.corners[i])) mark.turned = false;
        }
        into.push_back(mark);
    };
    const std::vector<D3DXVECTOR2> probes = ProbePoints(a);
    const bool hotspot = dynamic_cast<cHotspot*>(a.component) && !FacedByText(a.component, probes.front());
    // Holes and marks belong to the state where the area takes clicks; woken alone, it gives its size.
    const std::vector<ClickArea> none;
    const cClickRouting routing(others ? *others : none, acts);
    if (others) {
        const int self = routing.IndexOf(a.component);
        if (self >= 0 && !routing.Acts(static_cast<size_t>(self))) return;
    }
    if (others && (!own.empty() || hotspot)) {
        std::set<const cTexture*> mine;
        for (int e : own) mine.insert(frame.Entry(e).texture);
        // Every picture of the same menu drawn over the area (over its own picture, or over the decor
        // its mark lies on), whether it hides the area now or has its hole already: what another menu
        // draws there takes the click there too.
        std::set<int> over;
        for (const D3DXVECTOR2& probe : probes) {
            const int base = !own.empty() ? own.back() : frame.AtDecor(probe).entry;
            if (base < 0) continue;
            for (int entry : frame.Over(probe, base)) {
                iGUIComponent* owner = frame.Owner(entry);
                if (owner && owner != a.component && !mine.count(frame.Entry(entry).texture) &&
                    owner->GetMenu() == a.component->GetMenu())
                    over.insert(entry);
            }
        }
        // A picture whose own component takes the click keeps its own area; a turned one is left whole.
        for (int entry : over) {
            iGUIComponent* owner = frame.Owner(entry);
            std::vector<GUIRect> pieces = {a.area};
            // Asleep now, or passed by (a found object, one not asked for yet), it is the decor over
            // the area. Of two targets of a kind, the one offered the click first keeps its area.
            // Else a target over a smaller one shows the smaller one whole (a click there reaches
            // both); over a larger one it keeps its own area. Pieces on a pile or on their way are
            // the puzzle's and the flights'.
            const int theirs = routing.IndexOf(owner);
            if (theirs >= 0 && routing.Acts(static_cast<size_t>(theirs))) {
                const ClickArea& them = (*others)[static_cast<size_t>(theirs)];
                if (a.component->IsRotated() || owner->IsRotated() || Moving(owner) || OnOnePile(them, a)) continue;
                if (SameEvent(owner, a.component) ? them.rank < a.rank : Extent(them.area) <= Extent(a.area))
                    pieces = Without(a.area, them.area);
            }
            for (const GUIRect& piece : pieces) {
                Rect rect{};
                int w = 0, h = 0;
                if (!cDrawnFrame::TextureSize(frame.Entry(entry).texture, &w, &h) ||
                    !TexelRect(frame, entry, a.component, piece, &rect))
                    continue;
                // A scrolling picture repeats: the hole falls where the texels are.
                if (frame.Entry(entry).addressMode == D3DTADDRESS_WRAP) {
                    const float dx = std::floor(rect.left / float(w)) * float(w), dy = std::floor(rect.top / float(h)) * float(h);
                    rect = Rect{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
                }
                rect = Rect{std::max(0.0f, rect.left), std::max(0.0f, rect.top), std::min(float(w), rect.right),
                            std::min(float(h), rect.bottom)};
                const std::string path = PathOf(frame.Entry(entry).texture);
                const std::string key = "clear|" + Lower(path) + "|" + std::to_string(Round(rect.left)) + "|" +
                                        std::to_string(Round(rect.top)) + "|" + std::to_string(Round(rect.right)) + "|" +
                                        std::to_string(Round(rect.bottom));
                if (path.empty() || rect.right - rect.left < 1.0f || rect.bottom - rect.top < 1.0f ||
                    !m_marked.insert(key).second)
                    continue;
                m_clears.push_back(Mark{path, w, h, rect, ""});
                // Once the target under the hole is taken, the decor under it shows there what the hole cut.
                const D3DXVECTOR2 middle((piece.left + piece.right) * 0.5f, (piece.top + piece.bottom) * 0.5f);
                const cDrawnFrame::Top under = own.empty() ? cDrawnFrame::Top{} : frame.Below(middle, entry, a.component);
                Rect source{}, target{};
                int uw = 0, uh = 0;
                if (under.entry >= 0 && cDrawnFrame::TextureSize(under.texture, &uw, &uh) &&
                    frame.Entry(under.entry).addressMode != D3DTADDRESS_WRAP &&
                    frame.Entry(entry).addressMode != D3DTADDRESS_WRAP &&
                    TexelRect(frame, entry, a.component, piece, &source) &&
                    TexelRect(frame, under.entry, a.component, piece, &target) && !PathOf(under.texture).empty())
                    m_patches.push_back(Patch{Mark{PathOf(under.texture), uw, uh, target, ""}, Mark{path, w, h, source, ""}});
            }
        }
    }
    if (!own.empty()) {
        // Where the area reaches past its pictures' boxes, a mark in the decor under it.
        for (const D3DXVECTOR2& probe : ProbePoints(a, true))
            if (others && std::none_of(own.begin(), own.end(), [&](int e) { return frame.Holds(e, probe); }))
                clipped(frame.AtDecor(probe), m_marks, label);
        Rect rect{};
        if (!m_sizes || !texelRect(own.front(), &rect)) return;
        AddFit(frame.Entry(own.front()).texture, rect, AreaKey(a));
        // A button's other looks keep the same box.
        if (auto* button = dynamic_cast<cButton*>(a.component)) {
            const D3DXVECTOR2 centre = a.component->GetCenter();
            for (int look = 0; look < 2; ++look) {
                if (look == 0) button->OnHover(centre.x, centre.y);
                else button->OnHold(centre.x, centre.y);
                const std::vector<SpriteDrawEntry*> drawn = Submitted(a.component);
                if (!drawn.empty() && drawn.front()->texture != frame.Entry(own.front()).texture)
                    AddFit(drawn.front()->texture, rect, AreaKey(a));
            }
        }
        return;
    }
    // No picture of its own: a mark in each picture of the decor that lies on top at its probes.
    if (!hotspot || !others) return;
    for (const D3DXVECTOR2& probe : probes) clipped(frame.AtDecor(probe), m_marks, label);
}

std::string cClickAreaFits::ManifestLines(const twtools::SampleManifest& manifest,
                                          const std::map<std::string, Anchors>& anchors,
                                          std::vector<std::string>* unknown) const {
    auto find = [&](const std::string& path) -> const twtools::SampleFile* {
        for (const twtools::SampleFile& f : manifest.files)
            if (f.kind == twtools::eSampleKind::Picture && Lower(f.path) == Lower(path)) return &f;
        return nullptr;
    };
    std::vector<std::string> lines;
    for (const auto& [key, fit] : m_fits) {
        const std::string& path = m_paths.at(key);
        const twtools::SampleFile* file = find(path);
        if (!file) {
            if (unknown) unknown->push_back(path);
            continue;
        }
        Rect all = fit.areas.front();
        for (const Rect& r : fit.areas) {
            all.left = std::min(all.left, r.left);
            all.top = std::min(all.top, r.top);
            all.right = std::max(all.right, r.right);
            all.bottom = std::max(all.bottom, r.bottom);
        }
        // A box that does not reach over the area grows by powers of two, as the texture does: from
        // its anchored edge, or both ways about its centre. Components that share a picture grow it
        // as the first one does.
        Anchors anchor;
        for (const std::string& key : fit.keys)
            if (auto it = anchors.find(key); it != anchors.end()) {
                anchor = it->second;
                break;
            }
        // An area that reaches past the box by no more than the probes' slack needs no growth (a
        // hit rectangle scaled from the box would chase it for ever).
        auto grow = [](eAnchor how, int size, float* low, float* high) {
            const float slack = kSlack * (*high - *low);
            float need = *high - slack;
            if (how == eAnchor::FIXED) return size;
            if (how == eAnchor::CENTRE) need = 2.0f * (std::max(size * 0.5f - *low, *high - size * 0.5f) - slack);
            const int grown = PowerOfTwo(std::max(size, Round(need)));
            if (how == eAnchor::CENTRE) {
                *low += (grown - size) * 0.5f;
                *high += (grown - size) * 0.5f;
            }
            return grown;
        };
        const int width = grow(anchor.x, fit.width, &all.left, &all.right);
        const int height = grow(anchor.y, fit.height, &all.top, &all.bottom);
        const int pad[4] = {std::clamp(Round(all.left), 0, width - 1), std::clamp(Round(all.top), 0, height - 1),
                            std::clamp(width - Round(all.right), 0, width - 1),
                            std::clamp(height - Round(all.bottom), 0, height - 1)};
        if (pad[0] + pad[2] >= width || pad[1] + pad[3] >= height) {
            if (unknown) unknown->push_back(path + " (its area lies outside its box)");
            continue;
        }
        // Every fitted picture is written, margins or not: a fitted shape fills its box to the edges.
        char line[512];
        std::snprintf(line, sizeof line, "fit %s %d %d pad=%d,%d,%d,%d", file->path.c_str(), width, height, pad[0], pad[1],
                      pad[2], pad[3]);
        std::string text = line;
        lines.push_back(text);
    }
    // A rectangle of a texture in the pixels of the picture it is made from.
    auto inPicture = [](const Mark& m, const twtools::SampleFile& file, int* out) {
        const float sx = static_cast<float>(file.width) / static_cast<float>(m.width);
        const float sy = static_cast<float>(file.height) / static_cast<float>(m.height);
        out[0] = Round(m.rect.left * sx);
        out[1] = Round(m.rect.top * sy);
        out[2] = std::max(1, Round(m.rect.right * sx) - out[0]);
        out[3] = std::max(1, Round(m.rect.bottom * sy) - out[1]);
    };
    for (const Patch& p : m_patches) {
        const twtools::SampleFile* target = find(p.target.path);
        const twtools::SampleFile* source = find(p.source.path);
        if (!target || !source || target->jpg) continue;
        int t[4], s[4];
        inPicture(p.target, *target, t);
        inPicture(p.source, *source, s);
        std::ostringstream line;
        line << "patch " << target->path << " " << t[0] << " " << t[1] << " " << t[2] << " " << t[3] << " " << source->path
             << " " << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
        lines.push_back(line.str());
    }
    std::vector<const Mark*> all;
    for (const Mark& m : m_clears) all.push_back(&m);
    for (const Mark& m : m_marks) all.push_back(&m);
    for (const Mark* mark : all) {
        const Mark& m = *mark;
        const twtools::SampleFile* file = find(m.path);
        if (!file) {
            if (unknown) unknown->push_back(m.path);
            continue;
        }
        // The texture is the picture stretched to powers of two.
        const float sx = static_cast<float>(file->width) / static_cast<float>(m.width);
        const float sy = static_cast<float>(file->height) / static_cast<float>(m.height);
        int x = Round(m.rect.left * sx), y = Round(m.rect.top * sy);
        int w = std::max(1, Round(m.rect.right * sx) - x), h = std::max(1, Round(m.rect.bottom * sy) - y);
        std::string turn;
        D3DXVECTOR2 c[3];
        for (int i = 0; i < 3; ++i) c[i] = D3DXVECTOR2(m.corners[i].x * sx, m.corners[i].y * sy);
        const D3DXVECTOR2 across = c[1] - c[0], down = c[2] - c[0];
        const double degrees = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
        // Turned by less than a degree, the upright box (cut to the picture) shows the area as well.
        if (m.turned && std::fabs(degrees) >= 1.0) {
            // The turned box from its corners in the picture's pixels: its sides, its middle, its angle.
            const float fw = std::hypot(across.x, across.y), fh = std::hypot(down.x, down.y);
            const D3DXVECTOR2 middle = c[0] + (across + down) * 0.5f;
            w = std::max(1, Round(fw));
            h = std::max(1, Round(fh));
            x = Round(middle.x - fw * 0.5f);
            y = Round(middle.y - fh * 0.5f);
            char text[32];
            std::snprintf(text, sizeof text, " turn=%.1f", degrees);
            turn = text;
        }
        std::ostringstream line;
        line << (m.label.empty() ? "clear " : "mark ") << file->path << " " << x << " " << y << " " << w << " " << h;
        if (!m.label.empty()) line << turn << " " << m.label;
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

std::string DebugArea(const cDrawnFrame& frame, const ClickArea& a) {
    char buf[512];
    iGUIComponent* c = a.component;
    std::snprintf(buf, sizeof buf, "pos %.4f %.4f size %.4f %.4f off %.4f %.4f hit %d area %.4f %.4f %.4f %.4f rot %d vis %d en %d alpha %.2f/%.2f",
                  c->GetPosition().x, c->GetPosition().y, c->GetSize().x, c->GetSize().y, c->GetOffset().x,
                  c->GetOffset().y, c->HasHitRect(), a.area.left, a.area.top, a.area.right, a.area.bottom, c->IsRotated(),
                  c->IsVisible(), c->IsEnabled(), c->GetAlpha(), c->GetFinalAlpha());
    std::string text = buf;
    for (const D3DXVECTOR2& p : ProbePoints(a, true)) {
        const cDrawnFrame::Top top = frame.At(p);
        D3DXVECTOR2 t(0, 0);
        if (top.entry >= 0) frame.ToTexel(top.entry, p, &t);
        std::snprintf(buf, sizeof buf, " | probe %.4f %.4f top %d owner %d tex %s texel %.1f %.1f argb %08x", p.x, p.y,
                      top.entry, top.owner ? top.owner->GetId() : -1, PathOf(top.texture).c_str(), t.x, t.y,
                      (unsigned)top.texel);
        text += buf;
    }
    for (int e : frame.EntriesOf(c)) {
        const SpriteDrawEntry& d = frame.Entry(e);
        int w = 0, h = 0;
        cDrawnFrame::TextureSize(d.texture, &w, &h);
        std::snprintf(buf, sizeof buf, " | entry %.4f %.4f %.4f %.4f tex %s %dx%d col %08x uv1 %.2f %.2f uv2 %.2f %.2f",
                      d.left, d.top, d.right, d.bottom, PathOf(d.texture).c_str(), w, h, (unsigned)d.colour, d.uv1.x, d.uv1.y, d.uv2.x, d.uv2.y);
        text += buf;
    }
    return text;
}
}  // namespace twtest

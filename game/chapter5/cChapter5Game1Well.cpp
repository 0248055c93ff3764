// The hub's dark well: a fixed window onto a shaft taller than it, scrolled by two controls on the
// rope, lit by the candle, with a hint that first scrolls the shaft to the object it points at.
#include <algorithm>
#include <cmath>

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game1.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G1 = cChapter5Game1;

// Handed to the scene builder as the folder for the well menu's rows.
const wchar_t kFolder[] = L"data/chapter5/game1/";
// HangCandle hangs the candle only when the held item matches this picture; any other item is
// turned away.
const wchar_t kCandleIcon[] = L"data/chapter5/game1/candleu.png";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Game1";
// Passed to LogErrorWithEvents with kModule from the null-component, out-of-range-tag and
// failed-hint paths below.
constexpr int kLineCropNull = 34;
constexpr int kLineClipNull = 122;
constexpr int kLineTooManyElements = 640;
constexpr int kLineHintNoObject = 1711;
constexpr int kLineHintNoMenu = 1718;

// The middle 62.5 % of a tile's width is shown.
constexpr float kCropShare = 0.625f;
// Half of what the crop removes, (1 - 0.625) / 2: a 512-pixel tile keeps 320 pixels, texture u
// from 0.1875 to 0.8125, and moves 96 pixels right so the kept middle stays where it was.
constexpr float kCropEdge = 0.1875f;
// The top tile starts this many pixels above the window.
constexpr int kTopTileAbove = 119;
// The rope swings about this point between these angles.
const D3DXVECTOR2 kRopePivot{0.1164f, 0.5705f};
// StartSway gets -kSwing and kSwing as the bounds for every rope part.
constexpr float kSwing = 0.015f;
// The candle's cross-fade; the lit darkness's alpha factor.
constexpr float kCandleFade = 1.0f;
// Pushed onto the darkness as an alpha factor once the candle's fade is over; the flicker then
// sets the darkness's alpha each frame.
constexpr float kLitDarkness = 0.2f;
constexpr float kRopeSoundFade = 1.0f;
// Fade arguments for stopping the rope sound and for switching to the well's ambience.
constexpr float kAmbienceFade = 0.1f;
// The hint points beside the root and the compass rose (pixels).
constexpr int kRoseHintX = 8;
// Together with kRoseHintX, converted to world size and added to the rose's centre when the hint
// scroll ends.
constexpr int kRoseHintY = -3;
// The root's hint scroll goes a little deeper.
constexpr float kRootScrollExtra = 0.08f;
// Task-list rows carry ids from here up; lower ids are the hint button's.
constexpr int kFirstTaskRowId = 100;

// ---- the well menu ----

constexpr ObjectRow WellObject(int id, int group, const wchar_t* name, const wchar_t* picture, const wchar_t* found,
                               int tag) {
    // Most well objects have no found picture; the map piece alone gets one.
    return Highlighted(ObjectRow{.id = id, .group = group, .picture = picture, .found = found, .name = name, .tag = tag});
}

// Each row's tag indexes m_offsets and m_sizes and must match the same id's tag in kWellElements
// (4 to 10 here). The map piece and the frog belong to GROUP_LIST, the rest to GROUP_WELL.
constexpr ObjectRow kWellObjects[] = {
    WellObject(250, G1::GROUP_WELL, L"spade", L"spade.png", nullptr, 4),
    WellObject(251, G1::GROUP_WELL, L"star", L"star.png", nullptr, 5),
    WellObject(G1::MAP_PIECE, GROUP_LIST, L"pmap", L"mapc.png", L"mapu.png", 6),
    WellObject(253, G1::GROUP_WELL, L"acoin", L"acoin.png", nullptr, 7),
    Piece(WellObject(254, G1::GROUP_WELL, L"star", L"star1.png", nullptr, 8), 251),
    WellObject(255, GROUP_LIST, L"frog", L"frog1.png", nullptr, 9),
    WellObject(G1::ROOT, G1::GROUP_WELL, L"troot", L"troot.png", nullptr, 10),
};
// A row of its own, built after the bonus picture, with tag 12.
constexpr ObjectRow kWellRose[] = {
    WellObject(G1::COMPASS_ROSE, G1::GROUP_WELL, L"mapcompass", L"wrose.png", nullptr, 12),
};

// The element of each tag: its centre in pixels from the window's top-left corner at scroll 0 (the
// objects and the well's bonus picture) and the scale of its hit area (1: its box).
struct WellElement {
    int id;
    int tag;
    int x, y;
    // LayoutWell calls SetHitRectScaled only when either factor differs from 1.
    Point hitScale;
};
// Nine entries with tags 4 to 12; tags 0 to 3 are the tiles. Most centres lie below the 344-pixel
// window: the map piece at 1204 can be seen only after scrolling, e.g. at the deepest scroll of
// 955 the window spans 955 to 1299.
constexpr WellElement kWellElements[] = {
    {250, 4, 135, 448, {0.7f, 0.7f}},   {251, 5, 303, 1039, {1.0f, 1.0f}}, {252, 6, 260, 1204, {1.0f, 0.62f}},
    {253, 7, 163, 1140, {1.0f, 1.0f}},  {254, 8, 188, 1186, {1.0f, 1.0f}}, {255, 9, 322, 677, {0.85f, 0.8f}},
    {256, 10, 152, 619, {0.95f, 0.75f}}, {257, 11, 218, 1064, {0.65f, 0.65f}}, {258, 12, 186, 1135, {1.0f, 1.0f}},
};

// The flame's particle preset; UpdateFlameAndFlicker moves its emit point onto the rope end every
// frame.
const EmitterSpec kFlame{L"data/ui/flare.png", {0.01f, 0.01f},    {0.0f, 0.0f},     {0.9f, 1.2f}, {0.04f, 0.06f},
                         {0.005f, 0.005f},     {-0.001f, 0.025f}, {0.001f, 0.035f}, {0.2f, 0.2f}, 0.0f,
                         15,                   0,                 {1.0f, 1.0f},     {0.0f, 0.0f}, {0.0f, 0.7f},
                         256,                  false};
const EmitterRow kFlameRow{.preset = &kFlame};

// Both controls share this place and size; only their hit rectangles and events differ.
constexpr Point kControlAt{-0.0787f, 0.2107f};
constexpr Point kControlSize{0.18f, 0.39f};
// The hold event goes in by hand because Hotspot takes only the click and hover events.
constexpr ComponentSpec Control(int id, int click, int hover, int hold, Rect hit) {
    ComponentSpec row = Hit(Hotspot(id, 1000, kControlAt, kControlSize, click, hover), hit);
    row.hold = hold;
    return row;
}
// Placed at the origin, since LayoutWell moves each tile; tag is the tile's element index, 0 to 3.
constexpr ComponentSpec Tile(int id, const wchar_t* picture, int tag) {
    return Tagged(Picture(id, 0, picture, {0.0f, 0.0f}), tag);
}
// A black, screen-sized, hidden backdrop carrying the EV_WELL_BACKDROP_HOLD event.
constexpr ComponentSpec kBackdrop{.id = G1::WELL_BACKDROP, .colour = COLOUR_BLACK, .hold = EV_WELL_BACKDROP_HOLD,
                                  .hidden = true, .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN};
// The plain rope carries TAG_ITEM_TARGET and the item-target hover, so a held item can be used on
// it; its click raises EV_WELL_ROPE_CLICK.
constexpr ComponentSpec kPlainRope{.id = G1::PLAIN_ROPE, .pictures = {L"wrope.png"}, .click = EV_WELL_ROPE_CLICK,
                                   .hover = EV_ITEM_TARGET_HOVER, .tag = TAG_ITEM_TARGET, .setTag = true,
                                   .at = {0.0856f, 0.332f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
                                   .hit = {0.0895f, 0.3377f, 0.1703f, -0.0491f}};
// 344 pixels high, the same as WINDOW_HEIGHT.
constexpr ComponentSpec kDarkness{.id = G1::DARKNESS, .pictures = {L"darkness.png"}, .at = {-0.182f, 0.332f},
                                  .sizeMode = SIZE_PIXELS, .size = {324.0f, 344.0f}};
constexpr ComponentSpec kClose{.id = G1::WELL_CLOSE, .kind = KIND_BUTTON,
                               .pictures = {L"data/mainmenu/travelback0.png", L"data/mainmenu/travelback1.png",
                                            L"data/mainmenu/travelback2.png"},
                               .click = EV_CLOSEUP_CLOSE, .filter = true, .at = {0.0722f, -0.3454f},
                               .sizeMode = SIZE_N};
// Used to build the second horizontal border from the same picture, mirrored.
constexpr ComponentSpec FlippedVertically(ComponentSpec row) {
    row.flipVertical = true;
    return row;
}

// The two middle-tile rows (ids 20 and 21, tags 1 and 2) match MIDDLE_TILES; BuildWell gives the
// bottom tile tag 1 + m_middleTiles, which is 3 here. Changing the tile count means changing these
// rows and tags together, within MAX_ELEMENTS.
const ComponentRow kWellRows[] = {
    {.base = kBackdrop},
    {.base = Tile(G1::WELL_TOP_TILE, L"wback0.png", 0)},
    {.base = Tile(G1::WELL_MIDDLE_TILE, L"wback1.png", 1)},
    {.base = Tile(G1::WELL_MIDDLE_TILE + 1, L"wback1.png", 2)},
    {.base = Tile(G1::WELL_BOTTOM_TILE, L"wback2.png", 3)},
    {.objects = kWellObjects},
    {.base = Tagged(Picture(G1::WELL_BONUS_SPOT, BONUS_SPOT_LAYER_GAME0, L"hint.png", {0.0f, 0.0f}), 11)},
    {.objects = kWellRose},
    {.base = kPlainRope},
    {.base = Hidden(Unfiltered(Picture(G1::CANDLE_ROPE, 0, L"wrope1.png", {0.0856f, 0.332f})))},
    {.base = Control(G1::UP_CONTROL, EV_WELL_UP_CLICK, EV_WELL_UP_HOVER, EV_WELL_UP_HOLD,
                     {0.096f, 0.3281f, 0.1503f, 0.2053f})},
    {.base = Control(G1::DOWN_CONTROL, EV_WELL_DOWN_CLICK, EV_WELL_DOWN_HOVER, EV_WELL_DOWN_HOLD,
                     {0.096f, 0.0741f, 0.1503f, -0.0625f})},
    {.base = Centred(Hotspot(G1::ROPE_END, 1000, {0.101f, 0.0298f}, {0.05f, 0.05f}, 0, 0))},
    Emitter(G1::FLAME, KIND_PARTICLES, 0, &kFlameRow),
    {.base = kDarkness},
    {.base = Picture(5, 0, L"wborder0.png", {0.4378f, 0.4917f})},
    {.base = Picture(6, 0, L"wborder0.png", {-0.1838f, 0.4936f})},
    {.base = Picture(7, 0, L"wborder1.png", {-0.3589f, -0.3262f})},
    {.base = FlippedVertically(Picture(8, 0, L"wborder1.png", {-0.3589f, 0.3435f}))},
    {.base = kClose},
};

// The handle through which this file looks up well components by id with Part, and fades or sets
// alpha by id.
constexpr cSceneMenu kWell{MENU_CHAPTER5_WELL};

// Null when the flame component is missing or isn't a particle emitter; every caller checks.
cParticleEmitter* Flame() { return iGUIComponent::AsParticleEmitter(kWell.Part(G1::FLAME)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Arithmetic

int cChapter5Game1::ScrollLimitPixels(int middleTiles) {
    // The shaft reaches 393 + 2 × 256 + 394 = 1299 pixels below the window's top; less the
    // 344-pixel window, that is 955.
    return TOP_TILE_SHOWN + middleTiles * MIDDLE_TILE_HEIGHT + BOTTOM_TILE_SHOWN - WINDOW_HEIGHT;
}

// y grows upward, so the element's bottom is top - height. E.g. window 0 to -344, top 50 and
// height 100: the bottom -50 is inside, cutTop = 50 / 100 = 0.5, cutBottom = 0, the top becomes 0
// and the height 50.
cChapter5Game1::Clip cChapter5Game1::ClipSpan(float top, float height, float windowTop, float windowBottom) {
    const float bottom = top - height;
    // A zero or negative height is never shown and never divides.
    if (height <= 0.0f) return Clip{false, 0.0f, 0.0f, top, height};
    // Wholly inside: shown uncut.
    if (top <= windowTop && bottom >= windowBottom) return Clip{true, 0.0f, 0.0f, top, height};
    const auto within = [&](float y) { return y >= windowBottom && y <= windowTop; };
    const bool spans = top >= windowTop && bottom <= windowBottom;
    // Neither edge inside and not spanning the window means wholly outside.
    if (!within(top) && !within(bottom) && !spans) return Clip{false, 0.0f, 0.0f, top, height};
    const float cutTop = std::max(top - windowTop, 0.0f) / height;
    const float cutBottom = std::max(windowBottom - bottom, 0.0f) / height;
    // An element spanning the whole window is cut on both sides.
    return Clip{true, cutTop, cutBottom, std::min(top, windowTop), (1.0f - cutTop - cutBottom) * height};
}

// The ramp factor is min(rampElapsed, 1 second), used directly as a share of ROPE_SPEED. When
// braking it is scaled again by 1 - brakeElapsed, and after more than a second the state drops to
// idle.
cChapter5Game1::RopeStep cChapter5Game1::StepRope(int state, float rampElapsed, float brakeElapsed, float frameTime,
                                                  float accumulator) {
    RopeStep step{state, accumulator, 0, false};
    const float ramp = std::min(rampElapsed, RAMP_SECONDS);
    float brake = 1.0f;
    if (state == 2) {
        step.braking = true;
        if (brakeElapsed > RAMP_SECONDS) {
            brake = 0.0f;
            step.state = 0;
        } else {
            brake = 1.0f - brakeElapsed;
        }
    }
    // E.g. moving with rampElapsed 0.5 and a frame of 0.016 s: 0.5 × 0.016 × 120 = 0.96, so no
    // pixel moves yet and the 0.96 carries into the next frame.
    step.accumulator += brake * frameTime * ramp * ROPE_SPEED;
    if (step.accumulator >= 1.0f) {
        step.pixels = static_cast<int>(step.accumulator);
        // The whole accumulator is reset, so 1.7 moves one pixel and the 0.7 is lost.
        step.accumulator = 0.0f;
    }
    return step;
}

// The first term runs from 0 to 0.25 and the second from 0 to 0.75, so the alpha stays within 0 to
// 1; at t = 0 it is 0.125 + 0.75 = 0.875.
float cChapter5Game1::FlickerAlpha(float t) {
    return 0.125f * (std::sin(20.0f * t) + 1.0f) + 0.375f * (std::cos(5.0f * t) + 1.0f);
}

// One second per world unit of distance, never under 0.25 s: 0 to 1.2 takes 1.2 s, while 0.1 to
// 0.2 takes 0.25 s.
float cChapter5Game1::HintScrollSeconds(float start, float target) {
    return std::max(std::fabs(start - target), HINT_SCROLL_LEAST);
}

float cChapter5Game1::HintScrollAt(float start, float target, float elapsed, float duration) {
    // A zero duration jumps straight to the target.
    const float s = duration > 0.0f ? EaseValue(elapsed / duration, EASE_CUBIC_IN_OUT, 1.0f) : 1.0f;
    return (1.0f - s) * start + s * target;
}

// The pixel y is negated because world y grows upward while screen pixels count down.
D3DXVECTOR2 cChapter5Game1::GetWellWindowCenter() { return GetScreenOriginWorld() + PixelsToWorldSize(470, -300); }

// ---------------------------------------------------------------------------------------------
// Building and layout

void cChapter5Game1::BuildWell() {
    // Without the menu nothing is built and every offset stays zero.
    cGUIMenu* menu = m_kit.AddMenu(MENU_CHAPTER5_WELL);
    if (!menu) return;
    menu->SetForwardInputOrder(false);
    const cSceneBuilder builder(kFolder, &m_manager, EV_OBJECT_CLICKED);
    builder.Build(MENU_CHAPTER5_WELL, kWellRows);

    m_windowCenter = GetWellWindowCenter();
    m_windowSize = PixelsToWorldSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    // Top-left = centre + (-w/2, +h/2), since world y grows upward.
    m_windowTopLeft = m_windowCenter + D3DXVECTOR2(-m_windowSize.x / 2.0f, m_windowSize.y / 2.0f);
    m_scrollX = 0.0f;
    m_scrollY = 0.0f;

    // The tiles, one under the other.
    StoreElement(0, kWell.Part(WELL_TOP_TILE), PixelsToWorldSize(0, kTopTileAbove));
    // The first middle tile begins 393 pixels below the window's top, the second at 649 and the
    // bottom tile at 905, while the top tile starts 119 pixels above the window.
    int depth = TOP_TILE_SHOWN;
    for (int i = 0; i < m_middleTiles; ++i) {
        StoreElement(1 + i, kWell.Part(WELL_MIDDLE_TILE + i), PixelsToWorldSize(0, -depth));
        depth += MIDDLE_TILE_HEIGHT;
    }
    StoreElement(1 + m_middleTiles, kWell.Part(WELL_BOTTOM_TILE), PixelsToWorldSize(0, -depth));
    // Negative by convention: m_scrollY runs from 0 down the shaft to -m_scrollLimit, the world
    // height of 955 pixels.
    m_scrollLimit = -PixelsToWorldSize(0, ScrollLimitPixels(m_middleTiles)).y;

    // The objects by their centres; the whole picture is kept for the flight.
    for (const WellElement& e : kWellElements) {
        iGUIComponent* c = kWell.Part(e.id);
        if (!c) continue;
        const D3DXVECTOR2 size = c->GetSize();
        // The pixel table gives centres; half the width left and half the height up turns each one
        // into the top-left offset that PlaceElement adds.
        StoreElement(e.tag, c, PixelsToWorldSize(e.x, -e.y) + D3DXVECTOR2(-size.x / 2.0f, size.y / 2.0f));
        // Saved before any clipping so RestoreWellObject can bring back the whole picture, e.g.
        // for a found object's flight.
        c->SaveState();
    }
    LayoutWell();
}

// Out-of-range tags are logged; a null component leaves the tag's previous offset and size in
// place.
void cChapter5Game1::StoreElement(int tag, iGUIComponent* component, const D3DXVECTOR2& offset) {
    if (tag < 0 || tag >= MAX_ELEMENTS) {
        LogErrorWithEvents(kModule, kLineTooManyElements);
        return;
    }
    if (!component) return;
    m_offsets[tag] = offset;
    m_sizes[tag] = component->GetSize();
}

void cChapter5Game1::PlaceElement(int tag, iGUIComponent* component) {
    if (!component || tag < 0 || tag >= MAX_ELEMENTS) return;
    component->SetPosition(m_windowTopLeft + D3DXVECTOR2(m_scrollX, m_scrollY) + m_offsets[tag]);
    // Resetting to the stored full size before every crop and clip keeps those cuts from
    // compounding from frame to frame.
    component->SetSize(m_sizes[tag].x, m_sizes[tag].y);
}

// For each tile: place it, reset its UVs, crop, then clip. The clip must come last, since it works
// on the cropped size and position and keeps the u values the crop set.
void cChapter5Game1::LayoutWell() {
    const auto tile = [this](int tag, int id) {
        iGUIComponent* c = kWell.Part(id);
        if (!c) return;
        PlaceElement(tag, c);
        c->GetAnimator()->ResetUV();
        CropWellTile(c);
        ClipToWellWindow(c);
    };
    tile(0, WELL_TOP_TILE);
    for (int i = 0; i < m_middleTiles; ++i) tile(1 + i, WELL_MIDDLE_TILE + i);
    tile(1 + m_middleTiles, WELL_BOTTOM_TILE);
    // Found objects stay where they went.
    for (const WellElement& e : kWellElements) {
        iGUIComponent* c = kWell.Part(e.id);
        // Disabled objects are skipped, so a found object is no longer moved or clipped by the
        // scroll.
        if (!c || !c->IsEnabled()) continue;
        PlaceElement(e.tag, c);
        c->GetAnimator()->ResetUV();
        ClipToWellWindow(c);
        if (e.hitScale.x != 1.0f || e.hitScale.y != 1.0f)
            c->SetHitRectScaled(D3DXVECTOR2(e.hitScale.x, e.hitScale.y), true);
    }
}

void cChapter5Game1::CropWellTile(iGUIComponent* component) {
    if (!component) {
        LogErrorWithEvents(kModule, kLineCropNull);
        return;
    }
    // Corners 0 and 1 form the left edge and 2 and 3 the right; corners 1 and 3 sit at v = 0 (top)
    // and 0 and 2 at v = 1 (bottom), the layout ClipToWellWindow relies on.
    component->SetCornerUV(0, D3DXVECTOR2(kCropEdge, 1.0f));
    component->SetCornerUV(1, D3DXVECTOR2(kCropEdge, 0.0f));
    component->SetCornerUV(2, D3DXVECTOR2(1.0f - kCropEdge, 1.0f));
    component->SetCornerUV(3, D3DXVECTOR2(1.0f - kCropEdge, 0.0f));
    const D3DXVECTOR2 size = component->GetSize();
    const D3DXVECTOR2 at = component->GetPosition();
    component->SetSize(size.x * kCropShare, size.y);
    component->SetPosition(D3DXVECTOR2(at.x + size.x * kCropEdge, at.y));
}

void cChapter5Game1::ClipToWellWindow(iGUIComponent* component) {
    if (!component) {
        LogErrorWithEvents(kModule, kLineClipNull);
        return;
    }
    const float windowTop = m_windowTopLeft.y;
    const D3DXVECTOR2 at = component->GetPosition();
    const D3DXVECTOR2 size = component->GetSize();
    // The window's bottom edge is its top minus its world height.
    const Clip clip = ClipSpan(at.y, size.y, windowTop, windowTop - m_windowSize.y);
    component->SetVisible(clip.visible);
    // An element wholly inside keeps its UVs, size and place.
    if (!clip.visible || (clip.cutTop == 0.0f && clip.cutBottom == 0.0f)) return;
    // Only v changes; u keeps the crop's values.
    for (int corner : {1, 3}) component->SetCornerUV(corner, D3DXVECTOR2(component->GetCornerUV(corner).x, clip.cutTop));
    for (int corner : {0, 2})
        component->SetCornerUV(corner, D3DXVECTOR2(component->GetCornerUV(corner).x, 1.0f - clip.cutBottom));
    component->SetSize(size.x, clip.height);
    component->SetPosition(D3DXVECTOR2(at.x, clip.top));
}

// Brings back the saved full state, then places it at the current scroll, without clipping.
void cChapter5Game1::RestoreWellObject(iGUIComponent* component) {
    if (!component) return;
    component->RestoreState();
    const int tag = component->GetTag();
    if (tag < 0 || tag >= MAX_ELEMENTS) return;
    component->SetPosition(m_windowTopLeft + D3DXVECTOR2(m_scrollX, m_scrollY) + m_offsets[tag]);
}

// False when there is no GUI manager.
bool cChapter5Game1::WellShown() const {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    return gui && gui->IsMenuShown(MENU_CHAPTER5_WELL);
}

// ---------------------------------------------------------------------------------------------
// The rope and the light

void cChapter5Game1::StartRopeSwing() {
    // All five parts sway about one pivot with the same bounds, so the candle, the controls and
    // the rope end stay lined up with the rope.
    for (int id : {PLAIN_ROPE, CANDLE_ROPE, UP_CONTROL, DOWN_CONTROL, ROPE_END})
        StartSway(MENU_CHAPTER5_WELL, id, kRopePivot, -kSwing, kSwing);
}

// Puts the dark look back: plain rope enabled and opaque, candle rope hidden, full darkness, flame
// stopped and no flicker.
void cChapter5Game1::SetWellDark() {
    m_flicker = false;
    if (iGUIComponent* rope = kWell.Part(PLAIN_ROPE)) {
        rope->SetEnabled(true);
        rope->ClearAlphaFactors();
        rope->SetAlpha(1.0f);
    }
    if (iGUIComponent* candle = kWell.Part(CANDLE_ROPE)) {
        candle->SetVisible(false);
        candle->SetAlpha(0.0f);
    }
    if (iGUIComponent* darkness = kWell.Part(DARKNESS)) {
        darkness->ClearAlphaFactors();
        darkness->SetAlpha(1.0f);
    }
    if (cParticleEmitter* flame = Flame()) flame->Stop();
}

// The lit look set at once, without the candle's fades; EV_WELL_LIT is posted at once, where
// HangCandle posts it after kCandleFade.
void cChapter5Game1::SetWellLit() {
    if (iGUIComponent* rope = kWell.Part(PLAIN_ROPE)) {
        rope->SetEnabled(false);
        rope->ClearAlphaFactors();
        rope->PushAlphaFactor(0.0f);
    }
    if (iGUIComponent* candle = kWell.Part(CANDLE_ROPE)) {
        candle->SetVisible(true);
        candle->SetAlpha(1.0f);
    }
    if (cParticleEmitter* flame = Flame()) flame->Start();
    m_kit.PostSelf(EV_WELL_LIT, nullptr, -1);
}

// Does nothing unless FLAG_LIT is set; it also unblocks the input that HangCandle blocked.
void cChapter5Game1::WellLitAfterFade() {
    if (!Lit()) return;
    if (iGUIComponent* rope = kWell.Part(PLAIN_ROPE)) {
        rope->ClearAlphaFactors();
        rope->PushAlphaFactor(0.0f);
    }
    if (iGUIComponent* darkness = kWell.Part(DARKNESS)) {
        darkness->ClearAlphaFactors();
        darkness->PushAlphaFactor(kLitDarkness);
    }
    m_flicker = true;
    m_flickerTimer.Reset();
    m_kit.UnblockInput();
}

void cChapter5Game1::OpenWell() {
    // Each opening starts at the top of the shaft with both ropes idle and their accumulators
    // cleared.
    m_scrollY = 0.0f;
    LayoutWell();
    for (Rope* rope : {&m_descent, &m_ascent}) {
        rope->state = 0;
        rope->accumulator = 0.0f;
    }
    if (!Lit() && HintsLeft()) g_eventQueue.PostEvent(EV_OBJECTS_LEFT, nullptr, -1);
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists())
        sound->SwitchAmbience(SOUND_CHAPTER5_WELL_AMBIENCE, kAmbienceFade);
}

void cChapter5Game1::HangCandle() {
    // Nothing happens when the well is already lit or no item is held; a held item other than the
    // candle only resets the click rate.
    if (Lit() || !ProfileHoldsAnItem()) return;
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    // Any other item goes back to the bar.
    if (!ProfileHolds(kCandleIcon)) return;
    m_kit.BlockInput();
    RestartSfx(SOUND_CHAPTER5_WELL_CANDLE);
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    // FLAG_LIT is set before the fades start, so Lit() is already true when the delayed
    // EV_WELL_LIT arrives.
    Record().sprogress |= FLAG_LIT;
    if (iGUIComponent* rope = kWell.Part(PLAIN_ROPE)) {
        cSceneMenu::Fade(rope, 1.0f, 0.0f, kCandleFade);
        rope->SetEnabled(false);
    }
    // Delayed by kCandleFade so that it lands as the rope, candle and darkness fades end.
    m_kit.PostSelf(EV_WELL_LIT, nullptr, -1, kCandleFade);
    if (iGUIComponent* candle = kWell.Part(CANDLE_ROPE)) {
        candle->SetVisible(true);
        candle->SetAlpha(0.0f);
        cSceneMenu::Fade(candle, 0.0f, 1.0f, kCandleFade);
    }
    if (cParticleEmitter* flame = Flame()) flame->Start();
    kWell.Fade(DARKNESS, 1.0f, 0.0f, kCandleFade);
    if (HintsLeft()) g_eventQueue.PostEvent(EV_OBJECTS_LEFT, nullptr, 10);
}

void cChapter5Game1::HoverControl(bool down) {
    iGUIComponent* control = kWell.Part(down ? DOWN_CONTROL : UP_CONTROL);
    if (!control) return;
    // Down can move only above the deepest scroll, up only below 0; at either end the control gets
    // no hover or hand cursor.
    const bool canMove = down ? m_scrollY < -m_scrollLimit : m_scrollY > 0.0f;
    if (!canMove) return;
    g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, control, control->GetTag());
    g_eventQueue.PostEvent(EV_CURSOR_HAND, control, control->GetTag());
}

void cChapter5Game1::HoldControl(bool down) {
    // The descent is refused while the well is dark; the ascent is not.
    if (down && !Lit()) return;
    iGUIComponent* control = kWell.Part(down ? DOWN_CONTROL : UP_CONTROL);
    m_kit.PostSelf(down ? EV_WELL_DOWN_HOVER : EV_WELL_UP_HOVER, control, control ? control->GetTag() : -1);
    Rope& rope = down ? m_descent : m_ascent;
    // A braking rope keeps braking; only an idle rope restarts its ramp from zero, while a moving
    // rope just stays moving.
    if (rope.state == 2) return;
    if (rope.state == 0) {
        rope.ramp.Reset();
        rope.accumulator = 0.0f;
    }
    rope.state = 1;
}

void cChapter5Game1::ClickControl(bool down) {
    // Clicking down in the dark shows a dialog tip instead of moving.
    if (down && !Lit()) {
        ShowDialogTip(m_kit, L"stage40dialog0");
        return;
    }
    iGUIComponent* control = kWell.Part(down ? DOWN_CONTROL : UP_CONTROL);
    const bool canMove = down ? m_scrollY < -m_scrollLimit : m_scrollY > 0.0f;
    if (canMove)
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    m_kit.PostSelf(down ? EV_WELL_DOWN_HOVER : EV_WELL_UP_HOVER, control, control ? control->GetTag() : -1);
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    // The click posts the brake, so a movement started by holding eases out once the click
    // arrives.
    m_kit.PostSelf(down ? EV_WELL_DESCENT_BRAKE : EV_WELL_ASCENT_BRAKE, nullptr, -1);
}

void cChapter5Game1::Brake(bool down) {
    Rope& rope = down ? m_descent : m_ascent;
    // Only a moving rope starts to brake, which keeps a running brake from being restarted.
    if (rope.state != 1) return;
    rope.state = 2;
    rope.brake.Reset();
}

void cChapter5Game1::MoveRope(bool down) {
    Rope& rope = down ? m_descent : m_ascent;
    // Idle ropes are skipped; this runs once a frame for each direction.
    if (rope.state <= 0) return;
    rope.ramp.Update();
    float brakeElapsed = 0.0f;
    if (rope.state == 2) {
        rope.brake.Update();
        brakeElapsed = rope.brake.GetElapsed();
    }
    const RopeStep step = StepRope(rope.state, rope.ramp.GetElapsed(), brakeElapsed, rope.ramp.GetFrameTime(),
                                   rope.accumulator);
    rope.state = step.state;
    rope.accumulator = step.accumulator;
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    // The rope sound is told to stop on every braking frame.
    if (step.braking && sound) sound->StopSfx(SOUND_CHAPTER5_WELL_ROPE, kRopeSoundFade);
    if (step.pixels <= 0) return;

    const float move = PixelsToWorldSize(0, step.pixels).y;
    const float deepest = -m_scrollLimit;
    bool stopped = false;
    if (down) {
        m_scrollY += move;
        // The descent is clamped at the deepest scroll and the ascent at 0, and either clamp stops
        // the sound.
        if (m_scrollY > deepest) {
            m_scrollY = deepest;
            stopped = true;
        }
    } else {
        m_scrollY -= move;
        if (m_scrollY <= 0.0f) {
            m_scrollY = 0.0f;
            stopped = true;
        }
    }
    if (sound) {
        if (stopped) sound->StopSfx(SOUND_CHAPTER5_WELL_ROPE, kRopeSoundFade);
        else if (!sound->IsSfxPlaying(SOUND_CHAPTER5_WELL_ROPE))
            sound->PlaySfx(SOUND_CHAPTER5_WELL_ROPE, 1.0f, 0.0f, 0.0f, false, false);
    }
    LayoutWell();
    iGUIComponent* control = kWell.Part(down ? DOWN_CONTROL : UP_CONTROL);
    // With the pointer off the control, or no control, the rope brakes.
    if (!control || !control->HitTest(g_mousePosition.x, g_mousePosition.y))
        m_kit.PostSelf(down ? EV_WELL_DESCENT_BRAKE : EV_WELL_ASCENT_BRAKE, nullptr, -1);
}

void cChapter5Game1::UpdateFlameAndFlicker() {
    iGUIComponent* candle = kWell.Part(CANDLE_ROPE);
    iGUIComponent* end = kWell.Part(ROPE_END);
    cParticleEmitter* flame = Flame();
    if (candle && candle->IsVisible() && end && flame) {
        // The rope end's centre, turned with the rope's sway, gives the flame's emit point.
        D3DXVECTOR2 point = end->GetCenter();
        end->RotatePoint(&point.x, &point.y, false);
        flame->SetEmitPosition(point);
    }
    // The flicker runs only once WellLitAfterFade has set m_flicker.
    if (!m_flicker) return;
    m_flickerTimer.Update();
    kWell.SetAlpha(DARKNESS, FlickerAlpha(m_flickerTimer.GetElapsed()));
}

// ---------------------------------------------------------------------------------------------
// The well-aware hint

void cChapter5Game1::WellHint(void* data, int value) {
    auto* requester = static_cast<iGUIComponent*>(data);
    // The hint button: any object, the well's view point standing for a closed well.
    if (!requester || requester->GetId() < kFirstTaskRowId) {
        OnHintEvent(EV_HINT_FOR_ENTRY, data, value);
        return;
    }
    cHiddenObject* object = m_manager.FindToFindByParent(requester->GetTag());
    if (!object) {
        LogErrorWithEvents(kModule, kLineHintNoObject);
        return;
    }
    iGUIComponent* component = object->GetComponent();
    cGUIMenu* menu = component ? component->GetMenu() : nullptr;
    if (!menu) {
        LogErrorWithEvents(kModule, kLineHintNoMenu);
        return;
    }
    const int tag = component->GetTag();
    // Objects outside the well menu, a well that isn't shown or an out-of-range tag fall back to
    // the ordinary hint.
    if (menu->GetId() != MENU_CHAPTER5_WELL || !WellShown() || tag < 0 || tag >= MAX_ELEMENTS) {
        OnHintEvent(EV_HINT_FOR_ENTRY, data, value);
        return;
    }
    m_hintStart = m_scrollY;
    // -offset.y is how deep the object's top edge lies below the window's top; subtracting half
    // the window height brings that edge to the window's middle. The result is then held at the
    // deepest scroll.
    m_hintTarget = -m_offsets[tag].y - m_windowSize.y / 2.0f;
    if (object->GetId() == ROOT) m_hintTarget += kRootScrollExtra;
    m_hintTarget = std::min(m_hintTarget, -m_scrollLimit);
    m_hintDuration = HintScrollSeconds(m_hintStart, m_hintTarget);
    m_hintTimer.Reset();
    // The clock pauses and input is blocked for the scroll; the request is kept so
    // UpdateHintScroll can finish it.
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    m_hintRunning = true;
    m_kit.BlockInput();
    m_hintData = data;
    m_hintValue = value;
    m_hintObject = object;
    m_hintComponent = component;
}

void cChapter5Game1::UpdateHintScroll() {
    if (!m_hintRunning) return;
    m_hintTimer.Update();
    const float elapsed = m_hintTimer.GetElapsed();
    // While running, each frame sets the eased scroll and lays the shaft out again.
    if (elapsed < m_hintDuration) {
        m_scrollY = HintScrollAt(m_hintStart, m_hintTarget, elapsed, m_hintDuration);
        LayoutWell();
        return;
    }
    D3DXVECTOR2 offset(0.0f, 0.0f);
    if (m_hintObject && m_hintObject->GetId() == COMPASS_ROSE) offset = PixelsToWorldSize(kRoseHintX, kRoseHintY);
    if (m_hintObject && m_hintObject->GetId() == ROOT) offset = m_hintOffset;
    // At the end the hint target is set at the component's centre (shifted for the rose and the
    // root) before the ordinary hint runs on the request that was kept.
    if (m_hintObject && m_hintComponent)
        m_hintObject->SetHintTarget(m_hintComponent->GetCenter() + offset, D3DXVECTOR2(0.0f, 0.0f), false, false);
    m_hintRunning = false;
    // The row choice ends with the row's click and lets the mouse in while the shaft scrolls: the
    // pause menu or the shipyard opened meanwhile keeps the clock.
    cHudProtocol::ResumeClockUnlessHeld();
    OnHintEvent(EV_HINT_FOR_ENTRY, m_hintData, m_hintValue);
    m_kit.UnblockInput();
}

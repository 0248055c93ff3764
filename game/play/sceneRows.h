#pragma once
// Small constexpr builders for the rows a scene's tables are written in: a base row (a picture, a
// hotspot, an exit, a background tile, an emitter) and modifiers that each change one thing about it,
// so that a table reads Hidden(Hit(Picture(...), rect)). A scene keeps for itself only the builders
// that say something about that scene (its plates, its traps).
#include "game/hud/HudIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/menuTables.h"

namespace scenerows {

using menutables::ComponentSpec;
using menutables::Point;
using menutables::Rect;

// ---- hidden objects ----

// Clicks land in the given rectangle instead of the picture's.
constexpr ObjectRow WithHit(ObjectRow row, Rect hit) {
    row.hasHit = true;
    row.hit = hit;
    return row;
}
constexpr ObjectRow WithHint(ObjectRow row, Point point) {
    row.hint = HintRow{.set = true, .point = point};
    return row;
}
// A further piece of an object, found with it.
constexpr ObjectRow Piece(ObjectRow row, int of) {
    row.group = cHiddenObjectManager::GROUP_PART;
    row.partOf = of;
    return row;
}
// The name stands out in the list.
constexpr ObjectRow Highlighted(ObjectRow row) {
    row.highlight = true;
    return row;
}
constexpr ObjectRow Centred(ObjectRow row) {
    row.centred = true;
    return row;
}
// The box of a picture of the size at the top left, drawn in by the inset on every side: clicks land
// a little inside the picture.
constexpr Rect Inset(Point at, Point size, float inset) {
    return {at.x + inset, at.y - inset, at.x + size.x - inset, at.y - size.y + inset};
}

// ---- components ----

// A filtered picture at its texture's size times k.
constexpr ComponentSpec Picture(int id, int layer, const wchar_t* picture, Point at, Point k = {1.0f, 1.0f}) {
    return ComponentSpec{.id = id, .layer = layer, .pictures = {picture}, .filter = true, .at = at,
                         .sizeMode = menutables::SIZE_S, .size = k};
}
constexpr ComponentSpec Unfiltered(ComponentSpec row) {
    row.filter = false;
    return row;
}
constexpr ComponentSpec Hidden(ComponentSpec row) {
    row.hidden = true;
    return row;
}
constexpr ComponentSpec Alpha0(ComponentSpec row) {
    row.alpha = 0.0f;
    return row;
}
constexpr ComponentSpec Centred(ComponentSpec row) {
    row.place = menutables::PLACE_CENTRED;
    return row;
}
// Mirrored left to right once.
constexpr ComponentSpec Mirrored(ComponentSpec row) {
    row.flipHorizontal = true;
    return row;
}
// Clicks land in the given absolute rectangle.
constexpr ComponentSpec Hit(ComponentSpec row, Rect hit) {
    row.hitMode = menutables::HIT_FIXED;
    row.hit = hit;
    return row;
}
constexpr ComponentSpec Tagged(ComponentSpec row, int tag) {
    row.tag = tag;
    row.setTag = true;
    return row;
}
constexpr ComponentSpec Disabled(ComponentSpec row) {
    row.disabled = true;
    return row;
}
constexpr ComponentSpec Turned(ComponentSpec row, float rotation) {
    row.rotation = rotation;
    return row;
}
// An item the HUD takes into the inventory when clicked.
constexpr ComponentSpec Item(ComponentSpec row) {
    row.click = EV_PICK_UP_ITEM;
    row.hover = EV_HOTSPOT_HOVER;
    return row;
}
constexpr ComponentSpec Hotspot(int id, int layer, Point at, Point size, int click, int hover) {
    return ComponentSpec{.id = id, .kind = menutables::KIND_HOTSPOT, .layer = layer, .click = click, .hover = hover,
                         .at = at, .sizeMode = menutables::SIZE_GIVEN, .size = size};
}
// A hotspot that takes its place from its hit rectangle.
constexpr ComponentSpec HitHotspot(int id, int layer, int click, int hover, Rect hit) {
    return Hit(Hotspot(id, layer, {0.006f, 0.008f}, {0.13f, 0.12f}, click, hover), hit);
}
// An exit: hovered or held it names its stage (the tag) in the HUD; a click asks the chapter to switch.
constexpr ComponentSpec Exit(int id, int click, int stage, Rect hit) {
    ComponentSpec row = Tagged(HitHotspot(id, 0, click, EV_EXIT_HOVER, hit), stage);
    row.hold = EV_EXIT_HOVER;
    return row;
}

// A hub's exit over everything, disabled until the hub opens it; hovered or held it names its stage
// (the tag) in the HUD, a click asks the chapter to switch.
constexpr ComponentSpec HubExit(int id, Point at, Point size, int click, int stage) {
    ComponentSpec row = Disabled(Tagged(Hotspot(id, 1000, at, size, click, EV_EXIT_HOVER), stage));
    row.hold = EV_EXIT_HOVER;
    return row;
}

// ---- rows ----

// One third of the scene's background, behind everything.
constexpr ComponentRow Background(int id, const wchar_t* picture, int tile, int layer = 1000) {
    return ComponentRow{.base = {.id = id, .layer = layer, .pictures = {picture}}, .tile = TILE_THIRDS,
                        .tileIndex = tile};
}
// One half of a spot-difference scene's background, the upper picture's or the lower copy's,
// behind everything.
constexpr ComponentRow HalfTile(int id, const wchar_t* picture, int tile, eCopy copy) {
    return ComponentRow{.base = {.id = id, .layer = 1000, .pictures = {picture}}, .tile = TILE_HALVES,
                        .tileIndex = tile, .copy = copy};
}
constexpr ComponentRow Emitter(int id, menutables::eKind kind, int layer, const EmitterRow* emitter,
                               Point offset = {0.0f, 0.0f}) {
    return ComponentRow{.base = {.id = id, .kind = kind, .layer = layer}, .offset = offset, .emitter = emitter};
}

}  // namespace scenerows

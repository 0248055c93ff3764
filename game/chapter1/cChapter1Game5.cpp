/*
 * Runs a word-lock puzzle: one of four eight-letter words is chosen and kept as a single bit in
 * the record's low sprogress bits, its eight lock pieces are built over eight slots, and the
 * player lifts picture tiles, each carrying up to three letters from a names table, and drops them
 * into slots. A drop flies the tile in, saves the tile id and slot as aligned entries of
 * activeItems and activeDuplicateItems, presses tile and piece down, then checks the word; taking
 * a tile out undoes each step. Once every slot offers its letter, the placed tiles rise one after
 * another, the open door and compass fade in, and a click on the compass sends it flying to
 * complete the level. Most steps are chained through posted events and animator finishes, so
 * handlers first check that the tile or piece is still in the state they expect.
 */
#include "game/chapter1/cChapter1Game5.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cGameProgress.h"
#include "platform/crt.h"

using namespace menutables;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModuleNames[] = "cchapter1game5";
// kModuleNames is passed only by InitTile's missing-name report; kModule goes with every report
// logged together with events.
const char kModule[] = "cChapter1Game5";
// Each report number is tied to one kind of failure: a tile key absent from the names table, a
// removal that finds no saved entry, a restored entry that fails to read or clashes, and an
// arrival whose animator matches no tile.
const int kLineMissingName = 109;
const int kLinePlacementNotSaved = 1050;
const int kLineBadRestore = 1210;
const int kLineArrivalWithoutTarget = 1841;

// The folder handed to both cSceneBuilder and the scene desc; the bare picture names in the tables
// below are given without it.
const wchar_t kFolder[] = L"data/chapter1/game5/";

// Scene components.
constexpr int EMITTER_FLIGHT = 1;
// The two sparkle pools' emitters: the flight pool follows tiles while they fly, the lift pool
// follows the selected tile while it bobs.
constexpr int EMITTER_LIFT = 22222;
// Slot n owns hotspot SLOT_HOTSPOT + n, piece PIECE + n, piece hotspot PIECE_HOTSPOT + n and mark
// emitter SLOT_EMITTER + n, so slot 3 uses 113, 123, 5003 and 103; SlotOfHotspot and OnPressEnded
// get n back by matching or subtracting these bases.
constexpr int SLOT_HOTSPOT = 110;       // 110-117
constexpr int PIECE = 120;              // 120-127
constexpr int PIECE_HOTSPOT = 5000;     // 5000-5007
constexpr int SLOT_EMITTER = 100;       // 100-107
// Both are built hidden, and the shown code makes them visible only in OpenDoor.
constexpr int OPEN_DOOR = 200;
constexpr int COMPASS = 201;
// The dust emitter is shared by all slots and moved along x by kDustOffsets before each burst.
constexpr int EMITTER_DUST = 130;

// Geometry of the moves.
constexpr float LIFT_RISE = 0.125f;           // x 0.35 s
// A picked tile first rises LIFT_RISE over 0.35 s, then goes down and up by BOB, 0.5 s each way,
// for as long as it stays selected.
constexpr float BOB = 0.025f;                 // x 0.5 s
// Length of every press, take-out and rise move; RestoreTile also multiplies the press factor by
// it to sink a tile without animating.
constexpr float PRESS_SECONDS = 0.1f;
// Offset given to a piece under a held slot or a tile on its way in; UpdateScene clears it when no
// hold or click is queued and the slot is not settled.
constexpr float PIECE_HOLD_DIP = -0.002f;
// Offset a right-letter tile and its piece get after TEST_HOVER_SECONDS of hovering; the restore
// path of OpenDoor also raises placed tiles and pieces by this amount.
constexpr float TEST_LIFT = 0.03f;
constexpr float TEST_HOVER_SECONDS = 0.25f;
// The tile's bottom centre sits PLACE_X right of and PLACE_Y above the piece's bottom centre, both
// in PlacementPoint and in RestoreTile.
constexpr float PLACE_X = 0.003f;
constexpr float PLACE_Y = 0.0365f;
// Spacing between the rises of placed letters once solved: the k-th placed tile rises k × 0.3 s
// after the solve.
constexpr float LETTER_RISE_DELAY = 0.3f;
// Lower edge given to a piece hotspot when TILE_HOVER stretches it over the tile standing in that
// slot.
constexpr float PIECE_HOTSPOT_BOTTOM = -0.42f;
// Dust x offset per slot, indexed by slot number in Dust.
const float kDustOffsets[cChapter1Game5::SLOT_COUNT] = {0.0f, 0.1375f, 0.29f, 0.43f, 0.58f, 0.72f, 0.87f, 1.007f};
// Once solved, only the compass area takes input.
constexpr Rect kSolvedBounds{0.0789f, -0.0693f, 0.3079f, -0.2098f};

// ---- the level's texture list ----
constexpr PictureRow PieceRow(const wchar_t* path, int word) {
    // A piece picture carries bits 1 << word, the same one-hot bit ChooseWord writes into
    // sprogress, so word 2 gives bits 4.
    return PictureRow{.path = path, .when = LOAD_WHILE_BITS_SET, .bits = 1 << word};
}
// Backgrounds, compass, the thirty tile pictures, door and overlay, then eight piece pictures per
// word; the piece names must match what kPieceFormat builds, so word 2, slot 5 needs
// "2mecha5.png".
constexpr PictureRow kPictures[] = {
    {L"back0.png"}, {L"back1.png"}, {L"back2.png"}, {L"compass.png"},
    {L"gravestone0.png"}, {L"penguin0.png"}, {L"mushroom0.png"}, {L"anchor0.png"}, {L"owl0.png"},
    {L"bee0.png"}, {L"butterfly0.png"}, {L"nut0.png"}, {L"turtle0.png"}, {L"eye0.png"},
    {L"jaws0.png"}, {L"flamingo0.png"}, {L"ballerina0.png"}, {L"chest0.png"}, {L"skull0.png"},
    {L"horseshoe0.png"}, {L"wolf0.png"}, {L"ace0.png"}, {L"crescentmoon0.png"}, {L"iceberg0.png"},
    {L"tooth0.png"}, {L"onion0.png"}, {L"watermelon0.png"}, {L"dragon0.png"}, {L"cow0.png"},
    {L"ladybird0.png"}, {L"kangaroo0.png"}, {L"raven0.png"}, {L"knight0.png"}, {L"nose0.png"},
    {L"openeddoor.png"}, {L"overlay0.png"},
    PieceRow(L"0mecha0.png", 0), PieceRow(L"0mecha1.png", 0), PieceRow(L"0mecha2.png", 0), PieceRow(L"0mecha3.png", 0),
    PieceRow(L"0mecha4.png", 0), PieceRow(L"0mecha5.png", 0), PieceRow(L"0mecha6.png", 0), PieceRow(L"0mecha7.png", 0),
    PieceRow(L"1mecha0.png", 1), PieceRow(L"1mecha1.png", 1), PieceRow(L"1mecha2.png", 1), PieceRow(L"1mecha3.png", 1),
    PieceRow(L"1mecha4.png", 1), PieceRow(L"1mecha5.png", 1), PieceRow(L"1mecha6.png", 1), PieceRow(L"1mecha7.png", 1),
    PieceRow(L"2mecha0.png", 2), PieceRow(L"2mecha1.png", 2), PieceRow(L"2mecha2.png", 2), PieceRow(L"2mecha3.png", 2),
    PieceRow(L"2mecha4.png", 2), PieceRow(L"2mecha5.png", 2), PieceRow(L"2mecha6.png", 2), PieceRow(L"2mecha7.png", 2),
    PieceRow(L"3mecha0.png", 3), PieceRow(L"3mecha1.png", 3), PieceRow(L"3mecha2.png", 3), PieceRow(L"3mecha3.png", 3),
    PieceRow(L"3mecha4.png", 3), PieceRow(L"3mecha5.png", 3), PieceRow(L"3mecha6.png", 3), PieceRow(L"3mecha7.png", 3),
};

// The three sounds the level plays: a right letter's dust, a wrong letter's press, and the door.
constexpr int kSounds[] = {SOUND_WORDLOCK_PUT, SOUND_WORDLOCK_PUT_WRONG, SOUND_WORDLOCK_DOOR};

// ---- emitters ----
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
// Flight and lift presets share kFx1 and differ only in their values, which are passed through
// unchanged.
const EmitterSpec kFlightSpec{kFx1, {0.005f, 0.005f}, {0.497f, -0.531f}, {0.5f, 1.0f}, {0.02f, 0.04f},
                              {0.02f, 0.05f}, {-0.015f, -0.015f}, {0.015f, 0.015f}, {0.4f, 0.4f}, 0.1f, 0, 1,
                              {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false};
const EmitterSpec kLiftSpec{kFx1, {0.07f, 0.03f}, {0.497f, -0.531f}, {0.7f, 1.0f}, {0.01f, 0.02f},
                            {0.02f, 0.03f}, {-0.015f, -0.015f}, {0.015f, 0.015f}, {0.2f, 0.2f}, 0.1f, 0, 1,
                            {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false};
// One preset serves all eight slot marks; each mark row sets its own origin over it.
const EmitterSpec kSlotMarkSpec{kFx1, {0.06f, 0.03f}, {0.0f, -0.3618f}, {1.0f, 2.0f}, {0.02f, 0.03f},
                                {0.02f, 0.04f}, {-0.001f, 0.01f}, {0.001f, 0.05f}, {0.4f, 0.4f}, 0.0f, 8, 0,
                                {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256, false};
// The dust preset; kDustEmitter adds its shape from a section of the emitters file.
const EmitterSpec kDustSpec{L"data/mainmenu/dust.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.75f, 1.5f},
                            {0.015f, 0.015f}, {0.05f, 0.05f}, {-0.005f, 0.015f}, {0.005f, 0.03f}, {0.1f, 0.9f},
                            0.1f, 0, 50, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, false};

// Rows binding the presets to components; kDustEmitter is the only one with a shape source.
const EmitterRow kFlightEmitter{.preset = &kFlightSpec};
const EmitterRow kLiftEmitter{.preset = &kLiftSpec};
const EmitterRow kDustEmitter{.preset = &kDustSpec, .shapeFile = L"data/misc/emitters0", .shapeSection = L"emitter16"};
// Each mark's origin lies near the middle of its slot's hit rect: slot 0 spans -0.4234 to -0.3098,
// middle -0.3666, and its mark sits at -0.3637.
const EmitterRow kSlotMarks[cChapter1Game5::SLOT_COUNT] = {
    {.preset = &kSlotMarkSpec, .origin = {-0.3637f, -0.3618f}, .ownOrigin = true},
    {.preset = &kSlotMarkSpec, .origin = {-0.2271f, -0.3618f}, .ownOrigin = true},
    {.preset = &kSlotMarkSpec, .origin = {-0.077f, -0.3618f}, .ownOrigin = true},
    {.preset = &kSlotMarkSpec, .origin = {0.0597f, -0.3618f}, .ownOrigin = true},
    {.preset = &kSlotMarkSpec, .origin = {0.2194f, -0.3618f}, .ownOrigin = true},
    {.preset = &kSlotMarkSpec, .origin = {0.3522f, -0.3618f}, .ownOrigin = true},
    {.preset = &kSlotMarkSpec, .origin = {0.5042f, -0.3618f}, .ownOrigin = true},
    {.preset = &kSlotMarkSpec, .origin = {0.6447f, -0.3618f}, .ownOrigin = true},
};

// ---- slots and pieces ----
struct SlotRow {
    // Rect order is left, top, right, bottom, with top above bottom because y grows upwards here.
    Rect hit;
    Point piece;  // top-left of the lock piece
};
// All eight pieces share one top y; only their x and the slots' hit rects vary.
constexpr SlotRow kSlotRows[cChapter1Game5::SLOT_COUNT] = {
    {{-0.4234f, -0.3472f, -0.3098f, -0.4138f}, {-0.4349f, -0.1809f}},
    {{-0.2791f, -0.3491f, -0.1694f, -0.408f}, {-0.2983f, -0.1809f}},
    {{-0.1289f, -0.343f, -0.0173f, -0.408f}, {-0.1482f, -0.1809f}},
    {{0.0058f, -0.3411f, 0.1174f, -0.408f}, {-0.0077f, -0.1809f}},
    {{0.1655f, -0.3491f, 0.2714f, -0.4099f}, {0.1443f, -0.1809f}},
    {{0.2964f, -0.3411f, 0.4118f, -0.4041f}, {0.2848f, -0.1809f}},
    {{0.4523f, -0.3411f, 0.5658f, -0.4061f}, {0.433f, -0.1809f}},
    {{0.5889f, -0.3449f, 0.7024f, -0.4003f}, {0.5735f, -0.1809f}},
};
// Filled with the word index, then the slot: word 1, slot 0 gives "1mecha0.png".
const wchar_t* const kPieceFormat = L"%imecha%i.png";
// A piece hotspot starts kPieceHotspotRise below the piece's top-left and has this size.
constexpr Point kPieceHotspotSize{0.12f, 0.1175f};
constexpr float kPieceHotspotRise = 0.125f;

// ---- the picture tiles ----
struct TileRow {
    // The id is both the component id and the index into m_tiles.
    int id;
    const wchar_t* picture;
    const wchar_t* key;  // the names table's key
    Point at;            // top-left
    Rect hit;            // absolute at home, then following the tile
};
// Thirty tiles with ids 10 to 39 in a row; DecodePlacement's upper bound of 39 mirrors the last id
// here.
constexpr TileRow kTileRows[] = {
    {10, L"gravestone0.png", L"gravestone", {-0.515f, 0.5023f}, {-0.485f, 0.4041f, -0.4099f, 0.2637f}},
    {11, L"penguin0.png", L"penguin", {-0.4118f, 0.4984f}, {-0.3964f, 0.4138f, -0.3118f, 0.2675f}},
    {12, L"mushroom0.png", L"mushroom", {-0.3041f, 0.5023f}, {-0.2925f, 0.4138f, -0.1982f, 0.2694f}},
    {13, L"anchor0.png", L"anchor", {-0.1963f, 0.5004f}, {-0.1771f, 0.3849f, -0.0866f, 0.2675f}},
    {14, L"owl0.png", L"owl", {-0.0847f, 0.5042f}, {-0.0654f, 0.4f, 0.0231f, 0.2694f}},
    {15, L"bee0.png", L"bee", {0.0173f, 0.5004f}, {0.0404f, 0.4118f, 0.1251f, 0.2656f}},
    {16, L"butterfly0.png", L"butterfly", {0.1232f, 0.5023f}, {0.1328f, 0.5023f, 0.2309f, 0.2694f}},
    {17, L"nut0.png", L"nut", {0.2329f, 0.5004f}, {0.2425f, 0.3657f, 0.3349f, 0.2656f}},
    {18, L"turtle0.png", L"turtle", {0.3406f, 0.5042f}, {0.356f, 0.3734f, 0.4465f, 0.2694f}},
    {19, L"eye0.png", L"eye", {0.4407f, 0.5004f}, {0.4734f, 0.4176f, 0.5446f, 0.2733f}},
    {20, L"jaws0.png", L"jaws", {0.5562f, 0.5004f}, {0.5754f, 0.3772f, 0.664f, 0.2617f}},
    {21, L"flamingo0.png", L"flamingo", {0.6659f, 0.5023f}, {0.6851f, 0.4041f, 0.7679f, 0.2656f}},
    {22, L"ballerina0.png", L"ballerina", {0.6524f, 0.2386f}, {0.687f, 0.1905f, 0.7583f, 0.0019f}},
    {23, L"chest0.png", L"chest", {0.3464f, 0.2675f}, {0.3657f, 0.1655f, 0.4503f, 0.0327f}},
    {24, L"skull0.png", L"skull", {0.4523f, 0.2598f}, {0.4561f, 0.1405f, 0.5523f, 0.0192f}},
    {25, L"horseshoe0.png", L"horseshoe", {0.5523f, 0.2463f}, {0.5697f, 0.1366f, 0.6543f, 0.0135f}},
    {26, L"wolf0.png", L"wolf", {-0.2001f, 0.2675f}, {-0.1828f, 0.1905f, -0.0943f, 0.0327f}},
    {27, L"ace0.png", L"ace", {-0.3041f, 0.2579f}, {-0.2887f, 0.1674f, -0.1925f, 0.025f}},
    {28, L"crescentmoon0.png", L"crescent moon", {-0.4041f, 0.2463f}, {-0.3811f, 0.154f, -0.2964f, 0.0154f}},
    {29, L"iceberg0.png", L"iceberg", {-0.5081f, 0.2367f}, {-0.4907f, 0.154f, -0.3984f, 0.0038f}},
    {30, L"tooth0.png", L"tooth", {-0.1963f, 0.0481f}, {-0.1655f, -0.0693f, -0.1001f, -0.1886f}},
    {31, L"onion0.png", L"onion", {-0.281f, 0.0289f}, {-0.254f, -0.0539f, -0.1751f, -0.204f}},
    {32, L"watermelon0.png", L"watermelon", {-0.3637f, 0.0173f}, {-0.3368f, -0.0558f, -0.2598f, -0.2117f}},
    {33, L"dragon0.png", L"dragon", {-0.5042f, -0.0038f}, {-0.4311f, -0.0654f, -0.3445f, -0.2367f}},
    {34, L"cow0.png", L"cow", {-0.5312f, -0.0231f}, {-0.5042f, -0.1251f, -0.4272f, -0.2579f}},
    {35, L"ladybird0.png", L"ladybird", {0.3349f, 0.0462f}, {0.3522f, -0.0539f, 0.4272f, -0.1963f}},
    {36, L"kangaroo0.png", L"kangaroo", {0.4176f, 0.0327f}, {0.4311f, -0.0789f, 0.5138f, -0.2078f}},
    {37, L"raven0.png", L"raven", {0.5042f, 0.0135f}, {0.5196f, -0.077f, 0.6024f, -0.2348f}},
    {38, L"knight0.png", L"knight", {0.5908f, 0.0019f}, {0.612f, -0.0693f, 0.6928f, -0.2463f}},
    {39, L"nose0.png", L"nose", {0.6774f, -0.0192f}, {0.7044f, -0.1193f, 0.7679f, -0.2694f}},
};

// ---- the scene menu: what comes before the pieces, and what follows the tiles ----
constexpr ComponentSpec Hotspot(int slot) {
    // Size comes from the hit rect itself: slot 0 gives width -0.3098 - (-0.4234) = 0.1136 and
    // height -0.3472 - (-0.4138) = 0.0666.
    const Rect& r = kSlotRows[slot].hit;
    return ComponentSpec{.id = SLOT_HOTSPOT + slot, .kind = KIND_HOTSPOT, .click = EV_WORDLOCK_SLOT_CLICK,
                         .hover = EV_WORDLOCK_SLOT_HOVER, .hold = EV_WORDLOCK_SLOT_HOLD, .at = {r.left, r.top},
                         .sizeMode = SIZE_GIVEN, .size = {r.right - r.left, r.top - r.bottom},
                         .hitMode = HIT_FIXED, .hit = r};
}
// Built first: the three background thirds, both sparkle emitters and the eight slot hotspots; the
// word's pieces and their hotspots follow in BuildScene.
const ComponentRow kRowsBeforePieces[] = {
    {.base = {.id = 666, .layer = 1000, .pictures = {L"back0.png"}, .sizeMode = SIZE_S},
     .tile = TILE_THIRDS,
     .tileIndex = 0},
    {.base = {.id = 667, .layer = 1000, .pictures = {L"back1.png"}, .sizeMode = SIZE_S},
     .tile = TILE_THIRDS,
     .tileIndex = 1},
    {.base = {.id = 668, .layer = 1000, .pictures = {L"back2.png"}, .sizeMode = SIZE_S},
     .tile = TILE_THIRDS,
     .tileIndex = 2},
    {.base = {.id = EMITTER_FLIGHT, .kind = KIND_PARTICLES}, .emitter = &kFlightEmitter},
    {.base = {.id = EMITTER_LIFT, .kind = KIND_PARTICLES}, .emitter = &kLiftEmitter},
    {.base = Hotspot(0)}, {.base = Hotspot(1)}, {.base = Hotspot(2)}, {.base = Hotspot(3)},
    {.base = Hotspot(4)}, {.base = Hotspot(5)}, {.base = Hotspot(6)}, {.base = Hotspot(7)},
};
// Built after the piece hotspots, one per slot, each starting off until MARKS_ON.
const ComponentRow kSlotMarkRows[] = {
    {.base = {.id = SLOT_EMITTER + 0, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[0]},
    {.base = {.id = SLOT_EMITTER + 1, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[1]},
    {.base = {.id = SLOT_EMITTER + 2, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[2]},
    {.base = {.id = SLOT_EMITTER + 3, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[3]},
    {.base = {.id = SLOT_EMITTER + 4, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[4]},
    {.base = {.id = SLOT_EMITTER + 5, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[5]},
    {.base = {.id = SLOT_EMITTER + 6, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[6]},
    {.base = {.id = SLOT_EMITTER + 7, .kind = KIND_PARTICLES}, .emitter = &kSlotMarks[7]},
};
// Built after every tile: door, compass (also disabled until OpenDoor), overlay and the dust
// emitter.
const ComponentRow kRowsAfterTiles[] = {
    {.base = {.id = OPEN_DOOR, .pictures = {L"openeddoor.png"}, .hidden = true, .filter = true,
              .at = {-0.1001f, 0.2463f}, .sizeMode = SIZE_S}},
    {.base = {.id = COMPASS, .pictures = {L"compass.png"}, .click = EV_WORDLOCK_COMPASS_CLICK, .hidden = true,
              .disabled = true, .filter = true, .at = {0.0789f, -0.0808f}, .sizeMode = SIZE_S}},
    {.base = {.id = 220, .pictures = {L"overlay0.png"}, .filter = true, .at = {-0.4811f, -0.3964f},
              .sizeMode = SIZE_S}},
    {.base = {.id = EMITTER_DUST, .kind = KIND_SHAPE, .alpha = 0.6f}, .states = kRenderSmoke, .emitter = &kDustEmitter},
};

// Panel, music, mode, back, clear, stage, the menu shown, then the restore of the placed tiles.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE, ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_SET_UP};

// Handed to cPuzzleScene by the constructor; its sounds and pictures fields point at kSounds and
// kPictures.
constexpr cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER1_INDEX,
    .game = CHAPTER1_GAME5_INDEX,
    .cartridge = CART_CHAPTER1_GAME5,
    .menu = MENU_CHAPTER1_GAME5,
    .folder = kFolder,
    .archive = L"data/pak/game15.pak",
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER1_GAME5_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER1_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER1_TO_GAME1, .otherwise = EV_CHAPTER1_TO_ISS,
                 .games = Ids(CHAPTER1_GAME5_INDEX, CHAPTER1_GAME6_INDEX)},
    .music = {.tracks = {300104, 300105, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER1_AMBIENCE_BELOW,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
};

// Every id the level posts to itself or its animators finish with.
constexpr int kOwnIds[] = {EV_WORDLOCK_TILE_CLICK, EV_WORDLOCK_BOB_UP_DONE, EV_WORDLOCK_HOME,
                           EV_WORDLOCK_MARKS_OFF,  EV_WORDLOCK_ARRIVED,     EV_WORDLOCK_PRESSED,
                           EV_WORDLOCK_RISEN,      EV_WORDLOCK_BOB_DOWN_DONE, EV_WORDLOCK_DOOR,
                           EV_WORDLOCK_LETTER_RISE, EV_WORDLOCK_TO_FRONT};

// Accepts a tile id from FIRST_TILE to 39 and a slot below SLOT_COUNT: {25, 7} passes, {40, 0} and
// {25, 8} fail; doubled slots or tiles pass here and are caught by SetUpFromState.
bool DecodePlacement(const std::array<int, 2>& fields, cChapter1Game5::PlacedTile& entry) {
    if (fields[0] < cChapter1Game5::FIRST_TILE || fields[0] > 39) return false;
    if (fields[1] < 0 || fields[1] >= cChapter1Game5::SLOT_COUNT) return false;
    entry.tile = fields[0];
    entry.slot = fields[1];
    return true;
}
// The tile id goes to the first list and the slot to the second, the order the codec's lists are
// named in.
std::array<int, 2> EncodePlacement(const cChapter1Game5::PlacedTile& entry) { return {entry.tile, entry.slot}; }

// Compares after towlower, so 'A' and 'a' count as the same letter.
bool SameLetter(wchar_t a, wchar_t b) {
    return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
}

// Looks up this level's menu and its components by id.
constexpr cSceneMenu kScene{MENU_CHAPTER1_GAME5};

}  // namespace

const std::array<cChapter1Game5::CodeWord, cChapter1Game5::WORD_COUNT> cChapter1Game5::kWords = {{
    {L"atlantis", 3, 13, -0.0038f, -0.1886f},
    {L"geronimo", 6, 12, 0.3791f, -0.1925f},
    {L"poseidon", 3, 19, -0.0616f, -0.1886f},
    {L"fandango", 5, 39, 0.2309f, -0.1944f},
}};

// The two lists stay index-aligned: entry i of activeItems is a tile id and entry i of
// activeDuplicateItems its slot.
const cRecordCodec<cChapter1Game5::PlacedTile, 2> cChapter1Game5::kPlacementCodec{
    .lists = {&cGameProgress::activeItems, &cGameProgress::activeDuplicateItems},
    .decode = DecodePlacement,
    .encode = EncodePlacement,
};

// Each slot learns its mark emitter's id; the names table is read from the text archive, and the
// archive selection is cleared again afterwards.
cChapter1Game5::cChapter1Game5() : cPuzzleScene(kDesc, true) {
    for (int i = 0; i < SLOT_COUNT; ++i) m_slots[static_cast<size_t>(i)].emitter = SLOT_EMITTER + i;
    g_pakFileManager.SelectPAK(L"data/pak/text.pak", false);
    m_names.Load(L"data/text/c0s5names.txt");
    g_pakFileManager.SelectPAK(nullptr, false);
}

cChapter1Game5::~cChapter1Game5() = default;

// ---------------------------------------------------------------------------------------------
// Load

void cChapter1Game5::Load() {
    // Sparkles of a previous run stop before the new word is chosen.
    m_flightSparkles.Stop();
    m_liftSparkles.Stop();
    // Chosen before the base Load, so the word bit the piece pictures are listed under is already
    // in sprogress.
    ChooseWord();
    m_selectedTile = -1;
    m_compassFlying = false;
    // Every slot starts free and unsettled; BuildScene marks the given one again.
    for (LetterSlot& slot : m_slots) {
        slot.occupancy = SLOT_FREE;
        slot.settled = false;
    }
    cPuzzleScene::Load();
}

// The lowest sprogress bits hold the word as one set bit, so a saved game keeps its word and a new
// one draws it.
void cChapter1Game5::ChooseWord() {
    cGameProgress& record = Record();
    int word = -1;
    // Scans from the top bit down and stops at the first set one: sprogress 0b0110 gives word 2.
    for (int bit = WORD_COUNT - 1; bit >= 0 && word < 0; --bit)
        if (record.sprogress & (1 << bit)) word = bit;
    if (word < 0) {
        // rand() % 100 split into four quarters: r = 60 gives word 2.
        const int r = rand() % 100;
        word = r < 25 ? 0 : (r < 50 ? 1 : (r < 75 ? 2 : 3));
    }
    m_wordIndex = word;
    // Clears the four low bits and sets only the chosen one, so 0b0110 is written back as 0b0100;
    // higher bits such as the solved flag keep their value.
    record.sprogress = (record.sprogress & ~0xF) | (1 << word);
}

void cChapter1Game5::BuildScene() {
    // The level claims its own event ids before any component that posts them exists.
    for (int id : kOwnIds) m_kit.Own(id);
    m_flightSparkles.Init(m_kit, MENU_CHAPTER1_GAME5, EV_WORDLOCK_FLIGHT_TICK);
    m_liftSparkles.Init(m_kit, MENU_CHAPTER1_GAME5, EV_WORDLOCK_LIFT_TICK);

    const cSceneBuilder builder(kFolder, nullptr);
    builder.Build(MENU_CHAPTER1_GAME5, kRowsBeforePieces);

    // The pieces of the chosen word.
    for (int n = 0; n < SLOT_COUNT; ++n) {
        // Names such as "3mecha7.png" fit easily in 32 wide characters.
        wchar_t picture[32];
        std::swprintf(picture, std::size(picture), kPieceFormat, m_wordIndex, n);
        ComponentRow row{.base = {.id = PIECE + n, .pictures = {picture}, .filter = true,
                                  .at = kSlotRows[n].piece, .sizeMode = SIZE_S}};
        LockPiece& record = m_lockPieces[static_cast<size_t>(n)];
        // If a piece fails to build, its record falls back to the table position with zero size,
        // so PlacementPoint still has a position to work from.
        if (iGUIComponent* piece = builder.BuildRow(MENU_CHAPTER1_GAME5, row)) {
            record.position = piece->GetPosition();
            record.size = piece->GetSize();
        } else {
            record.position = D3DXVECTOR2(kSlotRows[n].piece.x, kSlotRows[n].piece.y);
            record.size = D3DXVECTOR2(0.0f, 0.0f);
        }
    }

    // The given slot: its letter is there from the start, its hotspot tells why.
    const CodeWord& word = kWords[static_cast<size_t>(m_wordIndex)];
    // The given slot never takes a tile: DropIntoSlot needs a free slot and SetUpFromState drops
    // restored entries that name it.
    m_slots[static_cast<size_t>(word.given)].occupancy = SLOT_GIVEN;
    if (iGUIComponent* hotspot = kScene.Part(SLOT_HOTSPOT + word.given)) {
        hotspot->SetHoldEvent(EV_WORDLOCK_GIVEN_HELD);
        hotspot->SetHoverEvent(EV_LOCATION_HOVER);
    }
    // The given slot's piece moves to the word's own spot before the piece hotspots are built from
    // the pieces' positions.
    if (iGUIComponent* piece = Piece(word.given)) piece->SetPosition(D3DXVECTOR2(word.pieceX, word.pieceY));

    // Each piece hotspot is anchored kPieceHotspotRise below its piece's current top, which for
    // the given slot is the moved position.
    for (int n = 0; n < SLOT_COUNT; ++n) {
        const iGUIComponent* piece = Piece(n);
        const D3DXVECTOR2 at = piece ? piece->GetPosition() : m_lockPieces[static_cast<size_t>(n)].position;
        ComponentRow row{.base = {.id = PIECE_HOTSPOT + n, .kind = KIND_HOTSPOT, .click = EV_WORDLOCK_PIECE_TEST,
                                  .hover = EV_WORDLOCK_PIECE_TEST, .hold = EV_WORDLOCK_PIECE_TEST,
                                  .at = {at.x, at.y - kPieceHotspotRise}, .sizeMode = SIZE_GIVEN,
                                  .size = kPieceHotspotSize}};
        builder.BuildRow(MENU_CHAPTER1_GAME5, row);
    }
    builder.Build(MENU_CHAPTER1_GAME5, kSlotMarkRows);

    // Each tile gets the fixed hit rect from the table and its letters from the names table.
    for (const TileRow& t : kTileRows) {
        ComponentRow row{.base = {.id = t.id, .pictures = {t.picture}, .click = EV_WORDLOCK_TILE_CLICK,
                                  .hover = EV_WORDLOCK_TILE_HOVER, .hold = EV_WORDLOCK_TILE_HOVER, .filter = true,
                                  .at = t.at, .sizeMode = SIZE_S}};
        iGUIComponent* tile = builder.BuildRow(MENU_CHAPTER1_GAME5, row);
        // A tile that failed to build gets no record; TileOf then finds nothing for its id.
        if (!tile) continue;
        tile->SetHitRect(GUIRect{t.hit.left, t.hit.top, t.hit.right, t.hit.bottom}, true);
        InitTile(tile, t.key);
    }
    // The word's removed tile stays built but is hidden and disabled, so it cannot be picked.
    if (iGUIComponent* removed = kScene.Part(word.removedTile)) {
        removed->SetEnabled(false);
        removed->SetVisible(false);
    }
    builder.Build(MENU_CHAPTER1_GAME5, kRowsAfterTiles);
}

// Fills the m_tiles entry of this component's id; ids outside TILE_RECORDS are ignored.
void cChapter1Game5::InitTile(iGUIComponent* component, const wchar_t* key) {
    const int id = component->GetId();
    if (id < 0 || id >= TILE_RECORDS) return;
    LetterTile& tile = m_tiles[static_cast<size_t>(id)];
    tile.id = id;
    tile.home = component->GetCenter();
    tile.size = component->GetSize();
    tile.letters[0] = L'\0';
    tile.letterCount = 0;
    // A missing key leaves the tile with no letters; CheckWord then gives it a candidate that
    // matches no word.
    const wchar_t* letters = m_names.Find(key);
    if (!letters) {
        LogError(kModuleNames, kLineMissingName);
        return;
    }
    int count = 0;
    // At most three letters are copied: a stored value "abcd" leaves "abc" and letterCount 3.
    for (; count < 3 && letters[count]; ++count) tile.letters[count] = letters[count];
    tile.letters[count] = L'\0';
    tile.letterCount = count;
}

// ---------------------------------------------------------------------------------------------
// Activate

void cChapter1Game5::ResetMembers() {
    // Hover pointers are dropped on activation so no old component is tinted back later.
    m_hoveredPiece = nullptr;
    m_hoveredTile = nullptr;
    m_compassFlying = false;
}

void cChapter1Game5::SetUpFromState() {
    // Every tile goes home with no slot before the record is replayed, so the clash tests start
    // from an empty board.
    for (int id = FIRST_TILE; id < m_tileCount; ++id) {
        m_tiles[static_cast<size_t>(id)].state = TILE_HOME;
        m_tiles[static_cast<size_t>(id)].slot = -1;
    }
    // A hostile record may name a slot twice, the given slot, a tile twice or the tile out of play:
    // such entries are dropped and the lists written back as they now stand.
    cGameProgress& record = Record();
    // Reads the aligned pairs, each checked by DecodePlacement.
    const std::vector<PlacedTile> read = kPlacementCodec.Read(record, kModule, kLineBadRestore);
    std::vector<PlacedTile> kept;
    const CodeWord& word = kWords[static_cast<size_t>(m_wordIndex)];
    for (const PlacedTile& entry : read) {
        // RestoreTile marks the slot and the tile at once, so among entries (12, 2) and (15, 2)
        // the second finds slot 2 taken and is dropped.
        const bool clash = entry.slot == word.given || entry.tile == word.removedTile ||
                           m_slots[static_cast<size_t>(entry.slot)].occupancy != SLOT_FREE ||
                           m_tiles[static_cast<size_t>(entry.tile)].slot != -1;
        if (clash) {
            LogErrorWithEvents(kModule, kLineBadRestore);
            continue;
        }
        int id = entry.tile;
        // Dispatched at once through OnEvent, so the next entry's clash test already sees this
        // placement.
        OnEvent(EV_WORDLOCK_RESTORE, &id, entry.slot);
        kept.push_back(entry);
    }
    // Written back only when something was dropped or the two lists' lengths disagreed.
    if (kept.size() != record.activeItems.size() || kept.size() != record.activeDuplicateItems.size())
        kPlacementCodec.Write(record, kept);
    // A solved record opens the door with value 1: shown directly, without fade or sound.
    if (record.sprogress & SOLVED_BIT) OnEvent(EV_WORDLOCK_DOOR, nullptr, 1);
}

// Puts a tile into slot n without any animation; bad pointers, slots or ids are ignored.
void cChapter1Game5::RestoreTile(const int* tileId, int n) {
    if (!tileId || n < 0 || n >= SLOT_COUNT) return;
    const int id = *tileId;
    if (id < FIRST_TILE || id >= m_tileCount) return;
    iGUIComponent* component = kScene.Part(id);
    if (!component) return;
    LetterTile& tile = m_tiles[static_cast<size_t>(id)];
    LetterSlot& slot = m_slots[static_cast<size_t>(n)];
    // tile.slot is set before PressFactor below, since SlotOffersWordLetter finds the slot's tile
    // through it.
    tile.slot = n;
    tile.state = TILE_IN_SLOT;
    slot.occupancy = SLOT_TILE;
    slot.settled = true;
    const LockPiece& lock = m_lockPieces[static_cast<size_t>(n)];
    // Same spot as PlacementPoint, expressed as the tile's bottom centre instead of its centre.
    component->SetBottomCenter(D3DXVECTOR2(lock.position.x + lock.size.x / 2.0f + PLACE_X,
                                           lock.position.y - lock.size.y + PLACE_Y));
    // Tile and piece sink together by the press factor times PRESS_SECONDS; a factor of 0.2 gives
    // 0.02.
    const float sink = PressFactor(n) * PRESS_SECONDS;
    if (iGUIComponent* piece = Piece(n)) piece->SetPosition(piece->GetPosition() - D3DXVECTOR2(0.0f, sink));
    component->SetPosition(component->GetPosition() - D3DXVECTOR2(0.0f, sink));
    // An occupied slot's hotspot stays off until TakeOut frees it.
    kScene.Enable(SLOT_HOTSPOT + n, false);
}

// ---------------------------------------------------------------------------------------------
// Update

void cChapter1Game5::UpdateScene() {
    // Hover and hold feedback is undone on any frame where no matching event is queued: here a
    // piece's tint after the pointer leaves its slot.
    if (!g_eventQueue.HasEvent(EV_WORDLOCK_SLOT_HOVER)) {
        for (int n = 0; n < SLOT_COUNT; ++n)
            if (iGUIComponent* piece = Piece(n)) piece->SetColor(1.0f, 1.0f, 1.0f);
    }
    // With no piece test queued, lifted tiles and right-letter pieces drop back, hover timers
    // restart and liftBlock is released.
    if (!g_eventQueue.HasEvent(EV_WORDLOCK_PIECE_TEST)) {
        for (int id = FIRST_TILE; id < m_tileCount; ++id) {
            LetterTile& tile = m_tiles[static_cast<size_t>(id)];
            if (tile.state != TILE_IN_SLOT) continue;
            if (iGUIComponent* c = kScene.Part(id)) c->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
            tile.hoverTimer.Reset();
            tile.liftBlock = 0.0f;
        }
        for (int n = 0; n < SLOT_COUNT; ++n)
            if (SlotOffersWordLetter(n))
                if (iGUIComponent* piece = Piece(n)) piece->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
    }
    // Tile tints clear once no tile hover is queued.
    if (!g_eventQueue.HasEvent(EV_WORDLOCK_TILE_HOVER)) {
        for (int id = FIRST_TILE; id < m_tileCount; ++id)
            if (iGUIComponent* c = kScene.Part(id)) c->SetColor(1.0f, 1.0f, 1.0f);
    }
    // The hold dip clears from unsettled pieces; settled ones keep their pressed position.
    if (!g_eventQueue.HasEvent(EV_WORDLOCK_SLOT_HOLD) && !g_eventQueue.HasEvent(EV_WORDLOCK_SLOT_CLICK)) {
        for (int n = 0; n < SLOT_COUNT; ++n)
            if (!m_slots[static_cast<size_t>(n)].settled)
                if (iGUIComponent* piece = Piece(n)) piece->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
    }
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter1Game5::OnSceneEvent(int id, void* data, int value) {
    // A true result means the event is handled here; right-button release returns the selected
    // tile but still reports false so it travels on.
    switch (id) {
    case EV_MOUSE_RIGHT_UP: ReturnSelectedTile(); return false;
    case EV_WORDLOCK_TILE_CLICK: PickTile(static_cast<iGUIComponent*>(data), value); return true;
    case EV_WORDLOCK_RETURN: ReturnSelectedTile(); return true;
    // Bob up and bob down finish into each other, so the selected tile keeps bobbing until another
    // move replaces it; the first finish also re-enables the tile disabled by PickTile.
    case EV_WORDLOCK_BOB_UP_DONE:
        if (iGUIComponent* tile = TargetOf(data)) {
            tile->SetEnabled(true);
            tile->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, -BOB), 0.5f, EV_WORDLOCK_BOB_DOWN_DONE, 7, true, 0.0f);
        }
        return true;
    case EV_WORDLOCK_BOB_DOWN_DONE:
        if (iGUIComponent* tile = TargetOf(data))
            tile->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, BOB), 0.5f, EV_WORDLOCK_BOB_UP_DONE, 7, true, 0.0f);
        return true;
    // A tile back home takes clicks again, loses its flight sparkle, and the menu's draw order is
    // restored after TO_FRONT raised it.
    case EV_WORDLOCK_HOME: {
        iGUIComponent* component = TargetOf(data);
        LetterTile* tile = TileOf(component);
        if (!tile) return true;
        component->SetEnabled(true);
        tile->state = TILE_HOME;
        StopFlightSparkle(component);
        if (cGUIMenu* menu = kScene.Get()) menu->RestoreOrder();
        return true;
    }
    // Only free slots sparkle, showing where the lifted tile may go.
    case EV_WORDLOCK_MARKS_ON:
        for (int n = 0; n < SLOT_COUNT; ++n) {
            const LetterSlot& slot = m_slots[static_cast<size_t>(n)];
            if (slot.occupancy != SLOT_FREE) continue;
            kScene.Sparkle(slot.emitter, true);
        }
        return true;
    case EV_WORDLOCK_MARKS_OFF:
        for (const LetterSlot& slot : m_slots) kScene.Sparkle(slot.emitter, false);
        return true;
    case EV_WORDLOCK_SLOT_CLICK: {
        const int n = SlotOfHotspot(data, SLOT_HOTSPOT);
        // A tap on the given slot, its press and release within one frame, reaches the scene as the
        // click alone, without the hold that tells why the letter is given: it tells it all the same.
        if (n >= 0 && m_slots[static_cast<size_t>(n)].occupancy == SLOT_GIVEN && ScanMouseFrame().down)
            OnEvent(EV_WORDLOCK_GIVEN_HELD, data, value);
        // DropIntoSlot rejects n = -1 and every slot that is not free.
        DropIntoSlot(n);
        return true;
    }
    case EV_WORDLOCK_ARRIVED: OnArrivedInSlot(data); return true;
    // The piece's move ends with PRESSED, which settles the slot; the tile's move carries no
    // finish event.
    case EV_WORDLOCK_PRESS: {
        iGUIComponent* tile = static_cast<iGUIComponent*>(data);
        if (!TileOf(tile) || value < 0 || value >= SLOT_COUNT) return true;
        const float f = PressFactor(value);
        if (iGUIComponent* piece = Piece(value))
            piece->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, -f), PRESS_SECONDS, EV_WORDLOCK_PRESSED, 0, false, 0.0f);
        tile->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, -f), PRESS_SECONDS, 0, 0, false, 0.0f);
        return true;
    }
    case EV_WORDLOCK_PRESSED: OnPressEnded(data); return true;
    case EV_WORDLOCK_TAKE_OUT: TakeOut(static_cast<iGUIComponent*>(data)); return true;
    // The flight home lasts half the distance plus 0.25 s: 0.6 away gives 0.55 s.
    case EV_WORDLOCK_RISEN: {
        iGUIComponent* component = TargetOf(data);
        LetterTile* tile = TileOf(component);
        if (!tile) return true;
        const D3DXVECTOR2 from = component->GetCenter();
        const D3DXVECTOR2 delta = tile->home - from;
        const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        component->GetAnimator()->MoveFromTo(from, tile->home, d / 2.0f + 0.25f, EV_WORDLOCK_HOME, 6, true, 0.0f);
        StartFlightSparkle(component);
        return true;
    }
    case EV_WORDLOCK_SOLVED: OpenLock(); return true;
    case EV_WORDLOCK_LETTER_RISE: RiseLetter(data); return true;
    case EV_WORDLOCK_DUST: Dust(value); return true;
    case EV_WORDLOCK_DOOR: OpenDoor(value); return true;
    // Only one piece is tinted at a time; the previous one is reset first.
    case EV_WORDLOCK_SLOT_HOVER: {
        const int n = SlotOfHotspot(data, SLOT_HOTSPOT);
        if (n < 0) return true;
        if (m_hoveredPiece) m_hoveredPiece->SetColor(1.0f, 1.0f, 1.0f);
        iGUIComponent* piece = Piece(n);
        if (piece) piece->SetColor(1.0f, 0.6f, 1.0f);
        m_hoveredPiece = piece;
        return true;
    }
    // An unknown hotspot gives -1, and Piece(-1) is null, so nothing moves.
    case EV_WORDLOCK_SLOT_HOLD:
        if (iGUIComponent* piece = Piece(SlotOfHotspot(data, SLOT_HOTSPOT)))
            piece->SetOffset(D3DXVECTOR2(0.0f, PIECE_HOLD_DIP));
        return true;
    case EV_WORDLOCK_TILE_HOVER: {
        iGUIComponent* component = static_cast<iGUIComponent*>(data);
        const LetterTile* tile = TileOf(component);
        if (!tile) return true;
        if (m_hoveredTile) m_hoveredTile->SetColor(1.0f, 1.0f, 1.0f);
        component->SetColor(1.0f, 0.6f, 1.0f);
        m_hoveredTile = component;
        // For a tile standing in a slot, that slot's piece hotspot is stretched over the tile's
        // hit rect, shifted to its position and extended down to PIECE_HOTSPOT_BOTTOM, so hovering
        // the tile also tests it.
        if (tile->slot >= 0 && component->HasHitRect()) {
            if (iGUIComponent* hotspot = kScene.Part(PIECE_HOTSPOT + tile->slot)) {
                GUIRect r = component->GetHitRect();
                const D3DXVECTOR2 at = component->GetPosition();
                hotspot->SetHitRect(GUIRect{r.left + at.x, r.top + at.y, r.right + at.x, PIECE_HOTSPOT_BOTTOM}, false);
            }
        }
        return true;
    }
    case EV_WORDLOCK_PIECE_TEST: TestPlacedTile(SlotOfHotspot(data, PIECE_HOTSPOT)); return true;
    // Raises a flying tile above the other components; posted for the next frame by DropIntoSlot
    // and TakeOut.
    case EV_WORDLOCK_TO_FRONT: {
        const auto* tile = static_cast<const iGUIComponent*>(data);
        if (TileOf(tile))
            if (cGUIMenu* menu = kScene.Get()) menu->BringToFront(tile->GetId());
        return true;
    }
    case EV_WORDLOCK_COMPASS_CLICK: ClickCompass(static_cast<iGUIComponent*>(data), value); return true;
    case EV_OBJECT_ARRIVED: OnCompassArrived(data); return true;
    // Shown either from the given slot's hold event or from its quick click.
    case EV_WORDLOCK_GIVEN_HELD: ShowDialogTip(m_kit, L"stage04dialog0"); return true;
    case EV_WORDLOCK_RESTORE: RestoreTile(static_cast<const int*>(data), value); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Tiles

void cChapter1Game5::PickTile(iGUIComponent* component, int value) {
    // Hover feedback comes first, so a clicked tile is tinted even if the click then only returns
    // another tile.
    LetterTile* tile = TileOf(component);
    if (!tile) return;
    OnEvent(EV_WORDLOCK_TILE_HOVER, component, value);
    // Another tile selected is sent home first; a click on the selected tile itself only sends it
    // home.
    if (m_selectedTile >= 0) {
        const int selected = m_selectedTile;
        OnEvent(EV_WORDLOCK_RETURN, nullptr, -1);
        if (selected == tile->id) return;
    }
    // Tiles carry no tag: every click is handled on the frame after it.
    if (value < 0) m_kit.PostLater(EV_WORDLOCK_TILE_CLICK, component, 0);
    // Only the reposted click (value 0) acts; a click with another value stops after the return
    // above.
    if (value != 0) return;
    // A home tile rises and becomes the selection, with slot marks and lift sparkle; a seated tile
    // is taken out instead.
    if (tile->state == TILE_HOME) {
        component->SetEnabled(false);
        component->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, LIFT_RISE), 0.35f, EV_WORDLOCK_BOB_UP_DONE, 5, true, 0.0f);
        m_selectedTile = tile->id;
        OnEvent(EV_WORDLOCK_MARKS_ON, nullptr, -1);
        StartLiftSparkle(component);
    } else if (tile->state == TILE_IN_SLOT) {
        OnEvent(EV_WORDLOCK_TAKE_OUT, component, -1);
        StopLiftSparkle(component);
    }
}

// Sends the lifted tile back; a tile already flying in or seated is left alone.
void cChapter1Game5::ReturnSelectedTile() {
    if (m_selectedTile < 0) return;
    LetterTile& tile = m_tiles[static_cast<size_t>(m_selectedTile)];
    iGUIComponent* component = kScene.Part(m_selectedTile);
    // State stays TILE_HOME while a tile is only lifted, so this passes for the bobbing selection.
    if (tile.state != TILE_HOME || !component) return;
    component->SetEnabled(false);
    component->GetAnimator()->MoveFromTo(component->GetCenter(), tile.home, 0.3f, EV_WORDLOCK_HOME, 0, true, 0.0f);
    m_selectedTile = -1;
    g_eventQueue.PostEvent(EV_WORDLOCK_MARKS_OFF, nullptr, -1);
    StopFlightSparkle(component);
    StopLiftSparkle(component);
}

// Centre a tile must reach to stand in slot n: with the piece at (-0.4349, -0.1809), size (0.14,
// 0.2) and tile height 0.12 it is (-0.3619, -0.2844).
D3DXVECTOR2 cChapter1Game5::PlacementPoint(int n, float tileHeight) const {
    const LockPiece& lock = m_lockPieces[static_cast<size_t>(n)];
    return D3DXVECTOR2(lock.position.x + lock.size.x / 2.0f + PLACE_X,
                       lock.position.y - lock.size.y + PLACE_Y + tileHeight / 2.0f);
}

// Flies the selected tile into slot n; nothing happens without a selection.
void cChapter1Game5::DropIntoSlot(int n) {
    if (m_selectedTile < 0 || n < 0 || n >= SLOT_COUNT) return;
    LetterTile& tile = m_tiles[static_cast<size_t>(m_selectedTile)];
    iGUIComponent* component = kScene.Part(m_selectedTile);
    LetterSlot& slot = m_slots[static_cast<size_t>(n)];
    // The given slot keeps its click for the tip's sake; neither it nor a slot taken meanwhile takes a tile.
    if (!component || slot.occupancy != SLOT_FREE) return;
    kScene.Sparkle(slot.emitter, false);
    // The slot counts as taken from the start of the flight, so a second drop during it is
    // refused.
    slot.occupancy = SLOT_TILE;

    const D3DXVECTOR2 from = component->GetCenter();
    const D3DXVECTOR2 to = PlacementPoint(n, component->GetSize().y);
    const D3DXVECTOR2 delta = to - from;
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Flight time is half the distance plus 0.25 s; its finish is handled by OnArrivedInSlot.
    component->GetAnimator()->MoveFromTo(from, to, d / 2.0f + 0.25f, EV_WORDLOCK_ARRIVED, 6, true, 0.0f);

    tile.state = TILE_FLYING_IN;
    tile.slot = n;
    m_selectedTile = -1;
    component->SetEnabled(false);
    kScene.Enable(SLOT_HOTSPOT + n, false);
    // The piece dips at once while the tile is still on its way.
    if (iGUIComponent* piece = Piece(n)) piece->SetOffset(D3DXVECTOR2(0.0f, PIECE_HOLD_DIP));

    g_eventQueue.PostEvent(EV_WORDLOCK_MARKS_OFF, nullptr, -1);
    StartFlightSparkle(component);
    StopLiftSparkle(component);
    // Bringing the tile to front is left to the next frame.
    m_kit.PostLater(EV_WORDLOCK_TO_FRONT, component, -1);
}

// Seats a tile whose flight into a slot has finished.
void cChapter1Game5::OnArrivedInSlot(void* animator) {
    iGUIComponent* component = TargetOf(animator);
    LetterTile* tile = TileOf(component);
    if (!tile) {
        LogErrorWithEvents(kModule, kLineArrivalWithoutTarget);
        return;
    }
    // A tile no longer flying in, or already taken out of its slot, is ignored.
    if (tile->state != TILE_FLYING_IN || tile->slot < 0) return;
    component->SetEnabled(true);
    // The placement is saved before the press so a saved game restores it even if the level is
    // left mid-press.
    SaveTilePlacement(*tile, true);
    OnEvent(EV_WORDLOCK_PRESS, component, tile->slot);
    if (cGUIMenu* menu = kScene.Get()) {
        // The whole menu is disabled during the press; OnPressEnded enables it again.
        menu->SetEnabled(false);
        menu->RestoreOrder();
    }
    StopFlightSparkle(component);
}

// Settles slot n once its piece's press finishes, then judges the letter.
void cChapter1Game5::OnPressEnded(void* animator) {
    const iGUIComponent* piece = TargetOf(animator);
    if (!piece) return;
    // The piece's id gives the slot: 125 - PIECE = 5.
    const int n = piece->GetId() - PIECE;
    if (n < 0 || n >= SLOT_COUNT) return;
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(true);
    // CheckWord reads tiles by slot, not state, so the tile still counts before it is marked
    // seated below.
    CheckWord();
    for (int id = FIRST_TILE; id < m_tileCount; ++id) {
        LetterTile& tile = m_tiles[static_cast<size_t>(id)];
        if (tile.slot != n) continue;
        tile.state = TILE_IN_SLOT;
        break;
    }
    m_slots[static_cast<size_t>(n)].settled = true;
    // A right letter gets dust and its sound through Dust; a wrong one gets the wrong-letter
    // sound.
    if (SlotOffersWordLetter(n)) OnEvent(EV_WORDLOCK_DUST, nullptr, n);
    else RestartSfx(SOUND_WORDLOCK_PUT_WRONG, 1.0f);
}

// Lifts a seated tile back out and flies it home; a disabled tile, one not yet seated or one with
// no slot is ignored.
void cChapter1Game5::TakeOut(iGUIComponent* component) {
    LetterTile* tile = TileOf(component);
    if (!tile || tile->state != TILE_IN_SLOT || !component->IsEnabled() || tile->slot < 0) return;
    const int n = tile->slot;
    const bool offers = SlotOffersWordLetter(n);
    // Chosen before the slot is freed, while tile->slot still finds this tile.
    const float f = offers ? m_rightFactor : m_wrongFactor;

    component->SetEnabled(false);
    // A tile and piece already raised by the hover test keep that offset as their position, and
    // the flight home starts at once instead of after a rise.
    const bool tileLifted = offers && component->GetOffset().y > 0.0f;
    iGUIComponent* piece = Piece(n);
    const bool pieceLifted = offers && piece && piece->GetOffset().y > 0.0f;
    if (tileLifted) {
        component->SetPosition(component->GetPosition() + component->GetOffset());
        component->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
        g_eventQueue.PostEvent(EV_WORDLOCK_RISEN, component->GetAnimator(), -1);
    } else {
        component->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, f), PRESS_SECONDS, EV_WORDLOCK_RISEN, 0, false, 0.0f);
    }
    LetterSlot& slot = m_slots[static_cast<size_t>(n)];
    // The slot is free again and its hotspot takes clicks.
    slot.occupancy = SLOT_FREE;
    slot.settled = false;
    if (piece) {
        if (pieceLifted) {
            piece->SetPosition(piece->GetPosition() + piece->GetOffset());
            piece->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
        } else {
            piece->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, f), PRESS_SECONDS, 0, 0, false, 0.0f);
        }
    }
    kScene.Enable(SLOT_HOTSPOT + n, true);
    // The record first, while the tile still names its slot; then the tile leaves it.
    SaveTilePlacement(*tile, false);
    tile->slot = -1;
    // Draw order is raised on the next frame, as for a drop.
    m_kit.PostLater(EV_WORDLOCK_TO_FRONT, component, -1);
}

// Called each frame the pointer is over slot n's piece hotspot; after a steady quarter second it
// lifts a right-letter tile and its piece as a hint.
void cChapter1Game5::TestPlacedTile(int n) {
    if (n < 0 || n >= SLOT_COUNT) return;
    for (int id = FIRST_TILE; id < m_tileCount; ++id) {
        LetterTile& tile = m_tiles[static_cast<size_t>(id)];
        if (tile.slot != n) continue;
        // A tile still flying or pressing blocks the lift until the hover ends and UpdateScene
        // resets liftBlock.
        if (tile.state != TILE_IN_SLOT) {
            tile.liftBlock = 1.0f;
            return;
        }
        if (tile.liftBlock == 1.0f) return;
        tile.hoverTimer.Update();
        // Wrong letters are never lifted; the timer keeps running while the hover lasts.
        if (tile.hoverTimer.GetElapsed() > TEST_HOVER_SECONDS && SlotOffersWordLetter(n)) {
            if (iGUIComponent* c = kScene.Part(id)) c->SetOffset(D3DXVECTOR2(0.0f, TEST_LIFT));
            if (iGUIComponent* piece = Piece(n)) piece->SetOffset(D3DXVECTOR2(0.0f, TEST_LIFT));
        }
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// The word

bool cChapter1Game5::SlotOffersWordLetter(int n) const {
    // Compares letters exactly, where CheckWord folds case; the given slot never holds a tile, so
    // it always yields false here.
    if (n < 0 || n >= SLOT_COUNT) return false;
    const wchar_t want = Word()[n];
    for (int id = FIRST_TILE; id < m_tileCount; ++id) {
        const LetterTile& tile = m_tiles[static_cast<size_t>(id)];
        if (tile.slot != n) continue;
        for (int i = 0; i < tile.letterCount; ++i)
            if (tile.letters[i] == want) return true;
    }
    return false;
}

// Right and wrong letters sink and rise by different amounts.
float cChapter1Game5::PressFactor(int n) const { return SlotOffersWordLetter(n) ? m_rightFactor : m_wrongFactor; }

// Solves only when every slot has a candidate matching the word letter at its position.
bool cChapter1Game5::CheckWord() {
    // Each slot's candidates; a tile without letters offers one that no code word holds.
    std::array<std::wstring, SLOT_COUNT> candidates;
    const CodeWord& word = kWords[static_cast<size_t>(m_wordIndex)];
    for (int n = 0; n < SLOT_COUNT; ++n) {
        // The given slot's candidate is the word's own letter.
        if (n == word.given) {
            candidates[static_cast<size_t>(n)] = std::wstring(1, word.word[n]);
            continue;
        }
        for (int id = FIRST_TILE; id < m_tileCount; ++id) {
            const LetterTile& tile = m_tiles[static_cast<size_t>(id)];
            if (tile.slot != n) continue;
            // A tile's letters become one string of up to three characters, any of which may
            // match.
            candidates[static_cast<size_t>(n)] = tile.letterCount > 0 ? std::wstring(tile.letters) : std::wstring(L"w");
            break;
        }
        // Any empty slot ends the check at once.
        if (candidates[static_cast<size_t>(n)].empty()) return false;
    }
    // A combination spells the word exactly when every slot has a candidate equal to its letter.
    for (int n = 0; n < SLOT_COUNT; ++n) {
        bool any = false;
        // A tile with letters "ab" in a slot whose letter is 'B' passes, since SameLetter folds
        // case.
        for (wchar_t c : candidates[static_cast<size_t>(n)]) any = any || SameLetter(c, word.word[n]);
        if (!any) return false;
    }
    // On success input is limited to the compass area, then the solve is dispatched at once.
    if (cGUIMenu* menu = kScene.Get()) {
        menu->SetEnabled(true);
        menu->SetBounds(kSolvedBounds.left, kSolvedBounds.top, kSolvedBounds.right, kSolvedBounds.bottom);
    }
    OnEvent(EV_WORDLOCK_SOLVED, nullptr, -1);
    return true;
}

// Adds or removes one aligned pair of the record's two placement lists.
void cChapter1Game5::SaveTilePlacement(const LetterTile& tile, bool add) {
    cGameProgress& record = Record();
    if (add) {
        record.activeItems.push_back(tile.id);
        record.activeDuplicateItems.push_back(tile.slot);
        return;
    }
    // Only the common length is searched, so a mismatched tail is never indexed.
    const size_t count = std::min(record.activeItems.size(), record.activeDuplicateItems.size());
    for (size_t i = 0; i < count; ++i) {
        if (record.activeItems[i] != tile.id) continue;
        record.activeItems.erase(record.activeItems.begin() + static_cast<std::ptrdiff_t>(i));
        record.activeDuplicateItems.erase(record.activeDuplicateItems.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    // No entry for this tile: logged, with nothing removed.
    LogErrorWithEvents(kModule, kLinePlacementNotSaved);
}

// ---------------------------------------------------------------------------------------------
// Opening the lock

void cChapter1Game5::OpenLock() {
    // Marks the solve and schedules the finale: one letter rise per placed tile, then the door.
    cGameProgress& record = Record();
    // A doubled solve finds the lock open.
    if (record.sprogress & SOLVED_BIT) return;
    record.sprogress |= SOLVED_BIT;
    // With seven tiles placed (eight slots less the given one), rises come at 0, 0.3, … 1.8 s and
    // the door at 2.1 s.
    int k = 0;
    for (int id = FIRST_TILE; id < m_tileCount; ++id) {
        LetterTile& tile = m_tiles[static_cast<size_t>(id)];
        if (tile.slot < 0) continue;
        m_kit.PostSelf(EV_WORDLOCK_LETTER_RISE, &tile, -1, static_cast<float>(k) * LETTER_RISE_DELAY);
        ++k;
    }
    m_kit.PostSelf(EV_WORDLOCK_DOOR, nullptr, -1, static_cast<float>(k) * LETTER_RISE_DELAY);
}

// The posted pointer counts only if it points into m_tiles and that tile still has a slot.
void cChapter1Game5::RiseLetter(const void* record) {
    const auto* begin = m_tiles.data();
    const auto* end = begin + m_tiles.size();
    const auto* tile = static_cast<const LetterTile*>(record);
    if (tile < begin || tile >= end || tile->slot < 0) return;
    if (iGUIComponent* c = kScene.Part(tile->id))
        c->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, m_riseFactor), PRESS_SECONDS, 0, 0, false, 0.0f);
    if (iGUIComponent* piece = Piece(tile->slot))
        piece->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, m_riseFactor), PRESS_SECONDS, 0, 0, false, 0.0f);
    // Each rise gets its slot's dust burst and, for a right letter, its sound.
    OnEvent(EV_WORDLOCK_DUST, nullptr, tile->slot);
}

// Moves the shared dust emitter to slot n and emits one burst there.
void cChapter1Game5::Dust(int n) {
    iGUIComponent* dust = kScene.Part(EMITTER_DUST);
    if (dust && n >= 0 && n < SLOT_COUNT) dust->SetOffset(D3DXVECTOR2(kDustOffsets[n], 0.0f));
    if (auto* emitter = dynamic_cast<iParticleEmitter*>(dust)) emitter->Emit();
    if (SlotOffersWordLetter(n)) RestartSfx(SOUND_WORDLOCK_PUT, 1.0f);
}

// Turns off every slot hotspot and every tile id from FIRST_TILE up.
void cChapter1Game5::DisableSlotsAndTiles() {
    for (int n = 0; n < SLOT_COUNT; ++n)
        kScene.Enable(SLOT_HOTSPOT + n, false);
    for (int id = FIRST_TILE; id < m_tileCount; ++id)
        kScene.Enable(id, false);
}

// value below 1 is the live opening (sound, 1 s fade); 1 or more is the restore of a solved
// record.
void cChapter1Game5::OpenDoor(int value) {
    iGUIComponent* door = kScene.Part(OPEN_DOOR);
    iGUIComponent* compass = kScene.Part(COMPASS);
    if (value < 1) {
        RestartSfx(SOUND_WORDLOCK_DOOR, 1.0f);
        for (iGUIComponent* c : {door, compass}) {
            if (!c) continue;
            c->SetVisible(true);
            c->SetEnabled(true);
            c->SetAlpha(0.0f);
            c->GetAnimator()->FadeAlpha(0.0f, 1.0f, 1.0f, 0, 0, 0.0f);
        }
        DisableSlotsAndTiles();
        return;
    }
    // The restore shows door and compass at full alpha and raises the seated tiles and the pieces
    // of non-given slots by TEST_LIFT, in place of the live rise.
    for (iGUIComponent* c : {door, compass}) {
        if (!c) continue;
        c->SetVisible(true);
        c->SetEnabled(true);
        c->SetAlpha(1.0f);
    }
    DisableSlotsAndTiles();
    const D3DXVECTOR2 rise(0.0f, TEST_LIFT);
    for (int id = FIRST_TILE; id < m_tileCount; ++id)
        if (m_tiles[static_cast<size_t>(id)].slot >= 0)
            if (iGUIComponent* c = kScene.Part(id)) c->SetPosition(c->GetPosition() + rise);
    for (int n = 0; n < SLOT_COUNT; ++n)
        if (m_slots[static_cast<size_t>(n)].occupancy != SLOT_GIVEN)
            if (iGUIComponent* piece = Piece(n)) piece->SetPosition(piece->GetPosition() + rise);
    // Only the compass area takes input once the lock is open.
    if (cGUIMenu* menu = kScene.Get())
        menu->SetBounds(kSolvedBounds.left, kSolvedBounds.top, kSolvedBounds.right, kSolvedBounds.bottom);
}

// Only this level's compass counts, and not while the found or hint block menu is up.
void cChapter1Game5::ClickCompass(iGUIComponent* compass, int value) {
    if (!compass || kScene.Part(COMPASS) != compass) return;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || gui->IsMenuShown(MENU_BLOCK_FOUND) || gui->IsMenuShown(MENU_BLOCK_HINT)) return;
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    compass->SetEnabled(false);
    compass->SetVisible(false);
    // Marks the compass flight so OnCompassArrived accepts the next object arrival.
    m_compassFlying = true;
    g_eventQueue.PostEvent(EV_OBJECT_FOUND, compass, value);
}

void cChapter1Game5::OnCompassArrived(void* animator) {
    // Only the compass's own flight completes the level, once.
    if (!m_compassFlying) return;
    m_compassFlying = false;
    // The level completes through the skipped-puzzle event, then the found-done event goes out
    // with the flight's target.
    OnEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    auto* flight = static_cast<cGUIAnimator*>(animator);
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight ? flight->GetTarget() : nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// Sparkles

void cChapter1Game5::StartFlightSparkle(iGUIComponent* tile) {
    // FreeSlot gives -1 when every one of the SPARKLES slots is busy, and then no sparkle starts.
    const int slot = m_flightSparkles.FreeSlot(SPARKLES);
    if (slot >= 0) m_flightSparkles.Start(slot, EMITTER_FLIGHT, tile, 1.0f / 3.0f, 75, 0.01f);
}
void cChapter1Game5::StopFlightSparkle(iGUIComponent* tile) { m_flightSparkles.StopTarget(tile); }
void cChapter1Game5::StartLiftSparkle(iGUIComponent* tile) {
    const int slot = m_liftSparkles.FreeSlot(SPARKLES);
    if (slot >= 0) m_liftSparkles.Start(slot, EMITTER_LIFT, tile, 4.0f / 7.0f, 25, 0.04f);
}
void cChapter1Game5::StopLiftSparkle(iGUIComponent* tile) { m_liftSparkles.StopTarget(tile); }

// ---------------------------------------------------------------------------------------------
// Unload and helpers

void cChapter1Game5::UnloadScene() {
    // Selection, hover and compass flags, and each tile's state and slot, go back to their
    // starting values.
    m_hoveredPiece = nullptr;
    m_hoveredTile = nullptr;
    m_selectedTile = -1;
    m_compassFlying = false;
    for (int id = FIRST_TILE; id < m_tileCount; ++id) {
        m_tiles[static_cast<size_t>(id)].state = TILE_HOME;
        m_tiles[static_cast<size_t>(id)].slot = -1;
    }
}

// Ids outside TILE_RECORDS read entry 0 instead.
const cChapter1Game5::LetterTile& cChapter1Game5::GetTile(int id) const {
    return m_tiles[static_cast<size_t>(id >= 0 && id < TILE_RECORDS ? id : 0)];
}

// Out-of-range slots read slot 0 instead.
const cChapter1Game5::LetterSlot& cChapter1Game5::GetSlot(int slot) const {
    return m_slots[static_cast<size_t>(slot >= 0 && slot < SLOT_COUNT ? slot : 0)];
}

// 120 is PIECE: slot 4 is component 124; other slots give null.
iGUIComponent* cChapter1Game5::Piece(int slot) const {
    return slot >= 0 && slot < SLOT_COUNT ? kScene.Part(120 + slot) : nullptr;
}

// Finds the m_tiles entry of a component by comparing it with each tile id's component; non-tiles
// give null.
cChapter1Game5::LetterTile* cChapter1Game5::TileOf(const void* component) {
    if (!component) return nullptr;
    for (int id = FIRST_TILE; id < m_tileCount; ++id)
        if (kScene.Part(id) == component) return &m_tiles[static_cast<size_t>(id)];
    return nullptr;
}

iGUIComponent* cChapter1Game5::TargetOf(void* animator) const {
    // Only the animators of this menu's tiles and pieces count: a finish of a menu deleted meanwhile,
    // or another menu's, finds nothing (and is never read).
    if (!animator) return nullptr;
    cGUIMenu* menu = kScene.Get();
    if (!menu) return nullptr;
    for (int i = 0; i < menu->GetComponentCount(); ++i) {
        iGUIComponent* c = menu->GetComponentAt(i);
        if (c && c->GetExistingAnimator() == animator) return c;
    }
    return nullptr;
}

// Matches a component against the eight ids from firstId, giving its slot or -1.
int cChapter1Game5::SlotOfHotspot(const void* data, int firstId) const {
    if (!data) return -1;
    for (int n = 0; n < SLOT_COUNT; ++n)
        if (kScene.Part(firstId + n) == data) return n;
    return -1;
}

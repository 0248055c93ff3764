#pragma once
// The shipyard's data: the boat's stage table, the component tables of its two menus (on the shared
// menu record, built by cMenuBuilder), its particle emitters, the places of the loose objects
// and the three sea bands its waves drift in.
#include <array>
#include <span>

#include "game/play/menuTables.h"

namespace shipyard {

constexpr int STAGE_RECORDS = 40;       // the stage table's length; only 0-29 have pictures
constexpr int STAGE_SLOTS = 4;          // pictures per stage
constexpr int NO_LIMIT = 100;           // a picture that never gives way to later stages

struct StagePicture {
    int id = -1;                        // component id in MENU_SHIPYARD; the glow copy is id + 100
    const wchar_t* path = nullptr;
    menutables::Point at{0.0f, 0.0f};     // top-left corner
};

struct StageSpec {
    std::array<StagePicture, STAGE_SLOTS> pictures{};
    // The picture shows on entry only while the boat progress is at most this (later stages cover
    // the scaffolding of earlier ones).
    int limit = NO_LIMIT;
};

// Records 0-29 (one per level of chapters 0-4); 30-39 have no pictures.
std::span<const StageSpec> Stages();

// MENU_SHIPYARD in creation order, in pieces: the builder puts the marks, waves, emitters and stage
// pictures between them.
std::span<const menutables::ComponentSpec> ShipyardBackground();  // blocker, tiles 0-3
std::span<const menutables::ComponentSpec> ShipyardIndicators();  // counters and hint lines
std::span<const menutables::ComponentSpec> ShipyardButtonsAndPiles();  // 4, 200-204
std::span<const menutables::ComponentSpec> ShipyardUpdate();       // 5, arrow 55
std::span<const menutables::ComponentSpec> ShipyardForeground();   // 205-207, arrow 56, title
menutables::ComponentSpec ShipyardMark(int k, bool copy);          // 15010+k or 15020+k
menutables::ComponentSpec ShipyardWave(int id);
// The next-chapter card.
std::span<const menutables::ComponentSpec> CardComponents();

const wchar_t* OpenMarkPath(int k);     // k = 0-5
const wchar_t* CrossedMarkPath(int k);

// The counters' text shadow and the outgoing counter's dark red.
extern const menutables::ShadowSpec kCounterShadow;
extern const menutables::Colour255 kOutgoingCounterColour;

// Emitters: the card's sparkle, the sparkle over the update button, the motes across the sky.
const menutables::EmitterSpec& CardSparkle();
const menutables::EmitterSpec& UpdateSparkle();
const menutables::EmitterSpec& SkyMotes();

// The eight top-left points the loose objects 202-205 are drawn on.
std::span<const menutables::Point> MiscPositions();

// A band of the sea a wave drifts in, chosen by u = rand() mod 100 (u < uEnd picks the band).
struct WaveBand {
    int uEnd;
    menutables::Point p0, p1;             // the band line
    float alphaFactor;                  // 1: none pushed
    bool flat;                          // the height is scaled by the two ranges below
    menutables::Point startHeight;        // RandomFloat range of the start height factor
    menutables::Point endHeight;
};
std::span<const WaveBand> ShipyardWaveBands();

// ---- the roadstead (the finished ship at anchor) and its ship-ready dialog ----

// A roadstead emitter: its set-up, the turn of its spawn offsets and its alpha.
struct RoadsteadEmitter {
    int id;
    menutables::EmitterSpec entry;
    float spawnRotation;
    float alpha;
};

// MENU_ROADSTEAD in creation order, in pieces: the builder puts the waves and emitters between them.
std::span<const menutables::ComponentSpec> RoadsteadBackground();  // tiles 0-3
std::span<const RoadsteadEmitter> RoadsteadSeaEmitters();         // 8, 9, 10 (after the waves)
std::span<const menutables::ComponentSpec> RoadsteadShip();        // 100, 1010
const RoadsteadEmitter& RoadsteadShipEmitter();                  // 11
const menutables::EmitterSpec& RoadsteadOutlineSparkle();          // shape emitter 6000
std::span<const menutables::ComponentSpec> RoadsteadForeground();  // stones, piles, palms, 4, title
std::span<const WaveBand> RoadsteadWaveBands();
extern const wchar_t* const kRoadsteadShapeFile;
extern const wchar_t* const kRoadsteadShapeSection;
extern const wchar_t* const kRoadsteadShapeEnd;
// The roadstead's textures, loaded from its archive when it opens.
struct TextureToLoad {
    const wchar_t* path;
    int format;
};
std::span<const TextureToLoad> RoadsteadTextures();
extern const wchar_t* const kRoadsteadPak;
extern const wchar_t* const kShipReadyPak;
extern const wchar_t* const kShipReadyPicture;

// MENU_SHIP_READY: the sheet (fitted to kShipReadySheetPixels) first, then the rest.
std::span<const menutables::ComponentSpec> ShipReadyComponents();
constexpr int kShipReadySheetPixels = 486;

}  // namespace shipyard

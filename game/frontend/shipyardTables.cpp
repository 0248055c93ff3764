/*
 * Holds the shipyard's and the roadstead's menu layouts, emitters and wave bands as constant
 * tables and hands them out through accessors. Most accessors return spans or references to arrays
 * that live for the whole run. ShipyardMark, ShipyardWave and Motes instead build a fresh record
 * on each call from the shared paths and constants. Nothing here changes at run time, so the
 * functions can be called in any order; the order inside each component array is the creation
 * order the builder follows.
 */
#include "game/frontend/shipyardTables.h"

#include "game/frontend/ShipyardIds.h"

using namespace menutables;

namespace shipyard {

namespace {

constexpr int FONT_SMALL = 103051;
constexpr int FONT_MAIN = 103052;
constexpr int FONT_BIG = 103054;

// Windows text-drawing flags.
constexpr int DT_WRAP = 16;
// 17 is word-break (16) plus horizontal centring (1); 21 also adds vertical centring (4).
constexpr int DT_CENTRE_WRAP = 17;
constexpr int DT_CENTRE_MIDDLE_WRAP = 21;

// pi / 4 radians is 45 degrees: the update arrow is turned by -45 degrees and the travel arrow by
// 3 × 45 = 135 degrees.
constexpr float kQuarterTurn = 0.785398163f;  // pi / 4

// The name must be a string literal: literal concatenation makes SY("level0") the wide string
// L"data/shipyard/level0.png".
#define SY(name) L"data/shipyard/" name L".png"

// One row per stage: up to four pictures and the limit of them all.
const StageSpec kStages[] = {
    {{{{3000, SY("level0"), {-0.404f, -0.115f}}, {3001, SY("level0a"), {-0.316f, 0.11f}}}}, NO_LIMIT},
    {{{{3002, SY("level1"), {-0.268f, -0.081f}}, {3003, SY("level1a"), {0.025f, -0.169f}},
       {3004, SY("level1b"), {0.329f, -0.252f}}}}, 9},
    {{{{3005, SY("level2"), {-0.358f, 0.0808f}}}}, NO_LIMIT},
    {{{{3006, SY("level3"), {-0.383f, 0.066f}}}}, NO_LIMIT},
    {{{{3007, SY("level4"), {-0.3753f, -0.0096f}}}}, 13},
    {{{{3008, SY("level5"), {-0.38f, 0.031f}}}}, 13},
    {{{{3009, SY("level6"), {-0.378f, -0.0519f}}}}, 13},
    {{{{3010, SY("level7"), {-0.4042f, -0.0692f}}}}, NO_LIMIT},
    {{{{3011, SY("level8"), {-0.333f, -0.006f}}, {3012, SY("level8a"), {-0.224f, 0.0194f}},
       {3013, SY("level8b"), {-0.1078f, 0.0597f}}}}, NO_LIMIT},
    {{{{3014, SY("level9"), {-0.408f, 0.058f}}}}, NO_LIMIT},
    {{{{3015, SY("level10"), {-0.0194f, -0.005f}}}}, 19},
    {{{{3016, SY("level11"), {0.1501f, 0.0f}}}}, NO_LIMIT},
    {{{{3017, SY("level12"), {-0.362f, 0.027f}}}}, NO_LIMIT},
    {{{{3018, SY("level13"), {-0.36f, 0.0714f}}}}, NO_LIMIT},
    {{{{3019, SY("level14"), {0.25f, -0.0096f}}}}, NO_LIMIT},
    {{{{3021, SY("level15"), {0.0346f, 0.0366f}}}}, NO_LIMIT},
    {{{{3022, SY("level16"), {-0.41f, 0.2098f}}}}, NO_LIMIT},
    {{{{3023, SY("level17"), {-0.3165f, 0.0765f}}}}, NO_LIMIT},
    {{{{3024, SY("level18"), {-0.332f, 0.0751f}}}}, NO_LIMIT},
    {{{{3025, SY("level19"), {0.0404f, -0.0654f}}}}, NO_LIMIT},
    {{{{3026, SY("level20"), {0.2502f, -0.0058f}}}}, NO_LIMIT},
    {{{{3027, SY("level21"), {0.279f, -0.0366f}}}}, NO_LIMIT},
    {{{{3028, SY("level22"), {-0.2234f, 0.3811f}}, {3029, SY("level22a"), {0.344f, 0.2117f}},
       {3030, SY("level22b"), {0.05f, 0.5158f}}}}, NO_LIMIT},
    {{{{3031, SY("level23"), {0.1828f, 0.0427f}}, {3032, SY("level23a"), {0.431f, -0.192f}},
       {3033, SY("level23b"), {-0.3486f, 0.0118f}}, {3034, SY("level23c"), {0.192f, -0.219f}}}}, NO_LIMIT},
    {{{{3035, SY("level24"), {-0.3195f, 0.135f}}}}, NO_LIMIT},
    {{{{3036, SY("level25"), {-0.1174f, 0.027f}}, {3037, SY("level25a"), {0.2771f, 0.0715f}},
       {3038, SY("level25b"), {0.2502f, -0.0304f}}}}, NO_LIMIT},
    {{{{3039, SY("level26"), {-0.316f, 0.112f}}, {3040, SY("level26a"), {0.0423f, 0.087f}}}}, NO_LIMIT},
    {{{{3041, SY("level27"), {-0.497f, 0.306f}}, {3042, SY("level27a"), {-0.0847f, -0.0154f}},
       {3043, SY("level27b"), {-0.26f, -0.0096f}}}}, NO_LIMIT},
    {{{{3044, SY("level28"), {0.1094f, 0.36f}}}}, NO_LIMIT},
    {{{{3045, SY("level29"), {-0.154f, 0.543f}}}}, NO_LIMIT},
};

// The blocker is a disabled hotspot at the screen origin, sized to the whole screen, and it is
// made before the four tiles.
const ComponentSpec kBackground[] = {
    {.id = SY_BLOCKER, .kind = KIND_HOTSPOT, .disabled = true, .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN},
    // The tiles are placed by PlaceBackgroundTile4 after they are made.
    {.id = 0, .pictures = {SY("back0")}, .filter = true},
    {.id = 1, .pictures = {SY("back1")}, .filter = true},
    {.id = 2, .pictures = {SY("back2")}, .filter = true},
    {.id = 3, .pictures = {SY("back3")}, .filter = true},
};

// Every indicator carries an alpha factor 0: made, updated and animated, never drawn.
const ComponentSpec kIndicators[] = {
    {.id = SY_COUNTER, .kind = KIND_TEXT, .layer = SY_INDICATOR_LAYER, .textSource = TEXT_FIXED, .text = L"4",
     .font = FONT_BIG, .format = DT_CENTRE_WRAP, .colour = COLOUR_BLACK, .invisibleFactor = true,
     .at = {-0.6158f, -0.5023f}, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    {.id = SY_COUNTER_OUT, .kind = KIND_TEXT, .layer = SY_INDICATOR_LAYER, .textSource = TEXT_FIXED, .text = L"4",
     .font = FONT_BIG, .format = DT_CENTRE_WRAP, .hidden = true, .invisibleFactor = true,
     .at = {-0.6158f, -0.5023f}, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    {.id = SY_HINT_MANY, .kind = KIND_TEXT, .layer = SY_INDICATOR_LAYER, .textSource = TEXT_UI, .text = L"nextchhint0",
     .font = FONT_SMALL, .format = DT_WRAP, .colour = COLOUR_BLACK, .invisibleFactor = true,
     .at = {-0.7563f, -0.4677f}, .sizeMode = SIZE_GIVEN, .size = {0.62f, 0.08f}},
    {.id = SY_HINT_ONE, .kind = KIND_TEXT, .layer = SY_INDICATOR_LAYER, .textSource = TEXT_UI, .text = L"nextchhint1",
     .font = FONT_SMALL, .format = DT_WRAP, .colour = COLOUR_BLACK, .hidden = true, .invisibleFactor = true,
     .at = {-0.7563f, -0.4677f}, .sizeMode = SIZE_GIVEN, .size = {0.62f, 0.08f}},
    {.id = SY_HINT_DONE, .kind = KIND_TEXT, .layer = SY_INDICATOR_LAYER, .textSource = TEXT_UI, .text = L"nextchhint2",
     .font = FONT_MAIN, .format = DT_CENTRE_MIDDLE_WRAP, .colour = COLOUR_BLACK, .hidden = true,
     .invisibleFactor = true, .saved = true, .at = {-0.7563f, -0.4677f}, .sizeMode = SIZE_GIVEN,
     .size = {0.62f, 0.08f}},
};

// Both piles share one point, as do the first three misc pictures; these records do not say which
// of them shows. The normal picture of the travel-back button is a forced entry in the menuSounds
// table, so its click is heard past the sound gate.
const ComponentSpec kButtonsAndPiles[] = {
    {.id = SY_TRAVEL_BACK, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/travelback0.png", L"data/mainmenu/travelback1.png", L"data/mainmenu/travelback2.png"},
     .click = EV_SY_TRAVEL_BACK, .filter = true, .at = {0.687f, 0.62f}},
    {.id = SY_PILE_1, .pictures = {SY("updateMaterials0")}, .filter = true, .at = {-0.643f, -0.181f}},
    {.id = SY_PILE_2, .pictures = {SY("updateMaterials1")}, .filter = true, .at = {-0.643f, -0.181f}},
    {.id = SY_MISC_FIRST, .pictures = {SY("misc0")}, .filter = true, .at = {0.643f, -0.181f}},
    {.id = SY_MISC_FIRST + 1, .pictures = {SY("misc1")}, .filter = true, .at = {0.643f, -0.181f}},
    {.id = SY_MISC_FIRST + 2, .pictures = {SY("misc2")}, .filter = true, .at = {0.643f, -0.181f}},
};

// The arrow starts fully transparent, turned by -45 degrees, near the update button.
const ComponentSpec kUpdate[] = {
    {.id = SY_UPDATE, .kind = KIND_BUTTON,
     .pictures = {L"data/Shipyard/update0.png", L"data/Shipyard/update1.png", L"data/Shipyard/update2.png"},
     .click = EV_SY_UPDATE, .filter = true, .at = {-0.4879f, -0.178f}},
    {.id = SY_ARROW_UPDATE, .pictures = {L"data/ui/arrow1.png"}, .alpha = 0.0f, .rotation = -kQuarterTurn,
     .at = {-0.31f, 0.0018f}},
};

// misc3 shares its point with misc0-2 but is made here, later in creation order, with the palms
// and the second arrow. The title text box starts at x = -0.102 and is 0.2 wide, so it reaches x =
// 0.098, close to the plate's centre line at 0.
const ComponentSpec kForeground[] = {
    {.id = SY_MISC_FIRST + 3, .pictures = {SY("misc3")}, .filter = true, .at = {0.643f, -0.181f}},
    {.id = SY_PALM_RIGHT, .pictures = {SY("palm0")}, .at = {0.445f, 0.541f}},
    {.id = SY_PALM_LEFT, .pictures = {SY("palm1")}, .at = {-0.745f, 0.065f}},
    {.id = SY_ARROW_TRAVEL, .pictures = {L"data/ui/arrow1.png"}, .alpha = 0.0f, .rotation = 3.0f * kQuarterTurn,
     .at = {0.5456f, 0.5475f}},
    // Centred on x = 0 once its width is known.
    {.id = SY_TITLE_PLATE, .layer = SY_TITLE_LAYER, .pictures = {L"data/UI/gamenamebg.png"}, .filter = true,
     .at = {0.0f, 0.585f}},
    {.id = SY_TITLE, .kind = KIND_TEXT, .layer = SY_TITLE_LAYER, .textSource = TEXT_UI, .text = L"Shipyard",
     .font = FONT_MAIN, .format = DT_CENTRE_WRAP, .shadow = SHADOW_D, .colour = COLOUR_SLATE, .at = {-0.102f, 0.574f},
     .sizeMode = SIZE_GIVEN, .size = {0.2f, 0.05f}},
};

// The button posts EV_SY_NEXT_CHAPTER for both click and escape, so Escape acts like pressing it.
// Its normal picture expands to "data/shipyard/nextnc0.png", a forced entry in the menuSounds
// table.
const ComponentSpec kCard[] = {
    {.id = CARD_DOG, .pictures = {SY("dognc")}, .filter = true, .at = {0.3474f, -0.1472f}, .sizeMode = SIZE_S},
    {.id = CARD_BUTTON, .kind = KIND_BUTTON, .pictures = {SY("nextnc0"), SY("nextnc1"), SY("nextnc2")},
     .click = EV_SY_NEXT_CHAPTER, .escape = EV_SY_NEXT_CHAPTER, .at = {0.3031f, -0.4109f}, .sizeMode = SIZE_S},
    {.id = CARD_ROPES, .pictures = {SY("ropesnc")}, .at = {0.2877f, -0.2742f}, .sizeMode = SIZE_S},
    {.id = CARD_DOG_EYES, .pictures = {SY("dogeyesnc")}, .filter = true, .at = {0.4802f, -0.2165f},
     .sizeMode = SIZE_S},
};

// Indexed by mark k, 0 to SY_MARK_COUNT - 1. kCrossedMarks keeps the same order, so a mark's
// crossed picture sits at the same index as its open one.
const wchar_t* const kOpenMarks[SY_MARK_COUNT] = {SY("scratch0u"), SY("scratch1u"), SY("scratch2u"),
                                                  SY("scratch3u"), SY("scratch4u"), SY("scratch5u")};
const wchar_t* const kCrossedMarks[SY_MARK_COUNT] = {SY("scratch0c"), SY("scratch1c"), SY("scratch2c"),
                                                     SY("scratch3c"), SY("scratch4c"), SY("scratch5c")};

constexpr const wchar_t* kFx1 = L"data/mainmenu/fx1.png";
constexpr const wchar_t* kFx2 = L"data/mainmenu/fx2.png";

// Columns: texture, spawn area, origin, life, start size, end size, lowest and highest velocity,
// fades, burst interval, rate, burst size, red, blue, green, limit, inverse blend.
const EmitterSpec kCardSparkle{kFx1, {0.25f, 0.15f}, {0.5321f, -0.4551f}, {0.75f, 1.5f}, {0.02f, 0.04f},
                               {0.04f, 0.06f}, {-0.01f, -0.01f}, {0.01f, 0.01f}, {0.4f, 0.4f}, 0.0f, 15, 0,
                               {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false};
// Has the card sparkle's texture, life and sizes, but twice its velocity spread (±0.02 against
// ±0.01), a rate of 40 against 15, and its red and green columns swapped.
const EmitterSpec kUpdateSparkle{kFx1, {0.25f, 0.1f}, {-0.514f, -0.31f}, {0.75f, 1.5f}, {0.02f, 0.04f},
                                 {0.04f, 0.06f}, {-0.02f, -0.02f}, {0.02f, 0.02f}, {0.4f, 0.4f}, 0.0f, 40, 0,
                                 {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256, false};
// Holds the same values that Motes builds further down with area {0.4, 1.3}, origin {-0.45, 0.5}
// and rate 150. The first roadstead sea emitter uses that area and origin at rate 80.
const EmitterSpec kSkyMotes{kFx2, {0.4f, 1.3f}, {-0.45f, 0.5f}, {0.7f, 1.5f}, {0.01f, 0.02f}, {0.02f, 0.03f},
                            {0.005f, -0.0108f}, {0.006f, -0.009f}, {0.4f, 0.4f}, 0.0f, 150, 0,
                            {0.9f, 1.0f}, {0.9f, 1.0f}, {0.9f, 1.0f}, 256, false};

// Eight top-left points for the loose objects, handed out in this order by MiscPositions.
const Point kMiscPositions[] = {{-0.685f, -0.112f}, {-0.339f, 0.104f}, {0.283f, 0.414f}, {0.497f, 0.306f},
                                {0.708f, 0.135f},   {0.622f, -0.179f}, {0.289f, -0.327f}, {-0.089f, -0.316f}};

// Near, middle and far sea: the far ones flatter and fainter.
const WaveBand kWaveBands[] = {
    {33, {-0.768f, -0.027f}, {0.427f, 0.577f}, 1.0f, false, {0.0f, 0.0f}, {0.0f, 0.0f}},
    {66, {-0.77f, 0.019f}, {0.385f, 0.577f}, 0.4f, true, {0.4f, 0.6f}, {0.6f, 0.8f}},
    {100, {-0.77f, 0.071f}, {0.356f, 0.577f}, 0.2f, true, {0.2f, 0.3f}, {0.3f, 0.4f}},
};

// ---- roadstead ----

#define RS(name) L"data/reede/" name L".png"

// The roadstead's four tiles take ids 0-3 like the shipyard's, but no blocker record comes before
// them.
const ComponentSpec kRoadsteadBackground[] = {
    {.id = 0, .pictures = {RS("back0")}, .filter = true},
    {.id = 1, .pictures = {RS("back1")}, .filter = true},
    {.id = 2, .pictures = {RS("back2")}, .filter = true},
    {.id = 3, .pictures = {RS("back3")}, .filter = true},
};

// Slanted bands of light motes over the water.
EmitterSpec Motes(D3DXVECTOR2 area, D3DXVECTOR2 origin, int rate) {
    // Only the spawn area, origin and rate vary. Every other column matches kSkyMotes, so a change
    // to the look of the motes has to be made in both places.
    return EmitterSpec{kFx2, area, origin, {0.7f, 1.5f}, {0.01f, 0.02f}, {0.02f, 0.03f}, {0.005f, -0.0108f},
                       {0.006f, -0.009f}, {0.4f, 0.4f}, 0.0f, rate, 0, {0.9f, 1.0f}, {0.9f, 1.0f}, {0.9f, 1.0f},
                       256, false};
}

// Three ids counting up from RS_SEA_MOTES_FIRST. All turn their spawn offsets by -1.1 and grow
// fainter in turn: alpha 1, 0.5 and 0.3.
const RoadsteadEmitter kRoadsteadSea[] = {
    {RS_SEA_MOTES_FIRST, Motes({0.4f, 1.3f}, {-0.45f, 0.5f}, 80), -1.1f, 1.0f},
    {RS_SEA_MOTES_FIRST + 1, Motes({0.3f, 1.8f}, {-0.1472f, 0.2204f}, 120), -1.1f, 0.5f},
    {RS_SEA_MOTES_FIRST + 2, Motes({0.3f, 1.8f}, {-0.0048f, -0.0548f}, 120), -1.1f, 0.3f},
};
// The motes over the ship: rate 15 in a narrow 0.1-wide area, turned a little further (-1.3), at
// alpha 0.4.
const RoadsteadEmitter kRoadsteadShipMotes{RS_SHIP_MOTES, Motes({0.1f, 0.8f}, {-0.2415f, 0.0079f}, 15), -1.3f, 0.4f};
// Spawn area and origin are both zero. Its lowest velocity is the motes' lowest divided by three,
// and its life range of 2 to 2.5 is longer than the motes' 0.7 to 1.5.
const EmitterSpec kOutlineSparkle{kFx2, {0.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 2.5f}, {0.015f, 0.02f},
                                  {0.009f, 0.005f}, {0.005f / 3.0f, -0.0108f / 3.0f}, {0.003f, -0.0045f},
                                  {0.4f, 0.4f}, 0.0f, 25, 0, {0.9f, 1.0f}, {0.9f, 1.0f}, {0.9f, 1.0f}, 256, false};

const ComponentSpec kRoadsteadShip[] = {
    {.id = RS_SHIP, .pictures = {RS("ship")}, .place = PLACE_CENTRED, .at = {-0.2377f, 0.3705f}},
    {.id = 1010, .pictures = {RS("overlay0")}, .filter = true, .place = PLACE_CENTRED, .at = {-0.2608f, 0.0625f}},
};

// Reuses shipyard pictures (a pile, two misc objects and the left palm) and repeats the shipyard's
// title plate and title records. Stone 106 is stone0 flipped with a given size of {0.5, 0.5}, and
// palms 1 and 2 are flipped as well. The travel-back button keeps the shipyard id SY_TRAVEL_BACK
// but posts EV_RS_TRAVEL_BACK.
const ComponentSpec kRoadsteadForeground[] = {
    {.id = 101, .pictures = {RS("stone0")}, .filter = true, .place = PLACE_CENTRED, .at = {0.2781f, -0.0452f}},
    {.id = 102, .pictures = {SY("updateMaterials1")}, .filter = true, .at = {0.6591f, 0.001f}},
    {.id = 103, .pictures = {SY("misc0")}, .filter = true, .at = {-0.307f, -0.5552f}},
    {.id = 104, .pictures = {SY("misc1")}, .filter = true, .at = {0.2896f, -0.1934f}},
    {.id = 106, .pictures = {RS("stone0")}, .filter = true, .flipHorizontal = true, .at = {0.715f, 0.2685f},
     .size = {0.5f, 0.5f}},
    {.id = RS_PALM_FIRST, .pictures = {SY("palm1")}, .at = {-0.2223f, -0.3093f}},
    {.id = RS_PALM_FIRST + 1, .pictures = {SY("palm1")}, .flipHorizontal = true, .at = {0.6014f, 0.2473f}},
    {.id = RS_PALM_FIRST + 2, .pictures = {SY("palm1")}, .flipHorizontal = true, .at = {-0.6774f, -0.3406f}},
    {.id = SY_TRAVEL_BACK, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/travelback0.png", L"data/mainmenu/travelback1.png", L"data/mainmenu/travelback2.png"},
     .click = EV_RS_TRAVEL_BACK, .filter = true, .at = {0.687f, 0.62f}},
    {.id = SY_TITLE_PLATE, .layer = SY_TITLE_LAYER, .pictures = {L"data/UI/gamenamebg.png"}, .filter = true,
     .at = {0.0f, 0.585f}},
    {.id = SY_TITLE, .kind = KIND_TEXT, .layer = SY_TITLE_LAYER, .textSource = TEXT_UI, .text = L"Shipyard",
     .font = FONT_MAIN, .format = DT_CENTRE_WRAP, .shadow = SHADOW_D, .colour = COLOUR_SLATE, .at = {-0.102f, 0.574f},
     .sizeMode = SIZE_GIVEN, .size = {0.2f, 0.05f}},
};

// Uses the same cut points (33, 66, 100) and alpha factors as the shipyard bands, along different
// lines. For example, u = 70 is not below 66 but is below 100, so it picks the third band with
// alpha factor 0.2.
const WaveBand kRoadsteadWaveBands[] = {
    {33, {-0.5417f, -0.5745f}, {0.7669f, 0.0779f}, 1.0f, false, {0.0f, 0.0f}, {0.0f, 0.0f}},
    {66, {-0.6149f, -0.5745f}, {0.7631f, 0.1087f}, 0.4f, true, {0.4f, 0.6f}, {0.6f, 0.8f}},
    {100, {-0.7015f, -0.5745f}, {0.7669f, 0.1511f}, 0.2f, true, {0.2f, 0.3f}, {0.3f, 0.4f}},
};

// Direct3D 9 format numbers: the four background tiles load as 16-bit R5G6B5 with no alpha, and
// the ship, stone and overlay as 32-bit A8R8G8B8 with alpha.
constexpr int FORMAT_R5G6B5 = 23;
constexpr int FORMAT_A8R8G8B8 = 21;
const TextureToLoad kRoadsteadTextures[] = {
    {L"data/Reede/back0.png", FORMAT_R5G6B5}, {L"data/Reede/back1.png", FORMAT_R5G6B5},
    {L"data/Reede/back2.png", FORMAT_R5G6B5}, {L"data/Reede/back3.png", FORMAT_R5G6B5},
    {L"data/Reede/ship.png", FORMAT_A8R8G8B8}, {L"data/Reede/stone0.png", FORMAT_A8R8G8B8},
    {L"data/Reede/overlay0.png", FORMAT_A8R8G8B8},
};

constexpr int FONT_LARGE = 103050;
// Used only by the ship-ready dialog; it has the same value as DT_WRAP, plain word-break.
constexpr int DT_PLAIN_WRAP = 16;

// The sheet comes first, as the header fits it to kShipReadySheetPixels. The back button posts
// EV_RS_DIALOG_CLOSE on both click and escape, and its back0 picture is a forced entry in the
// menuSounds table.
const ComponentSpec kShipReady[] = {
    {.id = SHIP_READY_SHEET, .pictures = {L"data/UI/sheet0.png"}, .filter = true, .renderStates = RENDER_WRAP,
     .place = PLACE_CENTRED, .at = {0.0f, 0.0f}},
    {.id = 101, .pictures = {L"data/UI/ironbar.png"}, .filter = true, .at = {-0.4917f, 0.4975f}},
    {.id = 102, .pictures = {L"data/UI/ironbar.png"}, .filter = true, .at = {-0.4936f, -0.4417f}},
    {.id = SHIP_READY_PICTURE, .pictures = {L"data/bwart/shipready.png"}, .filter = true, .at = {-0.2569f, 0.4263f},
     .sizeMode = SIZE_S},
    {.id = 0, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"shipready", .font = FONT_MAIN,
     .format = DT_PLAIN_WRAP, .shadow = SHADOW_T, .colour = COLOUR_CREAM, .at = {-0.1309f, 0.4907f},
     .sizeMode = SIZE_GIVEN, .size = {0.25f, 0.05f}},
    {.id = 33, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"shipready2", .font = FONT_LARGE,
     .format = DT_PLAIN_WRAP, .colour = COLOUR_BLACK, .at = {-0.2386f, -0.0751f}, .sizeMode = SIZE_GIVEN,
     .size = {0.5f, 0.7f}},
    {.id = SHIP_READY_BACK, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/back0.png", L"data/mainmenu/back1.png", L"data/mainmenu/back2.png"},
     .click = EV_RS_DIALOG_CLOSE, .escape = EV_RS_DIALOG_CLOSE, .filter = true, .at = {-0.2396f, -0.3243f},
     .sizeMode = SIZE_S},
};

}  // namespace

// Defined outside the unnamed namespace because the header declares these names extern.
const wchar_t* const kRoadsteadShapeFile = L"data/misc/emitters7";
const wchar_t* const kRoadsteadShapeSection = L"emitter150";
const wchar_t* const kRoadsteadShapeEnd = L"<end>";
const wchar_t* const kRoadsteadPak = L"data/pak/reede.pak";
const wchar_t* const kShipReadyPak = L"data/pak/bwart.pak";
// Same path as the picture of the SHIP_READY_PICTURE record in kShipReady.
const wchar_t* const kShipReadyPicture = L"data/bwart/shipready.png";

// Each accessor returns a view of a file-local constant table, so the span or reference stays
// valid for the whole run.
std::span<const ComponentSpec> RoadsteadBackground() { return kRoadsteadBackground; }
std::span<const RoadsteadEmitter> RoadsteadSeaEmitters() { return kRoadsteadSea; }
std::span<const ComponentSpec> RoadsteadShip() { return kRoadsteadShip; }
const RoadsteadEmitter& RoadsteadShipEmitter() { return kRoadsteadShipMotes; }
const EmitterSpec& RoadsteadOutlineSparkle() { return kOutlineSparkle; }
std::span<const ComponentSpec> RoadsteadForeground() { return kRoadsteadForeground; }
std::span<const WaveBand> RoadsteadWaveBands() { return kRoadsteadWaveBands; }
std::span<const TextureToLoad> RoadsteadTextures() { return kRoadsteadTextures; }
std::span<const ComponentSpec> ShipReadyComponents() { return kShipReady; }

const ShadowSpec kCounterShadow{0.5f, {0.001f, 0.001f}, 0xFF000000u, {1.0f, 1.0f}};
const Colour255 kOutgoingCounterColour{128.0f, 0.0f, 0.0f, false};

// Gives only the 30 rows defined here (0-29), though STAGE_RECORDS is 40; slots a row leaves out
// keep id -1 and a null path. Stage 1 has limit 9, so its three pictures show on entry only while
// progress is at most 9: at progress 10 they are left out.
std::span<const StageSpec> Stages() { return kStages; }
std::span<const ComponentSpec> ShipyardBackground() { return kBackground; }
std::span<const ComponentSpec> ShipyardIndicators() { return kIndicators; }
std::span<const ComponentSpec> ShipyardButtonsAndPiles() { return kButtonsAndPiles; }
std::span<const ComponentSpec> ShipyardUpdate() { return kUpdate; }
std::span<const ComponentSpec> ShipyardForeground() { return kForeground; }
std::span<const ComponentSpec> CardComponents() { return kCard; }

// k is not checked here: it indexes kOpenMarks directly, so it must be 0 to SY_MARK_COUNT - 1.
// Marks sit 0.125 apart, so k = 0 is at x = -0.0808 and k = 5 at x = 0.5442, all on the same line
// y = -0.4523.
ComponentSpec ShipyardMark(int k, bool copy) {
    // Both take the size of the first open mark; the copy starts hidden.
    return ComponentSpec{.id = (copy ? SY_MARK_COPY_FIRST : SY_MARK_FIRST) + k, .layer = SY_INDICATOR_LAYER,
                         .pictures = {kOpenMarks[k]}, .colour = COLOUR_BLACK, .hidden = copy,
                         .invisibleFactor = true, .filter = true,
                         .at = {0.125f * static_cast<float>(k) - 0.0808f, -0.4523f}, .sizePicture = kOpenMarks[0]};
}

ComponentSpec ShipyardWave(int id) {
    // A fresh wave record for the caller's id: the wave0 picture, fully transparent, turned by
    // 0.4, at the screen origin.
    return ComponentSpec{.id = id, .pictures = {SY("wave0")}, .alpha = 0.0f, .rotation = 0.4f,
                         .place = PLACE_SCREEN_ORIGIN};
}

// Any k out of range, negatives included, gives null instead of reading past the six paths.
const wchar_t* OpenMarkPath(int k) { return k >= 0 && k < SY_MARK_COUNT ? kOpenMarks[k] : nullptr; }
const wchar_t* CrossedMarkPath(int k) { return k >= 0 && k < SY_MARK_COUNT ? kCrossedMarks[k] : nullptr; }

const EmitterSpec& CardSparkle() { return kCardSparkle; }
const EmitterSpec& UpdateSparkle() { return kUpdateSparkle; }
const EmitterSpec& SkyMotes() { return kSkyMotes; }

std::span<const Point> MiscPositions() { return kMiscPositions; }
std::span<const WaveBand> ShipyardWaveBands() { return kWaveBands; }

}  // namespace shipyard

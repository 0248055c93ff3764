#include "game/chapter4/cChapter4ISS.h"

#include "game/chapter4/Chapter4Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/sceneRows.h"
#include "game/play/sparklePreset.h"

using namespace menutables;
using namespace scenerows;

namespace {

using ISS = cChapter4ISS;

const wchar_t kFolder[] = L"data/chapter4/iss/";
const wchar_t kShapes[] = L"data/misc/emitters4";

// Bit 0 of the record's sprogress: the collection is complete.
constexpr int kDoneBit = 1 << CHAPTER4_ISS_DONE_BIT;

// The collectables and their spark are not loaded once the collection is complete.
constexpr PictureRow WhileOpen(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, kDoneBit}; }

// In the order Load reads them from the archive.
constexpr PictureRow kPictures[] = {
    {L"back0.png"},         {L"back1.png"},         {L"back2.png"},         WhileOpen(L"l0.png"),
    WhileOpen(L"l1.png"), WhileOpen(L"l2.png"), WhileOpen(L"l3.png"), WhileOpen(L"l4.png"),
    WhileOpen(L"l5.png"), WhileOpen(L"l6.png"), WhileOpen(L"l7.png"), WhileOpen(L"l8.png"),
    WhileOpen(L"l9.png"), WhileOpen(L"spark.png"),
};

constexpr int kSounds[] = {SOUND_CHAPTER4_ISS_COLLECT, SOUND_CHAPTER4_ISS_CALL};

// ---- emitters ----

// Red to yellow sparks rising from a collected picture; the collection moves each to its picture.
const EmitterSpec kSpark{L"spark.png",      {0.02f, 0.04f},    {0.497f, -0.531f}, {1.5f, 4.5f}, {0.03f, 0.05f},
                         {0.01f, 0.012f},   {-0.001f, 0.05f},  {0.001f, 0.07f},   {0.1f, 0.7f}, 0.0f,
                         40,                0,                 {1.0f, 1.0f},      {0.0f, 0.0f}, {0.0f, 1.0f},
                         256,               false};
const EmitterRow kSparkRow{.preset = &kSpark};

// Green to yellow sparks at the points of each exit's shape; the two exits further right drift less
// to the left.
const EmitterSpec kExitSparkle =
    SparklePreset({0.015f, 0.025f}, {0.025f, 0.03f}, {-0.001f, -0.001f}, {-0.006f, 0.001f}, 13);
const EmitterSpec kExitSparkleSlow =
    SparklePreset({0.015f, 0.025f}, {0.025f, 0.03f}, {-0.001f, -0.001f}, {0.001f, 0.005f}, 13);
const EmitterRow kCagedMonkeySparkle{.preset = &kExitSparkle, .shapeFile = kShapes, .shapeSection = L"emitter78"};
const EmitterRow kBoneSquaresSparkle{.preset = &kExitSparkleSlow, .shapeFile = kShapes, .shapeSection = L"emitter83"};
const EmitterRow kFluteSparkle{.preset = &kExitSparkleSlow, .shapeFile = kShapes, .shapeSection = L"emitter84"};

// ---- the menu ----

constexpr int kLayer = 1000;
constexpr int kCollectLayer = 10;

// A collectable at its texture's size; a click collects it.
constexpr ComponentSpec Collectable(int id, const wchar_t* picture, Point at) {
    ComponentSpec row = Picture(id, kCollectLayer, picture, at);
    row.click = EV_CHAPTER4_ISS_COLLECT;
    return row;
}

// Creation order is draw order: the backgrounds, the collectables, the sparks, then each exit's
// sparkle and hotspot.
const ComponentRow kRows[] = {
    Background(1, L"back0.png", 0, kLayer),
    Background(2, L"back1.png", 1, kLayer),
    Background(3, L"back2.png", 2, kLayer),
    {.base = Hit(Collectable(100, L"l0.png", {0.6283f, -0.0837f}), {0.6283f, -0.1087f, 0.6842f, -0.1761f})},
    {.base = Collectable(101, L"l1.png", {0.1915f, -0.0606f})},
    {.base = Centred(Collectable(102, L"l2.png", {-0.0991f, -0.4975f}))},
    {.base = Hit(Centred(Collectable(103, L"l3.png", {0.0625f, -0.2685f})), {0.0318f, -0.2396f, 0.0895f, -0.2858f})},
    {.base = Hit(Centred(Collectable(104, L"l4.png", {-0.3224f, 0.4167f})), {-0.357f, 0.4494f, -0.2916f, 0.3955f})},
    {.base = Centred(Collectable(105, L"l5.png", {0.0452f, -0.382f}))},
    {.base = Centred(Collectable(106, L"l6.png", {0.713f, -0.484f}))},
    {.base = Centred(Collectable(107, L"l7.png", {0.1491f, -0.2916f}))},
    {.base = Hit(Centred(Collectable(108, L"l8.png", {-0.4244f, -0.3339f})), {-0.4474f, -0.2858f, -0.3993f, -0.3724f})},
    {.base = Centred(Collectable(109, L"l9.png", {0.3782f, 0.4513f}))},
    {.base = {.id = ISS::SPARK_FIRST, .kind = KIND_PARTICLES, .filter = true}, .emitter = &kSparkRow},
    {.base = {.id = ISS::SPARK_FIRST + 1, .kind = KIND_PARTICLES, .filter = true}, .emitter = &kSparkRow},
    {.base = {.id = ISS::SPARK_FIRST + 2, .kind = KIND_PARTICLES, .filter = true}, .emitter = &kSparkRow},
    Emitter(ISS::CAGED_MONKEY_SPARKLE, KIND_SHAPE, kLayer, &kCagedMonkeySparkle),
    {.base = HubExit(ISS::CAGED_MONKEY_EXIT, {-0.4705f, 0.332f}, {0.16f, 0.55f}, EV_CHAPTER4_GO_GAME4,
                     CHAPTER4_GAME4_INDEX)},
    Emitter(ISS::BONE_SQUARES_SPARKLE, KIND_SHAPE, kLayer, &kBoneSquaresSparkle),
    {.base = Turned(HubExit(ISS::BONE_SQUARES_EXIT, {-0.0787f, 0.2107f}, {0.18f, 0.39f}, EV_CHAPTER4_GO_GAME5,
                            CHAPTER4_GAME5_INDEX),
                    -0.2f)},
    Emitter(ISS::FLUTE_SPARKLE, KIND_SHAPE, kLayer, &kFluteSparkle),
    {.base = HubExit(ISS::FLUTE_EXIT, {0.456f, 0.0799f}, {0.16f, 0.3f}, EV_CHAPTER4_GO_GAME6,
                     CHAPTER4_GAME6_INDEX)},
};

// Each way stays open, sparkling, until its game is completed.
const ExitRow kExits[] = {
    {.hotspot = ISS::CAGED_MONKEY_EXIT,
     .emitters = Ids(ISS::CAGED_MONKEY_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER4_GAME4_INDEX)},
    {.hotspot = ISS::BONE_SQUARES_EXIT,
     .emitters = Ids(ISS::BONE_SQUARES_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER4_GAME5_INDEX)},
    {.hotspot = ISS::FLUTE_EXIT, .emitters = Ids(ISS::FLUTE_SPARKLE), .openWhileAnyUnfinished = Ids(CHAPTER4_GAME6_INDEX)},
};

constexpr cSceneDesc kDesc{
    .kind = SCENE_SECOND_HUB,
    .chapter = CHAPTER4_INDEX,
    .game = CHAPTER4_ISS_INDEX,
    .cartridge = CART_CHAPTER4_ISS,
    .menu = MENU_CHAPTER4_ISS,
    .folder = kFolder,
    .archive = L"data/pak/game47.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER4_ISS_STAGE,
    .hudMode = 2,
    .back = TAG_CHAPTER4_BACK_HUB,
    // No tracks: the ambience alone.
    .music = {.ambience = SOUND_CHAPTER4_AMBIENCE8, .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounceSecondHub,
    // Input right of the HUD panel, the component added last first.
    .lastAddedFirst = true,
    .box = kCollectTenBox,
    .rows = kRows,
};

// The call comes first 2 to 10 s after entering, then every 20 to 40 s, at 0.6 to 0.8 of full volume,
// each time from its beginning.
constexpr SoundChainDesc kAmbientCall{.event = EV_CHAPTER4_ISS_CALL,
                                      .firstWaitMin = 2.0f,
                                      .firstWaitMax = 10.0f,
                                      .call = {.sound = SOUND_CHAPTER4_ISS_CALL,
                                               .volumeMin = 0.6f,
                                               .volumeMax = 0.8f,
                                               .waitMin = 20.0f,
                                               .waitMax = 40.0f},
                                      .restart = true};

// The spark covers 30 x 50 pixels from 8 pixels above the collectable's centre.
constexpr CollectTenDesc kCollection{.clickEvent = EV_CHAPTER4_ISS_COLLECT,
                                     .layer = kCollectLayer,
                                     .sparks = Ids(ISS::SPARK_FIRST, ISS::SPARK_FIRST + 1, ISS::SPARK_FIRST + 2),
                                     .sound = SOUND_CHAPTER4_ISS_COLLECT,
                                     .sparkArea = {30.0f, 50.0f},
                                     .sparkLift = 8.0f,
                                     .doneBit = kDoneBit,
                                     .ambient = &kAmbientCall,
                                     .logModule = "cChapter4ISS",
                                     .badIdLine = 256};

}  // namespace

cChapter4ISS::cChapter4ISS() : cCollectTenHub(kDesc, kExits, kCollection) {}

cChapter4ISS::~cChapter4ISS() = default;

const cSceneDesc& cChapter4ISS::Desc() { return kDesc; }
const CollectTenDesc& cChapter4ISS::Collection() { return kCollection; }
const SoundChainDesc& cChapter4ISS::AmbientCall() { return kAmbientCall; }

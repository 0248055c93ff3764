#include "game/chapter5/cChapter5ISS.h"

#include <cmath>

#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/play/sparklePreset.h"

using namespace menutables;
using namespace scenerows;

namespace {

using ISS = cChapter5ISS;

const wchar_t kFolder[] = L"data/chapter5/iss/";
const wchar_t kShapes[] = L"data/misc/emitters6";

// Bit 0 of the record's sprogress: the collection is complete.
constexpr int kDoneBit = 1 << CHAPTER5_ISS_DONE_BIT;

// The collectables and their spark are not loaded once the collection is complete.
constexpr PictureRow WhileOpen(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, kDoneBit}; }

// In the order Load reads them from the archive.
constexpr PictureRow kPictures[] = {
    {L"back0.png"},       {L"back1.png"},       {L"back2.png"},       {L"branch0.png"},     {L"b00.png"},
    {L"b01.png"},         {L"b02.png"},         {L"b03.png"},         {L"b04.png"},         {L"b10.png"},
    {L"b11.png"},         {L"b12.png"},         {L"b13.png"},         {L"b20.png"},         {L"b21.png"},
    {L"b22.png"},         {L"b23.png"},         {L"ray0.png", 23},    WhileOpen(L"1.png"),  WhileOpen(L"2.png"),
    WhileOpen(L"3.png"),  WhileOpen(L"4.png"),  WhileOpen(L"5.png"),  WhileOpen(L"31.png"), WhileOpen(L"7.png"),
    WhileOpen(L"8.png"),  WhileOpen(L"9.png"),  WhileOpen(L"10.png"), WhileOpen(L"spark.png"),
};

constexpr int kSounds[] = {SOUND_CHAPTER5_ISS_COLLECT};

// ---- emitters ----

// Warm sparks rising from a collected picture; the collection moves each to its picture.
const EmitterSpec kSpark{L"spark.png",      {0.01f, 0.01f},    {0.497f, -0.531f}, {1.5f, 4.5f}, {0.03f, 0.05f},
                         {0.01f, 0.012f},   {-0.001f, 0.05f},  {0.001f, 0.07f},   {0.1f, 0.7f}, 0.0f,
                         40,                0,                 {0.8f, 1.0f},      {0.0f, 0.0f}, {0.5f, 1.0f},
                         256,               false};
const EmitterRow kSparkRow{.preset = &kSpark};

// Green to yellow sparks at the points of each exit's shape, drifting to the left; the way to the
// picture-guessing game sparkles more thinly.
const EmitterSpec kExitSparkle =
    SparklePreset({0.015f, 0.025f}, {0.025f, 0.03f}, {-0.001f, -0.001f}, {-0.006f, 0.001f}, 13);
const EmitterRow kNightSparkle{.preset = &kExitSparkle, .shapeFile = kShapes, .shapeSection = L"emitter108"};
const EmitterRow kCoalSparkle{.preset = &kExitSparkle, .shapeFile = kShapes, .shapeSection = L"emitter109"};
const EmitterRow kPicturesSparkle{.preset = &kExitSparkle, .shapeFile = kShapes, .shapeSection = L"emitter114",
                                  .rate = 7};

// ---- the menu ----

constexpr int kLayer = 1000;
constexpr int kCollectLayer = 10;

// A collectable at its texture's size; a click collects it.
constexpr ComponentSpec Collectable(int id, const wchar_t* picture, Point at) {
    ComponentSpec row = Picture(id, kCollectLayer, picture, at);
    row.click = EV_CHAPTER5_ISS_COLLECT;
    return row;
}
constexpr ComponentRow Spark(int id) {
    return ComponentRow{.base = {.id = id, .kind = KIND_PARTICLES, .filter = true}, .emitter = &kSparkRow};
}

// A light ray: the picture's size times k, turned, drawn additively; Update pulses its alpha.
constexpr ComponentRow Ray(int id, Point centre, Point k, float rotation) {
    return ComponentRow{.base = Turned(Centred(Picture(id, 0, L"ray0.png", centre, k)), rotation),
                        .states = kRenderGlow};
}

// The three loops (a count is that many frames of the picture in a row).
constexpr Frame kLoopA[] = {{L"b00.png", 1}, {L"b01.png", 1}, {L"b02.png", 2}, {L"b03.png", 1}, {L"b04.png", 1},
                            {L"b03.png", 1}, {L"b04.png", 2}, {L"b03.png", 1}, {L"b02.png", 1}, {L"b03.png", 1},
                            {L"b04.png", 1}, {L"b03.png", 1}, {L"b02.png", 1}, {L"b01.png", 3}, {L"b00.png", 1}};
constexpr Frame kLoopB[] = {{L"b10.png", 1}, {L"b11.png", 1}, {L"b10.png", 1}, {L"b11.png", 5},
                            {L"b12.png", 1}, {L"b13.png", 5}, {L"b12.png", 1}, {L"b11.png", 1}};
constexpr Frame kLoopC[] = {{L"b20.png", 1}, {L"b21.png", 1}, {L"b20.png", 1}, {L"b21.png", 3},
                            {L"b22.png", 1}, {L"b23.png", 3}, {L"b22.png", 1}, {L"b21.png", 1}};

// A looping frame animation at its first picture's size, top-left at `at` unless centred.
constexpr ComponentSpec Loop(int id, std::span<const Frame> frames, Point at, float seconds) {
    return ComponentSpec{.id = id,
                         .kind = KIND_FRAMES,
                         .pictures = {frames.front().picture},
                         .filter = true,
                         .at = at,
                         .sizeMode = SIZE_S,
                         .frames = frames,
                         .duration = seconds,
                         .looping = true};
}

// An exit about its centre, turned.
constexpr ComponentSpec GladeExit(int id, Point centre, Point size, float rotation, int click, int tag) {
    return Turned(Centred(HubExit(id, centre, size, click, tag)), rotation);
}

// Creation order is draw order: the backgrounds, the collectables, the sparks, the rays, the
// branches, the loops, then each exit's sparkle and hotspot.
const ComponentRow kRows[] = {
    Background(1, L"back0.png", 0, kLayer),
    Background(2, L"back1.png", 1, kLayer),
    Background(3, L"back2.png", 2, kLayer),
    {.base = Hit(Collectable(100, L"1.png", {-0.3916f, 0.3878f}), {-0.3859f, 0.3993f, -0.3301f, 0.3127f})},
    {.base = Hit(Collectable(101, L"2.png", {-0.0914f, -0.1107f}), {-0.0991f, -0.101f, -0.0298f, -0.1722f})},
    {.base = Hit(Collectable(102, L"3.png", {-0.2358f, 0.3339f}), {-0.2319f, 0.2993f, -0.1838f, 0.2319f})},
    {.base = Hit(Collectable(103, L"4.png", {-0.4609f, -0.4648f}), {-0.4436f, -0.4782f, -0.3493f, -0.5745f})},
    {.base = Collectable(104, L"5.png", {-0.0741f, 0.3974f})},
    {.base = Hit(Collectable(105, L"31.png", {0.1992f, 0.4609f}), {0.203f, 0.4397f, 0.2531f, 0.3589f})},
    {.base = Collectable(106, L"7.png", {-0.2993f, -0.4898f})},
    {.base = Hit(Collectable(107, L"8.png", {-0.1549f, 0.1491f}), {-0.1491f, 0.1299f, -0.0991f, 0.0587f})},
    {.base = Hit(Collectable(108, L"9.png", {-0.4725f, -0.3108f}), {-0.4705f, -0.3127f, -0.4186f, -0.3685f})},
    {.base = Hit(Collectable(109, L"10.png", {0.4956f, 0.1896f}), {0.4975f, 0.1742f, 0.5591f, 0.0953f})},
    Spark(ISS::SPARK_FIRST),
    Spark(ISS::SPARK_FIRST + 1),
    Spark(ISS::SPARK_FIRST + 2),
    Ray(ISS::RAY_FIRST, {0.2954f, 0.0876f}, {1.4f, 1.3f}, -0.6f),
    Ray(ISS::RAY_FIRST + 1, {0.3724f, 0.28f}, {1.2f, 1.2f}, -0.65f),
    Ray(ISS::RAY_FIRST + 2, {0.3955f, 0.3724f}, {1.4f, 1.2f}, -0.7f),
    Ray(ISS::RAY_FIRST + 3, {0.2588f, 0.2839f}, {1.1f, 1.0f}, -0.75f),
    Ray(ISS::RAY_FIRST + 4, {-0.1896f, 0.509f}, {1.5f, 1.5f}, -0.7f),
    Ray(ISS::RAY_FIRST + 5, {-0.2531f, 0.4975f}, {1.0f, 1.0f}, -0.8f),
    {.base = Unfiltered(Centred(Picture(ISS::BRANCH_RIGHT, kLayer, L"branch0.png", {0.5571f, 0.5225f})))},
    {.base = Unfiltered(Mirrored(Centred(Picture(ISS::BRANCH_LEFT, kLayer, L"branch0.png", {-0.3551f, 0.4725f}))))},
    {.base = Centred(Loop(ISS::LOOP_FIRST, kLoopA, {0.6938f, 0.2204f}, 4.0f))},
    {.base = Loop(ISS::LOOP_FIRST + 1, kLoopB, {-0.4628f, 0.0048f}, 4.0f)},
    {.base = Loop(ISS::LOOP_FIRST + 2, kLoopC, {-0.1434f, -0.1549f}, 20.0f)},
    Emitter(ISS::NIGHT_SPARKLE, KIND_SHAPE, kLayer, &kNightSparkle),
    {.base = GladeExit(ISS::NIGHT_EXIT, {0.3424f, 0.0318f}, {0.1f, 0.32f}, -1.2f, EV_CH5_TO_GAME3,
                       CHAPTER5_GAME3_INDEX)},
    Emitter(ISS::COAL_SPARKLE, KIND_SHAPE, kLayer, &kCoalSparkle),
    {.base = GladeExit(ISS::COAL_EXIT, {0.0368f, 0.1241f}, {0.1f, 0.29f}, 0.6f, EV_CH5_TO_GAME4,
                       CHAPTER5_GAME4_INDEX)},
    Emitter(ISS::PICTURES_SPARKLE, KIND_SHAPE, kLayer, &kPicturesSparkle),
    {.base = GladeExit(ISS::PICTURES_EXIT, {-0.2358f, 0.0433f}, {0.1f, 0.43f}, 1.2f, EV_CH5_TO_GAME5,
                       TAG_CHAPTER5_ISS_GAME5_EXIT)},
};

// Each way stays open, sparkling, until its level is completed.
const ExitRow kExits[] = {
    {.hotspot = ISS::NIGHT_EXIT,
     .emitters = Ids(ISS::NIGHT_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER5_GAME3_INDEX)},
    {.hotspot = ISS::COAL_EXIT,
     .emitters = Ids(ISS::COAL_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER5_GAME4_INDEX)},
    {.hotspot = ISS::PICTURES_EXIT,
     .emitters = Ids(ISS::PICTURES_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER5_GAME5_INDEX)},
};

constexpr cSceneDesc kDesc{
    .kind = SCENE_SECOND_HUB,
    .chapter = CHAPTER5_INDEX,
    .game = CHAPTER5_ISS_INDEX,
    .cartridge = CART_CHAPTER5_ISS,
    .menu = MENU_CHAPTER5_ISS,
    .folder = kFolder,
    .archive = L"data/pak/game57.pak",
    .archiveWhole = false,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER5_ISS_STAGE,
    .hudMode = 2,
    .back = TAG_CHAPTER5_BACK_HUB,
    // No tracks: the ambience alone.
    .music = {.ambience = SOUND_CHAPTER5_AMBIENCE6, .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounceSecondHub,
    // Input right of the HUD panel, the component added last first.
    .lastAddedFirst = true,
    .box = kCollectTenBox,
    .rows = kRows,
};

// The spark covers 25 x 35 pixels from 2 pixels above the collectable's centre.
constexpr CollectTenDesc kCollection{.clickEvent = EV_CHAPTER5_ISS_COLLECT,
                                     .layer = kCollectLayer,
                                     .sparks = Ids(ISS::SPARK_FIRST, ISS::SPARK_FIRST + 1, ISS::SPARK_FIRST + 2),
                                     .sound = SOUND_CHAPTER5_ISS_COLLECT,
                                     .sparkArea = {25.0f, 35.0f},
                                     .sparkLift = 2.0f,
                                     .doneBit = kDoneBit,
                                     .logModule = "cChapter5ISS",
                                     .badIdLine = 590};

// Each ray's place in the pulse, in radians.
constexpr float kRayOffsets[ISS::RAYS] = {-1.0f, 0.0f, 1.0f, 2.0f, 4.5f, 3.5f};
// The phase grows twice as fast as the animation clock.
constexpr float kRaySpeed = 2.0f;

struct Sway {
    int component;
    D3DXVECTOR2 pivot;
    float from, to;
};
const Sway kBranchSways[] = {
    {ISS::BRANCH_RIGHT, D3DXVECTOR2(0.3578f, 0.6583f), -0.014f, 0.012f},
    {ISS::BRANCH_LEFT, D3DXVECTOR2(-0.2f, 0.6083f), -0.01f, 0.017f},
};

}  // namespace

cChapter5ISS::cChapter5ISS() : cCollectTenHub(kDesc, kExits, kCollection) {}

cChapter5ISS::~cChapter5ISS() = default;

const cSceneDesc& cChapter5ISS::Desc() { return kDesc; }
const CollectTenDesc& cChapter5ISS::Collection() { return kCollection; }

float cChapter5ISS::RayAlpha(float phase, int ray) {
    const float offset = ray >= 0 && ray < RAYS ? kRayOffsets[ray] : 0.0f;
    return (std::sin(phase + offset) + 1.0f) * 5.0f / 26.0f + 0.4f;
}

void cChapter5ISS::SetUpFromState() {
    for (const Sway& sway : kBranchSways) StartSway(MENU_CHAPTER5_ISS, sway.component, sway.pivot, sway.from, sway.to);
    m_rayPhase = 0.0f;
}

void cChapter5ISS::UpdateDecor() {
    m_rayPhase += kRaySpeed * g_animationClock.GetFrameTime();
    const cSceneMenu scene(MENU_CHAPTER5_ISS);
    for (int i = 0; i < RAYS; ++i) scene.SetAlpha(RAY_FIRST + i, RayAlpha(m_rayPhase, i));
}

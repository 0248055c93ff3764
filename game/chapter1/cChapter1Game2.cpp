/*
 * Runs a hidden-object scene whose pictures, objects, components, barrel close-up, music and two
 * phases are all laid out in the static tables below and handed to cHiddenObjectScene through
 * kDesc. The record's sprogress word holds the round: plates are counted first, then
 * OnPhaseOneDone moves to a listed round, and using the cleaver item on the door saves a third
 * word and reveals the objects behind it. Activate checks that word before the base class runs,
 * SetUpFromState rebuilds the door, cleaver and lists from it, and OnSceneEvent dispatches the
 * scene's own posted events. Alongside, seagulls fly in series from timed events, and UpdateScene
 * drives a sine shimmer on the light rays.
 */
#include "game/chapter1/cChapter1Game2.h"

#include <cmath>
#include <iterator>

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G2 = cChapter1Game2;

// Handle to the main scene menu; Get returns null while that menu is missing, which is why most
// methods below check it before touching components.
constexpr cSceneMenu kScene{MENU_CHAPTER1_GAME2};

const wchar_t kFolder[] = L"data/chapter1/game2/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kCleaverIcon[] = L"data/chapter1/game2/knife0u.png";
const char kModule[] = "cChapter1Game2";
// Passed to the base class as kDesc.foundHintLine.
constexpr int kLineFoundHintMissing = 1475;
constexpr int kLineBadRound = 1480;  // a line of ours: a round word the galley never writes

// In the order Load reads them; the clouds, the rays and the third tile are opaque.
constexpr PictureRow kPictures[] = {
    {L"clouds.png", 23},      {L"ray0.png", 23},         {L"knife0c.png"},       {L"knife0u.png"},
    {L"barrel.png"},          {L"barrel0water.png"},     {L"hbrask.png"},        {L"back0.png"},
    {L"back1.png"},           {L"back2.png", 23},        {L"banana0c.png"},      {L"banana0u.png"},
    {L"wine3.png"},           {L"wine4.png"},            {L"wine2.png"},         {L"lemon3c.png"},
    {L"lemon3u.png"},         {L"lemon1.png"},           {L"plate4.png"},        {L"plate4u.png"},
    {L"plate3c.png"},         {L"plate3u.png"},          {L"plate5c.png"},       {L"plate5u.png"},
    {L"plate6c.png"},         {L"plate6u.png"},          {L"plate2c.png"},       {L"plate2u.png"},
    {L"plate7c.png"},         {L"plate7u.png"},          {L"plate8c.png"},       {L"plate8u.png"},
    {L"plate9c.png"},         {L"plate9u.png"},          {L"ostrichegg0c.png"},  {L"ostrichegg0u.png"},
    {L"cherry0c.png"},        {L"cherry0u.png"},         {L"lamp0c.png"},        {L"lamp0u.png"},
    {L"feather0.png"},        {L"feather1.png"},         {L"cabbage0.png"},      {L"tomato0.png"},
    {L"chicken0c.png"},       {L"chicken0u.png"},        {L"mousetrap0c.png"},   {L"mousetrap0u.png"},
    {L"mouse0c.png"},         {L"mouse0u.png"},          {L"fork0c.png"},        {L"fork0u.png"},
    {L"goblet0c.png"},        {L"goblet0u.png"},         {L"duck0c.png"},        {L"duck0u.png"},
    {L"cat1.png"},            {L"cat1u.png"},            {L"cat2.png"},          {L"nut0.png"},
    {L"bread0.png"},          {L"garlic0.png"},          {L"flour0.png"},        {L"spoon0.png"},
    {L"egg0.png"},            {L"banana2.png"},          {L"spider0.png"},       {L"cactus0.png"},
    {L"chessfigure0.png"},    {L"canopener0.png"},       {L"canopener1.png"},    {L"sandwich0.png"},
    {L"cheese0.png"},         {L"sugar0.png"},           {L"smallportret0.png"}, {L"wurst0c.png"},
    {L"wurst0u.png"},         {L"hook0c.png"},           {L"hook0u.png"},        {L"doorclosed.png"},
    {L"dooropened.png"},      {L"seagull0.png"},
};

// The door's creak is the only sound the scene loads itself; DoorClicked restarts it.
constexpr int kSounds[] = {SOUND_GALLEY_DOOR};

// ---- hidden objects ----

constexpr int GROUP_PLATES = GROUP_COUNTED;

// A plate: counted, unnamed.
constexpr ObjectRow Plate(int id, int layer, const wchar_t* picture, const wchar_t* found, Point at) {
    // No name is set, so plates are counted rather than listed. The counted group has exactly
    // eight plates: seven in kSceneObjects (6, 7, 77, 777, 7777, 77777, 66666) plus 664 in the
    // barrel, matching phase one's count of 8.
    return ObjectRow{.id = id, .group = GROUP_PLATES, .layer = layer, .picture = picture, .found = found, .at = at};
}
constexpr ObjectRow Listed(int id, int layer, const wchar_t* picture, const wchar_t* found, const wchar_t* name,
                           Point at) {
    // Leaves the group at the row's default.
    return ObjectRow{.id = id, .layer = layer, .picture = picture, .found = found, .name = name, .at = at};
}

// The barrel: a plate, and the hook that round two always lists.
constexpr ObjectRow kBarrelObjects[] = {
    Plate(664, G2::LAYER_PLATES, L"plate5c.png", L"plate5u.png", {0.0943f, 0.1039f}),
    Highlighted(Listed(665, 1, L"hook0c.png", L"hook0u.png", L"hook", {0.0847f, 0.0135f})),
};

// L1 holds the objects in plain view, L2 the plates that RoundTwo hides on both menus, L3 the
// objects behind the door, whose layer stays hidden until the door is opened.
constexpr int L1 = G2::LAYER_IN_SIGHT;
constexpr int L2 = G2::LAYER_PLATES;
constexpr int L3 = G2::LAYER_BEHIND_DOOR;

// Piece's second argument names another row carrying the same name: 26 and 40 point to banana 3
// and lemon 5, 30 and 31 to wine 4, 33 to cat 15, 35 to feather 12. The goblet's picture is given
// as a full path rather than a name inside kFolder.
constexpr ObjectRow kSceneObjects[] = {
    Listed(3, L1, L"banana0c.png", L"banana0u.png", L"banana", {0.26f, 0.102f}),
    Listed(4, L1, L"wine3.png", nullptr, L"wine", {0.5966f, 0.3349f}),
    Listed(5, L1, L"lemon3c.png", L"lemon3u.png", L"lemon", {0.1655f, 0.5196f}),
    Plate(6, L2, L"plate4.png", L"plate4u.png", {0.5408f, 0.3349f}),
    WithHit(Plate(7, L2, L"plate3c.png", L"plate3u.png", {-0.5273f, -0.3387f}), {-0.5004f, -0.3464f, -0.4138f, -0.4234f}),
    WithHit(Plate(77, L2, L"plate6c.png", L"plate6u.png", {0.257f, 0.418f}), {0.2617f, 0.4118f, 0.3714f, 0.3426f}),
    Plate(777, L2, L"plate2c.png", L"plate2u.png", {-0.179f, 0.0154f}),
    WithHit(Plate(7777, L2, L"plate7c.png", L"plate7u.png", {0.0635f, -0.3242f}), {0.0635f, -0.3426f, 0.1867f, -0.4349f}),
    WithHit(Plate(77777, L2, L"plate8c.png", L"plate8u.png", {0.6062f, 0.2271f}), {0.6178f, 0.2194f, 0.7044f, 0.1001f}),
    WithHit(Plate(66666, L2, L"plate9c.png", L"plate9u.png", {0.6389f, 0.3233f}), {0.664f, 0.3175f, 0.7371f, 0.2175f}),
    WithHint(Listed(8, L1, L"ostrichegg0c.png", L"ostrichegg0u.png", L"ostrichegg", {0.5023f, -0.0231f}),
             {0.561f, -0.0664f}),
    Listed(9, L1, L"cherry0c.png", L"cherry0u.png", L"cherry", {0.4677f, -0.0558f}),
    Listed(10, L1, L"lamp0c.png", L"lamp0u.png", L"lantern", {0.1925f, 0.4195f}),
    Listed(12, L1, L"feather0.png", nullptr, L"feather", {0.5774f, 0.0154f}),
    Listed(1113, L1, L"tomato0.png", nullptr, L"tomato", {-0.3156f, 0.0751f}),
    WithHit(Listed(13, L1, L"cabbage0.png", nullptr, L"cabbage", {-0.3945f, 0.1347f}), {-0.4061f, 0.1251f, -0.3041f, 0.0212f}),
    Listed(14, L1, L"chicken0c.png", L"chicken0u.png", L"chicken", {-0.356f, 0.0308f}),
    Listed(15, L1, L"cat1.png", L"cat1u.png", L"cat", {-0.5427f, -0.4022f}),
    Listed(16, L1, L"nut0.png", nullptr, L"greeknut", {-0.4946f, -0.2675f}),
    WithHit(Listed(17, L1, L"mousetrap0c.png", L"mousetrap0u.png", L"mousetrap", {0.6409f, -0.5273f}),
            {0.6409f, -0.5177f, 0.7563f, -0.5754f}),
    WithHint(WithHit(Listed(18, L1, L"mouse0c.png", L"mouse0u.png", L"mouse", {0.383f, -0.1501f}),
                     {0.4446f, -0.1905f, 0.4907f, -0.2406f}),
             {0.459f, -0.2146f}),
    WithHint(WithHit(Listed(19, L1, L"duck0c.png", L"duck0u.png", L"duck", {0.2406f, -0.0885f}),
                     {0.3175f, -0.1135f, 0.4407f, -0.2887f}),
             {0.3974f, -0.1915f}),
    Listed(20, L1, L"garlic0.png", nullptr, L"garlic", {-0.0558f, -0.46f}),
    Listed(21, L1, L"spoon0.png", nullptr, L"spoon", {0.0346f, -0.0885f}),
    Listed(22, L1, L"flour0.png", nullptr, L"flour", {0.1174f, -0.0905f}),
    Listed(23, L1, L"egg0.png", nullptr, L"cegg", {-0.3522f, -0.0751f}),
    Listed(24, L1, L"wurst0c.png", L"wurst0u.png", L"wurst", {-0.1617f, -0.3849f}),
    Highlighted(Listed(25, L3, L"spider0.png", nullptr, L"spider", {-0.3483f, 0.2078f})),
    Piece(Listed(26, L1, L"banana2.png", nullptr, L"banana", {-0.1751f, 0.4003f}), 3),
    Listed(27, L1, L"cactus0.png", nullptr, L"cactus", {-0.2155f, 0.4157f}),
    Highlighted(Listed(29, L3, L"smallportret0.png", nullptr, L"smallportret", {-0.4253f, 0.3368f})),
    Piece(Listed(30, L1, L"wine4.png", nullptr, L"wine", {-0.2059f, 0.4907f}), 4),
    Highlighted(Piece(Listed(31, L3, L"wine2.png", nullptr, L"wine", {-0.3522f, 0.4003f}), 4)),
    Highlighted(WithHit(Piece(Listed(33, L3, L"cat2.png", nullptr, L"cat", {-0.4465f, 0.3349f}), 15),
                        {-0.3791f, 0.3137f, -0.2579f, 0.2309f})),
    Listed(34, L1, L"sandwich0.png", nullptr, L"sandwich", {-0.1386f, 0.2752f}),
    Highlighted(Piece(Listed(35, L3, L"feather1.png", nullptr, L"feather", {-0.2771f, 0.5042f}), 12)),
    Listed(36, L1, L"chessfigure0.png", nullptr, L"chessfigure", {-0.0789f, 0.4215f}),
    Listed(37, L1, L"data/chapter1/game2/goblet0C.png", L"goblet0u.png", L"goblet", {-0.052f, 0.2406f}),
    Listed(38, L1, L"cheese0.png", nullptr, L"cheese", {-0.2309f, -0.0366f}),
    Piece(Listed(40, L1, L"lemon1.png", nullptr, L"lemon", {-0.127f, -0.0828f}), 5),
    WithHit(Listed(39, L1, L"bread0.png", nullptr, L"bread", {-0.1174f, -0.0539f}), {-0.0751f, -0.0539f, 0.0924f, -0.1771f}),
    Listed(41, L1, L"fork0c.png", L"fork0u.png", L"fork", {0.229f, -0.4253f}),
    Listed(42, L1, L"sugar0.png", nullptr, L"sugar", {-0.1925f, 0.0828f}),
};

// Drawn over the cleaver.
constexpr ObjectRow kCanOpener[] = {
    WithHint(WithHit(Listed(28, L1, L"canopener0.png", L"canopener1.png", L"canopener", {0.5302f, -0.3551f}),
                     {0.5302f, -0.3474f, 0.5956f, -0.425f}),
             {0.5591f, -0.3936f}),
};

// Behind the closed door a hint shows here.
constexpr int kBehindDoor[] = {25, 29, 31, 33, 35};
// BuildScene writes this point as the hint view of every id in kBehindDoor.
constexpr Point kBehindDoorView{-0.318f, 0.3637f};

// ---- sparkles ----

const EmitterSpec kDoorSparkle{kFx1,          {0.02f, 0.42f},    {-0.3377f, 0.3483f}, {1.0f, 1.5f},  {0.015f, 0.02f},
                               {0.025f, 0.03f}, {-0.001f, -0.001f}, {0.001f, 0.001f},  {0.4f, 0.4f}, 0.0f,
                               15,             0,                 {0.0f, 1.0f},        {0.0f, 0.0f}, {1.0f, 1.0f},
                               256,            false};
// The first door emitter uses the preset unchanged; the second keeps the same preset but takes its
// own origin and rate, and BuildScene also gives it a spawn rotation.
const EmitterRow kDoorSparkleA{.preset = &kDoorSparkle};
const EmitterRow kDoorSparkleB{.preset = &kDoorSparkle, .origin = {-0.3155f, 0.3483f}, .ownOrigin = true, .rate = 20};
// Applied only when the component really is a cParticleEmitter.
constexpr float kDoorSparkleBTurn = 0.065f;

const EmitterSpec kBarrelSparkle{kFx1,           {0.0f, 0.0f},     {0.0f, 0.0f},   {0.7f, 1.4f},  {0.02f, 0.03f},
                                 {0.01f, 0.015f}, {-0.001f, 0.01f}, {0.001f, 0.02f}, {0.4f, 0.3f}, 0.0f,
                                 8,               0,                {0.0f, 1.0f},   {0.0f, 0.0f},  {1.0f, 1.0f},
                                 256,             false};
// The barrel sparkle takes its shape from a section of a shared emitter file; UpdateBarrelSparkle
// turns it on only while something sought lies in the barrel.
const EmitterRow kBarrelSparkleRow{.preset = &kBarrelSparkle,
                                   .shapeFile = L"data/misc/emitters0",
                                   .shapeSection = L"emitter4"};

// ---- the close-up ----

const ComponentRow kBarrelRows[] = {
    {.objects = kBarrelObjects},
    {.base = {.id = 3, .pictures = {L"barrel0water.png"}, .filter = true, .at = {-0.1232f, 0.1155f},
              .sizeMode = SIZE_PIXELS, .size = {256.0f, 128.0f}}},
};

// The barrel close-up holds plate 664 and hook 665 plus the water picture; it opens through
// BARREL_HOTSPOT, whose tag names this menu.
const CloseUpDesc kCloseUps[] = {
    {.menu = MENU_CHAPTER1_GAME2_CLOSEUP,
     .viewPoint = {0.0866f, -0.0481f},
     .picture = L"barrel.png",
     .pictureAt = {-0.127f, 0.2098f},
     .backAt = {0.0693f, -0.1578f},
     .rows = kBarrelRows},
};

// ---- the scene menu ----

// A seagull waits hidden at home; its saved state is where each flight starts from.
constexpr ComponentSpec Gull(int id, Point centre, bool mirrored) {
    // Saved so that GullFly's RestoreState can put each gull back at its home before every flight;
    // mirrored gulls face the other way.
    ComponentSpec row = Hidden(Centred(Picture(id, 0, L"seagull0.png", centre)));
    row.saved = true;
    row.flipHorizontal = mirrored;
    return row;
}
// Clouds render with the scroll state; kScrolls supplies their drift.
constexpr ComponentRow Clouds(ComponentSpec row) { return ComponentRow{.base = row, .states = kRenderScroll}; }
// A ray is stretched by kx across and 1.3 down; dark sets its invisible factor, and it renders
// with glow.
constexpr ComponentRow Ray(int id, Point at, float kx, float rotation, bool dark = false) {
    ComponentSpec row = Picture(id, 0, L"ray0.png", at, {kx, 1.3f});
    row.rotation = rotation;
    row.invisibleFactor = dark;
    return ComponentRow{.base = row, .states = kRenderGlow};
}

// Clicking the cleaver posts EV_GALLEY_CLEAVER_CLICK, which the scene turns into a pick-up;
// SetUpFromState hides it once the inventory holds an item with its icon.
constexpr ComponentSpec kCleaver{.id = G2::CLEAVER, .layer = 100, .pictures = {L"knife0c.png"},
                                 .click = EV_GALLEY_CLEAVER_CLICK, .hover = EV_HOTSPOT_HOVER, .filter = true,
                                 .at = {0.433f, -0.408f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
                                 .hit = {0.4686f, -0.425f, 0.6495f, -0.5225f}};
constexpr ComponentSpec kBonusSpot{.id = G2::BONUS_SPOT, .layer = -1, .pictures = {L"hbrask.png"},
                                   .click = EV_BONUS_HINT_FOUND, .filter = true, .at = {0.4551f, 0.5379f},
                                   .sizeMode = SIZE_S, .hitMode = HIT_FIXED, .hit = {0.511f, 0.5398f, 0.6495f, 0.484f}};

// The seven shimmering rays are addressed in UpdateScene as RAY_FIRST plus an index, so their ids
// must stay consecutive and in the order of kRayOffsets.
const ComponentRow kRows[] = {
    Clouds(Centred(Unfiltered(Picture(G2::CLOUDS, 0, L"clouds.png", {0.3936f, 0.37f})))),
    Clouds(Unfiltered(Picture(1011, 0, L"clouds.png", {-0.5396f, 0.4504f}))),
    Clouds(Unfiltered(Picture(1010, 0, L"clouds.png", {-0.4396f, 0.3204f}))),
    {.base = Gull(G2::GULL_0, {-0.1684f, 0.2107f}, false)},
    {.base = Gull(G2::GULL_1, {0.2099f, 0.3185f}, true)},
    {.base = Gull(G2::GULL_2, {0.4301f, 0.2935f}, true)},
    Background(0, L"data/chapter1/GAME2/back0.png", 0, 0),
    Background(1, L"data/chapter1/GAME2/back1.png", 1, 0),
    Background(2, L"data/chapter1/GAME2/back2.png", 2, 0),
    {.objects = kSceneObjects},
    {.base = kCleaver},
    {.objects = kCanOpener},
    {.base = Picture(G2::DOOR_CLOSED, 100, L"doorclosed.png", {-0.4503f, 0.5639f})},
    {.base = Hidden(Picture(G2::DOOR_OPENED, 100, L"dooropened.png", {-0.4946f, 0.5677f}))},
    {.base = Tagged(Hotspot(G2::DOOR_HOTSPOT, 100, {-0.3676f, 0.623f}, {0.092f, 0.45f}, EV_GALLEY_DOOR_CLICK,
                            EV_LOCATION_HOVER),
                    TAG_ITEM_TARGET)},
    {.base = {.id = G2::DOOR_SPARKLE_A, .kind = KIND_PARTICLES}, .emitter = &kDoorSparkleA},
    {.base = {.id = G2::DOOR_SPARKLE_B, .kind = KIND_PARTICLES}, .emitter = &kDoorSparkleB},
    {.base = {.id = G2::BARREL_SPARKLE, .kind = KIND_SHAPE}, .offset = {0.0f, -0.0075f}, .emitter = &kBarrelSparkleRow},
    {.base = Tagged(Hotspot(G2::BARREL_HOTSPOT, 100, {0.006f, 0.008f}, {0.13f, 0.05f}, EV_CLOSEUP_OPEN,
                            EV_LOCATION_HOVER),
                    MENU_CHAPTER1_GAME2_CLOSEUP)},
    Ray(1002, {0.4513f, 0.5321f}, 1.4f, 0.6f),
    Ray(1003, {0.4224f, 0.5071f}, 1.0f, 0.55f),
    Ray(1004, {0.3666f, 0.484f}, 1.3f, 0.5f),
    Ray(1005, {0.7169f, 0.5417f}, 1.3f, 0.7f),
    Ray(1006, {0.1164f, 0.3628f}, 1.1f, 0.45f),
    Ray(1007, {0.0395f, 0.3435f}, 1.4f, 0.4f),
    Ray(1008, {0.0433f, 0.3031f}, 1.0f, 0.37f),
    Ray(G2::DOOR_RAY, {-0.2858f, 0.4417f}, 1.7f, 0.25f, true),
    {.base = kBonusSpot},
};

// The shimmer's phase offsets of rays 1002 to 1008.
constexpr float kRayOffsets[] = {0.0f, 1.5f, 3.0f, -3.0f, 4.5f, 5.0f, 5.5f};

// Each of the three cloud components drifts left at the same speed.
constexpr ScrollRow kScrolls[] = {
    {G2::CLOUDS, {-0.014f, 0.0f}},
    {1010, {-0.014f, 0.0f}},
    {1011, {-0.014f, 0.0f}},
};

// The door, the cleaver and the selection are set up from the round before the found bonus spot is
// hidden and the clouds start.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,        ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW,        ANNOUNCE_SET_UP,
                                   ANNOUNCE_FOUND_HINTS, ANNOUNCE_SCROLL};

// Phase one asks for all eight counted plates; phase two lists ten with wine 4, cat 15 and the
// barrel's hook 665 always among them. The -1 entries pad the track list after the two real
// tracks.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER1_INDEX,
    .game = CHAPTER1_GAME2_INDEX,
    .cartridge = CART_CHAPTER1_GAME2,
    .menu = MENU_CHAPTER1_GAME2,
    .folder = kFolder,
    .archive = L"data/pak/game12.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 1,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER1_BACK_GAME1,
    .exit = EV_CHAPTER1_TO_GAME1,
    .music = {.tracks = {300102, 300101, -1, -1, -1, -1},
              .ambience = SOUND_CHAPTER1_AMBIENCE_BELOW,
              .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .objectClick = EV_GALLEY_OBJECT_CLICK,
    .phases = {{.count = 8, .group = GROUP_PLATES}, {.count = 10, .group = GROUP_LIST, .forced = {4, 15, 665}}},
    .phaseBit = G2::ROUND_TWO,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_BY_GROUP,
    .box = {.counterY = -0.205f, .counterPlaceOnFadeOut = false},
    .taskKey = L"ch0game1task",
    .rows = kRows,
    .closeUps = kCloseUps,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// The first flight waits 2 s plus up to 3 s; a series is three flights 0.65 s apart, then 7 to 14 s.
constexpr float kFirstFlightWait = 2.0f;
// rand() % 32767 gives 0 to 32766, and 32766 times this factor is about 3.0, so the first flight
// starts between 2 and 5 seconds after Activate.
constexpr float kFirstFlightSpread = 0.00009155553f;
// Each leg of a flight, out and back, lasts this long; between them the gull waits kAwaySeconds at
// its target.
constexpr float kOutSeconds = 0.6f;
constexpr float kAwaySeconds = 1.5f;
constexpr float kSeriesGap = 0.65f;
constexpr float kPauseMin = 7.0f;
constexpr float kPauseMax = 14.0f;
constexpr int kFlightsPerSeries = 3;
// kGulls, kGullTargets and kGullEasing are indexed together by the gull number 0 to 2.
constexpr int kGulls[] = {G2::GULL_0, G2::GULL_1, G2::GULL_2};
constexpr Point kGullTargets[] = {{-0.1357f, 0.2531f}, {0.1945f, 0.3589f}, {0.4244f, 0.3339f}};
constexpr int kGullEasing[] = {EASE_CUBIC_IN_OUT, EASE_CUBIC_IN_OUT, EASE_QUAD_IN_OUT_B};

constexpr float kDoorFadeSeconds = 1.0f;
// The door's layer becomes clickable this long after the click, halfway through the one-second
// fade.
constexpr float kDoorClickableAfter = 0.5f;
// The door light's phase starts at a quarter turn, where sin is 1 and RayAlpha is at its peak of
// about 0.885.
constexpr float kHalfPi = 1.5707964f;
// In radians per second of animation time, so one shimmer cycle lasts about 3.14 seconds.
constexpr float kShimmerSpeed = 2.0f;

}  // namespace

// All scene data comes from kDesc; the constructor adds nothing else.
cChapter1Game2::cChapter1Game2() : cHiddenObjectScene(kDesc) {}

cChapter1Game2::~cChapter1Game2() = default;

const cSceneDesc& cChapter1Game2::Desc() { return kDesc; }

// sin spans -1 to 1, so the alpha runs from 0.5 up to 2 x 0.1923077 + 0.5, about 0.885; at phase 0
// it is about 0.692.
float cChapter1Game2::RayAlpha(float phase) { return (std::sin(phase) + 1.0f) * 0.1923077f + 0.5f; }

// The round word is the record's sprogress, checked by Activate to be ROUND_PLATES, ROUND_TWO or
// ROUND_TWO_DOOR_OPEN.
int cChapter1Game2::Round() const { return Record().sprogress; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter1Game2::BuildScene() {
    // Every id the scene posts to itself, the door light's finish and the cleaver's click included, goes
    // with it.
    for (int id = EV_GALLEY_DOOR_LIT; id <= EV_GALLEY_CLEAVER_CLICK; ++id) m_kit.Own(id);
    // Without the menu the ids are still owned, but the emitter and hint setup are skipped.
    if (!kScene.Get()) return;
    if (auto* sparkle = dynamic_cast<cParticleEmitter*>(kScene.Part(DOOR_SPARKLE_B)))
        sparkle->SetSpawnRotation(kDoorSparkleBTurn);
    // Objects behind the door point their hint at the door area instead of at themselves.
    for (int id : kBehindDoor)
        if (cHiddenObject* object = m_manager.Find(id))
            object->GetHintTarget().viewPoint = D3DXVECTOR2(kBehindDoorView.x, kBehindDoorView.y);
}

void cChapter1Game2::ResetMembers() {
    m_flightsInSeries = 0;
    m_doorLightRunning = false;
    // Starts the first series at a random gull from 0 to 2.
    m_nextSeagull = rand() % 3;
}

void cChapter1Game2::SetUpFromState() {
    // While plates are counted the door and cleaver are disabled; in round two they are armed;
    // with the door open neither call runs, and DoorStandsOpen hides both.
    const int round = Round();
    if (round < ROUND_TWO) DisableDoorTask();
    else if (round == ROUND_TWO) EnableDoorTask();
    // The layer behind the door is always hidden and disabled first; only the open-door event
    // below shows it again.
    SetLayerShown(LAYER_BEHIND_DOOR, false, false);
    if (cPlayerProfile* profile = CurrentProfile(); profile && profile->HasInventoryItemWithIcon(kCleaverIcon))
        kScene.HideAndDisable(CLEAVER);
    if (round < ROUND_TWO) {
        // A saved plate selection is resumed; otherwise a fresh one is picked.
        if (!ResumeSelection()) PickFirstSelection();
        OnEvent(EV_GALLEY_DOOR_SHUT, nullptr, -1);
    }
    // Run after the selection is known, so the barrel sparkle matches whatever is sought there.
    UpdateBarrelSparkle();
    // Round two shuts the door, then rebuilds the list with value 0; with the door already open,
    // it is shown open without a fade before the list is rebuilt.
    if (round == ROUND_TWO) {
        OnEvent(EV_GALLEY_DOOR_SHUT, nullptr, -1);
        OnEvent(EV_GALLEY_ROUND_TWO, nullptr, 0);
    } else if (round == ROUND_TWO_DOOR_OPEN) {
        OnEvent(EV_GALLEY_DOOR_OPEN, nullptr, -1);
        OnEvent(EV_GALLEY_ROUND_TWO, nullptr, 0);
    }
}

void cChapter1Game2::Activate() {
    // Any other word would leave the door shut for good or the plates never counted: the rounds start
    // over.
    if (int& round = Record().sprogress; round != ROUND_PLATES && round != ROUND_TWO && round != ROUND_TWO_DOOR_OPEN) {
        LogError(kModule, kLineBadRound);
        round = ROUND_PLATES;
    }
    cHiddenObjectScene::Activate();
    // Both phases restart on every activation, so the door light begins at its peak.
    m_rayPhase = 0.0f;
    m_doorLightPhase = kHalfPi;
    // The first gull flight is scheduled here; later flights are scheduled only from GullHome.
    m_kit.PostSelf(EV_GALLEY_GULL_FLY, nullptr, 0,
                   kFirstFlightWait + static_cast<float>(rand() % 32767) * kFirstFlightSpread);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter1Game2::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_GALLEY_OBJECT_CLICK:
        // A find can empty the barrel, so its sparkle and hotspot are rechecked right after.
        Find(static_cast<iGUIComponent*>(data), value);
        UpdateBarrelSparkle();
        return true;
    case EV_GALLEY_ROUND_TWO: RoundTwo(); return true;
    case EV_GALLEY_DOOR_CLICK: DoorClicked(); return true;
    case EV_GALLEY_DOOR_OPEN: DoorStandsOpen(); return true;
    // Hides and disables the layer behind the door.
    case EV_GALLEY_DOOR_SHUT: SetLayerShown(LAYER_BEHIND_DOOR, false, false); return true;
    case EV_GALLEY_DOOR_OPENED:
        // The layer was made visible at the click; this delayed event only makes it clickable.
        if (cGUIMenu* menu = kScene.Get()) menu->SetLayerEnabled(LAYER_BEHIND_DOOR, true);
        return true;
    // The fade into the door light has finished; UpdateScene takes the alpha from here, starting
    // at the phase the fade aimed at, so there is no jump.
    case EV_GALLEY_DOOR_LIT: m_doorLightRunning = true; return true;
    case EV_GALLEY_GULL_FLY: GullFly(); return true;
    case EV_GALLEY_GULL_OUT: GullOut(data); return true;
    case EV_GALLEY_GULL_BACK: GullBack(data); return true;
    case EV_GALLEY_GULL_HOME: GullHome(data); return true;
    case EV_GALLEY_CLEAVER_CLICK:
        // Clicks on the cleaver are ignored while the hint-block menu is shown; otherwise the
        // cleaver is posted for pick-up with its own tag.
        if (cGUIManager::Instance()->IsMenuShown(MENU_BLOCK_HINT)) return true;
        if (iGUIComponent* cleaver = kScene.Part(CLEAVER))
            g_eventQueue.PostEvent(EV_PICK_UP_ITEM, cleaver, cleaver->GetTag());
        return true;
    default: return false;
    }
}

// The door task is armed before round two begins; value 1 marks this live change, while
// SetUpFromState passes 0.
void cChapter1Game2::OnPhaseOneDone() {
    EnableDoorTask();
    OnEvent(EV_GALLEY_ROUND_TWO, nullptr, 1);
}

// While plates are counted any object may be hinted; from round two on, the hint mode changes to
// EV_HINT_FOR_ENTRY.
int cChapter1Game2::HintMode() const { return Round() < ROUND_TWO ? EV_HINT_ANY : EV_HINT_FOR_ENTRY; }

void cChapter1Game2::RoundTwo() {
    // Plates are hidden in the barrel close-up as well, since plate 664 lives there.
    for (int menuId : {MENU_CHAPTER1_GAME2, MENU_CHAPTER1_GAME2_CLOSEUP})
        cSceneMenu(menuId).HideAndDisableLayer(LAYER_PLATES);
    m_manager.LoadState(Record());
    // Only the first arrival from phase one moves the word to ROUND_TWO and shuts the door; a
    // restored round two or open door keeps its word.
    if (Round() == ROUND_PLATES) {
        g_eventQueue.PostEvent(EV_GALLEY_DOOR_SHUT, nullptr, -1);
        Record().sprogress = ROUND_TWO;
    }
    // A saved list still holding objects is kept and only its found entries hidden; otherwise ten
    // new objects are picked with the three forced ones.
    if (m_manager.CountToFind() > 0) {
        HideFound();
    } else {
        const PhaseDesc& phase = kDesc.phases[1];
        m_manager.PickRandom(phase.count, phase.group, phase.forced[0], phase.forced[1], phase.forced[2], true);
    }
    // The forced hook 665 sits in the barrel, so a fresh list lights the barrel until the hook is
    // found.
    UpdateBarrelSparkle();
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

void cChapter1Game2::SetLayerShown(int layer, bool shown, bool enabled) {
    cGUIMenu* menu = kScene.Get();
    if (!menu) return;
    menu->SetLayerVisible(layer, shown);
    menu->SetLayerEnabled(layer, enabled);
}

// ---------------------------------------------------------------------------------------------
// The door and the cleaver

void cChapter1Game2::DoorClicked() {
    cPlayerProfile* profile = CurrentProfile();
    const cInventoryObject* held = profile ? profile->GetHeldItem() : nullptr;
    if (!held) {
        ShowDialogTip(m_kit, L"stage01dialog0");
        return;
    }
    if (held->GetId() != ITEM_CHAPTER1_CLEAVER) return;
    cGUIMenu* menu = kScene.Get();
    if (!menu) return;

    RestartSfx(SOUND_GALLEY_DOOR);
    // Clearing the click event and the tag removes the item-target tag, so the door cannot take
    // the item again.
    if (iGUIComponent* hotspot = menu->GetComponent(DOOR_HOTSPOT)) {
        hotspot->SetClickEvent(-1);
        hotspot->SetTag(-1);
        hotspot->SetEnabled(false);
    }
    iGUIComponent* closed = menu->GetComponent(DOOR_CLOSED);
    iGUIComponent* opened = menu->GetComponent(DOOR_OPENED);
    if (closed) closed->GetAnimator()->FadeAlpha(1.0f, 0.0f, kDoorFadeSeconds, 0, 0, 0.0f);
    if (opened) opened->GetAnimator()->FadeAlpha(0.0f, 1.0f, kDoorFadeSeconds, 0, 0, 0.0f);
    // The ray fades from 0 to the door light's current alpha and posts EV_GALLEY_DOOR_LIT when
    // done; m_doorLightRunning stays false meanwhile so UpdateScene does not overwrite the fade.
    if (iGUIComponent* ray = menu->GetComponent(DOOR_RAY)) {
        ray->ClearAlphaFactors();
        ray->SetAlpha(0.0f);
        ray->GetAnimator()->FadeAlpha(0.0f, RayAlpha(m_doorLightPhase), kDoorFadeSeconds, EV_GALLEY_DOOR_LIT, 0, 0.0f);
    }
    m_doorLightRunning = false;
    if (opened) opened->SetVisible(true);
    menu->SetLayerVisible(LAYER_BEHIND_DOOR, true);
    m_kit.PostSelf(EV_GALLEY_DOOR_OPENED, nullptr, -1, kDoorClickableAfter);
    // Posted so the held cleaver counts as used.
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    // Saved only from round two, so the open door is restored on the next visit.
    if (Round() == ROUND_TWO) Record().sprogress = ROUND_TWO_DOOR_OPEN;
    for (int id : {DOOR_SPARKLE_A, DOOR_SPARKLE_B}) kScene.Sparkle(id, false);
}

// Restores an already opened door at once, without sound or fade, making its layer visible and
// clickable together.
void cChapter1Game2::DoorStandsOpen() {
    if (!kScene.Get()) return;
    SetLayerShown(LAYER_BEHIND_DOOR, true, true);
    for (int id : {DOOR_CLOSED, DOOR_HOTSPOT, CLEAVER}) kScene.HideAndDisable(id);
    kScene.Show(DOOR_OPENED, true);
    for (int id : {DOOR_SPARKLE_A, DOOR_SPARKLE_B}) kScene.Sparkle(id, false);
    m_doorLightRunning = true;
    if (iGUIComponent* ray = kScene.Part(DOOR_RAY)) ray->ClearAlphaFactors();
}

void cChapter1Game2::EnableDoorTask() {
    // Door sparkles show only while the door task is armed; DoorClicked and DoorStandsOpen switch
    // them off.
    for (int id : {DOOR_SPARKLE_B, DOOR_SPARKLE_A}) kScene.Sparkle(id, true);
    for (int id : {DOOR_HOTSPOT, CLEAVER}) kScene.Enable(id, true);
}

void cChapter1Game2::DisableDoorTask() {
    for (int id : {DOOR_HOTSPOT, CLEAVER}) kScene.Enable(id, false);
}

void cChapter1Game2::UpdateBarrelSparkle() {
    // True while a sought object lies in the barrel close-up; the sparkle and the barrel hotspot
    // follow it together.
    const bool inBarrel = HasToFindInMenu(MENU_CHAPTER1_GAME2_CLOSEUP);
    kScene.Sparkle(BARREL_SPARKLE, inBarrel);
    kScene.Enable(BARREL_HOTSPOT, inBarrel);
}

// ---------------------------------------------------------------------------------------------
// Seagulls

void cChapter1Game2::GullFly() {
    // Maps any integer to 0 to 2, for example -1 to 2, before indexing the gull tables.
    const int which = (m_nextSeagull % 3 + 3) % 3;
    iGUIComponent* gull = kScene.Part(kGulls[which]);
    if (!gull) return;
    // Returns the gull to its saved home; only one gull flies at a time, since the next flight is
    // posted from GullHome, so a single m_seagullHome is enough.
    gull->RestoreState();
    gull->SetVisible(true);
    m_seagullHome = gull->GetCenter();
    const Point to = kGullTargets[which];
    gull->GetAnimator()->MoveFromTo(m_seagullHome, D3DXVECTOR2(to.x, to.y), kOutSeconds, EV_GALLEY_GULL_OUT,
                                    kGullEasing[which], true, 0.0f);
}

void cChapter1Game2::GullOut(void* animator) {
    // The out leg's event carries the animator, whose target is the gull; it waits at the target
    // before flying back.
    iGUIComponent* gull = animator ? static_cast<cGUIAnimator*>(animator)->GetTarget() : nullptr;
    if (!gull) return;
    m_kit.PostSelf(EV_GALLEY_GULL_BACK, gull, 0, kAwaySeconds);
}

void cChapter1Game2::GullBack(void* data) {
    auto* gull = static_cast<iGUIComponent*>(data);
    if (!gull) return;
    // The back leg starts from wherever the gull is now and ends at the home recorded in GullFly.
    gull->GetAnimator()->MoveFromTo(gull->GetCenter(), m_seagullHome, kOutSeconds, EV_GALLEY_GULL_HOME,
                                    EASE_QUAD_IN_OUT_B, true, 0.0f);
}

void cChapter1Game2::GullHome(void* animator) {
    iGUIComponent* gull = animator ? static_cast<cGUIAnimator*>(animator)->GetTarget() : nullptr;
    if (gull) gull->SetVisible(false);
    // Gulls fly in turn within a series: a start of 2 flies 2, 0, 1, then a pause of 7 to 14
    // seconds before a new series from a random gull.
    m_nextSeagull = (m_nextSeagull + 1) % 3;
    ++m_flightsInSeries;
    if (m_flightsInSeries < kFlightsPerSeries) {
        m_kit.PostSelf(EV_GALLEY_GULL_FLY, nullptr, 0, kSeriesGap);
        return;
    }
    m_flightsInSeries = 0;
    m_nextSeagull = rand() % 3;
    m_kit.PostSelf(EV_GALLEY_GULL_FLY, nullptr, 0, RandomFloat(kPauseMin, kPauseMax));
}

// ---------------------------------------------------------------------------------------------
// The shimmer

void cChapter1Game2::UpdateScene() {
    // The ray phase advances every frame; the door light's phase advances only while it runs, so
    // it resumes where it stopped.
    const float step = kShimmerSpeed * g_animationClock.GetFrameTime();
    m_rayPhase += step;
    cGUIMenu* menu = kScene.Get();
    if (!menu) return;
    // Each ray uses its own offset from kRayOffsets, so neighbouring rays peak at different times.
    for (int i = 0; i < static_cast<int>(std::size(kRayOffsets)); ++i)
        kScene.SetAlpha(RAY_FIRST + i, RayAlpha(m_rayPhase + kRayOffsets[i]));
    if (!m_doorLightRunning) return;
    m_doorLightPhase += step;
    if (iGUIComponent* ray = menu->GetComponent(DOOR_RAY)) ray->SetAlpha(RayAlpha(m_doorLightPhase));
}

/*
 * Builds and runs a hidden-object level set in a cabin, with a door mechanism, two chests, a
 * locked chest and a sack. Constant tables describe its pictures, sounds, objects per group,
 * close-ups and cabin components, and cChapter1Game4 hands them all to cHiddenObjectScene through
 * kDesc. BuildScene adds what the tables cannot hold. SetUpFromState restores the door, the lock
 * and the carried items from Record().sprogress and the profile's inventory, and Select then draws
 * or resumes the objects to find. OnSceneEvent routes clicks and animation ends to small handlers
 * that share m_door and the progress bits, so the door opens either through an animated turn or,
 * on restore, at once.
 */
#include "game/chapter1/cChapter1Game4.h"

#include <algorithm>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTipInfo.h"
#include "game/hud/cUICartridge.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G4 = cChapter1Game4;

const wchar_t kFolder[] = L"data/chapter1/game4/";
// The particle texture of every sparkle preset built by SparklePreset.
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
// The three icons are full paths because they are compared with the icons of the profile's
// inventory items, not loaded through kFolder.
const wchar_t kHandleIcon[] = L"data/chapter1/game4/door_mechanism2S.png";
const wchar_t kKeyIcon[] = L"data/chapter1/game4/key0u.png";
const wchar_t kSpectaclesIcon[] = L"data/chapter1/game4/strange_spectaclesu.png";
// Used both as kDesc.logModule and as the module named by LogErrorWithEvents in BuildScene.
const char kModule[] = "cChapter1Game4";
// Given to kDesc as foundHintLine; like the numbers in kHighlightChecks it is a line value handed
// to the logger, not a count.
constexpr int kLineFoundHintMissing = 1813;

// Every picture the level loads through kDesc.pictures, named without the folder.
constexpr PictureRow kPictures[] = {
    {L"door_mechanism2S.png"}, {L"key0u.png"},         {L"back0.png"},          {L"back1.png"},
    {L"back2.png"},            {L"door_mechanism0.png"}, {L"door_mechanism1.png"}, {L"door_mechanism2.png"},
    {L"opened_door.png"},      {L"strange_spectaclesc.png"}, {L"coocoo.png"},    {L"key0c.png"},
    {L"lock1c.png"},           {L"lock1u.png"},        {L"hint.png"},           {L"sack_wheat.png"},
    {L"chest0_bg.png"},        {L"chest1_bg.png"},     {L"chest2_bg.png"},      {L"letter0c.png"},
    {L"letter0u.png"},         {L"letter1c.png"},      {L"letter1u.png"},       {L"poison0c.png"},
    {L"poison0u.png"},         {L"elephant0c.png"},    {L"elephant0u.png"},     {L"globe0.png"},
    {L"sandwatch0.png"},       {L"dice0c.png"},        {L"dice0u.png"},         {L"ladyfan0c.png"},
    {L"ladyfan0u.png"},        {L"belt0c.png"},        {L"belt0u.png"},         {L"pillow0c.png"},
    {L"pillow0u.png"},         {L"wheatear0c.png"},    {L"wheatear0u.png"},     {L"mushroom0c.png"},
    {L"mushroom0u.png"},       {L"saw0c.png"},         {L"saw0u.png"},          {L"glove0c.png"},
    {L"glove0u.png"},          {L"sabre0c.png"},       {L"sabre0u.png"},        {L"nest0c.png"},
    {L"nest0u.png"},           {L"sceptre0c.png"},     {L"sceptre0u.png"},      {L"crown0c.png"},
    {L"crown0u.png"},          {L"flute0c.png"},       {L"flute0u.png"},        {L"violin0c.png"},
    {L"violin0u.png"},         {L"pumpkin0c.png"},     {L"pumpkin0u.png"},      {L"pistol0c.png"},
    {L"pistol0u.png"},         {L"idol0c.png"},        {L"idol0u.png"},         {L"clew0c.png"},
    {L"clew0u.png"},           {L"purse0c.png"},       {L"purse0u.png"},        {L"genielamp0c.png"},
    {L"genielamp0u.png"},      {L"brilliant0c.png"},   {L"brilliant0u.png"},    {L"helmet0.png"},
    {L"glove1.png"},           {L"magnet0.png"},       {L"sock.png"},
};

// All five sounds this file plays: the two rodent sounds through kRodents and the other three
// through RestartSfx.
constexpr int kSounds[] = {SOUND_CABINDOOR_RODENT, SOUND_CABINDOOR_RODENT_ANSWER, SOUND_CABINDOOR_MECHANISM,
                           SOUND_CABINDOOR_DOOR, SOUND_CABINDOOR_UNLOCK};

// ---- hidden objects ----

constexpr ObjectRow Object(int id, int group, int layer, const wchar_t* picture, const wchar_t* found,
                           const wchar_t* name, Point at) {
    // Fields not named here keep their defaults; WithHit, WithHint, Piece and Highlighted wrap the
    // row to add the rest. A null found picture is passed for objects with no separate found
    // image, such as the magnet or the globe.
    return ObjectRow{.id = id, .group = group, .layer = layer, .picture = picture, .found = found, .name = name,
                     .at = at};
}

// Short aliases so the object tables stay readable.
constexpr int CABIN = G4::GROUP_CABIN;
constexpr int ROOM = G4::GROUP_ROOM;
// Objects and components on this layer are hidden by SetUpFromState and shown only when the door
// opens.
constexpr int L_ROOM = G4::LAYER_ROOM;

// Cabin objects sit on layer 0 and can be picked from the start; the ROOM objects sit on
// LAYER_ROOM behind the door. Object 201 is a Piece of 200, so the two gloves count as one find.
constexpr ObjectRow kCabinObjects[] = {
    WithHint(WithHit(Object(200, CABIN, 0, L"glove0c.png", L"glove0u.png", L"glove", {-0.0635f, -0.483f}),
                     {0.0019f, -0.4927f, 0.052f, -0.5331f}),
             {0.026f, -0.511f}),
    Piece(Object(201, CABIN, 0, L"glove1.png", nullptr, L"glove", {-0.5292f, -0.1732f}), 200),
    Object(202, CABIN, 0, L"magnet0.png", nullptr, L"magnet", {0.1174f, 0.5427f}),
    WithHint(WithHit(Object(203, CABIN, 0, L"sabre0c.png", L"sabre0u.png", L"sabre", {0.4523f, 0.0847f}),
                     {0.5023f, 0.0366f, 0.5581f, -0.0943f}),
             {0.5264f, -0.026f}),
    WithHint(WithHit(Object(204, CABIN, 0, L"nest0c.png", L"nest0u.png", L"nest", {0.485f, -0.4657f}),
                     {0.5023f, -0.4715f, 0.6101f, -0.5735f}),
             {0.5514f, -0.5052f}),
    WithHint(WithHit(Object(205, CABIN, 0, L"sceptre0c.png", L"sceptre0u.png", L"sceptre", {-0.3233f, 0.0885f}),
                     {-0.3291f, 0.0905f, -0.2733f, -0.0539f}),
             {-0.2935f, 0.0125f}),
    WithHint(WithHit(Object(206, CABIN, 0, L"crown0c.png", L"crown0u.png", L"crown", {-0.1713f, 0.3406f}),
                     {-0.1771f, 0.3021f, -0.0481f, 0.2483f}),
             {-0.1145f, 0.2742f}),
    Highlighted(WithHint(WithHit(Object(207, ROOM, L_ROOM, L"flute0c.png", L"flute0u.png", L"flute",
                                        {0.0269f, -0.0674f}),
                                 {0.0654f, -0.0654f, 0.2425f, -0.0847f}),
                         {0.1645f, -0.076f})),
    Highlighted(WithHint(WithHit(Object(208, ROOM, L_ROOM, L"violin0c.png", L"violin0u.png", L"violin",
                                        {0.0038f, 0.3021f}),
                                 {0.0231f, 0.3021f, 0.1559f, 0.2752f}),
                         {0.1053f, 0.2916f})),
    Highlighted(WithHit(Object(209, ROOM, L_ROOM, L"helmet0.png", nullptr, L"knighthelmet", {-0.0038f, 0.2329f}),
                        {0.0212f, 0.2232f, 0.0924f, 0.1251f})),
    Highlighted(WithHit(Object(210, ROOM, L_ROOM, L"pumpkin0c.png", L"pumpkin0u.png", L"pumpkin", {0.1867f, 0.0847f}),
                        {0.2059f, 0.0654f, 0.2944f, -0.0269f})),
    Highlighted(WithHit(Object(211, ROOM, L_ROOM, L"pistol0c.png", L"pistol0u.png", L"pistol", {0.1771f, 0.1655f}),
                        {0.1848f, 0.1597f, 0.2944f, 0.1232f})),
};

// After the sock (212), which lies between them in the room.
constexpr ObjectRow kCabinObjectsAfterSock[] = {
    WithHit(Object(213, CABIN, 0, L"idol0c.png", L"idol0u.png", L"idolstatue", {-0.4388f, 0.331f}),
            {-0.4292f, 0.3175f, -0.3811f, 0.2637f}),
    WithHit(Object(214, CABIN, 0, L"clew0c.png", L"clew0u.png", L"clew", {-0.3041f, -0.5177f}),
            {-0.2906f, -0.5138f, -0.2078f, -0.5658f}),
    Object(215, CABIN, 0, L"purse0c.png", L"purse0u.png", L"pursecoins", {0.6524f, -0.2463f}),
    WithHit(Object(216, CABIN, 0, L"genielamp0c.png", L"genielamp0u.png", L"genielamp", {0.5754f, 0.0905f}),
            {0.5735f, 0.0635f, 0.6563f, 0.0038f}),
    Object(217, CABIN, 0, L"brilliant0c.png", L"brilliant0u.png", L"ruby", {0.7121f, 0.0366f}),
};

// The sack's only object, found in the fourth close-up.
constexpr ObjectRow kSackObjects[] = {
    Highlighted(WithHit(Object(330, G4::GROUP_SACK, 0, L"wheatear0c.png", L"wheatear0u.png", L"wheatear",
                               {0.0924f, 0.179f}),
                        {0.077f, 0.127f, 0.2001f, 0.0327f})),
};

constexpr int CHEST = G4::GROUP_CHEST;
// Objects of the first chest close-up; 303 is a Piece of 300, so the two letters form one find.
constexpr ObjectRow kChestObjects[] = {
    Highlighted(WithHint(WithHit(Object(300, CHEST, 0, L"letter0c.png", L"letter0u.png", L"Mailletter",
                                        {-0.0115f, -0.0212f}),
                                 {0.0731f, -0.0943f, 0.2098f, -0.1578f}),
                         {0.1472f, -0.128f})),
    Highlighted(WithHit(Object(301, CHEST, 0, L"poison0c.png", L"poison0u.png", L"poison", {0.1963f, -0.0346f}),
                        {0.2136f, -0.0751f, 0.2868f, -0.1443f})),
    Highlighted(WithHit(Object(302, CHEST, 0, L"elephant0c.png", L"elephant0u.png", L"elephant", {0.256f, -0.0712f}),
                        {0.2906f, -0.0905f, 0.3772f, -0.1501f})),
    Highlighted(Piece(WithHit(Object(303, CHEST, 0, L"letter1c.png", L"letter1u.png", L"Mailletter",
                                     {-0.0346f, 0.1405f}),
                              {0.0058f, 0.0751f, 0.1443f, -0.0212f}),
                      300)),
    Highlighted(WithHit(Object(304, CHEST, 0, L"globe0.png", nullptr, L"globe", {-0.1925f, 0.179f}),
                        {-0.1559f, 0.1482f, -0.0154f, -0.0231f})),
};

constexpr int LOCKED = G4::GROUP_LOCKED_CHEST;
// Objects of the locked chest, reached only after the lock is opened with the key.
constexpr ObjectRow kLockedChestObjects[] = {
    Highlighted(Object(310, LOCKED, 0, L"dice0c.png", L"dice0u.png", L"Dice", {0.2175f, -0.1135f})),
    Highlighted(WithHit(Object(311, LOCKED, 0, L"mushroom0c.png", L"mushroom0u.png", L"mushroom", {-0.0019f, 0.0866f}),
                        {0.0231f, 0.0635f, 0.0789f, 0.0019f})),
    Highlighted(WithHint(WithHit(Object(312, LOCKED, 0, L"saw0c.png", L"saw0u.png", L"saw", {-0.2001f, -0.0308f}),
                                 {-0.1482f, -0.0712f, 0.077f, -0.1501f}),
                         {-0.0637f, -0.128f})),
    Highlighted(WithHit(Object(313, LOCKED, 0, L"sandwatch0.png", nullptr, L"sandwatch", {0.152f, 0.1617f}),
                        {0.1925f, 0.1078f, 0.3406f, -0.0192f})),
};

constexpr int THIRD = G4::GROUP_THIRD_CHEST;
// Objects of the third chest close-up.
constexpr ObjectRow kThirdChestObjects[] = {
    Highlighted(WithHint(WithHit(Object(320, THIRD, 0, L"ladyfan0c.png", L"ladyfan0u.png", L"ladyfan",
                                        {-0.1636f, 0.0462f}),
                                 {-0.1405f, -0.0269f, -0.0404f, -0.1405f}),
                         {-0.085f, -0.0953f})),
    Highlighted(WithHit(Object(321, THIRD, 0, L"belt0c.png", L"belt0u.png", L"belt", {0.1578f, -0.0289f}),
                        {0.2021f, -0.052f, 0.3464f, -0.1386f})),
    Highlighted(WithHint(WithHit(Object(322, THIRD, 0, L"pillow0c.png", L"pillow0u.png", L"pillow", {0.1289f, 0.1405f}),
                                 {0.1636f, 0.077f, 0.3599f, -0.0462f}),
                         {0.2665f, 0.0183f})),
};

// The name colour is set right after each of these is registered; one the manager refused is
// reported at its own line.
struct HighlightCheck {
    // Id of a Highlighted object.
    int id;
    // Value handed to LogErrorWithEvents when that id is missing.
    int line;
};
// Lists each of the 18 Highlighted objects of the tables above exactly once; BuildScene logs every
// id the manager cannot find.
constexpr HighlightCheck kHighlightChecks[] = {
    {207, 541}, {208, 558}, {209, 574}, {210, 590}, {211, 607}, {330, 756}, {300, 811}, {301, 826}, {302, 841},
    {303, 856}, {304, 872}, {310, 909}, {311, 925}, {312, 941}, {313, 956}, {320, 998}, {321, 1013}, {322, 1030},
};

// While the door is closed a hint on the room shows here.
constexpr int kRoomObjects[] = {207, 208, 209, 210, 211};
// Stored as the hint view point of every object in kRoomObjects by BuildScene.
constexpr Point kRoomView{0.154f, 0.1155f};

// ---- sparkles ----

// The sparkles of the close-ups and of the mechanism differ only in their sizes and rates.
EmitterSpec SparklePreset(D3DXVECTOR2 startSize, D3DXVECTOR2 endSize) {
    // Only the two size ranges vary between presets; texture, speeds, lifetimes, colours and the
    // 256 limit are shared.
    return EmitterSpec{kFx1,          {0.0f, 0.0f},      {0.0f, 0.0f},   {1.3f, 1.5f},  startSize,
                       endSize,       {-0.004f, -0.004f}, {0.004f, 0.004f}, {0.4f, 0.4f}, 0.0f,
                       5,             0,                 {0.0f, 1.0f},   {0.0f, 0.0f},  {1.0f, 1.0f},
                       256,           false};
}
// The two chest presets differ only in end height (0.035 against 0.025); the mechanism preset is
// larger at both ends.
const EmitterSpec kChestSparkle = SparklePreset({0.01f, 0.015f}, {0.02f, 0.035f});
const EmitterSpec kMechanismSparkle = SparklePreset({0.015f, 0.02f}, {0.025f, 0.04f});
const EmitterSpec kThirdChestSparkle = SparklePreset({0.01f, 0.015f}, {0.02f, 0.025f});

constexpr EmitterRow Shape(const EmitterSpec* preset, const wchar_t* section, int rate) {
    // Each shape is read from its own section of the same emitter file; rate is passed with it.
    return EmitterRow{.preset = preset, .shapeFile = L"data/misc/emitters0", .shapeSection = section, .rate = rate};
}
// The sack and the mechanism emit at rate 7, the chests at 5.
const EmitterRow kSackSparkleRow = Shape(&kChestSparkle, L"emitter8", 7);
const EmitterRow kChestSparkleRow = Shape(&kChestSparkle, L"emitter11", 5);
const EmitterRow kLockedChestSparkleRow = Shape(&kChestSparkle, L"emitter12", 5);
const EmitterRow kMechanismSparkleRow = Shape(&kMechanismSparkle, L"emitter10", 7);
const EmitterRow kThirdChestSparkleRow = Shape(&kThirdChestSparkle, L"emitter13", 5);

// ---- the close-ups ----

const ComponentRow kSackRows[] = {{.objects = kSackObjects}};
// Each close-up shows a single row holding its object table.
const ComponentRow kChestRows[] = {{.objects = kChestObjects}};
const ComponentRow kLockedChestRows[] = {{.objects = kLockedChestObjects}};
const ComponentRow kThirdChestRows[] = {{.objects = kThirdChestObjects}};

// In the order of the scene-menu table the hints search.
const CloseUpDesc kCloseUps[] = {
    {.menu = MENU_CHAPTER1_GAME4_CLOSEUP1,
     .viewPoint = {-0.3021f, -0.2521f},
     .picture = L"chest0_bg.png",
     .pictureAt = {-0.383f, 0.2271f},
     .backAt = {0.0443f, -0.2309f},
     .rows = kChestRows},
    {.menu = MENU_CHAPTER1_GAME4_CLOSEUP2,
     .viewPoint = {-0.3541f, -0.4561f},
     .picture = L"data/chapter1/game4/CHEST1_bg.png",
     .pictureAt = {-0.383f, 0.2271f},
     .backAt = {0.0443f, -0.2309f},
     .rows = kLockedChestRows},
    {.menu = MENU_CHAPTER1_GAME4_CLOSEUP3,
     .viewPoint = {-0.0346f, -0.1944f},
     .picture = L"data/chapter1/game4/CHEST2_bg.png",
     .pictureAt = {-0.383f, 0.2271f},
     .backAt = {0.0443f, -0.2309f},
     .rows = kThirdChestRows},
    {.menu = MENU_CHAPTER1_GAME4_CLOSEUP4,
     .viewPoint = {0.4157f, -0.3406f},
     .picture = L"sack_wheat.png",
     .pictureAt = {-0.127f, 0.2098f},
     .backAt = {0.0674f, -0.1328f},
     .rows = kSackRows},
};

// ---- the cabin ----

// An item lying in the cabin: a click picks it up.
constexpr ComponentSpec CabinItem(int id, const wchar_t* picture, Point at, Rect hit) {
    // A plain picture on layer 0 with a hit rectangle, marked as an item so a click picks it up
    // into the inventory.
    return Item(Hit(Picture(id, 0, picture, at), hit));
}
// The hotspots over the chests and the sack take their place from their hit rectangles.
constexpr ComponentSpec ChestHotspot(int id, int click, int hover, Rect hit, int tag = -1) {
    // Both the sparkled close-up hotspots and the lock are built here, with their place taken from
    // the hit rectangle.
    const ComponentSpec row = HitHotspot(id, 100, click, hover, hit);
    // A tag of -1 leaves the row untagged; close-up hotspots pass their menu id, the lock passes
    // TAG_ITEM_TARGET.
    return tag == -1 ? row : Tagged(row, tag);
}

// Starts disabled; HandleTurns disables it again, so once the door is turning or open its dialog
// no longer answers.
constexpr ComponentSpec kClosedDoor =
    Disabled(Hit(Hotspot(G4::CLOSED_DOOR, 0, {0.0154f, 0.3021f}, {0.25f, 0.15f}, EV_CABINDOOR_DOOR_CLICK,
                         EV_LOCATION_HOVER),
                 {0.0202f, 0.4032f, 0.2877f, -0.1087f}));

// The cabin in drawing order: backgrounds first, then the door mechanism, the items, the chest
// hotspots and sparkles, the door, the objects and the bonus spot. OPEN_DOOR, the room objects and
// the sock are on LAYER_ROOM; the bolt and the fitted handle are the parts the door animation
// moves.
const ComponentRow kRows[] = {
    Background(0, L"data/chapter1/GAME4/back0.png", 0),
    Background(1, L"data/chapter1/GAME4/back1.png", 1),
    Background(2, L"data/chapter1/GAME4/back2.png", 2),
    {.base = Picture(G4::BOLT, 0, L"door_mechanism1.png", {0.241f, 0.1174f})},
    {.base = Picture(G4::MECHANISM_PLATE, 0, L"door_mechanism0.png", {0.3464f, 0.1809f})},
    {.base = CabinItem(G4::HANDLE, L"door_mechanism2.png", {0.5466f, 0.4446f}, {0.5562f, 0.433f, 0.5908f, 0.4022f})},
    {.base = Tagged(Hotspot(G4::MECHANISM, 0, {0.3572f, 0.1586f}, {0.09f, 0.084f}, EV_CABINDOOR_MECHANISM_CLICK,
                            EV_ITEM_TARGET_HOVER),
                    TAG_ITEM_TARGET)},
    {.base = Hidden(Unfiltered(Picture(G4::HANDLE_FITTED, 0, L"door_mechanism2.png", {0.3753f, 0.1463f})))},
    {.base = Hit(Picture(G4::SPECTACLES, 0, L"strange_spectaclesc.png", {0.1212f, -0.4503f}),
                 {0.1867f, -0.4734f, 0.3233f, -0.5331f})},
    {.base = Hidden(Picture(G4::OPEN_DOOR, G4::LAYER_ROOM, L"opened_door.png", {-0.0905f, 0.5081f}))},
    {.base = Unfiltered(Picture(G4::PENDULUM, 0, L"coocoo.png", {0.4003f, 0.5369f}))},
    {.base = ChestHotspot(G4::SACK_HOTSPOT, EV_CLOSEUP_OPEN, EV_LOCATION_HOVER, {0.3907f, -0.2367f, 0.4811f, -0.2771f},
                          MENU_CHAPTER1_GAME4_CLOSEUP4)},
    Emitter(G4::SACK_SPARKLE, KIND_SHAPE, 0, &kSackSparkleRow),
    {.base = CabinItem(G4::KEY, L"key0c.png", {0.6437f, -0.3916f}, {0.6399f, -0.3955f, 0.7053f, -0.4917f})},
    Emitter(G4::CHEST_SPARKLE, KIND_SHAPE, 0, &kChestSparkleRow),
    {.base = ChestHotspot(G4::CHEST_HOTSPOT, EV_CABINDOOR_CHEST_CLICK, EV_LOCATION_HOVER,
                          {-0.3291f, -0.229f, -0.2752f, -0.2964f})},
    {.base = Picture(G4::LOCK_CLOSED, 0, L"lock1c.png", {-0.4253f, -0.4619f})},
    {.base = Hidden(Picture(G4::LOCK_OPEN, 0, L"lock1u.png", {-0.4253f, -0.4619f}))},
    Emitter(G4::LOCKED_CHEST_SPARKLE, KIND_SHAPE, 0, &kLockedChestSparkleRow),
    Emitter(G4::MECHANISM_SPARKLE, KIND_SHAPE, 0, &kMechanismSparkleRow),
    {.base = Hit(Hotspot(G4::MECHANISM_LOOK, 1000, {-0.231f, -0.094f}, {0.1f, 0.133f}, EV_CABINDOOR_MECHANISM_LOOK,
                         EV_LOCATION_HOVER),
                 {0.3787f, 0.1409f, 0.4258f, 0.095f})},
    {.base = ChestHotspot(G4::LOCK, EV_CABINDOOR_LOCK_CLICK, EV_ITEM_TARGET_HOVER,
                          {-0.4476f, -0.4338f, -0.3491f, -0.5519f}, TAG_ITEM_TARGET)},
    {.base = ChestHotspot(G4::LOCKED_CHEST_HOTSPOT, EV_CABINDOOR_LOCKED_CHEST_CLICK, EV_LOCATION_HOVER,
                          {-0.4176f, -0.4638f, -0.3791f, -0.5119f})},
    {.base = ChestHotspot(G4::THIRD_CHEST_HOTSPOT, EV_CLOSEUP_OPEN, EV_LOCATION_HOVER,
                          {-0.0165f, -0.2048f, 0.024f, -0.25f}, MENU_CHAPTER1_GAME4_CLOSEUP3)},
    Emitter(G4::THIRD_CHEST_SPARKLE, KIND_SHAPE, 0, &kThirdChestSparkleRow),
    {.base = kClosedDoor},
    {.objects = kCabinObjects},
    {.base = Picture(212, G4::LAYER_ROOM, L"sock.png", {0.1828f, 0.1193f})},
    {.objects = kCabinObjectsAfterSock},
    {.base = Hit(Picture(G4::BONUS_SPOT, -3, L"hint.png", {0.6428f, 0.318f}), {0.6486f, 0.3079f, 0.7679f, 0.2637f})},
};

// The pendulum, the selection and the found bonus spot follow the door and the lock; the first rodent
// noise is Activate's last step.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,   ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW,   ANNOUNCE_SET_UP,
                                   ANNOUNCE_FOUND_HINTS};

// The panel after a find is the hook's (every group of this level is listed).
constexpr eFindStep kFindOrder[] = {FIND_POST, FIND_SAVE};

// One desc drives the base scene: resources, music, announce order, find order, cabin rows and
// close-ups. The second phase counts ten objects, matching the ten drawn by kRound.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER1_INDEX,
    .game = CHAPTER1_GAME4_INDEX,
    .cartridge = CART_CHAPTER1_GAME4,
    .menu = MENU_CHAPTER1_GAME4,
    .folder = kFolder,
    .archive = L"data/pak/game14.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 3,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER1_BACK_GAME1,
    .exit = EV_CHAPTER1_TO_GAME1,
    .music = {.tracks = {300101, 300103, -1, -1, -1, -1},
              .ambience = SOUND_CHAPTER1_AMBIENCE_BELOW,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .objectClick = EV_CABINDOOR_OBJECT_CLICK,
    .phases = {{}, {.count = 10, .group = G4::GROUP_CABIN}},
    .completesOnAnyGroup = true,
    .findOrder = kFindOrder,
    .firstPanel = {.value = TASK_PANEL_LIST, .viaQueue = true},
    .bonusSpot = G4::BONUS_SPOT,
    .box = {.counterPlaceOnFadeOut = false},
    .rows = kRows,
    .closeUps = kCloseUps,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// The round: (count, group) of each draw; only the first resets the selection.
struct Draw {
    // How many objects this draw picks.
    int count;
    // Group the draw picks from.
    int group;
};
// Seven draws, 2+2+1+1+1+1+2 = 10 objects; the cabin is drawn from twice, first and last.
constexpr Draw kRound[] = {{2, G4::GROUP_CABIN}, {2, G4::GROUP_ROOM},         {1, G4::GROUP_SACK},
                           {1, G4::GROUP_CHEST}, {1, G4::GROUP_LOCKED_CHEST}, {1, G4::GROUP_THIRD_CHEST},
                           {2, G4::GROUP_CABIN}};

// Each close-up with its sparkle and the hotspots that open it.
struct CloseUpSpot {
    // Close-up menu whose remaining finds are checked.
    int menu;
    // Sparkle shown while that close-up still has something to find.
    int sparkle;
    // Hotspots enabled with the sparkle; a 0 entry means no second hotspot and is skipped.
    int hotspots[2];
};
// The locked chest lists LOCK too, so the lock stops taking the key once nothing selected is left
// in that chest.
constexpr CloseUpSpot kCloseUpSpots[] = {
    {MENU_CHAPTER1_GAME4_CLOSEUP1, G4::CHEST_SPARKLE, {G4::CHEST_HOTSPOT, 0}},
    {MENU_CHAPTER1_GAME4_CLOSEUP2, G4::LOCKED_CHEST_SPARKLE, {G4::LOCKED_CHEST_HOTSPOT, G4::LOCK}},
    {MENU_CHAPTER1_GAME4_CLOSEUP3, G4::THIRD_CHEST_SPARKLE, {G4::THIRD_CHEST_HOTSPOT, 0}},
    {MENU_CHAPTER1_GAME4_CLOSEUP4, G4::SACK_SPARKLE, {G4::SACK_HOTSPOT, 0}},
};

// All five sparkles; SetUpFromState turns each on before Select narrows the close-up ones.
constexpr int kSparkles[] = {G4::SACK_SPARKLE, G4::MECHANISM_SPARKLE, G4::CHEST_SPARKLE, G4::LOCKED_CHEST_SPARKLE,
                             G4::THIRD_CHEST_SPARKLE};

// The first call comes after exactly 8 s (min equals max); later calls wait 13 to 29 s at volume
// 0.1 to 0.4, and the answer waits 5 to 8 s. Started by Activate.
const SoundChainDesc kRodents{
    .event = EV_CABINDOOR_RODENT,
    .firstWaitMin = 8.0f,
    .firstWaitMax = 8.0f,
    .call = {.sound = SOUND_CABINDOOR_RODENT, .volumeMin = 0.1f, .volumeMax = 0.4f, .waitMin = 13.0f, .waitMax = 29.0f},
    .answerEvent = EV_CABINDOOR_RODENT_ANSWER,
    .answer = {.sound = SOUND_CABINDOOR_RODENT_ANSWER, .volumeMin = 0.1f, .volumeMax = 0.3f, .waitMin = 5.0f,
               .waitMax = 8.0f},
    .environment = true,
};

// The handle turns a quarter and more while the bolt slides 0.066 to the right.
constexpr float kHandleDelay = 0.5f;
// Handle turn and bolt slide both last this long.
constexpr float kTurnSeconds = 3.0f;
// Turn angle passed to RotateBy on the fitted handle.
constexpr float kTurnAngle = -1.75f;
// Velocity times duration gives the slide: 0.022 × 3 s = 0.066, the same as kBoltSlid, so a
// restored door shows the bolt where the animation leaves it.
const D3DXVECTOR2 kBoltVelocity{0.022f, 0.0f};
// Offset set at once on the bolt when the door opens without animation.
const D3DXVECTOR2 kBoltSlid{0.066f, 0.0f};
// Length of the room fade-in and of the lock cross-fade.
constexpr float kFadeSeconds = 1.0f;
// Point the pendulum picture swings about.
const D3DXVECTOR2 kPendulumPivot{0.5119f, 0.5023f};
// The pendulum swings between -0.075 and +0.075.
constexpr float kPendulumAngle = 0.075f;
// The closed door's dialog stands a little higher than the others.
constexpr int kDoorDialogHeight = 150;
// Ornament layout passed to the door dialog's tip.
constexpr int kDialogOrnament = 2;

// Addresses the cabin menu by id; the door, lock, sparkle and hotspot calls in this file go
// through it.
constexpr cSceneMenu kScene{MENU_CHAPTER1_GAME4};

}  // namespace

// The whole level is described by kDesc; the constructor adds nothing of its own.
cChapter1Game4::cChapter1Game4() : cHiddenObjectScene(kDesc) {}

cChapter1Game4::~cChapter1Game4() = default;

// Gives callers the same static desc without building the scene.
const cSceneDesc& cChapter1Game4::Desc() { return kDesc; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter1Game4::BuildScene() {
    // The handle's turn waits half a second and finishes through the queue.
    for (int id : {EV_CABINDOOR_HANDLE_TURN, EV_CABINDOOR_DOOR_OPENS}) m_kit.Own(id);
    // The rodent chain is set up here, but it makes no sound until Activate starts it.
    m_rodents.Init(m_kit, kRodents);
    // A Highlighted object refused by the manager would otherwise vanish silently; each one is
    // reported at its own line value.
    for (const HighlightCheck& check : kHighlightChecks)
        if (!m_manager.Find(check.id)) LogErrorWithEvents(kModule, check.line);
    // Hints for room objects point at kRoomView rather than at each object.
    for (int id : kRoomObjects)
        if (cHiddenObject* object = m_manager.Find(id))
            object->GetHintTarget().viewPoint = D3DXVECTOR2(kRoomView.x, kRoomView.y);
}

// Only the door state is reset; SetUpFromState may move it to open again from the progress bits.
void cChapter1Game4::ResetMembers() { m_door = DOOR_CLOSED; }

// Order matters: sparkles on and the room hidden first, so that the restored door can show the
// room and Select can then switch off close-up sparkles that have nothing left.
void cChapter1Game4::SetUpFromState() {
    for (int id : kSparkles) kScene.Sparkle(id, true);
    kScene.HideAndDisableLayer(LAYER_ROOM);
    // Starts the endless pendulum sway; value -1 is ignored by Swing.
    OnEvent(EV_CABINDOOR_PENDULUM_RIGHT, nullptr, -1);
    // Items already in the inventory are hidden so they cannot be picked a second time.
    if (cPlayerProfile* profile = CurrentProfile()) {
        if (profile->HasInventoryItemWithIcon(kHandleIcon)) kScene.HideAndDisable(HANDLE);
        if (profile->HasInventoryItemWithIcon(kSpectaclesIcon)) kScene.HideAndDisable(SPECTACLES);
        if (profile->HasInventoryItemWithIcon(kKeyIcon)) kScene.HideAndDisable(KEY);
    }
    const int progress = Record().sprogress;
    // Value 1 takes the cross-fading path of LockOpens, the same as a click.
    if (progress & BIT_LOCK_OPEN) {
        kScene.Enable(LOCK, false);
        OnEvent(EV_CABINDOOR_LOCK_OPENS, nullptr, 1);
        // The key is hidden even if it is no longer in the inventory, since it was used on the
        // lock.
        kScene.HideAndDisable(KEY);
    }
    if (progress & BIT_DOOR_OPEN) {
        // Value 0 makes HandleTurns skip the animation and call DoorOpens with no animator: the
        // bolt is placed and the room layer shown at once.
        OnEvent(EV_CABINDOOR_HANDLE_TURN, nullptr, 0);
        kScene.HideAndDisable(HANDLE);
        // The look hotspot would otherwise still answer over the mechanism with its dialog.
        kScene.Enable(MECHANISM_LOOK, false);
    }
    // The selection is made last, after the layers and hotspots are set up.
    OnEvent(EV_CABINDOOR_SELECTION, nullptr, -1);
}

void cChapter1Game4::Activate() {
    // The base activation runs first; the rodent start is the last step, as kAnnounce notes.
    cHiddenObjectScene::Activate();
    m_rodents.Start();
}

void cChapter1Game4::Select() {
    // A saved selection is resumed when there is one; only otherwise is a new round drawn.
    if (!ResumeSelection()) PickFirstSelection();
    // Runs after either path, so sparkles and hotspots follow what is actually selected.
    UpdateCloseupSparkles();
}

void cChapter1Game4::PickFirstSelection() {
    // The first PickRandom call clears any earlier selection; every later call adds to it.
    bool reset = true;
    for (const Draw& draw : kRound) {
        // The three -1 arguments are passed unchanged for every draw.
        m_manager.PickRandom(draw.count, draw.group, -1, -1, -1, reset);
        reset = false;
    }
}

// For each close-up both its sparkle and its hotspots follow HasToFindInMenu. For example, once
// nothing selected is left in the locked chest, LOCKED_CHEST_SPARKLE goes off and both
// LOCKED_CHEST_HOTSPOT and LOCK are disabled.
void cChapter1Game4::UpdateCloseupSparkles() {
    for (const CloseUpSpot& spot : kCloseUpSpots) {
        const bool open = HasToFindInMenu(spot.menu);
        kScene.Sparkle(spot.sparkle, open);
        for (int hotspot : spot.hotspots)
            if (hotspot) kScene.Enable(hotspot, open);
    }
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter1Game4::OnSceneEvent(int id, void* data, int value) {
    // Returns true for every event handled here; false lets the base scene handle it.
    switch (id) {
    // The data of an arrival is the flying animator.
    case EV_OBJECT_ARRIVED: Arriving(static_cast<cGUIAnimator*>(data)); return true;
    case EV_CABINDOOR_MECHANISM_CLICK: MechanismClicked(); return true;
    case EV_CABINDOOR_HANDLE_TURN: HandleTurns(value); return true;
    case EV_CABINDOOR_DOOR_OPENS: DoorOpens(data); return true;
    // Left and right only swap the start and end angles of the sway.
    case EV_CABINDOOR_PENDULUM_LEFT: Swing(kPendulumAngle, -kPendulumAngle); return true;
    case EV_CABINDOOR_PENDULUM_RIGHT: Swing(-kPendulumAngle, kPendulumAngle); return true;
    case EV_CABINDOOR_CHEST_CLICK:
        // Reposted as the same close-up event the tagged hotspots send directly, with the hotspot
        // as its source.
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, kScene.Part(CHEST_HOTSPOT), MENU_CHAPTER1_GAME4_CLOSEUP1);
        return true;
    case EV_CABINDOOR_LOCKED_CHEST_CLICK: LockedChestClicked(); return true;
    case EV_CABINDOOR_LOCK_OPENS: LockOpens(value); return true;
    case EV_CABINDOOR_SELECTION: Select(); return true;
    // The dialog answers a click on the mechanism while no handle is fitted.
    case EV_CABINDOOR_MECHANISM_LOOK: ShowDialogTip(m_kit, L"stage03dialog2"); return true;
    case EV_CABINDOOR_LOCK_CLICK: LockClicked(); return true;
    case EV_CABINDOOR_DOOR_CLICK: {
        // A missing or empty text shows nothing, but the event still counts as handled.
        const wchar_t* text = g_dialogsText.Find(L"stage03dialog0");
        if (!text || !*text) return true;
        cTipInfo tip;
        // The door's tip uses its own height and ornament and is not placed at the cursor.
        tip.height = kDoorDialogHeight;
        tip.text = text;
        tip.ornamentLayout = kDialogOrnament;
        tip.atCursor = false;
        g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
        return true;
    }
    case EV_TASK_PANEL_BUILD:
        // Only the list: the level has no task text and no counter.
        return value != TASK_PANEL_LIST && value != TASK_PANEL_LIST_CHECK && value != TASK_PANEL_LIST_HIDE;
    // Events not listed fall through to the base scene.
    default: return false;
    }
}

void cChapter1Game4::OnFound(cHiddenObject* object, eFoundAt at) {
    // Only reacts after the find is saved, and never to a null object.
    if (at != AFTER_SAVE || !object) return;
    // Objects in groups up to GROUP_THIRD_CHEST post a list check for the panel.
    if (object->GetGroup() <= GROUP_THIRD_CHEST)
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_CHECK);
    // Finding the last selected object in a close-up turns its sparkle off and its hotspots off
    // here.
    UpdateCloseupSparkles();
}

// The level always uses the entry hint mode.
int cChapter1Game4::HintMode() const { return EV_HINT_FOR_ENTRY; }

// Kept in step with kDesc.firstPanel, which shows the list through the queue.
bool cChapter1Game4::WantsFirstPanel() const { return true; }

void cChapter1Game4::Arriving(cGUIAnimator* flight) {
    // The arrival that ends the selection is the level's completion.
    if (EndsSelection(ArrivingObject(flight))) {
        // Only an item of this level leaves the inventory with its completion; by now both are used,
        // and what is selected belongs to another scene.
        cPlayerProfile* profile = CurrentProfile();
        const cInventoryObject* selected = profile ? profile->GetSelectedItem() : nullptr;
        // Only an item whose game index is this level's is consumed; one belonging to another
        // scene stays selected.
        if (selected && selected->GetGameIndex() == CHAPTER1_GAME4_INDEX) profile->ConsumeSelectedItem();
    }
    // The arrival is handled by Arrive in every case, after any consumption.
    Arrive(flight);
}

// ---------------------------------------------------------------------------------------------
// The door

void cChapter1Game4::MechanismClicked() {
    // With nothing held the hotspot over the same spot answers with its dialog.
    if (!ProfileHolds(kHandleIcon) || m_door != DOOR_CLOSED) return;
    // The look hotspot sits over the same spot and must not answer while the handle turns.
    kScene.Enable(MECHANISM_LOOK, false);
    kScene.Sparkle(MECHANISM_SPARKLE, false);
    // Value 1 makes HandleTurns take the animated path, half a second after the handle appears.
    m_kit.PostSelf(EV_CABINDOOR_HANDLE_TURN, nullptr, 1, kHandleDelay);
    // The fitted handle shows at once, before the delayed turn starts.
    kScene.Show(HANDLE_FITTED, true);
    // The bit is saved at the click, so a level left mid-turn is restored with the door open.
    Record().sprogress |= BIT_DOOR_OPEN;
    // The quiet variant of item use, unlike the lock's EV_ITEM_USED.
    g_eventQueue.PostEvent(EV_ITEM_USED_QUIET, nullptr, -1);
}

// Value 1 is the animated turn posted by MechanismClicked; any other value, such as the restore's
// 0, opens the door at once.
void cChapter1Game4::HandleTurns(int value) {
    // A doubled turn finds the door on its way or open.
    if (value == 1 && m_door != DOOR_CLOSED) return;
    // These three steps are shared by both paths, so a restored door also shows the handle and
    // loses the door dialog and the sparkle.
    kScene.Show(HANDLE_FITTED, true);
    kScene.Enable(CLOSED_DOOR, false);
    kScene.Sparkle(MECHANISM_SPARKLE, false);
    if (value != 1) {
        // Goes to DoorOpens with no animator, the immediate path.
        OnEvent(EV_CABINDOOR_DOOR_OPENS, nullptr, -1);
        return;
    }
    // Set before the rotation starts so that DoorOpens accepts the end of exactly this turn.
    m_door = DOOR_TURNING;
    RestartSfx(SOUND_CABINDOOR_MECHANISM);
    // The rotation posts EV_CABINDOOR_DOOR_OPENS when done, and DoorOpens matches its data against
    // this animator.
    if (iGUIComponent* handle = kScene.Part(HANDLE_FITTED))
        handle->GetAnimator()->RotateBy(kTurnAngle, kTurnSeconds, EV_CABINDOOR_DOOR_OPENS, 0);
    // The bolt slides alongside: 0.022 per second for 3 seconds, 0.066 in all.
    if (iGUIComponent* bolt = kScene.Part(BOLT))
        bolt->GetAnimator()->MoveBy(kBoltVelocity, kTurnSeconds, -1, 0, false, 0.0f);
}

void cChapter1Game4::DoorOpens(void* animator) {
    // Nothing is done while the cabin menu does not exist.
    cGUIMenu* menu = kScene.Get();
    if (!menu) return;
    if (animator) {
        // Only the end of this visit's turn opens the door.
        iGUIComponent* handle = menu->GetComponent(HANDLE_FITTED);
        // A stale or foreign animator, or a door not turning, is ignored, so the room fades in
        // only once.
        if (m_door != DOOR_TURNING || !handle || animator != handle->GetAnimator()) return;
        m_door = DOOR_OPEN;
        RestartSfx(SOUND_CABINDOOR_DOOR);
        // Each room-layer component is made visible and enabled, then faded from 0 to 1 over one
        // second.
        for (int i = 0; i < menu->GetComponentCount(); ++i) {
            iGUIComponent* c = menu->GetComponentAt(i);
            if (!c || c->GetLayer() != LAYER_ROOM) continue;
            c->SetVisible(true);
            c->SetEnabled(true);
            cSceneMenu::Fade(c, 0.0f, 1.0f, kFadeSeconds);
        }
        return;
    }
    // The immediate path, used on restore: no fade and no door sound.
    m_door = DOOR_OPEN;
    // The bolt is set straight to its slid offset instead of being moved.
    if (iGUIComponent* bolt = menu->GetComponent(BOLT)) bolt->SetOffset(kBoltSlid);
    menu->SetLayerVisible(LAYER_ROOM, true);
    menu->SetLayerEnabled(LAYER_ROOM, true);
}

// Swing only picks the direction; StartSway runs the pendulum for the whole time the cabin shows.
void cChapter1Game4::Swing(float from, float to) {
    // The pivot rotation's swinging easing never ends: one swing runs for as long as the level shows.
    StartSway(MENU_CHAPTER1_GAME4, PENDULUM, kPendulumPivot, from, to);
}

// ---------------------------------------------------------------------------------------------
// The chest lock

void cChapter1Game4::LockClicked() {
    // A click without the key does nothing here.
    if (!ProfileHolds(kKeyIcon)) return;
    // Disabled first so a second click cannot use the key again.
    kScene.Enable(LOCK, false);
    // The bit lets SetUpFromState restore the open lock and LockedChestClicked open the close-up.
    Record().sprogress |= BIT_LOCK_OPEN;
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    // Value 1 cross-fades from the closed to the open lock.
    OnEvent(EV_CABINDOOR_LOCK_OPENS, nullptr, 1);
    RestartSfx(SOUND_CABINDOOR_UNLOCK);
}

// The open lock is shown for every value; 1 cross-fades over a second, 0 swaps at once by hiding
// the closed lock, and any other value only shows the open lock.
void cChapter1Game4::LockOpens(int value) {
    kScene.Show(LOCK_OPEN, true);
    if (value == 1) {
        kScene.Fade(LOCK_CLOSED, 1.0f, 0.0f, kFadeSeconds);
        kScene.Fade(LOCK_OPEN, 0.0f, 1.0f, kFadeSeconds);
    } else if (value == 0) {
        kScene.Show(LOCK_CLOSED, false);
    }
}

void cChapter1Game4::LockedChestClicked() {
    // Once the lock is open the click opens the locked chest's close-up, passing the hotspot as
    // the source.
    if (Record().sprogress & BIT_LOCK_OPEN) {
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, kScene.Part(LOCKED_CHEST_HOTSPOT), MENU_CHAPTER1_GAME4_CLOSEUP2);
        return;
    }
    cPlayerProfile* profile = CurrentProfile();
    // The locked-chest dialog shows only with no profile or nothing held; with an item held
    // nothing is shown here.
    if (!profile || !profile->GetHeldItem()) ShowDialogTip(m_kit, L"stage03dialog1");
}

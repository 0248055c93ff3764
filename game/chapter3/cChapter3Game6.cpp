/*
 * Runs chapter 3's hidden-object level, which has a chessboard phase and then a listed phase, with
 * a chest close-up and a clock close-up. The constant tables describe the pictures, objects,
 * emitters, menu rows, close-ups and the scene itself, and the base scene builds everything from
 * kDesc. The progress flags decide what a visit sees: FLAG_MAIN_PHASE selects the phase,
 * FLAG_KEY_TURNED and FLAG_CUCKOO_FOUND select the clock's state. The chest's key, used on the
 * clock, starts a chain of animator finish events that OnSceneEvent passes to ChainStep. When the
 * clock opens again, RefreshClock rebuilds the end of that chain from the flags.
 */
#include "game/chapter3/cChapter3Game6.h"

#include <utility>

#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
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

using G6 = cChapter3Game6;

const wchar_t kFolder[] = L"data/chapter3/game6/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kFlare[] = L"data/ui/flare.png";
const wchar_t kEmitters2[] = L"data/misc/emitters2";
// The inventory icon by which the key is recognised: having it in the profile hides the chest's
// key, and holding it is required by both UseKeyOnClock and TurnKey.
const wchar_t kKeyIcon[] = L"data/chapter3/game6/key.png";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter3Game6";
constexpr int kLineFoundHintMissing = 1146;

// The clouds start at a random place of their texture and drift left.
constexpr float kCloudShiftScale = 0.0000122074f;
const D3DXVECTOR2 kCloudDrift{-0.013f, 0.0f};
// The key-turn chain.
constexpr float kKeyFadeIn = 1.0f;
// Each of the key's two half turns takes 0.75 s, so the key goes from 0 to 2π in 1.5 s.
constexpr float kHalfTurn = 0.75f;
constexpr float kPi = 3.14159265f;
// Both hands turn from 0 to their end angles in 1.3 s; only the long hand's finish event moves the
// chain on.
constexpr float kHandsTurn = 1.3f;
constexpr float kDoorFadeIn = 0.25f;
constexpr float kCuckooFadeIn = 0.2f;
// Used when the call is stopped, on finding the cuckoo and on closing a close-up.
constexpr float kCuckooCallFadeOut = 0.5f;
// The point both hands rotate around, in the animation and in RefreshClock's instant placement.
const D3DXVECTOR2 kHandPivot{0.1347f, -0.05f};
// The cuckoo grows from a tenth of its size in 0.4 s, overshoots and settles.
constexpr float kPopSeconds = 0.4f;
// The 0.4 s and this step go to ScaleBetween; the keys then climb from 0.1 to a peak of 1.3 and
// come back to 1.0.
constexpr float kPopStep = 0.04f;
constexpr float kPopFrom = 0.1f;
constexpr float kPopKeys[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
                              0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.2f, 1.0f};
// Where the cuckoo's hint points: the key hole, the open door, and the cuckoo's own place.
constexpr Point kHintKeyHole{0.1963f, -0.1135f};
// Set once the key is turned, by TurnKey and by RefreshClock.
constexpr Point kHintDoor{0.1309f, 0.0693f};
// Also the cuckoo's own position in kCuckoo; the hint returns here whenever a close-up closes.
constexpr Point kHintCuckoo{0.0712f, 0.1289f};

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path, int format = 21) { return {path, format}; }
// The chess pieces are read only while the chessboard is played.
constexpr PictureRow Chess(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, G6::FLAG_MAIN_PHASE}; }

// The Chess rows carry LOAD_WHILE_BITS_CLEAR with the main-phase flag, so a visit that starts
// after the chessboard does not read them. chess3u.png is both piece 303's found picture and piece
// 304's picture.
constexpr PictureRow kPictures[] = {
    Always(L"key.png"), Always(L"clouds.png", 23), Always(L"overlay0.png"), Always(L"back0.png"),
    Always(L"back1.png"), Always(L"back2.png"), Always(L"smoke64.png"), Always(L"hint.png"),
    // The hidden objects.
    Always(L"seahorse.png"), Always(L"dragon.png"), Always(L"scorpion.png"), Always(L"pigeon0.png"),
    Always(L"pigeon1.png"), Always(L"onionc.png"), Always(L"onionu.png"), Always(L"carrot.png"),
    Always(L"bunnyc.png"), Always(L"bunnyu.png"), Always(L"scissors.png"), Always(L"flowerpotc.png"),
    Always(L"flowerpotu.png"), Always(L"pep.png"), Always(L"belt.png"), Always(L"piratec.png"),
    Always(L"pirateu.png"), Always(L"bagel.png"), Always(L"duckyc.png"), Always(L"duckyu.png"),
    Always(L"armc.png"), Always(L"armu.png"), Always(L"knotc.png"), Always(L"knotu.png"),
    Always(L"hookhandc.png"), Always(L"hookhandu.png"), Always(L"nsextantc.png"), Always(L"nsextantu.png"),
    Always(L"purse.png"), Always(L"seashell.png"), Always(L"grapesc.png"), Always(L"grapesu.png"),
    Always(L"snail.png"), Always(L"parrotc.png"), Always(L"parrotu.png"), Always(L"cookie.png"),
    Always(L"poisonc.png"), Always(L"poisonu.png"), Always(L"zmaskc.png"), Always(L"zmasku.png"),
    // The close-ups.
    Always(L"chest0_bg.png"), Always(L"clock_bg.png"), Always(L"arrow0.png"), Always(L"arrow1.png"),
    Always(L"clockkey.png"), Always(L"clockdoor.png"), Always(L"cuckoo1.png"),
    // The chess pieces.
    Chess(L"chess0.png"), Chess(L"chess1c.png"), Chess(L"chess1u.png"), Chess(L"chess2.png"),
    Chess(L"chess3c.png"), Chess(L"chess3u.png"), Chess(L"chess5c.png"), Chess(L"chess5u.png"),
    Chess(L"chess4.png"), Chess(L"chess6.png"), Chess(L"chess7.png"), Chess(L"chess8.png"),
};

// Besides being loaded, these are played by Play and RestartSfx during the clock's chain; the call
// is the one stopped with a fade.
constexpr int kSounds[] = {SOUND_CUCKOO_CALL, SOUND_CUCKOO_WIND, SOUND_CUCKOO_TICK, SOUND_CUCKOO_KEY_PUT};

// ---- hidden objects ----

constexpr ObjectRow Named(int id, int group, const wchar_t* name, const wchar_t* picture, const wchar_t* found,
                          Point at) {
    // Leaves the layer and hint at the row's defaults; only the close-up rows add highlighting or
    // a hint.
    return ObjectRow{.id = id, .group = group, .picture = picture, .found = found, .name = name, .at = at};
}
constexpr ObjectRow ChessPiece(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // GROUP_COUNTED makes the chessboard phase count these pieces, and LAYER_CHESS lets
    // PickSecondSelection hide all of them with one call.
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G6::LAYER_CHESS, .picture = picture,
                     .found = found, .at = at};
}

// The groups set here are what kMainDraws picks by; groups 5 and 6 each give one object per draw.
constexpr ObjectRow kObjects[] = {
    Named(200, 5, L"seahorse", L"seahorse.png", nullptr, {-0.42f, 0.38f}),
    Named(201, 5, L"dragon", L"dragon.png", nullptr, {-0.22f, 0.38f}),
    Named(202, 5, L"scorpion", L"scorpion.png", nullptr, {-0.04f, 0.38f}),
    Named(203, 0, L"pigeon", L"pigeon0.png", nullptr, {0.3f, 0.38f}),
    Piece(Named(204, 0, L"pigeon", L"pigeon1.png", nullptr, {0.48f, 0.38f}), 203),
    Named(205, 0, L"onion", L"onionc.png", L"onionu.png", {0.66f, 0.38f}),
    Named(206, 0, L"carrot", L"carrot.png", nullptr, {-0.42f, 0.15f}),
    Named(207, 0, L"bunny", L"bunnyc.png", L"bunnyu.png", {-0.22f, 0.15f}),
    Named(208, 6, L"scissors", L"scissors.png", nullptr, {-0.02f, 0.15f}),
    Named(209, 0, L"flowerpot", L"flowerpotc.png", L"flowerpotu.png", {0.3f, 0.15f}),
    Named(210, 0, L"pep", L"pep.png", nullptr, {0.48f, 0.15f}),
    Named(211, 6, L"belt", L"belt.png", nullptr, {0.66f, 0.15f}),
    Named(212, 0, L"pirate", L"piratec.png", L"pirateu.png", {-0.42f, -0.08f}),
    Named(213, 6, L"bagel", L"bagel.png", nullptr, {-0.22f, -0.08f}),
    Named(214, 0, L"ducky", L"duckyc.png", L"duckyu.png", {-0.02f, -0.1f}),
    Named(215, 0, L"arm", L"armc.png", L"armu.png", {0.3f, -0.08f}),
    Named(216, 0, L"knot", L"knotc.png", L"knotu.png", {0.48f, -0.08f}),
    Named(217, 0, L"hookhand", L"hookhandc.png", L"hookhandu.png", {0.66f, -0.08f}),
    Named(218, 0, L"nsextant", L"nsextantc.png", L"nsextantu.png", {-0.3f, -0.42f}),
    Named(219, 0, L"pursecoins", L"purse.png", nullptr, {-0.12f, -0.42f}),
    Named(220, 0, L"seashell", L"seashell.png", nullptr, {0.08f, -0.42f}),
    Named(221, 6, L"grapes", L"grapesc.png", L"grapesu.png", {0.3f, -0.42f}),
    Named(222, 0, L"snail", L"snail.png", nullptr, {0.48f, -0.42f}),
    Named(223, 6, L"parrot", L"parrotc.png", L"parrotu.png", {0.66f, -0.42f}),
};

// The ten pieces of the first phase, all in GROUP_COUNTED; 303 alone is placed by its centre.
constexpr ObjectRow kChessPieces[] = {
    ChessPiece(300, L"chess0.png", nullptr, {-0.32f, 0.27f}),
    ChessPiece(301, L"chess1c.png", L"chess1u.png", {-0.12f, 0.27f}),
    ChessPiece(302, L"chess2.png", nullptr, {0.4f, 0.27f}),
    Centred(ChessPiece(303, L"chess3c.png", L"chess3u.png", {0.1386f, 0.4369f})),
    ChessPiece(304, L"chess3u.png", nullptr, {0.58f, 0.27f}),
    ChessPiece(305, L"chess4.png", nullptr, {-0.32f, 0.03f}),
    ChessPiece(306, L"chess5c.png", L"chess5u.png", {-0.12f, 0.03f}),
    ChessPiece(307, L"chess6.png", nullptr, {0.12f, 0.03f}),
    ChessPiece(308, L"chess7.png", nullptr, {0.4f, -0.19f}),
    ChessPiece(309, L"chess8.png", nullptr, {0.58f, -0.19f}),
};

// ---- emitters ----

const EmitterSpec kSparkle{kFx1,           {0.0f, 0.0f},       {0.0f, 0.0f},     {1.0f, 2.0f}, {0.02f, 0.03f},
                           {0.02f, 0.04f}, {-0.001f, -0.001f}, {0.001f, 0.001f}, {0.4f, 0.4f}, 0.0f,
                           15,             0,                  {0.0f, 1.0f},     {0.0f, 0.0f}, {1.0f, 1.0f},
                           256,            false};
const EmitterSpec kSmoke{L"smoke64.png",   {0.01f, 0.01f},   {0.55f, 0.3f},     {1.0f, 1.4f}, {0.01f, 0.03f},
                         {0.04f, 0.09f},   {-0.03f, 0.01f},  {-0.001f, 0.03f},  {0.2f, 0.6f}, 0.25f,
                         25,               20,               {1.0f, 1.0f},      {1.0f, 1.0f}, {1.0f, 1.0f},
                         128,              false};
// Takes the sparkle preset but swaps in the flare texture, a rate of 6 and its own emitter shape.
const EmitterRow kFlareRow{.preset = &kSparkle, .texture = kFlare, .shapeFile = kEmitters2,
                           .shapeSection = L"emitter56", .rate = 6};
const EmitterRow kSmokeRow{.preset = &kSmoke};
// The three sparkle rows share one preset and differ only in the shape section read from
// emitters2.
const EmitterRow kChestSparkle{.preset = &kSparkle, .shapeFile = kEmitters2, .shapeSection = L"emitter57"};
const EmitterRow kClockSparkle{.preset = &kSparkle, .shapeFile = kEmitters2, .shapeSection = L"emitter58"};
const EmitterRow kKeyHoleSparkle{.preset = &kSparkle, .shapeFile = kEmitters2, .shapeSection = L"emitter59"};

// Takes the row by value and returns the changed copy, so constant tables can be built from it.
constexpr ComponentRow WithAlpha(ComponentRow row, float alpha) {
    row.base.alpha = alpha;
    return row;
}
constexpr ComponentRow WithStates(ComponentRow row, RenderStates states) {
    row.states = states;
    return row;
}
// Hidden by an alpha factor 0: never drawn until the factors are cleared.
constexpr ComponentSpec Invisible(ComponentSpec row) {
    row.invisibleFactor = true;
    return row;
}
constexpr ComponentSpec CloseUpSpot(int id, Point at, Point size, int menu) {
    // The spots start disabled; PickSecondSelection and UpdateChestSpot turn them on. The menu id
    // is the tag, and UseKeyOnClock posts the tag as the value that OnSceneEvent compares with the
    // clock's menu.
    return Disabled(Tagged(Hotspot(id, 1000, at, size, EV_CLOSEUP_OPEN, EV_LOCATION_HOVER), menu));
}

// ---- the scene menu ----

const ComponentRow kRows[] = {
    {.base = Unfiltered(Picture(G6::CLOUDS, 1000, L"clouds.png", {-0.5427f, 0.3175f}, {1.04f, 1.04f})),
     .states = kRenderScroll},
    Background(10, L"back0.png", 0),
    Background(11, L"back1.png", 1),
    Background(12, L"back2.png", 2),
    WithAlpha(Emitter(G6::FLARE, KIND_SHAPE, 0, &kFlareRow, {0.0f, 0.01f}), 0.75f),
    WithAlpha(WithStates(Emitter(G6::SMOKE, KIND_PARTICLES, 1000, &kSmokeRow), kRenderSmoke), 0.35f),
    {.base = Picture(14, 1000, L"overlay0.png", {-0.2021f, 0.1713f})},
    {.objects = kObjects},
    {.objects = kChessPieces},
    {.base = Hit(Tagged(Hotspot(G6::CLOCK_TARGET, 500, {0.0914f, 0.4744f}, {0.179f, 0.2079f},
                                EV_ITEM_TARGET_CLICK, 0),
                        TAG_ITEM_TARGET),
                 {0.0914f, 0.4744f, 0.2704f, 0.2665f})},
    // Built after the close-ups where the scene is read as a whole; no row refers across menus.
    Emitter(G6::CHEST_SPARKLE, KIND_SHAPE, 553, &kChestSparkle, {0.0075f, -0.01f}),
    {.base = CloseUpSpot(G6::CHEST_SPOT, {-0.4657f, -0.3214f}, {0.115f, 0.08f}, MENU_CHAPTER3_GAME6_CHEST)},
    Emitter(G6::CLOCK_SPARKLE, KIND_SHAPE, 1000, &kClockSparkle),
    {.base = CloseUpSpot(G6::CLOCK_SPOT, {0.1212f, 0.4272f}, {0.1f, 0.12f}, MENU_CHAPTER3_GAME6_CLOCK)},
    {.base = Centred(Picture(G6::BONUS_SPOT, -5, L"hint.png", {-0.204f, -0.0077f}))},
};

// ---- the chest's close-up ----

constexpr ObjectRow kChestObjects[] = {
    Highlighted(Named(400, G6::GROUP_CHEST, L"cookie", L"cookie.png", nullptr, {-0.25f, 0.05f})),
    Highlighted(Named(401, G6::GROUP_CHEST, L"poison", L"poisonc.png", L"poisonu.png", {-0.08f, -0.05f})),
    Highlighted(Named(402, G6::GROUP_CHEST, L"zmask", L"zmaskc.png", L"zmasku.png", {-0.22f, -0.17f})),
};

// The key is an Item with its own hit box; SetUpFromState and RefreshClock hide it once it has
// been taken or used.
const ComponentRow kChestRows[] = {
    {.objects = kChestObjects},
    {.base = Hit(Item(Picture(G6::KEY, 0, L"key.png", {0.1155f, -0.0423f})), {0.1212f, -0.0558f, 0.2329f, -0.1386f})},
};

// ---- the clock's close-up ----

// The cuckoo waits behind its door, unseen and disabled, until the key has been turned.
constexpr ObjectRow kCuckoo[] = {
    Highlighted(ObjectRow{.id = G6::CUCKOO, .group = G6::GROUP_CUCKOO, .picture = L"cuckoo1.png",
                          .name = L"cuckoo", .at = {kHintCuckoo.x, kHintCuckoo.y},
                          .hint = {.set = true, .point = kHintCuckoo, .direct = true}, .disabled = true}),
};

// Clicking the keyhole spot shows a tip, and dropping the key on the target calls TurnKey. The key
// in the hole and the door stay invisible until a fade or RefreshClock clears their alpha factors.
const ComponentRow kClockRows[] = {
    {.base = Picture(G6::HAND_LONG, 0, L"arrow0.png", {0.087f, 0.058f})},
    {.base = Picture(G6::HAND_SHORT, 0, L"arrow1.png", {0.117f, 0.06f})},
    Emitter(G6::KEYHOLE_SPARKLE, KIND_SHAPE, 1000, &kKeyHoleSparkle),
    {.base = Tagged(Hotspot(G6::KEYHOLE_SPOT, 1000, {0.1694f, -0.0962f}, {0.06f, 0.05f}, EV_CUCKOO_KEYHOLE_CLICKED,
                            EV_LOCATION_HOVER),
                    9)},
    {.base = Invisible(Centred(Picture(G6::KEY_IN_HOLE, 0, L"clockkey.png", {0.1982f, -0.1212f})))},
    {.base = Tagged(Hotspot(G6::KEYHOLE_TARGET, 1000, {0.13f, -0.05f}, {0.1f, 0.1f}, EV_CUCKOO_KEY_USED,
                            EV_ITEM_TARGET_HOVER),
                    TAG_ITEM_TARGET)},
    {.base = Invisible(Picture(G6::DOOR, 0, L"clockdoor.png", {0.0789f, 0.1309f}))},
    {.objects = kCuckoo},
};

// Both close-ups put their back button at the same place.
const CloseUpDesc kCloseUps[] = {
    {.menu = MENU_CHAPTER3_GAME6_CHEST,
     .viewPoint = {-0.3984f, -0.3676f},
     .picture = L"chest0_bg.png",
     .pictureAt = {-0.383f, 0.2271f},
     .backAt = {0.2218f, -0.3504f},
     .rows = kChestRows},
    {.menu = MENU_CHAPTER3_GAME6_CLOCK,
     .viewPoint = {0.1713f, 0.3618f},
     .picture = L"clock_bg.png",
     .pictureAt = {-0.11f, 0.2471f},
     .backAt = {0.2218f, -0.3504f},
     .rows = kClockRows},
};

// The HUD's posts, the music and the scene shown; the clouds, emitters, key, selection and clock;
// the found bonus spots.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,   ANNOUNCE_BACK,       ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// The find's post and save; the panel and the cuckoo's follow-ups are the scene's own.
constexpr eFindStep kFindOrder[] = {FIND_POST, FIND_SAVE};

// The first phase counts the chess pieces, and the second lists ten objects, exactly the sum of
// kMainDraws (2+1+1+1+1+1+3).
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER3_INDEX,
    .game = CHAPTER3_GAME6_INDEX,
    .cartridge = CART_CHAPTER3_GAME6,
    .menu = MENU_CHAPTER3_GAME6,
    .folder = kFolder,
    .archive = L"data/pak/game36.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER3_GAME6_INDEX,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER3_BACK_HUB,
    .exit = EV_CHAPTER3_TO_HUB,
    .music = {.tracks = {300100, 300101, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER3_AMBIENCE9,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .phases = {{.count = G6::CHESS_PIECES, .group = GROUP_COUNTED}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G6::FLAG_MAIN_PHASE,
    .completesOnAnyGroup = true,
    .findOrder = kFindOrder,
    .completion = kCompleteMarkFirst34,
    // Only the hub and the coin-and-hair level offer the idle tip in this chapter.
    .answersIdle = false,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G6::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .counterY = -0.207f},
    .rows = kRows,
    .closeUps = kCloseUps,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// The listed phase's draw: (count, group) in order, only the first resetting the selection. Two
// and one and three of group 0, one of each of 5 and 6, the chest's one and the cuckoo.
struct Draw {
    int count;
    int group;
};
// The draws run in this order, so the first two list objects are drawn before any group 5 pick.
// The chest's object and the cuckoo are always among the ten.
constexpr Draw kMainDraws[] = {{2, GROUP_LIST}, {1, 5}, {1, GROUP_LIST}, {1, 6}, {1, G6::GROUP_CHEST},
                               {1, G6::GROUP_CUCKOO}, {3, GROUP_LIST}};

// Handles for the scene menu and the two close-up menus, found by menu id.
constexpr cSceneMenu kScene{MENU_CHAPTER3_GAME6};
constexpr cSceneMenu kChest{MENU_CHAPTER3_GAME6_CHEST};
constexpr cSceneMenu kClock{MENU_CHAPTER3_GAME6_CLOCK};
void Play(int sound) {
    // Does nothing when there is no sound engine; RestartSfx is used instead where a sound may
    // still be playing.
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->PlaySfx(sound, 1.0f, 0.0f, 0.0f, false, false);
}
// Alpha factors cleared, then faded in from 0; the visibility stays as it is.
void FadeInClearingFactors(iGUIComponent* c, float seconds, int finishEvent) {
    // Returns quietly on a null component; the fade runs from 0 to 1 and posts finishEvent when it
    // ends, -1 meaning none.
    if (!c) return;
    c->ClearAlphaFactors();
    c->SetAlpha(0.0f);
    cSceneMenu::Fade(c, 0.0f, 1.0f, seconds, finishEvent);
}
bool ClockShown() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // False when there is no GUI manager, which also stops the chain.
    return gui && gui->IsMenuShown(MENU_CHAPTER3_GAME6_CLOCK);
}

}  // namespace

// The base scene receives kDesc and builds the menus, objects and close-ups from its tables.
cChapter3Game6::cChapter3Game6() : cHiddenObjectScene(kDesc) {}

cChapter3Game6::~cChapter3Game6() = default;

const cSceneDesc& cChapter3Game6::Desc() { return kDesc; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter3Game6::BuildScene() {
    // The seven chain events are handed to m_kit.Own; ChainStep posts one of them itself through
    // m_kit.PostSelf.
    for (int id : {EV_CUCKOO_KEY_SHOWN, EV_CUCKOO_HALF_TURN, EV_CUCKOO_KEY_TURNED, EV_CUCKOO_HAND_DONE,
                   EV_CUCKOO_DOOR_OPEN, EV_CUCKOO_DOOR_SHOWN, EV_CUCKOO_GROWN})
        m_kit.Own(id);
    // The cuckoo's state as PopCuckoo starts from: full size, unseen, disabled.
    if (iGUIComponent* cuckoo = kClock.Part(CUCKOO)) {
        cuckoo->PushAlphaFactor(0.0f);
        cuckoo->SetEnabled(false);
        // PopCuckoo restores this saved state before scaling, so every pop starts hidden and
        // disabled, whatever an earlier pop left behind.
        cuckoo->SaveState();
    }
}

void cChapter3Game6::SetUpFromState() {
    // The clouds start at a random place: u between -0.5 and about -0.1.
    if (iGUIComponent* clouds = kScene.Part(CLOUDS)) {
        // rand() % 32767 is at most 32766, and 32766 × 0.0000122074 ≈ 0.39998. For example, 16383
        // gives 0.2 − 0.5 = −0.3.
        const float u = static_cast<float>(rand() % 32767) * kCloudShiftScale - 0.5f;
        // The same offset on all four corners slides the texture sideways without stretching it.
        for (int corner = 0; corner < 4; ++corner) clouds->AddCornerUV(corner, D3DXVECTOR2(u, 0.0f));
    }
    StartScroll(MENU_CHAPTER3_GAME6, CLOUDS, kCloudDrift);
    kScene.Sparkle(FLARE, true);
    kScene.Sparkle(SMOKE, true);

    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    // Keeps a key that is already carried from being picked up a second time.
    if (profile && profile->HasInventoryItemWithIcon(kKeyIcon)) kChest.HideAndDisable(KEY);

    // After the chessboard, the refresh event rebuilds the listed phase. Before it, a saved
    // selection is resumed, and a first one is drawn only when none resumes.
    if (Progress() & FLAG_MAIN_PHASE) {
        OnEvent(EV_LEVEL_REFRESH, nullptr, 0);
    } else {
        if (!ResumeSelection()) PickFirstSelection();
    }
    // Runs on every entry, so the clock and the chest match the flags even when a visit ended in
    // the middle of the chain.
    RefreshClock();
    UpdateChestSpot();
}

// ---------------------------------------------------------------------------------------------
// The phases

void cChapter3Game6::PickSecondSelection() {
    kScene.Sparkle(CHEST_SPARKLE, true);
    kScene.Enable(CHEST_SPOT, true);
    kScene.Sparkle(CLOCK_SPARKLE, true);
    kScene.Enable(CLOCK_SPOT, true);
    // Hides the whole chess layer at once, since these pieces are not part of the listed phase.
    kScene.HideAndDisableLayer(LAYER_CHESS);
    if (!ResumeSelection()) {
        // Only the first draw resets, so the later draws add to the selection. A resumed selection
        // skips drawing entirely.
        bool reset = true;
        for (const Draw& draw : kMainDraws) {
            m_manager.PickRandom(draw.count, draw.group, -1, -1, -1, reset);
            reset = false;
        }
    }
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
    // May turn the chest spot off again when the chest has nothing left to find and its key is
    // gone.
    UpdateChestSpot();
}

void cChapter3Game6::OnFound(cHiddenObject* object, eFoundAt at) {
    // Reacts only once the find has been saved, and never to a null object.
    if (at != AFTER_SAVE || !object) return;
    const cHiddenObject* last = m_manager.GetLastFound();
    // Falls back to the object just found when the manager reports no last find.
    if (!last) last = object;
    if (last->GetGroup() == GROUP_COUNTED) {
        OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
    } else if (object->GetId() == CUCKOO) {
        // Found last, the cuckoo completes the level instead.
        if (m_manager.CountToFind() > 0) Record().sprogress |= FLAG_CUCKOO_FOUND;
        RefreshClock();
        if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopSfx(SOUND_CUCKOO_CALL, kCuckooCallFadeOut);
    }
    // Every listed find ticks the panel; counted chess finds only update the counter.
    if (object->GetGroup() != GROUP_COUNTED) OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_CHECK);
    UpdateChestSpot();
}

// In the second phase a hint targets an entry of the list; otherwise it may pick any object.
int cChapter3Game6::HintMode() const { return InSecondPhase() ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

void cChapter3Game6::UpdateChestSpot() {
    if ((Progress() & FLAG_MAIN_PHASE) == 0) return;
    iGUIComponent* key = kChest.Part(KEY);
    // The spot stays open while the chest's menu still holds something to find or its key is still
    // shown. For example, with the cookie found and the key taken, it closes.
    const bool open = HasToFindInMenu(MENU_CHAPTER3_GAME6_CHEST) || (key && key->IsVisible());
    kScene.Sparkle(CHEST_SPARKLE, open);
    kScene.Enable(CHEST_SPOT, open);
}

// ---------------------------------------------------------------------------------------------
// The clock

void cChapter3Game6::SetCuckooHint(float x, float y) {
    if (cHiddenObject* cuckoo = m_manager.Find(CUCKOO))
        cuckoo->SetHintTarget(D3DXVECTOR2(x, y), D3DXVECTOR2(0.0f, 0.0f), false, true);
}

void cChapter3Game6::RefreshClock() {
    const int progress = Progress();
    // The cuckoo has been found: the clock spot closes for good and the chest's key stays hidden.
    if (progress & FLAG_CUCKOO_FOUND) {
        kScene.Sparkle(CLOCK_SPARKLE, false);
        kScene.Enable(CLOCK_SPOT, false);
        kChest.HideAndDisable(KEY);
        return;
    }
    // Key turned: shows the end of the chain at once, with the key in the hole, the hands at their
    // end angles, the door open and the cuckoo clickable.
    if (progress & FLAG_KEY_TURNED) {
        kChest.HideAndDisable(KEY);
        if (iGUIComponent* key = kClock.Part(KEY_IN_HOLE)) key->ClearAlphaFactors();
        kClock.Sparkle(KEYHOLE_SPARKLE, false);
        kClock.Enable(KEYHOLE_SPOT, false);
        kClock.Enable(KEYHOLE_TARGET, false);
        if (iGUIComponent* door = kClock.Part(DOOR)) door->ClearAlphaFactors();
        if (iGUIComponent* cuckoo = kClock.Part(CUCKOO)) {
            cuckoo->ClearAlphaFactors();
            cuckoo->SetEnabled(true);
        }
        for (const auto& [hand, angle] : {std::pair{HAND_LONG, HAND_LONG_END}, std::pair{HAND_SHORT, HAND_SHORT_END}}) {
            if (iGUIComponent* c = kClock.Part(hand)) {
                // Going from the end angle to itself in 0 s with no event places each hand
                // instantly.
                c->GetAnimator()->RotateAroundFromTo(kHandPivot, angle, angle, 0.0f, -1, 0);
                c->GetAnimator()->UpdateRotateAround();
            }
        }
        SetCuckooHint(kHintDoor.x, kHintDoor.y);
        return;
    }
    // Before the key, the keyhole sparkles and the cuckoo's hint points at the keyhole.
    kClock.Sparkle(KEYHOLE_SPARKLE, true);
    SetCuckooHint(kHintKeyHole.x, kHintKeyHole.y);
}

void cChapter3Game6::PopCuckoo(iGUIComponent* cuckoo, int finishEvent) {
    if (!cuckoo) return;
    cuckoo->RestoreState();
    cGUIAnimator* animator = cuckoo->GetAnimator();
    // Drops any running animation so the new scale is not mixed with an old one.
    animator->StopAll();
    animator->ScaleBetween(D3DXVECTOR2(kPopFrom, kPopFrom), D3DXVECTOR2(1.0f, 1.0f), kPopSeconds, finishEvent, 1,
                           kPopStep);
    for (float k : kPopKeys) animator->AddScaleKeyframe(k);
    animator->UpdateScale();
}

void cChapter3Game6::UseKeyOnClock() {
    if (!IsHolding(kKeyIcon)) return;
    iGUIComponent* spot = kScene.Part(CLOCK_SPOT);
    // Clicking the clock's target while holding the key opens the clock close-up. It uses the
    // clock's menu id when the spot is missing.
    g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, spot, spot ? spot->GetTag() : MENU_CHAPTER3_GAME6_CLOCK);
    // The key stays in the hand.
    g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    // Both the delayed and any queued return are removed, so the key stays held for the keyhole.
    g_eventQueue.ConsumeEvent(EV_ITEM_RETURNED);
}

void cChapter3Game6::TurnKey() {
    // Posted before the holding check, so each click on the target resets the click rate.
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    if (!IsHolding(kKeyIcon)) return;
    RestartSfx(SOUND_CUCKOO_KEY_PUT);
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    // The flag is set before any animation, so closing the close-up mid-chain still leaves
    // RefreshClock to show the turned state.
    Record().sprogress |= FLAG_KEY_TURNED;
    kClock.Sparkle(KEYHOLE_SPARKLE, false);
    kClock.Enable(KEYHOLE_SPOT, false);
    kClock.Enable(KEYHOLE_TARGET, false);
    FadeInClearingFactors(kClock.Part(KEY_IN_HOLE), kKeyFadeIn, EV_CUCKOO_KEY_SHOWN);
    SetCuckooHint(kHintDoor.x, kHintDoor.y);
}

void cChapter3Game6::ChainStep(int id) {
    // A closed close-up ends the chain; RefreshClock shows its end when it opens again.
    if (!ClockShown()) return;
    iGUIComponent* key = kClock.Part(KEY_IN_HOLE);
    switch (id) {
    case EV_CUCKOO_KEY_SHOWN:
        Play(SOUND_CUCKOO_WIND);
        // The first half turn from 0 to π; its end posts the second, from π to 2π.
        if (key) key->GetAnimator()->RotateFromTo(0.0f, kPi, kHalfTurn, EV_CUCKOO_HALF_TURN, EASE_QUAD_IN_OUT_B);
        break;
    case EV_CUCKOO_HALF_TURN:
        RestartSfx(SOUND_CUCKOO_WIND);
        if (key) key->GetAnimator()->RotateFromTo(kPi, 2.0f * kPi, kHalfTurn, EV_CUCKOO_KEY_TURNED, EASE_QUAD_IN_OUT_B);
        break;
    case EV_CUCKOO_KEY_TURNED:
        Play(SOUND_CUCKOO_TICK);
        if (iGUIComponent* hand = kClock.Part(HAND_LONG))
            hand->GetAnimator()->RotateAroundFromTo(kHandPivot, 0.0f, HAND_LONG_END, kHandsTurn, EV_CUCKOO_HAND_DONE,
                                                    EASE_QUAD_IN_OUT_B);
        if (iGUIComponent* hand = kClock.Part(HAND_SHORT))
            hand->GetAnimator()->RotateAroundFromTo(kHandPivot, 0.0f, HAND_SHORT_END, kHandsTurn, -1,
                                                    EASE_QUAD_IN_OUT_B);
        break;
    // The door fade goes through m_kit.PostSelf, so it starts as its own event rather than inside
    // the hand's finish.
    case EV_CUCKOO_HAND_DONE: m_kit.PostSelf(EV_CUCKOO_DOOR_OPEN, nullptr, -1); break;
    case EV_CUCKOO_DOOR_OPEN: FadeInClearingFactors(kClock.Part(DOOR), kDoorFadeIn, EV_CUCKOO_DOOR_SHOWN); break;
    case EV_CUCKOO_DOOR_SHOWN: {
        Play(SOUND_CUCKOO_CALL);
        iGUIComponent* cuckoo = kClock.Part(CUCKOO);
        // Scaling and fading run together; only the scale's end enables the cuckoo.
        PopCuckoo(cuckoo, EV_CUCKOO_GROWN);
        FadeInClearingFactors(cuckoo, kCuckooFadeIn, -1);
        break;
    }
    // Only here does the cuckoo become clickable, after it has fully grown.
    case EV_CUCKOO_GROWN: kClock.Enable(CUCKOO, true); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter3Game6::OnSceneEvent(int id, void* /*data*/, int value) {
    switch (id) {
    case EV_ITEM_TARGET_CLICK: UseKeyOnClock(); return true;
    case EV_CLOSEUP_OPEN:
        // Only the clock's menu id refreshes the clock; opening the chest changes nothing here.
        if (value == MENU_CHAPTER3_GAME6_CLOCK) RefreshClock();
        return true;
    case EV_CLOSEUP_CLOSE:
        // Runs on closing either close-up. It points the hint at the cuckoo's own place until the
        // clock opens again and RefreshClock sets it.
        kClock.Sparkle(KEYHOLE_SPARKLE, false);
        if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopSfx(SOUND_CUCKOO_CALL, kCuckooCallFadeOut);
        SetCuckooHint(kHintCuckoo.x, kHintCuckoo.y);
        return true;
    case EV_CUCKOO_KEYHOLE_CLICKED: ShowDialogTip(m_kit, L"stage25dialog0"); return true;
    case EV_CUCKOO_KEY_USED: TurnKey(); return true;
    case EV_CUCKOO_KEY_SHOWN:
    case EV_CUCKOO_HALF_TURN:
    case EV_CUCKOO_KEY_TURNED:
    case EV_CUCKOO_HAND_DONE:
    case EV_CUCKOO_DOOR_OPEN:
    case EV_CUCKOO_DOOR_SHOWN:
    // Every chain event goes to ChainStep, which checks that the clock is still open.
    case EV_CUCKOO_GROWN: ChainStep(id); return true;
    // Picking up the key can close the chest spot.
    case EV_PICK_UP_ITEM: UpdateChestSpot(); return true;
    // Events not listed here return false.
    default: return false;
    }
}

/*
 * Runs chapter 3's first hub as a hidden-object scene in two phases: first the counted vegetables
 * in the garden, then a list of ten named objects, picked with the milk and one of key, sundial or
 * boomerang as forced entries. The milk needs its own chain: the jar from the inventory is put
 * under the goat in the close-up, the teats are pulled in turn, and each pull raises m_milkCount,
 * stores it as a mark bit in the record's sprogress and changes the jar's picture, until a full
 * jar can be found. Progress() bits (FLAG_OBJECTS, FLAG_JAR_PLACED, FLAG_MILK_FOUND, the marks)
 * are the state that SetUpFromState, Refresh, Milk and OnFound all read and extend. The order is
 * BuildScene once, SetUpFromState on each entry, then OnSceneEvent for clicks and timers and
 * UpdateScene for the ship. When the last list object arrives, Solve runs the kit's completion
 * steps and turns the scene into the hub, whose exits open while the games behind them are
 * unsolved.
 */
#include "game/chapter3/cChapter3Game1.h"

#include <algorithm>
#include <bit>

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cSheetAnimation.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/frontend/MainMenuIds.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneFrame.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G1 = cChapter3Game1;

// Folder that the scene builder and kDesc use; the picture rows below name files relative to it.
const wchar_t kFolder[] = L"data/chapter3/game1/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kEmitters1[] = L"data/misc/emitters1";
const wchar_t kEmitters2[] = L"data/misc/emitters2";
// The jar is recognised by this icon path, both in the inventory (OwnsJar) and in the hand
// (IsHolding).
const wchar_t kJarIcon[] = L"data/chapter3/game1/jaru.png";
const wchar_t kShip2[] = L"data/chapter3/game1/ship2.png";
// Fill pictures chosen by m_milkCount / 4: counts 0-3 show milkc_0, 4-7 milkc_1, and so on.
// UpdateMilkJar clamps the count to 0..MILK_FULL before it indexes here.
const wchar_t* const kJarPictures[] = {L"data/chapter3/game1/milkc_0.png", L"data/chapter3/game1/milkc_1.png",
                                       L"data/chapter3/game1/milkc_2.png", L"data/chapter3/game1/milkc_3.png"};
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter3Game1";
// Fixed report numbers for the logger. The first is used when the manager has no milk once the
// close-up is built; the second is passed as kDesc's foundHintLine.
constexpr int kLineMilkNotRegistered = 1064;
constexpr int kLineFoundHintMissing = 1157;

// Every component of the close-up is drawn this far from its place, but the milk and the goat's mouth.
const D3DXVECTOR2 kCloseUpOffset{0.0f, 0.03f};
// Seconds the goat's mouth stays after each bleat, and its fade.
constexpr float kBleatHoldA = 0.8f;
constexpr float kBleatHoldB = 0.5f;
constexpr float kMouthFade = 0.3f;
// Length of a jet's fade in Jet, with the triangle ease. It is twice the strip's 0.15 s of frames.
constexpr float kJetSeconds = 0.3f;
constexpr float kJarFadeIn = 0.5f;
constexpr float kJarFadeOut = 0.25f;
// Lock time given to the dialog tip that too many dry pulls open.
constexpr float kStoryDialogLock = 1.0f;
constexpr float kCatsFadeIn = 1.0f;
constexpr float kVegetablesFadeOut = 1.0f;
constexpr float kShipFade = 0.5f;
// The ship: a leg takes 7 / 0.3 s; a new one begins after the least step; 10 starts one at once.
constexpr float kShipStep = 0.033f;
constexpr float kShipSpeed = 0.3f;
constexpr float kShipLeg = 7.0f;
constexpr float kShipNewLeg = 10.0f;
constexpr float kShipLeft = -0.59f;
constexpr float kShipRight = -0.39f;
constexpr float kShipY = 0.2791f;
// Return legs run this much lower than kShipY, at 0.2731.
constexpr float kShipYBack = 0.006f;
// The sunshine turns once in 40 s for as long as the scene shows.
constexpr float kSunTurn = 1570.7964f;
constexpr float kSunSeconds = 10000.0f;
// The second forced object: the key up to this draw of 0-999, the sundial up to the next, else the boomerang.
constexpr int kKeyUpTo = 300;
constexpr int kSundialUpTo = 599;
// Where the milk's hint points: the full jar or the teats in the close-up (from its offset), the goat
// in the scene with and without the jar under it.
const D3DXVECTOR2 kHintJar{0.0539f, -0.17f};
// SetMilkHint adds kCloseUpOffset to the two close-up points; it uses the two scene points as they
// stand.
const D3DXVECTOR2 kHintTeats{0.0154f, -0.0885f};
const D3DXVECTOR2 kHintGoatWithJar{0.0577f, -0.3272f};
const D3DXVECTOR2 kHintGoat{0.05f, -0.2983f};
// Task-list rows carry ids from here up; lower ids are the hint button's.
constexpr int kFirstTaskRowId = 100;

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path, int format = 21) { return {path, format}; }
// Rows flagged LOAD_UNLESS_COMPLETED: the garden's objects, the goat's close-up and the jar. The
// rows loaded always hold the scenery, the ship and the cats, which the solved hub still shows.
constexpr PictureRow UnlessDone(const wchar_t* path) { return {path, 21, LOAD_UNLESS_COMPLETED}; }

// Format 21 is used unless a row gives another; only the clouds use 23.
constexpr PictureRow kPictures[] = {
    Always(L"fx4.png"), Always(L"jaru.png"), Always(L"clouds.png", 23), Always(L"back0.png"), Always(L"back1.png"),
    Always(L"back2.png"), Always(L"overlay0.png"), Always(L"overlay1.png"), Always(L"smoke64.png"),
    Always(L"overlay2.png"), Always(L"hint.png"), Always(L"cats.png"),
    // The vegetables.
    UnlessDone(L"corn0c.png"), UnlessDone(L"corn0u.png"), UnlessDone(L"corn1c.png"), UnlessDone(L"corn1u.png"),
    UnlessDone(L"carrot0c.png"), UnlessDone(L"carrot0u.png"), UnlessDone(L"potato.png"), UnlessDone(L"tomatoc.png"),
    UnlessDone(L"tomatou.png"), UnlessDone(L"cucumber.png"), UnlessDone(L"chilli.png"), UnlessDone(L"mushroom.png"),
    UnlessDone(L"raddish0c.png"), UnlessDone(L"raddish0u.png"), UnlessDone(L"cabbagec.png"),
    UnlessDone(L"cabbageu.png"),
    // The named objects.
    UnlessDone(L"boomerangc.png"), UnlessDone(L"boomerangu.png"), UnlessDone(L"kitten0.png"),
    UnlessDone(L"kitten1.png"), UnlessDone(L"bagpipe.png"), UnlessDone(L"butterfly0.png"),
    UnlessDone(L"butterfly1.png"), UnlessDone(L"crocodilec.png"), UnlessDone(L"crocodileu.png"),
    UnlessDone(L"bellc.png"), UnlessDone(L"bellu.png"), UnlessDone(L"dagger.png"), UnlessDone(L"roosterc.png"),
    UnlessDone(L"roosteru.png"), UnlessDone(L"smokingpipe.png"), UnlessDone(L"lock.png"), UnlessDone(L"key.png"),
    UnlessDone(L"stork.png"), UnlessDone(L"sundialc.png"), UnlessDone(L"sundialu.png"), UnlessDone(L"candle.png"),
    UnlessDone(L"sabrec.png"), UnlessDone(L"sabreu.png"), UnlessDone(L"shipwheelc.png"),
    UnlessDone(L"shipwheelu.png"), UnlessDone(L"watermelonc.png"), UnlessDone(L"watermelonu.png"),
    UnlessDone(L"spectacles.png"), UnlessDone(L"lassoc.png"), UnlessDone(L"lassou.png"), UnlessDone(L"pistol.png"),
    UnlessDone(L"crossbow.png"), UnlessDone(L"topboot0.png"), UnlessDone(L"topboot1.png"),
    UnlessDone(L"weaselc.png"), UnlessDone(L"weaselu.png"), UnlessDone(L"axec.png"), UnlessDone(L"axeu.png"),
    // The goat's close-up and the jar.
    UnlessDone(L"goat.png"), UnlessDone(L"milkbutton0.png"), UnlessDone(L"milkbutton1.png"),
    UnlessDone(L"milkbutton2.png"), UnlessDone(L"milkjet.png"), UnlessDone(L"milkc_0.png"),
    UnlessDone(L"milkc_1.png"), UnlessDone(L"milkc_2.png"), UnlessDone(L"milkc_3.png"), UnlessDone(L"milku.png"),
    UnlessDone(L"jarc.png"), UnlessDone(L"mouth0.png"), UnlessDone(L"mouth1.png"), UnlessDone(L"mouth2.png"),
    Always(L"ship.png"), Always(L"ship2.png"),
};

// Effects the scene plays: the pull in Milk, the two bleats in Bleat and the placing in PutJar.
constexpr int kSounds[] = {SOUND_HUB_MILKING, SOUND_HUB_GOAT, SOUND_HUB_GOAT1, SOUND_HUB_JAR_PUT};

// ---- hidden objects ----

constexpr ObjectRow Vegetable(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Vegetables make up the counted first phase. They sit on LAYER_VEGETABLES, which OnFound
    // disables once none are left, and which Refresh hides or fades out when the list phase
    // starts.
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G1::LAYER_VEGETABLES, .picture = picture,
                     .found = found, .at = at};
}
// A list row: it carries the name the task list shows and keeps ObjectRow's defaults for
// everything not given.
constexpr ObjectRow Named(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    return ObjectRow{.id = id, .picture = picture, .found = found, .name = name, .at = at};
}
// A second picture of object `of` under the same name, made with Piece. The kitten, the butterfly
// and the top boot are each split this way.
constexpr ObjectRow Part(int id, int of, const wchar_t* name, const wchar_t* picture, Point at) {
    return Piece(Named(id, name, picture, nullptr, at), of);
}
// The hint points at the middle of the hit rectangle.
constexpr ObjectRow HintAtHitCentre(ObjectRow row) {
    // Example: the crocodile's hit rectangle {-0.0601, -0.2015, 0.0802, -0.2714} gives a hint
    // point of (0.01005, -0.23645).
    return WithHint(row, {(row.hit.left + row.hit.right) * 0.5f, (row.hit.top + row.hit.bottom) * 0.5f});
}

// Ids 100-109. kDesc's first phase counts G1::VEGETABLES of the GROUP_COUNTED objects.
constexpr ObjectRow kVegetables[] = {
    Vegetable(100, L"corn0c.png", L"corn0u.png", {-0.4213f, -0.3418f}),
    Vegetable(101, L"corn1c.png", L"corn1u.png", {-0.2849f, -0.4211f}),
    Vegetable(102, L"carrot0c.png", L"carrot0u.png", {-0.1302f, -0.4305f}),
    Vegetable(103, L"potato.png", nullptr, {0.0221f, -0.4317f}),
    Vegetable(104, L"tomatoc.png", L"tomatou.png", {0.1613f, -0.3842f}),
    Vegetable(105, L"cucumber.png", nullptr, {0.3017f, -0.4262f}),
    Vegetable(106, L"chilli.png", nullptr, {0.4528f, -0.3914f}),
    Vegetable(107, L"mushroom.png", nullptr, {0.5893f, -0.4321f}),
    Vegetable(108, L"raddish0c.png", L"raddish0u.png", {0.5807f, -0.2688f}),
    Vegetable(109, L"cabbagec.png", L"cabbageu.png", {0.3433f, -0.2517f}),
};

// The axe stands in a row of its own, between the flies and the smoke in kRows. It has its own hit
// rectangle.
constexpr ObjectRow kAxe[] = {
    WithHit(Named(227, L"axe", L"axec.png", L"axeu.png", {0.5611f, 0.0412f}), {0.5702f, 0.0301f, 0.6613f, -0.0517f}),
};

// The ship sails on the horizon until it is found (its place is the update's).
constexpr ObjectRow kObjectsBeforeOverlay[] = {
    Named(G1::BOOMERANG, L"boomerang", L"boomerangc.png", L"boomerangu.png", {0.5127f, 0.2218f}),
    Named(201, L"kitten", L"kitten0.png", nullptr, {-0.3519f, 0.0416f}),
    Part(202, 201, L"kitten", L"kitten1.png", {0.5812f, 0.1502f}),
    Named(203, L"bagpipe", L"bagpipe.png", nullptr, {-0.2011f, 0.1838f}),
    Named(G1::SHIP, L"ship", L"ship.png", nullptr, {kShipLeft, kShipY}),
    Named(205, L"butterfly", L"butterfly0.png", nullptr, {0.0829f, 0.4121f}),
    Part(206, 205, L"butterfly", L"butterfly1.png", {0.6004f, 0.4809f}),
    HintAtHitCentre(WithHit(Named(207, L"crocodile", L"crocodilec.png", L"crocodileu.png", {-0.0708f, -0.1902f}),
                            {-0.0601f, -0.2015f, 0.0802f, -0.2714f})),
};

// These rows follow the two overlay pictures in kRows. KEY and SUNDIAL here, together with
// BOOMERANG in the earlier table, are the candidates that SecondForcedObject chooses among.
constexpr ObjectRow kObjectsAfterOverlay[] = {
    Named(208, L"bell", L"bellc.png", L"bellu.png", {0.2398f, 0.3161f}),
    Named(209, L"dagger", L"dagger.png", nullptr, {-0.3302f, -0.1404f}),
    Named(210, L"rooster", L"roosterc.png", L"roosteru.png", {0.4514f, 0.0419f}),
    Named(211, L"smokingtube", L"smokingpipe.png", nullptr, {-0.1783f, -0.0417f}),
    Named(212, L"lock", L"lock.png", nullptr, {0.6211f, -0.0731f}),
    Named(G1::KEY, L"key", L"key.png", nullptr, {0.1712f, -0.1108f}),
    Named(214, L"stork", L"stork.png", nullptr, {0.6018f, 0.3404f}),
    Named(G1::SUNDIAL, L"sundial", L"sundialc.png", L"sundialu.png", {-0.4011f, -0.2102f}),
    Named(216, L"candle", L"candle.png", nullptr, {0.6218f, 0.2317f}),
    Named(217, L"sabre", L"sabrec.png", L"sabreu.png", {0.2911f, 0.1387f}),
    Named(218, L"shipwheel", L"shipwheelc.png", L"shipwheelu.png", {-0.0402f, 0.2916f}),
    Named(219, L"watermelon", L"watermelonc.png", L"watermelonu.png", {0.5518f, -0.2203f}),
    HintAtHitCentre(WithHit(Named(220, L"spectacles", L"spectacles.png", nullptr, {-0.2514f, -0.3019f}),
                            {-0.2402f, -0.3102f, -0.1618f, -0.3498f})),
    Named(221, L"lasso", L"lassoc.png", L"lassou.png", {0.0312f, 0.0717f}),
    Named(222, L"pistol", L"pistol.png", nullptr, {0.7311f, -0.1906f}),
    Named(223, L"crossbow", L"crossbow.png", nullptr, {-0.4419f, 0.3302f}),
    Named(224, L"topboot", L"topboot0.png", nullptr, {0.1516f, 0.2081f}),
    Part(225, 224, L"topboot", L"topboot1.png", {0.6412f, -0.1598f}),
    Named(226, L"weasel", L"weaselc.png", L"weaselu.png", {-0.1214f, 0.0614f}),
};

// The milk stands in the close-up; its name stands out in the list.
constexpr ObjectRow kMilk[] = {
    Highlighted(Named(G1::MILK, L"milk", L"milkc_0.png", L"milku.png", {-0.0101f, -0.0852f})),
};

// ---- emitters ----

// Sparkles that hang where they are born: the exits', the goat's and the flies in the garden.
const EmitterSpec kSparkle{kFx1,           {0.0f, 0.0f},       {0.0f, 0.0f},     {1.0f, 2.0f}, {0.02f, 0.03f},
                           {0.02f, 0.04f}, {-0.001f, -0.001f}, {0.001f, 0.001f}, {0.4f, 0.4f}, 0.0f,
                           15,             0,                  {0.0f, 1.0f},     {0.0f, 0.0f}, {1.0f, 1.0f},
                           256,            false};
// Chimney smoke: a particle preset placed at a fixed point. SetUpFromState starts it through SMOKE
// in every state of the scene.
const EmitterSpec kSmoke{L"smoke64.png",   {0.01f, 0.01f},   {0.7214f, 0.3006f}, {1.0f, 1.4f}, {0.01f, 0.03f},
                         {0.04f, 0.09f},   {-0.03f, 0.01f},  {-0.001f, 0.03f},   {0.2f, 0.6f}, 0.25f,
                         25,               20,               {1.0f, 1.0f},       {1.0f, 1.0f}, {1.0f, 1.0f},
                         128,              false};
// The flies swap the preset's texture for fx4.png and use a rate of 6, spread over the emitter43
// shape.
const EmitterRow kFliesRow{.preset = &kSparkle, .texture = L"fx4.png", .shapeFile = kEmitters1,
                           .shapeSection = L"emitter43", .rate = 6};
const EmitterRow kSmokeRow{.preset = &kSmoke};
// The goat's sparkle marks milking as open. Refresh turns it on; RetireMilking and the milk's find
// turn it off.
const EmitterRow kGoatSparkle{.preset = &kSparkle, .shapeFile = kEmitters1, .shapeSection = L"emitter44"};
// Each exit's sparkle has a shape of its own. BuildScene switches these four to random points, and
// kExits ties each one to its hotspot.
const EmitterRow kGame2Sparkle{.preset = &kSparkle, .shapeFile = kEmitters1, .shapeSection = L"emitter45"};
const EmitterRow kGame3Sparkle{.preset = &kSparkle, .shapeFile = kEmitters1, .shapeSection = L"emitter46"};
const EmitterRow kIssSparkle{.preset = &kSparkle, .shapeFile = kEmitters1, .shapeSection = L"emitter48"};
const EmitterRow kGame6Sparkle{.preset = &kSparkle, .shapeFile = kEmitters2, .shapeSection = L"emitter49"};

// ---- the scene menu ----

constexpr Point kGoatBox{0.0135f, -0.2733f};
// Both goat hotspots use this box: the item target that takes the jar, and the close-up spot.
constexpr Point kGoatBoxSize{0.11f, 0.11f};

// Rows in creation order; each object row expands to its table. The goat's item target is enabled
// from the start. The close-up spot and the jar start disabled until Refresh enables them in the
// list phase, SCENE_JAR starts hidden, and the cats start at alpha 0.
const ComponentRow kRows[] = {
    {.base = Unfiltered(Picture(G1::CLOUDS, 1000, L"clouds.png", {-0.4946f, 0.58f}, {0.768f, 0.768f})),
     .states = kRenderScroll},
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.base = Centred(Picture(G1::SUNSHINE, 1000, L"data/mainmenu/sunshine.png", {-0.3945f, 0.5446f}, {3.0f, 3.0f})),
     .states = {3, 2, 2, 4, 2, 0}},
    Emitter(G1::FLIES, KIND_SHAPE, 1000, &kFliesRow),
    {.objects = kAxe},
    Emitter(G1::SMOKE, KIND_PARTICLES, 1000, &kSmokeRow),
    {.objects = kObjectsBeforeOverlay},
    {.base = Picture(1113, 1000, L"overlay0.png", {-0.4862f, -0.2308f})},
    {.base = Picture(1114, 1000, L"overlay1.png", {0.5017f, -0.2211f})},
    {.objects = kObjectsAfterOverlay},
    {.objects = kVegetables},
    {.base = Hit(Tagged(Hotspot(G1::GOAT_TARGET, 500, kGoatBox, kGoatBoxSize, EV_ITEM_TARGET_CLICK, 0),
                        TAG_ITEM_TARGET),
                 {-0.0144f, -0.1588f, 0.2569f, -0.3897f})},
    Emitter(G1::GOAT_SPARKLE, KIND_SHAPE, 0, &kGoatSparkle),
    {.base = Disabled(Tagged(Hotspot(G1::CLOSEUP_SPOT, 1014, kGoatBox, kGoatBoxSize, EV_CLOSEUP_OPEN,
                                     EV_LOCATION_HOVER),
                             MENU_CHAPTER3_GAME1_CLOSEUP))},
    {.base = Hidden(Picture(G1::SCENE_JAR, 0, L"milkc_0.png", {0.0402f, -0.2514f}, {0.66f, 0.66f}))},
    {.base = Disabled(Centred(Item(Picture(G1::JAR, 1004, L"jarc.png", {0.6139f, -0.0981f}))))},
    {.base = Hit(Picture(G1::BONUS_SPOT, BONUS_SPOT_LAYER_GAME0, L"hint.png", {-0.3818f, 0.0901f}),
                 {-0.3818f, 0.0901f, -0.3102f, 0.0302f})},
    Emitter(G1::GAME2_SPARKLE, KIND_SHAPE, 1000, &kGame2Sparkle),
    {.base = HubExit(G1::GAME2_EXIT, {-0.4869f, 0.1713f}, {0.13f, 0.14f}, EV_CHAPTER3_GO_GAME2, 1)},
    Emitter(G1::GAME3_SPARKLE, KIND_SHAPE, 1000, &kGame3Sparkle),
    {.base = HubExit(G1::GAME3_EXIT, {0.6755f, 0.1193f}, {0.12f, 0.19f}, EV_CHAPTER3_GO_GAME3, 2)},
    Emitter(G1::ISS_SPARKLE, KIND_SHAPE, 1000, &kIssSparkle),
    {.base = HubExit(G1::ISS_EXIT, {0.331f, 0.1001f}, {0.12f, 0.19f}, EV_CHAPTER3_GO_ISS, 6)},
    Emitter(G1::GAME6_SPARKLE, KIND_SHAPE, 1000, &kGame6Sparkle),
    {.base = HubExit(G1::GAME6_EXIT, {0.1501f, 0.0905f}, {0.1f, 0.15f}, EV_CHAPTER3_GO_GAME6, 5)},
    {.base = Alpha0(Picture(G1::CATS, 1000, L"cats.png", {0.0517f, -0.3802f}))},
};

// ---- the goat's close-up ----

constexpr ComponentSpec Teat(int id, const wchar_t* pressed, int click) {
    // Both teats share a position and a hit box and differ only in their pressed picture. Hovering
    // and holding a teat post EV_CURSOR_OFFSET_MODE, and Milk posts it again with value 1 after a
    // pull.
    return ComponentSpec{.id = id, .kind = KIND_BUTTON,
                         .pictures = {L"milkbutton0.png", L"milkbutton0.png", pressed},
                         .click = click, .hover = EV_CURSOR_OFFSET_MODE, .hold = EV_CURSOR_OFFSET_MODE,
                         .tag = 1, .setTag = true, .filter = true, .at = {-0.0302f, -0.0517f},
                         .sizeMode = SIZE_S, .hitMode = HIT_FIXED, .hit = {-0.025f, -0.0481f, 0.0558f, -0.1174f}};
}
// A milk jet: a strip of eight frames, flashed once on each press.
constexpr ComponentSpec MilkJet(int id, float rotation) {
    // Starts at alpha 0 with invisibleFactor, so the jet shows only while Jet fades it. It runs
    // eight frames in 0.15 s, once per Restart, without looping.
    return ComponentSpec{.id = id, .kind = KIND_SHEET, .pictures = {L"milkjet.png"}, .alpha = 0.0f,
                         .invisibleFactor = true, .rotation = rotation, .at = {-0.0101f, -0.1204f},
                         .sizeMode = SIZE_PIXELS, .size = {64.0f, 4.0f}, .sheetFrames = 8, .duration = 0.15f,
                         .looping = false};
}
// The goat's mouth loops these three frames over 0.3 s while a bleat's fade shows it.
constexpr Frame kMouthFrames[] = {{L"mouth0.png", 1}, {L"mouth1.png", 1}, {L"mouth2.png", 1}};

// TEAT_B starts hidden and disabled, so the first pull must be on TEAT_A; Milk swaps the two teats
// after every pull. JET_A and JET_B differ only in their rotation.
const ComponentRow kCloseUpRows[] = {
    {.base = Teat(G1::TEAT_A, L"milkbutton1.png", EV_HUB_TEAT_A)},
    {.base = Hidden(Disabled(Teat(G1::TEAT_B, L"milkbutton2.png", EV_HUB_TEAT_B)))},
    {.objects = kMilk},
    {.base = MilkJet(G1::JET_A, -1.0f)},
    {.base = MilkJet(G1::JET_B, -1.1f)},
    {.base = Picture(G1::JAR_FRONT, 0, L"overlay2.png", {-0.0101f, -0.0852f})},
    {.base = Tagged(Hotspot(G1::JAR_TARGET, 1014, {-0.05f, -0.09f}, {0.16f, 0.11f}, EV_HUB_JAR_PUT,
                            EV_ITEM_TARGET_HOVER),
                    TAG_ITEM_TARGET)},
    {.base = {.id = G1::MOUTH, .kind = KIND_FRAMES, .pictures = {L"mouth0.png"}, .alpha = 0.0f,
              .invisibleFactor = true, .filter = true, .at = {-0.1309f, 0.1902f}, .sizeMode = SIZE_S,
              .frames = kMouthFrames, .duration = 0.3f, .looping = true}},
};

// Built from kCloseUpRows only when the kit accepts the close-up menu in BuildScene.
const CloseUpDesc kCloseUp{.menu = MENU_CHAPTER3_GAME1_CLOSEUP,
                           .viewPoint = {0.0f, 0.0f},
                           .picture = L"goat.png",
                           .pictureAt = {-0.4011f, 0.4502f},
                           .backAt = {0.2218f, -0.3504f},
                           .rows = kCloseUpRows};

// An exit opens while a game behind it is unsolved.
constexpr ExitRow kExits[] = {
    {.hotspot = G1::GAME2_EXIT, .emitters = Ids(G1::GAME2_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER3_GAME2_INDEX)},
    {.hotspot = G1::GAME3_EXIT, .emitters = Ids(G1::GAME3_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER3_GAME3_INDEX)},
    {.hotspot = G1::ISS_EXIT, .emitters = Ids(G1::ISS_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER3_GAME4_INDEX, CHAPTER3_GAME5_INDEX)},
    {.hotspot = G1::GAME6_EXIT, .emitters = Ids(G1::GAME6_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER3_GAME6_INDEX)},
};

// The HUD's posts and the scene shown; the scene's own set-up (jar, loops, ship, music, the phase or
// the hub) and the found bonus spots.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE, ANNOUNCE_BACK,   ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// The find's post and save; the panel and the milk's follow-ups are the scene's own.
constexpr eFindStep kFindOrder[] = {FIND_POST, FIND_SAVE};

constexpr cSceneDesc kDesc{
    .kind = SCENE_FIRST_HUB,
    .chapter = CHAPTER3_INDEX,
    .game = CHAPTER3_GAME1_INDEX,
    .cartridge = CART_CHAPTER3_GAME1,
    .menu = MENU_CHAPTER3_GAME1,
    .folder = kFolder,
    .archive = L"data/pak/game31.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 0,
    .panel = 0,
    .hudMode = 0,
    .back = 0,
    .stays = true,
    .music = {.tracks = {300103, 300100, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER3_AMBIENCE5,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .phases = {{.count = G1::VEGETABLES, .group = GROUP_COUNTED}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G1::FLAG_OBJECTS,
    .findOrder = kFindOrder,
    .bonusSpot = G1::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.45f},
            .textPosition = {-0.761f, 0.09f},
            .secondTextSize = {0.26f, 0.45f},
            .secondTextPosition = {-0.761f, 0.09f},
            .counterY = -0.136f},
    .taskKey = L"ch2game0task",
    .hubHideLayers = Ids(0, 1),
    .hubFadeLayers = Ids(0, 1, 2),
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

constexpr cSceneMenu kScene{MENU_CHAPTER3_GAME1};
constexpr cSceneMenu kCloseUpMenu{MENU_CHAPTER3_GAME1_CLOSEUP};
bool OwnsJar() {
    cPlayerProfile* profile = CurrentProfile();
    return profile && profile->HasInventoryItemWithIcon(kJarIcon);
}
void SetPicture(iGUIComponent* c, const wchar_t* path) {
    cGivenPictures::Give(dynamic_cast<cImage*>(c), path);
}
cGUIAnimator* StopAnimations(iGUIComponent* c) {
    cGUIAnimator* animator = c->GetAnimator();
    animator->StopAll();
    return animator;
}

}  // namespace

// The exits table is bound to chapter 3's index, so its rows test that chapter's games.
cChapter3Game1::cChapter3Game1() : cHiddenObjectScene(kDesc), m_exits(CHAPTER3_INDEX, kExits) {}

cChapter3Game1::~cChapter3Game1() = default;

const cSceneDesc& cChapter3Game1::Desc() { return kDesc; }
std::span<const ExitRow> cChapter3Game1::Exits() { return kExits; }

// Reads the mark bits from MILK_MARK_FIRST_BIT up, MILK_FULL + 1 bits wide. UpdateMilkJar sets one
// mark per count and never clears any, so the highest set bit is the count reached. Example: marks
// 0b1011 give bit_width 4 and a count of 3; no marks at all give 0.
int cChapter3Game1::MilkCountOfMarks(int sprogress) {
    const unsigned marks = (static_cast<unsigned>(sprogress) >> MILK_MARK_FIRST_BIT) & ((1u << (MILK_FULL + 1)) - 1u);
    return marks ? std::bit_width(marks) - 1 : 0;
}

// r is expected in 0..999, as Refresh draws it. Example: 450 is above 300 but not above 599, so it
// gives SUNDIAL.
int cChapter3Game1::SecondForcedObject(int r) {
    if (r <= kKeyUpTo) return KEY;
    if (r <= kSundialUpTo) return SUNDIAL;
    return BOOMERANG;
}

// Direction 0 goes left to right at kShipY; direction 1 goes right to left, slightly lower.
// Example: t = 0.5 with direction 0 gives x = 0.5 × -0.59 + 0.5 × -0.39 = -0.49.
D3DXVECTOR2 cChapter3Game1::ShipPlace(float t, int direction) {
    if (direction == 0) return D3DXVECTOR2((1.0f - t) * kShipLeft + t * kShipRight, kShipY);
    return D3DXVECTOR2((1.0f - t) * kShipRight + t * kShipLeft, kShipY - kShipYBack);
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter3Game1::BuildScene() {
    // Hands m_kit the four events that this scene's own code posts to itself: the ship's fade
    // finish from OnHubMode, and the mouth's show, hide and hidden steps of Bleat.
    for (int id : {EV_HUB_SHIP_FADED, EV_HUB_MOUTH_SHOW, EV_HUB_MOUTH_HIDE, EV_HUB_MOUTH_HIDDEN}) m_kit.Own(id);
    // The exits' sparkles play at random points of their shapes; the garden's flies and the goat's in order.
    for (int id : {GAME2_SPARKLE, GAME3_SPARKLE, ISS_SPARKLE, GAME6_SPARKLE})
        if (auto* shape = dynamic_cast<cShapeEmitter*>(kScene.Part(id))) shape->SetSequential(false);

    // The builder reads from kFolder, registers objects with m_manager and gives object clicks
    // EV_OBJECT_CLICKED.
    const cSceneBuilder builder(kFolder, &m_manager, EV_OBJECT_CLICKED);
    if (m_kit.AddMenu(MENU_CHAPTER3_GAME1_CLOSEUP)) builder.BuildCloseUp(kCloseUp);
    // The milk's row gives its name the colour; a milk the manager refused has none to take it.
    if (!m_manager.Find(MILK)) LogErrorWithEvents(kModule, kLineMilkNotRegistered);
    // Shifts the whole close-up by kCloseUpOffset, then puts the milk and the mouth back at no
    // offset. SetMilkHint adds the same offset to its close-up points.
    if (cGUIMenu* closeUp = kCloseUpMenu.Get()) {
        closeUp->SetOffsetAll(kCloseUpOffset);
        for (int id : {CLOSEUP_MILK, MOUTH})
            if (iGUIComponent* c = closeUp->GetComponent(id)) c->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
    }
    // A teat's press flashes its jet; its click, which comes on release, is the pull that Milk
    // counts.
    if (iGUIComponent* a = kCloseUpMenu.Part(TEAT_A)) a->SetPressEvent(EV_HUB_JET_A);
    if (iGUIComponent* b = kCloseUpMenu.Part(TEAT_B)) b->SetPressEvent(EV_HUB_JET_B);
}

// Only the dry-pull count is reset here. m_milkCount is rebuilt from the record's marks in
// SetUpFromState.
void cChapter3Game1::ResetMembers() { m_dryCount = 0; }

// After the base activation, the close event sets the milk's hint to its scene point, replacing
// any close-up point set earlier.
void cChapter3Game1::Activate() {
    cHiddenObjectScene::Activate();
    // The milk's hint points at the goat in the scene.
    OnEvent(EV_CLOSEUP_CLOSE, nullptr, -1);
}

// A solved hub plays only ambience7, with no tracks. While the scene is still being played, the
// base starts kDesc's tracks and ambience5, and a music scene of ambience5 alone is set as the
// deferred one.
void cChapter3Game1::StartMusic() {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    if (IsCompleted()) {
        if (sound) sound->PlayMusicScene(cMusicScene(-1, -1, -1, -1, -1, -1, SOUND_CHAPTER3_AMBIENCE7, MUSIC_PROFILE_LEVEL));
        return;
    }
    cHiddenObjectScene::StartMusic();
    if (sound) sound->SetDeferredScene(cMusicScene(-1, -1, -1, -1, -1, -1, SOUND_CHAPTER3_AMBIENCE5, MUSIC_PROFILE_LEVEL));
}

void cChapter3Game1::SetUpFromState() {
    // Restores the milk count from the highest mark, so a return to the close-up shows the same
    // fill.
    m_milkCount = MilkCountOfMarks(Progress());
    // The scene's jar item disappears once it is in the inventory or placed, so it can be picked
    // up only once.
    if (OwnsJar()) kScene.HideAndDisable(JAR);
    if (Progress() & FLAG_JAR_PLACED) {
        kScene.HideAndDisable(JAR);
    } else {
        // Without the jar placed, neither menu shows any milk or jar.
        kCloseUpMenu.HideAndDisable(CLOSEUP_MILK);
        kScene.Show(SCENE_JAR, false);
        kCloseUpMenu.Show(JAR_FRONT, false);
    }

    // Clouds, sun, flies and smoke run in every state, solved or not.
    StartScroll(MENU_CHAPTER3_GAME1, CLOUDS, D3DXVECTOR2(-0.005f, 0.0f));
    if (iGUIComponent* sun = kScene.Part(SUNSHINE))
        sun->GetAnimator()->RotateBy(kSunTurn, kSunSeconds, EV_MENU_SUN_TURN, 0);
    kScene.Sparkle(FLIES, true);
    kScene.Sparkle(SMOKE, true);

    // Each entry starts the ship at the left at the start of a leg; hub mode sets its progress to
    // kShipNewLeg instead.
    m_shipTimer.Reset();
    m_shipProgress = 0.0f;
    m_shipDirection = 0;

    // A solved hub goes straight to hub mode with value 0 (no fades), milking retired and the open
    // exits enabled.
    if (IsCompleted()) {
        OnEvent(EV_HUB_LAYERS, nullptr, 0);
        StartMusic();
        RetireMilking();
        EnableExits();
        return;
    }
    StartMusic();
    // FLAG_OBJECTS marks the list phase. Refresh with 0 hides the vegetables at once, and the jar
    // and milk are shown from the restored count.
    if (Progress() & FLAG_OBJECTS) {
        OnEvent(EV_LEVEL_REFRESH, nullptr, 0);
        UpdateMilkJar(true);
        if (Progress() & FLAG_MILK_FOUND) RetireMilking();
    } else {
        // In the vegetable phase a saved selection is resumed; only when there is none is the
        // first one picked.
        if (!ResumeSelection()) PickFirstSelection();
    }
}

// Hides every milking piece in both menus, disables the close-up spot and stops the goat's
// sparkle. It is used after the milk is found, and for a solved hub.
void cChapter3Game1::RetireMilking() {
    kScene.HideAndDisable(JAR);
    kCloseUpMenu.HideAndDisable(CLOSEUP_MILK);
    kScene.Show(SCENE_JAR, false);
    kCloseUpMenu.Show(JAR_FRONT, false);
    kScene.Enable(CLOSEUP_SPOT, false);
    kScene.Sparkle(GOAT_SPARKLE, false);
}

// Enables the kExits rows whose games are still unsolved.
void cChapter3Game1::EnableExits() {
    m_exits.EnableOpenRows(MENU_CHAPTER3_GAME1);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter3Game1::OnSceneEvent(int id, void* data, int value) {
    // Returns true for events this scene handled. False leaves the event to the caller, including
    // a kit arrival that Arrived declines.
    switch (id) {
    case EV_OBJECT_ARRIVED: return Arrived(static_cast<cGUIAnimator*>(data));
    case EV_LEVEL_REFRESH: Refresh(value); return true;
    case EV_HINT_REQUEST: RequestHint(data, value); return true;
    case EV_LEVEL_ENTERED: HubLevelEntered(); return true;
    // Once the level's fade clears, the task panel builds its second text.
    case EV_LEVEL_FADE_CLEARED: OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_SECOND_TEXT); return true;
    case EV_HUB_LAYERS:
        EnableExits();
        EnterHubMode(value);
        return true;
    case EV_HUB_SHIP_FADED: ShipFadedOut(); return true;
    // Jets are pushed to alpha 0 on every close-up open; Jet clears the factors when a teat is
    // pressed.
    case EV_CLOSEUP_OPEN:
        for (int jet : {JET_A, JET_B})
            if (iGUIComponent* c = kCloseUpMenu.Part(jet)) c->PushAlphaFactor(0.0f);
        // Only the goat's close-up moves the milk's hint; an open event with any other value
        // leaves it alone.
        if (value == MENU_CHAPTER3_GAME1_CLOSEUP) SetMilkHint(true);
        return true;
    case EV_CLOSEUP_CLOSE: SetMilkHint(false); return true;
    case EV_STORY_DIALOG_OPEN: ShowDialogTip(m_kit, L"stage20dialog0", kStoryDialogLock); return true;
    case EV_ITEM_TARGET_CLICK: UseJarOnGoat(); return true;
    case EV_HUB_TEAT_A:
    case EV_HUB_TEAT_B: {
        const bool a = id == EV_HUB_TEAT_A;
        // A tap whose press and release fall within one frame reaches the scene as a release alone:
        // its press never flashed the jet, so a pull that counts shows it now.
        const cGUIManager* gui = cGUIManager::InstanceIfExists();
        if (ScanMouseFrame().down && gui && !gui->IsMenuShown(MENU_BLOCK_HINT)) Jet(a ? JET_A : JET_B);
        // Milk repeats the MENU_BLOCK_HINT check itself, so a blocked release neither counts nor
        // swaps the teats.
        Milk(a ? TEAT_A : TEAT_B);
        return true;
    }
    case EV_HUB_JAR_PUT: PutJar(); return true;
    case EV_HUB_JET_A: Jet(JET_A); return true;
    case EV_HUB_JET_B: Jet(JET_B); return true;
    // Clearing the factors undoes the 0 that EV_HUB_MOUTH_HIDDEN pushed after the last bleat.
    case EV_HUB_MOUTH_SHOW:
        if (iGUIComponent* mouth = kCloseUpMenu.Part(MOUTH)) {
            mouth->ClearAlphaFactors();
            cSceneMenu::Fade(mouth, 0.0f, 1.0f, kMouthFade);
        }
        return true;
    // The fade starts from the mouth's current alpha, so a hide that arrives mid-show does not
    // jump.
    case EV_HUB_MOUTH_HIDE:
        if (iGUIComponent* mouth = kCloseUpMenu.Part(MOUTH))
            cSceneMenu::Fade(mouth, mouth->GetAlpha(), 0.0f, kMouthFade, EV_HUB_MOUTH_HIDDEN);
        return true;
    case EV_HUB_MOUTH_HIDDEN:
        if (iGUIComponent* mouth = kCloseUpMenu.Part(MOUTH)) mouth->PushAlphaFactor(0.0f);
        return true;
    default: return false;
    }
}

// Nothing happens with no hints left or nothing left to find. The vegetable phase asks for any
// object. In the list phase the request goes per entry.
void cChapter3Game1::RequestHint(void* data, int value) {
    if (!HintsLeft() || m_manager.CountToFind() <= 0) return;
    if ((Progress() & FLAG_OBJECTS) == 0) {
        OnHintEvent(EV_HINT_ANY, data, value);
        return;
    }
    // A task row (its tag the object it lists) looks in the scene, and for anything but the milk in
    // the close-up too, so that an open close-up is closed for the hint; the milk has its own point.
    const auto* requester = static_cast<const iGUIComponent*>(data);
    // Task rows carry ids from kFirstTaskRowId up and their object's id as the tag. The milk is
    // looked for in the scene only, so its own hint point applies; other objects are looked for in
    // the scene and the close-up. Other requesters leave m_sceneMenus as it was.
    if (requester && requester->GetId() >= kFirstTaskRowId) {
        m_sceneMenus[0] = MENU_CHAPTER3_GAME1;
        if (requester->GetTag() == MILK) {
            m_sceneCount = 1;
        } else {
            m_sceneMenus[1] = MENU_CHAPTER3_GAME1_CLOSEUP;
            m_sceneCount = 2;
        }
    }
    OnHintEvent(EV_HINT_FOR_ENTRY, data, value);
}

// ---------------------------------------------------------------------------------------------
// The phases and the end

void cChapter3Game1::OnFound(cHiddenObject* object, eFoundAt at) {
    // Acts only after the find is saved. The manager's last found object decides the phase steps
    // and falls back to `object` when there is none.
    if (at != AFTER_SAVE || !object) return;
    const cHiddenObject* last = m_manager.GetLastFound();
    if (!last) last = object;
    // A counted find refreshes the counter; the find that leaves none to find also disables the
    // vegetable layer.
    if (last->GetGroup() == GROUP_COUNTED) {
        if (m_manager.CountToFind() == 0)
            if (cGUIMenu* menu = kScene.Get()) menu->SetLayerEnabled(LAYER_VEGETABLES, false);
        OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
    }
    // A found milk empties the goat: the jar front hides, the scene jar fades out over 0.25 s, and
    // the close-up spot and the goat's sparkle stop.
    if (last->GetGroup() == GROUP_LIST && last->GetId() == MILK) {
        kCloseUpMenu.Show(JAR_FRONT, false);
        kScene.Fade(SCENE_JAR, 1.0f, 0.0f, kJarFadeOut);
        // Found last, the milk completes the garden instead.
        if (m_manager.CountToFind() > 0) Record().sprogress |= FLAG_MILK_FOUND;
        kScene.Enable(CLOSEUP_SPOT, false);
        kScene.Sparkle(GOAT_SPARKLE, false);
    }
    // The list check follows the reported object's group, not the last found object's.
    if (object->GetGroup() == GROUP_LIST) OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_CHECK);
}

// Handles only list objects' flights. If this arrival ends the selection, the scene is solved
// before the found-done post goes out with the flight's target.
bool cChapter3Game1::Arrived(cGUIAnimator* flight) {
    cHiddenObject* object = ArrivingObject(flight);
    if (!object || object->GetGroup() != GROUP_LIST) return false;  // the kit's arrival: the phase end
    if (EndsSelection(object)) Solve();
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight->GetTarget(), -1);
    return true;
}

// The order of steps counts. The mark comes first, then hub mode with value 1, which fades in the
// cats and sends the ship off. The list is hidden before the inactive, progress and stage steps,
// and the save-all step runs last.
void cChapter3Game1::Solve() {
    RunCommonCompletionStep(COMPLETE_MARK, kDesc);
    OnEvent(EV_HUB_LAYERS, nullptr, 1);
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_HIDE);
    RunCommonCompletionStep(COMPLETE_INACTIVE, kDesc);
    RunCommonCompletionStep(COMPLETE_PROGRESS, kDesc);
    RunCommonCompletionStep(COMPLETE_STAGE, kDesc);
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // An open close-up is closed through its close button's event, with the button's tag as the
    // value, just as a click would close it.
    if (gui && gui->IsMenuShown(MENU_CHAPTER3_GAME1_CLOSEUP)) {
        if (iGUIComponent* close = kCloseUpMenu.Part(CLOSEUP_CLOSE_BUTTON))
            g_eventQueue.PostEvent(EV_CLOSEUP_CLOSE, close, close->GetTag());
    }
    // The selection is cleared before the manager saves into the record that the final step saves.
    m_manager.ClearSelection();
    m_manager.SaveState(Record());
    RunCommonCompletionStep(COMPLETE_SAVE_ALL, kDesc);
}

// Opens the list phase. It re-enables the goat's sparkle, the close-up spot and the jar, then
// hides the jar again if it is owned or placed.
void cChapter3Game1::Refresh(int value) {
    kScene.Sparkle(GOAT_SPARKLE, true);
    kScene.Enable(CLOSEUP_SPOT, true);
    kScene.Enable(JAR, true);
    if (OwnsJar()) kScene.HideAndDisable(JAR);
    if (Progress() & FLAG_JAR_PLACED) kScene.HideAndDisable(JAR);

    // Without a saved selection, it picks kDesc's second-phase count (10) of list objects, passing
    // MILK and the drawn second object as forced entries.
    if (!ResumeSelection()) {
        const int second = SecondForcedObject(rand() % 1000);
        m_manager.PickRandom(kDesc.phases[1].count, GROUP_LIST, MILK, second, -1, true);
    }

    cGUIMenu* menu = kScene.Get();
    // Value 0 (a re-entry) hides and disables the vegetables at once. Any other value fades the
    // visible ones over 1 s and only disables the layer.
    if (value == 0) {
        if (menu) {
            menu->SetLayerVisible(LAYER_VEGETABLES, false);
            menu->SetLayerEnabled(LAYER_VEGETABLES, false);
        }
    } else {
        for (const ObjectRow& row : kVegetables)
            if (iGUIComponent* c = kScene.Part(row.id); c && c->IsVisible())
                cSceneMenu::Fade(c, 1.0f, 0.0f, kVegetablesFadeOut);
        if (menu) menu->SetLayerEnabled(LAYER_VEGETABLES, false);
    }
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// ---------------------------------------------------------------------------------------------
// The hub mode and the ship

void cChapter3Game1::OnHubMode(int value) {
    // Value 0 places the hub ship (ship2) at once with the cats opaque. Value 1 fades the cats in,
    // and either sends the play's ship off or fades the hub ship in. Other values do nothing.
    iGUIComponent* ship = kScene.Part(SHIP);
    iGUIComponent* cats = kScene.Part(CATS);
    if (value == 0) {
        if (ship) {
            ship->SetVisible(true);
            ship->SetEnabled(false);
            ship->SetAlpha(1.0f);
            SetPicture(ship, kShip2);
        }
        // kShipNewLeg makes the next UpdateShip step start a fresh leg in the other direction.
        m_shipProgress = kShipNewLeg;
        m_shipTimer.Reset();
        if (cats) cats->SetAlpha(1.0f);
        return;
    }
    if (value != 1) return;
    if (cats) cSceneMenu::Fade(cats, 0.0f, 1.0f, kCatsFadeIn);
    if (!ship) return;
    // The ship is still sailing in this branch; ShipFadedOut swaps its picture when
    // EV_HUB_SHIP_FADED arrives.
    if (ship->IsVisible()) {
        // The ship of the play sails off; the hub's takes its place when it has faded.
        ship->SetEnabled(false);
        ship->SetAlpha(1.0f);
        StopAnimations(ship)->FadeAlpha(1.0f, 0.0f, kShipFade, EV_HUB_SHIP_FADED, 0, 0.0f);
    } else {
        // The play's ship is already gone in this branch, for example because it was found, so the
        // hub ship fades in straight away.
        ship->SetVisible(true);
        ship->SetEnabled(false);
        ship->SetAlpha(0.0f);
        SetPicture(ship, kShip2);
        StopAnimations(ship)->FadeAlpha(0.0f, 1.0f, kShipFade, -1, 0, 0.0f);
        m_shipProgress = kShipNewLeg;
        m_shipTimer.Reset();
    }
}

// Runs on the ship's fade-out. It swaps in ship2, fades it back in and starts a new leg.
void cChapter3Game1::ShipFadedOut() {
    iGUIComponent* ship = kScene.Part(SHIP);
    m_shipTimer.Reset();
    if (!ship) return;
    SetPicture(ship, kShip2);
    cSceneMenu::Fade(ship, 0.0f, 1.0f, kShipFade);
    m_shipProgress = kShipNewLeg;
}

void cChapter3Game1::UpdateScene() { UpdateShip(); }

// Moves the ship only while it is visible, and only once at least kShipStep has passed. The timer
// is reset after each move, so the elapsed time is added to the progress once.
void cChapter3Game1::UpdateShip() {
    iGUIComponent* ship = kScene.Part(SHIP);
    if (!ship || !ship->IsVisible()) return;
    m_shipTimer.Update();
    const float elapsed = m_shipTimer.GetElapsed();
    if (elapsed < kShipStep) return;
    m_shipProgress += elapsed * kShipSpeed;
    float t = m_shipProgress / kShipLeg;
    // A finished leg turns the ship round: it flips the picture, toggles the direction and starts
    // again from t = 0.
    if (t > 1.0f) {
        t = 0.0f;
        m_shipProgress = 0.0f;
        m_shipDirection = 1 - m_shipDirection;
        ship->GetAnimator()->FlipHorizontal();
    }
    ship->SetPosition(ShipPlace(t, m_shipDirection));
    m_shipTimer.Reset();
}

// ---------------------------------------------------------------------------------------------
// The goat: the jar, milking, the bleats and the jets

void cChapter3Game1::UseJarOnGoat() {
    // Clicking the goat with the jar in hand opens the close-up through the spot's tag, or the
    // close-up's menu id if the spot is missing.
    if (!IsHolding(kJarIcon)) return;
    iGUIComponent* spot = kScene.Part(CLOSEUP_SPOT);
    g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, spot, spot ? spot->GetTag() : MENU_CHAPTER3_GAME1_CLOSEUP);
    // The jar stays in the hand.
    g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    g_eventQueue.ConsumeEvent(EV_ITEM_RETURNED);
}

// Puts the jar once: the flag blocks a second put. The used jar goes quietly, and the milk, jar
// front and scene jar fade in from 0 over 0.5 s.
void cChapter3Game1::PutJar() {
    if (!IsHolding(kJarIcon) || (Progress() & FLAG_JAR_PLACED)) return;
    RestartSfx(SOUND_HUB_JAR_PUT);
    Record().sprogress |= FLAG_JAR_PLACED;
    g_eventQueue.PostEvent(EV_ITEM_USED_QUIET, nullptr, -1);
    cGUIManager::Instance()->ShowMenu(MENU_BLOCK_HINT, false, false);
    // These pictures keep the fill they had; the first pull's UpdateMilkJar sets it from the
    // count.
    for (iGUIComponent* c : {kCloseUpMenu.Part(CLOSEUP_MILK), kCloseUpMenu.Part(JAR_FRONT), kScene.Part(SCENE_JAR)}) {
        if (!c) continue;
        c->SetAlpha(0.0f);
        c->SetVisible(true);
        cSceneMenu::Fade(c, 0.0f, 1.0f, kJarFadeIn);
    }
}

// Does nothing without a GUI or while MENU_BLOCK_HINT is shown. Each pull plays the milking sound
// whether the jar is placed or not.
void cChapter3Game1::Milk(int teat) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || gui->IsMenuShown(MENU_BLOCK_HINT)) return;
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    RestartSfx(SOUND_HUB_MILKING);
    // A bleat starts only if its sound is not already playing; with no sound engine at all it
    // still shows the mouth.
    const auto idle = [sound](int id) { return !sound || !sound->IsSfxPlaying(id); };
    // With the jar placed, the two bleats come at fixed counts, BLEAT_A_AT and BLEAT_B_AT.
    if (Progress() & FLAG_JAR_PLACED) {
        ++m_milkCount;
        if (m_milkCount == BLEAT_A_AT && idle(SOUND_HUB_GOAT)) Bleat(SOUND_HUB_GOAT, kBleatHoldA);
        if (m_milkCount == BLEAT_B_AT && idle(SOUND_HUB_GOAT1)) Bleat(SOUND_HUB_GOAT1, kBleatHoldB);
    } else {
        // Dry pulls bleat with the pulled teat's sound at DRY_BLEAT_AT. Once the count passes
        // DRY_DIALOG_ABOVE it resets to 0 and opens the dialog tip, so the tip repeats every
        // DRY_DIALOG_ABOVE + 1 dry pulls.
        ++m_dryCount;
        const bool a = teat == TEAT_A;
        const int bleat = a ? SOUND_HUB_GOAT : SOUND_HUB_GOAT1;
        if (m_dryCount == DRY_BLEAT_AT && idle(bleat)) Bleat(bleat, a ? kBleatHoldA : kBleatHoldB);
        if (m_dryCount > DRY_DIALOG_ABOVE) {
            m_dryCount = 0;
            OnEvent(EV_STORY_DIALOG_OPEN, nullptr, -1);
        }
    }
    // Dry pulls also reach UpdateMilkJar, which keeps the milk hidden because no jar is placed.
    UpdateMilkJar(true);
    g_eventQueue.PostEvent(EV_CURSOR_OFFSET_MODE, nullptr, 1);
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);

    // The teats alternate: the pulled one hides and is disabled, and the other one shows and is
    // enabled for the next pull.
    iGUIComponent* clicked = kCloseUpMenu.Part(teat);
    iGUIComponent* other = kCloseUpMenu.Part(teat == TEAT_A ? TEAT_B : TEAT_A);
    cSceneMenu::HideAndDisable(clicked);
    cSceneMenu::Show(other, true);
    cSceneMenu::Enable(other, true);
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
}

// The mouth shows now and starts hiding after `hold` seconds, through a delayed self-post.
void cChapter3Game1::Bleat(int sound, float hold) {
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->PlaySfx(sound, RandomFloat(0.8f, 1.0f), 0.0f, 0.0f, false, false);
    OnEvent(EV_HUB_MOUTH_SHOW, nullptr, -1);
    m_kit.PostSelf(EV_HUB_MOUTH_HIDE, nullptr, -1, hold);
}

// Components that are not sheet animations are ignored. A restart from alpha 0 replays the eight
// frames while the triangle fade shows them.
void cChapter3Game1::Jet(int jet) {
    auto* strip = dynamic_cast<cSheetAnimation*>(kCloseUpMenu.Part(jet));
    if (!strip) return;
    strip->ClearAlphaFactors();
    strip->SetAlpha(0.0f);
    strip->Restart();
    cSceneMenu::Fade(strip, 0.0f, 1.0f, kJetSeconds, -1, EASE_TRIANGLE);
}

// Does nothing once the milk is found, so the found milk's fade-out is not undone. With show false
// or no jar placed, everything is hidden.
void cChapter3Game1::UpdateMilkJar(bool show) {
    const int progress = Progress();
    if (progress & FLAG_MILK_FOUND) return;
    iGUIComponent* milk = kCloseUpMenu.Part(CLOSEUP_MILK);
    iGUIComponent* front = kCloseUpMenu.Part(JAR_FRONT);
    iGUIComponent* jar = kScene.Part(SCENE_JAR);
    if (!show || (progress & FLAG_JAR_PLACED) == 0) {
        cSceneMenu::HideAndDisable(milk);
        cSceneMenu::Show(front, false);
        cSceneMenu::Show(jar, false);
        return;
    }
    // The count is clamped before it indexes kJarPictures or picks a mark bit.
    if (m_milkCount > MILK_FULL) m_milkCount = MILK_FULL;
    if (m_milkCount < 0) m_milkCount = 0;
    // Marks only grow; MilkCountOfMarks later reads the highest one back as the count.
    Record().sprogress |= 1 << (MILK_MARK_FIRST_BIT + m_milkCount);
    cSceneMenu::Show(milk, true);
    cSceneMenu::Show(front, true);
    cSceneMenu::Enable(milk, false);
    cSceneMenu::Show(jar, true);
    // Example: a count of 6 shows milkc_1 on both the close-up milk and the scene jar.
    SetPicture(milk, kJarPictures[m_milkCount / 4]);
    SetPicture(jar, kJarPictures[m_milkCount / 4]);
    // The milk can be clicked only when full, and its hint then points at the jar in the close-up.
    if (m_milkCount == MILK_FULL) {
        cSceneMenu::Enable(milk, true);
        SetMilkHint(true);
    }
}

// The close-up points at the jar once full and at the teats before that. The scene points at the
// goat, higher when the jar stands under it.
void cChapter3Game1::SetMilkHint(bool closeUpOpen) {
    cHiddenObject* milk = m_manager.Find(MILK);
    if (!milk) return;
    D3DXVECTOR2 point;
    if (closeUpOpen) point = kCloseUpOffset + (m_milkCount >= MILK_FULL ? kHintJar : kHintTeats);
    else point = (Progress() & FLAG_JAR_PLACED) ? kHintGoatWithJar : kHintGoat;
    milk->SetHintTarget(point, D3DXVECTOR2(0.0f, 0.0f), false, true);
}

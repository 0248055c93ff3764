/*
 * Sets up the first chapter-five hub: a hidden-object scene with a well close-up and three exits
 * to other games. Tables of pictures, sounds, hidden objects, emitters, menu rows and exits feed
 * one scene description and an exit set, which the cHiddenObjectScene base builds from. Play runs
 * in two phases kept in the progress bits: counted objects while FLAG_LISTED is clear, then a
 * named list that reaches into the well, where FLAG_LIT records the candle. BuildBeforeScene
 * builds the well before the hub, and Activate runs the base first, then the rope and well entry.
 * A finished selection waits in m_finishHeld until the island map closes, and then Finish runs the
 * completion steps in a fixed order.
 */
#include "game/chapter5/cChapter5Game1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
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

using G1 = cChapter5Game1;

// kDesc hands this over as the scene's folder, while the picture rows below carry bare file names.
const wchar_t kFolder[] = L"data/chapter5/game1/";
// The particle texture that all four sparkle presets draw with.
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
// The shape file shared by the three exit sparkle rows, each reading its own section of it.
const wchar_t kEmitters6[] = L"data/misc/emitters6";
// The inventory icon that the candle checks in SetUpFromState and UseCandleOnWell look for; it
// names the same file as the candleu.png row.
const wchar_t kCandleIcon[] = L"data/chapter5/game1/candleu.png";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Game1";
// Reported by DrawListedPhase when swapping the arrow out leaves a count other than LISTED.
constexpr int kLineListedCount = 2087;
// Handed to the base through kDesc.foundHintLine.
constexpr int kLineFoundHintMissing = 2449;

// The counted objects fade out over this when the list takes over, as do the hub's objects at the end.
constexpr float kCountedFadeOut = 1.0f;
// The sky sits this many pixels below its top-left point; its scroll per second.
constexpr int kCloudsDrop = 49;
// Used both by the clouds row and by BuildScene, which lowers this point by kCloudsDrop pixels
// once the menu exists.
const D3DXVECTOR2 kCloudsAt{-0.4946f, 0.58f};
// The still picture placed by its centre.
constexpr int kMovedStatic = 59;
// Still() places every static picture at the origin, so BuildScene recentres picture 59 on this
// point after the hub is built.
const D3DXVECTOR2 kMovedStaticCentre{-0.2319f, -0.0702f};
// The rays' phase grows twice as fast as the animation clock.
constexpr float kRaySpeed = 2.0f;
// Well view point: where a hint points while the well is closed.
constexpr Point kWellViewPoint{0.6611f, -0.1491f};

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path, int format = 21) { return {path, format}; }
// Skipped once the hub's game is completed, so a solved hub loads only the Always rows.
constexpr PictureRow UnlessDone(const wchar_t* path, int format = 21) { return {path, format, LOAD_UNLESS_COMPLETED}; }
// The counted objects: only before the list (a solved hub has its list done, so never then).
constexpr PictureRow Counted(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, G1::FLAG_LISTED}; }

// The Always rows (sky, backgrounds, ray and the bonus-spot picture) are loaded even on a solved
// hub. The counted objects are loaded only while FLAG_LISTED is clear, and everything else only
// while the game is unfinished.
constexpr PictureRow kPictures[] = {
    Always(L"clouds.png", 23), Always(L"back0.png"), Always(L"back1.png"), Always(L"back2.png", 23),
    Always(L"ray0.png", 23),
    Counted(L"m0.png"), Counted(L"m1.png"), Counted(L"m2.png"), Counted(L"m3.png"), Counted(L"m4c.png"),
    Counted(L"m4u.png"), Counted(L"m5.png"), Counted(L"m6c.png"), Counted(L"m6u.png"), Counted(L"m7c.png"),
    Counted(L"m7u.png"), Counted(L"m8.png"), Counted(L"m9.png"), Counted(L"m10.png"), Counted(L"m11.png"),
    Counted(L"m11u.png"), Counted(L"m12.png"), Counted(L"m13.png"), Counted(L"m14c.png"), Counted(L"m14u.png"),
    UnlessDone(L"arrow0.png"), UnlessDone(L"arrow1c.png"), UnlessDone(L"arrow1u.png"), UnlessDone(L"is.png"),
    UnlessDone(L"pigeon.png"), UnlessDone(L"heart.png"), UnlessDone(L"beetle0.png"), UnlessDone(L"beetle1.png"),
    UnlessDone(L"pm.png"), UnlessDone(L"nut0.png"), UnlessDone(L"nut1.png"), UnlessDone(L"squirrelc.png"),
    UnlessDone(L"squirrelu.png"), UnlessDone(L"apple.png"), UnlessDone(L"sparrow.png"), UnlessDone(L"hshoe.png"),
    UnlessDone(L"dogc.png"), UnlessDone(L"dogu.png"), UnlessDone(L"hedgehogc.png"), UnlessDone(L"hedgehogu.png"),
    UnlessDone(L"flute.png"), UnlessDone(L"cocoon.png"), UnlessDone(L"butterfly.png"), UnlessDone(L"staircase.png"),
    UnlessDone(L"cat0c.png"), UnlessDone(L"cat0u.png"), UnlessDone(L"cat1c.png"), UnlessDone(L"cat1u.png"),
    UnlessDone(L"bur.png"), UnlessDone(L"frog0.png"), UnlessDone(L"frog1.png"), UnlessDone(L"feather0.png"),
    UnlessDone(L"feather1.png"), UnlessDone(L"feather2.png"), UnlessDone(L"mleaf.png"), UnlessDone(L"cock.png"),
    UnlessDone(L"dew.png"), UnlessDone(L"grasshopperc.png"), UnlessDone(L"grasshopperu.png"),
    UnlessDone(L"nail0c.png"), UnlessDone(L"nail0u.png"), UnlessDone(L"nail1c.png"), UnlessDone(L"nail1u.png"),
    UnlessDone(L"fm.png"), UnlessDone(L"dragonfly.png"), UnlessDone(L"wheat0c.png"), UnlessDone(L"wheat0u.png"),
    UnlessDone(L"beanpod0.png"), UnlessDone(L"beanpod1.png"), UnlessDone(L"hangrope.png"), UnlessDone(L"key.png"),
    UnlessDone(L"spade.png"), UnlessDone(L"star.png"), UnlessDone(L"star1.png"), UnlessDone(L"mapc.png"),
    UnlessDone(L"mapu.png"), UnlessDone(L"acoin.png"), UnlessDone(L"troot.png"), UnlessDone(L"wrose.png"),
    UnlessDone(L"hint.png"),
    UnlessDone(L"static0.png", 23), UnlessDone(L"static1.png", 23), UnlessDone(L"static2.png", 23),
    UnlessDone(L"static3.png", 23), UnlessDone(L"static4.png", 23), UnlessDone(L"static5.png", 23),
    UnlessDone(L"static6.png", 23), UnlessDone(L"static7.png", 23), UnlessDone(L"static8.png", 23),
    UnlessDone(L"static9.png", 23),
    UnlessDone(L"candlec.png"), UnlessDone(L"candleu.png"),
    UnlessDone(L"wback0.png", 23), UnlessDone(L"wback1.png", 23), UnlessDone(L"wback2.png", 23),
    UnlessDone(L"darkness.png"), UnlessDone(L"wrope.png"), UnlessDone(L"wrope1.png"), UnlessDone(L"wborder0.png"),
    UnlessDone(L"wborder1.png"),
    Always(L"hint1.png"),
};

// Only the two well sounds load with the scene; the well's ambience is loaded on its own in
// BuildBeforeScene.
constexpr int kSounds[] = {SOUND_CHAPTER5_WELL_ROPE, SOUND_CHAPTER5_WELL_CANDLE};

// ---- hidden objects ----

constexpr ObjectRow Counted(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Every counted object sits on LAYER_COUNTED, so SetUpListedPhase can hide or disable the
    // whole group through one layer; it carries no name.
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G1::LAYER_COUNTED, .picture = picture,
                     .found = found, .at = at};
}
// Sets no group or layer, leaving both to ObjectRow's defaults.
constexpr ObjectRow Named(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    return ObjectRow{.id = id, .picture = picture, .found = found, .name = name, .at = at};
}
// Piece ties the row to object `of`; for example, 206 becomes a piece of the beetle 205 and shares
// its name.
constexpr ObjectRow Part(int id, int of, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    return Piece(Named(id, name, picture, found, at), of);
}

// Fifteen objects, ids 100 to 114, all inside the 100–119 range that SetUpListedPhase fades; a
// second picture is given where the found look differs.
constexpr ObjectRow kCountedObjects[] = {
    Counted(100, L"m0.png", nullptr, {-0.0183f, 0.203f}),
    Counted(101, L"m1.png", nullptr, {0.5187f, 0.0298f}),
    Counted(102, L"m2.png", nullptr, {-0.4186f, -0.0491f}),
    Counted(103, L"m3.png", nullptr, {-0.4551f, -0.4051f}),
    Counted(104, L"m4c.png", L"m4u.png", {-0.1376f, 0.3012f}),
    Counted(105, L"m5.png", nullptr, {0.4109f, -0.3493f}),
    Counted(106, L"m6c.png", L"m6u.png", {-0.0645f, -0.2338f}),
    Counted(107, L"m7c.png", L"m7u.png", {-0.1703f, -0.3878f}),
    Counted(108, L"m8.png", nullptr, {0.6457f, -0.4128f}),
    Counted(109, L"m9.png", nullptr, {0.4879f, 0.2781f}),
    Counted(110, L"m10.png", nullptr, {-0.1164f, -0.103f}),
    Counted(111, L"m11.png", L"m11u.png", {-0.4378f, -0.4686f}),
    Counted(112, L"m12.png", nullptr, {0.0221f, -0.3493f}),
    Counted(113, L"m13.png", nullptr, {-0.3685f, -0.2954f}),
    Counted(114, L"m14c.png", L"m14u.png", {0.3243f, -0.2877f}),
};

// Where the candle is put on the well; the wheat ear's and the spoon's click boxes, and so their
// pictures, end a little short of it, so that nothing found there is drawn over the spot.
constexpr Rect kCandleSpot{0.4359f, -0.0587f, 0.7669f, -0.2665f};
// Worked through: the spoon's box tops out at -0.2665 - 0.002 = -0.2685, just under the spot, and
// the wheat's box ends at 0.4359 - 0.002 = 0.4339, just left of it.
constexpr float kOffTheSpot = 0.002f;
// The spoon's hit box spans x 0.561 to 0.6842 and y -0.2685 to -0.3628, the last being -0.2396 -
// 0.1232.
constexpr Point kSpoonAt{0.561f, -0.2396f};
// The wheat's hit box spans x 0.3801 to 0.4339 and y -0.0799 to -0.2031.
constexpr Point kWheatAt{0.3801f, -0.0799f};
// One side length serves both boxes, so each box is as wide and tall as this where the spot does
// not cut it.
constexpr float kObjectSide = 0.1232f;

// The frog's main object (255) lies in the well, which is built before the hub.
constexpr ObjectRow kListedObjects[] = {
    WithHit(Named(G1::ARROW, L"arrow", L"arrow0.png", nullptr, {0.1145f, 0.2916f}), {0.103f, 0.2685f, 0.2434f, 0.1857f}),
    WithHint(Part(201, G1::ARROW, L"arrow", L"arrow1c.png", L"arrow1u.png", {-0.0741f, 0.509f}), {0.063f, 0.4656f}),
    WithHit(Named(202, L"is", L"is.png", nullptr, kSpoonAt),
            {kSpoonAt.x, kCandleSpot.bottom - kOffTheSpot, kSpoonAt.x + kObjectSide, kSpoonAt.y - kObjectSide}),
    Named(203, L"dove", L"pigeon.png", nullptr, {0.4147f, 0.0914f}),
    Named(204, L"heart", L"heart.png", nullptr, {-0.2916f, -0.1549f}),
    Named(205, L"beetle", L"beetle0.png", nullptr, {-0.1415f, 0.1049f}),
    Part(206, 205, L"beetle", L"beetle1.png", nullptr, {-0.1376f, -0.2723f}),
    Named(207, L"pm", L"pm.png", nullptr, {0.4859f, 0.3339f}),
    Named(208, L"nut", L"nut0.png", nullptr, {0.4936f, -0.128f}),
    Part(209, 208, L"nut", L"nut1.png", nullptr, {0.1761f, 0.1819f}),
    WithHint(Named(210, L"squirrel", L"squirrelc.png", L"squirrelu.png", {-0.3628f, 0.1376f}), {-0.2781f, -0.0106f}),
    Named(211, L"apple", L"apple.png", nullptr, {0.5668f, -0.0395f}),
    Named(212, L"sparrow", L"sparrow.png", nullptr, {0.2127f, 0.1107f}),
    Named(213, L"hshoe", L"hshoe.png", nullptr, {-0.5264f, -0.1107f}),
    Named(214, L"dogname0", L"dogc.png", L"dogu.png", {0.2704f, -0.2377f}),
    Named(215, L"hedgehog", L"hedgehogc.png", L"hedgehogu.png", {-0.0799f, -0.3762f}),
    WithHint(Named(216, L"flute", L"flute.png", nullptr, {-0.0395f, 0.1299f}), {0.0f, 0.005f}),
    Named(217, L"cocoon", L"cocoon.png", nullptr, {-0.1395f, 0.3397f}),
    Named(218, L"butterfly", L"butterfly.png", nullptr, {0.4186f, 0.4859f}),
    Named(219, L"staircase", L"staircase.png", nullptr, {0.1934f, -0.0029f}),
    Named(220, L"cat", L"cat0c.png", L"cat0u.png", {0.4359f, 0.0491f}),
    Part(221, 220, L"cat", L"cat1c.png", L"cat1u.png", {-0.3705f, 0.5437f}),
    Named(222, L"bur", L"bur.png", nullptr, {-0.4051f, 0.2434f}),
    Part(223, 255, L"frog", L"frog0.png", nullptr, {0.3301f, -0.2338f}),
    Named(G1::FEATHER, L"feather", L"feather0.png", nullptr, {0.6437f, -0.2935f}),
    Part(225, G1::FEATHER, L"feather", L"feather1.png", nullptr, {0.5533f, 0.1049f}),
    Part(226, G1::FEATHER, L"feather", L"feather2.png", nullptr, {-0.2358f, 0.3878f}),
    Named(227, L"mleaf", L"mleaf.png", nullptr, {-0.4263f, 0.3743f}),
    Named(228, L"rooster", L"cock.png", nullptr, {0.0279f, -0.0529f}),
    Named(229, L"dew", L"dew.png", nullptr, {0.6553f, -0.4321f}),
    Named(230, L"grasshopper", L"grasshopperc.png", L"grasshopperu.png", {0.5668f, -0.4321f}),
    Named(231, L"nail", L"nail0c.png", L"nail0u.png", {0.4455f, 0.1588f}),
    Part(232, 231, L"nail", L"nail1c.png", L"nail1u.png", {-0.4782f, -0.0414f}),
    Named(233, L"fm", L"fm.png", nullptr, {-0.4705f, -0.2242f}),
    Named(234, L"dragonfly", L"dragonfly.png", nullptr, {0.0472f, 0.1395f}),
    WithHit(Named(235, L"we", L"wheat0c.png", L"wheat0u.png", kWheatAt),
            {kWheatAt.x, kWheatAt.y, kCandleSpot.left - kOffTheSpot, kWheatAt.y - kObjectSide}),
    Named(236, L"beanpod", L"beanpod0.png", nullptr, {-0.4763f, 0.305f}),
    Part(237, 236, L"beanpod", L"beanpod1.png", nullptr, {0.7053f, 0.4397f}),
    Named(238, L"hangrope", L"hangrope.png", nullptr, {0.6957f, 0.1857f}),
    Named(239, L"key", L"key.png", nullptr, {0.6187f, 0.23f}),
};

// ---- emitters ----

const EmitterSpec kWellSparkle{kFx1,           {0.2f, 0.03f},     {0.6726f, -0.15f}, {1.0f, 1.7f}, {0.05f, 0.03f},
                               {0.01f, 0.015f}, {-0.001f, 0.01f}, {0.001f, 0.02f},   {0.25f, 0.5f}, 0.0f,
                               10,             0,                 {0.0f, 1.0f},      {0.0f, 0.0f}, {1.0f, 1.0f},
                               256,            false};
// The three exit presets differ only in rate (12, 8 and 6 below). Their positions stay zero, and
// their rows add a shape section from kEmitters6, which the well's row does not.
EmitterSpec ExitSparkle(int rate) {
    return EmitterSpec{kFx1,           {0.0f, 0.0f},      {0.0f, 0.0f},     {2.25f, 2.55f}, {0.02f, 0.03f},
                       {0.01f, 0.015f}, {-0.001f, 0.01f}, {0.001f, 0.015f}, {0.4f, 0.3f},   0.0f,
                       rate,           0,                 {0.0f, 1.0f},     {0.0f, 0.0f},   {1.0f, 1.0f},
                       64,             false};
}
const EmitterSpec kIssSparklePreset = ExitSparkle(12);
const EmitterSpec kGame2SparklePreset = ExitSparkle(8);
const EmitterSpec kGame6SparklePreset = ExitSparkle(6);
// The well's row has no shape file; its preset carries its own position and spread.
const EmitterRow kWellSparkleRow{.preset = &kWellSparkle};
const EmitterRow kIssSparkle{.preset = &kIssSparklePreset, .shapeFile = kEmitters6, .shapeSection = L"emitter106"};
const EmitterRow kGame2Sparkle{.preset = &kGame2SparklePreset, .shapeFile = kEmitters6, .shapeSection = L"emitter107"};
const EmitterRow kGame6Sparkle{.preset = &kGame6SparklePreset, .shapeFile = kEmitters6, .shapeSection = L"emitter113"};

// ---- the hub menu ----

constexpr Point kHotspotAt{-0.4272f, 0.2752f};
// All three exits share this one hotspot point and size; what tells them apart is each one's own
// Hit rectangle.
constexpr Point kHotspotSize{0.16f, 0.2f};

// The exits wait disabled until the hub's game is done; clicks land in the given rectangle.
constexpr ComponentSpec HitExit(int id, int click, int stage, Rect hit) {
    // HubExit keeps the exit disabled until the game is done; click is the event it posts and
    // stage is passed on as given.
    return Hit(HubExit(id, kHotspotAt, kHotspotSize, click, stage), hit);
}
// Layer 0 at the origin; picture 59 alone is moved afterwards.
constexpr ComponentSpec Still(int id, const wchar_t* picture) { return Picture(id, 0, picture, {0.0f, 0.0f}); }
// Rays are centred pictures on layer 1000, turned by `rotation` and drawn with the glow states;
// UpdateRays rewrites their alpha every frame.
constexpr ComponentRow Ray(int id, Point centre, Point k, float rotation) {
    return ComponentRow{.base = Turned(Centred(Picture(id, 1000, L"ray0.png", centre, k)), rotation),
                        .states = kRenderGlow};
}

// The rows work together with later code. The candle starts disabled until SetUpListedPhase
// enables it on an unlit well. WELL_ENTRY starts disabled and is tagged with the well menu, and
// that tag is what UseCandleOnWell posts. CANDLE_TARGET takes clicks only inside kCandleSpot and
// posts EV_ITEM_TARGET_CLICK, which leads to UseCandleOnWell.
const ComponentRow kRows[] = {
    {.base = Unfiltered(Picture(G1::CLOUDS, 1000, L"clouds.png", {kCloudsAt.x, kCloudsAt.y}, {1.255f, 1.255f})),
     .states = kRenderScroll},
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.base = Still(50, L"static0.png")},
    {.base = Still(51, L"static1.png")},
    {.base = Still(52, L"static2.png")},
    {.base = Still(53, L"static3.png")},
    {.base = Still(54, L"static4.png")},
    {.base = Still(55, L"static5.png")},
    {.base = Still(56, L"static6.png")},
    {.base = Still(57, L"static7.png")},
    {.base = Still(58, L"static8.png")},
    {.base = Still(kMovedStatic, L"static9.png")},
    {.objects = kListedObjects},
    {.base = Disabled(Hit(Item(Picture(G1::CANDLE, 0, L"candlec.png", {0.4725f, 0.2858f})),
                          {0.4609f, 0.2704f, 0.5283f, 0.2107f}))},
    {.objects = kCountedObjects},
    {.base = Hit(Picture(G1::BONUS_SPOT, BONUS_SPOT_LAYER_GAME0, L"hint1.png", {-0.2396f, 0.4551f}),
                 {-0.2415f, 0.4648f, -0.178f, 0.3936f})},
    Emitter(G1::WELL_SPARKLE, KIND_PARTICLES, 1000, &kWellSparkleRow),
    {.base = Hit(Disabled(Tagged(Hotspot(G1::WELL_ENTRY, 1000, {-0.0787f, 0.2107f}, {0.18f, 0.39f}, EV_CLOSEUP_OPEN,
                                         EV_LOCATION_HOVER),
                                 MENU_CHAPTER5_WELL)),
                 {0.5533f, -0.103f, 0.7669f, -0.1857f})},
    {.base = Hit(Tagged(Hotspot(G1::CANDLE_TARGET, 500, {0.0135f, -0.2733f}, {0.11f, 0.11f}, EV_ITEM_TARGET_CLICK, 0),
                        TAG_ITEM_TARGET),
                 kCandleSpot)},
    Ray(G1::RAY_FIRST, {0.5995f, 0.1164f}, {2.0f, 2.0f}, -0.7f),
    Ray(G1::RAY_FIRST + 1, {0.6726f, 0.1068f}, {2.2f, 2.1f}, -0.6f),
    Ray(G1::RAY_FIRST + 2, {0.6707f, -0.0183f}, {2.0f, 2.1f}, -0.5f),
    Emitter(G1::ISS_SPARKLE, KIND_SHAPE, 1000, &kIssSparkle, {0.0f, -0.02f}),
    {.base = HitExit(G1::ISS_EXIT, EV_CH5_TO_ISS, 6, {0.2993f, 0.1703f, 0.5129f, 0.0606f})},
    Emitter(G1::GAME2_SPARKLE, KIND_SHAPE, 1000, &kGame2Sparkle),
    {.base = HitExit(G1::GAME2_EXIT, EV_CH5_TO_GAME2, 1, {0.0375f, 0.1184f, 0.205f, 0.0491f})},
    Emitter(G1::GAME6_SPARKLE, KIND_SHAPE, 1000, &kGame6Sparkle),
    {.base = HitExit(G1::GAME6_EXIT, EV_CH5_TO_GAME6, 5, {0.1145f, -0.0067f, 0.2492f, -0.1126f})},
};

// An exit opens while a game behind it is unfinished; it is never closed while the hub is loaded.
constexpr ExitRow kExits[] = {
    {.hotspot = G1::ISS_EXIT, .emitters = Ids(G1::ISS_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX)},
    {.hotspot = G1::GAME2_EXIT, .emitters = Ids(G1::GAME2_SPARKLE), .openWhileAnyUnfinished = Ids(CHAPTER5_GAME2_INDEX)},
    {.hotspot = G1::GAME6_EXIT, .emitters = Ids(G1::GAME6_SPARKLE), .openWhileAnyUnfinished = Ids(CHAPTER5_GAME6_INDEX)},
};

// Only the clouds scroll, leftwards along x.
constexpr ScrollRow kScrolls[] = {{.component = G1::CLOUDS, .rate = {-0.01f, 0.0f}}};

// The HUD's posts and the hub shown; the music and the phase (or the solved hub), the found bonus
// spots, then the clouds. Activate ends with the rope's swing and the well entry.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL,  ANNOUNCE_MODE,        ANNOUNCE_BACK,  ANNOUNCE_CLEAR, ANNOUNCE_STAGE,
                                   ANNOUNCE_SHOW, ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS, ANNOUNCE_SCROLL};

// The find's post, save, panel and the map piece; the list's follow-ups are the hub's own.
constexpr eFindStep kFindOrder[] = {FIND_POST, FIND_SAVE, FIND_PANEL, FIND_MAP};

// The first phase wants COUNTED objects of GROUP_COUNTED and the second LISTED objects of
// GROUP_LIST, and FLAG_LISTED marks which one a saved game is in. Each found object follows
// kFindOrder, and the find panel afterwards is the two-part list.
constexpr cSceneDesc kDesc{
    .kind = SCENE_FIRST_HUB,
    .chapter = CHAPTER5_INDEX,
    .game = CHAPTER5_GAME1_INDEX,
    .cartridge = CART_CHAPTER5_GAME1,
    .menu = MENU_CHAPTER5_GAME1,
    .folder = kFolder,
    .archive = L"data/pak/game51.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 0,
    .panel = 0,
    .hudMode = 0,
    .back = 0,
    .stays = true,
    .music = {.tracks = {300103, 300100, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER5_AMBIENCE7,
              .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .phases = {{.count = G1::COUNTED, .group = GROUP_COUNTED}, {.count = G1::LISTED, .group = GROUP_LIST}},
    .phaseBit = G1::FLAG_LISTED,
    .completesOnAnyGroup = true,
    .findOrder = kFindOrder,
    .panelAfterFind = PANEL_LIST_IN_TWO,
    .answersIdle = false,
    .bonusSpot = G1::BONUS_SPOT,
    .mapPieces = Ids(G1::MAP_PIECE),
    .mapLocation = 0,
    .box = {.textSize = {0.26f, 0.45f},
            .textPosition = {-0.761f, 0.105f},
            .secondTextSize = {0.26f, 0.75f},
            .secondTextPosition = {-0.761f, 0.09f},
            .counterY = -0.23f},
    .hubHideLayers = Ids(0, 1),
    .hubFadeLayers = Ids(0, 1, 2),
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// A handle on the hub menu. Each method reaches hub components through it by id, checking each
// Part result for null before use.
constexpr cSceneMenu kHub{MENU_CHAPTER5_GAME1};
// Plays an ambience with no music tracks: every track slot is -1. It does nothing without a sound
// engine, and when deferred it hands the scene over instead of starting it.
void AmbienceOnly(int ambience, bool deferred) {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    if (!sound) return;
    const cMusicScene scene(-1, -1, -1, -1, -1, -1, ambience, MUSIC_PROFILE_LEVEL);
    if (deferred) sound->SetDeferredScene(scene);
    else sound->PlayMusicScene(scene);
}

}  // namespace

// m_exits reads kExits against chapter five's progress; RefreshExits later enables the rows it
// finds open.
cChapter5Game1::cChapter5Game1() : cHiddenObjectScene(kDesc), m_exits(CHAPTER5_INDEX, kExits) {}

cChapter5Game1::~cChapter5Game1() = default;

// Static accessors so the tables can be read without a scene object.
const cSceneDesc& cChapter5Game1::Desc() { return kDesc; }
std::span<const ExitRow> cChapter5Game1::Exits() { return kExits; }

// FLAG_LIT is set in the saved progress once the candle lights the well.
bool cChapter5Game1::Lit() const { return (Progress() & FLAG_LIT) != 0; }

// sin lies in -1..1, so the alpha runs from 0.16 to 0.16 + 2/5.2 ≈ 0.545. Example: phase 0, ray 0
// gives 0.16 + 1/5.2 ≈ 0.352. Each ray's index shifts its phase by 1, so the three never pulse
// together.
float cChapter5Game1::RayAlpha(float phase, int ray) {
    return 0.16f + (std::sin(phase + static_cast<float>(ray)) + 1.0f) / 5.2f;
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter5Game1::BuildBeforeScene() {
    // The well's ambience, from the environments while the hub's game is open.
    g_pakFileManager.SelectPAK(L"data/pak/environments.pak", false);
    // SelectPAK(nullptr) follows, so the environments archive stays selected only around this one
    // load, which a completed hub skips.
    if (!IsCompleted()) m_kit.LoadSound(SOUND_CHAPTER5_WELL_AMBIENCE);
    g_pakFileManager.SelectPAK(nullptr, false);

    // Slot 1 of the scene arrays is the well: its menu, the point where hints aim while it is
    // closed, and a scene count of two.
    m_sceneMenus[1] = MENU_CHAPTER5_WELL;
    m_viewPoints[1] = D3DXVECTOR2(kWellViewPoint.x, kWellViewPoint.y);
    m_sceneCount = 2;
    // The well is built before the hub because listed rows such as the frog's piece 223 refer to
    // main object 255, which lies in the well.
    BuildWell();
}

void cChapter5Game1::BuildScene() {
    // Claims every event id from EV_WELL_BACKDROP_HOLD to EV_WELL_BONUS_HINT; the loop counts on
    // those ids being contiguous.
    for (int id = EV_WELL_BACKDROP_HOLD; id <= EV_WELL_BONUS_HINT; ++id) m_kit.Own(id);
    if (iGUIComponent* clouds = kHub.Part(CLOUDS)) {
        // Example: 49 pixels become a world height through PixelsToWorldSize, and that height is
        // subtracted from 0.58, so the sky sits lower on any screen size.
        const D3DXVECTOR2 drop = PixelsToWorldSize(0, kCloudsDrop);
        clouds->SetPosition(D3DXVECTOR2(kCloudsAt.x, kCloudsAt.y - drop.y));
    }
    if (iGUIComponent* still = kHub.Part(kMovedStatic)) still->SetCenter(kMovedStaticCentre);
}

// Clears the hint, flicker and hold state, and it alone zeroes the ray phase; UnloadScene clears
// the rest but keeps the phase.
void cChapter5Game1::ResetMembers() {
    m_hintRunning = false;
    m_flicker = false;
    m_rayPhase = 0.0f;
    m_finishHeld = false;
    m_hintData = nullptr;
    m_hintObject = nullptr;
    m_hintComponent = nullptr;
}

// A solved hub gets only ambience 13 at once. An open one starts the base music from kDesc and
// queues ambience 13 deferred, so it does not cut that music off.
void cChapter5Game1::StartMusic() {
    if (IsCompleted()) {
        AmbienceOnly(SOUND_CHAPTER5_AMBIENCE13, false);
        return;
    }
    cHiddenObjectScene::StartMusic();
    AmbienceOnly(SOUND_CHAPTER5_AMBIENCE13, true);
}

// Three cases: a solved hub shows its end layers and opens its exits; a listed phase is rebuilt
// through EV_LEVEL_REFRESH with value 0; a counted phase resumes its saved selection or draws a
// first one.
void cChapter5Game1::SetUpFromState() {
    if (IsCompleted()) {
        OnEvent(EV_HUB_LAYERS, nullptr, 0);
        StartMusic();
        RefreshExits();
    } else {
        StartMusic();
        if (Progress() & FLAG_LISTED) {
            OnEvent(EV_LEVEL_REFRESH, nullptr, 0);
        } else {
            if (!ResumeSelection()) PickFirstSelection();
        }
    }
    cPlayerProfile* profile = CurrentProfile();
    // A candle already in the inventory must not be offered on the hub again, whichever phase is
    // running.
    if (profile && profile->HasInventoryItemWithIcon(kCandleIcon)) {
        kHub.Enable(CANDLE, false);
        kHub.Show(CANDLE, false);
    }
}

// The base runs first, so the rope and the well entry are set against a hub the base has finished
// showing.
void cChapter5Game1::Activate() {
    cHiddenObjectScene::Activate();
    StartRopeSwing();
    RefreshWellEntry();
}

// On a solved hub the well is shut and the open exit rows are enabled. During the listed phase the
// well sparkles and opens. During the counted phase nothing is changed here.
void cChapter5Game1::RefreshExits() {
    if (IsCompleted()) {
        kHub.Sparkle(WELL_SPARKLE, false);
        kHub.Enable(WELL_ENTRY, false);
        m_exits.EnableOpenRows(MENU_CHAPTER5_GAME1);
        return;
    }
    if (Progress() & FLAG_LISTED) {
        kHub.Sparkle(WELL_SPARKLE, true);
        kHub.Enable(WELL_ENTRY, true);
    }
}

// The well stays open only while its menu still holds something to find, so a well emptied
// mid-list closes.
void cChapter5Game1::RefreshWellEntry() {
    const bool open = HasToFindInMenu(MENU_CHAPTER5_WELL);
    kHub.Sparkle(WELL_SPARKLE, open);
    kHub.Enable(WELL_ENTRY, open);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter5Game1::OnSceneEvent(int id, void* data, int value) {
    // Every handled id returns true. Unhandled ids return false, and EV_OBJECT_ARRIVED can return
    // false, both leaving the event to the base.
    switch (id) {
    case EV_OBJECT_CLICKED: {
        auto* component = static_cast<iGUIComponent*>(data);
        const int object = component ? component->GetId() : -1;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        // No GUI, or a found or hint block menu on screen, counts as blocked; only the well
        // restore is skipped then, while Find still runs.
        const bool blocked = !gui || gui->IsMenuShown(MENU_BLOCK_FOUND) || gui->IsMenuShown(MENU_BLOCK_HINT);
        // A well object flies whole from where it stands, however the window clips it.
        if (!blocked && object >= WELL_OBJECT_FIRST && object <= WELL_OBJECT_LAST && m_manager.IsToFind(object))
            RestoreWellObject(component);
        Find(component, value);
        return true;
    }
    // Arrived returns false for counted objects so the kit ends the phase itself.
    case EV_OBJECT_ARRIVED: return Arrived(static_cast<cGUIAnimator*>(data));
    // Finish goes on only if an end was held for the map.
    case EV_ISLAND_MAP_CLOSED: Finish(); return true;
    case EV_HINT_REQUEST: RequestHint(data, value); return true;
    // While the well is open and still dark, the tick is replaced by an objects-left post with -1,
    // which is sent only while hints remain.
    case EV_HUD_TICK: {
        if (WellShown() && !Lit()) {
            if (HintsLeft()) g_eventQueue.PostEvent(EV_OBJECTS_LEFT, nullptr, -1);
        } else {
            Tick();
        }
        return true;
    }
    case EV_LEVEL_ENTERED: HubLevelEntered(); return true;
    // Once the level fade clears, the second-text task panel is built.
    case EV_LEVEL_FADE_CLEARED: OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_SECOND_TEXT); return true;
    case EV_LEVEL_REFRESH: SetUpListedPhase(value); return true;
    case EV_ITEM_TARGET_CLICK: UseCandleOnWell(); return true;
    case EV_CLOSEUP_OPEN:
        if (value == MENU_CHAPTER5_WELL) OpenWell();
        return true;
    case EV_CLOSEUP_CLOSE:
        // Leaving the well returns to ambience 7, switched over 0.1.
        if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->SwitchAmbience(SOUND_CHAPTER5_AMBIENCE7, 0.1f);
        return true;
    case EV_WELL_DOWN_HOVER: HoverControl(true); return true;
    case EV_WELL_UP_HOVER: HoverControl(false); return true;
    case EV_WELL_DOWN_HOLD: HoldControl(true); return true;
    case EV_WELL_UP_HOLD: HoldControl(false); return true;
    case EV_WELL_DOWN_CLICK: ClickControl(true); return true;
    case EV_WELL_UP_CLICK: ClickControl(false); return true;
    case EV_WELL_DESCENT_BRAKE: Brake(true); return true;
    case EV_WELL_ASCENT_BRAKE: Brake(false); return true;
    case EV_WELL_ROPE_CLICK: HangCandle(); return true;
    case EV_WELL_LIT: WellLitAfterFade(); return true;
    // A bonus hint found in the well is first restored to its full picture, then reported with its
    // own value.
    case EV_WELL_BONUS_HINT: {
        auto* component = static_cast<iGUIComponent*>(data);
        if (!component) return true;
        RestoreWellObject(component);
        g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, component, value);
        return true;
    }
    // Swallowed so holding the well backdrop reaches no other handler.
    case EV_WELL_BACKDROP_HOLD: return true;
    default: return false;
    }
}

// Ignored with no hints left or nothing to find. The counted phase uses the base's any-object
// hint, and the listed phase uses the well-aware WellHint.
void cChapter5Game1::RequestHint(void* data, int value) {
    if (!HintsLeft() || m_manager.CountToFind() <= 0) return;
    if ((Progress() & FLAG_LISTED) == 0) {
        OnHintEvent(EV_HINT_ANY, data, value);
        return;
    }
    WellHint(data, value);
}

// Works only while the profile holds the candle. It opens the well with the entry's tag, or with
// the well menu id if the entry is missing.
void cChapter5Game1::UseCandleOnWell() {
    if (!ProfileHolds(kCandleIcon)) return;
    iGUIComponent* entry = kHub.Part(WELL_ENTRY);
    g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, entry, entry ? entry->GetTag() : MENU_CHAPTER5_WELL);
    // The candle stays in the hand.
    g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    // Both the delayed and the queued return are dropped, so no pending copy sends the candle
    // back.
    g_eventQueue.ConsumeEvent(EV_ITEM_RETURNED);
}

// ---------------------------------------------------------------------------------------------
// The phases and the end

void cChapter5Game1::OnFound(cHiddenObject* object, eFoundAt at) {
    // Called at several points of one find, told apart by `at`.
    if (!object) return;
    const cHiddenObject* last = m_manager.GetLastFound();
    // Falls back to the object itself when the manager reports no last find.
    if (!last) last = object;
    // A listed find marks the record before the list is checked.
    if (at == AFTER_SAVE && last->GetGroup() != GROUP_COUNTED) Record().smemdesc = 1;
    // After the panel, the well entry follows whether the well still holds anything to find.
    if (at == AFTER_PANEL) RefreshWellEntry();
}

// The candle row is shown only while the well is dark. A value of 0 (a resumed game) hides the
// counted layer at once, 1 fades its objects out before disabling it, and any other value leaves
// the layer alone.
void cChapter5Game1::SetUpListedPhase(int value) {
    if (Lit()) {
        kHub.Enable(CANDLE, false);
        kHub.Show(CANDLE, false);
        SetWellLit();
    } else {
        kHub.Enable(CANDLE, true);
        kHub.Show(CANDLE, true);
        SetWellDark();
    }
    RefreshExits();

    // A saved list is resumed; a new one is drawn only without one.
    if (!ResumeSelection()) DrawListedPhase();

    cGUIMenu* menu = kHub.Get();
    if (value == 0) {
        if (menu) {
            menu->SetLayerEnabled(LAYER_COUNTED, false);
            menu->SetLayerVisible(LAYER_COUNTED, false);
        }
    } else if (value == 1) {
        // Fades the visible components among ids 100 to 119, a range that covers every counted
        // object.
        for (int id = 100; id <= 119; ++id)
            if (iGUIComponent* c = kHub.Part(id); c && c->IsVisible())
                cSceneMenu::Fade(c, 1.0f, 0.0f, kCountedFadeOut);
        if (menu) menu->SetLayerEnabled(LAYER_COUNTED, false);
    }
    // The list panel is built after the selection exists, so it shows the objects just chosen.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
    RefreshWellEntry();
}

// FORCED[rand() % 6] reads one of its first six entries. The draws are four list objects (given
// the forced id and MAP_PIECE), one from the well group, then five more list objects.
void cChapter5Game1::DrawListedPhase() {
    const int forced = FORCED[rand() % 6];
    m_manager.PickRandom(4, GROUP_LIST, forced, MAP_PIECE, -1, true);
    m_manager.PickRandom(1, GROUP_WELL, -1, -1, -1, false);
    m_manager.PickRandom(5, GROUP_LIST, -1, -1, -1, false);
    // Never the feather and the arrow together: the arrow makes way for one more.
    if (m_manager.IsToFind(FEATHER) && m_manager.IsToFind(ARROW)) {
        m_manager.PickRandom(1, GROUP_LIST, -1, -1, -1, false);
        m_manager.Remove(ARROW);
        if (m_manager.CountToFind() != LISTED) LogErrorWithEvents(kModule, kLineListedCount);
    }
}

// A selection-ending arrival marks completion and holds the end. If the island map is not open,
// Finish runs at once; otherwise closing the map sends it.
bool cChapter5Game1::Arrived(cGUIAnimator* flight) {
    cHiddenObject* object = ArrivingObject(flight);
    if (!object || object->GetGroup() == GROUP_COUNTED) return false;  // the kit's arrival: the phase end
    if (EndsSelection(object)) {
        RunCommonCompletionStep(COMPLETE_MARK, kDesc);
        m_finishHeld = true;
        if (!g_islandMapOpen) OnEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
    }
    // The found-done post goes out for every listed arrival, ending or not.
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight->GetTarget(), -1);
    return true;
}

// The steps run in order: the list panel is hidden, the end layers shown, then the inactive,
// progress and stage steps, with the exits refreshed before the stage step sees them.
void cChapter5Game1::Finish() {
    // Only the end held for the map goes on, once: a map closed during play or closed twice finds
    // nothing held.
    if (!m_finishHeld || !IsCompleted()) return;
    m_finishHeld = false;
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_HIDE);
    OnEvent(EV_HUB_LAYERS, nullptr, 1);
    RunCommonCompletionStep(COMPLETE_INACTIVE, kDesc);
    RunCommonCompletionStep(COMPLETE_PROGRESS, kDesc);
    RefreshExits();
    RunCommonCompletionStep(COMPLETE_STAGE, kDesc);
    // An open well is closed through its close component, using that component's tag, or -1
    // without one.
    if (WellShown()) {
        cGUIMenu* well = cSceneMenu(MENU_CHAPTER5_WELL).Get();
        iGUIComponent* close = well ? well->GetComponent(WELL_CLOSE) : nullptr;
        g_eventQueue.PostEvent(EV_CLOSEUP_CLOSE, close, close ? close->GetTag() : -1);
    }
    // The selection is cleared before the state is saved into the record, and the record is saved
    // before everything else is.
    m_manager.ClearSelection();
    m_manager.SaveState(Record());
    RunCommonCompletionStep(COMPLETE_SAVE_ALL, kDesc);
}

// ---------------------------------------------------------------------------------------------
// The rays

void cChapter5Game1::UpdateRays() {
    // Example: at kRaySpeed 2 a frame time of 0.016 advances the phase by 0.032.
    m_rayPhase += kRaySpeed * g_animationClock.GetFrameTime();
    for (int i = 0; i < RAYS; ++i)
        if (iGUIComponent* ray = kHub.Part(RAY_FIRST + i)) ray->SetAlpha(RayAlpha(m_rayPhase, i));
}

// Per frame: hint scroll, rays, both ropes (down, then up), then the flame and its flicker.
void cChapter5Game1::UpdateScene() {
    UpdateHintScroll();
    UpdateRays();
    MoveRope(true);
    MoveRope(false);
    UpdateFlameAndFlicker();
}

// Leaves no hint pointer or held end behind for the next load; m_rayPhase is kept.
void cChapter5Game1::UnloadScene() {
    m_hintRunning = false;
    m_flicker = false;
    m_finishHeld = false;
    m_hintData = nullptr;
    m_hintObject = nullptr;
    m_hintComponent = nullptr;
}

/*
 * Runs the chapter's first hub as a hidden-object scene in two phases: first the creatures, then a
 * list of ten objects, after which the hub counts as solved and its exits open. The tables below
 * (pictures, object rows, emitters, component rows, exits, kDesc) drive cHiddenObjectScene; the
 * code adds a swinging skeleton, a push that widens its swing, and a light flicker. Activate
 * starts a tick chain that reposts itself with the swing direction and calls StepSwing. Push,
 * allowed only in the second phase, starts a countdown. UpdateScene then grows or decays
 * m_swingFactor, and each tick reads that factor as the swing's amplitude. A solved hub hides its
 * creatures, flickers its two lights, and opens each exit whose games are still unfinished.
 */
#include "game/chapter4/cChapter4Game1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/chapter4Presets.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneFrame.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/play/sparklePreset.h"
#include "game/profiles/cGameProgress.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G1 = cChapter4Game1;

// The scene's own picture folder, given to kDesc as .folder; kEmitters3 holds the shapes that
// every emitter row below takes its points from.
const wchar_t kFolder[] = L"data/chapter4/game1/";
const wchar_t kEmitters3[] = L"data/misc/emitters3";

// The skeleton and its two hotspots hang from here.
const D3DXVECTOR2 kPivot{-0.1428f, 0.5735f};
// The creak is this loud per radian of the swing's amplitude.
constexpr float kCreakPerRadian = 6.0f;
// The push: growth per second at the start of the countdown; the decay's wait, rate and knee.
constexpr float kPushGrowth = 10.0f;
// After a push ends, the factor stays put for 0.5 s and then falls. At or above the knee of 3 it
// falls at the full 5 per second, and the fall slows to nothing as the factor nears 1 (see
// DecayFactor).
constexpr float kDecayWait = 0.5f;
constexpr float kDecayRate = 5.0f;
constexpr float kDecayKnee = 3.0f;

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Back(const wchar_t* path) { return {path, 23}; }
// Back and Always differ only in the number they pass with the path; only UnlessDone adds a load
// condition.
constexpr PictureRow Always(const wchar_t* path) { return {path, 21}; }
// The creatures and the decorations are of no use to a solved hub, which hides them.
constexpr PictureRow UnlessDone(const wchar_t* path) { return {path, 21, LOAD_UNLESS_COMPLETED}; }

// The opossum and the berries are listed among the decorations but load as Always, so a solved hub
// still loads them.
constexpr PictureRow kPictures[] = {
    Back(L"back0.png"), Back(L"back1.png"), Back(L"back2.png"),
    Always(L"fx1.png"), Always(L"fx2.png"), Always(L"bubble.png"), Always(L"mosquito.png"), Always(L"hint.png"),
    Always(L"skeleton.png"), Always(L"overlay0.png"), Always(L"overlay1.png"),
    // Decorations.
    UnlessDone(L"panther.png"), UnlessDone(L"sandal0.png"), UnlessDone(L"sandal1.png"), UnlessDone(L"star0.png"),
    UnlessDone(L"squirel.png"), UnlessDone(L"sarm.png"), Always(L"opossum.png"), Always(L"berries.png"),
    // The objects of the list.
    Always(L"caterpillar.png"), Always(L"cross.png"), Always(L"scorpion.png"), Always(L"mushroom.png"),
    Always(L"iguana.png"), Always(L"finger.png"), Always(L"harec.png"), Always(L"hareu.png"), Always(L"gant.png"),
    Always(L"ladderc.png"), Always(L"ladderu.png"), Always(L"hmc.png"), Always(L"hmu.png"), Always(L"quiver.png"),
    Always(L"ssc.png"), Always(L"ssu.png"), Always(L"sabrec.png"), Always(L"sabreu.png"), Always(L"medallionc.png"),
    Always(L"medallionu.png"), Always(L"clover.png"), Always(L"boar.png"), Always(L"sharkc.png"),
    Always(L"sharku.png"), Always(L"cskull.png"), Always(L"snowdrop.png"), Always(L"frog.png"),
    Always(L"gspider.png"), Always(L"rmask.png"), Always(L"chilic.png"), Always(L"chiliu.png"), Always(L"jaws.png"),
    Always(L"vclawc.png"), Always(L"vclawu.png"), Always(L"acorn.png"), Always(L"acorn1.png"), Always(L"nutc.png"),
    Always(L"nutu.png"), Always(L"quartzc.png"), Always(L"quartzu.png"), Always(L"wormc.png"), Always(L"wormu.png"),
    // The creatures.
    UnlessDone(L"bat0.png"), UnlessDone(L"crow.png"), UnlessDone(L"dragonfly.png"), UnlessDone(L"falcon.png"),
    UnlessDone(L"owlc.png"), UnlessDone(L"owlu.png"), UnlessDone(L"butterfly0.png"), UnlessDone(L"butterfly1.png"),
    UnlessDone(L"bat1.png"), UnlessDone(L"vulturec.png"), UnlessDone(L"vultureu.png"), UnlessDone(L"toucan.png"),
    UnlessDone(L"gargoyle.png"), UnlessDone(L"dragonfly1.png"), UnlessDone(L"insect0.png"),
};

// Only the skeleton's creak is loaded here; SwingTick restarts it with a volume taken from the
// swing's width.
constexpr int kSounds[] = {SOUND_JUNGLE_SKELETON};

// ---- hidden objects ----

constexpr ObjectRow Creature(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Every creature shares GROUP_CREATURE and LAYER_CREATURES, so PickSecondSelection and
    // OnHubMode can hide them all by their layer. The first phase counts them by that group, and
    // Arrived leaves their arrivals to the kit.
    return ObjectRow{.id = id, .group = G1::GROUP_CREATURE, .layer = G1::LAYER_CREATURES, .picture = picture,
                     .found = found, .at = at};
}
// Named rows carry a list name and a group, which PickRandom and the second phase count. They set
// no layer of their own, unlike creatures.
constexpr ObjectRow Named(int id, int group, const wchar_t* name, const wchar_t* picture, const wchar_t* found,
                          Point at) {
    return ObjectRow{.id = id, .group = group, .picture = picture, .found = found, .name = name, .at = at};
}
// Both pieces take group 0 and the name "nut" and are tied to the G1::NUT row. The last PickRandom
// in PickSecondSelection passes NUT.
constexpr ObjectRow NutPiece(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    return Piece(Named(id, 0, L"nut", picture, found, at), G1::NUT);
}

// Each object array is one row of kRows, so its objects sit at that row's place among the
// pictures. kPool comes before the opossum, kPoolAfterDecorations after the berries, and
// kPoolLate, kCreaturesLate and kClaw after the skeleton's hotspots.
constexpr ObjectRow kPool[] = {
    Named(200, 5, L"caterpillar", L"caterpillar.png", nullptr, {-0.31f, 0.46f}),
    Named(201, 6, L"cross", L"cross.png", nullptr, {0.47f, 0.46f}),
};
constexpr ObjectRow kPoolAfterDecorations[] = {
    Highlighted(Named(205, 4, L"mushroom", L"mushroom.png", nullptr, {0.60f, -0.19f})),
    Named(209, 5, L"hare", L"harec.png", L"hareu.png", {0.34f, 0.33f}),
    Named(210, 5, L"gant", L"gant.png", nullptr, {0.08f, 0.33f}),
    Highlighted(WithHint(Named(211, 4, L"staircase", L"ladderc.png", L"ladderu.png", {-0.40f, 0.10f}),
                         {-0.1738f, 0.0618f})),
    Highlighted(WithHint(Named(2111, 4, L"hm", L"hmc.png", L"hmu.png", {-0.12f, 0.10f}), {-0.1087f, 0.0933f})),
    Named(212, 5, L"quiver", L"quiver.png", nullptr, {0.47f, 0.33f}),
    Named(213, 5, L"ss", L"ssc.png", L"ssu.png", {0.08f, 0.46f}),
    Named(214, 5, L"sabre", L"sabrec.png", L"sabreu.png", {0.21f, 0.07f}),
    Named(215, 6, L"medallion", L"medallionc.png", L"medallionu.png", {0.21f, 0.33f}),
    Named(216, 6, L"clover", L"clover.png", nullptr, {0.34f, 0.20f}),
    Named(217, 5, L"boar", L"boar.png", nullptr, {0.08f, 0.20f}),
    WithHint(Named(218, 5, L"shark", L"sharkc.png", L"sharku.png", {0.58f, -0.40f}), {0.6274f, -0.46f}),
    Named(219, 5, L"cskull", L"cskull.png", nullptr, {0.21f, 0.20f}),
    Named(220, 6, L"snowdrop", L"snowdrop.png", nullptr, {0.47f, 0.07f}),
    Named(222, 5, L"frog", L"frog.png", nullptr, {0.60f, 0.07f}),
    WithHint(Named(223, 5, L"gspider", L"gspider.png", nullptr, {0.62f, 0.34f}), {0.6928f, 0.3329f}),
    Named(224, 5, L"rmask", L"rmask.png", nullptr, {-0.44f, -0.06f}),
    Named(225, 5, L"chili", L"chilic.png", L"chiliu.png", {-0.31f, -0.06f}),
    Named(226, 5, L"jaws", L"jaws.png", nullptr, {-0.44f, -0.19f}),
    Named(G1::NUT, 5, L"nut", L"acorn.png", nullptr, {-0.05f, -0.19f}),
    Highlighted(NutPiece(229, L"acorn1.png", nullptr, {0.21f, -0.19f})),
    NutPiece(2299, L"nutc.png", L"nutu.png", {-0.05f, -0.06f}),
    Named(230, 6, L"quartz", L"quartzc.png", L"quartzu.png", {0.08f, -0.06f}),
    Named(231, 6, L"earthworm", L"wormc.png", L"wormu.png", {-0.18f, -0.19f}),
};
// Scorpion, iguana and finger are listed after the skeleton's overlays in kRows, later than the
// rest of the pool.
constexpr ObjectRow kPoolLate[] = {
    Named(204, 5, L"scorpion", L"scorpion.png", nullptr, {0.47f, -0.19f}),
    WithHint(Named(206, 5, L"iguana", L"iguana.png", nullptr, {-0.05f, -0.32f}), {-0.0115f, -0.4426f}),
    Named(208, 5, L"finger", L"finger.png", nullptr, {0.08f, -0.32f}),
};
// The claw row comes last among the objects in kRows, just before the sarm decoration.
constexpr ObjectRow kClaw[] = {
    WithHint(Named(227, 5, L"vclaw", L"vclawc.png", L"vclawu.png", {-0.27f, -0.33f}), {-0.2232f, -0.3849f}),
};

// The nine creatures of kRows' first creature row; kCreaturesAfterHint follows the bonus spot and
// kCreaturesLate follows the skeleton.
constexpr ObjectRow kCreatures[] = {
    Creature(300, L"bat0.png", nullptr, {-0.44f, 0.33f}),
    Creature(302, L"dragonfly.png", nullptr, {0.47f, -0.32f}),
    Creature(303, L"falcon.png", nullptr, {-0.44f, 0.20f}),
    Creature(304, L"owlc.png", L"owlu.png", {0.34f, -0.19f}),
    Creature(305, L"butterfly0.png", nullptr, {-0.31f, 0.33f}),
    Creature(306, L"butterfly1.png", nullptr, {0.60f, 0.46f}),
    Creature(307, L"bat1.png", nullptr, {-0.31f, 0.20f}),
    Creature(308, L"vulturec.png", L"vultureu.png", {0.60f, 0.20f}),
    Creature(309, L"toucan.png", nullptr, {-0.18f, -0.06f}),
};
constexpr ObjectRow kCreaturesAfterHint[] = {
    Creature(311, L"dragonfly1.png", nullptr, {0.34f, -0.06f}),
    Creature(312, L"insect0.png", nullptr, {-0.31f, -0.19f}),
};
constexpr ObjectRow kCreaturesLate[] = {
    Creature(301, L"crow.png", nullptr, {0.08f, -0.19f}),
    Creature(310, L"gargoyle.png", nullptr, {0.21f, -0.06f}),
};

// ---- emitters (shape emitters on the points of data/misc/emitters3) ----

D3DXVECTOR2 V(Point p) { return D3DXVECTOR2(p.x, p.y); }

// Bubbles: life 1-1.2 s, fades 0.3 / 0.3, drawn with normal blending.
EmitterSpec Bubbles(Point endSize, Point lowest, Point highest, int rate, float colour = 1.0f) {
    // One grey level fills all three colour fields, so passing 0.3 gives dimmer bubbles than the
    // default 1.0.
    const D3DXVECTOR2 c(colour, colour);
    return EmitterSpec{L"bubble.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.2f}, {0.003f, 0.004f}, V(endSize),
                       V(lowest),     V(highest),   {0.3f, 0.3f}, 0.0f,         rate,             0,
                       c,             c,            c,            256,          true};
}

// Spec i goes with kBubbleRows[i] and emitter component 2000 + i. The shape sections run 61, 62,
// 60, 63, 64, so the third and brightest-rated spec (rate 20) uses emitter60.
const EmitterSpec kBubbleSpecs[] = {
    Bubbles({0.016f, 0.018f}, {-0.003f, 0.0f}, {0.003f, 0.001f}, 10),
    Bubbles({0.017f, 0.022f}, {-0.003f, 0.0f}, {0.003f, 0.0015f}, 10),
    Bubbles({0.017f, 0.028f}, {-0.003f, 0.001f}, {0.003f, 0.002f}, 20),
    Bubbles({0.017f, 0.028f}, {-0.003f, 0.001f}, {0.003f, 0.002f}, 10, 0.3f),
    Bubbles({0.02f, 0.033f}, {-0.003f, 0.001f}, {0.003f, 0.003f}, 12),
};
// One sparkle per exit. kExits lists each one beside its hotspot, so it belongs to the exit it
// marks.
const EmitterSpec kIssSparklePreset =
    SparklePreset({0.015f, 0.025f}, {0.025f, 0.03f}, {0.001f, -0.001f}, {0.006f, 0.001f}, 8);
const EmitterSpec kGame2SparklePreset =
    SparklePreset({0.012f, 0.02f}, {0.021f, 0.025f}, {0.001f, -0.001f}, {0.006f, 0.001f}, 8);
const EmitterSpec kGame3SparklePreset =
    SparklePreset({0.018f, 0.029f}, {0.03f, 0.034f}, {-0.001f, 0.001f}, {0.001f, 0.006f}, 11);
const EmitterRow kBubbleRows[] = {
    {.preset = &kBubbleSpecs[0], .shapeFile = kEmitters3, .shapeSection = L"emitter61"},
    {.preset = &kBubbleSpecs[1], .shapeFile = kEmitters3, .shapeSection = L"emitter62"},
    {.preset = &kBubbleSpecs[2], .shapeFile = kEmitters3, .shapeSection = L"emitter60"},
    {.preset = &kBubbleSpecs[3], .shapeFile = kEmitters3, .shapeSection = L"emitter63"},
    {.preset = &kBubbleSpecs[4], .shapeFile = kEmitters3, .shapeSection = L"emitter64"},
};
// Each sparkle and the mosquitoes use their own section of the same shape file, emitter65 to
// emitter69, skipping 68.
const EmitterRow kIssSparkle{.preset = &kIssSparklePreset, .shapeFile = kEmitters3, .shapeSection = L"emitter65"};
const EmitterRow kGame2Sparkle{.preset = &kGame2SparklePreset, .shapeFile = kEmitters3, .shapeSection = L"emitter66"};
const EmitterRow kGame3Sparkle{.preset = &kGame3SparklePreset, .shapeFile = kEmitters3, .shapeSection = L"emitter67"};
const EmitterRow kMosquitoes{.preset = &chapter4presets::kMosquito, .shapeFile = kEmitters3, .shapeSection = L"emitter69"};

// ---- the scene menu ----

constexpr ComponentSpec SkeletonBody() {
    // The body starts disabled and is enabled by PickSecondSelection, so it answers only in the
    // second phase. A click posts the push and hovering posts the hover event. Holding the button
    // posts the hover event again, so the hover and hand cursor keep being posted while it is
    // held.
    ComponentSpec row = Disabled(Hotspot(G1::SKELETON_BODY, 1014, {-0.255f, 0.2567f}, {0.25f, 0.33f},
                                         EV_JUNGLE_SKELETON_PUSH, EV_JUNGLE_SKELETON_HOVER));
    row.hold = EV_JUNGLE_SKELETON_HOVER;
    return row;
}
// Decorations go on layer 0, which kDesc lists in both hubHideLayers and hubFadeLayers.
constexpr ComponentSpec Decoration(int id, const wchar_t* picture, Point at) { return Picture(id, 0, picture, at); }

// The two lights start at alpha 0 (Alpha0) and get alpha only from UpdateFlicker. The skeleton
// picture, SkeletonBody and the sink hotspot are the three parts SwingTick rotates together around
// kPivot. Both hotspots are disabled here until the second phase.
const ComponentRow kRows[] = {
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.base = Alpha0(Picture(G1::LIGHT_A, 1000, L"fx1.png", {-0.485f, 0.577f}))},
    {.base = Alpha0(Picture(G1::LIGHT_B, 1000, L"fx2.png", {0.2f, 0.577f}))},
    Emitter(2000, KIND_SHAPE, 1000, &kBubbleRows[0]),
    Emitter(2001, KIND_SHAPE, 1000, &kBubbleRows[1]),
    Emitter(2002, KIND_SHAPE, 1000, &kBubbleRows[2]),
    Emitter(2003, KIND_SHAPE, 1000, &kBubbleRows[3]),
    Emitter(2004, KIND_SHAPE, 1000, &kBubbleRows[4]),
    Emitter(G1::ISS_SPARKLE, KIND_SHAPE, 1000, &kIssSparkle),
    Emitter(G1::GAME2_SPARKLE, KIND_SHAPE, 1000, &kGame2Sparkle),
    Emitter(G1::GAME3_SPARKLE, KIND_SHAPE, 1000, &kGame3Sparkle),
    {.base = HubExit(G1::ISS_EXIT, {0.1135f, 0.0731f}, {0.25f, 0.18f}, EV_CHAPTER4_GO_ISS, 6)},
    {.base = HubExit(G1::GAME2_EXIT, {-0.4272f, 0.2752f}, {0.16f, 0.2f}, EV_CHAPTER4_GO_GAME2, 1)},
    {.base = HubExit(G1::GAME3_EXIT, {0.1751f, -0.281f}, {0.3f, 0.21f}, EV_CHAPTER4_GO_GAME3, 2)},
    {.base = Decoration(100, L"panther.png", {0.21f, -0.32f})},
    {.base = Decoration(101, L"sandal0.png", {0.47f, -0.06f})},
    {.base = Decoration(102, L"sandal1.png", {-0.44f, -0.32f})},
    {.base = Decoration(103, L"star0.png", {-0.44f, 0.46f})},
    {.base = Decoration(104, L"squirel.png", {0.34f, 0.46f})},
    {.objects = kPool},
    {.base = Decoration(202, L"opossum.png", {0.47f, 0.20f})},
    {.base = Decoration(203, L"berries.png", {0.60f, -0.06f})},
    {.objects = kPoolAfterDecorations},
    {.objects = kCreatures},
    Emitter(G1::MOSQUITOES, KIND_SHAPE, 1000, &kMosquitoes),
    {.base = Hit(Picture(G1::BONUS_SPOT, BONUS_SPOT_LAYER_GAME0, L"hint.png", {0.2338f, 0.5052f}),
                 {0.2338f, 0.5052f, 0.332f, 0.4051f})},
    {.objects = kCreaturesAfterHint},
    {.base = Unfiltered(Picture(G1::SKELETON, 1000, L"skeleton.png", {-0.2579f, 0.5196f})), .states = kRenderSmoke},
    {.base = Picture(501, 1000, L"overlay0.png", {-0.05f, -0.46f})},
    {.base = SkeletonBody()},
    {.base = Picture(503, 1000, L"overlay1.png", {0.21f, -0.46f})},
    {.base = Disabled(Hotspot(G1::SKELETON_SINK, 1014, {-0.1559f, 0.3964f}, {0.085f, 0.13f}, EV_JUNGLE_SKELETON_SINK, 0))},
    {.objects = kPoolLate},
    {.objects = kCreaturesLate},
    {.objects = kClaw},
    {.base = Decoration(105, L"sarm.png", {-0.44f, -0.45f})},
};

// An exit opens while a game behind it is unsolved.
constexpr ExitRow kExits[] = {
    {.hotspot = G1::ISS_EXIT, .emitters = Ids(G1::ISS_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX)},
    {.hotspot = G1::GAME2_EXIT, .emitters = Ids(G1::GAME2_SPARKLE), .openWhileAnyUnfinished = Ids(CHAPTER4_GAME2_INDEX)},
    {.hotspot = G1::GAME3_EXIT, .emitters = Ids(G1::GAME3_SPARKLE), .openWhileAnyUnfinished = Ids(CHAPTER4_GAME3_INDEX)},
};

// The HUD's posts and the scene shown; the scene's own set-up (music, the phase or the hub) and the
// found bonus spots; Activate then starts the swing, the loops and the exits.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE, ANNOUNCE_BACK,  ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// The first phase asks for all G1::CREATURES creatures, and the second for 10 objects, with group
// 5 given as its group. FLAG_OBJECTS in the progress marks the second phase: SetUpFromState, Push
// and the sink hotspot all test it. .music's two tracks are what the base StartMusic plays for an
// unsolved hub.
constexpr cSceneDesc kDesc{
    .kind = SCENE_FIRST_HUB,
    .chapter = CHAPTER4_INDEX,
    .game = CHAPTER4_GAME1_INDEX,
    .cartridge = CART_CHAPTER4_GAME1,
    .menu = MENU_CHAPTER4_GAME1,
    .folder = kFolder,
    .archive = L"data/pak/game41.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 0,
    .panel = 0,
    .hudMode = 0,
    .back = 0,
    .stays = true,
    .music = {.tracks = {300104, 300105, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER4_AMBIENCE_HUB,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .phases = {{.count = G1::CREATURES, .group = G1::GROUP_CREATURE}, {.count = 10, .group = 5}},
    .phaseBit = G1::FLAG_OBJECTS,
    .panelAfterFind = PANEL_LIST_IN_TWO,
    .answersIdle = false,
    .bonusSpot = G1::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.45f},
            .textPosition = {-0.761f, 0.09f},
            .secondTextSize = {0.26f, 0.45f},
            .secondTextPosition = {-0.761f, 0.09f},
            .counterY = -0.2069f},
    .hubHideLayers = Ids(1, 0),
    .hubFadeLayers = Ids(0),
    .rows = kRows,
};

// The hub's menu by id. Every Part, Enable, Sparkle and SetAlpha call in this file goes through
// it.
constexpr cSceneMenu kScene{MENU_CHAPTER4_GAME1};

}  // namespace

// The exit table is bound to chapter 4. EnableOpenRows checks each row's game indexes against that
// chapter's records, so the second hub's exit stays open while any of games 3, 4 or 5 is
// unfinished.
cChapter4Game1::cChapter4Game1() : cHiddenObjectScene(kDesc), m_exits(CHAPTER4_INDEX, kExits) {}

cChapter4Game1::~cChapter4Game1() = default;

const cSceneDesc& cChapter4Game1::Desc() { return kDesc; }
std::span<const ExitRow> cChapter4Game1::Exits() { return kExits; }

// ---------------------------------------------------------------------------------------------
// The swing, the push and the light, as numbers

cChapter4Game1::SwingStep cChapter4Game1::StepSwing(float& progress, int& lastCreak, float factor, float dt, int d) {
    // progress runs from 0 to 1 over one half swing. SWING_SPEED sets how many half swings pass
    // per second.
    progress += SWING_SPEED * dt;
    const float amplitude = factor * SWING_BASE;
    // The two ends mirror each other: factor 2 gives start 2·SWING_BASE and end −2·SWING_BASE,
    // each clamped to ±SWING_LIMIT.
    const float start = std::clamp(amplitude, -SWING_LIMIT, SWING_LIMIT);
    const float end = std::clamp(-amplitude, -SWING_LIMIT, SWING_LIMIT);
    float creak = -1.0f;
    // Once per half swing, at its middle.
    if (progress >= 0.5f && d != lastCreak) {
        // The volume grows with the clamped start angle and is capped at 1. A start of 0.1 rad
        // gives 0.6, and any start from 1/6 rad up gives 1. lastCreak = d lets each half swing
        // creak only once, even though every later tick also passes 0.5.
        creak = std::min(1.0f, kCreakPerRadian * std::fabs(start));
        lastCreak = d;
    }
    int next = d;
    if (progress >= 1.0f) {
        progress = 1.0f;
        // The direction flips at the end of a half swing. The first tick's −1 and a 0 both lead to
        // 1, and 1 leads to 0, so after the first half swing the chain alternates 1 and 0.
        next = d <= 0 ? 1 : 0;
    }
    // Ease first and then mirror for d == 1, so direction 1 runs from end back to start while 0
    // and −1 run from start to end. progress is reset after f is taken, so the last tick of a half
    // swing still lands exactly on its end.
    float f = EaseValue(progress, EASE_QUAD_IN_OUT_B, 1.0f);
    if (d == 1) f = 1.0f - f;
    if (next != d) progress = 0.0f;
    return SwingStep{(1.0f - f) * start + f * end, next, creak};
}

float cChapter4Game1::PushFactor(float factor, float countdown, float dt) {
    // A full countdown (share 1) at dt 0.02 adds 0.2 to the factor, and half the countdown adds
    // 0.05. The growth fades to nothing as the countdown runs out.
    const float share = countdown / PUSH_SECONDS;
    return factor + kPushGrowth * share * share * dt;
}

float cChapter4Game1::DecayFactor(float factor, float decaySeconds, float dt) {
    if (decaySeconds <= kDecayWait) return factor;
    // y is 0 from factor 3 upward and 1 at factor 1. At dt 0.02, factor 3 loses 0.1, factor 2
    // loses 0.025 (y 0.5), and factor 1.5 loses 0.00625 (y 0.75).
    const float y = std::max(0.0f, (kDecayKnee - factor) / 2.0f);
    factor -= kDecayRate * (1.0f - y) * (1.0f - y) * dt;
    // The factor never drops under 1 here, so the skeleton keeps at least its base swing.
    return factor <= 1.0f ? 1.0f : factor;
}

float cChapter4Game1::FlickerAlpha(float t) {
    // At t = 0 the sum is 0.3 + 0.1 + 0.075 + 0.025 + 0.1725 = 0.6725. The sum can never exceed
    // 0.8725, so the clamp can only cut off the lower end.
    const float alpha = 0.1f * ((std::sin(10.0f * t) + 1.0f) + (std::cos(2.0f * t) + 1.0f)) +
                        0.05f * (std::cos(5.0f * t) + 1.0f) + 0.075f * (std::sin(20.0f * t) + 1.0f) +
                        0.025f * (std::sin(50.0f * t) + 1.0f) + 0.15f * (std::cos(2.0f * t) + 0.15f);
    // A component's alpha lies in 0 to 1.
    return std::clamp(alpha, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter4Game1::BuildScene() {
    // The same numbers from 500000 up are used for other scenes' own events in Chapter4Ids.h; the
    // hub takes these four through its kit.
    for (int id : {EV_JUNGLE_SWING_TICK, EV_JUNGLE_SKELETON_PUSH, EV_JUNGLE_SKELETON_HOVER, EV_JUNGLE_SKELETON_SINK})
        m_kit.Own(id);
    // The mosquitoes take the pictures' point filter and are drawn three quarters opaque.
    if (iGUIComponent* mosquitoes = kScene.Part(MOSQUITOES)) {
        mosquitoes->SetFilter(D3DTEXF_POINT);
        mosquitoes->SetAlpha(0.75f);
    }
}

void cChapter4Game1::ResetMembers() {
    // A copy of IsCompleted taken at reset. UpdateScene tests this copy, not IsCompleted, to
    // decide whether the lights flicker, and Solve does not change it.
    m_hubSolved = IsCompleted();
    // lastCreak starts at 0 while the first tick carries −1, so the first half swing creaks.
    m_lastCreak = 0;
    m_swingAngle = 0.0f;
    m_swingTimer.Reset();
    m_pushCountdown.Reset();
    m_decayTimer.Reset();
    m_flickerTimer.Reset();
    m_swingProgress = 0.0f;
}

void cChapter4Game1::StartMusic() {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    // A solved hub plays only the hub ambience: all six track slots are −1, and the base
    // StartMusic is skipped.
    if (IsCompleted()) {
        if (sound)
            sound->PlayMusicScene(cMusicScene(-1, -1, -1, -1, -1, -1, SOUND_CHAPTER4_AMBIENCE_HUB, MUSIC_PROFILE_LEVEL));
        return;
    }
    // An unsolved hub plays kDesc's tracks through the base. The ambience-only scene is then
    // handed to SetDeferredScene instead of being played at once.
    cHiddenObjectScene::StartMusic();
    if (sound)
        sound->SetDeferredScene(cMusicScene(-1, -1, -1, -1, -1, -1, SOUND_CHAPTER4_AMBIENCE_HUB, MUSIC_PROFILE_LEVEL));
}

void cChapter4Game1::SetUpFromState() {
    if (IsCompleted()) {
        // In a solved hub the hub layers come before the music, and the phase set-up below is
        // skipped.
        OnEvent(EV_HUB_LAYERS, nullptr, 0);
        StartMusic();
        return;
    }
    StartMusic();
    // The second phase was already reached, so the level is refreshed instead of choosing a first
    // selection.
    if (Progress() & FLAG_OBJECTS) {
        OnEvent(EV_LEVEL_REFRESH, nullptr, 0);
        return;
    }
    // A saved selection is resumed if there is one; a new first selection is picked only when
    // there is none.
    if (!ResumeSelection()) PickFirstSelection();
}

void cChapter4Game1::Activate() {
    cHiddenObjectScene::Activate();
    // A tick chain of an earlier Activate ends here: one chain swings the skeleton.
    g_eventQueue.CancelDelayedEvent(EV_JUNGLE_SWING_TICK);
    // The chain starts with direction −1, so the first half swing runs from start to end. No delay
    // is passed, unlike the reposts in SwingTick.
    m_kit.PostSelf(EV_JUNGLE_SWING_TICK, nullptr, -1);
    kScene.Sparkle(MOSQUITOES, true);
    for (int id = BUBBLES_FIRST; id <= BUBBLES_LAST; ++id) kScene.Sparkle(id, true);
    EnableExits();
}

void cChapter4Game1::EnableExits() {
    // Exits open only on a solved hub. Solve calls this again after its completion steps.
    if (!IsCompleted()) return;
    m_exits.EnableOpenRows(MENU_CHAPTER4_GAME1);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter4Game1::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    // Arrived returns false for creatures, leaving the kit to end the first phase.
    case EV_OBJECT_ARRIVED: return Arrived(static_cast<cGUIAnimator*>(data));
    case EV_LEVEL_ENTERED: HubLevelEntered(); return true;
    case EV_LEVEL_FADE_CLEARED: OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_SECOND_TEXT); return true;
    // Idle is swallowed; kDesc also sets answersIdle to false.
    case EV_IDLE: return true;
    case EV_JUNGLE_SWING_TICK: SwingTick(value); return true;
    case EV_JUNGLE_SKELETON_PUSH: Push(); return true;
    case EV_JUNGLE_SKELETON_HOVER:
        // The hotspot itself, not the event's data: a stale post may carry none.
        if (iGUIComponent* body = kScene.Part(SKELETON_BODY)) {
            g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, body, body->GetTag());
            g_eventQueue.PostEvent(EV_CURSOR_HAND, body, body->GetTag());
        }
        return true;
    case EV_JUNGLE_SKELETON_SINK:
        // In the second phase a click on the sink hotspot shows the same block as Push, but it
        // does not start a push.
        if (Progress() & FLAG_OBJECTS)
            if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
        return true;
    default: return false;
    }
}

int cChapter4Game1::HintMode() const { return InSecondPhase() ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

// ---------------------------------------------------------------------------------------------
// The phases and the end

void cChapter4Game1::PickSecondSelection() {
    // The creatures are no longer needed, and the skeleton's two hotspots become clickable for the
    // push.
    kScene.HideAndDisableLayer(LAYER_CREATURES);
    kScene.Enable(SKELETON_BODY, true);
    kScene.Enable(SKELETON_SINK, true);
    if (!ResumeSelection()) {
        // When nothing is resumed, four random picks fill the list. Their first arguments add up
        // to 10, the second phase's count in kDesc, and their second arguments are the pool groups
        // 6, 5, 4 and 5.
        m_manager.PickRandom(1, 6, -1, -1, -1, true);
        m_manager.PickRandom(4, 5, -1, -1, -1, false);
        m_manager.PickRandom(1, 4, -1, -1, -1, false);
        m_manager.PickRandom(4, 5, NUT, -1, -1, false);
    }
    // The list is built after the pick or the resume, so it shows whichever selection is now
    // current.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

bool cChapter4Game1::Arrived(cGUIAnimator* flight) {
    cHiddenObject* object = ArrivingObject(flight);
    if (!object || object->GetGroup() == GROUP_CREATURE) return false;  // the kit's arrival: the phase end
    // Solve runs before the found notice is posted, so the completion steps come before the found
    // item's own follow-up.
    if (EndsSelection(object)) Solve();
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight->GetTarget(), -1);
    return true;
}

void cChapter4Game1::Solve() {
    // The completion steps run in this order; EnableExits below depends on them, since it does
    // nothing until IsCompleted holds.
    RunCommonCompletionStep(COMPLETE_MARK, kDesc);
    RunCommonCompletionStep(COMPLETE_INACTIVE, kDesc);
    RunCommonCompletionStep(COMPLETE_PROGRESS, kDesc);
    RunCommonCompletionStep(COMPLETE_STAGE, kDesc);
    // The hub mode comes through the queue, after the stage-completed notice.
    g_eventQueue.PostEvent(EV_HUB_LAYERS, nullptr, 1);
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_HIDE);
    EnableExits();
    // The finished selection is cleared before the manager's state is saved, so the record keeps
    // no selection to resume.
    m_manager.ClearSelection();
    m_manager.SaveState(Record());
    RunCommonCompletionStep(COMPLETE_SAVE_ALL, kDesc);
}

void cChapter4Game1::OnHubMode(int /*value*/) {
    // In hub mode the skeleton no longer takes clicks and the creature layer stays hidden.
    kScene.Enable(SKELETON_BODY, false);
    kScene.Enable(SKELETON_SINK, false);
    kScene.HideAndDisableLayer(LAYER_CREATURES);
}

// ---------------------------------------------------------------------------------------------
// The skeleton and the light

void cChapter4Game1::SwingTick(int d) {
    m_swingTimer.Update();
    const SwingStep step = StepSwing(m_swingProgress, m_lastCreak, m_swingFactor, m_swingTimer.GetFrameTime(), d);
    // A negative volume means no creak is due on this tick.
    if (step.creakVolume >= 0.0f) RestartSfx(SOUND_JUNGLE_SKELETON, step.creakVolume);
    m_swingAngle = step.angle;
    const D3DXVECTOR2 pivot = kPivot;
    // All three parts turn by the same angle around the same pivot, so the hotspots follow the
    // picture.
    for (int id : {SKELETON, SKELETON_BODY, SKELETON_SINK})
        if (iGUIComponent* c = kScene.Part(id)) c->SetRotationAround(m_swingAngle, pivot);
    // The tick reposts itself with the next direction, delayed by SWING_TICK. Activate cancels any
    // earlier chain, so only one chain runs.
    m_kit.PostSelf(EV_JUNGLE_SWING_TICK, nullptr, step.next, SWING_TICK);
}

void cChapter4Game1::Push() {
    // Before the second phase the skeleton cannot be pushed.
    if ((Progress() & FLAG_OBJECTS) == 0) return;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // The click goes no further (the HUD hides the block again in its next update).
    if (gui) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    if (iGUIComponent* body = kScene.Part(SKELETON_BODY))
        g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, body, body->GetTag());
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    // A push runs its course; a click during it does not prolong it.
    if (m_pushCountdown.GetElapsed() <= 0.0f) m_pushCountdown.SetElapsed(m_pushDuration);
}

void cChapter4Game1::UpdatePush() {
    // The countdown runs down each update. While it is still at or above 0 the swing grows, and a
    // countdown of exactly 0 still counts here.
    m_pushCountdown.UpdateCountdown();
    const float countdown = m_pushCountdown.GetElapsed();
    if (countdown >= 0.0f) {
        m_swingFactor = PushFactor(m_swingFactor, countdown, m_pushCountdown.GetFrameTime());
        // The decay timer is held at 0 during a push, so the 0.5 s wait in DecayFactor starts only
        // when the push ends.
        m_decayTimer.Reset();
        return;
    }
    m_decayTimer.Update();
    m_swingFactor = DecayFactor(m_swingFactor, m_decayTimer.GetElapsed(), m_decayTimer.GetFrameTime());
}

void cChapter4Game1::UpdateFlicker() {
    m_flickerTimer.Update();
    m_flickerAlpha = FlickerAlpha(m_flickerTimer.GetElapsed());
    // Both lights get the same alpha on every update, so they flicker in step.
    for (int id : {LIGHT_A, LIGHT_B})
        kScene.SetAlpha(id, m_flickerAlpha);
}

void cChapter4Game1::UpdateScene() {
    UpdatePush();
    // The push and the decay run on every update, while the flicker runs only for a hub that was
    // already solved when its members were last reset.
    if (m_hubSolved) UpdateFlicker();
}

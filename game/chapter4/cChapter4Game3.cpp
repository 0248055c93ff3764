/*
 * Chapter 4's third level: a hidden-object scene whose first phase counts fish and whose second
 * phase lists ten named objects, plus a gravestone close-up holding a sliding-stone mosaic. Clicks
 * select two of the nine stones; a later EV_STONE_SWAP animates their exchange and saves every
 * stone's slot in the record's genPurpose list. EV_STONE_MOVED ends the exchange and checks
 * whether each stone is home; if so, EV_MOSAIC_SOLVED fades the stones out one by one and fades
 * the jolly roger in, and EV_MOSAIC_CLEARED makes it findable. m_state (ARRANGING, EXCHANGING,
 * REVEALING, SOLVED) decides which of these events take effect. BuildScene must fill g_mosaicSlots
 * before any stone is placed or swapped.
 */
#include "game/chapter4/cChapter4Game3.h"

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/chapter4Presets.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cGameProgress.h"
#include "platform/crt.h"

using namespace menutables;
using namespace scenerows;

// Centres of the nine slots, indexed by slot rather than by stone. BuildScene fills them, and
// PlaceStones and SwapStones read them.
D3DXVECTOR2 g_mosaicSlots[9];

namespace {

using G3 = cChapter4Game3;

// Folder of the level's pictures, the sparkle's picture and the file that holds the shape
// emitters' points.
const wchar_t kFolder[] = L"data/chapter4/game3/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kEmitters4[] = L"data/misc/emitters4";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter4Game3";
// Line numbers reported by LogErrorWithEvents: a missing found hint, a rejected saved slot list
// and a third selected stone.
constexpr int kLineFoundHintMissing = 512;
constexpr int kLineStoneSlots = 604;
constexpr int kLineThirdStone = 655;

// The close-up's view point, where a hint points while it is closed, and where it points inside.
constexpr Point kRogerView{0.3108f, -0.205f};
// The hint's target while the close-up is open; OpenCloseUp sets it, and closing the close-up
// restores kRogerView.
constexpr Point kRogerInside{0.135f, 0.0f};
// The stones are tinted while hovered and while selected.
constexpr int kHoverTint[3] = {128, 255, 255};
// RGB values given to SetColor255; UpdateScene returns an idle stone to white.
constexpr int kSelectTint[3] = {100, 230, 255};

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path) { return {path, 21}; }
// The fish are of no use once the level is completed: their layer stays hidden.
constexpr PictureRow Fish(const wchar_t* path) { return {path, 21, LOAD_UNLESS_COMPLETED}; }

// Fish rows carry LOAD_UNLESS_COMPLETED, so a completed level skips loading them, while every
// other picture is always read.
constexpr PictureRow kPictures[] = {
    Always(L"back0.png"), Always(L"back1.png"), Always(L"back2.png"), Always(L"gravestone.png"),
    Always(L"stone0.png"), Always(L"stone1.png"), Always(L"stone2.png"), Always(L"stone3.png"),
    Always(L"stone4.png"), Always(L"stone5.png"), Always(L"stone6.png"), Always(L"stone7.png"),
    Always(L"stone8.png"), Always(L"jollyroger.png"),
    // The named objects with a found picture.
    Always(L"bswordc.png"), Always(L"bswordu.png"), Always(L"ammonitec.png"), Always(L"ammoniteu.png"),
    Always(L"hookc.png"), Always(L"hooku.png"), Always(L"sunc.png"), Always(L"sunu.png"), Always(L"cballc.png"),
    Always(L"cballu.png"), Always(L"jugc.png"), Always(L"jugu.png"), Always(L"queenbustc.png"),
    Always(L"queenbustu.png"), Always(L"duckc.png"), Always(L"ducku.png"), Always(L"wsnakec.png"),
    Always(L"wsnakeu.png"), Always(L"tridentc.png"), Always(L"tridentu.png"), Always(L"shoe0c.png"),
    Always(L"shoe0u.png"), Always(L"scroll0c.png"), Always(L"scroll0u.png"), Always(L"scroll1c.png"),
    Always(L"scroll1u.png"), Always(L"shoe1.png"),
    // The others.
    Always(L"crescentmoon.png"), Always(L"rune.png"), Always(L"piratehat.png"), Always(L"seaurchin.png"),
    Always(L"fishcaviar.png"), Always(L"pearl0.png"), Always(L"leech.png"), Always(L"pi.png"),
    Always(L"pyramid.png"), Always(L"malesign.png"), Always(L"femalesign.png"), Always(L"planetc.png"),
    Always(L"planetu.png"), Always(L"ring.png"), Always(L"jellyfish.png"), Always(L"seahorse.png"),
    Always(L"orion.png"), Always(L"turtle.png"), Always(L"bell.png"), Always(L"key.png"),
    // The fish.
    Fish(L"fish0.png"), Fish(L"fish1c.png"), Fish(L"fish1u.png"), Fish(L"fish2.png"), Fish(L"fish3c.png"),
    Fish(L"fish3u.png"), Fish(L"fish4.png"), Fish(L"fish5.png"), Fish(L"fish6.png"), Fish(L"fish7c.png"),
    Fish(L"fish7u.png"), Fish(L"fish8c.png"), Fish(L"fish8u.png"), Fish(L"fish9.png"), Fish(L"fish10.png"),
    Fish(L"fish11.png"), Fish(L"fish12.png"),
    Always(L"bubble0.png"), Always(L"mosquito.png"), Always(L"hint.png"),
};

// The two sounds RestartSfx plays: a stone's move on each swap, and the mosaic's completion when
// the first stone fades.
constexpr int kSounds[] = {SOUND_STONE_MOVE, SOUND_MOSAIC_DONE};

// ---- hidden objects ----

// The scene's objects stand on a grid of cells (a 64-pixel picture each), their clicks a little
// inside the picture's box.
constexpr float kSide = 0.1232f;
// Each hit box is the picture's box shrunk by this much, through Inset.
constexpr float kHitInset = 0.01f;
// Nine columns 0.135 apart from x = -0.46 and rows 0.135 apart downward from y = 0.52; Cell(8, 3)
// is (0.62, 0.115).
constexpr Point Cell(int column, int row) { return {-0.46f + 0.135f * column, 0.52f - 0.135f * row}; }
constexpr Rect Inside(Point at) { return Inset(at, {kSide, kSide}, kHitInset); }

// Named objects join GROUP_NAMED, the group of the second phase's list; the name is what the list
// shows.
constexpr ObjectRow Named(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    return WithHit(ObjectRow{.id = id, .group = G3::GROUP_NAMED, .picture = picture, .found = found, .name = name,
                             .at = at},
                   Inside(at));
}
// Fish also sit on LAYER_FISH, which PickSecondSelection hides and disables as a whole once the
// second phase starts.
constexpr ObjectRow FishAt(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    return WithHit(ObjectRow{.id = id, .group = G3::GROUP_FISH, .layer = G3::LAYER_FISH, .picture = picture,
                             .found = found, .at = at},
                   Inside(at));
}
// Clears the hit box WithHit set, so clicks take the whole picture.
constexpr ObjectRow WholePicture(ObjectRow row) {
    row.hasHit = false;
    return row;
}

// The object rows are split into groups so that the bubble rows fall between the first groups in
// kRows.
constexpr ObjectRow kNamedFirst[] = {
    Named(214, L"orion", L"orion.png", nullptr, Cell(0, 0)),
    Named(208, L"hookhand", L"hookc.png", L"hooku.png", Cell(1, 0)),
    Named(222, L"jellyfish", L"jellyfish.png", nullptr, Cell(2, 0)),
    Named(225, L"turtle", L"turtle.png", nullptr, Cell(3, 0)),
};
// Only some objects get WithHint; the others have no hint point of their own here.
constexpr ObjectRow kFishFirst[] = {
    WithHint(FishAt(301, L"fish1c.png", L"fish1u.png", Cell(4, 0)), {0.611f, 0.4532f}),
    FishAt(308, L"fish8c.png", L"fish8u.png", Cell(5, 0)),
    FishAt(303, L"fish3c.png", L"fish3u.png", Cell(6, 0)),
    FishAt(311, L"fish11.png", nullptr, Cell(7, 0)),
};
// The sword's hint point lies far from its cell.
constexpr ObjectRow kNamedSecond[] = {
    WithHint(Named(200, L"bsword", L"bswordc.png", L"bswordu.png", Cell(8, 0)), {0.715f, -0.0991f}),
    WholePicture(Named(201, L"crescentmoon", L"crescentmoon.png", nullptr, Cell(0, 1))),
    Named(202, L"rune", L"rune.png", nullptr, Cell(1, 1)),
    Named(203, L"piratehat", L"piratehat.png", nullptr, Cell(2, 1)),
};
// A single fish sits between the second and the remaining named objects.
constexpr ObjectRow kFishSecond[] = {
    FishAt(304, L"fish4.png", nullptr, Cell(3, 1)),
};
// Two pairs share a name: 230 and 232 are marked by Piece as pieces of 229 and 231. The bell's id
// 2260 stands outside the 200s sequence.
constexpr ObjectRow kNamedRest[] = {
    Named(204, L"seaurchin", L"seaurchin.png", nullptr, Cell(4, 1)),
    Named(205, L"fishcaviar", L"fishcaviar.png", nullptr, Cell(5, 1)),
    WithHint(Named(206, L"pearl", L"pearl0.png", nullptr, Cell(6, 1)), {0.688f, -0.4763f}),
    Named(207, L"ammonite", L"ammonitec.png", L"ammoniteu.png", Cell(7, 1)),
    Named(209, L"leech", L"leech.png", nullptr, Cell(8, 1)),
    Named(210, L"pi", L"pi.png", nullptr, Cell(0, 2)),
    Named(211, L"pyramid", L"pyramid.png", nullptr, Cell(1, 2)),
    Named(212, L"sun", L"sunc.png", L"sunu.png", Cell(2, 2)),
    Named(213, L"cball", L"cballc.png", L"cballu.png", Cell(3, 2)),
    Named(215, L"malesign", L"malesign.png", nullptr, Cell(4, 2)),
    Named(216, L"femalesign", L"femalesign.png", nullptr, Cell(5, 2)),
    Named(217, L"planet", L"planetc.png", L"planetu.png", Cell(6, 2)),
    WithHint(Named(218, L"jug", L"jugc.png", L"jugu.png", Cell(7, 2)), {0.5187f, -0.3224f}),
    WithHint(Named(219, L"queenbust", L"queenbustc.png", L"queenbustu.png", Cell(8, 2)), {-0.1684f, -0.0568f}),
    Named(220, L"ring", L"ring.png", nullptr, Cell(0, 3)),
    WithHint(Named(221, L"duck", L"duckc.png", L"ducku.png", Cell(1, 3)), {0.4975f, 0.5783f}),
    Named(224, L"seahorse", L"seahorse.png", nullptr, Cell(2, 3)),
    Named(226, L"wsnake", L"wsnakec.png", L"wsnakeu.png", Cell(3, 3)),
    Named(2260, L"bell", L"bell.png", nullptr, Cell(4, 3)),
    Named(227, L"key", L"key.png", nullptr, Cell(5, 3)),
    WithHint(Named(228, L"trident", L"tridentc.png", L"tridentu.png", Cell(6, 3)), {0.382f, 0.4917f}),
    Named(229, L"ashoe", L"shoe0c.png", L"shoe0u.png", Cell(7, 3)),
    Piece(Named(230, L"ashoe", L"shoe1.png", nullptr, Cell(8, 3)), 229),
    WithHint(Named(231, L"scroll", L"scroll0c.png", L"scroll0u.png", Cell(0, 4)), {-0.4802f, 0.0087f}),
    Piece(Named(232, L"scroll", L"scroll1c.png", L"scroll1u.png", Cell(1, 4)), 231),
};
// The close-up spot lies over cells (5, 4) to (6, 5) and the bonus spot over (8, 7).
constexpr ObjectRow kFishLast[] = {
    WholePicture(FishAt(300, L"fish0.png", nullptr, Cell(2, 4))),
    FishAt(302, L"fish2.png", nullptr, Cell(3, 4)),
    FishAt(305, L"fish5.png", nullptr, Cell(4, 4)),
    FishAt(306, L"fish6.png", nullptr, Cell(7, 4)),
    FishAt(307, L"fish7c.png", L"fish7u.png", Cell(8, 4)),
    FishAt(309, L"fish9.png", nullptr, Cell(0, 5)),
    WithHint(FishAt(310, L"fish10.png", nullptr, Cell(1, 5)), {0.6322f, -0.0914f}),
    FishAt(312, L"fish12.png", nullptr, Cell(2, 5)),
};

// ---- emitters (shape emitters on the points of data/misc/emitters4) ----

D3DXVECTOR2 V(Point p) { return D3DXVECTOR2(p.x, p.y); }

// Bubbles rise and fade, drawn with normal blending.
EmitterSpec Bubbles(Point endSize, Point highest, int rate) {
    // The six bubble streams differ only in end size, the value passed as highest, and rate; the
    // picture, lifetimes and the other ranges are shared.
    return EmitterSpec{L"bubble0.png", {0.0f, 0.0f},    {0.0f, 0.0f},     {1.0f, 1.3f}, {0.003f, 0.004f},
                       V(endSize),     {-0.003f, 0.0f}, V(highest),       {0.3f, 0.3f}, 0.0f,
                       rate,           0,               {1.0f, 1.0f},     {1.0f, 1.0f}, {1.0f, 1.0f},
                       256,            true};
}

// Indexed by k in kBubbleRows and BubbleRow, so the order must match emitter70 to emitter75.
const EmitterSpec kBubbleSpecs[] = {
    Bubbles({0.016f, 0.018f}, {0.003f, 0.001f}, 8),  Bubbles({0.017f, 0.022f}, {0.003f, 0.0015f}, 8),
    Bubbles({0.017f, 0.028f}, {0.003f, 0.002f}, 12), Bubbles({0.017f, 0.028f}, {0.003f, 0.002f}, 8),
    Bubbles({0.02f, 0.033f}, {0.003f, 0.003f}, 10),  Bubbles({0.02f, 0.03f}, {0.003f, 0.0025f}, 10),
};
// The close-up spot's sparkle, using the main menu's fx1 picture.
const EmitterSpec kSparklePreset{kFx1,           {0.0f, 0.0f},       {0.0f, 0.0f},     {0.95f, 1.75f}, {0.015f, 0.025f},
                               {0.025f, 0.03f}, {-0.001f, 0.001f}, {0.001f, 0.006f}, {0.4f, 0.4f},   0.0f,
                               10,             0,                  {0.0f, 1.0f},     {0.0f, 0.0f},   {1.0f, 1.0f},
                               256,            false};
// Each stream takes its spawn points from its own section of data/misc/emitters4.
const EmitterRow kBubbleRows[] = {
    {.preset = &kBubbleSpecs[0], .shapeFile = kEmitters4, .shapeSection = L"emitter70"},
    {.preset = &kBubbleSpecs[1], .shapeFile = kEmitters4, .shapeSection = L"emitter71"},
    {.preset = &kBubbleSpecs[2], .shapeFile = kEmitters4, .shapeSection = L"emitter72"},
    {.preset = &kBubbleSpecs[3], .shapeFile = kEmitters4, .shapeSection = L"emitter73"},
    {.preset = &kBubbleSpecs[4], .shapeFile = kEmitters4, .shapeSection = L"emitter74"},
    // The last one spawns along its points in turn.
    {.preset = &kBubbleSpecs[5], .shapeFile = kEmitters4, .shapeSection = L"emitter75", .inFileOrder = true},
};
// The sparkle's points sit round the close-up spot; CloseUpSpot switches it with the spot.
const EmitterRow kSparkleRow{.preset = &kSparklePreset, .shapeFile = kEmitters4, .shapeSection = L"emitter76"};
// The mosquitoes reuse the chapter's shared preset with this level's points.
const EmitterRow kMosquitoRow{.preset = &chapter4presets::kMosquito, .shapeFile = kEmitters4, .shapeSection = L"emitter77"};

// Bubble stream k gets component id BUBBLES_FIRST + k, the smoke render states, an alpha and an
// offset; BubbleRow(5, 0.9f, {0.0f, -0.02f}) is the faintest and is moved down 0.02.
constexpr ComponentRow BubbleRow(int k, float alpha, Point offset) {
    // Passing &kBubbleRows[k] ties row k to preset k; BuildScene walks BUBBLES_FIRST..BUBBLES_LAST
    // for these same ids.
    ComponentRow row = Emitter(G3::BUBBLES_FIRST + k, KIND_SHAPE, 1000, &kBubbleRows[k], offset);
    row.states = kRenderSmoke;
    row.base.alpha = alpha;
    return row;
}

// ---- the scene menu ----

const ComponentRow kRows[] = {
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.objects = kNamedFirst},
    {.objects = kFishFirst},
    BubbleRow(0, 1.0f, {0.0f, 0.0f}),
    BubbleRow(1, 1.0f, {0.0f, 0.0f}),
    BubbleRow(2, 1.0f, {0.0f, -0.02f}),
    BubbleRow(3, 1.0f, {0.0f, -0.01f}),
    BubbleRow(4, 1.0f, {0.0f, 0.0f}),
    BubbleRow(5, 0.9f, {0.0f, -0.02f}),
    {.objects = kNamedSecond},
    {.objects = kFishSecond},
    {.objects = kNamedRest},
    {.objects = kFishLast},
    {.base = Disabled(Tagged(Turned(Hotspot(G3::CLOSEUP_SPOT, 1000, {0.25f, -0.1372f}, {0.11f, 0.13f},
                                            EV_CLOSEUP_OPEN, EV_LOCATION_HOVER),
                                    0.3f),
                             MENU_GRAVE_CLOSEUP))},
    Emitter(G3::CLOSEUP_SPARKLE, KIND_SHAPE, 1000, &kSparkleRow),
    {.base = {.id = G3::MOSQUITOES, .kind = KIND_SHAPE, .layer = 1000, .filter = true},
     .states = kRenderSmoke,
     .emitter = &kMosquitoRow},
    {.base = Centred(Picture(G3::BONUS_SPOT, -2, L"hint.png", {0.6514f, -0.5456f}))},
};

// ---- the gravestone's close-up ----

// The jolly roger waits under the stones, unseen (an alpha factor 0, pushed in BuildScene) and
// disabled; its clicks cover the whole grid.
constexpr ObjectRow kRoger[] = {
    Highlighted(WithHit(ObjectRow{.id = G3::JOLLY_ROGER, .group = G3::GROUP_NAMED, .picture = L"jollyroger.png",
                                  .name = L"jollyroger", .at = {-0.11f, 0.2471f},
                                  .hint = {.set = true, .point = kRogerView, .direct = true}, .disabled = true},
                        {-0.0318f, 0.1568f, 0.2896f, -0.1684f})),
};

// Stone k first stands centred on slot k; its clicks land in the middle 0.8 of its picture.
constexpr Point kSlotCentres[G3::STONES] = {
    {0.0164f, 0.1087f},  {0.128f, 0.1087f},  {0.2415f, 0.1087f},  {0.0164f, -0.0029f}, {0.128f, -0.0029f},
    {0.2415f, -0.0029f}, {0.0164f, -0.1184f}, {0.128f, -0.1184f}, {0.2415f, -0.1184f},
};
// Stone k is component FIRST_STONE + k on layer 0, first centred on slot k. Hover and hold both
// post EV_STONE_HOVER, so the hover tint is renewed every frame the pointer rests on it. The
// clicks use a 0.8 scaled box.
constexpr ComponentRow StoneRow(int k, const wchar_t* picture) {
    // Centred makes the point the picture's centre, which BuildScene later reads back as the
    // slot's centre.
    ComponentSpec entry = Centred(Picture(G3::FIRST_STONE + k, 0, picture, kSlotCentres[k]));
    entry.hover = EV_STONE_HOVER;
    entry.hold = EV_STONE_HOVER;
    entry.click = EV_STONE_CLICK;
    entry.hitMode = HIT_SCALED_RELATIVE;
    entry.hitScale = {0.8f, 0.8f};
    return ComponentRow{.base = entry};
}

// The jolly roger comes first and the nine stones follow over it.
const ComponentRow kGraveRows[] = {
    {.objects = kRoger},
    StoneRow(0, L"stone0.png"), StoneRow(1, L"stone1.png"), StoneRow(2, L"stone2.png"),
    StoneRow(3, L"stone3.png"), StoneRow(4, L"stone4.png"), StoneRow(5, L"stone5.png"),
    StoneRow(6, L"stone6.png"), StoneRow(7, L"stone7.png"), StoneRow(8, L"stone8.png"),
};

// The gravestone close-up: its menu, the point hints aim at, its backdrop picture and where that
// stands, the backAt point and its rows.
const CloseUpDesc kCloseUps[] = {
    {.menu = MENU_GRAVE_CLOSEUP,
     .viewPoint = kRogerView,
     .picture = L"gravestone.png",
     .pictureAt = {-0.11f, 0.2471f},
     .backAt = {0.0789f, -0.2417f},
     .rows = kGraveRows},
};

// The HUD's posts and the scene shown, then the music, the bubbles and mosquitoes, the selection of
// the phase and the found bonus spots.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE,     ANNOUNCE_BACK,      ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,     ANNOUNCE_MUSIC,     ANNOUNCE_EMITTERS,
                                   ANNOUNCE_SELECTION, ANNOUNCE_FOUND_HINTS};

// The find's post and save; the panel and the jolly roger's follow-ups are the scene's own.
constexpr eFindStep kFindOrder[] = {FIND_POST, FIND_SAVE};

// The level's description: the first phase counts G3::FISH fish of GROUP_FISH, the second lists 10
// of GROUP_NAMED; FLAG_OBJECTS marks the second phase in the record.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER4_INDEX,
    .game = CHAPTER4_GAME3_INDEX,
    .cartridge = CART_CHAPTER4_GAME3,
    .menu = MENU_CHAPTER4_GAME3,
    .folder = kFolder,
    .archive = L"data/pak/game43.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER4_GAME3_INDEX,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER4_BACK_HUB,
    .exit = EV_CHAPTER4_TO_HUB,
    .music = {.tracks = {300101, 300103, 300100, 300102, -1, -1}, .ambience = SOUND_CHAPTER4_AMBIENCE15,
              .profile = MUSIC_PROFILE_LEVEL},
    .emitters = Ids(2000, 2001, 2002, 2003, 2004, 2005, G3::MOSQUITOES),
    .announce = kAnnounce,
    .phases = {{.count = G3::FISH, .group = G3::GROUP_FISH}, {.count = 10, .group = G3::GROUP_NAMED}},
    .phaseBit = G3::FLAG_OBJECTS,
    .secondPhaseOnEntry = true,
    .completesOnAnyGroup = true,
    .findOrder = kFindOrder,
    .completion = kCompleteMarkFirst34,
    .firstPanel = {.value = TASK_PANEL_TEXT_COUNTER, .viaQueue = false},
    .answersIdle = false,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G3::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .counterY = -0.2069f},
    .rows = kRows,
    .closeUps = kCloseUps,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// The list's two drawn objects: by fifths of rand() % 10000, a star sign, then a sea creature.
constexpr int kStarSigns[5] = {214, 201, 212, 215, 216};
// ByFifths picks from these, so each list needs exactly five ids.
constexpr int kSeaCreatures[5] = {204, 209, 210, 211, 226};
// rand() % 10000 lies in 0..9999, and dividing by 2000 gives 0..4, each of equal width; 7321 gives
// index 3, so kStarSigns yields 215.
int ByFifths(const int (&ids)[5]) { return ids[(rand() % 10000) / 2000]; }

// Handles to the scene menu and the close-up menu by their ids; Get and Part look them up when
// called.
constexpr cSceneMenu kScene{MENU_CHAPTER4_GAME3};
constexpr cSceneMenu kGrave{MENU_GRAVE_CLOSEUP};

// Disabling the whole close-up blocks stone input while a swap or the reveal runs; a missing menu
// is ignored.
void EnableGrave(bool enabled) {
    if (cGUIMenu* grave = kGrave.Get()) grave->SetEnabled(enabled);
}
// The close-up spot and its sparkle on or off together.
void CloseUpSpot(bool open) {
    kScene.Sparkle(G3::CLOSEUP_SPARKLE, open);
    kScene.Enable(G3::CLOSEUP_SPOT, open);
}
// Tolerates a stone without a component.
void Tint(iGUIComponent* c, const int (&rgb)[3]) {
    if (c) c->SetColor255(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

// All the level's data comes from kDesc; the stones and the close-up logic are this class's own.
cChapter4Game3::cChapter4Game3() : cHiddenObjectScene(kDesc) {}

cChapter4Game3::~cChapter4Game3() = default;

const cSceneDesc& cChapter4Game3::Desc() { return kDesc; }

// ---------------------------------------------------------------------------------------------
// The stone slots in the record

bool cChapter4Game3::DecodeStoneSlots(const std::vector<int>& list, std::array<int, STONES>& slots) {
    // A valid list is a permutation of 0..STONES-1: exactly STONES entries, each in range, none
    // repeated. {1, 0, 2, 3, 4, 5, 6, 7, 8} passes, and a list with two 4s fails on the second.
    if (list.size() != static_cast<size_t>(STONES)) return false;
    std::array<bool, STONES> taken{};
    for (int slot : list) {
        if (slot < 0 || slot >= STONES || taken[static_cast<size_t>(slot)]) return false;
        taken[static_cast<size_t>(slot)] = true;
    }
    // Copied only after the whole list has passed, so a rejected list leaves slots as it was.
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = list[i];
    return true;
}

// Entry k is the slot of stone k, the form DecodeStoneSlots reads back.
std::vector<int> cChapter4Game3::EncodeStoneSlots(const std::array<int, STONES>& slots) {
    return std::vector<int>(slots.begin(), slots.end());
}

// Puts stone k on START_SLOTS[k] and snaps every component there.
void cChapter4Game3::ResetStones() {
    for (size_t k = 0; k < m_stones.size(); ++k) m_stones[k].slot = START_SLOTS[k];
    PlaceStones();
}

// Moves without animation; a stone without a component keeps only its slot number.
void cChapter4Game3::PlaceStones() {
    for (cMosaicStone& stone : m_stones)
        if (stone.component) stone.component->SetCenter(g_mosaicSlots[stone.slot]);
}

// An empty list means nothing was saved yet, so the start slots from ResetStones stay. An invalid
// list is logged and ignored the same way.
void cChapter4Game3::LoadStones() {
    const std::vector<int>& list = Record().genPurpose;
    if (list.empty()) return;
    std::array<int, STONES> slots{};
    if (!DecodeStoneSlots(list, slots)) {
        LogErrorWithEvents(kModule, kLineStoneSlots);
        return;
    }
    for (size_t k = 0; k < m_stones.size(); ++k) m_stones[k].slot = slots[k];
}

// The whole arrangement is written each time, replacing the previous list.
void cChapter4Game3::SaveStones() {
    std::array<int, STONES> slots{};
    for (size_t k = 0; k < m_stones.size(); ++k) slots[k] = m_stones[k].slot;
    Record().genPurpose = EncodeStoneSlots(slots);
}

// Out-of-range or equal indices do nothing, so no sound plays and the state stays ARRANGING.
void cChapter4Game3::SwapStones(int a, int b) {
    if (a < 0 || b < 0 || a >= STONES || b >= STONES || a == b) return;
    cMosaicStone& first = m_stones[static_cast<size_t>(a)];
    cMosaicStone& second = m_stones[static_cast<size_t>(b)];
    // The grave stays disabled and the state EXCHANGING until the first stone's EV_STONE_MOVED
    // arrives.
    RestartSfx(SOUND_STONE_MOVE);
    EnableGrave(false);
    m_state = EXCHANGING;
    if (cGUIMenu* grave = kGrave.Get()) {
        // b ends up drawn above a.
        grave->BringToFront(FIRST_STONE + a);
        grave->BringToFront(FIRST_STONE + b);
    }
    // Positions are read before the slots swap: first moves from its own slot to second's, and
    // second the other way.
    const D3DXVECTOR2 from = g_mosaicSlots[first.slot];
    const D3DXVECTOR2 to = g_mosaicSlots[second.slot];
    // Only the first stone's move posts EV_STONE_MOVED; both take SWAP_SECONDS, so one event marks
    // the end of the pair.
    if (first.component)
        first.component->GetAnimator()->MoveFromTo(from, to, SWAP_SECONDS, EV_STONE_MOVED, EASE_QUAD_IN_OUT_B, true,
                                                   0.0f);
    if (second.component)
        second.component->GetAnimator()->MoveFromTo(to, from, SWAP_SECONDS, -1, EASE_QUAD_IN_OUT_B, true, 0.0f);
    // The slots and the record change at once, so leaving mid-move still saves the swapped
    // arrangement.
    std::swap(first.slot, second.slot);
    SaveStones();
}

// True only when every stone sits on its homeSlot.
bool cChapter4Game3::AllHome() const {
    for (const cMosaicStone& stone : m_stones)
        if (stone.slot != stone.homeSlot) return false;
    return true;
}

// The flag is set together with the post, so a later visit starts SOLVED even if the reveal never
// ran.
void cChapter4Game3::CheckStones() {
    if (!AllHome()) return;
    m_kit.PostSelf(EV_MOSAIC_SOLVED, nullptr, -1);
    Record().sprogress |= FLAG_STONES;
}

// ---------------------------------------------------------------------------------------------
// Load

void cChapter4Game3::BuildScene() {
    // Registers with m_kit the stone and mosaic event ids that OnSceneEvent handles.
    for (int id : {EV_STONE_HOVER, EV_STONE_CLICK, EV_STONE_MOVED, EV_STONE_SWAP, EV_MOSAIC_SOLVED, EV_STONE_FADE,
                   EV_MOSAIC_CLEARED})
        m_kit.Own(id);
    // The jolly roger stays unseen until the stones have gone.
    if (iGUIComponent* roger = kGrave.Part(JOLLY_ROGER)) roger->PushAlphaFactor(0.0f);
    // The mosquitoes are dark green.
    if (iGUIComponent* mosquitoes = kScene.Part(MOSQUITOES)) mosquitoes->SetColor255(0, 45, 33);
    // Linear filtering for each bubble stream.
    for (int id = BUBBLES_FIRST; id <= BUBBLES_LAST; ++id)
        if (iGUIComponent* bubbles = kScene.Part(id)) bubbles->SetFilter(D3DTEXF_LINEAR);

    // The slots are where the stones were first placed. A visit starts with no stone selected: an
    // exchange cut short by leaving would otherwise come back with a full pair that no click can end.
    for (int k = 0; k < STONES; ++k) {
        // Marks are cleared so no stone starts selected; homeSlot k means stone k belongs on slot
        // k.
        cMosaicStone& stone = m_stones[static_cast<size_t>(k)];
        stone.mark = cMosaicStone::IDLE;
        stone.component = kGrave.Part(FIRST_STONE + k);
        stone.slot = k;
        stone.homeSlot = k;
        // A slot's centre comes from the stone's placed component, falling back to kSlotCentres
        // when the part is missing.
        g_mosaicSlots[k] = stone.component ? stone.component->GetCenter()
                                           : D3DXVECTOR2(kSlotCentres[k].x, kSlotCentres[k].y);
    }
    // Order matters: ResetStones sets the start slots, LoadStones may replace them with the saved
    // ones, and PlaceStones moves the components to the result.
    ResetStones();
    LoadStones();
    PlaceStones();
    // A pair left from an earlier visit would otherwise trigger a swap nobody asked for.
    m_pair = {-1, -1};
    m_state = (Progress() & FLAG_STONES) ? SOLVED : ARRANGING;
}

// ---------------------------------------------------------------------------------------------
// The phases

void cChapter4Game3::PickSecondSelection() {
    // CountToFind() == 0 after loading means no list is in progress, so a new one is drawn below.
    m_manager.LoadState(Record());
    const bool fresh = m_manager.CountToFind() == 0;
    // A new list holds the jolly roger again, so it must be reachable again.
    if (fresh) Record().sprogress &= ~FLAG_ROGER_FOUND;
    CloseUpSpot((Progress() & FLAG_ROGER_FOUND) == 0);
    // The fish belong to the first phase only; HideAndDisableLayer removes the whole layer.
    kScene.HideAndDisableLayer(LAYER_FISH);
    if (!fresh) {
        // A resumed list keeps its picks; only the objects already found are hidden.
        HideFound();
    } else {
        const int starSign = ByFifths(kStarSigns);
        const int seaCreature = ByFifths(kSeaCreatures);
        // Ten named objects with the jolly roger, the drawn star sign and the drawn sea creature
        // among them.
        m_manager.PickRandom(10, GROUP_NAMED, JOLLY_ROGER, starSign, seaCreature, true);
    }
    // The panel is rebuilt as a list in either case.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// Runs only once the find has been saved; any other stage or a null object is ignored.
void cChapter4Game3::OnFound(cHiddenObject* object, eFoundAt at) {
    if (at != AFTER_SAVE || !object) return;
    // The manager's last found object decides the panel; the passed object stands in when there is
    // none.
    const cHiddenObject* last = m_manager.GetLastFound();
    if (!last) last = object;
    // A fish only moves the first phase's counter.
    if (last->GetGroup() == GROUP_FISH) {
        OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
        return;
    }
    if (object->GetId() == JOLLY_ROGER) {
        // Found last, it completes the level instead.
        if (m_manager.CountToFind() > 0) Record().sprogress |= FLAG_ROGER_FOUND;
        // Either way, the close-up spot and sparkle go off.
        CloseUpSpot(false);
    }
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_CHECK);
}

// The second phase's hints come from EV_HINT_FOR_ENTRY; the first phase's from EV_HINT_ANY.
int cChapter4Game3::HintMode() const { return InSecondPhase() ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

// ---------------------------------------------------------------------------------------------
// The stones

int cChapter4Game3::StoneOf(const void* component) const {
    // Maps a stone's component pointer to its index; null or any other component gives -1.
    if (!component) return -1;
    for (int k = 0; k < STONES; ++k)
        if (m_stones[static_cast<size_t>(k)].component == component) return k;
    return -1;
}

void cChapter4Game3::UpdateScene() {
    // Runs only while the close-up is shown.
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || !gui->IsMenuShown(MENU_GRAVE_CLOSEUP)) return;
    // A hover tints a stone only for the frames in which it arrives.
    for (cMosaicStone& stone : m_stones) {
        // Whitening first, then clearing marks, means a stone hovered this frame stays tinted now,
        // drops to IDLE, and turns white next frame unless another hover event marks it again. A
        // selected stone is never touched.
        if (stone.mark == cMosaicStone::IDLE && stone.component) stone.component->SetColor(1.0f, 1.0f, 1.0f);
        if (stone.mark != cMosaicStone::SELECTED) stone.mark = cMosaicStone::IDLE;
    }
}

// A selected stone keeps its selection tint under the pointer.
void cChapter4Game3::HoverStone(int k) {
    cMosaicStone& stone = m_stones[static_cast<size_t>(k)];
    if (stone.mark == cMosaicStone::SELECTED) return;
    Tint(stone.component, kHoverTint);
    stone.mark = cMosaicStone::HOVERED;
}

// A click on a selected stone deselects it back to the hover tint; otherwise it becomes selected.
void cChapter4Game3::ClickStone(int k) {
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    cMosaicStone& stone = m_stones[static_cast<size_t>(k)];
    if (stone.mark == cMosaicStone::SELECTED) {
        Tint(stone.component, kHoverTint);
        stone.mark = cMosaicStone::HOVERED;
    } else {
        Tint(stone.component, kSelectTint);
        stone.mark = cMosaicStone::SELECTED;
    }
    // The pair is rebuilt from scratch by scanning marks in index order; with stones 2 and 5
    // selected it becomes {2, 5}.
    m_pair = {-1, -1};
    size_t filled = 0;
    for (int i = 0; i < STONES; ++i) {
        if (m_stones[static_cast<size_t>(i)].mark != cMosaicStone::SELECTED) continue;
        // A third selected stone is logged and ignored, so the pair keeps the first two found.
        if (filled == m_pair.size()) {
            LogErrorWithEvents(kModule, kLineThirdStone);
            break;
        }
        m_pair[filled++] = i;
    }
    // With two selected, the grave is disabled so no further click lands, and the swap is posted
    // for later rather than done here.
    if (filled == m_pair.size()) {
        EnableGrave(false);
        m_kit.PostLater(EV_STONE_SWAP, nullptr, -1);
    }
}

// Fading the roger from 0 to 1 first removes the alpha factor 0 pushed in BuildScene, which would
// otherwise keep it unseen.
void cChapter4Game3::Revealed() {
    m_state = REVEALING;
    EnableGrave(false);
    if (iGUIComponent* roger = kGrave.Part(JOLLY_ROGER)) {
        roger->ClearAlphaFactors();
        roger->SetAlpha(0.0f);
        cSceneMenu::Fade(roger, 0.0f, 1.0f, ROGER_FADE_IN);
    }
    // Stones are disabled at once, but fade in turn: stone k's EV_STONE_FADE comes FADE_STAGGER *
    // k seconds later, so stone 3 starts after three staggers.
    for (int k = 0; k < STONES; ++k) {
        if (iGUIComponent* c = m_stones[static_cast<size_t>(k)].component) c->SetEnabled(false);
        m_kit.PostSelf(EV_STONE_FADE, nullptr, k, FADE_STAGGER * static_cast<float>(k));
    }
}

void cChapter4Game3::FadeStone(int k) {
    // The completion sound plays once, with the first stone's fade.
    if (k < 0 || k >= STONES) return;
    if (k == 0) RestartSfx(SOUND_MOSAIC_DONE);
    // Only the last stone's fade posts EV_MOSAIC_CLEARED, ending the reveal.
    cSceneMenu::Fade(m_stones[static_cast<size_t>(k)].component, 1.0f, 0.0f, FADE_SECONDS,
                       k == STONES - 1 ? EV_MOSAIC_CLEARED : -1);
}

// The grave comes back enabled with the roger clickable, and the faded stones get an alpha factor
// 0 so they stay unseen.
void cChapter4Game3::Cleared() {
    m_state = SOLVED;
    EnableGrave(true);
    kGrave.Enable(JOLLY_ROGER, true);
    for (cMosaicStone& stone : m_stones)
        if (stone.component) stone.component->PushAlphaFactor(0.0f);
}

// Aims the roger's hint at the given point; the second point is left at zero.
void cChapter4Game3::SetRogerHint(float x, float y) {
    if (cHiddenObject* roger = m_manager.Find(JOLLY_ROGER))
        roger->SetHintTarget(D3DXVECTOR2(x, y), D3DXVECTOR2(0.0f, 0.0f), false, true);
}

// Stones are snapped to their slots on each opening, since the close-up shows the saved
// arrangement.
void cChapter4Game3::OpenCloseUp() {
    PlaceStones();
    // With the mosaic already solved, the stones are hidden and disabled and the roger shown
    // fully, matching what Cleared and the reveal leave.
    if (Progress() & FLAG_STONES) {
        for (cMosaicStone& stone : m_stones) {
            if (!stone.component) continue;
            stone.component->PushAlphaFactor(0.0f);
            stone.component->SetEnabled(false);
        }
        if (iGUIComponent* roger = kGrave.Part(JOLLY_ROGER)) {
            roger->SetEnabled(true);
            roger->ClearAlphaFactors();
            roger->SetAlpha(1.0f);
        }
    }
    SetRogerHint(kRogerInside.x, kRogerInside.y);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter4Game3::OnSceneEvent(int id, void* data, int value) {
    // Every id handled here returns true; any other falls through as false for the base scene to
    // handle.
    switch (id) {
    case EV_CLOSEUP_OPEN: OpenCloseUp(); return true;
    // Closing the close-up points the roger's hint back at the close-up spot's view point.
    case EV_CLOSEUP_CLOSE: SetRogerHint(kRogerView.x, kRogerView.y); return true;
    case EV_STONE_HOVER:
    case EV_STONE_CLICK: {
        const int k = StoneOf(data);
        // Stones answer only while ARRANGING, so hovers and clicks during a swap, the reveal or
        // after solving do nothing.
        if (k < 0 || m_state != ARRANGING) return true;
        if (id == EV_STONE_HOVER) HoverStone(k);
        else ClickStone(k);
        return true;
    }
    case EV_STONE_SWAP:
        // The swap runs only if the state is still ARRANGING and the pair is complete when the
        // deferred event arrives.
        if (m_state == ARRANGING && m_pair[0] >= 0 && m_pair[1] >= 0) {
            SwapStones(m_pair[0], m_pair[1]);
            m_pair = {-1, -1};
        }
        return true;
    case EV_STONE_MOVED:
        // Only the exchange's own end counts; stray moves in other states are ignored.
        if (m_state != EXCHANGING) return true;
        m_state = ARRANGING;
        EnableGrave(true);
        // Both swapped stones lose their selection, and UpdateScene whitens them from the next
        // frame.
        for (cMosaicStone& stone : m_stones) stone.mark = cMosaicStone::IDLE;
        CheckStones();
        return true;
    case EV_MOSAIC_SOLVED:
        // Rechecked here because the state may have changed between CheckStones posting this event
        // and its arrival.
        if (m_state == ARRANGING && AllHome()) Revealed();
        return true;
    case EV_STONE_FADE:
        // value carries the stone index posted by Revealed.
        if (m_state == REVEALING) FadeStone(value);
        return true;
    case EV_MOSAIC_CLEARED:
        if (m_state == REVEALING) Cleared();
        return true;
    default: return false;
    }
}

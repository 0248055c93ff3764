/*
 * Runs chapter 4's fourth level: a hidden-object scene built from the kDesc table (pictures,
 * sounds, objects, emitters, menu rows), played in two phases, first the keys, then a drawn list
 * of named objects that always includes the monkey. Pressing the chain handle sets m_pulling, so
 * each UpdateScene runs Pull to raise the cage. Releasing the handle, or the cursor leaving it,
 * switches to Drop until the cage is back at rest. PlaceGroups then moves the cage and chain
 * groups and their sway pivots by the current lift and offset. Using the sickle on the cage sets
 * FLAG_DOOR_CUT, fades the door open and enables the monkey. m_pickGuard, set by chain events and
 * cleared by the sickle's press, decides whether a sickle click picks it up.
 */
#include "game/chapter4/cChapter4Game4.h"

#include <algorithm>
#include <cmath>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/CursorIds.h"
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

using G4 = cChapter4Game4;

const wchar_t kFolder[] = L"data/chapter4/game4/";
const wchar_t kSickleIcon[] = L"data/chapter4/game4/sickle.png";
const wchar_t kDoorDialog[] = L"stage33dialog0";
const wchar_t kFlare[] = L"data/ui/flare.png";
const wchar_t kEmitters4[] = L"data/misc/emitters4";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter4Game4";
// Handed to kDesc as foundHintLine, next to kModule as logModule, so the report it numbers names
// this module and this fixed number.
constexpr int kLineFoundHintMissing = 231;

// The sways: the cage and the pull chain a hundredth of a radian each way, the hanging chain less.
constexpr float kCageSway = 0.01f;
// StartSways passes this as (kChainSway, -kChainSway), the reverse of the cage's order, so the
// chain starts its swing the other way.
constexpr float kChainSway = 0.01f;
// The hanging chain's picture sits at (-0.2354, 0.68); its pivot is 0.015 to the right at the same
// height.
constexpr float kHangingSway = 0.008f;
const D3DXVECTOR2 kHangingPivot(-0.2204f, 0.68f);
// The pull: its speed, the ramp at its start and the slow-down near the limit.
constexpr float kPullSpeed = 0.06f;
// For the first 0.2 s of a pull the speed is 0.06 * (5t)^2, reaching the full 0.06 at t = 0.2; at
// t = 0.1 it is 0.06 * 0.25 = 0.015.
constexpr float kPullRamp = 0.2f;
constexpr float kPullNear = 0.08f;
// The fall: its speed, the eased start's power and the slow-down near the rest.
constexpr float kDropSpeed = 0.2f;
// While easing from the top, the fall's speed is (0.2 * t / topEaseTime)^1.2, which is zero at t =
// 0 and grows from there.
constexpr float kDropEasePower = 1.2f;
// Within 0.05 of the rest the fall is scaled by min(1, (20 * height)^2 + 0.05): height 0.025 gives
// 0.3, so 0.2 becomes 0.06.
constexpr float kDropNear = 0.05f;
// The fall's sound plays only for a cage lifted at least this much above its rest.
constexpr float kDropSoundLift = 0.002f;
// Fade times in seconds handed to StopSfx: the chain sounds fade over 1 s as the cage nears its
// end, and the pull's sound over 0.1 s on release.
constexpr float kNearSoundFade = 1.0f;
constexpr float kReleaseSoundFade = 0.1f;
// Seconds of the door's cross-fade from closed to open once the sickle is used.
constexpr float kDoorFade = 1.0f;

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path) { return {path, 21}; }
// The keys are of no use once the level is completed: their layer stays hidden.
constexpr PictureRow Key(const wchar_t* path) { return {path, 21, LOAD_UNLESS_COMPLETED}; }

// Every row uses 21. The Key rows skip loading once the level is completed, matching the keys'
// layer staying hidden.
constexpr PictureRow kPictures[] = {
    Always(L"back0.png"), Always(L"back1.png"), Always(L"back2.png"), Always(L"smoke32.png"),
    Always(L"smoke64.png"), Always(L"mosquitop.png"), Always(L"cage.png"), Always(L"chain.png"),
    Always(L"chain1.png"), Always(L"cageoverlay0.png"), Always(L"closeddoor.png"), Always(L"closeddoor1.png"),
    Key(L"key0.png"), Key(L"key1.png"), Key(L"key2c.png"), Key(L"key2u.png"), Key(L"key3.png"), Key(L"key4.png"),
    Key(L"key5.png"), Key(L"key6.png"), Key(L"key7.png"), Key(L"key8.png"), Key(L"key9.png"), Key(L"key9u.png"),
    Key(L"key10.png"), Key(L"key11.png"), Key(L"key11u.png"), Key(L"key12c.png"), Key(L"key12u.png"),
    Always(L"hint.png"), Always(L"eyes0.png"), Always(L"eyes1.png"), Always(L"eyes2.png"), Always(L"eyes3.png"),
    Always(L"monkey.png"),
    // The objects.
    Always(L"scroll0.png"), Always(L"cheese.png"), Always(L"mosquito.png"), Always(L"ldrop0.png"),
    Always(L"ldrop1.png"), Always(L"bspot.png"), Always(L"spider.png"), Always(L"vdoll.png"), Always(L"bell.png"),
    Always(L"hshoe.png"), Always(L"lizard.png"), Always(L"meatc.png"), Always(L"meatu.png"), Always(L"queen.png"),
    Always(L"dtail.png"), Always(L"threefc.png"), Always(L"threefu.png"), Always(L"slingshotc.png"),
    Always(L"slingshotu.png"), Always(L"glovec.png"), Always(L"gloveu.png"), Always(L"bug.png"), Always(L"gear.png"),
    Always(L"smokingtube.png"), Always(L"amber.png"), Always(L"rat0.png"), Always(L"rat1c.png"),
    Always(L"rat1u.png"), Always(L"dleg.png"), Always(L"snakec.png"), Always(L"snakeu.png"), Always(L"egg0c.png"),
    Always(L"egg0u.png"), Always(L"egg1.png"), Always(L"egg1u.png"), Always(L"antidote.png"), Always(L"bird.png"),
    Always(L"sqrt.png"), Always(L"cpile.png"),
    Always(L"sickle.png"),
};

// The sound effects handed to the scene through kDesc.sounds; the chain, monkey and cut code below
// plays only these.
constexpr int kSounds[] = {SOUND_CHAIN_UP, SOUND_CHAIN_DOWN, SOUND_MONKEY, SOUND_CAGE_CUT};

// ---- hidden objects ----

// The objects stand on a grid of cells (a 64-pixel picture each) clear of the cage, its lift and
// the pull chain; their clicks land a little inside the picture's box.
constexpr float kSide = 0.1232f;
// Cell gives a box's top-left, and y falls downward: Cell(2, 0) is (-0.19, 0.52), and Cell(8, 7)
// is (0.62, -0.425).
constexpr float kHitInset = 0.01f;
constexpr Point Cell(int column, int row) { return {-0.46f + 0.135f * column, 0.52f - 0.135f * row}; }
// The click box Inset derives from the cell's top-left, a kSide by kSide picture box and
// kHitInset.
constexpr Rect Inside(Point at) { return Inset(at, {kSide, kSide}, kHitInset); }
// The picture box's centre, half a side right and down: for Cell(2, 0) it is (-0.1284, 0.4584).
// Pointed raises this by 0.02 for its hint.
constexpr Point Middle(Point at) { return {at.x + kSide / 2, at.y - kSide / 2}; }

// A key: counted, unnamed, in the keys' layer.
constexpr ObjectRow KeyAt(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Putting keys in LAYER_KEYS is what lets PickSecondSelection hide and disable them all at
    // once with HideAndDisableLayer.
    return WithHit(ObjectRow{.id = id, .group = G4::GROUP_KEYS, .layer = G4::LAYER_KEYS, .picture = picture,
                             .found = found, .at = at},
                   Inside(at));
}
// Named objects carry the name the list shows and no layer of their own, so hiding the keys' layer
// leaves them in place.
constexpr ObjectRow Named(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    return WithHit(ObjectRow{.id = id, .group = G4::GROUP_NAMED, .picture = picture, .found = found, .name = name,
                             .at = at},
                   Inside(at));
}
// An object whose hint points at a spot of its own rather than its box's centre.
constexpr ObjectRow Pointed(ObjectRow row) { return WithHint(row, {Middle(row.at).x, Middle(row.at).y + 0.02f}); }

// Fourteen keys (300-313), then the named objects (200-232). Rows sharing a name are joined to an
// earlier id through Piece, as 205 to 204, 224 to 223 and 228 to 227.
constexpr ObjectRow kObjects[] = {
    // The keys.
    Pointed(KeyAt(300, L"key0.png", nullptr, Cell(2, 0))),
    KeyAt(301, L"key1.png", nullptr, Cell(3, 0)),
    KeyAt(302, L"key2c.png", L"key2u.png", Cell(4, 0)),
    KeyAt(303, L"key3.png", nullptr, Cell(5, 0)),
    KeyAt(304, L"key4.png", nullptr, Cell(2, 1)),
    KeyAt(305, L"key5.png", nullptr, Cell(3, 1)),
    KeyAt(306, L"key6.png", nullptr, Cell(4, 1)),
    KeyAt(307, L"key7.png", nullptr, Cell(5, 1)),
    KeyAt(308, L"key8.png", nullptr, Cell(0, 4)),
    KeyAt(309, L"key8.png", nullptr, Cell(1, 4)),
    Pointed(KeyAt(310, L"key9.png", L"key9u.png", Cell(0, 5))),
    Pointed(KeyAt(311, L"key10.png", nullptr, Cell(1, 5))),
    KeyAt(312, L"key11.png", L"key11u.png", Cell(0, 6)),
    Pointed(KeyAt(313, L"key12c.png", L"key12u.png", Cell(1, 6))),
    // The objects.
    Pointed(Named(200, L"scroll", L"scroll0.png", nullptr, Cell(2, 2))),
    Named(202, L"cheese", L"cheese.png", nullptr, Cell(3, 2)),
    Named(203, L"mosquito", L"mosquito.png", nullptr, Cell(4, 2)),
    Named(204, L"ldrop", L"ldrop0.png", nullptr, Cell(5, 2)),
    Piece(Named(205, L"ldrop", L"ldrop1.png", nullptr, Cell(2, 3)), 204),
    Named(206, L"bspot", L"bspot.png", nullptr, Cell(3, 3)),
    Named(207, L"spider", L"spider.png", nullptr, Cell(4, 3)),
    Named(208, L"vdoll", L"vdoll.png", nullptr, Cell(5, 3)),
    Named(209, L"bell", L"bell.png", nullptr, Cell(2, 4)),
    Pointed(Named(210, L"hshoe", L"hshoe.png", nullptr, Cell(3, 4))),
    Named(211, L"lizard", L"lizard.png", nullptr, Cell(4, 4)),
    Pointed(Named(212, L"meat", L"meatc.png", L"meatu.png", Cell(5, 4))),
    Named(213, L"queen", L"queen.png", nullptr, Cell(2, 5)),
    Named(214, L"dtail", L"dtail.png", nullptr, Cell(3, 5)),
    Pointed(Named(216, L"threef", L"threefc.png", L"threefu.png", Cell(4, 5))),
    Pointed(Named(217, L"slingshot", L"slingshotc.png", L"slingshotu.png", Cell(5, 5))),
    Named(218, L"glove", L"glovec.png", L"gloveu.png", Cell(2, 6)),
    Named(219, L"bug", L"bug.png", nullptr, Cell(3, 6)),
    Named(220, L"gear", L"gear.png", nullptr, Cell(4, 6)),
    Named(221, L"smokingtube", L"smokingtube.png", nullptr, Cell(5, 6)),
    Pointed(Named(222, L"amber", L"amber.png", nullptr, Cell(6, 6))),
    Pointed(Named(223, L"rat", L"rat0.png", nullptr, Cell(7, 6))),
    Pointed(Piece(Named(224, L"rat", L"rat1c.png", L"rat1u.png", Cell(8, 6)), 223)),
    Pointed(Named(225, L"dleg", L"dleg.png", nullptr, Cell(0, 7))),
    Pointed(Named(226, L"spotsnake", L"snakec.png", L"snakeu.png", Cell(1, 7))),
    Named(227, L"egg", L"egg0c.png", L"egg0u.png", Cell(2, 7)),
    Piece(Named(228, L"egg", L"egg1.png", L"egg1u.png", Cell(3, 7)), 227),
    Named(229, L"antidote", L"antidote.png", nullptr, Cell(4, 7)),
    Named(230, L"bird", L"bird.png", nullptr, Cell(5, 7)),
    Named(231, L"sqrt", L"sqrt.png", nullptr, Cell(6, 7)),
    Highlighted(Named(232, L"cpile", L"cpile.png", nullptr, Cell(7, 7))),
};
// The grid's last cell, just right of cpile at Cell(7, 7). The BONUS_SPOT picture row and
// kDesc.bonusSpot use it.
constexpr Point kBonusSpotAt = Cell(8, 7);

// The monkey sits in the cage behind its bars, at its top above the door, so that its clicks keep
// off the door, its floor's shield and the sickle, and small, so that asleep it hides little of the
// cage; its hint points at it directly.
constexpr Point kMonkeyAt{0.40f, 0.195f};
// Starts disabled. Only ShowDoor(true) or a sickle used on the cage enables it, so it can be
// clicked only once the door is cut.
constexpr ObjectRow kMonkey[] = {
    ObjectRow{.id = G4::MONKEY,
              .group = G4::GROUP_NAMED,
              .picture = L"monkey.png",
              .name = L"umonkey",
              .at = kMonkeyAt,
              .hasHit = true,
              .hit = {0.41f, 0.185f, 0.485f, 0.12f},
              .hint = {.set = true, .point = {0.4475f, 0.1525f}, .direct = true},
              .highlight = true,
              .disabled = true},
};

// ---- emitters ----

D3DXVECTOR2 V(Point p) { return D3DXVECTOR2(p.x, p.y); }

// Smoke rising slowly from two fires, the thin and the thick; flares glowing on their shapes'
// points, added onto the night; mosquitoes dancing round theirs.
EmitterSpec Smoke(const wchar_t* texture, Point origin, Point startSize, Point endSize, int rate) {
    // Each smoke row differs only in texture, origin, start and end size, and rate; every other
    // value is shared by all four.
    return EmitterSpec{texture,        {0.015f, 0.01f}, V(origin),       {3.0f, 4.0f}, V(startSize),
                       V(endSize),     {-0.004f, 0.02f}, {0.004f, 0.05f}, {0.1f, 0.1f}, 0.0f,
                       rate,           0,                {0.7f, 0.8f},    {0.7f, 0.8f}, {0.7f, 0.8f},
                       256,            true};
}
// Two fires, at (-0.12, -0.38) and (0.16, -0.40), each with a thick smoke64 row at rate 8 and a
// thin smoke32 row at rate 10.
const EmitterSpec kSmokes[] = {
    Smoke(L"smoke64.png", {-0.12f, -0.38f}, {0.02f, 0.03f}, {0.06f, 0.09f}, 8),
    Smoke(L"smoke64.png", {0.16f, -0.40f}, {0.02f, 0.03f}, {0.06f, 0.09f}, 8),
    Smoke(L"smoke32.png", {-0.12f, -0.38f}, {0.01f, 0.015f}, {0.03f, 0.04f}, 10),
    Smoke(L"smoke32.png", {0.16f, -0.40f}, {0.01f, 0.015f}, {0.03f, 0.04f}, 10),
};
// Its origin is zero; where the flares appear comes from the shape sections named in kFlareRows.
const EmitterSpec kFlareSpec{kFlare,           {0.0f, 0.0f},       {0.0f, 0.0f},     {0.8f, 1.4f}, {0.015f, 0.025f},
                             {0.03f, 0.05f},   {-0.002f, -0.002f}, {0.002f, 0.004f}, {0.3f, 0.3f}, 0.0f,
                             6,                0,                  {1.0f, 1.0f},     {0.6f, 0.8f}, {0.8f, 0.9f},
                             128,              false};
// Also placed by a shape section, emitter82 in kMosquitoRow, rather than by an origin of its own.
const EmitterSpec kMosquitoSpec{L"mosquitop.png", {0.0f, 0.0f},       {0.0f, 0.0f},       {1.5f, 2.5f},
                                {0.005f, 0.007f}, {0.009f, 0.01f},    {-0.016f, -0.016f}, {0.016f, 0.016f},
                                {0.2f, 0.2f},     0.0f,               6,                  0,
                                {1.0f, 1.0f},     {1.0f, 1.0f},       {1.0f, 1.0f},       256,
                                true};

// Rows 0 and 1 (thick) feed emitters 2006 and 2007, and rows 2 and 3 (thin) feed 2004 and 2005 in
// kRows.
const EmitterRow kSmokeRows[] = {{.preset = &kSmokes[0]}, {.preset = &kSmokes[1]}, {.preset = &kSmokes[2]},
                                 {.preset = &kSmokes[3]}};
const EmitterRow kFlareRows[] = {
    {.preset = &kFlareSpec, .shapeFile = kEmitters4, .shapeSection = L"emitter79"},
    {.preset = &kFlareSpec, .shapeFile = kEmitters4, .shapeSection = L"emitter80"},
    {.preset = &kFlareSpec, .shapeFile = kEmitters4, .shapeSection = L"emitter81"},
    {.preset = &kFlareSpec, .shapeFile = kEmitters4, .shapeSection = L"emitter81"},
};
// Feeds emitter 2008, the one left out of kDesc.emitters.
const EmitterRow kMosquitoRow{.preset = &kMosquitoSpec, .shapeFile = kEmitters4, .shapeSection = L"emitter82"};

// ---- the scene menu ----

// The pull chain's handle: 32 x 512 pixels from its top-left, most of it above the screen.
constexpr Point kHandleAt{-0.3762f, 1.1f};
// Hit by its 32 x 512 pixel box from kHandleAt. A click on it sends the release event, and hover
// sends the hover event.
constexpr ComponentSpec ChainHandle() {
    // Disabled here; PickSecondSelection enables it, so the chain can be pulled only in the list's
    // stage.
    ComponentSpec row = Disabled(Hotspot(G4::CHAIN_HANDLE, 1000, kHandleAt, {32.0f, 512.0f}, EV_CAGE_CHAIN_RELEASE,
                                         EV_CAGE_CHAIN_HOVER));
    row.sizeMode = SIZE_PIXELS;
    // Sent while the handle stays held. OnSceneEvent answers it by keeping m_pickGuard set and
    // re-sending the hover.
    row.hold = EV_CAGE_CHAIN_HOLD;
    return row;
}
// The cage takes a held item.
constexpr ComponentSpec CageSpec() {
    // The hit box matches the picture's top-left. The item-target tag lets a held item be used on
    // it, and its click runs UseItemOnCage.
    ComponentSpec row = Tagged(Hit(Picture(G4::CAGE, 1000, L"cage.png", {0.3243f, 0.1915f}),
                                   {0.3243f, 0.1915f, 0.7169f, -0.307f}),
                               TAG_ITEM_TARGET);
    row.click = EV_CAGE_CLICK;
    row.hover = EV_ITEM_TARGET_HOVER;
    return row;
}
constexpr ComponentSpec SickleSpec() {
    // Starts disabled; ShowDoor(false) enables it while the door is still closed. Its press event
    // is set in BuildScene.
    ComponentSpec row = Disabled(Hit(Picture(G4::SICKLE, 0, L"sickle.png", {0.49f, -0.075f}),
                                     {0.5067f, -0.0972f, 0.5876f, -0.2377f}));
    row.click = EV_SICKLE_CLICK;
    row.hover = EV_SICKLE_HOVER;
    return row;
}
// The door hotspot carries the tag 10.
constexpr int kDoorTag = 10;

// Rows later in this table take clicks first where they overlap, as the monkey's note says of the
// floor's shield. The emitter ids 2000-2007 are the ones kDesc starts.
const ComponentRow kRows[] = {
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.base = Picture(G4::BONUS_SPOT, -CHAPTER4_GAME4_INDEX, L"hint.png", kBonusSpotAt)},
    {.base = Picture(G4::EYES_A, 1002, L"eyes0.png", {0.66f, 0.52f})},
    {.base = Picture(G4::EYES_B, 1002, L"eyes1.png", {0.05f, 0.57f})},
    {.base = Picture(G4::EYES_D, 1002, L"eyes2.png", {-0.47f, 0.1f})},
    Emitter(2006, KIND_PARTICLES, 1000, &kSmokeRows[0]),
    Emitter(2007, KIND_PARTICLES, 1000, &kSmokeRows[1]),
    Emitter(2000, KIND_SHAPE, 0, &kFlareRows[0]),
    Emitter(2001, KIND_SHAPE, 0, &kFlareRows[1]),
    Emitter(2002, KIND_SHAPE, 0, &kFlareRows[2]),
    Emitter(2003, KIND_SHAPE, 0, &kFlareRows[3]),
    Emitter(2004, KIND_PARTICLES, 1000, &kSmokeRows[2]),
    Emitter(2005, KIND_PARTICLES, 1000, &kSmokeRows[3]),
    Emitter(2008, KIND_SHAPE, 1000, &kMosquitoRow),
    {.objects = kObjects},
    {.base = CageSpec()},
    {.base = Hotspot(G4::FLOOR_SHIELD, 1000, {0.3435f, -0.1588f}, {0.35f, 0.145f}, EV_CAGE_FLOOR_CLICK, 0)},
    // The monkey after the floor's shield, so that its click comes first.
    {.objects = kMonkey},
    {.base = Alpha0(Picture(G4::MONKEY_EYES, 1002, L"eyes3.png", {0.42f, 0.165f}))},
    {.base = Picture(G4::BARS, 1000, L"cageoverlay0.png", {0.3243f, 0.1915f})},
    {.base = Picture(G4::DOOR_CLOSED, 1000, L"closeddoor.png", {0.40f, 0.0356f})},
    {.base = Alpha0(Picture(G4::DOOR_OPEN, 1000, L"closeddoor1.png", {0.40f, 0.0356f}))},
    {.base = Disabled(Tagged(Hotspot(G4::DOOR, 1000, {0.4f, 0.0356f}, {0.2f, 0.34f}, EV_CAGE_DOOR_CLICK,
                                     EV_CAGE_DOOR_HOVER),
                             kDoorTag))},
    {.base = Picture(G4::HANGING_CHAIN, 1000, L"chain1.png", {-0.2354f, 0.68f})},
    {.base = Picture(G4::CHAIN, 1000, L"chain.png", kHandleAt)},
    {.base = ChainHandle()},
    {.base = SickleSpec()},
};

// The four pairs of eyes: hidden 1.8 to 3 s, faded in, open a moment, faded out, a short pause. In
// table order they start 0.1 s apart: A, B, D, then the monkey's.
constexpr cBlinkLoop Eyes(int component, int first, float fade, float hold) {
    // Each loop uses five consecutive event ids starting at first, so the EV_CAGE_EYES_*_FIRST
    // values must leave four free ids after them.
    return {.menu = MENU_CHAPTER4_GAME4,
            .component = component,
            .events = {first, first + 1, first + 2, first + 3, first + 4},
            .waitMin = 1.8f,
            .waitMax = 3.0f,
            .fade = fade,
            .fadeStep = 0.06f,
            .hold = hold,
            .gap = 0.1f};
}
// Only the first pair fades faster (0.13 s) and stays open for less time (0.075 s); the other
// three share 0.17 s and 0.1 s.
constexpr cBlinkLoop kEyes[] = {
    Eyes(G4::EYES_A, EV_CAGE_EYES_A_FIRST, 0.13f, 0.075f),
    Eyes(G4::EYES_B, EV_CAGE_EYES_B_FIRST, 0.17f, 0.1f),
    Eyes(G4::EYES_D, EV_CAGE_EYES_D_FIRST, 0.17f, 0.1f),
    Eyes(G4::MONKEY_EYES, EV_CAGE_EYES_MONKEY_FIRST, 0.17f, 0.1f),
};
// Passed to m_eyes.Start with a zero first delay, so the loops start at 0, 0.1, 0.2 and 0.3 s.
constexpr float kEyesStagger = 0.1f;

// The HUD's posts and the scene shown, the music, the emitters, the sways, the stage's selection and
// the found bonus spots; the level's Activate adds the sickle and the eyes.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL,     ANNOUNCE_MODE,       ANNOUNCE_BACK,  ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE,     ANNOUNCE_SHOW,       ANNOUNCE_MUSIC, ANNOUNCE_EMITTERS,
                                   ANNOUNCE_SET_UP,    ANNOUNCE_SELECTION,  ANNOUNCE_FOUND_HINTS};

// Two phases: the keys (G4::KEYS of GROUP_KEYS), then G4::LISTED of GROUP_NAMED. FLAG_KEYS_DONE
// marks the first as done. Leaving goes to the hub by whenDone, judged over games 4 to 6, and
// otherwise to the ISS.
const cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER4_INDEX,
    .game = CHAPTER4_GAME4_INDEX,
    .cartridge = CART_CHAPTER4_GAME4,
    .menu = MENU_CHAPTER4_GAME4,
    .folder = kFolder,
    .archive = L"data/pak/game44.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER4_GAME4_INDEX,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER4_BACK_ISS,
    .exit = EV_CHAPTER4_TO_ISS,
    .exitRule = {.whenDone = EV_CHAPTER4_TO_HUB, .otherwise = EV_CHAPTER4_TO_ISS,
                 .games = Ids(CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX)},
    .music = {.tracks = {300105, 300104, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER4_AMBIENCE10,
              .profile = MUSIC_PROFILE_LEVEL},
    // The ninth, the mosquitoes (2008), is started by the sways' step right after these.
    .emitters = Ids(2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007),
    .announce = kAnnounce,
    .phases = {{.count = G4::KEYS, .group = G4::GROUP_KEYS}, {.count = G4::LISTED, .group = G4::GROUP_NAMED}},
    .phaseBit = G4::FLAG_KEYS_DONE,
    .secondPhaseOnEntry = true,
    .completesOnAnyGroup = true,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_LIST_IN_TWO,
    .completion = kCompleteMarkFirst34,
    .firstPanel = {.value = TASK_PANEL_TEXT_COUNTER, .viaQueue = false},
    .answersIdle = false,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G4::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .counterY = -0.175f},
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// Every part of this level is looked up through this handle on MENU_CHAPTER4_GAME4, so a missing
// part comes back null and the callers skip it.
constexpr cSceneMenu kScene{MENU_CHAPTER4_GAME4};
// False when there is no GUI manager as well as when the block menu is hidden.
bool BlockShown() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    return gui && gui->IsMenuShown(MENU_BLOCK_HINT);
}
// Object clicks later in this frame find the block shown and do nothing.
void ShowBlock() {
    // Shows the block menu only if it is not shown already, so repeated calls in one frame do
    // nothing further.
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (gui && !gui->IsMenuShown(MENU_BLOCK_HINT)) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
}
void StopSound(int id, float fade) {
    // Sound calls do nothing when there is no sound engine.
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopSfx(id, fade);
}
void PlaySound(int id) {
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->PlaySfx(id, 1.0f, 0.0f, 0.0f, false, false);
}
// Queues the event on the global queue instead of handling it now.
void Post(int id, void* data, int value) { g_eventQueue.PostEvent(id, data, value); }

}  // namespace

// The whole scene is driven by kDesc; Desc below returns the same table.
cChapter4Game4::cChapter4Game4() : cHiddenObjectScene(kDesc) {}

cChapter4Game4::~cChapter4Game4() = default;

const cSceneDesc& cChapter4Game4::Desc() { return kDesc; }

// ---------------------------------------------------------------------------------------------
// The chain's arithmetic

float cChapter4Game4::PullSpeed(float t, float room) {
    // Ramp first, then the slow-down near the limit: at t = 0.1 and room 0.05 this gives 0.015 *
    // 0.6 = 0.009.
    float v = t < kPullRamp ? kPullSpeed * (5.0f * t) * (5.0f * t) : kPullSpeed;
    // Above 0.08 of room the factor is not applied, so the full speed holds until then.
    if (room <= kPullNear) v *= std::min(1.0f, (10.0f * room) * (10.0f * room) + 0.35f);
    return v;
}

float cChapter4Game4::DropSpeed(float t, bool fromTop, float topEaseTime, float height) {
    // The eased start applies only to a fall from the top and only before topEaseTime; otherwise
    // the fall starts at the full 0.2.
    float v = kDropSpeed;
    if (fromTop && t < topEaseTime) v = std::pow(kDropSpeed * t / topEaseTime, kDropEasePower);
    // Both scalings can combine: an eased speed near the rest is slowed again by the same factor.
    if (height <= kDropNear) v *= std::min(1.0f, (20.0f * height) * (20.0f * height) + 0.05f);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter4Game4::BuildScene() {
    // Takes every event id from the chain's hover to the floor's click, so these ids must stay
    // contiguous, with the floor's click last.
    for (int id = EV_CAGE_CHAIN_HOVER; id <= EV_CAGE_FLOOR_CLICK; ++id) m_kit.Own(id);
    // The table's rows know no press.
    if (iGUIComponent* handle = kScene.Part(CHAIN_HANDLE)) handle->SetPressEvent(EV_CAGE_CHAIN_PRESS);
    // The sickle's press is what clears m_pickGuard, letting its later click pick it up.
    if (iGUIComponent* sickle = kScene.Part(SICKLE)) sickle->SetPressEvent(EV_SICKLE_PRESS);
    // Two keys share a picture; the second lies mirrored.
    if (iGUIComponent* key = kScene.Part(309)) key->GetAnimator()->FlipHorizontal();
    // Binds the four blink loops of kEyes to this scene's kit; Activate starts them.
    m_eyes.Init(m_kit, kEyes);
}

void cChapter4Game4::ResetMembers() {
    // Posted with no data and the value -1.
    Post(EV_INVENTORY_OVERLAY_NEXT, nullptr, -1);
    // Set so that a sickle click counts only after a press on the sickle clears it.
    m_pickGuard = true;
    m_dropping = false;
    m_pulling = false;
    // The cage starts with zero lift and the chain with zero offset, so PlaceGroups puts both
    // groups at their table positions.
    m_cageLift = 0.0f;
    m_chainOffset = 0.0f;
}

void cChapter4Game4::SetUpFromState() {
    // Sets the sparkle on EMITTER_LAST before the sways start.
    kScene.Sparkle(EMITTER_LAST, true);
    StartSways();
}

// Cage parts rotate about m_cagePivot between -0.01 and 0.01; PlaceGroups later moves that pivot
// with the lift.
void cChapter4Game4::SwayCagePart(int id) { StartSway(MENU_CHAPTER4_GAME4, id, m_cagePivot, -kCageSway, kCageSway); }

void cChapter4Game4::StartSways() {
    // Each cage part and each chain part gets its own sway. The hanging chain stays on its fixed
    // pivot and is never lifted.
    for (int id : CAGE_GROUP) SwayCagePart(id);
    for (int id : CHAIN_GROUP) StartSway(MENU_CHAPTER4_GAME4, id, m_chainPivot, kChainSway, -kChainSway);
    StartSway(MENU_CHAPTER4_GAME4, HANGING_CHAIN, kHangingPivot, -kHangingSway, kHangingSway);
}

void cChapter4Game4::Activate() {
    // The base class sets up first; the door, the sickle and the eyes are adjusted after it.
    cHiddenObjectScene::Activate();
    // In the keys' stage the door, sickle, monkey and chain are all shut off regardless of saved
    // progress.
    if (!InSecondPhase()) CloseTheDoor();
    cPlayerProfile* profile = CurrentProfile();
    // The sickle is removed from the scene once it is in the inventory or has already cut the
    // door, so it cannot be taken twice.
    if ((profile && profile->HasInventoryItemWithIcon(kSickleIcon)) || (Progress() & FLAG_DOOR_CUT))
        kScene.HideAndDisable(SICKLE);
    // Loops start with no first delay and 0.1 s between them.
    m_eyes.Start(0.0f, kEyesStagger);
    // A loop's start stops its picture's animator, and the monkey's eyes sway with the cage: this
    // frame's start keeps them in step with the rest of it.
    SwayCagePart(MONKEY_EYES);
}

// The keys' stage: no door to open, no sickle, no monkey, no chain to pull.
void cChapter4Game4::CloseTheDoor() {
    // Also leaves the door showing closed, whatever the saved flag says.
    kScene.Enable(DOOR, false);
    kScene.SetAlpha(DOOR_CLOSED, 1.0f);
    kScene.SetAlpha(DOOR_OPEN, 0.0f);
    kScene.Enable(SICKLE, false);
    kScene.Enable(MONKEY, false);
    kScene.Enable(CHAIN_HANDLE, false);
}

// Open: the door can no longer be clicked, the open picture replaces the closed one, and the
// monkey becomes clickable. Closed: the sickle and the door hotspot are enabled.
void cChapter4Game4::ShowDoor(bool open) {
    if (open) {
        kScene.Enable(DOOR, false);
        kScene.SetAlpha(DOOR_CLOSED, 0.0f);
        kScene.SetAlpha(DOOR_OPEN, 1.0f);
        kScene.Enable(SICKLE, false);
        // The closed branch leaves the monkey's enabled state as it was.
        kScene.Enable(MONKEY, true);
    } else {
        kScene.Enable(SICKLE, true);
        kScene.Enable(DOOR, true);
        kScene.SetAlpha(DOOR_CLOSED, 1.0f);
        kScene.SetAlpha(DOOR_OPEN, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// The stages

void cChapter4Game4::PickSecondSelection() {
    // Runs when the list's stage is picked; from here on the chain can be pulled.
    kScene.Enable(CHAIN_HANDLE, true);
    ShowDoor((Progress() & FLAG_DOOR_CUT) != 0);
    // The keys and their layer go away for good in this stage.
    kScene.HideAndDisableLayer(LAYER_KEYS);
    // The record's saved state comes first, so an unfinished list resumes rather than being drawn
    // again.
    m_manager.LoadState(Record());
    if (m_manager.CountToFind() == 0) {
        // One of the first seven DRAWN entries is chosen with rand() % 7 and drawn together with
        // the monkey into a list of LISTED named objects.
        const int drawn = DRAWN[rand() % 7];
        m_manager.PickRandom(LISTED, GROUP_NAMED, MONKEY, drawn, -1, true);
    } else {
        // A resumed list keeps its found objects hidden.
        HideFound();
    }
    // The monkey's blinking eyes are shown only while the monkey is still to be found.
    if (!m_manager.IsToFind(MONKEY))
        kScene.Show(MONKEY_EYES, false);
    // Builds the list panel through this scene's own event path.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

void cChapter4Game4::OnFound(cHiddenObject* object, eFoundAt at) {
    // Only the monkey's find has extra steps; other objects and a null object return at once.
    if (!object || object->GetId() != MONKEY) return;
    // Queues the monkey's sound as the next find sound at the marking step.
    if (at == AFTER_MARK) Post(EV_NEXT_FOUND_SOUND, nullptr, SOUND_MONKEY);
    // Once the find is posted the eyes are hidden, so they stop blinking over a found monkey.
    if (at == AFTER_POST)
        kScene.Show(MONKEY_EYES, false);
}

// In the list's stage hints are asked for the entry; in the keys' stage for any object.
int cChapter4Game4::HintMode() const { return InSecondPhase() ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

// The list's stage builds its list itself; the keys' stage always shows its text and counter.
bool cChapter4Game4::WantsFirstPanel() const { return !InSecondPhase(); }

// ---------------------------------------------------------------------------------------------
// The chain

void cChapter4Game4::PressChain(void* data) {
    // Set first, so a sickle click that follows a chain press does not pick the sickle up, even
    // when the press itself is ignored.
    m_pickGuard = true;
    // A press while the cage is rising or falling changes nothing else; a fall must finish before
    // a new pull.
    if (m_dropping || m_pulling) return;
    // Cleared so the next fall eases from the top only if this pull reaches the limit.
    m_reachedTop = false;
    m_pulling = true;
    m_pullTimer.Reset();
    // Re-sends the hover with value -1 so the hand cursor shows as the pull starts.
    OnEvent(EV_CAGE_CHAIN_HOVER, data, -1);
    // Stopped at once before playing, so the sound always restarts from its beginning.
    StopSound(SOUND_CHAIN_UP, 0.0f);
    PlaySound(SOUND_CHAIN_UP);
}

void cChapter4Game4::ReleaseChain() {
    // Shown before the m_dropping check, so object clicks this frame do nothing even for a
    // repeated release.
    ShowBlock();
    if (m_dropping) return;
    m_pickGuard = true;
    // Queued with no data and the value -1 before the fall starts.
    Post(EV_CLICK_RATE_RESET, nullptr, -1);
    m_pulling = false;
    m_dropping = true;
    m_dropTimer.Reset();
    StopSound(SOUND_CHAIN_UP, kReleaseSoundFade);
    StopSound(SOUND_CHAIN_DOWN, 0.0f);
    // A release with the cage less than 0.002 above its rest falls silently.
    if (m_cageLift - m_restLift >= kDropSoundLift) PlaySound(SOUND_CHAIN_DOWN);
}

void cChapter4Game4::Pull() {
    m_pullTimer.Update();
    const float t = m_pullTimer.GetElapsed();
    const float dt = m_pullTimer.GetFrameTime();
    // How far the cage may still rise; 0.08 or less brings both the slow-down and the sound's
    // fade.
    const float room = m_liftLimit - m_cageLift;
    const float v = PullSpeed(t, room);
    if (room <= kPullNear) StopSound(SOUND_CHAIN_UP, kNearSoundFade);
    // Lift and chain offset change by the same step in opposite directions, so the chain visibly
    // moves as the cage rises.
    if (m_cageLift < m_liftLimit) {
        m_cageLift += v * dt;
        m_chainOffset -= v * dt;
    } else {
        // Reaching the limit makes the following fall start eased from the top.
        m_reachedTop = true;
    }
    iGUIComponent* handle = kScene.Part(CHAIN_HANDLE);
    // The pull ends as soon as the cursor leaves the handle, or when the handle cannot be found,
    // through the same release path.
    if (!handle || !handle->HitTest(g_mousePosition.x, g_mousePosition.y)) OnEvent(EV_CAGE_CHAIN_RELEASE, nullptr, -1);
}

void cChapter4Game4::Drop() {
    m_dropTimer.Update();
    const float t = m_dropTimer.GetElapsed();
    const float dt = m_dropTimer.GetFrameTime();
    // The top flag holds only for topEaseTime into the fall; after that the fall uses its full
    // speed.
    if (m_reachedTop && t >= m_topEaseTime) m_reachedTop = false;
    // Height above rest: at 0.025 the speed is 0.2 * 0.3 = 0.06, and the down sound has already
    // begun fading.
    const float height = m_cageLift - m_restLift;
    const float v = DropSpeed(t, m_reachedTop, m_topEaseTime, height);
    if (height <= kDropNear) StopSound(SOUND_CHAIN_DOWN, kNearSoundFade);
    m_cageLift -= v * dt;
    m_chainOffset += v * dt;
    // The fall stops once the lift reaches or passes the rest; the step that gets there is not cut
    // short.
    if (m_cageLift <= m_restLift) m_dropping = false;
}

void cChapter4Game4::PlaceGroups() {
    // Only y changes: the cage group moves by the lift and the chain group by its offset.
    const D3DXVECTOR2 lift(0.0f, m_cageLift);
    const D3DXVECTOR2 chain(0.0f, m_chainOffset);
    for (int id : CAGE_GROUP) {
        iGUIComponent* c = kScene.Part(id);
        if (!c) continue;
        c->SetOffset(lift);
        // The sway's pivot moves with the part so the swing stays about the same point of the
        // lifted picture. A part with no animator is left without one.
        if (cGUIAnimator* animator = c->GetExistingAnimator()) animator->SetRotationPivot(m_cagePivot + lift);
    }
    for (int id : CHAIN_GROUP) {
        iGUIComponent* c = kScene.Part(id);
        if (!c) continue;
        c->SetOffset(chain);
        if (cGUIAnimator* animator = c->GetExistingAnimator()) animator->SetRotationPivot(m_chainPivot + chain);
    }
}

void cChapter4Game4::UpdateScene() {
    // Pulling wins over dropping; ReleaseChain clears m_pulling before it sets m_dropping.
    if (m_pulling) Pull();
    else if (m_dropping) Drop();
    // Runs every frame, also at rest, so each group always reflects the stored lift and offset.
    PlaceGroups();
}

// ---------------------------------------------------------------------------------------------
// The door, the sickle and the cage

void cChapter4Game4::HoverDoor(void* data, int value) {
    // Once the door is cut its hover and click do nothing here.
    if (Progress() & FLAG_DOOR_CUT) return;
    // Blocks object clicks under the door this frame; the hover itself is posted only while the
    // cage is not falling.
    ShowBlock();
    if (!m_dropping) Post(EV_LOCATION_HOVER, data, value);
}

void cChapter4Game4::ClickDoor() {
    if (Progress() & FLAG_DOOR_CUT) return;
    ShowBlock();
    // The door's dialog tip is shown only while the cage is not falling.
    if (!m_dropping) ShowDialogTip(m_kit, kDoorDialog);
}

void cChapter4Game4::UseItemOnCage() {
    // Clicks on the cage with nothing held are ignored entirely; any held item resets the click
    // rate.
    if (!ProfileHoldsAnItem()) return;
    Post(EV_CLICK_RATE_RESET, nullptr, -1);
    // Only the sickle goes on; any other item is left held.
    if (!ProfileHolds(kSickleIcon)) return;
    RestartSfx(SOUND_CAGE_CUT);
    Post(EV_ITEM_USED, nullptr, -1);
    // Saved in the record's progress, so Activate and PickSecondSelection later find the door cut.
    Record().sprogress |= FLAG_DOOR_CUT;
    // Cross-fades closed to open over kDoorFade seconds, instead of ShowDoor's instant switch.
    kScene.Fade(DOOR_CLOSED, 1.0f, 0.0f, kDoorFade);
    kScene.Fade(DOOR_OPEN, 0.0f, 1.0f, kDoorFade);
    kScene.Enable(DOOR, false);
    // The monkey becomes clickable at once, while the door is still fading.
    kScene.Enable(MONKEY, true);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter4Game4::OnSceneEvent(int id, void* data, int value) {
    // Returns true when the event is taken here; false leaves it to the base scene.
    switch (id) {
    case EV_OBJECT_CLICKED: {
        // The monkey's find carries its own value.
        auto* component = static_cast<iGUIComponent*>(data);
        // Clicks on any other object, or with no component, are left to the base scene.
        if (!component || component->GetId() != MONKEY) return false;
        Find(component, 1);
        return true;
    }
    case EV_TASK_PANEL_BUILD:
        // The level asks only for its text and counter and for its list.
        return value != TASK_PANEL_TEXT_COUNTER && value != TASK_PANEL_COUNTER && value != TASK_PANEL_LIST &&
               value != TASK_PANEL_LIST_CHECK;
    case EV_CAGE_CHAIN_HOVER:
        // Both posts carry the hover's own data and value.
        Post(EV_HOTSPOT_HOVER, data, value);
        Post(EV_CURSOR_HAND, data, value);
        return true;
    case EV_CAGE_CHAIN_PRESS: PressChain(data); return true;
    // Each held frame keeps the guard set and the hand cursor shown.
    case EV_CAGE_CHAIN_HOLD:
        m_pickGuard = true;
        OnEvent(EV_CAGE_CHAIN_HOVER, data, -1);
        return true;
    case EV_CAGE_CHAIN_RELEASE: ReleaseChain(); return true;
    case EV_CAGE_DOOR_HOVER: HoverDoor(data, value); return true;
    case EV_CAGE_DOOR_CLICK: ClickDoor(); return true;
    case EV_SICKLE_HOVER:
        if (!BlockShown()) Post(EV_HOTSPOT_HOVER, data, value);
        return true;
    // The only place the guard is cleared.
    case EV_SICKLE_PRESS: m_pickGuard = false; return true;
    case EV_SICKLE_CLICK:
        // A tap whose press and release fall within one frame reaches the scene as a release alone;
        // it began on the sickle all the same, not on the chain.
        if ((!m_pickGuard || ScanMouseFrame().down) && !BlockShown()) Post(EV_PICK_UP_ITEM, data, value);
        return true;
    case EV_CAGE_CLICK: UseItemOnCage(); return true;
    // The floor's shield only blocks object clicks behind it for this frame.
    case EV_CAGE_FLOOR_CLICK: ShowBlock(); return true;
    default: return false;
    }
}

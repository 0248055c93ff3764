/*
 * Runs one hidden-object level, set out as constant tables of pictures, sounds, objects, menu
 * rows, announce and completion steps that the cHiddenObjectScene base reads through Desc. On top
 * of the search it keeps a swarm of eight bees. They jitter around a home anchor through a chain
 * of animator callbacks, follow the cursor while the player hovers with the slice, and fly home or
 * onto the slice as the NextState table allows. UpdateScene moves the swarm each frame through
 * Gather and Step, and OnSceneEvent turns the level's own events into these steps. Using the slice
 * and then the nail sets progress bits, which PickSecondSelection reads on entry to rebuild the
 * scene.
 */
#include "game/chapter5/cChapter5Game2.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/hud/HudIds.h"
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

using G2 = cChapter5Game2;

// Folder handed to the base through kDesc.folder; the picture rows below give only file names, so
// they are read relative to it.
const wchar_t kFolder[] = L"data/chapter5/game2/";
// Inventory icon that identifies the slice; the profile checks in SetUpFromState, HoverSwarm and
// SliceSpotClicked match on this exact path.
const wchar_t kSliceIcon[] = L"data/chapter5/game2/ws.png";
// Inventory icon that identifies the nail; HiveClicked only opens the hive when the profile holds
// an item with this path.
const wchar_t kNailIcon[] = L"data/chapter5/game2/nailu.png";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Game2";
// Passed to the base as foundHintLine, so a missing found-hint report carries this number.
constexpr int kLineFoundHintMissing = 412;
// Reported by BeeMoved when an animator callback arrives with no data.
constexpr int kLineBeeMovedNoData = 538;
// Reported by BeeMoved when the animator has no target component.
constexpr int kLineBeeMovedNoTarget = 541;

// Full turn in radians; Heading mirrors angles against it and UprightAngle may return it.
constexpr float kTwoPi = 6.28318530718f;
// Upper end of the range that UprightAngle turns back to 0.
constexpr float kPi = 3.14159265359f;
// A swarm step runs once this much frame time has gathered.
constexpr float kStepSeconds = 0.02f;
// Following: the bees lose the cursor beyond this distance or left of the scene's edge; they slow
// down before flying home when they were farther than kSlowAbove.
constexpr float kLoseDistance = 0.125f;
// Cursor x left of this loses the swarm even inside kLoseDistance.
constexpr float kSceneLeft = -0.485f;
// Compared with the last cursor distance when the cursor is lost: a larger gap means the swarm
// slows down first, a smaller one means it flies home at once.
constexpr float kSlowAbove = 0.05f;
// Scales every follow and slow step; a step moves the swarm kSpeedFactor × ramp × dt of the gap to
// its target.
constexpr float kSpeedFactor = 1.1f;
// Below this the swarm and the cursor meet: no direction to move or turn in.
constexpr float kMeet = 1e-5f;
// Fade in seconds each time the buzz loop is stopped.
constexpr float kBuzzFadeOut = 0.5f;
// Bounds in seconds of the random duration that TurnBees gives each bee's turn, so the bees do not
// turn in lockstep.
constexpr float kTurnMin = 0.3f, kTurnMax = 0.7f;
// FlyHome posts the upright event after this share of the flight time; for a 1.2 s flight that is
// at 0.84 s.
constexpr float kUprightAfter = 0.7f;  // of the home flight's length
// Seconds for each fade-in of the hive hole and then of the honey.
constexpr float kRevealSeconds = 1.0f;
// Tip T1 stands a little lower than the usual one.
constexpr int kHiveTipHeight = 109;

// Home of the swarm; all eight bee pictures stand here and are shifted by the swarm's offset from
// it.
constexpr Point kAnchor{G2::ANCHOR_X, G2::ANCHOR_Y};
// Where the slice spot is centred and where the swarm ends up on the slice.
constexpr Point kSliceSpot{G2::SLICE_X, G2::SLICE_Y};
// Hints at the honey point at the hive until it is open, then at the honey itself.
constexpr Point kHiveHint{-0.407f, 0.0298f};
// Both the honey's place and its direct hint point once the hive is open.
constexpr Point kHoneyCentre{-0.3974f, -0.0106f};

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path) { return {path, 21}; }
// The pieces are of no use once the first phase is over (and so once the level is completed).
constexpr PictureRow PiecePicture(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, G2::BIT_PIECES}; }

// PiecePicture rows are skipped once BIT_PIECES is set, so only the Always rows are read after the
// first phase.
constexpr PictureRow kPictures[] = {
    Always(L"clouds.png"),     Always(L"back0.png"),      Always(L"back1.png"),      Always(L"back2.png"),
    Always(L"nestlingc.png"),  Always(L"nestlingu.png"),  Always(L"boomerangc.png"), Always(L"boomerangu.png"),
    Always(L"slingshotc.png"), Always(L"slingshotu.png"), Always(L"roosterc.png"),   Always(L"roosteru.png"),
    Always(L"wcanc.png"),      Always(L"wcanu.png"),      Always(L"grapesc.png"),    Always(L"grapesu.png"),
    Always(L"peapodc.png"),    Always(L"peapodu.png"),    Always(L"potatoc.png"),    Always(L"potatou.png"),
    Always(L"potato2.png"),    Always(L"medalc.png"),     Always(L"medalu.png"),     Always(L"honeycombc.png"),
    Always(L"honeycombu.png"), Always(L"swordc.png"),     Always(L"swordu.png"),     Always(L"onionc.png"),
    Always(L"onionu.png"),     Always(L"radishc.png"),    Always(L"radishu.png"),    Always(L"cornc.png"),
    Always(L"cornu.png"),      Always(L"combc.png"),      Always(L"combu.png"),      Always(L"cabbagec.png"),
    Always(L"cabbageu.png"),   Always(L"eggplantc.png"),  Always(L"eggplantu.png"),  Always(L"mapc.png"),
    Always(L"mapu.png"),       Always(L"earthwormc.png"), Always(L"earthwormu.png"), Always(L"clothespc.png"),
    Always(L"clothespu.png"),  Always(L"sbutton.png"),    Always(L"dewdrop.png"),    Always(L"we.png"),
    Always(L"lp.png"),         Always(L"pin.png"),        Always(L"pinu.png"),       Always(L"dleaf.png"),
    Always(L"letter0.png"),    Always(L"letter1.png"),    Always(L"letter2.png"),    Always(L"letter3.png"),
    Always(L"smile.png"),      Always(L"snail.png"),      Always(L"horse.png"),      Always(L"af.png"),
    Always(L"cigarette.png"),  Always(L"ws.png"),         Always(L"wsu.png"),        Always(L"nailc.png"),
    Always(L"nailu.png"),      Always(L"bee.png"),        Always(L"hivehole.png"),   Always(L"honey.png"),
    Always(L"hint.png"),       PiecePicture(L"m0c.png"),  PiecePicture(L"m0u.png"),  PiecePicture(L"m4c.png"),
    PiecePicture(L"m4u.png"),  PiecePicture(L"m8c.png"),  PiecePicture(L"m8u.png"),  PiecePicture(L"m1.png"),
    PiecePicture(L"m2.png"),   PiecePicture(L"m3.png"),   PiecePicture(L"m5.png"),   PiecePicture(L"m6.png"),
    PiecePicture(L"m7.png"),   PiecePicture(L"m9.png"),
};

// Sounds the base loads for the level; the bee buzz, slice and nail sounds are played and stopped
// by id from this file.
constexpr int kSounds[] = {SOUND_GARDEN_BEES, SOUND_GARDEN_CROW0, SOUND_GARDEN_CROW1, SOUND_GARDEN_SLICE,
                           SOUND_GARDEN_NAIL};

// ---- hidden objects ----

constexpr ObjectRow Listed(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at,
                           Rect hit) {
    // Listed rows keep the default group; WithHit adds a click rectangle given as two corners.
    return WithHit(ObjectRow{.id = id, .picture = picture, .found = found, .name = name, .at = at}, hit);
}
// Without a hit rectangle the row takes whatever default the ObjectRow leaves, as for the letter,
// smile and horse rows.
constexpr ObjectRow Listed(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    return ObjectRow{.id = id, .picture = picture, .found = found, .name = name, .at = at};
}
// Counted rows go into GROUP_COUNTED on LAYER_PIECES, which PickSecondSelection hides as a whole
// layer.
constexpr ObjectRow Counted(int id, const wchar_t* picture, const wchar_t* found, Point at, Rect hit) {
    return WithHit(
        ObjectRow{
            .id = id, .group = GROUP_COUNTED, .layer = G2::LAYER_PIECES, .picture = picture, .found = found, .at = at},
        hit);
}
// Counted form without a found picture or hit rectangle, used for piece 105.
constexpr ObjectRow Counted(int id, const wchar_t* picture, Point at) {
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G2::LAYER_PIECES, .picture = picture, .at = at};
}

// Ids 200 to 232 form the listed objects and 100 to 109 the ten counted pieces of the first phase;
// Piece ties a row to the id in its second argument (213 for the letter parts, 222 for the second
// potato) and WithHint adds a hint point.
constexpr ObjectRow kObjects[] = {
    Listed(200, L"nestling", L"nestlingc.png", L"nestlingu.png", {0.2646f, -0.3339f},
           {0.2858f, -0.357f, 0.3531f, -0.4263f}),
    Listed(201, L"sbutton", L"sbutton.png", nullptr, {0.2473f, 0.4167f}, {0.255f, 0.4128f, 0.2954f, 0.3743f}),
    Listed(202, L"boomerang", L"boomerangc.png", L"boomerangu.png", {0.5533f, 0.4128f},
           {0.5629f, 0.3993f, 0.6688f, 0.3204f}),
    Centred(Listed(203, L"dewdrop", L"dewdrop.png", nullptr, {-0.4667f, -0.4494f},
                   {-0.4859f, -0.4282f, -0.4494f, -0.4802f})),
    Listed(204, L"we", L"we.png", nullptr, {0.1607f, -0.1761f}, {0.1626f, -0.1819f, 0.2434f, -0.2935f}),
    WithHint(Listed(205, L"slingshot", L"slingshotc.png", L"slingshotu.png", {-0.0722f, 0.0298f},
                    {-0.0568f, 0.026f, 0.0164f, -0.0529f}),
             {-0.0029f, -0.026f}),
    Listed(206, L"lp", L"lp.png", nullptr, {0.6283f, -0.0087f}, {0.6322f, -0.0144f, 0.7438f, -0.1164f}),
    Listed(207, L"pin", L"pin.png", L"pinu.png", {0.1164f, -0.101f}, {0.1145f, -0.1126f, 0.1799f, -0.1549f}),
    WithHint(Listed(208, L"rooster", L"roosterc.png", L"roosteru.png", {0.3685f, -0.2473f},
                    {0.4186f, -0.3377f, 0.5167f, -0.4628f}),
             {0.4551f, -0.4032f}),
    Listed(209, L"clothesp", L"clothespc.png", L"clothespu.png", {0.1896f, 0.3512f},
           {0.2107f, 0.3512f, 0.28f, 0.2973f}),
    Listed(210, L"dleaf", L"dleaf.png", nullptr, {-0.5013f, -0.0106f}, {-0.4859f, -0.0337f, -0.4147f, -0.1107f}),
    WithHint(Listed(211, L"eworm", L"earthwormc.png", L"earthwormu.png", {0.3339f, -0.4859f},
                    {0.3243f, -0.484f, 0.3705f, -0.536f}),
             {0.3493f, -0.5071f}),
    WithHint(
        Listed(212, L"wcan", L"wcanc.png", L"wcanu.png", {-0.1376f, 0.0144f}, {-0.1338f, -0.0683f, 0.001f, -0.1799f}),
        {-0.06f, -0.1107f}),
    Listed(213, L"letter", L"letter0.png", nullptr, {-0.0318f, 0.2935f}),
    Piece(
        Listed(214, L"letter", L"letter1.png", nullptr, {-0.1934f, -0.1588f}, {-0.1953f, -0.1568f, -0.1338f, -0.205f}),
        213),
    Piece(
        Listed(215, L"letter", L"letter2.png", nullptr, {-0.3916f, -0.0953f}, {-0.3878f, -0.1145f, -0.3301f, -0.1838f}),
        213),
    Piece(Listed(2155, L"letter", L"letter3.png", nullptr, {0.2781f, 0.1126f}, {0.2742f, 0.1222f, 0.305f, 0.0837f}),
          213),
    WithHint(Listed(216, L"grapes", L"grapesc.png", L"grapesu.png", {-0.4802f, 0.536f},
                    {-0.459f, 0.5167f, -0.382f, 0.4224f}),
             {-0.4282f, 0.4667f}),
    WithHint(
        Listed(217, L"sword", L"swordc.png", L"swordu.png", {0.3127f, 0.1049f}, {0.3551f, -0.0164f, 0.434f, -0.1511f}),
        {0.3859f, -0.076f}),
    Listed(218, L"smile", L"smile.png", nullptr, {0.6938f, 0.2204f}),
    Listed(219, L"peapod", L"peapodc.png", L"peapodu.png", {-0.0702f, -0.3762f},
           {-0.0625f, -0.407f, -0.0241f, -0.4744f}),
    Listed(220, L"honeycomb", L"honeycombc.png", L"honeycombu.png", {-0.4455f, 0.1722f},
           {-0.4205f, 0.1703f, -0.3493f, 0.1126f}),
    Listed(221, L"snail", L"snail.png", nullptr, {-0.3185f, -0.1299f}, {-0.3012f, -0.1299f, -0.2107f, -0.1838f}),
    WithHint(Listed(222, L"potato", L"potatoc.png", L"potatou.png", {0.0799f, -0.5129f},
                    {0.076f, -0.509f, 0.1434f, -0.5629f}),
             {0.1145f, -0.5283f}),
    Listed(223, L"medal", L"medalc.png", L"medalu.png", {-0.2377f, 0.0433f}, {-0.2415f, 0.0395f, -0.2088f, -0.0087f}),
    Listed(224, L"onion", L"onionc.png", L"onionu.png", {0.3031f, -0.3185f}, {0.3993f, -0.4013f, 0.4956f, -0.5052f}),
    Listed(225, L"horse", L"horse.png", nullptr, {0.2819f, 0.2454f}),
    Listed(226, L"radish", L"radishc.png", L"radishu.png", {-0.3301f, -0.2839f},
           {-0.3127f, -0.2819f, -0.2358f, -0.3839f}),
    WithHint(Listed(227, L"corn", L"cornc.png", L"cornu.png", {0.3262f, 0.203f}, {0.3339f, 0.1857f, 0.3878f, 0.1145f}),
             {0.3589f, 0.153f}),
    Listed(228, L"cigarette", L"cigarette.png", nullptr, {0.4725f, 0.0414f}, {0.4648f, 0.0472f, 0.5283f, 0.0106f}),
    Listed(229, L"comb", L"combc.png", L"combu.png", {-0.4455f, -0.128f}, {-0.4417f, -0.1453f, -0.3955f, -0.23f}),
    Listed(230, L"af", L"af.png", nullptr, {-0.2819f, -0.5187f}, {-0.2858f, -0.5206f, -0.2242f, -0.5648f}),
    WithHint(Listed(231, L"cabbage", L"cabbagec.png", L"cabbageu.png", {-0.0991f, -0.2685f},
                    {-0.0106f, -0.3281f, 0.0933f, -0.4263f}),
             {0.0318f, -0.3839f}),
    Listed(232, L"eggplant", L"eggplantc.png", L"eggplantu.png", {-0.5129f, -0.3204f},
           {-0.4879f, -0.3377f, -0.4128f, -0.4244f}),
    WithHint(Counted(100, L"m0c.png", L"m0u.png", {0.1953f, -0.4956f}, {0.1953f, -0.4917f, 0.2993f, -0.5494f}),
             {0.2531f, -0.5264f}),
    WithHint(Counted(101, L"m1.png", nullptr, {0.5187f, 0.4436f}, {0.5687f, 0.4494f, 0.6457f, 0.3859f}),
             {0.6072f, 0.4224f}),
    WithHint(Counted(102, L"m2.png", nullptr, {-0.4494f, 0.1222f}, {-0.4571f, 0.1318f, -0.3724f, 0.0625f}),
             {-0.4147f, 0.0972f}),
    WithHint(Counted(103, L"m3.png", nullptr, {-0.4282f, -0.0606f}, {-0.4244f, -0.0548f, -0.3762f, -0.1472f}),
             {-0.4013f, -0.0972f}),
    WithHint(Counted(104, L"m4c.png", L"m4u.png", {0.3243f, -0.2704f}, {0.3281f, -0.2569f, 0.407f, -0.3204f}),
             {0.3628f, -0.2935f}),
    Counted(105, L"m5.png", {0.1126f, 0.357f}),
    WithHint(Counted(106, L"m6.png", nullptr, {0.3782f, 0.2165f}, {0.4167f, 0.2242f, 0.4917f, 0.1607f}),
             {0.4571f, 0.1953f}),
    Counted(107, L"m7.png", nullptr, {-0.3512f, 0.536f}, {-0.332f, 0.5398f, -0.2454f, 0.4763f}),
    WithHint(Counted(108, L"m8c.png", L"m8u.png", {-0.3801f, -0.4474f}, {-0.3647f, -0.4705f, -0.2704f, -0.5514f}),
             {-0.3108f, -0.5071f}),
    WithHint(Counted(109, L"m9.png", nullptr, {0.205f, -0.2434f}, {0.2242f, -0.2415f, 0.307f, -0.3397f}),
             {0.2665f, -0.2896f}),
    Piece(Listed(2221, L"potato", L"potato2.png", nullptr, {-0.3974f, -0.5206f}), 222),
};

// The honey waits in the closed hive, unseen and not clickable; a hint may point at it all the same.
constexpr ObjectRow kHoney[] = {
    Highlighted(WithHit(ObjectRow{.id = G2::HONEY,
                                  .picture = L"honey.png",
                                  .name = L"honey",
                                  .at = kHoneyCentre,
                                  .centred = true,
                                  .hint = {.set = true, .point = kHoneyCentre, .direct = true},
                                  .disabled = true},
                        {-0.4128f, 0.0048f, -0.3782f, -0.0375f})),
};
// Listed separately so the description can name it through mapPieces and DrawList can pass its id
// to PickRandom.
constexpr ObjectRow kMapPiece[] = {
    Listed(G2::MAP_PIECE, L"pmap", L"mapc.png", L"mapu.png", {0.2531f, -0.4167f},
           {0.2569f, -0.4667f, 0.3127f, -0.5264f}),
};

// ---- the hive's sparkle (points of data/misc/emitters6) ----

const EmitterSpec kSparklePreset{L"data/mainmenu/fx1.png",
                               {0.0f, 0.0f},
                               {0.0f, 0.0f},
                               {1.2f, 1.5f},
                               {0.015f, 0.02f},
                               {0.025f, 0.03f},
                               {-0.001f, 0.01f},
                               {0.001f, 0.03f},
                               {0.4f, 0.4f},
                               0.0f,
                               10,
                               0,
                               {0.0f, 1.0f},
                               {0.0f, 0.0f},
                               {1.0f, 1.0f},
                               256,
                               false};
// Combines the preset with a shape section from the emitter file; the HIVE_SPARKLE row below
// points at it.
const EmitterRow kSparkleRow{
    .preset = &kSparklePreset, .shapeFile = L"data/misc/emitters6", .shapeSection = L"emitter110"};

// ---- the scene menu ----

// A square spot of 0.15 around a point.
constexpr ComponentSpec Spot(int id, Point centre, int click, int hover, int tag) {
    // Every spot starts disabled; PickSecondSelection and the handlers enable them by id according
    // to the progress bits.
    return Tagged(Disabled(Centred(Hotspot(id, 0, centre, {0.15f, 0.15f}, click, hover))), tag);
}
// Bee k of 1 to 8: 0.65 to 1.0 times its picture.
constexpr ComponentRow Bee(int k) {
    // Example: k = 4 gives 0.6 + 0.4 × 4 / 8 = 0.8; ids run from FIRST_BEE up to FIRST_BEE + 7,
    // all centred on kAnchor.
    const float scale = 0.6f + 0.4f * static_cast<float>(k) / 8.0f;
    // Each bee is placed at the anchor; motion comes from its animator's jitter plus the common
    // offset that UpdateScene sets.
    return {.base = Unfiltered(Centred(Picture(G2::FIRST_BEE + k - 1, 0, L"bee.png", kAnchor, {scale, scale})))};
}

// The rows are built in this order; the swarm and hive spots both sit on kAnchor, and only the one
// matching the progress bits is ever enabled.
const ComponentRow kRows[] = {
    {.base = {.id = G2::CLOUDS, .layer = 1000, .pictures = {L"clouds.png"}, .at = {-0.4946f, 0.6f},
              .sizeMode = SIZE_S, .size = {0.666f, 0.666f}},
     .states = kRenderScroll},
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.objects = kObjects},
    {.base = Disabled(Hit(Item(Picture(G2::SLICE, 0, L"wsu.png", {-0.0625f, -0.4705f})),
                          {-0.0375f, -0.4956f, 0.0279f, -0.561f}))},
    {.base = Disabled(Hit(Item(Picture(G2::NAIL, 0, L"nailc.png", {0.1568f, 0.026f})),
                          {0.1665f, 0.0164f, 0.2088f, -0.0548f}))},
    {.base = Spot(G2::SWARM_SPOT, kAnchor, EV_GARDEN_SWARM_CLICK, EV_GARDEN_SWARM_HOVER, G2::SWARM_TAG)},
    {.base = Spot(G2::SLICE_SPOT, kSliceSpot, EV_GARDEN_SLICE_SPOT_CLICK, EV_GARDEN_SLICE_SPOT_HOVER, TAG_ITEM_TARGET)},
    {.base = Spot(G2::HIVE_SPOT, kAnchor, EV_GARDEN_HIVE_CLICK, EV_GARDEN_HIVE_HOVER, TAG_ITEM_TARGET)},
    {.base = Hidden(Picture(G2::HIVE_HOLE, 0, L"hivehole.png", {-0.4109f, 0.0125f}))},
    {.objects = kHoney},
    {.objects = kMapPiece},
    Emitter(G2::HIVE_SPARKLE, KIND_SHAPE, 1000, &kSparkleRow),
    Bee(1), Bee(2), Bee(3), Bee(4), Bee(5), Bee(6), Bee(7), Bee(8),
    {.base = Hit(Picture(G2::BONUS_SPOT, -1, L"hint.png", {-0.2646f, 0.1915f}), {-0.2646f, 0.178f, -0.2127f, 0.0722f})},
};

// Scroll for the clouds row, the only row given kRenderScroll.
constexpr ScrollRow kScrolls[] = {{G2::CLOUDS, {-0.0075f, 0.0f}}};

// The name plate goes right before the music.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE,       ANNOUNCE_BACK,   ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,       ANNOUNCE_NAME_PLATE, ANNOUNCE_MUSIC,
                                   ANNOUNCE_SCROLL, ANNOUNCE_SELECTION, ANNOUNCE_FOUND_HINTS, ANNOUNCE_SET_UP};

// Once the map has closed the game is marked completed once more.
constexpr eCompleteStep kCompletion[] = {COMPLETE_MARK,     COMPLETE_MAP_GATE, COMPLETE_MARK,
                                         COMPLETE_INACTIVE, COMPLETE_PROGRESS, COMPLETE_STAGE,
                                         COMPLETE_CLEAR_SAVE, COMPLETE_SAVE_ALL};

// Two phases of ten finds each, first the counted pieces and then the list, with BIT_PIECES
// marking the switch; the constant is handed to the base in the constructor and returned by Desc.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER5_INDEX,
    .game = CHAPTER5_GAME2_INDEX,
    .cartridge = CART_CHAPTER5_GAME2,
    .menu = MENU_CHAPTER5_GAME2,
    .folder = kFolder,
    .archive = L"data/pak/game52.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER5_GAME2_INDEX,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER5_BACK_HUB,
    .exit = EV_CHAPTER5_TO_HUB,
    .music = {.tracks = {SOUND_GARDEN_MUSIC, SOUND_GARDEN_MUSIC, -1, -1, -1, -1}, .ambience = SOUND_GARDEN_AMBIENCE,
              .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .phases = {{.count = 10, .group = GROUP_COUNTED}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G2::BIT_PIECES,
    .secondPhaseOnEntry = true,
    .completesOnAnyGroup = true,
    .findOrder = kFindThenMap,
    .panelAfterFind = PANEL_LIST_IN_TWO,
    .completion = kCompletion,
    .firstPanel = {.value = TASK_PANEL_TEXT_COUNTER, .viaQueue = false},
    .answersIdle = false,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G2::BONUS_SPOT,
    .mapPieces = Ids(G2::MAP_PIECE),
    .mapLocation = CHAPTER5_GAME2_INDEX,
    .box = {.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .counterY = -0.21f},
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// Crows call at random: the first after 30 s, then one of two calls (the first when rand() % 100 is
// above 40) and the wait that belongs to it.
const SoundChainDesc kCrows{
    .event = EV_GARDEN_CROW,
    .firstWaitMin = 30.0f,
    .firstWaitMax = 30.0f,
    .call = {.sound = SOUND_GARDEN_CROW0, .volumeMin = 0.35f, .volumeMax = 0.85f, .waitMin = 55.0f, .waitMax = 65.0f},
    .otherCall = {.sound = SOUND_GARDEN_CROW1, .volumeMin = 0.35f, .volumeMax = 0.85f, .waitMin = 45.0f,
                  .waitMax = 75.0f},
    .callAbove = 40,
    .restart = true,
};

// Events the kit takes ownership of in BuildScene so that they reach OnSceneEvent.
constexpr int kOwnIds[] = {EV_GARDEN_BEE_MOVED,       EV_GARDEN_SWARM_HOVER,     EV_GARDEN_STOP_FOLLOWING,
                           EV_GARDEN_FLY_HOME,        EV_GARDEN_BEES_UPRIGHT,    EV_GARDEN_HOME_REACHED,
                           EV_GARDEN_SLICE_SPOT_CLICK, EV_GARDEN_FLY_TO_SLICE,   EV_GARDEN_SLICE_REACHED,
                           EV_GARDEN_HIVE_CLICK,      EV_GARDEN_HOLE_SHOWN,      EV_GARDEN_HONEY_SHOWN,
                           EV_GARDEN_SWARM_CLICK,     EV_GARDEN_HIVE_HOVER,      EV_GARDEN_SLICE_SPOT_HOVER};

// Conversions between the table's Point types and D3DXVECTOR2, which the swarm maths uses.
D3DXVECTOR2 V(Point p) { return D3DXVECTOR2(p.x, p.y); }
D3DXVECTOR2 V(const Point2& p) { return D3DXVECTOR2(p.x, p.y); }
Point2 P(const D3DXVECTOR2& v) { return Point2{v.x, v.y}; }
// Euclidean length; Heading and Step compare it against kMeet before dividing by it or turning.
float Length(const D3DXVECTOR2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Handle on this level's menu through which every Part, Show, Enable and Sparkle call goes by id.
constexpr cSceneMenu kScene{MENU_CHAPTER5_GAME2};

// Does nothing when the sound engine does not exist yet.
void StopSfx(int sound, float fade) {
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->StopSfx(sound, fade);
}
// Plays at full volume through the engine when it exists, otherwise does nothing.
void PlaySfx(int sound) {
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->PlaySfx(sound, 1.0f, 0.0f, 0.0f, false, false);
}
// The first bee's rotation stands for the whole swarm; 0 when that part is missing.
float BeeRotation() {
    iGUIComponent* bee = kScene.Part(G2::FIRST_BEE);
    return bee ? bee->GetRotation() : 0.0f;
}
// A point the bees jitter to: the anchor plus up to 0.05 each way.
D3DXVECTOR2 JitterPoint() {
    // Each axis is drawn on its own, so the jitter area is a square around the anchor, not a
    // circle.
    const float x = RandomFloat(-G2::JITTER, G2::JITTER);
    const float y = RandomFloat(-G2::JITTER, G2::JITTER);
    return D3DXVECTOR2(G2::ANCHOR_X + x, G2::ANCHOR_Y + y);
}

}  // namespace

// All layout comes from kDesc; the members are set up later by BuildScene and ResetMembers.
cChapter5Game2::cChapter5Game2() : cHiddenObjectScene(kDesc) {}

cChapter5Game2::~cChapter5Game2() = default;

// Returns the same static description the constructor passes to the base.
const cSceneDesc& cChapter5Game2::Desc() { return kDesc; }

// ---------------------------------------------------------------------------------------------
// The swarm's rules

int cChapter5Game2::NextState(const cSwarm& swarm, eBeeInput input) {
    // Returns the next state for an input, or -1 when the input does not apply in the current
    // state; nothing is changed here, Advance applies it.
    const int state = swarm.state;
    switch (input) {
    // Only a swarm at home starts following.
    case INPUT_HOVER_WITH_SLICE: return state == BEES_HOME ? BEES_FOLLOWING : -1;
    case INPUT_CURSOR_LOST:
        if (state != BEES_FOLLOWING) return -1;
        // The last distance from Step decides: above kSlowAbove the swarm slows first, otherwise
        // it flies at once.
        return swarm.lastDistance > kSlowAbove ? BEES_SLOWING : BEES_FLYING;
    case INPUT_FLY_HOME: return state == BEES_FOLLOWING || state == BEES_SLOWING ? BEES_FLYING : -1;
    // A flight to the slice never counts as reaching home, because the flight kind is checked as
    // well.
    case INPUT_HOME_REACHED: return state == BEES_FLYING && swarm.flight == FLIGHT_HOME ? BEES_HOME : -1;
    case INPUT_SET_DOWN: return state == BEES_FOLLOWING ? BEES_SET_DOWN : -1;
    case INPUT_FLY_TO_SLICE: return state == BEES_SET_DOWN ? BEES_FLYING : -1;
    // Lets a swarm at home go straight onto the slice, the path FlyToSlice takes with a negative
    // value.
    case INPUT_ONTO_SLICE: return state == BEES_HOME ? BEES_SET_DOWN : -1;
    case INPUT_SLICE_REACHED:
        // Reached either from SET_DOWN directly or at the end of a slice flight.
        return state == BEES_SET_DOWN || (state == BEES_FLYING && swarm.flight == FLIGHT_SLICE) ? BEES_SETTLED : -1;
    }
    // Any input value not in the switch also gets -1.
    return -1;
}

bool cChapter5Game2::Gather(cSwarm& swarm, float frameSeconds) {
    // Frame time gathers until Step zeroes it, so dt for a step is all the time since the last
    // step, at least kStepSeconds.
    swarm.accumulator += frameSeconds;
    return swarm.accumulator >= kStepSeconds;
}

bool cChapter5Game2::Heading(const D3DXVECTOR2& from, const D3DXVECTOR2& to, float share, float* angle) {
    // The angle is measured from the negative x axis: to minus from pointing left gives 0, right
    // gives π, straight up (0, 1) gives acos(0) = π/2 mirrored to 3π/2.
    const D3DXVECTOR2 d = to - from;
    const float length = Length(d);
    // Returns false without touching *angle, which FlyHome relies on to keep the current rotation.
    if (length < kMeet) return false;
    // v . (-1, 0) of the unit vector, kept inside acos's domain against rounding.
    const float dot = std::fmax(-1.0f, std::fmin(1.0f, -d.x / length));
    // share scales the angle toward 0; Step passes its ramp, so early in a follow the bees turn
    // only part way.
    const float a = share * std::acos(dot);
    *angle = to.y > from.y ? kTwoPi - a : a;
    return true;
}

// Rotations in (0, π] turn back to 0; anything else, 0 itself included, goes to 2π.
float cChapter5Game2::UprightAngle(float rotation) { return rotation > 0.0f && rotation <= kPi ? 0.0f : kTwoPi; }

float cChapter5Game2::JitterSeconds(float distance, int draw) {
    // The draw gives u in [0, 10); example: distance 0.05 and draw 16383 give about (40 + 5) ×
    // 0.05 = 2.25 s, so farther jitter points take longer.
    const float u = static_cast<float>(draw % 32767) * 10.0f / 32767.0f;
    return (40.0f + u) * distance;
}

cChapter5Game2::eStep cChapter5Game2::Step(cSwarm& swarm, const D3DXVECTOR2& cursor, float followSeconds,
                                           const D3DXVECTOR2& flightPoint, float* turn) {
    // The gathered time is the step's dt; it is zeroed at the end, but the early returns below
    // leave it as it is.
    const float dt = swarm.accumulator;
    eStep result = STEP_MOVED;
    switch (swarm.state) {
    case BEES_FOLLOWING: {
        // Ramp over the first half second of following: 0 at the start, 1 from 0.5 s on.
        const float r = std::fmin(1.0f, 2.0f * followSeconds);
        const D3DXVECTOR2 toCursor = cursor - swarm.point;
        const float d = Length(toCursor);
        // Kept for NextState's slow-or-fly choice and for the slowing phase, which heads for the
        // last cursor point.
        swarm.lastDistance = d;
        swarm.lastCursor = cursor;
        if (d > kLoseDistance || cursor.x < kSceneLeft) return STEP_LOST;
        if (d >= kMeet) {
            // Example: gap 0.1, full ramp, dt 0.02 gives 0.1 × 1.1 × 0.02 = 0.0022 of movement
            // toward the cursor.
            swarm.point += toCursor * (kSpeedFactor * r * dt);  // the unit vector times d
            // Heading from the cursor to the swarm, so the bees face the way they fly; the caller
            // applies *turn only on STEP_TURNED.
            if (Heading(cursor, swarm.point, r, turn)) result = STEP_TURNED;
        }
        break;
    }
    case BEES_SLOWING: {
        // Here the ramp counts down: the timer was reset in StopFollowing, and after 0.5 s the
        // slow phase ends with STEP_SLOWED.
        const float r = 2.0f * followSeconds;
        if (r > 1.0f) return STEP_SLOWED;
        const D3DXVECTOR2 toLast = swarm.lastCursor - swarm.point;
        // Speed falls as 1 - r, so the swarm coasts toward the last cursor point and stops there.
        swarm.point += toLast * (kSpeedFactor * (1.0f - r) * dt);
        break;
    }
    // During a flight the tween owns the position; Step only copies it.
    case BEES_FLYING: swarm.point = flightPoint; break;
    default: break;
    }
    swarm.accumulator = 0.0f;
    return result;
}

bool cChapter5Game2::Advance(eBeeInput input) {
    // Applies NextState to the member swarm; returns false and leaves the state unchanged when the
    // input does not apply.
    const int next = NextState(m_swarm, input);
    if (next < 0) return false;
    m_swarm.state = next;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter5Game2::BuildScene() {
    // Ownership comes first so the level's events reach OnSceneEvent before any of them are
    // posted.
    for (int id : kOwnIds) m_kit.Own(id);
    m_crows.Init(m_kit, kCrows);
    // The honey starts hidden; PickSecondSelection or the hive handlers show it later.
    kScene.Show(HONEY, false);
}

void cChapter5Game2::ResetMembers() {
    // Stops any flight tween before the swarm is reset to its defaults.
    m_flight.Stop();
    m_swarm = cSwarm{};
}

void cChapter5Game2::StartMusic() {
    // kAnnounce puts the music before the selection, so the jitter loop is already running when
    // PickSecondSelection runs.
    cHiddenObjectScene::StartMusic();
    // The bees start jittering with the clouds, before the selection's draws.
    JitterAll();
}

// Items already in the inventory are taken off the scene, so they cannot be picked up twice.
void cChapter5Game2::SetUpFromState() {
    if (cPlayerProfile* profile = CurrentProfile()) {
        if (profile->HasInventoryItemWithIcon(kSliceIcon)) kScene.HideAndDisable(SLICE);
        if (profile->HasInventoryItemWithIcon(kNailIcon)) kScene.HideAndDisable(NAIL);
    }
    // Starts the crow calls that BuildScene set up.
    m_crows.Start();
}

void cChapter5Game2::UnloadScene() {
    // Same reset as ResetMembers, so an unloaded level keeps no flight or swarm state.
    m_flight.Stop();
    m_swarm = cSwarm{};
}

void cChapter5Game2::SetHoneyHint(const D3DXVECTOR2& point) {
    // The honey keeps its own hint; this only moves the point the hint shows.
    if (cHiddenObject* honey = m_manager.Find(HONEY)) honey->SetHintTarget(point, D3DXVECTOR2(0.0f, 0.0f), false, true);
}

void cChapter5Game2::PickSecondSelection() {
    // Three setups by progress: before the slice, with the slice used but the hive closed, and
    // with the hive open.
    const int bits = Record().sprogress;
    if (!(bits & BIT_SLICE)) {
        // Before the slice, the swarm, slice spot, slice and nail can all be used, and the hive
        // sparkles.
        for (int id : {SWARM_SPOT, SLICE_SPOT, SLICE, NAIL}) kScene.Enable(id, true);
        kScene.Sparkle(HIVE_SPARKLE, true);
        SetHoneyHint(V(kHiveHint));
    } else {
        // The slice is in use, so its picture is hidden; the hive spot is enabled only while the
        // hive is still closed.
        kScene.HideAndDisable(SLICE);
        if (!(bits & BIT_HIVE)) {
            kScene.Enable(HIVE_SPOT, true);
            kScene.Enable(NAIL, true);
            kScene.Sparkle(HIVE_SPARKLE, true);
            SetHoneyHint(V(kHiveHint));
        } else {
            // An open hive shows its hole and the clickable honey, and the nail is no longer
            // needed.
            kScene.Show(HIVE_HOLE, true);
            kScene.Show(HONEY, true);
            kScene.Enable(HONEY, true);
            kScene.HideAndDisable(NAIL);
        }
    }
    // The second phase runs here, so the pieces layer is always hidden.
    kScene.HideAndDisableLayer(LAYER_PIECES);
    // A stored selection is resumed; only without one is a new list drawn.
    if (!ResumeSelection()) DrawList();
    // Builds the list panel after the selection is fixed.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

void cChapter5Game2::DrawList() {
    // Sets an object's enabled flag when the manager has it; unknown ids are skipped.
    auto enable = [this](int id, bool on) {
        if (cHiddenObject* object = m_manager.Find(id)) object->SetEnabled(on);
    };
    // Two coin flips choose between rooster and onion and between slingshot and letter, so only
    // one of each pair can be drawn.
    const bool onion = rand() % 1000 < 500;
    enable(ROOSTER, !onion);
    enable(ONION, onion);
    const bool letter = rand() % 1000 < 500;
    enable(SLINGSHOT, !letter);
    enable(LETTER, letter);
    // One of the first seven FORCED entries must be in the list; if it is the rooster or the
    // letter, its pair is flipped to match.
    const int forced = FORCED[rand() % 7];
    if (forced == ROOSTER) {
        enable(ROOSTER, true);
        enable(ONION, false);
    } else if (forced == LETTER) {
        enable(LETTER, true);
        enable(SLINGSHOT, false);
    }
    // Picks ten objects of the list group, passing the forced id along with the honey and map
    // piece ids.
    m_manager.PickRandom(10, GROUP_LIST, forced, HONEY, MAP_PIECE, true);
}

// In the second phase hints go to list entries; before it any object will do.
int cChapter5Game2::HintMode() const { return InSecondPhase() ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

// ---------------------------------------------------------------------------------------------
// The bees at home

void cChapter5Game2::Jitter(iGUIComponent* bee, const D3DXVECTOR2& from) {
    // A missing bee is skipped, so the jitter loop ends for that part only.
    if (!bee) return;
    const D3DXVECTOR2 to = JitterPoint();
    // Duration grows with the distance, from 40 to 50 s per unit of distance.
    const float seconds = JitterSeconds(Length(to - from), rand());
    // Each move ends by posting EV_GARDEN_BEE_MOVED, and BeeMoved starts the next one, so this
    // call keeps the bee jittering for as long as the scene runs.
    bee->GetAnimator()->MoveFromTo(from, to, seconds, EV_GARDEN_BEE_MOVED, EASE_QUAD_IN_OUT_B, true, 0.0f);
}

void cChapter5Game2::JitterAll() {
    for (int k = 0; k < BEES; ++k) {
        // Each bee starts from its own random point rather than from the anchor, so the swarm does
        // not start in one spot.
        const D3DXVECTOR2 from = JitterPoint();
        Jitter(kScene.Part(FIRST_BEE + k), from);
    }
}

// The event data is the animator that finished; its target is the bee to move again.
void cChapter5Game2::BeeMoved(void* animator) {
    if (!animator) {
        LogErrorWithEvents(kModule, kLineBeeMovedNoData);
        return;
    }
    iGUIComponent* bee = static_cast<cGUIAnimator*>(animator)->GetTarget();
    if (!bee) {
        LogErrorWithEvents(kModule, kLineBeeMovedNoTarget);
        return;
    }
    // The next jitter starts from where the bee stands now, so the loop has no jumps.
    Jitter(bee, bee->GetCenter());
}

void cChapter5Game2::TurnBees(float to) {
    // All bees turn from the first bee's rotation, so a bee that differs jumps to it first.
    const float from = BeeRotation();
    for (int k = 0; k < BEES; ++k)
        if (iGUIComponent* bee = kScene.Part(FIRST_BEE + k))
            bee->GetAnimator()->RotateFromTo(from, to, RandomFloat(kTurnMin, kTurnMax), -1, 0);
}

// ---------------------------------------------------------------------------------------------
// Leading the bees

void cChapter5Game2::UpdateScene() {
    // All bees share one offset from the anchor, applied on top of each bee's own jitter.
    const D3DXVECTOR2 offset = m_swarm.point - V(kAnchor);
    for (int k = 0; k < BEES; ++k)
        if (iGUIComponent* bee = kScene.Part(FIRST_BEE + k)) bee->SetOffset(offset);

    // The follow timer moves on every frame, also between swarm steps, so the ramp in Step follows
    // real time.
    m_followTimer.Update();
    // Nothing below runs until a whole step of time has gathered.
    if (!Gather(m_swarm, g_animationClock.GetFrameTime())) return;
    if (m_swarm.state == BEES_FOLLOWING) {
        cSoundEngine* engine = cSoundEngine::InstanceIfExists();
        // The buzz is restarted whenever it has ended while the bees follow, so it plays on as a
        // loop.
        if (engine && !engine->IsSfxPlaying(SOUND_GARDEN_BEES)) PlaySfx(SOUND_GARDEN_BEES);
    }
    float turn = 0.0f;
    // The flight tween's position is read every step, but Step uses it only while the swarm is
    // flying.
    switch (Step(m_swarm, GetCursorWorldPosition(), m_followTimer.GetElapsed(), V(m_flight.GetPosition()), &turn)) {
    case STEP_TURNED:
        for (int k = 0; k < BEES; ++k)
            if (iGUIComponent* bee = kScene.Part(FIRST_BEE + k)) bee->SetRotation(turn);
        break;
    // Losing the cursor goes through the event so that StopFollowing chooses between slowing and
    // flying home.
    case STEP_LOST: OnEvent(EV_GARDEN_STOP_FOLLOWING, nullptr, -1); break;
    // When the slow phase is over the swarm flies home.
    case STEP_SLOWED: OnEvent(EV_GARDEN_FLY_HOME, nullptr, -1); break;
    case STEP_MOVED: break;
    }
}

void cChapter5Game2::HoverSwarm(void* data, int value) {
    // Hovers do nothing while the bees are away from home.
    if (m_swarm.state != BEES_HOME) return;
    if (!ProfileHoldsAnItem()) {
        // Without an item the hover is passed on as a plain location hover.
        g_eventQueue.PostEvent(EV_LOCATION_HOVER, data, value);
        return;
    }
    // Any other item does nothing; with the slice, Advance switches the swarm to following.
    if (!ProfileHolds(kSliceIcon) || !Advance(INPUT_HOVER_WITH_SLICE)) return;
    // Following always starts from the anchor with no time gathered, and the timer reset starts
    // the ramp at 0.
    m_swarm.point = V(kAnchor);
    m_swarm.accumulator = 0.0f;
    m_swarm.lastDistance = 0.0f;
    m_followTimer.Reset();
}

void cChapter5Game2::StopFollowing() {
    // Decides the next state before changing anything; nothing happens when the swarm is not
    // following.
    const int next = NextState(m_swarm, INPUT_CURSOR_LOST);
    if (next < 0) return;
    if (next == BEES_SLOWING) {
        m_swarm.state = BEES_SLOWING;
        // The reset makes the slow ramp in Step count from 0.
        m_followTimer.Reset();
    } else {
        // FlyHome makes its own following-to-flying move, so the state is left as it is here.
        FlyHome();
    }
    // The buzz fades out in both cases.
    StopSfx(SOUND_GARDEN_BEES, kBuzzFadeOut);
}

void cChapter5Game2::FlyHome() {
    // Only a following or slowing swarm can start the flight home.
    if (!Advance(INPUT_FLY_HOME)) return;
    m_swarm.flight = FLIGHT_HOME;
    const D3DXVECTOR2 anchor = V(kAnchor);
    // Swarm and anchor in one point give no heading: the bees keep theirs.
    float heading = BeeRotation();
    // Heading from the anchor to the swarm, so the bees face the way home.
    Heading(anchor, m_swarm.point, 1.0f, &heading);
    TurnBees(heading);
    // Example: 0.1 from home gives 2 × 0.1 + 1 = 1.2 s; the added second keeps short flights from
    // snapping.
    const float seconds = 2.0f * Length(m_swarm.point - anchor) + 1.0f;
    // EV_GARDEN_HOME_REACHED at the end of the tween lets the swarm become BEES_HOME again.
    m_flight.Start(P(m_swarm.point), P(anchor), seconds, EASE_QUAD_IN_OUT_B, EV_GARDEN_HOME_REACHED);
    m_kit.PostSelf(EV_GARDEN_BEES_UPRIGHT, nullptr, -1, kUprightAfter * seconds);
    // Cleared so that an old distance cannot decide the next slow-or-fly choice.
    m_swarm.lastDistance = 0.0f;
}

// Turns the bees back to the upright angle nearest to them.
void cChapter5Game2::Upright() { TurnBees(UprightAngle(BeeRotation())); }

// ---------------------------------------------------------------------------------------------
// The slice and the hive

void cChapter5Game2::SliceSpotClicked() {
    // Does nothing once the slice is set down or without an item in hand.
    if ((Record().sprogress & BIT_SLICE) || !ProfileHoldsAnItem()) return;
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    // The click rate is reset for any item, but only the slice on a following swarm is used.
    if (!ProfileHolds(kSliceIcon) || !Advance(INPUT_SET_DOWN)) return;
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    StopSfx(SOUND_GARDEN_SLICE, 0.0f);
    PlaySfx(SOUND_GARDEN_SLICE);
    // The progress bit is set at once, so a later entry sets the bees straight onto the slice.
    Record().sprogress |= BIT_SLICE;
    // Value 0 tells FlyToSlice to fly the swarm from where it stands.
    m_kit.PostLater(EV_GARDEN_FLY_TO_SLICE, nullptr, 0);
    kScene.Enable(SWARM_SPOT, false);
    kScene.Enable(SLICE_SPOT, false);
    // From now on the hive spot takes clicks in the place of the swarm spot.
    kScene.Enable(HIVE_SPOT, true);
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    StopSfx(SOUND_GARDEN_BEES, kBuzzFadeOut);
}

void cChapter5Game2::FlyToSlice(int value) {
    // A negative value moves a swarm that is at home straight onto the slice, the path a re-entry
    // takes.
    if (value < 0) {
        if (!Advance(INPUT_ONTO_SLICE)) return;
        m_swarm.point = V(kSliceSpot);
        // Settles the swarm at once through the slice-reached input.
        OnEvent(EV_GARDEN_SLICE_REACHED, nullptr, -1);
        return;
    }
    if (!Advance(INPUT_FLY_TO_SLICE)) return;
    m_swarm.flight = FLIGHT_SLICE;
    // Same timing as the flight home: 2 s per unit of distance plus 1 s.
    const float seconds = 2.0f * Length(V(kSliceSpot) - m_swarm.point) + 1.0f;
    m_flight.Start(P(m_swarm.point), P(V(kSliceSpot)), seconds, EASE_QUAD_IN_OUT_B, EV_GARDEN_SLICE_REACHED);
    // No delay is given, so the bees turn upright while the flight begins.
    m_kit.PostSelf(EV_GARDEN_BEES_UPRIGHT, nullptr, -1);
}

void cChapter5Game2::HiveClicked() {
    // An open hive takes no more clicks.
    if (Record().sprogress & BIT_HIVE) return;
    if (!ProfileHoldsAnItem()) {
        // With nothing in hand a dialog tip is shown at the lower height kHiveTipHeight.
        ShowDialogTip(m_kit, L"stage41dialog1", 0.0f, kHiveTipHeight);
        return;
    }
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    // Any item other than the nail only resets the click rate.
    if (!ProfileHolds(kNailIcon)) return;
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    StopSfx(SOUND_GARDEN_NAIL, 0.0f);
    PlaySfx(SOUND_GARDEN_NAIL);
    Record().sprogress |= BIT_HIVE;
    // The honey's hint moves from the hive to the honey inside.
    SetHoneyHint(V(kHoneyCentre));
    // The hole fades in first; its end event then fades in the honey.
    kScene.FadeIn(HIVE_HOLE, kRevealSeconds, EV_GARDEN_HOLE_SHOWN);
    kScene.Enable(HIVE_SPOT, false);
    kScene.Sparkle(HIVE_SPARKLE, false);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter5Game2::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_LEVEL_REFRESH:
        // Entered after the slice was set down, the bees sit on it at once.
        if (value == 0 && (Record().sprogress & BIT_SLICE)) OnEvent(EV_GARDEN_FLY_TO_SLICE, nullptr, -1);
        return false;
    // When an item goes back to the inventory the following ends, posted for later rather than
    // handled here.
    case EV_ITEM_RETURNED: m_kit.PostLater(EV_GARDEN_STOP_FOLLOWING, nullptr, -1); return true;
    case EV_GARDEN_BEE_MOVED: BeeMoved(data); return true;
    case EV_GARDEN_SWARM_HOVER: HoverSwarm(data, value); return true;
    case EV_GARDEN_STOP_FOLLOWING: StopFollowing(); return true;
    case EV_GARDEN_FLY_HOME: FlyHome(); return true;
    case EV_GARDEN_BEES_UPRIGHT: Upright(); return true;
    // Ignored unless the swarm is flying home; the input checks this itself.
    case EV_GARDEN_HOME_REACHED: Advance(INPUT_HOME_REACHED); return true;
    case EV_GARDEN_SLICE_SPOT_CLICK: SliceSpotClicked(); return true;
    case EV_GARDEN_FLY_TO_SLICE: FlyToSlice(value); return true;
    // Settles the swarm whether it was set down or flying to the slice.
    case EV_GARDEN_SLICE_REACHED: Advance(INPUT_SLICE_REACHED); return true;
    case EV_GARDEN_HIVE_CLICK: HiveClicked(); return true;
    case EV_GARDEN_HOLE_SHOWN:
        // Each reveal step checks the hive bit again before going on.
        if (Record().sprogress & BIT_HIVE) kScene.FadeIn(HONEY, kRevealSeconds, EV_GARDEN_HONEY_SHOWN);
        return true;
    case EV_GARDEN_HONEY_SHOWN:
        // The honey is clickable only after its fade-in has ended.
        if (Record().sprogress & BIT_HIVE) kScene.Enable(HONEY, true);
        return true;
    case EV_GARDEN_SWARM_CLICK:
        // Without an item a click on the swarm shows a tip; with one it does nothing here.
        if (!ProfileHoldsAnItem()) ShowDialogTip(m_kit, L"stage41dialog0");
        return true;
    case EV_GARDEN_HIVE_HOVER:
        // The hive spot reports an item target while an item is in hand and a plain location
        // otherwise.
        g_eventQueue.PostEvent(ProfileHoldsAnItem() ? EV_ITEM_TARGET_HOVER : EV_LOCATION_HOVER, data, value);
        return true;
    case EV_GARDEN_SLICE_SPOT_HOVER:
        // The slice spot shows as an item target only while the bees follow the cursor.
        if (m_swarm.state == BEES_FOLLOWING) g_eventQueue.PostEvent(EV_ITEM_TARGET_HOVER, data, value);
        return true;
    // Events not listed return false.
    default: return false;
    }
}

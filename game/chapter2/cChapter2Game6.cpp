/*
 * Builds and runs a two-phase hidden-object level: first 15 counted gems, then a list of 10
 * objects that includes an egg dug out of the ground with a spear. The scene is declared as tables
 * (pictures, object rows, component rows and kDesc), which the cHiddenObjectScene base builds. The
 * methods then adjust the built components and react to scene events. All lasting progress lives
 * in bits of Record().sprogress: the phase-two bit, a single dig-state bit, the gauntlet-dug bit
 * and the egg-found bit. SetUpFromState and Activate rebuild the picture from those bits on each
 * visit. The eyes on the right close on a click and reopen one by one through a chain of delayed
 * events.
 */
#include "game/chapter2/cChapter2Game6.h"

#include <iterator>

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter2/Chapter2Ids.h"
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

using G6 = cChapter2Game6;

const wchar_t kFolder[] = L"data/chapter2/game6/";
// Full icon path compared against the held item (IsHolding) and the profile's inventory, so the
// spear counts as held or already taken only under this exact path.
const wchar_t kSpearIcon[] = L"data/chapter2/game6/spearu.png";
const char kModule[] = "cChapter2Game6";
// Passed to the base as foundHintLine in kDesc.
constexpr int kLineFoundHintMissing = 1644;
// Passed to LogErrorWithEvents by BuildScene when the egg object is missing.
constexpr int kLineNoEgg = 653;

// The same bit serves as kDesc.phaseBit and is set by OnPhaseOneDone, so on a visit after phase
// one the gem rows below are skipped at load.
constexpr int kGemBits = G6::FLAG_PHASE_TWO;

// In the order Load reads them; the gems only while the first phase runs. The mouth's pictures are
// never loaded: it shows the placeholder.
constexpr PictureRow kPictures[] = {
    {L"spearu.png"},    {L"back0.png"},     {L"back1.png"},     {L"back2.png"},
    {L"gem0.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},   {L"gem5.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem6.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},   {L"gem7.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem9.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},   {L"gem11.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem10c.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits}, {L"gem10u.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem14c.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits}, {L"gem14u.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem12.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},  {L"gem13.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem1c.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},  {L"gem1u.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem2c.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},  {L"gem2u.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem3c.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},  {L"gem3u.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem4c.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},  {L"gem8c.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"gem8u.png", 21, LOAD_WHILE_BITS_CLEAR, kGemBits},
    {L"hole0.png"},     {L"hole1.png"},     {L"hole2.png"},     {L"rune0c.png"},    {L"rune0u.png"},
    {L"thunder.png"},   {L"islamc.png"},    {L"islamu.png"},    {L"fish.png"},      {L"walkingstick.png"},
    {L"worm.png"},      {L"snowdrop.png"},  {L"scarab.png"},    {L"gauntletc.png"}, {L"gauntletu.png"},
    {L"toad.png"},      {L"lampc.png"},     {L"lampu.png"},     {L"purse.png"},     {L"wreathc.png"},
    {L"wreathu.png"},   {L"gold0.png"},     {L"gold1.png"},     {L"gold1u.png"},    {L"snakec.png"},
    {L"snakeu.png"},    {L"hedgehog.png"},  {L"acorn.png"},     {L"snail.png"},     {L"lizard.png"},
    {L"shellc.png"},    {L"shellu.png"},    {L"harec.png"},     {L"hareu.png"},     {L"spider0.png"},
    {L"spider1.png"},   {L"grasshopper.png"}, {L"heartc.png"},  {L"heartu.png"},    {L"eyes00.png"},
    {L"eyes01.png"},    {L"eyes02.png"},    {L"eyes03.png"},    {L"spearc.png"},    {L"egg2c.png"},
    {L"eggu.png"},      {L"hint.png"},      {L"gauntlet1c.png"}, {L"gauntlet1u.png"}, {L"egg1c.png"},
};

// The only sound listed; Dig and DigGauntlet restart it at volume 1.0.
constexpr int kSounds[] = {SOUND_EXCAVATION_DIG};

// ---- hidden objects ----

constexpr int kObjectLayer = 1005;

// A named list object on the shared object layer. WithHit adds a hit rectangle, WithHint a hint
// point, and Piece a second id; the Piece rows (215 with 214, 224 with 223) share a name with the
// row they point to.
constexpr ObjectRow Listed(int id, const wchar_t* picture, const wchar_t* found, const wchar_t* name, Point at) {
    return ObjectRow{.id = id, .layer = kObjectLayer, .picture = picture, .found = found, .name = name, .at = at};
}
// A gem: counted, unnamed; its hit area is its box grown by 1.22 (set in BuildScene) unless given.
constexpr ObjectRow Gem(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Every gem sits on LAYER_GEMS, which lets SetUpPhase2 hide and disable all of them in one
    // call. They carry GROUP_COUNTED, the group that phase one and PickRandom(15, …) use.
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G6::LAYER_GEMS, .picture = picture, .found = found,
                     .at = at};
}

// Ids 200–208 and the gauntlet. kRows places this block before GAUNTLET_COPY and the remaining
// objects after it.
constexpr ObjectRow kObjectsToGauntlet[] = {
    WithHit(Listed(200, L"rune0c.png", L"rune0u.png", L"rune", {0.0096f, -0.3041f}), {0.0135f, -0.3118f, 0.0693f, -0.3483f}),
    WithHit(Listed(201, L"thunder.png", nullptr, L"thunderbolt", {0.6591f, -0.3955f}),
            {0.6534f, -0.4032f, 0.7169f, -0.5013f}),
    WithHit(Listed(202, L"islamc.png", L"islamu.png", L"crescentmoon", {0.152f, -0.4946f}),
            {0.1559f, -0.5042f, 0.2117f, -0.5485f}),
    Listed(203, L"fish.png", nullptr, L"fish", {0.6678f, -0.3118f}),
    WithHint(WithHit(Listed(205, L"walkingstick.png", nullptr, L"walkingstick", {0.3012f, -0.0472f}),
                     {0.332f, -0.0933f, 0.4397f, -0.2781f}),
             {0.4013f, -0.178f}),
    Listed(206, L"worm.png", nullptr, L"earthworm", {0.5677f, -0.3849f}),
    WithHint(WithHit(Listed(207, L"snowdrop.png", nullptr, L"snowdrop", {-0.485f, -0.2367f}),
                     {-0.4677f, -0.2444f, -0.4234f, -0.3349f}),
             {-0.4371f, -0.2954f}),
    Listed(208, L"scarab.png", nullptr, L"scarabbeetle", {0.4465f, 0.5677f}),
    WithHit(Listed(G6::GAUNTLET, L"gauntletc.png", L"gauntletu.png", L"gauntlet", {-0.4946f, -0.4754f}),
            {-0.485f, -0.4984f, -0.358f, -0.5658f}),
};

// Ids 210–226. Heart 226 and acorn 218 are the alternatives SetUpPhase2 draws against moon 202 and
// bolt 201.
constexpr ObjectRow kObjectsAfterGauntlet[] = {
    WithHit(Listed(210, L"toad.png", nullptr, L"toad", {0.7236f, 0.4792f}), {0.7198f, 0.4677f, 0.7679f, 0.3734f}),
    WithHit(Listed(211, L"lampc.png", L"lampu.png", L"aladdinlamp", {-0.1751f, -0.1925f}),
            {-0.1578f, -0.1963f, -0.0808f, -0.2463f}),
    WithHit(Listed(212, L"purse.png", nullptr, L"purse", {0.077f, -0.3406f}), {0.0731f, -0.358f, 0.1366f, -0.3907f}),
    WithHit(Listed(213, L"wreathc.png", L"wreathu.png", L"laurelwreath", {0.3041f, 0.5158f}),
            {0.3329f, 0.5004f, 0.4099f, 0.4215f}),
    WithHit(Listed(214, L"gold0.png", nullptr, L"goldnugget", {0.3926f, -0.4215f}), {0.4061f, -0.4138f, 0.4965f, -0.4734f}),
    WithHit(Piece(Listed(215, L"gold1.png", L"gold1u.png", L"goldnugget", {-0.5158f, -0.4118f}), 214),
            {-0.4984f, -0.4138f, -0.4311f, -0.4542f}),
    WithHint(WithHit(Listed(216, L"snakec.png", L"snakeu.png", L"snake", {-0.2175f, 0.5562f}),
                     {-0.1212f, 0.4888f, 0.0269f, 0.4041f}),
             {-0.0414f, 0.4532f}),
    WithHit(Listed(217, L"hedgehog.png", nullptr, L"hedgehog", {-0.3426f, -0.3772f}),
            {-0.3195f, -0.4003f, -0.2425f, -0.4754f}),
    Listed(218, L"acorn.png", nullptr, L"acorn", {-0.102f, -0.0654f}),
    WithHit(Listed(219, L"snail.png", nullptr, L"snail", {0.5292f, 0.5081f}), {0.5292f, 0.4869f, 0.5831f, 0.4099f}),
    WithHint(WithHit(Listed(220, L"lizard.png", nullptr, L"lizard", {-0.3156f, 0.5312f}),
                     {-0.2944f, 0.5408f, -0.2117f, 0.3272f}),
             {-0.24f, 0.4636f}),
    WithHint(WithHit(Listed(221, L"shellc.png", L"shellu.png", L"shell", {0.6351f, -0.1424f}),
                     {0.6582f, -0.1328f, 0.7448f, -0.2194f}),
             {0.7057f, -0.1838f}),
    WithHit(Listed(222, L"harec.png", L"hareu.png", L"hare", {0.3791f, -0.2367f}), {0.3984f, -0.2906f, 0.5004f, -0.4099f}),
    WithHit(Listed(223, L"spider0.png", nullptr, L"spider", {0.229f, 0.2232f}), {0.2271f, 0.2136f, 0.2944f, 0.1174f}),
    WithHit(Piece(Listed(224, L"spider1.png", nullptr, L"spider", {0.6697f, 0.3387f}), 223),
            {0.6986f, 0.3272f, 0.7563f, 0.2406f}),
    WithHit(Listed(225, L"grasshopper.png", nullptr, L"grasshopper", {-0.4484f, 0.5677f}),
            {-0.4388f, 0.5485f, -0.3907f, 0.4657f}),
    WithHit(Listed(226, L"heartc.png", L"heartu.png", L"heart", {0.0751f, -0.4946f}), {0.077f, -0.5023f, 0.1347f, -0.5427f}),
};

// Fifteen gems, ids 20 to 34, matching phases[0].count and the count that SetUpPhase1 passes to
// PickRandom.
constexpr ObjectRow kGems[] = {
    Gem(20, L"gem0.png", nullptr, {0.2944f, -0.2348f}),
    Gem(21, L"gem1c.png", L"gem1u.png", {0.6967f, -0.1867f}),
    Centred(Gem(22, L"gem2c.png", L"gem2u.png", {-0.435f, -0.3233f})),
    Gem(23, L"gem3c.png", L"gem3u.png", {0.057f, -0.014f}),
    Gem(24, L"gem4c.png", nullptr, {-0.4715f, -0.5215f}),
    WithHit(Gem(25, L"gem5.png", nullptr, {0.4696f, -0.433f}), {0.4792f, -0.4388f, 0.5235f, -0.4773f}),
    Gem(26, L"gem6.png", nullptr, {-0.4561f, -0.4253f}),
    Gem(27, L"gem8c.png", L"gem8u.png", {0.2694f, -0.3387f}),
    Gem(28, L"gem7.png", nullptr, {0.6774f, -0.4041f}),
    Gem(29, L"gem9.png", nullptr, {-0.4426f, -0.1636f}),
    Gem(30, L"gem11.png", nullptr, {0.5408f, -0.5138f}),
    Gem(31, L"gem12.png", nullptr, {0.1463f, -0.4407f}),
    Gem(32, L"gem10c.png", L"gem10u.png", {-0.1309f, 0.4773f}),
    Gem(33, L"gem13.png", nullptr, {0.54f, 0.442f}),
    Gem(34, L"gem14c.png", L"gem14u.png", {-0.4234f, 0.3214f}),
};
// Gem 25 already has a hand-set rectangle from WithHit, so BuildScene leaves it unscaled.
constexpr int kGemWithFixedHit = 25;
// The factor applies in both directions; a hit box 0.05 wide becomes 0.061 wide.
constexpr float kGemHitScale = 1.22f;

// The egg waits in its first place until a dig moves it into a hole; its hint points there directly.
constexpr ObjectRow kEgg[] = {
    ObjectRow{.id = G6::EGG, .layer = kObjectLayer, .picture = L"egg2c.png", .found = L"eggu.png", .name = L"degg",
              .at = {-0.127f, -0.5254f}, .hint = {.set = true, .point = {-0.107f, -0.54f}, .direct = true},
              .highlight = true},
};

// ---- the eyes ----

constexpr Frame kEyesGem[] = {{L"eyes02.png", 1}, {L"eyes01.png", 1}, {L"eyes00.png", 15}, {L"eyes01.png", 1},
                              {L"eyes02.png", 1}, {L"eyes03.png", 3}, {L"eyes02.png", 1},  {L"eyes01.png", 1},
                              {L"eyes00.png", 45}, {L"eyes01.png", 1}, {L"eyes02.png", 1}, {L"eyes03.png", 5}};
// The same twelve steps as kEyesGem, but the open picture is held for 10 and 35 instead of 15 and
// 45.
constexpr Frame kEyesLeft[] = {{L"eyes02.png", 1}, {L"eyes01.png", 1}, {L"eyes00.png", 10}, {L"eyes01.png", 1},
                               {L"eyes02.png", 1}, {L"eyes03.png", 3}, {L"eyes02.png", 1},  {L"eyes01.png", 1},
                               {L"eyes00.png", 35}, {L"eyes01.png", 1}, {L"eyes02.png", 1}, {L"eyes03.png", 5}};
// A six-step cycle shared by eyes 335, 336 and 338, each with its own cycle length.
constexpr Frame kEyesRight[] = {{L"eyes02.png", 1}, {L"eyes01.png", 1}, {L"eyes00.png", 35},
                                {L"eyes01.png", 1}, {L"eyes02.png", 1}, {L"eyes03.png", 10}};
// Used only by eyes 339.
constexpr Frame kEyesFar[] = {{L"eyes02.png", 1}, {L"eyes01.png", 1}, {L"eyes00.png", 25},
                              {L"eyes01.png", 1}, {L"eyes02.png", 1}, {L"eyes03.png", 16}};
// Cycled every 0.25 s by Mouth, which starts at alpha 0; nothing in this file raises that alpha.
constexpr Frame kMouth[] = {{L"mouth0.png", 1}, {L"mouth1.png", 1}, {L"mouth2.png", 1}};

// Looping eyes sized from the open picture; some mirrored once, one turned as well.
constexpr ComponentRow Eyes(int id, Point at, Point k, std::span<const Frame> frames, float seconds,
                            bool mirrored = false, float rotation = 0.0f) {
    // Only 336 and 339 pass mirrored, and only 339 passes a rotation (-0.13).
    ComponentSpec row{.id = id, .kind = KIND_FRAMES, .pictures = {L"eyes00.png"}, .filter = true,
                      .flipHorizontal = mirrored, .rotation = rotation, .at = at, .sizeMode = SIZE_S, .size = k,
                      .frames = frames, .duration = seconds, .looping = true};
    return ComponentRow{.base = row, .states = kRenderGlow};
}

// The eyes' colours (SetColor255 grey levels; 0 keeps the default).
struct EyeColour {
    int id;
    int grey;
};
// BuildScene tints only these four ids, so eyes 336 and 339 keep their default colour.
constexpr EyeColour kEyeColours[] = {{G6::EYES_GEM, 200}, {335, 200}, {G6::EYES_LEFT, 250}, {338, 150}};

// Eyes 335, 336, 338, 339: the seconds each takes to close, and to open again when it comes back.
constexpr float kCloseSeconds[] = {0.4f, 0.45f, 0.5f, 0.3f};
// Both this array and kCloseSeconds are indexed by position in EYES_RIGHT (by EyesClose and
// EyesBack), so each must have at least as many entries as EYES_RIGHT.
constexpr float kOpenSeconds[] = {0.2f, 0.25f, 0.25f, 0.15f};
// Delay between EyesClose and the first EV_EXCAVATION_EYES_BACK.
constexpr float kEyesAwaySeconds = 2.0f;
constexpr float kEyesReturnGap = 0.25f;

// ---- other rows ----

const EmitterSpec kEggSparkle{L"data/mainmenu/fx1.png", {0.0f, 0.0f},     {0.0f, 0.0f},    {0.95f, 1.75f},
                              {0.015f, 0.025f},        {0.025f, 0.03f},  {-0.001f, 0.005f}, {0.001f, 0.007f},
                              {0.4f, 0.4f},            0.0f,             8,               0,
                              {0.0f, 1.0f},            {0.0f, 0.0f},     {1.0f, 1.0f},    256,
                              false};
// Emitter for EGG_SPARKLE. SetUpPhase2 turns it on only while the egg is still buried, and the
// egg-producing dig turns it off.
const EmitterRow kEggSparkleRow{.preset = &kEggSparkle,
                                .shapeFile = L"data/misc/emitters1",
                                .shapeSection = L"emitter42",
                                .inFileOrder = false};

// A hotspot tagged as an item target: it posts the given click event and sends
// EV_ITEM_TARGET_HOVER on hover. This is how the held spear reaches Dig and DigGauntlet.
constexpr ComponentSpec DigSpot(int id, int layer, Point at, Point size, int click) {
    return Tagged(Hotspot(id, layer, at, size, click, EV_ITEM_TARGET_HOVER), TAG_ITEM_TARGET);
}

// Built disabled. SetUpPhase2 enables it while the egg is still buried, and SetUpFromState hides
// it once it is in the inventory or the egg is out.
constexpr ComponentSpec kSpear =
    Item(Disabled(Hit(Picture(G6::SPEAR, 1004, L"spearc.png", {-0.3503f, -0.0616f}),
                      {-0.3445f, -0.1212f, -0.2906f, -0.2386f})));

// Built disabled; SetUpPhase2 enables it only until the egg is out. Its click reaches OnSceneEvent
// as EV_STORY_DIALOG_OPEN.
constexpr ComponentSpec kDialogSpot =
    Disabled(Tagged(Hotspot(G6::DIALOG_SPOT, 1014, {-0.1732f, -0.5023f}, {0.1f, 0.06f}, EV_STORY_DIALOG_OPEN,
                            EV_LOCATION_HOVER),
                    6));

// On layer -5: the HUD files the find under game 5.
constexpr ComponentSpec BonusSpot() {
    ComponentSpec row = Hit(Picture(G6::BONUS_SPOT, -CHAPTER2_GAME6_INDEX, L"hint.png", {-0.4975f, 0.0279f}),
                            {-0.4994f, 0.0183f, -0.4397f, -0.0683f});
    // A click posts EV_BONUS_HINT_FOUND; kDesc names this component as the bonusSpot.
    row.click = EV_BONUS_HINT_FOUND;
    return row;
}

constexpr ComponentSpec Mouth() {
    // Three frames at 0.25 s per loop, starting clear.
    ComponentSpec row{.id = G6::MOUTH, .kind = KIND_FRAMES, .pictures = {L"mouth0.png"}, .alpha = 0.0f, .filter = true,
                      .at = {-0.2338f, -0.2762f}, .sizeMode = SIZE_S, .frames = kMouth, .duration = 0.25f,
                      .looping = true};
    return row;
}

// The base builds these rows from kDesc.rows in this order. GAUNTLET_HOLE starts hidden at alpha 0
// until Activate or DigGauntlet reveals it. BuildScene then rescales the gem hit boxes and tints
// and crops the eyes.
const ComponentRow kRows[] = {
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.base = Alpha0(Hidden(Picture(G6::GAUNTLET_HOLE, 1004, L"hole0.png", {-0.5158f, -0.4426f})))},
    {.base = DigSpot(G6::GAUNTLET_SPOT, 1014, {-0.4869f, -0.4f}, {0.18f, 0.14f}, EV_EXCAVATION_DIG_GAUNTLET)},
    {.objects = kObjectsToGauntlet},
    {.base = Alpha0(Picture(G6::GAUNTLET_COPY, kObjectLayer, L"gauntletc.png", {-0.4946f, -0.4754f}))},
    {.objects = kObjectsAfterGauntlet},
    Eyes(G6::EYES_GEM, {0.0346f, -0.0154f}, {0.9f, 0.7f}, kEyesGem, 4.2f),
    Eyes(G6::EYES_LEFT, {0.271f, -0.3445f}, {0.4f, 1.0f}, kEyesLeft, 5.2f),
    {.objects = kGems},
    {.base = kSpear},
    {.base = DigSpot(G6::SPOT_LEFT, 1004, {-0.1424f, -0.31f}, {0.25f, 0.11f}, EV_EXCAVATION_DIG_LEFT)},
    {.base = DigSpot(G6::SPOT_RIGHT, 1014, {0.2155f, -0.42f}, {0.27f, 0.135f}, EV_EXCAVATION_DIG_RIGHT)},
    {.base = Picture(G6::HOLE_LEFT, 1004, L"hole1.png", {-0.254f, -0.3618f})},
    {.base = Picture(G6::HOLE_RIGHT, 1004, L"hole2.png", {0.0924f, -0.4561f})},
    {.objects = kEgg},
    {.base = {.id = G6::EGG_SPARKLE, .kind = KIND_SHAPE}, .emitter = &kEggSparkleRow},
    {.base = kDialogSpot},
    {.base = Mouth()},
    {.base = BonusSpot()},
    Eyes(335, {0.6678f, 0.1867f}, {1.0f, 1.0f}, kEyesRight, 3.0f),
    Eyes(336, {0.6062f, 0.2502f}, {0.75f, 0.75f}, kEyesRight, 2.0f, true),
    Eyes(338, {0.6024f, 0.1597f}, {0.75f, 0.75f}, kEyesRight, 4.0f),
    Eyes(339, {0.6486f, 0.1212f}, {0.7f, 0.7f}, kEyesFar, 2.5f, true, -0.13f),
    {.base = Hotspot(G6::EYES_RIGHT_SPOT, 1014, {0.5927f, 0.2675f}, {0.17f, 0.2f}, EV_EXCAVATION_EYES_CLOSE, 0)},
};

// The HUD posts, the menu, then the phase, the spear and the dig state, then the found bonus spot.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE, ANNOUNCE_BACK,    ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// The two phases (15 counted, then 10 listed) match the counts that SetUpPhase1 and SetUpPhase2
// pass to PickRandom. Reaching phase two is recorded through phaseBit.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER2_INDEX,
    .game = CHAPTER2_GAME6_INDEX,
    .cartridge = CART_CHAPTER2_GAME6,
    .menu = MENU_CHAPTER2_GAME6,
    .folder = kFolder,
    .archive = L"data/pak/game26.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 5,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER2_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER2_TO_GAME1,
                 .otherwise = EV_CHAPTER2_TO_ISS,
                 .games = Ids(CHAPTER2_GAME4_INDEX, CHAPTER2_GAME6_INDEX)},
    .music = {.tracks = {300105, 300104, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER2_AMBIENCE8, .profile = 102},
    .announce = kAnnounce,
    .phases = {{.count = 15, .group = GROUP_COUNTED}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G6::FLAG_PHASE_TWO,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_BY_GROUP,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G6::BONUS_SPOT,
    .box = {.counterY = -0.1722f, .counterPlaceOnFadeOut = false},
    .taskKey = L"ch1game5task",
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// The egg in a hole: its hit rectangle, its place and its picture.
struct EggPlace {
    Rect hit;
    Point at;
    const wchar_t* picture;
};
// Used when the second dig is on the right; the hit rectangle, position and picture all replace
// the egg's starting ones.
constexpr EggPlace kEggInRightHole{{0.3041f, -0.4946f, 0.4041f, -0.5446f}, {0.2502f, -0.4696f},
                                   L"data/chapter2/game6/egg2c.png"};
// The left hole shows egg1c instead of egg2c.
constexpr EggPlace kEggInLeftHole{{-0.0693f, -0.4041f, 0.0327f, -0.4619f}, {-0.1212f, -0.3811f},
                                  L"data/chapter2/game6/egg1c.png"};

// The gauntlet's two looks.
struct GauntletLook {
    const wchar_t* picture;
    const wchar_t* found;
    Point at;
    Rect hit;
};
// Identical to the gauntlet's object row and to GAUNTLET_COPY's place, so the copy overlays the
// buried look exactly.
constexpr GauntletLook kGauntletBuried{L"data/chapter2/game6/gauntletc.png", L"data/chapter2/game6/gauntletu.png",
                                       {-0.4946f, -0.4754f}, {-0.485f, -0.4984f, -0.358f, -0.5658f}};
// Applied on each Activate after the gauntlet has been dug, and at the moment of digging.
constexpr GauntletLook kGauntletDugOut{L"data/chapter2/game6/gauntlet1c.png", L"data/chapter2/game6/gauntlet1u.png",
                                       {-0.4792f, -0.4561f}, {-0.4773f, -0.4696f, -0.356f, -0.5562f}};

// The gauntlet fades in over this time while GAUNTLET_COPY fades out over the same time, which
// cross-fades the buried look into the dug-out one.
constexpr float kFadeSeconds = 1.0f;
constexpr int kEggDraws = 1000;
// rand() % 1000 gives 0–999; the outcomes 0–500 pick the first id, so it comes up 501 times in
// 1000.
constexpr int kEggDrawFirst = 500;  // a draw at most this picks the first of the pair
// Posted with EV_SET_HUD_POINT when the spear is taken; kNoHudPoint replaces it when the item is
// returned or used.
const D3DXVECTOR2 kHeldSpearPoint{-0.003f, -0.0075f};
const D3DXVECTOR2 kNoHudPoint{0.0f, 0.0f};

// Every show, enable, fade and lookup by id in this file goes through this menu handle.
constexpr cSceneMenu kScene{MENU_CHAPTER2_GAME6};

// Shows the component at full alpha, or fades it in from clear.
void Reveal(int id, bool fade) {
    if (fade) {
        kScene.FadeIn(id, kFadeSeconds);
        return;
    }
    kScene.Show(id, true);
    kScene.SetAlpha(id, 1.0f);
}

// Passes the rectangle's edges in left, top, right, bottom order, with false as the second
// argument, as for every hit rectangle set here.
void SetHit(iGUIComponent* c, const Rect& r) { c->SetHitRect(GUIRect{r.left, r.top, r.right, r.bottom}, false); }

}  // namespace

// All tables above reach the base only through kDesc.
cChapter2Game6::cChapter2Game6() : cHiddenObjectScene(kDesc) {}

cChapter2Game6::~cChapter2Game6() = default;

const cSceneDesc& cChapter2Game6::Desc() { return kDesc; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter2Game6::BuildScene() {
    // EV_EXCAVATION_GAUNTLET_UP (posted when the gauntlet's fade ends) and the whole EYES_BACK
    // range (posted by EyesClose and EyesBack through m_kit.PostSelf) are registered with m_kit.
    m_kit.Own(EV_EXCAVATION_GAUNTLET_UP);
    for (int id = EV_EXCAVATION_EYES_BACK; id <= EV_EXCAVATION_EYES_BACK_LAST; ++id) m_kit.Own(id);
    // Without its object the egg's name keeps the list's colour.
    if (!m_manager.Find(EGG)) LogErrorWithEvents(kModule, kLineNoEgg);
    cGUIMenu* menu = kScene.Get();
    // Without the menu none of the gem, colour or UV adjustments below happen.
    if (!menu) return;
    for (const ObjectRow& gem : kGems)
        if (gem.id != kGemWithFixedHit)
            if (iGUIComponent* c = menu->GetComponent(gem.id))
                c->SetHitRectScaled(D3DXVECTOR2(kGemHitScale, kGemHitScale), false);
    for (const EyeColour& eye : kEyeColours)
        if (iGUIComponent* c = menu->GetComponent(eye.id)) c->SetColor255(eye.grey, eye.grey, eye.grey);
    // The left eyes show the left half of their picture.
    if (iGUIComponent* left = menu->GetComponent(EYES_LEFT)) {
        left->SetCornerUV(2, D3DXVECTOR2(0.5f, 1.0f));
        left->SetCornerUV(3, D3DXVECTOR2(0.5f, 0.0f));
    }
}

void cChapter2Game6::ResetMembers() {
    // The HUD shows its inventory overlay when it is activated right after the scene.
    g_eventQueue.PostEvent(EV_INVENTORY_OVERLAY_NEXT, nullptr, -1);
    // Cancels any eye-return chain still pending, so it cannot fire into a freshly built scene.
    for (int id = EV_EXCAVATION_EYES_BACK; id <= EV_EXCAVATION_EYES_BACK_LAST; ++id) g_eventQueue.CancelDelayedEvent(id);
}

void cChapter2Game6::SetUpFromState() {
    // A completed scene skips both phase setups; the spear and dig state below are restored in
    // every case.
    if (!IsCompleted()) {
        if (Record().sprogress & FLAG_PHASE_TWO) SetUpPhase2();
        else SetUpPhase1();
    }
    // A spear already in the inventory stays off the scene.
    if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        profile && profile->HasInventoryItemWithIcon(kSpearIcon))
        kScene.HideAndDisable(SPEAR);
    // The checks run in priority order: egg found, left dug, right dug, egg right, egg left.
    // ShowDigState keeps only one dig bit, so normally just one matches; animate is false, so
    // everything appears at once.
    const int word = Record().sprogress;
    if (word & FLAG_EGG_FOUND) {
        ShowDigState(DIG_EGG_FOUND, false);
    } else if (word & FLAG_LEFT_DUG) {
        ShowDigState(DIG_LEFT, false);
    } else if (word & FLAG_RIGHT_DUG) {
        ShowDigState(DIG_RIGHT, false);
    } else if (word & FLAG_EGG_RIGHT) {
        ShowDigState(DIG_EGG_RIGHT, false);
    } else if (word & FLAG_EGG_LEFT) {
        ShowDigState(DIG_EGG_LEFT, false);
    } else {
        ShowDigState(DIG_NOTHING, false);
    }
    // Any egg state hides the spear and keeps the left spot off.
    if (Record().sprogress & (FLAG_EGG_FOUND | FLAG_EGG_RIGHT | FLAG_EGG_LEFT)) {
        kScene.HideAndDisable(SPEAR);
        kScene.Enable(SPOT_LEFT, false);
    }
}

void cChapter2Game6::Activate() {
    cHiddenObjectScene::Activate();
    // Before the gauntlet is dug, the built scene already shows the buried look.
    if (!(Record().sprogress & FLAG_GAUNTLET_DUG)) return;
    Reveal(GAUNTLET_HOLE, false);
    kScene.Enable(GAUNTLET_SPOT, false);
    // Any step other than GAUNTLET_BURIED gives the dug-out look, and only GAUNTLET_DIG_NOW fades,
    // so here it appears at once.
    ShowGauntlet(GAUNTLET_DUG_OUT);
}

void cChapter2Game6::SetUpPhase1() {
    kScene.Show(EYES_GEM, false);
    // ResumeSelection is tried first; only when it returns false are 15 counted objects drawn
    // afresh.
    if (!ResumeSelection()) m_manager.PickRandom(15, GROUP_COUNTED, -1, -1, -1, true);
}

void cChapter2Game6::SetUpPhase2() {
    Reveal(EYES_GEM, false);
    // Any of the three egg bits means the egg has left its first place.
    const bool eggOut = (Record().sprogress & (FLAG_EGG_FOUND | FLAG_EGG_LEFT | FLAG_EGG_RIGHT)) != 0;
    kScene.Sparkle(EGG_SPARKLE, !eggOut);
    kScene.Enable(DIALOG_SPOT, !eggOut);
    kScene.Enable(SPEAR, !eggOut);
    // Gems are not part of phase two.
    kScene.HideAndDisableLayer(LAYER_GEMS);
    if (!ResumeSelection()) {
        // Each draw picks one of two ids, with the first slightly favoured (see kEggDrawFirst);
        // EGG and both results are passed to PickRandom along with the count.
        const int moonOrHeart = rand() % kEggDraws <= kEggDrawFirst ? 202 : 226;
        const int boltOrAcorn = rand() % kEggDraws <= kEggDrawFirst ? 201 : 218;
        m_manager.PickRandom(10, GROUP_LIST, EGG, moonOrHeart, boltOrAcorn, true);
    }
    // Rebuilds the task panel as a list for phase two.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter2Game6::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_TASK_PANEL_BUILD:
        // Only the text with its counter, the counter and the list's three requests; the hubs' further
        // texts are not this scene's.
        return !cTaskPanel::IsCounterOrList(value);
    // Returns false so the base still processes the arrival.
    case EV_OBJECT_ARRIVED: {
        // The eyes sit where gem 23 lay: they show as soon as it has flown, whatever is left.
        const cHiddenObject* object = ArrivingObject(static_cast<cGUIAnimator*>(data));
        if (object && object->GetId() == GEM_WITH_EYES) Reveal(EYES_GEM, false);
        return false;
    }
    case EV_TAKE_ITEM: {
        // Any item taken sets this HUD point; there is no check that it is the spear.
        D3DXVECTOR2 point = kHeldSpearPoint;
        g_eventQueue.PostEvent(EV_SET_HUD_POINT, &point, -1);
        return true;
    }
    case EV_ITEM_RETURNED:
    case EV_ITEM_USED: {
        D3DXVECTOR2 point = kNoHudPoint;
        g_eventQueue.PostEvent(EV_SET_HUD_POINT, &point, -1);
        return true;
    }
    // Both spots share Dig; the flag says which hole was clicked.
    case EV_EXCAVATION_DIG_LEFT: Dig(true); return true;
    case EV_EXCAVATION_DIG_RIGHT: Dig(false); return true;
    case EV_EXCAVATION_DIG_GAUNTLET: DigGauntlet(); return true;
    // Re-enables the gauntlet once its fade-in ends, so it cannot be clicked mid-fade.
    case EV_EXCAVATION_GAUNTLET_UP: kScene.Enable(GAUNTLET, true); return true;
    case EV_EXCAVATION_EYES_CLOSE: EyesClose(); return true;
    case EV_STORY_DIALOG_OPEN: ShowDialogTip(m_kit, L"stage15dialog0"); return true;
    default:
        // Every id in the EYES_BACK range maps to a step index starting at 0 for the first eyes.
        if (id >= EV_EXCAVATION_EYES_BACK && id <= EV_EXCAVATION_EYES_BACK_LAST) {
            EyesBack(id - EV_EXCAVATION_EYES_BACK);
            return true;
        }
        return false;
    }
}

void cChapter2Game6::OnFound(cHiddenObject* object, eFoundAt at) {
    // Found while others remain, the egg is remembered before the list is ticked; as the last object it
    // solves the scene instead.
    if (at == AFTER_SAVE && object && object->GetParentId() == EGG && object->GetGroup() == GROUP_LIST &&
        m_manager.CountToFind() > 0)
        Record().sprogress |= FLAG_EGG_FOUND;
}

void cChapter2Game6::OnPhaseOneDone() {
    Reveal(EYES_GEM, false);
    // Setting the bit means a later visit goes straight to phase two in SetUpFromState and skips
    // the gem pictures at load.
    Record().sprogress |= FLAG_PHASE_TWO;
    SetUpPhase2();
}

// True only while phase one runs.
bool cChapter2Game6::WantsFirstPanel() const { return (Record().sprogress & FLAG_PHASE_TWO) == 0; }

// Phase two asks for hints per list entry; phase one accepts any gem.
int cChapter2Game6::HintMode() const {
    return (Record().sprogress & FLAG_PHASE_TWO) ? EV_HINT_FOR_ENTRY : EV_HINT_ANY;
}

// ---------------------------------------------------------------------------------------------
// Digging

void cChapter2Game6::ShowDigState(int state, bool animate) {
    int& word = Record().sprogress;
    // All dig bits are cleared before the new one is set, so the word holds at most one dig state.
    // DIG_NOTHING leaves it with none.
    word &= ~DIG_FLAGS;
    switch (state) {
    case DIG_LEFT: word |= FLAG_LEFT_DUG; break;
    case DIG_RIGHT: word |= FLAG_RIGHT_DUG; break;
    case DIG_EGG_RIGHT: word |= FLAG_EGG_RIGHT; break;
    case DIG_EGG_LEFT: word |= FLAG_EGG_LEFT; break;
    case DIG_EGG_FOUND: word |= FLAG_EGG_FOUND; break;
    default: break;
    }
    // The states from DIG_EGG_RIGHT upward in the enum open both holes. For example, DIG_EGG_RIGHT
    // shows both holes and disables both spots.
    const bool leftOpen = state == DIG_LEFT || state >= DIG_EGG_RIGHT;
    const bool rightOpen = state == DIG_RIGHT || state >= DIG_EGG_RIGHT;
    if (state == DIG_LEFT || state >= DIG_EGG_RIGHT) kScene.Enable(SPOT_LEFT, false);
    if (state == DIG_RIGHT || state >= DIG_EGG_RIGHT) kScene.Enable(SPOT_RIGHT, false);
    // The hole opened by this dig fades in.
    const int fresh = state == DIG_LEFT || state == DIG_EGG_LEFT ? HOLE_LEFT
                      : state == DIG_RIGHT || state == DIG_EGG_RIGHT ? HOLE_RIGHT
                                                                     : 0;
    for (int hole : {HOLE_LEFT, HOLE_RIGHT}) {
        const bool open = hole == HOLE_LEFT ? leftOpen : rightOpen;
        if (!open) kScene.Show(hole, false);
        else Reveal(hole, animate && hole == fresh);
    }
    // DIG_EGG_FOUND also hides the egg, since by then it has been collected.
    if (state != DIG_EGG_RIGHT && state != DIG_EGG_LEFT) {
        kScene.HideAndDisable(EGG);
        return;
    }
    // The egg is moved into the hole of the second dig, which is the one just opened.
    const EggPlace& place = state == DIG_EGG_RIGHT ? kEggInRightHole : kEggInLeftHole;
    iGUIComponent* egg = kScene.Part(EGG);
    if (!egg) return;
    SetHit(egg, place.hit);
    egg->SetPosition(D3DXVECTOR2(place.at.x, place.at.y));
    cGivenPictures::Give(dynamic_cast<cImage*>(egg), place.picture);
    // Refreshes the object's stored position after the component has moved.
    if (cHiddenObject* object = m_manager.Find(EGG)) object->RefreshPosition();
    // The egg was hidden and disabled up to now, so it is enabled before the reveal.
    egg->SetEnabled(true);
    Reveal(EGG, animate);
}

// Drops both the delayed and the already queued EV_ITEM_RETURNED, so the spear stays held after a
// dig that does not use it up.
void cChapter2Game6::KeepSpearAtCursor() {
    g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    g_eventQueue.ConsumeEvent(EV_ITEM_RETURNED);
}

void cChapter2Game6::Dig(bool left) {
    const int word = Record().sprogress;
    // Without the spear held, or once the egg is found, the click does nothing.
    if (!IsHolding(kSpearIcon) || (word & FLAG_EGG_FOUND)) return;
    RestartSfx(SOUND_EXCAVATION_DIG, 1.0f);
    // A dig on one side checks the other side's bit. For example, with FLAG_LEFT_DUG set, a right
    // click yields DIG_EGG_RIGHT; with no bit set, it yields DIG_RIGHT.
    const bool otherDug = (word & (left ? FLAG_RIGHT_DUG : FLAG_LEFT_DUG)) != 0;
    if (!otherDug) {
        ShowDigState(left ? DIG_LEFT : DIG_RIGHT, true);
        KeepSpearAtCursor();
        return;
    }
    ShowDigState(left ? DIG_EGG_LEFT : DIG_EGG_RIGHT, true);
    // The second dig uses up the spear, and the egg no longer needs its sparkle or the dialog
    // spot.
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    kScene.Sparkle(EGG_SPARKLE, false);
    kScene.Enable(DIALOG_SPOT, false);
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
}

void cChapter2Game6::DigGauntlet() {
    // Only one gauntlet dig is allowed, and it needs the spear.
    if (!IsHolding(kSpearIcon) || (Record().sprogress & FLAG_GAUNTLET_DUG)) return;
    // The bit is set before the effects, so Activate restores the dug look on later visits.
    Record().sprogress |= FLAG_GAUNTLET_DUG;
    RestartSfx(SOUND_EXCAVATION_DIG, 1.0f);
    Reveal(GAUNTLET_HOLE, true);
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    kScene.Enable(GAUNTLET_SPOT, false);
    ShowGauntlet(GAUNTLET_DIG_NOW);
    // Unlike the egg dig, this keeps the spear held.
    KeepSpearAtCursor();
}

void cChapter2Game6::ShowGauntlet(int step) {
    iGUIComponent* gauntlet = kScene.Part(GAUNTLET);
    // Found, it stays as it flew.
    if (!gauntlet || !gauntlet->IsVisible()) return;
    const GauntletLook& look = step == GAUNTLET_BURIED ? kGauntletBuried : kGauntletDugOut;
    // The component is resized to the size of the newly given picture, because the two looks
    // differ in size.
    const D3DXVECTOR2 size = cGivenPictures::Give(dynamic_cast<cImage*>(gauntlet), look.picture)->GetSize();
    gauntlet->SetSize(size.x, size.y);
    gauntlet->SetPosition(D3DXVECTOR2(look.at.x, look.at.y));
    SetHit(gauntlet, look.hit);
    // Swaps the picture shown once the gauntlet is found, so it matches the current look.
    if (cHiddenObject* object = m_manager.Find(GAUNTLET)) object->SetFoundTexture(cGivenPictures::Find(look.found));
    if (step != GAUNTLET_DIG_NOW) return;
    // Kept disabled until the fade ends and EV_EXCAVATION_GAUNTLET_UP re-enables it.
    gauntlet->SetEnabled(false);
    cSceneMenu::FadeIn(gauntlet, kFadeSeconds, EV_EXCAVATION_GAUNTLET_UP);
    // The copy still shows the buried look, so fading it from 1 to 0 while the gauntlet fades in
    // cross-fades the two looks.
    if (iGUIComponent* copy = kScene.Part(GAUNTLET_COPY)) {
        copy->SetAlpha(1.0f);
        copy->GetAnimator()->FadeAlpha(1.0f, 0.0f, kFadeSeconds, 0, 0, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// The eyes on the right

void cChapter2Game6::EyesClose() {
    // Cancels any return chain from an earlier click, so a repeat click starts over from the first
    // eyes.
    for (int id = EV_EXCAVATION_EYES_BACK; id <= EV_EXCAVATION_EYES_BACK_LAST; ++id) g_eventQueue.CancelDelayedEvent(id);
    for (size_t i = 0; i < std::size(EYES_RIGHT); ++i) {
        iGUIComponent* eyes = kScene.Part(EYES_RIGHT[i]);
        if (!eyes) continue;
        // Each eye fades to 0 over its own time from kCloseSeconds, indexed by its position in
        // EYES_RIGHT.
        eyes->GetAnimator()->FadeAlpha(-1.0f, 0.0f, kCloseSeconds[i], 0, 0, 0.0f);
        // Each plays to its last frame and stays there.
        if (auto* frames = dynamic_cast<cFrameAnimation*>(eyes)) frames->SetLooping(false);
    }
    // Only the first return is posted here; each EyesBack posts the next one.
    m_kit.PostSelf(EV_EXCAVATION_EYES_BACK, nullptr, -1, kEyesAwaySeconds);
}

void cChapter2Game6::EyesBack(int step) {
    // Step numbers outside EYES_RIGHT are ignored.
    if (step < 0 || step >= static_cast<int>(std::size(EYES_RIGHT))) return;
    if (iGUIComponent* eyes = kScene.Part(EYES_RIGHT[step])) {
        if (auto* frames = dynamic_cast<cFrameAnimation*>(eyes)) {
            frames->SetLooping(true);
            // Looping is turned back on, and an animation that stopped on its last frame is
            // restarted.
            if (frames->IsFinished()) frames->Restart();
        }
        eyes->GetAnimator()->FadeAlpha(-1.0f, 1.0f, kOpenSeconds[step], 0, 0, 0.0f);
    }
    // Posts the next eye's return 0.25 s later, until the last eye; the last step ends the chain.
    if (step + 1 < static_cast<int>(std::size(EYES_RIGHT)))
        m_kit.PostSelf(EV_EXCAVATION_EYES_BACK + step + 1, nullptr, -1, kEyesReturnGap);
}

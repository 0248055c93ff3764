/*
 * Runs the chapter's beach: a hidden-object scene whose first phase asks for the counted stars and
 * whose second asks for a list of named objects that always includes a fishing rod. The rod is
 * built by using the rope, the hook and the worm on it in that order, and it is then found by a
 * click. The tables below feed cHiddenObjectScene through kDesc, and the overrides in this file
 * handle only what the tables cannot: the rod, the worm's creeping, the random list and the turn
 * to hub mode. The record's sprogress bits (FLAG_OBJECTS, FLAG_ROPE, FLAG_HOOK, FLAG_WORM,
 * FLAG_ROD_FOUND) are the shared state that SetUpFromState rebuilds the scene from on each entry.
 * Once the beach is completed, only its exits remain; each one closes when every game behind it is
 * completed.
 */
#include "game/chapter2/cChapter2Game1.h"

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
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

using G1 = cChapter2Game1;

// The folder that the picture rows' bare file names are read from; the archive is named in kDesc.
const wchar_t kFolder[] = L"data/chapter2/game1/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kEmitters0[] = L"data/misc/emitters0";
const wchar_t kEmitters1[] = L"data/misc/emitters1";
// The three item icons are compared by pointer in UseOnRod, so NextRodIcon must return these very
// arrays and never a copy of them.
const wchar_t kRopeIcon[] = L"data/chapter2/game1/ropeu.png";
const wchar_t kWormIcon[] = L"data/chapter2/game1/wormu.png";
const wchar_t kFishHookIcon[] = L"data/chapter2/game1/fishhook.png";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter2Game1";
// kLineRodNotRegistered is reported from BuildScene; kLineFoundHintMissing reaches the base class
// through kDesc.foundHintLine.
constexpr int kLineRodNotRegistered = 531;
constexpr int kLineFoundHintMissing = 1539;

// Passed to ShowDialogTip together with an x of 0.0 when the unfinished rod is clicked.
constexpr int kRodTipHeight = 145;
// Each part fades in over 1 s when its item is used, and the parts fade out over 0.3 s once the
// rod is found.
constexpr float kRodPartFadeIn = 1.0f;
constexpr float kRodPartFadeOut = 0.3f;
// The rope, the hook, the worm and the upper hotspot sway together about the rod's tip.
const D3DXVECTOR2 kRodPivot{0.1713f, -0.0808f};
// The bounds of the sway that StartRodSway gives to the rope, hook, worm and upper hotspot.
constexpr float kRodSwayFrom = -0.02f;
constexpr float kRodSwayTo = 0.02f;
// The worm creeps this far a second, for this long, turning up to this angle.
const D3DXVECTOR2 kWormCreep{0.06f, 0.0f};
// MoveBy and RotateFromTo are both given this duration, so the creep and the turn end together.
constexpr float kWormCreepSeconds = 0.5f;
// The worm turns from 0 to this value on its way out and from this value back to 0 on its way
// home.
constexpr float kWormTurn = 0.9f;
// Of two alternatives in the object list, the first is drawn when rand() % 100 is at most this.
constexpr int kFirstAlternativeUpTo = 50;

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path, int format = 21) { return {path, format}; }
// Pictures of the play itself, tagged LOAD_UNLESS_COMPLETED. The clouds, the backgrounds, the
// three item icons and the bonus hint use Always, because a completed beach still shows them.
constexpr PictureRow UnlessDone(const wchar_t* path) { return {path, 21, LOAD_UNLESS_COMPLETED}; }

// Format 21 is the default in both helpers; only the clouds pass 23.
constexpr PictureRow kPictures[] = {
    Always(L"ropeu.png"), Always(L"wormu.png"), Always(L"fishhook.png"), Always(L"clouds.png", 23),
    Always(L"back0.png"), Always(L"back1.png"), Always(L"back2.png"),
    // The stars.
    UnlessDone(L"star0c.png"), UnlessDone(L"star0u.png"), UnlessDone(L"star1.png"), UnlessDone(L"star2c.png"),
    UnlessDone(L"star2u.png"), UnlessDone(L"star3.png"), UnlessDone(L"star4.png"), UnlessDone(L"star5c.png"),
    UnlessDone(L"star5u.png"), UnlessDone(L"star6c.png"), UnlessDone(L"star6u.png"), UnlessDone(L"star7c.png"),
    UnlessDone(L"star7u.png"), UnlessDone(L"star8.png"), UnlessDone(L"star9c.png"), UnlessDone(L"star9u.png"),
    UnlessDone(L"star10c.png"), UnlessDone(L"star10u.png"),
    // The named objects.
    UnlessDone(L"mushroom0.png"), UnlessDone(L"crabc.png"), UnlessDone(L"crabu.png"), UnlessDone(L"snail.png"),
    UnlessDone(L"shell0c.png"), UnlessDone(L"shell0u.png"), UnlessDone(L"bottlec.png"), UnlessDone(L"bottleu.png"),
    UnlessDone(L"lizard.png"), UnlessDone(L"skullc.png"), UnlessDone(L"skullu.png"), UnlessDone(L"mushroom1c.png"),
    UnlessDone(L"mushroom1u.png"), UnlessDone(L"frog.png"), UnlessDone(L"idolstatuec.png"),
    UnlessDone(L"idolstatueu.png"), UnlessDone(L"bowc.png"), UnlessDone(L"bowu.png"), UnlessDone(L"capc.png"),
    UnlessDone(L"capu.png"), UnlessDone(L"insect.png"), UnlessDone(L"lemurc.png"), UnlessDone(L"lemuru.png"),
    UnlessDone(L"meerkatc.png"), UnlessDone(L"meerkatu.png"), UnlessDone(L"birdc.png"), UnlessDone(L"birdu.png"),
    UnlessDone(L"bird1c.png"), UnlessDone(L"bird1u.png"), UnlessDone(L"ladybird.png"), UnlessDone(L"scroll.png"),
    UnlessDone(L"askullc.png"), UnlessDone(L"askullu.png"), UnlessDone(L"globe.png"), UnlessDone(L"woodpecker.png"),
    UnlessDone(L"basketc.png"), UnlessDone(L"basketu.png"), UnlessDone(L"machetec.png"), UnlessDone(L"macheteu.png"),
    UnlessDone(L"mirrorc.png"), UnlessDone(L"mirroru.png"), UnlessDone(L"nestc.png"), UnlessDone(L"nestu.png"),
    UnlessDone(L"combc.png"), UnlessDone(L"combu.png"), UnlessDone(L"spyglassc.png"), UnlessDone(L"spyglassu.png"),
    UnlessDone(L"turtle.png"), UnlessDone(L"eggsc.png"), UnlessDone(L"eggsu.png"), UnlessDone(L"coconutc.png"),
    UnlessDone(L"coconutu.png"),
    // The book, the overlay, the items, the rod.
    UnlessDone(L"book.png"), UnlessDone(L"overlay0.png"), UnlessDone(L"ropec.png"), UnlessDone(L"wormc.png"),
    UnlessDone(L"rod0.png"), UnlessDone(L"rodf.png"), UnlessDone(L"rod1.png"), UnlessDone(L"rod2.png"),
    UnlessDone(L"rod3.png"),
    Always(L"hint.png"),
};

// Each item has its own sound, which UseOnRod restarts when that item joins the rod.
constexpr int kSounds[] = {SOUND_BEACH_ROPE, SOUND_BEACH_HOOK, SOUND_BEACH_WORM};

// ---- hidden objects ----

constexpr ObjectRow Star(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Every star goes into the counted group and onto LAYER_STARS, so Refresh can hide all the
    // stars at once by their layer when the list phase starts.
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G1::LAYER_STARS, .picture = picture, .found = found,
                     .at = at};
}
// Named rows carry the word shown in the list; they keep the row's default group and layer.
constexpr ObjectRow Named(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    return ObjectRow{.id = id, .picture = picture, .found = found, .name = name, .at = at};
}

// Star 108 alone has no hit box of its own.
constexpr ObjectRow kStars[] = {
    WithHit(Star(100, L"star0c.png", L"star0u.png", {-0.5119f, 0.0712f}), {-0.4792f, 0.0539f, -0.4138f, -0.0289f}),
    WithHit(Star(101, L"star1.png", nullptr, {0.6717f, -0.1828f}), {0.6793f, -0.1751f, 0.7679f, -0.2502f}),
    WithHit(Star(102, L"star2c.png", L"star2u.png", {-0.2848f, -0.0693f}), {-0.2694f, -0.0943f, -0.1848f, -0.1674f}),
    WithHit(Star(103, L"star3.png", nullptr, {0.4561f, -0.0905f}), {0.4677f, -0.0847f, 0.5639f, -0.154f}),
    WithHit(Star(104, L"star4.png", nullptr, {-0.0096f, -0.1867f}), {-0.0038f, -0.2175f, 0.1135f, -0.2887f}),
    WithHit(Star(105, L"star5c.png", L"star5u.png", {0.6543f, 0.1116f}), {0.6601f, 0.0751f, 0.764f, 0.0f}),
    WithHit(Star(106, L"star6c.png", L"star6u.png", {0.1424f, 0.0366f}), {0.1636f, 0.025f, 0.229f, -0.0558f}),
    WithHit(Star(107, L"star7c.png", L"star7u.png", {-0.46f, 0.5312f}), {-0.4561f, 0.5273f, -0.408f, 0.4907f}),
    Star(108, L"star8.png", nullptr, {-0.0038f, -0.0327f}),
    WithHit(Star(109, L"star9c.png", L"star9u.png", {0.4638f, 0.3445f}), {0.485f, 0.3214f, 0.5581f, 0.2598f}),
    WithHit(Star(110, L"star10c.png", L"star10u.png", {-0.1463f, 0.4118f}), {-0.127f, 0.3811f, -0.0443f, 0.3156f}),
};

// The named objects up to the book, which lies between the scroll and the skull.
constexpr ObjectRow kObjectsBeforeBook[] = {
    Named(200, L"mushroom", L"mushroom0.png", nullptr, {-0.0192f, -0.0616f}),
    WithHit(Named(201, L"crab", L"crabc.png", L"crabu.png", {0.179f, -0.2829f}),
            {0.2386f, -0.2964f, 0.3676f, -0.3599f}),
    WithHit(Named(202, L"snail", L"snail.png", nullptr, {0.6832f, -0.0096f}), {0.6793f, -0.0135f, 0.7409f, -0.0693f}),
    WithHit(Named(G1::SEASHELL, L"seashell", L"shell0c.png", L"shell0u.png", {0.714f, 0.2656f}),
            {0.7198f, 0.2252f, 0.7679f, 0.1617f}),
    WithHint(WithHit(Named(204, L"rumbottle", L"bottlec.png", L"bottleu.png", {0.1905f, -0.1386f}),
                     {0.2252f, -0.1366f, 0.2964f, -0.204f}),
             {0.255f, -0.1703f}),
    WithHit(Named(205, L"lizard", L"lizard.png", nullptr, {-0.2675f, 0.1135f}),
            {-0.2579f, 0.0635f, -0.1655f, -0.0828f}),
    WithHit(Named(206, L"humanskull", L"skullc.png", L"skullu.png", {0.5446f, -0.1694f}),
            {0.5523f, -0.1694f, 0.6505f, -0.2406f}),
    Piece(WithHit(Named(207, L"mushroom", L"mushroom1c.png", L"mushroom1u.png", {0.3175f, -0.0654f}),
                  {0.3137f, -0.0962f, 0.3599f, -0.1636f}),
          200),
    WithHit(Named(208, L"frog", L"frog.png", nullptr, {-0.5119f, 0.2078f}), {-0.485f, 0.1867f, -0.4118f, 0.1116f}),
    WithHit(Named(G1::IDOL, L"idolstatue", L"idolstatuec.png", L"idolstatueu.png", {-0.0077f, 0.1597f}),
            {0.0019f, 0.1386f, 0.0404f, 0.0654f}),
    WithHint(WithHit(Named(2111, L"bow", L"bowc.png", L"bowu.png", {0.3079f, 0.1963f}),
                     {0.4465f, 0.077f, 0.4965f, -0.1078f}),
             {0.4628f, -0.0067f}),
    WithHit(Named(211, L"furcap", L"capc.png", L"capu.png", {0.3387f, 0.1328f}), {0.3445f, 0.0751f, 0.4349f, -0.0231f}),
    WithHit(Named(212, L"greeninsect", L"insect.png", nullptr, {-0.331f, 0.5774f}),
            {-0.3272f, 0.5581f, -0.281f, 0.4754f}),
    WithHint(WithHit(Named(213, L"lemur", L"lemurc.png", L"lemuru.png", {0.3021f, 0.4811f}),
                     {0.433f, 0.4927f, 0.5504f, 0.3657f}),
             {0.4821f, 0.4359f}),
    WithHit(Named(G1::MEERKAT, L"meerkat", L"meerkatc.png", L"meerkatu.png", {0.3214f, 0.2502f}),
            {0.3175f, 0.2406f, 0.3714f, 0.152f}),
    WithHit(Named(G1::GREEN_BIRD, L"greenbird", L"birdc.png", L"birdu.png", {-0.1694f, 0.2637f}),
            {-0.154f, 0.2656f, -0.1174f, 0.2213f}),
    Piece(WithHit(Named(213333, L"greenbird", L"bird1c.png", L"bird1u.png", {0.152f, 0.4157f}),
                  {0.1501f, 0.4157f, 0.2059f, 0.3714f}),
          G1::GREEN_BIRD),
    Named(214, L"ladybird", L"ladybird.png", nullptr, {-0.4677f, 0.4061f}),
    WithHit(Named(215, L"scroll", L"scroll.png", nullptr, {-0.3329f, -0.2675f}),
            {-0.3195f, -0.2617f, -0.2329f, -0.3272f}),
};

// Two rows here, 209 and 217, are numbered out of sequence. Their order in the array is what
// places them in the menu, not their id.
constexpr ObjectRow kObjectsAfterBook[] = {
    WithHint(WithHit(Named(217, L"askull", L"askullc.png", L"askullu.png", {-0.4003f, -0.0443f}),
                     {-0.3676f, -0.0674f, -0.2579f, -0.1386f}),
             {-0.3089f, -0.1068f}),
    WithHit(Named(218, L"globe", L"globe.png", nullptr, {0.6101f, 0.1713f}), {0.612f, 0.1482f, 0.6736f, 0.0808f}),
    WithHit(Named(219, L"woodpecker", L"woodpecker.png", nullptr, {-0.356f, 0.3079f}),
            {-0.3406f, 0.306f, -0.254f, 0.2059f}),
    WithHit(Named(220, L"basket", L"basketc.png", L"basketu.png", {-0.2406f, 0.0597f}),
            {-0.1617f, -0.0058f, -0.0751f, -0.1328f}),
    WithHint(WithHit(Named(209, L"machete", L"machetec.png", L"macheteu.png", {0.4907f, 0.3098f}),
                     {0.4869f, 0.3021f, 0.6235f, 0.2059f}),
             {0.562f, 0.2506f}),
    WithHit(Named(221, L"mirror", L"mirrorc.png", L"mirroru.png", {0.4696f, 0.2348f}),
            {0.4888f, 0.1674f, 0.56f, 0.0712f}),
    WithHit(Named(222, L"nest", L"nestc.png", L"nestu.png", {0.6178f, 0.4446f}), {0.6255f, 0.4118f, 0.7101f, 0.3503f}),
    WithHint(WithHit(Named(223, L"comb", L"combc.png", L"combu.png", {0.3926f, -0.1713f}),
                     {0.3926f, -0.1713f, 0.4484f, -0.1905f}),
             {0.4244f, -0.1838f}),
    WithHint(WithHit(Named(224, L"spyglass", L"spyglassc.png", L"spyglassu.png", {-0.0847f, 0.0597f}),
                     {-0.0308f, 0.0423f, 0.0173f, -0.052f}),
             {-0.0106f, -0.0106f}),
    WithHit(Named(225, L"turtle", L"turtle.png", nullptr, {0.4138f, -0.1982f}), {0.4292f, -0.2021f, 0.5235f, -0.254f}),
    WithHit(Named(226, L"turtleeggs", L"eggsc.png", L"eggsu.png", {-0.1405f, -0.1443f}),
            {-0.1309f, -0.1597f, -0.0866f, -0.1925f}),
};

// The rod takes no click of its own (-1): its hotspots find it once rope, hook and worm are on it.
// Its hint drifts from the rod's grip towards its tip.
constexpr ObjectRow kRod[] = {
    ObjectRow{.id = G1::ROD, .picture = L"rod0.png", .found = L"rodf.png", .name = L"fishingrod",
              .at = {-0.2271f, 0.0192f},
              .hint = {.set = true, .point = {-0.0905f, -0.2598f}, .drift = {0.085f, 0.06f}, .drifting = true},
              .highlight = true, .click = -1},
};

// The coconut has a row list of its own, so its component is created after the rod's parts in
// kRows.
constexpr ObjectRow kCoconut[] = {
    WithHit(Named(232, L"coconut", L"coconutc.png", L"coconutu.png", {-0.2213f, -0.127f}),
            {-0.2194f, -0.1328f, -0.1655f, -0.179f}),
};

// ---- emitters ----

// Green to yellow sparkles; the rod's rise slowly, the exits' hang where they are born.
const EmitterSpec kRodSparkle{kFx1,           {0.0f, 0.0f},      {0.0f, 0.0f},     {0.5f, 1.0f},  {0.02f, 0.03f},
                              {0.02f, 0.04f}, {-0.001f, 0.015f}, {0.001f, 0.02f},  {0.4f, 0.4f},  0.0f,
                              16,             0,                 {0.0f, 1.0f},     {0.0f, 0.0f},  {1.0f, 1.0f},
                              256,            false};
// The two presets differ in their third pair and in their seventh and eighth pairs. The exits'
// pairs are equal at ±0.001, which gives the hanging described above.
const EmitterSpec kExitSparkle{kFx1,           {0.0f, 0.0f},        {0.0f, 0.0f},      {1.0f, 2.0f}, {0.02f, 0.03f},
                               {0.02f, 0.04f}, {-0.001f, -0.001f},  {0.001f, 0.001f},  {0.4f, 0.4f}, 0.0f,
                               15,             0,                   {0.0f, 1.0f},      {0.0f, 0.0f}, {1.0f, 1.0f},
                               256,            false};
// Each row pairs a preset with a shape section from an emitters file. The bird-song exit alone
// overrides the rate, with 12.
const EmitterRow kRodSparkleRow{.preset = &kRodSparkle, .shapeFile = kEmitters0, .shapeSection = L"emitter22"};
const EmitterRow kOpossumSparkle{.preset = &kExitSparkle, .shapeFile = kEmitters0, .shapeSection = L"emitter21"};
const EmitterRow kDoorHubSparkle{.preset = &kExitSparkle, .shapeFile = kEmitters1, .shapeSection = L"emitter32"};
const EmitterRow kBirdSongSparkle{.preset = &kExitSparkle, .shapeFile = kEmitters1, .shapeSection = L"emitter38",
                                  .rate = 12};

// ---- the scene menu ----

// A hotspot of the rod that takes the held items.
constexpr ComponentSpec RodTarget(int id, Point at, Point size) {
    // Every rod target clicks with EV_BEACH_ROD_USE and hovers with EV_BEACH_ROD_HOVER, and
    // carries TAG_ITEM_TARGET. FinishRod later changes the click to EV_BEACH_ROD_TAKE.
    return Tagged(Hotspot(id, 0, at, size, EV_BEACH_ROD_USE, EV_BEACH_ROD_HOVER), TAG_ITEM_TARGET);
}
// Shared by the lower item hotspot and the tip spot; the upper hotspot is left unturned.
constexpr float kRodTurn = -0.97f;

// Components are created in this order, so later rows lie above earlier ones within a layer. The
// book sits between the two object lists, and the rod's parts follow the rod itself. The items
// start enabled or disabled here as their rows say, and SetUpFromState and EnableItems then set
// them from the progress.
const ComponentRow kRows[] = {
    {.base = {.id = G1::CLOUDS, .layer = 1000, .pictures = {L"clouds.png"}, .at = {-0.4946f, 0.58f},
              .sizeMode = SIZE_S, .size = {0.907f, 0.907f}},
     .states = kRenderScroll},
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.objects = kStars},
    {.objects = kObjectsBeforeBook},
    {.base = Picture(G1::BOOK, 0, L"book.png", {-0.2733f, -0.2059f})},
    {.objects = kObjectsAfterBook},
    {.objects = kRod},
    {.base = Turned(RodTarget(G1::ROD_HOTSPOT_LOW, {-0.0192f, 0.0231f}, {0.1f, 0.4f}), kRodTurn)},
    {.base = RodTarget(G1::ROD_HOTSPOT_HIGH, {0.1232f, -0.0597f}, {0.1f, 0.43f})},
    {.base = Turned(Hotspot(G1::ROD_SPOT, 0, {0.0077f, 0.0173f}, {0.03f, 0.38f}, EV_BEACH_ROD_TIP, EV_LOCATION_HOVER),
                    kRodTurn)},
    {.base = Alpha0(Unfiltered(Picture(G1::ROD_ROPE, 0, L"rod1.png", {0.1289f, 0.0154f})))},
    {.base = Alpha0(Unfiltered(Picture(G1::ROD_HOOK, 0, L"rod2.png", {0.1366f, -0.3657f})))},
    {.base = Alpha0(Unfiltered(Picture(G1::ROD_WORM, 0, L"rod3.png", {0.1424f, -0.3926f})))},
    {.objects = kCoconut},
    {.base = Item(Picture(G1::ROPE, 0, L"ropec.png", {-0.3984f, -0.3406f}))},
    {.base = Disabled(Centred(Item(Picture(G1::WORM, 0, L"wormc.png", {-0.2733f, 0.3811f}))))},
    {.base = Hit(Item(Picture(G1::FISH_HOOK, 0, L"fishhook.png", {-0.4975f, -0.3127f})),
                 {-0.4917f, -0.307f, -0.4397f, -0.3762f})},
    {.base = Centred(Picture(G1::OVERLAY, 0, L"overlay0.png", {-0.2521f, 0.3734f}))},
    Emitter(G1::ROD_SPARKLE, KIND_SHAPE, 1000, &kRodSparkleRow),
    Emitter(G1::OPOSSUM_SPARKLE, KIND_SHAPE, 1000, &kOpossumSparkle),
    {.base = HubExit(G1::OPOSSUM_EXIT, {-0.4234f, 0.2232f}, {0.15f, 0.3f}, EV_CHAPTER2_GO_GAME2, 1)},
    Emitter(G1::DOOR_HUB_SPARKLE, KIND_SHAPE, 1000, &kDoorHubSparkle),
    {.base = HubExit(G1::DOOR_HUB_EXIT, {0.0327f, 0.2155f}, {0.17f, 0.23f}, EV_CHAPTER2_GO_ISS, 6)},
    Emitter(G1::BIRD_SONG_SPARKLE, KIND_SHAPE, 1000, &kBirdSongSparkle),
    {.base = HubExit(G1::BIRD_SONG_EXIT, {0.3945f, 0.3021f}, {0.2f, 0.18f}, EV_CHAPTER2_GO_GAME5, 4)},
    {.base = Hit(Picture(G1::BONUS_SPOT, BONUS_SPOT_LAYER_GAME0, L"hint.png", {0.6514f, -0.1068f}),
                 {0.6514f, -0.1126f, 0.7669f, -0.1568f})},
};

// An exit closes once every game behind it is completed.
constexpr ExitRow kExits[] = {
    {.hotspot = G1::OPOSSUM_EXIT, .emitters = Ids(G1::OPOSSUM_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER2_GAME2_INDEX)},
    {.hotspot = G1::DOOR_HUB_EXIT, .emitters = Ids(G1::DOOR_HUB_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER2_GAME3_INDEX, CHAPTER2_GAME4_INDEX, CHAPTER2_GAME6_INDEX)},
    {.hotspot = G1::BIRD_SONG_EXIT, .emitters = Ids(G1::BIRD_SONG_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER2_GAME5_INDEX)},
};

// The clouds scroll 0.005 to the left per step of the scroll, with no vertical drift.
constexpr ScrollRow kScrolls[] = {{G1::CLOUDS, {-0.005f, 0.0f}}};

// The HUD's posts and the scene shown, the clouds, then the music step, which turns a completed beach
// to its hub mode; the scene's own set-up (selection, rod, worm, exits) and the found bonus spots.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE,  ANNOUNCE_BACK,   ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_SCROLL, ANNOUNCE_MUSIC,
                                   ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// Completed: the list goes and the hub mode fades the beach's objects before the HUD's posts.
constexpr eCompleteStep kCompletion[] = {COMPLETE_MARK,  COMPLETE_HUB,        COMPLETE_INACTIVE, COMPLETE_PROGRESS,
                                         COMPLETE_STAGE, COMPLETE_CLEAR_SAVE, COMPLETE_SAVE_ALL};

// The second phase asks for 10 objects, and Refresh reads that count back from phases[1]. The
// three rod choices it forces are part of those 10.
constexpr cSceneDesc kDesc{
    .kind = SCENE_FIRST_HUB,
    .chapter = CHAPTER2_INDEX,
    .game = CHAPTER2_GAME1_INDEX,
    .cartridge = CART_CHAPTER2_GAME1,
    .menu = MENU_CHAPTER2_GAME1,
    .folder = kFolder,
    .archive = L"data/pak/game21.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 0,
    .panel = 0,
    .hudMode = 0,
    .back = 0,
    .stays = true,
    .music = {.tracks = {300100, 300101, -1, -1, -1, -1}, .ambience = SOUND_AMBIENCE_2, .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .objectClick = EV_BEACH_OBJECT_CLICK,
    .phases = {{.count = G1::STARS, .group = GROUP_COUNTED}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G1::FLAG_OBJECTS,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_BY_GROUP,
    .completion = kCompletion,
    .bonusSpot = G1::BONUS_SPOT,
    .box = {.secondTextSize = {0.26f, 0.45f},
            .secondTextPosition = {-0.761f, 0.09f},
            .counterY = -0.139f,
            .counterPlaceOnFadeOut = false},
    .taskKey = L"ch1game0task",
    .hubHideLayers = Ids(0, 1),
    .hubFadeLayers = Ids(0, 1, 2),
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// A handle on the scene's menu by its id; every component lookup, enable, fade and sparkle in this
// file goes through it.
constexpr cSceneMenu kScene{MENU_CHAPTER2_GAME1};

}  // namespace

// The exits get the chapter index so they can look up, in the profile, the games listed in kExits.
cChapter2Game1::cChapter2Game1() : cHiddenObjectScene(kDesc), m_exits(CHAPTER2_INDEX, kExits) {}

cChapter2Game1::~cChapter2Game1() = default;

const cSceneDesc& cChapter2Game1::Desc() { return kDesc; }
// Exposes the same table that m_exits was built from.
std::span<const ExitRow> cChapter2Game1::Exits() { return kExits; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter2Game1::BuildScene() {
    // EV_BEACH_WORM_BACK is the finish event of the worm's return glide in UpdateWorm. Owning it
    // lets the kit deliver it to OnSceneEvent.
    m_kit.Own(EV_BEACH_WORM_BACK);
    // The rod's row gives its name the colour; a rod the manager refused has none to take it.
    if (!m_manager.Find(ROD)) LogErrorWithEvents(kModule, kLineRodNotRegistered);
    // Its state now is the worm's rest, which every return to the sand restores.
    if (iGUIComponent* worm = kScene.Part(WORM)) worm->SaveState();
}

// Called on each reset; WormAtRest and UpdateWorm start from rest.
void cChapter2Game1::ResetMembers() { m_wormState = WORM_RESTING; }

// An ambience-only scene: no tracks, just SOUND_AMBIENCE_2 with the level profile.
void cChapter2Game1::StartMusic() {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    const cMusicScene ambience(-1, -1, -1, -1, -1, -1, SOUND_AMBIENCE_2, MUSIC_PROFILE_LEVEL);
    // A completed beach goes straight to hub mode with value 0, which hides the hub layers at
    // once, and plays the ambience alone. The descriptor's tracks are not started.
    if (IsCompleted()) {
        OnEvent(EV_BEACH_HUB_MODE, nullptr, 0);
        if (sound) sound->PlayMusicScene(ambience);
        return;
    }
    // Otherwise the base class starts kDesc's music, and the ambience is only handed to the engine
    // as its deferred scene. Both calls are skipped when no sound engine exists.
    cHiddenObjectScene::StartMusic();
    if (sound) sound->SetDeferredScene(ambience);
}

// The order matters here. The phase set-up comes first, the rod parts are then restored from the
// bits, and the inventory check runs last, so that an item already held is hidden even where the
// rod bits did not hide it.
void cChapter2Game1::SetUpFromState() {
    // A completed beach is all hub: nothing of the play is set up again.
    if (!IsCompleted()) {
        // First phase: the items and the rod's tip spot stay off and its sparkle stops, because
        // only stars can be found.
        if ((Progress() & FLAG_OBJECTS) == 0) {
            EnableItems(false);
            kScene.Enable(ROD_SPOT, false);
            kScene.Sparkle(ROD_SPARKLE, false);
            if (!ResumeSelection()) PickFirstSelection();
        } else {
            // Second phase: EV_LEVEL_REFRESH reaches Refresh through OnSceneEvent, which rebuilds
            // or resumes the list.
            EnableItems(true);
            OnEvent(EV_LEVEL_REFRESH, nullptr, 0);
        }

        const int progress = Progress();
        // A found rod leaves no trace. Its parts are transparent, its hotspots are off and the
        // three items are hidden.
        if (progress & FLAG_ROD_FOUND) {
            for (int id : {ROD_ROPE, ROD_HOOK, ROD_WORM}) kScene.SetAlpha(id, 0.0f);
            for (int id : {ROD_SPOT, ROD_HOTSPOT_LOW, ROD_HOTSPOT_HIGH}) kScene.Enable(id, false);
            kScene.Sparkle(ROD_SPARKLE, false);
            for (int id : {ROPE, WORM, FISH_HOOK}) kScene.HideAndDisable(id);
        } else {
            // Each part that is already attached is shown at full alpha and its loose item is
            // hidden. With the rope on, the upper hotspot is enabled and the sway restarts. With
            // the worm on, FinishRod turns the hotspots into the take click.
            if (progress & FLAG_ROPE) {
                kScene.SetAlpha(ROD_ROPE, 1.0f);
                kScene.HideAndDisable(ROPE);
                kScene.Enable(ROD_HOTSPOT_HIGH, true);
                StartRodSway();
            }
            if (progress & FLAG_HOOK) {
                kScene.SetAlpha(ROD_HOOK, 1.0f);
                kScene.HideAndDisable(FISH_HOOK);
            }
            if (progress & FLAG_WORM) {
                kScene.SetAlpha(ROD_WORM, 1.0f);
                kScene.HideAndDisable(WORM);
                FinishRod();
            }
        }
        // Items that sit in the inventory but are not yet on the rod are hidden as well. Example:
        // with the rope taken but not used, FLAG_ROPE is clear, and only this check hides ROPE.
        if (cPlayerProfile* profile = CurrentProfile()) {
            if (profile->HasInventoryItemWithIcon(kRopeIcon)) kScene.HideAndDisable(ROPE);
            if (profile->HasInventoryItemWithIcon(kWormIcon)) kScene.HideAndDisable(WORM);
            if (profile->HasInventoryItemWithIcon(kFishHookIcon)) kScene.HideAndDisable(FISH_HOOK);
        }
        // The worm's cycle restarts from zero on every entry.
        m_wormTimer.Reset();
    }
    OpenExits();
}

// Called with false in the first phase and with true once it ends.
void cChapter2Game1::EnableItems(bool enabled) {
    kScene.Enable(ROPE, enabled);
    kScene.Enable(FISH_HOOK, enabled);
    // Out of the sand the worm cannot be taken; its return enables it.
    kScene.Enable(WORM, enabled && WormAtRest());
}

// Before completion the exits are left as kRows created them. After it, Refresh sets each exit
// from the profile as kExits describes.
void cChapter2Game1::OpenExits() {
    if (IsCompleted()) m_exits.Refresh(MENU_CHAPTER2_GAME1);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter2Game1::OnSceneEvent(int id, void* data, int value) {
    // Returns false for ids that are not the scene's own, so the base class can handle them.
    switch (id) {
    // The frame's completion turns a first hub through EV_HUB_LAYERS; the beach's own id does the same.
    case EV_HUB_LAYERS:
    case EV_BEACH_HUB_MODE: HubMode(value); return true;
    case EV_LEVEL_REFRESH: Refresh(); return true;
    case EV_LEVEL_ENTERED: HubLevelEntered(); return true;
    // Once the level's fade has cleared, the task panel is rebuilt in its second-text form.
    case EV_LEVEL_FADE_CLEARED: OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_SECOND_TEXT); return true;
    case EV_BEACH_ROD_TIP: ShowDialogTip(m_kit, L"stage10dialog0", 0.0f, kRodTipHeight); return true;
    case EV_BEACH_ROD_USE: UseOnRod(); return true;
    case EV_BEACH_ROD_HOVER: HoverRod(data, value); return true;
    // The EV_BEACH_ROD_TAKE case posts EV_BEACH_OBJECT_CLICK with the rod and its tag, so the rod
    // goes through the same find path as a clicked hidden object. Its own row's click is -1.
    case EV_BEACH_ROD_TAKE:
        // The finished rod is found like any object.
        if (iGUIComponent* rod = kScene.Part(ROD)) g_eventQueue.PostEvent(EV_BEACH_OBJECT_CLICK, rod, rod->GetTag());
        return true;
    case EV_BEACH_WORM_BACK: WormBack(); return true;
    default: return false;
    }
}

// While the stars are sought, a hint may point at any of them. Once FLAG_OBJECTS is set, it uses
// EV_HINT_FOR_ENTRY.
int cChapter2Game1::HintMode() const { return (Progress() & FLAG_OBJECTS) ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

// Value 0 comes from StartMusic on a completed entry. Otherwise the value arrives with
// EV_HUB_LAYERS or EV_BEACH_HUB_MODE.
void cChapter2Game1::HubMode(int value) {
    // The rod's sway (and any fade of its parts) ends before the hub's layers fade out.
    for (int id : {ROD_ROPE, ROD_HOOK, ROD_WORM, ROD_HOTSPOT_HIGH})
        if (iGUIComponent* c = kScene.Part(id))
            if (cGUIAnimator* animator = c->GetExistingAnimator()) animator->StopAll();
    // OpenExits only acts if the scene already counts as completed at this point.
    EnterHubMode(value);
    OpenExits();
}

// ---------------------------------------------------------------------------------------------
// The two phases

void cChapter2Game1::OnPhaseOneDone() {
    // The base class closes the star phase first; the items become takeable only after it.
    cHiddenObjectScene::OnPhaseOneDone();
    EnableItems(true);
}

// Both rod hotspots are enabled here, and the tip spot and sparkle stay on until the worm is
// attached.
void cChapter2Game1::Refresh() {
    kScene.Enable(ROD_HOTSPOT_LOW, true);
    kScene.Enable(ROD_HOTSPOT_HIGH, true);
    const bool finished = (Progress() & FLAG_WORM) != 0;
    kScene.Enable(ROD_SPOT, !finished);
    kScene.Sparkle(ROD_SPARKLE, !finished);
    // The stars' layer is hidden and disabled, so none can be clicked in the list phase.
    kScene.HideAndDisableLayer(LAYER_STARS);
    if (!ResumeSelection()) {
        // The rod always; the green bird or the seashell; the meerkat or the idol.
        const int bird = rand() % 100 <= kFirstAlternativeUpTo ? GREEN_BIRD : SEASHELL;
        const int meerkat = rand() % 100 <= kFirstAlternativeUpTo ? MEERKAT : IDOL;
        // This runs only when no earlier selection can be resumed, so a saved list keeps its
        // objects across entries.
        m_manager.PickRandom(kDesc.phases[1].count, GROUP_LIST, ROD, bird, meerkat, true);
    }
    // The panel is built as a list whether the selection was resumed or newly picked.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// Acts only after the mark and only for the rod; every other object and every earlier moment is
// left to the base class.
void cChapter2Game1::OnFound(cHiddenObject* object, eFoundAt at) {
    if (at != AFTER_MARK || !object || object->GetId() != ROD) return;
    for (int id : {ROD_ROPE, ROD_HOOK, ROD_WORM})
        if (iGUIComponent* c = kScene.Part(id)) cSceneMenu::Fade(c, -1.0f, 0.0f, kRodPartFadeOut);
    // The hotspots go off at once, so no further use or take click can arrive during the fade.
    for (int id : {ROD_SPOT, ROD_HOTSPOT_LOW, ROD_HOTSPOT_HIGH}) kScene.Enable(id, false);
    kScene.Sparkle(ROD_SPARKLE, false);
    // Found last, the rod completes the beach instead.
    if (m_manager.CountToFind() > 0) Record().sprogress |= FLAG_ROD_FOUND;
}

// ---------------------------------------------------------------------------------------------
// The rod: rope, hook and worm in this order, then the rod itself

const wchar_t* cChapter2Game1::NextRodIcon() const {
    // Returns null in the first phase and after the rod is found, so neither use nor hover reacts
    // then.
    const int progress = Progress();
    if ((progress & FLAG_OBJECTS) == 0 || (progress & FLAG_ROD_FOUND)) return nullptr;
    // Only the exact rope-then-hook sequence advances. Example: with FLAG_ROPE|FLAG_HOOK the worm
    // icon is next; a mask of FLAG_HOOK alone, or all three bits, falls to default and gives null.
    switch (progress & (FLAG_ROPE | FLAG_HOOK | FLAG_WORM)) {
    case 0: return kRopeIcon;
    case FLAG_ROPE: return kFishHookIcon;
    case FLAG_ROPE | FLAG_HOOK: return kWormIcon;
    default: return nullptr;
    }
}

// The held item must be the next one the rod needs; holding the hook before the rope is on does
// nothing.
void cChapter2Game1::UseOnRod() {
    const wchar_t* icon = NextRodIcon();
    if (!icon || !IsHolding(icon)) return;
    cGameProgress& record = Record();
    // The branches compare pointers to the icon arrays that NextRodIcon returned.
    if (icon == kRopeIcon) {
        RestartSfx(SOUND_BEACH_ROPE);
        record.sprogress |= FLAG_ROPE;
        kScene.Fade(ROD_ROPE, 0.0f, 1.0f, kRodPartFadeIn);
        // Each branch posts EV_ITEM_USED with -1 after setting its bit and starting its part's
        // fade.
        g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
        // The upper hotspot and the sway start with the rope, because the rope, hook and worm all
        // hang from it.
        kScene.Enable(ROD_HOTSPOT_HIGH, true);
        StartRodSway();
    } else if (icon == kFishHookIcon) {
        record.sprogress |= FLAG_HOOK;
        kScene.Fade(ROD_HOOK, 0.0f, 1.0f, kRodPartFadeIn);
        g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
        RestartSfx(SOUND_BEACH_HOOK);
    } else {
        record.sprogress |= FLAG_WORM;
        kScene.Fade(ROD_WORM, 0.0f, 1.0f, kRodPartFadeIn);
        g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
        RestartSfx(SOUND_BEACH_WORM);
        // The worm completes the rod, so the third branch also calls FinishRod.
        FinishRod();
    }
}

// Called both from UseOnRod and from SetUpFromState with FLAG_WORM set. The two rod hotspots
// switch their click to EV_BEACH_ROD_TAKE, and the tip spot and sparkle stop.
void cChapter2Game1::FinishRod() {
    for (int id : {ROD_HOTSPOT_LOW, ROD_HOTSPOT_HIGH})
        if (iGUIComponent* c = kScene.Part(id)) c->SetClickEvent(EV_BEACH_ROD_TAKE);
    kScene.Enable(ROD_SPOT, false);
    kScene.Sparkle(ROD_SPARKLE, false);
}

// Nothing is forwarded when no item is at the cursor or when the held one is not the next part.
void cChapter2Game1::HoverRod(void* component, int value) {
    if (!g_itemAtCursor) return;
    const wchar_t* icon = NextRodIcon();
    // The component and value are passed on unchanged as EV_ITEM_TARGET_HOVER.
    if (icon && IsHolding(icon)) g_eventQueue.PostEvent(EV_ITEM_TARGET_HOVER, component, value);
}

// Started when the rope is attached or restored; HubMode stops these four animators.
void cChapter2Game1::StartRodSway() {
    for (int id : {ROD_ROPE, ROD_HOOK, ROD_WORM, ROD_HOTSPOT_HIGH})
        StartSway(MENU_CHAPTER2_GAME1, id, kRodPivot, kRodSwayFrom, kRodSwayTo, EASE_SINE_SLOW);
}

// ---------------------------------------------------------------------------------------------
// The worm: out of the sand and back, over and over; it can be taken only while it rests, and only
// in the object phase.

void cChapter2Game1::UpdateScene() { UpdateWorm(); }

// The worm cycles only while it is visible with alpha above 0.5, so a taken or hidden worm stands
// still and its timer does not advance.
void cChapter2Game1::UpdateWorm() {
    iGUIComponent* worm = kScene.Part(WORM);
    if (!worm || !worm->IsVisible() || worm->GetAlpha() <= 0.5f) return;
    m_wormTimer.Update();
    const bool objectPhase = (Progress() & FLAG_OBJECTS) != 0;
    // Resting and past m_wormOutDelay: the worm creeps out by kWormCreep while turning to
    // kWormTurn. It is disabled only in the second phase, the only phase in which it can be
    // enabled.
    if (m_wormState == WORM_RESTING && m_wormTimer.GetElapsed() >= m_wormOutDelay) {
        m_wormState = WORM_OUT;
        m_wormTimer.Reset();
        cGUIAnimator* animator = worm->GetAnimator();
        animator->MoveBy(kWormCreep, kWormCreepSeconds, 0, EASE_LINEAR, false, 0.0f);
        animator->RotateFromTo(0.0f, kWormTurn, kWormCreepSeconds, 0, EASE_LINEAR);
        if (objectPhase) worm->SetEnabled(false);
    } else if (m_wormState == WORM_OUT && m_wormTimer.GetElapsed() >= m_wormBackDelay) {
        m_wormState = WORM_RESTING;
        m_wormTimer.Reset();
        cGUIAnimator* animator = worm->GetAnimator();
        animator->MoveBy(-kWormCreep, kWormCreepSeconds, EV_BEACH_WORM_BACK, EASE_LINEAR, false, 0.0f);
        animator->RotateFromTo(kWormTurn, 0.0f, kWormCreepSeconds, 0, EASE_LINEAR);
        // Disabled here in either phase; WormBack re-enables it.
        worm->SetEnabled(false);
    }
}

// The state alone is not enough, because UpdateWorm sets WORM_RESTING when the return glide
// starts. A pending EV_BEACH_WORM_BACK therefore still counts as not at rest.
bool cChapter2Game1::WormAtRest() const {
    if (m_wormState != WORM_RESTING) return false;
    iGUIComponent* worm = kScene.Part(WORM);
    const cGUIAnimator* animator = worm ? worm->GetExistingAnimator() : nullptr;
    return !animator || !animator->IsFinishEventPending(EV_BEACH_WORM_BACK);
}

// RestoreState returns the worm to the rest state that BuildScene saved, which clears any drift
// left by the moves.
void cChapter2Game1::WormBack() {
    iGUIComponent* worm = kScene.Part(WORM);
    if (!worm) return;
    worm->RestoreState();
    // The worm becomes takeable again only in the second phase.
    if (Progress() & FLAG_OBJECTS) worm->SetEnabled(true);
}

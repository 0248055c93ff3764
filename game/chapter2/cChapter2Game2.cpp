/*
 * Runs chapter 2's second hidden-object scene: a first phase of nine counted things on their own
 * layer, then a list of ten animals that always holds an opossum hiding between two holes. The
 * anonymous namespace's tables describe the pictures, objects, emitters and menu rows in kDesc,
 * which the constructor hands to cHiddenObjectScene. Record().sprogress carries three bits (phase
 * one done, left hole plugged, right hole plugged), and Word() masks them for the scene's
 * decisions. While no hole is plugged, the opossum vanishes when the cursor comes near and comes
 * up at the other hole. Once the coconut plugs a hole, it stays at the free hole, ducks briefly
 * when approached and can be clicked. Its moves are chained through delayed self-posted events and
 * guarded by m_opossum, so events that arrive out of turn are ignored.
 */
#include "game/chapter2/cChapter2Game2.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/hud/HudIds.h"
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

using G2 = cChapter2Game2;

// kDesc's folder. The picture rows give bare file names, while kFx1 and the sunshine picture use
// full paths.
const wchar_t kFolder[] = L"data/chapter2/game2/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const char kModule[] = "cChapter2Game2";
// Line numbers for the error log: kLineNoOpossum when BuildScene finds no opossum object,
// kLineFoundHintMissing through kDesc.foundHintLine.
constexpr int kLineNoOpossum = 538;
constexpr int kLineFoundHintMissing = 1300;

// The first phase's pictures are loaded only while it runs; in phase two their components keep the
// placeholder, hidden.
constexpr PictureRow PhaseOne(const wchar_t* path) {
    return PictureRow{.path = path, .when = LOAD_WHILE_BITS_CLEAR, .bits = G2::PHASE_ONE_DONE};
}

// Every picture the scene loads. The entries from ring.png through shoeu.png are the first phase's
// things in kThings and load only while PHASE_ONE_DONE is clear; the others load in both phases.
constexpr PictureRow kPictures[] = {
    {L"clouds.png"},          {L"back0.png"},          {L"back1.png"},          {L"back2.png"},
    {L"fx4.png"},             {L"clover.png"},         {L"coniferconec.png"},   {L"coniferconeu.png"},
    {L"strawberryc.png"},     {L"strawberryu.png"},    {L"dandelion.png"},      {L"sunflowerc.png"},
    {L"sunfloweru.png"},      {L"pearc.png"},          {L"pearu.png"},          {L"parrotc.png"},
    {L"parrotu.png"},         {L"melonc.png"},         {L"melonu.png"},         {L"watermelonc.png"},
    {L"watermelonu.png"},     {L"pineapplec.png"},     {L"pineappleu.png"},     {L"limec.png"},
    {L"limeu.png"},           {L"grapesc.png"},        {L"grapesu.png"},        {L"daisy0.png"},
    {L"daisy1c.png"},         {L"daisy1u.png"},        {L"falconc.png"},        {L"falconu.png"},
    {L"turtle.png"},          {L"dragonfly.png"},      {L"hamster.png"},        {L"rabbitc.png"},
    {L"rabbitu.png"},         {L"scorpion.png"},       {L"hummingbird.png"},    {L"dodoc.png"},
    {L"dodou.png"},           {L"monkeyc.png"},        {L"monkeyu.png"},        {L"squirrel.png"},
    {L"snakec.png"},          {L"snakeu.png"},         {L"hedgehogc.png"},      {L"hedgehogu.png"},
    {L"toucanc.png"},         {L"toucanu.png"},        {L"chameleonc.png"},     {L"chameleonu.png"},
    {L"gskullc.png"},         {L"gskullu.png"},        {L"snail0.png"},         {L"snail1.png"},
    {L"caterpillarc.png"},    {L"caterpillaru.png"},   {L"sparrowc.png"},       {L"sparrowu.png"},
    {L"beaverc.png"},         {L"beaveru.png"},        {L"af.png"},             PhaseOne(L"ring.png"),
    PhaseOne(L"warhornc.png"), PhaseOne(L"warhornu.png"), PhaseOne(L"helmetc.png"), PhaseOne(L"helmetu.png"),
    PhaseOne(L"ladyfanc.png"), PhaseOne(L"ladyfanu.png"), PhaseOne(L"teddybear.png"), PhaseOne(L"gcross.png"),
    PhaseOne(L"glasses.png"), PhaseOne(L"watchc.png"),   PhaseOne(L"watchu.png"),  PhaseOne(L"shoec.png"),
    PhaseOne(L"shoeu.png"),   {L"hole0.png"},          {L"hole1.png"},          {L"oppossumc.png"},
    {L"oppossumu.png"},       {L"coconutc.png"},       {L"coconutu.png"},       {L"coconut.png"},
    {L"hint.png"},
};

// Sounds loaded with the scene: the special find sound, the two hide sounds that Vanish and Duck
// pick from, and the sound PlugHole plays.
constexpr int kSounds[] = {SOUND_FOUND_SPECIAL, SOUND_OPOSSUM_HIDE, SOUND_OPOSSUM_HIDE_RIGHT, SOUND_OPOSSUM_COCONUT};

// ---- hidden objects ----

constexpr ObjectRow Animal(int id, const wchar_t* picture, const wchar_t* found, const wchar_t* name, Point at) {
    // A listed object on layer 0, described only by its picture, found picture, list name and
    // placement.
    return ObjectRow{.id = id, .group = GROUP_LIST, .layer = 0, .picture = picture, .found = found, .name = name,
                     .at = at};
}
// Found by its hit rectangle, pointed at by its hint point.
constexpr ObjectRow Animal(int id, const wchar_t* picture, const wchar_t* found, const wchar_t* name, Point at,
                           Rect hit, Point hint) {
    return WithHint(WithHit(Animal(id, picture, found, name, at), hit), hint);
}
// Found by its hit rectangle, with no separate hint point.
constexpr ObjectRow Animal(int id, const wchar_t* picture, const wchar_t* found, const wchar_t* name, Point at,
                           Rect hit) {
    return WithHit(Animal(id, picture, found, name, at), hit);
}
// The first phase's things: counted, unnamed.
constexpr ObjectRow Thing(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Kept on LAYER_PHASE_ONE so that PickSecondSelection can hide them all with one
    // HideAndDisableLayer call.
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G2::LAYER_PHASE_ONE, .picture = picture,
                     .found = found, .at = at};
}

// The listed animals are split into three arrays so that kRows can place the MELON and GRAPES
// pictures between them in row order.
constexpr ObjectRow kAnimalsTo206[] = {
    Animal(200, L"clover.png", nullptr, L"clover", {0.2175f, -0.2829f}, {0.254f, -0.3118f, 0.3175f, -0.3618f},
           {0.28775f, -0.3416f}),
    Animal(201, L"coniferconec.png", L"coniferconeu.png", L"conifercone", {0.2252f, 0.1463f},
           {0.2348f, 0.1058f, 0.2694f, 0.025f}, {0.2531f, 0.0741f}),
    Animal(202, L"strawberryc.png", L"strawberryu.png", L"strawberry", {0.4792f, -0.3695f},
           {0.5235f, -0.4272f, 0.5716f, -0.4773f}, {0.5514f, -0.4494f}),
    Animal(203, L"dandelion.png", nullptr, L"dandelion", {-0.4061f, -0.1905f}, {-0.3811f, -0.1886f, -0.3137f, -0.2868f}),
    Animal(204, L"sunflowerc.png", L"sunfloweru.png", L"sunflower", {-0.4369f, 0.1771f},
           {-0.4215f, 0.1232f, -0.3503f, 0.0289f}, {-0.3897f, 0.0799f}),
    Animal(205, L"pearc.png", L"pearu.png", L"pear", {0.3503f, -0.3887f}, {0.356f, -0.4388f, 0.4041f, -0.5023f}),
    Animal(206, L"parrotc.png", L"parrotu.png", L"parrot", {-0.0616f, 0.2502f}, {-0.0231f, 0.2098f, 0.0308f, 0.1078f}),
};
constexpr ObjectRow kAnimalsTo210[] = {
    Animal(208, L"watermelonc.png", L"watermelonu.png", L"watermelon", {-0.2771f, 0.5235f},
           {-0.2637f, 0.5081f, -0.1732f, 0.4503f}),
    Animal(209, L"pineapplec.png", L"pineappleu.png", L"pineapple", {0.3791f, 0.0847f},
           {0.3926f, 0.0558f, 0.485f, -0.0885f}),
    Animal(210, L"limec.png", L"limeu.png", L"lime", {-0.4811f, 0.5119f}, {-0.4715f, 0.4696f, -0.4292f, 0.4272f}),
};
// Piece ties an entry to another id: the second daisy to DAISY, and the second snail (230) to 229,
// the first snail.
constexpr ObjectRow kAnimalsTo234[] = {
    Animal(212, L"daisy0.png", nullptr, L"daisy", {0.1415f, -0.1568f}, {0.1588f, -0.1415f, 0.2531f, -0.2396f},
           {0.2165f, -0.1973f}),
    Piece(Animal(213, L"daisy1c.png", L"daisy1u.png", L"daisy", {-0.3272f, -0.3483f},
                 {-0.3195f, -0.358f, -0.2752f, -0.408f}, {-0.2973f, -0.3878f}),
          G2::DAISY),
    Animal(214, L"falconc.png", L"falconu.png", L"falcon", {0.2791f, 0.535f}, {0.3522f, 0.535f, 0.5023f, 0.4195f}),
    Animal(215, L"turtle.png", nullptr, L"turtle", {-0.5196f, -0.1655f}, {-0.4946f, -0.1905f, -0.4022f, -0.2521f}),
    Animal(216, L"dragonfly.png", nullptr, L"dragonfly", {0.6274f, 0.0423f}, {0.6197f, 0.052f, 0.7486f, -0.0731f},
           {0.7073f, -0.0318f}),
    Animal(217, L"hamster.png", nullptr, L"hamster", {-0.3118f, -0.2367f}, {-0.2925f, -0.2656f, -0.2078f, -0.3349f}),
    Animal(218, L"rabbitc.png", L"rabbitu.png", L"rabbit", {-0.5004f, -0.3445f},
           {-0.4984f, -0.3349f, -0.3926f, -0.4619f}),
    Animal(219, L"scorpion.png", nullptr, L"scorpion", {0.0f, 0.0885f}, {0.0173f, 0.077f, 0.0789f, -0.0327f}),
    Animal(220, L"hummingbird.png", nullptr, L"hummingbird", {-0.1366f, -0.0154f},
           {-0.1193f, -0.0366f, -0.0385f, -0.1058f}, {-0.0606f, -0.0779f}),
    Animal(221, L"dodoc.png", L"dodou.png", L"dodo", {-0.483f, -0.0038f}, {-0.4638f, -0.0192f, -0.2829f, -0.1751f},
           {-0.4147f, -0.076f}),
    Animal(222, L"monkeyc.png", L"monkeyu.png", L"monkey", {0.5485f, -0.2521f}, {0.5793f, -0.3272f, 0.6428f, -0.4234f}),
    Animal(223, L"squirrel.png", nullptr, L"squirrel", {0.0693f, 0.1212f}, {0.1078f, 0.0885f, 0.1482f, -0.0808f},
           {0.1299f, 0.01518f}),
    Animal(224, L"snakec.png", L"snakeu.png", L"smallsnake", {0.0558f, -0.2848f}, {0.0597f, -0.3021f, 0.1694f, -0.3753f},
           {0.1145f, -0.3377f}),
    Animal(225, L"hedgehogc.png", L"hedgehogu.png", L"hedgehog", {-0.0635f, -0.1848f},
           {-0.0423f, -0.1848f, 0.0308f, -0.2271f}),
    Animal(226, L"toucanc.png", L"toucanu.png", L"toucan", {-0.4465f, 0.4657f}, {-0.4253f, 0.4253f, -0.3387f, 0.3252f},
           {-0.3953f, 0.37f}),
    Animal(227, L"chameleonc.png", L"chameleonu.png", L"chameleon", {-0.3907f, 0.3387f},
           {-0.3637f, 0.3098f, -0.3021f, 0.179f}),
    Animal(228, L"gskullc.png", L"gskullu.png", L"gskull", {-0.1386f, -0.4542f}, {-0.1251f, -0.4561f, -0.0423f, -0.5697f}),
    Animal(229, L"snail0.png", nullptr, L"snail", {0.1828f, 0.5119f}, {0.1771f, 0.483f, 0.2406f, 0.4118f}),
    Piece(Animal(230, L"snail1.png", nullptr, L"snail", {-0.3849f, -0.4003f}, {-0.3772f, -0.4118f, -0.331f, -0.4907f}),
          229),
    Animal(231, L"caterpillarc.png", L"caterpillaru.png", L"caterpillar", {0.0115f, 0.5119f},
           {0.025f, 0.51f, 0.1078f, 0.4619f}),
    // Placed by its corner, then centred where the designer moved it.
    Centred(Animal(232, L"sparrowc.png", L"sparrowu.png", L"sparrow", {0.281f, 0.3426f},
                   {0.2617f, 0.3714f, 0.3021f, 0.3233f})),
    Animal(233, L"beaverc.png", L"beaveru.png", L"beaver", {-0.3349f, -0.1463f}, {-0.2887f, -0.1328f, -0.1886f, -0.2598f},
           {-0.2367f, -0.19f}),
    Animal(234, L"af.png", nullptr, L"pp", {-0.1001f, -0.2059f}, {-0.1039f, -0.1944f, -0.0404f, -0.2656f}),
};
// The nine counted things of phase one, matching kDesc's first-phase count of 9. The ring and the
// watch have no hit rectangle of their own.
constexpr ObjectRow kThings[] = {
    Thing(300, L"ring.png", nullptr, {-0.0038f, 0.1867f}),
    WithHit(Thing(302, L"warhornc.png", L"warhornu.png", {-0.2675f, -0.3676f}), {-0.2329f, -0.4215f, -0.1771f, -0.5504f}),
    WithHit(Thing(303, L"helmetc.png", L"helmetu.png", {-0.1636f, -0.2309f}), {-0.1597f, -0.2483f, -0.0462f, -0.3272f}),
    WithHit(Thing(304, L"ladyfanc.png", L"ladyfanu.png", {0.2117f, -0.3887f}), {0.2175f, -0.4061f, 0.3291f, -0.5004f}),
    WithHit(Thing(305, L"teddybear.png", nullptr, {-0.5158f, -0.0308f}), {-0.4869f, -0.0462f, -0.4157f, -0.1309f}),
    WithHit(Thing(306, L"gcross.png", nullptr, {0.0269f, 0.0597f}), {0.0231f, 0.0385f, 0.0789f, -0.0481f}),
    WithHit(Thing(307, L"glasses.png", nullptr, {0.5927f, -0.358f}), {0.5966f, -0.3907f, 0.6447f, -0.4484f}),
    Thing(308, L"watchc.png", L"watchu.png", {-0.1713f, 0.3349f}),
    WithHit(Thing(309, L"shoec.png", L"shoeu.png", {0.0558f, -0.2175f}), {0.0731f, -0.2098f, 0.1655f, -0.2771f}),
};

// The top-left corners of the opossum's picture at each hole.
constexpr Point kRightHole{-0.1867f, -0.2906f};
constexpr Point kLeftHole{-0.4215f, -0.2887f};

// The opossum sits at the right hole: no click until a hole is plugged, its tag asks the HUD for its
// own find sound, its name stands out in the list.
constexpr ObjectRow kOpossum[] = {
    Highlighted(ObjectRow{.id = G2::OPOSSUM, .group = GROUP_LIST, .layer = 0, .picture = L"oppossumc.png",
                          .found = L"oppossumu.png", .name = L"oppossum", .at = kRightHole, .click = -1,
                          .tag = FOUND_VALUE_SPECIAL}),
};

// ---- emitters ----

const EmitterSpec kLeaves{nullptr,          {0.0f, 0.0f},      {0.0f, 0.0f},        {0.7f, 1.5f},  {0.015f, 0.03f},
                          {0.03f, 0.04f},   {0.0025f, -0.0025f}, {0.0035f, -0.0035f}, {0.4f, 0.4f}, 0.0f,
                          30,               0,                 {0.9f, 1.0f},        {0.9f, 1.0f},  {0.9f, 1.0f},
                          256,              false};
// The falling-leaves emitter. Its preset has a null texture, so the row names fx4.png; its shapes
// come from section emitter23 of emitters0, with inFileOrder off.
const EmitterRow kLeavesRow{.preset = &kLeaves,
                            .texture = L"fx4.png",
                            .shapeFile = L"data/misc/emitters0",
                            .shapeSection = L"emitter23",
                            .inFileOrder = false};

// One preset shared by both hole markers and textured with kFx1. MarkHole, MarksOff, PlugHole and
// SetUpFromState switch their sparkle.
const EmitterSpec kHoleMarker{kFx1,           {0.0f, 0.0f},       {0.0f, 0.0f},     {0.5f, 1.0f},  {0.015f, 0.025f},
                              {0.02f, 0.03f}, {-0.001f, 0.0075f}, {0.001f, 0.013f}, {0.4f, 0.4f}, 0.0f,
                              12,             0,                  {0.0f, 1.0f},     {0.0f, 0.0f},  {1.0f, 1.0f},
                              256,            false};
const EmitterRow kLeftMarkerRow{.preset = &kHoleMarker,
                                .shapeFile = L"data/misc/emitters1",
                                .shapeSection = L"emitter30"};
// Only the right marker sets a rate of its own (10).
const EmitterRow kRightMarkerRow{.preset = &kHoleMarker,
                                 .shapeFile = L"data/misc/emitters1",
                                 .shapeSection = L"emitter31",
                                 .rate = 10};

// ---- the scene menu ----

constexpr RenderStates kRenderSunshine{3, 2, 2, 4, 2, 0};
// Size of both the dialog spots and the coconut targets, which are built around the same points.
constexpr Point kSpotSize{0.06f, 0.06f};

// Where a hole's dialog spot and its coconut target lie.
constexpr Point kLeftSpot{-0.3964f, -0.3214f};
constexpr Point kRightSpot{-0.154f, -0.3233f};

// A marker's spot: hovered it names the place, clicked it opens the scene's dialog; off until the
// opossum has vanished there.
constexpr ComponentSpec DialogSpot(int id, Point at) {
    // Tagged 0 and disabled at the start. MarkHole enables the spot at the hole the opossum left,
    // and MarksOff turns both off.
    return Disabled(Tagged(Hotspot(id, 0, at, kSpotSize, EV_STORY_DIALOG_OPEN, EV_LOCATION_HOVER), 0));
}
// Where the held coconut goes.
constexpr ComponentSpec HoleTarget(int id, Point at) {
    // Tagged TAG_ITEM_TARGET so the held coconut can be dropped on it. A click sends
    // EV_OPOSSUM_HOLE_CLICK with this spot, and PlugHole tells the two holes apart by the spot's
    // id.
    return Tagged(Hotspot(id, 0, at, kSpotSize, EV_OPOSSUM_HOLE_CLICK, EV_ITEM_TARGET_HOVER), TAG_ITEM_TARGET);
}

// Menu rows in order, with object rows inserting the hidden objects among the pictures. The two
// coconut pictures start at alpha 0 for PlugHole to fade in. The loose COCONUT is the pickable
// item, which SetUpFromState disables until phase one is done.
const ComponentRow kRows[] = {
    {.base = Unfiltered(Picture(G2::CLOUDS, 1000, L"clouds.png", {-0.4946f, 0.5774f}, {1.289f, 1.289f})),
     .states = kRenderScroll},
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.base = Unfiltered(Picture(G2::SUNSHINE, 1000, L"data/mainmenu/sunshine.png", {0.5177f, 0.56f}, {4.0f, 4.0f})),
     .states = kRenderSunshine},
    Emitter(G2::SPARKLE, KIND_SHAPE, 0, &kLeavesRow),
    {.objects = kAnimalsTo206},
    {.base = Hit(Picture(G2::MELON, 0, L"melonc.png", {-0.3021f, -0.1597f}), {-0.2348f, -0.1732f, -0.1116f, -0.2617f})},
    {.objects = kAnimalsTo210},
    {.base = Picture(G2::GRAPES, 0, L"grapesc.png", {0.6447f, -0.0962f})},
    {.objects = kAnimalsTo234},
    {.objects = kThings},
    {.base = Picture(G2::LEFT_HOLE, 2, L"hole0.png", {-0.4272f, -0.2752f})},
    {.base = Picture(G2::RIGHT_HOLE, 2, L"hole1.png", {-0.1905f, -0.2848f})},
    {.objects = kOpossum},
    Emitter(G2::LEFT_MARKER, KIND_SHAPE, 0, &kLeftMarkerRow),
    Emitter(G2::RIGHT_MARKER, KIND_SHAPE, 0, &kRightMarkerRow),
    {.base = DialogSpot(G2::LEFT_DIALOG, kLeftSpot)},
    {.base = DialogSpot(G2::RIGHT_DIALOG, kRightSpot)},
    {.base = Item(Hit(Picture(G2::COCONUT, 0, L"coconutc.png", {0.1578f, 0.4195f}), {0.1713f, 0.408f, 0.2425f, 0.3252f}))},
    {.base = Alpha0(Picture(G2::LEFT_COCONUT, 0, L"coconut.png", {-0.3887f, -0.3214f}))},
    {.base = Alpha0(Picture(G2::RIGHT_COCONUT, 0, L"coconut.png", {-0.1501f, -0.3291f}))},
    {.base = HoleTarget(G2::LEFT_TARGET, kLeftSpot)},
    {.base = HoleTarget(G2::RIGHT_TARGET, kRightSpot)},
    {.base = Hit(Picture(G2::BONUS_SPOT, -1, L"hint.png", {0.2338f, 0.0529f}), {0.2665f, 0.026f, 0.332f, -0.0375f})},
};

// Only the clouds scroll, by -0.01 along x.
constexpr ScrollRow kScrolls[] = {{G2::CLOUDS, {-0.01f, 0.0f}}};

// The clouds drift before the selection; the scene's own set-up (the sunshine, the coconut, the
// holes) follows it, the found bonus spot last.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC,     ANNOUNCE_MODE,   ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE,     ANNOUNCE_SHOW,   ANNOUNCE_SCROLL,
                                   ANNOUNCE_SELECTION, ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// The phase counts match kThings (9) and the ten-object list. PickSecondSelection draws its own
// list with OPOSSUM, the drawn id and WATERMELON, where the forced list here has -1 in the middle
// slot.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER2_INDEX,
    .game = CHAPTER2_GAME2_INDEX,
    .cartridge = CART_CHAPTER2_GAME2,
    .menu = MENU_CHAPTER2_GAME2,
    .folder = kFolder,
    .archive = L"data/pak/game22.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER2_GAME2_INDEX,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER2_BACK_GAME1,
    .exit = EV_CHAPTER2_TO_GAME1,
    .music = {.tracks = {300102, 300103, -1, -1, -1, -1},
              .ambience = SOUND_CHAPTER2_AMBIENCE7,
              .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .phases = {{.count = 9, .group = GROUP_COUNTED},
               {.count = 10, .group = GROUP_LIST, .forced = {G2::OPOSSUM, -1, G2::WATERMELON}}},
    .phaseBit = G2::PHASE_ONE_DONE,
    .secondPhaseOnEntry = true,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_BY_GROUP,
    .bonusSpot = G2::BONUS_SPOT,
    .box = {.counterY = -0.1f, .counterPlaceOnFadeOut = false},
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// The sunshine turns 500 pi radians in 10000 s.
constexpr float kSunTurn = 1570.796f;
// Applied once in SetUpFromState: 500 pi radians is 250 turns, so over 10000 s the sunshine makes
// one turn every 40 s.
constexpr float kSunSeconds = 10000.0f;

// The opossum's moves: shrink to 0.85 and fade out (or back) in 0.1 s, in steps of 0.01 s.
constexpr float kShrunk = 0.85f;
constexpr float kMoveSeconds = 0.1f;
constexpr float kMoveStep = 0.01f;
// Seconds the opossum stays away before it comes up at the other hole; Gone draws a value between
// these two.
constexpr float kAwayMin = 0.5f;
constexpr float kAwayMax = 1.0f;
// Seconds a ducked opossum stays down before Unduck runs.
constexpr float kDuckedSeconds = 0.5f;
// Elapsed time written to m_duckTimer once a hole is plugged. The pause before the first duck then
// counts as passed, provided DUCK_PAUSE is under 100.
constexpr float kDuckTimerReady = 100.0f;
// Volume range for the hide sounds.
constexpr float kHideVolumeMin = 0.8f;
constexpr float kHideVolumeMax = 1.0f;
// Seconds the plugged hole's coconut takes to fade in.
constexpr float kCoconutFadeSeconds = 1.0f;

// Vector forms of the hole corners, used by SetPosition and HolePlace.
const D3DXVECTOR2 kRightPlace{kRightHole.x, kRightHole.y};
const D3DXVECTOR2 kLeftPlace{kLeftHole.x, kLeftHole.y};
// Where a hint points while the opossum is at, or on its way to, each hole.
const D3DXVECTOR2 kLeftHint{-0.3657f, -0.3464f};
const D3DXVECTOR2 kRightHint{-0.1309f, -0.3503f};

// Handle on the scene's menu, through which every part is looked up, enabled, hidden or sparkled.
constexpr cSceneMenu kScene{MENU_CHAPTER2_GAME2};

}  // namespace

cChapter2Game2::cChapter2Game2() : cHiddenObjectScene(kDesc) {}

cChapter2Game2::~cChapter2Game2() = default;

const cSceneDesc& cChapter2Game2::Desc() { return kDesc; }

// Maps a draw in 0..999 to the third forced object. 0–300 (301 values) gives WATERMELON, 301–600
// gives CATERPILLAR, and 601–999 gives DAISY; for example, r = 450 gives CATERPILLAR.
int cChapter2Game2::SecondForced(int r) {
    if (r <= 300) return WATERMELON;
    if (r <= 600) return CATERPILLAR;
    return DAISY;
}

// Any value other than AT_LEFT gives the right hole.
D3DXVECTOR2 cChapter2Game2::HolePlace(int hole) { return hole == AT_LEFT ? kLeftPlace : kRightPlace; }

// Masks sprogress down to the phase bit and the two plug bits, so comparisons such as Word() <=
// PHASE_ONE_DONE ignore any other bits.
int cChapter2Game2::Word() const { return Record().sprogress & (PHASE_ONE_DONE | LEFT_PLUGGED | RIGHT_PLUGGED); }

// Looked up through kScene on each call. It can be null, and every caller here checks for that.
iGUIComponent* cChapter2Game2::Opossum() const { return kScene.Part(OPOSSUM); }

bool cChapter2Game2::CursorNear(iGUIComponent* component) const {
    if (!component) return false;
    const D3DXVECTOR2 d = GetCursorWorldPosition() - component->GetCenter();
    // Straight-line distance from the cursor to the centre. A difference of (0.03, 0.04) gives
    // 0.05, which counts as near only if FLIGHT_DISTANCE is larger.
    return std::sqrt(d.x * d.x + d.y * d.y) < FLIGHT_DISTANCE;
}

// Points the found-object hint at point with a zero offset. Does nothing if the manager holds no
// opossum.
void cChapter2Game2::SetOpossumHint(const D3DXVECTOR2& point) {
    if (cHiddenObject* opossum = m_manager.Find(OPOSSUM))
        opossum->SetHintTarget(point, D3DXVECTOR2(0.0f, 0.0f), false, false);
}

void cChapter2Game2::EnableCoconut() { kScene.Enable(COCONUT, true); }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter2Game2::BuildScene() {
    // Claims each id from the first to the last of both ranges; an event whose id lies outside
    // those bounds is not owned by the scene.
    for (int id = EV_OPOSSUM_GONE_RIGHT; id <= EV_OPOSSUM_MARKS_OFF; ++id) m_kit.Own(id);
    for (int id = EV_OPOSSUM_HOLE_CLICK; id <= EV_OPOSSUM_BACK; ++id) m_kit.Own(id);
    // Every reappearance starts from the opossum as it was made.
    if (iGUIComponent* opossum = Opossum()) opossum->SaveState();
    // Only logged; the build goes on, and SetOpossumHint then does nothing.
    if (!m_manager.Find(OPOSSUM)) LogErrorWithEvents(kModule, kLineNoOpossum);
}

// The opossum always starts sitting at the right hole, matching kOpossum's placement at
// kRightHole. m_triedOtherHole starts clear for ComeUp.
void cChapter2Game2::ResetMembers() {
    m_place = AT_RIGHT;
    m_opossum = SITTING;
    m_triedOtherHole = false;
}

void cChapter2Game2::DropForeignSelection(int group) {
    // Drops a restored selection if any active entry is null or belongs to another group. An empty
    // list counts as not foreign and is kept.
    const auto& active = m_manager.GetActiveList();
    const bool foreign =
        std::any_of(active.begin(), active.end(), [group](const cHiddenObject* o) { return !o || o->GetGroup() != group; });
    if (!foreign) return;
    // What the foreign selection hid as found takes part in the fresh draw again.
    for (int i = 0; i < m_manager.CountFound(); ++i) {
        cHiddenObject* found = m_manager.GetFound(i);
        if (iGUIComponent* c = found ? found->GetComponent() : nullptr) {
            c->SetVisible(true);
            c->SetEnabled(true);
        }
    }
    // Left empty, so the callers' CountToFind() == 0 check draws a new selection.
    m_manager.ClearSelection();
}

void cChapter2Game2::SetUpFromState() {
    // Reads the flags once; nothing below changes them.
    const int word = Word();
    // No finish event: the main menu's own sunshine event is not this scene's to send.
    if (iGUIComponent* sunshine = kScene.Part(SUNSHINE)) sunshine->GetAnimator()->RotateBy(kSunTurn, kSunSeconds, 0, 0);
    // The leaves sparkle in every state.
    kScene.Sparkle(SPARKLE, true);

    // In phase two the coconut becomes pickable. In phase one it stays off, any listed objects are
    // dropped from the selection, and a first selection is drawn if nothing is left to find.
    if (word & PHASE_ONE_DONE) {
        EnableCoconut();
    } else {
        kScene.Enable(COCONUT, false);
        // A record that lists things of the other phase is drawn afresh.
        DropForeignSelection(GROUP_COUNTED);
        if (m_manager.CountToFind() == 0) PickFirstSelection();
    }

    cPlayerProfile* profile = CurrentProfile();
    // A coconut already in the inventory does not also lie on the beach.
    if (profile && profile->HasInventoryItemWithIcon(COCONUT_ICON)) kScene.HideAndDisable(COCONUT);

    // If both plug bits were set, the left one would win; PlugHole only ever sets one.
    const bool left = (word & LEFT_PLUGGED) != 0;
    // With neither hole plugged, the opossum keeps the state ResetMembers gave it and the hiding
    // game runs.
    if (!left && !(word & RIGHT_PLUGGED)) return;
    // Shows only the plugged hole's coconut; the other stays transparent.
    kScene.SetAlpha(LEFT_COCONUT, left ? 1.0f : 0.0f);
    kScene.SetAlpha(RIGHT_COCONUT, left ? 0.0f : 1.0f);
    // It sits at the free hole.
    SetOpossumHint(left ? kRightHint : kLeftHint);
    // Placed at the free hole and made clickable, since kOpossum gives it no click event.
    if (iGUIComponent* opossum = Opossum()) {
        opossum->SetPosition(left ? kRightPlace : kLeftPlace);
        opossum->SetClickEvent(EV_OBJECT_CLICKED);
    }
    // The rest repeats what PlugHole does: the loose coconut, the markers, the dialog spots and
    // the targets are turned off, and the duck pause counts as passed.
    kScene.HideAndDisable(COCONUT);
    kScene.Sparkle(LEFT_MARKER, false);
    kScene.Sparkle(RIGHT_MARKER, false);
    for (int id : {LEFT_DIALOG, RIGHT_DIALOG, LEFT_TARGET, RIGHT_TARGET}) kScene.Enable(id, false);
    m_duckTimer.SetElapsed(kDuckTimerReady);
}

void cChapter2Game2::PickSecondSelection() {
    // All of phase one's things sit on LAYER_PHASE_ONE, so one call hides them.
    kScene.HideAndDisableLayer(LAYER_PHASE_ONE);
    // Restores the record's selection before deciding whether to draw a new one.
    m_manager.LoadState(Record());
    DropForeignSelection(GROUP_LIST);
    // A restored list is kept and its found objects are hidden; an empty list is drawn afresh.
    if (m_manager.CountToFind() > 0) {
        HideFound();
    } else {
        // With the watermelon drawn it stands twice among the forced ids; the list still holds ten.
        const int drawn = SecondForced(rand() % 1000);
        // Draws ten listed objects with OPOSSUM, the drawn id and WATERMELON forced; for example,
        // rand() % 1000 = 712 draws DAISY.
        m_manager.PickRandom(10, GROUP_LIST, OPOSSUM, drawn, WATERMELON, true);
    }
    // Rebuilds the task panel as a list for the new selection.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

void cChapter2Game2::OnPhaseOneDone() {
    // Read afterwards by SetUpFromState, HintMode and WantsFirstPanel, and by the PhaseOne picture
    // rows on the next load.
    Record().sprogress |= PHASE_ONE_DONE;
    EnableCoconut();
    OnEvent(EV_LEVEL_REFRESH, nullptr, 1);
}

int cChapter2Game2::HintMode() const { return Word() & PHASE_ONE_DONE ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

bool cChapter2Game2::WantsFirstPanel() const { return !(Word() & PHASE_ONE_DONE); }

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter2Game2::OnSceneEvent(int id, void* data, int value) {
    // Returns true for each event handled here; the default case returns false for all others.
    switch (id) {
    case EV_OBJECT_CLICKED: {
        // data carries the clicked component. A null component is passed on with the event's own
        // value.
        auto* component = static_cast<iGUIComponent*>(data);
        // The HUD plays the opossum's own sound for it.
        Find(component, component && component->GetId() == OPOSSUM ? FOUND_VALUE_SPECIAL : value);
        return true;
    }
    case EV_TASK_PANEL_BUILD:
        // The scene has a counter and a list, no second text.
        return !cTaskPanel::IsCounterOrList(value);
    // Both dialog spots open the same dialog.
    case EV_STORY_DIALOG_OPEN: ShowDialogTip(m_kit, L"stage11dialog0"); return true;
    // Gone posts the come-up at the opposite hole, so leaving the right hole sends the opossum to
    // the left.
    case EV_OPOSSUM_GONE_RIGHT: Gone(EV_OPOSSUM_COME_UP_LEFT, kLeftHint); return true;
    case EV_OPOSSUM_GONE_LEFT: Gone(EV_OPOSSUM_COME_UP_RIGHT, kRightHint); return true;
    case EV_OPOSSUM_COME_UP_LEFT: ComeUp(AT_LEFT); return true;
    case EV_OPOSSUM_COME_UP_RIGHT: ComeUp(AT_RIGHT); return true;
    case EV_OPOSSUM_UP_LEFT: Up(AT_LEFT); return true;
    case EV_OPOSSUM_UP_RIGHT: Up(AT_RIGHT); return true;
    // The mark events name the hole the opossum left, as Vanish posts them.
    case EV_OPOSSUM_MARK_RIGHT: MarkHole(AT_RIGHT); return true;
    case EV_OPOSSUM_MARK_LEFT: MarkHole(AT_LEFT); return true;
    case EV_OPOSSUM_MARKS_OFF: MarksOff(); return true;
    // data is the clicked hole target.
    case EV_OPOSSUM_HOLE_CLICK: PlugHole(static_cast<iGUIComponent*>(data)); return true;
    // The checks on m_opossum here and in EV_OPOSSUM_BACK ignore an animation event that arrives
    // after the state has moved on.
    case EV_OPOSSUM_DUCKED:
        if (m_opossum != DUCKING) return true;
        m_opossum = DUCKED;
        // The opossum stays ducked for kDuckedSeconds (0.5 s) before the unduck event.
        m_kit.PostSelf(EV_OPOSSUM_UNDUCK, nullptr, 0, kDuckedSeconds);
        return true;
    case EV_OPOSSUM_UNDUCK: Unduck(); return true;
    case EV_OPOSSUM_BACK:
        // Back from ducking: the opossum is clickable again, and the pause before the next duck
        // starts over.
        if (m_opossum != UNDUCKING) return true;
        m_opossum = SITTING;
        if (iGUIComponent* opossum = Opossum()) opossum->SetEnabled(true);
        m_duckTimer.Reset();
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The hiding game

void cChapter2Game2::UpdateScene() {
    // Runs each frame, and does nothing without the GUI manager or the opossum.
    cGUIManager* gui = cGUIManager::Instance();
    iGUIComponent* opossum = Opossum();
    if (!gui || !opossum) return;
    // With no hole plugged, the opossum flees a nearby cursor while it is still to be found and is
    // not mid-move; every move disables it.
    if (Word() <= PHASE_ONE_DONE) {
        if (gui->IsMenuShown(MENU_TIP_WINDOW) || !m_manager.IsToFind(OPOSSUM) || !opossum->IsEnabled()) return;
        if (CursorNear(opossum)) Vanish();
        return;
    }
    // With a hole plugged, the duck timer advances only while the opossum is enabled and no tip
    // window shows, so time spent ducking or reading a tip does not count toward DUCK_PAUSE.
    if (gui->IsMenuShown(MENU_TIP_WINDOW) || !opossum->IsEnabled()) return;
    m_duckTimer.Update();
    if (m_manager.IsToFind(OPOSSUM) && m_duckTimer.GetElapsed() > DUCK_PAUSE && CursorNear(opossum)) Duck();
}

void cChapter2Game2::Vanish() {
    iGUIComponent* opossum = Opossum();
    if (!opossum) return;
    // The hole being left decides the gone event, the mark and the sound.
    const bool right = m_place == AT_RIGHT;
    m_opossum = VANISHING;
    // Stays disabled until it settles, which also keeps UpdateScene from starting another move.
    opossum->SetEnabled(false);
    cGUIAnimator* animator = opossum->GetAnimator();
    // Shrinks to 0.85 in 0.1 s, in steps of 0.01 s, then sends the gone event for this hole.
    animator->ScaleBy(D3DXVECTOR2(kShrunk, kShrunk), kMoveSeconds, right ? EV_OPOSSUM_GONE_RIGHT : EV_OPOSSUM_GONE_LEFT,
                      0, kMoveStep);
    animator->FadeAlpha(1.0f, 0.0f, kMoveSeconds, 0, 0, 0.0f);
    // Cancels any pending or shown mark first, so after m_markerDelay only the hole just left is
    // marked.
    OnEvent(EV_OPOSSUM_MARKS_OFF, nullptr, -1);
    m_kit.PostSelf(right ? EV_OPOSSUM_MARK_RIGHT : EV_OPOSSUM_MARK_LEFT, nullptr, -1, m_markerDelay);
    RestartSfx(right ? SOUND_OPOSSUM_HIDE_RIGHT : SOUND_OPOSSUM_HIDE, RandomFloat(kHideVolumeMin, kHideVolumeMax));
}

void cChapter2Game2::Gone(int comeUpEvent, const D3DXVECTOR2& hint) {
    // Only a vanish in progress can send the opossum away.
    if (m_opossum != VANISHING) return;
    m_opossum = AWAY;
    SetOpossumHint(hint);
    // Stays away for 0.5 to 1.0 s, then comes up at the hole the caller named.
    m_kit.PostSelf(comeUpEvent, nullptr, -1, RandomFloat(kAwayMin, kAwayMax));
}

void cChapter2Game2::ComeUp(int hole) {
    iGUIComponent* opossum = Opossum();
    // A come-up that arrives while the opossum is not away is ignored.
    if (m_opossum != AWAY || !opossum) return;
    const bool left = hole == AT_LEFT;
    SetOpossumHint(left ? kLeftHint : kRightHint);
    // Returns to the state saved in BuildScene, which undoes the vanish's shrink and fade, then
    // moves to this hole.
    opossum->RestoreState();
    opossum->SetPosition(left ? kLeftPlace : kRightPlace);

    // This hole refuses the opossum when the cursor is near or the hole is plugged, and the other
    // hole is tried instead.
    if (CursorNear(opossum) || (Word() & (left ? LEFT_PLUGGED : RIGHT_PLUGGED))) {
        // Each refusal cancels the last pending mark and marks this hole instead, so if both holes
        // refuse, only the last one is marked.
        OnEvent(EV_OPOSSUM_MARKS_OFF, nullptr, -1);
        m_kit.PostSelf(left ? EV_OPOSSUM_MARK_LEFT : EV_OPOSSUM_MARK_RIGHT, nullptr, -1, m_markerDelay);
        const int other = left ? EV_OPOSSUM_COME_UP_RIGHT : EV_OPOSSUM_COME_UP_LEFT;
        if (m_triedOtherHole) {
            // Neither hole takes it now: it stays away and tries again next frame, so the two holes
            // never send it to and fro within one frame.
            opossum->SetAlpha(0.0f);
            opossum->SetEnabled(false);
            m_kit.PostLater(other, nullptr, -1);
        } else {
            // On the first refusal, the other hole is tried at once through OnEvent, inside this
            // call.
            m_triedOtherHole = true;
            OnEvent(other, nullptr, -1);
        }
        // Cleared after either branch, so the next come-up again gets one direct retry.
        m_triedOtherHole = false;
        return;
    }

    m_triedOtherHole = false;
    // Rising: the opossum stays disabled until EV_OPOSSUM_UP_LEFT or EV_OPOSSUM_UP_RIGHT arrives.
    m_opossum = RISING;
    opossum->SetEnabled(false);
    cGUIAnimator* animator = opossum->GetAnimator();
    // Half the time (rand() % 1000 below 500) the opossum comes up mirrored.
    if (rand() % 1000 < 500) animator->FlipHorizontal();
    animator->ScaleBetween(D3DXVECTOR2(kShrunk, kShrunk), D3DXVECTOR2(1.0f, 1.0f), kMoveSeconds,
                           left ? EV_OPOSSUM_UP_LEFT : EV_OPOSSUM_UP_RIGHT, 0, kMoveStep);
    animator->FadeAlpha(0.0f, 1.0f, kMoveSeconds, 0, 0, 0.0f);
    // Starts invisible, so only the fade-in from 0 shows.
    opossum->SetAlpha(0.0f);
}

void cChapter2Game2::Up(int hole) {
    // Only a rise in progress ends here. m_place records the hole for the next Vanish.
    if (m_opossum != RISING) return;
    m_opossum = SITTING;
    m_place = hole;
    if (iGUIComponent* opossum = Opossum()) opossum->SetEnabled(true);
}

void cChapter2Game2::MarkHole(int hole) {
    // Clears both holes first, so at most one marker sparkles.
    OnEvent(EV_OPOSSUM_MARKS_OFF, nullptr, -1);
    // Once a hole is plugged, no marker or dialog spot comes back.
    if (Word() > PHASE_ONE_DONE) return;
    const bool left = hole == AT_LEFT;
    // Turns on only the named hole's marker and dialog spot.
    kScene.Sparkle(left ? RIGHT_MARKER : LEFT_MARKER, false);
    kScene.Sparkle(left ? LEFT_MARKER : RIGHT_MARKER, true);
    kScene.Enable(left ? LEFT_DIALOG : RIGHT_DIALOG, true);
    kScene.Enable(left ? RIGHT_DIALOG : LEFT_DIALOG, false);
}

void cChapter2Game2::MarksOff() {
    // Drops both the delayed mark events and any already queued, so none fires after this.
    for (int id : {EV_OPOSSUM_MARK_RIGHT, EV_OPOSSUM_MARK_LEFT}) {
        g_eventQueue.CancelDelayedEvent(id);
        g_eventQueue.ConsumeEvent(id);
    }
    kScene.Sparkle(RIGHT_MARKER, false);
    kScene.Sparkle(LEFT_MARKER, false);
    kScene.Enable(RIGHT_DIALOG, false);
    kScene.Enable(LEFT_DIALOG, false);
}

// ---------------------------------------------------------------------------------------------
// The coconut

void cChapter2Game2::PlugHole(iGUIComponent* target) {
    // Needs the coconut in the inventory and a target component.
    if (!ProfileHolds(COCONUT_ICON) || !target) return;
    // The coconut is used once; a doubled click finds the hole plugged.
    if (Word() & (LEFT_PLUGGED | RIGHT_PLUGGED)) return;
    // Only the two hole targets can be plugged; any other component leaves everything as it was.
    const bool left = target->GetId() == LEFT_TARGET;
    if (!left && target->GetId() != RIGHT_TARGET) return;

    // Fades the plugged hole's coconut from 0 to 1 in 1 s.
    if (iGUIComponent* coconut = kScene.Part(left ? LEFT_COCONUT : RIGHT_COCONUT))
        coconut->GetAnimator()->FadeAlpha(0.0f, 1.0f, kCoconutFadeSeconds, 0, 0, 0.0f);
    // Stored in the record. From here on, UpdateScene switches to ducking and MarkHole does
    // nothing.
    Record().sprogress |= left ? LEFT_PLUGGED : RIGHT_PLUGGED;

    // Announces that the held item was used.
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    RestartSfx(SOUND_OPOSSUM_COCONUT, 1.0f);
    kScene.Sparkle(RIGHT_MARKER, false);
    kScene.Sparkle(LEFT_MARKER, false);
    for (int id : {LEFT_DIALOG, RIGHT_DIALOG, LEFT_TARGET, RIGHT_TARGET}) kScene.Enable(id, false);
    // The opossum can now be clicked and found.
    if (iGUIComponent* opossum = Opossum()) opossum->SetClickEvent(EV_OBJECT_CLICKED);
    m_duckTimer.SetElapsed(kDuckTimerReady);
}

// ---------------------------------------------------------------------------------------------
// Ducking

void cChapter2Game2::Duck() {
    // Started only by UpdateScene, once a hole is plugged and DUCK_PAUSE has passed.
    iGUIComponent* opossum = Opossum();
    if (!opossum) return;
    m_opossum = DUCKING;
    m_duckTimer.Reset();
    // Saves the size and position now, so Unduck starts from them rather than from the shrunken
    // size.
    m_savedSize = opossum->GetSize();
    m_savedPosition = opossum->GetPosition();
    opossum->SetEnabled(false);
    cGUIAnimator* animator = opossum->GetAnimator();
    // Shrinks and fades in 0.1 s, then sends EV_OPOSSUM_DUCKED.
    animator->ScaleBy(D3DXVECTOR2(kShrunk, kShrunk), kMoveSeconds, EV_OPOSSUM_DUCKED, 0, kMoveStep);
    animator->FadeAlpha(1.0f, 0.0f, kMoveSeconds, 0, 0, 0.0f);
    // Plays the same hide sound as a vanish from the left hole.
    RestartSfx(SOUND_OPOSSUM_HIDE, RandomFloat(kHideVolumeMin, kHideVolumeMax));
}

void cChapter2Game2::Unduck() {
    iGUIComponent* opossum = Opossum();
    // Ignored unless the ducked event has already been handled.
    if (m_opossum != DUCKED || !opossum) return;
    m_opossum = UNDUCKING;
    opossum->SetEnabled(false);
    // Restores the saved size and position before growing from 0.85 back to full size.
    opossum->SetSize(m_savedSize.x, m_savedSize.y);
    opossum->SetPosition(m_savedPosition);
    cGUIAnimator* animator = opossum->GetAnimator();
    // Ends with EV_OPOSSUM_BACK, which makes the opossum sitting and enabled again.
    animator->ScaleBetween(D3DXVECTOR2(kShrunk, kShrunk), D3DXVECTOR2(1.0f, 1.0f), kMoveSeconds, EV_OPOSSUM_BACK, 0,
                           kMoveStep);
    animator->FadeAlpha(0.0f, 1.0f, kMoveSeconds, 0, 0, 0.0f);
    // The timer restarts here and again on EV_OPOSSUM_BACK.
    m_duckTimer.Reset();
}

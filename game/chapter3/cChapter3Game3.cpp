/*
 * Builds chapter 3's third hidden-object level almost entirely from constant tables: pictures,
 * sounds, object rows, component rows and two close-ups go into one cSceneDesc that
 * cHiddenObjectScene loads, and kScene reaches the built parts by id. The side task lives in this
 * file. Using the hair on the instrument adds its strings. Before that, clicks only pluck and set
 * off a short cackle. The first play after it runs three chords and a long cackle, then the hen
 * steps aside and the egg becomes clickable. Each stage is driven by self-posted delayed events
 * dispatched in OnSceneEvent, and its progress bits in Record().sprogress let SetUpFromState
 * rebuild the same picture on any later visit.
 */
#include "game/chapter3/cChapter3Game3.h"

#include <initializer_list>

#include "engine/core/easing.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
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

using G3 = cChapter3Game3;

const wchar_t kFolder[] = L"data/chapter3/game3/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kEmitters2[] = L"data/misc/emitters2";
const wchar_t kHairIcon[] = L"data/chapter3/game3/hair0.png";
// Icons matched against the profile's inventory: owning either one retires its pickup from the
// scene, and using an item requires holding it.
const wchar_t kCoinIcon[] = L"data/chapter3/game3/ee_coin.png";
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter3Game3";
// Given to kDesc as foundHintLine, alongside kModule as logModule.
constexpr int kLineFoundHintMissing = 1853;

// Seconds of the side task.
constexpr float kShortCackleStep = 0.09f;
// Gap between beak steps of the long cackle; its timer starts at LONG_CACKLE_STEPS times this, so
// steps and time run out together.
constexpr float kLongCackleStep = 0.105f;
// Wait after the long cackle's last step before EV_COIN_HEN_ASIDE moves the hen.
constexpr float kHenAsideDelay = 0.5f;
constexpr float kHenFade = 0.5f;
// Delay from a pluck to the short cackle it sets off, when none is already queued.
constexpr float kCackleAfterPluck = 0.75f;
// kChordStep spaces a chord's three string flashes at 0, 0.1 and 0.2 s; kChordGap spaces the first
// play's three chords and delays a later play's long cackle.
constexpr float kChordStep = 0.1f;
constexpr float kChordGap = 1.0f;
constexpr float kStringsFadeIn = 1.0f;
// Each flash fades a bar's alpha from 0 toward 0.85 over 0.3 s with the triangle easing.
constexpr float kFlashSeconds = 0.3f;
constexpr float kFlashAlpha = 0.85f;
// A pluck of the second note plays string1 below this draw of 0-999, else string2.
constexpr int kSecondNoteBelow = 500;
// Every second pluck shows the dialog tip, and the count then restarts from zero.
constexpr int kPlucksPerDialog = 2;
// The forced object by quarters of rand() % 4000.
constexpr int kQuarter = 1000;
// The egg's hint: at the hen while it sits on the egg, at the egg once the hen has stepped aside.
const D3DXVECTOR2 kEggHintUnderHen{-0.3926f, -0.3772f};
// Same height as the hint under the hen, moved right to where the egg lies once the hen has moved
// away.
const D3DXVECTOR2 kEggHintFree{-0.3445f, -0.3772f};
// The dripping water: first drop after 5 s, then every 6 to 12 s, each followed by a second one.
constexpr float kFirstDrip = 5.0f;

// ---- pictures, in the order Load reads them; only the clouds are opaque ----

constexpr PictureRow kPictures[] = {
    {L"clouds.png", 23},     {L"back3.png"},         {L"plant0.png"},      {L"plant1.png"},
    {L"plant2.png"},         {L"back0.png"},         {L"back1.png"},       {L"back2.png"},
    {L"card0c.png"},         {L"card0u.png"},        {L"lock0c.png"},      {L"lock0u.png"},
    {L"lock1.png"},          {L"hangrope.png"},      {L"trumpetc.png"},    {L"trumpetu.png"},
    {L"hunt.png"},           {L"candlestickc.png"},  {L"candlesticku.png"}, {L"ghook.png"},
    {L"bmirrorc.png"},       {L"bmirroru.png"},      {L"compasses.png"},   {L"scalesc.png"},
    {L"scalesu.png"},        {L"pbrushc.png"},       {L"pbrushu.png"},     {L"knighthelmetc.png"},
    {L"knighthelmetu.png"},  {L"palettec.png"},      {L"paletteu.png"},    {L"dinosaur.png"},
    {L"piratehat.png"},      {L"bagelc.png"},        {L"bagelu.png"},      {L"kitten.png"},
    {L"needle.png"},         {L"sparrow.png"},       {L"uhelmetc.png"},    {L"uhelmetu.png"},
    {L"plum.png"},           {L"nail.png"},          {L"egg.png"},         {L"mouse.png"},
    {L"chainc.png"},         {L"chainu.png"},        {L"raccoonc.png"},    {L"raccoonu.png"},
    {L"hint.png"},           {L"hair0.png"},         {L"ee_coin.png"},     {L"strings.png"},
    {L"hen0.png"},           {L"hen1.png"},          {L"hen2.png"},        {L"straw.png"},
    {L"chest0_bg.png"},      {L"card1c.png"},        {L"card1u.png"},      {L"eyeglassesc.png"},
    {L"eyeglassesu.png"},    {L"notec.png"},         {L"noteu.png"},       {L"lipsc.png"},
    {L"lipsu.png"},          {L"barrel_bg.png"},     {L"pear.png"},        {L"lime.png"},
    {L"eatenapple.png"},
};

// Sound ids the desc loads with the level; every effect played below is one of these.
constexpr int kSounds[] = {SOUND_COIN_STRING0,      SOUND_COIN_STRING1,    SOUND_COIN_STRING2, SOUND_COIN_CHORD0,
                           SOUND_COIN_CHORD1,       SOUND_COIN_CHORD2,     SOUND_COIN_CACKLE_SHORT,
                           SOUND_COIN_CACKLE_LONG,  SOUND_COIN_CARNIVAL,   SOUND_COIN_DROP0,   SOUND_COIN_DROP1,
                           SOUND_COIN_STRINGS_ON};

// ---- hidden objects ----

// Picture sides in world units (64 and 32 pixels); hit boxes lie a little inside the picture.
constexpr float kSide = 0.1232f;
// The egg's 32-pixel side; it gets its own inset hit box in kEgg instead of going through Boxed.
constexpr float kSmall = 0.0616f;
// Taken off every side of a picture's box, so a click on the picture's outer edge misses.
constexpr float kInset = 0.01f;
// Default box for Boxed: a 64-pixel square.
constexpr Point kM{kSide, kSide};

// Sets only the usual fields of a row; the hit box, hint, highlight and disabled flag keep the
// ObjectRow defaults unless a wrapper sets them.
constexpr ObjectRow Object(int id, int group, const wchar_t* name, const wchar_t* picture, const wchar_t* found,
                           Point at) {
    return ObjectRow{.id = id, .group = group, .picture = picture, .found = found, .name = name, .at = at};
}
// Clicked inside its picture's box of the given size.
constexpr ObjectRow Boxed(ObjectRow row, Point size = kM) {
    // `at` is the picture's top-left corner and y falls downward. For the card at (-0.43, -0.13)
    // with kM this gives the hit box -0.42, -0.14, -0.3168, -0.2432.
    return WithHit(row, {row.at.x + kInset, row.at.y - kInset, row.at.x + size.x - kInset,
                         row.at.y - size.y + kInset});
}
// The hint marker at a point of its own; `direct`: shown there even where the object cannot be seen.
constexpr ObjectRow HintAt(ObjectRow row, Point point, bool direct) {
    // Marks the hint as set, so the marker goes to `point` instead of wherever it would otherwise
    // be placed.
    row.hint = HintRow{.set = true, .point = point, .direct = direct};
    return row;
}
constexpr ObjectRow Scene(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    // Every row made here lands in GROUP_SCENE, the group the main list draws from.
    return Object(id, G3::GROUP_SCENE, name, picture, found, at);
}

// Objects of the main scene. The four G3 ids among them are the ones ForcedObject can force into a
// first selection.
constexpr ObjectRow kSceneObjects[] = {
    Boxed(Scene(G3::CARD, L"card", L"card0c.png", L"card0u.png", {-0.43f, -0.13f})),
    Scene(202, L"lock", L"lock0c.png", L"lock0u.png", {0.12f, -0.2f}),
    Piece(Scene(203, L"lock", L"lock1.png", nullptr, {0.3f, -0.27f}), 202),
    HintAt(Boxed(Scene(204, L"hangrope", L"hangrope.png", nullptr, {-0.27f, 0.54f})), {-0.2296f, 0.4859f}, false),
    HintAt(Boxed(Scene(205, L"trumpet", L"trumpetc.png", L"trumpetu.png", {-0.22f, 0.24f})), {-0.1713f, 0.1809f},
           true),
    Boxed(Scene(G3::HUNT, L"hunt", L"hunt.png", nullptr, {-0.44f, 0.5f})),
    Boxed(Scene(208, L"candlestick", L"candlestickc.png", L"candlesticku.png", {0.03f, 0.38f})),
    Boxed(Scene(G3::GHOOK, L"ghook", L"ghook.png", nullptr, {0.64f, 0.18f})),
    Boxed(Scene(210, L"bmirror", L"bmirrorc.png", L"bmirroru.png", {0.22f, 0.42f})),
    Boxed(Scene(211, L"compasses", L"compasses.png", nullptr, {-0.42f, 0.34f})),
    Boxed(Scene(212, L"scales", L"scalesc.png", L"scalesu.png", {0.6f, 0.34f})),
    Boxed(Scene(213, L"pbrush", L"pbrushc.png", L"pbrushu.png", {0.12f, 0.16f})),
    Boxed(Scene(214, L"knighthelmet", L"knighthelmetc.png", L"knighthelmetu.png", {0.3f, 0.22f})),
    Boxed(Scene(215, L"palette", L"palettec.png", L"paletteu.png", {0.46f, 0.12f})),
    HintAt(Boxed(Scene(216, L"dinosaur", L"dinosaur.png", nullptr, {0.43f, 0.56f})), {0.483f, 0.5119f}, true),
    Boxed(Scene(217, L"piratehat", L"piratehat.png", nullptr, {0.62f, 0.52f})),
    Boxed(Scene(218, L"bagel", L"bagelc.png", L"bagelu.png", {-0.3f, 0.02f})),
    Boxed(Scene(219, L"kitten", L"kitten.png", nullptr, {0.04f, -0.01f})),
    Scene(220, L"needle", L"needle.png", nullptr, {0.22f, -0.04f}),
    Scene(221, L"sparrow", L"sparrow.png", nullptr, {0.08f, 0.54f}),
    Boxed(Scene(222, L"uhelmet", L"uhelmetc.png", L"uhelmetu.png", {0.38f, -0.06f})),
    Boxed(Scene(201, L"plum", L"plum.png", nullptr, {-0.15f, -0.03f})),
};

// The nail is scenery between the objects; the egg waits under the hen, disabled until it moves.
constexpr ObjectRow kEgg[] = {
    {.id = G3::EGG, .group = G3::GROUP_SCENE, .picture = L"egg.png", .name = L"cegg", .at = {-0.41f, -0.32f},
     .hasHit = true, .hit = {-0.41f + kInset, -0.32f - kInset, -0.41f + kSmall - kInset, -0.32f - kSmall + kInset},
     .highlight = true, .disabled = true},
};
// Rows built after the nail and the egg, so they come later in kRows than kSceneObjects.
constexpr ObjectRow kLastSceneObjects[] = {
    Scene(225, L"mouse", L"mouse.png", nullptr, {0.2f, -0.4f}),
    Boxed(Scene(226, L"chain", L"chainc.png", L"chainu.png", {-0.42f, 0.14f})),
    Boxed(Scene(G3::RACCOON, L"raccoon", L"raccoonc.png", L"raccoonu.png", {0.62f, 0.02f})),
};

// The chest holds the card's second piece and its own group; the barrel its group.
constexpr ObjectRow kChestObjects[] = {
    Highlighted(Boxed(Piece(Object(G3::CARD_IN_CHEST, G3::GROUP_SCENE, L"card", L"card1c.png", L"card1u.png",
                                   {-0.2f, 0.2f}),
                            G3::CARD))),
    Highlighted(Boxed(Object(300, G3::GROUP_CHEST, L"eyeglasses", L"eyeglassesc.png", L"eyeglassesu.png",
                             {0.0f, 0.16f}))),
    Highlighted(Boxed(Object(301, G3::GROUP_CHEST, L"note", L"notec.png", L"noteu.png", {0.2f, 0.2f}))),
    Highlighted(Object(303, G3::GROUP_CHEST, L"lips", L"lipsc.png", L"lipsu.png", {0.4f, 0.1f})),
};
// The barrel close-up's own group; PickFirstSelection asks for one of these.
constexpr ObjectRow kBarrelObjects[] = {
    Highlighted(Boxed(Object(400, G3::GROUP_BARREL, L"pear", L"pear.png", nullptr, {0.15f, 0.2f}))),
    Highlighted(Object(401, G3::GROUP_BARREL, L"lime", L"lime.png", nullptr, {0.3f, 0.08f})),
    Highlighted(Object(402, G3::GROUP_BARREL, L"eatenapple", L"eatenapple.png", nullptr, {0.18f, -0.02f})),
};

// ---- emitters: sparkles at the points of their shapes ----

const EmitterSpec kInstrumentSparkle{kFx1,
                                     {0.0f, 0.0f},
                                     {0.0f, 0.0f},
                                     {1.0f, 2.0f},
                                     {0.02f, 0.025f},
                                     {0.025f, 0.035f},
                                     {-0.004f, -0.004f},
                                     {0.004f, 0.004f},
                                     {0.4f, 0.4f},
                                     0.0f,
                                     5,
                                     0,
                                     {0.0f, 1.0f},
                                     {0.0f, 0.0f},
                                     {1.0f, 1.0f},
                                     256,
                                     false};
// Sparkle preset for the chest's entry; kChestSparkleRow points to it.
const EmitterSpec kEntrySparkle{kFx1,         {0.0f, 0.0f},       {0.0f, 0.0f},     {1.0f, 2.0f}, {0.015f, 0.02f},
                                {0.02f, 0.03f}, {-0.004f, -0.004f}, {0.004f, 0.004f}, {0.4f, 0.4f}, 0.0f,
                                10,           0,                  {0.0f, 1.0f},     {0.0f, 0.0f}, {1.0f, 1.0f},
                                256,          false};
// Sparkle preset for the barrel's entry; its two velocity pairs are narrower (±0.0015 against
// ±0.004).
const EmitterSpec kBarrelSparkle{kFx1,          {0.0f, 0.0f},         {0.0f, 0.0f},       {1.0f, 2.0f},
                                 {0.015f, 0.02f}, {0.02f, 0.03f},     {-0.0015f, -0.0015f}, {0.0015f, 0.0015f},
                                 {0.4f, 0.4f},  0.0f,                 5,                  0,
                                 {0.0f, 1.0f},  {0.0f, 0.0f},         {1.0f, 1.0f},       256,
                                 false};
// Each row ties a preset to a named shape section of the emitters2 file, whose points place the
// sparkles.
const EmitterRow kInstrumentSparkleRow{.preset = &kInstrumentSparkle, .shapeFile = kEmitters2,
                                       .shapeSection = L"emitter55"};
const EmitterRow kChestSparkleRow{.preset = &kEntrySparkle, .shapeFile = kEmitters2, .shapeSection = L"emitter53"};
const EmitterRow kBarrelSparkleRow{.preset = &kBarrelSparkle, .shapeFile = kEmitters2,
                                   .shapeSection = L"emitter54"};

// ---- the scene menu ----

// A thin red bar over one string, flashed as it sounds.
constexpr ComponentSpec StringFlash(int id, Point at, float rotation) {
    // Starts invisible and thin; BuildScene tints it red and Flash briefly raises its alpha when
    // its string sounds.
    return ComponentSpec{.id = id, .alpha = 0.0f, .rotation = rotation, .at = at, .sizeMode = SIZE_GIVEN,
                         .size = {0.003f, 0.37f}};
}
// Shared by the coin slot and the chest's entry hotspot. The coin slot also gets a smaller hit box
// of its own, while the chest entry uses the whole area.
constexpr Point kChestEntryAt{-0.1732f, -0.2771f};
constexpr Point kChestEntrySize{0.23f, 0.11f};

// Rows built in this order. The instrument hotspot posts EV_COIN_INSTRUMENT, the hair and coin
// targets post EV_COIN_HAIR_USED and EV_COIN_SLOT, and the coin starts disabled. The three hen
// pictures are swapped only through their alpha, and the two closed entries open
// MENU_CHAPTER3_GAME3_CHEST and MENU_CHAPTER3_GAME3_BARREL.
const ComponentRow kRows[] = {
    {.base = Unfiltered(Picture(G3::CLOUDS, 1000, L"clouds.png", {-0.4946f, 0.58f}, {1.3f, 1.0f})),
     .states = kRenderScroll},
    {.base = Picture(1, 1000, L"back3.png", {-0.4946f, 0.58f})},
    {.base = Unfiltered(Picture(G3::PLANT_FIRST, 1000, L"plant0.png", {-0.76f, 0.02f}))},
    {.base = Unfiltered(Picture(G3::PLANT_FIRST + 1, 1000, L"plant1.png", {-0.15f, 0.58f}))},
    {.base = Unfiltered(Picture(G3::PLANT_FIRST + 2, 1000, L"plant2.png", {-0.06f, 0.32f}))},
    Background(10, L"back0.png", 0),
    Background(11, L"back1.png", 1),
    Background(12, L"back2.png", 2),
    {.objects = kSceneObjects},
    {.base = Picture(223, 0, L"nail.png", {-0.02f, -0.13f})},
    {.objects = kEgg},
    {.objects = kLastSceneObjects},
    {.base = Hit(Picture(G3::BONUS_SPOT, -CHAPTER3_GAME3_INDEX, L"hint.png", {-0.12f, 0.45f}),
                 {-0.11f, 0.44f, -0.07f, 0.4f})},
    {.base = Hotspot(G3::INSTRUMENT, 1000, {0.5408f, -0.3887f}, {0.07f, 0.09f}, EV_COIN_INSTRUMENT, EV_HOTSPOT_HOVER)},
    {.base = Tagged(Hotspot(G3::HAIR_TARGET, 1000, {0.4754f, -0.33f}, {0.17f, 0.2f}, EV_COIN_HAIR_USED,
                            EV_ITEM_TARGET_HOVER),
                    TAG_ITEM_TARGET)},
    Emitter(G3::INSTRUMENT_SPARKLE, KIND_SHAPE, G3::INSTRUMENT_SPARKLE, &kInstrumentSparkleRow),
    {.base = Item(Picture(G3::HAIR, 0, L"hair0.png", {-0.05f, 0.1097f}))},
    {.base = Disabled(Item(Picture(G3::COIN, 0, L"ee_coin.png", {-0.1261f, 0.2011f})))},
    {.base = Hit(Tagged(Hotspot(G3::COIN_SLOT, 1000, kChestEntryAt, kChestEntrySize, EV_COIN_SLOT,
                                EV_ITEM_TARGET_HOVER),
                        TAG_ITEM_TARGET),
                 {-0.0395f, 0.2127f, 0.0144f, 0.1549f})},
    {.base = Alpha0(Picture(G3::STRINGS, 0, L"strings.png", {0.47f, -0.15f}))},
    {.base = Picture(G3::HEN_AT_REST, 0, L"hen0.png", {-0.46f, -0.25f})},
    {.base = Alpha0(Picture(G3::HEN_CACKLING, 0, L"hen1.png", {-0.46f, -0.25f}))},
    {.base = Alpha0(Picture(G3::HEN_ASIDE, 0, L"hen2.png", {-0.3f, -0.14f}))},
    {.base = Picture(266, 0, L"straw.png", {-0.47f, -0.36f})},
    {.base = StringFlash(G3::STRING_FLASH_FIRST, {0.5812f, -0.1848f}, -0.43f)},
    {.base = StringFlash(G3::STRING_FLASH_FIRST + 1, {0.5908f, -0.1905f}, -0.41f)},
    {.base = StringFlash(G3::STRING_FLASH_FIRST + 2, {0.6024f, -0.1944f}, -0.38f)},
    {.base = StringFlash(G3::STRING_FLASH_FIRST + 3, {0.612f, -0.2001f}, -0.35f)},
    Emitter(G3::CHEST_SPARKLE, KIND_SHAPE, G3::CHEST_SPARKLE, &kChestSparkleRow),
    {.base = Tagged(Hotspot(G3::CHEST_ENTRY, 1000, kChestEntryAt, kChestEntrySize, EV_CLOSEUP_OPEN, EV_LOCATION_HOVER),
                    MENU_CHAPTER3_GAME3_CHEST)},
    Emitter(G3::BARREL_SPARKLE, KIND_SHAPE, G3::BARREL_SPARKLE, &kBarrelSparkleRow),
    {.base = Tagged(Hotspot(G3::BARREL_ENTRY, 1000, {0.6928f, -0.3753f}, {0.1f, 0.07f}, EV_CLOSEUP_OPEN,
                            EV_LOCATION_HOVER),
                    MENU_CHAPTER3_GAME3_BARREL)},
};

// ---- the close-ups ----

const ComponentRow kChestRows[] = {{.objects = kChestObjects}};
// One row of objects per close-up, built into that close-up's own menu.
const ComponentRow kBarrelRows[] = {{.objects = kBarrelObjects}};

// Each close-up names the point of the main scene it is entered from, its backdrop and where its
// back button sits.
const CloseUpDesc kCloseUps[] = {
    {.menu = MENU_CHAPTER3_GAME3_CHEST,
     .viewPoint = {-0.0231f, -0.3522f},
     .picture = L"chest0_bg.png",
     .pictureAt = {-0.3f, 0.3f},
     .backAt = {0.55f, -0.1f},
     .rows = kChestRows},
    {.menu = MENU_CHAPTER3_GAME3_BARREL,
     .viewPoint = {0.6928f, -0.433f},
     .picture = L"barrel_bg.png",
     .pictureAt = {0.1f, 0.3f},
     .backAt = {0.45f, -0.1f},
     .rows = kBarrelRows},
};

// The panel, the music, then the HUD's posts and the scene shown; the side task, the selection, the
// sky, the plants (the scene's set-up); the found bonus spots. The dripping and the close-ups' spots
// follow in Activate.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,   ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW,   ANNOUNCE_SET_UP,
                                   ANNOUNCE_FOUND_HINTS};

// The find's post and save; the list's check and the egg's follow-ups are the scene's own.
constexpr eFindStep kFindOrder[] = {FIND_POST, FIND_SAVE};

// Everything the hidden-object base needs to load, announce, complete and log this level; the
// scene-specific behaviour is left to the overrides below.
const cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER3_INDEX,
    .game = CHAPTER3_GAME3_INDEX,
    .cartridge = CART_CHAPTER3_GAME3,
    .menu = MENU_CHAPTER3_GAME3,
    .folder = kFolder,
    .archive = L"data/pak/game33.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER3_GAME3_INDEX,
    .panel = 0,
    .back = TAG_CHAPTER3_BACK_HUB,
    .exit = EV_CHAPTER3_TO_HUB,
    .music = {.tracks = {300101, 300102, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER3_AMBIENCE7},
    .announce = kAnnounce,
    // One phase of three groups, drawn by the scene itself: any arrival may end it.
    .completesOnAnyGroup = true,
    .findOrder = kFindOrder,
    .completion = kCompleteMarkFirst34,
    .firstPanel = {.value = TASK_PANEL_LIST, .viaQueue = true},
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G3::BONUS_SPOT,
    .rows = kRows,
    .closeUps = kCloseUps,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// Handle on the level's main menu; parts of the built rows are reached through it by id.
constexpr cSceneMenu kScene{MENU_CHAPTER3_GAME3};

// Out of the scene for good: not clickable and not drawn.
void Retire(int id) {
    // Disabling alone would leave the picture drawn, and hiding it alone would leave it clickable,
    // so both are done.
    kScene.Enable(id, false);
    kScene.SetAlpha(id, 0.0f);
}
bool Owns(const wchar_t* icon) {
    // False when there is no current profile.
    cPlayerProfile* profile = CurrentProfile();
    return profile && profile->HasInventoryItemWithIcon(icon);
}
bool Playing(int sound) {
    // False when no sound engine exists yet.
    const cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    return engine && engine->IsSfxPlaying(sound);
}
void PlaySfx(int sound) {
    // Plays at full volume with the remaining arguments at zero/false; does nothing without an
    // engine.
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->PlaySfx(sound, 1.0f, 0.0f, 0.0f, false, false);
}
void PlayEnv(int sound, float volume) {
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->PlayEnv(sound, volume, 0.0f, 0.0f, false, false);
}
// Waiting as a delayed event or posted in this frame.
bool Busy(std::initializer_list<int> ids) {
    // True if any id is either queued with a delay or already posted for this frame; used to avoid
    // starting a second copy of a sequence.
    for (int id : ids)
        if (g_eventQueue.IsDelayedEventPending(id) || g_eventQueue.HasEvent(id)) return true;
    return false;
}
bool BlockShown() {
    // Also true without a GUI manager, so the instrument then ignores clicks.
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    return !gui || gui->IsMenuShown(MENU_BLOCK_HINT);
}

}  // namespace

cChapter3Game3::cChapter3Game3() : cHiddenObjectScene(kDesc) {}

cChapter3Game3::~cChapter3Game3() = default;

// The same static desc the constructor hands to the base.
const cSceneDesc& cChapter3Game3::Desc() { return kDesc; }

// r is a draw from 0 to 3999 split into four equal ranges: 0–999 forces the raccoon, 1000–1999 the
// card, 2000–2999 the hunt and 3000–3999 the ghook. For example, r = 1500 gives CARD.
int cChapter3Game3::ForcedObject(int r) {
    if (r < kQuarter) return RACCOON;
    if (r < 2 * kQuarter) return CARD;
    if (r < 3 * kQuarter) return HUNT;
    return GHOOK;
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter3Game3::BuildScene() {
    // Registers every coin event from EV_COIN_INSTRUMENT through EV_COIN_SLOT with m_kit, which
    // relies on those ids being consecutive, and then the two drip events outside that run.
    for (int id = EV_COIN_INSTRUMENT; id <= EV_COIN_SLOT; ++id) m_kit.Own(id);
    for (int id : {EV_COIN_DRIP, EV_COIN_DRIP_SECOND}) m_kit.Own(id);
    // Colours the four string-flash bars red.
    for (int bar = STRING_FLASH_FIRST; bar < STRING_FLASH_FIRST + 4; ++bar)
        if (iGUIComponent* c = kScene.Part(bar)) c->SetColor255(200, 0, 0);
}

// The chord index starts at 1 because the first play already ends on chord 0's successors; later
// plays then cycle CHORD1, CHORD2, CHORD0.
void cChapter3Game3::ResetMembers() {
    m_pluckAlternation = 0;
    m_chordIndex = 1;
    m_plucksSinceDialog = 0;
}

// The base activates first. The first drop is then queued 5 s out, and the close-up spots are set
// from the selection that is now in place.
void cChapter3Game3::Activate() {
    cHiddenObjectScene::Activate();
    m_kit.PostSelf(EV_COIN_DRIP, nullptr, -1, kFirstDrip);
    UpdateCloseupSpots();
}

void cChapter3Game3::SetUpFromState() {
    for (int id : {CHEST_SPARKLE, BARREL_SPARKLE, INSTRUMENT_SPARKLE}) kScene.Sparkle(id, true);
    RestoreSideTask();

    // Picks fresh only when no saved selection could be resumed.
    if (!ResumeSelection()) PickFirstSelection();

    // The sky starts at a random place and drifts to the left.
    if (iGUIComponent* sky = kScene.Part(CLOUDS)) {
        // The same U offset is added to all four corners, so the texture shifts sideways without
        // stretching.
        const float u = RandomFloat(-0.5f, -0.1f);
        for (int corner = 0; corner < 4; ++corner) sky->AddCornerUV(corner, D3DXVECTOR2(u, 0.0f));
    }
    // The sky scrolls slowly to the left, and each plant sways about its own pivot within its own
    // pair of limits.
    StartScroll(MENU_CHAPTER3_GAME3, CLOUDS, D3DXVECTOR2(-0.006f, 0.0f));
    StartSway(MENU_CHAPTER3_GAME3, PLANT_FIRST, D3DXVECTOR2(-0.7005f, -0.1001f), -0.014f, 0.014f);
    StartSway(MENU_CHAPTER3_GAME3, PLANT_FIRST + 1, D3DXVECTOR2(-0.0905f, 0.5466f), -0.011f, 0.013f);
    StartSway(MENU_CHAPTER3_GAME3, PLANT_FIRST + 2, D3DXVECTOR2(0.0038f, 0.2021f), -0.018f, 0.016f);
}

// Rebuilds the side task's look from the saved bits. Strings on, the hair owned, or chords played
// each retire the hair. Chords also silence the instrument's sparkle and hover. The egg then
// either stays disabled with the hen back, or is freed at once if the chords were played earlier.
void cChapter3Game3::RestoreSideTask() {
    const int progress = Progress();
    if (progress & FLAG_STRINGS) {
        kScene.SetAlpha(STRINGS, 1.0f);
        Retire(HAIR);
    }
    if (Owns(kHairIcon)) Retire(HAIR);
    if (Owns(kCoinIcon)) Retire(COIN);
    if (progress & FLAG_CHORDS) {
        kScene.Sparkle(INSTRUMENT_SPARKLE, false);
        Retire(HAIR);
        if (iGUIComponent* instrument = kScene.Part(INSTRUMENT)) instrument->SetHoverEvent(-1);
    }
    // Default hint points at the hen; the branches below move it if the egg is free.
    if (cHiddenObject* egg = m_manager.Find(EGG)) egg->SetHintTarget(kEggHintUnderHen, D3DXVECTOR2(0.0f, 0.0f), false, true);
    if (progress & FLAG_EGG_FOUND) {
        kScene.Enable(EGG, false);
        // An egg found in an earlier visit implies the hen already came back, so later plays may
        // cackle.
        Record().sprogress |= FLAG_HEN_BACK;
    } else if (progress & FLAG_CHORDS) {
        FreeTheEgg();
    }
}

// The hen stands aside and the egg can be clicked.
void cChapter3Game3::FreeTheEgg() {
    // The instant counterpart of HenAside, used when restoring state, with no fades.
    kScene.SetAlpha(HEN_ASIDE, 1.0f);
    kScene.SetAlpha(HEN_AT_REST, 0.0f);
    kScene.Enable(EGG, true);
    if (cHiddenObject* egg = m_manager.Find(EGG)) egg->SetHintTarget(kEggHintFree, D3DXVECTOR2(0.0f, 0.0f), false, true);
}

void cChapter3Game3::PickFirstSelection() {
    // In order, the calls ask for 3 scene objects including the forced one, 1 chest object, 2
    // scene objects including the egg, 1 barrel object, and 3 more scene objects.
    const int forced = ForcedObject(rand() % 4000);
    m_manager.PickRandom(3, GROUP_SCENE, forced, -1, -1, true);
    m_manager.PickRandom(1, GROUP_CHEST, -1, -1, -1, false);
    m_manager.PickRandom(2, GROUP_SCENE, EGG, -1, -1, false);
    m_manager.PickRandom(1, GROUP_BARREL, -1, -1, -1, false);
    m_manager.PickRandom(3, GROUP_SCENE, -1, -1, -1, false);
    // A new selection holds the egg again, though an earlier one was found: the egg's bits go, so
    // that it can be reached (the hen stands aside where the chords were played, else it moves on
    // the first play as before).
    if ((Progress() & FLAG_EGG_FOUND) && m_manager.IsToFind(EGG)) {
        Record().sprogress &= ~(FLAG_EGG_FOUND | FLAG_HEN_BACK);
        if (Progress() & FLAG_CHORDS) FreeTheEgg();
    }
}

// A close-up's sparkle shows and its entry is clickable only while its menu still holds something
// to find.
void cChapter3Game3::UpdateCloseupSpots() {
    struct Spot {
        int menu, sparkle, entry;
    };
    for (const Spot& s : {Spot{MENU_CHAPTER3_GAME3_CHEST, CHEST_SPARKLE, CHEST_ENTRY},
                          Spot{MENU_CHAPTER3_GAME3_BARREL, BARREL_SPARKLE, BARREL_ENTRY}}) {
        const bool open = HasToFindInMenu(s.menu);
        kScene.Sparkle(s.sparkle, open);
        kScene.Enable(s.entry, open);
    }
}

// ---------------------------------------------------------------------------------------------
// Events

int cChapter3Game3::HintMode() const { return EV_HINT_FOR_ENTRY; }

// The four flash events map in order onto the four bars; for example, EV_COIN_FLASH_FIRST + 2
// flashes STRING_FLASH_FIRST + 2.
bool cChapter3Game3::OnSceneEvent(int id, void*, int value) {
    if (id >= EV_COIN_FLASH_FIRST && id < EV_COIN_FLASH_FIRST + 4) {
        Flash(STRING_FLASH_FIRST + id - EV_COIN_FLASH_FIRST);
        return true;
    }
    switch (id) {
    // Gives false for the three list values and true for every other panel value.
    case EV_TASK_PANEL_BUILD:
        // The level shows its list only.
        if (value == TASK_PANEL_LIST || value == TASK_PANEL_LIST_CHECK || value == TASK_PANEL_LIST_HIDE) return false;
        return true;
    // A single phase: there is no second set to draw.
    case EV_LEVEL_REFRESH: return true;
    case EV_COIN_INSTRUMENT: Instrument(); return true;
    // The first play's chain: second chord, then the third after kChordGap, then done after
    // another gap, then the long cackle at once.
    case EV_COIN_CHORD_SECOND:
        PlayChord(SOUND_COIN_CHORD1, EV_COIN_FLASH_FIRST + 2, EV_COIN_FLASH_FIRST + 1, EV_COIN_FLASH_FIRST + 3);
        m_kit.PostSelf(EV_COIN_CHORD_THIRD, nullptr, -1, kChordGap);
        return true;
    case EV_COIN_CHORD_THIRD:
        PlayChord(SOUND_COIN_CHORD2, EV_COIN_FLASH_FIRST, EV_COIN_FLASH_FIRST + 2, EV_COIN_FLASH_FIRST + 1);
        m_kit.PostSelf(EV_COIN_CHORDS_DONE, nullptr, -1, kChordGap);
        return true;
    case EV_COIN_CHORDS_DONE: m_kit.PostSelf(EV_COIN_LONG_CACKLE, nullptr, -1); return true;
    // The value is the step count, and the countdown is set to value × 0.09 s; for example, 4
    // steps give 0.36 s. The first step runs immediately through OnEvent instead of waiting for
    // the queue.
    case EV_COIN_CACKLE:
        PlaySfx(SOUND_COIN_CACKLE_SHORT);
        m_shortCackle.Reset();
        m_shortCackle.SetElapsed(static_cast<float>(value) * kShortCackleStep);
        OnEvent(EV_COIN_CACKLE_STEP, nullptr, value);
        return true;
    case EV_COIN_CACKLE_STEP:
        CackleStep(m_shortCackle, value, kShortCackleStep, false, EV_COIN_CACKLE_ENDED, kShortCackleStep);
        return true;
    // The short cackle leaves nothing behind once it ends.
    case EV_COIN_CACKLE_ENDED: return true;
    case EV_COIN_LONG_CACKLE:
        PlaySfx(SOUND_COIN_CACKLE_LONG);
        m_longCackle.Reset();
        // The long cackle always runs LONG_CACKLE_STEPS steps, whatever value the event carries.
        m_longCackle.SetElapsed(static_cast<float>(LONG_CACKLE_STEPS) * kLongCackleStep);
        OnEvent(EV_COIN_LONG_CACKLE_STEP, nullptr, LONG_CACKLE_STEPS);
        return true;
    case EV_COIN_LONG_CACKLE_STEP:
        // Passes true so that reaching zero time also ends it, and hands off to HenAside 0.5 s
        // after the last step.
        CackleStep(m_longCackle, value, kLongCackleStep, true, EV_COIN_HEN_ASIDE, kHenAsideDelay);
        return true;
    case EV_COIN_HEN_ASIDE: HenAside(); return true;
    // Arrives when the hen's fade back in, started in OnFound, completes.
    case EV_COIN_HEN_BACK: Record().sprogress |= FLAG_HEN_BACK; return true;
    case EV_COIN_HAIR_USED: UseHair(); return true;
    case EV_COIN_SLOT: UseCoin(); return true;
    case EV_COIN_DRIP: Drip(); return true;
    // The second drop of each pair, at a random volume between 0.2 and 0.35.
    case EV_COIN_DRIP_SECOND:
        PlayEnv(SOUND_COIN_DROP1, RandomFloat(0.2f, 0.35f));
        return true;
    default: return false;
    }
}

// Acts only once the find has been saved.
void cChapter3Game3::OnFound(cHiddenObject* object, eFoundAt at) {
    if (at != AFTER_SAVE || !object) return;
    // Every group of this level is a listed one.
    if (object->GetGroup() <= 5) OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_CHECK);
    if (object->GetId() == EGG) {
        // Found last, the egg completes the level instead.
        if (m_manager.CountToFind() > 0) Record().sprogress |= FLAG_EGG_FOUND;
        // The hen fades back over the egg, and the end of the fade posts EV_COIN_HEN_BACK.
        kScene.Fade(HEN_AT_REST, 0.0f, 1.0f, kHenFade, EV_COIN_HEN_BACK);
        kScene.Fade(HEN_ASIDE, 1.0f, 0.0f, kHenFade);
    }
    // A find inside a close-up may have emptied it, which turns off its sparkle and entry.
    UpdateCloseupSpots();
}

// ---------------------------------------------------------------------------------------------
// The instrument and the hen

void cChapter3Game3::Instrument() {
    // The block hint being shown means another click was already handled this frame, such as the
    // hair landing on the overlapping hair target. The stage is then picked from the bits: strings
    // missing means a pluck, chords missing means the first play, and otherwise it is a later
    // play.
    if (BlockShown()) return;
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    const int progress = Progress();
    if ((progress & FLAG_STRINGS) == 0) Pluck();
    else if ((progress & FLAG_CHORDS) == 0) FirstPlay();
    else LaterPlay();
}

void cChapter3Game3::Pluck() {
    // Plucks alternate between bar 0 with string0 and bar 3 with string1 or string2, chosen
    // half-and-half from a 0–999 draw.
    if (m_pluckAlternation == 0) {
        m_kit.PostSelf(EV_COIN_FLASH_FIRST, nullptr, -1);
        PlaySfx(SOUND_COIN_STRING0);
        m_pluckAlternation = 1;
    } else {
        m_kit.PostSelf(EV_COIN_FLASH_FIRST + 3, nullptr, -1);
        PlaySfx(rand() % 1000 < kSecondNoteBelow ? SOUND_COIN_STRING1 : SOUND_COIN_STRING2);
        m_pluckAlternation = 0;
    }
    if (++m_plucksSinceDialog >= kPlucksPerDialog) {
        m_plucksSinceDialog = 0;
        ShowDialogTip(m_kit, L"stage22dialog0");
    }
    // Queues a short cackle only if none is pending or running, so rapid plucks do not stack
    // cackles.
    if (!Busy({EV_COIN_CACKLE, EV_COIN_CACKLE_STEP, EV_COIN_CACKLE_ENDED}))
        m_kit.PostSelf(EV_COIN_CACKLE, nullptr, SHORT_CACKLE_STEPS, kCackleAfterPluck);
}

void cChapter3Game3::FirstPlay() {
    // Ignored while any chord is still sounding, so a double click cannot restart the sequence.
    if (Playing(SOUND_COIN_CHORD0) || Playing(SOUND_COIN_CHORD1) || Playing(SOUND_COIN_CHORD2)) return;
    PlayChord(SOUND_COIN_CHORD0, EV_COIN_FLASH_FIRST, EV_COIN_FLASH_FIRST + 1, EV_COIN_FLASH_FIRST + 3);
    m_kit.PostSelf(EV_COIN_CHORD_SECOND, nullptr, -1, kChordGap);
    // The bit is set at once, so a visit cut short during the sequence still frees the egg on the
    // next load.
    Record().sprogress |= FLAG_CHORDS;
    if (iGUIComponent* instrument = kScene.Part(INSTRUMENT)) instrument->SetHoverEvent(-1);
    kScene.Sparkle(INSTRUMENT_SPARKLE, false);
}

void cChapter3Game3::LaterPlay() {
    // Before the hen returns, a later play is refused while the first play's sequence or the hen's
    // move is still pending.
    const bool henBack = (Progress() & FLAG_HEN_BACK) != 0;
    // The hen is on its way aside: the sequence plays to its end.
    if (!henBack && Busy({EV_COIN_CHORD_SECOND, EV_COIN_CHORD_THIRD, EV_COIN_CHORDS_DONE, EV_COIN_LONG_CACKLE_STEP,
                          EV_COIN_HEN_ASIDE}))
        return;
    switch (m_chordIndex) {
    case 0:
        PlayChord(SOUND_COIN_CHORD0, EV_COIN_FLASH_FIRST, EV_COIN_FLASH_FIRST + 1, EV_COIN_FLASH_FIRST + 3);
        break;
    case 1:
        PlayChord(SOUND_COIN_CHORD1, EV_COIN_FLASH_FIRST + 2, EV_COIN_FLASH_FIRST + 1, EV_COIN_FLASH_FIRST + 3);
        break;
    default:
        PlayChord(SOUND_COIN_CHORD2, EV_COIN_FLASH_FIRST, EV_COIN_FLASH_FIRST + 2, EV_COIN_FLASH_FIRST + 1);
        break;
    }
    // Cycles 0→1→2→0; the default branch covers index 2.
    m_chordIndex = (m_chordIndex + 1) % 3;
    // Only after the hen is back does a play add a long cackle, queued 1 s later unless one is
    // pending; HenAside then leaves the hen where it is.
    if (henBack && !Busy({EV_COIN_CHORD_SECOND, EV_COIN_CHORD_THIRD, EV_COIN_CHORDS_DONE, EV_COIN_LONG_CACKLE_STEP,
                          EV_COIN_HEN_ASIDE, EV_COIN_LONG_CACKLE}))
        m_kit.PostSelf(EV_COIN_LONG_CACKLE, nullptr, 9, kChordGap);
}

// The chord sounds and its three strings flash one after the other.
void cChapter3Game3::PlayChord(int sound, int first, int second, int third) {
    // The sound starts with the first flash; the other two follow 0.1 and 0.2 s later.
    PlaySfx(sound);
    m_kit.PostSelf(first, nullptr, -1);
    m_kit.PostSelf(second, nullptr, -1, kChordStep);
    m_kit.PostSelf(third, nullptr, -1, 2.0f * kChordStep);
}

// One step of a cackle: the hen opens and shuts its beak until the steps or the time run out.
void cChapter3Game3::CackleStep(cTimer& timer, int value, float step, bool atOrBelow, int endEvent, float endDelay) {
    // The timer counts down from the time set when the cackle began; GetElapsed gives what is
    // left.
    timer.UpdateCountdown();
    const float left = timer.GetElapsed();
    const bool timeOut = atOrBelow ? left <= 0.0f : left < 0.0f;
    const int next = value - 1;
    // The cackle ends on whichever runs out first, time or steps. The hen returns to rest, and the
    // end event carries the remaining step count, which is -1 when the steps ran out.
    if (timeOut || next < 0) {
        kScene.SetAlpha(HEN_AT_REST, 1.0f);
        kScene.SetAlpha(HEN_CACKLING, 0.0f);
        m_kit.PostSelf(endEvent, nullptr, next, endDelay);
        return;
    }
    // Even counts show the open beak; for example, a value of 3 steps through 2 (open), 1 (shut),
    // 0 (open) and then ends.
    const bool open = next % 2 == 0;
    kScene.SetAlpha(HEN_CACKLING, open ? 1.0f : 0.0f);
    kScene.SetAlpha(HEN_AT_REST, open ? 0.0f : 1.0f);
    m_kit.PostSelf(atOrBelow ? EV_COIN_LONG_CACKLE_STEP : EV_COIN_CACKLE_STEP, nullptr, next, step);
}

void cChapter3Game3::HenAside() {
    // Once the hen is back after the egg was found, later long cackles only animate it and never
    // move it aside again.
    if (Progress() & FLAG_HEN_BACK) return;
    kScene.Fade(HEN_AT_REST, 1.0f, 0.0f, kHenFade);
    kScene.Fade(HEN_ASIDE, 0.0f, 1.0f, kHenFade);
    kScene.Enable(EGG, true);
    if (cHiddenObject* egg = m_manager.Find(EGG)) egg->SetHintTarget(kEggHintFree, D3DXVECTOR2(0.0f, 0.0f), false, true);
}

void cChapter3Game3::Flash(int bar) {
    // Fades the bar from 0 toward 0.85 over 0.3 s with the triangle easing; a missing part is
    // skipped.
    if (iGUIComponent* c = kScene.Part(bar)) cSceneMenu::Fade(c, 0.0f, kFlashAlpha, kFlashSeconds, -1, EASE_TRIANGLE);
}

// ---------------------------------------------------------------------------------------------
// The items and the dripping

void cChapter3Game3::UseHair() {
    // The click rate is reset even when the hair is not held.
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    if (!ProfileHolds(kHairIcon)) return;
    RestartSfx(SOUND_COIN_STRINGS_ON);
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    kScene.Fade(STRINGS, 0.0f, 1.0f, kStringsFadeIn);
    Record().sprogress |= FLAG_STRINGS;
    // Showing the block hint marks this click as used, so an instrument click handled in the same
    // frame does nothing.
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
}

void cChapter3Game3::UseCoin() {
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    // Nothing happens past the rate reset unless the coin is held. This only reports the use and
    // plays the sound; no progress bit is set.
    if (!ProfileHolds(kCoinIcon)) return;
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    PlaySfx(SOUND_COIN_CARNIVAL);
}

void cChapter3Game3::Drip() {
    // Each drop queues the next one 6–12 s later and its echo 4–6 s later, so the echo never comes
    // after the next first drop.
    PlayEnv(SOUND_COIN_DROP0, RandomFloat(0.2f, 0.3f));
    m_kit.PostSelf(EV_COIN_DRIP, nullptr, -1, RandomFloat(6.0f, 12.0f));
    m_kit.PostSelf(EV_COIN_DRIP_SECOND, nullptr, -1, RandomFloat(4.0f, 6.0f));
}

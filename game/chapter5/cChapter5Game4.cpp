/*
 * Runs chapter 5's coal-shading level, mostly from tables: pictures, counted object rows, the
 * list's pool and the map piece, all gathered into one scene description for the base class.
 * Loading registers the shading events with the kit and builds the close-up sheet over the map.
 * Activation resets the shading members and clears the map picture's texels. The second phase
 * draws the list. Events then move the shading through RUBBING, DONE, MAP_SHOWN and PIECE_SENT,
 * and the island map's closing sends the map piece down the ordinary find path. FLAG_MAP_FOUND in
 * Record().sprogress carries the result between visits.
 */
#include "game/chapter5/cChapter5Game4.h"

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneBuilder.h"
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

using G4 = cChapter5Game4;

const wchar_t kFolder[] = L"data/chapter5/game4/";
// The coal's inventory icon path, checked in the profile both to hide the coal in the scene and to
// let UseOnPaper act.
const wchar_t kCoalIcon[] = L"data/chapter5/game4/pcoal.png";

// The close-up's view point, where a hint points while it is shut, and the map piece's hint point
// inside it and in the scene.
constexpr Point kSheetView{-0.3984f, -0.3676f};
// Hint targets for the map piece: inside the close-up while it is open, in the scene after
// CloseCloseUp.
constexpr Point kMapPieceInside{0.1299f, 0.0067f};
constexpr Point kMapPieceInScene{0.1203f, 0.0491f};

// ---- pictures, in the order Load reads them ----

constexpr PictureRow Always(const wchar_t* path) { return {path, 21}; }
// The counted objects only while their phase is to be played.
constexpr PictureRow Counted(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, G4::FLAG_COUNTED_DONE}; }

// mapu.png here is the texture MapPicture looks up by its full path, the one whose texels the
// shading edits. The counted rows come last and load only while FLAG_COUNTED_DONE is clear.
constexpr PictureRow kPictures[] = {
    Always(L"back0.png"), Always(L"back1.png"), {L"back2.png", 23}, Always(L"clouds.png"),
    Always(L"needlec.png"), Always(L"needleu.png"), Always(L"forkc.png"), Always(L"forku.png"),
    Always(L"spoonc.png"), Always(L"spoonu.png"), Always(L"hedgehogc.png"), Always(L"hedgehogu.png"),
    Always(L"bagelc.png"), Always(L"bagelu.png"), Always(L"cardc.png"), Always(L"cardu.png"),
    Always(L"coniferconec.png"), Always(L"coniferconeu.png"), Always(L"nodec.png"), Always(L"nodeu.png"),
    Always(L"bootc.png"), Always(L"bootu.png"), Always(L"hshoec.png"), Always(L"hshoeu.png"),
    Always(L"dandelionc.png"), Always(L"dandelionu.png"), Always(L"scissorsc.png"), Always(L"scissorsu.png"),
    Always(L"pigeon.png"), Always(L"kite.png"), Always(L"swallow.png"), Always(L"plait.png"),
    Always(L"5of6.png"), Always(L"strawberryc.png"), Always(L"strawberryu.png"), Always(L"wcork.png"),
    Always(L"cross.png"), Always(L"crescentmoon.png"), Always(L"beetle.png"), Always(L"beetle1.png"),
    Always(L"wbird.png"), Always(L"moustache.png"), Always(L"letter0.png"), Always(L"letter1.png"),
    Always(L"letter2.png"), Always(L"sbutton0.png"), Always(L"clew.png"), Always(L"lizard.png"),
    Always(L"ispringc.png"), Always(L"ispringu.png"), Always(L"turkeyc.png"), Always(L"turkeyu.png"),
    Always(L"catc.png"), Always(L"catu.png"), Always(L"duckc.png"), Always(L"ducku.png"),
    Always(L"sabrec.png"), Always(L"sabreu.png"), Always(L"sbutton1c.png"), Always(L"sbutton1u.png"),
    Always(L"sbutton2c.png"), Always(L"sbutton2u.png"), Always(L"mapc.png"), Always(L"mapu.png"),
    Always(L"mapuu.png"), Always(L"mapbg0.png"), Always(L"mapbg1.png"), Always(L"pcoal.png"),
    Always(L"overlay0.png"), Always(L"hint.png"),
    Counted(L"f0c.png"), Counted(L"f0u.png"), Counted(L"f1.png"), Counted(L"f2.png"), Counted(L"f3.png"),
    Counted(L"f4.png"), Counted(L"f5.png"), Counted(L"f6.png"), Counted(L"f8.png"), Counted(L"f10.png"),
    Counted(L"f12.png"), Counted(L"f14.png"), Counted(L"f7c.png"), Counted(L"f7u.png"), Counted(L"f9c.png"),
    Counted(L"f9u.png"), Counted(L"f11c.png"), Counted(L"f11u.png"), Counted(L"f13c.png"), Counted(L"f13u.png"),
};

// Sounds loaded for the rubbing and for its completion.
constexpr int kSounds[] = {SOUND_SHADE, SOUND_SHADE_COMPLETE};

// ---- hidden objects ----

constexpr ObjectRow CountedAt(int id, const wchar_t* picture, const wchar_t* found, Point at, Rect hit) {
    // Every counted row shares LAYER_COUNTED, so PickSecondSelection can hide and disable all
    // fifteen with one layer call.
    return WithHit(ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G4::LAYER_COUNTED, .picture = picture,
                             .found = found, .at = at},
                   hit);
}
constexpr ObjectRow Named(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at) {
    // List rows get no layer of their own and carry a name, unlike counted rows.
    return ObjectRow{.id = id, .group = GROUP_LIST, .picture = picture, .found = found, .name = name, .at = at};
}

// Five of the counted objects; kCountedLast holds the other ten, and 5 + 10 matches COUNTED.
constexpr ObjectRow kCountedFirst[] = {
    CountedAt(101, L"f1.png", nullptr, {0.1549f, 0.2762f}, {0.1838f, 0.2781f, 0.3724f, 0.2165f}),
    CountedAt(102, L"f2.png", nullptr, {0.5494f, 0.4128f}, {0.5475f, 0.3743f, 0.6053f, 0.2146f}),
    CountedAt(110, L"f10.png", nullptr, {0.3743f, -0.203f}, {0.3936f, -0.2011f, 0.4725f, -0.3224f}),
    WithHint(CountedAt(113, L"f13c.png", L"f13u.png", {-0.3493f, 0.3589f}, {-0.3397f, 0.3666f, -0.2858f, 0.2588f}),
             {-0.3224f, 0.3127f}),
    CountedAt(114, L"f14.png", nullptr, {-0.3512f, -0.3262f}, {-0.3589f, -0.3647f, -0.2877f, -0.5264f}),
};

// The pool the list is drawn from. Each Piece row names another row's id: 205 names 204, 218 and
// 219 name 217, and 225 and 226 name 224.
constexpr ObjectRow kNamed[] = {
    WithHint(WithHit(Named(214, L"card", L"cardc.png", L"cardu.png", {0.5398f, -0.0356f}),
                     {0.5648f, -0.0856f, 0.6437f, -0.1511f}),
             {0.6053f, -0.1107f}),
    WithHint(WithHit(Named(200, L"needle", L"needlec.png", L"needleu.png", {0.4763f, 0.2723f}),
                     {0.4917f, 0.2742f, 0.5745f, 0.1973f}),
             {0.5364f, 0.2261f}),
    Named(201, L"wcork", L"wcork.png", nullptr, {-0.305f, 0.3435f}),
    WithHit(Named(202, L"strawberry", L"strawberryc.png", L"strawberryu.png", {-0.0741f, 0.0106f}),
            {-0.0529f, -0.0144f, 0.0067f, -0.0799f}),
    WithHit(Named(203, L"crescentmoon", L"crescentmoon.png", nullptr, {0.5918f, 0.3243f}),
            {0.5841f, 0.305f, 0.6534f, 0.23f}),
    Named(204, L"beetle", L"beetle.png", nullptr, {0.5398f, -0.1472f}),
    Piece(WithHit(Named(205, L"beetle", L"beetle1.png", nullptr, {0.534f, 0.5379f}), {0.5514f, 0.536f, 0.6322f, 0.4802f}),
          204),
    WithHint(WithHit(Named(206, L"fork", L"forkc.png", L"forku.png", {0.4147f, 0.0491f}),
                     {0.4224f, 0.0087f, 0.4879f, -0.0837f}),
             {0.4551f, -0.0395f}),
    WithHint(WithHit(Named(208, L"spoon", L"spoonc.png", L"spoonu.png", {-0.4763f, 0.1607f}),
                     {-0.4802f, 0.1145f, -0.4013f, 0.0472f}),
             {-0.4436f, 0.0779f}),
    WithHit(Named(209, L"5of6", L"5of6.png", nullptr, {0.2473f, -0.1357f}), {0.2492f, -0.1318f, 0.3108f, -0.1857f}),
    WithHit(Named(210, L"hedgehog", L"hedgehogc.png", L"hedgehogu.png", {-0.4994f, -0.4821f}),
            {-0.4532f, -0.484f, -0.3185f, -0.5745f}),
    WithHint(WithHit(Named(211, L"plait", L"plait.png", nullptr, {0.3224f, 0.3339f}), {0.3127f, 0.3435f, 0.3628f, 0.2107f}),
             {0.3339f, 0.2896f}),
    WithHit(Named(212, L"bagel", L"bagelc.png", L"bagelu.png", {0.511f, -0.0048f}), {0.5225f, -0.0337f, 0.6014f, -0.0972f}),
    WithHint(WithHit(Named(213, L"scissors", L"scissorsc.png", L"scissorsu.png", {0.2781f, -0.2704f}),
                     {0.3031f, -0.3108f, 0.3993f, -0.4032f}),
             {0.3377f, -0.357f}),
    WithHint(WithHit(Named(215, L"conifercone", L"coniferconec.png", L"coniferconeu.png", {0.1126f, 0.2146f}),
                     {0.1068f, 0.1876f, 0.1684f, 0.1145f}),
             {0.1376f, 0.1511f}),
    Named(216, L"wbird", L"wbird.png", nullptr, {0.6822f, 0.203f}),
    Named(217, L"letter", L"letter0.png", nullptr, {-0.3936f, 0.1665f}),
    Piece(WithHint(WithHit(Named(218, L"letter", L"letter1.png", nullptr, {0.1068f, -0.0414f}),
                           {0.1222f, -0.0625f, 0.205f, -0.1318f}),
                   {0.1588f, -0.0991f}),
          217),
    Piece(Named(219, L"letter", L"letter2.png", nullptr, {0.3147f, -0.4802f}), 217),
    WithHit(Named(220, L"node", L"nodec.png", L"nodeu.png", {0.7092f, 0.0433f}), {0.713f, 0.0144f, 0.7669f, -0.051f}),
    WithHit(Named(221, L"moustache", L"moustache.png", nullptr, {0.5456f, -0.459f}),
            {0.5494f, -0.4648f, 0.6688f, -0.5033f}),
    WithHint(WithHit(Named(222, L"boot", L"bootc.png", L"bootu.png", {0.5264f, 0.2781f}),
                     {0.5437f, 0.1588f, 0.6822f, 0.0529f}),
             {0.6207f, 0.103f}),
    WithHit(Centred(Named(223, L"hshoe", L"hshoec.png", L"hshoeu.png", {0.4994f, 0.5283f})),
            {0.4455f, 0.5783f, 0.5475f, 0.4821f}),
    WithHit(Named(224, L"sbutton", L"sbutton0.png", nullptr, {0.611f, -0.3647f}), {0.6149f, -0.3705f, 0.6611f, -0.4128f}),
    Piece(WithHit(Named(225, L"sbutton", L"sbutton1c.png", L"sbutton1u.png", {0.4013f, 0.5591f}),
                  {0.3743f, 0.5783f, 0.4224f, 0.5379f}),
          224),
    Piece(WithHit(Named(226, L"sbutton", L"sbutton2c.png", L"sbutton2u.png", {0.6842f, 0.3397f}),
                  {0.6861f, 0.3339f, 0.7419f, 0.2877f}),
          224),
    WithHint(WithHit(Named(227, L"dandelion", L"dandelionc.png", L"dandelionu.png", {0.3839f, -0.2762f}),
                     {0.4109f, -0.2973f, 0.5264f, -0.4494f}),
             {0.4705f, -0.3936f}),
    WithHint(WithHit(Named(228, L"clew", L"clew.png", nullptr, {0.6476f, -0.4782f}), {0.6476f, -0.5033f, 0.7669f, -0.5745f}),
             {0.6784f, -0.536f}),
    WithHint(WithHit(Named(229, L"ispring", L"ispringc.png", L"ispringu.png", {0.0722f, -0.4609f}),
                     {0.0683f, -0.4936f, 0.1357f, -0.5745f}),
             {0.0972f, -0.5379f}),
    WithHint(WithHit(Named(230, L"lizard", L"lizard.png", nullptr, {-0.203f, -0.4917f}),
                     {-0.1568f, -0.5033f, 0.051f, -0.5745f}),
             {-0.0298f, -0.5437f}),
    WithHint(WithHit(Named(231, L"turkey", L"turkeyc.png", L"turkeyu.png", {-0.3012f, -0.2473f}),
                     {-0.511f, -0.0895f, -0.407f, -0.3108f}),
             {-0.459f, -0.1722f}),
    WithHint(WithHit(Named(207, L"pigeon", L"pigeon.png", nullptr, {-0.5706f, -0.3224f}),
                     {-0.5167f, -0.3243f, -0.4436f, -0.4397f}),
             {-0.4763f, -0.3628f}),
    WithHint(WithHit(Named(232, L"cat", L"catc.png", L"catu.png", {0.4224f, -0.1568f}), {0.4244f, -0.4705f, 0.5475f, -0.5745f}),
             {0.4917f, -0.5167f}),
    WithHint(WithHit(Named(233, L"duck", L"duckc.png", L"ducku.png", {0.0529f, 0.0048f}), {0.1164f, -0.2896f, 0.2377f, -0.3782f}),
             {0.1799f, -0.3339f}),
    WithHint(WithHit(Named(234, L"kite", L"kite.png", nullptr, {0.6207f, 0.4956f}), {0.6591f, 0.5013f, 0.7457f, 0.4167f}),
             {0.6996f, 0.4628f}),
    WithHint(WithHit(Named(235, L"sabre", L"sabrec.png", L"sabreu.png", {0.409f, 0.2107f}), {0.4263f, 0.1626f, 0.5456f, 0.0452f}),
             {0.4936f, 0.0991f}),
    WithHint(WithHit(Named(236, L"swallow", L"swallow.png", nullptr, {0.2685f, 0.1472f}), {0.2896f, 0.1549f, 0.3936f, 0.0183f}),
             {0.3512f, 0.0895f}),
    WithHint(WithHit(Named(237, L"cross", L"cross.png", nullptr, {0.5648f, -0.4859f}), {0.5591f, -0.5167f, 0.613f, -0.5745f}),
             {0.5879f, -0.5552f}),
};

// The other ten counted objects. Rows 100 and 113 have a second picture for their found state;
// most others have none.
constexpr ObjectRow kCountedLast[] = {
    WithHint(Centred(CountedAt(100, L"f0c.png", L"f0u.png", {0.509f, 0.5302f}, {0.4455f, 0.5783f, 0.6091f, 0.4956f})),
             {0.5321f, 0.5321f}),
    WithHint(CountedAt(103, L"f3.png", nullptr, {-0.2184f, 0.0433f}, {-0.1876f, -0.001f, -0.1049f, -0.1357f}),
             {-0.1434f, -0.0548f}),
    CountedAt(104, L"f4.png", nullptr, {-0.0433f, -0.2204f}, {-0.0298f, -0.2165f, 0.0625f, -0.3358f}),
    CountedAt(105, L"f5.png", nullptr, {-0.3031f, -0.1203f}, {-0.2973f, -0.1357f, -0.1953f, -0.2223f}),
    CountedAt(106, L"f6.png", nullptr, {-0.2223f, 0.1934f}, {-0.2319f, 0.1838f, -0.0837f, 0.0895f}),
    CountedAt(107, L"f7c.png", L"f7u.png", {0.2261f, -0.0356f}, {0.2665f, -0.0279f, 0.3916f, -0.0876f}),
    CountedAt(108, L"f8.png", nullptr, {0.1087f, 0.0895f}, {0.1164f, 0.0914f, 0.2184f, -0.0279f}),
    CountedAt(109, L"f9c.png", L"f9u.png", {0.5764f, -0.3358f}, {0.5648f, -0.3474f, 0.6399f, -0.4282f}),
    WithHint(CountedAt(111, L"f11c.png", L"f11u.png", {-0.1511f, -0.2839f}, {-0.1338f, -0.307f, -0.0356f, -0.3839f}),
             {-0.0702f, -0.357f}),
    WithHint(CountedAt(112, L"f12.png", nullptr, {0.6611f, -0.1164f}, {0.6591f, -0.153f, 0.7227f, -0.2973f}),
             {0.6938f, -0.2223f}),
};
// The map piece opens its close-up instead of being found; it waits disabled for the second phase.
constexpr ObjectRow MapPieceRow() {
    // Highlighted, with its hint at kMapPieceInScene. CloseCloseUp sets that same point back after
    // the close-up shuts.
    ObjectRow row = Highlighted(WithHint(WithHit(Named(G4::MAP_PIECE, L"pmap", L"mapc.png", L"mapuu.png", {0.0779f, 0.0895f}),
                                                 {0.0799f, 0.0895f, 0.1665f, 0.0202f}),
                                         kMapPieceInScene));
    row.layer = G4::LAYER_MAP_PIECE;
    // A click posts EV_CLOSEUP_OPEN and does not find the piece. Finding it comes later, from
    // MapHidden.
    row.click = EV_CLOSEUP_OPEN;
    row.hover = EV_LOCATION_HOVER;
    // The tag is the close-up's menu id. UseOnPaper and MapHidden read it back with GetTag as the
    // event value.
    row.tag = MENU_SHADING_CLOSEUP;
    // PickSecondSelection enables it, but only while FLAG_MAP_FOUND is clear.
    row.disabled = true;
    return row;
}
// One-row table so the map piece fits the rows' objects field.
constexpr ObjectRow kMapPiece[] = {MapPieceRow()};

// The scene menu's rows in order. The coal starts disabled, and the paper spot posts
// EV_ITEM_TARGET_CLICK, which leads to UseOnPaper.
const ComponentRow kRows[] = {
    {.base = {.id = G4::CLOUDS, .layer = 1000, .pictures = {L"clouds.png"}, .at = {-0.4946f, 0.58f},
              .sizeMode = SIZE_S, .size = {1.0f, 1.23f}},
     .states = kRenderScroll},
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.objects = kCountedFirst},
    {.objects = kNamed},
    {.objects = kCountedLast},
    {.objects = kMapPiece},
    {.base = Disabled(Hit(Item(Picture(G4::COAL, 0, L"pcoal.png", {0.3262f, -0.5244f})),
                          {0.332f, -0.5264f, 0.4321f, -0.5745f}))},
    {.base = Hit(Picture(G4::BONUS_SPOT, -CHAPTER5_GAME4_INDEX, L"hint.png", {0.6611f, -0.3185f}),
                 {0.6861f, -0.3358f, 0.7669f, -0.4167f})},
    {.base = Hit(Tagged(Hotspot(G4::PAPER_SPOT, 500, {0.0135f, -0.2733f}, {0.11f, 0.11f}, EV_ITEM_TARGET_CLICK, 0),
                        TAG_ITEM_TARGET),
                 {0.0318f, 0.128f, 0.2127f, -0.0183f})},
    {.base = Picture(G4::OVERLAY, 0, L"overlay0.png", {0.3647f, -0.5013f})},
};

// The clouds drift along negative x; the vertical speed is zero.
constexpr ScrollRow kScrolls[] = {{G4::CLOUDS, {-0.0055f, 0.0f}}};

// The map's closing finishes the stage; the game is marked completed once more first.
constexpr eCompleteStep kCompletion[] = {COMPLETE_MARK,     COMPLETE_MAP_GATE, COMPLETE_MARK,
                                         COMPLETE_INACTIVE, COMPLETE_PROGRESS, COMPLETE_STAGE,
                                         COMPLETE_CLEAR_SAVE, COMPLETE_SAVE_ALL};

// Two phases: fifteen counted objects under FLAG_COUNTED_DONE, then the ten-object list. The
// completion steps include the map gate, so the stage closes only after the island map has been
// shown.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER5_INDEX,
    .game = CHAPTER5_GAME4_INDEX,
    .cartridge = CART_CHAPTER5_GAME4,
    .menu = MENU_CHAPTER5_GAME4,
    .folder = kFolder,
    .archive = L"data/pak/game54.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER5_GAME4_INDEX,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER5_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER5_TO_HUB,
                 .otherwise = EV_CHAPTER5_TO_ISS,
                 .games = Ids(CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX)},
    .music = {.tracks = {300106, 300106, -1, -1, -1, -1}, .ambience = 300006, .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounceChapters56,
    .phases = {{.count = G4::COUNTED, .group = GROUP_COUNTED}, {.count = G4::LISTED, .group = GROUP_LIST}},
    .phaseBit = G4::FLAG_COUNTED_DONE,
    .secondPhaseOnEntry = true,
    .completesOnAnyGroup = true,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_LIST_IN_TWO,
    .completion = kCompletion,
    .answersIdle = false,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G4::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .counterY = -0.21f},
    .rows = kRows,
};

// Handle on the scene menu, used to show, enable or find components by id.
constexpr cSceneMenu kScene{MENU_CHAPTER5_GAME4};

}  // namespace

// All the level's data reaches the base class through kDesc.
cChapter5Game4::cChapter5Game4() : cHiddenObjectScene(kDesc) {}

cChapter5Game4::~cChapter5Game4() = default;

const cSceneDesc& cChapter5Game4::Desc() { return kDesc; }

// Looked up by its full path in the kit's loaded pictures. Every texel call here and in
// UpdateScene goes through this lookup.
cTexture* cChapter5Game4::MapPicture() { return m_kit.Pictures().Find(L"data/chapter5/game4/mapu.png"); }

// ---------------------------------------------------------------------------------------------
// Load

void cChapter5Game4::BuildScene() {
    // The shading's own event ids are registered with the kit, so posts of them come back to
    // OnSceneEvent.
    for (int id : {EV_SHADE_STROKE, EV_SHADE_HOLD, EV_SHADE_PRESS, EV_SHADE_PAPER_CLICK, EV_SHADE_DONE,
                   EV_SHADE_MAP_DELAY, EV_SHADE_MAP_OPEN, EV_SHADE_PAPER_OFF, EV_SHADE_SOUND_STOP})
        m_kit.Own(id);
    // The close-up is built before its view point is recorded below.
    BuildCloseUp();
    // A hint points at the sheet's place in the scene while it is shut.
    if (m_sceneCount < MAX_SCENES) {
        // Adds the close-up as one more scene entry with its view point. When MAX_SCENES entries
        // already exist, nothing is added.
        m_sceneMenus[m_sceneCount] = MENU_SHADING_CLOSEUP;
        m_viewPoints[m_sceneCount] = D3DXVECTOR2(kSheetView.x, kSheetView.y);
        ++m_sceneCount;
    }
}

// Builds the paper sheet close-up: a lower map backdrop, the map picture the coal is rubbed on,
// and a paper hotspot. All share one hit rectangle.
void cChapter5Game4::BuildCloseUp() {
    cGUIMenu* menu = m_kit.AddMenu(MENU_SHADING_CLOSEUP);
    // When the menu cannot be added, no part of the close-up is built.
    if (!menu) return;
    const cSceneBuilder builder(kFolder, nullptr);
    // The sheet stands on the screen in back-buffer pixels: each picture's top-left corner is the
    // world point of pixel (470, 300) less a size in pixels.
    const D3DXVECTOR2 centre = PixelToWorld(470.0f, 300.0f);
    // Corner(128, 106) is the centre less the world size of 128 by 106 pixels. A negative count
    // moves the corner the opposite way.
    const auto Corner = [&](int dx, int dy) {
        const D3DXVECTOR2 at = centre - PixelsToWorldSize(dx, dy);
        return Point{at.x, at.y};
    };
    // The map and the paper answer the mouse over this same rectangle.
    constexpr Rect kSheetHit{-0.1126f, 0.2781f, 0.3916f, -0.2781f};

    // MAP carries the hold event and the item-target tag. PAPER is a zero-sized hotspot whose
    // clicks come only through the shared hit rectangle.
    const ComponentRow rows[] = {
        {.base = {.id = MAP_BACK_LOWER, .pictures = {L"mapbg1.png"}, .filter = true, .at = Corner(128, 106),
                  .sizeMode = SIZE_S}},
        {.base = Hit(Tagged({.id = MAP, .pictures = {L"mapu.png"}, .hold = EV_SHADE_HOLD, .filter = true,
                             .at = Corner(128, -256), .sizeMode = SIZE_S},
                            TAG_ITEM_TARGET),
                     kSheetHit)},
        {.base = Hit(Hotspot(PAPER, 0, {0.0f, 0.0f}, {0.0f, 0.0f}, EV_SHADE_PAPER_CLICK, EV_LOCATION_HOVER), kSheetHit)},
    };
    // The backdrop picture and the back button's place; the builder adds that button last.
    const CloseUpDesc sheet{.menu = MENU_SHADING_CLOSEUP,
                            .viewPoint = kSheetView,
                            .picture = L"mapbg0.png",
                            .pictureAt = Corner(128, -150),
                            .backAt = {0.0664f, -0.2839f},
                            .rows = rows};
    builder.BuildCloseUp(sheet);
    // The back button lies over the map's lower part: drawn last, as it is added last in the sheet.
    menu->BringToFront(CLOSE_BUTTON);
    // The press event is attached after the build, on the component the builder made. A press
    // records the stroke's starting point.
    if (iGUIComponent* map = menu->GetComponent(MAP)) map->SetPressEvent(EV_SHADE_PRESS);
}

// ---------------------------------------------------------------------------------------------
// Activate

void cChapter5Game4::ResetMembers() {
    // Each activation starts the shading over: no stroke pending, no reveal running, the state
    // back to RUBBING.
    m_strokeTimer.Reset();
    m_reveal.Stop();
    m_lastStroke = Point2{0.0f, 0.0f};
    m_shading = RUBBING;
}

void cChapter5Game4::SetUpFromState() {
    cPlayerProfile* profile = CurrentProfile();
    // Coal the profile already holds is hidden and disabled in the scene, so it cannot be picked
    // up twice.
    if (profile && profile->HasInventoryItemWithIcon(kCoalIcon)) kScene.SetShownAndEnabled(COAL, false);
    // The map starts each visit cleared: its surround never takes coal.
    cTexture* map = MapPicture();
    // Near-transparent texels get blue 255 and so become unpaintable. That keeps the map's
    // surround out of strokes and out of the painted share.
    MarkOutsideTexels(map);
    // Every paintable texel goes to alpha 0, so the map starts hidden under the paper on each
    // visit.
    SetMapAlpha(map, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The second phase

void cChapter5Game4::PickSecondSelection() {
    // The counted objects leave the scene once the list phase runs.
    kScene.HideAndDisableLayer(LAYER_COUNTED);
    m_manager.LoadState(Record());
    // Fresh means the loaded record counts nothing left to find, which happens when no list has
    // been saved.
    const bool fresh = m_manager.CountToFind() == 0;
    // A new list holds the map piece again, so the shading must be there to win it.
    if (fresh) Record().sprogress &= ~FLAG_MAP_FOUND;
    const bool mapFound = (Record().sprogress & FLAG_MAP_FOUND) != 0;
    // With the map already found, both the piece and the coal stay off.
    kScene.Enable(MAP_PIECE, !mapFound);
    kScene.SetShownAndEnabled(COAL, !mapFound);
    // A fresh visit draws a new list; a resumed one only hides what was already found.
    if (fresh) DrawList();
    else HideFound();
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// Sets the list pool's enabled flags before PickRandom, so only enabled objects can be drawn.
// Forced picks are then restored by hand.
void cChapter5Game4::DrawList() {
    // Ids missing from the manager are skipped silently.
    const auto Enable = [this](int id, bool on) {
        if (cHiddenObject* object = m_manager.Find(id)) object->SetEnabled(on);
    };
    // The crescent moon or the letter.
    if (rand() % 1000 < 500) Enable(203, false);
    else Enable(217, false);
    // One of the wooden bird, the swallow and the pigeon.
    const int r = rand() % 1000;
    // Exactly one bird stays enabled. For example r = 450 fails r < 300, passes the second test
    // and fails r >= 600, so only the swallow (236) is on.
    Enable(216, r < 300);
    Enable(236, r >= 300 && r < 600);
    Enable(207, r >= 600);
    // j and k are each one of six fixed ids, taken by rand() % 6.
    const int j = J_CANDIDATES[static_cast<size_t>(rand() % 6)];
    const int k = K_CANDIDATES[static_cast<size_t>(rand() % 6)];
    // Of k's candidates, only the letter can have been disabled above. It is switched back on, and
    // the moon off, so the forced k exists.
    if (k == 217) {
        Enable(203, false);
        Enable(217, true);
    }
    // Of j's candidates, only the wooden bird can have been disabled above. It is made the single
    // enabled bird.
    if (j == 216) {
        Enable(216, true);
        Enable(236, false);
        Enable(207, false);
    }
    // Draws LISTED (10) objects from the list group, with j, k and the map piece passed as the
    // picks to include.
    m_manager.PickRandom(LISTED, GROUP_LIST, j, k, MAP_PIECE, true);
}

// The list phase hints only at entries on the list; the counted phase may hint at any object.
int cChapter5Game4::HintMode() const { return InSecondPhase() ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

// ---------------------------------------------------------------------------------------------
// Events

void cChapter5Game4::SetMapPieceHint(float x, float y) {
    // Points the map piece's hint at the given world point, with a zero second vector.
    if (cHiddenObject* piece = m_manager.Find(MAP_PIECE))
        piece->SetHintTarget(D3DXVECTOR2(x, y), D3DXVECTOR2(0.0f, 0.0f), false, true);
}

void cChapter5Game4::OpenCloseUp() {
    // While the close-up is open, hints point inside it, and the piece belongs to the close-up
    // menu.
    SetMapPieceHint(kMapPieceInside.x, kMapPieceInside.y);
    if (cHiddenObject* piece = m_manager.Find(MAP_PIECE)) piece->SetMenu(MENU_SHADING_CLOSEUP);
    // Forgets any pointer point left from an earlier opening.
    m_lastStroke = Point2{0.0f, 0.0f};
}

void cChapter5Game4::CloseCloseUp() {
    // Undoes OpenCloseUp in the reverse order: the menu first, then the hint point.
    if (cHiddenObject* piece = m_manager.Find(MAP_PIECE)) piece->SetMenu(MENU_CHAPTER5_GAME4);
    SetMapPieceHint(kMapPieceInScene.x, kMapPieceInScene.y);
}

void cChapter5Game4::UseOnPaper() {
    // Without the coal in the profile, a click on the paper spot does nothing.
    if (!ProfileHolds(kCoalIcon)) return;
    iGUIComponent* piece = kScene.Part(MAP_PIECE);
    // Opens the close-up the same way a click on the piece does. Its tag is the value, or the
    // close-up's id when the piece is missing.
    g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, piece, piece ? piece->GetTag() : MENU_SHADING_CLOSEUP);
    // The coal stays at the cursor.
    g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    g_eventQueue.ConsumeEvent(EV_ITEM_RETURNED);
}

// Returns true for each event the shading takes; other ids return false.
bool cChapter5Game4::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_OBJECT_ARRIVED: {
        auto* flight = static_cast<cGUIAnimator*>(data);
        const cHiddenObject* object = ArrivingObject(flight);
        // The map piece's arrival ends the shading for good.
        if (object && object->GetId() == MAP_PIECE) Record().sprogress |= FLAG_MAP_FOUND;
        Arrive(flight);
        return true;
    }
    case EV_CLOSEUP_OPEN: OpenCloseUp(); return true;
    case EV_CLOSEUP_CLOSE: CloseCloseUp(); return true;
    case EV_ITEM_TARGET_CLICK: UseOnPaper(); return true;
    case EV_ITEM_RETURNED: OnEvent(EV_SHADE_SOUND_STOP, nullptr, -1); return true;
    case EV_ISLAND_MAP_HIDDEN: MapHidden(); return true;
    // The stroke's starting point is the mouse position at the press.
    case EV_SHADE_PRESS: m_lastStroke = g_mousePosition; return true;
    // Each hold tick asks for a stroke through a later post, not at once.
    case EV_SHADE_HOLD: m_kit.PostLater(EV_SHADE_STROKE, nullptr, 0); return true;
    case EV_SHADE_STROKE: StrokeRequest(value); return true;
    case EV_SHADE_PAPER_CLICK: PaperClicked(); return true;
    case EV_SHADE_DONE: Done(); return true;
    case EV_SHADE_MAP_DELAY:
        // Only a delay arriving in DONE opens the map; a stale one from another state is dropped.
        if (m_shading == DONE) m_kit.PostSelf(EV_SHADE_MAP_OPEN, nullptr, -1);
        return true;
    case EV_SHADE_MAP_OPEN: OpenMap(); return true;
    case EV_SHADE_PAPER_OFF:
        // Disables the paper hotspot of the close-up, through a temporary handle on that menu.
        cSceneMenu(MENU_SHADING_CLOSEUP).Enable(PAPER, false);
        return true;
    case EV_SHADE_SOUND_STOP: StopRubbing(); return true;
    default: return false;
    }
}

// Runs once per shading: only MAP_SHOWN continues, and moving to PIECE_SENT turns a doubled event
// away.
void cChapter5Game4::MapHidden() {
    if (m_shading != MAP_SHOWN) return;
    m_shading = PIECE_SENT;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // The close-up is hidden before the piece is sent.
    if (gui) gui->HideMenu(MENU_SHADING_CLOSEUP);
    // The map piece is found like any object.
    iGUIComponent* piece = kScene.Part(MAP_PIECE);
    // Posts a click for the piece, so it goes through the same find path as any object and later
    // sets FLAG_MAP_FOUND on arrival.
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, piece, piece ? piece->GetTag() : MENU_SHADING_CLOSEUP);
    // The fader the chapter is fading out stays on top.
    if (gui) {
        // Hiding the fader and showing it again puts it back on top of the menus.
        gui->HideMenu(MENU_FADER);
        gui->ShowMenu(MENU_FADER, false, false);
    }
    // The clock has stood since the map was rubbed clear, with the mouse shut out until the island map
    // came and the HUD's panel off from then on: no screen can have been opened to hold it.
    g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    // The clock runs again and the back button returns, with the tag of the way back to ISS.
    g_eventQueue.PostEvent(EV_BACK_BUTTON_ON, nullptr, TAG_CHAPTER5_BACK_ISS);
}

void cChapter5Game4::UpdateScene() {
    // Each frame of the reveal lifts only texels below the current level. At level 0.5, a texel at
    // alpha 50 becomes trunc(0.5 x 255) = 127, while one at alpha 200 stays 200.
    if (m_reveal.IsRunning()) RaiseMapAlpha(MapPicture(), m_reveal.GetPosition().x);
}

void cChapter5Game4::UnloadScene() {
    // Leaving the scene stops the reveal and sets the shading back to RUBBING, so no reveal
    // carries over to the next visit.
    m_reveal.Stop();
    m_shading = RUBBING;
}

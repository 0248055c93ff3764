/*
 * Builds the second chapter 1 hub: a sky with drifting clouds behind the cabin's three background
 * tiles, swaying curtains, overlays, and two hotspots leading to the word-lock puzzle (game 5) and
 * the jigsaw (game 6). All static content sits in constant tables: picture list, sparkle presets,
 * menu rows, exit rules and one scene descriptor, which the constructor hands to cHubScene. The
 * exit rules keep each hotspot and its sparkles live while its puzzle is unfinished. Once the
 * scene is set up from the saved state, the cloud scroll and both curtain sways are started.
 */
#include "game/chapter1/cChapter1ISS.h"

#include "game/chapter1/Chapter1Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"

using namespace menutables;
using namespace scenerows;

namespace {

using ISS = cChapter1ISS;

// Used as the scene's folder in kDesc, next to the archive name and the kPictures list.
const wchar_t kFolder[] = L"data/chapter1/capcabin/";
// The one particle texture shared by the jigsaw preset and the frame preset.
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";

// In the order Load reads them from the archive.
constexpr PictureRow kPictures[] = {
    {L"back0.png"},    {L"back1.png"},      {L"back2.png"},    {L"sky.png"},
    {L"clouds.png"},   {L"crew0.png"},      {L"capsecret1.png"}, {L"curtain0.png"},
    {L"curtain1.png"}, {L"overlay0.png"},   {L"overlay1.png"}, {L"overlay2.png"},
};

// ---- sparkles ----

// Along the jigsaw exit, at the points of its shape.
const EmitterSpec kJigsawSparkle{kFx1,           {0.0f, 0.0f},     {0.0f, 0.0f},     {0.5f, 1.5f},   {0.02f, 0.03f},
                                 {0.02f, 0.03f}, {-0.001f, 0.001f}, {-0.002f, 0.002f}, {0.4f, 0.3f}, 0.0f,
                                 15,             0,                {0.0f, 1.0f},     {0.0f, 0.0f},   {1.0f, 1.0f},
                                 256,            false};
// Unlike the frame strips, this emitter gets its spawn points from a named section of a shape
// file, not from a spawn area.
const EmitterRow kJigsawSparkleRow{.preset = &kJigsawSparkle,
                                   .shapeFile = L"data/misc/emitters0",
                                   .shapeSection = L"emitter14"};

// Four strips that frame the word-lock exit; they differ in spawn area and origin.
const EmitterSpec kFrameSparkle{kFx1,           {0.0f, 0.0f},     {0.0f, 0.0f},    {0.7f, 1.3f},   {0.015f, 0.02f},
                                {0.03f, 0.04f}, {-0.002f, 0.001f}, {0.002f, 0.005f}, {0.4f, 0.4f}, 0.0f,
                                8,              0,                {0.0f, 1.0f},    {0.0f, 0.0f},   {1.0f, 1.0f},
                                256,            false};
// Every strip shares kFrameSparkle, so only the spawn area and origin change; ownOrigin is set on
// all four.
constexpr EmitterRow FrameStrip(Point area, Point origin) {
    return EmitterRow{.preset = &kFrameSparkle, .spawnArea = area, .origin = origin, .ownOrigin = true};
}
// The top and bottom strips are wide and flat (0.2 by 0.015), the left and right ones narrow and
// tall (0.01 by 0.15), so together the four outline the lock.
const EmitterRow kFrameTop = FrameStrip({0.2f, 0.015f}, {0.1232f, 0.2001f});
const EmitterRow kFrameLeft = FrameStrip({0.01f, 0.15f}, {0.0404f, 0.1328f});
const EmitterRow kFrameRight = FrameStrip({0.01f, 0.15f}, {0.2001f, 0.1289f});
const EmitterRow kFrameBottom = FrameStrip({0.2f, 0.015f}, {0.1251f, 0.0539f});

// ---- the menu ----

// Creation order is draw order: the sky and its clouds lie behind the cabin's three tiles.
const ComponentRow kRows[] = {
    {.base = Unfiltered(Picture(0, 0, L"sky.png", {-0.5158f, 0.3522f}, {1.289f, 1.289f}))},
    {.base = Unfiltered(Picture(ISS::CLOUDS, 0, L"clouds.png", {-0.4677f, 0.3972f}, {1.23f, 1.23f})),
     .states = kRenderScroll},
    Background(10, L"back0.png", 0),
    Background(11, L"back1.png", 1),
    Background(12, L"back2.png", 2),
    {.base = Unfiltered(Picture(ISS::CURTAIN_LEFT, 0, L"curtain0.png", {-0.498f, 0.498f}))},
    {.base = Picture(14, 0, L"overlay0.png", {-0.501f, 0.566f})},
    {.base = Picture(15, 0, L"overlay1.png", {-0.502f, 0.0501f})},
    {.base = Unfiltered(Picture(ISS::CURTAIN_RIGHT, 0, L"curtain1.png", {0.6524f, 0.483f}))},
    {.base = Mirrored(Picture(17, 0, L"overlay0.png", {0.6813f, 0.5562f}))},
    {.base = Picture(18, 0, L"overlay2.png", {0.65f, 0.042f})},
    {.base = Exit(ISS::WORD_LOCK_EXIT, EV_CHAPTER1_GO_GAME5, CHAPTER1_GAME5_INDEX,
                  {0.0096f, 0.2136f, 0.2232f, 0.0654f})},
    {.base = Picture(ISS::WORD_LOCK_DONE_PICTURE, 0, L"capsecret1.png", {0.0635f, 0.1674f})},
    {.base = Picture(ISS::JIGSAW_OPEN_PICTURE, 0, L"crew0.png", {0.0077f, -0.0808f})},
    Emitter(ISS::JIGSAW_SPARKLE, KIND_SHAPE, 0, &kJigsawSparkleRow),
    {.base = Exit(ISS::JIGSAW_EXIT, EV_CHAPTER1_GO_GAME6, CHAPTER1_GAME6_INDEX,
                  {0.0058f, -0.1116f, 0.2136f, -0.1828f})},
    Emitter(22, KIND_PARTICLES, 0, &kFrameTop),
    Emitter(222, KIND_PARTICLES, 0, &kFrameLeft),
    Emitter(2222, KIND_PARTICLES, 0, &kFrameRight),
    Emitter(22222, KIND_PARTICLES, 0, &kFrameBottom),
};

// A way stays open until its puzzle is completed.
const ExitRow kExits[] = {
    {.hotspot = ISS::JIGSAW_EXIT,
     .emitters = Ids(ISS::JIGSAW_SPARKLE),
     .showWhenOpen = Ids(ISS::JIGSAW_OPEN_PICTURE),
     .openWhileAnyUnfinished = Ids(CHAPTER1_GAME6_INDEX)},
    {.hotspot = ISS::WORD_LOCK_EXIT,
     .emitters = Ids(22, 222, 2222, 22222),
     .showWhenClosed = Ids(ISS::WORD_LOCK_DONE_PICTURE),
     .openWhileAnyUnfinished = Ids(CHAPTER1_GAME5_INDEX)},
};

// The constructor and Desc() both use this single object, so the rows, pictures, archive, music,
// HUD mode and back tag all come from here.
constexpr cSceneDesc kDesc{
    .kind = SCENE_SECOND_HUB,
    .chapter = CHAPTER1_INDEX,
    .game = 6,
    .cartridge = CART_CHAPTER1_ISS,
    .menu = MENU_CHAPTER1_ISS,
    .folder = kFolder,
    .archive = L"data/pak/game17.pak",
    .pictures = kPictures,
    .stage = CHAPTER1_ISS_STAGE,
    .panel = 0,
    .hudMode = 2,
    .back = TAG_CHAPTER1_BACK_GAME1,
    .music = {.ambience = SOUND_CHAPTER1_AMBIENCE_BELOW, .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounceSecondHub,
    .rows = kRows,
};

// The clouds drift for longer than anyone stays.
constexpr float kCloudSeconds = 100000.0f;

}  // namespace

// kExits goes to the base together with the descriptor; its rules decide which hotspots, emitters
// and pictures show.
cChapter1ISS::cChapter1ISS() : cHubScene(kDesc, kExits) {}

cChapter1ISS::~cChapter1ISS() = default;

// Gives the same descriptor without needing an instance of the scene.
const cSceneDesc& cChapter1ISS::Desc() { return kDesc; }

// Starts only the animations; which exits are open is left to the exit table handled by the base.
void cChapter1ISS::SetUpFromState() {
    // With a small drift and a duration of kCloudSeconds, the scroll does not end while the scene
    // is open.
    StartScroll(MENU_CHAPTER1_ISS, CLOUDS, D3DXVECTOR2(-0.01f, 0.0f), kCloudSeconds);
    StartSway(MENU_CHAPTER1_ISS, CURTAIN_LEFT, D3DXVECTOR2(-0.4619f, 0.5658f), 0.015f, -0.01f);
    // The right curtain's first amount has the opposite sign of the left curtain's, so the two
    // curtains move as mirror images.
    StartSway(MENU_CHAPTER1_ISS, CURTAIN_RIGHT, D3DXVECTOR2(0.7217f, 0.5774f), -0.0105f, 0.0105f);
}

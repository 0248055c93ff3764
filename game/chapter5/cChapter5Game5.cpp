/*
 * Runs a guessing puzzle: each picture starts hidden, brush strokes placed at the pointer uncover
 * it, and the player types its name. BuildScene loads the brush mask and builds the rows and the
 * answer box. It then resumes the order saved in the progress record, or picks a new one with
 * MAP_ENTRY in slot 0; NextPicture walks the slots downward, so the map entry comes last. Each
 * stroke paints gradually over about a second, fills the answer meter and may charge the HUD's
 * fast-click penalty, and enough strokes unlock a show-answer button. A right name passes through
 * accept, reveal, shake and vanish by self-posted events into ShowNext, which saves the remaining
 * order; naming the last picture opens the island map and completes the game.
 */
#include "game/chapter5/cChapter5Game5.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <new>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/graphics/cFont.h"
#include "engine/gui/cGivenPictures.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cTipInfo.h"
#include "game/play/CursorIds.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/cTaskPanel.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace menutables;
using scenerows::Centred;
using scenerows::Disabled;
using scenerows::Hidden;
using scenerows::Hit;
using scenerows::Picture;
using scenerows::Unfiltered;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Game5";
// Report numbers passed to LogErrorWithEvents, one for each failure below.
const int kLineNoCache = 61;
const int kLineNoMask = 69;
const int kLineNoPictures = 155;
const int kLineFewPictures = 163;
const int kLineNoPictureToShow = 256;
const int kLinePictureNotLoaded = 267;
const int kLinePositionBelow = 1538;
const int kLinePositionAbove = 1543;
const int kLineNoAnswerPicture = 1566;
const int kLineBadOrder = 1590;
const int kLineOrderGap = 1615;

using Game = cChapter5Game5;
constexpr int MENU = MENU_CHAPTER5_GAME5;
constexpr cSceneMenu kScene{MENU};
const wchar_t kFolder[] = L"data/chapter5/game5/";
const wchar_t kArchive[] = L"data/pak/game55.pak";
const wchar_t kNamesArchive[] = L"data/pak/text.pak";
const wchar_t kNamesFile[] = L"data/text/c4s5names.txt";
const wchar_t kBrush[] = L"data/chapter5/game5/brush0.png";

// Stroke alternates the first two sounds, and Accepted plays the third.
constexpr int kSounds[] = {SOUND_GUESS_STROKE, SOUND_GUESS_STROKE_THIRD, SOUND_GUESS_RIGHT};

// In the order Load reads them; only the round backdrop is opaque.
constexpr PictureRow kPictures[] = {
    {L"back0.png"},   {L"back1.png"},     {L"back2.png"},  {L"mapc.png"},    {L"ballbg.png", 23}, {L"border.png"},
    {L"eyes.png"},    {L"star.png"},      {L"spark.png"},  {L"dust.png"},    {L"editbox.png"},    {L"btnborder.png"},
    {L"btn0.png"},    {L"btn1.png"},      {L"btn2.png"},   {L"btn20.png"},   {L"btn21.png"},      {L"btn22.png"},
};

// ---- emitters ----
const EmitterSpec kAmbientDust{L"dust.png", {0.5f, 0.05f}, {0.2434f, -0.5f}, {2.5f, 2.8f}, {0.1f, 0.2f},
                               {0.2f, 0.3f}, {-0.01f, 0.01f}, {0.01f, 0.03f}, {0.2f, 0.7f}, 0.0f, 25, 0,
                               {0.0f, 0.3f}, {1.0f, 1.0f}, {0.4f, 0.6f}, 256, true};
const EmitterSpec kStrokeDust{L"dust.png", {0.15f, 0.15f}, {0.497f, -0.531f}, {0.5f, 1.5f}, {0.1f, 0.2f},
                              {0.2f, 0.3f}, {-0.03f, -0.03f}, {0.03f, 0.03f}, {0.1f, 0.4f}, 0.5f, 0, 50,
                              {0.0f, 0.3f}, {1.0f, 1.0f}, {0.4f, 0.6f}, 256, true};
const EmitterSpec kVanishDust{L"dust.png", {0.2f, 0.2f}, {0.497f, -0.531f}, {0.5f, 1.5f}, {0.1f, 0.2f},
                              {0.2f, 0.3f}, {-0.03f, -0.03f}, {0.03f, 0.03f}, {0.1f, 0.4f}, 0.5f, 0, 50,
                              {1.0f, 1.0f}, {0.0f, 0.5f}, {0.4f, 0.6f}, 256, true};
const EmitterSpec kStrokeSparks{L"spark.png", {0.15f, 0.15f}, {0.0f, 0.0f}, {1.0f, 2.0f}, {0.03f, 0.03f},
                                {0.02f, 0.02f}, {0.01f, -0.01f}, {0.06f, -0.01f}, {0.2f, 0.7f}, 0.0f, 50, 0,
                                {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, false};
const EmitterSpec kVanishSparks{L"spark.png", {0.15f, 0.15f}, {0.0f, 0.0f}, {1.0f, 2.0f}, {0.03f, 0.03f},
                                {0.02f, 0.02f}, {-0.01f, 0.01f}, {0.01f, 0.03f}, {0.2f, 0.7f}, 0.0f, 50, 0,
                                {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, false};
const EmitterSpec kUnlockSparks{L"data/mainmenu/fx1.png", {0.14f, 0.08f}, {0.663f, -0.5167f}, {1.5f, 1.75f},
                                {0.02f, 0.015f}, {0.015f, 0.018f}, {-0.02f, -0.02f}, {0.02f, 0.02f}, {0.2f, 0.8f},
                                0.0f, 15, 0, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256, false};
const EmitterSpec kPenaltyPuff{L"dust.png", {0.0025f, 0.0025f}, {0.0f, -0.01f}, {0.7f, 1.0f}, {0.04f, 0.05f},
                               {0.06f, 0.08f}, {-0.04f, -0.04f}, {0.04f, 0.04f}, {0.5f, 0.5f}, 1.0f, 0, 7,
                               {0.0f, 0.3f}, {1.0f, 1.0f}, {0.4f, 0.6f}, 256, true};
const EmitterSpec kTrailDust{L"dust.png", {0.0025f, 0.0025f}, {0.0f, -0.01f}, {0.7f, 1.0f}, {0.04f, 0.05f},
                             {0.06f, 0.08f}, {-0.027f, -0.027f}, {0.027f, 0.027f}, {0.5f, 0.5f}, 0.0f, 25, 0,
                             {0.0f, 0.3f}, {1.0f, 1.0f}, {0.4f, 0.6f}, 256, true};
const EmitterSpec kTrailSparks{L"spark.png", {0.0025f, 0.0025f}, {0.0f, -0.01f}, {0.5f, 0.9f}, {0.03f, 0.035f},
                               {0.02f, 0.02f}, {-0.027f, -0.027f}, {0.027f, 0.027f}, {0.5f, 0.5f}, 0.0f, 20, 0,
                               {1.0f, 1.0f}, {1.0f, 1.0f}, {0.4f, 0.6f}, 256, false};
// Each row wraps a preset for Particles; rows and presets are namespace statics, so the pointers
// stay valid for the program's life.
const EmitterRow kAmbientDustRow{.preset = &kAmbientDust};
const EmitterRow kStrokeDustRow{.preset = &kStrokeDust};
const EmitterRow kVanishDustRow{.preset = &kVanishDust};
const EmitterRow kStrokeSparksRow{.preset = &kStrokeSparks};
const EmitterRow kVanishSparksRow{.preset = &kVanishSparks};
const EmitterRow kUnlockSparksRow{.preset = &kUnlockSparks};
const EmitterRow kPenaltyPuffRow{.preset = &kPenaltyPuff};
const EmitterRow kTrailDustRow{.preset = &kTrailDust};
const EmitterRow kTrailSparksRow{.preset = &kTrailSparks};

// Builds a KIND_PARTICLES emitter row with its alpha and point filtering set; among these rows
// only the ambient dust asks for point filtering.
ComponentRow Particles(int id, const EmitterRow* row, float alpha, bool pointFilter = false) {
    ComponentRow built = scenerows::Emitter(id, KIND_PARTICLES, 0, row);
    built.base.alpha = alpha;
    built.base.filter = pointFilter;
    return built;
}
// The meter fill and the star are saved rows, and the code calls RestoreState on them before each
// change.
ComponentSpec Saved(ComponentSpec row) {
    row.saved = true;
    return row;
}
// Turns a picture row into a button showing normal, hover and pressed pictures; its click event
// (EV_GUESS_OK or EV_GUESS_SHOW_ANSWER) is handled in OnSceneEvent.
ComponentSpec Button(int id, const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, Point at, int click) {
    ComponentSpec row = Unfiltered(Picture(id, 0, normal, at));
    row.kind = KIND_BUTTON;
    row.pictures = {normal, hover, pressed};
    row.click = click;
    return row;
}

// The round backdrop and its glow, centred on the picture centre by BuildScene.
const std::vector<ComponentRow> kBackdropRows = {
    {.base = Unfiltered(Picture(Game::BACKDROP, 2000, L"ballbg.png", {0.0f, 0.0f}))},
    {.base = Hidden(Picture(Game::GLOW, 2000, L"ballbg.png", {0.0f, 0.0f}))},
};
// After the catalogue, up to the answer box.
const std::vector<ComponentRow> kSceneryRows = {
    {.base = Picture(Game::BORDER, 0, L"border.png", {-0.2646f, 0.4321f})},
    Particles(Game::AMBIENT_DUST, &kAmbientDustRow, 0.8f, true),
    Particles(Game::STROKE_DUST, &kStrokeDustRow, 0.3f),
    Particles(Game::VANISH_DUST, &kVanishDustRow, 0.4f),
    Particles(Game::STROKE_SPARKS, &kStrokeSparksRow, 1.0f),
    Particles(Game::VANISH_SPARKS, &kVanishSparksRow, 1.0f),
    {.base = Disabled({.id = 1, .layer = 1000, .pictures = {L"back0.png"}}), .tile = TILE_THIRDS, .tileIndex = 0},
    {.base = Disabled({.id = 2, .layer = 1000, .pictures = {L"back1.png"}}), .tile = TILE_THIRDS, .tileIndex = 1},
    {.base = Disabled({.id = 3, .layer = 1000, .pictures = {L"back2.png"}}), .tile = TILE_THIRDS, .tileIndex = 2},
    {.base = Picture(Game::MAP_PICTURE, 1000, L"mapc.png", {-0.5937f, 0.332f})},
    {.base = Saved(scenerows::Alpha0(Unfiltered(Picture(Game::STAR, 0, L"star.png", {0.2858f, 0.4648f})))),
     .states = kRenderGlow},
    {.base = Picture(Game::EYES, 0, L"eyes.png", {-0.3531f, 0.5052f})},
};
// After the answer box.
const std::vector<ComponentRow> kControlRows = {
    {.base = Hit(Button(Game::OK_BUTTON, L"btn0.png", L"btn1.png", L"btn2.png", {-0.4686f, -0.4551f}, EV_GUESS_OK),
                 {-0.4205f, -0.4744f, -0.2723f, -0.561f})},
    Particles(Game::UNLOCK_SPARKS, &kUnlockSparksRow, 1.0f),
    {.base = Saved(Disabled([] {
         // The show-answer button starts disabled and faded to 0.4; CountStroke enables it once
         // enough strokes are made, and Accepted fades it back.
         ComponentSpec row = Button(Game::SHOW_ANSWER, L"btn20.png", L"btn21.png", L"btn22.png", {0.5456f, -0.4551f},
                                    EV_GUESS_SHOW_ANSWER);
         row.alpha = 0.4f;
         return row;
     }()))},
    {.base = Saved(Picture(Game::METER_FILL, 0, L"btn20.png", {0.5456f, -0.4551f}))},
    {.base = Picture(Game::METER_FRAME, 0, L"btnborder.png", {0.5514f, -0.4571f})},
    Particles(Game::PENALTY_PUFF, &kPenaltyPuffRow, 0.5f),
    Particles(Game::TRAIL_DUST, &kTrailDustRow, 0.6f),
    Particles(Game::TRAIL_SPARKS, &kTrailSparksRow, 0.55f),
};

// The HUD's posts and the menu shown, the music, then the scene's own start (backdrop, dust, eyes,
// name plate, star).
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE, ANNOUNCE_BACK,  ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_MUSIC, ANNOUNCE_SET_UP};
// Naming the map marks the game and opens the map; the rest waits for the map to close.
constexpr eCompleteStep kCompletion[] = {COMPLETE_MARK,     COMPLETE_MAP_GATE, COMPLETE_INACTIVE,
                                         COMPLETE_PROGRESS, COMPLETE_STAGE,    COMPLETE_SAVE_ALL};

// The scene's common steps (archive, pictures, sounds, music, HUD posts, exit and completion) are
// set by this description passed to cPuzzleScene.
const cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER5_INDEX,
    .game = CHAPTER5_GAME5_INDEX,
    .cartridge = CART_CHAPTER5_GAME5,
    .menu = MENU,
    .folder = kFolder,
    .archive = kArchive,
    .archiveWhole = false,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER5_GAME5_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER5_BACK_ISS,
    // Back to the hub once the interlude hub's three levels are done; else to the interlude hub.
    .exitRule = {.whenDone = EV_CHAPTER5_TO_HUB,
                 .otherwise = EV_CHAPTER5_TO_ISS,
                 .games = Ids(CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX)},
    .music = {.tracks = {300104, 300105, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER5_AMBIENCE_GUESS,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .completion = kCompletion,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .box = {.counterY = -0.235f},
    .taskKey = L"ch4game4task",
};

// The eyes: hidden 1.8 to 3.5 s, 0.25 s in, shown 0.1 s, 0.25 s out, 0.1 s gap.
constexpr cBlinkLoop kEyes[] = {
    {.menu = MENU,
     .component = Game::EYES,
     .events = {EV_GUESS_EYES_FIRST, EV_GUESS_EYES_FIRST + 1, EV_GUESS_EYES_FIRST + 2, EV_GUESS_EYES_FIRST + 3,
                EV_GUESS_EYES_FIRST + 4},
     .waitMin = 1.8f,
     .waitMax = 3.5f,
     .fade = 0.25f,
     .fadeStep = 0.06f,
     .hold = 0.1f,
     .gap = 0.1f},
};

// Top-left corners where the star twinkles.
constexpr Point kStarPoints[9] = {{0.2916f, 0.4513f},  {-0.0587f, 0.4725f}, {-0.0702f, 0.4628f},
                                  {0.2935f, 0.4436f},  {0.3031f, 0.4628f},  {-0.0722f, 0.4725f},
                                  {-0.0414f, 0.4667f}, {0.2742f, 0.4494f},  {0.3108f, 0.4474f}};

// Every id the scene posts to itself or its animators finish with.
constexpr int kOwnIds[] = {EV_GUESS_STROKE,      EV_GUESS_TUTORIAL_TIP, EV_GUESS_ACCEPTED,   EV_GUESS_REVEAL,
                           EV_GUESS_SPARKS_OFF,  EV_GUESS_OVERLAY_FADED, EV_GUESS_NEXT,      EV_GUESS_OPEN_MAP,
                           EV_GUESS_ACCEPT_SHOWN, EV_GUESS_OK,           EV_GUESS_TEXT_COLOUR, EV_GUESS_STAR,
                           EV_GUESS_STAR_DONE,   EV_GUESS_SHOW_ANSWER,  EV_GUESS_SHAKE,      EV_GUESS_PENALTY_END,
                           EV_CURSOR_AUTO_MOVE};

// The answer text's usual colour, and the colour a wrong answer shows for 0.25 s until
// EV_GUESS_TEXT_COLOUR restores the usual one.
constexpr int kNormalColour[3] = {92, 99, 220};
constexpr int kWrongColour[3] = {164, 22, 22};
// The offset from the pointer at which the cursor trail and the penalty puff emit.
const D3DXVECTOR2 kCursorTrailOffset(0.012f, -0.024f);
// The world point where the vanishing picture's dust and sparks burst.
const D3DXVECTOR2 kVanishPoint(0.2088f, -0.0414f);
constexpr int kPictureFormat = 21;
constexpr int kAnswerFont = 103054;

// The shake's previous step: the scene is one of a kind, and its shake the only one running.
Game::ShakeState g_shakeState;

// The shake moves layers 2000 to 2010, which hold the backdrop and glow built at layer 2000, every
// 0.05 for SHAKE_SECONDS; each step comes from ShakeAt with the file-wide state.
const ShakeDesc kShake{.minLayer = 2000,
                       .maxLayer = 2010,
                       .duration = Game::SHAKE_SECONDS,
                       .period = 0.05f,
                       .tickEvent = EV_GUESS_SHAKE_TICK,
                       .finalEvent = EV_GUESS_SHAKE_DONE,
                       .step = [](float progress) { return cChapter5Game5::ShakeAt(progress, g_shakeState); }};

// The play order lives in the progress record's activeItems as numbers below MAX_PICTURES;
// ReadOrder and SaveOrder both go through this codec.
constexpr cRecordCodec<int, 1> kOrderCodec = NumberCodec<Game::MAX_PICTURES>(&cGameProgress::activeItems);

}  // namespace

// A function-local static, so the stroke sound's 1-2-3 cycle starts at 1 on first use and carries
// over between pictures and games.
int& cChapter5Game5::StrokeSoundCounter() {
    static int counter = 1;
    return counter;
}

// ---------------------------------------------------------------------------------------------
// Construction and Load

cChapter5Game5::cChapter5Game5() : cPuzzleScene(kDesc) {
    // -1 marks an empty slot in the play order.
    m_playOrder.fill(-1);
    // An allocation failure is reported and ends construction early: after a failed cache the mask
    // is not made, and after either failure the names are not loaded.
    m_cache.reset(new (std::nothrow) uint8_t[CACHE_BYTES]);
    if (!m_cache) {
        LogErrorWithEvents(kModule, kLineNoCache);
        return;
    }
    m_mask.reset(new (std::nothrow) uint8_t[BRUSH_SIDE * BRUSH_SIDE]);
    if (!m_mask) {
        LogErrorWithEvents(kModule, kLineNoMask);
        return;
    }
    // The mask starts all zero until LoadBrushMask fills it.
    std::fill(m_mask.get(), m_mask.get() + BRUSH_SIDE * BRUSH_SIDE, uint8_t{0});
    // The names come from the text archive; the selection goes back to none afterwards, so later
    // loads do not read from it.
    g_pakFileManager.SelectPAK(kNamesArchive, false);
    m_names.Load(kNamesFile);
    g_pakFileManager.SelectPAK(nullptr, false);
}

cChapter5Game5::~cChapter5Game5() = default;

D3DXVECTOR2 cChapter5Game5::ScenePointToWorld(int x, int y) { return ScenePixelToWorld(x, y); }

cEditbox* cChapter5Game5::AnswerBox() const { return dynamic_cast<cEditbox*>(kScene.Part(ANSWER_BOX)); }

void cChapter5Game5::BuildScene() {
    // Registers with the kit every event the scene posts to itself, plus the shake's tick and
    // final events, which kOwnIds leaves out.
    for (int id : kOwnIds) m_kit.Own(id);
    m_kit.Own(EV_GUESS_SHAKE_TICK);
    m_kit.Own(EV_GUESS_SHAKE_DONE);
    m_eyes.Init(m_kit, kEyes);
    // The picture centre is fixed in scene pixels and turned into world units; the backdrop, the
    // glow and every picture are centred on it.
    m_pictureCentre = ScenePointToWorld(379, 331);
    // BuildScene can run again after UnloadScene, so every per-game member starts over here.
    m_pictureCount = 0;
    for (cPictureEntry& entry : m_pictures) entry.Clear();
    m_playOrder.fill(-1);
    m_playPosition = -1;
    m_hasOrder = false;
    m_cacheWidth = m_cacheHeight = 0;
    m_brushTexture = nullptr;

    // The brush's strengths are copied and its picture let go at once.
    {
        cTextureList brush;
        g_pakFileManager.SelectPAK(kArchive, false);
        brush.Load(kBrush, kPictureFormat);
        g_pakFileManager.SelectPAK(nullptr, false);
        // LoadBrushMask must run before ReleaseAll, while the brush texture is still held by the
        // local list.
        LoadBrushMask(brush.Find(kBrush));
        brush.ReleaseAll();
    }

    const cSceneBuilder builder(kFolder, nullptr);
    builder.Build(MENU, kBackdropRows);
    for (int id : {BACKDROP, GLOW}) {
        if (iGUIComponent* c = kScene.Part(id)) c->SetCenter(m_pictureCentre);
    }
    if (iGUIComponent* glow = kScene.Part(GLOW)) {
        // The glow is made 10% bigger than its picture around the same centre.
        glow->SetSizeKeepCenter(glow->GetSize() * 1.1f);
        glow->SetFilter(1);
    }
    BuildCatalogue();
    builder.Build(MENU, kSceneryRows);

    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // With no GUI manager the answer box is not made; AnswerBox then returns null, and its callers
    // test for that.
    if (cEditbox* box = gui ? gui->AddEditbox(MENU) : nullptr) {
        cGivenPictures given;
        cTexture* background = given.Of(L"data/chapter5/game5/editbox.png");
        box->Init(0, ANSWER_BOX, background, D3DXVECTOR2(-0.4263f, -0.459f),
                  GetTextureWorldSize(cGivenPictures::Shown(background)), D3DXVECTOR2(0.32f, 0.53f),
                  cFont::FindById(kAnswerFont), 0, L"");
        given.LetGo(box);
        cText* text = box->GetTextPart();
        text->SetColor255(0, 0, 0);
        text->SetColor255(kNormalColour[0], kNormalColour[1], kNormalColour[2]);
        text->SetScaleOnResize(false);
        text->SetSize(1.0f, 0.2f);
        box->SetMaxLength(ANSWER_MAX_LENGTH);
        box->SetFilter(1);
        box->SetCapitalize(1);
        box->SetTag(ANSWER_BOX);
    }
    builder.Build(MENU, kControlRows);

    // The meter starts full. RestoreOrder resumes a saved order or picks a new one, and
    // NextPicture then steps to the first picture to play.
    SetAnswerMeter(1.0f);
    RestoreOrder();
    NextPicture();
}

void cChapter5Game5::UnloadScene() {
    for (cPictureEntry& entry : m_pictures) {
        entry.Clear();
        // The overlay goes with the menu the kit deletes next.
        entry.overlay = nullptr;
    }
    // With the count at 0, no lookup by the current picture finds an entry until BuildScene fills
    // the catalogue again.
    m_pictureCount = 0;
    m_brushTexture = nullptr;
    m_stroking = false;
    m_revealing = false;
}

// ---------------------------------------------------------------------------------------------
// Activate and Update

void cChapter5Game5::ResetMembers() {
    // Clears the per-session flags and the shake's previous step; the picture order and counts are
    // set by BuildScene.
    m_inputAllowed = true;
    m_penaltyMoves = 0;
    m_cursorWandering = false;
    m_meterIdle = true;
    m_freeStroke = true;
    // Resetting the file-wide state keeps the last shake's final step out of the next shake's
    // averaging.
    g_shakeState = ShakeState{};
    m_revealEffectsStarted = false;
    m_stroking = false;
    m_revealing = false;
}

void cChapter5Game5::SetUpFromState() {
    // One turn a minute.
    if (iGUIComponent* backdrop = kScene.Part(BACKDROP)) backdrop->GetAnimator()->RotateBy(1256.637f, 12000.0f, -1, 0);
    kScene.Sparkle(AMBIENT_DUST, true);
    m_eyes.Start();
    g_eventQueue.PostEvent(EV_NAME_PLATE_FADE_OUT, nullptr, -1);
    // StarStep starts the star's twinkle, which then repeats by itself through EV_GUESS_STAR_DONE
    // and EV_GUESS_STAR.
    StarStep();
}

void cChapter5Game5::UpdateScene() {
    // While the penalty moves the cursor, both trail emitters follow the pointer each frame.
    if (m_cursorWandering) {
        const D3DXVECTOR2 at = D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y) + kCursorTrailOffset;
        for (int id : {TRAIL_SPARKS, TRAIL_DUST}) {
            if (cParticleEmitter* trail = kScene.Emitter(id)) {
                trail->SetEmitPosition(at);
                trail->Emit();
            }
        }
    }
    // The meter drains from full to empty over 4 s of the meter timer (elapsed × 0.25 reaching 1),
    // eased; after that it rests empty.
    if (!m_meterIdle) {
        m_meterTimer.Update();
        float t = EaseValue(m_meterTimer.GetElapsed() * 0.25f, EASE_CUBIC_IN_OUT, 1.0f);
        if (t >= 1.0f) {
            m_meterIdle = true;
            t = 1.0f;
        }
        SetAnswerMeter(1.0f - t);
    }
    // The answer box takes focus again every frame, so typing always goes to it.
    if (cEditbox* box = AnswerBox()) box->SetFocus(true);
    UpdateReveal();
    UpdateStroke();
}

// Works in ticks: frame times add up until they pass 0.025 s, so the texture is touched at most
// about 40 times a second; v is the share of REVEAL_SECONDS gone.
void cChapter5Game5::UpdateReveal() {
    if (!m_revealing) return;
    m_revealTimer.Update();
    m_revealAccumulator += m_revealTimer.GetFrameTime();
    if (m_revealAccumulator <= 0.025f) return;
    m_revealAccumulator = 0.0f;
    float v = m_revealTimer.GetElapsed() * (1.0f / REVEAL_SECONDS);
    const int entry = GetCurrentPicture();
    cPictureEntry* current = entry >= 0 && entry < m_pictureCount ? &m_pictures[static_cast<size_t>(entry)] : nullptr;
    // The first tick with time gone shows the overlay and the glow, fades both up to 0.4 and
    // starts the shake, once for each reveal.
    if (v > 0.0f && !m_revealEffectsStarted) {
        m_revealEffectsStarted = true;
        if (current && current->overlay) {
            current->overlay->SetVisible(true);
            current->overlay->SetAlpha(0.0f);
            current->overlay->GetAnimator()->ScaleBy(D3DXVECTOR2(1.15f, 1.15f), 1.0f, -1, 0, 0.01f);
            current->overlay->GetAnimator()->FadeAlpha(0.0f, 0.4f, 0.5f, -1, 0, 0.0f);
        }
        if (iGUIComponent* glow = kScene.Part(GLOW)) {
            glow->SetVisible(true);
            glow->SetAlpha(0.0f);
            glow->GetAnimator()->FadeAlpha(0.0f, 0.4f, 0.5f, -1, 0, 0.0f);
            const iGUIComponent* backdrop = kScene.Part(BACKDROP);
            // The glow is turned 0.1 past the backdrop's current rotation.
            glow->SetRotation((backdrop ? backdrop->GetRotation() : 0.0f) + 0.1f);
        }
        OnEvent(EV_GUESS_SHAKE, nullptr, -1);
    }
    // On the last tick v is held at 1 and the reveal stops.
    if (v >= 1.0f) {
        m_revealing = false;
        m_revealEffectsStarted = false;
        v = 1.0f;
    }
    RaiseAlphaFloor(CurrentTexture(), v);
}

// Uses the same tick scheme as UpdateReveal at 0.05 s; a stroke's paint grows over 1 s of the
// stroke timer, eased by EASE_SQRT, and its sparks stop at the end.
void cChapter5Game5::UpdateStroke() {
    if (!m_stroking) return;
    m_strokeTimer.Update();
    m_strokeAccumulator += m_strokeTimer.GetFrameTime();
    if (m_strokeAccumulator <= 0.05f) return;
    m_strokeAccumulator = 0.0f;
    float v = m_strokeTimer.GetElapsed();
    if (v >= 1.0f) {
        m_stroking = false;
        v = 1.0f;
        kScene.Sparkle(STROKE_SPARKS, false);
    }
    // Paints into the texture PlaceBrush chose when the stroke began, so the square stays on that
    // picture for the whole stroke.
    PaintBrush(m_brushTexture, m_brushSquare, EaseValue(v, EASE_SQRT, 1.0f));
}

// Null when the position leads to no valid entry or when the picture is not a cImage.
cTexture* cChapter5Game5::CurrentTexture() const {
    const int entry = GetCurrentPicture();
    if (entry < 0 || entry >= m_pictureCount) return nullptr;
    const auto* image = dynamic_cast<const cImage*>(m_pictures[static_cast<size_t>(entry)].picture);
    return image ? image->GetTexture() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The answer meter and the play order

void cChapter5Game5::SetAnswerMeter(float fraction) {
    // The fill goes back to its saved full size, its width is then cut to the fraction MeterWidth
    // gives, and corners 2 and 3 get U = w, so the picture is cropped along with the part instead
    // of squeezed.
    iGUIComponent* fill = kScene.Part(METER_FILL);
    if (!fill) return;
    const float w = MeterWidth(fraction);
    fill->RestoreState();
    const D3DXVECTOR2 full = fill->GetSize();
    fill->SetSize(w * full.x, full.y);
    fill->GetAnimator()->ResetUV();
    for (int corner : {2, 3}) {
        D3DXVECTOR2 uv = fill->GetCornerUV(corner);
        uv.x = w;
        fill->SetCornerUV(corner, uv);
    }
}

// Bad entries (at or past pictureCount, or repeats) are each dropped with a report. A list longer
// than GAME_PICTURES, or one not starting with MAP_ENTRY, is thrown away whole, and an empty
// result means a new game. With 20 pictures, stored MAP_ENTRY, 5, 5, 99 becomes MAP_ENTRY, 5.
std::vector<int> cChapter5Game5::ReadOrder(const cGameProgress& record, int pictureCount) {
    // Entries the catalogue lacks, and repeats, are dropped; what is left must still be a game.
    std::vector<int> order;
    for (int entry : kOrderCodec.Read(record, kModule, kLineBadOrder)) {
        if (entry >= pictureCount || std::find(order.begin(), order.end(), entry) != order.end()) {
            LogErrorWithEvents(kModule, kLineBadOrder);
            continue;
        }
        order.push_back(entry);
    }
    if (!order.empty() && (order.size() > static_cast<size_t>(GAME_PICTURES) || order.front() != MAP_ENTRY)) {
        LogErrorWithEvents(kModule, kLineBadOrder);
        order.clear();
    }
    return order;
}

// A saved order leaves m_playPosition at its length, one past the last entry; NextPicture finds -1
// there, steps down, and so makes the last saved entry current.
void cChapter5Game5::RestoreOrder() {
    const std::vector<int> order = ReadOrder(Record(), m_pictureCount);
    if (order.empty()) {
        PickPictureOrder();
        // m_freshGame marks a newly picked game, which earns the free first stroke and the
        // tutorial tip.
        m_freshGame = true;
        return;
    }
    m_freshGame = false;
    m_playOrder.fill(-1);
    m_playPosition = 0;
    for (int entry : order) m_playOrder[static_cast<size_t>(m_playPosition++)] = entry;
    m_hasOrder = true;
}

void cChapter5Game5::PickPictureOrder() {
    m_hasOrder = false;
    if (m_pictureCount <= 0) {
        LogErrorWithEvents(kModule, kLineNoPictures);
        return;
    }
    // Fills GAME_PICTURES slots, with MAP_ENTRY first and then distinct random entries drawn from
    // the catalogue without entry 0. The position starts at GAME_PICTURES, past the last slot, so
    // the first NextPicture shows slot GAME_PICTURES − 1 and the map comes last.
    m_playPosition = GAME_PICTURES;
    // Too few pictures for a game leaves no order and the position at -1, so NextPicture then
    // shows nothing.
    if (m_pictureCount < GAME_PICTURES) {
        LogErrorWithEvents(kModule, kLineFewPictures);
        m_playPosition = -1;
        return;
    }
    std::vector<int> pool;
    for (int i = 1; i < m_pictureCount; ++i) pool.push_back(i);
    m_playOrder.fill(-1);
    m_playOrder[0] = MAP_ENTRY;
    for (int k = 1; k < GAME_PICTURES; ++k) {
        // Each pick is removed from the pool, so no entry repeats.
        const size_t r = static_cast<size_t>(rand()) % pool.size();
        m_playOrder[static_cast<size_t>(k)] = pool[r];
        pool.erase(pool.begin() + static_cast<ptrdiff_t>(r));
    }
    m_hasOrder = true;
}

void cChapter5Game5::SaveOrder() {
    std::vector<int> order;
    // Saves slots 0 through the current position, which are the pictures still to play including
    // the one shown; an empty slot ends the list there with a report. At position -1, after the
    // last picture, an empty list is saved, and the next RestoreOrder then picks a new game.
    for (int k = 0; k <= m_playPosition && k < MAX_PICTURES; ++k) {
        const int entry = m_playOrder[static_cast<size_t>(k)];
        if (entry < 0) {
            LogErrorWithEvents(kModule, kLineOrderGap);
            break;
        }
        order.push_back(entry);
    }
    kOrderCodec.Write(Record(), order);
}

// An out-of-range position is reported and answers entry 0; within range the slot may still hold
// -1, which callers test for.
int cChapter5Game5::GetCurrentPicture() const {
    if (m_playPosition < 0) {
        LogErrorWithEvents(kModule, kLinePositionBelow);
        return 0;
    }
    if (m_playPosition >= MAX_PICTURES) {
        LogErrorWithEvents(kModule, kLinePositionAbove);
        return 0;
    }
    return m_playOrder[static_cast<size_t>(m_playPosition)];
}

// Hides the picture leaving, frees its textures, steps the position down one and loads the next
// picture; reaching -1 means every picture has been named, and the game is marked complete in the
// profile.
void cChapter5Game5::NextPicture() {
    // Without an order (a catalogue too short for a game) there is nothing to show.
    if (!m_hasOrder || m_playPosition < 0) return;
    m_inputAllowed = true;
    m_freeStroke = true;
    m_strokes = 0;
    if (m_playPosition < MAX_PICTURES) {
        const int leaving = m_playOrder[static_cast<size_t>(m_playPosition)];
        if (leaving >= 0 && leaving < m_pictureCount) {
            cPictureEntry& entry = m_pictures[static_cast<size_t>(leaving)];
            for (iGUIComponent* c : {entry.picture, entry.overlay}) {
                if (!c) continue;
                c->SetEnabled(false);
                c->SetVisible(false);
                c->GetAnimator()->StopAll();
                // The leaving image is pointed at g_nullTexture before its textures are released,
                // so it holds no pointer to a freed texture.
                if (auto* image = dynamic_cast<cImage*>(c)) image->SetTexture(&g_nullTexture);
            }
            entry.textures.ReleaseAll();
        }
    }
    --m_playPosition;
    // The task panel's counter is rebuilt on every step, including the last.
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
    if (m_playPosition < 0) {
        if (cPlayerProfile* profile = CurrentProfile()) profile->SetGameCompleted(CHAPTER5_INDEX, CHAPTER5_GAME5_INDEX);
        return;
    }
    const int index = m_playOrder[static_cast<size_t>(m_playPosition)];
    if (index < 0 || index >= m_pictureCount || !m_pictures[static_cast<size_t>(index)].picture) {
        LogErrorWithEvents(kModule, kLineNoPictureToShow);
        return;
    }
    cPictureEntry& entry = m_pictures[static_cast<size_t>(index)];
    g_pakFileManager.SelectPAK(kArchive, false);
    // A picture's textures are loaded only while it is in play, from the game's archive.
    const bool loaded = entry.textures.Load(entry.path, kPictureFormat);
    g_pakFileManager.SelectPAK(nullptr, false);
    if (!loaded) {
        LogErrorWithEvents(kModule, kLinePictureNotLoaded);
        return;
    }
    cTexture* given = cGivenPictures::FindIn(entry.textures, entry.path);
    cTexture* texture = cGivenPictures::Shown(given);
    const D3DXVECTOR2 size = GetTextureWorldSize(texture);
    const D3DXVECTOR2 above = m_pictureCentre + D3DXVECTOR2(0.0f, 0.01f);
    const D3DXVECTOR2 below = m_pictureCentre - D3DXVECTOR2(0.0f, 0.01f);
    for (iGUIComponent* c : {entry.picture, entry.overlay}) {
        if (!c) continue;
        cGivenPictures::Give(dynamic_cast<cImage*>(c), given);
        c->SetSize(size.x, size.y);
        c->SetCenter(m_pictureCentre);
        // The picture bobs gently while it is in play.
        c->GetAnimator()->MoveFromTo(above, below, 10000.0f, -1, EASE_WOBBLE, true, 0.0f);
    }
    // Only the picture takes clicks; the overlay stays hidden until UpdateReveal's first tick
    // shows it.
    entry.picture->SetEnabled(true);
    entry.picture->SetVisible(true);
    if (entry.overlay) {
        entry.overlay->SetEnabled(false);
        entry.overlay->SetVisible(false);
    }
    // The new picture starts hidden, and the strokes then uncover it.
    HidePictureAlpha(texture);
}

// ---------------------------------------------------------------------------------------------
// Strokes and their price

void cChapter5Game5::PlaceBrush(iGUIComponent* picture) {
    // Turns the pointer and the picture's corner into pixels; the static PlaceBrush then works out
    // the brush square inside the texture's texel size from them.
    const auto* image = dynamic_cast<const cImage*>(picture);
    cTexture* texture = image ? image->GetTexture() : nullptr;
    if (!texture) return;
    const D3DXVECTOR2 texels = texture->GetPixelSize();
    // Both points in back-buffer pixels, whatever the window's scale: the pointer is the frame's.
    const D3DXVECTOR2 cursor = WorldToPixel(g_mousePosition.x, g_mousePosition.y);
    const D3DXVECTOR2 corner = WorldToPixel(picture->GetPosition().x, picture->GetPosition().y);
    m_brushSquare = PlaceBrush(static_cast<int>(cursor.x), static_cast<int>(cursor.y), corner.x, corner.y,
                               static_cast<int>(texels.x), static_cast<int>(texels.y));
    // The texture is kept with the square, so UpdateStroke paints the same picture for the whole
    // stroke.
    m_brushTexture = texture;
}

// Fills the meter by the share of STROKES_TO_UNLOCK made, capped at full; if STROKES_TO_UNLOCK
// were 4, the second stroke would show half. At full, the show-answer button comes on with sparks
// and the fill goes clear.
void cChapter5Game5::CountStroke(int strokes) {
    // Stops the timed drain LevelShown started, so from here the strokes drive the meter.
    m_meterIdle = true;
    const float fraction = static_cast<float>(strokes) / static_cast<float>(STROKES_TO_UNLOCK);
    SetAnswerMeter(std::min(fraction, 1.0f));
    if (fraction < 1.0f) return;
    kScene.Sparkle(UNLOCK_SPARKS, true);
    if (iGUIComponent* reveal = kScene.Part(SHOW_ANSWER)) {
        reveal->SetEnabled(true);
        reveal->SetAlpha(1.0f);
    }
    kScene.SetAlpha(METER_FILL, 0.0f);
}

void cChapter5Game5::Stroke(iGUIComponent* picture) {
    const int entry = GetCurrentPicture();
    // A stale click (a picture no longer in play) counts nothing.
    if (entry < 0 || entry >= m_pictureCount || picture != m_pictures[static_cast<size_t>(entry)].picture) return;
    const D3DXVECTOR2 pointer(g_mousePosition.x, g_mousePosition.y);
    const D3DXVECTOR2 offset = pointer - m_pictureCentre;
    // Strokes count only within STROKE_REACH of the picture centre, and only while no stroke or
    // reveal is running.
    if (std::sqrt(offset.x * offset.x + offset.y * offset.y) > STROKE_REACH || m_stroking || m_revealing) return;

    ++m_strokes;
    CountStroke(m_strokes);
    PlaceBrush(picture);
    m_stroking = true;
    if (cParticleEmitter* dust = kScene.Emitter(STROKE_DUST)) {
        dust->SetEmitPosition(pointer);
        dust->Emit();
    }
    if (cParticleEmitter* sparks = kScene.Emitter(STROKE_SPARKS)) {
        sparks->SetEmitPosition(pointer);
        sparks->Start();
    }
    m_strokeTimer.Reset();
    m_strokeAccumulator = 0.0f;

    // The counter runs 1, 2, 3, 1, …, so every third stroke plays the third-stroke sound.
    int& counter = StrokeSoundCounter();
    RestartSfx(counter % 3 == 0 ? SOUND_GUESS_STROKE_THIRD : SOUND_GUESS_STROKE, 1.0f);
    counter = counter >= 3 ? 1 : counter + 1;
    // The charge comes after the stroke has started, so even a penalized stroke paints.
    ChargeStroke();
}

// In survivor play (not relaxed) on a fresh game, the first stroke is free: it pauses the clock,
// blocks input and posts the tip for 1.5 s later. After that, survivor play sets the penalty
// target, and every stroke except a picture's first, plus every relaxed stroke, fires the
// fast-click penalty.
void cChapter5Game5::ChargeStroke() {
    cPlayerProfile* profile = CurrentProfile();
    const bool relaxed = profile && profile->IsRelaxed();
    if (!relaxed && m_freshGame) {
        // The first stroke of a new survivor game is free and brings the tutorial tip.
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        m_kit.PostSelf(EV_GUESS_TUTORIAL_TIP, nullptr, 0, 1.5f);
        m_kit.BlockInput();
        m_freeStroke = false;
        return;
    }
    if (!relaxed) g_eventQueue.PostEvent(EV_SET_PENALTY_TARGET, nullptr, SURVIVOR_PENALTY_SECONDS);
    if (!m_freeStroke || relaxed) {
        // The HUD's fast-click penalty at once, without its first-time warning.
        const bool warning = profile ? profile->antiPhishingWarning : false;
        if (profile) profile->antiPhishingWarning = true;
        g_eventQueue.PostEvent(EV_SET_PENALTY_TIME, nullptr, 1);
        g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, 100);
        if (profile) profile->antiPhishingWarning = warning;
    }
    m_freeStroke = false;
}

// Runs after each automatic cursor move. While fewer moves than strokes are done, it fades the
// cursor and queues another move, so the cursor wanders once per stroke; after that, input returns
// unless an accepted answer cleared m_inputAllowed, and a puff marks the cursor.
void cChapter5Game5::PenaltyMoveDone() {
    if (m_penaltyMoves < m_strokes) {
        g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, 10);
        m_kit.PostLater(EV_CURSOR_AUTO_MOVE, nullptr, -1);
        m_kit.BlockInput();
        ++m_penaltyMoves;
    } else {
        if (m_inputAllowed) m_kit.UnblockInput();
        else m_kit.BlockInput();
        m_penaltyMoves = 0;
        if (cParticleEmitter* puff = kScene.Emitter(PENALTY_PUFF)) {
            puff->SetEmitPosition(D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y) + kCursorTrailOffset);
            puff->Emit();
        }
    }
    m_cursorWandering = false;
}

void cChapter5Game5::PenaltyCut() {
    // At 100 moves the next finished move ends the penalty, unless more than 100 strokes were
    // counted.
    m_penaltyMoves = 100;
    m_cursorWandering = false;
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, 100);
}

void cChapter5Game5::TutorialTip() {
    // Runs only once per fresh game; clearing m_freshGame also makes the later strokes chargeable
    // in ChargeStroke.
    if (!m_freshGame) return;
    m_freshGame = false;
    m_kit.UnblockInput();
    const wchar_t* text = g_dialogsText.Find(L"stage44dialog0");
    if (!text || !*text) {
        // No tip will close: the clock the first stroke paused runs again now. No screen can hold it:
        // the stroke shut the mouse out, and with it the HUD's panel and Escape, until this moment.
        g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
        return;
    }
    cTipInfo tip;
    tip.height = 125;
    tip.ornamentLayout = 2;
    tip.atCursor = false;
    tip.text = text;
    g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
}

// ---------------------------------------------------------------------------------------------
// The answer

void cChapter5Game5::SetAnswerControls(bool on) {
    // On means enabled at full alpha; off means disabled and faded to 0.4.
    for (int id : {ANSWER_BOX, OK_BUTTON}) {
        if (iGUIComponent* c = kScene.Part(id)) {
            c->SetEnabled(on);
            c->SetAlpha(on ? 1.0f : 0.4f);
        }
    }
}

void cChapter5Game5::CheckAnswer() {
    cEditbox* box = AnswerBox();
    // While a named picture is revealed the answer is closed: a second Enter names nothing again.
    if (!box || !box->IsEnabled() || m_revealing) return;
    const wchar_t* text = box->GetText();
    if (!text) return;
    const int entry = GetCurrentPicture();
    if (entry < 0 || entry >= m_pictureCount || !m_pictures[static_cast<size_t>(entry)].picture) {
        LogErrorWithEvents(kModule, kLineNoAnswerPicture);
        return;
    }
    // A match accepts the picture and closes the answer. If the penalty cursor is still wandering,
    // it is cut short, and input stays blocked when it stops.
    if (MatchName(text, entry)) {
        AcceptAnswer(m_pictures[static_cast<size_t>(entry)]);
        SetAnswerControls(false);
        if (m_cursorWandering) {
            m_inputAllowed = false;
            m_kit.PostSelf(EV_GUESS_PENALTY_END, nullptr, -1);
        }
        return;
    }
    // A wrong name turns the text red for 0.25 s, and the box keeps the text.
    box->GetTextPart()->SetColor255(kWrongColour[0], kWrongColour[1], kWrongColour[2]);
    m_kit.PostSelf(EV_GUESS_TEXT_COLOUR, nullptr, 0, 0.25f);
}

// The accept goes through the kit with the picture and its tag. The box is cleared only when the
// name was typed; after ShowAnswer cleared m_answerTyped the shown name stays, and the flag goes
// back to true.
void cChapter5Game5::AcceptAnswer(cPictureEntry& entry) {
    m_kit.PostSelf(EV_GUESS_ACCEPTED, entry.picture, entry.picture ? entry.picture->GetTag() : -1);
    if (m_answerTyped) {
        if (cEditbox* box = AnswerBox()) box->Clear();
    }
    m_answerTyped = true;
}

// Closes the show-answer button and the meter, and blocks input until ShowNext; on the last
// picture (position 0) the meter is hidden instead of emptied.
void cChapter5Game5::Accepted(iGUIComponent* picture, int tag) {
    if (iGUIComponent* reveal = kScene.Part(SHOW_ANSWER)) {
        reveal->SetEnabled(false);
        reveal->SetAlpha(0.4f);
    }
    kScene.SetAlpha(METER_FILL, 1.0f);
    kScene.Sparkle(UNLOCK_SPARKS, false);
    if (m_playPosition == 0) {
        kScene.Show(METER_FILL, false);
    } else {
        SetAnswerMeter(0.0f);
    }
    // The meter rests from now on: a drain still running would fill it again.
    m_meterIdle = true;
    m_strokes = 0;
    m_stroking = false;
    m_kit.BlockInput();
    m_kit.PostLater(EV_GUESS_REVEAL, picture, tag);
    RestartSfx(SOUND_GUESS_RIGHT, 1.0f);
}

// Starts the timed reveal UpdateReveal runs, with a slow grow of the picture, and pauses the clock
// until ShowNext resumes it.
void cChapter5Game5::Reveal(iGUIComponent* picture) {
    if (picture) picture->GetAnimator()->ScaleBy(D3DXVECTOR2(1.1f, 1.1f), 2.0f, -1, EASE_CUBIC_IN_OUT, 0.01f);
    m_revealing = true;
    m_revealEffectsStarted = false;
    m_revealTimer.Reset();
    m_revealAccumulator = 0.0f;
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
}

// z combines the eased progress with a sine lifted into [0, 1], and both the offsets and the scale
// jitter shrink by 1 − z. At progress 0.75 the sine is -1, so z is 0 and the full ±0.00275 offset
// applies.
ShakeStep cChapter5Game5::ShakeAt(float progress, ShakeState& state) {
    const float e = EaseValue(progress, EASE_CUBIC_IN_OUT, 1.0f);
    const float z = e * (std::sin(6.2831853f * progress) + 1.0f) / 2.0f;
    float dx = RandomFloat(-0.00275f, 0.00275f) * (1.0f - z);
    float dy = RandomFloat(-0.00275f, 0.00275f) * (1.0f - z);
    const float grow = 1.0f + RandomFloat(-0.01f, 0.01f) * (1.0f - z);
    float scale = grow * grow;
    // Each step is averaged with the previous one, except the first after a reset; a fresh dx of
    // 0.002 after 0.001 becomes 0.0015.
    if (state.first) {
        state.first = false;
    } else {
        dx = (dx + state.dx) * 0.5f;
        dy = (dy + state.dy) * 0.5f;
        scale = (scale + state.scale) * 0.5f;
    }
    state.dx = dx;
    state.dy = dy;
    state.scale = scale;
    return ShakeStep{scale, D3DXVECTOR2(dx, dy)};
}

void cChapter5Game5::ShakeStarts() {
    m_shake.Start(m_kit, kShake);
    // On the last picture (position 0), the island map opens 1.5 s into the shake, and the same
    // event completes the game.
    if (m_playPosition == 0) m_kit.PostSelf(EV_GUESS_OPEN_MAP, nullptr, 0, 1.5f);
}

// Shrinks and fades the picture and the overlay, fades the glow, and bursts dust and sparks at the
// vanish point. The overlay's fade ends with EV_GUESS_OVERLAY_FADED (posted directly when there is
// no overlay), which leads 0.25 s later to ShowNext.
void cChapter5Game5::ShakeDone() {
    const int entry = GetCurrentPicture();
    if (entry < 0 || entry >= m_pictureCount) return;
    const cPictureEntry& current = m_pictures[static_cast<size_t>(entry)];
    for (iGUIComponent* c : {current.picture, current.overlay})
        if (c) c->GetAnimator()->ScaleBy(D3DXVECTOR2(0.01f, 0.01f), 0.13f, -1, EASE_CUBIC_IN_OUT, 0.01f);
    if (current.overlay) current.overlay->GetAnimator()->FadeAlpha(-1.0f, 0.0f, 0.1f, EV_GUESS_OVERLAY_FADED, 0, 0.0f);
    else m_kit.PostSelf(EV_GUESS_OVERLAY_FADED, nullptr, 0);
    if (current.picture) current.picture->GetAnimator()->FadeAlpha(-1.0f, 0.0f, 0.1f, -1, 0, 0.0f);
    kScene.Fade(GLOW, -1.0f, 0.0f, 0.5f);
    if (cParticleEmitter* dust = kScene.Emitter(VANISH_DUST)) {
        dust->SetEmitPosition(kVanishPoint);
        dust->Emit();
    }
    if (cParticleEmitter* sparks = kScene.Emitter(VANISH_SPARKS)) {
        sparks->SetEmitPosition(kVanishPoint);
        sparks->Start();
    }
    m_kit.PostSelf(EV_GUESS_SPARKS_OFF, nullptr, 0, 0.4f);
}

void cChapter5Game5::ShowNext() {
    // Input comes back here after Accepted blocked it.
    m_kit.UnblockInput();
    // The time may have run out before the reveal paused the clock: the time-out screen keeps it.
    cHudProtocol::ResumeClockUnlessHeld();
    // The vanished picture's fades leave it small and clear for its next game.
    const int leaving = GetCurrentPicture();
    if (leaving >= 0 && leaving < m_pictureCount) {
        for (iGUIComponent* c : {m_pictures[static_cast<size_t>(leaving)].picture,
                                 m_pictures[static_cast<size_t>(leaving)].overlay})
            if (c) c->SetAlpha(1.0f);
    }
    // Steps on and saves the remaining order at once, so leaving now resumes with the new picture;
    // after the last picture the answer stays closed.
    NextPicture();
    SaveOrder();
    if (m_playPosition >= 0) SetAnswerControls(true);
    if (cEditbox* box = AnswerBox()) box->Clear();
}

void cChapter5Game5::ShowAnswer() {
    cEditbox* box = AnswerBox();
    if (!box || !box->IsEnabled() || m_revealing) return;
    // Gives up the strokes and the meter, posts the accept for later and puts the entry's first
    // name in the box; m_answerTyped false keeps that name in the box when it is accepted.
    m_strokes = 0;
    m_kit.PostLater(EV_GUESS_ACCEPT_SHOWN, nullptr, -1);
    SetAnswerMeter(0.0f);
    PlayButtonSound();
    const int entry = GetCurrentPicture();
    if (entry < 0 || entry >= m_pictureCount) return;
    const wchar_t* name = m_pictures[static_cast<size_t>(entry)].names[0];
    if (!name) return;
    std::wstring shown(name);
    // Only a first letter from a to z is upper-cased, so "anchor" becomes "Anchor"; any other
    // first character is left as stored.
    if (!shown.empty() && shown[0] >= L'a' && shown[0] <= L'z') shown[0] = static_cast<wchar_t>(shown[0] - L'a' + L'A');
    box->SetText(shown.c_str());
    m_answerTyped = false;
}

// Accepts the shown name and disables the box and the OK button, fading OK to 0.4, without
// CheckAnswer's red-text and penalty paths.
void cChapter5Game5::AcceptShown() {
    const int entry = GetCurrentPicture();
    if (entry < 0 || entry >= m_pictureCount) return;
    AcceptAnswer(m_pictures[static_cast<size_t>(entry)]);
    for (int id : {ANSWER_BOX, OK_BUTTON})
        kScene.Enable(id, false);
    kScene.SetAlpha(OK_BUTTON, 0.4f);
}

// Plays one of three button sounds at random, counting from SOUND_GUESS_BUTTON_FIRST.
void cChapter5Game5::PlayButtonSound() { RestartSfx(SOUND_GUESS_BUTTON_FIRST + rand() % 3, 1.0f); }

// ---------------------------------------------------------------------------------------------
// Scenery, panel, map

void cChapter5Game5::StarStep() {
    // Each twinkle restores the star's saved state and picks one of the nine corners at random.
    // Over 1.5 s it then fades with EASE_TRIANGLE, turns, and scales by a random 0.9 to 1.3; its
    // end posts EV_GUESS_STAR_DONE, which waits 1 to 1.2 s before the next twinkle.
    iGUIComponent* star = kScene.Part(STAR);
    if (!star) return;
    star->RestoreState();
    star->SetAlpha(0.0f);
    const Point& at = kStarPoints[rand() % 9];
    star->SetPosition(D3DXVECTOR2(at.x, at.y));
    cGUIAnimator* animator = star->GetAnimator();
    animator->FadeAlpha(0.0f, 1.0f, 1.5f, EV_GUESS_STAR_DONE, EASE_TRIANGLE, 0.0f);
    animator->RotateFromTo(0.0f, 1.0f, 1.5f, -1, 0);
    const float f = RandomFloat(0.9f, 1.3f);
    animator->ScaleBy(D3DXVECTOR2(f, f), 1.5f, -1, 0, 0.01f);
}

// After the island map closes, the answer controls, the map picture, the meter and the show-answer
// button are hidden.
void cChapter5Game5::MapHidden() {
    for (int id : {ANSWER_BOX, OK_BUTTON}) {
        if (iGUIComponent* c = kScene.Part(id)) {
            c->SetVisible(false);
            c->SetEnabled(false);
        }
    }
    for (int id : {MAP_PICTURE, UNLOCK_SPARKS, SHOW_ANSWER, METER_FRAME, METER_FILL})
        kScene.Show(id, false);
}

void cChapter5Game5::TaskPanel(int value) {
    // The first build posts the task text, 0 for relaxed play and 1 otherwise. The counter builds
    // show m_playPosition + 1, the pictures left including the current one, and never go below 0.
    if (value == TASK_PANEL_FIRST) {
        cPlayerProfile* profile = CurrentProfile();
        m_panel.PostTaskText(profile && profile->IsRelaxed() ? 0 : 1);
        return;
    }
    if (value != TASK_PANEL_TEXT_COUNTER && value != TASK_PANEL_COUNTER) return;
    m_panel.PostCounterOnly(std::max(m_playPosition + 1, 0), value == TASK_PANEL_COUNTER);
}

// On entering the level the task panel is built and the meter starts its drain from full.
void cChapter5Game5::LevelShown() {
    g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
    m_meterTimer.Reset();
    m_meterIdle = false;
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter5Game5::OnSceneEvent(int id, void* data, int value) {
    // Returns true for the events handled here; EV_CURSOR_AUTO_MOVE sets the flag and returns
    // false, so this handler does not consume it.
    switch (id) {
    case EV_KEY_ENTER: CheckAnswer(); return true;
    case EV_MOUSE_LEFT_UP:
        // Every click resets the framework's click-rate detector: the strokes have their own price.
        g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
        return true;
    case EV_LEVEL_ENTERED: LevelShown(); return true;
    case EV_TASK_PANEL_BUILD: TaskPanel(value); return true;
    case EV_ISLAND_MAP_HIDDEN: MapHidden(); return true;
    // A tip closed over the shipyard or a dialog leaves the clock to that screen.
    case EV_TIP_CLOSED: cHudProtocol::ResumeClockUnlessHeld(); return true;
    case EV_CURSOR_AUTO_MOVE: m_cursorWandering = true; return false;
    case EV_CURSOR_AUTO_MOVE_DONE: PenaltyMoveDone(); return true;
    case EV_GUESS_SHAKE: ShakeStarts(); return true;
    case EV_GUESS_SHAKE_DONE: ShakeDone(); return true;
    case EV_GUESS_STROKE: Stroke(static_cast<iGUIComponent*>(data)); return true;
    case EV_GUESS_TUTORIAL_TIP: TutorialTip(); return true;
    case EV_GUESS_ACCEPTED: Accepted(static_cast<iGUIComponent*>(data), value); return true;
    case EV_GUESS_REVEAL: Reveal(static_cast<iGUIComponent*>(data)); return true;
    case EV_GUESS_SPARKS_OFF:
        kScene.Sparkle(VANISH_SPARKS, false);
        return true;
    case EV_GUESS_OVERLAY_FADED: m_kit.PostSelf(EV_GUESS_NEXT, nullptr, 0, 0.25f); return true;
    case EV_GUESS_NEXT: ShowNext(); return true;
    case EV_GUESS_OPEN_MAP:
        g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, MAP_LOCATION);
        // Opening the map and completing the game go together, and only on the last picture, since
        // ShakeStarts posts this event only there.
        Complete();
        return true;
    case EV_GUESS_ACCEPT_SHOWN: AcceptShown(); return true;
    case EV_GUESS_OK:
        PlayButtonSound();
        // The OK button takes the same path as Enter.
        OnEvent(EV_KEY_ENTER, nullptr, -1);
        return true;
    case EV_GUESS_TEXT_COLOUR:
        if (cEditbox* box = AnswerBox())
            box->GetTextPart()->SetColor255(kNormalColour[0], kNormalColour[1], kNormalColour[2]);
        return true;
    case EV_GUESS_STAR: StarStep(); return true;
    case EV_GUESS_STAR_DONE: m_kit.PostSelf(EV_GUESS_STAR, nullptr, 0, RandomFloat(1.0f, 1.2f)); return true;
    case EV_GUESS_SHOW_ANSWER: ShowAnswer(); return true;
    case EV_GUESS_PENALTY_END: PenaltyCut(); return true;
    default: return false;
    }
}

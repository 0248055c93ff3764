#include "game/chapter3/cChapter3ISS.h"

#include "engine/core/utils.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "platform/crt.h"

using namespace menutables;
using namespace scenerows;

int cChapter3ISS::s_nextGull = 0;

namespace {

using ISS = cChapter3ISS;

const wchar_t kFolder[] = L"data/chapter3/iss/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kShapes[] = L"data/misc/emitters2";

// In the order Load reads them from the archive; only the clouds are opaque.
constexpr PictureRow kPictures[] = {
    {L"back0.png"}, {L"back1.png"},  {L"back2.png"},    {L"clouds.png", 23}, {L"palm0.png"},
    {L"palm1.png"}, {L"eyes0.png"},  {L"mouth0.png"},   {L"mouth1.png"},     {L"ship.png"},
    {L"overlay0.png"}, {L"overlay1.png"}, {L"fx4.png"},
};

constexpr int kSounds[] = {SOUND_ISS_GULL0, SOUND_ISS_GULL1, SOUND_ISS_GULL2};

// ---- sparkles ----

// Green to yellow sparks at the points of each exit's shape.
const EmitterSpec kExitSparkle{kFx1,           {0.0f, 0.0f},       {0.0f, 0.0f},     {1.0f, 2.0f}, {0.02f, 0.03f},
                               {0.02f, 0.04f}, {-0.001f, -0.001f}, {0.001f, 0.001f}, {0.4f, 0.4f}, 0.0f,
                               15,             0,                  {0.0f, 1.0f},     {0.0f, 0.0f}, {1.0f, 1.0f},
                               256,            false};
const EmitterRow kLineTileSparkle{.preset = &kExitSparkle, .shapeFile = kShapes, .shapeSection = L"emitter50"};
const EmitterRow kSpotDifferenceSparkle{.preset = &kExitSparkle, .shapeFile = kShapes, .shapeSection = L"emitter51"};

// Slow, pale glints along the water line, for as long as the bay is shown.
const EmitterSpec kGlitter{L"fx4.png",      {0.0f, 0.0f},       {0.0f, 0.0f},     {1.5f, 2.5f}, {0.02f, 0.03f},
                           {0.01f, 0.02f},  {-0.002f, 0.0f},    {0.002f, 0.0f},   {0.5f, 0.5f}, 0.0f,
                           6,               0,                  {0.9f, 1.0f},     {0.9f, 1.0f}, {0.9f, 1.0f},
                           128,             false};
const EmitterRow kGlitterRow{.preset = &kGlitter, .shapeFile = kShapes, .shapeSection = L"emitter52"};

// ---- the menu ----

constexpr int kLayer = 1000;

// Creation order is draw order; everything shares one layer. The ship sails between the far shore
// and the overlays; the face lies in the rock at the right.
const ComponentRow kRows[] = {
    {.base = Unfiltered(Picture(ISS::CLOUDS, kLayer, L"clouds.png", {-0.4946f, 0.579f}, {1.28906f, 1.28906f})),
     .states = kRenderScroll},
    Background(1, L"back0.png", 0, kLayer),
    Background(2, L"back1.png", 1, kLayer),
    Background(3, L"back2.png", 2, kLayer),
    {.base = Unfiltered(Picture(ISS::SHIP, kLayer, L"ship.png", {ISS::SHIP_NEAR_X, ISS::SHIP_Y}))},
    {.base = Picture(10, kLayer, L"overlay0.png", {-0.4946f, -0.3f})},
    {.base = Picture(11, kLayer, L"overlay1.png", {0.28f, -0.32f})},
    {.base = Unfiltered(Picture(ISS::PALM_LEFT, kLayer, L"palm0.png", {-0.66f, 0.49f}))},
    {.base = Unfiltered(Picture(ISS::PALM_RIGHT, kLayer, L"palm1.png", {0.66f, 0.41f}))},
    {.base = Picture(ISS::EYES, kLayer, L"eyes0.png", {0.3f, 0.02f})},
    {.base = Picture(ISS::MOUTH, kLayer, L"mouth0.png", {0.32f, -0.08f})},
    {.base = Picture(ISS::SECOND_MOUTH, kLayer, L"mouth1.png", {0.12f, -0.2f})},
    Emitter(ISS::LINE_TILE_SPARKLE, KIND_SHAPE, kLayer, &kLineTileSparkle),
    {.base = HubExit(ISS::SPOT_DIFFERENCE_EXIT, {-0.4022f, -0.154f}, {0.28f, 0.4f}, EV_CHAPTER3_GO_GAME5,
                    CHAPTER3_GAME5_INDEX)},
    Emitter(ISS::SPOT_DIFFERENCE_SPARKLE, KIND_SHAPE, kLayer, &kSpotDifferenceSparkle),
    {.base = HubExit(ISS::LINE_TILE_EXIT, {0.4619f, -0.0346f}, {0.3f, 0.5f}, EV_CHAPTER3_GO_GAME4,
                    CHAPTER3_GAME4_INDEX)},
    {.base = {.id = ISS::GLITTER, .kind = KIND_SHAPE, .layer = kLayer, .alpha = 0.825f}, .emitter = &kGlitterRow},
};

// Each way stays open, sparkling, until its game is completed.
const ExitRow kExits[] = {
    {.hotspot = ISS::SPOT_DIFFERENCE_EXIT,
     .emitters = Ids(ISS::SPOT_DIFFERENCE_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER3_GAME5_INDEX)},
    {.hotspot = ISS::LINE_TILE_EXIT,
     .emitters = Ids(ISS::LINE_TILE_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER3_GAME4_INDEX)},
};

// The panel first, then the music, the HUD's mode, the way back to the hub, a clear task panel, the
// stage, the menu shown; the exits, and then the clouds, palms, face and glitter come with the set-up.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE, ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_SET_UP};

constexpr cSceneDesc kDesc{
    .kind = SCENE_SECOND_HUB,
    .chapter = CHAPTER3_INDEX,
    .game = 6,
    .cartridge = CART_CHAPTER3_ISS,
    .menu = MENU_CHAPTER3_ISS,
    .folder = kFolder,
    .archive = L"data/pak/game37.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER3_ISS_STAGE,
    .panel = 0,
    .hudMode = 2,
    .back = TAG_CHAPTER3_BACK_HUB,
    .music = {.tracks = {SOUND_AMBIENCE_2, -1, -1, -1, -1, -1},
              .ambience = SOUND_CHAPTER3_AMBIENCE5,
              .profile = MUSIC_PROFILE_SECOND_HUB},
    .announce = kAnnounce,
    // The task text comes through the queue once the fade-in has ended.
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
    .wholeScreenInput = true,
    .lastAddedFirst = true,
    .rows = kRows,
};

// The face: each picture is shown for a moment, then faded out (0.07 s for the eyes, 0.1 s for the
// mouths), hidden for a while, faded in and held. The kit loop's steps: wait hidden, fade in, hold,
// fade out, and a gap of nothing before the wait.
constexpr cBlinkLoop kEyes[] = {
    {.menu = MENU_CHAPTER3_ISS,
     .component = ISS::EYES,
     .events = {EV_ISS_EYES_HIDDEN, EV_ISS_EYES_IN, EV_ISS_EYES_HOLD, EV_ISS_EYES_OUT, EV_ISS_EYES_WAIT},
     .waitMin = 1.0f,
     .waitMax = 1.4f,
     .fade = 0.07f,
     .fadeStep = 0.0f,
     .hold = 0.07f,
     .gap = 0.0f},
};
constexpr cBlinkLoop kSecondMouth[] = {
    {.menu = MENU_CHAPTER3_ISS,
     .component = ISS::SECOND_MOUTH,
     .events = {EV_ISS_SECOND_MOUTH_HIDDEN, EV_ISS_SECOND_MOUTH_IN, EV_ISS_SECOND_MOUTH_HOLD, EV_ISS_SECOND_MOUTH_OUT,
                EV_ISS_SECOND_MOUTH_WAIT},
     .waitMin = 6.0f,
     .waitMax = 9.0f,
     .fade = 0.1f,
     .fadeStep = 0.0f,
     .hold = 0.9f,
     .gap = 0.0f},
};
constexpr cBlinkLoop kMouth[] = {
    {.menu = MENU_CHAPTER3_ISS,
     .component = ISS::MOUTH,
     .events = {EV_ISS_MOUTH_HIDDEN, EV_ISS_MOUTH_IN, EV_ISS_MOUTH_HOLD, EV_ISS_MOUTH_OUT, EV_ISS_MOUTH_WAIT},
     .waitMin = 2.0f,
     .waitMax = 4.0f,
     .fade = 0.1f,
     .fadeStep = 0.0f,
     .hold = 0.35f,
     .gap = 0.0f},
};

constexpr int kGulls = 3;
constexpr float kGullVolumeMin = 0.4f, kGullVolumeMax = 0.75f;
constexpr float kCloudRate = 0.0055f;

constexpr cSceneMenu kScene{MENU_CHAPTER3_ISS};

}  // namespace

// The ship starts a quarter to nearly half-way along its first leg, sailing out, not mirrored.
cChapter3ISS::cChapter3ISS() : cHubScene(kDesc, kExits, EV_SKIP_BUTTON_REFRESH), m_shipProgress(10.0f + rand() % 10) {}

cChapter3ISS::~cChapter3ISS() = default;

const cSceneDesc& cChapter3ISS::Desc() { return kDesc; }

void cChapter3ISS::BuildScene() {
    m_eyes.Init(m_kit, kEyes);
    m_mouth.Init(m_kit, kMouth);
    m_secondMouth.Init(m_kit, kSecondMouth);
}

void cChapter3ISS::ResetMembers() { m_shipTimer.Reset(); }

void cChapter3ISS::SetUpFromState() {
    StartScroll(MENU_CHAPTER3_ISS, CLOUDS, D3DXVECTOR2(kCloudRate, 0.0f));
    StartSway(MENU_CHAPTER3_ISS, PALM_LEFT, D3DXVECTOR2(-0.5523f, -0.0019f), -0.01f, 0.01f);
    StartSway(MENU_CHAPTER3_ISS, PALM_RIGHT, D3DXVECTOR2(0.7679f, -0.0808f), 0.008f, -0.01f);

    // The menu is new on every visit: the ship comes back where it was, mirrored on its way back.
    if (iGUIComponent* ship = kScene.Part(SHIP)) {
        if (m_shipDirection == 1) ship->GetAnimator()->FlipHorizontal();
        PlaceShip(m_shipProgress / LEG_LENGTH);
    }

    // Each loop starts with its picture going out, in the face's order: eyes, mouth, second mouth.
    for (int id : {EV_ISS_EYES_OUT, EV_ISS_MOUTH_OUT, EV_ISS_SECOND_MOUTH_OUT}) m_kit.PostSelf(id, nullptr, -1);

    kScene.Sparkle(GLITTER, true);
}

void cChapter3ISS::UpdateScene() {
    m_shipTimer.Update();
    const float elapsed = m_shipTimer.GetElapsed();
    if (elapsed < STEP_SECONDS) return;
    m_shipTimer.Reset();
    m_shipProgress += elapsed * SPEED;
    float t = m_shipProgress / LEG_LENGTH;
    const bool turns = t > 1.0f;
    if (turns) {
        t = 0.0f;
        m_shipProgress = 0.0f;
        m_shipDirection = 1 - m_shipDirection;
    }
    iGUIComponent* ship = kScene.Part(SHIP);
    if (!ship) return;
    if (turns) ship->GetAnimator()->FlipHorizontal();
    PlaceShip(t);
}

void cChapter3ISS::PlaceShip(float t) const {
    iGUIComponent* ship = kScene.Part(SHIP);
    if (!ship) return;
    const float from = m_shipDirection == 0 ? SHIP_NEAR_X : SHIP_FAR_X;
    const float to = m_shipDirection == 0 ? SHIP_FAR_X : SHIP_NEAR_X;
    ship->SetPosition(D3DXVECTOR2((1.0f - t) * from + t * to, SHIP_Y));
}

void cChapter3ISS::OnEvent(int id, void* data, int value) {
    // Only a loop that runs in a shown bay cries; the loop itself takes the event below.
    if (id == EV_ISS_MOUTH_IN && kScene.Part(MOUTH)) CryGull();
    cHubScene::OnEvent(id, data, value);
}

void cChapter3ISS::CryGull() {
    if (s_nextGull < 0 || s_nextGull >= kGulls) s_nextGull = 0;
    RestartSfx(SOUND_ISS_GULL0 + s_nextGull, RandomFloat(kGullVolumeMin, kGullVolumeMax));
    s_nextGull = (s_nextGull + 1) % kGulls;
}

/*
 * Runs a three-jug milk-pouring puzzle. The player clicks a jug to lift it, then clicks one of the
 * arrows that appear over the other jugs, and milk moves until the source is empty or the target
 * is full. OnSceneEvent sends clicks to SelectJug and ArrowClicked, while timed self-posts bring
 * input back, cross-fade the counts and end the pour in PourDone, which checks whether two jugs
 * hold four units. m_jugs keeps each jug's contents, capacity, resting place and wall profile;
 * ChangeJugContents animates the milk picture, and PlaceWaves keeps a wave on each milk surface,
 * sized to the jug's width at that height. Two cats blink and meow on looping event chains, which
 * Solved stops before the last meows and the post that leaves the puzzle.
 */
#include "game/chapter3/cChapter3Game2.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"

using namespace menutables;
using scenerows::Centred;
using scenerows::Hit;
using scenerows::Picture;
using scenerows::Turned;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter3Game2";
const int kLineBadJug = 212;
const int kLineContentsOutOfRange = 216;
const int kLineNoSelection = 262;
const int kLinePourIntoItself = 266;
const int kLineBadPutDown = 431;

const wchar_t kFolder[] = L"data/chapter3/game2/";
constexpr int MENU = MENU_CHAPTER3_GAME2;
// Handle on this scene's menu. Part looks up a component by id and may return null, so every
// caller checks the pointer before use.
constexpr cSceneMenu kScene{MENU};
using Game = cChapter3Game2;

constexpr PictureRow kPictures[] = {
    {L"clouds.png", 23},    {L"plant0.png"},        {L"overlay0.png"},      {L"back0.png"},
    {L"back1.png"},         {L"back2.png"},         {L"jug3.png"},          {L"jug3overlay0.png"},
    {L"jug3overlay1.png"},  {L"jug5.png"},          {L"jug5overlay0.png"},  {L"jug5overlay1.png"},
    {L"jug8.png"},          {L"jug8overlay0.png"},  {L"jug8overlay1.png"},  {L"milk0.png"},
    {L"milk1.png"},         {L"milk2.png"},         {L"wave0.png"},         {L"arrow.png"},
    {L"arrow1.png"},        {L"arrow2.png"},        {L"cat1.png"},          {L"cat1eyes.png"},
    {L"cat0eyes.png"},      {L"cat1mouth.png"},     {L"cat0mouth.png"},     {L"cat0tail.png"},
    {L"tablet.png"},
};

// The sounds this level names in its description: the pour, which RestartSfx and StopSfx drive,
// and one meow per cat.
constexpr int kSounds[] = {SOUND_POUR_MILK, SOUND_POUR_CAT_RIGHT, SOUND_POUR_CAT_LEFT};

// Sparkles under a lifted jug: green sparks rising slowly.
const EmitterSpec kSparkle{L"data/mainmenu/fx1.png", {0.08f, 0.001f}, {0.0f, 0.0f}, {0.7f, 1.4f},
                           {0.015f, 0.025f}, {0.025f, 0.035f}, {-0.001f, 0.015f}, {0.001f, 0.02f},
                           {0.4f, 0.4f}, 0.0f, 4, 0, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256, false};
// One emitter per jug, in jug order, so EMITTER_FIRST + j sparkles under jug j when SelectJug
// lifts it.
const EmitterRow kSparkles[Game::JUGS] = {
    {.preset = &kSparkle, .spawnArea = {0.08f, 0.001f}, .origin = {0.1039f, -0.19f}, .ownOrigin = true},
    {.preset = &kSparkle, .spawnArea = {0.07f, 0.001f}, .origin = {0.3984f, -0.19f}, .ownOrigin = true},
    {.preset = &kSparkle, .spawnArea = {0.07f, 0.001f}, .origin = {-0.1617f, -0.185f}, .ownOrigin = true},
};

// Every row of the scene is built on this one layer.
constexpr int kLayer = 1000;

// Saved whole: every change of the contents crops it again from its full height.
constexpr ComponentSpec Milk(int id, const wchar_t* picture, Point at, float height) {
    // Alpha 0.7 lets the jug show through the milk. The saved state is what RestoreState in
    // ChangeJugContents returns to before each new crop.
    ComponentSpec row = Picture(id, kLayer, picture, at, {1.0f, height});
    row.alpha = 0.7f;
    row.saved = true;
    return row;
}
// Arrows start disabled and fully transparent, with three pictures for their button states.
// SelectJug fades them in and EnableInput enables them.
constexpr ComponentSpec Arrow(int id, Point at, int click) {
    return ComponentSpec{.id = id, .kind = KIND_BUTTON, .layer = kLayer,
                         .pictures = {L"arrow.png", L"arrow1.png", L"arrow2.png"}, .click = click,
                         .disabled = true, .alpha = 0.0f, .filter = true, .saved = true, .at = at,
                         .sizeMode = SIZE_S};
}
// The rotation matches the tilt of the tablet the count stands on. Alpha 1 is used for the current
// counts and 0 for the old ones, which only appear while ShowJugCount cross-fades.
constexpr ComponentSpec Count(int id, float rotation, float alpha) {
    return ComponentSpec{.id = id, .kind = KIND_TEXT, .layer = kLayer, .textSource = TEXT_FIXED, .text = L"0",
                         .font = 103055, .format = 17, .alpha = alpha, .rotation = rotation,
                         .place = PLACE_CENTRED, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}};
}
// A clickable jug: a click inside the hit rectangle posts the given id, which OnSceneEvent routes
// to SelectJug.
constexpr ComponentSpec Jug(int id, const wchar_t* picture, Point at, int click, Rect hit) {
    ComponentSpec row = Hit(Picture(id, kLayer, picture, at), hit);
    row.click = click;
    return row;
}

// The waves and the texts are placed on their jugs and tablets by BuildScene.
const ComponentRow kRows[] = {
    {.base = {.id = Game::CLOUDS, .layer = kLayer, .pictures = {L"clouds.png"}, .at = {-0.4946f, 0.58f},
              .sizeMode = SIZE_S, .size = {0.7617f, 1.0f}},
     .states = kRenderScroll},
    scenerows::Background(1, L"back0.png", 0),
    scenerows::Background(2, L"back1.png", 1),
    scenerows::Background(3, L"back2.png", 2),
    {.base = {.id = Game::PLANT, .layer = kLayer, .pictures = {L"plant0.png"}, .at = {0.0616f, 0.535f},
              .sizeMode = SIZE_S}},
    {.base = Picture(5, kLayer, L"overlay0.png", {0.2771f, -0.092f})},
    scenerows::Emitter(Game::EMITTER_FIRST + 0, KIND_PARTICLES, 0, &kSparkles[0]),
    scenerows::Emitter(Game::EMITTER_FIRST + 1, KIND_PARTICLES, 0, &kSparkles[1]),
    scenerows::Emitter(Game::EMITTER_FIRST + 2, KIND_PARTICLES, 0, &kSparkles[2]),
    {.base = Picture(1010, kLayer, L"cat1.png", {0.4138f, 0.2906f})},
    {.base = Picture(Game::RIGHT_CAT_EYES, kLayer, L"cat1eyes.png", {0.531f, 0.191f})},
    {.base = Picture(Game::RIGHT_CAT_MOUTH, kLayer, L"cat1mouth.png", {0.535f, 0.156f})},
    {.base = Picture(Game::LEFT_CAT_EYES, kLayer, L"cat0eyes.png", {-0.3753f, 0.2598f})},
    {.base = scenerows::Alpha0(Picture(Game::LEFT_CAT_MOUTH, kLayer, L"cat0mouth.png", {-0.3464f, 0.229f}))},
    {.base = {.id = Game::TAIL, .layer = kLayer, .pictures = {L"cat0tail.png"}, .at = {-0.5389f, 0.0308f},
              .sizeMode = SIZE_S}},
    // Jug 0.
    {.base = Jug(10, L"jug8.png", {-0.127f, 0.2925f}, EV_POUR_JUG0_CLICKED, {-0.0154f, 0.1867f, 0.2463f, -0.2001f})},
    {.base = Milk(20, L"milk0.png", {-0.006f, 0.135f}, 0.656f)},
    {.base = Centred(Picture(30, kLayer, L"wave0.png", {0.0f, 0.0f})), .states = kRenderScroll},
    {.base = Picture(50, kLayer, L"jug8overlay0.png", {-0.01f, 0.1867f})},
    {.base = Picture(60, kLayer, L"jug8overlay1.png", {0.122f, 0.2906f})},
    // Jug 1.
    {.base = Jug(11, L"jug5.png", {0.2848f, 0.2964f}, EV_POUR_JUG1_CLICKED, {0.3021f, 0.0924f, 0.4984f, -0.1925f})},
    {.base = Milk(21, L"milk1.png", {0.28f, 0.052f}, 0.968f)},
    {.base = Centred(Picture(31, kLayer, L"wave0.png", {0.0f, 0.0f})), .states = kRenderScroll},
    {.base = Picture(51, kLayer, L"jug5overlay0.png", {0.311f, 0.2964f})},
    {.base = Picture(61, kLayer, L"jug5overlay1.png", {0.4349f, 0.2964f})},
    // Jug 2.
    {.base = Jug(12, L"jug3.png", {-0.2752f, 0.05f}, EV_POUR_JUG2_CLICKED, {-0.2329f, 0.0346f, -0.077f, -0.1982f})},
    {.base = Milk(22, L"milk2.png", {-0.279f, 0.002f}, 0.781f)},
    {.base = Centred(Picture(32, kLayer, L"wave0.png", {0.0f, 0.0f})), .states = kRenderScroll},
    {.base = Picture(52, kLayer, L"jug3overlay0.png", {-0.23f, 0.049f})},
    {.base = Picture(62, kLayer, L"jug3overlay1.png", {-0.143f, 0.049f})},
    // Arrows, tablets and counts.
    {.base = Arrow(40, {0.0558f, 0.3964f}, EV_POUR_ARROW0_CLICKED)},
    {.base = Arrow(41, {0.3445f, 0.3002f}, EV_POUR_ARROW1_CLICKED)},
    {.base = Arrow(42, {-0.2155f, 0.2444f}, EV_POUR_ARROW2_CLICKED)},
    {.base = Picture(500, kLayer, L"tablet.png", {0.0019f, -0.154f})},
    {.base = Turned(Picture(501, kLayer, L"tablet.png", {0.281f, -0.1617f}), -0.05f)},
    {.base = Turned(Picture(502, kLayer, L"tablet.png", {-0.2733f, -0.1636f}), 0.05f)},
    {.base = Count(600, 0.0f, 1.0f)},
    {.base = Count(601, -0.05f, 1.0f)},
    {.base = Count(602, 0.05f, 1.0f)},
    {.base = Count(700, 0.0f, 0.0f)},
    {.base = Count(701, -0.05f, 0.0f)},
    {.base = Count(702, 0.05f, 0.0f)},
};

// The clouds drift slowly, and each wave scrolls at its own speed so the three surfaces do not
// move in step.
constexpr ScrollRow kScrolls[] = {
    {Game::CLOUDS, {-0.006f, 0.0f}},
    {Game::WAVE_FIRST + 0, {-0.5f, 0.0f}},
    {Game::WAVE_FIRST + 1, {-0.55f, 0.0f}},
    {Game::WAVE_FIRST + 2, {-0.6f, 0.0f}},
};

// The music first, then the HUD's posts, the menu shown, the scrolls and the scene's own start.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_MUSIC, ANNOUNCE_PANEL, ANNOUNCE_MODE,   ANNOUNCE_BACK,  ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_SCROLL, ANNOUNCE_SET_UP};

// The whole scene description handed to cPuzzleScene: assets, music, HUD setup, scrolls, announce
// order and component rows.
constexpr cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER3_INDEX,
    .game = CHAPTER3_GAME2_INDEX,
    .cartridge = CART_CHAPTER3_GAME2,
    .menu = MENU,
    .folder = kFolder,
    .archive = L"data/pak/game32.pak",
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER3_GAME2_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER3_BACK_HUB,
    .exit = EV_CHAPTER3_TO_HUB,
    .music = {.tracks = {300106, -1, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER3_POUR_AMBIENCE,
              .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
    .rows = kRows,
};

// The cats' blinks: the eyelids fade out, stay away 2-3 s, fade in and stay 0.07 s. The loop's wait
// step is where they stay away, so a blink starts at its fade-out step.
const cBlinkLoop kBlinks[] = {
    {.menu = MENU, .component = Game::RIGHT_CAT_EYES, .events = {106201, 106202, 106203, EV_POUR_RIGHT_BLINK, 106204},
     .waitMin = 2.0f, .waitMax = 3.0f, .fade = 0.07f, .fadeStep = 0.0f, .hold = 0.07f, .gap = 0.0f},
    {.menu = MENU, .component = Game::LEFT_CAT_EYES, .events = {106207, 106208, 106209, EV_POUR_LEFT_BLINK, 106210},
     .waitMin = 2.0f, .waitMax = 3.0f, .fade = 0.07f, .fadeStep = 0.0f, .hold = 0.07f, .gap = 0.0f},
};
// Index into a blink loop's events array; for the right cat it picks EV_POUR_RIGHT_BLINK.
constexpr int kBlinkFadeOutStep = 3;

// Wall points of each jug, top first.
const D3DXVECTOR2 kWall0[] = {
    {0.0231f, 0.1828f},   {0.025f, 0.1694f},    {0.0308f, 0.152f},    {0.0327f, 0.1309f},  {0.0366f, 0.1039f},
    {0.0346f, 0.077f},    {0.0368f, 0.0539f},   {0.0261f, 0.0385f},   {0.015f, 0.0212f},   {0.012f, 0.0115f},
    {-0.001f, -0.0019f},  {-0.0096f, -0.0212f}, {-0.0058f, -0.0423f}, {-0.0038f, -0.0616f}, {0.0019f, -0.0808f},
    {0.0096f, -0.1058f},  {0.0154f, -0.127f},   {0.0231f, -0.1463f},  {0.035f, -0.1636f},  {0.042f, -0.1713f},
    {0.0462f, -0.1886f}};
const D3DXVECTOR2 kWall1[] = {
    {0.3349f, 0.0808f},  {0.3368f, 0.0693f},  {0.3406f, 0.0558f},  {0.3426f, 0.0443f},  {0.3445f, 0.0308f},
    {0.3445f, 0.0096f},  {0.3446f, -0.0077f}, {0.3369f, -0.0212f}, {0.33f, -0.0289f},   {0.3235f, -0.0366f},
    {0.3177f, -0.0443f}, {0.3118f, -0.0597f}, {0.3098f, -0.0731f}, {0.3137f, -0.0828f}, {0.3175f, -0.1001f},
    {0.3195f, -0.1097f}, {0.3233f, -0.1193f}, {0.3291f, -0.1366f}, {0.3329f, -0.1501f}, {0.343f, -0.1636f},
    {0.349f, -0.1751f},  {0.3522f, -0.1867f}};
const D3DXVECTOR2 kWall2[] = {
    {-0.2117f, 0.025f},   {-0.2098f, 0.0154f},  {-0.2059f, 0.0038f},  {-0.204f, -0.0077f}, {-0.204f, -0.0212f},
    {-0.204f, -0.0327f},  {-0.2059f, -0.0462f}, {-0.2117f, -0.0577f}, {-0.2134f, -0.0654f}, {-0.2251f, -0.0751f},
    {-0.2309f, -0.0905f}, {-0.229f, -0.1078f},  {-0.2262f, -0.1251f}, {-0.2155f, -0.152f},  {-0.2117f, -0.1636f},
    {-0.203f, -0.1771f},  {-0.1952f, -0.1905f}};
// Per-jug divisor in SurfaceWidthAt, turning a wall's distance from the jug centre into the wave's
// texture-width factor.
constexpr float kNorms[Game::JUGS] = {0.13f, 0.14f, 0.145f};
// The wave stands this far left of its jug's centre.
constexpr float kWaveShift[Game::JUGS] = {0.001f, 0.004f, 0.004f};

// Every id the level posts to itself or its animators finish with.
constexpr int kOwnIds[] = {EV_POUR_PUT_DOWN,   EV_POUR_DONE,         EV_POUR_INPUT_BACK,
                           EV_POUR_ARROWS_OUT, EV_POUR_COUNT_FADE,   EV_POUR_SOLVED,
                           EV_POUR_FINALE_DONE, EV_POUR_FIRST_MEOW,  EV_POUR_FIRST_MEOW_OPEN,
                           EV_POUR_FIRST_MEOW_SHUT, EV_POUR_FIRST_MEOW_LAST};

// True only for 0..JUGS-1; every index taken from an event value or a caller is checked with this
// before it reaches m_jugs.
bool ValidJug(int j) { return j >= 0 && j < Game::JUGS; }

// May return null when no sound engine exists, so each caller tests the pointer.
cSoundEngine* Sound() { return cSoundEngine::InstanceIfExists(); }

}  // namespace

float cChapter3Game2::cJug::SurfaceWidthAt(float y, float widthNorm) const {
    // With no profile or no component bound, the wave keeps its full width.
    if (profile.empty() || !component) return 1.0f;
    size_t nearest = 0;
    for (size_t i = 1; i < profile.size(); ++i)
        if (std::fabs(profile[i].y - y) < std::fabs(profile[nearest].y - y)) nearest = i;
    return (profile[nearest].x - component->GetCenter().x) / widthNorm;
}

// Each jug gets its own copy of its wall table and its width norm. These are fixed for the
// object's life; BuildScene fills in the rest of each record.
cChapter3Game2::cChapter3Game2() : cPuzzleScene(kDesc) {
    const std::span<const D3DXVECTOR2> walls[JUGS] = {kWall0, kWall1, kWall2};
    for (size_t j = 0; j < JUGS; ++j) {
        m_jugs[j].profile.assign(walls[j].begin(), walls[j].end());
        m_jugs[j].norm = kNorms[j];
    }
}

cChapter3Game2::~cChapter3Game2() = default;

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter3Game2::BuildScene() {
    // Registers each id this level posts to itself, including the whole cat range, so the kit
    // routes them back here.
    for (int id : kOwnIds) m_kit.Own(id);
    for (int id = EV_POUR_CAT_IDS_FIRST; id <= EV_POUR_CAT_IDS_LAST; ++id) m_kit.Own(id);
    m_blinks.Init(m_kit, kBlinks);
    m_selectedJug = -1;
    m_solved = 0;
    m_newCounts.fill(0);

    // Per jug: freeze the jug and milk animators, set the wave on the jug and save its look, put
    // both counts on their tablets, and fill the jug record.
    for (int j = 0; j < JUGS; ++j) {
        iGUIComponent* jug = kScene.Part(JUG_FIRST + j);
        iGUIComponent* milk = kScene.Part(MILK_FIRST + j);
        iGUIComponent* wave = kScene.Part(WAVE_FIRST + j);
        if (jug) jug->GetAnimator()->SetActive(false);
        if (milk) {
            milk->SetColor255(255, 255, 255);
            milk->GetAnimator()->SetActive(false);
        }
        if (wave && jug) {
            const D3DXVECTOR2 centre = jug->GetCenter();
            // kWaveShift moves the wave slightly left of the jug centre. The size saved just below
            // is the base that PlaceWaves scales by the surface width.
            wave->SetCenter(D3DXVECTOR2(centre.x - kWaveShift[j], centre.y));
            wave->SetColor255(255, 255, 255);
            wave->PushAlphaFactor(0.7f);
            wave->SaveState();
            m_waveSizes[static_cast<size_t>(j)] = wave->GetSize();
        }
        // The counts stand on their tablets, dark brown.
        if (iGUIComponent* tablet = kScene.Part(TABLET_FIRST + j)) {
            for (int first : {COUNT_FIRST, COUNT_OLD_FIRST}) {
                if (iGUIComponent* text = kScene.Part(first + j)) {
                    text->SetCenter(tablet->GetCenter());
                    text->SetColor255(49, 45, 42);
                }
            }
        }
        cJug& record = m_jugs[static_cast<size_t>(j)];
        record.component = jug;
        // home is the jug's resting centre. PlaceWaves offsets milk and wave by the jug's distance
        // from it, and PutDown moves the jug back to it.
        record.home = jug ? jug->GetCenter() : D3DXVECTOR2(0.0f, 0.0f);
        record.capacity = m_capacities[static_cast<size_t>(j)];
        // Jug 0 starts full and the other two start empty.
        record.contents = j == 0 ? record.capacity : 0;
    }
    // Shows each count without a fade. A zero change at once crops each milk picture to its
    // starting level and places the waves, with no sound and no count fade.
    for (int j = 0; j < JUGS; ++j) {
        ShowJugCount(j, m_jugs[static_cast<size_t>(j)].contents, -1.0f);
        ChangeJugContents(j, 0, AT_ONCE);
    }
}

// Only the solved flag is reset here; the other members are reset in BuildScene and
// SetUpFromState.
void cChapter3Game2::ResetMembers() { m_solved = 0; }

void cChapter3Game2::SetUpFromState() {
    StartSway(MENU, PLANT, D3DXVECTOR2(0.5754f, -0.1772f), -0.01f, 0.01f, 2);
    StartSway(MENU, TAIL, D3DXVECTOR2(-0.4657f, -0.0154f), -0.03f, 0.03f, 108);
    m_blinks.Stop();
    // Starts the right cat's blink at once by feeding its fade-out event straight to the loop. The
    // left cat's blink is posted 0.3 s later, so the two do not blink together.
    m_blinks.OnEvent(kBlinks[0].events[kBlinkFadeOutStep], nullptr, -1);
    // Starts the right cat's meow chain by shutting its mouth. The left chain starts at its shut
    // step after half a meow interval, and the single first meow of the left cat comes after a
    // third of one.
    OnSceneEvent(EV_POUR_RIGHT_MEOW, nullptr, -1);
    m_kit.PostSelf(kBlinks[1].events[kBlinkFadeOutStep], nullptr, -1, 0.3f);
    m_kit.PostSelf(EV_POUR_LEFT_MEOW_SHUT, nullptr, -1, m_meowInterval / 2.0f);
    m_kit.PostSelf(EV_POUR_FIRST_MEOW, nullptr, 0, m_meowInterval / 3.0f);
    m_selectedJug = -1;
    m_waveTimer.Reset();
}

// ---------------------------------------------------------------------------------------------
// The jugs

void cChapter3Game2::ShowJugCount(int jug, int count, float fade) {
    // With fade zero or below, the text is set directly. Otherwise the old text moves to the
    // second count, which fades out while the new text fades in over the same time.
    if (!ValidJug(jug)) return;
    wchar_t text[16];
    // A 16-character buffer holds any int printed with %i, sign included.
    std::swprintf(text, std::size(text), L"%i", count);
    cText* now = iGUIComponent::AsText(kScene.Part(COUNT_FIRST + jug));
    if (!now) return;
    if (fade <= 0.0f) {
        now->SetText(text);
        return;
    }
    if (cText* old = iGUIComponent::AsText(kScene.Part(COUNT_OLD_FIRST + jug))) {
        old->SetText(now->GetText() ? now->GetText() : L"");
        old->SetAlpha(1.0f);
        old->GetAnimator()->FadeAlpha(1.0f, 0.0f, fade, 0, 0, 0.0f);
    }
    now->SetText(text);
    now->SetAlpha(0.0f);
    now->GetAnimator()->FadeAlpha(0.0f, 1.0f, fade, 0, 0, 0.0f);
}

// Moves a jug's contents by delta and animates its milk picture. The milk is unrolled from the
// empty fraction 1 - contents/capacity before the change to the one after it, both clamped to
// 0..1. For example, with capacity 8, going from 8 to 5 unrolls from 0 to 0.375 over 3 *
// SECONDS_PER_UNIT seconds. Any mode other than AT_ONCE is passed to the unroll; Pour passes
// EV_POUR_DONE for the target, whose event then runs PourDone. Returns the new contents, which are
// stored unclamped.
int cChapter3Game2::ChangeJugContents(int jug, int delta, int mode) {
    if (!ValidJug(jug)) {
        LogErrorWithEvents(kModule, kLineBadJug);
        // A bad index is logged and replaced by jug 0, so the function still runs on a valid
        // record.
        jug = 0;
    }
    cJug& record = m_jugs[static_cast<size_t>(jug)];
    const int after = record.contents + delta;
    // Out-of-range contents are only reported for animated changes; AT_ONCE setup calls skip the
    // check.
    if (mode != AT_ONCE && (after < 0 || after > record.capacity)) LogErrorWithEvents(kModule, kLineContentsOutOfRange);
    // Flooring the capacity at 1 avoids dividing by zero for a jug with no capacity.
    const float capacity = static_cast<float>(std::max(record.capacity, 1));
    const float from = std::clamp(1.0f - static_cast<float>(record.contents) / capacity, 0.0f, 1.0f);
    const float to = std::clamp(1.0f - static_cast<float>(after) / capacity, 0.0f, 1.0f);
    const float duration = mode == AT_ONCE ? 0.0f : std::fabs(static_cast<float>(delta) * SECONDS_PER_UNIT);
    if (mode != AT_ONCE) {
        m_newCounts[static_cast<size_t>(jug)] = after;
        // The new count fades in COUNT_FADE_LEAD seconds before the milk stops moving, or at once
        // if the pour is shorter than that. The jug index travels as the event value.
        m_kit.PostSelf(EV_POUR_COUNT_FADE, nullptr, jug, std::max(0.0f, duration - COUNT_FADE_LEAD));
        if (duration > 0.0f) RestartSfx(SOUND_POUR_MILK);
    }
    if (iGUIComponent* milk = kScene.Part(MILK_FIRST + jug)) {
        milk->RestoreState();
        milk->GetAnimator()->Unroll(from, to, duration, mode == AT_ONCE ? 0 : mode, MILK_EASING);
    }
    // The wave follows the new level in this same frame.
    m_waveTimer.SetElapsed(1.0f);
    UpdateScene();
    // Contents are stored only after the scene update, so PlaceWaves in that update still sees the
    // old record.
    record.contents = after;
    return record.contents;
}

// Pours from the lifted jug into target. The amount is the smaller of what the source holds and
// the free space in the target. For example, 8 units into an empty jug of capacity 5 pours 5 and
// leaves 3. Returns POUR_ERROR for no selection, a bad target or a pour into itself, SOURCE_EMPTY
// or TARGET_FULL when nothing can move, and POURED otherwise.
int cChapter3Game2::Pour(int target) {
    if (m_selectedJug < 0 || target < 0 || target >= JUGS) {
        LogErrorWithEvents(kModule, kLineNoSelection);
        return POUR_ERROR;
    }
    if (target == m_selectedJug) {
        LogErrorWithEvents(kModule, kLinePourIntoItself);
        return POUR_ERROR;
    }
    cJug& source = m_jugs[static_cast<size_t>(m_selectedJug)];
    cJug& into = m_jugs[static_cast<size_t>(target)];
    if (source.contents <= 0) return SOURCE_EMPTY;
    if (into.contents >= into.capacity) return TARGET_FULL;
    const int amount = std::min(source.contents, into.capacity - into.contents);
    // The source empties with no finish event; only the target's unroll ends the pour through
    // EV_POUR_DONE.
    ChangeJugContents(m_selectedJug, -amount, 0);
    ChangeJugContents(target, amount, EV_POUR_DONE);
    return POURED;
}

void cChapter3Game2::CheckSolved() {
    int fours = 0;
    // Counts the jugs holding exactly four units. Two such jugs solve the puzzle.
    for (int j : {1, 2, 0}) fours += m_jugs[static_cast<size_t>(j)].contents == 4;
    if (fours < 2) return;
    // Menu and HUD are disabled before the solved post, so no click can land during the finale.
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    m_kit.DisableHudPanel();
    m_kit.PostSelf(EV_POUR_SOLVED, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// The surface

void cChapter3Game2::UpdateScene() {
    // Waves are placed only once more than WAVE_PERIOD has passed on the timer, and the timer then
    // starts again.
    m_waveTimer.Update();
    if (m_waveTimer.GetElapsed() <= WAVE_PERIOD) return;
    PlaceWaves();
    m_waveTimer.Reset();
}

// For each jug, the animators are advanced first so the milk top and the jug position are current
// this frame. The wave is then set on the milk surface, moved with the lifted jug, and resized and
// re-mapped to the wall width at that height.
void cChapter3Game2::PlaceWaves() {
    for (int j = 0; j < JUGS; ++j) {
        iGUIComponent* jug = kScene.Part(JUG_FIRST + j);
        iGUIComponent* milk = kScene.Part(MILK_FIRST + j);
        iGUIComponent* wave = kScene.Part(WAVE_FIRST + j);
        if (!jug || !milk || !wave) continue;
        milk->GetAnimator()->Update();
        jug->GetAnimator()->Update();
        const float top = milk->GetPosition().y;
        wave->SetBottomCenter(D3DXVECTOR2(wave->GetCenter().x, top));
        const cJug& record = m_jugs[static_cast<size_t>(j)];
        // d is how far the jug is lifted from its resting centre. The milk and wave take it as an
        // offset so they rise and fall with the jug.
        const D3DXVECTOR2 d = jug->GetCenter() - record.home;
        milk->SetOffset(d);
        wave->SetOffset(d);

        // Keeps the middle of the wave's current u range. Corners 0 and 1 go to middle - s/2 and
        // corners 2 and 3 to middle + s/2, so the mapped width becomes s around the same middle.
        const float span = wave->GetCornerUV(2).x - wave->GetCornerUV(0).x;
        const float middle = wave->GetCornerUV(2).x - span / 2.0f;
        const float s = record.SurfaceWidthAt(top, record.norm);
        for (int corner = 0; corner < 4; ++corner) {
            const D3DXVECTOR2 uv = wave->GetCornerUV(corner);
            wave->SetCornerUV(corner, D3DXVECTOR2(corner < 2 ? middle - s / 2.0f : middle + s / 2.0f, uv.y));
        }
        const float v = milk->GetCornerUV(1).y;
        // Once the milk's corner-1 v passes 0.95, the wave fades out linearly: v 0.95 gives alpha
        // 1, 0.975 gives 0.5, and 1 gives 0.
        wave->SetAlpha(v > 0.95f ? (1.0f - v) * 20.0f : 1.0f);
        // A wall left of the picture's centre gives a negative factor: the texture runs mirrored, the
        // box keeps a positive width.
        const D3DXVECTOR2 picture = m_waveSizes[static_cast<size_t>(j)];
        wave->SetSizeKeepCenter(D3DXVECTOR2(picture.x * std::fabs(s), picture.y));

        // Both rim overlays of the jug follow the jug's vertical position, so they lift with it.
        for (int rim : {RIM_FIRST + j, RIM_UPPER_FIRST + j})
            if (iGUIComponent* overlay = kScene.Part(rim))
                overlay->SetCenter(D3DXVECTOR2(overlay->GetCenter().x, jug->GetCenter().y));
    }
}

// ---------------------------------------------------------------------------------------------
// Input

bool cChapter3Game2::ClickTakenThisFrame() {
    // Uses whether MENU_BLOCK_HINT is shown as a once-per-frame flag: the first click shows it and
    // acts, later clicks in the same frame see it shown and are dropped. Without a GUI manager,
    // every click counts as taken.
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return true;
    if (gui->IsMenuShown(MENU_BLOCK_HINT)) return true;
    // The HUD hides it again in its next update: one such click acts per frame.
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    return false;
}

void cChapter3Game2::DisableInput() {
    for (int j = 0; j < JUGS; ++j) {
        kScene.Enable(ARROW_FIRST + j, false);
        kScene.Enable(JUG_FIRST + j, false);
    }
}

// Cancelling first keeps a single pending EV_POUR_INPUT_BACK, so input comes back 0.5 s after the
// latest call.
void cChapter3Game2::RepostInputBack() {
    g_eventQueue.CancelDelayedEvent(EV_POUR_INPUT_BACK);
    m_kit.PostSelf(EV_POUR_INPUT_BACK, nullptr, -1, 0.5f);
}

// Arrows are enabled only over jugs with room left; every jug becomes clickable again.
void cChapter3Game2::EnableInput() {
    for (int j = 0; j < JUGS; ++j) {
        const cJug& record = m_jugs[static_cast<size_t>(j)];
        if (record.contents < record.capacity)
            kScene.Enable(ARROW_FIRST + j, true);
    }
    for (int j = 0; j < JUGS; ++j)
        kScene.Enable(JUG_FIRST + j, true);
}

// Only arrows that are still visible fade, over 0.5 s.
void cChapter3Game2::FadeArrowsOut() {
    for (int j = 0; j < JUGS; ++j) {
        iGUIComponent* arrow = kScene.Part(ARROW_FIRST + j);
        if (arrow && arrow->GetAlpha() > 0.1f)
            arrow->GetAnimator()->FadeAlpha(arrow->GetAlpha(), 0.0f, 0.5f, 0, 0, 0.0f);
    }
}

// Clicking the lifted jug again puts it down and ends the selection. Clicking another jug puts the
// lifted one down and lifts the new one, unless the new one is empty. Lifting disables input until
// RepostInputBack brings it back. It fades the jug's own arrow, fades in and bobs the hidden
// arrows of the other jugs that have room, raises the jug by LIFT, and turns its sparkles on.
void cChapter3Game2::SelectJug(int jug) {
    if (ClickTakenThisFrame()) return;
    if (m_selectedJug >= 0) {
        const int lifted = m_selectedJug;
        PutDown(lifted);
        m_selectedJug = -1;
        if (lifted == jug) {
            FadeArrowsOut();
            return;
        }
    }
    if (m_jugs[static_cast<size_t>(jug)].contents <= 0) {
        FadeArrowsOut();
        return;
    }
    m_selectedJug = jug;
    DisableInput();
    iGUIComponent* own = kScene.Part(ARROW_FIRST + jug);
    if (own && own->GetAlpha() > 0.1f) own->GetAnimator()->FadeAlpha(own->GetAlpha(), 0.0f, 0.5f, 0, 0, 0.0f);
    int other = 0;
    for (int k = 0; k < JUGS; ++k) {
        if (k == jug) continue;
        // The first of the two other arrows bobs up, the second down.
        const float bob = other++ == 0 ? ARROW_BOB : -ARROW_BOB;
        const cJug& target = m_jugs[static_cast<size_t>(k)];
        iGUIComponent* arrow = kScene.Part(ARROW_FIRST + k);
        // Skips arrows that are already visible or whose jug is full. This leaves a full jug with
        // no arrow to pour into.
        if (!arrow || arrow->GetAlpha() >= 0.1f || target.contents >= target.capacity) continue;
        arrow->RestoreState();
        cGUIAnimator* animator = arrow->GetAnimator();
        animator->FadeAlpha(0.0f, 1.0f, 0.5f, 0, 0, 0.0f);
        const D3DXVECTOR2 centre = arrow->GetCenter();
        // The bob is given a very long duration, so it runs until the arrow is restored or moved
        // again.
        animator->MoveFromTo(centre, centre + D3DXVECTOR2(0.0f, bob), 10000.0f, 0, 108, true, 0.0f);
    }
    if (iGUIComponent* picture = kScene.Part(JUG_FIRST + jug)) {
        const D3DXVECTOR2 centre = picture->GetCenter();
        picture->GetAnimator()->MoveFromTo(centre, centre + D3DXVECTOR2(0.0f, LIFT), 0.3f, 0, 5, true, 0.0f);
    }
    RepostInputBack();
    kScene.Sparkle(EMITTER_FIRST + jug, true);
}

// Ignores arrows that are hidden or still fading, since alpha under 0.5 counts as not shown. After
// a pour starts, input and the HUD panel stay off until PourDone runs from EV_POUR_DONE.
void cChapter3Game2::ArrowClicked(int target) {
    if (ClickTakenThisFrame()) return;
    iGUIComponent* arrow = kScene.Part(ARROW_FIRST + target);
    if (!arrow || arrow->GetAlpha() < 0.5f) return;
    const int result = Pour(target);
    DisableInput();
    FadeArrowsOut();
    m_kit.DisableHudPanel();
    // A refused pour (and an error, which would otherwise leave the scene without input) ends at once.
    if (result != POURED) PourDone();
}

// Sparkles go off under every jug before the index check, so even a bad index leaves none running.
// The jug glides back to home over 0.3 s, with input blocked until the reposted input-back event.
void cChapter3Game2::PutDown(int jug) {
    for (int j = 0; j < JUGS; ++j)
        kScene.Sparkle(EMITTER_FIRST + j, false);
    if (!ValidJug(jug)) {
        LogErrorWithEvents(kModule, kLineBadPutDown);
        return;
    }
    if (iGUIComponent* picture = kScene.Part(JUG_FIRST + jug))
        picture->GetAnimator()->MoveFromTo(picture->GetCenter(), m_jugs[static_cast<size_t>(jug)].home, 0.3f, 0, 4,
                                           true, 0.0f);
    DisableInput();
    RepostInputBack();
}

// Ends a pour or a refused pour: the lifted jug goes home, the pour sound fades out over 0.4 s,
// the HUD panel comes back, and the solved check runs.
void cChapter3Game2::PourDone() {
    if (m_selectedJug >= 0) {
        PutDown(m_selectedJug);
        RepostInputBack();
        m_selectedJug = -1;
    }
    if (cSoundEngine* sound = Sound()) sound->StopSfx(SOUND_POUR_MILK, 0.4f);
    m_kit.EnableHudPanel();
    CheckSolved();
}

// ---------------------------------------------------------------------------------------------
// The cats and the finale

void cChapter3Game2::MeowShut(int mouth, int shutEvent) {
    kScene.Fade(mouth, 1.0f, 0.0f, 0.1f, shutEvent);
}

// Plays the meow and fades the mouth open over 0.1 s, then posts againEvent, which shuts it after
// a short hold.
void cChapter3Game2::MeowOpen(int mouth, int sound, int againEvent) {
    RestartSfx(sound);
    kScene.Fade(mouth, 0.0f, 1.0f, 0.1f, againEvent);
}

// Drops every pending cat event: delayed ones in the cat range, and both queued and delayed
// first-meow events.
void cChapter3Game2::StopCatIds() {
    for (int id = EV_POUR_CAT_IDS_FIRST; id <= EV_POUR_CAT_IDS_LAST; ++id) g_eventQueue.CancelDelayedEvent(id);
    for (int id = EV_POUR_FIRST_MEOW; id <= EV_POUR_FIRST_MEOW_LAST; ++id) {
        g_eventQueue.ConsumeEvent(id);
        g_eventQueue.CancelDelayedEvent(id);
    }
}

// Setting m_solved stops the shut handlers from scheduling another open. Stopping the pending ids
// and blinks ends both loops, then each cat meows once more unless its meow is still playing. The
// left cat meows at once and the right after 0.3 s, and the finale ends a second later.
void cChapter3Game2::Solved() {
    m_solved = 1;
    StopCatIds();
    // A blink's fade under way would carry its loop on.
    m_blinks.Stop();
    cSoundEngine* sound = Sound();
    // Both cats meow once more.
    if (!sound || !sound->IsSfxPlaying(SOUND_POUR_CAT_LEFT)) m_kit.PostSelf(EV_POUR_LEFT_MEOW_OPEN, nullptr, -1);
    if (!sound || !sound->IsSfxPlaying(SOUND_POUR_CAT_RIGHT))
        m_kit.PostSelf(EV_POUR_RIGHT_MEOW_OPEN, nullptr, -1, 0.3f);
    m_kit.PostSelf(EV_POUR_FINALE_DONE, nullptr, 0, 1.0f);
}

// Posts EV_PUZZLE_SKIPPED on the global queue rather than to this scene, so whatever handles it
// there takes the player out of the puzzle.
void cChapter3Game2::FinaleDone() {
    m_kit.EnableHudPanel();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
}

// Handles this level's own ids and returns true for them. Any other id returns false. value
// carries the jug index for EV_POUR_PUT_DOWN and EV_POUR_COUNT_FADE.
bool cChapter3Game2::OnSceneEvent(int id, void* /*data*/, int value) {
    switch (id) {
    case EV_POUR_JUG0_CLICKED: SelectJug(0); return true;
    case EV_POUR_JUG1_CLICKED: SelectJug(1); return true;
    case EV_POUR_JUG2_CLICKED: SelectJug(2); return true;
    case EV_POUR_ARROW0_CLICKED: ArrowClicked(0); return true;
    case EV_POUR_ARROW1_CLICKED: ArrowClicked(1); return true;
    case EV_POUR_ARROW2_CLICKED: ArrowClicked(2); return true;
    case EV_POUR_PUT_DOWN: PutDown(value); return true;
    case EV_POUR_DONE: PourDone(); return true;
    case EV_POUR_INPUT_BACK: EnableInput(); return true;
    case EV_POUR_ARROWS_OUT: FadeArrowsOut(); return true;
    case EV_POUR_COUNT_FADE:
        // m_newCounts was stored when the pour began, so the count shows the value the milk is
        // moving to.
        if (ValidJug(value)) ShowJugCount(value, m_newCounts[static_cast<size_t>(value)], COUNT_FADE_SECONDS);
        return true;
    case EV_POUR_RIGHT_MEOW: MeowShut(RIGHT_CAT_MOUTH, EV_POUR_RIGHT_MEOW_SHUT); return true;
    case EV_POUR_RIGHT_MEOW_SHUT:
        // Each cat's cycle runs shut, then a wait of m_meowInterval, then open with a sound, then
        // AGAIN, then a short hold, then shut. The right cat holds 0.35 s and the left 0.5 s.
        if (!m_solved) m_kit.PostSelf(EV_POUR_RIGHT_MEOW_OPEN, nullptr, -1, m_meowInterval);
        return true;
    case EV_POUR_RIGHT_MEOW_OPEN:
        MeowOpen(RIGHT_CAT_MOUTH, SOUND_POUR_CAT_RIGHT, EV_POUR_RIGHT_MEOW_AGAIN);
        return true;
    case EV_POUR_RIGHT_MEOW_AGAIN: m_kit.PostSelf(EV_POUR_RIGHT_MEOW, nullptr, -1, 0.35f); return true;
    case EV_POUR_LEFT_MEOW: MeowShut(LEFT_CAT_MOUTH, EV_POUR_LEFT_MEOW_SHUT); return true;
    case EV_POUR_LEFT_MEOW_SHUT:
        if (!m_solved) m_kit.PostSelf(EV_POUR_LEFT_MEOW_OPEN, nullptr, -1, m_meowInterval);
        return true;
    case EV_POUR_LEFT_MEOW_OPEN: MeowOpen(LEFT_CAT_MOUTH, SOUND_POUR_CAT_LEFT, EV_POUR_LEFT_MEOW_AGAIN); return true;
    case EV_POUR_LEFT_MEOW_AGAIN: m_kit.PostSelf(EV_POUR_LEFT_MEOW, nullptr, -1, 0.5f); return true;
    case EV_POUR_FIRST_MEOW: MeowOpen(LEFT_CAT_MOUTH, SOUND_POUR_CAT_LEFT, EV_POUR_FIRST_MEOW_OPEN); return true;
    case EV_POUR_FIRST_MEOW_OPEN: m_kit.PostSelf(EV_POUR_FIRST_MEOW_SHUT, nullptr, -1, 0.5f); return true;
    // Shuts the left mouth without a follow-up event, so the first meow runs only once.
    case EV_POUR_FIRST_MEOW_SHUT:
        kScene.Fade(LEFT_CAT_MOUTH, 1.0f, 0.0f, 0.1f);
        return true;
    case EV_POUR_SOLVED: Solved(); return true;
    case EV_POUR_FINALE_DONE: FinaleDone(); return true;
    default: return false;
    }
}

// Clears the selection and the jugs' component pointers, so SurfaceWidthAt falls back to 1.0 until
// BuildScene binds them again.
void cChapter3Game2::UnloadScene() {
    m_selectedJug = -1;
    for (cJug& jug : m_jugs) jug.component = nullptr;
}

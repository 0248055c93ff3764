/*
 * Runs a scene where the player is shown one object per round and must click each as it appears.
 * The scene is built from the tables below by cSceneBuilder, and every step is driven by an event
 * that OnSceneEvent routes to one method. SetUpRounds fills m_rounds backwards so that
 * m_roundIndex counts down: each announcement slides in a card titled from the ui words,
 * EV_ROUNDS_CARD_IN reveals the entry at the lowered index, and the card's slide-out thaws the
 * scene. A click on the object flashes it and announces the next round, or, at index 0 where the
 * map always sits, opens the island map and completes the stage. A click elsewhere in the play
 * area becomes a miss one update later: a close-up of the awaited object pulses and fades, the
 * series is hidden to replay from round 1, and the start hotspots return.
 */
#include "game/chapter5/cChapter5Game6.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"

using namespace menutables;
using scenerows::Alpha0;
using scenerows::Centred;
using scenerows::Disabled;
using scenerows::Hidden;
using scenerows::Hit;
using scenerows::Picture;
using scenerows::Piece;
using scenerows::Tagged;
using scenerows::Unfiltered;
using scenerows::WithHit;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Game6";
const int kLineNoRoundWord = 62;
const int kLineNoLastRoundWord = 67;
const int kLineNoTitleWords = 601;
const int kLineNoCard = 626;
const int kLineNoCardToHide = 662;
const int kLineIndexBelowZero = 703;
const int kLineNoRoundObject = 709;
const int kLineFirstNotChosen = 790;
const int kLineTooManyChosen = 805;
const int kLineNoneChosen = 811;
const int kLineChosenWithoutComponent = 825;
const int kLineNoFifteenth = 849;
const int kLineNoFourteenth = 854;
const int kLineNotFifteen = 878;
const int kLineMissWithoutRound = 918;
const int kLineMissWithoutObject = 926;
const int kLineNoFlash = 1014;

using Game = cChapter5Game6;
constexpr int MENU = MENU_CHAPTER5_GAME6;
constexpr cSceneMenu kScene{MENU};
constexpr cSceneMenu kCard{MENU_ROUND_CARD};
constexpr cSceneMenu kCloseUp{MENU_ROUNDS_CLOSEUP};
const wchar_t kFolder[] = L"data/chapter5/game6/";
const wchar_t kArchive[] = L"data/pak/game56.pak";

constexpr int kSounds[] = {SOUND_ROUNDS_RIGHT, SOUND_ROUNDS_MISS};

// In the order Load reads them, all with transparency.
constexpr PictureRow kPictures[] = {
    {L"back0.png"},     {L"back1.png"},     {L"back2.png"},    {L"clouds.png"},    {L"eyes.png"},
    {L"spark.png"},     {L"fade.png"},      {L"panel.png"},    {L"basket.png"},    {L"cat0c.png"},
    {L"cat0u.png"},     {L"needlec.png"},   {L"needleu.png"},  {L"nailsc.png"},    {L"nailsu.png"},
    {L"applesc.png"},   {L"applesu.png"},   {L"mouse1c.png"},  {L"mouse1u.png"},   {L"feather0c.png"},
    {L"feather0u.png"}, {L"cardc.png"},     {L"cardu.png"},    {L"blindc.png"},    {L"blindu.png"},
    {L"bagc.png"},      {L"bagu.png"},      {L"finger0c.png"}, {L"finger0u.png"},  {L"wheatc.png"},
    {L"wheatu.png"},    {L"knotc.png"},     {L"knotu.png"},    {L"broomc.png"},    {L"broomu.png"},
    {L"horseshoe.png"}, {L"button.png"},    {L"apple.png"},    {L"pigeon.png"},    {L"keys.png"},
    {L"dice.png"},      {L"map.png"},       {L"stair.png"},    {L"patch0c.png"},   {L"moustaches.png"},
    {L"plant.png"},     {L"candle.png"},    {L"spider.png"},
};

// ---- emitters (none starts: each emits when the scene asks) ----
const EmitterSpec kPointerSparkle{L"data/chapter5/map/fx.png", {0.1f, 0.1f}, {0.0f, 0.0f}, {0.8f, 1.0f},
                                  {0.03f, 0.04f}, {0.01f, 0.01f}, {0.0f, 0.005f}, {0.0f, 0.02f}, {0.3f, 0.2f},
                                  0.0f, 15, 0, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 32, false};
const EmitterSpec kClickSparks{L"spark.png", {0.025f, 0.025f}, {0.0f, 0.0f}, {0.3f, 0.4f}, {0.03f, 0.03f},
                               {0.02f, 0.02f}, {-0.06f, -0.06f}, {0.06f, 0.06f}, {0.3f, 0.3f}, 0.1f, 0, 5,
                               {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, false};
const EmitterSpec kCloseUpSparks{L"data/mainmenu/fx1.png", {0.075f, 0.075f}, {0.497f, -0.531f}, {0.5f, 1.0f},
                                 {0.03f, 0.06f}, {0.04f, 0.08f}, {-0.15f, -0.15f}, {0.15f, 0.15f}, {0.4f, 0.4f},
                                 1.0f, 0, 100, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false};
const EmitterRow kPointerSparkleRow{.preset = &kPointerSparkle};
const EmitterRow kClickSparksRow{.preset = &kClickSparks};
const EmitterRow kCloseUpSparksRow{.preset = &kCloseUpSparks};

// A hotspot over the whole screen; its hit rectangle, where it has one, narrows it.
constexpr ComponentSpec WholeScreen(int id, int click, int hover) {
    return ComponentSpec{.id = id, .kind = KIND_HOTSPOT, .click = click, .hover = hover, .hold = hover,
                         .disabled = true, .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN};
}
// A picture that takes its texture later: the null texture at size 0.
constexpr ComponentSpec Blank(int id) {
    return ComponentSpec{.id = id, .sizeMode = SIZE_GIVEN, .size = {0.0f, 0.0f}};
}

// The findable pictures, all of group 0 but the apples, a part of the basket. Hit rectangles are
// absolute; a null found picture lets the object's own picture fly.
constexpr ObjectRow Object(int id, const wchar_t* picture, const wchar_t* found, Point at, Rect hit) {
    return WithHit(ObjectRow{.id = id, .group = 0, .picture = picture, .found = found, .at = at}, hit);
}
// The ids named through Game are the ones the round logic singles out: MAP always ends the series,
// WHEAT and KNOT are enabled one at a time per set-up, FINGER goes to PickRandom, and APPLES, a
// piece of BASKET, falls under SetUpRounds's fourteenth-place rule.
const ObjectRow kObjects[] = {
    scenerows::Centred(Object(Game::BASKET, L"basket.png", nullptr, {-0.103f, 0.484f},
                              {-0.1953f, 0.5591f, -0.001f, 0.407f})),
    Object(202, L"horseshoe.png", nullptr, {-0.4455f, 0.4571f}, {-0.4436f, 0.4551f, -0.3262f, 0.3454f}),
    Object(203, L"nailsc.png", L"nailsu.png", {0.5398f, 0.3531f}, {0.5379f, 0.3685f, 0.6668f, 0.2434f}),
    Piece(Object(Game::APPLES, L"applesc.png", L"applesu.png", {-0.2281f, 0.5456f},
                 {-0.1953f, 0.5321f, -0.0164f, 0.4628f}),
          Game::BASKET),
    Object(206, L"button.png", nullptr, {0.28f, -0.1857f}, {0.2665f, -0.1761f, 0.3512f, -0.2511f}),
    Object(207, L"apple.png", nullptr, {0.3551f, -0.0953f}, {0.407f, -0.1357f, 0.5591f, -0.2993f}),
    Object(Game::WHEAT, L"wheatc.png", L"wheatu.png", {-0.459f, -0.0818f}, {-0.4571f, -0.0972f, -0.3301f, -0.2646f}),
    Object(209, L"broomc.png", L"broomu.png", {0.4763f, 0.4186f}, {0.5937f, 0.3185f, 0.8669f, -0.2665f}),
    Object(201, L"cat0c.png", L"cat0u.png", {0.5264f, -0.0375f}, {0.5321f, -0.0933f, 0.6784f, -0.2473f}),
    Object(210, L"moustaches.png", nullptr, {0.1857f, 0.0933f}, {0.2165f, 0.0914f, 0.4051f, -0.0202f}),
    Object(212, L"mouse1c.png", L"mouse1u.png", {0.4147f, 0.2742f}, {0.434f, 0.2742f, 0.5244f, 0.1896f}),
    Object(213, L"pigeon.png", nullptr, {-0.3204f, 0.3185f}, {-0.2685f, 0.3301f, -0.1087f, 0.1838f}),
    Object(214, L"keys.png", nullptr, {-0.4378f, 0.103f}, {-0.3916f, 0.0529f, -0.2377f, -0.0972f}),
    Object(215, L"feather0c.png", L"feather0u.png", {-0.1395f, 0.0702f}, {-0.0452f, 0.0125f, 0.2569f, -0.3762f}),
    Object(211, L"needlec.png", L"needleu.png", {0.0318f, 0.1068f}, {0.026f, 0.0741f, 0.1915f, -0.1261f}),
    Object(216, L"dice.png", nullptr, {-0.2781f, -0.4917f}, {-0.2908f, -0.4551f, -0.1819f, -0.5417f}),
    Object(Game::MAP, L"map.png", nullptr, {-0.4263f, -0.3204f}, {-0.2588f, -0.3955f, -0.001f, -0.5745f}),
    Object(219, L"patch0c.png", nullptr, {0.6457f, 0.0221f}, {0.6322f, 0.0183f, 0.7669f, -0.0933f}),
    Object(Game::FINGER, L"finger0c.png", L"finger0c.png", {0.4378f, -0.3551f}, {0.4417f, -0.3493f, 0.6418f, -0.5071f}),
    Object(218, L"cardc.png", L"cardu.png", {0.5417f, -0.2588f}, {0.5764f, -0.2569f, 0.7342f, -0.3859f}),
    Object(221, L"blindc.png", L"blindu.png", {-0.4205f, 0.4378f}, {-0.4263f, 0.3839f, -0.2781f, 0.0472f}),
    Object(223, L"stair.png", nullptr, {-0.5591f, 0.5629f}, {-0.5668f, 0.4648f, -0.4224f, -0.2531f}),
    Object(224, L"bagc.png", L"bagu.png", {-0.3782f, -0.0472f}, {-0.3262f, -0.0568f, -0.1992f, -0.1857f}),
    Object(225, L"candle.png", L"candle.png", {0.6591f, -0.1107f}, {0.6649f, -0.1799f, 0.8669f, -0.5148f}),
    Object(Game::KNOT, L"knotc.png", L"knotu.png", {-0.4513f, -0.0529f}, {-0.4474f, -0.0683f, -0.3358f, -0.1742f}),
};

// The scene menu, in creation order.
const ComponentRow kSceneRows[] = {
    {.base = Unfiltered(Picture(Game::CLOUDS, 1000, L"clouds.png", {-0.4705f, 0.357f})), .states = kRenderScroll},
    {.base = Unfiltered(Picture(Game::PLANT, 0, L"plant.png", {-0.1576f, 0.275f}))},
    {.base = Disabled({.id = 1, .layer = 1000, .pictures = {L"back0.png"}}), .tile = TILE_THIRDS, .tileIndex = 0},
    {.base = Disabled({.id = 2, .layer = 1000, .pictures = {L"back1.png"}}), .tile = TILE_THIRDS, .tileIndex = 1},
    {.base = Disabled({.id = 3, .layer = 1000, .pictures = {L"back2.png"}}), .tile = TILE_THIRDS, .tileIndex = 2},
    {.base = Hit(WholeScreen(Game::START_AREA, EV_ROUNDS_START, EV_ROUNDS_START_HOVER), {-1.0f, 1.0f, 0.6745f, -1.0f})},
    {.base = Hit(WholeScreen(Game::START_CORNER, EV_ROUNDS_START, EV_ROUNDS_START_HOVER),
                 {0.6745f, 0.5052f, 0.9745f, -1.0f})},
    {.base = [] {
         // The play area is the whole-screen hotspot with no hover or hold event, so it posts only
         // clicks, which PlayAreaClick turns into misses.
         ComponentSpec row = WholeScreen(Game::PLAY_AREA, EV_ROUNDS_PLAY_CLICK, 0);
         row.hold = 0;
         return row;
     }()},
    {.base = {.id = Game::POINTER_SPARKLE, .kind = KIND_PARTICLES, .layer = 1000, .filter = true},
     .emitter = &kPointerSparkleRow},
    {.base = Picture(Game::EYES, 0, L"eyes.png", {0.1819f, 0.1819f})},
    {.objects = kObjects},
    {.base = [] {
         ComponentSpec row =
             Unfiltered(Picture(Game::SPIDER, 1000, L"spider.png", {-0.2069f, 0.5783f}, {0.75f, 0.75f}));
         // The saved state is what Spider's climb step restores, so every climb starts from the
         // same place.
         row.saved = true;
         return row;
     }()},
    {.base = Alpha0(Blank(Game::FLASH)), .states = kRenderGlow},
    {.base = Tagged(Alpha0(Picture(Game::LABEL_PICTURE, 0, L"data/ui/hotspot_hint0.png", {-0.6996f, 0.4244f})), -1)},
    {.base = {.id = Game::LABEL_TEXT, .kind = KIND_TEXT, .textSource = TEXT_ITEM_NAMES, .text = L"cts",
              .font = FONT_TASK, .format = 5, .colour = COLOUR_BLUE, .alpha = 0.0f, .sizeMode = SIZE_GIVEN,
              .size = {0.3f, 0.05f}}},
    {.base = {.id = Game::CLICK_SPARKS, .kind = KIND_PARTICLES}, .emitter = &kClickSparksRow},
};

// The close-up after a miss: the darkening backdrop, sparks, the flash and the missed object's picture.
const ComponentRow kCloseUpRows[] = {
    {.base = {.id = Game::CLOSEUP_BACKDROP, .colour = COLOUR_BLACK, .alpha = 0.0f, .place = PLACE_SCREEN_ORIGIN,
              .sizeMode = SIZE_SCREEN}},
    {.base = {.id = Game::CLOSEUP_SPARKS, .kind = KIND_PARTICLES}, .emitter = &kCloseUpSparksRow},
    {.base = Hidden(Blank(Game::CLOSEUP_FLASH)), .states = kRenderGlow},
    {.base = Hidden(Blank(Game::CLOSEUP_PICTURE))},
};

// The round card: backdrop, panel and title, centred on back-buffer pixels.
const ComponentRow kCardRows[] = {
    {.base = {.id = Game::CARD_BACKDROP, .pictures = {L"fade.png"}, .place = PLACE_CENTRED_AT_PIXEL,
              .at = {475.0f, 300.0f}, .sizeMode = SIZE_PIXELS, .size = {736.0f, 605.0f}}},
    {.base = {.id = Game::CARD_PANEL, .pictures = {L"panel.png"}, .place = PLACE_CENTRED_AT_PIXEL,
              .at = {470.0f, 300.0f}, .sizeMode = SIZE_S}},
    {.base = {.id = Game::CARD_TITLE, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Round 1",
              .font = FONT_TASK, .format = 21, .colour = COLOUR_BLUE, .place = PLACE_CENTRED_AT_PIXEL,
              .at = {470.0f, 300.0f}, .sizeMode = SIZE_GIVEN, .size = {0.4f, 0.15f}}},
};

// The HUD's posts and the menu shown, the music, then the scene's ambient motion.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE, ANNOUNCE_BACK,  ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_MUSIC, ANNOUNCE_SET_UP};
// The map of the last round opens the island map; the stage completes when it closes (a skip finds
// the map closed and completes at once).
constexpr eCompleteStep kCompletion[] = {COMPLETE_MAP_GATE, COMPLETE_MARK,  COMPLETE_INACTIVE,
                                         COMPLETE_PROGRESS, COMPLETE_STAGE, COMPLETE_SAVE_ALL};

// Passed to cPuzzleScene's constructor: where the scene's files come from, its menu and HUD
// settings, and the announce and completion steps listed above.
const cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER5_INDEX,
    .game = CHAPTER5_GAME6_INDEX,
    .cartridge = CART_CHAPTER5_GAME6,
    .menu = MENU,
    .folder = kFolder,
    .archive = kArchive,
    .archiveWhole = false,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER5_GAME6_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER5_BACK_HUB,
    .exit = EV_CHAPTER5_TO_HUB,
    .music = {.tracks = {300101, 300102, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER5_AMBIENCE9,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .completion = kCompletion,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .box = {.counterY = -0.235f},
    .taskKey = L"ch4game5task",
};

// The eyes: hidden 1.8 to 2.5 s, 0.13 s in, shown 0.075 s, 0.13 s out, 0.1 s gap.
constexpr cBlinkLoop kEyes[] = {
    {.menu = MENU,
     .component = Game::EYES,
     .events = {EV_ROUNDS_EYES_FIRST, EV_ROUNDS_EYES_FIRST + 1, EV_ROUNDS_EYES_FIRST + 2, EV_ROUNDS_EYES_FIRST + 3,
                EV_ROUNDS_EYES_FIRST + 4},
     .waitMin = 1.8f,
     .waitMax = 2.5f,
     .fade = 0.13f,
     .fadeStep = 0.06f,
     .hold = 0.075f,
     .gap = 0.1f},
};

// Steps of the spider's loop. Step s arrives as event EV_ROUNDS_SPIDER_FIRST + s; each step leads
// to the next, and the last leads back to SPIDER_CLIMB.
enum eSpider { SPIDER_CLIMB, SPIDER_WAIT_UP, SPIDER_DOWN, SPIDER_WAIT_DOWN, SPIDER_STEPS };

// Every id the scene posts to itself, its animators finish with or its hotspots send.
constexpr int kOwnIds[] = {EV_ROUNDS_CARD_IN,   EV_ROUNDS_OBJECT_SHOWN, EV_ROUNDS_CARD_OUT,      EV_ROUNDS_START,
                           EV_ROUNDS_START_HOVER, EV_ROUNDS_CLOSEUP,    EV_ROUNDS_PULSE,         EV_ROUNDS_PULSE_BACK,
                           EV_ROUNDS_CLOSEUP_FADED, EV_ROUNDS_BACKDROP_FADED, EV_ROUNDS_MAP_FOUND, EV_ROUNDS_FLASH_ON,
                           EV_ROUNDS_FLASH_OFF, EV_ROUNDS_PLAY_CLICK,  EV_ROUNDS_MISS};

// Each flash of a right click stays on, then off, for this long; the two blinks end 0.75 s after
// the click.
constexpr float kBlinkSeconds = 0.25f;
// Serves both as the card's slide time and as the delay between an object appearing and the card
// leaving.
constexpr float kCardSlideSeconds = 0.75f;
constexpr float kObjectFadeSeconds = 1.0f;
constexpr float kPulseSeconds = 0.3f;
constexpr int kEaseCubicInOut = 102;
constexpr float kLabelFadeSeconds = 0.25f;
const D3DXVECTOR2 kLabelOffset(0.01f, -0.075f);

// A word of the ui table, copied (bounded) so that a reload of the table leaves the scene's copy whole.
bool CopyWord(const wchar_t* key, wchar_t (&word)[Game::TITLE_UNITS], int line) {
    // A missing key is reported under the caller's number and gives an empty word and false. A
    // longer word is cut to TITLE_UNITS - 1 units and always terminated.
    const wchar_t* text = g_uiText.Find(key);
    if (!text) {
        LogErrorWithEvents(kModule, line);
        word[0] = L'\0';
        return false;
    }
    std::wcsncpy(word, text, Game::TITLE_UNITS - 1);
    word[Game::TITLE_UNITS - 1] = L'\0';
    return true;
}

// A target that is a hidden object gives its found texture, which may be null; any other target
// gives the texture it shows if it is an image, else null.
cTexture* FoundPicture(cHiddenObjectManager& manager, iGUIComponent* target) {
    if (!target) return nullptr;
    if (cHiddenObject* object = manager.Find(target->GetId())) return object->GetFoundTexture();
    auto* image = dynamic_cast<cImage*>(target);
    return image ? image->GetTexture() : nullptr;
}

// The component shows the target's found picture. Where that is the very texture the target shows
// (an object without a found picture of its own, or a target that is no object) it is copied from
// the target, so that a placeholder standing in for a picture not loaded keeps the picture's name.
void ShowFoundPicture(cHiddenObjectManager& manager, iGUIComponent* component, iGUIComponent* target) {
    cTexture* found = FoundPicture(manager, target);
    // With no found picture to show, the component keeps its current texture.
    if (!found) return;
    auto* image = dynamic_cast<cImage*>(component);
    const auto* shown = dynamic_cast<const cImage*>(target);
    if (image && shown && shown->GetTexture() == found) image->SetTextureOf(*shown);
    else cGivenPictures::Give(image, found);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and Load

cChapter5Game6::cChapter5Game6() : cPuzzleScene(kDesc) {
    // The words are read once here; if either is missing, ShowRoundCard reports it and leaves the
    // card title unchanged.
    m_hasRoundWord = CopyWord(L"round", m_roundWord, kLineNoRoundWord);
    m_hasLastRoundWord = CopyWord(L"lround", m_lastRoundWord, kLineNoLastRoundWord);
}

cChapter5Game6::~cChapter5Game6() = default;

// Any index outside the table, including -1 when there is no series, gives null.
iGUIComponent* cChapter5Game6::GetRoundObject(int entry) const {
    return entry >= 0 && entry < ROUND_TABLE ? m_rounds[static_cast<size_t>(entry)] : nullptr;
}

iGUIComponent* cChapter5Game6::GetCurrentObject() const { return GetRoundObject(m_roundIndex); }

// Components that are not particle emitters are ignored.
void cChapter5Game6::Emit(int emitter, float x, float y) const {
    if (auto* particles = dynamic_cast<cParticleEmitter*>(kScene.Part(emitter))) {
        particles->SetEmitPosition(D3DXVECTOR2(x, y));
        particles->Emit();
    }
}

// RightClick and MapFound show MENU_BLOCK_HINT themselves, so any further find is refused while it
// stays shown; without a GUI manager every find is refused.
bool cChapter5Game6::FoundBlocked() const {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    return !gui || gui->IsMenuShown(MENU_BLOCK_FOUND) || gui->IsMenuShown(MENU_BLOCK_HINT);
}

void cChapter5Game6::BuildScene() {
    for (int id : kOwnIds) m_kit.Own(id);
    for (int step = 0; step < SPIDER_STEPS; ++step) m_kit.Own(EV_ROUNDS_SPIDER_FIRST + step);
    m_kit.Track(m_timedEvent);
    m_eyes.Init(m_kit, kEyes);
    m_roundIndex = -1;
    m_roundCount = 0;
    m_rounds.fill(nullptr);
    m_target = nullptr;

    // The menus are built before ShowStartState and SetUpRounds because both look up built
    // components. The close-up rows are built only when the close-up menu could be added.
    const cSceneBuilder builder(kFolder, &m_manager);
    builder.Build(MENU, kSceneRows);
    if (m_kit.AddMenu(MENU_ROUNDS_CLOSEUP)) builder.Build(MENU_ROUNDS_CLOSEUP, kCloseUpRows);
    BuildRoundCard();

    ShowStartState();
    SetUpRounds();
}

// The backdrop's size and place are recorded as the slide distance and the backdrop's home
// position. All states are saved so that each showing can restore the card after the last slide
// moved it.
void cChapter5Game6::BuildRoundCard() {
    cGUIMenu* card = m_kit.AddMenu(MENU_ROUND_CARD);
    if (!card) return;
    cSceneBuilder(kFolder, nullptr).Build(MENU_ROUND_CARD, kCardRows);
    if (iGUIComponent* backdrop = card->GetComponent(CARD_BACKDROP)) {
        m_cardWidth = backdrop->GetSize().x;
        m_cardHeight = backdrop->GetSize().y;
        m_cardX = backdrop->GetPosition().x;
        m_cardY = backdrop->GetPosition().y;
    }
    card->SaveAllStates();
}

void cChapter5Game6::ShowStartState() {
    kScene.Enable(START_AREA, true);
    kScene.Enable(START_CORNER, true);
    // Every findable object stays hidden and disabled until its round reveals it.
    for (int id = OBJECT_FIRST; id <= OBJECT_LAST; ++id) kScene.HideAndDisable(id);
}

// ---------------------------------------------------------------------------------------------
// The rounds

void cChapter5Game6::SetUpRounds() {
    // Chooses the objects of one series and orders them in m_rounds so that the countdown of
    // m_roundIndex plays them. The first object is drawn from five candidates, the rest are picked
    // at random, and the map always takes entry 0, the last round.
    m_manager.ClearSelection();
    // A set-up that ends early leaves no series to start.
    m_roundCount = 0;
    m_roundIndex = -1;
    const int first = FIRST_ROUND_OBJECTS[rand() % 5];
    if (cHiddenObject* map = m_manager.Find(MAP)) map->SetEnabled(false);
    // An even chance decides which of WHEAT and KNOT can be picked in this series.
    const bool wheat = rand() % 1000 < 500;
    if (cHiddenObject* o = m_manager.Find(KNOT)) o->SetEnabled(!wheat);
    if (cHiddenObject* o = m_manager.Find(WHEAT)) o->SetEnabled(wheat);
    m_manager.PickRandom(ROUNDS - 1, 0, first, FINGER, -1, true);

    std::vector<int> ids;
    m_manager.CollectActiveIds(ids);
    const auto at = std::find(ids.begin(), ids.end(), first);
    // The first object is moved to the front; if the pick did not choose it, this is reported and
    // it is still put first.
    if (at == ids.end()) LogErrorWithEvents(kModule, kLineFirstNotChosen);
    else ids.erase(at);
    ids.insert(ids.begin(), first);

    m_rounds.fill(nullptr);
    // These failures return with m_roundCount still 0, which makes StartClick give up without
    // freezing.
    if (ids.size() > static_cast<size_t>(ROUND_TABLE)) {
        LogErrorWithEvents(kModule, kLineTooManyChosen);
        return;
    }
    if (ids.empty()) {
        LogErrorWithEvents(kModule, kLineNoneChosen);
        return;
    }
    std::vector<iGUIComponent*> chosen;
    for (int id : ids) {
        iGUIComponent* c = kScene.Part(id);
        // An id without a component abandons the set-up, again leaving no series.
        if (!c) {
            LogErrorWithEvents(kModule, kLineChosenWithoutComponent);
            return;
        }
        cSceneMenu::HideAndDisable(c);
        chosen.push_back(c);
    }

    // Fourteen objects at most: the apples take the fourteenth place unless they would follow the
    // basket directly.
    const size_t kept = ROUNDS - 1;
    // With sixteen chosen, chosen[13] is replaced by chosen[14] unless chosen[14] is a piece whose
    // parent is chosen[13]; the resize then drops chosen[14] and chosen[15].
    if (chosen.size() > kept) {
        iGUIComponent* fourteenth = chosen[kept - 1];
        iGUIComponent* fifteenth = chosen[kept];
        if (!fourteenth) LogErrorWithEvents(kModule, kLineNoFourteenth);
        if (!fifteenth) LogErrorWithEvents(kModule, kLineNoFifteenth);
        if (fourteenth && fifteenth) {
            const cHiddenObject* part = m_manager.Find(fifteenth->GetId());
            if (!part || part->GetParentId() != fourteenth->GetId()) chosen[kept - 1] = fifteenth;
        }
        chosen.resize(kept);
    }
    const int n = static_cast<int>(chosen.size());
    // Entries are filled in reverse, from n down to 1. With n = 14, chosen[0], the first object,
    // lands in entry 14 and plays first, and chosen[13] lands in entry 1.
    for (int k = 0; k < n; ++k) m_rounds[static_cast<size_t>(n - k)] = chosen[static_cast<size_t>(k)];

    if (cHiddenObject* map = m_manager.Find(MAP)) map->SetEnabled(false);
    m_manager.Activate(0, MAP);
    // Entry 0 is always the map, so it is the object of the last round.
    m_rounds[0] = kScene.Part(MAP);

    // Both start one above the top entry because ShowNextRoundObject lowers the index before
    // showing. A full series gives 15, which the card title shows as round 1.
    m_roundCount = m_roundIndex = n + 1;
    if (m_roundCount != ROUNDS) LogErrorWithEvents(kModule, kLineNotFifteen);
}

void cChapter5Game6::AnnounceRound() {
    // A series that was set up earlier, or restarted after a miss, is announced at its current
    // index without being picked again.
    if (m_roundIndex < 0) SetUpRounds();
    ShowRoundCard();
}

void cChapter5Game6::FormatTitle(wchar_t (&title)[TITLE_UNITS], const wchar_t* roundWord, const wchar_t* lastWord,
                                 int index) {
    // Formatted at full length first: a long translation is cut, never refused.
    wchar_t full[4 * TITLE_UNITS];
    // Index 1 gets the last-round word; any other index i gets the round word and 16 - i, so index
    // 15, where a fresh series starts, reads as round 1 and index 2 as round 14.
    if (index == 1) std::swprintf(full, std::size(full), L"%ls", lastWord);
    else std::swprintf(full, std::size(full), L"%ls %i", roundWord, 16 - index);
    // The last unit is zeroed so that the copy below always reads a terminated text, whatever
    // swprintf left.
    full[std::size(full) - 1] = L'\0';
    std::wcsncpy(title, full, TITLE_UNITS - 1);
    title[TITLE_UNITS - 1] = L'\0';
}

void cChapter5Game6::ShowRoundCard() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* card = kCard.Get();
    if (!gui || !card) {
        LogErrorWithEvents(kModule, kLineNoCard);
        return;
    }
    gui->ShowMenuBelow(MENU_ROUND_CARD, MENU_HUD_PANEL, false, false);
    if (m_hasRoundWord && m_hasLastRoundWord) {
        FormatTitle(m_title, m_roundWord, m_lastRoundWord, m_roundIndex);
        if (cText* title = iGUIComponent::AsText(card->GetComponent(CARD_TITLE))) title->SetText(m_title);
    } else {
        LogErrorWithEvents(kModule, kLineNoTitleWords);
    }
    // Restoring the saved states brings each part back from where the last slide-out left it
    // before the new slide-in starts.
    card->RestoreAllStates();
    for (int i = 0; i < card->GetComponentCount(); ++i) {
        iGUIComponent* c = card->GetComponentAt(i);
        if (!c) continue;
        const bool backdrop = c->GetId() == CARD_BACKDROP;
        cGUIAnimator* animator = c->GetAnimator();
        c->SetAlpha(0.0f);
        // Each part fades toward full alpha (the backdrop toward 0.97) and slides in from one card
        // width to the left. Only the backdrop's slide posts EV_ROUNDS_CARD_IN, so one object is
        // revealed per card.
        animator->FadeAlpha(0.0f, backdrop ? 0.97f : 1.0f, 0.0f, -1, 0, 0.0f);
        const D3DXVECTOR2 at = backdrop ? D3DXVECTOR2(m_cardX, m_cardY) : c->GetPosition();
        animator->MoveFromTo(D3DXVECTOR2(at.x - m_cardWidth, at.y), at, kCardSlideSeconds,
                             backdrop ? EV_ROUNDS_CARD_IN : -1, kEaseCubicInOut, false, 0.0f);
    }
}

void cChapter5Game6::ShowNextRoundObject() {
    // The index is lowered first, so the card titled for index i reveals entry i - 1. After the
    // slide time, EV_ROUNDS_OBJECT_SHOWN hides the card and opens the play area.
    --m_roundIndex;
    if (m_roundIndex < 0) {
        LogErrorWithEvents(kModule, kLineIndexBelowZero);
        return;
    }
    iGUIComponent* object = GetCurrentObject();
    if (!object) {
        LogErrorWithEvents(kModule, kLineNoRoundObject);
        return;
    }
    object->SetVisible(true);
    object->SetAlpha(0.0f);
    object->GetAnimator()->FadeAlpha(0.0f, 1.0f, kObjectFadeSeconds, -1, 0, 0.0f);
    object->SetEnabled(true);
    m_kit.PostSelf(EV_ROUNDS_OBJECT_SHOWN, nullptr, 0, kCardSlideSeconds);
}

void cChapter5Game6::HideRoundCard() {
    cGUIMenu* card = kCard.Get();
    if (!card) {
        LogErrorWithEvents(kModule, kLineNoCardToHide);
        return;
    }
    for (int i = 0; i < card->GetComponentCount(); ++i) {
        iGUIComponent* c = card->GetComponentAt(i);
        if (!c) continue;
        const bool backdrop = c->GetId() == CARD_BACKDROP;
        const D3DXVECTOR2 at = backdrop ? D3DXVECTOR2(m_cardX, m_cardY) : c->GetPosition();
        // Every part slides one card width to the right; the backdrop's arrival posts
        // EV_ROUNDS_CARD_OUT, which hides the card menu and thaws the scene.
        c->GetAnimator()->MoveFromTo(at, D3DXVECTOR2(at.x + m_cardWidth, at.y), kCardSlideSeconds,
                                     backdrop ? EV_ROUNDS_CARD_OUT : -1, kEaseCubicInOut, false, 0.0f);
    }
}

void cChapter5Game6::RestartSeries() {
    // Hides every entry of the series and puts the index back at its top, so the next start click
    // replays the same objects from round 1; the task panel counter is then rebuilt.
    for (int entry = 0; entry < m_roundCount && entry < ROUND_TABLE; ++entry)
        cSceneMenu::HideAndDisable(m_rounds[static_cast<size_t>(entry)]);
    m_roundIndex = m_roundCount;
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
}

void cChapter5Game6::ObjectShown() {
    HideRoundCard();
    // The play area opens only now; while it is disabled, PlayAreaClick queues no miss.
    kScene.Enable(PLAY_AREA, true);
}

void cChapter5Game6::CardGone() {
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->HideMenu(MENU_ROUND_CARD);
    Thaw();
}

// ---------------------------------------------------------------------------------------------
// Freeze and thaw: the clock, the mouse, the HUD panel and the scene menu together.

void cChapter5Game6::Freeze() {
    // Freeze is called by StartClick and Miss; CardGone and BackdropFaded undo it with Thaw.
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    m_kit.BlockInput();
    m_kit.DisableHudPanel();
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
}

void cChapter5Game6::Thaw() {
    // The clock runs through a find's flash, so the time-out screen may have come up and keeps it.
    cHudProtocol::ResumeClockUnlessHeld();
    m_kit.UnblockInput();
    m_kit.EnableHudPanel();
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Start, right click, miss

void cChapter5Game6::StartClick() {
    // Clicks in the ignored corner do nothing, and a start with no series yet sets one up first.
    if (InIgnoredCorner(g_mousePosition.x, g_mousePosition.y)) return;
    if (m_roundIndex < 0) SetUpRounds();
    // A set-up that found no objects leaves nothing to announce: the scene is not frozen for good.
    if (m_roundCount <= 0) return;
    kScene.Enable(START_AREA, false);
    kScene.Enable(START_CORNER, false);
    AnnounceRound();
    Freeze();
}

void cChapter5Game6::PointerOverStart() {
    const float x = g_mousePosition.x;
    const float y = g_mousePosition.y;
    Emit(POINTER_SPARKLE, x, y);
    iGUIComponent* picture = kScene.Part(LABEL_PICTURE);
    iGUIComponent* text = kScene.Part(LABEL_TEXT);
    // The label's tag records its state: -1 while hidden, as the scene table creates it, and 1
    // once faded in. The fade runs only on the first hover after hiding, while the label follows
    // the pointer on every hover; UpdateScene fades it out and sets -1 again.
    if (picture && picture->GetTag() <= 0) {
        for (iGUIComponent* c : {picture, text})
            if (c) c->GetAnimator()->FadeAlpha(0.0f, 1.0f, kLabelFadeSeconds, -1, 0, 0.0f);
        picture->SetTag(1);
    }
    for (iGUIComponent* c : {picture, text})
        if (c) c->SetCenter(D3DXVECTOR2(x, y) + kLabelOffset);
}

void cChapter5Game6::RightClick(iGUIComponent* sender) {
    if (!sender || FoundBlocked()) return;
    // The sender becomes m_target even when it is not the object to find.
    m_target = sender;
    if (!m_manager.IsToFind(sender->GetId())) return;
    cGUIManager::Instance()->ShowMenu(MENU_BLOCK_HINT, false, false);
    sender->SetEnabled(false);
    if (iGUIComponent* flash = kScene.Part(FLASH)) {
        // The flash takes the clicked object's size and place and shows its found picture.
        flash->SetSize(sender->GetSize().x, sender->GetSize().y);
        flash->SetPosition(sender->GetPosition());
        ShowFoundPicture(m_manager, flash, sender);
    } else {
        LogErrorWithEvents(kModule, kLineNoFlash);
    }
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
    // Two blinks, each 0.25 s on and 0.25 s off; the latch lets FlashOff advance only once per
    // right click.
    m_blinkCount = 2;
    m_advanceLatch = 0;
    OnEvent(EV_ROUNDS_FLASH_ON, nullptr, 0);
    // The same click on the play area must not count as a miss.
    g_eventQueue.CancelDelayedEvent(EV_ROUNDS_MISS);
    // The play area closes, so no miss can be queued while the flash runs.
    kScene.Enable(PLAY_AREA, false);
    Emit(CLICK_SPARKS, g_mousePosition.x, g_mousePosition.y);
    // The clock keeps running through the flash.
    m_kit.BlockInput();
    m_kit.DisableHudPanel();
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    RestartSfx(SOUND_ROUNDS_RIGHT);
}

void cChapter5Game6::FlashOn() {
    if (iGUIComponent* flash = kScene.Part(FLASH)) {
        flash->SetVisible(true);
        flash->SetAlpha(1.0f);
    }
    m_kit.PostSelf(EV_ROUNDS_FLASH_OFF, nullptr, 0, kBlinkSeconds);
}

void cChapter5Game6::FlashOff() {
    kScene.SetAlpha(FLASH, 0.0f);
    // Each off step hides the flash again; while blinks remain, it schedules the next on step.
    if (--m_blinkCount > 0) {
        m_kit.PostSelf(EV_ROUNDS_FLASH_ON, nullptr, 0, kBlinkSeconds);
        return;
    }
    if (m_advanceLatch == -1) return;
    m_advanceLatch = -1;
    if (m_roundIndex > 0) {
        // The clock, left running through the flash, is paused before the next card; Thaw in
        // CardGone resumes it unless it is held.
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        AnnounceRound();
    } else {
        // At index 0 the round object was the map, so the find goes on to MapFound with the map
        // component and value 0.
        OnEvent(EV_ROUNDS_MAP_FOUND, kScene.Part(MAP), 0);
    }
}

void cChapter5Game6::PlayAreaClick() {
    if (InIgnoredCorner(g_mousePosition.x, g_mousePosition.y)) return;
    // A miss is queued only while the play area is enabled and no miss is pending, so a double
    // click counts once.
    const iGUIComponent* area = kScene.Part(PLAY_AREA);
    // Decided next update: a click that also hit the round object cancels it within its own frame.
    if (area && area->IsEnabled() && !g_eventQueue.IsDelayedEventPending(EV_ROUNDS_MISS))
        m_kit.PostLater(EV_ROUNDS_MISS, nullptr, -1);
}

void cChapter5Game6::Miss() {
    // A second pending miss is dropped and the play area closed before the close-up, so one miss
    // is handled once.
    g_eventQueue.CancelDelayedEvent(EV_ROUNDS_MISS);
    kScene.Enable(PLAY_AREA, false);
    if (m_roundIndex < 0) {
        LogErrorWithEvents(kModule, kLineMissWithoutRound);
        return;
    }
    // The close-up shows the object the round was waiting for, not whatever was clicked.
    m_target = GetCurrentObject();
    if (!m_target) LogErrorWithEvents(kModule, kLineMissWithoutObject);
    RestartSfx(SOUND_ROUNDS_MISS);
    Emit(CLICK_SPARKS, g_mousePosition.x, g_mousePosition.y);
    OnEvent(EV_ROUNDS_CLOSEUP, nullptr, 0);
    // The scene freezes after the close-up has started; BackdropFaded thaws it.
    Freeze();
}

void cChapter5Game6::ShowCloseUp() {
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_ROUNDS_CLOSEUP, false, false);
    if (iGUIComponent* picture = kCloseUp.Part(CLOSEUP_PICTURE)) {
        // The picture is reset to visible, opaque and free of alpha factors, because the previous
        // close-up faded it out.
        picture->SetVisible(true);
        picture->SetAlpha(1.0f);
        picture->ClearAlphaFactors();
        ShowFoundPicture(m_manager, picture, m_target);
        if (m_target) {
            picture->SetSize(m_target->GetSize().x, m_target->GetSize().y);
            picture->SetCenter(m_target->GetCenter());
            // Copying the size, centre and corner UVs makes the close-up draw the object as the
            // scene drew it.
            for (int corner = 0; corner < 4; ++corner) picture->SetCornerUV(corner, m_target->GetCornerUV(corner));
        }
    }
    if (auto* sparks = dynamic_cast<cParticleEmitter*>(kCloseUp.Part(CLOSEUP_SPARKS))) {
        // Earlier animations of the sparks are stopped and the sparks made opaque before they emit
        // at the object's centre.
        sparks->GetAnimator()->StopAll();
        sparks->SetAlpha(1.0f);
        if (m_target) sparks->SetEmitPosition(m_target->GetCenter());
        sparks->Emit();
    }
    if (iGUIComponent* flash = kCloseUp.Part(CLOSEUP_FLASH)) {
        flash->SetVisible(true);
        if (m_target) {
            flash->SetSize(m_target->GetSize().x, m_target->GetSize().y);
            flash->SetCenter(m_target->GetCenter());
        }
        ShowFoundPicture(m_manager, flash, m_target);
        flash->GetAnimator()->ScaleBy(D3DXVECTOR2(1.4f, 1.4f), 0.5f, -1, 0, 0.01f);
        flash->GetAnimator()->FadeAlpha(1.0f, 0.0f, 0.5f, -1, 0, 0.0f);
    }
    // A count of three gives two pulses before the backdrop darkens.
    m_pulseCount = 3;
    m_pulsePhase = 0;
    OnEvent(EV_ROUNDS_PULSE, nullptr, 0);
}

void cChapter5Game6::Pulse() {
    iGUIComponent* picture = kCloseUp.Part(CLOSEUP_PICTURE);
    // Each call with counts left scales the picture up by 1.1; EV_ROUNDS_PULSE_BACK scales it back
    // and calls again, 0.6 s per pulse. From a count of 3 there are two pulses. Phase 0 then fades
    // the backdrop in and allows four more pulses. Phase 1 fades the picture out over one second,
    // which posts EV_ROUNDS_CLOSEUP_FADED, and four last pulses run during the fade. Phase -1 ends
    // the chain.
    if (--m_pulseCount > 0) {
        if (picture)
            picture->GetAnimator()->ScaleBy(D3DXVECTOR2(1.1f, 1.1f), kPulseSeconds, EV_ROUNDS_PULSE_BACK, 0, 0.01f);
        return;
    }
    if (m_pulsePhase == 0) {
        if (iGUIComponent* backdrop = kCloseUp.Part(CLOSEUP_BACKDROP))
            backdrop->GetAnimator()->FadeAlpha(0.0f, 1.0f, 1.0f, -1, 0, 0.0f);
        m_pulseCount = 5;
        m_pulsePhase = 1;
        OnEvent(EV_ROUNDS_PULSE, nullptr, 0);
    } else if (m_pulsePhase == 1) {
        if (picture) picture->GetAnimator()->FadeAlpha(1.0f, 0.0f, 1.0f, EV_ROUNDS_CLOSEUP_FADED, 0, 0.0f);
        m_pulseCount = 5;
        m_pulsePhase = -1;
        OnEvent(EV_ROUNDS_PULSE, nullptr, 0);
    }
}

void cChapter5Game6::CloseUpFaded() {
    // The series is hidden while the darkened backdrop still covers the scene, and only then does
    // the backdrop fade out.
    RestartSeries();
    if (iGUIComponent* backdrop = kCloseUp.Part(CLOSEUP_BACKDROP))
        backdrop->GetAnimator()->FadeAlpha(1.0f, 0.0f, 1.0f, EV_ROUNDS_BACKDROP_FADED, 0, 0.0f);
}

void cChapter5Game6::BackdropFaded() {
    kScene.Enable(START_AREA, true);
    kScene.Enable(START_CORNER, true);
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->HideMenu(MENU_ROUNDS_CLOSEUP);
    Thaw();
    // The first-visit dialog follows the first miss only, until ResetMembers sets the flag again.
    if (!m_firstVisitTip) return;
    ShowDialogTip(m_kit, L"stage45dialog0");
    m_firstVisitTip = false;
}

void cChapter5Game6::MapFound(iGUIComponent* map, int value) {
    // Ignored unless the map is still to find and no find is blocked; value is passed on with
    // EV_OBJECT_FOUND.
    if (!map || FoundBlocked() || !m_manager.IsToFind(map->GetId())) return;
    cGUIManager::Instance()->ShowMenu(MENU_BLOCK_HINT, false, false);
    m_manager.MarkFound(MAP);
    if (cHiddenObject* object = m_manager.Find(MAP)) object->ApplyFoundTexture();
    cSceneMenu::HideAndDisable(map);
    g_eventQueue.PostEvent(EV_OBJECT_FOUND, map, value);
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, MAP_LOCATION);
    g_eventQueue.CancelDelayedEvent(EV_ROUNDS_MISS);
    kScene.Enable(PLAY_AREA, false);
    // The stage completes when the map the post opened closes again.
    Complete();
}

// ---------------------------------------------------------------------------------------------
// Ambient motion

void cChapter5Game6::Spider(int step) {
    iGUIComponent* spider = kScene.Part(SPIDER);
    switch (step) {
    case SPIDER_CLIMB:
        // The speed drawn for a climb is also used for the descent, so the spider comes back down
        // by the same offset.
        m_spiderSpeed = RandomFloat(0.015f, 0.025f);
        // Without the spider component the loop stops here, because no animation posts the next
        // step.
        if (!spider) return;
        spider->RestoreState();
        spider->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, m_spiderSpeed), 9.0f, EV_ROUNDS_SPIDER_FIRST + SPIDER_WAIT_UP,
                                      kEaseCubicInOut, false, 0.0f);
        spider->GetAnimator()->UpdateRotateAround();
        spider->GetAnimator()->UpdateMove();
        break;
    case SPIDER_WAIT_UP:
        // The spider waits 15 to 30 s at the top, and the same at the bottom, before moving again.
        m_kit.PostSelf(EV_ROUNDS_SPIDER_FIRST + SPIDER_DOWN, nullptr, 0, RandomFloat(15.0f, 30.0f));
        break;
    case SPIDER_DOWN:
        if (!spider) return;
        spider->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, -m_spiderSpeed), 9.0f,
                                      EV_ROUNDS_SPIDER_FIRST + SPIDER_WAIT_DOWN, kEaseCubicInOut, false, 0.0f);
        break;
    case SPIDER_WAIT_DOWN:
        m_kit.PostSelf(EV_ROUNDS_SPIDER_FIRST + SPIDER_CLIMB, nullptr, 0, RandomFloat(15.0f, 30.0f));
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Activate, Update, Unload

void cChapter5Game6::ResetMembers() {
    m_spiderSpeed = 0.02f;
    m_firstVisitTip = true;
}

void cChapter5Game6::SetUpFromState() {
    // Ambient motion starts here: the clouds scroll, the plant and spider sway, the eyes blink,
    // and the spider's loop is scheduled.
    StartScroll(MENU, CLOUDS, D3DXVECTOR2(-0.0075f, 0.0f));
    StartSway(MENU, PLANT, D3DXVECTOR2(-0.0318f, 0.0202f), -0.005f, 0.007f);
    m_eyes.Start();
    g_eventQueue.PostEvent(EV_NAME_PLATE_FADE_OUT, nullptr, -1);
    // The first climb starts 10 to 20 s in: rand() % 32767 spans 0 to 32766, which scales to 0 up
    // to just under 10.
    m_kit.PostSelf(EV_ROUNDS_SPIDER_FIRST + SPIDER_CLIMB, nullptr, 0,
                   10.0f + static_cast<float>(rand() % 32767) * 10.0f / 32767.0f);
    StartSway(MENU, SPIDER, D3DXVECTOR2(-0.1969f, 0.6083f), -0.01f, 0.01f);
}

void cChapter5Game6::UpdateScene() {
    iGUIComponent* picture = kScene.Part(LABEL_PICTURE);
    // Nothing happens while the label is hidden. It stays shown while the start area is enabled,
    // the scene menu is active and the pointer is in the start area; otherwise it fades out and
    // its tag becomes -1.
    if (!picture || picture->GetTag() < 0) return;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    const iGUIComponent* start = kScene.Part(START_AREA);
    if (gui && start && start->IsEnabled() && gui->IsMenuActive(MENU) &&
        InStartArea(g_mousePosition.x, g_mousePosition.y))
        return;
    for (iGUIComponent* c : {picture, kScene.Part(LABEL_TEXT)})
        if (c) c->GetAnimator()->FadeAlpha(-1.0f, 0.0f, kLabelFadeSeconds, -1, 0, 0.0f);
    picture->SetTag(-1);
}

void cChapter5Game6::UnloadScene() {
    // Leaves no series behind, so the next SetUpRounds starts fresh.
    m_manager.Clear();
    m_rounds.fill(nullptr);
    m_target = nullptr;
    m_roundIndex = -1;
    m_roundCount = 0;
}

// ---------------------------------------------------------------------------------------------
// Events

void cChapter5Game6::TaskPanel(int value) {
    switch (value) {
    case TASK_PANEL_FIRST: m_panel.Build(TASK_PANEL_FIRST, 0); break;
    // Both counter posts pass the current countdown index and differ only in their flag.
    case TASK_PANEL_TEXT_COUNTER: m_panel.PostCounterOnly(m_roundIndex, false); break;
    case TASK_PANEL_COUNTER: m_panel.PostCounterOnly(m_roundIndex, true); break;
    default: break;
    }
}

void cChapter5Game6::LevelShown() {
    // Entering the level posts the first task panel build and then its counter text.
    g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
}

bool cChapter5Game6::OnSceneEvent(int id, void* data, int value) {
    // Spider steps form a range rather than single cases, so they are checked before the switch.
    if (id >= EV_ROUNDS_SPIDER_FIRST && id < EV_ROUNDS_SPIDER_FIRST + SPIDER_STEPS) {
        Spider(id - EV_ROUNDS_SPIDER_FIRST);
        return true;
    }
    switch (id) {
    case EV_LEVEL_ENTERED: LevelShown(); return true;
    case EV_TASK_PANEL_BUILD: TaskPanel(value); return true;
    case EV_OBJECT_ARRIVED: {
        // An arriving flight is answered with EV_OBJECT_FOUND_DONE for its target, or for null
        // when the event carries no animator.
        auto* flight = static_cast<cGUIAnimator*>(data);
        g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight ? flight->GetTarget() : nullptr, -1);
        return true;
    }
    case EV_OBJECT_CLICKED: RightClick(static_cast<iGUIComponent*>(data)); return true;
    case EV_ROUNDS_CARD_IN: ShowNextRoundObject(); return true;
    case EV_ROUNDS_OBJECT_SHOWN: ObjectShown(); return true;
    case EV_ROUNDS_CARD_OUT: CardGone(); return true;
    case EV_ROUNDS_START: StartClick(); return true;
    case EV_ROUNDS_START_HOVER: PointerOverStart(); return true;
    case EV_ROUNDS_CLOSEUP: ShowCloseUp(); return true;
    case EV_ROUNDS_PULSE: Pulse(); return true;
    case EV_ROUNDS_PULSE_BACK:
        // Scaling by 1 / 1.1 undoes a pulse's growth, and its end posts EV_ROUNDS_PULSE for the
        // next pulse or phase.
        if (iGUIComponent* picture = kCloseUp.Part(CLOSEUP_PICTURE))
            picture->GetAnimator()->ScaleBy(D3DXVECTOR2(1.0f / 1.1f, 1.0f / 1.1f), kPulseSeconds, EV_ROUNDS_PULSE, 0,
                                            0.01f);
        return true;
    case EV_ROUNDS_CLOSEUP_FADED: CloseUpFaded(); return true;
    case EV_ROUNDS_BACKDROP_FADED: BackdropFaded(); return true;
    case EV_ROUNDS_MAP_FOUND: MapFound(static_cast<iGUIComponent*>(data), value); return true;
    case EV_ROUNDS_FLASH_ON: FlashOn(); return true;
    case EV_ROUNDS_FLASH_OFF: FlashOff(); return true;
    case EV_ROUNDS_PLAY_CLICK: PlayAreaClick(); return true;
    case EV_ROUNDS_MISS: Miss(); return true;
    // Returning false leaves every unlisted id to the caller.
    default: return false;
    }
}

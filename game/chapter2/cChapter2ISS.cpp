/*
 * Sets up chapter 2's second hub: tables list the pictures read from the archive, the one door
 * sound, the scene's components in draw order and the rules for when each of three exits and its
 * sparkle are open. The constructor hands the scene description and exit rules to cHubScene.
 * SetUpFromState then starts the palm and parrot swaying and places the door from the four-disk
 * puzzle's record: shut while unsolved, open once solved, and slid open with its sound the first
 * time the record's opening bit is seen.
 */
#include "game/chapter2/cChapter2ISS.h"

#include "engine/core/easing.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace menutables;
using namespace scenerows;

namespace {

using ISS = cChapter2ISS;

const wchar_t kFolder[] = L"data/chapter2/ift/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kShapes[] = L"data/misc/emitters1";

// In the order Load reads them from the archive: the opaque tiles first.
constexpr PictureRow kPictures[] = {
    {L"back0.png", 23}, {L"back1.png", 23},   {L"back2.png", 23}, {L"palm.png"},
    {L"parrot.png"},    {L"overlay0.png"},    {L"door0.png"},
};

constexpr int kSounds[] = {SOUND_CHAPTER2_ISS_DOOR};

// ---- sparkles ----

// Green to yellow sparks at the points of each exit's shape; the four-disk exit's are a little larger.
EmitterSpec SparklePreset(D3DXVECTOR2 startSize, D3DXVECTOR2 endSize) {
    return EmitterSpec{kFx1,           {0.0f, 0.0f},   {0.0f, 0.0f},   {1.0f, 2.0f}, startSize,
                       endSize,        {-0.001f, -0.001f}, {0.001f, 0.001f}, {0.4f, 0.4f}, 0.0f,
                       15,             0,              {0.0f, 1.0f},   {0.0f, 0.0f}, {1.0f, 1.0f},
                       256,            false};
}
const EmitterSpec kSmallSparkle = SparklePreset({0.02f, 0.03f}, {0.02f, 0.04f});
const EmitterSpec kLargeSparkle = SparklePreset({0.03f, 0.04f}, {0.04f, 0.05f});
// All three exit sparkles read their shapes from sections of the same emitters file; the trap and
// excavation sparkles share the small preset.
const EmitterRow kTrapSparkle{.preset = &kSmallSparkle, .shapeFile = kShapes, .shapeSection = L"emitter36"};
const EmitterRow kFourDiskSparkle{.preset = &kLargeSparkle, .shapeFile = kShapes, .shapeSection = L"emitter35"};
const EmitterRow kExcavationSparkle{.preset = &kSmallSparkle, .shapeFile = kShapes, .shapeSection = L"emitter37"};

// ---- the menu ----

constexpr int kLayer = 1000;

// Creation order is draw order; everything shares one layer.
const ComponentRow kRows[] = {
    Background(0, L"back0.png", 0, kLayer),
    Background(1, L"back1.png", 1, kLayer),
    Background(2, L"back2.png", 2, kLayer),
    Emitter(ISS::TRAP_SPARKLE, KIND_SHAPE, kLayer, &kTrapSparkle),
    {.base = Picture(ISS::DOOR, kLayer, L"door0.png", {-0.3926f, 0.0828f})},
    {.base = Picture(210, kLayer, L"overlay0.png", {-0.4003f, 0.5774f})},
    {.base = Unfiltered(Picture(ISS::PALM, kLayer, L"palm.png", {-0.4984f, 0.5774f}))},
    {.base = Unfiltered(Picture(ISS::PARROT, kLayer, L"parrot.png", {-0.4946f, -0.0828f}))},
    Emitter(ISS::FOUR_DISK_SPARKLE, KIND_SHAPE, kLayer, &kFourDiskSparkle),
    {.base = HubExit(ISS::FOUR_DISK_EXIT, {-0.3079f, 0.0366f}, {0.34f, 0.42f}, EV_CHAPTER2_GO_GAME3, 2)},
    {.base = HubExit(ISS::TRAP_EXIT, {-0.2848f, -0.0366f}, {0.23f, 0.29f}, EV_CHAPTER2_GO_GAME4, 3)},
    Emitter(ISS::EXCAVATION_SPARKLE, KIND_SHAPE, kLayer, &kExcavationSparkle),
    {.base = HubExit(ISS::EXCAVATION_EXIT, {0.458f, 0.1251f}, {0.23f, 0.29f}, EV_CHAPTER2_GO_GAME6, 5)},
};

// The puzzle on the door is open until solved; the trap scene behind it only once the door is open
// and until the trap scene is done; the excavation until it is done.
const ExitRow kExits[] = {
    {.hotspot = ISS::FOUR_DISK_EXIT,
     .emitters = Ids(ISS::FOUR_DISK_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER2_GAME3_INDEX)},
    {.hotspot = ISS::TRAP_EXIT,
     .emitters = Ids(ISS::TRAP_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER2_GAME4_INDEX),
     .requiresCompleted = Ids(CHAPTER2_GAME3_INDEX)},
    {.hotspot = ISS::EXCAVATION_EXIT,
     .emitters = Ids(ISS::EXCAVATION_SPARKLE),
     .openWhileAnyUnfinished = Ids(CHAPTER2_GAME6_INDEX)},
};

// The single description of this scene; Desc hands out this same object, so anything reading it
// sees the table the constructor used.
constexpr cSceneDesc kDesc{
    .kind = SCENE_SECOND_HUB,
    .chapter = CHAPTER2_INDEX,
    .game = 6,
    .cartridge = CART_CHAPTER2_ISS,
    .menu = MENU_CHAPTER2_ISS,
    .folder = kFolder,
    .archive = L"data/pak/game27.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER2_ISS_STAGE,
    .panel = 0,
    .hudMode = 2,
    .back = TAG_CHAPTER2_BACK_GAME1,
    .music = {.ambience = SOUND_CHAPTER2_AMBIENCE6, .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounceSecondHub,
    .wholeScreenInput = true,
    .rows = kRows,
};

constexpr float kOpeningStep = 0.03f;

}  // namespace

// All setup data lives in kDesc and kExits; the constructor only passes them to cHubScene.
cChapter2ISS::cChapter2ISS() : cHubScene(kDesc, kExits) {}

cChapter2ISS::~cChapter2ISS() = default;

const cSceneDesc& cChapter2ISS::Desc() { return kDesc; }

// The sways start before any early return, so the palm and parrot move even when the door part is
// missing or no profile is loaded.
void cChapter2ISS::SetUpFromState() {
    StartSway(MENU_CHAPTER2_ISS, PALM, D3DXVECTOR2(-0.5369f, -0.4503f), -0.007f, 0.006f);
    StartSway(MENU_CHAPTER2_ISS, PARROT, D3DXVECTOR2(-0.4946f, -0.5369f), 0.005f, -0.01f);

    iGUIComponent* door = cSceneMenu(MENU_CHAPTER2_ISS).Part(DOOR);
    cPlayerProfile* profile = CurrentProfile();
    // Without the door component nothing else here applies; the profile lookup above has no effect
    // in that case.
    if (!door) return;
    // With no profile, or the four-disk puzzle unsolved, the door sits at its shut position.
    if (!profile || !profile->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME3_INDEX)) {
        door->SetPosition(D3DXVECTOR2(DOOR_X, DOOR_SHUT_Y));
        return;
    }
    // Taken by reference so the bit cleared below is written into the profile's own record for the
    // puzzle, not a copy.
    int& word = profile->GetGameProgress(CHAPTER2_INDEX, CHAPTER2_GAME3_INDEX).sprogress;
    // With the bit clear the door opened on an earlier visit, so it is placed open at once, with
    // no sound or motion.
    if (!(word & DOOR_OPENING_BIT)) {
        door->SetPosition(D3DXVECTOR2(OPEN_X, OPEN_Y));
        return;
    }
    // Shown once: the request is cleared as the door starts to move.
    RestartSfx(SOUND_CHAPTER2_ISS_DOOR);
    // Slides from OPENING_FROM_Y down to OPEN_Y at the same x over OPENING_SECONDS with
    // square-root easing; kOpeningStep is passed as the last animator argument.
    door->GetAnimator()->MoveFromTo(D3DXVECTOR2(OPEN_X, OPENING_FROM_Y), D3DXVECTOR2(OPEN_X, OPEN_Y),
                                    OPENING_SECONDS, 0, EASE_SQRT_BLEND, false, kOpeningStep);
    // Example: solved puzzle with the bit set plays the slide now; the next SetUpFromState finds
    // it clear and takes the path above.
    word &= ~DOOR_OPENING_BIT;
}

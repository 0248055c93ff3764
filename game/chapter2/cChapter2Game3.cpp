/*
 * Runs Chapter 2's four-disk door puzzle. Four disks turn about one pivot, each carrying a socket;
 * any of five pegs with signed values can be carried into an empty socket, which turns that
 * socket's disk by the peg's value in steps, and taken out again, which turns it back. The
 * constant tables feed the cSceneDesc given to cPuzzleScene. BuildScene sets the start position;
 * after that, events carry each move: PickUp, SocketClicked, PegIn, StartTurn, then Step and
 * StepDone one step at a time, and finally CheckSolved. m_held, m_pegTakenOut, m_socketFilling and
 * m_socketEmptying hold the move in progress between those events. A solved door settles, shakes
 * and slides up before the level completes.
 */
#include "game/chapter2/cChapter2Game3.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Point2.h"
#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/CursorIds.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using namespace menutables;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter2Game3";
// Report numbers for LogErrorWithEvents: a peg id with no record in PlacePegAtOnce, a socket tag
// that names no peg in SocketClicked, and a clicked component that matches no peg in PickUp.
const int kLinePlaceAtOnce = 347;
const int kLineSocketPeg = 589;
const int kLinePegClick = 815;

const wchar_t kFolder[] = L"data/chapter2/game3/";
// kPi is the bound used by Judge and HomeSpinTarget; kTwoPi / divisions gives one step of a disk.
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

using Scene = cChapter2Game3;

// The pictures of the archive, in the order the list loads them.
constexpr PictureRow kPictures[] = {
    {L"back0.png", 23},   {L"back1.png", 23},    {L"back2.png"},     {L"back00.png"},    {L"back01.png"},
    {L"back02.png"},      {L"disk0.png"},        {L"disk1.png"},     {L"disk2.png"},     {L"disk3.png"},
    {L"plant0.png"},      {L"plant1.png"},       {L"plant2.png"},    {L"plant3.png"},    {L"plant4.png"},
    {L"righttree.png"},   {L"lefttree.png"},     {L"trigger0.png"},  {L"trigger1.png"},  {L"trigger2.png"},
    {L"trigger3.png"},    {L"trigger4.png"},     {L"slot0.png"},
};

// The description's sound list: the step, settle, quake and door sounds that RestartSfx plays
// below.
constexpr int kSounds[] = {SOUND_FOURDISK_STEP, SOUND_FOURDISK_SETTLE, SOUND_FOURDISK_QUAKE, SOUND_FOURDISK_DOOR};

// The sockets' hotspots: top-left before any turn (the innermost is centred on the pivot).
constexpr Point kSocketTopLeft[] = {{-0.0693f, 0.0462f}, {0.3791f, 0.0462f}, {-0.2964f, 0.0462f},
                                    {Scene::PIVOT_X - 0.045f, Scene::PIVOT_Y + 0.045f}};
// Every socket hotspot is this square, so a socket's centre lies half a side right of its top-left
// corner and half a side below it.
constexpr Point kSocketSize{0.09f, 0.09f};
// Example for socket 0: (-0.0693 + 0.045, 0.0462 - 0.045) = (-0.0243, 0.0012). Socket 3's corner
// is the pivot shifted by half a side, so its centre is the pivot itself.
constexpr Point SocketCentre(int k) {
    return {kSocketTopLeft[k].x + kSocketSize.x / 2.0f, kSocketTopLeft[k].y - kSocketSize.y / 2.0f};
}
// The disks are centred here. TurnDisk turns every socket part about this same point, which keeps
// the parts on their disks.
constexpr Point kPivot{Scene::PIVOT_X, Scene::PIVOT_Y};

// Sparks trailing a carried peg: red to yellow.
const EmitterSpec kTrailSpec{L"data/mainmenu/fx1.png", {0.03f, 0.03f}, {0.497f, -0.531f}, {0.5f, 1.0f},
                             {0.02f, 0.04f}, {0.06f, 0.1f}, {-0.015f, -0.015f}, {0.015f, 0.015f},
                             {0.4f, 0.4f}, 0.1f, 35, 0, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false};
const EmitterRow kTrailEmitter{.preset = &kTrailSpec};

// A third of a back picture, chosen by its tile index. The three backs use 0, 1 and 2 in order.
ComponentRow Tile(int id, int layer, const wchar_t* picture, int tile, bool hidden) {
    return {.base = {.id = id, .layer = layer, .pictures = {picture}, .hidden = hidden, .sizeMode = SIZE_S},
            .tile = TILE_THIRDS, .tileIndex = tile};
}
// Each disk picture is centred on the pivot at layer 1002, so a plain rotation turns it in place.
// Ids 10-13 are created with 13 first, which draws it under the other three.
ComponentRow Disk(int id, const wchar_t* picture) {
    return {.base = {.id = id, .layer = 1002, .pictures = {picture}, .place = PLACE_CENTRED, .at = kPivot,
                     .sizeMode = SIZE_S}};
}
// Clicks here post EV_FOURDISK_SOCKET_CLICK with the hotspot, and SocketOf maps it back to the
// disk index k. Socket 3 is built by hand further down, centred on the pivot.
ComponentRow SocketHotspot(int k) {
    return {.base = {.id = Scene::SOCKET_FIRST + k, .kind = KIND_HOTSPOT, .layer = 1000,
                     .click = EV_FOURDISK_SOCKET_CLICK, .at = kSocketTopLeft[k], .sizeMode = SIZE_GIVEN,
                     .size = kSocketSize}};
}
// The empty slot drawn at the socket's centre. It turns with its disk but is never hidden.
ComponentRow SocketPicture(int k) {
    return {.base = {.id = Scene::SOCKET_PICTURE_FIRST + k, .layer = 1000, .pictures = {L"slot0.png"},
                     .place = PLACE_CENTRED, .at = SocketCentre(k), .sizeMode = SIZE_S}};
}
// A hidden picture with no picture file of its own. ShowInSocket gives it the peg's texture, size
// and centre, and tags it with the peg's id; PegInSocket and SocketClicked read that tag back.
ComponentRow SocketPeg(int k) {
    return {.base = {.id = Scene::SOCKET_PEG_FIRST + k, .layer = 1002, .hidden = true, .at = {-0.3772f, 0.2425f},
                     .sizeMode = SIZE_S}};
}
// A peg at its home place. Clicking it posts EV_FOURDISK_PEG_CLICK with the component, which
// PickUp matches against the records.
ComponentRow Peg(int k) {
    const Scene::PegRow& peg = Scene::kPegs[static_cast<size_t>(k)];
    return {.base = {.id = peg.id, .layer = 1002, .pictures = {peg.picture}, .click = EV_FOURDISK_PEG_CLICK,
                     .filter = true, .at = peg.topLeft, .sizeMode = SIZE_S}};
}
// One spark emitter per peg. StartTrail, StopTrail and Trail find it as EMITTER_FIRST plus the
// peg's id.
ComponentRow Trail(int k) {
    return {.base = {.id = Scene::EMITTER_FIRST + Scene::PEG_FIRST + k, .kind = KIND_PARTICLES},
            .emitter = &kTrailEmitter};
}
// Plants sit at layer 1005, in front of the door. SetUpFromState sways them using kSways.
ComponentRow Plant(int k, const wchar_t* picture, Point at) {
    return {.base = {.id = Scene::PLANT_FIRST + k, .layer = 1005, .pictures = {picture}, .at = at, .sizeMode = SIZE_S}};
}

// The menu's components in creation order, which is their draw order: the hidden back and the black
// doorway lie behind the door (layers 1000-1002) and come into view when it slides up; trees and
// plants (1005) stay in front.
const ComponentRow kRows[] = {
    Tile(5, 1005, L"back00.png", 0, true),
    Tile(6, 1005, L"back01.png", 1, true),
    Tile(7, 1005, L"back02.png", 2, true),
    {.base = {.id = Scene::DOORWAY, .layer = 1005, .colour = COLOUR_BLACK, .hidden = true, .at = {-0.5081f, 0.5774f},
              .sizeMode = SIZE_GIVEN, .size = {1.4f, 1.4f}}},
    Tile(1, 1000, L"back0.png", 0, false),
    Tile(2, 1000, L"back1.png", 1, false),
    Tile(3, 1000, L"back2.png", 2, false),
    Disk(13, L"disk3.png"),
    Disk(10, L"disk0.png"),
    Disk(11, L"disk1.png"),
    Disk(12, L"disk2.png"),
    {.base = {.id = 20000, .layer = 1005, .pictures = {L"righttree.png"}, .at = {0.4965f, 0.5774f},
              .sizeMode = SIZE_S, .size = {1.17f, 1.17f}}},
    {.base = {.id = 20000, .layer = 1005, .pictures = {L"lefttree.png"}, .at = {-0.5023f, 0.5774f},
              .sizeMode = SIZE_S, .size = {1.17f, 1.17f}}},
    SocketHotspot(0), SocketPicture(0),
    SocketHotspot(1), SocketPicture(1),
    SocketHotspot(2), SocketPicture(2),
    {.base = {.id = Scene::SOCKET_FIRST + 3, .kind = KIND_HOTSPOT, .layer = 1000, .click = EV_FOURDISK_SOCKET_CLICK,
              .place = PLACE_CENTRED, .at = kPivot, .sizeMode = SIZE_GIVEN, .size = kSocketSize}},
    SocketPicture(3),
    SocketPeg(0), SocketPeg(1), SocketPeg(2), SocketPeg(3),
    Peg(0), Peg(1), Peg(2), Peg(3), Peg(4),
    {.base = {.id = Scene::SPARKLE, .layer = 1002, .pictures = {L"data/mainmenu/fx1.png"}, .alpha = 0.0f,
              .at = {0.4715f, -0.3637f}, .sizeMode = SIZE_S, .size = {1.3f, 1.3f}},
     .states = kRenderGlow},
    Trail(0), Trail(1), Trail(2), Trail(3), Trail(4),
    {.base = {.id = Scene::CARRIED, .layer = 1002, .hidden = true, .saved = true, .at = {-0.4022f, 0.1347f},
              .sizeMode = SIZE_S}},
    Plant(0, L"plant0.png", {-0.4984f, 0.5774f}),
    Plant(1, L"plant1.png", {-0.4965f, -0.0905f}),
    Plant(2, L"plant2.png", {0.5292f, -0.0885f}),
    Plant(3, L"plant3.png", {0.5369f, 0.3599f}),
    Plant(4, L"plant4.png", {-0.1135f, -0.46f}),
};

// Each plant sways about its pivot between two angles.
struct SwayRow {
    Point pivot;
    float from;
    float to;
};
// Indexed like the Plant rows. SetUpFromState hands each pivot and angle pair to StartSway.
constexpr SwayRow kSways[Scene::PLANTS] = {
    {{-0.5389f, 0.4619f}, -0.01f, 0.03f}, {{-0.4907f, -0.5562f}, 0.03f, -0.01f}, {{0.7679f, -0.5754f}, -0.03f, 0.02f},
    {{0.7679f, 0.0539f}, 0.01f, -0.04f},  {{0.1366f, -0.8716f}, -0.01f, 0.01f},
};

// Panel, music, mode, back, clear, stage, shown; then the sways and the sparkle (the set-up).
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE, ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_SET_UP};

// Handed to cPuzzleScene by the constructor. The rows, pictures, sounds and announcements above
// reach the framework only through it.
constexpr cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER2_INDEX,
    .game = CHAPTER2_GAME3_INDEX,
    .cartridge = CART_CHAPTER2_GAME3,
    .menu = MENU_CHAPTER2_GAME3,
    .folder = kFolder,
    .archive = L"data/pak/game23.pak",
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER2_GAME3_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER2_BACK_ISS,
    .exit = EV_CHAPTER2_TO_ISS,
    .music = {.tracks = {300104, 300105, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER2_AMBIENCE6,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    // The door takes clicks everywhere; the HUD panel's edge is watched by the carried peg instead.
    .wholeScreenInput = true,
    .rows = kRows,
};

// Every id the scene posts to itself, or its animators and timers finish with.
constexpr int kOwnIds[] = {
    EV_FOURDISK_STEP_DISK0,   EV_FOURDISK_STEP_DISK1,   EV_FOURDISK_STEP_DISK2,   EV_FOURDISK_STEP_DISK3,
    EV_FOURDISK_STEP_DONE,    EV_FOURDISK_SHAKE,        EV_FOURDISK_SLIDE_TICK,   EV_FOURDISK_SLIDE_DONE,
    EV_FOURDISK_DOORWAY_FADE, EV_FOURDISK_COMPLETE,     EV_FOURDISK_PEG_RETURN,   EV_FOURDISK_PEG_HOME,
    EV_FOURDISK_PEG_IN,       EV_FOURDISK_TURN_FORWARD, EV_FOURDISK_PEG_OUT,      EV_FOURDISK_TURN_BACK,
    EV_FOURDISK_TRAIL,        EV_FOURDISK_SPARKLE,      EV_FOURDISK_SETTLE_DISK0, EV_FOURDISK_SETTLE_DISK1,
    EV_FOURDISK_SETTLE_DISK2, EV_FOURDISK_SETTLE_DISK3, EV_FOURDISK_HALF_TURN_TIP};

// The solved door shakes for 2.5 s: layers 1000-1010 zoomed by the shake's step.
const ShakeDesc kShake{.minLayer = 1000,
                       .maxLayer = 1010,
                       .duration = 2.5f,
                       .period = 0.07f,
                       .tickEvent = EV_FOURDISK_SHAKE_TICK,
                       .finalEvent = EV_FOURDISK_SHAKE_DONE,
                       .step = &cChapter2Game3::ShakeAt};
// The door layers 1000-1002 rise by up to 1.1 over 2.5 s, with a tick every 0.07 s: about 36
// ticks, each handled by Slide.
constexpr float kSlideSeconds = 2.5f;
constexpr float kSlidePeriod = 0.07f;
constexpr float kSlideHeight = 1.1f;
constexpr int kDoorLayers[] = {1000, 1001, 1002};

// While solved only this band of the screen takes clicks.
constexpr Rect kSolvedBounds{-0.4234f, 1.0f, 0.6158f, -1.0f};
// Restored by BeforeComplete and UnloadScene after the solved band was set.
constexpr Rect kWholeBounds{-1.0f, 1.0f, 1.0f, -1.0f};

// Does nothing when no GUI manager exists. The rectangle is passed as left, top, right, bottom.
void SetInputBounds(const Rect& r) {
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->SetInputBounds(r.left, r.top, r.right, r.bottom);
}

// The handle through which every component of the menu is looked up by id (Part, Show, Enable,
// Fade).
constexpr cSceneMenu kScene{MENU_CHAPTER2_GAME3};

// Copies the texture only when both components are images; otherwise nothing changes.
void SetTextureOf(iGUIComponent* to, iGUIComponent* from) {
    cImage* target = iGUIComponent::AsImage(to);
    cImage* source = iGUIComponent::AsImage(from);
    if (target && source) target->SetTextureOf(*source);
}

// A socket's picture shows the peg put in it: the peg's picture and size at the socket's centre,
// tagged with the peg's id.
void ShowInSocket(iGUIComponent* picture, int pegId, iGUIComponent* peg, const D3DXVECTOR2& centre) {
    // Shows and enables the socket's picture, and tags it first so a later click can find the peg.
    // Without a peg component, the picture keeps its old texture and size.
    cSceneMenu::SetShownAndEnabled(picture, true);
    picture->SetTag(pegId);
    if (peg) {
        SetTextureOf(picture, peg);
        const D3DXVECTOR2 size = peg->GetSize();
        picture->SetSize(size.x, size.y);
    }
    picture->SetCenter(centre);
}

}  // namespace

// Each row is an id, a picture, a home top-left corner and a value. The value is the number of
// steps the peg turns its socket's disk, and its sign gives the direction.
const std::array<cChapter2Game3::PegRow, cChapter2Game3::PEGS> cChapter2Game3::kPegs = {{
    {100, L"trigger0.png", {0.4292f, 0.562f}, 2},
    {101, L"trigger1.png", {-0.23f, 0.581f}, -2},
    {102, L"trigger2.png", {-0.4523f, 0.2906f}, -3},
    {103, L"trigger3.png", {-0.239f, -0.4503f}, 4},
    {104, L"trigger4.png", {0.4715f, -0.3637f}, 1},
}};

// Ten points, two per peg: Sparkle lights point n only while peg n % PEGS is lit. Example: points
// 0 and 5 lie near peg 100's home.
const std::array<Point, cChapter2Game3::SPARKLE_POINTS> cChapter2Game3::kSparklePoints = {{
    {0.4619f, 0.5273f}, {-0.1694f, 0.4984f}, {-0.3657f, 0.2579f}, {-0.204f, -0.4888f}, {0.5331f, -0.4407f},
    {0.4907f, 0.483f},  {-0.1925f, 0.5427f}, {-0.3926f, 0.2136f}, {-0.1559f, -0.4869f}, {0.5543f, -0.4003f},
}};

// Indexed by disk. OnSceneEvent maps each of these ids back to Step(k), and each settle id to
// Settle(k).
const std::array<int, cChapter2Game3::DISKS> cChapter2Game3::kStepEvents = {
    EV_FOURDISK_STEP_DISK0, EV_FOURDISK_STEP_DISK1, EV_FOURDISK_STEP_DISK2, EV_FOURDISK_STEP_DISK3};
const std::array<int, cChapter2Game3::DISKS> cChapter2Game3::kSettleEvents = {
    EV_FOURDISK_SETTLE_DISK0, EV_FOURDISK_SETTLE_DISK1, EV_FOURDISK_SETTLE_DISK2, EV_FOURDISK_SETTLE_DISK3};

// Moves stepsLeft one toward zero and tells whether steps remain. Example: -3 gives -2 (true),
// then -1 (true), then 0 (false), so three steps run. A count already at zero returns false at
// once.
bool cChapter2Game3::DiskTurn::CountStep() {
    if (stepsLeft == 0) return false;
    if (stepsLeft < 0)
        ++stepsLeft;
    else
        --stepsLeft;
    return stepsLeft != 0;
}

// Works on the accumulated, unnormalised angles. All angles within SOLVE_TOLERANCE of angle 0
// means SOLVED. Otherwise, if every angle is near +π or -π, the verdict is UPSIDE_DOWN; for
// example, {π, -π, π, π} fails the equality test but passes this one.
cChapter2Game3::eVerdict cChapter2Game3::Judge(const std::array<float, DISKS>& angles) {
    bool equal = true;
    for (int k = 1; k < DISKS; ++k) equal = equal && std::fabs(angles[0] - angles[static_cast<size_t>(k)]) < SOLVE_TOLERANCE;
    if (equal) return SOLVED;
    for (float a : angles)
        if (std::fabs(std::fabs(a) - kPi) >= SOLVE_TOLERANCE) return NOT_SOLVED;
    return UPSIDE_DOWN;
}

// Tilts the carried peg toward the nearest free socket's disk angle, reduced to one turn with its
// sign kept. Example: 7.0 becomes 0.717 and -7.0 becomes -0.717. The factor is min(1, (1 -
// 16.666668·d)·1.25): 1 at d = 0.012, 0.5 at d = 0.036, 0 at d = 0.06.
float cChapter2Game3::TiltFor(float diskAngle, float distance) {
    if (distance > TILT_REACH) return 0.0f;
    const float a = diskAngle - kTwoPi * std::trunc(diskAngle / kTwoPi);
    return a * std::min(1.0f, (1.0f - 16.666668f * distance) * 1.25f);
}

// Picks the angle the carried peg spins to on its way home. Example: 4.0 (at least π) spins back
// to 0, 0.5 spins on to 2π, -0.5 spins to -2π, and -4.0 spins back to 0.
float cChapter2Game3::HomeSpinTarget(float rotation) {
    if (rotation >= kPi) return 0.0f;
    if (rotation >= 0.0f) return kTwoPi;
    if (rotation >= -kPi) return -kTwoPi;
    return 0.0f;
}

// One frame of the shake. a grows with the eased progress and a sine term, and the jitter is
// scaled by (1 - a). The zoom stays between 0.99 and 1, and each offset stays within ±0.0025.
ShakeStep cChapter2Game3::ShakeAt(float progress) {
    const float a = EaseValue(progress, EASE_CUBIC_IN_OUT, 1.0f) * (std::sin(kTwoPi * progress) + 1.0f) / 2.0f;
    const float r1 = RandomFloat(-0.0025f, 0.0025f);
    const float r2 = RandomFloat(-0.0025f, 0.0025f);
    const float r3 = RandomFloat(-0.01f, 0.0f);
    return ShakeStep{1.0f + r3 * (1.0f - a), D3DXVECTOR2(r1 * (1.0f - a), r2 * (1.0f - a))};
}

float cChapter2Game3::SlideAt(float progress) {
    // The last tick may come a little past the end: the door stops at its height.
    return kSlideHeight * EaseValue(std::clamp(progress, 0.0f, 1.0f), EASE_CUBIC_IN_OUT, 1.0f);
}

// Everything the base scene needs comes from kDesc.
cChapter2Game3::cChapter2Game3() : cPuzzleScene(kDesc) {}

cChapter2Game3::~cChapter2Game3() = default;

// ---------------------------------------------------------------------------------------------
// Load

void cChapter2Game3::BuildScene() {
    // A reload starts from a clean state: no turn, no peg in hand, no socket move, not solving.
    m_turn = DiskTurn{};
    m_pegs.fill(PegRecord{});
    m_disks.fill(DiskState{});
    m_held = nullptr;
    m_pegTakenOut = nullptr;
    m_socketFilling = nullptr;
    m_socketEmptying = nullptr;
    m_stepping = false;
    m_solving = false;
    m_slideStarted = false;
    m_loaded = true;

    // Registers the scene's own ids and timers with m_kit, which handles them for this scene.
    for (int id : kOwnIds) m_kit.Own(id);
    m_kit.Track(m_sparkleTimer);
    for (cTimedEvent& trail : m_trailTimers) m_kit.Track(trail);
    m_kit.Track(m_slideTimer);
    m_carried.Init(m_kit);

    // Links each peg row to its component and remembers the home centre that ReturnHome and
    // PegHome use.
    for (int k = 0; k < PEGS; ++k) {
        const PegRow& row = kPegs[static_cast<size_t>(k)];
        PegRecord& peg = m_pegs[static_cast<size_t>(k)];
        peg.id = row.id;
        peg.value = row.value;
        peg.component = kScene.Part(row.id);
        if (peg.component) peg.home = peg.component->GetCenter();
    }

    // The start position. These zero-second turns finish with EV_FOURDISK_STEP_DONE while no turn
    // is running.
    TurnDisksAtOnce({-4, 3, 2, 0});
    // Peg 101 starts in the centre socket. Its value of -2 adds to disk 3's start angle.
    PlacePegAtOnce(101, SOCKET_FIRST + 3);
}

void cChapter2Game3::TurnDisksAtOnce(const std::array<int, DISKS>& counts) {
    for (int k = 0; k < DISKS; ++k) {
        const int count = counts[static_cast<size_t>(k)];
        if (count == 0) continue;
        DiskState& disk = m_disks[static_cast<size_t>(k)];
        // count steps of one division each. Example: with 8 divisions, a count of -4 turns the
        // disk by -π.
        const float turn = kTwoPi / static_cast<float>(disk.divisions) * static_cast<float>(count);
        TurnDisk(k, disk.angle, disk.angle + turn, 0.0f, EV_FOURDISK_STEP_DONE, 0);
        disk.angle += turn;
    }
}

void cChapter2Game3::PlacePegAtOnce(int pegId, int socketId) {
    PegRecord* peg = PegById(pegId);
    if (!peg) {
        LogErrorWithEvents(kModule, kLinePlaceAtOnce);
        return;
    }
    // Held only while the peg is placed. The peg's home picture is hidden, because the peg now
    // lives in the socket.
    m_held = peg;
    cSceneMenu::HideAndDisable(peg->component);
    const int k = socketId - SOCKET_FIRST;
    // The socket-peg picture of the same index k as the hotspot.
    iGUIComponent* picture = kScene.Part(socketId + (SOCKET_PEG_FIRST - SOCKET_FIRST));
    iGUIComponent* hotspot = kScene.Part(socketId);
    // A missing part, an occupied socket, or a socket id that is not one of the DISKS sockets
    // stops the placing here.
    if (!picture || !hotspot || picture->IsVisible() || k < 0 || k >= DISKS) return;
    ShowInSocket(picture, peg->id, peg->component, hotspot->GetCenter());
    // Only socket k's disk turns, by the peg's value, just as a carried peg would turn it.
    std::array<int, DISKS> counts{};
    counts[static_cast<size_t>(k)] = peg->value;
    TurnDisksAtOnce(counts);
    m_held = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Activate, Update, Unload

void cChapter2Game3::ResetMembers() {
    // Drops any move in progress whenever the scene activates.
    m_held = nullptr;
    m_socketFilling = nullptr;
    m_socketEmptying = nullptr;
}

void cChapter2Game3::SetUpFromState() {
    // One sway per plant, about its own pivot, between the two angles of its kSways row.
    for (int k = 0; k < PLANTS; ++k) {
        const SwayRow& sway = kSways[k];
        StartSway(MENU_CHAPTER2_GAME3, PLANT_FIRST + k, D3DXVECTOR2(sway.pivot.x, sway.pivot.y), sway.from, sway.to);
    }
    // Repeats every 1.2 s for 10000 s, each time posting EV_FOURDISK_SPARKLE.
    m_sparkleTimer.Start(10000.0f, 1.2f, EV_FOURDISK_SPARKLE, nullptr, -1, -1);
}

void cChapter2Game3::UpdateScene() {
    // The carried picture keeps the peg on the pointer; it is carried only while it is in the hand
    // and no socket is taking it.
    if (!m_carried.IsCarrying()) return;
    iGUIComponent* picture = m_carried.GetComponent();
    const D3DXVECTOR2 mouse(g_mousePosition.x, g_mousePosition.y);
    // Moving the pointer past the HUD panel's edge sends the peg home, the same as a release
    // would.
    if (mouse.x < HUD_EDGE_X) {
        OnEvent(EV_FOURDISK_PEG_RETURN, nullptr, -1);
        return;
    }
    // Looks only at empty sockets and keeps the one whose hotspot centre is closest to the
    // pointer. When every socket is filled, the tilt is left as it is.
    int nearest = -1;
    float best = 0.0f;
    for (int k = 0; k < DISKS; ++k) {
        iGUIComponent* filled = kScene.Part(SOCKET_PEG_FIRST + k);
        iGUIComponent* hotspot = kScene.Part(SOCKET_FIRST + k);
        if (!hotspot || (filled && filled->IsVisible())) continue;
        const float distance = hotspot->DistanceToCenter(mouse);
        if (nearest < 0 || distance < best) {
            nearest = k;
            best = distance;
        }
    }
    if (nearest < 0) return;
    picture->SetRotation(TiltFor(m_disks[static_cast<size_t>(nearest)].angle, best));
}

void cChapter2Game3::UnloadScene() {
    // A peg left in the hand: the cursor must not stay faded in the next scene.
    if (m_held) g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, -1);
    // The solved band of input is this scene's; a scene never loaded leaves the bounds to their owner.
    if (m_loaded) SetInputBounds(kWholeBounds);
    // Component pointers are forgotten on unload. BuildScene looks them up again.
    m_loaded = false;
    m_held = nullptr;
    m_pegTakenOut = nullptr;
    m_socketFilling = nullptr;
    m_socketEmptying = nullptr;
    m_stepping = false;
    m_solving = false;
    m_slideStarted = false;
    for (PegRecord& peg : m_pegs) peg.component = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter2Game3::OnSceneEvent(int id, void* data, int /*value*/) {
    // The per-disk step and settle ids are checked before the fixed ids.
    for (int k = 0; k < DISKS; ++k) {
        if (id == kStepEvents[static_cast<size_t>(k)]) {
            Step(k);
            return true;
        }
        if (id == kSettleEvents[static_cast<size_t>(k)]) {
            Settle(k);
            return true;
        }
    }
    switch (id) {
    case EV_FOURDISK_PEG_CLICK: PickUp(static_cast<iGUIComponent*>(data)); return true;
    case EV_FOURDISK_TRAIL: Trail(); return true;
    // PostLater defers the return, so a socket clicked by this same release can cancel it in
    // SocketClicked.
    case EV_MOUSE_LEFT_UP:
        if (m_held) m_kit.PostLater(EV_FOURDISK_PEG_RETURN, nullptr, -1);
        return true;
    case EV_MOUSE_RIGHT_UP: ReturnHome(); return true;
    case EV_KEY_ESCAPE:
        // Escape sends a peg home only while it is shown in hand and no socket has claimed it.
        if (kScene.Part(CARRIED) && kScene.Part(CARRIED)->IsVisible() && !m_socketFilling) ReturnHome();
        return true;
    case EV_FOURDISK_SOCKET_CLICK: SocketClicked(static_cast<iGUIComponent*>(data)); return true;
    case EV_FOURDISK_PEG_RETURN: ReturnHome(); return true;
    case EV_FOURDISK_PEG_HOME: PegHome(); return true;
    case EV_FOURDISK_PEG_IN: PegIn(); return true;
    // data is the socket hotspot posted by PegIn. The disk turns by the held peg's value, and the
    // peg is then no longer held.
    case EV_FOURDISK_TURN_FORWARD:
        if (m_held) StartTurn(data, m_held->value);
        m_socketFilling = nullptr;
        m_held = nullptr;
        return true;
    case EV_FOURDISK_PEG_OUT:
        // Sent when a taken-out peg's scale-up ends. The disk turns back 0.25 s later.
        if (m_socketEmptying) m_kit.PostSelf(EV_FOURDISK_TURN_BACK, m_socketEmptying, 0, 0.25f);
        return true;
    case EV_FOURDISK_TURN_BACK:
        // The peg taken out turns its disk back by its value, whether or not it is home by now.
        if (m_pegTakenOut) StartTurn(data, -m_pegTakenOut->value);
        m_pegTakenOut = nullptr;
        m_socketEmptying = nullptr;
        return true;
    // Ends each step of a turn, and also each zero-second turn made at load.
    case EV_FOURDISK_STEP_DONE: StepDone(); return true;
    case EV_FOURDISK_SPARKLE: Sparkle(); return true;
    case EV_FOURDISK_SHAKE: Shake(); return true;
    case EV_FOURDISK_SHAKE_DONE: ShakeDone(); return true;
    case EV_FOURDISK_SLIDE_TICK: Slide(); return true;
    case EV_FOURDISK_DOORWAY_FADE:
        kScene.Fade(DOORWAY, 1.0f, 0.0f, 1.0f);
        return true;
    case EV_FOURDISK_SLIDE_DONE: SlideDone(); return true;
    case EV_FOURDISK_COMPLETE: Complete(); return true;
    case EV_FOURDISK_HALF_TURN_TIP: HalfTurnTip(); return true;
    case EV_SHOW_TIP:
    // The door takes clicks again once a tip is shown or closed.
    case EV_TIP_CLOSED: SetSceneMenuEnabled(true); return true;
    case EV_TRAVEL_BACK: m_kit.EnableHudPanel(); return true;
    case EV_PUZZLE_SKIPPED:
        m_kit.EnableHudPanel();
        // The level completes at once, without the door's sequence.
        OnEvent(EV_FOURDISK_COMPLETE, nullptr, -1);
        return true;
    default: return false;
    }
}

// Refused while a peg is already in hand. The clicked component must belong to a peg record with a
// valid id.
void cChapter2Game3::PickUp(iGUIComponent* component) {
    if (m_held) return;
    PegRecord* peg = nullptr;
    for (PegRecord& record : m_pegs)
        if (record.id >= 0 && record.component && record.component == component) peg = &record;
    if (!peg) {
        LogErrorWithEvents(kModule, kLinePegClick);
        return;
    }
    iGUIComponent* picture = kScene.Part(CARRIED);
    if (!picture) return;
    // The home picture disappears, and the CARRIED picture takes its texture, position and size,
    // so the peg seems to lift.
    peg->component->SetVisible(false);
    peg->component->SetEnabled(false);
    m_held = peg;

    picture->RestoreState();
    picture->SetVisible(true);
    SetTextureOf(picture, peg->component);
    picture->SetPosition(peg->component->GetPosition());
    const D3DXVECTOR2 size = peg->component->GetSize();
    picture->SetSize(size.x, size.y);
    // A 0.1 s swell to 1.1 marks the pick-up.
    picture->GetAnimator()->ScaleBy(D3DXVECTOR2(1.1f, 1.1f), 0.1f, -1, 0, 0.01f);

    g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, 25);
    StartTrail(*peg);
    // Follows the pointer from now on, with the HUD panel off.
    m_carried.Pick(picture);
    m_carried.SetHome(peg->home, true);
}

// Lights the peg's spark emitter. The repeating timer uses the slot peg.id - PEG_FIRST; an id
// outside that range gets the emitter but no timer.
void cChapter2Game3::StartTrail(const PegRecord& peg) {
    kScene.Sparkle(EMITTER_FIRST + peg.id, true);
    const int n = peg.id - PEG_FIRST;
    if (n >= 0 && n < PEGS)
        m_trailTimers[static_cast<size_t>(n)].Start(1000000.0f, 0.015f, EV_FOURDISK_TRAIL, peg.component, -1, -1);
    // Places the emitter once at once, without waiting for the first tick.
    m_kit.PostSelf(EV_FOURDISK_TRAIL, peg.component, -1);
}

void cChapter2Game3::StopTrail(const PegRecord& peg) {
    kScene.Sparkle(EMITTER_FIRST + peg.id, false);
    const int n = peg.id - PEG_FIRST;
    if (n >= 0 && n < PEGS) m_trailTimers[static_cast<size_t>(n)].Stop();
}

// Each trail tick moves the held peg's emitter to the carried picture's centre. It stops mattering
// once the picture is hidden.
void cChapter2Game3::Trail() {
    iGUIComponent* picture = kScene.Part(CARRIED);
    if (!m_held || !picture || !picture->IsVisible()) return;
    if (auto* emitter = dynamic_cast<cParticleEmitter*>(kScene.Part(EMITTER_FIRST + m_held->id)))
        emitter->SetEmitPosition(picture->GetCenter());
}

// Handles two cases. With a peg in hand, the socket takes it in, or sends it home if the socket is
// full. With an empty hand, the peg in the socket is taken out and flown home, and its disk turns
// back.
void cChapter2Game3::SocketClicked(iGUIComponent* hotspot) {
    const int k = SocketOf(hotspot);
    if (k < 0) return;
    iGUIComponent* picture = kScene.Part(CARRIED);
    iGUIComponent* inSocket = kScene.Part(SOCKET_PEG_FIRST + k);
    if (!picture || !inSocket) return;

    if (m_held) {
        g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, -1);
        // The release that clicked the socket asked for the peg's return: the socket decides instead.
        g_eventQueue.CancelDelayedEvent(EV_FOURDISK_PEG_RETURN);
        // The 0.1 s pick-up swell is still running: this click is ignored and the peg stays in
        // hand.
        if (picture->GetAnimator()->IsRunning()) return;
        if (inSocket->IsVisible()) {
            OnEvent(EV_FOURDISK_PEG_RETURN, nullptr, -1);
            return;
        }
        // The socket is claimed and the door stops taking clicks until the turn ends in StepDone.
        m_socketFilling = hotspot;
        SetSceneMenuEnabled(false);
        // Gives the HUD panel back.
        m_carried.Drop();
        const D3DXVECTOR2 size = m_held->component ? m_held->component->GetSize() : picture->GetSize();
        // Shrinks back to the peg's own size over 0.15 s, then EV_FOURDISK_PEG_IN puts the peg
        // into the socket.
        picture->GetAnimator()->ScaleFromTo(picture->GetSize(), size, 0.15f, EV_FOURDISK_PEG_IN, 0, 0.0f);
        StopTrail(*m_held);
        return;
    }
    // With an empty hand, an empty socket does nothing.
    if (!inSocket->IsVisible()) return;

    // The socket picture's tag holds the peg id that ShowInSocket set.
    PegRecord* peg = PegById(inSocket->GetTag());
    if (!peg) {
        LogErrorWithEvents(kModule, kLineSocketPeg);
        return;
    }
    // The peg counts as held and as taken out. PegHome clears the first, and TURN_BACK clears the
    // second.
    inSocket->SetVisible(false);
    inSocket->SetEnabled(false);
    m_held = peg;
    m_pegTakenOut = peg;

    picture->RestoreState();
    picture->SetVisible(true);
    SetTextureOf(picture, peg->component);
    const D3DXVECTOR2 size = peg->component ? peg->component->GetSize() : inSocket->GetSize();
    picture->SetSize(size.x, size.y);
    // Where the socket's peg is drawn: its centre turned with its disk about the pivot.
    D3DXVECTOR2 drawn = inSocket->GetCenter();
    inSocket->RotatePoint(&drawn.x, &drawn.y, false);
    picture->SetCenter(drawn);
    picture->SetRotation(inSocket->GetRotation());

    // Claiming the socket keeps Escape from sending the peg home a second time.
    m_socketFilling = hotspot;
    // ReturnHome refuses while the picture's animator runs, so the flight home must start before
    // the scale-up below.
    OnEvent(EV_FOURDISK_PEG_RETURN, nullptr, 100);
    // The scale-up ends with EV_FOURDISK_PEG_OUT, which turns the disk back.
    picture->GetAnimator()->ScaleBy(D3DXVECTOR2(1.1f, 1.1f), 0.1f, EV_FOURDISK_PEG_OUT, 0, 0.01f);
    StartTrail(*peg);
    // EV_FOURDISK_PEG_OUT reads this hotspot to know which disk to turn back.
    m_socketEmptying = hotspot;
    SetSceneMenuEnabled(false);
    m_kit.DisableHudPanel();
}

// Always fades the cursor in, but flies the peg only when one is shown in hand and its picture is
// not animating.
void cChapter2Game3::ReturnHome() {
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, -1);
    iGUIComponent* picture = kScene.Part(CARRIED);
    if (!picture || !m_held || !picture->IsVisible() || picture->GetAnimator()->IsRunning()) return;
    const D3DXVECTOR2 centre = picture->GetCenter();
    // The flight takes the distance plus 0.4 s. Example: a peg 0.5 away from home flies for 0.9 s.
    const float seconds = std::hypot(m_held->home.x - centre.x, m_held->home.y - centre.y) + 0.4f;
    const float rotation = picture->GetRotation();
    // A peg taken from a socket is not being carried yet, so it is picked first to give it a home
    // to fly to.
    if (!m_carried.IsCarrying()) m_carried.Pick(picture);
    m_carried.SetHome(m_held->home, true);
    m_carried.FlyHome(seconds, EV_FOURDISK_PEG_HOME, 7);
    // The HUD panel stays off until the peg is home.
    m_kit.DisableHudPanel();
    // Spins during the flight toward a whole turn, as chosen by HomeSpinTarget.
    picture->GetAnimator()->RotateFromTo(rotation, HomeSpinTarget(rotation), seconds, -1, STEP_EASING);
}

// Ends every flight home. The home picture reappears at its stored centre, and the hand and the
// socket claim are cleared.
void cChapter2Game3::PegHome() {
    if (!m_held) return;
    m_kit.EnableHudPanel();
    m_socketFilling = nullptr;
    if (iGUIComponent* peg = m_held->component) {
        peg->SetVisible(true);
        peg->SetEnabled(true);
        peg->SetCenter(m_held->home);
    }
    kScene.Show(CARRIED, false);
    StopTrail(*m_held);
    m_held = nullptr;
}

// Sent when the shrink into a socket ends. It needs both a held peg and the claimed socket.
void cChapter2Game3::PegIn() {
    const int k = SocketOf(m_socketFilling);
    iGUIComponent* inSocket = k >= 0 ? kScene.Part(SOCKET_PEG_FIRST + k) : nullptr;
    if (!m_held || !inSocket) return;
    kScene.Show(CARRIED, false);
    ShowInSocket(inSocket, m_held->id, m_held->component, m_socketFilling->GetCenter());
    // The disk starts turning 0.25 s after the peg appears in the socket.
    m_kit.PostSelf(EV_FOURDISK_TURN_FORWARD, m_socketFilling, -1, 0.25f);
}

// Starts a turn for the hotspot's disk. The value gives both the direction and the steps left, and
// the first step is posted at once.
void cChapter2Game3::StartTurn(void* hotspot, int value) {
    const int k = SocketOf(hotspot);
    if (k < 0) return;
    m_turn = DiskTurn{value, value, k};
    m_kit.PostSelf(kStepEvents[static_cast<size_t>(k)], nullptr, -1);
}

void cChapter2Game3::Step(int k) {
    // Steps belong to the turn running, one at a time: a doubled or stale one finds the disk busy or
    // another disk turning.
    if (k != m_turn.disk || m_stepping) return;
    m_stepping = true;
    RestartSfx(SOUND_FOURDISK_STEP, 1.0f);
    DiskState& disk = m_disks[static_cast<size_t>(k)];
    // One step is a full turn divided by the disk's divisions, taken in the direction of the
    // value's sign.
    float step = kTwoPi / static_cast<float>(disk.divisions);
    if (m_turn.value < 0) step = -step;
    TurnDisk(k, disk.angle, disk.angle + step, STEP_SECONDS * disk.durationFactor, EV_FOURDISK_STEP_DONE,
             STEP_EASING);
    disk.angle += step;
}

// Counts each finished step. It posts the next step after STEP_PAUSE until none remain, then
// settles the disk, frees the door and judges it.
void cChapter2Game3::StepDone() {
    // The turns of Load end here too, with no turn running; a finish of a turn's disk with no step
    // running is stale.
    if (m_turn.disk >= 0 && !m_stepping) return;
    m_stepping = false;
    if (m_turn.CountStep()) {
        m_kit.PostSelf(kStepEvents[static_cast<size_t>(m_turn.disk)], nullptr, -1, STEP_PAUSE);
        return;
    }
    // A zero-second turn at load has no disk and so no settle.
    if (m_turn.disk >= 0) OnEvent(kSettleEvents[static_cast<size_t>(m_turn.disk)], nullptr, -1);
    SetSceneMenuEnabled(true);
    CheckSolved();
}

// A short wobble of ±SETTLE_AMPLITUDE about the disk's angle, with flicker easing and no finish
// event. The stored angle does not change.
void cChapter2Game3::Settle(int k) {
    RestartSfx(SOUND_FOURDISK_SETTLE, 1.0f);
    const float angle = m_disks[static_cast<size_t>(k)].angle;
    TurnDisk(k, angle - SETTLE_AMPLITUDE, angle + SETTLE_AMPLITUDE, SETTLE_SECONDS, -1, EASE_FLICKER);
}

// Turns the disk picture and all three of its socket parts with the same angles, time and easing,
// so the socket rides on its disk.
void cChapter2Game3::TurnDisk(int k, float from, float to, float seconds, int finishEvent, int easing) {
    if (iGUIComponent* disk = kScene.Part(DISK_FIRST + k))
        disk->GetAnimator()->RotateFromTo(from, to, seconds, finishEvent, easing);
    const D3DXVECTOR2 pivot(PIVOT_X, PIVOT_Y);
    for (int first : {SOCKET_FIRST, SOCKET_PICTURE_FIRST, SOCKET_PEG_FIRST})
        if (iGUIComponent* part = kScene.Part(first + k))
            part->GetAnimator()->RotateAroundFromTo(pivot, from, to, seconds, -1, easing);
}

bool cChapter2Game3::CheckSolved() {
    // Once solving has started, later checks change nothing.
    if (m_solving) return true;
    std::array<float, DISKS> angles{};
    for (int k = 0; k < DISKS; ++k) angles[static_cast<size_t>(k)] = m_disks[static_cast<size_t>(k)].angle;
    switch (Judge(angles)) {
    case SOLVED:
        m_solving = true;
        // Pegs and sockets stop taking clicks, and input is limited to the door's band.
        for (int k = 0; k < PEGS; ++k)
            kScene.Enable(PEG_FIRST + k, false);
        for (int k = 0; k < DISKS; ++k)
            kScene.Enable(SOCKET_FIRST + k, false);
        SetInputBounds(kSolvedBounds);
        if (cPlayerProfile* profile = CurrentProfile()) profile->SetGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME3_INDEX);
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        // The four disks settle one after another from 0.7 s, and the shake follows at 1.5 s.
        m_kit.PostSelf(EV_FOURDISK_SHAKE, nullptr, -1, 1.5f);
        m_kit.PostSelf(EV_FOURDISK_SETTLE_DISK3, nullptr, 0, 0.7f);
        m_kit.PostSelf(EV_FOURDISK_SETTLE_DISK0, nullptr, 0, 0.75f);
        m_kit.PostSelf(EV_FOURDISK_SETTLE_DISK1, nullptr, 0, 0.8f);
        m_kit.PostSelf(EV_FOURDISK_SETTLE_DISK2, nullptr, 0, 0.85f);
        // Saves once the game is marked completed in the profile.
        g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
        return true;
    // A half turn pauses the clock and the door, and shows a tip 1.5 s later.
    case UPSIDE_DOWN:
        m_kit.PostSelf(EV_FOURDISK_HALF_TURN_TIP, nullptr, -1, 1.5f);
        SetSceneMenuEnabled(false);
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        return false;
    case NOT_SOLVED: break;
    }
    return false;
}

// When a tip is shown, EV_SHOW_TIP and EV_TIP_CLOSED enable the door again.
void cChapter2Game3::HalfTurnTip() {
    if (ShowDialogTip(m_kit, L"stage13dialog0")) return;
    // No text to show: no tip will close, so the door and the clock go on at once.
    SetSceneMenuEnabled(true);
    // The panel stays open while the tip is due: a screen opened meanwhile keeps the clock.
    cHudProtocol::ResumeClockUnlessHeld();
}

// A peg counts as lit while it is shown at more than half alpha. Nothing sparkles once every peg
// is gone.
void cChapter2Game3::Sparkle() {
    auto lit = [](int k) {
        iGUIComponent* peg = kScene.Part(PEG_FIRST + k);
        return peg && peg->IsVisible() && peg->GetAlpha() > 0.5f;
    };
    bool any = false;
    for (int k = 0; k < PEGS; ++k) any = any || lit(k);
    if (!any) return;
    // Picks one of the ten points. When that point's peg is not lit, this tick shows nothing.
    const int n = rand() % SPARKLE_POINTS;
    if (!lit(n % PEGS)) return;
    iGUIComponent* sparkle = kScene.Part(SPARKLE);
    if (!sparkle) return;
    const Point& at = kSparklePoints[static_cast<size_t>(n)];
    sparkle->SetCenter(D3DXVECTOR2(at.x, at.y));
    cGUIAnimator* animator = sparkle->GetAnimator();
    // Over 1 s the sparkle fades up and back down with the triangle easing, while it turns a
    // little.
    animator->FadeAlpha(0.0f, 1.0f, 1.0f, -1, EASE_TRIANGLE, 0.0f);
    animator->RotateFromTo(0.0f, 1.0f, 1.0f, -1, 0);
}

// Needs a solved door. A running shake is not started twice.
void cChapter2Game3::Shake() {
    if (!m_solving || m_shake.IsRunning()) return;
    m_shake.Start(m_kit, kShake);
    RestartSfx(SOUND_FOURDISK_QUAKE, 1.0f);
}

// Starts the slide once, after the shake. The hidden back and the doorway are shown behind the
// door, and the doorway fades 0.75 s later.
void cChapter2Game3::ShakeDone() {
    // The effect has switched the zoom off already.
    if (!m_solving || m_slideStarted) return;
    m_slideStarted = true;
    m_kit.PostSelf(EV_FOURDISK_DOORWAY_FADE, nullptr, -1, 0.75f);
    for (int id : {HIDDEN_BACK_FIRST, HIDDEN_BACK_FIRST + 1, HIDDEN_BACK_FIRST + 2, static_cast<int>(DOORWAY)})
        kScene.Show(id, true);
    // Ticks Slide every 0.07 s for 2.5 s, then posts EV_FOURDISK_SLIDE_DONE.
    m_slideTimer.Start(kSlideSeconds, kSlidePeriod, EV_FOURDISK_SLIDE_TICK, nullptr, -1, EV_FOURDISK_SLIDE_DONE);
    RestartSfx(SOUND_FOURDISK_DOOR, 1.0f);
}

// Lifts all three door layers by the same eased height for the timer's progress.
void cChapter2Game3::Slide() {
    cGUIMenu* menu = kScene.Get();
    if (!menu || !m_slideStarted) return;
    const D3DXVECTOR2 offset(0.0f, SlideAt(m_slideTimer.GetProgress()));
    for (int layer : kDoorLayers) menu->SetLayerOffset(layer, offset);
}

// The black doorway is hidden and the level completes 1 s later.
void cChapter2Game3::SlideDone() {
    if (!m_slideStarted) return;
    kScene.Show(DOORWAY, false);
    m_kit.PostSelf(EV_FOURDISK_COMPLETE, nullptr, -1, 1.0f);
}

// Runs before the level completes, whether it was solved or skipped, and restores input to the
// whole screen.
void cChapter2Game3::BeforeComplete() {
    SetInputBounds(kWholeBounds);
    // Asks the door hub to open its door once.
    Record().sprogress |= 1;
}

// ---------------------------------------------------------------------------------------------

int cChapter2Game3::PegInSocket(int k) const {
    // The id of the peg shown in socket k, or -1 when the socket is empty or its picture is
    // missing.
    iGUIComponent* inSocket = kScene.Part(SOCKET_PEG_FIRST + k);
    return inSocket && inSocket->IsVisible() ? inSocket->GetTag() : -1;
}

// Enables or disables the whole scene menu, or does nothing if there is none.
void cChapter2Game3::SetSceneMenuEnabled(bool enabled) {
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(enabled);
}

// A negative id never matches. Otherwise the first record with that id is returned.
cChapter2Game3::PegRecord* cChapter2Game3::PegById(int id) {
    if (id < 0) return nullptr;
    for (PegRecord& peg : m_pegs)
        if (peg.id == id) return &peg;
    return nullptr;
}

// Compares the pointer with the four socket hotspots. Null, or any other component, gives -1.
int cChapter2Game3::SocketOf(const void* hotspot) const {
    if (!hotspot) return -1;
    for (int k = 0; k < DISKS; ++k)
        if (kScene.Part(SOCKET_FIRST + k) == hotspot) return k;
    return -1;
}

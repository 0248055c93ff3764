/*
 * Runs a stick puzzle of 24 bones laid out as a three-by-three grid of unit squares, where the
 * player takes a fixed number of bones so that a target number of complete squares remains and
 * every bone left belongs to one of them. The namespace tables describe the pictures, hit
 * rectangles, the knots where bones meet, the squares and the variants, and kDesc hands them to
 * cPuzzleScene. BuildScene binds components into m_bones and m_knots and picks a variant. Hover,
 * click and right-click events reach Hover, TakeBone and PutLastBack through OnSceneEvent, and
 * each move ends in CheckSolution. A win runs Won, then bone drops whose knots UpdateScene keeps
 * attached, then ShakeDone, ClosingDialog and finally EV_PUZZLE_SKIPPED, while the eyes and spider
 * loop on self-posted events.
 */
#include "game/chapter4/cChapter4Game5.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/easing.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/frontend/ShipyardIds.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace menutables;
using scenerows::Centred;
using scenerows::Hit;
using scenerows::Picture;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter4Game5";
// The first goes with an out-of-range variant in UseVariant, the second with a history that fails
// to decode in ReadHistory.
const int kLineBadVariant = 131;
const int kLineBadHistory = 148;

using Game = cChapter4Game5;
// The menu id that kScene looks its parts up in and that PutLastBack checks is active.
constexpr int MENU = MENU_CHAPTER4_GAME5;
constexpr cSceneMenu kScene{MENU};
// Every picture row sits on this layer, which is inside kShake's 1000-1010 range, so the whole
// figure shakes together.
constexpr int kLayer = 1000;
const wchar_t kFolder[] = L"data/chapter4/game5/";

// The hit rectangle's top is greater than its bottom (bone0: 0.5552 over 0.5052), so y grows
// upward in these numbers.
struct BoneRow {
    const wchar_t* picture;
    Point centre;
    Rect hit;
};
// A knot has no hit rectangle: it is never clicked, only faded and moved along with its bones.
struct KnotRow {
    const wchar_t* picture;
    Point centre;
};

// Bone n: its picture, centre and absolute hit rectangle (left, top, right, bottom).
const BoneRow kBoneRows[Game::BONES] = {
    {L"bone0.png", {-0.2261f, 0.5302f}, {-0.382f, 0.5552f, -0.0895f, 0.5052f}},
    {L"bone1.png", {0.1395f, 0.5379f}, {-0.0087f, 0.5456f, 0.2704f, 0.5167f}},
    {L"bone2.png", {0.4936f, 0.5379f}, {0.3454f, 0.5552f, 0.6476f, 0.5167f}},
    {L"bone3.png", {-0.4032f, 0.3666f}, {-0.4244f, 0.5071f, -0.3839f, 0.2146f}},
    {L"bone4.png", {-0.0548f, 0.3743f}, {-0.0895f, 0.4975f, -0.0279f, 0.2127f}},
    {L"bone5.png", {0.305f, 0.3666f}, {0.2723f, 0.511f, 0.3397f, 0.2146f}},
    {L"bone6.png", {0.6726f, 0.3608f}, {0.6226f, 0.5167f, 0.6803f, 0.2184f}},
    {L"bone7.png", {-0.2338f, 0.1742f}, {-0.3878f, 0.1992f, -0.0856f, 0.1549f}},
    {L"bone8.png", {0.128f, 0.1684f}, {-0.0279f, 0.2011f, 0.28f, 0.1607f}},
    {L"bone9.png", {0.4879f, 0.1819f}, {0.3435f, 0.205f, 0.6245f, 0.1607f}},
    {L"bone10.png", {-0.4128f, 0.0164f}, {-0.4378f, 0.1472f, -0.3897f, -0.1453f}},
    {L"bone11.png", {-0.051f, 0.0125f}, {-0.0856f, 0.1415f, -0.0337f, -0.1453f}},
    {L"bone12.png", {0.3031f, 0.0067f}, {0.2781f, 0.1491f, 0.3377f, -0.1472f}},
    {L"bone13.png", {0.6707f, -0.0067f}, {0.6341f, 0.1472f, 0.6899f, -0.1338f}},
    {L"bone14.png", {-0.2415f, -0.1896f}, {-0.3936f, -0.1549f, -0.0856f, -0.2107f}},
    {L"bone15.png", {0.1241f, -0.1838f}, {-0.0337f, -0.1607f, 0.2742f, -0.203f}},
    {L"bone16.png", {0.4936f, -0.1819f}, {0.332f, -0.1568f, 0.6303f, -0.2011f}},
    {L"bone17.png", {-0.4128f, -0.3589f}, {-0.4378f, -0.2223f, -0.3782f, -0.5052f}},
    {L"bone18.png", {-0.0491f, -0.3589f}, {-0.0837f, -0.2204f, -0.0164f, -0.5071f}},
    {L"bone19.png", {0.3127f, -0.3551f}, {0.2742f, -0.2146f, 0.3416f, -0.5052f}},
    {L"bone20.png", {0.6572f, -0.3474f}, {0.6283f, -0.2146f, 0.6803f, -0.5148f}},
    {L"bone21.png", {-0.2377f, -0.5437f}, {-0.3897f, -0.5129f, -0.0837f, -0.5552f}},
    {L"bone22.png", {0.1145f, -0.5456f}, {-0.026f, -0.511f, 0.2781f, -0.5629f}},
    {L"bone23.png", {0.4782f, -0.5437f}, {0.3435f, -0.5129f, 0.6283f, -0.561f}},
};
// Knot k: its picture and centre.
const KnotRow kKnotRows[Game::KNOTS] = {
    {L"knot0.png", {-0.051f, 0.5206f}},
    {L"knot1.png", {0.307f, 0.5379f}},
    {L"knot2.png", {-0.4128f, 0.178f}},
    {L"knot3.png", {-0.0548f, 0.1761f}},
    {L"knot4.png", {0.3127f, 0.1819f}},
    {L"knot5.png", {0.6572f, 0.1876f}},
    {L"knot6.png", {-0.4167f, -0.1857f}},
    {L"knot7.png", {-0.0625f, -0.1857f}},
    {L"knot8.png", {0.305f, -0.1876f}},
    {L"knot9.png", {0.6534f, -0.1722f}},
    {L"knot10.png", {-0.0529f, -0.5437f}},
    {L"knot11.png", {0.3147f, -0.5398f}},
};
// Knot k lists the bones that meet at it, padded with -1 when only three meet; knot 3, for
// example, joins bones 4, 7, 8 and 11. BuildScene turns these into slot pointers, and a knot fades
// out once every listed bone is taken.
const std::array<std::array<int, 4>, Game::KNOTS> kKnotBoneTable = {{
    {0, 1, 4, -1},
    {1, 2, 5, -1},
    {3, 7, 10, -1},
    {4, 7, 8, 11},
    {5, 8, 9, 12},
    {6, 9, 13, -1},
    {10, 14, 17, -1},
    {11, 14, 15, 18},
    {12, 15, 16, 19},
    {13, 16, 20, -1},
    {18, 21, 22, -1},
    {19, 22, 23, -1},
}};

// The bones in the order they are made (their draw order), each followed by its glow copy.
constexpr int kBoneOrder[Game::BONES] = {9, 16, 2, 23, 22, 15, 3, 0, 7, 14, 21, 1, 8, 19, 18, 20, 17, 10, 11, 6, 5, 4, 13, 12};

// The foreground pictures' top-left corners in pixels from the screen's top-left pixel.
constexpr int kForegroundPixels[4][2] = {{140, 0}, {225, 0}, {736, -64}, {225, 536}};
// The scene's pixel origin lies this far right of the screen's left edge.
constexpr int kSceneOriginPixels = 140;

// The sounds handed to the scene description; RestartSfx, PlayEnv and StopEnv below use these ids.
constexpr int kSounds[] = {SOUND_BONES_REMOVE, SOUND_BONES_RESTORE, SOUND_BONES_QUAKE, SOUND_BONES_FIRE};

// One row per picture the scene loads: 11 fixed pictures, then each bone in index order, then each
// knot, 47 rows in all.
std::vector<PictureRow> MakePictures() {
    std::vector<PictureRow> rows;
    for (const wchar_t* name : {L"back0.png", L"back1.png", L"back2.png", L"foreground0.png", L"foreground1.png",
                                L"foreground2.png", L"foreground3.png", L"spider.png", L"spark.png", L"dust.png",
                                L"eyes.png"})
        rows.push_back({name});
    for (const BoneRow& bone : kBoneRows) rows.push_back({bone.picture});
    for (const KnotRow& knot : kKnotRows) rows.push_back({knot.picture});
    return rows;
}

// Dust where a bone was taken (horizontal and vertical spread), at the knots and over the figure at
// the win, the fire, and the sparks at the pointer. Only the fire runs; the others emit one burst on cue.
const EmitterSpec kDustHorizontal{L"dust.png", {0.35f, 0.025f}, {0.0f, 0.0f}, {0.5f, 1.5f}, {0.04f, 0.05f},
                                  {0.06f, 0.1f}, {-0.002f, -0.08f}, {0.002f, -0.01f}, {0.1f, 0.8f}, 0.5f, 20, 50,
                                  {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, true};
// The same as kDustHorizontal with the first pair swapped, so the dust spreads along a vertical
// bone; TakeBone chooses between the two with IsHorizontal.
const EmitterSpec kDustVertical{L"dust.png", {0.025f, 0.35f}, {0.0f, 0.0f}, {0.5f, 1.5f}, {0.04f, 0.05f},
                                {0.06f, 0.1f}, {-0.002f, -0.08f}, {0.002f, -0.01f}, {0.1f, 0.8f}, 0.5f, 20, 50,
                                {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, true};
// Knot dust: Won moves this one emitter to each standing middle knot in turn and emits there.
const EmitterSpec kKnotDust{L"dust.png", {0.025f, 0.025f}, {0.0f, 0.0f}, {1.5f, 2.5f}, {0.04f, 0.05f},
                            {0.06f, 0.1f}, {-0.002f, -0.15f}, {0.002f, -0.02f}, {0.1f, 0.3f}, 0.5f, 20, 10,
                            {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, true};
// Emitted once by Won over the figure; its row adds a shape file and section and is built as
// KIND_SHAPE.
const EmitterSpec kWinDust{L"dust.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {1.5f, 2.5f}, {0.04f, 0.05f},
                           {0.06f, 0.1f}, {-0.002f, -0.11f}, {0.002f, -0.02f}, {0.1f, 0.3f}, 0.5f, 20, 120,
                           {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, true};
// The fire is the only emitter listed in kDesc.emitters, and PlayFire gives it its looping sound.
const EmitterSpec kFire{L"data/ui/flare.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {1.1f, 1.9f}, {0.095f, 0.105f},
                        {0.012f, 0.012f}, {-0.001f, 0.09f}, {0.001f, 0.11f}, {0.3f, 0.3f}, 0.0f, 50, 0,
                        {0.9f, 0.9f}, {0.0f, 0.0f}, {0.0f, 0.5f}, 256, false};
// Sparks at the pointer each time a bone is taken or put back.
const EmitterSpec kSparks{L"spark.png", {0.025f, 0.025f}, {0.0f, 0.0f}, {0.3f, 0.4f}, {0.03f, 0.03f},
                          {0.02f, 0.02f}, {-0.06f, -0.06f}, {0.06f, 0.06f}, {0.3f, 0.3f}, 0.1f, 0, 15,
                          {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, false};
const EmitterRow kDustHorizontalRow{.preset = &kDustHorizontal};
const EmitterRow kDustVerticalRow{.preset = &kDustVertical};
const EmitterRow kKnotDustRow{.preset = &kKnotDust};
// Only the win dust and the fire name a shape file and section; MakeRows gives both KIND_SHAPE.
const EmitterRow kWinDustRow{.preset = &kWinDust, .shapeFile = L"data/misc/emitters5", .shapeSection = L"emitter90"};
const EmitterRow kFireRow{.preset = &kFire, .shapeFile = L"data/misc/emitters4", .shapeSection = L"emitter86"};
const EmitterRow kSparksRow{.preset = &kSparks};

// Builds the emitter row through scenerows::Emitter and then overrides the base alpha; the offset
// defaults to zero, and only the fire passes one (0.01 down).
ComponentRow EmitterWithAlpha(int id, eKind kind, const EmitterRow* row, float alpha, Point offset = {0.0f, 0.0f}) {
    ComponentRow built = scenerows::Emitter(id, kind, 0, row, offset);
    built.base.alpha = alpha;
    return built;
}

// Rows follow the order in which they are made, so the knots come after every bone and the
// foregrounds, fire and sparks come after the knots.
std::vector<ComponentRow> MakeRows() {
    std::vector<ComponentRow> rows = {
        scenerows::Background(1, L"back0.png", 0),
        scenerows::Background(2, L"back1.png", 1),
        scenerows::Background(3, L"back2.png", 2),
        {.base = Centred(Picture(Game::EYES, kLayer, L"eyes.png", {0.1126f, 0.332f}))},
    };
    // Marked saved: SpiderStep calls RestoreState on it before each climb.
    ComponentSpec spider = scenerows::Unfiltered(Picture(Game::SPIDER, kLayer, L"spider.png", {0.4282f, 0.4802f}));
    spider.saved = true;
    rows.push_back({.base = spider});
    rows.push_back(EmitterWithAlpha(Game::DUST_HORIZONTAL, KIND_PARTICLES, &kDustHorizontalRow, 0.5f));
    rows.push_back(EmitterWithAlpha(Game::DUST_VERTICAL, KIND_PARTICLES, &kDustVerticalRow, 0.5f));
    for (int n : kBoneOrder) {
        const BoneRow& bone = kBoneRows[n];
        // Bone n has id BONE_FIRST + n and its own hit rectangle; its hover and click events reach
        // OnSceneEvent with the component as data.
        ComponentSpec row = Hit(Centred(Picture(Game::BONE_FIRST + n, kLayer, bone.picture, bone.centre)), bone.hit);
        row.hover = EV_BONES_HOVER;
        row.click = EV_BONES_CLICK;
        rows.push_back({.base = row});
        // The glow copy: set up by AddBoneGlow once the bone stands.
        rows.push_back({.base = Centred(Picture(Game::BONE_FIRST + Game::GLOW_OFFSET + n, kLayer, bone.picture,
                                                bone.centre))});
    }
    // Knot dust is made after the bones and before the knots.
    rows.push_back(EmitterWithAlpha(Game::KNOT_DUST, KIND_PARTICLES, &kKnotDustRow, 0.4f));
    for (int k = 0; k < Game::KNOTS; ++k)
        rows.push_back({.base = Centred(Picture(Game::KNOT_FIRST + k, kLayer, kKnotRows[k].picture, kKnotRows[k].centre))});
    rows.push_back(EmitterWithAlpha(Game::WIN_DUST, KIND_SHAPE, &kWinDustRow, 0.4f));
    // The foregrounds start at the origin; BuildScene moves them to their pixel positions.
    for (int i = 0; i < 4; ++i) {
        static const wchar_t* const kForegrounds[] = {L"foreground0.png", L"foreground1.png", L"foreground2.png",
                                                      L"foreground3.png"};
        rows.push_back({.base = Picture(Game::FOREGROUND_FIRST + i, kLayer, kForegrounds[i], {0.0f, 0.0f})});
    }
    // The fire sits 0.01 below its shape's place.
    rows.push_back(EmitterWithAlpha(Game::FIRE, KIND_SHAPE, &kFireRow, 0.8f, {0.0f, -0.01f}));
    rows.push_back(EmitterWithAlpha(Game::SPARKS, KIND_PARTICLES, &kSparksRow, 1.0f));
    return rows;
}

// Namespace-scope objects in one file initialise in declaration order, so both vectors are built
// before kDesc, which refers to them.
const std::vector<PictureRow> kPictures = MakePictures();
const std::vector<ComponentRow> kRows = MakeRows();

// The HUD's posts, the menu shown, the music, the fire, the name plate, then the scenery's cycles.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE,      ANNOUNCE_BACK,      ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,      ANNOUNCE_MUSIC,     ANNOUNCE_EMITTERS,
                                   ANNOUNCE_NAME_PLATE, ANNOUNCE_SET_UP};

// Everything cPuzzleScene needs to load, show and leave this puzzle; unused music track slots are
// filled with -1.
const cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER4_INDEX,
    .game = CHAPTER4_GAME5_INDEX,
    .cartridge = CART_CHAPTER4_GAME5,
    .menu = MENU,
    .folder = kFolder,
    .archive = L"data/pak/game45.pak",
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER4_GAME5_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER4_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER4_TO_HUB,
                 .otherwise = EV_CHAPTER4_TO_ISS,
                 .games = Ids(CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX)},
    .music = {.tracks = {300104, 300105, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER4_AMBIENCE8,
              .profile = MUSIC_PROFILE_LEVEL},
    .emitters = Ids(Game::FIRE),
    .announce = kAnnounce,
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
    .leaveDisablesFirst = true,
    .box = {.counterY = -0.235f},
    .taskKey = L"ch3game4task",
    .rows = kRows,
};

// The solved scene shakes for 3.5 s: layers 1000-1010 (every picture, no emitter) zoomed by ShakeAt.
const ShakeDesc kShake{.minLayer = 1000,
                       .maxLayer = 1010,
                       .duration = Game::SHAKE_SECONDS,
                       .period = 0.07f,
                       .tickEvent = EV_BONES_SHAKE_TICK,
                       .finalEvent = EV_BONES_SHAKE_DONE,
                       .step = &cChapter4Game5::ShakeAt};

// Every id the level posts to itself, or its animators finish with.
constexpr int kOwnIds[] = {EV_BONES_HOVER,   EV_BONES_CLICK,  EV_BONES_FADED_OUT,      EV_BONES_FADED_IN,
                           EV_BONES_WRONG,   EV_BONES_SOLVED, EV_BONES_CLOSING_DIALOG, EV_BONES_DROP,
                           EV_BONES_UNDO,    EV_PUZZLE_SKIPPED};
// The eye loop uses five consecutive ids from EV_BONES_EYES_FIRST, one per EyeStep case;
// BuildScene owns them and OnSceneEvent range-checks them.
constexpr int kEyeEvents = 5;
// The spider loop uses four consecutive ids, one per SpiderStep case.
constexpr int kSpiderEvents = 4;

// The point the spider sways around, set up in SetUpFromState.
const D3DXVECTOR2 kSpiderPivot(0.4821f, 0.5764f);

// The alpha a hovered bone's glow fades up to.
constexpr float kGlowAlpha = 0.85f;
// The glow fades in and out over this many seconds.
constexpr float kGlowSeconds = 0.15f;
// Each hover event rearms a bone's countdown and UpdateScene lowers it once per frame, so the glow
// fades out when hover events stop for two frames.
constexpr int kHoverFrames = 2;
constexpr float kFadeStep = 0.05f;
// Both the falling bones and the knots that follow them move for this long.
constexpr float kFallSeconds = 2.0f;

// Keeps the recently played variant numbers in the progress record's genPurpose field.
constexpr cRecordCodec<int, 1> kHistoryCodec = NumberCodec<Game::VARIANTS>(&cGameProgress::genPurpose);

// Null when no sound engine exists; every caller checks it.
cSoundEngine* Sound() { return cSoundEngine::InstanceIfExists(); }

// A dialog of the dialogs table as a tip: not at the pointer, the lower ornament, with the close event.
bool ShowTip(const wchar_t* key, int height, int closeEvent) {
    const wchar_t* text = g_dialogsText.Find(key);
    // A missing key or an empty text posts nothing and returns false; ClosingDialog relies on that
    // result.
    if (!text || !*text) return false;
    cTipInfo tip;
    tip.height = height;
    tip.text = text;
    tip.ornamentLayout = 2;
    tip.atCursor = false;
    tip.closeEvent = closeEvent;
    g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
    return true;
}

}  // namespace

// Each entry sets how many bones must be taken (removals) and how many complete squares must
// remain (squares); PickVariant picks one of the ten at random.
const std::array<cChapter4Game5::Variant, cChapter4Game5::VARIANTS> cChapter4Game5::kVariants = {{
    {6, 3}, {6, 5}, {8, 3}, {8, 4}, {8, 2}, {5, 5}, {10, 3}, {9, 3}, {7, 4}, {7, 5},
}};

// Fourteen squares: the outer square of 12 bones, the four two-by-two squares of 8 bones, then the
// nine unit squares of 4 bones. With bones 0-2, 7-9, 14-16 and 21-23 horizontal and the rest
// vertical, the top-left unit square is {0, 3, 4, 7}.
const std::array<std::vector<int>, cChapter4Game5::SQUARES> cChapter4Game5::kSquares = {{
    {0, 1, 2, 3, 6, 10, 13, 17, 20, 21, 22, 23},
    {0, 1, 3, 5, 10, 12, 14, 15},
    {1, 2, 4, 6, 11, 13, 15, 16},
    {7, 8, 10, 12, 17, 19, 21, 22},
    {8, 9, 11, 13, 18, 20, 22, 23},
    {0, 3, 4, 7},
    {1, 4, 5, 8},
    {2, 5, 6, 9},
    {7, 10, 11, 14},
    {8, 11, 12, 15},
    {9, 12, 13, 16},
    {14, 17, 18, 21},
    {15, 18, 19, 22},
    {16, 19, 20, 23},
}};

// The class's copy of the knot table, read by BuildScene.
const std::array<std::array<int, 4>, cChapter4Game5::KNOTS> cChapter4Game5::kKnotBones = kKnotBoneTable;

// ---------------------------------------------------------------------------------------------
// The rules

bool cChapter4Game5::IsHorizontal(int bone) { return (bone % 7) < 3; }

// Counts each square whose every bone is present; nested squares count on their own, so a full
// figure gives 14.
int cChapter4Game5::CountSquaresOf(const Presence& present) {
    int count = 0;
    for (const std::vector<int>& square : kSquares)
        count += std::all_of(square.begin(), square.end(), [&](int b) { return present[static_cast<size_t>(b)]; });
    return count;
}

// Only present bones are tested, and each must lie in at least one complete square; a presence
// with no bones at all passes.
bool cChapter4Game5::AllBonesInSquaresOf(const Presence& present) {
    for (int b = 0; b < BONES; ++b) {
        if (!present[static_cast<size_t>(b)]) continue;
        int squares = 0;
        for (const std::vector<int>& square : kSquares) {
            if (std::find(square.begin(), square.end(), b) == square.end()) continue;
            squares += std::all_of(square.begin(), square.end(), [&](int s) { return present[static_cast<size_t>(s)]; });
        }
        if (squares == 0) return false;
    }
    return true;
}

// Compares slot pointers into m_bones; a null slot, such as a -1 padding entry, is never found.
bool cChapter4Game5::cBoneKnot::HasBone(const cBoneSlot* slot) const {
    return slot && std::find(bones.begin(), bones.end(), slot) != bones.end();
}

// A padding entry or an unbound bone counts as gone, and so does a disabled bone, which includes
// one that was just put back and is still fading in.
bool cChapter4Game5::cBoneKnot::AllBonesGone() const {
    for (const cBoneSlot* slot : bones)
        if (slot && slot->component && slot->component->IsEnabled()) return false;
    return true;
}

// A restoring bone is disabled until its fade-in ends but still counts as present, so the solution
// check sees it at once; an index out of range counts as absent.
bool cChapter4Game5::IsBonePresent(int bone) const {
    if (bone < 0 || bone >= BONES) return false;
    const cBoneSlot& slot = m_bones[static_cast<size_t>(bone)];
    return slot.component && (slot.component->IsEnabled() || slot.restoring);
}

// A knot counts only while its picture exists and is enabled.
bool cChapter4Game5::IsKnotPresent(int knot) const {
    if (knot < 0 || knot >= KNOTS) return false;
    const iGUIComponent* picture = m_knots[static_cast<size_t>(knot)].component;
    return picture && picture->IsEnabled();
}

// Takes a snapshot of the live bones and counts its complete squares.
int cChapter4Game5::CountSquares() const {
    Presence present{};
    for (int b = 0; b < BONES; ++b) present[static_cast<size_t>(b)] = IsBonePresent(b);
    return CountSquaresOf(present);
}

// The same snapshot, tested against the rule that no present bone stands outside a complete
// square.
bool cChapter4Game5::AllBonesInSquares() const {
    Presence present{};
    for (int b = 0; b < BONES; ++b) present[static_cast<size_t>(b)] = IsBonePresent(b);
    return AllBonesInSquaresOf(present);
}

// At a given progress of the shake, d scales the jitter: when progress is 0.75 the sine is -1, so
// a is 0 and d is 1, giving the full jitter; when progress is 0.25 the sine is 1, so d is 1 minus
// the eased value. Zoom stays between 0.98 and 1 and each offset within ±0.0035 times d.
ShakeStep cChapter4Game5::ShakeAt(float progress) {
    const float e = EaseValue(progress, EASE_CUBIC_IN_OUT, 1.0f);
    const float a = e * (std::sin(6.2831853f * progress) + 1.0f) / 2.0f;
    const float d = 1.0f - a;
    const float r1 = RandomFloat(-0.0035f, 0.0035f);
    const float r2 = RandomFloat(-0.0035f, 0.0035f);
    const float r3 = RandomFloat(-0.02f, 0.0f);
    return ShakeStep{1.0f + d * r3, D3DXVECTOR2(d * r1, d * r2)};
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

cChapter4Game5::cChapter4Game5() : cPuzzleScene(kDesc) { m_knotFollowers.fill(-1); }

cChapter4Game5::~cChapter4Game5() = default;

std::vector<int> cChapter4Game5::ReadHistory(const cGameProgress& record) {
    return kHistoryCodec.Read(record, kModule, kLineBadHistory);
}

// Resets the run state, binds the components, then picks the variant; it runs before the level is
// entered.
void cChapter4Game5::BuildScene() {
    // Registers with the kit every id this scene posts to itself or gets back from its animators,
    // including both scenery loops.
    for (int id : kOwnIds) m_kit.Own(id);
    for (int i = 0; i < kEyeEvents; ++i) m_kit.Own(EV_BONES_EYES_FIRST + i);
    for (int i = 0; i < kSpiderEvents; ++i) m_kit.Own(EV_BONES_SPIDER_FIRST + i);
    m_kit.Track(m_shake);
    m_removed.clear();
    m_won = false;
    m_closingOpen = false;
    m_falling = false;
    m_knotFollowers.fill(-1);

    // A bone whose component is missing keeps a null pointer, and IsBonePresent and BoneNumber
    // then treat it as absent.
    for (int n : kBoneOrder) {
        cBoneSlot& slot = m_bones[static_cast<size_t>(n)];
        slot.component = kScene.Part(BONE_FIRST + n);
        slot.hoverCountdown = 0;
        if (!slot.component) continue;
        slot.component->SetFilter(1);
        slot.centre = slot.component->GetCenter();
        slot.size = slot.component->GetSize();
        // Called after the centre and size are read, so the glow copies the bone as it now stands.
        AddBoneGlow(slot.component);
    }
    for (int k = 0; k < KNOTS; ++k) {
        cBoneKnot& knot = m_knots[static_cast<size_t>(k)];
        knot.component = kScene.Part(KNOT_FIRST + k);
        // Padding entries of -1 become null pointers, which HasBone and AllBonesGone skip.
        for (size_t i = 0; i < 4; ++i) {
            const int b = kKnotBones[static_cast<size_t>(k)][i];
            knot.bones[i] = b >= 0 ? &m_bones[static_cast<size_t>(b)] : nullptr;
        }
    }
    // The pixel table counts from the screen's edge, so the scene origin is subtracted first:
    // foreground2 at x 736 becomes 596 scene pixels, and foreground0 at 140 becomes 0.
    for (int i = 0; i < 4; ++i) {
        if (iGUIComponent* foreground = kScene.Part(FOREGROUND_FIRST + i))
            foreground->SetPosition(
                ScenePixelToWorld(kForegroundPixels[i][0] - kSceneOriginPixels, kForegroundPixels[i][1]));
    }
    PickVariant();
}

// The glow is the row made in MakeRows at the bone's id plus GLOW_OFFSET. It starts invisible with
// tag -1, and Hover lights it only while the tag is 0 or below.
void cChapter4Game5::AddBoneGlow(iGUIComponent* bone) {
    iGUIComponent* glow = bone ? kScene.Part(bone->GetId() + GLOW_OFFSET) : nullptr;
    if (!glow) return;
    glow->SetSizeKeepCenter(bone->GetSize());
    glow->SetCenter(bone->GetCenter());
    glow->SetFilter(1);
    glow->SetAlpha(0.0f);
    glow->SetTag(-1);
    glow->SetRenderStates(kRenderGlow.address, kRenderGlow.sourceBlend, kRenderGlow.destBlend, kRenderGlow.colourOp,
                          kRenderGlow.colourArg1, kRenderGlow.colourArg2);
}

// Chooses a variant, appends it to the saved history and keeps only the last HISTORY entries: a
// history already HISTORY long grows by one and then loses its oldest entry.
void cChapter4Game5::PickVariant() {
    m_variantCount = VARIANTS;
    // m_variantCount is set just before it is used as the modulus, so the pick is always in 0 to
    // VARIANTS - 1.
    UseVariant(rand() % m_variantCount);
    // The history keeps its last entries only; what does not decode is dropped (and logged).
    cGameProgress& record = Record();
    std::vector<int> history = ReadHistory(record);
    history.push_back(m_variant);
    if (history.size() > static_cast<size_t>(HISTORY))
        history.erase(history.begin(), history.end() - HISTORY);
    kHistoryCodec.Write(record, history);
}

// An index out of range is logged and kept as it is, with 8 removals and 2 squares as the rule.
// Either way the taken count starts again at zero.
void cChapter4Game5::UseVariant(int variant) {
    if (variant < 0 || variant >= VARIANTS) {
        LogErrorWithEvents(kModule, kLineBadVariant);
        m_variant = variant;
        m_requiredRemovals = 8;
        m_targetSquares = 2;
    } else {
        m_variant = variant;
        m_requiredRemovals = kVariants[static_cast<size_t>(variant)].removals;
        m_targetSquares = kVariants[static_cast<size_t>(variant)].squares;
    }
    m_removedCount = 0;
}

// Stops any running fire sound first, so ResetMembers and leaving the shipyard start it from a
// stopped state.
void cChapter4Game5::PlayFire() {
    cSoundEngine* sound = Sound();
    if (!sound) return;
    sound->StopEnv(SOUND_BONES_FIRE, 0.0f);
    sound->PlayEnv(SOUND_BONES_FIRE, 0.5f, 0.5f, 0.0f, false, true);
}

// m_shownRemovedCount at -1 never equals the taken count, so the next counter build always posts.
void cChapter4Game5::ResetMembers() {
    PlayFire();
    m_knotFollowers.fill(-1);
    m_falling = false;
    m_climbSpeed = 0.02f;
    m_shownRemovedCount = -1;
}

// The spider's first climb starts 10 to 20 s after set-up, since rand() % 32767 scaled by 10 /
// 32767 lies in [0, 10), while the eye loop starts at once.
void cChapter4Game5::SetUpFromState() {
    StartSway(MENU, SPIDER, kSpiderPivot, -0.01f, 0.01f, 2);
    m_kit.PostSelf(EV_BONES_SPIDER_FIRST, nullptr, 0,
                   10.0f + static_cast<float>(rand() % 32767) * 10.0f / 32767.0f);
    m_kit.PostSelf(EV_BONES_EYES_FIRST, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// Fades

void cChapter4Game5::FadeBoneOut(iGUIComponent* bone, int finishEvent) {
    // Fades from the current alpha so that a fade cut short continues from where it stopped; the
    // finish event comes back with the animator as its data.
    if (bone) bone->GetAnimator()->FadeAlpha(bone->GetAlpha(), 0.0f, FADE_SECONDS, finishEvent, 0, kFadeStep);
}

void cChapter4Game5::FadeBoneIn(iGUIComponent* bone, int finishEvent) {
    if (!bone) return;
    bone->GetAnimator()->FadeAlpha(bone->GetAlpha(), 1.0f, FADE_SECONDS, finishEvent, 0, kFadeStep);
    // Besides the bone's own fade, its glow copy gets a 0.5 s triangle-eased fade toward 0.8.
    if (iGUIComponent* glow = kScene.Part(bone->GetId() + GLOW_OFFSET))
        glow->GetAnimator()->FadeAlpha(glow->GetAlpha(), 0.8f, 0.5f, 0, EASE_TRIANGLE, 0.0f);
}

// Knots fade out from their current alpha; TakeBone passes 0, so no finish event follows.
void cChapter4Game5::FadeKnotOut(iGUIComponent* /*bone*/, iGUIComponent* knot, int finishEvent) {
    if (knot) knot->GetAnimator()->FadeAlpha(knot->GetAlpha(), 0.0f, FADE_SECONDS, finishEvent, 0, kFadeStep);
}

void cChapter4Game5::FadeKnotIn(iGUIComponent* /*bone*/, iGUIComponent* knot, int finishEvent) {
    if (knot) knot->GetAnimator()->FadeAlpha(knot->GetAlpha(), 1.0f, FADE_SECONDS, finishEvent, 0, kFadeStep);
}

// ---------------------------------------------------------------------------------------------
// Play

int cChapter4Game5::BoneNumber(const iGUIComponent* bone) const {
    // A linear search by pointer returns -1 for null, or for any component not bound here, for
    // example after UnloadScene has cleared the slots.
    if (!bone) return -1;
    for (int b = 0; b < BONES; ++b)
        if (m_bones[static_cast<size_t>(b)].component == bone) return b;
    return -1;
}

void cChapter4Game5::Burst(int emitter, const D3DXVECTOR2& at) {
    // Only particle emitters can burst; any other component, or none, makes this do nothing.
    auto* particles = dynamic_cast<cParticleEmitter*>(kScene.Part(emitter));
    if (!particles) return;
    particles->SetEmitPosition(at);
    particles->Emit();
}

// The glow fade starts only when the tag is 0 or below, so repeated hover events on a lit bone do
// not restart it; each event still rearms the countdown.
void cChapter4Game5::Hover(iGUIComponent* bone) {
    const int n = BoneNumber(bone);
    if (n < 0) return;
    if (iGUIComponent* glow = kScene.Part(bone->GetId() + GLOW_OFFSET)) {
        if (glow->GetTag() <= 0) {
            glow->GetAnimator()->FadeAlpha(glow->GetAlpha(), kGlowAlpha, kGlowSeconds, 0, 0, 0.0f);
            glow->SetTag(1);
        }
    }
    m_bones[static_cast<size_t>(n)].hoverCountdown = kHoverFrames;
}

void cChapter4Game5::TakeBone(iGUIComponent* bone) {
    const int n = BoneNumber(bone);
    // A stale or doubled click on a bone already taken takes nothing.
    if (n < 0 || !bone->IsEnabled()) return;
    // Once the required number is taken, a click shows a tip and takes nothing, so the count never
    // goes past the limit.
    if (m_removedCount >= m_requiredRemovals) {
        ShowTip(L"stage34dialog0", 125, -1);
        return;
    }
    RestartSfx(SOUND_BONES_REMOVE);
    ++m_removedCount;
    // The bone is disabled at once so that AllBonesGone below already counts it as gone; it stays
    // visible until its fade-out ends.
    bone->SetEnabled(false);
    bone->SetColor255(255, 255, 255);
    FadeBoneOut(bone, EV_BONES_FADED_OUT);
    // Any knot still standing whose bones are now all gone fades out with the bone.
    for (cBoneKnot& knot : m_knots) {
        if (!knot.component || !knot.component->IsEnabled() || !knot.AllBonesGone()) continue;
        knot.component->SetEnabled(false);
        FadeKnotOut(bone, knot.component, 0);
    }
    Burst(SPARKS, D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y));
    // The dust follows the bone's direction: bone 10 gives 10 % 7 = 3, which is vertical, and bone
    // 14 gives 0, which is horizontal.
    Burst(IsHorizontal(n) ? DUST_HORIZONTAL : DUST_VERTICAL, bone->GetCenter());
    CheckSolution();
    // The slot is stacked for undo; PutLastBack always takes the most recent one.
    m_removed.push_back(&m_bones[static_cast<size_t>(n)]);
}

void cChapter4Game5::PutLastBack() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* menu = kScene.Get();
    // Undo works only while this menu is enabled and active, so it is ignored after a wrong or
    // winning figure disables the menu.
    if (!gui || !menu || !menu->IsEnabled() || !gui->IsMenuActive(MENU)) return;
    // A right-click at or left of UNDO_LEFT, or with nothing taken, undoes nothing.
    if (g_mousePosition.x <= UNDO_LEFT || m_removed.empty()) return;
    cBoneSlot* restored = m_removed.back();
    iGUIComponent* bone = restored->component;
    // A bone still fading out remains visible until EV_BONES_FADED_OUT hides it, so undo waits
    // until then and the stack is left unchanged.
    if (!bone || bone->IsVisible()) return;
    RestartSfx(SOUND_BONES_RESTORE);
    --m_removedCount;
    FadeBoneIn(bone, EV_BONES_FADED_IN);
    bone->SetVisible(true);
    // Enabled here so that AllBonesGone in the knot loop sees this bone as standing and brings
    // back the knots it shares.
    bone->SetEnabled(true);
    // Keeps the bone counted as present while it is disabled for its fade-in; EV_BONES_FADED_IN
    // clears this.
    restored->restoring = true;
    m_removed.pop_back();
    CheckSolution();
    Burst(SPARKS, D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y));
    const cBoneSlot* slot = nullptr;
    for (const cBoneSlot& s : m_bones)
        if (s.component == bone) slot = &s;
    for (cBoneKnot& knot : m_knots) {
        // A knot reappears only if it is hidden, touches this bone and now has a standing bone.
        if (!knot.component || knot.component->IsEnabled() || !knot.HasBone(slot) || knot.AllBonesGone()) continue;
        knot.component->SetEnabled(true);
        FadeKnotIn(bone, knot.component, 0);
    }
    // Not clickable until its fade-in has ended.
    bone->SetEnabled(false);
}

// The figure is judged only when both counts match. With the fallback rule, for example, the 8th
// take leaving exactly 2 complete squares is judged, and it wins only if every remaining bone lies
// in one of those squares.
void cChapter4Game5::CheckSolution() {
    if (CountSquares() == m_targetSquares && m_removedCount == m_requiredRemovals) {
        cGUIMenu* menu = kScene.Get();
        if (AllBonesInSquares()) {
            m_kit.DisableHudPanel();
            if (menu) menu->SetEnabled(false);
            g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
            if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile())
                profile->SetGameCompleted(CHAPTER4_INDEX, CHAPTER4_GAME5_INDEX);
            // Completion is recorded before the solved event runs, and all saving is requested
            // right after.
            m_kit.PostSelf(EV_BONES_SOLVED, nullptr, -1);
            g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
        } else {
            g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
            m_kit.DisableHudPanel();
            if (menu) menu->SetEnabled(false);
            // A wrong figure pauses the clock and locks the menu; a second later WrongFigure gives
            // control back.
            m_kit.PostSelf(EV_BONES_WRONG, nullptr, 0, 1.0f);
        }
    }
    // Posted on every check, and TaskPanel then updates the counter only if the taken count has
    // changed.
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
}

// Gives back the menu and HUD so the player can right-click to undo, and explains with a tip.
void cChapter4Game5::WrongFigure() {
    m_kit.EnableHudPanel();
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(true);
    ShowTip(L"stage34dialog1", 145, -1);
}

// ---------------------------------------------------------------------------------------------
// The win

void cChapter4Game5::Won() {
    // Guards against a second solved event starting the shake and the drops twice.
    if (m_won) return;
    m_won = true;
    RestartSfx(SOUND_BONES_QUAKE);
    m_shake.Start(m_kit, kShake);
    if (auto* dust = dynamic_cast<cParticleEmitter*>(kScene.Part(WIN_DUST))) dust->Emit();
    // Only knots 2 to 9, the two middle rows by their centres, raise dust, and only those still
    // standing.
    for (int k = 2; k <= 9; ++k) {
        const cBoneKnot& knot = m_knots[static_cast<size_t>(k)];
        if (!knot.component || !knot.component->IsEnabled()) continue;
        if (auto* dust = dynamic_cast<cParticleEmitter*>(kScene.Part(KNOT_DUST))) {
            dust->SetBurst(1.0f, 10);
            dust->SetEmitPosition(knot.component->GetCenter());
            dust->Emit();
        }
    }
    // Bones drop from the highest number down, 0.03 s apart: bone 23 after 0.3 s and bone 0 after
    // 0.99 s, and only bones still present are scheduled.
    for (int n = BONES - 1; n >= 0; --n) {
        const int k = BONES - 1 - n;
        if (IsBonePresent(n)) m_kit.PostSelf(EV_BONES_DROP, nullptr, n, 0.3f + 0.03f * static_cast<float>(k));
    }
}

void cChapter4Game5::DropBone(int n) {
    // Ignores drop events that arrive when the game was not won or with a bad index.
    if (!m_won || n < 0 || n >= BONES) return;
    iGUIComponent* bone = m_bones[static_cast<size_t>(n)].component;
    if (!bone) return;
    m_falling = true;
    // Negative y moves the bone down the screen, between 0.8 and 1.0 over the fall.
    const D3DXVECTOR2 velocity(0.0f, RandomFloat(-0.8f, -1.0f));
    const float spin = RandomFloat(-1.0f, 1.0f);
    bone->GetAnimator()->MoveBy(velocity, kFallSeconds, 0, EASE_POW_1_5, false, 0.0f);
    bone->GetAnimator()->RotateBy(spin, kFallSeconds, 0, EASE_POW_1_5);
    const cBoneSlot* slot = &m_bones[static_cast<size_t>(n)];
    for (int k = 0; k < KNOTS; ++k) {
        cBoneKnot& knot = m_knots[static_cast<size_t>(k)];
        // The knot is disabled as it starts to follow, so each knot follows only the first of its
        // bones to drop, which by the schedule is its highest-numbered present bone.
        if (!knot.component || !knot.component->IsEnabled() || !knot.HasBone(slot)) continue;
        knot.component->SetEnabled(false);
        knot.component->GetAnimator()->MoveBy(velocity, kFallSeconds, 0, EASE_POW_1_5, false, 0.0f);
        m_knotFollowers[static_cast<size_t>(k)] = n;
    }
}

// Runs on the shake's final event and leads to the closing dialog.
void cChapter4Game5::ShakeDone() {
    if (!m_won) return;
    // The effect has switched the zoom off already.
    m_falling = false;
    m_kit.PostSelf(EV_BONES_CLOSING_DIALOG, nullptr, -1);
    m_kit.EnableHudPanel();
}

void cChapter4Game5::ClosingDialog() {
    if (!m_won) return;
    m_kit.EnableHudPanel();
    // The dialog's close event is EV_STORY_DIALOG_CLOSED, which OnEvent turns into completion
    // while m_closingOpen is set.
    m_closingOpen = ShowTip(L"stage34dialog3", 125, EV_STORY_DIALOG_CLOSED);
    // Without a text no dialog will close: the level completes as if it had.
    if (!m_closingOpen) m_kit.PostSelf(EV_PUZZLE_SKIPPED, nullptr, 0, 0.5f);
}

void cChapter4Game5::BeforeComplete() { m_kit.EnableHudPanel(); }

// ---------------------------------------------------------------------------------------------
// The task panel

void cChapter4Game5::PostCounter(bool crossFade) {
    // Records what was shown, then posts the bones still to take: 8 required with 3 taken shows 5.
    m_shownRemovedCount = m_removedCount;
    m_panel.PostCounterOnly(m_requiredRemovals - m_removedCount, crossFade);
}

void cChapter4Game5::TaskPanel(int value) {
    switch (value) {
    // The first panel shows the task text for this variant.
    case TASK_PANEL_FIRST: m_panel.PostTaskText(m_variant); break;
    case TASK_PANEL_TEXT_COUNTER: PostCounter(false); break;
    case TASK_PANEL_COUNTER:
        if (m_removedCount != m_shownRemovedCount) PostCounter(true);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Scenery

void cChapter4Game5::EyeStep(int id) {
    // The eyes loop with no end: hidden for 1.8 to 2.5 s, a 0.13 s fade in, 0.075 s held, a 0.13 s
    // fade out, then 0.1 s before starting again; the fades' finish events carry the next step
    // ids.
    iGUIComponent* eyes = kScene.Part(EYES);
    if (!eyes) return;
    switch (id - EV_BONES_EYES_FIRST) {
    case 0:
        eyes->SetAlpha(0.0f);
        m_kit.PostSelf(EV_BONES_EYES_FIRST + 1, nullptr, -1, RandomFloat(1.8f, 2.5f));
        break;
    case 1: eyes->GetAnimator()->FadeAlpha(0.0f, 1.0f, 0.13f, EV_BONES_EYES_FIRST + 2, 0, 0.06f); break;
    case 2: m_kit.PostSelf(EV_BONES_EYES_FIRST + 3, nullptr, -1, 0.075f); break;
    case 3: eyes->GetAnimator()->FadeAlpha(eyes->GetAlpha(), 0.0f, 0.13f, EV_BONES_EYES_FIRST + 4, 0, 0.06f); break;
    case 4: m_kit.PostSelf(EV_BONES_EYES_FIRST, nullptr, -1, 0.1f); break;
    default: break;
    }
}

// The spider climbs m_climbSpeed up over 9 s, waits 15 to 30 s, comes back down by the same
// amount, and waits again. Case 0 restores the saved state first, so the round trips never drift.
void cChapter4Game5::SpiderStep(int id) {
    iGUIComponent* spider = kScene.Part(SPIDER);
    if (!spider) return;
    cGUIAnimator* animator = spider->GetAnimator();
    switch (id - EV_BONES_SPIDER_FIRST) {
    case 0:
        // Kept in the member so that case 2 moves back by exactly the distance climbed.
        m_climbSpeed = RandomFloat(0.015f, 0.025f);
        spider->RestoreState();
        animator->MoveBy(D3DXVECTOR2(0.0f, m_climbSpeed), 9.0f, EV_BONES_SPIDER_FIRST + 1, EASE_CUBIC_IN_OUT, false,
                         0.0f);
        animator->UpdateRotateAround();
        animator->UpdateMove();
        break;
    case 1: m_kit.PostSelf(EV_BONES_SPIDER_FIRST + 2, nullptr, 0, RandomFloat(15.0f, 30.0f)); break;
    case 2:
        animator->MoveBy(D3DXVECTOR2(0.0f, -m_climbSpeed), 9.0f, EV_BONES_SPIDER_FIRST + 3, EASE_CUBIC_IN_OUT, false,
                         0.0f);
        break;
    case 3: m_kit.PostSelf(EV_BONES_SPIDER_FIRST, nullptr, 0, RandomFloat(15.0f, 30.0f)); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Frames and events

void cChapter4Game5::UpdateScene() {
    for (cBoneSlot& slot : m_bones) {
        if (slot.hoverCountdown <= 0) continue;
        // The glow fades only on the frame the countdown reaches zero, and the tag at 0 allows the
        // next hover to light it again.
        if (--slot.hoverCountdown > 0 || !slot.component) continue;
        if (iGUIComponent* glow = kScene.Part(slot.component->GetId() + GLOW_OFFSET)) {
            glow->GetAnimator()->FadeAlpha(glow->GetAlpha(), 0.0f, kGlowSeconds, 0, 0, 0.0f);
            glow->SetTag(0);
        }
    }
    // Knots follow their bones only while the win's drops are running.
    if (!m_falling) return;
    for (int k = 0; k < KNOTS; ++k) {
        const int f = m_knotFollowers[static_cast<size_t>(k)];
        iGUIComponent* knot = m_knots[static_cast<size_t>(k)].component;
        if (f < 0 || f >= BONES || !knot) continue;
        iGUIComponent* bone = m_bones[static_cast<size_t>(f)].component;
        // Turning the knot by the bone's rotation around the bone's centre keeps it fixed to the
        // spinning bone.
        if (bone) knot->SetRotationAround(bone->GetRotation(), bone->GetCenter());
    }
}

void cChapter4Game5::OnEvent(int id, void* data, int value) {
    // The closing dialog's close completes the level half a second later; any other close (a tip
    // that was not ours, a doubled close) goes to the kit as usual.
    if (id == EV_STORY_DIALOG_CLOSED && m_closingOpen) {
        m_closingOpen = false;
        m_kit.PostSelf(EV_PUZZLE_SKIPPED, nullptr, 0, 0.5f);
    }
    cPuzzleScene::OnEvent(id, data, value);
}

// Returns true when the event is handled here; false lets the base class handle it.
bool cChapter4Game5::OnSceneEvent(int id, void* data, int value) {
    // The fade events carry the animator: only one of this scene's bones answers.
    auto animatedBone = [this](void* animator) -> iGUIComponent* {
        for (cBoneSlot& slot : m_bones)
            if (slot.component && animator && slot.component->GetAnimator() == animator) return slot.component;
        return nullptr;
    };
    switch (id) {
    case EV_BONES_HOVER: Hover(static_cast<iGUIComponent*>(data)); return true;
    case EV_BONES_CLICK: TakeBone(static_cast<iGUIComponent*>(data)); return true;
    case EV_BONES_FADED_OUT:
        if (iGUIComponent* bone = animatedBone(data)) bone->SetVisible(false);
        return true;
    case EV_BONES_FADED_IN:
        if (iGUIComponent* bone = animatedBone(data)) {
            bone->SetEnabled(true);
            for (cBoneSlot& slot : m_bones)
                if (slot.component == bone) slot.restoring = false;
        }
        return true;
    // The undo is deferred through the kit rather than run inside the mouse event.
    case EV_MOUSE_RIGHT_UP: m_kit.PostLater(EV_BONES_UNDO, nullptr, -1); return true;
    case EV_BONES_UNDO: PutLastBack(); return true;
    case EV_BONES_WRONG: WrongFigure(); return true;
    case EV_BONES_SOLVED: Won(); return true;
    case EV_BONES_DROP: DropBone(value); return true;
    case EV_BONES_SHAKE_DONE: ShakeDone(); return true;
    case EV_BONES_CLOSING_DIALOG: ClosingDialog(); return true;
    case EV_LEVEL_ENTERED:
        LevelEntered();
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
        return true;
    case EV_TASK_PANEL_BUILD: TaskPanel(value); return true;
    // The fire fades out over 0.5 s, and false passes the event on so that the travel still
    // happens.
    case EV_OPEN_SHIPYARD:
    case EV_TRAVEL_BACK:
        if (cSoundEngine* sound = Sound()) sound->StopEnv(SOUND_BONES_FIRE, 0.5f);
        return false;
    case EV_LEAVE_SHIPYARD: PlayFire(); return true;
    default: break;
    }
    if (id >= EV_BONES_EYES_FIRST && id < EV_BONES_EYES_FIRST + kEyeEvents) {
        EyeStep(id);
        return true;
    }
    if (id >= EV_BONES_SPIDER_FIRST && id < EV_BONES_SPIDER_FIRST + kSpiderEvents) {
        SpiderStep(id);
        return true;
    }
    return false;
}

// Clears every component pointer, so late fade or drop events find no bone and do nothing.
void cChapter4Game5::UnloadScene() {
    m_removed.clear();
    m_won = false;
    m_closingOpen = false;
    m_falling = false;
    m_knotFollowers.fill(-1);
    for (cBoneSlot& slot : m_bones) {
        slot.component = nullptr;
        slot.hoverCountdown = 0;
        slot.restoring = false;
    }
    for (cBoneKnot& knot : m_knots) knot.component = nullptr;
    if (cSoundEngine* sound = Sound()) sound->StopEnv(SOUND_BONES_FIRE, 0.0f);
}

/*
 * A flute puzzle with seven melodies, played in order. A click on the current melody's listening
 * area plays it as a demonstration: each note is a delayed event that sparkles, flashes and sounds
 * its hole. The player then repeats it on the hole hotspots, and each click is checked against the
 * melody so far. A wrong note tints the flute red and fades it out and back in. A whole melody
 * lights the next of seven spots in the picture, whose shine then pulses every frame. The count of
 * melodies played is kept in the record and lowers the skip cost, and after the seventh a finale
 * posts the same skip event that finishes the stage.
 */
#include "game/chapter4/cChapter4Game6.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/utils.h"
#include "engine/core/easing.h"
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
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace menutables;
using scenerows::Alpha0;
using scenerows::Hit;
using scenerows::Picture;
using scenerows::Unfiltered;

namespace {

// The reports of this scene keep their numbers, so a log reads the same on every build; the melody
// records report under the lower-case name.
const char kModule[] = "cChapter4Game6";
const char kMelodyModule[] = "cchapter4game6";
// Each report number is passed to LogError or LogErrorWithEvents by the one check named after it,
// so the name tells which check fired.
const int kLineNoteStart = 40;
const int kLineTooManyNotes = 55;
const int kLineBadCount = 101;
const int kLineBadSpot = 1023;
const int kLineHoleBelow = 1489;
const int kLineHoleAbove = 1490;
const int kLineBadShine = 1502;
const int kLineNegativePulse = 1565;

using Game = cChapter4Game6;
// kScene looks up this menu's parts by id; every part below is found through it, never kept as a
// pointer across frames.
constexpr int MENU = MENU_CHAPTER4_GAME6;
constexpr cSceneMenu kScene{MENU};
// All fixed pictures, hotspots and emitters share this layer. The listening areas are the
// exception: they lie in per-melody layers so that switching one layer on shows only the current
// melody's areas.
constexpr int kLayer = 1000;
const wchar_t kFolder[] = L"data/chapter4/game6/";
// Load also selects this archive on its own, to read the note sounds before the base load.
const wchar_t kArchive[] = L"data/pak/game46.pak";

// ---- the picture's seven spots: the pixel centres of the shine, the object and the dark cover,
// the sections of the sparks and of the light-up, and the light-up's rate ----
struct SpotRow {
    int shine[2];
    int object[2];
    int dark[2];
    const wchar_t* sparkSection;
    const wchar_t* lightFile;
    const wchar_t* lightSection;
    // Passed as the light-up emitter row's rate in MakeEmitterRows.
    int lightRate;
};
const wchar_t kEmitters5[] = L"data/misc/emitters5";
const wchar_t kEmitters6[] = L"data/misc/emitters6";
// Row i is spot i, and spot i is lit by melody i (MelodyComplete lights spot r after melody r).
// The spark rows always read their section from emitters5; only the light-up's file differs per
// row. Rows 0-3 get the sideways light-up drift and rows 4-6 the straight one.
const SpotRow kSpots[Game::SPOTS] = {
    {{708, 280}, {740, 296}, {651, 300}, L"emitter91", kEmitters5, L"emitter99", 35},
    {{469, 113}, {479, 108}, {506, 132}, L"emitter95", kEmitters5, L"emitter100", 25},
    {{500, 255}, {507, 245}, {474, 230}, L"emitter93", kEmitters5, L"emitter101", 25},
    {{439, 394}, {441, 418}, {483, 421}, L"emitter92", kEmitters5, L"emitter102", 28},
    {{218, 93}, {205, 103}, {304, 124}, L"emitter97", kEmitters6, L"emitter103", 20},
    {{264, 173}, {263, 179}, {302, 163}, L"emitter96", kEmitters6, L"emitter104", 25},
    {{231, 318}, {216, 318}, {293, 376}, L"emitter94", kEmitters6, L"emitter105", 35},
};
// The sparks are made in this order (their draw order).
constexpr int kSparkOrder[Game::SPOTS] = {0, 3, 2, 6, 1, 5, 4};

// ---- the seven holes: the click picture's top-left, the hotspot's hit rectangle, the note
// emitter's origin and its colour ranges ----
struct HoleRow {
    Point click;
    Rect hit;
    Point origin;
    // Pairs of low and high values, passed to NoteSpec as the note emitter's colour ranges.
    Point red, green, blue;
};
// Row h is hole h everywhere: the melodies' hole numbers, hotspot HOLE_FIRST + h, flash picture
// CLICK_FIRST + h, emitter NOTE_EMITTER_FIRST + h and the sounds NoteSound(h, copy).
const HoleRow kHoles[Game::HOLES] = {
    {{-0.3647f, -0.382f}, {-0.339f, -0.407f, -0.269f, -0.4652f}, {-0.305f, -0.4301f},
     {0.85f, 0.95f}, {0.1f, 0.15f}, {0.0f, 0.05f}},
    {{-0.2627f, -0.3743f}, {-0.2454f, -0.3993f, -0.167f, -0.46f}, {-0.2069f, -0.4263f},
     {0.9f, 1.0f}, {0.45f, 0.55f}, {0.0f, 0.05f}},
    {{-0.1665f, -0.3782f}, {-0.1472f, -0.4051f, -0.0664f, -0.462f}, {-0.1049f, -0.4301f},
     {1.0f, 1.0f}, {0.9f, 1.0f}, {0.0f, 0.0f}},
    {{-0.0664f, -0.382f}, {-0.046f, -0.4128f, 0.038f, -0.4678f}, {-0.0029f, -0.434f},
     {0.4f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}},
    {{0.0452f, -0.3878f}, {0.0625f, -0.4167f, 0.148f, -0.471f}, {0.1261f, -0.4417f},
     {0.0f, 0.0f}, {0.9f, 1.0f}, {1.0f, 1.0f}},
    {{0.1568f, -0.3878f}, {0.1799f, -0.4167f, 0.265f, -0.4705f}, {0.2127f, -0.4436f},
     {0.0f, 0.0f}, {0.4f, 0.5f}, {0.3f, 0.4f}},
    {{0.2646f, -0.4205f}, {0.2839f, -0.4128f, 0.359f, -0.4744f}, {0.3262f, -0.4417f},
     {0.0f, 0.0f}, {0.05f, 0.15f}, {1.0f, 1.0f}},
};

// ---- the listening areas: melody r's lie in layer 2000 + r ----
struct ListenRow {
    // Selects the layer LISTEN_LAYER_FIRST + melody; melodies 2 and 3 have two areas each, so both
    // switch together.
    int melody;
    Point at;
    Point size;
};
// Entry k becomes hotspot LISTEN_FIRST + k; the assertion below keeps the table and that id range
// the same length.
const ListenRow kListen[] = {
    {0, {-0.4474f, 0.5571f}, {1.15f, 0.87f}}, {1, {-0.4474f, 0.5571f}, {0.86f, 0.87f}},
    {2, {-0.4474f, 0.5571f}, {0.4f, 0.87f}},  {2, {-0.0587f, 0.2608f}, {0.45f, 0.62f}},
    {3, {-0.4474f, 0.5571f}, {0.41f, 0.87f}}, {3, {-0.0452f, -0.0414f}, {0.41f, 0.27f}},
    {4, {-0.4474f, 0.5571f}, {0.41f, 0.87f}}, {5, {-0.4705f, 0.2858f}, {0.38f, 0.6f}},
    {6, {-0.4705f, 0.0914f}, {0.38f, 0.42f}},
};
static_assert(std::size(kListen) == Game::LISTEN_LAST - Game::LISTEN_FIRST + 1);

// ---- the melodies (hole, seconds to the next note) ----
struct NoteRow {
    int hole;
    // The gap before the next note. GetNoteStart adds up the gaps before a note, so the last
    // note's gap never delays anything.
    float seconds;
};
constexpr float kBeat = 0.3675f;
// Melody r is copied into m_melodies[r] by the constructor, and it is the one to play once r
// melodies are done. Example, melody 2: its notes start at 0, 0.2, 1.1 and 1.3 seconds, on holes
// 0, 1, 5 and 6.
const std::vector<NoteRow> kMelodyRows[Game::MELODIES] = {
    {{2, 0.7f}, {2, 0.5f}},
    {{0, 0.5f}, {3, 0.5f}, {6, 0.5f}},
    {{0, 0.2f}, {1, 0.9f}, {5, 0.2f}, {6, 0.1f}},
    {{1, 0.585f}, {1, 0.25f}, {2, 0.5f}, {1, 0.5f}, {5, 0.4f}, {4, 0.4f}},
    {{1, 0.2625f}, {0, 0.3675f}, {2, 0.2625f}, {1, 0.3675f}, {3, 0.2625f}, {2, 0.3675f}, {6, 0.3675f}},
    {{0, 0.315f}, {5, 0.7875f}, {0, 0.315f}, {4, 0.735f}, {0, 0.2625f}, {1, 0.2625f}, {2, 0.2625f}, {3, 0.2625f},
     {2, 0.2625f}, {6, 0.2625f}},
    {{1, kBeat}, {4, kBeat}, {6, kBeat}, {5, kBeat}, {4, kBeat}, {6, kBeat}, {4, kBeat}, {5, kBeat}, {4, kBeat},
     {3, kBeat}, {4, kBeat}, {1, kBeat}},
};

// Skip-cost weights for 0 to 6 melodies played.
constexpr int kSkipWeights[Game::MELODIES] = {0, 1, 1, 1, 2, 2, 3};

// The scene's own sounds; the flute notes are loaded separately in Load.
constexpr int kSounds[] = {SOUND_FLUTE_MAGIC, SOUND_FLUTE_CHIME};

// Every id the scene posts to itself, or its animators finish with.
constexpr int kOwnIds[] = {EV_FLUTE_SHINE_DONE, EV_FLUTE_HOLE,  EV_FLUTE_LISTEN,      EV_FLUTE_LISTEN_HOVER,
                           EV_FLUTE_NOTE_DUE,   EV_FLUTE_MELODY_PLAYED, EV_FLUTE_FLASH_DONE, EV_FLUTE_FADED_OUT,
                           EV_FLUTE_FADE_BACK,  EV_FLUTE_BACK,  EV_FLUTE_LIGHT_SPOT,  EV_FLUTE_UNTINT,
                           EV_FLUTE_FINALE,     EV_FLUTE_FINISH, EV_FLUTE_CHIME,      EV_PUZZLE_SKIPPED};

constexpr float kFluteFadeSeconds = 1.0f;
constexpr float kFluteFadeStep = 0.05f;
constexpr float kSpotSeconds = 2.0f;
constexpr float kChimeDelay = 2.0f;
constexpr float kFinaleDelay = 2.0f;
constexpr float kMelodyPlayedDelay = 0.5f;
constexpr float kHalfPi = 1.5707964f;
// Example: the largest remainder, 32766, times this factor gives about 6.0 radians, so pulses from
// SetUpFromState start at scattered points of their wave.
constexpr float kRandomPhase = 0.000183111f;  // rand() mod 32767 to 0-6 radians

// Lists every picture the scene loads: the three backgrounds, dust, the c, shine and dark sets for
// each spot, the effects and flute pictures and one click picture per hole. The names are static
// so the rows' pointers outlive the call. The pointers are taken only after every name has been
// added, because growing the vector could move the strings.
std::vector<PictureRow> MakePictures() {
    std::vector<PictureRow> rows = {{L"back0.png", 23}, {L"back1.png", 23}, {L"back2.png", 23}, {L"dust.png"}};
    static const wchar_t* const kSets[] = {L"c", L"shine", L"dark"};
    static std::vector<std::wstring> names;
    for (const wchar_t* set : kSets)
        for (int i = 0; i < Game::SPOTS; ++i) names.push_back(std::wstring(set) + std::to_wstring(i) + L".png");
    for (const wchar_t* name : {L"spark.png", L"fx.png", L"flute0.png", L"flute1.png", L"flutelight.png"})
        names.push_back(name);
    for (int h = 0; h < Game::HOLES; ++h) names.push_back(L"click" + std::to_wstring(h) + L".png");
    for (const std::wstring& name : names) rows.push_back({name.c_str()});
    return rows;
}

// The emitters: a note's sparkle over its hole (colours per hole), the sparkle at the pointer over a
// listening area, the sparks of a lit spot and its light-up (two drifts).
EmitterSpec NoteSpec(const HoleRow& hole) {
    // One sparkle per hole, placed at the hole's origin and coloured from that hole's ranges.
    return EmitterSpec{L"fx.png", {0.08f, 0.08f}, {hole.origin.x, hole.origin.y}, {0.8f, 1.0f}, {0.05f, 0.06f},
                       {0.01f, 0.01f}, {0.0f, 0.005f}, {0.0f, 0.01f}, {0.3f, 0.2f}, 0.15f, 6, 6,
                       {hole.red.x, hole.red.y}, {hole.blue.x, hole.blue.y}, {hole.green.x, hole.green.y}, 64, false};
}
// Has no fixed position; Hover moves it to the pointer before each burst.
const EmitterSpec kCursorSparkle{L"fx.png", {0.1f, 0.1f}, {0.0f, 0.0f}, {0.8f, 1.0f}, {0.03f, 0.04f},
                                 {0.01f, 0.01f}, {0.0f, 0.005f}, {0.0f, 0.02f}, {0.3f, 0.2f}, 0.0f, 15, 0,
                                 {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 32, false};
const EmitterSpec kSpark{L"spark.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.6f, 0.7f}, {0.01f, 0.01f},
                         {0.005f, 0.005f}, {-0.006f, -0.006f}, {0.006f, 0.006f}, {0.5f, 0.5f}, 0.0f, 7, 0,
                         {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 16, false, 1};
// The two light-up presets differ only in one drift range: the sideways one runs from -0.01 and
// the straight one from 0.0.
const EmitterSpec kLightUpSideways{L"fx.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.8f, 1.0f}, {0.04f, 0.05f},
                                   {0.01f, 0.01f}, {-0.01f, 0.01f}, {0.01f, 0.02f}, {0.5f, 0.5f}, 0.0f, 25, 0,
                                   {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, 64, false};
const EmitterSpec kLightUpStraight{L"fx.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.8f, 1.0f}, {0.04f, 0.05f},
                                   {0.01f, 0.01f}, {0.0f, 0.01f}, {0.0f, 0.02f}, {0.5f, 0.5f}, 0.0f, 25, 0,
                                   {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, 64, false};

// One spec per hole, in table order. kEmitterRows points into this vector, and it is defined
// earlier in this file, so it is built first.
std::vector<EmitterSpec> MakeNoteSpecs() {
    std::vector<EmitterSpec> emitters;
    for (const HoleRow& hole : kHoles) emitters.push_back(NoteSpec(hole));
    return emitters;
}
const std::vector<EmitterSpec> kNoteSpecs = MakeNoteSpecs();

// The order here fixes the indices used by the four accessors below; a change to it must be
// matched there.
std::vector<EmitterRow> MakeEmitterRows() {
    std::vector<EmitterRow> rows;
    // 0-6 notes, 7-13 sparks, 14-20 light-ups, 21 the pointer's sparkle.
    for (int h = 0; h < Game::HOLES; ++h) rows.push_back({.preset = &kNoteSpecs[static_cast<size_t>(h)]});
    for (const SpotRow& spot : kSpots)
        rows.push_back({.preset = &kSpark, .shapeFile = kEmitters5, .shapeSection = spot.sparkSection});
    for (int i = 0; i < Game::SPOTS; ++i) {
        const SpotRow& spot = kSpots[i];
        rows.push_back({.preset = i < 4 ? &kLightUpSideways : &kLightUpStraight,
                        .shapeFile = spot.lightFile,
                        .shapeSection = spot.lightSection,
                        .rate = spot.lightRate});
    }
    rows.push_back({.preset = &kCursorSparkle});
    return rows;
}
const std::vector<EmitterRow> kEmitterRows = MakeEmitterRows();
// Each accessor indexes that layout. Example, with seven spots: the spark of spot 2 is row 9 and
// its light-up row 16.
const EmitterRow* NoteRowOf(int h) { return &kEmitterRows[static_cast<size_t>(h)]; }
const EmitterRow* SparkRowOf(int i) { return &kEmitterRows[static_cast<size_t>(Game::SPOTS + i)]; }
const EmitterRow* LightUpRowOf(int i) { return &kEmitterRows[static_cast<size_t>(2 * Game::SPOTS + i)]; }
const EmitterRow* CursorRow() { return &kEmitterRows.back(); }

// Moves a picture row so that it is centred on a pixel from kSpots instead of its given position.
ComponentSpec AtPixel(ComponentSpec row, const int (&pixel)[2]) {
    row.place = PLACE_CENTRED_AT_PIXEL;
    row.at = {static_cast<float>(pixel[0]), static_cast<float>(pixel[1])};
    return row;
}

// Every emitter is filtered except the light-ups, which MakeRows builds with false.
ComponentRow EmitterAt(int id, eKind kind, const EmitterRow* row, bool filter) {
    ComponentRow built = scenerows::Emitter(id, kind, kLayer, row);
    built.base.filter = filter;
    return built;
}

// Builds every component row in creation order: backgrounds, shines, objects, sparks, dark covers,
// flute light, flute halves, click flashes, hole hotspots, listening areas, note emitters, the
// pointer sparkle and the light-ups. Creation order is the draw order, and with forward input
// order the parts made first are hit first.
std::vector<ComponentRow> MakeRows() {
    // The paths live as long as the rows; a deque never moves them.
    static std::deque<std::wstring> names;
    auto name = [](const wchar_t* stem, int i) {
        names.push_back(std::wstring(stem) + std::to_wstring(i) + L".png");
        return names.back().c_str();
    };
    std::vector<ComponentRow> rows = {
        scenerows::Background(1, L"back0.png", 0),
        scenerows::Background(2, L"back1.png", 1),
        scenerows::Background(3, L"back2.png", 2),
    };
    for (int i = 0; i < Game::SPOTS; ++i) {
        // Each shine starts invisible and glowing; LightSpot fades it in, and after that
        // UpdateScene drives its alpha.
        ComponentRow shine{.base = Alpha0(AtPixel(Picture(Game::SHINE_FIRST + i, kLayer, name(L"shine", i), {}),
                                                  kSpots[i].shine)),
                           .states = kRenderGlow};
        rows.push_back(shine);
    }
    for (int i = 0; i < Game::SPOTS; ++i)
        rows.push_back({.base = AtPixel(Picture(Game::OBJECT_FIRST + i, kLayer, name(L"c", i), {}), kSpots[i].object)});
    for (int i : kSparkOrder) rows.push_back(EmitterAt(Game::SPARK_FIRST + i, KIND_SHAPE, SparkRowOf(i), true));
    for (int i = 0; i < Game::SPOTS; ++i) {
        ComponentSpec dark = Unfiltered(AtPixel(Picture(Game::DARK_FIRST + i, kLayer, name(L"dark", i), {}),
                                                kSpots[i].dark));
        // The cover starts almost opaque over its object. LightSpot fades it out from whatever
        // alpha it has, and the pulse then holds it between 0 and 0.3.
        dark.alpha = 0.99f;
        rows.push_back({.base = dark});
    }
    // Starts invisible; SetUpFromState and MelodyComplete set how bright it is from the count of
    // melodies played.
    rows.push_back({.base = Alpha0(Picture(Game::FLUTE_LIGHT, kLayer, L"flutelight.png", {-0.407f, -0.3974f}))});
    rows.push_back({.base = Picture(Game::FLUTE_LEFT, kLayer, L"flute0.png", {-0.407f, -0.3782f})});
    rows.push_back({.base = Picture(Game::FLUTE_RIGHT, kLayer, L"flute1.png", {0.5783f, -0.3782f})});
    for (int h = 0; h < Game::HOLES; ++h)
        rows.push_back({.base = Alpha0(Picture(Game::CLICK_FIRST + h, kLayer, name(L"click", h), kHoles[h].click))});
    // Positioned only by the hit rectangle. A click posts EV_FLUTE_HOLE, and OnSceneEvent reads
    // the clicked hotspot from the event's data.
    for (int h = 0; h < Game::HOLES; ++h)
        rows.push_back({.base = Hit(scenerows::Hotspot(Game::HOLE_FIRST + h, kLayer, {0.0f, 0.0f}, {0.0f, 0.0f},
                                                       EV_FLUTE_HOLE, 0),
                                    kHoles[h].hit)});
    for (int k = 0; k <= Game::LISTEN_LAST - Game::LISTEN_FIRST; ++k) {
        const ListenRow& area = kListen[k];
        ComponentSpec row = scenerows::Hotspot(Game::LISTEN_FIRST + k, Game::LISTEN_LAYER_FIRST + area.melody,
                                               area.at, area.size, EV_FLUTE_LISTEN, EV_FLUTE_LISTEN_HOVER);
        // All listening areas start disabled and tagged as item targets. A click posts
        // EV_FLUTE_LISTEN and a hover EV_FLUTE_LISTEN_HOVER, and each works only while its
        // melody's layer is on.
        rows.push_back({.base = scenerows::Disabled(scenerows::Tagged(row, TAG_ITEM_TARGET))});
    }
    for (int h = 0; h < Game::HOLES; ++h)
        rows.push_back(EmitterAt(Game::NOTE_EMITTER_FIRST + h, KIND_PARTICLES, NoteRowOf(h), true));
    rows.push_back(EmitterAt(Game::CURSOR_SPARKLE, KIND_PARTICLES, CursorRow(), true));
    for (int i = 0; i < Game::SPOTS; ++i)
        rows.push_back(EmitterAt(Game::LIGHT_UP_FIRST + i, KIND_SHAPE, LightUpRowOf(i), false));
    return rows;
}

const std::vector<PictureRow> kPictures = MakePictures();
// Must be built after kEmitterRows and the tables it reads; definition order within this file
// keeps that.
const std::vector<ComponentRow> kRows = MakeRows();

// The HUD's posts, the menu shown, the music, then the picture as far as it has been played.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE, ANNOUNCE_BACK, ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_MUSIC, ANNOUNCE_SET_UP};
// The stage finishes: marked, the HUD told; the chime is stopped before the save-all (FinishStage).
constexpr eCompleteStep kCompletion[] = {COMPLETE_MARK, COMPLETE_INACTIVE, COMPLETE_PROGRESS, COMPLETE_STAGE};

// Everything the base scene needs to load, announce, exit and complete this puzzle. The exit rule
// chooses between the hub and the ISS events according to the three listed games.
const cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER4_INDEX,
    .game = CHAPTER4_GAME6_INDEX,
    .cartridge = CART_CHAPTER4_GAME6,
    .menu = MENU,
    .folder = kFolder,
    .archive = kArchive,
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER4_GAME6_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER4_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER4_TO_HUB,
                 .otherwise = EV_CHAPTER4_TO_ISS,
                 .games = Ids(CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX)},
    .music = {.ambience = SOUND_CHAPTER4_AMBIENCE8, .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .completion = kCompletion,
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .box = {.counterY = -0.235f},
    .rows = kRows,
};

// The record keeps one entry, the melodies played; entries outside 0-7 are dropped.
constexpr cRecordCodec<int, 1> kCountCodec = NumberCodec<Game::MELODIES + 1>(&cGameProgress::activeItems);

// Can be null; every caller checks before playing.
cSoundEngine* Sound() { return cSoundEngine::InstanceIfExists(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The melodies

void cChapter4Game6::cMelody::AddNote(int hole, float seconds) {
    // A melody holds at most MAX_NOTES notes. An extra note is reported and dropped, and the count
    // stays as it was.
    if (m_count >= MAX_NOTES) {
        LogError(kMelodyModule, kLineTooManyNotes);
        return;
    }
    m_holes[static_cast<size_t>(m_count)] = hole;
    m_lengths[static_cast<size_t>(m_count)] = seconds;
    ++m_count;
}

// Adds up the gaps of the notes before index. Example: index 2 of melody 1 gives 0.5 + 0.5 = 1.0.
// An index at or past the end is reported and treated as the last note, and an empty melody gives
// 0.
float cChapter4Game6::cMelody::GetNoteStart(int index) const {
    if (index >= m_count) {
        LogError(kMelodyModule, kLineNoteStart);
        index = m_count - 1;
    }
    float start = 0.0f;
    for (int i = 0; i < index; ++i) start += m_lengths[static_cast<size_t>(i)];
    return start;
}

// -1 outside the melody. CheckPlayedNote then finds no match, and PlayNote ignores the hole.
int cChapter4Game6::cMelody::GetHole(int index) const {
    return index >= 0 && index < m_count ? m_holes[static_cast<size_t>(index)] : -1;
}

// ---------------------------------------------------------------------------------------------
// Construction, state and skip cost

cChapter4Game6::cChapter4Game6() : cPuzzleScene(kDesc) {
    // Each melody is cleared first, so building it again never adds to notes already there.
    for (int r = 0; r < MELODIES; ++r) {
        cMelody& melody = m_melodies[static_cast<size_t>(r)];
        melody.Clear();
        for (const NoteRow& note : kMelodyRows[r]) melody.AddNote(note.hole, note.seconds);
    }
}

cChapter4Game6::~cChapter4Game6() = default;

// The sound ids are laid out in blocks of one copy per step. Example: hole 3, copy 2 is
// SOUND_FLUTE_NOTE_FIRST + 2 * SOUND_FLUTE_NOTE_COPY_STEP + 3.
int cChapter4Game6::NoteSound(int hole, int copy) {
    return SOUND_FLUTE_NOTE_FIRST + copy * SOUND_FLUTE_NOTE_COPY_STEP + hole;
}

int cChapter4Game6::ReadCompletedMelodies(const cGameProgress& record) {
    const std::vector<int> counts = kCountCodec.Read(record, kModule, kLineBadCount);
    // A missing or dropped entry counts as no melodies played.
    return counts.empty() ? 0 : counts.front();
}

void cChapter4Game6::LoadProgress() {
    const cGameProgress& record = Record();
    m_completedMelodies = ReadCompletedMelodies(record);
    // Bit 0 of sprogress marks the tip FluteBack shows after the first wrong note.
    m_tipShown = (record.sprogress & 1) != 0;
}

void cChapter4Game6::SaveProgress() { kCountCodec.Write(Record(), {m_completedMelodies}); }

int cChapter4Game6::SkipCostFor(int base, int completedMelodies) {
    // The weights end at six melodies; the seventh finishes the puzzle and weighs no more.
    const int last = std::clamp(completedMelodies, 0, MELODIES - 1);
    int weights = 0;
    for (int i = 0; i <= last; ++i) weights += kSkipWeights[i];
    const float cost = static_cast<float>(base) - static_cast<float>(weights) * static_cast<float>(base) * 0.05f;
    return static_cast<int>(cost);
}

// Does nothing without a profile. UnloadScene puts the base cost back when the scene closes.
void cChapter4Game6::UpdateSkipCost() {
    if (cPlayerProfile* profile = CurrentProfile())
        profile->SetSkipCost(SkipCostFor(profile->GetSkipCostBase(), m_completedMelodies));
}

bool cChapter4Game6::IsSpotPulsing(int spot) const {
    return spot >= 0 && spot < SPOTS && m_pulses[static_cast<size_t>(spot)].active;
}

// Null once every melody is played, so Listen, NoteDue and CheckPlayedNote then do nothing.
const cChapter4Game6::cMelody* cChapter4Game6::CurrentMelody() const {
    if (m_completedMelodies < 0 || m_completedMelodies >= MELODIES) return nullptr;
    return &m_melodies[static_cast<size_t>(m_completedMelodies)];
}

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter4Game6::Load() {
    m_tipShown = false;
    LoadProgress();
    // The notes come from the archive without loading it whole; each of a hole's three ids is loaded
    // as its own copy of the one file.
    g_pakFileManager.SelectPAK(kArchive, false);
    // Pulses from an earlier visit are cleared before SetUpFromState switches on the ones the
    // record calls for.
    m_pulses.fill(cSpotPulse{});
    // Every hole gets NOTE_COPIES sound ids, so PlayNote can overlap quick repeats of the same
    // note.
    for (int copy = 0; copy < NOTE_COPIES; ++copy)
        for (int h = 0; h < HOLES; ++h) m_kit.LoadSound(NoteSound(h, copy), false, true);
    // The selection is cleared before the base Load runs with the scene's own archive settings.
    g_pakFileManager.SelectPAK(nullptr, false);
    cPuzzleScene::Load();
}

void cChapter4Game6::BuildScene() {
    for (int id : kOwnIds) m_kit.Own(id);
    m_finished = false;
    // Clicks go first to the components made first.
    if (cGUIMenu* menu = kScene.Get()) menu->SetForwardInputOrder(true);
}

// Clears only the state of one visit; m_completedMelodies keeps what LoadProgress read from the
// record.
void cChapter4Game6::ResetMembers() {
    m_finished = false;
    m_demoHighlightsFinished = 0;
    m_demoNotesPlayed = 0;
    m_playedNotes.clear();
    m_pulseTimer.Reset();
}

// Rebuilds the picture from the record. Example, 3 melodies done: spots 0-2 pulse from random
// phases with their sparks on, the flute light is at 4/7, about 0.57, and only melody 3's
// listening layer is on. At 7 done the layer switched on has no listening areas, and the holes are
// disabled.
void cChapter4Game6::SetUpFromState() {
    const int done = std::clamp(m_completedMelodies, 0, MELODIES);
    for (int i = 0; i < done; ++i) {
        // A count past the spot table is reported instead of indexing beyond m_pulses.
        if (i >= SPOTS) {
            LogErrorWithEvents(kModule, kLineBadSpot);
            continue;
        }
        cSpotPulse& pulse = m_pulses[static_cast<size_t>(i)];
        pulse.active = true;
        pulse.phase = static_cast<float>(rand() % 32767) * kRandomPhase;
        kScene.Sparkle(SPARK_FIRST + i, true);
    }
    if (iGUIComponent* light = kScene.Part(FLUTE_LIGHT))
        light->SetAlpha(std::min(1.0f, static_cast<float>(done + 1) / static_cast<float>(MELODIES)));
    if (cGUIMenu* menu = kScene.Get()) {
        menu->SetLayerEnabled(LISTEN_LAYER_FIRST + done, true);
        // Every melody played: nothing is left to play on the flute.
        if (done >= MELODIES)
            for (int h = 0; h < HOLES; ++h)
                kScene.Enable(HOLE_FIRST + h, false);
    }
    UpdateSkipCost();
}

// ---------------------------------------------------------------------------------------------
// Listening

void cChapter4Game6::Listen() {
    // Does nothing while the block-hint menu is shown or when no melody is left. Otherwise it
    // blocks input by disabling the scene menu and the HUD panel, and hides the pointer. The flag
    // lets MelodyPlayed or UnloadScene bring the pointer back. Each note is posted at its start
    // offset, with its index as the value.
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    const cMelody* melody = CurrentMelody();
    if (!gui || !melody || gui->IsMenuShown(MENU_BLOCK_HINT)) return;
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    m_playedNotes.clear();
    m_demoNotesPlayed = 0;
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    m_kit.DisableHudPanel();
    g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, 0);
    m_cursorFadedOut = true;
    m_demoHighlightsFinished = 0;
    for (int i = 0; i < melody->GetCount(); ++i) m_kit.PostSelf(EV_FLUTE_NOTE_DUE, nullptr, i, melody->GetNoteStart(i));
}

// Plays note index of the demonstration. When the last one sounds, it pauses the clock and sets
// MelodyPlayed for half a second later.
void cChapter4Game6::NoteDue(int index) {
    const cMelody* melody = CurrentMelody();
    if (!melody || index < 0 || index >= melody->GetCount()) return;
    // A note never starts before the flashes of the notes before it have ended.
    if (m_demoHighlightsFinished < index) {
        m_kit.PostLater(EV_FLUTE_NOTE_DUE, nullptr, index);
        return;
    }
    ++m_demoNotesPlayed;
    PlayNote(melody->GetHole(index), false);
    if (m_demoNotesPlayed == melody->GetCount()) {
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        m_kit.PostSelf(EV_FLUTE_MELODY_PLAYED, nullptr, -1, kMelodyPlayedDelay);
    }
}

// Undoes Listen's input block and gives the pointer back.
void cChapter4Game6::MelodyPlayed() {
    // The clock runs while the melody plays, so the time-out screen may have come up and keeps it.
    cHudProtocol::ResumeClockUnlessHeld();
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, 100);
    m_cursorFadedOut = false;
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(true);
    m_kit.EnableHudPanel();
}

// ---------------------------------------------------------------------------------------------
// Notes

void cChapter4Game6::PlayNote(int hole, bool wrong) {
    if (hole < 0 || hole >= HOLES) return;
    auto* emitter = dynamic_cast<iParticleEmitter*>(kScene.Part(NOTE_EMITTER_FIRST + hole));
    if (!wrong) {
        if (emitter) emitter->Start();
        iGUIComponent* spot = kScene.Part(HOLE_FIRST + hole);
        iGUIComponent* flash = kScene.Part(CLICK_FIRST + hole);
        if (spot && spot->IsEnabled() && flash) {
            spot->SetEnabled(false);
            flash->GetAnimator()->FadeAlpha(0.0f, 1.0f, FLASH_SECONDS, EV_FLUTE_FLASH_DONE, EASE_TRIANGLE, 0.0f);
        }
    } else if (emitter) {
        emitter->Emit();
    }
    cSoundEngine* sound = Sound();
    if (!sound) return;
    for (int copy = 0; copy < NOTE_COPIES; ++copy) {
        const int id = NoteSound(hole, copy);
        if (sound->IsSfxPlaying(id)) continue;
        sound->PlaySfx(id, 1.0f, 0.0f, 0.0f, false, false);
        return;
    }
    RestartSfx(NoteSound(hole, NOTE_COPIES - 1));
}

// Finds the hole whose flash belongs to this animator. It enables that hole again, stops its
// sparkle and counts the flash as ended, which is what lets NoteDue go on. An animator of no hole
// changes nothing.
void cChapter4Game6::FlashDone(void* animator) {
    for (int h = 0; h < HOLES; ++h) {
        iGUIComponent* flash = kScene.Part(CLICK_FIRST + h);
        if (!flash || !animator || flash->GetAnimator() != animator) continue;
        kScene.Enable(HOLE_FIRST + h, true);
        kScene.Sparkle(NOTE_EMITTER_FIRST + h, false);
        ++m_demoHighlightsFinished;
        return;
    }
}

// Checks that the notes clicked so far, including this one, match the start of the current melody.
// Example, melody 1 is holes 0, 3, 6: clicks 0 and 3 match, and a click on 5 next fails, so
// WrongNote starts again from an empty list. Too many notes also fail through the size test.
void cChapter4Game6::CheckPlayedNote(int hole) {
    const cMelody* melody = CurrentMelody();
    if (!melody) return;
    m_playedNotes.push_back(hole);
    bool matches = static_cast<int>(m_playedNotes.size()) <= melody->GetCount();
    for (size_t i = 0; matches && i < m_playedNotes.size(); ++i)
        matches = m_playedNotes[i] == melody->GetHole(static_cast<int>(i));
    if (!matches) {
        WrongNote(hole);
        return;
    }
    PlayNote(hole, false);
    if (static_cast<int>(m_playedNotes.size()) == melody->GetCount()) MelodyComplete();
}

// Saves the light's alpha so FadeBack can return to it. It fades both halves and the light out
// over a second, but only the left half ends with an event, and that starts the chain FadedOut,
// FadeBack and Untint, then FluteBack. The flute is tinted red and input stays off until
// FluteBack.
void cChapter4Game6::WrongNote(int hole) {
    m_playedNotes.clear();
    iGUIComponent* light = kScene.Part(FLUTE_LIGHT);
    m_savedLightAlpha = light ? light->GetAlpha() : 0.0f;
    if (iGUIComponent* left = kScene.Part(FLUTE_LEFT))
        left->GetAnimator()->FadeAlpha(1.0f, 0.0f, kFluteFadeSeconds, EV_FLUTE_FADED_OUT, EASE_LINEAR, kFluteFadeStep);
    if (iGUIComponent* right = kScene.Part(FLUTE_RIGHT))
        right->GetAnimator()->FadeAlpha(1.0f, 0.0f, kFluteFadeSeconds, 0, EASE_LINEAR, kFluteFadeStep);
    if (light)
        light->GetAnimator()->FadeAlpha(m_savedLightAlpha, 0.0f, kFluteFadeSeconds, 0, EASE_LINEAR, kFluteFadeStep);
    SetFluteColour(200, 0, 0);
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    PlayNote(hole, true);
}

void cChapter4Game6::SetFluteColour(int red, int green, int blue) {
    for (int id : {FLUTE_LIGHT, FLUTE_LEFT, FLUTE_RIGHT})
        if (iGUIComponent* part = kScene.Part(id)) part->SetColor255(red, green, blue);
}

// The flute's fade events carry the animator of the left half; any other is stale.
void cChapter4Game6::FadedOut() {
    m_kit.PostSelf(EV_FLUTE_FADE_BACK, nullptr, -1);
    m_kit.PostSelf(EV_FLUTE_UNTINT, nullptr, -1);
}

// Only the left half's fade ends with EV_FLUTE_BACK, so FluteBack runs once per wrong note.
void cChapter4Game6::FadeBack() {
    if (iGUIComponent* left = kScene.Part(FLUTE_LEFT))
        left->GetAnimator()->FadeAlpha(0.0f, 1.0f, kFluteFadeSeconds, EV_FLUTE_BACK, EASE_LINEAR, kFluteFadeStep);
    if (iGUIComponent* right = kScene.Part(FLUTE_RIGHT))
        right->GetAnimator()->FadeAlpha(0.0f, 1.0f, kFluteFadeSeconds, 0, EASE_LINEAR, kFluteFadeStep);
    if (iGUIComponent* light = kScene.Part(FLUTE_LIGHT))
        light->GetAnimator()->FadeAlpha(0.0f, m_savedLightAlpha, kFluteFadeSeconds, 0, EASE_LINEAR, kFluteFadeStep);
}

void cChapter4Game6::Untint() { SetFluteColour(255, 255, 255); }

// Gives input back. The first time ever, it also shows the tip and records that in bit 0 of
// sprogress, so it never shows again.
void cChapter4Game6::FluteBack() {
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(true);
    if (m_tipShown) return;
    m_tipShown = true;
    Record().sprogress |= 1;
    ShowDialogTip(m_kit, L"stage35dialog0");
}

// ---------------------------------------------------------------------------------------------
// A melody played in full

void cChapter4Game6::MelodyComplete() {
    const int r = m_completedMelodies;
    if (iGUIComponent* light = kScene.Part(FLUTE_LIGHT))
        light->GetAnimator()->FadeAlpha(static_cast<float>(r) / MELODIES, static_cast<float>(r + 1) / MELODIES,
                                        kFluteFadeSeconds, 0, EASE_LINEAR, 0.0f);
    m_completedMelodies = r + 1;
    kScene.Sparkle(LIGHT_UP_FIRST + r, true);
    m_kit.PostSelf(EV_FLUTE_LIGHT_SPOT, nullptr, r);
    RestartSfx(SOUND_FLUTE_MAGIC);
    m_kit.PostSelf(EV_FLUTE_CHIME, nullptr, -1, kChimeDelay);
    if (cGUIMenu* menu = kScene.Get()) {
        menu->SetLayerEnabled(LISTEN_LAYER_FIRST + r, false);
        menu->SetLayerEnabled(LISTEN_LAYER_FIRST + r + 1, true);
    }
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
    SaveProgress();
    UpdateSkipCost();
    if (m_completedMelodies < MELODIES) return;
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    m_kit.DisableHudPanel();
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    if (cPlayerProfile* profile = CurrentProfile()) profile->SetGameCompleted(CHAPTER4_INDEX, CHAPTER4_GAME6_INDEX);
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
}

// Starts spot lighting: the shine fades in over two seconds and ends with EV_FLUTE_SHINE_DONE, the
// dark cover fades out from its current alpha and the sparks switch on.
void cChapter4Game6::LightSpot(int spot) {
    if (spot < 0 || spot >= SPOTS) {
        LogErrorWithEvents(kModule, kLineBadSpot);
        return;
    }
    if (iGUIComponent* shine = kScene.Part(SHINE_FIRST + spot))
        shine->GetAnimator()->FadeAlpha(0.0f, 1.0f, kSpotSeconds, EV_FLUTE_SHINE_DONE, EASE_QUAD_IN_OUT, 0.0f);
    if (iGUIComponent* dark = kScene.Part(DARK_FIRST + spot))
        dark->GetAnimator()->FadeAlpha(dark->GetAlpha(), 0.0f, kSpotSeconds, 0, EASE_QUAD_IN_OUT, 0.0f);
    kScene.Sparkle(SPARK_FIRST + spot, true);
}

// Switches the lit spot's pulse on at phase pi/2, where the sine is 1, so the pulse picks up at
// full shine with no jump. It also stops the light-up of the spot just lit: m_completedMelodies is
// already r + 1, so LIGHT_UP_FIRST - 1 + m_completedMelodies is LIGHT_UP_FIRST + r.
void cChapter4Game6::ShineDone(void* animator) {
    const auto* animated = static_cast<const cGUIAnimator*>(animator);
    const iGUIComponent* target = animated ? animated->GetTarget() : nullptr;
    // Only a shine of this menu answers: a stale animator finds nothing.
    if (!target || kScene.Part(target->GetId()) != target) return;
    const int i = target->GetId() - SHINE_FIRST;
    if (i < 0 || i >= SPOTS) {
        LogErrorWithEvents(kModule, kLineBadShine);
        return;
    }
    cSpotPulse& pulse = m_pulses[static_cast<size_t>(i)];
    pulse.active = true;
    pulse.phase = kHalfPi;
    kScene.Sparkle(LIGHT_UP_FIRST - 1 + m_completedMelodies, false);
    // Only after the seventh spot does the finale follow, two seconds later, with input and the
    // clock stopped.
    if (m_completedMelodies < MELODIES) return;
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    m_kit.DisableHudPanel();
    m_kit.PostSelf(EV_FLUTE_FINALE, nullptr, -1, kFinaleDelay);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
}

// Finishing goes through EV_PUZZLE_SKIPPED, so a played finish and a skip both end in FinishStage.
void cChapter4Game6::Finish() {
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    m_kit.EnableHudPanel();
    m_kit.PostSelf(EV_PUZZLE_SKIPPED, nullptr, -1);
}

void cChapter4Game6::Chime() {
    cSoundEngine* sound = Sound();
    if (!sound) return;
    sound->StopSfx(SOUND_FLUTE_CHIME, 0.0f);
    // Restarts the chime with a random value between 0.6 and 0.8 in the place where notes pass
    // 1.0.
    sound->PlaySfx(SOUND_FLUTE_CHIME, RandomFloat(0.6f, 0.8f), 0.5f, 0.0f, false, false);
}

// m_finished lets only the first of a finale and a skip complete the stage. Any chime still
// waiting is cancelled and dropped from the queue before the save-all, so none sounds after
// completion.
void cChapter4Game6::FinishStage() {
    if (m_finished) return;
    m_finished = true;
    Complete();
    if (cSoundEngine* sound = Sound(); sound && sound->IsSfxPlaying(SOUND_FLUTE_CHIME))
        sound->StopSfx(SOUND_FLUTE_CHIME, 0.5f);
    g_eventQueue.CancelDelayedEvent(EV_FLUTE_CHIME);
    g_eventQueue.ConsumeEvent(EV_FLUTE_CHIME);
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// Frames, the task panel and the events

void cChapter4Game6::UpdateScene() {
    m_pulseTimer.Update();
    const float dt = m_pulseTimer.GetFrameTime();
    for (int i = 0; i < SPOTS; ++i) {
        cSpotPulse& pulse = m_pulses[static_cast<size_t>(i)];
        if (!pulse.active) continue;
        pulse.phase += 2.0f * dt;
        float v = (std::sin(pulse.phase) + 1.0f) / 2.0f;
        if (v > 1.0f) v = 1.0f;
        if (v < 0.0f) LogErrorWithEvents(kModule, kLineNegativePulse);
        kScene.SetAlpha(SHINE_FIRST + i, v);
        kScene.SetAlpha(DARK_FIRST + i, (1.0f - v) * 0.3f);
        kScene.SetAlpha(SPARK_FIRST + i, std::min(1.0f, v + 0.2f));
    }
}

void cChapter4Game6::Hover() {
    // Every listening area posts its hover with the first area as data and ITEM_PLAY_MELODY; the
    // sparkle then bursts where the pointer is.
    g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, kScene.Part(LISTEN_FIRST), ITEM_PLAY_MELODY);
    if (auto* sparkle = dynamic_cast<cParticleEmitter*>(kScene.Part(CURSOR_SPARKLE))) {
        sparkle->SetEmitPosition(D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y));
        sparkle->Emit();
    }
}

// The counter shows the melodies left, e.g. 7 - 3 = 4. On entering the level it is posted without
// a cross-fade, and after each melody with one.
void cChapter4Game6::TaskPanel(int value) {
    switch (value) {
    case TASK_PANEL_FIRST: m_panel.Build(TASK_PANEL_FIRST, 0); break;
    case TASK_PANEL_TEXT_COUNTER: m_panel.PostCounterOnly(MELODIES - m_completedMelodies, false); break;
    case TASK_PANEL_COUNTER: m_panel.PostCounterOnly(MELODIES - m_completedMelodies, true); break;
    default: break;
    }
}

bool cChapter4Game6::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_FLUTE_SHINE_DONE: ShineDone(data); return true;
    case EV_FLUTE_HOLE: {
        const auto* hotspot = static_cast<const iGUIComponent*>(data);
        // Only a part that is currently this menu's component under its own id counts; an older
        // pointer is ignored. The hole number is the hotspot's offset from HOLE_FIRST.
        if (!hotspot || kScene.Part(hotspot->GetId()) != hotspot) return true;
        const int hole = hotspot->GetId() - HOLE_FIRST;
        if (hole < 0) LogErrorWithEvents(kModule, kLineHoleBelow);
        else if (hole >= HOLES) LogErrorWithEvents(kModule, kLineHoleAbove);
        else CheckPlayedNote(hole);
        return true;
    }
    case EV_FLUTE_LISTEN: Listen(); return true;
    case EV_FLUTE_LISTEN_HOVER: Hover(); return true;
    case EV_FLUTE_NOTE_DUE: NoteDue(value); return true;
    case EV_FLUTE_MELODY_PLAYED: MelodyPlayed(); return true;
    case EV_FLUTE_FLASH_DONE: FlashDone(data); return true;
    case EV_FLUTE_FADED_OUT:
    // Both events count only when they carry the left half's animator, which is the only fade
    // started with these ids.
    case EV_FLUTE_BACK: {
        iGUIComponent* left = kScene.Part(FLUTE_LEFT);
        if (!left || !data || left->GetAnimator() != data) return true;
        if (id == EV_FLUTE_FADED_OUT) FadedOut();
        else FluteBack();
        return true;
    }
    case EV_FLUTE_FADE_BACK: FadeBack(); return true;
    case EV_FLUTE_UNTINT: Untint(); return true;
    case EV_FLUTE_LIGHT_SPOT: LightSpot(value); return true;
    // The finale goes on to Finish through one more self post, not by calling it directly.
    case EV_FLUTE_FINALE: m_kit.PostSelf(EV_FLUTE_FINISH, nullptr, -1); return true;
    case EV_FLUTE_FINISH: Finish(); return true;
    case EV_FLUTE_CHIME: Chime(); return true;
    case EV_PUZZLE_SKIPPED: FinishStage(); return true;
    // Besides the base entry handling, this posts the first counter build, without a cross-fade.
    case EV_LEVEL_ENTERED:
        LevelEntered();
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
        return true;
    case EV_TASK_PANEL_BUILD: TaskPanel(value); return true;
    default: return false;
    }
}

// Puts the profile's base skip cost back when the scene had menus. It also shows the pointer again
// if a demonstration was cut short, and clears the played notes and pulses so nothing carries over
// into the next visit.
void cChapter4Game6::UnloadScene() {
    if (cPlayerProfile* profile = CurrentProfile(); profile && m_kit.GetMenus().size() > 0)
        profile->SetSkipCost(profile->GetSkipCostBase());
    // A melody left while it was being played gives the pointer back.
    if (m_cursorFadedOut) g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, 100);
    m_cursorFadedOut = false;
    m_finished = false;
    m_playedNotes.clear();
    m_pulses.fill(cSpotPulse{});
}

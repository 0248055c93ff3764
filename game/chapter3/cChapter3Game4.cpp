/*
 * Runs a rotate-the-tiles connection puzzle. LoadLevel reads a grid for one level from the grids
 * file, lays the profile record's saved rotations and source arms over it, then builds an unlit
 * and a lit picture for each tile, flowers for each end, and a two-cell source with four sliding
 * arms. A tile click turns its cell, and a source click swings a pair of arms; both change the
 * cells' open sides and ask for one coalesced EV_LINE_CHECK. That check floods from the source,
 * fades the lit overlays in or out, feeds the count of unlit ends to the task counter and saves
 * the grid. At zero unlit ends the saved grid is cleared, the game is marked complete and the
 * puzzle's exit event follows, while a ladybug keeps walking up and down beside the board.
 */
#include "game/chapter3/cChapter3Game4.h"

#include <cmath>
#include <cwchar>
#include <iterator>
#include <string>

#include "engine/core/cIniFileReader.h"
#include "engine/core/cLogger.h"
#include "engine/core/utils.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTaskRequest.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/cTaskPanel.h"
#include "game/play/sceneRows.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using namespace menutables;
using scenerows::Centred;
using scenerows::Hit;
using scenerows::Picture;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter3Game4";
// Report numbers passed to LogErrorWithEvents, one for each failure case below.
const int kLineNoGridFile = 391;
const int kLineEmptyGridFile = 396;
const int kLineRowAbove8 = 430;
const int kLineArmAbove3 = 447;
const int kLineBadTileClick = 611;
const int kLineBadLevel = 702;
const int kLineBadCell = 709;
const int kLineBadArms = 716;

const wchar_t kFolder[] = L"data/chapter3/game4/";
// The grid file holds sections keyed "level = N", which ReadGridFile scans.
const wchar_t kGridFile[] = L"data/misc/grids";
constexpr int MENU = MENU_CHAPTER3_GAME4;
constexpr cSceneMenu kScene{MENU};
using Game = cChapter3Game4;
constexpr float kPi = 3.14159265f;
constexpr float kQuarterTurn = kPi / 2.0f;
// Every tile, arm, flower and ladybug is built on this one layer.
constexpr int kLayer = 1000;

constexpr PictureRow kPictures[] = {
    {L"back0.png"},     {L"back1.png"},     {L"back2.png"},      {L"ladybug.png"},    {L"spark.png"},
    {L"line0l.png"},    {L"line0u.png"},    {L"line1l.png"},     {L"line1u.png"},     {L"line2l.png"},
    {L"line2u.png"},    {L"line3l.png"},    {L"line3u.png"},     {L"line3o.png"},     {L"endpoint0.png"},
    {L"endpoint1.png"}, {L"endpoint1a.png"}, {L"endpoint2.png"}, {L"endpoint2a.png"}, {L"endpoint2b.png"},
};
// Indexed by the blossom look drawn for each end, and looked up again in BuildScene to fill
// m_blossoms.
const wchar_t* const kBlossomPictures[Game::BLOSSOM_TEXTURES] = {L"endpoint2.png", L"endpoint2a.png",
                                                                 L"endpoint2b.png"};
// Picture by tile kind. The unlit one takes clicks; the lit one sits above it at alpha 0 until the
// flood reaches the cell.
const wchar_t* const kUnlit[Game::KINDS] = {L"line0u.png", L"line1u.png", L"line2u.png", L"line3u.png"};
const wchar_t* const kLit[Game::KINDS] = {L"line0l.png", L"line1l.png", L"line2l.png", L"line3l.png"};

constexpr int kSounds[] = {SOUND_LINE_TILE_LIT};

// The glow at the source: green sparks drifting, each drawn twice.
const EmitterSpec kGlow{L"data/mainmenu/fx1.png", {0.1f, 0.2f}, {0.077f, -0.0539f}, {1.0f, 2.0f},
                        {0.02f, 0.03f}, {0.02f, 0.04f}, {-0.025f, -0.025f}, {0.025f, 0.025f},
                        {0.5f, 0.5f}, 0.0f, 15, 0, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256, false, 1};
// A burst of sparks where the pointer clicks.
const EmitterSpec kSpark{L"data/chapter3/game4/spark.png", {0.025f, 0.025f}, {0.0f, 0.0f}, {0.3f, 0.4f},
                         {0.03f, 0.03f}, {0.02f, 0.02f}, {-0.06f, -0.06f}, {0.06f, 0.06f},
                         {0.3f, 0.3f}, 0.1f, 0, 15, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false};
const EmitterRow kGlowRow{.preset = &kGlow};
const EmitterRow kSparkRow{.preset = &kSpark};

const ComponentRow kRowsBefore[] = {
    scenerows::Background(Game::BACKGROUND_FIRST + 0, L"back0.png", 0),
    scenerows::Background(Game::BACKGROUND_FIRST + 1, L"back1.png", 1),
    scenerows::Background(Game::BACKGROUND_FIRST + 2, L"back2.png", 2),
    scenerows::Emitter(Game::GLOW, KIND_PARTICLES, 0, &kGlowRow),
};
const ComponentRow kRowsAfter[] = {
    {.base = {.id = Game::LADYBUG, .layer = kLayer, .pictures = {L"ladybug.png"}, .at = {0.6813f, -0.4542f},
              .sizeMode = SIZE_S}},
    scenerows::Emitter(Game::SPARKS, KIND_PARTICLES, 0, &kSparkRow),
};

// Flowers by the source. The first shares id 3000 with the source's hotspot (built before it), so
// the handlers find both through the clicked component, never by id.
struct FlowerRow {
    int id;
    const wchar_t* picture;
    Point at;
    float scale;
    // Sway: from a random angle in [from, from + 0.01) to one in [to, to + width).
    float from, to, toWidth;
    bool fromDownward;  // the first angle is taken from (from, from + 0.01] instead
    int easing;
};
constexpr FlowerRow kFlowers[] = {
    {3000, L"endpoint2.png", {0.0096f, 0.052f}, 1.0f, -0.03f, 0.02f, 0.01f, false, 108},
    {3001, L"endpoint2a.png", {0.052f, 0.0135f}, 0.8f, 0.02f, -0.03f, 0.01f, true, 108},
    {30020, L"endpoint2a.png", {0.0192f, -0.0443f}, 0.5f, -0.03f, 0.02f, 0.01f, false, 104},
    {3002, L"endpoint2b.png", {0.0154f, -0.0038f}, 0.6f, 0.02f, -0.03f, 0.05f, true, 108},
    {3003, L"endpoint2.png", {0.0346f, -0.0173f}, 0.9f, -0.03f, 0.02f, 0.01f, false, 104},
    {3004, L"endpoint2b.png", {0.0154f, -0.0577f}, 0.9f, -0.03f, 0.02f, 0.01f, false, 108},
};

// Passed in the scene description as kDesc.announce.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE, ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_SET_UP};

constexpr cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER3_INDEX,
    .game = CHAPTER3_GAME4_INDEX,
    .cartridge = CART_CHAPTER3_GAME4,
    .menu = MENU,
    .folder = kFolder,
    .archive = L"data/pak/game34.pak",
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER3_GAME4_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER3_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER3_TO_HUB, .otherwise = EV_CHAPTER3_TO_ISS,
                 .games = Ids(CHAPTER3_GAME4_INDEX, CHAPTER3_GAME5_INDEX)},
    .music = {.tracks = {300102, 300103, -1, -1, -1, -1}, .ambience = 300006, .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
    .rows = kRowsBefore,
};

// Registered with m_kit.Own in BuildScene, before any of them is posted.
constexpr int kOwnIds[] = {EV_LINE_TILE_TURNED, EV_LINE_CHECK,        EV_LINE_FLOWER_DONE,   EV_LINE_SOLVED,
                           EV_LINE_FINALE_DONE, EV_LINE_BUG_UP,       EV_LINE_BUG_UP_DONE,   EV_LINE_BUG_TURN_DOWN,
                           EV_LINE_BUG_DOWN,    EV_LINE_BUG_DOWN_DONE, EV_LINE_BUG_TURN_UP};

// One character as a decimal digit; anything else counts as 0.
int Digit(wchar_t c) { return c >= L'0' && c <= L'9' ? c - L'0' : 0; }

// Sides are numbered so that the facing side is two steps on. For example, 1 gives 3 and 3 gives
// 1.
int Opposite(int side) { return (side + 2) % 4; }

// A value in [a, a + w) from the 15-bit generator.
float RandomIn(float a, float w) { return a + static_cast<float>(rand() % 32767) * w / 32767.0f; }
// A coin toss used for the random looks and sway directions of the ends.
bool Half() { return rand() % 1000 < 500; }

}  // namespace

// Indexed [kind][rotation][side], with 1 meaning open. Each rotation row is the previous one
// turned a quarter. For example, straight rotation 0 opens sides 0 and 2, which face each other,
// and rotation 1 opens sides 1 and 3. An end at rotation 0 opens only side 2.
const int cChapter3Game4::kConnections[KINDS][4][4] = {
    {{1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}},  // straight
    {{0, 0, 1, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}, {1, 0, 0, 1}},  // corner
    {{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 1}},  // T piece
    {{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}},  // end
};

cChapter3Game4::cChapter3Game4() : cPuzzleScene(kDesc) {}

cChapter3Game4::~cChapter3Game4() = default;

// ---------------------------------------------------------------------------------------------
// The saved grid

cChapter3Game4::GridRecord cChapter3Game4::DecodeGrid(const cGameProgress& record) {
    // The callers read a negative level on the returned grid as no saved state.
    GridRecord grid;
    // Two parallel lists: slot 0 holds the level and a placeholder rotation, and each later slot
    // holds a cell index and its rotation.
    const std::vector<int>& cells = record.activeItems;
    const std::vector<int>& rotations = record.originalActiveItems;
    // At least a level and one cell are needed. For example, {2, 5, 17} with {0, 1, 3} gives level
    // 2 and cells (5, 1) and (17, 3).
    if (cells.size() < 2) return grid;
    if (cells[0] < 0 || cells[0] >= LEVELS) {
        LogErrorWithEvents(kModule, kLineBadLevel);
        return grid;
    }
    grid.level = cells[0];
    for (size_t k = 1; k < cells.size(); ++k) {
        const bool rotationKnown = k < rotations.size();
        // A bad entry is logged and skipped alone, so the other cells still restore.
        if (!rotationKnown || cells[k] < 0 || cells[k] >= CELLS || rotations[k] < 0 || rotations[k] > 3) {
            LogErrorWithEvents(kModule, kLineBadCell);
            continue;
        }
        grid.cells.push_back({cells[k], rotations[k]});
    }
    if (record.foundHints.empty()) return grid;
    // Arms are taken only as exactly four 0 or 1 values. Anything else is logged and the file's
    // arms stay.
    bool valid = record.foundHints.size() == 4;
    for (int state : record.foundHints) valid = valid && (state == 0 || state == 1);
    if (valid) grid.arms = record.foundHints;
    else LogErrorWithEvents(kModule, kLineBadArms);
    return grid;
}

void cChapter3Game4::EncodeGrid(cGameProgress& record, const GridRecord& grid) {
    record.activeItems.assign(1, grid.level);
    // The 0 keeps rotation slot k paired with cell slot k, which DecodeGrid reads from k = 1.
    record.originalActiveItems.assign(1, 0);
    for (const std::array<int, 2>& cell : grid.cells) {
        record.activeItems.push_back(cell[0]);
        record.originalActiveItems.push_back(cell[1]);
    }
    record.foundHints = grid.arms;
}

// Must run after ReadGridFile has set the kinds and before BuildTiles reads the rotations for
// pictures and flags.
void cChapter3Game4::RestoreGridState() {
    cGameProgress* record = &Record();
    if (!record) return;
    const GridRecord grid = DecodeGrid(*record);
    if (grid.level < 0) return;
    for (const std::array<int, 2>& cell : grid.cells) {
        cGridCell& c = m_cells[static_cast<size_t>(cell[0])];
        // A saved index whose cell has no tile kind in this file is ignored.
        if (c.kind >= 0 && c.kind < KINDS) c.rotation = cell[1];
    }
    if (grid.arms.size() == 4)
        for (size_t a = 0; a < 4; ++a) m_arms[a] = grid.arms[a];
}

void cChapter3Game4::SaveGridState() {
    cGameProgress* record = &Record();
    if (!record) return;
    GridRecord grid;
    grid.level = m_level;
    // Each non-empty cell is saved with its rotation, so the record mirrors the whole board after
    // each check.
    for (int i = 0; i < CELLS; ++i)
        if (const cGridCell& cell = m_cells[static_cast<size_t>(i)]; cell.kind != EMPTY)
            grid.cells.push_back({i, cell.rotation});
    grid.arms.assign(m_arms.begin(), m_arms.end());
    EncodeGrid(*record, grid);
}

// ---------------------------------------------------------------------------------------------
// The grid file

D3DXVECTOR2 cChapter3Game4::CellCentre(int i) const {
    const D3DXVECTOR2 cell = PixelsToWorldSize(CELL_PIXELS, CELL_PIXELS);
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    // The board's centre is the screen's centre moved 70 pixels to the right.
    const D3DXVECTOR2 centre(origin.x + screen.x / 2.0f + PixelsToWorldSize(70, 0).x, origin.y - screen.y / 2.0f);
    // The left edge is five cells left of the centre and the top edge four and a half cells above
    // it.
    const float left = centre.x - 5.0f * cell.x;
    const float top = centre.y + 4.5f * cell.y;
    const int row = i / COLUMNS;
    const int column = i % COLUMNS;
    // Half a cell in from the edges. For example, row 1 and column 2 give left + 2.5 cells and top
    // - 1.5 cells.
    return D3DXVECTOR2(left + (static_cast<float>(column) + 0.5f) * cell.x,
                       top - (static_cast<float>(row) + 0.5f) * cell.y);
}

void cChapter3Game4::ResetGrid() {
    // Default arms, indexed by side, used wherever the file and the record leave them unset.
    m_arms = {0, 0, 1, 1};
    for (int i = 0; i < CELLS; ++i) {
        cGridCell& cell = m_cells[static_cast<size_t>(i)];
        // Clears kind, rotation, flags and picture, then stores the centre, because the file later
        // overwrites only kind and rotation.
        cell = cGridCell{};
        const D3DXVECTOR2 centre = CellCentre(i);
        cell.x = centre.x;
        cell.y = centre.y;
    }
}

bool cChapter3Game4::ReadGridFile(int level) {
    cIniFileReader reader;
    if (!reader.Open(kGridFile, -1)) {
        LogErrorWithEvents(kModule, kLineNoGridFile);
        return false;
    }
    wchar_t name[16];
    // The level number as text, matched against the value of a "level" line.
    std::swprintf(name, std::size(name), L"%i", level);
    bool anyLine = false;
    bool inSection = false;
    while (reader.ReadLine()) {
        anyLine = true;
        const wchar_t* key = reader.GetKey();
        const wchar_t* value = reader.GetValue();
        if (!inSection) {
            // Lines before the matching "level" line are skipped. The first match opens the
            // section.
            inSection = wcscasecmp(key, L"level") == 0 && wcscasecmp(value, name) == 0;
            continue;
        }
        // An "end" value closes the section. Later sections are never read.
        if (wcscasecmp(value, L"end") == 0) break;
        const int row = Digit(key[0]);
        // The key's first two characters are row and column. For a one-character key, key[1] is
        // the terminator, so the column reads 0.
        const int column = key[0] ? Digit(key[1]) : 0;
        if (row >= ROWS) {
            LogErrorWithEvents(kModule, kLineRowAbove8);
            // Any row out of range aborts the whole level and leaves the board reset.
            ResetGrid();
            return false;
        }
        // Key "44" sets an arm and not a cell: value digit 0 is the arm's side and digit 1 its
        // state. For example, "21" opens side 2.
        if (std::wcscmp(key, L"44") == 0) {
            const int arm = Digit(value[0]);
            const int state = value[0] ? Digit(value[1]) : 0;
            if (arm > 3) {
                LogErrorWithEvents(kModule, kLineArmAbove3);
                continue;
            }
            m_arms[static_cast<size_t>(arm)] = state != 0 ? 1 : 0;
            continue;
        }
        const int index = row * COLUMNS + column;
        // The source's cells are its own: a tile named there would be overwritten by the source.
        if (index == SOURCE_UPPER || index == SOURCE_LOWER) continue;
        // For example, "37 = 21" puts kind 2 at rotation 1 on row 3, column 7.
        const int kind = Digit(value[0]);
        const int rotation = value[0] ? Digit(value[1]) : 0;
        cGridCell& cell = m_cells[static_cast<size_t>(index)];
        // A kind beyond the table takes no part; a rotation beyond it turns on round.
        cell.kind = kind < KINDS ? kind : EMPTY;
        // For example, a written rotation of 5 becomes 1.
        cell.rotation = rotation % 4;
    }
    // A file with no lines fails, while a file whose section is missing still returns true with
    // the reset board.
    if (!anyLine) {
        LogErrorWithEvents(kModule, kLineEmptyGridFile);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Load

void cChapter3Game4::BuildScene() {
    // Counters are cleared here because a rebuilt scene starts with no ends counted yet and no arm
    // toggles.
    for (int id : kOwnIds) m_kit.Own(id);
    m_unlitEnds = 0;
    m_shownUnlitEnds = 0;
    m_toggles = 0;
    m_built = false;
    for (int t = 0; t < BLOSSOM_TEXTURES; ++t) {
        const std::wstring path = std::wstring(kFolder) + kBlossomPictures[t];
        m_blossoms[static_cast<size_t>(t)] = m_kit.Pictures().Find(path.c_str());
    }
    cGameProgress* record = &Record();
    // A saved level is reused so the restored rotations match its layout. Otherwise a random level
    // in [0, LEVELS) is used.
    const GridRecord saved = record ? DecodeGrid(*record) : GridRecord{};
    LoadLevel(saved.level >= 0 ? saved.level : rand() % LEVELS);

    const cSceneBuilder builder(kFolder, nullptr);
    // The ladybug and the click sparks are built after the board.
    for (const ComponentRow& row : kRowsAfter) builder.BuildRow(MENU, row);
    // Starts the ladybug's endless up, turn, down, turn loop handled in OnSceneEvent.
    StartWalk(EV_LINE_BUG_UP);
}

void cChapter3Game4::LoadLevel(int level) {
    m_level = level;
    ResetGrid();
    // On failure m_built stays false, so UpdateConnections does nothing and no tiles exist.
    if (!ReadGridFile(level)) return;
    RestoreGridState();
    BuildTiles();
    // The source follows the tiles so that its kinds, set there, never get tile pictures.
    BuildSource();
    m_built = true;
    // Mode 1 runs the first check at once, so the lit pictures and the counter match the restored
    // board.
    ScheduleConnectionCheck(1);
}

void cChapter3Game4::BuildTiles() {
    const cSceneBuilder builder(kFolder, nullptr);
    const D3DXVECTOR2 size = PixelsToWorldSize(CELL_PIXELS, CELL_PIXELS);
    // The ends' random looks, drawn in index order.
    struct EndLook {
        bool mirrored = false;
        bool open = false;  // the bloom shows "endpoint1a.png"
        int blossom = 0;
    };
    // Every random draw happens here, before any component is built.
    std::array<EndLook, CELLS> looks{};
    for (int i = 0; i < CELLS; ++i) {
        if (m_cells[static_cast<size_t>(i)].kind != END) continue;
        looks[static_cast<size_t>(i)].mirrored = Half();
        looks[static_cast<size_t>(i)].open = Half();
        looks[static_cast<size_t>(i)].blossom = rand() % BLOSSOM_TEXTURES;
    }
    auto tile = [&](int i, bool lit) {
        cGridCell& cell = m_cells[static_cast<size_t>(i)];
        const Point centre{cell.x, cell.y};
        const wchar_t* picture = lit ? kLit[cell.kind] : kUnlit[cell.kind];
        // The unlit picture's id equals the cell index, which Turn relies on. The lit copy uses
        // LIT_FIRST + i.
        ComponentSpec entry = Centred(Picture(lit ? LIT_FIRST + i : i, kLayer, picture, centre));
        // Each rotation step is a quarter turn, matching the kConnections row.
        entry.rotation = static_cast<float>(cell.rotation) * kQuarterTurn;
        if (lit) {
            entry.alpha = 0.0f;
        } else {
            // The hit area is the cell's own square: left, top, right, bottom in world units.
            entry = Hit(entry, Rect{cell.x - size.x / 2.0f, cell.y + size.y / 2.0f, cell.x + size.x / 2.0f,
                                  cell.y - size.y / 2.0f});
            entry.click = EV_LINE_TILE_CLICKED;
        }
        iGUIComponent* c = builder.BuildRow(MENU, ComponentRow{.base = entry});
        if (!lit) {
            cell.picture = c;
            // Flags come from the same table row as the shown rotation, so the flood and the
            // picture agree from the start.
            cell.flags = {kConnections[cell.kind][cell.rotation][0], kConnections[cell.kind][cell.rotation][1],
                          kConnections[cell.kind][cell.rotation][2], kConnections[cell.kind][cell.rotation][3]};
        }
    };
    // Built grouped by kind, and within each kind all unlit pictures before the lit ones.
    for (int kind = 0; kind < KINDS; ++kind)
        for (bool lit : {false, true})
            for (int i = 0; i < CELLS; ++i)
                if (m_cells[static_cast<size_t>(i)].kind == kind) tile(i, lit);
    for (int i = 0; i < CELLS; ++i) {
        const cGridCell& cell = m_cells[static_cast<size_t>(i)];
        if (cell.kind != END) continue;
        ComponentSpec base = Centred(Picture(BASE_FIRST + i, kLayer, L"endpoint0.png", {cell.x, cell.y}));
        base.flipHorizontal = looks[static_cast<size_t>(i)].mirrored;
        builder.BuildRow(MENU, ComponentRow{.base = base});
    }
    // The blooms that show the open picture, then the others; then the blossoms by texture.
    for (bool open : {true, false}) {
        for (int i = 0; i < CELLS; ++i) {
            const cGridCell& cell = m_cells[static_cast<size_t>(i)];
            if (cell.kind != END || looks[static_cast<size_t>(i)].open != open) continue;
            const wchar_t* picture = open ? L"endpoint1a.png" : L"endpoint1.png";
            const ComponentSpec bloom =
                scenerows::Alpha0(Centred(Picture(BLOOM_FIRST + i, kLayer, picture, {cell.x, cell.y})));
            if (iGUIComponent* c = builder.BuildRow(MENU, ComponentRow{.base = bloom})) {
                const float up = RandomIn(0.02f, 0.04f);
                const float down = RandomIn(-0.06f, 0.04f);
                // Each bloom swings between an angle in [0.02, 0.06) and one in [-0.06, -0.02),
                // starting at whichever end the coin picks.
                if (Half()) c->GetAnimator()->RotateFromTo(up, down, 10000.0f, 0, 104);
                else c->GetAnimator()->RotateFromTo(down, up, 10000.0f, 0, 104);
            }
        }
    }
    for (int t = 0; t < BLOSSOM_TEXTURES; ++t) {
        for (int i = 0; i < CELLS; ++i) {
            const cGridCell& cell = m_cells[static_cast<size_t>(i)];
            if (cell.kind != END || looks[static_cast<size_t>(i)].blossom != t) continue;
            ComponentSpec blossom =
                scenerows::Alpha0(Centred(Picture(BLOSSOM_FIRST + i, kLayer, kBlossomPictures[t], {cell.x, cell.y})));
            blossom.sizeMode = SIZE_GIVEN;
            // A zero size keeps each blossom invisible until ShowLit scales it up from its texture
            // size.
            blossom.size = {0.0f, 0.0f};
            if (iGUIComponent* c = builder.BuildRow(MENU, ComponentRow{.base = blossom})) {
                const float from = RandomIn(-0.06f, 0.04f);
                c->GetAnimator()->RotateFromTo(from, RandomIn(0.02f, 0.04f), 10000.0f, 0, 101);
            }
        }
    }
}

void cChapter3Game4::BuildSource() {
    // Overwrites whatever the file reset for these cells, since ReadGridFile skips the source's
    // indices.
    m_cells[SOURCE_UPPER].kind = SOURCE_UPPER_KIND;
    m_cells[SOURCE_LOWER].kind = SOURCE_LOWER_KIND;
    const cSceneBuilder builder(kFolder, nullptr);
    const cGridCell& lower = m_cells[SOURCE_LOWER];
    const cGridCell& upper = m_cells[SOURCE_UPPER];
    auto arm = [](int id, const cGridCell& on) {
        return Centred(Picture(ARM_FIRST + id, kLayer, L"line3o.png", {on.x, on.y}));
    };
    const ComponentSpec right = arm(0, lower);
    // Arms are built as right, left, down and up, the order kArmSide maps back to sides. Up sits
    // on the upper cell and the rest on the lower one.
    const ComponentSpec left = scenerows::Mirrored(arm(1, lower));
    const ComponentSpec down = scenerows::Turned(arm(2, lower), -kQuarterTurn);
    const ComponentSpec up = scenerows::Turned(arm(3, upper), kQuarterTurn);
    for (const ComponentSpec& arm : {right, left, down, up}) builder.BuildRow(MENU, ComponentRow{.base = arm});
    // Mode 1 places the arms without animation and copies them into the source flags without a
    // toggle.
    UpdateSourceArms(1);

    const D3DXVECTOR2 cell = PixelsToWorldSize(CELL_PIXELS, CELL_PIXELS);
    ComponentSpec hotspot{.id = SOURCE_HOTSPOT, .layer = kLayer, .click = EV_LINE_SOURCE_CLICKED, .alpha = 0.0f,
                          .filter = true, .at = {upper.x - cell.x / 2.0f, upper.y + cell.y / 2.0f},
                          .sizeMode = SIZE_PIXELS, .size = {60.0f, 120.0f}};
    // The invisible hotspot spans the upper cell's top-left corner, and only its hit rect takes
    // EV_LINE_SOURCE_CLICKED.
    builder.BuildRow(MENU, ComponentRow{.base = Hit(hotspot, Rect{0.0212f, 0.0462f, 0.1232f, -0.152f})});
    for (const FlowerRow& flower : kFlowers) {
        ComponentSpec entry = Picture(flower.id, kLayer, flower.picture, flower.at, {flower.scale, flower.scale});
        entry.click = EV_LINE_FLOWER_CLICKED;
        if (iGUIComponent* c = builder.BuildRow(MENU, ComponentRow{.base = entry})) {
            const float from =
                flower.fromDownward ? flower.from + 0.01f - RandomIn(0.0f, 0.01f) : RandomIn(flower.from, 0.01f);
            c->GetAnimator()->RotateFromTo(from, RandomIn(flower.to, flower.toWidth), 10000.0f, 0, flower.easing);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Activate

void cChapter3Game4::ResetMembers() { m_toggles = 0; }

void cChapter3Game4::SetUpFromState() {
    // Only the source glow is restored from state; the board state comes from the record in
    // BuildScene.
    kScene.Sparkle(GLOW, true);
}

// Calls the handler directly instead of posting, so the walk begins within BuildScene.
void cChapter3Game4::StartWalk(int step) { OnSceneEvent(step, nullptr, -1); }

// ---------------------------------------------------------------------------------------------
// The source's arms

void cChapter3Game4::CopyArms() {
    // The upper cell opens only through the up arm, and the lower cell through the other three.
    // These flags are the source's sides for the flood.
    m_cells[SOURCE_UPPER].flags = {0, m_arms[UP], 0, 0};
    m_cells[SOURCE_LOWER].flags = {m_arms[LEFT], 0, m_arms[RIGHT], m_arms[DOWN]};
}

// Arm components in the order right, left, down, up; their sides.
namespace {
constexpr int kArmSide[4] = {Game::RIGHT, Game::LEFT, Game::DOWN, Game::UP};
}

void cChapter3Game4::PlaceArm(int arm, bool animate) {
    // A missing arm component is skipped, and its flag is still set by CopyArms.
    iGUIComponent* picture = kScene.Part(ARM_FIRST + arm);
    if (!picture) return;
    const int side = kArmSide[arm];
    const cGridCell& cell = m_cells[side == UP ? SOURCE_UPPER : SOURCE_LOWER];
    D3DXVECTOR2 place(cell.x, cell.y);
    // A closed arm is pulled back toward its cell's centre. For example, the right arm moves left
    // by ARM_RETRACT_HORIZONTAL.
    if (!m_arms[static_cast<size_t>(side)]) {
        if (side == RIGHT) place.x -= ARM_RETRACT_HORIZONTAL;
        if (side == LEFT) place.x += ARM_RETRACT_HORIZONTAL;
        if (side == DOWN) place.y += ARM_RETRACT_VERTICAL;
        if (side == UP) place.y -= ARM_RETRACT_VERTICAL;
    }
    // Animated moves take T, the same time the delayed connection check waits.
    if (animate) picture->GetAnimator()->MoveFromTo(picture->GetCenter(), place, T, 0, 0, true, 0.0f);
    else picture->SetCenter(place);
}

void cChapter3Game4::UpdateSourceArms(int mode) {
    // Mode 1 lays out the current arms. Any other mode is a player toggle.
    if (mode == 1) {
        for (int arm = 0; arm < 4; ++arm) PlaceArm(arm, false);
        CopyArms();
        return;
    }
    ++m_toggles;
    // An odd count swings the horizontal pair, an even one the vertical pair.
    const bool horizontal = m_toggles % 2 == 1;
    for (int arm = 0; arm < 4; ++arm) {
        const int side = kArmSide[arm];
        if ((side == LEFT || side == RIGHT) != horizontal) continue;
        m_arms[static_cast<size_t>(side)] ^= 1;
        PlaceArm(arm, true);
    }
    CopyArms();
    // Waits for the arm slide before checking.
    ScheduleConnectionCheck(0);
}

void cChapter3Game4::ScheduleConnectionCheck(int mode) {
    // Drops any queued or delayed check first, so rapid clicks lead to a single check. Mode 0
    // waits T for the animations, and any other mode checks at once.
    g_eventQueue.ConsumeEvent(EV_LINE_CHECK);
    g_eventQueue.CancelDelayedEvent(EV_LINE_CHECK);
    if (mode == 0) m_kit.PostSelf(EV_LINE_CHECK, nullptr, -1, T);
    else OnSceneEvent(EV_LINE_CHECK, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// The connection check

void cChapter3Game4::Visit(int row, int column, int fromSide) {
    cGridCell& cell = m_cells[static_cast<size_t>(row * COLUMNS + column)];
    // Marking on entry keeps the recursion from looping, so its depth is at most CELLS.
    cell.visited = 1;
    struct Step {
        int side, dr, dc;
    };
    static constexpr Step kSteps[] = {{UP, -1, 0}, {DOWN, 1, 0}, {LEFT, 0, -1}, {RIGHT, 0, 1}};
    for (const Step& step : kSteps) {
        // The side it came in through is not followed back.
        if (step.side == fromSide) continue;
        const int r = row + step.dr;
        const int c = column + step.dc;
        if (r < 0 || r >= ROWS || c < 0 || c >= COLUMNS) continue;
        cGridCell& next = m_cells[static_cast<size_t>(r * COLUMNS + c)];
        // A step needs this cell open toward the neighbour and the neighbour open back toward it.
        if (!cell.flags[static_cast<size_t>(step.side)] || !next.flags[static_cast<size_t>(Opposite(step.side))] ||
            next.visited)
            continue;
        next.lit = 1;
        Visit(r, c, Opposite(step.side));
    }
}

void cChapter3Game4::UpdateConnections() {
    // Nothing runs before LoadLevel finishes or after UnloadScene.
    if (!m_built) return;
    m_unlitEnds = 0;
    for (cGridCell& cell : m_cells) {
        cell.lit = 0;
        cell.visited = 0;
    }
    // The flood leaves from the two source cells, each marked visited first: it never enters them.
    for (int source : {SOURCE_UPPER, SOURCE_LOWER}) {
        // Marked visited so no flood path enters the source or lights it.
        m_cells[static_cast<size_t>(source)].visited = 1;
        const int row = source / COLUMNS;
        const int column = source % COLUMNS;
        struct Step {
            int side, dr;
            int dc;
        };
        static constexpr Step kSteps[] = {{UP, -1, 0}, {DOWN, 1, 0}, {LEFT, 0, -1}, {RIGHT, 0, 1}};
        const cGridCell& from = m_cells[static_cast<size_t>(source)];
        for (const Step& step : kSteps) {
            const int r = row + step.dr;
            const int c = column + step.dc;
            // The source's neighbours are read without bounds checks, so the source must sit away
            // from the edge.
            cGridCell& next = m_cells[static_cast<size_t>(r * COLUMNS + c)];
            if (!from.flags[static_cast<size_t>(step.side)] || !next.flags[static_cast<size_t>(Opposite(step.side))] ||
                next.visited)
                continue;
            next.lit = 1;
            Visit(r, c, Opposite(step.side));
        }
    }
    bool soundStarted = false;
    for (int i = 0; i < CELLS; ++i) {
        cGridCell& cell = m_cells[static_cast<size_t>(i)];
        // Empty cells and source cells outside the tile kinds are neither counted nor animated.
        if (cell.kind < 0 || cell.kind >= KINDS) continue;
        if (cell.kind == END && !cell.lit) ++m_unlitEnds;
        // Only cells whose lit state changed since the last check are animated. The flag also
        // carries one sound per check.
        if (cell.lit != cell.litBefore) ShowLit(i, cell.lit != 0, &soundStarted);
        cell.litBefore = cell.lit;
    }
    if (m_unlitEnds != m_shownUnlitEnds) {
        // Posted only on a change, which makes PostCounter cross-fade the new number.
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
        m_shownUnlitEnds = m_unlitEnds;
    }
    if (m_unlitEnds == 0) OnSceneEvent(EV_LINE_SOLVED, nullptr, -1);
    // Saves on every check, so the record holds the latest rotations and arms.
    SaveGridState();
}

void cChapter3Game4::ShowLit(int i, bool lit, bool* soundStarted) {
    if (iGUIComponent* picture = kScene.Part(LIT_FIRST + i))
        picture->GetAnimator()->FadeAlpha(picture->GetAlpha(), lit ? 1.0f : 0.0f, T, 0, 0, 0.0f);
    if (m_cells[static_cast<size_t>(i)].kind != END) return;
    iGUIComponent* bloom = kScene.Part(BLOOM_FIRST + i);
    iGUIComponent* blossom = kScene.Part(BLOSSOM_FIRST + i);
    auto pictureSize = [&](iGUIComponent* c) {
        cImage* image = dynamic_cast<cImage*>(c);
        cTexture* texture = image ? image->GetTexture() : nullptr;
        // Uses the texture's size, falling back to 0.1 x 0.1 when the component has no texture.
        return texture ? texture->GetSize() : D3DXVECTOR2(0.1f, 0.1f);
    };
    if (lit) {
        auto grow = [&](iGUIComponent* c, float duration) {
            if (!c) return;
            const D3DXVECTOR2 size = pictureSize(c);
            cGUIAnimator* animator = c->GetAnimator();
            // Starts at a tenth of full size, then scales through keyframes that overshoot and
            // settle.
            animator->FadeAlpha(0.0f, 1.0f, T / 2.0f, 0, 0, 0.0f);
            c->SetSizeKeepCenter(size * 0.1f);
            animator->ScaleFromTo(size * 0.1f, size, duration, 0, 0, 0.0f);
            // The keyframes 0, 0.3, 0.6, 1, 0.8 are passed to AddScaleKeyframe after the scale is
            // set up.
            for (float k : {0.0f, 0.3f, 0.6f, 1.0f, 0.8f}) animator->AddScaleKeyframe(k);
        };
        grow(bloom, T);
        // The blossom grows over a random time in [1.4T, 2T), so the blooms do not pop in step.
        grow(blossom, RandomIn(1.4f * T, 0.6f * T));
        cSoundEngine* sound = cSoundEngine::InstanceIfExists();
        // One sound per check, and none while the previous one still plays.
        if (sound && !*soundStarted && !sound->IsSfxPlaying(SOUND_LINE_TILE_LIT)) {
            sound->PlaySfx(SOUND_LINE_TILE_LIT, 1.0f, 0.0f, 0.0f, false, false);
            *soundStarted = true;
        }
        return;
    }
    auto shrink = [&](iGUIComponent* c, float fade, float duration) {
        if (!c) return;
        const D3DXVECTOR2 size = pictureSize(c);
        cGUIAnimator* animator = c->GetAnimator();
        animator->FadeAlpha(1.0f, 0.0f, fade, 0, 2, 0.0f);
        c->SetSizeKeepCenter(size);
        animator->ScaleFromTo(size, size * 0.1f, duration, 0, 0, 0.0f);
        for (float k : {0.2f, 0.15f, 0.1f, 0.25f, 0.6f, 1.0f}) animator->AddScaleKeyframe(k);
        animator->UpdateScale();
    };
    // The blossom shrinks over T. The bloom fades over 1.2T and shrinks over [1.4T, 1.7T).
    shrink(blossom, T, T);
    shrink(bloom, 1.2f * T, RandomIn(1.4f * T, 0.3f * T));
}

// ---------------------------------------------------------------------------------------------
// Input

void cChapter3Game4::Sparks() {
    auto* sparks = dynamic_cast<cParticleEmitter*>(kScene.Part(SPARKS));
    if (!sparks) return;
    // Placed at the pointer, so any click on a tile or the source bursts where it lands.
    sparks->SetEmitPosition(D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y));
    sparks->Emit();
}

void cChapter3Game4::Turn(iGUIComponent* picture) {
    Sparks();
    const int i = picture ? picture->GetId() : -1;
    // The clicked component must be this cell's own unlit picture. Other components sharing a low
    // id, such as flowers, are rejected.
    if (i < 0 || i >= CELLS || m_cells[static_cast<size_t>(i)].picture != picture) {
        LogErrorWithEvents(kModule, kLineBadTileClick);
        return;
    }
    cGridCell& cell = m_cells[static_cast<size_t>(i)];
    const int old = cell.rotation;
    cell.rotation = (old + 1) % 4;
    // The flags change at once, while the picture catches up over T.
    for (size_t side = 0; side < 4; ++side) cell.flags[side] = kConnections[cell.kind][cell.rotation][side];
    // The animation starts from the old angle. A turn from 3 ends at 2π, which looks the same as
    // rotation 0.
    const float from = static_cast<float>(old) * kQuarterTurn;
    for (iGUIComponent* c : {picture, kScene.Part(LIT_FIRST + i)})
        if (c) c->GetAnimator()->RotateFromTo(from, from + kQuarterTurn, T, EV_LINE_TILE_TURNED, 0);
    // The tile takes no clicks until EV_LINE_TILE_TURNED re-enables it through EnableAnimated.
    picture->SetEnabled(false);
    ScheduleConnectionCheck(0);
}

void cChapter3Game4::ToggleSource() {
    Sparks();
    UpdateSourceArms(0);
}

void cChapter3Game4::FlowerClicked(iGUIComponent* flower) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // Ignored while MENU_BLOCK_HINT is already shown, so a second click does not restart the grow.
    if (!gui || !flower || gui->IsMenuShown(MENU_BLOCK_HINT)) return;
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    const D3DXVECTOR2 size = flower->GetSize();
    // Grows by 15% over T, then EV_LINE_FLOWER_DONE re-enables the flower.
    flower->GetAnimator()->ScaleFromTo(size, size * 1.15f, T, EV_LINE_FLOWER_DONE, 105, 0.0f);
    flower->SetEnabled(false);
}

void cChapter3Game4::EnableAnimated(const void* animator) {
    // A stale animator (its component gone with an earlier build) matches nothing.
    cGUIMenu* menu = kScene.Get();
    if (!menu || !animator) return;
    for (int k = 0; k < menu->GetComponentCount(); ++k) {
        iGUIComponent* c = menu->GetComponentAt(k);
        // Every component driven by that animator is re-enabled, including the lit copy of a
        // turned tile.
        if (c && c->GetExistingAnimator() == animator) c->SetEnabled(true);
    }
}

void cChapter3Game4::Solved() {
    if (cGameProgress* record = &Record()) {
        // Clearing the saved grid makes the next build draw a random level.
        record->activeItems.clear();
        record->originalActiveItems.clear();
        record->foundHints.clear();
    }
    if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile())
        profile->SetGameCompleted(CHAPTER3_INDEX, CHAPTER3_GAME4_INDEX);
    // The HUD panel and the menu stay off for one second until EV_LINE_FINALE_DONE.
    m_kit.DisableHudPanel();
    if (cGUIMenu* menu = kScene.Get()) menu->SetEnabled(false);
    m_kit.PostSelf(EV_LINE_FINALE_DONE, nullptr, -1, 1.0f);
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
}

void cChapter3Game4::PostCounter(bool crossFade) {
    cTaskRequest request;
    request.Reset();
    request.show = true;
    wchar_t text[16];
    // The counter shows the number of unlit ends.
    std::swprintf(text, std::size(text), L"%i", m_unlitEnds);
    request.SetText(text);
    // Cross-fades quickly for a change and uses the standard fade for the first show.
    request.fadeTime = crossFade ? 0.2f : g_taskFadeTime;
    request.crossFade = crossFade;
    request.counterOffset = D3DXVECTOR2(0.0f, -0.04f);
    request.counterPosition = D3DXVECTOR2(-0.731f, -0.235f);
    request.partnerCounterPosition = request.counterPosition;
    g_eventQueue.PostEvent(EV_TASK_COUNTER, &request, -1);
}

bool cChapter3Game4::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_LINE_TILE_CLICKED: Turn(static_cast<iGUIComponent*>(data)); return true;
    case EV_LINE_TILE_TURNED:
    // Both events carry an animator, which EnableAnimated matches against the components.
    case EV_LINE_FLOWER_DONE: EnableAnimated(data); return true;
    case EV_LINE_SOURCE_CLICKED: ToggleSource(); return true;
    case EV_LINE_CHECK: UpdateConnections(); return true;
    case EV_LINE_FLOWER_CLICKED: FlowerClicked(static_cast<iGUIComponent*>(data)); return true;
    case EV_LINE_SOLVED: Solved(); return true;
    case EV_LINE_FINALE_DONE:
        m_kit.EnableHudPanel();
        g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
        return true;
    case EV_LEVEL_ENTERED:
        LevelEntered();
        // Entering asks for the full text and counter panel, which is answered below.
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
        return true;
    case EV_TASK_PANEL_BUILD:
        if (value == TASK_PANEL_TEXT_COUNTER) {
            // Syncing the shown count here keeps UpdateConnections from posting a second change.
            m_shownUnlitEnds = m_unlitEnds;
            PostCounter(false);
            return true;
        }
        if (value == TASK_PANEL_COUNTER) {
            PostCounter(true);
            return true;
        }
        // Other panel values are left to other handlers.
        return false;
    case EV_LINE_BUG_UP:
    case EV_LINE_BUG_DOWN:
        if (iGUIComponent* bug = kScene.Part(LADYBUG)) {
            const D3DXVECTOR2 low(0.6813f, -0.4542f), high(0.6813f, 0.4542f);
            const bool up = id == EV_LINE_BUG_UP;
            // The walk between the two fixed points takes 100 s, and its done event starts the
            // next step.
            bug->GetAnimator()->MoveFromTo(up ? low : high, up ? high : low, 100.0f,
                                           up ? EV_LINE_BUG_UP_DONE : EV_LINE_BUG_DOWN_DONE, 103, false, 0.0f);
        }
        return true;
    case EV_LINE_BUG_UP_DONE:
    case EV_LINE_BUG_DOWN_DONE:
        // Pauses for a random 5 to 10 s before turning around.
        m_kit.PostSelf(id == EV_LINE_BUG_UP_DONE ? EV_LINE_BUG_TURN_DOWN : EV_LINE_BUG_TURN_UP, nullptr, -1,
                       RandomFloat(5.0f, 10.0f));
        return true;
    case EV_LINE_BUG_TURN_DOWN:
        if (iGUIComponent* bug = kScene.Part(LADYBUG))
            bug->GetAnimator()->RotateFromTo(0.0f, kPi, 2.0f, EV_LINE_BUG_DOWN, 103);
        return true;
    case EV_LINE_BUG_TURN_UP:
        if (iGUIComponent* bug = kScene.Part(LADYBUG))
            bug->GetAnimator()->RotateFromTo(kPi, 2.0f * kPi, 2.0f, EV_LINE_BUG_UP, 103);
        return true;
    default: return false;
    }
}

void cChapter3Game4::UnloadScene() {
    // With m_built false a late EV_LINE_CHECK does nothing. With the pictures cleared, Turn
    // rejects clicks on old components.
    m_built = false;
    for (cGridCell& cell : m_cells) cell.picture = nullptr;
}

/*
 * Runs chapter 1's jigsaw (game 6). Twenty-five pieces start in four piles at random quarter-turn
 * rotations; the player picks one up to carry it on the pointer, turns it with the right button or
 * the wheel, and drops it into a board cell. A piece locks only in its home cell at rotation 0:
 * its settled picture replaces the loose one and it is moved below the loose pieces. Anywhere else
 * it stays loose and can be picked up again. The pieces on the board are kept as three parallel
 * lists in the game record (piece, cell, rotation), rewritten on load and edited on each pick-up
 * and drop. Once every piece is locked, input is blocked and a chain of events runs: the finished
 * picture, a dimming background, the portraits, completion and save, a dialog tip, a click marker,
 * then the stage report.
 */
#include "game/chapter1/cChapter1Game6.h"

#include <cmath>
#include <cstddef>
#include <cwchar>
#include <iterator>
#include <vector>

#include "engine/core/Point2.h"
#include "engine/core/cLogger.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneBuilder.h"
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
const char kModule[] = "cChapter1Game6";
// Each of these report numbers goes with one check or error: the three length checks of
// kLengthChecks, a rejected or duplicate board entry, no free sparkle slot, and a drop event
// naming a piece other than the held one.
const int kLineCellsAgainstPieces = 81;
const int kLineCellsAgainstRotations = 86;
const int kLinePiecesAgainstRotations = 91;
const int kLineBadEntry = 96;
const int kLineNoSparkle = 761;
const int kLineDropOfAnother = 1064;

// The root for the scene builder's picture paths and the folder given in kDesc.
const wchar_t kFolder[] = L"data/chapter1/game6/";
// A rotation of k quarter turns becomes k * kQuarterTurn radians; for example, 2 gives about pi.
constexpr float kQuarterTurn = 1.5707963f;

// Settled ("...s.png") then loose ("...d.png") picture of piece n, as the list loads them.
#define JIGSAW_PIECE_PICTURES(n) {L## #n L"s.png"}, {L## #n L"d.png"}
// The piece entries expand pairwise, so JIGSAW_PIECE_PICTURES(3) yields L"3s.png" then L"3d.png".
// These are the same names BuildScene formats for the loose and settled pictures of piece 3.
constexpr PictureRow kPictures[] = {
    {L"back0.png"}, {L"back1.png"}, {L"back2.png"}, {L"thumb.png"}, {L"overlay0.png"},
    {L"bonnie.png"}, {L"tarr.png"}, {L"cap.png"}, {L"will.png"},
    JIGSAW_PIECE_PICTURES(0), JIGSAW_PIECE_PICTURES(1), JIGSAW_PIECE_PICTURES(2), JIGSAW_PIECE_PICTURES(3),
    JIGSAW_PIECE_PICTURES(4), JIGSAW_PIECE_PICTURES(5), JIGSAW_PIECE_PICTURES(6), JIGSAW_PIECE_PICTURES(7),
    JIGSAW_PIECE_PICTURES(8), JIGSAW_PIECE_PICTURES(9), JIGSAW_PIECE_PICTURES(10), JIGSAW_PIECE_PICTURES(11),
    JIGSAW_PIECE_PICTURES(12), JIGSAW_PIECE_PICTURES(13), JIGSAW_PIECE_PICTURES(14), JIGSAW_PIECE_PICTURES(15),
    JIGSAW_PIECE_PICTURES(16), JIGSAW_PIECE_PICTURES(17), JIGSAW_PIECE_PICTURES(18), JIGSAW_PIECE_PICTURES(19),
    JIGSAW_PIECE_PICTURES(20), JIGSAW_PIECE_PICTURES(21), JIGSAW_PIECE_PICTURES(22), JIGSAW_PIECE_PICTURES(23),
    JIGSAW_PIECE_PICTURES(24),
};
#undef JIGSAW_PIECE_PICTURES

// Drop plays the first sound when a piece locks, and StartFinish plays the second.
constexpr int kSounds[] = {SOUND_JIGSAW_FIT, SOUND_JIGSAW_COMPLETED};

// Sparkles of a carried piece: red to yellow sparks, emitted in bursts on the slot's ticks.
const EmitterSpec kSparklePreset{L"data/mainmenu/fx1.png", {0.1f, 0.1f}, {0.497f, -0.531f}, {0.5f, 1.0f},
                               {0.02f, 0.04f}, {0.06f, 0.1f}, {-0.015f, -0.015f}, {0.015f, 0.015f},
                               {0.4f, 0.4f}, 0.1f, 0, 1, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false};
const EmitterRow kSparkleEmitter{.preset = &kSparklePreset};
constexpr int SPARKLE_RATE = 75;

// What lies under the pieces: background, board, the finished picture and the four portraits.
const ComponentRow kRowsBeforePieces[] = {
    {.base = {.id = 666, .layer = 1000, .pictures = {L"back0.png"}, .sizeMode = SIZE_S}, .tile = TILE_THIRDS, .tileIndex = 0},
    {.base = {.id = 667, .layer = 1000, .pictures = {L"back1.png"}, .sizeMode = SIZE_S}, .tile = TILE_THIRDS, .tileIndex = 1},
    {.base = {.id = 668, .layer = 1000, .pictures = {L"back2.png"}, .sizeMode = SIZE_S}, .tile = TILE_THIRDS, .tileIndex = 2},
    {.base = {.id = cChapter1Game6::BOARD, .pictures = {L"overlay0.png"}, .place = PLACE_CENTRED,
              .at = {0.1482f, 0.0693f}, .sizeMode = SIZE_S, .size = {1.185f, 1.185f}}},
    {.base = {.id = cChapter1Game6::FINISHED, .pictures = {L"thumb.png"}, .alpha = 0.0f, .place = PLACE_CENTRED,
              .at = {0.1443f, 0.0885f}, .sizeMode = SIZE_S, .size = {2.8f, 2.8f}},
     .states = kRenderGlow},
    {.base = {.id = 990, .pictures = {L"bonnie.png"}, .alpha = 0.0f, .filter = true, .at = {-0.18f, 0.4215f},
              .sizeMode = SIZE_S}},
    {.base = {.id = 991, .pictures = {L"tarr.png"}, .alpha = 0.0f, .filter = true, .at = {0.0192f, 0.435f},
              .sizeMode = SIZE_S}},
    {.base = {.id = 992, .pictures = {L"cap.png"}, .alpha = 0.0f, .filter = true, .at = {0.1112f, 0.46f},
              .sizeMode = SIZE_S}},
    {.base = {.id = 993, .pictures = {L"will.png"}, .alpha = 0.0f, .filter = true, .at = {0.3772f, 0.25f},
              .sizeMode = SIZE_S}},
};

// What follows them: the sparkle emitters (none started) and the ghost of a locking piece.
const ComponentRow kRowsAfterPieces[] = {
    {.base = {.id = cChapter1Game6::EMITTER_FIRST + 0, .kind = KIND_PARTICLES}, .emitter = &kSparkleEmitter},
    {.base = {.id = cChapter1Game6::EMITTER_FIRST + 1, .kind = KIND_PARTICLES}, .emitter = &kSparkleEmitter},
    {.base = {.id = cChapter1Game6::EMITTER_FIRST + 2, .kind = KIND_PARTICLES}, .emitter = &kSparkleEmitter},
    {.base = {.id = cChapter1Game6::EMITTER_FIRST + 3, .kind = KIND_PARTICLES}, .emitter = &kSparkleEmitter},
    {.base = {.id = cChapter1Game6::EMITTER_FIRST + 4, .kind = KIND_PARTICLES}, .emitter = &kSparkleEmitter},
    {.base = {.id = cChapter1Game6::GHOST, .hidden = true, .alpha = 0.0f, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}}},
};

// Panel, music, mode, then the board's pulse and the members (the set-up), back, clear, stage, shown.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,  ANNOUNCE_SET_UP,
                                   ANNOUNCE_BACK,  ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW};

// Describes the level to cPuzzleScene: its folder, archive, sounds, pictures, music, HUD mode,
// back target, exit rule, the announcements in kAnnounce and the first panel. The -1 entries fill
// the unused music tracks.
constexpr cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER1_INDEX,
    .game = CHAPTER1_GAME6_INDEX,
    .cartridge = CART_CHAPTER1_GAME6,
    .menu = MENU_CHAPTER1_GAME6,
    .folder = kFolder,
    .archive = L"data/pak/game16.pak",
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER1_GAME6_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER1_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER1_TO_GAME1, .otherwise = EV_CHAPTER1_TO_ISS,
                 .games = Ids(CHAPTER1_GAME5_INDEX, CHAPTER1_GAME6_INDEX)},
    .music = {.tracks = {300105, 300104, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER1_AMBIENCE_BELOW,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true},
};

// Every id the level posts to itself or its animators and timers finish with.
constexpr int kOwnIds[] = {EV_JIGSAW_TO_PILE,     EV_JIGSAW_TO_FRONT,     EV_JIGSAW_DROP,
                           EV_JIGSAW_TURN,        EV_JIGSAW_MOVED,        EV_JIGSAW_TURNED,
                           EV_JIGSAW_FINISH,      EV_JIGSAW_FINISH_SHOWN, EV_JIGSAW_FINISH_HELD,
                           EV_JIGSAW_BELOW_LOOSE, EV_JIGSAW_DIM,          EV_JIGSAW_FINISH_REPORT};

// Each check names two of kBoardCodec's lists by index (0 pieces, 1 cells, 2 rotations) and the
// report number to log when their lengths differ.
const RecordLengthCheck kLengthChecks[] = {
    {1, 0, kLineCellsAgainstPieces},
    {1, 2, kLineCellsAgainstRotations},
    {0, 2, kLinePiecesAgainstRotations},
};

// Rejects a piece or cell outside 0 to PIECES - 1, so an accepted entry can index m_pieces and
// m_cells directly.
bool DecodeBoardEntry(const std::array<int, 3>& fields, cChapter1Game6::BoardEntry& entry) {
    if (fields[0] < 0 || fields[0] >= cChapter1Game6::PIECES) return false;
    if (fields[1] < 0 || fields[1] >= cChapter1Game6::PIECES) return false;
    entry.piece = fields[0];
    entry.cell = fields[1];
    // A negative count of quarter turns is the same turn as its positive rest.
    entry.rotation = ((fields[2] % 4) + 4) % 4;
    return true;
}
// The field order matches the codec's lists and RecordPiece: piece, cell, rotation.
std::array<int, 3> EncodeBoardEntry(const cChapter1Game6::BoardEntry& entry) {
    return {entry.piece, entry.cell, entry.rotation};
}

// Both Get and Part can return null, so every use below checks the result before touching the menu
// or a part.
constexpr cSceneMenu kScene{MENU_CHAPTER1_GAME6};

}  // namespace

// One row per piece: its home point (passed to the builder as .at, and read back as cell n's
// position), its hit rectangle as left, top, right and bottom at home, and its pile index from 0
// to 3. Piece n's home cell is cell n.
const std::array<cChapter1Game6::PieceRow, cChapter1Game6::PIECES> cChapter1Game6::kPieces = {{
    {{-0.393f, 0.518f}, {-0.383f, 0.4927f, -0.1617f, 0.2944f}, 0},
    {{-0.1771f, 0.5138f}, {-0.1655f, 0.4907f, 0.0423f, 0.2964f}, 3},
    {{0.023f, 0.516f}, {0.0385f, 0.4869f, 0.2406f, 0.2964f}, 1},
    {{0.237f, 0.516f}, {0.2406f, 0.4888f, 0.4754f, 0.306f}, 2},
    {{0.439f, 0.525f}, {0.4677f, 0.4965f, 0.6659f, 0.3079f}, 1},
    {{-0.396f, 0.35f}, {-0.3887f, 0.3021f, -0.1655f, 0.1559f}, 3},
    {{-0.185f, 0.344f}, {-0.1597f, 0.2925f, 0.0327f, 0.154f}, 0},
    {{0.015f, 0.339f}, {0.025f, 0.2983f, 0.2386f, 0.1443f}, 0},
    {{0.2309f, 0.3445f}, {0.2329f, 0.2983f, 0.4638f, 0.154f}, 0},
    {{0.433f, 0.3471f}, {0.4619f, 0.3041f, 0.6601f, 0.1578f}, 2},
    {{-0.3964f, 0.2001f}, {-0.3907f, 0.1617f, -0.1655f, 0.0f}, 1},
    {{-0.1886f, 0.1925f}, {-0.1655f, 0.154f, 0.0346f, 0.0019f}, 1},
    {{0.006f, 0.191f}, {0.025f, 0.154f, 0.2386f, -0.0038f}, 3},
    {{0.223f, 0.2f}, {0.2348f, 0.154f, 0.4503f, -0.0019f}, 2},
    {{0.433f, 0.198f}, {0.4446f, 0.1578f, 0.6659f, -0.0077f}, 3},
    {{-0.398f, 0.048f}, {-0.3945f, 0.0038f, -0.1674f, -0.1463f}, 1},
    {{-0.1848f, 0.0462f}, {-0.1674f, 0.0019f, 0.0404f, -0.1463f}, 3},
    {{0.0212f, 0.0385f}, {0.0289f, 0.0058f, 0.2483f, -0.1347f}, 2},
    {{0.2232f, 0.0577f}, {0.2348f, 0.0019f, 0.4503f, -0.1482f}, 2},
    {{0.4272f, 0.052f}, {0.4426f, 0.0f, 0.6659f, -0.1463f}, 2},
    {{-0.3887f, -0.1058f}, {-0.3849f, -0.1443f, -0.1578f, -0.3195f}, 0},
    {{-0.1867f, -0.1155f}, {-0.1655f, -0.1405f, 0.0443f, -0.3137f}, 0},
    {{0.0289f, -0.1001f}, {0.0308f, -0.1366f, 0.2579f, -0.3118f}, 1},
    {{0.2271f, -0.0962f}, {0.2425f, -0.1347f, 0.4523f, -0.3079f}, 2},
    {{0.4349f, -0.102f}, {0.4465f, -0.1328f, 0.6678f, -0.306f}, 3},
}};

// Each pile has a trayPoint, which names a piece whose tray point is this pile's point; then the
// point where its pieces rest; then the centre NearestPile measures from. For example, pile 1
// names piece 22, and kPieces puts piece 22 in pile 1, so m_trayPoints[22] is pile 1's point.
const std::array<cChapter1Game6::PileRow, cChapter1Game6::PILES> cChapter1Game6::kPiles = {{
    {0, {-0.45f, -0.33f}, {-0.3252f, -0.4407f}},
    {22, {-0.15f, -0.33f}, {-0.0327f, -0.4503f}},
    {23, {0.17f, -0.33f}, {0.2906f, -0.4484f}},
    {24, {0.5f, -0.33f}, {0.6178f, -0.4484f}},
}};

// Board entries are spread over three record lists in the same order as RecordPiece writes them,
// with kLengthChecks comparing their lengths.
const cRecordCodec<cChapter1Game6::BoardEntry, 3> cChapter1Game6::kBoardCodec{
    .lists = {&cGameProgress::activeItems, &cGameProgress::activeDuplicateItems, &cGameProgress::originalActiveItems},
    .decode = DecodeBoardEntry,
    .encode = EncodeBoardEntry,
    .lengthChecks = kLengthChecks,
};

// A slot holding -1 is bound to no piece. AllocateSparkle binds a slot, and ReleaseSparkle frees
// it.
cChapter1Game6::cChapter1Game6() : cPuzzleScene(kDesc, true) { m_sparklePiece.fill(-1); }

cChapter1Game6::~cChapter1Game6() = default;

// ---------------------------------------------------------------------------------------------
// Load

void cChapter1Game6::BuildScene() {
    // The flags are cleared here as well, so a visit that left during the finish does not carry
    // its finishing state into the new one.
    for (int id : kOwnIds) m_kit.Own(id);
    m_kit.Track(m_dimTimer);
    m_sparkles.Init(m_kit, MENU_CHAPTER1_GAME6, EV_JIGSAW_SPARKLE);
    m_carried.Init(m_kit, HUD_PAUSE_BUTTON);
    m_waitingForClick = false;
    m_markerShown = false;
    m_finishing = false;

    // Every piece's tray point is its pile's point.
    for (int n = 0; n < PIECES; ++n) {
        // With pile 2, for example, piece n's tray point becomes kPiles[2].point. ReturnToPile
        // later reuses these entries through each pile's trayPoint index.
        const Point& at = kPiles[static_cast<size_t>(kPieces[static_cast<size_t>(n)].pile)].point;
        m_trayPoints[static_cast<size_t>(n)] = D3DXVECTOR2(at.x, at.y);
    }
    // Rotations are drawn anew on every visit.
    for (JigsawPiece& piece : m_pieces) {
        piece = JigsawPiece{};
        // Any of the four turns can come up, including 0. LoadState then overrides the draw for
        // each piece the record puts on the board.
        piece.rotation = rand() % 4;
    }
    m_cells.fill(JigsawCell{});
    m_sparklePiece.fill(-1);
    // LoadState must run after the reset above, or the random draw would overwrite the recorded
    // cells and rotations.
    LoadState();

    // The rows are built in three groups, so things under the pieces come first and the emitters
    // and ghost come after them in the menu.
    const cSceneBuilder builder(kFolder, nullptr);
    builder.Build(MENU_CHAPTER1_GAME6, kRowsBeforePieces);
    for (int n = 0; n < PIECES; ++n) {
        const PieceRow& table = kPieces[static_cast<size_t>(n)];
        wchar_t loose[16];
        wchar_t settled[16];
        // The "%i" takes n and the "d.png" that follows is literal, so n = 12 gives "12d.png"
        // (loose) and "12s.png" (settled).
        std::swprintf(loose, std::size(loose), L"%id.png", n);
        std::swprintf(settled, std::size(settled), L"%is.png", n);
        const ComponentRow row{.base = {.id = n, .pictures = {loose}, .click = EV_JIGSAW_PIECE_CLICK,
                                        .hover = EV_JIGSAW_PIECE_HOVER, .filter = true, .at = table.home,
                                        .sizeMode = SIZE_S, .sizePicture = settled}};
        iGUIComponent* image = builder.BuildRow(MENU_CHAPTER1_GAME6, row);
        // A row that fails to build leaves piece n without a component and cell n unfilled.
        // PlacePiece and PutBelowLoosePieces skip a null component.
        if (!image) continue;
        // Given at home, then kept relative to the piece wherever it goes.
        image->SetHitRect(GUIRect{table.hit.left, table.hit.top, table.hit.right, table.hit.bottom}, true);
        JigsawPiece& piece = m_pieces[static_cast<size_t>(n)];
        piece.componentId = n;
        piece.trayPoint = n;
        piece.homeCell = n;
        // This settled picture is kept so that PlacePiece and Drop can swap it in when the piece
        // locks.
        piece.settled = cGivenPictures::Find(builder.PicturePath(settled).c_str());
        piece.size = image->GetSize();
        piece.component = image;
        JigsawCell& cell = m_cells[static_cast<size_t>(n)];
        cell.id = n;
        // Cell n takes the built component's position, centre and size. CellAt tests these, and
        // Drop moves pieces to the centre.
        cell.position = image->GetPosition();
        cell.centre = image->GetCenter();
        cell.size = image->GetSize();
    }
    cGUIMenu* menu = kScene.Get();
    for (int n = 0; n < PIECES; ++n) {
        // Placement waits until every cell is filled, because a loaded piece may stand in a cell
        // whose piece is built later in the loop above.
        PlacePiece(n);
        // Shuffles the piles' stacking.
        if (rand() % 2 == 0 && menu) menu->BringToFront(n);
    }
    // A piece that comes back locked lies where a lock in play puts it: just above the board picture,
    // under every loose piece, so no loose piece's tab hides beneath it.
    for (int n = 0; n < PIECES; ++n)
        if (IsPiecePlaced(n)) PutBelowLoosePieces(m_pieces[static_cast<size_t>(n)].component, BOARD);
    // These come after the pieces, so the emitters and the ghost start above them. PickUp then
    // brings them and the carried piece to the front.
    builder.Build(MENU_CHAPTER1_GAME6, kRowsAfterPieces);
}

// A piece with no cell stands on its tray point; otherwise it stands on its cell's position. A
// locked piece is forced to rotation 0 with its settled picture before the rotation is applied.
void cChapter1Game6::PlacePiece(int n) {
    JigsawPiece& piece = m_pieces[static_cast<size_t>(n)];
    if (!piece.component) return;
    if (piece.currentCell < 0)
        piece.component->SetPosition(m_trayPoints[static_cast<size_t>(piece.trayPoint)]);
    else
        piece.component->SetPosition(m_cells[static_cast<size_t>(piece.currentCell)].position);
    if (IsPiecePlaced(n)) {
        piece.rotation = 0;
        cGivenPictures::Give(iGUIComponent::AsImage(piece.component), piece.settled);
    }
    piece.component->SetRotation(static_cast<float>(piece.rotation) * kQuarterTurn);
}

void cChapter1Game6::LoadState() {
    cGameProgress& record = Record();
    std::vector<BoardEntry> kept;
    // Read decodes the three lists and reports bad entries under kLineBadEntry. DecodeBoardEntry
    // has already dropped any entry with a piece or cell out of range.
    for (const BoardEntry& entry : kBoardCodec.Read(record, kModule, kLineBadEntry)) {
        // One cell holds one piece, and a piece lies in one cell: a second claim is dropped.
        bool taken = false;
        // For example, the entries (3, 7) then (5, 7) keep only the first, because cell 7 is
        // already taken. A repeat of piece 3 would be dropped the same way.
        for (const BoardEntry& earlier : kept) taken = taken || earlier.piece == entry.piece || earlier.cell == entry.cell;
        if (taken) {
            LogErrorWithEvents(kModule, kLineBadEntry);
            continue;
        }
        kept.push_back(entry);
        JigsawPiece& piece = m_pieces[static_cast<size_t>(entry.piece)];
        piece.currentCell = entry.cell;
        piece.rotation = entry.rotation;
    }
    // The record keeps only what the board shows, so a later pick-up removes the right entry.
    kBoardCodec.Write(record, kept);
}

// When adding, the piece's current cell and rotation must already be set. When removing, only the
// first entry of piece n is erased, at the same index in all three lists, and the shorter lists
// are only trimmed where they reach that index. LoadState leaves at most one entry per piece, so
// one erase is enough.
void cChapter1Game6::RecordPiece(int n, bool add) {
    cGameProgress& record = Record();
    const JigsawPiece& piece = m_pieces[static_cast<size_t>(n)];
    if (add) {
        record.activeItems.push_back(n);
        record.activeDuplicateItems.push_back(piece.currentCell);
        record.originalActiveItems.push_back(piece.rotation);
        return;
    }
    for (size_t k = 0; k < record.activeItems.size(); ++k) {
        if (record.activeItems[k] != n) continue;
        const auto offset = static_cast<std::ptrdiff_t>(k);
        record.activeItems.erase(record.activeItems.begin() + offset);
        if (k < record.activeDuplicateItems.size())
            record.activeDuplicateItems.erase(record.activeDuplicateItems.begin() + offset);
        if (k < record.originalActiveItems.size())
            record.originalActiveItems.erase(record.originalActiveItems.begin() + offset);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Activate and Update

void cChapter1Game6::ResetMembers() {
    // Clears the carrying, hover, turn and sparkle state of an activation. Nothing held or hovered
    // is carried over.
    m_lastSparkle = -1;
    m_turnRunning = false;
    m_heldPiece = -1;
    m_hoveredPiece = -1;
    m_dropGuard = false;
    m_hoverGuard = false;
    m_finishing = false;
    m_sparklePiece.fill(-1);
}

void cChapter1Game6::SetUpFromState() {
    // The board pulses between full size and 95% for as long as the level runs.
    if (iGUIComponent* board = kScene.Part(BOARD))
        board->GetAnimator()->ScaleBetween(D3DXVECTOR2(1.0f, 1.0f), D3DXVECTOR2(0.95f, 0.95f), 10000.0f, -1, 101,
                                           0.01f);
}

void cChapter1Game6::UpdateScene() {
    // The carried picture keeps the held piece on the pointer; over the HUD panel it goes back.
    if (m_heldPiece >= 0 && GetCursorWorldPosition().x <= HUD_EDGE_X) OnEvent(EV_JIGSAW_TO_PILE, nullptr, -1);
    // The guards last a single frame. PickUp and Drop refuse to run again after a drop to the
    // pile, and Hover tints only the first piece reported, until this point clears them.
    m_dropGuard = false;
    m_hoverGuard = false;
    for (int n = 0; n < PIECES; ++n) {
        // The piece hovered this frame keeps its tint, unless it is the held one. Every other
        // piece goes back to white, and clearing m_hoveredPiece means that only a new hover event
        // keeps a tint next frame.
        if (n == m_hoveredPiece && n != m_heldPiece) continue;
        if (iGUIComponent* image = m_pieces[static_cast<size_t>(n)].component) image->SetColor255(255, 255, 255);
    }
    m_hoveredPiece = -1;
}

void cChapter1Game6::UnloadScene() {
    // A scene switch while a piece is carried: the cursor must not stay dimmed in the next scene.
    if (m_heldPiece >= 0) g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, -1);
    m_heldPiece = -1;
    m_hoveredPiece = -1;
    m_finishing = false;
    m_waitingForClick = false;
    m_markerShown = false;
    // With the pointers cleared, PieceOf and MoveEnded match no piece until BuildScene builds new
    // components.
    for (JigsawPiece& piece : m_pieces) {
        piece.component = nullptr;
        piece.settled = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter1Game6::OnSceneEvent(int id, void* data, int value) {
    // Returns true for each event the level handles here, and false for any other.
    switch (id) {
    case EV_KEY_ESCAPE:
    // Both events put a held piece back on a pile; ReturnToPile does nothing when no piece is
    // held.
    case EV_HINT_EFFECTS_OFF: ReturnToPile(); return true;
    case EV_MOUSE_RIGHT_UP:
    case EV_MOUSE_WHEEL: Turn(); return true;
    case EV_JIGSAW_PIECE_CLICK: PickUp(static_cast<iGUIComponent*>(data), value); return true;
    case EV_JIGSAW_TO_PILE: ReturnToPile(); return true;
    case EV_JIGSAW_TO_FRONT: BringToFront(value); return true;
    case EV_JIGSAW_DROP: Drop(static_cast<iGUIComponent*>(data)); return true;
    case EV_JIGSAW_TURN: Turn(); return true;
    case EV_JIGSAW_PIECE_HOVER: Hover(static_cast<iGUIComponent*>(data)); return true;
    case EV_JIGSAW_MOVED: MoveEnded(data); return true;
    case EV_JIGSAW_TURNED: m_turnRunning = false; return true;
    case EV_JIGSAW_FINISH: StartFinish(); return true;
    case EV_JIGSAW_FINISH_SHOWN: FinishShown(); return true;
    case EV_JIGSAW_FINISH_HELD: FinishHeld(); return true;
    case EV_JIGSAW_DIM: Dim(); return true;
    case EV_JIGSAW_FINISH_REPORT: FinishReport(); return true;
    case EV_JIGSAW_BELOW_LOOSE: PutBelowLoosePieces(static_cast<iGUIComponent*>(data), value); return true;
    case EV_TIP_CLOSED:
        // Only the tip shown by FinishHeld leads to the click marker; any other tip closing leaves
        // the marker hidden.
        if (m_waitingForClick) {
            g_eventQueue.PostEvent(EV_SHOW_CLICK_MARKER, nullptr, -1);
            m_waitingForClick = false;
            m_markerShown = true;
        }
        return true;
    case EV_CLICK_MARKER_HIDDEN:
        // Only the marker of this level's finish leads to the report, once.
        if (m_markerShown) m_kit.PostSelf(EV_JIGSAW_FINISH_REPORT, nullptr, -1, 0.25f);
        m_markerShown = false;
        return true;
    case EV_PUZZLE_SKIPPED:
        // The finishing sequence completes the game itself.
        return m_finishing;
    case EV_LEVEL_ENTERED:
        LevelEntered();
        // Every piece placed but the game not completed: the visit that locked the last one ended
        // before its finish, and no move is left to end now. It finishes on entry.
        if (!IsCompleted() && !m_finishing) CheckSolved();
        return true;
    default: return false;
    }
}

void cChapter1Game6::PickUp(iGUIComponent* image, int value) {
    // A piece that is moving has been disabled and a locked one is refused, so only a loose
    // resting piece can be picked up.
    if (m_dropGuard) return;
    const int n = PieceOf(image);
    if (n < 0 || IsPiecePlaced(n)) return;
    if (m_heldPiece >= 0) {
        // A click on the held piece drops it; one on another piece does nothing.
        if (m_heldPiece == n) OnEvent(EV_JIGSAW_DROP, image, value);
        return;
    }
    JigsawPiece& piece = m_pieces[static_cast<size_t>(n)];
    m_heldPiece = n;
    // The cursor is dimmed while a piece is carried. Drop, ReturnToPile and UnloadScene each bring
    // it back.
    g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, 30);
    cGUIAnimator* animator = image->GetAnimator();
    animator->MoveTowards(image->GetCenter(), &g_mousePosition, 0.2f, -1, 0, true, 0.0f);
    animator->ScaleFromTo(piece.size, piece.size * 1.1f, 0.2f, -1, 0, 0.0f);
    m_carried.Pick(image);
    piece.currentCell = -1;
    // The piece's entry leaves the record as it is lifted, so the record keeps holding only pieces
    // on the board.
    RecordPiece(n, false);
    const int slot = AllocateSparkle(n);
    StartSparkle(n);
    // Drawn on top of everything: the ghost, then the piece's sparkles, then the piece.
    m_kit.PostLater(EV_JIGSAW_TO_FRONT, nullptr, GHOST);
    if (slot >= 0) m_kit.PostLater(EV_JIGSAW_TO_FRONT, nullptr, EMITTER_FIRST + slot);
    m_kit.PostLater(EV_JIGSAW_TO_FRONT, nullptr, n);
}

void cChapter1Game6::Drop(iGUIComponent* image) {
    if (m_dropGuard) return;
    if (m_heldPiece < 0 || PieceOf(image) != m_heldPiece) {
        // The drop goes on with the held piece; when no piece is held, the log entry is all that
        // happens.
        LogErrorWithEvents(kModule, kLineDropOfAnother);
        // The drop goes on with the held piece; with none there is nothing to drop.
        if (m_heldPiece < 0) return;
    }
    const D3DXVECTOR2 cursor = GetCursorWorldPosition();
    // Below PILE_AREA_Y the drop becomes a return to a pile, and the guard keeps this frame's
    // click from starting a new pick-up.
    if (cursor.y < PILE_AREA_Y) {
        m_dropGuard = true;
        OnEvent(EV_JIGSAW_TO_PILE, nullptr, -1);
        return;
    }
    const int cell = CellAt(cursor);
    // Outside every cell, or over a cell another piece holds, nothing happens and the piece stays
    // carried.
    if (cell < 0) return;
    for (const JigsawPiece& other : m_pieces)
        if (other.currentCell == cell) return;

    const int n = m_heldPiece;
    JigsawPiece& piece = m_pieces[static_cast<size_t>(n)];
    iGUIComponent* held = piece.component;
    m_carried.Drop();
    m_heldPiece = -1;
    const D3DXVECTOR2 target = m_cells[static_cast<size_t>(cell)].centre;
    const D3DXVECTOR2 centre = held->GetCenter();
    const D3DXVECTOR2 size = held->GetSize();
    cGUIAnimator* animator = held->GetAnimator();
    // The same test as IsPiecePlaced. Only the home cell at rotation 0 locks the piece.
    if (cell == piece.homeCell && piece.rotation % 4 == 0) {
        // It locks: a ghost of the loose picture fades away over the settled one fading in.
        if (iGUIComponent* ghost = kScene.Part(GHOST)) {
            ghost->SetVisible(true);
            ghost->SetAlpha(1.0f);
            ghost->SetSize(size.x, size.y);
            ghost->SetCenter(centre);
            cImage* from = iGUIComponent::AsImage(held);
            if (cImage* to = iGUIComponent::AsImage(ghost); to && from) to->SetTextureOf(*from);
            cGUIAnimator* fade = ghost->GetAnimator();
            fade->FadeAlpha(1.0f, 0.0f, 1.0f, -1, 0, 0.0f);
            fade->MoveFromTo(centre, target, 0.5f, -1, 7, true, 0.0f);
            fade->ScaleFromTo(size, piece.size, 0.5f, -1, 4, 0.0f);
        }
        // Sinking the piece below the loose pieces is posted for later, which leaves it above the
        // board while its move starts.
        m_kit.PostLater(EV_JIGSAW_BELOW_LOOSE, held, BOARD);
        cGivenPictures::Give(iGUIComponent::AsImage(held), piece.settled);
        held->SetAlpha(0.0f);
        animator->FadeAlpha(0.0f, 1.0f, 1.0f, -1, 0, 0.0f);
        animator->MoveFromTo(centre, target, 0.5f, EV_JIGSAW_MOVED, 7, true, 0.0f);
        animator->ScaleFromTo(size, piece.size, 0.5f, -1, 4, 0.0f);
        // The piece stays disabled until MoveEnded sees its move finish. After that a locked piece
        // is still refused by PickUp.
        held->SetEnabled(false);
        RestartSfx(SOUND_JIGSAW_FIT);
    } else {
        animator->MoveFromTo(centre, target, 0.5f, EV_JIGSAW_MOVED, 7, true, 0.0f);
        animator->ScaleFromTo(size, piece.size, 0.5f, -1, 4, 0.0f);
        held->SetEnabled(false);
    }
    // The cell is set before RecordPiece, so the new entry carries this cell and the current
    // rotation.
    piece.currentCell = cell;
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, -1);
    RecordPiece(n, true);
}

void cChapter1Game6::ReturnToPile() {
    if (m_heldPiece < 0) return;
    JigsawPiece& piece = m_pieces[static_cast<size_t>(m_heldPiece)];
    // The pile nearest the pointer takes the piece, so it can land on a different pile from its
    // table one.
    const PileRow& pile = kPiles[static_cast<size_t>(NearestPile(D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y)))];
    piece.trayPoint = pile.trayPoint;
    piece.currentCell = -1;
    iGUIComponent* image = piece.component;
    const D3DXVECTOR2 tray = m_trayPoints[static_cast<size_t>(piece.trayPoint)];
    const D3DXVECTOR2 corner = image->GetPosition();
    // The time grows with the distance: from (-0.45, 0.27) to a tray at (-0.45, -0.33), for
    // example, the distance is 0.6 and the flight takes 0.5 * 0.6 + 0.25 = 0.55 s.
    const float seconds = 0.5f * std::hypot(tray.x - corner.x, tray.y - corner.y) + 0.25f;
    image->GetAnimator()->ScaleFromTo(image->GetSize(), piece.size, seconds, -1, 1, 0.0f);
    m_carried.SetHome(tray, false);
    m_carried.FlyHome(seconds, EV_JIGSAW_MOVED, 6);
    image->SetEnabled(false);
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, -1);
    m_heldPiece = -1;
}

void cChapter1Game6::Turn() {
    // A second turn waits until EV_JIGSAW_TURNED clears m_turnRunning, so the animations never
    // overlap.
    if (m_heldPiece < 0 || m_turnRunning) return;
    JigsawPiece& piece = m_pieces[static_cast<size_t>(m_heldPiece)];
    m_turnRunning = true;
    const int k = piece.rotation;
    piece.rotation = k + 1;
    piece.component->GetAnimator()->RotateFromTo(static_cast<float>(k) * kQuarterTurn,
                                                 static_cast<float>(k + 1) * kQuarterTurn, 0.35f, EV_JIGSAW_TURNED, 4);
    // At 2 pi the picture looks as at 0.
    if (piece.rotation == 4) piece.rotation = 0;
}

void cChapter1Game6::Hover(iGUIComponent* image) {
    if (m_hoverGuard) return;
    const int n = PieceOf(image);
    if (n < 0) return;
    m_hoveredPiece = n;
    // A locked piece still counts as hovered for UpdateScene, but it gets no tint and does not
    // take the guard.
    if (IsPiecePlaced(n)) return;
    image->SetColor255(75, 255, 255);
    m_hoverGuard = true;
}

// Every move of a piece ends here, whether into a cell or back to a pile: the piece is enabled
// again, its sparkles stop, and the board is checked.
void cChapter1Game6::MoveEnded(void* animator) {
    // Only the animator of one of the pieces counts; a stale finish finds none.
    int n = -1;
    for (int i = 0; i < PIECES && n < 0; ++i) {
        const iGUIComponent* image = m_pieces[static_cast<size_t>(i)].component;
        if (image && animator && image->GetExistingAnimator() == animator) n = i;
    }
    if (n < 0) return;
    m_pieces[static_cast<size_t>(n)].component->SetEnabled(true);
    ReleaseSparkle(n);
    CheckSolved();
}

void cChapter1Game6::BringToFront(int component) {
    if (cGUIMenu* menu = kScene.Get(); menu && menu->GetComponent(component)) menu->BringToFront(component);
}

void cChapter1Game6::PutBelowLoosePieces(iGUIComponent* image, int board) {
    const int n = PieceOf(image);
    cGUIMenu* menu = kScene.Get();
    if (n < 0 || !menu || !menu->GetComponent(board)) return;
    // The piece is moved to the board's place in the menu's order, so it is drawn just above the
    // board and below any loose piece.
    menu->MoveComponent(n, board, true);
}

// ---------------------------------------------------------------------------------------------
// Sparkles

int cChapter1Game6::AllocateSparkle(int n) {
    // The pool searches SPARKLES slots, starting from m_lastSparkle. With none free, the piece is
    // carried without sparkles and the log records it.
    const int slot = m_sparkles.FreeSlot(SPARKLES, m_lastSparkle);
    if (slot < 0) {
        LogErrorWithEvents(kModule, kLineNoSparkle);
        return -1;
    }
    m_sparklePiece[static_cast<size_t>(slot)] = n;
    m_lastSparkle = slot;
    return slot;
}

void cChapter1Game6::StartSparkle(int n) {
    for (int slot = 0; slot < SPARKLES; ++slot) {
        if (m_sparklePiece[static_cast<size_t>(slot)] != n) continue;
        m_sparkles.Start(slot, EMITTER_FIRST + slot, m_pieces[static_cast<size_t>(n)].component, 0.0f, SPARKLE_RATE);
        return;
    }
}

void cChapter1Game6::ReleaseSparkle(int n) {
    for (int slot = 0; slot < SPARKLES; ++slot) {
        if (m_sparklePiece[static_cast<size_t>(slot)] != n) continue;
        // Every slot bound to the piece is stopped and freed, not only the first.
        m_sparkles.StopSlot(slot);
        m_sparklePiece[static_cast<size_t>(slot)] = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Placing, checking and the finish

bool cChapter1Game6::IsPiecePlaced(int n) const {
    // Indexes outside 0 to RECORDS - 1 count as not placed, so PieceOf's -1 is refused here too.
    if (n < 0 || n >= RECORDS) return false;
    const JigsawPiece& piece = m_pieces[static_cast<size_t>(n)];
    return piece.currentCell == piece.homeCell && piece.rotation % 4 == 0;
}

// A cell spans from its position rightwards and downwards: with position (0, 0.5) and size (0.2,
// 0.2), the point (0.1, 0.4) lies inside it. The first matching cell wins, and -1 means none.
int cChapter1Game6::CellAt(const D3DXVECTOR2& point) const {
    for (int i = 0; i < RECORDS; ++i) {
        const JigsawCell& cell = m_cells[static_cast<size_t>(i)];
        if (cell.position.x <= point.x && point.x <= cell.position.x + cell.size.x &&
            cell.position.y - cell.size.y <= point.y && point.y <= cell.position.y)
            return i;
    }
    return -1;
}

int cChapter1Game6::NearestPile(const D3DXVECTOR2& point) {
    int nearest = 0;
    // The starting distance is larger than any distance on screen, so some pile always wins. On a
    // tie the earlier pile is kept, and pile 0 is the default.
    float best = 1000.0f;
    for (int p = 0; p < PILES; ++p) {
        const Point& centre = kPiles[static_cast<size_t>(p)].centre;
        const float distance = std::hypot(point.x - centre.x, point.y - centre.y);
        if (distance < best) {
            best = distance;
            nearest = p;
        }
    }
    return nearest;
}

void cChapter1Game6::CheckSolved() {
    for (int n = 0; n < PIECES; ++n)
        if (!IsPiecePlaced(n)) return;
    // The finishing flag and the blocked input come before the finish starts. FinishHeld unblocks
    // the input again, and the later finish steps do nothing unless the flag is set.
    m_finishing = true;
    m_kit.BlockInput();
    OnEvent(EV_JIGSAW_FINISH, nullptr, -1);
}

void cChapter1Game6::StartFinish() {
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    m_kit.PostLater(EV_JIGSAW_TO_FRONT, nullptr, FINISHED);
    if (iGUIComponent* finished = kScene.Part(FINISHED)) {
        cGUIAnimator* animator = finished->GetAnimator();
        animator->FadeAlpha(0.0f, 0.75f, 1.2f, EV_JIGSAW_FINISH_SHOWN, 0, 0.0f);
        animator->ScaleBetween(D3DXVECTOR2(0.8f, 0.8f), D3DXVECTOR2(1.75f, 1.75f), 1.2f, -1, 1, 0.01f);
    }
    // The dim timer runs for 2 s and posts EV_JIGSAW_DIM on each 0.05 s tick.
    m_dimTimer.Start(2.0f, 0.05f, EV_JIGSAW_DIM, nullptr, -1, -1);
    for (int p = 0; p < PORTRAITS; ++p) {
        m_kit.PostLater(EV_JIGSAW_TO_FRONT, nullptr, PORTRAIT_FIRST + p);
        if (iGUIComponent* portrait = kScene.Part(PORTRAIT_FIRST + p))
            portrait->GetAnimator()->FadeAlpha(0.0f, 1.0f, 1.0f, -1, 0, 0.0f);
    }
    RestartSfx(SOUND_JIGSAW_COMPLETED);
}

void cChapter1Game6::Dim() {
    // The last tick may see a progress just above 1: the background stops at half.
    const float progress = std::fmin(m_dimTimer.GetProgress(), 1.0f);
    // Progress 0.5 gives 0.75 of full brightness, and progress 1 gives 0.5.
    const float v = 1.0f - progress / 2.0f;
    for (int id = BACKGROUND_FIRST; id < BACKGROUND_FIRST + 3; ++id)
        if (iGUIComponent* tile = kScene.Part(id)) tile->SetColor(v, v, v);
}

void cChapter1Game6::FinishShown() {
    if (!m_finishing) return;
    // The game counts as completed here, once the finished picture is shown; the save request
    // follows.
    if (cPlayerProfile* profile = CurrentProfile()) profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX);
    if (iGUIComponent* finished = kScene.Part(FINISHED))
        finished->GetAnimator()->FadeAlpha(0.75f, 1.0f, 1.5f, EV_JIGSAW_FINISH_HELD, 1, 0.0f);
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
}

void cChapter1Game6::FinishHeld() {
    if (!m_finishing) return;
    if (iGUIComponent* finished = kScene.Part(FINISHED))
        finished->GetAnimator()->FadeAlpha(1.0f, 0.25f, 2.0f, -1, 0, 0.0f);
    m_waitingForClick = true;
    m_kit.UnblockInput();
    // Input is unblocked so the tip can be closed. Its EV_TIP_CLOSED then shows the click marker.
    ShowDialogTip(m_kit, L"stage05dialog0");
}

void cChapter1Game6::FinishReport() {
    if (!m_finishing) return;
    g_eventQueue.PostEvent(EV_LEVEL_INACTIVE, nullptr, -1);
    g_eventQueue.PostEvent(EV_PROGRESS_NOTICE, nullptr, -1);
    // The stage report ends the chain. It needs the marker of this level's finish to be hidden,
    // and then comes 0.25 s later.
    g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, CHAPTER1_GAME6_INDEX);
}

// ---------------------------------------------------------------------------------------------

int cChapter1Game6::PieceOf(const void* image) const {
    // Matches by address only, so a pointer from another menu, or one left after UnloadScene,
    // gives -1.
    if (!image) return -1;
    for (int n = 0; n < PIECES; ++n)
        if (m_pieces[static_cast<size_t>(n)].component == image) return n;
    return -1;
}

// The jigsaw on the scene harness, with pieces of the sample data's size (128 x 128 pictures): the
// piles and the board on entry, the board restored from the game record (hostile records included),
// the drop rules, turning, the piles, the puzzle solved by real clicks with its finishing sequence,
// and the skip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game6.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/cMenuBuilder.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/win32.h"
#include "support/GameDataFixtures.h"
#include "chapter1/Chapter1SceneTest.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;
using Jigsaw = cChapter1Game6;

constexpr int MENU = MENU_CHAPTER1_GAME6;
constexpr int C = CHAPTER1_INDEX;
constexpr int G = CHAPTER1_GAME6_INDEX;
const char kModule[] = "cChapter1Game6";
constexpr int PIECE_PIXELS = 128;
// Inside every piece's hit rectangle, measured from its top-left corner, and near its centre.
const D3DXVECTOR2 kGrip(0.12f, -0.12f);

bool Near(const D3DXVECTOR2& a, const D3DXVECTOR2& b, float tolerance = 0.002f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

constexpr menutables::ComponentSpec kPauseButton{.id = HUD_PAUSE_BUTTON, .kind = menutables::KIND_HOTSPOT,
                                                .at = {-0.76f, 0.4f}, .sizeMode = menutables::SIZE_GIVEN,
                                                .size = {0.1f, 0.1f}};

struct Entry {
    int piece;
    int cell;
    int rotation;
};

class Chapter1Game6Test : public cChapter1SceneTest {
protected:
    Chapter1Game6Test() : cChapter1SceneTest(MENU_CHAPTER1_GAME6, CHAPTER1_GAME6_INDEX) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game5task0", L"Put the picture together"}},
                                            .dialogs = {{L"stage05dialog0", L"The picture is whole"}}}));
        profile->skipTutorial = true;
        // The stand-in HUD's panel gets the pause button the carried piece turns off.
        ASSERT_NE(cMenuBuilder::BuildComponent(MENU_HUD_PANEL, kPauseButton, HUD_PAUSE_BUTTON, 0, nullptr), nullptr);
        // The pieces as the sample data makes them, read from the disk (the archive is not listed).
        const std::filesystem::path folder = m_dir / "data" / "chapter1" / "game6";
        std::filesystem::create_directories(folder);
        for (int n = 0; n < Jigsaw::PIECES; ++n)
            for (const char* kind : {"s", "d"})
                ASSERT_TRUE(WriteSolidPng(folder / (std::to_string(n) + kind + ".png"), PIECE_PIXELS, PIECE_PIXELS,
                                          kind[0] == 's' ? 0xFF40A040u : 0xFFA04040u));
    }
    void TearDown() override {
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterJigsaw() {
        cSceneHarness::Leave();
        scene = std::make_unique<Jigsaw>();
        return Enter(*scene, CART_CHAPTER1_GAME6);
    }
    void SetRecord(const std::vector<int>& pieces, const std::vector<int>& cells, const std::vector<int>& rotations) {
        cGameProgress& record = Rec();
        record.activeItems = pieces;
        record.activeDuplicateItems = cells;
        record.originalActiveItems = rotations;
    }
    std::vector<Entry> RecordEntries() {
        cGameProgress& record = Rec();
        std::vector<Entry> entries;
        EXPECT_EQ(record.activeItems.size(), record.activeDuplicateItems.size());
        EXPECT_EQ(record.activeItems.size(), record.originalActiveItems.size());
        for (size_t k = 0; k < record.activeItems.size(); ++k)
            entries.push_back({record.activeItems[k], record.activeDuplicateItems[k], record.originalActiveItems[k]});
        return entries;
    }

    cTexture* TextureOf(int id) const {
        cImage* image = iGUIComponent::AsImage(Part(id));
        return image ? image->GetTexture() : nullptr;
    }
    bool HudPauseEnabled() const {
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        iGUIComponent* button = panel ? panel->GetComponent(HUD_PAUSE_BUTTON) : nullptr;
        return button && button->IsEnabled();
    }

    // A right click where the pointer is: a quarter turn of the held piece; the turn takes 0.35 s.
    void TurnOnce() {
        Button(WM_RBUTTONDOWN, WM_RBUTTONUP);
        Frames(40);
    }
    // Picks up the top piece of the pile (a real click on it) and waits for its 0.2-s glide to the
    // pointer; returns the piece now held.
    int PickFromPile(int pile) {
        const Jigsaw::PileRow& row = Jigsaw::kPiles[static_cast<size_t>(pile)];
        LeftClickAt(D3DXVECTOR2(row.point.x, row.point.y) + kGrip);
        Frames(25);
        return scene->GetHeldPiece();
    }
    // Picks up a piece lying on the board.
    void PickFromBoard(int n) {
        LeftClickAt(scene->GetPiece(n).component->GetCenter());
        Frames(25);
    }
    // The finishing sequence up to its tip: the clock held once and the input blocked, then the
    // finished picture shown and held, the game completed and saved, the input back and the tip.
    void ExpectFinishToTheTip() {
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
        EXPECT_TRUE(scene->Kit().IsInputBlocked());
        ASSERT_TRUE(WaitForEvent(EV_SHOW_TIP, 500, 0));
        ExpectInOrder({{EV_CLOCK_PAUSE},
                       {EV_JIGSAW_FINISH_SHOWN},
                       {EV_SAVE_ALL},
                       {EV_JIGSAW_FINISH_HELD},
                       {EV_SHOW_TIP}});
        EXPECT_TRUE(profile->IsGameCompleted(C, G));
        EXPECT_FALSE(scene->Kit().IsInputBlocked());
    }
    // Carries the held piece to the cell's centre and lets go there; the move takes 0.5 s.
    void DropOn(int cell) {
        LeftClickAt(scene->GetCell(cell).centre);
        Frames(60);
    }
    // Turns the held piece upright, then drops it on its home cell.
    void Lock(int n) {
        PointAtWorld(scene->GetCell(n).centre);
        while (scene->GetPiece(n).rotation != 0) TurnOnce();
        DropOn(n);
    }
    int PileOf(int n) const { return Jigsaw::kPieces[static_cast<size_t>(n)].pile; }
    D3DXVECTOR2 PileCorner(int pile) const {
        const Jigsaw::PileRow& row = Jigsaw::kPiles[static_cast<size_t>(pile)];
        return D3DXVECTOR2(row.point.x, row.point.y);
    }

    std::unique_ptr<Jigsaw> scene;
};

// ---------------------------------------------------------------------------------------------
// Entry and restore

TEST_F(Chapter1Game6Test, EntryAnnouncesThePuzzleAndLaysEveryPieceOnItsPile) {
    ASSERT_TRUE(EnterJigsaw());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1},
                   {EV_HUD_MODE, ANY, 1},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER1_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, G},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_PANEL_BUILD, ANY, 0},
                   {EV_TASK_TEXT}});
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), L"Put the picture together");

    const float side = PixelsToWorldSize(PIECE_PIXELS, PIECE_PIXELS).x;
    for (int n = 0; n < Jigsaw::PIECES; ++n) {
        SCOPED_TRACE(n);
        const Jigsaw::JigsawPiece& piece = scene->GetPiece(n);
        ASSERT_NE(piece.component, nullptr);
        EXPECT_EQ(piece.currentCell, -1);
        EXPECT_EQ(piece.homeCell, n);
        EXPECT_NEAR(piece.size.x, side, 0.001f);
        EXPECT_TRUE(Near(piece.component->GetPosition(), PileCorner(PileOf(n))));
        EXPECT_FLOAT_EQ(piece.component->GetRotation(), static_cast<float>(piece.rotation) * 1.5707963f);
        // The cells are the pieces' homes.
        const Jigsaw::PieceRow& row = Jigsaw::kPieces[static_cast<size_t>(n)];
        EXPECT_TRUE(Near(scene->GetCell(n).position, D3DXVECTOR2(row.home.x, row.home.y)));
        EXPECT_FALSE(scene->IsPiecePlaced(n));
    }
    EXPECT_TRUE(RecordEntries().empty());
    EXPECT_EQ(scene->GetHeldPiece(), -1);
}

TEST_F(Chapter1Game6Test, ASavedBoardIsRestoredWithPlacedPiecesSettled) {
    // Piece 3 locked at home, 7 lying turned in cell 12, 5 at home after four turns (rotation 4 is 0),
    // 9 at home but a quarter turn left.
    SetRecord({3, 7, 5, 9}, {3, 12, 5, 9}, {0, 2, 4, 1});
    ASSERT_TRUE(EnterJigsaw());

    struct Expect {
        int piece;
        int cell;
        int rotation;
        bool placed;
    };
    const Expect cases[] = {{3, 3, 0, true}, {7, 12, 2, false}, {5, 5, 0, true}, {9, 9, 1, false}};
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.piece);
        const Jigsaw::JigsawPiece& piece = scene->GetPiece(c.piece);
        EXPECT_EQ(piece.currentCell, c.cell);
        EXPECT_EQ(piece.rotation, c.rotation);
        EXPECT_EQ(scene->IsPiecePlaced(c.piece), c.placed);
        EXPECT_TRUE(Near(piece.component->GetPosition(), scene->GetCell(c.cell).position));
        EXPECT_EQ(TextureOf(c.piece) == piece.settled, c.placed);
    }
    // A placed piece takes no click: nothing is picked up.
    LeftClickAt(scene->GetCell(3).centre);
    EXPECT_EQ(scene->GetHeldPiece(), -1);
    EXPECT_EQ(Count(EV_CURSOR_FADE_OUT), 0);
    // The record keeps the rotations as quarter turns 0-3.
    const std::vector<Entry> entries = RecordEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].rotation, 0);
    EXPECT_EQ(Errors(kModule, 96), 0);
}

TEST_F(Chapter1Game6Test, PiecesRestoredLockedLieJustAboveTheBoardUnderEveryLoosePiece) {
    // 24 and 12 locked, 3 locked too (four turns), 7 lying turned in cell 13; the rest on the piles.
    SetRecord({24, 12, 7, 3}, {24, 12, 13, 3}, {0, 0, 1, 4});
    ASSERT_TRUE(EnterJigsaw());
    cGUIMenu* menu = gui->GetMenu(MENU);
    auto drawIndex = [&](int id) {
        for (int i = 0; i < menu->GetComponentCount(); ++i)
            if (menu->GetComponentAt(i)->GetId() == id) return i;
        return -1;
    };
    const int board = drawIndex(Jigsaw::BOARD);
    ASSERT_GE(board, 0);
    for (int placed : {24, 12, 3}) {
        SCOPED_TRACE(placed);
        ASSERT_TRUE(scene->IsPiecePlaced(placed));
        EXPECT_GT(drawIndex(placed), board);
        for (int n = 0; n < Jigsaw::PIECES; ++n) {
            if (!scene->IsPiecePlaced(n)) {
                EXPECT_LT(drawIndex(placed), drawIndex(n)) << "loose piece " << n;
            }
        }
    }
}

struct HostileCase {
    const char* name;
    std::vector<int> pieces, cells, rotations;
    std::vector<Entry> kept;  // what the board shows and the record keeps afterwards
    std::vector<std::pair<int, int>> errors;  // {line, count}
};

TEST_F(Chapter1Game6Test, HostileRecordsAreDroppedAndTheRecordKeepsWhatTheBoardShows) {
    const HostileCase cases[] = {
        {"cells list shorter", {1, 2}, {1}, {0, 0}, {{1, 1, 0}}, {{81, 1}, {86, 1}, {91, 0}}},
        {"rotations list shorter", {1, 2}, {1, 2}, {3}, {{1, 1, 3}}, {{81, 0}, {86, 1}, {91, 1}}},
        {"pieces out of range", {-1, 25, 99, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}, {{4, 4, 0}}, {{96, 3}}},
        {"cells out of range", {1, 2, 3}, {-1, 25, 29}, {0, 0, 0}, {}, {{96, 3}}},
        {"a cell claimed twice", {1, 2}, {6, 6}, {0, 1}, {{1, 6, 0}}, {{96, 1}}},
        {"a piece in two cells", {8, 8}, {6, 8}, {0, 0}, {{8, 6, 0}}, {{96, 1}}},
        {"negative and large turns", {1, 2}, {1, 2}, {-1, 2147483647}, {{1, 1, 3}, {2, 2, 3}}, {{96, 0}}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetRecord(c.pieces, c.cells, c.rotations);
        const std::vector<std::string> before = LogLines();
        ASSERT_TRUE(EnterJigsaw());
        const std::vector<std::string> after = LogLines();
        const std::vector<std::string> added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
        for (const auto& [line, count] : c.errors) EXPECT_EQ(CountErrorReportsAt(added, kModule, line), count) << line;

        int onBoard = 0;
        for (int n = 0; n < Jigsaw::PIECES; ++n)
            if (scene->GetPiece(n).currentCell >= 0) ++onBoard;
        EXPECT_EQ(onBoard, static_cast<int>(c.kept.size()));
        const std::vector<Entry> entries = RecordEntries();
        ASSERT_EQ(entries.size(), c.kept.size());
        for (size_t k = 0; k < c.kept.size(); ++k) {
            EXPECT_EQ(entries[k].piece, c.kept[k].piece);
            EXPECT_EQ(entries[k].cell, c.kept[k].cell);
            EXPECT_EQ(entries[k].rotation, c.kept[k].rotation);
            const Jigsaw::JigsawPiece& piece = scene->GetPiece(c.kept[k].piece);
            EXPECT_EQ(piece.currentCell, c.kept[k].cell);
            EXPECT_EQ(piece.rotation, c.kept[k].rotation);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Carrying, dropping, turning

TEST_F(Chapter1Game6Test, APickedPieceFollowsThePointerWithSparklesAndOnlyThePauseButtonOff) {
    ASSERT_TRUE(EnterJigsaw());
    ClearRecordedEvents();
    const int n = PickFromPile(2);
    ASSERT_GE(n, 0);
    EXPECT_EQ(PileOf(n), 2);
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_FADE_OUT, 30), 1);
    EXPECT_FALSE(HudPauseEnabled());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());

    const D3DXVECTOR2 there(-0.2f, 0.45f);
    PointAtWorld(there);
    Frames(30);
    EXPECT_TRUE(Near(scene->GetPiece(n).component->GetCenter(), GetCursorWorldPosition(), 0.005f));
    EXPECT_NEAR(scene->GetPiece(n).component->GetSize().x, scene->GetPiece(n).size.x * 1.1f, 0.002f);
    EXPECT_GT(Count(EV_JIGSAW_SPARKLE), 20);
    // Drawn on top: the piece is the menu's last component.
    cGUIMenu* menu = gui->GetMenu(MENU);
    EXPECT_EQ(menu->GetComponentAt(menu->GetComponentCount() - 1)->GetId(), n);

    // Over the HUD panel it goes back to the piles and the pause button comes back.
    PointAtWorld(D3DXVECTOR2(-0.5f, 0.0f));
    EXPECT_EQ(scene->GetHeldPiece(), -1);
    EXPECT_TRUE(HudPauseEnabled());
    EXPECT_EQ(Count(EV_CURSOR_FADE_IN), 1);
    Frames(100);
    EXPECT_TRUE(scene->GetPiece(n).component->IsEnabled());
    const int ticks = Count(EV_JIGSAW_SPARKLE);
    Frames(10);
    EXPECT_EQ(Count(EV_JIGSAW_SPARKLE), ticks);
}

struct DropCase {
    const char* name;
    int piece;            // taken from its pile
    int occupant;         // a piece lying in the target cell before (-1 none)
    int turnsLeft;        // quarter turns the piece has left when dropped
    D3DXVECTOR2 at;       // -1000: the target cell's centre
    int cell;             // the target cell
    bool held;            // still carried afterwards
    bool placed;
    int currentCell;
};

TEST_F(Chapter1Game6Test, TheDropDecidesByWhereThePointerIs) {
    const DropCase cases[] = {
        {"home, upright: locks", 6, -1, 0, {-1000.0f, 0.0f}, 6, false, true, 6},
        {"home, a turn left: lies there", 6, -1, 1, {-1000.0f, 0.0f}, 6, false, false, 6},
        {"another cell: lies there", 6, -1, 0, {-1000.0f, 0.0f}, 18, false, false, 18},
        {"an occupied cell: stays in the hand", 6, 18, 0, {-1000.0f, 0.0f}, 18, true, false, -1},
        {"no cell: stays in the hand", 6, -1, 0, {-0.44f, 0.0f}, -1, true, false, -1},
        {"below the board: back to a pile", 6, -1, 0, {0.6f, -0.45f}, -1, false, false, -1},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetRecord({}, {}, {});
        if (c.occupant >= 0) SetRecord({c.occupant}, {c.cell}, {1});
        ASSERT_TRUE(EnterJigsaw());
        // The piece wanted lies on top of its pile when it is brought there last.
        gui->GetMenu(MENU)->BringToFront(c.piece);
        ASSERT_EQ(PickFromPile(PileOf(c.piece)), c.piece);
        const D3DXVECTOR2 target = c.at.x < -100.0f ? scene->GetCell(c.cell).centre : c.at;
        PointAtWorld(target);
        // Turn it upright, then leave the turns the case wants.
        while ((scene->GetPiece(c.piece).rotation + c.turnsLeft) % 4 != 0) TurnOnce();
        ClearRecordedEvents();
        spy->Clear();
        LeftClickAt(target);
        Frames(120);
        const Jigsaw::JigsawPiece& piece = scene->GetPiece(c.piece);
        EXPECT_EQ(scene->GetHeldPiece() == c.piece, c.held);
        EXPECT_EQ(scene->IsPiecePlaced(c.piece), c.placed);
        EXPECT_EQ(piece.currentCell, c.currentCell);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_JIGSAW_FIT), c.placed ? 1 : 0);
        EXPECT_EQ(TextureOf(c.piece) == piece.settled, c.placed);
        if (c.currentCell >= 0) {
            EXPECT_TRUE(Near(piece.component->GetCenter(), scene->GetCell(c.cell).centre));
        }
        // The record holds the pieces that lie on the board.
        int recorded = 0;
        for (const Entry& e : RecordEntries())
            if (e.piece == c.piece) {
                ++recorded;
                EXPECT_EQ(e.cell, c.currentCell);
            }
        EXPECT_EQ(recorded, c.currentCell >= 0 ? 1 : 0);
        if (!c.held && c.currentCell < 0) {
            // Back on the pile nearest to the pointer, not on the one it came from.
            EXPECT_TRUE(Near(piece.component->GetPosition(), PileCorner(3)));
            EXPECT_TRUE(piece.component->IsEnabled());
        }
    }
}

TEST_F(Chapter1Game6Test, FourTurnsComeBackUprightAndATurnWhileTurningIsIgnored) {
    ASSERT_TRUE(EnterJigsaw());
    const int n = PickFromPile(0);
    ASSERT_GE(n, 0);
    const int start = scene->GetPiece(n).rotation;
    g_eventQueue.PostEvent(EV_MOUSE_RIGHT_UP, nullptr, -1);
    g_eventQueue.PostEvent(EV_MOUSE_WHEEL, nullptr, -1);
    EXPECT_TRUE(scene->IsTurnRunning());
    EXPECT_EQ(scene->GetPiece(n).rotation, (start + 1) % 4);
    Frames(40);
    EXPECT_FALSE(scene->IsTurnRunning());
    for (int i = 0; i < 3; ++i) TurnOnce();
    EXPECT_EQ(scene->GetPiece(n).rotation, start);
    // The picture stands as it started, a whole turn on or not.
    const float angle = scene->GetPiece(n).component->GetRotation();
    const float startAngle = static_cast<float>(start) * 1.5707963f;
    EXPECT_NEAR(std::cos(angle), std::cos(startAngle), 0.001f);
    EXPECT_NEAR(std::sin(angle), std::sin(startAngle), 0.001f);
    // Escape puts it back on a pile.
    g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, -1);
    EXPECT_EQ(scene->GetHeldPiece(), -1);
}

TEST_F(Chapter1Game6Test, APieceTakenFromTheBoardLeavesTheRecordAndLiesOnAPileNextVisit) {
    SetRecord({11, 12}, {2, 12}, {1, 0});
    ASSERT_TRUE(EnterJigsaw());
    ASSERT_FALSE(scene->IsPiecePlaced(11));
    PickFromBoard(11);
    ASSERT_EQ(scene->GetHeldPiece(), 11);
    std::vector<Entry> entries = RecordEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].piece, 12);
    // Left while carried: the pause button comes back, the piece lies on its own pile next time.
    Leave();
    EXPECT_TRUE(HudPauseEnabled());
    // Its sparkles end with the scene.
    ClearRecordedEvents();
    Frames(100);
    EXPECT_EQ(Count(EV_JIGSAW_SPARKLE), 0);
    ASSERT_TRUE(EnterJigsaw());
    EXPECT_EQ(scene->GetPiece(11).currentCell, -1);
    EXPECT_TRUE(Near(scene->GetPiece(11).component->GetPosition(), PileCorner(PileOf(11))));
    EXPECT_TRUE(scene->IsPiecePlaced(12));
}

// ---------------------------------------------------------------------------------------------
// Solving and skipping

TEST_F(Chapter1Game6Test, SolvingByMovesLocksEveryPieceAndRunsTheFinishingSequence) {
    ASSERT_TRUE(EnterJigsaw());
    int locked = 0;
    for (int pile = 0; pile < Jigsaw::PILES; ++pile) {
        for (int guard = 0; guard < Jigsaw::PIECES; ++guard) {
            bool left = false;
            for (int n = 0; n < Jigsaw::PIECES; ++n) left = left || (PileOf(n) == pile && scene->GetPiece(n).currentCell < 0);
            if (!left) break;
            const int n = PickFromPile(pile);
            ASSERT_GE(n, 0) << "pile " << pile;
            ClearRecordedEvents();
            Lock(n);
            ASSERT_TRUE(scene->IsPiecePlaced(n)) << n;
            ++locked;
            if (locked < Jigsaw::PIECES) {
                EXPECT_EQ(Count(EV_CLOCK_PAUSE), 0);
            }
        }
    }
    ASSERT_EQ(locked, Jigsaw::PIECES);
    EXPECT_EQ(RecordEntries().size(), 25u);
    // The last lock starts the finish with the input blocked.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_JIGSAW_COMPLETED), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectFinishToTheTip());
    // The background darkened to half.
    EXPECT_NEAR(Part(666)->GetColor().x, 0.5f, 0.01f);
    EXPECT_NEAR(Part(993)->GetAlpha(), 1.0f, 0.001f);

    // The tip closed: the click marker; once it is gone, the stage report after 0.25 s.
    g_eventQueue.PostEvent(EV_TIP_CLOSED, nullptr, -1);
    EXPECT_EQ(Count(EV_SHOW_CLICK_MARKER), 1);
    g_eventQueue.PostEvent(EV_TIP_CLOSED, nullptr, -1);
    EXPECT_EQ(Count(EV_SHOW_CLICK_MARKER), 1);
    g_eventQueue.PostEvent(EV_CLICK_MARKER_HIDDEN, nullptr, -1);
    g_eventQueue.PostEvent(EV_CLICK_MARKER_HIDDEN, nullptr, -1);
    Frames(10);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    ASSERT_TRUE(WaitForEvent(EV_STAGE_COMPLETE, 40, 0));
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, G}});
    Frames(40);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    // A skip now finds the game completing and does nothing.
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);

    // Leaving: to the cabin hub while the word lock is open, else to the deck.
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER1_TO_ISS, 200, 0));
}

// A window closed between the last lock and the finish saves a full board that is not completed: no
// move is left to end, so the entry finishes it. A completed game only shows its board.
TEST_F(Chapter1Game6Test, AFullBoardRestoredFinishesOnEntryUnlessTheGameIsCompleted) {
    const struct {
        const char* name;
        bool completed;
        int turnedPiece;  // -1: every piece lies unturned on its home cell
        bool finishes;
    } cases[] = {
        {"full, not completed", false, -1, true},
        {"full, completed", true, -1, false},
        {"one piece turned on its home cell", false, 17, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> pieces, cells, rotations;
        for (int n = 0; n < Jigsaw::PIECES; ++n) {
            pieces.push_back(n);
            cells.push_back(n);
            rotations.push_back(n == c.turnedPiece ? 1 : 0);
        }
        SetRecord(pieces, cells, rotations);
        Rec().completed = c.completed;
        ClearRecordedEvents();
        ASSERT_TRUE(EnterJigsaw());
        for (int n = 0; n < Jigsaw::PIECES; ++n) EXPECT_EQ(scene->IsPiecePlaced(n), n != c.turnedPiece) << n;
        if (!c.finishes) {
            Frames(300);
            EXPECT_EQ(Count(EV_JIGSAW_FINISH_SHOWN), 0);
            EXPECT_EQ(Count(EV_CLOCK_PAUSE), 0);
            EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
            EXPECT_EQ(profile->IsGameCompleted(C, G), c.completed);
            continue;
        }
        // The finishing sequence, as after a last lock, once the level is entered; the tip's close
        // leads to the stage report.
        ASSERT_NO_FATAL_FAILURE(ExpectFinishToTheTip());
        ExpectInOrder({{EV_LEVEL_ENTERED}, {EV_CLOCK_PAUSE}});
        g_eventQueue.PostEvent(EV_TIP_CLOSED, nullptr, -1);
        g_eventQueue.PostEvent(EV_CLICK_MARKER_HIDDEN, nullptr, -1);
        ASSERT_TRUE(WaitForEvent(EV_STAGE_COMPLETE, 60, 0));
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
    }
}

TEST_F(Chapter1Game6Test, TheSkipCompletesTheGameAndLeavesTheBoardAsItIs) {
    SetRecord({7}, {12}, {2});
    profile->SetGameCompleted(C, CHAPTER1_GAME5_INDEX);
    ASSERT_TRUE(EnterJigsaw());
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL}});
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), 0);
    const std::vector<Entry> entries = RecordEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].cell, 12);
    EXPECT_EQ(scene->GetPiece(7).currentCell, 12);
    // Both puzzles done: the way out leads to the deck.
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER1_TO_GAME1, 200, 0));
}

TEST_F(Chapter1Game6Test, WithTheSkipTutorialFlagClearTheBoardWaitsForTheSkipTip) {
    profile->skipTutorial = false;
    ASSERT_TRUE(EnterJigsaw());
    EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_EQ(PickFromPile(1), -1);
    ASSERT_TRUE(WaitForEvent(EV_SHOW_SKIP_TIP, 300, 0));
    EXPECT_TRUE(profile->skipTutorial);
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_GE(PickFromPile(1), 0);
}

// ---------------------------------------------------------------------------------------------
// Geometry

TEST_F(Chapter1Game6Test, CellsIncludeTheirEdgesAndTheLowerIndexWinsWhereTheyOverlap) {
    ASSERT_TRUE(EnterJigsaw());
    const Jigsaw::JigsawCell& first = scene->GetCell(0);
    const Jigsaw::JigsawCell& second = scene->GetCell(1);
    ASSERT_LT(second.position.x, first.position.x + first.size.x);  // the tabs overlap
    struct Case {
        const char* name;
        D3DXVECTOR2 at;
        int cell;
    };
    const Case cases[] = {
        {"top-left corner", first.position, 0},
        {"bottom-right corner", first.position + D3DXVECTOR2(first.size.x, -first.size.y), 0},
        {"in both 0 and 1", D3DXVECTOR2(second.position.x + 0.001f, first.position.y - 0.1f), 0},
        {"only in 1", second.centre, 1},
        {"left of the board", D3DXVECTOR2(-0.44f, 0.0f), -1},
        {"below the board", D3DXVECTOR2(0.0f, -0.37f), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(scene->CellAt(c.at), c.cell) << c.name;
}

TEST(Chapter1Game6Piles, ThePileWhoseCentreIsNearestWins) {
    struct Case {
        D3DXVECTOR2 at;
        int pile;
    };
    const Case cases[] = {
        {{-0.7f, -0.5f}, 0}, {{-0.18f, -0.45f}, 0}, {{-0.17f, -0.45f}, 1}, {{0.3f, -0.3f}, 2}, {{0.75f, 0.5f}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Jigsaw::NearestPile(c.at), c.pile) << c.at.x << ", " << c.at.y;
}

}  // namespace

#pragma once
// Chapter 1's jigsaw (game 5): 25 pieces lie on four piles below a 5 x 5 board. A click picks a piece
// up (it follows the pointer and trails sparkles), the right button or the wheel turns it by quarter
// turns, a second click drops it on a board cell or back on the piles. A piece dropped unturned on
// its own cell locks with a cross-fade to its settled picture; when all 25 are locked the finished
// picture is shown, the game is completed and the stage reported. Pieces on the board live in the
// game record: piece, cell and rotation side by side in three lists.
#include <array>

#include "engine/core/cTimedEvent.h"
#include "game/play/cCarriedPicture.h"
#include "game/play/cPuzzleScene.h"
#include "game/play/cSparklePool.h"
#include "platform/d3dx9.h"

class cGUIMenu;
class cTexture;
class iGUIComponent;

class cChapter1Game6 : public cPuzzleScene {
public:
    static constexpr int PIECES = 25;
    static constexpr int RECORDS = 30;  // records 25-29 stay unfilled
    static constexpr int COLUMNS = 5;
    static constexpr int PILES = 4;
    static constexpr int SPARKLES = 5;

    // Components of the scene menu.
    static constexpr int BACKGROUND_FIRST = 666;  // three tiles, 666-668
    static constexpr int BOARD = 669;
    static constexpr int FINISHED = 999;
    static constexpr int PORTRAIT_FIRST = 990;    // four pictures, 990-993
    static constexpr int PORTRAITS = 4;
    static constexpr int EMITTER_FIRST = 700;     // one per sparkle slot, 700-704
    static constexpr int GHOST = 1000;

    // Below this cursor y a drop means the piles; at or left of this x the pointer is over the HUD.
    static constexpr float PILE_AREA_Y = -0.37f;
    static constexpr float HUD_EDGE_X = -0.455f;

    struct JigsawPiece {
        int componentId = -1;
        int trayPoint = 0;
        int homeCell = 0;
        int currentCell = -1;  // -1: not on the board
        cTexture* settled = nullptr;
        D3DXVECTOR2 size{0.0f, 0.0f};  // as created (the settled picture's size)
        int rotation = 0;              // quarter turns 0-3
        iGUIComponent* component = nullptr;
    };

    struct JigsawCell {
        int id = -1;
        D3DXVECTOR2 position{-100.0f, -100.0f};  // top-left
        D3DXVECTOR2 centre{0.0f, 0.0f};
        D3DXVECTOR2 size{0.1f, 0.1f};
    };

    // One piece of the table: its home (top-left on the board), its hit rectangle there (absolute,
    // then following the piece) and its pile.
    struct PieceRow {
        menutables::Point home;
        menutables::Rect hit;
        int pile;
    };
    static const std::array<PieceRow, PIECES> kPieces;

    struct PileRow {
        int trayPoint;            // the tray point index the pile's pieces share
        menutables::Point point;  // where they lie (top-left)
        menutables::Point centre; // for the nearest-pile test
    };
    static const std::array<PileRow, PILES> kPiles;

    // A piece lying on the board, as the game record keeps it.
    struct BoardEntry {
        int piece = 0;
        int cell = 0;
        int rotation = 0;
    };
    // activeItems (pieces 0-24), activeDuplicateItems (cells 0-24), originalActiveItems (rotations,
    // taken mod 4).
    static const cRecordCodec<BoardEntry, 3> kBoardCodec;

    cChapter1Game6();
    ~cChapter1Game6() override;

    const JigsawPiece& GetPiece(int n) const { return m_pieces[static_cast<size_t>(n)]; }
    const JigsawCell& GetCell(int n) const { return m_cells[static_cast<size_t>(n)]; }
    int GetHeldPiece() const { return m_heldPiece; }
    bool IsTurnRunning() const { return m_turnRunning; }
    bool IsPiecePlaced(int n) const;
    // The first cell (0-29) whose rectangle holds the point, edges included; -1 none.
    int CellAt(const D3DXVECTOR2& point) const;
    // The pile whose centre is nearest to the point (ties: the earlier pile).
    static int NearestPile(const D3DXVECTOR2& point);

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;

private:
    void PlacePiece(int n);
    void CheckSolved();
    void LoadState();
    void RecordPiece(int n, bool add);
    int AllocateSparkle(int n);
    void StartSparkle(int n);
    void ReleaseSparkle(int n);

    void PickUp(iGUIComponent* image, int value);
    void Drop(iGUIComponent* image);
    void ReturnToPile();
    void Turn();
    void Hover(iGUIComponent* image);
    void MoveEnded(void* animator);
    void BringToFront(int component);
    void PutBelowLoosePieces(iGUIComponent* image, int board);
    void StartFinish();
    void FinishShown();
    void FinishHeld();
    void Dim();
    void FinishReport();

    // The piece whose image this is, or -1 (a stale or foreign pointer).
    int PieceOf(const void* image) const;

    bool m_waitingForClick = false;
    bool m_dropGuard = false;
    bool m_hoverGuard = false;
    bool m_turnRunning = false;
    int m_hoveredPiece = -1;
    int m_heldPiece = -1;
    cTimedEvent m_dimTimer;
    int m_lastSparkle = -1;
    std::array<D3DXVECTOR2, PIECES> m_trayPoints{};
    std::array<JigsawPiece, RECORDS> m_pieces{};
    std::array<JigsawCell, RECORDS> m_cells{};
    // Which piece each sparkle slot serves (-1 free); the pool runs the ticks.
    std::array<int, SPARKLES> m_sparklePiece{};
    cSparklePool m_sparkles;
    cCarriedPicture m_carried;
    // The finishing sequence runs (from the check until the report): a skip then finds it completing.
    bool m_finishing = false;
    // The click marker of the finish is shown: its hiding leads to the stage report.
    bool m_markerShown = false;
};

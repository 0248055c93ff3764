#pragma once
// Chapter 3's line-tile puzzle (game 3): a grid of 10 columns by 9 rows holds straights, corners, T
// pieces and ends around a two-cell source (cells 44 and 54) with four arms. A click turns a tile a
// quarter turn counter-clockwise, a click on the source swings a pair of arms in or out; every tile
// joined to the source lights up and every lit end opens a flower. Every end lit solves it. The
// layouts are the five sections of the grid file; the level, the rotations and the arm states live in
// the game record, so a visit goes on where the last one stopped.
#include <array>
#include <vector>

#include "game/play/cPuzzleScene.h"
#include "platform/d3dx9.h"

class cGUIMenu;
class cTexture;
class iGUIComponent;

class cChapter3Game4 : public cPuzzleScene {
public:
    static constexpr int COLUMNS = 10;
    static constexpr int ROWS = 9;
    static constexpr int CELLS = COLUMNS * ROWS;
    static constexpr int LEVELS = 5;
    static constexpr int SOURCE_UPPER = 44;
    static constexpr int SOURCE_LOWER = 54;
    static constexpr int CELL_PIXELS = 60;
    static constexpr float T = 0.2f;
    static constexpr float ARM_RETRACT_HORIZONTAL = 0.05f;
    static constexpr float ARM_RETRACT_VERTICAL = 0.05f;
    static constexpr int BLOSSOM_TEXTURES = 3;

    // Sides, in the order of the flags, the arms and the connection table.
    enum eSide { LEFT = 0, UP = 1, RIGHT = 2, DOWN = 3 };
    // Kinds.
    static constexpr int EMPTY = -1;
    static constexpr int STRAIGHT = 0;
    static constexpr int CORNER = 1;
    static constexpr int T_PIECE = 2;
    static constexpr int END = 3;
    static constexpr int KINDS = 4;
    static constexpr int SOURCE_UPPER_KIND = 5;
    static constexpr int SOURCE_LOWER_KIND = 6;

    // Components of the scene menu; i is a cell index.
    static constexpr int LIT_FIRST = 300;      // 300 + i
    static constexpr int BASE_FIRST = 500;     // 500 + i, ends only
    static constexpr int BLOOM_FIRST = 600;    // 600 + i, ends only
    static constexpr int BLOSSOM_FIRST = 700;  // 700 + i, ends only
    static constexpr int BACKGROUND_FIRST = 1000;
    static constexpr int ARM_FIRST = 2000;     // right, left, down, up
    static constexpr int SOURCE_HOTSPOT = 3000;
    static constexpr int LADYBUG = 3500;
    static constexpr int SPARKS = 3333;
    static constexpr int GLOW = 9000;

    struct cGridCell {
        std::array<int, 4> flags{};  // open towards left, up, right, down
        int kind = EMPTY;
        int rotation = 0;
        iGUIComponent* picture = nullptr;  // the unlit tile
        float x = 0.0f, y = 0.0f;          // centre
        int litBefore = 0;
        int lit = 0;
        unsigned char visited = 0;
    };

    // The grid as the game record keeps it: the level, the non-empty cells with their rotations, the
    // arm states (empty when the record holds no valid four).
    struct GridRecord {
        int level = -1;  // -1: no valid record
        std::vector<std::array<int, 2>> cells;  // cell index 0-89, rotation 0-3
        std::vector<int> arms;
    };
    // Reads activeItems ([level, cells...]), originalActiveItems ([0, rotations...]) and foundHints
    // (four arm states). A level outside 0-4 makes the whole record unusable; a cell outside 0-89 or a
    // rotation outside 0-3 drops that entry; arm states other than four 0/1 values are ignored. Each
    // refusal is reported.
    static GridRecord DecodeGrid(const cGameProgress& record);
    static void EncodeGrid(cGameProgress& record, const GridRecord& grid);

    static const int kConnections[KINDS][4][4];

    cChapter3Game4();
    ~cChapter3Game4() override;

    // Reads the grid file's section of the level and builds it. Public for the tests of the reader.
    bool ReadGridFile(int level);
    void ResetGrid();
    void UpdateConnections();
    void UpdateSourceArms(int mode);
    void ScheduleConnectionCheck(int mode);

    const cGridCell& GetCell(int i) const { return m_cells[static_cast<size_t>(i)]; }
    int GetArm(int side) const { return m_arms[static_cast<size_t>(side)]; }
    int GetLevel() const { return m_level; }
    int GetUnlitEnds() const { return m_unlitEnds; }
    D3DXVECTOR2 CellCentre(int i) const;

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UnloadScene() override;

private:
    void LoadLevel(int level);
    void RestoreGridState();
    void SaveGridState();
    void BuildTiles();
    void BuildSource();
    void Visit(int row, int column, int fromSide);
    void Turn(iGUIComponent* picture);
    void ToggleSource();
    void CopyArms();
    void PlaceArm(int arm, bool animate);
    void ShowLit(int i, bool lit, bool* soundStarted);
    void Sparks();
    void FlowerClicked(iGUIComponent* flower);
    // The component whose animator finished gets its input back.
    void EnableAnimated(const void* animator);
    void Solved();
    void PostCounter(bool crossFade);
    void StartWalk(int step);

    std::array<int, 4> m_arms{0, 0, 1, 1};
    int m_toggles = 0;
    std::array<cTexture*, BLOSSOM_TEXTURES> m_blossoms{};
    int m_level = 0;
    int m_unlitEnds = 0;
    int m_shownUnlitEnds = 0;
    bool m_built = false;
    std::array<cGridCell, CELLS> m_cells{};
};

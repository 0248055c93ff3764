// The line-tile puzzle on the scene harness: the grid file's reader as a table (sections, case, the
// end line, the row digit, the source's arms, repeats, defaults, a missing file or section), the
// connection table, the flood (both sides must open, a break switches off what lies beyond), the
// source's arms, every level of the sample grid solved by clicks, the grid kept in the game record and
// restored (hostile records included), and the scene leaving nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game4.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using Lines = cChapter3Game4;

// The scene's own menu; Click(MENU, i) addresses tile i by its cell index, and Part(i) is that
// tile's picture.
constexpr int MENU = MENU_CHAPTER3_GAME4;
constexpr int C = CHAPTER3_INDEX;
constexpr int G = CHAPTER3_GAME4_INDEX;
// The module name that Errors() counts reports under; each report is looked up by this name and a
// numeric key.
const char kModule[] = "cChapter3Game4";
// Stored under the key "ch2game3task0" in SetUp, so the task panel has a text to show when the
// scene enters.
const wchar_t kTaskText[] = L"Light every flower";

// The sample set's grid file, and the clicks that solve each of its levels.
const wchar_t kSampleGrid[] =
    L"level=0\n64=00\n74=30\n55=33\nlevel=end\nlevel=1\n44=11\n44=01\n44=20\n44=30\n34=30\n53=31\nlevel=end\n"
    L"level=2\n64=10\n65=30\nlevel=end\nlevel=3\n64=20\n63=31\n65=31\nlevel=end\nlevel=4\n55=01\n56=30\nlevel=end\n";
// Clicks per level, traced from kSampleGrid with each click adding one to the rotation modulo 4.
// Level 0: 64 goes 0→1, 74 goes 0→1, and 55 goes 3→0→1→2. Level 2: 64 goes 0→1 and 65 goes 0→2.
// The last click of each list is the one that solves the level.
const std::vector<int> kSolutions[Lines::LEVELS] = {
    {64, 74, 55, 55, 55}, {34, 34, 34, 53, 53, 53}, {64, 65, 65}, {64, 64, 63, 63, 63, 65}, {55, 56, 56}};
// The end cells lit once each solution is done, in ascending index order to match LitEnds(). They
// are exactly the cells whose kind digit is 3 in kSampleGrid.
const std::vector<int> kEnds[Lines::LEVELS] = {{55, 74}, {34, 53}, {65}, {63, 65}, {56}};

// Runs the puzzle as its chapter does: chapter 3, the game-4 menu and the game-4 progress record.
class Chapter3Game4Test : public cChapterSceneTest {
protected:
    Chapter3Game4Test() : cChapterSceneTest(C, MENU, G) {}

    // Hides the tutorial and writes the sample grid before any test enters, so every entry reads a
    // known file unless a test rewrites it.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2game3task0", kTaskText}}}));
        profile->skipTutorial = true;
        ASSERT_TRUE(WriteGrid(kSampleGrid));
    }
    // Leaves while the scene object still exists, then destroys it, then tears down the harness.
    void TearDown() override {
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }
    // The scene reads its grid from data/misc/grids under the test directory; create_directories
    // makes the folder first so the write can succeed on a fresh directory.
    bool WriteGrid(const std::wstring& text) {
        std::filesystem::create_directories(m_dir / "data" / "misc");
        return twtools::WriteUnitTextFile((m_dir / "data" / "misc" / "grids").string(), text);
    }
    // The record names the level (cell 0 is empty in every level, so nothing else is restored).
    void ChooseLevel(int level) {
        // activeItems pairs with originalActiveItems index by index: entry 0 is the level, and
        // every later entry is a cell with its rotation. Cell 0 with rotation 0 is the placeholder
        // that gives the record its minimum length of two.
        Rec().activeItems = {level, 0};
        Rec().originalActiveItems = {0, 0};
        // foundHints holds the source's four arms; clearing it keeps the file's arms.
        Rec().foundHints.clear();
    }
    ::testing::AssertionResult EnterLines() {
        // Each entry uses a fresh scene instance, so the level and rotations come only from the
        // record and the file, never from a previous visit.
        cSceneHarness::Leave();
        scene = std::make_unique<Lines>();
        return Enter(*scene, CART_CHAPTER3_GAME4);
    }
    // A click on the tile, then the turn and the check after it.
    void TurnTile(int i) {
        ASSERT_TRUE(Click(MENU, i)) << i;
        Frames(30);
    }
    // Ascending index order, so the result can be compared directly with kEnds.
    std::vector<int> LitEnds() const {
        std::vector<int> lit;
        for (int i = 0; i < Lines::CELLS; ++i)
            if (scene->GetCell(i).kind == Lines::END && scene->GetCell(i).lit) lit.push_back(i);
        return lit;
    }

    std::unique_ptr<Lines> scene;
};

// ---------------------------------------------------------------------------------------------
// The grid file

struct CellExpect {
    int index;
    int kind;
    int rotation;
};
// A grid line reads "RC=KR": row and column digits give the index (row × 10 + column), then kind
// and rotation. Lines for cell 44 instead set arm number K to value R. arms defaults to {0, 0, 1,
// 1}.
struct ReaderCase {
    const char* name;
    std::wstring file;
    int level;
    bool read;
    std::vector<CellExpect> cells;  // every other cell stays empty
    std::vector<int> arms;          // left, up, right, down
    int errorLine;                  // 0: no report
};
const ReaderCase kReaderCases[] = {
    {"OwnSectionOnly", L"level=0\n10=00\nlevel=end\nlevel=1\n20=11\nlevel=end\n", 1, true, {{20, 1, 1}}, {0, 0, 1, 1}, 0},
    {"NamesWithoutCase", L"LEVEL=2\n31=32\n32=2\nLevel=END\n33=00\n", 2, true, {{31, 3, 2}, {32, 2, 0}}, {0, 0, 1, 1}, 0},
    {"OtherCharactersCountAsZero", L"level=3\nx5=1y\nlevel=end\n", 3, true, {{5, 1, 0}}, {0, 0, 1, 1}, 0},
    {"TheLastLineWins", L"level=0\n12=01\n12=33\nlevel=end\n", 0, true, {{12, 3, 3}}, {0, 0, 1, 1}, 0},
    {"SourceArms", L"level=0\n44=01\n44=11\n44=20\n44=30\nlevel=end\n", 0, true, {}, {1, 1, 0, 0}, 0},
    {"AnArmAbove3IsSkipped", L"level=0\n44=41\n44=01\n13=00\nlevel=end\n", 0, true, {{13, 0, 0}}, {1, 0, 1, 1}, 447},
    {"ARowAbove8AbandonsTheLevel", L"level=0\n13=00\n95=00\nlevel=end\n", 0, false, {}, {0, 0, 1, 1}, 430},
    {"AMissingSectionIsEmpty", L"level=0\n13=00\nlevel=end\n", 4, true, {}, {0, 0, 1, 1}, 0},
    // The file reader opens no file without a unit: an empty file is reported as a missing one.
    {"AnEmptyFile", L"", 0, false, {}, {0, 0, 1, 1}, 391},
    {"CrLfLines", L"level=1\r\n21=12\r\nlevel=end\r\n", 1, true, {{21, 1, 2}}, {0, 0, 1, 1}, 0},
    // Beyond the tables: a rotation digit turns on round, a kind beyond them stays empty, and the
    // source's cells cannot be overwritten by a tile.
    {"RotationAbove3TurnsOn", L"level=0\n13=07\nlevel=end\n", 0, true, {{13, 0, 3}}, {0, 0, 1, 1}, 0},
    {"KindAbove3IsEmpty", L"level=0\n13=40\n14=90\nlevel=end\n", 0, true, {}, {0, 0, 1, 1}, 0},
    {"SourceCellsKeepTheSource", L"level=0\n54=00\n44=21\nlevel=end\n", 0, true, {}, {0, 0, 1, 1}, 0},
};

TEST_F(Chapter3Game4Test, TheGridFileIsReadAsTheTableSays) {
    ChooseLevel(0);
    ASSERT_TRUE(EnterLines());
    for (const ReaderCase& c : kReaderCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteGrid(c.file));
        // Reports pile up across cases, so the count is taken before each read; each reporting
        // case must add exactly one.
        const int errors = c.errorLine ? Errors(kModule, c.errorLine) : 0;
        // Clears the cells and arms left by the previous case, so every unlisted cell can be
        // expected empty.
        scene->ResetGrid();
        // read is false only where the read gives up: a row digit above 8, or an empty (hence
        // missing) file.
        EXPECT_EQ(scene->ReadGridFile(c.level), c.read);
        for (int i = 0; i < Lines::CELLS; ++i) {
            int kind = Lines::EMPTY, rotation = 0;
            for (const CellExpect& e : c.cells)
                if (e.index == i) kind = e.kind, rotation = e.rotation;
            EXPECT_EQ(scene->GetCell(i).kind, kind) << i;
            // An empty cell's rotation is not checked.
            if (kind != Lines::EMPTY) {
                EXPECT_EQ(scene->GetCell(i).rotation, rotation) << i;
            }
        }
        // The arms are checked after every case. Cases that do not touch cell 44 keep the default
        // right-and-down pair.
        for (int side = 0; side < 4; ++side) EXPECT_EQ(scene->GetArm(side), c.arms[static_cast<size_t>(side)]) << side;
        if (c.errorLine) {
            EXPECT_EQ(Errors(kModule, c.errorLine), errors + 1);
        }
    }
}

TEST_F(Chapter3Game4Test, AMissingGridFileBuildsNothingAndIsReported) {
    // Without the file, entering level 2 must build no tile picture at 64 and never report the
    // puzzle solved.
    std::filesystem::remove(m_dir / "data" / "misc" / "grids");
    ChooseLevel(2);
    ASSERT_TRUE(EnterLines());
    EXPECT_EQ(Errors(kModule, 391), 1);
    EXPECT_EQ(Part(64), nullptr);
    EXPECT_EQ(Count(EV_LINE_SOLVED), 0);
}

TEST_F(Chapter3Game4Test, AGridWithoutEndsIsSolvedAtItsFirstCheck) {
    // Only a kind-0 tile and no end: zero unlit ends, so the first check after entry completes the
    // game.
    ASSERT_TRUE(WriteGrid(L"level=4\n55=00\nlevel=end\n"));
    ChooseLevel(4);
    ASSERT_TRUE(EnterLines());
    Frames(5);
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
}

// ---------------------------------------------------------------------------------------------
// Tiles, flood and arms

TEST_F(Chapter3Game4Test, EachKindTurnsCounterClockwiseThroughFourOrientations) {
    // Openings left, up, right, down: a turn takes right to up, up to left, left to down, down to right.
    for (int kind = 0; kind < Lines::KINDS; ++kind) {
        // Rotation 3 wraps to (3 + 1) % 4 = 0, so four turns bring every kind back to where it
        // started.
        for (int rotation = 0; rotation < 4; ++rotation) {
            const int* now = Lines::kConnections[kind][rotation];
            const int* next = Lines::kConnections[kind][(rotation + 1) % 4];
            EXPECT_EQ(next[Lines::UP], now[Lines::RIGHT]) << kind << " " << rotation;
            EXPECT_EQ(next[Lines::LEFT], now[Lines::UP]) << kind << " " << rotation;
            EXPECT_EQ(next[Lines::DOWN], now[Lines::LEFT]) << kind << " " << rotation;
            EXPECT_EQ(next[Lines::RIGHT], now[Lines::DOWN]) << kind << " " << rotation;
        }
    }
}

TEST_F(Chapter3Game4Test, AClickTurnsTheTileOnceAndASecondClickWhileItTurnsDoesNothing) {
    ChooseLevel(0);
    ASSERT_TRUE(EnterLines());
    // Cell 55 is read as "55=33": kind 3 and rotation 3, so a single click wraps it to 0.
    ASSERT_EQ(scene->GetCell(55).rotation, 3);
    ASSERT_TRUE(Click(MENU, 55));
    EXPECT_EQ(scene->GetCell(55).rotation, 0);
    // The tile is disabled while it turns; this is what swallows the second click.
    EXPECT_FALSE(Part(55)->IsEnabled());
    // The pointer still on the tile: a click within the turn's 0.2 s is lost.
    ASSERT_TRUE(Click(MENU, 55));
    EXPECT_EQ(scene->GetCell(55).rotation, 0);
    Frames(30);
    EXPECT_TRUE(Part(55)->IsEnabled());
    // From rotation 3 the picture turned on to 2 pi: the same look as 0, the same direction.
    EXPECT_NEAR(Part(55)->GetRotation(), 4.0f * 1.5707963f, 0.01f);
    const int* open = Lines::kConnections[Lines::END][0];
    for (int side = 0; side < 4; ++side) EXPECT_EQ(scene->GetCell(55).flags[static_cast<size_t>(side)], open[side]);
}

TEST_F(Chapter3Game4Test, ABreakSwitchesOffEverythingBeyondItAndTheCounterCrossFades) {
    ChooseLevel(0);
    ASSERT_TRUE(EnterLines());
    // Level 0 has two ends, 55 and 74, and both start dark.
    EXPECT_EQ(scene->GetUnlitEnds(), 2);
    ASSERT_NO_FATAL_FAILURE(TurnTile(64));
    ASSERT_NO_FATAL_FAILURE(TurnTile(74));
    // After 64 and 74 each turn once, only 74 receives the flow; 55 still needs three more clicks.
    EXPECT_EQ(LitEnds(), (std::vector<int>{74}));
    EXPECT_TRUE(scene->GetCell(64).lit);
    EXPECT_EQ(scene->GetUnlitEnds(), 1);
    Frames(20);  // the lit picture's fade runs T after the check
    EXPECT_NEAR(Part(Lines::LIT_FIRST + 74)->GetAlpha(), 1.0f, 0.01f);
    // A change in lit ends rebuilds the task panel's counter.
    EXPECT_GE(RecordedCountWithParam(EV_TASK_PANEL_BUILD, TASK_PANEL_COUNTER), 1);
    // The straight turned across: the end below it goes dark and its flower closes.
    ASSERT_NO_FATAL_FAILURE(TurnTile(64));
    EXPECT_TRUE(LitEnds().empty());
    EXPECT_FALSE(scene->GetCell(64).lit);
    Frames(30);
    EXPECT_NEAR(Part(Lines::LIT_FIRST + 74)->GetAlpha(), 0.0f, 0.01f);
    EXPECT_NEAR(Part(Lines::BLOSSOM_FIRST + 74)->GetAlpha(), 0.0f, 0.01f);
    EXPECT_EQ(scene->GetUnlitEnds(), 2);
}

TEST_F(Chapter3Game4Test, TheSourceSwingsTheHorizontalPairFirstAndFourClicksComeBack) {
    ChooseLevel(2);
    ASSERT_TRUE(EnterLines());
    struct Step {
        std::vector<int> arms;  // left, up, right, down after the click
    };
    // Starting from the default {0, 0, 1, 1}, the swings alternate. Odd clicks trade right for
    // left or left for right, and even clicks trade down for up or up for down, so the fourth
    // click restores the start.
    const Step steps[] = {{{1, 0, 0, 1}}, {{1, 1, 0, 0}}, {{0, 1, 1, 0}}, {{0, 0, 1, 1}}};
    for (const Step& step : steps) {
        ASSERT_TRUE(Click(MENU, Lines::SOURCE_HOTSPOT));
        Frames(30);
        for (int side = 0; side < 4; ++side) EXPECT_EQ(scene->GetArm(side), step.arms[static_cast<size_t>(side)]) << side;
        // The source cells carry the arms: the upper only upwards, the lower the other three.
        EXPECT_EQ(scene->GetCell(44).flags[Lines::UP], step.arms[Lines::UP]);
        EXPECT_EQ(scene->GetCell(54).flags[Lines::UP], 0);
        EXPECT_EQ(scene->GetCell(54).flags[Lines::DOWN], step.arms[Lines::DOWN]);
        // The arms are written to the record's foundHints after every swing.
        EXPECT_EQ(Rec().foundHints, step.arms);
    }
    // The retracted right arm stands 0.05 left of the lower cell's centre.
    ASSERT_TRUE(Click(MENU, Lines::SOURCE_HOTSPOT));
    Frames(30);
    EXPECT_NEAR(Part(Lines::ARM_FIRST)->GetCenter().x, scene->GetCell(54).x - 0.05f, 0.001f);
}

TEST_F(Chapter3Game4Test, ARetractedArmLeadsNowhere) {
    ChooseLevel(2);
    ASSERT_TRUE(EnterLines());
    // Turning 64 from rotation 0 to 1 connects it to the down arm below source cell 54, which
    // lights it.
    ASSERT_NO_FATAL_FAILURE(TurnTile(64));
    ASSERT_TRUE(scene->GetCell(64).lit);
    ASSERT_EQ(scene->GetUnlitEnds(), 1);
    // The horizontal pair, then the vertical pair (the down arm retracts): the corner goes dark.
    ASSERT_TRUE(Click(MENU, Lines::SOURCE_HOTSPOT));
    Frames(30);
    ASSERT_TRUE(Click(MENU, Lines::SOURCE_HOTSPOT));
    Frames(30);
    // With the down arm retracted, 64 has no lit neighbour opening toward it, so the flood leaves
    // it dark.
    EXPECT_EQ(scene->GetArm(Lines::DOWN), 0);
    EXPECT_FALSE(scene->GetCell(64).lit);
}

// Every level of the sample grid, solved by its clicks: completed, the finale, the skip's posts.
TEST_F(Chapter3Game4Test, EveryLevelOfTheSampleGridIsSolvedByItsClicks) {
    for (int level = 0; level < Lines::LEVELS; ++level) {
        SCOPED_TRACE(level);
        // An empty record for each level, so the completion of the previous iteration does not
        // satisfy the check at the next one.
        Rec() = cGameProgress{};
        ChooseLevel(level);
        ASSERT_TRUE(EnterLines());
        ASSERT_EQ(scene->GetLevel(), level);
        EXPECT_EQ(scene->GetUnlitEnds(), static_cast<int>(kEnds[level].size()));
        EXPECT_FALSE(profile->IsGameCompleted(C, G));
        const std::vector<int> solution = kSolutions[level];
        for (size_t k = 0; k + 1 < solution.size(); ++k) ASSERT_NO_FATAL_FAILURE(TurnTile(solution[k]));
        EXPECT_FALSE(profile->IsGameCompleted(C, G));
        // Only events posted from the solving click on are checked for order.
        const size_t from = g_recorded.size();
        ASSERT_NO_FATAL_FAILURE(TurnTile(solution.back()));
        EXPECT_EQ(LitEnds(), kEnds[level]);
        EXPECT_TRUE(profile->IsGameCompleted(C, G));
        EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
        // After the finale, the scene posts the skip event by itself within 150 frames.
        ASSERT_TRUE(WaitForEvent(EV_PUZZLE_SKIPPED, 150));
        Frames(3);
        // The save comes before the finale ends, and again after the stage-complete post.
        EXPECT_TRUE(RecordedInOrder({{EV_SAVE_ALL, ANY, -1}, {EV_LINE_FINALE_DONE}, {EV_PUZZLE_SKIPPED},
                                     {EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1},
                                     {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}},
                                    from));
        EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
        // The check that solved it wrote the solved grid again.
        EXPECT_EQ(Rec().activeItems.front(), level);
    }
}

TEST_F(Chapter3Game4Test, TheSourceGlowRunsAndDrawsEachParticleTwice) {
    // No record is chosen here, so the level is drawn; the glow does not depend on which level.
    ASSERT_TRUE(EnterLines());
    EXPECT_TRUE(Running(Lines::GLOW));
    Frames(60);
    const auto* glow = dynamic_cast<const iParticleEmitter*>(Part(Lines::GLOW));
    ASSERT_NE(glow, nullptr);
    ASSERT_GT(glow->GetParticleCount(), 0);
    // Each live particle is queued twice per draw.
    EXPECT_EQ(glow->GetQueuedCount(), 2 * glow->GetParticleCount());
}

TEST_F(Chapter3Game4Test, TheLeaveGoesToTheHubOnlyWhenBothLaterGamesAreDone) {
    ChooseLevel(0);
    ASSERT_TRUE(EnterLines());
    // Only game 4's completion is set afterwards, and the leave goes to the other destination
    // before both games 4 and 5 are done.
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER3_TO_ISS, 200));
    profile->SetGameCompleted(C, CHAPTER3_GAME4_INDEX);
    profile->SetGameCompleted(C, CHAPTER3_GAME5_INDEX);
    ASSERT_TRUE(EnterLines());
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_CHAPTER3_TO_HUB, 200));
}

// ---------------------------------------------------------------------------------------------
// The game record

TEST_F(Chapter3Game4Test, AVisitGoesOnWhereTheLastStopped) {
    ChooseLevel(3);
    ASSERT_TRUE(EnterLines());
    // Level 3: 64 goes 0→1, 65 goes 1→2, and one swing from the defaults gives {1, 0, 0, 1}.
    ASSERT_NO_FATAL_FAILURE(TurnTile(64));
    ASSERT_NO_FATAL_FAILURE(TurnTile(65));
    ASSERT_TRUE(Click(MENU, Lines::SOURCE_HOTSPOT));
    Frames(30);
    // The record lists the level, then the source cells 44 and 54, then every tile, each paired
    // with its rotation. Cell 63 keeps the file's rotation 1.
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{3, 44, 54, 63, 64, 65}));
    EXPECT_EQ(Rec().originalActiveItems, (std::vector<int>{0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(Rec().foundHints, (std::vector<int>{1, 0, 0, 1}));
    ASSERT_TRUE(EnterLines());
    EXPECT_EQ(scene->GetLevel(), 3);
    EXPECT_EQ(scene->GetCell(64).rotation, 1);
    EXPECT_EQ(scene->GetCell(65).rotation, 2);
    EXPECT_EQ(scene->GetCell(63).rotation, 1);
    EXPECT_EQ(scene->GetArm(Lines::LEFT), 1);
    EXPECT_EQ(scene->GetArm(Lines::RIGHT), 0);
    // Restoring includes the flood: 65 is lit again on entry without any click.
    EXPECT_EQ(LitEnds(), (std::vector<int>{65}));
    EXPECT_EQ(scene->GetUnlitEnds(), 1);
    // A restored tile's picture starts at rotation × π/2, with no turn played.
    EXPECT_NEAR(Part(64)->GetRotation(), 1.5707963f, 0.001f);
}

TEST_F(Chapter3Game4Test, WithoutARecordTheLevelIsDrawn) {
    std::vector<bool> seen(Lines::LEVELS, false);
    // Thirty seeds with an empty record must between them draw every level at least once.
    for (unsigned s = 1; s <= 30; ++s) {
        Rec() = cGameProgress{};
        srand(s);
        ASSERT_TRUE(EnterLines());
        ASSERT_GE(scene->GetLevel(), 0);
        ASSERT_LT(scene->GetLevel(), Lines::LEVELS);
        seen[static_cast<size_t>(scene->GetLevel())] = true;
    }
    for (int level = 0; level < Lines::LEVELS; ++level) EXPECT_TRUE(seen[static_cast<size_t>(level)]) << level;
}

struct DecodeCase {
    const char* name;
    std::vector<int> cells;
    std::vector<int> rotations;
    std::vector<int> arms;
    int level;
    // The cells kept after decoding, as {cell, rotation} pairs, with the level entry left out.
    std::vector<std::array<int, 2>> kept;
    // Empty when the arms were dropped, so the file's arms apply.
    std::vector<int> keptArms;
    int errorLine;
};
const DecodeCase kDecodeCases[] = {
    {"Valid", {2, 44, 64}, {0, 0, 3}, {1, 0, 1, 0}, 2, {{44, 0}, {64, 3}}, {1, 0, 1, 0}, 0},
    {"TooShortIsNoRecord", {2}, {0}, {}, -1, {}, {}, 0},
    {"LevelOutOfRange", {7, 44}, {0, 0}, {}, -1, {}, {}, 702},
    {"NegativeLevel", {-1, 44}, {0, 0}, {}, -1, {}, {}, 702},
    {"CellOutOfRange", {1, 90, -3, 12}, {0, 1, 1, 2}, {}, 1, {{12, 2}}, {}, 709},
    {"RotationOutOfRange", {1, 12, 13}, {0, 4, -1}, {}, 1, {}, {}, 709},
    {"RotationsMissing", {1, 12, 13}, {0, 1}, {}, 1, {{12, 1}}, {}, 709},
    {"ArmsNotFour", {1, 12}, {0, 1}, {1, 1, 1}, 1, {{12, 1}}, {}, 716},
    {"ArmsNotBinary", {1, 12}, {0, 1}, {1, 2, 0, 0}, 1, {{12, 1}}, {}, 716},
};

TEST_F(Chapter3Game4Test, TheGridCodecDropsWhatDoesNotFit) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        cGameProgress record{};
        record.activeItems = c.cells;
        record.originalActiveItems = c.rotations;
        record.foundHints = c.arms;
        const int errors = c.errorLine ? Errors(kModule, c.errorLine) : 0;
        const Lines::GridRecord grid = Lines::DecodeGrid(record);
        EXPECT_EQ(grid.level, c.level);
        // Cells and arms are only compared when the level itself was accepted.
        if (c.level >= 0) {
            EXPECT_EQ(grid.cells, c.kept);
            EXPECT_EQ(grid.arms, c.keptArms);
        }
        if (c.errorLine) {
            EXPECT_GT(Errors(kModule, c.errorLine), errors);
        }
        // What is kept writes back as it was read.
        if (c.level >= 0 && c.errorLine == 0) {
            cGameProgress back{};
            Lines::EncodeGrid(back, grid);
            EXPECT_EQ(back.activeItems, c.cells);
            EXPECT_EQ(back.originalActiveItems, c.rotations);
            EXPECT_EQ(back.foundHints, c.arms);
        }
    }
}

TEST_F(Chapter3Game4Test, AHostileRecordStillGivesAPlayableLevel) {
    // Cells 9999 and -5, rotation 77 and five arms do not fit, so level 1 keeps the file's
    // rotations and arms and stays solvable by kSolutions[1].
    Rec().activeItems = {1, 34, 9999, -5, 53};
    Rec().originalActiveItems = {0, 77, 2, 1};
    Rec().foundHints = {5, 5, 5, 5, 5};
    ASSERT_TRUE(EnterLines());
    EXPECT_EQ(scene->GetLevel(), 1);
    // Only cell 53's entry fits (34's rotation 77 does not): the file's arms and other rotations stay.
    EXPECT_EQ(scene->GetCell(34).rotation, 0);
    EXPECT_EQ(scene->GetCell(53).rotation, 1);
    // The file's level-1 arms are {1, 1, 0, 0}; the five-entry arm list in the record is ignored.
    EXPECT_EQ(scene->GetArm(Lines::UP), 1);
    for (int i : kSolutions[1]) ASSERT_NO_FATAL_FAILURE(TurnTile(i));
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
}

// ---------------------------------------------------------------------------------------------
// Leaving

class Chapter3Game4LeavesNothing : public cSceneLeaveTest, public ::testing::WithParamInterface<eHud> {
protected:
    // Runs every leave test once with each HUD kind.
    Chapter3Game4LeavesNothing() { hud = GetParam(); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2game3task0", kTaskText}}}));
        profile->skipTutorial = true;
        std::filesystem::create_directories(m_dir / "data" / "misc");
        ASSERT_TRUE(twtools::WriteUnitTextFile((m_dir / "data" / "misc" / "grids").string(), kSampleGrid));
        // The same placeholder record that ChooseLevel writes, so entry starts at level 0.
        Record(C, G).activeItems = {0, 0};
        Record(C, G).originalActiveItems = {0, 0};
        scene = std::make_unique<Lines>();
    }
    void TearDown() override {
        Leave();
        scene.reset();
        cSceneLeaveTest::TearDown();
    }
    std::unique_ptr<Lines> scene;
};

// Unregistering a scene that never entered must have no effect.
TEST_P(Chapter3Game4LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter3Game4LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_GAME4));
    // A turn and a swing under way, the ladybug walking.
    ASSERT_TRUE(Click(MENU, 64));
    ASSERT_TRUE(Click(MENU, Lines::SOURCE_HOTSPOT));
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    const int menusOfScene[] = {MENU};
    LeaveAsASwitchDoes(menusOfScene);
    ExpectNothingLeft(menus, menusOfScene, scene->GetDesc().sounds);
}

TEST_P(Chapter3Game4LeavesNothing, EnteredAgainAHostileRecordChangesNothingItCannotUse) {
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_GAME4));
    // The record is corrupted between the two visits. The second entry must still pick a level in
    // range, keep every arm at 0 or 1, and show the menu.
    MakeHostile(Record(C, G));
    Leave();
    scene = std::make_unique<Lines>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_GAME4));
    Frames(5);
    EXPECT_GE(scene->GetLevel(), 0);
    EXPECT_LT(scene->GetLevel(), Lines::LEVELS);
    for (int side = 0; side < 4; ++side) EXPECT_TRUE(scene->GetArm(side) == 0 || scene->GetArm(side) == 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU));
}

// Each instantiation is named after its HUD.
INSTANTIATE_TEST_SUITE_P(Scenes, Chapter3Game4LeavesNothing, ::testing::Values(eHud::STAND_IN, eHud::REAL),
                         [](const ::testing::TestParamInfo<eHud>& info) { return std::string(HudName(info.param)); });

}  // namespace

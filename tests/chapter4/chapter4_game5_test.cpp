// The bone-squares puzzle on the scene harness: the square rules as a table, every task solvable (and
// the 8-and-2 task in exactly five ways), solving by clicks with the win sequence to its completion, a
// right figure with a loose bone, the refused extra click, the undo and when it is refused, the knots
// vanishing and coming back, the skip, the task history in the record, the exits, and the scene
// leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game5.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using Bones = cChapter4Game5;

// Short aliases used throughout: MENU is the scene's own GUI menu, the target of clicks and enable
// checks; C and G pick the chapter and stage whose record the tests read, and G is the param
// expected on EV_STAGE_STARTED and EV_STAGE_COMPLETE.
constexpr int MENU = MENU_CHAPTER4_GAME5;
constexpr int C = CHAPTER4_INDEX;
constexpr int G = CHAPTER4_GAME5_INDEX;

// The ten tasks: take away so many bones that so many squares are left.
struct TaskRow {
    int removals;
    int squares;
};
// Indexed by variant: after task v is drawn, GetRequiredRemovals and GetTargetSquares must return
// kTasks[v], and the counter starts at its removals. For example, variant 4 asks for 8 bones taken
// and 2 squares left.
constexpr TaskRow kTasks[] = {{6, 3}, {6, 5}, {8, 3}, {8, 4}, {8, 2}, {5, 5}, {10, 3}, {9, 3}, {7, 4}, {7, 5}};
// Derived from the table, so the loops over tasks and the range checks on drawn variants follow
// any change to its length.
constexpr int kTaskCount = static_cast<int>(std::size(kTasks));

// ---------------------------------------------------------------------------------------------
// The rules

struct FigureCase {
    const char* name;
    // Bone indices removed from the full grid before the figure is judged.
    std::vector<int> taken;
    int squares;
    // The expected result of AllBonesInSquaresOf: true when every remaining bone is a side of some
    // counted square.
    bool noLooseBone;
};
// The full grid has 24 bones and 14 squares. FrameAndCentre and FiveOfFive are the same sets that
// kSolves clicks through. NothingLeft removes all 24 bones and expects 0 squares with no loose
// bone, so an empty figure counts as having none.
const FigureCase kFigures[] = {
    {"FullGrid", {}, 14, true},
    {"WithoutBone4", {4}, 11, true},
    {"WithoutBone11", {11}, 10, true},
    {"FrameAndCentre", {4, 5, 7, 9, 14, 16, 18, 19}, 2, true},
    {"FiveOfFive", {0, 3, 5, 8, 22}, 5, true},
    {"ThreeWithLooseBones", {0, 1, 2, 3, 7, 18}, 3, false},
    {"NothingLeft", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 0, true},
};

TEST(Chapter4Game5Rules, SquaresAndLooseBonesAsTheTableSays) {
    for (const FigureCase& c : kFigures) {
        SCOPED_TRACE(c.name);
        // The presence array is indexed by bone number. It starts all true and only the taken
        // bones are cleared.
        Bones::Presence present;
        present.fill(true);
        for (int b : c.taken) present[static_cast<size_t>(b)] = false;
        EXPECT_EQ(Bones::CountSquaresOf(present), c.squares);
        EXPECT_EQ(Bones::AllBonesInSquaresOf(present), c.noLooseBone);
    }
}

// Every way to take exactly N bones that leaves M squares and no loose bone.
int CountSolutions(int removals, int squares) {
    int solutions = 0;
    // Enumerates every subset of the bones as a bitmask, with bit b set meaning bone b is taken.
    // For 24 bones that is 2^24 masks, and 1u << 24 still fits in an unsigned.
    for (unsigned mask = 0; mask < (1u << Bones::BONES); ++mask) {
        // __builtin_popcount is a GCC/Clang builtin. Only masks with exactly the task's number of
        // removals go on to be judged.
        if (__builtin_popcount(mask) != removals) continue;
        Bones::Presence present;
        // The presence array is the complement of the mask: a set bit means the bone is absent.
        for (int b = 0; b < Bones::BONES; ++b) present[static_cast<size_t>(b)] = !(mask & (1u << b));
        // A mask counts only when both rules hold: the square count matches and no bone is left
        // loose.
        if (Bones::CountSquaresOf(present) == squares && Bones::AllBonesInSquaresOf(present)) ++solutions;
    }
    return solutions;
}

TEST(Chapter4Game5Rules, EveryTaskCanBeSolvedAndTheEightAndTwoTaskInFiveWays) {
    for (int v = 0; v < kTaskCount; ++v) {
        SCOPED_TRACE(v);
        const TaskRow& task = kTasks[v];
        const int solutions = CountSolutions(task.removals, task.squares);
        EXPECT_GE(solutions, 1);
        // Index 4 is the {8, 2} task, the only one whose number of solutions is pinned down
        // exactly.
        if (v == 4) {
            EXPECT_EQ(solutions, 5);
        }
    }
}

TEST(Chapter4Game5Rules, EachKnotTiesTheBonesThatMeetAtItsPoint) {
    // Every inner lattice point joins four bones, every edge point three; each bone ends at two
    // points, so the knots (no corners) hold each bone once or twice.
    std::vector<int> ends(Bones::BONES, 0);
    // Rows of kKnotBones are padded with negative entries, so only indices b >= 0 are counted as
    // tied bones.
    for (const auto& knot : Bones::kKnotBones) {
        int held = 0;
        for (int b : knot)
            if (b >= 0) {
                ++ends[static_cast<size_t>(b)];
                ++held;
            }
        EXPECT_GE(held, 3);
    }
    for (int b = 0; b < Bones::BONES; ++b) {
        // These eight bones have one end at a corner of the grid. Corners carry no knot, so these
        // bones are held by exactly one knot and every other bone by two.
        const bool atCorner = b == 0 || b == 2 || b == 3 || b == 6 || b == 17 || b == 20 || b == 21 || b == 23;
        EXPECT_EQ(ends[static_cast<size_t>(b)], atCorner ? 1 : 2) << b;
    }
}

// ---------------------------------------------------------------------------------------------
// The scene

class Chapter4Game5Test : public cChapterSceneTest {
protected:
    // Hands the chapter, the scene menu and the stage index to the shared chapter-scene base.
    Chapter4Game5Test() : cChapterSceneTest(C, MENU, G) {}

    // The texts are written before the scene is entered. Task keys are numbered by variant, so
    // "Task v" can be matched against GetVariant(). The three dialog texts are what the Tips()
    // checks compare against.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        std::vector<twtools::KeyValue> tasks;
        for (int v = 0; v < kTaskCount; ++v)
            tasks.push_back({L"ch3game4task" + std::to_wstring(v), L"Task " + std::to_wstring(v)});
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = tasks,
                                            .dialogs = {{L"stage34dialog0", L"Enough bones taken."},
                                                        {L"stage34dialog1", L"A bone is loose."},
                                                        {L"stage34dialog3", L"The bones fall."}}}));
        ASSERT_TRUE(EnterBones());
    }
    // The order matters: the scene is left while it still exists, then destroyed, and only then is
    // the harness torn down.
    void TearDown() override {
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterBones() {
        // Any scene already entered is left first, which lets tests re-enter within one case. Each
        // call builds a fresh Bones, so each call is a new visit with a newly drawn task.
        cSceneHarness::Leave();
        scene = std::make_unique<Bones>();
        return Enter(*scene, CART_CHAPTER4_GAME5);
    }
    // The task as if drawn, the counter shown for it.
    void Task(int variant) {
        // Overrides whatever task the entry drew.
        scene->UseVariant(variant);
        // Re-posts the build step with param 10, the same step seen at entry after param 0, so the
        // counter is rebuilt for the forced variant.
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, 10);
    }
    // A click on the bone, then its fade-out.
    void Take(int bone) {
        // Callers wrap this helper in ASSERT_NO_FATAL_FAILURE, because an ASSERT inside a void
        // helper only returns from the helper.
        ASSERT_TRUE(Click(MENU, Bones::BONE_FIRST + bone)) << bone;
        // Waits out the fade-out, so the next click or right click does not land on a bone that is
        // still fading.
        Frames(30);
    }
    // A right click where the pointer stands, then the bone's fade-in.
    void Undo() {
        // Acts at the current pointer position. The tests first move the pointer to a free spot,
        // because over the HUD panel the right click is refused.
        Button(WM_RBUTTONDOWN, WM_RBUTTONUP);
        Frames(30);
    }
    // Lists the present bones in ascending index order, which is the order the tests compare
    // against.
    std::vector<int> Present() const {
        std::vector<int> bones;
        for (int b = 0; b < Bones::BONES; ++b)
            if (scene->IsBonePresent(b)) bones.push_back(b);
        return bones;
    }
    std::wstring LastCounter() {
        // Reads the text of the most recent EV_TASK_COUNTER request, which is the counter as last
        // shown.
        const auto counters = TaskRequests(EV_TASK_COUNTER);
        return counters.empty() ? L"" : std::wstring(counters.back().request.text);
    }

    // Owned by the fixture and destroyed in TearDown after the harness has left it.
    std::unique_ptr<Bones> scene;
};

TEST_F(Chapter4Game5Test, EntryShowsTheFullGridTheTaskAndTheHudPosts) {
    EXPECT_EQ(Present().size(), 24u);
    EXPECT_EQ(scene->CountSquares(), 14);
    EXPECT_TRUE(scene->AllBonesInSquares());
    for (int k = 0; k < Bones::KNOTS; ++k) EXPECT_TRUE(scene->IsKnotPresent(k));
    // Each bone's glow part sits GLOW_OFFSET ids above the bone, and every glow starts unlit.
    for (int b = 0; b < Bones::BONES; ++b) EXPECT_FLOAT_EQ(Part(Bones::BONE_FIRST + b + Bones::GLOW_OFFSET)->GetAlpha(), 0.0f);
    EXPECT_TRUE(Running(Bones::FIRE));
    EXPECT_FALSE(Running(Bones::SPARKS));
    // The exact entry sequence: HUD setup, the back button, the panel cleared, the stage started,
    // then the task panel built in two steps, param 0 and then param 10.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1}, {EV_HUD_MODE, ANY, 1}, {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER4_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR, ANY, -1}, {EV_STAGE_STARTED, ANY, G}, {EV_NAME_PLATE_FADE_OUT},
                   {EV_LEVEL_ENTERED}, {EV_LEVEL_SHOWN, ANY, -1}, {EV_TASK_PANEL_BUILD, ANY, 0},
                   {EV_TASK_PANEL_BUILD, ANY, 10}});
    const auto texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), L"Task " + std::to_wstring(scene->GetVariant()));
    ASSERT_GE(scene->GetVariant(), 0);
    ASSERT_LT(scene->GetVariant(), kTaskCount);
    const TaskRow& task = kTasks[scene->GetVariant()];
    // The counter counts down from the task's removals, so at entry it shows the full number.
    EXPECT_EQ(LastCounter(), std::to_wstring(task.removals));
    EXPECT_EQ(scene->GetRequiredRemovals(), task.removals);
    EXPECT_EQ(scene->GetTargetSquares(), task.squares);
}

// Each visit draws one of the ten tasks (rand() mod 10) and counts down its bones.
TEST_F(Chapter4Game5Test, EachVisitDrawsOneOfTheTenTasksAndCountsItsBones) {
    std::vector<bool> drawn(kTaskCount, false);
    // Each seed gives a fresh visit. Every variant must be within range, must carry its table row,
    // and must post its own counter.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        srand(seed);
        ASSERT_TRUE(EnterBones());
        const int v = scene->GetVariant();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, kTaskCount);
        drawn[static_cast<size_t>(v)] = true;
        EXPECT_EQ(scene->GetRequiredRemovals(), kTasks[v].removals);
        EXPECT_EQ(scene->GetTargetSquares(), kTasks[v].squares);
        EXPECT_EQ(LastCounter(), std::to_wstring(kTasks[v].removals));
    }
    // Over all sixty seeds, each of the ten tasks must have come up at least once.
    for (int v = 0; v < kTaskCount; ++v) EXPECT_TRUE(drawn[static_cast<size_t>(v)]) << "task " << v << " never drawn";
}

// The background, the eyes, the bones, their knots and the foreground are drawn point-sampled; the
// spider keeps the smooth default.
TEST_F(Chapter4Game5Test, OnlyTheSpiderKeepsTheSmoothFilter) {
    // One sample id per group of parts: id 1 stands for the background, then the spider, the eyes,
    // one bone, one knot and one foreground part.
    const std::pair<int, int> kFilters[] = {
        {1, D3DTEXF_POINT},
        {Bones::SPIDER, D3DTEXF_LINEAR},
        {Bones::EYES, D3DTEXF_POINT},
        {Bones::BONE_FIRST + 9, D3DTEXF_POINT},
        {Bones::KNOT_FIRST + 11, D3DTEXF_POINT},
        {Bones::FOREGROUND_FIRST + 3, D3DTEXF_POINT},
    };
    for (const auto& [id, filter] : kFilters) {
        // A part that is not a cImage fails here, before its draw entry is read.
        const auto* image = dynamic_cast<const cImage*>(Part(id));
        ASSERT_NE(image, nullptr) << id;
        EXPECT_EQ(image->GetDrawEntry().filter, filter) << id;
    }
}

// The fire and the pointer's sparks add their light onto the night; the dust of a taken bone lies
// over the scene with its own alpha.
TEST_F(Chapter4Game5Test, TheFireAndTheSparksAddLightWhileTheDustCoversTheScene) {
    // The fire burns at two points of its shape.
    std::filesystem::create_directories("data/misc");
    // Drops the cached shape so the file written next is read on entry.
    cShapeEmitter::ForgetLastShapeFile();
    ASSERT_TRUE(twtools::WriteUnitTextFile("data/misc/emitters4", L"emitter86\n0.10;-0.40;\n0.15;-0.40;\n<end>\n"));
    ASSERT_TRUE(EnterBones());
    // Variant 4 keeps the click on bone 7 within the task, so the bone is really taken and its
    // dust starts.
    Task(4);
    ASSERT_TRUE(Click(MENU, Bones::BONE_FIRST + 7));  // a horizontal bone
    // A few frames give the dust emitter time to produce particles before it is drawn.
    Frames(3);
    struct BlendCase {
        int emitter;
        int destBlend;
    };
    const BlendCase kBlends[] = {{Bones::FIRE, D3DBLEND_ONE},
                                 {Bones::SPARKS, D3DBLEND_ONE},
                                 {Bones::DUST_HORIZONTAL, D3DBLEND_INVSRCALPHA}};
    cSpriteRenderEngine* engine = gui->GetSpriteRenderEngine();
    gui->RenderMenus();  // the engine takes entries from its first frame on
    for (const BlendCase& c : kBlends) {
        SCOPED_TRACE(c.emitter);
        // The engine is cleared for each case, so only this emitter's entries are counted.
        engine->Clear();
        Part(c.emitter)->Update();  // queues the particles for this draw
        Part(c.emitter)->Render();
        ASSERT_GT(engine->GetCount(), 0);
        // D3DBLEND_ONE adds the particles' light onto the scene, while D3DBLEND_INVSRCALPHA blends
        // the dust over it by its alpha.
        for (int i = 0; i < engine->GetCount(); ++i) EXPECT_EQ(engine->GetEntry(i)->destBlend, c.destBlend);
    }
    engine->Clear();
    // The shape read here is this test's own.
    cShapeEmitter::ForgetLastShapeFile();
}

// Solutions reached by clicks, each through the whole win sequence.
struct SolveCase {
    const char* name;
    int variant;
    std::vector<int> taken;
};
// Variant 4 is the 8-and-2 task and variant 5 the 5-and-5 task. The bone sets are the
// FrameAndCentre and FiveOfFive rows of kFigures.
const SolveCase kSolves[] = {
    {"FrameAndCentre", 4, {4, 5, 7, 9, 14, 16, 18, 19}},
    {"FiveSquaresFiveBones", 5, {0, 3, 5, 8, 22}},
};

TEST_F(Chapter4Game5Test, ASolutionByClicksShakesDropsTheBonesAndCompletesAfterTheDialog) {
    for (const SolveCase& c : kSolves) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterBones());
        // Marks where this case's recorded events begin, so the drops of the earlier case are not
        // collected.
        const size_t from = g_recorded.size();
        const int completes = Count(EV_STAGE_COMPLETE);
        Task(c.variant);
        for (int b : c.taken) ASSERT_NO_FATAL_FAILURE(Take(b));
        EXPECT_EQ(scene->GetRemovedCount(), static_cast<int>(c.taken.size()));
        // The record is marked completed as soon as the last bone is taken, while
        // EV_STAGE_COMPLETE still waits for the dialog to close.
        EXPECT_TRUE(Rec().completed);
        EXPECT_EQ(LastCounter(), L"0");
        // Both the scene and the HUD panel are locked while the win sequence runs.
        EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
        EXPECT_FALSE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
        ExpectInOrder({{EV_CLOCK_PAUSE}, {EV_BONES_SOLVED}, {EV_SAVE_ALL}, {EV_TASK_PANEL_BUILD, ANY, 11}});
        // The remaining bones fall, the highest number first, 0.03 s apart.
        ASSERT_TRUE(WaitForEvent(EV_BONES_DROP, 200));
        Frames(150);
        std::vector<int> dropped;
        for (size_t i = from; i < g_recorded.size(); ++i)
            if (g_recorded[i].id == EV_BONES_DROP) dropped.push_back(g_recorded[i].param);
        std::vector<int> expected;
        // Expected order, highest index first, skipping the taken bones. For FrameAndCentre this
        // gives the sixteen drops 23, 22, 21, 20, 17, 15, 13, 12, 11, 10, 8, 6, 3, 2, 1, 0.
        for (int n = Bones::BONES - 1; n >= 0; --n)
            if (std::find(c.taken.begin(), c.taken.end(), n) == c.taken.end()) expected.push_back(n);
        EXPECT_EQ(dropped, expected);
        // The shake ends 3.5 s after the solve: HUD panel back, closing dialog.
        ASSERT_TRUE(WaitForEvent(EV_BONES_CLOSING_DIALOG, 400));
        EXPECT_FALSE(scene->IsFalling());
        for (int n : expected)
            EXPECT_LT(scene->GetBone(n).component->GetCenter().y, scene->GetBone(n).centre.y - 0.7f) << n;
        EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
        EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
        ASSERT_FALSE(Tips().empty());
        EXPECT_EQ(Tips().back().text, L"The bones fall.");
        EXPECT_EQ(Tips().back().info.closeEvent, EV_STORY_DIALOG_CLOSED);
        // No completion has happened yet: it is held back until the closing dialog is dismissed.
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), completes);
        g_eventQueue.PostEvent(EV_STORY_DIALOG_CLOSED, nullptr, 0);
        // The search starts from the current end of the record, so an earlier completion cannot
        // satisfy the wait.
        ASSERT_TRUE(WaitForEvent(EV_STAGE_COMPLETE, 100, static_cast<int>(g_recorded.size())));
        // The completion posts EV_PUZZLE_SKIPPED with param 0 and then follows the same sequence
        // as the skip test.
        ExpectInOrder({{EV_PUZZLE_SKIPPED, ANY, 0}, {EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1},
                       {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}});
        // A doubled close completes nothing again.
        g_eventQueue.PostEvent(EV_STORY_DIALOG_CLOSED, nullptr, 0);
        Frames(80);
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), completes + 1);
        // Resets the flag so the next case starts from a stage that is not completed.
        Rec().completed = false;
    }
}

TEST_F(Chapter4Game5Test, TheRightCountWithALooseBoneLocksASecondThenExplains) {
    // Task 0 asks for 6 bones and 3 squares. The six bones taken are the ThreeWithLooseBones
    // figure: the right count of squares, but with a loose bone.
    Task(0);
    for (int b : {0, 1, 2, 3, 7}) ASSERT_NO_FATAL_FAILURE(Take(b));
    ASSERT_TRUE(Click(MENU, Bones::BONE_FIRST + 18));
    EXPECT_EQ(scene->CountSquares(), 3);
    EXPECT_FALSE(scene->AllBonesInSquares());
    EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_FALSE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    const size_t tips = Tips().size();
    // For the first 80 frames the scene stays locked and no tip appears yet.
    Frames(80);
    EXPECT_EQ(Tips().size(), tips);
    // EV_BONES_WRONG unlocks both menus and brings the loose-bone tip. The stage is neither solved
    // nor completed.
    ASSERT_TRUE(WaitForEvent(EV_BONES_WRONG, 60));
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    ASSERT_EQ(Tips().size(), tips + 1);
    EXPECT_EQ(Tips().back().text, L"A bone is loose.");
    EXPECT_FALSE(Rec().completed);
    EXPECT_EQ(Count(EV_BONES_SOLVED), 0);
}

TEST_F(Chapter4Game5Test, AClickBeyondTheTaskOnlyExplains) {
    // Task 5 allows five removals. Once the counter reaches 0, a sixth click leaves bone 12 in
    // place, leaves the count unchanged and only shows the tip.
    Task(5);
    for (int b : {0, 1, 2, 3, 4}) ASSERT_NO_FATAL_FAILURE(Take(b));
    ASSERT_EQ(LastCounter(), L"0");
    const size_t tips = Tips().size();
    ASSERT_NO_FATAL_FAILURE(Take(12));
    EXPECT_TRUE(scene->IsBonePresent(12));
    EXPECT_EQ(scene->GetRemovedCount(), 5);
    ASSERT_EQ(Tips().size(), tips + 1);
    EXPECT_EQ(Tips().back().text, L"Enough bones taken.");
    EXPECT_EQ(LastCounter(), L"0");
}

TEST_F(Chapter4Game5Test, RightClicksPutTheBonesBackLatestFirstWithACrossFadedCounter) {
    // Task 6 asks for 10 removals, so three takes bring the counter from 10 to 7.
    Task(6);
    for (int b : {0, 4, 11}) ASSERT_NO_FATAL_FAILURE(Take(b));
    EXPECT_EQ(LastCounter(), L"7");
    PointAtWorld(D3DXVECTOR2(0.8f, -0.8f));
    // Undo runs latest first: 11, then 4, then 0. Each right click raises the counter by one, and
    // that counter request is cross-faded.
    for (int b : {11, 4, 0}) {
        SCOPED_TRACE(b);
        // Counted in the figure at once, as the removed count is, but not clickable until its
        // fade-in has ended.
        Button(WM_RBUTTONDOWN, WM_RBUTTONUP);
        // The bone is present and shown at once, but it stays disabled until its fade-in ends.
        EXPECT_TRUE(scene->IsBonePresent(b));
        EXPECT_FALSE(Enabled(Bones::BONE_FIRST + b));
        EXPECT_TRUE(Shown(Bones::BONE_FIRST + b));
        Frames(30);
        EXPECT_TRUE(scene->IsBonePresent(b));
        EXPECT_TRUE(Enabled(Bones::BONE_FIRST + b));
        EXPECT_TRUE(TaskRequests(EV_TASK_COUNTER).back().request.crossFade);
    }
    EXPECT_EQ(LastCounter(), L"10");
    EXPECT_EQ(scene->GetRemovedCount(), 0);
    EXPECT_EQ(scene->CountSquares(), 14);
    // Nothing taken: nothing to put back.
    const int sounds = Count(EV_TASK_COUNTER);
    ASSERT_NO_FATAL_FAILURE(Undo());
    EXPECT_EQ(Count(EV_TASK_COUNTER), sounds);
}

TEST_F(Chapter4Game5Test, ABoneTakenWhileAnotherFadesBackInIsJudgedWithThatOnePresent) {
    Task(6);
    for (int b : {0, 4}) ASSERT_NO_FATAL_FAILURE(Take(b));
    PointAtWorld(D3DXVECTOR2(0.8f, -0.8f));
    // The undo puts back bone 4, the latest taken, and the test does not wait for its fade-in to
    // end.
    Button(WM_RBUTTONDOWN, WM_RBUTTONUP);
    // Bone 4 is fading back in: one bone is out, and the figure counts every other.
    ASSERT_EQ(scene->GetRemovedCount(), 1);
    std::vector<int> expected;
    for (int b = 0; b < Bones::BONES; ++b)
        if (b != 0) expected.push_back(b);
    EXPECT_EQ(Present(), expected);
    // The click on bone 11 is accepted while bone 4 is still fading in, and the figure is judged
    // with bone 4 present.
    ASSERT_TRUE(Click(MENU, Bones::BONE_FIRST + 11));
    EXPECT_EQ(scene->GetRemovedCount(), 2);
    expected.erase(std::find(expected.begin(), expected.end(), 11));
    EXPECT_EQ(Present(), expected);
}

enum class eRefusal { FADING, OVER_PANEL, TIP_OPEN };
struct UndoRefusal {
    const char* name;
    eRefusal why;
};
const UndoRefusal kRefusals[] = {
    {"DuringTheFadeOut", eRefusal::FADING}, {"OverTheHudPanel", eRefusal::OVER_PANEL}, {"UnderATip", eRefusal::TIP_OPEN}};

TEST_F(Chapter4Game5Test, ARightClickThatCannotBeServedDoesNothing) {
    for (const UndoRefusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterBones());
        Task(6);
        ASSERT_TRUE(Click(MENU, Bones::BONE_FIRST + 8));
        // Without the wait, the right click lands while bone 8 is still fading out.
        if (c.why != eRefusal::FADING) Frames(30);
        // Moves the pointer onto the HUD panel.
        if (c.why == eRefusal::OVER_PANEL) PointAtWorld(D3DXVECTOR2(-0.6f, 0.0f));
        // A window shown over the scene, as a tip is.
        constexpr int kOver = 999001;
        // Any other menu shown on top makes the scene menu inactive, which is checked before the
        // right click.
        if (c.why == eRefusal::TIP_OPEN) {
            ASSERT_NE(gui->AddMenu(kOver), nullptr);
            gui->ShowMenu(kOver, false, false);
            ASSERT_FALSE(gui->IsMenuActive(MENU));
        }
        Button(WM_RBUTTONDOWN, WM_RBUTTONUP);
        Frames(30);
        // The extra menu is deleted before the checks, so it does not carry into the next case.
        if (c.why == eRefusal::TIP_OPEN) gui->DeleteMenu(kOver);
        // Whatever the reason for the refusal, bone 8 stays taken and the removed count stays at
        // 1.
        EXPECT_FALSE(scene->IsBonePresent(8));
        EXPECT_EQ(scene->GetRemovedCount(), 1);
    }
}

TEST_F(Chapter4Game5Test, AKnotVanishesWithItsLastBoneAndComesBackWithTheFirst) {
    Task(6);
    // Knot 0 ties bones 0, 1 and 4.
    for (int b : {0, 1}) ASSERT_NO_FATAL_FAILURE(Take(b));
    // The knot stays while one of its three bones remains.
    EXPECT_TRUE(scene->IsKnotPresent(0));
    ASSERT_NO_FATAL_FAILURE(Take(4));
    EXPECT_FALSE(scene->IsKnotPresent(0));
    // KNOT_FIRST is knot 0's image, and its alpha drops to zero.
    EXPECT_FLOAT_EQ(Part(Bones::KNOT_FIRST)->GetAlpha(), 0.0f);
    // Knot 3 does not tie these three bones, so it is unaffected.
    EXPECT_TRUE(scene->IsKnotPresent(3));
    PointAtWorld(D3DXVECTOR2(0.8f, -0.8f));
    // The undo returns bone 4, the last one taken, and knot 0 comes back at full alpha.
    ASSERT_NO_FATAL_FAILURE(Undo());
    EXPECT_TRUE(scene->IsKnotPresent(0));
    EXPECT_FLOAT_EQ(Part(Bones::KNOT_FIRST)->GetAlpha(), 1.0f);
}

TEST_F(Chapter4Game5Test, HoveringABoneLightsItsGlowUntilThePointerLeaves) {
    ASSERT_TRUE(Hover(MENU, Bones::BONE_FIRST + 8));
    Frames(20);
    iGUIComponent* glow = Part(Bones::BONE_FIRST + 8 + Bones::GLOW_OFFSET);
    // Tag 1 marks a lit glow. After 20 frames its alpha has risen to about 0.85.
    EXPECT_EQ(glow->GetTag(), 1);
    EXPECT_NEAR(glow->GetAlpha(), 0.85f, 0.01f);
    // A point away from every bone. After 30 frames the tag is back to 0 and the glow is dark.
    PointAtWorld(D3DXVECTOR2(0.9f, -0.9f));
    Frames(30);
    EXPECT_EQ(glow->GetTag(), 0);
    EXPECT_NEAR(glow->GetAlpha(), 0.0f, 0.01f);
}

TEST_F(Chapter4Game5Test, TheSkipCompletesAtOnceWithoutTheWinSequence) {
    // The skip posts the completion sequence directly, two frames later.
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, 0);
    Frames(2);
    EXPECT_TRUE(Rec().completed);
    ExpectInOrder({{EV_PUZZLE_SKIPPED}, {EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1},
                   {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}});
    // Even after 400 frames there is no solve, no drop and no lock: the grid stays full and the
    // HUD panel stays enabled.
    Frames(400);
    EXPECT_EQ(Count(EV_BONES_SOLVED), 0);
    EXPECT_EQ(Count(EV_BONES_DROP), 0);
    EXPECT_EQ(Present().size(), 24u);
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
}

TEST_F(Chapter4Game5Test, EveryVisitStartsFullAndAddsItsTaskToABoundedHistory) {
    Task(6);
    ASSERT_NO_FATAL_FAILURE(Take(0));
    // The visit entered in SetUp has already added its one entry.
    ASSERT_EQ(Bones::ReadHistory(Rec()).size(), 1u);
    ASSERT_TRUE(EnterBones());
    EXPECT_EQ(Present().size(), 24u);
    EXPECT_EQ(scene->GetRemovedCount(), 0);
    // The second visit appends its own variant as the newest entry.
    std::vector<int> history = Bones::ReadHistory(Rec());
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.back(), scene->GetVariant());
    // A long history keeps its newest entries; entries out of range are dropped.
    Rec().genPurpose.assign(100, 3);
    Rec().genPurpose.insert(Rec().genPurpose.begin() + 98, {-1, 10, 77});
    ASSERT_TRUE(EnterBones());
    history = Bones::ReadHistory(Rec());
    // After entry the history is cut to HISTORY entries and the newest is the drawn variant. The
    // record itself is also trimmed, and every stored value lies in 0 to 9.
    EXPECT_EQ(static_cast<int>(history.size()), Bones::HISTORY);
    EXPECT_EQ(static_cast<int>(Rec().genPurpose.size()), Bones::HISTORY);
    EXPECT_EQ(history.back(), scene->GetVariant());
    for (int v : Rec().genPurpose) EXPECT_TRUE(v >= 0 && v < kTaskCount) << v;
}

TEST_F(Chapter4Game5Test, AnImpossibleTaskIsReportedAndPlayedAsEightAndTwo) {
    // Variant 12 is outside the table. It is played with the 8-and-2 numbers, and the scene
    // reports one error.
    scene->UseVariant(12);
    EXPECT_EQ(scene->GetRequiredRemovals(), 8);
    EXPECT_EQ(scene->GetTargetSquares(), 2);
    EXPECT_EQ(Errors("cChapter4Game5", 131), 1);
}

struct ExitCase {
    const char* name;
    // Stages of chapter 4 marked completed before leaving. Stages 3, 4 and 5 are the three levels
    // the exit depends on.
    std::vector<int> completed;
    int exit;
};
const ExitCase kExits[] = {
    {"NoneDone", {}, EV_CHAPTER4_TO_ISS},
    {"TwoOfThree", {3, 4}, EV_CHAPTER4_TO_ISS},
    {"AllThree", {3, 4, 5}, EV_CHAPTER4_TO_HUB},
};

TEST_F(Chapter4Game5Test, LeavingGoesToTheHubOnlyOnceTheThreeLevelsAreDone) {
    for (const ExitCase& c : kExits) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterBones());
        // Records persist from one case to the next, so all three stages are cleared before this
        // case sets its own.
        for (int g : {3, 4, 5}) Record(C, g).completed = false;
        for (int g : c.completed) Record(C, g).completed = true;
        const int hub = Count(EV_CHAPTER4_TO_HUB);
        const int iss = Count(EV_CHAPTER4_TO_ISS);
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        Frames(150);
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        // Exactly one of the two exits is posted: the hub once all three stages are done, the
        // other exit otherwise.
        EXPECT_EQ(Count(EV_CHAPTER4_TO_HUB) - hub, c.exit == EV_CHAPTER4_TO_HUB ? 1 : 0);
        EXPECT_EQ(Count(EV_CHAPTER4_TO_ISS) - iss, c.exit == EV_CHAPTER4_TO_ISS ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving

enum class eChain { PLAYING, WINNING };
struct LeaveCase {
    const char* name;
    eChain chain;
};
const LeaveCase kLeaveCases[] = {{"Playing", eChain::PLAYING}, {"Winning", eChain::WINNING}};

// A parameterised suite that owns a Bones scene. Each case sets up a chain of events that is still
// running when the scene is left.
class Chapter4Game5LeavesNothing : public cSceneLeaveSuite<LeaveCase, Bones> {
protected:
    // Both chains use task 4. Playing takes two bones. Winning takes the FrameAndCentre solution
    // and waits until the bones are falling, so the leave happens mid-sequence.
    void StartChain() {
        scene->UseVariant(4);
        const bool winning = Param().chain == eChain::WINNING;
        const std::vector<int> taken = winning ? std::vector<int>{4, 5, 7, 9, 14, 16, 18, 19} : std::vector<int>{4, 5};
        for (int b : taken) {
            ASSERT_TRUE(Click(MENU, Bones::BONE_FIRST + b));
            Frames(30);
        }
        if (winning) {
            ASSERT_TRUE(WaitForEvent(EV_BONES_DROP, 200));
            Frames(20);
            ASSERT_TRUE(scene->IsFalling());
        }
    }
};

TEST_P(Chapter4Game5LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter4Game5LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    // The menu count is taken before entering, so the leave check can compare it with the count
    // after leaving, along with the scene's own menu and its sounds.
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_GAME5));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    const int menusOfScene[] = {MENU};
    ExpectItLeavesNothing(scene->Kit(), menus, menusOfScene, scene->GetDesc().sounds);
}

TEST_P(Chapter4Game5LeavesNothing, EnteredAgainItStartsOverAndAHostileRecordChangesNothing) {
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_GAME5));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    // The record is made hostile before leaving. The next visit must still start with the full
    // grid, unlocked and with nothing falling, and every history entry must be a valid variant.
    MakeHostile(Record(C, G));
    Leave();
    scene = std::make_unique<Bones>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_GAME5));
    Frames(5);
    for (int b = 0; b < Bones::BONES; ++b) EXPECT_TRUE(scene->IsBonePresent(b)) << b;
    EXPECT_EQ(scene->GetRemovedCount(), 0);
    EXPECT_FALSE(scene->IsFalling());
    EXPECT_TRUE(gui->IsMenuShown(MENU));
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    for (int v : Record(C, G).genPurpose) EXPECT_TRUE(v >= 0 && v < kTaskCount) << v;
}

// Instantiates the leave suite once for each chain in kLeaveCases.
TW_LEAVE_SUITE(Scenes, Chapter4Game5LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

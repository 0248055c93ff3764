// The exits of a hub from the profile: the cabin hub's four states (word lock and jigsaw completed or
// not) as a table, an exit that needs a game completed first, a first hub's opening of its open ways
// only, and the reports of a table that names components the menu lacks.
#include <gtest/gtest.h>

#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/cExitTable.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"

namespace {

constexpr int MENU = 909501;
constexpr int CHAPTER = 0;
constexpr int WORD_LOCK = 4;
constexpr int JIGSAW = 5;

// The cabin hub: the jigsaw exit (hotspot 21, shape sparkle 20, picture 102 shown while open) and the
// word-lock exit (hotspot 23, sparkle frame 22-22222, picture 101 shown once it is closed).
const ExitRow kCabinExits[] = {
    {.hotspot = 21, .emitters = Ids(20), .showWhenOpen = Ids(102), .openWhileAnyUnfinished = Ids(JIGSAW)},
    {.hotspot = 23,
     .emitters = Ids(22, 222, 2222, 22222),
     .showWhenClosed = Ids(101),
     .openWhileAnyUnfinished = Ids(WORD_LOCK)},
};

class ExitTableTest : public twtest::cScreenTest {
protected:
    ExitTableTest() : cScreenTest("kit-exits") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(CreateProfile());
        gui->AddMenu(MENU);
        // As the hub's Load leaves them: hotspots enabled, pictures shown, emitters not started.
        for (int id : {20, 22, 222, 2222, 22222, 1000, 1002}) {
            auto* emitter = static_cast<cParticleEmitter*>(gui->AddComponent(MENU, cParticleEmitter::Create));
            emitter->SetId(id);
        }
        for (int id : {21, 23, 1001, 1003}) {
            cHotspot* hotspot = gui->AddHotspot(MENU);
            hotspot->Init(0, id, HotspotAt(id), {0.1f, 0.1f});
            hotspot->SetClickEvent(CLICK_BASE + id);
        }
        for (int id : {101, 102}) gui->AddImage(MENU)->Init(0, id, &g_nullTexture, {0.0f, 0.0f}, {0.1f, 0.1f});
        gui->ShowMenu(MENU, false, false);
    }

    static constexpr int CLICK_BASE = 909500000;
    // Each hotspot a place of its own.
    static D3DXVECTOR2 HotspotAt(int id) {
        switch (id) {
        case 21: return {-0.3f, 0.3f};
        case 23: return {0.0f, 0.3f};
        case 1001: return {0.3f, 0.3f};
        default: return {0.3f, -0.3f};
        }
    }

    // A left click in the middle of the hotspot as the GUI receives it; true when its event came.
    bool TakesClick(int id) {
        const D3DXVECTOR2 at = HotspotAt(id) + D3DXVECTOR2(0.05f, -0.05f);
        const int before = Count(CLICK_BASE + id);
        gui->OnMousePressed(at.x, at.y);
        gui->OnMouseReleased(at.x, at.y);
        return Count(CLICK_BASE + id) > before;
    }

    bool Running(int id) const { return dynamic_cast<cParticleEmitter*>(Component(MENU, id))->IsActive(); }
    bool Enabled(int id) const { return Component(MENU, id)->IsEnabled(); }
    bool Shown(int id) const { return Component(MENU, id)->IsVisible(); }
};

TEST_F(ExitTableTest, CabinHubStatesFollowTheTwoGames) {
    struct Case {
        bool wordLockDone, jigsawDone;
        bool wordLockExit, sparkleFrame, picture101, jigsawExit, shapeSparkle, picture102;
    };
    const Case cases[] = {
        {false, false, true, true, false, true, true, true},
        {true, false, false, false, true, true, true, true},
        {false, true, true, true, false, false, false, false},
        {true, true, false, false, true, false, false, false},
    };
    const cExitTable exits(CHAPTER, kCabinExits);
    for (const Case& c : cases) {
        cGameProgress& wordLock = profile->GetGameProgress(CHAPTER, WORD_LOCK);
        cGameProgress& jigsaw = profile->GetGameProgress(CHAPTER, JIGSAW);
        wordLock.completed = c.wordLockDone;
        jigsaw.completed = c.jigsawDone;
        // Every case from the state the one before left, as a hub refreshed on each Activate.
        exits.Refresh(MENU);
        const std::string state = std::string("word lock ") + (c.wordLockDone ? "done" : "open") + ", jigsaw " +
                                  (c.jigsawDone ? "done" : "open");
        EXPECT_EQ(Enabled(23), c.wordLockExit) << state;
        EXPECT_EQ(TakesClick(23), c.wordLockExit) << state;
        for (int id : {22, 222, 2222, 22222}) EXPECT_EQ(Running(id), c.sparkleFrame) << state << ", emitter " << id;
        EXPECT_EQ(Shown(101), c.picture101) << state;
        EXPECT_EQ(Enabled(21), c.jigsawExit) << state;
        EXPECT_EQ(TakesClick(21), c.jigsawExit) << state;
        EXPECT_EQ(Running(20), c.shapeSparkle) << state;
        EXPECT_EQ(Shown(102), c.picture102) << state;
        EXPECT_EQ(exits.IsOpen(kCabinExits[0]), c.jigsawExit) << state;
        EXPECT_EQ(exits.IsOpen(kCabinExits[1]), c.wordLockExit) << state;
    }
}

TEST_F(ExitTableTest, AnExitBehindAnotherGameOpensOnlyOnceThatGameIsCompleted) {
    // The door hub: the four-disk exit while the puzzle is open; the trap exit once the puzzle is
    // solved and while the trap scene is not.
    const ExitRow rows[] = {
        {.hotspot = 1001, .emitters = Ids(1000), .openWhileAnyUnfinished = Ids(2)},
        {.hotspot = 1003, .emitters = Ids(1002), .openWhileAnyUnfinished = Ids(3), .requiresCompleted = Ids(2)},
    };
    struct Case {
        bool puzzleDone, trapDone;
        bool puzzleExit, trapExit;
    };
    const Case cases[] = {
        {false, false, true, false},
        {false, true, true, false},
        {true, false, false, true},
        {true, true, false, false},
    };
    const cExitTable exits(1, rows);
    for (const Case& c : cases) {
        profile->GetGameProgress(1, 2).completed = c.puzzleDone;
        profile->GetGameProgress(1, 3).completed = c.trapDone;
        exits.Refresh(MENU);
        EXPECT_EQ(Enabled(1001), c.puzzleExit) << c.puzzleDone << c.trapDone;
        EXPECT_EQ(Running(1000), c.puzzleExit) << c.puzzleDone << c.trapDone;
        EXPECT_EQ(Enabled(1003), c.trapExit) << c.puzzleDone << c.trapDone;
        EXPECT_EQ(Running(1002), c.trapExit) << c.puzzleDone << c.trapDone;
    }
    // The games are the table's chapter's: the same games of another chapter change nothing.
    profile->GetGameProgress(1, 2).completed = false;
    profile->GetGameProgress(1, 3).completed = false;
    profile->GetGameProgress(0, 2).completed = true;
    EXPECT_TRUE(exits.IsOpen(rows[0]));
    EXPECT_FALSE(exits.IsOpen(rows[1]));
}

// A first hub opens its ways once its list is done: the open rows come on, and a way once open stays
// open while the scene is loaded; its pictures and the closed rows are left as they are.
TEST_F(ExitTableTest, EnablingTheOpenRowsLeavesTheClosedOnesAndThePicturesAlone) {
    for (int id : {21, 23}) Component(MENU, id)->SetEnabled(false);
    Component(MENU, 102)->SetVisible(false);
    profile->GetGameProgress(CHAPTER, WORD_LOCK).completed = true;
    const cExitTable exits(CHAPTER, kCabinExits);

    exits.EnableOpenRows(MENU);
    EXPECT_TRUE(Enabled(21));
    EXPECT_TRUE(TakesClick(21));
    EXPECT_TRUE(Running(20));
    EXPECT_FALSE(Shown(102)) << "showWhenOpen is Refresh's";
    EXPECT_FALSE(Enabled(23));
    for (int id : {22, 222, 2222, 22222}) EXPECT_FALSE(Running(id)) << id;
    EXPECT_TRUE(Shown(101));

    profile->GetGameProgress(CHAPTER, JIGSAW).completed = true;
    exits.EnableOpenRows(MENU);
    EXPECT_TRUE(Enabled(21)) << "a way once open stays open";
    EXPECT_TRUE(Running(20));
}

TEST_F(ExitTableTest, EnablingTheOpenRowsOfMissingComponentsReportsNothing) {
    const ExitRow rows[] = {{.hotspot = 77, .emitters = Ids(78, 101)}};
    const cExitTable exits(0, rows);
    exits.EnableOpenRows(MENU);
    exits.EnableOpenRows(MENU + 1);
    EXPECT_EQ(Errors("cExitTable", 44), 0);
    EXPECT_EQ(Errors("cExitTable", 57), 0);
    EXPECT_EQ(Errors("cExitTable", 31), 0);
}

TEST_F(ExitTableTest, ComponentsTheMenuLacksAreReportedAndSkipped) {
    const ExitRow rows[] = {
        {.hotspot = 77, .emitters = Ids(78), .showWhenOpen = Ids(79), .openWhileAnyUnfinished = Ids(0)},
        {.hotspot = 21, .emitters = Ids(101), .openWhileAnyUnfinished = Ids(0)},  // 101 is a picture
    };
    profile->GetGameProgress(0, 0).completed = true;
    const cExitTable exits(0, rows);
    exits.Refresh(MENU);
    EXPECT_EQ(Errors("cExitTable", 44), 3);  // hotspot 77, emitter 78, picture 79
    EXPECT_EQ(Errors("cExitTable", 57), 1);  // picture 101 is no emitter
    EXPECT_FALSE(Enabled(21));               // the rest of the table still runs

    exits.Refresh(MENU + 1);
    EXPECT_EQ(Errors("cExitTable", 31), 1);
}

}  // namespace

// The main menu's door to the shipyard during a level: the three ways in save the level's cartridges
// and screen and open the shipyard; the ways out put them back, open the sound gate the shipyard
// closed, bring the level's music back and fade the fader away (or, late in a chapter, leave the
// screen black for the next level).
#include <memory>
#include <ostream>

#include "MainMenuFlowTest.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"

using namespace mainmenutest;

namespace {

// A menu of the level's own scene, shown under the HUD's panel.
constexpr int LEVEL_SCENE_MENU = 909001;

// A level of the second chapter is on screen: its chapter cartridge and the HUD are active, the
// main menu is active as it stays during play (its main screen long gone), and the HUD has just
// darkened the fader.
class ShipyardDoor : public MainMenuFlowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainMenuFlowTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(CreateProfile());
        profile->SetSurvivor();
        for (int g = 0; g < profile->GetGameCount(0); ++g) profile->SetGameCompleted(0, g);
        profile->currentChapter = 1;
        profile->chapterProgress = 2;
        menu->SetActive(true);
        chapter = std::make_unique<TestChapter>();
        chapter->Register(CART_CHAPTER2);
        g_cartridgeManager.ActivateCartridge(CART_CHAPTER2);
        g_cartridgeManager.ActivateCartridge(CART_UI);
        gui->AddMenu(LEVEL_SCENE_MENU);
        gui->ShowMenu(LEVEL_SCENE_MENU, false, false);
        gui->BringMenuToFront(MENU_HUD_PANEL);
        gui->ShowMenu(MENU_BLOCK_FOUND, false, false);
        gui->ShowMenu(MENU_FADER, false, false);
        Fader()->SetAlpha(1.0f);
    }

    void TearDown() override {
        chapter.reset();
        MainMenuFlowTest::TearDown();
    }

    void Post(int id, int value = -1) { g_eventQueue.PostEvent(id, nullptr, value); }
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 0.005; t += 0.01) Frame(0.01);
    }
    iGUIComponent* Fader() { return Component(MENU_FADER, 0); }
    bool Shown(int menuId) const { return gui->IsMenuShown(menuId); }

    // In through the HUD's plain way, a second in the shipyard, and the gate closed as the
    // shipyard keeps it.
    void VisitShipyard() {
        Post(EV_ENTER_SHIPYARD);
        Run(1.0);
        ASSERT_TRUE(menu->Shipyard().IsActive());
        sound->SetSoundGate(true);
    }

    // The level's cartridges, its screen and the fader as they were before the visit; the saved
    // copies used up.
    void ExpectLevelBack() {
        EXPECT_FALSE(menu->Shipyard().IsActive());
        EXPECT_TRUE(chapter->IsActive());
        EXPECT_TRUE(menu->Hud().IsActive());
        EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 0u);
        EXPECT_TRUE(Shown(LEVEL_SCENE_MENU));
        EXPECT_TRUE(Shown(MENU_HUD_PANEL));
        EXPECT_FALSE(Shown(MENU_SHIPYARD));
        EXPECT_FALSE(gui->RestoreLayout(SHIPYARD_SAVED_LAYOUT, false));
    }

    std::unique_ptr<TestChapter> chapter;
};

// ---- the ways in ----

struct WayIn {
    const char* name;
    int event;
    int fromLevelPosts;  // EV_SHIPYARD_FROM_LEVEL right away
    int guidedPosts;     // EV_SHIPYARD_GUIDED a second later
};

void PrintTo(const WayIn& way, std::ostream* os) { *os << way.name; }

class ShipyardWayIn : public ShipyardDoor, public ::testing::WithParamInterface<WayIn> {};

TEST_P(ShipyardWayIn, SavesTheLevelClearsTheScreenAndActivatesTheShipyard) {
    const WayIn& way = GetParam();
    Post(way.event);
    EXPECT_TRUE(menu->Shipyard().IsActive());
    // The level stays as it is underneath; only the saved copy knows it.
    EXPECT_TRUE(chapter->IsActive());
    EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 1u);
    EXPECT_FALSE(Shown(LEVEL_SCENE_MENU));
    EXPECT_FALSE(Shown(MENU_HUD_PANEL));
    EXPECT_FALSE(Shown(MENU_BLOCK_FOUND));
    EXPECT_TRUE(Shown(MENU_SHIPYARD));
    EXPECT_EQ(Count(EV_SHIPYARD_FROM_LEVEL), way.fromLevelPosts);
    Run(0.95);
    EXPECT_EQ(Count(EV_SHIPYARD_GUIDED), 0);
    Run(0.1);
    EXPECT_EQ(Count(EV_SHIPYARD_GUIDED), way.guidedPosts);
    // The saved layout is the level's, with the blocker already gone.
    ASSERT_TRUE(gui->RestoreLayout(SHIPYARD_SAVED_LAYOUT, false));
    EXPECT_TRUE(Shown(LEVEL_SCENE_MENU));
    EXPECT_FALSE(Shown(MENU_BLOCK_FOUND));
}

INSTANTIATE_TEST_SUITE_P(Entries, ShipyardWayIn,
                         ::testing::Values(WayIn{"FromTheLevel", EV_ENTER_SHIPYARD, 1, 0},
                                           WayIn{"AfterTheHudFade", EV_SHIPYARD_FADE_DONE, 0, 0},
                                           WayIn{"Guided", EV_SHIPYARD_GUIDED_OPEN, 0, 1}),
                         [](const ::testing::TestParamInfo<WayIn>& info) { return info.param.name; });

// ---- the ways out ----

struct WayOut {
    const char* name;
    int event;
    int finishEvent;  // of the fader's fade
};

void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

class ShipyardWayOut : public ShipyardDoor, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ShipyardWayOut, RestoresTheLevelOpensTheGateAndFadesTheFaderAway) {
    const WayOut& way = GetParam();
    ASSERT_NO_FATAL_FAILURE(VisitShipyard());
    const int finishesBefore = Count(way.finishEvent);
    Post(way.event);
    EXPECT_FALSE(sound->GetSoundGate());
    ExpectLevelBack();
    EXPECT_TRUE(Shown(MENU_FADER));
    Run(0.45);
    EXPECT_EQ(Count(way.finishEvent), finishesBefore);
    EXPECT_GT(Fader()->GetAlpha(), 0.0f);
    Run(0.1);
    EXPECT_EQ(Count(way.finishEvent), finishesBefore + 1);
    EXPECT_FLOAT_EQ(Fader()->GetAlpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Exits, ShipyardWayOut,
                         ::testing::Values(WayOut{"ToTheMenuScreen", EV_LEAVE_SHIPYARD, EV_LEVEL_SHOWN},
                                           WayOut{"BackToTheLevel", EV_SHIPYARD_BACK_TO_LEVEL, EV_LEAVE_LEVEL},
                                           WayOut{"GuidedBack", EV_SHIPYARD_GUIDED_BACK, EV_FADER_HIDE},
                                           WayOut{"QuietBack", EV_SHIPYARD_QUIET_BACK, EV_FADER_HIDE}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; });

// ---- back to the level by the travel-back button ----

struct BackToLevelCase {
    const char* name;
    int completedGames;  // of the current chapter
    float leaveFadeTime;
    float faderAfter;    // once the fade has finished
    int musicResumes;    // the deferred scene started
};

void PrintTo(const BackToLevelCase& c, std::ostream* os) { *os << c.name; }

class ShipyardBackToLevel : public ShipyardDoor, public ::testing::WithParamInterface<BackToLevelCase> {};

TEST_P(ShipyardBackToLevel, FadesInEarlyInTheChapterAndStaysBlackLater) {
    const BackToLevelCase& c = GetParam();
    for (int g = 0; g < c.completedGames; ++g) profile->SetGameCompleted(1, g);
    ASSERT_NO_FATAL_FAILURE(VisitShipyard());
    sound->SetDeferredScene(cMusicScene(300100, -1, -1, -1, -1, -1, -1, MUSIC_PROFILE_MAIN_MENU));
    spy->Clear();
    g_leaveFadeTime = 0.25f;
    Post(EV_SHIPYARD_BACK_TO_LEVEL);
    EXPECT_FLOAT_EQ(g_leaveFadeTime, c.leaveFadeTime);
    EXPECT_EQ(Count(EV_SAVE_ALL), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_START_DEFERRED_SCENE), c.musicResumes);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_RESTORE_SCENES), 0);
    ExpectLevelBack();
    // Either fade ends by telling the level to go, the zero-length one in the next frame.
    Frame(0.01);
    if (c.leaveFadeTime == 0.0f) {
        EXPECT_EQ(Count(EV_LEAVE_LEVEL), 1);
    }
    Run(0.5);
    EXPECT_EQ(Count(EV_LEAVE_LEVEL), 1);
    EXPECT_FLOAT_EQ(Fader()->GetAlpha(), c.faderAfter);
}

INSTANTIATE_TEST_SUITE_P(CompletedGames, ShipyardBackToLevel,
                         ::testing::Values(BackToLevelCase{"None", 0, 0.5f, 0.0f, 1},
                                           BackToLevelCase{"One", 1, 0.5f, 0.0f, 1},
                                           BackToLevelCase{"Two", 2, 0.0f, 1.0f, 0}),
                         [](const ::testing::TestParamInfo<BackToLevelCase>& info) { return info.param.name; });

TEST_F(ShipyardDoor, WithoutADeferredSceneTheSavedScenesComeBack) {
    ASSERT_NO_FATAL_FAILURE(VisitShipyard());
    ASSERT_FALSE(sound->HasDeferredScene());
    spy->Clear();
    Post(EV_SHIPYARD_BACK_TO_LEVEL);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_RESTORE_SCENES), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_START_DEFERRED_SCENE), 0);
}

// The way to the menu screen brings back what played before the visit, never a level's waiting
// scene (the other ways out prefer that one).
TEST_F(ShipyardDoor, TheWayToTheMenuScreenRestartsTheSavedScenesEvenWithADeferredOne) {
    ASSERT_NO_FATAL_FAILURE(VisitShipyard());
    sound->SetDeferredScene(cMusicScene(300100, -1, -1, -1, -1, -1, -1, MUSIC_PROFILE_MAIN_MENU));
    spy->Clear();
    Post(EV_LEAVE_SHIPYARD);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_RESTORE_SCENES), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_START_DEFERRED_SCENE), 0);
    EXPECT_TRUE(sound->HasDeferredScene());
}

TEST_F(ShipyardDoor, LeavingTheLevelOpensTheGateAndHidesTheFader) {
    sound->SetSoundGate(true);
    const int hidesBefore = Count(EV_FADER_HIDE);
    Post(EV_LEAVE_LEVEL);
    EXPECT_FALSE(sound->GetSoundGate());
    EXPECT_EQ(Count(EV_FADER_HIDE), hidesBefore + 1);
}

TEST_F(ShipyardDoor, AGuidedVisitEndsWithTheLevelPausedAndBlockedForASecond) {
    Post(EV_SHIPYARD_GUIDED_OPEN);
    Run(1.5);
    sound->SetSoundGate(true);
    const int pausesBefore = Count(EV_CLOCK_PAUSE);
    Post(EV_SHIPYARD_GUIDED_BACK);
    EXPECT_FALSE(sound->GetSoundGate());
    ExpectLevelBack();
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), pausesBefore + 1);
    EXPECT_TRUE(Shown(MENU_BLOCK_FOUND));
    Run(0.95);
    EXPECT_EQ(Count(EV_SHIPYARD_GUIDED_CLOSED), 0);
    Run(0.1);
    EXPECT_EQ(Count(EV_SHIPYARD_GUIDED_CLOSED), 1);
}

TEST_F(ShipyardDoor, AVisitThatNeverCameBackLeavesNothingForTheNextOne) {
    // The first visit ends on a road that restores nothing (the next chapter starts from the
    // shipyard), and the level it came from goes quiet.
    Post(EV_ENTER_SHIPYARD);
    Frame();
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    g_cartridgeManager.DeactivateCartridge(CART_CHAPTER2);
    TestChapter next;
    next.Register(CART_CHAPTER3);
    g_cartridgeManager.ActivateCartridge(CART_CHAPTER3);
    // The next visit comes back to the next chapter's level, not to the first one.
    ASSERT_NO_FATAL_FAILURE(VisitShipyard());
    Post(EV_SHIPYARD_QUIET_BACK);
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(chapter->IsActive());
    EXPECT_FALSE(menu->Shipyard().IsActive());
    EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 0u);
}

}  // namespace

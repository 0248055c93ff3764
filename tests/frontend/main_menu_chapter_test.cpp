// Starting a chapter from the book or the shipyard, starting over, and the way back to the menu.
#include <vector>

#include "MainMenuBookTest.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/ShipyardIds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace mainmenutest;

namespace {

// The module name the menu's error reports are counted under. Errors(kModule, n) counts reports
// with number n: here 3811 for a chapter index out of range, 3812 for a chapter whose cartridge is
// not built, and 3713 for a chapter found still in its slot.
constexpr const char* kModule = "cMainMenuCartridge";
constexpr int SOUND_CREDITS_MUSIC = 300109;  // the credits unload it
// Filtered out of the spy's calls to check the order of the start-over dialog's stop and play.
constexpr int SOUND_DIALOG_OPEN = 501;

// Adds helpers that open the book at a given chapter, press play, and count the blink loop's
// waiting events.
class MainMenuChapter : public MainMenuBookTest {
protected:
    // Chapter 1 finished, the book open at chapter 2, whose cartridge is the test's.
    void OpenAtSecondChapter() {
        // The first chapter is finished before the menu opens, so the profile's current chapter is
        // index 1, the book's second page.
        FinishChapter(0);
        UseTestChapter(1);
        OpenMenu();
        ASSERT_EQ(profile->currentChapter, 1);
    }

    // Play, and the fade to black that follows.
    void PlayAndWait() {
        // A parameter of -1 means play takes its chapter from the open page, not from the event.
        menu->OnEvent(EV_BOOK_PLAY, nullptr, -1);
        // Sixty frames cover the fade to black; by then a chapter that can start is active.
        Frames(60);
    }

    // The fade to black, and back when the chapter does not start.
    void PlayAndWaitForTheMenu() {
        menu->OnEvent(EV_BOOK_PLAY, nullptr, -1);
        // One hundred twenty frames cover the fade to black and the fade back in that a failed
        // start brings, after which the front fader is hidden again.
        Frames(120);
    }

    // The events of the loop still waiting, by the ids of its steps.
    static int Waiting(const std::vector<int>& ids) {
        // Each active delayed event adds 1 for each entry of ids equal to its id; a bool counts as
        // 0 or 1. An id listed twice would count the same event twice.
        int n = 0;
        for (const DelayedEvent& e : g_eventQueue.GetDelayedEvents())
            for (int id : ids) n += e.active && e.id == id;
        return n;
    }
};

}  // namespace

TEST_F(MainMenuChapter, PlayStartsTheChapterOfTheOpenPage) {
    OpenAtSecondChapter();
    // This time left must turn into the level clock's elapsed time once the chapter starts. The
    // check allows 1.0 of drift.
    profile->timeLeft[1] = 1234.0f;
    menu->OnEvent(EV_BOOK_PLAY, nullptr, -1);
    // The fader comes up at once, but no chapter is built until the fade has run.
    EXPECT_TRUE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_EQ(TestChapter::constructed, 0);
    Frames(60);

    iCartridge* chapter = menu->GetChapter(1);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_CHAPTER2), chapter);
    EXPECT_TRUE(chapter->IsActive());
    EXPECT_EQ(TestChapter::constructed, 1);
    EXPECT_EQ(TestChapter::loads, 1);
    EXPECT_EQ(TestChapter::activations, 1);
    for (int id : {MENU_MAIN, MENU_CHAPTER_BOOK, MENU_FRONT_FADER}) EXPECT_FALSE(gui->IsMenuShown(id)) << id;
    EXPECT_NEAR(g_levelClock.GetElapsed(), 1234.0f, 1.0f);
    EXPECT_GE(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    // Only the played chapter's slot is filled; the other five stay empty.
    for (int c : {0, 2, 3, 4, 5}) EXPECT_EQ(menu->GetChapter(c), nullptr) << c;
}

TEST_F(MainMenuChapter, NothingStartsWithoutAPlayer) {
    UseTestChapter(0);
    OpenMenu();
    g_playerProfileDB.Clear();
    ASSERT_EQ(g_playerProfileDB.GetCurrentProfile(), nullptr);
    profile = nullptr;
    // Slot 0 is a valid index, yet with no current profile nothing is built, the menu stays, and
    // no out-of-range report is made.
    menu->OnEvent(EV_START_CHAPTER, nullptr, 0);
    EXPECT_EQ(TestChapter::constructed, 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
    EXPECT_EQ(Errors(kModule, 3811), 0);
}

TEST_F(MainMenuChapter, AChapterLeftInItsSlotIsReportedAndReplaced) {
    UseTestChapter(0);
    OpenMenu();
    auto* old = new TestChapter;
    old->Register(CART_CHAPTER1);
    menu->SetChapter(0, old);
    // The counts are cleared so that what follows counts only the old chapter's removal and the
    // new one's start.
    TestChapter::ResetCounts();

    menu->OnEvent(EV_START_CHAPTER, nullptr, 0);
    // The leftover chapter gives one 3713 report. It is unloaded and deleted, and a new chapter
    // takes its slot and its registration.
    EXPECT_EQ(Errors(kModule, 3713), 1);
    EXPECT_EQ(TestChapter::destroyed, 1);
    EXPECT_EQ(TestChapter::unloads, 1);
    EXPECT_EQ(TestChapter::constructed, 1);
    iCartridge* chapter = menu->GetChapter(0);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_CHAPTER1), chapter);
    EXPECT_TRUE(chapter->IsActive());
}

TEST_F(MainMenuChapter, AChapterThatCannotStartLeavesTheMenuUsable) {
    struct Case {
        const char* name;
        int chapter;  // -1: play on page 1, whose chapter has no cartridge here
        int line;
    };
    // Each case expects exactly one report under its own number. The case with -1 plays from page
    // 1, whose chapter was made unbuildable just below.
    const Case cases[] = {
        {"chapter not built", -1, 3812},
        {"index past the last", 6, 3811},
        {"negative index", -1000, 3811},
    };
    // The first chapter stands for one whose cartridge is not built.
    ChapterTable()[0].create = nullptr;
    OpenMenu();
    // The shipyard is active beforehand, and each failed start must leave it active.
    menu->Shipyard().SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Baselines are taken per case because all three cases run on the same menu, one after
        // another.
        const int scenes = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
        const int errors = Errors(kModule, c.line);
        const size_t snapshots = g_cartridgeManager.GetSnapshotCount();
        if (c.chapter == -1) {
            PlayAndWaitForTheMenu();
        } else {
            menu->OnEvent(EV_START_CHAPTER, nullptr, c.chapter);
            Frames(60);
        }
        EXPECT_EQ(Errors(kModule, c.line), errors + 1);
        EXPECT_EQ(TestChapter::constructed, 0);
        EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
        EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER_BOOK));
        EXPECT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
        EXPECT_TRUE(Book(BOOK_PLAY)->IsEnabled());
        EXPECT_TRUE(menu->Shipyard().IsActive());
        // Each failed start plays the menu's scene exactly once more.
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), scenes + 1);
        // No snapshot is left for a chapter that never came.
        EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), snapshots);
    }
}

TEST_F(MainMenuChapter, ANextChapterThatCannotStartTakesTheShipyardBackToTheMenu) {
    // The fourth chapter stands for one whose cartridge is not built.
    ChapterTable()[3].create = nullptr;
    OpenMenu();
    // A chapter snapshot is saved first, as a chapter start would have saved it.
    g_cartridgeManager.SaveState(CHAPTER_SAVED_CARTRIDGES);
    menu->Shipyard().SetActive(true);
    // All menus are hidden, as they are during play; the failure must bring the main menu and the
    // book back.
    gui->HideAllMenus();

    // The error is counted right after posting, but the way back to the menu appears only after
    // frames run, so it is posted as a delayed event.
    g_eventQueue.PostEvent(EV_START_CHAPTER, nullptr, 3);
    EXPECT_EQ(Errors(kModule, 3812), 1);
    EXPECT_EQ(Count(EV_BACK_TO_MAIN_MENU), 0);
    Frames(3);
    EXPECT_EQ(Count(EV_BACK_TO_MAIN_MENU), 1);
    EXPECT_FALSE(menu->Shipyard().IsActive());
    EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER_BOOK));
}

TEST_F(MainMenuChapter, TheNextChapterFromTheShipyardOpensTheGateAndDropsTheShipyardSnapshot) {
    UseTestChapter(2);
    OpenMenu();
    menu->Shipyard().SetActive(true);
    g_cartridgeManager.SaveState(SHIPYARD_SAVED_CARTRIDGES);
    // The shipyard snapshot and the sound gate are set so the test can see that starting the
    // chapter clears both.
    sound->SetSoundGate(true);

    g_eventQueue.PostEvent(EV_START_CHAPTER, nullptr, 2);
    EXPECT_FALSE(sound->GetSoundGate());
    EXPECT_FALSE(menu->Shipyard().IsActive());
    ASSERT_NE(menu->GetChapter(2), nullptr);
    EXPECT_TRUE(menu->GetChapter(2)->IsActive());
    // A later restore under the shipyard's key finds nothing to bring back.
    g_cartridgeManager.RestoreState(SHIPYARD_SAVED_CARTRIDGES);
    EXPECT_FALSE(menu->Shipyard().IsActive());
    EXPECT_TRUE(menu->GetChapter(2)->IsActive());
}

TEST_F(MainMenuChapter, StartingOverResetsTheChapterAndStartsIt) {
    OpenAtSecondChapter();
    // The chapter is marked as played, completed, and nearly out of time, so that each reset
    // start-over makes can be seen.
    profile->GetChapterFirstPlay(1) = 0;
    profile->SetGameCompleted(1, 0);
    profile->timeLeft[1] = 10.0f;
    // Page 2 of the book is chapter index 1; page 1 is index 0.
    ShowPage(2);
    menu->OnEvent(EV_BOOK_START_OVER, nullptr, -1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_START_OVER));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));

    menu->OnEvent(EV_START_OVER_YES, nullptr, -1);
    EXPECT_EQ(profile->GetChapterFirstPlay(1), 1);
    EXPECT_FALSE(profile->IsGameCompleted(1, 0));
    EXPECT_GT(profile->timeLeft[1], 10.0f);
    // Start over sets each of bits 1 to 9 of tutbits (0x3FE). Bit 0 and the higher bits are not
    // checked.
    EXPECT_EQ(profile->tutbits & 0x3FE, 0x3FE);
    EXPECT_TRUE(profile->IsGameCompleted(0, 0));  // other chapters keep theirs
    Frames(60);
    // The reset chapter starts after the 60-frame fade, like a plain play.
    EXPECT_EQ(TestChapter::activations, 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_START_OVER));
}

TEST_F(MainMenuChapter, StartOverDimsTheScreenAndOpensItsDialogWithTheOpenSound) {
    OpenAtSecondChapter();
    profile->GetChapterFirstPlay(1) = 0;
    ShowPage(2);
    spy->Clear();
    menu->OnEvent(EV_BOOK_START_OVER, nullptr, -1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_START_OVER));
    EXPECT_TRUE(gui->GetMenu(MENU_START_OVER)->IsEnabled());
    // The dialog takes input alone: it neither passes input through nor listens while other menus
    // do.
    EXPECT_FALSE(gui->IsPassThrough(MENU_START_OVER));
    EXPECT_FALSE(gui->IsAlwaysListen(MENU_START_OVER));
    // The open sound starts again even when it is still playing.
    std::vector<cSoundEngine::eCall> calls;
    for (const auto& call : spy->Calls())
        if (call.id == SOUND_DIALOG_OPEN) calls.push_back(call.kind);
    // The stop comes first, so the play starts the sound from the beginning.
    EXPECT_EQ(calls, (std::vector<cSoundEngine::eCall>{cSoundEngine::CALL_STOP_SFX, cSoundEngine::CALL_PLAY_SFX}));
    ASSERT_TRUE(gui->IsMenuShown(MENU_FADER));
    Frames(60);
    // After 60 frames the dim has settled at 0.85 alpha.
    EXPECT_NEAR(Component(MENU_FADER, 0)->GetAlpha(), 0.85f, 1e-3f);
}

// Yes darkens the dim to black; a chapter that then cannot start must not leave it black.
TEST_F(MainMenuChapter, StartingOverAChapterThatCannotStartClearsTheScreenAgain) {
    ChapterTable()[0].create = nullptr;
    OpenMenu();
    profile->GetChapterFirstPlay(0) = 0;
    ShowPage(1);
    menu->OnEvent(EV_BOOK_START_OVER, nullptr, -1);
    Frames(60);
    menu->OnEvent(EV_START_OVER_YES, nullptr, -1);
    // One hundred twenty frames let the screen go black and come back after the failure.
    Frames(120);
    EXPECT_EQ(Errors(kModule, 3812), 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER_BOOK));
    EXPECT_FALSE(gui->IsMenuShown(MENU_START_OVER));
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    EXPECT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
}

TEST_F(MainMenuChapter, DecliningToStartOverChangesNothing) {
    OpenAtSecondChapter();
    profile->GetChapterFirstPlay(1) = 0;
    profile->SetGameCompleted(1, 0);
    ShowPage(2);
    menu->OnEvent(EV_BOOK_START_OVER, nullptr, -1);
    // The dialog is declined 40 frames in, part-way through its opening.
    Frames(40);
    menu->OnEvent(EV_START_OVER_NO, nullptr, -1);
    Frames(60);
    EXPECT_FALSE(gui->IsMenuShown(MENU_START_OVER));
    EXPECT_TRUE(profile->IsGameCompleted(1, 0));
    EXPECT_EQ(profile->GetChapterFirstPlay(1), 0);
    EXPECT_EQ(TestChapter::constructed, 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER_BOOK));
}

TEST_F(MainMenuChapter, BackToTheMenuDeactivatesTheHudAtOnceAndUnloadsTheChapterNextUpdate) {
    OpenAtSecondChapter();
    PlayAndWait();
    ASSERT_EQ(TestChapter::activations, 1);
    menu->Hud().SetActive(true);
    sound->SetSoundGate(true);

    // A posted event waits for the next frame, so the HUD is still active right after the post.
    g_eventQueue.PostEvent(EV_BACK_TO_MAIN_MENU, nullptr, -1);
    EXPECT_TRUE(menu->Hud().IsActive());
    // The first frame turns off the HUD and the sound gate and brings back the menus, but the
    // chapter stays in its slot.
    Frame();
    EXPECT_FALSE(menu->Hud().IsActive());
    EXPECT_FALSE(sound->GetSoundGate());
    EXPECT_TRUE(gui->IsMenuShown(MENU_MAIN));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER_BOOK));
    EXPECT_EQ(TestChapter::destroyed, 0);
    ASSERT_NE(menu->GetChapter(1), nullptr);

    // The second frame unloads and deletes the chapter, empties its slot, and drops its
    // registration.
    Frame();
    EXPECT_EQ(TestChapter::unloads, 1);
    EXPECT_EQ(TestChapter::destroyed, 1);
    EXPECT_EQ(menu->GetChapter(1), nullptr);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_CHAPTER2), nullptr);

    Frames(60);
    EXPECT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
    // The book reopens at the profile's chapter progress.
    EXPECT_EQ(menu->State().bookPage, profile->chapterProgress);
    // The credits were never registered: nothing of theirs is unloaded.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_CREDITS_MUSIC), 0);
}

TEST_F(MainMenuChapter, EveryReturnToTheMenuLeavesOneOfEachBlinkLoop) {
    OpenAtSecondChapter();
    // The step ids of the two blink loops, which run as chained delayed events.
    const std::vector<int> eyes = {522013, 522014, 522015, 522016, 522017};
    const std::vector<int> closedEyes = {5220130, 5220140, 5220150, 5220160, 5220170};
    // Three returns in a row check that each loop is waiting exactly once, not once more per
    // return.
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        g_eventQueue.PostEvent(EV_BACK_TO_MAIN_MENU, nullptr, -1);
        // Two frames let the posted return be handled and the loops be posted again.
        Frames(2);
        EXPECT_EQ(Waiting(eyes), 1);
        EXPECT_EQ(Waiting(closedEyes), 1);
    }
}

TEST_F(MainMenuChapter, DeletingTheChaptersUnloadsEveryRegisteredOne) {
    struct Case {
        const char* name;
        bool registered;
        bool active;
        int unloads;
    };
    const Case cases[] = {
        {"active", true, true, 1},
        {"registered, inactive", true, false, 1},
        {"never registered", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestChapter::ResetCounts();
        auto* chapter = new TestChapter;
        // An unregistered chapter is still given an active flag, so its unload is decided by
        // registration alone.
        if (c.registered) chapter->Register(CART_CHAPTER4);
        chapter->SetActive(c.active);
        menu->SetChapter(3, chapter);
        // In every case the chapter is deleted and its slot emptied; only a registered chapter is
        // unloaded, whether active or not.
        menu->OnEvent(EV_DELETE_CHAPTERS, nullptr, -1);
        EXPECT_EQ(TestChapter::unloads, c.unloads);
        EXPECT_EQ(TestChapter::destroyed, 1);
        EXPECT_EQ(menu->GetChapter(3), nullptr);
        EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_CHAPTER4), nullptr);
    }
}

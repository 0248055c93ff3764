// Play-throughs of the front end on the generated sample data set: a new player from the splash
// through the menus, the shipyard from the first chapter, and the ending.
#include "playthrough/SampleDataPlayTest.h"

using namespace sampleplay;

namespace {

TEST_F(SampleDataPlayTest, ANewPlayerGoesFromTheSplashThroughTheMenusToTheFirstChapter) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300)) << LastEvents();
    ASSERT_TRUE(Click(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX));
    ASSERT_TRUE(Type(L"Ann"));
    Shot("name");
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(WaitGone(MENU_NEW_PLAYER, 200)) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_GAME_TYPE, 300)) << LastEvents();
    Shot("game-type");
    ASSERT_TRUE(Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED));
    ASSERT_TRUE(WaitGone(MENU_GAME_TYPE, 200)) << LastEvents();
    ASSERT_TRUE(Frames(100));
    Shot("book");

    // Options, then the credits, then play.
    ASSERT_TRUE(Click(MENU_MAIN, MAIN_OPTIONS_BUTTON)) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_OPTIONS, 300)) << LastEvents();
    Shot("options");
    ASSERT_TRUE(Click(MENU_OPTIONS, OPTIONS_BACK));
    ASSERT_TRUE(WaitGone(MENU_OPTIONS, 200)) << LastEvents();
    ASSERT_TRUE(Frames(60));
    ASSERT_TRUE(Click(MENU_MAIN, MAIN_CREDITS_BUTTON)) << LastEvents();
    ASSERT_TRUE(WaitUntil([] { return g_cartridgeManager.FindCartridge(CART_CREDITS) != nullptr; }, 300, "credits"));
    ASSERT_TRUE(Frames(300));
    Shot("credits");
    ASSERT_TRUE(Key(VK_ESCAPE));
    ASSERT_TRUE(WaitUntil([] {
                    iCartridge* credits = g_cartridgeManager.FindCartridge(CART_CREDITS);
                    return !credits || !credits->IsActive();
                }, 600, "credits closed"))
        << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER_BOOK); }, 600, "book")) << LastEvents();
    ASSERT_TRUE(Frames(60));
    Shot("back-from-credits");

    ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
    ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 1; }, 300, "chapter started")) << LastEvents();
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
    ExpectACompleteSetAndACleanLog();
}

TEST_F(SampleDataPlayTest, AReturningPlayerOpensTheShipyardFromTheFirstChapterAndGoesBack) {
    ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(false));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(Frames(200));
    ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
    ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 1; }, 300, "chapter started")) << LastEvents();

    // As the level's end screen does when the player asks for the shipyard.
    g_eventQueue.PostEvent(EV_ENTER_SHIPYARD, nullptr, -1);
    ASSERT_TRUE(WaitForDialog(MENU_SHIPYARD, 600)) << LastEvents();
    ASSERT_TRUE(Frames(200));
    Shot("shipyard");
    ASSERT_TRUE(Click(MENU_SHIPYARD, SY_TRAVEL_BACK)) << LastEvents();
    ASSERT_TRUE(WaitGone(MENU_SHIPYARD, 600)) << LastEvents();
    ASSERT_TRUE(Frames(100));
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

TEST_F(SampleDataPlayTest, APlayerWhoFinishedEveryChapterWatchesTheEndingAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(true));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(Frames(200));
    Shot("book-finished");
    ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_ENDING)) << LastEvents();
    ASSERT_TRUE(WaitForEvent(EV_EXTRO_ACTIVATE, 600)) << LastEvents();
    ASSERT_TRUE(Frames(300));
    Shot("ending");
    // Escape during the slides opens the closing scene early; Escape there ends the ending.
    ASSERT_TRUE(Key(VK_ESCAPE));
    ASSERT_TRUE(Frames(500));
    Shot("ending-scene");
    ASSERT_TRUE(Key(VK_ESCAPE));
    ASSERT_TRUE(WaitForDialog(MENU_AFTER_ENDING, 1000)) << LastEvents();
    Shot("after-ending");
    ASSERT_TRUE(Click(MENU_AFTER_ENDING, AFTER_ENDING_BACK)) << LastEvents();
    ASSERT_TRUE(WaitGone(MENU_AFTER_ENDING, 300)) << LastEvents();
    ASSERT_TRUE(Frames(200));
    Shot("back-from-ending");
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

}  // namespace

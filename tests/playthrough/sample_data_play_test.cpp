// Play-throughs of the front end on the generated sample data set: a new player from the splash
// through the menus, the shipyard from the first chapter, the ending, and the first-player dialog
// opened again after a chapter has come and gone.
#include "engine/graphics/cTexture.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cImage.h"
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
    ASSERT_TRUE(PlayFromTheStart());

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

TEST_F(SampleDataPlayTest, ThePlaceholderPickedAfterAPlayOpensTheFirstPlayerDialogWithoutTheReleasedFlag) {
    // A named player beside the placeholder of a first start left unfinished.
    ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(false));
    {
        const std::wstring folder = platform::Utf8ToWide(UserFolder().string()) + L"/";
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        cPlayerProfile* placeholder = db.CreateProfile(cPlayerProfile::PLACEHOLDER_NAME);
        ASSERT_NE(placeholder, nullptr);
        ASSERT_TRUE(placeholder->Save(folder.c_str()));
    }
    ASSERT_TRUE(Start());
    // Play releases the flag pictures; the way back from the chapter brings the menu again.
    ASSERT_TRUE(PlayFromTheStart());
    g_eventQueue.PostEvent(EV_BACK_TO_MAIN_MENU, nullptr, -1);
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_MAIN); }, 300, "main menu back")) << LastEvents();
    ASSERT_TRUE(Frames(100));

    ASSERT_TRUE(Click(MENU_MAIN, MAIN_PLAYERS_BUTTON)) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_PROFILES, 300)) << LastEvents();
    int row = -1;
    for (int k = 0; k < PROFILES_ROW_COUNT; ++k) {
        const cPlayerProfile* player = g_playerProfileDB.GetProfile(k);
        if (player && std::wstring(player->GetName()) == cPlayerProfile::PLACEHOLDER_NAME) row = k;
    }
    ASSERT_GE(row, 0);
    ASSERT_TRUE(Click(MENU_PROFILES, PROFILES_ROW_SELECT + row)) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_NEW_PLAYER); }, 300, "first-player dialog")) << LastEvents();
    // The opening restores the flag's saved state; the frames after it draw the dialog.
    ASSERT_TRUE(Frames(60));
    Shot("first-player-after-play");
    cImage* flag = iGUIComponent::AsImage(Find(MENU_NEW_PLAYER, NEW_PLAYER_FLAG));
    ASSERT_NE(flag, nullptr);
    const cTexture* texture = flag->GetTexture();
    EXPECT_TRUE(texture == &g_nullTexture || resourceManager::Instance()->Owns(texture))
        << "the flag keeps a destroyed texture";

    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
    ExpectACompleteSetAndACleanLog();
}

}  // namespace

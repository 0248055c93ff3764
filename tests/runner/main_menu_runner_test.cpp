// The front end played as a player plays it, on the real program: from the splash through the
// loading screen to the main menu, a new player's name typed into the edit box, the game type, the
// book's play button and the chapter's start; and a returning player who goes straight to play.
// The chapters' own cartridges come later: the first row of the chapter table makes one of the
// test's own, which records that it was started.
#include <array>
#include <filesystem>
#include <string>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/iCartridge.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/frontend/chapterTable.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "support/GameDataFixtures.h"
#include "support/cGameRunner.h"
#include "tools/lib/UnitTextWriter.h"

namespace fs = std::filesystem;
using namespace twtest;

namespace {

class StartedChapter : public iCartridge {
public:
    void Load() override { ++loads; }
    void Activate() override { ++activations; }
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int, void*, int) override {}
    static iCartridge* Create() { return new StartedChapter; }
    static inline int loads = 0;
    static inline int activations = 0;
};

class MainMenuRunnerTest : public cGameRunner {
protected:
    void SetUp() override {
        cGameRunner::SetUp();
        ASSERT_TRUE(WriteStartupData(WorkFolder()));
        m_savedChapters = ChapterTable();
        ChapterTable()[0].create = &StartedChapter::Create;
        StartedChapter::loads = StartedChapter::activations = 0;
    }
    void TearDown() override {
        cGameRunner::TearDown();
        ChapterTable() = m_savedChapters;
    }

    // Skips the splash with a click and waits until the main menu has taken over from the loading
    // screen (at least 5 s of loading).
    ::testing::AssertionResult ReachTheMainMenu() {
        if (auto r = Frames(145); !r) return r;
        if (auto r = Click(MENU_SPLASH, cSplashCartridge::COMPONENT_HOTSPOT); !r) return r;
        return WaitForEvent(EV_LOADING_FADED, 1200, 0);
    }

    // Waits for the menu to be shown and its pop-in to settle.
    ::testing::AssertionResult WaitForDialog(int menuId, int maxFrames) {
        if (auto r = WaitUntil([&] { return IsMenuShown(menuId); }, maxFrames, "menu " + std::to_string(menuId)); !r)
            return r;
        return Frames(40);
    }

    bool ChapterStarted() const {
        iCartridge* chapter = g_cartridgeManager.FindCartridge(CART_CHAPTER1);
        return chapter && chapter->IsActive() && StartedChapter::loads == 1 && StartedChapter::activations == 1;
    }

private:
    std::array<ChapterEntry, CHAPTER_COUNT> m_savedChapters{};
};

TEST_F(MainMenuRunnerTest, ANewPlayerTypesANameChoosesTheGameTypeAndStartsTheFirstChapter) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    EXPECT_TRUE(IsMenuShown(MENU_MAIN));

    // The first start knows only the placeholder player: the name dialog opens by itself.
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300)) << LastEvents();
    ASSERT_TRUE(Click(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX));
    ASSERT_TRUE(Type(L"Ann"));
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_NEW_PLAYER); }, 200, "name dialog closed")) << LastEvents();

    // A new player has no game type yet: that dialog follows.
    ASSERT_TRUE(WaitForDialog(MENU_GAME_TYPE, 300)) << LastEvents();
    ASSERT_TRUE(Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED));
    ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_GAME_TYPE); }, 200, "game type closed")) << LastEvents();
    ASSERT_TRUE(Frames(100));
    EXPECT_FALSE(SaveScreen("main-menu-book").empty());

    ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
    // The main menu starts the chapter by a direct call once the screen is black.
    ASSERT_TRUE(WaitUntil([&] { return ChapterStarted(); }, 200, "chapter started")) << LastEvents();
    EXPECT_FALSE(IsMenuShown(MENU_MAIN));

    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_TRUE(fs::exists(UserFile("Ann.pro")));
    EXPECT_FALSE(fs::exists(UserFile("zq__.pro")));
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=Ann\n");
    // The profile on disk is a relaxed game.
    cPlayerProfileDB db;
    db.SetFolder((platform::Utf8ToWide(UserFolder().string()) + L"/").c_str());
    db.LoadAll();
    ASSERT_EQ(db.GetProfileCount(), 1);
    cPlayerProfile* ann = db.FindProfile(L"Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(ann->IsRelaxed());
}

TEST_F(MainMenuRunnerTest, AReturningPlayerIsSelectedAndGoesStraightToPlay) {
    // A player from an earlier run: a survivor game, the last player of the settings.
    {
        fs::create_directories(UserFolder());
        const std::wstring folder = platform::Utf8ToWide(UserFolder().string()) + L"/";
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        cPlayerProfile* bob = db.CreateProfile(L"Bob");
        ASSERT_NE(bob, nullptr);
        bob->SetSurvivor();
        ASSERT_TRUE(bob->Save(folder.c_str()));
    }
    ASSERT_TRUE(twtools::WriteUnitTextFile(UserFile("settings.ini").string(), L"lastprofile=Bob\n"));

    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(Frames(200));
    EXPECT_FALSE(IsMenuShown(MENU_NEW_PLAYER));
    EXPECT_FALSE(IsMenuShown(MENU_GAME_TYPE));
    ASSERT_NE(g_playerProfileDB.GetCurrentProfile(), nullptr);
    EXPECT_EQ(std::wstring(g_playerProfileDB.GetCurrentProfile()->GetName()), L"Bob");

    ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
    // The main menu starts the chapter by a direct call once the screen is black.
    ASSERT_TRUE(WaitUntil([&] { return ChapterStarted(); }, 200, "chapter started")) << LastEvents();
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=Bob\n");
}

}  // namespace

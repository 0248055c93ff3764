// The front end played as a player plays it, on the real program: from the splash through the
// loading screen to the main menu, a new player's name typed into the edit box, the game type, the
// book's play button and the chapter's start; a returning player who goes straight to play; and
// players whose files were damaged, who lose nothing through a run.
// The chapters' own cartridges come later: the first row of the chapter table makes one of the
// test's own, which records that it was started.
#include <array>
#include <functional>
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
#include "profiles/ProfileTestUtil.h"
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

    // The per-user folder as the profile store takes it.
    std::wstring UserFolderW() const { return platform::Utf8ToWide(UserFolder().string()) + L"/"; }

    // Every row of the chapter table starts the stand-in.
    void EveryChapterStandsIn() {
        for (ChapterEntry& entry : ChapterTable()) entry.create = &StartedChapter::Create;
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
    // A player from an earlier run: a survivor game, the last player of the settings. Cara came later:
    // the newest player, whom the store would take if it did not follow the settings.
    {
        fs::create_directories(UserFolder());
        const std::wstring folder = UserFolderW();
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        cPlayerProfile* bob = db.CreateProfile(L"Bob");
        ASSERT_NE(bob, nullptr);
        bob->SetSurvivor();
        ASSERT_TRUE(bob->Save(folder.c_str()));
        cPlayerProfile* cara = db.CreateProfile(L"Cara");
        ASSERT_NE(cara, nullptr);
        cara->SetRelaxed();
        ASSERT_TRUE(cara->Save(folder.c_str()));
    }
    {
        cPlayerProfileDB db;
        db.SetFolder(UserFolderW().c_str());
        db.LoadAll();
        ASSERT_EQ(db.GetProfileCount(), 2);
        ASSERT_STREQ(db.GetProfile(0)->GetName(), L"Cara") << "the newest comes first";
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

// A player of an earlier run with every kind of record: chapters 1 and 2 finished (12 games, with two
// list lines each), a stage word in each game of chapter 3 and five of its items (the book opens at
// chapter 3), the stories of those chapters seen, their boat stages built.
const int kBobsItems[] = {36, 250, 255, 2555, 256};

cPlayerProfile PlayerWithProgress() {
    cPlayerProfile bob;
    bob.SetName(L"Bob");
    bob.SetRelaxed();
    for (int chapter = 0; chapter < 2; ++chapter) {
        for (int game = 0; game < 6; ++game) {
            bob.SetGameCompleted(chapter, game);
            cGameProgress& record = bob.GetGameProgress(chapter, game);
            record.originalActiveItems = {100 + game, 200 + game};
            record.foundHints = {300 + chapter};
        }
        bob.SetBoatProgress(chapter, bob.GetEarnedBoatProgress(chapter));
    }
    for (int game = 0; game < 6; ++game) bob.GetGameProgress(2, game).sprogress = game + 1;
    for (int chapter = 0; chapter < 3; ++chapter) bob.GetChapterFirstPlay(chapter) = 0;
    bob.chapterProgress = 3;
    bob.currentChapter = 2;
    return bob;
}

// The lines of a profile file, changed by hand as damage would change them.
std::wstring WithoutLine(std::wstring text, const std::wstring& line) {
    const size_t at = text.find(L"\n" + line + L"\n");
    if (at != std::wstring::npos) text.erase(at + 1, line.size() + 1);
    return text;
}
std::wstring WithLine(std::wstring text, const std::wstring& line, const std::wstring& replacement) {
    const size_t at = text.find(L"\n" + line + L"\n");
    if (at != std::wstring::npos) text.replace(at + 1, line.size(), replacement);
    return text;
}

class DamagedProfileRunnerTest : public MainMenuRunnerTest {
protected:
    // Bob's file as the game writes it, with his items, then changed by `damage`; Bob is the last
    // player of the settings.
    void WriteBob(const std::function<std::wstring(const std::wstring&)>& damage) {
        fs::create_directories(UserFolder());
        cPlayerProfile bob = PlayerWithProgress();
        bob.SetFileName(L"Bob.pro");
        ASSERT_TRUE(bob.Save(UserFolderW().c_str()));
        std::wstring text = profiletest::ReadProfileText(UserFile("Bob.pro"));
        for (int id : kBobsItems) text += L"chapter2inventory=" + std::to_wstring(id) + L"\n";
        const std::wstring damaged = damage(text);
        ASSERT_NE(damaged, text) << "the damage took";
        profiletest::WriteProfileFile(UserFile("Bob.pro"), damaged);
        ASSERT_TRUE(twtools::WriteUnitTextFile(UserFile("settings.ini").string(), L"lastprofile=Bob\n"));
    }

    // Bob from the start to his chapter's start by the book's play (answering the game type relaxed,
    // as he played, when asked), then the window closed.
    void PlayAndQuit(bool asked) {
        EveryChapterStandsIn();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
        ASSERT_NE(g_playerProfileDB.GetCurrentProfile(), nullptr);
        EXPECT_STREQ(g_playerProfileDB.GetCurrentProfile()->GetName(), L"Bob");
        if (asked) {
            ASSERT_TRUE(WaitForDialog(MENU_GAME_TYPE, 300)) << LastEvents();
            ASSERT_TRUE(Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED));
            ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_GAME_TYPE); }, 200, "game type closed")) << LastEvents();
        }
        ASSERT_TRUE(Frames(150));
        EXPECT_FALSE(IsMenuShown(MENU_GAME_TYPE));
        ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
        ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 1; }, 200, "chapter started")) << LastEvents();
        EXPECT_EQ(g_playerProfileDB.GetCurrentProfile()->currentChapter, 2) << "the book opened at chapter 3";
        ASSERT_TRUE(CloseWindow());
        EXPECT_EQ(ExitCode(), 0);
    }

    // Bob's file after the run: the game type line, his items and every record as he left them.
    void ExpectEveryRecordKept(const std::wstring& typeLine) {
        const std::wstring text = profiletest::ReadProfileText(UserFile("Bob.pro"));
        EXPECT_NE(text.find(L"\n" + typeLine + L"\n"), std::wstring::npos) << "a valid game type is written back";
        for (int id : kBobsItems)
            EXPECT_NE(text.find(L"\nchapter2inventory=" + std::to_wstring(id) + L"\n"), std::wstring::npos) << "item " << id;
        cPlayerProfile reloaded;
        ASSERT_EQ(reloaded.Load(UserFile("Bob.pro").wstring().c_str()), cPlayerProfile::LOAD_OK);
        profiletest::ExpectSameProgress(reloaded, PlayerWithProgress());
    }
};

// A damaged or missing "game type" line once made the main menu ask the game type again, and the
// answer reset every chapter: 12 finished games, the list lines, the stage words and the items gone.
// The whole run: start, the answer when asked, play, quit, and the file read back.
TEST_F(DamagedProfileRunnerTest, AGameTypeOutsideTheKnownOnesPlaysAsSurvivorAndLosesNoRecord) {
    ASSERT_NO_FATAL_FAILURE(WriteBob([](const std::wstring& t) { return WithLine(t, L"game type=1", L"game type=7"); }));
    ASSERT_NO_FATAL_FAILURE(PlayAndQuit(false));
    ExpectEveryRecordKept(L"game type=2");
}

TEST_F(DamagedProfileRunnerTest, AMissingGameTypeIsAskedAndTheAnswerLosesNoRecord) {
    ASSERT_NO_FATAL_FAILURE(WriteBob([](const std::wstring& t) { return WithoutLine(t, L"game type=1"); }));
    ASSERT_NO_FATAL_FAILURE(PlayAndQuit(true));
    ExpectEveryRecordKept(L"game type=1");
}

// 200 random bytes once took Bob's name line with them: the profile loaded as "Guest", was written
// over Bob.pro under that name, and the settings named Guest from then on. The file stays as it was,
// the Guest that stands in has a file of its own, and the settings go on naming Bob.
TEST_F(DamagedProfileRunnerTest, ADamagedNameLineLeavesThePlayersFileAndTheSettingsAsTheyWere) {
    ASSERT_NO_FATAL_FAILURE(WriteBob([](const std::wstring& t) { return WithoutLine(t, L"player name=Bob"); }));
    const std::vector<uint8_t> bytes = profiletest::ReadBytes(UserFile("Bob.pro"));

    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_NE(g_playerProfileDB.GetCurrentProfile(), nullptr);
    EXPECT_STREQ(g_playerProfileDB.GetCurrentProfile()->GetName(), L"Guest");
    // The stand-in is a new player: it is asked its game type.
    if (WaitForDialog(MENU_GAME_TYPE, 300)) {
        ASSERT_TRUE(Click(MENU_GAME_TYPE, GAME_TYPE_SURVIVOR));
        ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_GAME_TYPE); }, 200, "game type closed")) << LastEvents();
    }
    ASSERT_TRUE(Frames(100));
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);

    EXPECT_EQ(profiletest::ReadBytes(UserFile("Bob.pro")), bytes) << "Bob's file is never written over";
    EXPECT_NE(profiletest::ReadProfileText(UserFile("Guest.pro")).find(L"\nplayer name=Guest\n"), std::wstring::npos);
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=Bob\n");
    int named = 0;
    for (const std::string& line : LogLines()) named += line.find("Bob.pro") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 1) << "one log line names the file, though the profiles are read twice";
}

}  // namespace

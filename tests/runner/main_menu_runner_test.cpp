// The front end played as a player plays it, on the real program: from the splash through the
// loading screen to the main menu, a new player's name typed into the edit box, the game type, the
// book's play button and the chapter's start; a returning player who goes straight to play; and
// players whose files were damaged, who lose nothing through a run.
// The chapters' own cartridges come later: the first row of the chapter table makes one of the
// test's own, which records that it was started.
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/frontend/chapterTable.h"
#include "game/frontend/mainMenuLoadTables.h"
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
        // The start-up data holds none of the main menu's archives: the menu's pictures cannot be
        // loaded, and their placeholders are drawn white and named so. Any other white picture fails.
        AllowPicturesNotLoaded(PicturesOfArchivesLeftOut());
        m_savedChapters = ChapterTable();
        ChapterTable()[0].create = &StartedChapter::Create;
        StartedChapter::loads = StartedChapter::activations = 0;
    }
    void TearDown() override {
        cGameRunner::TearDown();
        ChapterTable() = m_savedChapters;
    }

    // The pictures the main menu loads from archives the data folder does not hold.
    std::vector<std::string> PicturesOfArchivesLeftOut() const {
        using mainmenuload::LoadStep;
        std::vector<std::string> pictures;
        bool leftOut = false;
        for (const LoadStep& step : mainmenuload::PictureSteps()) {
            if (step.kind == LoadStep::ARCHIVE) leftOut = !fs::exists(WorkFolder() / platform::WideToUtf8(step.path));
            if (step.kind == LoadStep::RELEASE) leftOut = false;
            if ((step.kind == LoadStep::PICTURE || step.kind == LoadStep::FLAG_PICTURE) && leftOut)
                pictures.push_back(platform::WideToUtf8(step.path));
        }
        return pictures;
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
    // Bob's file as the game writes it, with his items, then changed by `damage` (when given); Bob
    // is the last player of the settings.
    void WriteBob(const std::function<std::wstring(const std::wstring&)>& damage) {
        fs::create_directories(UserFolder());
        cPlayerProfile bob = PlayerWithProgress();
        bob.SetFileName(L"Bob.pro");
        ASSERT_TRUE(bob.Save(UserFolderW().c_str()));
        std::wstring text = profiletest::ReadProfileText(UserFile("Bob.pro"));
        for (int id : kBobsItems) text += L"chapter2inventory=" + std::to_wstring(id) + L"\n";
        const std::wstring damaged = damage ? damage(text) : text;
        if (damage) {
            ASSERT_NE(damaged, text) << "the damage took";
        }
        profiletest::WriteProfileFile(UserFile("Bob.pro"), damaged);
        ASSERT_TRUE(twtools::WriteUnitTextFile(UserFile("settings.ini").string(), L"lastprofile=Bob\n"));
    }

    // Anna, then Carl: players of earlier runs who have chosen their game types, made before Bob.
    void WriteAnnaAndCarl() {
        fs::create_directories(UserFolder());
        const std::wstring folder = UserFolderW();
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        for (const wchar_t* name : {L"Anna", L"Carl"}) {
            cPlayerProfile* player = db.CreateProfile(name);
            ASSERT_NE(player, nullptr);
            player->SetSurvivor();
            ASSERT_TRUE(player->Save(folder.c_str()));
        }
    }

    // Bob's file put back as a restore from a backup or a synced folder puts it: a new file of the
    // same bytes, so with a newer time than every file the last run wrote.
    void PutBackBob(const std::vector<uint8_t>& bytes) {
        fs::remove(UserFile("Bob.pro"));
        profiletest::WriteBytes(UserFile("Bob.pro"), bytes);
    }

    // The profile files on disk besides Anna's, Carl's and Bob's.
    std::vector<std::string> OtherProfileFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(UserFolder())) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".pro" && name != "Anna.pro" && name != "Carl.pro" && name != "Bob.pro")
                names.push_back(name);
        }
        return names;
    }

    // The rows of the players dialog opened from the main menu, top to bottom, as the dialog on top
    // shows them: the name of each row that holds a player.
    ::testing::AssertionResult ListedPlayers(std::vector<std::wstring>* names) {
        if (auto r = Click(MENU_MAIN, MAIN_PLAYERS_BUTTON); !r) return r;
        if (auto r = WaitForDialog(MENU_PROFILES, 300); !r) return r;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        if (!gui || !gui->IsMenuActive(MENU_PROFILES)) return ::testing::AssertionFailure() << "the players dialog is not on top";
        names->clear();
        for (int row = 0; row < PROFILES_ROW_COUNT && g_playerProfileDB.GetProfile(row); ++row) {
            iGUIComponent* name = Find(MENU_PROFILES, PROFILES_ROW_NAME + row);
            cText* text = name ? iGUIComponent::AsText(name) : nullptr;
            if (!text || !text->IsVisible() || !text->GetText())
                return ::testing::AssertionFailure() << "row " << row << " shows no name";
            names->push_back(text->GetText());
        }
        return ::testing::AssertionSuccess();
    }

    // The row of the players dialog whose check box is on, as the dialog shows it; -1 for none or
    // more than one.
    int CheckedRow() const {
        int checked = -1;
        for (int row = 0; row < PROFILES_ROW_COUNT; ++row) {
            iGUIComponent* c = Find(MENU_PROFILES, PROFILES_ROW_SELECT + row);
            cCheckbox* box = c ? iGUIComponent::AsCheckbox(c) : nullptr;
            if (!box || !box->IsVisible() || !box->IsOn()) continue;
            if (checked >= 0) return -1;
            checked = row;
        }
        return checked;
    }

    // The row of the players dialog that shows the name.
    int RowOf(const wchar_t* name) const {
        for (int row = 0; row < PROFILES_ROW_COUNT; ++row) {
            iGUIComponent* c = Find(MENU_PROFILES, PROFILES_ROW_NAME + row);
            cText* text = c ? iGUIComponent::AsText(c) : nullptr;
            if (text && text->GetText() && std::wstring(text->GetText()) == name) return row;
        }
        return -1;
    }

    // Answers the game type (relaxed unless told) when the dialog comes within the frames; whether it
    // came.
    bool AnswerTheGameTypeIfAsked(int frames, int answer = GAME_TYPE_RELAXED) {
        if (!WaitForDialog(MENU_GAME_TYPE, frames)) return false;
        EXPECT_TRUE(Click(MENU_GAME_TYPE, answer));
        EXPECT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_GAME_TYPE); }, 200, "game type closed")) << LastEvents();
        return true;
    }

    // Five starts in a row, each on what the last one left, Bob's damaged file put back before each:
    // the game type answered when asked, the players dialog looked at (and the stand-in for Bob
    // picked there when `playTheGuest`), the book's play, the close box. After each run Anna and
    // Carl were listed, at most one file stands in for Bob's, his file is as it was, and the
    // settings name `lastProfile`. Whether the game type was asked, start by start, and (when given)
    // the player the dialog showed checked as it opened.
    void FiveStarts(const std::vector<uint8_t>& damaged, bool playTheGuest, const std::wstring& lastProfile,
                    std::vector<bool>* asked, std::vector<std::wstring>* checkedAtStart = nullptr) {
        EveryChapterStandsIn();
        DrawOnlySavedFrames();
        for (int start = 1; start <= 5; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            PutBackBob(damaged);
            StartedChapter::loads = StartedChapter::activations = 0;
            ASSERT_TRUE(Start());
            ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
            bool typeAsked = AnswerTheGameTypeIfAsked(250);
            ASSERT_TRUE(Frames(150));

            std::vector<std::wstring> listed;
            ASSERT_TRUE(ListedPlayers(&listed)) << LastEvents();
            for (const wchar_t* player : {L"Anna", L"Carl"}) {
                EXPECT_EQ(std::count(listed.begin(), listed.end(), std::wstring(player)), 1)
                    << platform::WideToUtf8(player) << " in " << ::testing::PrintToString(listed);
            }
            EXPECT_LE(std::count(listed.begin(), listed.end(), std::wstring(L"Guest")), 1);
            if (checkedAtStart) {
                const int checked = CheckedRow();
                checkedAtStart->push_back(checked >= 0 && checked < (int)listed.size() ? listed[checked] : L"");
            }
            const int guest = RowOf(L"Guest");
            if (playTheGuest && g_playerProfileDB.GetProfile(guest) != g_playerProfileDB.GetCurrentProfile()) {
                ASSERT_GE(guest, 0) << "a Guest stands in for Bob";
                ASSERT_TRUE(Click(MENU_PROFILES, PROFILES_ROW_SELECT + guest)) << LastEvents();
                ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_PROFILES); }, 300, "players closed")) << LastEvents();
                typeAsked = AnswerTheGameTypeIfAsked(250) || typeAsked;
            } else {
                ASSERT_TRUE(Click(MENU_PROFILES, PROFILES_BACK)) << LastEvents();
                ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_PROFILES); }, 300, "players closed")) << LastEvents();
            }
            ASSERT_TRUE(Frames(150));
            if (playTheGuest) {
                EXPECT_STREQ(g_playerProfileDB.GetCurrentProfile()->GetName(), L"Guest");
            }
            asked->push_back(typeAsked);

            ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
            ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 1; }, 200, "chapter started")) << LastEvents();
            ASSERT_TRUE(CloseWindow());
            EXPECT_EQ(ExitCode(), 0);

            EXPECT_LE(OtherProfileFiles().size(), 1u) << "stand-in files: " << ::testing::PrintToString(OtherProfileFiles());
            EXPECT_EQ(profiletest::ReadBytes(UserFile("Bob.pro")), damaged) << "Bob's file is never written over";
            EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=" + platform::WideToUtf8(lastProfile) + "\n");
        }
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

    // Bob's file after the run: the game type line, his items and every record as he left them (or
    // as `records` holds them).
    void ExpectEveryRecordKept(const std::wstring& typeLine, const cPlayerProfile& records = PlayerWithProgress()) {
        const std::wstring text = profiletest::ReadProfileText(UserFile("Bob.pro"));
        EXPECT_NE(text.find(L"\n" + typeLine + L"\n"), std::wstring::npos) << "a valid game type is written back";
        for (int id : kBobsItems)
            EXPECT_NE(text.find(L"\nchapter2inventory=" + std::to_wstring(id) + L"\n"), std::wstring::npos) << "item " << id;
        cPlayerProfile reloaded;
        ASSERT_EQ(reloaded.Load(UserFile("Bob.pro").wstring().c_str()), cPlayerProfile::LOAD_OK);
        profiletest::ExpectSameProgress(reloaded, records);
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

// A damaged Bob.pro put back before every start (a restore, a synced folder) once gave a new Guest
// file at every start, each newer than every player, until Anna and then Carl were no longer listed.
// The readable players keep their places, and the stand-in for Bob takes a free one; with nobody of
// the settings' name loaded the newest player is chosen, and the close names that player.
TEST_F(DamagedProfileRunnerTest, AFileWithoutItsNameLinePutBackAtEveryStartPushesNoPlayerOut) {
    ASSERT_NO_FATAL_FAILURE(WriteAnnaAndCarl());
    ASSERT_NO_FATAL_FAILURE(WriteBob([](const std::wstring& t) { return WithoutLine(t, L"player name=Bob"); }));
    std::vector<bool> asked;
    ASSERT_NO_FATAL_FAILURE(FiveStarts(profiletest::ReadBytes(UserFile("Bob.pro")), false, L"Carl", &asked));
    EXPECT_EQ(asked, std::vector<bool>(5, false)) << "Carl, who has chosen, plays";
    EXPECT_EQ(OtherProfileFiles(), std::vector<std::string>{}) << "nobody played the stand-in";
}

TEST_F(DamagedProfileRunnerTest, AFileWithAStrayByteBeforeItPutBackAtEveryStartPushesNoPlayerOut) {
    ASSERT_NO_FATAL_FAILURE(WriteAnnaAndCarl());
    ASSERT_NO_FATAL_FAILURE(WriteBob(nullptr));
    std::vector<uint8_t> shifted = profiletest::ReadBytes(UserFile("Bob.pro"));
    shifted.insert(shifted.begin(), 0x41);
    std::vector<bool> asked;
    ASSERT_NO_FATAL_FAILURE(FiveStarts(shifted, false, L"Carl", &asked));
    EXPECT_EQ(asked, std::vector<bool>(5, false)) << "Carl, who has chosen, plays";
}

// The player who plays the stand-in at every start plays on in one file of its own: asked the game
// type once, and the settings go on naming Bob, whose file may come back readable.
TEST_F(DamagedProfileRunnerTest, TheStandInPlayedAtEveryStartKeepsOneFileOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(WriteAnnaAndCarl());
    ASSERT_NO_FATAL_FAILURE(WriteBob([](const std::wstring& t) { return WithoutLine(t, L"player name=Bob"); }));
    std::vector<bool> asked;
    ASSERT_NO_FATAL_FAILURE(FiveStarts(profiletest::ReadBytes(UserFile("Bob.pro")), true, L"Bob", &asked));
    EXPECT_EQ(asked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(OtherProfileFiles(), std::vector<std::string>{"Guest.pro"});
}

// The settings go on naming Bob while his stand-in plays, so the next start once found nobody of
// that name and took the newest player: whoever played the stand-in had to pick it again at every
// start. It is current from the second start on; once Bob's file reads again, Bob is, and the Guest
// is listed as a player of its own, its file as it left it.
TEST_F(DamagedProfileRunnerTest, TheStandInPlayedLastIsCurrentAtTheNextStartUntilThePlayersFileReadsAgain) {
    ASSERT_NO_FATAL_FAILURE(WriteAnnaAndCarl());
    ASSERT_NO_FATAL_FAILURE(WriteBob(nullptr));
    const std::vector<uint8_t> readable = profiletest::ReadBytes(UserFile("Bob.pro"));
    ASSERT_NO_FATAL_FAILURE(WriteBob([](const std::wstring& t) { return WithoutLine(t, L"player name=Bob"); }));
    std::vector<bool> asked;
    std::vector<std::wstring> checked;
    ASSERT_NO_FATAL_FAILURE(FiveStarts(profiletest::ReadBytes(UserFile("Bob.pro")), true, L"Bob", &asked, &checked));
    EXPECT_EQ(checked, (std::vector<std::wstring>{L"Carl", L"Guest", L"Guest", L"Guest", L"Guest"}))
        << "nobody has played the stand-in before the first start";
    EXPECT_EQ(asked, (std::vector<bool>{true, false, false, false, false}));
    ASSERT_EQ(OtherProfileFiles(), std::vector<std::string>{"Guest.pro"});
    const std::vector<uint8_t> guestFile = profiletest::ReadBytes(UserFile("Guest.pro"));

    PutBackBob(readable);
    StartedChapter::loads = StartedChapter::activations = 0;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(Frames(150));
    EXPECT_FALSE(IsMenuShown(MENU_GAME_TYPE));
    std::vector<std::wstring> listed;
    ASSERT_TRUE(ListedPlayers(&listed)) << LastEvents();
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Guest", L"Bob", L"Carl", L"Anna"}));
    ASSERT_EQ(CheckedRow(), 1);
    EXPECT_FALSE(g_playerProfileDB.GetCurrentProfile()->IsStandIn());
    EXPECT_FALSE(g_playerProfileDB.GetProfile(0)->IsStandIn()) << "Bob's file reads: nobody stands in for it";
    ASSERT_TRUE(Click(MENU_PROFILES, PROFILES_BACK)) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_PROFILES); }, 300, "players closed")) << LastEvents();
    ASSERT_TRUE(Frames(150));
    ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
    ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 1; }, 200, "chapter started")) << LastEvents();
    EXPECT_EQ(g_playerProfileDB.GetCurrentProfile()->currentChapter, 2) << "Bob's book opened at his chapter";
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);

    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=Bob\n");
    ExpectEveryRecordKept(L"game type=1");
    EXPECT_EQ(profiletest::ReadBytes(UserFile("Guest.pro")), guestFile);
}

// A survivor's clock line that held no number once read as 0 s (and "12abc" as 12 s): the book
// said there was no time left for chapter 4 and the close saved 0.000 over the line. Such a line
// reads as a missing one: the chapter's full hour, shown in the book and saved.
TEST_F(DamagedProfileRunnerTest, AClockLineThatHoldsNoNumberGivesTheChapterItsFullTime) {
    struct Case {
        const char* what;
        const wchar_t* line;  // null: no line
    };
    const Case cases[] = {
        {"text", L"playtime4=x?!"},
        {"a number with text after it", L"playtime4=12abc"},
        {"an empty value", L"playtime4="},
        {"no line", nullptr},
    };
    EveryChapterStandsIn();
    DrawOnlySavedFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(UserFolder());
        cPlayerProfile dora;
        dora.SetName(L"Dora");
        dora.SetSurvivor();
        dora.chapterProgress = 4;
        dora.SetFileName(L"Dora.pro");
        ASSERT_TRUE(dora.Save(UserFolderW().c_str()));
        const std::wstring text = profiletest::ReadProfileText(UserFile("Dora.pro"));
        const std::wstring damaged = c.line ? WithLine(text, L"playtime4=3600.000", c.line) : WithoutLine(text, L"playtime4=3600.000");
        ASSERT_NE(damaged, text);
        profiletest::WriteProfileFile(UserFile("Dora.pro"), damaged);
        ASSERT_TRUE(twtools::WriteUnitTextFile(UserFile("settings.ini").string(), L"lastprofile=Dora\n"));

        ASSERT_TRUE(Start());
        ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
        ASSERT_TRUE(Frames(150));
        ASSERT_STREQ(g_playerProfileDB.GetCurrentProfile()->GetName(), L"Dora");
        EXPECT_EQ(g_playerProfileDB.GetCurrentProfile()->GetChapterTime(3), 3600.0f);
        // The book opens at chapter 4 with its time, not with the words for no time left.
        ASSERT_TRUE(IsMenuShown(MENU_CHAPTER_BOOK));
        iGUIComponent* time = Find(MENU_CHAPTER_BOOK, BOOK_TIME);
        iGUIComponent* none = Find(MENU_CHAPTER_BOOK, BOOK_COMPLETED);
        ASSERT_NE(time, nullptr);
        ASSERT_NE(none, nullptr);
        EXPECT_TRUE(time->IsVisible() && time->GetFinalAlpha() > 0.9f);
        EXPECT_FALSE(none->IsVisible());
        const wchar_t* shown = iGUIComponent::AsText(time)->GetText();
        EXPECT_EQ(std::wstring(shown ? shown : L""), L"60 min.");
        ASSERT_TRUE(CloseWindow());

        EXPECT_NE(profiletest::ReadProfileText(UserFile("Dora.pro")).find(L"\nplaytime4=3600.000\n"), std::wstring::npos);
    }
}

// "chapter2hints=x?!" once read as no hints left, "boat visual progress1=x?!" as no boat stage built
// and "tutbits=12abc" as two tutorial pages done, and every close wrote them back so. Such lines
// read as missing ones: three starts in a row, each on the file the last one left, keep the chapter's
// hints, the boat's stages and the pages at a fresh player's values, and lose none of Bob's records.
TEST_F(DamagedProfileRunnerTest, WholeNumberLinesThatHoldNoNumberReadAsMissingAtEveryStart) {
    ASSERT_NO_FATAL_FAILURE(WriteBob([](const std::wstring& t) {
        std::wstring damaged = WithLine(t, L"chapter2hints=10", L"chapter2hints=x?!");
        damaged = WithLine(damaged, L"boat visual progress1=12", L"boat visual progress1=x?!");
        return WithLine(damaged, L"tutbits=0", L"tutbits=12abc");
    }));
    const cPlayerProfile fresh;
    cPlayerProfile records = PlayerWithProgress();
    records.chapters[2].hints = fresh.chapters[2].hints;
    records.chapters[1].boatVisualProgress = fresh.chapters[1].boatVisualProgress;
    DrawOnlySavedFrames();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        StartedChapter::loads = StartedChapter::activations = 0;
        ASSERT_NO_FATAL_FAILURE(PlayAndQuit(false));
        const std::wstring text = profiletest::ReadProfileText(UserFile("Bob.pro"));
        for (const wchar_t* line : {L"\nchapter2hints=5\n", L"\nboat visual progress1=6\n", L"\ntutbits=0\n"})
            EXPECT_NE(text.find(line), std::wstring::npos) << platform::WideToUtf8(line);
        ExpectEveryRecordKept(L"game type=1", records);
    }
}

// A file whose player name the game could never have made is skipped and left alone; the profiles
// are read twice a run (at the start and when the main menu has the items), its name once.
TEST_F(DamagedProfileRunnerTest, ASkippedFileIsNamedOnceInTheLog) {
    fs::create_directories(UserFolder());
    profiletest::WriteProfileFile(UserFile("Eve.pro"), L"player name=Eve/..\ngame type=1\n");
    const std::vector<uint8_t> bytes = profiletest::ReadBytes(UserFile("Eve.pro"));
    ASSERT_TRUE(twtools::WriteUnitTextFile(UserFile("settings.ini").string(), L"lastprofile=Eve\n"));
    DrawOnlySavedFrames();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300)) << "only the placeholder is left";
    ASSERT_TRUE(CloseWindow());

    int named = 0;
    for (const std::string& line : LogLines()) named += line.find("Eve.pro") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(LogHas("Profile file skipped=Eve.pro"));
    EXPECT_EQ(profiletest::ReadBytes(UserFile("Eve.pro")), bytes);
}

// Sequences of starts in a folder where damaged files have stand-ins, each start on what the last one
// left, with files damaged or put back between them as the sequence says.
class StandInFilesRunnerTest : public DamagedProfileRunnerTest {
protected:
    enum eInDialog { GO_BACK, PICK_ROW, DELETE_ROW };

    struct StandInStart {
        const char* what;
        std::function<void()> before;     // files damaged or put back first (may be empty)
        std::vector<std::wstring> rows;   // the players dialog's rows as it opens (RowsShown)
        int checked;                      // its checked row
        eInDialog inDialog;               // what the player does there
        int row;                          // the row picked or deleted
        int answer;                       // the game type answered when asked; 0: it must not be asked
        std::vector<std::string> kept;    // files that must stay byte for byte through the run
        std::map<std::string, std::wstring> standIns;  // the stand-in files after the close (StandInFiles)
        std::string lastProfile;          // the settings after the close
        std::function<void()> look = {};  // more to look at while the dialog shows the rows (may be empty)
    };

    // The rows of the players dialog, opened from the main menu, as it shows them: each row's name,
    // a stand-in's with the file it stands in for ("Guest for Bob.pro").
    ::testing::AssertionResult RowsShown(std::vector<std::wstring>* rows) {
        if (auto r = ListedPlayers(rows); !r) return r;
        for (size_t row = 0; row < rows->size(); ++row) {
            const cPlayerProfile* entry = g_playerProfileDB.GetProfile((int)row);
            if (entry->IsStandIn()) (*rows)[row] += L" for " + entry->GetStandsInFor();
        }
        return ::testing::AssertionSuccess();
    }

    // Every profile file besides the players' and the damaged ones, with the file its "stands in
    // for" line names ("" for none, "unreadable" for a file that does not read).
    std::map<std::string, std::wstring> StandInFiles() const {
        std::map<std::string, std::wstring> files;
        for (const auto& entry : fs::directory_iterator(UserFolder())) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".pro" || name == "Anna.pro" || name == "Carl.pro" || name == "Bob.pro" ||
                name == "bob.pro")
                continue;
            cPlayerProfile read;
            const bool reads = read.Load(entry.path().wstring().c_str()) == cPlayerProfile::LOAD_OK;
            files[name] = reads ? read.GetStandsInFor() : L"unreadable";
        }
        return files;
    }

    // No two entries of the store read and write one file.
    static bool EachEntryHasItsOwnFile() {
        std::set<std::wstring> files;
        for (int i = 0; i < g_playerProfileDB.GetProfileCount(); ++i)
            if (!files.insert(g_playerProfileDB.GetProfile(i)->GetFileName()).second) return false;
        return true;
    }

    // The starts one after the other: the main menu reached, the players dialog's rows looked at and
    // what the player does there, the book's play, the close box; then the files on disk.
    void PlayTheStarts(const std::vector<StandInStart>& starts) {
        EveryChapterStandsIn();
        DrawOnlySavedFrames();
        int number = 0;
        for (const StandInStart& s : starts) {
            SCOPED_TRACE("start " + std::to_string(++number) + ": " + s.what);
            if (s.before) s.before();
            std::map<std::string, std::vector<uint8_t>> kept;
            for (const std::string& name : s.kept) kept[name] = profiletest::ReadBytes(UserFile(name));
            StartedChapter::loads = StartedChapter::activations = 0;
            ASSERT_TRUE(Start());
            ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
            ASSERT_TRUE(Frames(150));
            EXPECT_FALSE(IsMenuShown(MENU_GAME_TYPE)) << "the player at the start has chosen";

            std::vector<std::wstring> rows;
            ASSERT_TRUE(RowsShown(&rows)) << LastEvents();
            EXPECT_EQ(rows, s.rows);
            EXPECT_EQ(CheckedRow(), s.checked);
            EXPECT_TRUE(EachEntryHasItsOwnFile());
            if (s.look) s.look();
            bool asked = false;
            if (s.inDialog == PICK_ROW) {
                ASSERT_TRUE(Click(MENU_PROFILES, PROFILES_ROW_SELECT + s.row)) << LastEvents();
                ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_PROFILES); }, 300, "players closed")) << LastEvents();
                asked = AnswerTheGameTypeIfAsked(250, s.answer ? s.answer : GAME_TYPE_RELAXED);
                EXPECT_EQ(g_playerProfileDB.GetCurrentProfile(), g_playerProfileDB.GetProfile(s.row));
            } else {
                if (s.inDialog == DELETE_ROW) {
                    ASSERT_TRUE(Click(MENU_PROFILES, PROFILES_ROW_DELETE + s.row)) << LastEvents();
                    ASSERT_TRUE(WaitForDialog(MENU_DELETE_PLAYER, 300)) << LastEvents();
                    ASSERT_TRUE(Click(MENU_DELETE_PLAYER, CONFIRM_YES)) << LastEvents();
                    ASSERT_TRUE(WaitForDialog(MENU_PROFILES, 300)) << "the players dialog opens again";
                    std::vector<std::wstring> left = s.rows;
                    left.erase(left.begin() + s.row);
                    ASSERT_TRUE(RowsShown(&rows)) << LastEvents();
                    EXPECT_EQ(rows, left);
                }
                ASSERT_TRUE(Click(MENU_PROFILES, PROFILES_BACK)) << LastEvents();
                ASSERT_TRUE(WaitUntil([&] { return !IsMenuShown(MENU_PROFILES); }, 300, "players closed")) << LastEvents();
            }
            EXPECT_EQ(asked, s.answer != 0);
            ASSERT_TRUE(Frames(150));
            ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY)) << LastEvents();
            ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 1; }, 200, "chapter started")) << LastEvents();
            ASSERT_TRUE(CloseWindow());
            EXPECT_EQ(ExitCode(), 0);

            for (const auto& [name, bytes] : kept) EXPECT_EQ(profiletest::ReadBytes(UserFile(name)), bytes) << name;
            EXPECT_EQ(StandInFiles(), s.standIns);
            EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=" + s.lastProfile + "\n");
        }
    }

    // A file's bytes with one stray byte before them.
    static std::vector<uint8_t> Shifted(std::vector<uint8_t> bytes) {
        bytes.insert(bytes.begin(), 0x41);
        return bytes;
    }
    // A file written anew, so newer than every file before it (file times are coarse).
    void WriteNewFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        fs::remove(UserFile(name));
        profiletest::WriteBytes(UserFile(name), bytes);
    }
};

// Bob.pro with a stray byte before it and bob.pro without its name line: two damaged files whose
// names differ only in case. Both once took the one stand-in saved for Bob.pro, so two rows read and
// wrote one file, its line flipping to whichever was played; deleting one row deleted the file and
// the other wrote it again. Each has a stand-in of its own; once Bob.pro reads again, its stand-in
// is a player and stands in for no other file.
TEST_F(StandInFilesRunnerTest, TwoDamagedFilesWhoseNamesDifferInCaseEachKeepTheirOwnStandIn) {
    ASSERT_NO_FATAL_FAILURE(WriteAnnaAndCarl());
    ASSERT_NO_FATAL_FAILURE(WriteBob(nullptr));
    const std::vector<uint8_t> readable = profiletest::ReadBytes(UserFile("Bob.pro"));
    profiletest::WriteProfileFile(UserFile("bob.pro"),
                                  WithoutLine(profiletest::ReadProfileText(UserFile("Bob.pro")), L"player name=Bob"));
    WriteNewFile("Bob.pro", Shifted(readable));

    const std::vector<std::wstring> both = {L"Carl", L"Anna", L"Guest for Bob.pro", L"Guest for bob.pro"};
    const std::vector<std::string> damaged = {"Bob.pro", "bob.pro"};
    ASSERT_NO_FATAL_FAILURE(PlayTheStarts({
        {"the stand-in for Bob.pro played", nullptr, both, 0, PICK_ROW, 2, GAME_TYPE_RELAXED, damaged,
         {{"Guest.pro", L"Bob.pro"}}, "Bob"},
        {"the one for bob.pro played", nullptr, both, 2, PICK_ROW, 3, GAME_TYPE_SURVIVOR, damaged,
         {{"Guest.pro", L"Bob.pro"}, {"Guest2.pro", L"bob.pro"}}, "Bob"},
        {"the one for bob.pro deleted", nullptr, both, 2, DELETE_ROW, 3, 0, damaged,
         {{"Guest.pro", L"Bob.pro"}}, "Bob"},
        {"a new one for bob.pro, never played", nullptr, both, 2, GO_BACK, 0, 0, damaged,
         {{"Guest.pro", L"Bob.pro"}}, "Bob"},
        {"Bob.pro put back readable", [&] { WriteNewFile("Bob.pro", readable); },
         {L"Guest", L"Bob", L"Carl", L"Anna"}, 1, GO_BACK, 0, 0, {"bob.pro", "Guest.pro"},
         {{"Guest.pro", L"Bob.pro"}}, "Bob"},
    }));
}

// Guest.pro stands in for the damaged Bob.pro; at one start it could not be read, and Guest2.pro was
// made and played for Bob.pro. Once Guest.pro read again both files once stood in for Bob.pro and
// only the newer was listed, the other's game hidden for as long as Bob.pro stayed damaged. The
// older is listed as a player with its own game (the game type chosen at the first start).
TEST_F(StandInFilesRunnerTest, TwoFilesSavedForOneDamagedFileAreBothListed) {
    ASSERT_NO_FATAL_FAILURE(WriteAnnaAndCarl());
    ASSERT_NO_FATAL_FAILURE(WriteBob(nullptr));
    WriteNewFile("Bob.pro", Shifted(profiletest::ReadBytes(UserFile("Bob.pro"))));
    const std::vector<uint8_t> damagedBob = profiletest::ReadBytes(UserFile("Bob.pro"));
    std::vector<uint8_t> guest;
    auto damageGuest = [&] {
        guest = profiletest::ReadBytes(UserFile("Guest.pro"));
        WriteNewFile("Guest.pro", Shifted(guest));
        WriteNewFile("Bob.pro", damagedBob);  // the newest damaged file again
    };
    auto putBackGuest = [&] { WriteNewFile("Guest.pro", guest); };

    const std::vector<std::wstring> both = {L"Guest", L"Carl", L"Anna", L"Guest for Bob.pro"};
    const std::map<std::string, std::wstring> twoForBob = {{"Guest.pro", L"Bob.pro"}, {"Guest2.pro", L"Bob.pro"}};
    ASSERT_NO_FATAL_FAILURE(PlayTheStarts({
        {"the stand-in played", nullptr, {L"Carl", L"Anna", L"Guest for Bob.pro"}, 0, PICK_ROW, 2, GAME_TYPE_RELAXED,
         {"Bob.pro"}, {{"Guest.pro", L"Bob.pro"}}, "Bob"},
        {"Guest.pro unreadable: another stand-in played", damageGuest,
         {L"Carl", L"Anna", L"Guest for Bob.pro", L"Guest for Guest.pro"}, 0, PICK_ROW, 2, GAME_TYPE_SURVIVOR,
         {"Bob.pro", "Guest.pro"}, {{"Guest.pro", L"unreadable"}, {"Guest2.pro", L"Bob.pro"}}, "Bob"},
        {"Guest.pro put back: its player played", putBackGuest, both, 3, PICK_ROW, 0, 0, {"Bob.pro"}, twoForBob,
         "Guest",
         [] {
             ASSERT_EQ(g_playerProfileDB.GetProfileCount(), 4);
             EXPECT_EQ(g_playerProfileDB.GetProfile(0)->GetFileName(), L"Guest.pro");
             EXPECT_EQ(g_playerProfileDB.GetProfile(0)->gameType, cPlayerProfile::GAME_TYPE_RELAXED)
                 << "the first start's game";
             EXPECT_EQ(g_playerProfileDB.GetProfile(3)->gameType, cPlayerProfile::GAME_TYPE_SURVIVOR);
         }},
        {"the stand-in played", nullptr, both, 0, PICK_ROW, 3, 0, {"Bob.pro"}, twoForBob, "Guest"},
        {"as it was left", nullptr, both, 0, GO_BACK, 0, 0, {"Bob.pro", "Guest2.pro"}, twoForBob, "Guest"},
    }));
}

}  // namespace

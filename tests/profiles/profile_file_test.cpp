// Profile files: the full round trip, the pinned bytes of the format, the reader's rules, hostile
// and broken files, and the inventory that must survive a save before any item exists.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>

#include "ProfileTestUtil.h"
#include "engine/core/cFileWriter.h"
#include "engine/core/cIniFileWriter.h"
#include "engine/core/utils.h"
#include "game/profiles/cPlayerProfile.h"

using namespace profiletest;

namespace {

// A profile with every stored field away from its default.
cPlayerProfile FullProfile() {
    cPlayerProfile p;
    p.SetName(L"Anna Lee 2");
    // Survivor mode gives the clocks limits, so stored play times are kept and checked.
    p.SetSurvivor();
    p.chapterProgress = 4;
    p.currentChapter = 1;
    p.tutorialProgress = 3;
    p.antiPhishingWarning = true;
    p.hintsTutorial = true;
    p.hints2Tutorial = false;
    p.skipTutorial = true;
    p.tutbits = 0x15;
    p.creationTime = 133497216001234567ull;
    // Seven chapters of seven games, every value built from c and g so each slot differs: chapter
    // 2, game 3 gets sprogress 203, smemdesc 3 and skiplock 9.5.
    for (int c = 0; c < 7; ++c) {
        cChapterProgress& chapter = p.chapters[c];
        chapter.ftp = c % 2;
        chapter.hints = 10 + c;
        chapter.boatVisualProgress = 3 * c;
        p.timeLeft[c] = 100.25f * (float)(c + 1);
        for (int g = 0; g < 7; ++g) {
            cGameProgress& game = chapter.games[g];
            // Completed when c + g is a multiple of 3, such as chapter 0 game 0 or chapter 1 game
            // 2.
            game.completed = (c + g) % 3 == 0;
            game.activeItems = {c, g, 100 + c * 10 + g};
            game.activeDuplicateItems = {g + 1};
            game.originalActiveDuplicateItems = {c * 7 + g, 0};
            game.originalActiveItems = {1000 + g};
            // Odd games get one found hint and even games none, so empty lists are covered too.
            game.foundHints = (g % 2) ? std::vector<int>{500 + g} : std::vector<int>{};
            // Only chapter 2, game 3 has an empty genPurpose list.
            game.genPurpose = (c == 2 && g == 3) ? std::vector<int>{} : std::vector<int>{7, 12};
            game.sprogress = c * 100 + g;
            game.smemdesc = g;
            game.skiplock = 12.5f - (float)g;
        }
    }
    // A list long enough to need more than one line.
    for (int i = 0; i < 300; ++i) p.chapters[4].games[4].genPurpose.push_back(100000 + i);

    // AddInventoryItem adds to the current chapter, so the chapter is switched before each group:
    // chapter 0 gets 7, 9 and 5, chapter 2 gets 11, and chapter 1 gets 5.
    p.currentChapter = 0;
    p.AddInventoryItem(Item(7), true);
    p.AddInventoryItem(Item(9), true);  // not persistent: never written
    p.AddInventoryItem(Item(5), true);
    p.currentChapter = 2;
    p.AddInventoryItem(Item(11), true);
    p.currentChapter = 1;
    p.AddInventoryItem(Item(5), true);
    p.TakeSelectedItem();  // 5 hangs at the cursor in chapter 1
    return p;
}

cPlayerProfile LoadText(const TempFolders& folders, const std::wstring& text,
                        cPlayerProfile::eLoadResult* result = nullptr) {
    // Each call writes over the same case.pro, so cases cannot see each other's files.
    fs::path path = folders.Folder() / "case.pro";
    WriteProfileFile(path, text);
    cPlayerProfile p;
    // A fresh profile for each load, so nothing from an earlier case carries over.
    cPlayerProfile::eLoadResult r = p.Load(path.wstring().c_str());
    if (result) *result = r;
    return p;
}

void SetGlobalSettings() {
    // The values are off their defaults and are exact binary fractions, so their three-decimal
    // text reads back to the same float.
    g_settingsBlock.scorevol = 0.25f;
    g_settingsBlock.envvol = 0.5f;
    g_settingsBlock.sfxvol = 0.875f;
    g_settingsBlock.windowed = true;
    g_settingsBlock.widescreen = 1;
    g_settingsBlock.wndPosX = 120;
    g_settingsBlock.wndPosY = -40;
}

}  // namespace

TEST(ProfileFile, FullProfileRoundTrip) {
    TempFolders folders;
    SetGlobalSettings();
    cPlayerProfile saved = FullProfile();
    // Save takes the folder and builds the file name from the player name.
    ASSERT_TRUE(saved.Save(folders.FolderW().c_str()));
    EXPECT_EQ(saved.GetFileName(), L"Anna Lee 2.pro");
    // The save goes through a temporary file, which must be gone afterwards.
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Anna Lee 2.pro"})) << "no temporary file is left";

    cPlayerProfile loaded;
    // The load takes the full path of the file, not a folder.
    ASSERT_EQ(loaded.Load((folders.FolderW() + L"Anna Lee 2.pro").c_str()), cPlayerProfile::LOAD_OK);
    ExpectSameStoredFields(saved, loaded);

    // The settings written are the global ones, and the saved profile took them too.
    for (const cSettingsBlock* block : {&saved.settings, &loaded.settings}) {
        EXPECT_EQ(block->scorevol, 0.25f);
        EXPECT_EQ(block->envvol, 0.5f);
        EXPECT_EQ(block->sfxvol, 0.875f);
        EXPECT_TRUE(block->windowed);
        EXPECT_EQ(block->widescreen, 1);
        EXPECT_EQ(block->wndPosX, 120);
        EXPECT_EQ(block->wndPosY, -40);
    }

    // Inventory: the non-persistent item is gone, the held item is back in its chapter, selected,
    // and nothing is held; the current chapter itself is not stored.
    EXPECT_EQ(Ids(loaded.chapters[0].ownedItems), (std::vector<int>{7, 5}));
    EXPECT_EQ(Ids(loaded.chapters[1].ownedItems), (std::vector<int>{5}));
    EXPECT_EQ(Ids(loaded.chapters[2].ownedItems), (std::vector<int>{11}));
    // Chapter 2's line for 11 is the last inventory line written, so it is the one selected.
    EXPECT_EQ(loaded.GetSelectedItem(), Item(11)) << "the last inventory line of the file";
    EXPECT_EQ(loaded.GetHeldItem(), nullptr);
    EXPECT_EQ(loaded.GetCurrentChapter(), 0);
    for (int c = 0; c < 7; ++c) EXPECT_TRUE(loaded.chapters[c].visibleItems.empty());

    // A second save of the loaded profile writes the same bytes.
    loaded.currentChapter = 1;
    fs::path first = folders.Folder() / "Anna Lee 2.pro";
    std::vector<uint8_t> before = ReadBytes(first);
    // A different file name, so the two files can be compared side by side.
    loaded.SetFileName(L"again.pro");
    ASSERT_TRUE(loaded.Save(folders.FolderW().c_str()));
    EXPECT_EQ(ReadBytes(folders.Folder() / "again.pro"), before);
}

// The lines written into memory are the bytes of the saved file: a check that writes into memory
// (the fuzzing round trip) checks what the game saves.
TEST(ProfileFile, WrittenIntoMemoryAProfileGivesTheBytesOfItsSave) {
    TempFolders folders;
    SetGlobalSettings();
    cPlayerProfile profile = FullProfile();
    ASSERT_TRUE(profile.Save(folders.FolderW().c_str()));
    const std::vector<uint8_t> saved = ReadBytes(folders.Folder() / "Anna Lee 2.pro");
    std::vector<uint8_t> memory;
    cIniFileWriter writer;
    // The same cipher as the saved file, so the two byte arrays can be compared directly.
    ASSERT_TRUE(writer.OpenMemory(&memory, CIPHER_XOR));
    ASSERT_TRUE(profile.WriteTo(writer));
    // WriteTo closes the writer when it is done.
    EXPECT_FALSE(writer.IsOpen());
    // The size check keeps two empty results from passing as equal.
    EXPECT_GT(memory.size(), 1000u);
    EXPECT_EQ(memory, saved);
    // Writing into memory leaves only the file from the save.
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Anna Lee 2.pro"}));
}

TEST(ProfileFile, FileLayout) {
    TempFolders folders;
    // Default settings, so the expected lines below show the default values.
    g_settingsBlock = cSettingsBlock();
    cPlayerProfile p;
    p.SetName(L"Bo");
    // One list with entries, so the layout of a written list shows; every other list stays empty.
    p.GetGameProgress(0, 0).activeItems = {7, 12};
    ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
    std::vector<uint8_t> bytes = ReadBytes(folders.Folder() / "Bo.pro");
    ASSERT_GE(bytes.size(), 4u);
    // The first two bytes as a little-endian unit; they are neither byte order mark nor the plain
    // first letter of "scorevol", so the text is stored scrambled without a mark.
    uint16_t first = (uint16_t)(bytes[0] | (bytes[1] << 8));
    EXPECT_NE(first, 0xFEFF);
    EXPECT_NE(first, 0xFFFE);
    EXPECT_NE(first, (uint16_t)L's') << "the file is scrambled";

    std::wstring text = ReadProfileText(folders.Folder() / "Bo.pro");
    // Lines end in a line feed only, never a carriage return.
    EXPECT_EQ(text.find(L'\r'), std::wstring::npos);
    EXPECT_EQ(text.compare(0, 15, L"scorevol=1.000\n"), 0);
    // The pieces pin the order of keys and their defaults: chapter keys for ftp and playtime count
    // 1 to 7, the others 0 to 6, and a list ends in a comma.
    const wchar_t* expectedLines[] = {
        L"\nwindowed=0\nwidescreen=-1\nwndPosX=0\nwndPosY=0\nplayer name=Bo\ngame type=0\nchapter progress=1\n",
        L"\nchapter1 ftp=1\n", L"\nchapter7 ftp=1\nplaytime1=3600.000\n", L"\nplaytime7=420.000\ntutorial progress=0\n",
        L"\nanti phishing warning=0\nhints tutorial=0\nhints2 tutorial=0\nskip tutorial=0\ntutbits=0\nchapter0hints=5\n",
        L"boat visual progress0=0\nchapter0game0=0\nactiveItems00=7,12,\nsprogress00=0\nsmemdesc00=0\nskiplock00=35.000\n",
        L"\nchapter0game1=0\nsprogress01=0\n", L"\nskiplock66=35.000\n",
    };
    for (const wchar_t* piece : expectedLines) EXPECT_NE(text.find(piece), std::wstring::npos) << platform::WideToUtf8(piece);
    // The lists left empty write no line at all.
    EXPECT_EQ(text.find(L"activeDuplicateItems"), std::wstring::npos) << "empty lists are not written";
    // An empty inventory writes no inventory lines.
    EXPECT_EQ(text.find(L"inventory"), std::wstring::npos);
    EXPECT_EQ(text.back(), L'\n');
    // The 18 units of "skiplock66=35.000\n" end the file: chapter 6, game 6 is the last thing
    // written.
    EXPECT_EQ(text.substr(text.size() - 18), L"skiplock66=35.000\n") << "the last line";
}

// A survivor clock that ran out during its last frame stands a little below 0: the file holds the
// clock as the loader would take it, never "playtime1=-0.150".
TEST(ProfileFile, ClocksAreSavedWithinTheRangeTheyLoadIn) {
    TempFolders folders;
    cPlayerProfile p;
    p.SetName(L"Bo");
    p.SetSurvivor();
    // Slightly below 0 is written as 0.000.
    p.timeLeft[0] = -0.15f;
    // Far above the limit is written as 14400.000, four times chapter 1's 3600 seconds.
    p.timeLeft[1] = 1.0e7f;
    p.timeLeft[6] = 12.5f;
    ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
    const std::wstring text = ReadProfileText(folders.Folder() / "Bo.pro");
    for (const wchar_t* line : {L"\nplaytime1=0.000\n", L"\nplaytime2=14400.000\n", L"\nplaytime7=12.500\n"})
        EXPECT_NE(text.find(line), std::wstring::npos) << platform::WideToUtf8(line);
    cPlayerProfile loaded;
    ASSERT_EQ(loaded.Load((folders.FolderW() + L"Bo.pro").c_str()), cPlayerProfile::LOAD_OK);
    // The 0.000 written reads back as exactly 0.
    EXPECT_EQ(loaded.timeLeft[0], 0.0f);
}

// The exact bytes of a profile file, checked in once: a change here orphans every saved player.
TEST(ProfileFile, GoldenBytes) {
    TempFolders folders;
    SetGlobalSettings();
    cPlayerProfile p = FullProfile();
    // A fixed file name, so the bytes compared do not depend on the default naming.
    p.SetFileName(L"golden.pro");
    ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
    std::vector<uint8_t> written = ReadBytes(folders.Folder() / "golden.pro");
    fs::path golden = fs::path(TW_FIXTURES) / "profiles" / "golden.pro";
    // A non-empty TW_WRITE_GOLDEN rewrites the checked-in file instead of comparing.
    if (const char* regenerate = std::getenv("TW_WRITE_GOLDEN"); regenerate && *regenerate) {
        // A rewritten file compares equal by construction: say so instead of passing.
        fs::create_directories(golden.parent_path());
        WriteBytes(golden, written);
        GTEST_FAIL() << "wrote " << golden << "; run again without TW_WRITE_GOLDEN to compare";
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    // A plain boolean check, so a mismatch reports the message rather than printing both byte
    // vectors.
    EXPECT_TRUE(ReadBytes(golden) == written) << "the profile file format changed";

    // And the checked-in file still loads into the same profile.
    cPlayerProfile loaded;
    ASSERT_EQ(loaded.Load(golden.wstring().c_str()), cPlayerProfile::LOAD_OK);
    ExpectSameStoredFields(p, loaded);
}

TEST(ProfileFile, FloatsIgnoreTheProcessLocale) {
    TempFolders folders;
    // The test is skipped when no locale with a decimal comma can be set.
    if (twtest::SetCommaNumericLocale(folders.Root() / "locale").empty()) GTEST_SKIP() << "no comma locale could be set";
    char buffer[16];
    // Formatting through the C library confirms that the comma locale is really in force.
    snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    ASSERT_STREQ(buffer, "0,5") << "the locale really uses a comma";

    SetGlobalSettings();
    cPlayerProfile p = FullProfile();
    ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
    std::wstring text = ReadProfileText(folders.Folder() / "Anna Lee 2.pro");
    // The saved numbers still use a point, and no comma form appears anywhere.
    EXPECT_NE(text.find(L"\nsfxvol=0.875\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"\nplaytime1=100.250\n"), std::wstring::npos);
    EXPECT_EQ(text.find(L"0,875"), std::wstring::npos);

    cPlayerProfile loaded;
    ASSERT_EQ(loaded.Load((folders.FolderW() + L"Anna Lee 2.pro").c_str()), cPlayerProfile::LOAD_OK);
    ExpectSameStoredFields(p, loaded);
    EXPECT_EQ(loaded.settings.sfxvol, 0.875f);
    // The point is restored so later tests in the same process format numbers as usual.
    setlocale(LC_NUMERIC, "C");
}

TEST(ProfileFile, LoadRules) {
    TempFolders folders;
    // Items must be defined for the inventory cases to resolve ids.
    DefineTestItems();
    struct Case {
        const char* what;
        std::wstring text;
        std::function<void(const cPlayerProfile&)> check;
    };
    const Case cases[] = {
        {"keys match without regard to case", L"PLAYER NAME=Bob\nGame Type=1\nChapter0Hints=3\nACTIVEITEMS12=4,\n",
         [](const cPlayerProfile& p) {
             EXPECT_STREQ(p.GetName(), L"Bob");
             EXPECT_EQ(p.gameType, 1);
             EXPECT_EQ(p.chapters[0].hints, 3);
             // In ACTIVEITEMS12 the first digit is the chapter and the second the game: chapter 1,
             // game 2.
             EXPECT_EQ(p.chapters[1].games[2].activeItems, std::vector<int>{4});
         }},
        {"repeated list keys append", L"activeItems00=1,2,\nactiveItems00=3,\ngenPurpose66=9,\n",
         [](const cPlayerProfile& p) {
             EXPECT_EQ(p.chapters[0].games[0].activeItems, (std::vector<int>{1, 2, 3}));
             EXPECT_EQ(p.chapters[6].games[6].genPurpose, std::vector<int>{9});
         }},
        {"repeated scalars: the last wins", L"chapter0hints=3\nchapter0hints=7\nplayer name=A\nplayer name=B\n",
         [](const cPlayerProfile& p) {
             EXPECT_EQ(p.chapters[0].hints, 7);
             EXPECT_STREQ(p.GetName(), L"B");
         }},
        {"unknown keys are ignored",
         L"player name=Kim\nbogus=5\nchapter9hints=3\nactiveItems77=1,\nplaytime0=5\nplaytime8=5\nchapter0 ftp=0\nchapter7hints=2\n",
         [](const cPlayerProfile& p) {
             cPlayerProfile fresh;
             for (int c = 0; c < 7; ++c) {
                 EXPECT_EQ(p.chapters[c].hints, fresh.chapters[c].hints);
                 EXPECT_EQ(p.timeLeft[c], fresh.timeLeft[c]);
                 // chapter0 ftp is not a key, as ftp chapters count from 1, so every chapter keeps
                 // the default ftp of 1.
                 EXPECT_EQ(p.chapters[c].ftp, 1);
             }
         }},
        {"a=b=c takes b as the key", L"x=player name=Zed\n", [](const cPlayerProfile& p) { EXPECT_STREQ(p.GetName(), L"Zed"); }},
        {"no name gives Guest", L"game type=2\n", [](const cPlayerProfile& p) { EXPECT_STREQ(p.GetName(), L"Guest"); }},
        {"inventory: order, duplicates, unknown ids",
         L"chapter0inventory=5\nchapter0inventory=999\nchapter0inventory=7\nchapter0inventory=5\nchapter0inventory=abc\n",
         [](const cPlayerProfile& p) {
             // Lines give 5, 999, 7, 5 and abc: the unknown id and the text are dropped, and the
             // repeated 5 is kept once at its later place, so 7, 5.
             EXPECT_EQ(Ids(p.chapters[0].ownedItems), (std::vector<int>{7, 5}));
             // The last line that gave a known item was 5, so 5 is selected.
             EXPECT_EQ(p.GetSelectedItem(), Item(5));
         }},
        {"the last inventory line is selected whatever its chapter", L"chapter0inventory=5\nchapter3inventory=11\n",
         [](const cPlayerProfile& p) {
             EXPECT_EQ(p.GetSelectedItem(), Item(11));
             EXPECT_EQ(Ids(p.chapters[3].ownedItems), std::vector<int>{11});
             // Selecting chapter 3's item does not move the current chapter off 0.
             EXPECT_EQ(p.GetCurrentChapter(), 0);
         }},
        {"play time is capped at four times the limit and floored at 0",
         L"playtime1=99999\nplaytime2=-5\nplaytime6=99999\nplaytime7=12.5\n",
         [](const cPlayerProfile& p) {
             // Chapter 1's limit is 60 minutes; 60 × 240 = 14400 seconds caps 99999, and -5 is
             // raised to 0.
             EXPECT_EQ(p.timeLeft[0], 14400.0f);
             EXPECT_EQ(p.timeLeft[1], 0.0f);
             // Chapter 6 is capped at 2400 seconds, four times its own limit, so each chapter has
             // its own cap.
             EXPECT_EQ(p.timeLeft[5], 2400.0f);
             EXPECT_EQ(p.timeLeft[6], 12.5f);
         }},
        {"clocks and volumes that are no numbers keep their values",
         L"playtime1=nan\nplaytime2=inf\nplaytime3=-inf\nplaytime4=1e39\nscorevol=nan\nenvvol=1e300\nskiplock00=inf\n",
         [](const cPlayerProfile& p) {
             // nan, inf, -inf and 1e39, which a float cannot hold, all leave the default of 3600.
             for (int c = 0; c < 4; ++c) EXPECT_EQ(p.timeLeft[c], 3600.0f) << c;
             EXPECT_EQ(p.settings.scorevol, 1.0f);
             EXPECT_EQ(p.settings.envvol, 1.0f);
             EXPECT_EQ(p.chapters[0].games[0].skiplock, 35.0f);
         }},
        {"whole numbers that are no numbers count as missing", L"chapter0hints=x\nsprogress11=--4\n",
         [](const cPlayerProfile& p) {
             // A hints value that is no number keeps the default of 5.
             EXPECT_EQ(p.chapters[0].hints, 5);
             EXPECT_EQ(p.chapters[1].games[1].sprogress, 0);
         }},
        {"chapter progress is capped at 7", L"chapter progress=9\n", [](const cPlayerProfile& p) { EXPECT_EQ(p.chapterProgress, 7); }},
        {"chapter progress 0 stays", L"chapter progress=0\n", [](const cPlayerProfile& p) { EXPECT_EQ(p.chapterProgress, 0); }},
        {"negative chapter progress", L"chapter progress=-3\n", [](const cPlayerProfile& p) { EXPECT_EQ(p.chapterProgress, 0); }},
        {"a minus sign only separates list entries", L"activeItems00=12,-3,45\n",
         [](const cPlayerProfile& p) { EXPECT_EQ(p.chapters[0].games[0].activeItems, (std::vector<int>{12, 3})); }},
        {"indexes and counts are kept in range",
         L"game type=99999\nchapter0hints=-5\nchapter1hints=100000\nboat visual progress3=1000\n"
         L"boat visual progress4=-2\nsprogress00=-7\nsmemdesc00=-1\nwidescreen=7\nchapter1 ftp=5\nchapter2 ftp=-1\n"
         L"tutorial progress=-1\nactiveItems00=99999999999999999999,\n",
         [](const cPlayerProfile& p) {
             // 99999 is beyond the known game types, so it becomes 2.
             EXPECT_EQ(p.gameType, 2) << "a game type beyond the known ones plays as survivor";
             EXPECT_EQ(p.chapters[0].hints, 0);
             // Hints are kept between 0 and 99.
             EXPECT_EQ(p.chapters[1].hints, 99);
             // Boat progress is capped at 33.
             EXPECT_EQ(p.chapters[3].boatVisualProgress, 33);
             EXPECT_EQ(p.chapters[4].boatVisualProgress, 0);
             EXPECT_EQ(p.chapters[0].games[0].sprogress, 0);
             EXPECT_EQ(p.chapters[0].games[0].smemdesc, 0);
             EXPECT_EQ(p.settings.widescreen, -1);
             EXPECT_EQ(p.chapters[0].ftp, 1);
             EXPECT_EQ(p.chapters[1].ftp, 0);
             EXPECT_EQ(p.tutorialProgress, 0);
             // A list entry too large for an int is held at the largest int.
             EXPECT_EQ(p.chapters[0].games[0].activeItems, std::vector<int>{2147483647});
         }},
        {"game types outside 0-2 play as survivor", L"game type=7\n",
         [](const cPlayerProfile& p) { EXPECT_EQ(p.gameType, cPlayerProfile::GAME_TYPE_SURVIVOR); }},
        {"a negative game type plays as survivor", L"game type=-1\n",
         [](const cPlayerProfile& p) { EXPECT_EQ(p.gameType, cPlayerProfile::GAME_TYPE_SURVIVOR); }},
        {"an unchosen game type stays unchosen", L"game type=0\n",
         [](const cPlayerProfile& p) { EXPECT_EQ(p.gameType, cPlayerProfile::GAME_TYPE_NONE); }},
        {"game types in range are taken", L"game type=2\nwidescreen=2\nwindowed=5\nsprogress00=16\n",
         [](const cPlayerProfile& p) {
             EXPECT_EQ(p.gameType, 2);
             EXPECT_EQ(p.settings.widescreen, 2);
             EXPECT_TRUE(p.settings.windowed);
             EXPECT_EQ(p.chapters[0].games[0].sprogress, 16);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cPlayerProfile::eLoadResult result;
        cPlayerProfile p = LoadText(folders, c.text, &result);
        // Lines without a name line are read all the same; the result says the name is missing.
        const bool named = FoldCaseAscii(c.text.c_str()).find(L"player name=") != std::wstring::npos;
        // A file without a name line still loads its other lines; the result is LOAD_NAMELESS
        // instead of LOAD_OK.
        EXPECT_EQ(result, named ? cPlayerProfile::LOAD_OK : cPlayerProfile::LOAD_NAMELESS);
        c.check(p);
    }
}

// "playtime4=x?!" once read as 0 s, so a survivor's chapter 4 had no time left and the next save
// wrote 0.000 over the line; "12abc" read as 12. A clock or volume line is taken only when its whole
// value, blanks aside, is a number; otherwise it counts as missing, whatever the save writes back.
TEST(ProfileFile, ClockAndVolumeLinesThatHoldNoNumberCountAsMissing) {
    TempFolders folders;
    // Default settings, so the volume each case expects without a number is 1.0.
    g_settingsBlock = cSettingsBlock();
    struct Case {
        const char* what;
        const wchar_t* value;  // null: no line
        float time;            // chapter 4's clock loaded (survivor limit 60 minutes)
        float volume;          // the effects volume loaded
    };
    const Case cases[] = {
        {"no line", nullptr, 3600.0f, 1.0f},
        {"text", L"x?!", 3600.0f, 1.0f},
        {"a number with text after it", L"12abc", 3600.0f, 1.0f},
        {"an empty value", L"", 3600.0f, 1.0f},
        {"blanks", L"   ", 3600.0f, 1.0f},
        {"two points", L"0.5.5", 3600.0f, 1.0f},
        {"a number", L"0.25", 0.25f, 0.25f},
        {"a number between blanks", L" 0.25 ", 0.25f, 0.25f},
        {"a clock beyond four times the limit", L"99999", 14400.0f, 99999.0f},
        {"a clock below 0", L"-5", 0.0f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring text;
        // The same value goes to the clock and to the volume, so both readers are tested on one
        // input.
        if (c.value) text = std::wstring(L"playtime4=") + c.value + L"\nsfxvol=" + c.value + L"\n";
        // Game type 2 is survivor, so chapter 4's clock has its 60-minute limit.
        text += L"player name=Kim\ngame type=2\n";
        cPlayerProfile p = LoadText(folders, text);
        EXPECT_EQ(p.timeLeft[3], c.time);
        EXPECT_EQ(p.settings.sfxvol, c.volume);

        p.SetFileName(L"saved.pro");
        ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
        const std::wstring saved = ReadProfileText(folders.Folder() / "saved.pro");
        // Whatever the file held, the save writes the clock the load produced, with three
        // decimals.
        const std::wstring line = L"\nplaytime4=" + FormatToWString(L"%.3f", c.time) + L"\n";
        EXPECT_NE(saved.find(line), std::wstring::npos) << platform::WideToUtf8(line);
    }
}

TEST(ProfileFile, ListsAreCappedWhateverTheFileRepeats) {
    TempFolders folders;
    // One line of 200 entries, repeated 50 times, for 10000 entries in all.
    std::wstring line = L"foundHints00=";
    for (int i = 0; i < 200; ++i) line += L"1,";
    line += L"\n";
    std::wstring text;
    for (int i = 0; i < 50; ++i) text += line;
    cPlayerProfile p = LoadText(folders, text);
    // The list stops at 1024 entries however many lines repeat the key.
    EXPECT_EQ(p.chapters[0].games[0].foundHints.size(), 1024u);
}

TEST(ProfileFile, MissingAndEmptyFilesGiveDefaults) {
    TempFolders folders;
    cPlayerProfile missing;
    // A file that does not exist cannot be read and leaves the default name Guest.
    EXPECT_EQ(missing.Load((folders.FolderW() + L"none.pro").c_str()), cPlayerProfile::LOAD_UNREADABLE);
    EXPECT_STREQ(missing.GetName(), L"Guest");
    EXPECT_EQ(missing.Load(nullptr), cPlayerProfile::LOAD_UNREADABLE);

    // A folder by that name cannot be read; an empty file (or a lone byte) can, and holds no line.
    fs::create_directory(folders.Folder() / "folder.pro");
    cPlayerProfile folder;
    EXPECT_EQ(folder.Load((folders.FolderW() + L"folder.pro").c_str()), cPlayerProfile::LOAD_UNREADABLE);
    // A single byte is half a unit, so like an empty file it holds no line and loads as defaults.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x41}}) {
        WriteBytes(folders.Folder() / "empty.pro", bytes);
        cPlayerProfile empty;
        EXPECT_EQ(empty.Load((folders.FolderW() + L"empty.pro").c_str()), cPlayerProfile::LOAD_OK) << bytes.size();
        EXPECT_STREQ(empty.GetName(), L"Guest");
        EXPECT_EQ(empty.timeLeft[0], 3600.0f);
    }
}

TEST(ProfileFile, NamesTheGameCannotMakeRejectTheFile) {
    TempFolders folders;
    // Paths, a back slash, 128 and 1500 characters, blanks only and a letter outside ASCII: none
    // of these is accepted as a name.
    const std::wstring names[] = {L"../../escape", L"..", L"a/b", L"/abs/path", L"back\\slash", std::wstring(128, L'n'),
                                  std::wstring(1500, L'n'), L"   ", L"Zoë"};
    for (const std::wstring& name : names) {
        SCOPED_TRACE(platform::WideToUtf8(name));
        cPlayerProfile::eLoadResult result;
        cPlayerProfile p = LoadText(folders, L"game type=1\nplayer name=" + name + L"\nchapter0hints=3\n", &result);
        EXPECT_EQ(result, cPlayerProfile::LOAD_REJECTED);
        EXPECT_STREQ(p.GetName(), L"Guest") << "the name field never takes such a name";
    }
    // A later valid name line settles it: the name as stored is what counts.
    cPlayerProfile::eLoadResult result;
    // An invalid name followed by a valid one loads as LOAD_OK, with the later name.
    cPlayerProfile p = LoadText(folders, L"player name=../x\nplayer name=Kim\n", &result);
    EXPECT_EQ(result, cPlayerProfile::LOAD_OK);
    EXPECT_STREQ(p.GetName(), L"Kim");
    // 127 characters are accepted, where 128 were refused above.
    p = LoadText(folders, L"player name=" + std::wstring(127, L'k') + L"\n", &result);
    EXPECT_EQ(result, cPlayerProfile::LOAD_OK);
}

TEST(ProfileFile, SaveNeverLeavesTheFolder) {
    TempFolders folders;
    const std::set<std::string> before = folders.SandboxEntries();
    cPlayerProfile named;
    named.SetName(L"../escape");
    // A player name with a path part is refused before any file is written.
    EXPECT_FALSE(named.Save(folders.FolderW().c_str()));
    cPlayerProfile filed;
    for (const wchar_t* fileName : {L"../escape.pro", L"..", L"sub/x.pro", L"a\\b.pro"}) {
        filed.SetFileName(fileName);
        EXPECT_FALSE(filed.Save(folders.FolderW().c_str())) << platform::WideToUtf8(fileName);
    }
    // A null folder is refused too.
    EXPECT_FALSE(filed.Save(nullptr));
    EXPECT_EQ(folders.SandboxEntries(), before);
    // Six refusals above, each expected to log at least one error: one name, four file names and
    // the null folder.
    EXPECT_GE(folders.LogErrorCount(), 6);
}

TEST(ProfileFile, FailedSaveIsReportedAndKeepsThePreviousFile) {
    TempFolders folders;
    g_settingsBlock = cSettingsBlock();
    cPlayerProfile p;
    p.SetName(L"Ria");
    p.chapters[0].hints = 4;
    // A first good save, whose bytes must survive the failures below.
    ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
    std::vector<uint8_t> good = ReadBytes(folders.Folder() / "Ria.pro");

    // A folder that does not exist: nothing saved, reported, nothing taken from the global block.
    g_settingsBlock.sfxvol = 0.125f;
    p.chapters[0].hints = 9;
    int errors = folders.LogErrorCount();
    // The folder does not exist, so the save fails and logs.
    EXPECT_FALSE(p.Save((folders.Root().wstring() + L"/missing/").c_str()));
    EXPECT_GT(folders.LogErrorCount(), errors);
    // The failed save left the profile's settings as the first save set them, not the global
    // 0.125.
    EXPECT_EQ(p.settings.sfxvol, 1.0f);

    // The temporary file beside it cannot be made (a folder with content holds its name): the old
    // file stays whole.
    fs::create_directories(folders.Folder() / "Ria.pro.tmp" / "inside");
    EXPECT_FALSE(p.Save(folders.FolderW().c_str()));
    EXPECT_EQ(ReadBytes(folders.Folder() / "Ria.pro"), good);
    fs::remove_all(folders.Folder() / "Ria.pro.tmp");

    // A temporary file left by an earlier crash is no obstacle.
    WriteBytes(folders.Folder() / "Ria.pro.tmp", {1, 2, 3});
    EXPECT_TRUE(p.Save(folders.FolderW().c_str()));
    // The new bytes differ from the first save, as hints and the global volume have changed.
    EXPECT_NE(ReadBytes(folders.Folder() / "Ria.pro"), good);
    EXPECT_EQ(folders.FolderFiles(), std::set<std::string>{"Ria.pro"});
}

// A link planted under the temporary name is never followed: nothing outside the folder is
// written or created, and the profile still lands in its own file.
TEST(ProfileFile, PlantedLinkAtTheTemporaryNameIsNeverFollowed) {
    TempFolders folders;
    const fs::path victim = folders.Sandbox() / "victim.txt";
    const fs::path absent = folders.Sandbox() / "created.txt";
    WriteBytes(victim, {'k', 'e', 'e', 'p'});
    struct Case {
        const char* what;
        fs::path target;
    };
    for (const Case& c : {Case{"link to a file", victim}, Case{"link to nothing yet", absent}}) {
        SCOPED_TRACE(c.what);
        const fs::path temp = folders.Folder() / "Ria.pro.tmp";
        // The link from the previous round is removed before the next is planted.
        fs::remove(temp);
        fs::create_symlink(c.target, temp);
        cPlayerProfile p;
        p.SetName(L"Ria");
        ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
        EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
        EXPECT_FALSE(fs::exists(absent));
        // symlink_status shows Ria.pro is a regular file, not a link moved into place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folders.Folder() / "Ria.pro")));
        EXPECT_NE(ReadProfileText(folders.Folder() / "Ria.pro").find(L"\nplayer name=Ria\n"), std::wstring::npos);
        EXPECT_EQ(folders.FolderFiles(), std::set<std::string>{"Ria.pro"});
    }

    // The same for any file the game rewrites through the writer.
    const fs::path settings = folders.Folder() / "settings.ini";
    // The same link test for cFileWriter itself, without a cipher, on a settings file.
    fs::create_symlink(victim, folders.Folder() / "settings.ini.tmp");
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(settings.wstring().c_str(), false, CIPHER_NONE));
    for (wchar_t ch : std::wstring(L"Dummy=0\n")) writer.PutChar((uint16_t)ch);
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    // UnitTextBytes gives the bytes expected for this text written unit by unit.
    EXPECT_EQ(ReadBytes(settings), twtools::UnitTextBytes(L"Dummy=0\n"));
}

TEST(ProfileFile, TruncatedFilesLoadWhatTheyHold) {
    TempFolders folders;
    SetGlobalSettings();
    cPlayerProfile full = FullProfile();
    full.SetFileName(L"full.pro");
    ASSERT_TRUE(full.Save(folders.FolderW().c_str()));
    std::vector<uint8_t> bytes = ReadBytes(folders.Folder() / "full.pro");

    // Fields spread over the file, each away from its default, and the key of its line(s).
    struct Probe {
        const wchar_t* key;
        std::function<bool(const cPlayerProfile&, const cPlayerProfile&)> same;
    };
    const Probe probes[] = {
        {L"scorevol", [](auto& a, auto& b) { return a.settings.scorevol == b.settings.scorevol; }},
        {L"wndPosY", [](auto& a, auto& b) { return a.settings.wndPosY == b.settings.wndPosY; }},
        {L"player name", [](auto& a, auto& b) { return std::wstring(a.GetName()) == b.GetName(); }},
        {L"game type", [](auto& a, auto& b) { return a.gameType == b.gameType; }},
        {L"chapter progress", [](auto& a, auto& b) { return a.chapterProgress == b.chapterProgress; }},
        {L"creation time", [](auto& a, auto& b) { return a.creationTime == b.creationTime; }},
        {L"chapter3 ftp", [](auto& a, auto& b) { return a.chapters[2].ftp == b.chapters[2].ftp; }},
        {L"playtime5", [](auto& a, auto& b) { return a.timeLeft[4] == b.timeLeft[4]; }},
        {L"tutbits", [](auto& a, auto& b) { return a.tutbits == b.tutbits; }},
        {L"chapter1hints", [](auto& a, auto& b) { return a.chapters[1].hints == b.chapters[1].hints; }},
        {L"boat visual progress3", [](auto& a, auto& b) { return a.chapters[3].boatVisualProgress == b.chapters[3].boatVisualProgress; }},
        {L"chapter1game2", [](auto& a, auto& b) { return a.chapters[1].games[2].completed == b.chapters[1].games[2].completed; }},
        {L"activeItems34", [](auto& a, auto& b) { return a.chapters[3].games[4].activeItems == b.chapters[3].games[4].activeItems; }},
        {L"genPurpose44", [](auto& a, auto& b) { return a.chapters[4].games[4].genPurpose == b.chapters[4].games[4].genPurpose; }},
        {L"sprogress56", [](auto& a, auto& b) { return a.chapters[5].games[6].sprogress == b.chapters[5].games[6].sprogress; }},
        {L"skiplock61", [](auto& a, auto& b) { return a.chapters[6].games[1].skiplock == b.chapters[6].games[1].skiplock; }},
        {L"chapter0inventory", [](auto& a, auto& b) { return Ids(a.chapters[0].ownedItems) == Ids(b.chapters[0].ownedItems); }},
        {L"chapter2inventory", [](auto& a, auto& b) { return Ids(a.chapters[2].ownedItems) == Ids(b.chapters[2].ownedItems); }},
    };
    // The lines of the full file as [first unit, line feed) ranges.
    const std::wstring text = ReadProfileText(folders.Folder() / "full.pro");
    std::vector<std::pair<size_t, size_t>> lines;
    // Each line runs from its first unit up to its line feed; the loop relies on the file ending
    // in a line feed, as every save does.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\n', start);
        lines.emplace_back(start, end);
        start = end + 1;
    }
    // What the whole file holds (the non-persistent item is not in it), and what no file gives.
    cPlayerProfile whole;
    ASSERT_EQ(whole.Load((folders.FolderW() + L"full.pro").c_str()), cPlayerProfile::LOAD_OK);
    const cPlayerProfile defaults;
    // Cuts advance 97 bytes at a time; as 97 is odd, about half the cuts fall in the middle of a
    // unit.
    for (size_t size = 0; size < bytes.size(); size += 97) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + (long)size);
        WriteBytes(folders.Folder() / "cut.pro", cut);
        cPlayerProfile p;
        cPlayerProfile::eLoadResult result = p.Load((folders.FolderW() + L"cut.pro").c_str());
        // Truncation may lose the name line but never makes a load rejected.
        EXPECT_NE(result, cPlayerProfile::LOAD_REJECTED);
        EXPECT_TRUE(cPlayerProfile::IsValidName(p.GetName()));

        // Only whole units count: a cut at 97 bytes keeps 48 of them.
        const size_t units = size / 2;
        for (const Probe& probe : probes) {
            SCOPED_TRACE(platform::WideToUtf8(probe.key));
            const std::wstring prefix = std::wstring(probe.key) + L"=";
            // A key can appear on more than one line, as lists and inventory do; first and last
            // bound them.
            size_t first = lines.size(), last = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (text.compare(lines[i].first, prefix.size(), prefix) != 0) continue;
                if (first == lines.size()) first = i;
                last = i;
            }
            ASSERT_LT(first, lines.size()) << "the full file holds the key";
            // A probe whose full value equals the default could not tell a loaded field from a
            // lost one.
            ASSERT_FALSE(probe.same(whole, defaults)) << "the probe tells loaded from default";
            // A cut line without "=" gives its text to the key of the line before, so a key counts
            // as held once a whole line follows it.
            if (last + 1 < lines.size() && lines[last + 1].second < units) {
                EXPECT_TRUE(probe.same(p, whole)) << "held before the cut";
            }
            // A key whose first line starts at or after the cut is absent, and the field keeps its
            // default.
            if (lines[first].first >= units) {
                EXPECT_TRUE(probe.same(p, defaults)) << "cut off";
            }
        }
    }
}

// Random damage to a real file: the reader never crashes and every value lands in its range.
TEST(ProfileFile, FuzzedFilesStayInRange) {
    TempFolders folders;
    DefineTestItems();
    SetGlobalSettings();
    cPlayerProfile full = FullProfile();
    full.SetFileName(L"seed.pro");
    ASSERT_TRUE(full.Save(folders.FolderW().c_str()));
    const std::vector<uint8_t> seed = ReadBytes(folders.Folder() / "seed.pro");
    const std::wstring interesting[] = {L"=", L"\n", L"\r", L"-", L"9999999999", L"nan", L",", L"player name=",
                                        L"chapter2inventory=", L"playtime3=", L"..", L"/"};
    // A fixed seed makes every run damage the file the same way, so a failing round can be
    // repeated.
    std::mt19937 random(1234);
    const fs::path path = folders.Folder() / "fuzz.pro";
    for (int round = 0; round < 800; ++round) {
        std::vector<uint8_t> bytes = seed;
        // Between one and eight edits per round.
        int edits = 1 + (int)(random() % 8);
        for (int e = 0; e < edits && bytes.size() > 2; ++e) {
            // Mostly whole units: a file shifted by one byte is one endless line, which the reader
            // reports unit by unit; a few rounds still do that.
            size_t at = random() % bytes.size();
            // The even offset at or below the byte picked: the start of its unit.
            size_t unit = at & ~(size_t)1;
            switch (random() % 5) {
                case 0: bytes[at] = (uint8_t)random(); break;
                // Removes up to 31 whole units from a unit boundary, clamped to the file's end.
                case 1: bytes.erase(bytes.begin() + (long)unit, bytes.begin() + (long)std::min(bytes.size(), unit + 2 * (random() % 32))); break;
                case 2: {
                    // An insertion of a scrambled piece that touches the reader's rules:
                    // separators, signs, huge numbers, keys and path parts.
                    std::vector<uint8_t> piece = ScrambledBytes(interesting[random() % std::size(interesting)]);
                    bytes.insert(bytes.begin() + (long)unit, piece.begin(), piece.end());
                    break;
                }
                // Truncation normally on a unit boundary, but every 50th round at the byte itself,
                // which can leave half a unit.
                case 3: bytes.resize(round % 50 == 0 ? at : unit); break;
                default: {
                    uint16_t value = (uint16_t)(random() % 0x80) ^ cBinaryCipher::XOR_MASK;  // a plain ASCII unit
                    bytes[unit] = (uint8_t)(value & 0xFF);
                    if (unit + 1 < bytes.size()) bytes[unit + 1] = (uint8_t)(value >> 8);
                    break;
                }
            }
        }
        WriteBytes(path, bytes);
        cPlayerProfile p;
        // The result is ignored: only the loaded values are checked.
        p.Load(path.wstring().c_str());
        ASSERT_TRUE(p.chapterProgress >= 0 && p.chapterProgress <= 7) << round;
        ASSERT_TRUE(p.gameType >= 0 && p.gameType <= 2) << round;
        ASSERT_TRUE(cPlayerProfile::IsValidName(p.GetName())) << round;
        for (int c = 0; c < 7; ++c) {
            // survivorLimits holds minutes; × 240 gives four times the limit in seconds, e.g. 60 →
            // 14400.
            ASSERT_TRUE(std::isfinite(p.timeLeft[c]) && p.timeLeft[c] >= 0.0f && p.timeLeft[c] <= p.survivorLimits[c] * 240.0f) << round;
            ASSERT_TRUE(p.chapters[c].hints >= 0 && p.chapters[c].hints <= 99) << round;
            ASSERT_TRUE(p.chapters[c].boatVisualProgress >= 0 && p.chapters[c].boatVisualProgress <= 33) << round;
            // A chapter never holds more than four items, however many inventory lines survive.
            ASSERT_LE(p.chapters[c].ownedItems.size(), 4u) << round;
            for (const cGameProgress& g : p.chapters[c].games) {
                ASSERT_LE(g.genPurpose.size(), 1024u);
                ASSERT_TRUE(std::isfinite(g.skiplock));
                ASSERT_GE(g.sprogress, 0);
            }
        }
        ASSERT_TRUE(std::isfinite(p.settings.scorevol) && std::isfinite(p.settings.envvol) && std::isfinite(p.settings.sfxvol));
        ASSERT_TRUE(p.settings.widescreen >= -1 && p.settings.widescreen <= 2);
    }
}

// Profiles are first read before any item exists; a save in that window must keep the inventory.
TEST(ProfileFile, SaveBeforeTheItemsExistKeepsTheInventory) {
    TempFolders folders;
    // No item may be defined yet; the test depends on running before any other test defines them.
    ASSERT_TRUE(g_inventoryCatalogue.IsEmpty());
    WriteProfileFile(folders.Folder() / "Nia.pro",
                     L"player name=Nia\nchapter0inventory=7\nchapter0inventory=5\nchapter2inventory=11\n"
                     L"chapter2inventory=11\nchapter0inventory=9\nchapter0inventory=4242\n");
    cPlayerProfile early;
    ASSERT_EQ(early.Load((folders.FolderW() + L"Nia.pro").c_str()), cPlayerProfile::LOAD_OK);
    early.SetFileName(L"Nia.pro");
    // Before items exist, no id resolves, so the chapter shows no items and none is selected, yet
    // the ids are held for the save.
    EXPECT_TRUE(early.chapters[0].ownedItems.empty());
    EXPECT_EQ(early.GetSelectedItem(), nullptr);
    ASSERT_TRUE(early.Save(folders.FolderW().c_str()));

    DefineTestItems();
    cPlayerProfile later;
    ASSERT_EQ(later.Load((folders.FolderW() + L"Nia.pro").c_str()), cPlayerProfile::LOAD_OK);
    // Nothing could be told about the ids then, so all come back; 4242 is still unknown.
    EXPECT_EQ(Ids(later.chapters[0].ownedItems), (std::vector<int>{7, 5, 9}));
    EXPECT_EQ(Ids(later.chapters[2].ownedItems), std::vector<int>{11});
    EXPECT_EQ(later.GetSelectedItem(), Item(11));

    // Once the items exist, a profile still holding ids from the early load writes them back,
    // drops the non-persistent one and adds what it picked up since.
    early.AddInventoryItem(Item(11), true);
    ASSERT_TRUE(early.Save(folders.FolderW().c_str()));
    std::wstring text = ReadProfileText(folders.Folder() / "Nia.pro");
    // The held ids 7, 5 and 4242 stay in file order, 9 goes as non-persistent, and 11, added
    // since, comes last.
    EXPECT_NE(text.find(L"chapter0inventory=7\nchapter0inventory=5\nchapter0inventory=4242\nchapter0inventory=11\n"),
              std::wstring::npos);
    EXPECT_EQ(text.find(L"inventory=9\n"), std::wstring::npos);

    // A chapter reset drops what the chapter held, including ids still waiting for their items.
    early.ResetChapter(2);
    ASSERT_TRUE(early.Save(folders.FolderW().c_str()));
    EXPECT_EQ(ReadProfileText(folders.Folder() / "Nia.pro").find(L"chapter2inventory"), std::wstring::npos);
}

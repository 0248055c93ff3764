// Profile folders holding what the game never wrote, and the order of players across saves: a damaged
// or oversized file is kept untouched while a Guest stands in for it, and saving a player never moves
// it to the front of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ProfileTestUtil.h"
#include "engine/core/cFileReader.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace profiletest;

namespace {

std::vector<std::wstring> Names(cPlayerProfileDB& db) {
    std::vector<std::wstring> names;
    for (int i = 0; i < db.GetProfileCount(); ++i) names.push_back(db.GetProfile(i)->GetName());
    return names;
}

void LoadFolder(cPlayerProfileDB& db, const TempFolders& folders) {
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();
}

int ReportsFrom(const TempFolders& folders, const std::string& module) {
    return twtest::CountErrorReports(folders.LogLines(), module);
}

// The "creation time" line of a profile file, or "" without one.
std::wstring CreationLine(const fs::path& path) {
    const std::wstring text = ReadProfileText(path);
    const size_t at = text.find(L"\ncreation time=");
    if (at == std::wstring::npos) return L"";
    return text.substr(at + 1, text.find(L'\n', at + 1) - at - 1);
}

// Saves a new player with the real writer, as the store does when a player is created.
void CreatePlayer(const TempFolders& folders, const wchar_t* name) {
    cPlayerProfile p;
    p.SetName(name);
    ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
}

struct DamagedCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int lineReports;  // reports of over-long lines while reading it once
    cPlayerProfile::eLoadResult result;
};

}  // namespace

// A file that opens but yields no profile key may still hold a player: it is never saved over, and the
// Guest that stands in for it gets a file of its own. One stray byte before a real profile shifts every
// 16-bit unit, so the whole file reads as one endless line without a key. So is a file whose other
// lines read but whose name line does not: it once loaded as "Guest" and was saved over the player's
// file under that name; the stand-in starts afresh, carrying nothing of the file's player.
TEST(HostileProfiles, FilesWithoutAnyProfileKeyOrANameAreKeptAndTheGuestGetsItsOwnFile) {
    TempFolders folders;
    g_settingsBlock = cSettingsBlock();
    cPlayerProfile rosa;
    rosa.SetName(L"Rosa");
    rosa.SetSurvivor();
    rosa.chapterProgress = 5;
    for (int c = 0; c < 5; ++c)
        for (int g = 0; g < 6; ++g) rosa.GetGameProgress(c, g).originalActiveItems = {100 + g, 200 + g, 300 + c};
    rosa.SetFileName(L"Rosa.pro");
    ASSERT_TRUE(rosa.Save(folders.FolderW().c_str()));
    std::vector<uint8_t> shifted = ReadBytes(folders.Folder() / "Rosa.pro");
    shifted.insert(shifted.begin(), 0x41);
    const std::wstring text = ReadProfileText(folders.Folder() / "Rosa.pro");
    const std::wstring nameLine = L"player name=Rosa\n";
    const size_t name = text.find(nameLine);
    ASSERT_NE(name, std::wstring::npos);
    std::wstring garbled = text;
    garbled[name + 3] = L'\x1A';  // "pla\x1Ayer name": no key the game knows

    const DamagedCase cases[] = {
        {"one stray byte before a saved profile", shifted, 1, cPlayerProfile::LOAD_UNREADABLE},
        {"only keys the game never writes", ScrambledBytes(L"colour=blue\nsize=3\n"), 0, cPlayerProfile::LOAD_UNREADABLE},
        {"only line ends", ScrambledBytes(L"\n\n\n"), 0, cPlayerProfile::LOAD_UNREADABLE},
        {"the name line gone", ScrambledBytes(text.substr(0, name) + text.substr(name + nameLine.size())), 0,
         cPlayerProfile::LOAD_NAMELESS},
        {"the name line's key damaged", ScrambledBytes(garbled), 0, cPlayerProfile::LOAD_NAMELESS},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folders.Folder());
        fs::create_directories(folders.Folder());
        const fs::path file = folders.Folder() / "Rosa.pro";
        WriteBytes(file, c.bytes);

        const int before = ReportsFrom(folders, "cIniFileReader");
        cPlayerProfile direct;
        EXPECT_EQ(direct.Load(file.wstring().c_str()), c.result);
        EXPECT_EQ(ReportsFrom(folders, "cIniFileReader") - before, c.lineReports) << "the log is not flooded";

        cPlayerProfileDB db;
        LoadFolder(db, folders);
        ASSERT_EQ(Names(db), std::vector<std::wstring>{L"Guest"});
        cPlayerProfile* guest = db.GetProfile(0);
        EXPECT_EQ(guest->GetFileName(), L"Guest.pro");
        EXPECT_TRUE(guest->IsStandIn());
        for (int chapter = 0; chapter < 7; ++chapter) EXPECT_FALSE(guest->HoldsRecord(chapter)) << chapter;
        EXPECT_EQ(guest->chapterProgress, 1);
        EXPECT_NE(folders.Log().find("Rosa.pro"), std::string::npos) << "the log names the file";
        db.SelectProfile(L"Guest", false);
        ASSERT_TRUE(db.SaveCurrent());  // as the quit does
        EXPECT_EQ(ReadBytes(file), c.bytes);
        EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Rosa.pro", "Guest.pro"}));
    }
}

// A profile larger than any the game writes is not read at all (a 1 GB file once took 2 GB of
// memory): one report, the file kept as it is, a Guest in its place.
TEST(HostileProfiles, OversizedProfileIsRefusedUnreadAndKept) {
    TempFolders folders;
    const fs::path big = folders.Folder() / "Big.pro";
    const std::uintmax_t size = 4 * (std::uintmax_t)cFileReader::USER_FILE_MAX_BYTES;
    WriteBytes(big, {});
    fs::resize_file(big, size);  // sparse: zeros that take no room

    cPlayerProfile direct;
    EXPECT_EQ(direct.Load(big.wstring().c_str()), cPlayerProfile::LOAD_UNREADABLE);
    EXPECT_EQ(ReportsFrom(folders, "cFileReader"), 1);
    EXPECT_EQ(ReportsFrom(folders, "cIniFileReader"), 0) << "nothing of it was read";

    cPlayerProfileDB db;
    LoadFolder(db, folders);
    ASSERT_EQ(Names(db), std::vector<std::wstring>{L"Guest"});
    db.SelectProfile(L"Guest", false);
    ASSERT_TRUE(db.SaveCurrent());
    EXPECT_EQ(fs::file_size(big), size);
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Big.pro", "Guest.pro"}));
}

// A profile fuller than the game makes it (every list of every level holding 64 long ids, where a
// level picks about ten objects) stays inside the size limit and loads whole.
TEST(HostileProfiles, FullestProfileLoadsWithinTheSizeLimit) {
    TempFolders folders;
    cPlayerProfile p;
    p.SetName(L"Full Player 12");
    p.chapterProgress = 7;
    for (int c = 0; c < 7; ++c) {
        for (int g = 0; g < 7; ++g) {
            cGameProgress& game = p.chapters[c].games[g];
            game.completed = true;
            std::vector<int> ids;
            for (int i = 0; i < 64; ++i) ids.push_back(100000 + 1000 * g + i);
            for (std::vector<int>* list : {&game.activeItems, &game.activeDuplicateItems, &game.originalActiveDuplicateItems,
                                           &game.originalActiveItems, &game.foundHints, &game.genPurpose})
                *list = ids;
        }
        p.currentChapter = c;
        for (int id : {5, 7, 11}) p.AddInventoryItem(Item(id), true);
    }
    ASSERT_TRUE(p.Save(folders.FolderW().c_str()));
    const fs::path file = folders.Folder() / "Full Player 12.pro";
    EXPECT_LT((long long)fs::file_size(file), cFileReader::USER_FILE_MAX_BYTES);

    cPlayerProfile loaded;
    ASSERT_EQ(loaded.Load(file.wstring().c_str()), cPlayerProfile::LOAD_OK);
    EXPECT_EQ(loaded.chapters[6].games[6].genPurpose, p.chapters[6].games[6].genPurpose);
    EXPECT_EQ(Ids(loaded.chapters[6].ownedItems), (std::vector<int>{5, 7, 11}));
}

// Every save renews the file and with it the file system's creation time; the order of the players
// is the order they were created in all the same.
TEST(HostileProfiles, PlayersKeepTheirCreationOrderAcrossSaves) {
    TempFolders folders;
    for (const wchar_t* name : {L"Ann", L"Ben", L"Cid", L"Dee", L"Eve"}) CreatePlayer(folders, name);
    const std::wstring benCreated = CreationLine(folders.Folder() / "Ben.pro");
    ASSERT_NE(benCreated, L"");

    // The second player created plays on and is saved.
    cPlayerProfile ben;
    ASSERT_EQ(ben.Load((folders.FolderW() + L"Ben.pro").c_str()), cPlayerProfile::LOAD_OK);
    ben.SetFileName(L"Ben.pro");
    ben.chapters[0].hints = 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(ben.Save(folders.FolderW().c_str()));
    EXPECT_EQ(CreationLine(folders.Folder() / "Ben.pro"), benCreated);

    const std::vector<std::wstring> newestFirst = {L"Eve", L"Dee", L"Cid", L"Ben"};
    cPlayerProfileDB db;
    LoadFolder(db, folders);
    EXPECT_EQ(Names(db), newestFirst);

    // The same through the store: the player is selected, saved on a switch and at the end.
    db.SelectProfile(L"Ben", false);
    db.GetCurrentProfile()->chapters[0].hints = 3;
    db.SelectProfile(L"Cid", true);
    db.SelectProfile(L"Ben", false);
    ASSERT_TRUE(db.SaveCurrent());
    cPlayerProfileDB again;
    LoadFolder(again, folders);
    EXPECT_EQ(Names(again), newestFirst);
    EXPECT_EQ(CreationLine(folders.Folder() / "Ben.pro"), benCreated);
}

// Files from before the key existed are placed by the file system's time; the first save writes that
// time into the file, so the player keeps its place from then on.
TEST(HostileProfiles, FilesWithoutACreationTimeKeepTheirPlaceAfterASave) {
    TempFolders folders;
    for (const wchar_t* name : {L"Zed", L"Yan", L"Xia"}) {
        WriteProfileFile(folders.Folder() / (platform::WideToUtf8(name) + ".pro"), std::wstring(L"player name=") + name + L"\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const std::vector<std::wstring> newestFirst = {L"Xia", L"Yan", L"Zed"};
    cPlayerProfileDB db;
    LoadFolder(db, folders);
    ASSERT_EQ(Names(db), newestFirst);

    db.SelectProfile(L"Zed", false);
    ASSERT_TRUE(db.SaveCurrent());
    EXPECT_NE(CreationLine(folders.Folder() / "Zed.pro"), L"");
    cPlayerProfileDB again;
    LoadFolder(again, folders);
    EXPECT_EQ(Names(again), newestFirst);
}

TEST(HostileProfiles, CreationTimesTheGameCannotWriteAreIgnored) {
    TempFolders folders;
    const std::pair<std::wstring, uint64_t> cases[] = {
        {L"133497216000000000", 133497216000000000ull},
        {L"18446744073709551615", 18446744073709551615ull},
        {L"18446744073709551616", 0},
        {L"0", 0},
        {L"-5", 0},
        {L"12abc", 0},
        {L" 12", 0},
        {L"nan", 0},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(platform::WideToUtf8(value));
        WriteProfileFile(folders.Folder() / "Kim.pro", L"player name=Kim\ncreation time=" + value + L"\n");
        cPlayerProfile p;
        ASSERT_EQ(p.Load((folders.FolderW() + L"Kim.pro").c_str()), cPlayerProfile::LOAD_OK);
        EXPECT_EQ(p.creationTime, expected);
    }
}

// A Guest stands in for an unreadable file only in a place the readable players leave free, however
// new the file: the readable players among the newest four are all listed.
TEST(HostileProfiles, AStandInTakesOnlyAPlaceTheReadablePlayersLeave) {
    struct Case {
        const char* what;
        std::vector<std::string> readable;  // newest first, all older than the damaged file
        std::vector<std::wstring> listed;
    };
    const Case cases[] = {
        {"four players", {"Dee", "Cid", "Ben", "Ann"}, {L"Dee", L"Cid", L"Ben", L"Ann"}},
        {"five players", {"Eve", "Dee", "Cid", "Ben", "Ann"}, {L"Eve", L"Dee", L"Cid", L"Ben"}},
        {"two players", {"Ben", "Ann"}, {L"Ben", L"Ann", L"Guest"}},
        {"none", {}, {L"Guest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolders folders;
        std::vector<cPlayerProfileDB::FileMatch> matches = {{L"Bob.pro", 1000}};
        WriteProfileFile(folders.Folder() / "Bob.pro", L"game type=2\nchapter0hints=3\n");
        uint64_t time = 900;
        for (const std::string& name : c.readable) {
            WriteProfileFile(folders.Folder() / (name + ".pro"), L"player name=" + platform::Utf8ToWide(name) + L"\n");
            matches.push_back({platform::Utf8ToWide(name + ".pro"), time--});
        }
        cPlayerProfileDB db;
        db.SetFolder(folders.FolderW().c_str());
        db.LoadFiles(matches);
        EXPECT_EQ(Names(db), c.listed);
        for (int i = 0; i < db.GetProfileCount(); ++i)
            EXPECT_EQ(db.GetProfile(i)->IsStandIn(), std::wstring(db.GetProfile(i)->GetName()) == L"Guest") << i;
    }
}

// The stand-in saves into a file of its own, which says whose file it stands in for: while that file
// stays unreadable, every later load takes the stand-in from there, whatever the damaged file's time
// and name; once the file reads again, its player is back and the Guest is a player like any other.
TEST(HostileProfiles, TheStandInsOwnFileStandsInAgainUntilTheDamagedFileReads) {
    for (const char* damagedName : {"Bob.pro", "a=b%c.pro", "tab\tand line\n.pro"}) {
        SCOPED_TRACE(damagedName);
        TempFolders folders;
        const fs::path damaged = folders.Folder() / damagedName;
        const std::wstring damagedW = platform::Utf8ToWide(damagedName);
        WriteProfileFile(damaged, L"game type=2\nchapter0hints=3\n");
        const std::vector<uint8_t> bytes = ReadBytes(damaged);
        WriteProfileFile(folders.Folder() / "Ann.pro", L"player name=Ann\n");

        for (int load = 1; load <= 3; ++load) {
            SCOPED_TRACE(load);
            cPlayerProfileDB db;
            db.SetFolder(folders.FolderW().c_str());
            // The damaged file is always the newest.
            std::vector<cPlayerProfileDB::FileMatch> matches = {{L"Ann.pro", 10}, {damagedW, 100u * (uint64_t)load}};
            if (load > 1) matches.push_back({L"Guest.pro", 20});
            db.LoadFiles(matches);
            ASSERT_EQ(Names(db), (std::vector<std::wstring>{L"Ann", L"Guest"}));
            cPlayerProfile* guest = db.GetProfile(1);
            EXPECT_TRUE(guest->IsStandIn());
            EXPECT_EQ(guest->GetFileName(), L"Guest.pro");
            EXPECT_EQ(guest->GetStandsInFor(), damagedW);
            EXPECT_EQ(guest->chapters[1].hints, load == 1 ? 5 : 8) << "the stand-in's own game goes on";
            guest->chapters[1].hints = 8;
            db.SelectProfile(*guest, false);
            ASSERT_TRUE(db.SaveCurrent());
            EXPECT_EQ(ReadBytes(damaged), bytes);
            EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Ann.pro", "Guest.pro", damagedName}));
        }

        WriteProfileFile(damaged, L"player name=Bob\n");
        cPlayerProfileDB db;
        db.SetFolder(folders.FolderW().c_str());
        db.LoadFiles({{L"Ann.pro", 10}, {L"Guest.pro", 20}, {damagedW, 400}});
        // The Guest was made after Bob's file (it has a creation time of its own, Bob's file none).
        EXPECT_EQ(Names(db), (std::vector<std::wstring>{L"Guest", L"Bob", L"Ann"}));
        EXPECT_FALSE(db.GetProfile(0)->IsStandIn());
    }
}

namespace {

// A file of a stand-in folder: the name, the lines, the time the directory search gives it.
struct StandInFolderFile {
    const char* name;
    std::wstring text;
    uint64_t time;
};

const wchar_t kNameless[] = L"game type=2\nchapter0hints=3\n";

std::wstring StandsInFor(const wchar_t* fileName) {
    return std::wstring(L"player name=Guest\nstands in for=") + fileName + L"\n";
}

// Writes the files into the folder; the matches the store is given for them.
std::vector<cPlayerProfileDB::FileMatch> WriteStandInFolder(const TempFolders& folders,
                                                            const std::vector<StandInFolderFile>& files) {
    std::vector<cPlayerProfileDB::FileMatch> matches;
    for (const StandInFolderFile& file : files) {
        WriteProfileFile(folders.Folder() / file.name, file.text);
        matches.push_back({platform::Utf8ToWide(file.name), file.time});
    }
    return matches;
}

// An entry of the store: its file, and the file it stands in for ("" for a player).
using StoreEntry = std::pair<std::wstring, std::wstring>;

std::vector<StoreEntry> Entries(cPlayerProfileDB& db) {
    std::vector<StoreEntry> entries;
    for (int i = 0; i < db.GetProfileCount(); ++i) {
        cPlayerProfile* p = db.GetProfile(i);
        entries.push_back({p->GetFileName(), p->IsStandIn() ? p->GetStandsInFor() : L""});
    }
    return entries;
}

}  // namespace

// A file stands in for one damaged file at most, and a name in other letters counts only where the
// exact one finds none. "Bob.pro" and "bob.pro" are two files here: both damaged, both once took the
// one saved stand-in, two entries wrote one file and its line followed whichever was saved last. A
// second file saved for one damaged file (made while the first could not be read) was never listed.
// Every entry then saved, the next load gives the same entries.
TEST(HostileProfiles, EachSavedStandInStandsInOnceAndAnExactNameComesFirst) {
    struct Case {
        const char* what;
        std::vector<StandInFolderFile> files;  // besides Ann.pro (10) and the damaged Bob.pro (100)
        std::vector<StoreEntry> entries;
    };
    const Case cases[] = {
        {"the exact name, the other damaged file newer",
         {{"bob.pro", kNameless, 200}, {"Guest.pro", StandsInFor(L"Bob.pro"), 20}},
         {{L"Ann.pro", L""}, {L"Guest2.pro", L"bob.pro"}, {L"Guest.pro", L"Bob.pro"}}},
        {"the exact name, the other damaged file older",
         {{"bob.pro", kNameless, 50}, {"Guest.pro", StandsInFor(L"bob.pro"), 20}},
         {{L"Ann.pro", L""}, {L"Guest2.pro", L"Bob.pro"}, {L"Guest.pro", L"bob.pro"}}},
        {"each damaged file its own",
         {{"bob.pro", kNameless, 200},
          {"Guest.pro", StandsInFor(L"Bob.pro"), 20},
          {"Guest2.pro", StandsInFor(L"bob.pro"), 30}},
         {{L"Ann.pro", L""}, {L"Guest2.pro", L"bob.pro"}, {L"Guest.pro", L"Bob.pro"}}},
        {"a name in other letters only: the newest damaged file takes it",
         {{"bob.pro", kNameless, 200}, {"Guest.pro", StandsInFor(L"BOB.pro"), 20}},
         {{L"Ann.pro", L""}, {L"Guest.pro", L"bob.pro"}, {L"Guest2.pro", L"Bob.pro"}}},
        {"two saved for one damaged file: the newer stands in",
         {{"Guest.pro", StandsInFor(L"Bob.pro"), 20}, {"Guest2.pro", StandsInFor(L"Bob.pro"), 30}},
         {{L"Guest.pro", L""}, {L"Ann.pro", L""}, {L"Guest2.pro", L"Bob.pro"}}},
        {"two saved for one damaged file, another in other letters",
         {{"bob.pro", kNameless, 200},
          {"Guest.pro", StandsInFor(L"Bob.pro"), 20},
          {"Guest2.pro", StandsInFor(L"Bob.pro"), 30}},
         {{L"Guest.pro", L""}, {L"Ann.pro", L""}, {L"Guest3.pro", L"bob.pro"}, {L"Guest2.pro", L"Bob.pro"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolders folders;
        std::vector<StandInFolderFile> files = {{"Ann.pro", L"player name=Ann\n", 10}, {"Bob.pro", kNameless, 100}};
        files.insert(files.end(), c.files.begin(), c.files.end());
        std::vector<cPlayerProfileDB::FileMatch> matches = WriteStandInFolder(folders, files);
        const std::vector<uint8_t> bob = ReadBytes(folders.Folder() / "Bob.pro");

        cPlayerProfileDB db;
        db.SetFolder(folders.FolderW().c_str());
        db.LoadFiles(matches);
        EXPECT_EQ(Entries(db), c.entries);
        for (int i = 0; i < db.GetProfileCount(); ++i) {
            db.SelectProfile(*db.GetProfile(i), false);
            ASSERT_TRUE(db.SaveCurrent());
        }
        EXPECT_EQ(ReadBytes(folders.Folder() / "Bob.pro"), bob);

        // The files the saves made, newer than every other.
        for (const std::string& name : folders.FolderFiles()) {
            const std::wstring wide = platform::Utf8ToWide(name);
            if (std::none_of(matches.begin(), matches.end(), [&](const auto& m) { return m.fileName == wide; }))
                matches.push_back({wide, 300});
        }
        cPlayerProfileDB again;
        again.SetFolder(folders.FolderW().c_str());
        again.LoadFiles(matches);
        EXPECT_EQ(Entries(again), c.entries) << "the next load";
    }
}

// While "lastprofile" names the player of a damaged file, the stand-in saved for that file's very
// name is chosen before one for a name in other letters; a file of the very name, damaged, is never
// given the stand-in of the other (null: the first player is taken).
TEST(HostileProfiles, TheSavedStandInForTheExactNameIsFoundFirst) {
    struct Case {
        const char* what;
        std::vector<StandInFolderFile> files;  // besides Ann.pro and the damaged Bob.pro and bob.pro
        const wchar_t* forBob;                 // the file found for "Bob.pro", or null
        const wchar_t* forLowerBob;            // and for "bob.pro"
    };
    const Case cases[] = {
        {"each saved",
         {{"Guest.pro", StandsInFor(L"Bob.pro"), 20}, {"Guest2.pro", StandsInFor(L"bob.pro"), 30}},
         L"Guest.pro",
         L"Guest2.pro"},
        {"only the one in other letters saved",
         {{"Guest2.pro", StandsInFor(L"bob.pro"), 30}},
         nullptr,
         L"Guest2.pro"},
        {"only the one for the name as given saved",
         {{"Guest.pro", StandsInFor(L"Bob.pro"), 20}},
         L"Guest.pro",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolders folders;
        std::vector<StandInFolderFile> files = {
            {"Ann.pro", L"player name=Ann\n", 10}, {"Bob.pro", kNameless, 100}, {"bob.pro", kNameless, 200}};
        files.insert(files.end(), c.files.begin(), c.files.end());
        cPlayerProfileDB db;
        db.SetFolder(folders.FolderW().c_str());
        db.LoadFiles(WriteStandInFolder(folders, files));
        for (const auto& [query, expected] : {std::pair{L"Bob.pro", c.forBob}, std::pair{L"bob.pro", c.forLowerBob}}) {
            SCOPED_TRACE(platform::WideToUtf8(query));
            cPlayerProfile* found = db.FindSavedStandIn(query);
            if (!expected) {
                EXPECT_EQ(found, nullptr) << platform::WideToUtf8(found ? found->GetFileName() : L"");
                continue;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetFileName(), expected);
            EXPECT_TRUE(found->IsStandIn());
        }
    }
}

// What a stand-in's file says it stands in for is outside input: only a bare file name is taken.
TEST(HostileProfiles, StandInLinesTheGameCannotHaveWrittenAreIgnored) {
    TempFolders folders;
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Bob.pro", L"Bob.pro"},
        {L"a%00003Db.pro", L"a=b.pro"},
        {L"../Bob.pro", L""},
        {L"a%00002Fb.pro", L""},
        {L"%000000", L""},
        {L"%ZZZZZZ.pro", L""},
        {L"a%12", L""},
        {L"..", L""},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(platform::WideToUtf8(value));
        WriteProfileFile(folders.Folder() / "Kim.pro", L"player name=Kim\nstands in for=" + value + L"\n");
        cPlayerProfile p;
        ASSERT_EQ(p.Load((folders.FolderW() + L"Kim.pro").c_str()), cPlayerProfile::LOAD_OK);
        EXPECT_EQ(p.GetStandsInFor(), expected);
        EXPECT_FALSE(p.IsStandIn()) << "only the store marks a stand-in";
    }
}

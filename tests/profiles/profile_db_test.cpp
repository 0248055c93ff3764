// The profile store: loading the newest four, the placeholder, selecting, creating and deleting, and
// folders holding files the game did not write.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "ProfileTestUtil.h"
#include "engine/core/cPAKFileManager.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "tools/lib/PakBuilder.h"

using namespace profiletest;

namespace {

// Writes a profile file named `file` in the test folder whose first line names the player; `more`
// is appended as is, so each extra line must end in its own line feed.
void WriteNamed(const TempFolders& folders, const std::string& file, const std::wstring& playerName,
                const std::wstring& more = L"") {
    WriteProfileFile(folders.Folder() / file, L"player name=" + playerName + L"\n" + more);
}

// Reads the names by index from 0 to the count, so a comparison with a list checks both which
// players are held and their order.
std::vector<std::wstring> Names(cPlayerProfileDB& db) {
    std::vector<std::wstring> names;
    for (int i = 0; i < db.GetProfileCount(); ++i) names.push_back(db.GetProfile(i)->GetName());
    return names;
}

std::wstring CurrentName(cPlayerProfileDB& db) {
    return db.GetCurrentProfile() ? std::wstring(db.GetCurrentProfile()->GetName()) : L"<none>";
}

// A store over the test's folder with the given files loaded, in the order given, newest first.
void LoadInOrder(cPlayerProfileDB& db, const TempFolders& folders, const std::vector<std::string>& files) {
    db.SetFolder(folders.FolderW().c_str());
    std::vector<cPlayerProfileDB::FileMatch> matches;
    // Times count down by one per file, so the first file listed is the newest: for {"a.pro",
    // "b.pro"} a gets 1000 and b 999.
    uint64_t time = 1000;
    for (const std::string& file : files) matches.push_back({platform::Utf8ToWide(file), time--});
    // LoadFiles takes the matches as given instead of searching the folder, so these tests choose
    // which files are the newest without depending on the file system's clock.
    db.LoadFiles(matches);
}

}  // namespace

TEST(ProfileDB, LoadsTheFourNewestNewestFirst) {
    TempFolders folders;
    const char* names[] = {"Ann", "Ben", "Cid", "Dee", "Eve"};
    for (const char* name : names) WriteNamed(folders, std::string(name) + ".pro", platform::Utf8ToWide(name));
    // The bytes of the oldest file are kept so the end of the test can prove the store neither
    // rewrote nor removed a file it did not load.
    std::vector<uint8_t> oldest = ReadBytes(folders.Folder() / "Ann.pro");

    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    // Creation times in a shuffled order; the directory search itself lists by name.
    db.LoadFiles({{L"Cid.pro", 30}, {L"Ann.pro", 10}, {L"Eve.pro", 50}, {L"Ben.pro", 20}, {L"Dee.pro", 40}});
    // Sorted by time, highest first: 50 Eve, 40 Dee, 30 Cid, 20 Ben; Ann at 10 is fifth and is
    // left out.
    EXPECT_EQ(Names(db), (std::vector<std::wstring>{L"Eve", L"Dee", L"Cid", L"Ben"}));
    EXPECT_EQ(db.GetCurrentProfile(), nullptr) << "loading selects nothing";
    // Indexes past either end give null: 4 is one past the last of four, and -1 is below the
    // first.
    EXPECT_EQ(db.GetProfile(4), nullptr);
    EXPECT_EQ(db.GetProfile(-1), nullptr);
    EXPECT_EQ(ReadBytes(folders.Folder() / "Ann.pro"), oldest) << "the fifth stays on disk untouched";
}

// Ann and Ben share time 7; Ben, listed after Ann, comes first, so a tie goes to the later match,
// and Cid at 3 is last.
TEST(ProfileDB, EqualTimesTakeTheLaterFoundFirst) {
    TempFolders folders;
    for (const char* name : {"Ann", "Ben", "Cid"}) WriteNamed(folders, std::string(name) + ".pro", platform::Utf8ToWide(name));
    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadFiles({{L"Ann.pro", 7}, {L"Ben.pro", 7}, {L"Cid.pro", 3}});
    EXPECT_EQ(Names(db), (std::vector<std::wstring>{L"Ben", L"Ann", L"Cid"}));
}

TEST(ProfileDB, LoadAllSearchesTheFolderByCreationTime) {
    TempFolders folders;
    // Created one after the other, named against the alphabet so name order cannot pass for time order.
    for (const char* name : {"Zed", "Yan", "Xia"}) {
        WriteNamed(folders, std::string(name) + ".PRO", platform::Utf8ToWide(name));
        // The pause keeps the three creation times apart, so the expected order can only come from
        // time.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // A text file and a folder whose name ends in ".pro" sit beside the profiles; neither may be
    // counted.
    WriteNamed(folders, "notes.txt", L"Nope");
    fs::create_directory(folders.Folder() / "folder.pro");
    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    std::vector<cPlayerProfileDB::FileMatch> found = db.FindProfileFiles();
    // Three matches out of five entries: the upper-case ".PRO" files count, the text file and the
    // folder do not.
    EXPECT_EQ(found.size(), 3u) << "files only, any case of the extension";
    db.LoadAll();
    // Xia was written last, so newest first puts it first, the reverse of the order of creation.
    EXPECT_EQ(Names(db), (std::vector<std::wstring>{L"Xia", L"Yan", L"Zed"}));
    // The file name is kept exactly as found, upper-case extension included, so a save goes back
    // to the same file.
    EXPECT_EQ(db.GetProfile(0)->GetFileName(), L"Xia.PRO");
}

TEST(ProfileDB, EmptyFolderGivesTheSavedPlaceholder) {
    TempFolders folders;
    // The global block is reset and one volume moved off its default, so the placeholder's stored
    // settings can be traced to the running options.
    g_settingsBlock = cSettingsBlock();
    g_settingsBlock.sfxvol = 0.5f;
    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();
    ASSERT_EQ(db.GetProfileCount(), 1);
    EXPECT_STREQ(db.GetCurrentProfile()->GetName(), L"zq__");
    // The placeholder is written to disk at once, under its own name, and is the only file.
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"zq__.pro"}));
    EXPECT_EQ(db.GetCurrentProfile()->settings.sfxvol, 0.5f) << "saved at once with the running options";
}

TEST(ProfileDB, EmptyFileBecomesAGuestThatKeepsIt) {
    TempFolders folders;
    // A file of zero bytes holds no name line, so its player loads as Guest.
    WriteBytes(folders.Folder() / "Empty.pro", {});
    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();
    ASSERT_EQ(Names(db), std::vector<std::wstring>{L"Guest"});
    // The lower-case name still selects the entry, as lookups ignore case.
    db.SelectProfile(L"guest", false);
    ASSERT_TRUE(db.SaveCurrent());
    // The save goes back into Empty.pro instead of a new Guest.pro.
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Empty.pro"})) << "nothing was in it to lose";
    EXPECT_NE(ReadProfileText(folders.Folder() / "Empty.pro").find(L"\nplayer name=Guest\n"), std::wstring::npos);
}

// A file the reader cannot take may still hold a player (here an archive is current, so nothing is
// read from the disk): a Guest stands in for it, but nothing is ever written over that file.
TEST(ProfileDB, UnreadableFileIsNeverSavedOver) {
    TempFolders folders;
    // The hints line gives the file content that the reload at the end must find unchanged.
    WriteNamed(folders, "Anna.pro", L"Anna", L"chapter0hints=3\n");
    const std::vector<uint8_t> anna = ReadBytes(folders.Folder() / "Anna.pro");
    // An archive holding only an unrelated file; while it is selected the store's load of Anna.pro
    // fails, giving an unreadable file in a readable folder.
    twtools::PakBuilder pak;
    ASSERT_TRUE(pak.Add("other.txt", std::string("xx")));
    const fs::path pakPath = folders.Root() / "other.pak";
    ASSERT_TRUE(pak.WriteTo(pakPath.string()));
    ASSERT_TRUE(g_pakFileManager.AddPAK(pakPath.wstring().c_str()));
    ASSERT_TRUE(g_pakFileManager.SelectPAK(pakPath.wstring().c_str()));

    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();
    // The archive is deselected right after loading, so the second store below reads the folder
    // itself.
    g_pakFileManager.SelectPAK(nullptr);
    ASSERT_EQ(Names(db), std::vector<std::wstring>{L"Guest"}) << "the store still shows a player for the file";
    EXPECT_EQ(db.GetProfile(0)->GetFileName(), L"Guest.pro");
    EXPECT_NE(folders.Log().find("Anna.pro"), std::string::npos) << "the log names the file";

    // Everything the store writes or deletes leaves the unreadable file as it was.
    db.SelectProfile(L"Guest", false);
    // A changed value gives the save below something to write.
    db.GetCurrentProfile()->chapters[0].hints = 9;
    ASSERT_TRUE(db.SaveCurrent());
    // "anna" matches Anna.pro without regard to case, so the new player is moved to the next free
    // name, anna2.pro.
    cPlayerProfile* second = db.CreateProfile(L"anna");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetFileName(), L"anna2.pro") << "a new player never takes the file either";
    // CreateProfile made the new player current, so Guest is not current and its deletion returns
    // 0; the file list below shows no Guest.pro is left either.
    EXPECT_EQ(db.DeleteProfile(L"Guest"), 0);
    EXPECT_EQ(ReadBytes(folders.Folder() / "Anna.pro"), anna);
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Anna.pro", "anna2.pro"}));

    // Once the file can be read again, its player is back as it was.
    cPlayerProfileDB later;
    later.SetFolder(folders.FolderW().c_str());
    later.LoadAll();
    cPlayerProfile* back = nullptr;
    for (int i = 0; i < later.GetProfileCount(); ++i)
        if (later.GetProfile(i)->GetFileName() == L"Anna.pro") back = later.GetProfile(i);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetName(), L"Anna");
    // The hints of 3 written at the start prove the file itself was never rewritten.
    EXPECT_EQ(back->chapters[0].hints, 3);
}

// Files the store did not load (beyond the newest four, or skipped for their name) are never taken
// over by a new player of that name.
TEST(ProfileDB, NewPlayerNeverTakesAFileTheStoreDidNotLoad) {
    TempFolders folders;
    for (const char* name : {"Ann", "Ben", "Cid", "Dee", "Eve"})
        WriteNamed(folders, std::string(name) + ".pro", platform::Utf8ToWide(name));
    // A name holding a path part gets this file skipped when loading, although it is the newest.
    WriteNamed(folders, "Kim.pro", L"../kim");
    const std::vector<uint8_t> eve = ReadBytes(folders.Folder() / "Eve.pro");
    const std::vector<uint8_t> kim = ReadBytes(folders.Folder() / "Kim.pro");
    cPlayerProfileDB db;
    // Kim.pro is newest but skipped for its name; Ann to Dee fill the four places, and Eve, sixth,
    // is beyond them.
    LoadInOrder(db, folders, {"Kim.pro", "Ann.pro", "Ben.pro", "Cid.pro", "Dee.pro", "Eve.pro"});
    ASSERT_EQ(Names(db), (std::vector<std::wstring>{L"Ann", L"Ben", L"Cid", L"Dee"}));
    db.SelectProfile(L"Ann", false);
    // Two deletions make room: a store holding four refuses any new player.
    ASSERT_EQ(db.DeleteProfile(L"Dee"), 0);
    ASSERT_EQ(db.DeleteProfile(L"Cid"), 0);

    cPlayerProfile* newEve = db.CreateProfile(L"Eve");
    // "KIM" differs in case from Kim.pro; names are compared without regard to case, so it is
    // moved to KIM2.pro.
    cPlayerProfile* newKim = db.CreateProfile(L"KIM");
    ASSERT_TRUE(newEve && newKim);
    EXPECT_EQ(newEve->GetFileName(), L"Eve2.pro");
    EXPECT_EQ(newKim->GetFileName(), L"KIM2.pro") << "file names match without regard to case";
    EXPECT_EQ(ReadBytes(folders.Folder() / "Eve.pro"), eve);
    EXPECT_EQ(ReadBytes(folders.Folder() / "Kim.pro"), kim);
}

TEST(ProfileDB, FilesWithForeignNamesAreSkippedAndLeftAlone) {
    TempFolders folders;
    // Each name is a relative or absolute path, a parent step, a name holding a slash, or one of
    // 600 characters.
    const std::pair<const char*, std::wstring> hostile[] = {
        {"escape.pro", L"../../escape"}, {"abs.pro", L"/tmp/abs"}, {"dots.pro", L".."},
        {"long.pro", std::wstring(600, L'L')}, {"slash.pro", L"a/b"},
    };
    // Every hostile file carries a hints line, so it has content that must stay byte for byte the
    // same.
    for (const auto& [file, name] : hostile) WriteNamed(folders, file, name, L"chapter0hints=3\n");
    WriteNamed(folders, "good.pro", L"Good");
    std::map<std::string, std::vector<uint8_t>> before;
    for (const auto& [file, name] : hostile) before[file] = ReadBytes(folders.Folder() / file);
    // The entries of the whole sandbox are recorded, so a file created beside the folder, not only
    // in it, would show at the end.
    const std::set<std::string> sandbox = folders.SandboxEntries();

    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();
    EXPECT_EQ(Names(db), std::vector<std::wstring>{L"Good"});
    // At least five errors: one for each of the five hostile files.
    EXPECT_GE(folders.LogErrorCount(), 5) << "one line per skipped file";

    // Everything the store can do to files, with nothing leaving the folder or touching the skipped files.
    db.SelectProfile(L"Good", true);
    EXPECT_TRUE(db.SaveCurrent());
    // "New One" is a valid name with a blank; the second name is a path and is not expected to
    // produce a file, which the sandbox check below confirms.
    db.CreateProfile(L"New One");
    db.CreateProfile(L"../../evil");
    // Good is selected again, with a save, in case a creation above made another player current.
    db.SelectProfile(L"Good", true);
    // No loaded entry has that name, so nothing is deleted and the result is 0, as for any unknown
    // name.
    EXPECT_EQ(db.DeleteProfile(L"../../escape"), 0);
    // New One is not current, so its deletion returns 0 and removes its file.
    EXPECT_EQ(db.DeleteProfile(L"New One"), 0);
    EXPECT_EQ(folders.SandboxEntries(), sandbox);
    for (const auto& [file, name] : hostile) EXPECT_EQ(ReadBytes(folders.Folder() / file), before[file]) << file;
}

TEST(ProfileDB, OnlyForeignFilesGiveThePlaceholder) {
    TempFolders folders;
    // The only file holds a name with a path part; it is skipped, which leaves the store as empty
    // as an empty folder.
    WriteNamed(folders, "evil.pro", L"../evil");
    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();
    EXPECT_EQ(Names(db), std::vector<std::wstring>{L"zq__"});
    // The placeholder is written beside the skipped file, which stays.
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"evil.pro", "zq__.pro"}));
}

TEST(ProfileDB, FindAndExistIgnoreCase) {
    TempFolders folders;
    WriteNamed(folders, "a.pro", L"Anna");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"a.pro"});
    EXPECT_EQ(db.FindProfile(L"anna"), db.GetProfile(0));
    // Lookup compares whole names: "ann" is a prefix of "Anna" and finds nothing.
    EXPECT_EQ(db.FindProfile(L"ann"), nullptr);
    EXPECT_EQ(db.FindProfile(nullptr), nullptr);
    EXPECT_TRUE(db.Exists(L"ANNA"));
    EXPECT_FALSE(db.Exists(L"Bob"));
    EXPECT_TRUE(db.Exists(nullptr));
}

TEST(ProfileDB, SelectWithAndWithoutSave) {
    TempFolders folders;
    WriteNamed(folders, "a.pro", L"Anna", L"chapter0hints=1\n");
    WriteNamed(folders, "b.pro", L"Bob", L"chapter0hints=1\n");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"a.pro", "b.pro"});
    // Nothing was current, so the save the flag asks for has nothing to write, and a.pro stays as
    // first written.
    db.SelectProfile(L"anna", true);
    EXPECT_EQ(CurrentName(db), L"Anna");
    std::vector<uint8_t> annaFile = ReadBytes(folders.Folder() / "a.pro");
    EXPECT_EQ(annaFile, ScrambledBytes(L"player name=Anna\nchapter0hints=1\n")) << "nothing was current: nothing saved";

    db.GetCurrentProfile()->chapters[0].hints = 4;
    // Selecting the profile that is already current does not save it, even with the flag set.
    db.SelectProfile(L"Anna", true);
    EXPECT_EQ(ReadBytes(folders.Folder() / "a.pro"), annaFile) << "already current: no save";
    // Switching without the flag drops Anna's unsaved hints from disk, though her entry still
    // holds them.
    db.SelectProfile(L"Bob", false);
    EXPECT_EQ(ReadBytes(folders.Folder() / "a.pro"), annaFile) << "selected without save";
    EXPECT_EQ(CurrentName(db), L"Bob");

    db.SelectProfile(L"Anna", false);
    // Selecting Bob with the flag saves Anna, the current one, so her hints of 4 reach a.pro.
    db.SelectProfile(L"Bob", true);
    EXPECT_NE(ReadProfileText(folders.Folder() / "a.pro").find(L"\nchapter0hints=4\n"), std::wstring::npos);
    // An unknown name leaves the current profile as it was.
    db.SelectProfile(L"Nobody", true);
    EXPECT_EQ(CurrentName(db), L"Bob");
}

TEST(ProfileDB, CreateProfile) {
    TempFolders folders;
    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();  // the placeholder
    cPlayerProfile* kim = db.CreateProfile(L"Kim");
    ASSERT_NE(kim, nullptr);
    EXPECT_EQ(db.GetCurrentProfile(), kim);
    EXPECT_TRUE(fs::exists(folders.Folder() / "Kim.pro")) << "saved at once";
    // A new player starts with game type 0, the unchosen type.
    EXPECT_EQ(kim->gameType, 0);

    // An existing name (any case) selects it, saving the one that was current.
    kim->chapters[0].hints = 8;
    // The placeholder is made current without a save, so the CreateProfile below starts from it.
    db.SelectProfile(L"zq__", false);
    EXPECT_EQ(db.CreateProfile(L"KIM"), kim);
    EXPECT_EQ(db.GetProfileCount(), 2);
    EXPECT_EQ(db.GetCurrentProfile(), kim);

    // Names the name box cannot produce make nothing.
    for (const wchar_t* bad : {L"../up", L"", L"  ", L"a.b", static_cast<const wchar_t*>(nullptr)})
        EXPECT_EQ(db.CreateProfile(bad), nullptr);
    // None of the five names made an entry: paths, empty or blank names, a dot and null are all
    // refused.
    EXPECT_EQ(db.GetProfileCount(), 2);

    EXPECT_NE(db.CreateProfile(L"Lu"), nullptr);
    EXPECT_NE(db.CreateProfile(L"Mo"), nullptr);
    EXPECT_EQ(db.GetProfileCount(), 4);
    // The placeholder, Kim, Lu and Mo make four, so a fifth name is refused.
    EXPECT_EQ(db.CreateProfile(L"Ned"), nullptr) << "at most four";
    // On a full store even an existing name returns null and does not switch, so Mo stays current.
    EXPECT_EQ(db.CreateProfile(L"Kim"), nullptr) << "a full store does nothing at all";
    EXPECT_EQ(CurrentName(db), L"Mo");
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"zq__.pro", "Kim.pro", "Lu.pro", "Mo.pro"}));
    // The hints of 8 set on Kim reached disk when Lu was created, because creating saves the
    // profile that was current first.
    EXPECT_NE(ReadProfileText(folders.Folder() / "Kim.pro").find(L"\nchapter0hints=8\n"), std::wstring::npos)
        << "Kim was saved when Lu was created";
}

TEST(ProfileDB, NewPlayerNeverTakesAnotherProfilesFile) {
    TempFolders folders;
    // The file name and the player name differ: Bob.pro holds Anna.
    WriteNamed(folders, "Bob.pro", L"Anna");
    std::vector<uint8_t> annas = ReadBytes(folders.Folder() / "Bob.pro");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"Bob.pro"});
    cPlayerProfile* bob = db.CreateProfile(L"bob");
    ASSERT_NE(bob, nullptr);
    // The new player "bob" matches the file name Bob.pro without regard to case and goes to
    // bob2.pro instead.
    EXPECT_EQ(bob->GetFileName(), L"bob2.pro");
    EXPECT_EQ(ReadBytes(folders.Folder() / "Bob.pro"), annas);
    // The save here writes the current bob to bob2.pro; no file is made under Anna's name.
    db.SelectProfile(L"Anna", true);
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Bob.pro", "bob2.pro"}));
}

TEST(ProfileDB, SaveAndDeleteUseTheFileTheProfileCameFrom) {
    TempFolders folders;
    WriteNamed(folders, "Bob.pro", L"Anna");
    WriteNamed(folders, "c.pro", L"Cy");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"Bob.pro", "c.pro"});
    db.SelectProfile(L"Anna", false);
    // The save goes back to Bob.pro, the file the profile was loaded from.
    ASSERT_TRUE(db.SaveCurrent());
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"Bob.pro", "c.pro"})) << "no Anna.pro beside Bob.pro";
    // Deleting the current profile returns 1, removes Bob.pro, and makes Cy current.
    EXPECT_EQ(db.DeleteProfile(L"anna"), 1);
    EXPECT_EQ(folders.FolderFiles(), std::set<std::string>{"c.pro"});
    EXPECT_EQ(CurrentName(db), L"Cy");
}

TEST(ProfileDB, DeleteReturnValues) {
    TempFolders folders;
    for (const char* name : {"Ann", "Ben", "Cid"}) WriteNamed(folders, std::string(name) + ".pro", platform::Utf8ToWide(name));
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"Ann.pro", "Ben.pro", "Cid.pro"});
    db.SelectProfile(L"Ben", false);

    // A null name is refused with -1.
    EXPECT_EQ(db.DeleteProfile(nullptr), -1);
    EXPECT_EQ(db.DeleteProfile(L"Nobody"), 0);
    // Cid is not current: its file goes and the result is 0.
    EXPECT_EQ(db.DeleteProfile(L"cid"), 0) << "not current";
    EXPECT_EQ(CurrentName(db), L"Ben");
    EXPECT_FALSE(fs::exists(folders.Folder() / "Cid.pro"));

    // Ben sits at index 1, so Ann at index 0 becomes current.
    EXPECT_EQ(db.DeleteProfile(L"Ben"), 1) << "current and not first: the one before it takes over";
    EXPECT_EQ(CurrentName(db), L"Ann");
    // The one remaining profile is never deleted: -1, and its file stays.
    EXPECT_EQ(db.DeleteProfile(L"Ann"), -1) << "the last profile stays";
    EXPECT_TRUE(fs::exists(folders.Folder() / "Ann.pro"));
    EXPECT_EQ(Names(db), std::vector<std::wstring>{L"Ann"});
}

TEST(ProfileDB, DeletingTheCurrentFirstMovesToTheNext) {
    TempFolders folders;
    WriteNamed(folders, "a.pro", L"Ann");
    WriteNamed(folders, "b.pro", L"Ben");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"a.pro", "b.pro"});
    db.SelectProfile(L"Ann", false);
    // Ann was current at index 0, with nothing before it, so Ben, next, becomes current and moves
    // to index 0.
    EXPECT_EQ(db.DeleteProfile(L"Ann"), 1);
    EXPECT_EQ(CurrentName(db), L"Ben");
    EXPECT_EQ(db.GetCurrentProfile(), db.GetProfile(0));
}

TEST(ProfileDB, DeletingOneOfTwoNamesakesKeepsAValidCurrent) {
    TempFolders folders;
    // Two files of players with the same name.
    WriteNamed(folders, "a.pro", L"Guest", L"chapter0hints=1\n");
    WriteNamed(folders, "b.pro", L"Guest", L"chapter0hints=2\n");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"a.pro", "b.pro"});
    // Selecting by name takes the first entry of that name, the one from a.pro.
    db.SelectProfile(L"Guest", false);
    ASSERT_EQ(db.GetCurrentProfile(), db.GetProfile(0));

    // Deleting by name also takes the first match, a.pro with hints 1, leaving the entry from
    // b.pro with hints 2.
    EXPECT_EQ(db.DeleteProfile(L"Guest"), 1);
    ASSERT_EQ(db.GetProfileCount(), 1);
    ASSERT_EQ(db.GetCurrentProfile(), db.GetProfile(0)) << "current is the remaining entry";
    EXPECT_EQ(db.GetCurrentProfile()->chapters[0].hints, 2);
    EXPECT_EQ(folders.FolderFiles(), std::set<std::string>{"b.pro"});
    // The save succeeds only because current still points at the remaining entry.
    EXPECT_TRUE(db.SaveCurrent());
}

// Of players who share a name, the entry given is the one selected or deleted, with its own file;
// a profile the store does not hold is refused.
TEST(ProfileDB, SelectingOrDeletingAnEntryTakesThatEntry) {
    TempFolders folders;
    WriteNamed(folders, "a.pro", L"Guest", L"chapter0hints=1\n");
    WriteNamed(folders, "b.pro", L"Guest", L"chapter0hints=2\n");
    WriteNamed(folders, "c.pro", L"Guest", L"chapter0hints=3\n");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"a.pro", "b.pro", "c.pro"});
    // Pointers into the store are kept across the deletion below; the test expects the second
    // entry's pointer to still name it afterwards.
    cPlayerProfile* second = db.GetProfile(1);
    cPlayerProfile* third = db.GetProfile(2);
    db.SelectProfile(*third, false);
    EXPECT_EQ(db.GetCurrentProfile(), third);

    // A profile the store does not hold, with the same default name as nothing loaded.
    cPlayerProfile stranger;
    db.SelectProfile(stranger, false);
    EXPECT_EQ(db.GetCurrentProfile(), third);
    EXPECT_EQ(db.DeleteProfile(stranger), -1);

    // Deleting the current third entry (index 2) makes index 1 current, the entry before it, not
    // the first Guest found by name.
    EXPECT_EQ(db.DeleteProfile(*third), 1);
    EXPECT_EQ(db.GetCurrentProfile(), second) << "the neighbour, not the first of its name";
    EXPECT_EQ(folders.FolderFiles(), (std::set<std::string>{"a.pro", "b.pro"}));
}

// Nothing is left on disk to bring the player back: the failed deletion is logged, the player goes.
TEST(ProfileDB, AFileAlreadyGoneIsLoggedAndItsPlayerGoes) {
    TempFolders folders;
    WriteNamed(folders, "a.pro", L"Ann");
    WriteNamed(folders, "b.pro", L"Ben");
    cPlayerProfileDB db;
    LoadInOrder(db, folders, {"a.pro", "b.pro"});
    db.SelectProfile(L"Ann", false);
    // The file is removed behind the store's back, so its own removal fails.
    fs::remove(folders.Folder() / "b.pro");
    // The error count is read first so the test can require exactly one new error.
    int errors = folders.LogErrorCount();
    EXPECT_EQ(db.DeleteProfile(L"Ben"), 0);
    EXPECT_EQ(folders.LogErrorCount(), errors + 1);
    EXPECT_TRUE(folders.LogHasError("cPlayerProfileDB", 234)) << folders.Log();
    // With nothing on disk to bring Ben back, his entry goes despite the failed removal.
    EXPECT_EQ(Names(db), std::vector<std::wstring>{L"Ann"});
}

// A file that stays on disk brings its player back at the next start, so the player stays in the
// store too: deleting removes a player only with the file.
TEST(ProfileDB, APlayerWhoseFileCannotBeDeletedStays) {
    // The same deletion is run with Ben current and with Ann current.
    for (bool current : {false, true}) {
        SCOPED_TRACE(current ? "the current player" : "another player");
        TempFolders folders;
        WriteNamed(folders, "a.pro", L"Ann");
        WriteNamed(folders, "b.pro", L"Ben");
        cPlayerProfileDB db;
        LoadInOrder(db, folders, {"a.pro", "b.pro"});
        db.SelectProfile(current ? L"Ben" : L"Ann", false);
        // A folder with something in it cannot be removed as a file is.
        fs::remove(folders.Folder() / "b.pro");
        // A non-empty folder now holds the name b.pro, so the removal fails while something under
        // that name stays on disk.
        fs::create_directories(folders.Folder() / "b.pro" / "held");
        const int errors = folders.LogErrorCount();
        EXPECT_EQ(db.DeleteProfile(L"Ben"), 0);
        EXPECT_EQ(folders.LogErrorCount(), errors + 1);
        EXPECT_TRUE(folders.LogHasError("cPlayerProfileDB", 234)) << folders.Log();
        // Both entries stay, and the current profile is unchanged in either case.
        EXPECT_EQ(Names(db), (std::vector<std::wstring>{L"Ann", L"Ben"}));
        EXPECT_EQ(CurrentName(db), current ? L"Ben" : L"Ann");
        EXPECT_TRUE(fs::exists(folders.Folder() / "a.pro"));
    }
}

TEST(ProfileDB, FolderAlwaysEndsInASlash) {
    TempFolders folders;
    cPlayerProfileDB db;
    // A store that has never been given a folder uses the default "data/core/".
    EXPECT_STREQ(db.GetFolder(), L"data/core/");
    // The folder is given without its final slash; the store adds it, matching FolderW.
    db.SetFolder(folders.Folder().wstring().c_str());
    EXPECT_EQ(std::wstring(db.GetFolder()), folders.FolderW());
    // A null folder restores the default and logs one error.
    db.SetFolder(nullptr);
    EXPECT_STREQ(db.GetFolder(), L"data/core/");
    EXPECT_EQ(folders.LogErrorCount(), 1);
    EXPECT_TRUE(folders.LogHasError("cPlayerProfileDB", 123)) << folders.Log();
}

TEST(ProfileDB, ClearLeavesNoCurrent) {
    TempFolders folders;
    cPlayerProfileDB db;
    db.SetFolder(folders.FolderW().c_str());
    db.LoadAll();
    // The placeholder made by LoadAll goes too; the store holds nothing.
    db.Clear();
    EXPECT_EQ(db.GetProfileCount(), 0);
    EXPECT_EQ(db.GetCurrentProfile(), nullptr);
    // With no current profile there is nothing to save, so SaveCurrent fails.
    EXPECT_FALSE(db.SaveCurrent());
}

// The profile cartridge: loading at registration, "lastprofile", the save event and the reload.
#include <gtest/gtest.h>

#include "ProfileTestUtil.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"

using namespace profiletest;

namespace {

// Collects every event id in the order Listener receives them, so a test can check that
// EV_STORE_OPTIONS follows EV_SAVE_ALL.
std::vector<int> g_seen;
// Copied into sfxvol when options are stored, so the saved file shows whether that step ran before
// the write.
float g_storedSfx = -1.0f;

// Stands in for the framework: hands every event to the cartridges and answers the options event
// by copying the running options into the current profile, as the game's own handler does.
void Listener(int id, void* data, int param) {
    g_seen.push_back(id);
    if (id == EV_STORE_OPTIONS) {
        g_settingsBlock.sfxvol = g_storedSfx;
        if (cPlayerProfile* p = g_playerProfileDB.GetCurrentProfile()) p->settings = g_settingsBlock;
    }
    g_cartridgeManager.DispatchEvent(id, data, param);
}

class ProfileCartridgeTest : public ::testing::Test {
protected:
    // The folders have put the process back as at start.
    void SetUp() override {
        // Events posted to the queue reach Listener, which forwards them to the cartridges.
        // Profiles are looked up in the temporary folder.
        g_eventQueue.AddListener(Listener);
        g_seen.clear();
        g_appDataFolder = folders.FolderW();
    }
    void TearDown() override { twtest::ResetProcessState(); }
    // Registration loads the profiles. Only activation makes the cartridge respond to events, as
    // the inactive-cartridge test shows.
    void Start() {
        g_profileCartridge.Register(CART_PROFILE);
        g_cartridgeManager.ActivateCartridge(CART_PROFILE);
    }

    TempFolders folders;
};

}  // namespace

TEST_F(ProfileCartridgeTest, RegistrationLoadsAndSelectsTheLastProfile) {
    WriteProfileFile(folders.Folder() / "a.pro", L"player name=Ann\n");
    WriteProfileFile(folders.Folder() / "b.pro", L"player name=Ben\n");
    // Both the name and the setting key differ in letter case from the file ("ben",
    // "LastProfile"), yet Ben is selected, so both look-ups ignore case.
    g_settingsTable.Add(L"ben", L"LastProfile");
    Start();
    EXPECT_STREQ(g_playerProfileDB.GetFolder(), g_appDataFolder.c_str());
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 2);
    ASSERT_NE(g_playerProfileDB.GetCurrentProfile(), nullptr);
    EXPECT_STREQ(g_playerProfileDB.GetCurrentProfile()->GetName(), L"Ben");
}

TEST_F(ProfileCartridgeTest, UnknownLastProfileSelectsTheNewest) {
    WriteProfileFile(folders.Folder() / "a.pro", L"player name=Ann\n");
    g_settingsTable.Add(L"Somebody", L"lastprofile");
    Start();
    ASSERT_NE(g_playerProfileDB.GetCurrentProfile(), nullptr);
    // An unknown last profile falls back to the profile at index 0.
    EXPECT_EQ(g_playerProfileDB.GetCurrentProfile(), g_playerProfileDB.GetProfile(0));
}

// The settings go on naming the player whose file a stand-in plays for: the stand-in an earlier run
// saved is chosen while that file stays unreadable, and nobody else's by that name.
TEST_F(ProfileCartridgeTest, LastProfileWhoseFileCannotBeReadSelectsItsSavedStandIn) {
    struct Case {
        const char* what;
        const wchar_t* last;
        const wchar_t* bobFile;   // Bob.pro's lines
        const wchar_t* standsIn;  // what Guest.pro stands in for; null: no Guest.pro
        const wchar_t* chosen;
    };
    // These lines have no player name, so Bob.pro cannot be read as Bob's profile.
    const wchar_t* nameless = L"game type=2\nchapter0hints=3\n";
    const Case cases[] = {
        {"the stand-in played last", L"Bob", nameless, L"Bob.pro", L"Guest"},
        {"the name in other letters", L"bOB", nameless, L"Bob.pro", L"Guest"},
        {"a stand-in made this run", L"Bob", nameless, nullptr, L"Ann"},
        {"a stand-in for another file", L"Dan", nameless, L"Bob.pro", L"Ann"},
        {"a name that leaves the folder", L"../Bob", nameless, L"Bob.pro", L"Ann"},
        {"Bob's file reads again", L"Bob", L"player name=Bob\n", L"Bob.pro", L"Bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolders caseFolders;
        g_appDataFolder = caseFolders.FolderW();
        WriteProfileFile(caseFolders.Folder() / "Ann.pro", L"player name=Ann\n");
        WriteProfileFile(caseFolders.Folder() / "Bob.pro", c.bobFile);
        if (c.standsIn)
            WriteProfileFile(caseFolders.Folder() / "Guest.pro", std::wstring(L"player name=Guest\nstands in for=") + c.standsIn + L"\n");
        const std::vector<uint8_t> bob = ReadBytes(caseFolders.Folder() / "Bob.pro");
        g_settingsTable.Clear();
        g_settingsTable.Add(c.last, L"lastprofile");
        // Each case loads into a fresh folder, and Clear empties the profile database before the
        // next one.
        g_profileCartridge.Load();

        cPlayerProfile* current = g_playerProfileDB.GetCurrentProfile();
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(current->GetName(), c.chosen);
        EXPECT_EQ(current->IsStandIn(), std::wstring(c.chosen) == L"Guest");
        // Loading never rewrites the unreadable file: its bytes are unchanged.
        EXPECT_EQ(ReadBytes(caseFolders.Folder() / "Bob.pro"), bob);
        g_playerProfileDB.Clear();
    }
}

TEST_F(ProfileCartridgeTest, NoFilesGiveThePlaceholder) {
    Start();
    ASSERT_NE(g_playerProfileDB.GetCurrentProfile(), nullptr);
    // With no profile files, the placeholder profile "zq__" is created and written to disk at
    // once.
    EXPECT_STREQ(g_playerProfileDB.GetCurrentProfile()->GetName(), L"zq__");
    EXPECT_TRUE(fs::exists(folders.Folder() / "zq__.pro"));
}

TEST_F(ProfileCartridgeTest, SaveAllStoresTheOptionsThenSaves) {
    WriteProfileFile(folders.Folder() / "a.pro", L"player name=Ann\n");
    Start();
    g_playerProfileDB.GetCurrentProfile()->chapters[3].hints = 7;
    g_storedSfx = 0.375f;
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    // EV_SAVE_ALL makes the cartridge post EV_STORE_OPTIONS first. The options reach the profile
    // before it is written, so 0.375 appears in the file.
    EXPECT_EQ(g_seen, (std::vector<int>{EV_SAVE_ALL, EV_STORE_OPTIONS}));
    std::wstring text = ReadProfileText(folders.Folder() / "a.pro");
    EXPECT_NE(text.find(L"sfxvol=0.375\n"), std::wstring::npos) << "the options were stored before the save";
    EXPECT_NE(text.find(L"\nchapter3hints=7\n"), std::wstring::npos);
    // Saving rewrites only the loaded file and creates no file named after the player.
    EXPECT_EQ(folders.FolderFiles(), std::set<std::string>{"a.pro"});
}

TEST_F(ProfileCartridgeTest, SaveAllWithoutAProfileDoesNothing) {
    Start();
    g_playerProfileDB.Clear();
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    // Without a current profile, the save stops before requesting the options, so only the
    // original event is seen.
    EXPECT_EQ(g_seen, std::vector<int>{EV_SAVE_ALL});
}

TEST_F(ProfileCartridgeTest, AnInactiveCartridgeHearsNothing) {
    WriteProfileFile(folders.Folder() / "a.pro", L"player name=Ann\n");
    g_profileCartridge.Register(CART_PROFILE);
    std::vector<uint8_t> before = ReadBytes(folders.Folder() / "a.pro");
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    // A cartridge that is registered but not active ignores the save, leaving the file's bytes
    // unchanged.
    EXPECT_EQ(ReadBytes(folders.Folder() / "a.pro"), before);
}

// The start-up order: profiles load before any item exists, the window may close (save) right
// then, and the main menu defines the items and asks for a reload.
TEST_F(ProfileCartridgeTest, EarlySaveThenReloadKeepsTheInventory) {
    // The catalogue is empty at the first load, so the inventory lines cannot become items and the
    // owned list stays empty. The early save must still keep those lines.
    ASSERT_TRUE(g_inventoryCatalogue.IsEmpty());
    WriteProfileFile(folders.Folder() / "a.pro", L"player name=Ann\nchapter0inventory=7\nchapter0inventory=11\n");
    WriteProfileFile(folders.Folder() / "b.pro", L"player name=Ben\n");
    g_settingsTable.Add(L"Ann", L"lastprofile");
    Start();
    ASSERT_STREQ(g_playerProfileDB.GetCurrentProfile()->GetName(), L"Ann");
    EXPECT_TRUE(g_playerProfileDB.GetCurrentProfile()->chapters[0].ownedItems.empty());
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);

    DefineTestItems();
    // Ben is selected before the reload to show that the reload picks lastprofile again. It then
    // resolves item 7 first and selects the last one, 11.
    g_playerProfileDB.SelectProfile(L"Ben", false);
    g_eventQueue.PostEvent(EV_RELOAD_PROFILES, nullptr, -1);
    cPlayerProfile* ann = g_playerProfileDB.GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    EXPECT_STREQ(ann->GetName(), L"Ann") << "lastprofile is selected again";
    ASSERT_EQ(ann->chapters[0].ownedItems.size(), 2u);
    EXPECT_EQ(ann->chapters[0].ownedItems[0], g_inventoryCatalogue.Find(7));
    EXPECT_EQ(ann->GetSelectedItem(), g_inventoryCatalogue.Find(11));
}

// The selection kept in the player's game record: written as four id lists and read back, also
// through the profile file, and read safely from records that name objects a level does not have.
#include "game/play/cHiddenObjectManager.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "play/PlayTest.h"

namespace playtest {
namespace {

constexpr int kPart = cHiddenObjectManager::GROUP_PART;

class HiddenObjectState : public PlayTest {
protected:
    // The same level every time: main objects 1..6 and 40 in group 1, a multi-part object 40 with
    // parts 41 and 42.
    void Register(cHiddenObjectManager& manager) {
        AddObjects(manager, 500, 1, {1, 2, 3, 4, 5, 6, 40});
        manager.AddObject(40, kPart, Image(501, 41), L"a", nullptr);
        manager.AddObject(40, kPart, Image(501, 42), L"b", nullptr);
    }

    // A game in progress: four selected (the multi-part object forced in), that one on its first
    // part, and one plain object found.
    void Play(cHiddenObjectManager& manager) {
        srand(17);
        manager.PickRandom(4, 1, 40, -1, -1, true);
        manager.MarkFound(40);
        manager.MarkFound(manager.GetToFind(0)->GetId());
    }

    struct Lists {
        std::vector<int> active, activeParts, toFind, partsToFind;
        bool operator==(const Lists&) const = default;
    };
    static Lists Of(const cHiddenObjectManager& manager) {
        return {Ids(manager.GetActiveList()), Ids(manager.GetActivePartsList()), Ids(manager.GetToFindList()),
                Ids(manager.GetPartsToFindList())};
    }
};

TEST_F(HiddenObjectState, SaveWritesTheFourListsInOrderAndLoadRestoresThemOnAFreshManager) {
    cHiddenObjectManager played;
    Register(played);
    Play(played);
    cGameProgress record;
    record.activeItems = {77, 78};  // whatever was there goes
    played.SaveState(record);
    const Lists saved = Of(played);
    EXPECT_EQ(record.originalActiveItems, saved.active);
    EXPECT_EQ(record.originalActiveDuplicateItems, (std::vector<int>{41, 42}));
    EXPECT_EQ(record.activeItems, saved.toFind);
    EXPECT_EQ(record.activeDuplicateItems, (std::vector<int>{42}));

    cHiddenObjectManager fresh;
    Register(fresh);
    fresh.LoadState(record);
    EXPECT_EQ(Of(fresh), saved);
    EXPECT_EQ(fresh.CountFound(), played.CountFound());
    EXPECT_TRUE(fresh.GetHintPool().empty()) << "filled by the next hint";
    EXPECT_EQ(AllErrors(), 0);

    // The restored game goes on as the saved one would.
    fresh.MarkFound(41);
    EXPECT_EQ(fresh.FindToFindByParent(40)->GetId(), 42);
}

TEST_F(HiddenObjectState, AnObjectShownTwiceInTheTaskListComesBackTwice) {
    cHiddenObjectManager played;
    Register(played);
    Play(played);
    played.ActivateById(played.GetActive(0)->GetId());
    played.ActivateById(6);
    played.ActivateById(6);
    cGameProgress record;
    played.SaveState(record);

    cHiddenObjectManager fresh;
    Register(fresh);
    fresh.LoadState(record);
    EXPECT_EQ(Of(fresh), Of(played));
    EXPECT_EQ(fresh.CountFound(), played.CountFound());
    EXPECT_EQ(AllErrors(), 0);
}

TEST_F(HiddenObjectState, TheSelectionSurvivesTheProfileFile) {
    g_playerProfileDB.SetFolder(platform::Utf8ToWide((m_dir / "profiles").string() + "/").c_str());
    std::filesystem::create_directories(m_dir / "profiles");
    cPlayerProfile* profile = g_playerProfileDB.CreateProfile(L"Mira");
    ASSERT_NE(profile, nullptr);

    cHiddenObjectManager played;
    Register(played);
    Play(played);
    played.SaveState(profile->GetGameProgress(2, 3));
    ASSERT_TRUE(g_playerProfileDB.SaveCurrent());

    g_playerProfileDB.Clear();
    g_playerProfileDB.LoadAll();
    cPlayerProfile* loaded = g_playerProfileDB.FindProfile(L"Mira");
    ASSERT_NE(loaded, nullptr);
    cHiddenObjectManager fresh;
    Register(fresh);
    fresh.LoadState(loaded->GetGameProgress(2, 3));
    EXPECT_EQ(Of(fresh), Of(played));
}

// Records from a changed level or an edited file: every bad entry is dropped with the report of
// its list, and the rest loads.
struct HostileCase {
    const char* name;
    std::vector<int> active, activeParts, toFind, partsToFind;
    int badLine;  // the report expected (once per bad entry)
    int badCount;
    std::vector<int> wantActive, wantActiveParts, wantToFind, wantPartsToFind;
};

TEST_F(HiddenObjectState, HostileRecordsLoadWhatMatchesAndReportTheRest) {
    const HostileCase cases[] = {
        {"unknown selected id", {1, 99, 2}, {}, {1, 2}, {}, 742, 1, {1, 2}, {}, {1, 2}, {}},
        {"selected twice is kept, asked for once", {1, 1, 2}, {}, {1, 1}, {}, 756, 1, {1, 1, 2}, {}, {1}, {}},
        {"unknown part", {40}, {41, 98}, {40}, {41}, 749, 1, {40}, {41}, {40}, {41}},
        {"a main object among the parts", {40}, {41, 3}, {40}, {41}, 749, 1, {40}, {41}, {40}, {41}},
        {"part listed twice is kept, waits once", {40}, {41, 41, 42}, {40}, {41, 42, 41}, 763, 1, {40}, {41, 41, 42}, {40},
         {41, 42}},
        {"to find but not selected", {1}, {}, {1, 2, 99}, {}, 756, 2, {1}, {}, {1}, {}},
        {"to find twice", {1, 2}, {}, {2, 2, 1}, {}, 756, 1, {1, 2}, {}, {2, 1}, {}},
        {"part to find twice", {40}, {41, 42}, {40}, {42, 42}, 763, 1, {40}, {41, 42}, {40}, {42}},
        {"part waiting and asked at once", {40}, {41, 42}, {41}, {41, 42}, 763, 1, {40}, {41, 42}, {41}, {42}},
        {"part to find but not selected", {40}, {41}, {40}, {42, 5}, 763, 2, {40}, {41}, {40}, {}},
        {"part waiting while no piece of its object is asked for", {40, 1}, {41, 42}, {1}, {41, 42}, 763, 2, {40, 1},
         {41, 42}, {1}, {}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        cHiddenObjectManager manager;
        Register(manager);
        const int before = Errors("cHiddenObjectManager", c.badLine);
        cGameProgress record;
        record.originalActiveItems = c.active;
        record.originalActiveDuplicateItems = c.activeParts;
        record.activeItems = c.toFind;
        record.activeDuplicateItems = c.partsToFind;
        manager.LoadState(record);
        EXPECT_EQ(Errors("cHiddenObjectManager", c.badLine) - before, c.badCount);
        EXPECT_EQ(Ids(manager.GetActiveList()), c.wantActive);
        EXPECT_EQ(Ids(manager.GetActivePartsList()), c.wantActiveParts);
        EXPECT_EQ(Ids(manager.GetToFindList()), c.wantToFind);
        EXPECT_EQ(Ids(manager.GetPartsToFindList()), c.wantPartsToFind);
        EXPECT_GE(manager.CountFound(), 0);
        // Whatever loaded can be played to the end.
        while (manager.CountToFind() > 0) manager.MarkFound(manager.GetToFind(0)->GetId());
        EXPECT_TRUE(manager.GetPartsToFindList().empty());
    }
}

TEST_F(HiddenObjectState, AnEmptyRecordEmptiesTheSelection) {
    cHiddenObjectManager manager;
    Register(manager);
    Play(manager);
    manager.PickHintTarget(-1);
    manager.LoadState(cGameProgress());
    EXPECT_EQ(Of(manager), Lists{});
    EXPECT_TRUE(manager.GetHintPool().empty());
    EXPECT_EQ(manager.CountRegistered(), 9);
}

}  // namespace
}  // namespace playtest

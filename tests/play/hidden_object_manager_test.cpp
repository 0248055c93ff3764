// The hidden objects of a level: registration, the random selection with forced ids, finds of
// multi-part objects piece by piece, removal, the hint pool, and the counters and getters.
#include <algorithm>
#include <set>

#include "game/play/cHiddenObjectManager.h"
#include "play/PlayTest.h"

namespace playtest {
namespace {

constexpr int kPart = cHiddenObjectManager::GROUP_PART;

using HiddenObjectManager = PlayTest;

// ---- registration ----------------------------------------------------------------------------

TEST_F(HiddenObjectManager, AddObjectRegistersMainObjectsAndPartsUnderTheirComponentIds) {
    cHiddenObjectManager manager;
    // A main object is added with -1 as its parent argument; the id it reads back, 10, is the
    // second argument given to Image, not an argument of AddObject.
    manager.AddObject(-1, 4, Image(500, 10), L"Net", nullptr);
    cHiddenObject* net = g_lastAddedHiddenObject;
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->GetId(), 10);
    EXPECT_STREQ(net->GetName(), L"Net");
    EXPECT_FALSE(net->IsMultiPart());

    // Adding a part under main id 10 makes both the part and the main object multi-part, while the
    // part keeps its own menu 501 from its image rather than the main object's 500.
    manager.AddObject(10, kPart, Image(501, 11), nullptr, nullptr);
    cHiddenObject* part = g_lastAddedHiddenObject;
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetId(), 11);
    EXPECT_EQ(part->GetGroup(), 4);  // the main object's group, not the part marker
    EXPECT_EQ(part->GetParentId(), 10);
    EXPECT_TRUE(part->IsMultiPart());
    EXPECT_EQ(part->GetMenu(), 501);
    // A part added with a null name reads back as L"Err".
    EXPECT_STREQ(part->GetName(), L"Err");
    EXPECT_TRUE(net->IsMultiPart());
    // Once it has a part, the main object names itself as its parent, so a main object and its
    // pieces share one parent id.
    EXPECT_EQ(net->GetParentId(), 10);

    EXPECT_EQ(manager.Find(10), net);
    EXPECT_EQ(manager.Find(11), part);
    EXPECT_EQ(manager.Find(12), nullptr);
    // Parts count as registered objects, so one main object and one part give 2.
    EXPECT_EQ(manager.CountRegistered(), 2);
    EXPECT_EQ(AllErrors(), 0);
}

// Parts and main objects may carry the same id: part 20 of Net is registered before main object
// Bucket, also 20, yet Find returns the main object.
TEST_F(HiddenObjectManager, FindPrefersMainObjectsOverPartsWithTheSameId) {
    cHiddenObjectManager manager;
    manager.AddObject(-1, 1, Image(500, 10), L"Net", nullptr);
    manager.AddObject(10, kPart, Image(500, 20), L"Float", nullptr);
    cHiddenObject* part = g_lastAddedHiddenObject;
    manager.AddObject(-1, 1, Image(500, 20), L"Bucket", nullptr);
    cHiddenObject* bucket = g_lastAddedHiddenObject;
    EXPECT_EQ(manager.Find(20), bucket);
    EXPECT_NE(manager.Find(20), part);
}

TEST_F(HiddenObjectManager, APartOfAnUnknownMainObjectIsReportedAndNotRegistered) {
    cHiddenObjectManager manager;
    manager.AddObject(-1, 1, Image(500, 10), L"Net", nullptr);
    // Parent id 99 names no registered main object, so the part raises one manager report, is not
    // added, and leaves g_lastAddedHiddenObject null.
    manager.AddObject(99, kPart, Image(500, 11), L"Float", nullptr);
    EXPECT_EQ(Errors("cHiddenObjectManager", 52), 1);
    EXPECT_EQ(g_lastAddedHiddenObject, nullptr);
    EXPECT_EQ(manager.Find(11), nullptr);
    EXPECT_EQ(manager.CountRegistered(), 1);
}

TEST_F(HiddenObjectManager, AnObjectWithoutAComponentIsReportedAndNotRegistered) {
    cHiddenObjectManager manager;
    manager.AddObject(-1, 1, Image(500, 10), L"Net", nullptr);
    // A null component is reported under cHiddenObject rather than the manager, and the object is
    // neither registered nor kept as the last added one.
    manager.AddObject(-1, 1, nullptr, L"Rope", nullptr);
    EXPECT_EQ(Errors("cHiddenObject", 67), 1);
    EXPECT_EQ(g_lastAddedHiddenObject, nullptr);
    EXPECT_EQ(manager.CountRegistered(), 1);

    // A part without a component leaves its main object as it was.
    manager.AddObject(10, kPart, nullptr, L"Float", nullptr);
    EXPECT_EQ(Errors("cHiddenObject", 67), 2);
    EXPECT_EQ(g_lastAddedHiddenObject, nullptr);
    EXPECT_EQ(manager.CountRegistered(), 1);
    // The failed part must not turn main object 10 into a multi-part object.
    EXPECT_FALSE(manager.Find(10)->IsMultiPart());
    // The unknown main object is what a part is reported for first.
    manager.AddObject(99, kPart, nullptr, L"Float", nullptr);
    // With both faults at once, only the unknown parent is reported: the cHiddenObject count stays
    // at 2.
    EXPECT_EQ(Errors("cHiddenObjectManager", 52), 1);
    EXPECT_EQ(Errors("cHiddenObject", 67), 2);
}

TEST_F(HiddenObjectManager, ClearingOrDestroyingTheManagerForgetsTheLastAddedObject) {
    {
        cHiddenObjectManager manager;
        AddObjects(manager, 500, 1, {1});
        ASSERT_NE(g_lastAddedHiddenObject, nullptr);
    }
    // Destroying the manager that holds the last added object resets the global pointer to null.
    EXPECT_EQ(g_lastAddedHiddenObject, nullptr);

    cHiddenObjectManager kept;
    AddObjects(kept, 500, 1, {2});
    cHiddenObject* last = g_lastAddedHiddenObject;
    {
        cHiddenObjectManager other;
        // An unrelated manager that is cleared and destroyed must leave the global alone, since it
        // still points at an object of kept.
        other.Clear();  // holds nothing of the last added object
    }
    EXPECT_EQ(g_lastAddedHiddenObject, last);
    // Clearing the owning manager resets it.
    kept.Clear();
    EXPECT_EQ(g_lastAddedHiddenObject, nullptr);
}

// ---- activation ------------------------------------------------------------------------------

TEST_F(HiddenObjectManager, ActivateSelectsTheObjectWithItsPartsOnlyOnce) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2});
    manager.AddObject(2, kPart, Image(500, 21), L"a", nullptr);
    manager.AddObject(2, kPart, Image(500, 22), L"b", nullptr);
    // Activate takes a group and an id; main object 2 brings its two parts along.
    manager.Activate(1, 2);
    manager.Activate(1, 2);  // already to find
    // Id 1 belongs to group 1, so asking for it under group 7 selects nothing.
    manager.Activate(7, 1);  // not in that group
    EXPECT_EQ(Ids(manager.GetActiveList()), (std::vector<int>{2}));
    EXPECT_EQ(Ids(manager.GetToFindList()), (std::vector<int>{2}));
    // Only main object 2 is in the to-find list, while both parts wait in the parts lists in
    // registration order.
    EXPECT_EQ(Ids(manager.GetPartsToFindList()), (std::vector<int>{21, 22}));
    EXPECT_EQ(Ids(manager.GetActivePartsList()), (std::vector<int>{21, 22}));
    EXPECT_EQ(manager.CountPartsToFind(2), 2);
    EXPECT_TRUE(manager.IsToFind(22));
    // Object 1 was never activated, so it is not to find.
    EXPECT_FALSE(manager.IsToFind(1));

    // ActivateById appends to the active list but leaves the to-find list untouched.
    manager.ActivateById(1);  // shown in the task list, not asked for
    EXPECT_EQ(Ids(manager.GetActiveList()), (std::vector<int>{2, 1}));
    EXPECT_FALSE(manager.IsToFind(1));
    // GetFound indexes active entries that are not to find, so index 0 here is object 1.
    EXPECT_EQ(manager.GetFound(0)->GetId(), 1);
}

// ---- random selection ------------------------------------------------------------------------

struct PickCase {
    const char* name;
    // How many entries PickRandom is asked for.
    int count;
    // The three forced ids passed to PickRandom, with -1 for an unused slot.
    int forced[3];
    // Forced ids that must be in the selection; the selection then has `expected` entries.
    std::vector<int> mustHave;
    // Expected size of the selection, which can fall short of count when a forced id is dropped.
    int expected;
};

// Group 1 holds ids 1..8 (8 disabled), group 2 holds 20 and 21.
TEST_F(HiddenObjectManager, PickRandomKeepsItsRulesOverManySeeds) {
    // A forced id from another group is dropped and its place is lost, so 4 asked gives 3; a
    // disabled forced id still joins; a forced id given twice joins once and the selection still
    // reaches its count.
    const PickCase cases[] = {
        {"plain", 5, {-1, -1, -1}, {}, 5},
        {"all enabled", 7, {-1, -1, -1}, {}, 7},
        {"one forced", 5, {3, -1, -1}, {3}, 5},
        {"three forced", 6, {1, 4, 6}, {1, 4, 6}, 6},
        {"forced twice", 4, {2, 2, -1}, {2}, 4},
        {"forced disabled object", 4, {8, -1, -1}, {8}, 4},
        {"forced from another group", 4, {20, -1, -1}, {}, 3},
    };
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    AddObjects(manager, 500, 2, {20, 21});
    // With 8 disabled, random draws can only come from 1..7, so 8 appears only when forced.
    manager.Find(8)->SetEnabled(false);

    for (const PickCase& c : cases) {
        for (unsigned seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            // Seeding the C library generator makes each of the 300 runs of a case reproducible.
            srand(seed);
            // The final true resets the previous selection, so each run starts empty.
            manager.PickRandom(c.count, 1, c.forced[0], c.forced[1], c.forced[2], true);
            std::vector<int> picked = Ids(manager.GetActiveList());
            ASSERT_EQ((int)picked.size(), c.expected);
            EXPECT_EQ(Ids(manager.GetToFindList()), picked);
            // After a pick, the to-find list and the hint pool both match the active list in the
            // same order.
            EXPECT_EQ(Ids(manager.GetHintPool()), picked);
            EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), picked.size()) << "a duplicate";
            for (int id : c.mustHave) EXPECT_NE(std::find(picked.begin(), picked.end(), id), picked.end());
            for (int id : picked) {
                const bool forced = std::find(c.mustHave.begin(), c.mustHave.end(), id) != c.mustHave.end();
                // Every picked id is either listed in mustHave or an enabled id of group 1.
                EXPECT_TRUE(forced || (id >= 1 && id <= 7)) << id << " is neither enabled in the group nor forced";
            }
        }
    }
    // None of these cases, over all seeds, raises this report.
    EXPECT_EQ(Errors("cHiddenObjectManager", 181), 0);
}

TEST_F(HiddenObjectManager, PickRandomPutsObjectsAndForcedIdsInEveryPlace) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3, 4});
    std::set<int> forcedPlaces;
    std::set<std::vector<int>> orders;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        srand(seed);
        manager.PickRandom(3, 1, 4, -1, -1, true);
        std::vector<int> picked = Ids(manager.GetActiveList());
        // Records the position of forced id 4 in each selection of three.
        forcedPlaces.insert((int)(std::find(picked.begin(), picked.end(), 4) - picked.begin()));
        orders.insert(picked);
    }
    // Over 400 seeds the forced id lands in each of the three places at least once.
    EXPECT_EQ(forcedPlaces, (std::set<int>{0, 1, 2}));
    // Two of 1..3 in any order with 4 at any of three places.
    EXPECT_EQ(orders.size(), 18u);
}

TEST_F(HiddenObjectManager, AForcedIdDrawnBeforeItsPlaceCostsOneMorePick) {
    // Two candidates for two entries, one of them forced: one random pick is planned. When the draw
    // takes the forced object, its place finds it taken and one more pick follows.
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2});
    std::set<std::vector<int>> orders;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        srand(seed);
        manager.PickRandom(2, 1, 2, -1, -1, true);
        // The extra pick fills the second entry on every seed, even when the draw took the forced
        // object first.
        ASSERT_EQ(manager.CountActive(), 2);
        orders.insert(Ids(manager.GetActiveList()));
    }
    // Both orders occur, so the forced id is placed either first or second.
    EXPECT_EQ(orders, (std::set<std::vector<int>>{{1, 2}, {2, 1}}));
}

TEST_F(HiddenObjectManager, PickRandomWithTooFewCandidatesChangesNothing) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3, 4, 5});
    // With 5 disabled, group 1 has 4 candidates for the 5 entries asked.
    manager.Find(5)->SetEnabled(false);
    AddObjects(manager, 500, 2, {9});
    manager.Activate(2, 9);
    // Too few candidates means nothing changes, even though reset is asked: the earlier selection
    // of 9 is kept.
    manager.PickRandom(5, 1, -1, -1, -1, true);
    EXPECT_EQ(Ids(manager.GetActiveList()), (std::vector<int>{9}));
    EXPECT_EQ(Ids(manager.GetToFindList()), (std::vector<int>{9}));
    // Running short of candidates here raises no report, unlike a pick made only of forced ids.
    EXPECT_EQ(AllErrors(), 0);

    cHiddenObjectManager empty;
    // An empty manager picks nothing and stays empty.
    empty.PickRandom(1, 1, -1, -1, -1, true);
    EXPECT_EQ(empty.CountActive(), 0);
}

TEST_F(HiddenObjectManager, PickRandomWithOnlyForcedIdsIsReportedAndPicksNothing) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3, 7});
    manager.Activate(1, 1);
    manager.Activate(1, 2);
    manager.PickHintTarget(-1);  // one of the two leaves the pool
    const std::vector<int> pool = Ids(manager.GetHintPool());
    ASSERT_EQ(pool.size(), 1u);
    // One entry asked with one forced id leaves no place for a random pick, which is reported;
    // without reset the selection stays.
    manager.PickRandom(1, 1, 7, -1, -1, false);
    EXPECT_EQ(Errors("cHiddenObjectManager", 160), 1);
    EXPECT_EQ(Ids(manager.GetActiveList()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(manager.GetHintPool()), pool) << "the pool is left alone";

    // With reset the old selection goes, and still nothing is picked.
    manager.PickRandom(2, 1, 7, 3, -1, true);
    EXPECT_EQ(Errors("cHiddenObjectManager", 160), 2);
    EXPECT_EQ(manager.CountActive(), 0);
}

TEST_F(HiddenObjectManager, PickRandomWithoutResetAddsAGroupAndEndsWhenItRunsOut) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3});
    AddObjects(manager, 500, 2, {11, 12, 13, 14});
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        // Two from group 1 with reset, followed by three from group 2 without reset, with 14
        // forced among them.
        manager.PickRandom(2, 1, -1, -1, -1, true);
        manager.PickRandom(3, 2, 14, -1, -1, false);
        std::vector<int> picked = Ids(manager.GetToFindList());
        ASSERT_EQ(picked.size(), 5u);
        EXPECT_EQ(Ids(manager.GetActiveList()), picked);
        EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 5u);
        // The second pick appends, so the group 1 ids keep the first two places.
        EXPECT_TRUE(picked[0] < 10 && picked[1] < 10) << "the first group keeps its places";
        EXPECT_NE(std::find(picked.begin(), picked.end(), 14), picked.end());
        // The hint pool follows the whole combined selection.
        EXPECT_EQ(Ids(manager.GetHintPool()), picked);
    }

    // Group 1 has one object left that is not to find; asking for two more must still end.
    srand(5);
    // Of group 1 only one object is not yet to find, so asking for two is reported once and adds
    // just that one: 5 + 1 gives 6 active.
    manager.PickRandom(2, 1, -1, -1, -1, false);
    EXPECT_EQ(Errors("cHiddenObjectManager", 181), 1);
    EXPECT_EQ(manager.CountActive(), 6);
    EXPECT_TRUE(manager.IsToFind(1) && manager.IsToFind(2) && manager.IsToFind(3));
}

TEST_F(HiddenObjectManager, ForcedIdsStillJoinWhenTheRandomPicksRunOut) {
    // Three random picks are planned, but only 4 is free; the forced object 5 is no candidate
    // (disabled), so its place may lie beyond the picks that can be made.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        cHiddenObjectManager manager;
        AddObjects(manager, 500, 1, {1, 2, 3, 4, 5});
        manager.Find(5)->SetEnabled(false);
        // Objects 1..3 are already to find, leaving 4 as the only enabled candidate.
        for (int id = 1; id <= 3; ++id) manager.Activate(1, id);
        srand(seed);
        manager.PickRandom(4, 1, 5, -1, -1, false);
        std::vector<int> toFind = Ids(manager.GetToFindList());
        std::sort(toFind.begin(), toFind.end());
        EXPECT_EQ(toFind, (std::vector<int>{1, 2, 3, 4, 5}));
    }
    // Every one of the 30 seeds runs short and reports exactly once.
    EXPECT_EQ(Errors("cHiddenObjectManager", 181), 30);
}

TEST_F(HiddenObjectManager, PickRandomSelectsTheWholeMultiPartObject) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1});
    manager.AddObject(1, kPart, Image(500, 31), L"a", nullptr);
    manager.AddObject(1, kPart, Image(500, 32), L"b", nullptr);
    // Picking main object 1 adds its parts 31 and 32 to both parts lists.
    manager.PickRandom(1, 1, -1, -1, -1, true);
    EXPECT_EQ(Ids(manager.GetToFindList()), (std::vector<int>{1}));
    EXPECT_EQ(Ids(manager.GetPartsToFindList()), (std::vector<int>{31, 32}));
    EXPECT_EQ(Ids(manager.GetActivePartsList()), (std::vector<int>{31, 32}));
    // The multi-part object counts as one entry to find; its parts add nothing to CountToFind.
    EXPECT_EQ(manager.CountToFind(), 1);
    EXPECT_EQ(manager.CountFound(), 0);
}

// ---- finds -----------------------------------------------------------------------------------

// A multi-part object (main 1, parts 31 and 32) beside a plain object 2, its pieces clicked in
// every order.
TEST_F(HiddenObjectManager, MultiPartPiecesAreFoundOneAtATimeInAnyClickOrder) {
    std::vector<int> clicks = {1, 31, 32};
    // Sorting first lets next_permutation visit all six click orders.
    std::sort(clicks.begin(), clicks.end());
    do {
        SCOPED_TRACE(testing::Message() << "clicks " << clicks[0] << " " << clicks[1] << " " << clicks[2]);
        cHiddenObjectManager manager;
        AddObjects(manager, 500, 1, {1, 2});
        manager.AddObject(1, kPart, Image(500, 31), L"a", nullptr);
        manager.AddObject(1, kPart, Image(500, 32), L"b", nullptr);
        manager.Activate(1, 1);
        manager.Activate(1, 2);

        for (size_t n = 0; n < clicks.size(); ++n) {
            // MarkFound accepts the main id or either part id in any order.
            manager.MarkFound(clicks[n]);
            EXPECT_EQ(manager.GetLastFound()->GetId(), clicks[n]);
            // Each piece counts as a find of its own, so the three pieces give 3 and object 2 then
            // makes 4.
            EXPECT_EQ(manager.CountFound(), (int)n + 1);
            EXPECT_FALSE(manager.IsToFind(clicks[n]));
            const bool last = n + 1 == clicks.size();
            // Object 2 plus one remaining piece of object 1 give 2 until the last piece is found.
            EXPECT_EQ(manager.CountToFind(), last ? 1 : 2);
            // The entry is asked for with exactly one piece while any piece is left.
            int pieces = 0;
            for (cHiddenObject* o : manager.GetToFindList()) pieces += o->GetParentId() == 1;
            EXPECT_EQ(pieces, last ? 0 : 1);
            // IsParentToFind stays true while any piece of object 1 is still asked for.
            EXPECT_EQ(manager.IsParentToFind(1), !last);
        }
        EXPECT_EQ(Ids(manager.GetToFindList()), (std::vector<int>{2}));
        EXPECT_TRUE(manager.GetPartsToFindList().empty());
        manager.MarkFound(2);
        EXPECT_EQ(manager.CountToFind(), 0);
        EXPECT_EQ(manager.CountFound(), 4);
    } while (std::next_permutation(clicks.begin(), clicks.end()));
}

TEST_F(HiddenObjectManager, TheMainObjectFoundFirstBringsThePartsInRegistrationOrder) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2});
    manager.AddObject(1, kPart, Image(500, 31), L"a", nullptr);
    manager.AddObject(1, kPart, Image(500, 32), L"b", nullptr);
    manager.Activate(1, 1);
    manager.Activate(1, 2);
    manager.MarkFound(1);
    // Finding the main object first appends its first registered part, 31, after object 2.
    EXPECT_EQ(Ids(manager.GetToFindList()), (std::vector<int>{2, 31}));
    EXPECT_EQ(manager.FindToFindByParent(1)->GetId(), 31);
    manager.MarkFound(31);
    // Finding 31 brings in 32, again placed at the end.
    EXPECT_EQ(Ids(manager.GetToFindList()), (std::vector<int>{2, 32}));
    EXPECT_EQ(manager.GetToFind(1)->GetId(), 32);
    // GetToFind returns null for index 2 past the end and for -1.
    EXPECT_EQ(manager.GetToFind(2), nullptr);
    EXPECT_EQ(manager.GetToFind(-1), nullptr);
}

TEST_F(HiddenObjectManager, MarkFoundAndRemoveWithNothingToFindChangeNothing) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2});
    manager.AddObject(1, kPart, Image(500, 31), L"a", nullptr);
    // Object 1 is active but not to find, so the finds and the removal below do nothing to it or
    // its part.
    manager.ActivateById(1);
    manager.MarkFound(1);
    manager.MarkFound(31);
    manager.Remove(1);
    EXPECT_EQ(Ids(manager.GetActiveList()), (std::vector<int>{1}));
    // No find was counted, so there is no last found object.
    EXPECT_EQ(manager.GetLastFound(), nullptr);
    EXPECT_EQ(AllErrors(), 0);
}

TEST_F(HiddenObjectManager, RemoveTakesTheEntryWithItsPartsAndRefillsTheHintPool) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3});
    manager.AddObject(1, kPart, Image(500, 31), L"a", nullptr);
    manager.Activate(1, 1);
    manager.Activate(1, 2);
    manager.Activate(1, 3);
    // Removing entry 1 takes it out of the active and to-find lists and takes its part 31 out of
    // both parts lists.
    manager.Remove(1);
    EXPECT_EQ(Ids(manager.GetActiveList()), (std::vector<int>{2, 3}));
    EXPECT_EQ(Ids(manager.GetToFindList()), (std::vector<int>{2, 3}));
    EXPECT_TRUE(manager.GetPartsToFindList().empty());
    EXPECT_TRUE(manager.GetActivePartsList().empty());
    // The hint pool is rebuilt from the entries still to find.
    EXPECT_EQ(Ids(manager.GetHintPool()), (std::vector<int>{2, 3}));
    // A removed entry does not count as found.
    EXPECT_EQ(manager.CountFound(), 0);
}

// ---- hint targets ----------------------------------------------------------------------------

TEST_F(HiddenObjectManager, TheHintPoolOffersEveryObjectOnceBeforeRepeatingOne) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3, 4, 5, 6});
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        manager.PickRandom(6, 1, -1, -1, -1, true);
        for (int round = 0; round < 3; ++round) {
            std::set<int> offered;
            // Six draws per round must give six distinct ids, so the pool empties before any id
            // repeats and refills for the next round.
            for (int i = 0; i < 6; ++i) offered.insert(manager.PickHintTarget(-1)->GetId());
            EXPECT_EQ(offered.size(), 6u);
        }
    }
}

TEST_F(HiddenObjectManager, FoundObjectsLeaveTheHintPoolBeforeTheRoundEnds) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3, 4, 5});
    for (int id = 1; id <= 5; ++id) manager.Activate(1, id);
    srand(3);
    std::set<int> offered;
    // One draw leaves four ids in the pool.
    offered.insert(manager.PickHintTarget(-1)->GetId());
    // Found now: whatever is still pooled of these two is never offered.
    int foundA = 0, foundB = 0;
    for (int id = 1; id <= 5 && !foundB; ++id) {
        if (offered.count(id)) continue;
        (foundA ? foundB : foundA) = id;
    }
    manager.MarkFound(foundA);
    manager.MarkFound(foundB);
    // After the two finds, only two ids are left in the pool, and these two draws empty it.
    for (int i = 0; i < 2; ++i) offered.insert(manager.PickHintTarget(-1)->GetId());
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered.count(foundA) + offered.count(foundB), 0u);
    // The round is over: the pool is filled again from the three left, and one is offered.
    EXPECT_TRUE(manager.GetHintPool().empty());
    manager.PickHintTarget(-1);
    // The next draw refills the pool from the three still to find and takes one, leaving 2.
    EXPECT_EQ(manager.GetHintPool().size(), 2u);
}

TEST_F(HiddenObjectManager, AHintTargetInAMenuComesFromThatMenuAndLeavesThePoolAlone) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2});
    AddObjects(manager, 501, 1, {3, 4});
    for (int id = 1; id <= 4; ++id) manager.Activate(1, id);
    // One draw leaves the pool partly used, to show that menu draws below do not touch it.
    manager.PickHintTarget(-1);
    const std::vector<int> pool = Ids(manager.GetHintPool());
    std::set<int> offered;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        srand(seed);
        // Asking with a menu draws at random from that menu's objects only, 3 and 4 here.
        offered.insert(manager.PickHintTarget(501)->GetId());
    }
    EXPECT_EQ(offered, (std::set<int>{3, 4}));
    EXPECT_EQ(Ids(manager.GetHintPool()), pool);
    // A menu holding nothing to find yields null without a report.
    EXPECT_EQ(manager.PickHintTarget(502), nullptr);
    EXPECT_EQ(AllErrors(), 0);
}

TEST_F(HiddenObjectManager, HintTargetsWithNothingToFindAreReported) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1});
    // With nothing to find, a draw with a menu and a draw from the pool each raise a report of
    // their own.
    EXPECT_EQ(manager.PickHintTarget(500), nullptr);
    EXPECT_EQ(Errors("cHiddenObjectManager", 414), 1);
    EXPECT_EQ(manager.PickHintTarget(-1), nullptr);
    EXPECT_EQ(Errors("cHiddenObjectManager", 456), 1);
}

// ---- getters ---------------------------------------------------------------------------------

TEST_F(HiddenObjectManager, GettersWalkTheSelectionInItsOrder) {
    cHiddenObjectManager manager;
    AddObjects(manager, 500, 1, {1, 2, 3});
    manager.AddObject(2, kPart, Image(501, 21), L"a", nullptr);
    // Activation order sets the active order: 3, 2, 1.
    manager.Activate(1, 3);
    manager.Activate(1, 2);
    manager.Activate(1, 1);
    manager.MarkFound(2);  // 21 moves to the end of to-find
    manager.MarkFound(1);

    EXPECT_EQ(manager.GetActive(0)->GetId(), 3);
    EXPECT_EQ(manager.GetActive(3), nullptr);
    // The two out-of-range calls above together raise a single report.
    EXPECT_EQ(manager.GetActive(-1), nullptr);
    EXPECT_EQ(Errors("cHiddenObjectManager", 656), 1);
    // The found list holds finds in the order they were made: 2, then 1.
    EXPECT_EQ(manager.GetFound(0)->GetId(), 2);
    EXPECT_EQ(manager.GetFound(1)->GetId(), 1);
    EXPECT_EQ(manager.GetFound(2), nullptr);

    std::vector<cHiddenObject*> toFind;
    manager.CollectToFind(toFind);
    // CollectToFind gives the entries still to find, part 21 included.
    EXPECT_EQ(Ids(toFind), (std::vector<int>{3, 21}));
    std::vector<int> activeIds;
    manager.CollectActiveIds(activeIds);
    // CollectActiveIds gives the active main ids in order, followed by the active part ids.
    EXPECT_EQ(activeIds, (std::vector<int>{3, 2, 1, 21}));

    // ClearSelection empties the selection but keeps all registrations: three main objects and one
    // part make 4.
    manager.ClearSelection();
    EXPECT_EQ(manager.CountActive(), 0);
    EXPECT_EQ(manager.CountRegistered(), 4);
    // Clear also drops the registrations and the last found object.
    manager.Clear();
    EXPECT_EQ(manager.CountRegistered(), 0);
    EXPECT_EQ(manager.GetLastFound(), nullptr);
}

}  // namespace
}  // namespace playtest

// Inventory items and the catalogue: targets, sizes, look-ups and the two log lines.
#include <gtest/gtest.h>

#include "ProfileTestUtil.h"
#include "game/play/cInventoryCatalogue.h"

using profiletest::TempFolders;

namespace {
// Every test passes kSize as an item's size. Passing kNoAlt as the alternate size leaves
// GetAltSize equal to kSize, as the first case of the alternate-size test shows.
const D3DXVECTOR2 kSize(0.2f, 0.3f);
const D3DXVECTOR2 kNoAlt(0.0f, 0.0f);
}  // namespace

// A freshly constructed item has id 0, kind -1, a null name, an empty icon path, is persistent,
// has no use or select event, and holds TARGET_EMPTY in every one of its TARGET_SLOTS slots.
TEST(InventoryObject, DefaultsBeforeInit) {
    cInventoryObject item;
    EXPECT_EQ(item.GetId(), 0);
    EXPECT_EQ(item.GetKind(), -1);
    EXPECT_EQ(item.GetName(), nullptr);
    EXPECT_STREQ(item.GetIconPath(), L"");
    EXPECT_TRUE(item.IsPersistent());
    EXPECT_EQ(item.GetUseEvent(), 0);
    EXPECT_EQ(item.GetSelectEvent(), 0);
    for (int slot = 0; slot < cInventoryObject::TARGET_SLOTS; ++slot)
        EXPECT_EQ(item.GetTarget(slot), cInventoryObject::TARGET_EMPTY);
    EXPECT_FALSE(item.CanBeUsedOn(-100)) << "an empty slot matches nothing, not even its own marker";
}

// Each case passes the first target through Init and the rest through AddTarget, then checks both
// lists. A target of -1 matches any id, so {3, then -1} also accepts 4 and 99. A target of 0
// matches only 0, and {7, 9} rejects 8, 0, -1 and -100.
TEST(InventoryObject, TargetsDecideWhatTheItemCanBeUsedOn) {
    struct Case {
        int first;
        std::vector<int> more;
        std::vector<int> usable;
        std::vector<int> unusable;
    };
    const Case cases[] = {
        {7, {9}, {7, 9}, {0, 8, -1, -100}},
        {-1, {}, {0, 1, 12345, -7}, {}},
        {-100, {}, {}, {0, -1, -100, 7}},  // no target at all
        {0, {}, {0}, {-1, 1}},
        {3, {-1}, {3, 4, 99}, {}},  // "anything" in a later slot still matches
    };
    for (const Case& c : cases) {
        cInventoryObject item;
        // The first target is the seventh Init argument. Name and icon are fixed here because only
        // the targets matter.
        item.Init(1, kSize, -1, L"icon.png", L"name", 0, c.first, kNoAlt);
        for (int target : c.more) item.AddTarget(target);
        for (int id : c.usable) EXPECT_TRUE(item.CanBeUsedOn(id)) << "first " << c.first << " id " << id;
        for (int id : c.unusable) EXPECT_FALSE(item.CanBeUsedOn(id)) << "first " << c.first << " id " << id;
    }
}

// Init fills one slot and four AddTarget calls fill the rest, giving targets 10 to 14. The sixth
// target logs exactly one error and is discarded: the slots still read 10 to 14, and id 15 stays
// unusable.
TEST(InventoryObject, SixthTargetIsLoggedAndDropped) {
    // TempFolders supplies the log that LogErrorCount and LogHasError read. The count is checked
    // as zero before the overflowing add, so the later count of 1 comes only from that add.
    TempFolders folders;
    cInventoryObject item;
    item.Init(1, kSize, -1, L"icon.png", L"name", 0, 10, kNoAlt);
    for (int t = 11; t <= 14; ++t) item.AddTarget(t);
    EXPECT_EQ(folders.LogErrorCount(), 0);
    item.AddTarget(15);
    EXPECT_EQ(folders.LogErrorCount(), 1);
    EXPECT_TRUE(folders.LogHasError("cInventoryObject", 60)) << folders.Log();
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(item.GetTarget(slot), 10 + slot);
    EXPECT_FALSE(item.CanBeUsedOn(15));
}

// The alternate size is kept unless both of its parts are tiny. (0.005, 0.009) falls back to
// kSize, but (0.005, 0.3) and (0.3, 0.0) are kept because one part is large. (-1, -1) also falls
// back, so negative parts count as tiny. Size and original size always stay at the primary size.
TEST(InventoryObject, AlternateSizeFallsBackOnlyWhenBothPartsAreTiny) {
    struct Case {
        D3DXVECTOR2 alt;
        D3DXVECTOR2 expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, kSize},
        {{0.005f, 0.009f}, kSize},
        {{0.005f, 0.3f}, {0.005f, 0.3f}},
        {{0.3f, 0.0f}, {0.3f, 0.0f}},
        {{-1.0f, -1.0f}, kSize},
    };
    for (const Case& c : cases) {
        cInventoryObject item;
        item.Init(1, kSize, -1, L"icon.png", L"name", 0, -1, c.alt);
        EXPECT_EQ(item.GetAltSize(), c.expected) << c.alt.x << "," << c.alt.y;
        EXPECT_EQ(item.GetSize(), kSize);
        EXPECT_EQ(item.GetOriginalSize(), kSize);
    }
}

TEST(InventoryObject, InitStoresFieldsAndLogsAMissingName) {
    TempFolders folders;
    // The item keeps the caller's pointer rather than a copy, so the name is static. The text must
    // outlive the item.
    static const wchar_t name[] = L"Matchbox";
    cInventoryObject item;
    item.Init(40, kSize, -1, L"data/chapter1/game1/matchbox.png", name, 3, -1, kNoAlt);
    EXPECT_EQ(item.GetId(), 40);
    EXPECT_EQ(item.GetName(), name) << "the name is the table's text, not a copy";
    EXPECT_EQ(item.GetGameIndex(), 3);
    EXPECT_STREQ(item.GetIconPath(), L"data/chapter1/game1/matchbox.png");
    EXPECT_EQ(folders.LogErrorCount(), 0);

    cInventoryObject unnamed;
    // A null name logs one error but does not abort Init: the id is still stored and the name
    // stays null.
    unnamed.Init(41, kSize, -1, L"notex", nullptr, 0, -1, kNoAlt);
    EXPECT_EQ(folders.LogErrorCount(), 1);
    EXPECT_TRUE(folders.LogHasError("cInventoryObject", 75)) << folders.Log();
    EXPECT_EQ(unnamed.GetName(), nullptr);
    EXPECT_EQ(unnamed.GetId(), 41) << "the item is still defined";
}

// The icon path is copied into a fixed buffer of ICON_PATH_SIZE wide characters. A 300-character
// path keeps its first ICON_PATH_SIZE - 1 characters, leaving room for the terminator. A null path
// yields an empty string.
TEST(InventoryObject, LongIconPathIsCutToTheField) {
    std::wstring path(300, L'p');
    cInventoryObject item;
    item.Init(1, kSize, -1, path.c_str(), L"n", 0, -1, kNoAlt);
    EXPECT_EQ(std::wstring(item.GetIconPath()), path.substr(0, cInventoryObject::ICON_PATH_SIZE - 1));

    cInventoryObject noPath;
    noPath.Init(2, kSize, -1, nullptr, L"n", 0, -1, kNoAlt);
    EXPECT_STREQ(noPath.GetIconPath(), L"");
}

// Add accepts a repeated id and returns a separate object each time. Find scans in insertion
// order, so id 56 resolves to the first object added. An unknown id, or any id in an empty
// catalogue, gives null.
TEST(InventoryCatalogue, FindReturnsTheFirstOfEqualIdsAndNullForUnknown) {
    cInventoryCatalogue catalogue;
    EXPECT_TRUE(catalogue.IsEmpty());
    EXPECT_EQ(catalogue.Find(56), nullptr);
    cInventoryObject* first = catalogue.Add(56, kSize, -1, L"skull0.png", L"skull", 3, 66, kNoAlt);
    cInventoryObject* second = catalogue.Add(56, kSize, -1, L"skull1.png", L"skull", 3, 67, kNoAlt);
    EXPECT_NE(first, second);
    EXPECT_EQ(catalogue.Find(56), first);
    EXPECT_EQ(catalogue.GetCount(), 2);
    EXPECT_EQ(catalogue.Find(57), nullptr);
}

// Clear leaves the catalogue empty and usable: an id added afterwards is found again and the count
// restarts at 1.
TEST(InventoryCatalogue, ClearForgetsEveryItemAndTheCatalogueFillsAgain) {
    cInventoryCatalogue catalogue;
    catalogue.Add(56, kSize, -1, L"skull0.png", L"skull", 3, 66, kNoAlt);
    catalogue.Add(57, kSize, -1, L"rope.png", L"rope", 3, 67, kNoAlt);
    catalogue.Clear();
    EXPECT_TRUE(catalogue.IsEmpty());
    EXPECT_EQ(catalogue.GetCount(), 0);
    EXPECT_EQ(catalogue.Find(56), nullptr);
    cInventoryObject* again = catalogue.Add(57, kSize, -1, L"rope.png", L"rope", 3, 67, kNoAlt);
    EXPECT_EQ(catalogue.Find(57), again);
    EXPECT_EQ(catalogue.GetCount(), 1);
}

// Pointers returned by Add must stay valid and equal to Find's result across 500 additions.
// Storage that moved items as it grew would leave the saved pointers dangling.
TEST(InventoryCatalogue, ItemsKeepTheirAddressWhileTheCatalogueGrows) {
    cInventoryCatalogue catalogue;
    std::vector<cInventoryObject*> items;
    for (int id = 0; id < 500; ++id) items.push_back(catalogue.Add(id, kSize, -1, L"i.png", L"n", 0, -1, kNoAlt));
    for (int id = 0; id < 500; ++id) {
        ASSERT_EQ(catalogue.Find(id), items[id]);
        EXPECT_EQ(items[id]->GetId(), id);
    }
}

// The icon file does not exist, so GetIconSize is expected to report the placeholder picture's
// size of 0.1 by 0.1, within 1e-6.
TEST(InventoryCatalogue, IconSizeOfAnUnloadedPictureIsThePlaceholders) {
    cInventoryCatalogue catalogue;
    cInventoryObject* item = catalogue.Add(1, kSize, -1, L"data/nowhere/none.png", L"n", 0, -1, kNoAlt);
    D3DXVECTOR2 size = item->GetIconSize();
    EXPECT_NEAR(size.x, 0.1f, 1e-6f);
    EXPECT_NEAR(size.y, 0.1f, 1e-6f);
}

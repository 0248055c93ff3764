// The 36 inventory items the main menu defines: every row as the game's item table gives it (sizes
// converted from pixels, names from the item-name table, targets, game), the matchbox's own events,
// and what becomes of an item whose name is missing.
#include <string>
#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "frontend/MainMenuTest.h"
#include "game/frontend/inventoryItems.h"
#include "game/play/cInventoryCatalogue.h"

using namespace mainmenutest;

namespace {

// Tolerance for the world-size checks. The expected value comes from the same PixelsToWorldSize
// call the item table is held to, so only float rounding has to fit inside it.
constexpr float kEps = 1e-6f;

// One expected item: its id, the item-name key, the icon path, the pixel size w x h, an alternate
// size altW x altH (0 x 0 stands for the size itself), the game index, and the target ids in slot
// order. A leading -1 in targets lets the item be used on anything, as the matchbox case below
// shows.
struct Row {
    int id;
    const wchar_t* key;
    const wchar_t* icon;
    int w, h, altW, altH;
    int game;
    std::vector<int> targets;
};

// clang-format off
const Row kRows[] = {
    {40, L"Matchbox", L"data/chapter1/game1/matchbox.png", 64, 32, 54, 32, 0, {-1}},
    {43, L"cleaver", L"data/chapter1/game2/knife0u.png", 112, 56, 50, 47, 1, {-1}},
    {49, L"match", L"data/chapter1/game3/matchu.png", 32, 32, 0, 0, 2, {4444, 44445}},
    {1212, L"keys", L"data/chapter1/game3/keys0u.png", 32, 64, 32, 50, 2, {50}},
    {1001, L"secret", L"data/chapter1/game4/door_mechanism2S.png", 32, 32, 0, 0, 3, {5}},
    {1003, L"goldenkey", L"data/chapter1/game4/key0u.png", 32, 64, 30, 44, 3, {5550}},
    {2000, L"rope", L"data/chapter2/game1/ropeu.png", 64, 64, 0, 0, 0, {-1}},
    {2001, L"worm", L"data/chapter2/game1/wormu.png", 32, 32, 30, 28, 0, {-1}},
    {2002, L"fishhook", L"data/chapter2/game1/fishhook.png", 32, 32, 37, 35, 0, {-1}},
    {507, L"coconut", L"data/chapter2/game2/coconutu.png", 64, 64, 43, 43, 1, {-1}},
    {59, L"rock0", L"data/chapter2/game4/rock0.png", 64, 64, 55, 52, 3, {62}},
    {56, L"skull", L"data/chapter2/game4/skull0.png", 48, 48, 45, 48, 3, {66, 67}},
    {70, L"skull", L"data/chapter2/game4/skull1u.png", 64, 64, 46, 42, 3, {66, 67}},
    {35, L"spearhead", L"data/chapter2/game6/spearu.png", 32, 128, 38, 43, 5, {-1}},
    {36, L"pot", L"data/chapter3/game1/jaru.png", 64, 64, 68, 44, 0, {-1}},
    {250, L"string1", L"notex", 64, 64, 0, 0, 2, {-1}},
    {255, L"htail", L"data/chapter3/game3/hair0.png", 16, 64, 32, 50, 2, {2500}},
    {2555, L"eecoin", L"data/chapter3/game3/ee_coin.png", 32, 16, 32, 16, 2, {2556}},
    {256, L"clockkey", L"data/chapter3/game6/key.png", 64, 64, 60, 55, 5, {-1}},
    {58, L"Trigger", L"notex", 64, 64, 0, 0, 1, {-1}},
    {502, L"bounceskel", L"notex", 64, 64, 0, 0, 0, {-1}},
    {667, L"movechain0", L"notex", 64, 64, 0, 0, 0, {-1}},
    {668, L"movechain1", L"notex", 64, 64, 0, 0, 0, {-1}},
    {669, L"ssickle", L"data/chapter4/game4/sickle.png", 64, 128, 50, 64, 3, {-1}},
    {700, L"playmelody", L"notex", 64, 64, 0, 0, 0, {-1}},
    {505, L"liftup", L"notex", 64, 64, 0, 0, 0, {-1}},
    {506, L"liftdown", L"notex", 64, 64, 0, 0, 0, {-1}},
    {299, L"candle", L"data/chapter5/game1/candleu.png", 32, 64, 32, 64, 0, {500}},
    {300, L"ws", L"data/chapter5/game2/ws.png", 64, 64, 47, 43, 1, {401}},
    {301, L"nail", L"data/chapter5/game2/nailu.png", 32, 64, 30, 40, 1, {402}},
    {333, L"pcoal", L"data/chapter5/game4/pcoal.png", 64, 32, 55, 32, 3, {-1}},
    {6666, L"subwrd", L"notex", 64, 64, 0, 0, 0, {-1}},
    {334, L"cstick0", L"data/chapter1/game1/whitestick.png", 32, 64, 40, 54, 0, {3001}},
    {337, L"cstick1", L"data/chapter1/game1/blackstick.png", 32, 64, 40, 54, 0, {203}},
    {302, L"capsbook", L"notex", 32, 64, 40, 54, 0, {0}},
    {19006, L"Trigger", L"notex", 64, 64, 0, 0, 1, {-1}},
};
// clang-format on

// The name of an item is the item-name table's text for its key.
std::wstring NameOf(const std::wstring& key) { return L"name of " + key; }

class InventoryItems : public MainMenuTest {
protected:
    // SetUp adds a name "name of <key>" for each key of kRows, so DefineInventoryItems finds a
    // name for every row. Keys used by more than one row, such as "skull" and "Trigger", are added
    // only once because of the Find check.
    void SetUp() override {
        MainMenuTest::SetUp();
        for (const Row& row : kRows)
            if (!g_itemNamesText.Find(row.key)) g_itemNamesText.Add(NameOf(row.key).c_str(), row.key);
    }

    // Converts the expected pixel size with PixelsToWorldSize and compares each axis with kEps.
    // The label names the item and which size failed.
    void ExpectSize(const D3DXVECTOR2& actual, int w, int h, const std::string& what) {
        const D3DXVECTOR2 expected = PixelsToWorldSize(w, h);
        EXPECT_NEAR(actual.x, expected.x, kEps) << what;
        EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    }
};

TEST_F(InventoryItems, EveryRowIsDefinedWithSizesInWorldUnitsNameTargetsAndGame) {
    DefineInventoryItems(g_inventoryCatalogue);
    // 36 is the number of rows in kRows, so a skipped or doubled definition shows up here before
    // any row is checked.
    ASSERT_EQ(g_inventoryCatalogue.GetCount(), 36);
    for (const Row& row : kRows) {
        const std::string what = "item " + std::to_string(row.id);
        cInventoryObject* item = g_inventoryCatalogue.Find(row.id);
        ASSERT_NE(item, nullptr) << what;
        // Every defined item has kind -1; no row in the table gives another.
        EXPECT_EQ(item->GetKind(), -1) << what;
        EXPECT_EQ(std::wstring(item->GetIconPath()), row.icon) << what;
        ASSERT_NE(item->GetName(), nullptr) << what;
        EXPECT_EQ(std::wstring(item->GetName()), NameOf(row.key)) << what;
        EXPECT_EQ(item->GetGameIndex(), row.game) << what;
        ExpectSize(item->GetOriginalSize(), row.w, row.h, what + " size");
        // An alternate size of 0 x 0 stands for the size itself.
        if (row.altW == 0 && row.altH == 0) ExpectSize(item->GetAltSize(), row.w, row.h, what + " alternate");
        else ExpectSize(item->GetAltSize(), row.altW, row.altH, what + " alternate");
        // Slots past the row's own targets must hold TARGET_EMPTY. For item 49 with {4444, 44445},
        // slot 0 is 4444, slot 1 is 44445, and each later slot up to TARGET_SLOTS is TARGET_EMPTY.
        for (int slot = 0; slot < cInventoryObject::TARGET_SLOTS; ++slot) {
            const int expected = slot < static_cast<int>(row.targets.size()) ? row.targets[slot]
                                                                               : cInventoryObject::TARGET_EMPTY;
            EXPECT_EQ(item->GetTarget(slot), expected) << what << " target slot " << slot;
        }
        // Only the matchbox has events of its own and stays out of profile files.
        const bool matchbox = row.id == 40;
        EXPECT_EQ(item->IsPersistent(), !matchbox) << what;
        EXPECT_EQ(item->GetUseEvent(), matchbox ? 104145 : 0) << what;
        EXPECT_EQ(item->GetSelectEvent(), matchbox ? 104142 : 0) << what;
    }
}

TEST_F(InventoryItems, TargetsDecideWhatAnItemCanBeUsedOn) {
    DefineInventoryItems(g_inventoryCatalogue);
    struct Case {
        int item;
        int target;
        bool usable;
    };
    // An item with real targets accepts exactly those ids. Item 49 takes 4444 and 44445 but not
    // 4445, the skulls 56 and 70 take 66 and 67 but not 62, and 1001 takes 5 but not another
    // item's target 5550.
    const Case cases[] = {
        {40, 12345, true},   // -1 first: anything
        {49, 4444, true},   {49, 44445, true}, {49, 4445, false},
        {56, 67, true},     {70, 66, true},    {56, 62, false},
        {302, 0, true},     {302, 5, false},   // capsbook: only target 0
        {1001, 5, true},    {1001, 5550, false},
    };
    for (const Case& c : cases) {
        cInventoryObject* item = g_inventoryCatalogue.Find(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->CanBeUsedOn(c.target), c.usable) << c.item << " on " << c.target;
    }
}

// Items 56 and 70 share the key "skull", and 58 and 19006 share "Trigger". Comparing the GetName
// pointers, not the strings, checks that each item holds the table's own text for its key.
TEST_F(InventoryItems, ItemsSharingANameKeyShareTheTableText) {
    DefineInventoryItems(g_inventoryCatalogue);
    EXPECT_EQ(g_inventoryCatalogue.Find(56)->GetName(), g_inventoryCatalogue.Find(70)->GetName());
    EXPECT_EQ(g_inventoryCatalogue.Find(58)->GetName(), g_inventoryCatalogue.Find(19006)->GetName());
    EXPECT_NE(g_inventoryCatalogue.Find(58)->GetName(), g_inventoryCatalogue.Find(56)->GetName());
}

// Only the "Matchbox" key is left in the name table, so the other 35 rows find no name. They are
// still all defined, with a null name, and cInventoryObject logs one error for each of the 35.
TEST_F(InventoryItems, AMissingNameIsLoggedAndTheItemIsStillDefined) {
    g_itemNamesText.Clear();
    g_itemNamesText.Add(L"Matchbox", L"Matchbox");
    DefineInventoryItems(g_inventoryCatalogue);
    EXPECT_EQ(g_inventoryCatalogue.GetCount(), 36);
    ASSERT_NE(g_inventoryCatalogue.Find(40)->GetName(), nullptr);
    EXPECT_EQ(g_inventoryCatalogue.Find(43)->GetName(), nullptr);
    EXPECT_NE(g_inventoryCatalogue.Find(19006), nullptr);
    EXPECT_EQ(Errors("cInventoryObject", 75), 35);
}

// The table the main menu walks is the one defined, in that order.
TEST_F(InventoryItems, TheTableListsEveryItemOnceInDefinitionOrder) {
    // InventoryItemTable is compared against kRows by id, index by index. The size check comes
    // first so a shorter table fails before any index goes out of range.
    const auto table = InventoryItemTable();
    ASSERT_EQ(table.size(), std::size(kRows));
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].id, kRows[i].id) << i;
}

}  // namespace

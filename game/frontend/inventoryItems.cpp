/*
 * Keeps the game's inventory items as one constant table and turns each row into a catalogue
 * entry. DefineInventoryItems walks the rows in table order. For each row it converts both pixel
 * sizes to world units, looks up the display name by the row's key, and adds the item together
 * with its first target. Any second target goes on afterwards. After that, the row whose id is
 * kMatchbox has its events and persistence changed. InventoryItemTable hands out the same rows
 * read-only.
 */
#include "game/frontend/inventoryItems.h"

#include <iterator>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "game/frontend/MainMenuIds.h"
#include "game/hud/HudIds.h"
#include "game/play/cInventoryCatalogue.h"

namespace {

// Every item is of the same kind.
constexpr int kItemKind = -1;
// Id of the one row that DefineInventoryItems treats specially; it has to equal the matchbox row's
// id (40), or that handling never runs.
constexpr int kMatchbox = 40;

// clang-format off
const InventoryItemRow kItems[] = {
    {40,    L"Matchbox",   L"data/chapter1/game1/matchbox.png",          64, 32,  54, 32, 0, 1, {-1}},
    {43,    L"cleaver",    L"data/chapter1/game2/knife0u.png",           112, 56, 50, 47, 1, 1, {-1}},
    {49,    L"match",      L"data/chapter1/game3/matchu.png",            32, 32,  0, 0,   2, 2, {4444, 44445}},
    {1212,  L"keys",       L"data/chapter1/game3/keys0u.png",            32, 64,  32, 50, 2, 1, {50}},
    {1001,  L"secret",     L"data/chapter1/game4/door_mechanism2S.png",  32, 32,  0, 0,   3, 1, {5}},
    {1003,  L"goldenkey",  L"data/chapter1/game4/key0u.png",             32, 64,  30, 44, 3, 1, {5550}},
    {2000,  L"rope",       L"data/chapter2/game1/ropeu.png",             64, 64,  0, 0,   0, 1, {-1}},
    {2001,  L"worm",       L"data/chapter2/game1/wormu.png",             32, 32,  30, 28, 0, 1, {-1}},
    {2002,  L"fishhook",   L"data/chapter2/game1/fishhook.png",          32, 32,  37, 35, 0, 1, {-1}},
    {507,   L"coconut",    L"data/chapter2/game2/coconutu.png",          64, 64,  43, 43, 1, 1, {-1}},
    {59,    L"rock0",      L"data/chapter2/game4/rock0.png",             64, 64,  55, 52, 3, 1, {62}},
    {56,    L"skull",      L"data/chapter2/game4/skull0.png",            48, 48,  45, 48, 3, 2, {66, 67}},
    {70,    L"skull",      L"data/chapter2/game4/skull1u.png",           64, 64,  46, 42, 3, 2, {66, 67}},
    {35,    L"spearhead",  L"data/chapter2/game6/spearu.png",            32, 128, 38, 43, 5, 1, {-1}},
    {36,    L"pot",        L"data/chapter3/game1/jaru.png",              64, 64,  68, 44, 0, 1, {-1}},
    {250,   L"string1",    L"notex",                                     64, 64,  0, 0,   2, 1, {-1}},
    {255,   L"htail",      L"data/chapter3/game3/hair0.png",             16, 64,  32, 50, 2, 1, {2500}},
    {2555,  L"eecoin",     L"data/chapter3/game3/ee_coin.png",           32, 16,  32, 16, 2, 1, {2556}},
    {256,   L"clockkey",   L"data/chapter3/game6/key.png",               64, 64,  60, 55, 5, 1, {-1}},
    {58,    L"Trigger",    L"notex",                                     64, 64,  0, 0,   1, 1, {-1}},
    {502,   L"bounceskel", L"notex",                                     64, 64,  0, 0,   0, 1, {-1}},
    {667,   L"movechain0", L"notex",                                     64, 64,  0, 0,   0, 1, {-1}},
    {668,   L"movechain1", L"notex",                                     64, 64,  0, 0,   0, 1, {-1}},
    {669,   L"ssickle",    L"data/chapter4/game4/sickle.png",            64, 128, 50, 64, 3, 1, {-1}},
    {700,   L"playmelody", L"notex",                                     64, 64,  0, 0,   0, 1, {-1}},
    {505,   L"liftup",     L"notex",                                     64, 64,  0, 0,   0, 1, {-1}},
    {506,   L"liftdown",   L"notex",                                     64, 64,  0, 0,   0, 1, {-1}},
    {299,   L"candle",     L"data/chapter5/game1/candleu.png",           32, 64,  32, 64, 0, 1, {500}},
    {300,   L"ws",         L"data/chapter5/game2/ws.png",                64, 64,  47, 43, 1, 1, {401}},
    {301,   L"nail",       L"data/chapter5/game2/nailu.png",             32, 64,  30, 40, 1, 1, {402}},
    {333,   L"pcoal",      L"data/chapter5/game4/pcoal.png",             64, 32,  55, 32, 3, 1, {-1}},
    {6666,  L"subwrd",     L"notex",                                     64, 64,  0, 0,   0, 1, {-1}},
    {334,   L"cstick0",    L"data/chapter1/game1/whitestick.png",        32, 64,  40, 54, 0, 1, {3001}},
    {337,   L"cstick1",    L"data/chapter1/game1/blackstick.png",        32, 64,  40, 54, 0, 1, {203}},
    {302,   L"capsbook",   L"notex",                                     32, 64,  40, 54, 0, 1, {0}},
    {19006, L"Trigger",    L"notex",                                     64, 64,  0, 0,   1, 1, {-1}},
};
// clang-format on

}  // namespace

// The span refers to the static array itself, so its length is the row count and its order is the
// definition order.
std::span<const InventoryItemRow> InventoryItemTable() { return kItems; }

// Ids in the table are distinct, but name keys repeat: ids 56 and 70 both use "skull", and 58 and
// 19006 both use "Trigger".
void DefineInventoryItems(cInventoryCatalogue& catalogue) {
    for (const InventoryItemRow& row : kItems) {
        // The alternate size goes through the same conversion even when it is 0 x 0, as for the
        // match (id 49); this loop never swaps in the main size.
        const D3DXVECTOR2 altSize = PixelsToWorldSize(row.altWidth, row.altHeight);
        // The key, not the id, picks the name, so rows that share a key show the same name.
        const wchar_t* name = g_itemNamesText.Find(row.nameKey);
        const D3DXVECTOR2 size = PixelsToWorldSize(row.width, row.height);
        // The first target goes in with the item; a row whose first target is -1 still passes -1
        // here.
        cInventoryObject* item =
            catalogue.Add(row.id, size, kItemKind, row.icon, name, row.gameIndex, row.targets[0], altSize);
        // Starting at 1 adds only the extra targets. For the match, targetCount 2 adds 44445 after
        // 4444 went in with Add. targetCount has to stay within 1 to 2, the size of targets.
        for (int k = 1; k < row.targetCount; ++k) item->AddTarget(row.targets[k]);
        // Applied to the item Add returned, after its targets are set.
        if (row.id == kMatchbox) {
            item->SetUseEvent(ITEM_USE_FLY_TO_SLOT);
            item->SetSelectEvent(EV_MATCHBOX_SELECTED);
            item->SetPersistent(false);
        }
    }
}

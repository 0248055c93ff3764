#pragma once
// The game's inventory items. They are not read from a file: the main menu defines every one of
// them once per run, before the profiles load, because a profile names its items by id.
#include <span>

class cInventoryCatalogue;

// One item as the table gives it; sizes in back-buffer pixels (0 x 0 alternate: the same size).
struct InventoryItemRow {
    int id;
    const wchar_t* nameKey;  // key of the item-name table
    const wchar_t* icon;     // "notex" where the item has no picture of its own
    int width, height;
    int altWidth, altHeight;
    int gameIndex;           // the game of its chapter that uses it
    int targetCount;         // 1 or 2
    int targets[2];          // the first may be -1: the item is used on anything
};

// The rows in the order they are defined.
std::span<const InventoryItemRow> InventoryItemTable();

// Appends every item of the table to the catalogue, sizes converted to world units, then gives the
// matchbox its own use and select events and keeps it out of profile files.
void DefineInventoryItems(cInventoryCatalogue& catalogue);

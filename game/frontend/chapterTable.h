#pragma once
// The six chapters in play order, as the main menu creates them on EV_START_CHAPTER: the cartridge
// id each registers under, the report line when its slot is still in use, and the function that
// makes its cartridge. A chapter whose class does not exist yet has no function: starting it is
// reported and the menu stays. Tests put a chapter of their own in a row and restore the row.
#include <array>

#include "game/frontend/FrontendIds.h"

class iCartridge;

struct ChapterEntry {
    int cartridgeId;
    int slotInUseLine;
    iCartridge* (*create)();
};

std::array<ChapterEntry, CHAPTER_COUNT>& ChapterTable();

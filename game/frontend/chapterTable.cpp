/*
 * One row per chapter, in play order: cartridge id, slot-in-use report line, Create function.
 */
#include "game/frontend/chapterTable.h"

#include "game/chapter1/cChapter1Cartridge.h"
#include "game/chapter2/cChapter2Cartridge.h"
#include "game/chapter3/cChapter3Cartridge.h"
#include "game/chapter4/cChapter4Cartridge.h"
#include "game/chapter5/cChapter5Cartridge.h"
#include "game/chapter6/cChapter6Cartridge.h"

// A function-local static built on the first call; the non-const reference lets a caller rewrite a
// row, and every later call sees that change.
std::array<ChapterEntry, CHAPTER_COUNT>& ChapterTable() {
    static std::array<ChapterEntry, CHAPTER_COUNT> table = {{
        {CART_CHAPTER1, 3713, &cChapter1Cartridge::Create},
        {CART_CHAPTER2, 3731, &cChapter2Cartridge::Create},
        {CART_CHAPTER3, 3748, &cChapter3Cartridge::Create},
        {CART_CHAPTER4, 3765, &cChapter4Cartridge::Create},
        {CART_CHAPTER5, 3782, &cChapter5Cartridge::Create},
        {CART_CHAPTER6, 3799, &cChapter6Cartridge::Create},
    }};
    return table;
}

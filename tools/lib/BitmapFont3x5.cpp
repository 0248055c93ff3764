#include "tools/lib/BitmapFont3x5.h"

namespace twtools {

namespace {
// Five rows from the top, three bits each (bit 2 is the left column). The letters are drawn as
// capitals and stand for the small letters, but for h and o: as capitals they would lie a pixel from
// k, m and w and from the zero. Every two glyphs differ in two pixels at least, so that no glyph with
// a pixel lost or gained reads as another.
constexpr uint8_t kLetters[26][5] = {
    {2, 5, 7, 5, 5},  // a
    {6, 5, 6, 5, 6},  // b
    {3, 4, 4, 4, 3},  // c
    {6, 5, 5, 5, 6},  // d
    {7, 4, 6, 4, 7},  // e
    {7, 4, 6, 4, 4},  // f
    {3, 4, 5, 5, 3},  // g
    {4, 4, 7, 5, 5},  // h
    {7, 2, 2, 2, 7},  // i
    {1, 1, 1, 5, 2},  // j
    {5, 6, 4, 6, 5},  // k
    {4, 4, 4, 4, 7},  // l
    {5, 7, 7, 5, 5},  // m
    {6, 5, 5, 5, 5},  // n
    {0, 2, 5, 5, 2},  // o
    {6, 5, 6, 4, 4},  // p
    {2, 5, 5, 6, 3},  // q
    {6, 5, 6, 5, 5},  // r
    {3, 4, 2, 1, 6},  // s
    {7, 2, 2, 2, 2},  // t
    {5, 5, 5, 5, 7},  // u
    {5, 5, 5, 5, 2},  // v
    {5, 5, 7, 7, 5},  // w
    {5, 5, 2, 5, 5},  // x
    {5, 5, 2, 2, 2},  // y
    {7, 1, 2, 4, 7},  // z
};
constexpr uint8_t kDigits[10][5] = {
    {2, 5, 5, 5, 2},  // 0
    {2, 6, 2, 2, 7},  // 1
    {6, 1, 7, 4, 7},  // 2
    {6, 1, 2, 1, 6},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 6, 1, 7},  // 5
    {3, 4, 7, 5, 7},  // 6
    {7, 1, 1, 2, 2},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 6},  // 9
};

const uint8_t* Rows(char c) {
    if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    return nullptr;
}
}  // namespace

bool HasSmallGlyph(char c) { return c == ' ' || Rows(c) != nullptr; }

bool SmallGlyphPixel(char c, int x, int y) {
    const uint8_t* rows = Rows(c);
    if (!rows || x < 0 || y < 0 || x >= kSmallGlyphWidth || y >= kSmallGlyphHeight) return false;
    return (rows[y] >> (kSmallGlyphWidth - 1 - x)) & 1;
}

}  // namespace twtools

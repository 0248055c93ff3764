#pragma once
// A built-in 3x5 pixel font for labels on pictures too small to hold a word in the 5x7 one: small
// letters (mostly drawn as capitals, which read at this size), digits and the space. Same on every
// machine.
#include <cstdint>

namespace twtools {

constexpr int kSmallGlyphWidth = 3;
constexpr int kSmallGlyphHeight = 5;
constexpr int kSmallGlyphAdvance = kSmallGlyphWidth + 1;  // one blank column between letters
constexpr int kSmallLineGap = 1;                          // blank rows between two lines

// Whether the font has a glyph for `c` (a small letter, a digit or the space).
bool HasSmallGlyph(char c);
// Whether the glyph of `c` has its pixel at column x (0 = left), row y (0 = top) set; never for a
// character the font lacks or outside the cell.
bool SmallGlyphPixel(char c, int x, int y);

}  // namespace twtools

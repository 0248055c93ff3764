#pragma once
// A built-in 5x7 pixel font for printable ASCII, so that labels drawn by the tools come out the same
// on every machine (no font library, no installed faces).
#include <cstdint>

namespace twtools {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = kGlyphWidth + 1;  // one blank column between letters

// Whether the glyph of `c` has its pixel at column x (0 = left), row y (0 = top) set. Characters
// outside ' '..'~' draw as '?'; positions outside the cell are never set.
bool GlyphPixel(char c, int x, int y);

// Width in pixels of a line of `length` characters at scale 1 (no trailing blank column).
inline int TextWidth(int length) { return length > 0 ? length * kGlyphAdvance - 1 : 0; }

}  // namespace twtools

#include "support/PictureText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

#include "engine/graphics/cTexture.h"
#include "platform/d3d_internal_testing.h"
#include "tools/lib/BitmapFont3x5.h"
#include "tools/lib/BitmapFont5x7.h"
#include "tools/lib/SamplePicture.h"

namespace twtest {
namespace {

using twtools::kGlyphAdvance;
using twtools::kGlyphHeight;
using twtools::kGlyphWidth;
// Blank cells a line may hold in a row; more end it (what follows belongs to something else).
constexpr int kMaxInnerSpaces = 2;
// Labels are black on fills brighter than 120 (luma) and white on darker ones: halfway to either
// side tells ink from fill, JPG's ringing included.
constexpr int kDarkLuma = 60;
constexpr int kLightLuma = 188;

// What one pixel is to the reader.
enum eKind : uint8_t { NOTHING, INK_BLACK, INK_WHITE, INK_MARK, MARK_FILL, MARK_EDGE };

eKind Classify(uint32_t c, bool opaque) {
    if (!opaque && (c >> 24) < 0x80) return NOTHING;
    const uint32_t rgb = c | 0xFF000000u;
    if (rgb == twtools::kMarkFill) return MARK_FILL;
    if (rgb == twtools::kMarkEdge) return MARK_EDGE;
    const int r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, b = int(c) & 0xFF;
    // No placeholder colour comes near the marks' label colour: theirs stay below 223 in every
    // channel, and those lightened for a hover keep their red above 96.
    if (r <= 96 && g >= 232 && b >= 232) return INK_MARK;
    const int luma = (r * 299 + g * 587 + b * 114) / 1000;
    if (luma < kDarkLuma) return INK_BLACK;
    if (luma > kLightLuma) return INK_WHITE;
    return NOTHING;
}

eInk InkOf(uint8_t kind) { return kind == INK_WHITE ? eInk::White : kind == INK_MARK ? eInk::Mark : eInk::Black; }

// Each printable character's font pixels as bits (row by row from the top, bit 0 top-left); a
// character the font lacks has none, as the space.
struct Glyphs {
    std::array<uint64_t, 95> masks{};
    Glyphs(int width, int height, bool (*pixel)(char, int, int)) {
        for (int c = ' '; c <= '~'; ++c)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (pixel(char(c), x, y)) masks[size_t(c - ' ')] |= uint64_t(1) << (y * width + x);
    }
    int Find(uint64_t mask) const {
        for (size_t i = 0; i < masks.size(); ++i)
            if (masks[i] == mask) return int(' ' + i);
        return -1;
    }
};

// A font the tools write labels in: its cell, the blank rows between two lines of one label, the
// scales it is written at, its glyphs.
struct Font {
    int width, height, advance, gap, maxScale;
    const Glyphs& glyphs;
};
const Font& TheFont() {
    static const Glyphs glyphs(kGlyphWidth, kGlyphHeight, twtools::GlyphPixel);
    static const Font font{kGlyphWidth, kGlyphHeight, kGlyphAdvance, 2, 4, glyphs};
    return font;
}
// The small one, for labels of pictures too small for a word in the other, at scale 1 only.
const Font& TheSmallFont() {
    static const Glyphs glyphs(twtools::kSmallGlyphWidth, twtools::kSmallGlyphHeight, twtools::SmallGlyphPixel);
    static const Font font{twtools::kSmallGlyphWidth, twtools::kSmallGlyphHeight, twtools::kSmallGlyphAdvance,
                           twtools::kSmallLineGap, 1, glyphs};
    return font;
}
const Font& FontOf(bool small) { return small ? TheSmallFont() : TheFont(); }

struct Run {
    int x0, x1, y;  // [x0, x1) of row y
    uint8_t key;
};

struct Component {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
    uint8_t key;
    int pixels = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

// Runs of one key along each row, joined into components with the rows above (8-connected or
// 4-connected). A run holds one key: the pixels' kinds mapped through `keyOf` (0: left out).
struct Segments {
    int width = 0, height = 0;
    std::vector<Run> runs;
    std::vector<int> rowStart;   // runs of row y: [rowStart[y], rowStart[y + 1])
    std::vector<int> component;  // of each run
    std::vector<Component> components;

    Segments(const std::vector<uint8_t>& kinds, int w, int h, const std::array<uint8_t, 6>& keyOf, bool eight)
        : width(w), height(h) {
        rowStart.reserve(size_t(h) + 1);
        for (int y = 0; y < h; ++y) {
            rowStart.push_back(int(runs.size()));
            const uint8_t* row = &kinds[size_t(y) * size_t(w)];
            for (int x = 0; x < w;) {
                const uint8_t key = keyOf[row[x]];
                int end = x + 1;
                while (end < w && keyOf[row[end]] == key) ++end;
                if (key) runs.push_back(Run{x, end, y, key});
                x = end;
            }
        }
        rowStart.push_back(int(runs.size()));
        std::vector<int> parent(runs.size());
        for (size_t i = 0; i < parent.size(); ++i) parent[i] = int(i);
        auto find = [&](int i) {
            while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            return i;
        };
        const int reach = eight ? 1 : 0;
        for (int y = 1; y < h; ++y) {
            int j = rowStart[size_t(y) - 1];
            const int jEnd = rowStart[size_t(y)];
            for (int i = rowStart[size_t(y)]; i < rowStart[size_t(y) + 1]; ++i) {
                const Run& r = runs[size_t(i)];
                while (j < jEnd && runs[size_t(j)].x1 + reach <= r.x0) ++j;
                for (int k = j; k < jEnd && runs[size_t(k)].x0 < r.x1 + reach; ++k)
                    if (runs[size_t(k)].key == r.key) parent[size_t(find(i))] = find(k);
            }
        }
        component.assign(runs.size(), -1);
        std::vector<int> index(runs.size(), -1);
        for (size_t i = 0; i < runs.size(); ++i) {
            const Run& r = runs[i];
            int& c = index[size_t(find(int(i)))];
            if (c < 0) {
                c = int(components.size());
                components.push_back(Component{r.x0, r.y, r.x1, r.y + 1, r.key});
            }
            Component& comp = components[size_t(c)];
            comp.x0 = std::min(comp.x0, r.x0);
            comp.x1 = std::max(comp.x1, r.x1);
            comp.y1 = r.y + 1;
            comp.pixels += r.x1 - r.x0;
            component[i] = c;
        }
    }

    // The runs of row y that reach into [x0, x1).
    std::pair<int, int> RowRuns(int y, int x0, int x1) const {
        auto first = runs.begin() + rowStart[size_t(y)], last = runs.begin() + rowStart[size_t(y) + 1];
        first = std::partition_point(first, last, [&](const Run& r) { return r.x1 <= x0; });
        auto end = std::partition_point(first, last, [&](const Run& r) { return r.x0 < x1; });
        return {int(first - runs.begin()), int(end - runs.begin())};
    }
};

struct Chain {
    std::string text;
    int left = 0;    // of the first character's cell
    int right = 0;   // of the last one's
    int glyphs = 0;  // characters other than spaces
    std::vector<int> touched;
};

class cReader {
public:
    cReader(const uint32_t* argb, int width, int height, int stride, bool opaque)
        : m_argb(argb), m_stride(stride), m_opaque(opaque), m_width(width), m_height(height), m_kinds(Kinds(argb, width, height, stride, opaque)),
          m_text(m_kinds, width, height, {0, INK_BLACK, INK_WHITE, INK_MARK, 0, 0}, true),
          m_marks(m_kinds, width, height, {0, 0, 0, 1, 1, 0}, false) {}

    PictureText Read() {
        PictureText out;
        // The small font reads only the ink the large one left: a piece of a large glyph is no small one.
        std::vector<bool> consumed(m_text.components.size(), false);
        std::vector<TextLine> lines = Lines(TheFont(), consumed);
        std::vector<TextLine> small = Lines(TheSmallFont(), consumed);
        std::erase_if(small, [&](const TextLine& line) { return !OnFill(line.box); });
        lines.insert(lines.end(), small.begin(), small.end());
        out.labels = Labels(lines);
        out.marks = Marks(out.labels);
        return out;
    }

private:
    static std::vector<uint8_t> Kinds(const uint32_t* argb, int width, int height, int stride, bool opaque) {
        std::vector<uint8_t> kinds(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = argb + size_t(y) * size_t(stride);
            uint8_t* out = &kinds[size_t(y) * size_t(width)];
            for (int x = 0; x < width; ++x) out[x] = Classify(row[x], opaque);
        }
        return kinds;
    }

    bool Glyphlike(const Component& c) const {
        // A pixel more either way: a glyph with a column or row doubled.
        return c.Width() <= m_font->width * m_font->maxScale + 1 && c.Height() <= m_font->height * m_font->maxScale + 1;
    }

    // The character in the cell whose top-left pixel is (left, top) at the scale, in the ink: ' ' for
    // a cell without that ink, kNoGlyph when the ink there is not one whole glyph (part of something
    // larger, reaching out of the cell, or no character's shape), kCut when the cell reaches past the
    // pixels and has the ink in the part inside. A font pixel is read as ink when more than half of
    // its square is. The components read are added to `touched`.
    static constexpr int kNoGlyph = -1;
    static constexpr int kCut = -2;
    int Cell(int left, int top, int s, uint8_t ink, std::vector<int>* touched) const {
        const int right = left + m_font->width * s, bottom = top + m_font->height * s;
        if (!Inside(left, top, right, bottom)) return Outside(left, top, right, bottom, ink);
        std::array<int, kGlyphWidth * kGlyphHeight> counts{};
        const size_t before = touched->size();
        bool any = false;
        auto count = [&](int y, const Run& r) {
            const int row = (y - top) / s * m_font->width;
            for (int x = std::max(r.x0, left); x < std::min(r.x1, right); ++x) ++counts[size_t(row + (x - left) / s)];
            any = true;
        };
        if (!Gather(left, top, right, bottom, ink, touched, count)) return kNoGlyph;
        uint64_t mask = 0;
        for (size_t i = 0; i < size_t(m_font->width * m_font->height); ++i)
            if (2 * counts[i] > s * s) mask |= uint64_t(1) << i;
        return Glyph(any, mask, touched, before);
    }

    // The same in a box of any size (a glyph of a picture drawn a hair off 1:1, a column or row of it
    // doubled), read at the middles of the font pixels' squares.
    int Stretched(int left, int top, int width, int height, uint8_t ink, std::vector<int>* touched) const {
        const int right = left + width, bottom = top + height;
        if (!Inside(left, top, right, bottom)) return Outside(left, top, right, bottom, ink);
        const size_t before = touched->size();
        bool any = false;
        if (!Gather(left, top, right, bottom, ink, touched, [&](int, const Run&) { any = true; })) return kNoGlyph;
        uint64_t mask = 0;
        const int fw = m_font->width, fh = m_font->height;
        for (int gy = 0; gy < fh; ++gy)
            for (int gx = 0; gx < fw; ++gx)
                if (KindAt(left + (2 * gx + 1) * width / (2 * fw), top + (2 * gy + 1) * height / (2 * fh)) == ink)
                    mask |= uint64_t(1) << (gy * fw + gx);
        return Glyph(any, mask, touched, before);
    }

    bool Inside(int x0, int y0, int x1, int y1) const { return x0 >= 0 && y0 >= 0 && x1 <= m_width && y1 <= m_height; }

    // A box reaching past the pixels: kCut when the part inside holds a glyph's ink.
    int Outside(int x0, int y0, int x1, int y1, uint8_t ink) const {
        for (int y = std::max(0, y0); y < std::min(y1, m_height); ++y) {
            const auto [first, last] = m_text.RowRuns(y, std::max(0, x0), std::min(x1, m_width));
            for (int i = first; i < last; ++i)
                if (m_text.runs[size_t(i)].key == ink && Glyphlike(m_text.components[size_t(m_text.component[size_t(i)])]))
                    return kCut;
        }
        return kNoGlyph;
    }

    // Hands each run of the ink in the box to `take`, its component to `touched`; false (touched as it
    // was) when a component of it is no glyph or reaches out of the box.
    template <typename Take>
    bool Gather(int x0, int y0, int x1, int y1, uint8_t ink, std::vector<int>* touched, Take take) const {
        const size_t before = touched->size();
        for (int y = y0; y < y1; ++y) {
            const auto [first, last] = m_text.RowRuns(y, x0, x1);
            for (int i = first; i < last; ++i) {
                const Run& r = m_text.runs[size_t(i)];
                if (r.key != ink) continue;
                const int id = m_text.component[size_t(i)];
                const Component& c = m_text.components[size_t(id)];
                if (!Glyphlike(c) || c.x0 < x0 || c.y0 < y0 || c.x1 > x1 || c.y1 > y1) {
                    touched->resize(before);
                    return false;
                }
                if (touched->size() == before || touched->back() != id) touched->push_back(id);
                take(y, r);
            }
        }
        return true;
    }

    // The character of the font pixels read; ink that makes none of them is no glyph.
    int Glyph(bool any, uint64_t mask, std::vector<int>* touched, size_t before) const {
        const int c = any && mask == 0 ? kNoGlyph : m_font->glyphs.Find(mask);
        if (c < 0) {
            touched->resize(before);
            return kNoGlyph;
        }
        return c;
    }

    // Whether the pixel ring just round the box holds none of the ink but the line's own glyphs
    // (`own`, sorted): a label stands on its fill.
    bool Clear(int x0, int y0, int x1, int y1, uint8_t ink, const std::vector<int>& own) const {
        auto inkIn = [&](int y, int from, int to) {
            if (y < 0 || y >= m_height) return false;
            const auto [first, last] = m_text.RowRuns(y, std::max(0, from), std::min(to, m_width));
            for (int i = first; i < last; ++i)
                if (m_text.runs[size_t(i)].key == ink &&
                    !std::binary_search(own.begin(), own.end(), m_text.component[size_t(i)]))
                    return true;
            return false;
        };
        if (inkIn(y0 - 1, x0 - 1, x1 + 1) || inkIn(y1, x0 - 1, x1 + 1)) return false;
        for (int y = y0; y < y1; ++y)
            if (inkIn(y, x0 - 1, x0) || inkIn(y, x1, x1 + 1)) return false;
        return true;
    }

    // The line through a first character at (left, top): cells to either side while they read, up to
    // kMaxInnerSpaces blank ones in a row; empty when the first one is no character, or when the line
    // runs on past the pixels' edge, a glyph cut there (what is read of it would be only a part). A
    // picture drawn a hair off 1:1 doubles or drops a column (or row) now and then: a glyph that does
    // not read in its cell is looked for a pixel to either side (at scale 2 and up a pixel wider or
    // taller as well), and the cells after it follow from where it was found.
    Chain Grow(int left, int top, int s, uint8_t ink) const {
        Chain chain;
        const int seed = Cell(left, top, s, ink, &chain.touched);
        if (seed <= ' ') return Chain{};
        const int step = m_font->advance * s;
        bool cut = false;
        auto grow = [&](int direction, std::string& text, int& edge) {
            int at = left, spaces = 0;
            for (;;) {
                const int expected = at + direction * step * (spaces + 1);
                int where = expected, width = m_font->width * s;
                int c = Cell(expected, top, s, ink, &chain.touched);
                for (int dx : {1, -1})
                    if (c == kNoGlyph && spaces == 0 && s == 1) {
                        const int found = Cell(expected + dx, top, s, ink, &chain.touched);
                        if (found > ' ') c = found, where = expected + dx;
                    }
                if (c == kNoGlyph && spaces == 0 && s >= 2)
                    for (int tries = 0; tries < 12 && c == kNoGlyph; ++tries) {
                        const int dx = tries / 4 == 0 ? 0 : tries / 4 == 1 ? 1 : -1;
                        const int w = m_font->width * s + (tries % 2 == 0 ? 1 : 0), h = m_font->height * s + tries % 4 / 2;
                        const int found = Stretched(expected + dx, top, w, h, ink, &chain.touched);
                        if (found > ' ') c = found, where = expected + dx, width = w;
                    }
                cut = cut || (c == kCut && spaces == 0);
                if (c < 0 || (c == ' ' && ++spaces > kMaxInnerSpaces)) return;
                if (c == ' ') continue;
                text.append(size_t(spaces), ' ');
                text += char(c);
                spaces = 0;
                at = where;
                edge = direction > 0 ? at + width : at;
                ++chain.glyphs;
            }
        };
        std::string after, before;
        chain.left = left;
        chain.right = left + m_font->width * s;
        grow(+1, after, chain.right);
        grow(-1, before, chain.left);
        std::reverse(before.begin(), before.end());
        chain.text = before + char(seed) + after;
        ++chain.glyphs;
        std::sort(chain.touched.begin(), chain.touched.end());
        if (cut || !Clear(chain.left, top, chain.right, top + m_font->height * s, ink, chain.touched)) return Chain{};
        return chain;
    }

    // Every line of text: from each glyph-sized piece of ink not read yet (the tallest first: they
    // fix the scale and the top row), the line that reads the most characters through it, over the
    // scales it fits and the places in a cell it may take. In the font given; the pieces of the lines
    // read are marked in `consumed`, and those marked already are not read again.
    std::vector<TextLine> Lines(const Font& font, std::vector<bool>& consumed) {
        m_font = &font;
        const std::vector<Component>& comps = m_text.components;
        std::vector<int> order;
        for (size_t i = 0; i < comps.size(); ++i)
            if (!consumed[i] && Glyphlike(comps[i])) order.push_back(int(i));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Component &ca = comps[size_t(a)], &cb = comps[size_t(b)];
            return std::make_tuple(cb.Height(), ca.y0, ca.x0) < std::make_tuple(ca.Height(), cb.y0, cb.x0);
        });
        std::vector<bool> read = consumed;
        std::vector<TextLine> lines;
        for (int id : order) {
            if (read[size_t(id)]) continue;
            const Component& c = comps[size_t(id)];
            Chain best;
            int bestScale = 0, bestTop = 0;
            for (int s = 1; s <= font.maxScale; ++s) {
                if (c.Width() > font.width * s || c.Height() > font.height * s) continue;
                for (int row = 0; row * s <= font.height * s - c.Height(); ++row)
                    for (int column = 0; column * s <= font.width * s - c.Width(); ++column) {
                        Chain chain = Grow(c.x0 - column * s, c.y0 - row * s, s, c.key);
                        if (chain.glyphs > best.glyphs) {
                            best = std::move(chain);
                            bestScale = s;
                            bestTop = c.y0 - row * s;
                        }
                    }
            }
            read[size_t(id)] = true;
            if (best.glyphs == 0) continue;
            for (int t : best.touched) read[size_t(t)] = consumed[size_t(t)] = true;
            lines.push_back(TextLine{best.text, PixelBox{best.left, bestTop, best.right - best.left, font.height * bestScale},
                                     bestScale, InkOf(c.key), &font == &TheSmallFont()});
        }
        return lines;
    }

    // Lines one under the other, a line's gap apart (give or take a doubled row), of one ink, font and
    // scale, about one middle (give or take the half cell of a space the line above may end in) make
    // one label.
    static std::vector<TextLabel> Labels(std::vector<TextLine> lines) {
        std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) {
            return std::tie(a.box.y, a.box.x) < std::tie(b.box.y, b.box.x);
        });
        // Doubled middles, to stay in whole pixels.
        auto middle = [](const PixelBox& b) { return 2 * b.x + b.width; };
        std::vector<TextLabel> labels;
        for (const TextLine& line : lines) {
            TextLabel* into = nullptr;
            for (TextLabel& label : labels) {
                const TextLine& last = label.lines.back();
                const int s = line.scale;
                const Font& font = FontOf(line.small);
                if (last.ink == line.ink && last.scale == s && last.small == line.small &&
                    std::abs(line.box.y - last.box.y - (font.height + font.gap) * s) <= 1 &&
                    std::abs(middle(line.box) - middle(last.box)) <= font.advance * s + 2) {
                    into = &label;
                    break;
                }
            }
            if (!into) {
                labels.push_back(TextLabel{});
                into = &labels.back();
                into->scale = line.scale;
                into->ink = line.ink;
                into->small = line.small;
            }
            into->lines.push_back(line);
        }
        for (TextLabel& label : labels) {
            const std::vector<TextLine>& ls = label.lines;
            // The last line ends the text: where another stands half a cell to the left of it, a
            // space after it kept its cell.
            const int reference = middle(ls.back().box);
            int x0 = ls[0].box.x, x1 = ls[0].box.Right();
            for (size_t i = 0; i < ls.size(); ++i) {
                label.text += ls[i].text;
                if (i + 1 < ls.size() && reference - middle(ls[i].box) >= FontOf(label.small).advance * label.scale / 2)
                    label.text += ' ';
                x0 = std::min(x0, ls[i].box.x);
                x1 = std::max(x1, ls[i].box.Right());
            }
            label.box = PixelBox{x0, ls[0].box.y, x1 - x0, ls.back().box.Bottom() - ls[0].box.y};
        }
        return labels;
    }

    // Each mark: a piece of its fill (its label's pixels with it) closed in by its edge, which is
    // one or two pixels wide round it where the picture does not cut it.
    std::vector<PictureMark> Marks(const std::vector<TextLabel>& labels) const {
        std::vector<PictureMark> marks;
        for (const Component& inside : m_marks.components) {
            bool filled = false;
            for (int y = inside.y0; y < inside.y1 && !filled; ++y)
                for (int x = inside.x0; x < inside.x1 && !filled; ++x) filled = KindAt(x, y) == MARK_FILL;
            if (!filled) continue;
            auto edge = [&](int x, int y, int dx, int dy) {
                int n = 0;
                while (n < 2 && KindAt(x + dx * (n + 1), y + dy * (n + 1)) == MARK_EDGE) ++n;
                return n;
            };
            // Outward from the inside's outermost pixels on each side.
            int top = 0, bottom = 0, left = 0, right = 0;
            for (int x = inside.x0; x < inside.x1; ++x) {
                if (KindIn(x, inside.y0)) top = std::max(top, edge(x, inside.y0, 0, -1));
                if (KindIn(x, inside.y1 - 1)) bottom = std::max(bottom, edge(x, inside.y1 - 1, 0, 1));
            }
            for (int y = inside.y0; y < inside.y1; ++y) {
                if (KindIn(inside.x0, y)) left = std::max(left, edge(inside.x0, y, -1, 0));
                if (KindIn(inside.x1 - 1, y)) right = std::max(right, edge(inside.x1 - 1, y, 1, 0));
            }
            PictureMark mark;
            mark.box = PixelBox{inside.x0 - left, inside.y0 - top, inside.Width() + left + right,
                                inside.Height() + top + bottom};
            mark.turned = !(KindIn(inside.x0, inside.y0) && KindIn(inside.x1 - 1, inside.y0) &&
                            KindIn(inside.x0, inside.y1 - 1) && KindIn(inside.x1 - 1, inside.y1 - 1));
            marks.push_back(mark);
        }
        // A label belongs to the smallest mark round it (a small mark may lie inside a larger one).
        for (const TextLabel& label : labels) {
            if (!label.OfMark()) continue;
            PictureMark* owner = nullptr;
            for (PictureMark& mark : marks)
                if (mark.box.Contains(label.box) &&
                    (!owner || int64_t(mark.box.width) * mark.box.height < int64_t(owner->box.width) * owner->box.height))
                    owner = &mark;
            if (!owner || !owner->label.empty()) continue;
            owner->label = label.text;
            owner->labelBox = label.box;
            owner->scale = label.scale;
        }
        std::sort(marks.begin(), marks.end(), [](const PictureMark& a, const PictureMark& b) {
            return std::tie(a.box.y, a.box.x) < std::tie(b.box.y, b.box.x);
        });
        return marks;
    }

    // Whether the pixels just round the box are all of one opaque colour: the fill a small label is
    // written on. The left columns of a large glyph cut by a hole or an edge can have a small glyph's
    // shape, but the cut lies right beside them.
    bool OnFill(const PixelBox& box) const {
        const int x0 = box.x - 1, y0 = box.y - 1, x1 = box.x + box.width, y1 = box.y + box.height;
        if (x0 < 0 || y0 < 0 || x1 >= m_width || y1 >= m_height) return false;
        const uint32_t fill = m_argb[size_t(y0) * size_t(m_stride) + size_t(x0)];
        if (!m_opaque && (fill >> 24) < 0x80) return false;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; x += (y == y0 || y == y1) ? 1 : x1 - x0)
                if ((m_argb[size_t(y) * size_t(m_stride) + size_t(x)] ^ fill) & (m_opaque ? 0x00FFFFFFu : 0xFFFFFFFFu)) return false;
        return true;
    }

    uint8_t KindAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return NOTHING;
        return m_kinds[size_t(y) * size_t(m_width) + size_t(x)];
    }
    // The mark's inside: its fill or its label.
    bool KindIn(int x, int y) const {
        const uint8_t k = KindAt(x, y);
        return k == MARK_FILL || k == INK_MARK;
    }

    const uint32_t* m_argb;
    int m_stride;
    bool m_opaque;
    int m_width;
    int m_height;
    const Font* m_font = &TheFont();  // the one Lines reads now
    std::vector<uint8_t> m_kinds;
    Segments m_text;
    Segments m_marks;
};

void Shift(PixelBox& box, int dx, int dy) {
    box.x += dx;
    box.y += dy;
}

}  // namespace

const TextLabel* PictureText::Find(const std::string& text) const {
    for (const TextLabel& label : labels)
        if (label.text == text) return &label;
    return nullptr;
}

const PictureMark* PictureText::FindMark(const std::string& label) const {
    for (const PictureMark& mark : marks)
        if (mark.label == label) return &mark;
    return nullptr;
}

std::vector<std::string> PictureText::Texts() const {
    std::vector<std::string> texts;
    for (const TextLabel& label : labels) texts.push_back(label.text);
    return texts;
}

std::string PictureText::Describe() const {
    static const char* const kInkNames[] = {"black", "white", "mark"};
    std::string text;
    char line[160];
    for (const TextLabel& l : labels) {
        std::snprintf(line, sizeof line, "label \"%s\" at %d,%d %dx%d scale %d %s\n", l.text.c_str(), l.box.x, l.box.y,
                      l.box.width, l.box.height, l.scale, kInkNames[int(l.ink)]);
        text += line;
    }
    for (const PictureMark& m : marks) {
        std::snprintf(line, sizeof line, "mark \"%s\" at %d,%d %dx%d%s\n", m.label.c_str(), m.box.x, m.box.y, m.box.width,
                      m.box.height, m.turned ? " turned" : "");
        text += line;
    }
    return text.empty() ? "nothing\n" : text;
}

PictureText ReadPictureText(const uint32_t* argb, int width, int height, int stride, bool opaque) {
    if (!argb || width <= 0 || height <= 0 || stride < width) return {};
    return cReader(argb, width, height, stride, opaque).Read();
}

PictureText ReadPictureText(const twtools::SamplePixels& pixels) {
    if (pixels.argb.size() < size_t(pixels.width) * size_t(pixels.height)) return {};
    return ReadPictureText(pixels.argb.data(), pixels.width, pixels.height, pixels.width);
}

PictureText ReadPictureText(const twtools::SamplePixels& pixels, const PixelBox& area, bool opaque) {
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(pixels.width, area.Right()), y1 = std::min(pixels.height, area.Bottom());
    if (x1 <= x0 || y1 <= y0 || pixels.argb.size() < size_t(pixels.width) * size_t(pixels.height)) return {};
    PictureText text = ReadPictureText(&pixels.argb[size_t(y0) * size_t(pixels.width) + size_t(x0)], x1 - x0, y1 - y0,
                                       pixels.width, opaque);
    for (TextLabel& label : text.labels) {
        Shift(label.box, x0, y0);
        for (TextLine& line : label.lines) Shift(line.box, x0, y0);
    }
    for (PictureMark& mark : text.marks) {
        Shift(mark.box, x0, y0);
        if (!mark.label.empty()) Shift(mark.labelBox, x0, y0);
    }
    return text;
}

PictureText ReadTextureText(IDirect3DTexture9* texture) {
    twtools::SamplePixels pixels;
    if (!texture || !platform::d3dtest::ReadTexturePixels(texture, pixels.argb, pixels.width, pixels.height)) return {};
    return ReadPictureText(pixels);
}

PictureText ReadTextureText(cTexture* texture) { return ReadTextureText(texture ? texture->GetD3DTexture() : nullptr); }

PictureText ReadFrameText(IDirect3DDevice9* device, const PixelBox& area) {
    twtools::SamplePixels pixels;
    if (!device || !platform::d3dtest::ReadBackBuffer(device, pixels.argb, pixels.width, pixels.height)) return {};
    const PixelBox whole{0, 0, pixels.width, pixels.height};
    return ReadPictureText(pixels, area.width > 0 ? area : whole, true);
}

}  // namespace twtest

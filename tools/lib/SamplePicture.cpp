#include "tools/lib/SamplePicture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/d3d_internal_testing.h"
#include "tools/lib/BitmapFont3x5.h"
#include "tools/lib/BitmapFont5x7.h"
#include "tools/lib/PakBuilder.h"

namespace twtools {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSide = 8192;
constexpr int kMaxLabelScale = 4;
constexpr uint32_t kTransparent = 0x00000000;
constexpr uint32_t kFoundOutline = 0xFFFFE040;

uint32_t Rgb(int r, int g, int b) {
    auto clamp = [](int v) { return (uint32_t)std::clamp(v, 0, 255); };
    return 0xFF000000u | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}
int Red(uint32_t c) { return (int)(c >> 16) & 0xFF; }
int Green(uint32_t c) { return (int)(c >> 8) & 0xFF; }
int Blue(uint32_t c) { return (int)c & 0xFF; }

// A label's font: the 5x7 one, or the 3x5 one where a picture is too small for a word in that.
struct Font {
    int width, height, advance, gap;
    bool (*pixel)(char, int, int);
    int TextWidth(int length) const { return length > 0 ? length * advance - 1 : 0; }
    int LinesHeight(int count) const { return count * (height + gap) - gap; }
};
constexpr Font kFont{kGlyphWidth, kGlyphHeight, kGlyphAdvance, 2, GlyphPixel};
constexpr Font kSmallFont{kSmallGlyphWidth, kSmallGlyphHeight, kSmallGlyphAdvance, kSmallLineGap, SmallGlyphPixel};

// `percent` of the way from `c` to `to`.
uint32_t Mix(uint32_t c, uint32_t to, int percent) {
    auto mix = [percent](int a, int b) { return a + (b - a) * percent / 100; };
    return Rgb(mix(Red(c), Red(to)), mix(Green(c), Green(to)), mix(Blue(c), Blue(to)));
}
uint32_t Lighter(uint32_t c, int percent) { return Mix(c, 0xFFFFFFFF, percent); }
uint32_t Darker(uint32_t c, int percent) { return Mix(c, 0xFF000000, percent); }
uint32_t Inverted(uint32_t c) { return c ^ 0x00FFFFFF; }

// Black on light colours, white on dark ones (integer luma, so no rounding differs between machines).
uint32_t TextColourOn(uint32_t c) {
    int luma = (Red(c) * 299 + Green(c) * 587 + Blue(c) * 114) / 1000;
    return luma > 120 ? 0xFF000000 : 0xFFFFFFFF;
}

// Whether the pixel (x, y) lies in the rectangle [x0, x1) x [y0, y1) with corners rounded by r,
// measured at the pixel's centre (in doubled coordinates to stay in integers).
bool InRoundedRect(int x, int y, int x0, int y0, int x1, int y1, int r) {
    if (x < x0 || y < y0 || x >= x1 || y >= y1) return false;
    const int px = 2 * x + 1, py = 2 * y + 1;
    const int dx = std::max({2 * (x0 + r) - px, px - 2 * (x1 - r), 0});
    const int dy = std::max({2 * (y0 + r) - py, py - 2 * (y1 - r), 0});
    return dx * dx + dy * dy <= 4 * r * r;
}

struct Canvas {
    SamplePixels& p;
    void Put(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.argb[(size_t)y * p.width + x] = c;
    }
    // Lines of the label centred on (cx, cy), clipped to [x0, x1) x [y0, y1).
    void Label(const std::vector<std::string>& lines, int cx, int cy, int scale, uint32_t colour, int x0, int y0,
               int x1, int y1, const Font& font = kFont) {
        const int lineHeight = (font.height + font.gap) * scale;
        const int top = cy - font.LinesHeight((int)lines.size()) * scale / 2;
        for (size_t l = 0; l < lines.size(); ++l) {
            const std::string& text = lines[l];
            const int left = cx - font.TextWidth((int)text.size()) * scale / 2;
            for (size_t i = 0; i < text.size(); ++i)
                for (int gy = 0; gy < font.height; ++gy)
                    for (int gx = 0; gx < font.width; ++gx) {
                        if (!font.pixel(text[i], gx, gy)) continue;
                        for (int sy = 0; sy < scale; ++sy)
                            for (int sx = 0; sx < scale; ++sx) {
                                int x = left + ((int)i * font.advance + gx) * scale + sx;
                                int y = top + (int)l * lineHeight + gy * scale + sy;
                                if (x >= x0 && y >= y0 && x < x1 && y < y1) Put(x, y, colour);
                            }
                    }
        }
    }
};

// The label on one line when it fits, else broken after '_', '-', '.' or ' ' (or anywhere in a word
// wider than the space) into as many lines as the height holds; `whole` tells whether they hold it all.
std::vector<std::string> LabelLines(const std::string& text, int width, int height, const Font& font = kFont,
                                    bool* whole = nullptr) {
    const int perLine = std::max(1, (width + 1) / font.advance);
    const int maxLines = std::max(1, (height + font.gap) / (font.height + font.gap));
    std::vector<std::string> lines(1);
    std::string word;
    auto place = [&](const std::string& piece) {
        if (!lines.back().empty() && (int)(lines.back().size() + piece.size()) > perLine) lines.emplace_back();
        lines.back() += piece;
    };
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end) word += text[i];
        if (end || std::string("_-. ").find(text[i]) != std::string::npos || (int)word.size() == perLine) {
            if (!word.empty()) place(word);
            word.clear();
        }
    }
    if (whole) *whole = (int)lines.size() <= maxLines && font.TextWidth(std::min(perLine, (int)text.size())) <= width;
    if ((int)lines.size() > maxLines) lines.resize(maxLines);
    return lines;
}

// The largest scale at which the lines fit the width and take at most a third of the height (all of
// it when even scale 1 needs more).
int LabelScale(const std::vector<std::string>& lines, int width, int height, const Font& font = kFont) {
    size_t longest = 1;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    const int w = font.TextWidth((int)longest);
    const int h = font.LinesHeight((int)lines.size());
    return std::clamp(std::min(width / w, height / (3 * h)), 1, kMaxLabelScale);
}

void DrawBackground(Canvas& canvas, uint32_t base, int border) {
    SamplePixels& p = canvas.p;
    const int cell = std::max(8, std::min(p.width, p.height) / 12);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            bool edge = x < border || y < border || x >= p.width - border || y >= p.height - border;
            bool odd = ((x / cell) + (y / cell)) % 2 != 0;
            canvas.Put(x, y, edge ? Darker(base, 55) : odd ? Lighter(base, 8) : base);
        }
}

// The object's rounded shape inset from the picture's edges; `found` inverts its fill and outlines it.
void DrawObject(Canvas& canvas, uint32_t base, int inset, int border, bool found) {
    SamplePixels& p = canvas.p;
    const int radius = std::min(p.width, p.height) / 5;
    const uint32_t fill = found ? Inverted(base) : base;
    const uint32_t edge = found ? kFoundOutline : Darker(base, 55);
    const int x0 = inset, y0 = inset, x1 = p.width - inset, y1 = p.height - inset;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = kTransparent;
            if (InRoundedRect(x, y, x0, y0, x1, y1, radius))
                c = InRoundedRect(x, y, x0 + border, y0 + border, x1 - border, y1 - border,
                                  std::max(0, radius - border))
                        ? fill
                        : edge;
            canvas.Put(x, y, c);
        }
}

// 255 out to `quarters` quarters of the half side from the middle, then falling evenly to 0 at the
// half side, 0 beyond (the corners).
int RadialStrength(const SamplePixels& p, int x, int y, int quarters) {
    const int half = std::min(p.width, p.height);  // in doubled coordinates, as the pixel centres
    const int full = half * quarters / 4;
    const int dx = 2 * x + 1 - p.width, dy = 2 * y + 1 - p.height;
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    return d <= full ? 255 : d >= half ? 0 : int(255.0 * (half - d) / (half - full));
}

// White, opaque out to half the half side, its alpha then falling to nothing at the rim: drawn at a
// dozen pixels, as a spark usually is, it still shows a solid middle.
void DrawGlow(Canvas& canvas) {
    SamplePixels& p = canvas.p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int a = RadialStrength(p, x, y, 2);
            canvas.Put(x, y, a ? (uint32_t(a) << 24) | 0x00FFFFFFu : kTransparent);
        }
}

// Grey levels by the distance from the middle: white out to 3/4 of the half side, then falling
// evenly to black at the half side, black beyond (the corners).
void DrawBrush(Canvas& canvas) {
    SamplePixels& p = canvas.p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int v = RadialStrength(p, x, y, 3);
            canvas.Put(x, y, Rgb(v, v, v));
        }
}

// A raised (or, pressed, sunken) bevel inside a one-pixel dark frame.
void DrawButton(Canvas& canvas, uint32_t fill, int bevel, bool pressed) {
    SamplePixels& p = canvas.p;
    const uint32_t light = Lighter(fill, 50), dark = Darker(fill, 50), frame = Darker(fill, 75);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = fill;
            if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1)
                c = frame;
            else if (x <= bevel || y <= bevel || x >= p.width - 1 - bevel || y >= p.height - 1 - bevel) {
                // Top-left is the lit side of a raised button; the diagonal splits the corners.
                bool topLeft = (x <= bevel && x < p.height - 1 - y) || (y <= bevel && y < p.width - 1 - x);
                c = topLeft != pressed ? light : dark;
            }
            canvas.Put(x, y, c);
        }
}

std::vector<uint8_t> Encode(const std::vector<uint32_t>& argb, int width, int height, bool jpg, int quality) {
    // The platform's writer only writes files: a scratch file of this process, read back and removed.
    static std::atomic<unsigned> counter{0};
    const fs::path path = fs::temp_directory_path() /
                          ("tw_picture_" + std::to_string(getpid()) + "_" + std::to_string(counter++) +
                           (jpg ? ".jpg" : ".png"));
    std::vector<uint8_t> bytes;
    if (!platform::d3dtest::SavePixelsImage(path.string(), argb, width, height, jpg, quality) || !ReadBytes(path.string(), bytes))
        bytes.clear();
    std::error_code ignored;
    fs::remove(path, ignored);
    return bytes;
}

}  // namespace

std::string PictureLabel(const std::string& fileName) {
    std::string base = fileName.substr(fileName.find_last_of("/\\") + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return base;
}

uint32_t NameColour(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a, then a finaliser so that one letter moves every bit
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // Hue anywhere, saturation and value in a middle band so that both borders and labels show.
    const int hue = (int)(h % 360);
    const int sat = 110 + (int)((h >> 9) % 100);   // of 255
    const int val = 160 + (int)((h >> 17) % 60);   // of 255
    const int sector = hue / 60, f = (hue % 60) * 255 / 60;
    const int p = val * (255 - sat) / 255;
    const int q = val * (255 - sat * f / 255) / 255;
    const int t = val * (255 - sat * (255 - f) / 255) / 255;
    switch (sector) {
        case 0: return Rgb(val, t, p);
        case 1: return Rgb(q, val, p);
        case 2: return Rgb(p, val, t);
        case 3: return Rgb(p, q, val);
        case 4: return Rgb(t, p, val);
        default: return Rgb(val, p, q);
    }
}

namespace {

// Where the label's lines go in [x0, x1) x [y0, y1): their centre and scale. Centred at the largest
// scale, unless that covers a rectangle to keep clear (a hole over a click area, a mark): then the
// place nearest the centre, at the largest scale, that covers none. False when every place covers one.
// The small font is written at scale 1 only.
bool PlaceLabel(const std::vector<std::string>& lines, int x0, int y0, int x1, int y1,
                const std::vector<SampleMark>& keepClear, int* cx, int* cy, int* scale, const Font& font = kFont,
                double atX = -1.0, double atY = -1.0) {
    *cx = (x0 + x1) / 2;
    *cy = (y0 + y1) / 2;
    *scale = &font == &kFont ? LabelScale(lines, x1 - x0 - 2, y1 - y0) : 1;
    size_t longest = 1;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    // A label asked for off the middle: there, as near as it goes whole in the box.
    if (atX >= 0.0 && atY >= 0.0) {
        const int w = font.TextWidth((int)longest) * *scale, h = font.LinesHeight((int)lines.size()) * *scale;
        auto place = [](int lo, int hi, int size, double at) {
            const int want = lo + int(std::lround(at * (hi - lo)));
            const int first = lo + size / 2 + 1, last = hi - (size + 1) / 2 - 1;
            return first > last ? (lo + hi) / 2 : std::clamp(want, first, last);
        };
        *cx = place(x0, x1, w, atX);
        *cy = place(y0, y1, h, atY);
    }
    auto covers = [&](int x, int y, int s) {
        const int w = font.TextWidth((int)longest) * s, h = font.LinesHeight((int)lines.size()) * s;
        const int lx = x - w / 2 - 1, ly = y - h / 2 - 1, rx = lx + w + 2, ry = ly + h + 2;
        for (const SampleMark& r : keepClear)
            if (lx < r.x + r.width && r.x < rx && ly < r.y + r.height && r.y < ry) return true;
        return false;
    };
    if (!covers(*cx, *cy, *scale)) return true;
    for (int s = *scale; s >= 1; --s) {
        const int w = font.TextWidth((int)longest) * s, h = font.LinesHeight((int)lines.size()) * s;
        if (w > x1 - x0 || h > y1 - y0) continue;
        const int stepX = std::max(1, (x1 - x0) / 24), stepY = std::max(1, (y1 - y0) / 24);
        long best = -1;
        int bx = 0, by = 0;
        for (int y = y0 + h / 2; y + (h + 1) / 2 <= y1; y += stepY)
            for (int x = x0 + w / 2; x + (w + 1) / 2 <= x1; x += stepX) {
                const long d = long(x - *cx) * (x - *cx) + long(y - *cy) * (y - *cy);
                if ((best < 0 || d < best) && !covers(x, y, s)) best = d, bx = x, by = y;
            }
        if (best >= 0) {
            *cx = bx;
            *cy = by;
            *scale = s;
            return true;
        }
    }
    return false;
}

// The style's picture filling the whole size; `tight` drops an object's margin (the padding round it
// takes that part). The label keeps off `keepClear` (in this size's pixels).
SamplePixels DrawStyle(const std::string& fileName, int width, int height, ePictureStyle style, bool tight,
                       const int window[4], bool unlabelled, const std::string& text,
                       const std::vector<SampleMark>& keepClear) {
    SamplePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.assign((size_t)width * height, kTransparent);
    Canvas canvas{pixels};

    const std::string label = text.empty() ? PictureLabel(fileName) : text;
    const uint32_t base = NameColour(PictureLabel(fileName));
    const int small = std::min(width, height);
    const int border = std::max(1, small / 24);
    int x0 = border, y0 = border, x1 = width - border, y1 = height - border;  // where the label may draw
    uint32_t fill = base;
    int shift = 0;

    switch (style) {
        case ePictureStyle::Background:
            DrawBackground(canvas, base, std::max(2, border));
            break;
        case ePictureStyle::Object:
        case ePictureStyle::ObjectFound: {
            const int inset = tight ? 0 : std::max(1, small / 10);
            const bool found = style == ePictureStyle::ObjectFound;
            DrawObject(canvas, base, inset, border, found);
            fill = found ? Inverted(base) : base;
            x0 = y0 = inset + border;
            x1 = width - inset - border;
            y1 = height - inset - border;
            break;
        }
        case ePictureStyle::Frame: {
            const uint32_t edge = Darker(base, 60);
            if (window[2] > 0 && window[3] > 0) {
                // A wall round one window, clipped to the picture: its edge lines the outside and the
                // window; the label goes beside the window, never into it.
                const int wx0 = std::clamp(window[0], 0, width), wy0 = std::clamp(window[1], 0, height);
                const int wx1 = std::clamp(window[0] + window[2], 0, width);
                const int wy1 = std::clamp(window[1] + window[3], 0, height);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        if (x >= wx0 && x < wx1 && y >= wy0 && y < wy1) continue;
                        const bool outer = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                        const bool inner = x >= wx0 - 1 && x <= wx1 && y >= wy0 - 1 && y <= wy1;
                        canvas.Put(x, y, outer || inner ? edge : base);
                    }
                // The label's band: the largest of those above, below, left and right of the window.
                const int bands[4][4] = {{border, border, width - border, wy0 - 1},
                                         {border, wy1 + 1, width - border, height - border},
                                         {border, border, wx0 - 1, height - border},
                                         {wx1 + 1, border, width - border, height - border}};
                int best = 0, bestArea = -1;
                for (int b = 0; b < 4; ++b) {
                    const int area = std::max(0, bands[b][2] - bands[b][0]) * std::max(0, bands[b][3] - bands[b][1]);
                    if (area > bestArea) best = b, bestArea = area;
                }
                x0 = bands[best][0];
                y0 = bands[best][1];
                x1 = bands[best][2];
                y1 = bands[best][3];
                break;
            }
            // The label goes into the top band when the band can hold it.
            const int band = std::max(2, small / 6);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int d = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
                    if (d < band) canvas.Put(x, y, d == 0 || d == band - 1 ? edge : base);
                }
            x0 = band;
            y0 = 1;
            x1 = width - band;
            y1 = band - 1;
            break;
        }
        case ePictureStyle::Brush:
            DrawBrush(canvas);
            x1 = x0;  // no label: its ink would be strength
            break;
        case ePictureStyle::Glow:
            DrawGlow(canvas);
            x1 = x0;  // no label: it is drawn tinted and too small to read
            break;
        case ePictureStyle::ButtonNormal:
        case ePictureStyle::ButtonHover:
        case ePictureStyle::ButtonPressed: {
            const bool pressed = style == ePictureStyle::ButtonPressed;
            fill = style == ePictureStyle::ButtonHover ? Lighter(base, 40) : pressed ? Darker(base, 30) : base;
            DrawButton(canvas, fill, border, pressed);
            x0 = y0 = border + 1;
            x1 = width - border - 1;
            y1 = height - border - 1;
            shift = pressed ? std::max(1, border / 2) : 0;
            break;
        }
    }
    if (x1 > x0 && y1 > y0 && !unlabelled) {
        bool whole = true;
        std::vector<std::string> lines = LabelLines(label, x1 - x0 - 2, y1 - y0, kFont, &whole);
        int cx = 0, cy = 0, scale = 1;
        const bool clear = PlaceLabel(lines, x0, y0, x1, y1, keepClear, &cx, &cy, &scale);
        const Font* font = &kFont;
        // Too small for the whole label, or no place for it off the holes and marks: the small font,
        // where that holds it whole in a clear place, its lines as wide as they can be there (narrower
        // ones fit beside a hole or a mark).
        if ((!whole || !clear) && std::all_of(label.begin(), label.end(), HasSmallGlyph))
            for (int w = x1 - x0 - 2; w >= kSmallFont.width; w -= kSmallFont.advance) {
                bool smallWhole = true;
                std::vector<std::string> smallLines = LabelLines(label, w, y1 - y0, kSmallFont, &smallWhole);
                int sx = 0, sy = 0, ss = 1;
                if (smallWhole && PlaceLabel(smallLines, x0, y0, x1, y1, keepClear, &sx, &sy, &ss, kSmallFont)) {
                    lines = std::move(smallLines), cx = sx, cy = sy, scale = 1, font = &kSmallFont;
                    break;
                }
            }
        canvas.Label(lines, cx + shift, cy + shift, scale, TextColourOn(fill), x0, y0, x1, y1, *font);
    }
    return pixels;
}

// Whether the label fits the space at scale 1, every word whole on its line.
bool WholeLabel(const std::string& label, int width, int height, const Font& font = kFont) {
    if (width < font.advance || height < font.height) return false;
    const std::vector<std::string> lines = LabelLines(label, width, height, font);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && (lines[i].empty() || std::string("_-. ").find(lines[i].back()) == std::string::npos))
            return false;
        joined += lines[i];
    }
    return joined == label;
}

// Where the large font would break a word of the label and the small one keeps every word whole.
bool OnlyTheSmallFontKeepsItWhole(const std::string& label, int width, int height) {
    return !WholeLabel(label, width, height) && std::all_of(label.begin(), label.end(), HasSmallGlyph) &&
           WholeLabel(label, width, height, kSmallFont);
}

// A turned box: its fill and edge, its label upright in its middle.
// False when the label has no place wholly in the picture and off `keepClear`.
bool DrawTurnedMark(Canvas& canvas, const SampleMark& mark, const std::vector<SampleMark>& keepClear) {
    const SamplePixels& p = canvas.p;
    const double a = mark.turn * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    const double cx = mark.x + mark.width * 0.5, cy = mark.y + mark.height * 0.5;
    const double hw = mark.width * 0.5, hh = mark.height * 0.5;
    const double reach = std::sqrt(hw * hw + hh * hh) + 1.0;
    const double edge = std::min(mark.width, mark.height) >= 12 ? 2.0 : 1.0;
    for (int y = std::max(0, int(cy - reach)); y < std::min(p.height, int(cy + reach) + 1); ++y)
        for (int x = std::max(0, int(cx - reach)); x < std::min(p.width, int(cx + reach) + 1); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = std::fabs(dx * c + dy * s), v = std::fabs(-dx * s + dy * c);
            if (u > hw || v > hh) continue;
            canvas.Put(x, y, u > hw - edge || v > hh - edge ? kMarkEdge : kMarkFill);
        }
    // The label in the upright box that the turned one holds about its middle.
    if (mark.label.empty() || hw - edge < 3.0 || hh - edge < 2.0) return true;
    const double iw = hw - edge, ih = hh - edge, ac = std::fabs(c), as = std::fabs(s);
    const double k = std::min(iw / (iw * ac + ih * as), ih / (iw * as + ih * ac));
    double inW = k * iw, inH = k * ih;
    // A long strip turned far from upright holds little of that box's shape: the label then goes
    // into the widest upright box that holds it in the fewest lines, no word broken.
    if (!WholeLabel(mark.label, int(2 * inW) - 2, int(2 * inH))) {
        const double big = 1e9;
        for (int n = 1; n <= 8; ++n) {
            const double b = std::ceil((n * (kGlyphHeight + 2) - 2) / 2.0) + 1.0;
            const double a = std::min(ac > 1e-6 ? (iw - b * as) / ac : big, as > 1e-6 ? (ih - b * ac) / as : big);
            if (a < 3.0 || b * as > iw || b * ac > ih) break;
            if (WholeLabel(mark.label, int(2 * a) - 2, int(2 * b))) {
                inW = a;
                inH = b;
                break;
            }
        }
    }
    // A mark that runs on past the picture's edge (an area across two background tiles) is labelled
    // once, on the picture that holds its middle, the label slid along the mark's length until it
    // lies wholly in the picture.
    // Half-open, so a middle on the seam belongs to the picture on its right (or below) only.
    if (cx < 0.0 || cy < 0.0 || cx >= p.width || cy >= p.height) return true;
    double lcx = cx, lcy = cy;
    const bool tall = hh >= hw;
    const double dx = tall ? -s : c, dy = tall ? c : s;
    const double room = tall ? ih - (inW * as + inH * ac) : iw - (inW * ac + inH * as);
    auto fits = [&](double x, double y) {
        if (x - inW < 0.0 || y - inH < 0.0 || x + inW > p.width || y + inH > p.height) return false;
        for (const SampleMark& r : keepClear)
            if (x - inW < r.x + r.width && r.x < x + inW && y - inH < r.y + r.height && r.y < y + inH) return false;
        return true;
    };
    bool placed = fits(lcx, lcy);
    for (double t = 1.0; !placed && t <= room; t += 1.0)
        for (double way : {1.0, -1.0})
            if (fits(cx + way * t * dx, cy + way * t * dy)) {
                lcx = cx + way * t * dx;
                lcy = cy + way * t * dy;
                placed = true;
                break;
            }
    const int lx0 = std::max(0, int(lcx - inW)), lx1 = std::min(p.width, int(lcx + inW));
    const int ly0 = std::max(0, int(lcy - inH)), ly1 = std::min(p.height, int(lcy + inH));
    if (lx1 - lx0 < 5 || ly1 - ly0 < 3) return placed;
    const std::vector<std::string> lines = LabelLines(mark.label, lx1 - lx0 - 2, ly1 - ly0);
    const int scale = LabelScale(lines, lx1 - lx0 - 2, ly1 - ly0);
    canvas.Label(lines, (lx0 + lx1) / 2, (ly0 + ly1) / 2, scale, kMarkLabel, lx0, ly0, lx1, ly1);
    return placed;
}

// A filled box with an edge and its label, clipped to the picture; the label keeps off `keepClear`
// (the patches painted over the picture after the marks) where the mark has room beside them.
// False when the label has no such place.
bool DrawMark(Canvas& canvas, const SampleMark& mark, const std::vector<SampleMark>& keepClear) {
    if (mark.turn != 0.0) return DrawTurnedMark(canvas, mark, keepClear);
    const SamplePixels& p = canvas.p;
    const int x0 = std::max(0, mark.x), y0 = std::max(0, mark.y);
    const int x1 = std::min(p.width, mark.x + mark.width), y1 = std::min(p.height, mark.y + mark.height);
    if (x1 <= x0 || y1 <= y0) return true;
    const int edge = std::min(mark.width, mark.height) >= 12 ? 2 : 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool onEdge = x < mark.x + edge || y < mark.y + edge || x >= mark.x + mark.width - edge ||
                                y >= mark.y + mark.height - edge;
            canvas.Put(x, y, onEdge ? kMarkEdge : kMarkFill);
        }
    const int lx0 = x0 + edge, ly0 = y0 + edge, lx1 = x1 - edge, ly1 = y1 - edge;
    if (mark.label.empty() || lx1 - lx0 < 3 || ly1 - ly0 < 3) return true;
    // A mark that runs on into the picture beside this one (an area across two background tiles) is
    // labelled once, on the part that holds the greater share of it.
    if (2 * (x1 - x0) < mark.width || 2 * (y1 - y0) < mark.height) return true;
    std::string label = mark.label;
    const Font* font = &kFont;
    // An exit's mark ("to" and the place) too narrow for a word of its label, its area mostly past the
    // screen's edge: the small font, whose letters all read as capitals, where that keeps every word
    // whole.
    if (label.starts_with("to ")) {
        std::string small = label;
        for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (OnlyTheSmallFontKeepsItWhole(small, lx1 - lx0 - 2, ly1 - ly0)) label = small, font = &kSmallFont;
    }
    const std::vector<std::string> lines = LabelLines(label, lx1 - lx0 - 2, ly1 - ly0, *font);
    int cx = 0, cy = 0, scale = 1;
    const bool placed = PlaceLabel(lines, lx0, ly0, lx1, ly1, keepClear, &cx, &cy, &scale, *font, mark.atX, mark.atY);
    canvas.Label(lines, cx, cy, scale, kMarkLabel, lx0, ly0, lx1, ly1, *font);
    return placed;
}

// The width of the rim round a shaped picture's outline.
int ShapeRim(int width, int height) { return std::max(1, std::min(width, height) / 24); }

// Only the union of the boxes stays, its rim in the edge colour where the picture shows.
void Outline(Canvas& canvas, const std::vector<SampleMark>& boxes, uint32_t edge) {
    SamplePixels& p = canvas.p;
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < p.width && y < p.height &&
               std::any_of(boxes.begin(), boxes.end(), [&](const SampleMark& b) {
                   return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
               });
    };
    const int rim = ShapeRim(p.width, p.height);
    const SamplePixels was = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!inside(x, y)) {
                canvas.Put(x, y, kTransparent);
                continue;
            }
            if ((was.At(x, y) >> 24) == 0) continue;
            bool onRim = false;
            for (int d = 1; d <= rim && !onRim; ++d)
                onRim = !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d);
            if (onRim) canvas.Put(x, y, edge);
        }
}

// The picture's parts outside a shape's boxes, as rectangles cut along the boxes' edges; none when
// it has no shape.
std::vector<SampleMark> OutsideShape(const std::vector<SampleMark>& boxes, int width, int height) {
    std::vector<SampleMark> outside;
    if (boxes.empty()) return outside;
    std::vector<int> xs = {0, width}, ys = {0, height};
    const int rim = ShapeRim(width, height);
    for (const SampleMark& b : boxes) {
        xs.insert(xs.end(), {std::clamp(b.x, 0, width), std::clamp(b.x + b.width, 0, width)});
        ys.insert(ys.end(), {std::clamp(b.y, 0, height), std::clamp(b.y + b.height, 0, height)});
    }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    for (size_t j = 0; j + 1 < ys.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int x = xs[i], y = ys[j];
            const bool in = std::any_of(boxes.begin(), boxes.end(), [&](const SampleMark& b) {
                return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
            });
            // Off the rim drawn round the outline as well.
            if (!in) outside.push_back(SampleMark{x - rim, y - rim, xs[i + 1] - x + 2 * rim, ys[j + 1] - y + 2 * rim, "", 0.0});
        }
    return outside;
}

// A pale patch with the words in black at the largest scale that fits, clipped to the picture.
void DrawWriting(Canvas& canvas, const SampleMark& writing) {
    const SamplePixels& p = canvas.p;
    const int x0 = std::max(0, writing.x), y0 = std::max(0, writing.y);
    const int x1 = std::min(p.width, writing.x + writing.width), y1 = std::min(p.height, writing.y + writing.height);
    if (x1 <= x0 || y1 <= y0) return;
    if (!writing.bare)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) canvas.Put(x, y, kWritingPatch);
    // A pixel of patch all round keeps the words off the ink of what lies beside the patch.
    // Where the large font would break a word the small one writes the words whole, if it can.
    if (OnlyTheSmallFontKeepsItWhole(writing.label, x1 - x0 - 2, y1 - y0 - 2)) {
        const std::vector<std::string> lines = LabelLines(writing.label, x1 - x0 - 2, y1 - y0 - 2, kSmallFont);
        canvas.Label(lines, (x0 + x1) / 2, (y0 + y1) / 2, 1, 0xFF000000, x0 + 1, y0 + 1, x1 - 1, y1 - 1, kSmallFont);
        return;
    }
    if (x1 - x0 < 7 || y1 - y0 < 9) return;
    const std::vector<std::string> lines = LabelLines(writing.label, x1 - x0 - 2, y1 - y0 - 2);
    const int h = (int)lines.size() * (kGlyphHeight + 2) - 2;
    size_t longest = 1;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    const int scale = std::clamp(std::min((x1 - x0 - 2) / TextWidth((int)longest), (y1 - y0 - 2) / h), 1, kMaxLabelScale);
    canvas.Label(lines, (x0 + x1) / 2, (y0 + y1) / 2, scale, 0xFF000000, x0 + 1, y0 + 1, x1 - 1, y1 - 1);
}

}  // namespace

namespace {

// The source's rectangle scaled over the patch's, nearest pixel, its opaque pixels only.
void Patch(Canvas& canvas, const SamplePatch& patch, const SamplePixels& source) {
    if (patch.width <= 0 || patch.height <= 0 || source.argb.empty()) return;
    for (int y = 0; y < patch.height; ++y)
        for (int x = 0; x < patch.width; ++x) {
            const int sx = patch.sourceX + (2 * x + 1) * patch.sourceWidth / (2 * patch.width);
            const int sy = patch.sourceY + (2 * y + 1) * patch.sourceHeight / (2 * patch.height);
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
            const uint32_t c = source.At(sx, sy);
            if ((c >> 24) != 0xFF) continue;
            const int px = patch.x + x, py = patch.y + y;
            if (patch.alpha >= 1.0 || px < 0 || py < 0 || px >= canvas.p.width || py >= canvas.p.height) {
                canvas.Put(px, py, c);
                continue;
            }
            const uint32_t under = canvas.p.At(px, py);
            uint32_t mixed = under & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const double a = double((c >> shift) & 0xFF), b = double((under >> shift) & 0xFF);
                mixed |= uint32_t(std::lround(b + (a - b) * patch.alpha)) << shift;
            }
            canvas.Put(px, py, mixed);
        }
}

}  // namespace

SamplePixels MakeSamplePicture(const std::string& fileName, int width, int height, ePictureStyle style,
                               const PictureExtras& extras, const std::vector<const SamplePixels*>* patchSources,
                               std::string* trouble) {
    SamplePixels pixels;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return pixels;
    const int* pad = extras.pad;
    const int innerWidth = width - pad[0] - pad[2], innerHeight = height - pad[1] - pad[3];
    if (std::min({pad[0], pad[1], pad[2], pad[3]}) < 0 || innerWidth <= 0 || innerHeight <= 0) return pixels;
    const bool padded = pad[0] || pad[1] || pad[2] || pad[3];
    // The label keeps off the holes and marks over click areas and what the game draws over the
    // picture, and inside a shaped picture's outline.
    std::vector<SampleMark> keepClear;
    for (const auto* list : {&extras.clears, &extras.marks, &extras.overs})
        for (SampleMark r : *list) {
            r.x -= pad[0];
            r.y -= pad[1];
            keepClear.push_back(r);
        }
    for (SampleMark r : OutsideShape(extras.shape, width, height)) {
        r.x -= pad[0];
        r.y -= pad[1];
        keepClear.push_back(r);
    }
    const SamplePixels inner = DrawStyle(fileName, innerWidth, innerHeight, style, padded || extras.tight, extras.window,
                                         extras.unlabelled, extras.label, keepClear);
    if (!padded) {
        pixels = inner;
    } else {
        pixels.width = width;
        pixels.height = height;
        pixels.argb.assign((size_t)width * height, kTransparent);
        for (int y = 0; y < innerHeight; ++y)
            std::copy_n(&inner.argb[(size_t)y * innerWidth], innerWidth,
                        &pixels.argb[(size_t)(y + pad[1]) * width + pad[0]]);
    }
    Canvas canvas{pixels};
    if (!extras.shape.empty()) Outline(canvas, extras.shape, Darker(NameColour(PictureLabel(fileName)), 55));
    // Marks first: a hole lets a click area under the picture show through a mark as well.
    for (const SampleMark& writing : extras.writings) DrawWriting(canvas, writing);
    // The larger first: a small area inside a larger one (a target in an exit's area) keeps its mark in view.
    std::vector<const SampleMark*> marks;
    for (const SampleMark& mark : extras.marks) marks.push_back(&mark);
    std::stable_sort(marks.begin(), marks.end(), [](const SampleMark* a, const SampleMark* b) {
        return int64_t(a->width) * a->height > int64_t(b->width) * b->height;
    });
    std::vector<SampleMark> patched;
    for (const SamplePatch& patch : extras.patches)
        patched.push_back(SampleMark{patch.x, patch.y, patch.width, patch.height, "", 0.0});
    for (size_t i = 0; i < marks.size(); ++i) {
        // The smaller marks drawn inside this one (a spot inside a target's area) would hide its label.
        std::vector<SampleMark> keepClear = patched;
        const SampleMark& m = *marks[i];
        for (size_t j = i + 1; j < marks.size(); ++j) {
            const SampleMark& in = *marks[j];
            if (in.turn == 0.0 && m.turn == 0.0 && in.x >= m.x && in.y >= m.y && in.x + in.width <= m.x + m.width &&
                in.y + in.height <= m.y + m.height)
                keepClear.push_back(SampleMark{in.x, in.y, in.width, in.height, "", 0.0});
        }
        if (!DrawMark(canvas, *marks[i], keepClear) && trouble && trouble->empty())
            *trouble = "the label of mark \"" + marks[i]->label + "\" has no place wholly in " + fileName +
                       " and off its patches and the marks over it";
    }
    for (size_t i = 0; patchSources && i < extras.patches.size() && i < patchSources->size(); ++i)
        if ((*patchSources)[i]) Patch(canvas, extras.patches[i], *(*patchSources)[i]);
    for (const SampleMark& hole : extras.clears)
        for (int y = hole.y; y < hole.y + hole.height; ++y)
            for (int x = hole.x; x < hole.x + hole.width; ++x) canvas.Put(x, y, kTransparent);
    return pixels;
}

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& argb, int width, int height) {
    return Encode(argb, width, height, false, 0);
}

std::vector<uint8_t> EncodeJpg(const std::vector<uint32_t>& argb, int width, int height, int quality) {
    return Encode(argb, width, height, true, quality);
}

}  // namespace twtools

#pragma once
// What the sample pictures say, read from their pixels as a player reads them: the labels written in
// the tools' 5x7 font (a picture's name in black or white on its fill, a mark's in the marks' label
// colour) or, on a picture too small for that, in their 3x5 one, and the marks themselves, with the boxes they take. Nothing comes from the game's tables,
// ids or file names: a test that solves a puzzle by looking takes its answer from here and clicks
// where the text is drawn.
//
// Read: labels at scales 1 to 4 (the 3x5 font at 1) on pictures of any size, one line or several; PNG pixels exactly,
// JPG pixels (lossy) through thresholds near black and near white; textures as the game loaded them
// (16-bit ones too); the presented frame where pictures are drawn 1:1 on whole pixels, or a hair off
// (a column doubled between glyphs, or inside one at scale 2 and up, is followed). A turned mark's
// label is written upright, so it reads as any other; the mark's box is then the upright box round
// its pixels. Not read: text drawn scaled, filtered, turned or half transparent; the game's own
// fonts; a glyph with other ink of its colour a pixel from its cell; a line that runs on through a
// glyph cut by the edge of what is read; glyphs covered by something drawn over them (a line stops
// there and goes on as another line after them); marks in a JPG (their colours are not kept); marks
// too small to have a fill. A line of one bar reads as '-', an underscore too (alone, a bar does not
// show which row of its cell it is in).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9.h"

class cTexture;

namespace twtools {
struct SamplePixels;
}

namespace twtest {

// Pixels from the top-left corner of what was read (a picture, a texture, the frame).
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
    bool Contains(const PixelBox& other) const {
        return other.x >= x && other.y >= y && other.Right() <= Right() && other.Bottom() <= Bottom();
    }
    bool operator==(const PixelBox&) const = default;
};

// How a label is written: a picture's own in black or white (whichever shows on its fill), a mark's
// in the marks' label colour.
enum class eInk { Black, White, Mark };

struct TextLine {
    std::string text;  // the characters drawn, with the spaces between them
    PixelBox box;      // from the first character's cell to the last one's, the font's seven rows
    int scale = 1;     // pixels per font pixel
    eInk ink = eInk::Black;
    bool small = false;  // in the 3x5 font
};

// One label: lines of one ink and scale written one under the other about one middle.
struct TextLabel {
    // The lines joined; a line that ended in a space (which shows as a line set off to the left
    // of the others' middle) gets it back.
    std::string text;
    PixelBox box;  // round every line
    int scale = 1;
    eInk ink = eInk::Black;
    bool small = false;  // in the 3x5 font
    std::vector<TextLine> lines;
    bool OfMark() const { return ink == eInk::Mark; }
};

// A mark: its fill and edge, and the label written in it ("" when it is too small for one).
struct PictureMark {
    PixelBox box;         // round its pixels (a turned mark's upright box)
    bool turned = false;  // its pixels do not fill that box
    std::string label;
    PixelBox labelBox;
    int scale = 0;
};

struct PictureText {
    std::vector<TextLabel> labels;  // every label, marks' ones too, from the top down
    std::vector<PictureMark> marks;

    // The first label with exactly this text; null when none reads so.
    const TextLabel* Find(const std::string& text) const;
    // The first mark whose label reads so; null when none.
    const PictureMark* FindMark(const std::string& label) const;
    // The texts of the labels, in order.
    std::vector<std::string> Texts() const;
    // Everything read as one line per label and mark, for failure messages.
    std::string Describe() const;
};

// ARGB rows (0xAARRGGBB) with `stride` words from one row to the next. Transparent pixels (alpha
// below half) hold no text; `opaque` reads every pixel as opaque (a frame's alpha means nothing).
PictureText ReadPictureText(const uint32_t* argb, int width, int height, int stride, bool opaque = false);
PictureText ReadPictureText(const twtools::SamplePixels& pixels);
// Only what lies wholly inside `area` (cut to the pixels); boxes stay in the pixels' coordinates.
PictureText ReadPictureText(const twtools::SamplePixels& pixels, const PixelBox& area, bool opaque = false);

// A texture's texels as the game loaded them; nothing when it has no texture.
PictureText ReadTextureText(IDirect3DTexture9* texture);
PictureText ReadTextureText(cTexture* texture);

// The frame as the device holds it now (after Present, the presented one), in back-buffer pixels;
// the whole frame when `area` has no width. Pictures drawn 1:1 on whole pixels read as they are (a
// column doubled or dropped now and then, as a picture a hair off 1:1 shows, is followed); drawn
// scaled or filtered they mostly do not: read the pictures the frame shows instead (ShownPictures.h).
PictureText ReadFrameText(IDirect3DDevice9* device, const PixelBox& area = {});

}  // namespace twtest

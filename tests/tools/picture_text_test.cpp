// The placeholder pictures' labels and marks read back from their pixels: generated pictures of many
// names, sizes and styles, PNG and JPG files decoded as the game decodes them, textures, frames, and
// the main menu of the sample data set as a player sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/MainMenuIds.h"
#include "platform/d3d_internal_testing.h"
#include "playthrough/SampleDataPlayTest.h"
#include "support/ClickAreas.h"
#include "support/HeadlessScreen.h"
#include "support/PictureText.h"
#include "support/ProcessReset.h"
#include "support/ShownPictures.h"
#include "tools/lib/BitmapFont3x5.h"
#include "tools/lib/BitmapFont5x7.h"
#include "tools/lib/SamplePicture.h"

namespace {

using twtest::eInk;
using twtest::PictureText;
using twtest::PixelBox;
using twtest::ReadPictureText;
using twtools::ePictureStyle;
using twtools::MakeSamplePicture;
using twtools::SampleMark;
using twtools::SamplePixels;

const char* const kInkNames[] = {"black", "white", "mark"};

// The exact colour each ink is written in.
uint32_t InkColour(eInk ink) {
    return ink == eInk::Black ? 0xFF000000u : ink == eInk::White ? 0xFFFFFFFFu : twtools::kMarkLabel;
}

// What was read, drawn again where it was read: each font pixel of each line is the ink's colour in
// the picture, and no other pixel of the line's cells is (a wrong scale, place or letter shows).
void ExpectDrawnAsRead(const SamplePixels& p, const twtest::TextLabel& label) {
    for (const twtest::TextLine& line : label.lines) {
        const int s = line.scale;
        const int width = line.small ? twtools::kSmallGlyphWidth : twtools::kGlyphWidth;
        const int height = line.small ? twtools::kSmallGlyphHeight : twtools::kGlyphHeight;
        const int advance = line.small ? twtools::kSmallGlyphAdvance : twtools::kGlyphAdvance;
        auto pixel = line.small ? twtools::SmallGlyphPixel : twtools::GlyphPixel;
        ASSERT_EQ(line.box.width, (int(line.text.size()) * advance - 1) * s) << line.text;
        ASSERT_EQ(line.box.height, height * s) << line.text;
        int wrong = 0;
        for (int y = line.box.y; y < line.box.Bottom(); ++y)
            for (int x = line.box.x; x < line.box.Right(); ++x) {
                const int cell = (x - line.box.x) / (advance * s);
                const int gx = (x - line.box.x) / s - cell * advance, gy = (y - line.box.y) / s;
                const bool font = gx < width && pixel(line.text[size_t(cell)], gx, gy);
                wrong += font != (p.At(x, y) == InkColour(line.ink));
            }
        EXPECT_EQ(wrong, 0) << "\"" << line.text << "\" at " << line.box.x << "," << line.box.y << " scale " << s;
    }
}

// The file as the game decodes it.
SamplePixels Decode(const std::vector<uint8_t>& bytes, IDirect3DDevice9* device, D3DFORMAT format = D3DFMT_A8R8G8B8,
                    IDirect3DTexture9** keep = nullptr) {
    SamplePixels p;
    IDirect3DTexture9* texture = nullptr;
    if (D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT_NONPOW2,
                                            D3DX_DEFAULT_NONPOW2, 1, 0, format, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                            D3DX_DEFAULT, 0, nullptr, nullptr, &texture) != D3D_OK)
        return p;
    platform::d3dtest::ReadTexturePixels(texture, p.argb, p.width, p.height);
    if (keep) *keep = texture;
    else texture->Release();
    return p;
}

// The tests that decode or draw open a screen of their own, closed before the process is put back.
class PictureTextTest : public twtest::CleanProcessTest {};

// ---------------------------------------------------------------------------------------------
// Labels

struct LabelCase {
    const char* file;
    int width;
    int height;
    ePictureStyle style;
    std::vector<std::string> lines;  // as the picture breaks its label
    eInk ink;
    int scale;
};

const LabelCase kLabels[] = {
    {"data/pak/room/blue_vase.png", 256, 128, ePictureStyle::Background, {"blue_vase"}, eInk::White, 4},
    {"data/mainmenu/options0.png", 128, 64, ePictureStyle::ButtonNormal, {"options0"}, eInk::Black, 2},
    {"data/mainmenu/options1.png", 128, 64, ePictureStyle::ButtonHover, {"options1"}, eInk::Black, 2},
    {"data/mainmenu/options2.png", 128, 64, ePictureStyle::ButtonPressed, {"options2"}, eInk::White, 2},
    {"data/mainmenu/quit0.png", 64, 64, ePictureStyle::ButtonNormal, {"quit0"}, eInk::Black, 1},
    {"data/mainmenu/yes0.png", 256, 64, ePictureStyle::ButtonNormal, {"yes0"}, eInk::White, 2},
    {"data/a/lamp.png", 90, 70, ePictureStyle::Object, {"lamp"}, eInk::Black, 2},
    {"data/a/lamp.png", 90, 70, ePictureStyle::ObjectFound, {"lamp"}, eInk::Black, 2},
    {"data/a/violet.png", 128, 64, ePictureStyle::Object, {"violet"}, eInk::White, 2},
    {"data/a/deep_blue.png", 128, 64, ePictureStyle::Background, {"deep_blue"}, eInk::White, 2},
    {"data/chapter1/game1/back0.png", 1024, 1024, ePictureStyle::Background, {"back0"}, eInk::Black, 4},
    {"a/the_long_name_of_a_thing.png", 64, 64, ePictureStyle::Object, {"the_", "long_", "name_", "of_a_", "thing"},
     eInk::Black, 1},
    {"a/menu.back-left.png", 48, 64, ePictureStyle::Background, {"menu.", "back-", "left"}, eInk::White, 1},
    {"a/0.png", 32, 32, ePictureStyle::Background, {"0"}, eInk::Black, 1},
    {"a/frame_top.png", 256, 128, ePictureStyle::Frame, {"frame_top"}, eInk::Black, 1},
    {"a/c1img.png", 40, 20, ePictureStyle::Background, {"c1img"}, eInk::Black, 1},
};

TEST(PictureText, ReadsEveryPicturesLabelWithItsLinesScaleAndInk) {
    for (const LabelCase& c : kLabels) {
        const SamplePixels p = MakeSamplePicture(c.file, c.width, c.height, c.style);
        const PictureText read = ReadPictureText(p);
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(int(c.style)) + "\n" + read.Describe());
        ASSERT_EQ(read.labels.size(), 1u);
        const twtest::TextLabel& label = read.labels[0];
        std::string joined;
        std::vector<std::string> lines;
        for (const twtest::TextLine& line : label.lines) lines.push_back(line.text), joined += line.text;
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(label.text, joined);
        EXPECT_STREQ(kInkNames[int(label.ink)], kInkNames[int(c.ink)]);
        EXPECT_EQ(label.scale, c.scale);
        EXPECT_TRUE(read.marks.empty());
        ExpectDrawnAsRead(p, label);
    }
}

// A picture whose box is too small for its whole label in the 5x7 font (or whose holes leave no room
// for it) writes it in the 3x5 one, whole, where that holds it; and one too small even for that, or
// whose label the small font lacks, keeps the 5x7 font as before.
struct SmallCase {
    const char* label;
    int width;
    int height;
    std::vector<int> pad;  // left, top, right, bottom
    std::vector<int> hole;  // x, y, width, height; none when empty
    std::vector<std::string> lines;
    bool small;
};
const SmallCase kSmallLabels[] = {
    {"medal", 32, 32, {0, 2, 17, 5}, {}, {"med", "al"}, true},
    {"strawberry", 64, 64, {23, 30, 16, 8}, {}, {"straw", "berry"}, true},
    {"earthworm", 32, 32, {0, 0, 13, 6}, {}, {"eart", "hwor", "m"}, true},
    {"eye", 16, 16, {0, 0, 1, 2}, {}, {"eye"}, true},
    // Room for the 5x7 label but for the hole over most of the box: the small one keeps off the hole.
    {"rope", 64, 32, {}, {0, 0, 38, 32}, {"rope"}, true},
    // Beside a hole over half the box: lines narrow enough for the half left.
    {"purse", 32, 32, {0, 9, 1, 6}, {0, 0, 16, 32}, {"pur", "se"}, true},
    // Room enough in 5x7: unchanged.
    {"lamp", 64, 64, {}, {}, {"lamp"}, false},
    // The small font lacks '_': the 5x7 one, cut to the lines the box holds.
    {"a_b_c_d_e", 32, 32, {0, 0, 14, 14}, {}, {"a_", "b_"}, false},
};

TEST(PictureText, LabelsTooLargeForTheirBoxAreWrittenAndReadInTheSmallFont) {
    for (const SmallCase& c : kSmallLabels) {
        twtools::PictureExtras extras;
        extras.label = c.label;
        for (size_t i = 0; i < c.pad.size(); ++i) extras.pad[i] = c.pad[i];
        if (!c.hole.empty()) extras.clears.push_back(SampleMark{c.hole[0], c.hole[1], c.hole[2], c.hole[3], "", 0.0});
        const SamplePixels p = MakeSamplePicture("data/x/thing.png", c.width, c.height, ePictureStyle::Object, extras);
        const PictureText read = ReadPictureText(p);
        SCOPED_TRACE(std::string(c.label) + "\n" + read.Describe());
        ASSERT_EQ(read.labels.size(), 1u);
        const twtest::TextLabel& label = read.labels[0];
        std::vector<std::string> lines;
        for (const twtest::TextLine& line : label.lines) lines.push_back(line.text);
        if (c.small) {
            EXPECT_EQ(label.text, c.label);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(label.small, c.small);
        if (c.small) {
            EXPECT_EQ(label.scale, 1);
        }
        // Inside the shape's box, off the hole.
        const PixelBox shape{c.pad.empty() ? 0 : c.pad[0], c.pad.empty() ? 0 : c.pad[1],
                             c.width - (c.pad.empty() ? 0 : c.pad[0] + c.pad[2]),
                             c.height - (c.pad.empty() ? 0 : c.pad[1] + c.pad[3])};
        EXPECT_TRUE(shape.Contains(label.box));
        if (!c.hole.empty()) {
            const PixelBox hole{c.hole[0], c.hole[1], c.hole[2], c.hole[3]};
            EXPECT_TRUE(label.box.x >= hole.Right() || label.box.y >= hole.Bottom());
        }
        ExpectDrawnAsRead(p, label);
    }
}

// The small font reads only ink the 5x7 one leaves: pieces of 5x7 glyphs (dots, bars) beside a small
// label read as nothing more, and the two labels read apart.
// A label of the large font cut by a hole (or a picture's edge over it) leaves glyphs with only their
// left columns showing; such a piece can have a small glyph's shape ("c"), but it is no small label.
TEST(PictureText, ALargeLabelCutByAHoleLeavesNoSmallLabel) {
    for (const std::string& word : {std::string("c"), std::string("Led"), std::string("Ledge"), std::string("cc")}) {
        const int x0 = 10, y0 = 10, width = 60, height = 30;
        for (int cut = 1; cut <= twtools::kGlyphWidth; ++cut)
            for (uint32_t hole : {0x00000000u, 0xFF40A040u}) {
                SamplePixels p{width, height, std::vector<uint32_t>(size_t(width * height), 0xFFA0A0A0u)};
                for (size_t i = 0; i < word.size(); ++i)
                    for (int y = 0; y < twtools::kGlyphHeight; ++y)
                        for (int x = 0; x < twtools::kGlyphWidth; ++x)
                            if (twtools::GlyphPixel(word[i], x, y))
                                p.argb[size_t((y0 + y) * width + x0 + int(i) * twtools::kGlyphAdvance + x)] = 0xFF000000u;
                // The hole from `cut` columns into the last glyph on.
                const int from = x0 + int(word.size() - 1) * twtools::kGlyphAdvance + cut;
                for (int y = 0; y < height; ++y)
                    for (int x = from; x < width; ++x) p.argb[size_t(y * width + x)] = hole;
                const PictureText read = ReadPictureText(p);
                for (const twtest::TextLabel& l : read.labels)
                    EXPECT_FALSE(l.small) << word << " cut after " << cut << " columns\n" << read.Describe();
            }
    }
}

TEST(PictureText, TheSmallFontReadsBesideTheLargeOne) {
    twtools::PictureExtras extras;
    extras.writings.push_back(SampleMark{4, 4, 80, 12, "a.b-c:i", 0.0});
    const SamplePixels big = MakeSamplePicture("data/x/wall.png", 128, 64, ePictureStyle::Background, extras);
    const PictureText bigRead = ReadPictureText(big);
    EXPECT_NE(bigRead.Find("a.b-c:i"), nullptr) << bigRead.Describe();
    for (const twtest::TextLabel& l : bigRead.labels) EXPECT_FALSE(l.small) << bigRead.Describe();
    twtools::PictureExtras tiny;
    tiny.label = "knot";
    tiny.pad[2] = 18;
    tiny.pad[3] = 16;
    const SamplePixels small = MakeSamplePicture("data/x/knot.png", 32, 32, ePictureStyle::Object, tiny);
    // Side by side in one picture.
    SamplePixels both;
    both.width = big.width + small.width;
    both.height = big.height;
    both.argb.assign(size_t(both.width) * both.height, 0);
    for (int y = 0; y < both.height; ++y)
        for (int x = 0; x < both.width; ++x)
            both.argb[size_t(y) * both.width + x] =
                x < big.width ? big.At(x, y) : y < small.height ? small.At(x - big.width, y) : 0u;
    const PictureText read = ReadPictureText(both);
    SCOPED_TRACE(read.Describe());
    ASSERT_NE(read.Find("knot"), nullptr);
    EXPECT_TRUE(read.Find("knot")->small);
    ASSERT_NE(read.Find("a.b-c:i"), nullptr);
    EXPECT_EQ(read.labels.size(), bigRead.labels.size() + 1);
}

// A patch painted over a mark's middle (a piece of a picture drawn over the ground, copied onto it)
// leaves the mark's label whole: the label goes where the mark has room beside the patch.
TEST(PictureText, AMarksLabelKeepsOffAPatchPaintedOverIt) {
    const SamplePixels source = MakeSamplePicture("data/x/piece.png", 64, 64, ePictureStyle::Object);
    twtools::PictureExtras extras;
    extras.marks.push_back(SampleMark{129, 234, 94, 76, "click", 0.0});
    extras.patches.push_back(twtools::SamplePatch{154, 254, 46, 36, "data/x/piece.png", 1, 0, 46, 36});
    const std::vector<const SamplePixels*> sources{&source};
    const SamplePixels p =
        MakeSamplePicture("data/x/ground.png", 512, 512, ePictureStyle::Background, extras, &sources);
    const PictureText read = ReadPictureText(p);
    SCOPED_TRACE(read.Describe());
    const twtest::PictureMark* mark = read.FindMark("click");
    ASSERT_NE(mark, nullptr);
    const PixelBox patch{154, 254, 46, 36};
    EXPECT_TRUE(mark->labelBox.Bottom() <= patch.y || mark->labelBox.y >= patch.Bottom() ||
                mark->labelBox.Right() <= patch.x || mark->labelBox.x >= patch.Right());
}

// A spot inside a larger area (an instrument played in the middle of the place its strings go) has
// its mark drawn over the larger one's: both labels read whole, the larger one beside the smaller
// mark.
TEST(PictureText, ALargerMarksLabelKeepsOffTheSmallerMarkInsideIt) {
    twtools::PictureExtras extras;
    extras.marks.push_back(SampleMark{20, 20, 88, 104, "Instrument", 0.0});
    extras.marks.push_back(SampleMark{54, 50, 37, 47, "play", 0.0});
    const SamplePixels p = MakeSamplePicture("data/x/ground.png", 128, 128, ePictureStyle::Background, extras);
    const PictureText read = ReadPictureText(p);
    SCOPED_TRACE(read.Describe());
    const twtest::PictureMark* play = read.FindMark("play");
    const twtest::PictureMark* instrument = read.FindMark("Instrument");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(instrument, nullptr);
    EXPECT_TRUE(instrument->labelBox.Bottom() <= play->box.y || instrument->labelBox.y >= play->box.Bottom() ||
                instrument->labelBox.Right() <= play->box.x || instrument->labelBox.x >= play->box.Right());
}

// A picture given a label shows that text, as large as it fits, and no trace of its file's name; its
// colour still follows the name, so two pictures with one label stay apart.
TEST(PictureText, AGivenLabelIsWrittenInPlaceOfTheFilesName) {
    twtools::PictureExtras extras;
    extras.label = "[N]";
    const SamplePixels p = MakeSamplePicture("data/x/3mecha5.png", 64, 128, ePictureStyle::Object, extras);
    const PictureText read = ReadPictureText(p);
    SCOPED_TRACE(read.Describe());
    ASSERT_EQ(read.labels.size(), 1u);
    EXPECT_EQ(read.labels[0].text, "[N]");
    EXPECT_EQ(read.labels[0].scale, 2);
    ExpectDrawnAsRead(p, read.labels[0]);
    EXPECT_EQ(p.At(12, 20), twtools::NameColour("3mecha5"));
    extras.label = "A";
    const SamplePixels big = MakeSamplePicture("data/x/0mecha0.png", 64, 128, ePictureStyle::Object, extras);
    EXPECT_EQ(ReadPictureText(big).Texts(), std::vector<std::string>{"A"});
    EXPECT_EQ(ReadPictureText(big).labels[0].scale, 4);
    EXPECT_NE(big.At(12, 20), p.At(12, 20));
}

// Every character the font has, in marks of a picture: the whole table reads back, each glyph as
// itself, across line breaks after '_', '-', '.' and ' '.
TEST(PictureText, ReadsEveryCharacterOfTheFont) {
    std::string all;
    for (int c = ' ' + 1; c <= '~'; ++c) all += char(c);
    twtools::PictureExtras extras;
    for (size_t i = 0; i < all.size(); i += 16)
        extras.marks.push_back(SampleMark{8, 8 + int(i / 16) * 40, 496, 36, all.substr(i, 16), 0.0});
    extras.marks.push_back(SampleMark{8, 260, 496, 36, "to Chapter 1, scene 5", 0.0});
    const SamplePixels p = MakeSamplePicture("a/glyphs.png", 512, 320, ePictureStyle::Background, extras);
    const PictureText read = ReadPictureText(p);
    ASSERT_EQ(read.marks.size(), extras.marks.size()) << read.Describe();
    for (size_t i = 0; i < extras.marks.size(); ++i) {
        const SampleMark& made = extras.marks[i];
        EXPECT_EQ(read.marks[i].label, made.label);
        EXPECT_EQ(read.marks[i].box, (PixelBox{made.x, made.y, made.width, made.height}));
        EXPECT_FALSE(read.marks[i].turned);
    }
    for (const twtest::TextLabel& label : read.labels) ExpectDrawnAsRead(p, label);
}

// A label with one font pixel slipped to the place beside it, as the eye slips on a small label:
// each glyph then reads as itself or as nothing, never as another character ("idol2" as "ido12").
// (What is left of a glyph broken so may have a shape of the small font; that is no look-alike.)
TEST(PictureText, ALabelWithAPixelSlippedReadsAsItselfOrNotAtAll) {
    struct Case {
        const char* file;
        int width, height;
        const char* label;
    };
    const Case cases[] = {
        {"data/chapter2/game4/idol2c.png", 64, 128, "idol2"},
        {"data/chapter2/game4/idol10c.png", 64, 128, "idol10"},
        {"data/chapter2/game4/skull1c.png", 64, 64, "skull1c"},
    };
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Case& c : cases) {
        twtools::PictureExtras extras;
        extras.label = c.label;
        const SamplePixels p = MakeSamplePicture(c.file, c.width, c.height, ePictureStyle::Object, extras);
        const PictureText read = ReadPictureText(p);
        ASSERT_EQ(read.Texts(), std::vector<std::string>{c.label}) << read.Describe();
        ASSERT_EQ(read.labels[0].lines.size(), 1u) << c.label;
        const twtest::TextLine& line = read.labels[0].lines[0];
        ASSERT_FALSE(line.small) << c.label;
        const int s = line.scale;
        const uint32_t ink = InkColour(line.ink);
        // The top-left picture pixel of font pixel (gx, gy) in the i-th cell, and that font pixel painted.
        auto left = [&](size_t i, int gx) { return line.box.x + (int(i) * twtools::kGlyphAdvance + gx) * s; };
        auto paint = [&](SamplePixels& into, size_t i, int gx, int gy, uint32_t colour) {
            for (int y = line.box.y + gy * s; y < line.box.y + (gy + 1) * s; ++y)
                for (int x = left(i, gx); x < left(i, gx) + s; ++x) into.argb[size_t(y * into.width + x)] = colour;
        };
        for (size_t i = 0; i < line.text.size(); ++i) {
            const char glyph = line.text[i];
            for (int gy = 0; gy < twtools::kGlyphHeight; ++gy)
                for (int gx = 0; gx < twtools::kGlyphWidth; ++gx)
                    for (const auto& [dx, dy] : steps) {
                        const int tx = gx + dx, ty = gy + dy;
                        if (!twtools::GlyphPixel(glyph, gx, gy) || tx < 0 || ty < 0 || tx >= twtools::kGlyphWidth ||
                            ty >= twtools::kGlyphHeight || twtools::GlyphPixel(glyph, tx, ty))
                            continue;
                        SamplePixels slipped = p;
                        paint(slipped, i, gx, gy, p.At(left(i, tx), line.box.y + ty * s));
                        paint(slipped, i, tx, ty, ink);
                        for (const twtest::TextLabel& piece : ReadPictureText(slipped).labels)
                            if (!piece.small) {
                                EXPECT_NE(std::string(c.label).find(piece.text), std::string::npos)
                                    << "'" << glyph << "' of \"" << c.label << "\" with its pixel " << gx << "," << gy
                                    << " slipped to " << tx << "," << ty << " reads \"" << piece.text << "\"";
                            }
                    }
        }
    }
}

TEST_F(PictureTextTest, JpgLabelsReadAsThePngOnes) {
    twtest::cHeadlessScreen screen;
    ASSERT_TRUE(screen.Open());
    struct Case {
        const char* file;
        int width, height;
    };
    for (const Case& c : {Case{"scenes/harbour.jpg", 200, 150}, Case{"data/chapter1/game1/back0.jpg", 1024, 1024},
                          Case{"a/blue_vase.jpg", 256, 128}, Case{"a/c1img.jpg", 40, 20}, Case{"a/plum.jpg", 128, 64},
                          Case{"a/menu.back-left.jpg", 48, 64}, Case{"a/0.jpg", 32, 32}}) {
        const SamplePixels made = MakeSamplePicture(c.file, c.width, c.height, ePictureStyle::Background);
        const SamplePixels jpg = Decode(twtools::EncodeJpg(made), screen.GetDevice());
        ASSERT_EQ(jpg.width, c.width) << c.file;
        const PictureText png = ReadPictureText(made), read = ReadPictureText(jpg);
        ASSERT_EQ(read.labels.size(), 1u) << c.file << "\n" << read.Describe();
        EXPECT_EQ(read.labels[0].text, twtools::PictureLabel(c.file));
        EXPECT_EQ(read.labels[0].box, png.labels[0].box) << c.file;
        EXPECT_EQ(read.labels[0].ink, png.labels[0].ink) << c.file;
    }
}

TEST_F(PictureTextTest, PngFilesAndTexturesOfEitherFormatReadAsTheirPixels) {
    twtest::cHeadlessScreen screen;
    ASSERT_TRUE(screen.Open());
    twtools::PictureExtras extras;
    extras.marks.push_back(SampleMark{20, 86, 200, 36, "Given letter", 0.0});
    const SamplePixels made = MakeSamplePicture("data/a/letter_box.png", 256, 128, ePictureStyle::Background, extras);
    const PictureText expected = ReadPictureText(made);
    ASSERT_EQ(expected.Texts(), (std::vector<std::string>{"letter_box", "Given letter"})) << expected.Describe();
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
        IDirect3DTexture9* texture = nullptr;
        Decode(twtools::EncodePng(made), screen.GetDevice(), format, &texture);
        ASSERT_NE(texture, nullptr);
        const PictureText read = twtest::ReadTextureText(texture);
        texture->Release();
        EXPECT_EQ(read.Describe(), expected.Describe()) << "format " << int(format);
    }
}

TEST(PictureText, ReadsMarksUprightTurnedAndOneInsideAnother) {
    twtools::PictureExtras extras;
    extras.marks = {SampleMark{290, 141, 139, 215, "to Chapter 1, scene 4", 0.0},
                    SampleMark{160, 179, 39, 171, "click", -14.3},
                    SampleMark{320, 290, 60, 40, "Bees", 0.0},  // inside the first one
                    SampleMark{470, 20, 80, 40, "Chest", 0.0},  // cut by the picture's edge
                    SampleMark{20, 20, 8, 8, "", 0.0},          // too small for a label
                    SampleMark{440, 380, 64, 90, "to Chapter 1, scene 5", 0.0}};  // its label broken at spaces
    const SamplePixels p = MakeSamplePicture("data/chapter1/game1/back0.png", 512, 512, ePictureStyle::Background, extras);
    const PictureText read = ReadPictureText(p);
    SCOPED_TRACE(read.Describe());
    ASSERT_EQ(read.marks.size(), 6u);

    const twtest::PictureMark* exit = read.FindMark("to Chapter 1, scene 4");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->box, (PixelBox{290, 141, 139, 215}));
    EXPECT_FALSE(exit->turned);
    EXPECT_TRUE(exit->box.Contains(exit->labelBox));

    const twtest::PictureMark* turned = read.FindMark("click");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->turned);
    // The turned box's middle is the mark's middle; its upright box holds the turned corners.
    EXPECT_NEAR(turned->box.x + turned->box.width / 2.0, 160 + 39 / 2.0, 1.0);
    EXPECT_NEAR(turned->box.y + turned->box.height / 2.0, 179 + 171 / 2.0, 1.0);
    EXPECT_GT(turned->box.width, 39 + 30);

    const twtest::PictureMark* inner = read.FindMark("Bees");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->box, (PixelBox{320, 290, 60, 40}));

    const twtest::PictureMark* cut = read.FindMark("Chest");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->box, (PixelBox{470, 20, 42, 40}));

    // Lines that ended in a space stand half a cell left of the last one: the spaces come back.
    const twtest::PictureMark* narrow = read.FindMark("to Chapter 1, scene 5");
    ASSERT_NE(narrow, nullptr);
    const twtest::TextLabel* lines = read.Find("to Chapter 1, scene 5");
    ASSERT_NE(lines, nullptr);
    EXPECT_GT(lines->lines.size(), 2u);
    EXPECT_EQ(lines->box, narrow->labelBox);

    const twtest::PictureMark* small = read.FindMark("");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->box, (PixelBox{20, 20, 8, 8}));

    // The picture's own label is read beside the marks' ones, whole: it keeps off the marks.
    EXPECT_NE(read.Find("back0"), nullptr);
    for (const twtest::TextLabel& label : read.labels) ExpectDrawnAsRead(p, label);
}

// An area across two background tiles: each tile carries its part of the mark, and the label is
// written once, on the part that holds the greater share, never squeezed into the narrow one.
TEST(PictureText, AMarkAcrossTwoTilesIsLabelledOnceOnItsGreaterPart) {
    twtools::PictureExtras left, right;
    left.marks = {SampleMark{220, 319, 120, 151, "to Chapter 2, scene 4", 0.0}};
    right.marks = {SampleMark{-36, 319, 120, 151, "to Chapter 2, scene 4", 0.0}};
    const PictureText narrow = ReadPictureText(MakeSamplePicture("data/chapter2/ift/back1.png", 256, 512, ePictureStyle::Background, left));
    const PictureText wide = ReadPictureText(MakeSamplePicture("data/chapter2/ift/back0.png", 512, 512, ePictureStyle::Background, right));
    ASSERT_EQ(narrow.marks.size(), 1u) << narrow.Describe();
    EXPECT_EQ(narrow.marks[0].box, (PixelBox{220, 319, 36, 151}));
    EXPECT_EQ(narrow.marks[0].label, "") << narrow.Describe();
    ASSERT_NE(wide.FindMark("to Chapter 2, scene 4"), nullptr) << wide.Describe();
    EXPECT_EQ(wide.FindMark("to Chapter 2, scene 4")->box, (PixelBox{0, 319, 84, 151}));
}

// A long strip turned far from upright: its label goes whole into the widest upright box the strip
// holds, no word broken; across two tiles, once, on the tile that holds the strip's middle, slid along
// the strip until it lies wholly in that tile.
TEST(PictureText, ALongTurnedMarkIsLabelledWholeOnceEvenAcrossTwoTiles) {
    twtools::PictureExtras left, right;
    left.marks = {SampleMark{220, 166, 52, 223, "to Chapter 5, the pictures", -68.8}};
    right.marks = {SampleMark{-36, 166, 52, 223, "to Chapter 5, the pictures", -68.8},
                   SampleMark{96, 161, 72, 151, "to Chapter 5, scene 4", -34.4}};
    const PictureText holding = ReadPictureText(MakeSamplePicture("data/chapter5/iss/back1.png", 256, 512, ePictureStyle::Background, left));
    const PictureText beside = ReadPictureText(MakeSamplePicture("data/chapter5/iss/back0.png", 512, 512, ePictureStyle::Background, right));
    const twtest::PictureMark* pictures = holding.FindMark("to Chapter 5, the pictures");
    ASSERT_NE(pictures, nullptr) << holding.Describe();
    EXPECT_TRUE(pictures->turned);
    EXPECT_LE(pictures->labelBox.Right(), 256);
    EXPECT_EQ(beside.FindMark("to Chapter 5, the pictures"), nullptr) << beside.Describe();
    const twtest::PictureMark* scene = beside.FindMark("to Chapter 5, scene 4");
    ASSERT_NE(scene, nullptr) << beside.Describe();
    EXPECT_TRUE(scene->box.Contains(scene->labelBox));
    size_t labels = 0;
    for (const twtest::TextLabel& label : beside.labels) labels += label.OfMark();
    EXPECT_EQ(labels, 1u) << beside.Describe();
    // A middle exactly on the seam belongs to one tile: the one it starts.
    left.marks = {SampleMark{700, 100, 200, 60, "seam", 10.0}};
    right.marks = {SampleMark{-100, 100, 200, 60, "seam", 10.0}};
    const PictureText seamLeft = ReadPictureText(MakeSamplePicture("data/a/back0.png", 800, 300, ePictureStyle::Background, left));
    const PictureText seamRight = ReadPictureText(MakeSamplePicture("data/a/back1.png", 800, 300, ePictureStyle::Background, right));
    EXPECT_EQ(seamLeft.FindMark("seam"), nullptr) << seamLeft.Describe();
    EXPECT_NE(seamRight.FindMark("seam"), nullptr) << seamRight.Describe();
}

TEST(PictureText, APictureWithoutALabelReadsNothing) {
    SamplePixels solid{64, 48, std::vector<uint32_t>(64 * 48, 0xFF336699u)};
    SamplePixels clear{64, 48, std::vector<uint32_t>(64 * 48, 0u)};
    SamplePixels black{64, 48, std::vector<uint32_t>(64 * 48, 0xFF000000u)};
    for (const SamplePixels& p : {solid, clear, black, MakeSamplePicture("data/a/", 128, 64, ePictureStyle::Background),
                                  MakeSamplePicture("data/a/", 128, 64, ePictureStyle::ButtonPressed),
                                  MakeSamplePicture("data/a/", 64, 64, ePictureStyle::Frame)}) {
        const PictureText read = ReadPictureText(p);
        EXPECT_TRUE(read.labels.empty() && read.marks.empty()) << read.Describe();
    }
    EXPECT_TRUE(ReadPictureText(SamplePixels{}).labels.empty());
}

// A glyph's shape with other ink of its colour a pixel from its cell is part of something else (a
// drawing, another font's text): it is no label. Two pixels off, it stands on its own.
TEST(PictureText, AGlyphWithInkBesideItsCellIsNoLabel) {
    const int x0 = 15, y0 = 10;  // the cell of a '1' at scale 1
    struct Line {
        int x, y, width, height;
        bool reads;
    };
    for (const Line& line : {Line{x0 - 1, y0, 1, 7, false}, Line{x0 + 5, y0, 1, 7, false}, Line{x0, y0 - 1, 5, 1, false},
                             Line{x0, y0 + 7, 5, 1, false}, Line{x0 - 2, y0, 1, 7, true}, Line{x0, y0 + 8, 5, 1, true}}) {
        SamplePixels p{40, 30, std::vector<uint32_t>(40 * 30, 0xFFA0A0A0u)};
        for (int y = 0; y < twtools::kGlyphHeight; ++y)
            for (int x = 0; x < twtools::kGlyphWidth; ++x)
                if (twtools::GlyphPixel('1', x, y)) p.argb[size_t((y0 + y) * 40 + x0 + x)] = 0xFF000000u;
        for (int y = line.y; y < line.y + line.height; ++y)
            for (int x = line.x; x < line.x + line.width; ++x) p.argb[size_t(y * 40 + x)] = 0xFF000000u;
        const PictureText read = ReadPictureText(p);
        EXPECT_EQ(read.Texts(), line.reads ? std::vector<std::string>{"1"} : std::vector<std::string>{})
            << "line at " << line.x << "," << line.y << "\n" << read.Describe();
    }
}

// Two pictures side by side, as a frame shows them: an area reads only what lies wholly in it, with
// boxes in the whole picture's pixels.
TEST(PictureText, AnAreaReadsWhatLiesWhollyInIt) {
    const SamplePixels left = MakeSamplePicture("a/yes0.png", 128, 64, ePictureStyle::ButtonNormal);
    const SamplePixels right = MakeSamplePicture("a/no0.png", 128, 64, ePictureStyle::ButtonNormal);
    SamplePixels both{300, 100, std::vector<uint32_t>(300 * 100, 0xFF202020u)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            both.argb[size_t((y + 20) * 300 + x + 10)] = left.At(x, y);
            both.argb[size_t((y + 30) * 300 + x + 160)] = right.At(x, y);
        }
    const PictureText whole = ReadPictureText(both);
    ASSERT_EQ(whole.Texts(), (std::vector<std::string>{"yes0", "no0"})) << whole.Describe();
    const PictureText yes = ReadPictureText(left);
    const PictureText no = ReadPictureText(right);
    EXPECT_EQ(whole.labels[0].box, (PixelBox{yes.labels[0].box.x + 10, yes.labels[0].box.y + 20,
                                             yes.labels[0].box.width, yes.labels[0].box.height}));

    const PictureText area = ReadPictureText(both, PixelBox{150, 0, 150, 100});
    ASSERT_EQ(area.Texts(), std::vector<std::string>{"no0"}) << area.Describe();
    EXPECT_EQ(area.labels[0].box, (PixelBox{no.labels[0].box.x + 160, no.labels[0].box.y + 30, no.labels[0].box.width,
                                            no.labels[0].box.height}));
    // A label that runs on through a glyph cut by the area's edge is not read at all.
    const PixelBox& yesBox = whole.labels[0].box;
    const PixelBox cut{0, 0, yesBox.x + 2 * twtools::kGlyphAdvance * whole.labels[0].scale + 2, 100};
    EXPECT_TRUE(ReadPictureText(both, cut).labels.empty()) << ReadPictureText(both, cut).Describe();
}

// The picture with one column doubled in every `every` (from `offset` on), as a picture drawn a hair
// wider than 1:1 shows with the nearest texel.
SamplePixels Widened(const SamplePixels& p, int every, int offset) {
    SamplePixels wide{0, p.height, {}};
    std::vector<int> columns;
    for (int x = 0; x < p.width; ++x) {
        columns.push_back(x);
        if ((x + offset) % every == 0) columns.push_back(x);
    }
    wide.width = int(columns.size());
    for (int y = 0; y < p.height; ++y)
        for (int x : columns) wide.argb.push_back(p.At(x, y));
    return wide;
}

TEST(PictureText, PicturesDrawnAHairWiderStillRead) {
    struct Case {
        const char* file;
        int width, height;
        ePictureStyle style;
        int every;
    };
    for (const Case& c : {Case{"data/mainmenu/wendlow0.png", 512, 128, ePictureStyle::Background, 40},
                          Case{"data/mainmenu/options0.png", 128, 64, ePictureStyle::ButtonNormal, 30},
                          Case{"data/mainmenu/player_row.png", 256, 64, ePictureStyle::ButtonHover, 50}}) {
        const SamplePixels p = MakeSamplePicture(c.file, c.width, c.height, c.style);
        for (int offset = 0; offset < c.every; offset += 3) {
            const PictureText read = ReadPictureText(Widened(p, c.every, offset));
            EXPECT_EQ(read.Texts(), std::vector<std::string>{twtools::PictureLabel(c.file)})
                << c.file << " offset " << offset << "\n" << read.Describe();
        }
    }
    // At scale 1 a glyph with a column doubled is another shape; one doubled between two glyphs is
    // followed.
    const SamplePixels small = MakeSamplePicture("a/c1img.png", 128, 32, ePictureStyle::Background);
    const PictureText own = ReadPictureText(small);
    ASSERT_EQ(own.labels.size(), 1u);
    ASSERT_EQ(own.labels[0].scale, 1);
    const int between = own.labels[0].box.x + 2 * twtools::kGlyphAdvance - 1;
    const PictureText read = ReadPictureText(Widened(small, 1000, 1000 - between));
    EXPECT_EQ(read.Texts(), std::vector<std::string>{"c1img"}) << read.Describe();
}

// A picture drawn 1:1 on whole pixels reads from the frame as from its file; drawn larger and
// filtered it reads as nothing rather than as something else.
TEST_F(PictureTextTest, TheFrameReadsPicturesDrawnOneToOne) {
    twtest::cHeadlessScreen screen;
    ASSERT_TRUE(screen.Open());
    const SamplePixels made = MakeSamplePicture("data/mainmenu/play0.png", 256, 64, ePictureStyle::ButtonNormal);
    IDirect3DTexture9* texture = nullptr;
    Decode(twtools::EncodePng(made), screen.GetDevice(), D3DFMT_A8R8G8B8, &texture);
    ASSERT_NE(texture, nullptr);
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(screen.GetDevice(), &sprite), D3D_OK);
    IDirect3DDevice9* device = screen.GetDevice();
    auto draw = [&](float scale) {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        D3DXMATRIX m;
        D3DXMatrixScaling(&m, scale, scale, 1.0f);
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        sprite->SetTransform(&m);
        const D3DXVECTOR3 at(300.0f / scale, 200.0f / scale, 0.0f);
        sprite->Draw(texture, nullptr, nullptr, &at, 0xFFFFFFFF);
        sprite->End();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    };
    const PixelBox own = ReadPictureText(made).labels.at(0).box;
    draw(1.0f);
    const PictureText frame = twtest::ReadFrameText(device);
    ASSERT_EQ(frame.Texts(), std::vector<std::string>{"play0"}) << frame.Describe();
    EXPECT_EQ(frame.labels[0].box, (PixelBox{own.x + 300, own.y + 200, own.width, own.height}));
    EXPECT_EQ(twtest::ReadFrameText(device, PixelBox{300, 200, 256, 64}).Texts(), std::vector<std::string>{"play0"});
    EXPECT_TRUE(twtest::ReadFrameText(device, PixelBox{0, 0, 300, 600}).labels.empty());

    draw(1.3f);
    EXPECT_TRUE(twtest::ReadFrameText(device).labels.empty()) << twtest::ReadFrameText(device).Describe();
    sprite->Release();
    texture->Release();
}

// ---------------------------------------------------------------------------------------------
// The game on the sample data set, looked at as a player looks at it

class PictureTextPlayTest : public sampleplay::SampleDataPlayTest {};

// The one picture the frame shows whose texture's label reads so, and where it lies on the screen;
// null when none or several do.
const twtest::ShownPicture* Shown(const std::vector<twtest::ShownPicture>& shown, const std::string& label) {
    const twtest::ShownPicture* found = nullptr;
    for (const twtest::ShownPicture& picture : shown)
        if (picture.text.Find(label)) {
            if (found) return nullptr;
            found = &picture;
        }
    return found;
}

std::string Describe(const std::vector<twtest::ShownPicture>& shown) {
    std::string text;
    for (const twtest::ShownPicture& picture : shown)
        for (const std::string& label : picture.text.Texts())
            text += label + " at " + std::to_string(picture.screen.x) + "," + std::to_string(picture.screen.y) + "\n";
    return text;
}

TEST_F(PictureTextPlayTest, TheMainMenuIsReadFromTheFrameAndItsPicturesAndClickedWhereItsSignsShow) {
    ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(false));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(Frames(200));

    // The figure's left half is drawn 1:1: its label reads from the presented frame, where its
    // texture's label, placed as the frame draws the half, says it is.
    const PictureText screenText = ReadScreen();
    const twtest::TextLabel* figure = screenText.Find("wendlow0");
    ASSERT_NE(figure, nullptr) << screenText.Describe();
    twtest::cDrawnFrame drawn;
    drawn.Capture();
    std::vector<twtest::ShownPicture> shown = twtest::ReadShownPictures(drawn);
    const twtest::ShownPicture* figurePicture = Shown(shown, "wendlow0");
    ASSERT_NE(figurePicture, nullptr) << Describe(shown);
    // World units round to pixels: a pixel either way.
    const PixelBox placed = figurePicture->OnScreen(figurePicture->text.Find("wendlow0")->box);
    for (auto [a, b] : {std::pair{placed.x, figure->box.x}, {placed.y, figure->box.y}, {placed.Right(), figure->box.Right()},
                        {placed.Bottom(), figure->box.Bottom()}})
        EXPECT_NEAR(a, b, 1);
    // Only the part of the frame asked for is read.
    EXPECT_EQ(ReadScreen(figure->box).Texts(), std::vector<std::string>{"wendlow0"});

    // The signs are drawn smaller than their pictures: they are found by their pictures' labels.
    const twtest::ShownPicture* options = Shown(shown, "Options");
    ASSERT_NE(options, nullptr) << Describe(shown);
    ASSERT_TRUE(ClickAt(options->screen.CentreX(), options->screen.CentreY()));
    ASSERT_TRUE(WaitForDialog(MENU_OPTIONS, 300)) << LastEvents();

    drawn.Capture();
    shown = twtest::ReadShownPictures(drawn);
    const twtest::ShownPicture* closeButton = Shown(shown, "Close");
    ASSERT_NE(closeButton, nullptr) << Describe(shown);
    ASSERT_TRUE(ClickAt(closeButton->screen.CentreX(), closeButton->screen.CentreY()));
    ASSERT_TRUE(WaitGone(MENU_OPTIONS, 200)) << LastEvents();
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

}  // namespace

// The sample data set's file makers: labelled placeholder pictures and generated sounds, read back
// with the game's own picture and sound decoders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d_internal_testing.h"
#include "platform/sound_ogg.h"
#include "support/HeadlessScreen.h"
#include "support/PictureText.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "tools/lib/BitmapFont3x5.h"
#include "tools/lib/BitmapFont5x7.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/SamplePicture.h"
#include "tools/lib/SampleSound.h"

namespace {

using twtools::ePictureStyle;
using twtools::SamplePixels;

uint8_t Alpha(uint32_t c) { return uint8_t(c >> 24); }

// Sum of the channel differences of two colours, alpha included.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

// Share of pixels (0..1) that differ clearly between two pictures of one size.
double ChangedShare(const SamplePixels& a, const SamplePixels& b) {
    size_t changed = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) changed += Distance(a.argb[i], b.argb[i]) > 48;
    return double(changed) / double(a.argb.size());
}

// ---------------------------------------------------------------------------------------------
// Pictures as pixels

TEST(SamplePicture, LabelIsTheBaseNameWithoutExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"data/pak/room/blue_vase.png", "blue_vase"},
        {"data\\shipyard\\Palm1.JPG", "Palm1"},
        {"menu.back.png", "menu.back"},
        {"noextension", "noextension"},
        {".hidden", ".hidden"},
        {"folder/", ""},
    };
    for (const auto& [file, label] : cases) EXPECT_EQ(twtools::PictureLabel(file), label) << file;
}

TEST(SamplePicture, NamesThatDifferByALetterGetClearlyDifferentColours) {
    const std::pair<const char*, const char*> neighbours[] = {
        {"vase", "vasf"},       {"vase1", "vase2"}, {"lamp", "Lamp"},           {"a", "b"},
        {"", " "},              {"cup", "cups"},    {"room_kitchen", "room_kitchem"}, {"button_ok", "button_ko"},
        {"hand0", "hand2"},     {"bg", "bg_found"},
    };
    std::set<uint32_t> colours;
    for (const auto& [a, b] : neighbours) {
        const uint32_t colour = twtools::NameColour(a);
        EXPECT_EQ(Alpha(colour), 0xFF) << a;
        EXPECT_EQ(colour, twtools::NameColour(a)) << a;
        EXPECT_GT(Distance(colour, twtools::NameColour(b)), 48) << a << " / " << b;
        colours.insert(colour);
        colours.insert(twtools::NameColour(b));
    }
    EXPECT_EQ(colours.size(), 2 * std::size(neighbours));
    // The picture is painted in its name's colour: the object's centre row holds it beside the label.
    const SamplePixels p = twtools::MakeSamplePicture("data/x/cup.png", 120, 90, ePictureStyle::Object);
    EXPECT_EQ(p.At(20, 45), twtools::NameColour("cup"));
}

TEST(SamplePicture, EveryStyleHasItsSizeABorderAndALabel) {
    for (ePictureStyle style : {ePictureStyle::Background, ePictureStyle::Object, ePictureStyle::ObjectFound,
                                ePictureStyle::ButtonNormal, ePictureStyle::ButtonHover, ePictureStyle::ButtonPressed}) {
        SCOPED_TRACE(int(style));
        const SamplePixels p = twtools::MakeSamplePicture("pics/label.png", 160, 100, style);
        ASSERT_EQ(p.width, 160);
        ASSERT_EQ(p.height, 100);
        ASSERT_EQ(p.argb.size(), 160u * 100u);
        // Walking in from the left along a row above the label: transparent surroundings (objects
        // only), then a border that differs from the fill, then the fill.
        int x = 0;
        while (x < 80 && Alpha(p.At(x, 25)) == 0) ++x;
        ASSERT_LT(x, 20);
        const uint32_t border = p.At(x, 25);
        EXPECT_EQ(Alpha(border), 0xFF);
        EXPECT_GT(Distance(border, p.At(x + 12, 25)), 48);
        // The label is black or white, colours no fill or border takes: the middle rows hold it.
        int text = 0;
        for (int y = 36; y < 64; ++y)
            for (int xx = 20; xx < 140; ++xx) text += p.At(xx, y) == 0xFF000000u || p.At(xx, y) == 0xFFFFFFFFu;
        EXPECT_GT(text, 200);
    }
}

// A picture the game turns or writes on carries no label: the same picture, where the label stood
// only its fill, every other pixel as it was.
TEST(SamplePicture, AnUnlabelledPictureIsTheLabelledOneWithoutItsLabel) {
    for (ePictureStyle style : {ePictureStyle::Object, ePictureStyle::ObjectFound, ePictureStyle::ButtonNormal}) {
        SCOPED_TRACE(int(style));
        twtools::PictureExtras bare;
        bare.unlabelled = true;
        const SamplePixels labelled = twtools::MakeSamplePicture("pics/trackbar0.png", 160, 100, style);
        const SamplePixels unlabelled = twtools::MakeSamplePicture("pics/trackbar0.png", 160, 100, style, bare);
        ASSERT_EQ(unlabelled.argb.size(), labelled.argb.size());
        int text = 0, changed = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x) {
                const uint32_t was = labelled.At(x, y), now = unlabelled.At(x, y);
                text += now == 0xFF000000u || now == 0xFFFFFFFFu;
                if (was != now) {
                    ++changed;
                    EXPECT_TRUE(was == 0xFF000000u || was == 0xFFFFFFFFu) << x << "," << y;
                }
            }
        EXPECT_EQ(text, 0) << "no label pixel";
        EXPECT_GT(changed, 200) << "the label was there";
    }
}

TEST(SamplePicture, ObjectsHaveTransparentCornersAndOpaqueCentres) {
    const std::pair<int, int> sizes[] = {{8, 8}, {64, 48}, {200, 40}, {37, 151}};
    for (const auto& [w, h] : sizes)
        for (ePictureStyle style : {ePictureStyle::Object, ePictureStyle::ObjectFound}) {
            const SamplePixels p = twtools::MakeSamplePicture("obj/key.png", w, h, style);
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " style " + std::to_string(int(style)));
            for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) EXPECT_EQ(p.At(x, y), 0u);
            EXPECT_EQ(Alpha(p.At(w / 2, h / 2)), 0xFF);
        }
}

TEST(SamplePicture, FoundAndButtonLooksDifferVisiblyFromTheNormalOne) {
    const SamplePixels object = twtools::MakeSamplePicture("o/bell.png", 96, 96, ePictureStyle::Object);
    const SamplePixels found = twtools::MakeSamplePicture("o/bell.png", 96, 96, ePictureStyle::ObjectFound);
    EXPECT_GT(ChangedShare(object, found), 0.5);
    // The found look keeps the object's outline: what is transparent stays transparent.
    for (size_t i = 0; i < object.argb.size(); ++i) ASSERT_EQ(Alpha(object.argb[i]), Alpha(found.argb[i])) << i;

    const SamplePixels normal = twtools::MakeSamplePicture("b/ok.png", 120, 40, ePictureStyle::ButtonNormal);
    const SamplePixels hover = twtools::MakeSamplePicture("b/ok.png", 120, 40, ePictureStyle::ButtonHover);
    const SamplePixels pressed = twtools::MakeSamplePicture("b/ok.png", 120, 40, ePictureStyle::ButtonPressed);
    EXPECT_GT(ChangedShare(normal, hover), 0.5);
    EXPECT_GT(ChangedShare(normal, pressed), 0.5);
    EXPECT_GT(ChangedShare(hover, pressed), 0.5);
}

// A square picture's round falloff, by the strength read from each pixel: full in the middle and out
// to `solid` pixels from it, then falling to nothing at the rim; nothing in the corners, less than
// `sides` at the middles of the sides. No label: its ink would be strength too.
void ExpectRoundFalloff(const SamplePixels& p, int (*strength)(uint32_t), int solid, int sides) {
    const int c = p.width / 2, last = p.width - 1;
    auto at = [&](int x, int y) { return strength(p.At(x, y)); };
    const int d = solid * 2 / 3;
    for (auto [x, y] : {std::pair{c, c}, {c - 1, c - 1}, {c - (solid - 2), c}, {c, c + solid - 2}, {c + d, c + d}})
        EXPECT_EQ(at(x, y), 255) << x << "," << y;
    const int step = (c - solid) / 4;
    EXPECT_GT(at(c + solid + step, c), at(c + solid + 2 * step, c));
    EXPECT_GT(at(c + solid + 2 * step, c), at(c + solid + 3 * step, c));
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) EXPECT_EQ(at(x, y), 0) << x << "," << y;
    for (auto [x, y] : {std::pair{0, c}, {c, last}}) EXPECT_LT(at(x, y), sides) << x << "," << y;
    EXPECT_TRUE(twtest::ReadPictureText(p).labels.empty());
}

TEST(SamplePicture, ABrushIsOpaqueGreyWhiteInItsMiddleDiscAndBlackAtItsRim) {
    const SamplePixels p = twtools::MakeSamplePicture("fx/brush0.png", 256, 256, ePictureStyle::Brush);
    ASSERT_EQ(p.argb.size(), 256u * 256u);
    for (uint32_t c : p.argb) {
        ASSERT_EQ(Alpha(c), 0xFF);
        ASSERT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF)) << std::hex << c;
    }
    // Full out to three quarters of the half side (96 pixels), then falling to nothing at the rim.
    ExpectRoundFalloff(p, [](uint32_t c) { return int(c & 0xFF); }, 96, 8);
}

// A spark's picture, drawn at a dozen pixels: white throughout, a solid middle half as wide as the
// picture and a soft rim, nothing in the corners, no label.
TEST(SamplePicture, AGlowIsWhiteOpaqueInItsMiddleDiscAndFadesToNothingAtItsRim) {
    const SamplePixels p = twtools::MakeSamplePicture("fx/fx1.png", 32, 32, ePictureStyle::Glow);
    ASSERT_EQ(p.argb.size(), 32u * 32u);
    for (uint32_t c : p.argb) {
        if (Alpha(c) != 0) {
            ASSERT_EQ(c & 0xFFFFFF, 0xFFFFFFu) << std::hex << c;
        }
    }
    // Opaque out to half the half side (8 pixels), then falling to nothing at the rim.
    ExpectRoundFalloff(p, [](uint32_t c) { return int(Alpha(c)); }, 8, 20);
}

TEST(SamplePicture, AFrameIsAnOpaqueRingWhoseMiddleShowsWhatLiesUnder) {
    const std::pair<int, int> sizes[] = {{16, 16}, {128, 64}, {256, 256}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const SamplePixels p = twtools::MakeSamplePicture("ui/hintwindow.png", w, h, ePictureStyle::Frame);
        ASSERT_EQ(p.width, w);
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, 0}, {0, h / 2}})
            EXPECT_EQ(Alpha(p.At(x, y)), 0xFF);
        EXPECT_EQ(p.At(w / 2, h / 2), 0u);
    }
}

// A wall with a window (the cabin's left tile, a dialog's iron bar open under its title): what lies
// under shows through the window only, and the name stands in the largest band beside the window, never
// over what shows through it.
TEST(SamplePicture, AFramesWindowIsItsOnlyOpeningAndItsLabelStandsInTheLargestBandBesideIt) {
    struct Case {
        const char* name;
        int width, height;
        int window[4];
        int band[4];  // left, top, right, bottom of the band that holds the label
    };
    const Case cases[] = {
        // Below the window: the largest band of a tall wall.
        {"cabin/back1.png", 256, 512, {100, 117, 140, 160}, {0, 278, 256, 512}},
        // A long bar open in its middle: the label at the side, not in the thin strips above and below.
        {"ui/ironbar.png", 512, 32, {96, 4, 320, 24}, {0, 0, 96, 32}},
        // A window in the top-right corner of a tall wall: the band to its left, larger than the one below.
        {"ui/post.png", 128, 256, {64, 0, 64, 160}, {0, 0, 64, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twtools::PictureExtras extras;
        std::copy_n(c.window, 4, extras.window);
        const SamplePixels p = twtools::MakeSamplePicture(c.name, c.width, c.height, ePictureStyle::Frame, extras);
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);
        const uint32_t wall = twtools::NameColour(twtools::PictureLabel(c.name)), edge = p.At(0, c.height - 1);
        int open = 0, label = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const bool inWindow = x >= c.window[0] && x < c.window[0] + c.window[2] && y >= c.window[1] &&
                                      y < c.window[1] + c.window[3];
                open += inWindow;
                ASSERT_EQ(Alpha(p.At(x, y)) == 0, inWindow) << "pixel " << x << "," << y;
                if (inWindow || p.At(x, y) == wall || p.At(x, y) == edge) continue;
                ++label;
                ASSERT_TRUE(x >= c.band[0] && x < c.band[2] && y >= c.band[1] && y < c.band[3])
                    << "label pixel " << x << "," << y << " outside its band";
            }
        EXPECT_EQ(open, c.window[2] * c.window[3]);
        EXPECT_GT(label, 0) << "the label shows";
    }
}

// Padding puts the shape's opaque box exactly inside the margins; a mark lies on top with its
// label; a hole lets what lies under show; a frame's window is transparent where it is asked.
TEST(SamplePicture, PaddingMarksHolesAndWindowsLieWhereTheyAreAsked) {
    twtools::PictureExtras extras;
    std::copy_n(std::begin({10, 6, 20, 4}), 4, extras.pad);
    extras.marks.push_back({30, 10, 40, 20, "to deck"});
    extras.clears.push_back({12, 40, 8, 8, ""});
    const SamplePixels p = twtools::MakeSamplePicture("o/watch.png", 100, 60, ePictureStyle::Object, extras);
    ASSERT_EQ(p.width, 100);
    ASSERT_EQ(p.height, 60);
    // Only the shape's rounded corners (a fifth of its shorter side) stay clear.
    auto corner = [](int x, int y) { return (x < 20 || x >= 70) && (y < 16 || y >= 46); };
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= 10 && x < 80 && y >= 6 && y < 56;
            const bool hole = x >= 12 && x < 20 && y >= 40 && y < 48;
            // The shape fills its box to the edges but for its round corners.
            if (!inside || hole) {
                ASSERT_EQ(p.At(x, y), 0u) << x << "," << y;
            } else if ((x < 30 || x >= 70 || y < 10 || y >= 30) && !corner(x, y)) {
                ASSERT_EQ(Alpha(p.At(x, y)), 0xFF) << x << "," << y;
            }
        }
    std::set<uint32_t> markColours;
    for (int y = 10; y < 30; ++y)
        for (int x = 30; x < 70; ++x) {
            ASSERT_TRUE(twtools::IsMarkColour(p.At(x, y))) << x << "," << y;
            markColours.insert(p.At(x, y));
        }
    EXPECT_TRUE(markColours.count(twtools::kMarkLabel)) << "the mark shows its label";
    // No placeholder of any style takes a mark's colours.
    for (ePictureStyle style : {ePictureStyle::Background, ePictureStyle::Object, ePictureStyle::ButtonHover,
                                ePictureStyle::Frame})
        for (uint32_t c : twtools::MakeSamplePicture("data/x/bg_deck.png", 200, 120, style).argb)
            ASSERT_FALSE(twtools::IsMarkColour(c));

    // A turned mark covers its turned box only: the corners of the upright box round it keep the
    // picture, and a smaller mark inside a larger one stays on top of it.
    twtools::PictureExtras turned;
    turned.marks.push_back({60, 40, 20, 20, ""});
    turned.marks.push_back({20, 40, 120, 20, "Cannon", 30.0});
    const SamplePixels deck = twtools::MakeSamplePicture("bg/deck.png", 160, 100, ePictureStyle::Background, turned);
    EXPECT_TRUE(twtools::IsMarkColour(deck.At(80, 50)));
    EXPECT_TRUE(twtools::IsMarkColour(deck.At(80 + 45, 50 + 26)));  // along the turned side, 30 degrees down
    EXPECT_FALSE(twtools::IsMarkColour(deck.At(80 + 45, 50 - 26)));
    EXPECT_FALSE(twtools::IsMarkColour(deck.At(22, 42)));
    EXPECT_EQ(deck.At(70, 50), twtools::kMarkFill) << "the small mark lies over the turned one's label";

    twtools::PictureExtras window;
    std::copy_n(std::begin({5, 30, 50, 20}), 4, window.window);
    const SamplePixels frame = twtools::MakeSamplePicture("ui/slot.png", 80, 60, ePictureStyle::Frame, window);
    EXPECT_EQ(frame.At(6, 31), 0u);
    EXPECT_EQ(frame.At(54, 49), 0u);
    EXPECT_EQ(Alpha(frame.At(40, 15)), 0xFF);
    EXPECT_EQ(Alpha(frame.At(70, 40)), 0xFF);
    // Margins that leave nothing make no picture.
    twtools::PictureExtras all;
    std::copy_n(std::begin({50, 0, 50, 0}), 4, all.pad);
    EXPECT_TRUE(twtools::MakeSamplePicture("o/x.png", 100, 10, ePictureStyle::Object, all).argb.empty());
}

// The label's pixels: the text colour on the picture's fill.
int LabelPixelsIn(const SamplePixels& p, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += p.At(x, y) == 0xFF000000u || p.At(x, y) == 0xFFFFFFFFu;
    return count;
}

TEST(SamplePicture, ALargePlaceholdersLabelKeepsOffItsHolesAndMarks) {
    const SamplePixels plain = twtools::MakeSamplePicture("d/barrel_water.png", 256, 128, ePictureStyle::Object);
    const int label = LabelPixelsIn(plain, 0, 0, 256, 128);
    ASSERT_GT(LabelPixelsIn(plain, 100, 50, 156, 78), 0) << "the label stands in the middle";
    // A hole in the middle, where a click area lies under the picture, and a mark beside it: the
    // label moves off both, whole at its size.
    twtools::PictureExtras extras;
    extras.clears.push_back({100, 50, 56, 28, ""});
    extras.marks.push_back({20, 96, 30, 16, "to deck"});
    const SamplePixels p = twtools::MakeSamplePicture("d/barrel_water.png", 256, 128, ePictureStyle::Object, extras);
    EXPECT_EQ(LabelPixelsIn(p, 0, 0, 256, 128), label);
    for (int y = 96; y < 112; ++y)
        for (int x = 20; x < 50; ++x) ASSERT_TRUE(twtools::IsMarkColour(p.At(x, y))) << x << "," << y;
    // A picture without holes or marks keeps its pixels.
    EXPECT_EQ(twtools::MakeSamplePicture("d/barrel_water.png", 256, 128, ePictureStyle::Object, {}).argb, plain.argb);
}

TEST(SamplePicture, APatchPaintsTheSourcesOpaquePixelsScaledBeforeTheHoles) {
    const SamplePixels gull = twtools::MakeSamplePicture("d/gull.png", 40, 20, ePictureStyle::Background);
    twtools::PictureExtras extras;
    // The gull's right half, 20 x 20, painted twice its size at (10, 10); a hole at its corner.
    extras.patches.push_back({10, 10, 40, 40, "d/gull.png", 20, 0, 20, 20});
    extras.clears.push_back({10, 10, 4, 4, ""});
    const std::vector<const SamplePixels*> sources = {&gull};
    const SamplePixels deck = twtools::MakeSamplePicture("d/deck.png", 80, 60, ePictureStyle::Background, extras, &sources);
    EXPECT_EQ(deck.At(30, 30), gull.At(30, 10));
    EXPECT_EQ(deck.At(49, 49), gull.At(39, 19));
    EXPECT_EQ(deck.At(10, 10), 0u) << "holes are cut after the patches";
    const SamplePixels bare = twtools::MakeSamplePicture("d/deck.png", 80, 60, ePictureStyle::Background);
    EXPECT_EQ(deck.At(60, 30), bare.At(60, 30)) << "outside the patch the picture is its own";
    // Without its source a patch paints nothing.
    extras.clears.clear();
    EXPECT_EQ(twtools::MakeSamplePicture("d/deck.png", 80, 60, ePictureStyle::Background, extras).argb, bare.argb);
}

// A faint patch lays its source over the picture at its alpha, channel by channel, as a picture drawn
// that faint over it shows; the picture's own alpha stays.
TEST(SamplePicture, AFaintPatchBlendsItsSourceOverThePicture) {
    const SamplePixels gull = twtools::MakeSamplePicture("d/gull.png", 40, 20, ePictureStyle::Background);
    const SamplePixels bare = twtools::MakeSamplePicture("d/deck.png", 80, 60, ePictureStyle::Background);
    const std::vector<const SamplePixels*> sources = {&gull};
    for (const double alpha : {0.25, 0.5, 1.0}) {
        twtools::PictureExtras extras;
        extras.patches.push_back({10, 10, 20, 10, "d/gull.png", 5, 5, 20, 10, alpha});
        const SamplePixels deck = twtools::MakeSamplePicture("d/deck.png", 80, 60, ePictureStyle::Background, extras, &sources);
        for (const auto& [x, y] : {std::pair{10, 10}, std::pair{29, 19}, std::pair{20, 15}}) {
            const uint32_t over = gull.At(x - 5, y - 5), under = bare.At(x, y), got = deck.At(x, y);
            SCOPED_TRACE(std::to_string(alpha) + " at " + std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(got >> 24, under >> 24);
            for (int shift = 0; shift < 24; shift += 8) {
                const double want = double((under >> shift) & 0xFF) + (double((over >> shift) & 0xFF) - double((under >> shift) & 0xFF)) * alpha;
                EXPECT_NEAR(double((got >> shift) & 0xFF), want, 0.5);
            }
        }
        EXPECT_EQ(deck.At(40, 30), bare.At(40, 30)) << "outside the patch the picture is its own";
    }
}

// Where the game draws another picture over part of this one at times (an egg come up in a hole),
// the label keeps off that part, whole at its size, and nothing is drawn there for it.
TEST(SamplePicture, ALabelKeepsOffWhereAnotherPictureIsDrawnOverIt) {
    const SamplePixels plain = twtools::MakeSamplePicture("d/hole.png", 128, 64, ePictureStyle::Object);
    const twtest::PictureText before = twtest::ReadPictureText(plain);
    ASSERT_EQ(before.Texts(), std::vector<std::string>{"hole"}) << before.Describe();
    // Over the label's right half and everything right of it.
    const int overX = before.labels[0].box.CentreX();
    twtools::PictureExtras extras;
    extras.overs.push_back({overX, 0, 128 - overX, 64, "", 0.0});
    const SamplePixels p = twtools::MakeSamplePicture("d/hole.png", 128, 64, ePictureStyle::Object, extras);
    const twtest::PictureText after = twtest::ReadPictureText(p);
    ASSERT_EQ(after.Texts(), std::vector<std::string>{"hole"}) << after.Describe();
    EXPECT_EQ(after.labels[0].scale, before.labels[0].scale);
    EXPECT_LE(after.labels[0].box.Right(), overX);
    EXPECT_EQ(LabelPixelsIn(p, overX, 0, 128, 64), 0);
    // Nothing of its own: off both labels the picture keeps its pixels.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            if (LabelPixelsIn(plain, x, y, x + 1, y + 1) == 0 && LabelPixelsIn(p, x, y, x + 1, y + 1) == 0) {
                ASSERT_EQ(p.At(x, y), plain.At(x, y)) << x << "," << y;
            }
        }
}

// A shaped picture's label lies inside its outline, off the rim drawn round it (an L's label keeps off
// its cut corner).
TEST(SamplePicture, AShapedPicturesLabelKeepsInsideItsOutline) {
    struct Shape {
        const char* name;
        std::vector<twtools::SampleMark> boxes;
    };
    const Shape shapes[] = {
        {"corner cut top right", {{0, 0, 37, 64, "", 0.0}, {37, 30, 27, 34, "", 0.0}}},
        {"corner cut top left", {{27, 0, 37, 64, "", 0.0}, {0, 30, 27, 34, "", 0.0}}},
        {"a bar", {{0, 20, 64, 24, "", 0.0}}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        twtools::PictureExtras extras;
        extras.label = "needle";
        extras.shape = s.boxes;
        const SamplePixels p = twtools::MakeSamplePicture("d/needle.png", 64, 64, ePictureStyle::Object, extras);
        const twtest::PictureText read = twtest::ReadPictureText(p);
        ASSERT_EQ(read.Texts(), std::vector<std::string>{"needle"}) << read.Describe();
        const auto& box = read.labels[0].box;
        // Round the label's box, a pixel out, every pixel lies two pixels (the rim) inside the outline.
        constexpr int kRim = 2;
        auto inShape = [&](int x, int y) {
            return std::any_of(s.boxes.begin(), s.boxes.end(), [&](const twtools::SampleMark& b) {
                return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
            });
        };
        bool inside = true;
        for (int y = box.y - 1 - kRim; y <= box.Bottom() + kRim; ++y)
            for (int x = box.x - 1 - kRim; x <= box.Right() + kRim; ++x) inside = inside && inShape(x, y);
        EXPECT_TRUE(inside) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
}

// A writing is black words on a pale patch that fills its box, over the picture's own label, and the
// picture reader reads it as a label of its own where it stands; marks still lie over it.
TEST(SamplePicture, AWritingStandsOnItsPatchAndReadsAsALabel) {
    twtools::PictureExtras extras;
    extras.writings.push_back({10, 40, 44, 16, "-3", 0.0});
    extras.writings.push_back({4, 4, 20, 12, "UP", 0.0});
    extras.marks.push_back({0, 0, 8, 8, ""});
    const SamplePixels p = twtools::MakeSamplePicture("d/trigger2.png", 64, 64, ePictureStyle::Object, extras);
    ASSERT_EQ(p.width, 64);
    std::set<uint32_t> inside;
    for (int y = 40; y < 56; ++y)
        for (int x = 10; x < 54; ++x) inside.insert(p.At(x, y));
    EXPECT_EQ(inside, (std::set<uint32_t>{twtools::kWritingPatch, 0xFF000000u}));
    EXPECT_EQ(p.At(10, 40), twtools::kWritingPatch) << "a patch pixel lines the box";
    EXPECT_EQ(p.At(4, 4), twtools::kMarkFill) << "the mark lies over the writing";
    const twtest::PictureText text = twtest::ReadPictureText(p);
    const twtest::TextLabel* count = text.Find("-3");
    ASSERT_NE(count, nullptr) << text.Describe();
    EXPECT_TRUE((twtest::PixelBox{10, 40, 44, 16}.Contains(count->box))) << text.Describe();
    EXPECT_GT(count->scale, 1) << "the largest scale that fits";
    EXPECT_NE(text.Find("UP"), nullptr) << text.Describe();
}

// A bare writing lays no patch: in its box only its black words differ from the picture without
// it, and they still read where they stand.
TEST(SamplePicture, ABareWritingStandsOnTheArtItself) {
    twtools::PictureExtras none;
    none.unlabelled = true;
    const SamplePixels art = twtools::MakeSamplePicture("d/rope1.png", 64, 32, ePictureStyle::Object, none);
    twtools::PictureExtras extras = none;
    extras.writings.push_back({24, 8, 16, 14, "of", 0.0});
    extras.writings.back().bare = true;
    const SamplePixels p = twtools::MakeSamplePicture("d/rope1.png", 64, 32, ePictureStyle::Object, extras);
    int ink = 0;
    for (int y = 8; y < 22; ++y)
        for (int x = 24; x < 40; ++x) {
            ASSERT_NE(p.At(x, y), twtools::kWritingPatch) << x << "," << y;
            if (p.At(x, y) == 0xFF000000u) ++ink;
            else ASSERT_EQ(p.At(x, y), art.At(x, y)) << x << "," << y;
        }
    EXPECT_GT(ink, 0);
    const twtest::PictureText text = twtest::ReadPictureText(p);
    const twtest::TextLabel* of = text.Find("of");
    ASSERT_NE(of, nullptr) << text.Describe();
    EXPECT_TRUE((twtest::PixelBox{24, 8, 16, 14}.Contains(of->box))) << text.Describe();
}

// A mark's label asked for off the middle lies there, whole in the mark; without it, in the middle.
TEST(SamplePicture, AMarksLabelLiesWhereItIsAskedInTheMark) {
    struct Case {
        double atX, atY;
        twtest::PixelBox within;  // the part of the 120 x 60 mark at (20, 30) the label keeps to
    };
    const Case cases[] = {
        {-1, -1, {50, 45, 60, 30}},  // the middle
        {0, 1, {20, 60, 60, 30}},    // lower left
        {1, 0, {80, 30, 60, 30}},    // upper right
        {0, 0, {20, 30, 60, 30}},    // upper left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.atX) + "," + std::to_string(c.atY));
        twtools::PictureExtras extras;
        extras.unlabelled = true;
        extras.marks.push_back({20, 30, 120, 60, "dig"});
        extras.marks.back().atX = c.atX;
        extras.marks.back().atY = c.atY;
        const SamplePixels p = twtools::MakeSamplePicture("d/sand.png", 160, 120, ePictureStyle::Background, extras);
        const twtest::PictureText text = twtest::ReadPictureText(p);
        ASSERT_EQ(text.marks.size(), 1u) << text.Describe();
        EXPECT_EQ(text.marks[0].label, "dig");
        const twtest::PixelBox& dig = text.marks[0].labelBox;
        EXPECT_TRUE(c.within.Contains(dig)) << text.Describe();
        EXPECT_TRUE((twtest::PixelBox{22, 32, 116, 56}.Contains(dig))) << "inside the mark's edge: " << text.Describe();
    }
}

// A picture's shape boxes are its outline: outside their union it is transparent, their rim takes
// the style's edge colour where the picture shows, and inside it is the picture as made.
TEST(SamplePicture, ShapeBoxesLeaveOnlyTheirUnionEdgedRoundItsRim) {
    twtools::PictureExtras extras;
    extras.unlabelled = true;
    extras.shape.push_back({8, 0, 48, 40, ""});
    extras.shape.push_back({26, 40, 12, 88, ""});
    twtools::PictureExtras bare;
    bare.unlabelled = true;
    const SamplePixels plain = twtools::MakeSamplePicture("d/palm.png", 64, 128, ePictureStyle::Object, bare);
    const SamplePixels p = twtools::MakeSamplePicture("d/palm.png", 64, 128, ePictureStyle::Object, extras);
    ASSERT_EQ(p.width, 64);
    // The plain shape's own rim: its first opaque pixel across the middle row.
    uint32_t edge = 0;
    for (int x = 0; x < plain.width && !edge; ++x) edge = plain.At(x, 64);
    ASSERT_NE(edge, 0u);
    const struct {
        int x, y;
        const char* what;
        uint32_t want;
    } cases[] = {
        {4, 20, "left of the crown", 0u},
        {10, 80, "beside the trunk", 0u},
        {50, 100, "beside the trunk", 0u},
        {32, 20, "in the crown", plain.At(32, 20)},
        {32, 80, "in the trunk", plain.At(32, 80)},
        {26, 80, "the trunk's left rim", edge},
        {37, 80, "the trunk's right rim", edge},
        {20, 39, "the crown's lower rim beside the trunk", edge},
        {32, 39, "where the crown meets the trunk", plain.At(32, 39)},
    };
    for (const auto& c : cases) EXPECT_EQ(p.At(c.x, c.y), c.want) << c.what << " (" << c.x << "," << c.y << ")";
    EXPECT_NE(plain.At(10, 80), 0u) << "the plain shape covers what the outline leaves out";
}

TEST(SamplePicture, RefusesSizesItCannotMake) {
    const std::pair<int, int> sizes[] = {{0, 10}, {10, 0}, {-5, 5}, {8193, 4}};
    for (const auto& [w, h] : sizes) {
        const SamplePixels p = twtools::MakeSamplePicture("x.png", w, h, ePictureStyle::Background);
        EXPECT_TRUE(p.argb.empty()) << w << "x" << h;
        EXPECT_EQ(p.width, 0);
    }
    // A name far wider than its picture is clipped to it, never written past it.
    const SamplePixels tiny = twtools::MakeSamplePicture(std::string(400, 'W') + ".png", 6, 3, ePictureStyle::Object);
    EXPECT_EQ(tiny.argb.size(), 18u);
    EXPECT_TRUE(twtools::EncodePng({}, 0, 0).empty());
    EXPECT_TRUE(twtools::EncodeJpg({1u}, 4, 4).empty());
}

TEST(BitmapFont5x7, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<std::vector<bool>> seen;
    for (char c = ' '; c <= '~'; ++c) {
        std::vector<bool> bits;
        for (int y = 0; y < twtools::kGlyphHeight; ++y)
            for (int x = 0; x < twtools::kGlyphWidth; ++x) bits.push_back(twtools::GlyphPixel(c, x, y));
        const bool blank = std::find(bits.begin(), bits.end(), true) == bits.end();
        EXPECT_EQ(blank, c == ' ') << c;
        // 'l' and '1' and 'I' may look alike elsewhere, not here: every glyph is its own.
        EXPECT_TRUE(seen.insert(bits).second) << "duplicate glyph for '" << c << "'";
    }
    for (int y = 0; y < twtools::kGlyphHeight; ++y)
        for (int x = 0; x < twtools::kGlyphWidth; ++x)
            EXPECT_EQ(twtools::GlyphPixel('\x7F', x, y), twtools::GlyphPixel('?', x, y));
    EXPECT_FALSE(twtools::GlyphPixel('H', -1, 0));
    EXPECT_FALSE(twtools::GlyphPixel('H', 0, twtools::kGlyphHeight));
}

// A label font as a player reads it: the characters it has, each a cell of pixels.
struct LabelFont {
    const char* name;
    int width, height;
    bool (*pixel)(char, int, int);
    bool (*has)(char);
};
bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }
const LabelFont kLabelFonts[] = {
    {"5x7", twtools::kGlyphWidth, twtools::kGlyphHeight, twtools::GlyphPixel, IsPrintable},
    {"3x5", twtools::kSmallGlyphWidth, twtools::kSmallGlyphHeight, twtools::SmallGlyphPixel, twtools::HasSmallGlyph},
};

int PixelsApart(const LabelFont& font, char a, char b) {
    int apart = 0;
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x) apart += font.pixel(a, x, y) != font.pixel(b, x, y);
    return apart;
}

// Characters the eye takes for one another when they are drawn alike (the small font's letters stand
// for small letters, mostly drawn as capitals: its 'o' and 'b' are the ones that pass for '0' and '8').
const char* const kLookAlikes[] = {"lI1i|", "0Oo", "5Ss", "2Zz", "8Bb"};

// Two pixels apart, a pixel lost or gained in drawing leaves no other character; three apart, a
// look-alike misread by a pixel is still nearer to itself than to the other.
TEST(LabelFonts, EveryTwoGlyphsLieTwoPixelsApartAndLookAlikesThree) {
    for (const LabelFont& font : kLabelFonts) {
        std::string chars;
        for (char c = ' '; c <= '~'; ++c)
            if (font.has(c)) chars += c;
        for (size_t i = 0; i < chars.size(); ++i)
            for (size_t j = i + 1; j < chars.size(); ++j)
                EXPECT_GE(PixelsApart(font, chars[i], chars[j]), 2)
                    << font.name << ": '" << chars[i] << "' and '" << chars[j] << "'";
        for (const std::string_view group : kLookAlikes)
            for (size_t i = 0; i < group.size(); ++i)
                for (size_t j = i + 1; j < group.size(); ++j)
                    if (font.has(group[i]) && font.has(group[j])) {
                        EXPECT_GE(PixelsApart(font, group[i], group[j]), 3)
                            << font.name << ": '" << group[i] << "' and '" << group[j] << "'";
                    }
    }
}

// ---------------------------------------------------------------------------------------------
// Files: the same bytes every run, opened by the game's readers

class SampleFileTest : public twtest::CleanProcessTest {
protected:
    void SetUp() override {
        twtest::CleanProcessTest::SetUp();
        ASSERT_TRUE(screen.Open());
    }
    void TearDown() override {
        screen.Close();
        twtest::CleanProcessTest::TearDown();
    }
    // The file decoded as the game decodes pictures, at its own size; empty when it does not load.
    SamplePixels Load(const std::vector<uint8_t>& bytes, D3DXIMAGE_FILEFORMAT expected) {
        SamplePixels p;
        IDirect3DTexture9* texture = nullptr;
        D3DXIMAGE_INFO info{};
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
            screen.GetDevice(), bytes.data(), (UINT)bytes.size(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, nullptr, &texture);
        EXPECT_EQ(hr, D3D_OK);
        if (hr != D3D_OK || !texture) return p;
        EXPECT_EQ(info.ImageFileFormat, expected);
        platform::d3dtest::ReadTexturePixels(texture, p.argb, p.width, p.height);
        texture->Release();
        return p;
    }
    twtest::cHeadlessScreen screen;
};

TEST_F(SampleFileTest, PngKeepsEveryPixelAndTheSameBytesEveryTime) {
    for (ePictureStyle style : {ePictureStyle::Background, ePictureStyle::Object, ePictureStyle::ButtonPressed}) {
        const SamplePixels made = twtools::MakeSamplePicture("data/pak/a/lamp.png", 90, 70, style);
        const std::vector<uint8_t> png = twtools::EncodePng(made);
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(png, twtools::EncodePng(twtools::MakeSamplePicture("data/pak/a/lamp.png", 90, 70, style)));
        const SamplePixels loaded = Load(png, D3DXIFF_PNG);
        ASSERT_EQ(loaded.width, 90);
        ASSERT_EQ(loaded.height, 70);
        EXPECT_EQ(loaded.argb, made.argb) << "style " << int(style);
    }
}

TEST_F(SampleFileTest, JpgOpensWithItsColoursAndTheSameBytesEveryTime) {
    const SamplePixels made = twtools::MakeSamplePicture("scenes/harbour.jpg", 200, 150, ePictureStyle::Background);
    const std::vector<uint8_t> jpg = twtools::EncodeJpg(made);
    ASSERT_FALSE(jpg.empty());
    EXPECT_EQ(jpg, twtools::EncodeJpg(made));
    const SamplePixels loaded = Load(jpg, D3DXIFF_JPG);
    ASSERT_EQ(loaded.width, 200);
    ASSERT_EQ(loaded.height, 150);
    // Lossy, but close: the fill away from edges and label, and the border, keep their colours.
    for (auto [x, y] : {std::pair{30, 20}, {170, 130}, {1, 75}, {100, 1}}) {
        EXPECT_EQ(Alpha(loaded.At(x, y)), 0xFF);
        EXPECT_LT(Distance(loaded.At(x, y), made.At(x, y)), 30) << x << "," << y;
    }
}

// Sample pictures to look at, kept in the test's folder.
TEST_F(SampleFileTest, WritesPicturesToLookAt) {
    const std::filesystem::path dir = twtest::FreshTestFolder("tools");
    struct Look {
        const char* file;
        int w, h;
        ePictureStyle style;
    };
    const Look looks[] = {{"bg_harbour.png", 400, 300, ePictureStyle::Background},
                          {"blue_perfume.png", 120, 90, ePictureStyle::Object},
                          {"blue_perfume_found.png", 120, 90, ePictureStyle::ObjectFound},
                          {"btn_play_normal.png", 160, 48, ePictureStyle::ButtonNormal},
                          {"btn_play_hover.png", 160, 48, ePictureStyle::ButtonHover},
                          {"btn_play_pressed.png", 160, 48, ePictureStyle::ButtonPressed}};
    for (const Look& look : looks) {
        const std::string path = (dir / look.file).string();
        ASSERT_TRUE(twtools::WriteBytes(path, twtools::EncodePng(twtools::MakeSamplePicture(look.file, look.w, look.h,
                                                                                             look.style))));
        std::printf("picture: %s\n", path.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// Sounds

struct SoundCase {
    const char* name;
    std::function<std::vector<uint8_t>(int, double)> make;
    std::function<std::vector<int16_t>(int, double)> pcm;
    double seconds;
    bool loops;
};

const SoundCase kSounds[] = {
    {"effect", twtools::MakeEffectOgg, twtools::EffectPcm, 0.4, false},
    {"score", twtools::MakeScoreOgg, twtools::ScorePcm, 3.0, true},
    {"ambience", twtools::MakeAmbienceOgg, twtools::AmbiencePcm, 2.5, true},
};

class SampleSoundTest : public twtest::CleanProcessTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SampleSoundTest, DecodesQuietAtItsLengthWithTheSameBytesEveryTime) {
    const SoundCase& c = GetParam();
    for (int id : {0, 7, 123}) {
        SCOPED_TRACE(id);
        const std::vector<uint8_t> ogg = c.make(id, c.seconds);
        ASSERT_FALSE(ogg.empty());
        EXPECT_EQ(ogg, c.make(id, c.seconds));
        EXPECT_NE(ogg, c.make(id + 1, c.seconds));

        platform::snd::EncodedSource source;
        source.data = ogg.data();
        source.size = ogg.size();
        platform::snd::PcmData pcm;
        int fileRate = 0;
        ASSERT_TRUE(platform::snd::DecodeOggWhole(source, &pcm, &fileRate));
        EXPECT_EQ(fileRate, twtools::kSampleSoundRate);
        ASSERT_EQ(pcm.bits, 16);
        EXPECT_NEAR(double(pcm.Frames()) / pcm.rate, c.seconds, 0.01);

        const auto* samples = reinterpret_cast<const int16_t*>(pcm.bytes.data());
        int peak = 0;
        for (size_t i = 0; i < pcm.bytes.size() / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        // Audible, and well below full scale even after the lossy round trip.
        EXPECT_GT(peak, 32767 * 0.1);
        EXPECT_LT(peak, 32767 * 0.45);
    }
}

TEST_P(SampleSoundTest, LoopsWithoutAJumpOrEndsInSilence) {
    const SoundCase& c = GetParam();
    const std::vector<int16_t> pcm = c.pcm(3, c.seconds);
    ASSERT_EQ(pcm.size(), size_t(std::lround(c.seconds * twtools::kSampleSoundRate)));
    int steepest = 0;
    for (size_t i = 1; i < pcm.size(); ++i) steepest = std::max(steepest, std::abs(pcm[i] - pcm[i - 1]));
    const int seam = std::abs(pcm.front() - pcm.back());
    if (c.loops)
        EXPECT_LE(seam, steepest);
    else
        EXPECT_LT(std::max(std::abs(int(pcm.front())), std::abs(int(pcm.back()))), 200);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SampleSoundTest, ::testing::ValuesIn(kSounds), twtest::CaseName());

TEST(SampleSound, EffectPitchRisesWithTheIdAlongTheScale) {
    // Zero crossings over the tone count its pitch.
    auto crossings = [](int id) {
        const std::vector<int16_t> pcm = twtools::EffectPcm(id, 0.4);
        int n = 0;
        for (size_t i = 1; i < pcm.size(); ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0);
        return n;
    };
    int previous = 0;
    for (int id = 0; id < 15; ++id) {
        const int n = crossings(id);
        EXPECT_GT(n, previous) << id;
        previous = n;
    }
    EXPECT_EQ(crossings(15), crossings(0));  // the scale repeats after three octaves
}

TEST(SampleSound, RefusesLengthsItCannotMake) {
    for (double seconds : {0.0, -1.0, 1e9, std::nan("")}) {
        EXPECT_TRUE(twtools::EffectPcm(1, seconds).empty()) << seconds;
        EXPECT_TRUE(twtools::MakeScoreOgg(1, seconds).empty()) << seconds;
        EXPECT_TRUE(twtools::MakeAmbienceOgg(1, seconds).empty()) << seconds;
    }
}

}  // namespace

// The coal shading's texel work on pictures held in memory: the brush's steps and caps, its reach and
// its clipping at the picture's edges, the surround that never takes coal and never counts, the share
// that finishes the map, the levels of the whole map, and where the pointer strokes and how hard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/chapter5/cChapter5Game4.h"

namespace {

using G4 = cChapter5Game4;

constexpr int B = 0, A = 3;

// A picture of BGRA texels with a row pitch wider than its width, as a locked texture may have.
struct Picture {
    Picture(int w, int h, uint8_t blue = 0, uint8_t alpha = 0) : width(w), height(h), pitch(w * 4 + 12) {
        bytes.assign(static_cast<size_t>(pitch * h), 0xEE);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* t = At(x, y);
                t[B] = blue;
                t[1] = 0x40;
                t[2] = 0x80;
                t[A] = alpha;
            }
    }
    G4::cTexels View() { return G4::cTexels{bytes.data(), pitch, width, height}; }
    uint8_t* At(int x, int y) { return bytes.data() + y * pitch + x * 4; }
    int Alpha(int x, int y) { return At(x, y)[A]; }
    // The padding between rows is never written.
    bool PaddingUntouched() {
        for (int y = 0; y < height; ++y)
            for (int i = width * 4; i < pitch; ++i)
                if (bytes[static_cast<size_t>(y * pitch + i)] != 0xEE) return false;
        return true;
    }

    int width, height, pitch;
    std::vector<uint8_t> bytes;
};

constexpr int kSize = G4::BRUSH_SIZE;
constexpr float kFull = G4::STROKE_MAX;

TEST(Chapter5Shading, ATexelRisesByStepsAndStopsAtTheLastStepBelowItsCap) {
    const struct {
        const char* name;
        int dx, dy;
        std::vector<int> alphas;  // after each of six strokes
    } cases[] = {
        {"centre", 0, 0, {76, 152, 228, 228, 228, 228}},
        {"12 texels away", 12, 0, {37, 74, 111, 111, 111, 111}},
        {"12 texels up", 0, -12, {37, 74, 111, 111, 111, 111}},
        {"23 texels away", 23, 0, {2, 4, 6, 8, 8, 8}},
        {"beyond the falloff, inside the square", 17, 17, {0, 0, 0, 0, 0, 0}},
        {"outside the square", 24, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Picture picture(64, 64);
        std::vector<int> seen;
        for (int i = 0; i < 6; ++i) {
            G4::PaintStroke(picture.View(), 32, 32, kSize, kFull);
            seen.push_back(picture.Alpha(32 + c.dx, 32 + c.dy));
        }
        EXPECT_EQ(seen, c.alphas) << c.name;
        EXPECT_TRUE(picture.PaddingUntouched()) << c.name;
    }
}

TEST(Chapter5Shading, AStrokeWithoutStrengthChangesNothing) {
    Picture picture(64, 64, 0, 20);
    const std::vector<uint8_t> before = picture.bytes;
    G4::PaintStroke(picture.View(), 32, 32, kSize, 0.0f);
    EXPECT_EQ(picture.bytes, before);
}

TEST(Chapter5Shading, AStrokeAtACornerPaintsOnlyThePartOfTheBrushInsideThePicture) {
    const struct {
        const char* name;
        int x, y;
    } cases[] = {{"top-left", 0, 0}, {"bottom-right", 15, 31}, {"past the right edge", 20, 10}};
    for (const auto& c : cases) {
        Picture picture(16, 32);
        G4::PaintStroke(picture.View(), c.x, c.y, kSize, kFull);
        EXPECT_TRUE(picture.PaddingUntouched()) << c.name;
        // Every texel follows the brush's rule for its own distance.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x) {
                const float d = std::sqrt(static_cast<float>((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)));
                const float k = std::fmax(0.0f, 1.0f - d / std::sqrt(16.8f * 16.8f * 2.0f));
                const bool inBox = std::abs(x - c.x) <= 24 && x < c.x + 24 && y < c.y + 24 && std::abs(y - c.y) <= 24;
                const int expected = inBox ? static_cast<int>(kFull * k * 255.0f) : 0;
                ASSERT_EQ(picture.Alpha(x, y), expected) << c.name << " at " << x << "," << y;
            }
    }
    Picture picture(16, 32);
    G4::PaintStroke(picture.View(), 0, 0, kSize, kFull);
    EXPECT_EQ(picture.Alpha(0, 0), 76);
}

TEST(Chapter5Shading, TheTransparentSurroundNeverTakesCoalAndNeverCounts) {
    // A map of opaque texels with a surround of alpha 0 and 9 (and one of 10, which is map).
    Picture picture(8, 8, 0, 255);
    for (int x = 0; x < 8; ++x) {
        picture.At(x, 0)[A] = 0;
        picture.At(x, 7)[A] = 9;
    }
    picture.At(3, 3)[A] = 10;
    G4::MarkOutside(picture.View());
    G4::SetAlpha(picture.View(), 0.0f);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(picture.At(x, 0)[B], 255) << x;
        EXPECT_EQ(picture.At(x, 7)[B], 255) << x;
        EXPECT_EQ(picture.At(x, 3)[B], 0) << x;
    }
    EXPECT_EQ(picture.Alpha(3, 3), 0);
    float share = -1.0f;
    ASSERT_TRUE(G4::PaintedShare(picture.View(), &share));
    EXPECT_FLOAT_EQ(share, 0.0f);

    for (int i = 0; i < 5; ++i) G4::PaintStroke(picture.View(), 4, 4, kSize, kFull);
    G4::RaiseAlpha(picture.View(), 0.5f);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(picture.Alpha(x, 0), 0) << x;
        EXPECT_EQ(picture.Alpha(x, 7), 9) << x;
    }
    // Only the 48 map texels count: all of them are at least half opaque now.
    ASSERT_TRUE(G4::PaintedShare(picture.View(), &share));
    EXPECT_GE(share, 127.0f / 255.0f);

    // A picture with nothing to paint has no share.
    Picture blank(4, 4, 0, 0);
    G4::MarkOutside(blank.View());
    EXPECT_FALSE(G4::PaintedShare(blank.View(), &share));
}

TEST(Chapter5Shading, TheShareIsTheMeanAlphaOfThePaintableTexelsAndOnlyMoreThanThreeEighthsFinishes) {
    Picture picture(8, 2, 0, 0);
    for (int x = 0; x < 3; ++x) picture.At(x, 0)[A] = 255;
    picture.At(7, 1)[B] = 200;  // not paintable: its alpha does not count
    picture.At(7, 1)[A] = 255;
    float share = 0.0f;
    ASSERT_TRUE(G4::PaintedShare(picture.View(), &share));
    EXPECT_NEAR(share, 3.0f / 15.0f, 1e-6f);

    EXPECT_FALSE(G4::IsShadingDone(0.375f));
    EXPECT_FALSE(G4::IsShadingDone(0.2f));
    EXPECT_TRUE(G4::IsShadingDone(std::nextafter(0.375f, 1.0f)));
}

TEST(Chapter5Shading, TheWholeMapIsSetOrRaisedToALevelClampedToOne) {
    const struct {
        const char* name;
        float level;
        int set;     // alpha of a paintable texel after SetAlpha from 100
        int raised;  // after RaiseAlpha from 100
    } cases[] = {
        {"below zero", -0.5f, 0, 100}, {"zero", 0.0f, 0, 100},      {"a quarter", 0.25f, 63, 100},
        {"a half", 0.5f, 127, 127},    {"whole", 1.0f, 255, 255},   {"above one", 3.0f, 255, 255},
    };
    for (const auto& c : cases) {
        Picture set(4, 4, 0, 100), raised(4, 4, 0, 100);
        set.At(1, 1)[B] = 255;
        raised.At(1, 1)[B] = 255;
        G4::SetAlpha(set.View(), c.level);
        G4::RaiseAlpha(raised.View(), c.level);
        EXPECT_EQ(set.Alpha(2, 2), c.set) << c.name;
        EXPECT_EQ(raised.Alpha(2, 2), c.raised) << c.name;
        EXPECT_EQ(set.Alpha(1, 1), 100) << c.name;
        EXPECT_EQ(raised.Alpha(1, 1), 100) << c.name;
    }
}

TEST(Chapter5Shading, TheStrokeLandsOnTheTexelUnderThePointerKeptWithinTheMap) {
    const struct {
        POINT client;
        POINT texel;
    } cases[] = {
        {{342, 44}, {0, 0}},     {{470, 300}, {128, 256}}, {{300, 20}, {0, 0}},
        {{597, 555}, {255, 511}}, {{700, 599}, {255, 511}}, {{341, 600}, {0, 511}},
    };
    for (const auto& c : cases) {
        const POINT t = G4::StrokeTexel(c.client);
        EXPECT_EQ(t.x, c.texel.x) << c.client.x << "," << c.client.y;
        EXPECT_EQ(t.y, c.texel.y) << c.client.x << "," << c.client.y;
    }
}

TEST(Chapter5Shading, AStrokeIsAsStrongAsThreeTimesThePointersMoveUpToThreeTenths) {
    const struct {
        Point2 from, to;
        float strength;
    } cases[] = {
        {{0.1f, 0.1f}, {0.1f, 0.1f}, 0.0f},
        {{0.0f, 0.0f}, {0.03f, 0.04f}, 0.15f},
        {{0.0f, 0.0f}, {-0.1f, 0.0f}, 0.3f},
        {{0.2f, 0.2f}, {-0.3f, 0.4f}, 0.3f},
    };
    for (const auto& c : cases) EXPECT_NEAR(G4::StrokeStrength(c.from, c.to), c.strength, 1e-6f);
}

// The sheet's hit box lets strokes land from texel row 111 to row 401 only; rubbed over it from side
// to side, a map with a transparent border of 25 texels (as the sample map) shows enough.
TEST(Chapter5Shading, RubbingTheReachableBandOfTheSheetFinishesAMapWithATransparentBorder) {
    Picture map(256, 512, 80, 255);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 256; ++x)
            if (x < 25 || y < 25 || x >= 231 || y >= 487) map.At(x, y)[A] = 0;
    G4::MarkOutside(map.View());
    G4::SetAlpha(map.View(), 0.0f);
    float share = 0.0f;
    int strokes = 0;
    for (int pass = 0; pass < 2 && !G4::IsShadingDone(share); ++pass)
        for (int y = 111; y <= 401 && !G4::IsShadingDone(share); y += 16)
            for (int x = 8; x < 256 && !G4::IsShadingDone(share); x += 16) {
                G4::PaintStroke(map.View(), x, y, kSize, kFull);
                ++strokes;
                ASSERT_TRUE(G4::PaintedShare(map.View(), &share));
            }
    EXPECT_TRUE(G4::IsShadingDone(share)) << share;
    EXPECT_LT(strokes, 2 * 19 * 16);
}

}  // namespace

// The picture-guessing game's pure parts: the name matching as a table of typed texts, the texel
// operations of the brush on in-memory pictures (hide, stroke, reveal, the brush square at the edges,
// pictures the cache cannot hold), the brush mask from the blue channel, the answer meter and the
// reveal shake's averaging.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/chapter5/cChapter5Game5.h"

namespace {

using Game = cChapter5Game5;

// ---------------------------------------------------------------------------------------------
// Matching

struct MatchCase {
    // Label shown by SCOPED_TRACE when a row fails.
    const char* what;
    const wchar_t* typed;
    const wchar_t* name;
    bool matches;
};
// Rows on case, word order, spacing, letter order after the first and a single added, missing or
// replaced character all match. A different first letter, joined words or an unequal word count
// fail.
const MatchCase kMatches[] = {
    {"ExactName", L"feather", L"feather", true},
    {"CapitalFirstLetter", L"Feather", L"feather", true},
    {"OneLetterLeftOut", L"fether", L"feather", true},
    {"OneLetterAdded", L"feathher", L"feather", true},
    {"OneLetterReplaced", L"feaxher", L"feather", true},
    {"TwoLettersReplacedByStrangers", L"fexxher", L"feather", false},
    {"TwoLettersLeftOut", L"fethr", L"feather", false},
    {"LettersAfterTheFirstInAnotherOrder", L"frehtae", L"feather", true},
    {"ADifferentFirstLetter", L"geather", L"feather", false},
    {"TwoWordsInTheOtherOrder", L"Map island", L"island map", true},
    {"TwoWordsJoined", L"islandmap", L"island map", false},
    {"ExtraSpacesAroundAndBetween", L"  island    map  ", L"island map", true},
    {"OneWordOfTwo", L"island", L"island map", false},
    {"AWordTooMany", L"old island map", L"island map", false},
    {"TwoNameWordsPairingOneTypedWordStillCountTwo", L"mapp", L"map mapp", false},
    {"OneLetterNameWordAnyShortWord", L"q", L"x", true},
    {"OneLetterNameWordTwoLetters", L"qz", L"x", true},
    {"OneLetterNameWordThreeLettersTooLong", L"qzz", L"x", false},
    {"RepeatedLetterMissing", L"eg", L"egg", true},
    {"EmptyText", L"", L"egg", false},
    {"OnlySpaces", L"    ", L"egg", false},
    {"UpperCaseEverywhere", L"EGG", L"egg", true},
    {"OneCharacterAdded", L"egg1", L"egg", true},
    {"TwoCharactersAddedAreTooMany", L"egg12", L"egg", false},
};

// Runs every table row through MatchesName with the typed text first and the name second.
TEST(Chapter5PicturesMatch, TypedTextsAgainstNamesAsTheTableSays) {
    for (const MatchCase& c : kMatches) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Game::MatchesName(c.typed, c.name), c.matches);
    }
}

TEST(Chapter5PicturesMatch, OnlyTheFirstTenWordsOfTheTypedTextCount) {
    const std::wstring tenWords = L"a b c d e f g h i j";
    // Two extra words after ten typed ones are dropped by the split, so the text still matches the
    // ten-word name.
    EXPECT_TRUE(Game::MatchesName((tenWords + L" zzzzzzz yyyyy").c_str(), tenWords.c_str()));
    EXPECT_EQ(Game::SplitWords((tenWords + L" k l").c_str(), true).size(), 10u);
    // Nine typed words against ten name words: every name word pairs, but the counts differ.
    EXPECT_FALSE(Game::MatchesName(L"a b c d e f g h i", tenWords.c_str()));
}

TEST(Chapter5PicturesMatch, AWordReachingItsThirtySecondCharacterEndsTheSplit) {
    // 31 characters still make a word; 32 end the split at the word before it.
    const std::wstring thirtyOne(31, L'w');
    const std::wstring thirtyTwo(32, L'w');
    EXPECT_EQ(Game::SplitWords((L"map " + thirtyOne).c_str(), true).size(), 2u);
    const std::vector<std::wstring> cut = Game::SplitWords((L"map " + thirtyTwo + L" map").c_str(), true);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], L"map");
    // The long word and all after it are ignored: "map" alone names the map.
    EXPECT_TRUE(Game::MatchesName((L"map " + thirtyTwo + L" island").c_str(), L"map"));
}

TEST(Chapter5PicturesMatch, ALetterUsedOncePairsOnce) {
    // "aab" against "ab": the second a of the name finds no unused a.
    EXPECT_TRUE(Game::PairWords(L"aab", L"aab"));
    // One letter left unpaired ("aab" against "ab") is tolerated, but two ("aaab") are not.
    EXPECT_TRUE(Game::PairWords(L"aab", L"ab"));
    EXPECT_FALSE(Game::PairWords(L"aaab", L"ab"));
}

// ---------------------------------------------------------------------------------------------
// Texels

// A picture in memory, its texels as a locked texture shows them (pitch with spare bytes).
struct Image {
    // The pitch gives each row 8 spare bytes, so code that steps rows by width instead of pitch
    // would read the wrong texels. Colour bytes are 10, 20, 30 and byte 3 is alpha.
    Image(int w, int h, uint8_t alpha) : width(w), height(h), pitch(w * 4 + 8), bytes(static_cast<size_t>(pitch * h), 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* t = Texel(x, y);
                t[0] = 10;
                t[1] = 20;
                t[2] = 30;
                t[3] = alpha;
            }
    }
    uint8_t* Texel(int x, int y) { return bytes.data() + y * pitch + x * 4; }
    uint8_t Alpha(int x, int y) { return Texel(x, y)[3]; }
    // Field order is bytes, pitch, width, height, the view every Game texel function takes.
    Game::TexelView View() { return Game::TexelView{bytes.data(), pitch, width, height}; }
    int width, height, pitch;
    std::vector<uint8_t> bytes;
};

// A uniform mask, BRUSH_SIDE texels a side, all at one strength.
std::vector<uint8_t> Mask(uint8_t strength) {
    return std::vector<uint8_t>(static_cast<size_t>(Game::BRUSH_SIDE * Game::BRUSH_SIDE), strength);
}

class Chapter5PicturesTexels : public ::testing::Test {
protected:
    // Zeroed and rebuilt for each test, so saved alphas never carry over between tests.
    std::vector<uint8_t> cache = std::vector<uint8_t>(static_cast<size_t>(Game::CACHE_BYTES), 0);
};

TEST_F(Chapter5PicturesTexels, HidingSavesEachAlphaAndClearsItColoursStay) {
    Image picture(8, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) picture.Texel(x, y)[3] = static_cast<uint8_t>(x * 16 + y);
    Game::HidePictureAlpha(picture.View(), cache);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(picture.Alpha(x, y), 0);
            // Only alpha is cleared; the colour bytes keep their values.
            EXPECT_EQ(picture.Texel(x, y)[2], 30);
        }
    // A full stroke brings every saved alpha back, each to its own texel.
    Game::PaintBrush(picture.View(), {0, 0, 8, 16}, 1.0f, Mask(255), cache);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.Alpha(x, y), x * 16 + y) << x << "," << y;
}

struct StrokeCase {
    const char* what;
    uint8_t saved;
    uint8_t before;    // alpha before the stroke (earlier strokes)
    uint8_t mask;
    float strength;
    uint8_t after;
};
// Values: 255 × 0.5 = 127.5 truncates to 127. 100 × 0.75 = 75. 255 × 0.8 = 204 is capped at the
// saved 120. 255 × 0.2 = 51 is below the existing 150, which stays.
const StrokeCase kStrokes[] = {
    {"StrengthZeroChangesNothing", 200, 0, 255, 0.0f, 0},
    {"FullMaskFullStrengthGivesTheSavedAlpha", 200, 0, 255, 1.0f, 200},
    {"TheSavedAlphaIsTheCeiling", 120, 0, 255, 0.8f, 120},
    {"AHalfStrokeRaisesToTruncatedMaskTimesStrength", 200, 0, 255, 0.5f, 127},
    {"AWeakerStrokeNeverLowers", 200, 150, 255, 0.2f, 150},
    {"ASoftMaskTexel", 255, 0, 100, 0.75f, 75},
    {"TransparentStaysTransparent", 0, 0, 255, 1.0f, 0},
};

TEST_F(Chapter5PicturesTexels, AStrokeTexelByTexelAsTheTableSays) {
    for (const StrokeCase& c : kStrokes) {
        SCOPED_TRACE(c.what);
        Image picture(4, 4, c.saved);
        Game::HidePictureAlpha(picture.View(), cache);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) picture.Texel(x, y)[3] = c.before;
        Game::PaintBrush(picture.View(), {0, 0, 4, 4}, c.strength, Mask(c.mask), cache);
        // Every texel gets the same inputs, so one inner texel stands for all.
        EXPECT_EQ(picture.Alpha(2, 3), c.after);
    }
}

TEST_F(Chapter5PicturesTexels, AStrokePaintsOnlyItsSquareWithTheMaskFromItsCorner) {
    Image picture(16, 16, 255);
    Game::HidePictureAlpha(picture.View(), cache);
    std::vector<uint8_t> mask = Mask(0);
    for (int u = 0; u < Game::BRUSH_SIDE; ++u) mask[static_cast<size_t>(u)] = static_cast<uint8_t>(u * 10);  // row 0
    // The square covers x 3 to 8 and y 5 to 6. Mask row 0 lands on picture row 5, so x = 7 gets
    // mask[4] = 40, and row 6 uses the zero mask row 1.
    Game::PaintBrush(picture.View(), {3, 5, 9, 7}, 1.0f, mask, cache);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int expected = (y == 5 && x >= 3 && x < 9) ? (x - 3) * 10 : 0;
            EXPECT_EQ(picture.Alpha(x, y), expected) << x << "," << y;
        }
}

TEST_F(Chapter5PicturesTexels, TheRevealRaisesAFloorUnderTheSavedAlphaAndAtOneRestoresIt) {
    Image picture(8, 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture.Texel(x, y)[3] = static_cast<uint8_t>(x < 4 ? 250 : 60);
    Game::HidePictureAlpha(picture.View(), cache);
    // 255 × 0.3 = 76.5 truncates to 76 on the four texels in the square.
    Game::PaintBrush(picture.View(), {0, 0, 2, 2}, 0.3f, Mask(255), cache);  // partly painted: 76
    Game::RaiseAlphaFloor(picture.View(), 0.5f, cache);
    // A floor of 0.5 gives 127, which lifts both the painted 76 and the unpainted 0 where the
    // saved alpha is 250. Texels saved at 60 are capped at 60.
    EXPECT_EQ(picture.Alpha(0, 0), 127);
    EXPECT_EQ(picture.Alpha(3, 7), 127);
    EXPECT_EQ(picture.Alpha(6, 6), 60);
    Game::RaiseAlphaFloor(picture.View(), 1.0f, cache);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.Alpha(x, y), x < 4 ? 250 : 60) << x << "," << y;
}

struct SquareCase {
    const char* what;
    int cursorX, cursorY;
    Game::BrushSquare square;
};
// A 256 x 512 picture whose top-left pixel is (100, 40).
const SquareCase kSquares[] = {
    {"InTheMiddle", 228, 340, {0, 172, 256, 428}},
    {"FiftyPixelsInsideTheLeftEdgePushedIn", 150, 340, {0, 172, 256, 428}},
    {"NearTheTopPushedIn", 228, 60, {0, 0, 256, 256}},
    {"NearTheBottomCut", 228, 540, {0, 372, 256, 512}},
    {"RightOfTheRightEdgeByMoreThanHalfEmpty", 100 + 256 + 129, 300, {256, 132, 256, 388}},
    {"BelowTheBottomEmpty", 228, 40 + 512 + 200, {0, 512, 256, 512}},
    {"HalfPixelsAreDropped", 229, 341, {1, 173, 256, 429}},
};

TEST(Chapter5PicturesBrush, TheSquareFollowsTheCursorPushedInLeftAndTopCutRightAndBottom) {
    for (const SquareCase& c : kSquares) {
        SCOPED_TRACE(c.what);
        // The picture's top-left is given with fractions that the square drops, as the last row
        // shows.
        const Game::BrushSquare square = Game::PlaceBrush(c.cursorX, c.cursorY, 100.4f, 40.6f, 256, 512);
        EXPECT_EQ(square.left, c.square.left);
        EXPECT_EQ(square.top, c.square.top);
        EXPECT_EQ(square.right, c.square.right);
        EXPECT_EQ(square.bottom, c.square.bottom);
    }
}

TEST_F(Chapter5PicturesTexels, AnEmptySquarePaintsNothing) {
    Image picture(16, 16, 255);
    Game::HidePictureAlpha(picture.View(), cache);
    // The cursor lies far right of a 16-wide picture, so PlaceBrush returns a square of no width
    // and no texel is written.
    Game::PaintBrush(picture.View(), Game::PlaceBrush(16 + 129 + 500, 8, 0.0f, 0.0f, 16, 16), 1.0f, Mask(255), cache);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(picture.Alpha(x, y), 0);
}

TEST_F(Chapter5PicturesTexels, APictureTheCacheCannotHoldIsLeftAlone) {
    struct Size {
        int w, h;
        bool fits;
    };
    // 1024 × 256 fits while 513 × 512 does not, so the limit follows texel count, not either side.
    for (const Size& s : {Size{512, 512, true}, Size{512, 256, true}, Size{1024, 256, true}, Size{513, 512, false},
                          Size{1024, 1024, false}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_EQ(Game::FitsCache(s.w, s.h), s.fits);
        Image picture(s.w, s.h, 99);
        Game::HidePictureAlpha(picture.View(), cache);
        // A picture that does not fit keeps its alpha of 99 through both calls; one that fits is
        // hidden and then restored to 99.
        EXPECT_EQ(picture.Alpha(s.w - 1, s.h - 1), s.fits ? 0 : 99);
        Game::RaiseAlphaFloor(picture.View(), 1.0f, cache);
        EXPECT_EQ(picture.Alpha(s.w - 1, s.h - 1), 99);
    }
}

TEST_F(Chapter5PicturesTexels, AWidePictureKeepsEveryTexelsOwnAlpha) {
    // Wider than high: each texel still has a byte of its own in the cache.
    Image picture(32, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x) picture.Texel(x, y)[3] = static_cast<uint8_t>(y * 32 + x);
    Game::HidePictureAlpha(picture.View(), cache);
    Game::RaiseAlphaFloor(picture.View(), 1.0f, cache);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x) EXPECT_EQ(picture.Alpha(x, y), y * 32 + x);
}

TEST(Chapter5PicturesBrush, TheMaskIsTheBrushsBlueChannelInRowsOf256) {
    Image brush(4, 2, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) brush.Texel(x, y)[0] = static_cast<uint8_t>(100 + y * 10 + x);
    std::vector<uint8_t> mask = Mask(7);
    Game::CopyBrushMask(brush.View(), mask);
    EXPECT_EQ(mask[0], 100);
    EXPECT_EQ(mask[3], 103);
    // Brush row 1 starts at mask index 256 whatever the brush width, and entries outside the 4 × 2
    // brush keep the prefilled 7.
    EXPECT_EQ(mask[256], 110);
    EXPECT_EQ(mask[259], 113);
    EXPECT_EQ(mask[4], 7);
    EXPECT_EQ(mask[512], 7);
}

// ---------------------------------------------------------------------------------------------
// Meter and shake

TEST(Chapter5PicturesMeter, TheFillRunsFromAFifthToThreeQuartersAndMore) {
    // The three points fit 0.2 + 0.57 × fill: 0.5 gives 0.485 and 1 gives 0.77.
    EXPECT_FLOAT_EQ(Game::MeterWidth(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(Game::MeterWidth(0.5f), 0.485f);
    EXPECT_FLOAT_EQ(Game::MeterWidth(1.0f), 0.77f);
}

TEST(Chapter5PicturesShake, TheFirstStepStandsAloneAndEachLaterOneIsAveragedWithTheLast) {
    // Seeding rand makes the draws repeatable, which the averaging check below needs.
    srand(5);
    Game::ShakeState state;
    const ShakeStep first = Game::ShakeAt(0.1f, state);
    EXPECT_FALSE(state.first);
    EXPECT_LE(std::abs(first.offset.x), 0.00275f);
    EXPECT_LE(std::abs(first.offset.y), 0.00275f);
    // The scale bounds are 0.99 squared and 1.01 squared, the product of two factors each within 1
    // percent.
    EXPECT_GE(first.scale, 0.99f * 0.99f);
    EXPECT_LE(first.scale, 1.01f * 1.01f);
    // The same draws without the history give the raw step; with it, the mean of both.
    srand(9);
    Game::ShakeState fresh;
    const ShakeStep raw = Game::ShakeAt(0.3f, fresh);
    srand(9);
    // Reseeding with 9 repeats the draws that gave raw, so the only difference from raw is the
    // averaging with state's first step.
    const ShakeStep averaged = Game::ShakeAt(0.3f, state);
    EXPECT_FLOAT_EQ(averaged.offset.x, (raw.offset.x + first.offset.x) * 0.5f);
    EXPECT_FLOAT_EQ(averaged.offset.y, (raw.offset.y + first.offset.y) * 0.5f);
    EXPECT_FLOAT_EQ(averaged.scale, (raw.scale + first.scale) * 0.5f);
    // At the end of the shake (progress 1, eased to 1, sine 0) half the wobble is left.
    Game::ShakeState last;
    // A fresh state, so no averaging: the bound is half the first step's limit of 0.00275.
    const ShakeStep end = Game::ShakeAt(1.0f, last);
    EXPECT_LE(std::abs(end.offset.x), 0.00275f * 0.5f + 1e-6f);
}

}  // namespace

/*
 * Checks the runtime's small helpers against tables of inputs: formatting and splitting times,
 * taking the file name off a path, reading number lists, packing colours and drawing random
 * floats. After SplitPath calls the tests also compare the error count from the utils log, so
 * those helpers report bad input through that log.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/utils.h"

class Utils : public RuntimeTest {};

// Each expected text ends with a space. Minutes are not wrapped into hours (3725 s gives 62:05)
// and fractions of a second are dropped (65.5 s gives 01:05). Negative, NaN and negative infinite
// times all print 00:00.
TEST_F(Utils, FormatTimeMMSS) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds;
        const wchar_t* text;
    } cases[] = {
        {65.5f, L"01:05 "},   {3725.0f, L"62:05 "}, {600.0f, L"10:00 "}, {-3.0f, L"00:00 "},
        {0.0f, L"00:00 "},    {9.99f, L"00:09 "},   {59.9f, L"00:59 "},   {60.0f, L"01:00 "},
        {605.0f, L"10:05 "},  {7200.0f, L"120:00 "}, {nan, L"00:00 "},    {-inf, L"00:00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FormatTimeMMSS(c.seconds), std::wstring(c.text));
    }
    // Absurd times stay inside the buffer and never overflow.
    wchar_t small[4];
    // With a four-character buffer the text is cut to three characters plus the terminator.
    FormatTimeMMSS(small, 4, inf);
    EXPECT_STREQ(small, L"166");
}

// 3725.5 s splits as 3600 + 120 + 5.5, so hours and minutes come out whole and the seconds keep
// the fraction.
TEST_F(Utils, SplitSeconds) {
    float h, m, s;
    SplitSeconds(3725.5f, h, m, s);
    EXPECT_EQ(h, 1.0f);
    EXPECT_EQ(m, 2.0f);
    EXPECT_FLOAT_EQ(s, 5.5f);
    SplitSeconds(59.0f, h, m, s);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(m, 0.0f);
    EXPECT_FLOAT_EQ(s, 59.0f);
}

// The name is whatever follows the last slash or backslash, and either kind counts. A trailing
// separator or an empty path gives an empty name. Both overloads must agree and must overwrite the
// old contents.
TEST_F(Utils, SplitPath) {
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"data/misc/route01", L"route01"},
        {L"data\\pak/sub\\file.png", L"file.png"},
        {L"data/pak\\x.ogg", L"x.ogg"},
        {L"bare.txt", L"bare.txt"},
        {L"data/misc/", L""},
        {L"", L""},
        {L"/", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.path));
        std::wstring name = L"old";
        EXPECT_TRUE(SplitPath(c.path, name));
        EXPECT_EQ(name, std::wstring(c.name));
        wchar_t buffer[128] = L"old";
        EXPECT_TRUE(SplitPath(c.path, buffer, 128));
        EXPECT_EQ(std::wstring(buffer), std::wstring(c.name));
    }
    EXPECT_EQ(ErrorsFrom("utils"), 0);
}

TEST_F(Utils, SplitPathOfNullIsReportedAndLeavesTheOutput) {
    std::wstring name = L"kept";
    EXPECT_FALSE(SplitPath(nullptr, name));
    EXPECT_EQ(name, L"kept");
    wchar_t buffer[8] = L"kept";
    EXPECT_FALSE(SplitPath(nullptr, buffer, 8));
    EXPECT_STREQ(buffer, L"kept");
    // One error is logged for each refused call, so two here.
    EXPECT_EQ(ErrorsFrom("utils"), 2);
}

TEST_F(Utils, SplitPathCutsLongNamesToTheBuffer) {
    std::wstring longName(300, L'a');
    std::wstring path = L"data/" + longName;
    wchar_t buffer[128];
    EXPECT_TRUE(SplitPath(path.c_str(), buffer, 128));
    // 300 characters into 128 slots keep the first 127 plus the terminator.
    EXPECT_EQ(std::wstring(buffer), longName.substr(0, 127));
}

// A number is taken only when a non-digit follows it. So "3,15,7" gives 3 and 15, and "12" gives
// nothing. Any non-digit separates numbers, a minus sign is ignored, leading zeros vanish, and
// empty runs between separators add nothing.
TEST_F(Utils, ParseNumberList) {
    struct Case {
        const wchar_t* text;
        std::vector<int> numbers;
    } cases[] = {
        {L"3,15,7,", {3, 15, 7}},
        {L"3,15,7", {3, 15}},
        {L"", {}},
        {L"12", {}},
        {L"-4;x5 06\n", {4, 5, 6}},
        {L",,,8,,", {8}},
        // A run an int cannot hold saturates instead of overflowing.
        {L"99999999999999999999,1,", {2147483647, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.text));
        std::vector<int> list = {-1};
        ParseNumberList(c.text, list);
        std::vector<int> expected = {-1};
        expected.insert(expected.end(), c.numbers.begin(), c.numbers.end());
        EXPECT_EQ(list, expected);  // appended after what was there
    }
    std::vector<int> list;
    ParseNumberList(nullptr, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(Utils, ColourPacks) {
    EXPECT_EQ(PackColorARGB(255, 0, 128, 1), 0xFF008001u);
    // Float channels are scaled by 255 and truncated: 0.5 becomes 127.5, then 127 (0x7F).
    EXPECT_EQ(PackColorARGBFloat(1.0f, 0.0f, 0.5f, 1.0f), 0xFF007FFFu);
    // Only the low 8 bits of each channel count.
    EXPECT_EQ(PackColorARGBFloat(0.0f, 2.0f, 0.0f, 0.0f), 0x00FE0000u);
    // -1.0 scales to -255, whose low byte is 0x01; the 2.0 above gives 510 (0x1FE), whose low byte
    // is 0xFE.
    EXPECT_EQ(PackColorARGBFloat(0.0f, -1.0f, 0.0f, 0.0f), 0x00010000u);
    EXPECT_EQ(PackColorARGBFloat(std::numeric_limits<float>::quiet_NaN(), 1e30f, 0.0f, 0.0f), 0x00000000u);
}

TEST_F(Utils, RandomFloat) {
    EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
    srand(7);
    int r = rand();
    srand(7);
    // The same seed gives the same draw: min + (rand() % 32767) x (max - min) / 32767. The
    // remainder is at most 32766, which keeps the result below max.
    EXPECT_FLOAT_EQ(RandomFloat(1.0f, 3.0f), 1.0f + (float)(r % 32767) * 2.0f / 32767.0f);
    for (int i = 0; i < 1000; ++i) {
        float v = RandomFloat(-1.0f, 1.0f);
        EXPECT_GE(v, -1.0f);
        EXPECT_LT(v, 1.0f);
    }
}

#include <gtest/gtest.h>
#include <clocale>
#include "platform/crt.h"
#include "platform/wintime.h"

TEST(Crt, MicrosoftRandSequence) {
    srand(1);
    EXPECT_EQ(rand(), 41);
    EXPECT_EQ(rand(), 18467);
    EXPECT_EQ(rand(), 6334);
}

TEST(Crt, FormatUsesDotWhateverTheLocale) {
    const char* locales[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    bool set = false;
    for (const char* l : locales)
        if (setlocale(LC_ALL, l)) { set = true; break; }
    wchar_t buf[32];
    FormatW(buf, 32, L"%.3f", 0.5);
    EXPECT_STREQ(buf, L"0.500");
    EXPECT_DOUBLE_EQ(_wtof(L"0.25"), 0.25);
    setlocale(LC_ALL, "C");
    if (!set) GTEST_SKIP() << "no comma locale installed; checked in the C locale only";
}

TEST(Crt, WideFormatTakesWideStrings) {
    wchar_t buf[64];
    FormatW(buf, 64, L"%ls%ls.pro", L"/home/u/", L"Anna");
    EXPECT_STREQ(buf, L"/home/u/Anna.pro");
}

TEST(Crt, CaseInsensitiveCompare) {
    EXPECT_EQ(_wcsicmp(L"Data/PAK", L"data/pak"), 0);
    EXPECT_LT(_wcsicmp(L"a", L"B"), 0);
    EXPECT_EQ(_stricmp("FONTS.pak", "fonts.PAK"), 0);
}

TEST(Crt, UnitsRoundTrip) {
    std::wstring s = L"A\u00e9\U0001F600";
    auto units = platform::WideToUnits(s.c_str(), s.size());
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(platform::UnitsToWide(units.data(), units.size()), s);
    EXPECT_EQ(platform::Utf8ToWide(platform::WideToUtf8(s)), s);
}

TEST(Time, ManualClockSteps) {
    platform::SetManualClock(true);
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    platform::AdvanceClock(0.25);
    Sleep(50);
    QueryPerformanceCounter(&b);
    EXPECT_NEAR((double)(b.QuadPart - a.QuadPart) / (double)f.QuadPart, 0.30, 1e-9);
    platform::SetManualClock(false);
}

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>
#include "support/TestSupport.h"
#include "platform/crt.h"
#include "platform/wintime.h"

extern "C" __attribute__((weak)) void __asan_init();

namespace {
long MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Pictures' worth of memory (a few 1024x1024 textures and their decoded buffers), every page written,
// then freed.
void UseAndFreePictureMemory() {
    constexpr size_t kBlock = 4u << 20;
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) {
        volatile unsigned char* block = static_cast<unsigned char*>(std::malloc(kBlock));
        for (size_t at = 0; at < kBlock; at += 4096) block[at] = 1;
        blocks.push_back(const_cast<unsigned char*>(block));
    }
    for (void* block : blocks) std::free(block);
}

// The heap keeps what pictures free for the next ones: pages touched afresh cost more than decoding
// into them. In a fresh child process, which alone takes the heap set-up.
TEST(Crt, MemoryPicturesFreeIsUsedAgainWithoutFreshPages) {
#if defined(__GLIBC__)
    if (&__asan_init) GTEST_SKIP() << "AddressSanitizer's heap is its own";
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::SetUpHeap();
            UseAndFreePictureMemory();
            const long before = MinorPageFaults();
            UseAndFreePictureMemory();
            // Next to none of the 4096 pages is touched afresh.
            std::exit(MinorPageFaults() - before < 256 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
#else
    GTEST_SKIP() << "the heap set-up is glibc's";
#endif
}

TEST(Crt, MicrosoftRandSequence) {
    EXPECT_EQ(RAND_MAX, 32767);
    srand(1);
    EXPECT_EQ(rand(), 41);
    EXPECT_EQ(rand(), 18467);
    EXPECT_EQ(rand(), 6334);
    // The game's formulas take rand() % 32767 and rand() / RAND_MAX: both ends must occur.
    srand(12345);
    int lowest = RAND_MAX, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        int r = rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RAND_MAX);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, RAND_MAX);
}

TEST(Crt, NumbersUseTheDotWhateverTheLocale) {
    char templ[] = "/tmp/tw-locale-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    std::string scratch = templ;
    std::string name = twtest::SetCommaNumericLocale(scratch);
    wchar_t buf[32];
    if (name.empty()) {
        std::filesystem::remove_all(scratch);
        GTEST_SKIP() << "no comma locale could be installed or built";
    }
    // The locale is in force: the C library's own formatting writes a comma...
    swprintf(buf, 32, L"%.3f", 0.5);
    ASSERT_STREQ(buf, L"0,500") << name;
    // ...ours does not, and reads a dot.
    FormatW(buf, 32, L"%.3f", 0.5);
    EXPECT_STREQ(buf, L"0.500");
    EXPECT_EQ(FormatToWString(L"scorevol=%.3f", 0.25), L"scorevol=0.250");
    EXPECT_DOUBLE_EQ(_wtof(L"0.25"), 0.25);
    EXPECT_DOUBLE_EQ(_wtof(L"0,25"), 0.0);
    setlocale(LC_NUMERIC, "C");
    std::filesystem::remove_all(scratch);
}

struct FormatCase {
    const wchar_t* format;
    std::wstring (*run)(const wchar_t* format);
    const wchar_t* expected;
};

TEST(Crt, WideFormatReadsFormatsAsWindowsDid) {
    static const std::wstring kLong(700, L'w');
    static const std::wstring kLongWithBar = kLong + L"|";
    const FormatCase cases[] = {
        // Wide %s as the game's own formats were written, and the glibc spelling %ls.
        {L"%s%s.pro", [](const wchar_t* f) { return FormatToWString(f, L"/home/u/", L"Anna"); }, L"/home/u/Anna.pro"},
        {L"%ls%ls.pro", [](const wchar_t* f) { return FormatToWString(f, L"/home/u/", L"Anna"); }, L"/home/u/Anna.pro"},
        {L"--->Error in file: %s, on line:%i",
         [](const wchar_t* f) { return FormatToWString(f, L"cPlayerProfileDB", 234); },
         L"--->Error in file: cPlayerProfileDB, on line:234"},
        {L"%i %s", [](const wchar_t* f) { return FormatToWString(f, 3, L"keys"); }, L"3 keys"},
        {L"%-6s|", [](const wchar_t* f) { return FormatToWString(f, L"ab"); }, L"ab    |"},
        {L"%.2s", [](const wchar_t* f) { return FormatToWString(f, L"abc"); }, L"ab"},
        {L"%c%c", [](const wchar_t* f) { return FormatToWString(f, (wint_t)L'\u00e9', (wint_t)L'x'); }, L"\u00e9x"},
        // Narrow strings need %hs (or %S) in a wide format, as with Microsoft's.
        {L"%hs/%S", [](const wchar_t* f) { return FormatToWString(f, "data", "pak"); }, L"data/pak"},
        {L"0%i:0%i ", [](const wchar_t* f) { return FormatToWString(f, 5, 7); }, L"05:07 "},
        {L"(v.%i.%i.%.3i.RV)", [](const wchar_t* f) { return FormatToWString(f, 1, 0, 7); }, L"(v.1.0.007.RV)"},
        {L"100%% %I64d", [](const wchar_t* f) { return FormatToWString(f, (long long)1 << 40); }, L"100% 1099511627776"},
        {L"%*d|%-*.*f", [](const wchar_t* f) { return FormatToWString(f, 4, 7, 6, 2, 1.5); }, L"   7|1.50  "},
        {L"%2$s %1$s", [](const wchar_t* f) { return FormatToWString(f, L"world", L"hello"); }, L"hello world"},
        // A size prefix of Microsoft's after the flags and width, and text after a conversion that needs none.
        {L"%-8I64u|%i%s", [](const wchar_t* f) { return FormatToWString(f, 42ull, 1, L"x"); }, L"42      |1x"},
        {L"%4.1f%%", [](const wchar_t* f) { return FormatToWString(f, 2.25); }, L" 2.2%"},
        // Longer than any buffer the text starts in.
        {L"%s|", [](const wchar_t* f) { return FormatToWString(f, kLong.c_str()); }, kLongWithBar.c_str()},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(c.run(c.format), c.expected) << c.format;
}

TEST(Crt, FormatIntoAFixedBufferCutsToFit) {
    wchar_t buf[8];
    EXPECT_EQ(FormatW(buf, 8, L"%s-%i", L"Anna", 12), 7);
    EXPECT_STREQ(buf, L"Anna-12");
    EXPECT_LT(FormatW(buf, 8, L"%s", L"Raveduvozi of Tarrel Wendlow"), 0);
    EXPECT_EQ(buf[7], L'\0');
    EXPECT_EQ(wcslen(buf), 7u);
    EXPECT_LT(FormatW(nullptr, 8, L"%i", 1), 0);
    EXPECT_LT(FormatW(buf, 0, L"%i", 1), 0);
}

TEST(Crt, ParsingAsMicrosoftsRunTime) {
    struct IntCase {
        const wchar_t* text;
        int value;
    };
    const IntCase ints[] = {{L"42", 42},          {L"  -7", -7},          {L"+15abc", 15}, {L"abc", 0},
                            {L"", 0},             {L"3.9", 3},            {L"0x1A", 0},    {L"99999999999", INT_MAX},
                            {L"-99999999999", INT_MIN}, {L"\u0663", 0}};  // Arabic-Indic three is not a digit
    for (const IntCase& c : ints) EXPECT_EQ(_wtoi(c.text), c.value) << c.text;
    EXPECT_EQ(_wtoi(nullptr), 0);
    EXPECT_DOUBLE_EQ(_wtof(L"0.500"), 0.5);
    EXPECT_DOUBLE_EQ(_wtof(L" -1.25e2x"), -125.0);
    EXPECT_DOUBLE_EQ(_wtof(L"junk"), 0.0);
    EXPECT_DOUBLE_EQ(_wtof(nullptr), 0.0);
}

TEST(Crt, CaseInsensitiveCompare) {
    EXPECT_EQ(_wcsicmp(L"Data/PAK", L"data/pak"), 0);
    EXPECT_LT(_wcsicmp(L"a", L"B"), 0);
    EXPECT_GT(_wcsicmp(L"ab", L"A"), 0);
    EXPECT_EQ(_wcsnicmp(L"chapter1hints", L"CHAPTER2", 7), 0);
    EXPECT_EQ(_stricmp("FONTS.pak", "fonts.PAK"), 0);
    EXPECT_NE(_stricmp("fonts.pak", "fonts.pa"), 0);
}

TEST(Crt, UnitsRoundTrip) {
    std::wstring s = L"A\u00e9\U0001F600";
    auto units = platform::WideToUnits(s.c_str(), s.size());
    ASSERT_EQ(units, (std::vector<uint16_t>{0x41, 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(platform::UnitsToWide(units.data(), units.size()), s);
    EXPECT_EQ(platform::Utf8ToWide(platform::WideToUtf8(s)), s);
    // A lone surrogate from a file passes through as one unit.
    const uint16_t lone[] = {0xD800, 0x41};
    EXPECT_EQ(platform::WideToUnits(platform::UnitsToWide(lone, 2).c_str(), 2), (std::vector<uint16_t>{0xD800, 0x41}));
}

TEST(Crt, MalformedUtf8NeverSpellsAnotherCharacter) {
    struct Case {
        const char* utf8;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"a\xC0\xAF" "b", L"a?b"},          // overlong '/'
        {"\xE0\x80\xAE\xE0\x80\xAE", L"??"},  // overlong '.' twice
        {"\xF4\x90\x80\x80", L"?"},          // past the last character
        {"\xFF" "x", L"?x"},                 // not a lead byte
        {"\xC3", L"?"},                      // cut short at the end
        {"\xC3(", L"?("},                    // cut short in the middle
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Utf8ToWide(c.utf8), c.wide) << c.utf8;
    const wchar_t big[] = {L'a', (wchar_t)0x110000, 0};
    EXPECT_EQ(platform::WideToUtf8(big), "a?");
    EXPECT_EQ(platform::WideToUnits(big, 2), (std::vector<uint16_t>{'a', '?'}));
}

LONGLONG Counter() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

TEST(Time, ManualClockStepsExactly) {
    LARGE_INTEGER f;
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    ASSERT_GT(f.QuadPart, 0);
    platform::SetManualClock(true);
    EXPECT_TRUE(platform::IsManualClock());
    LONGLONG a = Counter();
    usleep(20000);
    EXPECT_EQ(Counter(), a);  // holds still
    DWORD ticks = GetTickCount();
    platform::AdvanceClock(0.25);
    Sleep(50);  // steps instead of waiting
    EXPECT_NEAR((double)(Counter() - a) / (double)f.QuadPart, 0.30, 1e-9);
    EXPECT_EQ(GetTickCount() - ticks, 300u);
    platform::AdvanceClock(-5.0);  // the counter never runs backwards
    EXPECT_NEAR((double)(Counter() - a) / (double)f.QuadPart, 0.30, 1e-9);
    platform::SetManualClock(false);
}

TEST(Time, LeavingTheManualClockKeepsTheCounterMonotonic) {
    LONGLONG start = Counter();
    platform::SetManualClock(true);
    platform::AdvanceClock(3600.0);
    LONGLONG stepped = Counter();
    platform::SetManualClock(false);
    EXPECT_FALSE(platform::IsManualClock());
    LONGLONG after = Counter();
    EXPECT_GE(after, stepped);
    EXPECT_GE(after - start, 3600LL * platform::kCounterFrequency);
    // Real time runs again.
    usleep(10000);
    EXPECT_GT(Counter(), after);
    // Switching to manual and straight back loses nothing either.
    platform::SetManualClock(true);
    LONGLONG held = Counter();
    platform::SetManualClock(false);
    EXPECT_GE(Counter(), held);
}
}

/*
 * Tests cIniFileReader, which splits each line of a file into a key and a value, and
 * cIniFileWriter, which writes key=value lines as units ending in a line feed. ReadLine returns
 * the reader itself while a line is available and null at the end. After each call, GetKey and
 * GetValue hold that line's parts. The key is kept from line to line and even across Open, so a
 * line with no key reuses the previous one. Keys and values longer than 1023 characters are cut
 * with a report. The writer's methods return false when the writer is closed, a text is null or
 * the write fails.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreFilesTest.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cIniFileWriter.h"

namespace {
typedef std::vector<std::pair<std::wstring, std::wstring>> Pairs;

class IniTest : public CoreFilesTest {
protected:
    Pairs ReadAll(cIniFileReader& reader) {
        Pairs pairs;
        // The guard ends the loop after 10000 lines, so a reader that never returns null fails the
        // comparison instead of hanging. Each line returned must be the reader itself.
        for (int guard = 0; guard < 10000; ++guard) {
            cIniFileReader* line = reader.ReadLine();
            if (!line) break;
            EXPECT_EQ(line, &reader);
            pairs.emplace_back(line->GetKey(), line->GetValue());
        }
        return pairs;
    }
    // Uses EXPECT rather than ASSERT because the helper returns a value.
    Pairs ReadFile(const std::wstring& text, int cipher = CIPHER_NONE) {
        EXPECT_TRUE(twtools::WriteUnitTextFile(Path("f.ini"), text, cipher));
        auto reader = std::make_unique<cIniFileReader>();
        EXPECT_TRUE(reader->Open(WPath("f.ini").c_str(), cipher));
        return ReadAll(*reader);
    }
    std::vector<uint8_t> Bytes(const std::string& name) {
        std::vector<uint8_t> bytes;
        twtools::ReadBytes(Path(name), bytes);
        return bytes;
    }
};

struct LineCase {
    const char* name;
    std::wstring text;
    Pairs pairs;
};
}

TEST_F(IniTest, ReadLineRules) {
    // Traces: "x=\n5\n" yields no pair for "x=", and the bare "5" then takes key x. "a=b=c" keeps
    // only the last two parts, giving key b and value c. Spaces around '=' stay in both key and
    // value.
    const std::vector<LineCase> cases = {
        {"two lines", L"a=1\nb=2\n", {{L"a", L"1"}, {L"b", L"2"}}},
        {"CR LF delivers the last line twice", L"a=1\r\n", {{L"a", L"1"}, {L"a", L"1"}}},
        {"CR LF between lines", L"a=1\r\nb=2\r\n", {{L"a", L"1"}, {L"b", L"2"}, {L"b", L"2"}}},
        {"key= then a bare line", L"x=\n5\n", {{L"x", L"5"}}},
        {"=7 keeps the previous key", L"k=v\n=7\n", {{L"k", L"v"}, {L"k", L"7"}}},
        {"several = take the last two", L"a=b=c\n", {{L"b", L"c"}}},
        {"a bare line keeps the stale key", L"a=1\nbare\n", {{L"a", L"1"}, {L"a", L"bare"}}},
        {"no final line feed", L"a=1\nb=2", {{L"a", L"1"}, {L"b", L"2"}}},
        {"empty lines are skipped", L"\n\na=1\n\n\nb=2\n", {{L"a", L"1"}, {L"b", L"2"}}},
        {"value without any key", L"v\n", {{L"", L"v"}}},
        {"no trimming", L" k = v \n", {{L" k ", L" v "}}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(ReadFile(c.text), c.pairs) << c.name;
}

TEST_F(IniTest, KeyAndValueSurviveOpenOfAnotherFile) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("one.ini"), L"k=v\n"));
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("two.ini"), L"w\n"));
    auto reader = std::make_unique<cIniFileReader>();
    ASSERT_TRUE(reader->Open(WPath("one.ini").c_str(), CIPHER_NONE));
    ReadAll(*reader);
    ASSERT_TRUE(reader->Open(WPath("two.ini").c_str(), CIPHER_NONE));
    // two.ini's bare "w" gets the key k left over from one.ini.
    EXPECT_EQ(ReadAll(*reader), (Pairs{{L"k", L"w"}}));
}

TEST_F(IniTest, RewindReadsAgain) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("r.ini"), L"a=1\nb=2\n"));
    auto reader = std::make_unique<cIniFileReader>();
    ASSERT_TRUE(reader->Open(WPath("r.ini").c_str(), CIPHER_NONE));
    Pairs first = ReadAll(*reader);
    // After Rewind, the reader gives the same pairs again from the start.
    reader->Rewind();
    EXPECT_EQ(ReadAll(*reader), first);
}

TEST_F(IniTest, FailedOpenReadsNothing) {
    auto reader = std::make_unique<cIniFileReader>();
    EXPECT_FALSE(reader->Open(WPath("missing.ini").c_str(), CIPHER_NONE));
    // A failed Open leaves nothing to read, so ReadLine returns null at once.
    EXPECT_EQ(reader->ReadLine(), nullptr);
}

TEST_F(IniTest, OverlongValuesAndKeysAreCutTo1023WithReports) {
    const std::wstring longText(1500, L'v');
    // A 1500-character value comes back as its first 1023 characters, with a report. A
    // 1500-character key is cut the same way.
    EXPECT_EQ(ReadFile(L"k=" + longText + L"\n"), (Pairs{{L"k", longText.substr(0, 1023)}}));
    EXPECT_GT(ErrorsFrom("cIniFileReader"), 0);
    EXPECT_EQ(ReadFile(std::wstring(1500, L'K') + L"=1\n"), (Pairs{{std::wstring(1023, L'K'), L"1"}}));
    // Exactly 1023 fits without a report.
    const int before = ErrorsFrom("cIniFileReader");
    const std::wstring fits(1023, L'f');
    EXPECT_EQ(ReadFile(L"k=" + fits + L"\n"), (Pairs{{L"k", fits}}));
    EXPECT_EQ(ErrorsFrom("cIniFileReader"), before);
}

TEST_F(IniTest, CharactersAboveTheBasicPlaneComeBackWhole) {
    // A character beyond U+FFFF comes back unchanged, followed by the 'x' after it.
    EXPECT_EQ(ReadFile(L"n=\U0001F600x\n"), (Pairs{{L"n", L"\U0001F600x"}}));
}

TEST_F(IniTest, WriterLinesAreExactUnits) {
    cIniFileWriter writer;
    ASSERT_TRUE(writer.Open(WPath("settings.ini").c_str(), false, CIPHER_NONE));
    EXPECT_TRUE(writer.WriteFloat(L"scorevol", 0.5f));
    EXPECT_TRUE(writer.WriteInt(L"Dummy", 0));
    EXPECT_TRUE(writer.WriteString(L"lastprofile", L"Ann"));
    ASSERT_TRUE(writer.Close());
    // The float is written with three decimals, so 0.5 becomes "0.500". Each line ends in a line
    // feed only.
    EXPECT_EQ(Bytes("settings.ini"), twtools::UnitTextBytes(L"scorevol=0.500\nDummy=0\nlastprofile=Ann\n"));
}

TEST_F(IniTest, WriterRefusesNullTextsAndClosedFiles) {
    cIniFileWriter writer;
    // Before Open, WriteString fails. After Open, a null key or value fails and writes nothing, so
    // w.ini stays empty.
    EXPECT_FALSE(writer.WriteString(L"a", L"b"));
    ASSERT_TRUE(writer.Open(WPath("w.ini").c_str(), false, CIPHER_NONE));
    EXPECT_FALSE(writer.WriteString(nullptr, L"b"));
    EXPECT_FALSE(writer.WriteString(L"a", nullptr));
    ASSERT_TRUE(writer.Close());
    EXPECT_TRUE(Bytes("w.ini").empty());
}

TEST_F(IniTest, ProfileRoundTripsThroughTheXorCipher) {
    {
        // The writer sits in its own block, so it has closed before the bytes are read.
        cIniFileWriter writer;
        ASSERT_TRUE(writer.Open(WPath("Ann.pro").c_str(), false, CIPHER_XOR));
        ASSERT_TRUE(writer.WriteString(L"player name", L"Ann"));
        ASSERT_TRUE(writer.WriteFloat(L"fxvol", 0.25f));
        ASSERT_TRUE(writer.WriteInt(L"chapter", -3));
    }  // the destructor closes and puts the file in place
    EXPECT_EQ(Bytes("Ann.pro"), twtools::UnitTextBytes(L"player name=Ann\nfxvol=0.250\nchapter=-3\n", CIPHER_XOR));
    auto reader = std::make_unique<cIniFileReader>();
    ASSERT_TRUE(reader->Open(WPath("Ann.pro").c_str(), CIPHER_XOR));
    EXPECT_EQ(ReadAll(*reader), (Pairs{{L"player name", L"Ann"}, {L"fxvol", L"0.250"}, {L"chapter", L"-3"}}));
}

TEST_F(IniTest, ShortWriteFailsTheLine) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    cIniFileWriter writer;
    // In append mode the line goes to /dev/full itself, whose write fails, so WriteInt returns
    // false.
    ASSERT_TRUE(writer.Open(L"/dev/full", true, CIPHER_NONE));
    EXPECT_FALSE(writer.WriteInt(L"Dummy", 0));
}

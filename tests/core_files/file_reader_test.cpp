/*
 * Tests cFileReader, which loads a whole file into 16-bit units and hands them out through
 * GetChar, Seek, HasMore, GetCount and GetUnits. Load can decipher the units, and it replaces
 * byte-order marks and carriage returns with line feeds. Whether Load reads the disk or an archive
 * depends on the archive currently selected in the global g_pakFileManager, set through SelectPAK
 * or a cScopedPAKSelection. The tests check both the units read and the number of reports
 * ErrorsFrom counts for each source.
 */
#include <vector>

#include "CoreFilesTest.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cScopedPAKSelection.h"

namespace {
class FileReaderTest : public CoreFilesTest {
protected:
    // Drains a reader into a vector. GetChar is tried even after a failed Load, so a refused file
    // comes back as an empty vector, and ok receives Load's own result.
    std::vector<uint16_t> LoadUnits(const std::wstring& path, int cipher, bool* ok = nullptr) {
        cFileReader reader;
        bool loaded = reader.Load(path.c_str(), cipher);
        if (ok) *ok = loaded;
        std::vector<uint16_t> units;
        uint16_t unit;
        while (reader.GetChar(unit)) units.push_back(unit);
        return units;
    }
};

struct BytesCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> units;
};
}

// The byte-order mark and carriage-return rules, byte for byte.
TEST_F(FileReaderTest, DiskFilesNormaliseMarksAndLineEnds) {
    // Trace of the first case: FF FE becomes one 0x0A, 41 00 is read little-endian as 'A', and CR
    // and LF each end as 0x0A, giving four units. In the second case the FE FF mark is replaced
    // too, but 00 42 is still read little-endian as 0x4200.
    const std::vector<BytesCase> cases = {
        {"mark, A, CR, LF", {0xFF, 0xFE, 0x41, 0x00, 0x0D, 0x00, 0x0A, 0x00}, {0x0A, 0x41, 0x0A, 0x0A}},
        {"big-endian mark is replaced, nothing swapped", {0xFE, 0xFF, 0x41, 0x00, 0x00, 0x42}, {0x0A, 0x41, 0x4200}},
        {"odd trailing byte ignored", {0x41, 0x00, 0x42}, {0x41}},
        {"mark only later is kept", {0x41, 0x00, 0xFF, 0xFE}, {0x41, 0xFEFF}},
        {"lone CR", {0x0D, 0x00}, {0x0A}},
    };
    // Every case rewrites the same file, so each Load sees only that case's bytes.
    for (const BytesCase& c : cases) {
        ASSERT_TRUE(twtools::WriteBytes(Path("f.txt"), c.bytes));
        bool ok = false;
        EXPECT_EQ(LoadUnits(WPath("f.txt"), CIPHER_NONE, &ok), c.units) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
    // None of these inputs is reported, not even the odd trailing byte of a disk file.
    EXPECT_EQ(ErrorsFrom("cFileReader"), 0);
}

// A file of fewer than two bytes holds no whole unit. Load fails for it but writes nothing to the
// log, unlike a missing file.
TEST_F(FileReaderTest, EmptyFileFailsWithoutAReport) {
    ASSERT_TRUE(twtools::WriteBytes(Path("empty.txt"), {}));
    ASSERT_TRUE(twtools::WriteBytes(Path("onebyte.txt"), {0x41}));
    bool ok = true;
    EXPECT_TRUE(LoadUnits(WPath("empty.txt"), CIPHER_NONE, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LoadUnits(WPath("onebyte.txt"), CIPHER_NONE, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadLog(), "");
}

// Each of the two failed loads adds one report, and the reader is left with nothing to read.
TEST_F(FileReaderTest, MissingFileAndNullPathAreReported) {
    cFileReader reader;
    EXPECT_FALSE(reader.Load(WPath("missing.txt").c_str(), CIPHER_NONE));
    EXPECT_FALSE(reader.Load(nullptr, CIPHER_NONE));
    EXPECT_FALSE(reader.HasMore());
    uint16_t unit;
    EXPECT_FALSE(reader.GetChar(unit));
    EXPECT_EQ(ErrorsFrom("cFileReader"), 2);
}

// Carriage returns are replaced after deciphering, so an enciphered CR still ends a line.
TEST_F(FileReaderTest, DeciphersBeforeReplacingCarriageReturns) {
    // "a=1\r\nb" is six units. The enciphered CR is deciphered first and then becomes a line feed,
    // so two line feeds follow '1'.
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("p.pro"), L"a=1\r\nb", CIPHER_XOR));
    EXPECT_EQ(LoadUnits(WPath("p.pro"), CIPHER_XOR), (std::vector<uint16_t>{'a', '=', '1', 0x0A, 0x0A, 'b'}));
    // Read without the cipher, the units stay scrambled.
    EXPECT_NE(LoadUnits(WPath("p.pro"), CIPHER_NONE)[0], (uint16_t)'a');
}

TEST_F(FileReaderTest, SeekAndHasMore) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("s.txt"), L"xyz"));
    cFileReader reader;
    // The reader is still empty here, so this Seek changes nothing.
    reader.Seek(2);  // nothing loaded: ignored
    ASSERT_TRUE(reader.Load(WPath("s.txt").c_str(), CIPHER_NONE));
    EXPECT_EQ(reader.GetCount(), 3);
    reader.Seek(2);
    uint16_t unit = 0;
    ASSERT_TRUE(reader.GetChar(unit));
    EXPECT_EQ(unit, 'z');
    EXPECT_FALSE(reader.HasMore());
    reader.Seek(0);
    EXPECT_TRUE(reader.HasMore());
    // Positions outside the file are held to its ends rather than read past them.
    reader.Seek(-5);
    ASSERT_TRUE(reader.GetChar(unit));
    EXPECT_EQ(unit, 'x');
    reader.Seek(1000);
    EXPECT_FALSE(reader.GetChar(unit));
}

// Load uses only the file-name part of the path inside the selected archive. A full disk path and
// a path with mixed separators both reach route01, which is nine units.
TEST_F(FileReaderTest, ArchiveLookupIsByFileNameWithoutDiskFallback) {
    twtools::PakBuilder pak(1, 200);
    ASSERT_TRUE(pak.Add("route01", std::vector<uint8_t>(twtools::UnitTextBytes(L"0.1;0.2;\n"))));
    ASSERT_TRUE(pak.WriteTo(Path("misc.pak")));
    // A disk file under the same path must not be read while the archive is current.
    std::filesystem::create_directories(m_dir / "data" / "misc");
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("data/misc/route01"), L"disk\n"));
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("data/misc/route02"), L"disk\n"));
    ASSERT_TRUE(g_pakFileManager.AddPAK(WPath("misc.pak").c_str()));

    {
        cScopedPAKSelection selection(WPath("misc.pak").c_str());
        ASSERT_TRUE(selection.IsSelected());
        cFileReader reader;
        ASSERT_TRUE(reader.Load(WPath("data/misc/route01").c_str(), CIPHER_NONE));
        EXPECT_EQ(reader.GetCount(), 9);
        ASSERT_TRUE(reader.Load(L"some\\other/folder\\route01", CIPHER_NONE));
        EXPECT_EQ(reader.GetCount(), 9);
        // route02 exists on disk but not in the archive. While the archive is selected, Load fails
        // with one report and does not fall back to the disk.
        EXPECT_FALSE(reader.Load(WPath("data/misc/route02").c_str(), CIPHER_NONE));
        EXPECT_EQ(ErrorsFrom("cFileReader"), 1);
    }
    // Unselected: the disk again.
    cFileReader reader;
    // The selection has ended with its scope, so the disk's "disk\n" is read, which is five units.
    ASSERT_TRUE(reader.Load(WPath("data/misc/route02").c_str(), CIPHER_NONE));
    EXPECT_EQ(reader.GetCount(), 5);
}

// odd.txt has five bytes: two whole units plus a stray byte, which is dropped with one report.
// one.txt has no whole unit, so it fails.
TEST_F(FileReaderTest, OddSizedArchiveEntryIsReportedAndItsLastByteDropped) {
    twtools::PakBuilder pak(0, 7);
    ASSERT_TRUE(pak.Add("odd.txt", std::vector<uint8_t>{0x41, 0x00, 0x42, 0x00, 0x43}));
    ASSERT_TRUE(pak.Add("one.txt", std::vector<uint8_t>{0x41}));
    ASSERT_TRUE(pak.WriteTo(Path("odd.pak")));
    ASSERT_TRUE(g_pakFileManager.AddPAK(WPath("odd.pak").c_str()));
    cScopedPAKSelection selection(WPath("odd.pak").c_str());
    cFileReader reader;
    ASSERT_TRUE(reader.Load(L"odd.txt", CIPHER_NONE));
    EXPECT_EQ(reader.GetCount(), 2);
    EXPECT_EQ(ErrorsFrom("cFileReader"), 1);
    EXPECT_FALSE(reader.Load(L"one.txt", CIPHER_NONE));
}

TEST_F(FileReaderTest, FileExists) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("Here.txt"), L"x"));
    EXPECT_TRUE(FileExists(WPath("Here.txt").c_str()));
    // FileExists matches the existing file despite the different letter case.
    EXPECT_TRUE(FileExists(WPath("HERE.TXT").c_str()));  // game paths ignore letter case
    EXPECT_FALSE(FileExists(WPath("gone.txt").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
}

// Selecting an archive that was never added leaves none current, so the loaders read the disk again.
TEST_F(FileReaderTest, SelectingAnUnknownArchiveSendsLoadersBackToTheDisk) {
    // With known.pak selected, a.txt reads as "archive" (7 units). After the failed SelectPAK no
    // archive is current, so the same path reads the disk's "disk" (4 units).
    twtools::PakBuilder pak(1, 5);
    ASSERT_TRUE(pak.Add("a.txt", std::vector<uint8_t>(twtools::UnitTextBytes(L"archive"))));
    ASSERT_TRUE(pak.WriteTo(Path("known.pak")));
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("a.txt"), L"disk"));
    ASSERT_TRUE(g_pakFileManager.AddPAK(WPath("known.pak").c_str()));
    ASSERT_TRUE(g_pakFileManager.SelectPAK(WPath("known.pak").c_str()));
    cFileReader reader;
    ASSERT_TRUE(reader.Load(WPath("a.txt").c_str(), CIPHER_NONE));
    EXPECT_EQ(reader.GetCount(), 7);

    EXPECT_FALSE(g_pakFileManager.SelectPAK(WPath("unknown.pak").c_str()));
    EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
    EXPECT_EQ(ErrorsFrom("cPAKFileManager"), 1);
    ASSERT_TRUE(reader.Load(WPath("a.txt").c_str(), CIPHER_NONE));
    EXPECT_EQ(reader.GetCount(), 4);
}

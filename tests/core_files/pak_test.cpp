/*
 * Exercises the archive reader cPAKFile, the archive list cPAKFileManager, cScopedPAKSelection and
 * the pakpack tool against archives written by twtools::PakBuilder, some of them patched byte by
 * byte. Each case writes an archive into the fixture's folder and opens it by a narrow or wide
 * path. It then checks the extracted bytes through GetFileData and what the log holds, counting
 * module reports with ErrorsFrom. The damage cases rely on a 32-byte header followed by 44-byte
 * directory entries, each with its size at byte 32 and its data offset at byte 36. Whole loading,
 * selection and the once-a-run archive lines carry state from call to call, so the order of calls
 * inside each case matters.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CoreFilesTest.h"
#include "engine/core/cPAKFile.h"
#include "engine/core/cScopedPAKSelection.h"
#include "support/TestHome.h"

namespace {
class PakTest : public CoreFilesTest {
protected:
    // Copies the extracted bytes out of GetFileData into a vector. A size of zero and a null
    // buffer both give an empty vector, so an empty file and a missing one look alike here; cases
    // that must tell them apart call ExtractFileNarrow and GetFileData directly.
    std::vector<uint8_t> Extracted(cPAKFile& pak, const char* name) {
        uint32_t size = pak.ExtractFileNarrow(name);
        if (size == 0 || !pak.GetFileData()) return {};
        return std::vector<uint8_t>(pak.GetFileData(), pak.GetFileData() + size);
    }
};

// Bytes that wrap in both directions with key 200.
const std::vector<uint8_t> kWrapBytes = {0x00, 0x10, 0x37, 0x80, 0xC7, 0xC8, 0xF0, 0xFF};
}

// Mode 1 stores plain + key, any other mode plain - key; the reader must undo both with wrap-around.
TEST_F(PakTest, DescrambleWrapsInBothModes) {
    uint8_t stored = 0x10;  // mode 1, key 200: 0x10 - 200 wraps to 0x48
    cPAKFile::Descramble(&stored, 1, 1, 200);
    EXPECT_EQ(stored, 0x48);
    stored = 0xF0;  // mode 0, key 200: 0xF0 + 200 wraps to 0xB8
    cPAKFile::Descramble(&stored, 1, 0, 200);
    EXPECT_EQ(stored, 0xB8);

    // Sixteen mode/key pairs, including two modes other than 0 and 1 and the edge keys 0 and 255.
    // With key 0 both formulas leave every byte unchanged, so only the other keys can show a
    // reading in the wrong direction.
    for (uint8_t mode : {1, 0, 2, 255}) {
        for (uint8_t key : {0, 1, 200, 255}) {
            twtools::PakBuilder builder(mode, key);
            ASSERT_TRUE(builder.Add("wrap.bin", kWrapBytes));
            ASSERT_TRUE(builder.Add("text.txt", std::string("hello")));
            ASSERT_TRUE(builder.WriteTo(Path("w.pak")));
            cPAKFile pak;
            ASSERT_TRUE(pak.OpenNarrow(Path("w.pak").c_str()));
            EXPECT_EQ(Extracted(pak, "wrap.bin"), kWrapBytes) << int(mode) << "/" << int(key);
            EXPECT_EQ(Extracted(pak, "text.txt"), std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}));
            // 13 bytes: the 8 of wrap.bin plus the 5 of "hello". The extractions after the whole
            // load go in the opposite order and must give the same bytes as the reads from the
            // file.
            ASSERT_EQ(pak.LoadWhole(), kWrapBytes.size() + 5);
            EXPECT_EQ(Extracted(pak, "text.txt"), std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}));
            EXPECT_EQ(Extracted(pak, "wrap.bin"), kWrapBytes);
        }
    }
    // Every name asked for exists in every pairing, so no combination may write anything to the
    // log.
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(PakTest, NamesAreCaseInsensitiveAndTheLastDuplicateWins) {
    twtools::PakBuilder builder(1, 33);
    ASSERT_TRUE(builder.Add("Title.png", std::string("first")));
    ASSERT_TRUE(builder.Add("other", std::string("o")));
    ASSERT_TRUE(builder.Add("title.PNG", std::string("second")));
    const std::string name29(29, 'n');
    ASSERT_TRUE(builder.Add(name29, std::string("long")));
    // The builder refuses a 30-character name, so 29 characters is the longest name an archive can
    // hold, and the reader must still find that name at full length.
    EXPECT_FALSE(builder.Add(std::string(30, 'n'), std::string("too long")));
    ASSERT_TRUE(builder.WriteTo(Path("d.pak")));
    cPAKFile pak;
    ASSERT_TRUE(pak.Open(WPath("d.pak").c_str()));
    // Title.png and title.PNG differ only in case, so they count as one name, and the later
    // entry's "second" is what every spelling finds.
    for (const char* name : {"Title.png", "TITLE.PNG", "title.png"})
        EXPECT_EQ(Extracted(pak, name), std::vector<uint8_t>({'s', 'e', 'c', 'o', 'n', 'd'})) << name;
    EXPECT_EQ(Extracted(pak, name29.c_str()), std::vector<uint8_t>({'l', 'o', 'n', 'g'}));
    // The wide-name lookup folds case the same way as the narrow one and finds "other" with its 1
    // byte.
    EXPECT_EQ(pak.ExtractFile(L"OTHER"), 1u);
    EXPECT_EQ(ReadLog(), "");
    EXPECT_EQ(pak.ExtractFileNarrow("missing.png"), 0u);
    EXPECT_EQ(pak.ExtractFileNarrow(""), 0u);
    EXPECT_EQ(pak.ExtractFile(nullptr), 0u);
    // Only the three failed lookups are reported: the missing name, the empty name and the null.
    // The successful lookups before them leave the log empty.
    EXPECT_EQ(ErrorsFrom("cPAKFile"), 3);
}

TEST_F(PakTest, WholeLoadGivesEachFileOnce) {
    twtools::PakBuilder builder(0, 99);
    ASSERT_TRUE(builder.Add("a.txt", std::string("AAAA")));
    ASSERT_TRUE(builder.Add("b.txt", std::string("BB")));
    ASSERT_TRUE(builder.WriteTo(Path("whole.pak")));
    cPAKFile pak;
    ASSERT_TRUE(pak.OpenNarrow(Path("whole.pak").c_str()));
    // 6 bytes: the 4 of a.txt and the 2 of b.txt.
    ASSERT_EQ(pak.LoadWhole(), 6u);
    EXPECT_EQ(Extracted(pak, "B.TXT"), std::vector<uint8_t>({'B', 'B'}));
    // After a whole load, each entry can be handed out once. Asking for b.txt a second time gives
    // nothing and one cPAKFile report.
    EXPECT_EQ(pak.ExtractFileNarrow("b.txt"), 0u);
    EXPECT_EQ(ErrorsFrom("cPAKFile"), 1);
    EXPECT_EQ(Extracted(pak, "a.txt"), std::vector<uint8_t>({'A', 'A', 'A', 'A'}));
    EXPECT_EQ(pak.ExtractFileNarrow("a.txt"), 0u);  // the lookup list is exhausted
    // Loading whole again makes every file available again.
    ASSERT_EQ(pak.LoadWhole(), 6u);
    EXPECT_EQ(Extracted(pak, "b.txt"), std::vector<uint8_t>({'B', 'B'}));
    // Freeing the whole data clears the buffer pointer and goes back to reading single files from
    // the archive, so b.txt is available again.
    pak.FreeWholeData();
    EXPECT_EQ(pak.GetFileData(), nullptr);
    EXPECT_EQ(Extracted(pak, "b.txt"), std::vector<uint8_t>({'B', 'B'}));  // from the file again
}

TEST_F(PakTest, EmptyArchiveOpensAndHasNothing) {
    ASSERT_TRUE(twtools::PakBuilder(1, 5).WriteTo(Path("empty.pak")));
    cPAKFile pak;
    ASSERT_TRUE(pak.OpenNarrow(Path("empty.pak").c_str()));
    EXPECT_EQ(pak.GetEntryCount(), 0);
    EXPECT_EQ(pak.ExtractFileNarrow("x"), 0u);
    EXPECT_EQ(pak.LoadWhole(), 0u);
    EXPECT_EQ(pak.ExtractFileNarrow("x"), 0u);
    // Three reports: the lookup before the whole load, the whole load of an archive with no
    // entries, and the lookup after it.
    EXPECT_EQ(ErrorsFrom("cPAKFile"), 3);
}

// An empty file gives no bytes but data to point at, read one by one or from the whole region, so a
// loader can tell it from a missing file (no data, and a report).
TEST_F(PakTest, AnEmptyFileIsToldFromAMissingOne) {
    twtools::PakBuilder builder(1, 40);
    ASSERT_TRUE(builder.Add("a.txt", std::string("aa")));
    ASSERT_TRUE(builder.Add("empty.txt", std::vector<uint8_t>()));
    ASSERT_TRUE(builder.WriteTo(Path("e.pak")));
    cPAKFile pak;
    ASSERT_TRUE(pak.OpenNarrow(Path("e.pak").c_str()));
    // The error counts add up across both passes. Each pass adds exactly one report, for
    // missing.txt, so an empty file is never reported, whether it is read alone or out of the
    // whole region.
    for (bool whole : {false, true}) {
        if (whole) {
            ASSERT_EQ(pak.LoadWhole(), 2u);
        }
        EXPECT_EQ(pak.ExtractFileNarrow("empty.txt"), 0u) << whole;
        // A non-null buffer with a size of zero marks the file as present but empty.
        EXPECT_NE(pak.GetFileData(), nullptr) << whole;
        EXPECT_EQ(ErrorsFrom("cPAKFile"), whole ? 1 : 0);
        EXPECT_EQ(pak.ExtractFileNarrow("missing.txt"), 0u) << whole;
        EXPECT_EQ(pak.GetFileData(), nullptr) << whole;
        EXPECT_EQ(ErrorsFrom("cPAKFile"), whole ? 2 : 1);
    }
}

namespace {
// One way to damage a good archive: a label printed on failure, a function that edits the
// archive's bytes in place, and the text expected after the archive's path in its log line.
struct DamageCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    // What the log names after the archive: " (<why>)" when the archive as a whole is damaged, or
    // ": <file> (...)" with the file whose data runs past the end.
    std::string named;
};
const std::string kPastTheEnd = " (its data runs past the end of the archive; the archive is not used)";
const std::string kDirectoryPastTheEnd = " (its directory runs past the end of the archive)";
}

// Every number in the file is checked: a damaged archive is reported and refused, never read past,
// and named once with why. A file whose data runs past the end is named with the archive, its name
// written safely.
TEST_F(PakTest, DamagedArchivesAreRefused) {
    // Two files of 8 and 4 bytes give a directory of two entries. Each case starts from a fresh
    // copy of these bytes.
    twtools::PakBuilder builder(1, 171);
    ASSERT_TRUE(builder.Add("one.txt", std::string("11111111")));
    ASSERT_TRUE(builder.Add("two.txt", std::string("2222")));
    const std::vector<uint8_t> good = builder.Build();
    const uint32_t size = (uint32_t)good.size();
    // The explicit length keeps the zero bytes after ".txt", so the patched name ends inside its
    // field. Its carriage return, line feed and 0x7F must then appear escaped in the log.
    const std::string breakName("two\r\n\x7F.txt\0", 12);

    // With a 32-byte header and 44-byte entries, a length of 32 + 44 + 10 ends ten bytes into the
    // second entry. A count of 0xFFFFFFFF overflows 44 × count. 44 × 0x5D1745D2 is 2^36 + 24, so a
    // 32-bit product wraps to 24 and the directory would seem to end at byte 56, well inside the
    // file.
    const std::vector<DamageCase> cases = {
        {"shorter than the header", [](std::vector<uint8_t>& a) { a.resize(20); }, " (shorter than its header)"},
        {"directory cut short", [](std::vector<uint8_t>& a) { a.resize(32 + 44 + 10); }, kDirectoryPastTheEnd},
        {"count beyond the file", [](std::vector<uint8_t>& a) { twtools::PatchEntryCount(a, 3); }, kDirectoryPastTheEnd},
        {"count that overflows 32 bits", [](std::vector<uint8_t>& a) { twtools::PatchEntryCount(a, 0xFFFFFFFFu); },
         kDirectoryPastTheEnd},
        {"count that wraps 32-bit size sums", [](std::vector<uint8_t>& a) { twtools::PatchEntryCount(a, 0x5D1745D2u); },
         kDirectoryPastTheEnd},
        {"name without terminator",
         [](std::vector<uint8_t>& a) { twtools::PatchEntryBytes(a, 1, 0, std::vector<uint8_t>(30, 'x')); },
         " (a name in its directory has no end)"},
        {"offset past the end", [size](std::vector<uint8_t>& a) { twtools::PatchEntryU32(a, 0, 36, size + 1); },
         ": one.txt" + kPastTheEnd},
        {"size past the end", [](std::vector<uint8_t>& a) { twtools::PatchEntryU32(a, 1, 32, 5); },
         ": two.txt" + kPastTheEnd},
        {"offset plus size overflow",
         [](std::vector<uint8_t>& a) {
             // 0xFFFFFFF8 + 0x10 is 0x100000008, which a 32-bit sum wraps to 8, an end well inside
             // the file; the reader must still refuse it.
             twtools::PatchEntryU32(a, 0, 36, 0xFFFFFFF8u);
             twtools::PatchEntryU32(a, 0, 32, 0x10u);
         },
         ": one.txt" + kPastTheEnd},
        {"huge size", [](std::vector<uint8_t>& a) { twtools::PatchEntryU32(a, 0, 32, 0xFFFFFFFFu); },
         ": one.txt" + kPastTheEnd},
        {"data cut short", [](std::vector<uint8_t>& a) { a.resize(a.size() - 1); }, ": two.txt" + kPastTheEnd},
        // The end cuts through the second file; the first, wholly past it, is not the one named.
        {"cut inside a file, another past the end",
         [size](std::vector<uint8_t>& a) {
             twtools::PatchEntryU32(a, 0, 36, size + 100);
             a.resize(a.size() - 1);
         },
         ": two.txt" + kPastTheEnd},
        {"control characters in the name of the file cut short",
         [&breakName](std::vector<uint8_t>& a) {
             // Replaces two.txt's name field with the control-character name. Cutting the last
             // byte then makes two.txt the file to be named, so its escaped form must appear in
             // the log line.
             twtools::PatchEntryBytes(a, 1, 0, std::vector<uint8_t>(breakName.begin(), breakName.end()));
             a.resize(a.size() - 1);
         },
         ": two\\x0D\\x0A\\x7F.txt" + kPastTheEnd},
    };
    // Each damaged archive is opened twice. Both attempts fail and are reported, giving two
    // cPAKFile errors, yet only one "Archive unreadable=" line is written. The failed reader is
    // left with no entries, no data and no whole load.
    for (const DamageCase& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        ASSERT_TRUE(twtools::WriteBytes(Path("bad.pak"), bytes));
        const int before = ErrorsFrom("cPAKFile");
        // The line count taken before opening limits the comparison to archive lines written by
        // this case.
        const size_t linesBefore = LogLines().size();
        cPAKFile pak;
        EXPECT_FALSE(pak.OpenNarrow(Path("bad.pak").c_str())) << c.name;
        EXPECT_FALSE(pak.OpenNarrow(Path("bad.pak").c_str())) << c.name;
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(ErrorsFrom("cPAKFile"), before + 2) << c.name;
        std::vector<std::string> named;
        for (size_t i = linesBefore; i < lines.size(); ++i)
            if (lines[i].rfind("Archive unreadable=", 0) == 0) named.push_back(lines[i]);
        EXPECT_EQ(named, std::vector<std::string>{"Archive unreadable=" + Path("bad.pak") + c.named}) << c.name;
        EXPECT_EQ(pak.GetEntryCount(), 0) << c.name;
        EXPECT_EQ(pak.ExtractFileNarrow("one.txt"), 0u) << c.name;
        EXPECT_EQ(pak.LoadWhole(), 0u) << c.name;
    }
}

// The "Archive unreadable=" lines written since the given count of log lines.
static std::vector<std::string> ArchiveLinesSince(const std::vector<std::string>& lines, size_t before) {
    std::vector<std::string> named;
    for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].rfind("Archive unreadable=", 0) == 0) named.push_back(lines[i]);
    return named;
}

// An archive that cannot be opened or read is named with why, once a run however often the game asks
// for it. A pipe under its name is refused at once: opening it waits for no writer, and nothing of it
// is read.
TEST_F(PakTest, AnArchiveThatCannotBeOpenedIsNamedOnceWithWhy) {
    twtools::PakBuilder builder(1, 77);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(builder.Add("file" + std::to_string(i) + ".png", std::string(100, 'p')));
    const std::vector<uint8_t> good = builder.Build();
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"cut inside its directory",
         [&good](const std::string& path) {
             // Five 100-byte files give five 44-byte entries. Cutting at 32 + 44 * 2 + 17 ends the
             // file 17 bytes into the third entry.
             ASSERT_TRUE(twtools::WriteBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + 32 + 44 * 2 + 17)));
         },
         "its directory runs past the end of the archive"},
        {"a folder", [](const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); },
         "a folder, not a file"},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "not a file the game can read"},
        {"missing", [](const std::string&) {}, "missing"},
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.name) + ".pak");
        // The make functions assert inside lambdas, where a fatal failure only returns from the
        // lambda. ASSERT_NO_FATAL_FAILURE stops the test as well.
        ASSERT_NO_FATAL_FAILURE(c.make(path)) << c.name;
        const size_t linesBefore = LogLines().size();
        cPAKFile pak, again;
        EXPECT_FALSE(pak.OpenNarrow(path.c_str())) << c.name;
        EXPECT_FALSE(pak.OpenNarrow(path.c_str())) << c.name;
        // Three failed opens, two on one reader and one on a second reader by wide path, must
        // still yield a single archive line. The once-a-run record therefore holds across readers
        // and across narrow and wide paths.
        EXPECT_FALSE(again.Open(platform::Utf8ToWide(path).c_str())) << c.name;
        EXPECT_EQ(pak.GetEntryCount(), 0) << c.name;
        EXPECT_EQ(ArchiveLinesSince(LogLines(), linesBefore), std::vector<std::string>{"Archive unreadable=" + path + " (" + c.reason + ")"}) << c.name;
    }
}

// Entries that do not form one region starting at the first entry's data cannot be loaded whole,
// but stay available one by one.
TEST_F(PakTest, WholeLoadRefusesScatteredData) {
    twtools::PakBuilder builder(1, 3);
    ASSERT_TRUE(builder.Add("one.txt", std::string("1111")));
    ASSERT_TRUE(builder.Add("two.txt", std::string("2222")));
    std::vector<uint8_t> bytes = builder.Build();
    // The second entry points back into the directory: inside the file, outside the region.
    twtools::PatchEntryU32(bytes, 1, 36, 40);
    ASSERT_TRUE(twtools::WriteBytes(Path("scattered.pak"), bytes));
    cPAKFile pak;
    ASSERT_TRUE(pak.OpenNarrow(Path("scattered.pak").c_str()));
    // Offset 40 lies in the first directory entry, before the data region, so no single contiguous
    // region covers both files. The whole load fails with one report, while single reads still
    // work, and two.txt returns 4 bytes from wherever its offset points.
    EXPECT_EQ(pak.LoadWhole(), 0u);
    EXPECT_FALSE(pak.IsWholeLoaded());
    EXPECT_EQ(ErrorsFrom("cPAKFile"), 1);
    EXPECT_EQ(Extracted(pak, "one.txt"), std::vector<uint8_t>({'1', '1', '1', '1'}));
    EXPECT_EQ(pak.ExtractFileNarrow("two.txt"), 4u);

    // The first entry's data last: the region would run past the end of the file.
    bytes = builder.Build();
    // Swapping the offsets puts one.txt's data last. A region that starts there and covers both
    // files' 8 bytes would end 4 bytes past the end of the file.
    twtools::PatchEntryU32(bytes, 0, 36, (uint32_t)bytes.size() - 4);
    twtools::PatchEntryU32(bytes, 1, 36, (uint32_t)bytes.size() - 8);
    ASSERT_TRUE(twtools::WriteBytes(Path("reversed.pak"), bytes));
    cPAKFile reversed;
    ASSERT_TRUE(reversed.OpenNarrow(Path("reversed.pak").c_str()));
    EXPECT_EQ(reversed.LoadWhole(), 0u);
    // A single extraction follows the patched offset, so one.txt now gives the bytes written for
    // two.txt. Both files used the same mode and key, so those bytes decode to "2222".
    EXPECT_EQ(Extracted(reversed, "one.txt"), std::vector<uint8_t>({'2', '2', '2', '2'}));
}

// An archive cut short after it was opened shows as a short read, not as garbage, and is named
// once with why.
TEST_F(PakTest, ArchiveCutAfterOpeningIsAShortRead) {
    const size_t linesBefore = LogLines().size();
    twtools::PakBuilder builder(1, 3);
    ASSERT_TRUE(builder.Add("one.txt", std::string("1111")));
    ASSERT_TRUE(builder.Add("two.txt", std::string("2222")));
    ASSERT_TRUE(builder.WriteTo(Path("cut.pak")));
    cPAKFile pak;
    ASSERT_TRUE(pak.OpenNarrow(Path("cut.pak").c_str()));
    // Shrinking the file by 2 bytes after it was opened cuts into the data of two.txt, the last
    // file, and leaves one.txt's bytes whole.
    std::filesystem::resize_file(Path("cut.pak"), std::filesystem::file_size(Path("cut.pak")) - 2);
    EXPECT_EQ(pak.ExtractFileNarrow("two.txt"), 0u);
    EXPECT_EQ(pak.GetFileData(), nullptr);
    EXPECT_EQ(pak.LoadWhole(), 0u);
    // Two reports: one for the short extraction and one for the refused whole load.
    EXPECT_EQ(ErrorsFrom("cPAKFile"), 2);
    // A file whose data still lies wholly within the shortened archive keeps reading, so one short
    // read does not close the archive.
    EXPECT_EQ(pak.ExtractFileNarrow("one.txt"), 4u);
    EXPECT_EQ(ArchiveLinesSince(LogLines(), linesBefore),
              std::vector<std::string>{"Archive unreadable=" + Path("cut.pak") +
                                       " (cut short or changed since it was opened)"});
}

// An archive taken away after it was opened is named with why when the game next reads from it.
TEST_F(PakTest, ArchiveRemovedAfterOpeningIsNamedOnce) {
    twtools::PakBuilder builder(1, 3);
    ASSERT_TRUE(builder.Add("one.txt", std::string("1111")));
    ASSERT_TRUE(builder.WriteTo(Path("gone.pak")));
    cPAKFile pak;
    ASSERT_TRUE(pak.OpenNarrow(Path("gone.pak").c_str()));
    const size_t linesBefore = LogLines().size();
    ASSERT_TRUE(std::filesystem::remove(Path("gone.pak")));
    // With the file removed, both extraction and whole loading fail, and the later extraction
    // writes no second archive line.
    EXPECT_EQ(pak.ExtractFileNarrow("one.txt"), 0u);
    EXPECT_EQ(pak.LoadWhole(), 0u);
    EXPECT_EQ(pak.ExtractFileNarrow("one.txt"), 0u);
    EXPECT_EQ(ArchiveLinesSince(LogLines(), linesBefore),
              std::vector<std::string>{"Archive unreadable=" + Path("gone.pak") + " (missing)"});
}

TEST_F(PakTest, OpenFailures) {
    cPAKFile pak;
    EXPECT_FALSE(pak.OpenNarrow(""));
    EXPECT_FALSE(pak.OpenNarrow(nullptr));
    EXPECT_FALSE(pak.Open(nullptr));
    EXPECT_FALSE(pak.Open(WPath("missing.pak").c_str()));
    // The empty path, the two null paths and the missing file each add one cPAKFile report.
    EXPECT_EQ(ErrorsFrom("cPAKFile"), 4);
    cPAKFile never;
    // A reader that was never opened returns 0 from both calls.
    EXPECT_EQ(never.ExtractFileNarrow("x"), 0u);
    EXPECT_EQ(never.LoadWhole(), 0u);
}

TEST_F(PakTest, ManagerListsArchivesOnceAndSelects) {
    twtools::PakBuilder builder(1, 9);
    ASSERT_TRUE(builder.Add("x.txt", std::string("xx")));
    ASSERT_TRUE(builder.WriteTo(Path("Common.pak")));
    const std::wstring path = WPath("Common.pak");
    std::wstring upper = path;
    // Replaces the trailing "Common.pak" with "COMMON.PAK" and leaves the folder part as it was,
    // so the manager's path comparison must ignore case.
    upper.replace(upper.size() - 10, 10, L"COMMON.PAK");

    cPAKFileManager manager;
    EXPECT_TRUE(manager.AddPAK(path.c_str()));
    // The same archive spelled in another case is refused, reported once by cPAKFileManager and
    // not listed twice.
    EXPECT_FALSE(manager.AddPAK(upper.c_str()));
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_TRUE(manager.HasPAK(upper.c_str()));
    EXPECT_EQ(manager.FindPAK(upper.c_str()), manager.FindPAK(path.c_str()));
    EXPECT_EQ(ErrorsFrom("cPAKFileManager"), 1);

    // A missing archive stays listed, empty.
    EXPECT_FALSE(manager.AddPAK(WPath("gone.pak").c_str()));
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_TRUE(manager.HasPAK(WPath("gone.pak").c_str()));

    // Selecting with true loads the archive whole. The upper-case path finds the archive that was
    // added under the original spelling.
    EXPECT_TRUE(manager.SelectPAK(upper.c_str(), true));
    ASSERT_NE(manager.GetCurrentPAK(), nullptr);
    EXPECT_TRUE(manager.GetCurrentPAK()->IsWholeLoaded());
    cPAKFile* current = manager.GetCurrentPAK();
    EXPECT_EQ(current->ExtractFileNarrow("x.txt"), 2u);

    // A failed selection also drops the previous one and leaves nothing current.
    EXPECT_FALSE(manager.SelectPAK(WPath("never-added.pak").c_str(), true));
    EXPECT_EQ(manager.GetCurrentPAK(), nullptr);

    manager.SelectPAK(path.c_str(), true);
    // Deselecting frees the whole data of the archive that was current. The pointer kept in
    // current is still used afterwards, while the manager still lists that archive.
    manager.SelectPAK(nullptr);
    EXPECT_EQ(manager.GetCurrentPAK(), nullptr);
    EXPECT_FALSE(current->IsWholeLoaded());
    EXPECT_EQ(current->GetFileData(), nullptr);
}

TEST_F(PakTest, ManagerClearClosesEveryArchiveSoTheyCanBeAddedAgain) {
    twtools::PakBuilder builder(1, 9);
    ASSERT_TRUE(builder.Add("x.txt", std::string("xx")));
    ASSERT_TRUE(builder.WriteTo(Path("a.pak")));
    const std::wstring path = WPath("a.pak");
    cPAKFileManager manager;
    ASSERT_TRUE(manager.AddPAK(path.c_str()));
    manager.AddPAK(WPath("gone.pak").c_str());
    ASSERT_TRUE(manager.SelectPAK(path.c_str()));
    const int errors = ErrorsFrom("cPAKFileManager");

    // Clear empties both the list and the selection. With nothing selected, ExtractForPath finds
    // nothing, and a path that was a duplicate before can be added again.
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_EQ(manager.GetCurrentPAK(), nullptr);
    EXPECT_FALSE(manager.HasPAK(path.c_str()));
    EXPECT_EQ(manager.ExtractForPath(L"data/x.txt"), 0u);
    EXPECT_TRUE(manager.AddPAK(path.c_str()));  // not a duplicate any more
    ASSERT_TRUE(manager.SelectPAK(path.c_str()));
    // ExtractForPath finds the entry x.txt from the path data/x.txt, so the folder part plays no
    // role in the lookup.
    EXPECT_EQ(manager.ExtractForPath(L"data/x.txt"), 2u);
    // None of these steps adds a cPAKFileManager report, not even the lookup made while nothing
    // was selected.
    EXPECT_EQ(ErrorsFrom("cPAKFileManager"), errors);
}

TEST_F(PakTest, ScopedSelectionUnselectsAndRestores) {
    twtools::PakBuilder a(1, 1), b(0, 2);
    ASSERT_TRUE(a.Add("a.txt", std::string("aa")));
    ASSERT_TRUE(a.Add("shared", std::string("from a")));
    ASSERT_TRUE(b.Add("b.txt", std::string("bb")));
    ASSERT_TRUE(a.WriteTo(Path("a.pak")));
    ASSERT_TRUE(b.WriteTo(Path("b.pak")));
    // The scoped selections act on the global manager, so both archives are added there.
    ASSERT_TRUE(g_pakFileManager.AddPAK(WPath("a.pak").c_str()));
    ASSERT_TRUE(g_pakFileManager.AddPAK(WPath("b.pak").c_str()));
    cPAKFile* pakA = g_pakFileManager.FindPAK(WPath("a.pak").c_str());
    {
        // Selects a.pak with a whole load for as long as this scope lasts.
        cScopedPAKSelection outer(WPath("a.pak").c_str(), true);
        EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), pakA);
        {
            // Selects b.pak for the inner scope only; when the scope ends, the outer selection
            // comes back.
            cScopedPAKSelection inner(WPath("b.pak").c_str());
            EXPECT_EQ(g_pakFileManager.GetCurrentPAK()->ExtractFileNarrow("b.txt"), 2u);
        }
        // The outer archive is current again with its whole data untouched.
        EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), pakA);
        EXPECT_TRUE(pakA->IsWholeLoaded());
        {
            // Selecting the archive that is already current, without a whole load, must not free
            // the whole data the outer scope loaded.
            cScopedPAKSelection same(WPath("a.pak").c_str());
        }
        EXPECT_TRUE(pakA->IsWholeLoaded());
        {
            // An unknown archive leaves nothing current inside its scope, and the outer archive
            // returns when that scope ends.
            cScopedPAKSelection unknown(WPath("nowhere.pak").c_str());
            EXPECT_FALSE(unknown.IsSelected());
            EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
        }
        EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), pakA);
    }
    // Ending the outermost scope leaves nothing selected and frees a.pak's whole data.
    EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
    EXPECT_FALSE(pakA->IsWholeLoaded());
}

// The packer turns a folder tree into an archive of file names.
TEST_F(PakTest, PackerToolPacksAFolder) {
    // The tool must sit in the build folder; the assert stops the test with its path if it is not
    // there.
    const std::filesystem::path tool = twtest::BuildFolder() / "pakpack";
    ASSERT_TRUE(std::filesystem::exists(tool)) << "pakpack is built along with this test program: " << tool;
    std::filesystem::create_directories(m_dir / "tree" / "Text");
    std::filesystem::create_directories(m_dir / "tree" / "misc");
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("tree/Text/ui.txt"), L"Title=One\n"));
    ASSERT_TRUE(twtools::WriteBytes(Path("tree/misc/route01"), kWrapBytes));

    // Both modes with key 200 must give archives the reader decodes, and kWrapBytes forces
    // wrap-around in each.
    for (const char* mode : {"1", "0"}) {
        const std::string command = tool.string() + " --mode " + mode + " --key 200 " + Path("tree") + " " +
                                    Path("packed.pak") + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        cPAKFile pak;
        ASSERT_TRUE(pak.OpenNarrow(Path("packed.pak").c_str()));
        // Two entries, stored by file name alone without their folders, so ui.txt is also found as
        // UI.TXT.
        EXPECT_EQ(pak.GetEntryCount(), 2);
        EXPECT_EQ(Extracted(pak, "route01"), kWrapBytes);
        // The stored text must equal the bytes that WriteUnitTextFile put on disk, as
        // UnitTextBytes gives them.
        EXPECT_EQ(Extracted(pak, "UI.TXT"), twtools::UnitTextBytes(L"Title=One\n"));
    }

    // Two files of one name in different folders cannot share an archive.
    ASSERT_TRUE(twtools::WriteBytes(Path("tree/Text/Route01"), {1}));
    // Route01 in Text and route01 in misc become one name once folders are dropped and case is
    // ignored, so the tool must fail. This run passes no mode or key.
    const std::string clash = tool.string() + " " + Path("tree") + " " + Path("clash.pak") + " 2> /dev/null";
    EXPECT_NE(std::system(clash.c_str()), 0);
}

// An archive written into the folder it packs is left out when the folder is packed again.
TEST_F(PakTest, PackerLeavesItsOwnArchiveOut) {
    const std::filesystem::path tool = twtest::BuildFolder() / "pakpack";
    ASSERT_TRUE(std::filesystem::exists(tool)) << "pakpack is built along with this test program: " << tool;
    std::filesystem::create_directories(m_dir / "tree");
    ASSERT_TRUE(twtools::WriteBytes(Path("tree/a.bin"), {1, 2, 3}));
    // The archive is written inside the tree being packed, so the second run finds the first run's
    // self.pak there.
    const std::string command = tool.string() + " " + Path("tree") + " " + Path("tree/self.pak") + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(std::system(command.c_str()), 0);
    cPAKFile pak;
    ASSERT_TRUE(pak.OpenNarrow(Path("tree/self.pak").c_str()));
    // A single entry, a.bin, shows that the earlier self.pak was not packed into the new archive.
    EXPECT_EQ(pak.GetEntryCount(), 1);
    EXPECT_EQ(Extracted(pak, "a.bin"), std::vector<uint8_t>({1, 2, 3}));
}

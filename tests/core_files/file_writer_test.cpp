/*
 * Tests cFileWriter, which buffers units from PutChar, enciphers them and writes them
 * little-endian to a file or to a caller's byte vector. Data is written on Flush and on Close, and
 * Close also writes any units still buffered. An open writer refuses any second Open or
 * OpenMemory. A rewrite (append false) goes to a file named after the target plus ".tmp" and
 * replaces the target only when Close succeeds. As a result, a dead process or a failed rename
 * leaves the previous file. An append writes straight to the target at each flush. The expected
 * bytes come from twtools::UnitTextBytes for the same cipher.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "CoreFilesTest.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cFileWriter.h"

namespace {
class FileWriterTest : public CoreFilesTest {
protected:
    // Reads a file from the test folder as raw bytes, to compare with the expected encoding.
    std::vector<uint8_t> Bytes(const std::string& name) {
        std::vector<uint8_t> bytes;
        twtools::ReadBytes(Path(name), bytes);
        return bytes;
    }
    // Each wchar_t is cast to one 16-bit unit, so a character above U+FFFF would be cut. The texts
    // used here stay below that.
    void Put(cFileWriter& writer, const std::wstring& text) {
        for (wchar_t c : text) writer.PutChar((uint16_t)c);
    }
};
}

// Trace: capacity starts at 256, and the 257th unit grows it by 64 to 320. That holds all 300
// units, so it grows only once. The 300 units become 600 bytes, low byte first, with a zero high
// byte for these letters.
TEST_F(FileWriterTest, BufferGrowsBy64AndKeepsEveryUnit) {
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(WPath("grow.txt").c_str(), false, CIPHER_NONE));
    EXPECT_EQ(writer.GetCapacity(), 256);
    for (int i = 0; i < 300; ++i) writer.PutChar((uint16_t)('a' + i % 26));
    EXPECT_EQ(writer.GetCapacity(), 320);
    EXPECT_EQ(writer.GetBufferedCount(), 300);
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(writer.GetBufferedCount(), 0);
    ASSERT_TRUE(writer.Close());
    std::vector<uint8_t> bytes = Bytes("grow.txt");
    ASSERT_EQ(bytes.size(), 600u);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(bytes[2 * i], (uint8_t)('a' + i % 26));
        EXPECT_EQ(bytes[2 * i + 1], 0);
    }
}

TEST_F(FileWriterTest, WritesEncipheredLittleEndianUnitsThatReadBack) {
    // For each cipher, the file must match UnitTextBytes and must read back with the same cipher
    // to four units. The é (0x00E9) must survive at index 2.
    for (int cipher : {CIPHER_NONE, CIPHER_DOUBLE_ADD, CIPHER_ADD, CIPHER_XOR}) {
        cFileWriter writer;
        ASSERT_TRUE(writer.Open(WPath("c.txt").c_str(), false, cipher));
        Put(writer, L"Hi\u00e9\n");
        ASSERT_TRUE(writer.Flush());
        ASSERT_TRUE(writer.Close());
        EXPECT_EQ(Bytes("c.txt"), twtools::UnitTextBytes(L"Hi\u00e9\n", cipher)) << "cipher " << cipher;
        cFileReader reader;
        ASSERT_TRUE(reader.Load(WPath("c.txt").c_str(), cipher));
        EXPECT_EQ(reader.GetCount(), 4);
        EXPECT_EQ(reader.GetUnits()[2], 0x00E9);
    }
}

// Into memory: the bytes the same writes give a file, for each cipher, with units left unflushed
// at Close; no file is made, and a writer that is open takes no second target.
TEST_F(FileWriterTest, WritingIntoMemoryGivesTheBytesOfTheFile) {
    for (int cipher : {CIPHER_NONE, CIPHER_DOUBLE_ADD, CIPHER_ADD, CIPHER_XOR}) {
        // The same writes go to both targets: two flushed lines, then "end" left unflushed for
        // Close to write.
        auto write = [&](cFileWriter& writer) {
            Put(writer, L"Hi\u00e9\n");
            EXPECT_TRUE(writer.Flush());
            Put(writer, L"key=1\n");
            EXPECT_TRUE(writer.Flush());
            Put(writer, L"end");
            EXPECT_TRUE(writer.Close());
        };
        cFileWriter toFile;
        ASSERT_TRUE(toFile.Open(WPath("c.txt").c_str(), false, cipher));
        write(toFile);
        std::vector<uint8_t> memory;
        cFileWriter toMemory;
        ASSERT_TRUE(toMemory.OpenMemory(&memory, cipher));
        EXPECT_TRUE(toMemory.IsOpen());
        // While OpenMemory holds a target, a file Open fails and makes no file, and a second
        // OpenMemory also fails.
        EXPECT_FALSE(toMemory.Open(WPath("other.txt").c_str(), false, cipher));
        EXPECT_FALSE(toMemory.OpenMemory(&memory, cipher));
        write(toMemory);
        // Close ends a memory target too, and the vector then holds exactly the bytes the file
        // got.
        EXPECT_FALSE(toMemory.IsOpen());
        EXPECT_EQ(memory, Bytes("c.txt")) << "cipher " << cipher;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("other.txt")));
    cFileWriter writer;
    // A null vector is refused as a target.
    EXPECT_FALSE(writer.OpenMemory(nullptr, CIPHER_NONE));
}

// With no target, PutChar is accepted but Flush and Close both fail. Open with a null path fails
// as well.
TEST_F(FileWriterTest, FlushWithoutAFileFails) {
    cFileWriter writer;
    writer.PutChar('x');
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.Open(nullptr, false, CIPHER_NONE));
}

TEST_F(FileWriterTest, OpenWhileOpenDoesNothing) {
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(WPath("one.txt").c_str(), false, CIPHER_NONE));
    // The refused Open leaves the first file and cipher in use, so one.txt gets two bytes for "1"
    // and two.txt is never made.
    EXPECT_FALSE(writer.Open(WPath("two.txt").c_str(), false, CIPHER_XOR));
    EXPECT_EQ(writer.GetCipherType(), CIPHER_NONE);
    Put(writer, L"1");
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(Bytes("one.txt").size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(Path("two.txt")));
}

TEST_F(FileWriterTest, AppendAddsToTheEnd) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("a.txt"), L"ab"));
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(WPath("a.txt").c_str(), true, CIPHER_NONE));
    Put(writer, L"cd");
    ASSERT_TRUE(writer.Flush());
    // An append reaches the file at the flush.
    EXPECT_EQ(Bytes("a.txt"), twtools::UnitTextBytes(L"abcd"));
    // Close after the flush writes nothing more, so "cd" is not added twice.
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(Bytes("a.txt"), twtools::UnitTextBytes(L"abcd"));
}

// Units still in the buffer at Close are written rather than silently lost.
TEST_F(FileWriterTest, CloseWritesUnflushedUnits) {
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(WPath("u.txt").c_str(), false, CIPHER_NONE));
    Put(writer, L"kept");
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(Bytes("u.txt"), twtools::UnitTextBytes(L"kept"));
}

// A rewrite goes to a file beside the old one and replaces it only when complete.
TEST_F(FileWriterTest, RewriteReplacesTheFileOnlyAtClose) {
    // After Flush the target still holds the old text. Only Close swaps in the new text, and the
    // ".tmp" file is gone afterwards.
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("settings.ini"), L"old=1\n"));
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(WPath("settings.ini").c_str(), false, CIPHER_NONE));
    Put(writer, L"new=2\n");
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(Bytes("settings.ini"), twtools::UnitTextBytes(L"old=1\n"));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(Bytes("settings.ini"), twtools::UnitTextBytes(L"new=2\n"));
    EXPECT_FALSE(std::filesystem::exists(Path("settings.ini.tmp")));
}

TEST_F(FileWriterTest, RewriteMatchesAnExistingFileOfAnotherCase) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("Player.pro"), L"old"));
    cFileWriter writer;
    // Opening under another letter case replaces Player.pro. The folder ends with that single
    // entry, keeping its original name.
    ASSERT_TRUE(writer.Open(WPath("player.PRO").c_str(), false, CIPHER_NONE));
    Put(writer, L"new");
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(Bytes("Player.pro"), twtools::UnitTextBytes(L"new"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Player.pro"});
}

// A program that dies in the middle of a save leaves the previous file whole.
TEST_F(FileWriterTest, DyingMidwayLeavesThePreviousFile) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("p.pro"), L"name=Ann\nlevel=3\n", CIPHER_XOR));
    const std::vector<uint8_t> before = Bytes("p.pro");
    // The child flushes into the temporary file and exits without putting it in place. The parent
    // waits for it, then finds p.pro unchanged.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cFileWriter writer;
        writer.Open(WPath("p.pro").c_str(), false, CIPHER_XOR);
        Put(writer, L"name=Ann\n");
        writer.Flush();
        _exit(0);  // no Close, no destructors
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(Bytes("p.pro"), before);
}

TEST_F(FileWriterTest, ShortWriteIsAFailure) {
    // Append mode sends the writes to /dev/full itself, where every write fails for lack of space.
    // Both Flush and Close must then report failure.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(L"/dev/full", true, CIPHER_NONE));
    Put(writer, L"lost");
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.Close());
    EXPECT_GE(ErrorsFrom("cFileWriter"), 1);
}

TEST_F(FileWriterTest, FailedRewriteKeepsThePreviousFile) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("keep.txt"), L"old"));
    cFileWriter writer;
    ASSERT_TRUE(writer.Open(WPath("keep.txt").c_str(), false, CIPHER_NONE));
    Put(writer, L"new");
    writer.Flush();
    // The folder is taken away under the writer's feet: the rename cannot happen.
    std::filesystem::rename(Path("keep.txt.tmp"), Path("moved.tmp"));
    // A folder with content now sits at the temporary name, so Close cannot put it in place over
    // keep.txt. It fails and keep.txt still holds "old".
    std::filesystem::create_directory(Path("keep.txt.tmp"));
    std::filesystem::create_directory(Path("keep.txt.tmp/blocker"));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(Bytes("keep.txt"), twtools::UnitTextBytes(L"old"));
    EXPECT_GE(ErrorsFrom("cFileWriter"), 1);
}

TEST_F(FileWriterTest, OpenInAMissingFolderIsReported) {
    cFileWriter writer;
    // Open fails in a folder that does not exist, leaves the writer closed and adds one report.
    EXPECT_FALSE(writer.Open(WPath("no/such/folder/x.txt").c_str(), false, CIPHER_NONE));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(ErrorsFrom("cFileWriter"), 1);
}

// A view of part of a file: the bytes of that part at any offset, and nothing for what cannot be
// read whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/file_view.h"
#include "support/TestSupport.h"

namespace {

// Each byte depends on its position, so a part read from the wrong offset does not match. The cast
// keeps the low 8 bits, and i / 251 shifts the pattern so that it does not repeat every 256 bytes:
// byte 0 is 0, byte 256 is (1792 + 1) mod 256 = 1, and byte 4096 is 0 + 16 = 16. A view that
// handed back the first page in place of the second would therefore fail the comparison.
std::vector<uint8_t> Counting(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = (uint8_t)(i * 7 + i / 251);
    return bytes;
}

TEST(FileView, GivesThePartAtAnyOffsetAndLengthInsideTheFile) {
    const std::filesystem::path dir = twtest::FreshTestFolder("platform");
    // Three pages and a bit: parts that start inside a page and end on or past a page boundary.
    const std::vector<uint8_t> bytes = Counting(3 * 4096 + 100);
    {
        std::ofstream out(dir / "data.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }
    const std::wstring path = platform::Utf8ToWide((dir / "data.bin").string());
    // The parts cover the whole file, a start one byte in, two bytes straddling the first page
    // boundary (4095 and 4096), exactly the second page, a tail that runs to the end of the file,
    // and the file's last byte alone.
    const struct {
        uint64_t offset;
        size_t length;
    } parts[] = {{0, bytes.size()}, {1, 10}, {4095, 2}, {4096, 4096}, {5000, bytes.size() - 5000}, {bytes.size() - 1, 1}};
    for (const auto& part : parts) {
        // A fresh view for each part, so one part's result cannot carry over into the next.
        platform::FileView view;
        ASSERT_TRUE(view.Open(path.c_str(), part.offset, part.length)) << part.offset << "+" << part.length;
        ASSERT_EQ(view.Size(), part.length);
        // Compares against the file's own bytes starting at the same offset, so both the length
        // and the placement of the part are checked.
        EXPECT_TRUE(std::equal(view.Data(), view.Data() + part.length, bytes.begin() + (long)part.offset))
            << part.offset << "+" << part.length;
    }
}

TEST(FileView, RefusesWhatCannotBeReadWhole) {
    const std::filesystem::path dir = twtest::FreshTestFolder("platform");
    {
        std::ofstream out(dir / "small.bin", std::ios::binary);
        out << "0123456789";
    }
    // A pipe and a folder are not regular files with bytes to read; each must be refused just as a
    // missing file is. The case "past the end" asks for 5 + 6 = 11 bytes of a 10-byte file.
    mkfifo((dir / "pipe").c_str(), 0600);
    const std::wstring small = platform::Utf8ToWide((dir / "small.bin").string());
    const struct {
        const char* name;
        std::wstring path;
        uint64_t offset;
        size_t length;
    } cases[] = {
        {"past the end", small, 5, 6},
        {"starting past the end", small, 11, 1},
        {"empty part", small, 0, 0},
        {"missing file", platform::Utf8ToWide((dir / "none.bin").string()), 0, 1},
        {"folder", platform::Utf8ToWide(dir.string()), 0, 1},
        {"pipe", platform::Utf8ToWide((dir / "pipe").string()), 0, 1},
    };
    for (const auto& c : cases) {
        platform::FileView view;
        EXPECT_FALSE(view.Open(c.path.c_str(), c.offset, c.length)) << c.name;
        // A refused open must leave the view empty, with a null pointer and a size of zero, not
        // partly set.
        EXPECT_EQ(view.Data(), nullptr) << c.name;
        EXPECT_EQ(view.Size(), 0u) << c.name;
    }
    platform::FileView view;
    EXPECT_FALSE(view.Open(nullptr, 0, 1));
    // A refused open leaves no earlier part behind.
    ASSERT_TRUE(view.Open(small.c_str(), 0, 10));
    // One byte past the 10 written, so this open fails after the earlier one on the same view
    // succeeded; the next check shows that the old bytes are dropped.
    EXPECT_FALSE(view.Open(small.c_str(), 0, 11));
    EXPECT_EQ(view.Data(), nullptr);
}

}  // namespace

// The unit text reader on arbitrary files, over every cipher type. Input: a cipher selector byte, a
// flags byte (whole load, archive mode), the archive key, then the file's bytes. The same bytes are
// read as a file of their own and from inside an archive (selected through the archive manager, as
// the game does); both reads must give the same units, and those units must be the file's units with
// the first mark turned into a line feed, deciphered, and every carriage return turned into a line
// feed.
#include <string>
#include <vector>

#include "engine/core/cFileReader.h"
#include "engine/core/cPAKFileManager.h"
#include "fuzz/fuzzSupport.h"
#include "tools/lib/PakBuilder.h"

namespace {
constexpr size_t kPrefix = 3;

std::vector<uint16_t> ExpectedUnits(const uint8_t* bytes, size_t size, int cipherType) {
    std::vector<uint16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i) units[i] = (uint16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (units.empty()) return units;
    if (units[0] == 0xFEFF || units[0] == 0xFFFE) units[0] = 0x000A;
    cBinaryCipher().Decipher(units.data(), (int)units.size(), cipherType);
    for (uint16_t& unit : units)
        if (unit == 0x000D) unit = 0x000A;
    return units;
}

// Loads through the reader and checks the units, the walk with GetChar and the clamped Seek.
void ReadAndCheck(const wchar_t* path, int cipherType, const std::vector<uint16_t>& expected) {
    cFileReader reader;
    const bool loaded = reader.Load(path, cipherType);
    FUZZ_CHECK(loaded == !expected.empty());
    FUZZ_CHECK(reader.GetCipherType() == cipherType);
    if (!loaded) {
        FUZZ_CHECK(reader.GetCount() == 0 && !reader.HasMore());
        return;
    }
    FUZZ_CHECK(reader.GetCount() == (int)expected.size());
    uint16_t unit = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(reader.GetChar(unit));
        FUZZ_CHECK(unit == expected[i]);
    }
    FUZZ_CHECK(!reader.GetChar(unit));
    reader.Seek(-7);
    FUZZ_CHECK(reader.GetPosition() == 0 && reader.GetChar(unit) && unit == expected[0]);
    reader.Seek(reader.GetCount() + 7);
    FUZZ_CHECK(!reader.HasMore());
}

fuzz::cMemoryFile* g_text;
fuzz::cMemoryFile* g_archive;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_text = new fuzz::cMemoryFile("text.txt");
    g_archive = new fuzz::cMemoryFile("text.pak");
    // Listed once, empty; every input re-opens it with new content.
    g_pakFileManager.AddPAK(g_archive->WidePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPrefix) return 0;
    const int cipherType = fuzz::CipherFromSelector(data[0]);
    const uint8_t flags = data[1];
    const uint8_t key = data[2];
    const uint8_t* bytes = data + kPrefix;
    const size_t count = size - kPrefix;
    const std::vector<uint16_t> expected = ExpectedUnits(bytes, count, cipherType);

    // Scrambles that are meant to be undone are undone: a plain unit enciphered and deciphered comes
    // back (the doubling scramble keeps only units below 0x8000).
    for (uint16_t plain : expected) {
        uint16_t unit = plain;
        cBinaryCipher().Encipher(&unit, 1, cipherType);
        cBinaryCipher().Decipher(&unit, 1, cipherType);
        if (cipherType != CIPHER_DOUBLE_ADD || plain < 0x8000) FUZZ_CHECK(unit == plain);
    }

    g_text->Set(bytes, count);
    ReadAndCheck(g_text->WidePath(), cipherType, expected);

    // Inside an archive the folders of the path play no part and the name's case does not matter.
    twtools::PakBuilder builder((flags & fuzz::kTextModeSubtract) ? 1 : 0, key);
    builder.Add("other.txt", std::vector<uint8_t>(bytes, bytes + count / 3));
    builder.Add("text.txt", std::vector<uint8_t>(bytes, bytes + count));
    const std::vector<uint8_t> archiveBytes = builder.Build();
    g_archive->Set(archiveBytes.data(), archiveBytes.size());
    cPAKFile* archive = g_pakFileManager.FindPAK(g_archive->WidePath());
    FUZZ_CHECK(archive && archive->Open(g_archive->WidePath()));
    FUZZ_CHECK(g_pakFileManager.SelectPAK(g_archive->WidePath(), (flags & fuzz::kTextWholeLoad) != 0));
    ReadAndCheck(L"data/Text/TEXT.TXT", cipherType, expected);
    if (flags & fuzz::kTextWholeLoad) {
        // Taken once from a whole load: a second read finds nothing.
        cFileReader again;
        FUZZ_CHECK(!again.Load(L"text.txt", cipherType));
    }
    g_pakFileManager.SelectPAK(nullptr);
    return 0;
}

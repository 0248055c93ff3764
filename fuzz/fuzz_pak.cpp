// The archive reader on arbitrary files. The input is the whole archive. Whatever it holds, opening,
// extracting every entry one by one, loading the whole data region and taking every entry from memory
// must neither crash nor read outside the file; and each extracted file must be exactly the
// de-scrambled bytes its directory entry points at, so a wrong offset fails as surely as a crash.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cPAKFile.h"
#include "fuzz/fuzzSupport.h"

namespace {
uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

std::string Fold(const char* name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return folded;
}

// The plain bytes of an entry, worked out from the input alone.
std::vector<uint8_t> Expected(const uint8_t* data, const cPAKFile::Entry& entry, uint8_t mode, uint8_t key) {
    std::vector<uint8_t> plain(data + entry.offset, data + entry.offset + entry.size);
    for (uint8_t& b : plain) b = mode == cPAKFile::MODE_SUBTRACT ? (uint8_t)(b - key) : (uint8_t)(b + key);
    return plain;
}

void CheckExtracted(const cPAKFile& archive, uint32_t got, const std::vector<uint8_t>& expected) {
    FUZZ_CHECK(got == expected.size());
    FUZZ_CHECK(archive.GetFileSize() == got);
    if (got > 0) {
        FUZZ_CHECK(archive.GetFileData() != nullptr);
        FUZZ_CHECK(std::memcmp(archive.GetFileData(), expected.data(), got) == 0);
    }
}

fuzz::cMemoryFile* g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_file = new fuzz::cMemoryFile("input.pak");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_file->Set(data, size);

    auto archive = std::make_unique<cPAKFile>();
    if (!archive->OpenNarrow(g_file->Path().c_str())) {
        FUZZ_CHECK(archive->GetEntryCount() == 0);
        FUZZ_CHECK(archive->LoadWhole() == 0);
        return 0;
    }

    // An archive that opened has a directory inside the file, every name terminated, and every
    // entry's data inside the file.
    FUZZ_CHECK(size >= (size_t)cPAKFile::HEADER_SIZE);
    const uint32_t count = ReadU32(data + cPAKFile::HEADER_COUNT_OFFSET);
    const uint8_t mode = data[cPAKFile::HEADER_MODE_OFFSET];
    const uint8_t key = data[cPAKFile::HEADER_KEY_OFFSET];
    FUZZ_CHECK((uint64_t)archive->GetEntryCount() == count);
    FUZZ_CHECK(cPAKFile::HEADER_SIZE + (uint64_t)count * cPAKFile::ENTRY_SIZE <= size);
    std::vector<std::string> folded(count);
    for (uint32_t i = 0; i < count; ++i) {
        const cPAKFile::Entry& entry = archive->GetEntry((int)i);
        FUZZ_CHECK(std::memchr(entry.name, 0, sizeof(entry.name)) != nullptr);
        FUZZ_CHECK((uint64_t)entry.offset + entry.size <= size);
        folded[i] = Fold(entry.name);
    }

    // One by one: a name finds the last entry of that name in any case.
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = archive->GetEntry((int)i).name;
        if (!*name) {
            FUZZ_CHECK(archive->ExtractFileNarrow(name) == 0);
            continue;
        }
        uint32_t last = i;
        for (uint32_t j = i + 1; j < count; ++j)
            if (folded[j] == folded[i]) last = j;
        const uint32_t got = archive->ExtractFileNarrow(name);
        CheckExtracted(*archive, got, Expected(data, archive->GetEntry((int)last), mode, key));
    }
    archive->FreeFileData();

    // The whole region: the first entry's offset and the sum of all sizes; every entry inside it.
    uint64_t start = count ? archive->GetEntry(0).offset : 0;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) total += archive->GetEntry((int)i).size;
    bool contiguous = start + total <= size;
    for (uint32_t i = 0; i < count && contiguous; ++i) {
        const cPAKFile::Entry& entry = archive->GetEntry((int)i);
        contiguous = entry.offset >= start && (uint64_t)entry.offset + entry.size <= start + total;
    }
    const uint32_t whole = archive->LoadWhole();
    FUZZ_CHECK(archive->IsWholeLoaded() == contiguous);
    FUZZ_CHECK(whole == (contiguous ? total : 0));
    if (!contiguous) return 0;

    // From memory each entry can be taken once; walking the directory backwards, a name always
    // takes the entry standing at that place, since its later namesakes are gone already.
    for (uint32_t n = count; n-- > 0;) {
        const cPAKFile::Entry& entry = archive->GetEntry((int)n);
        if (!*entry.name) continue;
        const uint32_t got = archive->ExtractFileNarrow(entry.name);
        CheckExtracted(*archive, got, Expected(data, entry, mode, key));
    }
    for (uint32_t i = 0; i < count; ++i)
        if (*archive->GetEntry((int)i).name) FUZZ_CHECK(archive->ExtractFileNarrow(archive->GetEntry((int)i).name) == 0);

    // A whole load again starts afresh, and freeing it leaves the archive usable one by one.
    FUZZ_CHECK(archive->LoadWhole() == whole);
    archive->FreeWholeData();
    FUZZ_CHECK(!archive->IsWholeLoaded());
    if (count > 0 && *archive->GetEntry(0).name) archive->ExtractFileNarrow(archive->GetEntry(0).name);
    return 0;
}

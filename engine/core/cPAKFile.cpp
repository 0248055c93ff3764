#include "engine/core/cPAKFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/cLogger.h"
#include "engine/core/utils.h"
#include "platform/crt.h"
#include "platform/win32.h"

namespace {
constexpr const char* kReadFailed = "it cannot be read";
// The directory was checked against the file when it was opened; a read that falls short later means
// the file changed under the game.
constexpr const char* kCutSinceOpened = "cut short or changed since it was opened";

uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// The archive's size in bytes, or -1 when it cannot be told.
long long FileLength(FILE* file) {
    if (fseek(file, 0, SEEK_END) != 0) return -1;
    long length = ftell(file);
    if (length < 0 || fseek(file, 0, SEEK_SET) != 0) return -1;
    return length;
}

// Reads count bytes at offset; false on any shortfall.
bool ReadAt(FILE* file, uint64_t offset, uint8_t* out, size_t count) {
    if (fseek(file, (long)offset, SEEK_SET) != 0) return false;
    return count == 0 || fread(out, 1, count, file) == count;
}

// An entry whose data does not lie inside the archive, or null. The one the archive's end cuts
// through is the file that lost its end; without one, the first in the directory.
const cPAKFile::Entry* EntryPastTheEnd(const std::vector<cPAKFile::Entry>& entries, uint64_t archiveSize) {
    const cPAKFile::Entry* first = nullptr;
    for (const cPAKFile::Entry& entry : entries) {
        if ((uint64_t)entry.offset + entry.size <= archiveSize) continue;
        if (entry.offset < archiveSize) return &entry;
        if (!first) first = &entry;
    }
    return first;
}

// A name of the directory, byte by byte, for the log.
std::wstring WidenName(const char* name) {
    std::wstring wide;
    for (const unsigned char* p = (const unsigned char*)name; *p; ++p) wide += (wchar_t)*p;
    return wide;
}

}

cPAKFile::cPAKFile()
    : m_header{},
      m_archiveSize(0),
      m_fileData(nullptr),
      m_fileSize(0),
      m_wholeStart(0),
      m_wholeSize(0),
      m_wholeLoaded(false),
      m_lookupCount(0) {}

cPAKFile::~cPAKFile() = default;

namespace {
// Subtracting k is adding 256 - k modulo 256; one add per byte vectorises well.
uint8_t DeltaFor(uint8_t mode, uint8_t key) { return mode == cPAKFile::MODE_SUBTRACT ? (uint8_t)(0u - key) : key; }
// Fixed-size blocks, so the compiler turns each block into a few vector adds.
constexpr size_t kBlock = 64;
}  // namespace

void cPAKFile::Descramble(uint8_t* bytes, size_t count, uint8_t mode, uint8_t key) {
    const uint8_t delta = DeltaFor(mode, key);
    size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        uint8_t* block = bytes + i;
        for (size_t j = 0; j < kBlock; ++j) block[j] = (uint8_t)(block[j] + delta);
    }
    for (; i < count; ++i) bytes[i] = (uint8_t)(bytes[i] + delta);
}

void cPAKFile::DescrambleCopy(const uint8_t* __restrict from, uint8_t* __restrict to, size_t count, uint8_t mode,
                              uint8_t key) {
    // Apart from the in-place loop above: with the buffers known apart, the compiler vectorises it.
    const uint8_t delta = DeltaFor(mode, key);
    size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (size_t j = 0; j < kBlock; ++j) to[i + j] = (uint8_t)(from[i + j] + delta);
    for (; i < count; ++i) to[i] = (uint8_t)(from[i] + delta);
}

void cPAKFile::ClearDirectory() {
    m_entries.clear();
    m_names.clear();
    std::memset(m_header, 0, sizeof(m_header));
    m_archiveSize = 0;
}

bool cPAKFile::Open(const wchar_t* path) {
    if (!path) {
        LOG_ERROR();
        return false;
    }
    std::string narrow = platform::WideToUtf8(path);
    if (narrow.empty() && *path) {
        LOG_ERROR();
        return false;
    }
    return OpenNarrow(narrow.c_str());
}

bool cPAKFile::OpenNarrow(const char* path) {
    FreeFileData();
    FreeWholeData();
    ClearDirectory();
    if (!path || !*path) {
        LOG_ERROR();
        return false;
    }
    m_path = path;
    m_widePath = platform::Utf8ToWide(m_path);

    FILE* file = _wfopen(m_widePath.c_str(), L"rb");
    if (!file) {
        LOG_ERROR();
        return Refuse(platform::WhyNotOpened(m_widePath.c_str()));
    }
    const long long length = FileLength(file);
    if (length < HEADER_SIZE || !ReadAt(file, 0, m_header, HEADER_SIZE)) {
        LOG_ERROR();
        fclose(file);
        return Refuse(length >= 0 && length < HEADER_SIZE ? "shorter than its header" : kReadFailed);
    }
    const uint64_t archiveSize = (uint64_t)length;
    const uint32_t count = ReadU32(m_header + HEADER_COUNT_OFFSET);
    const uint8_t mode = m_header[HEADER_MODE_OFFSET];
    const uint8_t key = m_header[HEADER_KEY_OFFSET];

    // The directory must lie inside the file before anything is allocated for it.
    const uint64_t directoryBytes = (uint64_t)count * ENTRY_SIZE;
    if (HEADER_SIZE + directoryBytes > archiveSize) {
        LOG_ERROR();
        fclose(file);
        return Refuse("its directory runs past the end of the archive");
    }
    std::vector<uint8_t> directory((size_t)directoryBytes);
    if (!ReadAt(file, HEADER_SIZE, directory.data(), directory.size())) {
        LOG_ERROR();
        fclose(file);
        return Refuse(kReadFailed);
    }
    fclose(file);
    Descramble(directory.data(), directory.size(), mode, key);

    m_entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* raw = directory.data() + (size_t)i * ENTRY_SIZE;
        Entry& entry = m_entries[i];
        if (!std::memchr(raw, 0, NAME_FIELD_SIZE)) {
            // No terminator inside the name field: the directory is damaged.
            LOG_ERROR();
            return Refuse("a name in its directory has no end");
        }
        std::memcpy(entry.name, raw, NAME_FIELD_SIZE);
        entry.size = ReadU32(raw + ENTRY_SIZE_OFFSET);
        entry.offset = ReadU32(raw + ENTRY_DATA_OFFSET);
    }
    if (const Entry* outside = EntryPastTheEnd(m_entries, archiveSize)) {
        LOG_ERROR();
        LogUnreadableData(L"Archive unreadable", m_widePath.c_str(), WidenName(outside->name).c_str(),
                          "its data runs past the end of the archive; the archive is not used");
        ClearDirectory();
        return false;
    }
    m_archiveSize = archiveSize;
    for (uint32_t i = 0; i < count; ++i) m_names[FoldCaseAscii(m_entries[i].name)].push_back(i);
    return true;
}

void cPAKFile::NameUnreadable(const char* reason) const {
    LogUnreadableData(L"Archive unreadable", nullptr, m_widePath.c_str(), reason);
}

bool cPAKFile::Refuse(const char* reason) {
    NameUnreadable(reason);
    ClearDirectory();
    return false;
}

const std::vector<uint32_t>* cPAKFile::Lookup(const NameIndex& index, const char* name) const {
    auto it = index.find(FoldCaseAscii(name));
    if (it == index.end() || it->second.empty()) return nullptr;
    return &it->second;
}

uint32_t cPAKFile::ExtractFile(const wchar_t* name) {
    if (!name) {
        LOG_ERROR();
        return 0;
    }
    return ExtractFileNarrow(platform::WideToUtf8(name).c_str());
}

uint32_t cPAKFile::ExtractFileNarrow(const char* name) {
    if (m_path.empty() || !name || !*name) {
        LOG_ERROR();
        return 0;
    }
    FreeFileData();

    if (m_wholeLoaded) {
        // From memory, without a copy; each entry can be taken once per whole load.
        if (m_lookupCount == 0) {
            LOG_ERROR();
            return 0;
        }
        auto it = m_lookup.find(FoldCaseAscii(name));
        if (it == m_lookup.end() || it->second.empty()) {
            LOG_ERROR();
            return 0;
        }
        const Entry& entry = m_entries[it->second.back()];
        it->second.pop_back();
        if (it->second.empty()) m_lookup.erase(it);
        --m_lookupCount;
        // LoadWhole checked that every entry lies inside the region.
        m_fileData = m_wholeData.get() + (entry.offset - m_wholeStart);
        m_fileSize = entry.size;
        return m_fileSize;
    }

    const std::vector<uint32_t>* found = Lookup(m_names, name);
    if (!found) {
        LOG_ERROR();
        return 0;
    }
    const Entry& entry = m_entries[found->back()];
    if (entry.size == 0) {
        // There, but empty: data without bytes, as from the whole region, so a loader can tell it
        // from a missing file.
        m_fileBuffer.reset(new uint8_t[1]);
        m_fileData = m_fileBuffer.get();
        return 0;
    }

    FILE* file = _wfopen(m_widePath.c_str(), L"rb");
    if (!file) {
        LOG_ERROR();
        NameUnreadable(platform::WhyNotOpened(m_widePath.c_str()));
        return 0;
    }
    // The size was checked against the archive when it was opened; a file cut short since then
    // shows as a short read.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[entry.size]);
    if (!buffer) {
        LOG_ERROR();
        fclose(file);
        return 0;
    }
    const bool ok = ReadAt(file, entry.offset, buffer.get(), entry.size);
    fclose(file);
    if (!ok) {
        LOG_ERROR();
        NameUnreadable(kCutSinceOpened);
        return 0;
    }
    Descramble(buffer.get(), entry.size, m_header[HEADER_MODE_OFFSET], m_header[HEADER_KEY_OFFSET]);
    m_fileBuffer = std::move(buffer);
    m_fileData = m_fileBuffer.get();
    m_fileSize = entry.size;
    return m_fileSize;
}

uint32_t cPAKFile::LoadWhole() {
    if (m_path.empty()) {
        LOG_ERROR();
        return 0;
    }
    FreeWholeData();

    // The region starts at the first directory entry's data and holds every entry's data.
    uint64_t start = m_entries.empty() ? 0 : m_entries.front().offset;
    uint64_t total = 0;
    for (const Entry& entry : m_entries) total += entry.size;
    if (total == 0) LOG_ERROR();
    if (start + total > m_archiveSize || total > 0xFFFFFFFFu) {
        LOG_ERROR();
        return 0;
    }
    for (const Entry& entry : m_entries) {
        if (entry.offset < start || (uint64_t)entry.offset + entry.size > start + total) {
            // Not one contiguous region: the entries stay available one by one.
            LOG_ERROR();
            return 0;
        }
    }

    std::unique_ptr<uint8_t[]> region(new (std::nothrow) uint8_t[total > 0 ? (size_t)total : 1]);
    if (!region) {
        LOG_ERROR();
        return 0;
    }
    if (total > 0) {
        FILE* file = _wfopen(m_widePath.c_str(), L"rb");
        if (!file) {
            LOG_ERROR();
            NameUnreadable(platform::WhyNotOpened(m_widePath.c_str()));
            return 0;
        }
        // Read a piece at a time into a small buffer that stays in the cache, and unscramble it from
        // there into the region: the region is written once, as a plain read of it would write it.
        constexpr size_t kPiece = 128 * 1024;
        std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[std::min(kPiece, (size_t)total)]);
        const uint8_t mode = m_header[HEADER_MODE_OFFSET], key = m_header[HEADER_KEY_OFFSET];
        bool ok = piece && fseek(file, (long)start, SEEK_SET) == 0;
        for (size_t done = 0; ok && done < (size_t)total;) {
            const size_t count = std::min(kPiece, (size_t)total - done);
            ok = fread(piece.get(), 1, count, file) == count;
            if (ok) DescrambleCopy(piece.get(), region.get() + done, count, mode, key);
            done += count;
        }
        fclose(file);
        if (!ok) {
            LOG_ERROR();
            NameUnreadable(kCutSinceOpened);
            return 0;
        }
    }
    m_wholeData = std::move(region);
    m_wholeStart = start;
    m_wholeSize = total;
    m_wholeLoaded = true;
    m_lookup = m_names;
    m_lookupCount = m_entries.size();
    return (uint32_t)total;
}

void cPAKFile::FreeFileData() {
    m_fileBuffer.reset();
    m_fileData = nullptr;
    m_fileSize = 0;
}

void cPAKFile::FreeWholeData() {
    // A view into the region dies with it.
    if (m_fileData && !m_fileBuffer) {
        m_fileData = nullptr;
        m_fileSize = 0;
    }
    m_wholeData.reset();
    m_wholeStart = 0;
    m_wholeSize = 0;
    m_wholeLoaded = false;
    m_lookup.clear();
    m_lookupCount = 0;
}

/*
 * Builds PAK archives in memory and writes them to disk. The archive has a plain 32-byte header
 * holding the entry count, mode and key, then one 44-byte entry per file (name, size and absolute
 * offset), then the file bytes in the order they were added. Everything after the header is
 * scrambled with one byte-wise add. The Patch helpers therefore scramble their bytes before
 * overwriting an entry field, while the count is written plainly.
 */
#include "tools/lib/PakBuilder.h"

#include <cstdio>

namespace twtools {
namespace {
constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 44;

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}
}

// Mode 1 adds the key and any other mode adds its negation, both wrapping mod 256: with key 0xA7,
// 0x10 becomes 0xB7 under mode 1 and 0x69 otherwise.
void ScrambleBytes(uint8_t* bytes, size_t count, uint8_t mode, uint8_t key) {
    const uint8_t delta = mode == 1 ? key : (uint8_t)(0u - key);
    for (size_t i = 0; i < count; ++i) bytes[i] = (uint8_t)(bytes[i] + delta);
}

bool PakBuilder::Add(const std::string& name, const std::vector<uint8_t>& data) {
    // Entries hold a bare name in a fixed field, so empty names, over-long names, path separators
    // and embedded NULs are refused.
    if (name.empty() || name.size() > (size_t)MAX_NAME_LENGTH) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    // Offsets and sizes are 32-bit in the archive: refuse what would not fit rather than wrap.
    const uint64_t total = kHeaderSize + kEntrySize * (uint64_t)(m_entries.size() + 1) + m_dataBytes + data.size();
    if (total > 0xFFFFFFFFull) return false;
    m_entries.push_back({name, data});
    m_dataBytes += data.size();
    return true;
}

bool PakBuilder::Add(const std::string& name, const std::string& data) {
    return Add(name, std::vector<uint8_t>(data.begin(), data.end()));
}

std::vector<uint8_t> PakBuilder::Build() const {
    // Offsets count from the archive start: with two entries the data begins at 32 + 2*44 = 120,
    // the first file sits at 120 and the second at 120 plus the first file's size.
    size_t dataStart = kHeaderSize + kEntrySize * m_entries.size();
    size_t total = dataStart;
    for (const Entry& e : m_entries) total += e.data.size();
    // Zero fill leaves the name padding and unused header bytes zero before scrambling.
    std::vector<uint8_t> out(total, 0);
    // Unused header bytes carry a tag that helps recognise the files; the game ignores them.
    const char tag[] = "TWPAK1";
    for (size_t i = 0; i + 1 < sizeof(tag); ++i) out[i] = (uint8_t)tag[i];
    PutU32(&out[12], (uint32_t)m_entries.size());
    out[16] = m_mode;
    out[17] = m_key;

    size_t offset = dataStart;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        uint8_t* entry = &out[kHeaderSize + i * kEntrySize];
        for (size_t c = 0; c < e.name.size(); ++c) entry[c] = (uint8_t)e.name[c];
        PutU32(entry + 32, (uint32_t)e.data.size());
        PutU32(entry + 36, (uint32_t)offset);
        for (size_t b = 0; b < e.data.size(); ++b) out[offset + b] = e.data[b];
        offset += e.data.size();
    }
    // The header stays unscrambled, which is why PatchEntryCount writes plainly while
    // PatchEntryBytes scrambles.
    ScrambleBytes(out.data() + kHeaderSize, out.size() - kHeaderSize, m_mode, m_key);
    return out;
}

bool PakBuilder::WriteTo(const std::string& path) const { return WriteBytes(path, Build()); }

void PatchEntryBytes(std::vector<uint8_t>& archive, int index, int fieldOffset, const std::vector<uint8_t>& plain) {
    if (archive.size() < kHeaderSize) return;
    const uint8_t mode = archive[16];
    const uint8_t key = archive[17];
    size_t at = kHeaderSize + (size_t)index * kEntrySize + (size_t)fieldOffset;
    // Bytes that would land past the archive's end are dropped, so a field beyond it is left
    // untouched.
    for (size_t i = 0; i < plain.size() && at + i < archive.size(); ++i) {
        uint8_t b = plain[i];
        ScrambleBytes(&b, 1, mode, key);
        archive[at + i] = b;
    }
}

void PatchEntryU32(std::vector<uint8_t>& archive, int index, int fieldOffset, uint32_t value) {
    std::vector<uint8_t> bytes(4);
    PutU32(bytes.data(), value);
    PatchEntryBytes(archive, index, fieldOffset, bytes);
}

void PatchEntryCount(std::vector<uint8_t>& archive, uint32_t count) {
    if (archive.size() >= kHeaderSize) PutU32(&archive[12], count);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // An empty vector still creates an empty file, and a failing fclose also counts as failure.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace twtools

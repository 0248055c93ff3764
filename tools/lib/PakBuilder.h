#pragma once
// Builds PAK archives for tests and the packer: a 32-byte header (entry count at 12, mode at 16, key
// at 17), 44-byte directory entries (name, size at 32, offset at 36) and the data, every byte after
// the header scrambled so that the game's reader gets the plain bytes back
// (mode 1 stores plain + key, any other mode plain - key).
#include <cstdint>
#include <string>
#include <vector>

namespace twtools {

class PakBuilder {
public:
    static constexpr int MAX_NAME_LENGTH = 29;

    explicit PakBuilder(uint8_t mode = 1, uint8_t key = 0) : m_mode(mode), m_key(key) {}

    // Names longer than 29 bytes or holding a folder separator are refused (false), and so is data
    // that would take the archive past 4 GiB (its offsets are 32-bit).
    bool Add(const std::string& name, const std::vector<uint8_t>& data);
    bool Add(const std::string& name, const std::string& data);

    // The archive's bytes: header, directory in the order added, then the data in that order.
    std::vector<uint8_t> Build() const;
    bool WriteTo(const std::string& path) const;

    int GetCount() const { return (int)m_entries.size(); }
    uint8_t GetMode() const { return m_mode; }
    uint8_t GetKey() const { return m_key; }

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> data;
    };
    uint8_t m_mode;
    uint8_t m_key;
    std::vector<Entry> m_entries;
    uint64_t m_dataBytes = 0;
};

// Scrambles plain bytes the way an archive stores them.
void ScrambleBytes(uint8_t* bytes, size_t count, uint8_t mode, uint8_t key);

// Helpers for building damaged archives in tests: overwrite a field of directory entry `index`
// (offset within the 44-byte entry) with plain bytes, scrambled with the archive's own mode and key.
void PatchEntryBytes(std::vector<uint8_t>& archive, int index, int fieldOffset, const std::vector<uint8_t>& plain);
void PatchEntryU32(std::vector<uint8_t>& archive, int index, int fieldOffset, uint32_t value);
// Overwrites the (unscrambled) entry count of the header.
void PatchEntryCount(std::vector<uint8_t>& archive, uint32_t count);

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace twtools

#pragma once
// Reads a file of 16-bit little-endian units whole: from the current PAK archive (by file name alone)
// when one is selected, from disk otherwise. A leading byte-order mark of either order becomes a line
// feed, the units are deciphered, and every carriage return becomes a line feed.
#include <cstdint>
#include <memory>

#include "engine/core/cBinaryCipher.h"

class cFileReader {
public:
    cFileReader();
    ~cFileReader();
    cFileReader(const cFileReader&) = delete;
    cFileReader& operator=(const cFileReader&) = delete;

    static constexpr long long NO_SIZE_LIMIT = -1;
    // Above the largest file the game writes into the per-user folder: a played profile takes some
    // 25 KB, one whose every id list holds six times a level's task stays under 300 KB.
    // A profile or "settings.ini" beyond it did not come from the game and is refused unread.
    static constexpr long long USER_FILE_MAX_BYTES = 512 * 1024;

    // A file larger than maxBytes is refused with one report, before anything is allocated.
    bool Load(const wchar_t* path, int cipherType, long long maxBytes = NO_SIZE_LIMIT);
    // The next unit; false at the end or when nothing is loaded.
    bool GetChar(uint16_t& unit);
    void Seek(int position);
    bool HasMore() const { return m_units && m_position < m_count; }

    int GetCount() const { return m_count; }
    int GetPosition() const { return m_position; }
    const uint16_t* GetUnits() const { return m_units.get(); }
    int GetCipherType() const { return m_cipherType; }

private:
    void Free();
    bool LoadFromArchive(const wchar_t* path, long long maxBytes);
    bool LoadFromDisk(const wchar_t* path, long long maxBytes);

    std::unique_ptr<uint16_t[]> m_units;
    int m_position;
    int m_count;
    cBinaryCipher m_cipher;
    int m_cipherType;
};

// True when the path names a regular file that can be opened for reading.
bool FileExists(const wchar_t* path);

#pragma once
// Buffers 16-bit units and writes them, enciphered, on Flush.
// A file opened to be rewritten is written beside it ("<path>.tmp") and renamed over it on Close, so
// a program that dies midway leaves the previous file whole. Appending writes to the file itself.
// Writing into memory gives the bytes such a file would hold, without the disk.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cBinaryCipher.h"

class cFileWriter {
public:
    static constexpr int INITIAL_CAPACITY = 256;
    static constexpr int GROWTH = 64;

    cFileWriter();
    ~cFileWriter();
    cFileWriter(const cFileWriter&) = delete;
    cFileWriter& operator=(const cFileWriter&) = delete;

    // Does nothing while a file is open. True when the file is open afterwards for this call.
    bool Open(const wchar_t* path, bool append, int cipherType);
    // As Open, but every flush appends the bytes to `bytes` (kept by the caller until Close) instead
    // of a file. Does nothing while open or without bytes.
    bool OpenMemory(std::vector<uint8_t>* bytes, int cipherType);
    // Writes what is still buffered, closes the file and, for a rewrite, puts it in place.
    // False when anything written since Open failed; the previous file is then left as it was.
    bool Close();
    bool IsOpen() const { return m_file != nullptr || m_memory != nullptr; }

    // Appends a unit; a full buffer grows by 64 units. False only when growing fails.
    bool PutChar(uint16_t unit);
    // Enciphers and writes the buffered units and empties the buffer; false when not open or when
    // the write falls short.
    bool Flush();
    // Replaces the buffer by one of the given capacity, keeping the buffered units.
    bool Grow(int capacity);

    int GetCapacity() const { return m_capacity; }
    int GetBufferedCount() const { return m_count; }
    int GetCipherType() const { return m_cipherType; }

private:
    // The buffered units as 2 * count bytes.
    void PutLittleEndian(uint8_t* out) const;

    FILE* m_file;
    std::vector<uint8_t>* m_memory;  // written into instead of a file
    std::unique_ptr<uint16_t[]> m_buffer;
    int m_capacity;
    int m_count;
    cBinaryCipher m_cipher;
    int m_cipherType;
    std::wstring m_path;      // the file to put in place on Close (empty when appending)
    std::wstring m_tempPath;  // the file being written beside it
    bool m_failed;            // a write since Open fell short
};

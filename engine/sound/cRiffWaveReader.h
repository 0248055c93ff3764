#pragma once
// Reads the sound of a RIFF WAVE: from a file, from a program resource of that name ("WAVE" or
// "WAV"; there are none on this platform) or from memory. The layout is checked against the bytes
// when the source is opened, so a file whose chunk sizes lie is refused, and a read never goes
// past the data chunk.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound.h"

class cRiffWaveReader {
public:
    // Files larger than this are not read.
    static constexpr size_t MAX_FILE_SIZE = size_t(256) << 20;

    cRiffWaveReader();
    ~cRiffWaveReader();
    cRiffWaveReader(const cRiffWaveReader&) = delete;
    cRiffWaveReader& operator=(const cRiffWaveReader&) = delete;

    bool Open(const wchar_t* path);
    // Keeps a copy: a lost buffer is refilled from it long after the caller freed its bytes.
    bool OpenMemory(const uint8_t* data, size_t size);
    void Close();

    // Back to the start of the data.
    void Rewind() { m_position = 0; }
    // Copies at most `bytes` of what is left of the data; returns how many.
    size_t Read(uint8_t* out, size_t bytes);

    // The format with its extra bytes after it; null until a source is open.
    const WAVEFORMATEX* GetFormat() const;
    size_t GetDataSize() const { return m_dataSize; }
    bool IsFromMemory() const { return m_fromMemory; }

private:
    bool Parse(const uint8_t* bytes, size_t size);

    std::vector<uint8_t> m_format;     // WAVEFORMATEX and cbSize extra bytes
    std::vector<uint8_t> m_ownedBytes; // a file or resource copied whole
    const uint8_t* m_data;             // start of the data chunk's contents
    size_t m_dataSize;
    size_t m_position;
    bool m_fromMemory;
};

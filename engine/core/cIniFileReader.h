#pragma once
// Reads "key=value" lines (or bare values) of a unit text file one at a time. No sections, comments,
// quoting or trimming. The key and value keep their last content until a line sets them again.
#include <cstdint>

#include "engine/core/cFileReader.h"

class cIniFileReader {
public:
    static constexpr int BUFFER_SIZE = 1024;  // at most 1023 characters and the terminator

    cIniFileReader();
    ~cIniFileReader();
    cIniFileReader(const cIniFileReader&) = delete;
    cIniFileReader& operator=(const cIniFileReader&) = delete;

    // maxBytes as for cFileReader::Load.
    bool Open(const wchar_t* path, int cipherType, long long maxBytes = cFileReader::NO_SIZE_LIMIT);
    void Rewind();
    // Reads up to the next completed line; null when no unit was left to read. A line longer than
    // the buffers is cut and reported once, however long it is.
    cIniFileReader* ReadLine();

    const wchar_t* GetKey() const { return m_key; }
    const wchar_t* GetValue() const { return m_value; }

private:
    // Moves the gathered units into the key or value buffer, cut to 1023 characters.
    void TakeGathered(wchar_t* target);
    // The report of an over-long line: the first cut of a line only.
    void ReportOverlong();

    wchar_t m_key[BUFFER_SIZE];
    wchar_t m_value[BUFFER_SIZE];
    cFileReader m_file;
    uint16_t m_gathered[BUFFER_SIZE];
    int m_gatheredCount;
    bool m_lineReported;
};

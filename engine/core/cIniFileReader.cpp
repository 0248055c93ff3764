#include "engine/core/cIniFileReader.h"

#include "engine/core/cLogger.h"

cIniFileReader::cIniFileReader() : m_key{}, m_value{}, m_gathered{}, m_gatheredCount(0), m_lineReported(false) {}

cIniFileReader::~cIniFileReader() = default;

bool cIniFileReader::Open(const wchar_t* path, int cipherType, long long maxBytes) {
    m_gatheredCount = 0;
    return m_file.Load(path, cipherType, maxBytes);
}

void cIniFileReader::Rewind() { m_file.Seek(0); }

void cIniFileReader::ReportOverlong() {
    // One line per over-long line: a file of one endless line would otherwise log a line per unit.
    if (m_lineReported) return;
    m_lineReported = true;
    LOG_ERROR();
}

void cIniFileReader::TakeGathered(wchar_t* target) {
    int count = m_gatheredCount;
    if (count > BUFFER_SIZE - 1) {
        ReportOverlong();
        count = BUFFER_SIZE - 1;
    }
    // Units become wide characters here; a surrogate pair makes one character.
    int out = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t c = m_gathered[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && m_gathered[i + 1] >= 0xDC00 && m_gathered[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (m_gathered[i + 1] - 0xDC00u);
            ++i;
        }
        target[out++] = (wchar_t)c;
    }
    target[out] = 0;
    m_gatheredCount = 0;
}

cIniFileReader* cIniFileReader::ReadLine() {
    m_gatheredCount = 0;
    m_lineReported = false;
    if (!m_file.HasMore()) return nullptr;
    uint16_t unit = 0;
    while (m_file.GetChar(unit)) {
        if (unit == L'=') {
            if (m_gatheredCount > 0) TakeGathered(m_key);
        } else if (unit == 0x000A) {
            if (m_gatheredCount > 0) {
                TakeGathered(m_value);
                return this;
            }
            m_lineReported = false;  // a line ending in "=" or an empty one: reading goes on with the next
        } else if (m_gatheredCount < BUFFER_SIZE) {
            m_gathered[m_gatheredCount++] = unit;
        } else {
            // The line is longer than the buffer: keep overwriting the last place.
            ReportOverlong();
            m_gathered[BUFFER_SIZE - 1] = unit;
        }
    }
    if (m_gatheredCount > 0) TakeGathered(m_value);
    return this;
}

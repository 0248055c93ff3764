/*
 * Wraps a cFileWriter to write key-value lines: WriteFloat and WriteInt format their number as
 * text and hand it to WriteString, which puts the key, '=', the value and a line feed as 16-bit
 * units and flushes.
 */
#include "engine/core/cIniFileWriter.h"

#include <cwchar>

#include "platform/crt.h"

cIniFileWriter::cIniFileWriter() : m_cipherType(-1) {}

cIniFileWriter::~cIniFileWriter() { Close(); }

bool cIniFileWriter::Open(const wchar_t* path, bool append, int cipherType) {
    m_cipherType = cipherType;
    return m_writer.Open(path, append, cipherType);
}

bool cIniFileWriter::OpenMemory(std::vector<uint8_t>* bytes, int cipherType) {
    m_cipherType = cipherType;
    return m_writer.OpenMemory(bytes, cipherType);
}

bool cIniFileWriter::Close() { return m_writer.Close(); }

void cIniFileWriter::PutText(const wchar_t* text) {
    // The wide text is turned into 16-bit units and put one by one, with nothing escaped.
    for (uint16_t unit : platform::WideToUnits(text, wcslen(text))) m_writer.PutChar(unit);
}

bool cIniFileWriter::WriteString(const wchar_t* key, const wchar_t* value) {
    if (!key || !value || !m_writer.IsOpen()) return false;
    PutText(key);
    m_writer.PutChar(L'=');
    PutText(value);
    m_writer.PutChar(0x000A);
    // The flush of each line gives the result, so a failure shows on the call that wrote it.
    return m_writer.Flush();
}

bool cIniFileWriter::WriteFloat(const wchar_t* key, float value) {
    wchar_t text[64];
    // For example, 1.23456 gives "1.235", and -0.0004 gives "-0.000".
    FormatW(text, 64, L"%.3f", (double)value);
    // A value that rounds to zero (-0, or a clock run a hair below it) is written without a sign.
    if (wcscmp(text, L"-0.000") == 0) return WriteString(key, text + 1);
    return WriteString(key, text);
}

bool cIniFileWriter::WriteInt(const wchar_t* key, int value) {
    wchar_t text[32];
    FormatW(text, 32, L"%i", value);
    return WriteString(key, text);
}

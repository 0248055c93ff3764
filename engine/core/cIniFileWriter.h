#pragma once
// Writes "key=value" lines of 16-bit units, each ended by one line feed and flushed at once.
#include "engine/core/cFileWriter.h"

class cIniFileWriter {
public:
    cIniFileWriter();
    ~cIniFileWriter();
    cIniFileWriter(const cIniFileWriter&) = delete;
    cIniFileWriter& operator=(const cIniFileWriter&) = delete;

    // A rewrite goes beside the file and replaces it on Close (see cFileWriter).
    bool Open(const wchar_t* path, bool append, int cipherType);
    // The lines go into the bytes, as a file would hold them (see cFileWriter::OpenMemory).
    bool OpenMemory(std::vector<uint8_t>* bytes, int cipherType);
    // False when any line since Open failed to be written.
    bool Close();
    bool IsOpen() const { return m_writer.IsOpen(); }

    // False for a null key or value, without an open file, or when the line could not be written.
    bool WriteString(const wchar_t* key, const wchar_t* value);
    bool WriteFloat(const wchar_t* key, float value);  // "%.3f"
    bool WriteInt(const wchar_t* key, int value);      // "%i"

private:
    void PutText(const wchar_t* text);

    cFileWriter m_writer;
    int m_cipherType;
};

#pragma once
// Writers of the game's text files for tests and tools: 16-bit little-endian units, enciphered with
// the game's own cipher (cBinaryCipher), and key=value files on top of them.
#include <cstdint>
#include <string>
#include <vector>

namespace twtools {

// The file bytes of a text: one unit per character (a surrogate pair above U+FFFF), enciphered with
// the cipher type (-1 none). No byte-order mark unless asked for; the mark itself is not enciphered.
std::vector<uint8_t> UnitTextBytes(const std::wstring& text, int cipherType = -1, bool withMark = false);
bool WriteUnitTextFile(const std::string& path, const std::wstring& text, int cipherType = -1, bool withMark = false);

struct KeyValue {
    std::wstring key;  // empty: a bare value line
    std::wstring value;
};

// "key=value" lines, each followed by lineEnd ("\n" as the game writes them, "\r\n" for CR LF files).
std::wstring KeyValueText(const std::vector<KeyValue>& lines, const std::wstring& lineEnd = L"\n");
bool WriteKeyValueFile(const std::string& path, const std::vector<KeyValue>& lines, int cipherType = -1,
                       const std::wstring& lineEnd = L"\n");

}  // namespace twtools

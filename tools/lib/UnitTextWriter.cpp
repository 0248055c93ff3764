/*
 * Turns wide text into the game's file bytes. WideToUnits splits the text into 16-bit units, and
 * cBinaryCipher enciphers them in place. Each unit is then written low byte first, after an
 * optional FF FE mark that stays unenciphered. KeyValueText builds the text that WriteKeyValueFile
 * sends down this same path.
 */
#include "tools/lib/UnitTextWriter.h"

#include "engine/core/cBinaryCipher.h"
#include "platform/crt.h"
#include "tools/lib/PakBuilder.h"

namespace twtools {

std::vector<uint8_t> UnitTextBytes(const std::wstring& text, int cipherType, bool withMark) {
    std::vector<uint16_t> units = platform::WideToUnits(text.c_str(), text.size());
    cBinaryCipher().Encipher(units.data(), (int)units.size(), cipherType);
    std::vector<uint8_t> bytes;
    // Two bytes per unit, plus two for a possible mark.
    bytes.reserve(units.size() * 2 + 2);
    if (withMark) {
        bytes.push_back(0xFF);
        bytes.push_back(0xFE);
    }
    for (uint16_t u : units) {
        // Low byte first, so unit 0x0041 becomes 41 00.
        bytes.push_back((uint8_t)(u & 0xFF));
        bytes.push_back((uint8_t)(u >> 8));
    }
    return bytes;
}

bool WriteUnitTextFile(const std::string& path, const std::wstring& text, int cipherType, bool withMark) {
    return WriteBytes(path, UnitTextBytes(text, cipherType, withMark));
}

std::wstring KeyValueText(const std::vector<KeyValue>& lines, const std::wstring& lineEnd) {
    std::wstring text;
    for (const KeyValue& line : lines) {
        // With an empty key only the value is written, with no '='.
        if (!line.key.empty()) text += line.key + L"=";
        text += line.value + lineEnd;
    }
    return text;
}

bool WriteKeyValueFile(const std::string& path, const std::vector<KeyValue>& lines, int cipherType,
                       const std::wstring& lineEnd) {
    return WriteUnitTextFile(path, KeyValueText(lines, lineEnd), cipherType);
}

}  // namespace twtools

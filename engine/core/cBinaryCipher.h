#pragma once
// The fixed per-unit text scramble. Stateless and unit by unit, so a file may be enciphered in pieces.
// The constants below are part of the file formats (profiles use CIPHER_XOR): never change them.
#include <cstdint>

enum eCipherType {
    CIPHER_NONE = -1,  // any value other than 0, 1, 2 acts the same
    CIPHER_DOUBLE_ADD = 0,
    CIPHER_ADD = 1,
    CIPHER_XOR = 2,
};

class cBinaryCipher {
public:
    static constexpr uint16_t DOUBLE_ADD_CONSTANT = 0x0017;
    static constexpr uint16_t ADD_CONSTANT = 0x0029;
    // The high byte keeps every ASCII or Latin-1 unit (high byte 0) from enciphering to a byte-order
    // mark (0xFEFF / 0xFFFE), which the reader would turn into a line feed.
    static constexpr uint16_t XOR_MASK = 0x5A3C;

    // Both change the array in place; nothing happens for a null array or a count of 0 or less.
    void Encipher(uint16_t* units, int count, int type) const;
    void Decipher(uint16_t* units, int count, int type) const;
};

static_assert((cBinaryCipher::XOR_MASK >> 8) != 0xFE && (cBinaryCipher::XOR_MASK >> 8) != 0xFF,
              "a plain first unit must never encipher to a byte-order mark");

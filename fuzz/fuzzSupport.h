#pragma once
// What the fuzz targets share: a scratch folder for the files the readers open and a check that stops
// the run with a message (libFuzzer then keeps the input as a crash).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/cBinaryCipher.h"

namespace fuzz {

// Cipher types a selector byte picks (selector % count): the three scrambles and two values that
// must act as none.
inline constexpr int kCipherTypes[] = {CIPHER_NONE, CIPHER_DOUBLE_ADD, CIPHER_ADD, CIPHER_XOR, 3, 7};
inline constexpr int kCipherTypeCount = (int)(sizeof(kCipherTypes) / sizeof(kCipherTypes[0]));
inline int CipherFromSelector(uint8_t selector) { return kCipherTypes[selector % kCipherTypeCount]; }
// The selector byte that picks a cipher type (for writing seeds).
inline uint8_t SelectorOfCipher(int cipherType) {
    for (int i = 0; i < kCipherTypeCount; ++i)
        if (kCipherTypes[i] == cipherType) return (uint8_t)i;
    return 0;
}

// Flags byte of the unit text target.
inline constexpr uint8_t kTextWholeLoad = 1;     // select the archive with its whole region loaded
inline constexpr uint8_t kTextModeSubtract = 2;  // the archive's mode is 1 (subtract), else 0

// Once per process: a private scratch folder is made (removed at exit).
void Prepare();
// A file in the scratch folder.
std::string ScratchPath(const char* name);
std::wstring WideScratchPath(const char* name);
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);

[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                          \
    do {                                                               \
        if (!(condition)) fuzz::Fail(#condition, __FILE__, __LINE__); \
    } while (0)

#pragma once
// What the fuzz targets share: files whose bytes live in memory, and a check that stops the run with
// a message (libFuzzer then keeps the input as a crash).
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

// A file that lives in memory (an anonymous memory file) but has a path, so the readers open it with
// their own file code, as they open any file on disk, without a disk write per input. Each Set
// replaces the whole content; the path stays the same for the life of the process.
class cMemoryFile {
public:
    explicit cMemoryFile(const char* name);
    ~cMemoryFile();
    cMemoryFile(const cMemoryFile&) = delete;
    cMemoryFile& operator=(const cMemoryFile&) = delete;

    void Set(const uint8_t* data, size_t size);
    const std::string& Path() const { return m_path; }
    const wchar_t* WidePath() const { return m_widePath.c_str(); }

private:
    int m_fd;
    std::string m_path;
    std::wstring m_widePath;
};

// Once per process, from LLVMFuzzerInitialize: the game's log goes nowhere. The readers report every
// bad input, and fuzzing feeds them little else; the log takes nothing from the input but the
// reporting module and line, so nothing the fuzzer looks for is lost.
void Prepare();

// Once per process: a private scratch folder in memory (/dev/shm where there is one, else TMPDIR),
// removed at exit, for the few readers that also write (a profile saved and read back).
std::string ScratchFolder();

[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                          \
    do {                                                               \
        if (!(condition)) fuzz::Fail(#condition, __FILE__, __LINE__); \
    } while (0)

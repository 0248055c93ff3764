#pragma once
// The parts of the Microsoft C run-time the game relies on, with Windows' behaviour on Linux.
// Wide text is wchar_t in memory; files hold 16-bit little-endian units, converted at the file boundary.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/wintypes.h"

// rand/srand are the Microsoft generator: the game's formulas assume values 0..32767.
#define MS_RAND_MAX 32767
#undef RAND_MAX
#define RAND_MAX MS_RAND_MAX
extern "C" int rand(void) noexcept;
extern "C" void srand(unsigned int seed) noexcept;
// The generator's state as srand takes it: a test that runs something between the draws of a seeded
// run hands the run its sequence back by srand.
unsigned int RandState() noexcept;

// Case-insensitive comparison, folding ASCII letters as the game's data needs.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
int _stricmp(const char* a, const char* b);

// Formatting and parsing in the "C" locale whatever the process locale is. The format is read as
// Microsoft's wide printf reads it: "%s" and "%c" take wide strings and characters (so do "%ls" and
// "%lc"), "%hs", "%S" and "%hc" narrow ones, "%I64d" a 64-bit number. A text longer than the buffer
// is cut to fit and -1 returned.
int FormatW(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int VFormatW(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
std::wstring FormatToWString(const wchar_t* format, ...);
int _wtoi(const wchar_t* text);
double _wtof(const wchar_t* text);
long WcsToLongC(const wchar_t* text, wchar_t** end, int base);
double WcsToDoubleC(const wchar_t* text, wchar_t** end);

namespace platform {
// Text conversions. UTF-8 stands in for the Windows "current code page".
std::string WideToUtf8(const wchar_t* text);
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const char* text);
std::wstring Utf8ToWide(const std::string& text);
// 16-bit units (UTF-16) <-> wchar_t. Lone surrogates pass through as single units.
std::vector<uint16_t> WideToUnits(const wchar_t* text, size_t length);
std::wstring UnitsToWide(const uint16_t* units, size_t count);

// A game path (forward or back slashes, any letter case) as an existing file-system path:
// each component that does not exist as written is matched case-insensitively.
// When nothing matches, the path is returned as written (with forward slashes).
std::string ResolvePath(const std::string& utf8Path);
std::string ResolvePath(const wchar_t* widePath);
// The same for something about to be made: an existing path resolves as above; otherwise the
// folders resolve case-insensitively and the last name stays as written.
std::string ResolvePathForCreate(const std::string& utf8Path);

// Called once at the start of the process, before any thread: the heap as pictures want it. Pages
// the process touches for the first time cost more than decoding into them (measured: a 1024x1024
// PNG took twice its decoding to load into a texture on fresh pages, 1.3 times on reused ones).
// - Every thread allocates from one heap. A scene's pictures are decoded on worker threads and their
//   memory is freed on the main thread just after it makes their textures; from one heap the next
//   texture reuses that memory at once, where with a heap per thread it touches fresh pages
//   (measured: making a scene's textures took three to five times longer).
// - Blocks under 32 MB (pictures up to 2048x2048) come from the heap, and up to 32 MB freed at its
//   top stays with the process for the next pictures instead of going back to the system.
void SetUpHeap();
}

// Wide-path fopen: the mode as on Windows ("rb", "wb", "ab", "a", "r", "w", "rt", "wt"); text mode adds nothing on Linux.
// Reading opens regular files only: a folder (as on Windows), a pipe or a device is refused at once.
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
int _wremove(const wchar_t* path);

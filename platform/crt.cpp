#include "platform/crt.h"

#include <cerrno>
#include <clocale>
#include <cwctype>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- Microsoft rand ----
namespace {
unsigned int g_randState = 1;
}

extern "C" int rand(void) noexcept {
    g_randState = g_randState * 214013u + 2531011u;
    return (int)((g_randState >> 16) & 0x7fff);
}

extern "C" void srand(unsigned int seed) noexcept { g_randState = seed; }

unsigned int RandState() noexcept { return g_randState; }

// ---- comparisons ----
namespace {
template <typename C>
int FoldAscii(C c) {
    return (c >= 'A' && c <= 'Z') ? (int)(c - 'A' + 'a') : (int)c;
}
template <typename C>
int CompareNoCase(const C* a, const C* b, size_t n) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (size_t i = 0; i < n; ++i) {
        int ca = FoldAscii(a[i]);
        int cb = FoldAscii(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

// Switches this thread to the "C" locale for the scope, so that numbers use '.'.
struct ScopedCLocale {
    locale_t previous;
    ScopedCLocale() : previous(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(previous); }
};
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return CompareNoCase(a, b, (size_t)-1); }
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) { return CompareNoCase(a, b, n); }
int _stricmp(const char* a, const char* b) { return CompareNoCase(a, b, (size_t)-1); }

// ---- formatting ----
namespace {
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The game's formats follow Microsoft's wide printf; glibc reads "%s" in a wide format as a narrow
// string. Rewrites each conversion so glibc reads it as Windows did.
std::wstring ToGlibcFormat(const wchar_t* format) {
    std::wstring out;
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        // argument position ("%2$s"), flags, width, precision
        const wchar_t* q = p;
        while (IsDigit(*q)) ++q;
        if (*q == L'$' && q != p) {
            out.append(p, (size_t)(q - p + 1));
            p = q + 1;
        }
        while (*p && wcschr(L"-+ #0'", *p)) out += *p++;
        auto number = [&]() {
            if (*p == L'*') {
                out += *p++;
                while (IsDigit(*p) || *p == L'$') out += *p++;
            } else {
                while (IsDigit(*p)) out += *p++;
            }
        };
        number();
        if (*p == L'.') {
            out += *p++;
            number();
        }
        // size prefix
        std::wstring size;
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            size = L"ll";
            p += 3;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            p += 3;
        } else if (p[0] == L'I') {
            size = L"z";
            ++p;
        } else {
            while (*p && wcschr(L"hlLqjzt", *p)) size += *p++;
        }
        wchar_t conversion = *p;
        if (!conversion) {
            out += size;
            break;
        }
        ++p;
        bool text = conversion == L's' || conversion == L'c' || conversion == L'S' || conversion == L'C';
        if (!text) {
            out += size;
            out += conversion;
            continue;
        }
        bool upper = conversion == L'S' || conversion == L'C';
        wchar_t base = upper ? (wchar_t)(conversion - L'A' + L'a') : conversion;
        bool wide = size == L"l" || size == L"w" || (size.empty() && !upper);
        if (wide) out += L'l';
        out += base;
    }
    return out;
}

// Whether glibc reads the format as Windows does: only a text conversion or a Microsoft size prefix
// reads otherwise, so most formats ("%i", "%.3f") need no rewrite and cost no allocation.
bool GlibcReadsAlike(const wchar_t* p) {
    while (*p) {
        if (*p++ != L'%') continue;
        if (*p == L'%') {
            ++p;
            continue;
        }
        while (*p && wcschr(L"0123456789$-+ #'*.", *p)) ++p;  // position, flags, width, precision
        if (*p == L'I' || *p == L'w') return false;
        while (*p && wcschr(L"hlLqjzt", *p)) ++p;
        if (!*p) return true;
        if (wcschr(L"sScC", *p)) return false;
        ++p;
    }
    return true;
}

// The format as glibc should be given it; `storage` holds a rewrite when one is needed.
const wchar_t* GlibcFormat(const wchar_t* format, std::wstring& storage) {
    if (GlibcReadsAlike(format)) return format;
    storage = ToGlibcFormat(format);
    return storage.c_str();
}
}  // namespace

int VFormatW(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) {
    if (!buffer || count == 0 || !format) return -1;
    std::wstring storage;
    const wchar_t* glibcFormat = GlibcFormat(format, storage);
    ScopedCLocale c;
    int n = vswprintf(buffer, count, glibcFormat, args);
    if (n < 0) {
        // glibc gives up when the text does not fit; cut to the buffer like the game's fixed buffers expect.
        buffer[count - 1] = 0;
    }
    return n;
}

int FormatW(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = VFormatW(buffer, count, format, args);
    va_end(args);
    return n;
}

std::wstring FormatToWString(const wchar_t* format, ...) {
    if (!format) return std::wstring();
    std::wstring storage;
    const wchar_t* glibcFormat = GlibcFormat(format, storage);
    // Most texts fit the stack buffer; a longer one takes a growing one from the heap.
    wchar_t local[256];
    std::vector<wchar_t> heap;
    wchar_t* buffer = local;
    size_t size = 256;
    for (;;) {
        va_list args;
        va_start(args, format);
        ScopedCLocale c;
        int n = vswprintf(buffer, size, glibcFormat, args);
        va_end(args);
        if (n >= 0) return std::wstring(buffer, (size_t)n);
        if (size > (1u << 20)) return std::wstring();
        heap.resize(size * 2);
        buffer = heap.data();
        size = heap.size();
    }
}

long WcsToLongC(const wchar_t* text, wchar_t** end, int base) {
    if (!text) return 0;
    ScopedCLocale c;
    errno = 0;
    long v = wcstol(text, end, base);
    // Windows' _wtoi saturates; keep within int so callers never overflow when narrowing.
    if (v > 2147483647L) v = 2147483647L;
    if (v < -2147483647L - 1) v = -2147483647L - 1;
    return v;
}

double WcsToDoubleC(const wchar_t* text, wchar_t** end) {
    if (!text) return 0.0;
    ScopedCLocale c;
    return wcstod(text, end);
}

int _wtoi(const wchar_t* text) { return (int)WcsToLongC(text, nullptr, 10); }
double _wtof(const wchar_t* text) { return WcsToDoubleC(text, nullptr); }

// ---- text conversions ----
namespace platform {
std::string WideToUtf8(const wchar_t* text) {
    std::string out;
    if (!text) return out;
    for (; *text; ++text) {
        uint32_t c = (uint32_t)*text;
        if (c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + ((uint32_t)text[1] - 0xDC00);
            ++text;
        }
        if (c > 0x10FFFF) c = '?';  // no such character; a 32-bit wchar_t can hold anything
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string WideToUtf8(const std::wstring& text) { return WideToUtf8(text.c_str()); }

std::wstring Utf8ToWide(const char* text) {
    std::wstring out;
    if (!text) return out;
    const unsigned char* p = (const unsigned char*)text;
    while (*p) {
        uint32_t c = *p;
        int extra = 0;
        if (c < 0x80) extra = 0;
        else if ((c & 0xE0) == 0xC0) { c &= 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { c &= 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { c &= 0x07; extra = 3; }
        else { out += L'?'; ++p; continue; }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!ok) { out += L'?'; continue; }
        p += extra;
        // Overlong forms (a '/' in two bytes) and values past the last character are refused, so
        // that no byte sequence can stand for a character it does not spell plainly.
        static const uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || c > 0x10FFFF) c = L'?';
        out += (wchar_t)c;
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& text) { return Utf8ToWide(text.c_str()); }

std::vector<uint16_t> WideToUnits(const wchar_t* text, size_t length) {
    std::vector<uint16_t> out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = (uint32_t)text[i];
        if (c > 0x10FFFF) c = '?';
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back((uint16_t)(0xD800 + (c >> 10)));
            out.push_back((uint16_t)(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back((uint16_t)c);
        }
    }
    return out;
}

std::wstring UnitsToWide(const uint16_t* units, size_t count) {
    std::wstring out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        }
        out += (wchar_t)c;
    }
    return out;
}

std::string ResolvePath(const std::string& utf8Path) {
    std::string path = utf8Path;
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;

    // Walk the components, matching each one case-insensitively where the exact name is missing.
    std::string built;
    size_t pos = 0;
    if (path[0] == '/') {
        built = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string candidate = built.empty() ? part : (built.back() == '/' ? built + part : built + "/" + part);
        if (part != "." && part != ".." && ::stat(candidate.c_str(), &st) != 0) {
            std::string dirPath = built.empty() ? "." : built;
            if (DIR* dir = opendir(dirPath.c_str())) {
                while (dirent* e = readdir(dir)) {
                    if (_stricmp(e->d_name, part.c_str()) == 0) {
                        candidate = built.empty() ? e->d_name
                                                  : (built.back() == '/' ? built + e->d_name : built + "/" + e->d_name);
                        break;
                    }
                }
                closedir(dir);
            }
        }
        built = candidate;
        if (next == path.size()) break;
    }
    return ::stat(built.c_str(), &st) == 0 ? built : path;
}

std::string ResolvePath(const wchar_t* widePath) { return ResolvePath(WideToUtf8(widePath)); }

std::string ResolvePathForCreate(const std::string& utf8Path) {
    // Unresolved, ResolvePath gives the path back as written, with forward slashes.
    std::string path = ResolvePath(utf8Path);
    struct stat st;
    size_t slash = path.rfind('/');
    if (::stat(path.c_str(), &st) == 0 || slash == std::string::npos || slash == 0) return path;
    return ResolvePath(path.substr(0, slash)) + path.substr(slash);
}
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
    if (!path || !mode) return nullptr;
    std::string m = platform::WideToUtf8(mode);
    std::string cleaned;
    for (char c : m)
        if (c != 't') cleaned += c;  // text mode means nothing on Linux; callers write "\r\n" themselves
    // Creating a file: the folder resolves case-insensitively, the file name stays as given.
    if (cleaned.find('r') == std::string::npos)
        return fopen(platform::ResolvePathForCreate(platform::WideToUtf8(path)).c_str(), cleaned.c_str());
    // Reading takes regular files only. A pipe or device under a file's name would block the open or
    // the reads forever, and Linux opens a folder too, which Windows refuses; the game expects that.
    // Opened without blocking, checked, then switched back to blocking reads.
    const int access = cleaned.find('+') == std::string::npos ? O_RDONLY : O_RDWR;
    int fd = open(platform::ResolvePath(path).c_str(), access | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EACCES;
        return nullptr;
    }
    FILE* file = nullptr;
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) file = fdopen(fd, cleaned.c_str());
    if (!file) close(fd);
    return file;
}

int _wremove(const wchar_t* path) {
    if (!path) return -1;
    return ::remove(platform::ResolvePath(path).c_str());
}

void platform::SetUpHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    constexpr int kPictureBlocks = 32 << 20;  // the most glibc's heap takes
    mallopt(M_MMAP_THRESHOLD, kPictureBlocks);
    mallopt(M_TRIM_THRESHOLD, kPictureBlocks);
#endif
}

// Folders, file deletion, attributes and the directory search.
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/crt.h"
#include "platform/win32_internal.h"

namespace {
// Converts to UTF-8, turns every backslash into a slash and strips trailing slashes while keeping
// a lone root: "saves\\slot1\\" becomes "saves/slot1", and "/" stays "/".
std::string NormalisedPath(LPCWSTR path) {
    std::string p = platform::WideToUtf8(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The seconds are counted from 1970; adding 11644473600 seconds moves the origin to 1601. For
// example, seconds 0 and nanoseconds 0 give 116444736000000000 ticks.
FILETIME ToFileTime(int64_t seconds, uint32_t nanoseconds) {
    // 100-ns ticks since 1601-01-01.
    int64_t ticks = (seconds + 11644473600LL) * 10000000LL + nanoseconds / 100;
    // Times before 1601 clamp to zero instead of wrapping to a huge unsigned value.
    if (ticks < 0) ticks = 0;
    // The cast to unsigned before the shift keeps the high word free of sign extension.
    return FILETIME{(DWORD)(ticks & 0xFFFFFFFF), (DWORD)((uint64_t)ticks >> 32)};
}

// Dot-files are hidden, but "." (size 1) and ".." are not: ".config" is hidden and ".." is not.
bool IsHiddenName(const std::string& name) { return name.size() > 1 && name[0] == '.' && name != ".."; }

DWORD AttributesOf(mode_t mode, const std::string& name) {
    DWORD a = 0;
    if (S_ISDIR(mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit is checked, not whether this process could actually write.
    if (!(mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    if (IsHiddenName(name)) a |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is returned only when no other bit applies.
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

// Only ASCII letters fold, so accented letters in different cases do not match each other.
int FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; }

// Windows wildcards: * any run, ? one character, letters without case; "*.*" is everything.
bool WildcardMatch(const std::wstring& pattern, const std::wstring& name) {
    // Shortcut: "*.*" also matches names that have no dot, such as "README".
    if (pattern == L"*.*") return true;
    // starP is the pattern index of the last star seen, and starN is the name index where that
    // star's run currently ends, used for backtracking.
    size_t p = 0, n = 0, starP = std::wstring::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            // The star is first tried as matching nothing.
            starP = p++;
            starN = n;
        } else if (starP != std::wstring::npos) {
            // On a mismatch after a star, the star absorbs one more name character and the pattern
            // restarts just after it. For "a*c" against "abc": the star is recorded at n=1, 'c'
            // fails against 'b', n becomes 2, 'c' matches, and the match succeeds.
            p = starP + 1;
            n = ++starN;
        } else {
            // With no earlier star to fall back on, the first mismatch is final.
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

// A snapshot of every matching entry taken by FindFirstFileW; next is the index that FindNextFileW
// hands out.
struct FindSearch : platform::detail::KernelObject {
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

bool FillFindData(const std::string& folder, const std::string& name, const std::wstring& wideName,
                  WIN32_FIND_DATAW* data) {
    std::string full = folder + "/" + name;
    *data = WIN32_FIND_DATAW{};
    struct statx sx;
    // statx follows symbolic links, so a link to a file is reported as that file and a broken link
    // is skipped.
    if (statx(AT_FDCWD, full.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    // Windows folders hold only files and folders; a pipe or device would block whoever opens it.
    if (!S_ISREG(sx.stx_mode) && !S_ISDIR(sx.stx_mode)) return false;
    data->dwFileAttributes = AttributesOf(sx.stx_mode, name);
    // Creation time: the birth time where the file system records one (ext4, btrfs, xfs),
    // otherwise the last modification time, the closest thing Linux keeps.
    if (sx.stx_mask & STATX_BTIME)
        data->ftCreationTime = ToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    else
        data->ftCreationTime = ToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    data->ftLastAccessTime = ToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    data->ftLastWriteTime = ToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    // Folders always report size zero, whatever the file system says.
    uint64_t size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
    data->nFileSizeHigh = (DWORD)(size >> 32);
    data->nFileSizeLow = (DWORD)(size & 0xFFFFFFFF);
    // Fits because FindFirstFileW skips names of MAX_PATH or more units.
    wcscpy(data->cFileName, wideName.c_str());
    return true;
}
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // The security attributes are ignored.
    std::string target = platform::ResolvePathForCreate(NormalisedPath(path));
    struct stat st;
    // Anything already at the path, file or folder, is reported as ERROR_ALREADY_EXISTS before
    // mkdir is tried.
    if (stat(target.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (mkdir(target.c_str(), 0777) != 0) {
        int error = errno;
        // A missing parent folder (ENOENT) is translated as ENOTDIR.
        platform::detail::SetLastErrorFromErrno(error == ENOENT ? ENOTDIR : error);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string resolved = platform::ResolvePath(NormalisedPath(path));
    struct stat st;
    // lstat is used so that a symbolic link to a folder is unlinked itself; only a real folder is
    // refused, with access denied instead of unlink's error.
    if (lstat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(resolved.c_str()) != 0) {
        platform::detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string resolved = platform::ResolvePath(NormalisedPath(path));
    struct stat st;
    if (stat(resolved.c_str(), &st) != 0) {
        platform::detail::SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    // The hidden bit comes from the last component of the resolved path.
    size_t slash = resolved.rfind('/');
    return AttributesOf(st.st_mode, slash == std::string::npos ? resolved : resolved.substr(slash + 1));
}

const char* platform::WhyNotOpened(const wchar_t* path) {
    // Only three cases are told apart: missing, a folder, or anything else that exists.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return "missing";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder, not a file";
    return "not a file the game can read";
}

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string p = platform::WideToUtf8(pattern);
    for (char& c : p)
        if (c == '\\') c = '/';
    size_t slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    std::wstring namePattern = platform::Utf8ToWide(slash == std::string::npos ? p : p.substr(slash + 1));
    // A pattern that ends in a slash leaves no name to match.
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    folder = platform::ResolvePath(folder);
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<FindSearch>();
    // "." and ".." are listed like any other entry when the pattern matches them.
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        std::wstring wide = platform::Utf8ToWide(name);
        // A name that does not survive the trip to wide text could not be opened again by it.
        if (wide.size() >= MAX_PATH || platform::WideToUtf8(wide) != name) continue;
        if (!WildcardMatch(namePattern, wide)) continue;
        WIN32_FIND_DATAW found;
        if (FillFindData(folder, name, wide, &found)) search->entries.push_back(found);
    }
    closedir(dir);
    // No match gives no handle at all, as on Windows.
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Linux lists a folder in no particular order; Windows file systems list by name.
    std::sort(search->entries.begin(), search->entries.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        int c = _wcsicmp(a.cFileName, b.cFileName);
        // Names equal without case, such as "A" and "a", are ordered case-sensitively so the order
        // stays fixed.
        return c != 0 ? c < 0 : wcscmp(a.cFileName, b.cFileName) < 0;
    });
    *data = search->entries[0];
    search->next = 1;
    SetLastError(ERROR_SUCCESS);
    return platform::detail::AddHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
    // dynamic_cast refuses a live handle of another kind, such as a mutex.
    auto* search = dynamic_cast<FindSearch*>(platform::detail::LookupHandle(find));
    if (!search || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Once the list is used up, every later call fails the same way.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    // The type is checked before removal so that FindClose on a mutex handle does not destroy the
    // mutex.
    if (!dynamic_cast<FindSearch*>(platform::detail::LookupHandle(find)) || !platform::detail::RemoveHandle(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    // A null argument compares as equal.
    if (!a || !b) return 0;
    uint64_t x = ((uint64_t)a->dwHighDateTime << 32) | a->dwLowDateTime;
    uint64_t y = ((uint64_t)b->dwHighDateTime << 32) | b->dwLowDateTime;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void GetSystemTimeAsFileTime(FILETIME* now) {
    if (!now) return;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    *now = ToFileTime(ts.tv_sec, (uint32_t)ts.tv_nsec);
}

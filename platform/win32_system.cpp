// Kernel objects, the single-instance mutex, message boxes, the per-user folder and code pages.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/crt.h"
#include "platform/sdl_bridge.h"
#include "platform/win32_internal.h"

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;

std::mutex g_handleLock;
std::map<uintptr_t, std::unique_ptr<platform::detail::KernelObject>>& Handles() {
    static auto* handles = new std::map<uintptr_t, std::unique_ptr<platform::detail::KernelObject>>();
    return *handles;
}
uintptr_t g_nextHandle = 0x100;

// The folder below the per-user folder where this program keeps its files.
constexpr const char* kProgramFolder = "TarrelWendlowRV";

// The game's own folder, beside the program, that it keeps its files in when the per-user one cannot
// be made.
constexpr const char* kFallbackFolder = "data/core";

struct NamedMutex : platform::detail::KernelObject {
    int fd = -1;  // holds the flock while open; -1 for unnamed mutexes and for the losers
    bool owned = false;
    std::string lockPath;  // what the flock is held on
    ~NamedMutex() override {
        if (fd >= 0) close(fd);
    }
};

bool MakeDirectories(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    std::string built;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        built = path.substr(0, next);
        pos = next + 1;
        if (built.empty()) continue;
        if (mkdir(built.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Lock files are named after the mutex; keep the name from reaching outside the folder.
std::string SafeLockName(const std::wstring& name) {
    std::string out;
    for (wchar_t c : name) {
        bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
                     c == L'-';
        out += plain ? (char)c : '_';
    }
    if (out.empty() || out.size() > 200) out = out.substr(0, 200) + "_";
    return out + ".lock";
}

bool IsFolderPath(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder of this user's own below a shared temporary folder: made private, and refused when
// someone else made it first, it is a link, or others may write in it.
std::string PrivateTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && tmp[0] == '/') ? StripTrailingSlashes(tmp) : std::string("/tmp");
    std::string path = base + "/" + kProgramFolder + "-" + std::to_string((unsigned long)geteuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::string();
    struct stat st;
    bool safe = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
    close(fd);
    return safe ? path : std::string();
}

// The places a named mutex may lock, best first: the folder where the game keeps its files (so that
// two copies never share it), then this user's runtime folder.
std::vector<std::string> LockFolders() {
    std::vector<std::string> folders;
    // As the game finds its folder: the shell's per-user folder plus ours, made when missing.
    wchar_t user[MAX_PATH] = {};
    std::string own;
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, user)))
        own = platform::WideToUtf8(user) + "/" + kProgramFolder;
    if (!own.empty() && MakeDirectories(own, 0700)) folders.push_back(own);
    else if (IsFolderPath(kFallbackFolder)) folders.push_back(kFallbackFolder);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string runtimeFolder = (runtime && runtime[0] == '/') ? StripTrailingSlashes(runtime) : PrivateTempFolder();
    if (!runtimeFolder.empty() && IsFolderPath(runtimeFolder)) folders.push_back(runtimeFolder);
    return folders;
}

enum class LockResult { Held, Taken, Failed };

// Locks the named lock file in the folder; a folder that cannot be written is locked through a
// read-only open of the file, or of the folder itself when the file cannot be made there.
LockResult LockIn(const std::string& folder, const std::string& file, int* fdOut, std::string* lockedPath) {
    std::string path = folder + "/" + file;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        path = folder;
        fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) return LockResult::Failed;
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        *fdOut = fd;
        *lockedPath = path;
        // Said in full: the game's own fallback folder is relative to where it runs.
        char cwd[PATH_MAX];
        if (path[0] != '/' && getcwd(cwd, sizeof cwd)) *lockedPath = std::string(cwd) + "/" + path;
        return LockResult::Held;
    }
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? LockResult::Taken : LockResult::Failed;
}
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

namespace platform::detail {
void SetLastErrorFromErrno(int error) {
    switch (error) {
        case 0: SetLastError(ERROR_SUCCESS); break;
        case ENOENT: SetLastError(ERROR_FILE_NOT_FOUND); break;
        case ENOTDIR: SetLastError(ERROR_PATH_NOT_FOUND); break;
        case EEXIST: SetLastError(ERROR_ALREADY_EXISTS); break;
        case ENOTEMPTY: SetLastError(ERROR_DIR_NOT_EMPTY); break;
        case ENAMETOOLONG: SetLastError(ERROR_FILENAME_EXCED_RANGE); break;
        case ENOMEM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
        case EBUSY: SetLastError(ERROR_SHARING_VIOLATION); break;
        default: SetLastError(ERROR_ACCESS_DENIED); break;
    }
}

HANDLE AddHandle(std::unique_ptr<KernelObject> object) {
    std::lock_guard<std::mutex> lock(g_handleLock);
    uintptr_t id = g_nextHandle;
    g_nextHandle += 4;
    Handles()[id] = std::move(object);
    return reinterpret_cast<HANDLE>(id);
}

KernelObject* LookupHandle(HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_handleLock);
    auto it = Handles().find(reinterpret_cast<uintptr_t>(handle));
    return it == Handles().end() ? nullptr : it->second.get();
}

bool RemoveHandle(HANDLE handle) {
    std::unique_ptr<KernelObject> doomed;
    {
        std::lock_guard<std::mutex> lock(g_handleLock);
        auto it = Handles().find(reinterpret_cast<uintptr_t>(handle));
        if (it == Handles().end()) return false;
        doomed = std::move(it->second);
        Handles().erase(it);
    }
    return true;
}
}

// ---- mutex ----
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    auto mutex = std::make_unique<NamedMutex>();
    if (!name || !*name) {
        mutex->owned = initialOwner != FALSE;
        SetLastError(ERROR_SUCCESS);
        return platform::detail::AddHandle(std::move(mutex));
    }
    DWORD result = ERROR_SUCCESS;
    const std::string file = SafeLockName(name);
    for (const std::string& folder : LockFolders()) {
        LockResult locked = LockIn(folder, file, &mutex->fd, &mutex->lockPath);
        if (locked == LockResult::Failed) continue;  // e.g. no locks on this file system: try the next place
        if (locked == LockResult::Taken) result = ERROR_ALREADY_EXISTS;
        else mutex->owned = initialOwner != FALSE;
        break;
    }
    // With no place to lock, the game runs unguarded rather than not at all (see NamedMutexLockPath).
    HANDLE h = platform::detail::AddHandle(std::move(mutex));
    SetLastError(result);
    return h;
}

namespace platform {
std::string NamedMutexLockPath(HANDLE mutex) {
    auto* named = dynamic_cast<NamedMutex*>(platform::detail::LookupHandle(mutex));
    return named && named->fd >= 0 ? named->lockPath : std::string();
}
}

BOOL ReleaseMutex(HANDLE handle) {
    auto* mutex = dynamic_cast<NamedMutex*>(platform::detail::LookupHandle(handle));
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!mutex->owned) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    // The lock stays until the handle is closed: the mutex exists as long as a handle does.
    mutex->owned = false;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    if (!platform::detail::RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// ---- message box ----
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::string body = platform::WideToUtf8(text ? text : L"");
    std::string title = platform::WideToUtf8(caption ? caption : L"Error");
    if (!platform::detail::IsHeadless()) {
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        UINT icon = type & 0xF0;
        if (icon == MB_ICONHAND) flags = SDL_MESSAGEBOX_ERROR;
        if (icon == MB_ICONEXCLAMATION) flags = SDL_MESSAGEBOX_WARNING;
        SDL_Window* parent = platform::detail::FindWindow(owner) ? platform::SdlWindowFromHwnd(owner) : nullptr;
        if (SDL_ShowSimpleMessageBox(flags, title.c_str(), body.c_str(), parent) == 0) return IDOK;
    }
    // No display: say it where someone can read it and carry on.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    std::fflush(stderr);
    return IDOK;
}

// ---- per-user folder ----
namespace platform {
std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return StripTrailingSlashes(xdg);  // relative values are invalid; ignore them
    std::string home;
    const char* env = std::getenv("HOME");
    if (env && env[0] == '/') {
        home = env;
    } else {
        struct passwd pw;
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty()) return std::string();
    home = StripTrailingSlashes(home);
    return (home == "/" ? std::string() : home) + "/.local/share";
}

HINSTANCE GetModuleInstance() { return reinterpret_cast<HINSTANCE>((uintptr_t)0x400000); }
}

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    int id = folder & 0xFF;
    if (id != CSIDL_APPDATA && id != CSIDL_LOCAL_APPDATA) return E_FAIL;
    std::string dir = platform::UserDataFolder();
    // The Windows folder always exists; on a fresh account ~/.local/share may not yet.
    if (dir.empty() || !MakeDirectories(dir, 0700)) return E_FAIL;
    std::wstring wide = platform::Utf8ToWide(dir);
    if (wide.size() >= MAX_PATH || platform::WideToUtf8(wide) != dir) return E_FAIL;
    wcscpy(path, wide.c_str());
    return S_OK;
}

// ---- code pages (the narrow code page is UTF-8) ----
namespace {
// Converts piece by piece so that embedded zeros survive, as they do on Windows.
template <typename In, typename Out, typename Convert>
int ConvertCounted(const In* text, int length, Out* out, int outMax, Convert convert) {
    if (!text || length < -1 || outMax < 0 || (outMax > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t count = 0;
    if (length == -1) {
        while (text[count]) ++count;
        ++count;  // the terminator is converted too
    } else {
        count = (size_t)length;
    }
    std::basic_string<Out> result;
    size_t start = 0;
    while (start < count) {
        size_t end = start;
        while (end < count && text[end] != 0) ++end;
        result += convert(std::basic_string<In>(text + start, end - start));
        if (end < count) result += (Out)0;
        start = end + 1;
    }
    if (result.empty() && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (outMax == 0) return (int)result.size();
    if (result.size() > (size_t)outMax) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(result.begin(), result.end(), out);
    return (int)result.size();
}
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int textLength, LPWSTR wide, int wideMax) {
    return ConvertCounted(text, textLength, wide, wideMax,
                          [](const std::string& s) { return platform::Utf8ToWide(s); });
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int wideLength, LPSTR text, int textMax, LPCSTR,
                        BOOL* usedDefaultChar) {
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    return ConvertCounted(wide, wideLength, text, textMax,
                          [](const std::wstring& s) { return platform::WideToUtf8(s); });
}

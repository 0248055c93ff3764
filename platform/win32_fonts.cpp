// GDI font registration: a registry from face name to font file, read with SDL_ttf.
#include <SDL_ttf.h>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/crt.h"
#include "platform/sdl_bridge.h"

namespace {
struct RegisteredFace {
    std::wstring face;
    std::string file;
    int references = 0;
};

thread_local std::string t_lastError;

// Keeps the reason of a refusal for LastFontError; 0, for AddFontResourceW to return.
int Refuse(std::string reason) {
    t_lastError = std::move(reason);
    return 0;
}

std::mutex g_fontLock;
std::vector<RegisteredFace> g_faces;  // newest last; the newest registration of a face wins
std::string g_fallbackFont;

// GDI reads the file when it is added; keep a path that still leads to it if the working folder changes.
std::string FontPath(LPCWSTR fileName) {
    std::string resolved = platform::ResolvePath(fileName);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(resolved, ec);
    return ec ? resolved : absolute.lexically_normal().string();
}

// The family names of every face in the file (a collection holds several); none, with the reason
// kept, when the file gives no face.
std::vector<std::wstring> ReadFamilyNames(const std::string& file) {
    std::vector<std::wstring> names;
    if (TTF_Init() != 0) {
        Refuse(std::string("the font library could not start: ") + TTF_GetError());
        return names;
    }
    long faces = 1;
    for (long index = 0; index < faces && index < 64; ++index) {
        TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 12, index);
        if (!font) {
            if (index == 0) Refuse(std::string("not a font the game can read: ") + TTF_GetError());
            break;
        }
        if (index == 0) faces = TTF_FontFaces(font);
        if (const char* family = TTF_FontFaceFamilyName(font)) {
            std::wstring name = platform::Utf8ToWide(family);
            bool seen = false;
            for (const std::wstring& n : names) seen = seen || _wcsicmp(n.c_str(), name.c_str()) == 0;
            if (!name.empty() && !seen) names.push_back(name);
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
    if (names.empty() && t_lastError.empty()) Refuse("its faces have no name");
    return names;
}
}

int AddFontResourceW(LPCWSTR fileName) {
    t_lastError.clear();
    if (!fileName || !*fileName) return Refuse("no file name");
    std::string file = FontPath(fileName);
    // The font reader gets only a regular file the game can open: a pipe or a device would block the
    // start or never end, and _wfopen refuses them without waiting.
    FILE* opened = _wfopen(fileName, L"rb");
    if (!opened) return Refuse(platform::WhyNotOpened(fileName));
    struct stat st;
    const bool empty = fstat(fileno(opened), &st) == 0 && st.st_size == 0;
    fclose(opened);
    if (empty) return Refuse("empty");
    std::vector<std::wstring> names = ReadFamilyNames(file);
    if (names.empty()) return 0;
    std::lock_guard<std::mutex> lock(g_fontLock);
    for (const std::wstring& name : names) {
        bool known = false;
        for (RegisteredFace& f : g_faces) {
            if (f.file == file && _wcsicmp(f.face.c_str(), name.c_str()) == 0) {
                ++f.references;
                known = true;
            }
        }
        if (!known) g_faces.push_back(RegisteredFace{name, file, 1});
    }
    return (int)names.size();
}

BOOL RemoveFontResourceW(LPCWSTR fileName) {
    if (!fileName || !*fileName) return FALSE;
    std::string file = FontPath(fileName);
    std::lock_guard<std::mutex> lock(g_fontLock);
    bool removed = false;
    for (auto it = g_faces.begin(); it != g_faces.end();) {
        // File names compare without case, as on Windows: the file may be gone by now.
        if (_stricmp(it->file.c_str(), file.c_str()) == 0) {
            removed = true;
            if (--it->references == 0) {
                it = g_faces.erase(it);
                continue;
            }
        }
        ++it;
    }
    return removed ? TRUE : FALSE;
}

namespace platform {
const char* LastFontError() { return t_lastError.c_str(); }

std::string FontFileForFace(const wchar_t* face) {
    std::lock_guard<std::mutex> lock(g_fontLock);
    if (face) {
        for (auto it = g_faces.rbegin(); it != g_faces.rend(); ++it)
            if (_wcsicmp(it->face.c_str(), face) == 0) return it->file;
    }
    return g_fallbackFont.empty() ? std::string(kDefaultFallbackFont) : g_fallbackFont;
}

void SetFallbackFontFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_fontLock);
    g_fallbackFont = path;
}
}

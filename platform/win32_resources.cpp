// The program's resources, compiled in: the string table, the two icons, stock objects.
#include <cstring>

#include "platform/sdl_bridge.h"
#include "platform/win32_internal.h"

namespace {
struct StringResource {
    UINT id;
    const wchar_t* text;
};
const StringResource kStrings[] = {
    {103, L"Raveduvozi of Tarrel Wendlow"},  // window title
    {109, L"Raveduvozi of Tarrel Wendlow"},  // window class name
};

// The icon: a sailing boat on the water, drawn once at 16x16 and doubled for the large icon.
const char* const kIconArt[16] = {
    "................",
    ".......m........",
    ".......mw.......",
    ".......mww......",
    "......wmwww.....",
    ".....wwmwwww....",
    "....wwwmwwwww...",
    "...wwwwmwwwwww..",
    "..wwwwwmwwwwwww.",
    ".......m........",
    ".hhhhhhhhhhhhhh.",
    "..hhhhhhhhhhhh..",
    "...hhhhhhhhhh...",
    "~~~~~~~~~~~~~~~~",
    ".~~~~.~~~~.~~~~.",
    "................",
};

struct IconResource {
    UINT id;
    int size;
};
const IconResource kIcons[] = {{107, 32}, {108, 16}};
const IconResource kSystemIcon = {0, 0};  // IDI_APPLICATION: the window manager's own icon

// Stock objects and cursors are plain tokens: nothing draws with them.
int g_stockObjects[8];
int g_arrowCursor;

Uint32 IconColour(char c) {
    switch (c) {
        case 'w': return 0xFFF4EEDCu;  // sail
        case 'm': return 0xFF5A3A1Eu;  // mast
        case 'h': return 0xFF8B5A2Bu;  // hull
        case '~': return 0xFF2E6FA8u;  // water
        default: return 0x00000000u;
    }
}
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const StringResource& s : kStrings) {
        if (s.id != id) continue;
        int length = (int)wcslen(s.text);
        if (length > bufferMax - 1) length = bufferMax - 1;
        wmemcpy(buffer, s.text, (size_t)length);
        buffer[length] = 0;
        return length;
    }
    buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    UINT id = (UINT)(uintptr_t)name;
    if (!instance) return (HICON)&kSystemIcon;  // system icons such as IDI_APPLICATION
    for (const IconResource& icon : kIcons)
        if (icon.id == id) return (HICON)&icon;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance || name != IDC_ARROW) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return (HCURSOR)&g_arrowCursor;
}

HGDIOBJ GetStockObject(int object) {
    if (object < 0 || object >= (int)(sizeof g_stockObjects / sizeof g_stockObjects[0])) return nullptr;
    return (HGDIOBJ)&g_stockObjects[object];
}

namespace platform::detail {
// The window icon for an icon handle from LoadIconW; null for none or a system icon.
SDL_Surface* CreateIconSurface(HICON icon) {
    const IconResource* resource = nullptr;
    for (const IconResource& r : kIcons)
        if ((const void*)&r == icon) resource = &r;
    if (!resource) return nullptr;
    int size = resource->size;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    int scale = size / 16;
    for (int y = 0; y < size; ++y) {
        Uint32* row = (Uint32*)((Uint8*)surface->pixels + y * surface->pitch);
        for (int x = 0; x < size; ++x) row[x] = IconColour(kIconArt[y / scale][x / scale]);
    }
    return surface;
}
}

#pragma once
// What the headless benchmarks that draw share: a window of the system layer with the game's
// graphics object on it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTextureList.h"
#include "platform/crt.h"
#include "platform/win32.h"

namespace bench {

// A scratch folder of the benchmark's own under the system's temporary folder, with the log in it.
inline std::filesystem::path OpenScratch(const char* name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tw_bench_" + std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    g_logger.SetPath(platform::Utf8ToWide((dir / "WENDLOW-log.txt").string()).c_str());
    return dir;
}

// The window and the initialised graphics object; null (with a message) when there is no device.
inline cDirect3D9Graphics* OpenGraphics(HWND& window) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return DefWindowProcW(h, m, w, l); };
    wc.lpszClassName = L"BenchWindow";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, L"BenchWindow", L"bench", WS_CAPTION | WS_SYSMENU, 0, 0, 800, 600, nullptr, nullptr,
                             nullptr, nullptr);
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    try {
        graphics->Init(window, false);
    } catch (...) {
        std::fprintf(stderr, "no device\n");
        return nullptr;
    }
    return graphics;
}

// One frame that draws each listed picture once, as a scene shows them; gives how many were drawn.
inline int DrawEachOnce(IDirect3DDevice9* device, ID3DXSprite* sprite, cTextureList& list,
                        const std::vector<std::wstring>& paths, bool clear) {
    device->BeginScene();
    if (clear) device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000u, 1.0f, 0);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    int drawn = 0;
    for (const std::wstring& path : paths) {
        IDirect3DTexture9* texture = list.Find(path.c_str())->GetD3DTexture();
        if (!texture) continue;
        sprite->Draw(texture, nullptr, nullptr, nullptr, 0xffffffff);
        ++drawn;
    }
    sprite->End();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return drawn;
}

}  // namespace bench

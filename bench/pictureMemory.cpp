// Picture memory: what loading and showing pictures costs the process, per byte of their texels.
// Headless on SDL's software renderer, whose textures live in the process's own memory like
// everything else, so the process's resident memory shows every copy of a picture.
//
//   bench_pictureMemory [pictures]
//
// Sample pictures of 1024x1024 (backgrounds, every other one a JPG) are written to a temporary
// folder, loaded into a texture list and each drawn once; the growth of resident memory (freed heap
// given back first) is divided by the texels' bytes (4 a texel). Target: at most 1.35.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchGraphics.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/resourceManager.h"
#include "platform/crt.h"
#include "platform/d3dx9.h"
#include "platform/win32.h"
#include "tools/lib/SamplePicture.h"

namespace {

constexpr int kSide = 1024;
constexpr double kTarget = 1.35;

// Resident bytes of the process, after handing freed heap back to the system.
double ResidentBytes() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double)resident * (double)sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int argc, char** argv) {
    platform::ShareOneHeapAcrossThreads();  // as the program does at its start
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);

    const std::filesystem::path dir = bench::OpenScratch("pictureMemory");

    HWND window = nullptr;
    cDirect3D9Graphics* graphics = bench::OpenGraphics(window);
    if (!graphics) return 1;
    IDirect3DDevice9* device = graphics->GetDevice();

    std::vector<std::wstring> paths;
    double fileBytes = 0;
    for (int i = 0; i < count; ++i) {
        const bool jpg = i % 2 == 1;
        const std::string name = "back" + std::to_string(i) + (jpg ? ".jpg" : ".png");
        const twtools::SamplePixels pixels =
            twtools::MakeSamplePicture(name, kSide, kSide, twtools::ePictureStyle::Background);
        const std::vector<uint8_t> bytes = jpg ? twtools::EncodeJpg(pixels) : twtools::EncodePng(pixels);
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
        fileBytes += (double)bytes.size();
        paths.push_back(platform::Utf8ToWide((dir / name).string()));
    }

    ID3DXSprite* sprite = nullptr;
    if (FAILED(D3DXCreateSprite(device, &sprite))) {
        std::fprintf(stderr, "no sprite\n");
        return 1;
    }
    const double before = ResidentBytes();
    auto list = std::make_unique<cTextureList>();
    for (const std::wstring& path : paths) list->Load(path.c_str(), cTexture::FORMAT_A8R8G8B8);
    const int drawn = bench::DrawEachOnce(device, sprite, *list, paths, false);
    const double after = ResidentBytes();
    if (drawn != count) {
        std::fprintf(stderr, "%d of %d pictures loaded\n", drawn, count);
        return 1;
    }

    const double texelBytes = (double)count * kSide * kSide * 4.0;
    const double perByte = (after - before) / texelBytes;
    std::printf("pictures: %d of %dx%d, %.1f MB of texels, %.1f MB as files\n", count, kSide, kSide,
                texelBytes / 1e6, fileBytes / 1e6);
    std::printf("resident memory grew by %.1f MB\n", (after - before) / 1e6);
    std::printf("memory per picture byte: %.2f (target at most %.2f) %s\n", perByte, kTarget,
                perByte <= kTarget ? "ok" : "MISSED");

    sprite->Release();
    list->ReleaseAll();
    resourceManager::Instance()->ReleaseAll();
    resourceManager::DestroyInstance();
    list.reset();
    cDirect3D9Graphics::DestroyInstance();
    DestroyWindow(window);
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    return perByte <= kTarget ? 0 : 1;
}

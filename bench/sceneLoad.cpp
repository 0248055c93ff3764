// Scene load: the pictures of chapter 1's deck loaded as the scene loads them (its archive read on
// this thread, the pictures decoded on worker threads, the textures made and put on the device before
// the first frame), on the generated sample set and on a copy of it with 16 times the pixels (each
// side 4 times, at most 8192). Headless on SDL's software renderer.
//
//   bench_sceneLoad [repetitions, default 3]
//
// Prints the load on each set (median, ms), the 16x load with the worker threads against the load
// decoded on this thread alone (target at most 0.7), and the longest of the first frames that draw
// every picture of the scene (target under 50 ms).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchGraphics.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cPictureBatch.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/resourceManager.h"
#include "platform/crt.h"
#include "platform/d3dx9.h"
#include "platform/win32.h"
#include "tools/lib/SampleDataSet.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kArchive = "data/pak/game11.pak";
constexpr double kTargetRatio = 0.7;
constexpr double kTargetFrameMs = 50.0;
constexpr int kFramesAfter = 10;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Load {
    double ms = 0;
    double longestFrameMs = 0;
    int textures = 0;
};

// The deck's pictures loaded as its scene loads them, then frames that draw each of them.
Load LoadDeck(const std::filesystem::path& folder, const std::vector<std::wstring>& pictures,
              IDirect3DDevice9* device, ID3DXSprite* sprite) {
    Load result;
    const std::wstring archive = platform::Utf8ToWide((folder / kArchive).string());
    auto list = std::make_unique<cTextureList>();
    const auto start = Clock::now();
    g_pakFileManager.SelectPAK(archive.c_str(), true);
    {
        cPictureBatch batch(*list);
        for (const std::wstring& path : pictures) batch.Load(path.c_str(), cTexture::FORMAT_A8R8G8B8);
        batch.Finish();
    }
    g_pakFileManager.SelectPAK(nullptr, false);
    result.ms = MsSince(start);
    for (int frame = 0; frame < kFramesAfter; ++frame) {
        const auto frameStart = Clock::now();
        const int drawn = bench::DrawEachOnce(device, sprite, *list, pictures, true);
        result.longestFrameMs = std::max(result.longestFrameMs, MsSince(frameStart));
        result.textures = drawn;
    }
    list->ReleaseAll();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    platform::SetUpHeap();  // as the program does at its start
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const std::filesystem::path dir = bench::OpenScratch("sceneLoad");

    // The deck's own manifest, and the same with every picture 4 times as wide and high.
    twtools::SampleManifest sample;
    std::string error;
    if (!twtools::LoadSampleManifest(TW_SOURCE_DIR "/tools/sampledata/chapter1-deck.txt", sample, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    twtools::SampleManifest large = sample;
    std::vector<std::wstring> pictures;
    double samplePixels = 0, largePixels = 0;
    for (size_t i = 0; i < sample.files.size(); ++i) {
        twtools::SampleFile& file = large.files[i];
        if (file.kind != twtools::eSampleKind::Picture || file.archive != kArchive) continue;
        pictures.push_back(platform::Utf8ToWide(file.path));
        samplePixels += (double)file.width * file.height;
        file.width = std::min(file.width * 4, 8192);
        file.height = std::min(file.height * 4, 8192);
        largePixels += (double)file.width * file.height;
    }
    const std::filesystem::path sampleFolder = dir / "sample", largeFolder = dir / "large";
    if (!twtools::WriteSampleDataSet(sample, sampleFolder.string(), error) ||
        !twtools::WriteSampleDataSet(large, largeFolder.string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const std::filesystem::path& folder : {sampleFolder, largeFolder})
        g_pakFileManager.AddPAK(platform::Utf8ToWide((folder / kArchive).string()).c_str());

    HWND window = nullptr;
    cDirect3D9Graphics* graphics = bench::OpenGraphics(window);
    if (!graphics) return 1;
    IDirect3DDevice9* device = graphics->GetDevice();
    ID3DXSprite* sprite = nullptr;
    if (FAILED(D3DXCreateSprite(device, &sprite))) {
        std::fprintf(stderr, "no sprite\n");
        return 1;
    }

    const int workers = cPictureBatch::GetWorkerCount();
    std::vector<double> sampleMs, largeMs, largeSingleMs;
    double longestFrame = 0;
    int textures = 0;
    for (int i = 0; i < repetitions; ++i) {
        cPictureBatch::SetWorkerCount(workers);
        Load a = LoadDeck(sampleFolder, pictures, device, sprite);
        Load b = LoadDeck(largeFolder, pictures, device, sprite);
        cPictureBatch::SetWorkerCount(0);
        Load c = LoadDeck(largeFolder, pictures, device, sprite);
        sampleMs.push_back(a.ms);
        largeMs.push_back(b.ms);
        largeSingleMs.push_back(c.ms);
        longestFrame = std::max({longestFrame, a.longestFrameMs, b.longestFrameMs});
        textures = b.textures;
    }
    cPictureBatch::SetWorkerCount(workers);

    const double ratio = Median(largeMs) / Median(largeSingleMs);
    std::printf("deck: %d pictures, %.1f Mpixels on the sample set, %.1f Mpixels on the 16x set; median of %d\n",
                textures, samplePixels / 1e6, largePixels / 1e6, repetitions);
    std::printf("scene load, sample set: %.1f ms\n", Median(sampleMs));
    std::printf("scene load, 16x set: %.1f ms (decoded on this thread alone: %.1f ms)\n", Median(largeMs),
                Median(largeSingleMs));
    std::printf("threaded/single, 16x set: %.2f with %d worker threads (target at most %.1f) %s\n", ratio, workers,
                kTargetRatio, ratio <= kTargetRatio ? "ok" : "MISSED");
    std::printf("longest frame after the scene appears: %.1f ms (target under %.0f ms) %s\n", longestFrame,
                kTargetFrameMs, longestFrame < kTargetFrameMs ? "ok" : "MISSED");

    sprite->Release();
    resourceManager::Instance()->ReleaseAll();
    resourceManager::DestroyInstance();
    cDirect3D9Graphics::DestroyInstance();
    DestroyWindow(window);
    std::error_code removeError;
    std::filesystem::remove_all(dir, removeError);
    return ratio <= kTargetRatio && longestFrame < kTargetFrameMs ? 0 : 1;
}

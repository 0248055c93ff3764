// Picture memory: what loading and showing pictures costs the process, per byte of their texels.
// Headless on SDL's software renderer, whose textures live in the process's own memory like
// everything else, so the process's resident memory shows every copy of a picture.
//
//   bench_pictureMemory [pictures]
//
// Two sets of pictures of 1024x1024 are written to a temporary folder, loaded into a texture list and
// each drawn once; the growth of resident memory is divided by the texels' bytes (4 a texel). Target
// for the sample set's: at most 1.35; the real-looking pictures' figure is shown beside it.
// - The sample set's backgrounds (every other one a JPG), which compress about 100:1. Freed heap is
//   given back before each reading, so what is counted is what the textures hold.
// - Pictures that compress like real art: photographic JPGs of quality 90 and noisy PNGs, in turn.
//   Read as the process stands, heap and all: the file bytes each texture keeps count here, and so
//   does memory that loading freed but the heap holds on to.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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

// Resident bytes of the process; trimmed: after handing freed heap back to the system first.
double ResidentBytes(bool trimmed) {
    if (trimmed) malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double)resident * (double)sysconf(_SC_PAGESIZE);
}

// A repeatable stream of numbers for the pictures.
struct Random {
    uint64_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (uint32_t)(state >> 32);
    }
    float Unit() { return (float)(Next() >> 8) / (float)(1u << 24); }
};

// Adds one octave of smooth noise to a side x side field: random values on a lattice of cells x cells,
// interpolated in between, shared is how much of them comes from common instead of own.
void AddOctave(std::vector<float>& field, int side, int cells, float amplitude, Random& own, Random common,
               float shared) {
    const int lattice = cells + 1;
    std::vector<float> corner((size_t)lattice * lattice);
    for (float& v : corner) v = (1.0f - shared) * own.Unit() + shared * common.Unit();
    const float scale = (float)cells / (float)side;
    for (int y = 0; y < side; ++y) {
        const float fy = (float)y * scale;
        const int y0 = (int)fy;
        const float ty = fy - (float)y0;
        for (int x = 0; x < side; ++x) {
            const float fx = (float)x * scale;
            const int x0 = (int)fx;
            const float tx = fx - (float)x0;
            const float* row0 = &corner[(size_t)y0 * lattice + x0];
            const float* row1 = row0 + lattice;
            const float top = row0[0] + (row0[1] - row0[0]) * tx;
            const float bottom = row1[0] + (row1[1] - row1[0]) * tx;
            field[(size_t)y * side + x] += amplitude * (top + (bottom - top) * ty);
        }
    }
}

// A picture with a photograph's make-up: detail at every scale (smooth noise whose amplitude falls
// with each octave, the channels partly following each other), regions of another colour with sharp
// edges, full contrast, and a fine grain of +-grain on every texel.
std::vector<uint32_t> Photographic(int side, uint64_t seed, int grain) {
    Random random{seed * 0x9E3779B97F4A7C15ull + 1};
    const size_t count = (size_t)side * side;
    std::vector<float> regions(count, 0.0f);
    AddOctave(regions, side, 4, 1.0f, random, random, 0.0f);
    AddOctave(regions, side, 16, 0.3f, random, random, 0.0f);
    std::vector<float> channels[3];
    for (int c = 0; c < 3; ++c) {
        channels[c].assign(count, 0.0f);
        float amplitude = 1.0f;
        for (int cells = 2; cells <= side / 2; cells *= 2, amplitude *= 0.7f)
            AddOctave(channels[c], side, cells, amplitude, random, Random{seed * 31u + (uint64_t)cells}, 0.6f);
        const float shift = random.Unit() - 0.5f;
        for (size_t i = 0; i < count; ++i)
            if (regions[i] > 0.75f) channels[c][i] += shift;
        double sum = 0, squares = 0;
        for (float v : channels[c]) {
            sum += v;
            squares += (double)v * v;
        }
        const double mean = sum / (double)count;
        const double deviation = std::sqrt(std::max(1e-12, squares / (double)count - mean * mean));
        for (float& v : channels[c]) v = (float)(0.5 + 0.2 * ((double)v - mean) / deviation);
    }
    std::vector<uint32_t> argb(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t texel = 0xff000000u;
        for (int c = 0; c < 3; ++c) {
            const int noise = (int)(random.Next() % (uint32_t)(2 * grain + 1)) - grain;
            const int value = std::clamp((int)std::lround(channels[c][i] * 255.0f) + noise, 0, 255);
            texel |= (uint32_t)value << (16 - 8 * c);
        }
        argb[i] = texel;
    }
    return argb;
}

struct PictureSet {
    std::vector<std::wstring> paths;
    double fileBytes[2] = {0, 0};  // the PNGs', the JPGs'
    int count[2] = {0, 0};
};

bool WritePicture(const std::filesystem::path& dir, const std::string& name, const std::vector<uint8_t>& bytes,
                  bool jpg, PictureSet& set) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "cannot write %s\n", name.c_str());
        return false;
    }
    set.fileBytes[jpg] += (double)bytes.size();
    ++set.count[jpg];
    set.paths.push_back(platform::Utf8ToWide((dir / name).string()));
    return true;
}

// Loads the set into a new list, draws each picture once and gives the resident growth per texel
// byte (negative when a picture did not load); the list is left loaded.
double MemoryPerPictureByte(IDirect3DDevice9* device, ID3DXSprite* sprite, const PictureSet& set, bool trimmed,
                            std::unique_ptr<cTextureList>& list) {
    const double before = ResidentBytes(true);
    list = std::make_unique<cTextureList>();
    for (const std::wstring& path : set.paths) list->Load(path.c_str(), cTexture::FORMAT_A8R8G8B8);
    const int drawn = bench::DrawEachOnce(device, sprite, *list, set.paths, false);
    const double after = ResidentBytes(trimmed);
    if (drawn != (int)set.paths.size()) {
        std::fprintf(stderr, "%d of %zu pictures loaded\n", drawn, set.paths.size());
        return -1;
    }
    const double texelBytes = (double)set.paths.size() * kSide * kSide * 4.0;
    std::printf("  resident memory grew by %.1f MB for %.1f MB of texels\n", (after - before) / 1e6,
                texelBytes / 1e6);
    return (after - before) / texelBytes;
}

void PrintFigure(const char* what, double perByte) {
    std::printf("memory per picture byte%s: %.2f (target at most %.2f) %s\n", what, perByte, kTarget,
                perByte <= kTarget ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    platform::SetUpHeap();  // as the program does at its start
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);

    const std::filesystem::path dir = bench::OpenScratch("pictureMemory");

    HWND window = nullptr;
    cDirect3D9Graphics* graphics = bench::OpenGraphics(window);
    if (!graphics) return 1;
    IDirect3DDevice9* device = graphics->GetDevice();

    PictureSet samples, art;
    for (int i = 0; i < count; ++i) {
        const bool jpg = i % 2 == 1;
        const std::string name = "back" + std::to_string(i) + (jpg ? ".jpg" : ".png");
        const twtools::SamplePixels pixels =
            twtools::MakeSamplePicture(name, kSide, kSide, twtools::ePictureStyle::Background);
        if (!WritePicture(dir, name, jpg ? twtools::EncodeJpg(pixels) : twtools::EncodePng(pixels), jpg, samples))
            return 1;
        const std::vector<uint32_t> photo = Photographic(kSide, (uint64_t)i, 6);
        const std::string artName = "art" + std::to_string(i) + (jpg ? ".jpg" : ".png");
        if (!WritePicture(dir, artName,
                          jpg ? twtools::EncodeJpg(photo, kSide, kSide, 90) : twtools::EncodePng(photo, kSide, kSide),
                          jpg, art))
            return 1;
    }

    ID3DXSprite* sprite = nullptr;
    if (FAILED(D3DXCreateSprite(device, &sprite))) {
        std::fprintf(stderr, "no sprite\n");
        return 1;
    }
    auto describe = [](const char* what, const PictureSet& set) {
        const double texel = (double)kSide * kSide * 4.0;
        std::printf("%s: %d of %dx%d; file bytes per texel byte %.3f (PNG), %.3f (JPG)\n", what,
                    set.count[0] + set.count[1], kSide, kSide, set.fileBytes[0] / (texel * std::max(1, set.count[0])),
                    set.fileBytes[1] / (texel * std::max(1, set.count[1])));
    };

    describe("sample backgrounds", samples);
    std::unique_ptr<cTextureList> list;
    const double samplesPerByte = MemoryPerPictureByte(device, sprite, samples, true, list);
    list->ReleaseAll();
    describe("photographic JPG (quality 90) and noisy PNG", art);
    const double artPerByte = MemoryPerPictureByte(device, sprite, art, false, list);
    list->ReleaseAll();
    if (samplesPerByte < 0 || artPerByte < 0) return 1;
    PrintFigure("", samplesPerByte);
    PrintFigure(", real-looking pictures, heap not trimmed", artPerByte);

    sprite->Release();
    resourceManager::Instance()->ReleaseAll();
    resourceManager::DestroyInstance();
    list.reset();
    cDirect3D9Graphics::DestroyInstance();
    DestroyWindow(window);
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    // The real-looking pictures' figure is there to be read: each texture keeps its file's bytes to
    // decode them again, and noisy art barely compresses.
    return samplesPerByte <= kTarget ? 0 : 1;
}

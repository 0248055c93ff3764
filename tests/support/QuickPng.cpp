#include "support/QuickPng.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>

#include "platform/d3d_internal_testing.h"

namespace twtest {
namespace {

// libpng reports its errors by jumping back to the setjmp: nothing here owns what it would skip, and
// nothing set after it is read after the jump.
bool WriteRows(png_structp png, png_infop info, FILE* file, const uint32_t* argb, int width, int height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // An ARGB pixel lies in memory as blue, green, red, alpha: the writer takes that order as is.
    png_set_bgr(png);
    for (int y = 0; y < height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(argb + (size_t)y * (size_t)width));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool WriteQuickPng(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
    if (width <= 0 || height <= 0 || argb.size() < (size_t)width * (size_t)height) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && WriteRows(png, info, file, argb.data(), width, height);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool SaveBackBufferQuickly(IDirect3DDevice9* device, const std::string& path) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    return platform::d3dtest::ReadBackBuffer(device, pixels, width, height) && WriteQuickPng(path, pixels, width, height);
}

}  // namespace twtest

// The screenshots' writer: what it writes reads back as the very pixels, alpha and colour order kept.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "support/QuickPng.h"
#include "support/TestHome.h"

namespace {

TEST(QuickPng, APictureWrittenReadsBackAsItsPixels) {
    const int width = 37, height = 11;
    std::vector<uint32_t> argb((size_t)width * height);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = (uint32_t)(i * 7 % 256) << 24 | 0x00ff0000u * (i % 2) | (uint32_t)(i % 256) << 8 | (uint32_t)(255 - i % 256);
    // The pattern would make pixel 0 fully transparent (0x000000ff), so it is set to opaque blue
    // instead.
    argb[0] = 0xff0000ffu;  // blue stays blue
    const std::string path = (twtest::TestHome() / "quick.png").string();
    ASSERT_TRUE(twtest::WriteQuickPng(path, argb, width, height));
    SDL_Surface* read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    // Converting to ARGB8888 makes the comparison independent of whichever pixel format IMG_Load
    // picked.
    SDL_Surface* asArgb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    ASSERT_NE(asArgb, nullptr);
    ASSERT_EQ(asArgb->w, width);
    ASSERT_EQ(asArgb->h, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by pitch, which may be wider than width times four bytes.
            const uint32_t got = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(asArgb->pixels) + (size_t)y * asArgb->pitch)[x];
            wrong += got != argb[(size_t)y * width + x];
        }
    SDL_FreeSurface(asArgb);
    EXPECT_EQ(wrong, 0);
    std::remove(path.c_str());
}

TEST(QuickPng, NothingIsWrittenOfTooFewPixelsOrWhereNoFileCanBe) {
    // A 3x2 picture needs 6 pixels, but only 5 are given.
    EXPECT_FALSE(twtest::WriteQuickPng((twtest::TestHome() / "few.png").string(), std::vector<uint32_t>(5), 3, 2));
    // The folder is never created, so the file cannot be opened.
    EXPECT_FALSE(twtest::WriteQuickPng((twtest::TestHome() / "no-such-folder" / "x.png").string(), std::vector<uint32_t>(6), 3, 2));
}

}  // namespace

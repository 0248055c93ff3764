// The present path's own linear stretch gives SDL's linear scaling to the byte.
#include <algorithm>
#include <random>
#include <vector>

#include "d3d_fixture.h"
#include "platform/d3d9_stretch.h"

namespace {

// Checks that platform::d3d::StretchLinear gives exactly what d3dfix::SdlLinearStretch gives,
// pixel for pixel. Each case fills a source with pseudo-random pixels and builds the expected
// image from the reference with packed rows. It then runs StretchLinear with wide both true and
// false, and both runs must match. The first test also pads both pitches and checks the padding is
// left alone. The second tries sixty random sizes with packed rows, and fixed seeds keep every run
// the same.
struct Size {
    int sw, sh, dw, dh;
};

// The reference takes no pitch, so its result is packed and indexed y * dw + x.
std::vector<uint32_t> SdlStretch(std::vector<uint32_t>& src, const Size& s) {
    return d3dfix::SdlLinearStretch(src, s.sw, s.sh, s.dw, s.dh);
}

}  // namespace

TEST(StretchLinear, GivesSdlsLinearScalingToTheByte) {
    // The list mixes upscales and downscales, sizes one pixel either side of 800x600, a 1x1
    // source, a 1x1 destination and an unscaled 5x4 case.
    const Size sizes[] = {
        {800, 600, 1024, 768},  {800, 600, 1440, 1080}, {800, 600, 1366, 1025}, {800, 600, 801, 601},
        {800, 600, 799, 599},   {800, 600, 333, 250},   {800, 600, 2560, 1920}, {800, 600, 853, 640},
        {17, 13, 800, 600},     {3, 3, 7, 9},           {2, 2, 5, 5},           {1, 1, 4, 3},
        {1, 5, 9, 2},           {6, 1, 3, 8},           {5, 4, 5, 4},           {640, 480, 1, 1},
    };
    std::mt19937 random(7);
    for (const Size& s : sizes) {
        std::vector<uint32_t> src((size_t)s.sw * s.sh);
        for (uint32_t& p : src) p = random();
        const std::vector<uint32_t> expected = SdlStretch(src, s);
        // The source rows spread out by a wider pitch, with other pixels between them.
        const size_t srcPitch = (size_t)s.sw + 5;
        // The five padding texels per row are random, not zero, so they differ from the row's own
        // pixels.
        std::vector<uint32_t> spread(srcPitch * s.sh);
        for (uint32_t& p : spread) p = random();
        for (int y = 0; y < s.sh; ++y)
            std::copy(src.begin() + (size_t)y * s.sw, src.begin() + (size_t)(y + 1) * s.sw, spread.begin() + y * srcPitch);
        // A pitch wider than the row: the rows are found by the pitch, and nothing past a row is written.
        const size_t dstPitch = (size_t)s.dw + 3;
        for (bool wide : {true, false}) {
            // Each texel starts as 0x5a5a5a5a, and any padding texel that no longer holds it
            // counts as written outside the row.
            std::vector<uint32_t> out(dstPitch * s.dh, 0x5a5a5a5au);
            platform::d3d::StretchLinear(spread.data(), s.sw, s.sh, srcPitch, out.data(), s.dw, s.dh, dstPitch, wide);
            int differing = 0, outside = 0;
            for (int y = 0; y < s.dh; ++y) {
                for (int x = 0; x < s.dw; ++x) differing += out[y * dstPitch + x] != expected[(size_t)y * s.dw + x];
                for (size_t x = s.dw; x < dstPitch; ++x) outside += out[y * dstPitch + x] != 0x5a5a5a5au;
            }
            EXPECT_EQ(differing, 0) << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << (wide ? "" : ", narrow");
            EXPECT_EQ(outside, 0) << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << (wide ? "" : ", narrow");
        }
    }
}

TEST(StretchLinear, RandomSizesMatchSdl) {
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        // Each side is 1..300 for the source and 1..700 for the destination, so a zero size never
        // occurs.
        const Size s{1 + (int)(random() % 300), 1 + (int)(random() % 300), 1 + (int)(random() % 700),
                     1 + (int)(random() % 700)};
        std::vector<uint32_t> src((size_t)s.sw * s.sh);
        for (uint32_t& p : src) p = random();
        const std::vector<uint32_t> expected = SdlStretch(src, s);
        for (bool wide : {true, false}) {
            std::vector<uint32_t> out((size_t)s.dw * s.dh);
            // Both pitches equal the widths here, so the output compares with the reference as a
            // whole vector.
            platform::d3d::StretchLinear(src.data(), s.sw, s.sh, s.sw, out.data(), s.dw, s.dh, s.dw, wide);
            EXPECT_TRUE(out == expected) << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << (wide ? "" : ", narrow");
        }
    }
}

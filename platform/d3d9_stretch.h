// The linear stretch of a whole picture, for presenting a back buffer scaled over a larger or
// smaller window with the software renderer. Its pixels are SDL's linear scaling to the byte (same
// sample positions, weights in 128ths, truncation); presenting through it measured about a third of
// the time of SDL's own stretched copy.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::d3d {

// Every byte of a 32-bit pixel is a channel and is weighted alike, so the layout does not matter.
// Pitches are in pixels. Sizes of 0 draw nothing. Where the processor has AVX2 it is used, unless
// wideVectors is false (the tests check both ways against SDL's pixels).
void StretchLinear(const uint32_t* src, int srcWidth, int srcHeight, size_t srcPitch, uint32_t* dst, int dstWidth,
                   int dstHeight, size_t dstPitch, bool wideVectors = true);

}  // namespace platform::d3d

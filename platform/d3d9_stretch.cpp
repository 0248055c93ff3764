#include "platform/d3d9_stretch.h"

#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TW_STRETCH_AVX2 1
#endif

namespace platform::d3d {

namespace {

// A destination pixel reads source pixels index and index + 1, the second with weight/128.
struct Tap {
    int index;
    int weight;
};

// Destination pixel centres mapped onto the source in 16.16 fixed point, the start rounded to
// nearest; before the first centre and past the last one the edge pixel holds.
void MakeTaps(int src, int dst, std::vector<Tap>& taps) {
    taps.resize((size_t)dst);
    const int64_t step = ((int64_t)src << 16) / dst;
    const int64_t start = (((int64_t)1 << 15) * src + dst / 2) / dst - ((int64_t)1 << 15);
    for (int i = 0; i < dst; ++i) {
        const int64_t at = start + (int64_t)i * step;
        Tap& t = taps[(size_t)i];
        if (src < 2 || at < 0) {
            t = {0, 0};
        } else if ((at >> 16) > src - 2) {
            t = {src - 2, 128};
        } else {
            t = {(int)(at >> 16), (int)((at >> 9) & 127)};
        }
    }
}

// One source row pair blended down to a row of 16-bit channel sums (at most 255 * 128).
void BlendRows(const uint8_t* a, const uint8_t* b, int weight, size_t bytes, uint16_t* out) {
    const int keep = 128 - weight;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16((short)keep), wb = _mm_set1_epi16((short)weight);
    for (; k + 16 <= bytes; k += 16) {
        const __m128i x = _mm_loadu_si128((const __m128i*)(a + k));
        const __m128i y = _mm_loadu_si128((const __m128i*)(b + k));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(y, zero), wb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(y, zero), wb));
        _mm_storeu_si128((__m128i*)(out + k), lo);
        _mm_storeu_si128((__m128i*)(out + k + 8), hi);
    }
#endif
    for (; k < bytes; ++k) out[k] = (uint16_t)(a[k] * keep + b[k] * weight);
}

// A row of channel sums stretched across: each output channel is (left * (128 - w) + right * w)
// over 128 * 128, truncated. Per output pixel: where its pair of pixels starts in the row, and the
// pair's weights packed as two 16-bit halves (for the paired multiply-add).
void SpreadRow(const uint16_t* row, const int32_t* starts, const int32_t* weights, int width, uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    auto one = [&](int at, __m128i weight) {
        // Pixels index and index + 1 side by side, their channels interleaved.
        const __m128i pair = _mm_loadu_si128((const __m128i*)(row + at));
        const __m128i mixed = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
        return _mm_srli_epi32(_mm_madd_epi16(mixed, weight), 14);
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i w = _mm_loadu_si128((const __m128i*)(weights + x));
        const __m128i p0 = one(starts[x], _mm_shuffle_epi32(w, 0x00));
        const __m128i p1 = one(starts[x + 1], _mm_shuffle_epi32(w, 0x55));
        const __m128i p2 = one(starts[x + 2], _mm_shuffle_epi32(w, 0xaa));
        const __m128i p3 = one(starts[x + 3], _mm_shuffle_epi32(w, 0xff));
        _mm_storeu_si128((__m128i*)(out + x),
                         _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3)));
    }
#endif
    for (; x < width; ++x) {
        const uint16_t* l = row + starts[x];
        const int right = (int)((uint32_t)weights[x] >> 16), left = weights[x] & 0xffff;
        uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) pixel |= (uint32_t)(((l[c] * left + l[c + 4] * right) >> 14) & 0xff) << (8 * c);
        out[x] = pixel;
    }
}

#if defined(TW_STRETCH_AVX2)
// The same two passes eight output pixels (or 32 channels) at a time, where the processor has AVX2.
__attribute__((target("avx2"))) void BlendRowsAvx2(const uint8_t* a, const uint8_t* b, int weight, size_t bytes,
                                                   uint16_t* out) {
    const int keep = 128 - weight;
    const __m256i wa = _mm256_set1_epi16((short)keep), wb = _mm256_set1_epi16((short)weight);
    size_t k = 0;
    for (; k + 16 <= bytes; k += 16) {
        const __m256i x = _mm256_cvtepu8_epi16(_mm_loadu_si128((const __m128i*)(a + k)));
        const __m256i y = _mm256_cvtepu8_epi16(_mm_loadu_si128((const __m128i*)(b + k)));
        _mm256_storeu_si256((__m256i*)(out + k),
                            _mm256_add_epi16(_mm256_mullo_epi16(x, wa), _mm256_mullo_epi16(y, wb)));
    }
    for (; k < bytes; ++k) out[k] = (uint16_t)(a[k] * keep + b[k] * weight);
}

// Output pixels x and x + 1, one per lane.
__attribute__((target("avx2"))) inline __m256i TwoPixels(const uint16_t* row, const int32_t* starts, int x,
                                                         __m256i weights) {
    const __m256i pair =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128((const __m128i*)(row + starts[x]))),
                                _mm_loadu_si128((const __m128i*)(row + starts[x + 1])), 1);
    const __m256i mixed = _mm256_unpacklo_epi16(pair, _mm256_srli_si256(pair, 8));
    return _mm256_srli_epi32(_mm256_madd_epi16(mixed, weights), 14);
}

__attribute__((target("avx2"))) void SpreadRowAvx2(const uint16_t* row, const int32_t* starts,
                                                   const int32_t* weights, int width, uint32_t* out) {
    // Two output pixels per 256-bit register, one per lane; the packs work lane by lane, so the
    // eight pixels come out as 0 2 4 6 | 1 3 5 7 and are put in order at the end.
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i w = _mm256_loadu_si256((const __m256i*)(weights + x));
        const __m256i w01 = _mm256_permutevar8x32_epi32(w, spread);
        const __m256i w23 = _mm256_permutevar8x32_epi32(w, _mm256_add_epi32(spread, _mm256_set1_epi32(2)));
        const __m256i w45 = _mm256_permutevar8x32_epi32(w, _mm256_add_epi32(spread, _mm256_set1_epi32(4)));
        const __m256i w67 = _mm256_permutevar8x32_epi32(w, _mm256_add_epi32(spread, _mm256_set1_epi32(6)));
        const __m256i words0 = _mm256_packs_epi32(TwoPixels(row, starts, x, w01), TwoPixels(row, starts, x + 2, w23));
        const __m256i words1 = _mm256_packs_epi32(TwoPixels(row, starts, x + 4, w45), TwoPixels(row, starts, x + 6, w67));
        const __m256i bytes = _mm256_packus_epi16(words0, words1);
        _mm256_storeu_si256((__m256i*)(out + x), _mm256_permutevar8x32_epi32(bytes, order));
    }
    if (x < width) SpreadRow(row, starts + x, weights + x, width - x, out + x);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void StretchLinear(const uint32_t* src, int srcWidth, int srcHeight, size_t srcPitch, uint32_t* dst, int dstWidth,
                   int dstHeight, size_t dstPitch, bool wideVectors) {
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
    // Kept between calls, and made again only for other sizes: a window is presented every frame
    // at the same size.
    static thread_local std::vector<Tap> down;
    static thread_local std::vector<int32_t> starts, weights;
    static thread_local std::vector<uint16_t> row;
    static thread_local int sizes[4] = {0, 0, 0, 0};
    if (sizes[0] != srcWidth || sizes[1] != srcHeight || sizes[2] != dstWidth || sizes[3] != dstHeight) {
        std::vector<Tap> across;
        MakeTaps(srcWidth, dstWidth, across);
        MakeTaps(srcHeight, dstHeight, down);
        starts.resize((size_t)dstWidth);
        weights.resize((size_t)dstWidth);
        for (size_t x = 0; x < (size_t)dstWidth; ++x) {
            starts[x] = across[x].index * 4;
            weights[x] = (int32_t)((uint32_t)(128 - across[x].weight) | (uint32_t)across[x].weight << 16);
        }
        // One pixel more than the row: the last tap of a one-pixel-wide source reads past it, at
        // weight 0.
        row.assign((size_t)srcWidth * 4 + 4, 0);
        sizes[0] = srcWidth;
        sizes[1] = srcHeight;
        sizes[2] = dstWidth;
        sizes[3] = dstHeight;
    }
#if defined(TW_STRETCH_AVX2)
    const bool avx2 = wideVectors && HasAvx2();
#else
    (void)wideVectors;
#endif
    int blended = -1, blendedWeight = -1;
    for (int y = 0; y < dstHeight; ++y) {
        const Tap& t = down[(size_t)y];
        if (t.index != blended || t.weight != blendedWeight) {
            const uint32_t* a = src + (size_t)t.index * srcPitch;
            const uint32_t* b = srcHeight > 1 ? a + srcPitch : a;
#if defined(TW_STRETCH_AVX2)
            if (avx2) BlendRowsAvx2((const uint8_t*)a, (const uint8_t*)b, t.weight, (size_t)srcWidth * 4, row.data());
            else
#endif
            BlendRows((const uint8_t*)a, (const uint8_t*)b, t.weight, (size_t)srcWidth * 4, row.data());
            blended = t.index;
            blendedWeight = t.weight;
        }
#if defined(TW_STRETCH_AVX2)
        if (avx2) SpreadRowAvx2(row.data(), starts.data(), weights.data(), dstWidth, dst + (size_t)y * dstPitch);
        else
#endif
        SpreadRow(row.data(), starts.data(), weights.data(), dstWidth, dst + (size_t)y * dstPitch);
    }
}

}  // namespace platform::d3d

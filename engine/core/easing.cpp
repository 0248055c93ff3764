/*
 * Maps a linear progress to an eased value with one switch case per curve. ApplyInterpolatorEasing
 * handles types below 100 itself and hands the rest to EaseValue, cutting the result at 1.
 */
#include "engine/core/easing.h"

#include <cmath>

float EaseValue(float t, int type, float param) {
    // u runs over 0..2: the in-out curves use u on the first half and mirror it as 2 - u on the
    // second, and both halves give 0.5 at t = 0.5.
    float u = 2.0f * t;
    switch (type) {
    case EASE_WOBBLE:
        // cos + 1 and sin + 1 each lie in [0, 2], so their sum over 4 stays in [0, 1].
        return (std::cos(0.88f * t * param) + 1.0f + std::sin(1.33f * t * param) + 1.0f) / 4.0f;
    case EASE_CUBIC_IN_OUT:
        // Example: t = 0.25 gives u = 0.5 and 0.0625; t = 0.75 gives 1 - 0.0625 = 0.9375.
        if (t < 0.5f) return u * u * u / 2.0f;
        return 1.0f - (2.0f - u) * (2.0f - u) * (2.0f - u) / 2.0f;
    case EASE_QUAD_IN_OUT_B:
        if (t < 0.5f) return u * u / 2.0f;
        return 1.0f - (2.0f - u) * (2.0f - u) / 2.0f;
    case EASE_SINE_SLOW:
        return (std::sin(2.66f * t * param) + 1.0f) / 2.0f;
    case EASE_TRIANGLE:
        return t <= 0.5f ? u : 2.0f - u;
    case EASE_FLICKER: {
        float s = (std::sin(31.415928f * t * param) + 1.0f) / 2.0f;
        float e = 2.0f * s;
        if (s <= 0.5f) return e * (1.0f - 0.45f * t) + (1.0f - e) * 0.45f * t;
        return (2.0f - e) * (1.0f - 0.55f * t) + (e - 1.0f) * 0.55f * t;
    }
    case EASE_SQRT_BLEND:
        return t * (std::sqrt(t) + 1.0f - t);
    case EASE_SINE_FAST:
        return (std::sin(5.0f * t * param) + 1.0f) / 2.0f;
    case EASE_POW_1_5:
        return t * std::sqrt(t);
    case EASE_SQRT:
    case 111:
        return std::sqrt(t);
    case EASE_POW_1_2_IN_OUT:
        if (t < 0.5f) return std::pow(u, 1.2f) / 2.0f;
        return 1.0f - std::pow(2.0f - u, 1.2f) / 2.0f;
    default:
        return t;
    }
}

float ApplyInterpolatorEasing(float g, int type, float duration) {
    // Type 100 reaches EaseValue's default case and returns g unchanged.
    if (type >= 100) {
        float value = EaseValue(g, type, duration);
        return value > 1.0f ? 1.0f : value;
    }
    switch (type) {
    case EASE_QUAD_IN:
        return g * g;
    case EASE_QUAD_IN_OUT: {
        float u = 2.0f * g;
        if (g <= 0.5f) return u * u / 2.0f;
        return 1.0f - (2.0f - u) * (2.0f - u) / 2.0f;
    }
    case EASE_ROOT16:
        // Four square roots give g to the power 1/16, so g = 0.5 gives about 0.958.
        return std::sqrt(std::sqrt(std::sqrt(std::sqrt(g))));
    case EASE_ROOT8_UP_DOWN: {
        // v rises to 1 at g = 0.5 and falls back to 0 at g = 1 before the eighth root is taken.
        float v = g <= 0.5f ? 2.0f * g : 2.0f - 2.0f * g;
        return std::sqrt(std::sqrt(std::sqrt(v)));
    }
    case EASE_ROOT32:
        return std::sqrt(std::sqrt(std::sqrt(std::sqrt(std::sqrt(g)))));
    case EASE_ROOT8:
        return std::sqrt(std::sqrt(std::sqrt(g)));
    default:
        return g;
    }
}

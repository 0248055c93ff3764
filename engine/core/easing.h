#pragma once
// Easing: a linear progress t in [0, 1] mapped to an eased value. EaseValue serves the GUI animator,
// the cursor and the scenes; the interpolators have their own small set (0-6) and hand types of
// 100 and above to EaseValue.

// EaseValue types. The oscillating ones (101, 104, 106, 108) use the parameter as a frequency.
constexpr int EASE_WOBBLE = 101;
constexpr int EASE_CUBIC_IN_OUT = 102;
constexpr int EASE_QUAD_IN_OUT_B = 103;
constexpr int EASE_SINE_SLOW = 104;
constexpr int EASE_TRIANGLE = 105;
constexpr int EASE_FLICKER = 106;
constexpr int EASE_SQRT_BLEND = 107;
constexpr int EASE_SINE_FAST = 108;
constexpr int EASE_POW_1_5 = 109;
constexpr int EASE_SQRT = 110;  // 111 is the same curve
constexpr int EASE_POW_1_2_IN_OUT = 112;

// Interpolator types; 7 to 99 are linear as well.
constexpr int EASE_LINEAR = 0;
constexpr int EASE_QUAD_IN = 1;
constexpr int EASE_QUAD_IN_OUT = 2;
constexpr int EASE_ROOT16 = 3;
constexpr int EASE_ROOT8_UP_DOWN = 4;
constexpr int EASE_ROOT32 = 5;
constexpr int EASE_ROOT8 = 6;

// Types 100 and below and above 112 leave t unchanged.
float EaseValue(float t, int type, float param);

// The interpolators' easing of g (the clamped linear progress); types 100 and above go through
// EaseValue(g, type, duration) and are cut at 1.
float ApplyInterpolatorEasing(float g, int type, float duration);

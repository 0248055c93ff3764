/*
 * Checks the easing curves at inputs where their formulas give exact values, then drives
 * cInterpolator through a fixture whose frames advance the platform clock and step every
 * registered interpolator. EaseCase rows feed two table-driven tests: EaseValue runs over
 * kEaseCases and ApplyInterpolatorEasing over kInterpolatorEaseCases. The interpolator tests catch
 * completion posts through g_onEvent and g_recorded. They pin down the order of events: progress
 * reaches 1 in one update and the completion is posted in the next. They also check that handlers
 * may create or delete interpolators while the walk runs, with g_interpolators.Size() showing how
 * many are registered.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/cInterpolator.h"
#include "engine/core/easing.h"

namespace {
// Used to build parameters that put a sine argument exactly at π/2.
constexpr float kPi = 3.14159265f;

// One key point: curve type, input, parameter, and the value the curve must give there within the
// tolerance.
struct EaseCase {
    int type;
    float t;
    // In kInterpolatorEaseCases every row passes 1 here.
    float param;
    float expected;
};

// Key points of every curve, taken from their defining formulas at places where they are exact.
const EaseCase kEaseCases[] = {
    {EASE_WOBBLE, 0.0f, 5.0f, 0.75f},
    {EASE_WOBBLE, 1.0f, 0.0f, 0.75f},
    {EASE_CUBIC_IN_OUT, 0.25f, 0.0f, 0.0625f},
    {EASE_CUBIC_IN_OUT, 0.5f, 0.0f, 0.5f},
    {EASE_CUBIC_IN_OUT, 0.75f, 0.0f, 0.9375f},
    {EASE_QUAD_IN_OUT_B, 0.25f, 0.0f, 0.125f},
    {EASE_QUAD_IN_OUT_B, 0.75f, 0.0f, 0.875f},
    {EASE_SINE_SLOW, 0.3f, 0.0f, 0.5f},
    {EASE_SINE_SLOW, 1.0f, kPi / (2.0f * 2.66f), 1.0f},
    {EASE_TRIANGLE, 0.25f, 0.0f, 0.5f},
    {EASE_TRIANGLE, 0.5f, 0.0f, 1.0f},
    {EASE_TRIANGLE, 0.75f, 0.0f, 0.5f},
    {EASE_TRIANGLE, 1.0f, 0.0f, 0.0f},
    {EASE_FLICKER, 0.0f, 3.0f, 1.0f},
    {EASE_FLICKER, 1.0f, 0.0f, 0.55f},                       // s = 0.5: the first branch
    {EASE_FLICKER, 1.0f, 0.5f / 31.415928f * kPi, 0.55f},    // s = 1: the second branch, 0 + 1 x 0.55
    {EASE_SQRT_BLEND, 0.25f, 0.0f, 0.3125f},
    {EASE_SQRT_BLEND, 1.0f, 0.0f, 1.0f},
    {EASE_SINE_FAST, 0.7f, 0.0f, 0.5f},
    {EASE_SINE_FAST, 1.0f, kPi / 10.0f, 1.0f},
    {EASE_POW_1_5, 0.25f, 0.0f, 0.125f},
    {EASE_SQRT, 0.25f, 0.0f, 0.5f},
    {111, 0.25f, 0.0f, 0.5f},
    {EASE_POW_1_2_IN_OUT, 0.5f, 0.0f, 0.5f},
    {EASE_POW_1_2_IN_OUT, 0.25f, 0.0f, 0.2176376f},
    {EASE_POW_1_2_IN_OUT, 1.0f, 0.0f, 1.0f},
    {100, 0.3f, 0.0f, 0.3f},
    {113, 0.3f, 0.0f, 0.3f},
    {0, 0.3f, 0.0f, 0.3f},
    {-1, 0.3f, 0.0f, 0.3f},
};

// Rows for ApplyInterpolatorEasing, where t is the progress g. The odd values are roots of 0.5:
// 0.5^(1/16) = 0.9576033, 0.5^(1/8) = 0.9170040 and 0.5^(1/32) = 0.9785720. EASE_ROOT8_UP_DOWN
// gives the same 0.9170040 at g = 0.25 that EASE_ROOT8 gives at 0.5, then 1 at g = 0.5 and 0 at g
// = 1. Types 7 and 99 return g unchanged.
const EaseCase kInterpolatorEaseCases[] = {
    {EASE_LINEAR, 0.3f, 1.0f, 0.3f},
    {EASE_QUAD_IN, 0.5f, 1.0f, 0.25f},
    {EASE_QUAD_IN_OUT, 0.25f, 1.0f, 0.125f},
    {EASE_QUAD_IN_OUT, 0.75f, 1.0f, 0.875f},
    {EASE_ROOT16, 0.5f, 1.0f, 0.9576033f},
    {EASE_ROOT8_UP_DOWN, 0.25f, 1.0f, 0.9170040f},
    {EASE_ROOT8_UP_DOWN, 0.5f, 1.0f, 1.0f},
    {EASE_ROOT8_UP_DOWN, 1.0f, 1.0f, 0.0f},
    {EASE_ROOT32, 0.5f, 1.0f, 0.9785720f},
    {EASE_ROOT8, 0.5f, 1.0f, 0.9170040f},
    {7, 0.3f, 1.0f, 0.3f},
    {99, 0.3f, 1.0f, 0.3f},
    {EASE_TRIANGLE, 0.25f, 1.0f, 0.5f},
    {EASE_POW_1_5, 0.25f, 1.0f, 0.125f},
};
}  // namespace

TEST(Easing, EaseValueAtKeyPoints) {
    for (const EaseCase& c : kEaseCases) {
        // Every row shares one EXPECT, so the trace names the row that failed.
        SCOPED_TRACE(testing::Message() << "type " << c.type << " t " << c.t << " p " << c.param);
        EXPECT_NEAR(EaseValue(c.t, c.type, c.param), c.expected, 1e-5f);
    }
}

TEST(Easing, InterpolatorTypesAtKeyPoints) {
    for (const EaseCase& c : kInterpolatorEaseCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " g " << c.t);
        EXPECT_NEAR(ApplyInterpolatorEasing(c.t, c.type, c.param), c.expected, 1e-5f);
    }
}

TEST(Easing, OscillatingTypesUseTheParameterAsFrequency) {
    // Wobble at t = 0.5 with p = 2: the two waves at 0.88 and 1.33 radians.
    float expected = (std::cos(0.88f) + 1.0f + std::sin(1.33f) + 1.0f) / 4.0f;
    // With t = 0.5 and p = 2 the product t·p is 1, so the wave arguments equal the curves' own
    // factors: 0.88 and 1.33 for wobble, 2.66 for the slow sine.
    EXPECT_NEAR(EaseValue(0.5f, EASE_WOBBLE, 2.0f), expected, 1e-6f);
    EXPECT_NEAR(EaseValue(0.5f, EASE_SINE_SLOW, 2.0f), (std::sin(2.66f) + 1.0f) / 2.0f, 1e-6f);
}

class Interpolator : public RuntimeTest {
protected:
    // Moves the clock before stepping every registered interpolator, so one call is one frame of
    // exactly the given length.
    void Frame(double seconds) {
        platform::AdvanceClock(seconds);
        UpdateAllInterpolators();
    }
};

// Duration 1 s: after 0.5 s the linear point is halfway. After a further 0.7 s progress stops at 1
// and the point sits on the end, yet nothing is posted and the motion still runs. Only the next
// update posts {77, nullptr, -1} and stops it, and a later frame posts nothing more.
TEST_F(Interpolator, CompletionFollowsOneFrameAfterProgressReachesOne) {
    cInterpolator motion;
    Point2 during{-1.0f, -1.0f};
    // Records where the motion stood at the moment its completion was delivered.
    g_onEvent = [&](int id, void*, int) {
        if (id == 77) during = motion.GetPosition();
    };
    motion.Start({0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f, EASE_LINEAR, 77);
    Frame(0.5);
    EXPECT_FLOAT_EQ(motion.GetPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(motion.GetPosition().y, 0.5f);
    Frame(0.7);
    EXPECT_EQ(motion.GetPosition(), (Point2{1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(motion.GetProgress(), 1.0f);
    EXPECT_TRUE(g_recorded.empty());
    EXPECT_TRUE(motion.IsRunning());
    Frame(0.01);
    ASSERT_EQ(g_recorded.size(), 1u);
    EXPECT_EQ(g_recorded[0], (RecordedEvent{77, nullptr, -1}));
    EXPECT_EQ(during, (Point2{1.0f, 1.0f}));
    EXPECT_FALSE(motion.IsRunning());
    Frame(0.5);
    EXPECT_EQ(g_recorded.size(), 1u);
}

// The up-down curve peaks at mid-time, so after 0.5 s the point is on the end (2, 4) and after 1 s
// it is back on the start. The completion handler reads (2, 4), while the position read after the
// frame is the start again.
TEST_F(Interpolator, UpDownEndsBackAtTheStart) {
    cInterpolator motion;
    Point2 during{-1.0f, -1.0f};
    g_onEvent = [&](int id, void*, int) {
        if (id == 5) during = motion.GetPosition();
    };
    motion.Start({0.0f, 0.0f}, {2.0f, 4.0f}, 1.0f, EASE_ROOT8_UP_DOWN, 5);
    Frame(0.5);
    EXPECT_EQ(motion.GetPosition(), (Point2{2.0f, 4.0f}));
    Frame(0.5);
    EXPECT_EQ(motion.GetPosition(), (Point2{0.0f, 0.0f}));
    Frame(0.1);
    EXPECT_EQ(during, (Point2{2.0f, 4.0f}));
    EXPECT_EQ(motion.GetPosition(), (Point2{0.0f, 0.0f}));
    EXPECT_EQ(RecordedIds(), std::vector<int>{5});
}

// Stop freezes the point at x = 0.25, and no later frame posts the completion.
TEST_F(Interpolator, StopPostsNothingAndLeavesThePoint) {
    cInterpolator motion;
    motion.Start({0.0f, 0.0f}, {1.0f, 0.0f}, 1.0f, EASE_LINEAR, 8);
    Frame(0.25);
    motion.Stop();
    Frame(2.0);
    Frame(2.0);
    EXPECT_FLOAT_EQ(motion.GetPosition().x, 0.25f);
    EXPECT_TRUE(g_recorded.empty());
}

// Duration 2 with a 0.5 s frame gives t = 0.25. The duration 2 is handed to EASE_WOBBLE as its
// parameter, and progress is that value capped at 1. With end x = 1, the x position equals the
// progress.
TEST_F(Interpolator, EaseValueTypesGetTheDurationAsParameter) {
    cInterpolator motion;
    motion.Start({0.0f, 0.0f}, {1.0f, 0.0f}, 2.0f, EASE_WOBBLE, -1);
    Frame(0.5);
    float expected = std::min(1.0f, EaseValue(0.25f, EASE_WOBBLE, 2.0f));
    EXPECT_NEAR(motion.GetProgress(), expected, 1e-6f);
    EXPECT_NEAR(motion.GetPosition().x, expected, 1e-6f);
}

// Zero duration finishes at the first update: id 9 posts, id 0 finishes without a post, and both
// end on (3, 3).
TEST_F(Interpolator, ZeroDurationCompletesAtTheFirstUpdateAndIdsBelowOneStaySilent) {
    cInterpolator quick, silent;
    quick.Start({0.0f, 0.0f}, {3.0f, 3.0f}, 0.0f, EASE_LINEAR, 9);
    silent.Start({0.0f, 0.0f}, {3.0f, 3.0f}, 0.0f, EASE_LINEAR, 0);
    Frame(0.01);
    EXPECT_EQ(RecordedIds(), std::vector<int>{9});
    EXPECT_FALSE(quick.IsRunning());
    EXPECT_FALSE(silent.IsRunning());
    EXPECT_EQ(silent.GetPosition(), (Point2{3.0f, 3.0f}));
}

// Restarting mid-way resets progress to 0 but leaves the point on the first motion's start (1, 1)
// until an update. 0.5 s later it is halfway along the new path, at 5.5.
TEST_F(Interpolator, RestartJumpsToThePreviousStartUntilTheNextUpdate) {
    cInterpolator motion;
    motion.Start({1.0f, 1.0f}, {2.0f, 2.0f}, 1.0f, EASE_LINEAR, -1);
    Frame(0.5);
    motion.Start({5.0f, 5.0f}, {6.0f, 6.0f}, 1.0f, EASE_LINEAR, -1);
    EXPECT_EQ(motion.GetPosition(), (Point2{1.0f, 1.0f}));
    EXPECT_EQ(motion.GetProgress(), 0.0f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(motion.GetPosition().x, 5.5f);
}

// Handlers of completion events delete the interpolator being stepped and a later one, and create
// a new one that completes in the same walk. The sanitizer build checks every access.
TEST_F(Interpolator, WalkSurvivesCreationAndDeletionByHandlers) {
    auto a = std::make_unique<cInterpolator>();
    auto b = std::make_unique<cInterpolator>();
    auto c = std::make_unique<cInterpolator>();
    std::unique_ptr<cInterpolator> created;
    // Counted after a, b and c have registered; by the end a and b are gone and created is added,
    // so the size is one fewer.
    size_t before = g_interpolators.Size();
    a->Start({0, 0}, {1, 1}, 0.0f, EASE_LINEAR, 1);
    b->Start({0, 0}, {1, 1}, 0.0f, EASE_LINEAR, 2);
    c->Start({0, 0}, {1, 1}, 0.0f, EASE_LINEAR, 3);
    g_onEvent = [&](int id, void*, int) {
        if (id == 1) {
            a.reset();
            b.reset();
            created = std::make_unique<cInterpolator>();
            created->Start({0, 0}, {1, 1}, 0.0f, EASE_LINEAR, 4);
        }
    };
    Frame(0.01);
    // b is deleted before its turn and never posts; c posts, and created is reached in the same
    // walk, posting 4 last.
    EXPECT_EQ(RecordedIds(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(g_interpolators.Size(), before - 1);
    EXPECT_EQ(c->GetPosition(), (Point2{1, 1}));
}

TEST_F(Interpolator, CopiesMoveOnTheirOwn) {
    cInterpolator original;
    original.Start({0, 0}, {1, 0}, 1.0f, EASE_LINEAR, 11);
    Frame(0.5);
    size_t before = g_interpolators.Size();
    {
        // The copy registers as one more interpolator and keeps the original's half-done progress,
        // so both finish in the same frames; leaving the scope unregisters it again.
        cInterpolator copy(original);
        EXPECT_EQ(g_interpolators.Size(), before + 1);
        Frame(1.0);
        Frame(0.1);
        // Both complete: two posts.
        EXPECT_EQ(RecordedIds(), (std::vector<int>{11, 11}));
    }
    EXPECT_EQ(g_interpolators.Size(), before);
}

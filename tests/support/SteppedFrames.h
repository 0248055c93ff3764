#pragma once
// Frames on the settable clock: the clock moves by a frame's time, then one pass of the loop runs,
// until the framework has drawn the frames asked for.
#include <gtest/gtest.h>

#include <functional>

namespace twtest {

// The framework draws at most one frame per 0.01 s.
constexpr double kFrameSeconds = 0.01;

// What runs once the clock has moved: a pass of the loop. Empty means the framework's Tick.
using LoopPass = std::function<void()>;

// The clock moves by the seconds (the clock must be the manual one), then the pass runs once.
void StepClock(double seconds, const LoopPass& pass = LoopPass());

// Steps of kFrameSeconds until the framework has drawn n more frames; fails when it has not after
// ten steps a frame, or when there is no framework.
::testing::AssertionResult StepFrames(int n, const LoopPass& pass = LoopPass());

}  // namespace twtest

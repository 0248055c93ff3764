/*
 * Steps frames on the settable clock. StepClock moves the clock and then runs one loop pass: the
 * caller's pass, or else the framework's Tick. StepFrames repeats StepClock by kFrameSeconds until
 * the frame count has grown by n. It looks the framework up again on each step, since a pass may
 * end it.
 */
#include "support/SteppedFrames.h"

#include "platform/wintime.h"
#include "program/cFramework.h"

namespace twtest {

void StepClock(double seconds, const LoopPass& pass) {
    platform::AdvanceClock(seconds);
    if (pass) pass();
    else if (cFramework* framework = cFramework::InstanceIfExists()) framework->Tick();
}

::testing::AssertionResult StepFrames(int n, const LoopPass& pass) {
    cFramework* framework = cFramework::InstanceIfExists();
    if (!framework) return ::testing::AssertionFailure() << "no framework to step";
    if (!platform::IsManualClock()) return ::testing::AssertionFailure() << "the clock is not the settable one";
    const unsigned target = framework->GetFrameCount() + (unsigned)n;
    // The loop stops after ten steps per frame plus ten (for n = 3, 40 steps), so a framework that
    // never draws fails instead of looping forever.
    for (int step = 0; step < n * 10 + 10; ++step) {
        framework = cFramework::InstanceIfExists();
        if (!framework) return ::testing::AssertionFailure() << "the framework ended while stepping";
        if (framework->GetFrameCount() >= target) break;
        StepClock(kFrameSeconds, pass);
    }
    framework = cFramework::InstanceIfExists();
    if (!framework) return ::testing::AssertionFailure() << "the framework ended while stepping";
    if (framework->GetFrameCount() != target)
        return ::testing::AssertionFailure() << "drew " << framework->GetFrameCount() - (target - n) << " of " << n
                                             << " frames";
    return ::testing::AssertionSuccess();
}

}  // namespace twtest

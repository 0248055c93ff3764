#pragma once
// Puts the process back as it was when the test program started, so that every test runs alike
// whether it runs alone, with the others, or in a shuffled order. Every fixture calls it in its
// set-up (before it builds anything) and in its tear-down (after it has freed what it owns).
//
// What it puts back: the framework object, the cartridge registry, the sound engine and its sound
// banks and music profiles, the GUI manager (menus, layouts, animators, input filter), the resource
// manager with its sprite render queue, the graphics object and its device, every window, the
// event queue (frame and delayed events, listeners), the archives, text tables and routes, the
// profile store and the item catalogue, interpolators and timed events that did not exist at start,
// the global clocks and the timer speeds, the framework's flags, the settings block, the log path,
// the clock (real time again), the random seed, the working folder, the environment variables the
// tests set, the numeric locale, and the event recorder of TestSupport.h.
#include <gtest/gtest.h>

namespace twtest {

// With `keepDataRequests` (the next run of the program within the same test) what the data folder was
// asked stays recorded, and recording goes on if it was on.
void ResetProcessState(bool keepDataRequests = false);

// A fixture for tests that need nothing else: each starts and ends in a process as it was at start.
class CleanProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

}  // namespace twtest

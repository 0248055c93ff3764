// Timed steps: when each one ends, skips and the fast factor, resets, and pausing with all timers.
#include <utility>
#include <vector>

#include "engine/core/cTimer.h"
#include "game/play/cTimedSequence.h"
#include "play/PlayTest.h"

namespace playtest {
namespace {

using TimedSequence = PlayTest;

// Steps 2 s, 3 s and 1 s ending with ids 11, 12 and 13.
void Fill(cTimedSequence& sequence) {
    // The ids and durations go into the first three steps. Reset(3) after them sets the count and
    // starts at step 0.
    const std::pair<int, float> steps[] = {{11, 2.0f}, {12, 3.0f}, {13, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        sequence.GetStep(i)->event = steps[i].first;
        sequence.GetStep(i)->duration = steps[i].second;
    }
    sequence.Reset(3);
}

// Frames of the given length (a power of two, so the sums stay exact); every non-zero result with
// the number of its frame (1-based).
std::vector<std::pair<int, int>> Frames(cTimedSequence& sequence, int frames, double step) {
    // Frame numbers restart at 1 on each call, so a result counts only from the start of that
    // call.
    std::vector<std::pair<int, int>> results;
    for (int frame = 1; frame <= frames; ++frame) {
        platform::AdvanceClock(step);
        if (int id = sequence.Advance()) results.emplace_back(frame, id);
    }
    return results;
}

TEST_F(TimedSequence, EachStepEndsOnceItsTimeHasGatheredAndThenEveryCallSaysDone) {
    cTimedSequence sequence;
    Fill(sequence);
    // 2 s = frame 8, then 3 s more = frame 20, then 1 s = frame 24; -1 from then on.
    const std::vector<std::pair<int, int>> expected = {{8, 11}, {20, 12}, {24, 13}, {25, -1}, {26, -1}, {27, -1}};
    EXPECT_EQ(Frames(sequence, 27, 0.25), expected);
    EXPECT_FALSE(sequence.IsFast());
    // The index stays at the count, 3, once every step has ended.
    EXPECT_EQ(sequence.GetIndex(), 3);
}

TEST_F(TimedSequence, OneStepEndsPerCallAndLeftOverTimeIsNotCarried) {
    cTimedSequence sequence;
    Fill(sequence);
    // One long frame ends only the first step; the second starts from nothing.
    EXPECT_EQ(Frames(sequence, 1, 10.0), (std::vector<std::pair<int, int>>{{1, 11}}));
    // Eleven frames of 0.25 s make 2.75 s, short of the 3 s step, so the eight seconds left over
    // from the long frame did not count.
    EXPECT_EQ(Frames(sequence, 11, 0.25), (std::vector<std::pair<int, int>>{}));
    EXPECT_EQ(Frames(sequence, 1, 0.25), (std::vector<std::pair<int, int>>{{1, 12}}));
}

TEST_F(TimedSequence, SkipEndsTheStepAtTheNextCallAndTheNextStepRunsFast) {
    cTimedSequence sequence;
    Fill(sequence);
    Frames(sequence, 2, 0.25);
    sequence.Skip();
    // Skip cuts the next step at once: 3 s × 0.2 = 0.6 s, the factor GetSpeedFactor reports later.
    EXPECT_FLOAT_EQ(sequence.GetStep(1)->duration, 0.6f);
    EXPECT_FALSE(sequence.IsFast()) << "only once the skipped step has ended";
    // The skipped step ends on this call, though only 0.625 s of its 2 s have gathered.
    EXPECT_EQ(Frames(sequence, 1, 0.125), (std::vector<std::pair<int, int>>{{1, 11}}));
    EXPECT_TRUE(sequence.IsFast());
    EXPECT_FLOAT_EQ(sequence.GetSpeedFactor(), 0.2f);
    // 0.6 s: not after four frames of 0.125 s, at the fifth.
    EXPECT_EQ(Frames(sequence, 5, 0.125), (std::vector<std::pair<int, int>>{{5, 12}}));
    EXPECT_FALSE(sequence.IsFast()) << "the step after the fast one runs normally";
    EXPECT_FLOAT_EQ(sequence.GetStep(2)->duration, 1.0f);
}

TEST_F(TimedSequence, SkippingTwiceShortensTheNextStepTwice) {
    cTimedSequence sequence;
    Fill(sequence);
    sequence.Skip();
    sequence.Skip();
    // Each skip multiplies again: 3 × 0.2 × 0.2 = 0.12 s. The step ends at the next call even with
    // no time added.
    EXPECT_FLOAT_EQ(sequence.GetStep(1)->duration, 0.12f);
    EXPECT_EQ(sequence.Advance(), 11);
}

TEST_F(TimedSequence, AStepThatIsNotSkippableIgnoresSkip) {
    cTimedSequence sequence;
    Fill(sequence);
    sequence.GetStep(0)->skippable = false;
    sequence.Skip();
    // An unskippable step leaves the next duration alone and ends at its normal frame, 8.
    EXPECT_FLOAT_EQ(sequence.GetStep(1)->duration, 3.0f);
    EXPECT_EQ(Frames(sequence, 8, 0.25), (std::vector<std::pair<int, int>>{{8, 11}}));
    EXPECT_FALSE(sequence.IsFast());
}

TEST_F(TimedSequence, SkippingTheLastStepShortensNothingAndSkippingWhenDoneSetsFast) {
    cTimedSequence sequence;
    Fill(sequence);
    Frames(sequence, 24, 0.25);
    ASSERT_EQ(sequence.GetIndex(), 3);
    // After the last step, a skip only sets the fast flag, and the sequence still answers -1.
    sequence.Skip();
    EXPECT_TRUE(sequence.IsFast());
    EXPECT_EQ(sequence.Advance(), -1);

    cTimedSequence last;
    Fill(last);
    Frames(last, 20, 0.25);
    ASSERT_EQ(last.GetIndex(), 2);
    last.GetStep(3)->duration = 5.0f;  // beyond the count: not a next step
    last.Skip();
    EXPECT_FLOAT_EQ(last.GetStep(3)->duration, 5.0f);
    // The last step, 1 s with none of it gathered, ends at once and the sequence turns fast.
    EXPECT_EQ(last.Advance(), 13);
    EXPECT_TRUE(last.IsFast());
}

TEST_F(TimedSequence, AnOwnerThatEndsTheSequenceEarlyIsDoneAndASkipThenMarksItFast) {
    cTimedSequence sequence;
    Fill(sequence);
    Frames(sequence, 2, 0.25);
    // Setting the index to the count ends the sequence as if every step had run.
    sequence.SetIndex(sequence.GetCount());
    EXPECT_EQ(sequence.Advance(), -1);
    EXPECT_FALSE(sequence.IsFast());
    sequence.Skip();
    EXPECT_TRUE(sequence.IsFast());
    EXPECT_FLOAT_EQ(sequence.GetStep(1)->duration, 3.0f) << "no step was cut short";

    // SetIndex clamps into 0 to MAX_STEPS, and MAX_STEPS itself means done.
    sequence.SetIndex(-4);
    EXPECT_EQ(sequence.GetIndex(), 0);
    sequence.SetIndex(cTimedSequence::MAX_STEPS + 1);
    EXPECT_EQ(sequence.GetIndex(), cTimedSequence::MAX_STEPS);
    EXPECT_EQ(sequence.Advance(), -1);
}

// Reset clears elapsed time and the fast flag but keeps the 0.6 s the skip wrote into step 1. Step
// 0 then needs its full 2 s again, ending at frame 8.
TEST_F(TimedSequence, ResetStartsOverAndKeepsShortenedDurations) {
    cTimedSequence sequence;
    Fill(sequence);
    sequence.Skip();
    Frames(sequence, 3, 0.25);
    sequence.Reset(3);
    EXPECT_EQ(sequence.GetIndex(), 0);
    EXPECT_FALSE(sequence.IsFast());
    EXPECT_FLOAT_EQ(sequence.GetStep(1)->duration, 0.6f);
    EXPECT_FLOAT_EQ(sequence.GetStep(0)->elapsed, 0.0f);
    EXPECT_EQ(Frames(sequence, 8, 0.25), (std::vector<std::pair<int, int>>{{8, 11}}));
}

TEST_F(TimedSequence, StoppingEveryTimerStopsTheSequence) {
    cTimedSequence sequence;
    Fill(sequence);
    Frames(sequence, 4, 0.25);
    // After 1 s has gathered, ten seconds of clock at timer speed 0 add nothing. Back at speed 1,
    // the next second ends the step at frame 4.
    SetAllTimersSpeed(0.0f);
    EXPECT_EQ(Frames(sequence, 40, 0.25), (std::vector<std::pair<int, int>>{}));
    SetAllTimersSpeed(1.0f);
    EXPECT_EQ(Frames(sequence, 4, 0.25), (std::vector<std::pair<int, int>>{{4, 11}}));
}

TEST_F(TimedSequence, CountsAndIndicesStayInsideTheSteps) {
    cTimedSequence sequence;
    EXPECT_EQ(sequence.Advance(), -1) << "a new sequence has no steps";
    // Step slots past the count still exist with defaults: event -1 and skippable. Only indices
    // outside 0 to MAX_STEPS - 1 give null.
    EXPECT_EQ(sequence.GetStep(0)->event, -1);
    EXPECT_TRUE(sequence.GetStep(99)->skippable);
    EXPECT_EQ(sequence.GetStep(-1), nullptr);
    EXPECT_EQ(sequence.GetStep(cTimedSequence::MAX_STEPS), nullptr);
    // Reset and SetCount both clamp the count into 0 to MAX_STEPS.
    sequence.Reset(cTimedSequence::MAX_STEPS + 50);
    EXPECT_EQ(sequence.GetCount(), cTimedSequence::MAX_STEPS);
    sequence.Reset(-3);
    EXPECT_EQ(sequence.GetCount(), 0);
    sequence.SetCount(1000);
    EXPECT_EQ(sequence.GetCount(), cTimedSequence::MAX_STEPS);
    // All hundred steps of zero length: one ends per call, with its event.
    for (int i = 0; i < cTimedSequence::MAX_STEPS; ++i) sequence.GetStep(i)->event = 1000 + i;
    sequence.Reset(cTimedSequence::MAX_STEPS);
    for (int i = 0; i < cTimedSequence::MAX_STEPS; ++i) ASSERT_EQ(sequence.Advance(), 1000 + i);
    EXPECT_EQ(sequence.Advance(), -1);
    // Skip on a finished sequence only marks it fast.
    sequence.Skip();
    EXPECT_TRUE(sequence.IsFast());
}

}  // namespace
}  // namespace playtest

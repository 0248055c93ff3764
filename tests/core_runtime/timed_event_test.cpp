#include <memory>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/cTimedEvent.h"

class TimedEvent : public RuntimeTest {
protected:
    // Steps the timed events once per frame and returns, per frame, the ids posted in it.
    std::vector<std::vector<int>> RunFrames(double frameSeconds, int frames) {
        std::vector<std::vector<int>> perFrame;
        for (int i = 0; i < frames; ++i) {
            g_recorded.clear();
            platform::AdvanceClock(frameSeconds);
            UpdateAllTimedEvents();
            perFrame.push_back(RecordedIds());
        }
        return perFrame;
    }
};

TEST_F(TimedEvent, RepeatedLastAndFinalPostsFollowTheFrames) {
    using Frames = std::vector<std::vector<int>>;
    struct Case {
        double frame;
        Frames expected;
    } cases[] = {
        // A period post in the frame that reaches the duration makes the last post.
        {0.125, {{}, {42}, {}, {42}, {}, {42}, {}, {42}, {43}, {}}},
        // The duration is reached in a frame without a period post: one extra post marks it.
        {5.0 / 32.0, {{}, {42}, {}, {42}, {}, {42}, {42}, {43}, {}, {}}},
        {0.5, {{42}, {42}, {43}, {}, {}, {}, {}, {}, {}, {}}},
        // At most one repeated post per frame, however long the frame.
        {3.0, {{42}, {43}, {}, {}, {}, {}, {}, {}, {}, {}}},
    };
    int payload = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        cTimedEvent timed;
        timed.Start(1.0f, 0.25f, 42, &payload, 7, 43);
        g_recorded.clear();
        std::vector<RecordedEvent> all;
        Frames got;
        for (int i = 0; i < 10; ++i) {
            g_recorded.clear();
            platform::AdvanceClock(c.frame);
            UpdateAllTimedEvents();
            got.push_back(RecordedIds());
            all.insert(all.end(), g_recorded.begin(), g_recorded.end());
        }
        EXPECT_EQ(got, c.expected);
        for (const RecordedEvent& e : all) {
            if (e.id == 42) {
                EXPECT_EQ(e, (RecordedEvent{42, &payload, 7}));
            } else {
                EXPECT_EQ(e, (RecordedEvent{43, &timed, -1}));
            }
        }
    }
}

TEST_F(TimedEvent, ZeroDurationPostsOnlyTheFinalEvent) {
    cTimedEvent timed;
    timed.Start(0.0f, 0.1f, 42, nullptr, 1, 43);
    auto frames = RunFrames(0.5, 3);
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{43}, {}, {}}));
}

TEST_F(TimedEvent, StopSilencesEverything) {
    cTimedEvent timed;
    timed.Start(1.0f, 0.25f, 42, nullptr, 1, 43);
    auto first = RunFrames(0.25, 1);
    EXPECT_EQ(first, (std::vector<std::vector<int>>{{42}}));
    timed.Stop();
    auto rest = RunFrames(0.25, 8);
    for (const auto& frame : rest) EXPECT_TRUE(frame.empty());
}

TEST_F(TimedEvent, NegativeEventIdDeliversOnlyTheFinalEvent) {
    cTimedEvent timed;
    timed.Start(0.5f, 0.1f, -1, nullptr, -1, 43);
    auto frames = RunFrames(0.25, 4);
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{}, {}, {43}, {}}));
}

TEST_F(TimedEvent, ProgressAndLastDelta) {
    cTimedEvent timed;
    timed.Start(2.0f, 10.0f, 42, nullptr, 1, 43);
    RunFrames(0.5, 1);
    EXPECT_FLOAT_EQ(timed.GetProgress(), 0.25f);
    EXPECT_FLOAT_EQ(timed.GetLastDelta(), 0.5f);
    RunFrames(2.0, 1);
    EXPECT_FLOAT_EQ(timed.GetProgress(), 1.25f);  // not limited to 1
}

// Handlers delete the timed event whose event they handle and a later one, and create one that is
// reached in the same walk.
TEST_F(TimedEvent, WalkSurvivesCreationAndDeletionByHandlers) {
    auto a = std::make_unique<cTimedEvent>();
    auto b = std::make_unique<cTimedEvent>();
    std::unique_ptr<cTimedEvent> created;
    size_t before = g_timedEvents.Size();
    a->Start(1.0f, 0.1f, 1, nullptr, -1, 10);
    b->Start(1.0f, 0.1f, 2, nullptr, -1, 20);
    g_onEvent = [&](int id, void*, int) {
        if (id == 1) {
            a.reset();
            b.reset();
            created = std::make_unique<cTimedEvent>();
            created->Start(0.0f, 0.0f, -1, nullptr, -1, 30);
        }
        if (id == 30) created.reset();  // the final event's own timed event
    };
    auto frames = RunFrames(0.2, 2);
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{1, 30}, {}}));
    EXPECT_EQ(g_timedEvents.Size(), before - 2);
}

/*
 * Tests of the global event queue. Immediate posts reach every listener inside the call and enter
 * the frame list. Delayed posts wait on the queue's timer until an Update finds them due, and
 * next-update posts fire on the following Update. The fixture's manual clock lets Frame step time
 * exactly, and its recording listener fills g_recorded. Further tests cover cancelling, unique
 * posts, the nesting limit, listeners and cartridges reached during delivery, queues driven by the
 * GUI manager, and use of the queue from another global's constructor.
 */
#include <memory>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"

namespace {
// What the listeners and cartridges below heard, in order.
std::vector<std::string> g_trace;
}  // namespace

class EventQueue : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // g_trace is shared by every test in this file, so each test starts with it empty.
        g_trace.clear();
    }
};

TEST_F(EventQueue, IdsOfZeroOrLessAreIgnoredByEveryPost) {
    // Ids of 0 or less are dropped by each kind of post, whether immediate, delayed, unique or
    // next-update. Nothing is recorded, framed or queued.
    for (int id : {0, -5}) {
        g_eventQueue.PostEvent(id, nullptr, 1, 0.0f);
        g_eventQueue.PostEvent(id, nullptr, 1, 1.0f);
        g_eventQueue.PostEventUnique(id, nullptr, 1, 0.0f);
        g_eventQueue.PostEventUnique(id, nullptr, 1, 1.0f);
        g_eventQueue.PostEventNextUpdate(id, nullptr, 1);
    }
    EXPECT_TRUE(g_recorded.empty());
    EXPECT_TRUE(g_eventQueue.GetFrameEvents().empty());
    EXPECT_TRUE(g_eventQueue.GetDelayedEvents().empty());
}

TEST_F(EventQueue, ImmediatePostsAreRecordedAndDeliveredInsideTheCall) {
    int data = 0;
    // The recorder hears the post before PostEvent returns. The record stays in the frame list
    // until ClearFrameEvents.
    g_eventQueue.PostEvent(7, &data, 3);
    EXPECT_EQ(g_recorded, (std::vector<RecordedEvent>{{7, &data, 3}}));
    EXPECT_TRUE(g_eventQueue.HasEvent(7));
    EXPECT_FALSE(g_eventQueue.HasEvent(8));
    g_eventQueue.ClearFrameEvents();
    EXPECT_FALSE(g_eventQueue.HasEvent(7));
}

TEST_F(EventQueue, DelayThreshold) {
    // Trace of the threshold: a delay of 0.0000099 seconds or a negative delay is delivered at
    // once, while 0.00001 waits.
    g_eventQueue.PostEvent(1, nullptr, -1, 0.0000099f);
    g_eventQueue.PostEvent(2, nullptr, -1, -3.0f);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{1, 2}));
    g_eventQueue.PostEvent(3, nullptr, -1, 0.00001f);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(3));
    // After 0.000005 seconds event 3 is not due. A further 0.000006, 0.000011 in all, makes it
    // fire and leaves it no longer pending.
    Frame(0.000005);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{1, 2}));
    Frame(0.000006);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(3));
}

TEST_F(EventQueue, UniquePostsDropRepeatsWithinTheFrameOnly) {
    g_eventQueue.PostEventUnique(1000, nullptr, 1);
    // The second unique post of 1000 in the same frame is dropped, leaving one record and one
    // frame entry.
    g_eventQueue.PostEventUnique(1000, nullptr, 2);
    EXPECT_EQ(g_recorded.size(), 1u);
    EXPECT_EQ(g_eventQueue.GetFrameEvents().size(), 1u);
    // Delayed unique posts are never dropped.
    g_eventQueue.PostEventUnique(1000, nullptr, 3, 0.5f);
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(1000));
    g_eventQueue.ClearFrameEvents();
    // Once the frame list is cleared, the same id posts again.
    g_eventQueue.PostEventUnique(1000, nullptr, 4);
    EXPECT_EQ(g_recorded.size(), 2u);
    Frame(0.5);
    // The delayed unique post fires after 0.5 seconds with its own param, 3.
    EXPECT_EQ(g_recorded.back(), (RecordedEvent{1000, nullptr, 3}));
}

TEST_F(EventQueue, DelayedEventsFireInPostingOrderWithTheirData) {
    int a = 0, b = 0;
    g_eventQueue.PostEvent(20, &a, 1, 0.3f);
    g_eventQueue.PostEvent(21, &b, 2, 0.1f);
    g_eventQueue.PostEvent(22, nullptr, 3, 0.2f);
    g_eventQueue.PostEventNextUpdate(23, nullptr, 4);
    Frame(0.05);
    // After 0.05 seconds only the next-update post has fired.
    EXPECT_EQ(RecordedIds(), (std::vector<int>{23}));
    Frame(0.5);
    // After 0.5 more all three delayed events fire as 20, 21, 22, the order they were posted in
    // and not the order of their delays (0.3, 0.1, 0.2), each with its own data and param.
    EXPECT_EQ(g_recorded, (std::vector<RecordedEvent>{{23, nullptr, 4}, {20, &a, 1}, {21, &b, 2}, {22, nullptr, 3}}));
    EXPECT_TRUE(g_eventQueue.GetDelayedEvents().empty());
}

TEST_F(EventQueue, DelayedDeliveryEntersTheFrameList) {
    g_eventQueue.PostEvent(30, nullptr, -1, 0.1f);
    platform::AdvanceClock(0.2);
    g_eventQueue.Update();
    // An event fired by Update also enters the frame list, so HasEvent sees it until the frame is
    // cleared.
    EXPECT_TRUE(g_eventQueue.HasEvent(30));
}

TEST_F(EventQueue, PostsFromADelayedHandlerWaitForTheNextUpdate) {
    g_onEvent = [](int id, void*, int) {
        if (id == 40) {
            g_eventQueue.PostEvent(41, nullptr, -1, 0.00001f);
            g_eventQueue.PostEventNextUpdate(42, nullptr, -1);
        }
    };
    g_eventQueue.PostEvent(40, nullptr, -1, 0.1f);
    Frame(1.0);
    // Posts made from a handler that Update is running wait for the next Update, even a delay just
    // over the threshold and a next-update post.
    EXPECT_EQ(RecordedIds(), (std::vector<int>{40}));
    Frame(0.01);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{40, 41, 42}));
}

TEST_F(EventQueue, NextUpdatePostsBeforeTheUpdateFireInTheSameFrame) {
    platform::AdvanceClock(0.01);
    // The clock moves 0.01 seconds before the posts, yet Update counts that step for 51 too, so
    // its 0.005 second delay is over. 50 still fires first.
    g_eventQueue.PostEventNextUpdate(50, nullptr, -1);
    g_eventQueue.PostEvent(51, nullptr, -1, 0.005f);  // gets this frame's whole step
    g_eventQueue.Update();
    EXPECT_EQ(RecordedIds(), (std::vector<int>{50, 51}));
}

TEST_F(EventQueue, CancelledEventsStayPendingUntilTheNextUpdateAndNeverFire) {
    g_eventQueue.PostEvent(60, nullptr, -1, 0.1f);
    g_eventQueue.PostEvent(60, nullptr, -1, 0.2f);
    g_eventQueue.PostEvent(61, nullptr, -1, 0.1f);
    // Both posts of 60 are cancelled but still count as pending until the next Update removes them
    // unfired. 61 is untouched.
    g_eventQueue.CancelDelayedEvent(60);
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(60));
    Frame(1.0);
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(60));
    EXPECT_EQ(RecordedIds(), (std::vector<int>{61}));
}

TEST_F(EventQueue, AHandlerCancellingALaterDueEventInTheSameWalkSkipsIt) {
    g_onEvent = [](int id, void*, int) {
        if (id == 70) g_eventQueue.CancelDelayedEvent(71);
    };
    g_eventQueue.PostEvent(70, nullptr, -1, 0.1f);
    g_eventQueue.PostEvent(71, nullptr, -1, 0.1f);
    // 70 and 71 are due in the same Update. 70's handler cancels 71 before the walk reaches it, so
    // 71 never fires and the list ends empty.
    Frame(0.5);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{70}));
    EXPECT_TRUE(g_eventQueue.GetDelayedEvents().empty());
}

TEST_F(EventQueue, CancelByDataDropsOnlyPostsCarryingThatPointer) {
    int gone = 0, kept = 0;
    g_eventQueue.PostEvent(80, &gone, -1, 0.1f);
    g_eventQueue.PostEvent(81, &kept, -1, 0.1f);
    g_eventQueue.PostEvent(82, &gone, -1, 0.2f);
    g_eventQueue.PostEvent(83, nullptr, -1, 0.2f);
    // Cancelling by &gone drops 80 and 82. Cancelling by null does not drop 83, even though 83
    // carries null data.
    g_eventQueue.CancelDelayedEventsWithData(&gone);
    g_eventQueue.CancelDelayedEventsWithData(nullptr);
    Frame(1.0);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{81, 83}));
}

TEST_F(EventQueue, PushedBackEventsWaitAThousandSeconds) {
    g_eventQueue.PostEvent(90, nullptr, -1, 1.0f);
    // Elapsed time is set to -1000, so the 1 second delay needs 1001 seconds. Nothing fires after
    // 1000.5, and it fires once 0.6 more brings the total to 1001.1.
    g_eventQueue.SetDelayedEventElapsed(90, -1000.0f);
    Frame(1000.5);
    EXPECT_TRUE(g_recorded.empty());
    Frame(0.6);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{90}));
}

TEST_F(EventQueue, SpeedZeroFreezesDelayedEventsOnly) {
    g_eventQueue.PostEvent(100, nullptr, -1, 0.1f);
    // With every timer's speed at 0, ten seconds leave 100 waiting while an immediate post still
    // goes through. Back at speed 1, a 0.2 second frame brings 100.
    SetAllTimersSpeed(0.0f);
    Frame(10.0);
    EXPECT_TRUE(g_recorded.empty());
    g_eventQueue.PostEvent(101, nullptr, -1);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{101}));
    SetAllTimersSpeed(1.0f);
    Frame(0.2);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{101, 100}));
}

TEST_F(EventQueue, ConsumeRemovesTheFirstRecordOnly) {
    g_eventQueue.PostEvent(5, nullptr, 1);
    g_eventQueue.PostEvent(5, nullptr, 2);
    // The earliest record of 5 goes, so the one with param 2 remains. Further calls just leave no
    // 5 behind.
    g_eventQueue.ConsumeEvent(5);
    ASSERT_EQ(g_eventQueue.GetFrameEvents().size(), 1u);
    EXPECT_EQ(g_eventQueue.GetFrameEvents().front().param, 2);
    g_eventQueue.ConsumeEvent(5);
    g_eventQueue.ConsumeEvent(5);
    EXPECT_FALSE(g_eventQueue.HasEvent(5));
}

namespace {
// Writes "late" and the id to g_trace.
void LateListener(int id, void*, int) { g_trace.push_back("late" + std::to_string(id)); }
}  // namespace

TEST_F(EventQueue, ListenersAddedDuringDeliveryHearTheSameEvent) {
    g_onEvent = [](int id, void*, int) {
        if (id == 1) {
            // A listener added while event 1 is being delivered hears event 1 itself. The second
            // add of the same function leaves each event heard only once.
            g_eventQueue.AddListener(&LateListener);
            g_eventQueue.AddListener(&LateListener);
        }
    };
    g_eventQueue.PostEvent(1, nullptr, -1);
    g_eventQueue.PostEvent(2, nullptr, -1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"late1", "late2"}));
}

namespace {
// Cartridges that write down what they hear, for the nesting order through the manager.
class cTraceCartridge : public iCartridge {
public:
    explicit cTraceCartridge(std::string name) : m_name(std::move(name)) {}
    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int id, void*, int) override {
        g_trace.push_back(m_name + std::to_string(id));
        if (m_name == "A" && id == 1) g_eventQueue.PostEvent(2, nullptr, -1);
    }

private:
    std::string m_name;
};

void DispatchToCartridges(int id, void* data, int param) { g_cartridgeManager.DispatchEvent(id, data, param); }
}  // namespace

TEST_F(EventQueue, NestedPostsReachLaterCartridgesFirst) {
    g_eventQueue.AddListener(&DispatchToCartridges);
    cTraceCartridge a("A"), b("B");
    a.Register(1);
    b.Register(2);
    g_cartridgeManager.ActivateCartridge(1);
    g_cartridgeManager.ActivateCartridge(2);
    g_eventQueue.PostEvent(1, nullptr, -1);
    // A's handler posts 2 while the walk for 1 stands at A. The inner walk reaches A and B before
    // the outer walk carries on to B.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A1", "A2", "B2", "B1"}));
    // The frame list holds both, the outer one first.
    ASSERT_EQ(g_eventQueue.GetFrameEvents().size(), 2u);
    EXPECT_EQ(g_eventQueue.GetFrameEvents().front().id, 1);
}

TEST_F(EventQueue, EndlessNestingIsCutAndReported) {
    int depth = 0;
    int deepest = 0;
    g_onEvent = [&](int id, void*, int) {
        if (id != 9) return;
        ++depth;
        deepest = std::max(deepest, depth);
        g_eventQueue.PostEvent(9, nullptr, -1);
        --depth;
    };
    // Each handler call for 9 posts 9 again. Delivery stops going deeper at MAX_NESTING levels and
    // logs one error, and afterwards 10 is delivered as usual.
    g_eventQueue.PostEvent(9, nullptr, -1);
    EXPECT_EQ(deepest, cEventQueue::MAX_NESTING);
    EXPECT_EQ(ErrorsFrom("cEventQueue"), 1);
    // Delivery works normally afterwards.
    g_onEvent = nullptr;
    g_recorded.clear();
    g_eventQueue.PostEvent(10, nullptr, -1);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{10}));
}

TEST_F(EventQueue, UpdateFromInsideAHandlerIsReportedAndIgnored) {
    g_onEvent = [](int id, void*, int) {
        if (id == 11) g_eventQueue.Update();
    };
    g_eventQueue.PostEvent(11, nullptr, -1, 0.1f);
    g_eventQueue.PostEvent(12, nullptr, -1, 0.1f);
    g_eventQueue.PostEvent(13, nullptr, -1, 5.0f);
    // 11's handler calls Update during delivery. That inner call logs an error and does nothing,
    // while the outer Update still delivers 12. 13 is due only after 5 seconds, so it stays
    // pending.
    Frame(0.2);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{11, 12}));
    EXPECT_EQ(ErrorsFrom("cEventQueue"), 1);
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(13));
}

TEST_F(EventQueue, DumpLastFrameWritesTheFrameList) {
    int data = 0;
    g_eventQueue.ClearFrameEvents();
    g_eventQueue.PostEvent(1000, nullptr, -1);
    g_eventQueue.PostEvent(104194, &data, 3);
    // The dump writes a header with the given file and line, then for each frame event in order
    // its id, its param and whether its data is null, and finally an end line.
    LogErrorWithEvents("framework", 780);
    std::vector<std::string> expected = {
        "--->Error in file: framework, on line:780",
        "Last frame event log:",
        "Event id:=1000",
        "Event extra desc:=-1",
        "Event extra data:=NULL",
        "Event id:=104194",
        "Event extra desc:=3",
        "Event extra data:=Not NULL",
        "End event log",
    };
    EXPECT_EQ(LogLines(), expected);
}

namespace {
// Another global's constructor uses the queue, whatever the order of the translation units.
struct EarlyQueueUser {
    bool delayedPending = false;
    bool delayedGone = false;
    bool immediateRecorded = false;
    int timerIndex = -1;
    // Runs during static initialisation, before any test's SetUp. It checks that a delayed post is
    // pending and that cancel plus Update removes it. It also checks that an immediate post enters
    // the frame list, and records the queue's timer slot.
    EarlyQueueUser() {
        g_eventQueue.PostEvent(3, nullptr, -1, 0.5f);
        delayedPending = g_eventQueue.IsDelayedEventPending(3);
        g_eventQueue.CancelDelayedEvent(3);
        g_eventQueue.Update();
        delayedGone = !g_eventQueue.IsDelayedEventPending(3);
        g_eventQueue.PostEvent(4, nullptr, -1);
        immediateRecorded = g_eventQueue.HasEvent(4);
        g_eventQueue.ClearFrameEvents();
        timerIndex = g_eventQueue.GetTimer().GetIndex();
    }
} g_earlyQueueUser;
}  // namespace

TEST_F(EventQueue, UsableFromTheConstructorsOfOtherGlobals) {
    EXPECT_TRUE(g_earlyQueueUser.delayedPending);
    EXPECT_TRUE(g_earlyQueueUser.delayedGone);
    EXPECT_TRUE(g_earlyQueueUser.immediateRecorded);
    EXPECT_GE(g_earlyQueueUser.timerIndex, 0);
    // The queue's timer sits in g_timerTable at the index it reports.
    EXPECT_EQ(g_timerTable.slots[g_eventQueue.GetTimer().GetIndex()], &g_eventQueue.GetTimer());
}

// The GUI manager's update is where the game's delayed events fall due; a queue that goes leaves
// that update (the sanitizer build checks that nothing touches it afterwards).
TEST_F(EventQueue, TheGUIManagersUpdateDeliversAndForgetsQueuesThatGo) {
    cGUIManager* gui = cGUIManager::Instance();
    ASSERT_NE(gui, nullptr);
    g_eventQueue.PostEvent(110, nullptr, -1, 0.1f);

    auto other = std::make_unique<cEventQueue>();
    other->AddListener(&RecordingListener);
    // Registered with the GUI manager, this second queue has its delayed events advanced by
    // gui->Update.
    gui->RegisterEventQueue(other.get());
    other->PostEvent(111, nullptr, -1, 0.1f);
    other->GetTimer().Reset();
    g_eventQueue.GetTimer().Reset();

    platform::AdvanceClock(0.2);
    // After 0.2 seconds a single GUI update fires 110 from g_eventQueue and 111 from the other
    // queue.
    gui->Update();
    EXPECT_EQ(RecordedIds(), (std::vector<int>{110, 111}));

    other->PostEvent(112, nullptr, -1, 0.1f);
    // The queue is destroyed with 112 still waiting. The next GUI update neither fires 112 nor
    // reaches the destroyed queue.
    other.reset();
    platform::AdvanceClock(0.2);
    gui->Update();
    EXPECT_EQ(RecordedIds(), (std::vector<int>{110, 111}));
}

TEST_F(EventQueue, ClearDropsWaitingAndFrameEventsAndEveryListener) {
    g_eventQueue.PostEvent(5, nullptr, -1);
    g_eventQueue.PostEvent(6, nullptr, -1, 0.5f);
    g_eventQueue.PostEventNextUpdate(7, nullptr, -1);
    // Clear empties the frame list and every waiting event, next-update posts included, and
    // removes each listener, the recorder among them.
    g_eventQueue.Clear();
    EXPECT_EQ(g_eventQueue.GetFrameEventCount(), 0u);
    EXPECT_EQ(g_eventQueue.GetDelayedEventCount(), 0u);
    g_recorded.clear();
    // A full frame fires none of the cleared events. A new post of 8 enters the frame list but
    // reaches no listener.
    Frame(1.0);
    g_eventQueue.PostEvent(8, nullptr, -1);
    EXPECT_TRUE(g_recorded.empty());  // neither the waiting events nor the recorder are left
    EXPECT_EQ(g_eventQueue.GetFrameEventCount(), 1u);
    // The queue works on as before.
    g_eventQueue.AddListener(&RecordingListener);
    g_eventQueue.PostEvent(9, nullptr, -1, 0.1f);
    Frame(0.1);
    EXPECT_EQ(RecordedIds(), (std::vector<int>{9}));
}

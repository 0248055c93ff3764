// The hint routine of the hidden-object levels: which event a hint request turns into, for objects
// on the main scene, in open and closed close-ups, hidden or disabled, and for task rows.
#include <map>
#include <set>
#include <string>

#include "play/PlayTest.h"

namespace playtest {
namespace {

// Menu ids of the main scene, its two close-ups and the HUD that holds requesters. The cases
// expect an object in 501 to be shown at kViewA and one in 502 at kViewB, the order SetScenes gets
// them in.
constexpr int kMain = 500;
constexpr int kCloseUpA = 501;
constexpr int kCloseUpB = 502;
constexpr int kHud = 600;
const D3DXVECTOR2 kViewA(0.1f, 0.2f);
const D3DXVECTOR2 kViewB(0.3f, 0.4f);
// These are the own view points of objects 11 and 12. They differ from both close-ups' points, so
// a Show event's point tells which target it came from.
const D3DXVECTOR2 kHiddenView(-0.2f, -0.3f);
const D3DXVECTOR2 kDisabledView(-0.4f, -0.1f);

// What an event carries as data.
enum class Data { None, Object, Record, CloseButton };

// One posted event in a form the cases can spell out. Recorded builds these from the raw events,
// and Same compares them field by field.
struct Posted {
    int id;
    Data data;
    int ref;    // object id (Object) or menu id (CloseButton)
    // This is the event's param: HINT_SEARCH_MARK or -1 for a Show, a task row's object id or -1
    // when the player chooses, and -1 for the other helpers.
    int value;
    D3DXVECTOR2 point;  // the record's point when it was posted (Record)
};

// An object or a close button rides as the data pointer with param -1. A Show carries the level's
// record and its point, and a task row carries no data.
Posted OnObject(int id) { return {EV_HINT_ON_OBJECT, Data::Object, id, -1, {}}; }
Posted Close(int menu) { return {EV_CLOSEUP_CLOSE, Data::CloseButton, menu, -1, {}}; }
Posted Show(D3DXVECTOR2 point, int value) { return {EV_HINT_SHOW, Data::Record, 0, value, point}; }
Posted TaskRow(int value) { return {EV_HINT_TASK_ROW, Data::None, 0, value, {}}; }

// One table row. The test applies its fields in this order: activate, mark found, open the
// close-up, set the direct flag, make the requester, then request once.
struct HintCase {
    const char* name;
    int mode;
    std::vector<int> toFind;  // activated in this order
    std::vector<int> found;   // then marked found
    int openMenu;             // close-up shown over the main scene, or 0
    int requesterId;          // HUD component passed as data (0: none)
    // The requester's tag: the table uses -1 for the hint button and the object's id for a task
    // row.
    int requesterTag;
    int direct;               // object whose hint may point at it directly, or 0
    // Compared in order and in full, so one extra or missing event fails the case.
    std::vector<Posted> expected;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

// The scene: main menu 500 with objects 10 (visible), 11 (hidden), 12 (disabled) and the multi-part
// object 40 with part 41; close-up 501 with 20, close-up 502 with 30. Each close-up has its close
// button (component 2).
class Hints : public PlayTest {
protected:
    // Ends with ClearRecorded, so no event posted while the scene is built reaches a test's
    // expectations.
    void SetUp() override {
        PlayTest::SetUp();
        level.SetScenes({kMain, kCloseUpA, kCloseUpB}, {kViewA, kViewB});
        // Recorded recognises a close event by component 2 of each close-up menu.
        Image(kCloseUpA, cHiddenObjectCartridge::CLOSEUP_CLOSE_BUTTON);
        Image(kCloseUpB, cHiddenObjectCartridge::CLOSEUP_CLOSE_BUTTON);
        Add(10, kMain);
        Add(11, kMain)->GetComponent()->SetVisible(false);
        Manager().Find(11)->GetHintTarget().viewPoint = kHiddenView;
        Add(12, kMain)->GetComponent()->SetEnabled(false);
        Manager().Find(12)->GetHintTarget().viewPoint = kDisabledView;
        Add(40, kMain);
        // Part 41 goes under parent 40 in GROUP_PART on the main scene. The multi-part cases
        // expect hints at 41 once 40 is found.
        Manager().AddObject(40, cHiddenObjectManager::GROUP_PART, Image(kMain, 41), L"part", nullptr);
        Add(20, kCloseUpA);
        Add(30, kCloseUpB);
        gui->ShowMenu(kMain, false, false);
        ClearRecorded();
    }

    // Forgets what was posted so far. The record is read while the event is delivered, as the HUD does.
    void ClearRecorded() {
        twtest::ClearRecordedEvents();
        shownPoints.clear();
        // Every Show rewrites the one shared record, so its point is copied while each event is
        // delivered. Read afterwards, only the last point would remain.
        twtest::g_onEvent = [this](int id, void*, int) {
            if (id == EV_HINT_SHOW) shownPoints.push_back(level.GetHintRecord().point);
        };
    }

    cHiddenObjectManager& Manager() { return level.GetManager(); }
    cHiddenObject* Add(int id, int menu) {
        // Parent -1 and group 1, with an image of the same id on the given menu. The new object is
        // read back through g_lastAddedHiddenObject.
        Manager().AddObject(-1, 1, Image(menu, id), L"object", nullptr);
        return g_lastAddedHiddenObject;
    }

    // The recorded events, with the record's point at each EV_HINT_SHOW.
    std::vector<Posted> Recorded() {
        std::vector<Posted> result;
        // Each event carrying the record takes the next copied point in order. One beyond the
        // copied points keeps a zero point.
        size_t show = 0;
        for (const twtest::RecordedEvent& e : twtest::g_recorded) {
            Posted p{e.id, Data::None, 0, e.param, {}};
            // The data pointer is matched against the record first, then the set-up objects, then
            // both close buttons. Anything else stays Data::None with ref 0.
            if (e.data == &level.GetHintRecord()) {
                p.data = Data::Record;
                if (show < shownPoints.size()) p.point = shownPoints[show++];
            } else if (cHiddenObject* o = ObjectAt(e.data)) {
                p.data = Data::Object;
                p.ref = o->GetId();
            } else if (e.data) {
                for (int menu : {kCloseUpA, kCloseUpB})
                    if (e.data == gui->GetMenu(menu)->GetComponent(2)) {
                        p.data = Data::CloseButton;
                        p.ref = menu;
                    }
            }
            result.push_back(p);
        }
        return result;
    }

    cHiddenObject* ObjectAt(void* data) {
        // Covers every object SetUp creates, part 41 included. A pointer that matches none gives
        // nullptr.
        for (int id : {10, 11, 12, 20, 30, 40, 41})
            if (Manager().Find(id) == data) return Manager().Find(id);
        return nullptr;
    }

    static std::string Describe(const std::vector<Posted>& events) {
        std::string text;
        for (const Posted& p : events) {
            text += "{" + std::to_string(p.id) + " data " + std::to_string((int)p.data) + "/" + std::to_string(p.ref) +
                    " value " + std::to_string(p.value);
            if (p.data == Data::Record) text += " at " + std::to_string(p.point.x) + "," + std::to_string(p.point.y);
            text += "} ";
        }
        return text;
    }

    static bool Same(const std::vector<Posted>& a, const std::vector<Posted>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].id != b[i].id || a[i].data != b[i].data || a[i].ref != b[i].ref || a[i].value != b[i].value)
                return false;
            // Points are checked only for Record events, the only ones Recorded fills. Exact
            // equality works because the expected points are the same constants the scene was
            // given.
            if (a[i].data == Data::Record && (a[i].point.x != b[i].point.x || a[i].point.y != b[i].point.y))
                return false;
        }
        return true;
    }

    TestLevel level;
    std::vector<D3DXVECTOR2> shownPoints;
};

class HintCases : public Hints, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintCases, PostTheseEventsInThisOrder) {
    const HintCase& c = GetParam();
    for (int id : c.toFind) Manager().Activate(1, id);
    for (int id : c.found) Manager().MarkFound(id);
    // The close-up opens after activation and covers the main scene while the request runs.
    if (c.openMenu) gui->ShowMenu(c.openMenu, false, false);
    // The direct flag sits on the object's own hint target, not on the level's record.
    if (c.direct) Manager().Find(c.direct)->GetHintTarget().direct = true;
    iGUIComponent* requester = nullptr;
    if (c.requesterId) {
        requester = Image(kHud, c.requesterId);
        requester->SetTag(c.requesterTag);
    }
    ClearRecorded();

    level.OnHintEvent(c.mode, requester, -1);

    const std::vector<Posted> got = Recorded();
    EXPECT_TRUE(Same(got, c.expected)) << "got " << Describe(got) << "\nwanted " << Describe(c.expected);
}

// Fields in order: name, mode, toFind, found, openMenu, requesterId, requesterTag, direct,
// expected. For example, in AnyClosesACloseUpWithNothingLeftThenHintsFromThePool only 10 on the
// main scene is active while 501 is open. Since 501 holds nothing to find, the expected events are
// 501's close, then 10.
const HintCase kHintCases[] = {
    // Any object.
    {"AnyInTheOpenCloseUp", EV_HINT_ANY, {20, 10}, {}, kCloseUpA, 0, 0, 0, {OnObject(20)}},
    {"AnyClosesACloseUpWithNothingLeftThenHintsFromThePool", EV_HINT_ANY, {10}, {}, kCloseUpA, 0, 0, 0,
     {Close(kCloseUpA), OnObject(10)}},
    {"AnyInAClosedCloseUpPointsAtItsViewPoint", EV_HINT_ANY, {20}, {}, 0, 0, 0, 0, {Show(kViewA, HINT_SEARCH_MARK)}},
    {"AnyFromTheOtherCloseUp", EV_HINT_ANY, {20}, {}, kCloseUpB, 0, 0, 0,
     {Close(kCloseUpB), Show(kViewA, HINT_SEARCH_MARK)}},
    {"AnyHiddenObjectAtItsOwnViewPoint", EV_HINT_ANY, {11}, {}, 0, 0, 0, 0, {Show(kHiddenView, HINT_SEARCH_MARK)}},
    {"AnyDisabledObjectAtItsOwnViewPoint", EV_HINT_ANY, {12}, {}, 0, 0, 0, 0,
     {Show(kDisabledView, HINT_SEARCH_MARK)}},
    {"AnyVisibleObject", EV_HINT_ANY, {10}, {}, 0, 0, 0, 0, {OnObject(10)}},
    // The direct flag matters only for a task row's hint.
    {"AnyHiddenObjectEvenIfDirect", EV_HINT_ANY, {11}, {}, 0, 0, 0, 11, {Show(kHiddenView, HINT_SEARCH_MARK)}},
    {"AnyWithNothingToFindPostsNothing", EV_HINT_ANY, {}, {}, kCloseUpA, 0, 0, 0, {}},
    {"PoolStepAlone", EV_HINT_FROM_POOL, {10}, {}, kCloseUpA, 0, 0, 0, {OnObject(10)}},
    // The hint button asks the HUD for a row.
    {"ButtonWithOneLeftNamesItsRow", EV_HINT_FOR_ENTRY, {10}, {}, 0, 17, -1, 0, {TaskRow(10)}},
    {"ButtonWithAMultiPartPieceLeftNamesTheMainRow", EV_HINT_FOR_ENTRY, {40}, {40}, 0, 17, -1, 0, {TaskRow(40)}},
    {"ButtonWithTwoLeftLetsThePlayerChoose", EV_HINT_FOR_ENTRY, {10, 20}, {}, 0, 17, -1, 0, {TaskRow(-1)}},
    {"ButtonWithNothingLeft", EV_HINT_FOR_ENTRY, {}, {}, 0, 17, -1, 0, {TaskRow(-1)}},
    // A task row (tag = parent id of its object).
    {"RowOfAnObjectInTheOpenCloseUp", EV_HINT_FOR_ENTRY, {10, 20}, {}, kCloseUpA, 110, 20, 0, {OnObject(20)}},
    {"RowOfAnObjectOutsideTheOpenCloseUp", EV_HINT_FOR_ENTRY, {10, 20}, {}, kCloseUpA, 111, 10, 0,
     {Close(kCloseUpA), OnObject(10)}},
    {"RowOfAnObjectInAClosedCloseUp", EV_HINT_FOR_ENTRY, {30}, {}, 0, 110, 30, 0, {Show(kViewB, HINT_SEARCH_MARK)}},
    {"RowOfADirectObjectInAClosedCloseUp", EV_HINT_FOR_ENTRY, {30}, {}, 0, 110, 30, 30, {Show(kViewB, -1)}},
    {"RowOfAnObjectInTheOtherCloseUp", EV_HINT_FOR_ENTRY, {20}, {}, kCloseUpB, 110, 20, 0,
     {Close(kCloseUpB), Show(kViewA, HINT_SEARCH_MARK)}},
    {"RowOfAHiddenObject", EV_HINT_FOR_ENTRY, {11}, {}, 0, 112, 11, 0, {Show(kHiddenView, HINT_SEARCH_MARK)}},
    {"RowOfAHiddenDirectObject", EV_HINT_FOR_ENTRY, {11}, {}, 0, 112, 11, 11, {OnObject(11)}},
    {"RowOfTheNextPieceOfAMultiPartObject", EV_HINT_FOR_ENTRY, {40, 10}, {40}, 0, 113, 40, 0, {OnObject(41)}},
    {"RowWithNothingLeftPostsNothing", EV_HINT_FOR_ENTRY, {10}, {}, kCloseUpA, 110, 20, 0, {}},
    // Ids outside the routine.
    {"UnusedIdInsideTheRange", 104446, {10}, {}, 0, 0, 0, 0, {}},
    {"ForeignId", EV_HINT_REQUEST, {10}, {}, 0, 0, 0, 0, {}},
};

// Names each test after its case, so the names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Table, HintCases, ::testing::ValuesIn(kHintCases),
                         [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// Object 30 lies in close-up 502, which is not shown, so it comes back as a Show at kViewB. The
// visible object 10 on the main scene comes back as itself.
TEST_F(Hints, TheTargetStepTakesItsObjectAsData) {
    Manager().Activate(1, 30);
    level.OnHintEvent(EV_HINT_TARGET_VIEW, Manager().Find(30), -1);
    level.OnHintEvent(EV_HINT_TARGET_VIEW, Manager().Find(10), -1);
    EXPECT_TRUE(Same(Recorded(), {Show(kViewB, HINT_SEARCH_MARK), OnObject(10)})) << Describe(Recorded());
}

// The record's other fields are first set to odd values so that any change to them shows. Object
// 20 in the closed close-up 501 puts the point at kViewA.
TEST_F(Hints, OnlyThePointAndTheDriftFlagOfTheLevelsRecordChange) {
    cHintTarget& record = level.GetHintRecord();
    record.drift = D3DXVECTOR2(0.5f, 0.25f);
    record.drifting = true;
    record.direct = true;
    record.zoom = -0.5f;
    record.viewPoint = D3DXVECTOR2(0.7f, 0.7f);
    Manager().Activate(1, 20);
    level.OnHintEvent(EV_HINT_ANY, nullptr, -1);
    EXPECT_FLOAT_EQ(record.point.x, kViewA.x);
    EXPECT_FLOAT_EQ(record.point.y, kViewA.y);
    EXPECT_FALSE(record.drifting);
    EXPECT_FLOAT_EQ(record.drift.x, 0.5f);
    EXPECT_TRUE(record.direct);
    EXPECT_FLOAT_EQ(record.zoom, -0.5f);
    EXPECT_FLOAT_EQ(record.viewPoint.x, 0.7f);
}

// With no close-up open, four requests meet four objects. The two sets can hold all four expected
// values only if nothing repeats within a round. Later rounds check this again after the pool has
// been used up, under three rand seeds.
TEST_F(Hints, RepeatedRequestsVisitEveryObjectLeftOnceBeforeRepeating) {
    for (int id : {10, 20, 30, 40}) Manager().Activate(1, id);
    // Per round: 10 and 40 are pointed at, 20 and 30 shown at their close-ups' view points.
    for (unsigned seed : {1u, 7u, 99u}) {
        srand(seed);
        for (int round = 0; round < 3; ++round) {
            ClearRecorded();
            for (int i = 0; i < 4; ++i) level.OnHintEvent(EV_HINT_ANY, nullptr, -1);
            std::set<int> objects;
            std::set<float> viewXs;
            for (const Posted& p : Recorded()) {
                if (p.data == Data::Object) objects.insert(p.ref);
                if (p.data == Data::Record) viewXs.insert(p.point.x);
            }
            EXPECT_EQ(objects, (std::set<int>{10, 40}));
            // kViewA.x and kViewB.x differ, so the x alone tells which close-up a Show pointed at.
            EXPECT_EQ(viewXs, (std::set<float>{kViewA.x, kViewB.x}));
        }
    }
}

// While 501 is open with 20 still in it, requests are expected to hint there without taking from
// or refilling the pool.
TEST_F(Hints, AnOpenCloseUpWithSomethingToFindLeavesThePoolAlone) {
    for (int id : {10, 20, 30}) Manager().Activate(1, id);
    level.OnHintEvent(EV_HINT_ANY, nullptr, -1);  // fills the pool and takes one
    const std::vector<cHiddenObject*> pool = Manager().GetHintPool();
    gui->ShowMenu(kCloseUpA, false, false);
    for (int i = 0; i < 5; ++i) level.OnHintEvent(EV_HINT_ANY, nullptr, -1);
    EXPECT_EQ(Manager().GetHintPool(), pool);
}

// Close-up 503 holds only component 7, with no close button, and replaces 502 in the scene list.
// With 503 open and 10 active, one error is expected and 10 is still hinted.
TEST_F(Hints, ACloseUpWithoutACloseButtonIsReportedAndTheHintStillComes) {
    level.SetScenes({kMain, kCloseUpA, 503}, {kViewA, kViewB});
    Image(503, 7);
    gui->ShowMenu(503, false, false);
    Manager().Activate(1, 10);
    ClearRecorded();
    level.OnHintEvent(EV_HINT_ANY, nullptr, -1);
    EXPECT_EQ(Errors("cHiddenObjectCartridge", 40), 1);
    EXPECT_TRUE(Same(Recorded(), {OnObject(10)})) << Describe(Recorded());
}

// The scene count is set far above the entries given. Looking up 20's close-up must still give
// kViewA.
TEST_F(Hints, ATableLongerThanItsTenEntriesIsReadOnlyUpToThem) {
    level.SetSceneCount(50);
    Manager().Activate(1, 20);
    ClearRecorded();
    level.OnHintEvent(EV_HINT_ANY, nullptr, -1);
    EXPECT_TRUE(Same(Recorded(), {Show(kViewA, HINT_SEARCH_MARK)})) << Describe(Recorded());
}

// Without a requester, each of the two modes that need one logs one error and posts nothing.
TEST_F(Hints, AMissingRequesterIsReported) {
    Manager().Activate(1, 10);
    level.OnHintEvent(EV_HINT_FOR_ENTRY, nullptr, -1);
    level.OnHintEvent(EV_HINT_TARGET_VIEW, nullptr, -1);
    EXPECT_EQ(Errors("cHiddenObjectCartridge", 120), 1);
    EXPECT_EQ(Errors("cHiddenObjectCartridge", 150), 1);
    EXPECT_TRUE(twtest::g_recorded.empty());
}

// A close-up counts while an object or a waiting part in it is still to be found.
TEST_F(Hints, HasToFindInMenuCountsWaitingPartsToo) {
    EXPECT_FALSE(level.HasToFindInMenu(kCloseUpA));
    Manager().Activate(1, 20);
    EXPECT_TRUE(level.HasToFindInMenu(kCloseUpA));
    Manager().MarkFound(20);
    EXPECT_FALSE(level.HasToFindInMenu(kCloseUpA));

    // The part 43 of 40 waits in the close-up while the main object is still asked for.
    Manager().AddObject(40, cHiddenObjectManager::GROUP_PART, Image(kCloseUpB, 43), L"part", nullptr);
    Manager().Activate(1, 40);
    // Only the main object 40 counts as to find, yet 502 still counts through its waiting part 43.
    ASSERT_EQ(Manager().CountToFind(), 1);
    EXPECT_TRUE(level.HasToFindInMenu(kCloseUpB));
    Manager().MarkFound(43);
    EXPECT_FALSE(level.HasToFindInMenu(kCloseUpB));
}

// The way the game takes: the HUD posts the request, the cartridge manager hands it to the active
// level, and the level answers through the queue.
void DispatchToCartridges(int id, void* data, int param) { g_cartridgeManager.DispatchEvent(id, data, param); }

// The full route: the level is registered and active, and the queue hands each posted event to the
// cartridge manager. Given the hint button with one object left, the events are the request, then
// the task row naming 10.
TEST_F(Hints, ARequestReachesTheRegisteredLevelThroughTheQueue) {
    level.Register(TestLevel::CART_ID);
    g_cartridgeManager.ActivateCartridge(TestLevel::CART_ID);
    g_eventQueue.AddListener(&DispatchToCartridges);
    level.hintMode = EV_HINT_FOR_ENTRY;
    Manager().Activate(1, 10);
    iGUIComponent* button = Image(kHud, 17);
    ClearRecorded();

    g_eventQueue.PostEvent(EV_HINT_REQUEST, button, -1);

    EXPECT_EQ(twtest::RecordedIds(), (std::vector<int>{EV_HINT_REQUEST, EV_HINT_TASK_ROW}));
    EXPECT_EQ(twtest::g_recorded[1].param, 10);
    level.Unregister();
}

}  // namespace
}  // namespace playtest

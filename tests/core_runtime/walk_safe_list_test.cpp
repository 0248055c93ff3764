/*
 * Exercises cWalkSafeList, a list that may be changed while it is being walked. A table of
 * scripted cases drives ForEach and records both the outer walk's visits and the contents
 * afterwards. Further tests cover range-for walkers, objects deleting themselves during nested
 * walks, lookups, early stops, reverse walks, constant initialisation and elements that cannot be
 * copied. The rules shown are these: elements appended during a walk are reached, removed ones not
 * yet reached are skipped, the current element stays visited, and a reverse walk does not reach
 * what is appended behind it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cWalkSafeList.h"

namespace {

// Gathers the contents in order through ForEach, so it goes through the walk machinery too.
std::vector<int> Contents(cWalkSafeList<int>& list) {
    std::vector<int> out;
    list.ForEach([&](int v) { out.push_back(v); });
    return out;
}

// What a handler does when the walk reaches an element.
struct WalkAction {
    int onVisit;      // element that triggers it (first visit only)
    char op;          // 'a' append, 'r' remove, 'c' clear, 'n' nested walk removing arg when it reaches onVisit
    int arg;
};

struct WalkCase {
    const char* name;
    std::vector<int> initial;
    std::vector<WalkAction> actions;
    std::vector<int> visited;  // by the outer walk
    std::vector<int> after;    // contents once every walk has ended
};

class WalkScript {
public:
    // m_done holds one flag per action, all clear at the start.
    WalkScript(cWalkSafeList<int>& list, const std::vector<WalkAction>& actions) : m_list(list), m_actions(actions) {
        m_done.assign(actions.size(), false);
    }
    // Each matching action fires once. Without the flag, a value reached again by a nested walk,
    // or one that is re-appended, would repeat its action.
    void Visit(int value) {
        for (size_t i = 0; i < m_actions.size(); ++i) {
            if (m_done[i] || m_actions[i].onVisit != value) continue;
            m_done[i] = true;
            const WalkAction& a = m_actions[i];
            if (a.op == 'a') m_list.PushBack(a.arg);
            if (a.op == 'r') m_list.Remove(a.arg);
            if (a.op == 'c') m_list.Clear();
            if (a.op == 'n') {
                // The inner walk removes arg and the element both walks stand on.
                for (int& inner : m_list.Walk()) {
                    if (inner == value) {
                        m_list.Remove(a.arg);
                        m_list.Remove(value);
                    }
                }
            }
        }
    }

private:
    cWalkSafeList<int>& m_list;
    std::vector<WalkAction> m_actions;
    std::vector<bool> m_done;
};

// In "remove current" the element being visited is removed, so it stays in the visits but not in
// the contents. In "remove current and next", 3 is skipped because it goes before the walk reaches
// it. "clear then append" shows a walk carrying on to an element added after Clear. In "nested at
// the last element" the inner walk, standing on 2, removes 1 and 2 and leaves nothing.
const WalkCase kWalkCases[] = {
    {"plain", {1, 2, 3}, {}, {1, 2, 3}, {1, 2, 3}},
    {"append reached", {1, 2}, {{1, 'a', 3}, {3, 'a', 4}}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"remove later", {1, 2, 3}, {{1, 'r', 2}}, {1, 3}, {1, 3}},
    {"remove current", {1, 2, 3}, {{2, 'r', 2}}, {1, 2, 3}, {1, 3}},
    {"remove current and next", {1, 2, 3, 4}, {{2, 'r', 2}, {2, 'r', 3}}, {1, 2, 4}, {1, 4}},
    {"remove earlier", {1, 2, 3}, {{3, 'r', 1}}, {1, 2, 3}, {2, 3}},
    {"remove then append same", {1, 2, 3}, {{1, 'r', 2}, {1, 'a', 2}}, {1, 3, 2}, {1, 3, 2}},
    {"remove the last, append after", {1, 2}, {{1, 'r', 2}, {1, 'a', 5}}, {1, 5}, {1, 5}},
    {"clear", {1, 2, 3}, {{1, 'c', 0}}, {1}, {}},
    {"clear then append", {1, 2, 3}, {{2, 'c', 0}, {2, 'a', 9}}, {1, 2, 9}, {9}},
    {"nested removes outer's element", {1, 2, 3, 4}, {{2, 'n', 3}}, {1, 2, 4}, {1, 4}},
    {"nested at the last element", {1, 2}, {{2, 'n', 1}}, {1, 2}, {}},
};

}  // namespace

TEST(WalkSafeList, ScriptedWalks) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.name);
        cWalkSafeList<int> list;
        for (int v : c.initial) list.PushBack(v);
        WalkScript script(list, c.actions);
        std::vector<int> visited;
        list.ForEach([&](int v) {
            visited.push_back(v);
            script.Visit(v);
        });
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(Contents(list), c.after);
        EXPECT_EQ(list.Size(), c.after.size());
        // Every walk has ended once ForEach returns.
        EXPECT_FALSE(list.IsWalking());
    }
}

TEST(WalkSafeList, RangeForAndWalkerFollowTheSameRules) {
    cWalkSafeList<int> list;
    for (int v : {1, 2, 3}) list.PushBack(v);
    std::vector<int> visited;
    for (int& v : list.Walk()) {
        visited.push_back(v);
        if (v == 1) {
            // Removing 2 before it is reached and appending 4 make this walk visit 1, 3 and 4.
            list.Remove(2);
            list.PushBack(4);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 4}));

    visited.clear();
    {
        // The walker keeps the list walking for as long as it exists, even after Next has returned
        // null.
        auto walk = list.Walk();
        while (int* v = walk.Next()) {
            visited.push_back(*v);
            // Removing the element the walker stands on each time still lets Next move on.
            list.Remove(*v);
        }
        EXPECT_TRUE(list.IsWalking());
        EXPECT_EQ(list.Size(), 0u);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 4}));
    // Leaving the scope destroys the walker, and that ends the walk.
    EXPECT_FALSE(list.IsWalking());
    EXPECT_EQ(list.Front(), nullptr);
}

// Objects that unregister themselves from a list in their destructors, deleted while walks stand
// on them: the sanitizer build catches any touch of a freed node or object.
TEST(WalkSafeList, MembersDeletedDuringNestedWalks) {
    // Each Member adds itself in its constructor and removes itself in its destructor. Deleting
    // one while a walk stands on it therefore changes the list mid-walk.
    struct Member {
        cWalkSafeList<Member*>& list;
        int id;
        std::function<void(Member*)> onVisit;
        Member(cWalkSafeList<Member*>& l, int i) : list(l), id(i) { list.PushBack(this); }
        ~Member() { list.Remove(this); }
    };
    cWalkSafeList<Member*> list;
    std::vector<Member*> members;
    for (int i = 0; i < 5; ++i) members.push_back(new Member(list, i));
    std::vector<std::string> visits;
    auto walkAll = [&](const char* tag) {
        list.ForEach([&](Member* m) {
            visits.push_back(std::string(tag) + std::to_string(m->id));
            if (m->onVisit) m->onVisit(m);
        });
    };
    // Member 1 starts an inner walk; the inner walk's member 2 deletes 1 (the outer walk's current),
    // itself and 3, and creates member 5.
    members[1]->onVisit = [&](Member* self) {
        // Cleared before the inner walk, so that walk's visit to member 1 does not start yet
        // another walk.
        self->onVisit = nullptr;
        walkAll("in");
    };
    members[2]->onVisit = [&](Member* self) {
        delete members[1];
        delete members[3];
        // The deleted members' slots are set to null so the cleanup loop below deletes each
        // remaining member once; deleting null does nothing.
        members[1] = members[3] = nullptr;
        members.push_back(new Member(list, 5));
        members[2] = nullptr;
        delete self;
    };
    walkAll("out");
    // The outer walk stood on member 1 when it was deleted. It resumes at 4 and skips 2 and 3,
    // which were removed. Member 5, appended during the inner walk, is reached by both walks.
    EXPECT_EQ(visits, (std::vector<std::string>{"out0", "out1", "in0", "in1", "in2", "in4", "in5", "out4", "out5"}));
    // Members 0, 4 and 5 remain.
    EXPECT_EQ(list.Size(), 3u);
    for (Member* m : members) delete m;
    // Each destructor removed its own member, so the list ends empty.
    EXPECT_TRUE(list.Empty());
}

TEST(WalkSafeList, LookupsAndInsertion) {
    cWalkSafeList<int> list;
    EXPECT_EQ(list.Front(), nullptr);
    EXPECT_EQ(list.Back(), nullptr);
    EXPECT_FALSE(list.Remove(1));
    for (int v : {1, 2, 3, 2}) list.PushBack(v);
    EXPECT_TRUE(list.Contains(3));
    EXPECT_EQ(list.CountIf([](int v) { return v == 2; }), 2u);
    // Insertion before the first match, or at the end without one.
    list.InsertBefore([](int v) { return v == 2; }, 7);
    list.InsertBefore([](int v) { return v == 99; }, 8);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 7, 2, 3, 2, 8}));
    EXPECT_TRUE(list.Remove(2));  // the first one only
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 7, 3, 2, 8}));
    // Removes 7, 3 and 8.
    EXPECT_EQ(list.RemoveIf([](int v) { return v > 2; }), 3u);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(*list.Front(), 1);
    EXPECT_EQ(*list.Back(), 2);
    int* stored = list.FindIf([](int v) { return v == 2; });
    ASSERT_NE(stored, nullptr);
    // Elements never move: the pointer survives later insertions.
    for (int i = 0; i < 100; ++i) list.PushBack(i + 10);
    EXPECT_EQ(*stored, 2);
}

TEST(WalkSafeList, StoppingAndReverseWalks) {
    cWalkSafeList<int> list;
    for (int v : {1, 2, 3, 4}) list.PushBack(v);
    std::vector<int> visited;
    // Returning false stops the walk: for 1, 1 < 2 holds and the walk goes on; for 2 it fails and
    // the walk stops.
    list.ForEach([&](int v) {
        visited.push_back(v);
        return v < 2;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));

    visited.clear();
    // At 3 the walk removes 2, which it had not reached yet, so 1 comes right after 3.
    list.ForEachReverse([&](int v) {
        visited.push_back(v);
        if (v == 3) {
            list.Remove(2);
            list.PushBack(5);  // behind a reverse walk: not reached
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 3, 4, 5}));
}

// A global list is constant-initialised, so constructors of other globals may already use it.
constinit cWalkSafeList<int> g_earlyList;
// Its constructor runs during dynamic initialisation and pushes into g_earlyList. constinit makes
// the build fail unless that list is constant-initialised, so the list is usable by then.
struct EarlyUser {
    EarlyUser() { g_earlyList.PushBack(42); }
} g_earlyUser;

TEST(WalkSafeList, GlobalListIsReadyBeforeDynamicInitialisation) {
    EXPECT_TRUE(g_earlyList.Contains(42));
}

// Pinned's copy constructor is deleted, so EmplaceBack must build each element in place. The
// pointer it returns lets RemoveFirstIf pick the element by address.
TEST(WalkSafeList, HoldsObjectsThatCannotMove) {
    struct Pinned {
        explicit Pinned(int v) : value(v) {}
        Pinned(const Pinned&) = delete;
        int value;
    };
    cWalkSafeList<Pinned> list;
    Pinned* first = list.EmplaceBack(1);
    list.EmplaceBack(2);
    int sum = 0;
    for (Pinned& p : list.Walk()) sum += p.value;
    EXPECT_EQ(sum, 3);
    EXPECT_TRUE(list.RemoveFirstIf([&](const Pinned& p) { return &p == first; }));
    EXPECT_EQ(list.Front()->value, 2);
}

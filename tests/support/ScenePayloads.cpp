/*
 * Copies the task requests and tip descriptions that scenes post while the post is being
 * delivered, into two file-level lists. Each copy keeps its RecordedEvent and its index in
 * g_recorded. TaskRequests and Tips hand out only copies whose event is still at that index, so
 * clearing g_recorded hides older copies. A new copy at index i drops every older copy at i or
 * above, because the recorder must have started again. The second half checks that g_recorded
 * holds an ordered list of expected events, each after the one before, and words a failure with
 * the last recorded ids.
 */
#include "support/ScenePayloads.h"

#include <algorithm>
#include <sstream>

#include "engine/framework/cEventQueue.h"
#include "game/hud/HudIds.h"

namespace twtest {
namespace {

// Each copy keeps the recorded event it belongs to, so that one whose event the recorder has let go
// (a test cleared g_recorded) is never taken for a later event at the same index.
struct TaskEntry {
    // Compared again with g_recorded at copy.event before the copy is handed out.
    RecordedEvent recorded;
    RecordedTaskRequest copy;
};
struct TipEntry {
    RecordedEvent recorded;
    RecordedTip copy;
};

// These lists outlive a single test. Only ClearScenePayloads (also called by
// AddScenePayloadListener) or DropFrom empties them.
std::vector<TaskEntry> s_tasks;
std::vector<TipEntry> s_tips;

// The four ids whose data is a cTaskRequest.
bool IsTaskRequestEvent(int id) {
    return id == EV_TASK_TEXT || id == EV_TASK_COUNTER || id == EV_TASK_LIST_REFRESH || id == EV_TASK_LIST_CHECK;
}

bool StillRecorded(const RecordedEvent& recorded, size_t index) {
    // The index is bounds-checked first, since g_recorded may have shrunk below it.
    return index < g_recorded.size() && g_recorded[index] == recorded;
}

// The index of this delivery in g_recorded: the recorder ran first, but a hook of its may have
// recorded events of its own after it.
bool FindRecorded(const RecordedEvent& e, size_t* index) {
    // Searched from the end, so the newest equal event is taken, and events a hook recorded after
    // this delivery are passed over.
    for (size_t i = g_recorded.size(); i-- > 0;) {
        if (g_recorded[i] == e) {
            *index = i;
            return true;
        }
    }
    return false;
}

// A copy at index i means the recorder started again below every older copy at or above i.
template <class Entry>
void DropFrom(std::vector<Entry>& entries, size_t index) {
    // Example: with copies at 3 and 8, a new copy at index 5 drops the one at 8 and keeps the one
    // at 3.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.copy.event >= index; }),
                  entries.end());
}

// A null pointer becomes an empty text, so the copy never reads through null.
std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

}  // namespace

void ScenePayloadListener(int id, void* data, int param) {
    const bool task = IsTaskRequestEvent(id);
    if (!task && id != EV_SHOW_TIP) return;
    // Null data is skipped because the copies below dereference it.
    if (!data) return;
    const RecordedEvent recorded{id, data, param};
    size_t index = 0;
    // No copy is kept for a delivery the recorder did not record, so every copy has a real index.
    if (!FindRecorded(recorded, &index)) return;
    // Both lists are pruned because they share the same indices in g_recorded.
    DropFrom(s_tasks, index);
    DropFrom(s_tips, index);
    if (task) {
        s_tasks.push_back(TaskEntry{recorded, RecordedTaskRequest{index, id, param, *static_cast<cTaskRequest*>(data)}});
        return;
    }
    const cTipInfo& tip = *static_cast<const cTipInfo*>(data);
    // The texts are copied now: the tip only points at them, and they live only as long as the
    // post.
    s_tips.push_back(TipEntry{recorded, RecordedTip{index, param, tip, Text(tip.text), Text(tip.title), Text(tip.label)}});
}

void AddScenePayloadListener() {
    // Forgets the copies from before, so a fresh listener starts with empty lists.
    ClearScenePayloads();
    g_eventQueue.AddListener(&ScenePayloadListener);
}

std::vector<RecordedTaskRequest> TaskRequests() {
    std::vector<RecordedTaskRequest> out;
    for (const TaskEntry& e : s_tasks)
        if (StillRecorded(e.recorded, e.copy.event)) out.push_back(e.copy);
    return out;
}

std::vector<RecordedTaskRequest> TaskRequests(int id) {
    std::vector<RecordedTaskRequest> out = TaskRequests();
    // The stale copies are already gone, so only the id is left to filter on.
    out.erase(std::remove_if(out.begin(), out.end(), [&](const RecordedTaskRequest& r) { return r.id != id; }),
              out.end());
    return out;
}

std::vector<RecordedTip> Tips() {
    std::vector<RecordedTip> out;
    for (const TipEntry& e : s_tips)
        if (StillRecorded(e.recorded, e.copy.event)) out.push_back(e.copy);
    return out;
}

void ClearScenePayloads() {
    s_tasks.clear();
    s_tips.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {

bool Matches(const RecordedEvent& r, const ExpectedEvent& e) {
    // ANY on data or on value skips that comparison. The id must always match.
    return r.id == e.id && (e.data.any || r.data == e.data.data) && (e.value.any || r.param == e.value.value);
}

std::string Describe(const ExpectedEvent& e) {
    std::ostringstream out;
    out << "{" << e.id << ", ";
    if (e.data.any) out << "ANY";
    else out << e.data.data;
    out << ", ";
    if (e.value.any) out << "ANY";
    else out << e.value.value;
    out << "}";
    return out.str();
}

}  // namespace

::testing::AssertionResult RecordedInOrder(std::span<const ExpectedEvent> events, size_t from, size_t* last) {
    size_t next = from;
    size_t position = 0;
    // With an empty list the result is success and *last is from.
    size_t found = from;
    for (const ExpectedEvent& e : events) {
        size_t i = next;
        while (i < g_recorded.size() && !Matches(g_recorded[i], e)) ++i;
        if (i >= g_recorded.size()) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            failure << "event " << position << " of the list, " << Describe(e) << ", is not recorded after index "
                    << next;
            // Example: event 0 matched at index 11, so event 1 is searched after 12. The message
            // then names 12 and event 0.
            if (position > 0) failure << " (where event " << position - 1 << " matched)";
            return failure << "; last recorded: " << LastRecorded();
        }
        found = i;
        next = i + 1;
        ++position;
    }
    if (last) *last = found;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RecordedInOrder(std::initializer_list<ExpectedEvent> events, size_t from, size_t* last) {
    return RecordedInOrder(std::span<const ExpectedEvent>(events.begin(), events.size()), from, last);
}

void ExpectInOrder(std::span<const ExpectedEvent> events, const char* file, int line) {
    // The search covers all of g_recorded. The non-fatal failure is reported at the caller's file
    // and line.
    if (::testing::AssertionResult result = RecordedInOrder(events); !result)
        ADD_FAILURE_AT(file, line) << result.message();
}

void ExpectInOrder(std::initializer_list<ExpectedEvent> events, const char* file, int line) {
    ExpectInOrder(std::span<const ExpectedEvent>(events.begin(), events.size()), file, line);
}

std::string LastRecorded(size_t count) {
    std::ostringstream out;
    // Example: 20 recorded with count 16 gives start 4, and "... " marks the four left out.
    const size_t start = g_recorded.size() > count ? g_recorded.size() - count : 0;
    if (start > 0) out << "... ";
    for (size_t i = start; i < g_recorded.size(); ++i) {
        if (i > start) out << " ";
        out << g_recorded[i].id << "(" << g_recorded[i].param << ")";
    }
    if (g_recorded.empty()) out << "(none)";
    return out.str();
}

}  // namespace twtest

#pragma once
// What the scenes hand the HUD on their stack: the task requests and tip descriptions live only as
// long as the post, so a listener copies them while they are delivered. Each copy names the recorded
// event it came with (its index in g_recorded); copies of events the recorder has since let go are
// forgotten with them. And ExpectInOrder, for the ordered traces of posts a scene makes.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "game/hud/cTaskRequest.h"
#include "game/hud/cTipInfo.h"
#include "support/TestSupport.h"

namespace twtest {

// A copy of the cTaskRequest of EV_TASK_TEXT, EV_TASK_COUNTER, EV_TASK_LIST_REFRESH or
// EV_TASK_LIST_CHECK.
struct RecordedTaskRequest {
    size_t event;  // index in g_recorded
    int id;
    int param;
    cTaskRequest request;
};

// A copy of the cTipInfo of EV_SHOW_TIP, with its texts (the description only points at them).
struct RecordedTip {
    size_t event;
    int param;
    cTipInfo info;
    std::wstring text;
    std::wstring title;
    std::wstring label;
};

// The listener. It must come after RecordingListener and before any listener that hands the post to
// the cartridges (a HUD answering inside the delivery records events of its own first); the
// cSceneHarness adds it so.
void ScenePayloadListener(int id, void* data, int param);
// Adds ScenePayloadListener and forgets earlier copies.
void AddScenePayloadListener();

// The copies of the events still recorded, in delivery order.
std::vector<RecordedTaskRequest> TaskRequests();
// Only those of one event id.
std::vector<RecordedTaskRequest> TaskRequests(int id);
std::vector<RecordedTip> Tips();
void ClearScenePayloads();

// ---------------------------------------------------------------------------------------------
// ExpectInOrder({{EV_A}, {EV_B, ANY, 3}, {EV_C, &thing, ANY}}): each event is recorded after the one
// before it (data and value as given, ANY matching everything). Events in between are allowed.
struct AnyMatch {};
inline constexpr AnyMatch ANY{};

struct DataMatch {
    DataMatch() = default;
    DataMatch(AnyMatch) {}
    DataMatch(std::nullptr_t) : any(false) {}
    DataMatch(const void* p) : any(false), data(p) {}
    bool any = true;
    const void* data = nullptr;
};

struct ValueMatch {
    ValueMatch() = default;
    ValueMatch(AnyMatch) {}
    ValueMatch(int v) : any(false), value(v) {}
    bool any = true;
    int value = 0;
};

struct ExpectedEvent {
    int id;
    DataMatch data{};
    ValueMatch value{};
};

// Searches g_recorded from index `from`; on success the index of the last match is in *last. The
// span form takes a trace kept in a table.
::testing::AssertionResult RecordedInOrder(std::span<const ExpectedEvent> events, size_t from = 0,
                                           size_t* last = nullptr);
::testing::AssertionResult RecordedInOrder(std::initializer_list<ExpectedEvent> events, size_t from = 0,
                                           size_t* last = nullptr);
// A failure at the caller's line names the first event not found and the last recorded ids. The
// caller's place comes from the compilers' builtins: clang 14 has no std::source_location.
void ExpectInOrder(std::span<const ExpectedEvent> events, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE());
void ExpectInOrder(std::initializer_list<ExpectedEvent> events, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE());
// The last `count` recorded events as "id(value)", for failure messages.
std::string LastRecorded(size_t count = 16);

}  // namespace twtest

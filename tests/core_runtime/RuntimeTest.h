#pragma once
// Shared set-up of the runtime tests: a stopped clock that only moves when a test steps it, the log
// redirected into a folder of the test's own, and a recorder of every event the queue delivers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "platform/crt.h"
#include "platform/wintime.h"

struct RecordedEvent {
    int id;
    void* data;
    int param;
    bool operator==(const RecordedEvent& o) const { return id == o.id && data == o.data && param == o.param; }
};

inline void PrintTo(const RecordedEvent& e, std::ostream* os) {
    *os << "{" << e.id << ", " << e.data << ", " << e.param << "}";
}

// Everything the queue delivered, and an optional hook that runs inside each delivery.
inline std::vector<RecordedEvent> g_recorded;
inline std::function<void(int, void*, int)> g_onEvent;

inline void RecordingListener(int id, void* data, int param) {
    g_recorded.push_back(RecordedEvent{id, data, param});
    if (g_onEvent) g_onEvent(id, data, param);
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetManualClock(true);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = std::filesystem::path(TW_TEST_HOME) / "core_runtime" / name;
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_logPath = (m_dir / "WENDLOW-log.txt").string();
        g_logger.SetPath(platform::Utf8ToWide(m_logPath).c_str());
        g_recorded.clear();
        g_onEvent = nullptr;
        g_eventQueue.AddListener(&RecordingListener);
        // Start every test with a queue timer that has just stepped.
        g_eventQueue.GetTimer().Reset();
    }

    void TearDown() override { g_onEvent = nullptr; }

    // One frame of the queue and the clock: time passes, then the delayed events are advanced.
    void Frame(double seconds) {
        platform::AdvanceClock(seconds);
        g_eventQueue.Update();
        g_eventQueue.ClearFrameEvents();
    }

    std::vector<int> RecordedIds() const {
        std::vector<int> ids;
        for (const RecordedEvent& e : g_recorded) ids.push_back(e.id);
        return ids;
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring WPath(const std::string& name) const { return platform::Utf8ToWide(Path(name)); }

    // The log's lines without their CR LF ends.
    std::vector<std::string> LogLines() const {
        std::ifstream in(m_logPath, std::ios::binary);
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < log.size()) {
            size_t end = log.find("\r\n", pos);
            if (end == std::string::npos) {
                lines.push_back(log.substr(pos));
                break;
            }
            lines.push_back(log.substr(pos, end - pos));
            pos = end + 2;
        }
        return lines;
    }
    int ErrorsFrom(const std::string& module) const {
        int count = 0;
        for (const std::string& line : LogLines())
            if (line.rfind("--->Error in file: ", 0) == 0 && line.find(module) != std::string::npos) ++count;
        return count;
    }

    std::filesystem::path m_dir;
    std::string m_logPath;
};

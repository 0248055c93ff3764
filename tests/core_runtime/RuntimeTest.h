#pragma once
// Shared set-up of the runtime tests: a stopped clock that only moves when a test steps it, the log
// redirected into a folder of the test's own, and a recorder of every event the queue delivers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "engine/framework/cEventQueue.h"
#include "platform/crt.h"
#include "platform/wintime.h"

using twtest::g_onEvent;
using twtest::g_recorded;
using twtest::RecordedEvent;
using twtest::RecordingListener;

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        platform::SetManualClock(true);
        m_dir = twtest::FreshTestFolder("core_runtime");
        m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
        g_eventQueue.AddListener(&RecordingListener);
    }

    void TearDown() override { twtest::ResetProcessState(); }

    // One frame of the queue and the clock: time passes, then the delayed events are advanced.
    void Frame(double seconds) {
        platform::AdvanceClock(seconds);
        g_eventQueue.Update();
        g_eventQueue.ClearFrameEvents();
    }

    std::vector<int> RecordedIds() const { return twtest::RecordedIds(); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring WPath(const std::string& name) const { return platform::Utf8ToWide(Path(name)); }

    // The log's lines without their CR LF ends.
    std::vector<std::string> LogLines() const { return twtest::ReadLogLines(m_logPath); }
    int ErrorsFrom(const std::string& module) const { return twtest::CountErrorReports(LogLines(), module); }

    std::filesystem::path m_dir;
    std::string m_logPath;
};

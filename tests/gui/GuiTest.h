#pragma once
// Shared set-up of the GUI tests: a stopped clock that moves only when a test steps it, the log in a
// folder of the test's own, a recorder of every event the queue delivers (with an optional hook run
// inside each delivery), and menus that are deleted again at the end of each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "platform/crt.h"
#include "platform/wintime.h"

namespace guitest {

using twtest::g_onEvent;
using twtest::g_recorded;
using twtest::RecordedEvent;

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        platform::SetManualClock(true);
        m_dir = twtest::FreshTestFolder("gui");
        m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
        g_eventQueue.AddListener(&twtest::RecordingListener);
        gui = cGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
    }

    // The menus go with the GUI manager, which the reset destroys and the next test builds afresh.
    void TearDown() override { twtest::ResetProcessState(); }

    cGUIMenu* Menu(int id) { return gui->AddMenu(id); }

    // One frame of time and the GUI update.
    void Frame(double seconds = 0.01) {
        platform::AdvanceClock(seconds);
        gui->Update();
        g_eventQueue.ClearFrameEvents();
    }

    std::vector<int> Ids() const { return twtest::RecordedIds(); }
    int Count(int id) const { return twtest::RecordedCount(id); }

    std::vector<std::string> LogLines() const { return twtest::ReadLogLines(m_logPath); }
    // Reports "--->Error in file: module, on line:line" in the log.
    int Errors(const std::string& module, int line) const {
        return twtest::CountErrorReportsAt(LogLines(), module, line);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring WPath(const std::string& name) const { return platform::Utf8ToWide(Path(name)); }

    cGUIManager* gui = nullptr;
    std::filesystem::path m_dir;
    std::string m_logPath;
};

}  // namespace guitest

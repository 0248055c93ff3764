#pragma once
// Shared set-up of the GUI tests: a stopped clock that moves only when a test steps it, the log in a
// folder of the test's own, a recorder of every event the queue delivers (with an optional hook run
// inside each delivery), and menus that are deleted again at the end of each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "platform/crt.h"
#include "platform/wintime.h"

namespace guitest {

struct Event {
    int id;
    void* data;
    int param;
    bool operator==(const Event& o) const { return id == o.id && data == o.data && param == o.param; }
};

inline void PrintTo(const Event& e, std::ostream* os) { *os << "{" << e.id << ", " << e.data << ", " << e.param << "}"; }

inline std::vector<Event> g_events;
inline std::function<void(int, void*, int)> g_onEvent;

inline void Listener(int id, void* data, int param) {
    g_events.push_back(Event{id, data, param});
    if (g_onEvent) g_onEvent(id, data, param);
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetManualClock(true);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = std::filesystem::path(TW_TEST_HOME) / "gui" / name;
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_logPath = (m_dir / "WENDLOW-log.txt").string();
        g_logger.SetPath(platform::Utf8ToWide(m_logPath).c_str());
        g_events.clear();
        g_onEvent = nullptr;
        g_eventQueue.AddListener(&Listener);
        g_eventQueue.GetTimer().Reset();
        gui = cGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
    }

    void TearDown() override {
        g_onEvent = nullptr;
        if (cGUIManager* manager = cGUIManager::InstanceIfExists()) {
            manager->HideAllMenus();
            for (int id : m_menuIds) manager->DeleteMenu(id);
            manager->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
        }
        cGUIManager::ClearInputTagFilter();
        g_eventQueue.ClearFrameEvents();
    }

    cGUIMenu* Menu(int id) {
        m_menuIds.push_back(id);
        return gui->AddMenu(id);
    }

    // One frame of time and the GUI update.
    void Frame(double seconds = 0.01) {
        platform::AdvanceClock(seconds);
        gui->Update();
        g_eventQueue.ClearFrameEvents();
    }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Event& e : g_events) ids.push_back(e.id);
        return ids;
    }
    int Count(int id) const {
        int n = 0;
        for (const Event& e : g_events) n += e.id == id;
        return n;
    }

    std::vector<std::string> LogLines() const {
        std::ifstream in(m_logPath, std::ios::binary);
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < log.size()) {
            size_t end = log.find("\r\n", pos);
            if (end == std::string::npos) end = log.size();
            lines.push_back(log.substr(pos, end - pos));
            pos = end + 2;
        }
        return lines;
    }
    // Reports "--->Error in file: module, on line:line" in the log.
    int Errors(const std::string& module, int line) const {
        const std::string text = "--->Error in file: " + module + ", on line:" + std::to_string(line);
        int n = 0;
        for (const std::string& l : LogLines()) n += l == text;
        return n;
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring WPath(const std::string& name) const { return platform::Utf8ToWide(Path(name)); }

    cGUIManager* gui = nullptr;
    std::vector<int> m_menuIds;
    std::filesystem::path m_dir;
    std::string m_logPath;
};

}  // namespace guitest

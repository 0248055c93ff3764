#pragma once
// Shared set-up of the play-core tests: a process as it was at start, the stopped clock, the log in
// a folder of the test's own, the event recorder, the real GUI manager for the scene menus, and a
// small hidden-object level that turns hint requests into the hint routine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObjectCartridge.h"
#include "platform/crt.h"
#include "platform/wintime.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"

namespace playtest {

// A level with nothing of its own: the table is set by the test, and a hint request runs the
// routine in the mode the test chose, as the scenes do.
class TestLevel : public cHiddenObjectCartridge {
public:
    static constexpr int CART_ID = 909001;

    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int id, void* data, int value) override {
        if (id == EV_HINT_REQUEST) OnHintEvent(hintMode, data, value);
    }

    // Entry 0 is the main scene; the view points of close-ups 1.. follow.
    void SetScenes(const std::vector<int>& menus, const std::vector<D3DXVECTOR2>& viewPoints) {
        m_sceneCount = (int)menus.size();
        for (size_t i = 0; i < menus.size(); ++i) m_sceneMenus[i] = menus[i];
        for (size_t i = 0; i < viewPoints.size(); ++i) m_viewPoints[i + 1] = viewPoints[i];
    }
    void SetSceneCount(int count) { m_sceneCount = count; }

    int hintMode = EV_HINT_ANY;
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        platform::SetManualClock(true);
        m_dir = twtest::FreshTestFolder("play");
        m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
        g_eventQueue.AddListener(&twtest::RecordingListener);
        gui = cGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
    }

    void TearDown() override { twtest::ResetProcessState(); }

    // An image of 0.1 x 0.1 in the menu (made on first use), its top-left corner at the point.
    cImage* Image(int menuId, int id, D3DXVECTOR2 position = D3DXVECTOR2(0.0f, 0.0f)) {
        if (!gui->GetMenu(menuId)) gui->AddMenu(menuId);
        cImage* image = gui->AddImage(menuId);
        image->Init(1, id, nullptr, position, D3DXVECTOR2(0.1f, 0.1f));
        return image;
    }

    // Registers one main object per id in the group, each with an image of its own in the menu.
    void AddObjects(cHiddenObjectManager& manager, int menuId, int group, const std::vector<int>& ids) {
        for (int id : ids) manager.AddObject(-1, group, Image(menuId, id), nullptr, nullptr);
    }

    static std::vector<int> Ids(const std::vector<cHiddenObject*>& list) {
        std::vector<int> ids;
        for (cHiddenObject* o : list) ids.push_back(o->GetId());
        return ids;
    }

    std::vector<std::string> LogLines() const { return twtest::ReadLogLines(m_logPath); }
    int Errors(const std::string& module, int line) const {
        return twtest::CountErrorReportsAt(LogLines(), module, line);
    }
    int AllErrors() const { return twtest::CountErrorReports(LogLines()); }

    cGUIManager* gui = nullptr;
    std::filesystem::path m_dir;
    std::string m_logPath;
};

}  // namespace playtest

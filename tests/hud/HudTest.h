#pragma once
// Shared set-up of the HUD tests: the screen tests' set-up, a current survivor profile in chapter 0,
// the empty input-blocking menus the main menu would build, the HUD registered (which builds its
// menus) and a test level registered after it that answers the HUD as the chapter levels do.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "game/hud/cUICartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/wintime.h"
#include "support/CartridgeRouting.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"
#include "support/cSoundSpy.h"

namespace hudtest {

// A level as the chapters write them, reduced to what the HUD expects back: it records what reaches
// it and answers a flight's arrival, a skipped puzzle and the end screens' events.
class TestLevel : public iCartridge {
public:
    static constexpr int CART_ID = 909101;

    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int id, void* data, int value) override {
        if (id == twtest::ROUTING_PROBE_EVENT) return;
        received.push_back(id);
        values.push_back(value);
        // The arrival carries the flight's animator; the level answers with the slot it moved.
        if (id == EV_OBJECT_ARRIVED && answerArrivals) {
            auto* animator = static_cast<cGUIAnimator*>(data);
            g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, animator ? animator->GetTarget() : nullptr, -1);
        }
        if (id == EV_PUZZLE_SKIPPED && answerSkips) g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, stageGame);
    }

    // The set-up posts of a level's Activate, in their order.
    void PostSetUp(int panelVariant, int hudMode, int backTag, int game) {
        stageGame = game;
        g_eventQueue.PostEvent(EV_HUD_PANEL_SETUP, nullptr, panelVariant);
        g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, hudMode);
        if (backTag >= 0) g_eventQueue.PostEvent(EV_BACK_BUTTON_ON, nullptr, backTag);
        else g_eventQueue.PostEvent(EV_BACK_BUTTON_OFF, nullptr, -1);
        g_eventQueue.PostEvent(EV_TASK_PANEL_CLEAR, nullptr, -1);
        g_eventQueue.PostEvent(EV_STAGE_STARTED, nullptr, game);
    }

    int Received(int id) const {
        int n = 0;
        for (int r : received) n += r == id;
        return n;
    }

    std::vector<int> received;
    std::vector<int> values;  // the value of each received event
    bool answerArrivals = true;
    bool answerSkips = true;
    int stageGame = 1;
};

class HudTest : public twtest::cScreenTest {
protected:
    HudTest() : cScreenTest("hud") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(CreateProfile());
        AddInputBlockers();

        BeforeHud();
        hud = std::make_unique<cUICartridge>();
        hud->Register(CART_UI);
        level = std::make_unique<TestLevel>();
        level->Register(TestLevel::CART_ID);
    }

    // Runs in SetUp just before the HUD registers (and builds its menus): a test that draws opens
    // its screen and makes the fonts here, so that the menus find them.
    virtual void BeforeHud() {}

    void TearDown() override {
        level.reset();
        hud.reset();
        cScreenTest::TearDown();
    }

    // Both cartridges active, as a chapter cartridge leaves them when a level starts.
    void ActivateHudAndLevel() {
        g_cartridgeManager.ActivateCartridge(CART_UI);
        g_cartridgeManager.ActivateCartridge(TestLevel::CART_ID);
    }

    // The component the menus build under that id, or, while they do not have it, a stand-in of the
    // kind (a picture, a text) of size (0.1, 0.1) at (0, 0), added to the menu (made when missing).
    // Tests of the cartridge itself use it so that they depend on the ids, not on every layout detail.
    iGUIComponent* Ensure(int menuId, int id, bool text = false) {
        if (!gui->GetMenu(menuId)) gui->AddMenu(menuId);
        if (iGUIComponent* existing = Component(menuId, id)) return existing;
        iGUIComponent* made = nullptr;
        if (text) {
            cText* t = gui->AddText(menuId);
            t->Init(1, id, nullptr, 0, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.1f, 0.1f), L"");
            made = t;
        } else {
            cImage* i = gui->AddImage(menuId);
            i->Init(1, id, nullptr, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.1f, 0.1f));
            made = i;
        }
        return made;
    }

    std::unique_ptr<cUICartridge> hud;
    std::unique_ptr<TestLevel> level;
};

}  // namespace hudtest

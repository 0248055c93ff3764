#pragma once
// Shared set-up of the shipyard tests: a process as at start, the stopped clock, the log in a folder
// of the test's own, the event recorder, events routed to the active cartridges as the framework
// does, the sound engine watched by a spy, a current survivor profile, the HUD registered (it makes
// MENU_FADER, as it does before the main menu registers the shipyard) and the shipyard registered
// under its id. The tests play the main menu's part by activating the shipyard and posting its
// events. Frame() runs one frame as the framework does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cShipyardCartridge.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/sound_device.h"
#include "platform/wintime.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

namespace shipyardtest {

// Posts reach the registered cartridges as the framework delivers them.
inline void RouteToCartridges(int id, void* data, int param) {
    if (param == PARAM_CHAR) return;
    if (param == PARAM_KEY_UP && id != EV_KEY_ESCAPE && id != EV_KEY_ENTER) return;
    g_cartridgeManager.DispatchEvent(id, data, param);
}

class ShipyardTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        platform::SetManualClock(true);
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        m_dir = twtest::FreshTestFolder("shipyard");
        m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
        g_eventQueue.AddListener(&twtest::RecordingListener);
        g_eventQueue.AddListener(&RouteToCartridges);
        gui = cGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
        sound = cSoundEngine::Instance();
        sound->Init(cSoundEngine::MODE_FMOD);
        spy = std::make_unique<twtest::cSoundSpy>();

        std::filesystem::create_directories(m_dir / "profiles");
        g_playerProfileDB.SetFolder((platform::Utf8ToWide((m_dir / "profiles").string()) + L"/").c_str());
        profile = g_playerProfileDB.CreateProfile(L"Tester");
        ASSERT_NE(profile, nullptr);
        profile->SetSurvivor();

        for (int id : {MENU_BLOCK_FOUND, MENU_BLOCK_HINT, MENU_BLOCK_ITEM}) gui->AddMenu(id);
        BeforeRegister();
        hud = std::make_unique<cUICartridge>();
        hud->Register(CART_UI);
        shipyard = std::make_unique<cShipyardCartridge>();
        shipyard->Register(CART_SHIPYARD);
    }

    // Runs in SetUp before the menus are built (a drawing test opens its screen here).
    virtual void BeforeRegister() {}

    void TearDown() override {
        spy.reset();
        shipyard.reset();
        hud.reset();
        twtest::ResetProcessState();
    }

    // Chapter c is current; every earlier chapter is complete with its boat built; in chapter c
    // the first `completed` games are done and `built` of their stages are built.
    void SetBoat(int c, int completed, int built) {
        profile->currentChapter = c;
        for (int k = 0; k < c; ++k) {
            for (int g = 0; g < profile->GetGameCount(k); ++g) profile->SetGameCompleted(k, g);
        }
        for (int g = 0; g < completed; ++g) profile->SetGameCompleted(c, g);
        profile->SetBoatProgress(c, StagesBefore(c) + built);
        profile->chapterProgress = c + 1;
    }
    int StagesBefore(int c) const {
        int sum = 0;
        for (int k = 0; k < c; ++k) sum += profile->GetGameCount(k);
        return sum;
    }

    // The main menu's part of opening the shipyard, then a few frames.
    void Enter(int frames = 2) {
        g_cartridgeManager.ActivateCartridge(CART_SHIPYARD);
        Frames(frames);
    }

    void Post(int id, int value = -1, void* data = nullptr) { g_eventQueue.PostEvent(id, data, value); }

    void Frame(double seconds = 0.01) {
        platform::AdvanceClock(seconds);
        g_particleClock.Update();
        g_levelClock.Update();
        g_animationClock.Update();
        g_cartridgeManager.UpdateActive();
        gui->Update();
        g_eventQueue.ClearFrameEvents();
    }
    void Frames(int n, double seconds = 0.01) {
        for (int i = 0; i < n; ++i) Frame(seconds);
    }
    // Frames of 0.01 s for about the given time.
    void Run(double seconds) { Frames(static_cast<int>(seconds * 100.0 + 0.5)); }

    iGUIComponent* Component(int menuId, int id) {
        cGUIMenu* menu = gui->GetMenu(menuId);
        return menu ? menu->GetComponent(id) : nullptr;
    }
    iGUIComponent* Part(int id) { return Component(MENU_SHIPYARD, id); }
    bool Shown(int id) {
        iGUIComponent* c = Part(id);
        return c && c->IsVisible();
    }
    cParticleEmitter* Emitter(int menuId, int id) {
        return iGUIComponent::AsParticleEmitter(Component(menuId, id));
    }

    int Count(int id) const { return twtest::RecordedCount(id); }
    int CountWith(int id, int value) const { return twtest::RecordedCountWithParam(id, value); }
    std::vector<std::string> LogLines() const { return twtest::ReadLogLines(m_logPath); }

    cGUIManager* gui = nullptr;
    cSoundEngine* sound = nullptr;
    std::unique_ptr<twtest::cSoundSpy> spy;
    cPlayerProfile* profile = nullptr;
    std::unique_ptr<cUICartridge> hud;
    std::unique_ptr<cShipyardCartridge> shipyard;
    std::filesystem::path m_dir;
    std::string m_logPath;
};

}  // namespace shipyardtest

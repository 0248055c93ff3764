#pragma once
// Shared set-up of the tests of the front end's full-screen shows (the credits, the ending): a
// process as at start, the stopped clock, the log in a folder of the test's own, the event recorder,
// posts routed to the active cartridges as the framework routes them, the sound engine (silent
// output, music profiles defined) watched by a spy, and the two black overlays the shows fade
// (the HUD's MENU_FADER, the splash's MENU_FRONT_FADER) as plain full-screen sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cTimer.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "engine/sound/soundRegistrations.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "hud/HudEventRouting.h"
#include "platform/sound_device.h"
#include "platform/wintime.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

namespace screentest {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        m_seconds = 0.0;
        platform::SetManualClock(true);
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        m_dir = twtest::FreshTestFolder("frontend");
        m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
        g_eventQueue.AddListener(&twtest::RecordingListener);
        // Posts reach the active cartridges as the framework's listener delivers them.
        g_eventQueue.AddListener(&hudtest::RouteToCartridges);
        gui = cGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
        sound = cSoundEngine::Instance();
        sound->Init(cSoundEngine::MODE_FMOD);
        DefineMusicProfiles(*sound);
        spy = std::make_unique<twtest::cSoundSpy>();
        BeforeFaders();
        for (int id : {MENU_FADER, MENU_FRONT_FADER}) {
            gui->AddMenu(id);
            cImage* sheet = gui->AddImage(id);
            sheet->Init(0, 0, &g_nullTexture, GetScreenOriginWorld(), GetScreenWorldSize());
            sheet->SetColor(0.0f, 0.0f, 0.0f);
        }
    }

    // Runs in SetUp before the overlays are made: a test that draws opens its screen here.
    virtual void BeforeFaders() {}

    void TearDown() override {
        spy.reset();
        twtest::ResetProcessState();
    }

    // One frame of the given time: the clock, the game clocks, the active cartridges, the GUI (whose
    // update also delivers the delayed events).
    void Frame(double seconds = 0.01) {
        platform::AdvanceClock(seconds);
        m_seconds += seconds;
        g_particleClock.Update();
        g_levelClock.Update();
        g_animationClock.Update();
        g_cartridgeManager.UpdateActive();
        gui->Update();
        g_eventQueue.ClearFrameEvents();
    }
    // Frames until the time has passed.
    void RunFor(double seconds, double frame = 0.01) {
        const double end = m_seconds + seconds - frame / 2.0;
        while (m_seconds < end) Frame(frame);
    }
    // Frames until the event has been posted `count` times in all, at most `limit` seconds; the
    // time of the test's clock then, or -1.
    double RunUntil(int id, double limit, int count = 1, double frame = 0.01) {
        const double end = m_seconds + limit;
        while (m_seconds < end) {
            Frame(frame);
            if (Count(id) >= count) return m_seconds;
        }
        return -1.0;
    }

    void Click() { g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1); }
    void Escape() { g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP); }

    iGUIComponent* Component(int menuId, int id) {
        cGUIMenu* menu = gui->GetMenu(menuId);
        return menu ? menu->GetComponent(id) : nullptr;
    }
    float Alpha(int menuId, int id) {
        iGUIComponent* c = Component(menuId, id);
        return c ? c->GetAlpha() : -1.0f;
    }

    int Count(int id) const { return twtest::RecordedCount(id); }
    std::vector<std::string> LogLines() const { return twtest::ReadLogLines(m_logPath); }

    cGUIManager* gui = nullptr;
    cSoundEngine* sound = nullptr;
    std::unique_ptr<twtest::cSoundSpy> spy;
    std::filesystem::path m_dir;
    std::string m_logPath;
    double m_seconds = 0.0;  // the test clock since SetUp
};

}  // namespace screentest

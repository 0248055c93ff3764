#pragma once
// Shared set-up of the tests of the main menu's parts (its menus, its item definitions, its button
// and key sounds): a process as at start, the stopped clock, the log in a folder of the test's own,
// the event recorder, the GUI manager and the sound engine (silent output) watched by a spy.
// Tests that draw open a headless screen with real pictures written into the test's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cTimer.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "platform/sound_device.h"
#include "platform/wintime.h"
#include "support/GameDataFixtures.h"
#include "support/HeadlessScreen.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

namespace mainmenutest {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        platform::SetManualClock(true);
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        m_dir = twtest::FreshTestFolder("mainmenu");
        m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
        g_eventQueue.AddListener(&twtest::RecordingListener);
        gui = cGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
        sound = cSoundEngine::Instance();
        sound->Init(cSoundEngine::MODE_FMOD);
        spy = std::make_unique<twtest::cSoundSpy>();
    }

    void TearDown() override {
        spy.reset();
        if (m_pictures) m_pictures->ReleaseAll();
        m_pictures.reset();
        m_screen.Close();
        twtest::ResetProcessState();
    }

    // A headless screen, the working folder in the test's folder (the game reads "data/..." from
    // there; the reset goes back) and each picture written there as a plain colour and loaded.
    struct Picture {
        const wchar_t* path;
        int width;
        int height;
        uint32_t argb;
    };
    void OpenScreenWithPictures(const std::vector<Picture>& pictures) {
        ASSERT_TRUE(m_screen.Open());
        std::filesystem::current_path(m_dir);
        m_pictures = std::make_unique<cTextureList>();
        for (const Picture& p : pictures) {
            const std::filesystem::path file = m_dir / std::filesystem::path(p.path);
            std::filesystem::create_directories(file.parent_path());
            const std::vector<uint8_t> png = twtest::SolidPng(p.width, p.height, p.argb);
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            ASSERT_TRUE(m_pictures->Load(p.path, cTexture::FORMAT_A8R8G8B8));
        }
    }

    // One frame of the given time: the clock, the animation clock, the GUI (animators, delayed events).
    void Frame(double seconds = 0.01) {
        platform::AdvanceClock(seconds);
        g_animationClock.Update();
        gui->Update();
        g_eventQueue.ClearFrameEvents();
    }

    iGUIComponent* Component(int menuId, int id) {
        cGUIMenu* menu = gui->GetMenu(menuId);
        return menu ? menu->GetComponent(id) : nullptr;
    }

    int Errors(const std::string& module, int line) const {
        return twtest::CountErrorReportsAt(twtest::ReadLogLines(m_logPath), module, line);
    }

    cGUIManager* gui = nullptr;
    cSoundEngine* sound = nullptr;
    std::unique_ptr<twtest::cSoundSpy> spy;
    twtest::cHeadlessScreen m_screen;
    std::unique_ptr<cTextureList> m_pictures;
    std::filesystem::path m_dir;
    std::string m_logPath;
};

}  // namespace mainmenutest

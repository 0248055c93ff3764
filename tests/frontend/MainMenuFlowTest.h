#pragma once
// Set-up of the tests of the main menu cartridge itself: the screen tests' set-up with posts
// routed to the active cartridges, the profiles in the test's folder, the front fader the splash
// leaves behind, and a main menu registered as the framework registers it (its Load runs, which
// builds the menus and registers the HUD and the shipyard). A test activates it when it needs the
// main screen, and may put a chapter cartridge of its own into a row of the chapter table.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/iCartridge.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/frontend/chapterTable.h"
#include "support/cScreenTest.h"

namespace mainmenutest {

// A chapter cartridge that counts what the main menu does to it.
class TestChapter : public iCartridge {
public:
    TestChapter() { ++constructed; }
    ~TestChapter() override { ++destroyed; }
    void Load() override { ++loads; }
    void Activate() override { ++activations; }
    void Deactivate() override { ++deactivations; }
    void Update() override {}
    void OnEvent(int, void*, int) override {}
    void Unload() override { ++unloads; }

    static iCartridge* Create() { return new TestChapter; }
    static void ResetCounts() { constructed = destroyed = loads = activations = deactivations = unloads = 0; }
    static inline int constructed = 0, destroyed = 0, loads = 0, activations = 0, deactivations = 0, unloads = 0;
};

class MainMenuFlowTest : public twtest::cScreenTest {
protected:
    MainMenuFlowTest() : cScreenTest("mainmenuflow", true) {}

    void SetUp() override {
        cScreenTest::SetUp();
        m_savedChapters = ChapterTable();
        TestChapter::ResetCounts();
        // The splash builds the front fader in its Load and leaves it when it goes.
        {
            cSplashCartridge splash;
            splash.Register(CART_SPLASH);
            splash.Unregister();
        }
        BeforeMainMenuLoads();
        menu = std::make_unique<cMainMenuCartridge>();
        menu->Register(CART_MAIN_MENU);
    }

    // Runs in SetUp right before the main menu is registered: a test that watches its Load sets up here.
    virtual void BeforeMainMenuLoads() {}

    void TearDown() override {
        if (menu) {
            if (g_cartridgeManager.FindCartridge(CART_MAIN_MENU)) menu->Unregister();
            menu.reset();
        }
        ChapterTable() = m_savedChapters;
        cScreenTest::TearDown();
    }

    // The chapter of that index is made by TestChapter::Create.
    void UseTestChapter(int index) { ChapterTable()[static_cast<size_t>(index)].create = &TestChapter::Create; }

    void Activate() { g_cartridgeManager.ActivateCartridge(CART_MAIN_MENU); }

    std::unique_ptr<cMainMenuCartridge> menu;

private:
    std::array<ChapterEntry, CHAPTER_COUNT> m_savedChapters{};
};

}  // namespace mainmenutest

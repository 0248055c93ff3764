// The process reset every fixture runs: what a test leaves behind is gone afterwards, and the engine
// starts again as at the program's start.
#include <string>

#include "GuiTest.h"
#include "engine/core/cInterpolator.h"
#include "engine/core/cLogger.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/framework.h"
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/resourceManager.h"
#include "engine/sound/cSoundEngine.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "support/HeadlessScreen.h"

using namespace guitest;

namespace {

// A cartridge that only counts its unloads, so the reset's unload of every registered cartridge
// can be observed.
class cCountingCartridge : public iCartridge {
public:
    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int, void*, int) override {}
    void Unload() override { ++unloads; }
    int unloads = 0;
};

class ProcessReset : public GuiTest {};

// Before the reset, the test leaves behind a shown menu, a waiting event, an open window, the
// sound engine, an active cartridge, a catalogue item, a profile, a running interpolator that is
// never released, and a paused and sped-up level clock.
TEST_F(ProcessReset, TakesDownWhatATestLeftBehindAndTheEngineStartsAfresh) {
    Menu(10);
    gui->ShowMenu(10, false, false);
    g_eventQueue.PostEvent(92, nullptr, -1, 0.5f);
    twtest::cHeadlessScreen screen;
    ASSERT_TRUE(screen.Open());
    const HWND window = screen.GetWindow();
    cSoundEngine::Instance();
    cCountingCartridge cartridge;
    cartridge.Register(4242);
    g_cartridgeManager.ActivateCartridge(4242);
    g_inventoryCatalogue.Add(5, {0.1f, 0.1f}, -1, L"rope.png", L"rope", 0, -1, {0.0f, 0.0f});
    g_playerProfileDB.SetFolder((platform::Utf8ToWide(m_dir.string()) + L"/").c_str());
    ASSERT_NE(g_playerProfileDB.CreateProfile(L"Ann"), nullptr);
    // The interpolator posts 93 when it completes. It stays alive across the reset, so the test
    // checks below that the reset stops that post.
    auto* leaked = new cInterpolator();
    leaked->Start({0.0f, 0.0f}, {1.0f, 1.0f}, 0.5f, EASE_LINEAR, 93);
    g_levelClock.SetPaused(true);
    g_levelClock.SetSpeed(3.0f);

    twtest::ResetProcessState();

    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(cDirect3D9Graphics::HasInstance());
    EXPECT_FALSE(resourceManager::HasInstance());
    EXPECT_FALSE(cSoundEngine::HasInstance());
    EXPECT_FALSE(cGUIManager::HasInstance());
    EXPECT_FALSE(cGUIManager::IsDestroyed());
    EXPECT_EQ(cartridge.unloads, 1);
    EXPECT_FALSE(cartridge.IsActive());
    EXPECT_EQ(g_cartridgeManager.GetCount(), 0u);
    EXPECT_EQ(g_eventQueue.GetDelayedEventCount(), 0u);
    EXPECT_TRUE(g_inventoryCatalogue.IsEmpty());
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 0);
    EXPECT_EQ(g_playerProfileDB.GetCurrentProfile(), nullptr);
    EXPECT_FALSE(g_levelClock.IsPaused());
    EXPECT_FLOAT_EQ(g_levelClock.GetSpeed(), 1.0f);
    EXPECT_FALSE(platform::IsManualClock());
    // The logger's path equals that of a default-built cLogger, that is, its starting value.
    EXPECT_STREQ(g_logger.GetPath(), cLogger().GetPath());

    // A new GUI manager without menus; neither the waiting event nor the leaked interpolator's
    // completion ever arrives.
    platform::SetManualClock(true);
    // The recording listener is added after the reset, so any post from the old state would show
    // up in g_recorded.
    g_eventQueue.AddListener(&twtest::RecordingListener);
    cGUIManager* fresh = cGUIManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetMenuCount(), 0);
    EXPECT_EQ(fresh->GetShownCount(), 0);
    // 100 frames of 0.01 s come to one second, longer than the 0.5 s delay of event 92 and the 0.5
    // s run of the interpolator.
    for (int frame = 0; frame < 100; ++frame) {
        platform::AdvanceClock(0.01);
        fresh->Update();
        g_eventQueue.ClearFrameEvents();
    }
    EXPECT_TRUE(g_recorded.empty());
    // Released only now, after the test has shown that its completion post never came.
    delete leaked;
}

}  // namespace

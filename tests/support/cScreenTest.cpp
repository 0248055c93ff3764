/*
 * Gives screen tests a fresh process per test. SetUp resets global state, switches to a manually
 * advanced clock, restarts the game clocks on it, sends the log and files to a fresh folder, and
 * installs the event recorder and optionally cartridge routing. Frame advances that clock and runs
 * the cartridges and GUI, and the helpers build profiles, pictures and menu queries on the set-up
 * state. TearDown releases what the fixture owns, then resets the process again.
 */
#include "support/cScreenTest.h"

#include <algorithm>
#include <set>

#include "engine/core/cTimer.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/sound_device.h"
#include "platform/wintime.h"
#include "support/CartridgeRouting.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"

namespace twtest {

void cScreenTest::SetUp() {
    ResetProcessState();
    m_seconds = 0.0;
    profile = nullptr;
    // The manual clock must be on before the game clocks restart below, or their first frame would
    // count real elapsed time.
    platform::SetManualClock(true);
    // The reset restarted the game clocks on the real counter; restart them on the stopped one so
    // the first frame counts only its own step.
    g_levelClock.Reset();
    g_particleClock.Reset();
    g_animationClock.Reset();
    // Sound output only advances when a test pumps it, as the scene harness does each frame.
    platform::SetSoundOutput(platform::SoundOutput::Pumped);
    m_dir = FreshTestFolder(m_folder);
    m_logPath = RedirectLog(m_dir / "WENDLOW-log.txt");
    g_eventQueue.AddListener(&RecordingListener);
    if (m_routeToCartridges) g_eventQueue.AddListener(&RouteToCartridges);
    gui = cGUIManager::Instance();
    // On failure SetUp returns here, leaving `sound` and `spy` unset.
    ASSERT_NE(gui, nullptr);
    sound = cSoundEngine::Instance();
    sound->Init(cSoundEngine::MODE_FMOD);
    spy = std::make_unique<cSoundSpy>();
}

void cScreenTest::TearDown() {
    // Pictures are released before the screen they were loaded on closes.
    if (m_pictures) m_pictures->ReleaseAll();
    m_pictures.reset();
    m_screen.Close();
    spy.reset();
    ResetProcessState();
}

void cScreenTest::Frame(double seconds) {
    platform::AdvanceClock(seconds);
    m_seconds += seconds;
    g_particleClock.Update();
    g_levelClock.Update();
    g_animationClock.Update();
    g_cartridgeManager.UpdateActive();
    gui->Update();
    // Per-frame events are cleared last, after the GUI update that delivers the delayed events.
    g_eventQueue.ClearFrameEvents();
}

void cScreenTest::Frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) Frame(seconds);
}

void cScreenTest::CreateProfile() {
    std::filesystem::create_directories(m_dir / "profiles");
    g_playerProfileDB.SetFolder((platform::Utf8ToWide((m_dir / "profiles").string()) + L"/").c_str());
    profile = g_playerProfileDB.CreateProfile(L"Tester");
    ASSERT_NE(profile, nullptr);
}

void cScreenTest::AddInputBlockers() {
    for (int id : {MENU_BLOCK_FOUND, MENU_BLOCK_HINT, MENU_BLOCK_ITEM}) gui->AddMenu(id);
}

void cScreenTest::OpenScreen() {
    ASSERT_TRUE(m_screen.Open());
    std::filesystem::current_path(m_dir);
}

void cScreenTest::LoadSolidPicture(const std::wstring& path, int width, int height, uint32_t argb, int format) {
    if (!m_pictures) m_pictures = std::make_unique<cTextureList>();
    ASSERT_TRUE(WriteSolidPng(m_dir / std::filesystem::path(path), width, height, argb));
    ASSERT_TRUE(m_pictures->Load(path.c_str(), format));
}

void cScreenTest::LoadSolidPictures(const std::vector<SolidPicture>& pictures) {
    for (const SolidPicture& p : pictures) ASSERT_NO_FATAL_FAILURE(LoadSolidPicture(p.path, p.width, p.height, p.argb));
}

void cScreenTest::OpenScreenWithPictures(const std::vector<SolidPicture>& pictures) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    LoadSolidPictures(pictures);
}

std::string cScreenTest::SaveFrame(const char* name) {
    const std::string path = (m_dir / name).string();
    EXPECT_TRUE(m_screen.SaveFrame(path));
    return path;
}

iGUIComponent* cScreenTest::Component(int menuId, int id) const {
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    return menu ? menu->GetComponent(id) : nullptr;
}

// Example: component ids 1, 2, 1, 1 give {1}. The second 1 fails to insert into `seen` and is
// added; the third also fails, but the find keeps it from appearing twice.
std::vector<int> cScreenTest::RepeatedIds(int menuId) const {
    std::vector<int> repeated;
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    if (!menu) return repeated;
    std::set<int> seen;
    for (int i = 0; i < menu->GetComponentCount(); ++i) {
        const int id = menu->GetComponentAt(i)->GetId();
        if (!seen.insert(id).second && std::find(repeated.begin(), repeated.end(), id) == repeated.end())
            repeated.push_back(id);
    }
    return repeated;
}

int cScreenTest::Count(int id) const { return RecordedCount(id); }

std::vector<std::string> cScreenTest::LogLines() const { return ReadLogLines(m_logPath); }

// The log is read from disk again on each call, so reports written since the last call are
// counted.
int cScreenTest::Errors(const std::string& module, int line) const {
    return CountErrorReportsAt(LogLines(), module, line);
}

}  // namespace twtest

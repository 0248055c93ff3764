#include "support/ProcessReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cInterpolator.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cRoute.h"
#include "engine/core/cStringTable.h"
#include "engine/core/cTimedEvent.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/cText.h"
#include "engine/sound/cMusicProfile.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/crt.h"
#include "platform/d3d9_report.h"
#include "platform/d3d_internal_testing.h"
#include "platform/sound_ogg.h"
#include "platform/sound_device.h"
#include "platform/win32.h"
#include "platform/wintime.h"
#include "program/cFramework.h"
#include "program/tesselengine.h"
#include "support/TestSupport.h"

namespace twtest {
namespace {

std::optional<std::string> ReadEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void RestoreEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// What the process held before the first test: values the tests change in place, and the members
// of the interpolator and timed-event lists that belong to globals.
struct Start {
    std::vector<cInterpolator*> interpolators;
    std::vector<cTimedEvent*> timedEvents;
    std::wstring logPath;
    std::wstring appDataFolder;
    std::wstring settingsPath;
    std::wstring profileFolder;
    cSettingsBlock settings;
    bool appPaused, keepLevelClockPaused, levelClockPaused, clickDetectorEnabled, leftButtonDown;
    int mouseSkipFrames;
    Point2 mousePosition;
    float quickFadeTime, leaveFadeTime, storyEffectFactor, storyFastFactor;
    std::filesystem::path workingFolder;
    std::optional<std::string> home, dataHome, localePath;
    // The drivers a test may switch to make the window or the sound fail.
    std::optional<std::string> videoDriver, audioDriver;
};

Start TakeStart() {
    Start s;
    g_interpolators.ForEachConst([&](cInterpolator* i) { s.interpolators.push_back(i); });
    g_timedEvents.ForEachConst([&](cTimedEvent* e) { s.timedEvents.push_back(e); });
    s.logPath = g_logger.GetPath();
    s.appDataFolder = g_appDataFolder;
    s.settingsPath = g_settingsPath;
    s.profileFolder = g_playerProfileDB.GetFolder();
    s.settings = g_settingsBlock;
    s.appPaused = g_appPaused;
    s.keepLevelClockPaused = g_keepLevelClockPaused;
    s.levelClockPaused = g_levelClockPaused;
    s.clickDetectorEnabled = g_clickDetectorEnabled;
    s.leftButtonDown = g_leftButtonDown;
    s.mouseSkipFrames = g_mouseSkipFrames;
    s.mousePosition = g_mousePosition;
    s.quickFadeTime = g_quickFadeTime;
    s.leaveFadeTime = g_leaveFadeTime;
    s.storyEffectFactor = g_storyEffectFactor;
    s.storyFastFactor = g_storyFastFactor;
    std::error_code ignored;
    s.workingFolder = std::filesystem::current_path(ignored);
    s.home = ReadEnv("HOME");
    s.dataHome = ReadEnv("XDG_DATA_HOME");
    s.localePath = ReadEnv("LOCPATH");
    s.videoDriver = ReadEnv("SDL_VIDEODRIVER");
    s.audioDriver = ReadEnv("SDL_AUDIODRIVER");
    return s;
}

// Taken before the first test runs (the environment below), or at the first reset when a program
// calls it outside a test run.
Start& StartState() {
    static Start start = TakeStart();
    return start;
}

class StartEnvironment : public ::testing::Environment {
public:
    void SetUp() override { StartState(); }
    // The last test's leftovers (a device, windows, sound output) go before the program's globals do.
    void TearDown() override { ResetProcessState(); }
};

[[maybe_unused]] ::testing::Environment* const s_startEnvironment =
    ::testing::AddGlobalTestEnvironment(new StartEnvironment);

void ResetClock(cTimer& clock) {
    clock.Reset();
    clock.SetPaused(false);
    clock.SetSpeed(1.0f);
}

// Shut down in the game's order: what runs on the engine first, then the engine's parts, the
// device last but the windows.
void ShutDownEngine() {
    // Listeners of the last test must not hear what shutting down posts.
    g_eventQueue.Clear();
    g_cartridgeManager.Clear();
    cFramework::DestroyForRestart();
    cGUIManager::DestroyForRestart();
    cGUIManager::ClearInputTagFilter();
    cText::SetMeasureHook(nullptr);
    cSpriteRenderEngine::SetTextDrawHook(nullptr);
    cShapeEmitter::ForgetLastShapeFile();
    cSoundEngine::DestroyInstance();
    g_musicProfiles.clear();
    platform::SetSoundOutput(platform::SoundOutput::Device);
    if (resourceManager::HasInstance()) resourceManager::Instance()->ReleaseAll();
    resourceManager::DestroyInstance();
    cDirect3D9Graphics::DestroyInstance();
    platform::d3dtest::SetDirect3DCreateHook(nullptr);
    platform::SetWhiteDrawHook(nullptr);
    if (platform::d3dtest::IsRecording()) platform::d3dtest::StopRecording();
    g_gameWindow = nullptr;
    g_mainWindow = nullptr;
    platform::ResetWindowsForTest();
}

void ForgetGameData(const Start& start, bool keepDataRequests) {
    if (!keepDataRequests) {
        g_dataRequestLog.Disable();
        g_dataRequestLog.Clear();
    }
    g_pakFileManager.Clear();
    for (cStringTable* table : {&g_uiText, &g_settingsTable, &g_sceneNamesText, &g_dialogsText, &g_tasksText,
                                &g_itemNamesText, &g_multipleItemNamesText, &g_pauseQuestionsText})
        table->Clear();
    g_routeLibrary.Clear();
    // Profiles point at catalogue items: the store goes first.
    g_playerProfileDB.Clear();
    g_playerProfileDB.SetFolder(start.profileFolder.c_str());
    g_inventoryCatalogue.Clear();
    for (cTipInfo& tip : g_tipInfos) tip = cTipInfo();
}

// Interpolators and timed events that a test made and never destroyed would still be stepped (and
// post) in later tests; they leave the lists, their destructors then find nothing to remove.
void DropLeftoverSteppers(const Start& start) {
    g_interpolators.RemoveIf([&](cInterpolator* i) {
        return std::find(start.interpolators.begin(), start.interpolators.end(), i) == start.interpolators.end();
    });
    g_timedEvents.RemoveIf([&](cTimedEvent* e) {
        return std::find(start.timedEvents.begin(), start.timedEvents.end(), e) == start.timedEvents.end();
    });
}

void RestoreValues(const Start& start) {
    for (cTimer* clock : {&g_levelClock, &g_particleClock, &g_animationClock, &g_clickIntervalTimer, &g_idleTimer})
        ResetClock(*clock);
    SetAllTimersSpeed(1.0f);
    g_settingsBlock = start.settings;
    g_appPaused = start.appPaused;
    g_keepLevelClockPaused = start.keepLevelClockPaused;
    g_levelClockPaused = start.levelClockPaused;
    g_clickDetectorEnabled = start.clickDetectorEnabled;
    g_leftButtonDown = start.leftButtonDown;
    g_mouseSkipFrames = start.mouseSkipFrames;
    g_mousePosition = start.mousePosition;
    g_itemAtCursor = nullptr;
    g_quickFadeTime = start.quickFadeTime;
    g_leaveFadeTime = start.leaveFadeTime;
    g_storyEffectFactor = start.storyEffectFactor;
    g_storyFastFactor = start.storyFastFactor;
    g_appDataFolder = start.appDataFolder;
    g_settingsPath = start.settingsPath;
    g_logger.SetPath(start.logPath.c_str());
    std::error_code ignored;
    if (!start.workingFolder.empty()) std::filesystem::current_path(start.workingFolder, ignored);
    RestoreEnv("HOME", start.home);
    RestoreEnv("XDG_DATA_HOME", start.dataHome);
    RestoreEnv("LOCPATH", start.localePath);
    RestoreEnv("SDL_VIDEODRIVER", start.videoDriver);
    RestoreEnv("SDL_AUDIODRIVER", start.audioDriver);
    setlocale(LC_ALL, "C");
    platform::SetManualClock(false);
    platform::d3dtest::DrawIntoWindowOnSoftware(false);
    platform::d3dtest::OwnTrianglesOnSoftware(true);
    // What was decoded stays kept for the next script that turns keeping on.
    platform::d3dtest::KeepDecodedPictures(false);
    platform::snd::KeepDecodedSounds(false);
    srand(1);
}

}  // namespace

void ResetProcessState(bool keepDataRequests) {
    const Start& start = StartState();
    ClearRecordedEvents();
    ShutDownEngine();
    ForgetGameData(start, keepDataRequests);
    DropLeftoverSteppers(start);
    // Shutting down may have posted or queued events.
    g_eventQueue.Clear();
    RestoreValues(start);
    g_eventQueue.GetTimer().Reset();
}

}  // namespace twtest

/*
 * Runs the game's start-up, frame loop and framework events on top of engine singletons and shared
 * globals. The constructor registers the font. Init starts the graphics device, then Setup loads
 * texts, fonts, sound and archives, hooks FrameworkEventListener into g_eventQueue and starts the
 * cursor and splash cartridges. Each Tick applies a pending fullscreen toggle, recovers a lost
 * device and, once m_frameInterval has elapsed, draws a frame through Update and Render. OnEvent
 * lets Route hand events to cartridges and sound first, then runs the focus pause, click-rate
 * detector, splash-to-main-menu chain and settings saving through globals such as g_appPaused and
 * g_settingsBlock.
 */
#include "program/cFramework.h"

#include <vector>

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cDataRequestLog.h"
#include "engine/core/cIniFileWriter.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "engine/sound/iSoundPlayer.h"
#include "engine/sound/soundRegistrations.h"
#include "game/frontend/FrontendIds.h"
#include "game/play/CursorIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/wintime.h"
#include "program/tesselengine.h"

namespace {
const char* const kModule = "framework";

// Binds a global string table to the file it loads from; Setup reads every path while only the
// text archive is selected.
struct TextTable {
    cStringTable* table;
    const wchar_t* path;
};
const TextTable kTextTables[] = {
    {&g_uiText, L"data/Text/ui.txt"},
    {&g_sceneNamesText, L"data/Text/sceneNames.txt"},
    {&g_dialogsText, L"data/Text/dialogs.txt"},
    {&g_tasksText, L"data/Text/tasks.txt"},
    {&g_itemNamesText, L"data/Text/itemNames.txt"},
    {&g_multipleItemNamesText, L"data/Text/multipleItemNames.txt"},
    {&g_pauseQuestionsText, L"data/Text/pauseQuestions.txt"},
};
const wchar_t* const kTextArchive = L"data/pak/text.pak";
const wchar_t* const kCommonArchive = L"data/pak/common.pak";
const wchar_t* const kIntroArchive = L"data/pak/intro.pak";

// The click-rate detector counts clicks only inside the play area (edges included).
constexpr float kPlayLeft = -0.477f;
constexpr float kPlayRight = 0.762f;
constexpr float kPlayBottom = -0.57f;
constexpr float kPlayTop = 0.577f;

// Number of Update calls that skip ProcessMouse after a click ends the focus pause; Update counts
// g_mouseSkipFrames down by one per call until it reaches zero.
constexpr int kResumeSkipFrames = 4;
// Every front-fader fade in the start-up and ending chains gets this duration and step.
constexpr float kFaderSeconds = 1.0f;
constexpr float kFaderStep = 0.05f;

// Limits a volume to 0..1, so 1.3 gives 1.0 and -0.2 gives 0.0; a NaN fails both tests and comes
// back unchanged.
float Clamp01(float value) { return value > 1.0f ? 1.0f : (value < 0.0f ? 0.0f : value); }

cSpriteRenderEngine* RenderEngine() {
    cGUIManager* gui = cGUIManager::Instance();
    return gui ? gui->GetSpriteRenderEngine() : nullptr;
}

void ResetStateCache() {
    if (cSpriteRenderEngine* engine = RenderEngine()) engine->ResetStateCache();
}

cGUIMenu* FindMenu(int id) {
    cGUIManager* gui = cGUIManager::Instance();
    return gui ? gui->GetMenu(id) : nullptr;
}
}  // namespace

// Setup registers this with g_eventQueue; an event that arrives while no cFramework instance
// exists is dropped.
void FrameworkEventListener(int id, void* data, int param) {
    if (cFramework* framework = cFramework::Instance()) framework->OnEvent(id, data, param);
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

cFramework::cFramework() {
    // The result is kept so the destructor removes the font only if this registration succeeded.
    m_fontAdded = AddFontResourceW(FONT_FILE) != 0;
    g_dataRequestLog.Record(eDataRequest::FILE, FONT_FILE, m_fontAdded);
    if (!m_fontAdded) {
        LogErrorWithEvents(kModule, __LINE__);
        // The texts are drawn in the fallback face; the log says which file and why, as for archives.
        LogUnreadableData(L"Font unreadable", nullptr, FONT_FILE, platform::LastFontError());
    }
}

// Resources are released while their manager and the graphics singleton still exist, and the
// graphics singleton is destroyed last among these.
cFramework::~cFramework() {
    // A font file that was never registered has nothing to remove, and was named at the start.
    if (m_fontAdded && !RemoveFontResourceW(FONT_FILE)) LogErrorWithEvents(kModule, __LINE__);
    if (resourceManager::HasInstance()) resourceManager::Instance()->ReleaseAll();
    resourceManager::DestroyInstance();
    cGUIManager::DestroyInstance();
    cSoundEngine::DestroyInstance();
    cDirect3D9Graphics::DestroyInstance();
    // The frame timer and the screens go with the members, in reverse order.
}

// The device comes up first, fullscreen exactly when windowed is false, and then Setup loads data
// and starts the first cartridges.
void cFramework::Init(HWND window, bool windowed) {
    cDirect3D9Graphics::Instance()->Init(window, !windowed);
    Setup();
}

void cFramework::Setup() {
    // 1. The text tables, from their archive only.
    g_pakFileManager.AddPAK(kTextArchive);
    {
        // The selection lasts until the closing brace, so only the table loads are restricted to
        // the text archive.
        cScopedPAKSelection texts(kTextArchive);
        for (const TextTable& text : kTextTables) text.table->LoadWithBreaks(text.path, L'^');
    }

    // 2. Fonts. 3. From here on events reach the game.
    CreateStartupFonts();
    g_eventQueue.AddListener(&FrameworkEventListener);

    // 4-7. Sound: the engine, the volumes, the music profiles and every sound.
    cSoundEngine* sound = cSoundEngine::Instance();
    sound->Init(cSoundEngine::MODE_FMOD);
    // This runs after Init so the clamped volumes reach a live sound engine; called any earlier,
    // ApplyVolumes would only clamp them.
    ApplyVolumes();
    DefineMusicProfiles(*sound);
    RegisterGameSounds(*sound);

    // 8. The archives the first screens read.
    g_pakFileManager.AddPAK(kCommonArchive);
    g_pakFileManager.AddPAK(kIntroArchive);

    // 9. The first screens: the cursor for good, the loading screen waiting, the splash running.
    m_cursor.Register(CART_CUSTOM_MOUSE);
    // The cursor cartridge stays active for the whole run; the loading cartridge is only
    // registered here and is activated by EV_SHOW_LOADING.
    g_cartridgeManager.ActivateCartridge(CART_CUSTOM_MOUSE);
    m_loading.Register(CART_LOADING);
    m_splash.Register(CART_SPLASH);
    g_cartridgeManager.ActivateCartridge(CART_SPLASH);

    // 10. No focus pause during the logo and the loading.
    OnEvent(EV_SET_PAUSE_ON_DEACTIVATE, nullptr, 0);
}

// Clamps the three stored volumes in place before pushing them to the sound engine, so the
// settings block keeps no value outside 0..1, a NaN aside.
void cFramework::ApplyVolumes() {
    g_settingsBlock.scorevol = Clamp01(g_settingsBlock.scorevol);
    g_settingsBlock.envvol = Clamp01(g_settingsBlock.envvol);
    g_settingsBlock.sfxvol = Clamp01(g_settingsBlock.sfxvol);
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) {
        sound->SetScoreVolume(g_settingsBlock.scorevol);
        sound->SetEnvVolume(g_settingsBlock.envvol);
        sound->SetSfxVolume(g_settingsBlock.sfxvol);
    }
}

void cFramework::RefreshWindowInfo() {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    if (graphics && graphics->IsInitialized()) graphics->RefreshWindowInfo();
}

// ---------------------------------------------------------------------------------------------
// The frame loop

void cFramework::Tick() {
    // While the device is lost or the window is inactive, each call sleeps INACTIVE_SLEEP_MS so
    // the loop does not spin at full speed.
    if (m_deviceLost || !m_windowActive) Sleep(INACTIVE_SLEEP_MS);

    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    // A toggle requested by EV_TOGGLE_FULLSCREEN is carried out here, between frames, and then
    // announced and stored through posted events.
    if (m_resetRequested) {
        m_ownReset = true;
        m_resetRequested = false;
        graphics->ToggleFullscreen();
        ResetStateCache();
        // Widescreen mode is reapplied only in fullscreen, on a display that reports wide as 1.
        if (graphics->IsFullscreen() && graphics->IsWideDisplay() == 1)
            graphics->SetWidescreenMode(g_settingsBlock.widescreen);
        g_eventQueue.PostEvent(EV_DISPLAY_MODE_CHANGED, nullptr, -1);
        g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
    }

    resourceManager* resources = resourceManager::Instance();
    const HRESULT level = resources->TestCooperativeLevel();
    // A requested skip is handled like a lost device: this frame is dropped, and on the next call
    // the device answers OK, so the branch below clears the flag and resyncs the timers.
    if (level == D3DERR_DEVICELOST || m_skipFrameRequested) {
        m_skipFrameRequested = false;
        m_deviceLost = true;
        return;
    }
    if (m_deviceLost) {
        // A failed reset keeps m_deviceLost set, so the next Tick sleeps and tries again; either
        // way the state cache and the timers are resynced.
        if (level == D3DERR_DEVICENOTRESET) {
            if (SUCCEEDED(graphics->ResetDevice())) m_deviceLost = false;
            else LogErrorWithEvents(kModule, __LINE__);
            ResetStateCache();
            ResyncAllTimers();
        } else if (level == D3D_OK) {
            // A display change in a window loses nothing: the device answers OK and never asks for
            // a reset, so waiting for one would keep the 50 ms sleep for the rest of the run.
            m_deviceLost = false;
            ResetStateCache();
            ResyncAllTimers();
        }
    }

    // With an m_frameInterval of 0.02 and 0.015 s elapsed, the call draws nothing; at 0.021 s the
    // timer resets and one frame is drawn.
    m_frameTimer.Update();
    if (m_frameTimer.GetElapsed() >= m_frameInterval) {
        m_frameTimer.Reset();
        IDirect3DDevice9* device = graphics->GetDevice();
        device->BeginScene();
        // The clear runs on the full viewport so the whole target is cleared; in widescreen mode 1
        // the game viewport is then set for Update and Render.
        if (FAILED(device->SetViewport(&graphics->GetFullViewport()))) LogErrorWithEvents(kModule, __LINE__);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, m_clearColor, 1.0f, 0);
        if (graphics->GetWidescreenMode() == 1 && FAILED(device->SetViewport(&graphics->GetViewport())))
            LogErrorWithEvents(kModule, __LINE__);
        Update();
        Render();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        ++m_frameCount;
    }

    // The level is checked again after Present, so a loss during this frame makes the next call
    // sleep and recover.
    if (resources->TestCooperativeLevel() == D3DERR_DEVICELOST) m_deviceLost = true;
}

// Divides the remaining game time by the timer speed to get real seconds: an interval of 0.02,
// elapsed plus time since step of 0.015 and a speed of 0.5 give 0.01. A frame already due gives 0;
// a paused timer or a speed that is zero, negative or NaN gives the full interval.
float cFramework::SecondsToNextFrame() const {
    const float left = m_frameInterval - (m_frameTimer.GetElapsed() + m_frameTimer.GetTimeSinceStep());
    if (left <= 0.0f) return 0.0f;
    const float speed = m_frameTimer.GetSpeed();
    if (m_frameTimer.IsPaused() || !(speed > 0.0f)) return m_frameInterval;
    return left / speed;
}

// The clocks step before anything reads them, and EndMouseFrame runs last, after mouse processing,
// cartridges, GUI, the cursor menu and sound have all run.
void cFramework::Update() {
    g_particleClock.Update();
    g_levelClock.Update();
    g_animationClock.Update();

    if (!g_appPaused) {
        if (g_mouseSkipFrames > 0) --g_mouseSkipFrames;
        else ProcessMouse();
    }

    g_cartridgeManager.UpdateActive();
    if (cGUIManager* gui = cGUIManager::Instance()) gui->Update();
    if (cGUIMenu* cursor = FindMenu(MENU_CURSOR)) cursor->Update();

    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StartPendingScene();
    iSoundPlayer::UpdateAll(&g_eventQueue);

    EndMouseFrame();
}

void cFramework::ProcessMouse() {
    cGUIManager* gui = cGUIManager::Instance();
    if (gui) DispatchMouse(*gui, gui->GetMenu(MENU_CURSOR));
}

// The pause overlay is drawn only during a focus pause with pause-on-deactivate on; the cursor
// menu is rendered after all menus and the overlay.
void cFramework::Render() {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->RenderMenus();
    if (g_appPaused && m_pauseOnDeactivate) {
        if (cGUIMenu* overlay = gui->GetMenu(MENU_PAUSE_OVERLAY)) overlay->Render();
    }
    if (cGUIMenu* cursor = gui->GetMenu(MENU_CURSOR)) cursor->Render();
    gui->DrawQueue();
}

// ---------------------------------------------------------------------------------------------
// Settings

void cFramework::StoreSettingsBlock() {
    // Without an initialized device the block goes back to its defaults and no profile is touched.
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    if (!graphics || !graphics->IsInitialized()) {
        g_settingsBlock = cSettingsBlock();
        return;
    }
    // A silent game (no sound device) keeps the player's volumes instead of the engine's defaults.
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    if (sound && sound->GetMode() != cSoundEngine::MODE_NONE) {
        g_settingsBlock.scorevol = sound->GetScoreVolume();
        g_settingsBlock.envvol = sound->GetEnvVolume();
        g_settingsBlock.sfxvol = sound->GetSfxVolume();
    }
    // Fullscreen stores the widescreen choice only on a wide display; windowed stores the window's
    // top-left corner.
    if (graphics->IsFullscreen()) {
        if (graphics->IsWideDisplay() == 1) g_settingsBlock.widescreen = graphics->GetWidescreenMode();
        g_settingsBlock.windowed = false;
    } else {
        g_settingsBlock.windowed = true;
        // Once the window is gone (the save after the loop) the last known place stays.
        RECT rect;
        if (::GetWindowRect(graphics->GetWindow(), &rect)) {
            g_settingsBlock.wndPosX = rect.left;
            g_settingsBlock.wndPosY = rect.top;
        }
    }
    if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile()) profile->settings = g_settingsBlock;
}

// Writes only lastprofile, unciphered, to g_settingsPath; a failed open or close is logged, and
// the block is still stored afterwards. If there is no name to write, the key is left out.
void cFramework::SaveSettings() {
    cIniFileWriter writer;
    if (writer.Open(g_settingsPath.c_str(), false, CIPHER_NONE)) {
        cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        // While a stand-in plays (made this run or read from its own file) the settings keep the
        // player they named: it may be the one of the file it stands in for, back once readable;
        // until then the next start finds the stand-in through that player's file.
        if (profile && !profile->IsStandIn()) {
            writer.WriteString(L"lastprofile", profile->GetName());
        } else if (const wchar_t* last = g_settingsTable.Find(L"lastprofile")) {
            writer.WriteString(L"lastprofile", last);
        }
        if (!writer.Close()) LogErrorWithEvents(kModule, __LINE__);
    } else {
        LogErrorWithEvents(kModule, __LINE__);
    }
    StoreSettingsBlock();
}

// ---------------------------------------------------------------------------------------------
// Events

void cFramework::OnEvent(int id, void* data, int param) {
    // Route marks characters and key releases as handled; every other event also runs through the
    // switch below after Route has passed it on.
    bool handled = false;
    Route(id, data, param, &handled);
    if (handled) return;

    cGUIManager* gui = cGUIManager::Instance();
    switch (id) {
        // ---- clicks and the focus pause ----
        case EV_MOUSE_LEFT_UP:
            // A click while paused ends the focus pause. Mouse processing then waits
            // kResumeSkipFrames updates, the level clock resumes only if it was running when the
            // pause began, and the detector is reset at once.
            if (g_appPaused) {
                g_mouseSkipFrames = kResumeSkipFrames;
                g_appPaused = false;
                g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
                if (!g_keepLevelClockPaused) g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
                OnEvent(EV_CLICK_RATE_RESET, nullptr, -1);
            }
            // Every left release, including the one that resumes, schedules one click step for the
            // next update.
            g_eventQueue.PostEventNextUpdate(EV_CLICK_STEP, nullptr, -1);
            break;
        case EV_CLICK_STEP:
            ClickStep();
            break;
        case EV_CLICK_RATE_RESET:
            ResetClickDetector();
            break;
        case EV_WINDOW_DEACTIVATED:
            // Pauses once per deactivation; Setup turns this off with param 0, and any positive
            // param turns it back on.
            if (m_pauseOnDeactivate && !g_appPaused) EnterFocusPause();
            break;
        case EV_SET_PAUSE_ON_DEACTIVATE:
            m_pauseOnDeactivate = param > 0;
            break;

        // ---- start-up chain ----
        case EV_SPLASH_DONE:
            g_eventQueue.CancelDelayedEvent(EV_SPLASH_DONE);
            g_cartridgeManager.DeactivateCartridge(CART_SPLASH);
            g_eventQueue.PostEventNextUpdate(EV_SPLASH_CLOSED, nullptr, -1);
            break;
        case EV_SPLASH_CLOSED:
            g_eventQueue.PostEvent(EV_SHOW_LOADING, nullptr, -1);
            break;
        // The chain runs SPLASH_DONE, SPLASH_CLOSED, SHOW_LOADING, a fade from 1 to 0 ending in
        // LOAD_MAIN_MENU, then MAIN_MENU_LOADED, LOADING_FADE_OUT, a fade from 0 to 1 and
        // LOADING_FADED.
        case EV_SHOW_LOADING: {
            // A second copy of the chain finds the splash gone and must not start the load again.
            iCartridge* splash = g_cartridgeManager.FindCartridge(CART_SPLASH);
            if (!splash) {
                LogErrorWithEvents(kModule, __LINE__);
                break;
            }
            // Unregistering the splash here is what makes a repeated EV_SHOW_LOADING stop at the
            // check above.
            splash->Unregister();
            g_cartridgeManager.ActivateCartridge(CART_LOADING);
            if (gui) gui->ShowMenu(MENU_FRONT_FADER, false, false);
            FadeFrontFader(1.0f, 0.0f, EV_LOAD_MAIN_MENU);
            g_eventQueue.PostEvent(EV_LOADING_PROGRESS, nullptr, 0);
            break;
        }
        case EV_LOAD_MAIN_MENU:
            m_mainMenu.Register(CART_MAIN_MENU);
            break;
        case EV_MAIN_MENU_LOADED:
            g_eventQueue.PostEventNextUpdate(EV_LOADING_FADE_OUT, nullptr, -1);
            // The long load must not show up as one huge frame step.
            ResyncAllTimers();
            break;
        case EV_LOADING_FADE_OUT:
            FadeFrontFader(0.0f, 1.0f, EV_LOADING_FADED);
            break;
        case EV_LOADING_FADED:
            // The loading screen is deactivated and its fader hidden before the main menu
            // activates, and it is unregistered only after that.
            g_cartridgeManager.DeactivateCartridge(CART_LOADING);
            if (gui) gui->HideMenu(MENU_FRONT_FADER);
            g_cartridgeManager.ActivateCartridge(CART_MAIN_MENU);
            UnregisterCartridge(CART_LOADING, __LINE__);
            break;

        // ---- return from the ending ----
        case EV_EXTRO_FINISHED:
            if (gui) {
                gui->HideMenu(MENU_FRONT_FADER);
                gui->ShowMenu(MENU_FRONT_FADER, false, false);
            }
            FadeFrontFader(0.0f, 1.0f, EV_EXTRO_FADED);
            break;
        case EV_EXTRO_FADED:
            g_eventQueue.PostEventNextUpdate(EV_EXTRO_RETURN, nullptr, -1);
            break;
        case EV_EXTRO_RETURN:
            if (gui) gui->HideAllMenus();
            UnregisterCartridge(CART_EXTRO, __LINE__);
            g_cartridgeManager.ActivateCartridge(CART_MAIN_MENU);
            break;

        // ---- display, options, quitting and saving ----
        case EV_SET_CLEAR_COLOR:
            // data must point at a D3DCOLOR; a null pointer is logged and the current clear colour
            // stays.
            if (data) m_clearColor = *static_cast<const D3DCOLOR*>(data);
            else LogErrorWithEvents(kModule, __LINE__);
            break;
        case EV_TOGGLE_FULLSCREEN:
            // Only flags the toggle, which the next Tick carries out between frames.
            m_resetRequested = true;
            break;
        case EV_RESTORE_FRAME_TIMER:
            m_frameTimer.SetSpeed(1.0f);
            break;
        case EV_STORE_OPTIONS:
            StoreSettingsBlock();
            break;
        case EV_APPLY_PROFILE_OPTIONS:
            ApplyProfileOptions();
            break;
        case EV_QUIT:
            m_quitRequested = true;
            break;
        case EV_SAVE_ALL:
            SaveSettings();
            break;
        default:
            break;
    }
}

// Characters and key releases end here and are dropped while paused, and Escape and Enter releases
// also reach the cartridges. Other events go to cartridges and sound, except clicks during a
// pause, and return unhandled so the switch in OnEvent still sees them.
void cFramework::Route(int id, void* data, int param, bool* handled) {
    cGUIManager* gui = cGUIManager::Instance();
    if (param == PARAM_CHAR) {
        // Characters are for edit boxes only.
        if (!g_appPaused && gui) gui->OnChar(id);
        *handled = true;
        return;
    }
    if (param == PARAM_KEY_UP) {
        if (!g_appPaused) {
            if (gui) gui->OnKey(id);
            if (id == EV_KEY_ESCAPE || id == EV_KEY_ENTER) g_cartridgeManager.DispatchEvent(id, data, PARAM_KEY_UP);
        }
        *handled = true;
        return;
    }
    // While paused, clicks must not reach the game; everything else (EV_PAUSE itself) does.
    const bool pausedClick =
        g_appPaused && (id == EV_MOUSE_LEFT_UP || id == EV_MOUSE_LEFT_DOWN || id == EV_MOUSE_RIGHT_UP);
    if (!pausedClick) {
        g_cartridgeManager.DispatchEvent(id, data, param);
        if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->OnEvent(id, data, param);
    }
}

// Records whether the level clock was already paused, so the resuming click will not restart it.
// The overlay's components 1 and 2 are centred at x 0.14 while the HUD panel is shown, otherwise
// at 0.
void cFramework::EnterFocusPause() {
    g_keepLevelClockPaused = g_levelClockPaused;
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    g_appPaused = true;
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* overlay = gui ? gui->GetMenu(MENU_PAUSE_OVERLAY) : nullptr;
    if (!overlay) return;
    // Beside the HUD panel the overlay sits in the middle of the play area.
    const float x = gui->IsMenuShown(MENU_HUD_PANEL) ? 0.14f : 0.0f;
    if (iGUIComponent* title = overlay->GetComponent(1)) title->SetCenter(D3DXVECTOR2(x, 0.07f));
    if (iGUIComponent* text = overlay->GetComponent(2)) text->SetCenter(D3DXVECTOR2(x, -0.03f));
}

// Also cancels any pending click step, so a click queued before the reset is not counted after it.
void cFramework::ResetClickDetector() {
    m_fastClicks = 0;
    m_slowClicks = 0;
    m_averageClickInterval = FAST_CLICK_INTERVAL;
    g_clickIntervalTimer.Reset();
    g_eventQueue.CancelDelayedEvent(EV_CLICK_STEP);
}

// Every click resets the idle timer, but only clicks inside the play area reach the detector, and
// only while the block-found menu is hidden and the detector is enabled. A cursor at x 0.8 lies
// right of 0.762, so it only resets the idle timer.
void cFramework::ClickStep() {
    g_idleTimer.Reset();
    const D3DXVECTOR2 cursor = GetCursorWorldPosition();
    const bool inPlayArea = cursor.x >= kPlayLeft && cursor.x <= kPlayRight && cursor.y >= kPlayBottom &&
                            cursor.y <= kPlayTop;
    cGUIManager* gui = cGUIManager::Instance();
    const bool blocked = gui && gui->IsMenuShown(MENU_BLOCK_FOUND);
    if (inPlayArea && !blocked && g_clickDetectorEnabled) ClickDetectorStep();
}

// Consecutive clicks within FAST_CLICK_INTERVAL trip at TRIP_COUNT. A slower click ends that run
// and is averaged in, so an average of 0.2 and an interval of 0.4 give 0.3. An average within
// AVERAGE_LIMIT counts one slow click; otherwise one slow click is taken off and the average
// restarts.
void cFramework::ClickDetectorStep() {
    g_clickIntervalTimer.Update();
    const float interval = g_clickIntervalTimer.GetFrameTime();
    if (interval <= FAST_CLICK_INTERVAL) {
        if (++m_fastClicks >= TRIP_COUNT) {
            g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);
            m_fastClicks = 0;
            m_slowClicks = 0;
            m_averageClickInterval = FAST_CLICK_INTERVAL;
        }
        return;
    }
    m_fastClicks = 0;
    m_averageClickInterval = (interval + m_averageClickInterval) / 2.0f;
    if (m_averageClickInterval <= AVERAGE_LIMIT) {
        if (++m_slowClicks >= TRIP_COUNT) {
            g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);
            m_slowClicks = 0;
            m_fastClicks = 0;
            m_averageClickInterval = FAST_CLICK_INTERVAL;
        }
    } else {
        if (m_slowClicks > 0) --m_slowClicks;
        m_averageClickInterval = FAST_CLICK_INTERVAL;
    }
}

// A windowed flag equal to IsFullscreen means the modes differ, so a toggle is posted and Tick
// reapplies widescreen after it. Without a profile nothing changes, and without a device only the
// volumes apply.
void cFramework::ApplyProfileOptions() {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile) return;
    g_settingsBlock = profile->settings;
    ApplyVolumes();
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    if (!graphics || !graphics->IsInitialized()) return;
    if (g_settingsBlock.windowed == graphics->IsFullscreen()) {
        g_eventQueue.PostEvent(EV_TOGGLE_FULLSCREEN, nullptr, -1);
    } else if (graphics->IsFullscreen() && graphics->IsWideDisplay() == 1) {
        graphics->SetWidescreenMode(g_settingsBlock.widescreen);
    }
}

// Sets the start alpha at once, then passes finishEvent to the animator, so the fade's end
// continues the chain.
void cFramework::FadeFrontFader(float from, float to, int finishEvent) {
    cGUIMenu* fader = FindMenu(MENU_FRONT_FADER);
    iGUIComponent* sheet = fader ? fader->GetComponent(0) : nullptr;
    if (!sheet) {
        // Without the overlay the chain must still go on.
        LogErrorWithEvents(kModule, __LINE__);
        g_eventQueue.PostEventNextUpdate(finishEvent, nullptr, -1);
        return;
    }
    sheet->SetAlpha(from);
    sheet->GetAnimator()->FadeAlpha(from, to, kFaderSeconds, finishEvent, 0, kFaderStep);
}

// Logs with the caller's line, so the log points at the event case that expected the cartridge.
void cFramework::UnregisterCartridge(int id, int line) {
    if (iCartridge* cartridge = g_cartridgeManager.FindCartridge(id)) cartridge->Unregister();
    else LogErrorWithEvents(kModule, line);
}

#pragma once
// The object that runs the game once the window exists. It owns the screens that live for the whole
// run (cursor, splash, main menu, loading screen), sets up the device and every start-up registration,
// and runs at most one frame per 0.01 s: device states, the frame's update and its drawing. Its event
// handler (the only listener of g_eventQueue) routes every event and runs the framework's own cases.
#include "platform/d3d9.h"
#include "platform/win32.h"
#include "engine/core/cSingleton.h"
#include "engine/core/cTimer.h"
#include "game/frontend/cLoadingCartridge.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/play/cCustomMouseCartridge.h"

class cFramework : public cSingleton<cFramework, SINGLETON_FINAL> {
    friend class cSingleton<cFramework, SINGLETON_FINAL>;

public:
    static constexpr float FRAME_INTERVAL = 0.01f;
    static constexpr DWORD INACTIVE_SLEEP_MS = 50;
    static constexpr const wchar_t* FONT_FILE = L"data/PAK/fonts.pak";
    // The click-rate detector.
    static constexpr float FAST_CLICK_INTERVAL = 0.5f;
    static constexpr float AVERAGE_LIMIT = 1.5f;
    static constexpr int TRIP_COUNT = 5;

    // Device set-up failures come out as cException; then Setup.
    void Init(HWND window, bool windowed);
    void Setup();
    void Tick();
    // Real seconds until Tick draws the next frame (0 when one is due): how long the loop may rest.
    // A frame timer that stands still gives one frame interval, to look again then.
    float SecondsToNextFrame() const;
    void Update();
    void Render();
    void ProcessMouse();
    void OnEvent(int id, void* data, int param);

    void StoreSettingsBlock();
    void SaveSettings();

    bool IsQuitRequested() const { return m_quitRequested; }
    void RequestDeviceReset() { m_resetRequested = true; }
    void RequestSkipFrame() { m_skipFrameRequested = true; }
    void RefreshWindowInfo();

    bool IsOwnReset() const { return m_ownReset; }
    void SetOwnReset(bool own) { m_ownReset = own; }
    bool IsWindowActive() const { return m_windowActive; }
    void SetWindowActive(bool active) { m_windowActive = active; }

    // State for tests and the benchmark.
    bool IsDeviceLost() const { return m_deviceLost; }
    bool IsResetRequested() const { return m_resetRequested; }
    bool IsPauseOnDeactivate() const { return m_pauseOnDeactivate; }
    D3DCOLOR GetClearColor() const { return m_clearColor; }
    // Frames drawn since construction.
    unsigned GetFrameCount() const { return m_frameCount; }
    cTimer& GetFrameTimer() { return m_frameTimer; }
    cCustomMouseCartridge& GetCursor() { return m_cursor; }
    cSplashCartridge& GetSplash() { return m_splash; }
    cLoadingCartridge& GetLoading() { return m_loading; }
    cMainMenuCartridge& GetMainMenu() { return m_mainMenu; }
    int GetFastClickCount() const { return m_fastClicks; }
    int GetSlowClickCount() const { return m_slowClicks; }
    float GetAverageClickInterval() const { return m_averageClickInterval; }

private:
    cFramework();
    ~cFramework();

    void Route(int id, void* data, int param, bool* handled);
    void ResetClickDetector();
    void ClickStep();
    void ClickDetectorStep();
    void EnterFocusPause();
    void ApplyProfileOptions();
    void FadeFrontFader(float from, float to, int finishEvent);
    void UnregisterCartridge(int id, int line);
    void ApplyVolumes();

    cCustomMouseCartridge m_cursor;
    cSplashCartridge m_splash;
    cMainMenuCartridge m_mainMenu;
    cLoadingCartridge m_loading;
    D3DCOLOR m_clearColor = 0xFF000000;
    bool m_resetRequested = false;
    bool m_pauseOnDeactivate = true;
    bool m_skipFrameRequested = false;
    bool m_quitRequested = false;
    bool m_deviceLost = false;
    float m_frameInterval = FRAME_INTERVAL;
    cTimer m_frameTimer;
    bool m_windowActive = true;
    bool m_ownReset = false;
    // Whether the font file was registered, so that only a registered one is removed at the end.
    bool m_fontAdded = false;

    int m_fastClicks = 0;
    int m_slowClicks = 0;
    float m_averageClickInterval = FAST_CLICK_INTERVAL;
    unsigned m_frameCount = 0;
};

// The listener that Setup adds to g_eventQueue; drops events once the framework is gone.
void FrameworkEventListener(int id, void* data, int param);

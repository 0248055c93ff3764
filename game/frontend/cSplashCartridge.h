#pragma once
// The first screen of every run: the developer's logo fades in on black, stands, fades out, and
// after a moment of black the splash posts EV_SPLASH_DONE, which starts the framework's chain to the
// loading screen. A click or Enter/Escape from 1.4 s on skips to the fade-out. Its Load also makes
// MENU_FRONT_FADER, the black overlay the framework and the main menu fade for the rest of the run.
#include "engine/core/cTimer.h"
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cTextureList.h"

class cGUIMenu;

class cSplashCartridge : public iCartridge {
public:
    static constexpr float SKIP_DELAY = 1.4f;
    static constexpr float FADE_SECONDS = 0.7f;
    static constexpr float STAND_SECONDS = 2.1f;
    static constexpr float BLACK_SECONDS = 1.0f;
    static constexpr float FADE_STEP = 0.05f;
    static constexpr int COMPONENT_LOGO = 1;
    static constexpr int COMPONENT_HOTSPOT = 4;
    static constexpr int COMPONENT_FADER = 0;

    cSplashCartridge();
    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void OnEvent(int id, void* data, int param) override;
    ~cSplashCartridge() override;
    void Unload() override;

    // 0 after Activate, 1 while the logo fades in and stands, -1 from the fade-out on.
    int GetPhase() const { return m_phase; }

private:
    void Skip();

    cGUIMenu* m_logoMenu = nullptr;  // the GUI manager owns it
    cTextureList m_textures;
    float m_skipDelay = SKIP_DELAY;
    cTimer m_skipTimer;
    int m_phase = 0;
};

#pragma once
// The credits screen the main menu opens: over a slowly breathing background eight pictures follow
// one another with a cross-fade and a slow zoom, while two layers of credit text roll up to music and
// the version stands in a corner for the first seconds. After 148 s, or at a click or Escape from the
// end of the opening fade on, the screen fades to black and posts EV_BACK_TO_MAIN_MENU. The main menu
// registers it as CART_CREDITS, activates it and unregisters it when that event arrives.
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cTextureList.h"

class cCreditsCartridge : public iCartridge {
public:
    static constexpr float OPENING_FADE_SECONDS = 1.0f;
    static constexpr float CLOSING_FADE_SECONDS = 1.0f;
    static constexpr float AUTOMATIC_END_SECONDS = 148.0f;
    static constexpr float VERSION_STAND_SECONDS = 3.0f;
    static constexpr float VERSION_FADE_SECONDS = 2.0f;
    static constexpr float ROLL_SPEED = 0.03f;  // world units per second, upwards
    static constexpr float ROLL_SECONDS = 160.0f;
    static constexpr float ROLL_FADE_IN_SECONDS = 6.0f;
    static constexpr float BREATH_FACTOR = 1.2f;
    static constexpr float BREATH_SECONDS = 50.0f;
    static constexpr float BREATH_STEP = 0.01f;
    static constexpr int CLICK_SOUND = 500;

    cCreditsCartridge();
    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void OnEvent(int id, void* data, int param) override;
    ~cCreditsCartridge() override;
    void Unload() override;

    bool IsClosable() const { return m_closable; }
    bool IsPaused() const { return m_paused; }

    // "(v.1.0.004.RV)": major, minor, a build number of at least three digits and the edition tag.
    static const wchar_t* VersionText();

private:
    void BuildMenu();
    void StartRoll();
    void ShowPicture(int index);
    void Close();

    bool m_closable = false;
    bool m_paused = false;
    cTextureList m_textures;
    float m_pictureTime = 16.0f;
    float m_fadeInTime = 2.5f;
    float m_fadeOutTime = 2.5f;
    float m_zoomFrom = 0.95f;
    float m_zoomTo = 1.1f;
};

#pragma once
// The screen shown while the main menu loads the whole game: the developer logo, a thin progress bar
// of 16 steps and a bell. The main menu's Load blocks the frame loop, so every progress event draws
// and presents a frame at once instead of waiting for the next frame.
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cTextureList.h"

class cLoadingCartridge : public iCartridge {
public:
    static constexpr int STEP_COUNT = 16;
    static constexpr int SOUND_BELL = 10;
    static constexpr int COMPONENT_LOGO = 1;
    static constexpr int COMPONENT_BAR = 200;
    static constexpr int COMPONENT_FILL = 201;

    cLoadingCartridge();
    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override {}
    void OnEvent(int id, void* data, int param) override;
    ~cLoadingCartridge() override;
    void Unload() override;

private:
    void ShowProgress(int step);
    void PresentFrameNow();

    cTextureList m_textures;
};

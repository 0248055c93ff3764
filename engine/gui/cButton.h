#pragma once
// A push button with a normal, a hover and a pressed picture. The look is set by the input the menu
// routes to it in a frame and falls back to normal after each render, so a hover picture shows only
// in frames in which the pointer rests on the button.
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/iGUIComponent.h"

class cButton : public iGUIComponent {
public:
    enum eLook { LOOK_NORMAL, LOOK_HOVER, LOOK_PRESSED };

    cButton() = default;
    ~cButton() override;

    void Setup(int layer, int id, cTexture* normal, cTexture* hover, cTexture* pressed, const D3DXVECTOR2& position,
               const D3DXVECTOR2& size);
    void SetTextures(cTexture* normal, cTexture* hover, cTexture* pressed);
    int GetLook() const { return m_look; }
    // The front end picks a button's click sound by this picture's path.
    cTexture* GetNormalTexture() const { return m_normal; }

    int OnHover(float x, float y) override;
    // Posts EV_GUI_BUTTON_CLICK first (the front end plays the button sound on it).
    int OnClick(float x, float y) override;
    int OnHold(float x, float y) override;
    void Render() override;
    void SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                         int colourArg2) override;
    void SetFilter(int filter) override;
    // Base state only: textures and look are not saved.
    void SaveState() override;
    void RestoreState() override;
    void ForgetTextures(DyingTextures dying) override;

    const SpriteDrawEntry& GetDrawEntry() const { return m_entry; }

private:
    SpriteDrawEntry m_entry;
    int m_look = LOOK_NORMAL;
    cTexture* m_normal = nullptr;
    cTexture* m_hover = nullptr;
    cTexture* m_pressed = nullptr;
    // The names of released pictures, by look (normal, hover, pressed).
    const wchar_t* m_released[3] = {};
};

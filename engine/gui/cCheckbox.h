#pragma once
// A two-picture toggle: every click flips it.
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/iGUIComponent.h"

class cCheckbox : public iGUIComponent {
public:
    cCheckbox() = default;
    ~cCheckbox() override;

    void Setup(int layer, int id, cTexture* onTexture, cTexture* offTexture, const D3DXVECTOR2& position,
               const D3DXVECTOR2& size);
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

    int OnClick(float x, float y) override;
    void Render() override;
    void SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                         int colourArg2) override;
    void SetFilter(int filter) override;
    // Base state only: the on state is not saved.
    void SaveState() override;
    void RestoreState() override;
    void ForgetTextures(DyingTextures dying) override;

    const SpriteDrawEntry& GetDrawEntry() const { return m_entry; }

private:
    SpriteDrawEntry m_entry;
    bool m_on = false;
    cTexture* m_onTexture = nullptr;
    cTexture* m_offTexture = nullptr;
    // The names of released pictures, by side.
    const wchar_t* m_onReleased = nullptr;
    const wchar_t* m_offReleased = nullptr;
};

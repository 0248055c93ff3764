#pragma once
// The standard picture: one textured quad through its own draw entry. Backgrounds, scene pictures,
// hidden objects, icons and the parts of edit boxes and sliders are images.
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/iGUIComponent.h"

class cTexture;

class cImage : public iGUIComponent {
public:
    cImage();
    ~cImage() override;

    // Position, size, id and layer; the texture through SetTexture; the entry takes the layer.
    void Init(int layer, int id, cTexture* texture, const D3DXVECTOR2& position, const D3DXVECTOR2& size);

    // A texture without a picture (g_nullTexture) draws the plain colour over the box.
    virtual void SetTexture(cTexture* texture);
    cTexture* GetTexture() const { return m_entry.texture; }
    // Shows what the other image shows: its texture, and with the placeholder the name of the
    // picture it stands in for, so a copy of a white box is counted and named as the box is.
    void SetTextureOf(const cImage& other);

    void Render() override;
    void SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                         int colourArg2) override;
    void SetFilter(int filter) override;
    // The backup is a plain image holding the base state and the whole draw entry.
    void SaveState() override;
    void RestoreState() override;
    void ForgetTextures(DyingTextures dying) override;

    const SpriteDrawEntry& GetDrawEntry() const { return m_entry; }

protected:
    SpriteDrawEntry m_entry;
};

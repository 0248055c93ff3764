#pragma once
// A horizontal slider: a track image and a thumb image, and a value from 0 (left end) to 1 (right
// end) set by dragging the thumb over the track. The options screens use it for the volumes.
#include "engine/gui/cImage.h"

class cSlider : public iGUIComponent {
public:
    cSlider();
    ~cSlider() override;

    // The thumb rests at the track's top-left corner until the value is set.
    void Init(int layer, int id, cTexture* trackTexture, cTexture* thumbTexture, const D3DXVECTOR2& position,
              const D3DXVECTOR2& trackSize, const D3DXVECTOR2& thumbSize);
    // The thumb is placed for the value and kept on the track; the value itself is stored as given.
    void SetValue(float value);
    float GetValue() const { return m_value; }

    cImage* GetTrack() { return &m_track; }
    cImage* GetThumb() { return &m_thumb; }

    int OnClick(float x, float y) override;
    int OnHold(float x, float y) override;
    void Render() override;
    bool HitTest(float x, float y) override;
    void SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                         int colourArg2) override;
    void SetFilter(int filter) override;
    void SetCornerUV(int corner, const D3DXVECTOR2& uv) override;
    void AddCornerUV(int corner, const D3DXVECTOR2& delta) override;
    void SetRotation(float angle) override;
    void SetRotationAround(float angle, const D3DXVECTOR2& pivot) override;
    void SetAlpha(float alpha) override;
    void PushAlphaFactor(float factor) override;
    void SetColor(float red, float green, float blue) override;
    void SetOffset(const D3DXVECTOR2& offset) override;
    void AddOffset(const D3DXVECTOR2& delta) override;
    // Clamps the value to 0..1 and places the thumb for it.
    void SetPosition(const D3DXVECTOR2& position) override;
    // The thumb scales with the track; neither part moves.
    void SetSize(float width, float height) override;
    void SaveState() override;
    void RestoreState() override;
    void ForgetTextures(DyingTextures dying) override;
    void SetHitRect(const GUIRect& rect, bool relative) override;
    void ClearHitRect() override;

private:
    void DragStep(float x, float y);

    cImage m_track;
    cImage m_thumb;
    float m_value = 0.5f;
    bool m_placing = false;
};

#pragma once
// An image that steps its texture coordinates through the frames of a strip held in one texture
// (across it, or down it when the texture is taller than wide).
#include "engine/core/cTimer.h"
#include "engine/gui/cImage.h"

class cSheetAnimation : public cImage {
public:
    cSheetAnimation() = default;

    void Setup(int layer, int id, cTexture* texture, int frameCount, const D3DXVECTOR2& position,
               const D3DXVECTOR2& size, float duration, bool manual);
    // Notes whether the strip runs down the texture, then as cImage.
    void SetTexture(cTexture* texture) override;
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool IsVertical() const { return m_vertical; }
    void SetDuration(float seconds) { m_duration = seconds; }
    void SetLooping(bool looping) { m_looping = looping; }
    // Caps the frame index at frame count x fraction.
    void SetEndFraction(float fraction) { m_endFraction = fraction; }
    void Restart();
    bool IsFinished() const { return m_finished; }
    cTimer& GetClock() { return m_clock; }

    void Update() override;
    // The backup is a sheet animation holding the base state only.
    void SaveState() override;
    void RestoreState() override;

private:
    bool m_finished = true;
    float m_duration = 1.0f;
    bool m_manual = false;
    cTimer m_clock;
    int m_frameCount = 1;
    bool m_vertical = false;
    bool m_looping = true;
    float m_endFraction = 1.0f;
};

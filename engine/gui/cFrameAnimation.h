#pragma once
// An image that shows the textures of a frame list one after another over a duration. After Setup
// it stands finished until Restart, unless it loops.
#include <vector>

#include "engine/core/cTimer.h"
#include "engine/gui/cImage.h"

class cFrameAnimation : public cImage {
public:
    cFrameAnimation() = default;

    // cImage::Init with the placeholder texture; the clock stands past the end.
    void Setup(int layer, int id, const D3DXVECTOR2& position, const D3DXVECTOR2& size, float duration, bool manual);
    // Appends the texture count times (below 1 counts as 1) and shows the first texture ever added.
    void AddFrame(cTexture* texture, int count);
    void Restart();
    void Finish();
    void SetLooping(bool looping) { m_looping = looping; }
    void SetReverse(bool reverse) { m_reverse = reverse; }
    bool IsFinished() const { return m_finished; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    cTimer& GetClock() { return m_clock; }

    // Draws only with frames.
    void Render() override;
    void Update() override;
    void ForgetTextures(DyingTextures dying) override;

private:
    bool m_looping = false;
    bool m_finished = true;
    bool m_reverse = false;
    std::vector<cTexture*> m_frames;
    std::vector<cTexture*> m_reversedFrames;
    float m_duration = 0.0f;
    bool m_manual = false;
    cTimer m_clock;
    std::vector<const wchar_t*> m_released;  // by frame: the name of a released picture
};

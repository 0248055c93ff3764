/*
 * Plays a strip of frames held in one texture. Update advances m_clock, turns the elapsed time
 * into a frame index and writes the four corner UVs for that slice of the texture. Frames run down
 * the texture when it is taller than wide and across it otherwise; this is judged from level 0
 * each time a texture is set. m_finished gates looping: once the duration has passed, a looping
 * strip restarts its clock, and a non-looping one holds until Restart.
 */
#include "engine/gui/cSheetAnimation.h"

#include <algorithm>

#include "engine/graphics/cTexture.h"

namespace {
bool IsTallerThanWide(cTexture* texture) {
    if (!texture) return false;
    const D3DSURFACE_DESC& desc = texture->GetLevelDesc(0);
    // A null texture or a square one counts as a horizontal strip.
    return desc.Width < desc.Height;
}
}  // namespace

void cSheetAnimation::Setup(int layer, int id, cTexture* texture, int frameCount, const D3DXVECTOR2& position,
                            const D3DXVECTOR2& size, float duration, bool manual) {
    cImage::Init(layer, id, texture, position, size);
    m_manual = manual;
    m_duration = duration;
    m_frameCount = frameCount;
    m_vertical = IsTallerThanWide(texture);
    // Starting finished means a non-looping strip stays still until Restart once its duration has
    // passed.
    m_finished = true;
}

void cSheetAnimation::SetTexture(cTexture* texture) {
    m_vertical = IsTallerThanWide(texture);
    cImage::SetTexture(texture);
}

void cSheetAnimation::Restart() {
    m_clock.Reset();
    m_finished = false;
}

void cSheetAnimation::Update() {
    m_clock.Update();
    if (m_finished && m_clock.GetElapsed() > m_duration) {
        if (!m_looping) return;
        m_clock.Reset();
    }
    const int n = m_frameCount;
    // A strip without frames has no frame to show (and no width to divide by).
    if (!m_manual && n > 0) {
        const float nf = static_cast<float>(n);
        float position = nf * m_endFraction;
        // The frame position is elapsed time over the time per frame, capped at frame count times
        // the end fraction. For example, 4 frames over 2 s at 1.3 s gives 2.6, so frame 2 shows
        // with UVs from 0.5 to 0.75. A duration of 0 or less shows the last frame.
        if (m_duration > 0.0f) position = std::min(m_clock.GetElapsed() / (m_duration / nf), position);
        else position = std::min(nf - 1.0f, position);
        int index = 0;
        if (position > 0.0f) index = position < nf ? static_cast<int>(position) : n - 1;
        // The clamp keeps an end fraction above 1 from indexing past the last frame.
        index = std::min(index, n - 1);
        const float s = 1.0f / nf;
        const float a = static_cast<float>(index) * s;
        const float b = static_cast<float>(index + 1) * s;
        if (m_vertical) {
            SetCornerUV(CORNER_BOTTOM_LEFT, D3DXVECTOR2(0.0f, b));
            SetCornerUV(CORNER_TOP_LEFT, D3DXVECTOR2(0.0f, a));
            SetCornerUV(CORNER_BOTTOM_RIGHT, D3DXVECTOR2(1.0f, b));
            SetCornerUV(CORNER_TOP_RIGHT, D3DXVECTOR2(1.0f, a));
        } else {
            SetCornerUV(CORNER_BOTTOM_LEFT, D3DXVECTOR2(a, 1.0f));
            SetCornerUV(CORNER_TOP_LEFT, D3DXVECTOR2(a, 0.0f));
            SetCornerUV(CORNER_BOTTOM_RIGHT, D3DXVECTOR2(b, 1.0f));
            SetCornerUV(CORNER_TOP_RIGHT, D3DXVECTOR2(b, 0.0f));
        }
    }
    // Manual strips skip the UVs above but still track finishing by time.
    if (m_clock.GetElapsed() >= m_duration) m_finished = true;
}

void cSheetAnimation::SaveState() {
    if (!m_backup) m_backup = new cSheetAnimation();
    SaveBaseState();
}

void cSheetAnimation::RestoreState() { RestoreBaseState(); }

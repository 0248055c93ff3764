/*
 * Drives an image through a list of frame textures. AddFrame fills three parallel lists: the
 * frames in order, the same frames reversed, and a released-picture name per frame. Update picks a
 * frame index from the clock's elapsed time, cut into equal slices of the duration, and puts that
 * texture and its name into the image's slot. Setup and Finish push the clock past the duration so
 * the animation reads as finished, and Restart resets the clock to play again. In manual mode
 * Update still advances the clock and the finished flag but changes no texture.
 */
#include "engine/gui/cFrameAnimation.h"

#include "engine/graphics/cTexture.h"

void cFrameAnimation::Setup(int layer, int id, const D3DXVECTOR2& position, const D3DXVECTOR2& size, float duration,
                            bool manual) {
    cImage::Init(layer, id, &g_nullTexture, position, size);
    m_duration = duration;
    m_manual = manual;
    // An elapsed time beyond the duration makes Update treat the animation as already done, so
    // nothing plays until Restart unless looping is on.
    m_clock.SetElapsed(duration + 1.0f);
    m_finished = true;
}

void cFrameAnimation::AddFrame(cTexture* texture, int count) {
    if (count < 1) count = 1;
    for (int i = 0; i < count; ++i) {
        m_frames.push_back(texture);
        // Inserting at the front keeps the reversed list the exact mirror of the forward list as
        // frames are added.
        m_reversedFrames.insert(m_reversedFrames.begin(), texture);
        m_released.push_back(nullptr);
    }
    // The slot is reset to the first frame after every addition, not to the one just added.
    PutSlotTexture(&m_entry, m_frames.front(), m_released.front());
}

void cFrameAnimation::Restart() {
    m_clock.Reset();
    m_finished = false;
}

void cFrameAnimation::Finish() {
    m_finished = true;
    m_clock.SetElapsed(m_duration + 1.0f);
}

void cFrameAnimation::Render() {
    if (!m_frames.empty()) cImage::Render();
}

void cFrameAnimation::ForgetTextures(DyingTextures dying) {
    for (size_t i = 0; i < m_frames.size(); ++i) ForgetTexture(m_frames[i], m_released[i], dying);
    // The reversed list has no released names of its own, so its entries go through the overload
    // that takes none.
    for (cTexture*& frame : m_reversedFrames) ForgetTexture(frame, dying);
    cImage::ForgetTextures(dying);
}

void cFrameAnimation::Update() {
    m_clock.Update();
    // Once finished and past the end, a non-looping animation keeps its current texture. A looping
    // one resets the clock and starts again from frame 0.
    if (m_finished && m_clock.GetElapsed() > m_duration) {
        if (!m_looping) return;
        m_clock.Reset();
    }
    const int n = static_cast<int>(m_frames.size());
    if (!m_manual && n > 0) {
        // A duration of 0 shows the last frame at once instead of dividing by zero.
        int index = n - 1;
        if (m_duration > 0.0f) {
            // Example: 4 frames, duration 2 s, elapsed 1.3 s gives slices of 0.5 s, step 2.6 and
            // frame 2. At elapsed 2.1 the step is 4.2, not below 4, so the index stays at the last
            // frame, 3.
            const float step = m_clock.GetElapsed() / (m_duration / static_cast<float>(n));
            if (step < 0.0f) index = 0;
            else if (step < static_cast<float>(n)) index = static_cast<int>(step);
        }
        const size_t at = static_cast<size_t>(index);
        // The reversed list holds frame n - 1 - i at i.
        if (m_reverse) PutSlotTexture(&m_entry, m_reversedFrames[at], m_released[static_cast<size_t>(n) - 1 - at]);
        else PutSlotTexture(&m_entry, m_frames[at], m_released[at]);
    }
    // This also runs in manual mode and with no frames. Looping is applied by the reset at the top
    // of the next call.
    if (m_clock.GetElapsed() >= m_duration) m_finished = true;
}

/*
 * Sends particles along line segments. AddSegment, also used by LoadSegments, appends each segment
 * and adds its length to m_totalLength. Emit draws a segment weighted by length, picks a direction
 * at random and sets the velocity so the particle covers the segment over its life. The inherited
 * Update then moves, fades and sizes it as usual. Setup passes a zero spawn area, origin and
 * velocity range and the fixed PARTICLE_LIMIT to the base Setup.
 */
#include "engine/gui/cPathEmitter.h"

#include <cmath>

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cRoute.h"
#include "engine/core/utils.h"
#include "platform/crt.h"

cPathEmitter::cPathEmitter() = default;

cPathEmitter::~cPathEmitter() = default;

iGUIComponent* cPathEmitter::Create() { return new cPathEmitter(); }

void cPathEmitter::Setup(int layer, int id, cTexture* texture, const D3DXVECTOR2& lifeRange,
                         const D3DXVECTOR2& startSizeRange, const D3DXVECTOR2& endSizeRange,
                         const D3DXVECTOR2& fadeFractions, float burstInterval, int rate, int burstSize,
                         int extraDraws, const D3DXVECTOR2& redRange, const D3DXVECTOR2& blueRange,
                         const D3DXVECTOR2& greenRange) {
    const D3DXVECTOR2 zero(0.0f, 0.0f);
    cParticleEmitter::Setup(layer, id, zero, zero, texture, lifeRange, startSizeRange, endSizeRange, zero, zero,
                            fadeFractions, burstInterval, rate, burstSize, extraDraws, redRange, blueRange, greenRange,
                            PARTICLE_LIMIT);
}

bool cPathEmitter::LoadSegments(const wchar_t* file) {
    if (!file) return false;
    cIniFileReader reader;
    if (!reader.Open(file, CIPHER_NONE)) return false;
    while (reader.ReadLine()) {
        std::vector<float> numbers;
        ParseFloatList(numbers, reader.GetValue(), L';');
        // Lines with fewer than four numbers are skipped. Segments are added to any already held,
        // and a file with no valid lines still returns true.
        if (numbers.size() < 4) continue;
        AddSegment(D3DXVECTOR2(numbers[0], numbers[1]), D3DXVECTOR2(numbers[2], numbers[3]));
    }
    return true;
}

void cPathEmitter::AddSegment(const D3DXVECTOR2& start, const D3DXVECTOR2& end) {
    const D3DXVECTOR2 delta = start - end;
    m_segments.push_back(Segment{start, end, delta});
    // A zero-length segment is stored but adds nothing to the total.
    m_totalLength += std::sqrt(delta.x * delta.x + delta.y * delta.y);
}

const cPathEmitter::Segment* cPathEmitter::PickSegment() const {
    if (m_segments.empty()) return nullptr;
    const size_t count = m_segments.size();
    const Segment* chosen = &m_segments[static_cast<size_t>(rand()) % count];
    // Segments of no length at all leave nothing to weigh: the uniform draw stands.
    if (!(m_totalLength > 0.0f)) return chosen;
    for (int attempt = 0; attempt < MAX_PICK_TRIES; ++attempt) {
        if (attempt > 0) chosen = &m_segments[static_cast<size_t>(rand()) % count];
        const float length = std::sqrt(chosen->delta.x * chosen->delta.x + chosen->delta.y * chosen->delta.y);
        // Rejection sampling: a drawn segment is kept when a roll from 0 to 0.999 in steps of
        // 0.001 is at most its share of the total. For example, with lengths 3 and 1 the first is
        // kept when the roll is at most 0.75. After MAX_PICK_TRIES rejections the last segment
        // drawn is returned anyway.
        if (static_cast<float>(rand() % 1000) * 0.001f <= length / m_totalLength) return chosen;
    }
    return chosen;
}

void cPathEmitter::Emit() {
    const int n = CountToSpawn();
    for (int i = 0; i < n && !m_segments.empty(); ++i) {
        const Segment* segment = PickSegment();
        Particle p;
        // Life is drawn first because the velocity depends on it. FillSizesLifeVelocity is not
        // used here, since the velocity ranges play no part.
        p.life = RandomFloat(m_lifeRange.x, m_lifeRange.y);
        FillLook(p);
        const bool forward = rand() % 100 < 50;
        const D3DXVECTOR2 from = forward ? segment->start : segment->end;
        const D3DXVECTOR2 to = forward ? segment->end : segment->start;
        // A life of 0 has no time to travel: such a particle goes at its first update anyway.
        p.velocity = p.life > 0.0f ? (to - from) / p.life : D3DXVECTOR2(0.0f, 0.0f);
        // Keep-on-screen and the spawn rotation are not consulted for these particles.
        p.position = from + m_state.offset;
        p.startSize = RandomFloat(m_startSizeRange.x, m_startSizeRange.y);
        p.endSize = RandomFloat(m_endSizeRange.x, m_endSizeRange.y);
        m_particles.push_back(p);
    }
    m_burstClock.Reset();
}

#pragma once
// An emitter that sends each particle from one end of a line segment to the other over its life.
// Segments are chosen with a probability proportional to their length.
#include <vector>

#include "engine/gui/cParticleEmitter.h"

class cPathEmitter : public cParticleEmitter {
public:
    static constexpr int PARTICLE_LIMIT = 256;
    // Draws before PickSegment settles for the last segment drawn.
    static constexpr int MAX_PICK_TRIES = 1000;

    struct Segment {
        D3DXVECTOR2 start;
        D3DXVECTOR2 end;
        D3DXVECTOR2 delta;  // start - end
    };

    cPathEmitter();
    ~cPathEmitter() override;

    static iGUIComponent* Create();

    // As cParticleEmitter::Setup without spawn area, origin and velocities; limit 256.
    void Setup(int layer, int id, cTexture* texture, const D3DXVECTOR2& lifeRange, const D3DXVECTOR2& startSizeRange,
               const D3DXVECTOR2& endSizeRange, const D3DXVECTOR2& fadeFractions, float burstInterval, int rate,
               int burstSize, int extraDraws, const D3DXVECTOR2& redRange, const D3DXVECTOR2& blueRange,
               const D3DXVECTOR2& greenRange);
    // One segment per "x1;y1;x2;y2;" line; false when the file cannot be read.
    bool LoadSegments(const wchar_t* file);
    void AddSegment(const D3DXVECTOR2& start, const D3DXVECTOR2& end);
    // Null without segments.
    const Segment* PickSegment() const;
    int GetSegmentCount() const { return static_cast<int>(m_segments.size()); }
    float GetTotalLength() const { return m_totalLength; }

    void Emit() override;

private:
    std::vector<Segment> m_segments;
    float m_totalLength = 0.0f;
};

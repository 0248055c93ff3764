#pragma once
// An emitter that spawns at points loaded from a text file (one "x;y;" line per point, between a
// section line and an end line), at random or in file order. Points are offsets from the emitter's
// draw offset.
#include <string>
#include <vector>

#include "engine/gui/cParticleEmitter.h"

class cShapeEmitter : public cParticleEmitter {
public:
    cShapeEmitter();
    ~cShapeEmitter() override;

    static iGUIComponent* Create();

    // As cParticleEmitter::Setup without spawn area and origin (both zero).
    void Setup(int layer, int id, cTexture* texture, const D3DXVECTOR2& lifeRange, const D3DXVECTOR2& startSizeRange,
               const D3DXVECTOR2& endSizeRange, const D3DXVECTOR2& lowestVelocity, const D3DXVECTOR2& highestVelocity,
               const D3DXVECTOR2& fadeFractions, float burstInterval, int rate, int burstSize, int extraDraws,
               const D3DXVECTOR2& redRange, const D3DXVECTOR2& blueRange, const D3DXVECTOR2& greenRange,
               int particleLimit);
    // Lines are compared whole and without case. False when the file cannot be read (the points
    // stay as they were); a missing or empty section leaves the emitter without points.
    bool LoadShape(const wchar_t* file, const wchar_t* sectionLine, const wchar_t* endLine);
    // In file order (restarting at the first point) or at random.
    void SetSequential(bool sequential);
    bool IsSequential() const { return m_sequential; }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    D3DXVECTOR2 GetPoint(int index) const { return m_points[static_cast<size_t>(index)]; }

    void Emit() override;

    // The shared reader remembers the last file; tests start from a clean one.
    static void ForgetLastShapeFile();

private:
    std::vector<D3DXVECTOR2> m_points;
    bool m_sequential = false;
    size_t m_nextPoint = 0;
};

#pragma once
// The standard particle emitter: spawns in a rectangle around an origin at a steady rate (with the
// fraction carried to the next frame) or in bursts; every particle draws its texture, colour, life,
// sizes and velocity from the emitter's ranges, fades in and out over fractions of its life and
// moves in world space (stays where it was spawned) or relative to the origin. Particle time is the
// frame time of g_particleClock, so pausing the timers freezes the particles.
#include <vector>

#include "engine/core/cTimer.h"
#include "engine/gui/iParticleEmitter.h"

class cParticleEmitter : public iParticleEmitter {
public:
    // Attempts at a spawn position on the screen before a particle is given up.
    static constexpr int MAX_SPAWN_TRIES = 64;

    cParticleEmitter();
    ~cParticleEmitter() override;

    // The factory handed to cGUIManager::AddComponent.
    static iGUIComponent* Create();

    // Ranges are (min, max) pairs; the colour ranges come in the order red, blue, green.
    void Setup(int layer, int id, const D3DXVECTOR2& spawnArea, const D3DXVECTOR2& origin, cTexture* texture,
               const D3DXVECTOR2& lifeRange, const D3DXVECTOR2& startSizeRange, const D3DXVECTOR2& endSizeRange,
               const D3DXVECTOR2& lowestVelocity, const D3DXVECTOR2& highestVelocity,
               const D3DXVECTOR2& fadeFractions, float burstInterval, int rate, int burstSize, int extraDraws,
               const D3DXVECTOR2& redRange, const D3DXVECTOR2& blueRange, const D3DXVECTOR2& greenRange,
               int particleLimit);

    void SetEmitPosition(const D3DXVECTOR2& origin) { m_origin = origin; }
    D3DXVECTOR2 GetEmitPosition() const { return m_origin; }
    void SetEmitArea(float width, float height) { m_spawnArea = D3DXVECTOR2(width, height); }
    void SetWorldSpace(bool worldSpace) { m_worldSpace = worldSpace; }
    // Each particle is queued 1 + n times (brighter under additive blending); below 0 counts as 0.
    void SetExtraDraws(int n) { m_extraDraws = n < 0 ? 0 : n; }
    // Spawn positions off the screen are drawn again; a particle with no place on the screen after
    // MAX_SPAWN_TRIES attempts is not spawned.
    void SetKeepOnScreen(bool keep) { m_keepOnScreen = keep; }
    void SetSizeRange(const D3DXVECTOR2& startRange, const D3DXVECTOR2& endRange);
    // 0 switches the rotation of the spawn offsets off.
    void SetSpawnRotation(float angle);
    // Restarts the burst clock at the elapsed time and sets the burst size.
    void SetBurst(float elapsed, int size);
    void ClearParticles();
    // A texture of the list (rand() mod count), or g_nullTexture.
    cTexture* PickTexture();
    static D3DXVECTOR2 RandomVector(const D3DXVECTOR2& min, const D3DXVECTOR2& max);

    void Update() override;
    // The spawn rectangle around the origin, shifted by the draw offset.
    bool HitTest(float x, float y) override;
    void SaveState() override;
    void RestoreState() override;
    void ForgetTextures(DyingTextures dying) override;
    void Emit() override;

    float GetRateCarry() const { return m_rateCarry; }
    D3DXVECTOR2 GetFadeFractions() const { return D3DXVECTOR2(m_fadeIn, m_fadeOut); }

protected:
    // How many particles this emission spawns (burst or rate share); restarts nothing.
    int CountToSpawn();
    // Texture, colour, then the ranges drawn after the position: sizes, life and velocity.
    void FillLook(Particle& p);
    void FillSizesLifeVelocity(Particle& p);
    D3DXVECTOR2 RotateSpawn(const D3DXVECTOR2& v) const;
    bool OnScreen(const D3DXVECTOR2& position) const;
    // The screen rectangle of this emission, read once.
    void ReadScreen();

    std::vector<cTexture*> m_textures;
    D3DXVECTOR2 m_lifeRange{1.0f, 1.0f};
    D3DXVECTOR2 m_startSizeRange{0.01f, 0.01f};
    D3DXVECTOR2 m_endSizeRange{0.01f, 0.01f};
    D3DXVECTOR2 m_spawnArea{0.0f, 0.0f};
    D3DXVECTOR2 m_origin{0.0f, 0.0f};
    D3DXVECTOR2 m_lowestVelocity{0.0f, 0.0f};
    D3DXVECTOR2 m_highestVelocity{0.0f, 0.0f};
    float m_fadeIn = 0.0001f;
    float m_fadeOut = 0.0001f;
    int m_rate = 0;
    int m_burstSize = 0;
    cTimer m_burstClock;
    float m_lastFrameTime = 0.0f;
    float m_burstInterval = 0.0f;
    int m_extraDraws = 0;
    D3DXVECTOR2 m_redRange{1.0f, 1.0f};
    D3DXVECTOR2 m_greenRange{1.0f, 1.0f};
    D3DXVECTOR2 m_blueRange{1.0f, 1.0f};
    bool m_worldSpace = true;
    D3DXMATRIX m_spawnRotation;
    bool m_spawnRotated = false;
    bool m_keepOnScreen = false;
    float m_rateCarry = 0.0f;
    D3DXVECTOR2 m_screenOrigin{0.0f, 0.0f};
    D3DXVECTOR2 m_screenSize{0.0f, 0.0f};
};

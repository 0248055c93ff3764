/*
 * Runs a particle system in two phases. Emit asks CountToSpawn how many particles this call makes,
 * then builds each one in a fixed order of random draws: look, then position, then sizes, life and
 * velocity. Each particle is appended to m_particles. Update ages every particle by the
 * g_particleClock frame time and drops the dead ones. It fades, moves and sizes the rest, compacts
 * m_particles in place and rebuilds m_drawQueue as indices into it. The burst clock is shared:
 * CountToSpawn reads it and every Emit resets it at the end.
 */
#include "engine/gui/cParticleEmitter.h"

#include <algorithm>

#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "platform/crt.h"

namespace {
// Fractions of the life; a hair above 0 so the fades never divide by zero.
float FadeFraction(float f) { return (f < 0.0f ? 0.0f : f) + 0.0001f; }
}  // namespace

cParticleEmitter::cParticleEmitter() { D3DXMatrixIdentity(&m_spawnRotation); }

cParticleEmitter::~cParticleEmitter() = default;

iGUIComponent* cParticleEmitter::Create() { return new cParticleEmitter(); }

void cParticleEmitter::Setup(int layer, int id, const D3DXVECTOR2& spawnArea, const D3DXVECTOR2& origin,
                             cTexture* texture, const D3DXVECTOR2& lifeRange, const D3DXVECTOR2& startSizeRange,
                             const D3DXVECTOR2& endSizeRange, const D3DXVECTOR2& lowestVelocity,
                             const D3DXVECTOR2& highestVelocity, const D3DXVECTOR2& fadeFractions,
                             float burstInterval, int rate, int burstSize, int extraDraws, const D3DXVECTOR2& redRange,
                             const D3DXVECTOR2& blueRange, const D3DXVECTOR2& greenRange, int particleLimit) {
    m_state.layer = layer;
    m_state.id = id;
    m_spawnArea = spawnArea;
    m_origin = origin;
    m_lifeRange = lifeRange;
    m_startSizeRange = startSizeRange;
    m_endSizeRange = endSizeRange;
    m_lowestVelocity = lowestVelocity;
    m_highestVelocity = highestVelocity;
    m_fadeIn = FadeFraction(fadeFractions.x);
    m_fadeOut = FadeFraction(fadeFractions.y);
    m_burstInterval = burstInterval;
    m_rate = rate;
    m_burstSize = burstSize;
    // Negative extra draws are clamped to 0.
    m_extraDraws = extraDraws < 0 ? 0 : extraDraws;
    m_redRange = redRange;
    m_blueRange = blueRange;
    m_greenRange = greenRange;
    // Each call appends to the list PickTexture draws from rather than replacing it.
    m_textures.push_back(texture);
    SetMaxParticles(particleLimit);
}

void cParticleEmitter::SetSizeRange(const D3DXVECTOR2& startRange, const D3DXVECTOR2& endRange) {
    m_startSizeRange = startRange;
    m_endSizeRange = endRange;
}

void cParticleEmitter::SetSpawnRotation(float angle) {
    m_spawnRotated = angle != 0.0f;
    // At 0 the old matrix is kept but unused, because RotateSpawn checks the flag first.
    if (m_spawnRotated) D3DXMatrixRotationZ(&m_spawnRotation, angle);
}

void cParticleEmitter::SetBurst(float elapsed, int size) {
    m_burstClock.Reset();
    // Presetting the elapsed time lets the next CountToSpawn fire a burst at once when elapsed is
    // at least m_burstInterval.
    m_burstClock.SetElapsed(elapsed);
    m_burstSize = size;
}

void cParticleEmitter::ClearParticles() {
    m_particles.clear();
    // Both are cleared together so the queue never holds indices past the particle list.
    m_drawQueue.clear();
}

cTexture* cParticleEmitter::PickTexture() {
    if (m_textures.empty()) return &g_nullTexture;
    cTexture* texture = m_textures[static_cast<size_t>(rand()) % m_textures.size()];
    // Null entries in the list draw as g_nullTexture.
    return texture ? texture : &g_nullTexture;
}

D3DXVECTOR2 cParticleEmitter::RandomVector(const D3DXVECTOR2& min, const D3DXVECTOR2& max) {
    const float x = RandomFloat(min.x, max.x);
    const float y = RandomFloat(min.y, max.y);
    return D3DXVECTOR2(x, y);
}

D3DXVECTOR2 cParticleEmitter::RotateSpawn(const D3DXVECTOR2& v) const {
    if (!m_spawnRotated) return v;
    D3DXVECTOR2 out;
    D3DXVec2TransformCoord(&out, &v, &m_spawnRotation);
    return out;
}

void cParticleEmitter::ReadScreen() {
    m_screenOrigin = GetScreenOriginWorld();
    m_screenSize = GetScreenWorldSize();
}

bool cParticleEmitter::OnScreen(const D3DXVECTOR2& p) const {
    // World y grows upward: the screen spans from m_screenOrigin.y down to m_screenOrigin.y minus
    // its height. The left and top edges are excluded and the right and bottom edges included.
    return p.x > m_screenOrigin.x && p.x <= m_screenOrigin.x + m_screenSize.x && p.y < m_screenOrigin.y &&
           p.y >= m_screenOrigin.y - m_screenSize.y;
}

void cParticleEmitter::FillLook(Particle& p) {
    p.texture = PickTexture();
    const float red = RandomFloat(m_redRange.x, m_redRange.y);
    const float green = RandomFloat(m_greenRange.x, m_greenRange.y);
    const float blue = RandomFloat(m_blueRange.x, m_blueRange.y);
    // The alpha byte is set every frame by the update.
    p.colour = PackColour(0.0f, red, green, blue);
}

void cParticleEmitter::FillSizesLifeVelocity(Particle& p) {
    p.startSize = RandomFloat(m_startSizeRange.x, m_startSizeRange.y);
    p.endSize = RandomFloat(m_endSizeRange.x, m_endSizeRange.y);
    p.life = RandomFloat(m_lifeRange.x, m_lifeRange.y);
    p.velocity = RandomVector(m_lowestVelocity, m_highestVelocity);
}

int cParticleEmitter::CountToSpawn() {
    m_burstClock.Update();
    // A due burst replaces the rate share for this call and leaves the carry untouched.
    if (m_burstSize > 0 && m_burstClock.GetElapsed() >= m_burstInterval) return m_burstSize;
    // Frame time is capped at half a second, so a long stall spawns at most half a second's worth.
    m_lastFrameTime = std::min(g_particleClock.GetFrameTime(), 0.5f);
    const float carried = static_cast<float>(m_rate) * m_lastFrameTime + m_rateCarry;
    const int n = carried > 0.0f ? static_cast<int>(carried) : 0;
    // Only whole particles spawn and the fraction waits for the next call. For example, rate 30 at
    // 0.05 s gives 1.5, so 1 spawns and 0.5 carries; the next call gives 2.0, so 2 spawn and
    // nothing carries. A negative total spawns nothing and is carried whole.
    m_rateCarry = carried - static_cast<float>(n);
    return n;
}

void cParticleEmitter::Emit() {
    const int n = CountToSpawn();
    // The screen rectangle is read once per emission, not once per attempt.
    if (n > 0 && m_keepOnScreen) ReadScreen();
    for (int i = 0; i < n; ++i) {
        Particle p;
        FillLook(p);
        D3DXVECTOR2 offset;
        bool placed = false;
        // Retries happen only for world-space particles kept on screen. In every other case the
        // single attempt is accepted.
        for (int attempt = 0; attempt < (m_keepOnScreen && m_worldSpace ? MAX_SPAWN_TRIES : 1); ++attempt) {
            const float ox = RandomFloat(-m_spawnArea.x / 2.0f, m_spawnArea.x / 2.0f);
            const float oy = RandomFloat(-m_spawnArea.y / 2.0f, m_spawnArea.y / 2.0f);
            offset = RotateSpawn(D3DXVECTOR2(ox, oy));
            if (!m_worldSpace || !m_keepOnScreen || OnScreen(m_origin + offset)) {
                placed = true;
                break;
            }
        }
        // A particle with no place is dropped, but its look has already used up random draws.
        if (!placed) continue;
        // Outside world space the offset is stored relative to the origin, and Update adds the
        // current origin when drawing, so those particles follow the emitter.
        p.position = m_worldSpace ? m_origin + offset : offset;
        FillSizesLifeVelocity(p);
        m_particles.push_back(p);
    }
    // Resetting here makes the burst clock count from the previous emission.
    m_burstClock.Reset();
}

void cParticleEmitter::Update() {
    iParticleEmitter::Update();
    const float dt = g_particleClock.GetFrameTime();
    m_drawQueue.clear();
    const float componentAlpha = m_state.alpha;
    size_t kept = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        // The particle is worked on as a copy and written back only if it survives.
        Particle p = m_particles[i];
        p.age += dt;
        // A particle whose clock stood still since it was spawned goes as well.
        if (p.age > p.life || p.age == 0.0f) continue;
        const float t = p.age / p.life;
        float alpha = 1.0f;
        if (t < m_fadeIn) alpha = t / m_fadeIn;
        // The fade-out test comes second, so it wins where the two fades overlap. For example,
        // with fade-in 0.2 and t 0.1, alpha is 0.5 before the component alpha scales it.
        if (t >= 1.0f - m_fadeOut) alpha = (1.0f - t) / m_fadeOut;
        alpha *= componentAlpha;
        p.alpha = alpha;
        p.colour = WithAlpha(p.colour, alpha);
        p.position += p.velocity * dt;
        p.drawn = m_worldSpace ? p.position : m_origin + p.position;
        // The size moves linearly from start size at t 0 to end size at t 1.
        p.width = p.height = (1.0f - t) * p.startSize + t * p.endSize;
        m_particles[kept] = p;
        // Queued indices refer to the compacted slot, so they stay valid after the resize below.
        for (int d = 0; d <= m_extraDraws; ++d) m_drawQueue.push_back(static_cast<int>(kept));
        ++kept;
    }
    m_particles.resize(kept);
}

bool cParticleEmitter::HitTest(float x, float y) {
    // Like the screen test, y grows upward: top is the origin plus half the height.
    const float left = m_origin.x - m_spawnArea.x / 2.0f + m_state.offset.x;
    const float right = m_origin.x + m_spawnArea.x / 2.0f + m_state.offset.x;
    const float top = m_origin.y + m_spawnArea.y / 2.0f + m_state.offset.y;
    const float bottom = m_origin.y - m_spawnArea.y / 2.0f + m_state.offset.y;
    return left <= x && x <= right && bottom <= y && y <= top;
}

void cParticleEmitter::SaveState() {
    // The backup is created once and holds only the base state; particles, ranges and clocks are
    // not saved.
    if (!m_backup) m_backup = new cParticleEmitter();
    SaveBaseState();
}

void cParticleEmitter::RestoreState() { RestoreBaseState(); }

void cParticleEmitter::ForgetTextures(DyingTextures dying) {
    // Each list entry is passed by reference, so ForgetTexture can change it in place.
    for (cTexture*& texture : m_textures)
        ForgetTexture(texture, m_forgotten, dying);
    iParticleEmitter::ForgetTextures(dying);
}

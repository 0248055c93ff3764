/*
 * Base of the particle emitters: while active, Update calls the subclass's Emit hook, which fills
 * m_particles and queues their indexes in m_drawQueue. Render turns the queued particles into the
 * pool's sprite draw entries, hands each to the GUI manager and empties the queue. SetMaxParticles
 * sizes the pool, and the pool size caps how many draws a frame gets. ForgetTextures drops texture
 * references from the particles, the pool and the base component.
 */
#include "engine/gui/iParticleEmitter.h"

#include <algorithm>
#include <new>

#include "engine/core/cLogger.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"

iParticleEmitter::iParticleEmitter() = default;

iParticleEmitter::~iParticleEmitter() = default;

void iParticleEmitter::Update() {
    if (m_active) Emit();
}

void iParticleEmitter::SetMaxParticles(int n) {
    if (n <= 0) return;
    // The old pool goes first, so a failed allocation leaves no pool and a size of 0, and Render
    // then draws nothing.
    m_pool.reset();
    m_poolSize = 0;
    SpriteDrawEntry* pool = new (std::nothrow) SpriteDrawEntry[static_cast<size_t>(n)];
    if (!pool) {
        LogError("iParticleEmitter", 38);
        return;
    }
    m_pool.reset(pool);
    m_poolSize = n;
}

const SpriteDrawEntry* iParticleEmitter::GetPoolEntry(int index) const {
    if (index < 0 || index >= m_poolSize) return nullptr;
    return &m_pool[static_cast<size_t>(index)];
}

void iParticleEmitter::Render() {
    cGUIManager* manager = cGUIManager::InstanceIfExists();
    // With 150 queued draws and a pool of 100, the first 100 are drawn and the rest are dropped
    // when the queue is cleared.
    const int drawn = static_cast<int>(std::min(m_drawQueue.size(), static_cast<size_t>(m_poolSize)));
    // Without a manager nothing is queued, but the draw queue is still emptied below.
    for (int i = 0; i < drawn && manager; ++i) {
        const size_t index = static_cast<size_t>(m_drawQueue[static_cast<size_t>(i)]);
        // A stale index is skipped, and its pool slot stays as it was.
        if (index >= m_particles.size()) continue;
        const Particle& p = m_particles[index];
        SpriteDrawEntry& entry = m_pool[static_cast<size_t>(i)];
        entry.layer = m_state.layer;
        entry.text = nullptr;
        entry.texture = p.texture ? p.texture : &g_nullTexture;
        entry.forgotten = entry.texture == &g_nullTexture ? m_forgotten : nullptr;
        entry.left = p.drawn.x - p.width / 2.0f;
        // Y grows upward: at (0.5, 0.5) with size 0.1 the quad runs from left 0.45 and top 0.55 to
        // right 0.55 and bottom 0.45.
        entry.top = p.drawn.y + p.height / 2.0f;
        entry.right = p.drawn.x + p.width / 2.0f;
        entry.bottom = p.drawn.y - p.height / 2.0f;
        entry.colour = p.colour;
        entry.srcBlend = m_srcBlend;
        entry.destBlend = m_destBlend;
        // Without a D3D texture the colour op drops the texture and uses only the second argument.
        entry.colourOp = entry.texture->GetD3DTexture() ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
        // Points into m_particles, so it stays valid only while that vector is not reallocated.
        entry.rotation = p.rotated ? &p.rotation : nullptr;
        entry.pivot = nullptr;
        entry.filter = m_filter;
        manager->QueueDrawEntry(&entry);
    }
    m_drawQueue.clear();
}

// The other render states are ignored.
void iParticleEmitter::SetRenderStates(int, int srcBlend, int destBlend, int, int, int) {
    m_srcBlend = srcBlend;
    m_destBlend = destBlend;
}

void iParticleEmitter::SetFilter(int filter) { m_filter = filter; }

void iParticleEmitter::ForgetTextures(DyingTextures dying) {
    for (Particle& p : m_particles)
        ForgetTexture(p.texture, m_forgotten, dying);
    for (int i = 0; i < m_poolSize; ++i) ForgetTexture(&m_pool[static_cast<size_t>(i)], dying);
    iGUIComponent::ForgetTextures(dying);
}

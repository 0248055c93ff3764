#pragma once
// The base of the particle emitters: GUI components that spray small textured quads. It owns the
// pool of draw entries (one per particle drawn in a frame; its size is the particle limit), the
// active flag and the draw states of the particles; Render fills the pool from the frame's queue.
#include <memory>
#include <vector>

#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/iGUIComponent.h"

class cTexture;

// One particle; a new one starts with these values before its emitter fills it.
struct Particle {
    D3DXVECTOR2 drawn{0.0f, 0.0f};
    float width = 0.1f;
    float height = 0.1f;
    cTexture* texture = nullptr;
    DWORD colour = 0xFFFFFFFF;
    bool rotated = false;
    D3DXMATRIX rotation;
    float life = 1.0f;
    float age = 0.0f;
    float endSize = 0.01f;
    float startSize = 0.01f;
    float alpha = 1.0f;
    D3DXVECTOR2 velocity{0.0f, 0.0f};
    D3DXVECTOR2 position{0.0f, 0.0f};
};

class iParticleEmitter : public iGUIComponent {
public:
    iParticleEmitter();
    ~iParticleEmitter() override;

    // Emits while active.
    void Update() override;
    void Render() override;
    // Keeps only the two blends.
    void SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                         int colourArg2) override;
    void SetFilter(int filter) override;
    // The live particles and the pool too.
    void ForgetTextures(DyingTextures dying) override;
    // Spawns this frame's new particles.
    virtual void Emit() {}

    // n of 0 or less is ignored; otherwise the pool becomes n fresh entries.
    void SetMaxParticles(int n);
    int GetMaxParticles() const { return m_poolSize; }
    // Live particles run out after Stop.
    void Start() { m_active = true; }
    void Stop() { m_active = false; }
    bool IsActive() const { return m_active; }

    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }
    const Particle& GetParticle(int index) const { return m_particles[static_cast<size_t>(index)]; }
    // Queued draws of the frame (a particle appears 1 + extra draws times).
    int GetQueuedCount() const { return static_cast<int>(m_drawQueue.size()); }
    const SpriteDrawEntry* GetPoolEntry(int index) const;

protected:
    std::unique_ptr<SpriteDrawEntry[]> m_pool;
    int m_poolSize = 0;
    bool m_active = false;
    int m_filter = D3DTEXF_LINEAR;
    int m_srcBlend = D3DBLEND_SRCALPHA;
    int m_destBlend = D3DBLEND_ONE;
    // Indexes into m_particles: appending never invalidates them, and the update that removes
    // particles rebuilds the queue.
    std::vector<int> m_drawQueue;
    std::vector<Particle> m_particles;
    // The name of a released picture whose particles became the placeholder: their draws are marked.
    const wchar_t* m_forgotten = nullptr;
};

#include "game/play/cShakeEffect.h"

#include <algorithm>

#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIManager.h"

namespace {

cSpriteRenderEngine* Sprites() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    return gui ? gui->GetSpriteRenderEngine() : nullptr;
}

}  // namespace

cShakeEffect::~cShakeEffect() { Stop(); }

void cShakeEffect::Start(cSceneKit& kit, const ShakeDesc& desc) {
    m_desc = desc;
    kit.Track(*this);
    kit.Own(desc.tickEvent);
    kit.Own(desc.finalEvent);
    m_timer.Start(desc.duration, desc.period, desc.tickEvent, nullptr, -1, desc.finalEvent > 0 ? desc.finalEvent : -1);
    m_running = true;
}

void cShakeEffect::Update() {
    // Without a final event the timer's end shows only as nothing left pending.
    if (m_running && !m_timer.IsFinalEventPending()) Stop();
}

bool cShakeEffect::OnEvent(int id, void* data, int /*value*/) {
    if (!m_running) return false;
    if (id == m_desc.tickEvent) {
        Apply();
        return true;
    }
    // The scene goes on from its own final event, so it sees it too.
    if (id == m_desc.finalEvent && data == &m_timer) Stop();
    return false;
}

void cShakeEffect::Stop() {
    if (!m_running) return;
    m_running = false;
    m_timer.Stop();
    if (cSpriteRenderEngine* sprites = Sprites())
        sprites->SetZoom(cSpriteRenderEngine::ZOOM_OFF_LAYER, cSpriteRenderEngine::ZOOM_OFF_LAYER, 1.0f,
                         D3DXVECTOR2(0.0f, 0.0f));
}

void cShakeEffect::Apply() {
    cSpriteRenderEngine* sprites = Sprites();
    if (!sprites || !m_desc.step) return;
    // A shake of no duration is at its end at once (the timer's progress would divide by zero).
    const float progress = m_desc.duration > 0.0f ? std::clamp(m_timer.GetProgress(), 0.0f, 1.0f) : 1.0f;
    const ShakeStep step = m_desc.step(progress);
    sprites->SetZoom(m_desc.minLayer, m_desc.maxLayer, step.scale, step.offset);
}

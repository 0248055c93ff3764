/*
 * Plays a recurring sound by posting delayed events to its own scene. Init binds the kit and the
 * desc and claims both event ids. Start posts the first call after a random wait, and each call
 * plays a sound, posts itself again and may post the answer. The desc is kept by pointer, so it
 * must outlive the chain. m_running gates all playing.
 */
#include "game/play/cSoundChain.h"

#include <cstdlib>

#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/sound/cSoundEngine.h"
#include "game/play/sceneHelpers.h"

namespace {

void StopSound(int sound, bool environment) {
    cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    if (!engine || sound < 0) return;
    if (environment)
        engine->StopEnv(sound, 0.0f);
    else
        engine->StopSfx(sound, 0.0f);
}

// Ids of 0 or below are unset. Besides the delayed copy, any copies already queued are drained one
// by one.
void CancelAll(int id) {
    if (id <= 0) return;
    g_eventQueue.CancelDelayedEvent(id);
    while (g_eventQueue.HasEvent(id)) g_eventQueue.ConsumeEvent(id);
}

}  // namespace

void cSoundChain::Init(cSceneKit& kit, const SoundChainDesc& desc) {
    m_kit = &kit;
    m_desc = &desc;
    m_running = false;
    kit.Own(desc.event);
    kit.Own(desc.answerEvent);
    kit.Track(*this);
}

void cSoundChain::Start() {
    if (!m_kit || !m_desc || m_running) return;
    m_running = true;
    m_kit->PostSelf(m_desc->event, nullptr, 0, RandomFloat(m_desc->firstWaitMin, m_desc->firstWaitMax));
}

bool cSoundChain::OnEvent(int id, void* /*data*/, int /*value*/) {
    if (!m_desc || id <= 0) return false;
    if (id == m_desc->event) {
        // A call that outlived its chain (stopped meanwhile) does nothing.
        if (!m_running) return true;
        // The draws in this order: the choice, the volume, the next wait, the answer's delay.
        const bool other = m_desc->otherCall.sound >= 0 && rand() % 100 <= m_desc->callAbove;
        const SoundChainCall& call = other ? m_desc->otherCall : m_desc->call;
        Play(call);
        // One call waits at any time: a call the scene doubled does not fork the chain.
        g_eventQueue.CancelDelayedEvent(m_desc->event);
        // The next wait comes from the chosen call's bounds, so the two sounds may recur at
        // different paces.
        m_kit->PostSelf(m_desc->event, nullptr, 0, RandomFloat(call.waitMin, call.waitMax));
        const SoundChainCall& answer = m_desc->answer;
        if (answer.sound >= 0)
            m_kit->PostSelf(m_desc->answerEvent, nullptr, 0, RandomFloat(answer.waitMin, answer.waitMax));
        return true;
    }
    if (id == m_desc->answerEvent) {
        // An answer that arrives after Stop is taken without playing.
        if (m_running) Play(m_desc->answer);
        return true;
    }
    return false;
}

void cSoundChain::Stop() {
    if (!m_desc) return;
    // Pending events are cleared even when the chain is not running, so leftovers from an earlier
    // run cannot fire.
    CancelAll(m_desc->event);
    CancelAll(m_desc->answerEvent);
    if (!m_running) return;
    m_running = false;
    StopSound(m_desc->call.sound, m_desc->environment);
    StopSound(m_desc->otherCall.sound, m_desc->environment);
    StopSound(m_desc->answer.sound, m_desc->environment);
}

void cSoundChain::Play(const SoundChainCall& call) const {
    cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    if (!engine || call.sound < 0) return;
    const float volume = RandomFloat(call.volumeMin, call.volumeMax);
    if (!m_desc->environment) {
        // With restart set, the effects channel uses RestartSfx, while the environment channel
        // stops the sound and then plays it again.
        if (m_desc->restart)
            RestartSfx(call.sound, volume);
        else
            engine->PlaySfx(call.sound, volume, 0.0f, 0.0f, false, false);
        return;
    }
    if (m_desc->restart) engine->StopEnv(call.sound, 0.0f);
    engine->PlayEnv(call.sound, volume, 0.0f, 0.0f, false, false);
}

/*
 * Counts down a range of clickable pictures in a hub scene and keeps the progress in the profile
 * record. BuildScene replays the saved ids to rebuild the count and hide what was already taken,
 * and ResetMembers applies the done state when the scene is reset. OnSceneEvent routes the click
 * event E to Collect. Collect posts E + 1 to itself; E + 1 starts the picture's fade, and the end
 * of that fade reports back as E + 2, which turns its sparkle off. Collect also updates m_left,
 * the done bit, the saved ids and the task panel, and TaskPanel turns each panel request into a
 * text or counter build.
 */
#include "game/play/cCollectTenHub.h"

#include <algorithm>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTaskRequest.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cGameProgress.h"

namespace {

// Seconds a collected picture takes to fade from full alpha to none once E + 1 arrives.
constexpr float kCollectFadeSeconds = 1.25f;
// The HUD's bonus-hint effect reads this value.
constexpr int kBonusHintValue = 100;
// The counter line of the panel, as every counter of the game stands.
constexpr float kCounterX = -0.731f;
const D3DXVECTOR2 kCounterOffset(0.0f, -0.04f);

// Converts the table point into the vector type that the task request fields take.
D3DXVECTOR2 ToVector(const menutables::Point& p) { return D3DXVECTOR2(p.x, p.y); }

}  // namespace

cCollectTenHub::cCollectTenHub(const cSceneDesc& desc, std::span<const ExitRow> exits, const CollectTenDesc& collect,
                               int tickEvent)
    : cHubScene(desc, exits, tickEvent), m_collect(collect) {
    m_panelCounts = true;
}

bool cCollectTenHub::IsDone() const { return (Record().sprogress & m_collect.doneBit) != 0; }

void cCollectTenHub::BuildScene() {
    m_kit.Own(m_collect.clickEvent + 1);
    m_kit.Own(m_collect.clickEvent + 2);
    // Starts from the full total, and each valid saved id below takes one off. For example, total
    // 10 with saved {100, 103, 103, 250} gives 8; the second 103 and the out-of-range 250 are
    // logged and skipped.
    m_left = m_collect.total;
    const cSceneMenu scene(GetDesc().menu);
    std::vector<int> counted;
    // A copy: the record is rewritten only by a collection.
    const std::vector<int> saved = Record().activeItems;
    for (int id : saved) {
        if (!IsCollectable(id) || std::find(counted.begin(), counted.end(), id) != counted.end()) {
            LogErrorWithEvents(m_collect.logModule, m_collect.badIdLine);
            continue;
        }
        counted.push_back(id);
        --m_left;
        // A restored collectable is disabled, so Collect's IsEnabled test rejects it and
        // SaveCollected keeps counting it as collected.
        scene.HideAndDisable(id);
    }
    if (m_collect.ambient) m_ambient.Init(m_kit, *m_collect.ambient);
}

void cCollectTenHub::ResetMembers() {
    m_sparkSlot = 0;
    // Once done, the whole collectables' layer is taken out instead of single ids, so nothing of
    // it can be clicked.
    if (IsDone()) cSceneMenu(GetDesc().menu).HideAndDisableLayer(m_collect.layer);
    if (m_collect.ambient) m_ambient.Start();
}

int cCollectTenHub::PanelValue() const { return IsDone() ? 0 : 1; }

void cCollectTenHub::UpdateScene() { UpdateDecor(); }

bool cCollectTenHub::OnSceneEvent(int id, void* data, int value) {
    const int e = m_collect.clickEvent;
    if (id == e) {
        Collect(static_cast<iGUIComponent*>(data), value);
        return true;
    }
    // E + 1, posted by Collect: the fade runs only if the component is still the scene's part for
    // its id, and the fade's end posts E + 2.
    if (id == e + 1) {
        auto* component = static_cast<iGUIComponent*>(data);
        if (component && cSceneMenu(GetDesc().menu).Part(component->GetId()) == component)
            component->GetAnimator()->FadeAlpha(1.0f, 0.0f, kCollectFadeSeconds, e + 2, 0, 0.0f);
        return true;
    }
    // E + 2 carries the finished animator. Its target's tag is the spark emitter id that Collect
    // set, so that emitter's sparkle is switched off.
    if (id == e + 2) {
        const auto* fade = static_cast<cGUIAnimator*>(data);
        const iGUIComponent* target = fade ? fade->GetTarget() : nullptr;
        if (target) cSceneMenu(GetDesc().menu).Sparkle(target->GetTag(), false);
        return true;
    }
    if (OnCollectEvent(id, data, value)) return true;
    switch (id) {
    // On entry the panel shows either the done text or the open text with its counter.
    case EV_LEVEL_ENTERED:
        g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
        OnEvent(EV_TASK_PANEL_BUILD, nullptr, IsDone() ? TASK_PANEL_SECOND_TEXT : TASK_PANEL_TEXT_COUNTER);
        return true;
    case EV_TASK_PANEL_BUILD: TaskPanel(value); return true;
    default: return false;
    }
}

void cCollectTenHub::Collect(iGUIComponent* component, int value) {
    cGUIMenu* menu = cSceneMenu(GetDesc().menu).Get();
    // A stale or doubled click finds the collectable gone.
    if (!component || !menu || !IsCollectable(component->GetId()) ||
        menu->GetComponent(component->GetId()) != component || !component->IsEnabled())
        return;

    const IdList& sparks = m_collect.sparks;
    if (!sparks.empty()) {
        // The slot advances before it is used. With sparks 50, 51, 52 and slot 0 after a reset,
        // the first collection uses 51, then 52, then 50, and so on.
        m_sparkSlot = (m_sparkSlot + 1) % sparks.count;
        component->SetTag(sparks.ids[static_cast<size_t>(m_sparkSlot)]);
    }
    m_kit.PostSelf(m_collect.clickEvent + 1, component, value);
    // Disabled at once, so a second click during the fade fails the IsEnabled test above.
    component->SetEnabled(false);

    --m_left;
    // When the count reaches zero the done bit is stored and the layer is disabled, so the
    // remaining faded pictures take no more clicks.
    if (m_left <= 0) {
        Record().sprogress |= m_collect.doneBit;
        menu->SetLayerEnabled(m_collect.layer, false);
    }
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);

    // Collections so far. With total 10 and m_left 5 after the fifth click, collected is 5 and 5 %
    // 5 is 0, so the bonus hint replaces the sound and spark. A groupSize of 0 or less never earns
    // a hint.
    const int collected = m_collect.total - m_left;
    if (m_collect.groupSize <= 0 || collected % m_collect.groupSize != 0) {
        if (m_collect.sound >= 0) RestartSfx(m_collect.sound);
        Spark(component);
    } else {
        // The HUD files a bonus hint under game |layer|.
        component->SetLayer(-GetDesc().game);
        g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, component, kBonusHintValue);
        component->SetLayer(m_collect.layer);
    }
    SaveCollected();
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
}

void cCollectTenHub::Spark(iGUIComponent* component) {
    if (m_collect.sparks.empty()) return;
    cParticleEmitter* emitter = cSceneMenu(GetDesc().menu).Emitter(component->GetTag());
    if (!emitter) return;
    const D3DXVECTOR2 area = PixelsToWorldSize(static_cast<int>(m_collect.sparkArea.x),
                                               static_cast<int>(m_collect.sparkArea.y));
    const D3DXVECTOR2 lift = PixelsToWorldSize(0, static_cast<int>(m_collect.sparkLift));
    emitter->SetEmitArea(area.x, area.y);
    emitter->SetEmitPosition(component->GetCenter() + D3DXVECTOR2(0.0f, lift.y));
    emitter->Start();
}

void cCollectTenHub::SaveCollected() {
    const cSceneMenu scene(GetDesc().menu);
    std::vector<int>& saved = Record().activeItems;
    saved.clear();
    // Rebuilt by scanning the whole range instead of appending, so the list stays in id order with
    // no duplicates and matches the components' enabled state.
    for (int id = m_collect.first; id < m_collect.first + m_collect.total; ++id) {
        const iGUIComponent* c = scene.Part(id);
        if (c && !c->IsEnabled()) saved.push_back(id);
    }
}

void cCollectTenHub::TaskPanel(int value) {
    switch (value) {
    case TASK_PANEL_TEXT_COUNTER:
    case TASK_PANEL_SECOND_TEXT: m_panel.Build(value, m_left); return;
    case TASK_PANEL_COUNTER: break;
    default: return;
    }
    // While some are left, only the counter is rebuilt with the new count.
    if (m_left > 0) {
        m_panel.Build(TASK_PANEL_COUNTER, m_left);
        return;
    }
    // The last one: the task line cross-fades to the done text and the counter fades out.
    const TaskBox& box = GetDesc().box;
    // One request is posted twice. First it shows task text 1 cross-fading over the open text.
    // Then the same request, with its counter fields filled, hides the counter, and keepText stops
    // that second post from clearing the text just shown.
    cTaskRequest request;
    request.Reset();
    request.show = true;
    request.crossFade = true;
    request.fadeTime = g_taskFadeTime;
    request.textSize = request.partnerTextSize = ToVector(box.textSize);
    request.textPosition = request.partnerTextPosition = ToVector(box.textPosition);
    request.textFont = FONT_TASK;
    request.keepText = false;
    request.SetText(m_panel.TaskText(1));
    g_eventQueue.PostEvent(EV_TASK_TEXT, &request, -1);
    request.counterOffset = kCounterOffset;
    // The counter's x is fixed at kCounterX and its y comes from the hub's task box.
    request.counterPosition = request.partnerCounterPosition = D3DXVECTOR2(kCounterX, box.counterY);
    request.show = false;
    request.crossFade = false;
    request.keepText = true;
    g_eventQueue.PostEvent(EV_TASK_COUNTER, &request, -1);
}

#include "game/frontend/menuAnimations.h"

#include <cstddef>

#include "engine/core/cLogger.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"

namespace {

constexpr float kDuration = MENU_POP_SECONDS;
constexpr float kStepInterval = 0.04f;

// The pop overshoots by 10 % and settles on the full size.
constexpr float kOpenKeyframes[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.0f};
const D3DXVECTOR2 kOpenFrom(0.1f, 0.1f);
const D3DXVECTOR2 kOpenTo(1.0f, 1.0f);

// The leading 0.05 and 0 make the component swell to 1/0.9 of its size before it shrinks.
constexpr float kCloseKeyframes[] = {0.05f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
const D3DXVECTOR2 kCloseFrom(1.0f / 0.9f, 1.0f / 0.9f);
const D3DXVECTOR2 kCloseTo(0.1f, 0.1f);
// t to the power 8: nearly opaque until the last third.
constexpr int kCloseFadeEasing = 2;

// Posts the click-rate reset and returns the menu when it has components to animate.
cGUIMenu* MenuToAnimate(int menuId) {
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1, 0.0f);
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    if (!menu) {
        LOG_ERROR();
        return nullptr;
    }
    if (menu->GetComponentCount() <= 0) return nullptr;
    return menu;
}

// With a tag of 0 or more only the components of that tag and the untagged (negative) ones move.
bool Selected(const iGUIComponent* component, int tag) {
    return tag < 0 || component->GetTag() == tag || component->GetTag() < 0;
}

// Starting the scale empties the keyframe list, so the keyframes always come after it.
template <size_t N>
void AddKeyframes(cGUIAnimator* animator, const float (&keyframes)[N]) {
    for (float k : keyframes) animator->AddScaleKeyframe(k);
}

void StartClose(iGUIComponent* component, const D3DXVECTOR2& pivot, int finishEvent, int easing) {
    cGUIAnimator* animator = component->GetAnimator();
    if (!animator) return;
    animator->ScaleAround(pivot, kCloseFrom, kCloseTo, kDuration, finishEvent, easing, kStepInterval);
    animator->FadeAlpha(-1.0f, 0.0f, kDuration, -1, kCloseFadeEasing, 0.0f);
    AddKeyframes(animator, kCloseKeyframes);
}

}  // namespace

void PopInComponent(iGUIComponent* component, const D3DXVECTOR2& pivot, int finishEvent, int easing, float seconds) {
    cGUIAnimator* animator = component ? component->GetAnimator() : nullptr;
    if (!animator) return;
    animator->StopAll();
    animator->ScaleAround(pivot, kOpenFrom, kOpenTo, seconds, finishEvent, easing, kStepInterval);
    AddKeyframes(animator, kOpenKeyframes);
    // Applied at once so that no component shows at full size for a frame before it pops.
    animator->UpdateScaleAround();
}

void OpenMenuAnimated(int menuId, int easing, int finishEvent, int tag) {
    OpenMenuAnimated(menuId, easing, finishEvent, tag, true);
}

void OpenMenuAnimated(int menuId, int easing, int finishEvent, int tag, bool restoreStates) {
    cGUIMenu* menu = MenuToAnimate(menuId);
    if (!menu) return;
    if (restoreStates) menu->RestoreAllStates();
    iGUIComponent* first = menu->GetComponentAt(0);
    if (!first) return;
    const D3DXVECTOR2 pivot = first->GetCenter();
    PopInComponent(first, pivot, finishEvent, easing);
    // The count is read again each time: a component's effects may change the menu.
    for (int i = 1; i < menu->GetComponentCount(); ++i) {
        iGUIComponent* component = menu->GetComponentAt(i);
        if (component && Selected(component, tag)) PopInComponent(component, pivot, -1, easing);
    }
}

void CloseMenuAnimated(int menuId, int easing, int finishEvent, int tag) {
    cGUIMenu* menu = MenuToAnimate(menuId);
    if (!menu) return;
    iGUIComponent* first = menu->GetComponentAt(0);
    if (!first) return;
    const D3DXVECTOR2 pivot = first->GetCenter();
    // The first component keeps whatever else it runs on other channels.
    StartClose(first, pivot, finishEvent, easing);
    for (int i = 1; i < menu->GetComponentCount(); ++i) {
        iGUIComponent* component = menu->GetComponentAt(i);
        if (!component || !Selected(component, tag)) continue;
        if (tag < 0)
            if (cGUIAnimator* animator = component->GetAnimator()) animator->StopAll();
        StartClose(component, pivot, -1, easing);
    }
}

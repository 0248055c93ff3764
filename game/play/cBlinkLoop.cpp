/*
 * Runs a blink loop as five events that each schedule the next. Step turns an id into its index in
 * the record's event list. It then sets the pictures' alpha or starts a fade, and either posts the
 * following event with a delay or hands it to the fade as its finish event. Start posts the first
 * event, and Stop clears queued, delayed and fading copies so the chain breaks.
 */
#include "game/play/cBlinkLoop.h"

#include <initializer_list>

#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/cSceneMenu.h"

namespace {
enum { STEP_WAIT, STEP_FADE_IN, STEP_HOLD, STEP_FADE_OUT, STEP_GAP };
constexpr float CURRENT_ALPHA = -1.0f;
}  // namespace

bool cBlinkLoop::Owns(int id) const {
    for (int event : events)
        if (event == id) return true;
    return false;
}

iGUIComponent* cBlinkLoop::Picture() const { return cSceneMenu(menu).Part(component); }

iGUIComponent* cBlinkLoop::Twin() const { return twin >= 0 ? cSceneMenu(menu).Part(twin) : nullptr; }

bool cBlinkLoop::Step(int id) const {
    int step = 0;
    while (step < STEP_COUNT && events[step] != id) ++step;
    if (step == STEP_COUNT) return false;
    // A screen that is gone keeps no loop running.
    iGUIComponent* picture = Picture();
    if (!picture) return true;
    iGUIComponent* other = Twin();
    switch (step) {
    case STEP_WAIT:
        picture->SetAlpha(0.0f);
        if (other) other->SetAlpha(0.0f);
        // Equal or reversed bounds skip the random draw: waitMin 2 and waitMax 2 wait exactly 2 s,
        // 3 and 1 wait 3 s, while 1 and 3 wait a draw between them.
        g_eventQueue.PostEvent(events[STEP_FADE_IN], nullptr, -1,
                               waitMin < waitMax ? RandomFloat(waitMin, waitMax) : waitMin);
        break;
    case STEP_FADE_IN:
        // Only the first picture's fade carries the hold event; the twin's finish is 0, so the
        // chain advances once per cycle, not twice.
        picture->GetAnimator()->FadeAlpha(0.0f, 1.0f, fade, events[STEP_HOLD], 0, fadeStep);
        if (other) other->GetAnimator()->FadeAlpha(0.0f, 1.0f, fade, 0, 0, fadeStep);
        break;
    case STEP_HOLD: g_eventQueue.PostEvent(events[STEP_FADE_OUT], nullptr, -1, hold); break;
    case STEP_FADE_OUT:
        picture->GetAnimator()->FadeAlpha(CURRENT_ALPHA, 0.0f, fade, events[STEP_GAP], 0, fadeStep);
        if (other) other->GetAnimator()->FadeAlpha(CURRENT_ALPHA, 0.0f, fade, 0, 0, fadeStep);
        break;
    case STEP_GAP: g_eventQueue.PostEvent(events[STEP_WAIT], nullptr, -1, gap); break;
    default: break;
    }
    return true;
}

void cBlinkLoop::Stop() const {
    for (int id : events) {
        g_eventQueue.ConsumeEvent(id);
        g_eventQueue.CancelDelayedEvent(id);
    }
    // A fade under way would post its finish and carry the old loop on.
    for (iGUIComponent* picture : {Picture(), Twin()})
        if (picture)
            if (cGUIAnimator* animator = picture->GetExistingAnimator()) animator->StopAll();
}

void cBlinkLoop::Start(float delay) const { g_eventQueue.PostEvent(events[STEP_WAIT], nullptr, -1, delay); }

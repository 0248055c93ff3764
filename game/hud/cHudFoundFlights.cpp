#include "game/hud/cHudFoundFlights.h"

#include <cmath>

#include "engine/core/cLogger.h"
#include "engine/core/cRoute.h"
#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"

namespace {

constexpr const char* kModule = "cUICartridge";
constexpr int kNoFreeSlotLine = 5503;

constexpr float kPopSeconds = 0.3f;
constexpr float kPopGrow = 1.2f;
constexpr float kPopShrink = 0.8333333f;
constexpr float kScaleStep = 0.01f;
constexpr float kFlashSeconds = 0.5f;
constexpr float kFadeLead = 0.3f;      // the copy starts fading this long before it arrives
constexpr float kFadeSeconds = 0.2f;
constexpr float kChestCloseDelay = 0.5f;
constexpr float kTickerSeconds = 100.0f;
constexpr float kTickerPeriod = 0.01f;
constexpr float kFullTurn = 6.2831855f;
// The route's last segment comes into the chest from the right.
constexpr float kArrivalLead = 0.1f;

iGUIComponent* OverlayComponent(int id) { return cHudProtocol::Component(MENU_HUD_OVERLAY, id); }

int SlotComponentId(int kind, int slot) { return kind + FLIGHT_COMPONENT_STEP * slot; }

cParticleEmitter* SlotEmitter(int kind, int slot) {
    return dynamic_cast<cParticleEmitter*>(OverlayComponent(SlotComponentId(kind, slot)));
}

Point2 ToPoint(const D3DXVECTOR2& v) { return Point2{v.x, v.y}; }

}  // namespace

cHudFoundFlights::cHudFoundFlights(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {
    m_arrivalStandIn.SetVisible(false);
}

void cHudFoundFlights::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_OBJECT_FOUND, [this](void* d, int v) { OnObjectFound(d, v); });
    table.Add(EV_FLIGHT_POP_BACK, [this](void* d, int) { OnPopBack(d); });
    table.Add(EV_FLIGHT_POP_AGAIN, [this](void* d, int) { OnPopAgain(d); });
    table.Add(EV_FLIGHT_TAKE_OFF, [this](void* d, int) { OnTakeOff(d); });
    table.Add(EV_FLIGHT_FADE, [this](void* d, int) { OnFade(d); });
    table.Add(EV_FLIGHT_TICK, [this](void*, int) { OnTick(); });
    table.Add(EV_OBJECT_FOUND_DONE, [this](void* d, int) { OnFoundDone(d); });
    table.Add(EV_CHEST_OPEN, [this](void*, int) { OnChest(false); });
    table.Add(EV_CHEST_CLOSE, [this](void*, int) { OnChest(true); });
    table.Add(EV_FOUND_SUGGEST_RESTART, [this](void*, int) { m_state.noHintSuggestTimer.Reset(); });
    table.Add(EV_NEXT_FOUND_SOUND, [this](void*, int v) { m_state.nextFoundSound = v; });
}

float cHudFoundFlights::FlightTime(const D3DXVECTOR2& start) {
    const D3DXVECTOR2 d = cUICartridge::GetFlightTarget() - start;
    return (std::sqrt(d.x * d.x + d.y * d.y) * 0.33333334f + 0.5f) * 2.0f;
}

int cHudFoundFlights::ChooseSlot(int* freeCount) const {
    for (int pass = 0; pass < 2; ++pass) {
        int chosen = -1;
        int count = 0;
        for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
            iGUIComponent* slot = OverlayComponent(k);
            if (!slot || slot->IsVisible()) continue;
            if (pass == 0 && k == m_state.lastFlightSlot) continue;
            ++count;
            chosen = k;
        }
        if (chosen >= 0) {
            *freeCount = count;
            return chosen;
        }
    }
    *freeCount = 0;
    return -1;
}

int cHudFoundFlights::SlotOf(const void* data) const {
    if (!data) return -1;
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
        iGUIComponent* slot = OverlayComponent(k);
        if (!slot) continue;
        if (data == slot || data == slot->GetExistingAnimator()) return k;
    }
    return -1;
}

cGUIAnimator* cHudFoundFlights::SlotAnimator(void* data, int line) const {
    const int k = SlotOf(data);
    iGUIComponent* slot = k >= 0 ? OverlayComponent(k) : nullptr;
    if (!slot || data != slot->GetExistingAnimator()) {
        LogErrorWithEvents(kModule, line);
        return nullptr;
    }
    return slot->GetExistingAnimator();
}

void cHudFoundFlights::OnObjectFound(void* data, int value) {
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    iGUIComponent* found = static_cast<iGUIComponent*>(data);
    if (!found) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    int freeCount = 0;
    const int s = ChooseSlot(&freeCount);
    if (s < 0) {
        LogErrorWithEvents(kModule, kNoFreeSlotLine);
        ArriveWithoutFlight(found);
        return;
    }
    cGUIManager* gui = cGUIManager::Instance();
    // The last free slot: no click may reach the level until a flight ends.
    if (freeCount == 1) gui->ShowMenu(MENU_BLOCK_FOUND, false, false);

    if (value == FOUND_VALUE_SPECIAL) {
        cHudProtocol::PlaySound(SOUND_FOUND_SPECIAL);
    } else if (m_state.nextFoundSound < 0) {
        cHudProtocol::PlaySound(cSoundEngine::Instance()->IsSfxPlaying(SOUND_FOUND) ? SOUND_FOUND_OVERLAP : SOUND_FOUND);
    } else {
        cHudProtocol::PlaySound(m_state.nextFoundSound);
        m_state.nextFoundSound = -1;
    }

    m_state.lastFlightSlot = s;
    cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, false);
    // Shown again so that the flights are drawn above everything else.
    gui->HideMenu(MENU_HUD_OVERLAY);
    gui->ShowMenu(MENU_HUD_OVERLAY, true, true);

    iGUIComponent* slot = OverlayComponent(s);
    slot->SetVisible(true);
    slot->SetAlpha(1.0f);
    slot->ClearAlphaFactors();
    cImage* slotImage = dynamic_cast<cImage*>(slot);
    const cImage* foundImage = dynamic_cast<const cImage*>(found);
    if (slotImage && foundImage) slotImage->SetTextureOf(*foundImage);
    slot->SetSize(found->GetSize().x, found->GetSize().y);
    if (value == 1) {
        // The object is drawn with an offset and a rotation: start where it is seen.
        D3DXVECTOR2 point = found->GetOffset() + found->GetCenter();
        found->RotatePoint(&point.x, &point.y, false);
        slot->SetCenter(point);
        slot->SetRotation(found->GetRotation());
    } else {
        slot->SetCenter(found->GetCenter());
    }
    slot->SetLayer(found->GetId());
    // A cropped or mirrored picture flies as it was shown.
    for (int corner = 0; corner < 4; ++corner) slot->SetCornerUV(corner, found->GetCornerUV(corner));
    const D3DXVECTOR2 centre = slot->GetCenter();

    if (cParticleEmitter* burst = SlotEmitter(FLIGHT_BURST, s)) {
        burst->GetAnimator()->StopAll();
        burst->SetAlpha(1.0f);
        burst->SetEmitPosition(centre);
        burst->Emit();
    }
    if (cParticleEmitter* trail = SlotEmitter(FLIGHT_TRAIL, s)) {
        trail->GetAnimator()->StopAll();
        trail->SetAlpha(1.0f);
    }
    if (iGUIComponent* flash = OverlayComponent(SlotComponentId(FLIGHT_FLASH, s))) {
        flash->SetVisible(true);
        flash->SetSize(slot->GetSize().x, slot->GetSize().y);
        flash->SetCenter(centre);
        cImage* flashImage = dynamic_cast<cImage*>(flash);
        if (flashImage && slotImage) flashImage->SetTextureOf(*slotImage);
        flash->GetAnimator()->ScaleBy(D3DXVECTOR2(2.0f, 2.0f), kFlashSeconds, -1, EASE_LINEAR, kScaleStep);
        cHudProtocol::Fade(flash, 1.0f, 0.0f, kFlashSeconds);
    }

    slot->GetAnimator()->ScaleBy(D3DXVECTOR2(kPopGrow, kPopGrow), kPopSeconds, EV_FLIGHT_POP_BACK, EASE_LINEAR,
                                 kScaleStep);
    m_state.foundFlight.Start(kTickerSeconds, kTickerPeriod, EV_FLIGHT_TICK, nullptr, -1, -1);
    // A lone flight opens the chest 0.9 s before it arrives (the pops take that long).
    if (CountHiddenTaskRows() == FLIGHT_SLOT_COUNT - 1)
        g_eventQueue.PostEvent(EV_CHEST_OPEN, nullptr, -1, FlightTime(centre));
    m_hud.OnEvent(EV_FOUND_SUGGEST_RESTART, nullptr, -1);
}

void cHudFoundFlights::ArriveWithoutFlight(iGUIComponent* found) {
    // Levels end their stage on the last arrival: without it the stage would never complete.
    m_arrivalStandIn.SetLayer(found->GetId());
    g_eventQueue.PostEvent(EV_OBJECT_ARRIVED, m_arrivalStandIn.GetAnimator(), -1);
}

void cHudFoundFlights::OnPopBack(void* data) {
    if (cGUIAnimator* animator = SlotAnimator(data, __LINE__))
        animator->ScaleBy(D3DXVECTOR2(kPopShrink, kPopShrink), kPopSeconds, EV_FLIGHT_POP_AGAIN, EASE_LINEAR,
                          kScaleStep);
}

void cHudFoundFlights::OnPopAgain(void* data) {
    if (cGUIAnimator* animator = SlotAnimator(data, __LINE__))
        animator->ScaleBy(D3DXVECTOR2(kPopGrow, kPopGrow), kPopSeconds, EV_FLIGHT_TAKE_OFF, EASE_LINEAR, kScaleStep);
}

void cHudFoundFlights::OnTakeOff(void* data) {
    cGUIAnimator* animator = SlotAnimator(data, __LINE__);
    if (!animator) return;
    iGUIComponent* slot = animator->GetTarget();
    const D3DXVECTOR2 start = slot->GetCenter();
    const D3DXVECTOR2 target = cUICartridge::GetFlightTarget();
    const float t = FlightTime(start);
    animator->ScaleBy(D3DXVECTOR2(kPopShrink, kPopShrink), t - kFadeLead, EV_FLIGHT_FADE, EASE_LINEAR, kScaleStep);
    // As many whole turns as whole seconds of flight.
    animator->RotateBy(std::trunc(t) * kFullTurn, t, -1, EASE_QUAD_IN);
    cRoute* route = g_routeLibrary.GetRandomRouteOfGroup(slot->GetId());
    if (!route || !route->HasSegments()) {
        // Without its route the object still has to arrive: straight into the chest.
        LOG_ERROR_WITH_EVENTS();
        animator->MoveFromTo(start, target, t, EV_OBJECT_ARRIVED, EASE_ROOT32, true, 0.0f);
        return;
    }
    route->SetControlPoint(1, ToPoint(start));
    route->SetLastSegmentEnds(ToPoint(target), Point2{target.x - kArrivalLead, target.y});
    animator->MoveAlongRoute(route, t, EV_OBJECT_ARRIVED, EASE_ROOT32, true, 0.0f);
}

void cHudFoundFlights::OnFade(void* data) {
    if (cGUIAnimator* animator = SlotAnimator(data, __LINE__))
        animator->FadeAlpha(1.0f, 0.0f, kFadeSeconds, -1, EASE_LINEAR, 0.0f);
}

void cHudFoundFlights::OnTick() {
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
        iGUIComponent* slot = OverlayComponent(k);
        if (!slot || !slot->IsVisible()) continue;
        if (cParticleEmitter* trail = SlotEmitter(FLIGHT_TRAIL, k)) {
            trail->SetEmitPosition(slot->GetCenter());
            trail->Emit();
        }
    }
}

void cHudFoundFlights::OnFoundDone(void* data) {
    // The answer to a find that flew nowhere: there is no slot to free.
    if (data && (data == &m_arrivalStandIn || data == m_arrivalStandIn.GetExistingAnimator())) return;
    // Levels answer with the slot; the animator they were given names it as well.
    const int s = SlotOf(data);
    if (s < 0) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    iGUIComponent* slot = OverlayComponent(s);
    // A doubled answer finds its slot free already: ending it again would lift the block that
    // another flight's last free slot set up, or play the chest's closing once more.
    if (!slot->IsVisible()) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    FreeSlot(s);
    if (CountHiddenTaskRows() == FLIGHT_SLOT_COUNT) {
        g_eventQueue.PostEvent(EV_CHEST_CLOSE, nullptr, -1, kChestCloseDelay);
        m_state.foundFlight.Stop();
        cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, true);
    }
    if (cParticleEmitter* trail = SlotEmitter(FLIGHT_TRAIL, s)) {
        trail->SetBurst(0.5f, 5);
        trail->Emit();
        trail->SetBurst(0.0f, 0);
    }
}

void cHudFoundFlights::FreeSlot(int s) {
    iGUIComponent* slot = OverlayComponent(s);
    if (cGUIAnimator* animator = slot->GetExistingAnimator()) animator->StopAll();
    slot->RestoreState();
    cGUIManager::Instance()->HideMenu(MENU_BLOCK_FOUND);
    if (iGUIComponent* flash = OverlayComponent(SlotComponentId(FLIGHT_FLASH, s))) flash->SetVisible(false);
}

void cHudFoundFlights::AbandonFlights() {
    int cut = 0;
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
        iGUIComponent* slot = OverlayComponent(k);
        if (!slot || !slot->IsVisible()) continue;
        ++cut;
        cGUIAnimator* animator = slot->GetExistingAnimator();
        // Still popping or flying: its arrival has not been sent. One that has arrived already waits
        // only for the level's answer and must not arrive twice.
        bool owed = false;
        if (animator) {
            for (int step : {EV_FLIGHT_POP_BACK, EV_FLIGHT_POP_AGAIN, EV_FLIGHT_TAKE_OFF, EV_OBJECT_ARRIVED})
                owed = owed || animator->IsFinishEventPending(step);
            animator->StopAll();
        }
        // Levels end their stage on the last arrival, and the object is already found. Posted at
        // once, while the slot still holds the object's id and the other cut flights still count as
        // flying: it reaches only a level that is still registered and active, and nothing of it
        // waits for a later level.
        if (owed) g_eventQueue.PostEvent(EV_OBJECT_ARRIVED, animator, -1);
        // A HUD that still hears events has ended the flight on the level's answer.
        if (slot->IsVisible()) FreeSlot(k);
        if (iGUIComponent* flash = OverlayComponent(SlotComponentId(FLIGHT_FLASH, k)))
            if (cGUIAnimator* flashAnimator = flash->GetExistingAnimator()) flashAnimator->StopAll();
        for (int kind : {FLIGHT_BURST, FLIGHT_TRAIL}) {
            if (cParticleEmitter* emitter = SlotEmitter(kind, k)) {
                if (cGUIAnimator* emitterAnimator = emitter->GetExistingAnimator()) emitterAnimator->StopAll();
                emitter->ClearParticles();
            }
        }
    }
    if (cut == 0) return;
    // As the last flight's end leaves them, without the chest's closing: the chest is put back at
    // once, or its pending opening or closing would play in the next level.
    m_state.foundFlight.Stop();
    cGUIManager::Instance()->HideMenu(MENU_BLOCK_FOUND);
    cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, true);
    for (int id : {EV_CHEST_OPEN, EV_CHEST_CLOSE}) g_eventQueue.CancelDelayedEvent(id);
    if (cFrameAnimation* chest = dynamic_cast<cFrameAnimation*>(cHudProtocol::Panel(PANEL_CHEST))) {
        chest->SetReverse(false);
        chest->Finish();
        chest->RestoreState();
    }
}

void cHudFoundFlights::OnChest(bool close) {
    cFrameAnimation* chest = dynamic_cast<cFrameAnimation*>(cHudProtocol::Panel(PANEL_CHEST));
    if (!chest) return;
    chest->SetReverse(close);
    chest->Restart();
}

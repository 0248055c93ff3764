#include "support/cHudStandIn.h"

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/hud/hudMenuTables.h"
#include "game/play/cMenuBuilder.h"

namespace twtest {
namespace {

using menutables::ComponentSpec;

// One picture where the real panel has its chest, so that the panel has something to enable.
constexpr ComponentSpec kPanel[] = {
    {.id = PANEL_CHEST, .at = {-0.76f, -0.35f}, .sizeMode = menutables::SIZE_GIVEN, .size = {0.2f, 0.2f}},
};
constexpr ComponentSpec kStageComplete[] = {
    {.id = 0, .place = menutables::PLACE_CENTRED, .sizeMode = menutables::SIZE_GIVEN, .size = {0.6f, 0.4f}},
};
// Slots 0-4, hidden, saved hidden: freeing one restores it.
constexpr ComponentSpec kFlightSlots[] = {
    {.id = 0, .hidden = true, .saved = true, .sizeMode = menutables::SIZE_GIVEN, .size = {0.1f, 0.1f},
     .repeat = FLIGHT_SLOT_COUNT},
};

constexpr float kTickSeconds = 1000000.0f;
constexpr float kTickPeriod = 1.0f;
constexpr int kEaseLinear = 0;

// The menus Load adds, in that order; Unload deletes exactly these.
constexpr int kMenus[] = {MENU_HUD_PANEL, MENU_FADER, MENU_STAGE_COMPLETE, MENU_HUD_OVERLAY};

cGUIManager* Gui() { return cGUIManager::InstanceIfExists(); }

// Null when there is no GUI manager, no overlay menu yet (before Load or after Unload), or no
// component under that id.
iGUIComponent* Slot(int k) {
    cGUIManager* gui = Gui();
    cGUIMenu* overlay = gui ? gui->GetMenu(MENU_HUD_OVERLAY) : nullptr;
    return overlay ? overlay->GetComponent(k) : nullptr;
}

void SetMenuEnabled(int menuId, bool enabled) {
    cGUIManager* gui = Gui();
    if (cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr) menu->SetEnabled(enabled);
}

void HideFader() {
    if (cGUIManager* gui = Gui()) gui->HideMenu(MENU_FADER);
}

// A slot counts as flying while visible, so with all five slots hidden this gives 5 - 5 = 0.
int CountFlying() { return FLIGHT_SLOT_COUNT - CountHiddenTaskRows(); }

}  // namespace

// Hidden from the start; it only carries a layer id and an animator for objects that found no free
// slot.
cHudStandIn::cHudStandIn() { m_arrivalStandIn.SetVisible(false); }

cHudStandIn::~cHudStandIn() {
    m_tick.Stop();
    g_eventQueue.CancelDelayedEventsWithData(m_arrivalStandIn.GetExistingAnimator());
}

void cHudStandIn::Load() {
    m_tick.Start(kTickSeconds, kTickPeriod, EV_HUD_TICK, nullptr, -1, -1);
    cGUIManager* gui = Gui();
    if (!gui) return;
    gui->AddMenu(MENU_HUD_PANEL);
    cMenuBuilder::BuildTable(MENU_HUD_PANEL, kPanel);
    gui->AddMenu(MENU_FADER);
    cMenuBuilder::BuildTable(MENU_FADER, hudmenus::FullScreenBlackComponents());
    gui->AddMenu(MENU_STAGE_COMPLETE);
    cMenuBuilder::BuildTable(MENU_STAGE_COMPLETE, kStageComplete);
    gui->AddMenu(MENU_HUD_OVERLAY);
    cMenuBuilder::BuildTable(MENU_HUD_OVERLAY, kFlightSlots);
}

void cHudStandIn::Unload() {
    m_tick.Stop();
    cGUIManager* gui = Gui();
    if (!gui) return;
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k)
        if (iGUIComponent* slot = Slot(k)) g_eventQueue.CancelDelayedEventsWithData(slot->GetExistingAnimator());
    for (int id : kMenus) gui->DeleteMenu(id);
}

void cHudStandIn::Activate() {
    if (cGUIManager* gui = Gui()) {
        gui->HideMenu(MENU_BLOCK_FOUND);
        gui->ShowMenu(MENU_HUD_PANEL, false, true);
    }
}

void cHudStandIn::Deactivate() {
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
        iGUIComponent* slot = Slot(k);
        if (!slot || !slot->IsVisible()) continue;
        cGUIAnimator* animator = slot->GetExistingAnimator();
        // Read before StopAll, so the check sees whether the flight's finish event was still due.
        const bool inTheAir = animator && animator->IsFinishEventPending(EV_OBJECT_ARRIVED);
        if (animator) animator->StopAll();
        // The object is found already: a stage ending on its arrival must still end.
        if (inTheAir) g_eventQueue.PostEvent(EV_OBJECT_ARRIVED, animator, -1);
        FreeSlot(k);
    }
    SetMenuEnabled(MENU_HUD_PANEL, true);
}

// Called each frame, so the hint blocker never stays shown past the frame after ShowMenu.
void cHudStandIn::Update() {
    // The hint blocker guards only the frame in which it was shown.
    if (cGUIManager* gui = Gui()) gui->HideMenu(MENU_BLOCK_HINT);
}

void cHudStandIn::OnEvent(int id, void* data, int /*value*/) {
    switch (id) {
        case EV_OBJECT_FOUND:
            OnObjectFound(data);
            break;
        case EV_OBJECT_FOUND_DONE:
            OnFoundDone(data);
            break;
        case EV_LEVEL_SHOWN:
            HideFader();
            g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
            break;
        case EV_LEVEL_FADE_DONE:
            HideFader();
            g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
            g_eventQueue.PostEvent(EV_LEVEL_FADE_CLEARED, nullptr, -1);
            break;
        case EV_FADER_HIDE:
        case EV_FADER_FADED:
            HideFader();
            break;
        default:
            break;
    }
}

void cHudStandIn::OnObjectFound(void* data) {
    iGUIComponent* found = static_cast<iGUIComponent*>(data);
    if (!found) return;
    // As the real HUD chooses: the highest free slot other than the last one used, so that a doubled
    // answer for a flight that has ended does not name the next one.
    int free = -1;
    // The inner loop keeps the last match, so the highest qualifying slot wins. Pass 0 skips
    // m_lastSlot and pass 1 allows it. Example: if m_lastSlot is 4 and slots 3 and 4 are hidden,
    // pass 0 picks 3; if only 4 is hidden, pass 0 finds nothing and pass 1 picks 4.
    for (int pass = 0; pass < 2 && free < 0; ++pass)
        for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k)
            if (iGUIComponent* slot = Slot(k); slot && !slot->IsVisible() && (pass == 1 || k != m_lastSlot)) free = k;
    if (free < 0) {
        m_arrivalStandIn.SetLayer(found->GetId());
        g_eventQueue.PostEvent(EV_OBJECT_ARRIVED, m_arrivalStandIn.GetAnimator(), -1);
        return;
    }
    cGUIManager* gui = Gui();
    // One hidden row before this slot is shown means this is the last free slot, so the
    // found-object blocker goes up.
    if (CountHiddenTaskRows() == 1 && gui) gui->ShowMenu(MENU_BLOCK_FOUND, false, false);
    SetMenuEnabled(MENU_HUD_PANEL, false);

    m_lastSlot = free;
    iGUIComponent* slot = Slot(free);
    slot->SetVisible(true);
    slot->SetAlpha(1.0f);
    cImage* slotImage = dynamic_cast<cImage*>(slot);
    const cImage* foundImage = dynamic_cast<const cImage*>(found);
    if (slotImage && foundImage) slotImage->SetTexture(foundImage->GetTexture());
    slot->SetSize(found->GetSize().x, found->GetSize().y);
    slot->SetCenter(found->GetCenter());
    slot->SetLayer(found->GetId());
    // The slot's centre is already the found object's centre, so the flight starts where the
    // object sits.
    slot->GetAnimator()->MoveFromTo(slot->GetCenter(), cUICartridge::GetFlightTarget(), FLIGHT_SECONDS,
                                    EV_OBJECT_ARRIVED, kEaseLinear, true, 0.0f);
}

void cHudStandIn::OnFoundDone(void* data) {
    const int k = SlotOf(data);
    // Unknown data (-1) and an already hidden slot are both ignored, so a repeated answer for the
    // same flight frees nothing twice.
    if (k < 0 || !Slot(k)->IsVisible()) return;
    FreeSlot(k);
    if (CountFlying() == 0) SetMenuEnabled(MENU_HUD_PANEL, true);
}

int cHudStandIn::SlotOf(const void* data) {
    if (!data) return -1;
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
        iGUIComponent* slot = Slot(k);
        // Matching either pointer is needed because EV_OBJECT_ARRIVED carries the animator while
        // other callers may pass the slot itself.
        if (slot && (data == slot || data == slot->GetExistingAnimator())) return k;
    }
    return -1;
}

void cHudStandIn::FreeSlot(int k) {
    iGUIComponent* slot = Slot(k);
    if (cGUIAnimator* animator = slot->GetExistingAnimator()) animator->StopAll();
    // RestoreState brings back the saved hidden state, which is what makes the slot free again.
    slot->RestoreState();
    if (cGUIManager* gui = Gui()) gui->HideMenu(MENU_BLOCK_FOUND);
}

}  // namespace twtest

/*
 * The HUD's inventory bar: it reacts to HUD events that take an item from a level into the slot,
 * scroll between owned items, put an item on the cursor, fly it back, or play its use effect.
 * RegisterHandlers binds each event id to a member handler. Handlers chain by posting further
 * events (pick-up, flight, landing, dust, refresh) or by calling m_hud.OnEvent when a step must
 * happen at once. The handlers share the HUD's cHudState: two slot picture ids that swap roles on
 * every slide, the slot point, and flags for the held item. Component lookups go through the
 * menus, and the helpers do nothing for a component that is not there.
 */
#include "game/hud/cHudInventoryBar.h"

#include <cmath>
#include <cwchar>

#include "engine/core/Point2.h"
#include "engine/core/cLogger.h"
#include "engine/core/cRoute.h"
#include "engine/core/cStringTable.h"
#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/gui/cGivenPictures.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"
#include "game/hud/hudCrossFade.h"
#include "game/hud/hudMenuTables.h"
#include "game/play/CursorIds.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// Reports keep the HUD's module name and numbers, so a log reads the same on every build.
const char kModule[] = "cUICartridge";
// Each failure below reports its own number with kModule, so a log tells the cases apart.
const int kLineReturnWithoutItem = 6621;
const int kLineAlreadyOwned = 6779;
const int kLineUnknownItem = 6788;
const int kLineCannotSelectPrevious = 6983;
const int kLineCannotSelectNext = 7013;

// Components of the panel (MENU_HUD_PANEL).
const int kScrollBack = 12;
// OnRefresh enables kScrollBack and kScrollNext together, and only while more than one item is
// visible.
const int kScrollNext = 13;
const int kNameLine = 15;
// Partner of the name line: the old name fades out on it while the name line takes the new one.
const int kNameLinePartner = 1915;
// Dust emitter that OnDustAt moves to the landing point and OnDustBurst fires.
const int kSlotDust = 16;
// Components of MENU_ITEM_TOOLTIP.
const int kItemPicture = 0;
const int kItemShadow = 1;
// Burst once when a used item shrinks.
const int kUsedSparks = 5;
// Stopped by OnUnhold and OnUsedGone, when the held item leaves the cursor; nothing in this code
// starts it.
const int kHeldSparks = 10;

// Items whose picture starts from the icon's own size at the scene component's top-left corner.
const int kItemsFlyingFromCorner[] = {334, 337};

const float kNameFadeSeconds = 0.3f;
const float kSlideSeconds = 0.3f;
const float kSlideFadeSeconds = 0.22f;
// Distance a slot picture moves in one slide; its sign comes from the slide's direction.
const float kSlideDistance = 0.1f;
const float kFlightBaseSeconds = 0.85f;
const float kUsedShrinkSeconds = 0.25f;
const float kUsedShrinkStep = 0.01f;
const float kHeldShadowScale = 1.1f;
// The pointing hand's offset is the held item's alt size times this, x to the right and y negated.
const float kHandOffsetFactor = 0.5555556f;
// The landing posts the item's select event only while the profile's time left is above this.
const float kSelectEventMinTimeLeft = 0.2f;
// One full turn in radians, for RotateBy.
const float kTwoPi = 6.2831855f;

cGUIManager* Gui() { return cGUIManager::Instance(); }

// Returns null when either the menu or the component is missing, so callers only need to check the
// result.
iGUIComponent* Find(int menuId, int id) {
    cGUIMenu* menu = Gui()->GetMenu(menuId);
    return menu ? menu->GetComponent(id) : nullptr;
}
iGUIComponent* Panel(int id) { return Find(MENU_HUD_PANEL, id); }
iGUIComponent* ItemTooltip(int id) { return Find(MENU_ITEM_TOOLTIP, id); }
iGUIComponent* Overlay(int id) { return Find(MENU_HUD_OVERLAY, id); }

// Views that stay quiet for a component the menus do not hold.
cText* TextOf(iGUIComponent* c) { return c ? iGUIComponent::AsText(c) : nullptr; }
cParticleEmitter* EmitterOf(iGUIComponent* c) { return c ? iGUIComponent::AsParticleEmitter(c) : nullptr; }
cFrameAnimation* AnimationOf(iGUIComponent* c) { return c ? iGUIComponent::AsFrameAnimation(c) : nullptr; }

cPlayerProfile* Profile() { return g_playerProfileDB.GetCurrentProfile(); }

// The default value -1 matches what the direct m_hud.OnEvent calls pass.
void Post(int id, void* data = nullptr, int value = -1) { g_eventQueue.PostEvent(id, data, value); }

void SetVisible(iGUIComponent* component, bool visible) {
    if (component) component->SetVisible(visible);
}

// Only image components take a texture; any other component, or null, is left as it is.
void SetTexture(iGUIComponent* component, cTexture* texture) {
    if (cImage* image = component ? iGUIComponent::AsImage(component) : nullptr) cGivenPictures::Give(image, texture);
}

// The item must not be null; its icon is looked up by the item's icon path.
cTexture* IconOf(const cInventoryObject* item) { return cGivenPictures::Find(item->GetIconPath()); }

void StopEmitter(int id) {
    if (cParticleEmitter* emitter = EmitterOf(ItemTooltip(id))) emitter->Stop();
}

// A one-shot burst now, whatever the emitter's own burst clock says.
void Burst(iGUIComponent* component, int size) {
    cParticleEmitter* emitter = EmitterOf(component);
    if (!emitter) return;
    emitter->SetBurst(1.0e6f, size);
    emitter->Emit();
    emitter->SetBurst(0.0f, 0);
}

// The text object must not be null; a null string and an empty string both count as no text.
bool HasText(const cText* text) {
    const wchar_t* s = text->GetText();
    return s && s[0];
}

float Length(const D3DXVECTOR2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// m_state is bound once to the HUD's state, so that state must outlive this object.
cHudInventoryBar::cHudInventoryBar(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

// Each lambda captures this, so the table must not call them after this object is gone.
void cHudInventoryBar::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_PICK_UP_ITEM, [this](void* d, int) { OnPickUp(d); });
    table.Add(EV_ITEM_FLY_TO_SLOT, [this](void*, int) { OnFlyToSlot(); });
    table.Add(EV_ITEM_LANDED, [this](void*, int) { OnLanded(); });
    table.Add(EV_SLOT_DUST_AT, [this](void* d, int) { OnDustAt(d); });
    table.Add(EV_SLOT_DUST_BURST, [this](void*, int) { OnDustBurst(); });
    table.Add(EV_INVENTORY_NEXT, [this](void*, int) { OnScroll(true); });
    table.Add(EV_INVENTORY_BACK, [this](void*, int) { OnScroll(false); });
    table.Add(EV_SLOT_SLIDE_RIGHT, [this](void*, int) { OnSlide(1.0f); });
    table.Add(EV_SLOT_SLIDE_LEFT, [this](void*, int) { OnSlide(-1.0f); });
    table.Add(EV_INVENTORY_REFRESH, [this](void*, int) { OnRefresh(); });
    table.Add(EV_SLOT_RESET, [this](void*, int) { OnSlotReset(); });
    table.Add(EV_TAKE_ITEM, [this](void* d, int) { OnTake(d); });
    table.Add(EV_ITEM_HELD, [this](void* d, int) { OnHeld(d); });
    table.Add(EV_ITEM_RETURNED, [this](void*, int) { OnReturned(); });
    table.Add(EV_RETURN_UNHOLD, [this](void*, int) { OnUnhold(); });
    table.Add(EV_ITEM_FLY_BACK, [this](void*, int) { OnFlyBack(); });
    table.Add(EV_ITEM_USED, [this](void*, int) { OnUsed(false); });
    table.Add(EV_ITEM_USED_QUIET, [this](void*, int) { OnUsed(true); });
    table.Add(EV_USED_ITEM_SHRINK, [this](void*, int) { OnUsedShrink(); });
    table.Add(EV_USED_ITEM_SPARKS, [this](void*, int) { OnUsedSparks(); });
    table.Add(EV_USED_ITEM_HIDE, [this](void*, int) { OnUsedHide(); });
    table.Add(EV_USED_ITEM_GONE, [this](void*, int) { OnUsedGone(); });
    table.Add(EV_HOTSPOT_HOVER, [this](void* d, int) { OnHotspotHover(d); });
    table.Add(EV_ITEM_TARGET_HOVER, [this](void* d, int) { OnTargetHover(d); });
    table.Add(EV_SET_HUD_POINT, [this](void* d, int) { OnSetHudPoint(d); });
    // This id only raises a flag; it starts no effect in this class.
    table.Add(EV_INVENTORY_OVERLAY_NEXT, [this](void*, int) { m_state.inventoryOverlayNext = true; });
}

// ---------------------------------------------------------------- helpers

void cHudInventoryBar::ShowItemIn(iGUIComponent* picture, cInventoryObject* item) {
    // Clears the alpha factors that ShowNothing pushed, so a blanked slot picture shows again,
    // then sizes it around its current centre.
    if (!picture) return;
    picture->ClearAlphaFactors();
    SetTexture(picture, IconOf(item));
    picture->SetSizeKeepCenter(item->GetSize());
}

// The null texture and a zero alpha factor make the picture show nothing; ShowItemIn undoes both.
void cHudInventoryBar::ShowNothing(iGUIComponent* picture) {
    if (!picture) return;
    SetTexture(picture, &g_nullTexture);
    picture->ClearAlphaFactors();
    picture->PushAlphaFactor(0.0f);
}

void cHudInventoryBar::FadeOutName() {
    cText* name = TextOf(Panel(kNameLine));
    cText* partner = TextOf(Panel(kNameLinePartner));
    if (!name || !partner) return;
    // Only the partner fades: the name line keeps its alpha and is emptied after the fonts are
    // fitted, so the refresh at the landing fades the new name in from there.
    if (HasText(name)) {
        partner->SetVisible(true);
        partner->SetText(name->GetText());
        cGUIAnimator* fade = partner->GetAnimator();
        fade->FadeAlpha(1.0f, 0.0f, kNameFadeSeconds, -1, EASE_LINEAR, 0.0f);
        fade->UpdateFade();
        cUICartridge::FitInventoryNameFonts(true, true);
    } else {
        partner->SetAlpha(0.0f);
    }
    name->SetText(L"");
}

// The chest finishes playing forwards, and queued or delayed open and close events are dropped so
// none reruns it after the reset.
void cHudInventoryBar::ResetChest() {
    if (cFrameAnimation* chest = AnimationOf(Panel(PANEL_CHEST))) {
        chest->SetReverse(false);
        chest->Finish();
    }
    for (int id : {EV_CHEST_OPEN, EV_CHEST_CLOSE}) {
        g_eventQueue.ConsumeEvent(id);
        g_eventQueue.CancelDelayedEvent(id);
    }
}

// ---------------------------------------------------------------- pick-up and flight

void cHudInventoryBar::OnPickUp(void* data) {
    // data must be the clicked scene component; its id is also the item's catalogue id.
    iGUIComponent* component = static_cast<iGUIComponent*>(data);
    cPlayerProfile* profile = Profile();
    if (!component || !profile) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    const int id = component->GetId();
    // Looked up before anything blocks input: an unknown item must leave the level clickable.
    cInventoryObject* item = g_inventoryCatalogue.Find(id);
    if (!item) {
        LogErrorWithEvents(kModule, kLineUnknownItem);
        return;
    }
    // The block menu keeps clicks off the level during the flight; OnLanded or the early return
    // below hides it.
    Post(EV_CLICK_RATE_RESET);
    m_state.itemFollowsCursor = false;
    Gui()->ShowMenu(MENU_BLOCK_ITEM, false, false);
    // An item already owned is only reported; it is still added.
    if (profile->HasInventoryItem(id)) LogErrorWithEvents(kModule, kLineAlreadyOwned);
    profile->AddInventoryItem(item, true);
    // GetLastInventoryItem is taken as the sign that the add produced an item.
    if (!profile->GetLastInventoryItem()) {
        // Nothing was added, so nothing flies: the level must stay clickable.
        Gui()->HideMenu(MENU_BLOCK_ITEM);
        return;
    }

    cHudProtocol::PlaySound(SOUND_ITEM_PICK_UP);
    // The cursor fades out for the flight; OnLanded fades it back in.
    Post(EV_CURSOR_FADE_OUT, nullptr, 25);
    m_state.itemPickedFlag = true;
    component->SetVisible(false);
    component->SetEnabled(false);

    // Hiding and reshowing the tooltip menu restarts it before the picture is placed.
    Gui()->HideMenu(MENU_ITEM_TOOLTIP);
    Gui()->ShowMenu(MENU_ITEM_TOOLTIP, false, true);
    FadeOutName();

    // The flying picture starts over the clicked component: corner items at icon size from its
    // top-left corner, every other item at the component's size on its centre.
    iGUIComponent* picture = ItemTooltip(kItemPicture);
    if (picture) {
        picture->RestoreState();
        picture->SetVisible(true);
        bool fromCorner = false;
        for (int cornerItem : kItemsFlyingFromCorner) fromCorner |= id == cornerItem;
        if (fromCorner) {
            const D3DXVECTOR2 size = item->GetIconSize();
            picture->SetSize(size.x, size.y);
            picture->SetPosition(component->GetPosition());
        } else {
            const D3DXVECTOR2 size = component->GetSize();
            picture->SetSize(size.x, size.y);
            picture->SetCenter(component->GetCenter());
        }
        SetTexture(picture, IconOf(item));
        Post(EV_ITEM_PICTURE_NOTICE);
        // m_noticePoint is a member so the address posted with the event stays valid when the
        // event is handled later.
        m_noticePoint = picture->GetCenter();
        Post(EV_ITEM_FLIGHT_NOTICE, &m_noticePoint);
    }
    // Only items with no use event or the fly-to-slot one start the flight from here.
    if (item->GetUseEvent() == 0 || item->GetUseEvent() == ITEM_USE_FLY_TO_SLOT)
        m_hud.OnEvent(EV_ITEM_FLY_TO_SLOT, nullptr, -1);

    // The partner slot picture is blanked at the item's original size; the slide posted next
    // brings it in empty, and OnLanded fills it.
    if (iGUIComponent* incoming = Panel(m_state.slotPictureOtherId)) {
        ShowNothing(incoming);
        incoming->SetSizeKeepCenter(item->GetOriginalSize());
    }
    Post(EV_SLOT_SLIDE_RIGHT);
    // Disabled so the flying picture takes no clicks.
    if (picture) picture->SetEnabled(false);
}

void cHudInventoryBar::OnFlyToSlot() {
    cPlayerProfile* profile = Profile();
    cInventoryObject* last = profile ? profile->GetLastInventoryItem() : nullptr;
    iGUIComponent* picture = ItemTooltip(kItemPicture);
    if (!last || !picture) return;
    // Duration grows a third of a second per unit of distance: a flight of length 0.6 lasts 0.2 +
    // 0.85 = 1.05 seconds.
    const D3DXVECTOR2 start = picture->GetCenter();
    const D3DXVECTOR2 slot = m_state.slotPoint;
    const float seconds = Length(slot - start) * 0.33333334f + kFlightBaseSeconds;
    cGUIAnimator* animator = picture->GetAnimator();

    cRoute* route = nullptr;
    // With the pointer right of STRAIGHT_FLIGHT_X the item follows the library route; otherwise,
    // or with an empty route, it moves straight.
    if (g_mousePosition.x > STRAIGHT_FLIGHT_X) {
        route = g_routeLibrary.GetRoute(ROUTE_ITEM_FLIGHT);
        // Without its route file the item still has to land: it flies straight.
        if (!route->HasSegments()) {
            LOG_ERROR_WITH_EVENTS();
            route = nullptr;
        }
    }
    if (route) {
        // The route is shared from the library and reshaped on each flight: control point 1 takes
        // the start and the last segment is pinned at the slot.
        route->SetControlPoint(1, Point2{start.x, start.y});
        route->SetLastSegmentEnds(Point2{slot.x, slot.y}, Point2{slot.x, slot.y - 0.1f});
        animator->MoveAlongRoute(route, seconds, EV_ITEM_LANDED, EASE_ROOT32, true, 0.0f);
    } else {
        animator->MoveFromTo(start, slot, seconds, EV_ITEM_LANDED, EASE_CUBIC_IN_OUT, true, 0.0f);
    }
    // Whole half-turns of duration become full turns: 1.05 seconds gives trunc(2.1) = 2, so two
    // turns.
    animator->RotateBy(std::trunc(2.0f * seconds) * kTwoPi, seconds, -1, EASE_QUAD_IN);
    // The picture shrinks or grows linearly from its start size to the item's slot size.
    animator->ScaleFromTo(picture->GetSize(), last->GetSize(), seconds, -1, EASE_LINEAR, 0.0f);
}

void cHudInventoryBar::OnLanded() {
    cHudProtocol::PlaySound(SOUND_ITEM_LANDED);
    Post(EV_CURSOR_FADE_IN);
    iGUIComponent* picture = ItemTooltip(kItemPicture);
    SetVisible(picture, false);
    SetVisible(ItemTooltip(kItemShadow), false);
    Gui()->HideMenu(MENU_BLOCK_ITEM);

    // Without the picture the dust goes to the slot point.
    m_noticePoint = picture ? picture->GetCenter() : m_state.slotPoint;
    Post(EV_SLOT_DUST_AT, &m_noticePoint);
    Post(EV_SLOT_DUST_BURST);
    Post(EV_ITEM_SETTLED_NOTICE);

    cPlayerProfile* profile = Profile();
    cInventoryObject* last = profile ? profile->GetLastInventoryItem() : nullptr;
    // After the slide's swap slotPictureId names the picture that slid in, so the new item shows
    // there and the other is blanked.
    ShowNothing(Panel(m_state.slotPictureOtherId));
    if (last) ShowItemIn(Panel(m_state.slotPictureId), last);
    m_hud.OnEvent(EV_INVENTORY_REFRESH, nullptr, -1);
    // itemPickedFlag is set by OnPickUp and cleared by OnFlyBack, so an item flown back posts no
    // select event.
    if (last && m_state.itemPickedFlag && profile->GetCurrentTimeLeft() > kSelectEventMinTimeLeft)
        Post(last->GetSelectEvent());
}

// data must point to the landing position; it is copied into the dust emitter.
void cHudInventoryBar::OnDustAt(void* data) {
    const D3DXVECTOR2* point = static_cast<const D3DXVECTOR2*>(data);
    if (!point) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    if (cParticleEmitter* dust = EmitterOf(Panel(kSlotDust))) dust->SetEmitPosition(*point);
}

void cHudInventoryBar::OnDustBurst() { Burst(Panel(kSlotDust), hudmenus::Emitter(hudmenus::E2).burstSize); }

// ---------------------------------------------------------------- scroll, slide, refresh

void cHudInventoryBar::OnScroll(bool next) {
    // Scrolling is ignored while a slide's done event is still pending, so two slides never
    // overlap.
    if (Gui()->IsEventPending(EV_SLOT_SLIDE_DONE)) return;
    cPlayerProfile* profile = Profile();
    // Scrolling needs at least two visible items.
    if (!profile || profile->GetVisibleItemCount() <= 1) return;
    const bool moved = next ? profile->SelectNextItem() : profile->SelectPreviousItem();
    // A failed selection is reported, yet the sound, slide and refresh still follow.
    if (!moved) LogErrorWithEvents(kModule, next ? kLineCannotSelectNext : kLineCannotSelectPrevious);
    if (cInventoryObject* selected = profile->GetSelectedItem())
        ShowItemIn(Panel(m_state.slotPictureOtherId), selected);
    cHudProtocol::PlaySound(SOUND_INVENTORY_SCROLL);
    // Called directly so the slide and the name refresh start in this handler.
    m_hud.OnEvent(next ? EV_SLOT_SLIDE_RIGHT : EV_SLOT_SLIDE_LEFT, nullptr, -1);
    m_hud.OnEvent(EV_INVENTORY_REFRESH, nullptr, -1);
}

// The slot's picture slides out one way while its partner slides in from the other side; then
// the two swap roles.
void cHudInventoryBar::OnSlide(float direction) {
    // With direction 1 the step is (0.1, 0): the outgoing picture moves from its centre to centre
    // + 0.1 while shrinking to a quarter, and the incoming one starts at slotPoint − 0.1 and grows
    // back to full size at slotPoint.
    iGUIComponent* outgoing = Panel(m_state.slotPictureId);
    iGUIComponent* incoming = Panel(m_state.slotPictureOtherId);
    if (!outgoing || !incoming) return;
    const D3DXVECTOR2 step(kSlideDistance * direction, 0.0f);

    const D3DXVECTOR2 outCentre = outgoing->GetCenter();
    const D3DXVECTOR2 outSize = outgoing->GetSize();
    cGUIAnimator* out = outgoing->GetAnimator();
    // Only the outgoing move posts EV_SLOT_SLIDE_DONE, the event OnScroll waits for.
    out->MoveFromTo(outCentre, outCentre + step, kSlideSeconds, EV_SLOT_SLIDE_DONE, EASE_LINEAR, true, 0.0f);
    out->ScaleFromTo(outSize, outSize * 0.25f, kSlideSeconds, -1, EASE_LINEAR, 0.0f);
    out->FadeAlpha(1.0f, 0.0f, kSlideFadeSeconds, -1, EASE_ROOT8, 0.0f);

    incoming->SetCenter(m_state.slotPoint - step);
    const D3DXVECTOR2 inCentre = incoming->GetCenter();
    const D3DXVECTOR2 inSize = incoming->GetSize();
    cGUIAnimator* in = incoming->GetAnimator();
    in->MoveFromTo(inCentre, inCentre + step, kSlideSeconds, -1, EASE_LINEAR, true, 0.0f);
    in->ScaleFromTo(inSize * 0.25f, inSize, kSlideSeconds, -1, EASE_LINEAR, 0.0f);
    in->FadeAlpha(0.0f, 1.0f, kSlideFadeSeconds, -1, EASE_QUAD_IN_OUT, 0.0f);

    // From here slotPictureId names the picture now in the slot.
    std::swap(m_state.slotPictureId, m_state.slotPictureOtherId);
}

void cHudInventoryBar::OnRefresh() {
    cPlayerProfile* profile = Profile();
    if (!profile) return;
    const int visible = profile->GetVisibleItemCount();
    for (int id : {kScrollBack, kScrollNext})
        if (iGUIComponent* button = Panel(id)) button->SetEnabled(visible > 1);

    cInventoryObject* selected = profile->GetSelectedItem();
    // The line shows the selected item's name, or the string table's "empty" text when nothing is
    // selected or named.
    const bool named = visible > 0 && selected && selected->GetName();
    const wchar_t* name = named ? selected->GetName() : g_uiText.Find(L"empty");
    cText* line = TextOf(Panel(kNameLine));
    cText* partner = TextOf(Panel(kNameLinePartner));
    if (!line || !partner) return;
    // A line with text cross-fades to the new name; an empty line fades the name in from zero
    // alpha with the partner hidden.
    if (HasText(line)) {
        CrossFadeText(line, partner, name ? name : L"", kNameFadeSeconds, 1.0f, -1);
        cUICartridge::FitInventoryNameFonts(true, true);
    } else {
        line->SetText(name);
        partner->SetAlpha(0.0f);
        line->GetAnimator()->FadeAlpha(0.0f, 1.0f, kNameFadeSeconds, -1, EASE_LINEAR, 0.0f);
        cUICartridge::FitInventoryNameFonts(true, false);
    }
}

// Puts the slot back without animation: the partner blank and the current picture showing the
// selected item or nothing.
void cHudInventoryBar::OnSlotReset() {
    ShowNothing(Panel(m_state.slotPictureOtherId));
    cPlayerProfile* profile = Profile();
    cInventoryObject* selected = profile ? profile->GetSelectedItem() : nullptr;
    iGUIComponent* slot = Panel(m_state.slotPictureId);
    if (selected) ShowItemIn(slot, selected);
    else ShowNothing(slot);
    ResetChest();
}

// ---------------------------------------------------------------- take, hold, return

void cHudInventoryBar::OnTake(void* data) {
    iGUIComponent* clicked = static_cast<iGUIComponent*>(data);
    // Only a click on the current slot picture, showing a real texture, takes an item.
    if (!clicked || clicked->GetId() != m_state.slotPictureId) return;
    cImage* image = iGUIComponent::AsImage(clicked);
    cPlayerProfile* profile = Profile();
    if (!image || !image->GetTexture() || image->GetTexture() == &g_nullTexture || !profile) return;

    cHudProtocol::PlaySound(SOUND_ITEM_PICK_UP);
    // After the take the slot is blanked; if another item is now selected it is put in the partner
    // and slides in.
    profile->TakeSelectedItem();
    ShowNothing(Panel(m_state.slotPictureId));
    if (cInventoryObject* selected = profile->GetSelectedItem()) {
        ShowItemIn(Panel(m_state.slotPictureOtherId), selected);
        Post(EV_SLOT_SLIDE_RIGHT);
    }
    m_hud.OnEvent(EV_INVENTORY_REFRESH, nullptr, -1);
    // The held item goes to the cursor through EV_ITEM_HELD, and input is limited to components
    // tagged as item targets.
    if (cInventoryObject* held = profile->GetHeldItem()) {
        Post(EV_ITEM_HELD, held);
        cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
    }
}

// data must be the held item; its icon shows on both the picture and a shadow 1.1 times its size,
// so a size of 0.1 gives a 0.11 shadow.
void cHudInventoryBar::OnHeld(void* data) {
    cInventoryObject* held = static_cast<cInventoryObject*>(data);
    if (!held) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    m_state.itemFollowsCursor = true;
    m_state.itemTooltipHide = false;
    m_hud.OnEvent(EV_ITEM_PICTURE_NOTICE, nullptr, -1);
    Gui()->HideMenu(MENU_ITEM_TOOLTIP);
    Gui()->ShowMenu(MENU_ITEM_TOOLTIP, false, true);
    // While set, OnHotspotHover shows no hotspot names.
    g_itemAtCursor = held;
    const D3DXVECTOR2 size = held->GetSize();
    if (iGUIComponent* picture = ItemTooltip(kItemPicture)) {
        picture->RestoreState();
        picture->SetVisible(true);
        SetTexture(picture, IconOf(held));
        picture->SetSizeKeepCenter(size);
    }
    if (iGUIComponent* shadow = ItemTooltip(kItemShadow)) {
        shadow->RestoreState();
        shadow->SetVisible(true);
        SetTexture(shadow, IconOf(held));
        shadow->SetSizeKeepCenter(size * kHeldShadowScale);
    }
}

void cHudInventoryBar::OnReturned() {
    cPlayerProfile* profile = Profile();
    cInventoryObject* held = profile ? profile->GetHeldItem() : nullptr;
    // Looked up before anything is shown or blocked for the flight back.
    cInventoryObject* item = held ? g_inventoryCatalogue.Find(held->GetId()) : nullptr;
    // Cleared before the lookup, so even the failing case frees the cursor and input.
    g_itemAtCursor = nullptr;
    cGUIManager::ClearInputTagFilter();
    if (!item) {
        // A second release while the item already flies back lands here too: leave that flight be.
        LogErrorWithEvents(kModule, kLineReturnWithoutItem);
        if (held) {
            // An item the catalogue lost cannot go back; it leaves the cursor.
            profile->ClearHeldItem();
            m_state.itemFollowsCursor = false;
            OnUsedGone();
        }
        return;
    }
    if (iGUIComponent* picture = ItemTooltip(kItemPicture)) {
        picture->SetVisible(true);
        picture->SetCenter(D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y));
    }
    // The unhold event comes first, so the shadow hides and the sparks stop before the flight
    // back.
    Post(EV_RETURN_UNHOLD);
    Post(EV_ITEM_FLY_BACK);
    profile->ClearHeldItem();
}

void cHudInventoryBar::OnUnhold() {
    m_hud.OnEvent(EV_ITEM_SETTLED_NOTICE, nullptr, -1);
    StopEmitter(kHeldSparks);
    SetVisible(ItemTooltip(kItemShadow), false);
}

// Mirrors OnPickUp, but the picture starts where OnReturned put it, at the pointer, and
// itemPickedFlag is cleared.
void cHudInventoryBar::OnFlyBack() {
    cPlayerProfile* profile = Profile();
    cInventoryObject* held = profile ? profile->GetHeldItem() : nullptr;
    cInventoryObject* item = held ? g_inventoryCatalogue.Find(held->GetId()) : nullptr;
    if (!item) {
        // Looked up before anything blocks input.
        LogErrorWithEvents(kModule, kLineReturnWithoutItem);
        return;
    }
    Post(EV_CLICK_RATE_RESET);
    m_state.itemFollowsCursor = false;
    Gui()->ShowMenu(MENU_BLOCK_ITEM, false, false);
    profile->AddInventoryItem(item, true);
    // The cursor fades out only when the add produced an item.
    if (profile->GetLastInventoryItem()) Post(EV_CURSOR_FADE_OUT, nullptr, 25);

    Gui()->HideMenu(MENU_ITEM_TOOLTIP);
    Gui()->ShowMenu(MENU_ITEM_TOOLTIP, false, true);
    FadeOutName();
    iGUIComponent* picture = ItemTooltip(kItemPicture);
    SetVisible(picture, true);
    Post(EV_ITEM_PICTURE_NOTICE);
    m_noticePoint = picture ? picture->GetCenter() : m_state.slotPoint;
    Post(EV_ITEM_FLIGHT_NOTICE, &m_noticePoint);
    m_state.itemPickedFlag = false;
    m_hud.OnEvent(EV_ITEM_FLY_TO_SLOT, nullptr, -1);

    if (iGUIComponent* incoming = Panel(m_state.slotPictureOtherId)) {
        ShowNothing(incoming);
        // The incoming slot picture takes the flying picture's size.
        if (picture) incoming->SetSizeKeepCenter(picture->GetSize());
    }
    Post(EV_SLOT_SLIDE_RIGHT);
    if (picture) picture->SetEnabled(false);
}

// ---------------------------------------------------------------- use

void cHudInventoryBar::OnUsed(bool quiet) {
    // Does nothing unless an item is held; quiet hides it at once, otherwise it shrinks with
    // sparks.
    cPlayerProfile* profile = Profile();
    if (!profile || !profile->GetHeldItem()) return;
    Post(EV_CLICK_RATE_RESET);
    // A delayed return is cancelled so the used item never flies back.
    g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    profile->ClearHeldItem();
    cGUIManager::ClearInputTagFilter();
    Post(quiet ? EV_USED_ITEM_HIDE : EV_USED_ITEM_SHRINK);
    g_itemAtCursor = nullptr;
}

// Sparks start at the picture's centre; picture and shadow shrink by a tenth over a quarter
// second, and only the picture's shrink posts EV_USED_ITEM_GONE.
void cHudInventoryBar::OnUsedShrink() {
    g_itemAtCursor = nullptr;
    m_state.itemFollowsCursor = false;
    iGUIComponent* picture = ItemTooltip(kItemPicture);
    cParticleEmitter* sparks = EmitterOf(ItemTooltip(kUsedSparks));
    if (sparks && picture) sparks->SetEmitPosition(picture->GetCenter());
    m_hud.OnEvent(EV_USED_ITEM_SPARKS, nullptr, -1);
    m_state.itemTooltipHide = true;
    const D3DXVECTOR2 tenth(0.1f, 0.1f);
    if (picture)
        picture->GetAnimator()->ScaleBy(tenth, kUsedShrinkSeconds, EV_USED_ITEM_GONE, EASE_LINEAR, kUsedShrinkStep);
    if (iGUIComponent* shadow = ItemTooltip(kItemShadow))
        shadow->GetAnimator()->ScaleBy(tenth, kUsedShrinkSeconds, -1, EASE_LINEAR, kUsedShrinkStep);
}

void cHudInventoryBar::OnUsedSparks() { Burst(ItemTooltip(kUsedSparks), hudmenus::Emitter(hudmenus::E9).burstSize); }

// Hides picture and shadow at once and goes straight to the last step.
void cHudInventoryBar::OnUsedHide() {
    g_itemAtCursor = nullptr;
    m_state.itemFollowsCursor = false;
    m_state.itemTooltipHide = true;
    SetVisible(ItemTooltip(kItemShadow), false);
    SetVisible(ItemTooltip(kItemPicture), false);
    Post(EV_USED_ITEM_GONE);
}

// Last step of both use paths, and of OnReturned's failing case.
void cHudInventoryBar::OnUsedGone() {
    m_hud.OnEvent(EV_ITEM_SETTLED_NOTICE, nullptr, -1);
    StopEmitter(kHeldSparks);
    SetVisible(ItemTooltip(kItemPicture), false);
    SetVisible(ItemTooltip(kItemShadow), false);
}

// ---------------------------------------------------------------- hovers

void cHudInventoryBar::OnHotspotHover(void* data) {
    // data must be the hovered hotspot; while an item is on the cursor no name is shown.
    iGUIComponent* hotspot = static_cast<iGUIComponent*>(data);
    if (!hotspot) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    if (g_itemAtCursor) return;
    iGUIComponent* background = Overlay(OVERLAY_HOTSPOT_BACK);
    iGUIComponent* text = Overlay(OVERLAY_HOTSPOT_TEXT);
    if (!background || !text) return;
    const int wanted = hotspot->GetId();
    // Text and background change only when the hovered id changes: a name longer than the short
    // limit but within the medium one gets hotspot_hint1.png, and one over the long limit keeps
    // the previous background.
    if (wanted != m_state.hotspotHoverTag) {
        m_state.hotspotHoverTag = wanted;
        const cInventoryObject* item = g_inventoryCatalogue.Find(wanted);
        const wchar_t* name = item ? item->GetName() : nullptr;
        if (cText* label = TextOf(text)) label->SetText(name);
        const float length = name ? (float)wcslen(name) : 0.0f;
        const wchar_t* picture = nullptr;
        if (length <= m_state.tooltipLengthShort) picture = L"data/ui/hotspot_hint2.png";
        else if (length <= m_state.tooltipLengthMedium) picture = L"data/ui/hotspot_hint1.png";
        else if (length <= m_state.tooltipLengthLong) picture = L"data/ui/hotspot_hint0.png";
        if (picture) SetTexture(background, cGivenPictures::Find(picture));
    }
    // On a fresh fade-in both parts centre on the hotspot and the shifted flag is cleared.
    if (cHudProtocol::WantsFadeIn(background, 1e-9f)) {
        m_state.hotspotTooltipShifted = false;
        const D3DXVECTOR2 centre = hotspot->GetCenter();
        for (iGUIComponent* part : {background, text}) {
            part->SetVisible(true);
            part->SetCenter(centre);
            part->GetAnimator()->FadeAlpha(0.0f, 1.0f, g_quickFadeTime, -1, EASE_LINEAR, 0.0f);
        }
    }
    // HOVER_EYE is kept; any other state becomes HOVER_SEEN.
    if (m_state.hotspotHover != cHudState::HOVER_EYE) m_state.hotspotHover = cHudState::HOVER_SEEN;
}

void cHudInventoryBar::OnTargetHover(void* data) {
    iGUIComponent* target = static_cast<iGUIComponent*>(data);
    iGUIComponent* hand = Overlay(OVERLAY_POINTING_HAND);
    cPlayerProfile* profile = Profile();
    cInventoryObject* held = profile ? profile->GetHeldItem() : nullptr;
    // The hand fades in only over an item target the held item can be used on: an alt size of
    // (0.09, 0.18) gives an offset of (0.05, −0.1).
    if (target && hand && held && cHudProtocol::WantsFadeIn(hand, 1e-7f) && target->GetTag() == TAG_ITEM_TARGET &&
        held->CanBeUsedOn(target->GetId())) {
        hand->SetAlpha(0.0f);
        hand->GetAnimator()->FadeAlpha(0.0f, 1.0f, g_quickFadeTime, -1, EASE_LINEAR, 0.0f);
        hand->SetVisible(true);
        const D3DXVECTOR2 alt = held->GetAltSize();
        hand->SetOffset(D3DXVECTOR2(alt.x * kHandOffsetFactor, -alt.y * kHandOffsetFactor));
    }
    // Only while an item is held: once it is used or put back, the hand goes though the pointer stays
    // on the target, and leaves free what the spot's own hover name says there.
    if (held && m_state.targetHover != cHudState::HOVER_EYE) m_state.targetHover = cHudState::HOVER_SEEN;
}

// data must point to the new HUD point; it is copied into the state.
void cHudInventoryBar::OnSetHudPoint(void* data) {
    const D3DXVECTOR2* point = static_cast<const D3DXVECTOR2*>(data);
    if (!point) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    m_state.hudPoint = *point;
}

#pragma once
// The inventory bar: picking up, scrolling, taking, holding, returning and using items.
//
// An item is in exactly one place: in the inventory (the slot shows the selected one), flying into
// the slot (MENU_BLOCK_ITEM shown, no clicks reach the level), or held (the profile's held item and
// g_itemAtCursor, its picture at the cursor, only TAG_ITEM_TARGET components take clicks).
#include "platform/d3dx9.h"

class cUICartridge;
class cEventDispatchTable;
class cImage;
class cInventoryObject;
class iGUIComponent;
struct cHudState;

class cHudInventoryBar {
public:
    explicit cHudInventoryBar(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // The cursor x at or left of which a picked-up item flies straight into the slot (it was picked
    // up near the panel) instead of along the item route.
    static constexpr float STRAIGHT_FLIGHT_X = -0.3887f;

private:
    void OnPickUp(void* data);
    void OnFlyToSlot();
    void OnLanded();
    void OnDustAt(void* data);
    void OnDustBurst();
    void OnScroll(bool next);
    void OnSlide(float direction);
    void OnRefresh();
    void OnSlotReset();
    void OnTake(void* data);
    void OnHeld(void* data);
    void OnReturned();
    void OnUnhold();
    void OnFlyBack();
    void OnUsed(bool quiet);
    void OnUsedShrink();
    void OnUsedSparks();
    void OnUsedHide();
    void OnUsedGone();
    void OnHotspotHover(void* data);
    void OnTargetHover(void* data);
    void OnSetHudPoint(void* data);

    // The name line loses its text: text 1915 takes it and fades out, text 15 becomes empty.
    void FadeOutName();
    // Shows the item in a slot picture: its icon and size about the picture's centre, no alpha factors.
    static void ShowItemIn(iGUIComponent* picture, cInventoryObject* item);
    // The picture shows nothing: the null texture under an alpha factor 0.
    static void ShowNothing(iGUIComponent* picture);
    void ResetChest();

    cUICartridge& m_hud;
    cHudState& m_state;
    // Points handed to notices and the dust emitter: the data of an immediate post is read inside it.
    D3DXVECTOR2 m_noticePoint{0.0f, 0.0f};
};

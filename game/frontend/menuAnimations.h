#pragma once
// The pop-in opening and the shrinking close shared by every dialog of the front end and the HUD.
// Both only start animations on the menu's components: the caller shows, hides, disables or deletes
// the menu itself (on the finish event, for a close).
//
// menu id: the GUI menu; easing: the easing number of the scale channel (callers pass 0, 1 or 2;
// others may never end the scale); finish event: posted once by the first component's scale when it
// ends (-1 for none); tag: -1 animates every component, a tag of 0 or more only the components whose
// own tag equals it or is negative (the first component always).
//
// Both post EV_CLICK_RATE_RESET first, also for an empty menu (which then gets nothing else: no
// finish event ever comes) and for a menu id with no menu (logged).

#include "platform/d3dx9.h"

class iGUIComponent;

// Restores every saved state, then scales each component from a tenth of its size to its full
// size about the first component's centre over 0.3 s, overshooting by 10 % before it settles.
// The first step is applied at once.
void OpenMenuAnimated(int menuId, int easing, int finishEvent, int tag);
// The same pop; the saved states are restored first only when asked (the HUD pops some menus as
// its handlers have just arranged them).
void OpenMenuAnimated(int menuId, int easing, int finishEvent, int tag, bool restoreStates);
// The open's pop lasts this long.
constexpr float MENU_POP_SECONDS = 0.3f;

// One component's pop about the pivot, as the open gives each (a single component may take longer):
// its animator stops, the scale starts and its first step is applied at once.
void PopInComponent(iGUIComponent* component, const D3DXVECTOR2& pivot, int finishEvent, int easing,
                    float seconds = MENU_POP_SECONDS);

// Each component swells a little, then shrinks to a tenth of its size towards the first
// component's centre while it fades out, over 0.3 s. Nothing changes before the next animator update.
void CloseMenuAnimated(int menuId, int easing, int finishEvent, int tag);

#pragma once
// Pieces shared by the full-screen shows of the front end (the credits and the ending): pictures
// placed by their top-left corner or centre, the two ropes along the screen's top and bottom edges,
// a component looked up by menu and id, and the focus pause that freezes every clock and sound.
#include "platform/d3dx9.h"

class cImage;
class cTexture;
class iGUIComponent;

// An image of the menu at the top-left corner, given the texture (cGivenPictures); null when the menu
// does not exist.
cImage* AddShowPicture(int menuId, int id, int layer, cTexture* texture, const D3DXVECTOR2& topLeft,
                       const D3DXVECTOR2& size);
// The same, centred on the point.
cImage* AddShowPictureCentred(int menuId, int id, int layer, cTexture* texture, const D3DXVECTOR2& centre,
                              const D3DXVECTOR2& size);
// "data/ui/introrope.png" (loaded by the main menu) along the top edge, 0.025 above it, and mirrored
// along the bottom edge, 0.025 below it; both in layer 101 with point filtering.
void AddScreenRopes(int menuId, int topId, int bottomId);

// The component, or null when the menu or the component does not exist.
iGUIComponent* ShowComponent(int menuId, int id);
// Starts a fade on the component (nothing for null). A `from` below 0 fades from the current alpha.
void FadeShowComponent(iGUIComponent* component, float from, float to, float seconds, int finishEvent,
                       int easing = 0, float stepInterval = 0.0f);

// The focus pause: sounds paused, every timer at speed 0 and the frame timer restored at once.
// Each returns false and changes nothing when the flag already says so.
bool PauseShow(bool& paused);
bool ResumeShow(bool& paused);

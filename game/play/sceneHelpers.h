#pragma once
// Small steps that scenes of every chapter take the same way.
#include "platform/d3dx9.h"

class cSceneKit;

// Set by chapter 5's island map while it is open; the kit's completion waits for its closing.
extern bool g_islandMapOpen;

// A component swings about the pivot between the two angles for as long as the scene shows
// (RotateAroundFromTo, 10000 s, no finish event, easing 2: a period of pi seconds). A scene may name
// another endless easing (EASE_SINE_SLOW: a period of 2 pi / 2.66 seconds).
void StartSway(int menu, int component, const D3DXVECTOR2& pivot, float fromAngle, float toAngle, int easing = 2);
// A component's texture scrolls by the rate per second for the seconds (ScrollUV, no finish event);
// 10000 s keeps it going for as long as a scene is shown (the chapter-1 cabin asks for 100000).
void StartScroll(int menu, int component, const D3DXVECTOR2& rate, float seconds = 10000.0f);
// Stops the effect sound if it plays and plays it again from the start.
void RestartSfx(int sound, float volume = 1.0f);
// Shows MENU_FADER and fades its component 0 from `from` (negative: its current alpha) to `to` in the
// seconds (easing 0, step interval 0) with the finish event.
void FadeFader(float from, float to, float seconds, int finishEvent);
// A scene's dialog tip: the dialogs entry of the key, height 125 (or the given one), ornament layout
// 2, not at the cursor, posted with EV_SHOW_TIP. lockSeconds > 0: input is blocked through the kit
// and EV_STORY_DIALOG_CLOSED, posted after that time, gives it back. False when the key has no text.
bool ShowDialogTip(cSceneKit& kit, const wchar_t* key, float lockSeconds = 0.0f, int height = 125);
// The item hanging at the cursor has this icon path (compared without regard to case).
bool IsHolding(const wchar_t* iconPath);
// The current player has hints left in the chapter.
bool HintsLeft();
// The current profile holds an item, whichever it is.
bool ProfileHoldsAnItem();
// The current profile's held item has this icon path (compared without regard to case). The HUD sets
// both together; they differ only while a returned item flies back to the bar.
bool ProfileHolds(const wchar_t* iconPath);
// The world point of scene pixel (x, y), whose origin lies 140 pixels right of the back buffer's
// left edge: PixelsToWorldSize(x + 140, -y) + GetScreenOriginWorld().
D3DXVECTOR2 ScenePixelToWorld(int x, int y);

#pragma once
// The framework's module-level state shared with the rest of the game: the global clocks, the focus
// pause and click flags, and a few game-wide constants. The clocks are built before the program
// entry runs, in the order declared here, and destroyed after it returns.
#include "engine/core/Point2.h"
#include "engine/core/cTimer.h"

class cInventoryObject;

// Advanced once per frame by the framework's update, in the order particle, level, animation.
extern cTimer g_levelClock;
extern cTimer g_particleClock;
extern cTimer g_animationClock;
// Stepped by the click-rate detector; reset by EV_CLICK_RATE_RESET and by the HUD.
extern cTimer g_clickIntervalTimer;
// Restarted on every click; the HUD measures idle time with it.
extern cTimer g_idleTimer;

// The game is paused because the window lost activation.
extern bool g_appPaused;
// The level clock was already paused when the focus pause began; resuming must not restart it.
extern bool g_keepLevelClockPaused;
// Kept by the HUD: the level clock is paused (true at start).
extern bool g_levelClockPaused;
// Set by the HUD while a level is in play: clicks feed the click-rate detector.
extern bool g_clickDetectorEnabled;
// Frames in which the framework's update skips mouse processing (after the resuming click).
extern int g_mouseSkipFrames;

// The pointer in world units for the current frame. The cursor cartridge is its only writer.
extern Point2 g_mousePosition;
// The inventory item hanging at the cursor, or null (set by the HUD's inventory bar).
extern cInventoryObject* g_itemAtCursor;

// Seconds of the short cross-fades of cursors and tooltips.
extern float g_quickFadeTime;
// Seconds of the fade with which a level leaves on EV_LEAVE_LEVEL; set by whoever posts it.
extern float g_leaveFadeTime;
// Story timing: effects run this much slower, fast steps this fraction of that.
extern float g_storyEffectFactor;
extern float g_storyFastFactor;

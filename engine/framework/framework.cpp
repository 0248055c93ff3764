/*
 * Defines the starting values of the framework's flags, mouse state and timing constants; the
 * clocks themselves are defined in globals.cpp.
 */
#include "engine/framework/framework.h"

bool g_appPaused = false;
bool g_keepLevelClockPaused = false;
bool g_levelClockPaused = true;
bool g_clickDetectorEnabled = false;
int g_mouseSkipFrames = 0;

Point2 g_mousePosition = {0.0f, 0.0f};
cInventoryObject* g_itemAtCursor = nullptr;

float g_quickFadeTime = 0.1f;
float g_leaveFadeTime = 0.5f;
float g_storyEffectFactor = 2.0f;
float g_storyFastFactor = 0.2f;

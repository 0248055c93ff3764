/*
 * Defines the live settings block, which starts at full volume, full screen, window at 0,0 and
 * widescreen -1.
 */
#include "game/profiles/cSettingsBlock.h"

cSettingsBlock g_settingsBlock;

cSettingsBlock::cSettingsBlock()
    : scorevol(1.0f), envvol(1.0f), sfxvol(1.0f), windowed(false), widescreen(-1), wndPosX(0), wndPosY(0) {}

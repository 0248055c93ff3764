#pragma once
// Ids of the level play core: the modes of the hidden-object levels' hint routine. The events it
// posts for the HUD are the HUD's (game/hud/HudIds.h).
#include "game/hud/HudIds.h"

// Arguments of cHiddenObjectCartridge::OnHintEvent; they never pass the event queue.
constexpr int EV_HINT_ANY = 104444;          // any object still to find
constexpr int EV_HINT_FOR_ENTRY = 104445;    // the object of a task row (data: the requesting component)
constexpr int EV_HINT_FROM_POOL = 104450;    // second step of EV_HINT_ANY: the next object of the hint pool
constexpr int EV_HINT_TARGET_VIEW = 104451;  // second step of EV_HINT_FOR_ENTRY (data: the cHiddenObject)

#pragma once
// Ids of the custom cursor: its cartridge, its menu and the events it answers. It also answers the
// HUD's held-item events (game/hud/HudIds.h).
#include "game/hud/HudIds.h"

constexpr int CART_CUSTOM_MOUSE = 101000;
constexpr int MENU_CURSOR = 106238;

constexpr int EV_CURSOR_HIDE = 104224;
constexpr int EV_CURSOR_SHOW = 104225;
constexpr int EV_CURSOR_EYE = 104268;          // renewed every frame while something can be looked at
constexpr int EV_CURSOR_HAND = 106313;         // renewed every frame while something can be taken
constexpr int EV_CURSOR_FADE_OUT = 104428;     // value: alpha x 100 (negative keeps it); data: float seconds
constexpr int EV_CURSOR_FADE_IN = 104429;      // data: float seconds
constexpr int EV_CURSOR_ALPHA = 106344;        // value: alpha x 100, at once
constexpr int EV_CURSOR_OFFSET_MODE = 106165;  // value 0-3
constexpr int EV_CURSOR_AUX_SHOW = 106296;     // value: seconds x 100
constexpr int EV_CURSOR_AUX_HIDE = 106297;     // value: seconds x 100
constexpr int EV_CURSOR_PULSE_DOWN = 104343;
constexpr int EV_CURSOR_PULSE_UP = 104344;
constexpr int EV_CURSOR_AUTO_MOVE = 106484;    // the penalty for clicking too fast
constexpr int EV_CURSOR_AUTO_MOVE_DONE = 106488;

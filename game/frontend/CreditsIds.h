#pragma once
// Ids of the credits screen (CART_CREDITS is in FrontendIds.h): its menu and components, its own
// events and sounds. The main menu answers EV_BACK_TO_MAIN_MENU (game/hud/HudIds.h).
#include "game/frontend/FrontendIds.h"
constexpr int MENU_CREDITS = 777900;

// Components of MENU_CREDITS.
constexpr int CREDITS_PICTURE_FIRST = 0;  // pictures 0-7, shown one after another
constexpr int CREDITS_PICTURE_COUNT = 8;
constexpr int CREDITS_BACKGROUND = 50;
constexpr int CREDITS_TEXT_CREAM = 52;
constexpr int CREDITS_TEXT_WHITE = 53;
constexpr int CREDITS_VERSION = 119;
constexpr int CREDITS_ROPE_TOP = 110;
constexpr int CREDITS_ROPE_BOTTOM = 111;

// The credits' own sequence.
constexpr int EV_CREDITS_ROLL = 777901;
constexpr int EV_CREDITS_PICTURE_FIRST = 777902;  // + k shows picture k
constexpr int EV_CREDITS_LAST_ZOOM_DONE = 7779010;  // nothing answers it: the last picture stays
constexpr int EV_CREDITS_BREATH = 99292912;
constexpr int EV_CREDITS_OPENED = 84883433;
constexpr int EV_CREDITS_VERSION_FADE = 84883434;
constexpr int EV_CREDITS_END = 7779014;
constexpr int EV_CREDITS_CLOSED = 7779015;
constexpr int EV_CREDITS_HAND_BACK = 7779016;

constexpr int SOUND_CREDITS_MUSIC = 300109;
constexpr int MUSIC_PROFILE_CREDITS = MUSIC_PROFILE_FRONT;

#pragma once
// Ids of the ending (CART_EXTRO is in FrontendIds.h): its menus and components, its own events,
// sounds and music profiles. The framework answers EV_EXTRO_FINISHED (FrameworkIds.h).
#include "game/frontend/FrontendIds.h"
constexpr int MENU_EXTRO_SCENE = 650050;
constexpr int MENU_EXTRO_SLIDES = 106328;

// Components of MENU_EXTRO_SCENE.
constexpr int EXTRO_SKY = 0;
constexpr int EXTRO_CLOUD_A = 1;
constexpr int EXTRO_CLOUD_B = 111;
constexpr int EXTRO_CLOUD_C = 112;
constexpr int EXTRO_SUN_RAYS = 150;
constexpr int EXTRO_FOREGROUND_LEFT = 2;
constexpr int EXTRO_FOREGROUND_RIGHT = 3;
constexpr int EXTRO_DOG_EYES = 11;
constexpr int EXTRO_CLOSING_PICTURE = 102;
constexpr int EXTRO_CLOSING_GLOW = 1022;
// Both menus: the ropes along the top and bottom edges.
constexpr int EXTRO_ROPE_TOP = 11000;
constexpr int EXTRO_ROPE_BOTTOM = 11100;

// Components of MENU_EXTRO_SLIDES: story pictures 0-3, captions by their key number, the end picture.
constexpr int EXTRO_STORY_PICTURE_COUNT = 4;
constexpr int EXTRO_END_PICTURE = 200;

// The slide show.
constexpr int EV_EXTRO_STEP_SHOW = 650001;  // value: the step's index
constexpr int EV_EXTRO_STEP_SHOWN = 650002;
constexpr int EV_EXTRO_STEP_HIDE = 650003;
constexpr int EV_EXTRO_STEP_HIDDEN = 650004;
constexpr int EV_EXTRO_SLIDES_BLACK = 650058;
constexpr int EV_EXTRO_SLIDES_FADED = 650059;
constexpr int EV_EXTRO_SLIDES_CLOSE = 650060;
// The closing scene.
constexpr int EV_EXTRO_SCENE_START = 650051;
constexpr int EV_EXTRO_CLOUDS_START = 650052;
constexpr int EV_EXTRO_CLOUD_A_BACK = 650053;
constexpr int EV_EXTRO_CLOUD_B_BACK = 650054;
constexpr int EV_EXTRO_CLOUD_C_BACK = 650055;
constexpr int EV_EXTRO_SUN_TURN = 650056;
constexpr int EV_EXTRO_END = 650057;  // Escape, and the scene's own end after 12 s
constexpr int EV_EXTRO_BLINK_CLOSED = 660000;
constexpr int EV_EXTRO_BLINK_OPEN = 660001;
constexpr int EV_EXTRO_BLINK_OPENED = 660002;
constexpr int EV_EXTRO_BLINK_CLOSE = 660003;
constexpr int EV_EXTRO_BLINK_DONE = 660004;
constexpr int EV_EXTRO_SCENE_UNCOVER = 660007;
constexpr int EV_EXTRO_CLOSING_PICTURE = 99684;

constexpr int SOUND_EXTRO_MUSIC = 300112;
constexpr int SOUND_EXTRO_CLOSING_MUSIC = 300113;
constexpr int SOUND_EXTRO_AMBIENCE = SOUND_AMBIENCE_2;
constexpr int MUSIC_PROFILE_EXTRO = 108;
constexpr int MUSIC_PROFILE_EXTRO_CLOSING = 109;

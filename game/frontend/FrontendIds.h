#pragma once
// Ids of the front-end screens that the framework owns and registers: the splash, the loading
// screen, the main menu and the ending, their menus and the black overlay of the start-up chain.
constexpr int CART_SPLASH = 100001;
constexpr int CART_MAIN_MENU = 103000;
constexpr int CART_LOADING = 104222;
constexpr int CART_EXTRO = 106330;
constexpr int CART_CREDITS = 106524;  // owned and registered by the main menu
constexpr int CART_SHIPYARD = 104053;  // owned and registered by the main menu

constexpr int MENU_SPLASH = 100000;
constexpr int MENU_FRONT_FADER = 103056;  // made by the splash; faded by the framework and the main menu
constexpr int MENU_LOADING = 104221;

// The splash's own sequence (handled only by the splash).
constexpr int EV_SPLASH_LOGO_START = 105184;
constexpr int EV_SPLASH_LOGO_SHOWN = 105186;
constexpr int EV_SPLASH_LOGO_FADE_OUT = 105187;
constexpr int EV_SPLASH_LOGO_GONE = 105188;

// value: the progress step 0-16; the loading screen draws and presents a frame at once.
constexpr int EV_LOADING_PROGRESS = 104223;

// Sounds and music profiles that several front-end screens play.
constexpr int SOUND_AMBIENCE_2 = 300001;   // "ambience2": the shipyard's and the ending's ambience
constexpr int MUSIC_PROFILE_FRONT = 104;   // the credits' and the shipyard's music profile

// Events that the main menu handles for the whole game.
constexpr int EV_GAME_FINISHED = 106333;    // value > 0: the final level is done; the ending follows
constexpr int EV_CHAPTER_EMBLEM = 106343;   // value: the chapter index whose emblem pictures to load
constexpr int EV_MENU_DIM_CLEARED = 106269;  // a dialog's backdrop has cleared: MENU_FADER hides

// The chapter cartridges the main menu creates, by chapter index 0-5.
constexpr int CART_CHAPTER1 = 104067;
constexpr int CART_CHAPTER2 = 105000;
constexpr int CART_CHAPTER3 = 106105;
constexpr int CART_CHAPTER4 = 106300;
constexpr int CART_CHAPTER5 = 106382;
constexpr int CART_CHAPTER6 = 106418;
constexpr int CHAPTER_COUNT = 6;

#pragma once
// Ids the framework posts, routes or handles: mouse and window input, the focus pause, the click-rate
// detector, the start-up chain, the return from the ending, display and option requests, quitting.
// Ids of the profiles (EV_SAVE_ALL, EV_STORE_OPTIONS), the cursor (game/play/CursorIds.h) and the
// front-end screens (game/frontend/FrontendIds.h) live with their owners.

// ---- window input (posted by the window procedure) ----
constexpr int EV_MOUSE_LEFT_UP = 1000;
constexpr int EV_MOUSE_LEFT_DOWN = 1001;
constexpr int EV_MOUSE_RIGHT_UP = 1008;
constexpr int EV_MOUSE_RIGHT_DOWN = 1009;
constexpr int EV_MOUSE_LEFT_HELD = 1010;  // posted again every frame while the button stays down
constexpr int EV_MOUSE_WHEEL = 104435;     // the direction is not passed
// Keys and characters use the key code or the character code as the event id and mark it with
// one of these params.
constexpr int PARAM_CHAR = 1002;
constexpr int PARAM_KEY_UP = 1003;
// A key or character event: its id is a code that may equal a mouse event's id.
constexpr bool IsKeyParam(int param) { return param == PARAM_CHAR || param == PARAM_KEY_UP; }
constexpr int EV_KEY_ENTER = 13;   // key-up of Enter (param PARAM_KEY_UP)
constexpr int EV_KEY_ESCAPE = 27;  // key-up of Escape (param PARAM_KEY_UP)
constexpr int EV_WINDOW_DEACTIVATED = 106235;
constexpr int EV_WINDOW_ACTIVATED = 106236;

// ---- focus pause and clocks ----
constexpr int EV_SET_PAUSE_ON_DEACTIVATE = 106492;  // param > 0: pause when the window loses focus
constexpr int EV_PAUSE = 106555;
constexpr int EV_RESUME = 106556;
constexpr int EV_RESTORE_FRAME_TIMER = 106557;  // after a handler set every timer's speed to 0
constexpr int EV_CLOCK_PAUSE = 104023;          // the HUD stops the level clock
constexpr int EV_CLOCK_RESUME = 104024;         // the HUD restarts the level clock

// ---- clicks ----
constexpr int EV_CLICK_STEP = 105086;        // one click for the idle timer and the click-rate detector
constexpr int EV_CLICK_RATE_RESET = 104300;
constexpr int EV_FAST_CLICKING = 104202;     // the detector tripped

// ---- start-up chain ----
constexpr int EV_SPLASH_CLOSED = 100006;
constexpr int EV_SPLASH_DONE = 100007;       // posted by the splash
constexpr int EV_SHOW_LOADING = 106291;
constexpr int EV_LOAD_MAIN_MENU = 106292;
constexpr int EV_MAIN_MENU_LOADED = 106293;  // posted by the main menu at the end of its Load
constexpr int EV_LOADING_FADE_OUT = 106294;
constexpr int EV_LOADING_FADED = 106295;

// ---- return from the ending ----
constexpr int EV_EXTRO_FINISHED = 106339;    // posted by the ending
constexpr int EV_EXTRO_FADED = 106340;
constexpr int EV_EXTRO_RETURN = 106341;

// ---- display, options, quitting ----
constexpr int EV_SET_CLEAR_COLOR = 102002;   // data: the 32-bit ARGB clear colour
constexpr int EV_QUIT = 103012;
constexpr int EV_TOGGLE_FULLSCREEN = 103027;
constexpr int EV_DISPLAY_MODE_CHANGED = 104089;
constexpr int EV_APPLY_PROFILE_OPTIONS = 106559;

// ---- menus of other screens that the framework lays out, draws or tests ----
constexpr int MENU_HUD_PANEL = 104001;       // built by the HUD
constexpr int MENU_BLOCK_FOUND = 104091;     // built by the main menu: no clicks while shown
constexpr int MENU_PAUSE_OVERLAY = 106237;   // drawn by the framework while the focus pause lasts

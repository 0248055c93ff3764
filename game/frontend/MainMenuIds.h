#pragma once
// Ids of the main menu's screens and dialogs: the menus, the components its flows look up by id,
// the events those components post and the sounds of buttons and keys. CART_MAIN_MENU is in
// FrontendIds.h; the input blockers and the pause overlay are in FrameworkIds.h and HudIds.h, the
// volume, full-screen and widescreen events the options dialog shares with the HUD in HudIds.h.
#include "game/frontend/FrontendIds.h"

// ---- menus ----
constexpr int MENU_MAIN = 103001;
constexpr int MENU_PROFILES = 103014;
constexpr int MENU_DELETE_PLAYER = 103021;
constexpr int MENU_OPTIONS = 103024;
constexpr int MENU_GAME_TYPE = 103031;
constexpr int MENU_CHAPTER_BOOK = 103071;
constexpr int MENU_START_OVER = 103083;
constexpr int MENU_NEW_PLAYER = 106510;
constexpr int MENU_QUIT_CONFIRM = 106530;
constexpr int MENU_AFTER_ENDING = 522020;

// ---- MENU_MAIN ----
constexpr int MAIN_SKY = 0;
constexpr int MAIN_CLOUD_1 = 1;
constexpr int MAIN_CLOUD_2 = 111;
constexpr int MAIN_CLOUD_3 = 112;
constexpr int MAIN_FIGURE_LEFT = 2;
constexpr int MAIN_FIGURE_RIGHT = 3;
constexpr int MAIN_EYES = 11;
constexpr int MAIN_EYES_2 = 113;
constexpr int MAIN_OPTIONS_BUTTON = 12;
constexpr int MAIN_CREDITS_BUTTON = 13;
constexpr int MAIN_QUIT_BUTTON = 14;
constexpr int MAIN_PLAYERS_BUTTON = 1414;
constexpr int MAIN_HOVER_SPOT = 15;
constexpr int MAIN_BOOK_TOP = 50;
constexpr int MAIN_BOOK_BOTTOM = 51;
constexpr int MAIN_SUNSHINE = 150;
constexpr int MAIN_NAME_LABEL = 151;
constexpr int MAIN_FIGURE_SPOT = 152;

// ---- the frame every dialog starts with ----
constexpr int DIALOG_SHEET = 100;
constexpr int DIALOG_BAR_TOP = 101;
constexpr int DIALOG_BAR_BOTTOM = 102;
constexpr int DIALOG_PLATE = 110;
// The title text is component 0 in some dialogs and this one in the others.
constexpr int DIALOG_TITLE_ALT = 103;

// ---- MENU_DELETE_PLAYER, MENU_QUIT_CONFIRM, MENU_START_OVER ----
constexpr int CONFIRM_YES = 0;
constexpr int CONFIRM_NO = 1;
constexpr int CONFIRM_TEXT = 2;
constexpr int DELETE_PLAYER_NAME = 3;  // the player's name and " ?"

// ---- MENU_PROFILES ----
constexpr int PROFILES_HEADING = 0;
constexpr int PROFILES_NAME_BOX = 1;
constexpr int PROFILES_CREATE = 2;
constexpr int PROFILES_BACK = 3;
constexpr int PROFILES_NEW_LABEL = 4;
constexpr int PROFILES_WARNING = 44;
constexpr int PROFILES_CLICK_SPOT = 111;
constexpr int PROFILES_PAGE = 999;
constexpr int PROFILES_ROW_COUNT = 4;
constexpr int PROFILES_ROW_NAME = 10;    // + row
constexpr int PROFILES_ROW_SELECT = 20;  // + row, a check box
constexpr int PROFILES_ROW_DELETE = 30;  // + row

// ---- MENU_OPTIONS ----
constexpr int OPTIONS_BACK = 1;
constexpr int OPTIONS_SFX_SLIDER = 2;
constexpr int OPTIONS_MUSIC_SLIDER = 3;
constexpr int OPTIONS_FULLSCREEN_BOX = 4;
constexpr int OPTIONS_FULLSCREEN_LABEL = 5;
constexpr int OPTIONS_SFX_LABEL = 6;
constexpr int OPTIONS_MUSIC_LABEL = 7;
constexpr int OPTIONS_AMBIENCE_SLIDER = 8;
constexpr int OPTIONS_AMBIENCE_LABEL = 9;
constexpr int OPTIONS_WIDESCREEN_BOX = 10;
constexpr int OPTIONS_WIDESCREEN_LABEL = 11;

// ---- MENU_AFTER_ENDING ----
constexpr int AFTER_ENDING_BACK = 1;
constexpr int AFTER_ENDING_TEXT = 33;
constexpr int AFTER_ENDING_PICTURE = 103;  // its picture is loaded when the dialog opens

// ---- MENU_GAME_TYPE ----
constexpr int GAME_TYPE_RELAXED = 1;
constexpr int GAME_TYPE_SURVIVOR = 2;
constexpr int GAME_TYPE_GREETING = 3;  // "%s %s," of the greeting and the player's name
constexpr int GAME_TYPE_QUESTION = 4;
constexpr int GAME_TYPE_RELAXED_TEXT = 5;
constexpr int GAME_TYPE_SURVIVOR_TEXT = 6;

// ---- MENU_NEW_PLAYER ----
constexpr int NEW_PLAYER_NAME_BOX = 1;
constexpr int NEW_PLAYER_CREATE = 2;
constexpr int NEW_PLAYER_FLAG = 3;

// ---- MENU_CHAPTER_BOOK ----
constexpr int BOOK_HEADING = 0;
constexpr int BOOK_PAGE_BACK = 2;
constexpr int BOOK_PAGE_NEXT = 3;
constexpr int BOOK_CHAPTER_NAME = 4;
constexpr int BOOK_CHAPTER_PICTURE = 5;
constexpr int BOOK_CHAPTER_TEXT = 6;
constexpr int BOOK_PLAY = 7;
constexpr int BOOK_START_OVER = 8;
constexpr int BOOK_ENDING = 9;
constexpr int BOOK_TIME = 13;
constexpr int BOOK_COMPLETED = 14;
constexpr int BOOK_DEFECT_FIRST = 15;  // 15-18
constexpr int BOOK_DEFECT_COUNT = 4;

// ---- events of the menus' components ----
constexpr int EV_MAIN_MENU_HOVER = 103006;   // the full-screen hotspot of MENU_MAIN
constexpr int EV_PLAYERS_OPEN = 103015;
constexpr int EV_PROFILE_CREATE = 103017;    // create button of MENU_PROFILES
constexpr int EV_PROFILE_DELETE = 103018;    // data: the delete button of the row
constexpr int EV_PROFILE_SELECT = 103019;    // data: the check box of the row
constexpr int EV_DELETE_PLAYER_NO = 103022;
constexpr int EV_DELETE_PLAYER_YES = 103023;
constexpr int EV_OPTIONS_OPEN = 103025;
constexpr int EV_MAIN_OPTIONS_BACK = 103026;
constexpr int EV_CREDITS_OPEN = 103029;
constexpr int EV_GAME_TYPE_RELAXED = 103034;
constexpr int EV_GAME_TYPE_SURVIVOR = 103035;
constexpr int EV_BOOK_PAGE_BACK = 103079;
constexpr int EV_BOOK_PAGE_NEXT = 103080;
constexpr int EV_BOOK_PLAY = 103082;
constexpr int EV_START_OVER_YES = 103084;
constexpr int EV_START_OVER_NO = 103085;
constexpr int EV_BOOK_START_OVER = 103086;
constexpr int EV_PROFILES_NAME_CHECK = 105031;  // the create button follows the typed name
constexpr int EV_PROFILES_BACK = 106281;
constexpr int EV_QUIT_ASK = 106531;
constexpr int EV_QUIT_YES = 106535;
constexpr int EV_QUIT_NO = 106536;
constexpr int EV_AFTER_ENDING_BACK = 522022;
constexpr int EV_NEW_PLAYER_CREATE = 5220174;
constexpr int EV_BOOK_ENDING = 700001;

// ---- inventory: the select event of the matchbox (item 40), answered by the first level ----
constexpr int EV_MATCHBOX_SELECTED = 104142;

// ---- sounds of buttons and keys ----
constexpr int SOUND_BUTTON_CLICK = 500;
constexpr int SOUND_BUTTON_OPEN = 501;
constexpr int SOUND_KEY_FIRST = 502;  // the keys cycle through 502, 503, 504
constexpr int SOUND_KEY_COUNT = 3;

// ---- the flows' own events (posted, chained as finish events or sent to itself) ----
// Players and the first player.
constexpr int EV_PROFILES_REFRESH = 103016;
constexpr int EV_PROFILES_NAME_RECHECK = 106017;
constexpr int EV_PROFILES_CLOSED = 103061;
constexpr int EV_PROFILE_SELECTED = 103020;
constexpr int EV_PROFILES_CLOSED_FOR_DELETE = 106270;
constexpr int EV_DELETE_PLAYER_ASK = 106271;
constexpr int EV_DELETE_PLAYER_CLOSED = 106273;
constexpr int EV_BOOK_REOPEN = 106284;
constexpr int EV_NEW_PLAYER_OPEN = 106514;
constexpr int EV_NEW_PLAYER_NAME_CHECK = 5220171;
constexpr int EV_NEW_PLAYER_CLOSE = 106517;
constexpr int EV_NEW_PLAYER_CLOSED = 106518;
// Game type.
constexpr int EV_GAME_TYPE_OPEN = 106282;
constexpr int EV_GAME_TYPE_GREETING = 104303;
constexpr int EV_GAME_TYPE_CHOSEN = 103077;
constexpr int EV_GAME_TYPE_CLOSED = 103069;
constexpr int EV_BOOK_TIME_FADED = 106290;
constexpr int EV_BOOK_HIDDEN_FOR_TYPE = 106289;
constexpr int EV_BOOK_HIDDEN = 106280;
constexpr int EV_BOOK_HIDE = 106279;
// The chapter book and play.
constexpr int EV_BOOK_REFRESH = 103073;
constexpr int EV_BOOK_TIME_REFRESH = 104219;
constexpr int EV_BOOK_SHOWN = 104186;  // finish of the book's opening fade; nothing handles it
constexpr int EV_BOOK_NEXT_FADED = 103075;
constexpr int EV_BOOK_BACK_FADED = 103074;
constexpr int EV_BOOK_PAGE_SHOW = 103081;
constexpr int EV_PLAY_FADE_DONE = 1030833;
constexpr int EV_START_OVER_CLOSED = 106288;
// Back to the menu.
constexpr int EV_RETURN_TO_MENU = 105064;
constexpr int EV_FRONT_FADER_HIDE = 104009;
constexpr int EV_MENU_FADE_IN_DONE = 105121;  // the front fader has cleared after Activate
// Shipyard.
constexpr int EV_SHIPYARD_QUIET_BACK = 105083;
constexpr int EV_SHIPYARD_GUIDED_CLOSED = 104166;  // 1 s after a guided visit; nothing handles it
// Ending, credits, quit.
constexpr int EV_ENDING_START = 106331;
constexpr int EV_ENDING_FADE_DONE = 106332;
constexpr int EV_EXTRO_ACTIVATE = 106334;
constexpr int EV_AFTER_ENDING_OPEN = 522021;
constexpr int EV_AFTER_ENDING_CLOSED = 522023;
constexpr int EV_CREDITS_FADE_DONE = 522024;
constexpr int EV_QUIT_CONFIRMED = 103009;
constexpr int EV_QUIT_NOW = 103010;
constexpr int EV_QUIT_CLOSED = 106537;
// Options.
constexpr int EV_MAIN_OPTIONS_CLOSED = 103059;
// The main screen's own animation.
constexpr int EV_MENU_CLOUDS_RESTART = 104180;
constexpr int EV_MENU_CLOUD1_WRAP = 104181;
constexpr int EV_MENU_CLOUD2_WRAP = 104182;
constexpr int EV_MENU_CLOUD3_WRAP = 104183;
constexpr int EV_MENU_SUN_TURN = 104184;
constexpr int EV_NAME_LABEL_SHOW = 700000;  // no component posts it
// The two eye-blink loops, five steps each: set alpha 0 and wait, fade in, hold, fade out, wait.
constexpr int EV_EYES_BLINK_FIRST = 522013;         // 522013-522017
constexpr int EV_CLOSED_EYES_BLINK_FIRST = 5220130;  // 5220130, 5220140, ..., 5220170
constexpr int EV_CLOSED_EYES_BLINK_STEP = 10;
constexpr int BLINK_STEP_COUNT = 5;

// ---- saved states ----
constexpr int CHAPTER_SAVED_CARTRIDGES = 104007;  // the cartridges when a chapter starts
constexpr int MAIN_MENU_SAVED_LAYOUT = 104008;

// ---- sounds ----
constexpr int SOUND_PAGE_TURN = 505;
constexpr int SOUND_MENU_MUSIC = 300110;
constexpr int SOUND_MENU_AMBIENCE = 300000;  // "ambience1": the menu music's second and third track
constexpr int MUSIC_PROFILE_MAIN_MENU = 101;

// ---- input ----
// While the main screen fades in, clicks reach only components with this tag (none has it).
constexpr int TAG_MENU_FADING_IN = 100000;

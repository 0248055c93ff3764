#pragma once
// Ids of the in-level HUD: its cartridge, its menus and the events of the protocol between the
// levels, the chapter cartridges and the HUD. Ids the framework itself routes or handles stay in
// engine/framework/FrameworkIds.h (the clock pause and resume, the click-rate events, the panel
// menu); the cursor's own events are in game/play/CursorIds.h.
// Plain numbers of the HUD's own protocol (its buttons, finish events and the events it sends
// itself) carry a name here too, grouped by the concern that handles them.
#include "engine/framework/FrameworkIds.h"

constexpr int CART_UI = 104000;

// ---- menus built by the HUD ----
// MENU_HUD_PANEL (104001) is in FrameworkIds.h: the framework tests it.
constexpr int MENU_PAUSE = 104002;
constexpr int MENU_FADER = 104005;
constexpr int MENU_HUD_OPTIONS = 104015;
// Components of MENU_HUD_OPTIONS that the main menu also reads and sets (volumes, widescreen).
constexpr int HUD_OPTIONS_FULLSCREEN_BOX = 4;
constexpr int HUD_OPTIONS_SFX_SLIDER = 2;
constexpr int HUD_OPTIONS_MUSIC_SLIDER = 3;
constexpr int HUD_OPTIONS_AMBIENCE_SLIDER = 9;
constexpr int HUD_OPTIONS_WIDESCREEN_BOX = 11;
constexpr int HUD_OPTIONS_WIDESCREEN_LABEL = 12;
constexpr int MENU_STAGE_COMPLETE = 104018;
constexpr int MENU_TIME_OUT = 104025;
constexpr int MENU_HINT_SPOTLIGHT = 104048;
constexpr int MENU_ITEM_TOOLTIP = 104175;
constexpr int MENU_HUD_OVERLAY = 104179;
constexpr int MENU_SEARCH_MARK = 104348;
constexpr int MENU_SKIP_COST_DIALOG = 105090;
constexpr int MENU_SKIP_DIALOG = 1050900;
constexpr int MENU_TIP_WINDOW = 106442;
constexpr int MENU_CLICK_MARKER = 106480;
constexpr int MENU_TIP_BACKDROP = 106495;
// Built elsewhere, shown and hidden by the HUD: the input blockers (the main menu; MENU_BLOCK_FOUND
// is in FrameworkIds.h) and the final level's set-sail screen.
constexpr int MENU_BLOCK_HINT = 104236;
constexpr int MENU_BLOCK_ITEM = 105087;
constexpr int MENU_SET_SAIL = 106457;
// (protocol numbers of the menus' components that no HUD concern handles)
constexpr int EV_VOLUME_CHANGED = 105178;      // data: the slider; the main menu sets the volume
constexpr int EV_TOGGLE_WIDESCREEN = 106133;   // the main menu switches the mode
constexpr int EV_SKIP_BUTTON_HOVER = 888123;   // hover of the skip button 22222; nobody handles it
constexpr int EV_SKIP_LOCK_CLICK = 888160;     // click on the unavailable skip 222222; nobody handles it

// Tag of the scene components a held item can be used on (only they take clicks while one is held).
constexpr int TAG_ITEM_TARGET = 104147;

// ---- the HUD's clock and notices ----
constexpr int EV_HUD_TICK = 104436;          // every second, active or not
constexpr int EV_IDLE = 104206;              // 12 s without a click in an interactive level
constexpr int EV_PROGRESS_NOTICE = 104030;   // nobody handles it
constexpr int EV_ITEM_FLIGHT_NOTICE = 104099;  // each frame of a picked-up item's flight; nobody handles it
constexpr int SOUND_CLOCK_TICK = 515;        // the last ten seconds of the clock

// ---- level set-up, scene changes, fader, close-ups, tooltips, fast clicks ----
constexpr int EV_HUD_PANEL_SETUP = 105213;   // value <= 0: the inventory variant
constexpr int EV_HUD_MODE = 105088;          // 0 hidden-object, 1 puzzle, 2 second hub, 3 neither
constexpr int EV_STAGE_STARTED = 104220;     // value: the game index
constexpr int EV_BACK_BUTTON_ON = 104264;    // value: the travel-back tag (kept when negative)
constexpr int EV_BACK_BUTTON_OFF = 104265;
constexpr int EV_TRAVEL_BACK = 104243;
constexpr int EV_SCENE_CHANGE = 104245;
constexpr int EV_NAME_PLATE_FADE_OUT = 106319;
constexpr int EV_LEVEL_SHOWN = 104170;
constexpr int EV_LEVEL_FADE_DONE = 106246;
constexpr int EV_LEVEL_FADE_CLEARED = 106247;
constexpr int EV_FADER_HIDE = 104010;
constexpr int EV_LEVEL_INTERACTIVE = 104204;
constexpr int EV_LEVEL_INACTIVE = 104205;
constexpr int EV_CLICK_RATE_ON = 104195;
constexpr int EV_CLICK_RATE_OFF = 104196;
constexpr int EV_CLOSEUP_OPEN = 104260;      // value: the close-up's menu
// EV_CLOSEUP_CLOSE (104262) is with the hint events below.
constexpr int EV_LOCATION_HOVER = 104164;
constexpr int EV_EXIT_HOVER = 104314;
constexpr int EV_SET_PENALTY_TARGET = 106427;
constexpr int EV_SET_PENALTY_TIME = 106428;
// (protocol numbers of the set-up and penalty handlers)
constexpr int EV_NAME_PLATE_RESTORE = 106320;  // sent by EV_TASK_PANEL_CLEAR
// Finish of "clears the dim": hides the fader and posts EV_CLOCK_RESUME.
constexpr int EV_DIM_CLEARED = 104168;
constexpr int EV_FADER_FADED = 104029;         // finish of a fader fade that only hides it
constexpr int EV_CLOSEUP_FADED = 104263;       // data: the backdrop's animator
constexpr int EV_FAST_CLICK_CHECK = 104197;    // the penalty, once the gates hold
constexpr int EV_FAST_CLICK_WARNING = 104199;  // first fast clicking of a profile
constexpr int EV_PENALTY_DONE = 104234;        // the survivor time deduction has ended
constexpr int EV_PENALTY_NOTICE = 104267;      // nobody handles it
constexpr int SOUND_CLOSEUP_OPEN = 510;
constexpr int SOUND_PENALTY = 511;             // the survivor penalty
constexpr int SOUND_SCENE_CHANGE_EVEN = 517;   // scene changes alternate the two
constexpr int SOUND_SCENE_CHANGE_ODD = 518;

// ---- pause menu, options and help ----
constexpr int EV_BACK_TO_MAIN_MENU = 104006;
// (protocol numbers of the pause menu)
constexpr int EV_PAUSE_BUTTON = 104003;        // panel 3; Escape clicks it
constexpr int EV_PAUSE_SAVE_EXIT = 104004;
constexpr int EV_PAUSE_CONTINUE = 104011;      // also Escape while the pause menu is up
constexpr int EV_PAUSE_CLOSED = 104012;
constexpr int EV_PAUSE_TO_OPTIONS = 104013;    // finish of the close towards the options
constexpr int EV_PAUSE_OPTIONS = 104014;
constexpr int EV_OPTIONS_BACK = 104016;        // also Escape while the options are up
constexpr int EV_OPTIONS_CLOSED = 104017;
constexpr int EV_PAUSE_HELP = 106525;
constexpr int EV_PAUSE_TO_HELP = 106526;       // finish of the close towards the help
// Handled by the main menu (it sets the widescreen check box of either options dialog).
constexpr int EV_OPTIONS_OPENED = 106145;

// ---- tip window, tutorials, idle tip, click marker ----
constexpr int EV_SHOW_TIP = 106441;          // data: a cTipInfo, copied at once
constexpr int EV_TIP_CLOSED = 106444;
constexpr int EV_SHOW_IDLE_TIP = 104207;
constexpr int EV_TUTORIAL_CLOSED = 106548;
constexpr int EV_TUTORIAL_DONE_A = 106550;
constexpr int EV_TUTORIAL_DONE_B = 106551;
constexpr int EV_SHOW_CLICK_MARKER = 106472;
constexpr int EV_CLICK_MARKER_HIDDEN = 106476;
// (tutorial pages and protocol numbers of the tip window)
constexpr int EV_TIP_CLOSE = 106443;                 // close button 103 and Escape
constexpr int EV_TIP_BACKDROP_FADED = 106496;        // hides the backdrop
constexpr int EV_TIP_NEXT_PAGE = 106497;             // page button 201
constexpr int EV_TIP_NEXT_PAGE_CLOSED = 106498;
constexpr int EV_TIP_PREVIOUS_PAGE = 106501;         // page button 200
constexpr int EV_TIP_PREVIOUS_PAGE_CLOSED = 106502;
// The first level's tutorial pages; each waits while the tip window is open. Data and value are
// handed back unchanged when it waits.
constexpr int EV_TUTORIAL_PAGE_0 = 106539;
constexpr int EV_TUTORIAL_PAGE_1 = 106540;
constexpr int EV_TUTORIAL_PAGE_2 = 106541;
constexpr int EV_TUTORIAL_PAGE_3 = 106542;
constexpr int EV_TUTORIAL_PAGE_4 = 106543;
constexpr int EV_TUTORIAL_PAGE_5 = 1065430;
constexpr int EV_TUTORIAL_CHECKBOX = 106544;         // check box 202 of a tutorial page
// Close events of the tutorial pages (page 3 closes with EV_TUTORIAL_CLOSED).
constexpr int EV_TUTORIAL_PAGE_0_CLOSED = 106545;
constexpr int EV_TUTORIAL_PAGE_1_CLOSED = 106546;
constexpr int EV_TUTORIAL_PAGE_2_CLOSED = 106547;
constexpr int EV_TUTORIAL_PAGE_4_CLOSED = 106549;
constexpr int EV_TUTORIAL_PAGE_5_CLOSED = 1065490;
constexpr int EV_CLICK_MARKER_CONTINUE = 106477;     // a click anywhere on the marker
constexpr int SOUND_TIP_BUTTON = 500;                // page buttons, check box, marker click
constexpr int SOUND_HELP_PAGE = 501;                 // opening a help or tutorial page

// ---- task panel ----
constexpr int EV_TASK_TEXT = 104210;
constexpr int EV_TASK_COUNTER = 104211;
constexpr int EV_TASK_PANEL_CLEAR = 104212;
constexpr int EV_TASK_LIST_REFRESH = 104213;  // data: a cTaskRequest
constexpr int EV_TASK_LIST_CHECK = 104215;    // data: a cTaskRequest
constexpr int EV_TASK_ROW_FADE_IN = 104363;
constexpr int EV_TASK_ROW_FADE_RESTART = 104364;
// (protocol numbers of the task panel)
constexpr int EV_TASK_PLURAL_NAMES = 104214;   // data: a cTaskRequest; value 0 after a find, else a rebuild

// ---- found-object flights ----
constexpr int EV_OBJECT_FOUND = 104194;       // data: the component; value: tag, 1 or 2000
constexpr int EV_OBJECT_ARRIVED = 104117;     // to the level; the slot's layer is the object id
constexpr int EV_OBJECT_FOUND_DONE = 104237;  // from the level; data: the slot
constexpr int EV_NEXT_FOUND_SOUND = 106523;
// (protocol numbers of the flights)
constexpr int EV_FLIGHT_POP_BACK = 104113;    // the slot's steps; data: the slot's animator
constexpr int EV_FLIGHT_POP_AGAIN = 104114;
constexpr int EV_FLIGHT_TAKE_OFF = 104115;
constexpr int EV_FLIGHT_FADE = 104116;
constexpr int EV_FLIGHT_TICK = 104119;        // moves the trails, every 0.01 s
constexpr int EV_CHEST_OPEN = 104258;
constexpr int EV_CHEST_CLOSE = 104259;
constexpr int EV_FOUND_SUGGEST_RESTART = 105155;  // a find restarts the no-hints-left suggestion
// Value of EV_OBJECT_FOUND that plays SOUND_FOUND_SPECIAL and leaves EV_NEXT_FOUND_SOUND unused.
constexpr int FOUND_VALUE_SPECIAL = 2000;
constexpr int SOUND_FOUND = 519;
constexpr int SOUND_FOUND_OVERLAP = 523;      // while SOUND_FOUND still plays
constexpr int SOUND_FOUND_SPECIAL = 2000;
// MENU_HUD_OVERLAY: slot pictures 0-4, and per slot k these plus FLIGHT_COMPONENT_STEP x k.
constexpr int FLIGHT_SLOT_COUNT = 5;
constexpr int FLIGHT_BURST = 500000;
constexpr int FLIGHT_TRAIL = 500001;
constexpr int FLIGHT_FLASH = 500002;
constexpr int FLIGHT_COMPONENT_STEP = 100000;
constexpr int PANEL_CHEST = 1;                // MENU_HUD_PANEL frame animation

// ---- inventory bar and held items ----
// The cursor fades out while an item hangs at it.
constexpr int EV_ITEM_HELD = 104039;
constexpr int EV_ITEM_RETURNED = 104042;
constexpr int EV_ITEM_USED = 104043;
constexpr int EV_ITEM_USED_QUIET = 104317;
constexpr int EV_PICK_UP_ITEM = 104032;       // data: the scene component (its id is the item id)
constexpr int EV_TAKE_ITEM = 104038;
constexpr int EV_HOTSPOT_HOVER = 104146;
constexpr int EV_ITEM_TARGET_HOVER = 105032;
constexpr int EV_SET_HUD_POINT = 106483;      // data: the point (D3DXVECTOR2)
constexpr int EV_INVENTORY_OVERLAY_NEXT = 106553;
// (protocol numbers of the inventory bar)
constexpr int EV_ITEM_LANDED = 104033;          // finish of an item's flight into the slot
constexpr int EV_INVENTORY_NEXT = 104034;       // scroll button 13
constexpr int EV_INVENTORY_BACK = 104035;       // scroll button 12
constexpr int EV_SLOT_SLIDE_RIGHT = 104036;
constexpr int EV_SLOT_SLIDE_DONE = 104037;      // finish of a slide; only asked for as pending
constexpr int EV_SLOT_SLIDE_LEFT = 104040;
constexpr int EV_RETURN_UNHOLD = 104041;        // the held picture's shadow and sparks go
constexpr int EV_INVENTORY_REFRESH = 104047;    // scroll arrows and the name line
constexpr int EV_ITEM_FLY_TO_SLOT = 104096;
constexpr int EV_ITEM_PICTURE_NOTICE = 104098;  // nobody handles it
constexpr int EV_ITEM_SETTLED_NOTICE = 104100;  // nobody handles it
constexpr int EV_USED_ITEM_GONE = 104101;       // finish of a used item's shrink
constexpr int EV_USED_ITEM_SHRINK = 104102;
constexpr int EV_SLOT_DUST_BURST = 104103;
constexpr int EV_SLOT_DUST_AT = 104104;         // data: the point (D3DXVECTOR2)
constexpr int EV_USED_ITEM_SPARKS = 104105;
constexpr int EV_ITEM_FLY_BACK = 104176;        // a returned item flies back into the slot
constexpr int EV_SLOT_RESET = 104177;           // the slot shows the selected item
constexpr int EV_USED_ITEM_HIDE = 104318;
// An item's use event that means "fly into the slot when picked up" (0 means the same).
constexpr int ITEM_USE_FLY_TO_SLOT = 104145;
constexpr int ROUTE_ITEM_FLIGHT = 100;          // in g_routeLibrary
constexpr int SOUND_ITEM_PICK_UP = 506;         // also when the selected item is taken
constexpr int SOUND_ITEM_LANDED = 507;
constexpr int SOUND_INVENTORY_SCROLL = 512;

// ---- hints and bonus hints ----
constexpr int EV_HINT_REQUEST = 104187;       // data: the hint button or a task row
constexpr int EV_HINT_SHOW = 104049;          // data: the level's cHintTarget; value HINT_SEARCH_MARK or -1
constexpr int EV_CLOSEUP_CLOSE = 104262;      // data: the close button (component 2) of the close-up
constexpr int EV_HINT_TASK_ROW = 104441;      // value: parent id of the only object left, or -1 (the player picks)
constexpr int EV_HINT_ON_OBJECT = 104442;     // data: the cHiddenObject to point at
// Value of EV_HINT_SHOW: the point stands for an object that cannot be seen there, so the HUD also
// puts its search mark on it.
constexpr int HINT_SEARCH_MARK = 104347;
constexpr int EV_OBJECTS_LEFT = 104266;       // value: objects left to find
constexpr int EV_BONUS_HINT_FOUND = 104226;   // data: the spot; its layer is +-game
constexpr int EV_HINT_EFFECTS_OFF = 104235;
// (protocol numbers of the hints)
constexpr int EV_HINT_ROW_HOVER = 104446;      // data: a task row during the row choice
constexpr int EV_HINT_ROW_HOLD = 104447;       // data: a task row (also sent by EV_HINT_REQUEST)
constexpr int EV_HINT_ROW_CLICK = 104449;      // data: a task row; becomes EV_HINT_REQUEST
constexpr int EV_HINT_CHOICE_END = 104443;     // ends the row choice
constexpr int EV_HINT_CHOICE_FADED = 104448;   // finish of the row choice's backdrop fade-out
constexpr int EV_HINT_ZOOM = 104062;           // the spotlight window starts its zoom
constexpr int EV_HINT_WINDOW_UP = 104050;      // the spotlight window has faded in: hold it
constexpr int EV_HINT_WINDOW_HELD = 104051;    // the hold is over: fade the spotlight out
constexpr int EV_HINT_WINDOW_GONE = 104052;    // the spotlight has faded out
constexpr int EV_HINT_DRIFT = 105082;          // every 0.01 s while the spotlight follows its target
constexpr int EV_SEARCH_MARK_SHOW = 104349;    // data: the point of the mark
constexpr int EV_HINT_COUNT_REFRESH = 104190;  // the hint count text shows the chapter's hints
constexpr int EV_NO_HINT_HOVER = 888161;       // hover, hold or click of the no-hint picture
constexpr int EV_BONUS_HINT_COUNTED = 104229;  // the bonus hint's picture appears and the hint is added
constexpr int EV_BONUS_HINT_FADE = 104230;     // the bonus hint's picture goes
constexpr int EV_HINT_EFFECTS_RESET = 104231;  // sent by Activate: every hint effect stopped and hidden
constexpr int SOUND_HINT_SHOW = 508;
constexpr int SOUND_BONUS_HINT = 509;

// ---- puzzle skip ----
constexpr int EV_PUZZLE_SKIPPED = 105095;
constexpr int EV_SHOW_SKIP_TIP = 105099;
constexpr int EV_SKIP_BUTTON_REFRESH = 106249;  // value: the game index
// (protocol numbers of the skip)
constexpr int EV_SKIP_CLICKED = 105089;         // the skip button 22222
constexpr int EV_SKIP_NO = 105091;              // no button of either dialog, also Escape
constexpr int EV_SKIP_YES = 105092;
constexpr int EV_SKIP_DIALOG_CLOSED = 105093;   // finish of the dialog's close after no
constexpr int EV_SKIP_DONE = 105094;            // the dialog is gone: the level hears EV_PUZZLE_SKIPPED
constexpr int EV_SKIP_COST_TICK = 105096;       // value: the cost in minutes
constexpr int EV_SKIP_COUNTED = 105097;         // the clock run-down has ended (at once when free)
constexpr int EV_SKIP_CLOSE = 105098;
constexpr int EV_SKIP_LOCK_HOVER = 888150;      // hover and hold of the unavailable picture 222222

// ---- stage-completed, time-out and set-sail screens ----
constexpr int EV_STAGE_COMPLETE = 104019;       // value: the game
constexpr int EV_UPDATE_BOAT = 104020;
constexpr int EV_LEAVE_LEVEL = 104437;
constexpr int EV_FINAL_LEVEL_COMPLETE = 106452;
constexpr int EV_SET_SAIL = 106453;
constexpr int EV_OPEN_SHIPYARD = 104055;
constexpr int EV_SHIPYARD_FADE_DONE = 104054;
constexpr int EV_ENTER_SHIPYARD = 105013;
constexpr int EV_SHIPYARD_FROM_GAME = 106463;
// (protocol numbers of the end screens)
constexpr int EV_STAGE_SIGN_IN = 105009;      // the build-up steps of the three screens
constexpr int EV_STAGE_BUTTONS_IN = 105010;
constexpr int EV_STAGE_CLICKABLE = 105012;
constexpr int EV_STAGE_CONTINUE = 105016;     // data: the button; value: its tag
constexpr int EV_STAGE_CLOSED = 104452;
constexpr int EV_TIME_OUT = 104026;
constexpr int EV_TIME_OUT_SIGN_IN = 105061;
constexpr int EV_TIME_OUT_BUTTONS_IN = 105062;
constexpr int EV_TIME_OUT_CONTINUE = 104027;
constexpr int EV_TIME_OUT_CLOSED = 104028;
constexpr int EV_SET_SAIL_SIGN_IN = 106460;
constexpr int EV_SET_SAIL_BUTTONS_IN = 106461;
constexpr int EV_SET_SAIL_CLOSED = 106454;
// Value of EV_OPEN_SHIPYARD: straight to the shipyard, without the fade.
constexpr int SHIPYARD_DIRECT = 100;
constexpr int SOUND_SHIPYARD = 513;
constexpr int SOUND_END_SCREEN = 516;         // score channel
// Components shared by the three screens (MENU_STAGE_COMPLETE, MENU_TIME_OUT, MENU_SET_SAIL).
constexpr int END_BUTTON = 1;                 // update boat / continue / set sail
constexpr int END_CONTINUE = 111;             // stage: continue (tag 1); others: a sign piece
constexpr int END_CONTINUE_BIG = 1111;        // stage only: the first stage's continue
constexpr int END_GAMES_DONE_TEXT = 3;
constexpr int END_GAMES_TEXT = 4;
constexpr int END_ROPE_LEFT = 50;
constexpr int END_ROPE_RIGHT = 51;
constexpr int END_ROPE_TOP = 52;
constexpr int END_TOUCAN = 1234;
constexpr int END_SIGN = 112;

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

// Tag of the scene components a held item can be used on (only they take clicks while one is held).
constexpr int TAG_ITEM_TARGET = 104147;

// ---- the HUD's clock and notices ----
constexpr int EV_HUD_TICK = 104436;          // every second, active or not
constexpr int EV_IDLE = 104206;              // 12 s without a click in an interactive level
constexpr int EV_PROGRESS_NOTICE = 104030;   // nobody handles it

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

// ---- pause menu, options and help ----
constexpr int EV_BACK_TO_MAIN_MENU = 104006;
// (protocol numbers of the pause menu)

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

// ---- task panel ----
constexpr int EV_TASK_TEXT = 104210;
constexpr int EV_TASK_COUNTER = 104211;
constexpr int EV_TASK_PANEL_CLEAR = 104212;
constexpr int EV_TASK_LIST_REFRESH = 104213;  // data: a cTaskRequest
constexpr int EV_TASK_LIST_CHECK = 104215;    // data: a cTaskRequest
constexpr int EV_TASK_ROW_FADE_IN = 104363;
constexpr int EV_TASK_ROW_FADE_RESTART = 104364;
// (protocol numbers of the task panel)

// ---- found-object flights ----
constexpr int EV_OBJECT_FOUND = 104194;       // data: the component; value: tag, 1 or 2000
constexpr int EV_OBJECT_ARRIVED = 104117;     // to the level; the slot's layer is the object id
constexpr int EV_OBJECT_FOUND_DONE = 104237;  // from the level; data: the slot
constexpr int EV_NEXT_FOUND_SOUND = 106523;
// (protocol numbers of the flights)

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
constexpr int EV_SET_HUD_POINT = 106483;
constexpr int EV_INVENTORY_OVERLAY_NEXT = 106553;
// (protocol numbers of the inventory bar)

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

// ---- puzzle skip ----
constexpr int EV_PUZZLE_SKIPPED = 105095;
constexpr int EV_SHOW_SKIP_TIP = 105099;
constexpr int EV_SKIP_BUTTON_REFRESH = 106249;  // value: the game index
// (protocol numbers of the skip)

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

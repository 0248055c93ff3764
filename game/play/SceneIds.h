#pragma once
// Ids that pass between a chapter cartridge and its scenes, and the ids, values and sounds the chapter
// kit itself uses for every scene. The HUD's protocol is in game/hud/HudIds.h, the hint modes in
// PlayIds.h, the cursor's events in CursorIds.h; each chapter's own cartridges, switch events and
// travel-back tags live in its ChapterNIds.h.
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"

// ---- scene flow ----
// Finish event of the chapter cartridge's fade-in: the new scene is on screen.
constexpr int EV_LEVEL_ENTERED = 106243;
// value: the task-panel variant (TASK_PANEL_...). Scenes mostly send it to their own OnEvent.
constexpr int EV_TASK_PANEL_BUILD = 106244;
// value 1: the second phase is set up after the first; 0: set up on entry. Own call only.
constexpr int EV_LEVEL_REFRESH = 105068;
// A first hub turns to its hub mode; value 0 hides the hub layers at once, 1 fades them out.
constexpr int EV_HUB_LAYERS = 106172;
// Default click event of every hidden object; data: the component, value: its tag.
constexpr int EV_OBJECT_CLICKED = 105085;
// Click of a scene's item target where a held item opens a close-up (the item stays in the hand).
constexpr int EV_ITEM_TARGET_CLICK = 6679988;

// ---- dialogs ----
// A scene's story dialog: the tip is shown and input is locked for a second.
constexpr int EV_STORY_DIALOG_OPEN = 5556666;
constexpr int EV_STORY_DIALOG_CLOSED = 5556667;

// ---- chapter 5's island map, which holds back the completion of the chapter's scenes ----
constexpr int EV_ISLAND_MAP_OPEN = 106386;    // value: the map location of the found piece
constexpr int EV_ISLAND_MAP_CLOSED = 106394;  // value 0 when the scene sends it to itself

// ---- story slideshows ----
constexpr int MENU_STORY = 105001;
constexpr int EV_SKIP_STORY = 106020;  // the skip button of MENU_STORY
// Components of every slideshow menu (pictures are 0 upward, captions 200 upward).
constexpr int STORY_BAR_TOP = 100;
constexpr int STORY_BAR_BOTTOM = 101;
constexpr int STORY_ROPE_TOP = 110;
constexpr int STORY_ROPE_BOTTOM = 111;
constexpr int STORY_COVER = 1000;
constexpr int STORY_SKIP_BUTTON = 1001;
constexpr int FONT_STORY_TITLE = 103054;    // the first caption, on the upper line
constexpr int FONT_STORY_CAPTION = 103053;  // the others, on the lower line

// ---- task panel variants (value of EV_TASK_PANEL_BUILD) ----
constexpr int TASK_PANEL_FIRST = 0;         // the first text (and counter where the scene counts)
constexpr int TASK_PANEL_TEXT_COUNTER = 10;
constexpr int TASK_PANEL_COUNTER = 11;
constexpr int TASK_PANEL_LIST = 20;
constexpr int TASK_PANEL_LIST_CHECK = 21;
constexpr int TASK_PANEL_LIST_HIDE = 22;
constexpr int TASK_PANEL_SECOND_TEXT = 30;
constexpr int TASK_PANEL_SECOND_TEXT_HIDE = 31;
constexpr int TASK_PANEL_THIRD_TEXT = 32;
constexpr int FONT_TASK = 103051;

// ---- music profiles and sounds every chapter shares ----
constexpr int MUSIC_PROFILE_LEVEL = 102;
constexpr int MUSIC_PROFILE_SECOND_HUB = 103;
constexpr int MUSIC_PROFILE_STORY = 105;
constexpr int MUSIC_PROFILE_STORY_SKIPPED = 107;  // its fade-out is the short one
constexpr int SOUND_STORY_MUSIC = 300111;
// The chapters' ambience loops; every chapter cartridge unloads the whole range when it goes.
constexpr int SOUND_AMBIENCE_FIRST = 300003;
constexpr int SOUND_AMBIENCE_LAST = 300015;

// ---- scene conventions ----
// Level-local ids start here; they mean other things in the next scene.
constexpr int SCENE_LOCAL_ID_FIRST = 500000;
// Bonus-hint spots lie on layer -game; game 0 uses this one (the HUD files |layer| >= 100 under 0).
constexpr int BONUS_SPOT_LAYER_GAME0 = -100;
// The pause button of MENU_HUD_PANEL: a puzzle disables only it while a piece is carried.
constexpr int HUD_PAUSE_BUTTON = 3;
// Hidden-object groups the kit itself draws from: the named list and the counted first phase.
constexpr int GROUP_LIST = 0;
constexpr int GROUP_COUNTED = 1;

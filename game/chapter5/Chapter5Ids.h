#pragma once
// Ids of chapter 5: its scenes' cartridges and menus, the switch events between them, the travel-back
// values, and what each scene adds of its own in its section below. The chapter cartridge's own id,
// CART_CHAPTER5, is the front end's (FrontendIds.h); the ids every chapter shares are in
// game/play/SceneIds.h.
#include "game/frontend/FrontendIds.h"
#include "game/play/SceneIds.h"

// ---- scenes: cartridge ids (the chapter registers one at a time) ----
constexpr int CART_CHAPTER5_GAME1 = 106375;  // hub with the dark well
constexpr int CART_CHAPTER5_GAME2 = 106401;  // watermelon-and-nail level
constexpr int CART_CHAPTER5_GAME3 = 106406;  // night level (spot the difference)
constexpr int CART_CHAPTER5_GAME4 = 106423;  // coal-shading level
constexpr int CART_CHAPTER5_GAME5 = 106430;  // picture-guessing game
constexpr int CART_CHAPTER5_GAME6 = 106435;  // search rounds
constexpr int CART_CHAPTER5_ISS = 106385;    // interlude hub (collect ten)

// ---- the chapter's (c) and its scenes' (g) indexes: game record, stage value, archive digits ----
constexpr int CHAPTER5_INDEX = 4;
constexpr int CHAPTER5_GAME1_INDEX = 0;  // hub
constexpr int CHAPTER5_GAME2_INDEX = 1;  // watermelon-and-nail level
constexpr int CHAPTER5_GAME3_INDEX = 2;  // night level
constexpr int CHAPTER5_GAME4_INDEX = 3;  // coal-shading level
constexpr int CHAPTER5_GAME5_INDEX = 4;  // picture-guessing game
constexpr int CHAPTER5_GAME6_INDEX = 5;  // search rounds
// The interlude hub's record (game 6 of the chapter): bit 0 of its sprogress is set once its
// collection is complete, and the switch to it then leaves the click rate off.
constexpr int CHAPTER5_ISS_INDEX = 6;
constexpr int CHAPTER5_ISS_DONE_BIT = 0;

// ---- the chapter's switches (the hotspots' events), exits and travel-back values ----
constexpr int EV_CHAPTER5_START = 106374;      // enters the hub
constexpr int EV_CH5_TO_GAME2 = 106402;        // hub hotspots
constexpr int EV_CH5_TO_ISS = 106378;
constexpr int EV_CH5_TO_GAME6 = 106436;
constexpr int EV_CH5_TO_GAME3 = 106407;        // interlude hub hotspots
constexpr int EV_CH5_TO_GAME4 = 106424;
constexpr int EV_CH5_TO_GAME5 = 106431;
constexpr int EV_CHAPTER5_TO_HUB = 106376;     // a level's exit back to the hub
constexpr int EV_CHAPTER5_TO_ISS = 106379;     // a level's exit back to the interlude hub
constexpr int TAG_CHAPTER5_BACK_HUB = 106381;  // levels 2 and 6, the interlude hub
constexpr int TAG_CHAPTER5_BACK_ISS = 106377;  // levels 3, 4, 5

// The island map: a scene posts EV_ISLAND_MAP_OPEN (SceneIds.h) with its game index when its map
// piece is found; the cartridge shows the map, then posts EV_ISLAND_MAP_HIDDEN and
// EV_ISLAND_MAP_CLOSED (SceneIds.h).
constexpr int EV_ISLAND_MAP_HIDDEN = 106439;

// ---- the cartridge (cChapter5Cartridge) and its island map: the rest of their ids ----
constexpr int EV_CHAPTER5_STORY_END = 5015;  // the story's end step: the cover fades in

// The fade finish (X+1) and the next update's switch (X+2) of each hotspot's switch (X). The
// interlude hub's fade finish is EV_CHAPTER5_TO_ISS, so a level that leaves with it goes straight to
// the switch.
constexpr int EV_CHAPTER5_GAME2_FADED = 106403;
constexpr int EV_CHAPTER5_ENTER_GAME2 = 106404;
constexpr int EV_CHAPTER5_ENTER_ISS = 106380;
constexpr int EV_CHAPTER5_GAME6_FADED = 106437;
constexpr int EV_CHAPTER5_ENTER_GAME6 = 106438;
constexpr int EV_CHAPTER5_GAME3_FADED = 106408;
constexpr int EV_CHAPTER5_ENTER_GAME3 = 106409;
constexpr int EV_CHAPTER5_GAME4_FADED = 106425;
constexpr int EV_CHAPTER5_ENTER_GAME4 = 106426;
constexpr int EV_CHAPTER5_GAME5_FADED = 106432;
constexpr int EV_CHAPTER5_ENTER_GAME5 = 106433;

// The ambience loops the chapter loads for its scenes ("data/sounds/environments/ambience9, 10, 13,
// 7, 6 and 16"); the scenes play them.
constexpr int SOUND_CHAPTER5_AMBIENCE9 = 300008;
constexpr int SOUND_CHAPTER5_AMBIENCE10 = 300009;
constexpr int SOUND_CHAPTER5_AMBIENCE13 = 300012;
constexpr int SOUND_CHAPTER5_AMBIENCE7 = 300006;
constexpr int SOUND_CHAPTER5_AMBIENCE6 = 300005;
constexpr int SOUND_CHAPTER5_AMBIENCE16 = 300015;

// The island map: its menu, the steps of one showing (the map's own ids are level-local: a scene
// may use the same numbers), the layout saved while it shows, its sounds and components.
constexpr int MENU_ISLAND_MAP = 500000;
constexpr int EV_ISLAND_MAP_DARK = 106387;       // the fade to black before the map is over
constexpr int EV_ISLAND_MAP_TAKEN_DOWN = 106389;  // the fade to black after the click is over
constexpr int EV_ISLAND_MAP_BACK = 106390;       // the fade back into the level is over
constexpr int EV_ISLAND_MAP_CLICKED = 106393;
constexpr int EV_ISLAND_MAP_SHOWN = 500001;
constexpr int EV_ISLAND_MAP_REVEAL = 500002;
constexpr int EV_ISLAND_MAP_CLICKABLE = 500003;
constexpr int EV_ISLAND_MAP_POINTER = 500005;     // the pointer over or held on the map
constexpr int ISLAND_MAP_LAYOUT = 500006;
constexpr int SOUND_ISLAND_MAP_FOUND = 5001;
constexpr int SOUND_ISLAND_MAP_CLICK = 50010;
constexpr int ISLAND_MAP_LOCATIONS = 6;           // location n is the chapter's game n
constexpr int ISLAND_MAP_GLOW = 1000;             // a piece's glow copy is the piece's id + this
constexpr int ISLAND_MAP_HOTSPOT = 701;
constexpr int ISLAND_MAP_POINTER_SPARKLE = 9999;
constexpr int ISLAND_MAP_HINT_PICTURE = 3333;
constexpr int ISLAND_MAP_HINT_TEXT = 3334;
// Bit 16 of a location's sprogress (chapter 5, game = location): the map was shown for it.
constexpr int ISLAND_MAP_VISITED_BIT = 0x10000;

// ---- hub (cChapter5Game1) and its dark well ----
constexpr int MENU_CHAPTER5_GAME1 = 106383;
constexpr int MENU_CHAPTER5_WELL = 600000;          // the well's close-up (tag of the well entry)
constexpr int EV_WELL_BACKDROP_HOLD = 600001;       // nothing answers it
constexpr int EV_WELL_DOWN_HOVER = 600003;
constexpr int EV_WELL_UP_HOVER = 600004;
constexpr int EV_WELL_UP_HOLD = 600005;
constexpr int EV_WELL_DOWN_HOLD = 600006;
constexpr int EV_WELL_UP_CLICK = 600007;
constexpr int EV_WELL_DOWN_CLICK = 600008;
constexpr int EV_WELL_DESCENT_BRAKE = 600009;
constexpr int EV_WELL_ASCENT_BRAKE = 600010;
constexpr int EV_WELL_ROPE_CLICK = 600011;          // the plain rope, an item target
constexpr int EV_WELL_LIT = 600012;                 // the candle's cross-fade is over
constexpr int EV_WELL_BONUS_HINT = 600014;
constexpr int SOUND_CHAPTER5_WELL_ROPE = 5000;
constexpr int SOUND_CHAPTER5_WELL_CANDLE = 50000;
constexpr int SOUND_CHAPTER5_WELL_AMBIENCE = 300016;     // from data/pak/environments.pak

// ---- watermelon-and-nail level (cChapter5Game2) ----
constexpr int MENU_CHAPTER5_GAME2 = 106400;
constexpr int ITEM_CHAPTER5_SLICE = 300;  // item ids equal the components they come from
constexpr int ITEM_CHAPTER5_NAIL = 301;
constexpr int SOUND_GARDEN_BEES = 5002;
constexpr int SOUND_GARDEN_CROW0 = 50020;
constexpr int SOUND_GARDEN_CROW1 = 50021;
constexpr int SOUND_GARDEN_SLICE = 50022;
constexpr int SOUND_GARDEN_NAIL = 50023;
constexpr int SOUND_GARDEN_MUSIC = 300106;
constexpr int SOUND_GARDEN_AMBIENCE = 300006;
// The level's own events.
constexpr int EV_GARDEN_BEE_MOVED = 650001;        // data: the bee's animator
constexpr int EV_GARDEN_SWARM_HOVER = 650005;
constexpr int EV_GARDEN_STOP_FOLLOWING = 650007;
constexpr int EV_GARDEN_FLY_HOME = 650008;
constexpr int EV_GARDEN_BEES_UPRIGHT = 650009;
constexpr int EV_GARDEN_HOME_REACHED = 650010;
constexpr int EV_GARDEN_SLICE_SPOT_CLICK = 650014;
constexpr int EV_GARDEN_FLY_TO_SLICE = 650015;     // value < 0: straight onto the slice
constexpr int EV_GARDEN_SLICE_REACHED = 650016;
constexpr int EV_GARDEN_HIVE_CLICK = 650019;
constexpr int EV_GARDEN_HOLE_SHOWN = 650020;
constexpr int EV_GARDEN_HONEY_SHOWN = 650021;
constexpr int EV_GARDEN_SWARM_CLICK = 650022;
constexpr int EV_GARDEN_HIVE_HOVER = 650023;
constexpr int EV_GARDEN_SLICE_SPOT_HOVER = 650024;
constexpr int EV_GARDEN_CROW = 6500025;

// ---- night level (cChapter5Game3) ----
constexpr int MENU_CHAPTER5_GAME3 = 106405;
constexpr int SOUND_CHAPTER5_NIGHT_AMBIENCE = 300015;
// The shooting stars: pair n (0 to 3) starts its flight on FIRST + 2n and ends it on FIRST + 2n + 1;
// Unload cancels FIRST to LAST.
constexpr int EV_CHAPTER5_GAME3_STAR_FIRST = 650000;
constexpr int EV_CHAPTER5_GAME3_STAR_LAST = 650009;

// ---- coal-shading level (cChapter5Game4) and its shading puzzle ----
constexpr int MENU_CHAPTER5_GAME4 = 106422;
constexpr int MENU_SHADING_CLOSEUP = 625000;  // the sheet of paper over the hidden map
constexpr int SOUND_SHADE = 5005;             // rubbing the coal over the paper
constexpr int SOUND_SHADE_COMPLETE = 50050;   // the map shows
// The shading's own events (they reach only this scene).
constexpr int EV_SHADE_STROKE = 625001;      // a stroke at the pointer
constexpr int EV_SHADE_HOLD = 625002;        // the button held on the map: a stroke next update
constexpr int EV_SHADE_PRESS = 625003;       // the button pressed on the map: the stroke starts here
constexpr int EV_SHADE_PAPER_CLICK = 626004; // the paper clicked (a tip without the coal)
constexpr int EV_SHADE_DONE = 626006;
constexpr int EV_SHADE_MAP_DELAY = 626007;   // 2 s after done
constexpr int EV_SHADE_MAP_OPEN = 626008;
constexpr int EV_SHADE_PAPER_OFF = 626010;   // the first stroke ends the paper's tip
constexpr int EV_SHADE_SOUND_STOP = 626011;

// ---- picture-guessing game (cChapter5Game5) ----
constexpr int MENU_CHAPTER5_GAME5 = 106429;
// Its own events: the eyes' blink loop (five steps), a brush stroke (the pictures' click), the
// survivor tutorial tip, the right answer's sequence, the map's opening, the reveal button's accept,
// the OK button, the answer text's colour back, the star's twinkle, the reveal button, and the end of
// a penalty chain cut short by a right answer.
constexpr int EV_GUESS_EYES_FIRST = 669013;  // 669013-669017
constexpr int EV_GUESS_STROKE = 669020;
constexpr int EV_GUESS_TUTORIAL_TIP = 669021;
constexpr int EV_GUESS_ACCEPTED = 669022;
constexpr int EV_GUESS_REVEAL = 669023;
constexpr int EV_GUESS_SPARKS_OFF = 669025;
constexpr int EV_GUESS_OVERLAY_FADED = 669026;
constexpr int EV_GUESS_NEXT = 669027;
constexpr int EV_GUESS_OPEN_MAP = 669028;
constexpr int EV_GUESS_ACCEPT_SHOWN = 669029;
constexpr int EV_GUESS_OK = 669030;
constexpr int EV_GUESS_TEXT_COLOUR = 669031;
constexpr int EV_GUESS_STAR = 669040;
constexpr int EV_GUESS_STAR_DONE = 669041;
constexpr int EV_GUESS_SHOW_ANSWER = 669045;
constexpr int EV_GUESS_SHAKE = 105140;
constexpr int EV_GUESS_SHAKE_TICK = 105141;
constexpr int EV_GUESS_SHAKE_DONE = 105142;
constexpr int EV_GUESS_PENALTY_END = 77870707;
constexpr int SOUND_GUESS_STROKE = 5006;
constexpr int SOUND_GUESS_STROKE_THIRD = 50060;
constexpr int SOUND_GUESS_RIGHT = 5007;
constexpr int SOUND_GUESS_BUTTON_FIRST = 502;  // 502-504, one at random
constexpr int SOUND_CHAPTER5_AMBIENCE_GUESS = 300009;

// ---- search rounds (cChapter5Game6) ----
constexpr int MENU_CHAPTER5_GAME6 = 106434;
constexpr int MENU_ROUND_CARD = 677900;      // the round's title slides over the scene
constexpr int MENU_ROUNDS_CLOSEUP = 771004;  // a missed object pointed out in the dark
// Its own events: the round card in, the object shown, the card out, the start click and the pointer
// over the start area, the miss's close-up and its pulse, the close-up's picture and backdrop faded,
// the map of the last round, the flash after a right click, a click in the play area and the miss
// it may be. The eyes and the spider climb are loops of their own (scene-local: the picture-guessing
// game's eyes use the same numbers).
constexpr int EV_ROUNDS_CARD_IN = 677901;
constexpr int EV_ROUNDS_OBJECT_SHOWN = 677902;
constexpr int EV_ROUNDS_CARD_OUT = 677903;
constexpr int EV_ROUNDS_START = 677907;
constexpr int EV_ROUNDS_START_HOVER = 677908;
constexpr int EV_ROUNDS_CLOSEUP = 677909;
constexpr int EV_ROUNDS_PULSE = 677910;
constexpr int EV_ROUNDS_PULSE_BACK = 677911;
constexpr int EV_ROUNDS_CLOSEUP_FADED = 771000;
constexpr int EV_ROUNDS_BACKDROP_FADED = 771002;
constexpr int EV_ROUNDS_MAP_FOUND = 771005;
constexpr int EV_ROUNDS_FLASH_ON = 6779090;
constexpr int EV_ROUNDS_FLASH_OFF = 6779100;
constexpr int EV_ROUNDS_PLAY_CLICK = 6779160;
constexpr int EV_ROUNDS_MISS = 6779161;
constexpr int EV_ROUNDS_EYES_FIRST = 669013;    // 669013-669017
constexpr int EV_ROUNDS_SPIDER_FIRST = 5200021;  // climb, wait, down, wait
constexpr int SOUND_ROUNDS_RIGHT = 5003;
constexpr int SOUND_ROUNDS_MISS = 5004;

// ---- interlude hub (cChapter5ISS) ----
constexpr int MENU_CHAPTER5_ISS = 106384;
constexpr int CHAPTER5_ISS_STAGE = 62;            // its stage value
constexpr int SOUND_CHAPTER5_ISS_COLLECT = 5008;  // "data/chapter5/iss/click.ogg"
// A collectable clicked (data: the component), its fade to start (data: the component), its fade
// over (data: the animator). Level-local: the well's events share the numbers.
constexpr int EV_CHAPTER5_ISS_COLLECT = 600000;
constexpr int EV_CHAPTER5_ISS_COLLECT_FADE = 600001;
constexpr int EV_CHAPTER5_ISS_COLLECT_FADED = 600002;
// The tag of the exit to level 5: past the chapter's games, so hovering it names no scene.
constexpr int TAG_CHAPTER5_ISS_GAME5_EXIT = 42;

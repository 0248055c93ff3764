#pragma once
// Ids of chapter 1: its scenes' cartridges and menus, the switch events between them, the travel-back
// values, and what each scene adds of its own below its section. The chapter cartridge's own id,
// CART_CHAPTER1, is the front end's (FrontendIds.h); the ids every chapter shares are in
// game/play/SceneIds.h.
#include "game/frontend/FrontendIds.h"
#include "game/play/SceneIds.h"

// ---- scenes: cartridge ids (the chapter registers one at a time) ----
constexpr int CART_CHAPTER1_GAME1 = 104076;  // deck hub
constexpr int CART_CHAPTER1_GAME2 = 104242;  // galley
constexpr int CART_CHAPTER1_GAME3 = 104271;  // hold
constexpr int CART_CHAPTER1_GAME4 = 104305;  // cabin door
constexpr int CART_CHAPTER1_GAME5 = 104356;  // word lock
constexpr int CART_CHAPTER1_GAME6 = 104396;  // jigsaw
constexpr int CART_CHAPTER1_ISS = 104353;    // cabin hub

// ---- scenes: their menus (scene menu first, then its close-ups) ----
constexpr int MENU_CHAPTER1_GAME1 = 104077;
constexpr int MENU_CHAPTER1_GAME2 = 104239;
constexpr int MENU_CHAPTER1_GAME2_CLOSEUP = 104261;
constexpr int MENU_CHAPTER1_GAME3 = 104272;
constexpr int MENU_CHAPTER1_GAME3_CLOSEUP = 104287;
constexpr int MENU_CHAPTER1_GAME4 = 104307;
constexpr int MENU_CHAPTER1_GAME4_CLOSEUP1 = 104329;
constexpr int MENU_CHAPTER1_GAME4_CLOSEUP2 = 104334;
constexpr int MENU_CHAPTER1_GAME4_CLOSEUP3 = 104337;
constexpr int MENU_CHAPTER1_GAME4_CLOSEUP4 = 104327;
constexpr int MENU_CHAPTER1_GAME5 = 104357;
constexpr int MENU_CHAPTER1_GAME6 = 104397;
constexpr int MENU_CHAPTER1_ISS = 104350;

// ---- the chapter's (c) and its scenes' (g) indexes: game record, stage value, archive digits ----
constexpr int CHAPTER1_INDEX = 0;
constexpr int CHAPTER1_GAME1_INDEX = 0;
constexpr int CHAPTER1_GAME2_INDEX = 1;
constexpr int CHAPTER1_GAME3_INDEX = 2;
constexpr int CHAPTER1_GAME4_INDEX = 3;
constexpr int CHAPTER1_GAME5_INDEX = 4;
constexpr int CHAPTER1_GAME6_INDEX = 5;
constexpr int CHAPTER1_ISS_STAGE = 6;  // the cabin hub keeps no record; its stage value

// ---- the chapter's start: the story's end (also the book's end step on the deck) ----
constexpr int EV_CHAPTER1_START = 104072;      // enters the deck hub
constexpr int EV_CHAPTER1_STORY_END = 5027;    // the story's end step: the cover fades in

// ---- scene switches: a hotspot's event (GO), its fade's finish (FADED), the next update (ENTER) ----
constexpr int EV_CHAPTER1_GO_GAME2 = 104240;
constexpr int EV_CHAPTER1_GAME2_FADED = 104241;
constexpr int EV_CHAPTER1_ENTER_GAME2 = 1042412;
constexpr int EV_CHAPTER1_GO_GAME3 = 104269;
constexpr int EV_CHAPTER1_GAME3_FADED = 104270;
constexpr int EV_CHAPTER1_ENTER_GAME3 = 1042702;
constexpr int EV_CHAPTER1_GO_GAME4 = 104304;
constexpr int EV_CHAPTER1_GAME4_FADED = 104306;
constexpr int EV_CHAPTER1_ENTER_GAME4 = 1043066;
constexpr int EV_CHAPTER1_GO_ISS = 104351;
constexpr int EV_CHAPTER1_ISS_FADED = 104352;
constexpr int EV_CHAPTER1_ENTER_ISS = 1043522;
// The puzzles' fade finish comes back with value 1 in the next update and then enters.
constexpr int EV_CHAPTER1_GO_GAME5 = 104354;
constexpr int EV_CHAPTER1_GAME5_FADED = 104355;
constexpr int EV_CHAPTER1_GO_GAME6 = 104394;
constexpr int EV_CHAPTER1_GAME6_FADED = 104395;
constexpr int CHAPTER1_PUZZLE_ENTER_VALUE = 1;

// ---- exits: the finish event of a scene's leave fade (or of the travel-back fade) ----
constexpr int EV_CHAPTER1_TO_GAME1 = 104313;     // back to the deck hub
constexpr int EV_CHAPTER1_ENTER_GAME1 = 104244;  // its next-update follow-up
constexpr int EV_CHAPTER1_TO_ISS = 104361;       // back to the cabin hub (then as EV_CHAPTER1_ISS_FADED)

// ---- travel-back values (EV_BACK_BUTTON_ON): the hub the button returns to ----
constexpr int TAG_CHAPTER1_BACK_GAME1 = 104359;  // so does any value below 1
constexpr int TAG_CHAPTER1_BACK_ISS = 104360;

// ---- sounds ----
constexpr int SOUND_CHAPTER1_AMBIENCE_DECK = 300003;   // the deck hub
constexpr int SOUND_CHAPTER1_AMBIENCE_BELOW = 300013;  // below deck: hold, cabin door, word lock

// ---- word lock (cChapter1Game5): its events, sounds and scene-local ids ----
constexpr int EV_WORDLOCK_TILE_CLICK = 104365;    // data: the tile; value: its tag
constexpr int EV_WORDLOCK_RETURN = 104366;        // the lifted tile flies home
constexpr int EV_WORDLOCK_BOB_UP_DONE = 104367;   // a lift or an upward bob ended
constexpr int EV_WORDLOCK_HOME = 104368;          // a tile arrived home
constexpr int EV_WORDLOCK_MARKS_ON = 104369;      // free-slot marks
constexpr int EV_WORDLOCK_MARKS_OFF = 104370;
constexpr int EV_WORDLOCK_SLOT_CLICK = 104371;    // data: hotspot 110 + slot
constexpr int EV_WORDLOCK_ARRIVED = 104372;       // a tile reached its slot
constexpr int EV_WORDLOCK_TAKE_OUT = 104373;
constexpr int EV_WORDLOCK_SOLVED = 104374;
constexpr int EV_WORDLOCK_RESTORE = 104377;       // data: pointer to the tile id; value: the slot
constexpr int EV_WORDLOCK_PRESS = 104378;
constexpr int EV_WORDLOCK_PRESSED = 104379;
constexpr int EV_WORDLOCK_SLOT_HOVER = 104380;
constexpr int EV_WORDLOCK_SLOT_HOLD = 104381;
constexpr int EV_WORDLOCK_RISEN = 104382;         // a tile has risen out of its slot
constexpr int EV_WORDLOCK_TILE_HOVER = 104383;
constexpr int EV_WORDLOCK_FLIGHT_TICK = 104384;
constexpr int EV_WORDLOCK_COMPASS_CLICK = 104385;
constexpr int EV_WORDLOCK_BOB_DOWN_DONE = 104387;
constexpr int EV_WORDLOCK_LIFT_TICK = 104388;
constexpr int EV_WORDLOCK_DOOR = 104389;          // value -1 after the solve, 1 entering a solved lock
constexpr int EV_WORDLOCK_LETTER_RISE = 104390;   // data: the tile's record
constexpr int EV_WORDLOCK_DUST = 104392;          // value: the slot
constexpr int EV_WORDLOCK_TO_FRONT = 104393;      // data: the tile
constexpr int EV_WORDLOCK_GIVEN_HELD = SCENE_LOCAL_ID_FIRST;      // the given slot held: its tip
constexpr int EV_WORDLOCK_PIECE_TEST = SCENE_LOCAL_ID_FIRST + 6;  // data: hotspot 5000 + slot
constexpr int SOUND_WORDLOCK_PUT = 11005;         // a right letter; each letter of the solution rises
constexpr int SOUND_WORDLOCK_PUT_WRONG = 110050;
constexpr int SOUND_WORDLOCK_DOOR = 11006;

// ---- jigsaw (cChapter1Game6): its events and sounds ----
constexpr int EV_JIGSAW_PIECE_CLICK = 104398;   // data: the piece's image
constexpr int EV_JIGSAW_TO_PILE = 104399;       // the held piece goes back to the nearest pile
constexpr int EV_JIGSAW_TO_FRONT = 104400;      // value: the component brought to the front
constexpr int EV_JIGSAW_DROP = 104401;          // data: the held piece's image
constexpr int EV_JIGSAW_TURN = 104408;
constexpr int EV_JIGSAW_PIECE_HOVER = 104419;   // data: the piece's image
constexpr int EV_JIGSAW_MOVED = 104421;         // data: the animator of a piece whose move ended
constexpr int EV_JIGSAW_TURNED = 104422;
constexpr int EV_JIGSAW_SPARKLE = 104423;       // data: the sparkle slot
constexpr int EV_JIGSAW_FINISH = 104424;        // the finishing sequence, in its steps
constexpr int EV_JIGSAW_FINISH_SHOWN = 104425;
constexpr int EV_JIGSAW_FINISH_HELD = 104426;
constexpr int EV_JIGSAW_BELOW_LOOSE = 104427;   // data: a placed piece's image; value: the board picture
constexpr int EV_JIGSAW_DIM = 104430;
constexpr int EV_JIGSAW_FINISH_REPORT = 104431;
constexpr int SOUND_JIGSAW_FIT = 11008;
constexpr int SOUND_JIGSAW_COMPLETED = 11010;

// ---- galley (cChapter1Game2): its events and sound ----
constexpr int EV_GALLEY_OBJECT_CLICK = 104249;  // data: the object's component
constexpr int EV_GALLEY_ROUND_TWO = 104250;     // value 1: the plates are done; 0: entering round two
constexpr int EV_GALLEY_DOOR_CLICK = 104251;
constexpr int EV_GALLEY_DOOR_OPEN = 104252;     // the door stands open
constexpr int EV_GALLEY_DOOR_SHUT = 104253;
constexpr int EV_GALLEY_DOOR_OPENED = 104299;   // the objects behind the opened door take clicks
constexpr int EV_GALLEY_DOOR_LIT = SCENE_LOCAL_ID_FIRST;           // the door light has faded in
constexpr int EV_GALLEY_GULL_FLY = SCENE_LOCAL_ID_FIRST + 1;       // the next seagull flies out
constexpr int EV_GALLEY_GULL_OUT = SCENE_LOCAL_ID_FIRST + 2;       // data: its animator
constexpr int EV_GALLEY_GULL_BACK = SCENE_LOCAL_ID_FIRST + 3;      // data: the seagull
constexpr int EV_GALLEY_GULL_HOME = SCENE_LOCAL_ID_FIRST + 4;      // data: its animator
constexpr int EV_GALLEY_GULL_SPARE = SCENE_LOCAL_ID_FIRST + 5;     // never posted; cancelled with the flights
constexpr int EV_GALLEY_CLEAVER_CLICK = SCENE_LOCAL_ID_FIRST + 6;
constexpr int ITEM_CHAPTER1_CLEAVER = 43;
constexpr int SOUND_GALLEY_DOOR = 11007;

// ---- hold (cChapter1Game3): its events, sounds and items ----
constexpr int EV_HOLD_SHAKE_DONE = 104274;
constexpr int EV_HOLD_TRAILS = 104277;          // the debris trails fly
constexpr int EV_HOLD_OBJECT_CLICK = 104278;    // data: the object's component
constexpr int EV_HOLD_PHASE_TWO = 104279;       // value -1 from Activate, 1 at the end of phase one
constexpr int EV_HOLD_LANTERN_CLICK = 104280;
constexpr int EV_HOLD_FUSE_CLICK = 104281;
constexpr int EV_HOLD_FUSE_TICK = 104282;
constexpr int EV_HOLD_AFTERMATH = 104284;       // value 1 animated, 0 restored
constexpr int EV_HOLD_CHEST_CLICK = 104285;
constexpr int EV_HOLD_CHEST_OPEN = 104286;      // value 1 animated, 0 restored
constexpr int EV_HOLD_DOG_CLICK = 104291;
constexpr int EV_HOLD_DYNAMITE_CLICK = 104293;
constexpr int EV_HOLD_CHEST_LOCKED = 555666;
constexpr int EV_HOLD_SCENE_HOVER = 666778;
constexpr int EV_HOLD_DOG_HOVER = 666779;
constexpr int EV_HOLD_DRIP = SCENE_LOCAL_ID_FIRST;             // the first drip sound
constexpr int EV_HOLD_DRIP_ANSWER = SCENE_LOCAL_ID_FIRST + 1;  // the second, a little later
constexpr int EV_HOLD_SHAKE_TICK = SCENE_LOCAL_ID_FIRST + 2;   // one step of the screen shake
constexpr int EV_HOLD_EYES_FIRST = 1500000;                    // to 1500004: the blinking eyes
constexpr int ITEM_CHAPTER1_MATCH = 49;
constexpr int ITEM_CHAPTER1_KEYS = 1212;
constexpr int SOUND_HOLD_MATCH = 11002;
constexpr int SOUND_HOLD_FUSE = 11003;
constexpr int SOUND_HOLD_EXPLOSION = 11004;
constexpr int SOUND_HOLD_BARK = 110040;
constexpr int SOUND_HOLD_BARK_OTHER = 110041;
constexpr int SOUND_HOLD_UNLOCK = 110042;
constexpr int SOUND_HOLD_FIRE = 110043;
constexpr int SOUND_HOLD_DRIP = 300146;
constexpr int SOUND_HOLD_DRIP_OTHER = 300147;

// ---- deck hub (cChapter1Game1): its events, sounds and the book ----
constexpr int EV_DECK_BOOK_CLICK = 500000;       // the captain's book, clicked as an object
constexpr int MENU_CHAPTER1_BOOK = 500001;       // the book's slideshow
constexpr int EV_DECK_BOOK_FADE = 500002;        // to black, the book's music
constexpr int EV_DECK_BOOK_SHOW = 500005;        // the screen is black: the book begins
constexpr int DECK_BOOK_LAYOUT = 500006;         // key of the layout saved while the book shows
constexpr int EV_DECK_BOOK_CLOSED = 500007;      // the book's cover is black: to the shipyard
constexpr int EV_DECK_BOOK_SKIP = 500010;        // the book's skip button
constexpr int EV_DECK_WHITE_HOVER = 500011;      // the white stick's hotspot
constexpr int EV_DECK_WHITE_CLICK = 500012;
constexpr int EV_DECK_CANNON_HOVER = 500014;
constexpr int EV_DECK_CANNON_CLICK = 500015;
constexpr int EV_DECK_STROKE = 500017;           // the rammer pushes (or, with no stroke left, withdraws)
constexpr int EV_DECK_STROKE_BACK = 500018;      // pushed in: a puff, then pulled back
constexpr int EV_DECK_RAMMER_OUT = 500021;
constexpr int EV_DECK_RAMMER_TURN = 500022;
constexpr int EV_DECK_BLACK_IN = 500023;
constexpr int EV_DECK_BLACK_SHOWN = 500024;
constexpr int EV_DECK_GULL_CLICK = 500026;
constexpr int EV_DECK_GULL_TURNED = 500027;
constexpr int EV_DECK_RAMMER_IN = 5000171;       // the rammer has faded in
constexpr int EV_DECK_SMOKE_STOP = 5000255;
constexpr int EV_DECK_BLACK_HOVER = 5000112;     // the black stick's hotspot
constexpr int EV_DECK_BLACK_CLICK = 5000122;
constexpr int EV_DECK_EYE_FIRST = 5000000;       // the gull's eye: 5000000, 5000010 ... 5000040
constexpr int EV_DECK_BEAK_FIRST = 50000061;     // the gull's beak: 50000061 to 50000067
constexpr int EV_DECK_BEAK_LAST = 50000067;
constexpr int EV_DECK_GULL_FOUND = 50000069;
// The book's steps (its timeline's events; they never pass through the queue).
constexpr int EV_DECK_BOOK_STEP_TITLE = 5000;
constexpr int SOUND_DECK_STROKE = 11009;
constexpr int SOUND_DECK_GULL = 110090;
constexpr int SOUND_DECK_STICK = 110092;
constexpr int SOUND_DECK_BOOK_MUSIC = 300161;
constexpr int MUSIC_PROFILE_BOOK = 106;
constexpr int ITEM_CHAPTER1_WHITE_STICK = 334;   // item ids equal the components they come from
constexpr int ITEM_CHAPTER1_BLACK_STICK = 337;

// ---- cabin door (cChapter1Game4): its events, items and sounds ----
constexpr int EV_CABINDOOR_DOOR_CLICK = 104309;        // the closed door (its hotspot stays disabled)
constexpr int EV_CABINDOOR_MECHANISM_CLICK = 104315;   // the mechanism as an item target
constexpr int EV_CABINDOOR_HANDLE_TURN = 104316;       // value 1 after the handle is fitted, 0 on entry
constexpr int EV_CABINDOOR_DOOR_OPENS = 104319;        // data: the handle's animator; null on entry
constexpr int EV_CABINDOOR_PENDULUM_LEFT = 104321;     // the pendulum's swing, starting at 0.075 rad
constexpr int EV_CABINDOOR_PENDULUM_RIGHT = 104322;    // starting at -0.075 rad (Activate's)
constexpr int EV_CABINDOOR_CHEST_CLICK = 104330;       // the first chest
constexpr int EV_CABINDOOR_LOCKED_CHEST_CLICK = 104335;
constexpr int EV_CABINDOOR_LOCK_OPENS = 104336;        // value 1 cross-fades, 0 at once
constexpr int EV_CABINDOOR_OBJECT_CLICK = 104338;      // data: the object's component
constexpr int EV_CABINDOOR_SELECTION = 104339;         // restore or pick the round
constexpr int EV_CABINDOOR_MECHANISM_LOOK = 104340;    // the mechanism clicked with nothing held
constexpr int EV_CABINDOOR_LOCK_CLICK = 104346;        // the lock as an item target
constexpr int EV_CABINDOOR_RODENT = SCENE_LOCAL_ID_FIRST;             // a rodent noise
constexpr int EV_CABINDOOR_RODENT_ANSWER = SCENE_LOCAL_ID_FIRST + 1;  // the second, a little later
constexpr int ITEM_CHAPTER1_DOOR_HANDLE = 1001;
constexpr int ITEM_CHAPTER1_GOLDEN_KEY = 1003;
constexpr int SOUND_CABINDOOR_RODENT = 300148;
constexpr int SOUND_CABINDOOR_RODENT_ANSWER = 300149;
constexpr int SOUND_CABINDOOR_MECHANISM = 11000;
constexpr int SOUND_CABINDOOR_DOOR = 11001;
constexpr int SOUND_CABINDOOR_UNLOCK = 110010;

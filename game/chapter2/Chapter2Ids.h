#pragma once
// Ids of chapter 2: its scenes' cartridges and menus, the switch events between them, the travel-back
// values, and what each scene adds of its own in its section below. The chapter cartridge's own id,
// CART_CHAPTER2, is the front end's (FrontendIds.h); the ids every chapter shares are in
// game/play/SceneIds.h.
#include "game/frontend/FrontendIds.h"
#include "game/play/SceneIds.h"

// ---- scenes: cartridge ids (the chapter registers one at a time) ----
constexpr int CART_CHAPTER2_GAME1 = 105005;  // beach hub
constexpr int CART_CHAPTER2_GAME2 = 105077;  // opossum scene
constexpr int CART_CHAPTER2_GAME3 = 105128;  // four-disk puzzle
constexpr int CART_CHAPTER2_GAME4 = 105157;  // trap scene
constexpr int CART_CHAPTER2_GAME5 = 105193;  // bird-song puzzle
constexpr int CART_CHAPTER2_GAME6 = 105214;  // excavation scene
constexpr int CART_CHAPTER2_ISS = 105126;    // door hub

// ---- the chapter's (c) and its scenes' (g) indexes: game record, stage value, archive digits ----
constexpr int CHAPTER2_INDEX = 1;
constexpr int CHAPTER2_GAME1_INDEX = 0;  // beach hub
constexpr int CHAPTER2_GAME2_INDEX = 1;  // opossum scene
constexpr int CHAPTER2_GAME3_INDEX = 2;  // four-disk puzzle
constexpr int CHAPTER2_GAME4_INDEX = 3;  // trap scene
constexpr int CHAPTER2_GAME5_INDEX = 4;  // bird-song puzzle
constexpr int CHAPTER2_GAME6_INDEX = 5;  // excavation scene

// ---- the cartridge (cChapter2Cartridge): start, switches, travel-back values ----
constexpr int EV_CHAPTER2_START = 105002;    // enters the beach hub; also every return to it
constexpr int EV_CHAPTER2_STORY_END = 5011;  // the story's end step: the cover fades in

// Scene switches: a hotspot's event (GO), its fade's finish (FADED), the next update (ENTER).
constexpr int EV_CHAPTER2_GO_GAME2 = 105075;  // beach hub -> opossum scene
constexpr int EV_CHAPTER2_GAME2_FADED = 105076;
constexpr int EV_CHAPTER2_ENTER_GAME2 = 105079;
constexpr int EV_CHAPTER2_GO_GAME5 = 105190;  // beach hub -> bird-song puzzle
constexpr int EV_CHAPTER2_GAME5_FADED = 105191;
constexpr int EV_CHAPTER2_ENTER_GAME5 = 105192;
constexpr int EV_CHAPTER2_GO_ISS = 105123;    // beach hub -> door hub (fades to EV_CHAPTER2_TO_ISS)
constexpr int EV_CHAPTER2_ENTER_ISS = 105125;
constexpr int EV_CHAPTER2_GO_GAME3 = 105129;  // door hub -> four-disk puzzle
constexpr int EV_CHAPTER2_GAME3_FADED = 105130;
constexpr int EV_CHAPTER2_ENTER_GAME3 = 105131;
constexpr int EV_CHAPTER2_GO_GAME4 = 105158;  // door hub -> trap scene
constexpr int EV_CHAPTER2_GAME4_FADED = 105159;
constexpr int EV_CHAPTER2_ENTER_GAME4 = 105160;
constexpr int EV_CHAPTER2_GO_GAME6 = 105216;  // door hub -> excavation scene
constexpr int EV_CHAPTER2_GAME6_FADED = 105217;
constexpr int EV_CHAPTER2_ENTER_GAME6 = 105218;

// Exits: the finish event of a scene's leave fade (or of the travel-back fade).
constexpr int EV_CHAPTER2_TO_GAME1 = 105080;  // back to the beach hub (then EV_CHAPTER2_START)
constexpr int EV_CHAPTER2_TO_ISS = 105124;    // to the door hub; the beach hub's way there fades to it too

// Travel-back values (EV_BACK_BUTTON_ON): the hub the button returns to.
constexpr int TAG_CHAPTER2_BACK_GAME1 = 105081;  // so does any value below 1
constexpr int TAG_CHAPTER2_BACK_ISS = 105132;

// The ambience loops the chapter loads for its scenes ("data/sounds/environments/ambience5..8").
constexpr int SOUND_CHAPTER2_AMBIENCE5 = 300004;
constexpr int SOUND_CHAPTER2_AMBIENCE6 = 300005;  // the door hub's
constexpr int SOUND_CHAPTER2_AMBIENCE7 = 300006;
constexpr int SOUND_CHAPTER2_AMBIENCE8 = 300007;

// ---- beach hub (cChapter2Game1) ----
constexpr int MENU_CHAPTER2_GAME1 = 105017;
constexpr int EV_BEACH_OBJECT_CLICK = 105067;  // its hidden objects' click (data: the component)
constexpr int EV_BEACH_ROD_TIP = 105069;       // the unfinished rod clicked: the dialog tip
constexpr int EV_BEACH_ROD_USE = 105071;       // a held item used on the rod (data: the hotspot)
constexpr int EV_BEACH_ROD_TAKE = 105072;      // the finished rod clicked: it is found
constexpr int EV_BEACH_WORM_BACK = 105073;     // the worm has crept back to its rest
constexpr int EV_BEACH_HUB_MODE = 105074;      // value 0: hub layers hidden at once, 1: faded out
constexpr int EV_BEACH_ROD_HOVER = SCENE_LOCAL_ID_FIRST;  // the rod hovered (an item may be held)
constexpr int SOUND_BEACH_ROPE = 2010;         // the rope tied to the rod
constexpr int SOUND_BEACH_HOOK = 2011;
constexpr int SOUND_BEACH_WORM = 2012;
constexpr int ITEM_CHAPTER2_ROPE = 2000;       // item ids equal the components they come from
constexpr int ITEM_CHAPTER2_WORM = 2001;
constexpr int ITEM_CHAPTER2_FISH_HOOK = 2002;

// ---- opossum scene (cChapter2Game2) ----
constexpr int MENU_CHAPTER2_GAME2 = 105078;
// The hiding game: the opossum has vanished at a hole (data: the animator), comes up at a hole, is up
// again (finish of its growth), the marker of the hole it vanished at starts 1.5 s later, both
// markers off.
constexpr int EV_OPOSSUM_GONE_RIGHT = 105101;
constexpr int EV_OPOSSUM_UP_LEFT = 105102;
constexpr int EV_OPOSSUM_GONE_LEFT = 105103;
constexpr int EV_OPOSSUM_UP_RIGHT = 105104;
constexpr int EV_OPOSSUM_COME_UP_LEFT = 105106;
constexpr int EV_OPOSSUM_COME_UP_RIGHT = 105108;
constexpr int EV_OPOSSUM_MARK_RIGHT = 105109;
constexpr int EV_OPOSSUM_MARK_LEFT = 105110;
constexpr int EV_OPOSSUM_MARKS_OFF = 105111;
// A hole target clicked with an item held (data: the target hotspot).
constexpr int EV_OPOSSUM_HOLE_CLICK = 105116;
// Ducking once a hole is plugged: down, up again after 0.5 s, back.
constexpr int EV_OPOSSUM_DUCKED = 105117;
constexpr int EV_OPOSSUM_UNDUCK = 105118;
constexpr int EV_OPOSSUM_BACK = 105119;
constexpr int SOUND_OPOSSUM_HIDE = 20000;        // vanishing at the left hole; every duck
constexpr int SOUND_OPOSSUM_HIDE_RIGHT = 20001;  // vanishing at the right hole
constexpr int SOUND_OPOSSUM_COCONUT = 20002;     // the coconut put into a hole
constexpr int ITEM_CHAPTER2_COCONUT = 507;       // also the coconut's component in the scene

// ---- four-disk puzzle (cChapter2Game3) ----
constexpr int MENU_CHAPTER2_GAME3 = 105127;
constexpr int EV_FOURDISK_STEP_DISK0 = 105133;    // one eighth turn of disk 0 (1, 2: the next two)
constexpr int EV_FOURDISK_STEP_DISK1 = 105134;
constexpr int EV_FOURDISK_STEP_DISK2 = 105135;
constexpr int EV_FOURDISK_STEP_DONE = 105139;     // a disk picture's turn ended
constexpr int EV_FOURDISK_SHAKE = 105140;         // the solved door starts to shake
constexpr int EV_FOURDISK_SHAKE_TICK = 105141;
constexpr int EV_FOURDISK_SHAKE_DONE = 105142;    // the shake is over: the door slides up
constexpr int EV_FOURDISK_SLIDE_TICK = 105143;
constexpr int EV_FOURDISK_SLIDE_DONE = 105144;
constexpr int EV_FOURDISK_DOORWAY_FADE = 105145;  // the black doorway fades out
constexpr int EV_FOURDISK_COMPLETE = 105146;
constexpr int EV_FOURDISK_PEG_CLICK = 105161;     // data: the peg's component
constexpr int EV_FOURDISK_PEG_RETURN = 105162;    // the held peg goes home
constexpr int EV_FOURDISK_PEG_HOME = 105163;      // the held peg is home
constexpr int EV_FOURDISK_SOCKET_CLICK = 105164;  // data: the socket's hotspot
constexpr int EV_FOURDISK_PEG_IN = 105165;        // the held peg has shrunk into its socket
constexpr int EV_FOURDISK_TURN_FORWARD = 105166;  // data: the socket's hotspot
constexpr int EV_FOURDISK_PEG_OUT = 105167;       // the peg taken out has grown
constexpr int EV_FOURDISK_TURN_BACK = 105168;     // data: the socket's hotspot
constexpr int EV_FOURDISK_TRAIL = 105169;         // data: the carried peg's component
constexpr int EV_FOURDISK_SPARKLE = 105170;
constexpr int EV_FOURDISK_STEP_DISK3 = 105171;
constexpr int EV_FOURDISK_SETTLE_DISK0 = 105172;  // a disk's settle wiggle (to 105175: disk 3)
constexpr int EV_FOURDISK_SETTLE_DISK1 = 105173;
constexpr int EV_FOURDISK_SETTLE_DISK2 = 105174;
constexpr int EV_FOURDISK_SETTLE_DISK3 = 105175;
constexpr int EV_FOURDISK_HALF_TURN_TIP = SCENE_LOCAL_ID_FIRST;  // every disk upside down: the dialog
constexpr int SOUND_FOURDISK_STEP = 2001;
constexpr int SOUND_FOURDISK_SETTLE = 2002;
constexpr int SOUND_FOURDISK_QUAKE = 2003;
constexpr int SOUND_FOURDISK_DOOR = 2004;

// ---- trap scene (cChapter2Game4) ----
constexpr int MENU_CHAPTER2_GAME4 = 105156;
constexpr int MENU_TRAP_WARNING = 106066;       // the red warning over the screen while the trap moves
// The trap springs: the warning, the plate sinks, the gate shuts, input back, the warning gone.
constexpr int EV_TRAP_WARN = 106048;
constexpr int EV_TRAP_PLATE_SINKS = 106049;
constexpr int EV_TRAP_GATE_SHUTS = 106050;
constexpr int EV_TRAP_GATE_SHUT = 106053;
constexpr int EV_TRAP_RELEASE = 106054;
constexpr int EV_TRAP_WARNING_GONE = 106055;
constexpr int EV_TRAP_BUTTON_PRESS = 106067;    // the floor button pressed down
constexpr int EV_TRAP_SPEAR_RISEN = 106069;     // the rise that the pressed button started has ended
constexpr int EV_TRAP_BUTTON_RELEASE = 106070;  // the floor button's click (its release), or the pointer left it
constexpr int EV_TRAP_STONE_USE = 106071;       // a held item used on the floor button's spot
constexpr int EV_TRAP_SPEAR_STAYS = 106072;     // the stone lies there: the spear rises for good
constexpr int EV_TRAP_SOCKET1 = 106073;         // a socket clicked (an item may be held)
constexpr int EV_TRAP_SOCKET2 = 106074;
// Both skulls in: the plate rises, the gate opens, the warning fades, input back.
constexpr int EV_TRAP_REOPEN_PLATE = 106075;
constexpr int EV_TRAP_REOPEN_GATE = 106076;
constexpr int EV_TRAP_REOPEN_FADE = 106077;
constexpr int EV_TRAP_REOPEN_DONE = 106078;
constexpr int EV_TRAP_EYE = 106080;             // value 1-4: an eye of the placed skulls lights up
constexpr int EV_TRAP_BUTTON_HOVER = SCENE_LOCAL_ID_FIRST;      // the floor button hovered
constexpr int EV_TRAP_STONE_HOVER = SCENE_LOCAL_ID_FIRST + 1;   // the floor button's spot hovered
constexpr int SOUND_TRAP_PLATE = 2006;
constexpr int SOUND_TRAP_GATE = 2007;
constexpr int SOUND_TRAP_SPEAR = 2008;
constexpr int SOUND_TRAP_WARNING = 20080;
constexpr int SOUND_TRAP_WARNING_AGAIN = 200801;  // the gate reopens
constexpr int SOUND_TRAP_STONE = 20081;
constexpr int SOUND_TRAP_SKULL_FIRST = 20082;
constexpr int SOUND_TRAP_SKULL_SECOND = 20083;
constexpr int ITEM_CHAPTER2_STONE = 59;         // item ids equal the components they come from
constexpr int ITEM_CHAPTER2_SKULL_FIRST = 56;
constexpr int ITEM_CHAPTER2_SKULL_SECOND = 70;

// ---- bird-song puzzle (cChapter2Game5) ----
constexpr int MENU_CHAPTER2_GAME5 = 105194;
constexpr int EV_BIRDSONG_BEAK_OPEN = 106086;       // data: the bird's record, value: the step
constexpr int EV_BIRDSONG_BEAK_CLOSE = 106087;      // the same; value -1: the song is over
constexpr int EV_BIRDSONG_BIRD_CLICK = 106088;      // data: the bird's component; value 100: own retry
constexpr int EV_BIRDSONG_NOTE_IN = 106089;         // data: the note
constexpr int EV_BIRDSONG_PAIR = 106090;            // both birds of a pair have finished singing
constexpr int EV_BIRDSONG_NOTE_OUT = 106091;        // data: the note, value: its group
constexpr int EV_BIRDSONG_NOTE_GONE = 106092;       // data: the note's animator
constexpr int EV_BIRDSONG_MISMATCH_OVER = 106093;   // two birds of different songs shown 1.4 s
constexpr int EV_BIRDSONG_COMPLETE = 106094;
constexpr int EV_BIRDSONG_CANCEL = 106097;          // Escape or the right button: one selected bird let go
constexpr int SOUND_BIRDSONG_FIRST = 300114;        // song k plays SOUND_BIRDSONG_FIRST + k (k = 0 to 9)

// ---- excavation scene (cChapter2Game6) ----
constexpr int MENU_CHAPTER2_GAME6 = 105215;
constexpr int EV_EXCAVATION_DIG_LEFT = 106099;      // spot 100 (data: the spot)
constexpr int EV_EXCAVATION_DIG_RIGHT = 106100;     // spot 101
constexpr int EV_EXCAVATION_DIG_GAUNTLET = 106101;  // spot 1010
constexpr int EV_EXCAVATION_GAUNTLET_UP = 106118;   // the dug-out gauntlet has faded in
constexpr int EV_EXCAVATION_EYES_CLOSE = 106119;    // the eyes on the right clicked
constexpr int EV_EXCAVATION_EYES_BACK = 106120;     // to 106123: the four eyes come back in turn
constexpr int EV_EXCAVATION_EYES_BACK_LAST = 106123;
constexpr int SOUND_EXCAVATION_DIG = 2009;
constexpr int ITEM_CHAPTER2_SPEAR = 35;             // also the spear's component in the scene

// ---- door hub (cChapter2ISS) ----
constexpr int MENU_CHAPTER2_ISS = 105122;
constexpr int CHAPTER2_ISS_STAGE = 62;        // the door hub keeps no record; its stage value
constexpr int SOUND_CHAPTER2_ISS_DOOR = 2005;  // the stone door sliding open

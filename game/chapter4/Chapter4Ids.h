#pragma once
// Ids of chapter 4: its scenes' cartridges and menus, the switch events between them, the travel-back
// values, and what each scene adds of its own in its section below. The chapter cartridge's own id,
// CART_CHAPTER4, is the front end's (FrontendIds.h); the ids every chapter shares are in
// game/play/SceneIds.h.
#include "game/frontend/FrontendIds.h"
#include "game/play/SceneIds.h"

// ---- scenes: cartridge ids (the chapter registers one at a time) ----
constexpr int CART_CHAPTER4_GAME1 = 106311;  // hub
constexpr int CART_CHAPTER4_GAME2 = 106315;  // spot-the-difference level
constexpr int CART_CHAPTER4_GAME3 = 106322;  // nine-stone level
constexpr int CART_CHAPTER4_GAME4 = 106346;  // caged-monkey level
constexpr int CART_CHAPTER4_GAME5 = 106356;  // bone-squares puzzle
constexpr int CART_CHAPTER4_GAME6 = 106366;  // flute melody puzzle
constexpr int CART_CHAPTER4_ISS = 106327;    // second hub (collect ten)

// ---- the chapter's (c) and its scenes' (g) indexes: game record, stage value, archive digits ----
constexpr int CHAPTER4_INDEX = 3;
constexpr int CHAPTER4_GAME1_INDEX = 0;  // hub
constexpr int CHAPTER4_GAME2_INDEX = 1;  // spot-the-difference level
constexpr int CHAPTER4_GAME3_INDEX = 2;  // nine-stone level
constexpr int CHAPTER4_GAME4_INDEX = 3;  // caged-monkey level
constexpr int CHAPTER4_GAME5_INDEX = 4;  // bone-squares puzzle
constexpr int CHAPTER4_GAME6_INDEX = 5;  // flute melody puzzle

// ---- the chapter's switches (the hotspots' events), exits and travel-back values ----
constexpr int EV_CHAPTER4_START = 106301;     // enters the hub
constexpr int EV_CHAPTER4_GO_GAME2 = 106316;
constexpr int EV_CHAPTER4_GO_GAME3 = 106323;
constexpr int EV_CHAPTER4_GO_ISS = 106308;
constexpr int EV_CHAPTER4_GO_GAME4 = 106347;  // from the second hub
constexpr int EV_CHAPTER4_GO_GAME5 = 106357;  // from the second hub
constexpr int EV_CHAPTER4_GO_GAME6 = 106367;  // from the second hub
constexpr int EV_CHAPTER4_TO_HUB = 106304;    // a level's exit back to the hub
constexpr int EV_CHAPTER4_TO_ISS = 106309;    // a level's exit back to the second hub
constexpr int TAG_CHAPTER4_BACK_HUB = 106303;
constexpr int TAG_CHAPTER4_BACK_ISS = 106307;

// ---- the cartridge (cChapter4Cartridge): the rest of its ids ----
constexpr int EV_CHAPTER4_STORY_END = 5011;  // the story's end step: the cover fades in

// The fade finish (X+1) and the next update's switch (X+2) of each hotspot's switch (X). The second
// hub's fade finish is EV_CHAPTER4_TO_ISS, so a level that leaves with it goes straight to the switch.
constexpr int EV_CHAPTER4_GAME2_FADED = 106317;
constexpr int EV_CHAPTER4_ENTER_GAME2 = 106318;
constexpr int EV_CHAPTER4_GAME3_FADED = 106324;
constexpr int EV_CHAPTER4_ENTER_GAME3 = 106325;
constexpr int EV_CHAPTER4_GAME4_FADED = 106348;
constexpr int EV_CHAPTER4_ENTER_GAME4 = 106349;
constexpr int EV_CHAPTER4_GAME5_FADED = 106358;
constexpr int EV_CHAPTER4_ENTER_GAME5 = 106359;
constexpr int EV_CHAPTER4_GAME6_FADED = 106368;
constexpr int EV_CHAPTER4_ENTER_GAME6 = 106369;
constexpr int EV_CHAPTER4_ENTER_ISS = 106310;

// The second hub's record (game 6 of the chapter): bit 0 of its sprogress is set once its collection
// is complete, and the switch to it then leaves the click rate off.
constexpr int CHAPTER4_ISS_INDEX = 6;
constexpr int CHAPTER4_ISS_DONE_BIT = 0;

// The ambience loops the chapter loads for its scenes ("data/sounds/environments/ambience8, 11, 10,
// 15" and the hub's ambience16, named with the hub); the scenes play them by these names.
constexpr int SOUND_CHAPTER4_AMBIENCE8 = 300007;   // the second hub, bone-squares puzzle
constexpr int SOUND_CHAPTER4_AMBIENCE10 = 300009;  // caged-monkey level
constexpr int SOUND_CHAPTER4_AMBIENCE11 = 300010;  // spot-the-difference level
constexpr int SOUND_CHAPTER4_AMBIENCE15 = 300014;  // nine-stone level

// ---- hub (cChapter4Game1) ----
constexpr int MENU_CHAPTER4_GAME1 = 106302;
constexpr int SOUND_JUNGLE_SKELETON = 4000;           // the creak of the swinging skeleton
constexpr int SOUND_CHAPTER4_AMBIENCE_HUB = 300015;   // the hub, played or solved
// The hub's own events.
constexpr int EV_JUNGLE_SWING_TICK = 500000;
constexpr int EV_JUNGLE_SKELETON_PUSH = 500011;
constexpr int EV_JUNGLE_SKELETON_HOVER = 500012;
constexpr int EV_JUNGLE_SKELETON_SINK = 500013;

// ---- spot-the-difference level (cChapter4Game2) ----
constexpr int MENU_CHAPTER4_GAME2 = 106314;
constexpr int EV_CHAPTER4_GAME2_EYES_FIRST = 500000;  // to 500004: the eyes blinking in both copies

// ---- nine-stone level (cChapter4Game3) ----
constexpr int MENU_CHAPTER4_GAME3 = 106321;
constexpr int MENU_GRAVE_CLOSEUP = 500000;           // the gravestone's close-up with the nine stones
constexpr int SOUND_STONE_MOVE = 4001;               // "data/chapter4/game3/stonemove.ogg", every exchange
constexpr int SOUND_MOSAIC_DONE = 40010;             // "data/chapter4/game3/mosaicdone.ogg", the stones vanish
// The stones' own events: hover and click (data: the stone's component), the exchange asked for the
// next update, its end, the home arrangement reached, one stone's fade (value: its number) and the
// end of the last fade.
constexpr int EV_STONE_HOVER = 500001;
constexpr int EV_STONE_CLICK = 500002;
constexpr int EV_STONE_MOVED = 500004;
constexpr int EV_STONE_SWAP = 500010;
constexpr int EV_MOSAIC_SOLVED = 500011;
constexpr int EV_STONE_FADE = 500012;
constexpr int EV_MOSAIC_CLEARED = 500013;

// ---- caged-monkey level (cChapter4Game4) ----
constexpr int MENU_CHAPTER4_GAME4 = 106345;
constexpr int SOUND_CHAIN_UP = 4002;      // "data/chapter4/game4/chainup.ogg", the chain pulled
constexpr int SOUND_CHAIN_DOWN = 4003;    // "data/chapter4/game4/chaindown.ogg", the cage falling back
constexpr int SOUND_MONKEY = 40030;       // "data/chapter4/game4/monkey.ogg", the monkey's find
constexpr int SOUND_CAGE_CUT = 40031;     // "data/chapter4/game4/cut.ogg", the sickle on the door
// Its own events: the chain handle hovered, released (its click), held and pressed; the cage door
// hovered and clicked; the sickle hovered and clicked; the cage clicked (an item used on it); the
// sickle pressed; the cage floor's shield clicked. Data: the component, where the GUI sends them.
constexpr int EV_CAGE_CHAIN_HOVER = 500001;
constexpr int EV_CAGE_CHAIN_RELEASE = 500002;
constexpr int EV_CAGE_CHAIN_HOLD = 500003;
constexpr int EV_CAGE_CHAIN_PRESS = 500004;
constexpr int EV_CAGE_DOOR_HOVER = 500005;
constexpr int EV_CAGE_DOOR_CLICK = 500006;
constexpr int EV_SICKLE_HOVER = 500007;
constexpr int EV_SICKLE_CLICK = 500008;
constexpr int EV_CAGE_CLICK = 500009;
constexpr int EV_SICKLE_PRESS = 500010;
constexpr int EV_CAGE_FLOOR_CLICK = 500011;
// The first of the five events of each eye loop (to +4): the two pairs of eyes on the left, the
// monkey's, and the third pair.
constexpr int EV_CAGE_EYES_A_FIRST = 1500000;
constexpr int EV_CAGE_EYES_B_FIRST = 10500000;
constexpr int EV_CAGE_EYES_MONKEY_FIRST = 10600000;
constexpr int EV_CAGE_EYES_D_FIRST = 20500000;

// ---- bone-squares puzzle (cChapter4Game5) ----
constexpr int MENU_CHAPTER4_GAME5 = 106355;
constexpr int SOUND_BONES_REMOVE = 4004;   // a bone taken away
constexpr int SOUND_BONES_RESTORE = 4005;  // a bone put back
constexpr int SOUND_BONES_QUAKE = 4006;    // the win
constexpr int SOUND_BONES_FIRE = 40060;    // the fire, looped on the environment channel
// Its own events: a bone hovered and clicked (data: the bone), the ends of a bone's fades (data: the
// animator), the wrong and the solved figure, the closing dialog, one bone dropped (value: its number),
// the undo, the eye and spider cycles, the shake's ticks and end.
constexpr int EV_BONES_HOVER = 500000;
constexpr int EV_BONES_CLICK = 500001;
constexpr int EV_BONES_FADED_OUT = 500002;
constexpr int EV_BONES_FADED_IN = 500003;
constexpr int EV_BONES_WRONG = 500004;
constexpr int EV_BONES_SOLVED = 500005;
constexpr int EV_BONES_CLOSING_DIALOG = 500010;
constexpr int EV_BONES_DROP = 500011;
constexpr int EV_BONES_EYES_FIRST = 500013;  // to 500017
constexpr int EV_BONES_UNDO = 500020;
constexpr int EV_BONES_SPIDER_FIRST = 500021;  // to 500024
constexpr int EV_BONES_SHAKE_TICK = 105141;
constexpr int EV_BONES_SHAKE_DONE = 105142;

// ---- flute melody puzzle (cChapter4Game6) ----
constexpr int MENU_CHAPTER4_GAME6 = 106365;
// Three ids for each hole's note (hole h: 600000 + h, 700000 + h, 800000 + h), one file each, so
// that three copies of a note can sound at once.
constexpr int SOUND_FLUTE_NOTE_FIRST = 600000;
constexpr int SOUND_FLUTE_NOTE_COPY_STEP = 100000;
constexpr int SOUND_FLUTE_MAGIC = 4008;   // "data/chapter4/game6/magic.ogg", a melody repeated in full
constexpr int SOUND_FLUTE_CHIME = 40080;  // "data/chapter4/game6/chime.ogg", two seconds later
// The inventory-catalogue item whose name the HUD shows over a listening area.
constexpr int ITEM_PLAY_MELODY = 700;
// Its own events: a spot's shine faded in (data: the animator), a hole clicked and a listening area
// clicked and hovered (data: the hotspot), a melody note due (value: its index), the melody played,
// a hole's flash over (data: the animator), the wrong-note recovery (flute faded out, fading back,
// back, colour restored), a spot to light (value: the spot), the finale after the last melody, and
// the chime.
constexpr int EV_FLUTE_SHINE_DONE = 500000;
constexpr int EV_FLUTE_HOLE = 500001;
constexpr int EV_FLUTE_LISTEN = 500002;
constexpr int EV_FLUTE_LISTEN_HOVER = 500003;
constexpr int EV_FLUTE_NOTE_DUE = 500004;
constexpr int EV_FLUTE_MELODY_PLAYED = 500005;
constexpr int EV_FLUTE_FLASH_DONE = 500007;
constexpr int EV_FLUTE_FADED_OUT = 500010;
constexpr int EV_FLUTE_FADE_BACK = 500011;
constexpr int EV_FLUTE_BACK = 500012;
constexpr int EV_FLUTE_LIGHT_SPOT = 500015;
constexpr int EV_FLUTE_UNTINT = 500016;
constexpr int EV_FLUTE_FINALE = 500017;
constexpr int EV_FLUTE_FINISH = 500023;
constexpr int EV_FLUTE_CHIME = 500024;

// ---- second hub (cChapter4ISS) ----
constexpr int MENU_CHAPTER4_ISS = 106326;
constexpr int CHAPTER4_ISS_STAGE = 62;                // its stage value
constexpr int SOUND_CHAPTER4_ISS_COLLECT = 4007;      // "data/chapter4/iss/click.ogg"
constexpr int SOUND_CHAPTER4_ISS_CALL = 40070;        // "data/chapter4/iss/bang.ogg", the ambient call
// Its own events: a collectable clicked, its fade, the fade's end; the ambient call.
constexpr int EV_CHAPTER4_ISS_COLLECT = 500000;
constexpr int EV_CHAPTER4_ISS_COLLECT_FADE = 500001;
constexpr int EV_CHAPTER4_ISS_COLLECT_FADED = 500002;
constexpr int EV_CHAPTER4_ISS_CALL = 500006;

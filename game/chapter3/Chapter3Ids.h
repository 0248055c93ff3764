#pragma once
// Ids of chapter 3: its scenes' cartridges and menus, the switch events between them, the travel-back
// values, and what each scene adds of its own in its section below. The chapter cartridge's own id,
// CART_CHAPTER3, is the front end's (FrontendIds.h); the ids every chapter shares are in
// game/play/SceneIds.h.
#include "game/frontend/FrontendIds.h"
#include "game/play/SceneIds.h"

// ---- scenes: cartridge ids (the chapter registers one at a time) ----
constexpr int CART_CHAPTER3_GAME1 = 106116;  // hub
constexpr int CART_CHAPTER3_GAME2 = 106174;  // pouring puzzle
constexpr int CART_CHAPTER3_GAME3 = 106231;  // coin-and-hair level
constexpr int CART_CHAPTER3_GAME4 = 106256;  // line-tile puzzle
constexpr int CART_CHAPTER3_GAME5 = 106260;  // spot-the-difference level
constexpr int CART_CHAPTER3_GAME6 = 106265;  // cuckoo-clock level
constexpr int CART_CHAPTER3_ISS = 106251;    // second hub

// ---- the chapter's (c) and its scenes' (g) indexes: game record, stage value, archive digits ----
constexpr int CHAPTER3_INDEX = 2;
constexpr int CHAPTER3_GAME1_INDEX = 0;  // hub
constexpr int CHAPTER3_GAME2_INDEX = 1;  // pouring puzzle
constexpr int CHAPTER3_GAME3_INDEX = 2;  // coin-and-hair level
constexpr int CHAPTER3_GAME4_INDEX = 3;  // line-tile puzzle
constexpr int CHAPTER3_GAME5_INDEX = 4;  // spot-the-difference level
constexpr int CHAPTER3_GAME6_INDEX = 5;  // cuckoo-clock level

// ---- the chapter's switches (the hotspots' events), exits and travel-back values ----
constexpr int EV_CHAPTER3_START = 106106;    // enters the hub
constexpr int EV_CHAPTER3_GO_GAME2 = 106175;
constexpr int EV_CHAPTER3_GO_GAME3 = 106232;
constexpr int EV_CHAPTER3_GO_ISS = 106113;
constexpr int EV_CHAPTER3_GO_GAME6 = 106262;
constexpr int EV_CHAPTER3_GO_GAME4 = 106252;  // from the second hub
constexpr int EV_CHAPTER3_GO_GAME5 = 106257;  // from the second hub
constexpr int EV_CHAPTER3_TO_HUB = 106109;    // a level's exit back to the hub
constexpr int EV_CHAPTER3_TO_ISS = 106114;    // a level's exit back to the second hub
constexpr int TAG_CHAPTER3_BACK_HUB = 106108;
constexpr int TAG_CHAPTER3_BACK_ISS = 106112;

// ---- the cartridge (cChapter3Cartridge): the rest of its ids ----
constexpr int EV_CHAPTER3_STORY_END = 5011;  // the story's end step: the cover fades in

// The fade finish (X+1) and the next update's switch (X+2) of each hotspot's switch (X). The second
// hub's fade finish is EV_CHAPTER3_TO_ISS, so a level that leaves with it goes straight to the switch.
constexpr int EV_CHAPTER3_GAME2_FADED = 106176;
constexpr int EV_CHAPTER3_ENTER_GAME2 = 106177;
constexpr int EV_CHAPTER3_GAME3_FADED = 106233;
constexpr int EV_CHAPTER3_ENTER_GAME3 = 106234;
constexpr int EV_CHAPTER3_GAME4_FADED = 106253;
constexpr int EV_CHAPTER3_ENTER_GAME4 = 106254;
constexpr int EV_CHAPTER3_GAME5_FADED = 106258;
constexpr int EV_CHAPTER3_ENTER_GAME5 = 106259;
constexpr int EV_CHAPTER3_GAME6_FADED = 106263;
constexpr int EV_CHAPTER3_ENTER_GAME6 = 106264;
constexpr int EV_CHAPTER3_ENTER_ISS = 106115;

// The ambience loops the chapter loads for its scenes ("data/sounds/environments/ambience5, 7, 9, 12");
// ambience5 and ambience7 are named with the hub, which plays them.
constexpr int SOUND_CHAPTER3_AMBIENCE9 = 300008;
constexpr int SOUND_CHAPTER3_AMBIENCE12 = 300011;

// ---- hub (cChapter3Game1) ----
constexpr int MENU_CHAPTER3_GAME1 = 106107;
constexpr int MENU_CHAPTER3_GAME1_CLOSEUP = 106164;  // the goat
constexpr int SOUND_HUB_MILKING = 3000;
constexpr int SOUND_HUB_GOAT = 30000;
constexpr int SOUND_HUB_GOAT1 = 30001;
constexpr int SOUND_HUB_JAR_PUT = 30002;
constexpr int SOUND_CHAPTER3_AMBIENCE5 = 300004;  // the hub while it is played
constexpr int SOUND_CHAPTER3_AMBIENCE7 = 300006;  // the solved hub
constexpr int ITEM_CHAPTER3_JAR = 36;             // "pot", icon data/chapter3/game1/jaru.png
// The hub's own events.
constexpr int EV_HUB_TEAT_A = 106166;
constexpr int EV_HUB_TEAT_B = 106167;
constexpr int EV_HUB_JAR_PUT = 106170;
constexpr int EV_HUB_JET_A = 1123;
constexpr int EV_HUB_JET_B = 1124;
constexpr int EV_HUB_SHIP_FADED = 1234;
constexpr int EV_HUB_MOUTH_SHOW = 6699000;
constexpr int EV_HUB_MOUTH_HIDE = 6699001;
constexpr int EV_HUB_MOUTH_HIDDEN = 6699002;

// ---- pouring puzzle (cChapter3Game2) ----
constexpr int MENU_CHAPTER3_GAME2 = 106173;
constexpr int SOUND_POUR_MILK = 3001;
constexpr int SOUND_POUR_CAT_RIGHT = 30010;
constexpr int SOUND_POUR_CAT_LEFT = 30011;
constexpr int SOUND_CHAPTER3_POUR_AMBIENCE = 300006;
// A jug's picture is clicked (jug 0, 1, 2 in steps of 4); an arrow over a jug is clicked (steps of 2).
constexpr int EV_POUR_JUG0_CLICKED = 106178;
constexpr int EV_POUR_JUG1_CLICKED = 106182;
constexpr int EV_POUR_JUG2_CLICKED = 106186;
constexpr int EV_POUR_ARROW0_CLICKED = 106190;
constexpr int EV_POUR_ARROW1_CLICKED = 106192;
constexpr int EV_POUR_ARROW2_CLICKED = 106194;
constexpr int EV_POUR_PUT_DOWN = 106196;        // value: the jug
constexpr int EV_POUR_DONE = 106197;
constexpr int EV_POUR_INPUT_BACK = 106198;
constexpr int EV_POUR_ARROWS_OUT = 106199;
// The cats: the right one's blink 106200-106203, the left one's 106206-106209, the right one's meow
// 106212-106215, the left one's 106218-106221 (each loop's fifth id is the kit loop's gap step).
constexpr int EV_POUR_RIGHT_BLINK = 106200;
constexpr int EV_POUR_LEFT_BLINK = 106206;
constexpr int EV_POUR_RIGHT_MEOW = 106212;
constexpr int EV_POUR_RIGHT_MEOW_SHUT = 106213;
constexpr int EV_POUR_RIGHT_MEOW_OPEN = 106214;
constexpr int EV_POUR_RIGHT_MEOW_AGAIN = 106215;
constexpr int EV_POUR_LEFT_MEOW = 106218;
constexpr int EV_POUR_LEFT_MEOW_SHUT = 106219;
constexpr int EV_POUR_LEFT_MEOW_OPEN = 106220;
constexpr int EV_POUR_LEFT_MEOW_AGAIN = 106221;
constexpr int EV_POUR_CAT_IDS_FIRST = 106200;  // the cats' range, cancelled as a whole
constexpr int EV_POUR_CAT_IDS_LAST = 106223;
constexpr int EV_POUR_COUNT_FADE = 106224;     // value: the jug
constexpr int EV_POUR_SOLVED = 106225;
constexpr int EV_POUR_FINALE_DONE = 106226;
// The left cat's first meow.
constexpr int EV_POUR_FIRST_MEOW = 5000000;
constexpr int EV_POUR_FIRST_MEOW_OPEN = 5000001;
constexpr int EV_POUR_FIRST_MEOW_SHUT = 5000002;
constexpr int EV_POUR_FIRST_MEOW_LAST = 5000003;

// ---- coin-and-hair level (cChapter3Game3) ----
constexpr int MENU_CHAPTER3_GAME3 = 106230;
constexpr int MENU_CHAPTER3_GAME3_CHEST = 106267;   // close-up
constexpr int MENU_CHAPTER3_GAME3_BARREL = 106268;  // close-up
constexpr int SOUND_COIN_STRING0 = 300134;  // single notes of the bare instrument: string0..2
constexpr int SOUND_COIN_STRING1 = 300135;
constexpr int SOUND_COIN_STRING2 = 300136;
constexpr int SOUND_COIN_CHORD0 = 300137;   // the strung instrument's chords: chord0..2
constexpr int SOUND_COIN_CHORD1 = 300138;
constexpr int SOUND_COIN_CHORD2 = 300139;
constexpr int SOUND_COIN_CACKLE_SHORT = 300140;  // chicken0
constexpr int SOUND_COIN_CACKLE_LONG = 300141;   // chicken1
constexpr int SOUND_COIN_CARNIVAL = 3003;
constexpr int SOUND_COIN_DROP0 = 3004;
constexpr int SOUND_COIN_DROP1 = 3005;
constexpr int SOUND_COIN_STRINGS_ON = 3010;
constexpr int ITEM_CHAPTER3_STRINGS = 250;  // "string1": only the instrument's hover text
constexpr int ITEM_CHAPTER3_HAIR = 255;     // "htail", icon data/chapter3/game3/hair0.png
constexpr int ITEM_CHAPTER3_COIN = 2555;    // "eecoin", icon data/chapter3/game3/ee_coin.png
// The level's own events.
constexpr int EV_COIN_INSTRUMENT = 500000;        // the instrument clicked
constexpr int EV_COIN_CACKLE_STEP = 500001;       // value: steps left of the short cackle
constexpr int EV_COIN_CACKLE_ENDED = 500002;      // pending only: the short cackle has just ended
constexpr int EV_COIN_LONG_CACKLE_STEP = 500003;  // value: steps left of the long cackle
constexpr int EV_COIN_HEN_ASIDE = 500004;
constexpr int EV_COIN_CACKLE = 500005;            // value: the short cackle's steps
constexpr int EV_COIN_LONG_CACKLE = 500006;
constexpr int EV_COIN_CHORD_SECOND = 500007;      // the first play's chord sequence
constexpr int EV_COIN_CHORD_THIRD = 500008;
constexpr int EV_COIN_CHORDS_DONE = 500009;
constexpr int EV_COIN_HEN_BACK = 500010;          // the hen's fade back after the egg find has ended
constexpr int EV_COIN_FLASH_FIRST = 500011;       // to 500014: string bar 270..273 flashes
constexpr int EV_COIN_HAIR_USED = 500015;         // the hair's target clicked
constexpr int EV_COIN_SLOT = 500016;              // the coin slot clicked
constexpr int EV_COIN_DRIP = 5200000;
constexpr int EV_COIN_DRIP_SECOND = 5200010;

// ---- line-tile puzzle (cChapter3Game4) ----
constexpr int MENU_CHAPTER3_GAME4 = 105219;
constexpr int SOUND_LINE_TILE_LIT = 3002;
constexpr int EV_LINE_TILE_CLICKED = 500000;   // data: the unlit picture, whose id is its cell
constexpr int EV_LINE_TILE_TURNED = 500001;    // data: the finished animator
constexpr int EV_LINE_SOURCE_CLICKED = 500002;
constexpr int EV_LINE_CHECK = 500003;
constexpr int EV_LINE_FLOWER_CLICKED = 500006;  // data: the flower
constexpr int EV_LINE_FLOWER_DONE = 500007;     // data: the finished animator
constexpr int EV_LINE_SOLVED = 500010;
constexpr int EV_LINE_FINALE_DONE = 500011;
// The ladybug's walk: up, a pause, a turn; down, a pause, a turn.
constexpr int EV_LINE_BUG_UP = 500020;
constexpr int EV_LINE_BUG_UP_DONE = 500021;
constexpr int EV_LINE_BUG_TURN_DOWN = 500022;
constexpr int EV_LINE_BUG_DOWN = 500023;
constexpr int EV_LINE_BUG_DOWN_DONE = 500024;
constexpr int EV_LINE_BUG_TURN_UP = 500025;

// ---- spot-the-difference level (cChapter3Game5) ----
constexpr int MENU_CHAPTER3_GAME5 = 106261;
constexpr int EV_CHAPTER3_GAME5_EYES_FIRST = 1500000;  // to 1500004: the eyes blinking in both copies

// ---- cuckoo-clock level (cChapter3Game6) ----
constexpr int MENU_CHAPTER3_GAME6 = 106266;
constexpr int MENU_CHAPTER3_GAME6_CHEST = 500000;  // the chest close-up
constexpr int MENU_CHAPTER3_GAME6_CLOCK = 500001;  // the clock close-up
constexpr int SOUND_CUCKOO_CALL = 300142;
constexpr int SOUND_CUCKOO_WIND = 300143;
constexpr int SOUND_CUCKOO_TICK = 300144;
constexpr int SOUND_CUCKOO_KEY_PUT = 3009;
constexpr int ITEM_CHAPTER3_CLOCK_KEY = 256;  // "clockkey", icon data/chapter3/game6/key.png
// The key hole's two hotspots, then the key-turn chain: key shown, half turn, turned, hand, door, cuckoo.
constexpr int EV_CUCKOO_KEYHOLE_CLICKED = 500002;
constexpr int EV_CUCKOO_KEY_USED = 500003;
constexpr int EV_CUCKOO_KEY_SHOWN = 500004;
constexpr int EV_CUCKOO_HALF_TURN = 500005;
constexpr int EV_CUCKOO_KEY_TURNED = 500006;
constexpr int EV_CUCKOO_HAND_DONE = 500010;
constexpr int EV_CUCKOO_DOOR_OPEN = 500011;
constexpr int EV_CUCKOO_DOOR_SHOWN = 500012;
constexpr int EV_CUCKOO_GROWN = 500013;

// ---- second hub (cChapter3ISS) ----
constexpr int MENU_CHAPTER3_ISS = 106250;
constexpr int CHAPTER3_ISS_STAGE = 62;  // the second hub keeps no record; its stage value
constexpr int SOUND_ISS_GULL0 = 3006;   // the gulls' three cries, "data/chapter3/iss/gull0..2.ogg"
constexpr int SOUND_ISS_GULL1 = 3007;
constexpr int SOUND_ISS_GULL2 = 3008;
// The face's three loops, each fade out, wait, fade in, hold; the fifth id of each is the kit loop's
// wait step, inside the range the hub's Unload cancels (106200 to 106223).
constexpr int EV_ISS_EYES_OUT = 106206;
constexpr int EV_ISS_EYES_WAIT = 106207;
constexpr int EV_ISS_EYES_IN = 106208;
constexpr int EV_ISS_EYES_HOLD = 106209;
constexpr int EV_ISS_EYES_HIDDEN = 106210;
constexpr int EV_ISS_SECOND_MOUTH_OUT = 106212;
constexpr int EV_ISS_SECOND_MOUTH_WAIT = 106213;
constexpr int EV_ISS_SECOND_MOUTH_IN = 106214;
constexpr int EV_ISS_SECOND_MOUTH_HOLD = 106215;
constexpr int EV_ISS_SECOND_MOUTH_HIDDEN = 106216;
constexpr int EV_ISS_MOUTH_OUT = 106218;
constexpr int EV_ISS_MOUTH_WAIT = 106219;
constexpr int EV_ISS_MOUTH_IN = 106220;  // with a gull's cry
constexpr int EV_ISS_MOUTH_HOLD = 106221;
constexpr int EV_ISS_MOUTH_HIDDEN = 106222;

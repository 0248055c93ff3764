#pragma once
// Ids of the shipyard: its menus, their components, and the events it posts, hears and sends
// itself. The main menu opens and closes the shipyard with the events of the first block.
#include "game/frontend/FrontendIds.h"

// ---- the shipyard and the main menu ----
constexpr int EV_LEAVE_SHIPYARD = 104060;          // back to the main menu's screen
constexpr int EV_SHIPYARD_BACK_TO_LEVEL = 105015;  // back to the level that opened it
constexpr int EV_SHIPYARD_GUIDED_BACK = 104165;    // end of a guided visit
constexpr int EV_SHIPYARD_FROM_LEVEL = 105014;     // posted by the main menu right after activating
constexpr int EV_SHIPYARD_GUIDED_OPEN = 104162;    // the HUD asks for a guided visit
constexpr int EV_SHIPYARD_GUIDED = 104163;         // posted by the main menu 1 s after that
constexpr int EV_DELETE_CHAPTERS = 104189;         // the main menu deletes every chapter cartridge
constexpr int EV_START_CHAPTER = 105007;           // value: the chapter index to build and start
// Keys under which the main menu saves the screen while the shipyard is open.
constexpr int SHIPYARD_SAVED_CARTRIDGES = 104056;
constexpr int SHIPYARD_SAVED_LAYOUT = 104057;

// ---- menus ----
constexpr int MENU_SHIPYARD = 104058;
constexpr int MENU_NEXT_CHAPTER_CARD = 555000;
constexpr int MENU_ROADSTEAD = 556016;
constexpr int MENU_SHIP_READY = 556022;

// ---- MENU_SHIPYARD components ----
constexpr int SY_BLOCKER = 9999;           // full-screen hotspot, disabled
constexpr int SY_TRAVEL_BACK = 4;
constexpr int SY_UPDATE = 5;
constexpr int SY_SPARKLE = 7;              // over the update button while stages wait
constexpr int SY_MOTES = 8;                // light motes across the sky
constexpr int SY_ARROW_UPDATE = 55;
constexpr int SY_ARROW_TRAVEL = 56;
constexpr int SY_PILE_1 = 200;             // shown with one stage waiting
constexpr int SY_PILE_2 = 201;             // and with two or more
constexpr int SY_MISC_FIRST = 202;         // 202-205: loose objects placed at random
constexpr int SY_MISC_COUNT = 4;
constexpr int SY_PALM_RIGHT = 206;
constexpr int SY_PALM_LEFT = 207;
constexpr int SY_TITLE_PLATE = 902;
constexpr int SY_TITLE = 903;
constexpr int SY_WAVE_FIRST = 310;         // 310-344
constexpr int SY_WAVE_COUNT = 35;
constexpr int SY_GLOW_OFFSET = 100;        // the additive copy of stage picture p is p + 100
// The indicators (never drawn: each carries an alpha factor 0), still kept up to date.
constexpr int SY_COUNTER = 15007;          // levels still to play
constexpr int SY_COUNTER_OUT = 15006;      // the outgoing counter of a cross-fade
constexpr int SY_HINT_MANY = 15008;        // several levels left
constexpr int SY_HINT_ONE = 150088;        // one level left
constexpr int SY_HINT_DONE = 1500888;      // boat of the chapter complete
constexpr int SY_MARK_FIRST = 15010;       // 15010-15015: one mark per level of the chapter
constexpr int SY_MARK_COPY_FIRST = 15020;  // 15020-15025: their fading copies
constexpr int SY_MARK_COUNT = 6;
constexpr int SY_INDICATOR_LAYER = 666;
constexpr int SY_TITLE_LAYER = 667;

// ---- MENU_NEXT_CHAPTER_CARD components ----
constexpr int CARD_DOG = 0;
constexpr int CARD_BUTTON = 1;
constexpr int CARD_ROPES = 2;
constexpr int CARD_DOG_EYES = 3;
constexpr int CARD_SPARKLE = 9;

// ---- events of the shipyard's own buttons and chains ----
constexpr int EV_SY_TRAVEL_BACK = 104059;
constexpr int EV_SY_UPDATE = 104078;
constexpr int EV_SY_REVEAL_NEXT = 104081;
constexpr int EV_SY_WAVE_DONE = 104084;           // data: the wave's animator
constexpr int EV_SY_BOAT_DONE_SOUND = 104088;
constexpr int EV_SY_BUILD = 104216;
constexpr int EV_SY_NEXT_CHAPTER = 104405;        // card button, Escape on the card
constexpr int EV_SY_NEXT_FADED = 105008;
constexpr int EV_SY_BOAT_COMPLETE = 105018;
constexpr int EV_SY_CARD_SPARKLE = 105020;        // value > 0: the card comes sooner
constexpr int EV_SY_ADVANCE_CHAPTER = 105060;
constexpr int EV_SY_GUIDE_TIP = 106464;
constexpr int EV_SY_CARD_IN = 555001;
constexpr int EV_SY_BLINK_CLOSED = 556000;        // 556000-556004: the card dog's blink loop
constexpr int EV_SY_BLINK_OPEN = 556001;
constexpr int EV_SY_BLINK_OPENED = 556002;
constexpr int EV_SY_BLINK_CLOSE = 556003;
constexpr int EV_SY_BLINK_CLOSING_DONE = 556004;
constexpr int EV_SY_GUIDE_TIP_CLOSED = 556032;
constexpr int EV_SY_GUIDE_TRAVEL_ARROW = 556034;
constexpr int EV_SY_BOAT_DONE_SOUND_AGAIN = 556040;
// Notices no part of the game acts on.
constexpr int EV_SY_NOTICE_GUIDED = 104157;
constexpr int EV_SY_NOTICE_GUIDED_UPDATE = 104159;
constexpr int EV_SY_NOTICE_GUIDED_BACK = 104160;

// ---- MENU_ROADSTEAD components (the travel-back button and the title as in MENU_SHIPYARD) ----
constexpr int RS_SEA_MOTES_FIRST = 8;      // 8-10: bands of light motes over the water
constexpr int RS_SHIP_MOTES = 11;
constexpr int RS_SHIP = 100;
constexpr int RS_OUTLINE = 6000;           // shape emitter sparkling along the ship's outline
constexpr int RS_OUTLINE_LAYER = 1000;
constexpr int RS_PALM_FIRST = 206;         // 206-208

// ---- MENU_SHIP_READY components ----
constexpr int SHIP_READY_SHEET = 100;
constexpr int SHIP_READY_PICTURE = 103;
constexpr int SHIP_READY_BACK = 1;

// ---- roadstead ----
constexpr int EV_RS_OPEN = 556010;
constexpr int EV_RS_FADED_IN = 556011;
constexpr int EV_RS_LOAD = 556014;
constexpr int EV_RS_WAVE_DONE = 556017;
constexpr int EV_RS_SHIP_READY_FADE = 556018;     // end of the last chapter-boat build
constexpr int EV_RS_TRAVEL_BACK = 556019;
constexpr int EV_RS_TRAVEL_FADED = 556020;
constexpr int EV_RS_LEAVE = 556021;
constexpr int EV_RS_DIALOG = 556023;
constexpr int EV_RS_DIALOG_CLOSE = 556024;
constexpr int EV_RS_DIALOG_CLOSED = 556025;
constexpr int EV_RS_DIALOG_BUILD = 556026;
constexpr int EV_RS_DIALOG_DROP = 556029;

// ---- sounds ----
constexpr int SOUND_SY_BUILDING = 514;
constexpr int SOUND_SY_BOAT_DONE = 520;
constexpr int SOUND_SY_CARD = 522;
constexpr int SOUND_SY_SEA = 300002;              // env channel
constexpr int SOUND_SY_AMBIENCE = SOUND_AMBIENCE_2;        // the music scene's ambience
constexpr int MUSIC_PROFILE_SHIPYARD = MUSIC_PROFILE_FRONT;
constexpr int SOUND_SHIP_READY = 7000;

// The chapter whose single level has no boat stage: the roadstead stands in for the shipyard.
constexpr int SHIPYARD_ROADSTEAD_CHAPTER = 5;
// The chapter whose complete boat leads to the roadstead in ship-ready mode.
constexpr int SHIPYARD_LAST_BOAT_CHAPTER = 4;

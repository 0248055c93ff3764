#pragma once
// Ids of chapter 6, the last chapter: its one scene's cartridge and menu, its start and travel-back
// events, and what the final scene adds of its own in its section below. The chapter cartridge's own
// id, CART_CHAPTER6, is the front end's (FrontendIds.h); the ids every chapter shares are in
// game/play/SceneIds.h; the set-sail screen's are the HUD's (HudIds.h).
#include "game/frontend/FrontendIds.h"
#include "game/play/SceneIds.h"

// ---- the scene: its cartridge id and indexes ----
constexpr int CART_CHAPTER6_GAME1 = 106411;  // the final level (spot the difference)
constexpr int CHAPTER6_INDEX = 5;
constexpr int CHAPTER6_GAME1_INDEX = 0;

// ---- the chapter's start and travel back ----
constexpr int EV_CHAPTER6_START = 106410;         // enters the final level
constexpr int EV_CHAPTER6_BACK_FADED = 106412;    // the travel-back fade's finish: the start next update
constexpr int TAG_CHAPTER6_BACK = 106417;

// ---- the cartridge (cChapter6Cartridge): the rest of its ids ----

// ---- final level (cChapter6Game1) ----
constexpr int MENU_CHAPTER6_GAME1 = 106419;
// The closing fade's finish after the set-sail button: it reaches only the final level, which then
// hands the game to the ending.
constexpr int EV_CHAPTER6_GAME1_SAILED = 555900;
constexpr int SOUND_CHAPTER6_GAME_WIN = 6000;  // score channel, at the last find

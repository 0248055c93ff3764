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

// ---- hub (cChapter5Game1) and its dark well ----

// ---- watermelon-and-nail level (cChapter5Game2) ----

// ---- night level (cChapter5Game3) ----

// ---- coal-shading level (cChapter5Game4) and its shading puzzle ----

// ---- picture-guessing game (cChapter5Game5) ----

// ---- search rounds (cChapter5Game6) ----

// ---- interlude hub (cChapter5ISS) ----

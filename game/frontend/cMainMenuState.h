#pragma once
// What the main menu's concerns share: its flags, its picture lists, the book page, the sway clock.
// cMainMenuCartridge owns one; each concern reads and writes the fields under these names.
#include "engine/core/cTimer.h"
#include "engine/graphics/cTextureList.h"
#include "game/frontend/mainMenuTables.h"

class iGUIComponent;

struct cMainMenuState {
    // The widest name, in pixels, that the two player-name edit boxes accept.
    int nameWidthLimit = mainmenus::NAME_WIDTH_LIMIT_PIXELS;
    // While set, the first-player name check runs every update; cleared when the first profile exists.
    bool nameEntryPending = true;
    // Set when the ending starts: the next Activate shows MENU_AFTER_ENDING and clears it.
    bool backFromEnding = false;
    // Set by Activate when MENU_GAME_TYPE is on screen at that moment.
    bool gameTypeDialog = false;
    cTextureList afterEndingPictures;  // the after-ending picture while that dialog shows
    cTextureList menuPictures;         // every picture Load loads; kept for the whole run
    cTextureList flagPictures;         // the profile flag; released when a chapter starts
    // The delete button clicked last in MENU_PROFILES (its id - 30 is the profile's row).
    iGUIComponent* deleteTarget = nullptr;
    cTimer swayClock;                  // drives the figure's sway in Update
    int bookPage = 1;                  // the chapter page (1-based) shown in the book
    int bookPageCopy = 1;              // the page at the book's last refresh
    int keyCounter = 0;                // which of the three key taps comes next
};

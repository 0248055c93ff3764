#pragma once
// One chapter of a profile: story flag, game records, boat stages, inventory and hints.
#include <vector>

#include "game/profiles/cGameProgress.h"

class cInventoryObject;

class cChapterProgress {
public:
    static constexpr int GAME_SLOTS = 7;

    cChapterProgress();

    int ftp;                                     // 1 while the chapter's story has not been shown
    int gameCount;                               // games the chapter uses of its seven slots
    cGameProgress games[GAME_SLOTS];
    int boatVisualProgress;                      // boat stages the shipyard shows as built
    int boatProgressAtStart;                     // boat stages when the chapter was (re)started
    std::vector<cInventoryObject*> ownedItems;   // catalogue items held in this chapter, oldest first
    std::vector<cInventoryObject*> visibleItems; // the owned items the bar shows in this level
    int hints;                                   // hints left in this chapter
};

#pragma once
// The saved state of one level: its hidden-object selection, found bonus hints and the level's own
// state words. Levels and the HUD read and write the fields directly.
#include <vector>

class cGameProgress {
public:
    // The longest skip lock the game ever gives a puzzle (a chapter reset sets it); a saved lock is
    // never read as more.
    static constexpr float MAX_SKIP_LOCK = 35.0f;

    cGameProgress();

    bool completed;
    std::vector<int> originalActiveItems;           // the hidden-object manager's current selection
    std::vector<int> originalActiveDuplicateItems;  // parts of multi-part objects in the selection
    std::vector<int> activeItems;                   // selected objects still to find
    std::vector<int> activeDuplicateItems;          // parts still to find
    std::vector<int> foundHints;                    // bonus-hint pick-ups already collected here
    std::vector<int> genPurpose;                    // free list for the level's own state
    int smemdesc;                                   // free state word of the level
    float skiplock;                                 // seconds before a relaxed player may skip
    int sprogress;                                  // the level's progress word (stage or bits)
};

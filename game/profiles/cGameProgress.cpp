/*
 * Gives a new level record its starting state: not completed, empty lists and zero state words.
 */
#include "game/profiles/cGameProgress.h"

// A fresh record's skip lock is 30 seconds, below the MAX_SKIP_LOCK of 35 that a chapter reset
// sets.
cGameProgress::cGameProgress() : completed(false), smemdesc(0), skiplock(30.0f), sprogress(0) {}

#include "game/profiles/cChapterProgress.h"

// The boat progress at start is left for cPlayerProfile::ResetChapter, which every profile runs.
cChapterProgress::cChapterProgress() : ftp(1), gameCount(2), boatVisualProgress(0), boatProgressAtStart(0), hints(5) {}

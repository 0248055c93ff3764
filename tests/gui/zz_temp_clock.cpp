// Stand-in for the global particle clock until the engine's globals define it.
#include "engine/core/cTimer.h"
cTimer g_particleClock;

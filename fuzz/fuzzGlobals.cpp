// The game's globals live together in the framework, which this build leaves out; the readers need
// only the archive manager.
#include "engine/core/cPAKFileManager.h"

constinit cPAKFileManager g_pakFileManager;

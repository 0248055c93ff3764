// The game's long-lived globals. They are built after the engine's (engine/framework/globals.cpp) and
// destroyed before them: the profile cartridge leaves the engine's cartridge registry when it goes.
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"

constinit cTipInfo g_tipInfos[cTipInfo::TABLE_SIZE];

// Not registered until start-up.
cProfileCartridge g_profileCartridge;

cInventoryCatalogue g_inventoryCatalogue;
cPlayerProfileDB g_playerProfileDB;

#include "game/frontend/cMainMenuProfiles.h"

#include "engine/framework/cEventDispatchTable.h"
#include "game/frontend/cMainMenuCartridge.h"

cMainMenuProfiles::cMainMenuProfiles(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuProfiles::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

#include "game/frontend/cMainMenuEnding.h"

#include "engine/framework/cEventDispatchTable.h"
#include "game/frontend/cMainMenuCartridge.h"

cMainMenuEnding::cMainMenuEnding(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuEnding::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

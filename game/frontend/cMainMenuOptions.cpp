#include "game/frontend/cMainMenuOptions.h"

#include "engine/framework/cEventDispatchTable.h"
#include "game/frontend/cMainMenuCartridge.h"

cMainMenuOptions::cMainMenuOptions(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuOptions::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

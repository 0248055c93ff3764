#include "game/frontend/cMainMenuShipyardDoor.h"

#include "engine/framework/cEventDispatchTable.h"
#include "game/frontend/cMainMenuCartridge.h"

cMainMenuShipyardDoor::cMainMenuShipyardDoor(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuShipyardDoor::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

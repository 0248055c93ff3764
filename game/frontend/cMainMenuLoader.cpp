#include "game/frontend/cMainMenuLoader.h"

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/cMainMenuMenus.h"
#include "game/hud/HudIds.h"

cMainMenuLoader::cMainMenuLoader(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuLoader::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

void cMainMenuLoader::Load() {
    cMainMenuMenus().Build();
    m_menu.Hud().Register(CART_UI);
    m_menu.Shipyard().Register(CART_SHIPYARD);
    g_eventQueue.PostEvent(EV_MAIN_MENU_LOADED, nullptr, 0);
}

#include "game/frontend/cMainMenuScreen.h"

#include "engine/framework/cEventDispatchTable.h"
#include "game/frontend/cMainMenuCartridge.h"

cMainMenuScreen::cMainMenuScreen(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuScreen::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

void cMainMenuScreen::Activate() {}
void cMainMenuScreen::Deactivate() {}
void cMainMenuScreen::Update() {}
void cMainMenuScreen::UpdateNameLabel() {}
void cMainMenuScreen::SetMenuMusic() {}
void cMainMenuScreen::StopBlinks() {}
void cMainMenuScreen::RestartBlinks() {}

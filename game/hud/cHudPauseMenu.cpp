#include "game/hud/cHudPauseMenu.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudPauseMenu::cHudPauseMenu(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudPauseMenu::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

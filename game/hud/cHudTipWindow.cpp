#include "game/hud/cHudTipWindow.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudTipWindow::cHudTipWindow(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudTipWindow::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

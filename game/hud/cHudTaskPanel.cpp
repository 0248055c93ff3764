#include "game/hud/cHudTaskPanel.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudTaskPanel::cHudTaskPanel(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudTaskPanel::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

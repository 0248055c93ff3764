#include "game/hud/cHudInventoryBar.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudInventoryBar::cHudInventoryBar(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudInventoryBar::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

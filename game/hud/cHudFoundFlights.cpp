#include "game/hud/cHudFoundFlights.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudFoundFlights::cHudFoundFlights(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudFoundFlights::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

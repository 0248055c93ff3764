#include "game/hud/cHudProtocol.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudProtocol::cHudProtocol(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudProtocol::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

#include "game/hud/cHudEndScreens.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudEndScreens::cHudEndScreens(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudEndScreens::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

#include "game/hud/cHudHints.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudHints::cHudHints(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudHints::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

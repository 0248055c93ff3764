#include "game/hud/cHudPuzzleSkip.h"

#include "game/hud/HudIds.h"
#include "game/hud/cHudDispatchTable.h"
#include "game/hud/cUICartridge.h"

cHudPuzzleSkip::cHudPuzzleSkip(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudPuzzleSkip::RegisterHandlers(cHudDispatchTable& table) {
    (void)table;
}

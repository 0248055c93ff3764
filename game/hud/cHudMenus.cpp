#include "game/hud/cHudMenus.h"

#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"

cHudMenus::cHudMenus(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudMenus::Build() {}

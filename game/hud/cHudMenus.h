#pragma once
// The HUD's menus: every component of its fifteen menus built from tables by one builder, once, when the HUD loads.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudMenus {
public:
    explicit cHudMenus(cUICartridge& hud);
    // Builds every menu (shows none), sets the slot point and starts the one-second tick.
    void Build();

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

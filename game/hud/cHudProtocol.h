#pragma once
// The level set-up protocol: panel variant, HUD mode, stage start, travel-back button, scene changes, fader and level clock, close-ups, location and exit tooltips, raw mouse events and the fast-click penalty.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudProtocol {
public:
    explicit cHudProtocol(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

#pragma once
// The stage-completed, time-out and set-sail screens and the panel's shipyard button.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudEndScreens {
public:
    explicit cHudEndScreens(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

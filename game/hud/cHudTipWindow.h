#pragma once
// The tip window laid out from a cTipInfo, its pages, the tutorial pages, the idle tip and the click-to-continue marker.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudTipWindow {
public:
    explicit cHudTipWindow(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

#pragma once
// Found objects flying from the scene to the chest, and the handshake with the level.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudFoundFlights {
public:
    explicit cHudFoundFlights(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

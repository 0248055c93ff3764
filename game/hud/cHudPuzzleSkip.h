#pragma once
// Skipping a puzzle after its lock time or for play time.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudPuzzleSkip {
public:
    explicit cHudPuzzleSkip(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

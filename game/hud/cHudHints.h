#pragma once
// Hints: the hint button, the task-row choice, the spotlight, the search mark and bonus hints.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudHints {
public:
    explicit cHudHints(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

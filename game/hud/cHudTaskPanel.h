#pragma once
// The task panel: task text and counter, the task list with names, colours, strike-outs and plural names.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudTaskPanel {
public:
    explicit cHudTaskPanel(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

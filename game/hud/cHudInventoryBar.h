#pragma once
// The inventory bar: picking up, scrolling, taking, holding, returning and using items.
class cUICartridge;
class cHudDispatchTable;
struct cHudState;

class cHudInventoryBar {
public:
    explicit cHudInventoryBar(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cHudDispatchTable& table);

private:
    cUICartridge& m_hud;
    cHudState& m_state;
};

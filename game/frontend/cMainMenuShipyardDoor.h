#pragma once
// The way into the shipyard from a level and the three ways back out of it: the screen and the
// cartridges are saved on the way in and restored on the way out.
class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuShipyardDoor {
public:
    explicit cMainMenuShipyardDoor(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);

private:
    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

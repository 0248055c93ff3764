#pragma once
// The options dialog, the volumes, the full-screen and widescreen boxes of both options dialogs,
// the chapter emblem pictures, and the sounds of every button and key.
class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuOptions {
public:
    explicit cMainMenuOptions(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);

private:
    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

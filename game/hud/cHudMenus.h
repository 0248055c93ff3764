#pragma once
// The HUD's menus: every component of its fifteen menus built from tables by cMenuBuilder, once, when the HUD loads.
#include <span>

#include "game/hud/hudMenuTables.h"

class cUICartridge;
struct cHudState;

class cHudMenus {
public:
    explicit cHudMenus(cUICartridge& hud);
    // Builds every menu (shows none), sets the slot point and starts the one-second tick.
    void Build();

    // The frame shared by the skip confirmations, the pause menu and the options dialog; the given
    // components come between the iron bars and the title.
    static void BuildDialogFrame(int menuId, const hudmenus::DialogFrameSpec& frame,
                                 std::span<const menutables::ComponentSpec> beforeTitle = {});

private:
    void BuildPanel();
    void BuildDialogs();
    void BuildEndScreens();
    void BuildSpotlight();
    void BuildOverlay();

    cUICartridge& m_hud;
    cHudState& m_state;
};

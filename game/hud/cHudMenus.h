#pragma once
// The HUD's menus: every component of its fifteen menus built from tables by one builder, once, when the HUD loads.
#include <functional>
#include <span>

#include "game/hud/hudMenuTables.h"

class cUICartridge;
class cEventDispatchTable;
class iGUIComponent;
struct cHudState;

class cHudMenus {
public:
    explicit cHudMenus(cUICartridge& hud);
    // Builds every menu (shows none), sets the slot point and starts the one-second tick.
    void Build();

    // Called after each component of a table is built, with the record and the new component.
    using AfterEach = std::function<void(const hudmenus::ComponentSpec&, iGUIComponent*)>;
    // One component from its record, under the given id; row k of a row record stands k steps lower.
    // Null when the menu does not exist.
    static iGUIComponent* BuildComponent(int menuId, const hudmenus::ComponentSpec& entry, int id, int row = 0);
    // Every record of the table in order (a record with a repeat count gives that many components).
    static void BuildTable(int menuId, std::span<const hudmenus::ComponentSpec> table, const AfterEach& after = {});
    // The frame shared by the skip confirmations, the pause menu and the options dialog; the given
    // components come between the iron bars and the title.
    static void BuildDialogFrame(int menuId, const hudmenus::DialogFrameSpec& frame,
                                 std::span<const hudmenus::ComponentSpec> beforeTitle = {});

private:
    void BuildPanel();
    void BuildDialogs();
    void BuildEndScreens();
    void BuildSpotlight();
    void BuildOverlay();

    cUICartridge& m_hud;
    cHudState& m_state;
};

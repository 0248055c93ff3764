#pragma once
// The main menu's fourteen menus, built once when the main menu loads and kept for the whole run:
// the three empty input blockers, the pause overlay, the main screen, the eight dialogs and the
// chapter book. Build shows none of them; each dialog's state is saved as built, so that every
// opening can bring it back (OpenMenuAnimated restores it).
#include <span>

#include "game/frontend/mainMenuTables.h"

class iGUIComponent;

class cMainMenuMenus {
public:
    // Needs the menu pictures loaded (sizes and places are read from them) and the GUI manager.
    void Build();

    // One component of a table under the given id (row k of a row record stands k steps lower);
    // null when the menu does not exist.
    static iGUIComponent* BuildComponent(int menuId, const mainmenus::Component& component, int id, int row = 0);
    // Every record in order (a row record gives as many components as it has rows).
    static void BuildTable(int menuId, std::span<const mainmenus::Component> table);
    // The sheet, the title plate, the two bars and the title text.
    static void BuildDialogFrame(int menuId, const mainmenus::DialogFrame& frame);

private:
    static void BuildDialog(const mainmenus::Dialog& dialog);
};

#pragma once
// Every inventory item the game knows, defined once at start-up. Items leave the catalogue only when a
// restart clears it, so the pointers that profiles and the HUD keep stay valid for the whole run.
#include <deque>

#include "game/play/cInventoryObject.h"

class cInventoryCatalogue {
public:
    // Appends a new item defined with these arguments (an id may be added twice) and returns it.
    cInventoryObject* Add(int id, const D3DXVECTOR2& size, int kind, const wchar_t* iconPath, const wchar_t* name,
                          int gameIndex, int firstTarget, const D3DXVECTOR2& altSize);
    // The first item with that id, or null.
    cInventoryObject* Find(int id);
    int GetCount() const { return (int)m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    // Forgets every item, for a game started again in the same process: whatever still points at an
    // item (profiles, the HUD, the cursor) must have been cleared first.
    void Clear() { m_items.clear(); }

private:
    std::deque<cInventoryObject> m_items;  // a deque keeps element addresses when it grows
};

extern cInventoryCatalogue g_inventoryCatalogue;

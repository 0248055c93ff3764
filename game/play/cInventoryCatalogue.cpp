/*
 * Keeps the game's inventory items in a deque. Add appends a default item and initialises it in
 * place, so the returned pointer is the stored element; Find returns the first match from a linear
 * scan.
 */
#include "game/play/cInventoryCatalogue.h"

cInventoryObject* cInventoryCatalogue::Add(int id, const D3DXVECTOR2& size, int kind, const wchar_t* iconPath,
                                           const wchar_t* name, int gameIndex, int firstTarget,
                                           const D3DXVECTOR2& altSize) {
    m_items.emplace_back();
    cInventoryObject* item = &m_items.back();
    item->Init(id, size, kind, iconPath, name, gameIndex, firstTarget, altSize);
    return item;
}

cInventoryObject* cInventoryCatalogue::Find(int id) {
    for (cInventoryObject& item : m_items)
        if (item.GetId() == id) return &item;
    return nullptr;
}

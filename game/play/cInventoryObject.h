#pragma once
// An item the player picks up in a scene and uses on something else. Every item lives in
// g_inventoryCatalogue for the whole run; profiles and the HUD only point at it.
#include "platform/d3dx9.h"

class cInventoryObject {
public:
    static constexpr int ICON_PATH_SIZE = 128;  // units, terminator included
    static constexpr int TARGET_SLOTS = 5;
    static constexpr int TARGET_EMPTY = -100;
    static constexpr int TARGET_ANY = -1;

    cInventoryObject();

    // Defines the item. An alternate size with both parts below 0.01 means "same as the size".
    void Init(int id, const D3DXVECTOR2& size, int kind, const wchar_t* iconPath, const wchar_t* name, int gameIndex,
              int firstTarget, const D3DXVECTOR2& altSize);
    // Puts the id into the first empty target slot; with all five used, logs and changes nothing.
    void AddTarget(int id);
    // True at the first target slot that equals id or accepts anything.
    bool CanBeUsedOn(int id) const;
    // World size of the icon's picture; the placeholder's size when no texture list holds it.
    D3DXVECTOR2 GetIconSize() const;

    void SetPersistent(bool persistent) { m_persistent = persistent; }
    bool IsPersistent() const { return m_persistent; }
    void SetUseEvent(int id) { m_useEvent = id; }
    int GetUseEvent() const { return m_useEvent; }
    void SetSelectEvent(int id) { m_selectEvent = id; }
    int GetSelectEvent() const { return m_selectEvent; }

    int GetId() const { return m_id; }
    int GetKind() const { return m_kind; }
    const wchar_t* GetName() const { return m_name; }
    int GetGameIndex() const { return m_gameIndex; }
    const wchar_t* GetIconPath() const { return m_iconPath; }
    int GetTarget(int slot) const { return slot >= 0 && slot < TARGET_SLOTS ? m_targets[slot] : TARGET_EMPTY; }

    // The HUD may resize the item; the defined size stays as it was given.
    D3DXVECTOR2& GetSize() { return m_size; }
    D3DXVECTOR2& GetOriginalSize() { return m_definedSize; }
    D3DXVECTOR2& GetAltSize() { return m_altSize; }

private:
    int m_id;
    int m_kind;
    const wchar_t* m_name;  // from the item-name table, not owned
    wchar_t m_iconPath[ICON_PATH_SIZE];
    D3DXVECTOR2 m_size;
    int m_useEvent;
    int m_selectEvent;
    bool m_persistent;
    D3DXVECTOR2 m_definedSize;
    int m_gameIndex;  // negative: every game of the chapter
    D3DXVECTOR2 m_altSize;
    int m_targets[TARGET_SLOTS];
};

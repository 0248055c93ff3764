/*
 * Defines an inventory item and its five target slots. The constructor marks every slot empty,
 * Init stores the item's settings and fills the first free slot, and CanBeUsedOn checks a given id
 * against the filled slots.
 */
#include "game/play/cInventoryObject.h"

#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/graphics/cTexture.h"

namespace {
// The two reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cInventoryObject";
const int kLineTargetsFull = 60;
const int kLineNoName = 75;
}  // namespace

cInventoryObject::cInventoryObject()
    : m_id(0),
      m_kind(-1),
      m_name(nullptr),
      m_iconPath{},
      m_size(0.0f, 0.0f),
      m_useEvent(0),
      m_selectEvent(0),
      m_persistent(true),
      m_definedSize(0.0f, 0.0f),
      m_gameIndex(0),
      m_altSize(0.0f, 0.0f) {
    // Every slot starts empty, so the first AddTarget fills slot 0; Init on an item already set up
    // adds one more target.
    for (int& target : m_targets) target = TARGET_EMPTY;
}

void cInventoryObject::Init(int id, const D3DXVECTOR2& size, int kind, const wchar_t* iconPath, const wchar_t* name,
                            int gameIndex, int firstTarget, const D3DXVECTOR2& altSize) {
    // Both parts must be below 0.01 for the fallback: (0, 0) takes the size, while (0, 0.3) is
    // kept as given.
    m_altSize = (altSize.x < 0.01f && altSize.y < 0.01f) ? size : altSize;
    // A null name is logged but still stored.
    if (!name) LogError(kModule, kLineNoName);
    AddTarget(firstTarget);
    m_gameIndex = gameIndex;
    m_definedSize = size;
    m_kind = kind;
    m_id = id;
    if (iconPath) {
        // At most 127 units are copied and then terminated, so a longer path is cut short; a null
        // path leaves the earlier path in place.
        size_t length = wcsnlen(iconPath, ICON_PATH_SIZE - 1);
        wmemcpy(m_iconPath, iconPath, length);
        m_iconPath[length] = 0;
    }
    m_size = size;
    m_name = name;
}

void cInventoryObject::AddTarget(int id) {
    for (int& target : m_targets) {
        if (target == TARGET_EMPTY) {
            target = id;
            return;
        }
    }
    LogError(kModule, kLineTargetsFull);
}

bool cInventoryObject::CanBeUsedOn(int id) const {
    for (int target : m_targets) {
        if (target == TARGET_EMPTY) continue;  // an empty slot matches nothing, not even -100
        // A TARGET_ANY slot accepts every id.
        if (target == id || target == TARGET_ANY) return true;
    }
    return false;
}

D3DXVECTOR2 cInventoryObject::GetIconSize() const { return FindTexture(m_iconPath)->GetSize(); }

#include "game/play/cHiddenObjectManager.h"

#include <algorithm>

#include "engine/core/cLogger.h"
#include "engine/gui/iGUIComponent.h"
#include "game/profiles/cGameProgress.h"
#include "platform/crt.h"

cHiddenObject* g_lastAddedHiddenObject = nullptr;

namespace {
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cHiddenObjectManager";
const int kLineNoMainObject = 52;
const int kLineNothingToPick = 160;
const int kLineCandidatesUsedUp = 181;
const int kLineNoneInMenu = 414;
const int kLineNothingForPool = 456;
const int kLineNegativeIndex = 656;
// One report per id list of the game record that names an object this level cannot take back.
const int kLineBadActive = 742;
const int kLineBadActiveParts = 749;
const int kLineBadToFind = 756;
const int kLineBadPartsToFind = 763;

const wchar_t kNoName[] = L"Err";

bool Contains(const std::vector<cHiddenObject*>& list, const cHiddenObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Takes the first entry with the id out of the list; false when none has it.
bool RemoveFirstWithId(std::vector<cHiddenObject*>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](cHiddenObject* o) { return o->GetId() == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void RemoveAllWithParent(std::vector<cHiddenObject*>& list, int parentId) {
    std::erase_if(list, [parentId](cHiddenObject* o) { return o->GetParentId() == parentId; });
}

// The first object of the list with the id that the target list does not hold yet.
cHiddenObject* FirstNotIn(const std::vector<cHiddenObject*>& from, int id, const std::vector<cHiddenObject*>& target) {
    for (cHiddenObject* o : from)
        if (o->GetId() == id && !Contains(target, o)) return o;
    return nullptr;
}
}  // namespace

void cHiddenObjectManager::AddObject(int mainId, int group, iGUIComponent* component, const wchar_t* name,
                                     cTexture* foundTexture) {
    g_lastAddedHiddenObject = nullptr;
    if (!name) name = kNoName;
    cHiddenObject* main = nullptr;
    if (group == GROUP_PART) {
        main = Find(mainId);
        if (!main) {
            LogError(kModule, kLineNoMainObject);
            return;
        }
    }
    // An object is known by its component's id, so without a component nothing is registered (and
    // a main object does not become multi-part); the report is the one of an object bound to nothing.
    if (!component) {
        cHiddenObject unbound;
        unbound.Init(0, group, nullptr, name, foundTexture);
        return;
    }
    if (main) {
        main->SetParent(mainId);
        cHiddenObject& part = m_parts.emplace_back();
        part.Init(component->GetId(), main->GetGroup(), component, name, foundTexture);
        part.SetParent(mainId);
        g_lastAddedHiddenObject = &part;
        return;
    }
    cHiddenObject& object = m_objects.emplace_back();
    object.Init(component->GetId(), group, component, name, foundTexture);
    g_lastAddedHiddenObject = &object;
}

cHiddenObject* cHiddenObjectManager::Find(int id) {
    for (cHiddenObject& o : m_objects)
        if (o.GetId() == id) return &o;
    return FindPart(id);
}

cHiddenObject* cHiddenObjectManager::FindPart(int id) {
    for (cHiddenObject& o : m_parts)
        if (o.GetId() == id) return &o;
    return nullptr;
}

void cHiddenObjectManager::Select(cHiddenObject* object) {
    m_active.push_back(object);
    m_toFind.push_back(object);
    if (!object->IsMultiPart()) return;
    for (cHiddenObject& part : m_parts) {
        if (part.GetParentId() != object->GetId()) continue;
        m_partsToFind.push_back(&part);
        m_activeParts.push_back(&part);
    }
}

void cHiddenObjectManager::Activate(int group, int id) {
    for (cHiddenObject& o : m_objects)
        if (o.GetGroup() == group && o.GetId() == id && !IsToFind(id)) Select(&o);
}

void cHiddenObjectManager::ActivateById(int id) {
    if (cHiddenObject* o = Find(id)) m_active.push_back(o);
}

// The selection has count objects in random order, the forced ones at random places among them:
// each forced id lowers the number of random picks by one and is activated right after the pick
// whose number its slot names. A forced id that was drawn at random before its slot costs one more
// random pick; one that is not a main object of the group leaves the selection one short.
void cHiddenObjectManager::PickRandom(int count, int group, int forced1, int forced2, int forced3, bool reset) {
    if (m_objects.empty() && m_parts.empty()) return;
    std::vector<cHiddenObject*> candidates;
    for (cHiddenObject& o : m_objects)
        if (o.GetGroup() == group && o.IsEnabled()) candidates.push_back(&o);
    if ((int)candidates.size() < count) return;
    if (reset) ClearSelection();

    const int forced[3] = {forced1, forced2, forced3};
    for (int id : forced)
        if (id >= 0) --count;
    if (count <= 0) {
        LogError(kModule, kLineNothingToPick);
        return;
    }
    int slot[3];
    bool pending[3];
    for (int i = 0; i < 3; ++i) {
        slot[i] = rand() % count;
        pending[i] = forced[i] >= 0;
    }

    int picks = 0;
    while (count > 0) {
        // Without a reset the group may hold fewer free objects than asked for; drawing again
        // would then never end.
        bool anyFree = std::any_of(candidates.begin(), candidates.end(),
                                   [this](cHiddenObject* o) { return !IsToFind(o->GetId()); });
        if (!anyFree) {
            LogError(kModule, kLineCandidatesUsedUp);
            break;
        }
        cHiddenObject* pick = candidates[rand() % (int)candidates.size()];
        if (IsToFind(pick->GetId())) continue;
        Select(pick);
        --count;
        for (int i = 0; i < 3; ++i) {
            if (!pending[i] || slot[i] != picks) continue;
            if (IsToFind(forced[i]))
                ++count;
            else
                Activate(group, forced[i]);
            pending[i] = false;
        }
        ++picks;
    }
    // The story needs its forced objects even when the random picks ran out early.
    for (int i = 0; i < 3; ++i)
        if (pending[i]) Activate(group, forced[i]);
    m_hintPool = m_toFind;
}

void cHiddenObjectManager::MarkFound(int id) {
    if (m_toFind.empty()) return;
    auto hasId = [id](cHiddenObject* o) { return o->GetId() == id; };
    auto it = std::find_if(m_toFind.begin(), m_toFind.end(), hasId);
    if (it != m_toFind.end()) {
        cHiddenObject* found = *it;
        m_toFind.erase(it);
        if (found->IsMultiPart()) {
            // The entry's next piece joins the end of the list.
            const int parentId = found->GetParentId();
            auto next = std::find_if(m_partsToFind.begin(), m_partsToFind.end(),
                                     [parentId](cHiddenObject* o) { return o->GetParentId() == parentId; });
            if (next != m_partsToFind.end()) {
                m_toFind.push_back(*next);
                m_partsToFind.erase(next);
            }
        }
        m_lastFound = found;
        return;
    }
    // A piece found before its turn.
    auto part = std::find_if(m_partsToFind.begin(), m_partsToFind.end(), hasId);
    if (part != m_partsToFind.end()) {
        m_lastFound = *part;
        m_partsToFind.erase(part);
    }
}

void cHiddenObjectManager::Remove(int id) {
    if (m_toFind.empty()) return;
    RemoveFirstWithId(m_toFind, id);
    RemoveFirstWithId(m_active, id);
    RemoveAllWithParent(m_partsToFind, id);
    RemoveAllWithParent(m_activeParts, id);
    m_hintPool = m_toFind;
}

cHiddenObject* cHiddenObjectManager::PickHintTarget(int menuId) {
    if (menuId >= 0) {
        if (m_toFind.empty()) {
            LogError(kModule, kLineNoneInMenu);
            return nullptr;
        }
        std::vector<cHiddenObject*> inMenu;
        for (cHiddenObject* o : m_toFind)
            if (o->GetMenu() == menuId) inMenu.push_back(o);
        if (inMenu.empty()) return nullptr;
        return inMenu[rand() % (int)inMenu.size()];
    }
    if (m_toFind.empty()) {
        LogError(kModule, kLineNothingForPool);
        return nullptr;
    }
    std::erase_if(m_hintPool, [this](cHiddenObject* o) { return !Contains(m_toFind, o); });
    if (m_hintPool.empty()) m_hintPool = m_toFind;
    const int index = rand() % (int)m_hintPool.size();
    cHiddenObject* target = m_hintPool[index];
    m_hintPool.erase(m_hintPool.begin() + index);
    return target;
}

void cHiddenObjectManager::ClearSelection() {
    m_hintPool.clear();
    m_toFind.clear();
    m_partsToFind.clear();
    m_active.clear();
    m_activeParts.clear();
}

void cHiddenObjectManager::Clear() {
    ClearSelection();
    m_lastFound = nullptr;
    if (g_lastAddedHiddenObject) {
        for (cHiddenObject& o : m_objects)
            if (&o == g_lastAddedHiddenObject) g_lastAddedHiddenObject = nullptr;
        for (cHiddenObject& o : m_parts)
            if (&o == g_lastAddedHiddenObject) g_lastAddedHiddenObject = nullptr;
    }
    m_objects.clear();
    m_parts.clear();
}

int cHiddenObjectManager::CountFound() const {
    return (int)(m_active.size() + m_activeParts.size()) - (int)(m_toFind.size() + m_partsToFind.size());
}

int cHiddenObjectManager::CountPartsToFind(int parentId) const {
    return (int)std::count_if(m_partsToFind.begin(), m_partsToFind.end(),
                              [parentId](cHiddenObject* o) { return o->GetParentId() == parentId; });
}

cHiddenObject* cHiddenObjectManager::GetToFind(int n) const {
    return n >= 0 && n < (int)m_toFind.size() ? m_toFind[n] : nullptr;
}

cHiddenObject* cHiddenObjectManager::GetActive(int n) const {
    if (n < 0) {
        LogError(kModule, kLineNegativeIndex);
        return nullptr;
    }
    return n < (int)m_active.size() ? m_active[n] : nullptr;
}

cHiddenObject* cHiddenObjectManager::GetFound(int n) const {
    if (n < 0) return nullptr;
    for (const std::vector<cHiddenObject*>* list : {&m_active, &m_activeParts}) {
        for (cHiddenObject* o : *list) {
            if (IsToFind(o->GetId())) continue;
            if (n == 0) return o;
            --n;
        }
    }
    return nullptr;
}

cHiddenObject* cHiddenObjectManager::FindToFindByParent(int parentId) const {
    for (cHiddenObject* o : m_toFind)
        if (o->GetParentId() == parentId) return o;
    return nullptr;
}

bool cHiddenObjectManager::IsToFind(int id) const {
    auto hasId = [id](cHiddenObject* o) { return o->GetId() == id; };
    return std::any_of(m_toFind.begin(), m_toFind.end(), hasId) ||
           std::any_of(m_partsToFind.begin(), m_partsToFind.end(), hasId);
}

bool cHiddenObjectManager::IsSelected(const cHiddenObject* object) const {
    return Contains(m_active, object) || Contains(m_activeParts, object);
}

void cHiddenObjectManager::CollectToFind(std::vector<cHiddenObject*>& list) const {
    list.insert(list.end(), m_toFind.begin(), m_toFind.end());
    list.insert(list.end(), m_partsToFind.begin(), m_partsToFind.end());
}

void cHiddenObjectManager::CollectActiveIds(std::vector<int>& list) const {
    for (cHiddenObject* o : m_active) list.push_back(o->GetComponent() ? o->GetComponent()->GetId() : o->GetId());
    for (cHiddenObject* o : m_activeParts) list.push_back(o->GetComponent() ? o->GetComponent()->GetId() : o->GetId());
}

void cHiddenObjectManager::SaveState(cGameProgress& record) const {
    auto ids = [](const std::vector<cHiddenObject*>& from, std::vector<int>& to) {
        to.clear();
        for (cHiddenObject* o : from) to.push_back(o->GetId());
    };
    ids(m_active, record.originalActiveItems);
    ids(m_activeParts, record.originalActiveDuplicateItems);
    ids(m_toFind, record.activeItems);
    ids(m_partsToFind, record.activeDuplicateItems);
}

// The record comes from a file the player's folder may have changed, and from levels whose objects
// may have changed since it was written. So every id must name an object this level registered, and
// parts come only from the parts. The selection lists keep repeats, as a level that shows an object
// twice saved them. What is still to find comes only from the selection just restored, once (so
// CountFound never goes below 0), and a part waits only while a piece of its object is asked for, or
// it could never be found. Anything else is reported and left out.
void cHiddenObjectManager::LoadState(const cGameProgress& record) {
    ClearSelection();
    for (int id : record.originalActiveItems) {
        cHiddenObject* o = Find(id);
        if (!o) {
            LogError(kModule, kLineBadActive);
            continue;
        }
        m_active.push_back(o);
    }
    for (int id : record.originalActiveDuplicateItems) {
        cHiddenObject* o = FindPart(id);
        if (!o) {
            LogError(kModule, kLineBadActiveParts);
            continue;
        }
        m_activeParts.push_back(o);
    }
    for (int id : record.activeItems) {
        cHiddenObject* o = FirstNotIn(m_active, id, m_toFind);
        if (!o) o = FirstNotIn(m_activeParts, id, m_toFind);
        if (!o) {
            LogError(kModule, kLineBadToFind);
            continue;
        }
        m_toFind.push_back(o);
    }
    for (int id : record.activeDuplicateItems) {
        cHiddenObject* o = FirstNotIn(m_activeParts, id, m_partsToFind);
        if (!o || Contains(m_toFind, o) || !IsParentToFind(o->GetParentId())) {
            LogError(kModule, kLineBadPartsToFind);
            continue;
        }
        m_partsToFind.push_back(o);
    }
}

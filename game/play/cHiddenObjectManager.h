#pragma once
// The hidden objects of one level: every registered object, the current selection (what the task
// asks for), what of it is still to find, the order in which hints visit it, and its record in the
// player's game progress.
//
// A multi-part object is one task entry made of several components: the main object and parts
// registered with GROUP_PART. Its pieces are asked for one at a time: the parts wait in the
// parts-to-find list and join the to-find list when the piece before them is found.
#include <list>
#include <vector>

#include "game/play/cHiddenObject.h"

class cGameProgress;

class cHiddenObjectManager {
public:
    // The group a part is registered with; the part then takes its main object's group.
    static constexpr int GROUP_PART = 2007;

    cHiddenObjectManager() = default;
    // Clears g_lastAddedHiddenObject when it points at one of this manager's objects.
    ~cHiddenObjectManager() { Clear(); }
    cHiddenObjectManager(const cHiddenObjectManager&) = delete;
    cHiddenObjectManager& operator=(const cHiddenObjectManager&) = delete;

    // Registers an object for the component and leaves it in g_lastAddedHiddenObject. For a part,
    // mainId names the main object (unknown: reported, nothing registered); otherwise it is unused.
    // A null name becomes "Err"; a null component is reported and registers nothing.
    void AddObject(int mainId, int group, iGUIComponent* component, const wchar_t* name, cTexture* foundTexture);
    // Main objects first, then parts; null when none has the id.
    cHiddenObject* Find(int id);

    // Every main object of the group with the id that is not to find yet joins the selection, with
    // its parts.
    void Activate(int group, int id);
    // Shows the object in the task list without asking for it.
    void ActivateById(int id);
    // Selects count enabled main objects of the group in random order; the forced ids (negative:
    // none) take random places among them. See the source for the rules.
    void PickRandom(int count, int group, int forced1, int forced2, int forced3, bool reset);
    // The piece was found: a multi-part entry then asks for its next piece.
    void MarkFound(int id);
    // The entry leaves the selection without being found.
    void Remove(int id);
    // menuId 0 or more: a random to-find object of that menu. Below 0: the next object of the hint
    // pool, which offers every object still to find once before it repeats one.
    cHiddenObject* PickHintTarget(int menuId);

    // Empties the selection; the registered objects stay.
    void ClearSelection();
    // Empties everything, the registered objects too.
    void Clear();

    int CountToFind() const { return (int)m_toFind.size(); }
    int CountActive() const { return (int)m_active.size(); }
    int CountFound() const;
    int CountPartsToFind(int parentId) const;
    int CountRegistered() const { return (int)(m_objects.size() + m_parts.size()); }
    cHiddenObject* GetToFind(int n) const;
    // A negative n is reported.
    cHiddenObject* GetActive(int n) const;
    // The n-th selected piece (main objects, then parts) that is not to find any more.
    cHiddenObject* GetFound(int n) const;
    cHiddenObject* FindToFindByParent(int parentId) const;
    bool IsParentToFind(int parentId) const { return FindToFindByParent(parentId) != nullptr; }
    bool IsToFind(int id) const;
    // The object is part of the current selection (found or not); a cleared selection holds nothing.
    bool IsSelected(const cHiddenObject* object) const;
    void CollectToFind(std::vector<cHiddenObject*>& list) const;
    void CollectActiveIds(std::vector<int>& list) const;
    cHiddenObject* GetLastFound() const { return m_lastFound; }
    // Read-only views of the selection lists, in their order.
    const std::vector<cHiddenObject*>& GetToFindList() const { return m_toFind; }
    const std::vector<cHiddenObject*>& GetPartsToFindList() const { return m_partsToFind; }
    const std::vector<cHiddenObject*>& GetActiveList() const { return m_active; }
    const std::vector<cHiddenObject*>& GetActivePartsList() const { return m_activeParts; }
    const std::vector<cHiddenObject*>& GetHintPool() const { return m_hintPool; }
    // Read-only views of every registered object: the main objects, and the further pieces of the
    // multi-part ones, in the order they were registered.
    const std::list<cHiddenObject>& GetObjects() const { return m_objects; }
    const std::list<cHiddenObject>& GetParts() const { return m_parts; }

    // The selection as the four id lists of the game record, and back.
    void SaveState(cGameProgress& record) const;
    void LoadState(const cGameProgress& record);

private:
    // Appends the object to active and to-find, and its parts to parts-to-find and active parts.
    void Select(cHiddenObject* object);
    cHiddenObject* FindPart(int id);

    // By value in lists: the pointer lists below and g_lastAddedHiddenObject point into them.
    std::list<cHiddenObject> m_objects;
    std::list<cHiddenObject> m_parts;
    std::vector<cHiddenObject*> m_toFind;
    std::vector<cHiddenObject*> m_partsToFind;
    std::vector<cHiddenObject*> m_active;
    std::vector<cHiddenObject*> m_activeParts;
    std::vector<cHiddenObject*> m_hintPool;
    cHiddenObject* m_lastFound = nullptr;
};

// The object AddObject registered last (null when it registered none); levels finish it at once.
extern cHiddenObject* g_lastAddedHiddenObject;

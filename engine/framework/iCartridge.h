#pragma once
// Base of every screen, overlay and scene. A cartridge joins the cartridge manager's registry by
// Register(id); while active it gets Update once per frame and OnEvent for every event.
// The manager never owns a cartridge: owners keep them as members or on the heap.

class iCartridge {
public:
    iCartridge();

    // The virtual operations, in this slot order.
    // Called by Register right after the cartridge joins the registry.
    virtual void Load() = 0;
    // Called by cCartridgeManager::ActivateCartridge after the active flag is set.
    virtual void Activate() = 0;
    // Called by cCartridgeManager::DeactivateCartridge after the active flag is cleared.
    virtual void Deactivate() = 0;
    virtual void Update() = 0;
    virtual void OnEvent(int id, void* data, int param) = 0;
    // Leaves the registry without Unload, so deleting a cartridge during a walk is safe.
    virtual ~iCartridge();
    // Called by Unregister before the cartridge leaves the registry.
    virtual void Unload();

    // id <= 0: nothing. Otherwise stores the id, joins the registry unless listed, then Load().
    void Register(int id);
    // Unload(), then leaves the registry; the active flag and the id stay as they are.
    void Unregister();

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    int GetId() const { return m_id; }

    // Membership is by address: a copy would be a second cartridge claiming the first one's place.
    iCartridge(const iCartridge&) = delete;
    iCartridge& operator=(const iCartridge&) = delete;

protected:
    bool m_active;
    int m_id;
};

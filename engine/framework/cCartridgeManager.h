#pragma once
// The one registry of cartridges, in registration order. Its two walks (UpdateActive and
// DispatchEvent) follow the live registry: handlers may register, activate, deactivate, unregister
// and delete cartridges while a walk, or several nested ones, stand on them.
// Besides the registry it keeps saved sets of active flags under int keys.
#include <vector>

#include "engine/core/cWalkSafeList.h"

class iCartridge;

class cCartridgeManager {
public:
    // A saved set of active flags; both id lists follow registration order.
    struct Snapshot {
        std::vector<int> activeIds;
        std::vector<int> inactiveIds;
        int key;
    };

    // Constant-initialised: cartridges that are globals register and leave whatever the order of
    // the translation units.
    constexpr cCartridgeManager() = default;
    ~cCartridgeManager();
    cCartridgeManager(const cCartridgeManager&) = delete;
    cCartridgeManager& operator=(const cCartridgeManager&) = delete;

    // Update() on every active cartridge, in registration order.
    void UpdateActive();
    // OnEvent on every active cartridge, in registration order.
    void DispatchEvent(int id, void* data, int param);

    // The first registered cartridge with the id, or null.
    iCartridge* FindCartridge(int id);
    // Sets the flag, then Activate() (also when already active). Nothing for an unknown id.
    void ActivateCartridge(int id);
    // Clears the flag, then Deactivate() (also when already inactive). Nothing for an unknown id.
    void DeactivateCartridge(int id);

    void SaveState(int key);
    void RestoreState(int key);
    // Drops every snapshot with the key, so that a later restore does not take a stale one.
    void DiscardState(int key);

    void AddCartridge(iCartridge* cartridge);
    void RemoveCartridge(iCartridge* cartridge);
    // Deactivates and unregisters (Unload, then leave) every cartridge, first registered first, and
    // drops the saved states: the registry as the program starts it.
    void Clear();

    size_t GetCount() const { return m_cartridges.Size(); }
    bool IsRegistered(const iCartridge* cartridge) const;
    size_t GetSnapshotCount() const { return m_snapshots.Size(); }

private:
    cWalkSafeList<iCartridge*> m_cartridges;
    cWalkSafeList<Snapshot> m_snapshots;
};

extern cCartridgeManager g_cartridgeManager;

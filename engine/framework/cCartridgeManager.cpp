/*
 * Implements the registry's walks, activation and snapshots over two walk-safe lists. Every id
 * lookup goes through FindCartridge, so an id held by several cartridges resolves to the first one
 * registered. Snapshots accumulate in the order they are saved, and a restore uses the earliest
 * one with its key and then removes it.
 */
#include "engine/framework/cCartridgeManager.h"

#include "engine/framework/iCartridge.h"

// Only empties the lists: no cartridge method is called here, unlike Clear, which unregisters each
// one.
cCartridgeManager::~cCartridgeManager() {
    m_snapshots.Clear();
    m_cartridges.Clear();
}

void cCartridgeManager::UpdateActive() {
    // The flag is read when the entry is reached, so a handler that clears it first is obeyed.
    m_cartridges.ForEach([](iCartridge* cartridge) {
        if (cartridge->IsActive()) cartridge->Update();
    });
}

void cCartridgeManager::DispatchEvent(int id, void* data, int param) {
    m_cartridges.ForEach([&](iCartridge* cartridge) {
        if (cartridge->IsActive()) cartridge->OnEvent(id, data, param);
    });
}

iCartridge* cCartridgeManager::FindCartridge(int id) {
    iCartridge** found = m_cartridges.FindIf([id](iCartridge* c) { return c->GetId() == id; });
    return found ? *found : nullptr;
}

void cCartridgeManager::ActivateCartridge(int id) {
    iCartridge* cartridge = FindCartridge(id);
    if (!cartridge) return;
    // The flag is set first, so IsActive already reports true while Activate runs.
    cartridge->SetActive(true);
    cartridge->Activate();
}

void cCartridgeManager::DeactivateCartridge(int id) {
    iCartridge* cartridge = FindCartridge(id);
    if (!cartridge) return;
    // The flag is cleared first, so a DispatchEvent that runs during Deactivate already skips this
    // cartridge.
    cartridge->SetActive(false);
    cartridge->Deactivate();
}

void cCartridgeManager::SaveState(int key) {
    // An empty registry saves nothing, so a later RestoreState with this key finds no snapshot, or
    // an older one with the same key.
    if (m_cartridges.Empty()) return;
    Snapshot snapshot;
    snapshot.key = key;
    m_cartridges.ForEach([&](iCartridge* cartridge) {
        (cartridge->IsActive() ? snapshot.activeIds : snapshot.inactiveIds).push_back(cartridge->GetId());
    });
    // Duplicate keys are kept side by side until they are restored or discarded.
    m_snapshots.PushBack(std::move(snapshot));
}

void cCartridgeManager::RestoreState(int key) {
    Snapshot* snapshot = m_snapshots.FindIf([key](const Snapshot& s) { return s.key == key; });
    if (!snapshot) return;
    // Ids no longer registered are skipped; cartridges registered since keep their flags.
    for (int id : snapshot->activeIds)
        if (iCartridge* cartridge = FindCartridge(id)) cartridge->SetActive(true);
    // Only flags change: Activate and Deactivate are not called, so a restore does not rerun their
    // work.
    for (int id : snapshot->inactiveIds)
        if (iCartridge* cartridge = FindCartridge(id)) cartridge->SetActive(false);
    // Removed by address, so other snapshots with the same key stay for later restores.
    m_snapshots.RemoveFirstIf([snapshot](const Snapshot& s) { return &s == snapshot; });
}

void cCartridgeManager::DiscardState(int key) {
    m_snapshots.RemoveIf([key](const Snapshot& s) { return s.key == key; });
}

void cCartridgeManager::AddCartridge(iCartridge* cartridge) {
    // Null and already registered pointers are ignored, so each cartridge appears at most once.
    if (!cartridge || m_cartridges.Contains(cartridge)) return;
    m_cartridges.PushBack(cartridge);
}

void cCartridgeManager::RemoveCartridge(iCartridge* cartridge) { m_cartridges.Remove(cartridge); }

void cCartridgeManager::Clear() {
    // One at a time from the front: an Unload may unregister or delete other cartridges.
    while (iCartridge** first = m_cartridges.FindIf([](iCartridge*) { return true; })) {
        iCartridge* cartridge = *first;
        cartridge->SetActive(false);
        cartridge->Unregister();
        // Removed here as well, so the loop moves on even when Unregister leaves the cartridge
        // registered.
        m_cartridges.Remove(cartridge);
    }
    m_snapshots.Clear();
}

bool cCartridgeManager::IsRegistered(const iCartridge* cartridge) const {
    return m_cartridges.Contains(const_cast<iCartridge*>(cartridge));
}

/*
 * Register stores a positive id, joins the cartridge manager's registry and calls Load. Unregister
 * calls Unload and then leaves the registry. The destructor only leaves it.
 */
#include "engine/framework/iCartridge.h"

#include "engine/framework/cCartridgeManager.h"

iCartridge::iCartridge() : m_active(false), m_id(-1) {}

iCartridge::~iCartridge() { g_cartridgeManager.RemoveCartridge(this); }

void iCartridge::Unload() {}

void iCartridge::Register(int id) {
    if (id <= 0) return;
    m_id = id;
    g_cartridgeManager.AddCartridge(this);
    Load();
}

void iCartridge::Unregister() {
    Unload();
    g_cartridgeManager.RemoveCartridge(this);
}

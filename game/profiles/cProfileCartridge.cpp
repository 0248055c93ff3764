#include "game/profiles/cProfileCartridge.h"

#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfileDB.h"

std::wstring g_appDataFolder = L"data/core/";

cProfileCartridge::cProfileCartridge() {}

cProfileCartridge::~cProfileCartridge() {}

void cProfileCartridge::Load() {
    g_playerProfileDB.SetFolder(g_appDataFolder.c_str());
    ReloadProfiles();
}

void cProfileCartridge::OnEvent(int id, void*, int) {
    switch (id) {
        case EV_SAVE_ALL:
            if (!g_playerProfileDB.GetCurrentProfile()) break;
            // The framework copies the running options into the current profile first.
            g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
            g_playerProfileDB.SaveCurrent();
            break;
        case EV_RELOAD_PROFILES:
            ReloadProfiles();
            break;
        default:
            break;
    }
}

void cProfileCartridge::ReloadProfiles() {
    g_playerProfileDB.Clear();
    g_playerProfileDB.LoadAll();
    const wchar_t* last = g_settingsTable.Find(L"lastprofile");
    // Of players who share the settings' name the first is taken; the store lists the readable
    // players before any stand-in.
    cPlayerProfile* chosen = last ? g_playerProfileDB.FindProfile(last) : nullptr;
    if (!chosen) chosen = g_playerProfileDB.GetProfile(0);
    if (chosen) g_playerProfileDB.SelectProfile(*chosen, true);
}

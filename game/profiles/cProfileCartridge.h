#pragma once
// The small cartridge that loads every profile when it is registered at start-up and saves the
// current one whenever the game asks for a save.
#include <string>

#include "engine/framework/iCartridge.h"

class cProfileCartridge : public iCartridge {
public:
    cProfileCartridge();

    // Points the store at g_appDataFolder and loads every profile.
    void Load() override;
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int id, void* data, int param) override;
    ~cProfileCartridge() override;
    void Unload() override {}

    // Loads every profile again and selects the one named "lastprofile" in the settings table; when
    // none reads under that name, the saved stand-in for that name's file; else the newest.
    void ReloadProfiles();
};

extern cProfileCartridge g_profileCartridge;

// The per-user folder, ending in "/"; "data/core/" until the program entry finds the real one.
extern std::wstring g_appDataFolder;

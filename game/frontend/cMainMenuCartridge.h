#pragma once
// The front end of the game, its game-wide loader and the owner of the game flow between chapters.
// The framework owns the one instance and registers it after the splash (which runs Load while the
// loading screen shows progress); from then on it stays registered and active for the whole run,
// also while a chapter is played, and handles the front-end, shipyard, options and chapter
// hand-over events through one dispatch table that its concerns fill. It owns the HUD, the shipyard,
// the ending and the credits as members and the current chapter cartridge on the heap.
// "Sends itself" is a direct OnEvent call, never the queue.
#include <array>

#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/iCartridge.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/cCreditsCartridge.h"
#include "game/frontend/cExtroCartridge.h"
#include "game/frontend/cMainMenuBook.h"
#include "game/frontend/cMainMenuEnding.h"
#include "game/frontend/cMainMenuLoader.h"
#include "game/frontend/cMainMenuOptions.h"
#include "game/frontend/cMainMenuProfiles.h"
#include "game/frontend/cMainMenuScreen.h"
#include "game/frontend/cMainMenuShipyardDoor.h"
#include "game/frontend/cMainMenuState.h"
#include "game/frontend/cShipyardCartridge.h"
#include "game/hud/cUICartridge.h"

class cMainMenuCartridge : public iCartridge {
public:
    cMainMenuCartridge();
    // Deletes the chapter cartridges it still holds (neither unloaded nor unregistered).
    ~cMainMenuCartridge() override;

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void OnEvent(int id, void* data, int value) override;
    // Nothing: what Load made lives until the program ends.
    void Unload() override {}

    // Brings the chapter progress up to date and opens the book at it (mode 0 or less); for a new
    // player it also schedules the first-player or game-type dialog (mode -100: one second later,
    // with the mouse held off until then).
    void ShowChapterBook(float fadeTime, int mode) { m_book.ShowChapterBook(fadeTime, mode); }
    void HideChapterBook(float fadeTime, int finishEvent) { m_book.HideChapterBook(fadeTime, finishEvent); }
    void UpdateNameLabel() { m_screen.UpdateNameLabel(); }
    static void SetMenuMusic() { cMainMenuScreen::SetMenuMusic(); }

    cMainMenuState& State() { return m_state; }
    const cEventDispatchTable& Dispatch() const { return m_dispatch; }
    cUICartridge& Hud() { return m_hud; }
    cShipyardCartridge& Shipyard() { return m_shipyard; }
    cExtroCartridge& Ending() { return m_ending; }
    cCreditsCartridge& Credits() { return m_credits; }
    // The cartridge of chapter index 0-5, owned; null when none. Outside 0-5: null.
    iCartridge* GetChapter(int index) const;
    // Deletes the cartridge in the slot through its virtual destructor (no Unload, no Unregister:
    // the destructor takes it out of the registry) and puts the new one there, owned. Outside 0-5
    // the new one is deleted (reported).
    void SetChapter(int index, iCartridge* cartridge);

    // The concerns, for the direct calls one makes into another.
    cMainMenuLoader& Loader() { return m_loader; }
    cMainMenuScreen& Screen() { return m_screen; }
    cMainMenuProfiles& Profiles() { return m_profiles; }
    cMainMenuBook& Book() { return m_book; }
    cMainMenuShipyardDoor& ShipyardDoor() { return m_shipyardDoor; }
    cMainMenuOptions& Options() { return m_options; }
    cMainMenuEnding& EndingFlow() { return m_endingFlow; }

private:
    cMainMenuState m_state;
    cUICartridge m_hud;
    cShipyardCartridge m_shipyard;
    std::array<iCartridge*, CHAPTER_COUNT> m_chapters{};
    cExtroCartridge m_ending;
    cCreditsCartridge m_credits;

    cEventDispatchTable m_dispatch;
    cMainMenuLoader m_loader;
    cMainMenuScreen m_screen;
    cMainMenuProfiles m_profiles;
    cMainMenuBook m_book;
    cMainMenuShipyardDoor m_shipyardDoor;
    cMainMenuOptions m_options;
    cMainMenuEnding m_endingFlow;
};

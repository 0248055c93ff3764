#pragma once
// The set-up that the tests of the game's screens (the HUD, the front end) share: a process as at
// start, the stopped clock with the game clocks restarted on it, the log in a folder of the test's
// own, the event recorder, optionally posts routed to the active cartridges as the framework routes
// them, and the sound engine (silent output) watched by a spy. Frame() runs one frame as the
// framework does: the clock, the game clocks, the active cartridges, the GUI (whose update also
// delivers the delayed events). A fixture derives from it and adds what its screens need.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "platform/d3dx9.h"
#include "support/GameDataFixtures.h"
#include "support/HeadlessScreen.h"
#include "support/cSoundSpy.h"

class cGUIManager;
class cPlayerProfile;
class cSoundEngine;
class iGUIComponent;

namespace twtest {

class cScreenTest : public ::testing::Test {
protected:
    // folder: the name the test's folder starts with; routeToCartridges: posts reach the active
    // cartridges from the start (else a test adds the route when it needs it).
    explicit cScreenTest(const char* folder, bool routeToCartridges = false)
        : m_folder(folder), m_routeToCartridges(routeToCartridges) {}

    void SetUp() override;
    // Lets the pictures, the screen and the spy go and puts the process back; a fixture frees what
    // it owns first.
    void TearDown() override;

    // One frame of the given time.
    void Frame(double seconds = 0.01);
    void Frames(int n, double seconds = 0.01);

    // The component of the menu under that id, or null.
    iGUIComponent* Component(int menuId, int id) const;

    // The ids that more than one component of the menu has, each once (the handlers find components
    // by id, so one would hide another).
    std::vector<int> RepeatedIds(int menuId) const;

    int Count(int id) const;
    std::vector<std::string> LogLines() const;
    // The error reports the log holds from the module at the line.
    int Errors(const std::string& module, int line) const;

    // A profile "Tester", current, kept in a folder of the test's own: sets `profile`.
    void CreateProfile();
    // The empty full-screen blockers the main menu builds before it registers the HUD.
    void AddInputBlockers();

    // For the tests that draw. Opens the headless screen and makes the test's folder the working
    // folder (the game reads "data/..." from there; the reset goes back).
    void OpenScreen();
    // Writes a solid picture under the test's folder and loads it; the test holds it until its
    // tear-down. Each needs OpenScreen first.
    void LoadSolidPicture(const std::wstring& path, int width, int height, uint32_t argb,
                          int format = cTexture::FORMAT_A8R8G8B8);
    void LoadSolidPictures(const std::vector<SolidPicture>& pictures);
    // OpenScreen, then the pictures.
    void OpenScreenWithPictures(const std::vector<SolidPicture>& pictures);
    // Draws one frame of the shown menus.
    void Draw() { m_screen.DrawGui(); }
    // Keeps the drawn frame as a PNG of that name in the test's folder; its path.
    std::string SaveFrame(const char* name);
    // The drawn colour (0xRRGGBB) at a world point.
    uint32_t Pixel(const D3DXVECTOR2& world) const { return m_screen.PixelAt(world); }

    cGUIManager* gui = nullptr;
    cSoundEngine* sound = nullptr;
    std::unique_ptr<cSoundSpy> spy;
    cPlayerProfile* profile = nullptr;
    std::filesystem::path m_dir;
    std::string m_logPath;
    double m_seconds = 0.0;  // the test's clock since SetUp
    cHeadlessScreen m_screen;
    std::unique_ptr<cTextureList> m_pictures;  // what LoadSolidPicture loaded

private:
    const char* m_folder;
    bool m_routeToCartridges;
};

}  // namespace twtest

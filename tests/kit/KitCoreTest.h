#pragma once
// Set-up of the kit core's tests: the screen tests' set-up with posts routed to the active
// cartridges, the headless screen (world and pixel coordinates), an empty MENU_HUD_PANEL as the HUD
// builds it, and a bare scene cartridge whose only member is a cSceneKit, wired as the kit's scenes
// wire theirs: Update and OnEvent go to the kit first, Unload is the kit's Unload.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/play/SceneIds.h"
#include "game/play/cSceneKit.h"
#include "support/CartridgeRouting.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"
#include "tools/lib/SampleSound.h"

namespace kittest {

class KitScene : public iCartridge {
public:
    static constexpr int CART_ID = 909301;

    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override { kit.Update(); }
    void OnEvent(int id, void* data, int value) override {
        if (kit.OnEvent(id, data, value)) taken.push_back(id);
    }
    void Unload() override { kit.Unload(); }

    cSceneKit kit;
    std::vector<int> taken;  // the events the kit took
};

class KitCoreTest : public twtest::cScreenTest {
protected:
    // A menu of the test's own, shown, with one hotspot at (0, 0)-(0.2, -0.2) that posts PROBE_CLICK.
    static constexpr int PROBE_MENU = 909310;
    static constexpr int PROBE_CLICK = 909311;

    KitCoreTest() : cScreenTest("kit", true) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        gui->AddMenu(MENU_HUD_PANEL);
        gui->AddMenu(PROBE_MENU);
        cHotspot* probe = gui->AddHotspot(PROBE_MENU);
        probe->Init(1, 1, {0.0f, 0.0f}, {0.2f, 0.2f});
        probe->SetClickEvent(PROBE_CLICK);
        gui->ShowMenu(PROBE_MENU, false, false);
        scene = std::make_unique<KitScene>();
        scene->Register(KitScene::CART_ID);
        g_cartridgeManager.ActivateCartridge(KitScene::CART_ID);
        twtest::ClearRecordedEvents();
    }

    void TearDown() override {
        if (scene) scene->Unregister();
        scene.reset();
        cScreenTest::TearDown();
    }

    // A left click on the probe hotspot, as the GUI receives it; true when its click event came.
    bool ProbeTakesClick() {
        const int before = Count(PROBE_CLICK);
        gui->OnMousePressed(0.1f, -0.1f);
        gui->OnMouseReleased(0.1f, -0.1f);
        return Count(PROBE_CLICK) > before;
    }

    // A waiting delayed event of the id that has not been cancelled.
    static bool IsWaiting(int id) {
        for (const DelayedEvent& e : g_eventQueue.GetDelayedEvents())
            if (e.id == id && e.active) return true;
        return false;
    }

    cSceneKit& Kit() { return scene->kit; }

    // A short generated effect sound registered under the id.
    void RegisterSound(int id) {
        const std::filesystem::path file = twtest::FreshShortFolder() / "s.ogg";
        const std::vector<uint8_t> bytes = twtools::MakeEffectOgg(id, 0.2);
        std::FILE* f = std::fopen(file.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        sound->RegisterSound(platform::Utf8ToWide(file.string()).c_str(), id);
    }

    std::unique_ptr<KitScene> scene;
};

}  // namespace kittest

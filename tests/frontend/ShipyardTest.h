#pragma once
// Shared set-up of the shipyard tests: the screen tests' set-up with posts routed to the active
// cartridges, a current survivor profile, the HUD registered (it makes
// MENU_FADER, as it does before the main menu registers the shipyard) and the shipyard registered
// under its id. The tests play the main menu's part by activating the shipyard and posting its
// events.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cShipyardCartridge.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/wintime.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"
#include "support/cSoundSpy.h"

namespace shipyardtest {

class ShipyardTest : public twtest::cScreenTest {
protected:
    ShipyardTest() : cScreenTest("shipyard", true) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(CreateProfile());
        profile->SetSurvivor();
        AddInputBlockers();
        BeforeRegister();
        hud = std::make_unique<cUICartridge>();
        hud->Register(CART_UI);
        shipyard = std::make_unique<cShipyardCartridge>();
        shipyard->Register(CART_SHIPYARD);
    }

    // Runs in SetUp before the menus are built (a drawing test opens its screen here).
    virtual void BeforeRegister() {}

    void TearDown() override {
        shipyard.reset();
        hud.reset();
        cScreenTest::TearDown();
    }

    // Chapter c is current; every earlier chapter is complete with its boat built; in chapter c
    // the first `completed` games are done and `built` of their stages are built.
    void SetBoat(int c, int completed, int built) {
        profile->currentChapter = c;
        for (int k = 0; k < c; ++k) {
            for (int g = 0; g < profile->GetGameCount(k); ++g) profile->SetGameCompleted(k, g);
        }
        for (int g = 0; g < completed; ++g) profile->SetGameCompleted(c, g);
        profile->SetBoatProgress(c, StagesBefore(c) + built);
        profile->chapterProgress = c + 1;
    }
    int StagesBefore(int c) const {
        int sum = 0;
        for (int k = 0; k < c; ++k) sum += profile->GetGameCount(k);
        return sum;
    }

    // The main menu's part of opening the shipyard, then a few frames.
    void Enter(int frames = 2) {
        g_cartridgeManager.ActivateCartridge(CART_SHIPYARD);
        Frames(frames);
    }

    void Post(int id, int value = -1, void* data = nullptr) { g_eventQueue.PostEvent(id, data, value); }

    // Frames of 0.01 s for about the given time.
    void Run(double seconds) { Frames(static_cast<int>(seconds * 100.0 + 0.5)); }

    iGUIComponent* Part(int id) { return Component(MENU_SHIPYARD, id); }
    bool Shown(int id) {
        iGUIComponent* c = Part(id);
        return c && c->IsVisible();
    }
    cParticleEmitter* Emitter(int menuId, int id) {
        return iGUIComponent::AsParticleEmitter(Component(menuId, id));
    }

    int CountWith(int id, int value) const { return twtest::RecordedCountWithParam(id, value); }

    std::unique_ptr<cUICartridge> hud;
    std::unique_ptr<cShipyardCartridge> shipyard;
};

}  // namespace shipyardtest

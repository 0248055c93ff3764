#pragma once
// Shared set-up of the tests of the front end's full-screen shows (the credits, the ending): the
// screen tests' set-up with posts routed to the active cartridges, the music profiles defined, and
// the two black overlays the shows fade (the HUD's MENU_FADER, the splash's MENU_FRONT_FADER) as
// plain full-screen sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cTimer.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "engine/sound/soundRegistrations.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "platform/wintime.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"
#include "support/cSoundSpy.h"

namespace screentest {

class ScreenTest : public twtest::cScreenTest {
protected:
    ScreenTest() : cScreenTest("frontend", true) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        // The music profiles are part of the engine's start, not of what the spy watches.
        DefineMusicProfiles(*sound);
        spy->Clear();
        BeforeFaders();
        for (int id : {MENU_FADER, MENU_FRONT_FADER}) {
            gui->AddMenu(id);
            cImage* sheet = gui->AddImage(id);
            sheet->Init(0, 0, &g_nullTexture, GetScreenOriginWorld(), GetScreenWorldSize());
            sheet->SetColor(0.0f, 0.0f, 0.0f);
        }
    }

    // Runs in SetUp before the overlays are made: a test that draws opens its screen here.
    virtual void BeforeFaders() {}

    // Frames until the time has passed.
    void RunFor(double seconds, double frame = 0.01) {
        const double end = m_seconds + seconds - frame / 2.0;
        while (m_seconds < end) Frame(frame);
    }
    // Frames until the event has been posted `count` times in all, at most `limit` seconds; the
    // time of the test's clock then, or -1.
    double RunUntil(int id, double limit, int count = 1, double frame = 0.01) {
        const double end = m_seconds + limit;
        while (m_seconds < end) {
            Frame(frame);
            if (Count(id) >= count) return m_seconds;
        }
        return -1.0;
    }

    void Click() { g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1); }
    void Escape() { g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP); }

    float Alpha(int menuId, int id) {
        iGUIComponent* c = Component(menuId, id);
        return c ? c->GetAlpha() : -1.0f;
    }
};

}  // namespace screentest

#pragma once
// Shared set-up of the tests of the main menu's parts (its menus, its item definitions, its button
// and key sounds): the screen tests' set-up, in a folder named for the main menu. Tests that draw
// open the headless screen with real pictures written into the test's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cTimer.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "platform/wintime.h"
#include "support/GameDataFixtures.h"
#include "support/HeadlessScreen.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"
#include "support/cSoundSpy.h"

namespace mainmenutest {

class MainMenuTest : public twtest::cScreenTest {
protected:
    MainMenuTest() : cScreenTest("mainmenu") {}
};

}  // namespace mainmenutest

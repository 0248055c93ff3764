#pragma once
// The fixture of the scene tests: the screen tests' set-up with posts routed to the active
// cartridges, the headless screen on the game's own window procedure (so input arrives as the
// window's messages), a current profile, the input blockers, the text tables a test writes, the
// random generator seeded per test, and a HUD registered as CART_UI: cHudStandIn by default,
// cUICartridge where a test runs on both. Stack payloads (task requests, tips) are copied as they
// are delivered (ScenePayloads.h).
//
// Use:   class MySceneTest : public twtest::cSceneHarness {};
//        TEST_F(MySceneTest, ...) { cMyScene scene; ASSERT_TRUE(Enter(scene, CART_MY_SCENE));
//                                   ASSERT_TRUE(Click(MENU_MY_SCENE, 7)); ...; Leave(); }
// A test that runs on both HUDs sets `hud` in its constructor (GetParam() is ready there).
// A scene with cTimedEvent, cInterpolator or cTimer members is made after SetUp(): the process reset
// there empties the lists they join.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "game/play/SceneDesc.h"
#include "platform/win32.h"
#include "support/ScenePayloads.h"
#include "support/cScreenTest.h"
#include "tools/lib/UnitTextWriter.h"

class cGameProgress;
class iCartridge;

namespace twtest {

enum class eHud { STAND_IN, REAL };

inline const char* HudName(eHud hud) { return hud == eHud::STAND_IN ? "StandIn" : "Real"; }

class cSceneHarness : public cScreenTest {
protected:
    cSceneHarness() : cScreenTest("scenes") {}

    void SetUp() override;
    // The scene entered last leaves (when it is still registered), then the HUD, then the rest.
    void TearDown() override;

    // One frame as the framework runs it: the window's messages, the clocks, the mouse handed to the
    // GUI (and the cursor menu), the active cartridges, the GUI with the delayed events, the sound.
    void Frame(double seconds = 0.01);
    void Frames(int n, double seconds = 0.01);
    // Frames until an event with the id is recorded at or after index from (-1: from now on).
    ::testing::AssertionResult WaitForEvent(int id, int maxFrames, int from = -1);

    // The tables the scenes read their texts from, written as the game's files into the test's
    // folder and loaded: the task texts, the dialogs and the item names.
    struct SceneTexts {
        std::vector<twtools::KeyValue> tasks{};
        std::vector<twtools::KeyValue> dialogs{};
        std::vector<twtools::KeyValue> itemNames{};
    };
    void WriteTexts(const SceneTexts& texts);

    // The chapter's enter half (EnterScene) for the scene under the cartridge id, click rate on, then
    // frames until EV_LEVEL_ENTERED. The scene entered before leaves first, so a scene entered again
    // runs Unload, Load and Activate as in a switch back to it.
    ::testing::AssertionResult Enter(iCartridge& scene, int cartId, std::span<const eEnterOp> form = kEnterLevel,
                                     int maxFrames = 200);
    // The same with a whole switch row (its target is the cartridge id).
    ::testing::AssertionResult Enter(iCartridge& scene, const SwitchRow& row, int maxFrames = 200);
    // The scene entered last leaves the registry (its Unload runs); nothing when it already left.
    void Leave();
    // The scene entered last, while it is registered under its id.
    iCartridge* Entered() const;

    // Input as the window gets it. The pointer moves to the centre of the component's hit rectangle
    // and rests a frame; a press and its release are a frame apart, then two frames run.
    ::testing::AssertionResult Click(int menuId, int componentId);
    ::testing::AssertionResult RightClick(int menuId, int componentId);
    // The pointer rests on the component for two frames.
    ::testing::AssertionResult Hover(int menuId, int componentId);
    // The left button held on the component for the frames, then released.
    ::testing::AssertionResult Hold(int menuId, int componentId, int frames);
    // The pointer to a client pixel (the mouse-move message included).
    void PointAt(int x, int y);
    // The pointer on a world point, as the window and the cursor cartridge see it; it rests a frame.
    void PointAtWorld(const D3DXVECTOR2& world);
    // A press and its release where the pointer stands, a frame apart; then two frames.
    void Button(UINT down, UINT up);
    // Key down, a frame, key up, two frames.
    void Key(int virtualKey);

    // The profile record of the chapter's game.
    cGameProgress& Record(int c, int g);

    // Set in a derived constructor: the HUD registered as CART_UI, and the seed SetUp gives srand.
    eHud hud = eHud::STAND_IN;
    unsigned seed = 1;
    std::unique_ptr<iCartridge> hudCartridge;

private:
    ::testing::AssertionResult Press(UINT down, UINT up, int heldFrames);
    ::testing::AssertionResult PointAtComponent(int menuId, int componentId);

    iCartridge* m_entered = nullptr;
    int m_enteredId = 0;
    POINT m_pointer{0, 0};
};

}  // namespace twtest

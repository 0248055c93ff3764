// The HUD in the running program: a small hidden-object level under the panel, three finds by
// mouse clicks through the window, the flights to the chest and the level's answers, the
// stage-completed screen, and its continue button leaving the level.
#include <memory>
#include <set>
#include <vector>

#include "engine/core/cRoute.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "support/GameDataFixtures.h"
#include "support/cGameRunner.h"

using namespace twtest;

namespace {

// A hidden-object level cut down to what the HUD sees of one: a scene with three objects that
// post their clicks, and the answers of the chapter levels to the HUD.
class ScenarioLevel : public iCartridge {
public:
    static constexpr int CART_ID = 909301;
    static constexpr int MENU_SCENE = 909302;
    static constexpr int EV_OBJECT_CLICKED = 909303;
    static constexpr int GAME = 2;
    static constexpr int OBJECTS[] = {31, 32, 33};

    void Load() override {
        cGUIManager* gui = cGUIManager::Instance();
        gui->AddMenu(MENU_SCENE);
        // The scene's picture over the play area, right of the panel.
        cImage* back = gui->AddImage(MENU_SCENE);
        back->Init(0, 30, nullptr, D3DXVECTOR2(-0.5f, 0.75f), D3DXVECTOR2(1.5f, 1.5f));
        back->SetColor255(40, 90, 70);
        const D3DXVECTOR2 places[] = {{0.05f, 0.3f}, {0.45f, -0.05f}, {-0.2f, -0.35f}};
        const int colours[][3] = {{220, 60, 40}, {240, 200, 40}, {60, 110, 230}};
        for (int i = 0; i < 3; ++i) {
            cImage* object = gui->AddImage(MENU_SCENE);
            object->Init(0, OBJECTS[i], nullptr, D3DXVECTOR2(0, 0), D3DXVECTOR2(0.12f, 0.12f));
            object->SetCenter(places[i]);
            object->SetColor255(colours[i][0], colours[i][1], colours[i][2]);
            object->SetClickEvent(EV_OBJECT_CLICKED);
        }
    }
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}

    // As a level's Activate: the scene under the panel, then the set-up posts.
    void Start() {
        g_cartridgeManager.ActivateCartridge(CART_UI);
        g_cartridgeManager.ActivateCartridge(CART_ID);
        cGUIManager::Instance()->ShowMenuBelow(MENU_SCENE, MENU_HUD_PANEL, false, false);
        g_eventQueue.PostEvent(EV_HUD_PANEL_SETUP, nullptr, 0);
        g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, 0);
        g_eventQueue.PostEvent(EV_BACK_BUTTON_ON, nullptr, 1);
        g_eventQueue.PostEvent(EV_TASK_PANEL_CLEAR, nullptr, -1);
        g_eventQueue.PostEvent(EV_STAGE_STARTED, nullptr, GAME);
        g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
        g_eventQueue.PostEvent(EV_LEVEL_INTERACTIVE, nullptr, -1);
    }

    void OnEvent(int id, void* data, int value) override {
        (void)value;
        if (id == EV_OBJECT_CLICKED && data) {
            // Marked found and hidden; the HUD flies its picture.
            auto* object = static_cast<iGUIComponent*>(data);
            if (!object->IsVisible()) return;
            object->SetVisible(false);
            g_eventQueue.PostEvent(EV_OBJECT_FOUND, object, object->GetTag());
        } else if (id == EV_OBJECT_ARRIVED && data) {
            iGUIComponent* slot = static_cast<cGUIAnimator*>(data)->GetTarget();
            arrived.push_back(slot->GetLayer());
            if (arrived.size() == std::size(OBJECTS)) {
                if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile())
                    profile->SetGameCompleted(profile->GetCurrentChapter(), GAME);
                g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, GAME);
            }
            g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, slot, -1);
        } else if (id == EV_LEAVE_LEVEL) {
            ++leaves;
        }
    }

    std::vector<int> arrived;  // the object ids the arrivals named, in order
    int leaves = 0;
};

class HudScenario : public cGameRunner {
protected:
    void SetUp() override {
        cGameRunner::SetUp();
        ASSERT_TRUE(WriteStartupData(WorkFolder()));
    }
    void TearDown() override {
        level.reset();
        hud.reset();
        cGameRunner::TearDown();
    }

    // What the main menu does before a level can start: the input blockers, the flight routes, the
    // HUD registered (which builds its menus).
    void BringUpHud() {
        cGUIManager* gui = cGUIManager::Instance();
        for (int id : {MENU_BLOCK_FOUND, MENU_BLOCK_HINT, MENU_BLOCK_ITEM}) gui->AddMenu(id);
        for (int id = 0; id < 10; ++id) {
            cRoute* route = g_routeLibrary.GetRoute(id);
            const float bend = id % 2 ? 0.25f : -0.25f;
            for (Point2 p : {Point2{0.6f, 0.6f}, Point2{0.3f, 0.2f}, Point2{0.0f, bend}, Point2{-0.4f, -0.2f},
                             Point2{-0.6f, -0.45f}})
                route->AddControlPoint(p);
            route->Rebuild();
            route->SetGroup(id / 2);
        }
        hud = std::make_unique<cUICartridge>();
        hud->Register(CART_UI);
        level = std::make_unique<ScenarioLevel>();
        level->Register(ScenarioLevel::CART_ID);
    }

    std::unique_ptr<cUICartridge> hud;
    std::unique_ptr<ScenarioLevel> level;
};

TEST_F(HudScenario, ThreeFindsFlyToTheChestTheStageCompletesAndContinueLeavesTheLevel) {
    ASSERT_TRUE(Start());
    // The splash would lead on to the loading screen and the main menu; this test is the level.
    g_cartridgeManager.DeactivateCartridge(CART_SPLASH);
    cGUIManager::Instance()->HideMenu(MENU_SPLASH);
    BringUpHud();
    level->Start();
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(IsMenuShown(MENU_HUD_PANEL));

    for (int id : ScenarioLevel::OBJECTS) ASSERT_TRUE(Click(ScenarioLevel::MENU_SCENE, id));
    EXPECT_EQ(RecordedCount(EV_OBJECT_FOUND), 3);
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT - 3) << "three flights at once";

    ASSERT_TRUE(WaitUntil([&] { return RecordedCount(EV_OBJECT_FOUND_DONE) == 3; }, 400, "three arrivals"));
    EXPECT_EQ(std::set<int>(level->arrived.begin(), level->arrived.end()),
              std::set<int>(std::begin(ScenarioLevel::OBJECTS), std::end(ScenarioLevel::OBJECTS)));
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT);
    EXPECT_EQ(RecordedCount(EV_CHEST_OPEN), 1);
    EXPECT_EQ(RecordedCount(EV_STAGE_COMPLETE), 1);

    ASSERT_TRUE(IsMenuShown(MENU_STAGE_COMPLETE));
    cGUIMenu* screen = cGUIManager::Instance()->GetMenu(MENU_STAGE_COMPLETE);
    ASSERT_TRUE(WaitUntil([&] { return screen->IsEnabled(); }, 200, "the stage screen taking clicks"));
    ASSERT_TRUE(Frames(30));
    EXPECT_FALSE(SaveScreen("stage_complete").empty());

    ASSERT_TRUE(Click(MENU_STAGE_COMPLETE, END_CONTINUE));
    EXPECT_EQ(level->leaves, 1);
    EXPECT_EQ(RecordedCountWithParam(EV_LEAVE_LEVEL, 1), 1) << "the continue button's tag";
    EXPECT_FLOAT_EQ(g_leaveFadeTime, 0.5f);
    ASSERT_TRUE(WaitUntil([] { return !cGUIManager::Instance()->IsMenuShown(MENU_STAGE_COMPLETE); }, 60,
                          "the stage screen closing"));
}

}  // namespace

// A hidden-object scene can build a menu before its own rows: a close-up whose object is the main
// object of a part lying in the scene. The hook runs before the scene menu exists, and the part built
// from the scene's rows belongs to the close-up's object.
#include <gtest/gtest.h>

#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/SceneDesc.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cSceneBuilder.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

constexpr int CART_BEFORE = 909851;
constexpr int MENU_BEFORE = 909852;
constexpr int MENU_BEFORE_CLOSEUP = 909853;
constexpr int MAIN_OBJECT = 80;
constexpr int PART = 81;

constexpr ObjectRow kCloseUpObject[] = {
    {.id = MAIN_OBJECT, .at = {0.1f, 0.1f}, .centred = true, .hasHit = true, .hit = {0.06f, 0.14f, 0.14f, 0.06f}}};
constexpr ComponentRow kCloseUpRows[] = {{.objects = kCloseUpObject}};
constexpr ObjectRow kScenePart[] = {{.id = PART,
                                     .group = cHiddenObjectManager::GROUP_PART,
                                     .partOf = MAIN_OBJECT,
                                     .at = {-0.1f, 0.1f},
                                     .centred = true,
                                     .hasHit = true,
                                     .hit = {-0.14f, 0.14f, -0.06f, 0.06f}}};
constexpr ComponentRow kSceneRows[] = {{.objects = kScenePart}};
constexpr cSceneDesc kDesc{.kind = SCENE_LEVEL, .chapter = 4, .game = 1, .cartridge = CART_BEFORE, .menu = MENU_BEFORE,
                           .phases = {PhaseDesc{}, PhaseDesc{.count = 1, .group = GROUP_LIST}}, .rows = kSceneRows};

class SceneWithCloseUpFirst : public cHiddenObjectScene {
public:
    SceneWithCloseUpFirst() : cHiddenObjectScene(kDesc) {}
    bool sceneMenuExistedInHook = true;

protected:
    void BuildBeforeScene() override {
        sceneMenuExistedInHook = cGUIManager::Instance()->GetMenu(MENU_BEFORE) != nullptr;
        if (m_kit.AddMenu(MENU_BEFORE_CLOSEUP)) cSceneBuilder(nullptr, &m_manager).Build(MENU_BEFORE_CLOSEUP, kCloseUpRows);
    }
};

class SceneBeforeRowsTest : public cSceneHarness {};

TEST_F(SceneBeforeRowsTest, AMenuBuiltBeforeTheRowsHoldsTheMainObjectOfAPartInTheScene) {
    SceneWithCloseUpFirst scene;
    ASSERT_TRUE(Enter(scene, CART_BEFORE));
    EXPECT_FALSE(scene.sceneMenuExistedInHook);
    cHiddenObject* part = scene.GetManager().Find(PART);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetParentId(), MAIN_OBJECT);
    EXPECT_NE(Component(MENU_BEFORE_CLOSEUP, MAIN_OBJECT), nullptr);
    EXPECT_NE(Component(MENU_BEFORE, PART), nullptr);
    EXPECT_TRUE(scene.GetManager().IsToFind(MAIN_OBJECT));
    // Both menus go with the scene.
    Leave();
    EXPECT_EQ(gui->GetMenu(MENU_BEFORE), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_BEFORE_CLOSEUP), nullptr);
}

}  // namespace

/*
 * Tests the main menu cartridge's Load and the end of its life, on the MainMenuFlowTest fixture
 * under a shorter name. After Load, the five menus exist, and the HUD and shipyard are registered
 * under their ids but inactive. Destroying the menu deletes a chapter it holds without unloading
 * it.
 */
#include "MainMenuFlowTest.h"

#include "engine/gui/cGUIManager.h"
#include "game/frontend/MainMenuIds.h"
#include "game/hud/HudIds.h"

using namespace mainmenutest;

using MainMenuCartridge = MainMenuFlowTest;

TEST_F(MainMenuCartridge, LoadBuildsTheMenusAndRegistersTheHudAndTheShipyardInactive) {
    for (int id : {MENU_MAIN, MENU_PROFILES, MENU_CHAPTER_BOOK, MENU_NEW_PLAYER, MENU_FADER})
        EXPECT_NE(gui->GetMenu(id), nullptr) << id;
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_UI), &menu->Hud());
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_SHIPYARD), &menu->Shipyard());
    EXPECT_FALSE(menu->Hud().IsActive());
    EXPECT_FALSE(menu->Shipyard().IsActive());
}

TEST_F(MainMenuCartridge, TheDestructorDeletesTheChaptersItHoldsWithoutUnloadingThem) {
    UseTestChapter(2);
    auto* chapter = new TestChapter;
    chapter->Register(CART_CHAPTER3);
    menu->SetChapter(2, chapter);
    EXPECT_EQ(menu->GetChapter(2), chapter);
    // Slot 6 lies past the chapters the menu holds, and -1 lies before them; both give null.
    EXPECT_EQ(menu->GetChapter(6), nullptr);
    EXPECT_EQ(menu->GetChapter(-1), nullptr);
    menu->Unregister();
    menu.reset();
    EXPECT_EQ(TestChapter::destroyed, 1);
    EXPECT_EQ(TestChapter::unloads, 0);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_CHAPTER3), nullptr);
}

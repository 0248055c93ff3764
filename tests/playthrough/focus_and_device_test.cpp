// What a player on a display without a window manager meets when the window loses the focus (see
// ChapterPlayThrough::LoseTheFocusAndComeBack), on each screen of the main menu and in the first
// scene: the frames after it show the same screen with its pictures (the runner fails any frame with
// a picture drawn white) and no main-menu dialog over the scene.
#include <vector>

#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "game/chapter1/Chapter1Ids.h"
#include "platform/d3d_internal_testing.h"
#include "playthrough/ChapterPlayThrough.h"
#include "program/tesselengine.h"

using namespace playthrough;

namespace {

class FocusAndDeviceTest : public ChapterPlayThrough {
protected:
    FocusAndDeviceTest() : ChapterPlayThrough(CHAPTER1_INDEX, CART_CHAPTER1) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ChapterPlayThrough::SetUp());
        // The frames themselves are looked at.
        platform::d3dtest::SkipPixels(false);
    }

    static IDirect3DDevice9* Device() { return cDirect3D9Graphics::Instance()->GetDevice(); }

    // The share of the frame's pixels that are plain white.
    static double WhiteShare() {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!platform::d3dtest::ReadBackBuffer(Device(), pixels, width, height) || pixels.empty()) return 1.0;
        size_t white = 0;
        for (uint32_t p : pixels) white += (p & 0xFFFFFFu) == 0xFFFFFFu;
        return static_cast<double>(white) / static_cast<double>(pixels.size());
    }

    // The focus lost and found over the menu: the same screens after it, the menu on top of them, no
    // more white in the frame than before.
    void TheScreenComesBack(int menu) {
        SCOPED_TRACE("menu " + std::to_string(menu));
        const double white = WhiteShare();
        const std::string before = MenuStack();
        ASSERT_TRUE(LoseTheFocusAndComeBack()) << LastEvents();
        EXPECT_EQ(MenuStack(), before);
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        ASSERT_NE(gui, nullptr);
        ASSERT_GT(gui->GetShownCount(), 0);
        EXPECT_EQ(gui->GetShownAt(gui->GetShownCount() - 1)->GetId(), menu) << MenuStack();
        EXPECT_LE(WhiteShare(), white + 0.02);
    }
};

TEST_F(FocusAndDeviceTest, EachScreenOfTheMainMenuComesBackWithItsPictures) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu());
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300));
    ASSERT_NO_FATAL_FAILURE(TheScreenComesBack(MENU_NEW_PLAYER));

    ASSERT_TRUE(Click(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX));
    ASSERT_TRUE(Type(L"Ann"));
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(WaitForDialog(MENU_GAME_TYPE, 300));
    ASSERT_NO_FATAL_FAILURE(TheScreenComesBack(MENU_GAME_TYPE));

    ASSERT_TRUE(Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED));
    ASSERT_TRUE(WaitGone(MENU_GAME_TYPE, 200));
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER_BOOK); }, 300, "book"));
    ASSERT_TRUE(Frames(100));
    ASSERT_NO_FATAL_FAILURE(TheScreenComesBack(MENU_CHAPTER_BOOK));

    // A screen opened from the main menu and closed again by its back button.
    const struct {
        int button, menu, back;
    } opened[] = {{MAIN_OPTIONS_BUTTON, MENU_OPTIONS, OPTIONS_BACK}, {MAIN_PLAYERS_BUTTON, MENU_PROFILES, PROFILES_BACK}};
    for (const auto& screen : opened) {
        ASSERT_TRUE(Click(MENU_MAIN, screen.button)) << LastEvents();
        ASSERT_TRUE(WaitForDialog(screen.menu, 300)) << LastEvents();
        ASSERT_NO_FATAL_FAILURE(TheScreenComesBack(screen.menu));
        ASSERT_TRUE(Click(screen.menu, screen.back)) << LastEvents();
        ASSERT_TRUE(WaitGone(screen.menu, 200)) << LastEvents();
        ASSERT_TRUE(Frames(60));
    }
    End();
}

TEST_F(FocusAndDeviceTest, TheFirstSceneComesBackWithItsPicturesAndNoMainMenuOverIt) {
    ASSERT_TRUE(NewPlayerPlays());
    ASSERT_TRUE(SkipTheStory());
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck"));
    ASSERT_TRUE(Settle(200));
    const double sceneWhite = WhiteShare();
    ASSERT_TRUE(LoseTheFocusAndComeBack()) << LastEvents();
    EXPECT_TRUE(IsMenuShown(MENU_CHAPTER1_GAME1)) << MenuStack();
    EXPECT_TRUE(NoMainMenuOverTheScene());
    EXPECT_LE(WhiteShare(), sceneWhite + 0.02);
    Shot("deck-after-the-focus");
    End();
}

}  // namespace

// What a player on a display without a window manager meets when the window loses the focus: the
// focus pause, a display change and a lost device that is reset come together, the display mode is
// switched there and back, the player comes back with a click, and the cursor's automatic move runs.
// On the main menu and in the first scene, the frames after it show the same screen with its pictures
// (the runner fails any frame with a picture drawn white) and no main-menu dialog over the scene.
#include <vector>

#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/play/CursorIds.h"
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

    static void AltEnter() { PostMessageW(g_gameWindow, WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << KF_ALTDOWN_BIT); }

    ::testing::AssertionResult LoseTheFocusAndComeBack() {
        PostMessageW(g_gameWindow, WM_ACTIVATEAPP, FALSE, 0);
        PostMessageW(g_gameWindow, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
        platform::d3dtest::InjectDeviceLoss(Device());
        if (auto r = Frames(30); !r) return r;
        if (!g_appPaused) return ::testing::AssertionFailure() << "no focus pause";
        PostMessageW(g_gameWindow, WM_ACTIVATEAPP, TRUE, 0);
        AltEnter();
        if (auto r = Frames(10); !r) return r;
        AltEnter();
        if (auto r = Frames(10); !r) return r;
        if (auto r = ClickAt(400, 300); !r) return r;
        if (g_appPaused) return ::testing::AssertionFailure() << "the click did not end the focus pause";
        g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, nullptr, -1);
        return Frames(300);
    }

    // None of the main menu's screens is shown while the chapter runs.
    ::testing::AssertionResult NoMainMenuOverTheScene() const {
        for (int menu : {MENU_MAIN, MENU_CHAPTER_BOOK, MENU_GAME_TYPE, MENU_NEW_PLAYER, MENU_PROFILES})
            if (IsMenuShown(menu))
                return ::testing::AssertionFailure() << "menu " << menu << " over the scene; " << MenuStack();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(FocusAndDeviceTest, TheMainMenuAndTheFirstSceneComeBackWithTheirPictures) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu());
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300));
    const double menuWhite = WhiteShare();
    ASSERT_TRUE(LoseTheFocusAndComeBack()) << LastEvents();
    EXPECT_TRUE(IsMenuShown(MENU_NEW_PLAYER)) << MenuStack();
    EXPECT_LE(WhiteShare(), menuWhite + 0.02);

    ASSERT_TRUE(Click(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX));
    ASSERT_TRUE(Type(L"Ann"));
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(WaitForDialog(MENU_GAME_TYPE, 300));
    ASSERT_TRUE(Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED));
    ASSERT_TRUE(WaitGone(MENU_GAME_TYPE, 200));
    ASSERT_TRUE(PlayFromTheBook());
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

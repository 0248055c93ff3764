// The main menu's ways off the main screen: the ending (from the book's ending button and from the
// final level), the dialog that greets the player back after it, the credits, and quitting.
#include <filesystem>
#include <memory>
#include <vector>

#include "MainMenuFlowTest.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/GameDataFixtures.h"
#include "support/TestSupport.h"

using namespace mainmenutest;

namespace {

// The main screen is up and settled: the main menu was activated a second ago with a player who
// has chosen the game type.
class EndingFlow : public MainMenuFlowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainMenuFlowTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(CreateProfile());
        profile->SetRelaxed();  // a player who has chosen: no dialog comes up on the main screen
        BeforeActivate();
        Activate();
        Run(1.0);
        spy->Clear();
    }
    // Runs in SetUp before the main menu is activated.
    virtual void BeforeActivate() {}

    void TearDown() override {
        // As the framework and the way back to the menu take them down.
        for (iCartridge* show : {static_cast<iCartridge*>(&menu->Ending()), static_cast<iCartridge*>(&menu->Credits())})
            if (g_cartridgeManager.IsRegistered(show)) show->Unregister();
        MainMenuFlowTest::TearDown();
    }

    void Post(int id, int value = -1) { g_eventQueue.PostEvent(id, nullptr, value); }
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 0.005; t += 0.01) Frame(0.01);
    }
    // Frames until the event has come, at most a second; false when it did not.
    bool RunUntil(int id) {
        for (int frame = 0; frame < 100 && Count(id) == 0; ++frame) Frame(0.01);
        return Count(id) > 0;
    }
    bool Shown(int menuId) const { return gui->IsMenuShown(menuId); }
    float FaderAlpha() const { return Component(MENU_FADER, 0)->GetAlpha(); }
    bool Registered(iCartridge& cartridge) const { return g_cartridgeManager.IsRegistered(&cartridge); }

    // A click at the middle of the component's hit area (its box when it has none).
    void ClickOn(int menuId, int id) {
        iGUIComponent* component = Component(menuId, id);
        const D3DXVECTOR2 at = component->HasHitRect() ? component->GetPlacedHitRectCenter() : component->GetCenter();
        gui->OnMousePressed(at.x, at.y);
        gui->OnMouseReleased(at.x, at.y);
    }
};

// ---- the ending ----

TEST_F(EndingFlow, TheBookEndingButtonFadesOutAndHandsOverToTheEnding) {
    Post(EV_BOOK_ENDING);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    EXPECT_TRUE(Shown(MENU_FADER));
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_CURSOR_FADE_OUT, 0), 1);
    Run(0.45);
    EXPECT_EQ(Count(EV_ENDING_FADE_DONE), 0);
    EXPECT_GT(FaderAlpha(), 0.5f);
    ASSERT_TRUE(RunUntil(EV_GAME_FINISHED));
    EXPECT_FLOAT_EQ(FaderAlpha(), 1.0f);
    // Registered at once (its Load ran), active one update later.
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_EXTRO), &menu->Ending());
    EXPECT_FALSE(menu->Ending().IsActive());
    EXPECT_TRUE(menu->State().backFromEnding);
    EXPECT_FALSE(Shown(MENU_MAIN));
    EXPECT_FALSE(Shown(MENU_CHAPTER_BOOK));
    Frame();
    EXPECT_TRUE(menu->Ending().IsActive());
    EXPECT_TRUE(menu->IsActive());
    // Not from a level: nothing of a chapter to take down.
    EXPECT_EQ(Count(EV_DELETE_CHAPTERS), 0);
}

// During the final level: its chapter cartridge and the HUD are active, and the cartridges were
// saved when the chapter started.
class EndingFromTheFinalLevel : public EndingFlow {
protected:
    void BeforeActivate() override {
        UseTestChapter(5);
        auto* chapter = new TestChapter;
        menu->SetChapter(5, chapter);
        chapter->Register(CART_CHAPTER6);
        g_cartridgeManager.SaveState(CHAPTER_SAVED_CARTRIDGES);
        g_cartridgeManager.ActivateCartridge(CART_CHAPTER6);
        g_cartridgeManager.ActivateCartridge(CART_UI);
    }
};

TEST_F(EndingFromTheFinalLevel, TheHudGoesAtOnceAndTheChapterWithTheNextUpdate) {
    ASSERT_EQ(g_cartridgeManager.GetSnapshotCount(), 1u);
    Post(EV_GAME_FINISHED, 1);
    EXPECT_FALSE(menu->Hud().IsActive());
    // The chapter's start is never returned to on this road: its saved cartridges must not be
    // restored on a later way back to the menu.
    EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 0u);
    EXPECT_EQ(TestChapter::destroyed, 0);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_EXTRO), &menu->Ending());
    Frame();
    EXPECT_EQ(Count(EV_DELETE_CHAPTERS), 1);
    EXPECT_EQ(menu->GetChapter(5), nullptr);
    EXPECT_EQ(TestChapter::destroyed, 1);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_CHAPTER6), nullptr);
    EXPECT_TRUE(menu->Ending().IsActive());
}

// ---- back from the ending ----

constexpr const wchar_t* kAfterEndingPicture = L"data/bwart/tarranddidoro.png";

// The after-ending picture lies in its archive where the game reads its data.
class AfterEnding : public EndingFlow {
protected:
    void BeforeMainMenuLoads() override {
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        ASSERT_TRUE(twtest::WritePak(m_dir / "data/pak/bwart.pak",
                                     {{"tarranddidoro.png", twtest::SolidPng(64, 32, 0xFF336699)}}));
    }

    // What the framework does when the ending is over.
    void ReturnFromEnding() {
        gui->HideAllMenus();
        menu->Ending().Unregister();
        g_cartridgeManager.ActivateCartridge(CART_MAIN_MENU);
    }

    cImage* Picture() { return iGUIComponent::AsImage(Component(MENU_AFTER_ENDING, AFTER_ENDING_PICTURE)); }
};

TEST_F(AfterEnding, TheDialogGreetsThePlayerBackOnceAndReleasesItsPicture) {
    Post(EV_GAME_FINISHED);
    Frames(2);
    ASSERT_TRUE(menu->Ending().IsActive());
    ReturnFromEnding();
    // The picture's archive was made current for the load only.
    EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
    Run(0.95);
    EXPECT_FALSE(Shown(MENU_AFTER_ENDING));
    Run(0.1);
    ASSERT_TRUE(Shown(MENU_AFTER_ENDING));
    EXPECT_FALSE(menu->State().backFromEnding);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_BUTTON_OPEN), 1);
    // The picture loaded for the dialog, at its own size.
    EXPECT_EQ(menu->State().afterEndingPictures.GetCount(), 1);
    cTexture* texture = menu->State().afterEndingPictures.Find(kAfterEndingPicture);
    ASSERT_NE(texture, &g_nullTexture);
    EXPECT_EQ(Picture()->GetTexture(), texture);
    Run(0.5);
    EXPECT_TRUE(Shown(MENU_FADER));
    EXPECT_NEAR(FaderAlpha(), 0.85f, 1e-4f);
    // Popped in, the picture stands at its texture's size.
    EXPECT_FLOAT_EQ(Picture()->GetSize().x, texture->GetSize().x);
    EXPECT_FLOAT_EQ(Picture()->GetSize().y, texture->GetSize().y);

    // The mouse reaches the whole screen again: the back button takes the click.
    ClickOn(MENU_AFTER_ENDING, AFTER_ENDING_BACK);
    EXPECT_EQ(Count(EV_AFTER_ENDING_BACK), 1);
    EXPECT_FALSE(gui->GetMenu(MENU_AFTER_ENDING)->IsEnabled());
    Run(0.6);
    EXPECT_EQ(Count(EV_AFTER_ENDING_CLOSED), 1);
    EXPECT_FALSE(Shown(MENU_AFTER_ENDING));
    EXPECT_EQ(Count(EV_MENU_DIM_CLEARED), 1);
    EXPECT_EQ(menu->State().afterEndingPictures.GetCount(), 0);
    EXPECT_EQ(Picture()->GetTexture(), &g_nullTexture);

    // A later return to the main screen shows no dialog.
    g_cartridgeManager.ActivateCartridge(CART_MAIN_MENU);
    Run(1.5);
    EXPECT_EQ(Count(EV_AFTER_ENDING_OPEN), 1);
}

// ---- the credits ----

TEST_F(EndingFlow, TheCreditsButtonFadesOutAndStartsTheCredits) {
    ClickOn(MENU_MAIN, MAIN_CREDITS_BUTTON);
    ASSERT_EQ(Count(EV_CREDITS_OPEN), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    EXPECT_TRUE(Shown(MENU_FADER));
    Run(0.6);
    EXPECT_FALSE(Registered(menu->Credits()));
    EXPECT_GT(FaderAlpha(), 0.9f);
    Run(0.1);
    EXPECT_EQ(Count(EV_CREDITS_FADE_DONE), 1);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_CREDITS), &menu->Credits());
    EXPECT_TRUE(menu->Credits().IsActive());
}

// ---- quitting ----

TEST_F(EndingFlow, QuitAsksFirstAndYesEndsTheGame) {
    ClickOn(MENU_MAIN, MAIN_QUIT_BUTTON);
    ASSERT_EQ(Count(EV_QUIT_ASK), 1);
    EXPECT_TRUE(Shown(MENU_QUIT_CONFIRM));
    EXPECT_TRUE(gui->GetMenu(MENU_QUIT_CONFIRM)->IsEnabled());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_BUTTON_OPEN), 1);
    Run(0.5);
    EXPECT_NEAR(FaderAlpha(), 0.85f, 1e-4f);
    EXPECT_EQ(Count(EV_QUIT), 0);
    ClickOn(MENU_QUIT_CONFIRM, CONFIRM_YES);
    EXPECT_EQ(Count(EV_QUIT_YES), 1);
    EXPECT_EQ(Count(EV_QUIT), 1);
}

// The opening sound is stopped before it plays: a copy still sounding from a click would swallow it.
TEST_F(EndingFlow, TheQuitQuestionRestartsItsOpeningSound) {
    Post(EV_QUIT_ASK);
    std::vector<cSoundEngine::eCall> calls;
    for (const twtest::cSoundSpy::sRecord& call : spy->Calls())
        if (call.id == SOUND_BUTTON_OPEN) calls.push_back(call.kind);
    const std::vector<cSoundEngine::eCall> expected = {cSoundEngine::CALL_STOP_SFX, cSoundEngine::CALL_PLAY_SFX};
    EXPECT_EQ(calls, expected);
    const twtest::cSoundSpy::sRecord* play = spy->Last(cSoundEngine::CALL_PLAY_SFX);
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->volume, 1.0f);
}

TEST_F(EndingFlow, QuitNoClosesTheQuestionAndClearsTheScreen) {
    Post(EV_QUIT_ASK);
    Run(0.5);
    ClickOn(MENU_QUIT_CONFIRM, CONFIRM_NO);
    EXPECT_EQ(Count(EV_QUIT_NO), 1);
    EXPECT_FALSE(gui->GetMenu(MENU_QUIT_CONFIRM)->IsEnabled());
    Run(0.6);
    EXPECT_EQ(Count(EV_QUIT_CLOSED), 1);
    EXPECT_FALSE(Shown(MENU_QUIT_CONFIRM));
    EXPECT_EQ(Count(EV_MENU_DIM_CLEARED), 1);
    EXPECT_FLOAT_EQ(FaderAlpha(), 0.0f);
    EXPECT_EQ(Count(EV_QUIT), 0);
    EXPECT_TRUE(Shown(MENU_MAIN));
}

}  // namespace

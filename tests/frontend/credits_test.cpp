// The credits screen: when a click or Escape closes it, the automatic end, the picture chain and the
// breathing background on their clock, the focus pause, and what Unload leaves behind.
#include <cmath>
#include <memory>

#include "engine/core/cStringTable.h"
#include "engine/gui/cText.h"
#include "frontend/ScreenTest.h"
#include "game/frontend/CreditsIds.h"
#include "game/frontend/cCreditsCartridge.h"

using namespace screentest;

namespace {

// Registers a fresh credits cartridge over the screen set-up for each test and supplies the one
// rolling text the credits read.
class Credits : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_uiText.Add(L"Made by\nthe crew", L"credits1");
        credits = std::make_unique<cCreditsCartridge>();
        credits->Register(CART_CREDITS);
    }
    void TearDown() override {
        if (credits) credits->Unregister();
        credits.reset();
        ScreenTest::TearDown();
    }

    // Activated as the main menu does it, then the first frame.
    void Start() {
        // Activates the cartridge and runs one frame, so the credits' first update has already
        // happened when a test starts timing.
        g_cartridgeManager.ActivateCartridge(CART_CREDITS);
        Frame();
    }

    // Counts only SFX plays of the click sound; each case's expected value (1 or 0) marks whether
    // that click or Escape was taken.
    int ClickSounds() const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, cCreditsCartridge::CLICK_SOUND); }

    std::unique_ptr<cCreditsCartridge> credits;
};

TEST_F(Credits, ClickOrEscapeClosesOnlyAfterTheOpeningFade) {
    struct Case {
        const char* name;
        bool escape;
        double at;      // seconds after Activate
        bool closes;
    };
    // At 0.5 s the opening fade is still running and input must be ignored; at 2.0 s the credits
    // are closable.
    const Case cases[] = {
        {"click in the opening fade", false, 0.5, false},
        {"Escape in the opening fade", true, 0.5, false},
        {"click when running", false, 2.0, true},
        {"Escape when running", true, 2.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start();
        // RunFor takes a duration, so the time already spent since Activate is subtracted to land
        // at the case's absolute time.
        RunFor(c.at - m_seconds);
        c.escape ? Escape() : Click();
        Frame();
        EXPECT_EQ(ClickSounds(), c.closes ? 1 : 0);
        // IsClosable is false both while the opening fade runs and once an accepted input has
        // started the close.
        EXPECT_FALSE(credits->IsClosable());
        if (!c.closes) {
            // Closable from the end of the opening fade on; nothing was started by the early input.
            RunFor(1.0);
            EXPECT_TRUE(credits->IsClosable());
            EXPECT_EQ(Count(EV_CREDITS_CLOSED), 0);
            EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
            continue;
        }
        // One second of fade to black, then the main menu is asked for one update later.
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        // An accepted input fades MENU_FADER to black over one second, e.g. a click at 2.0 s gives
        // EV_BACK_TO_MAIN_MENU near 3.0 s, within 0.05.
        const double back = RunUntil(EV_BACK_TO_MAIN_MENU, 5.0);
        ASSERT_GT(back, 0.0);
        EXPECT_NEAR(back - c.at, 1.0, 0.05);
        EXPECT_FALSE(gui->IsMenuShown(MENU_CREDITS));
        EXPECT_NEAR(Alpha(MENU_FADER, 0), 1.0f, 1e-4f);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
        // A second click does nothing, and the automatic end no longer comes.
        Click();
        // Runs on to 150 s, past the automatic end near 149 s, in 0.05 s frames; every count must
        // stay at one.
        RunFor(150.0 - m_seconds, 0.05);
        EXPECT_EQ(ClickSounds(), 1);
        EXPECT_EQ(Count(EV_CREDITS_CLOSED), 1);
        EXPECT_EQ(Count(EV_BACK_TO_MAIN_MENU), 1);
    }
}

TEST_F(Credits, WithoutInputTheCreditsEndAfter148Seconds) {
    Start();
    // With no input, EV_CREDITS_CLOSED comes near 149 s, and the back event follows one 0.01 s
    // frame later, hence the bound of 0.01 within 0.011.
    const double closing = RunUntil(EV_CREDITS_CLOSED, 160.0, 1, 0.05);
    EXPECT_NEAR(closing, 149.0, 0.11);
    const double back = RunUntil(EV_BACK_TO_MAIN_MENU, 1.0);
    EXPECT_NEAR(back - closing, 0.01, 0.011);
    EXPECT_EQ(ClickSounds(), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    // The last picture stays; the texts have risen for 149 s.
    EXPECT_NEAR(Alpha(MENU_CREDITS, CREDITS_PICTURE_FIRST + 7), 1.0f, 1e-4f);
    EXPECT_NEAR(Alpha(MENU_CREDITS, CREDITS_PICTURE_FIRST + 6), 0.0f, 1e-4f);
    // The texts start at pixel (10, 600), and y grows by 0.03 world units a second; after 149 s
    // that is about 4.47 units.
    const D3DXVECTOR2 start = PixelToWorld(10.0f, 600.0f);
    iGUIComponent* cream = Component(MENU_CREDITS, CREDITS_TEXT_CREAM);
    iGUIComponent* white = Component(MENU_CREDITS, CREDITS_TEXT_WHITE);
    ASSERT_TRUE(cream && white);
    EXPECT_NEAR(cream->GetPosition().y - start.y, 0.03f * 149.0f, 0.01f);
    EXPECT_EQ(cream->GetPosition(), white->GetPosition());
}

TEST_F(Credits, AClickInTheLastSecondRestartsTheFadeAndLeadsBackOnce) {
    Start();
    ASSERT_GT(RunUntil(EV_CREDITS_VERSION_FADE, 10.0), 0.0);
    // At 148.5 s the closing fade has begun, so MENU_FADER is shown with an alpha above 0.2.
    RunFor(148.5 - m_seconds, 0.05);
    ASSERT_TRUE(gui->IsMenuShown(MENU_FADER));
    const float darkened = Alpha(MENU_FADER, 0);
    EXPECT_GT(darkened, 0.2f);
    Click();
    Frame();
    EXPECT_EQ(ClickSounds(), 1);
    // A click this late restarts the fade from transparent, yet the closed and back events still
    // come only once each.
    EXPECT_LT(Alpha(MENU_FADER, 0), darkened) << "the fade starts again from transparent";
    RunFor(3.0);
    EXPECT_EQ(Count(EV_CREDITS_CLOSED), 1);
    EXPECT_EQ(Count(EV_BACK_TO_MAIN_MENU), 1);
}

TEST_F(Credits, PicturesTakeOverEvery16SecondsAndTheBackgroundBreathesIn50) {
    Start();
    iGUIComponent* background = Component(MENU_CREDITS, CREDITS_BACKGROUND);
    ASSERT_NE(background, nullptr);
    const D3DXVECTOR2 size = background->GetSize();
    const D3DXVECTOR2 centre = background->GetCenter();
    // Picture k takes over from picture k-1 at 16k seconds and is half-way 1.25 s later, e.g. k =
    // 2 checks at 33.25 s that pictures 1 and 2 are near 0.5 and picture 3 is still 0.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        RunFor(16.0 * k + 1.25 - m_seconds, 0.05);
        // Half-way through the cross-fade.
        EXPECT_NEAR(Alpha(MENU_CREDITS, k), 0.5f, 0.05f);
        EXPECT_NEAR(Alpha(MENU_CREDITS, k - 1), 0.5f, 0.05f);
        EXPECT_NEAR(Alpha(MENU_CREDITS, k + 1), 0.0f, 1e-4f);
    }
    // At 50 s the background is back to its first size within 0.2 %; 25 s later it is 1.2 times as
    // wide, and its centre does not move.
    RunFor(50.0 - m_seconds, 0.05);
    EXPECT_NEAR(background->GetSize().x, size.x, size.x * 0.002f);
    EXPECT_NEAR(background->GetSize().y, size.y, size.y * 0.002f);
    RunFor(25.0, 0.05);
    EXPECT_NEAR(background->GetSize().x, size.x * 1.2f, size.x * 0.002f);
    EXPECT_NEAR(background->GetCenter().x, centre.x, 1e-4f);
    EXPECT_NEAR(background->GetCenter().y, centre.y, 1e-4f);
}

TEST_F(Credits, TheVersionStandsForThreeSecondsThenFades) {
    // The text component already holds the version before Start, so the menu exists as soon as the
    // cartridge is registered.
    EXPECT_STREQ(cCreditsCartridge::VersionText(), L"(v.1.0.004.RV)");
    auto* version = iGUIComponent::AsText(Component(MENU_CREDITS, CREDITS_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version->GetText(), L"(v.1.0.004.RV)");
    Start();
    // Still fully shown 3.9 s after Start and fully faded by 6.1 s.
    RunFor(3.9);
    EXPECT_NEAR(version->GetAlpha(), 1.0f, 1e-4f);
    RunFor(2.2);
    EXPECT_NEAR(version->GetAlpha(), 0.0f, 1e-4f);
    // The rolling texts come from the ui table; a missing key leaves the text empty.
    auto* cream = iGUIComponent::AsText(Component(MENU_CREDITS, CREDITS_TEXT_CREAM));
    auto* white = iGUIComponent::AsText(Component(MENU_CREDITS, CREDITS_TEXT_WHITE));
    ASSERT_TRUE(cream && white);
    EXPECT_STREQ(cream->GetText(), L"Made by\nthe crew");
    EXPECT_TRUE(white->GetText() == nullptr || white->GetText()[0] == L'\0');
}

TEST_F(Credits, AFocusPauseFreezesTheRollAndMovesTheEndLater) {
    Start();
    // At 20 s picture 1 is mid-roll; its alpha and the text position are the snapshot the pause
    // must hold.
    RunFor(20.0 - m_seconds, 0.05);
    const float pictureAlpha = Alpha(MENU_CREDITS, 1);
    const D3DXVECTOR2 textAt = Component(MENU_CREDITS, CREDITS_TEXT_CREAM)->GetPosition();
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_TRUE(credits->IsPaused());
    EXPECT_EQ(Count(EV_RESTORE_FRAME_TIMER), 1);
    // Pausing sets the event queue timer's speed to 0 and posts EV_RESTORE_FRAME_TIMER once.
    EXPECT_EQ(g_eventQueue.GetTimer().GetSpeed(), 0.0f);
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_EQ(Count(EV_RESTORE_FRAME_TIMER), 1) << "a second pause changes nothing";
    RunFor(30.0, 0.05);
    // Exact equality: with the speed at 0, none of the paused frames may move anything.
    EXPECT_EQ(Alpha(MENU_CREDITS, 1), pictureAlpha);
    EXPECT_EQ(Component(MENU_CREDITS, CREDITS_TEXT_CREAM)->GetPosition(), textAt);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(credits->IsPaused());
    EXPECT_EQ(g_eventQueue.GetTimer().GetSpeed(), 1.0f);
    // The 30 s spent paused push the automatic end from about 149 s to about 179 s.
    const double closing = RunUntil(EV_CREDITS_CLOSED, 170.0, 1, 0.05);
    EXPECT_NEAR(closing, 179.0, 0.15);
}

TEST_F(Credits, UnloadDeletesTheMenuAndLeavesNoDelayedEvent) {
    Start();
    RunFor(1.5);
    // At 1.5 s the version fade is still pending, so Unregister has a delayed event to cancel.
    ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_CREDITS_VERSION_FADE));
    credits->Unregister();
    EXPECT_EQ(gui->GetMenu(MENU_CREDITS), nullptr);
    // Cancelled entries leave the queue at its next update without being delivered.
    Frame();
    for (int id : {EV_CREDITS_VERSION_FADE, EV_CREDITS_END, EV_CREDITS_BREATH}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(id));
    }
    // Unload unloads the credits music exactly once.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_CREDITS_MUSIC), 1);
    credits.reset();
    // With the cartridge destroyed, 5 more seconds show that the cancelled version fade is never
    // delivered late.
    RunFor(5.0, 0.05);
    EXPECT_EQ(Count(EV_CREDITS_VERSION_FADE), 0);
}

}  // namespace

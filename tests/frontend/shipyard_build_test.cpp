// Building the boat: the update request, one reveal per second from the pending list, the building
// sound kept going until the list is empty, the profile written at the start, the "nothing to
// build" tip; the chapter's complete boat, the next-chapter card with its blink, and the next
// chapter's start.
#include <cmath>
#include <vector>

#include "frontend/ShipyardTest.h"
#include "engine/core/cStringTable.h"
#include "engine/gui/cButton.h"
#include "game/hud/cTipInfo.h"

using namespace shipyardtest;

namespace {

class ShipyardBuild : public ShipyardTest {
protected:
    // The update button's click, then the frame that takes the build.
    void ClickUpdate() {
        Post(EV_SY_UPDATE);
        Frames(2);
    }
    bool StageShown(int s) {
        for (int p : shipyard->GetStageRecord(s).ids)
            if (p >= 0 && !Shown(p)) return false;
        return true;
    }
};

TEST_F(ShipyardBuild, StagesAppearOnePerSecondWithTheBuildingSoundUntilTheListIsEmpty) {
    SetBoat(1, 4, 1);  // S = 6: stages 7, 8 and 9 wait
    Enter();
    ClickUpdate();
    // The profile holds the whole build at once; the first stage shows at once, with its glow.
    EXPECT_EQ(profile->GetBoatProgress(1), 10);
    EXPECT_TRUE(StageShown(7));
    EXPECT_TRUE(Shown(3010 + SY_GLOW_OFFSET));
    EXPECT_FALSE(StageShown(8));
    EXPECT_EQ(shipyard->GetPendingStages(), (std::list<int>{8, 9}));
    EXPECT_FALSE(Part(SY_UPDATE)->IsEnabled());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_BUILDING), 2) << "the start and the loop";

    Run(1.02);
    EXPECT_TRUE(StageShown(8));
    EXPECT_FALSE(StageShown(9));
    Run(1.0);
    EXPECT_TRUE(StageShown(9));
    EXPECT_TRUE(shipyard->GetPendingStages().empty());
    // The sound that cannot play here is asked for again every frame while stages wait, never after.
    const int asked = spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_BUILDING);
    EXPECT_GT(asked, 100);
    Run(2.0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_BUILDING), asked);
    for (const auto& call : spy->Calls()) {
        if (call.kind == cSoundEngine::CALL_PLAY_SFX && call.id == SOUND_SY_BUILDING) {
            EXPECT_FALSE(call.loop);
        }
    }
    // A reveal does not hide what an earlier stage shows; the chapter goes on (no card).
    EXPECT_TRUE(StageShown(1)) << "stage 1 gives way only on the next entry";
    EXPECT_EQ(Count(EV_SY_BOAT_COMPLETE), 0);
    EXPECT_EQ(Count(EV_PROGRESS_NOTICE), 1);
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    Enter();
    EXPECT_FALSE(Shown(3002));
    EXPECT_TRUE(StageShown(9));
}

TEST_F(ShipyardBuild, ARequestDuringABuildIsIgnored) {
    SetBoat(0, 3, 0);
    Enter();
    ClickUpdate();
    ASSERT_EQ(shipyard->GetPendingStages().size(), 2u);
    Post(EV_SY_UPDATE);
    Frames(2);
    EXPECT_EQ(Count(EV_SY_BUILD), 1);
    EXPECT_EQ(shipyard->GetPendingStages().size(), 2u);
}

// The level's HUD stays active under the shipyard, whose way in paused the level clock: a tip shown
// and closed in the shipyard leaves the clock to the way out.
class ShipyardClock : public ShipyardBuild {
protected:
    // A survivor level in play with its clock running, then the way in as the HUD's shipyard button
    // takes it: the clock paused, then the shipyard over the level.
    void EnterFromTheLevel() {
        g_cartridgeManager.ActivateCartridge(CART_UI);
        TimeLeft() = 600.0f;
        Post(EV_CLOCK_RESUME);
        Run(0.5);
        ASSERT_NEAR(TimeLeft(), 599.5f, 0.01f);
        Post(EV_CLOCK_PAUSE);
        Enter();
    }
    float& TimeLeft() { return profile->GetCurrentTimeLeft(); }
    void CloseTip() {
        ASSERT_TRUE(gui->IsMenuShown(MENU_TIP_WINDOW));
        Post(EV_TIP_CLOSE);
        Run(0.5);
        ASSERT_FALSE(gui->IsMenuShown(MENU_TIP_WINDOW));
    }
};

TEST_F(ShipyardClock, TheNothingToBuildTipLeavesTheTimeStandingUntilTheWayOut) {
    g_uiText.Add(L"Play a level to earn a part", L"help2");
    SetBoat(1, 2, 2);
    ASSERT_NO_FATAL_FAILURE(EnterFromTheLevel());
    const float entered = TimeLeft();
    ClickUpdate();
    Run(0.5);
    ASSERT_NO_FATAL_FAILURE(CloseTip());
    Run(3.0);
    EXPECT_TRUE(g_levelClockPaused);
    EXPECT_FLOAT_EQ(TimeLeft(), entered);

    // Back at the level, the fade's end starts it again.
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    Post(EV_LEVEL_SHOWN);
    Run(1.0);
    EXPECT_FALSE(g_levelClockPaused);
    EXPECT_NEAR(TimeLeft(), entered - 1.0f, 0.05f);
}

TEST_F(ShipyardClock, TheFirstVisitGuidesTipStillLeadsOnButLeavesTheTimeStanding) {
    g_dialogsText.Add(L"Build your boat here", L"tip0");
    SetBoat(0, 1, 0);
    ASSERT_NO_FATAL_FAILURE(EnterFromTheLevel());
    const float entered = TimeLeft();
    Post(EV_SHIPYARD_FROM_GAME);
    Run(2.0);
    ASSERT_NO_FATAL_FAILURE(CloseTip());
    EXPECT_EQ(Count(EV_SY_GUIDE_TIP_CLOSED), 1);
    Run(3.0);
    EXPECT_TRUE(g_levelClockPaused);
    EXPECT_FLOAT_EQ(TimeLeft(), entered);
}

TEST_F(ShipyardBuild, NothingWaitingShowsTheHelpTipInstead) {
    g_uiText.Add(L"Play a level to earn a part", L"help2");
    SetBoat(0, 2, 2);
    Enter();
    cTipInfo shown;
    int tips = 0;
    twtest::g_onEvent = [&](int id, void* data, int) {
        if (id == EV_SHOW_TIP && data) {
            shown = *static_cast<cTipInfo*>(data);
            ++tips;
        }
    };
    ClickUpdate();
    twtest::g_onEvent = nullptr;
    ASSERT_EQ(tips, 1);
    EXPECT_STREQ(shown.text, L"Play a level to earn a part");
    EXPECT_EQ(shown.height, 185);
    EXPECT_EQ(shown.x, 221);
    EXPECT_EQ(shown.y, 418);
    EXPECT_EQ(profile->GetBoatProgress(0), 2);
    EXPECT_TRUE(shipyard->GetPendingStages().empty());
}

// Leaving in the middle of a build keeps the progress; the next visit shows it whole and runs no
// stale reveal or building sound.
TEST_F(ShipyardBuild, LeavingDuringABuildKeepsTheProgressAndStopsTheReveal) {
    SetBoat(0, 4, 0);
    Enter();
    ClickUpdate();
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    Enter();
    EXPECT_TRUE(shipyard->GetPendingStages().empty());
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(StageShown(s)) << s;
    spy->Clear();
    Run(2.0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_BUILDING), 0);
}

TEST_F(ShipyardBuild, TheCompleteBoatShowsTheCardAndItsButtonStartsTheNextChapter) {
    struct Case {
        float nextTimeLeft;
        bool starts;
    };
    for (Case c : {Case{600.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.starts);
        profile->SetSurvivor();
        SetBoat(2, 6, 5);
        profile->timeLeft[3] = c.nextTimeLeft;
        Enter();
        twtest::ClearRecordedEvents();
        spy->Clear();
        ClickUpdate();
        Run(1.05);
        EXPECT_EQ(Count(EV_SY_BOAT_COMPLETE), 1);
        EXPECT_EQ(profile->chapterProgress, 4);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_BOAT_DONE), 1);
        EXPECT_TRUE(Emitter(MENU_NEXT_CHAPTER_CARD, CARD_SPARKLE)->IsActive());
        Run(2.2);
        EXPECT_FALSE(gui->IsMenuShown(MENU_NEXT_CHAPTER_CARD));
        Run(0.15);
        EXPECT_TRUE(gui->IsMenuShown(MENU_NEXT_CHAPTER_CARD));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_CARD), 1);

        // The card's button (Escape does the same): 1 s to black, then the chapter changes.
        Post(EV_SY_NEXT_CHAPTER);
        Post(EV_SY_NEXT_CHAPTER);
        Run(0.9);
        EXPECT_EQ(profile->GetCurrentChapter(), 2);
        EXPECT_TRUE(sound->GetSoundGate());
        Run(0.2);
        EXPECT_EQ(profile->GetCurrentChapter(), 3);
        EXPECT_FALSE(sound->GetSoundGate());
        EXPECT_EQ(Count(EV_DELETE_CHAPTERS), 1);
        EXPECT_EQ(CountWith(EV_START_CHAPTER, 3), c.starts ? 1 : 0);
        EXPECT_EQ(Count(EV_BACK_TO_MAIN_MENU), c.starts ? 0 : 1);
        // When a new chapter starts the main menu deactivates the shipyard.
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardBuild, TheCardButtonAndEscapeBothAskForTheNextChapter) {
    cButton* button = iGUIComponent::AsButton(Component(MENU_NEXT_CHAPTER_CARD, CARD_BUTTON));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetEventId(iGUIComponent::EVENT_CLICK), EV_SY_NEXT_CHAPTER);
    SetBoat(1, 6, 6);
    Enter();
    Run(0.6);  // the fader has gone
    Post(EV_SY_CARD_IN);
    Frames(2);
    gui->OnKey(27);
    Frames(2);
    EXPECT_EQ(Count(EV_SY_NEXT_CHAPTER), 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER)) << "the fade to black has begun";
}

TEST_F(ShipyardBuild, TheLastChapterBoatLeadsToTheRoadsteadInsteadOfTheCard) {
    SetBoat(4, 6, 5);
    Enter();
    ClickUpdate();
    Run(1.05);
    EXPECT_EQ(Count(EV_SY_BOAT_COMPLETE), 0);
    EXPECT_EQ(Count(EV_SY_BOAT_DONE_SOUND_AGAIN), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_BOAT_DONE), 1);
    EXPECT_EQ(Count(EV_RS_SHIP_READY_FADE), 0);
    Run(2.0);
    EXPECT_EQ(Count(EV_RS_SHIP_READY_FADE), 1);
    EXPECT_EQ(profile->chapterProgress, 6);
}

// The card's parts pop in over 0.4 s, overshooting before they settle at their size.
TEST_F(ShipyardBuild, TheCardPartsPopInOverFourTenthsOfASecond) {
    SetBoat(1, 6, 6);
    Enter();
    Run(0.6);
    iGUIComponent* dog = Component(MENU_NEXT_CHAPTER_CARD, CARD_DOG);
    ASSERT_NE(dog, nullptr);
    const D3DXVECTOR2 full = dog->GetSize();
    Post(EV_SY_CARD_IN);
    EXPECT_NEAR(dog->GetSize().x, 0.1f * full.x, 1e-5f);
    Run(0.36);
    EXPECT_GT(std::fabs(dog->GetSize().x - full.x), 1e-4f) << "still popping";
    Run(0.1);
    EXPECT_NEAR(dog->GetSize().x, full.x, 1e-5f);
    EXPECT_NEAR(dog->GetSize().y, full.y, 1e-5f);
}

// Showing the card again (or a new visit) never runs two blink loops side by side.
TEST_F(ShipyardBuild, RepeatedCardsKeepOneBlinkLoop) {
    SetBoat(1, 6, 6);
    auto blinksIn = [&](double seconds) {
        const int before = Count(EV_SY_BLINK_OPEN);
        Run(seconds);
        return Count(EV_SY_BLINK_OPEN) - before;
    };
    Enter();
    Post(EV_SY_CARD_IN);
    Frames(1);
    const int single = blinksIn(10.0);
    ASSERT_GE(single, 4);
    for (int again = 0; again < 3; ++again) {
        Post(EV_SY_CARD_IN);
        Frames(1);
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
        Run(0.5);
        Enter();
        Post(EV_SY_CARD_IN);
        Frames(1);
    }
    // One loop blinks at most once per 1.13 s.
    EXPECT_LE(blinksIn(10.0), 9);
}

}  // namespace

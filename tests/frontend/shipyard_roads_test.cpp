// The ways out of the shipyard and the visits that are guided: the three travel-back roads, the
// dimmed travel-back button with no level left, the first-visit guide with its tip and arrows,
// guided mode from the HUD, and boat progress values from a hostile profile.
#include "frontend/ShipyardTest.h"
#include "engine/core/cStringTable.h"
#include "game/hud/cTipInfo.h"

using namespace shipyardtest;

namespace {

class ShipyardRoads : public ShipyardTest {};

// Each road ends with the fade to black and its own event for the main menu; the sound gate is
// open again and the shipyard's sounds stop.
TEST_F(ShipyardRoads, TravelBackTakesTheRoadTheShipyardWasOpenedOn) {
    struct Case {
        const char* road;
        bool fromLevel;
        bool guided;
        int finish;
    };
    const Case cases[] = {
        {"HUD button", false, false, EV_LEAVE_SHIPYARD},
        {"stage-completed screen", true, false, EV_SHIPYARD_BACK_TO_LEVEL},
        {"guided", false, true, EV_SHIPYARD_GUIDED_BACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        SetBoat(1, 2, 2);
        Enter();
        EXPECT_FALSE(shipyard->IsFromLevel()) << "cleared by every entry";
        if (c.fromLevel) Post(EV_SHIPYARD_FROM_LEVEL);
        if (c.guided) Post(EV_SHIPYARD_GUIDED);
        Run(0.6);
        twtest::ClearRecordedEvents();
        spy->Clear();
        Post(EV_SY_TRAVEL_BACK);
        EXPECT_FALSE(sound->GetSoundGate());
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_ENV, SOUND_SY_SEA), 1);
        Run(0.45);
        EXPECT_EQ(Count(c.finish), 0);
        Run(0.1);
        EXPECT_EQ(Count(c.finish), 1);
        for (int other : {EV_LEAVE_SHIPYARD, EV_SHIPYARD_BACK_TO_LEVEL, EV_SHIPYARD_GUIDED_BACK}) {
            if (other == c.finish) continue;
            EXPECT_EQ(Count(other), 0) << other;
        }
        EXPECT_FALSE(shipyard->IsGuided());
        EXPECT_FALSE(gui->IsAlwaysListen(MENU_SHIPYARD));
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardRoads, WithNoLevelLeftTheTravelBackButtonIsDimmed) {
    for (int completed : {5, 6}) {
        SCOPED_TRACE(completed);
        SetBoat(0, completed, completed);
        Enter();
        iGUIComponent* travel = Part(SY_TRAVEL_BACK);
        EXPECT_EQ(travel->IsEnabled(), completed < 6);
        EXPECT_FLOAT_EQ(travel->GetAlpha(), completed < 6 ? 1.0f : 0.4f);
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardRoads, TheFirstVisitGuideLeadsFromTheTipToTheUpdateAndBack) {
    g_dialogsText.Add(L"Build your boat here", L"tip0");
    SetBoat(0, 1, 0);
    Enter();
    cTipInfo tip;
    twtest::g_onEvent = [&](int id, void* data, int) {
        if (id == EV_SHOW_TIP && data) tip = *static_cast<cTipInfo*>(data);
    };
    Post(EV_SHIPYARD_FROM_GAME);
    Frames(1);
    EXPECT_TRUE(shipyard->IsGuideRunning());
    EXPECT_FALSE(Part(SY_TRAVEL_BACK)->IsEnabled());
    EXPECT_FLOAT_EQ(Part(SY_TRAVEL_BACK)->GetAlpha(), 0.35f);
    // No input at all for 1.5 s: a click on the update button does nothing.
    const D3DXVECTOR2 update = Part(SY_UPDATE)->GetCenter();
    Run(0.6);
    gui->OnMousePressed(update.x, update.y);
    gui->OnMouseReleased(update.x, update.y);
    Frames(1);
    EXPECT_EQ(Count(EV_SY_UPDATE), 0);
    Run(1.0);
    twtest::g_onEvent = nullptr;
    EXPECT_EQ(Count(EV_SHOW_TIP), 1);
    EXPECT_STREQ(tip.text, L"Build your boat here");
    EXPECT_EQ(tip.closeEvent, EV_SY_GUIDE_TIP_CLOSED);
    EXPECT_FALSE(tip.atCursor);
    EXPECT_EQ(tip.picture1Offset.y, 100);

    // The tip closes: the arrow points at the update button, which now takes the click.
    Post(EV_SY_GUIDE_TIP_CLOSED);
    Run(0.4);
    EXPECT_FLOAT_EQ(Part(SY_ARROW_UPDATE)->GetAlpha(), 1.0f);
    gui->OnMousePressed(update.x, update.y);
    gui->OnMouseReleased(update.x, update.y);
    Frames(2);
    EXPECT_EQ(Count(EV_SY_UPDATE), 1);
    Run(1.7);  // one stage, then the second arrow half a second after the build
    EXPECT_EQ(Count(EV_SY_GUIDE_TRAVEL_ARROW), 1);
    Run(0.4);
    EXPECT_FLOAT_EQ(Part(SY_ARROW_UPDATE)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(SY_ARROW_TRAVEL)->GetAlpha(), 1.0f);
    EXPECT_TRUE(Part(SY_TRAVEL_BACK)->IsEnabled());

    // Travel back ends the guide and records it in the profile.
    EXPECT_EQ(profile->GetGameProgress(0, 0).sprogress & 2, 0);
    Post(EV_SY_TRAVEL_BACK);
    EXPECT_FALSE(shipyard->IsGuideRunning());
    EXPECT_EQ(profile->GetGameProgress(0, 0).sprogress & 2, 2);
    Run(0.6);
    EXPECT_EQ(Count(EV_LEAVE_SHIPYARD), 1);
}

// A first visit whose build completes the chapter's boat ends on the card: no arrow to travel back.
TEST_F(ShipyardRoads, TheGuideShowsNoTravelArrowWhenTheBuildCompletesTheBoat) {
    SetBoat(0, 6, 5);
    Enter();
    Post(EV_SHIPYARD_FROM_GAME);
    Run(1.6);
    Post(EV_SY_GUIDE_TIP_CLOSED);
    Post(EV_SY_UPDATE);
    Run(2.0);
    EXPECT_EQ(Count(EV_SY_BOAT_COMPLETE), 1);
    EXPECT_EQ(Count(EV_SY_GUIDE_TRAVEL_ARROW), 0);
    EXPECT_FLOAT_EQ(Part(SY_ARROW_TRAVEL)->GetAlpha(), 0.0f);
    EXPECT_FALSE(Part(SY_TRAVEL_BACK)->IsEnabled());
}

TEST_F(ShipyardRoads, GuidedModeBuildsAfterAPauseAndListensAboveOtherMenus) {
    SetBoat(0, 2, 1);
    Enter();
    Post(EV_SHIPYARD_GUIDED);
    EXPECT_TRUE(shipyard->IsGuided());
    EXPECT_TRUE(gui->IsAlwaysListen(MENU_SHIPYARD));
    Post(EV_SY_UPDATE);
    Run(0.75);
    EXPECT_EQ(Count(EV_SY_BUILD), 0);
    Run(0.1);
    EXPECT_EQ(Count(EV_SY_BUILD), 1);
    EXPECT_EQ(profile->GetBoatProgress(0), 2);
    // Entering again clears guided mode.
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    Enter();
    EXPECT_FALSE(shipyard->IsGuided());
}

TEST_F(ShipyardRoads, EnteringInTheLastChapterHandsOverToTheRoadstead) {
    SetBoat(5, 0, 0);
    Enter(1);
    EXPECT_EQ(CountWith(EV_RS_OPEN, 0), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_SY_SEA), 0);
}

// Boat values a profile file could hold that the game never writes: they are kept within the
// chapter's stages before they reach the stage table.
TEST_F(ShipyardRoads, AHostileBoatProgressIsClampedToTheChapter) {
    struct Case {
        int chapter;
        int boat;       // the stored boat visual progress
        int gameCount;  // the stored game count of the chapter
        int built;      // B the shipyard works with
    };
    const Case cases[] = {
        {1, -50, 6, 6},          // below S: nothing of the chapter built
        {1, 1000, 6, 12},        // far beyond: the chapter's boat complete
        {2, 2147483647, 6, 18},
        {4, 31, 6, 30},
        {3, 30, 7, 25},          // seven games: stage 24 is chapter 3's seventh
        {6, 40, 5, 36},          // a chapter slot past the boat's stages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " boat " << c.boat);
        for (int k = 0; k < 6; ++k) profile->chapters[k].gameCount = k < 5 ? 6 : 1;
        SetBoat(c.chapter, 0, 0);
        profile->chapters[c.chapter].gameCount = c.gameCount;
        for (int g = 0; g < c.gameCount && g < cPlayerProfile::GAME_SLOTS; ++g) profile->SetGameCompleted(c.chapter, g);
        profile->SetBoatProgress(c.chapter, c.boat);
        cShipyardCartridge::Boat boat;
        ASSERT_TRUE(cShipyardCartridge::ReadBoat(&boat));
        EXPECT_EQ(boat.built, c.built);
        EXPECT_GE(boat.earned, boat.start);
        EXPECT_LE(boat.earned, boat.start + boat.games);
        // Entering and building run within the table.
        Enter();
        Post(EV_SY_UPDATE);
        Run(2.5);
        for (int s : shipyard->GetPendingStages()) EXPECT_LE(s, boat.start + boat.games);
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

// Stages past the table (hostile game counts put chapter 6's stages at 42-48) are skipped, not read.
TEST_F(ShipyardRoads, StagesBeyondTheTableAreSkipped) {
    for (int k = 0; k < 7; ++k) profile->chapters[k].gameCount = 7;
    SetBoat(6, 7, 0);
    Enter();
    Post(EV_SY_UPDATE);
    Run(8.0);
    EXPECT_TRUE(shipyard->GetPendingStages().empty());
    EXPECT_EQ(profile->GetBoatProgress(6), 49);
    // Seven reveals (the first at once, the rest posted), then the posted end of the build.
    EXPECT_EQ(Count(EV_SY_REVEAL_NEXT), 7);
}

}  // namespace

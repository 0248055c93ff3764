// The roadstead: the finished ship at anchor in the last chapter and, at the end of the last
// boat-building chapter, ship-ready mode with its score, dialog and the next-chapter card.
#include <filesystem>

#include "frontend/ShipyardTest.h"
#include "engine/gui/cShapeEmitter.h"
#include "tools/lib/UnitTextWriter.h"

using namespace shipyardtest;

namespace {

class ShipyardRoadstead : public ShipyardTest {
protected:
    iGUIComponent* Roadstead(int id) { return Component(MENU_ROADSTEAD, id); }
};

TEST_F(ShipyardRoadstead, TheLastChapterShowsTheShipAtAnchorAndTravelsBack) {
    SetBoat(5, 0, 0);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        twtest::ClearRecordedEvents();
        Enter();
        ASSERT_TRUE(gui->IsMenuShown(MENU_ROADSTEAD));
        EXPECT_FALSE(gui->IsMenuShown(MENU_SHIPYARD));
        EXPECT_TRUE(Roadstead(SY_TRAVEL_BACK)->IsEnabled());
        EXPECT_NE(Roadstead(100), nullptr);
        EXPECT_NE(Roadstead(6000), nullptr);
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        Run(0.6);
        EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
        EXPECT_EQ(Count(EV_RS_DIALOG), 0) << "no dialog outside ship-ready mode";
        // The waves keep coming back on the roadstead's own event.
        Run(3.0);
        EXPECT_GE(Count(EV_RS_WAVE_DONE), SY_WAVE_COUNT);

        Post(EV_RS_TRAVEL_BACK);
        Run(0.45);
        EXPECT_EQ(Count(EV_LEAVE_SHIPYARD), 0);
        Run(0.1);
        EXPECT_EQ(Count(EV_LEAVE_SHIPYARD), 1);
        EXPECT_EQ(gui->GetMenu(MENU_ROADSTEAD), nullptr);
        EXPECT_FALSE(sound->GetSoundGate());
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

// The outline sparkle takes its points from the loose shape file; without the file the scene goes
// on with an empty emitter.
TEST_F(ShipyardRoadstead, TheOutlineSparkleReadsTheShapeFileWhenThereIsOne) {
    std::filesystem::current_path(m_dir);
    SetBoat(5, 0, 0);
    for (bool file : {false, true}) {
        SCOPED_TRACE(file);
        if (file) {
            std::filesystem::create_directories(m_dir / "data" / "misc");
            ASSERT_TRUE(twtools::WriteUnitTextFile((m_dir / "data" / "misc" / "emitters7").string(),
                                                   L"emitter149\n9;9;\n<end>\nemitter150\n0.1;0.2;\n0.2;0.3;\n"
                                                   L"-0.1;0.05;\n<end>\n"));
        }
        Enter();
        auto* outline = dynamic_cast<cShapeEmitter*>(Roadstead(RS_OUTLINE));
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->GetPointCount(), file ? 3 : 0);
        EXPECT_TRUE(outline->IsActive());
        EXPECT_TRUE(gui->IsMenuShown(MENU_ROADSTEAD));
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardRoadstead, TheLastBoatLeadsThroughTheShipReadyDialogToTheCard) {
    SetBoat(4, 6, 5);
    profile->timeLeft[5] = 600.0f;
    Enter();
    Post(EV_SY_UPDATE);
    Frames(2);
    Run(1.02);  // the last stage, then the end of the build
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_SY_BOAT_DONE), 1);
    Run(2.02);
    ASSERT_EQ(Count(EV_RS_SHIP_READY_FADE), 1);
    EXPECT_TRUE(shipyard->IsShipReadyMode());
    Run(3.0);  // to black
    ASSERT_TRUE(gui->IsMenuShown(MENU_ROADSTEAD));
    EXPECT_NE(gui->GetMenu(MENU_SHIP_READY), nullptr);
    EXPECT_FALSE(Roadstead(SY_TRAVEL_BACK)->IsEnabled());
    EXPECT_FLOAT_EQ(Roadstead(SY_TRAVEL_BACK)->GetAlpha(), 0.5f);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCORE, SOUND_SHIP_READY), 1);
    EXPECT_GE(spy->Count(cSoundEngine::CALL_STOP_ENV, SOUND_SY_SEA), 1);
    Run(2.0);  // the slow fade in
    EXPECT_EQ(Count(EV_RS_DIALOG), 0);
    Run(1.05);
    EXPECT_EQ(Count(EV_RS_DIALOG), 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_SHIP_READY));
    Run(0.6);
    EXPECT_NEAR(Component(MENU_FADER, 0)->GetAlpha(), 0.85f, 0.01f);

    // Escape closes it (twice changes nothing); the card follows 0.25 s after the shrink.
    gui->OnKey(27);
    Frames(1);
    Post(EV_RS_DIALOG_CLOSE);
    Run(0.35);
    EXPECT_EQ(Count(EV_RS_DIALOG_CLOSE), 2);
    EXPECT_EQ(Count(EV_RS_DIALOG_CLOSED), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_SHIP_READY));
    EXPECT_EQ(CountWith(EV_SY_CARD_SPARKLE, 10), 0) << "called directly, not posted";
    EXPECT_TRUE(Emitter(MENU_NEXT_CHAPTER_CARD, CARD_SPARKLE)->IsActive());
    Run(0.3);
    EXPECT_TRUE(gui->IsMenuShown(MENU_NEXT_CHAPTER_CARD));

    // The card's button: the roadstead and its dialog go, the score is unloaded, chapter 5 starts.
    Post(EV_SY_NEXT_CHAPTER);
    Run(1.1);
    EXPECT_EQ(gui->GetMenu(MENU_ROADSTEAD), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_SHIP_READY), nullptr);
    EXPECT_GE(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_SHIP_READY), 1);
    EXPECT_EQ(CountWith(EV_START_CHAPTER, 5), 1);
    EXPECT_EQ(profile->GetCurrentChapter(), 5);
    EXPECT_FALSE(sound->GetSoundGate());
}

}  // namespace

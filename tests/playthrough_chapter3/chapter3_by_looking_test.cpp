// Chapter 3's puzzles solved by looking on the sample data set: each from what its scene shows, by
// clicks where that is drawn; and each such solver fails once the puzzle's solution changes under
// the same pictures.
#include <iterator>
#include <string>

#include "game/chapter3/cChapter3Game2.h"
#include "playthrough_chapter3/ByLooking.h"

using namespace chapter3play;

namespace {

const Step kToThePouring[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::GAME2_EXIT, .item = kPouring, .shot = "pouring"},
};

const Step kToTheLines[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::ISS_EXIT, .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_ISS, .menu = kSecondHub, .component = SecondHub::LINE_TILE_EXIT,
     .item = kLines, .shot = "lines"},
};
TEST_F(Chapter3ByLooking, ThePouringPuzzleIsSolvedFromWhatTheJugsHoldAndTheirTablets) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToThePouring)) << LastEvents();
    ASSERT_TRUE(SolveThePouringByLooking()) << LastEvents();
    Shot("pouring-solved-by-looking");
    ExpectCompleted({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX});
    End();
}

TEST_F(Chapter3ByLooking, ThePouringByLookingFailsWhenTheBigJugHoldsLessThanItsTabletSays) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToThePouring)) << LastEvents();
    auto* pouring = SceneAs<Pouring>(CART_CHAPTER3_GAME2);
    ASSERT_NE(pouring, nullptr);
    // One unit out of the big jug at once: its tablet still reads 8 and no milk shows the change.
    pouring->ChangeJugContents(0, -1, Pouring::AT_ONCE);
    const ::testing::AssertionResult solved = SolveThePouringByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the tablets read"), std::string::npos) << solved.message();
    End();
}

// The line tiles of one level of the grid file, the level forced by a record that names it and no
// turned cell, so that its tiles stand as the file sets them.
class Chapter3LinesByLooking : public Chapter3ByLooking, public ::testing::WithParamInterface<int> {
protected:
    void WritePlayerAtLevel(int level) {
        ASSERT_NO_FATAL_FAILURE(WritePlayer(
            {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX, CHAPTER3_GAME6_INDEX}, true));
        EditPlayer([&](cPlayerProfile* bob) {
            cGameProgress& record = bob->GetGameProgress(CHAPTER3_INDEX, CHAPTER3_GAME4_INDEX);
            record.activeItems = {level, Lines::CELLS - 1};
            record.originalActiveItems = {0, 0};
        });
    }
};

TEST_P(Chapter3LinesByLooking, TheLineTilesAreSolvedFromTheLinesTheirPicturesShow) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtLevel(GetParam()));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToTheLines)) << LastEvents();
    ASSERT_EQ(SceneAs<Lines>(CART_CHAPTER3_GAME4)->GetLevel(), GetParam());
    ASSERT_TRUE(SolveTheLinesByLooking()) << LastEvents();
    Shot("lines-solved-by-looking");
    End();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Chapter3LinesByLooking, ::testing::Range(0, Lines::LEVELS));

// The straights' pictures drawn with their line a quarter turned: the game joins them as before,
// the screen shows them the other way.
TEST_F(Chapter3LinesByLooking, TheLineTilesByLookingFailWhenTheStraightsShowTheirLineTurned) {
    ASSERT_TRUE(WriteArchiveAgain([](twtools::SampleManifest& manifest) {
        std::string archive;
        for (twtools::SampleFile& file : manifest.files)
            if (file.path.ends_with("/game4/line0u.png") || file.path.ends_with("/game4/line0l.png")) {
                for (twtools::SampleMark& mark : file.extras.marks) {
                    std::swap(mark.x, mark.y);
                    std::swap(mark.width, mark.height);
                }
                archive = file.archive;
            }
        return archive;
    }));
    // Level 4: a straight standing up between the source's right arm and an end.
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtLevel(4));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToTheLines)) << LastEvents();
    const ::testing::AssertionResult solved = SolveTheLinesByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the puzzle did not end"), std::string::npos) << solved.message();
    End();
}

const Step kToTheSpots[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::ISS_EXIT, .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_ISS, .menu = kSecondHub, .component = SecondHub::SPOT_DIFFERENCE_EXIT,
     .item = kSpots, .shot = "spots"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME5},
};
constexpr int kAllButTheSpots[] = {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX,
                                   CHAPTER3_GAME4_INDEX, CHAPTER3_GAME6_INDEX};

// Each seed draws its own twelve differences.
class Chapter3SpotsByLooking : public Chapter3ByLooking, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Chapter3SpotsByLooking, TheDifferencesAreFoundByComparingTheCopies) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({std::begin(kAllButTheSpots), std::end(kAllButTheSpots)}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden(GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToTheSpots)) << LastEvents();
    ASSERT_TRUE(SolveTheDifferencesByLooking()) << LastEvents() << "; " << ToFind();
    ExpectCompleted({0, 1, 2, 3, 4, 5});
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter3SpotsByLooking, ::testing::Values(1u, 7u, 2024u));

// A record whose one object to find is the frog, while the twin it keeps hidden is the lower corn's:
// the copies show the corn as the difference.
TEST_F(Chapter3SpotsByLooking, TheDifferencesByLookingAreNotFoundWhenTheRecordHidesAnotherTwin) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({std::begin(kAllButTheSpots), std::end(kAllButTheSpots)}, true));
    EditPlayer([](cPlayerProfile* bob) {
        cGameProgress& record = bob->GetGameProgress(CHAPTER3_INDEX, CHAPTER3_GAME5_INDEX);
        record.originalActiveItems = {100, 209};
        record.activeItems = {100};
    });
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToTheSpots)) << LastEvents();
    const ::testing::AssertionResult solved = SolveTheDifferencesByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the puzzle did not end"), std::string::npos) << solved.message();
    End();
}

}  // namespace

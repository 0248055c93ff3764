// Chapter 3's puzzles solved by looking on the sample data set: each from what its scene shows, by
// clicks where that is drawn; and each such solver fails once the puzzle's solution changes under
// the same pictures.
#include <string>

#include "game/chapter3/cChapter3Game2.h"
#include "playthrough_chapter3/ByLooking.h"

using namespace chapter3play;

namespace {

const Step kToThePouring[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::GAME2_EXIT, .item = kPouring, .shot = "pouring"},
};

TEST_F(Chapter3ByLooking, ThePouringPuzzleIsSolvedFromWhatTheJugsHoldAndTheirTablets) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToThePouring)) << LastEvents();
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(SolveThePouringByLooking()) << LastEvents();
    Shot("pouring-solved-by-looking");
    EXPECT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, from, 600));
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
    const int from = static_cast<int>(twtest::g_recorded.size());
    const ::testing::AssertionResult solved = SolveThePouringByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the tablets read"), std::string::npos) << solved.message();
    EXPECT_TRUE(Frames(300));
    EXPECT_LT(twtest::RecordedIndexOf(EV_STAGE_COMPLETE, from), 0);
    End();
}

}  // namespace

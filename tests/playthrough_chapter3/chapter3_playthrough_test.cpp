// Chapter 3 played on the sample data set through the real chapter cartridge, in parts that join up:
// a player who has finished chapters 1 and 2 starts it from the main menu, skips the story and
// completes the garden (the ten vegetables, then the list, the jar taken to the goat, placed under it
// and milked full, the milk found in the close-up last) up to its hub; a player at that hub solves
// the pouring puzzle by its pours and builds its stage at the shipyard; one completes the barn (its
// two close-ups, the hair strung on the instrument, whose first play sends the hen aside from the
// egg); one completes the cuckoo clock (the chess pieces, then the list, the key from the chest
// turned in the clock, the cuckoo); one goes by the second hub to the line tiles and solves them by
// their turns; one with only the spot-the-difference left completes it, builds the boat and follows
// the next-chapter card to chapter 4 (a stand-in here); and one with only the two puzzles left skips
// both with the HUD's skip button to the same hand-over.
#include <vector>

#include "playthrough_chapter3/Chapter3PlayThrough.h"

using namespace chapter3play;

namespace {

// The garden: the vegetables, the list once the last one has landed, what it shows in sight, the jar
// taken to the goat and put under it, the goat milked full (the script's moves for the close-up), the
// milk found last; its stage screen.
const Step kGardenScript[] = {
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "garden-list"},
    {.kind = STEP_FIND_ALL, .menu = kGarden},
    {.kind = STEP_PICK_UP, .menu = kGarden, .component = Garden::JAR},
    {.kind = STEP_USE, .menu = kGarden, .component = Garden::GOAT_TARGET, .item = ITEM_CHAPTER3_JAR},
    {.kind = STEP_CLICK, .menu = kGoat, .component = Garden::JAR_TARGET},
    {.kind = STEP_SOLVE, .menu = kGoat, .shot = "garden-goat-milked"},
    {.kind = STEP_FIND_ALL, .menu = kGoat},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "garden-complete"},
};

// The pouring puzzle: the jug poured from and the one poured into, from 8/0/0 to two jugs of 4; its
// stage screen's boat button to the shipyard and back to the garden.
const Step kPouringScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1, .shot = "garden-hub"},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::GAME2_EXIT, .item = kPouring, .shot = "pouring"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER3_GAME2, .menu = kPouring, .shot = "pouring-solved"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "pouring-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-from-the-pouring"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1, .shot = "garden-after-the-pouring"},
};

// The barn: what lies in sight, the chest's and the barrel's close-ups, the hair strung on the
// instrument, whose first play sends the hen aside; the egg under it last.
const Step kBarnScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::GAME3_EXIT, .item = kBarn,
     .shot = "barn"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER3_GAME3, .menu = kBarn},
    {.kind = STEP_CLOSE_UP, .menu = kBarn, .component = Barn::CHEST_ENTRY, .item = MENU_CHAPTER3_GAME3_CHEST,
     .shot = "barn-chest"},
    {.kind = STEP_CLOSE_UP, .menu = kBarn, .component = Barn::BARREL_ENTRY, .item = MENU_CHAPTER3_GAME3_BARREL,
     .shot = "barn-barrel"},
    {.kind = STEP_PICK_UP, .menu = kBarn, .component = Barn::HAIR},
    {.kind = STEP_BARE_CLICKS, .menu = kBarn},
    {.kind = STEP_USE, .menu = kBarn, .component = Barn::HAIR_TARGET, .item = ITEM_CHAPTER3_HAIR},
    {.kind = STEP_CLICK, .menu = kBarn, .component = Barn::INSTRUMENT},
    {.kind = STEP_AWAIT, .item = EV_COIN_HEN_ASIDE, .shot = "barn-hen-aside"},
    {.kind = STEP_FIND_ALL, .menu = kBarn},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "barn-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1, .shot = "garden-after-the-barn"},
};

// The cuckoo clock: the chess pieces, then the list in sight; the key taken from the chest and
// turned in the clock, whose door lets the cuckoo out; the cuckoo last.
const Step kCuckooScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::GAME6_EXIT,
     .item = kCuckoo, .shot = "cuckoo"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER3_GAME6, .menu = kCuckoo},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "cuckoo-list"},
    {.kind = STEP_FIND_ALL, .menu = kCuckoo},
    {.kind = STEP_TRAVEL, .menu = kCuckoo, .component = Cuckoo::CHEST_SPOT, .item = MENU_CHAPTER3_GAME6_CHEST,
     .shot = "cuckoo-chest"},
    {.kind = STEP_FIND_ALL, .menu = MENU_CHAPTER3_GAME6_CHEST},
    {.kind = STEP_PICK_UP, .menu = MENU_CHAPTER3_GAME6_CHEST, .component = Cuckoo::KEY},
    {.kind = STEP_CLICK, .menu = MENU_CHAPTER3_GAME6_CHEST, .component = kCloseUpBack},
    {.kind = STEP_USE, .menu = kCuckoo, .component = Cuckoo::CLOCK_TARGET, .item = ITEM_CHAPTER3_CLOCK_KEY},
    {.kind = STEP_SOLVE, .menu = kClock},
    {.kind = STEP_AWAIT, .item = EV_CUCKOO_GROWN, .shot = "cuckoo-clock-open"},
    {.kind = STEP_FIND_ALL, .menu = kClock},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "cuckoo-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1, .shot = "garden-after-the-cuckoo"},
};

// The line tiles, reached by the second hub and solved by their turns; back at the second hub.
const Step kLinesScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::ISS_EXIT,
     .item = kSecondHub, .shot = "second-hub"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_ISS, .menu = kSecondHub, .component = SecondHub::LINE_TILE_EXIT,
     .item = kLines, .shot = "lines"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER3_GAME4, .menu = kLines, .shot = "lines-solved"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "lines-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_ISS, .shot = "second-hub-after-the-lines"},
};

// The spot-the-difference level, the chapter's last: its differences found in either copy; the
// shipyard, whose build ends the chapter with its card.
const Step kSpotsScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::ISS_EXIT,
     .item = kSecondHub, .shot = "second-hub"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_ISS, .menu = kSecondHub, .component = SecondHub::SPOT_DIFFERENCE_EXIT,
     .item = kSpots, .shot = "spots"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER3_GAME5, .menu = kSpots},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "spots-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};

// The two puzzles skipped by the HUD's skip button; the line tiles' stage, the chapter's last, ends it.
const Step kPuzzlesSkippedScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::GAME2_EXIT,
     .item = kPouring},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER3_GAME2},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "pouring-skipped"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::ISS_EXIT,
     .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_ISS, .menu = kSecondHub, .component = SecondHub::LINE_TILE_EXIT,
     .item = kLines},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER3_GAME4},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "lines-skipped"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};


TEST_F(Chapter3PlayThrough, APlayerFromChapterTwoSkipsTheStoryAndCompletesTheGardenUpToItsHub) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({}, false));
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    ASSERT_TRUE(SkipTheStory()) << LastEvents();
    ASSERT_NE(Chapter(), nullptr) << "the chapter table's own chapter 3 runs";
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(kGarden); }, 600, "garden")) << LastEvents();
    ASSERT_TRUE(Settle(200));
    Shot("garden");
    ASSERT_TRUE(Play(kGardenScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    // The hub offers its four ways on.
    EXPECT_TRUE(Await(
        [&] {
            bool all = true;
            for (int exit : {Garden::GAME2_EXIT, Garden::GAME3_EXIT, Garden::ISS_EXIT, Garden::GAME6_EXIT})
                all = all && Offered(kGarden, exit);
            return all;
        },
        600, "the hub's four ways"))
        << MenuStack();
    Shot("garden-hub");

    ASSERT_NE(Player(), nullptr);
    ExpectCompleted({CHAPTER3_GAME1_INDEX});
    EXPECT_EQ(Player()->currentChapter, CHAPTER3_INDEX);
    EXPECT_EQ(Player()->GetChapterFirstPlay(CHAPTER3_INDEX), 0) << "the story is told once";
    const int done = Garden::FLAG_OBJECTS | Garden::FLAG_JAR_PLACED;
    EXPECT_EQ(Progress(CHAPTER3_GAME1_INDEX) & done, done);
    EXPECT_EQ(Garden::MilkCountOfMarks(Progress(CHAPTER3_GAME1_INDEX)), Garden::MILK_FULL);
    EXPECT_FALSE(Player()->HasInventoryItem(ITEM_CHAPTER3_JAR));
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Completed(0)}));
    End();
}

TEST_F(Chapter3PlayThrough, APlayerAtTheGardenHubSolvesThePouringPuzzleByItsPours) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kPouringScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(1), Completed(1), Entered(0)}));
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER3_INDEX), Player()->GetEarnedBoatProgress(CHAPTER3_INDEX));
    // The garden no longer offers the way to it.
    EXPECT_FALSE(Offered(kGarden, Garden::GAME2_EXIT));
    End();
}

TEST_F(Chapter3PlayThrough, APlayerAtTheGardenHubCompletesTheBarn) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kBarnScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(2), Completed(2), Entered(0)}));
    const int strung = Barn::FLAG_STRINGS | Barn::FLAG_CHORDS;
    EXPECT_EQ(Progress(CHAPTER3_GAME3_INDEX) & strung, strung);
    EXPECT_FALSE(Player()->HasInventoryItem(ITEM_CHAPTER3_HAIR));
    EXPECT_FALSE(Offered(kGarden, Garden::GAME3_EXIT));
    // Its stage waits for the next visit to the shipyard.
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER3_INDEX), Player()->GetEarnedBoatProgress(CHAPTER3_INDEX) - 1);
    End();
}

TEST_F(Chapter3PlayThrough, APlayerAtTheGardenHubCompletesTheCuckooClock) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kCuckooScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX, CHAPTER3_GAME6_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(5), Completed(5), Entered(0)}));
    const int turned = Cuckoo::FLAG_MAIN_PHASE | Cuckoo::FLAG_KEY_TURNED;
    EXPECT_EQ(Progress(CHAPTER3_GAME6_INDEX) & turned, turned);
    EXPECT_FALSE(Player()->HasInventoryItem(ITEM_CHAPTER3_CLOCK_KEY));
    EXPECT_FALSE(Offered(kGarden, Garden::GAME6_EXIT));
    End();
}

TEST_F(Chapter3PlayThrough, APlayerAtTheGardenHubGoesByTheSecondHubAndSolvesTheLineTilesByTheirTurns) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX, CHAPTER3_GAME6_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kLinesScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX, CHAPTER3_GAME4_INDEX,
                     CHAPTER3_GAME6_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER3_ISS_STAGE), Entered(3),
                                                     Completed(3), Entered(CHAPTER3_ISS_STAGE)}));
    // The second hub keeps only the spot-the-difference's way open.
    EXPECT_FALSE(Offered(kSecondHub, SecondHub::LINE_TILE_EXIT));
    EXPECT_TRUE(Offered(kSecondHub, SecondHub::SPOT_DIFFERENCE_EXIT));
    End();
}

TEST_F(Chapter3PlayThrough, APlayerWithTheSpotTheDifferenceLeftCompletesItAndTheChapterHandsOver) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX,
                                         CHAPTER3_GAME4_INDEX, CHAPTER3_GAME6_INDEX},
                                        true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kSpotsScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER3_ISS_STAGE), Entered(4),
                                                     Completed(4)}));
    End();
}

TEST_F(Chapter3PlayThrough, APlayerWithBothPuzzlesLeftSkipsThemAndTheChapterHandsOver) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME3_INDEX, CHAPTER3_GAME5_INDEX, CHAPTER3_GAME6_INDEX}, true, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kPuzzlesSkippedScript)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(1), Completed(1), Entered(0),
                                                     Entered(CHAPTER3_ISS_STAGE), Entered(3), Completed(3)}));
    End();
}

}  // namespace

// Chapter 4 played on the sample data set through the real chapter cartridge, in parts that join up:
// a player who has finished chapters 1 to 3 starts it from the main menu, skips the story and
// completes the jungle (the thirteen creatures, then the list with the nut) up to its hub; a player
// at that hub completes the spot-the-difference level and builds its stage at the shipyard; one
// completes the sunken graveyard (the fish, the list, the nine stones brought home in the
// gravestone's close-up and the jolly roger under them); one goes by the second hub, collecting its
// ten, to the caged monkey (the keys, the list, the sickle taken and put to the cage, the monkey
// behind the cut door); one solves the bone squares by its clicks; one with only the flute left
// plays its seven melodies back, builds the boat and follows the next-chapter card to chapter 5 (a
// stand-in here); and one with only the two puzzles left skips both with the HUD's skip button to the
// same hand-over. A survivor whose time ends while the flute plays a melody keeps it standing under
// the time-out screen after the melody.
#include <span>
#include <vector>

#include "playthrough_chapter4/Chapter4PlayThrough.h"

using namespace chapter4play;

namespace {

// The jungle: the creatures, the list once the last one has landed, what it shows; its stage screen.
const Step kJungleScript[] = {
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH},
    {.kind = STEP_LOOK, .shot = "jungle-list"},
    {.kind = STEP_FIND_ALL, .menu = kJungle},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "jungle-complete"},
};

// The spot-the-difference level: its differences found in either copy; its stage screen's boat
// button to the shipyard and back to the jungle.
const Step kSpotsScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_GAME1, .shot = "jungle-hub"},
    {.kind = STEP_TRAVEL, .menu = kJungle, .component = Jungle::GAME2_EXIT, .item = kSpots, .shot = "spots"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER4_GAME2, .menu = kSpots},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "spots-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-from-the-spots"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_GAME1, .shot = "jungle-after-the-spots"},
};

// The graveyard: the fish, the list in sight, the gravestone's close-up with its stones brought home
// (the script's moves), the jolly roger found where they lay.
const Step kGraveyardScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::GAME3_EXIT,
     .item = kGraveyard, .shot = "graveyard"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER4_GAME3, .menu = kGraveyard},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH},
    {.kind = STEP_LOOK, .shot = "graveyard-list"},
    {.kind = STEP_FIND_ALL, .menu = kGraveyard},
    {.kind = STEP_TRAVEL, .menu = kGraveyard, .component = Graveyard::CLOSEUP_SPOT, .item = MENU_GRAVE_CLOSEUP,
     .shot = "graveyard-stones"},
    {.kind = STEP_SOLVE, .menu = MENU_GRAVE_CLOSEUP},
    {.kind = STEP_AWAIT, .item = EV_MOSAIC_CLEARED, .shot = "graveyard-jolly-roger"},
    {.kind = STEP_FIND_ALL, .menu = MENU_GRAVE_CLOSEUP},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "graveyard-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_GAME1, .shot = "jungle-after-the-graveyard"},
};

// The caged monkey, reached by the second hub, whose ten collectables are picked up on the way: the
// keys, the list in sight, the sickle taken and put to the cage, whose door falls open; the monkey
// last; back at the second hub.
const Step kCageScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::ISS_EXIT,
     .item = kSecondHub, .shot = "second-hub"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .shot = "second-hub-collected"},
    {.kind = STEP_TRAVEL, .menu = kSecondHub, .component = SecondHub::CAGED_MONKEY_EXIT, .item = kCage,
     .shot = "cage"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER4_GAME4, .menu = kCage},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH},
    {.kind = STEP_LOOK, .shot = "cage-list"},
    {.kind = STEP_FIND_ALL, .menu = kCage},
    {.kind = STEP_PICK_UP, .menu = kCage, .component = Cage::SICKLE},
    {.kind = STEP_USE, .menu = kCage, .component = Cage::CAGE, .item = kSickleItem},
    {.kind = STEP_LOOK, .shot = "cage-door-cut"},
    {.kind = STEP_FIND_ALL, .menu = kCage},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "cage-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_ISS, .shot = "second-hub-after-the-cage"},
};

// The bone squares, solved by taking the task's bones away; the closing dialog's tip is closed on the
// way; back at the second hub.
const Step kBonesScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::ISS_EXIT,
     .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .component = SecondHub::BONE_SQUARES_EXIT,
     .item = kBones, .shot = "bones"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER4_GAME5, .menu = kBones, .shot = "bones-solved"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "bones-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_ISS, .shot = "second-hub-after-the-bones"},
};
// The flute, the chapter's last: its seven melodies listened to and played back; the shipyard, whose
// build ends the chapter with its card.
const Step kFluteScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::ISS_EXIT,
     .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .component = SecondHub::FLUTE_EXIT,
     .item = kFlute, .shot = "flute"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER4_GAME6, .menu = kFlute, .shot = "flute-played"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "flute-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};

// The two puzzles skipped by the HUD's skip button; the flute's stage, the chapter's last, ends it.
const Step kPuzzlesSkippedScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::ISS_EXIT,
     .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .component = SecondHub::BONE_SQUARES_EXIT,
     .item = kBones},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER4_GAME5},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "bones-skipped"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .component = SecondHub::FLUTE_EXIT,
     .item = kFlute},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER4_GAME6},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "flute-skipped"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};

TEST_F(Chapter4PlayThrough, APlayerFromChapterThreeSkipsTheStoryAndCompletesTheJungleUpToItsHub) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({}, false));
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    // The story's title alone, then its picture with a caption.
    ASSERT_TRUE(WaitUntil([&] { return Pointable(MENU_STORY, STORY_SKIP_BUTTON); }, 600, "story"));
    ASSERT_TRUE(Frames(300));
    Shot("story-title");
    ASSERT_TRUE(Frames(300));
    Shot("story-told");
    ASSERT_TRUE(SkipTheStory()) << LastEvents();
    ASSERT_NE(Chapter(), nullptr) << "the chapter table's own chapter 4 runs";
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(kJungle); }, 600, "jungle")) << LastEvents();
    ASSERT_TRUE(Settle(200));
    Shot("jungle");
    ASSERT_TRUE(Play(kJungleScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    // The hub offers its three ways on.
    EXPECT_TRUE(Await(
        [&] {
            bool all = true;
            for (int exit : {Jungle::ISS_EXIT, Jungle::GAME2_EXIT, Jungle::GAME3_EXIT})
                all = all && Offered(kJungle, exit);
            return all;
        },
        600, "the hub's three ways"))
        << MenuStack();
    Shot("jungle-hub");

    ASSERT_NE(Player(), nullptr);
    ExpectCompleted({CHAPTER4_GAME1_INDEX});
    EXPECT_EQ(Player()->currentChapter, CHAPTER4_INDEX);
    EXPECT_EQ(Player()->GetChapterFirstPlay(CHAPTER4_INDEX), 0) << "the story is told once";
    EXPECT_EQ(Progress(CHAPTER4_GAME1_INDEX) & Jungle::FLAG_OBJECTS, Jungle::FLAG_OBJECTS);
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Completed(0)}));
    End();
}

TEST_F(Chapter4PlayThrough, APlayerAtTheJungleHubCompletesTheSpotTheDifferenceAndBuildsItsStage) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER4_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kSpotsScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(1), Completed(1), Entered(0)}));
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER4_INDEX), Player()->GetEarnedBoatProgress(CHAPTER4_INDEX));
    EXPECT_FALSE(Offered(kJungle, Jungle::GAME2_EXIT));
    End();
}

TEST_F(Chapter4PlayThrough, APlayerAtTheJungleHubCompletesTheGraveyardWithItsNineStones) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kGraveyardScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(2), Completed(2), Entered(0)}));
    const int done = Graveyard::FLAG_OBJECTS | Graveyard::FLAG_STONES;
    EXPECT_EQ(Progress(CHAPTER4_GAME3_INDEX) & done, done);
    EXPECT_EQ(Player()->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME3_INDEX).genPurpose,
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}))
        << "every stone home";
    EXPECT_FALSE(Offered(kJungle, Jungle::GAME3_EXIT));
    // Its stage waits for the next visit to the shipyard.
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER4_INDEX), Player()->GetEarnedBoatProgress(CHAPTER4_INDEX) - 1);
    End();
}

TEST_F(Chapter4PlayThrough, APlayerAtTheJungleHubGoesByTheSecondHubAndFreesTheCagedMonkey) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kCageScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX, CHAPTER4_GAME4_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER4_ISS_STAGE), Entered(3),
                                                     Completed(3), Entered(CHAPTER4_ISS_STAGE)}));
    const int done = Cage::FLAG_KEYS_DONE | Cage::FLAG_DOOR_CUT;
    EXPECT_EQ(Progress(CHAPTER4_GAME4_INDEX) & done, done);
    EXPECT_FALSE(Player()->HasInventoryItem(kSickleItem));
    EXPECT_EQ(Player()->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_ISS_INDEX).activeItems.size(), 10u)
        << "the ten collected";
    // The second hub keeps the two puzzles' ways open.
    EXPECT_FALSE(Offered(kSecondHub, SecondHub::CAGED_MONKEY_EXIT));
    EXPECT_TRUE(Offered(kSecondHub, SecondHub::BONE_SQUARES_EXIT));
    EXPECT_TRUE(Offered(kSecondHub, SecondHub::FLUTE_EXIT));
    End();
}

TEST_F(Chapter4PlayThrough, APlayerAtTheJungleHubSolvesTheBoneSquaresByItsClicks) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX, CHAPTER4_GAME4_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kBonesScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX, CHAPTER4_GAME4_INDEX,
                     CHAPTER4_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER4_ISS_STAGE), Entered(4),
                                                     Completed(4), Entered(CHAPTER4_ISS_STAGE)}));
    // The drawn task is kept in the record's history.
    EXPECT_FALSE(Player()->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME5_INDEX).genPurpose.empty());
    EXPECT_FALSE(Offered(kSecondHub, SecondHub::BONE_SQUARES_EXIT));
    EXPECT_TRUE(Offered(kSecondHub, SecondHub::FLUTE_EXIT));
    End();
}

TEST_F(Chapter4PlayThrough, APlayerWithTheFluteLeftPlaysItsMelodiesAndTheChapterHandsOver) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX,
                                         CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX},
                                        true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kFluteScript)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER4_ISS_STAGE), Entered(5),
                                                     Completed(5)}));
    End();
}

TEST_F(Chapter4PlayThrough, APlayerWithBothPuzzlesLeftSkipsThemAndTheChapterHandsOver) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX, CHAPTER4_GAME4_INDEX}, true, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kPuzzlesSkippedScript)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER4_ISS_STAGE), Entered(4),
                                                     Completed(4), Entered(CHAPTER4_ISS_STAGE), Entered(5),
                                                     Completed(5)}));
    End();
}

// The clock runs while the flute plays a melody for the player to hear, and the melody's end starts
// it again after the pause at its last note: when the time ends on the way, the time-out screen keeps
// it stopped.
TEST_F(Chapter4PlayThrough, ASurvivorWhoseTimeEndsWhileAMelodyPlaysKeepsItStandingUnderTheTimeOutScreen) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER4_GAME1_INDEX, CHAPTER4_GAME2_INDEX, CHAPTER4_GAME3_INDEX,
                                         CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX},
                                        true));
    ASSERT_NO_FATAL_FAILURE(MakeSurvivor(600.0f));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(std::span(kFluteScript).first(2))) << LastEvents() << "; " << MenuStack();
    const int listen = kMelodies[0].listen;
    ASSERT_TRUE(Await([&] { return Offered(kFlute, listen); }, 900, "the listening area"));
    ASSERT_TRUE(TimeRunsFor(50)) << "the level's own clock";

    Player()->GetCurrentTimeLeft() = 0.1f;
    ASSERT_TRUE(Click(kFlute, listen));
    ASSERT_TRUE(WaitForEvent(EV_FLUTE_MELODY_PLAYED, 1200)) << MenuStack();
    ASSERT_TRUE(IsMenuShown(MENU_TIME_OUT)) << MenuStack();
    ASSERT_LT(TimeLeft(), 0.0f);
    EXPECT_TRUE(TimeStandsFor(300));
    Shot("flute-time-out");
    End();
}

}  // namespace

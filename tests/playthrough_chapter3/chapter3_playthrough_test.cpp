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
#include <algorithm>
#include <vector>

#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game1.h"
#include "game/chapter3/cChapter3Game2.h"
#include "game/chapter3/cChapter3Game3.h"
#include "game/chapter3/cChapter3Game4.h"
#include "game/chapter3/cChapter3Game6.h"
#include "game/chapter3/cChapter3ISS.h"
#include "game/play/PlayIds.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"

using namespace playthrough;

namespace {

using Garden = cChapter3Game1;
using Pouring = cChapter3Game2;
using Barn = cChapter3Game3;
using Lines = cChapter3Game4;
using Cuckoo = cChapter3Game6;
using SecondHub = cChapter3ISS;

constexpr int kGarden = MENU_CHAPTER3_GAME1;
constexpr int kGoat = MENU_CHAPTER3_GAME1_CLOSEUP;
constexpr int kPouring = MENU_CHAPTER3_GAME2;
constexpr int kBarn = MENU_CHAPTER3_GAME3;
constexpr int kLines = MENU_CHAPTER3_GAME4;
constexpr int kSpots = MENU_CHAPTER3_GAME5;
constexpr int kCuckoo = MENU_CHAPTER3_GAME6;
constexpr int kClock = MENU_CHAPTER3_GAME6_CLOCK;
constexpr int kSecondHub = MENU_CHAPTER3_ISS;
constexpr int kCloseUpBack = cHiddenObjectCartridge::CLOSEUP_CLOSE_BUTTON;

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
struct Pour {
    int from, to;
};
constexpr Pour kPours[] = {{0, 1}, {1, 2}, {2, 0}, {1, 2}, {0, 1}, {1, 2}, {2, 0}};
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
    {.kind = STEP_CLICK, .menu = kClock, .component = Cuckoo::KEYHOLE_TARGET},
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
// The turns that solve each level of the sample grid: the cells clicked, in order.
const std::vector<int> kTurns[Lines::LEVELS] = {
    {64, 74, 55, 55, 55}, {34, 34, 34, 53, 53, 53}, {64, 65, 65}, {64, 64, 63, 63, 63, 65}, {55, 56, 56}};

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

class Chapter3PlayThrough : public ChapterPlayThrough {
protected:
    Chapter3PlayThrough() : ChapterPlayThrough(CHAPTER3_INDEX, CART_CHAPTER3) {}

    ::testing::AssertionResult SolvePuzzle(const Step& step) override {
        if (step.menu == kGoat) return MilkTheGoat();
        if (step.scene == CART_CHAPTER3_GAME2) return SolveThePouring();
        if (step.scene == CART_CHAPTER3_GAME4) return SolveTheLines();
        return ChapterPlayThrough::SolvePuzzle(step);
    }

    // The teats pressed in turn, as the close-up offers them, until the jar under the goat is full.
    ::testing::AssertionResult MilkTheGoat() {
        auto* garden = SceneAs<Garden>(CART_CHAPTER3_GAME1);
        if (!garden) return ::testing::AssertionFailure() << "no garden";
        for (int guard = 0; guard < 3 * Garden::MILK_FULL && garden->MilkCount() < Garden::MILK_FULL; ++guard) {
            const int teat = Offered(kGoat, Garden::TEAT_A) ? Garden::TEAT_A : Garden::TEAT_B;
            if (auto r = ClickOffered(kGoat, teat, 300, "a teat"); !r) return r;
            if (auto r = Frames(20); !r) return r;
        }
        if (garden->MilkCount() < Garden::MILK_FULL)
            return ::testing::AssertionFailure() << "the jar holds " << garden->MilkCount();
        return ::testing::AssertionSuccess();
    }

    // Each pour: the source jug lifted by a click, the arrow over the target clicked, the pour's end.
    ::testing::AssertionResult SolveThePouring() {
        auto* pouring = SceneAs<Pouring>(CART_CHAPTER3_GAME2);
        if (!pouring) return ::testing::AssertionFailure() << "no pouring puzzle";
        for (const Pour& pour : kPours) {
            if (auto r = ClickOffered(kPouring, Pouring::JUG_FIRST + pour.from, 600, "a jug"); !r) return r;
            if (auto r = Await([&] { return pouring->GetSelectedJug() == pour.from; }, 200, "the jug lifted"); !r)
                return r;
            if (auto r = Frames(30); !r) return r;
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = ClickOffered(kPouring, Pouring::ARROW_FIRST + pour.to, 300, "the arrow"); !r) return r;
            if (auto r = AwaitEvent(EV_POUR_DONE, from, 600); !r)
                return r << " (" << pour.from << " to " << pour.to << ")";
            if (auto r = Frames(30); !r) return r;
        }
        if (!pouring->IsSolved()) return ::testing::AssertionFailure() << "the jugs hold no two fours";
        return ::testing::AssertionSuccess();
    }

    // The level's tiles turned by clicks, each once the turn before has ended.
    ::testing::AssertionResult SolveTheLines() {
        auto* lines = SceneAs<Lines>(CART_CHAPTER3_GAME4);
        if (!lines) return ::testing::AssertionFailure() << "no line tiles";
        const int level = lines->GetLevel();
        if (level < 0 || level >= Lines::LEVELS) return ::testing::AssertionFailure() << "level " << level;
        for (int cell : kTurns[level]) {
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = ClickOffered(kLines, cell, 600, "a tile"); !r) return r << " (cell " << cell << ")";
            if (auto r = AwaitEvent(EV_LINE_TILE_TURNED, from, 300); !r) return r << " (cell " << cell << ")";
            if (auto r = Frames(20); !r) return r;
        }
        if (lines->GetUnlitEnds() != 0)
            return ::testing::AssertionFailure() << lines->GetUnlitEnds() << " ends unlit in level " << level;
        return ::testing::AssertionSuccess();
    }

    // A player of an earlier run who has finished chapters 1 and 2 (every game, their boats, stories
    // and tutorial pages) and, of chapter 3, completed the given games with the records their play
    // leaves, their boat stages built. `storySeen`: chapter 3's story is not told again.
    // `locksRunOut`: the puzzles' skip locks have run out.
    void WritePlayer(const std::vector<int>& completed, bool storySeen, bool locksRunOut = false) {
        WriteChapterPlayer(completed, kLeft, storySeen, locksRunOut, {CHAPTER3_GAME2_INDEX, CHAPTER3_GAME4_INDEX});
    }
    // What each game's play leaves in its record's sprogress.
    static constexpr int kLeft[] = {Garden::FLAG_OBJECTS | Garden::FLAG_JAR_PLACED |
                                        (1 << (Garden::MILK_MARK_FIRST_BIT + Garden::MILK_FULL)),
                                    0, Barn::FLAG_STRINGS | Barn::FLAG_CHORDS, 0, 0,
                                    Cuckoo::FLAG_MAIN_PHASE | Cuckoo::FLAG_KEY_TURNED};

    // That player from the splash to the garden (its hub once it is completed).
    ::testing::AssertionResult ReturningPlayerAtTheGarden() {
        if (auto r = ReturningPlayerPlays(); !r) return r;
        return WaitUntil([&] { return IsMenuShown(kGarden); }, 600, "garden");
    }

};

TEST_F(Chapter3PlayThrough, APlayerFromChapterTwoSkipsTheStoryAndCompletesTheGardenUpToItsHub) {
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

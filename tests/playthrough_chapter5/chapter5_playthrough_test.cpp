// Chapter 5 played on the sample data set through the real chapter cartridge, in parts that join up:
// a player who has finished chapters 1 to 4 starts it from the main menu, skips the story and
// completes the hub (the fifteen counted objects, then the list; the candle picked up, taken to the
// well and hung on its rope, the well scrolled down to its last object, the map piece whose island
// map is closed by a click) up to its crossroads; a player at that hub completes the garden (the
// pieces, the slice that leads the bees away from the hive, the nail that opens it, the honey and
// the map piece); one goes by the interlude hub, collecting its ten, to the night level (its
// differences and the map piece); one completes the coal level (the counted objects, the list, the
// coal rubbed over the paper until the map shows); one names the fifteen pictures, and one skips
// them with the HUD's skip button; and one with only the search rounds left plays them to the last
// round's map, finishes the ship at the shipyard and follows the next-chapter card to chapter 6 (a
// stand-in here). A survivor's time stands while the shipyard opened over the picture game holds the
// clock, also after its tip is closed, under the time-out screen when the time ends on the way of a
// level's own chain, and under the pause menu or the shipyard opened while a hint scrolls the well.
#include <span>
#include <string>
#include <vector>

#include "playthrough_chapter5/Chapter5PlayThrough.h"

namespace {

using namespace chapter5play;

// The hub: the counted objects, the list in sight, the candle picked up and taken to the well, hung
// on its rope; the well searched down to its bottom (the script's moves), the map closed; its stage
// screen.
const Step kHubScript[] = {
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER5_GAME1, .menu = kHub},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "hub-list"},
    {.kind = STEP_FIND_ALL, .menu = kHub},
    {.kind = STEP_PICK_UP, .menu = kHub, .component = Hub::CANDLE},
    {.kind = STEP_USE, .menu = kHub, .component = Hub::CANDLE_TARGET, .item = Hub::CANDLE},
    // The candle stays in the hand as the well opens.
    {.kind = STEP_CLICK, .menu = kWell, .component = Hub::PLAIN_ROPE},
    {.kind = STEP_AWAIT, .item = EV_WELL_LIT, .shot = "well-lit"},
    {.kind = STEP_SOLVE, .menu = kWell},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "hub-complete"},
};

// The garden: the pieces, the list in sight; the slice and the nail picked up, the bees led by the
// slice to its spot (the script's moves), the nail on the hive, the honey; what is left with the map
// piece (its map closed); its stage screen.
const Step kGardenScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-crossroads"},
    {.kind = STEP_TRAVEL, .menu = kHub, .component = Hub::GAME2_EXIT, .item = kGarden, .shot = "garden"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER5_GAME2, .menu = kGarden},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "garden-list"},
    {.kind = STEP_PICK_UP, .menu = kGarden, .component = Garden::SLICE},
    {.kind = STEP_PICK_UP, .menu = kGarden, .component = Garden::NAIL},
    {.kind = STEP_BARE_CLICKS, .menu = kGarden},
    {.kind = STEP_SOLVE, .menu = kGarden, .component = Garden::SLICE_SPOT, .shot = "garden-bees-on-the-slice"},
    {.kind = STEP_USE, .menu = kGarden, .component = Garden::HIVE_SPOT, .item = Garden::NAIL},
    {.kind = STEP_AWAIT, .item = EV_GARDEN_HONEY_SHOWN, .shot = "garden-hive-open"},
    {.kind = STEP_SOLVE, .menu = kGarden, .component = Garden::MAP_PIECE},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "garden-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-after-the-garden"},
};

// The interlude hub, its ten collected on the way, to the night level: its differences in either
// copy, the map piece last (its map closed); back at the interlude hub.
const Step kNightScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude,
     .shot = "interlude"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .shot = "interlude-collected"},
    {.kind = STEP_TRAVEL, .menu = kInterlude, .component = Interlude::NIGHT_EXIT, .item = kNight, .shot = "night"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_GAME3, .menu = kNight, .component = Night::MAP_PIECE},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "night-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_ISS, .shot = "interlude-after-the-night"},
};

// The coal level: the counted objects, the list in sight; the coal picked up and used on the paper
// over the map piece, which opens with the coal still in the hand; the coal rubbed over it until the
// map shows (the script's moves), its map closed; the rest of the list; its stage screen.
const Step kCoalScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::COAL_EXIT, .item = kCoal,
     .shot = "coal"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER5_GAME4, .menu = kCoal},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "coal-list"},
    {.kind = STEP_PICK_UP, .menu = kCoal, .component = Coal::COAL},
    {.kind = STEP_USE, .menu = kCoal, .component = Coal::PAPER_SPOT, .item = Coal::COAL},
    {.kind = STEP_LOOK, .shot = "coal-paper"},
    {.kind = STEP_SOLVE, .menu = MENU_SHADING_CLOSEUP},
    {.kind = STEP_FIND_ALL, .menu = kCoal},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "coal-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_ISS, .shot = "interlude-after-the-coal"},
};

// The picture-guessing game: each picture stroked, then named; the last one is the map piece (its
// map closed).
const Step kPicturesScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::PICTURES_EXIT,
     .item = kPictures, .shot = "pictures"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_GAME5, .menu = kPictures},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "pictures-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-after-the-pictures"},
};

// The same game skipped by the HUD's skip button.
const Step kPicturesSkippedScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::PICTURES_EXIT,
     .item = kPictures},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER5_GAME5},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "pictures-skipped"},
};

// The search rounds, the chapter's last: started by a click, each round's object clicked once its
// card has gone, the map in the last (its map closed); its stage screen offers only the shipyard,
// whose build finishes the ship: the roadstead shows it ready, and its dialog closed leaves the
// chapter's card.
const Step kRoundsScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-before-the-rounds"},
    {.kind = STEP_TRAVEL, .menu = kHub, .component = Hub::GAME6_EXIT, .item = kRounds, .shot = "rounds"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_GAME6, .menu = kRounds},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "rounds-complete"},
    {.kind = STEP_SOLVE, .menu = MENU_ROADSTEAD},
};

TEST_F(Chapter5PlayThrough, APlayerFromChapterFourSkipsTheStoryAndCompletesTheHubUpToItsCrossroads) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({}, false));
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    ASSERT_TRUE(SkipTheStory()) << LastEvents();
    ASSERT_NE(Chapter5(), nullptr) << "the chapter table's own chapter 5 runs";
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(kHub); }, 600, "hub")) << LastEvents();
    ASSERT_TRUE(Settle(200));
    Shot("hub");
    ASSERT_TRUE(Play(kHubScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    // The crossroads offers its three ways on.
    EXPECT_TRUE(Await(
        [&] {
            bool all = true;
            for (int exit : {Hub::GAME2_EXIT, Hub::ISS_EXIT, Hub::GAME6_EXIT}) all = all && Offered(kHub, exit);
            return all;
        },
        600, "the hub's three ways"))
        << MenuStack();
    Shot("hub-crossroads");

    ASSERT_NE(Player(), nullptr);
    ExpectCompleted({CHAPTER5_GAME1_INDEX});
    EXPECT_EQ(Player()->currentChapter, CHAPTER5_INDEX);
    EXPECT_EQ(Player()->GetChapterFirstPlay(CHAPTER5_INDEX), 0) << "the story is told once";
    const int done = Hub::FLAG_LISTED | Hub::FLAG_LIT;
    EXPECT_EQ(Progress(CHAPTER5_GAME1_INDEX) & done, done);
    EXPECT_FALSE(Player()->HasInventoryItem(Hub::CANDLE));
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Completed(0)}));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubCompletesTheGardenByLeadingTheBeesAway) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kGardenScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(1), Completed(1), Entered(0)}));
    const int done = Garden::BIT_PIECES | Garden::BIT_SLICE | Garden::BIT_HIVE;
    EXPECT_EQ(Progress(CHAPTER5_GAME2_INDEX) & done, done);
    for (int item : {ITEM_CHAPTER5_SLICE, ITEM_CHAPTER5_NAIL})
        EXPECT_FALSE(Player()->HasInventoryItem(item)) << "item " << item;
    EXPECT_FALSE(Offered(kHub, Hub::GAME2_EXIT));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubGoesByTheInterludeHubAndCompletesTheNightLevel) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kNightScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(2), Completed(2),
                                                     Entered(CHAPTER5_ISS_STAGE)}));
    EXPECT_EQ(Player()->GetGameProgress(CHAPTER5_INDEX, CHAPTER5_ISS_INDEX).sprogress & (1 << CHAPTER5_ISS_DONE_BIT),
              1 << CHAPTER5_ISS_DONE_BIT)
        << "the interlude hub's ten collected";
    EXPECT_FALSE(Offered(kInterlude, Interlude::NIGHT_EXIT));
    EXPECT_TRUE(Offered(kInterlude, Interlude::COAL_EXIT));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubCompletesTheCoalLevelByRubbingTheMap) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kCoalScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(3), Completed(3),
                                                     Entered(CHAPTER5_ISS_STAGE)}));
    const int done = Coal::FLAG_COUNTED_DONE | Coal::FLAG_MAP_FOUND;
    EXPECT_EQ(Progress(CHAPTER5_GAME4_INDEX) & done, done);
    EXPECT_FALSE(Player()->HasInventoryItem(Coal::COAL));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubNamesTheFifteenPictures) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kPicturesScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX,
                     CHAPTER5_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(4), Completed(4),
                                                     Entered(0)}));
    // The hub keeps only the way to the search rounds open.
    EXPECT_TRUE(Await([&] { return Offered(kHub, Hub::GAME6_EXIT); }, 600, "the way to the rounds")) << MenuStack();
    for (int exit : {Hub::GAME2_EXIT, Hub::ISS_EXIT}) EXPECT_FALSE(Offered(kHub, exit)) << "exit " << exit;
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubSkipsThePictureGuessingGame) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX}, true, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kPicturesSkippedScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX,
                     CHAPTER5_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(4), Completed(4),
                                                     Entered(0)}));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerWithOnlyTheSearchRoundsLeftPlaysThemAndTheChapterHandsOver) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX,
                                         CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX},
                                        true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kRoundsScript)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX,
                     CHAPTER5_GAME5_INDEX, CHAPTER5_GAME6_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(5), Completed(5)}));
    EXPECT_EQ(Player()->CountUnfinishedGames(CHAPTER5_INDEX), 0);
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER5_INDEX), Player()->GetEarnedBoatProgress(CHAPTER5_INDEX));
    EXPECT_EQ(Player()->currentChapter, CHAPTER5_INDEX + 1);
    EXPECT_GE(Player()->chapterProgress, CHAPTER5_INDEX + 2);
    EXPECT_EQ(sampleplay::StartedChapter::activations, 1);
    End();
}

// ---- a survivor's time under a screen that holds the clock ----

// A survivor with ten minutes of the chapter left, at the hub with every game before `game` done, then
// by the first steps of that game's script into it.
class Chapter5Clock : public Chapter5PlayThrough {
protected:
    ::testing::AssertionResult SurvivorIn(int game, std::span<const Step> script, size_t steps = 2) {
        std::vector<int> done;
        for (int g = 0; g < game; ++g) done.push_back(g);
        WritePlayer(done, true);
        MakeSurvivor(600.0f);
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "no player written";
        if (auto r = ReturningPlayerAtTheHub(); !r) return r;
        return Play(script.first(steps));
    }
};

TEST_F(Chapter5Clock, ATipClosedInTheShipyardOverThePictureGameLeavesTheTimeStandingUntilTheWayBack) {
    ASSERT_TRUE(SurvivorIn(CHAPTER5_GAME5_INDEX, kPicturesScript)) << LastEvents() << "; " << MenuStack();
    Pictures* game = SceneAs<Pictures>(CART_CHAPTER5_GAME5);
    ASSERT_NE(game, nullptr);
    int entry = -1;
    ASSERT_TRUE(AwaitPictureInPlay(*game, &entry));
    ASSERT_TRUE(TimeRunsFor(100)) << "the level's own clock";

    ASSERT_TRUE(Click(MENU_HUD_PANEL, kBoatButton)) << MenuStack();
    ASSERT_TRUE(WaitForDialog(MENU_SHIPYARD, 300)) << LastEvents();
    ASSERT_TRUE(WaitGone(MENU_FADER, 300));
    // Nothing waits to be built, so the update button is off: its request, which brings the tip beside
    // the pointer, is made where the button lies.
    iGUIComponent* update = Find(MENU_SHIPYARD, SY_UPDATE);
    ASSERT_NE(update, nullptr);
    const D3DXVECTOR2 at = WorldToPixel(update->GetCenter().x, update->GetCenter().y);
    PointAt(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(Frames(2));
    g_eventQueue.PostEvent(EV_SY_UPDATE, nullptr, -1);
    ASSERT_TRUE(WaitUntil([&] { return Pointable(MENU_TIP_WINDOW, kTipClose); }, 300, "the nothing-to-build tip"));
    ASSERT_TRUE(Frames(40));
    Shot("shipyard-nothing-to-build");
    ASSERT_TRUE(Click(MENU_TIP_WINDOW, kTipClose));
    ASSERT_TRUE(WaitGone(MENU_TIP_WINDOW, 300));
    EXPECT_TRUE(TimeStandsFor(330)) << "under the shipyard";

    ASSERT_TRUE(Click(MENU_SHIPYARD, SY_TRAVEL_BACK)) << MenuStack();
    ASSERT_TRUE(WaitGone(MENU_SHIPYARD, 300));
    ASSERT_TRUE(WaitGone(MENU_FADER, 300));
    EXPECT_TRUE(Offered(kPictures, Pictures::ANSWER_BOX)) << MenuStack();
    EXPECT_TRUE(TimeRunsFor(100)) << "back at the pictures";
    End();
}

// The time runs out while a chain the level runs on its own is on its way (the picture named in the
// frame the time ends, a found round object's flash), and the chain's end would start the clock
// again: the time-out screen keeps it stopped.
struct TimeOutCase {
    const char* name;
    int game;
    int chainEnd;  // the event of the chain's end, after which the time is watched
};
const TimeOutCase kTimeOutCases[] = {
    {"PictureNamedAsTheTimeEnds", CHAPTER5_GAME5_INDEX, EV_GUESS_NEXT},
    {"RoundObjectFoundAsTheTimeEnds", CHAPTER5_GAME6_INDEX, EV_ROUNDS_CARD_OUT},
};

class Chapter5TimeOut : public Chapter5Clock, public ::testing::WithParamInterface<TimeOutCase> {
protected:
    // The level's move that starts the chain, with the time set to end just after it.
    ::testing::AssertionResult EndTheTimeDuringTheChain() {
        if (GetParam().game == CHAPTER5_GAME5_INDEX) {
            Pictures* game = SceneAs<Pictures>(CART_CHAPTER5_GAME5);
            if (!game) return ::testing::AssertionFailure() << "no picture-guessing game";
            int entry = -1;
            if (auto r = AwaitPictureInPlay(*game, &entry); !r) return r;
            if (auto r = TypeTheName(*game, entry); !r) return r;
            // Enter is taken as the key goes up, a frame after it went down; that frame's clock ends it.
            Player()->GetCurrentTimeLeft() = 0.015f;
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = Key(VK_RETURN); !r) return r;
            return AwaitEvent(EV_GUESS_ACCEPTED, from, 10);
        }
        Rounds* rounds = SceneAs<Rounds>(CART_CHAPTER5_GAME6);
        if (!rounds) return ::testing::AssertionFailure() << "no search rounds";
        if (auto r = ClickOffered(kRounds, Rounds::START_AREA, 1500, "the start"); !r) return r;
        iGUIComponent* object = nullptr;
        if (auto r = AwaitTheRoundsObject(*rounds, &object); !r) return r;
        // The flash lasts a second with the clock running.
        Player()->GetCurrentTimeLeft() = 0.1f;
        return ClickInThePlayArea(*object);
    }
};

TEST_P(Chapter5TimeOut, TheTimeOutScreenKeepsTheTimeStandingAfterTheChainEnds) {
    const TimeOutCase& c = GetParam();
    ASSERT_TRUE(SurvivorIn(c.game, c.game == CHAPTER5_GAME5_INDEX ? std::span<const Step>(kPicturesScript)
                                                                   : std::span<const Step>(kRoundsScript)))
        << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(EndTheTimeDuringTheChain()) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(WaitForEvent(c.chainEnd, 600)) << MenuStack();
    ASSERT_TRUE(IsMenuShown(MENU_TIME_OUT)) << MenuStack();
    ASSERT_LT(TimeLeft(), 0.0f);
    EXPECT_TRUE(TimeStandsFor(300));
    Shot("time-out");
    EXPECT_TRUE(IsMenuShown(MENU_TIME_OUT));
    End();
}

INSTANTIATE_TEST_SUITE_P(Chains, Chapter5TimeOut, ::testing::ValuesIn(kTimeOutCases),
                         [](const ::testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.name); });

// A hint asked from the task list for an object deep in the lit well scrolls the shaft to it with the
// clock stopped. The row choice ends as the row is clicked and gives the mouse back, so the HUD's panel
// hears the player while the shaft scrolls: the screen opened then keeps the clock after the scroll.
class Chapter5WellHint : public Chapter5Clock, public ::testing::WithParamInterface<HolderCase> {
protected:
    // The task row of the listed well object that lies deepest in the shaft.
    ::testing::AssertionResult DeepestWellRow(int* row) {
        Hub* hub = SceneAs<Hub>(CART_CHAPTER5_GAME1);
        if (!hub) return ::testing::AssertionFailure() << "no hub";
        float deepest = 0.0f;
        *row = -1;
        for (const cHiddenObject* o : ListedIn(kWell))
            for (int k = 0; k < kTaskRows; ++k) {
                iGUIComponent* r = Find(MENU_HUD_PANEL, kFirstTaskRow + k);
                const float depth = o->GetComponent() ? -o->GetComponent()->GetCenter().y : 0.0f;
                if (r && r->GetTag() == o->GetParentId() && (*row < 0 || depth > deepest)) {
                    *row = kFirstTaskRow + k;
                    deepest = depth;
                }
            }
        if (*row < 0) return ::testing::AssertionFailure() << "no row lists a well object; " << ToFind();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(Chapter5WellHint, TheScreenOpenedWhileTheShaftScrollsToAHintKeepsTheTimeStandingUntilItCloses) {
    const HolderCase& c = GetParam();
    // Up to the lit well.
    ASSERT_TRUE(SurvivorIn(CHAPTER5_GAME1_INDEX, kHubScript, 7)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    Hub* hub = SceneAs<Hub>(CART_CHAPTER5_GAME1);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(TimeRunsFor(50)) << "the level's own clock";

    int row = -1;
    ASSERT_TRUE(DeepestWellRow(&row));
    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, kHintButton, 300, "the hint button"));
    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, row, 300, "the object's row"));
    ASSERT_TRUE(hub->HintScrolling());
    ASSERT_GT(hub->HintScrollDuration(), 0.5f) << "a scroll long enough to open a screen on the way";
    ASSERT_TRUE(Act(c.open)) << MenuStack();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(c.screen); }, 100, "the screen"));
    ASSERT_TRUE(hub->HintScrolling()) << "the screen came up after the scroll";
    ASSERT_TRUE(WaitUntil([&] { return !hub->HintScrolling(); }, 600, "the scroll's end"));
    EXPECT_TRUE(TimeStandsFor(300));
    EXPECT_TRUE(IsMenuShown(c.screen));
    Shot("well-hint-under-a-screen");

    ASSERT_TRUE(Act(c.close)) << MenuStack();
    ASSERT_TRUE(WaitGone(c.screen, 300));
    ASSERT_TRUE(WaitGone(MENU_FADER, 300));
    EXPECT_TRUE(TimeRunsFor(100)) << "back at the well";
    End();
}

INSTANTIATE_TEST_SUITE_P(Screens, Chapter5WellHint, ::testing::Values(kShipyardHolder, kPauseMenuHolder),
                         [](const ::testing::TestParamInfo<HolderCase>& info) { return std::string(info.param.name); });

}  // namespace

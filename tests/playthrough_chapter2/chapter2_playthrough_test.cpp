// Chapter 2 played on the sample data set through the real chapter cartridge, in parts that join up:
// a player who has finished chapter 1 starts it from the main menu, skips the story and completes the
// beach (the stars, then the list with the rope, the fish hook and the worm tied to the rod) up to its
// hub, where the found coconut left no piece of its name on the sand; a player at that hub completes the opossum's clearing (the coconut put into a hole); one solves
// the bird-song pairs by ear; one goes to the door hub, solves the four-disk door by its pegs and
// completes the trap cave behind it; one skips the four-disk door with the HUD's skip button and still
// sees it slide open; one with only the excavation left completes it, builds the boat and follows the
// next-chapter card to chapter 3 (a stand-in here); and one with only the bird-song pairs left skips
// them to the same hand-over. A survivor whose door stands upside down, in a set without the text of
// its half-turn tip, keeps the time standing under a screen opened before the tip was due, until that
// screen closes.
#include <span>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "playthrough_chapter2/Chapter2PlayThrough.h"
#include "support/ClickAreas.h"

using namespace chapter2play;

namespace {

// The beach: the eleven stars, then the list; the rope, the fish hook and the worm tied to the rod in
// that order make the rod one to find, by a click on it; its stage screen's boat button to the
// shipyard and back.
const Step kBeachScript[] = {
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER2_GAME1, .menu = kBeach, .shot = "beach-list"},
    {.kind = STEP_PICK_UP, .menu = kBeach, .component = Beach::ROPE},
    {.kind = STEP_PICK_UP, .menu = kBeach, .component = Beach::FISH_HOOK},
    {.kind = STEP_PICK_UP, .menu = kBeach, .component = Beach::WORM},
    {.kind = STEP_USE, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW, .item = ITEM_CHAPTER2_ROPE},
    {.kind = STEP_USE, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW, .item = ITEM_CHAPTER2_FISH_HOOK},
    {.kind = STEP_USE, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW, .item = ITEM_CHAPTER2_WORM,
     .shot = "beach-rod-finished"},
    {.kind = STEP_CLICK, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW},
    {.kind = STEP_FIND_ALL, .menu = kBeach},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "beach-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-from-the-beach"},
};

// The clearing: the nine things with the counter, then the list; the opossum runs from the pointer
// until the coconut lies in the left hole, then only ducks now and then.
const Step kClearingScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1, .shot = "beach-hub"},
    {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::OPOSSUM_EXIT, .item = kClearing, .shot = "clearing"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER2_GAME2, .menu = kClearing, .shot = "clearing-list"},
    {.kind = STEP_PICK_UP, .menu = kClearing, .component = Opossum::COCONUT},
    {.kind = STEP_USE, .menu = kClearing, .component = Opossum::LEFT_TARGET, .item = ITEM_CHAPTER2_COCONUT,
     .shot = "clearing-hole-plugged"},
    {.kind = STEP_FIND_ALL, .menu = kClearing},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "clearing-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1, .shot = "beach-hub-after-the-clearing"},
};

// The bird-song pairs, solved by ear; back on the beach.
const Step kBirdSongScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
    {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::BIRD_SONG_EXIT, .item = kBirds, .shot = "bird-song"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER2_GAME5, .shot = "bird-song-solved"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "bird-song-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1, .shot = "beach-hub-after-the-birds"},
};

// The door hub, the four-disk door solved by its pegs, the door sliding open, and the trap cave
// behind it: the idols (the trap springs), the stone on the floor button keeps the spear up, the two
// skulls into the sockets reopen the gate, the list with the skunk in the gateway.
const Step kDoorAndTrapScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
    {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub, .shot = "door-hub"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_ISS, .menu = kDoorHub, .component = DoorHub::FOUR_DISK_EXIT,
     .item = kDoor, .shot = "four-disk"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER2_GAME3, .shot = "four-disk-solved"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE, .shot = "four-disk-open"},
    {.kind = STEP_CONTINUE, .shot = "four-disk-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_ISS, .shot = "door-hub-door-opening"},
    {.kind = STEP_TRAVEL, .menu = kDoorHub, .component = DoorHub::TRAP_EXIT, .item = kCave, .shot = "cave"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER2_GAME4, .menu = kCave, .shot = "cave-list"},
    {.kind = STEP_PICK_UP, .menu = kCave, .component = Trap::STONE},
    {.kind = STEP_PICK_UP, .menu = kCave, .component = Trap::SECOND_SKULL},
    {.kind = STEP_BARE_CLICKS, .menu = kCave},
    {.kind = STEP_USE, .menu = kCave, .component = Trap::STONE_SPOT, .item = ITEM_CHAPTER2_STONE},
    {.kind = STEP_PICK_UP, .menu = kCave, .component = Trap::SPEAR_SKULL, .shot = "cave-spear-up"},
    {.kind = STEP_USE, .menu = kCave, .component = Trap::SOCKET1, .item = ITEM_CHAPTER2_SKULL_FIRST},
    {.kind = STEP_LOOK, .shot = "cave-first-skull-in"},
    {.kind = STEP_USE, .menu = kCave, .component = Trap::SOCKET2, .item = ITEM_CHAPTER2_SKULL_SECOND},
    {.kind = STEP_AWAIT, .item = EV_TRAP_REOPEN_DONE, .shot = "cave-gate-open"},
    {.kind = STEP_FIND_ALL, .menu = kCave},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "cave-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_ISS, .shot = "door-hub-after-the-cave"},
};

// The excavation, the chapter's last game: the gems, then the list; the spear digs the gauntlet out
// and, at the second of two spots, the egg; the stage's boat build ends the chapter with its card.
const Step kExcavationScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
    {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_ISS, .menu = kDoorHub, .component = DoorHub::EXCAVATION_EXIT,
     .item = kSite, .shot = "excavation"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER2_GAME6, .menu = kSite, .shot = "excavation-list"},
    {.kind = STEP_PICK_UP, .menu = kSite, .component = Excavation::SPEAR},
    {.kind = STEP_USE, .menu = kSite, .component = Excavation::GAUNTLET_SPOT, .item = ITEM_CHAPTER2_SPEAR},
    {.kind = STEP_CLICK, .menu = kSite, .component = Excavation::SPOT_LEFT},
    {.kind = STEP_CLICK, .menu = kSite, .component = Excavation::SPOT_RIGHT, .shot = "excavation-dug"},
    {.kind = STEP_FIND_ALL, .menu = kSite},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "excavation-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};

// The bird-song pairs skipped by the HUD's skip button, the chapter's last game.
const Step kBirdSongSkippedScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1, .shot = "beach-hub"},
    {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::BIRD_SONG_EXIT, .item = kBirds},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER2_GAME5},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "bird-song-skipped"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};

// The four-disk door skipped by the HUD's skip button: the door hub still shows it sliding open.
const Step kFourDiskSkippedScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
    {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_ISS, .menu = kDoorHub, .component = DoorHub::FOUR_DISK_EXIT,
     .item = kDoor},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER2_GAME3},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "four-disk-skipped"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_ISS, .shot = "door-hub-door-opening"},
};


TEST_F(Chapter2PlayThrough, APlayerFromChapterOneSkipsTheStoryAndCompletesTheBeachUpToItsHub) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({}, false));
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    // The story's picture and first captions, faded in, before the skip.
    ASSERT_TRUE(WaitUntil([&] { return Pointable(MENU_STORY, STORY_SKIP_BUTTON); }, 600, "story skip")) << LastEvents();
    ASSERT_TRUE(Frames(300));
    Shot("story-told");
    ASSERT_TRUE(SkipTheStory()) << LastEvents();
    ASSERT_NE(Chapter(), nullptr) << "the chapter table's own chapter 2 runs";
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(kBeach); }, 600, "beach")) << LastEvents();
    ASSERT_TRUE(Settle(200));
    Shot("beach");
    ASSERT_TRUE(Play(kBeachScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    // The hub offers its three ways on.
    EXPECT_TRUE(Await(
        [&] {
            bool all = true;
            for (int exit : {Beach::OPOSSUM_EXIT, Beach::DOOR_HUB_EXIT, Beach::BIRD_SONG_EXIT})
                all = all && Offered(kBeach, exit);
            return all;
        },
        600, "the hub's three ways"))
        << MenuStack();
    Shot("beach-hub");
    // Where the coconut lay, the sand keeps no piece of its name (the part of it cut over a star): no
    // writing reads round its place but the marks of what is still to click.
    {
        constexpr int kBeachCoconut = 232;
        constexpr int kRound = 12;
        iGUIComponent* coconut = Find(kBeach, kBeachCoconut);
        ASSERT_NE(coconut, nullptr);
        const GUIRect area = twtest::AreaOf(coconut);
        const D3DXVECTOR2 a = WorldToPixel(area.left, area.top), b = WorldToPixel(area.right, area.bottom);
        const twtest::PictureText there = ReadScreen({static_cast<int>(a.x) - kRound, static_cast<int>(a.y) - kRound,
                                                      static_cast<int>(b.x - a.x) + 2 * kRound,
                                                      static_cast<int>(b.y - a.y) + 2 * kRound});
        for (const twtest::TextLabel& label : there.labels)
            EXPECT_TRUE(label.OfMark()) << there.Describe();
    }

    ASSERT_NE(Player(), nullptr);
    ExpectCompleted({CHAPTER2_GAME1_INDEX});
    EXPECT_EQ(Player()->currentChapter, CHAPTER2_INDEX);
    EXPECT_EQ(Player()->GetChapterFirstPlay(CHAPTER2_INDEX), 0) << "the story is told once";
    const int rod = Beach::FLAG_OBJECTS | Beach::FLAG_ROPE | Beach::FLAG_HOOK | Beach::FLAG_WORM;
    EXPECT_EQ(Progress(CHAPTER2_GAME1_INDEX) & rod, rod);
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER2_INDEX), Player()->GetEarnedBoatProgress(CHAPTER2_INDEX));
    for (int item : {ITEM_CHAPTER2_ROPE, ITEM_CHAPTER2_FISH_HOOK, ITEM_CHAPTER2_WORM})
        EXPECT_FALSE(Player()->HasInventoryItem(item)) << "item " << item;
    End();
}

TEST_F(Chapter2PlayThrough, APlayerAtTheBeachHubCompletesTheClearing) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    ASSERT_TRUE(Play(kClearingScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(1), Completed(1), Entered(0)}));
    EXPECT_EQ(Progress(CHAPTER2_GAME2_INDEX), Opossum::PHASE_ONE_DONE | Opossum::LEFT_PLUGGED);
    EXPECT_FALSE(Player()->HasInventoryItem(ITEM_CHAPTER2_COCONUT));
    // The beach keeps only the ways to the games not done.
    EXPECT_FALSE(Offered(kBeach, Beach::OPOSSUM_EXIT));
    EXPECT_TRUE(Offered(kBeach, Beach::BIRD_SONG_EXIT));
    End();
}

TEST_F(Chapter2PlayThrough, APlayerAtTheBeachHubSolvesTheBirdSongPairs) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    ASSERT_TRUE(Play(kBirdSongScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(4), Completed(4), Entered(0)}));
    // Every bird is kept as paired.
    EXPECT_EQ(Player()->GetGameProgress(CHAPTER2_INDEX, CHAPTER2_GAME5_INDEX).activeItems.size(),
              static_cast<size_t>(BirdSong::BIRDS));
    EXPECT_FALSE(Offered(kBeach, Beach::BIRD_SONG_EXIT));
    EXPECT_TRUE(Offered(kBeach, Beach::DOOR_HUB_EXIT));
    End();
}

TEST_F(Chapter2PlayThrough, APlayerAtTheBeachHubOpensTheStoneDoorAndCompletesTheTrapCave) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    ASSERT_TRUE(Play(kDoorAndTrapScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME4_INDEX,
                     CHAPTER2_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER2_ISS_STAGE), Entered(2), Completed(2),
                                                     Entered(CHAPTER2_ISS_STAGE), Entered(3), Completed(3),
                                                     Entered(CHAPTER2_ISS_STAGE)}));
    // The door has shown its opening: it is not asked for again.
    EXPECT_EQ(Progress(CHAPTER2_GAME3_INDEX) & DoorHub::DOOR_OPENING_BIT, 0);
    for (int flag : {Trap::FLAG_PHASE_TWO, Trap::FLAG_TRAP_SPRUNG, Trap::FLAG_STONE_ON_BUTTON, Trap::FLAG_GATE_REOPENED,
                     Trap::FLAG_SOCKET1_FILLED, Trap::FLAG_SOCKET2_FILLED, Trap::FLAG_SOCKET2_SECOND_SKULL})
        EXPECT_EQ(Progress(CHAPTER2_GAME4_INDEX) & flag, flag) << "trap flag " << flag;
    for (int item : {ITEM_CHAPTER2_STONE, ITEM_CHAPTER2_SKULL_FIRST, ITEM_CHAPTER2_SKULL_SECOND})
        EXPECT_FALSE(Player()->HasInventoryItem(item)) << "item " << item;
    // Only the excavation's way stays open.
    EXPECT_FALSE(Offered(kDoorHub, DoorHub::FOUR_DISK_EXIT));
    EXPECT_FALSE(Offered(kDoorHub, DoorHub::TRAP_EXIT));
    EXPECT_TRUE(Offered(kDoorHub, DoorHub::EXCAVATION_EXIT));
    End();
}

TEST_F(Chapter2PlayThrough, APlayerAtTheDoorHubSkipsTheFourDisksAndTheDoorStillOpens) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(
        WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true, true));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    ASSERT_TRUE(Play(kFourDiskSkippedScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER2_ISS_STAGE), Entered(2), Completed(2),
                                                     Entered(CHAPTER2_ISS_STAGE)}));
    EXPECT_EQ(Progress(CHAPTER2_GAME3_INDEX) & DoorHub::DOOR_OPENING_BIT, 0) << "the opening is shown once";
    // The door is open: the trap cave's way is offered, the puzzle's closed.
    EXPECT_TRUE(Await([&] { return Offered(kDoorHub, DoorHub::TRAP_EXIT); }, 600, "the trap cave's way"))
        << MenuStack();
    EXPECT_FALSE(Offered(kDoorHub, DoorHub::FOUR_DISK_EXIT));
    End();
}

TEST_F(Chapter2PlayThrough, APlayerWithTheExcavationLeftCompletesItAndTheChapterHandsOver) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX,
                                         CHAPTER2_GAME4_INDEX, CHAPTER2_GAME5_INDEX},
                                        true));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    ASSERT_TRUE(Play(kExcavationScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(),
              (std::vector<StageEvent>{Entered(0), Entered(CHAPTER2_ISS_STAGE), Entered(5), Completed(5)}));
    const int dug = Excavation::FLAG_PHASE_TWO | Excavation::FLAG_GAUNTLET_DUG;
    EXPECT_EQ(Progress(CHAPTER2_GAME6_INDEX) & dug, dug);
    // The egg out of the ground, whatever the order of the finds: found while others remained it is
    // remembered as found, as the last find it completed the scene from its hole.
    const int eggOut = Excavation::FLAG_EGG_FOUND | Excavation::FLAG_EGG_LEFT | Excavation::FLAG_EGG_RIGHT;
    EXPECT_NE(Progress(CHAPTER2_GAME6_INDEX) & eggOut, 0);
    EXPECT_FALSE(Player()->HasInventoryItem(ITEM_CHAPTER2_SPEAR));
    End();
}

TEST_F(Chapter2PlayThrough, APlayerWithTheBirdSongLeftSkipsItAndTheChapterHandsOver) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX,
                                         CHAPTER2_GAME4_INDEX, CHAPTER2_GAME6_INDEX},
                                        true, true));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    ASSERT_TRUE(Play(kBirdSongSkippedScript)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(4), Completed(4)}));
    // Skipped, the pairs keep no paired birds.
    EXPECT_TRUE(Player()->GetGameProgress(CHAPTER2_INDEX, CHAPTER2_GAME5_INDEX).activeItems.empty());
    End();
}

// ---- a survivor's time under a screen that holds the clock ----

constexpr int kSkipNo = 5;  // of either skip dialog
const HolderCase kHolderCases[] = {
    kShipyardHolder,
    kPauseMenuHolder,
    {"SkipDialog", {MENU_HUD_PANEL, kSkipButton, 0}, MENU_SKIP_COST_DIALOG, {MENU_SKIP_COST_DIALOG, kSkipNo, 0}},
};

// The door's disks all upside down pause the clock until the half-turn tip closes; with no text for
// the tip the door starts it again itself. The HUD's panel stays open meanwhile, and the screen a
// survivor opens there keeps the clock until it is closed.
class Chapter2Clock : public Chapter2PlayThrough, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(Chapter2Clock, AScreenOpenedBeforeTheUntoldHalfTurnTipKeepsTheTimeStandingUntilItCloses) {
    const HolderCase& c = GetParam();
    ASSERT_TRUE(DropTextKey("stage13dialog0"));
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_NO_FATAL_FAILURE(MakeSurvivor(3000.0f));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    ASSERT_TRUE(Play(std::span(kFourDiskSkippedScript).first(3))) << LastEvents() << "; " << MenuStack();
    FourDisk* door = SceneAs<FourDisk>(CART_CHAPTER2_GAME3);
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(TimeRunsFor(50)) << "the level's own clock";

    // Socket 203's -2 out, then +1, +2 and +4 into the three outer sockets: every disk half a turn round.
    const PegMove kUpsideDown[] = {{-1, 203}, {104, 201}, {100, 202}, {103, 203}};
    ASSERT_TRUE(MovePegs(*door, kUpsideDown)) << MenuStack();
    ASSERT_TRUE(WaitUntil([] { return g_levelClockPaused; }, 600, "the door judged upside down"));
    const int judged = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(Act(c.open)) << MenuStack();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(c.screen); }, 100, "the screen"));
    ASSERT_TRUE(WaitForEvent(EV_FOURDISK_HALF_TURN_TIP, 300, judged));
    ASSERT_FALSE(IsMenuShown(MENU_TIP_WINDOW)) << "a tip without a text";
    EXPECT_TRUE(TimeStandsFor(300));
    EXPECT_TRUE(IsMenuShown(c.screen));

    ASSERT_TRUE(Act(c.close)) << MenuStack();
    ASSERT_TRUE(WaitGone(c.screen, 300));
    ASSERT_TRUE(WaitGone(MENU_FADER, 300));
    EXPECT_TRUE(TimeRunsFor(100)) << "back at the door";
    // The set lacks the tip's text on purpose: only the run's end and its log are checked.
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Screens, Chapter2Clock, ::testing::ValuesIn(kHolderCases),
                         [](const ::testing::TestParamInfo<HolderCase>& info) { return std::string(info.param.name); });

}  // namespace

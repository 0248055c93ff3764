// Chapter 1 played on the sample data set through the real chapter cartridge, in six play-throughs
// that join up: a new player skips the story and completes the deck (the counted pieces and the list
// found by clicking them, the white stick rammed into the cannon, the black stick given to the gull,
// the captain's book and the shipyard it opens) up to its hub; a player at that hub completes the
// galley (the barrel's close-up, the cleaver on the door, the shipyard from its stage screen); one
// with the galley done completes the hold (the match lit at the lantern and put to the fuse, the keys
// on the chest, its close-up); one with the hold done completes the cabin door (the handle on the
// mechanism, the golden key on the lock, the four close-ups) and solves the word lock from what its
// pieces and tiles show; one with only the jigsaw left solves it from its board's marks and its
// pieces' names (Chapter1PlayThrough.h), builds the chapter's boat and follows the next-chapter card
// to chapter 2 (a stand-in here); and one at the cabin hub skips both puzzles with the HUD's skip
// button to the same hand-over. Besides, a player in the galley finds a plate, spends a hint and
// saves and exits: both are on the disk at once.
#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cText.h"
#include "game/play/PlayIds.h"
#include "game/play/cInventoryObject.h"
#include "platform/d3d_internal_testing.h"
#include "playthrough/Chapter1PlayThrough.h"
#include "program/cFramework.h"
#include "support/GameDataFixtures.h"

using namespace playthrough;

namespace {

constexpr int kDeck = MENU_CHAPTER1_GAME1;
constexpr int kGalley = MENU_CHAPTER1_GAME2;
constexpr int kHold = MENU_CHAPTER1_GAME3;
constexpr int kDoor = MENU_CHAPTER1_GAME4;
constexpr int kCabin = MENU_CHAPTER1_ISS;
// The pause menu's save-and-exit.
constexpr int kPauseSaveExit = 1;

// The deck: the eight counted pieces and the list, the sticks, the gull, the book and its shipyard.
const Step kDeckScript[] = {
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER1_GAME1, .menu = kDeck},
    {.kind = STEP_AWAIT, .item = EV_TUTORIAL_DONE_A, .shot = "deck-list"},
    {.kind = STEP_FIND_ALL, .menu = kDeck},
    {.kind = STEP_PICK_UP, .menu = kDeck, .component = G1::WHITE_HOTSPOT},
    {.kind = STEP_USE, .menu = kDeck, .component = G1::CANNON, .item = ITEM_CHAPTER1_WHITE_STICK},
    {.kind = STEP_AWAIT, .item = EV_DECK_BLACK_SHOWN, .shot = "deck-black-stick"},
    {.kind = STEP_PICK_UP, .menu = kDeck, .component = G1::BLACK_HOTSPOT},
    {.kind = STEP_USE, .menu = kDeck, .component = G1::GULL, .item = ITEM_CHAPTER1_BLACK_STICK},
    {.kind = STEP_AWAIT, .item = EV_DECK_BEAK_LAST},
    {.kind = STEP_FIND_ALL, .menu = kDeck},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_CONTINUE_BIG, .shot = "deck-complete"},
    {.kind = STEP_CLICK, .menu = kDeck, .component = G1::BOOK},
    {.kind = STEP_CLICK, .menu = MENU_CHAPTER1_BOOK, .component = STORY_SKIP_BUTTON, .shot = "book"},
    {.kind = STEP_BOAT, .shot = "shipyard-from-the-book"},
};

// The galley: seven plates in sight and one in the barrel, the cleaver on the door, the list (its
// hook in the barrel) with what lay behind the door; its stage screen's boat button to the shipyard.
const Step kGalleyScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME1, .shot = "deck-hub"},
    {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_GALLEY, .item = kGalley, .shot = "galley"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER1_GAME2, .menu = kGalley},
    {.kind = STEP_CLOSE_UP, .menu = kGalley, .component = G2::BARREL_HOTSPOT, .item = MENU_CHAPTER1_GAME2_CLOSEUP,
     .shot = "galley-barrel"},
    {.kind = STEP_PICK_UP, .menu = kGalley, .component = G2::CLEAVER},
    {.kind = STEP_USE, .menu = kGalley, .component = G2::DOOR_HOTSPOT, .item = ITEM_CHAPTER1_CLEAVER},
    {.kind = STEP_AWAIT, .item = EV_GALLEY_DOOR_OPENED, .shot = "galley-door-open"},
    {.kind = STEP_FIND_ALL, .menu = kGalley},
    {.kind = STEP_CLOSE_UP, .menu = kGalley, .component = G2::BARREL_HOTSPOT, .item = MENU_CHAPTER1_GAME2_CLOSEUP},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "galley-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-from-the-galley"},
};

// The hold: the seven traps, the list, the match lit at the lantern (a bare click on the lantern or
// the fuse does nothing) and put to the fuse, the keys the blast leaves on the chest, and the chest's
// close-up.
const Step kHoldScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME1, .shot = "deck-hub"},
    {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_HOLD, .item = kHold, .shot = "hold"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER1_GAME3, .menu = kHold},
    {.kind = STEP_PICK_UP, .menu = kHold, .component = G3::MATCH},
    {.kind = STEP_BARE_CLICKS, .menu = kHold},
    {.kind = STEP_USE, .menu = kHold, .component = G3::LANTERN_HOTSPOT, .item = ITEM_CHAPTER1_MATCH},
    {.kind = STEP_CLICK, .menu = kHold, .component = G3::FUSE_HOTSPOT},
    {.kind = STEP_PICK_UP, .menu = kHold, .component = G3::KEYS, .shot = "hold-after-the-blast"},
    {.kind = STEP_FIND_ALL, .menu = kHold},
    {.kind = STEP_USE, .menu = kHold, .component = G3::CHEST_CLOSED, .item = ITEM_CHAPTER1_KEYS},
    {.kind = STEP_CLOSE_UP, .menu = kHold, .component = G3::CHEST_OPEN, .item = MENU_CHAPTER1_GAME3_CLOSEUP,
     .shot = "hold-chest"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "hold-complete"},
};

// The cabin door: the handle on the mechanism opens the room, the golden key the locked chest; the
// four close-ups, then what the cabin and the room still hold.
const Step kDoorScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME1, .shot = "deck-hub"},
    {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_CABIN_DOOR, .item = kDoor, .shot = "door"},
    {.kind = STEP_PICK_UP, .scene = CART_CHAPTER1_GAME4, .menu = kDoor, .component = G4::HANDLE},
    {.kind = STEP_BARE_CLICKS, .menu = kDoor},
    {.kind = STEP_USE, .menu = kDoor, .component = G4::MECHANISM, .item = ITEM_CHAPTER1_DOOR_HANDLE},
    {.kind = STEP_PICK_UP, .menu = kDoor, .component = G4::KEY},
    {.kind = STEP_USE, .menu = kDoor, .component = G4::LOCK, .item = ITEM_CHAPTER1_GOLDEN_KEY},
    {.kind = STEP_CLOSE_UP, .menu = kDoor, .component = G4::SACK_HOTSPOT, .item = MENU_CHAPTER1_GAME4_CLOSEUP4,
     .shot = "door-sack"},
    {.kind = STEP_CLOSE_UP, .menu = kDoor, .component = G4::CHEST_HOTSPOT, .item = MENU_CHAPTER1_GAME4_CLOSEUP1,
     .shot = "door-chest"},
    {.kind = STEP_CLOSE_UP, .menu = kDoor, .component = G4::LOCKED_CHEST_HOTSPOT, .item = MENU_CHAPTER1_GAME4_CLOSEUP2,
     .shot = "door-locked-chest"},
    {.kind = STEP_CLOSE_UP, .menu = kDoor, .component = G4::THIRD_CHEST_HOTSPOT, .item = MENU_CHAPTER1_GAME4_CLOSEUP3,
     .shot = "door-third-chest"},
    {.kind = STEP_FIND_ALL, .menu = kDoor, .shot = "door-room"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "door-complete"},
};

// The cabin hub and its word lock, solved, with the compass behind its door; back in the cabin.
const Step kWordLockScript[] = {
    {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_CABIN_HUB, .item = kCabin, .shot = "cabin"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER1_ISS, .menu = kCabin, .component = ISS::WORD_LOCK_EXIT,
     .item = MENU_CHAPTER1_GAME5, .shot = "word-lock"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER1_GAME5, .shot = "word-lock-open"},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "word-lock-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_ISS, .shot = "cabin-after-the-lock"},
};

// The jigsaw, solved; its stage, the chapter's last, offers only the shipyard, whose build ends the
// chapter with its card.
const Step kJigsawScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME1, .shot = "deck-hub"},
    {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_CABIN_HUB, .item = kCabin, .shot = "cabin"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER1_ISS, .menu = kCabin, .component = ISS::JIGSAW_EXIT,
     .item = MENU_CHAPTER1_GAME6, .shot = "jigsaw"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER1_GAME6, .shot = "jigsaw-solved"},
    {.kind = STEP_CLICK, .menu = MENU_CLICK_MARKER, .component = kClickMarkerArea},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "jigsaw-complete"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};

// The same two puzzles skipped by the HUD's skip button.
const Step kPuzzlesSkippedScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME1, .shot = "deck-hub"},
    {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_CABIN_HUB, .item = kCabin, .shot = "cabin"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER1_ISS, .menu = kCabin, .component = ISS::WORD_LOCK_EXIT,
     .item = MENU_CHAPTER1_GAME5},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER1_GAME5},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "word-lock-skipped"},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER1_ISS, .menu = kCabin, .component = ISS::JIGSAW_EXIT,
     .item = MENU_CHAPTER1_GAME6},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER1_GAME6},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "jigsaw-skipped"},
    {.kind = STEP_BOAT, .shot = "shipyard-chapter-built"},
};

TEST_F(Chapter1PlayThrough, ANewPlayerSkipsTheStoryAndCompletesTheDeckUpToItsHub) {
    LoseTheFocusOnEachScreen();
    ASSERT_TRUE(NewPlayerPlays()) << LastEvents();
    ASSERT_TRUE(SkipTheStory()) << LastEvents();
    ASSERT_NE(Chapter(), nullptr) << "the chapter table's own chapter 1 runs";
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(kDeck); }, 600, "deck")) << LastEvents();
    ASSERT_TRUE(Settle(200));
    Shot("deck");
    ASSERT_TRUE(Play(kDeckScript)) << LastEvents();
    // The hub offers its four ways on once its tutorial page is closed.
    EXPECT_TRUE(Await(
        [&] {
            bool all = true;
            for (int exit : {G1::EXIT_GALLEY, G1::EXIT_HOLD, G1::EXIT_CABIN_DOOR, G1::EXIT_CABIN_HUB})
                all = all && Offered(kDeck, exit);
            return all;
        },
        600, "the hub's four ways"))
        << MenuStack();
    Shot("deck-hub");
    // The guided visit ends on a tip page like every other: its close gives the level its clock back.
    EXPECT_FALSE(g_levelClockPaused);

    ASSERT_NE(Player(), nullptr);
    ExpectCompletedUpTo(CHAPTER1_GAME1_INDEX);
    // The book's shipyard returns to the deck as it was left: no second entry.
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Completed(0)}));
    for (int bit : {G1::BIT_PHASE_TWO, G1::BIT_BOOK_READ, G1::BIT_STICK_IN_CANNON, G1::BIT_GULL_FED})
        EXPECT_EQ(Progress(CHAPTER1_GAME1_INDEX) & bit, bit) << "deck bit " << bit;
    EXPECT_EQ(Player()->tutbits & G1::TUT_OFF, 0);
    for (int page : {G1::TUT_PAGE_0, G1::TUT_PAGE_1, G1::TUT_PAGE_2, G1::TUT_PAGE_3, G1::TUT_PAGE_45})
        EXPECT_EQ(Player()->tutbits & page, page) << "tutorial page bit " << page;
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER1_INDEX), 1) << "the deck's stage built";
    for (int item : {ITEM_CHAPTER1_WHITE_STICK, ITEM_CHAPTER1_BLACK_STICK})
        EXPECT_FALSE(Player()->HasInventoryItem(item)) << "item " << item;
    End();
}

TEST_F(Chapter1PlayThrough, APlayerAtTheDeckHubCompletesTheGalleyAndBuildsItsStage) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME2_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kGalleyScript)) << LastEvents();

    ExpectCompletedUpTo(CHAPTER1_GAME2_INDEX);
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(1), Completed(1), Entered(0)}));
    EXPECT_EQ(Progress(CHAPTER1_GAME2_INDEX), G2::ROUND_TWO_DOOR_OPEN);
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER1_INDEX), Player()->GetEarnedBoatProgress(CHAPTER1_INDEX));
    EXPECT_FALSE(Player()->HasInventoryItem(ITEM_CHAPTER1_CLEAVER));
    End();
}

TEST_F(Chapter1PlayThrough, APlayerAtTheDeckHubCompletesTheHold) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME3_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kHoldScript)) << LastEvents();

    ExpectCompletedUpTo(CHAPTER1_GAME3_INDEX);
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(2), Completed(2), Entered(0)}));
    EXPECT_EQ(Progress(CHAPTER1_GAME3_INDEX), G3::MARK_PHASE_ONE + G3::MARK_CHEST + G3::MARK_FUSE);
    // Its stage waits for the next visit to the shipyard.
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER1_INDEX), Player()->GetEarnedBoatProgress(CHAPTER1_INDEX) - 1);
    for (int item : {ITEM_CHAPTER1_MATCH, ITEM_CHAPTER1_KEYS})
        EXPECT_FALSE(Player()->HasInventoryItem(item)) << "item " << item;
    End();
}

// The match used on the lantern stays in hand, lit: the frame the game draws next shows its flame
// beside the pointer, orange light (red, some green, no blue) over what the state draws without it.
TEST_F(Chapter1PlayThrough, TheMatchLitAtTheLanternShowsItsFlameBesideThePointer) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME3_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    const auto lit = std::find_if(std::begin(kHoldScript), std::end(kHoldScript),
                                  [](const Step& s) { return s.kind == STEP_USE && s.item == ITEM_CHAPTER1_MATCH; });
    ASSERT_NE(lit, std::end(kHoldScript));
    ASSERT_TRUE(Play(std::span(std::begin(kHoldScript), lit + 1))) << LastEvents();
    const cInventoryObject* held = Player()->GetHeldItem();
    ASSERT_TRUE(held && held->GetId() == ITEM_CHAPTER1_MATCH) << "the match stays in hand";

    const POINT pointer = GetCursorClientPos();
    ASSERT_TRUE(NextFrameShown());
    const twtools::SamplePixels shown = ScreenPixels();
    EXPECT_FALSE(SaveScreen("hold-match-lit").empty());
    // The same state drawn again holds no particle: what it lacks is the flame's light.
    PresentNow();
    const twtools::SamplePixels still = ScreenPixels();
    ASSERT_EQ(shown.argb.size(), still.argb.size());
    ASSERT_GT(shown.width, 0);
    auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    int flame = 0;
    for (int y = pointer.y - 40; y <= pointer.y + 40; ++y)
        for (int x = pointer.x - 40; x <= pointer.x + 40; ++x) {
            if (x < 0 || y < 0 || x >= shown.width || y >= shown.height) continue;
            const uint32_t c = shown.At(x, y), under = still.At(x, y);
            const int red = channel(c, 16) - channel(under, 16), green = channel(c, 8) - channel(under, 8);
            const int blue = channel(c, 0) - channel(under, 0);
            if (red >= 0x60 && green <= red && blue <= 0x10 && channel(c, 16) >= 0xC0) ++flame;
        }
    // A flame a dozen pixels across, not a spark of a few.
    EXPECT_GE(flame, 100) << "pointer at " << pointer.x << ", " << pointer.y;
    End();
}

TEST_F(Chapter1PlayThrough, APlayerAtTheDeckHubCompletesTheCabinDoorAndSolvesTheWordLock) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME4_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kDoorScript)) << LastEvents();
    ASSERT_TRUE(Play(kWordLockScript)) << LastEvents();

    ExpectCompletedUpTo(CHAPTER1_GAME5_INDEX);
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(3), Completed(3), Entered(0),
                                                     Entered(CHAPTER1_ISS_STAGE), Entered(4), Completed(4),
                                                     Entered(CHAPTER1_ISS_STAGE)}));
    EXPECT_EQ(Progress(CHAPTER1_GAME4_INDEX), G4::BIT_DOOR_OPEN | G4::BIT_LOCK_OPEN);
    EXPECT_EQ(Progress(CHAPTER1_GAME5_INDEX) & Lock::SOLVED_BIT, Lock::SOLVED_BIT);
    for (int item : {ITEM_CHAPTER1_DOOR_HANDLE, ITEM_CHAPTER1_GOLDEN_KEY})
        EXPECT_FALSE(Player()->HasInventoryItem(item)) << "item " << item;
    // The cabin shows the opened lock and keeps only the jigsaw's way open.
    EXPECT_FALSE(Offered(kCabin, ISS::WORD_LOCK_EXIT));
    EXPECT_TRUE(Offered(kCabin, ISS::JIGSAW_EXIT));
    End();
}

// The cabin's left tile is a wall with a window onto the sky behind it: beside the sky, above and below
// it, the wall shows, never the bare screen.
TEST_F(Chapter1PlayThrough, TheCabinsWindowShowsItsSkyAndNoBareScreenBesideIt) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    const Step toTheCabin[] = {
        {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_CABIN_HUB, .item = kCabin, .shot = "cabin"}};
    ASSERT_TRUE(Play(toTheCabin)) << LastEvents();
    // The shot drew the frame; the frames after it change no pixel.
    IDirect3DDevice9* device = cDirect3D9Graphics::Instance()->GetDevice();
    const uint32_t bare = cFramework::Instance()->GetClearColor() & 0xFFFFFFu;
    // Above the sky (twice), below it, and the sky itself.
    for (const auto& [x, y] : {std::pair{240, 100}, {210, 60}, {220, 420}, {240, 200}})
        EXPECT_NE(platform::d3dtest::ReadBackBufferPixel(device, x, y) & 0xFFFFFFu, bare) << x << ", " << y;
    End();
}

TEST_F(Chapter1PlayThrough, APlayerWithTheJigsawLeftSolvesItAndTheChapterHandsOver) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME6_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kJigsawScript)) << LastEvents();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER1_ISS_STAGE), Entered(5),
                                                     Completed(5)}));
    EXPECT_EQ(Player()->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX).activeItems.size(),
              static_cast<size_t>(Jigsaw::PIECES));
    End();
}

TEST_F(Chapter1PlayThrough, APlayerAtTheCabinHubSkipsBothPuzzlesAndTheChapterHandsOver) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX, true));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kPuzzlesSkippedScript)) << LastEvents();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectTheChapterHandedOver();
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER1_ISS_STAGE), Entered(4),
                                                     Completed(4), Entered(CHAPTER1_ISS_STAGE), Entered(5),
                                                     Completed(5)}));
    // Skipped, the puzzles keep no solved state: the lock stays shut, the board empty.
    EXPECT_EQ(Progress(CHAPTER1_GAME5_INDEX) & Lock::SOLVED_BIT, 0);
    EXPECT_TRUE(Player()->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX).activeItems.empty());
    End();
}

// "Save and exit" once wrote nothing: the file was written only at play, at scene ends, at a player
// switch and at the quit, so a player whose process ended in the main menu found the plate and the
// hint back on the next start. Here the files are read from the disk while the main menu shows, as
// a process ended there would leave them.
TEST_F(Chapter1PlayThrough, SaveAndExitWritesAFoundPlateAndASpentHintAtOnce) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME2_INDEX));
    std::filesystem::remove(UserFile("settings.ini"));  // the press writes it
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    const Step toTheGalley[] = {
        {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME1},
        {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_GALLEY, .item = kGalley},
        {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME2},
    };
    ASSERT_TRUE(Play(toTheGalley)) << LastEvents();
    auto* galley = SceneAs<cHiddenObjectCartridge>(CART_CHAPTER1_GAME2);
    ASSERT_NE(galley, nullptr);

    // A plate found.
    ASSERT_TRUE(Ready());
    cHiddenObject* plate = nullptr;
    for (cHiddenObject* o : galley->GetManager().GetToFindList())
        if (!plate && o->GetComponent() && o->GetComponent()->IsEnabled() && Pointable(kGalley, o->GetComponent()->GetId()))
            plate = o;
    ASSERT_NE(plate, nullptr) << ToFind();
    const int plateId = plate->GetParentId();
    ASSERT_TRUE(Click(kGalley, plate->GetComponent()->GetId()));
    ASSERT_TRUE(Await([&] { return !galley->GetManager().IsToFind(plateId); }, 300, "the plate found"));
    const std::vector<int> toFind = Player()->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME2_INDEX).activeItems;
    ASSERT_FALSE(toFind.empty());

    // A hint spent.
    ASSERT_TRUE(Settle(100));
    const int hints = Player()->chapters[CHAPTER1_INDEX].hints;
    ASSERT_GT(hints, 0);
    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, kHintButton, 600, "the hint button"));
    ASSERT_TRUE(Await([&] { return Player()->chapters[CHAPTER1_INDEX].hints == hints - 1; }, 600, "the hint spent"));

    // Save and exit, then the main menu.
    ASSERT_TRUE(Settle(300));
    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, kPauseButton, 600, "the pause button"));
    ASSERT_TRUE(ClickOffered(MENU_PAUSE, kPauseSaveExit, 300, "save and exit"));
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_MAIN) && !IsMenuShown(MENU_FRONT_FADER); }, 600, "the main menu"))
        << LastEvents();

    cPlayerProfile onDisk;
    ASSERT_EQ(onDisk.Load(UserFile("Bob.pro").wstring().c_str()), cPlayerProfile::LOAD_OK);
    EXPECT_EQ(onDisk.GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME2_INDEX).activeItems, toFind) << "the plate stays found";
    EXPECT_EQ(onDisk.chapters[CHAPTER1_INDEX].hints, hints - 1) << "the hint stays spent";
    EXPECT_EQ(twtest::ReadUnitText(UserFile("settings.ini")), "lastprofile=Bob\n");
    End();
}

// A player whose first main menu asked the game type at once (the dialog open at the menu's first
// appearance, the book's clock unknown) answers it, plays into the galley and leaves it by one of the
// chapter's ways back: the main menu comes back as play left it, the dialog gone, the clock known,
// every picture there (the runner fails a frame with a picture drawn white).
struct WayBack {
    const char* name;
    bool focusLostFirst;
    bool timeOut;  // the time-out end screen's continue (a survivor's), else the pause menu's save and exit
};
void PrintTo(const WayBack& way, std::ostream* out) { *out << way.name; }

class Chapter1WayBackAfterTheGameType : public Chapter1PlayThrough, public ::testing::WithParamInterface<WayBack> {};

TEST_P(Chapter1WayBackAfterTheGameType, ShowsTheMenuAsPlayLeftIt) {
    const WayBack& way = GetParam();
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME2_INDEX));
    EditPlayer([](cPlayerProfile* bob) { bob->gameType = cPlayerProfile::GAME_TYPE_NONE; });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_GAME_TYPE, 300)) << LastEvents();
    Shot("game-type-at-the-first-menu");
    // Only a survivor's clock runs out.
    ASSERT_TRUE(Click(MENU_GAME_TYPE, way.timeOut ? GAME_TYPE_SURVIVOR : GAME_TYPE_RELAXED));
    ASSERT_TRUE(WaitGone(MENU_GAME_TYPE, 200)) << LastEvents();
    ASSERT_TRUE(PlayFromTheBook()) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(kDeck); }, 600, "deck")) << LastEvents();
    const Step toTheGalley[] = {
        {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME1},
        {.kind = STEP_TRAVEL, .menu = kDeck, .component = G1::EXIT_GALLEY, .item = kGalley},
        {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME2},
    };
    ASSERT_TRUE(Play(toTheGalley)) << LastEvents();
    ASSERT_TRUE(Settle(300));
    if (way.focusLostFirst) {
        ASSERT_TRUE(LoseTheFocusAndComeBack()) << LastEvents();
    }
    if (way.timeOut) {
        g_eventQueue.PostEvent(EV_TIME_OUT, nullptr, -1);
        ASSERT_TRUE(ClickOffered(MENU_TIME_OUT, END_BUTTON, 600, "the time-out's continue"));
    } else {
        ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, kPauseButton, 600, "the pause button"));
        ASSERT_TRUE(ClickOffered(MENU_PAUSE, kPauseSaveExit, 300, "save and exit"));
    }
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_MAIN) && !IsMenuShown(MENU_FRONT_FADER); }, 600, "the main menu"))
        << LastEvents();
    ASSERT_TRUE(Frames(100));
    ASSERT_TRUE(NextFrameShown());
    Shot("back-after-the-game-type");
    EXPECT_FALSE(IsMenuShown(MENU_GAME_TYPE)) << MenuStack();
    EXPECT_FALSE(IsMenuShown(MENU_FADER)) << MenuStack();
    const cText* time = iGUIComponent::AsText(Find(MENU_CHAPTER_BOOK, BOOK_TIME));
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->GetText(), nullptr);
    EXPECT_NE(std::wstring(time->GetText()), L"??:??");
    End();
}

INSTANTIATE_TEST_SUITE_P(Ways, Chapter1WayBackAfterTheGameType,
                         ::testing::Values(WayBack{"SaveAndExit", false, false}, WayBack{"TimeOut", false, true},
                                           WayBack{"SaveAndExitAfterTheFocusWasLost", true, false}),
                         [](const ::testing::TestParamInfo<WayBack>& info) { return std::string(info.param.name); });

}  // namespace

// Chapter 1's item steps where their targets are drawn: with the item in hand, a click at points
// across every picture that stands for the target (the cannon's mark, the gull, the galley's closed
// door, the hold's lantern, fuse and chest, the cabin's door mechanism and chest lock), wherever it
// shows on top, reaches the target as the scene's menu serves clicks; then a click in the middle of
// the drawn target uses the item.
#include "playthrough/Chapter1PlayThrough.h"

using namespace playthrough;

namespace {

class ItemTargetsWhereDrawn : public Chapter1PlayThrough {
protected:
    // A player with the games before `game` done (and `progress` in its record, when not negative)
    // from the deck's hub through its exit into the scene.
    ::testing::AssertionResult Enter(int game, int progress, int exit, int menu, int cartridge) {
        WritePlayerBefore(game);
        if (progress >= 0)
            EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(CHAPTER1_INDEX, game).sprogress = progress; });
        if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << "the player not written";
        if (auto r = ReturningPlayerAtTheDeckHub(); !r) return r << LastEvents();
        const Step into[] = {
            {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = exit, .item = menu},
            {.kind = STEP_LOOK, .scene = cartridge},
        };
        return Play(into) << LastEvents();
    }
    // The item picked up by its component, then taken from the inventory.
    ::testing::AssertionResult PickUpAndTake(int menu, int component, int item) {
        const Step pickUp[] = {{.kind = STEP_PICK_UP, .menu = menu, .component = component}};
        if (auto r = Play(pickUp); !r) return r;
        return Take(item);
    }
    // The item used by a click in the middle of where the target is drawn.
    ::testing::AssertionResult UseAt(const std::vector<POINT>& target) {
        const POINT p = Middle(target);
        return ClickAt(p.x, p.y);
    }
};

TEST_F(ItemTargetsWhereDrawn, TheDecksCannonAndGullTakeTheSticksWhereverTheyAreDrawn) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME1_INDEX));
    EditPlayer([](cPlayerProfile* bob) {
        bob->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX).sprogress = G1::BIT_PHASE_TWO;
    });
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Settle(100));
    const std::vector<POINT> cannon = WhereMarked("Cannon");
    const std::vector<POINT> gull = WhereDrawn(MENU_CHAPTER1_GAME1, G1::GULL_BEFORE);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME1, G1::WHITE_HOTSPOT, ITEM_CHAPTER1_WHITE_STICK)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(cannon, MENU_CHAPTER1_GAME1, G1::CANNON, "the cannon"));
    const int rammed = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(UseAt(cannon));
    ASSERT_TRUE(AwaitEvent(EV_DECK_BLACK_SHOWN, rammed, 1500)) << MenuStack();

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME1, G1::BLACK_HOTSPOT, ITEM_CHAPTER1_BLACK_STICK)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(gull, MENU_CHAPTER1_GAME1, G1::GULL, "the gull"));
    ASSERT_TRUE(UseAt(gull));
    ASSERT_TRUE(Await([&] { return (Progress(CHAPTER1_GAME1_INDEX) & G1::BIT_GULL_FED) != 0; }, 300, "the gull fed"));
    End();
}

TEST_F(ItemTargetsWhereDrawn, TheGalleysDoorTakesTheCleaverWhereverItIsDrawn) {
    ASSERT_TRUE(Enter(CHAPTER1_GAME2_INDEX, G2::ROUND_TWO, G1::EXIT_GALLEY, MENU_CHAPTER1_GAME2, CART_CHAPTER1_GAME2));
    const std::vector<POINT> door = WhereDrawn(MENU_CHAPTER1_GAME2, G2::DOOR_CLOSED);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME2, G2::CLEAVER, ITEM_CHAPTER1_CLEAVER)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(door, MENU_CHAPTER1_GAME2, G2::DOOR_HOTSPOT, "the closed door"));
    ASSERT_TRUE(UseAt(door));
    ASSERT_TRUE(Await([&] { return Progress(CHAPTER1_GAME2_INDEX) == G2::ROUND_TWO_DOOR_OPEN; }, 300, "the door open"));
    End();
}

TEST_F(ItemTargetsWhereDrawn, TheHoldsLanternFuseAndChestTakeTheirItemsWhereverTheyAreDrawn) {
    ASSERT_TRUE(
        Enter(CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3, CART_CHAPTER1_GAME3));
    const std::vector<POINT> lantern = WhereDrawn(MENU_CHAPTER1_GAME3, G3::LANTERN);
    const std::vector<POINT> fuse = WhereDrawn(MENU_CHAPTER1_GAME3, G3::FUSE);
    const std::vector<POINT> chest = WhereDrawn(MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME3, G3::MATCH, ITEM_CHAPTER1_MATCH)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(lantern, MENU_CHAPTER1_GAME3, G3::LANTERN_HOTSPOT, "the lantern"));
    ASSERT_TRUE(UseAt(lantern));
    // Lit, the match stays in hand for the fuse.
    EXPECT_TRUE(TakesTheItemAt(fuse, MENU_CHAPTER1_GAME3, G3::FUSE_HOTSPOT, "the fuse"));
    ASSERT_TRUE(UseAt(fuse));
    ASSERT_TRUE(Await([&] { return Progress(CHAPTER1_GAME3_INDEX) >= G3::MARK_FUSE; }, 300, "the fuse lit"));

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME3, G3::KEYS, ITEM_CHAPTER1_KEYS)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(chest, MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED, "the chest"));
    ASSERT_TRUE(UseAt(chest));
    ASSERT_TRUE(
        Await([&] { return Progress(CHAPTER1_GAME3_INDEX) == G3::MARK_PHASE_ONE + G3::MARK_FUSE + G3::MARK_CHEST; },
              300, "the chest open"));
    End();
}

// The dynamite's look and the fuse overlap; where they do, one mark serves both only as long as it
// reads what the look's hover calls the thing. Named otherwise, the look (nothing held) and the fuse
// (the lit match held) are each found under the other's mark there.
TEST_F(ItemTargetsWhereDrawn, TheDynamiteAndItsFuseShareTheirMarkOnlyWhereItNamesTheLook) {
    ASSERT_TRUE(RewriteArchive("data/pak/text.pak", [](twtools::SampleFile& file) {
        for (twtools::SampleKey& key : file.keys)
            if (key.key == "location_hint4445") key.value = "Explosive";
    }));
    ASSERT_TRUE(
        Enter(CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3, CART_CHAPTER1_GAME3));
    MovedOffItsPicture(MENU_CHAPTER1_GAME3, G3::DYNAMITE_HOTSPOT);
    MovedOffItsPicture(MENU_CHAPTER1_GAME3, G3::FUSE_HOTSPOT);
    const std::vector<POINT> lantern = WhereDrawn(MENU_CHAPTER1_GAME3, G3::LANTERN);
    const std::vector<POINT> fuse = WhereDrawn(MENU_CHAPTER1_GAME3, G3::FUSE);
    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME3, G3::MATCH, ITEM_CHAPTER1_MATCH)) << LastEvents();
    ASSERT_TRUE(UseAt(lantern));
    ASSERT_TRUE(UseAt(fuse));
    ASSERT_TRUE(Await([&] { return Progress(CHAPTER1_GAME3_INDEX) >= G3::MARK_FUSE; }, 300, "the fuse lit"));
    End();
}

TEST_F(ItemTargetsWhereDrawn, TheCabinsDoorMechanismAndChestLockTakeTheirItemsWhereverTheyAreDrawn) {
    ASSERT_TRUE(Enter(CHAPTER1_GAME4_INDEX, -1, G1::EXIT_CABIN_DOOR, MENU_CHAPTER1_GAME4, CART_CHAPTER1_GAME4));
    const std::vector<POINT> mechanism = WhereDrawn(MENU_CHAPTER1_GAME4, G4::MECHANISM_PLATE);
    const std::vector<POINT> lock = WhereDrawn(MENU_CHAPTER1_GAME4, G4::LOCK_CLOSED);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME4, G4::HANDLE, ITEM_CHAPTER1_DOOR_HANDLE)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(mechanism, MENU_CHAPTER1_GAME4, G4::MECHANISM, "the door mechanism"));
    ASSERT_TRUE(UseAt(mechanism));
    ASSERT_TRUE(
        Await([&] { return (Progress(CHAPTER1_GAME4_INDEX) & G4::BIT_DOOR_OPEN) != 0; }, 300, "the handle fitted"));

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME4, G4::KEY, ITEM_CHAPTER1_GOLDEN_KEY)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(lock, MENU_CHAPTER1_GAME4, G4::LOCK, "the chest lock"));
    ASSERT_TRUE(UseAt(lock));
    ASSERT_TRUE(Await([&] { return (Progress(CHAPTER1_GAME4_INDEX) & G4::BIT_LOCK_OPEN) != 0; }, 300, "the lock open"));
    End();
}

}  // namespace

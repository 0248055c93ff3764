#pragma once
// Chapter 3 played on the sample data set: the fixture its play-throughs share (the chapter's scenes,
// menus and the records a returning player brings), with the puzzles solved by their moves.
#include <algorithm>
#include <vector>

#include "engine/core/screenCoords.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game1.h"
#include "game/chapter3/cChapter3Game2.h"
#include "game/chapter3/cChapter3Game3.h"
#include "game/chapter3/cChapter3Game4.h"
#include "game/chapter3/cChapter3Game5.h"
#include "game/chapter3/cChapter3Game6.h"
#include "game/chapter3/cChapter3ISS.h"
#include "game/play/PlayIds.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"

namespace chapter3play {

using namespace playthrough;

using Garden = cChapter3Game1;
using Pouring = cChapter3Game2;
using Barn = cChapter3Game3;
using Lines = cChapter3Game4;
using Spots = cChapter3Game5;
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

// The pouring puzzle's moves: the jug poured from and the one poured into, from 8/0/0 to two jugs of 4.
struct Pour {
    int from, to;
};
constexpr Pour kPours[] = {{0, 1}, {1, 2}, {2, 0}, {1, 2}, {0, 1}, {1, 2}, {2, 0}};

// The turns that solve each level of the sample grid: the cells clicked, in order.
const std::vector<int> kTurns[Lines::LEVELS] = {
    {64, 74, 55, 55, 55}, {34, 34, 34, 53, 53, 53}, {64, 65, 65}, {64, 64, 63, 63, 63, 65}, {55, 56, 56}};

class Chapter3PlayThrough : public ChapterPlayThrough {
protected:
    Chapter3PlayThrough() : ChapterPlayThrough(CHAPTER3_INDEX, CART_CHAPTER3) {}

    ::testing::AssertionResult SolvePuzzle(const Step& step) override {
        if (step.menu == kGoat) return MilkTheGoat();
        if (step.menu == kClock) return TurnTheClockKey();
        if (step.scene == CART_CHAPTER3_GAME2) return SolveThePouring();
        if (step.scene == CART_CHAPTER3_GAME4) return SolveTheLines();
        return ChapterPlayThrough::SolvePuzzle(step);
    }

    // The key in hand, the clock's key hole clicked once it takes the key; first the player looks the
    // close-up over with the key held beside the hole.
    ::testing::AssertionResult TurnTheClockKey() {
        if (auto r = Await([&] { return Offered(kClock, Cuckoo::KEYHOLE_TARGET); }, 1500, "the key hole"); !r) return r;
        const iGUIComponent* hole = Find(kClock, Cuckoo::KEYHOLE_TARGET);
        POINT at;
        if (auto r = PixelOf(kClock, Cuckoo::KEYHOLE_TARGET, &at); !r) return r;
        const D3DXVECTOR2 corner = WorldToPixel(hole->GetPosition().x, hole->GetPosition().y);
        const D3DXVECTOR2 far = WorldToPixel(hole->GetPosition().x + hole->GetSize().x, hole->GetPosition().y);
        if (auto r = LookBeside(at, static_cast<int>(far.x - corner.x)); !r) return r;
        return ClickOffered(kClock, Cuckoo::KEYHOLE_TARGET, 300, "the key hole");
    }
    // With an item held: the pointer, the item with it, left of a place `width` pixels wide whose
    // middle lies at `at`, the place in full view; the click areas as the player sees them there.
    ::testing::AssertionResult LookBeside(const POINT& at, int width) {
        PointAt(at.x - width - kHeldItemReach, at.y);
        if (auto r = Settle(30); !r) return r;
        LookAtClickAreas();
        return ::testing::AssertionSuccess();
    }
    // Past the pointer, how far a held item's picture reaches.
    static constexpr int kHeldItemReach = 48;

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
    ::testing::AssertionResult ReturningPlayerAtTheGarden(unsigned seed = 1) {
        if (auto r = ReturningPlayerPlays(seed); !r) return r;
        return WaitUntil([&] { return IsMenuShown(kGarden); }, 600, "garden");
    }
};

}  // namespace chapter3play

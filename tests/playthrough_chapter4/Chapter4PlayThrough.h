#pragma once
// Chapter 4 played on the sample data set: the fixture its play-throughs share (the chapter's scenes,
// menus and the records a returning player brings), with the puzzles solved by their moves.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game1.h"
#include "game/chapter4/cChapter4Game3.h"
#include "game/chapter4/cChapter4Game4.h"
#include "game/chapter4/cChapter4Game5.h"
#include "game/chapter4/cChapter4Game6.h"
#include "game/chapter4/cChapter4ISS.h"
#include "game/play/PlayIds.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"

namespace chapter4play {

using namespace playthrough;

using Jungle = cChapter4Game1;
using Graveyard = cChapter4Game3;
using Cage = cChapter4Game4;
using Bones = cChapter4Game5;
using Flute = cChapter4Game6;
using SecondHub = cChapter4ISS;

constexpr int kJungle = MENU_CHAPTER4_GAME1;
constexpr int kSpots = MENU_CHAPTER4_GAME2;
constexpr int kGraveyard = MENU_CHAPTER4_GAME3;
constexpr int kCage = MENU_CHAPTER4_GAME4;
constexpr int kBones = MENU_CHAPTER4_GAME5;
constexpr int kFlute = MENU_CHAPTER4_GAME6;
constexpr int kSecondHub = MENU_CHAPTER4_ISS;
constexpr int kCloseUpBack = cHiddenObjectCartridge::CLOSEUP_CLOSE_BUTTON;
// The sickle's inventory item: the catalogue's, under its hotspot's id.
constexpr int kSickleItem = Cage::SICKLE;

// Each sample task's bones to take away (bones in reading order: the top line 0-2, its verticals
// 3-6, ... the bottom line 21-23).
inline const std::vector<int> kTaken[Bones::VARIANTS] = {{4, 5, 7, 9, 14, 16},
                                                         {0, 1, 3, 4, 11, 13},
                                                         {0, 3, 5, 9, 14, 18, 20, 23},
                                                         {0, 1, 3, 4, 7, 10, 12, 15},
                                                         {4, 5, 7, 9, 14, 16, 18, 19},
                                                         {0, 3, 5, 8, 22},
                                                         {0, 1, 3, 4, 7, 10, 12, 15, 16, 19},
                                                         {0, 1, 3, 4, 11, 13, 14, 15, 18},
                                                         {0, 1, 3, 4, 11, 13, 14},
                                                         {0, 1, 3, 4, 7, 10, 12}};

// Each melody's listening area (a hotspot of the layer shown for it) and the holes that play it back,
// numbered from the left.
struct Melody {
    int listen;
    std::vector<int> holes;
};
inline const Melody kMelodies[Flute::MELODIES] = {{700, {2, 2}},
                                                  {701, {0, 3, 6}},
                                                  {702, {0, 1, 5, 6}},
                                                  {704, {1, 1, 2, 1, 5, 4}},
                                                  {706, {1, 0, 2, 1, 3, 2, 6}},
                                                  {707, {0, 5, 0, 4, 0, 1, 2, 3, 2, 6}},
                                                  {708, {1, 4, 6, 5, 4, 6, 4, 5, 4, 3, 4, 1}}};

class Chapter4PlayThrough : public ChapterPlayThrough {
protected:
    Chapter4PlayThrough() : ChapterPlayThrough(CHAPTER4_INDEX, CART_CHAPTER4) {}

    ::testing::AssertionResult SolvePuzzle(const Step& step) override {
        if (step.scene == CART_CHAPTER4_ISS) return CollectTheTen<SecondHub>(CART_CHAPTER4_ISS, kSecondHub);
        if (step.menu == MENU_GRAVE_CLOSEUP) return BringTheStonesHome();
        if (step.scene == CART_CHAPTER4_GAME5) return TakeTheBones();
        if (step.scene == CART_CHAPTER4_GAME6) return PlayTheMelodies();
        return ChapterPlayThrough::SolvePuzzle(step);
    }

    // Two stones clicked, the one on the lowest wrong slot and the one lying on its home, each
    // exchange awaited to its end, until every stone lies home.
    ::testing::AssertionResult BringTheStonesHome() {
        auto* graveyard = SceneAs<Graveyard>(CART_CHAPTER4_GAME3);
        if (!graveyard) return ::testing::AssertionFailure() << "no graveyard";
        for (int guard = 0; guard < 2 * Graveyard::STONES; ++guard) {
            int wrong = -1;
            for (int k = 0; k < Graveyard::STONES && wrong < 0; ++k)
                if (graveyard->Stone(k).slot != k) wrong = k;
            if (wrong < 0) return ::testing::AssertionSuccess();
            int other = -1;
            for (int k = 0; k < Graveyard::STONES; ++k)
                if (graveyard->Stone(k).slot == wrong) other = k;
            const int from = static_cast<int>(twtest::g_recorded.size());
            for (int k : {wrong, other}) {
                if (auto r = ClickOffered(MENU_GRAVE_CLOSEUP, Graveyard::FIRST_STONE + k, 300, "a stone"); !r)
                    return r << " (stone " << k << ")";
                if (auto r = Frames(15); !r) return r;
            }
            if (auto r = AwaitEvent(EV_STONE_MOVED, from, 300); !r)
                return r << " (" << wrong << " and " << other << ")";
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionFailure() << "the stones stayed away from home";
    }

    // The drawn task's bones clicked away, each once the one before has faded.
    ::testing::AssertionResult TakeTheBones() {
        auto* bones = SceneAs<Bones>(CART_CHAPTER4_GAME5);
        if (!bones) return ::testing::AssertionFailure() << "no bone squares";
        const int task = bones->GetVariant();
        if (task < 0 || task >= Bones::VARIANTS) return ::testing::AssertionFailure() << "task " << task;
        const int from = static_cast<int>(twtest::g_recorded.size());
        for (int bone : kTaken[task]) {
            if (auto r = ClickOffered(kBones, Bones::BONE_FIRST + bone, 300, "a bone"); !r)
                return r << " (bone " << bone << ")";
            if (auto r = Await([&] { return !bones->IsBonePresent(bone); }, 100, "the bone taken"); !r)
                return r << " (bone " << bone << ")";
            if (auto r = Frames(30); !r) return r;
        }
        // The shake, the fall and the closing dialog, whose tip is closed by its button.
        return AwaitEvent(EV_BONES_CLOSING_DIALOG, from, 600);
    }

    // Each melody: its listening area clicked, the melody heard to its end, the holes played back a
    // flash apart; the next melody once its spot has lit.
    ::testing::AssertionResult PlayTheMelodies() {
        auto* flute = SceneAs<Flute>(CART_CHAPTER4_GAME6);
        if (!flute) return ::testing::AssertionFailure() << "no flute";
        for (int m = flute->GetCompletedMelodies(); m < Flute::MELODIES; ++m) {
            const Melody& melody = kMelodies[m];
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = ClickOffered(kFlute, melody.listen, 900, "the listening area"); !r)
                return r << " (melody " << m << ")";
            if (auto r = AwaitEvent(EV_FLUTE_MELODY_PLAYED, from, 1200); !r) return r << " (melody " << m << ")";
            if (auto r = Frames(20); !r) return r;
            for (int hole : melody.holes) {
                if (auto r = ClickOffered(kFlute, Flute::HOLE_FIRST + hole, 300, "a hole"); !r)
                    return r << " (melody " << m << ", hole " << hole << ")";
                if (auto r = Frames(35); !r) return r;
            }
            if (auto r = Await([&] { return flute->GetCompletedMelodies() > m; }, 300, "the melody counted"); !r)
                return r << " (melody " << m << ", played " << flute->GetPlayedNotes().size() << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // A player of an earlier run who has finished chapters 1 to 3 (every game, their boats, stories and
    // tutorial pages) and, of chapter 4, completed the given games with the records their play leaves,
    // their boat stages built. `storySeen`: chapter 4's story is not told again. `locksRunOut`: the
    // puzzles' skip locks have run out.
    void WritePlayer(const std::vector<int>& completed, bool storySeen, bool locksRunOut = false) {
        WriteChapterPlayer(completed, kLeft, storySeen, locksRunOut, {CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX});
    }
    // What each game's play leaves in its record's sprogress.
    static constexpr std::array<int, 6> kLeft = {Jungle::FLAG_OBJECTS,
                                                 0,
                                                 Graveyard::FLAG_OBJECTS | Graveyard::FLAG_STONES,
                                                 Cage::FLAG_KEYS_DONE | Cage::FLAG_DOOR_CUT,
                                                 0,
                                                 0};

    // That player from the splash to the jungle (its hub once it is completed), the run's random
    // numbers from the seed on.
    ::testing::AssertionResult ReturningPlayerAtTheJungle(unsigned seed = 1) {
        if (auto r = ReturningPlayerPlays(seed); !r) return r;
        return WaitUntil([&] { return IsMenuShown(kJungle); }, 600, "jungle");
    }
};

}  // namespace chapter4play

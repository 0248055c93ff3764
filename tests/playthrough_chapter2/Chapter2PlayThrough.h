#pragma once
// Chapter 2 played on the sample data set: the fixture its play-throughs share (the chapter's scenes,
// menus and the records a returning player brings), with the puzzles solved by their moves.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/framework/framework.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game1.h"
#include "game/chapter2/cChapter2Game2.h"
#include "game/chapter2/cChapter2Game3.h"
#include "game/chapter2/cChapter2Game4.h"
#include "game/chapter2/cChapter2Game5.h"
#include "game/chapter2/cChapter2Game6.h"
#include "game/chapter2/cChapter2ISS.h"
#include "game/play/PlayIds.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"

namespace chapter2play {

using namespace playthrough;

using Beach = cChapter2Game1;
using Opossum = cChapter2Game2;
using FourDisk = cChapter2Game3;
using Trap = cChapter2Game4;
using BirdSong = cChapter2Game5;
using Excavation = cChapter2Game6;
using DoorHub = cChapter2ISS;

constexpr int kBeach = MENU_CHAPTER2_GAME1;
constexpr int kClearing = MENU_CHAPTER2_GAME2;
constexpr int kDoor = MENU_CHAPTER2_GAME3;
constexpr int kCave = MENU_CHAPTER2_GAME4;
constexpr int kBirds = MENU_CHAPTER2_GAME5;
constexpr int kSite = MENU_CHAPTER2_GAME6;
constexpr int kDoorHub = MENU_CHAPTER2_ISS;

class Chapter2PlayThrough : public ChapterPlayThrough {
protected:
    Chapter2PlayThrough() : ChapterPlayThrough(CHAPTER2_INDEX, CART_CHAPTER2) {}

    ::testing::AssertionResult SolvePuzzle(const Step& step) override {
        if (step.scene == CART_CHAPTER2_GAME3) return SolveTheFourDisks();
        if (step.scene == CART_CHAPTER2_GAME5) return SolveTheBirdSong();
        return ChapterPlayThrough::SolvePuzzle(step);
    }

    // A socket's hotspot turns with its disk about the door's pivot: the player clicks where it
    // stands now.
    ::testing::AssertionResult ClickSocket(int socket) {
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(kDoor);
        iGUIComponent* hotspot = menu ? menu->GetComponent(socket) : nullptr;
        if (!hotspot) return ::testing::AssertionFailure() << "no socket " << socket;
        D3DXVECTOR2 at = hotspot->GetCenter();
        hotspot->RotatePoint(&at.x, &at.y, false);
        if (!hotspot->HitTest(at.x, at.y)) return ::testing::AssertionFailure() << "socket " << socket << " missed";
        return ClickAtWorld(at);
    }
    // The pegs as the sample door wants them: +4 into the left socket of the middle, -3 into the
    // right one, the -2 taken out of the middle socket and put into the far left one.
    ::testing::AssertionResult SolveTheFourDisks() {
        FourDisk* door = SceneAs<FourDisk>(CART_CHAPTER2_GAME3);
        if (!door) return ::testing::AssertionFailure() << "no four-disk door";
        const PegMove kMoves[] = {{103, 200}, {102, 201}, {-1, 203}, {101, 202}};
        if (auto r = MovePegs(*door, kMoves); !r) return r;
        return Await([&] { return door->IsSolving(); }, 600, "the door solved");
    }
    struct PegMove {
        int peg;     // the peg lifted from its place, or -1: the socket's peg taken out
        int socket;
    };
    // Each move once the door stands still, until the peg is in its socket (or the door is solved).
    ::testing::AssertionResult MovePegs(FourDisk& door, std::span<const PegMove> moves) {
        auto still = [&] {
            cGUIMenu* menu = cGUIManager::Instance()->GetMenu(kDoor);
            return !door.GetHeldPeg() && door.GetTurn().stepsLeft == 0 && menu && menu->IsEnabled();
        };
        for (const PegMove& move : moves) {
            if (auto r = Await(still, 600, "the door still"); !r) return r;
            if (auto r = Frames(20); !r) return r;
            if (move.peg >= 0) {
                if (auto r = ClickOffered(kDoor, move.peg, 600, "peg"); !r) return r;
                if (auto r = Await([&] { return door.GetHeldPeg() != nullptr; }, 100, "peg lifted"); !r) return r;
                if (auto r = Frames(30); !r) return r;
            }
            if (auto r = ClickSocket(move.socket); !r) return r;
            const int k = move.socket - FourDisk::SOCKET_FIRST;
            const int expected = move.peg;
            if (auto r = Await([&] { return door.PegInSocket(k) == expected || door.IsSolving(); }, 300,
                               "socket " + std::to_string(move.socket));
                !r)
                return r << " (holds " << door.PegInSocket(k) << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // Every bird still there sung with the one that sings its song; the pair flies to the HUD.
    ::testing::AssertionResult SolveTheBirdSong() {
        BirdSong* birds = SceneAs<BirdSong>(CART_CHAPTER2_GAME5);
        if (!birds) return ::testing::AssertionFailure() << "no bird-song scene";
        for (int i = 0; i < BirdSong::BIRDS; ++i) {
            const BirdSong::BirdRecord& a = birds->GetBird(i);
            if (!a.present) continue;
            int partner = -1;
            for (int j = i + 1; j < BirdSong::BIRDS && partner < 0; ++j)
                if (birds->GetBird(j).present && birds->GetBird(j).song == a.song) partner = j;
            if (partner < 0) return ::testing::AssertionFailure() << "bird " << i << " sings alone";
            const BirdSong::BirdRecord& b = birds->GetBird(partner);
            if (auto r = ClickOffered(kBirds, BirdSong::FIRST_BIRD + i, 600, "bird"); !r) return r;
            if (auto r = Await([&] { return birds->GetFirst() == &a; }, 200, "bird selected"); !r) return r;
            if (auto r = Frames(20); !r) return r;
            if (auto r = ClickOffered(kBirds, BirdSong::FIRST_BIRD + partner, 600, "partner"); !r) return r;
            if (auto r = Await([&] { return !a.present && !b.present && birds->GetFlightsPending() == 0; }, 1500,
                               "the pair flown");
                !r)
                return r << " (birds " << i << ", " << partner << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // A player of an earlier run who has finished chapter 1 (every game, its boat, its story and
    // tutorial pages) and, of chapter 2, completed the given games with the records their play
    // leaves, their boat stages built. `storySeen`: chapter 2's story is not told again.
    // `locksRunOut`: the puzzles' skip locks have run out.
    // What each game's play leaves in its record's sprogress.
    static constexpr int kLeft[] = {Beach::FLAG_OBJECTS | Beach::FLAG_ROPE | Beach::FLAG_HOOK | Beach::FLAG_WORM,
                                    Opossum::PHASE_ONE_DONE | Opossum::LEFT_PLUGGED,
                                    0,
                                    Trap::FLAG_PHASE_TWO | Trap::FLAG_TRAP_SPRUNG | Trap::FLAG_STONE_ON_BUTTON |
                                        Trap::FLAG_GATE_REOPENED | Trap::FLAG_SOCKET1_FILLED | Trap::FLAG_SOCKET2_FILLED |
                                        Trap::FLAG_SOCKET2_SECOND_SKULL,
                                    0,
                                    Excavation::FLAG_PHASE_TWO | Excavation::FLAG_EGG_FOUND};
    void WritePlayer(const std::vector<int>& completed, bool storySeen, bool locksRunOut = false) {
        WriteChapterPlayer(completed, kLeft, storySeen, locksRunOut, {CHAPTER2_GAME3_INDEX, CHAPTER2_GAME5_INDEX});
    }
    // That player from the splash to the beach (its hub once it is completed).
    ::testing::AssertionResult ReturningPlayerAtTheBeach() {
        if (auto r = ReturningPlayerPlays(); !r) return r;
        return WaitUntil([&] { return IsMenuShown(kBeach); }, 600, "beach");
    }

};

}  // namespace chapter2play

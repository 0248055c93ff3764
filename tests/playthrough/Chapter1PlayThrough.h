#pragma once
// Chapter 1 played on the sample data set as a player plays it, its puzzles solved from what the
// screen shows. The answers come from the labels and marks the frame draws (PictureText.h), never
// from the game's tables: the word lock spells the word its pieces show, taking for each letter a
// tile whose name starts with it (the task's rule) and dropping it into the slot marked under the
// letter; the jigsaw reads its board's cell marks and each pile's top piece from the pictures the
// frame draws (the board is drawn scaled, the pieces turned), turns the piece upright and drops it on
// the cell of its name. A puzzle whose answer changed under the same pictures is left unsolved.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter1/cChapter1Game2.h"
#include "game/chapter1/cChapter1Game3.h"
#include "game/chapter1/cChapter1Game4.h"
#include "game/chapter1/cChapter1Game5.h"
#include "game/chapter1/cChapter1Game6.h"
#include "game/chapter1/cChapter1ISS.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"

namespace playthrough {

// Where something is seen on the screen, in back-buffer pixels, and what it reads.
struct Seen {
    std::string text;
    int x = 0;
    int y = 0;
    int quarterTurns = 0;  // the quarter turns it is drawn in
};

// "A1" to "E5": a jigsaw cell's name, its row (A at the top) and column.
inline bool IsCellName(const std::string& text) {
    return text.size() == 2 && text[0] >= 'A' && text[0] <= 'E' && text[1] >= '1' && text[1] <= '5';
}
// A word lock tile's name: lower-case words.
inline bool IsTileName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::islower(c) || c == ' '; });
}

using G1 = cChapter1Game1;
using G2 = cChapter1Game2;
using G3 = cChapter1Game3;
using G4 = cChapter1Game4;
using Lock = cChapter1Game5;
using Jigsaw = cChapter1Game6;
using ISS = cChapter1ISS;

class Chapter1PlayThrough : public ChapterPlayThrough {
protected:
    Chapter1PlayThrough() : ChapterPlayThrough(CHAPTER1_INDEX, CART_CHAPTER1) {}

    ::testing::AssertionResult SolvePuzzle(const Step& step) override {
        if (step.scene == CART_CHAPTER1_GAME5) return SolveTheWordLock();
        if (step.scene == CART_CHAPTER1_GAME6) return SolveTheJigsaw();
        return ChapterPlayThrough::SolvePuzzle(step);
    }

    // The scenes take the screen right of the HUD's panel (their menus' input bounds), below the
    // scene's name along the top.
    static constexpr float kSceneLeft = -0.485f;
    static constexpr int kTopSign = 32;
    static int SceneLeftPixel() { return static_cast<int>(std::lround(WorldToPixel(kSceneLeft, 0.0f).x)); }

    // The pointer rests over the HUD's panel, where the cursor hides nothing of the scene.
    ::testing::AssertionResult PointerAside() {
        PointAt(SceneLeftPixel() / 2, 380);
        return Frames(2);
    }

    // Frames until the scene's menu takes clicks: shown on top, enabled, the mouse let in.
    ::testing::AssertionResult AwaitInput(int menu) {
        return Await(
            [&] {
                cGUIManager* gui = cGUIManager::InstanceIfExists();
                cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
                return m && m->IsEnabled() && gui->IsMenuActive(menu) && !MouseShut();
            },
            600, "the scene taking clicks");
    }

    // ---- the word lock ----

    // For every letter the lock shows (a capital on a piece; the one in brackets is in place), a tile
    // whose name starts with it, clicked and dropped into the slot marked under the letter; then the
    // compass behind the opened door, clicked. Fails when the door stays shut.
    ::testing::AssertionResult SolveTheWordLock() {
        if (auto r = Settle(100); !r) return r;
        if (auto r = AwaitInput(MENU_CHAPTER1_GAME5); !r) return r;
        if (auto r = PointerAside(); !r) return r;
        const twtest::PictureText seen = ReadScreen();
        std::vector<const twtest::TextLabel*> letters;
        for (const twtest::TextLabel& label : seen.labels)
            if (label.text.size() == 1 && std::isupper(static_cast<unsigned char>(label.text[0])))
                letters.push_back(&label);
        std::sort(letters.begin(), letters.end(), [](auto* a, auto* b) { return a->box.x < b->box.x; });
        if (letters.size() < 7)
            return ::testing::AssertionFailure() << "the lock shows " << letters.size() << " letters:\n" << seen.Describe();
        const int lockTop = letters.front()->box.y;
        std::vector<const twtest::TextLabel*> tiles;
        for (const twtest::TextLabel& label : seen.labels)
            if (IsTileName(label.text) && label.box.x >= SceneLeftPixel() && label.box.y > kTopSign &&
                label.box.Bottom() < lockTop)
                tiles.push_back(&label);
        std::vector<const twtest::PictureMark*> slots;
        for (const twtest::PictureMark& mark : seen.marks)
            if (mark.label == "slot") slots.push_back(&mark);
        for (const twtest::TextLabel* letter : letters) {
            const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter->text[0])));
            auto tile = std::find_if(tiles.begin(), tiles.end(), [&](auto* t) { return t->text[0] == wanted; });
            if (tile == tiles.end())
                return ::testing::AssertionFailure() << "no tile left for the letter " << letter->text << ":\n"
                                                     << seen.Describe();
            const twtest::PictureMark* slot = nullptr;
            for (const twtest::PictureMark* m : slots)
                if (m->box.y > letter->box.Bottom() &&
                    (!slot || std::abs(m->box.CentreX() - letter->box.CentreX()) <
                                  std::abs(slot->box.CentreX() - letter->box.CentreX())))
                    slot = m;
            if (!slot)
                return ::testing::AssertionFailure() << "no slot under the letter " << letter->text << ":\n"
                                                     << seen.Describe();
            if (auto r = ClickAt((*tile)->box.CentreX(), (*tile)->box.CentreY()); !r) return r;
            if (auto r = Frames(45); !r) return r;
            if (auto r = ClickAt(slot->box.CentreX(), slot->box.CentreY()); !r) return r;
            if (auto r = Frames(80); !r) return r;
            tiles.erase(tile);
        }
        // The door opens behind the rising letters.
        twtest::PictureText opened;
        for (int wait = 0; wait < 12 && !opened.Find("compass"); ++wait) {
            if (auto r = Frames(50); !r) return r;
            if (auto r = PointerAside(); !r) return r;
            opened = ReadScreen();
        }
        const twtest::TextLabel* compass = opened.Find("compass");
        if (!compass) return ::testing::AssertionFailure() << "the lock stays shut; the screen shows:\n" << opened.Describe();
        return ClickAt(compass->box.CentreX(), compass->box.CentreY());
    }

    // ---- the jigsaw ----

    // The board's cell marks where the frame draws them (the board is drawn scaled: read from the
    // picture the frame shows), by name.
    std::map<std::string, Seen> CellMarks() {
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::map<std::string, Seen> cells;
        for (const twtest::ShownPicture& shown : twtest::ReadShownPictures(frame)) {
            std::map<std::string, Seen> here;
            for (const twtest::PictureMark& mark : shown.text.marks)
                if (IsCellName(mark.label)) {
                    const twtest::PixelBox box = shown.OnScreen(mark.box);
                    here[mark.label] = Seen{mark.label, box.CentreX(), box.CentreY()};
                }
            if (here.size() > cells.size()) cells = here;
        }
        return cells;
    }
    // The pieces the frame shows below the board on top of whatever lies under them (each pile's
    // top piece), read from the pictures it draws (a turned picture's label does not read from the
    // pixels), with the quarter turns it is drawn in.
    std::vector<Seen> LoosePieces(int top) {
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<Seen> pieces;
        for (const twtest::ShownPicture& shown : twtest::ReadShownPictures(frame)) {
            const int x = shown.screen.CentreX(), y = shown.screen.CentreY();
            const D3DXVECTOR2 centre = PixelToWorld(static_cast<float>(x), static_cast<float>(y));
            if (y < top || frame.At(centre).entry != shown.entry) continue;
            const D3DXMATRIX* turn = frame.Entry(shown.entry).rotation;
            const double angle = turn ? std::atan2(turn->_12, turn->_11) : 0.0;
            const int quarters = static_cast<int>(std::lround(angle / (M_PI / 2))) & 3;
            for (const twtest::TextLabel& label : shown.text.labels)
                if (IsCellName(label.text)) pieces.push_back(Seen{label.text, x, y, quarters});
        }
        return pieces;
    }
    // A right click turns a carried piece a quarter turn on: an upright piece is drawn unturned.
    static int RightClicksToUpright(int quarterTurns) { return (4 - quarterTurns) % 4; }

    // Each pile's top piece, read, taken, turned upright and dropped on the cell of its name, until
    // the piles are empty. Fails when a dropped piece does not lock.
    ::testing::AssertionResult SolveTheJigsaw() {
        Jigsaw* jigsaw = SceneAs<Jigsaw>(CART_CHAPTER1_GAME6);
        if (!jigsaw) return ::testing::AssertionFailure() << "no jigsaw";
        if (auto r = Settle(100); !r) return r;
        if (auto r = AwaitInput(MENU_CHAPTER1_GAME6); !r) return r;
        auto placed = [&] {
            int count = 0;
            for (int n = 0; n < Jigsaw::PIECES; ++n) count += jigsaw->IsPiecePlaced(n);
            return count;
        };
        for (int guard = 0; guard <= Jigsaw::PIECES; ++guard) {
            if (auto r = PointerAside(); !r) return r;
            const std::map<std::string, Seen> cells = CellMarks();
            if (cells.size() != static_cast<size_t>(Jigsaw::PIECES))
                return ::testing::AssertionFailure() << "the board shows " << cells.size() << " cell marks";
            int bottom = 0;
            for (const auto& [name, cell] : cells) bottom = std::max(bottom, cell.y);
            const std::vector<Seen> loose = LoosePieces(bottom + 40);
            if (loose.empty()) return ::testing::AssertionSuccess();
            const Seen& piece = loose.front();
            const Seen& cell = cells.at(piece.text);
            const int before = placed();
            if (auto r = ClickAt(piece.x, piece.y); !r) return r;
            if (auto r = Frames(30); !r) return r;
            for (int turn = 0; turn < RightClicksToUpright(piece.quarterTurns); ++turn) {
                if (auto r = RightClickAt(piece.x, piece.y); !r) return r;
                if (auto r = Frames(40); !r) return r;
            }
            if (auto r = ClickAt(cell.x, cell.y); !r) return r;
            if (auto r = Await([&] { return placed() > before; }, 150, "the piece locked"); !r)
                return r << " (" << piece.text << ", read in " << piece.quarterTurns << " quarter turns)";
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionFailure() << "pieces stayed on the piles";
    }

    // ---- players ----

    // A player of an earlier run who has played chapter 1 in its order up to `next` (a game index):
    // every game before it completed with the record its play leaves, their boat stages built, the
    // story and every tutorial page seen. `locksRunOut`: the puzzles' skip locks have run out; `word`:
    // the word lock's code word, when chosen.
    void WritePlayerBefore(int next, bool locksRunOut = false, int word = -1) {
        const int kLeft[] = {G1::BIT_PHASE_TWO | G1::BIT_BOOK_READ | G1::BIT_STICK_IN_CANNON | G1::BIT_GULL_FED,
                             G2::ROUND_TWO_DOOR_OPEN, G3::MARK_PHASE_ONE + G3::MARK_CHEST + G3::MARK_FUSE,
                             G4::BIT_DOOR_OPEN | G4::BIT_LOCK_OPEN, Lock::SOLVED_BIT};
        std::vector<int> completed;
        for (int game = CHAPTER1_GAME1_INDEX; game < next; ++game) completed.push_back(game);
        WriteChapterPlayer(completed, kLeft, true, locksRunOut, {CHAPTER1_GAME5_INDEX, CHAPTER1_GAME6_INDEX});
        if (word >= 0)
            EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME5_INDEX).sprogress = 1 << word; });
    }
    // That player from the splash to the deck's hub.
    ::testing::AssertionResult ReturningPlayerAtTheDeckHub() {
        if (auto r = ReturningPlayerPlays(); !r) return r;
        return WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck");
    }
    // Exactly the games up to `last` completed.
    static void ExpectCompletedUpTo(int last) {
        for (int game = CHAPTER1_GAME1_INDEX; game <= CHAPTER1_GAME6_INDEX; ++game)
            EXPECT_EQ(Player()->IsGameCompleted(CHAPTER1_INDEX, game), game <= last) << "game " << game;
    }
};

}  // namespace playthrough

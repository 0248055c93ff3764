#pragma once
// Chapter 1 played on the sample data set as a player plays it, its puzzles solved from what the
// screen shows. The answers come from the labels and marks of the pictures the frame draws, where
// they show (PictureText.h, ShownPictures.h), never from the game's tables: the word lock spells the
// word its pieces show, taking for each letter a tile whose name starts with it (the task's rule)
// and dropping it into the slot marked under the letter; the jigsaw reads its board's cell marks and
// each pile's top piece with the quarter turns it is drawn in, turns the piece upright and drops it
// on the cell of its name. A puzzle whose answer changed under the same pictures is left unsolved.
// Item steps are checked where their targets are drawn.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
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
#include "game/hud/HudIds.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"

namespace playthrough {

// A label or a mark of a picture the frame draws, where it shows (back-buffer pixels), and the
// quarter turns the picture is drawn in.
struct Seen {
    std::string text;
    twtest::PixelBox box;
    int quarterTurns = 0;
    bool mark = false;
    bool small = false;  // written in the 3x5 font
    int X() const { return box.CentreX(); }
    int Y() const { return box.CentreY(); }
};

// "A1" to "E5": a jigsaw cell's name, its row (A at the top) and column.
inline bool IsCellName(const std::string& text) {
    return text.size() == 2 && text[0] >= 'A' && text[0] <= 'E' && text[1] >= '1' && text[1] <= '5';
}
// A word lock tile's name: lower-case words.
inline bool IsTileName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::islower(static_cast<unsigned char>(c)) || c == ' '; });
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

    // The labels and marks of the pictures the frame draws, each where its middle shows (no other
    // picture drawn over it there). Read from the pictures rather than from the pixels: pictures
    // drawn a hair off their pixels, or turned, do not always read from those.
    std::vector<Seen> SeenOnScreen() {
        if (!PointerAside()) return {};
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<Seen> seen;
        for (const twtest::ShownPicture& shown : twtest::ReadShownPictures(frame)) {
            const D3DXMATRIX* turn = frame.Entry(shown.entry).rotation;
            const double angle = turn ? std::atan2(turn->_12, turn->_11) : 0.0;
            const int quarters = static_cast<int>(std::lround(angle / (M_PI / 2))) & 3;
            auto add = [&](const std::string& text, const twtest::PixelBox& texels, bool mark, bool small) {
                // A turned picture's parts are not placed: only its middle, where its label is.
                const twtest::PixelBox box = quarters ? shown.screen : shown.OnScreen(texels);
                const D3DXVECTOR2 middle =
                    PixelToWorld(static_cast<float>(box.CentreX()), static_cast<float>(box.CentreY()));
                if (frame.At(middle).entry == shown.entry) seen.push_back(Seen{text, box, quarters, mark, small});
            };
            for (const twtest::TextLabel& label : shown.text.labels)
                if (!label.OfMark()) add(label.text, label.box, false, label.small);
            for (const twtest::PictureMark& mark : shown.text.marks) add(mark.label, mark.box, true, false);
        }
        return seen;
    }

    // ---- the word lock ----

    // A letter a lock piece shows on its plate: a capital in the large font (the small one under it
    // repeats it where a tile dropped into the slot does not reach).
    static bool IsPlateLetter(const Seen& s) {
        return !s.mark && !s.small && s.text.size() == 1 && std::isupper(static_cast<unsigned char>(s.text[0]));
    }

    // The tiles placed, then the compass behind the opened door, clicked. Fails when the door stays shut.
    ::testing::AssertionResult SolveTheWordLock() {
        if (auto r = PlaceTheWordLockTiles(); !r) return r;
        Seen compass;
        if (auto r = AwaitTheCompass(&compass); !r) return r;
        return ClickAt(compass.X(), compass.Y());
    }

    // The door opens behind the rising letters: the compass it shows. Fails when the door stays shut.
    ::testing::AssertionResult AwaitTheCompass(Seen* compass) {
        for (int wait = 0; wait < 12; ++wait) {
            if (auto r = Frames(50); !r) return r;
            for (const Seen& s : SeenOnScreen())
                if (s.text == "compass") {
                    *compass = s;
                    return ::testing::AssertionSuccess();
                }
        }
        return ::testing::AssertionFailure() << "the lock stays shut";
    }

    // For every letter the lock shows (a capital on a piece; the one in brackets is in place), a tile
    // whose name starts with it, clicked and dropped into the slot marked under the letter.
    ::testing::AssertionResult PlaceTheWordLockTiles() {
        if (auto r = Settle(100); !r) return r;
        if (auto r = AwaitInput(MENU_CHAPTER1_GAME5); !r) return r;
        const std::vector<Seen> seen = SeenOnScreen();
        std::vector<Seen> letters, tiles, slots;
        for (const Seen& s : seen)
            if (s.mark && s.text == "slot")
                slots.push_back(s);
            else if (IsPlateLetter(s))
                letters.push_back(s);
        std::sort(letters.begin(), letters.end(), [](const Seen& a, const Seen& b) { return a.box.x < b.box.x; });
        if (letters.size() < 7)
            return ::testing::AssertionFailure() << "the lock shows " << letters.size() << " letters";
        for (const Seen& s : seen)
            if (!s.mark && IsTileName(s.text) && s.box.x >= SceneLeftPixel() && s.box.y > kTopSign &&
                s.box.Bottom() < letters.front().box.y)
                tiles.push_back(s);
        for (const Seen& letter : letters) {
            const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter.text[0])));
            auto tile = std::find_if(tiles.begin(), tiles.end(), [&](const Seen& t) { return t.text[0] == wanted; });
            if (tile == tiles.end())
                return ::testing::AssertionFailure() << "no tile left for the letter " << letter.text;
            // The slot marked under the letter; where another picture's marks blur that one, the
            // place under the letter in the row the other slots stand in.
            const Seen* slot = nullptr;
            for (const Seen& m : slots)
                if (m.box.y > letter.box.Bottom() &&
                    (!slot || std::abs(m.X() - letter.X()) < std::abs(slot->X() - letter.X())))
                    slot = &m;
            if (!slot) return ::testing::AssertionFailure() << "no slot under the letter " << letter.text;
            const bool under = std::abs(slot->X() - letter.X()) <= letter.box.width;
            if (auto r = ClickAt(tile->X(), tile->Y()); !r) return r;
            if (auto r = Frames(45); !r) return r;
            if (auto r = ClickAt(under ? slot->X() : letter.X(), slot->Y()); !r) return r;
            // It flies in (up to a second across the scene) and presses in, the lock taking no clicks.
            if (auto r = Frames(120); !r) return r;
            if (auto r = AwaitInput(MENU_CHAPTER1_GAME5); !r) return r;
            tiles.erase(tile);
        }
        return ::testing::AssertionSuccess();
    }

    // ---- the jigsaw ----

    // Each pile's top piece (a piece's name shown below the board), taken, turned upright and
    // dropped on the cell its name marks on the board, until the piles are empty. Fails when a
    // dropped piece does not lock. Taps: each take and drop a press and release within one frame.
    ::testing::AssertionResult SolveTheJigsaw(bool taps = false) {
        Jigsaw* jigsaw = SceneAs<Jigsaw>(CART_CHAPTER1_GAME6);
        if (!jigsaw) return ::testing::AssertionFailure() << "no jigsaw";
        if (auto r = Settle(100); !r) return r;
        if (auto r = AwaitInput(MENU_CHAPTER1_GAME6); !r) return r;
        // The board's marks, read while no piece lies on them.
        std::map<std::string, Seen> cells;
        int below = 0;
        for (const Seen& s : SeenOnScreen())
            if (s.mark && IsCellName(s.text)) {
                cells[s.text] = s;
                below = std::max(below, s.box.Bottom());
            }
        if (cells.size() != static_cast<size_t>(Jigsaw::PIECES))
            return ::testing::AssertionFailure() << "the board shows " << cells.size() << " cell marks";
        auto placed = [&] {
            int count = 0;
            for (int n = 0; n < Jigsaw::PIECES; ++n) count += jigsaw->IsPiecePlaced(n);
            return count;
        };
        for (int guard = 0; guard <= Jigsaw::PIECES; ++guard) {
            std::vector<Seen> loose;
            for (const Seen& s : SeenOnScreen())
                if (!s.mark && IsCellName(s.text) && s.Y() > below) loose.push_back(s);
            if (loose.empty()) return ::testing::AssertionSuccess();
            const Seen& piece = loose.front();
            const Seen& cell = cells.at(piece.text);
            const int before = placed();
            const auto click = [&](int x, int y) { return taps ? TapAt(x, y) : ClickAt(x, y); };
            if (auto r = click(piece.X(), piece.Y()); !r) return r;
            if (auto r = Frames(30); !r) return r;
            for (int turn = 0; turn < RightClicksToUpright(piece.quarterTurns); ++turn) {
                if (auto r = RightClickAt(piece.X(), piece.Y()); !r) return r;
                if (auto r = Frames(40); !r) return r;
            }
            if (auto r = click(cell.X(), cell.Y()); !r) return r;
            if (auto r = Await([&] { return placed() > before; }, 150, "the piece locked"); !r)
                return r << " (" << piece.text << ", drawn in " << piece.quarterTurns << " quarter turns)";
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionFailure() << "pieces stayed on the piles";
    }
    // A right click turns a carried piece a quarter turn on: an upright piece is drawn unturned.
    static int RightClicksToUpright(int quarterTurns) { return (4 - quarterTurns) % 4; }

    // ---- item steps ----

    // Points in a grid across the box (back-buffer pixels) where the frame shows the entry on top.
    static constexpr int kAcross = 10;
    static std::vector<POINT> PointsOn(const twtest::cDrawnFrame& frame, int entry, const twtest::PixelBox& box) {
        std::vector<POINT> points;
        for (int j = 0; j < kAcross; ++j)
            for (int i = 0; i < kAcross; ++i) {
                const float x = static_cast<float>(box.x) +
                                (static_cast<float>(i) + 0.5f) * static_cast<float>(box.width) / kAcross;
                const float y = static_cast<float>(box.y) +
                                (static_cast<float>(j) + 0.5f) * static_cast<float>(box.height) / kAcross;
                if (frame.At(PixelToWorld(x, y)).entry == entry)
                    points.push_back(POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))});
            }
        return points;
    }
    // Where the frame shows the component's picture on top.
    std::vector<POINT> WhereDrawn(int menu, int component) {
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<POINT> points;
        for (int entry : frame.EntriesOf(Find(menu, component)))
            for (const POINT& p : PointsOn(frame, entry, twtest::EntryOnScreen(frame.Entry(entry)))) points.push_back(p);
        return points;
    }
    // Where the frame shows the label of the mark that reads so.
    std::vector<POINT> WhereMarked(const std::string& label) {
        twtest::cDrawnFrame frame;
        frame.Capture();
        for (const twtest::ShownPicture& shown : twtest::ReadShownPictures(frame))
            if (const twtest::PictureMark* mark = shown.text.FindMark(label))
                return PointsOn(frame, shown.entry, shown.OnScreen(mark->labelBox));
        return {};
    }
    // Each label of the component's pictures shows on top across its whole box: nothing drawn over
    // it (a panel, a neighbour) cuts it.
    ::testing::AssertionResult LabelsShowWhole(int menu, int component) {
        twtest::cDrawnFrame frame;
        frame.Capture();
        const iGUIComponent* c = Find(menu, component);
        int labels = 0;
        std::string cut;
        for (const twtest::ShownPicture& shown : twtest::ReadShownPictures(frame)) {
            if (!c || frame.Owner(shown.entry) != c) continue;
            for (const twtest::TextLabel& label : shown.text.labels) {
                ++labels;
                const size_t inView = PointsOn(frame, shown.entry, shown.OnScreen(label.box)).size();
                if (inView != static_cast<size_t>(kAcross * kAcross))
                    cut += " \"" + label.text + "\" (on top at " + std::to_string(inView) + " of its points)";
            }
        }
        if (labels == 0) return ::testing::AssertionFailure() << "no label of component " << component << " read";
        if (!cut.empty()) return ::testing::AssertionFailure() << "labels cut:" << cut;
        return ::testing::AssertionSuccess();
    }
    // With an item in hand, a click at each point reaches the target as its menu serves a click: the
    // menu shown and enabled, the target enabled, taking items and hit there. (The points lie where a
    // picture of the scene shows on top, inside the scene's input bounds, right of the HUD's panel.)
    ::testing::AssertionResult TakesTheItemAt(const std::vector<POINT>& points, int menu, int target,
                                              const std::string& what) {
        if (points.empty()) return ::testing::AssertionFailure() << "no " << what << " drawn";
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
        iGUIComponent* t = m ? m->GetComponent(target) : nullptr;
        if (!t || !gui->IsMenuShown(menu) || !m->IsEnabled() || !t->IsEnabled() || t->GetTag() != TAG_ITEM_TARGET)
            return ::testing::AssertionFailure() << what << " takes no item now";
        std::string missed;
        int misses = 0;
        for (const POINT& p : points) {
            const D3DXVECTOR2 at = PixelToWorld(static_cast<float>(p.x), static_cast<float>(p.y));
            if (!t->HitTest(at.x, at.y))
                missed += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")", ++misses;
        }
        if (misses == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " does not take the item at " << misses << " of "
                                             << points.size() << " points where it is drawn:" << missed;
    }
    // The point of the ones given nearest their middle.
    static POINT Middle(const std::vector<POINT>& points) {
        long x = 0, y = 0;
        for (const POINT& p : points) x += p.x, y += p.y;
        const long n = std::max<long>(1, static_cast<long>(points.size()));
        POINT best{};
        long bestDistance = -1;
        for (const POINT& p : points) {
            const long d = (p.x - x / n) * (p.x - x / n) + (p.y - y / n) * (p.y - y / n);
            if (bestDistance < 0 || d < bestDistance) best = p, bestDistance = d;
        }
        return best;
    }

    // ---- the set ----

    // Before Start: the archive of the set made again from the manifests as `edit` changes their files.
    ::testing::AssertionResult RewriteArchive(const std::string& archive,
                                              const std::function<void(twtools::SampleFile&)>& edit) {
        twtools::SampleManifest manifest, one;
        std::string error;
        if (!twtools::LoadSampleManifest(sampleplay::kManifest, manifest, error))
            return ::testing::AssertionFailure() << error;
        for (twtools::SampleFile& file : manifest.files)
            if (file.archive == archive) {
                edit(file);
                one.files.push_back(file);
            }
        for (const twtools::SampleArchive& a : manifest.archives)
            if (a.path == archive) one.archives.push_back(a);
        if (one.files.empty()) return ::testing::AssertionFailure() << "no archive " << archive << " in the set";
        if (!twtools::WriteSampleDataSet(one, WorkFolder().string(), error))
            return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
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
            EditPlayer([&](cPlayerProfile* bob) {
                bob->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME5_INDEX).sprogress = 1 << word;
            });
    }
    // That player from the splash to the deck's hub.
    ::testing::AssertionResult ReturningPlayerAtTheDeckHub(unsigned seed = 1) {
        if (auto r = ReturningPlayerPlays(seed); !r) return r;
        return WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck");
    }
    // Exactly the games up to `last` completed.
    static void ExpectCompletedUpTo(int last) {
        for (int game = CHAPTER1_GAME1_INDEX; game <= CHAPTER1_GAME6_INDEX; ++game)
            EXPECT_EQ(Player()->IsGameCompleted(CHAPTER1_INDEX, game), game <= last) << "game " << game;
    }
};

}  // namespace playthrough

#pragma once
// Chapter 3's puzzles solved as a player solves them, by what the screen shows: the labels and marks
// of the sample pictures read from the frame (support/PictureText.h), the numbers the scene writes on
// it, and clicks at the places they are drawn. Nothing comes from the game's solution tables or the
// components' ids: a puzzle whose solution changed under the same pictures is not solved this way.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/gui/cText.h"
#include "playthrough_chapter3/Chapter3PlayThrough.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"

namespace chapter3play {

using twtest::PixelBox;

// The scene's part of the frame: right of the HUD's panel.
constexpr PixelBox kSceneArea{128, 0, 672, 600};
// The HUD's back button in the top right corner, over the scene.
constexpr PixelBox kBackButton{755, 0, 45, 66};

// A text the scene writes on the screen (a count on a tablet) and where it stands, in frame pixels.
struct ShownText {
    std::string text;
    int x = 0;  // its centre
    int y = 0;
};

class Chapter3ByLooking : public Chapter3PlayThrough {
protected:
    static bool Overlaps(const PixelBox& a, const PixelBox& b) {
        return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
    }
    // The stage-completed screen after a puzzle's last move (recorded from `from` on).
    ::testing::AssertionResult TheStageEnds(int from) {
        if (AwaitEvent(EV_STAGE_COMPLETE, from, 600)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the puzzle did not end";
    }
    ::testing::AssertionResult ClickAtBox(const PixelBox& box) { return ClickAt(box.CentreX(), box.CentreY()); }

    // The texts of the menu drawn at full strength now.
    static std::vector<ShownText> ShownTexts(int menuId) {
        std::vector<ShownText> texts;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
        for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
            iGUIComponent* component = menu->GetComponentAt(i);
            // Not AsText: the view reports every component that is not a text.
            cText* text = dynamic_cast<cText*>(component);
            if (!text || !text->IsVisible() || text->GetAlpha() < 0.99f || !text->GetText()) continue;
            const D3DXVECTOR2 at = WorldToPixel(component->GetCenter().x, component->GetCenter().y);
            texts.push_back({platform::WideToUtf8(text->GetText()), static_cast<int>(at.x), static_cast<int>(at.y)});
        }
        return texts;
    }

    // ---- the pouring puzzle ----

    // A jug as the screen shows it: what its body says it holds, where that is written, and the count
    // on the tablet under it.
    struct SeenJug {
        int capacity = 0;
        int contents = -1;
        PixelBox mark;
    };
    // The jugs from the left, as they stand at the start: "holds N" on each (milk poured in later
    // lies over it), and the counts.
    ::testing::AssertionResult SeeTheJugs(std::vector<SeenJug>* jugs) {
        jugs->clear();
        const twtest::PictureText seen = ReadScreen(kSceneArea);
        for (const twtest::PictureMark& mark : seen.marks)
            if (mark.label.starts_with("holds ")) jugs->push_back({std::atoi(mark.label.c_str() + 6), -1, mark.box});
        std::sort(jugs->begin(), jugs->end(), [](const SeenJug& a, const SeenJug& b) { return a.mark.x < b.mark.x; });
        if (jugs->size() != 3) return ::testing::AssertionFailure() << "no three jugs in sight:\n" << seen.Describe();
        return ReadTheTablets(jugs);
    }
    // Each jug's count: the number written nearest under what it holds.
    static ::testing::AssertionResult ReadTheTablets(std::vector<SeenJug>* jugs) {
        const std::vector<ShownText> texts = ShownTexts(kPouring);
        for (SeenJug& jug : *jugs) {
            int best = 1 << 30;
            jug.contents = -1;
            for (const ShownText& t : texts) {
                const int dx = std::abs(t.x - jug.mark.CentreX());
                if (t.y <= jug.mark.Bottom() || dx > 60 || t.text.empty() ||
                    t.text.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                if (t.y - jug.mark.Bottom() + dx < best) {
                    best = t.y - jug.mark.Bottom() + dx;
                    jug.contents = std::atoi(t.text.c_str());
                }
            }
            if (jug.contents < 0) return ::testing::AssertionFailure() << "no count under the jug that holds " << jug.capacity;
        }
        return ::testing::AssertionSuccess();
    }

    struct PlannedPour {
        int from, to;
        std::vector<int> after;  // the counts the tablets should show then
    };
    // The fewest pours from the counts to two jugs of four (as the task line asks), each pour as much
    // as the target still takes.
    static std::vector<PlannedPour> PlanPours(const std::vector<SeenJug>& jugs) {
        std::vector<int> start, capacity;
        for (const SeenJug& j : jugs) {
            start.push_back(j.contents);
            capacity.push_back(j.capacity);
        }
        auto solved = [](const std::vector<int>& c) { return std::count(c.begin(), c.end(), 4) >= 2; };
        std::map<std::vector<int>, std::pair<std::vector<int>, std::pair<int, int>>> came;
        std::queue<std::vector<int>> open;
        came[start] = {start, {-1, -1}};
        open.push(start);
        while (!open.empty()) {
            const std::vector<int> now = open.front();
            open.pop();
            if (solved(now)) {
                std::vector<PlannedPour> pours;
                for (std::vector<int> at = now; at != start; at = came[at].first)
                    pours.insert(pours.begin(), {came[at].second.first, came[at].second.second, at});
                return pours;
            }
            for (size_t from = 0; from < now.size(); ++from)
                for (size_t to = 0; to < now.size(); ++to) {
                    const int amount = std::min(now[from], capacity[to] - now[to]);
                    if (from == to || amount <= 0) continue;
                    std::vector<int> next = now;
                    next[from] -= amount;
                    next[to] += amount;
                    if (came.count(next)) continue;
                    came[next] = {now, {static_cast<int>(from), static_cast<int>(to)}};
                    open.push(next);
                }
        }
        return {};
    }
    static std::string Counts(const std::vector<int>& c) {
        std::string s;
        for (int n : c) s += (s.empty() ? "" : "/") + std::to_string(n);
        return s;
    }

    // The jugs read, the pours planned from what they say, then each pour made by a click on the
    // jug poured from and one on the arrow that shows over the jug poured into, the tablets read
    // after each against the plan.
    ::testing::AssertionResult SolveThePouringByLooking() {
        const int from = static_cast<int>(twtest::g_recorded.size());
        std::vector<SeenJug> jugs;
        if (auto r = SeeTheJugs(&jugs); !r) return r;
        const std::vector<PlannedPour> pours = PlanPours(jugs);
        if (pours.empty()) return ::testing::AssertionFailure() << "no pours lead to two fours";
        for (const PlannedPour& pour : pours) {
            const int moved = pour.after[static_cast<size_t>(pour.to)] - jugs[static_cast<size_t>(pour.to)].contents;
            if (auto r = ClickAtBox(jugs[static_cast<size_t>(pour.from)].mark); !r) return r;
            // Lifted; the arrows fade in over the jugs that take more.
            if (auto r = Frames(70); !r) return r;
            const twtest::PictureText seen = ReadScreen(kSceneArea);
            const PixelBox& target = jugs[static_cast<size_t>(pour.to)].mark;
            const twtest::TextLabel* arrow = nullptr;
            for (const twtest::TextLabel& label : seen.labels)
                if (label.text.starts_with("arrow") && label.box.Bottom() < target.y &&
                    std::abs(label.box.CentreX() - target.CentreX()) < 90 &&
                    (!arrow || std::abs(label.box.CentreX() - target.CentreX()) <
                                   std::abs(arrow->box.CentreX() - target.CentreX())))
                    arrow = &label;
            if (!arrow)
                return ::testing::AssertionFailure() << "no arrow over the jug that holds " << jugs[static_cast<size_t>(pour.to)].capacity
                                                     << ":\n" << seen.Describe();
            if (auto r = ClickAtBox(arrow->box); !r) return r;
            // The pour, the tablets' cross-fade and the jugs' input back.
            if (auto r = Frames(50 * moved + 180); !r) return r;
            if (auto r = ReadTheTablets(&jugs); !r) return r;
            std::vector<int> now;
            for (const SeenJug& j : jugs) now.push_back(j.contents);
            if (now != pour.after)
                return ::testing::AssertionFailure() << "after pouring jug " << pour.from << " into jug " << pour.to
                                                     << " the tablets read " << Counts(now) << ", not " << Counts(pour.after);
        }
        return TheStageEnds(from);
    }

    // ---- the line tiles ----

    // The board as it is drawn: cells of 60 pixels, ten across and nine down, from this corner.
    static constexpr int kCell = 60;
    static constexpr int kColumns = 10;
    static constexpr int kRows = 9;
    static constexpr int kBoardLeft = 170;
    static constexpr int kBoardTop = 30;
    enum eWay { WAY_LEFT, WAY_UP, WAY_RIGHT, WAY_DOWN, WAYS };
    static int Opposite(int way) { return (way + 2) % WAYS; }

    // A cell as the screen shows it: a tile (a line through its middle) and the sides its line
    // reaches, or a part of the source (an arm, thinner than a line, reaching a side).
    struct SeenCell {
        bool tile = false;
        bool source = false;
        unsigned ways = 0;  // bit per eWay
    };
    struct SeenBoard {
        std::vector<SeenCell> cells = std::vector<SeenCell>(kColumns * kRows);
        std::string described;  // what was read, for failure messages
    };
    static int CentreX(int cell) { return kBoardLeft + (cell % kColumns) * kCell + kCell / 2; }
    static int CentreY(int cell) { return kBoardTop + (cell / kColumns) * kCell + kCell / 2; }
    static int Neighbour(int cell, int way) {
        const int row = cell / kColumns, column = cell % kColumns;
        const int r = row + (way == WAY_DOWN) - (way == WAY_UP), c = column + (way == WAY_RIGHT) - (way == WAY_LEFT);
        return r < 0 || r >= kRows || c < 0 || c >= kColumns ? -1 : r * kColumns + c;
    }

    // The marked bars on the board: a line is 16 pixels thick, an arm 8.
    struct BoardMarks {
        twtest::PictureText seen;
        bool Covered(int x, int y, bool line) const {
            for (const twtest::PictureMark& m : seen.marks) {
                const bool thick = std::min(m.box.width, m.box.height) >= 12;
                if (thick == line && x >= m.box.x && x < m.box.Right() && y >= m.box.y && y < m.box.Bottom())
                    return true;
            }
            return false;
        }
        // The sides of the cell that lines (or arms) reach.
        unsigned Ways(int cell, bool line) const {
            unsigned ways = 0;
            for (int way = 0; way < WAYS; ++way) {
                const int dx = way == WAY_LEFT ? -22 : way == WAY_RIGHT ? 22 : 0;
                const int dy = way == WAY_UP ? -22 : way == WAY_DOWN ? 22 : 0;
                // A few pixels across the bar: a flower may hide an edge of it.
                for (int across : {-2, 0, 2})
                    if (Covered(CentreX(cell) + dx + (dx ? 0 : across), CentreY(cell) + dy + (dy ? 0 : across), line))
                        ways |= 1u << way;
            }
            return ways;
        }
    };
    BoardMarks ReadTheBoard() { return {ReadScreen({kBoardLeft, kBoardTop, kColumns * kCell, kRows * kCell})}; }
    // Tiles show a line through their middle (a lit end's bloom hides it later); the source is where
    // arms reach out.
    SeenBoard SeeTheBoard() {
        const BoardMarks marks = ReadTheBoard();
        SeenBoard board;
        board.described = marks.seen.Describe();
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            SeenCell& seen = board.cells[static_cast<size_t>(cell)];
            seen.tile = marks.Covered(CentreX(cell), CentreY(cell), true);
            seen.ways = marks.Ways(cell, seen.tile);
            seen.source = !seen.tile && seen.ways != 0;
        }
        return board;
    }

    // The tiles and the source's arms, for failure messages: " tile 64 (LR)" and so on.
    static std::string Cells(const SeenBoard& board) {
        std::string text;
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const SeenCell& c = board.cells[static_cast<size_t>(cell)];
            if (!c.tile && !c.source) continue;
            text += std::string(c.tile ? " tile " : " source ") + std::to_string(cell) + " (";
            for (int way = 0; way < WAYS; ++way)
                if (c.ways >> way & 1u) text += "LURD"[way];
            text += ")";
        }
        return text;
    }

    // The ways of a tile turned a quarter, whichever way it turns: a tile's four turns are the same
    // four either way.
    static unsigned Turned(unsigned ways) { return ((ways << 1) | (ways >> 3)) & 15u; }
    static int CountWays(unsigned ways) { return __builtin_popcount(ways); }

    // Every end reached from the source along lines that meet.
    static bool AllEndsReached(const SeenBoard& board, const std::map<int, unsigned>& ways) {
        std::vector<bool> reached(board.cells.size(), false);
        std::vector<int> open;
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const SeenCell& c = board.cells[static_cast<size_t>(cell)];
            if (!c.source) continue;
            for (int way = 0; way < WAYS; ++way) {
                const int next = Neighbour(cell, way);
                if ((c.ways >> way & 1u) && next >= 0 && ways.count(next) && (ways.at(next) >> Opposite(way) & 1u) &&
                    !reached[static_cast<size_t>(next)]) {
                    reached[static_cast<size_t>(next)] = true;
                    open.push_back(next);
                }
            }
        }
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            for (int way = 0; way < WAYS; ++way) {
                const int next = Neighbour(cell, way);
                if ((ways.at(cell) >> way & 1u) && next >= 0 && ways.count(next) &&
                    (ways.at(next) >> Opposite(way) & 1u) && !reached[static_cast<size_t>(next)]) {
                    reached[static_cast<size_t>(next)] = true;
                    open.push_back(next);
                }
            }
        }
        for (const auto& [cell, w] : ways)
            if (CountWays(w) == 1 && !reached[static_cast<size_t>(cell)]) return false;
        return true;
    }

    // The ways each tile must show for every end to be reached, tried over every turn of every tile.
    static bool PlanTurns(const SeenBoard& board, std::map<int, unsigned>* wanted) {
        std::vector<int> tiles;
        for (int cell = 0; cell < kColumns * kRows; ++cell)
            if (board.cells[static_cast<size_t>(cell)].tile) tiles.push_back(cell);
        std::map<int, unsigned> ways;
        for (int cell : tiles) ways[cell] = board.cells[static_cast<size_t>(cell)].ways;
        std::function<bool(size_t)> tryFrom = [&](size_t k) {
            if (k == tiles.size()) return AllEndsReached(board, ways);
            const unsigned first = ways[tiles[k]];
            for (int turn = 0; turn < 4; ++turn, ways[tiles[k]] = Turned(ways[tiles[k]]))
                if (tryFrom(k + 1)) return true;
            ways[tiles[k]] = first;
            return false;
        };
        if (tiles.empty() || !tryFrom(0)) return false;
        *wanted = ways;
        return true;
    }

    // The board read, the turns planned from the lines it shows, then each tile clicked until it
    // shows the ways the plan wants.
    ::testing::AssertionResult SolveTheLinesByLooking() {
        const int from = static_cast<int>(twtest::g_recorded.size());
        const SeenBoard board = SeeTheBoard();
        std::map<int, unsigned> wanted;
        if (!PlanTurns(board, &wanted))
            return ::testing::AssertionFailure() << "no turns reach every end of" << Cells(board) << ":\n" << board.described;
        for (const auto& [cell, ways] : wanted) {
            for (int clicks = 0; ReadTheBoard().Ways(cell, true) != ways; ++clicks) {
                if (clicks == 4) return ::testing::AssertionFailure() << "the tile in cell " << cell << " never shows its ways";
                if (auto r = ClickAt(CentreX(cell), CentreY(cell)); !r) return r;
                // The turn, the check after it and the lit line's fade.
                if (auto r = Frames(60); !r) return r;
            }
        }
        return TheStageEnds(from);
    }

    // ---- spot the difference ----

    // The two copies of the landscape, one under the other, 300 pixels apart; the frame between them
    // (rows 293 to 325) hides the top of the lower copy, so the rows compared start under it.
    static constexpr int kCopyShift = 300;
    static constexpr int kCopyTop = 26;
    static constexpr int kCopyBottom = 293;
    // Right of the panel's edge, which casts its own pixels on the copies.
    static constexpr int kCopyLeft = 140;

    // Where the copies differ: each group of touching pixels that one copy shows and the other does
    // not at the same place, as a box in the upper copy. The pointer rests on the panel first, so
    // that the second cursor hides.
    ::testing::AssertionResult SpotTheDifferences(std::vector<PixelBox>* differences) {
        PointAt(60, 300);
        if (auto r = Frames(30); !r) return r;
        const twtools::SamplePixels frame = ScreenPixels();
        if (frame.width < kSceneArea.Right() || frame.height < kCopyBottom + kCopyShift)
            return ::testing::AssertionFailure() << "no frame";
        const int w = frame.width;
        std::vector<uint8_t> differs(static_cast<size_t>(w) * static_cast<size_t>(kCopyBottom), 0);
        // A pixel differs when the other copy has none like it there or a pixel off: the copies' pictures
        // may fall a hair apart.
        auto alike = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w && frame.At(x, y) == frame.At(x + dx, y + kCopyShift + dy)) return true;
            return false;
        };
        for (int y = kCopyTop; y < kCopyBottom; ++y)
            for (int x = kCopyLeft; x < kSceneArea.Right(); ++x) {
                const bool button = x >= kBackButton.x && y < kBackButton.Bottom();
                differs[static_cast<size_t>(y * w + x)] = !button && !alike(x, y);
            }
        differences->clear();
        std::vector<int> stack;
        for (int start = 0; start < w * kCopyBottom; ++start) {
            if (!differs[static_cast<size_t>(start)]) continue;
            int left = start % w, top = start / w, right = left, bottom = top, count = 0;
            stack.assign(1, start);
            differs[static_cast<size_t>(start)] = 0;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                ++count;
                const int x = at % w, y = at / w;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                // Neighbours a few pixels off belong to it too: an outline or a letter parts a picture.
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || nx >= w || ny < 0 || ny >= kCopyBottom) continue;
                        uint8_t& n = differs[static_cast<size_t>(ny * w + nx)];
                        if (n) {
                            n = 0;
                            stack.push_back(ny * w + nx);
                        }
                    }
            }
            // Smaller than any object: a hair's difference of two pictures drawn alike.
            if (count >= 40) differences->push_back({left, top, right - left + 1, bottom - top + 1});
        }
        return ::testing::AssertionSuccess();
    }
    static std::string Boxes(const std::vector<PixelBox>& boxes) {
        std::string text;
        for (const PixelBox& b : boxes)
            text += " " + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
                    std::to_string(b.height);
        return text;
    }

    // Each difference clicked where it is drawn, once the flight of the one before has landed; the
    // copies compared again until they are alike.
    ::testing::AssertionResult SolveTheDifferencesByLooking() {
        const int from = static_cast<int>(twtest::g_recorded.size());
        std::vector<PixelBox> differences;
        for (int round = 0; round < 3 && twtest::RecordedIndexOf(EV_STAGE_COMPLETE, from) < 0; ++round) {
            if (auto r = SpotTheDifferences(&differences); !r) return r;
            if (differences.empty()) break;
            for (const PixelBox& difference : differences) {
                if (auto r = ClickAtBox(difference); !r) return r;
                if (auto r = Frames(150); !r) return r;
                CloseTip();
            }
        }
        return TheStageEnds(from) << " with differences left at" << Boxes(differences);
    }

    // ---- item steps ----

    // The HUD's panel at the left, where the inventory shows the items.
    static constexpr PixelBox kPanel{0, 0, 128, 600};

    // A box in the frame that reads `text`: a mark with that label, else a picture's label (that
    // text, or one starting with it when `prefix`) read from the frame's pixels, else from the
    // textures of the pictures the frame draws there (a small label of a picture drawn a hair off
    // reads only so); not the HUD's back button. The pointer rests in the scene's bottom left
    // corner meanwhile, off what it would hide (on the panel it would give back a held item). `read`
    // (if given) gets the whole text read there.
    bool LookFor(const std::string& text, const PixelBox& area, bool prefix, PixelBox* box, std::string* read = nullptr) {
        PointAt(150, 595);
        Frames(2);
        auto reads = [&](const std::string& seen) {
            const bool found = prefix ? seen.starts_with(text) : seen == text;
            if (found && read) *read = seen;
            return found;
        };
        auto inside = [&](const PixelBox& b) { return area.Contains(b) && !Overlaps(b, kBackButton); };
        const twtest::PictureText seen = ReadScreen(area);
        for (const twtest::PictureMark& mark : seen.marks)
            if (inside(mark.box) && reads(mark.label)) return *box = mark.box, true;
        for (const twtest::TextLabel& label : seen.labels)
            if (!label.OfMark() && inside(label.box) && reads(label.text)) return *box = label.box, true;
        twtest::cDrawnFrame frame;
        frame.Capture();
        for (const twtest::ShownPicture& picture : twtest::ReadShownPictures(frame)) {
            // A picture drawn faint (fading in, or waiting unseen) shows nothing yet.
            if ((frame.Entry(picture.entry).colour >> 24) < 0xF0) continue;
            for (const twtest::PictureMark& mark : picture.text.marks)
                if (inside(picture.OnScreen(mark.box)) && reads(mark.label)) return *box = picture.OnScreen(mark.box), true;
            for (const twtest::TextLabel& label : picture.text.labels)
                if (!label.OfMark() && inside(picture.OnScreen(label.box)) && reads(label.text))
                    return *box = picture.OnScreen(label.box), true;
        }
        return false;
    }
    // Frames until something reads `text` and stands still (a picture growing, flying or fading in
    // takes no click yet): its box.
    ::testing::AssertionResult AwaitDrawn(const std::string& text, PixelBox* box, const PixelBox& area = kSceneArea,
                                          bool prefix = false, int maxFrames = 600, std::string* read = nullptr) {
        PixelBox before{-1, -1, 0, 0};
        for (int waited = 0; waited <= maxFrames; waited += 20) {
            if (!LookFor(text, area, prefix, box, read)) *box = PixelBox{-1, -1, 0, 0};
            if (box->width > 0 && *box == before) return ::testing::AssertionSuccess();
            before = *box;
            CloseTip();
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionFailure() << "nothing reads \"" << text << "\":\n" << ReadScreen(area).Describe();
    }
    ::testing::AssertionResult ClickDrawn(const std::string& text, const PixelBox& area = kSceneArea,
                                          bool prefix = false) {
        PixelBox box;
        if (auto r = AwaitDrawn(text, &box, area, prefix); !r) return r;
        if (auto r = ClickAtBox(box); !r) return r;
        return Frames(30);
    }
    // The item's icon clicked in the inventory once its flight there has landed: the item is held.
    ::testing::AssertionResult TakeDrawn(const std::string& icon) { return ClickDrawn(icon, kPanel); }
    // Frames until nothing reads `text` any more.
    ::testing::AssertionResult AwaitGone(const std::string& text, const PixelBox& area = kSceneArea, int maxFrames = 300) {
        PixelBox box;
        for (int waited = 0; waited <= maxFrames; waited += 20) {
            if (!LookFor(text, area, false, &box)) return ::testing::AssertionSuccess();
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionFailure() << "\"" << text << "\" stays in sight";
    }
};

}  // namespace chapter3play

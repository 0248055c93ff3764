// Chapter 5's puzzles solved by looking, as a new player solves them on the sample data set: every
// answer comes from what the frame shows (the labels and marks of the pictures drawn, read from their
// textures where the frame draws them), and every move is a click at a place found there. Each solver
// also runs on a set whose solution was changed under the same pictures, where it must fail: the
// pictures, not the tables, told it the answer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cText.h"
#include "playthrough_chapter5/Chapter5PlayThrough.h"
#include "platform/crt.h"
#include "tools/lib/SampleDataSet.h"

namespace {

using namespace chapter5play;

class Chapter5ByLooking : public Chapter5PlayThrough {
protected:
    ::testing::AssertionResult ClickAt(const PixelBox& box) { return cGameRunner::ClickAt(box.CentreX(), box.CentreY()); }
    using Chapter5PlayThrough::ClickAt;

    // Where the component's box lies on the screen (back-buffer pixels).
    static PixelBox OnScreen(iGUIComponent& c) {
        const D3DXVECTOR2 at = c.GetPosition() + c.GetOffset(), size = c.GetSize();
        const D3DXVECTOR2 a = WorldToPixel(at.x, at.y), b = WorldToPixel(at.x + size.x, at.y - size.y);
        return PixelBox{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
    }
    static bool Meet(const PixelBox& a, const PixelBox& b) {
        return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
    }
    // The names on the shown pictures but `except` (their own labels, not the marks painted on them)
    // whose letters lie within `box` on the screen.
    static std::string LabelsIn(const std::vector<ShownPicture>& shown, const PixelBox& box, const cTexture* except = nullptr) {
        std::string found;
        for (const ShownPicture& p : shown)
            for (const twtest::TextLabel& l : p.text.labels)
                if (p.texture != except && !l.OfMark() && Meet(p.OnScreen(l.box), box)) found += " \"" + l.text + "\"";
        return found;
    }

    // The component's click area moved to `to` (world units), its picture as it was. Where the
    // player clicks it, the click-area check finds it covered.
    void MoveClickArea(int menu, int component, const GUIRect& to, bool clicked = true) {
        iGUIComponent* c = Find(menu, component);
        ASSERT_NE(c, nullptr) << "component " << component << " of menu " << menu;
        c->SetHitRect(to, false);
        if (clicked) MovedOffItsPicture(menu, component);
    }
    // The solver was defeated, for the reason given.
    static void ExpectDefeated(const ::testing::AssertionResult& solved, const std::string& why) {
        EXPECT_FALSE(solved);
        EXPECT_NE(std::string(solved.message()).find(why), std::string::npos) << solved.message();
    }

    // Before Start: the set's archive that holds the file at `path` made again with that file edited.
    ::testing::AssertionResult EditFile(const std::string& path, const std::function<void(twtools::SampleFile&)>& edit) {
        twtools::SampleManifest manifest;
        std::string error;
        if (!twtools::LoadSampleManifest(sampleplay::kManifest, manifest, error))
            return ::testing::AssertionFailure() << error;
        std::string archive;
        for (twtools::SampleFile& file : manifest.files)
            if (file.path == path) {
                edit(file);
                archive = file.archive;
            }
        if (archive.empty()) return ::testing::AssertionFailure() << "no file " << path << " in the set";
        // The archive that holds the file, made again whole.
        twtools::SampleManifest edited;
        for (const twtools::SampleArchive& a : manifest.archives)
            if (a.path == archive) edited.archives.push_back(a);
        for (const twtools::SampleFile& file : manifest.files)
            if (file.archive == archive) edited.files.push_back(file);
        if (!twtools::WriteSampleDataSet(edited, WorkFolder().string(), error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    // The same with the keys of the text table at `path` edited.
    ::testing::AssertionResult EditTexts(const std::string& path,
                                         const std::function<void(std::vector<twtools::SampleKey>&)>& edit) {
        return EditFile(path, [&](twtools::SampleFile& file) {
            if (file.kind == twtools::eSampleKind::Text) edit(file.keys);
        });
    }

    // A player at the hub with the games before `game` done, the random draws from `seed` on.
    ::testing::AssertionResult PlayerBefore(int game, unsigned seed) {
        std::vector<int> done;
        for (int g = 0; g < game; ++g) done.push_back(g);
        WritePlayer(done, true);
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "no player written";
        if (auto r = ReturningPlayerAtTheHub(); !r) return r;
        srand(seed);
        return ::testing::AssertionSuccess();
    }

    // A click in the middle of what the frame shows of the picture whose label reads so, once one does.
    ::testing::AssertionResult ClickPicture(const std::string& label) {
        std::optional<POINT> at;
        auto shows = [&] {
            twtest::cDrawnFrame frame;
            frame.Capture();
            for (const ShownPicture& p : twtest::ReadShownPictures(frame))
                if (const twtest::TextLabel* l = p.text.Find(label); l && !l->OfMark())
                    if ((at = MiddleOfWhatShows(frame, p.texture, p.screen))) return true;
            return false;
        };
        if (auto r = Await(shows, 600, "a picture that reads \"" + label + "\""); !r) return r;
        return cGameRunner::ClickAt(at->x, at->y);
    }

    // ---- the items used where the frame shows their targets ----

    // A picture picked up where it shows.
    ::testing::AssertionResult PickUp(const std::string& label) {
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = ClickPicture(label); !r) return r;
        if (auto r = AwaitEvent(EV_ITEM_LANDED, from, 600); !r) return r << " (" << label << ")";
        return Settle(40);
    }
    // The middle of the frame's marks that read so, on pictures drawn from atLeast to atMost times (a
    // background once, the bees eight times); none when no mark reads so.
    static std::optional<POINT> MarksMiddle(const std::string& label, int atMost, int atLeast = 1) {
        const std::vector<ShownPicture> shown = Look();
        std::map<const cTexture*, int> count;
        for (const ShownPicture& p : shown) ++count[p.texture];
        long x = 0, y = 0, n = 0;
        for (const ShownPicture& p : shown)
            if (count[p.texture] >= atLeast && count[p.texture] <= atMost)
                if (const twtest::PictureMark* m = p.text.FindMark(label)) {
                    const PixelBox box = p.OnScreen(m->box);
                    x += box.CentreX(), y += box.CentreY(), ++n;
                }
        if (!n) return std::nullopt;
        return POINT{static_cast<LONG>(x / n), static_cast<LONG>(y / n)};
    }

    // Where the frame shows the mark that reads so, on a picture drawn once; none when none does.
    static std::optional<PixelBox> MarkBox(const std::string& label) {
        const std::vector<ShownPicture> shown = Look();
        std::map<const cTexture*, int> count;
        for (const ShownPicture& p : shown) ++count[p.texture];
        for (const ShownPicture& p : shown)
            if (count[p.texture] == 1)
                if (const twtest::PictureMark* m = p.text.FindMark(label)) return p.OnScreen(m->box);
        return std::nullopt;
    }

    // The texts of the tip window drawn at full strength now, run together.
    static std::string TipText() { return TextsShown(MENU_TIP_WINDOW); }
    // The texts of the menu drawn at full strength now, run together.
    static std::string TextsShown(int menuId) {
        std::string all;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
        for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
            const cText* text = dynamic_cast<const cText*>(menu->GetComponentAt(i));
            if (text && text->IsVisible() && text->GetAlpha() >= 0.99f && text->GetText() && *text->GetText())
                all += platform::WideToUtf8(text->GetText()) + " ";
        }
        return all;
    }
    // The first name in quotes in a text; empty when it quotes none.
    static std::string Quoted(const std::string& text) {
        const size_t open = text.find('"');
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
    }

    // The garden: the nail and the slice picked up by the names the tips call them; the bees clicked
    // with nothing in the hand, their tip names the mark the bees are led to. With the slice in the
    // hand the pointer rests on the bees (their pictures' middle) and leads them, never farther than
    // 50 pixels ahead, to that mark, where the slice is set down; then the nail on the hive where the
    // bees were (the background's mark that reads "Bees").
    ::testing::AssertionResult LeadTheBeesByLooking() {
        if (auto r = PickUp("nail"); !r) return r;
        if (auto r = PickUp("slice"); !r) return r;
        const std::optional<POINT> swarm0 = MarksMiddle("Bees", 8, 2);
        if (!swarm0) return ::testing::AssertionFailure() << "no bees in sight";
        if (auto r = cGameRunner::ClickAt(swarm0->x, swarm0->y); !r) return r;
        if (auto r = Await([&] { return Pointable(MENU_TIP_WINDOW, kTipClose); }, 300, "the bees' tip"); !r) return r;
        if (auto r = Frames(40); !r) return r;
        Shot("garden-bees-tip");
        const std::string tip = TipText(), where = Quoted(tip);
        if (!CloseTip()) return ::testing::AssertionFailure() << "the bees' tip stays open";
        if (where.empty()) return ::testing::AssertionFailure() << "the bees' tip names no place: " << tip;
        if (auto r = Take(ITEM_CHAPTER5_SLICE); !r) return r;
        const std::optional<POINT> spot = MarksMiddle(where, 1);
        if (!spot) return ::testing::AssertionFailure() << "no place for the slice in sight: \"" << where << "\"";
        auto bees = [] { return MarksMiddle("Bees", 8, 2); };
        std::optional<POINT> swarm = bees();
        if (!swarm) return ::testing::AssertionFailure() << "no bees in sight";
        PointAt(swarm->x, swarm->y);
        if (auto r = Frames(30); !r) return r;
        for (int step = 0; step < 300; ++step) {
            if (!(swarm = bees())) return ::testing::AssertionFailure() << "the bees went out of sight";
            const double dx = spot->x - swarm->x, dy = spot->y - swarm->y, d = std::sqrt(dx * dx + dy * dy);
            if (d < 6.0) break;
            const double k = d < 50.0 ? 1.0 : 50.0 / d;
            PointAt(swarm->x + static_cast<int>(dx * k), swarm->y + static_cast<int>(dy * k));
            if (auto r = Frames(4); !r) return r;
        }
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = cGameRunner::ClickAt(spot->x, spot->y); !r) return r;
        if (auto r = AwaitEvent(EV_GARDEN_SLICE_REACHED, from, 600); !r) return r << " (the bees on the slice)";
        if (auto r = Take(ITEM_CHAPTER5_NAIL); !r) return r;
        const std::optional<POINT> hive = MarksMiddle("Bees", 1);
        if (!hive) return ::testing::AssertionFailure() << "no hive in sight";
        const int nailFrom = static_cast<int>(twtest::g_recorded.size());
        if (auto r = cGameRunner::ClickAt(hive->x, hive->y); !r) return r;
        return AwaitEvent(EV_GARDEN_HONEY_SHOWN, nailFrom, 600);
    }

    // The hub: the candle picked up and used on the well's mark; in the well that opens, hung on the
    // rope's picture. True when the well lights.
    ::testing::AssertionResult LightTheWellByLooking() {
        if (auto r = ClickPicture("candlec"); !r) return r;
        if (auto r = Settle(100); !r) return r;
        if (auto r = Take(Hub::CANDLE); !r) return r;
        const std::optional<POINT> well = MarksMiddle("The well", 1);
        if (!well) return ::testing::AssertionFailure() << "no well in sight";
        if (auto r = cGameRunner::ClickAt(well->x, well->y); !r) return r;
        if (auto r = Await([&] { return IsMenuShown(kWell); }, 300, "the well"); !r) return r;
        if (auto r = Frames(40); !r) return r;
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = ClickPicture("wrope"); !r) return r;
        if (!AwaitEvent(EV_WELL_LIT, from, 300)) return ::testing::AssertionFailure() << "the well stays dark";
        return Ready();
    }

    // What a picture's own label reads (not its marks'); empty when it has none.
    static std::string LabelOf(const ShownPicture& p) {
        for (const twtest::TextLabel& l : p.text.labels)
            if (!l.OfMark()) return l.text;
        return {};
    }

    // Where the shaft's tiles stand on the screen now.
    static std::vector<int> ShaftTops() {
        std::vector<int> tops;
        for (const ShownPicture& p : Look())
            if (LabelOf(p).starts_with("wback")) tops.push_back(p.screen.y);
        std::sort(tops.begin(), tops.end());
        return tops;
    }

    // Where a mark of the frame reads "hold down" (the two words read as one line or one over the
    // other); none when none does.
    static std::optional<POINT> HoldDownMark() {
        for (const ShownPicture& p : Look()) {
            std::vector<const twtest::TextLabel*> marks;
            for (const twtest::TextLabel& l : p.text.labels)
                if (l.OfMark()) marks.push_back(&l);
            for (const twtest::TextLabel* down : marks) {
                const PixelBox d = p.OnScreen(down->box);
                if (down->text == "hold down") return POINT{d.CentreX(), d.CentreY()};
                if (down->text != "down") continue;
                for (const twtest::TextLabel* hold : marks) {
                    const PixelBox h = p.OnScreen(hold->box);
                    if (hold->text == "hold" && std::abs(h.CentreX() - d.CentreX()) < 8 && h.Bottom() <= d.y &&
                        d.y - h.Bottom() < 20)
                        return POINT{d.CentreX(), (h.y + d.Bottom()) / 2};
                }
            }
        }
        return std::nullopt;
    }

    // The lit rope's lower end, the mark that says to hold it to go down, held a while. True when the
    // shaft's tiles moved.
    ::testing::AssertionResult HoldTheRopeDown() {
        const std::optional<POINT> end = HoldDownMark();
        if (!end) return ::testing::AssertionFailure() << "nothing says to hold the rope";
        PointAt(end->x, end->y);
        if (auto r = Frames(2); !r) return r;
        const std::vector<int> before = ShaftTops();
        PostMessageW(g_gameWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(end->x, end->y));
        if (auto r = Frames(150); !r) return r;
        PostMessageW(g_gameWindow, WM_LBUTTONUP, 0, MAKELPARAM(end->x, end->y));
        if (auto r = Frames(120); !r) return r;
        if (ShaftTops() != before) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the shaft did not move";
    }

    // The well's objects still listed.
    size_t ListedInTheWell() {
        Hub* hub = SceneAs<Hub>(CART_CHAPTER5_GAME1);
        size_t n = 0;
        if (hub)
            for (cHiddenObject* o : hub->GetManager().GetToFindList()) n += o->GetMenu() == kWell;
        return n;
    }

    // The lit shaft searched as a player searches it: each picture that shows in the well's window
    // (not the shaft's tiles, the rope, the darkness or the frame) clicked once in the middle of what
    // shows of it; when nothing new is in sight, the rope let down as it says; the map piece's island
    // map closed when it comes. True when the well lists nothing more.
    ::testing::AssertionResult SearchTheWellByLooking() {
        std::set<std::string> clicked;
        for (int guard = 0; guard < 60; ++guard) {
            if (ListedInTheWell() == 0) return ::testing::AssertionSuccess();
            if (auto r = Ready(); !r) return r;
            twtest::cDrawnFrame frame;
            frame.Capture();
            const std::vector<ShownPicture> shown = twtest::ReadShownPictures(frame);
            std::optional<PixelBox> window;
            for (const ShownPicture& p : shown)
                if (LabelOf(p).starts_with("wback")) {
                    if (!window) window = p.screen;
                    const int x0 = std::min(window->x, p.screen.x), y0 = std::min(window->y, p.screen.y);
                    const int x1 = std::max(window->Right(), p.screen.Right());
                    const int y1 = std::max(window->Bottom(), p.screen.Bottom());
                    window = PixelBox{x0, y0, x1 - x0, y1 - y0};
                }
            if (!window) return ::testing::AssertionFailure() << "no shaft in sight";
            std::optional<POINT> at;
            for (const ShownPicture& p : shown) {
                const std::string label = LabelOf(p);
                const bool shaft = label.empty() || label.starts_with("wback") || label.starts_with("wrope") ||
                                   label.starts_with("darkness") || label.starts_with("wborder") ||
                                   label == "back";
                if (shaft || clicked.count(label) || !window->Contains(PixelBox{p.screen.CentreX(), p.screen.CentreY(), 0, 0}))
                    continue;
                if ((at = MiddleOfWhatShows(frame, p.texture, p.screen))) {
                    clicked.insert(label);
                    break;
                }
            }
            if (!at) {
                if (auto r = HoldTheRopeDown(); !r) return r << " (" << ListedInTheWell() << " still listed)";
                continue;
            }
            if (auto r = cGameRunner::ClickAt(at->x, at->y); !r) return r;
            if (auto r = Frames(40); !r) return r;
            if (Chapter5()->IsMapRunning())
                if (auto r = CloseTheMap(); !r) return r;
        }
        return ::testing::AssertionFailure() << "the well kept listing objects";
    }

    // The interlude hub's ten things, named in its task line by the numbers they show: each clicked
    // in the middle of what shows of it, until none is left.
    ::testing::AssertionResult CollectTheTenByLooking() {
        Interlude* hub = SceneAs<Interlude>(CART_CHAPTER5_ISS);
        if (!hub) return ::testing::AssertionFailure() << "no interlude hub";
        for (const char* number : {"1", "2", "3", "4", "5", "31", "7", "8", "9", "10"}) {
            if (auto r = Ready(); !r) return r;
            const int left = hub->CountLeft();
            if (auto r = ClickPicture(number); !r) return r;
            if (!Await([&] { return hub->CountLeft() < left; }, 100, "the collection"))
                return ::testing::AssertionFailure() << "the thing that reads \"" << number << "\" was not collected";
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }

    // ---- the picture-guessing game ----

    // Each picture uncovered by clicks in the middle of the round window, its name read off what the
    // strokes bring out and typed, sent with Enter; until the map is named and its island map closed.
    // `typed`: the names as they were typed.
    ::testing::AssertionResult NamePicturesByLooking(std::vector<std::string>* typed) {
        for (int picture = 0; picture < Pictures::GAME_PICTURES; ++picture) {
            if (auto r = Await([&] { return Offered(kPictures, Pictures::ANSWER_BOX); }, 1500, "the answer box"); !r) return r;
            if (auto r = Ready(); !r) return r;
            std::string name;
            if (auto r = UncoverAndRead(&name); !r) return r << " (picture " << picture << ")";
            typed->push_back(name);
            if (auto r = Type(platform::Utf8ToWide(name)); !r) return r;
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = Key(VK_RETURN); !r) return r;
            if (!AwaitEvent(EV_GUESS_ACCEPTED, from, 100))
                return ::testing::AssertionFailure() << "the picture that reads \"" << name << "\" was refused";
            cChapter5Cartridge* chapter = Chapter5();
            if (auto r = Await([&] { return chapter->IsMapRunning() || Offered(kPictures, Pictures::ANSWER_BOX); }, 1500,
                               "the next picture or the island map");
                !r)
                return r;
            if (chapter->IsMapRunning()) return CloseTheMap();
        }
        return ::testing::AssertionFailure() << "fifteen named and no island map";
    }
    // The round window: the middle half of the frame round it (the turning backdrop behind it reads
    // nothing).
    static std::optional<PixelBox> RoundWindow(const std::vector<ShownPicture>& shown) {
        const std::optional<PixelBox> frame = Shows(shown, "border");
        if (!frame) return std::nullopt;
        return PixelBox{frame->x + frame->width / 4, frame->y + frame->height / 4, frame->width / 2, frame->height / 2};
    }
    // Strokes in the round window (its middle, then a little beside it) until a picture in
    // the window shows a label; that label.
    ::testing::AssertionResult UncoverAndRead(std::string* name) {
        std::set<const cTexture*> before;
        std::vector<ShownPicture> shown = Look();
        for (const ShownPicture& p : shown) before.insert(p.texture);
        const std::optional<PixelBox> window = RoundWindow(shown);
        if (!window) return ::testing::AssertionFailure() << "no round window in sight";
        const int offsets[][2] = {{0, 0}, {40, 0}, {0, 40}};
        for (const auto& offset : offsets) {
            // The last picture's glow leaves the window before the player strokes.
            if (auto r = Await([] { return Still(kPictures); }, 300, "the window still"); !r) return r;
            if (auto r = cGameRunner::ClickAt(window->CentreX() + offset[0], window->CentreY() + offset[1]); !r) return r;
            // A stroke fills in over a second; the pointer may wander after it.
            if (auto r = Frames(130); !r) return r;
            if (auto r = LookAtTheStrokedPicture(); !r) return r;
            for (const ShownPicture& p : Look()) {
                // What came out in the window: a picture drawn there that had nothing to read before.
                if (before.count(p.texture) || !window->Contains(PixelBox{p.screen.CentreX(), p.screen.CentreY(), 0, 0}))
                    continue;
                for (const twtest::TextLabel& label : p.text.labels)
                    if (!label.OfMark()) *name = label.text;
            }
            if (!name->empty()) {
                if (m_shotFirst) Shot("picture-uncovered");
                m_shotFirst = false;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "three strokes and nothing to read in the window";
    }
    bool m_shotFirst = true;

    // ---- the night level's differences ----

    // The pictures shown in one copy of the night and not in the other: each labelled picture of the
    // night whose twin place in the other copy shows another picture. The copies' distance is read
    // off the pictures that stand twice, one above the other; the lower copy begins at the top of the
    // seam between them.
    struct Difference {
        std::string label;
        POINT at{0, 0};
    };
    ::testing::AssertionResult FindDifferences(std::vector<Difference>* differences) {
        differences->clear();
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<ShownPicture> shown = twtest::ReadShownPictures(frame);
        std::map<int, int> distances;
        for (const ShownPicture& a : shown)
            for (const ShownPicture& b : shown)
                if (a.texture == b.texture && a.screen.x == b.screen.x && b.screen.y - a.screen.y > 100)
                    ++distances[b.screen.y - a.screen.y];
        if (distances.empty()) return ::testing::AssertionFailure() << "no picture stands twice";
        const int apart = std::max_element(distances.begin(), distances.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        // The seam, known by its file: it reads nothing (a strip named so reads as part of neither copy).
        int seamEntry = -1;
        for (int i = 0; i < frame.Count() && seamEntry < 0; ++i)
            if (const cTexture* t = frame.Entry(i).texture; t && t->GetPath() && std::wstring(t->GetPath()).ends_with(L"/game3/border.png"))
                seamEntry = i;
        if (seamEntry < 0) return ::testing::AssertionFailure() << "no seam between the copies";
        const SpriteDrawEntry& e = frame.Entry(seamEntry);
        const float seamTop = WorldToPixel(e.left, std::max(e.top, e.bottom)).y;
        const int seamY = static_cast<int>(std::lround(seamTop));
        // The points of the picture's own texels, moved down by dy, where the seam is drawn on top:
        // what lies there cannot be compared.
        auto underTheSeam = [&](const ShownPicture& p, int dy) {
            int n = 0;
            for (int y = std::max(p.screen.y, 0); y < std::min(p.screen.Bottom(), 600); ++y)
                for (int x = std::max(p.screen.x, 0); x < std::min(p.screen.Right(), 800); x += 2) {
                    const float fx = static_cast<float>(x) + 0.5f;
                    if (!frame.ClearAt(p.entry, PixelToWorld(fx, static_cast<float>(y) + 0.5f)))
                        n += frame.At(PixelToWorld(fx, static_cast<float>(y + dy) + 0.5f)).entry == seamEntry;
                }
            return n;
        };
        std::string hidden;
        auto twinAt = [&](const ShownPicture& p, int dy) {
            for (const ShownPicture& q : shown)
                if (q.texture == p.texture && std::abs(q.screen.x - p.screen.x) <= 2 && std::abs(q.screen.y - (p.screen.y + dy)) <= 2)
                    return true;
            return false;
        };
        for (const ShownPicture& p : shown) {
            const int y = p.screen.CentreY();
            const bool upper = y < seamY && y >= seamY - apart;
            const bool lower = y >= seamY && y < seamY + apart;
            // The night's own pictures: the HUD's buttons and the finds flying to its panel are not.
            const iGUIComponent* owner = frame.Owner(p.entry);
            const bool ofTheNight = owner && owner->GetMenu() && owner->GetMenu()->GetId() == kNight;
            if (!ofTheNight || p.entry == seamEntry || (!upper && !lower) || p.screen.height >= apart ||
                (frame.Entry(p.entry).colour >> 24) < 0x80 || p.text.labels.empty())
                continue;
            if (twinAt(p, upper ? apart : -apart)) continue;
            if (underTheSeam(p, 0) + underTheSeam(p, upper ? apart : -apart) > 0) hidden += " " + p.text.labels.front().text;
            if (std::optional<POINT> at = MiddleOfWhatShows(frame, p.texture, p.screen))
                differences->push_back({p.text.labels.front().text, *at});
        }
        if (!hidden.empty()) return ::testing::AssertionFailure() << "the seam lies over differences:" << hidden;
        return ::testing::AssertionSuccess();
    }
    // Each difference clicked in the middle of what shows of it, the map piece's island map closed
    // when it comes, until the copies show no difference. `clicked`: the labels, in order.
    ::testing::AssertionResult FindDifferencesByLooking(std::vector<std::string>* clicked) {
        cChapter5Cartridge* chapter = Chapter5();
        std::map<std::string, int> tries;
        for (int guard = 0; guard < 60; ++guard) {
            if (auto r = Ready(); !r) return r;
            if (chapter->IsMapRunning()) {
                if (auto r = CloseTheMap(); !r) return r;
                continue;
            }
            std::vector<Difference> differences;
            if (auto r = FindDifferences(&differences); !r) return r;
            if (differences.empty()) return ::testing::AssertionSuccess();
            const Difference& next = differences.front();
            if (++tries[next.label] > 3)
                return ::testing::AssertionFailure() << "\"" << next.label << "\" stays a difference after three clicks";
            clicked->push_back(next.label);
            if (auto r = cGameRunner::ClickAt(next.at.x, next.at.y); !r) return r;
            // The find flies to the panel.
            if (auto r = Frames(150); !r) return r;
        }
        return ::testing::AssertionFailure() << "the differences never ran out";
    }

    // ---- the search rounds ----

    // The series started by a click on the scene's start mark; then in each round, once the card has
    // gone, the picture that came into the scene clicked in the middle of what shows of it; until
    // the last round's picture opens the island map, which is closed. `clicked`: the labels of the
    // pictures clicked.
    ::testing::AssertionResult PlayRoundsByLooking(std::vector<std::string>* clicked) {
        if (auto r = Ready(); !r) return r;
        const std::vector<ShownPicture> start = Look();
        std::optional<PixelBox> mark;
        for (const ShownPicture& picture : start)
            if (const twtest::PictureMark* m = picture.text.FindMark("click"); m && !mark) mark = picture.OnScreen(m->box);
        if (!mark) return ::testing::AssertionFailure() << "no start mark in sight";
        if (auto r = ClickAt(*mark); !r) return r;
        // What the scene showed before its first round: nothing of that is a round's picture.
        std::set<const cTexture*> seen;
        {
            twtest::cDrawnFrame frame;
            frame.Capture();
            for (int i = 0; i < frame.Count(); ++i) seen.insert(frame.Entry(i).texture);
        }
        cChapter5Cartridge* chapter = Chapter5();
        for (int round = 0; round <= Rounds::ROUNDS; ++round) {
            if (auto r = Ready(); !r) return r << " (round " << round + 1 << ")";
            if (chapter->IsMapRunning()) return CloseTheMap();
            if (round == Rounds::ROUNDS) break;
            std::optional<POINT> at;
            const cTexture* came = nullptr;
            std::string label;
            auto arrived = [&] {
                twtest::cDrawnFrame frame;
                frame.Capture();
                for (const ShownPicture& picture : twtest::ReadShownPictures(frame)) {
                    const SpriteDrawEntry& e = frame.Entry(picture.entry);
                    if (seen.count(picture.texture) || (e.colour >> 24) < 0xC0) continue;
                    if ((at = MiddleOfWhatShows(frame, picture.texture, picture.screen))) {
                        came = picture.texture;
                        label = picture.text.labels.empty() ? "" : picture.text.labels.front().text;
                        return true;
                    }
                }
                return false;
            };
            if (auto r = Await(arrived, 300, "a picture coming into the scene"); !r) return r << " (round " << round + 1 << ")";
            seen.insert(came);
            clicked->push_back(label);
            if (auto r = cGameRunner::ClickAt(at->x, at->y); !r) return r;
            if (auto r = Frames(10); !r) return r;
        }
        return ::testing::AssertionFailure() << "fifteen rounds and no island map";
    }
};

// The island map with every location found: each piece shows whole inside the screen, and no piece
// is drawn where another shows.
TEST_F(Chapter5ByLooking, TheIslandMapShowsEachPieceWholeAndBesideTheOthers) {
    // The levels done, the hub's own piece the one the map brings.
    WritePlayer({CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX,
                 CHAPTER5_GAME6_INDEX},
                true);
    ASSERT_FALSE(HasFatalFailure()) << "no player written";
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    cChapter5Cartridge* chapter = Chapter5();
    ASSERT_NE(chapter, nullptr);
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, 0);
    ASSERT_TRUE(Await([&] { return Offered(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT); }, 1200, "the map clickable"));
    ASSERT_TRUE(Frames(30));
    Shot("island-map-whole");
    std::vector<iGUIComponent*> pieces;
    for (int location = 0; location < ISLAND_MAP_LOCATIONS; ++location) {
        const cChapter5Cartridge::IslandMapLocation& l = chapter->GetLocation(location);
        for (int i = 0; i < l.count; ++i) pieces.push_back(l.pieces[static_cast<size_t>(i)]);
    }
    ASSERT_EQ(pieces.size(), 11u);
    twtest::cDrawnFrame frame;
    frame.Capture();
    const D3DXVECTOR2 screen = WorldToPixel(GetScreenCornerWorld().x * -1.0f, GetScreenCornerWorld().y * -1.0f);
    for (iGUIComponent* piece : pieces) {
        ASSERT_NE(piece, nullptr);
        const std::vector<int> entries = frame.EntriesOf(piece);
        EXPECT_FALSE(entries.empty()) << "piece " << piece->GetId() << " not drawn";
        std::string fault;
        for (int e : entries) {
            const SpriteDrawEntry& entry = frame.Entry(e);
            const D3DXVECTOR2 a = WorldToPixel(entry.left, entry.top), b = WorldToPixel(entry.right, entry.bottom);
            for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y) && fault.empty(); y += 2.0f)
                for (float x = std::min(a.x, b.x); x <= std::max(a.x, b.x) && fault.empty(); x += 2.0f) {
                    const D3DXVECTOR2 at = PixelToWorld(x, y);
                    if (frame.AtOwn(at, piece).owner != piece) continue;
                    const std::string where = std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
                    if (x < 0.0f || y < 0.0f || x >= screen.x || y >= screen.y) fault = "drawn off the screen at " + where;
                    for (iGUIComponent* other : pieces)
                        if (other != piece && fault.empty() && frame.AtOwn(at, other).owner == other)
                            fault = "drawn with piece " + std::to_string(other->GetId()) + " at " + where;
                }
        }
        EXPECT_EQ(fault, "") << "piece " << piece->GetId();
    }
    End();
}

const Step kToThePictures[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::PICTURES_EXIT,
     .item = kPictures},
};

class Chapter5PicturesByLooking : public Chapter5ByLooking, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Chapter5PicturesByLooking, EachPictureIsNamedByWhatItsStrokesBringOut) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME5_INDEX, GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToThePictures)) << LastEvents() << "; " << MenuStack();
    std::vector<std::string> typed;
    ASSERT_TRUE(NamePicturesByLooking(&typed)) << LastEvents() << "; " << MenuStack();
    EXPECT_EQ(typed.size(), static_cast<size_t>(Pictures::GAME_PICTURES));
    EXPECT_EQ(typed.back(), "map") << "the island map comes last";
    EXPECT_EQ(std::set<std::string>(typed.begin(), typed.end()).size(), typed.size()) << "fifteen pictures, each once";
    ASSERT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, 0, 1500));
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter5PicturesByLooking, ::testing::Values(1u, 2u, 3u));

// Before its first stroke the round window shows nothing to read: no label of what is drawn there
// (the turning backdrop's, the frame's) lies on top where the picture's name comes out.
TEST_F(Chapter5ByLooking, ThePictureWindowReadsNothingBeforeItsFirstStroke) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME5_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToThePictures)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Await([&] { return Offered(kPictures, Pictures::ANSWER_BOX); }, 1500, "the answer box"));
    ASSERT_TRUE(Ready());
    twtest::cDrawnFrame frame;
    frame.Capture();
    const std::vector<ShownPicture> shown = twtest::ReadShownPictures(frame);
    const std::optional<PixelBox> window = RoundWindow(shown);
    ASSERT_TRUE(window) << "no round window in sight";
    Shot("picture-window");
    for (const ShownPicture& p : shown)
        for (const twtest::TextLabel& label : p.text.labels) {
            const PixelBox at = p.OnScreen(label.box);
            if (!window->Contains(PixelBox{at.CentreX(), at.CentreY(), 0, 0})) continue;
            const D3DXVECTOR2 middle = PixelToWorld(static_cast<float>(at.CentreX()) + 0.5f, static_cast<float>(at.CentreY()) + 0.5f);
            EXPECT_NE(frame.At(middle).texture, p.texture) << "\"" << label.text << "\" reads in the window";
        }
    End();
}

// A name typed into the answer bar reads alone there (no word of the bar's picture beneath it); a
// wrong one sent shows red for a moment and stays in the bar.
TEST_F(Chapter5ByLooking, ATypedNameReadsAloneInTheBarAndAWrongOneShowsRed) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME5_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToThePictures)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Await([&] { return Offered(kPictures, Pictures::ANSWER_BOX); }, 1500, "the answer box"));
    ASSERT_TRUE(Ready());
    auto* bar = dynamic_cast<cEditbox*>(Find(kPictures, Pictures::ANSWER_BOX));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(Type(L"Nosuchname"));
    ASSERT_TRUE(Frames(5));
    // Where the bar writes what is typed: the middle of it, 0.32 of its width and 0.53 of its height.
    const PixelBox whole = OnScreen(*bar);
    const int w = whole.width * 32 / 100, h = whole.height * 53 / 100;
    const PixelBox typed{whole.CentreX() - w / 2, whole.CentreY() - h / 2, w, h};
    EXPECT_EQ(LabelsIn(Look(), typed), "") << "labels under the typed name";
    Shot("pictures-typed");
    auto reds = [&] {
        const twtools::SamplePixels frame = ScreenPixels();
        int n = 0;
        for (int y = std::max(typed.y, 0); y < std::min(typed.Bottom(), frame.height); ++y)
            for (int x = std::max(typed.x, 0); x < std::min(typed.Right(), frame.width); ++x) {
                const uint32_t c = frame.At(x, y);
                n += ((c >> 16) & 0xFF) > 120 && ((c >> 8) & 0xFF) < 70 && (c & 0xFF) < 70;
            }
        return n;
    };
    const int before = reds();
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(Frames(3));
    EXPECT_GT(reds(), before + 20) << "no red on the wrong name";
    Shot("pictures-wrong");
    ASSERT_TRUE(Frames(60));
    EXPECT_LE(reds(), before) << "the red stays";
    ASSERT_NE(bar->GetText(), nullptr);
    EXPECT_EQ(std::wstring(bar->GetText()), L"Nosuchname");
    End();
}

// The names of each picture moved to the next picture of the catalogue: the pictures still show
// their own names, which the game now refuses.
TEST_F(Chapter5ByLooking, PicturesWhoseNamesWereSwappedRefuseWhatTheyShow) {
    ASSERT_TRUE(EditTexts("data/text/c4s5names.txt", [](std::vector<twtools::SampleKey>& keys) {
        const std::vector<std::string> stems = {"map", "potion", "ace", "feather", "cabbage", "egg", "shell", "totem",
                                                "tentacles", "mushroom", "lion", "hare", "leaf", "sunflower", "cup",
                                                "hay", "raven", "squirrel", "watermelon", "ring", "hyena", "onion",
                                                "rooster", "crystal", "gravestone", "wheel", "mummy", "mouse", "coin",
                                                "cauldron"};
        for (twtools::SampleKey& key : keys)
            for (size_t i = 0; i < stems.size(); ++i)
                if (key.key.size() > stems[i].size() && key.key.starts_with(stems[i]) &&
                    key.key.find_first_not_of("0123456789", stems[i].size()) == std::string::npos)
                    key.value = stems[(i + 1) % stems.size()];
    }));
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME5_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToThePictures)) << LastEvents() << "; " << MenuStack();
    std::vector<std::string> typed;
    ExpectDefeated(NamePicturesByLooking(&typed), "was refused");
    EXPECT_EQ(typed.size(), 1u) << "the first picture read and refused";
    End();
}

const Step kToTheRounds[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::GAME6_EXIT, .item = kRounds},
};

class Chapter5RoundsByLooking : public Chapter5ByLooking, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Chapter5RoundsByLooking, EachRoundsPictureIsClickedWhereItComesIntoTheScene) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME6_INDEX, GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToTheRounds)) << LastEvents() << "; " << MenuStack();
    std::vector<std::string> clicked;
    ASSERT_TRUE(PlayRoundsByLooking(&clicked)) << LastEvents() << "; " << MenuStack();
    EXPECT_EQ(clicked.size(), static_cast<size_t>(Rounds::ROUNDS));
    EXPECT_EQ(clicked.back(), "map") << "the map comes last";
    ASSERT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, 0, 1500));
    EXPECT_EQ(twtest::RecordedIndexOf(EV_ROUNDS_MISS, 0), -1) << "no miss on the way";
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter5RoundsByLooking, ::testing::Values(1u, 2u, 3u));

// The first round's picture taken out of what the rounds count, its picture as it was: it is clicked
// where it shows, and the click is a miss that starts the rounds again.
TEST_F(Chapter5ByLooking, ARoundWhosePictureNoLongerCountsIsMissedWhereItShows) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME6_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToTheRounds)) << LastEvents() << "; " << MenuStack();
    Rounds* rounds = SceneAs<Rounds>(CART_CHAPTER5_GAME6);
    ASSERT_NE(rounds, nullptr);
    // The round table is drawn as the scene loads: the first round shows its last entry.
    iGUIComponent* first = rounds->GetRoundObject(Rounds::ROUNDS - 1);
    ASSERT_NE(first, nullptr);
    rounds->GetManager().Remove(first->GetId());
    std::vector<std::string> clicked;
    ExpectDefeated(PlayRoundsByLooking(&clicked), "a picture coming into the scene");
    EXPECT_GE(twtest::RecordedIndexOf(EV_ROUNDS_MISS, 0), 0) << "the click on the picture shown was a miss";
    EXPECT_FALSE(Player()->IsGameCompleted(CHAPTER5_INDEX, CHAPTER5_GAME6_INDEX));
    End();
}

// Before the first round, while the scene waits for its start, what comes and goes in it (the
// blinking eyes) reads no name: only a round's picture comes in as a thing to click.
TEST_F(Chapter5ByLooking, WhatComesAndGoesBeforeTheFirstRoundReadsNoName) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME6_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToTheRounds)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Ready());
    // Each labelled picture's faintest and strongest alpha over six seconds.
    std::map<const cTexture*, std::pair<uint32_t, uint32_t>> alphas;
    std::map<const cTexture*, std::string> labels;
    for (int look = 0; look < 36; ++look) {
        ASSERT_TRUE(Frames(10));
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::set<const cTexture*> drawn;
        for (const ShownPicture& p : twtest::ReadShownPictures(frame)) {
            if (p.text.labels.empty() || !drawn.insert(p.texture).second) continue;
            const uint32_t a = frame.Entry(p.entry).colour >> 24;
            auto [it, fresh] = alphas.try_emplace(p.texture, a, a);
            it->second = {std::min(it->second.first, a), std::max(it->second.second, a)};
            labels[p.texture] = p.text.labels.front().text;
        }
        for (auto& [texture, range] : alphas)
            if (!drawn.count(texture)) range.first = 0;
    }
    std::string named;
    for (const auto& [texture, range] : alphas)
        if (range.first < 0x40 && range.second >= 0xC0) named += " \"" + labels[texture] + "\"";
    EXPECT_EQ(named, "") << "pictures that came and went";
    End();
}

const Step kToTheNight[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::NIGHT_EXIT, .item = kNight},
};

class Chapter5NightByLooking : public Chapter5ByLooking, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Chapter5NightByLooking, EachDifferenceBetweenTheCopiesIsClickedWhereItShows) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME3_INDEX, GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToTheNight)) << LastEvents() << "; " << MenuStack();
    Shot("night-differences");
    std::vector<std::string> clicked;
    ASSERT_TRUE(FindDifferencesByLooking(&clicked)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, 0, 1500)) << ToFind();
    EXPECT_TRUE(Player()->IsGameCompleted(CHAPTER5_INDEX, CHAPTER5_GAME3_INDEX));
    EXPECT_NE(std::find(clicked.begin(), clicked.end(), "mapc"), clicked.end()) << "the map piece among them";
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter5NightByLooking, ::testing::Values(1u, 2u, 3u));

// The map piece to find moved from the upper copy, where it shows, to its twin in the lower copy,
// which the draw hid: the piece shown stays a difference however often it is clicked.
TEST_F(Chapter5ByLooking, ANightWhoseMapPieceMovedUnderItsHiddenTwinKeepsTheShownOne) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME3_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToTheNight)) << LastEvents() << "; " << MenuStack();
    Night* night = SceneAs<Night>(CART_CHAPTER5_GAME3);
    ASSERT_NE(night, nullptr);
    // The lower copy's objects: the upper ones' ids + 100, in group 1.
    const int twin = Night::MAP_PIECE + 100;
    cHiddenObjectManager& manager = night->GetManager();
    ASSERT_TRUE(manager.IsToFind(Night::MAP_PIECE));
    manager.Remove(Night::MAP_PIECE);
    manager.Activate(1, twin);
    ASSERT_TRUE(manager.IsToFind(twin));
    std::vector<std::string> clicked;
    ExpectDefeated(FindDifferencesByLooking(&clicked), "\"mapc\" stays a difference");
    EXPECT_FALSE(Player()->IsGameCompleted(CHAPTER5_INDEX, CHAPTER5_GAME3_INDEX));
    End();
}

// To the coal level's list, the coal picked up and used on the paper's spot over the map piece (the
// piece lies under the click areas' cut-outs and marks of the sample set: the paper is what is read
// here).
const Step kToThePaper[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::COAL_EXIT, .item = kCoal},
    {.kind = STEP_PICK_UP, .scene = CART_CHAPTER5_GAME4, .menu = kCoal, .component = Coal::COAL},
    {.kind = STEP_USE, .menu = kCoal, .component = Coal::PAPER_SPOT, .item = Coal::COAL},
};

class Chapter5CoalByLooking : public Chapter5ByLooking {
protected:
    // A player at the coal level's list.
    ::testing::AssertionResult AtTheCoalsList() {
        WritePlayer({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX}, true);
        EditPlayer([](cPlayerProfile* bob) {
            bob->GetGameProgress(CHAPTER5_INDEX, CHAPTER5_GAME4_INDEX).sprogress = Coal::FLAG_COUNTED_DONE;
        });
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "no player written";
        if (auto r = ReturningPlayerAtTheHub(); !r) return r;
        if (auto r = Play(std::span<const Step>(kToThePaper, 2)); !r) return r << "; " << MenuStack();
        return Settle(60);
    }
    // The same, the paper then open with the coal in the hand.
    ::testing::AssertionResult AtThePaperWithTheCoal() {
        if (auto r = AtTheCoalsList(); !r) return r;
        if (auto r = Play(std::span<const Step>(kToThePaper).subspan(2)); !r) return r << "; " << MenuStack();
        return Await([&] { return IsMenuShown(MENU_SHADING_CLOSEUP); }, 600, "the paper");
    }
};

TEST_F(Chapter5CoalByLooking, TheCoalRubbedOverThePaperWhereItShowsBringsOutTheMap) {
    ASSERT_TRUE(AtThePaperWithTheCoal()) << LastEvents() << "; " << MenuStack();
    Shot("coal-paper");
    ASSERT_TRUE(RubTheMap()) << LastEvents() << "; " << MenuStack();
    EXPECT_TRUE(Await([&] { return (Progress(CHAPTER5_GAME4_INDEX) & Coal::FLAG_MAP_FOUND) != 0; }, 600, "the map piece found"));
    EXPECT_FALSE(Player()->HasInventoryItem(Coal::COAL)) << "the coal used up";
    End();
}

// The place that takes the coal moved off the paper, the paper as it was: rubbing all of it brings
// out nothing.
TEST_F(Chapter5CoalByLooking, ThePaperWhoseRubbingPlaceMovedAwayStaysBlank) {
    ASSERT_TRUE(AtThePaperWithTheCoal()) << LastEvents() << "; " << MenuStack();
    ASSERT_NO_FATAL_FAILURE(MoveClickArea(MENU_SHADING_CLOSEUP, Coal::MAP, GUIRect{-0.45f, 0.5f, -0.2f, 0.3f}, false));
    ExpectDefeated(RubTheMap(), "not done");
    EXPECT_EQ(Progress(CHAPTER5_GAME4_INDEX) & Coal::FLAG_MAP_FOUND, 0);
    End();
}

// Below the paper a square shows how dark to rub the map. Rubbed lightly, pass after pass, the map
// never shows as dark as the square nearly all over before it counts: a player who rubs it so far is
// done.
TEST_F(Chapter5CoalByLooking, TheMapShowsAsDarkAsThePapersSquareOnlyOnceItCounts) {
    ASSERT_TRUE(AtThePaperWithTheCoal()) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Frames(40));
    const std::optional<PixelBox> paper = PaperShown(Look());
    ASSERT_TRUE(paper) << "no paper in sight";
    // The words under the paper, and the square right of them.
    const PixelBox under{paper->x, paper->Bottom(), paper->width, 40};
    const twtest::PictureText seen = ReadScreen(under);
    const twtest::TextLabel* words = nullptr;
    for (const twtest::TextLabel& l : seen.labels)
        if (l.text.find("dark") != std::string::npos) words = &l;
    ASSERT_NE(words, nullptr) << "nothing under the paper says how dark:\n" << seen.Describe();
    const twtools::SamplePixels before = ScreenPixels();
    ASSERT_FALSE(before.argb.empty());
    const int row = words->box.y + words->box.height / 2;
    const uint32_t pale = before.At(words->box.x - 1, row);
    int x = words->box.Right();
    while (x < paper->Right() && before.At(x, row) == pale) ++x;
    // Past the words' patch, a run of one colour: the square.
    int run = 0;
    for (const int end = x + 8; x < end && run < 12; ++x)
        for (run = 0; x + run < paper->Right() && before.At(x + run, row) == before.At(x, row);) ++run;
    --x;
    ASSERT_GE(run, 12) << "no square right of \"" << words->text << "\"";
    const uint32_t square = before.At(x + run / 2, row);
    // How far a pixel lies from the bare paper, channel by channel.
    const uint32_t bare = before.At(paper->x + 20, paper->y + 20);
    auto off = [&](uint32_t c) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8) d += std::abs(int((c >> shift) & 0xFF) - int((bare >> shift) & 0xFF));
        return d;
    };
    ASSERT_GT(off(square), 60) << "the square shows no darker than the paper";
    // Points over the bare paper, as each pass leaves them.
    std::vector<POINT> points;
    for (int y = paper->y + 6; y < paper->Bottom() - 6; y += 12)
        for (int px = paper->x + 6; px < paper->Right() - 6; px += 12)
            if (before.At(px, y) == bare) points.push_back(POINT{px, y});
    ASSERT_GT(points.size(), 200u);
    const int from = static_cast<int>(twtest::g_recorded.size());
    auto done = [&] { return twtest::RecordedIndexOf(EV_CLOCK_PAUSE, from) >= 0; };
    std::vector<std::vector<uint32_t>> passes;
    // The button held all along, as letting it go puts the coal back: rows 24 pixels apart, each
    // pass 8 further down, the pointer 9 pixels a frame; what shows looked at after each pass.
    bool pressed = false;
    POINT last{};
    for (int pass = 0; pass < 40 && !done(); ++pass) {
        for (int y = paper->y + 4 + 8 * (pass % 3); y < paper->Bottom() - 2 && !done(); y += 24) {
            const bool back = (y - paper->y) / 24 % 2 != 0;
            for (int step = 0; step * 9 < paper->width - 8 && !done(); ++step) {
                last = POINT{back ? paper->Right() - 4 - step * 9 : paper->x + 4 + step * 9, y};
                PointAt(last.x, last.y);
                if (!pressed) {
                    ASSERT_TRUE(Frames(1));
                    PostMessageW(g_gameWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(last.x, last.y));
                    pressed = true;
                }
                ASSERT_TRUE(Frames(1));
            }
        }
        if (done()) break;
        const twtools::SamplePixels frame = ScreenPixels();
        std::vector<uint32_t>& shown = passes.emplace_back();
        for (const POINT& p : points) shown.push_back(frame.At(p.x, p.y));
    }
    PostMessageW(g_gameWindow, WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
    ASSERT_TRUE(done()) << "the map does not count after " << passes.size() << " passes";
    // A while into the map's fading in, what of the paper is the map shows it; the paper round it
    // stays bare.
    ASSERT_TRUE(Frames(80));
    const twtools::SamplePixels revealed = ScreenPixels();
    std::vector<size_t> map;
    for (size_t i = 0; i < points.size(); ++i)
        if (2 * off(revealed.At(points[i].x, points[i].y)) > off(square)) map.push_back(i);
    ASSERT_GT(map.size(), points.size() / 2);
    Shot("map-fading-in");
    for (size_t pass = 0; pass < passes.size(); ++pass) {
        size_t dark = 0;
        for (size_t i : map) dark += off(passes[pass][i]) >= off(square);
        // A few points lighter still read as done to a player.
        EXPECT_LT(20 * dark, 19 * map.size()) << "after pass " << pass + 1 << " the map shows as dark as the square at " << dark
                                              << " of " << map.size() << " points, and does not count";
    }
    EXPECT_GE(passes.size(), 1u) << "the first light pass counted: nothing to compare";
    ASSERT_TRUE(CloseTheMap());
    End();
}

// The paper opened from the map piece with nothing in the hand: pointed at, before any click, it
// names what to do there; clicked, its tip tells how far to rub.
TEST_F(Chapter5CoalByLooking, ThePaperOpenedWithoutTheCoalSaysWhatToDoWherePointedAt) {
    ASSERT_TRUE(AtTheCoalsList()) << LastEvents();
    const std::optional<PixelBox> piece = MarkBox("Map piece");
    ASSERT_TRUE(piece) << "no map piece in sight";
    ASSERT_TRUE(ClickAt(*piece));
    ASSERT_TRUE(Await([&] { return IsMenuShown(MENU_SHADING_CLOSEUP); }, 600, "the paper"));
    ASSERT_TRUE(Frames(60));
    const std::optional<PixelBox> paper = PaperShown(Look());
    ASSERT_TRUE(paper) << "no paper in sight";
    PointAt(paper->CentreX(), paper->CentreY() + paper->height / 4);
    std::string name;
    EXPECT_TRUE(Await([&] { return !(name = TextsShown(MENU_HUD_OVERLAY)).empty(); }, 120, "the paper's name"));
    EXPECT_NE(name.find("rub"), std::string::npos) << name;
    EXPECT_NE(name.find("coal"), std::string::npos) << name;
    Shot("paper-pointed-at");
    // Clicked, it tells how much to rub: the map counts once it shows dark.
    ASSERT_TRUE(cGameRunner::ClickAt(paper->CentreX(), paper->CentreY() + paper->height / 4));
    std::string tip;
    EXPECT_TRUE(Await([&] { return !(tip = TipText()).empty(); }, 300, "the paper's tip"));
    EXPECT_NE(tip.find("dark"), std::string::npos) << tip;
    ASSERT_TRUE(Frames(60));
    Shot("paper-tip");
    End();
}

// The needle, shaped round the corner where a counted piece beneath it took the click, found where it
// shows: where it lay the ground shows again, no letter and no piece of the needle's own colour left.
TEST_F(Chapter5CoalByLooking, TheFoundNeedleLeavesNothingOfItWhereItLay) {
    constexpr int kNeedle = 200;
    ASSERT_TRUE(AtTheCoalsList()) << LastEvents();
    Coal* coal = SceneAs<Coal>(CART_CHAPTER5_GAME4);
    ASSERT_NE(coal, nullptr);
    // The needle listed in place of another object when the draw left it out.
    cHiddenObjectManager& manager = coal->GetManager();
    cHiddenObject* needle = manager.Find(kNeedle);
    ASSERT_NE(needle, nullptr);
    if (!manager.IsToFind(kNeedle)) {
        for (cHiddenObject* o : manager.GetToFindList())
            if (o->GetId() != Coal::MAP_PIECE) {
                manager.Remove(o->GetId());
                break;
            }
        manager.Activate(needle->GetGroup(), kNeedle);
    }
    ASSERT_TRUE(manager.IsToFind(kNeedle));
    const std::optional<PixelBox> lay = Shows(Look(), "needle");
    ASSERT_TRUE(lay) << "no needle in sight";
    Shot("needle-listed");
    auto inLay = [&](const twtools::SamplePixels& frame, auto&& each) {
        for (int y = std::max(lay->y, 0); y < std::min(lay->Bottom(), frame.height); ++y)
            for (int x = std::max(lay->x, 0); x < std::min(lay->Right(), frame.width); ++x) each(frame.At(x, y) & 0xFFFFFF);
    };
    // The needle's own colour: the one most of its box shows while it lies there, of those the ground
    // round it does not.
    const twtools::SamplePixels listed = ScreenPixels();
    std::set<uint32_t> round;
    for (int y = std::max(lay->y - 16, 0); y < std::min(lay->Bottom() + 16, listed.height); ++y)
        for (int x = std::max(lay->x - 16, 0); x < std::min(lay->Right() + 16, listed.width); ++x)
            if (y < lay->y || y >= lay->Bottom() || x < lay->x || x >= lay->Right()) round.insert(listed.At(x, y) & 0xFFFFFF);
    std::map<uint32_t, int> colours;
    inLay(listed, [&](uint32_t c) {
        if (!round.contains(c)) ++colours[c];
    });
    ASSERT_FALSE(colours.empty());
    const uint32_t fill = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(ClickPicture("needle"));
    ASSERT_TRUE(Await([&] { return !coal->GetManager().IsToFind(kNeedle); }, 300, "the needle found"));
    PointAt(300, 450);
    // The found picture shows a while where the needle lay, then flies to the panel.
    ASSERT_TRUE(AwaitEvent(EV_OBJECT_ARRIVED, from, 900));
    ASSERT_TRUE(Frames(30));
    EXPECT_EQ(LabelsIn(Look(), *lay), "") << "names read where the needle lay";
    const twtools::SamplePixels frame = ScreenPixels();
    ASSERT_FALSE(frame.argb.empty());
    int ink = 0, left = 0;
    inLay(frame, [&](uint32_t c) {
        ink += ((c >> 16) & 0xFF) < 24 && ((c >> 8) & 0xFF) < 24 && (c & 0xFF) < 24;
        left += c == fill;
    });
    Shot("needle-found");
    EXPECT_EQ(ink, 0) << "pixels of letters where the needle lay";
    EXPECT_EQ(left, 0) << "pixels of the needle's colour (" << std::hex << fill << ") where it lay";
    End();
}

const Step kToTheGarden[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::GAME2_EXIT, .item = kGarden},
};

class Chapter5ItemsByLooking : public Chapter5ByLooking {
protected:
    // A player at the garden's list, or at the hub's list.
    ::testing::AssertionResult AtTheGardensList() {
        WritePlayer({CHAPTER5_GAME1_INDEX}, true);
        EditPlayer([](cPlayerProfile* bob) {
            bob->GetGameProgress(CHAPTER5_INDEX, CHAPTER5_GAME2_INDEX).sprogress = Garden::BIT_PIECES;
        });
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "no player written";
        if (auto r = ReturningPlayerAtTheHub(); !r) return r;
        if (auto r = Play(kToTheGarden); !r) return r << "; " << MenuStack();
        return Settle(100);
    }
    ::testing::AssertionResult AtTheHubsList() {
        WritePlayer({}, true);
        EditPlayer([](cPlayerProfile* bob) {
            bob->GetGameProgress(CHAPTER5_INDEX, CHAPTER5_GAME1_INDEX).sprogress = Hub::FLAG_LISTED;
        });
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "no player written";
        if (auto r = ReturningPlayerAtTheHub(); !r) return r;
        return Settle(100);
    }
};

TEST_F(Chapter5ItemsByLooking, TheBeesLedToTheSlicesMarkAndTheNailOnTheHiveOpenItWhereTheyShow) {
    ASSERT_TRUE(AtTheGardensList()) << LastEvents();
    Shot("garden-list");
    ASSERT_TRUE(LeadTheBeesByLooking()) << LastEvents() << "; " << MenuStack();
    Shot("garden-hive-open");
    const int done = Garden::BIT_PIECES | Garden::BIT_SLICE | Garden::BIT_HIVE;
    EXPECT_EQ(Progress(CHAPTER5_GAME2_INDEX) & done, done);
    End();
}

// The slice's place moved away from its mark, the mark as it was: the bees led there and the slice
// clicked on it are not set down.
TEST_F(Chapter5ItemsByLooking, ASliceSpotMovedOffItsMarkTakesNoSlice) {
    ASSERT_TRUE(AtTheGardensList()) << LastEvents();
    ASSERT_NO_FATAL_FAILURE(MoveClickArea(kGarden, Garden::SLICE_SPOT, GUIRect{0.5f, 0.5f, 0.6f, 0.4f}));
    ExpectDefeated(LeadTheBeesByLooking(), "the bees on the slice");
    EXPECT_EQ(Progress(CHAPTER5_GAME2_INDEX) & Garden::BIT_SLICE, 0);
    End();
}

// Down to the bottom as the rope's lower end says (held, not clicked), every listed object of the
// shaft clicked where it shows.
TEST_F(Chapter5ItemsByLooking, TheCandleLightsTheWellWhereItShowsAndTheShaftIsSearchedToItsBottom) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    ASSERT_GT(ListedInTheWell(), 0u);
    ASSERT_TRUE(LightTheWellByLooking()) << LastEvents() << "; " << MenuStack();
    EXPECT_EQ(Progress(CHAPTER5_GAME1_INDEX) & Hub::FLAG_LIT, Hub::FLAG_LIT);
    ASSERT_TRUE(SearchTheWellByLooking()) << LastEvents() << "; " << MenuStack();
    Shot("well-searched");
    End();
}

// The lit rope's lower end marked "down" only: nothing says to hold it, and the player who goes by
// what shows stays at the top of the shaft.
TEST_F(Chapter5ItemsByLooking, ARopeThatDoesNotSayToHoldItLeavesTheShaftUnsearched) {
    ASSERT_TRUE(EditFile("data/chapter5/game1/wrope1.png", [](twtools::SampleFile& rope) {
        for (twtools::SampleMark& mark : rope.extras.marks)
            if (mark.label == "hold down") mark.label = "down";
    }));
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    ASSERT_TRUE(LightTheWellByLooking()) << LastEvents() << "; " << MenuStack();
    ExpectDefeated(SearchTheWellByLooking(), "nothing says to hold");
    EXPECT_GT(ListedInTheWell(), 0u);
    End();
}

// The well's mark shows on top, and clicked anywhere on it (its middle and near each corner) opens
// the well; its back button, where it shows, closes it again.
TEST_F(Chapter5ItemsByLooking, TheWellOpensWhereverItsMarkIsClicked) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    const std::optional<PixelBox> mark = MarkBox("The well");
    ASSERT_TRUE(mark) << "no well in sight";
    const int in = 3;
    const POINT points[] = {{mark->CentreX(), mark->CentreY()},     {mark->x + in, mark->y + in},
                            {mark->Right() - in, mark->y + in},     {mark->x + in, mark->Bottom() - in},
                            {mark->Right() - in, mark->Bottom() - in}};
    // The well's sparkle passes over the mark: a point where it shows within a few looks.
    auto markOnTop = [&](const POINT& at) {
        for (int look = 0; look < 10; ++look) {
            twtest::cDrawnFrame frame;
            frame.Capture();
            int entry = -1;
            twtest::TexelBox box;
            if (frame.MarkAt(PixelToWorld(static_cast<float>(at.x) + 0.5f, static_cast<float>(at.y) + 0.5f), &entry, &box))
                return true;
            if (!Frames(3)) return false;
        }
        return false;
    };
    for (const POINT& at : points) EXPECT_TRUE(markOnTop(at)) << "the mark does not show at " << at.x << "," << at.y;
    for (const POINT& at : points) {
        ASSERT_TRUE(Ready());
        ASSERT_TRUE(cGameRunner::ClickAt(at.x, at.y));
        EXPECT_TRUE(Await([&] { return IsMenuShown(kWell); }, 100, "the well")) << "clicked at " << at.x << "," << at.y;
        if (!IsMenuShown(kWell)) continue;
        ASSERT_TRUE(Settle(100));
        if (at.x == points[0].x) Shot("well-dark");
        ASSERT_TRUE(ClickPicture("back"));
        ASSERT_TRUE(WaitGone(kWell, 300));
        ASSERT_TRUE(Settle(40));
    }
    End();
}

// The candle, clicked in the middle of what shows of it, is picked up and nothing else: no object
// beside it takes the same click.
TEST_F(Chapter5ItemsByLooking, TheCandleClickedWhereItShowsTakesOnlyTheCandle) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(ClickPicture("candlec"));
    ASSERT_TRUE(AwaitEvent(EV_ITEM_LANDED, from, 600));
    EXPECT_EQ(twtest::RecordedIndexOf(EV_OBJECT_CLICKED, from), -1) << "an object took the candle's click too";
    End();
}

// The hint asked with the hint button: the screen darkens round the task list and draws nothing black
// over the scene that could read as the hint's mark; the row that reads "Map piece", clicked, brings
// the hint's window round the well's mark, the well being closed.
TEST_F(Chapter5ItemsByLooking, AHintForTheMapPieceChosenOnTheListFramesTheWell) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    const std::optional<POINT> well = MarksMiddle("The well", 1);
    ASSERT_TRUE(well) << "no well in sight";
    PresentNow();
    const twtools::SamplePixels before = ScreenPixels();
    // The hint button's click, with the pointer on the list (the button's own tooltips are the HUD's
    // tests' concern).
    ASSERT_TRUE(Await([&] { return Offered(MENU_HUD_PANEL, kHintButton); }, 300, "the hint button"));
    iGUIComponent* button = Find(MENU_HUD_PANEL, kHintButton);
    ASSERT_NE(button, nullptr);
    PointAt(60, 400);
    g_eventQueue.PostEvent(EV_HINT_REQUEST, button, button->GetTag());
    ASSERT_TRUE(Frames(60));
    PresentNow();
    const twtools::SamplePixels choosing = ScreenPixels();
    ASSERT_EQ(choosing.width, before.width);
    // Right of the task list (the panel's own overlays darken it and its foot).
    const int sceneLeft = 150;
    int turnedBlack = 0;
    for (int y = 0; y < choosing.height; ++y)
        for (int x = sceneLeft; x < choosing.width; ++x)
            turnedBlack += (choosing.At(x, y) & 0xFFFFFF) == 0 && (before.At(x, y) & 0xFFFFFF) != 0;
    Shot("hint-choice");
    EXPECT_LT(turnedBlack, 200) << "pixels of the scene drawn black while a task is chosen";
    // The row as it reads.
    int row = -1;
    for (int k = 0; k < kTaskRows; ++k) {
        const cText* text = dynamic_cast<const cText*>(Find(MENU_HUD_PANEL, kFirstTaskRow + k));
        if (text && text->IsVisible() && text->GetText() && platform::WideToUtf8(text->GetText()) == "Map piece")
            row = kFirstTaskRow + k;
    }
    ASSERT_GE(row, 0) << "no task reads \"Map piece\"";
    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, row, 300, "the map piece's row"));
    // The window is a rim with no name: where the spotlight draws it.
    auto drawnWindow = [&]() -> std::optional<PixelBox> {
        const iGUIComponent* rim = Find(MENU_HINT_SPOTLIGHT, 0);
        if (!rim || !rim->IsVisible() || !IsMenuShown(MENU_HINT_SPOTLIGHT)) return std::nullopt;
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<int> drawn = frame.EntriesOf(rim);
        if (drawn.empty()) return std::nullopt;
        return twtest::EntryOnScreen(frame.Entry(drawn.front()));
    };
    std::optional<PixelBox> window;
    EXPECT_TRUE(Await([&] { return (window = drawnWindow()).has_value(); }, 300, "the hint's window"));
    Shot("hint-on-the-well");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Contains(PixelBox{well->x, well->y, 0, 0}))
        << "the hint's window " << window->x << "," << window->y << " " << window->width << "x" << window->height;
    End();
}

// The rope's place for the candle moved away from its picture, the picture as it was: the candle
// clicked on the rope leaves the well dark.
TEST_F(Chapter5ItemsByLooking, ARopeWhosePlaceMovedOffItsPictureTakesNoCandle) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    ASSERT_NO_FATAL_FAILURE(MoveClickArea(kWell, Hub::PLAIN_ROPE, GUIRect{-0.4f, 0.3f, -0.3f, 0.2f}));
    ExpectDefeated(LightTheWellByLooking(), "stays dark");
    EXPECT_EQ(Progress(CHAPTER5_GAME1_INDEX) & Hub::FLAG_LIT, 0);
    End();
}

// The lit well's darkness, held at three quarters of its flicker's height, is seen through: the
// objects in view under it show, and one with the lit rope's picture laid over it (held still),
// under the darkness too, is found covered there.
TEST_F(Chapter5ItemsByLooking, TheLitDarknessIsSeenThroughAndAPictureUnderItStillCoversAnObject) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    ASSERT_TRUE(LightTheWellByLooking()) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(HoldTheRopeDown()) << LastEvents() << "; " << MenuStack();
    iGUIComponent* darkness = Find(kWell, Hub::DARKNESS);
    iGUIComponent* rope = Find(kWell, Hub::CANDLE_ROPE);
    ASSERT_NE(darkness, nullptr);
    ASSERT_NE(rope, nullptr);
    darkness->SetAlpha(0.75f);
    // What the check finds over the well's objects.
    const auto isObject = [](int menu, int id) { return menu == kWell && id >= 250 && id <= 258; };
    auto wellMisfits = [&](std::vector<twtest::ClickArea>* objects) {
        PresentNow();
        twtest::PresentedFrame shown;
        EXPECT_TRUE(shown.Read());
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<twtest::ClickArea> areas = twtest::ReachableClickAreas();
        if (objects)
            for (const twtest::ClickArea& a : areas)
                if (isObject(a.menu, a.id) && a.component->GetFinalAlpha() > 0.9f) objects->push_back(a);
        const auto acts = [this](const iGUIComponent* c) { return twtest::ActsOnClickIn(ActiveScenes(), c); };
        std::string found;
        for (const twtest::ClickMisfit& m : twtest::CheckPresentedClickAreas(frame, shown, areas, "well", acts, nullptr))
            if (isObject(m.menu, m.id)) found += twtest::Describe(m) + "\n";
        return found;
    };
    std::vector<twtest::ClickArea> objects;
    EXPECT_EQ(wellMisfits(&objects), "");
    ASSERT_FALSE(objects.empty()) << "no well object in view";
    const twtest::ClickArea& object = objects.front();
    const D3DXVECTOR2 middle((object.area.left + object.area.right) * 0.5f, (object.area.top + object.area.bottom) * 0.5f);
    // Held still: a swaying picture passes over what it sways across.
    if (cGUIAnimator* sway = rope->GetExistingAnimator()) sway->StopAll();
    rope->SetOffset(rope->GetOffset() + middle - rope->GetCenter());
    const std::string covered = wellMisfits(nullptr);
    EXPECT_NE(covered.find("id " + std::to_string(object.id) + ": "), std::string::npos) << object.id << ": " << covered;
    EXPECT_NE(covered.find("under wrope1"), std::string::npos) << covered;
    End();
}

// The lit well's frame and its darkness, which stays drawn faintly once the candle hangs, show no
// label a player meets cut by their rims or faded: a word read there would be read half or as a ghost.
TEST_F(Chapter5ItemsByLooking, TheLitWellsFrameAndDarknessShowNoCutOrFadedLabel) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    ASSERT_TRUE(LightTheWellByLooking()) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Settle(40));
    Shot("well-lit");
    twtest::cDrawnFrame frame;
    frame.Capture();
    auto isScenery = [](const cTexture* t) {
        const std::wstring path = t && t->GetPath() ? t->GetPath() : L"";
        return path.ends_with(L"/wborder0.png") || path.ends_with(L"/wborder1.png") || path.ends_with(L"/darkness.png");
    };
    int drawn = 0;
    for (int i = 0; i < frame.Count(); ++i) drawn += isScenery(frame.Entry(i).texture) ? 1 : 0;
    EXPECT_GE(drawn, 3) << "the well's frame and darkness not drawn";
    std::string unread;
    for (const ShownPicture& p : twtest::ReadShownPictures(frame)) {
        if (!isScenery(p.texture)) continue;
        for (const twtest::TextLabel& l : p.text.labels) {
            if (l.OfMark()) continue;
            // Its letters on the picture's own ground (not loose over a clear margin), on top.
            const twtest::BoxShown shown = twtest::HowShown(frame, p.entry, p.OnScreen(l.box));
            const bool faded = (frame.Entry(p.entry).colour >> 24) < 0x80;
            if (faded || shown.clear > 0 || !shown.MostlyOnTop()) unread += " \"" + l.text + "\"";
        }
    }
    EXPECT_EQ(unread, "") << "labels cut or faded in the lit well";
    End();
}

// The lit shaft let down to its bottom as the rope says: there every object drawn reads as its list
// line and as no other one's, and the map piece, under the rope's foot, does so on the screen too.
TEST_F(Chapter5ItemsByLooking, AtTheShaftsBottomEveryObjectDrawnReadsAsItsListLine) {
    ASSERT_TRUE(AtTheHubsList()) << LastEvents();
    ASSERT_TRUE(LightTheWellByLooking()) << LastEvents() << "; " << MenuStack();
    // Held down until the shaft moves no more.
    std::vector<int> tops = ShaftTops();
    for (int hold = 0; hold < 12; ++hold) {
        if (!HoldTheRopeDown()) break;
        if (ShaftTops() == tops) break;
        tops = ShaftTops();
    }
    ASSERT_TRUE(Settle(40));
    Shot("well-bottom");
    EXPECT_TRUE(ObjectsReadAsListed(kWell, CART_CHAPTER5_GAME1));
    EXPECT_TRUE(ObjectsReadOnlyAsThemselves(kWell, CART_CHAPTER5_GAME1));
    // The rope hangs over the map piece's upper part: what the screen shows of it still names it.
    const std::optional<PixelBox> piece = Shows(Look(), "mapc");
    ASSERT_TRUE(piece) << "no map piece in sight";
    PresentNow();
    std::string read;
    bool named = false;
    for (const twtest::TextLabel& l : ReadScreen(*piece).labels) {
        named = named || Reads(l.text, L"Map piece");
        read += " \"" + l.text + "\"";
    }
    EXPECT_TRUE(named) << "the screen reads" << read << " over the map piece";
    // What reads as an extra hint in the shaft takes a click there.
    twtest::cDrawnFrame frame;
    frame.Capture();
    int untaken = 0;
    for (const ShownPicture& p : twtest::ReadShownPictures(frame)) {
        const iGUIComponent* owner = frame.Owner(p.entry);
        if (!owner || !owner->GetMenu() || owner->GetMenu()->GetId() != kWell || twtest::TakesClicks(owner)) continue;
        for (const twtest::TextLabel& l : p.text.labels) untaken += !l.OfMark() && Reads(l.text, L"extra hint");
    }
    EXPECT_EQ(untaken, 0) << "extra hints drawn in the well that take no click";
    End();
}

const Step kToTheInterlude[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
};

TEST_F(Chapter5ItemsByLooking, TheInterludesTenThingsAreCollectedByTheNumbersTheyShow) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME3_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToTheInterlude)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(CollectTheTenByLooking()) << LastEvents() << "; " << MenuStack();
    Interlude* hub = SceneAs<Interlude>(CART_CHAPTER5_ISS);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->IsDone());
    End();
}

// The hive opened by the nail: the honey reads whole where it lies, and no other picture's label lies
// on or beside it (the hole it lies in reads nothing).
TEST_F(Chapter5ItemsByLooking, TheOpenedHiveShowsTheHoneyWithNoOtherNameOnIt) {
    WritePlayer({CHAPTER5_GAME1_INDEX}, true);
    EditPlayer([](cPlayerProfile* bob) {
        bob->GetGameProgress(CHAPTER5_INDEX, CHAPTER5_GAME2_INDEX).sprogress =
            Garden::BIT_PIECES | Garden::BIT_SLICE | Garden::BIT_HIVE;
    });
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheGarden)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Settle(100));
    const std::vector<ShownPicture> shown = Look();
    const ShownPicture* honey = nullptr;
    for (const ShownPicture& p : shown)
        if (const twtest::TextLabel* l = p.text.Find("honey"); l && !l->OfMark()) honey = &p;
    ASSERT_NE(honey, nullptr) << "no honey in sight";
    const PixelBox around{honey->screen.x - 8, honey->screen.y - 8, honey->screen.width + 16, honey->screen.height + 16};
    EXPECT_EQ(LabelsIn(shown, around, honey->texture), "");
    Shot("garden-hive-open");
    End();
}

// The hub's and the glade's exit marks, read in the pictures the frame draws, stand on the screen as a
// player meets them: each labelled once, the label whole and clear of the screen's edges, the mark
// whole, none drawn over another (the glade's exits are turned strips close together).
const HubMarks kHubMarks[] = {
    {"Hub", {}, {"to Chapter 5, scene 2", "to Chapter 5, scene 6", "to Chapter 5, glade"}, &Hub::Desc},
    {"Glade", kToTheInterlude, {"to Chapter 5, scene 3", "to Chapter 5, scene 4", "to Chapter 5, pictures"},
     &Interlude::Desc},
};

class Chapter5HubMarks : public Chapter5ItemsByLooking, public ::testing::WithParamInterface<HubMarks> {};

TEST_P(Chapter5HubMarks, EachExitsMarkReadsWholeOnTheScreenAndNoneLiesOverAnother) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME3_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(GetParam().way)) << LastEvents() << "; " << MenuStack();
    EXPECT_EQ(ExitMarksNotWhole(GetParam(), PixelBox{128, 0, 672, 600}), "");
    End();
}
// Its things read by their names, upright, in every part that shows; the rest is scenery of an
// outline of its own (a branch, a streak of light, drawn mirrored or turned alike), and the ground
// under it all names nothing that would lie half covered.
TEST_P(Chapter5HubMarks, ItsThingsReadByTheirNamesAndItsSceneryAsScenery) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME3_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(GetParam().way)) << LastEvents() << "; " << MenuStack();
    EXPECT_EQ(SceneryNotReadable(GetParam(), PixelBox{128, 0, 672, 600}), "");
    End();
}
INSTANTIATE_TEST_SUITE_P(Chapter5, Chapter5HubMarks, ::testing::ValuesIn(kHubMarks),
                         [](const ::testing::TestParamInfo<HubMarks>& info) { return std::string(info.param.name); });

// The hub's objects that the tables place under others read as their list lines on the screen
// itself, their labels' letters drawn on top: the dove, under the cat and the nail, is found by
// looking (the other objects overlap only in part, as a search scene's do).
TEST_F(Chapter5ItemsByLooking, AnObjectDrawnUnderOthersShowsItsNameOnTheScreen) {
    const std::set<std::wstring> underOthers = {L"Dove"};
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME1_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    auto* hub = SceneAs<Hub>(CART_CHAPTER5_GAME1);
    cGUIMenu* menu = cGUIManager::Instance()->GetMenu(kHub);
    ASSERT_TRUE(hub && menu);
    twtest::cDrawnFrame frame;
    frame.Capture();
    const std::vector<ShownPicture> shown = twtest::ReadShownPictures(frame);
    std::string hidden;
    int judged = 0;
    for (const ShownPicture& p : shown) {
        const iGUIComponent* owner = frame.Owner(p.entry);
        const cHiddenObject* object = owner && owner->GetMenu() == menu ? hub->GetManager().Find(owner->GetId()) : nullptr;
        if (!object || object->GetComponent() != owner || !object->GetName() ||
            !underOthers.contains(object->GetName()) || p.text.labels.empty())
            continue;
        ++judged;
        // A label that names it, its letters' box shown on top of everything at nine points in ten.
        bool read = false;
        for (const twtest::TextLabel& l : p.text.labels)
            if (!l.OfMark() && Reads(l.text, object->GetName()))
                read = read || twtest::HowShown(frame, p.entry, p.OnScreen(l.box)).MostlyOnTop();
        if (!read) hidden += "\n  " + platform::WideToUtf8(object->GetName()) + " (" + LabelOf(p) + ")";
    }
    EXPECT_EQ(judged, static_cast<int>(underOthers.size()));
    EXPECT_EQ(hidden, "") << "objects whose name the screen does not show:";
    Shot("hub-names");
    End();
}

// The seventh thing's place moved off its picture, the picture as it was: it is clicked and stays.
TEST_F(Chapter5ItemsByLooking, AThingWhosePlaceMovedOffItsPictureIsNotCollected) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME3_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToTheInterlude)) << LastEvents() << "; " << MenuStack();
    ASSERT_NO_FATAL_FAILURE(
        MoveClickArea(kInterlude, Interlude::Collection().first + 6, GUIRect{0.5f, -0.4f, 0.55f, -0.45f}));
    ExpectDefeated(CollectTheTenByLooking(), "\"7\" was not collected");
    End();
}

// The chapter's scenes that list objects, each as the player stands in it when its list shows.
const Step kToTheCoal[] = {kToThePaper[0], kToThePaper[1]};
const ListedScene kListScenes[] = {
    {"Hub", CHAPTER5_GAME1_INDEX, Hub::FLAG_LISTED, {}, kHub, CART_CHAPTER5_GAME1, {}},
    {"Garden", CHAPTER5_GAME2_INDEX, Garden::BIT_PIECES, kToTheGarden, kGarden, CART_CHAPTER5_GAME2,
     {"letter3.png"}},
    {"Coal", CHAPTER5_GAME4_INDEX, Coal::FLAG_COUNTED_DONE, kToTheCoal, kCoal, CART_CHAPTER5_GAME4, {"sbutton1c.png"}},
};

class EachListScene : public ListSceneChecks<Chapter5ByLooking> {
    ::testing::AssertionResult AtTheHub() override { return ReturningPlayerAtTheHub(); }
};

TEST_P(EachListScene, EveryObjectDrawnReadsAsItsListLine) { EachObjectReadsAsItsListLineAndNoOther(); }
// Every object the scene's list draws from, listed, stands on the panel inside its edge.
TEST_P(EachListScene, EveryObjectItDrawsFromListedStaysOnThePanel) { EachObjectOfThePoolStaysOnThePanel(); }
INSTANTIATE_TEST_SUITE_P(Chapter5, EachListScene, ::testing::ValuesIn(kListScenes), ListedSceneName);

// The scenes' pictures too small for their names show what they are: the coal level's second button
// a disc with four holes, the garden's last letter piece an envelope whose flap draws a V.
class SmallThingsShapes : public EachListScene {};
TEST_P(SmallThingsShapes, ShowOnTopWhereTheyLie) {
    const std::map<std::string, std::vector<ShapeHoles>> shapes = {
        {"Coal",
         {{"sbutton1c.png",
           {{3, 3}, {4, 3}, {3, 4}, {4, 4}, {6, 3}, {7, 3}, {6, 4}, {7, 4},
            {3, 6}, {4, 6}, {3, 7}, {4, 7}, {6, 6}, {7, 6}, {6, 7}, {7, 7}}}}},
        {"Garden",
         {{"letter3.png",
           {{1, 2}, {12, 2}, {2, 3}, {11, 3}, {3, 4}, {10, 4}, {4, 5}, {9, 5}, {5, 6}, {8, 6}, {6, 7}, {7, 7}}}}},
    };
    EXPECT_EQ(ShapesNotShown(shapes.at(GetParam().name)), "");
    End();
}
INSTANTIATE_TEST_SUITE_P(Chapter5, SmallThingsShapes, ::testing::Values(kListScenes[1], kListScenes[2]), ListedSceneName);

}  // namespace

// Chapter 4's puzzles, item step and hubs solved as a new player solves them on the sample data set:
// every answer comes from what the screen shows (the labels, writings and marks of the pictures drawn,
// the texts the game writes) or, for the flute, from what the game plays (the tones of the mix), and
// every move is a click where that is drawn. The jungle's creatures and list and the second hub's ten
// are found by the names the panel writes; the spot-the-difference level by comparing its two copies,
// over several draws; the graveyard's stones are set by the key on the gravestone, from several
// starts, and its list found after them; the sickle is picked up and put to the cage where they are
// drawn; the bone squares are solved for every task from the panel's text and the bones drawn; the
// flute's melodies are heard and played back. Once a solution is changed under the same pictures and
// sounds (names handed to other pictures, a record hiding another twin, stones whose homes are not the
// key's, a click area moved off its picture, other squares wanted, another melody judged, two holes
// that sound alike) the solver by looking fails: the pictures, not the game's tables, carry the answer.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "engine/gui/cText.h"
#include "playthrough_chapter4/ByEar.h"
#include "playthrough/SpotsByLooking.h"
#include "playthrough_chapter4/Chapter4PlayThrough.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"

using namespace chapter4play;

namespace {

using twtest::PixelBox;

// The scenes' part of the frame: right of the HUD's panel.
constexpr PixelBox kSceneArea{128, 0, 672, 600};

// The second hub, from the jungle; then the way to one of its three levels.
constexpr Step ToTheSecondHub() {
    return {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::ISS_EXIT,
            .item = kSecondHub};
}
const Step kToTheFlute[] = {
    ToTheSecondHub(),
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .component = SecondHub::FLUTE_EXIT,
     .item = kFlute, .shot = "flute"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_GAME6},
};

class Chapter4ByLooking : public SpotsByLooking<Chapter4PlayThrough> {
protected:
    ::testing::AssertionResult ClickAtBox(const PixelBox& box) { return ClickAt(box.CentreX(), box.CentreY()); }
    // The stage-completed screen after a puzzle's last move (recorded from `from` on).
    ::testing::AssertionResult TheStageEnds(int from, int frames = 900) {
        if (AwaitEvent(EV_STAGE_COMPLETE, from, frames)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the puzzle did not end";
    }

    // Every text the shown menus write at full strength, as the game's fonts draw it, its lines and
    // runs of spaces made single spaces.
    static std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        for (int m = 0; gui && m < gui->GetShownCount(); ++m) {
            cGUIMenu* menu = gui->GetShownAt(m);
            for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
                cText* text = dynamic_cast<cText*>(menu->GetComponentAt(i));  // AsText reports every non-text
                if (!text || !text->IsVisible() || text->GetAlpha() < 0.5f || !text->GetText()) continue;
                std::string line;
                for (char c : platform::WideToUtf8(text->GetText())) {
                    const bool space = c == ' ' || c == '\n' || c == '\t';
                    if (space && (line.empty() || line.back() == ' ')) continue;
                    line += space ? ' ' : c;
                }
                texts.push_back(line);
            }
        }
        return texts;
    }

    // The components of the menu.
    static std::set<const iGUIComponent*> PartsOf(int menuId) {
        std::set<const iGUIComponent*> parts;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* menu = gui && menuId ? gui->GetMenu(menuId) : nullptr;
        for (int i = 0; menu && i < menu->GetComponentCount(); ++i) parts.insert(menu->GetComponentAt(i));
        return parts;
    }
    // The labels of the pictures the frame draws at least half opaque (with `faint`, at all), of the
    // menu's components when one is given, each where it is drawn: its text, its box on the screen
    // and that of its picture. A label drawn twice at one place (a picture and its glow) counts once.
    struct Drawn {
        std::string text;
        PixelBox at;
        PixelBox picture;
    };
    static std::vector<Drawn> LabelsDrawn(bool faint = false, int menuId = 0) {
        const std::set<const iGUIComponent*> parts = PartsOf(menuId);
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<Drawn> drawn;
        for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame)) {
            if ((frame.Entry(p.entry).colour >> 24) < (faint ? 1u : 0x80u)) continue;
            if (menuId && !parts.count(frame.Owner(p.entry))) continue;
            for (const twtest::TextLabel& label : p.text.labels) {
                const PixelBox at = p.OnScreen(label.box);
                const bool twice = std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) {
                    return d.text == label.text && std::abs(d.at.CentreX() - at.CentreX()) < 4 &&
                           std::abs(d.at.CentreY() - at.CentreY()) < 4;
                });
                if (!twice) drawn.push_back({label.text, at, p.screen});
            }
        }
        return drawn;
    }


    // ---- things found by their names ----

    // The letters of a text, lower case.
    static std::string Letters(const std::string& text) {
        std::string letters;
        for (char c : text)
            if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::tolower(c));
        return letters;
    }
    static bool Within(const std::string& shorter, const std::string& longer) {
        size_t at = 0;
        for (char c : longer)
            if (at < shorter.size() && c == shorter[at]) ++at;
        return at == shorter.size();
    }
    // How near a picture's label comes to a name as a player reads them: 0 for the same word, more the
    // further apart (a label cut short or run together, as "bsword" for a broad sword), -1 when it does
    // not name it. A label's closing "c" (the picture before it is found) and its digits are not read.
    static int NameMatch(const std::string& label, const std::string& name) {
        std::string picture = Letters(label);
        if (picture.size() > 2 && picture.back() == 'c') picture.pop_back();
        auto score = [](const std::string& a, const std::string& b) {
            if (a.empty() || b.empty()) return -1;
            const int apart = std::abs(static_cast<int>(a.size()) - static_cast<int>(b.size()));
            if (a == b) return 0;
            const std::string& shorter = a.size() < b.size() ? a : b;
            const std::string& longer = a.size() < b.size() ? b : a;
            if (shorter.size() >= 3 && longer.find(shorter) != std::string::npos) return 10 + apart;
            if (shorter.size() >= 2 && shorter[0] == longer[0] && Within(shorter, longer)) return 20 + apart;
            return -1;
        };
        // The name as written, a count and "pieces" left out; then each of its words.
        std::vector<std::string> words;
        std::string word, whole;
        std::istringstream in(name);
        while (in >> word)
            if (Letters(word) != "piece" && Letters(word) != "pieces" && !Letters(word).empty())
                words.push_back(Letters(word)), whole += Letters(word);
        int best = score(picture, whole);
        if (words.size() > 1)
            for (const std::string& w : words)
                if (const int s = score(picture, w); s >= 0 && (best < 0 || 50 + s < best)) best = 50 + s;
        return best;
    }

    // The things named found where the scene draws them: the picture whose label comes nearest to a
    // name still to find clicked, until `names` gives none left or nothing drawn names one; then the
    // end event awaited. `names` reads what is left from the screen.
    // A name in `kinds` stands for a kind of thing: it is looked for again after each find, until no
    // picture drawn answers to it.
    ::testing::AssertionResult FindByNames(int menuId, const std::function<std::vector<std::string>()>& names,
                                           int endEvent, const std::set<std::string>& kinds = {}) {
        const int from = static_cast<int>(twtest::g_recorded.size());
        std::map<std::string, int> clicks;  // a picture's label and place
        std::set<std::string> found;        // the names whose picture went with a click
        std::set<std::string> foundOfKind;  // the kinds of which a picture went with a click
        for (int guard = 0; guard < 80 && twtest::RecordedIndexOf(endEvent, from) < 0; ++guard) {
            if (auto r = Ready(); !r) return r;
            const std::vector<Drawn> drawn = LabelsDrawn(false, menuId);
            int best = -1;
            const Drawn* pick = nullptr;
            std::string named;
            for (const std::string& name : names()) {
                if (found.count(name)) continue;
                for (const Drawn& d : drawn) {
                    const std::string place = d.text + "@" + std::to_string(d.at.CentreX()) + "," + std::to_string(d.at.CentreY());
                    const int s = NameMatch(d.text, name);
                    if (s >= 0 && clicks[place] < 2 && (best < 0 || s < best)) best = s, pick = &d, named = name;
                }
            }
            if (!pick) break;
            const Drawn clicked = *pick;
            ++clicks[clicked.text + "@" + std::to_string(clicked.at.CentreX()) + "," + std::to_string(clicked.at.CentreY())];
            if (auto r = ClickAtBox(clicked.at); !r) return r;
            if (auto r = Frames(60); !r) return r;
            const std::vector<Drawn> after = LabelsDrawn(false, menuId);
            const bool gone = std::none_of(after.begin(), after.end(), [&](const Drawn& d) {
                return d.text == clicked.text && d.at.CentreX() == clicked.at.CentreX() && d.at.CentreY() == clicked.at.CentreY();
            });
            if (gone) (kinds.count(named) ? foundOfKind : found).insert(named);
        }
        if (AwaitEvent(endEvent, from, 600)) return ::testing::AssertionSuccess();
        std::string left;
        for (const std::string& name : names())
            if (!found.count(name) && !foundOfKind.count(name)) left += " \"" + name + "\"";
        return ::testing::AssertionFailure() << "the things named were not all found; left:" << left;
    }
    // The things a task names by their kinds ("Find the winged creatures: bats, birds and a gargoyle"),
    // each kind read as the creatures a player knows of it; a name of no known kind stands as written.
    static std::vector<std::string> NamesByKind(const std::string& starting, std::set<std::string>* kinds) {
        static const std::map<std::string, std::vector<std::string>> kKnown = {
            {"bats", {"bat"}},
            {"birds", {"crow", "owl", "toucan", "falcon", "vulture", "eagle", "hawk", "parrot", "raven", "gull"}},
            {"insects", {"insect", "dragonfly", "butterfly", "beetle", "moth", "wasp", "bee"}},
        };
        std::vector<std::string> names;
        for (const std::string& text : ShownTexts()) {
            if (!text.starts_with(starting)) continue;
            std::string list = text.substr(starting.size());
            if (const size_t colon = list.find(':'); colon != std::string::npos) list.erase(0, colon + 1);
            for (size_t at; (at = list.find(" and ")) != std::string::npos;) list.replace(at, 5, ",");
            std::string name;
            for (char c : list + ",") {
                if (c != ',' && c != '.') {
                    name += c == '\n' ? ' ' : c;
                    continue;
                }
                std::istringstream words(name);
                std::string word, kept;
                while (words >> word)
                    if (word != "a" && word != "an" && word != "the") kept += (kept.empty() ? "" : " ") + word;
                name.clear();
                if (kept.empty()) continue;
                if (const auto kind = kKnown.find(kept); kind != kKnown.end()) {
                    for (const std::string& member : kind->second) names.push_back(member), kinds->insert(member);
                } else {
                    names.push_back(kept);
                }
            }
            break;
        }
        return names;
    }
    // The rows of the panel's task list, as written: the texts under its heading and above its counter.
    static std::vector<std::string> TheListsRows() {
        std::vector<std::string> rows;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* panel = gui ? gui->GetMenu(MENU_HUD_PANEL) : nullptr;
        for (int i = 0; panel && i < panel->GetComponentCount(); ++i) {
            iGUIComponent* component = panel->GetComponentAt(i);
            cText* text = dynamic_cast<cText*>(component);  // AsText reports every non-text
            if (!text || !text->IsVisible() || text->GetAlpha() < 0.5f || !text->GetText()) continue;
            const D3DXVECTOR2 at = WorldToPixel(component->GetCenter().x, component->GetCenter().y);
            if (at.y > kListTop && at.y < kListBottom) rows.push_back(platform::WideToUtf8(text->GetText()));
        }
        return rows;
    }
    // The list's part of the panel, in screen pixels.
    static constexpr float kListTop = 245.0f;
    static constexpr float kListBottom = 540.0f;

    // ---- the flute, played by ear ----

    // The flute as the screen shows it: its holes, the row of marks along it left of its mouthpiece
    // ("flute1"), from the left; and the marks above it, where a click may let a melody sound.
    struct FluteLook {
        std::vector<PixelBox> holes;
        std::vector<PixelBox> above;
    };
    ::testing::AssertionResult SeeTheFlute(FluteLook* look) {
        // With the pointer beside the scene: the name hanging from it over a spot hides what lies under it.
        PointAt(kSceneArea.x / 2, kSceneArea.height / 2);
        if (auto r = Frames(40); !r) return r;
        const twtest::PictureText seen = ReadScreen(kSceneArea);
        const twtest::TextLabel* mouthpiece = seen.Find("flute1");
        if (!mouthpiece) return ::testing::AssertionFailure() << "no flute in sight:\n" << seen.Describe();
        const int top = mouthpiece->box.y - 24, bottom = mouthpiece->box.Bottom() + 24;
        look->holes.clear();
        look->above.clear();
        for (const twtest::PictureMark& mark : seen.marks)
            if (mark.box.y < bottom && mark.box.Bottom() > top && mark.box.Right() <= mouthpiece->box.x)
                look->holes.push_back(mark.box);
        std::sort(look->holes.begin(), look->holes.end(), [](const PixelBox& a, const PixelBox& b) { return a.x < b.x; });
        if (look->holes.empty()) return ::testing::AssertionFailure() << "no holes along the flute:\n" << seen.Describe();
        const int row = look->holes.front().y;
        for (const twtest::PictureMark& mark : seen.marks)
            if (mark.box.Bottom() <= row) look->above.push_back(mark.box);
        // The largest first: a small mark inside a larger one is tried after it.
        std::sort(look->above.begin(), look->above.end(),
                  [](const PixelBox& a, const PixelBox& b) { return a.width * a.height > b.width * b.height; });
        return ::testing::AssertionSuccess();
    }

    // What sounds from the moment on: the mix of a quiet stretch first (the scene's murmur), then of
    // the frames after the click at the place.
    struct Heard {
        std::vector<float> mono;
        size_t quietEnd = 0;
    };
    ::testing::AssertionResult ClickAndListen(const PixelBox& at, int frames, Heard* heard) {
        TakeHeardSound();
        if (auto r = Frames(30); !r) return r;
        std::vector<int16_t> mix = TakeHeardSound();
        heard->quietEnd = mix.size() / 2;
        if (auto r = ClickAtBox(at); !r) return r;
        if (auto r = Frames(frames); !r) return r;
        const std::vector<int16_t> after = TakeHeardSound();
        mix.insert(mix.end(), after.begin(), after.end());
        heard->mono = cEar::Mono(mix);
        return ::testing::AssertionSuccess();
    }

    // How long a note must ring to be named by ear and found again among the holes.
    static constexpr double kNoteRings = 0.2;

    // Each hole tried once, from the left, and its tone heard: a player finds out how the flute
    // sounds (a hole out of turn is a wrong note, whose tip is closed).
    ::testing::AssertionResult TuneIn(const FluteLook& look, std::vector<double>* tones, double* loudness) {
        tones->clear();
        *loudness = 1.0;
        for (const PixelBox& hole : look.holes) {
            if (auto r = Ready(); !r) return r;
            Heard heard;
            if (auto r = ClickAndListen(hole, 35, &heard); !r) return r;
            double best = 0.0, tone = 0.0;
            for (size_t at = heard.quietEnd; at <= heard.quietEnd + 12 * cEar::kHop; at += 3 * cEar::kHop) {
                const double pitch = cEar::PitchAt(heard.mono, at);
                if (const double l = cEar::Loudness(heard.mono, at, pitch); l > best) best = l, tone = pitch;
            }
            for (double other : *tones)
                if (std::fabs(other - tone) < 20.0)
                    return ::testing::AssertionFailure() << "two holes sound alike (" << other << " and " << tone << " Hz)";
            const double rings = cEar::Rings(heard.mono, heard.quietEnd, heard.quietEnd + 30 * cEar::kHop, tone);
            if (rings < kNoteRings)
                return ::testing::AssertionFailure() << "hole " << tones->size() << " sounds a beep of " << rings
                                                     << " s (" << tone << " Hz), too short to name as a note";
            tones->push_back(tone);
            *loudness = std::min(*loudness, best);
            if (auto r = Settle(250); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }

    // A place above the flute clicked, the last one that worked first, until a melody sounds; then
    // the melody heard to its end, as the holes that sound its notes. A note sounds about as loud as
    // the holes did when tuned in (`loudness`, the quietest): the scene's murmur, some ten times
    // quieter, is no melody however it swells.
    ::testing::AssertionResult HearAMelody(const FluteLook& look, const std::vector<double>& tones, double loudness,
                                           size_t* place, std::vector<int>* melody) {
        const double floor = 0.5 * loudness;
        std::vector<size_t> order;
        for (size_t i = 0; i < look.above.size(); ++i) order.push_back((*place + i) % look.above.size());
        for (size_t i : order) {
            if (auto r = Ready(); !r) return r;
            Heard heard;
            if (auto r = ClickAndListen(look.above[i], 40, &heard); !r) return r;
            if (cEar::Tune(heard.mono, heard.quietEnd, tones, floor).empty()) continue;
            *place = i;
            // Until the tones have fallen quiet for a second.
            size_t loudTill = heard.mono.size();
            for (int frames = 0; frames < 1200; frames += 10) {
                if (auto r = Frames(10); !r) return r;
                const std::vector<float> more = cEar::Mono(TakeHeardSound());
                heard.mono.insert(heard.mono.end(), more.begin(), more.end());
                for (size_t at = heard.mono.size() - more.size(); at + cEar::kWindow <= heard.mono.size(); at += cEar::kHop)
                    for (double tone : tones)
                        if (cEar::Loudness(heard.mono, at, tone) >= floor) loudTill = at + cEar::kWindow;
                if (heard.mono.size() >= loudTill + cEar::kRate) break;
            }
            *melody = cEar::Tune(heard.mono, heard.quietEnd, tones, floor);
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no click above the flute lets a melody sound";
    }

    // The flute played by ear: its holes tuned in, then melody after melody heard and played back on
    // the holes that sound its notes, until the stage ends. `heardOnce` runs after each melody is heard,
    // before it is played back; `rounds` counts the melodies played back.
    ::testing::AssertionResult PlayTheFluteByEar(const std::function<void()>& heardOnce = nullptr,
                                                 int* rounds = nullptr) {
        KeepHeardSound(true);
        const int from = static_cast<int>(twtest::g_recorded.size());
        FluteLook look;
        if (auto r = SeeTheFlute(&look); !r) return r;
        std::vector<double> tones;
        double loudness = 0.0;
        if (auto r = TuneIn(look, &tones, &loudness); !r) return r;
        size_t place = 0;
        std::string played;
        for (int round = 0; round < 10 && twtest::RecordedIndexOf(EV_STAGE_COMPLETE, from) < 0; ++round) {
            std::vector<int> melody;
            if (auto r = HearAMelody(look, tones, loudness, &place, &melody); !r) return r << "; played:" << played;
            if (heardOnce) heardOnce();
            played += " (";
            for (int hole : melody) {
                if (auto r = ClickAtBox(look.holes[static_cast<size_t>(hole)]); !r) return r;
                if (auto r = Frames(35); !r) return r;
                played += std::to_string(hole);
            }
            played += ")";
            if (rounds) ++*rounds;
            // The spot lights and the chime rings out.
            if (auto r = Settle(450); !r) return r;
        }
        return TheStageEnds(from, 100) << " after the melodies heard and played back:" << played;
    }

    // ---- the bone squares ----

    // The task as the panel writes it: how many bones to take away, how many squares to leave.
    static std::optional<std::pair<int, int>> ReadTheBoneTask() {
        static const std::regex kTask("Take away ([0-9]+) bones? to leave ([0-9]+) squares?");
        for (const std::string& text : ShownTexts())
            if (std::smatch m; std::regex_search(text, m, kTask)) return std::make_pair(std::stoi(m[1]), std::stoi(m[2]));
        return std::nullopt;
    }

    // The figure as it is drawn: each bone's place on the grid its pictures make (a horizontal bone
    // lies on one of four lines and between two of four columns, a vertical one the other way round)
    // and where its label is drawn.
    struct Bone {
        bool horizontal = false;
        int line = 0;   // its line (horizontal) or column (vertical), 0-3 from the top or the left
        int cell = 0;   // the cell along it, 0-2
        PixelBox at;
    };
    static ::testing::AssertionResult SeeTheBones(std::vector<Bone>* bones) {
        bones->clear();
        std::vector<Drawn> drawn;
        for (const Drawn& d : LabelsDrawn())
            if (d.text.starts_with("bone")) drawn.push_back(d);
        // The four lines and four columns, where the horizontal and the vertical bones lie.
        auto fourOf = [](std::vector<int> centres) -> std::optional<std::vector<int>> {
            std::sort(centres.begin(), centres.end());
            std::vector<std::vector<int>> groups;
            for (int c : centres) {
                if (groups.empty() || c - groups.back().back() > 40) groups.emplace_back();
                groups.back().push_back(c);
            }
            if (groups.size() != 4) return std::nullopt;
            std::vector<int> lines;
            for (const auto& g : groups) lines.push_back(g[g.size() / 2]);
            return lines;
        };
        std::vector<int> ys, xs;
        for (const Drawn& d : drawn) {
            if (d.picture.width > d.picture.height) ys.push_back(d.at.CentreY());
            else xs.push_back(d.at.CentreX());
        }
        const auto rows = fourOf(ys), columns = fourOf(xs);
        if (!rows || !columns) return ::testing::AssertionFailure() << "no grid of four lines each way in " << drawn.size() << " bones";
        auto nearest = [](const std::vector<int>& lines, int at) {
            int best = 0;
            for (int i = 1; i < 4; ++i)
                if (std::abs(lines[size_t(i)] - at) < std::abs(lines[size_t(best)] - at)) best = i;
            return best;
        };
        auto between = [](const std::vector<int>& lines, int at) {
            int cell = 0;
            while (cell < 2 && at > lines[size_t(cell + 1)]) ++cell;
            return cell;
        };
        for (const Drawn& d : drawn) {
            Bone bone;
            bone.horizontal = d.picture.width > d.picture.height;
            bone.at = d.at;
            bone.line = bone.horizontal ? nearest(*rows, d.at.CentreY()) : nearest(*columns, d.at.CentreX());
            bone.cell = bone.horizontal ? between(*columns, d.at.CentreX()) : between(*rows, d.at.CentreY());
            bones->push_back(bone);
        }
        return ::testing::AssertionSuccess();
    }

    // The bones to take away for `squares` squares, from the bones drawn: a set of squares whose sides
    // are the bones kept, as many as the task leaves, and no other square closed by them.
    static std::optional<std::vector<size_t>> PlanTheBones(const std::vector<Bone>& bones, int taken, int squares) {
        // A square of side k with its top-left cell at (row, column): its sides as bones.
        struct Square {
            std::vector<size_t> sides;
        };
        auto find = [&](bool horizontal, int line, int cell) -> std::optional<size_t> {
            for (size_t b = 0; b < bones.size(); ++b)
                if (bones[b].horizontal == horizontal && bones[b].line == line && bones[b].cell == cell) return b;
            return std::nullopt;
        };
        std::vector<Square> all;
        for (int k = 1; k <= 3; ++k)
            for (int row = 0; row + k <= 3; ++row)
                for (int column = 0; column + k <= 3; ++column) {
                    Square square;
                    bool whole = true;
                    for (int i = 0; i < k; ++i)
                        for (auto side : {find(true, row, column + i), find(true, row + k, column + i),
                                          find(false, column, row + i), find(false, column + k, row + i)}) {
                            if (side) square.sides.push_back(*side);
                            whole = whole && side.has_value();
                        }
                    if (whole) all.push_back(square);
                }
        const size_t kept = bones.size() - static_cast<size_t>(taken);
        std::vector<size_t> choice;
        std::optional<std::vector<size_t>> plan;
        auto closed = [&](const std::vector<bool>& present) {
            int n = 0;
            for (const Square& s : all)
                n += std::all_of(s.sides.begin(), s.sides.end(), [&](size_t b) { return present[b]; });
            return n;
        };
        auto search = [&](auto&& self, size_t next) -> void {
            if (plan) return;
            if (choice.size() == static_cast<size_t>(squares)) {
                std::vector<bool> present(bones.size(), false);
                for (size_t s : choice)
                    for (size_t b : all[s].sides) present[b] = true;
                if (static_cast<size_t>(std::count(present.begin(), present.end(), true)) != kept) return;
                if (closed(present) != squares) return;
                std::vector<size_t> away;
                for (size_t b = 0; b < bones.size(); ++b)
                    if (!present[b]) away.push_back(b);
                plan = away;
                return;
            }
            for (size_t s = next; s < all.size(); ++s) {
                choice.push_back(s);
                self(self, s + 1);
                choice.pop_back();
            }
        };
        search(search, 0);
        return plan;
    }

    // The task read, the bones seen, the plan's bones clicked away where they are drawn, each once the
    // one before has faded; the stage's end awaited (the closing dialog closed on the way).
    ::testing::AssertionResult TakeTheBonesByLooking() {
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = Settle(100); !r) return r;
        const auto task = ReadTheBoneTask();
        if (!task) {
            std::string texts;
            for (const std::string& t : ShownTexts()) texts += "\n  " + t;
            return ::testing::AssertionFailure() << "no task in sight:" << texts;
        }
        std::vector<Bone> bones;
        if (auto r = SeeTheBones(&bones); !r) return r;
        if (bones.size() != 24) return ::testing::AssertionFailure() << bones.size() << " bones in sight";
        const auto plan = PlanTheBones(bones, task->first, task->second);
        if (!plan)
            return ::testing::AssertionFailure() << "no way to leave " << task->second << " squares taking " << task->first;
        for (size_t b : *plan) {
            if (auto r = Ready(); !r) return r;
            if (auto r = ClickAtBox(bones[b].at); !r) return r;
            if (auto r = Frames(30); !r) return r;
        }
        return TheStageEnds(from) << " after taking " << plan->size() << " bones for " << task->second << " squares";
    }

    // The second hub's way to the bone squares taken; the task drawn on arrival is the given one, as
    // if drawn (the test's seam: the draw is the game's).
    ::testing::AssertionResult ToTheBoneSquares(int task) {
        if (auto r = Play(std::span(kToTheFlute).first(1)); !r) return r;
        if (auto r = ClickOffered(kSecondHub, SecondHub::BONE_SQUARES_EXIT, 1500, "the way to the bones"); !r) return r;
        if (auto r = WaitUntil([&] { return IsMenuShown(kBones); }, 600, "the bones"); !r) return r;
        auto* bones = SceneAs<Bones>(CART_CHAPTER4_GAME5);
        if (!bones) return ::testing::AssertionFailure() << "no bone squares";
        if (task >= 0) bones->UseVariant(task);
        m_scene = CART_CHAPTER4_GAME5;
        return Settle(100);
    }

    // ---- the nine stones ----

    // The gravestone as the close-up shows it: the key (nine letters, three rows of three) and each
    // stone's letter, where it is drawn.
    struct StonesLook {
        std::string key;  // row by row
        std::map<char, PixelBox> stones;
    };
    static ::testing::AssertionResult SeeTheStones(StonesLook* look) {
        look->key.clear();
        look->stones.clear();
        std::string seen;
        for (const Drawn& d : LabelsDrawn()) {
            seen += " \"" + d.text + "\"";
            std::string letters;
            for (char c : d.text)
                if (c != ' ') letters += c;
            const bool capitals = !letters.empty() && std::all_of(letters.begin(), letters.end(), ::isupper);
            if (capitals && letters.size() == 9) look->key = letters;
            else if (capitals && letters.size() == 1) look->stones[letters[0]] = d.at;
        }
        if (look->key.size() != 9 || look->stones.size() != 9)
            return ::testing::AssertionFailure() << "no key and nine lettered stones in sight:" << seen;
        return ::testing::AssertionSuccess();
    }
    // The slot a place lies in, row by row, from the places of all nine stones: three rows and three
    // columns of them.
    static int SlotOf(const StonesLook& look, const PixelBox& at) {
        std::vector<int> xs, ys;
        for (const auto& [letter, box] : look.stones) xs.push_back(box.CentreX()), ys.push_back(box.CentreY());
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        auto third = [](const std::vector<int>& sorted, int v) {
            // Between the third and fourth, and the sixth and seventh, of the nine.
            return (v > (sorted[2] + sorted[3]) / 2) + (v > (sorted[5] + sorted[6]) / 2);
        };
        return 3 * third(ys, at.CentreY()) + third(xs, at.CentreX());
    }

    // The first two stones to exchange, the one on the first slot whose letter is not the key's and
    // the one with that letter; none when every stone lies where the key shows its letter.
    static std::optional<std::pair<char, char>> NextExchange(const StonesLook& look) {
        for (int slot = 0; slot < 9; ++slot) {
            const char wanted = look.key[static_cast<size_t>(slot)];
            for (const auto& [letter, box] : look.stones)
                if (SlotOf(look, box) == slot && letter != wanted) return std::make_pair(letter, wanted);
        }
        return std::nullopt;
    }

    // Two stones clicked at a time where their letters are drawn, until each lies where the key shows
    // its letter; then the jolly roger, once it shows where the stones were, clicked.
    ::testing::AssertionResult ArrangeTheStonesByLooking() {
        for (int swaps = 0;; ++swaps) {
            if (auto r = Ready(); !r) return r;
            StonesLook look;
            if (auto r = SeeTheStones(&look); !r) return r;
            const auto pair = NextExchange(look);
            if (!pair) break;
            if (swaps == 9) return ::testing::AssertionFailure() << "the stones keep away from the key's order";
            for (char letter : {pair->first, pair->second}) {
                if (auto r = ClickAtBox(look.stones[letter]); !r) return r;
                if (auto r = Frames(15); !r) return r;
            }
            if (auto r = Frames(80); !r) return r;
            // Once they lie as the key shows, the stones go.
            std::swap(look.stones[pair->first], look.stones[pair->second]);
            if (!NextExchange(look)) break;
        }
        // The stones fade one after another; what lay under them shows once the last has gone.
        std::optional<PixelBox> roger;
        for (int frames = 0; frames < 600 && !roger; frames += 20) {
            if (auto r = Frames(20); !r) return r;
            bool stones = false;
            std::optional<PixelBox> shown;
            for (const Drawn& d : LabelsDrawn(true)) {
                if (d.text == "jollyroger") shown = d.at;
                stones = stones || d.text.starts_with("stone");
            }
            if (!stones) roger = shown;
        }
        if (!roger) return ::testing::AssertionFailure() << "the stones lie as the key shows, but nothing shows under them";
        if (auto r = Frames(20); !r) return r;
        return ClickAtBox(*roger);
    }

    // Every mark's label on the screen reads as a whole word or way: "click", or where a way leads; a
    // label half hidden by what is drawn over it (a "lick") tells a player nothing.
    ::testing::AssertionResult EveryMarkReadsWhole() {
        const twtest::PictureText seen = ReadScreen(kSceneArea);
        for (const twtest::PictureMark& mark : seen.marks)
            if (!mark.label.empty() && mark.label != "click" && !mark.label.starts_with("to Chapter 4"))
                return ::testing::AssertionFailure() << "a mark reads \"" << mark.label << "\":\n" << seen.Describe();
        return ::testing::AssertionSuccess();
    }

    // ---- the caged monkey's sickle ----

    // Where the scene's picture with the label is drawn (its label's box); none when it is not.
    static std::optional<PixelBox> Drawing(const std::string& text, int menuId) {
        const std::set<const iGUIComponent*> parts = PartsOf(menuId);
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::optional<PixelBox> found;
        for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame))
            if (const twtest::TextLabel* label = p.text.Find(text);
                label && parts.count(frame.Owner(p.entry)) && (frame.Entry(p.entry).colour >> 24) >= 0x80)
                found = p.OnScreen(label->box);
        return found;
    }

    // The sickle picked up where it lies, taken from the inventory bar and clicked on the cage where
    // the cage is drawn, as the door's tip says.
    ::testing::AssertionResult CutTheDoorByLooking() {
        if (auto r = Settle(100); !r) return r;
        const auto sickle = Drawing("sickle", kCage);
        if (!sickle) return ::testing::AssertionFailure() << "no sickle in sight";
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = ClickAtBox(*sickle); !r) return r;
        if (auto r = AwaitEvent(EV_ITEM_LANDED, from, 600); !r) return r << " (the sickle picked up)";
        if (auto r = Settle(50); !r) return r;
        // Taken from the bar where its picture reads "sickle": the slot takes the click there.
        const auto icon = Drawing("sickle", MENU_HUD_PANEL);
        if (!icon) return ::testing::AssertionFailure() << "no sickle in sight on the inventory bar";
        Shot("cage-sickle-on-bar");
        if (auto r = ClickAtBox(*icon); !r) return r;
        if (auto r = Frames(10); !r) return r;
        if (!Player()->GetHeldItem() || Player()->GetHeldItem()->GetId() != kSickleItem)
            return ::testing::AssertionFailure() << "the sickle not taken where the bar shows it (" << icon->CentreX()
                                                 << ", " << icon->CentreY() << ")";
        const auto cage = Drawing("cage", kCage);
        if (!cage) return ::testing::AssertionFailure() << "no cage in sight";
        const int used = static_cast<int>(twtest::g_recorded.size());
        if (auto r = ClickAtBox(*cage); !r) return r;
        if (auto r = AwaitEvent(EV_ITEM_USED, used, 100); !r) return r << " (the sickle put to the cage)";
        return Settle(150);
    }

    // ---- the hubs ----

    // The marks of the scene menu's pictures drawn, each with its label and where it is drawn.
    static std::vector<Drawn> MarksDrawn(int menuId) {
        const std::set<const iGUIComponent*> parts = PartsOf(menuId);
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<Drawn> marks;
        for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame)) {
            if (!parts.count(frame.Owner(p.entry)) || (frame.Entry(p.entry).colour >> 24) < 0x80) continue;
            for (const twtest::PictureMark& mark : p.text.marks) marks.push_back({mark.label, p.OnScreen(mark.box), p.screen});
        }
        return marks;
    }
    // A way taken by the mark that names where it leads ("to Chapter 4, scene 6"), once it is offered;
    // the menu of the scene it leads to awaited.
    ::testing::AssertionResult TakeTheWayByLooking(int hubMenu, const std::string& to, int toMenu) {
        std::optional<PixelBox> way;
        if (auto r = Await(
                [&] {
                    for (const Drawn& mark : MarksDrawn(hubMenu))
                        if (mark.text == to) way = mark.at;
                    return way.has_value();
                },
                600, "the way " + to);
            !r)
            return r;
        if (auto r = Ready(); !r) return r;
        if (auto r = ClickAtBox(*way); !r) return r;
        return Await([&] { return IsMenuShown(toMenu); }, 600, "the scene " + to);
    }

    // The second hub's ten collected by their labels, as its task names them ("l0 to l9"): each picture
    // so labelled clicked where it is drawn, until the task line says all are found.
    ::testing::AssertionResult CollectTheTenByLooking() {
        static const std::regex kNames("the ten small things ([a-z]+)([0-9]+) to ([a-z]+)([0-9]+)");
        std::smatch task;
        std::string text;
        for (const std::string& t : ShownTexts())
            if (std::regex_search(t, task, kNames)) {
                text = t;
                break;
            }
        if (text.empty()) return ::testing::AssertionFailure() << "no task naming the ten in sight";
        std::regex_search(text, task, kNames);
        const std::string stem = task[1];
        const int first = std::stoi(task[2]), last = std::stoi(task[4]);
        std::map<std::string, int> clicks;
        for (int guard = 0; guard < 40; ++guard) {
            if (auto r = Ready(); !r) return r;
            std::optional<Drawn> next;
            for (const Drawn& d : LabelsDrawn())
                for (int n = first; n <= last && !next; ++n)
                    if (d.text == stem + std::to_string(n) && clicks[d.text] < 3) next = d;
            if (!next) break;
            ++clicks[next->text];
            if (auto r = ClickAtBox(next->at); !r) return r;
            if (auto r = Frames(60); !r) return r;
        }
        for (const std::string& t : ShownTexts())
            if (t.find("All ten found") != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the task does not say all ten are found";
    }
};

// ---- the jungle hub ----

class Chapter4JungleByLooking : public Chapter4ByLooking, public ::testing::WithParamInterface<unsigned> {
protected:
    // The creatures the task names, found by their labels; then the list that follows, by its rows;
    // its stage screen's continue.
    ::testing::AssertionResult CompleteTheJungleByLooking() {
        m_scene = CART_CHAPTER4_GAME1;
        if (auto r = Settle(150); !r) return r;
        std::set<std::string> kinds;
        const std::vector<std::string> creatures = NamesByKind("Find ", &kinds);
        if (creatures.empty()) return ::testing::AssertionFailure() << "no task naming the creatures";
        if (auto r = FindByNames(kJungle, [&] { return creatures; }, EV_TASK_LIST_REFRESH, kinds); !r)
            return r << " (creatures)";
        if (auto r = Settle(150); !r) return r;
        Shot("jungle-list");
        if (auto r = EveryMarkReadsWhole(); !r) return r << " (the list)";
        return FindByNames(kJungle, TheListsRows, EV_STAGE_COMPLETE);
    }

};

TEST_P(Chapter4JungleByLooking, TheCreaturesAndTheListAreFoundByTheirNamesAndAWayTakenByItsMark) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle(GetParam())) << LastEvents();
    ASSERT_TRUE(CompleteTheJungleByLooking()) << LastEvents() << "; " << ToFind();
    ASSERT_TRUE(Do({.kind = STEP_CONTINUE, .shot = "jungle-complete"})) << LastEvents();
    ASSERT_TRUE(Settle(60));
    EXPECT_TRUE(EveryMarkReadsWhole()) << " (the hub)";
    ASSERT_TRUE(TakeTheWayByLooking(kJungle, "to Chapter 4, scene 2", kSpots)) << LastEvents();
    ExpectCompleted({0});
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter4JungleByLooking, ::testing::Values(1u, 7u, 2024u));

// The list's names handed round among the jungle's things, each to the next one's picture: found by
// the names, the list stays open.
TEST_F(Chapter4JungleByLooking, TheListByLookingStaysOpenWhenItsNamesStandForOtherPictures) {
    static const std::vector<std::string> kKeys = {"iguana", "finger", "gant", "staircase", "hm", "quiver",
                                                   "ss", "medallion", "boar", "shark", "cskull", "gspider",
                                                   "rmask", "chili", "vclaw", "quartz", "jaws"};
    ASSERT_TRUE(WriteArchiveAgain([](twtools::SampleManifest& manifest) {
        for (twtools::SampleFile& file : manifest.files) {
            if (!file.path.ends_with("itemNames.txt")) continue;
            std::vector<twtools::SampleKey*> names;
            for (const std::string& key : kKeys)
                for (twtools::SampleKey& k : file.keys)
                    if (k.key == key) names.push_back(&k);
            if (names.size() != kKeys.size()) continue;
            const std::string first = names.front()->value;
            for (size_t i = 0; i + 1 < names.size(); ++i) names[i]->value = names[i + 1]->value;
            names.back()->value = first;
            return file.archive;
        }
        return std::string();
    }));
    ASSERT_NO_FATAL_FAILURE(WritePlayer({}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    const ::testing::AssertionResult found = CompleteTheJungleByLooking();
    EXPECT_FALSE(found);
    EXPECT_NE(std::string(found.message()).find("the things named were not all found"), std::string::npos)
        << found.message();
    ExpectCompleted({});
    ASSERT_TRUE(CloseWindow());
}

// ---- the second hub ----

class Chapter4SecondHubByLooking : public Chapter4ByLooking {
protected:
    // The player written, from the jungle hub to the second hub, its ten still to collect.
    ::testing::AssertionResult AtTheSecondHub() {
        if (auto r = ReturningPlayerAtTheJungle(); !r) return r;
        if (auto r = Play(std::span(kToTheFlute).first(1)); !r) return r;
        m_scene = CART_CHAPTER4_ISS;
        return Settle(100);
    }
};

// The ten collected as the task names them, then the way to the flute taken by its mark.
TEST_F(Chapter4SecondHubByLooking, TheTenAreCollectedByTheirLabelsAndAWayTakenByItsMark) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2}, true));
    ASSERT_TRUE(AtTheSecondHub()) << LastEvents();
    ASSERT_TRUE(CollectTheTenByLooking()) << LastEvents();
    EXPECT_TRUE(SceneAs<SecondHub>(CART_CHAPTER4_ISS)->IsDone());
    ASSERT_TRUE(TakeTheWayByLooking(kSecondHub, "to Chapter 4, scene 6", kFlute)) << LastEvents();
    End();
}

// One of the ten takes its clicks away from its picture: collected by looking, the task stays open.
TEST_F(Chapter4SecondHubByLooking, TheTenByLookingStayOpenWhenOneTakesClicksElsewhere) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2}, true));
    ASSERT_TRUE(AtTheSecondHub()) << LastEvents();
    // The test's seam: the first collectable's hit rectangle, moved to the scene's far left.
    iGUIComponent* first = Find(kSecondHub, SecondHub::Collection().first);
    ASSERT_NE(first, nullptr);
    first->SetHitRect(GUIRect{-0.47f, -0.45f, -0.45f, -0.47f}, false);
    // Its area now lies off its picture on purpose: the watch of what covers the areas ends here.
    WatchEachClick(nullptr);
    const ::testing::AssertionResult collected = CollectTheTenByLooking();
    EXPECT_FALSE(collected);
    EXPECT_FALSE(SceneAs<SecondHub>(CART_CHAPTER4_ISS)->IsDone());
    End();
}

// ---- the hubs' scenery ----

const HubMarks kHubs[] = {
    {"Jungle", {}, {}, &Jungle::Desc},
    {"SecondHub", std::span(kToTheFlute).first(1), {}, &SecondHub::Desc},
};

class Chapter4HubMarks : public Chapter4ByLooking, public ::testing::WithParamInterface<HubMarks> {};

// Each hub read as the chapters' other hubs are: things by their names, the rest as scenery.
TEST_P(Chapter4HubMarks, ItsThingsReadByTheirNamesAndItsSceneryAsScenery) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    EXPECT_EQ(SceneryNotReadableAtTheWaysEnd(GetParam(), kSceneArea), "");
    End();
}
INSTANTIATE_TEST_SUITE_P(Hubs, Chapter4HubMarks, ::testing::ValuesIn(kHubs), HubName);

// ---- the caged monkey ----

const Step kToTheCage[] = {
    ToTheSecondHub(),
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .component = SecondHub::CAGED_MONKEY_EXIT,
     .item = kCage, .shot = "cage"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_GAME4},
};

class Chapter4CageByLooking : public Chapter4ByLooking {
protected:
    // A player whose cage level has its list to find (the keys found), the door still tied.
    void WriteCagePlayer() {
        ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2}, true));
        EditPlayer([](cPlayerProfile* bob) {
            bob->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME4_INDEX).sprogress = Cage::FLAG_KEYS_DONE;
        });
    }
    bool DoorCut() const { return (Progress(CHAPTER4_GAME4_INDEX) & Cage::FLAG_DOOR_CUT) != 0; }
};

TEST_F(Chapter4CageByLooking, TheSickleIsTakenWhereItLiesAndCutsTheDoorWhereTheCageIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(WriteCagePlayer());
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheCage)) << LastEvents();
    ASSERT_TRUE(CutTheDoorByLooking()) << LastEvents() << "; " << MenuStack();
    Shot("cage-door-cut");
    EXPECT_TRUE(DoorCut());
    EXPECT_FALSE(Player()->HasInventoryItem(kSickleItem));
    // The door fallen open leaves the monkey's name in sight on the screen, and it is found there.
    const twtest::PictureText seen = ReadScreen(kSceneArea);
    const twtest::TextLabel* monkey = seen.Find("monkey");
    ASSERT_TRUE(monkey) << "no monkey in sight behind the cut door:\n" << seen.Describe();
    ASSERT_TRUE(ClickAtBox(monkey->box));
    auto* cage = dynamic_cast<cHiddenObjectCartridge*>(Scene(CART_CHAPTER4_GAME4));
    ASSERT_NE(cage, nullptr);
    EXPECT_TRUE(Await([&] { return !cage->GetManager().IsToFind(Cage::MONKEY); }, 300, "the monkey found"));
    End();
}

// The cage's list found by the names its rows write, each where a picture's label names it (an adder
// is no "snakec", a pile of coins no "cpile"); the monkey waits behind the tied door.
TEST_F(Chapter4CageByLooking, TheListIsFoundWhereThePicturesNameItsRows) {
    ASSERT_NO_FATAL_FAILURE(WriteCagePlayer());
    EditPlayer([](cPlayerProfile* bob) {
        cGameProgress& cage = bob->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME4_INDEX);
        cage.originalActiveItems = {226, 232, 213, 216, 218, 212, 222, 220, Cage::MONKEY, 207};
        cage.activeItems = cage.originalActiveItems;
    });
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheCage)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    auto butTheMonkey = [] {
        std::vector<std::string> rows = TheListsRows();
        std::erase(rows, "Monkey");
        return rows;
    };
    ASSERT_EQ(butTheMonkey().size(), 9u) << "the list as written differs";
    const ::testing::AssertionResult found = FindByNames(kCage, butTheMonkey, EV_STAGE_COMPLETE);
    EXPECT_TRUE(std::string(found.message()).ends_with("left:")) << found.message();
    End();
}

// A player who has found every listed object but the monkey taps where the sickle is drawn, the press
// and its release within one frame (the window then reports only the release): the tap takes the
// sickle, which leaves the scene for the bar.
TEST_F(Chapter4CageByLooking, ATapWhereTheSickleIsDrawnTakesItWhenOnlyTheMonkeyIsLeft) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2}, true));
    EditPlayer([](cPlayerProfile* bob) {
        cGameProgress& cage = bob->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME4_INDEX);
        cage.sprogress = Cage::FLAG_KEYS_DONE;
        cage.originalActiveItems = {219, Cage::MONKEY, 229, 225, 208, 218, 210, 200, 221, 204};
        cage.originalActiveDuplicateItems = {205};
        cage.activeItems = {Cage::MONKEY};
        cage.foundHints = {Cage::BONUS_SPOT};
    });
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheCage)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    const auto sickle = Drawing("sickle", kCage);
    ASSERT_TRUE(sickle) << "no sickle in sight";
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(TapAt(sickle->CentreX(), sickle->CentreY()));
    ASSERT_TRUE(AwaitEvent(EV_ITEM_LANDED, from, 600)) << " (the sickle picked up)";
    ASSERT_TRUE(Settle(50));
    EXPECT_TRUE(Player()->HasInventoryItem(kSickleItem));
    EXPECT_FALSE(Drawing("sickle", kCage)) << "the sickle still lies in the scene";
    EXPECT_FALSE(DoorCut());
    End();
}

// The cage's click area moved off its picture: the sickle put where the cage is drawn cuts nothing.
TEST_F(Chapter4CageByLooking, TheSickleByLookingCutsNothingWhenTheCageTakesClicksElsewhere) {
    ASSERT_NO_FATAL_FAILURE(WriteCagePlayer());
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheCage)) << LastEvents();
    // The test's seam: the cage's own hit rectangle, moved to the scene's far left.
    iGUIComponent* cage = Find(kCage, Cage::CAGE);
    ASSERT_NE(cage, nullptr);
    cage->SetHitRect(GUIRect{-0.45f, -0.40f, -0.35f, -0.50f}, false);
    // Its area now lies off its picture on purpose: the watch of what covers the areas ends here.
    WatchEachClick(nullptr);
    const ::testing::AssertionResult cut = CutTheDoorByLooking();
    EXPECT_FALSE(cut);
    EXPECT_NE(std::string(cut.message()).find("the sickle put to the cage"), std::string::npos) << cut.message();
    EXPECT_FALSE(DoorCut());
    End();
}

// ---- the spot-the-difference level ----

const Step kToTheSpots[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::GAME2_EXIT, .item = kSpots,
     .shot = "spots"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_GAME2},
};

// Each seed draws its own sixteen differences.
class Chapter4SpotsByLooking : public Chapter4ByLooking, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Chapter4SpotsByLooking, TheDifferencesAreFoundByComparingTheCopies) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle(GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToTheSpots)) << LastEvents();
    ASSERT_TRUE(SolveTheSpotsByLooking(kSpots, EV_STAGE_COMPLETE)) << LastEvents() << "; " << ToFind();
    ExpectCompleted({0, 1});
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter4SpotsByLooking, ::testing::Values(1u, 7u, 2024u));

// A record whose one object to find is the first bracelet, while the twin it keeps hidden is the first
// web's: the copies show the web as the difference.
TEST_F(Chapter4SpotsByLooking, TheDifferencesByLookingAreNotFoundWhenTheRecordHidesAnotherTwin) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0}, true));
    EditPlayer([](cPlayerProfile* bob) {
        cGameProgress& record = bob->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME2_INDEX);
        record.originalActiveItems = {100, 209};
        record.activeItems = {100};
    });
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheSpots)) << LastEvents();
    const ::testing::AssertionResult solved = SolveTheSpotsByLooking(kSpots, EV_STAGE_COMPLETE);
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the puzzle did not end"), std::string::npos) << solved.message();
    ExpectCompleted({0});
    End();
}

// ---- the nine stones ----

const Step kToTheGravestone[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::GAME3_EXIT,
     .item = kGraveyard},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME3, .menu = kGraveyard, .component = Graveyard::CLOSEUP_SPOT,
     .item = MENU_GRAVE_CLOSEUP, .shot = "gravestone"},
};

// The stones as they lie first, and as two players' exchanges left them (stone 0 to stone 8's slots).
class Chapter4StonesByLooking : public Chapter4ByLooking, public ::testing::WithParamInterface<std::vector<int>> {
protected:
    // A player at the jungle hub whose graveyard has its list to find (the fish found), the stones
    // lying as the parameter says.
    void WriteGraveyardPlayer(const std::vector<int>& slots) {
        ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1}, true));
        EditPlayer([&](cPlayerProfile* bob) {
            cGameProgress& record = bob->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME3_INDEX);
            record.sprogress = Graveyard::FLAG_OBJECTS;
            record.genPurpose = slots;
        });
    }
    bool RogerFound() const {
        auto* graveyard = SceneAs<Graveyard>(CART_CHAPTER4_GAME3);
        return graveyard && !graveyard->GetManager().IsToFind(Graveyard::JOLLY_ROGER) &&
               (Progress(CHAPTER4_GAME3_INDEX) & Graveyard::FLAG_STONES);
    }
};

// The jolly roger found under the stones, the close-up left by its button's picture, and the rest of
// the list found by its names.
TEST_P(Chapter4StonesByLooking, TheStonesAreSetByTheKeyAndTheListFoundByItsNames) {
    ASSERT_NO_FATAL_FAILURE(WriteGraveyardPlayer(GetParam()));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheGravestone)) << LastEvents();
    ASSERT_TRUE(ArrangeTheStonesByLooking()) << LastEvents();
    ASSERT_TRUE(Await([&] { return RogerFound(); }, 300, "the jolly roger found"));
    ASSERT_TRUE(Settle(100));
    const auto back = Drawing("back", MENU_GRAVE_CLOSEUP);
    ASSERT_TRUE(back.has_value()) << "no way back from the close-up in sight";
    ASSERT_TRUE(ClickAtBox(*back));
    ASSERT_TRUE(WaitGone(MENU_GRAVE_CLOSEUP, 300));
    ASSERT_TRUE(FindByNames(kGraveyard, TheListsRows, EV_STAGE_COMPLETE)) << LastEvents() << "; " << ToFind();
    ExpectCompleted({0, 1, 2});
    End();
}

INSTANTIATE_TEST_SUITE_P(Starts, Chapter4StonesByLooking,
                         ::testing::Values(std::vector<int>{}, std::vector<int>{3, 4, 5, 6, 7, 8, 0, 1, 2},
                                           std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));

// Two stones' homes exchanged under the same pictures: set as the key shows, the stones stay.
TEST_F(Chapter4StonesByLooking, TheStonesByLookingFailWhenTheirHomesAreNotTheKeys) {
    ASSERT_NO_FATAL_FAILURE(WriteGraveyardPlayer({}));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheGravestone)) << LastEvents();
    auto* graveyard = SceneAs<Graveyard>(CART_CHAPTER4_GAME3);
    ASSERT_NE(graveyard, nullptr);
    // The test's seam: the scene's own records of where the stones belong.
    std::swap(const_cast<cMosaicStone&>(graveyard->Stone(0)).homeSlot,
              const_cast<cMosaicStone&>(graveyard->Stone(1)).homeSlot);
    const ::testing::AssertionResult arranged = ArrangeTheStonesByLooking();
    EXPECT_FALSE(arranged);
    EXPECT_NE(std::string(arranged.message()).find("nothing shows under them"), std::string::npos) << arranged.message();
    EXPECT_FALSE(RogerFound());
    End();
}

// ---- the bone squares ----

// Every task the scene draws.
class Chapter4BonesByLooking : public Chapter4ByLooking, public ::testing::WithParamInterface<int> {};

TEST_P(Chapter4BonesByLooking, TheTaskIsSolvedFromItsTextAndTheBonesDrawn) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2, 3}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(ToTheBoneSquares(GetParam())) << LastEvents();
    Shot("bones");
    ASSERT_TRUE(TakeTheBonesByLooking()) << LastEvents();
    ExpectCompleted({0, 1, 2, 3, 4});
    End();
}

INSTANTIATE_TEST_SUITE_P(Tasks, Chapter4BonesByLooking, ::testing::Range(0, Bones::VARIANTS));

// The panel asks for two squares taking eight bones while the scene wants three: the figure the text
// asks for is not taken as solved.
TEST_F(Chapter4ByLooking, TheBonesByLookingFailWhenTheSceneWantsOtherSquaresThanItsTaskSays) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2, 3}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(ToTheBoneSquares(4)) << LastEvents();
    // The test's seam: the task changed once its text stands.
    SceneAs<Bones>(CART_CHAPTER4_GAME5)->UseVariant(2);
    const ::testing::AssertionResult solved = TakeTheBonesByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the puzzle did not end"), std::string::npos) << solved.message();
    ExpectCompleted({0, 1, 2, 3});
    End();
}

// ---- the flute ----

// A player from the first melody, and one who left after three.
class Chapter4FluteByEar : public Chapter4ByLooking, public ::testing::WithParamInterface<int> {};

TEST_P(Chapter4FluteByEar, TheMelodiesArePlayedBackAsTheyAreHeard) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2, 3, 4}, true));
    EditPlayer([](cPlayerProfile* bob) {
        if (GetParam() > 0) bob->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME6_INDEX).activeItems = {GetParam()};
    });
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheFlute)) << LastEvents();
    ASSERT_TRUE(Settle(60));
    Shot("flute");
    EXPECT_TRUE(EveryMarkReadsWhole()) << " (the flute)";
    int rounds = 0;
    ASSERT_TRUE(PlayTheFluteByEar(nullptr, &rounds)) << LastEvents();
    // Each melody heard right the first time: a round more is a melody misheard and played wrong.
    EXPECT_EQ(rounds, Flute::MELODIES - GetParam());
    ExpectCompleted({0, 1, 2, 3, 4, 5});
    End();
}

INSTANTIATE_TEST_SUITE_P(FromMelody, Chapter4FluteByEar, ::testing::Values(0, 3, 6));

// Two holes given one note: by ear they cannot be told apart.
TEST_F(Chapter4ByLooking, TheFluteByEarCannotBePlayedWhenTwoHolesSoundAlike) {
    ASSERT_TRUE(WriteArchiveAgain([](twtools::SampleManifest& manifest) {
        for (twtools::SampleFile& file : manifest.files)
            if (file.path == "data/chapter4/game6/flute3.ogg") {
                file.step = 4;  // the third hole's
                return file.archive;
            }
        return std::string();
    }));
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2, 3, 4}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheFlute)) << LastEvents();
    const ::testing::AssertionResult played = PlayTheFluteByEar();
    EXPECT_FALSE(played);
    EXPECT_NE(std::string(played.message()).find("two holes sound alike"), std::string::npos) << played.message();
    ExpectCompleted({0, 1, 2, 3, 4});
    ASSERT_TRUE(CloseWindow());
}

// The melody the flute judges by is moved a hole to the right once it has been heard: played back as
// it sounded, it is wrong every time.
TEST_F(Chapter4ByLooking, TheFluteByEarFailsWhenItJudgesAnotherMelodyThanItPlays) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2, 3, 4}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheFlute)) << LastEvents();
    auto moveTheMelody = [this] {
        auto* flute = SceneAs<Flute>(CART_CHAPTER4_GAME6);
        ASSERT_NE(flute, nullptr);
        const int m = flute->GetCompletedMelodies();
        // The test's seam: the scene's own melody, changed under the same sounds.
        auto& melody = const_cast<Flute::cMelody&>(flute->GetMelody(m));
        std::vector<std::pair<int, float>> notes;
        for (int i = 0; i < melody.GetCount(); ++i) {
            const float next = i + 1 < melody.GetCount() ? melody.GetNoteStart(i + 1) : melody.GetNoteStart(i) + 0.5f;
            notes.push_back({(melody.GetHole(i) + 1) % Flute::HOLES, next - melody.GetNoteStart(i)});
        }
        melody.Clear();
        for (const auto& [hole, seconds] : notes) melody.AddNote(hole, seconds);
    };
    const ::testing::AssertionResult played = PlayTheFluteByEar(moveTheMelody);
    EXPECT_FALSE(played);
    EXPECT_NE(std::string(played.message()).find("the puzzle did not end"), std::string::npos) << played.message();
    ExpectCompleted({0, 1, 2, 3, 4});
    End();
}

}  // namespace

namespace {

// The chapter's scenes that list objects, each as the player stands in it when its list shows.
const Step kToTheGraveyard[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::GAME3_EXIT,
     .item = kGraveyard},
};
const ListedScene kListScenes[] = {
    {"Jungle", CHAPTER4_GAME1_INDEX, Jungle::FLAG_OBJECTS, {}, kJungle, CART_CHAPTER4_GAME1, {}},
    {"Graveyard", CHAPTER4_GAME3_INDEX, Graveyard::FLAG_OBJECTS, kToTheGraveyard, kGraveyard, CART_CHAPTER4_GAME3, {}},
    // The gravestone's close-up, the stones home: the jolly roger lies there.
    {"Gravestone", CHAPTER4_GAME3_INDEX, Graveyard::FLAG_OBJECTS | Graveyard::FLAG_STONES, kToTheGravestone,
     MENU_GRAVE_CLOSEUP, CART_CHAPTER4_GAME3, {}},
    {"Cage", CHAPTER4_GAME4_INDEX, Cage::FLAG_KEYS_DONE, kToTheCage, kCage, CART_CHAPTER4_GAME4, {}},
};

class EachListScene : public ListSceneChecks<Chapter4PlayThrough> {
    ::testing::AssertionResult AtTheHub() override { return ReturningPlayerAtTheJungle(); }
};

TEST_P(EachListScene, EveryObjectDrawnReadsAsItsListLine) { EachObjectReadsAsItsListLineAndNoOther(); }
// Every object the scene's list draws from, listed, stands on the panel inside its edge.
TEST_P(EachListScene, EveryObjectItDrawsFromListedStaysOnThePanel) { EachObjectOfThePoolStaysOnThePanel(); }
INSTANTIATE_TEST_SUITE_P(Chapter4, EachListScene, ::testing::ValuesIn(kListScenes), ListedSceneName);

}  // namespace

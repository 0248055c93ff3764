#pragma once
// The chapter-5 play-through fixture: the chapter's real cartridge on the sample data set, the
// moves of its puzzles and side tasks, and the player records a game leaves behind.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/gui/cGUIAnimator.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Cartridge.h"
#include "game/chapter5/cChapter5Game1.h"
#include "game/chapter5/cChapter5Game2.h"
#include "game/chapter5/cChapter5Game3.h"
#include "game/chapter5/cChapter5Game4.h"
#include "game/chapter5/cChapter5Game5.h"
#include "game/chapter5/cChapter5Game6.h"
#include "game/chapter5/cChapter5ISS.h"
#include "game/play/PlayIds.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"
#include "program/tesselengine.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"


namespace chapter5play {

using namespace playthrough;
using twtest::PixelBox;
using twtest::ShownPicture;

using Hub = cChapter5Game1;
using Garden = cChapter5Game2;
using Night = cChapter5Game3;
using Coal = cChapter5Game4;
using Pictures = cChapter5Game5;
using Rounds = cChapter5Game6;
using Interlude = cChapter5ISS;

constexpr int kHub = MENU_CHAPTER5_GAME1;
constexpr int kWell = MENU_CHAPTER5_WELL;
constexpr int kGarden = MENU_CHAPTER5_GAME2;
constexpr int kNight = MENU_CHAPTER5_GAME3;
constexpr int kCoal = MENU_CHAPTER5_GAME4;
constexpr int kPictures = MENU_CHAPTER5_GAME5;
constexpr int kRounds = MENU_CHAPTER5_GAME6;
constexpr int kInterlude = MENU_CHAPTER5_ISS;
// The search rounds hear clicks right of the HUD panel only; a little inside that edge.
constexpr float kPlayAreaLeft = -0.46f;
// The well's rope is let down by holding its lower control this many frames at a time.
constexpr int kRopeHold = 60;

// The pictures the shown menus draw now and what each says.
inline std::vector<ShownPicture> Look() {
    twtest::cDrawnFrame frame;
    frame.Capture();
    return twtest::ReadShownPictures(frame);
}

// Where the frame shows the picture whose own label reads so; nothing when none does.
inline std::optional<PixelBox> Shows(const std::vector<ShownPicture>& shown, const std::string& label) {
    for (const ShownPicture& picture : shown)
        if (const twtest::TextLabel* found = picture.text.Find(label); found && !found->OfMark())
            return picture.screen;
    return std::nullopt;
}

// Where the paper of the coal level's close-up lies, as its marks show it: the mark that says to rub
// there, and the unlabelled mark it runs on in below; none when no mark says so.
inline std::optional<PixelBox> PaperShown(const std::vector<ShownPicture>& shown) {
    std::optional<PixelBox> paper;
    for (const ShownPicture& p : shown)
        for (const twtest::PictureMark& m : p.text.marks)
            if (m.label.find("rub") != std::string::npos) paper = p.OnScreen(m.box);
    if (!paper) return paper;
    for (const ShownPicture& p : shown)
        for (const twtest::PictureMark& m : p.text.marks) {
            const PixelBox below = p.OnScreen(m.box);
            if (m.label.empty() && std::abs(below.y - paper->Bottom()) <= 2 && below.x < paper->Right() && paper->x < below.Right())
                paper = PixelBox{paper->x, paper->y, paper->width, below.Bottom() - paper->y};
        }
    return paper;
}

// The middle of what the frame shows of a picture inside `box` (back-buffer pixels): the centre of
// the box round the pixels where the texture lies on top, or the pixel of it nearest that centre;
// none when nothing of it shows there.
inline std::optional<POINT> MiddleOfWhatShows(const twtest::cDrawnFrame& frame, const cTexture* texture, const PixelBox& box) {
    auto onTop = [&](int x, int y) {
        return frame.At(PixelToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)).texture == texture;
    };
    std::vector<POINT> shown;
    int x0 = box.Right(), y0 = box.Bottom(), x1 = box.x, y1 = box.y;
    for (int y = std::max(box.y, 0); y < std::min(box.Bottom(), 600); y += 2)
        for (int x = std::max(box.x, 0); x < std::min(box.Right(), 800); x += 2)
            if (onTop(x, y)) {
                shown.push_back(POINT{x, y});
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (shown.empty()) return std::nullopt;
    const POINT middle{(x0 + x1) / 2, (y0 + y1) / 2};
    if (onTop(middle.x, middle.y)) return middle;
    auto away = [&](const POINT& p) { return (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y); };
    return *std::min_element(shown.begin(), shown.end(), [&](const POINT& a, const POINT& b) { return away(a) < away(b); });
}

class Chapter5PlayThrough : public ChapterPlayThrough {
protected:
    Chapter5PlayThrough() : ChapterPlayThrough(CHAPTER5_INDEX, CART_CHAPTER5) {}

    ::testing::AssertionResult SolvePuzzle(const Step& step) override {
        if (step.menu == kWell) return SearchTheWell();
        if (step.scene == CART_CHAPTER5_ISS) return CollectTheTen<Interlude>(CART_CHAPTER5_ISS, kInterlude);
        if (step.menu == MENU_SHADING_CLOSEUP) return RubTheMap();
        if (step.scene == CART_CHAPTER5_GAME5) return NameThePictures();
        if (step.scene == CART_CHAPTER5_GAME6) return PlayTheRounds();
        if (step.menu == MENU_ROADSTEAD) return FinishTheShip();
        if (step.menu == kGarden && step.component == Garden::SLICE_SPOT) return LeadTheBees();
        if (step.component) return SearchWithTheMap(step.menu, step.component);
        return ChapterPlayThrough::SolvePuzzle(step);
    }

    cChapter5Cartridge* Chapter5() const { return dynamic_cast<cChapter5Cartridge*>(Chapter()); }

    // The island map a found piece brings up: its reveal waited for, then the click that takes it down
    // and the fade back into the scene.
    ::testing::AssertionResult CloseTheMap() {
        cChapter5Cartridge* chapter = Chapter5();
        if (!chapter) return ::testing::AssertionFailure() << "no chapter 5";
        if (auto r = Await([&] { return chapter->IsMapRunning(); }, 600, "the island map"); !r) return r;
        if (auto r = Await([&] { return Offered(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT); }, 1200, "the map clickable"); !r)
            return r << "; " << MenuStack();
        if (auto r = Frames(30); !r) return r;
        Shot("island-map");
        if (auto r = Click(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT); !r) return r;
        return Await([&] { return !chapter->IsMapRunning(); }, 1200, "the map closed");
    }

    // Listed objects of the scene whose component lies in the menu.
    std::vector<cHiddenObject*> ListedIn(int menu) const {
        std::vector<cHiddenObject*> listed;
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(m_scene));
        if (!scene) return listed;
        for (cHiddenObject* o : scene->GetManager().GetToFindList())
            if (o->GetMenu() == menu) listed.push_back(o);
        return listed;
    }

    // The well's objects clicked as the lit shaft shows them, the rope let down whenever none is in
    // sight; the map piece's island map closed when it comes. At each depth the shaft shows something
    // to find, what it draws is read first.
    ::testing::AssertionResult SearchTheWell() {
        Hub* hub = SceneAs<Hub>(CART_CHAPTER5_GAME1);
        if (!hub) return ::testing::AssertionFailure() << "no hub";
        const int from = static_cast<int>(twtest::g_recorded.size());
        float readAt = -1.0f;
        for (int guard = 0; guard < 60; ++guard) {
            const std::vector<cHiddenObject*> listed = ListedIn(kWell);
            if (listed.empty()) return BackToTheHub(from);
            if (auto r = Ready(); !r) return r;
            cHiddenObject* next = nullptr;
            for (cHiddenObject* o : listed)
                if (o->GetComponent() && o->GetComponent()->IsEnabled() && Pointable(kWell, o->GetComponent()->GetId()))
                    next = next && next->GetParentId() != Hub::MAP_PIECE ? next : o;
            if (!next) {
                if (hub->WellScroll() >= hub->WellScrollMax() - 0.001f)
                    return ::testing::AssertionFailure() << "at the well's bottom and still listed; " << ToFind();
                if (auto r = Hold(kWell, Hub::DOWN_CONTROL, kRopeHold); !r) return r;
                if (auto r = Frames(60); !r) return r;
                continue;
            }
            if (hub->WellScroll() != readAt) {
                readAt = hub->WellScroll();
                EXPECT_TRUE(ObjectsReadAsListedInOtherMenu(kWell)) << "the shaft let down to " << readAt;
            }
            const int id = next->GetParentId();
            if (auto r = Click(kWell, next->GetComponent()->GetId()); !r) return r << " (object " << id << ")";
            if (auto r = Frames(40); !r) return r;
            if (id == Hub::MAP_PIECE) {
                Shot("well-bottom");
                if (auto r = CloseTheMap(); !r) return r;
            }
        }
        return ::testing::AssertionFailure() << "the well kept listing objects; " << ToFind();
    }

    // What an object in two places still lists in the hub, found once the well is closed; nothing
    // to do when the well's last find completed the scene.
    ::testing::AssertionResult BackToTheHub(int from) {
        if (auto r = Settle(100); !r) return r;
        if (twtest::RecordedIndexOf(EV_STAGE_COMPLETE, from) >= 0 || ListedIn(kHub).empty())
            return ::testing::AssertionSuccess();
        if (auto r = ClickOffered(kWell, cHiddenObjectCartridge::CLOSEUP_CLOSE_BUTTON, 600, "the well's back"); !r)
            return r;
        if (auto r = WaitGone(kWell, 600); !r) return r;
        return FindAll(kHub);
    }

    bool IsListed(const cHiddenObject* object) const {
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(m_scene));
        if (!scene) return false;
        const auto& listed = scene->GetManager().GetToFindList();
        return std::find(listed.begin(), listed.end(), object) != listed.end();
    }

    // What the scene lists in the menu clicked until nothing there can be found, the map piece last of
    // what is in sight, its island map closed when it comes.
    ::testing::AssertionResult SearchWithTheMap(int menu, int mapPiece) {
        std::set<cHiddenObject*> refused;  // clicked thrice and still listed: it waits for a side task
        std::map<cHiddenObject*, int> clicks;
        auto clickable = [&](cHiddenObject* o) {
            return !refused.count(o) && o->GetComponent() && o->GetComponent()->IsEnabled() &&
                   Pointable(menu, o->GetComponent()->GetId());
        };
        for (int guard = 0; guard < 80; ++guard) {
            if (auto r = Ready(); !r) return r;
            cHiddenObject* next = nullptr;
            for (cHiddenObject* o : ListedIn(menu))
                if (clickable(o)) next = next && next->GetParentId() != mapPiece ? next : o;
            if (!next) {
                if (auto r = Settle(100); !r) return r;
                bool more = false;
                for (cHiddenObject* o : ListedIn(menu)) more = more || clickable(o);
                if (!more) return ::testing::AssertionSuccess();
                continue;
            }
            const int id = next->GetParentId();
            if (auto r = Click(menu, next->GetComponent()->GetId()); !r) return r << " (object " << id << ")";

            if (auto r = Frames(40); !r) return r;
            // A click while the last find still lands may miss; the map piece is clicked again then.
            if (id == mapPiece && Await([&] { return Chapter5()->IsMapRunning() || !IsListed(next); }, 200, "the map")) {
                if (auto r = CloseTheMap(); !r) return r;
            } else if (++clicks[next] >= 3) {
                const std::vector<cHiddenObject*> listed = ListedIn(menu);
                if (std::find(listed.begin(), listed.end(), next) != listed.end()) refused.insert(next);
            }
        }
        return ::testing::AssertionFailure() << "the scene kept listing objects; " << ToFind();
    }

    // With the slice in the hand the pointer rests on the swarm, then leads it to the slice's spot a
    // little ahead of it; the spot clicked with the slice.
    ::testing::AssertionResult LeadTheBees() {
        Garden* garden = SceneAs<Garden>(CART_CHAPTER5_GAME2);
        if (!garden) return ::testing::AssertionFailure() << "no garden";
        if (auto r = Take(Garden::SLICE); !r) return r;
        const D3DXVECTOR2 to{Garden::SLICE_X, Garden::SLICE_Y};
        auto pointAt = [&](const D3DXVECTOR2& world) {
            const D3DXVECTOR2 at = WorldToPixel(world.x, world.y);
            PointAt(static_cast<int>(std::lround(at.x + 0.5f)), static_cast<int>(std::lround(at.y + 0.5f)));
        };
        auto distance = [&] {
            const D3DXVECTOR2 d = to - garden->Swarm().point;
            return std::sqrt(d.x * d.x + d.y * d.y);
        };
        pointAt(garden->Swarm().point);
        if (auto r = Hover(kGarden, Garden::SWARM_SPOT); !r) return r;
        if (auto r = Await([&] { return garden->Swarm().state == Garden::BEES_FOLLOWING; }, 100, "the bees following"); !r)
            return r;
        for (int step = 0; step < 600 && distance() > 0.01f; ++step) {
            const float d = distance();
            const D3DXVECTOR2 way = to - garden->Swarm().point;
            pointAt(d < 0.1f ? to : garden->Swarm().point + way * (0.1f / d));
            if (auto r = Frames(4); !r) return r;
            if (garden->Swarm().state != Garden::BEES_FOLLOWING) return ::testing::AssertionFailure() << "the bees left the slice";
        }
        if (distance() > 0.01f) return ::testing::AssertionFailure() << "the bees never reached the spot";
        return ClickOffered(kGarden, Garden::SLICE_SPOT, 300, "the slice's spot");
    }

    // With the coal in the hand, the button pressed on the paper (where its marks say to rub) and the
    // pointer dragged side to side over it, 16 pixels between rows and 48
    // between stops, each pass 12 pixels further right, until the map is done; then its island map
    // closed.
    ::testing::AssertionResult RubTheMap() {
        if (auto r = Await([&] { return IsMenuShown(MENU_SHADING_CLOSEUP); }, 600, "the paper"); !r) return r;
        const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        if (!profile || !profile->GetHeldItem() || profile->GetHeldItem()->GetId() != Coal::COAL)
            return ::testing::AssertionFailure() << "the coal is not in the hand";
        if (auto r = Frames(40); !r) return r;
        const std::vector<ShownPicture> shown = Look();
        const std::optional<PixelBox> paper = PaperShown(shown);
        if (!paper) return ::testing::AssertionFailure() << "no paper in sight";
        const int left = paper->x, right = paper->Right(), top = paper->y, bottom = paper->Bottom();
        std::vector<POINT> path;
        for (int pass = 0; pass < 8; ++pass)
            for (int y = top + 10; y <= bottom - 10; y += 16) {
                std::vector<POINT> row;
                for (int x = left + 8 + 12 * (pass % 4); x <= right - 1; x += 48) row.push_back(POINT{x, y + 8 * (pass / 4 % 2)});
                if ((y - top) / 16 % 2) std::reverse(row.begin(), row.end());
                path.insert(path.end(), row.begin(), row.end());
            }
        const int from = static_cast<int>(twtest::g_recorded.size());
        // Done, the coal is used up and the clock paused while the map fades in.
        auto done = [&] { return twtest::RecordedIndexOf(EV_CLOCK_PAUSE, from) >= 0; };
        PointAt(path[0].x, path[0].y);
        if (auto r = Frames(1); !r) return r;
        PostMessageW(g_gameWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(path[0].x, path[0].y));
        if (auto r = Frames(1); !r) return r;
        POINT last = path[0];
        for (size_t i = 1; i < path.size() && !done(); ++i) {
            PointAt(path[i].x, path[i].y);
            last = path[i];
            if (auto r = Frames(1); !r) return r;
        }
        PostMessageW(g_gameWindow, WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
        if (auto r = Frames(2); !r) return r;
        if (!done()) return ::testing::AssertionFailure() << "the map is not done after the rubbing";
        Shot("coal-map-rubbed");
        if (auto r = CloseTheMap(); !r) return r;
        if (!IsMenuShown(MENU_SHADING_CLOSEUP)) return ::testing::AssertionSuccess();
        if (auto r = ClickOffered(MENU_SHADING_CLOSEUP, Coal::CLOSE_BUTTON, 600, "the paper's back"); !r) return r;
        return WaitGone(MENU_SHADING_CLOSEUP, 600);
    }

    // The picture in play stroked once, its name typed into the box and sent with Enter, until the
    // fifteenth, the map, is named; its island map closed.
    ::testing::AssertionResult NameThePictures() {
        Pictures* game = SceneAs<Pictures>(CART_CHAPTER5_GAME5);
        if (!game) return ::testing::AssertionFailure() << "no picture-guessing game";
        for (int named = 0; named < Pictures::GAME_PICTURES; ++named) {
            int current = -1;
            if (auto r = AwaitPictureInPlay(*game, &current); !r) return r << " (" << named << " named)";
            if (auto r = Click(kPictures, Pictures::PICTURE_FIRST + current); !r) return r;
            if (auto r = Frames(60); !r) return r;
            if (named == 0) Shot("pictures-stroked");
            if (auto r = TypeTheName(*game, current); !r) return r;
            if (auto r = LookAtTheStrokedPicture(); !r) return r << " (picture " << current << ")";
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = Key(VK_RETURN); !r) return r;
            if (auto r = AwaitEvent(EV_GUESS_ACCEPTED, from, 300); !r) return r << " (picture " << current << ")";
            if (current == Pictures::MAP_ENTRY) return CloseTheMap();
            if (auto r = Frames(60); !r) return r;
        }
        return ::testing::AssertionFailure() << "fifteen named and no map";
    }
    // A picture offered and the answer box open for its name, the last picture's glow gone from the
    // window as a player waits for it; the picture's entry.
    ::testing::AssertionResult AwaitPictureInPlay(const Pictures& game, int* current) {
        auto inPlay = [&] {
            *current = -1;
            for (int id = Pictures::PICTURE_FIRST; id < Pictures::PICTURE_FIRST + Pictures::CATALOGUE_ROWS; ++id)
                if (Offered(kPictures, id)) *current = id - Pictures::PICTURE_FIRST;
            return *current >= 0 && !game.IsRevealing() && Offered(kPictures, Pictures::ANSWER_BOX) && Still(kPictures);
        };
        return Await(inPlay, 1500, "a picture in play");
    }
    // Nothing shown of the menu fading, growing or shrinking (the twinkling star rests between its
    // flashes).
    static bool Still(int menu) {
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        const cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
        if (!m) return false;
        for (int i = 0; i < m->GetComponentCount(); ++i) {
            const iGUIComponent* c = m->GetComponentAt(i);
            const cGUIAnimator* animator = c && c->IsVisible() ? c->GetExistingAnimator() : nullptr;
            if (animator && (animator->IsFading() || animator->IsScaling())) return false;
        }
        return true;
    }
    // After a stroke, once it has filled in, the mouse is the player's again and the window stands
    // still: the click areas as the player sees the picture it brought out, which still takes strokes.
    ::testing::AssertionResult LookAtTheStrokedPicture() {
        if (auto r = Ready(); !r) return r;
        if (auto r = Await([] { return Still(kPictures); }, 300, "the stroked picture still"); !r) return r;
        LookAtClickAreas();
        return ::testing::AssertionSuccess();
    }
    // The entry's name typed into the answer box, not yet sent.
    ::testing::AssertionResult TypeTheName(const Pictures& game, int entry) {
        if (auto r = Click(kPictures, Pictures::ANSWER_BOX); !r) return r;
        const wchar_t* name = game.GetEntry(entry).names[0];
        if (!name) return ::testing::AssertionFailure() << "picture " << entry << " has no name";
        return Type(name);
    }

    // The start area clicked; then in each round, once its card has slid away, the object it named
    // clicked, until the last round's map is found and its island map closed.
    ::testing::AssertionResult PlayTheRounds() {
        Rounds* rounds = SceneAs<Rounds>(CART_CHAPTER5_GAME6);
        if (!rounds) return ::testing::AssertionFailure() << "no search rounds";
        if (auto r = ClickOffered(kRounds, Rounds::START_AREA, 1500, "the start"); !r) return r;
        for (int round = 0; round < Rounds::ROUNDS; ++round) {
            iGUIComponent* object = nullptr;
            if (auto r = AwaitTheRoundsObject(*rounds, &object); !r) return r << " (round " << round << ")";
            if (round == 0) Shot("rounds-first-object");
            const int id = object->GetId();
            if (auto r = ClickInThePlayArea(*object); !r) return r;
            if (id == Rounds::MAP) return CloseTheMap();
            if (auto r = Await([&] { return rounds->GetCurrentObject() != object; }, 600, "the next round"); !r)
                return r << " (round " << round << ", object " << id << ", round index " << rounds->GetRoundIndex() << ")";
        }
        return ::testing::AssertionFailure() << "fifteen rounds and no map";
    }
    // The round's object, once its card has slid away.
    ::testing::AssertionResult AwaitTheRoundsObject(Rounds& rounds, iGUIComponent** object) {
        auto named = [&] {
            *object = rounds.GetCurrentObject();
            return *object && !IsMenuShown(MENU_ROUND_CARD) && Offered(kRounds, (*object)->GetId());
        };
        return Await(named, 1500, "a round's object");
    }
    // The stair's hit rectangle reaches under the HUD panel, where the scene hears no click: the
    // player clicks the part of an object that lies in the play area.
    ::testing::AssertionResult ClickInThePlayArea(iGUIComponent& object) {
        D3DXVECTOR2 at = object.GetPlacedHitRectCenter();
        at.x = std::max(at.x, kPlayAreaLeft);
        if (auto r = ClickAtWorld(at); !r) return r << " (object " << object.GetId() << ")";
        return ::testing::AssertionSuccess();
    }

    // The shipyard's last build: the ship finished, the roadstead's ship-ready dialog closed by its
    // button.
    ::testing::AssertionResult FinishTheShip() {
        if (auto r = WaitForDialog(MENU_SHIPYARD, 1500); !r) return r;
        if (auto r = Settle(200); !r) return r;
        if (auto r = Ready(); !r) return r;
        if (auto r = ClickOffered(MENU_SHIPYARD, SY_UPDATE, 600, "the build"); !r) return r;
        if (auto r = Await([&] { return Offered(MENU_SHIP_READY, SHIP_READY_BACK); }, 3000, "the ship ready"); !r)
            return r << "; " << MenuStack();
        if (auto r = Frames(60); !r) return r;
        Shot("ship-ready");
        if (auto r = Click(MENU_SHIP_READY, SHIP_READY_BACK); !r) return r;
        return WaitGone(MENU_SHIP_READY, 600);
    }

    // A player of an earlier run who has finished chapters 1 to 4 (every game, their boats, stories
    // and tutorial pages) and, of chapter 5, completed the given games. `storySeen`: chapter 5's
    // story is not told again.
    // `locksRunOut`: the puzzles' skip locks have run out.
    void WritePlayer(const std::vector<int>& completed, bool storySeen, bool locksRunOut = false) {
        WriteChapterPlayer(completed, kLeft, storySeen, locksRunOut, {CHAPTER5_GAME5_INDEX, CHAPTER5_GAME6_INDEX});
    }
    // What each game's play leaves in its record's sprogress (the map's visited bit with it).
    static constexpr int kLeft[] = {Hub::FLAG_LISTED | Hub::FLAG_LIT | ISLAND_MAP_VISITED_BIT,
                                    Garden::BIT_PIECES | Garden::BIT_SLICE | Garden::BIT_HIVE | ISLAND_MAP_VISITED_BIT,
                                    ISLAND_MAP_VISITED_BIT,
                                    Coal::FLAG_COUNTED_DONE | Coal::FLAG_MAP_FOUND | ISLAND_MAP_VISITED_BIT,
                                    ISLAND_MAP_VISITED_BIT,
                                    ISLAND_MAP_VISITED_BIT};

    // That player from the splash to the hub.
    ::testing::AssertionResult ReturningPlayerAtTheHub() {
        if (auto r = ReturningPlayerPlays(); !r) return r;
        return WaitUntil([&] { return IsMenuShown(kHub); }, 600, "hub");
    }

};

}  // namespace chapter5play

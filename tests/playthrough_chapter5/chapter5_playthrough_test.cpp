// Chapter 5 played on the sample data set through the real chapter cartridge, in parts that join up:
// a player who has finished chapters 1 to 4 starts it from the main menu, skips the story and
// completes the hub (the fifteen counted objects, then the list; the candle picked up, taken to the
// well and hung on its rope, the well scrolled down to its last object, the map piece whose island
// map is closed by a click) up to its crossroads; a player at that hub completes the garden (the
// pieces, the slice that leads the bees away from the hive, the nail that opens it, the honey and
// the map piece); one goes by the interlude hub, collecting its ten, to the night level (its
// differences and the map piece); one completes the coal level (the counted objects, the list, the
// coal rubbed over the paper until the map shows); one names the fifteen pictures, and one skips
// them with the HUD's skip button; and one with only the search rounds left plays them to the last
// round's map, finishes the ship at the shipyard and follows the next-chapter card to chapter 6 (a
// stand-in here). A survivor's time stands while the shipyard opened over the picture game holds the
// clock, also after its tip is closed, and under the time-out screen when the time ends on the way of
// a level's own chain.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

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

using namespace playthrough;

namespace {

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

// The hub: the counted objects, the list in sight, the candle picked up and taken to the well, hung
// on its rope; the well searched down to its bottom (the script's moves), the map closed; its stage
// screen.
const Step kHubScript[] = {
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER5_GAME1, .menu = kHub},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "hub-list"},
    {.kind = STEP_FIND_ALL, .menu = kHub},
    {.kind = STEP_PICK_UP, .menu = kHub, .component = Hub::CANDLE},
    {.kind = STEP_USE, .menu = kHub, .component = Hub::CANDLE_TARGET, .item = Hub::CANDLE},
    // The candle stays in the hand as the well opens.
    {.kind = STEP_CLICK, .menu = kWell, .component = Hub::PLAIN_ROPE},
    {.kind = STEP_AWAIT, .item = EV_WELL_LIT, .shot = "well-lit"},
    {.kind = STEP_SOLVE, .menu = kWell},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "hub-complete"},
};

// The garden: the pieces, the list in sight; the slice and the nail picked up, the bees led by the
// slice to its spot (the script's moves), the nail on the hive, the honey; what is left with the map
// piece (its map closed); its stage screen.
const Step kGardenScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-crossroads"},
    {.kind = STEP_TRAVEL, .menu = kHub, .component = Hub::GAME2_EXIT, .item = kGarden, .shot = "garden"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER5_GAME2, .menu = kGarden},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "garden-list"},
    {.kind = STEP_PICK_UP, .menu = kGarden, .component = Garden::SLICE},
    {.kind = STEP_PICK_UP, .menu = kGarden, .component = Garden::NAIL},
    {.kind = STEP_SOLVE, .menu = kGarden, .component = Garden::SLICE_SPOT, .shot = "garden-bees-on-the-slice"},
    {.kind = STEP_USE, .menu = kGarden, .component = Garden::HIVE_SPOT, .item = Garden::NAIL},
    {.kind = STEP_AWAIT, .item = EV_GARDEN_HONEY_SHOWN, .shot = "garden-hive-open"},
    {.kind = STEP_SOLVE, .menu = kGarden, .component = Garden::MAP_PIECE},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "garden-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-after-the-garden"},
};

// The interlude hub, its ten collected on the way, to the night level: its differences in either
// copy, the map piece last (its map closed); back at the interlude hub.
const Step kNightScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude,
     .shot = "interlude"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .shot = "interlude-collected"},
    {.kind = STEP_TRAVEL, .menu = kInterlude, .component = Interlude::NIGHT_EXIT, .item = kNight, .shot = "night"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_GAME3, .menu = kNight, .component = Night::MAP_PIECE},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "night-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_ISS, .shot = "interlude-after-the-night"},
};

// The coal level: the counted objects, the list in sight; the coal picked up and used on the paper
// over the map piece, which opens with the coal still in the hand; the coal rubbed over it until the
// map shows (the script's moves), its map closed; the rest of the list; its stage screen.
const Step kCoalScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::COAL_EXIT, .item = kCoal,
     .shot = "coal"},
    {.kind = STEP_FIND_ALL, .scene = CART_CHAPTER5_GAME4, .menu = kCoal},
    {.kind = STEP_AWAIT, .item = EV_TASK_LIST_REFRESH, .shot = "coal-list"},
    {.kind = STEP_PICK_UP, .menu = kCoal, .component = Coal::COAL},
    {.kind = STEP_USE, .menu = kCoal, .component = Coal::PAPER_SPOT, .item = Coal::COAL},
    {.kind = STEP_LOOK, .shot = "coal-paper"},
    {.kind = STEP_SOLVE, .menu = MENU_SHADING_CLOSEUP},
    {.kind = STEP_FIND_ALL, .menu = kCoal},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "coal-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_ISS, .shot = "interlude-after-the-coal"},
};

// The picture-guessing game: each picture stroked, then named; the last one is the map piece (its
// map closed).
const Step kPicturesScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::PICTURES_EXIT,
     .item = kPictures, .shot = "pictures"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_GAME5, .menu = kPictures},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "pictures-complete"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-after-the-pictures"},
};

// The same game skipped by the HUD's skip button.
const Step kPicturesSkippedScript[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::PICTURES_EXIT,
     .item = kPictures},
    {.kind = STEP_SKIP, .scene = CART_CHAPTER5_GAME5},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .shot = "pictures-skipped"},
};

// The search rounds, the chapter's last: started by a click, each round's object clicked once its
// card has gone, the map in the last (its map closed); its stage screen offers only the shipyard,
// whose build finishes the ship: the roadstead shows it ready, and its dialog closed leaves the
// chapter's card.
const Step kRoundsScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER5_GAME1, .shot = "hub-before-the-rounds"},
    {.kind = STEP_TRAVEL, .menu = kHub, .component = Hub::GAME6_EXIT, .item = kRounds, .shot = "rounds"},
    {.kind = STEP_SOLVE, .scene = CART_CHAPTER5_GAME6, .menu = kRounds},
    {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
    {.kind = STEP_CONTINUE, .component = END_BUTTON, .shot = "rounds-complete"},
    {.kind = STEP_SOLVE, .menu = MENU_ROADSTEAD},
};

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
    // sight; the map piece's island map closed when it comes.
    ::testing::AssertionResult SearchTheWell() {
        Hub* hub = SceneAs<Hub>(CART_CHAPTER5_GAME1);
        if (!hub) return ::testing::AssertionFailure() << "no hub";
        const int from = static_cast<int>(twtest::g_recorded.size());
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

    // With the coal in the hand, the button pressed on the paper and the pointer dragged side to side
    // over it, 16 pixels between rows and 48 between stops, each pass 12 pixels further right, until
    // the map is done; then its island map closed.
    ::testing::AssertionResult RubTheMap() {
        if (auto r = Await([&] { return IsMenuShown(MENU_SHADING_CLOSEUP); }, 600, "the paper"); !r) return r;
        const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        if (!profile || !profile->GetHeldItem() || profile->GetHeldItem()->GetId() != Coal::COAL)
            return ::testing::AssertionFailure() << "the coal is not in the hand";
        std::vector<POINT> path;
        for (int pass = 0; pass < 8; ++pass)
            for (int y = 160; y <= 440; y += 16) {
                std::vector<POINT> row;
                for (int x = 350 + 12 * (pass % 4); x <= 597; x += 48) row.push_back(POINT{x, y + 8 * (pass / 4 % 2)});
                if ((y - 160) / 16 % 2) std::reverse(row.begin(), row.end());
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
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = Key(VK_RETURN); !r) return r;
            if (auto r = AwaitEvent(EV_GUESS_ACCEPTED, from, 300); !r) return r << " (picture " << current << ")";
            if (current == Pictures::MAP_ENTRY) return CloseTheMap();
            if (auto r = Frames(60); !r) return r;
        }
        return ::testing::AssertionFailure() << "fifteen named and no map";
    }
    // A picture offered and the answer box open for its name; the picture's entry.
    ::testing::AssertionResult AwaitPictureInPlay(const Pictures& game, int* current) {
        auto inPlay = [&] {
            *current = -1;
            for (int id = Pictures::PICTURE_FIRST; id < Pictures::PICTURE_FIRST + Pictures::CATALOGUE_ROWS; ++id)
                if (Offered(kPictures, id)) *current = id - Pictures::PICTURE_FIRST;
            return *current >= 0 && !game.IsRevealing() && Offered(kPictures, Pictures::ANSWER_BOX);
        };
        return Await(inPlay, 1500, "a picture in play");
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

TEST_F(Chapter5PlayThrough, APlayerFromChapterFourSkipsTheStoryAndCompletesTheHubUpToItsCrossroads) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({}, false));
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    ASSERT_TRUE(SkipTheStory()) << LastEvents();
    ASSERT_NE(Chapter5(), nullptr) << "the chapter table's own chapter 5 runs";
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(kHub); }, 600, "hub")) << LastEvents();
    ASSERT_TRUE(Settle(200));
    Shot("hub");
    ASSERT_TRUE(Play(kHubScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();
    // The crossroads offers its three ways on.
    EXPECT_TRUE(Await(
        [&] {
            bool all = true;
            for (int exit : {Hub::GAME2_EXIT, Hub::ISS_EXIT, Hub::GAME6_EXIT}) all = all && Offered(kHub, exit);
            return all;
        },
        600, "the hub's three ways"))
        << MenuStack();
    Shot("hub-crossroads");

    ASSERT_NE(Player(), nullptr);
    ExpectCompleted({CHAPTER5_GAME1_INDEX});
    EXPECT_EQ(Player()->currentChapter, CHAPTER5_INDEX);
    EXPECT_EQ(Player()->GetChapterFirstPlay(CHAPTER5_INDEX), 0) << "the story is told once";
    const int done = Hub::FLAG_LISTED | Hub::FLAG_LIT;
    EXPECT_EQ(Progress(CHAPTER5_GAME1_INDEX) & done, done);
    EXPECT_FALSE(Player()->HasInventoryItem(Hub::CANDLE));
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Completed(0)}));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubCompletesTheGardenByLeadingTheBeesAway) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kGardenScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(1), Completed(1), Entered(0)}));
    const int done = Garden::BIT_PIECES | Garden::BIT_SLICE | Garden::BIT_HIVE;
    EXPECT_EQ(Progress(CHAPTER5_GAME2_INDEX) & done, done);
    for (int item : {ITEM_CHAPTER5_SLICE, ITEM_CHAPTER5_NAIL})
        EXPECT_FALSE(Player()->HasInventoryItem(item)) << "item " << item;
    EXPECT_FALSE(Offered(kHub, Hub::GAME2_EXIT));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubGoesByTheInterludeHubAndCompletesTheNightLevel) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kNightScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(2), Completed(2),
                                                     Entered(CHAPTER5_ISS_STAGE)}));
    EXPECT_EQ(Player()->GetGameProgress(CHAPTER5_INDEX, CHAPTER5_ISS_INDEX).sprogress & (1 << CHAPTER5_ISS_DONE_BIT),
              1 << CHAPTER5_ISS_DONE_BIT)
        << "the interlude hub's ten collected";
    EXPECT_FALSE(Offered(kInterlude, Interlude::NIGHT_EXIT));
    EXPECT_TRUE(Offered(kInterlude, Interlude::COAL_EXIT));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubCompletesTheCoalLevelByRubbingTheMap) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kCoalScript)) << LastEvents() << "; " << ToFind() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(3), Completed(3),
                                                     Entered(CHAPTER5_ISS_STAGE)}));
    const int done = Coal::FLAG_COUNTED_DONE | Coal::FLAG_MAP_FOUND;
    EXPECT_EQ(Progress(CHAPTER5_GAME4_INDEX) & done, done);
    EXPECT_FALSE(Player()->HasInventoryItem(Coal::COAL));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubNamesTheFifteenPictures) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kPicturesScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX,
                     CHAPTER5_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(4), Completed(4),
                                                     Entered(0)}));
    // The hub keeps only the way to the search rounds open.
    EXPECT_TRUE(Await([&] { return Offered(kHub, Hub::GAME6_EXIT); }, 600, "the way to the rounds")) << MenuStack();
    for (int exit : {Hub::GAME2_EXIT, Hub::ISS_EXIT}) EXPECT_FALSE(Offered(kHub, exit)) << "exit " << exit;
    End();
}

TEST_F(Chapter5PlayThrough, APlayerAtTheHubSkipsThePictureGuessingGame) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX}, true, true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kPicturesSkippedScript)) << LastEvents() << "; " << MenuStack();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX,
                     CHAPTER5_GAME5_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(CHAPTER5_ISS_STAGE), Entered(4), Completed(4),
                                                     Entered(0)}));
    End();
}

TEST_F(Chapter5PlayThrough, APlayerWithOnlyTheSearchRoundsLeftPlaysThemAndTheChapterHandsOver) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX,
                                         CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX},
                                        true));
    ASSERT_TRUE(ReturningPlayerAtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(kRoundsScript)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(HandOver()) << LastEvents();

    ExpectCompleted({CHAPTER5_GAME1_INDEX, CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX,
                     CHAPTER5_GAME5_INDEX, CHAPTER5_GAME6_INDEX});
    EXPECT_EQ(StageTrace(), (std::vector<StageEvent>{Entered(0), Entered(5), Completed(5)}));
    EXPECT_EQ(Player()->CountUnfinishedGames(CHAPTER5_INDEX), 0);
    EXPECT_EQ(Player()->GetBoatProgress(CHAPTER5_INDEX), Player()->GetEarnedBoatProgress(CHAPTER5_INDEX));
    EXPECT_EQ(Player()->currentChapter, CHAPTER5_INDEX + 1);
    EXPECT_GE(Player()->chapterProgress, CHAPTER5_INDEX + 2);
    EXPECT_EQ(sampleplay::StartedChapter::activations, 1);
    End();
}

// ---- a survivor's time under a screen that holds the clock ----

// A survivor with ten minutes of the chapter left, at the hub with every game before `game` done, then
// by the first steps of that game's script into it.
class Chapter5Clock : public Chapter5PlayThrough {
protected:
    ::testing::AssertionResult SurvivorIn(int game, std::span<const Step> script) {
        std::vector<int> done;
        for (int g = 0; g < game; ++g) done.push_back(g);
        WritePlayer(done, true);
        MakeSurvivor(600.0f);
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "no player written";
        if (auto r = ReturningPlayerAtTheHub(); !r) return r;
        return Play(script.first(2));
    }
};

TEST_F(Chapter5Clock, ATipClosedInTheShipyardOverThePictureGameLeavesTheTimeStandingUntilTheWayBack) {
    ASSERT_TRUE(SurvivorIn(CHAPTER5_GAME5_INDEX, kPicturesScript)) << LastEvents() << "; " << MenuStack();
    Pictures* game = SceneAs<Pictures>(CART_CHAPTER5_GAME5);
    ASSERT_NE(game, nullptr);
    int entry = -1;
    ASSERT_TRUE(AwaitPictureInPlay(*game, &entry));
    ASSERT_TRUE(TimeRunsFor(100)) << "the level's own clock";

    ASSERT_TRUE(Click(MENU_HUD_PANEL, kBoatButton)) << MenuStack();
    ASSERT_TRUE(WaitForDialog(MENU_SHIPYARD, 300)) << LastEvents();
    ASSERT_TRUE(WaitGone(MENU_FADER, 300));
    // Nothing waits to be built, so the update button is off: its request, which brings the tip beside
    // the pointer, is made where the button lies.
    iGUIComponent* update = Find(MENU_SHIPYARD, SY_UPDATE);
    ASSERT_NE(update, nullptr);
    const D3DXVECTOR2 at = WorldToPixel(update->GetCenter().x, update->GetCenter().y);
    PointAt(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(Frames(2));
    g_eventQueue.PostEvent(EV_SY_UPDATE, nullptr, -1);
    ASSERT_TRUE(WaitUntil([&] { return Pointable(MENU_TIP_WINDOW, kTipClose); }, 300, "the nothing-to-build tip"));
    ASSERT_TRUE(Frames(40));
    Shot("shipyard-nothing-to-build");
    ASSERT_TRUE(Click(MENU_TIP_WINDOW, kTipClose));
    ASSERT_TRUE(WaitGone(MENU_TIP_WINDOW, 300));
    EXPECT_TRUE(TimeStandsFor(330)) << "under the shipyard";

    ASSERT_TRUE(Click(MENU_SHIPYARD, SY_TRAVEL_BACK)) << MenuStack();
    ASSERT_TRUE(WaitGone(MENU_SHIPYARD, 300));
    ASSERT_TRUE(WaitGone(MENU_FADER, 300));
    EXPECT_TRUE(Offered(kPictures, Pictures::ANSWER_BOX)) << MenuStack();
    EXPECT_TRUE(TimeRunsFor(100)) << "back at the pictures";
    End();
}

// The time runs out while a chain the level runs on its own is on its way (the picture named in the
// frame the time ends, a found round object's flash), and the chain's end would start the clock
// again: the time-out screen keeps it stopped.
struct TimeOutCase {
    const char* name;
    int game;
    int chainEnd;  // the event of the chain's end, after which the time is watched
};
const TimeOutCase kTimeOutCases[] = {
    {"PictureNamedAsTheTimeEnds", CHAPTER5_GAME5_INDEX, EV_GUESS_NEXT},
    {"RoundObjectFoundAsTheTimeEnds", CHAPTER5_GAME6_INDEX, EV_ROUNDS_CARD_OUT},
};

class Chapter5TimeOut : public Chapter5Clock, public ::testing::WithParamInterface<TimeOutCase> {
protected:
    // The level's move that starts the chain, with the time set to end just after it.
    ::testing::AssertionResult EndTheTimeDuringTheChain() {
        if (GetParam().game == CHAPTER5_GAME5_INDEX) {
            Pictures* game = SceneAs<Pictures>(CART_CHAPTER5_GAME5);
            if (!game) return ::testing::AssertionFailure() << "no picture-guessing game";
            int entry = -1;
            if (auto r = AwaitPictureInPlay(*game, &entry); !r) return r;
            if (auto r = TypeTheName(*game, entry); !r) return r;
            // Enter is taken as the key goes up, a frame after it went down; that frame's clock ends it.
            Player()->GetCurrentTimeLeft() = 0.015f;
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = Key(VK_RETURN); !r) return r;
            return AwaitEvent(EV_GUESS_ACCEPTED, from, 10);
        }
        Rounds* rounds = SceneAs<Rounds>(CART_CHAPTER5_GAME6);
        if (!rounds) return ::testing::AssertionFailure() << "no search rounds";
        if (auto r = ClickOffered(kRounds, Rounds::START_AREA, 1500, "the start"); !r) return r;
        iGUIComponent* object = nullptr;
        if (auto r = AwaitTheRoundsObject(*rounds, &object); !r) return r;
        // The flash lasts a second with the clock running.
        Player()->GetCurrentTimeLeft() = 0.1f;
        return ClickInThePlayArea(*object);
    }
};

TEST_P(Chapter5TimeOut, TheTimeOutScreenKeepsTheTimeStandingAfterTheChainEnds) {
    const TimeOutCase& c = GetParam();
    ASSERT_TRUE(SurvivorIn(c.game, c.game == CHAPTER5_GAME5_INDEX ? std::span<const Step>(kPicturesScript)
                                                                   : std::span<const Step>(kRoundsScript)))
        << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(EndTheTimeDuringTheChain()) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(WaitForEvent(c.chainEnd, 600)) << MenuStack();
    ASSERT_TRUE(IsMenuShown(MENU_TIME_OUT)) << MenuStack();
    ASSERT_LT(TimeLeft(), 0.0f);
    EXPECT_TRUE(TimeStandsFor(300));
    Shot("time-out");
    EXPECT_TRUE(IsMenuShown(MENU_TIME_OUT));
    End();
}

INSTANTIATE_TEST_SUITE_P(Chains, Chapter5TimeOut, ::testing::ValuesIn(kTimeOutCases),
                         [](const ::testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.name); });

}  // namespace

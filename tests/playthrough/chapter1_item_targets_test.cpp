// Chapter 1's item steps where their targets are drawn: with the item in hand, a click at points
// across every picture that stands for the target (the cannon's mark, the gull, the galley's closed
// door, the hold's lantern, fuse and chest, the cabin's door mechanism and chest lock), wherever it
// shows on top, reaches the target as the scene's menu serves clicks; then a click in the middle of
// the drawn target uses the item.
// And what a tip or the task list names, the screen shows by that name where that thing is clicked.
#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/gui/cText.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectCartridge.h"
#include "game/play/cHiddenObjectManager.h"
#include "playthrough/Chapter1PlayThrough.h"
#include "tools/lib/SamplePicture.h"

using namespace playthrough;

namespace {

class ItemTargetsWhereDrawn : public Chapter1PlayThrough {
protected:
    // A player with the games before `game` done (and `progress` in its record, when not negative)
    // from the deck's hub through its exit into the scene.
    ::testing::AssertionResult Enter(int game, int progress, int exit, int menu, int cartridge) {
        WritePlayerBefore(game);
        if (progress >= 0)
            EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(CHAPTER1_INDEX, game).sprogress = progress; });
        if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << "the player not written";
        if (auto r = ReturningPlayerAtTheDeckHub(); !r) return r << LastEvents();
        const Step into[] = {
            {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = exit, .item = menu},
            {.kind = STEP_LOOK, .scene = cartridge},
        };
        return Play(into) << LastEvents();
    }
    // The item picked up by its component, then taken from the inventory.
    ::testing::AssertionResult PickUpAndTake(int menu, int component, int item) {
        const Step pickUp[] = {{.kind = STEP_PICK_UP, .menu = menu, .component = component}};
        if (auto r = Play(pickUp); !r) return r;
        return Take(item);
    }
    // The item used by a click in the middle of where the target is drawn.
    ::testing::AssertionResult UseAt(const std::vector<POINT>& target) {
        const POINT p = Middle(target);
        return ClickAt(p.x, p.y);
    }
};

TEST_F(ItemTargetsWhereDrawn, TheDecksCannonAndGullTakeTheSticksWhereverTheyAreDrawn) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME1_INDEX));
    EditPlayer([](cPlayerProfile* bob) {
        bob->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX).sprogress = G1::BIT_PHASE_TWO;
    });
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Settle(100));
    const std::vector<POINT> cannon = WhereMarked("Cannon");
    const std::vector<POINT> gull = WhereDrawn(MENU_CHAPTER1_GAME1, G1::GULL_BEFORE);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME1, G1::WHITE_HOTSPOT, ITEM_CHAPTER1_WHITE_STICK)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(cannon, MENU_CHAPTER1_GAME1, G1::CANNON, "the cannon"));
    const int rammed = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(UseAt(cannon));
    ASSERT_TRUE(AwaitEvent(EV_DECK_BLACK_SHOWN, rammed, 1500)) << MenuStack();

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME1, G1::BLACK_HOTSPOT, ITEM_CHAPTER1_BLACK_STICK)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(gull, MENU_CHAPTER1_GAME1, G1::GULL, "the gull"));
    ASSERT_TRUE(UseAt(gull));
    ASSERT_TRUE(Await([&] { return (Progress(CHAPTER1_GAME1_INDEX) & G1::BIT_GULL_FED) != 0; }, 300, "the gull fed"));
    End();
}

TEST_F(ItemTargetsWhereDrawn, TheGalleysDoorTakesTheCleaverWhereverItIsDrawn) {
    ASSERT_TRUE(Enter(CHAPTER1_GAME2_INDEX, G2::ROUND_TWO, G1::EXIT_GALLEY, MENU_CHAPTER1_GAME2, CART_CHAPTER1_GAME2));
    const std::vector<POINT> door = WhereDrawn(MENU_CHAPTER1_GAME2, G2::DOOR_CLOSED);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME2, G2::CLEAVER, ITEM_CHAPTER1_CLEAVER)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(door, MENU_CHAPTER1_GAME2, G2::DOOR_HOTSPOT, "the closed door"));
    ASSERT_TRUE(UseAt(door));
    ASSERT_TRUE(Await([&] { return Progress(CHAPTER1_GAME2_INDEX) == G2::ROUND_TWO_DOOR_OPEN; }, 300, "the door open"));
    End();
}

// An item that lay under another picture leaves no hole in it once taken: a picture clear where the
// item lay but opaque to either side of that spot would show the bare wall inside it.
TEST_F(ItemTargetsWhereDrawn, TheCabinsHandleLeavesNoHoleInWhatWasDrawnOverItOnceTaken) {
    constexpr int kBeside = 24;  // pixels to either side of a point where the handle lay
    ASSERT_TRUE(Enter(CHAPTER1_GAME4_INDEX, -1, G1::EXIT_CABIN_DOOR, MENU_CHAPTER1_GAME4, CART_CHAPTER1_GAME4));
    const std::vector<POINT> handle = WhereDrawn(MENU_CHAPTER1_GAME4, G4::HANDLE);
    ASSERT_FALSE(handle.empty());
    const Step pickUp[] = {{.kind = STEP_PICK_UP, .menu = MENU_CHAPTER1_GAME4, .component = G4::HANDLE}};
    ASSERT_TRUE(Play(pickUp)) << LastEvents();
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::string holes;
    for (const POINT& p : handle) {
        const auto at = [&](int dx) { return PixelToWorld(static_cast<float>(p.x + dx), static_cast<float>(p.y)); };
        for (int e = 0; e < frame.Count(); ++e) {
            const iGUIComponent* owner = frame.Owner(e);
            if (!owner || Find(MENU_CHAPTER1_GAME4, owner->GetId()) != owner || !frame.Holds(e, at(0))) continue;
            const auto look = [&](int dx) { return frame.LookAt(e, at(dx), 1.0f).kind; };
            using Look = twtest::cDrawnFrame::Look;
            if (look(0) == Look::CLEAR && look(-kBeside) == Look::OPAQUE && look(kBeside) == Look::OPAQUE)
                holes += " component " + std::to_string(owner->GetId()) + " at (" + std::to_string(p.x) + ", " +
                         std::to_string(p.y) + ")";
        }
    }
    EXPECT_EQ(holes, "") << "holes where the handle lay";
    End();
}

// Once the deck is done, its foreground pieces are gone: the ground shows nothing of the one at the top
// right (where it lay over the pocket watch and the iron spring), no piece in its colour.
TEST_F(ItemTargetsWhereDrawn, TheDoneDecksGroundShowsNothingOfTheTopRightForegroundPiece) {
    constexpr int kStep = 2;  // pixels between the points looked at
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME2_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Settle(100));
    const uint32_t piece = twtools::NameColour("o0");
    twtest::cDrawnFrame frame;
    frame.Capture();
    int seen = 0, tiles = 0;
    for (int tile = 1; tile <= 3; ++tile)
        for (int e : frame.EntriesOf(Find(MENU_CHAPTER1_GAME1, tile))) {
            ++tiles;
            const SpriteDrawEntry& d = frame.Entry(e);
            const D3DXVECTOR2 a = WorldToPixel(d.left, d.top), b = WorldToPixel(d.right, d.bottom);
            for (float y = a.y; y < b.y; y += kStep)
                for (float x = a.x; x < b.x; x += kStep) {
                    const twtest::cDrawnFrame::Look look = frame.LookAt(e, PixelToWorld(x, y), 1.0f);
                    // One colour there, not the range across an edge between two others.
                    const bool plain = std::equal(look.low, look.low + 3, look.high);
                    if (look.kind == twtest::cDrawnFrame::Look::OPAQUE && plain && look.Holds(piece, 0)) ++seen;
                }
        }
    EXPECT_EQ(tiles, 3);
    EXPECT_EQ(seen, 0) << "points of the ground in the piece's colour";
    End();
}

// What a tip names and what the task list asks for, a player looks for by that name: the name read
// on a picture (its label or its mark) is drawn on top where that thing takes the click, so that a
// click on the name itself takes it. A name matches a reading holding one of its words (a list's
// "Iron spring" is read in "ispring").
class NamesAsDrawn : public ItemTargetsWhereDrawn {
protected:
    // Into the scene as Enter does; the deck (no exit) is the hub itself, entered with that progress.
    ::testing::AssertionResult EnterScene(int game, int progress, int exit, int menu, int cartridge) {
        if (exit != 0) return Enter(game, progress, exit, menu, cartridge);
        WritePlayerBefore(game);
        EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(CHAPTER1_INDEX, game).sprogress = progress; });
        if (auto r = ReturningPlayerAtTheDeckHub(); !r) return r << LastEvents();
        return Settle(100);
    }
    // The labels and marks read as `name`, each with the middle of where its words show on top.
    static std::vector<std::pair<std::string, POINT>> ReadAs(const std::wstring& name) {
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<std::pair<std::string, POINT>> found;
        for (const twtest::ShownPicture& shown : twtest::ReadShownPictures(frame)) {
            std::vector<std::pair<std::string, twtest::PixelBox>> readings;
            for (const twtest::TextLabel& l : shown.text.labels) readings.emplace_back(l.text, l.box);
            for (const twtest::PictureMark& m : shown.text.marks) readings.emplace_back(m.label, m.labelBox);
            for (const auto& [text, box] : readings) {
                if (!Reads(text, name)) continue;
                const std::vector<POINT> points = PointsOn(frame, shown.entry, shown.OnScreen(box));
                if (!points.empty()) found.emplace_back(text, Middle(points));
            }
        }
        return found;
    }
    // A label or a mark read as `name` is drawn on top where the component takes the click: a click
    // in the middle of the name as it shows reaches the component.
    ::testing::AssertionResult DrawnByName(int menu, int component, const std::wstring& name) {
        iGUIComponent* target = Find(menu, component);
        if (!target) return ::testing::AssertionFailure() << "no component " << component;
        std::string seen;
        for (const auto& [text, p] : ReadAs(name)) {
            seen += " \"" + text + "\" at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            const D3DXVECTOR2 at = PixelToWorld(static_cast<float>(p.x), static_cast<float>(p.y));
            if (target->HitTest(at.x, at.y)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no name read so is drawn where component " << component
                                             << " takes the click; read so elsewhere:" << seen;
    }
};

// The scenes of chapter 1 that list objects, each as the player enters it (the deck in its list phase,
// the galley in its second round), and things of each list that lie in a close-up.
struct ListScene {
    int game, progress, exit, menu, cartridge;
    std::vector<std::wstring> inCloseUps;
};
const ListScene kListScenes[] = {
    {CHAPTER1_GAME1_INDEX, G1::BIT_PHASE_TWO, 0, MENU_CHAPTER1_GAME1, CART_CHAPTER1_GAME1, {}},
    {CHAPTER1_GAME2_INDEX, G2::ROUND_TWO, G1::EXIT_GALLEY, MENU_CHAPTER1_GAME2, CART_CHAPTER1_GAME2, {L"Hook"}},
    {CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3, CART_CHAPTER1_GAME3, {}},
    {CHAPTER1_GAME4_INDEX, -1, G1::EXIT_CABIN_DOOR, MENU_CHAPTER1_GAME4, CART_CHAPTER1_GAME4, {L"Wheat ear"}},
};
enum { DECK, GALLEY, HOLD, CABIN_DOOR };

// A tip's key, the thing it names, the scene and the component where that thing takes the click;
// for a thing picked up, the key of its item's name (what the pointer and the inventory call it).
struct NamedInTip {
    const wchar_t* tip;
    const wchar_t* name;
    int scene;
    int target;
    const wchar_t* item = nullptr;
};
const NamedInTip kNamedInTips[] = {
    {L"stage00dialog0", L"cannon", DECK, G1::CANNON},
    {L"stage01dialog0", L"cleaver", GALLEY, G2::CLEAVER, L"cleaver"},
    {L"stage02dialog2", L"lantern", HOLD, G3::LANTERN_HOTSPOT},
    {L"stage03dialog2", L"handle", CABIN_DOOR, G4::HANDLE, L"secret"},
    {L"stage03dialog1", L"key", CABIN_DOOR, G4::KEY, L"goldenkey"},
};

void PrintTo(const NamedInTip& c, std::ostream* os) {
    for (const wchar_t* t : {c.tip, L" names ", c.name})
        for (; *t; ++t) *os << static_cast<char>(*t);
}

class TipNamesAsDrawn : public NamesAsDrawn, public ::testing::WithParamInterface<NamedInTip> {};
class EachListScene : public NamesAsDrawn, public ::testing::WithParamInterface<int> {};

// A click on the gull with nothing in hand does nothing: the gull itself says that it takes the
// black stick, where it takes it.
TEST_F(NamesAsDrawn, TheGullReadsThatItTakesTheBlackStick) {
    ASSERT_TRUE(EnterScene(CHAPTER1_GAME1_INDEX, G1::BIT_PHASE_TWO, 0, MENU_CHAPTER1_GAME1, CART_CHAPTER1_GAME1));
    EXPECT_TRUE(DrawnByName(MENU_CHAPTER1_GAME1, G1::GULL, L"black stick"));
    End();
}

TEST_P(TipNamesAsDrawn, WhatTheTipNamesIsDrawnByThatNameWhereItTakesTheClick) {
    const NamedInTip& c = GetParam();
    const ListScene& s = kListScenes[c.scene];
    ASSERT_TRUE(EnterScene(s.game, s.progress, s.exit, s.menu, s.cartridge));
    const wchar_t* tip = g_dialogsText.Find(c.tip);
    ASSERT_TRUE(tip && std::wstring(tip).find(c.name) != std::wstring::npos) << "the tip names no such thing";
    Shot("named");
    EXPECT_TRUE(DrawnByName(s.menu, c.target, c.name));
    if (c.item) {
        const wchar_t* called = g_itemNamesText.Find(c.item);
        ASSERT_NE(called, nullptr);
        EXPECT_TRUE(Reads(platform::WideToUtf8(called), c.name))
            << "the item taken is called \"" << platform::WideToUtf8(called) << "\", not as the tip names it";
    }
    End();
}
INSTANTIATE_TEST_SUITE_P(Chapter1, TipNamesAsDrawn, ::testing::ValuesIn(kNamedInTips));

TEST_P(EachListScene, EveryObjectDrawnReadsAsItsListLine) {
    const ListScene& s = kListScenes[GetParam()];
    ASSERT_TRUE(EnterScene(s.game, s.progress, s.exit, s.menu, s.cartridge));
    Shot("listed");
    EXPECT_TRUE(ObjectsReadAsListed(s.menu, s.cartridge));
    EXPECT_TRUE(ObjectsReadOnlyAsThemselves(s.menu, s.cartridge));
    End();
}
INSTANTIATE_TEST_SUITE_P(Chapter1, EachListScene, ::testing::Values(DECK, GALLEY, HOLD, CABIN_DOOR));

// A mark says "click here": each one the scene shows on entry lies, where it shows on top, over
// something of the scene that takes the click now or may wake to take it (an area that sleeps for
// good bears none).
TEST_P(EachListScene, EveryMarkShownLiesOverSomethingThatTakesTheClick) {
    const ListScene& s = kListScenes[GetParam()];
    ASSERT_TRUE(EnterScene(s.game, s.progress, s.exit, s.menu, s.cartridge));
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* menu = gui ? gui->GetMenu(s.menu) : nullptr;
    ASSERT_TRUE(menu);
    // Asleep, an area with a tag may still wake: an item target for its item, an exit as the chapter
    // goes on.
    const std::vector<twtest::ClickArea> awake = twtest::ClickAreasOf({s.menu}, true);
    const std::vector<twtest::ClickArea> all = twtest::ClickAreasOf({s.menu}, false);
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::string idle;
    int marks = 0;
    for (const twtest::ShownPicture& shown : twtest::ReadShownPictures(frame))
        for (const twtest::PictureMark& mark : shown.text.marks) {
            const std::vector<POINT> points = PointsOn(frame, shown.entry, shown.OnScreen(mark.box));
            if (points.empty()) continue;
            ++marks;
            const bool takes = std::any_of(points.begin(), points.end(), [&](const POINT& p) {
                const D3DXVECTOR2 at = PixelToWorld(static_cast<float>(p.x), static_cast<float>(p.y));
                const auto takes = [&](const twtest::ClickArea& a) {
                    return a.component->HitTest(at.x, at.y) && twtest::ActsOnClickIn(ActiveScenes(), a.component);
                };
                const auto wakes = [&](const twtest::ClickArea& a) { return a.component->GetTag() >= 0 && takes(a); };
                return std::any_of(awake.begin(), awake.end(), takes) || std::any_of(all.begin(), all.end(), wakes);
            });
            if (!takes) idle += " \"" + mark.label + "\"";
        }
    EXPECT_GT(marks, 0);
    EXPECT_EQ(idle, "") << "marks over nothing that takes the click";
    End();
}

// Every object a list scene draws from, listed (the deck's pocket watch among them, which the runs'
// fixed draws never list, and the things in its close-ups), stands on the panel inside its edge, and
// struck when found.
TEST_P(EachListScene, EveryObjectItDrawsFromListedStaysOnThePanel) {
    const ListScene& s = kListScenes[GetParam()];
    const auto write = [&] {
        WritePlayerBefore(s.game);
        if (s.progress >= 0)
            EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(CHAPTER1_INDEX, s.game).sprogress = s.progress; });
    };
    ListsEveryObjectOfItsPool(s.game, s.menu, s.cartridge, write, [&]() -> ::testing::AssertionResult {
        if (auto r = ReturningPlayerAtTheDeckHub(); !r) return r << LastEvents();
        if (s.exit != 0) {
            const Step into[] = {
                {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = s.exit, .item = s.menu},
                {.kind = STEP_LOOK, .scene = s.cartridge},
            };
            if (auto r = Play(into); !r) return r << LastEvents();
        }
        return Settle(200);
    }, s.inCloseUps);
}

// The blast leaves its mark on the hold's wall, beside the HUD's panel: its name reads whole on top,
// not cut by the panel.
TEST_F(NamesAsDrawn, TheBlastMarksNameShowsWholeAfterTheBlast) {
    ASSERT_TRUE(Enter(CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE + G3::MARK_FUSE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3,
                      CART_CHAPTER1_GAME3));
    EXPECT_TRUE(LabelsShowWhole(MENU_CHAPTER1_GAME3, G3::BLAST_MARK));
    End();
}

// The cross lies under the pistol, which hides its top left: its name reads whole where the cross
// shows, not under the pistol.
TEST_F(NamesAsDrawn, TheCrossUnderThePistolShowsItsNameWhole) {
    constexpr int kCross = 14;  // the hold's listed cross
    ASSERT_TRUE(
        Enter(CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3, CART_CHAPTER1_GAME3));
    EXPECT_TRUE(LabelsShowWhole(MENU_CHAPTER1_GAME3, kCross));
    End();
}

TEST_F(ItemTargetsWhereDrawn, TheHoldsLanternFuseAndChestTakeTheirItemsWhereverTheyAreDrawn) {
    ASSERT_TRUE(
        Enter(CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3, CART_CHAPTER1_GAME3));
    const std::vector<POINT> lantern = WhereDrawn(MENU_CHAPTER1_GAME3, G3::LANTERN);
    const std::vector<POINT> fuse = WhereDrawn(MENU_CHAPTER1_GAME3, G3::FUSE);
    const std::vector<POINT> chest = WhereDrawn(MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME3, G3::MATCH, ITEM_CHAPTER1_MATCH)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(lantern, MENU_CHAPTER1_GAME3, G3::LANTERN_HOTSPOT, "the lantern"));
    ASSERT_TRUE(UseAt(lantern));
    // Lit, the match stays in hand for the fuse.
    EXPECT_TRUE(TakesTheItemAt(fuse, MENU_CHAPTER1_GAME3, G3::FUSE_HOTSPOT, "the fuse"));
    ASSERT_TRUE(UseAt(fuse));
    ASSERT_TRUE(Await([&] { return Progress(CHAPTER1_GAME3_INDEX) >= G3::MARK_FUSE; }, 300, "the fuse lit"));

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME3, G3::KEYS, ITEM_CHAPTER1_KEYS)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(chest, MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED, "the chest"));
    ASSERT_TRUE(UseAt(chest));
    ASSERT_TRUE(
        Await([&] { return Progress(CHAPTER1_GAME3_INDEX) == G3::MARK_PHASE_ONE + G3::MARK_FUSE + G3::MARK_CHEST; },
              300, "the chest open"));
    End();
}

// The dynamite's look and the fuse overlap; where they do, one mark serves both only as long as it
// reads what the look's hover calls the thing. Named otherwise, the look (nothing held) and the fuse
// (the lit match held) are each found under the other's mark there.
TEST_F(ItemTargetsWhereDrawn, TheDynamiteAndItsFuseShareTheirMarkOnlyWhereItNamesTheLook) {
    ASSERT_TRUE(RewriteArchive("data/pak/text.pak", [](twtools::SampleFile& file) {
        for (twtools::SampleKey& key : file.keys)
            if (key.key == "location_hint" + std::to_string(G3::DYNAMITE_HOTSPOT)) key.value = "Explosive";
    }));
    ASSERT_TRUE(
        Enter(CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3, CART_CHAPTER1_GAME3));
    MovedOffItsPicture(MENU_CHAPTER1_GAME3, G3::DYNAMITE_HOTSPOT);
    MovedOffItsPicture(MENU_CHAPTER1_GAME3, G3::FUSE_HOTSPOT);
    const std::vector<POINT> lantern = WhereDrawn(MENU_CHAPTER1_GAME3, G3::LANTERN);
    const std::vector<POINT> fuse = WhereDrawn(MENU_CHAPTER1_GAME3, G3::FUSE);
    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME3, G3::MATCH, ITEM_CHAPTER1_MATCH)) << LastEvents();
    ASSERT_TRUE(UseAt(lantern));
    ASSERT_TRUE(UseAt(fuse));
    ASSERT_TRUE(Await([&] { return Progress(CHAPTER1_GAME3_INDEX) >= G3::MARK_FUSE; }, 300, "the fuse lit"));
    End();
}

// The dynamite's tip sends the player with the lit match to the fuse: a word on the screen reads
// "fuse", and the lit match put there lights it.
TEST_F(NamesAsDrawn, TheLitMatchPutWhereTheScreenReadsFuseLightsIt) {
    ASSERT_TRUE(
        Enter(CHAPTER1_GAME3_INDEX, G3::MARK_PHASE_ONE, G1::EXIT_HOLD, MENU_CHAPTER1_GAME3, CART_CHAPTER1_GAME3));
    const std::vector<POINT> lantern = WhereDrawn(MENU_CHAPTER1_GAME3, G3::LANTERN);
    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME3, G3::MATCH, ITEM_CHAPTER1_MATCH)) << LastEvents();
    ASSERT_TRUE(UseAt(lantern));
    const auto fuse = ReadAs(L"fuse");
    ASSERT_FALSE(fuse.empty()) << "nothing on the screen reads \"fuse\"";
    Shot("fuse-named");
    ASSERT_TRUE(ClickAt(fuse.front().second.x, fuse.front().second.y));
    ASSERT_TRUE(Await([&] { return Progress(CHAPTER1_GAME3_INDEX) >= G3::MARK_FUSE; }, 300, "the fuse lit"));
    End();
}

TEST_F(ItemTargetsWhereDrawn, TheCabinsDoorMechanismAndChestLockTakeTheirItemsWhereverTheyAreDrawn) {
    ASSERT_TRUE(Enter(CHAPTER1_GAME4_INDEX, -1, G1::EXIT_CABIN_DOOR, MENU_CHAPTER1_GAME4, CART_CHAPTER1_GAME4));
    const std::vector<POINT> mechanism = WhereDrawn(MENU_CHAPTER1_GAME4, G4::MECHANISM_PLATE);
    const std::vector<POINT> lock = WhereDrawn(MENU_CHAPTER1_GAME4, G4::LOCK_CLOSED);

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME4, G4::HANDLE, ITEM_CHAPTER1_DOOR_HANDLE)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(mechanism, MENU_CHAPTER1_GAME4, G4::MECHANISM, "the door mechanism"));
    ASSERT_TRUE(UseAt(mechanism));
    ASSERT_TRUE(
        Await([&] { return (Progress(CHAPTER1_GAME4_INDEX) & G4::BIT_DOOR_OPEN) != 0; }, 300, "the handle fitted"));

    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME4, G4::KEY, ITEM_CHAPTER1_GOLDEN_KEY)) << LastEvents();
    EXPECT_TRUE(TakesTheItemAt(lock, MENU_CHAPTER1_GAME4, G4::LOCK, "the chest lock"));
    ASSERT_TRUE(UseAt(lock));
    ASSERT_TRUE(Await([&] { return (Progress(CHAPTER1_GAME4_INDEX) & G4::BIT_LOCK_OPEN) != 0; }, 300, "the lock open"));
    End();
}

// The pointer rests on what it points at, a frame at each look: the hover name of an item lying in the
// scene, and the pointing hand over the target of the item held, fade in and show on top there.
TEST_F(ItemTargetsWhereDrawn, TheItemsNameAndThePointingHandShowWhileThePointerRestsOnThem) {
    ASSERT_TRUE(Enter(CHAPTER1_GAME2_INDEX, G2::ROUND_TWO, G1::EXIT_GALLEY, MENU_CHAPTER1_GAME2, CART_CHAPTER1_GAME2));
    ASSERT_TRUE(Ready()) << LastEvents();
    const auto rest = [&](POINT at) {
        PointAt(at.x, at.y);
        return Frames(40);
    };
    const auto onTop = [&](iGUIComponent* shown, const iGUIComponent* or_) {
        twtest::cDrawnFrame frame = FrameShownNow();
        // Where it is drawn (the hand is set off from the pointer).
        for (int e : frame.EntriesOf(shown)) {
            const SpriteDrawEntry& drawn = frame.Entry(e);
            const iGUIComponent* top =
                frame.At(D3DXVECTOR2(0.5f * (drawn.left + drawn.right), 0.5f * (drawn.top + drawn.bottom))).owner;
            if (top == shown || (or_ && top == or_)) return true;
        }
        return false;
    };

    POINT cleaver;
    ASSERT_TRUE(PixelOf(MENU_CHAPTER1_GAME2, G2::CLEAVER, &cleaver));
    ASSERT_TRUE(rest(cleaver));
    iGUIComponent* back = Find(MENU_HUD_OVERLAY, OVERLAY_HOTSPOT_BACK);
    iGUIComponent* name = Find(MENU_HUD_OVERLAY, OVERLAY_HOTSPOT_TEXT);
    ASSERT_TRUE(back && name);
    EXPECT_TRUE(back->IsVisible());
    EXPECT_FLOAT_EQ(back->GetFinalAlpha(), 1.0f) << "the item's name after 40 frames on it";
    EXPECT_FLOAT_EQ(name->GetFinalAlpha(), 1.0f);
    const wchar_t* said = iGUIComponent::AsText(name)->GetText();
    EXPECT_NE(platform::WideToUtf8(said ? said : L""), "");
    EXPECT_TRUE(onTop(back, name)) << "the item's name under something else";

    const std::vector<POINT> door = WhereDrawn(MENU_CHAPTER1_GAME2, G2::DOOR_CLOSED);
    ASSERT_TRUE(PickUpAndTake(MENU_CHAPTER1_GAME2, G2::CLEAVER, ITEM_CHAPTER1_CLEAVER)) << LastEvents();
    ASSERT_TRUE(rest(Middle(door)));
    iGUIComponent* hand = Find(MENU_HUD_OVERLAY, OVERLAY_POINTING_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->IsVisible());
    EXPECT_FLOAT_EQ(hand->GetFinalAlpha(), 1.0f) << "the pointing hand after 40 frames on the door";
    EXPECT_TRUE(onTop(hand, nullptr)) << "the pointing hand under something else";
    End();
}

}  // namespace

// Chapter 5's hub, entered as the chapter enters it: the fifteen counted objects, the list of ten
// with its draw rules (the map piece always, one well object, never the feather with the arrow), the
// candle and its target at the well, the end held for the island map, the solved hub's exits from the
// profile and its rays; and, as for every scene, what is left after it goes and what entering again
// restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game1.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/ClickAreas.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G1 = cChapter5Game1;

// Drives the chapter 5 hub scene, cChapter5Game1, through a scene harness that enters it, posts
// events, runs frames and records the events and sound calls that the assertions then query. The
// first fixture writes the task, dialog and item-name texts the scene reads and builds a fresh hub
// for each test. Before each entry it rewrites the hub's progress record, mostly its sprogress
// flags, so a case picks its phase by flags rather than by playing through. A held item is set in
// the profile, in the cursor global and in the GUI input filter together, and teardown clears all
// three before the scene leaves. The second fixture runs over three hub states and both HUD kinds.
// It checks that leaving as a switch does leaves no menus or sounds behind, that entering again
// restores from the profile, and that a hostile record is survived.
constexpr int C = CHAPTER5_INDEX;
// The tests compare task requests against these same strings. The counted phase shows the first
// and the solved hub the second.
const wchar_t kCountedText[] = L"Find the fifteen things";
const wchar_t kHubText[] = L"The hub: the sparkling ways lead on";
// Flags in the record's sprogress. FLAG_LISTED alone means the list of ten is drawn and the candle
// not hung. With FLAG_LIT added, the candle test expects the candle hidden and the tick test
// treats the well as lit.
constexpr int kListed = G1::FLAG_LISTED;
constexpr int kLit = G1::FLAG_LISTED | G1::FLAG_LIT;
// The three exit hotspots that open only on a solved hub, each against its own completed-game
// rule.
constexpr int kExitHotspots[] = {G1::ISS_EXIT, G1::GAME2_EXIT, G1::GAME6_EXIT};

const std::vector<twtools::KeyValue> kTaskTexts{{L"ch4game0task0", kCountedText}, {L"ch4game0task1", kHubText}};
const std::vector<twtools::KeyValue> kDialogs{{L"stage40dialog0", L"Too dark to climb down"}};
const std::vector<twtools::KeyValue> kItemNames{{L"pmap", L"Map piece"}, {L"feather", L"Feather"},
                                                {L"arrow", L"Arrow"}, {L"spade", L"Spade"}};

// Single-entry fixture. The base is given the chapter, the hub's menu, its game index and the
// click event that counts as a find; the base classes supply Enter, Click, Frames, Rec, Part and
// the recorded-event queries used below.
class Chapter5Game1Test : public cChapterObjectSceneTest {
protected:
    Chapter5Game1Test() : cChapterObjectSceneTest(C, MENU_CHAPTER5_GAME1, CHAPTER5_GAME1_INDEX, EV_OBJECT_CLICKED) {}

    // The harness is set up first so that WriteTexts and the profile exist. The two inventory
    // objects are built here, and the island-map flag is cleared before the hub is constructed.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = C;
        const D3DXVECTOR2 size(0.1f, 0.1f);
        // The icon as the catalogue writes it, in another case: the scene compares without regard to case.
        candle.Init(G1::CANDLE, size, 1, L"data/chapter5/game1/CandleU.png", L"candle", 0, 500, size);
        // A second item with an id that is not the candle's, used to show that only the candle
        // opens the well.
        other.Init(2000, size, 1, L"data/chapter5/game2/nailu.png", L"nail", 1, -1, size);
        // g_islandMapOpen is a global that the hub reads to hold back its end; every test starts
        // with the map closed.
        g_islandMapOpen = false;
        hub = std::make_unique<G1>();
    }
    // Order matters here. The held item and the input filter are released before the scene leaves,
    // so nothing still points at candle or other. The hub is destroyed only after it has left, and
    // before the harness itself tears down.
    void TearDown() override {
        Hold(nullptr);
        g_islandMapOpen = false;
        cSceneHarness::Leave();
        hub.reset();
        cSceneHarness::TearDown();
    }

    // Points the base class's find helpers (FindMany, FindAll, FindObject, IdsToFind) at the hub's
    // hidden-object manager.
    cHiddenObjectManager& Manager() override { return hub->GetManager(); }
    ::testing::AssertionResult EnterHub() { return Enter(*hub, CART_CHAPTER5_GAME1, kEnterStartEarlyClickRate); }
    // A fresh record with these flags (the selection empty; completed as it was), then the hub.
    ::testing::AssertionResult EnterWith(int sprogress) {
        // completed survives the reset, so a test that completed the game earlier still enters a
        // solved hub. Everything else, the saved selection and the found objects included, is
        // wiped. For example, EnterWith(kListed) enters straight into the list phase with a fresh
        // draw.
        const bool completed = Rec().completed;
        Rec() = cGameProgress();
        Rec().completed = completed;
        Rec().sprogress = sprogress;
        return EnterHub();
    }
    // Marks each given chapter 5 game completed in the profile.
    void Complete(std::initializer_list<int> games) {
        for (int g : games) profile->SetGameCompleted(C, g);
    }
    // Sets the profile's held item and the cursor global. While an item is held, only
    // TAG_ITEM_TARGET components take input; Hold(nullptr) clears all three.
    void Hold(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    // Returns -1 for an id the manager does not know, so a missing object fails a group comparison
    // instead of dereferencing null.
    int GroupOf(int id) { return Manager().Find(id) ? Manager().Find(id)->GetGroup() : -1; }
    // Returns -1 when the part is absent, a value no real alpha takes.
    float Alpha(int id) const { return Part(id) ? Part(id)->GetAlpha() : -1.0f; }
    // True while any object still to find has an id in the well's range. The well entry and its
    // sparkle are expected to follow this exactly.
    bool AnyInWell() {
        for (int id : IdsToFind())
            if (id >= G1::WELL_OBJECT_FIRST && id <= G1::WELL_OBJECT_LAST) return true;
        return false;
    }
    // Opens the well the way the scene does: it shows the close-up menu and posts EV_CLOSEUP_OPEN
    // from the well entry with the well's menu. The two frames let the event be handled.
    void OpenWell() {
        gui->ShowMenu(MENU_CHAPTER5_WELL, false, false);
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Part(G1::WELL_ENTRY), MENU_CHAPTER5_WELL);
        Frames(2);
    }

    // Held by pointer so that TearDown can make the scene leave before destroying it.
    std::unique_ptr<G1> hub;
    // These items live as long as the fixture, because the profile, the cursor and owned-item
    // lists may point at them.
    cInventoryObject candle, other;
};

// ---------------------------------------------------------------------------------------------
// The counted phase

TEST_F(Chapter5Game1Test, AFirstVisitAnnouncesTheHubAndCountsFifteenWithTheRestClosed) {
    ASSERT_TRUE(EnterHub());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_OFF},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, 0},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // The counted phase asks for fifteen objects, each checked for its id range and group.
    const std::vector<int> ids = IdsToFind();
    ASSERT_EQ(ids.size(), 15u);
    for (int id : ids) {
        EXPECT_TRUE(id >= 100 && id <= 114) << id;
        EXPECT_EQ(GroupOf(id), GROUP_COUNTED) << id;
    }
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kCountedText);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.105f);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at the full fifteen, sent as text.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"15");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.23f);
    // The music with an ambience-only scene deferred; the well's ambience loaded.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0], 300103);
    EXPECT_EQ(music->tracks[1], 300100);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER5_AMBIENCE7);
    const cSoundSpy::sRecord* deferred = spy->Last(cSoundEngine::CALL_SET_DEFERRED_SCENE);
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->tracks[0], -1);
    EXPECT_EQ(deferred->ambience, SOUND_CHAPTER5_AMBIENCE13);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, SOUND_CHAPTER5_WELL_AMBIENCE), 1);
    // The candle lies there but cannot be taken; the well and every exit are shut.
    EXPECT_TRUE(Shown(G1::CANDLE));
    EXPECT_FALSE(Enabled(G1::CANDLE));
    EXPECT_FALSE(Enabled(G1::WELL_ENTRY));
    EXPECT_FALSE(Running(G1::WELL_SPARKLE));
    for (int exit : kExitHotspots) EXPECT_FALSE(Enabled(exit)) << exit;
    // A listed object lies in the hub, but a click on it finds nothing.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME1, 202));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(CountModuleErrorReports(LogLines(), "cChapter5Game1"), 0);
}

TEST_F(Chapter5Game1Test, TheFifteenthArrivalDrawsTheListOfTenAndOpensTheCandleAndTheWell) {
    ASSERT_TRUE(EnterHub());
    // After one find the counter reads 14 and cross-fades. Fourteen more finds make the fifteenth,
    // which sets FLAG_LISTED in the record.
    ASSERT_TRUE(FindMany(1));
    std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    EXPECT_EQ(std::wstring(counters.back().request.text), L"14");
    EXPECT_TRUE(counters.back().request.crossFade);
    ASSERT_TRUE(FindMany(14));
    EXPECT_EQ(Rec().sprogress & G1::FLAG_LISTED, G1::FLAG_LISTED);
    // The list refresh comes before the last counted find's done event, so the list is drawn while
    // that find is still finishing.
    ExpectInOrder({{EV_TASK_LIST_REFRESH}, {EV_OBJECT_FOUND_DONE}});
    EXPECT_TRUE(TaskRequests(EV_TASK_LIST_REFRESH).back().request.show);
    const std::vector<int> ids = IdsToFind();
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_TRUE(Has(ids, G1::MAP_PIECE));
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [&](int id) { return GroupOf(id) == G1::GROUP_WELL; }), 1);
    // The candle can be taken; the well's entry sparkles (the map piece lies in it).
    EXPECT_TRUE(Shown(G1::CANDLE));
    EXPECT_TRUE(Enabled(G1::CANDLE));
    EXPECT_TRUE(Enabled(G1::WELL_ENTRY));
    EXPECT_TRUE(Running(G1::WELL_SPARKLE));
    // The counted layer takes no clicks; its objects all flew to the panel.
    Frames(120);
    for (int id = 100; id <= 114; ++id) {
        EXPECT_FALSE(Shown(id)) << id;
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

// ---------------------------------------------------------------------------------------------
// The list of ten

TEST_F(Chapter5Game1Test, EveryListHoldsTenWithTheMapPieceOneWellObjectAndNeverTheFeatherWithTheArrow) {
    bool sawFeatherRule = false;
    // Each seed re-enters with a fresh record, so srand decides a new draw. Forty seeds must
    // include at least one list with the feather, or the rule against the feather with the arrow
    // would never be exercised.
    for (unsigned s = 1; s <= 40; ++s) {
        srand(s);
        ASSERT_TRUE(EnterWith(kListed));
        const std::vector<int> ids = IdsToFind();
        ASSERT_EQ(ids.size(), 10u) << s;
        EXPECT_TRUE(Has(ids, G1::MAP_PIECE)) << s;
        EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [&](int id) { return GroupOf(id) == G1::GROUP_WELL; }), 1)
            << s;
        EXPECT_FALSE(Has(ids, G1::ARROW) && Has(ids, G1::FEATHER)) << s;
        if (Has(ids, G1::FEATHER)) sawFeatherRule = true;
        EXPECT_TRUE(std::any_of(std::begin(G1::FORCED), std::end(G1::FORCED), [&](int f) { return Has(ids, f); }))
            << s;
        for (int id : ids) EXPECT_NE(GroupOf(id), GROUP_COUNTED) << id;
        // The counted layer is gone at once on entry.
        EXPECT_FALSE(Shown(100)) << s;
        EXPECT_FALSE(Enabled(100)) << s;
    }
    EXPECT_TRUE(sawFeatherRule);
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter5Game1", 2087), 0);
}

TEST_F(Chapter5Game1Test, ComingBackDuringAPhaseRestoresTheSelectionWithFoundObjectsHidden) {
    // Runs once for each phase: 0 for the counted phase, kListed for the list.
    for (int sprogress : {0, kListed}) {
        ASSERT_TRUE(EnterWith(sprogress));
        cHiddenObject* first = nullptr;
        // Picks a hub object below the well range that is its own parent, so finding it removes
        // exactly that entry; the last such object wins.
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetId() < G1::WELL_OBJECT_FIRST && o->GetId() == o->GetParentId()) first = o;
        ASSERT_NE(first, nullptr);
        const int id = first->GetId();
        ASSERT_TRUE(FindObject(first));
        if (sprogress) {
            // In the list phase the number found is saved in smemdesc, one after a single find.
            EXPECT_EQ(Rec().smemdesc, 1);
        }
        const std::vector<int> before = IdsToFind();
        // Entering again without resetting the record must draw nothing new. The ids stay the
        // same, and the found object stays hidden and off the list.
        ASSERT_TRUE(EnterHub());
        EXPECT_EQ(IdsToFind(), before) << sprogress;
        EXPECT_FALSE(Shown(id)) << sprogress;
        EXPECT_FALSE(Manager().IsToFind(id)) << sprogress;
    }
}

TEST_F(Chapter5Game1Test, TheMapPieceOpensTheIslandMapAtTheFirstPlaceAndTheWellEntryFollowsTheList) {
    ASSERT_TRUE(EnterWith(kListed));
    cHiddenObject* map = Manager().Find(G1::MAP_PIECE);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(FindObject(map));
    // The map piece's find posts the found event, then checks its list row, then opens the island
    // map with a null sender and parameter 0.
    ExpectInOrder({{EV_OBJECT_FOUND, map->GetComponent()}, {EV_TASK_LIST_CHECK}, {EV_ISLAND_MAP_OPEN, nullptr, 0}});
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 1);
    // The well still holds the one well object; once it is found the entry shuts.
    EXPECT_TRUE(Enabled(G1::WELL_ENTRY));
    // A copy of the list is iterated because each find removes the object from the manager's list.
    // Only the well group's objects and those under that parent are found.
    for (cHiddenObject* o : std::vector<cHiddenObject*>(Manager().GetToFindList()))
        if (o->GetGroup() == G1::GROUP_WELL || o->GetParentId() == 255) {
            ASSERT_TRUE(FindObject(o));
        }
    // Whatever remains, the entry and the sparkle match whether any well id is still to find.
    EXPECT_EQ(Enabled(G1::WELL_ENTRY), AnyInWell());
    EXPECT_EQ(Running(G1::WELL_SPARKLE), AnyInWell());
}

// ---------------------------------------------------------------------------------------------
// The candle

TEST_F(Chapter5Game1Test, TheCandleStaysHiddenOnceTakenOrHung) {
    // owned puts the candle in the chapter's owned items, as if it had been taken into the bag.
    // kLit is the state with the candle hung at the well.
    const struct {
        const char* name;
        int sprogress;
        bool owned;
        bool shown;
    } cases[] = {{"lying there", kListed, false, true},
                 {"in the bag", kListed, true, false},
                 {"hung", kLit, false, false},
                 {"counted phase, in the bag", 0, true, false}};
    for (const auto& c : cases) {
        // Owned items are cleared before each case and after the loop, since the list holds a
        // pointer to the fixture's candle.
        profile->GetCurrentChapterProgress().ownedItems.clear();
        if (c.owned) profile->GetCurrentChapterProgress().ownedItems.push_back(&candle);
        ASSERT_TRUE(EnterWith(c.sprogress));
        EXPECT_EQ(Shown(G1::CANDLE), c.shown) << c.name;
        if (!c.shown) {
            EXPECT_FALSE(Enabled(G1::CANDLE)) << c.name;
        }
    }
    profile->GetCurrentChapterProgress().ownedItems.clear();
}

TEST_F(Chapter5Game1Test, TheCandleHeldOverTheWellOpensItAndStaysInTheHandAnotherItemGoesBack) {
    ASSERT_TRUE(EnterWith(kListed));
    const struct {
        const char* name;
        cInventoryObject* item;
        bool opens;
    } cases[] = {{"nothing", nullptr, false}, {"another item", &other, false}, {"the candle", &candle, true}};
    for (const auto& c : cases) {
        // Each case holds an item, queues a delayed item return, then clicks the candle target.
        // The candle opens the well close-up and the return no longer pends, so the candle stays
        // in the hand. Nothing held, or another item, leaves the return pending.
        Hold(c.item);
        g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1, 0.5f);
        const int opens = Count(EV_CLOSEUP_OPEN);
        g_eventQueue.PostEvent(EV_ITEM_TARGET_CLICK, Part(G1::CANDLE_TARGET), TAG_ITEM_TARGET);
        Frames(2);
        EXPECT_EQ(Count(EV_CLOSEUP_OPEN) - opens, c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(g_eventQueue.IsDelayedEventPending(EV_ITEM_RETURNED), !c.opens) << c.name;
        // The pending return is cancelled so that it cannot fire in a later case.
        g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    }
    // The single open came from the well entry with the well's menu.
    ExpectInOrder({{EV_CLOSEUP_OPEN, Part(G1::WELL_ENTRY), MENU_CHAPTER5_WELL}});
}

// The wheat ear and the spoon lie beside the candle's spot on the well, not on it: their pictures,
// which follow their click boxes, would hide the spot where the candle is put.
TEST_F(Chapter5Game1Test, TheWheatEarAndTheSpoonTakeNoClickOnTheCandlesSpot) {
    ASSERT_TRUE(EnterWith(kListed));
    ASSERT_NE(Part(G1::CANDLE_TARGET), nullptr);
    const GUIRect spot = AreaOf(Part(G1::CANDLE_TARGET));
    const struct {
        const char* name;
        int id;
    } cases[] = {{"the wheat ear", 235}, {"the spoon", 202}};
    for (const auto& c : cases) {
        ASSERT_NE(Part(c.id), nullptr) << c.name;
        const GUIRect area = AreaOf(Part(c.id));
        // Two boxes are apart when one lies wholly left of, right of, below or above the other,
        // and touching edges count as apart. y grows upward here, so a box below the spot has its
        // top at or under the spot's bottom.
        const bool apart =
            area.right <= spot.left || area.left >= spot.right || area.top <= spot.bottom || area.bottom >= spot.top;
        EXPECT_TRUE(apart) << c.name << " takes clicks from " << area.left << "," << area.top << " to " << area.right
                           << "," << area.bottom << ", the spot from " << spot.left << "," << spot.top << " to "
                           << spot.right << "," << spot.bottom;
    }
}

// ---------------------------------------------------------------------------------------------
// The end and the hub

TEST_F(Chapter5Game1Test, TheLastObjectSolvesTheHubInItsOwnOrderAndOpensTheExits) {
    ASSERT_TRUE(EnterWith(kListed));
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(C, CHAPTER5_GAME1_INDEX));
    // The solve order runs as follows. The map opens and the list refreshes hidden. Clicks and the
    // level go inactive, and the progress notice and the stage screen appear. Everything is saved,
    // and only then does the last find finish.
    ExpectInOrder({{EV_ISLAND_MAP_OPEN, nullptr, 0},
                   {EV_TASK_LIST_REFRESH},
                   {EV_CLICK_RATE_OFF},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, 0},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    EXPECT_FALSE(TaskRequests(EV_TASK_LIST_REFRESH).back().request.show);
    // The record's active items are emptied when the hub is solved.
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    for (int exit : kExitHotspots) EXPECT_TRUE(Enabled(exit)) << exit;
    EXPECT_FALSE(Enabled(G1::WELL_ENTRY));
    // The stage screen's continue: the hub stays, the fader clears and the second text shows.
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    // Allows up to 200 frames for the fader to clear after the continue.
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_FADE_CLEARED, 200));
    Frames(2);
    EXPECT_EQ(std::wstring(TaskRequests(EV_TASK_TEXT).back().request.text), kHubText);
    EXPECT_FLOAT_EQ(TaskRequests(EV_TASK_TEXT).back().request.textSize.y, 0.75f);
    EXPECT_EQ(Entered(), hub.get());
}

TEST_F(Chapter5Game1Test, TheShipyardFadesTheHubOutButLeavesTheHudPanelAsItWas) {
    // The game is completed and the HUD panel disabled beforehand, and the boat update must not
    // enable the panel again.
    Complete({CHAPTER5_GAME1_INDEX});
    ASSERT_TRUE(EnterWith(kListed));
    cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
    ASSERT_NE(panel, nullptr);
    panel->SetEnabled(false);
    // Clearing the record makes the counts below refer only to the boat update.
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_UPDATE_BOAT, nullptr, -1);
    EXPECT_FALSE(panel->IsEnabled());
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
    // After 80 frames the shipyard has been entered. No level-fade-done event has been posted, and
    // the fader is still fully opaque.
    Frames(80);
    EXPECT_EQ(Count(EV_ENTER_SHIPYARD), 1);
    EXPECT_EQ(Count(EV_LEVEL_FADE_DONE), 0);
    ASSERT_NE(Component(MENU_FADER, 0), nullptr);
    EXPECT_FLOAT_EQ(Component(MENU_FADER, 0)->GetAlpha(), 1.0f);
}

TEST_F(Chapter5Game1Test, WhileTheMapIsOpenTheEndWaitsForItToCloseAndAnOpenWellClosesFirst) {
    // Lit, with the well open and the island map open, so the solved game must hold back its stage
    // screen.
    ASSERT_TRUE(EnterWith(kLit));
    OpenWell();
    g_islandMapOpen = true;
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(C, CHAPTER5_GAME1_INDEX));
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    // The active items stay while the end waits.
    EXPECT_FALSE(Rec().activeItems.empty());
    g_islandMapOpen = false;
    // from marks where the events after the map closes begin, so the index lookups ignore earlier
    // ones.
    const size_t from = g_recorded.size();
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    Frames(2);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    const int stage = RecordedIndexOf(EV_STAGE_COMPLETE, static_cast<int>(from));
    const int close = RecordedIndexOf(EV_CLOSEUP_CLOSE, static_cast<int>(from));
    const int save = RecordedIndexOf(EV_SAVE_ALL, static_cast<int>(from));
    ASSERT_GE(close, 0);
    // The stage screen comes first. The well's close control then closes the close-up, and the
    // save comes after that.
    EXPECT_LT(stage, close);
    EXPECT_LT(close, save);
    EXPECT_EQ(g_recorded[close].data, Component(MENU_CHAPTER5_WELL, G1::WELL_CLOSE));
    EXPECT_TRUE(Rec().activeItems.empty());
    // A doubled closing does nothing more.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    Frames(2);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    EXPECT_EQ(Count(EV_SAVE_ALL), 1);
}

TEST_F(Chapter5Game1Test, ASolvedHubShowsOnlyTheExitsOfUnfinishedPlaces) {
    const struct {
        const char* name;
        std::vector<int> completed;
        bool iss, game2, game6;
    } cases[] = {
        {"none", {}, true, true, true},
        {"levels 2 and 6, not 4", {CHAPTER5_GAME2_INDEX, CHAPTER5_GAME6_INDEX, CHAPTER5_GAME3_INDEX,
                                   CHAPTER5_GAME5_INDEX}, true, false, false},
        {"the interlude hub's three", {CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX}, false,
         true, true},
        {"all", {CHAPTER5_GAME2_INDEX, CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX,
                 CHAPTER5_GAME6_INDEX}, false, false, false},
    };
    for (const auto& c : cases) {
        // Completion of games 2 to 6 is reset before each case, since the profile keeps it between
        // iterations.
        for (int g = CHAPTER5_GAME2_INDEX; g <= CHAPTER5_GAME6_INDEX; ++g) Record(C, g).completed = false;
        Complete({CHAPTER5_GAME1_INDEX});
        for (int g : c.completed) Complete({g});
        // Each entry into a solved hub turns the click rate off exactly once.
        const int rateOff = Count(EV_CLICK_RATE_OFF);
        ASSERT_TRUE(EnterWith(kLit));
        EXPECT_EQ(Count(EV_CLICK_RATE_OFF), rateOff + 1) << c.name;
        EXPECT_EQ(Enabled(G1::ISS_EXIT), c.iss) << c.name;
        EXPECT_EQ(Enabled(G1::GAME2_EXIT), c.game2) << c.name;
        EXPECT_EQ(Enabled(G1::GAME6_EXIT), c.game6) << c.name;
        EXPECT_EQ(Running(G1::ISS_SPARKLE), c.iss) << c.name;
        EXPECT_EQ(Running(G1::GAME2_SPARKLE), c.game2) << c.name;
        EXPECT_EQ(Running(G1::GAME6_SPARKLE), c.game6) << c.name;
        EXPECT_FALSE(Enabled(G1::WELL_ENTRY)) << c.name;
    }
    // Nothing to find; the objects hidden, the sky, background and rays on; the quiet ambience.
    EXPECT_EQ(Manager().CountToFind(), 0);
    for (int id : {100, 202, G1::CANDLE, 50}) EXPECT_FALSE(Shown(id)) << id;
    for (int id : {G1::CLOUDS, 1, G1::RAY_FIRST}) EXPECT_TRUE(Shown(id)) << id;
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0], -1);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER5_AMBIENCE13);
    EXPECT_EQ(std::wstring(TaskRequests(EV_TASK_TEXT).back().request.text), kHubText);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, SOUND_CHAPTER5_WELL_AMBIENCE), 0);
}

TEST_F(Chapter5Game1Test, TheRaysPulseAThirdOfACycleApartBetweenTheirBounds) {
    for (float p : {0.0f, 0.7f, 2.0f, 4.5f}) {
        for (int i = 0; i < G1::RAYS; ++i)
            EXPECT_NEAR(G1::RayAlpha(p, i), 0.16f + (std::sin(p + i) + 1.0f) / 5.2f, 1e-6f) << p << " " << i;
    }
    float lowest = 1.0f, highest = 0.0f;
    // Sampling p from 0 to 9.99 in steps of 0.01 covers more than one 2π period. Both bounds are
    // reached within tolerance: 0.16 at sin = -1 and about 0.545 at sin = 1.
    for (int i = 0; i < 1000; ++i) {
        const float a = G1::RayAlpha(i * 0.01f, 0);
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_NEAR(lowest, 0.16f, 1e-3f);
    EXPECT_NEAR(highest, 0.16f + 2.0f / 5.2f, 1e-3f);
    // In the hub the rays follow the animation clock.
    ASSERT_TRUE(EnterHub());
    // After 30 frames two neighbouring rays differ, since their phases differ by one. After 30
    // more frames the first ray has moved with the clock.
    Frames(30);
    const float a = Alpha(G1::RAY_FIRST), b = Alpha(G1::RAY_FIRST + 1);
    EXPECT_NE(a, b);
    Frames(30);
    EXPECT_NE(Alpha(G1::RAY_FIRST), a);
}

TEST_F(Chapter5Game1Test, TheTickReportsMinusOneInTheDarkWellAndTheCountOtherwise) {
    const struct {
        const char* name;
        int sprogress;
        bool open;
        int hints;
        // The expected value is the last objects-left parameter posted after one HUD tick. It is
        // -1 in the open, unlit well; there is none at all without hints; otherwise it is the 10
        // still to find.
        int expected;  // INT_MIN: nothing posted
    } cases[] = {{"closed, dark", kListed, false, 3, 10},
                 {"open, dark", kListed, true, 3, -1},
                 {"open, dark, no hints", kListed, true, 0, INT_MIN},
                 {"open, lit", kLit, true, 3, 10}};
    for (const auto& c : cases) {
        profile->GetCurrentChapterProgress().hints = c.hints;
        ASSERT_TRUE(EnterWith(c.sprogress));
        if (c.open) OpenWell();
        // Only events recorded after this index count for this case.
        const size_t from = g_recorded.size();
        g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
        Frames(1);
        int last = INT_MIN;
        for (size_t i = from; i < g_recorded.size(); ++i)
            if (g_recorded[i].id == EV_OBJECTS_LEFT) last = g_recorded[i].param;
        EXPECT_EQ(last, c.expected) << c.name;
        // The well menu is hidden so that the next case starts with it closed.
        gui->HideMenu(MENU_CHAPTER5_WELL);
    }
}

TEST_F(Chapter5Game1Test, TheHintPointsAtACountedObjectOrAsksTheListForARow) {
    profile->GetCurrentChapterProgress().hints = 3;
    const struct {
        int sprogress;
        bool pointsAtOnce;
    } cases[] = {{0, true}, {kListed, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        Frames(3);
        const size_t from = g_recorded.size();
        // The requester is the HUD's hint button (an id below the task rows'); a background stands in.
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(1), -1);
        Frames(2);
        EXPECT_EQ(RecordedIndexOf(EV_HINT_ON_OBJECT, static_cast<int>(from)) >= 0, c.pointsAtOnce) << c.sprogress;
        EXPECT_EQ(RecordedIndexOf(EV_HINT_TASK_ROW, static_cast<int>(from)) >= 0, !c.pointsAtOnce) << c.sprogress;
    }
}

// ---------------------------------------------------------------------------------------------
// What the hub leaves behind, on both HUDs

enum class eHub { COUNTED, LISTED_WELL_OPEN, SOLVED };

struct LeaveCase {
    const char* name;
    eHub state;
};

// Lets gtest print the parameter by its name in failure messages.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

const LeaveCase kLeaveCases[] = {
    {"Counted", eHub::COUNTED}, {"ListedWellOpen", eHub::LISTED_WELL_OPEN}, {"Solved", eHub::SOLVED}};
// The hub's two menus, both expected gone after it leaves.
constexpr int kMenus[] = {MENU_CHAPTER5_GAME1, MENU_CHAPTER5_WELL};
// The sounds expected unloaded after leaving a hub that loaded the well.
constexpr int kAllSounds[] = {SOUND_CHAPTER5_WELL_ROPE, SOUND_CHAPTER5_WELL_CANDLE, SOUND_CHAPTER5_WELL_AMBIENCE};

// The constructor takes the HUD kind from the parameter, so it is already set when SetUp builds
// the harness.
class Chapter5Game1LeavesNothing : public cSceneLeaveTest,
                                   public ::testing::WithParamInterface<std::tuple<LeaveCase, eHud>> {
protected:
    Chapter5Game1LeavesNothing() { hud = std::get<1>(GetParam()); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = C;
        // Skips the tutorial so that the chains below start on the hub itself.
        profile->skipTutorial = true;
        g_islandMapOpen = false;
        hub = std::make_unique<G1>();
    }
    void TearDown() override {
        Leave();
        hub.reset();
        cSceneLeaveTest::TearDown();
    }

    eHub State() const { return std::get<0>(GetParam()).state; }
    cGameProgress& Rec() { return Record(C, CHAPTER5_GAME1_INDEX); }
    ::testing::AssertionResult EnterHub() { return Enter(*hub, CART_CHAPTER5_GAME1, kEnterStartEarlyClickRate); }
    // Sets the record before entry. COUNTED leaves it fresh, LISTED_WELL_OPEN sets kLit so the
    // well can be opened lit, and SOLVED also marks the game completed.
    void Prepare() {
        switch (State()) {
        case eHub::COUNTED: break;
        case eHub::LISTED_WELL_OPEN: Rec().sprogress = kLit; break;
        case eHub::SOLVED:
            Rec().sprogress = kLit;
            profile->SetGameCompleted(C, CHAPTER5_GAME1_INDEX);
            break;
        }
    }
    // Clicks the first object still to find and expects exactly one more find event within two
    // frames. It returns the object's id, or -1 when nothing is left, without waiting for the find
    // to finish.
    int StartFind() {
        if (hub->GetManager().GetToFindList().empty()) return -1;
        cHiddenObject* object = hub->GetManager().GetToFind(0);
        const int found = Count(EV_OBJECT_FOUND);
        g_eventQueue.PostEvent(EV_OBJECT_CLICKED, object->GetComponent(), -1);
        Frames(2);
        EXPECT_EQ(Count(EV_OBJECT_FOUND), found + 1);
        return object->GetId();
    }
    // Leaves something in flight in each state, so the leave test catches anything that outlives
    // the scene. COUNTED has a find flying, LISTED_WELL_OPEN has the rope descending plus a find
    // in the well, and SOLVED has a hover over an exit.
    void StartChains() {
        switch (State()) {
        case eHub::COUNTED: ASSERT_GE(StartFind(), 0); break;
        case eHub::LISTED_WELL_OPEN: {
            Frames(300);
            gui->ShowMenu(MENU_CHAPTER5_WELL, false, false);
            g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Component(MENU_CHAPTER5_GAME1, G1::WELL_ENTRY), MENU_CHAPTER5_WELL);
            Frames(30);
            // The rope running down, a find flying.
            g_eventQueue.PostEvent(EV_WELL_DOWN_HOLD, Component(MENU_CHAPTER5_WELL, G1::DOWN_CONTROL), -1);
            Frames(1);
            // One frame after the hold is posted, the descent must already be in state 1 before
            // the find starts.
            ASSERT_EQ(hub->DescentState(), 1);
            ASSERT_GE(StartFind(), 0);
            break;
        }
        case eHub::SOLVED:
            Frames(100);
            ASSERT_TRUE(Hover(MENU_CHAPTER5_GAME1, G1::GAME2_EXIT));
            break;
        }
    }

    std::unique_ptr<G1> hub;
};

TEST_P(Chapter5Game1LeavesNothing, UnregisteringAWhollyNewHubIsHarmless) { ExpectUnregisterHarmless(*hub); }

TEST_P(Chapter5Game1LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    // The menu count before entry is compared after leaving, so every menu the hub added must be
    // gone.
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterHub());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // The hub's kit is left with its work undone before the switch-style leave.
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(hub->Kit()));
    LeaveAsASwitchDoes(kMenus);
    // A solved hub loads no well ambience.
    ExpectNothingLeft(menus, kMenus, State() == eHub::SOLVED ? G1::Desc().sounds : std::span<const int>(kAllSounds));
    EXPECT_TRUE(CursorFadedIn());
}

TEST_P(Chapter5Game1LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterHub());
    // For a solved hub, completing game 2 and entering again must close the game 2 exit and keep
    // game 6's open, read fresh from the profile.
    if (State() == eHub::SOLVED) {
        ASSERT_TRUE(Component(MENU_CHAPTER5_GAME1, G1::GAME2_EXIT)->IsEnabled());
        profile->SetGameCompleted(C, CHAPTER5_GAME2_INDEX);
        ASSERT_TRUE(EnterHub());
        EXPECT_FALSE(Component(MENU_CHAPTER5_GAME1, G1::GAME2_EXIT)->IsEnabled());
        EXPECT_TRUE(Component(MENU_CHAPTER5_GAME1, G1::GAME6_EXIT)->IsEnabled());
        return;
    }
    const int id = StartFind();
    ASSERT_GE(id, 0);
    // Waits for the find to finish so that its result is saved before the hub is entered again.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterHub());
    EXPECT_FALSE(hub->GetManager().IsToFind(id));
    // The found object's component is looked up in the well menu for a well id and in the hub menu
    // otherwise, and it must be invisible.
    EXPECT_FALSE(Component(id >= G1::WELL_OBJECT_FIRST && id <= G1::WELL_OBJECT_LAST ? MENU_CHAPTER5_WELL
                                                                                    : MENU_CHAPTER5_GAME1,
                           id)
                     ->IsVisible());
}

TEST_P(Chapter5Game1LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    MakeHostile(Rec());
    // After the record is made hostile, the prepared phase flags are put back with the sign bit
    // added.
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterHub());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER5_GAME1));
    Frames(300);
    std::vector<int> ids;
    for (cHiddenObject* o : hub->GetManager().GetToFindList()) {
        ids.push_back(o->GetId());
        ASSERT_NE(o->GetComponent(), nullptr) << o->GetId();
    }
    // Sorting followed by adjacent_find detects any id that is listed twice.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an object asked for twice";
    LeaveAsASwitchDoes();
    // After a switch-style leave, neither of the hub's menus remains.
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER5_GAME1), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER5_WELL), nullptr);
}

// Six instantiations, each hub state with each HUD kind. A test's name joins the case name to the
// HUD's name.
INSTANTIATE_TEST_SUITE_P(Hub, Chapter5Game1LeavesNothing,
                         ::testing::Combine(::testing::ValuesIn(kLeaveCases),
                                            ::testing::Values(eHud::STAND_IN, eHud::REAL)),
                         [](const ::testing::TestParamInfo<std::tuple<LeaveCase, eHud>>& info) {
                             return std::string(std::get<0>(info.param).name) + HudName(std::get<1>(info.param));
                         });

}  // namespace

// The sunken graveyard: thirteen fish counted, then a list of ten that always holds the jolly roger,
// one star sign and one sea creature; the gravestone's nine stones exchanged two at a time until they
// lie home, their fade and the jolly roger's reveal, the slots kept in the record and a record that
// holds no arrangement refused; and, as for every scene, what is left after it goes and what entering
// again restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game3.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G3 = cChapter4Game3;

// Exercises cChapter4Game3 through a scene harness: each test sets up the profile record
// (sprogress bits and the stone slots in genPurpose), enters the level, then clicks, hovers or
// posts events into g_eventQueue and steps frames before reading recorded events, sound-spy calls,
// component state and the record again. The fixture's helpers open and close the grave close-up
// the way the HUD does, perform an exchange as two stone clicks followed by a wait for
// EV_STONE_MOVED, and solve the stones greedily. List tests seed rand() with srand before
// entering, because the level draws its star sign and sea creature at entry. A parameterised suite
// at the end runs four visit states through the shared leave checks: what remains after the level
// goes, what re-entry restores and how a hostile record is handled.
constexpr int C = CHAPTER4_INDEX;
// Passed with the class name to CountErrorReportsAt, so only error reports at this position are
// counted; each refused stone record in the layout test adds one.
constexpr int kLineStoneSlots = 604;
// Written as the text of task key ch3game2task0 in SetUp, and the first-visit test expects the
// announced task text to equal it.
const wchar_t kFishText[] = L"Find the thirteen fish";
// The fish-stage ids; the first visit expects exactly these to be left to find, each in
// GROUP_FISH.
constexpr int kFish[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312};
// Indexed by r / 2000 with r = rand() % 10000, so each fifth of 0..9999 picks one entry: r = 4321
// gives index 2, id 212.
constexpr int kStarSigns[] = {214, 201, 212, 215, 216};
// Indexed the same way by the second draw: r = 9999 gives index 4, id 226.
constexpr int kSeaCreatures[] = {204, 209, 210, 211, 226};
// The bit set once the last fish has landed; entering with it skips straight to the list.
constexpr int kObjects = G3::FLAG_OBJECTS;
// With the stones bit added the puzzle is treated as done, so entry skips the exchanges as well.
constexpr int kSolved = G3::FLAG_OBJECTS | G3::FLAG_STONES;
// The level's own menus, which the leave check expects to be gone afterwards.
constexpr int kMenus[] = {MENU_CHAPTER4_GAME3, MENU_GRAVE_CLOSEUP};
// The arrangement used when the record has no acceptable slots: stone k lies on slot kStart[k], so
// stone 0 starts on slot 8 and stone 4 on slot 0.
const std::vector<int> kStart{8, 2, 1, 5, 0, 3, 7, 6, 4};
const std::vector<int> kHome{0, 1, 2, 3, 4, 5, 6, 7, 8};

// Both tables are written before each level is built so its task and item-name lookups have texts.
const std::vector<twtools::KeyValue> kTaskTexts{{L"ch3game2task0", kFishText}};
const std::vector<twtools::KeyValue> kItemNames{{L"jollyroger", L"Jolly roger"}, {L"ashoe", L"Shoe"},
                                                {L"scroll", L"Scroll"}, {L"orion", L"Orion"}};

// Fixture that owns one cChapter4Game3 per test and adds helpers for the record, the grave
// close-up and the stone puzzle on top of the chapter object-scene base.
class Chapter4Game3Test : public cChapterObjectSceneTest {
protected:
    // Hands the base the chapter, the scene menu, the stage index and the event a scene click
    // posts, which its shared find and click helpers use.
    Chapter4Game3Test() : cChapterObjectSceneTest(C, MENU_CHAPTER4_GAME3, CHAPTER4_GAME3_INDEX, EV_OBJECT_CLICKED) {}

    // Harness first, then texts and current chapter, and only then the level is constructed; no
    // test enters it here, each one calls EnterLevel or EnterWith itself.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .itemNames = kItemNames}));
        profile->currentChapter = C;
        level = std::make_unique<G3>();
    }
    // The scene is left while the level object still exists, then the level is destroyed before
    // the harness tears down.
    void TearDown() override {
        cSceneHarness::Leave();
        level.reset();
        cSceneHarness::TearDown();
    }

    // The base's helpers such as FindObject, FindMany and IdsToFind reach the level's objects
    // through this override.
    cHiddenObjectManager& Manager() override { return level->GetManager(); }
    ::testing::AssertionResult EnterLevel() { return Enter(*level, CART_CHAPTER4_GAME3); }
    // A fresh record with these bits and stone slots (the selection empty), then the level.
    ::testing::AssertionResult EnterWith(int sprogress, std::vector<int> slots = {}) {
        // The whole record is replaced, so active lists, the completed flag and slots from an
        // earlier entry in the same test do not carry over.
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        Rec().genPurpose = std::move(slots);
        return EnterLevel();
    }
    // Components of the grave close-up by id; StonePart maps stone k to id FIRST_STONE + k.
    iGUIComponent* InGrave(int id) const { return Component(MENU_GRAVE_CLOSEUP, id); }
    iGUIComponent* StonePart(int k) const { return InGrave(G3::FIRST_STONE + k); }
    // False also when the close-up menu does not exist.
    bool GraveEnabled() const {
        const cGUIMenu* grave = gui->GetMenu(MENU_GRAVE_CLOSEUP);
        return grave && grave->IsEnabled();
    }
    // The close-up as the HUD opens it from the scene's spot.
    void OpenGrave() {
        // The menu is shown first and the open event posted after, sourced from the scene's
        // close-up spot; two frames let the level handle it.
        gui->ShowMenu(MENU_GRAVE_CLOSEUP, false, false);
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Part(G3::CLOSEUP_SPOT), MENU_GRAVE_CLOSEUP);
        Frames(2);
    }
    void CloseGrave() {
        // Hides the menu, then posts the close event with a close-up component as its source, and
        // runs two frames for the level to react.
        gui->HideMenu(MENU_GRAVE_CLOSEUP);
        g_eventQueue.PostEvent(EV_CLOSEUP_CLOSE, InGrave(2), MENU_GRAVE_CLOSEUP);
        Frames(2);
    }
    // Two stones clicked in the open close-up, then the exchange's slide to its end.
    ::testing::AssertionResult Exchange(int a, int b) {
        // The count before the clicks; the loop below watches for it to grow, which marks the end
        // of this exchange's slide.
        const int moved = Count(EV_STONE_MOVED);
        ::testing::AssertionResult r = Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + a);
        if (!r) return r;
        r = Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + b);
        if (!r) return r;
        // Gives the slide up to 200 frames; a second click that starts no exchange therefore shows
        // up as the failure below.
        for (int i = 0; i < 200 && Count(EV_STONE_MOVED) == moved; ++i) Frame();
        if (Count(EV_STONE_MOVED) == moved) return ::testing::AssertionFailure() << "no end of the exchange " << a << b;
        // Two more frames let the level handle the end of the exchange, including its home test.
        Frames(2);
        return ::testing::AssertionSuccess();
    }
    // Exchanges that bring every stone home, the stone on the lowest wrong slot first.
    ::testing::AssertionResult SolveStones(int* exchanges = nullptr) {
        int n = 0;
        // At most eight exchanges are needed for nine stones; the guard only bounds the loop.
        for (int guard = 0; guard < 20; ++guard) {
            int wrong = -1;
            for (int k = 0; k < G3::STONES && wrong < 0; ++k)
                if (level->Stone(k).slot != k) wrong = k;
            if (wrong < 0) break;
            // The stone that lies on the wrong stone's home slot.
            int other = -1;
            for (int k = 0; k < G3::STONES; ++k)
                if (level->Stone(k).slot == wrong) other = k;
            ::testing::AssertionResult r = Exchange(std::min(wrong, other), std::max(wrong, other));
            if (!r) return r;
            ++n;
        }
        // The count is reported only when a pointer is given.
        if (exchanges) *exchanges = n;
        return ::testing::AssertionSuccess();
    }
    bool OnSlot(int k, int slot) const {
        // A stone is on a slot when its component centre lies within 1e-4 of that slot's point on
        // both axes.
        const D3DXVECTOR2 c = StonePart(k)->GetCenter();
        return std::fabs(c.x - g_mosaicSlots[slot].x) < 1e-4f && std::fabs(c.y - g_mosaicSlots[slot].y) < 1e-4f;
    }
    // In stone order, the same layout the record keeps in genPurpose, so it compares directly with
    // kStart, kHome and saved records.
    std::vector<int> Slots() const {
        std::vector<int> slots;
        for (int k = 0; k < G3::STONES; ++k) slots.push_back(level->Stone(k).slot);
        return slots;
    }
    // Counts the spy's PLAY_SFX calls for the given sound since the harness started recording.
    int Plays(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
    // The point a hint for the jolly roger would aim at, read fresh on each call so it follows the
    // close-up's state.
    D3DXVECTOR2 RogerHint() { return Manager().Find(G3::JOLLY_ROGER)->GetHintTarget().point; }
    bool IsGameCompleted() const { return profile->IsGameCompleted(C, CHAPTER4_GAME3_INDEX); }
    // Sets hits to how many ids of the group are in the list and is true when at least one is.
    static bool InAny(const std::vector<int>& ids, std::span<const int> of, int& hits) {
        hits = static_cast<int>(std::count_if(of.begin(), of.end(), [&](int id) { return Has(ids, id); }));
        return hits > 0;
    }

    // Built in SetUp and reset in TearDown, so each test starts from a fresh level.
    std::unique_ptr<G3> level;
};

// ---------------------------------------------------------------------------------------------
// The fish

TEST_F(Chapter4Game3Test, AFirstVisitAnnouncesTheLevelAndCountsThirteenFishWithTheCloseUpShut) {
    // An empty record: the fish stage.
    ASSERT_TRUE(EnterLevel());
    // The first entry's events in this order, from the HUD setup through the task text and
    // counter.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER4_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, CHAPTER4_GAME3_INDEX},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // Only the fish are to be found at first.
    EXPECT_EQ(IdsToFind(), Sorted(kFish));
    for (int id : kFish) EXPECT_EQ(Manager().Find(id)->GetGroup(), G3::GROUP_FISH) << id;
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kFishText);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.09f);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"13");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.2069f);
    // The last scene-music call holds the six track ids and the ambience the level asked for.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    const int tracks[] = {300101, 300103, 300100, 300102, -1, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(music->tracks[i], tracks[i]) << i;
    EXPECT_EQ(music->ambience, SOUND_CHAPTER4_AMBIENCE15);
    // No name-plate fade on this visit.
    EXPECT_EQ(Count(EV_NAME_PLATE_FADE_OUT), 0);
    // The close-up's spot and sparkle stay off during the fish stage.
    EXPECT_FALSE(Enabled(G3::CLOSEUP_SPOT));
    EXPECT_FALSE(Running(G3::CLOSEUP_SPARKLE));
    // Every bubble effect and the mosquitoes run from the start.
    for (int id = G3::BUBBLES_FIRST; id <= G3::BUBBLES_LAST; ++id) EXPECT_TRUE(Running(id)) << id;
    EXPECT_TRUE(Running(G3::MOSQUITOES));
    // Named objects lie in the scene, but a click on one finds nothing.
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME3, 202));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
}

TEST_F(Chapter4Game3Test, TheLastFishsArrivalHidesTheFishAndListsTenWithTheJollyRogerAStarSignAndASeaCreature) {
    ASSERT_TRUE(EnterLevel());
    // Twelve finds leave one fish; nothing reaches the record until the last one lands.
    ASSERT_TRUE(FindMany(12));
    EXPECT_EQ(Rec().sprogress, 0);
    EXPECT_EQ(Count(EV_TASK_LIST_CHECK), 0);
    const int found = Count(EV_OBJECT_FOUND);
    // The last fish is clicked by posting the scene's click event with its component.
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Manager().GetToFind(0)->GetComponent(), -1);
    Frames(2);
    ASSERT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    // The counter and the text fade out; the list waits for the flight.
    EXPECT_FALSE(TaskRequests(EV_TASK_COUNTER).back().request.show);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);

    // The found flight takes up to 400 frames; three more let the list refresh and the record
    // write happen.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    // Only now is the objects bit saved.
    EXPECT_EQ(Rec().sprogress, kObjects);
    ASSERT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
    const std::vector<int> ids = IdsToFind();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_TRUE(Has(ids, G3::JOLLY_ROGER));
    int hits = 0;
    EXPECT_TRUE(InAny(ids, kStarSigns, hits));
    EXPECT_TRUE(InAny(ids, kSeaCreatures, hits));
    for (int id : ids) EXPECT_EQ(Manager().Find(id)->GetGroup(), G3::GROUP_NAMED) << id;
    // Every fish is hidden and no longer clickable.
    for (int id : kFish) {
        EXPECT_FALSE(Shown(id)) << id;
        EXPECT_FALSE(Enabled(id)) << id;
    }
    // The close-up opens to clicks once the list is out.
    EXPECT_TRUE(Enabled(G3::CLOSEUP_SPOT));
    EXPECT_TRUE(Running(G3::CLOSEUP_SPARKLE));
    EXPECT_FALSE(IsGameCompleted());
    // Nothing of the new list is saved until its first find.
    EXPECT_TRUE(Rec().activeItems.empty());
}

// ---------------------------------------------------------------------------------------------
// The list

TEST_F(Chapter4Game3Test, EveryListHoldsTheJollyRogerAndAtLeastOneStarSignAndOneSeaCreature) {
    // Twelve seeds, each with a fresh record, so each entry draws a new list.
    for (unsigned s = 1; s <= 12; ++s) {
        srand(s);
        ASSERT_TRUE(EnterWith(kObjects));
        const std::vector<int> ids = IdsToFind();
        EXPECT_EQ(ids.size(), 10u) << "seed " << s;
        EXPECT_TRUE(Has(ids, G3::JOLLY_ROGER)) << "seed " << s;
        int hits = 0;
        EXPECT_TRUE(InAny(ids, kStarSigns, hits)) << "seed " << s;
        EXPECT_TRUE(InAny(ids, kSeaCreatures, hits)) << "seed " << s;
        for (int id : ids) EXPECT_EQ(Manager().Find(id)->GetGroup(), G3::GROUP_NAMED) << id;
    }
}

// The two draws come straight after one another, the star sign first, each by fifths of rand() % 10000.
TEST_F(Chapter4Game3Test, TheStarSignAndTheSeaCreatureFollowTheFifthsOfTwoDrawsInThatOrder) {
    // For each seed the test takes the same two draws itself, then reseeds so the level's draws at
    // entry repeat them.
    for (unsigned s : {2u, 5u, 77u, 1234u, 40503u, 99991u}) {
        SCOPED_TRACE(s);
        srand(s);
        const int r1 = rand() % 10000;
        const int r2 = rand() % 10000;
        srand(s);
        ASSERT_TRUE(EnterWith(kObjects));
        const std::vector<int> ids = IdsToFind();
        // For example r1 = 4321 selects kStarSigns[2], id 212.
        EXPECT_TRUE(Has(ids, kStarSigns[r1 / 2000])) << r1;
        EXPECT_TRUE(Has(ids, kSeaCreatures[r2 / 2000])) << r2;
        // Leaving between seeds lets the next EnterWith start from outside the scene.
        Leave();
    }
}

// A saved list comes back without its found objects, and the fish stay hidden.
TEST_F(Chapter4Game3Test, EnteringAgainResumesTheListWithTheFoundObjectsHidden) {
    ASSERT_TRUE(EnterWith(kObjects));
    cHiddenObject* first = nullptr;
    // Picks an object that is its own parent and not part of the jolly roger, so one find takes it
    // off the list; the last such object wins.
    for (cHiddenObject* o : Manager().GetToFindList())
        if (o->GetParentId() != G3::JOLLY_ROGER && o->GetId() == o->GetParentId()) first = o;
    ASSERT_NE(first, nullptr);
    const int id = first->GetId();
    std::vector<int> expected = IdsToFind();
    ASSERT_TRUE(FindObject(first));
    // Re-entering with the record as the find left it.
    ASSERT_TRUE(EnterLevel());
    expected.erase(std::find(expected.begin(), expected.end(), id));
    EXPECT_EQ(IdsToFind(), expected);
    EXPECT_FALSE(Shown(id));
    EXPECT_FALSE(Enabled(id));
    for (int fish : kFish) EXPECT_FALSE(Shown(fish)) << fish;
}

// Each case names an object and its second piece, found in both orders.
TEST_F(Chapter4Game3Test, TheShoeAndTheScrollCountOnceBothOfTheirPiecesAreFound) {
    const struct {
        int object, part;
        bool partFirst;
    } cases[] = {{229, 230, false}, {229, 230, true}, {231, 232, false}, {231, 232, true}};
    for (const auto& c : cases) {
        // A fresh record per case so a list from the previous case is not reused.
        Rec() = cGameProgress();
        // Up to 299 seeds are tried until the drawn list contains the object.
        for (unsigned s = 1; s < 300 && !Has(IdsToFind(), c.object); ++s) {
            srand(s);
            ASSERT_TRUE(EnterWith(kObjects));
        }
        ASSERT_TRUE(Has(IdsToFind(), c.object)) << c.object;
        const int left = Manager().CountToFind();
        // The first piece found leaves the count unchanged whichever piece it is; the second takes
        // one off.
        ASSERT_TRUE(FindObject(Manager().Find(c.partFirst ? c.part : c.object)));
        EXPECT_EQ(Manager().CountToFind(), left) << c.object << c.partFirst;
        ASSERT_TRUE(FindObject(Manager().Find(c.partFirst ? c.object : c.part)));
        EXPECT_EQ(Manager().CountToFind(), left - 1) << c.object << c.partFirst;
    }
}

// Starts with the stones solved and home, so only the list and the jolly roger remain.
TEST_F(Chapter4Game3Test, TheJollyRogerFoundWithOthersLeftShutsTheCloseUpAndFoundLastCompletesTheLevel) {
    ASSERT_TRUE(EnterWith(kSolved, kHome));
    OpenGrave();
    ASSERT_TRUE(InGrave(G3::JOLLY_ROGER)->IsEnabled());
    ASSERT_TRUE(FindObject(Manager().Find(G3::JOLLY_ROGER)));
    // Finding it early sets the roger-found bit on top of kSolved.
    EXPECT_EQ(Rec().sprogress, kSolved | G3::FLAG_ROGER_FOUND);
    EXPECT_FALSE(Enabled(G3::CLOSEUP_SPOT));
    EXPECT_FALSE(Running(G3::CLOSEUP_SPARKLE));
    EXPECT_GT(Count(EV_TASK_LIST_CHECK), 0);
    // The saved list comes back with the close-up still shut.
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Enabled(G3::CLOSEUP_SPOT));

    // Found last, the jolly roger sets nothing: the level completes.
    ASSERT_TRUE(EnterWith(kSolved, kHome));
    // Finds every listed object but the jolly roger's, until only one object is left to find.
    for (int guard = 0; guard < 20 && Manager().CountToFind() > 1; ++guard) {
        cHiddenObject* next = nullptr;
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetParentId() != G3::JOLLY_ROGER) next = o;
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(FindObject(next));
    }
    OpenGrave();
    ASSERT_TRUE(FindObject(Manager().Find(G3::JOLLY_ROGER)));
    // No roger-found bit this time; the record stays at kSolved.
    EXPECT_EQ(Rec().sprogress, kSolved);
    EXPECT_TRUE(IsGameCompleted());
    // Completion events in this order, ending with the save.
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, CHAPTER4_GAME3_INDEX},
                   {EV_SAVE_ALL}});
    // Completion empties the active and original item lists.
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_TRUE(Rec().originalActiveItems.empty());
}

// Cases: a completed level or one still in play, re-entered with a new list or with the saved one.
TEST_F(Chapter4Game3Test, ANewListOpensTheCloseUpAgainButASavedOneKeepsItShut) {
    const struct {
        const char* name;
        bool completed;
        bool savedList;
        bool open;
    } cases[] = {
        {"completed, new list", true, false, true},
        {"in play, new list", false, false, true},
        {"in play, saved list", false, true, false},
    };
    for (const auto& c : cases) {
        // A list with the jolly roger found in it.
        ASSERT_TRUE(EnterWith(kSolved, kHome));
        OpenGrave();
        ASSERT_TRUE(FindObject(Manager().Find(G3::JOLLY_ROGER))) << c.name;
        CloseGrave();
        // Clearing all four item lists makes the next entry draw a new list.
        if (!c.savedList) {
            Rec().originalActiveItems.clear();
            Rec().originalActiveDuplicateItems.clear();
            Rec().activeItems.clear();
            Rec().activeDuplicateItems.clear();
        }
        Rec().completed = c.completed;
        ASSERT_TRUE(EnterLevel()) << c.name;
        // Spot, sparkle, the cleared roger-found bit and the jolly roger back on the list all
        // follow whether a new list was drawn.
        EXPECT_EQ(Enabled(G3::CLOSEUP_SPOT), c.open) << c.name;
        EXPECT_EQ(Running(G3::CLOSEUP_SPARKLE), c.open) << c.name;
        EXPECT_EQ((Rec().sprogress & G3::FLAG_ROGER_FOUND) == 0, c.open) << c.name;
        EXPECT_EQ(Manager().IsToFind(G3::JOLLY_ROGER), c.open) << c.name;
        // The fish stay away; a completed level has no pictures for them.
        for (int fish : kFish) EXPECT_FALSE(Shown(fish)) << c.name << fish;
    }
}

// Cases: the fish stage and the list stage.
TEST_F(Chapter4Game3Test, AHintPointsAtAnyFishAndInTheListAtATaskRow) {
    const struct {
        const char* name;
        int sprogress;
        bool asksForRow;
    } cases[] = {{"fish", 0, false}, {"list", kObjects, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        // Three hints on the current chapter so a hint can be given.
        profile->GetCurrentChapterProgress().hints = 3;
        const int rows = Count(EV_HINT_TASK_ROW);
        // The hint button stands below the task rows' ids.
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(1), -1);
        Frames(2);
        // Only in the list stage does a hint ask the HUD for a task row.
        EXPECT_EQ(Count(EV_HINT_TASK_ROW) > rows, c.asksForRow) << c.name;
    }
}

// The roger's hint target moves into the close-up while it is open and returns to the spot once it
// is shut.
TEST_F(Chapter4Game3Test, TheJollyRogersHintPointsIntoTheOpenCloseUpAndAtItsSpotWhenItIsShut) {
    ASSERT_TRUE(EnterWith(kObjects));
    EXPECT_NEAR(RogerHint().x, 0.3108f, 1e-4f);
    EXPECT_NEAR(RogerHint().y, -0.205f, 1e-4f);
    OpenGrave();
    EXPECT_NEAR(RogerHint().x, 0.135f, 1e-4f);
    EXPECT_NEAR(RogerHint().y, 0.0f, 1e-4f);
    CloseGrave();
    EXPECT_NEAR(RogerHint().x, 0.3108f, 1e-4f);
    EXPECT_NEAR(RogerHint().y, -0.205f, 1e-4f);
}

// Cases: leaving goes to the hub, updating the boat goes to the shipyard.
TEST_F(Chapter4Game3Test, LeavingOrSailingGivesTheHudPanelBackBeforeTheFade) {
    const struct {
        int event;
        int finish;
    } cases[] = {{EV_LEAVE_LEVEL, EV_CHAPTER4_TO_HUB}, {EV_UPDATE_BOAT, EV_ENTER_SHIPYARD}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kObjects));
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        // The panel is disabled first so that its being enabled again shows the level gave it
        // back; a missing panel skips the check.
        if (panel) panel->SetEnabled(false);
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        Frames(2);
        if (panel) {
            EXPECT_TRUE(panel->IsEnabled()) << c.event;
        }
        // The fader is up within two frames, and the finishing event arrives within 200.
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER)) << c.event;
        ASSERT_TRUE(WaitForEvent(c.finish, 200)) << c.event;
    }
}

// ---------------------------------------------------------------------------------------------
// The stones

TEST(Chapter4Game3Stones, OnlyAPermutationOfTheNineSlotsIsTakenFromTheRecord) {
    const struct {
        const char* name;
        std::vector<int> list;
        bool taken;
    } cases[] = {
        {"home", kHome, true},
        {"start", kStart, true},
        {"empty", {}, false},
        {"eight", {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 0}, false},
        {"slot nine", {0, 1, 2, 3, 4, 5, 6, 7, 9}, false},
        {"negative", {-1, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"slot twice", {0, 0, 2, 3, 4, 5, 6, 7, 8}, false},
        {"huge", {INT_MIN, 1, 2, 3, 4, 5, 6, 7, INT_MAX}, false},
    };
    for (const auto& c : cases) {
        std::array<int, G3::STONES> slots{};
        // The -7 fill shows that a refused record leaves every slot as it was.
        slots.fill(-7);
        EXPECT_EQ(G3::DecodeStoneSlots(c.list, slots), c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(std::vector<int>(slots.begin(), slots.end()), c.list) << c.name;
            // An accepted list encodes back to itself.
            EXPECT_EQ(G3::EncodeStoneSlots(slots), c.list) << c.name;
        } else {
            EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), [](int s) { return s == -7; })) << c.name;
        }
    }
}

// Nothing saved or an unacceptable record gives kStart; only a refused record is reported.
TEST_F(Chapter4Game3Test, TheStonesLieAsTheRecordHasThemOrInTheStartArrangement) {
    const struct {
        const char* name;
        std::vector<int> record;
        std::vector<int> slots;
        int errors;
    } cases[] = {
        {"nothing saved", {}, kStart, 0},
        {"saved", {0, 2, 1, 5, 8, 3, 7, 6, 4}, {0, 2, 1, 5, 8, 3, 7, 6, 4}, 0},
        {"eight values", {0, 1, 2, 3, 4, 5, 6, 7}, kStart, 1},
        {"out of range", {0, 1, 2, 3, 4, 5, 6, 7, 40}, kStart, 1},
        {"a slot twice", {1, 1, 2, 3, 4, 5, 6, 7, 8}, kStart, 1},
    };
    // The log keeps reports from earlier entries in the test, so the expected count accumulates
    // across cases.
    int errors = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kObjects, c.record)) << c.name;
        errors += c.errors;
        EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter4Game3", kLineStoneSlots), errors) << c.name;
        EXPECT_EQ(Slots(), c.slots) << c.name;
        // Each stone's component sits on the point of its slot, not only its slot index.
        for (int k = 0; k < G3::STONES; ++k) EXPECT_TRUE(OnSlot(k, c.slots[static_cast<size_t>(k)])) << c.name << k;
        // The record is left as it was until the first exchange.
        EXPECT_EQ(Rec().genPurpose, c.record) << c.name;
    }
    // The grid's slots are the first places of the stones, in reading order.
    EXPECT_NEAR(g_mosaicSlots[0].x, 0.0164f, 1e-4f);
    EXPECT_NEAR(g_mosaicSlots[0].y, 0.1087f, 1e-4f);
    EXPECT_NEAR(g_mosaicSlots[8].x, 0.2415f, 1e-4f);
    EXPECT_NEAR(g_mosaicSlots[8].y, -0.1184f, 1e-4f);
}

// From kStart, stones 0 and 4 are exchanged.
TEST_F(Chapter4Game3Test, TwoClickedStonesSlideIntoEachOthersPlaceAndTheRecordKeepsTheSlots) {
    ASSERT_TRUE(EnterWith(kObjects));
    OpenGrave();
    ASSERT_TRUE(Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 0));
    // One click selects; each click resets the click rate.
    EXPECT_EQ(level->Stone(0).mark, cMosaicStone::SELECTED);
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
    EXPECT_TRUE(GraveEnabled());
    ASSERT_TRUE(Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 4));
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 2);
    ExpectInOrder({{EV_STONE_SWAP}});
    EXPECT_EQ(Plays(SOUND_STONE_MOVE), 1);
    // The record is written when the exchange starts: kStart with stones 0 and 4 exchanged gives
    // slots 0 and 8 for them.
    EXPECT_EQ(Rec().genPurpose, (std::vector<int>{0, 2, 1, 5, 8, 3, 7, 6, 4}));
    // While they slide the close-up takes no clicks and both stay selected.
    EXPECT_FALSE(GraveEnabled());
    EXPECT_EQ(level->Stone(0).mark, cMosaicStone::SELECTED);
    EXPECT_EQ(level->Stone(4).mark, cMosaicStone::SELECTED);
    const int moved = Count(EV_STONE_MOVED);
    // A click during the slide leaves stone 1 idle.
    ASSERT_TRUE(Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 1));
    EXPECT_EQ(level->Stone(1).mark, cMosaicStone::IDLE);

    // The slide ends within 200 frames with exactly one end event.
    ASSERT_TRUE(WaitForEvent(EV_STONE_MOVED, 200));
    EXPECT_EQ(Count(EV_STONE_MOVED), moved + 1);
    // The pointer off the grid, so that no stone is hovered.
    PointAtWorld(D3DXVECTOR2(-0.09f, 0.23f));
    Frames(2);
    EXPECT_TRUE(GraveEnabled());
    EXPECT_TRUE(OnSlot(0, 0));
    EXPECT_TRUE(OnSlot(4, 8));
    // After the slide every stone is idle and untinted (red channel back at 1).
    for (int k = 0; k < G3::STONES; ++k) {
        EXPECT_EQ(level->Stone(k).mark, cMosaicStone::IDLE) << k;
        EXPECT_FLOAT_EQ(StonePart(k)->GetColor().x, 1.0f) << k;
    }
    // Not home, so no solved bit and no solved event.
    EXPECT_EQ(Rec().sprogress & G3::FLAG_STONES, 0);
    EXPECT_EQ(Count(EV_MOSAIC_SOLVED), 0);
    // The next visit finds them where they went.
    ASSERT_TRUE(EnterLevel());
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 1, 5, 8, 3, 7, 6, 4}));
}

// Stone 3 selected, the close-up shut and opened again.
TEST_F(Chapter4Game3Test, ASelectedStoneClickedAgainIsOnlyHoveredAndStaysSelectedAcrossAClosedCloseUp) {
    ASSERT_TRUE(EnterWith(kObjects));
    OpenGrave();
    ASSERT_TRUE(Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 3));
    ASSERT_EQ(level->Stone(3).mark, cMosaicStone::SELECTED);
    // A selected stone is tinted; its green channel drops to 230/255.
    EXPECT_NEAR(StonePart(3)->GetColor().y, 230.0f / 255.0f, 1e-3f);
    CloseGrave();
    OpenGrave();
    EXPECT_EQ(level->Stone(3).mark, cMosaicStone::SELECTED);
    EXPECT_NEAR(StonePart(3)->GetColor().y, 230.0f / 255.0f, 1e-3f);
    // SelectedPair holds the first selected stone and -1 for an empty second place.
    EXPECT_EQ(level->SelectedPair(), (std::array<int, 2>{3, -1}));

    // Clicking the selected stone again clears the selection instead of starting an exchange.
    ASSERT_TRUE(Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 3));
    EXPECT_NE(level->Stone(3).mark, cMosaicStone::SELECTED);
    EXPECT_EQ(level->SelectedPair(), (std::array<int, 2>{-1, -1}));
    // Thirty frames show that no exchange starts and the record stays empty.
    Frames(30);
    EXPECT_EQ(Count(EV_STONE_SWAP), 0);
    EXPECT_EQ(Slots(), kStart);
    EXPECT_TRUE(Rec().genPurpose.empty());
}

// The hovered stone's red channel drops to 128/255 while its neighbour keeps 1.
TEST_F(Chapter4Game3Test, AHoverTintsAStoneOnlyWhileThePointerRestsOnIt) {
    ASSERT_TRUE(EnterWith(kObjects));
    OpenGrave();
    ASSERT_TRUE(Hover(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 5));
    EXPECT_NEAR(StonePart(5)->GetColor().x, 128.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(StonePart(6)->GetColor().x, 1.0f, 1e-3f);
    // Away from the grid, on the gravestone's corner.
    PointAtWorld(D3DXVECTOR2(-0.09f, 0.23f));
    Frames(3);
    // With the pointer off the grid the tint is gone and the stone idle.
    EXPECT_NEAR(StonePart(5)->GetColor().x, 1.0f, 1e-3f);
    EXPECT_EQ(level->Stone(5).mark, cMosaicStone::IDLE);
}

TEST_F(Chapter4Game3Test, FiveExchangesBringTheStonesHomeThenTheyVanishAndTheJollyRogerCanBeFound) {
    // The jolly roger is hidden and unclickable behind the stones.
    ASSERT_TRUE(EnterWith(kObjects));
    OpenGrave();
    EXPECT_FALSE(InGrave(G3::JOLLY_ROGER)->IsEnabled());
    EXPECT_FLOAT_EQ(InGrave(G3::JOLLY_ROGER)->GetFinalAlpha(), 0.0f);
    int exchanges = 0;
    // From kStart the greedy solve takes exactly five exchanges.
    ASSERT_TRUE(SolveStones(&exchanges));
    EXPECT_EQ(exchanges, 5);
    EXPECT_EQ(Rec().genPurpose, kHome);
    EXPECT_EQ(Rec().sprogress, kSolved);
    ASSERT_EQ(Count(EV_MOSAIC_SOLVED), 1);
    EXPECT_EQ(Plays(SOUND_STONE_MOVE), 5);
    EXPECT_EQ(Plays(SOUND_MOSAIC_DONE), 1);
    // While the stones fade, the close-up and every stone are disabled.
    EXPECT_FALSE(GraveEnabled());
    for (int k = 0; k < G3::STONES; ++k) EXPECT_FALSE(StonePart(k)->IsEnabled()) << k;
    EXPECT_FALSE(InGrave(G3::JOLLY_ROGER)->IsEnabled());

    // The stones fade 0.3 s apart; the last is gone 3.15 s after the home arrangement.
    const int solvedAt = RecordedIndexOf(EV_MOSAIC_SOLVED);
    ASSERT_GE(solvedAt, 0);
    int frames = 0;
    // Steps up to 600 frames until the clear event, checking the jolly roger stays disabled on
    // every frame before it; each frame counts as 0.01 s below.
    while (Count(EV_MOSAIC_CLEARED) == 0 && frames < 600) {
        Frame();
        ++frames;
        if (Count(EV_MOSAIC_CLEARED) == 0) {
            EXPECT_FALSE(InGrave(G3::JOLLY_ROGER)->IsEnabled()) << frames;
        }
    }
    ASSERT_EQ(Count(EV_MOSAIC_CLEARED), 1);
    EXPECT_NEAR(frames * 0.01, 3.15, 0.06);
    std::vector<int> fades;
    // The fade events name stones 0 to 8 in that order.
    for (const RecordedEvent& e : g_recorded)
        if (e.id == EV_STONE_FADE) fades.push_back(e.param);
    EXPECT_EQ(fades, kHome);
    // After the clear the close-up opens again and the jolly roger is fully shown while every
    // stone is transparent.
    Frames(2);
    EXPECT_TRUE(GraveEnabled());
    EXPECT_TRUE(InGrave(G3::JOLLY_ROGER)->IsEnabled());
    EXPECT_FLOAT_EQ(InGrave(G3::JOLLY_ROGER)->GetFinalAlpha(), 1.0f);
    for (int k = 0; k < G3::STONES; ++k) EXPECT_FLOAT_EQ(StonePart(k)->GetFinalAlpha(), 0.0f) << k;

    // Where the stones were, a click reaches the jolly roger.
    ASSERT_TRUE(Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 4));
    ASSERT_EQ(Count(EV_OBJECT_FOUND), 1);
    EXPECT_EQ(g_recorded[static_cast<size_t>(RecordedIndexOf(EV_OBJECT_FOUND))].data, InGrave(G3::JOLLY_ROGER));
}

// Re-entered solved, the close-up shows only the jolly roger and posts no solved or fade events,
// even opened twice.
TEST_F(Chapter4Game3Test, OnceSolvedEveryOpeningShowsOnlyTheJollyRogerAndRunsNoHomeTest) {
    ASSERT_TRUE(EnterWith(kSolved, kHome));
    EXPECT_FALSE(InGrave(G3::JOLLY_ROGER)->IsEnabled());
    OpenGrave();
    OpenGrave();
    EXPECT_EQ(Count(EV_MOSAIC_SOLVED), 0);
    EXPECT_EQ(Count(EV_STONE_FADE), 0);
    EXPECT_TRUE(InGrave(G3::JOLLY_ROGER)->IsEnabled());
    EXPECT_FLOAT_EQ(InGrave(G3::JOLLY_ROGER)->GetFinalAlpha(), 1.0f);
    for (int k = 0; k < G3::STONES; ++k) {
        EXPECT_FALSE(StonePart(k)->IsEnabled()) << k;
        EXPECT_FLOAT_EQ(StonePart(k)->GetFinalAlpha(), 0.0f) << k;
    }
    // Hovering or clicking where a stone lies neither marks it nor clicks it; the click finds the
    // jolly roger.
    ASSERT_TRUE(Hover(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 2));
    EXPECT_EQ(level->Stone(2).mark, cMosaicStone::IDLE);
    ASSERT_TRUE(Click(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 2));
    EXPECT_EQ(Count(EV_STONE_CLICK), 0);
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 1);
    // Home slots opened without the solved bit: the test runs only when an exchange ends.
    ASSERT_TRUE(EnterWith(kObjects, kHome));
    OpenGrave();
    EXPECT_EQ(Count(EV_MOSAIC_SOLVED), 0);
    EXPECT_FALSE(InGrave(G3::JOLLY_ROGER)->IsEnabled());
}

// Each stray event is posted in an arranging close-up from kStart, followed by 120 frames.
TEST_F(Chapter4Game3Test, AStaleOrDoubledStoneEventChangesNothing) {
    const struct {
        const char* name;
        int id;
        int value;
    } cases[] = {
        {"swap without a pair", EV_STONE_SWAP, -1},
        {"end of no exchange", EV_STONE_MOVED, -1},
        {"a fade while arranging", EV_STONE_FADE, 0},
        {"solved away from home", EV_MOSAIC_SOLVED, -1},
        {"cleared while arranging", EV_MOSAIC_CLEARED, -1},
        {"fade out of range", EV_STONE_FADE, 40},
        {"hover without a stone", EV_STONE_HOVER, -1},
        {"click without a stone", EV_STONE_CLICK, -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kObjects));
        OpenGrave();
        g_eventQueue.PostEvent(c.id, nullptr, c.value);
        Frames(120);
        // The slots, the empty record, the open close-up, silence, a visible stone 0 and a hidden
        // jolly roger all show nothing happened.
        EXPECT_EQ(Slots(), kStart) << c.name;
        EXPECT_TRUE(Rec().genPurpose.empty()) << c.name;
        EXPECT_TRUE(GraveEnabled()) << c.name;
        EXPECT_EQ(Plays(SOUND_STONE_MOVE) + Plays(SOUND_MOSAIC_DONE), 0) << c.name;
        EXPECT_FLOAT_EQ(StonePart(0)->GetFinalAlpha(), 1.0f) << c.name;
        EXPECT_FALSE(InGrave(G3::JOLLY_ROGER)->IsEnabled()) << c.name;
    }
    // A doubled end of an exchange runs its home test once.
    ASSERT_TRUE(EnterWith(kObjects, {1, 0, 2, 3, 4, 5, 6, 7, 8}));
    OpenGrave();
    const int solved = Count(EV_MOSAIC_SOLVED);
    const int fades = Count(EV_STONE_FADE);
    // The exchange brings the stones home: one solved event and the first fade.
    ASSERT_TRUE(Exchange(0, 1));
    ASSERT_EQ(Count(EV_MOSAIC_SOLVED), solved + 1);
    ASSERT_EQ(Count(EV_STONE_FADE), fades + 1);
    // A repeated end and solved event add no fade and no second completion sound, and the close-up
    // stays disabled.
    g_eventQueue.PostEvent(EV_STONE_MOVED, nullptr, -1);
    g_eventQueue.PostEvent(EV_MOSAIC_SOLVED, nullptr, -1);
    Frames(2);
    EXPECT_EQ(Count(EV_STONE_FADE), fades + 1);
    EXPECT_EQ(Plays(SOUND_MOSAIC_DONE), 1);
    EXPECT_FALSE(GraveEnabled());
}

// ---------------------------------------------------------------------------------------------
// What the level leaves

enum class eVisit { FISH, LIST, EXCHANGING, REVEALING };

// One visit state for the leave suite, with a name for the case.
struct LeaveCase {
    const char* name;
    eVisit visit;
};

// The four visit states, one per parameterised run.
const LeaveCase kLeaveCases[] = {{"Fish", eVisit::FISH},
                                 {"List", eVisit::LIST},
                                 {"Exchanging", eVisit::EXCHANGING},
                                 {"Revealing", eVisit::REVEALING}};

// Runs the shared leave-suite checks on cChapter4Game3, preparing the record and starting the
// level's work for each visit state.
class Chapter4Game3LeavesNothing : public cSceneLeaveSuite<LeaveCase, G3> {
protected:
    // Texts and current chapter must be in place before the suite builds the scene.
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .itemNames = kItemNames}));
        profile->currentChapter = C;
    }

    eVisit Visit() const { return Param().visit; }
    // The record of this stage in the current profile.
    cGameProgress& Rec() { return Record(C, CHAPTER4_GAME3_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER4_GAME3); }
    // FISH keeps a fresh record; the other visits start with the list out, and REVEALING also
    // starts one exchange from home.
    void Prepare() {
        if (Visit() != eVisit::FISH) Rec().sprogress = kObjects;
        // One exchange from home.
        if (Visit() == eVisit::REVEALING) Rec().genPurpose = {1, 0, 2, 3, 4, 5, 6, 7, 8};
    }
    // A find on its way to the panel; not the flag, whose find waits for its parts.
    int StartFind() {
        // Any object can be picked except the jolly roger's pieces.
        return cSceneLeaveTest::StartFind(scene->GetManager(),
                                          [](const cHiddenObject& o) { return o.GetParentId() == G3::JOLLY_ROGER; });
    }
    void StartChains() {
        // The HUD's list rows have come in (their fade-ins are the HUD's, not the level's).
        if (Visit() != eVisit::FISH) Frames(250);
        switch (Visit()) {
        case eVisit::FISH:
        case eVisit::LIST: ASSERT_GE(StartFind(), 0); break;
        case eVisit::EXCHANGING:
        case eVisit::REVEALING:
            // Opens the close-up with no source and clicks stones 0 and 1 by posting click events
            // straight to the level.
            gui->ShowMenu(MENU_GRAVE_CLOSEUP, false, false);
            g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, nullptr, MENU_GRAVE_CLOSEUP);
            g_eventQueue.PostEvent(EV_STONE_CLICK, Component(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 0), -1);
            g_eventQueue.PostEvent(EV_STONE_CLICK, Component(MENU_GRAVE_CLOSEUP, G3::FIRST_STONE + 1), -1);
            // EXCHANGING stops five frames into the slide, with the exchange unfinished.
            if (Visit() == eVisit::EXCHANGING) {
                Frames(5);
                break;
            }
            // The stones start to fade; most of their delayed fades are still waiting.
            ASSERT_TRUE(WaitForEvent(EV_MOSAIC_SOLVED, 200));
            Frames(40);
            break;
        }
    }
};

// Unregistering a level that was never entered must not fail.
TEST_P(Chapter4Game3LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter4Game3LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    // The probe and the menu count are taken before entry so the leave check can compare against
    // them.
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // Checks the level's kit, the menu count, its two menus and its listed sounds after it goes.
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G3::Desc().sounds);
}

// Entered again, a visit restores what the record holds.
TEST_P(Chapter4Game3LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterLevel());
    if (Visit() == eVisit::EXCHANGING || Visit() == eVisit::REVEALING) {
        ASSERT_NO_FATAL_FAILURE(StartChains());
        // The slots saved when the exchange started; re-entry puts each stone there, idle.
        const std::vector<int> saved = Rec().genPurpose;
        ASSERT_TRUE(EnterLevel());
        for (int k = 0; k < G3::STONES; ++k) {
            EXPECT_EQ(scene->Stone(k).slot, saved[static_cast<size_t>(k)]) << k;
            EXPECT_EQ(scene->Stone(k).mark, cMosaicStone::IDLE) << k;
        }
        // Only the revealing visit reached home, so only it keeps the stones bit.
        EXPECT_EQ((Rec().sprogress & G3::FLAG_STONES) != 0, Visit() == eVisit::REVEALING);
        return;
    }
    // The other visits wait for a find to land, then expect the object off the list and hidden.
    const int id = StartFind();
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_FALSE(Component(MENU_CHAPTER4_GAME3, id)->IsVisible());
}

// Hostile record with the visit's bits kept and the sign bit set on top of them.
TEST_P(Chapter4Game3LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    MakeHostile(Rec());
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER4_GAME3));
    // Whatever the record holds, each stone's slot stays within 0..8.
    for (int k = 0; k < G3::STONES; ++k) {
        const int slot = scene->Stone(k).slot;
        EXPECT_TRUE(slot >= 0 && slot < G3::STONES) << k;
    }
    // After 300 frames each object is checked once against its component, then a switch-style
    // leave removes the scene menu.
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER4_GAME3), nullptr);
}

// Runs the suite once for each of the four visit states.
TW_LEAVE_SUITE(NineStones, Chapter4Game3LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

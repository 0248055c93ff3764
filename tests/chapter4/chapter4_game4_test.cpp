// The caged monkey: fourteen keys counted, then a list of ten that always holds the monkey and one of
// seven; the door cut open with the sickle before the monkey can be found; the chain that lifts the
// cage and lets it fall back; the sickle that a drag from the chain does not pick up; the door's tip;
// the four pairs of blinking eyes; the exits; and, as for every scene, what is left after it goes and
// what entering again restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game4.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/UnitTextWriter.h"

// Hold writes the held item both here and into the profile, and TearDown clears both, so no test
// leaves an item at the cursor for the next one.
extern cInventoryObject* g_itemAtCursor;

namespace {

using namespace twtest;
using G4 = cChapter4Game4;

// The chapter index used for the profile's current chapter, for records and for completion checks.
constexpr int C = CHAPTER4_INDEX;
// The stage bit that is set once the last key's flight ends; before that, sprogress stays 0 (the
// test after the thirteenth key checks this).
constexpr int kKeysDone = G4::FLAG_KEYS_DONE;
// A cut door always comes after the keys, so the door-open state carries both bits; the sickle on
// the cage turns kKeysDone into this value.
constexpr int kDoorOpen = G4::FLAG_KEYS_DONE | G4::FLAG_DOOR_CUT;
// The fourteen key ids. The first test compares them with IdsToFind() after sorting, so their
// order here does not matter. 308 and 309 are the key drawn twice, the second time mirrored.
constexpr int kKeys[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313};
// The menus the level owns, handed to the leave check so it knows which menus may go away with the
// scene.
constexpr int kMenus[] = {MENU_CHAPTER4_GAME4};
// Written into the task texts under the tag below; the first visit expects this exact text in its
// single task-text request.
const wchar_t kKeysText[] = L"Find the fourteen keys";
// The door's tip text; the door test compares each shown tip with it.
const wchar_t kDoorText[] = L"The door is tied shut.";
const wchar_t kSickleIcon[] = L"data/chapter4/game4/SICKLE.png";  // the level compares without case

// Tag to text pairs, written by WriteTexts in SetUp and again in the leave suite's BeforeScene, so
// the level finds its texts under these tags.
const std::vector<twtools::KeyValue> kTaskTexts{{L"ch3game3task0", kKeysText}};
const std::vector<twtools::KeyValue> kDialogs{{L"stage33dialog0", kDoorText}};
// Names for a few list objects, so rows built for them have text.
const std::vector<twtools::KeyValue> kItemNames{{L"umonkey", L"Monkey"}, {L"ldrop", L"Drop"}, {L"rat", L"Rat"},
                                                {L"egg", L"Egg"}, {L"cpile", L"Coins"}};

// A point of the chain's handle on screen, at rest and with the cage lifted to its limit.
const D3DXVECTOR2 kOnHandle(-0.345f, 0.3f);
// A point away from the handle; moving the pointer here during a pull must end the pull and start
// the fall.
const D3DXVECTOR2 kOffHandle(-0.1f, 0.3f);
// A point on the sickle, used by the press, release and tap cases that should pick it up.
const D3DXVECTOR2 kOnSickle(0.547f, -0.167f);

// The fixture builds a fresh level per test, gives it the texts it reads, and wraps the chain, the
// door and the held item in helpers that post the same events the GUI and HUD would.
class Chapter4Game4Test : public cChapterObjectSceneTest {
protected:
    // Passes the chapter, the level's menu, its game index and the click event that the base
    // suite's click and find helpers post.
    Chapter4Game4Test() : cChapterObjectSceneTest(C, MENU_CHAPTER4_GAME4, CHAPTER4_GAME4_INDEX, EV_OBJECT_CLICKED) {}

    // The harness comes up first, then the texts and the profile's chapter, then the two inventory
    // items; the level is created last, so every test starts with one that has not yet been
    // entered.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = C;
        // Id 669 is the sickle's inventory id; the setup table removes it from the inventory by
        // this id after each case that owns it.
        sickle.Init(669, D3DXVECTOR2(0.1f, 0.2f), 1, kSickleIcon, L"ssickle", 3, -1, D3DXVECTOR2(0.1f, 0.1f));
        // An item that is not the sickle, so the cage can be shown to reject the wrong tool.
        pot.Init(36, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter3/game1/jaru.png", L"pot", 0, -1,
                 D3DXVECTOR2(0.1f, 0.1f));
        level = std::make_unique<G4>();
    }
    // The held item is cleared and the scene left while the level still exists; only then is the
    // level destroyed and the harness torn down.
    void TearDown() override {
        if (profile) profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        cSceneHarness::Leave();
        level.reset();
        cSceneHarness::TearDown();
    }

    // The base suite's find and list helpers (IdsToFind, FindMany, FindAll and the like) reach the
    // level's objects through this.
    cHiddenObjectManager& Manager() override { return level->GetManager(); }
    ::testing::AssertionResult EnterLevel() { return Enter(*level, CART_CHAPTER4_GAME4); }
    // A fresh record with these bits (the selection empty), then the level.
    ::testing::AssertionResult EnterWith(int sprogress) {
        // Resetting the whole record drops saved lists, the completed flag and earlier bits, so a
        // loop's cases cannot leak into each other.
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        return EnterLevel();
    }
    // The profile's held item and the cursor global are set together, as the HUD would do when an
    // item is picked up.
    void Hold(cInventoryObject* item) {
        profile->heldItem = item;
        g_itemAtCursor = item;
    }
    // A missing part gives -1, so an alpha check fails instead of dereferencing null.
    float Alpha(int id) const { return Part(id) ? Part(id)->GetAlpha() : -1.0f; }
    // Counts the spy's sound-effect plays for that one sound over the whole test.
    int Plays(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
    bool IsGameCompleted() const { return profile->IsGameCompleted(C, CHAPTER4_GAME4_INDEX); }
    // Runs a hundred frames per second of wait, plus one; for example, Wait(0.5f) runs 51 frames.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 100.0f) + 1); }

    // The left button as the window gets it, where the pointer is put on a world point.
    POINT PixelOf(const D3DXVECTOR2& world) const {
        // Converts the world point to a pixel and rounds each axis to the nearest whole pixel for
        // the message's coordinates.
        const D3DXVECTOR2 p = WorldToPixel(world.x, world.y);
        return POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
    }
    // The pointer is placed first so the engine's own pointer and the posted button message agree;
    // two frames let the window pump and the GUI handle the press.
    void PressAt(const D3DXVECTOR2& world) {
        PointAtWorld(world);
        const POINT p = PixelOf(world);
        // Posting to the window sends the press through the real message path instead of the event
        // queue, which is what the drag and tap cases depend on.
        PostMessageW(m_screen.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        Frames(2);
    }
    void ReleaseAt(const D3DXVECTOR2& world) {
        PointAtWorld(world);
        const POINT p = PixelOf(world);
        // The release carries no button flags, as a real button-up does.
        PostMessageW(m_screen.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        Frames(2);
    }
    // The chain pressed with the pointer resting on its handle (the GUI's press as a post).
    void PressChain() {
        // The pointer must rest on the handle: leaving the handle lets the chain go, so without
        // this the pull would end on the next frame.
        PointAtWorld(kOnHandle);
        // Posts the GUI's press directly, with the handle component as data, bypassing
        // hit-testing.
        g_eventQueue.PostEvent(EV_CAGE_CHAIN_PRESS, Part(G4::CHAIN_HANDLE), -1);
    }
    // The pointer is not moved, so it stays wherever PressChain put it.
    void ReleaseChain() { g_eventQueue.PostEvent(EV_CAGE_CHAIN_RELEASE, Part(G4::CHAIN_HANDLE), -1); }
    // The door cut as the HUD lets the held sickle be used on the cage.
    void CutTheDoor() {
        // The sickle is held only around this one post, so later clicks in the same test carry no
        // item.
        Hold(&sickle);
        g_eventQueue.PostEvent(EV_CAGE_CLICK, Part(G4::CAGE), -1);
        Hold(nullptr);
    }
    // Compares only the vertical offset, to within 1e-6; a missing part counts as a mismatch.
    bool OffsetIs(int id, float y) const { return Part(id) && std::fabs(Part(id)->GetOffset().y - y) < 1e-6f; }

    // Owned by the fixture for the whole test; one case adds it to the inventory and removes it
    // again by id.
    cInventoryObject sickle;
    cInventoryObject pot;
    // Reset in TearDown after the scene has been left.
    std::unique_ptr<G4> level;
};

// ---------------------------------------------------------------------------------------------
// The keys

TEST_F(Chapter4Game4Test, AFirstVisitAnnouncesTheLevelAndCountsFourteenKeysWithTheCageShut) {
    ASSERT_TRUE(EnterLevel());
    // The order matters: the HUD and back button are set up before the stage-start, and the task
    // text and counter come after the level is shown.
    ExpectInOrder({{EV_INVENTORY_OVERLAY_NEXT, ANY, -1},
                   {EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER4_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, CHAPTER4_GAME4_INDEX},
                   {EV_CAGE_EYES_A_FIRST},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // During the key stage, exactly the fourteen keys are to be found.
    EXPECT_EQ(IdsToFind(), Sorted(kKeys));
    for (int id : kKeys) EXPECT_EQ(Manager().Find(id)->GetGroup(), G4::GROUP_KEYS) << id;
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kKeysText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at the full count of 14; after thirteen finds it reads "1".
    EXPECT_EQ(std::wstring(counters[0].request.text), L"14");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.175f);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0], 300105);
    EXPECT_EQ(music->tracks[1], 300104);
    EXPECT_EQ(music->tracks[2], -1);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER4_AMBIENCE10);
    // Every emitter in the range runs from the first visit on.
    for (int id = G4::EMITTER_FIRST; id <= G4::EMITTER_LAST; ++id) EXPECT_TRUE(Running(id)) << id;
    // None of the chain, the door, the sickle or the monkey can be used until the keys are done.
    for (int id : {G4::CHAIN_HANDLE, G4::DOOR, G4::SICKLE, G4::MONKEY}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FLOAT_EQ(Alpha(G4::DOOR_CLOSED), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(G4::DOOR_OPEN), 0.0f);
    // The key drawn twice lies mirrored the second time.
    ASSERT_NE(Part(308)->GetCornerUV(0), Part(308)->GetCornerUV(2));
    EXPECT_EQ(Part(309)->GetCornerUV(0), Part(308)->GetCornerUV(2));
    EXPECT_EQ(Part(309)->GetCornerUV(2), Part(308)->GetCornerUV(0));
    // Listed objects lie in the scene, but a click on one finds nothing yet.
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME4, 202));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
}

TEST_F(Chapter4Game4Test, TheLastKeysArrivalOpensTheListOfTenWithTheMonkeyAndTheChainAndSickleToHand) {
    ASSERT_TRUE(EnterLevel());
    // Thirteen of the fourteen keys found; the stage bit must still be clear.
    ASSERT_TRUE(FindMany(13));
    EXPECT_EQ(Rec().sprogress, 0);
    EXPECT_EQ(TaskRequests(EV_TASK_COUNTER).back().request.text, std::wstring(L"1"));
    const int found = Count(EV_OBJECT_FOUND);
    // The last key is clicked by hand so the test can look at the moment before its flight ends.
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Manager().GetToFind(0)->GetComponent(), -1);
    Frames(2);
    ASSERT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    // The stage waits for the flight.
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);
    EXPECT_FALSE(TaskRequests(EV_TASK_COUNTER).back().request.show);
    // Waits up to 400 frames for the flight to end, then three more frames for the list to be
    // built.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);

    EXPECT_EQ(Rec().sprogress, kKeysDone);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
    const std::vector<int> ids = IdsToFind();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_TRUE(Has(ids, G4::MONKEY));
    // Each of the ten belongs to the named group, and none of them is a key.
    for (int id : ids) EXPECT_EQ(Manager().Find(id)->GetGroup(), G4::GROUP_NAMED) << id;
    for (int id : kKeys) {
        EXPECT_FALSE(Shown(id)) << id;
        EXPECT_FALSE(Enabled(id)) << id;
    }
    for (int id : {G4::CHAIN_HANDLE, G4::DOOR, G4::SICKLE}) EXPECT_TRUE(Enabled(id)) << id;
    // The monkey is on the list but stays disabled while the door is shut; its eyes are shown.
    EXPECT_FALSE(Enabled(G4::MONKEY));
    EXPECT_TRUE(Shown(G4::MONKEY_EYES));
    // Nothing of the new list is saved until its first find.
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_TRUE(Rec().originalActiveItems.empty());
}

TEST_F(Chapter4Game4Test, EveryListHoldsTheMonkeyAndOneOfTheSevenAndAllSevenTurnUp) {
    std::vector<int> seen;
    // Forty seeds give forty draws; each must hold the monkey and at least one of the drawn set.
    for (unsigned s = 1; s <= 40; ++s) {
        // Seeding before each entry gives each entry a different rand sequence for its draw.
        srand(s);
        ASSERT_TRUE(EnterWith(kKeysDone));
        const std::vector<int> ids = IdsToFind();
        ASSERT_EQ(ids.size(), 10u) << "seed " << s;
        EXPECT_TRUE(Has(ids, G4::MONKEY)) << "seed " << s;
        int drawn = 0;
        for (int id : G4::DRAWN)
            if (Has(ids, id)) {
                ++drawn;
                if (!Has(seen, id)) seen.push_back(id);
            }
        EXPECT_GE(drawn, 1) << "seed " << s;
    }
    // Across all forty draws, every member of the drawn set turned up at least once.
    EXPECT_EQ(seen.size(), std::size(G4::DRAWN));
}

TEST_F(Chapter4Game4Test, LeavingTheListBeforeAnyFindDrawsANewOneAndAFindKeepsTheRestHidden) {
    ASSERT_TRUE(EnterLevel());
    // Finding every key leaves the record at kKeysDone with empty saved lists.
    ASSERT_TRUE(FindAll());
    ASSERT_EQ(Rec().sprogress, kKeysDone);
    // The empty lists were saved when the keys were done: the next entry draws afresh, and saves
    // nothing before its first find.
    EXPECT_TRUE(Rec().originalActiveItems.empty());
    // A fixed seed makes this entry's draw the same on every run.
    srand(77);
    ASSERT_TRUE(EnterLevel());
    EXPECT_EQ(IdsToFind().size(), 10u);
    EXPECT_TRUE(Has(IdsToFind(), G4::MONKEY));
    EXPECT_TRUE(Rec().originalActiveItems.empty());
    for (int id : kKeys) EXPECT_FALSE(Shown(id)) << id;

    // An object of one piece: the drop, the rat and the egg have two.
    cHiddenObject* next = nullptr;
    // Takes the last one-piece object on the list that is not the monkey, so one click finds it
    // whole.
    for (cHiddenObject* o : Manager().GetToFindList())
        if (!Has({G4::MONKEY, 204, 205, 223, 224, 227, 228}, o->GetId())) next = o;
    ASSERT_NE(next, nullptr);
    const int id = next->GetId();
    std::vector<int> expected = IdsToFind();
    ASSERT_TRUE(FindObject(next));
    // The find marks its row with a check on the panel.
    EXPECT_GT(Count(EV_TASK_LIST_CHECK), 0);
    ASSERT_TRUE(EnterLevel());
    // The found id is removed and the rest keep their order, so re-entry must restore the saved
    // list exactly as it was, minus the find.
    expected.erase(std::find(expected.begin(), expected.end(), id));
    EXPECT_EQ(IdsToFind(), expected);
    EXPECT_FALSE(Shown(id));
    EXPECT_FALSE(Enabled(id));
}

// ---------------------------------------------------------------------------------------------
// The door, the sickle and the monkey

TEST_F(Chapter4Game4Test, TheCageAndTheSickleAreSetUpFromTheRecordAndTheInventory) {
    const struct {
        const char* name;
        int sprogress;
        bool completed;
        bool sickleOwned;
        bool doorOpen;
        bool sickleThere;
    } cases[] = {
        {"door shut", kKeysDone, false, false, false, true},
        {"door shut, sickle taken", kKeysDone, false, true, false, false},
        {"door cut", kDoorOpen, false, true, true, false},
        {"completed, played again", kDoorOpen, true, false, true, false},
    };
    for (const auto& c : cases) {
        Rec() = cGameProgress();
        Rec().sprogress = c.sprogress;
        Rec().completed = c.completed;
        // An owned sickle keeps the scene's sickle hidden and disabled even though the door is
        // still shut.
        if (c.sickleOwned) profile->AddInventoryItem(&sickle, true);
        ASSERT_TRUE(EnterLevel()) << c.name;
        EXPECT_EQ(IdsToFind().size(), 10u) << c.name;
        EXPECT_TRUE(Manager().IsToFind(G4::MONKEY)) << c.name;
        EXPECT_EQ(Enabled(G4::DOOR), !c.doorOpen) << c.name;
        EXPECT_FLOAT_EQ(Alpha(G4::DOOR_CLOSED), c.doorOpen ? 0.0f : 1.0f) << c.name;
        EXPECT_FLOAT_EQ(Alpha(G4::DOOR_OPEN), c.doorOpen ? 1.0f : 0.0f) << c.name;
        EXPECT_EQ(Enabled(G4::MONKEY), c.doorOpen) << c.name;
        EXPECT_EQ(Shown(G4::SICKLE), c.sickleThere) << c.name;
        EXPECT_EQ(Enabled(G4::SICKLE), c.sickleThere) << c.name;
        EXPECT_TRUE(Enabled(G4::CHAIN_HANDLE)) << c.name;
        // Removed by its id so the next case starts with an empty inventory.
        if (c.sickleOwned) profile->RemoveInventoryItem(669);
    }
}

TEST_F(Chapter4Game4Test, OnlyTheSickleOnTheCageCutsTheDoorAndOpensTheMonkeyToItsFind) {
    ASSERT_TRUE(EnterWith(kKeysDone));
    // Shut, a click on the monkey above the door finds nothing, and one on the door shows its tip.
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME4, G4::MONKEY));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_TRUE(Tips().empty());
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME4, G4::DOOR));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(Tips().size(), 1u);
    // Closes the hint menu that the door click opened, so it is not left over for the cases below.
    gui->HideMenu(MENU_BLOCK_HINT);

    // Run in order, so counts below are cumulative: only the last case, the sickle, cuts, and the
    // earlier two must leave the door shut.
    const struct {
        const char* name;
        cInventoryObject* held;
        int resets;
        bool cuts;
    } cases[] = {{"nothing held", nullptr, 0, false}, {"the pot", &pot, 1, false}, {"the sickle", &sickle, 1, true}};
    for (const auto& c : cases) {
        // An empty hand does not reset the click rate; any held item does, whether or not it cuts.
        const int resets = Count(EV_CLICK_RATE_RESET);
        Hold(c.held);
        g_eventQueue.PostEvent(EV_CAGE_CLICK, Part(G4::CAGE), -1);
        Hold(nullptr);
        EXPECT_EQ(Count(EV_CLICK_RATE_RESET), resets + c.resets) << c.name;
        EXPECT_EQ(Count(EV_ITEM_USED), c.cuts ? 1 : 0) << c.name;
        EXPECT_EQ(Plays(SOUND_CAGE_CUT), c.cuts ? 1 : 0) << c.name;
        EXPECT_EQ(Rec().sprogress, c.cuts ? kDoorOpen : kKeysDone) << c.name;
        EXPECT_EQ(Enabled(G4::MONKEY), c.cuts) << c.name;
        EXPECT_EQ(Enabled(G4::DOOR), !c.cuts) << c.name;
    }
    // Waits 1.1 seconds for the closed door image to fade out and the open one to fade in.
    Wait(1.1f);
    EXPECT_FLOAT_EQ(Alpha(G4::DOOR_CLOSED), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(G4::DOOR_OPEN), 1.0f);

    // Open, the monkey is found with its own sound, and its eyes go.
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME4, G4::MONKEY));
    // The monkey's own sound is queued before the found event, which carries the monkey's part.
    ExpectInOrder({{EV_NEXT_FOUND_SOUND, ANY, SOUND_MONKEY}, {EV_OBJECT_FOUND, Part(G4::MONKEY), 1}});
    EXPECT_FALSE(Manager().IsToFind(G4::MONKEY));
    EXPECT_FALSE(Shown(G4::MONKEY_EYES));
    EXPECT_TRUE(Tips().empty()) << "the cut door shows no tip";
    // Entered again, the found monkey stays away with its eyes.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Manager().IsToFind(G4::MONKEY));
    EXPECT_FALSE(Shown(G4::MONKEY));
    EXPECT_FALSE(Shown(G4::MONKEY_EYES));
    EXPECT_FALSE(Enabled(G4::DOOR));
}

TEST_F(Chapter4Game4Test, TheDoorAsksForTheSickleWithItsTipUnlessTheCageIsFallingOrTheDoorIsCut) {
    // A shut door shows its tip and the block hint; a falling cage still shows the block hint but
    // no tip; a cut door shows neither.
    const struct {
        const char* name;
        int sprogress;
        bool dropping;
        bool tip;
        bool block;
    } cases[] = {
        {"shut", kKeysDone, false, true, true},
        {"shut, cage falling", kKeysDone, true, false, true},
        {"cut", kDoorOpen, false, false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        if (c.dropping) {
            // Half a second of pull, then a release, so the cage is falling when the door is
            // hovered and clicked.
            PressChain();
            Wait(0.5f);
            ReleaseChain();
            ASSERT_TRUE(level->IsDropping()) << c.name;
        }
        // Cleared first, so the check on the block hint sees only this case's click.
        gui->HideMenu(MENU_BLOCK_HINT);
        const size_t tips = Tips().size();
        const int hovers = Count(EV_LOCATION_HOVER);
        g_eventQueue.PostEvent(EV_CAGE_DOOR_HOVER, Part(G4::DOOR), -1);
        // The hover posts a location hover only in the cases that also show the tip.
        EXPECT_EQ(Count(EV_LOCATION_HOVER), hovers + (c.tip ? 1 : 0)) << c.name;
        g_eventQueue.PostEvent(EV_CAGE_DOOR_CLICK, Part(G4::DOOR), -1);
        EXPECT_EQ(gui->IsMenuShown(MENU_BLOCK_HINT), c.block) << c.name;
        ASSERT_EQ(Tips().size(), tips + (c.tip ? 1 : 0)) << c.name;
        if (c.tip) {
            const RecordedTip tip = Tips().back();
            EXPECT_EQ(tip.text, kDoorText);
            EXPECT_EQ(tip.info.height, 125);
            EXPECT_EQ(tip.info.ornamentLayout, 2);
            EXPECT_FALSE(tip.info.atCursor);
        }
    }
}

// A tap's press and release reach the window within one frame, which then reports the release alone.
TEST_F(Chapter4Game4Test, APressAndReleaseOnTheSickleTakesItButADragFromTheChainDoesNot) {
    // A press and release both on the sickle takes it; a drag that starts on the chain handle does
    // not, even though the release is on the sickle.
    const struct {
        const char* name;
        D3DXVECTOR2 press;
        bool chainFirst;
        bool tap;
        bool takes;
    } cases[] = {
        {"on the sickle", kOnSickle, false, false, true},
        {"from the chain", kOnHandle, false, false, false},
        {"a tap on the sickle", kOnSickle, false, true, true},
        {"a tap on the sickle after the chain was let go", kOnSickle, true, true, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kKeysDone));
        Frames(250);  // the list's rows in
        // A full press and release on the handle through the window, so the tap that follows comes
        // after a real chain press.
        if (c.chainFirst) {
            const int pulls = Count(EV_CAGE_CHAIN_PRESS);
            PressAt(kOnHandle);
            ReleaseAt(kOnHandle);
            EXPECT_EQ(Count(EV_CAGE_CHAIN_PRESS), pulls + 1) << c.name;
            Frames(120);  // the cage back at rest
        }
        const int takes = Count(EV_PICK_UP_ITEM);
        // Remembers where the record stood, so the pick-up found below belongs to this case.
        const int from = static_cast<int>(g_recorded.size());
        if (c.tap) {
            // The pointer settles on the sickle for a frame; then both messages are posted before
            // the next frame, so the window sees them together.
            PointAtWorld(kOnSickle);
            Frames(1);
            const POINT p = PixelOf(kOnSickle);
            PostMessageW(m_screen.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            PostMessageW(m_screen.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
            Frames(2);
        } else {
            PressAt(c.press);
            ReleaseAt(kOnSickle);
        }
        EXPECT_EQ(Count(EV_PICK_UP_ITEM), takes + (c.takes ? 1 : 0)) << c.name;
        if (c.takes) {
            const int taken = RecordedIndexOf(EV_PICK_UP_ITEM, from);
            EXPECT_GE(taken, 0) << c.name;
            if (taken >= 0) {
                EXPECT_EQ(g_recorded[static_cast<size_t>(taken)].data, Part(G4::SICKLE)) << c.name;
            }
        }
        // Taking the sickle is never a find.
        EXPECT_EQ(Count(EV_OBJECT_FOUND), 0) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// The chain

TEST(Chapter4Game4Chain, ThePullRampsUpAndSlowsNearTheLimitAndTheFallEasesFromTheTopAndLandsSoftly) {
    // PullSpeed(t, room) is checked against a table. Starting from 0, it reaches a quarter of 0.06
    // at t=0.1 and the full 0.06 at t=0.3. Near the limit it is slower: 0.6 of full speed with
    // 0.05 of room left, and 0.35 of full speed at the limit itself.
    const struct {
        const char* name;
        float t, room, speed;
    } pulls[] = {
        {"start", 0.0f, 0.3f, 0.0f},
        {"ramp", 0.1f, 0.3f, 0.06f * 0.25f},
        {"full", 0.3f, 0.3f, 0.06f},
        {"just short", 1.0f, 0.08f, 0.06f * std::min(1.0f, 0.64f + 0.35f)},
        {"near", 1.0f, 0.05f, 0.06f * 0.6f},
        {"at the limit", 1.0f, 0.0f, 0.06f * 0.35f},
    };
    for (const auto& c : pulls) EXPECT_NEAR(G4::PullSpeed(c.t, c.room), c.speed, 1e-6f) << c.name;
    // DropSpeed(t, fromTop, 1.0f, height) is checked against a table. Released below the top, the
    // cage falls at 0.2 at once. From the top, it starts at 0 and reaches 0.2 at t=1. Close to the
    // ground, it slows to 0.2 times 0.05.
    const struct {
        const char* name;
        float t;
        bool fromTop;
        float height, speed;
    } drops[] = {
        {"released below the top", 0.0f, false, 0.2f, 0.2f},
        {"from the top, at once", 0.0f, true, 0.3f, 0.0f},
        {"from the top, half way", 0.5f, true, 0.3f, std::pow(0.1f, 1.2f)},
        {"from the top, eased", 1.0f, true, 0.3f, 0.2f},
        {"near the rest", 2.0f, false, 0.05f, 0.2f * 1.0f},
        {"nearly down", 2.0f, false, 0.01f, 0.2f * (0.04f + 0.05f)},
        {"down", 2.0f, false, 0.0f, 0.2f * 0.05f},
    };
    // Each case is checked to within 1e-6 of its expected speed.
    for (const auto& c : drops) EXPECT_NEAR(G4::DropSpeed(c.t, c.fromTop, 1.0f, c.height), c.speed, 1e-6f) << c.name;
}

TEST_F(Chapter4Game4Test, ThePulledChainLiftsTheCageToItsLimitAndLetGoItFallsBackEasedToItsRest) {
    ASSERT_TRUE(EnterWith(kKeysDone));
    EXPECT_FLOAT_EQ(level->CageLift(), 0.0f);
    PressChain();
    EXPECT_TRUE(level->IsPulling());
    EXPECT_EQ(Plays(SOUND_CHAIN_UP), 1);
    // A press also posts a hotspot hover.
    EXPECT_GT(Count(EV_HOTSPOT_HOVER), 0);
    Wait(0.2f);
    // The ramp: less than a full-speed start would give.
    EXPECT_GT(level->CageLift(), 0.0f);
    // Over 0.2 seconds, full speed would lift the cage 0.06 * 0.2; the ramp must give less than
    // that, but more than nothing.
    EXPECT_LT(level->CageLift(), 0.06f * 0.2f);
    Wait(8.0f);
    // After eight seconds the cage is at its limit, and may pass it by less than 0.01.
    EXPECT_GE(level->CageLift(), level->LiftLimit());
    EXPECT_LT(level->CageLift(), level->LiftLimit() + 0.01f);
    EXPECT_TRUE(level->ReachedTop());
    // The chain always moves opposite to the cage, and every part of each group shares its group's
    // offset.
    EXPECT_FLOAT_EQ(level->ChainOffset(), -level->CageLift());
    for (int id : G4::CAGE_GROUP) EXPECT_TRUE(OffsetIs(id, level->CageLift())) << id;
    for (int id : G4::CHAIN_GROUP) EXPECT_TRUE(OffsetIs(id, level->ChainOffset())) << id;

    const float top = level->CageLift();
    ReleaseChain();
    EXPECT_TRUE(level->IsDropping());
    EXPECT_FALSE(level->IsPulling());
    EXPECT_EQ(Plays(SOUND_CHAIN_DOWN), 1);
    // Letting go resets the click rate once.
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
    // A press while it falls does nothing.
    PressChain();
    EXPECT_FALSE(level->IsPulling());
    EXPECT_EQ(Plays(SOUND_CHAIN_UP), 1);
    Wait(0.5f);
    // Eased: far less than the full speed's 0.1 in half a second.
    EXPECT_GT(top - level->CageLift(), 0.0f);
    // Half a second at full speed would drop the cage 0.1; eased from the top, it drops less than
    // 0.05.
    EXPECT_LT(top - level->CageLift(), 0.05f);
    // Bounded at 2000 frames, so a fall that never ends fails the test instead of hanging it.
    for (int i = 0; i < 2000 && level->IsDropping(); ++i) Frame();
    EXPECT_FALSE(level->IsDropping());
    // The cage comes to rest at RestLift or up to 0.001 below it, and it no longer counts as
    // having reached the top.
    EXPECT_LE(level->CageLift(), level->RestLift());
    EXPECT_GT(level->CageLift(), level->RestLift() - 0.001f);
    EXPECT_FALSE(level->ReachedTop());
    EXPECT_FLOAT_EQ(level->ChainOffset(), -level->CageLift());
    // The next entry starts from the ground.
    ASSERT_TRUE(EnterLevel());
    EXPECT_FLOAT_EQ(level->CageLift(), 0.0f);
    Frames(2);
    EXPECT_TRUE(OffsetIs(G4::CAGE, 0.0f));
}

TEST_F(Chapter4Game4Test, ReleasedBelowTheTopTheCageFallsAtFullSpeedAtOnce) {
    ASSERT_TRUE(EnterWith(kKeysDone));
    // Let go before it rose, the cage makes no sound of falling.
    PressChain();
    ReleaseChain();
    EXPECT_EQ(Plays(SOUND_CHAIN_DOWN), 0);
    Frames(5);
    ASSERT_FALSE(level->IsDropping());
    PressChain();
    // Pulled for 2.2 seconds, the cage is above 0.1 but below the top, so it falls at full speed
    // from the start.
    Wait(2.2f);
    ReleaseChain();
    const float from = level->CageLift();
    ASSERT_GT(from, 0.1f);
    EXPECT_EQ(Plays(SOUND_CHAIN_DOWN), 1);
    Wait(0.2f);
    // 0.2 per second for 0.2 seconds is a drop of 0.04, allowed within 0.01.
    EXPECT_NEAR(from - level->CageLift(), 0.2f * 0.2f, 0.01f);
}

TEST_F(Chapter4Game4Test, ThePointerLeavingTheHandleLetsTheChainGo) {
    ASSERT_TRUE(EnterWith(kKeysDone));
    PressChain();
    Wait(0.5f);
    ASSERT_TRUE(level->IsPulling());
    // Only the pointer moves; no release event is posted, yet the pull ends, the cage falls and
    // the click rate is reset.
    PointAtWorld(kOffHandle);
    Frames(2);
    EXPECT_FALSE(level->IsPulling());
    EXPECT_TRUE(level->IsDropping());
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
}

TEST_F(Chapter4Game4Test, TheCageAndChainSwayAboutTheirPivotsWhereverTheLiftHasTakenThem) {
    ASSERT_TRUE(EnterWith(kKeysDone));
    // One second is enough for every sway animator to have started and turned its part.
    Wait(1.0f);
    // The monkey's eyes started blinking and sway with the rest of the cage.
    for (int id : {G4::CAGE, G4::MONKEY_EYES, G4::CHAIN, G4::HANGING_CHAIN}) {
        ASSERT_NE(Part(id)->GetExistingAnimator(), nullptr) << id;
        EXPECT_TRUE(Part(id)->GetExistingAnimator()->IsRunning()) << id;
        EXPECT_NE(Part(id)->GetRotation(), 0.0f) << id;
    }
    // The eyes share the cage's angle, and the chain swings the opposite way.
    EXPECT_FLOAT_EQ(Part(G4::MONKEY_EYES)->GetRotation(), Part(G4::CAGE)->GetRotation());
    EXPECT_FLOAT_EQ(Part(G4::CHAIN)->GetRotation(), -Part(G4::CAGE)->GetRotation());
    // Lifted, the cage still hits where it is drawn.
    PressChain();
    Wait(3.0f);
    ReleaseChain();
    Frames(1);
    const float lift = level->CageLift();
    ASSERT_GT(lift, 0.1f);
    // 0.52, -0.25 is a point of the cage at rest, raised by the lift; the lifted cage must still
    // be hit there.
    EXPECT_TRUE(Part(G4::CAGE)->HitTest(0.52f, -0.25f + lift));
}

// ---------------------------------------------------------------------------------------------
// The eyes

TEST_F(Chapter4Game4Test, TheFourEyeLoopsStartATenthOfASecondApartAndBlink) {
    // Records the time of the first arrival of each loop's first-frame event; repeats of an event
    // are ignored.
    std::vector<std::pair<int, double>> starts;
    g_onEvent = [&](int id, void*, int) {
        for (int first : {EV_CAGE_EYES_A_FIRST, EV_CAGE_EYES_B_FIRST, EV_CAGE_EYES_D_FIRST, EV_CAGE_EYES_MONKEY_FIRST})
            if (id == first && std::none_of(starts.begin(), starts.end(), [&](auto& s) { return s.first == id; }))
                starts.emplace_back(id, m_seconds);
    };
    ASSERT_TRUE(EnterWith(kKeysDone));
    // Forty frames leave room for all four starts; the hook is then removed so it cannot outlive
    // the test's locals.
    Frames(40);
    g_onEvent = nullptr;
    ASSERT_EQ(starts.size(), 4u);
    const int order[] = {EV_CAGE_EYES_A_FIRST, EV_CAGE_EYES_B_FIRST, EV_CAGE_EYES_D_FIRST, EV_CAGE_EYES_MONKEY_FIRST};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(starts[i].first, order[i]) << i;
        if (i) {
            // Each loop starts 0.1 seconds after the one before it, so the fourth starts 0.3
            // seconds after the first, within 0.025.
            EXPECT_NEAR(starts[i].second - starts[0].second, 0.1 * static_cast<double>(i), 0.025) << i;
        }
    }
    // Each pair is open at some moment of the next few seconds.
    std::vector<int> opened;
    // Over 450 frames, every pair's alpha rises above 0.9 at least once.
    for (int f = 0; f < 450; ++f) {
        Frame();
        for (int id : {G4::EYES_A, G4::EYES_B, G4::EYES_D, G4::MONKEY_EYES})
            if (Alpha(id) > 0.9f && !Has(opened, id)) opened.push_back(id);
    }
    EXPECT_EQ(opened.size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// Hints, the panel, leaving and completion

TEST_F(Chapter4Game4Test, AHintPointsAtAnyKeyAndInTheListAtATaskRow) {
    // In the key stage a hint never asks for a task row; in the list stage it does.
    const struct {
        const char* name;
        int sprogress;
        bool asksForRow;
    } cases[] = {{"keys", 0, false}, {"list", kKeysDone, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        // The chapter is given three hints before each request.
        profile->GetCurrentChapterProgress().hints = 3;
        const int rows = Count(EV_HINT_TASK_ROW);
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(1), -1);
        Frames(2);
        EXPECT_EQ(Count(EV_HINT_TASK_ROW) > rows, c.asksForRow) << c.name;
    }
}

TEST_F(Chapter4Game4Test, ThePanelTakesOnlyItsFourVariants) {
    ASSERT_TRUE(EnterWith(kKeysDone));
    // Only the text-counter, counter, list and list-check variants post a task request; the other
    // four post nothing.
    const struct {
        int value;
        bool posts;
    } cases[] = {{TASK_PANEL_FIRST, false},       {TASK_PANEL_TEXT_COUNTER, true}, {TASK_PANEL_COUNTER, true},
                 {TASK_PANEL_LIST, true},         {TASK_PANEL_LIST_CHECK, true},  {TASK_PANEL_LIST_HIDE, false},
                 {TASK_PANEL_SECOND_TEXT, false}, {TASK_PANEL_THIRD_TEXT, false}};
    for (const auto& c : cases) {
        const size_t before = TaskRequests().size();
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, c.value);
        EXPECT_EQ(TaskRequests().size() > before, c.posts) << c.value;
    }
}

TEST_F(Chapter4Game4Test, LeavingGoesToTheHubOnlyOnceTheSecondHubsThreeGamesAreCompleted) {
    const struct {
        const char* name;
        std::vector<int> completed;
        int exit;
    } cases[] = {
        {"none", {}, EV_CHAPTER4_TO_ISS},
        {"this one", {CHAPTER4_GAME4_INDEX}, EV_CHAPTER4_TO_ISS},
        {"two", {CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX}, EV_CHAPTER4_TO_ISS},
        {"the other two", {CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX}, EV_CHAPTER4_TO_ISS},
        {"all three", {CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX}, EV_CHAPTER4_TO_HUB},
    };
    for (const auto& c : cases) {
        for (int g : {CHAPTER4_GAME4_INDEX, CHAPTER4_GAME5_INDEX, CHAPTER4_GAME6_INDEX})
            Record(C, g).completed = Has(c.completed, g);
        ASSERT_TRUE(EnterLevel()) << c.name;
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        // The panel is disabled first, so that seeing it enabled after leaving shows the leave
        // turned it back on.
        if (panel) panel->SetEnabled(false);
        const int hub = Count(EV_CHAPTER4_TO_HUB), iss = Count(EV_CHAPTER4_TO_ISS);
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        Frames(2);
        if (panel) {
            EXPECT_TRUE(panel->IsEnabled()) << c.name;
        }
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER)) << c.name;
        ASSERT_TRUE(WaitForEvent(c.exit, 200)) << c.name;
        // Exactly one exit is posted, whichever one it is.
        EXPECT_EQ(Count(EV_CHAPTER4_TO_HUB) - hub + Count(EV_CHAPTER4_TO_ISS) - iss, 1) << c.name;
    }
}

TEST_F(Chapter4Game4Test, TheLastObjectsArrivalCompletesTheLevelAndAnotherVisitDrawsAFreshListWithTheDoorOpen) {
    ASSERT_TRUE(EnterWith(kKeysDone));
    // The door is cut first, so the monkey can be found along with the rest.
    CutTheDoor();
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(IsGameCompleted());
    // In order: the level goes inactive, the progress notice shows, the stage completes with this
    // game's index, and everything is saved.
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, CHAPTER4_GAME4_INDEX},
                   {EV_SAVE_ALL}});
    EXPECT_EQ(Rec().sprogress, kDoorOpen);
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_TRUE(Rec().originalActiveItems.empty());
    // Only the monkey queues its own found sound.
    EXPECT_EQ(Count(EV_NEXT_FOUND_SOUND), 1);

    // A completed level drawn again gets a fresh list of ten with the door open; the sickle and
    // keys stay hidden.
    ASSERT_TRUE(EnterLevel());
    EXPECT_EQ(IdsToFind().size(), 10u);
    EXPECT_TRUE(Enabled(G4::MONKEY));
    EXPECT_FALSE(Shown(G4::SICKLE));
    for (int id : kKeys) EXPECT_FALSE(Shown(id)) << id;
}

// ---------------------------------------------------------------------------------------------
// What the level leaves

enum class eVisit { KEYS, LIST, PULLING, FALLING };

// One visit per case: the key stage, the list, a pull in progress, or a fall in progress.
struct LeaveCase {
    const char* name;
    eVisit visit;
};

const LeaveCase kLeaveCases[] = {
    {"Keys", eVisit::KEYS}, {"List", eVisit::LIST}, {"Pulling", eVisit::PULLING}, {"Falling", eVisit::FALLING}};

// Runs the shared leave checks against this level for each visit in kLeaveCases.
class Chapter4Game4LeavesNothing : public cSceneLeaveSuite<LeaveCase, G4> {
protected:
    // The level reads its texts and the profile's chapter before entry, just as in the main
    // fixture.
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = C;
    }

    eVisit Visit() const { return Param().visit; }
    cGameProgress& Rec() { return Record(C, CHAPTER4_GAME4_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER4_GAME4); }
    // Every visit except the key stage begins with the door already cut, so the list and the chain
    // are both live.
    void Prepare() {
        if (Visit() != eVisit::KEYS) Rec().sprogress = kDoorOpen;
    }
    // Leaves a find, a pull or a fall still running when the scene goes. The non-key visits first
    // wait 250 frames for the list's rows to come in.
    void StartChains() {
        if (Visit() != eVisit::KEYS) Frames(250);
        switch (Visit()) {
        case eVisit::KEYS:
        case eVisit::LIST: ASSERT_GE(StartFind(scene->GetManager()), 0); break;
        case eVisit::PULLING:
        case eVisit::FALLING:
            PointAtWorld(kOnHandle);
            // Posted with the handle's component, and after 100 frames the cage is still rising.
            g_eventQueue.PostEvent(EV_CAGE_CHAIN_PRESS, Component(MENU_CHAPTER4_GAME4, G4::CHAIN_HANDLE), -1);
            Frames(100);
            if (Visit() == eVisit::FALLING) {
                // Released with no component as data; five frames later the cage must be falling.
                g_eventQueue.PostEvent(EV_CAGE_CHAIN_RELEASE, nullptr, -1);
                Frames(5);
                ASSERT_TRUE(scene->IsDropping());
            }
            // The door's tip and a stale sickle press wait in the queue.
            g_eventQueue.PostEvent(EV_SICKLE_PRESS, nullptr, -1, 5.0f);
            break;
        }
    }
};

TEST_P(Chapter4Game4LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter4Game4LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    // Adds the harness's bounds probe before entering.
    AddBoundsProbe();
    // The menu count before entry is handed to the leave check, which compares against it.
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // Passes the scene's kit, the prior menu count, the level's menus and its declared sounds to
    // the shared leave check.
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G4::Desc().sounds);
}

TEST_P(Chapter4Game4LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterLevel());
    // A lift in progress is not saved: re-entry puts the cage on the ground, neither pulling nor
    // dropping, with the monkey still to be found.
    if (Visit() == eVisit::PULLING || Visit() == eVisit::FALLING) {
        ASSERT_NO_FATAL_FAILURE(StartChains());
        ASSERT_GT(scene->CageLift(), 0.0f);
        ASSERT_TRUE(EnterLevel());
        EXPECT_FLOAT_EQ(scene->CageLift(), 0.0f);
        EXPECT_FALSE(scene->IsPulling());
        EXPECT_FALSE(scene->IsDropping());
        EXPECT_TRUE(scene->GetManager().IsToFind(G4::MONKEY));
        return;
    }
    // One find, waited out until its flight ends, must stay found and hidden after re-entry.
    const int id = StartFind(scene->GetManager());
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_FALSE(Component(MENU_CHAPTER4_GAME4, id)->IsVisible());
}

TEST_P(Chapter4Game4LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    MakeHostile(Rec());
    // Adds the sign bit on top of the visit's own bits, so the stage bits carry an unexpected high
    // bit as well.
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER4_GAME4));
    Frames(300);
    // After 300 frames on the hostile record, each object still appears once, with its own
    // component.
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    // After a switch-style leave, the level's menu no longer exists.
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER4_GAME4), nullptr);
}

// Instantiates the leave suite once for each of the four visits.
TW_LEAVE_SUITE(CagedMonkey, Chapter4Game4LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

// The cabin door, entered as the chapter enters it: the round of ten drawn over the cabin, the room
// behind the door and the four close-ups; the close-ups' sparkles and hotspots; the handle and the
// key on their targets (and on the wrong ones); the door's turn, slide and fade; re-entry from the
// record; hints; the completion and what it takes from the inventory; the pendulum, the rodent noises
// and what Unload takes along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game4.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "chapter1/Chapter1SceneTest.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using G4 = cChapter1Game4;

// Dialog texts that SetUp writes under the stage03dialog keys. Recorded tips are compared against
// these exact strings, so each must stay equal to what WriteTexts is given.
const wchar_t kChestDialog[] = L"The chest is locked";
const wchar_t kMechanismDialog[] = L"The door has no handle";
// Hidden-object ids of the room behind the door. The door tests use the same ids, plus 212, as the
// set that must be hidden while the door is closed and shown once it opens.
constexpr int kRoomObjects[] = {207, 208, 209, 210, 211};
// Both progress bits set together, meaning the handle has opened the door and the key has opened
// the lock. The hint and completion tests use it as the record of a level whose door and lock are
// both finished.
constexpr int kEveryBit = G4::BIT_DOOR_OPEN | G4::BIT_LOCK_OPEN;

// Fixture holding one cChapter1Game4 scene and three inventory items built fresh in SetUp. The
// base class receives the level's menu, its game index and the click event its hidden objects
// post.
class Chapter1Game4Test : public cChapter1ObjectSceneTest {
protected:
    Chapter1Game4Test() : cChapter1ObjectSceneTest(MENU_CHAPTER1_GAME4, CHAPTER1_GAME4_INDEX, EV_CABINDOOR_OBJECT_CLICK) {}

    void SetUp() override {
        // Each step is wrapped so that a failure in the harness or in writing the texts aborts
        // SetUp. Without this, a test could run against a half-written data folder.
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.dialogs = {{L"stage03dialog1", kChestDialog},
                                                        {L"stage03dialog2", kMechanismDialog}},
                                            .itemNames = {{L"glove", L"Glove"}, {L"flute", L"Flute"}}}));
        // The handle and the key are registered to this level's index. The match is registered to
        // CHAPTER1_GAME3_INDEX, so it can serve as a wrong held item and as another scene's
        // selected item.
        handle.Init(ITEM_CHAPTER1_DOOR_HANDLE, D3DXVECTOR2(0.1f, 0.1f), 1,
                    L"data/chapter1/game4/DOOR_mechanism2S.png", L"secret", CHAPTER1_GAME4_INDEX, 5,
                    D3DXVECTOR2(0.1f, 0.1f));
        key.Init(ITEM_CHAPTER1_GOLDEN_KEY, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game4/key0u.png", L"goldenkey",
                 CHAPTER1_GAME4_INDEX, 5550, D3DXVECTOR2(0.1f, 0.1f));
        match.Init(49, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game3/matchu.png", L"match", CHAPTER1_GAME3_INDEX,
                   4444, D3DXVECTOR2(0.1f, 0.1f));
    }
    // The held item and the GUI input filter are cleared before leaving. Otherwise a test that
    // stops early while holding an item leaves the global tag filter set, and the next test's
    // ordinary clicks are ignored.
    void TearDown() override {
        Hold(nullptr);
        // selectedItem may point at one of this fixture's inventory objects, which are destroyed
        // with the fixture, so it is reset before teardown.
        if (profile) profile->selectedItem = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterDoor() { return Enter(door, CART_CHAPTER1_GAME4); }

    cHiddenObjectManager& Manager() override { return door.GetManager(); }

    // The selection's entries by where they lie.
    std::map<int, int> ListedByGroup() {
        // Counts active objects per group, for example {GROUP_CABIN: 4, GROUP_ROOM: 2, ...}. A
        // group with no objects has no key, so comparing the whole map also fails when an
        // unexpected group appears.
        std::map<int, int> groups;
        for (cHiddenObject* o : Manager().GetActiveList()) ++groups[o->GetGroup()];
        return groups;
    }

    // The HUD lets clicks reach only item targets while an item hangs at the cursor.
    void Hold(cInventoryObject* item) {
        // Hold and release must be paired. While the TAG_ITEM_TARGET filter is set, clicks on
        // untagged components are dropped, and passing nullptr is the only call that clears it.
        if (profile) profile->heldItem = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }

    // The first object to find that lies in the group.
    cHiddenObject* ToFindOf(int group) {
        // Walks the to-find list, not the active list. Once every piece of the group has been
        // found it returns nullptr, which is what ends the per-group loop in the close-up test.
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetGroup() == group) return o;
        return nullptr;
    }

    // The level under test. It is a member, so several EnterDoor calls within one test re-enter
    // the same instance.
    G4 door;
    cInventoryObject handle;
    cInventoryObject key;
    cInventoryObject match;
};

// ---------------------------------------------------------------------------------------------
// The round

TEST_F(Chapter1Game4Test, AFirstVisitAnnouncesTheLevelAndListsTheRoundWithoutTextOrCounter) {
    // ExpectInOrder checks only the relative order of these recorded events. ANY matches any data,
    // and the third value is the expected param, such as stage 3 or TASK_PANEL_LIST.
    ASSERT_TRUE(EnterDoor());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER1_BACK_GAME1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, 3},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_LIST},
                   {EV_TASK_LIST_REFRESH}});
    // This level builds a list panel only, so neither a task text nor a counter event may appear.
    EXPECT_EQ(Count(EV_TASK_TEXT), 0);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    // A round holds ten objects.
    EXPECT_EQ(Manager().CountActive(), 10);

    // The first task's text and counter are not this level's.
    ClearRecordedEvents();
    // Posting the two build requests directly checks that the level ignores the text and counter
    // modes when they are asked for, not only that it never asks for them itself.
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
    g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER), 0);

    // Every close-up holds an object of the round: all sparkle and open; so does the mechanism.
    for (int id : {G4::SACK_SPARKLE, G4::CHEST_SPARKLE, G4::LOCKED_CHEST_SPARKLE, G4::THIRD_CHEST_SPARKLE,
                   G4::MECHANISM_SPARKLE})
        EXPECT_TRUE(Running(id)) << id;
    for (int id : {G4::SACK_HOTSPOT, G4::CHEST_HOTSPOT, G4::LOCKED_CHEST_HOTSPOT, G4::LOCK, G4::THIRD_CHEST_HOTSPOT})
        EXPECT_TRUE(Enabled(id)) << id;
    // The room waits behind the closed door; its hotspot never takes clicks.
    for (int id : {G4::OPEN_DOOR, 207, 208, 209, 210, 211, 212}) EXPECT_FALSE(Shown(id)) << id;
    EXPECT_FALSE(Enabled(G4::CLOSED_DOOR));
    EXPECT_EQ(door.Door(), G4::DOOR_CLOSED);

    // Takes the last scene-music call. Its track list has six entries, and the unused ones are
    // filled with -1.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks, (std::vector<int>{300101, 300103, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER1_AMBIENCE_BELOW);
}

TEST_F(Chapter1Game4Test, EveryRoundHoldsFourOfTheCabinTwoOfTheRoomAndOneOfEachCloseUp) {
    const std::map<int, int> expected = {{G4::GROUP_CABIN, 4},        {G4::GROUP_ROOM, 2},
                                         {G4::GROUP_SACK, 1},         {G4::GROUP_CHEST, 1},
                                         {G4::GROUP_LOCKED_CHEST, 1}, {G4::GROUP_THIRD_CHEST, 1}};
    // Five seeds, with the record reset before each, so every entry draws a new round instead of
    // resuming the previous list.
    for (unsigned s : {1u, 7u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE(s);
        srand(s);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterDoor());
        EXPECT_EQ(ListedByGroup(), expected);
        // The glove and the letter bring their second pieces.
        for (cHiddenObject* o : Manager().GetActiveList())
            if (o->GetId() == 200 || o->GetId() == 300) {
                EXPECT_EQ(Manager().CountPartsToFind(o->GetId()), 1);
            }
        // Leaves the level before the next seed, so the next entry sets the level up again from a
        // blank record.
        Leave();
    }
}

TEST_F(Chapter1Game4Test, ReEnteringResumesTheSameListWithTheFoundOnesHidden) {
    ASSERT_TRUE(EnterDoor());
    std::vector<int> listed;
    for (cHiddenObject* o : Manager().GetActiveList()) listed.push_back(o->GetId());
    ASSERT_TRUE(FindMany(3));
    std::vector<int> found;
    // The found ids are read before re-entry, because re-entering rebuilds the lists from the
    // record.
    for (int i = 0; i < Manager().CountFound(); ++i) found.push_back(Manager().GetFound(i)->GetId());

    ASSERT_TRUE(EnterDoor());
    std::vector<int> again;
    for (cHiddenObject* o : Manager().GetActiveList()) again.push_back(o->GetId());
    // The ids must match in order, not just as a set.
    EXPECT_EQ(again, listed);
    for (int id : found) {
        EXPECT_FALSE(Manager().IsToFind(id)) << id;
        EXPECT_FALSE(Manager().Find(id)->GetComponent()->IsVisible()) << id;
        EXPECT_FALSE(Manager().Find(id)->GetComponent()->IsEnabled()) << id;
    }
}

TEST_F(Chapter1Game4Test, AHostileRecordGivesAFreshRoundAndAMissingBonusSpotIsReportedOnce) {
    // Ids that no object has, including a negative one. The level must ignore them and draw a
    // fresh round of ten.
    Rec().activeItems = {9999, -5};
    Rec().originalActiveItems = {123456};
    Rec().foundHints = {G4::BONUS_SPOT, 777777};
    ASSERT_TRUE(EnterDoor());
    EXPECT_EQ(Manager().CountActive(), 10);
    EXPECT_FALSE(Shown(G4::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G4::BONUS_SPOT));
    // A bonus spot listed in the record but not present is kept hidden and disabled, with its
    // layer set to the negative of the game index.
    EXPECT_EQ(Part(G4::BONUS_SPOT)->GetLayer(), -CHAPTER1_GAME4_INDEX);
    // The missing bonus spot is reported exactly once at its report site. The other report sites,
    // checked next, must stay silent for a normal round.
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game4", 1813), 1);
    // Every object of the round and its name colour were registered.
    for (int line : {541, 756, 811, 856, 1030}) EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game4", line), 0);
}

// ---------------------------------------------------------------------------------------------
// The close-ups

TEST_F(Chapter1Game4Test, ACloseUpStopsSparklingAndClosesOnceItsObjectIsFound) {
    // Each case gives a close-up: its object group, its menu, its sparkle, and the hotspots that
    // open it.
    struct Case {
        int group;
        int menu;
        int sparkle;
        std::vector<int> hotspots;
    };
    const Case cases[] = {
        {G4::GROUP_SACK, MENU_CHAPTER1_GAME4_CLOSEUP4, G4::SACK_SPARKLE, {G4::SACK_HOTSPOT}},
        {G4::GROUP_CHEST, MENU_CHAPTER1_GAME4_CLOSEUP1, G4::CHEST_SPARKLE, {G4::CHEST_HOTSPOT}},
        {G4::GROUP_LOCKED_CHEST, MENU_CHAPTER1_GAME4_CLOSEUP2, G4::LOCKED_CHEST_SPARKLE,
         {G4::LOCKED_CHEST_HOTSPOT, G4::LOCK}},
        {G4::GROUP_THIRD_CHEST, MENU_CHAPTER1_GAME4_CLOSEUP3, G4::THIRD_CHEST_SPARKLE, {G4::THIRD_CHEST_HOTSPOT}},
    };
    Rec().sprogress = G4::BIT_LOCK_OPEN;
    ASSERT_TRUE(EnterDoor());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // Pieces come one at a time: the chest's letter has two.
        for (cHiddenObject* o = ToFindOf(c.group); o; o = ToFindOf(c.group)) {
            EXPECT_TRUE(Running(c.sparkle));
            for (int id : c.hotspots) EXPECT_TRUE(Enabled(id)) << id;
            ClearRecordedEvents();
            ASSERT_TRUE(FindObject(o));
            // Every find posts the found event, then a list-check panel build, then the list
            // check, in that order.
            ExpectInOrder({{EV_OBJECT_FOUND}, {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_LIST_CHECK}, {EV_TASK_LIST_CHECK}});
        }
        // After the group's last piece, the sparkle stops and every hotspot of the close-up is
        // disabled, including LOCK for the locked chest.
        EXPECT_FALSE(Running(c.sparkle));
        for (int id : c.hotspots) EXPECT_FALSE(Enabled(id)) << id;
    }
    // The cabin's own sparkle has nothing to do with the round.
    EXPECT_TRUE(Running(G4::MECHANISM_SPARKLE));
}

// A posted chest click: the record to enter with, whether an item is held, the number of tips
// expected, and the close-up menu expected to open.
struct ChestCase {
    const char* name;
    int hotspot;
    int sprogress;
    bool holding;
    int tips;
    int opensMenu;  // 0: no close-up
};

TEST_F(Chapter1Game4Test, TheChestsOpenTheirCloseUpsAndTheLockedOneOnlyOnceUnlocked) {
    // The first chest always opens. The locked chest shows one tip when clicked empty-handed and
    // does nothing when an item is held. Once BIT_LOCK_OPEN is set, the locked chest opens the
    // second close-up.
    const ChestCase cases[] = {
        {"first chest", G4::CHEST_HOTSPOT, 0, false, 0, MENU_CHAPTER1_GAME4_CLOSEUP1},
        {"locked chest, nothing held", G4::LOCKED_CHEST_HOTSPOT, 0, false, 1, 0},
        {"locked chest, an item held", G4::LOCKED_CHEST_HOTSPOT, 0, true, 0, 0},
        {"unlocked chest", G4::LOCKED_CHEST_HOTSPOT, G4::BIT_LOCK_OPEN, false, 0, MENU_CHAPTER1_GAME4_CLOSEUP2},
    };
    for (const ChestCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.sprogress;
        ASSERT_TRUE(EnterDoor());
        ClearRecordedEvents();
        ClearScenePayloads();
        // The held item is set directly, without the input filter, because the click below is
        // posted straight to the queue and does not go through GUI input.
        if (c.holding) profile->heldItem = &match;
        // As the hotspot posts its click.
        g_eventQueue.PostEvent(c.hotspot == G4::CHEST_HOTSPOT ? EV_CABINDOOR_CHEST_CLICK
                                                             : EV_CABINDOOR_LOCKED_CHEST_CLICK,
                               Part(c.hotspot), -1);
        // The held item is cleared at once, so the match is not still held when Leave runs.
        profile->heldItem = nullptr;

        const std::vector<RecordedTip> tips = Tips();
        ASSERT_EQ(static_cast<int>(tips.size()), c.tips);
        if (c.tips) {
            EXPECT_EQ(tips[0].text, kChestDialog);
            // Tip layout expected for this dialog: height 125, ornament layout 2, and placement
            // away from the cursor.
            EXPECT_EQ(tips[0].info.height, 125);
            EXPECT_EQ(tips[0].info.ornamentLayout, 2);
            EXPECT_FALSE(tips[0].info.atCursor);
        }
        ASSERT_EQ(Count(EV_CLOSEUP_OPEN), c.opensMenu ? 1 : 0);
        if (c.opensMenu) {
            // EV_CLOSEUP_OPEN carries the clicked hotspot as its data and the close-up menu id as
            // its param.
            const RecordedEvent& open = g_recorded[RecordedIndexOf(EV_CLOSEUP_OPEN)];
            EXPECT_EQ(open.data, Part(c.hotspot));
            EXPECT_EQ(open.param, c.opensMenu);
        }
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// The handle and the key

struct ItemCase {
    const char* name;
    // Held item code: 0 for nothing, 1 for the handle, 2 for the key.
    int held;    // 0 nothing, 1 the handle, 2 the key
    int target;  // the component clicked
    int sprogress;
    // quietUses counts EV_ITEM_USED_QUIET and uses counts EV_ITEM_USED. The handle is expected to
    // post the quiet one and the key the counted one.
    int quietUses;
    int uses;
    const wchar_t* tip;  // the dialog a click with nothing held meets
};

TEST_F(Chapter1Game4Test, EachItemWorksOnItsOwnTargetOnly) {
    // Only two pairings act. The handle on the mechanism sets BIT_DOOR_OPEN, and the key on the
    // lock sets BIT_LOCK_OPEN and plays the unlock sound. Wrong pairings change nothing and show
    // no tip, and clicks with nothing held show their dialog.
    const ItemCase cases[] = {
        {"nothing on the mechanism", 0, G4::MECHANISM, 0, 0, 0, kMechanismDialog},
        {"the key on the mechanism", 2, G4::MECHANISM, 0, 0, 0, nullptr},
        {"the handle on the lock", 1, G4::LOCK, 0, 0, 0, nullptr},
        {"nothing on the lock", 0, G4::LOCK, 0, 0, 0, kChestDialog},
        {"the handle on the mechanism", 1, G4::MECHANISM, G4::BIT_DOOR_OPEN, 1, 0, nullptr},
        {"the key on the lock", 2, G4::LOCK, G4::BIT_LOCK_OPEN, 0, 1, nullptr},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterDoor());
        ClearRecordedEvents();
        ClearScenePayloads();
        spy->Clear();
        Hold(c.held == 0 ? nullptr : c.held == 1 ? &handle : &key);
        // The click goes through the GUI, so the tag filter set by Hold decides whether it reaches
        // the target.
        ASSERT_TRUE(Click(MENU_CHAPTER1_GAME4, c.target));
        Hold(nullptr);
        // Twenty frames are short of the turn's delay. So HANDLE_TURN must still be absent even
        // when the handle has just been fitted.
        Frames(20);

        EXPECT_EQ(Rec().sprogress, c.sprogress);
        EXPECT_EQ(Count(EV_ITEM_USED_QUIET), c.quietUses);
        EXPECT_EQ(Count(EV_ITEM_USED), c.uses);
        EXPECT_EQ(Count(EV_CABINDOOR_HANDLE_TURN), 0);
        // Fitting the handle shows the fitted handle, stops the mechanism's sparkle and disables
        // its look hotspot. A key use leaves all three as they were.
        EXPECT_EQ(Shown(G4::HANDLE_FITTED), c.quietUses == 1);
        EXPECT_EQ(Running(G4::MECHANISM_SPARKLE), c.quietUses == 0);
        EXPECT_EQ(Enabled(G4::MECHANISM_LOOK), c.quietUses == 0);
        // LOCK stops taking clicks once the key has opened it, and the open-lock picture is shown.
        EXPECT_EQ(Enabled(G4::LOCK), c.uses == 0);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CABINDOOR_UNLOCK), c.uses);
        EXPECT_EQ(Shown(G4::LOCK_OPEN), c.uses == 1);
        // With nothing held the hotspot over the mechanism, or the chest under the lock, answers.
        const std::vector<RecordedTip> tips = Tips();
        ASSERT_EQ(tips.size(), c.tip ? 1u : 0u);
        if (c.tip) {
            EXPECT_EQ(tips[0].text, c.tip);
        }
        Leave();
    }
}

TEST_F(Chapter1Game4Test, TheHandleTurnsTheBoltSlidesThenTheRoomFadesIn) {
    ASSERT_TRUE(EnterDoor());
    // Starting bolt position and handle angle, so the motion below can be measured relative to
    // them.
    const D3DXVECTOR2 bolt = Part(G4::BOLT)->GetPosition();
    const float angle = Part(G4::HANDLE_FITTED)->GetRotation();
    spy->Clear();
    ClearRecordedEvents();
    Hold(&handle);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME4, G4::MECHANISM));
    Hold(nullptr);

    // Half a second later the turn starts, with the mechanism's sound.
    ASSERT_TRUE(WaitForEvent(EV_CABINDOOR_HANDLE_TURN, 100));
    // The turn event carries param 1.
    EXPECT_EQ(g_recorded[RecordedIndexOf(EV_CABINDOOR_HANDLE_TURN)].param, 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CABINDOOR_MECHANISM), 1);
    EXPECT_EQ(door.Door(), G4::DOOR_TURNING);
    // Partway through the turn, the handle has rotated more than 0.5 below its start, the bolt has
    // moved more than 0.02 in x, and the room is still hidden.
    Frames(150);
    EXPECT_LT(Part(G4::HANDLE_FITTED)->GetRotation(), angle - 0.5f);
    EXPECT_GT(Part(G4::BOLT)->GetPosition().x, bolt.x + 0.02f);
    EXPECT_FALSE(Shown(G4::OPEN_DOOR));

    // After 3 s: the door sound, and the room fades in over a second.
    ASSERT_TRUE(WaitForEvent(EV_CABINDOOR_DOOR_OPENS, 200));
    EXPECT_EQ(door.Door(), G4::DOOR_OPEN);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CABINDOOR_DOOR), 1);
    // End of the turn: the handle sits 1.75 below its start angle, and the bolt is 0.066 along,
    // the same offset a door already open gets on entry.
    EXPECT_NEAR(Part(G4::HANDLE_FITTED)->GetRotation(), angle - 1.75f, 0.02f);
    EXPECT_NEAR(Part(G4::BOLT)->GetPosition().x, bolt.x + 0.066f, 0.002f);
    for (int id : {G4::OPEN_DOOR, 207, 208, 209, 210, 211, 212}) {
        EXPECT_TRUE(Shown(id)) << id;
        EXPECT_TRUE(Enabled(id)) << id;
        // The room's parts become visible and enabled at near-zero alpha, which is the start of
        // the fade-in.
        EXPECT_LT(Part(id)->GetAlpha(), 0.2f) << id;
    }
    // 110 more frames are enough to finish the fade, so the door and part 212 reach full alpha.
    Frames(110);
    for (int id : {G4::OPEN_DOOR, 212}) EXPECT_FLOAT_EQ(Part(id)->GetAlpha(), 1.0f) << id;

    // A doubled finish of the turn does not start the fade again.
    spy->Clear();
    // Re-posts the end-of-turn event with the handle's animator as its source. The door is already
    // open, so there must be no second door sound and the alpha must stay at 1.
    g_eventQueue.PostEvent(EV_CABINDOOR_DOOR_OPENS, Part(G4::HANDLE_FITTED)->GetAnimator(), -1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CABINDOOR_DOOR), 0);
    EXPECT_FLOAT_EQ(Part(G4::OPEN_DOOR)->GetAlpha(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Re-entry by the record

struct EntryCase {
    const char* name;
    int sprogress;
    bool handleOwned;
    bool keyOwned;
};

TEST_F(Chapter1Game4Test, EnteringSetsUpTheDoorTheLockAndTheItemsFromTheRecord) {
    // Ownership and progress both hide the pickups. HANDLE shows only when the handle is not owned
    // and the door is closed, and KEY shows only when the key is not owned and the lock is closed.
    const EntryCase cases[] = {
        {"nothing done", 0, false, false},
        {"both items taken", 0, true, true},
        {"door open", G4::BIT_DOOR_OPEN, false, true},
        {"lock open", G4::BIT_LOCK_OPEN, true, false},
        {"both open", kEveryBit, false, false},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.sprogress;
        // The profile persists across cases while Rec() is reset each time, so both items are
        // removed first to keep ownership from leaking between cases.
        for (int id : {ITEM_CHAPTER1_DOOR_HANDLE, ITEM_CHAPTER1_GOLDEN_KEY}) profile->RemoveInventoryItem(id);
        if (c.handleOwned) profile->AddInventoryItem(&handle, true);
        if (c.keyOwned) profile->AddInventoryItem(&key, true);
        spy->Clear();
        ASSERT_TRUE(EnterDoor());

        const bool doorOpen = (c.sprogress & G4::BIT_DOOR_OPEN) != 0;
        const bool lockOpen = (c.sprogress & G4::BIT_LOCK_OPEN) != 0;
        EXPECT_EQ(Shown(G4::HANDLE), !c.handleOwned && !doorOpen);
        EXPECT_EQ(Shown(G4::KEY), !c.keyOwned && !lockOpen);
        // An open door stands open at once: bolt slid, handle in place but not turned, no sound.
        EXPECT_EQ(door.Door(), doorOpen ? G4::DOOR_OPEN : G4::DOOR_CLOSED);
        EXPECT_EQ(Shown(G4::HANDLE_FITTED), doorOpen);
        // An open door on entry shows the fitted handle at rotation 0, unturned. Only the bolt
        // offset records that it is open.
        EXPECT_FLOAT_EQ(Part(G4::HANDLE_FITTED)->GetRotation(), 0.0f);
        EXPECT_FLOAT_EQ(Part(G4::BOLT)->GetOffset().x, doorOpen ? 0.066f : 0.0f);
        EXPECT_EQ(Enabled(G4::MECHANISM_LOOK), !doorOpen);
        EXPECT_EQ(Running(G4::MECHANISM_SPARKLE), !doorOpen);
        for (int id : {G4::OPEN_DOOR, 207, 208, 209, 210, 211, 212}) {
            EXPECT_EQ(Shown(id), doorOpen) << id;
            EXPECT_EQ(Enabled(id), doorOpen) << id;
            if (doorOpen) {
                EXPECT_FLOAT_EQ(Part(id)->GetAlpha(), 1.0f) << id;
            }
        }
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CABINDOOR_DOOR), 0);
        // An open lock cross-fades open again on every entry.
        EXPECT_EQ(Shown(G4::LOCK_OPEN), lockOpen);
        if (lockOpen) {
            // Half-way through the entry's fade-in.
            EXPECT_LT(Part(G4::LOCK_OPEN)->GetAlpha(), 0.9f);
            EXPECT_GT(Part(G4::LOCK_CLOSED)->GetAlpha(), 0.1f);
            Frames(110);
            EXPECT_FLOAT_EQ(Part(G4::LOCK_OPEN)->GetAlpha(), 1.0f);
            EXPECT_FLOAT_EQ(Part(G4::LOCK_CLOSED)->GetAlpha(), 0.0f);
        }
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// Hints and completion

TEST_F(Chapter1Game4Test, AHintAlwaysAsksForATaskRowWhileHintsAreLeft) {
    // Each hint count is tried against a fresh record and a finished one, so the outcome depends
    // only on whether hints remain.
    for (int hints : {3, 0}) {
        SCOPED_TRACE(hints);
        for (int sprogress : {0, kEveryBit}) {
            Rec() = cGameProgress();
            Rec().sprogress = sprogress;
            ASSERT_TRUE(EnterDoor());
            profile->GetCurrentChapterProgress().hints = hints;
            ClearRecordedEvents();
            // The request carries the mechanism as its data. Only a task-row hint may follow, and
            // only while hints are left.
            g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(G4::MECHANISM), -1);
            EXPECT_EQ(Count(EV_HINT_TASK_ROW), hints > 0 ? 1 : 0);
            EXPECT_EQ(Count(EV_HINT_ON_OBJECT) + Count(EV_HINT_SHOW), 0);
            Leave();
        }
    }
}

TEST_F(Chapter1Game4Test, TheRoomsObjectsPointHintsAtTheDoor) {
    ASSERT_TRUE(EnterDoor());
    for (int id : kRoomObjects) {
        cHiddenObject* object = Manager().Find(id);
        ASSERT_NE(object, nullptr) << id;
        // Every room object points its hint at the same view point, (0.154, 0.1155).
        EXPECT_FLOAT_EQ(object->GetHintTarget().viewPoint.x, 0.154f) << id;
        EXPECT_FLOAT_EQ(object->GetHintTarget().viewPoint.y, 0.1155f) << id;
    }
}

struct CompletionCase {
    const char* name;
    // Selected item code: 0 for none, 1 for the key (this level's item), 2 for the match (another
    // scene's item).
    int selected;  // 0 none, 1 an item of this level, 2 another scene's item
    bool consumed;
};

TEST_F(Chapter1Game4Test, TheLastArrivalCompletesTheLevelAndTakesOnlyThisLevelsSelectedItem) {
    const CompletionCase cases[] = {
        {"nothing selected", 0, false},
        {"this level's item selected", 1, true},
        {"another scene's item selected", 2, false},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = kEveryBit;
        // Both items are removed, then both are added, so each case starts owning the key and the
        // match (id 49) whatever earlier cases consumed.
        for (int id : {ITEM_CHAPTER1_GOLDEN_KEY, 49}) profile->RemoveInventoryItem(id);
        profile->AddInventoryItem(&match, true);
        profile->AddInventoryItem(&key, true);
        ASSERT_TRUE(EnterDoor());
        profile->selectedItem = c.selected == 0 ? nullptr : c.selected == 1 ? &key : &match;
        // Nine finds leave the round unfinished, so the level is not yet complete and the key is
        // still owned.
        ASSERT_TRUE(FindMany(9));
        EXPECT_FALSE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME4_INDEX));
        EXPECT_TRUE(profile->HasInventoryItem(ITEM_CHAPTER1_GOLDEN_KEY));
        ClearRecordedEvents();
        // Asks for 64 finds, more than the round has left, so the last arrival happens within this
        // call.
        ASSERT_TRUE(FindMany(64));

        EXPECT_TRUE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME4_INDEX));
        // Completion order: the arrival, the level going inactive, the progress notice, stage 3
        // complete, a save, and finally the found-done event.
        ExpectInOrder({{EV_OBJECT_ARRIVED},
                       {EV_LEVEL_INACTIVE},
                       {EV_PROGRESS_NOTICE},
                       {EV_STAGE_COMPLETE, ANY, 3},
                       {EV_SAVE_ALL},
                       {EV_OBJECT_FOUND_DONE}});
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
        EXPECT_EQ(Rec().sprogress, kEveryBit);
        EXPECT_TRUE(Rec().activeItems.empty());
        // The key is taken only when it was the selected item. The match from game 3 stays whether
        // or not it was selected.
        EXPECT_EQ(profile->HasInventoryItem(ITEM_CHAPTER1_GOLDEN_KEY), !c.consumed);
        EXPECT_TRUE(profile->HasInventoryItem(49));

        // Done: no idle tip; leaving fades out to the deck.
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
        EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 0);
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        // Leaving a completed level leads to the deck through EV_CHAPTER1_TO_GAME1.
        EXPECT_TRUE(WaitForEvent(EV_CHAPTER1_TO_GAME1, 200));
        profile->selectedItem = nullptr;
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// Decoration

TEST_F(Chapter1Game4Test, ThePendulumSwingsBetweenItsTwoAnglesWithoutEnd) {
    ASSERT_TRUE(EnterDoor());
    ClearRecordedEvents();
    // A swing lasts pi seconds; after a minute it still swings the whole way.
    for (int start : {0, 6000}) {
        SCOPED_TRACE(start);
        Frames(start);
        // low and high start on the wrong side of any angle, so the first sample replaces both.
        float low = 1.0f;
        float high = -1.0f;
        for (int frame = 0; frame < 320; ++frame) {
            Frame();
            const float angle = Part(G4::PENDULUM)->GetRotation();
            low = std::min(low, angle);
            high = std::max(high, angle);
        }
        // The extremes must reach ±0.075 within 0.002 each time, showing the swing does not decay.
        EXPECT_NEAR(low, -0.075f, 0.002f);
        EXPECT_NEAR(high, 0.075f, 0.002f);
    }
    // The pendulum is driven without posting its left or right events.
    EXPECT_EQ(Count(EV_CABINDOOR_PENDULUM_LEFT) + Count(EV_CABINDOOR_PENDULUM_RIGHT), 0);
}

TEST_F(Chapter1Game4Test, TheRodentsStartEightSecondsInAnswerEachOtherAndStopWithTheLevel) {
    ASSERT_TRUE(EnterDoor());
    ClearRecordedEvents();
    spy->Clear();
    std::vector<int> calls;
    std::vector<int> answers;
    // Stops once two calls and at least one answer have been seen, or after 4000 frames.
    for (int frame = 1; frame <= 4000 && (calls.size() < 2 || answers.empty()); ++frame) {
        // Counts are taken before and after each frame, so every new event is tied to the frame
        // that produced it.
        const int c = Count(EV_CABINDOOR_RODENT);
        const int a = Count(EV_CABINDOOR_RODENT_ANSWER);
        Frame();
        if (Count(EV_CABINDOOR_RODENT) > c) calls.push_back(frame);
        if (Count(EV_CABINDOOR_RODENT_ANSWER) > a) answers.push_back(frame);
    }
    ASSERT_EQ(calls.size(), 2u);
    // Entry itself took some frames before EV_LEVEL_ENTERED.
    EXPECT_GE(calls[0], 700);
    EXPECT_LE(calls[0], 805);
    for (size_t i = 1; i < calls.size(); ++i) {
        // Each later call comes between 1295 and 2905 frames after the one before.
        EXPECT_GE(calls[i] - calls[i - 1], 1295) << i;
        EXPECT_LE(calls[i] - calls[i - 1], 2905) << i;
    }
    ASSERT_GE(answers.size(), 1u);
    // The answer comes between 495 and 805 frames after the first call.
    EXPECT_GE(answers[0] - calls[0], 495);
    EXPECT_LE(answers[0] - calls[0], 805);
    // Quiet noises, on the environment channel.
    for (const cSoundSpy::sRecord& r : spy->Calls()) {
        // Only environment-channel calls are checked. Calls are 0.1 to 0.4 in volume and answers
        // 0.1 to 0.3, and any other id there fails the test.
        if (r.kind != cSoundEngine::CALL_PLAY_ENV) continue;
        if (r.id == SOUND_CABINDOOR_RODENT) {
            EXPECT_GE(r.volume, 0.1f);
            EXPECT_LE(r.volume, 0.4f);
        } else {
            EXPECT_EQ(r.id, SOUND_CABINDOOR_RODENT_ANSWER);
            EXPECT_GE(r.volume, 0.1f);
            EXPECT_LE(r.volume, 0.3f);
        }
    }
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_CABINDOOR_RODENT), 2);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
}

TEST_F(Chapter1Game4Test, UnloadingALevelNeverLoadedTouchesNothing) {
    G4 never;
    spy->Clear();
    // A level that was constructed but never entered is unloaded twice. Neither call may remove a
    // menu, unload a sound or start the noises.
    never.Unload();
    never.Unload();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_GAME4), nullptr);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD), 0);
    EXPECT_FALSE(never.Rodents().IsRunning());
    Frames(10);
    EXPECT_EQ(Count(EV_CABINDOOR_RODENT), 0);
}

TEST_F(Chapter1Game4Test, LeavingCancelsTheNoisesTheTurnAndThePendulum) {
    ASSERT_TRUE(EnterDoor());
    // Runs 300 frames first, so the noises are already scheduled when the level is left.
    Frames(300);
    Hold(&handle);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME4, G4::MECHANISM));
    Hold(nullptr);
    // The handle is fitted and its turn is pending at the moment the level is left.
    ASSERT_EQ(Count(EV_ITEM_USED_QUIET), 1);
    spy->Clear();
    Leave();
    ClearRecordedEvents();
    // 4000 frames is longer than the rodent timing windows and the turn, so any timer that
    // survived Leave would post here.
    Frames(4000);
    for (int id : {EV_CABINDOOR_RODENT, EV_CABINDOOR_RODENT_ANSWER, EV_CABINDOOR_HANDLE_TURN, EV_CABINDOOR_DOOR_OPENS,
                   EV_CABINDOOR_PENDULUM_LEFT, EV_CABINDOOR_PENDULUM_RIGHT})
        EXPECT_EQ(Count(id), 0) << id;
    for (int menu : {MENU_CHAPTER1_GAME4, MENU_CHAPTER1_GAME4_CLOSEUP1, MENU_CHAPTER1_GAME4_CLOSEUP2,
                     MENU_CHAPTER1_GAME4_CLOSEUP3, MENU_CHAPTER1_GAME4_CLOSEUP4})
        EXPECT_EQ(gui->GetMenu(menu), nullptr) << menu;
    // Leave unloads exactly these five sounds, in this order.
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_UNLOAD),
              (std::vector<int>{SOUND_CABINDOOR_RODENT, SOUND_CABINDOOR_RODENT_ANSWER, SOUND_CABINDOOR_MECHANISM,
                                SOUND_CABINDOOR_DOOR, SOUND_CABINDOOR_UNLOCK}));
    EXPECT_FALSE(door.Rodents().IsRunning());
    // The handle was fitted: the next visit finds the door open.
    EXPECT_EQ(Rec().sprogress, G4::BIT_DOOR_OPEN);
}

}  // namespace

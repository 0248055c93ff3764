// The galley, entered as the chapter enters it: the plates of round one and their counter, the round
// change to a list that always holds the wine, the cat and the hook, re-entry in every round from the
// profile (a hostile record included), the barrel close-up and its sparkle, the door and the cleaver,
// hints by round, completion, the seagulls' timing, the rays' shimmer, and what Unload takes along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game2.h"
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
using G2 = cChapter1Game2;

const wchar_t kTaskText[] = L"Find the eight plates";
const wchar_t kDoorDialog[] = L"The door is shut tight";
constexpr int kBarrelPlate = 664;
constexpr int kHook = 665;
constexpr int kWine = 4;
constexpr int kCat = 15;
constexpr int kPlates[] = {664, 6, 7, 77, 777, 7777, 77777, 66666};
constexpr int kBehindDoor[] = {25, 29, 31, 33, 35};

class Chapter1Game2Test : public cChapter1ObjectSceneTest {
protected:
    Chapter1Game2Test() : cChapter1ObjectSceneTest(MENU_CHAPTER1_GAME2, CHAPTER1_GAME2_INDEX, EV_GALLEY_OBJECT_CLICK) {}

    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT inside a helper only returns
        // from that helper, so without it the fixture would go on setting up after a failure.
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // The tasks, dialogs and item names written here are the strings that the tests below
        // compare against: the round-one task text, the door's tip and the names of the three
        // fixed round-two items.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game1task0", kTaskText}},
                                            .dialogs = {{L"stage01dialog0", kDoorDialog}},
                                            .itemNames = {{L"wine", L"Wine"}, {L"cat", L"Cat"}, {L"hook", L"Hook"}}}));
        // The cleaver is a real inventory item, so the door tests can hold it and the re-entry
        // cases can put it into the profile's inventory.
        cleaver.Init(ITEM_CHAPTER1_CLEAVER, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game2/knife0u.png",
                     L"cleaver", 1, -1, D3DXVECTOR2(0.1f, 0.1f));
        // The rope serves only as "another item" in the door cases, where holding anything but the
        // cleaver must neither open the door nor show the tip.
        rope.Init(7, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game1/rope0u.png", L"rope", 0, -1,
                  D3DXVECTOR2(0.1f, 0.1f));
    }
    void TearDown() override {
        // heldItem may point at the cleaver or rope members, so it is cleared before leaving so
        // that the profile keeps no pointer into this fixture once it is gone.
        if (profile) profile->heldItem = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterGalley() { return Enter(galley, CART_CHAPTER1_GAME2); }

    // Hands the base fixture the galley's own hidden-object manager, which is where the find,
    // count and list queries below read from.
    cHiddenObjectManager& Manager() override { return galley.GetManager(); }
    cGUIMenu* Menu(int id) const { return gui->GetMenu(id); }



    // Sets the held item directly on the profile, with no pick-up event, to simulate dragging an
    // item onto a hotspot.
    void Hold(cInventoryObject* item) { profile->heldItem = item; }

    G2 galley;
    cInventoryObject cleaver;
    cInventoryObject rope;
};

// ---------------------------------------------------------------------------------------------
// Round one

TEST_F(Chapter1Game2Test, AFirstVisitAnnouncesTheGalleyAndDrawsTheEightPlates) {
    // A first visit starts from a default progress record, so the galley has to begin round one.
    ASSERT_TRUE(EnterGalley());
    // The HUD and back button are set up before the stage starts, and the task text and counter
    // come last, after the level is shown.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER1_BACK_GAME1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, 1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});

    // Both sides are sorted, so only the set of plate ids is compared and not the order in which
    // they are drawn.
    EXPECT_EQ(IdsToFind(), Sorted(kPlates));
    EXPECT_EQ(Rec().sprogress, G2::ROUND_PLATES);

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.x, -0.761f);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.09f);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at "8", one for each entry of kPlates, since no plate has been found yet.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"8");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.205f);

    // The plate in the barrel makes it sparkle; the door task waits for round two.
    EXPECT_TRUE(Running(G2::BARREL_SPARKLE));
    // kBarrelPlate is one of the eight plates, so the barrel hotspot stays enabled while that
    // plate is still to be found.
    EXPECT_TRUE(Enabled(G2::BARREL_HOTSPOT));
    EXPECT_FALSE(Running(G2::DOOR_SPARKLE_A));
    EXPECT_FALSE(Enabled(G2::DOOR_HOTSPOT));
    EXPECT_FALSE(Enabled(G2::CLEAVER));
    EXPECT_TRUE(Shown(G2::DOOR_CLOSED));
    EXPECT_FALSE(Shown(G2::DOOR_OPENED));
    // The five objects behind the door stay hidden until the door is opened in round two.
    for (int id : kBehindDoor) EXPECT_FALSE(Shown(id)) << id;

    // Two tracks and the ambience below deck.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // The scene takes six track slots, and the unused ones hold -1.
    EXPECT_EQ(music->tracks, (std::vector<int>{300102, 300101, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER1_AMBIENCE_BELOW);
}

TEST_F(Chapter1Game2Test, ARoundWordTheGalleyNeverWritesStartsTheRoundsOver) {
    // None of these progress words is one of the galley's round values, and -2 also checks that a
    // negative value is handled.
    for (int word : {1, 4, 7, -2}) {
        SCOPED_TRACE(word);
        Rec().sprogress = word;
        ASSERT_TRUE(EnterGalley());
        EXPECT_EQ(Rec().sprogress, G2::ROUND_PLATES);
        EXPECT_EQ(IdsToFind(), Sorted(kPlates));
        // At least one error must be logged for each unknown word, so that a reset is never
        // silent.
        EXPECT_GE(Errors("cChapter1Game2", 1480), 1);
        // Leaving inside the loop lets each word be tested on a fresh entry instead of on a scene
        // that is still loaded.
        Leave();
    }
}

TEST_F(Chapter1Game2Test, ReEnteringRoundOneKeepsTheFoundPlatesHiddenAndCountsTheRest) {
    ASSERT_TRUE(EnterGalley());
    ASSERT_TRUE(FindMany(3));
    std::vector<int> found;
    // The ids are read before re-entering, because re-entry rebuilds the scene and these three
    // must then come back hidden.
    for (int i = 0; i < Manager().CountFound(); ++i) found.push_back(Manager().GetFound(i)->GetId());
    ASSERT_EQ(found.size(), 3u);

    // Both recordings are cleared so that the counter check below sees only the request made on
    // re-entry.
    ClearRecordedEvents();
    ClearScenePayloads();
    ASSERT_TRUE(EnterGalley());
    EXPECT_EQ(Manager().CountToFind(), 5);
    for (int id : found) {
        const iGUIComponent* c = Manager().Find(id)->GetComponent();
        EXPECT_FALSE(c->IsVisible()) << id;
        EXPECT_FALSE(c->IsEnabled()) << id;
    }
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"5");
}

TEST_F(Chapter1Game2Test, TheBarrelSparklesUntilItsPlateIsFound) {
    ASSERT_TRUE(EnterGalley());
    // The close-up the HUD opens on the barrel's click.
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME2, G2::BARREL_HOTSPOT));
    ASSERT_EQ(Count(EV_CLOSEUP_OPEN), 1);
    // The hotspot's tag names the close-up menu, which is how the click knows which close-up to
    // open.
    EXPECT_EQ(Part(G2::BARREL_HOTSPOT)->GetTag(), MENU_CHAPTER1_GAME2_CLOSEUP);

    // The test shows the close-up menu itself and then clicks the plate inside it.
    gui->ShowMenu(MENU_CHAPTER1_GAME2_CLOSEUP, false, false);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME2_CLOSEUP, kBarrelPlate));
    EXPECT_FALSE(Manager().IsToFind(kBarrelPlate));
    EXPECT_FALSE(Running(G2::BARREL_SPARKLE));
    // Once its plate is found, the barrel stops sparkling and its hotspot stops taking clicks.
    EXPECT_FALSE(Enabled(G2::BARREL_HOTSPOT));
    gui->HideMenu(MENU_CHAPTER1_GAME2_CLOSEUP);
}

// ---------------------------------------------------------------------------------------------
// The round change

TEST_F(Chapter1Game2Test, TheLastPlateArrivingStartsRoundTwoWithTheWineTheCatAndTheHook) {
    // Round two's list is partly drawn at random, so several seeds check that the fixed wine, cat
    // and hook are present in every draw.
    for (unsigned s : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(s);
        srand(s);
        // The record is reset on each pass, because the loop reuses one fixture and the previous
        // seed ended in round two.
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterGalley());
        // Seven of the eight finds keep the galley in round one, and only the eighth changes the
        // round.
        ASSERT_TRUE(FindMany(7));
        EXPECT_EQ(Rec().sprogress, G2::ROUND_PLATES);
        ClearRecordedEvents();
        ClearScenePayloads();
        ASSERT_TRUE(FindMany(1));

        EXPECT_EQ(Rec().sprogress, G2::ROUND_TWO);
        // The list is refreshed between the arrival of the last plate and the end of that find.
        ExpectInOrder({{EV_OBJECT_ARRIVED}, {EV_TASK_LIST_REFRESH}, {EV_OBJECT_FOUND_DONE}});
        const std::vector<int> listed = IdsToFind();
        // The round-two list holds ten entries, with no counter object among them.
        EXPECT_EQ(listed.size(), 10u);
        for (int id : {kWine, kCat, kHook}) EXPECT_TRUE(Has(listed, id)) << id;
        for (cHiddenObject* o : Manager().GetToFindList()) EXPECT_NE(o->GetGroup(), GROUP_COUNTED);

        // The plates leave both menus; the door starts to sparkle and the cleaver takes clicks.
        for (int id : kPlates) EXPECT_FALSE(Manager().Find(id)->GetComponent()->IsVisible()) << id;
        EXPECT_TRUE(Running(G2::DOOR_SPARKLE_A));
        EXPECT_TRUE(Running(G2::DOOR_SPARKLE_B));
        EXPECT_TRUE(Enabled(G2::DOOR_HOTSPOT));
        EXPECT_TRUE(Enabled(G2::CLEAVER));
        EXPECT_EQ(Running(G2::BARREL_SPARKLE), Has(listed, kHook));

        // Saved with the first find: the round comes back with the same list.
        ASSERT_TRUE(FindMany(1));
        const std::vector<int> left = IdsToFind();
        ASSERT_TRUE(EnterGalley());
        EXPECT_EQ(IdsToFind(), left);
        // Re-entry must not add new entries: everything left has to come from the list drawn at
        // the round change.
        for (int id : left) EXPECT_TRUE(Has(listed, id)) << id;
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// Re-entry by the record

struct EntryCase {
    const char* name;
    int sprogress;
    bool cleaverOwned;
    bool doorOpen;
};

TEST_F(Chapter1Game2Test, EnteringRoundTwoSetsUpTheDoorAndTheCleaverFromTheRecord) {
    const EntryCase cases[] = {
        {"door shut", G2::ROUND_TWO, false, false},
        {"door shut, cleaver taken", G2::ROUND_TWO, true, false},
        {"door open", G2::ROUND_TWO_DOOR_OPEN, true, true},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.sprogress;
        // The cleaver is removed first, so that only the cases marked as owning it have it.
        profile->RemoveInventoryItem(ITEM_CHAPTER1_CLEAVER);
        if (c.cleaverOwned) profile->AddInventoryItem(&cleaver, true);
        ClearRecordedEvents();
        ClearScenePayloads();
        ASSERT_TRUE(EnterGalley());

        // No counter: the list of ten.
        EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
        EXPECT_EQ(TaskRequests(EV_TASK_LIST_REFRESH).size(), 1u);
        const std::vector<int> listed = IdsToFind();
        EXPECT_EQ(listed.size(), 10u);
        for (int id : {kWine, kCat, kHook}) EXPECT_TRUE(Has(listed, id)) << id;
        EXPECT_EQ(Rec().sprogress, c.sprogress);

        // The cleaver is shown only while it is neither owned nor used up by an open door, so for
        // example "door shut, cleaver taken" hides it.
        EXPECT_EQ(Shown(G2::CLEAVER), !c.cleaverOwned && !c.doorOpen);
        EXPECT_EQ(Shown(G2::DOOR_CLOSED), !c.doorOpen);
        EXPECT_EQ(Shown(G2::DOOR_OPENED), c.doorOpen);
        EXPECT_EQ(Enabled(G2::DOOR_HOTSPOT), !c.doorOpen);
        EXPECT_EQ(Running(G2::DOOR_SPARKLE_A), !c.doorOpen);
        // The door light only shimmers once the door is open, and the door sparkle only runs while
        // it is shut.
        EXPECT_EQ(galley.DoorLightRunning(), c.doorOpen);
        for (int id : kBehindDoor) {
            EXPECT_EQ(Shown(id), c.doorOpen) << id;
            EXPECT_EQ(Enabled(id), c.doorOpen) << id;
        }
        // Plates never come back in round two, whatever the record says.
        for (int id : kPlates) EXPECT_FALSE(Manager().Find(id)->GetComponent()->IsVisible()) << id;
        Leave();
    }
}

TEST_F(Chapter1Game2Test, AHostileRecordGivesAFreshDrawAndAMissingBonusSpotIsReportedOnce) {
    Rec().sprogress = G2::ROUND_TWO;
    // Neither 9999 nor -5 is a galley object, so the saved list cannot be used and a new draw is
    // expected.
    Rec().activeItems = {9999, -5};
    Rec().originalActiveItems = {123456};
    // BONUS_SPOT is marked as found here, so the spot must stay hidden and disabled on entry.
    Rec().foundHints = {G2::BONUS_SPOT, 777777};
    ASSERT_TRUE(EnterGalley());
    const std::vector<int> listed = IdsToFind();
    for (int id : {kWine, kCat, kHook}) EXPECT_TRUE(Has(listed, id)) << id;
    EXPECT_FALSE(Has(listed, 9999));
    EXPECT_FALSE(Shown(G2::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G2::BONUS_SPOT));
    // The test expects exactly one report under this tag and code, not one for each bad entry.
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game2", 1475), 1);
}

// ---------------------------------------------------------------------------------------------
// The door and the cleaver

struct DoorCase {
    const char* name;
    int held;  // 0 nothing, 1 another item, 2 the cleaver
    int tips;
    bool opens;
};

TEST_F(Chapter1Game2Test, TheDoorAnswersByTheItemHeld) {
    const DoorCase cases[] = {
        {"nothing held", 0, 1, false},
        {"another item", 1, 0, false},
        {"the cleaver", 2, 0, true},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = G2::ROUND_TWO;
        ASSERT_TRUE(EnterGalley());
        // The integer encoding of held maps to no item, the rope, or the cleaver.
        Hold(c.held == 0 ? nullptr : c.held == 1 ? &rope : &cleaver);
        ClearRecordedEvents();
        ClearScenePayloads();
        // The sound spy is cleared too, so that the door sound is counted only for this click.
        spy->Clear();
        ASSERT_TRUE(Click(MENU_CHAPTER1_GAME2, G2::DOOR_HOTSPOT));

        const std::vector<RecordedTip> tips = Tips();
        ASSERT_EQ(static_cast<int>(tips.size()), c.tips);
        if (c.tips) {
            EXPECT_EQ(tips[0].text, kDoorDialog);
            // The tip uses a fixed box height and ornament layout, and it is not placed at the
            // cursor.
            EXPECT_EQ(tips[0].info.height, 125);
            EXPECT_EQ(tips[0].info.ornamentLayout, 2);
            EXPECT_FALSE(tips[0].info.atCursor);
        }
        EXPECT_EQ(Count(EV_ITEM_USED), c.opens ? 1 : 0);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_GALLEY_DOOR), c.opens ? 1 : 0);
        // Opening the door is stored in the record as its own round value, so a later entry shows
        // it as open.
        EXPECT_EQ(Rec().sprogress, c.opens ? G2::ROUND_TWO_DOOR_OPEN : G2::ROUND_TWO);
        if (c.opens) {
            // The objects behind the door show at once and take clicks 0.5 s later.
            for (int id : kBehindDoor) {
                EXPECT_TRUE(Shown(id)) << id;
                EXPECT_FALSE(Enabled(id)) << id;
            }
            EXPECT_FALSE(Enabled(G2::DOOR_HOTSPOT));
            // A tag of -1 leaves the opened door's hotspot with no target to open.
            EXPECT_EQ(Part(G2::DOOR_HOTSPOT)->GetTag(), -1);
            EXPECT_FALSE(Running(G2::DOOR_SPARKLE_A));
            EXPECT_FALSE(Running(G2::DOOR_SPARKLE_B));
            EXPECT_FALSE(galley.DoorLightRunning());
            // 50 frames of 0.01 s make up the 0.5 s after which the objects behind the door take
            // clicks.
            Frames(50);
            for (int id : kBehindDoor) EXPECT_TRUE(Enabled(id)) << id;
            // The light has faded in after 1 s and shimmers from then on.
            Frames(60);
            // 50 plus 60 frames is 1.1 s, which is past the 1 s fade, so the light now runs and
            // the door ray's alpha is within the shimmer range.
            EXPECT_TRUE(galley.DoorLightRunning());
            EXPECT_GE(Part(G2::DOOR_RAY)->GetAlpha(), 0.5f);
        } else {
            // Waiting the same time without the cleaver shows that nothing is opening later on a
            // timer.
            Frames(60);
            for (int id : kBehindDoor) EXPECT_FALSE(Shown(id)) << id;
            EXPECT_TRUE(Enabled(G2::DOOR_HOTSPOT));
        }
        Hold(nullptr);
        Leave();
    }
}

TEST_F(Chapter1Game2Test, TheCleaverIsPickedUpUnlessAFindIsUnderWay) {
    Rec().sprogress = G2::ROUND_TWO;
    ASSERT_TRUE(EnterGalley());
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME2, G2::CLEAVER));
    ASSERT_EQ(Count(EV_PICK_UP_ITEM), 1);
    // The pick-up event carries the cleaver component as its data and -1 as its param.
    const RecordedEvent& pick = g_recorded[RecordedIndexOf(EV_PICK_UP_ITEM)];
    EXPECT_EQ(pick.data, Part(G2::CLEAVER));
    EXPECT_EQ(pick.param, -1);

    ClearRecordedEvents();
    // MENU_BLOCK_HINT stands for a find in progress, and the click event is posted straight to the
    // queue so that no click helper steps around that state.
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    g_eventQueue.PostEvent(EV_GALLEY_CLEAVER_CLICK, Part(G2::CLEAVER), -1);
    EXPECT_EQ(Count(EV_PICK_UP_ITEM), 0);
    gui->HideMenu(MENU_BLOCK_HINT);
}

// ---------------------------------------------------------------------------------------------
// Hints and completion

struct HintCase {
    const char* name;
    int sprogress;
    int hints;
    int taskRowHints;  // EV_HINT_FOR_ENTRY answers a plain requester with the task row
    int anyHints;      // EV_HINT_ANY points at an object or its place
};

TEST_F(Chapter1Game2Test, AHintIsForAnyObjectInRoundOneAndForATaskRowInRoundTwo) {
    const HintCase cases[] = {
        {"round one", G2::ROUND_PLATES, 3, 0, 1},
        {"round two", G2::ROUND_TWO, 3, 1, 0},
        {"door open", G2::ROUND_TWO_DOOR_OPEN, 3, 1, 0},
        {"no hints left", G2::ROUND_TWO, 0, 0, 0},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.sprogress;
        ASSERT_TRUE(EnterGalley());
        // The hint count is set after entering, so entry cannot overwrite it.
        profile->GetCurrentChapterProgress().hints = c.hints;
        ClearRecordedEvents();
        // The door hotspot is used as a plain requester, because its component is neither a task
        // row nor a listed object.
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(G2::DOOR_HOTSPOT), -1);
        EXPECT_EQ(Count(EV_HINT_TASK_ROW), c.taskRowHints);
        // In round one a hint may point at an object directly or at its place, so either event
        // counts as one.
        EXPECT_EQ(Count(EV_HINT_ON_OBJECT) + Count(EV_HINT_SHOW), c.anyHints);
        Leave();
    }
}

TEST_F(Chapter1Game2Test, TheObjectsBehindTheDoorPointHintsAtTheDoor) {
    ASSERT_TRUE(EnterGalley());
    for (int id : kBehindDoor) {
        cHiddenObject* object = Manager().Find(id);
        ASSERT_NE(object, nullptr) << id;
        // All five objects behind the door share one view point, so a hint for any of them leads
        // to the door.
        EXPECT_FLOAT_EQ(object->GetHintTarget().viewPoint.x, -0.318f) << id;
        EXPECT_FLOAT_EQ(object->GetHintTarget().viewPoint.y, 0.3637f) << id;
    }
}

TEST_F(Chapter1Game2Test, TheLastListedObjectCompletesTheGalley) {
    Rec().sprogress = G2::ROUND_TWO_DOOR_OPEN;
    ASSERT_TRUE(EnterGalley());
    // The 60 frames pass the 0.5 s delay, so the objects behind the door can be found.
    Frames(60);
    // Nine of the ten listed finds must not complete the galley, and only the tenth does.
    ASSERT_TRUE(FindMany(9));
    EXPECT_FALSE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME2_INDEX));
    ClearRecordedEvents();
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME2_INDEX));
    // The level goes inactive, a progress notice shows and the stage completes before saving, and
    // all of this happens inside the last find.
    ExpectInOrder({{EV_OBJECT_ARRIVED},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, 1},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    // Completing the galley keeps the door-open round value, but empties the saved list of active
    // items.
    EXPECT_EQ(Rec().sprogress, G2::ROUND_TWO_DOOR_OPEN);
    EXPECT_TRUE(Rec().activeItems.empty());

    // Done: no idle tip; leaving fades out to the deck.
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
    EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 0);
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    // Leaving a completed galley must post the move to game one within 200 frames, which is 2 s.
    EXPECT_TRUE(WaitForEvent(EV_CHAPTER1_TO_GAME1, 200));
}

// ---------------------------------------------------------------------------------------------
// Decoration

TEST_F(Chapter1Game2Test, TheSeagullsFlyInSeriesOfThreeThenPause) {
    ASSERT_TRUE(EnterGalley());
    ClearRecordedEvents();
    // Delivery times of the flights, in frames of 0.01 s.
    std::vector<int> flights;
    // 3000 frames cover 30 s, which is enough for three flights plus the longest pause and the
    // start of the next series.
    for (int frame = 0; frame < 3000 && flights.size() < 4; ++frame) {
        const int before = Count(EV_GALLEY_GULL_FLY);
        Frame();
        if (Count(EV_GALLEY_GULL_FLY) > before) flights.push_back(frame);
    }
    ASSERT_EQ(flights.size(), 4u);
    // The first between 2 and 5 s after entering.
    EXPECT_GE(flights[0], 195);
    // 2 to 5 s is 200 to 500 frames, and 5 frames of slack are allowed on each side.
    EXPECT_LE(flights[0], 505);
    // Out 0.6 s, away 1.5 s, back 0.6 s, then 0.65 s to the next.
    for (int i : {1, 2}) {
        // 0.6 + 1.5 + 0.6 + 0.65 s is 3.35 s, or 335 frames, with 8 frames of slack.
        EXPECT_NEAR(flights[i] - flights[i - 1], 335, 8) << i;
    }
    // After the third flight a pause of 7 to 14 s.
    const int pause = flights[3] - flights[2] - 270;
    EXPECT_GE(pause, 695);
    // 7 to 14 s is 700 to 1400 frames, and the bounds allow 5 and 10 frames of slack.
    EXPECT_LE(pause, 1410);
    // The counter of the series is back at zero after the third flight, so the next series counts
    // again from the start.
    EXPECT_EQ(galley.FlightsInSeries(), 0);
}

// Each seagull waits hidden at its home and flies out to its own place; the turns go 1012, 1014, 1013.
struct GullRow {
    int id;
    menutables::Point home;    // centre
    menutables::Point target;  // centre
};

TEST_F(Chapter1Game2Test, EachSeagullFliesFromItsHomeToItsPlaceAndBackInTurn) {
    const GullRow rows[] = {{G2::GULL_0, {-0.1684f, 0.2107f}, {-0.1357f, 0.2531f}},
                            {G2::GULL_1, {0.2099f, 0.3185f}, {0.1945f, 0.3589f}},
                            {G2::GULL_2, {0.4301f, 0.2935f}, {0.4244f, 0.3339f}}};
    // Looks up the expected row for the component an animator moves, or gives nullptr for one that
    // is not a seagull.
    auto rowOf = [&rows](int id) -> const GullRow* {
        for (const GullRow& row : rows)
            if (row.id == id) return &row;
        return nullptr;
    };
    ASSERT_TRUE(EnterGalley());
    for (const GullRow& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_FALSE(Shown(row.id));
        EXPECT_NEAR(Part(row.id)->GetCenter().x, row.home.x, 1e-4);
        EXPECT_NEAR(Part(row.id)->GetCenter().y, row.home.y, 1e-4);
    }
    ClearRecordedEvents();
    int previous = -1;
    for (int flight = 0; flight < 3; ++flight) {
        SCOPED_TRACE(flight);
        const int mark = static_cast<int>(g_recorded.size());
        // The search starts at mark, so an event left over from an earlier flight cannot match.
        ASSERT_TRUE(WaitForEvent(EV_GALLEY_GULL_OUT, 700, mark));
        auto* animator = static_cast<cGUIAnimator*>(g_recorded[RecordedIndexOf(EV_GALLEY_GULL_OUT, mark)].data);
        ASSERT_NE(animator, nullptr);
        iGUIComponent* gull = animator->GetTarget();
        ASSERT_NE(gull, nullptr);
        const GullRow* row = rowOf(gull->GetId());
        ASSERT_NE(row, nullptr) << gull->GetId();
        EXPECT_TRUE(gull->IsVisible());
        EXPECT_NEAR(gull->GetCenter().x, row->target.x, 1e-3);
        EXPECT_NEAR(gull->GetCenter().y, row->target.y, 1e-3);
        if (previous >= 0) {
            // Indexed by the previous row, this table gives the id expected to fly next: row 0 is
            // followed by GULL_1, row 1 by GULL_2 and row 2 by GULL_0.
            const int next[] = {G2::GULL_1, G2::GULL_2, G2::GULL_0};
            EXPECT_EQ(gull->GetId(), next[previous]);
        }
        // The pointer difference gives the row's index into rows, which selects the next expected
        // id.
        previous = static_cast<int>(row - rows);
        ASSERT_TRUE(WaitForEvent(EV_GALLEY_GULL_HOME, 300, mark));
        // One more frame lets the return take effect before the gull is checked as hidden and back
        // at home.
        Frames(1);
        EXPECT_FALSE(gull->IsVisible());
        EXPECT_NEAR(gull->GetCenter().x, row->home.x, 1e-3);
        EXPECT_NEAR(gull->GetCenter().y, row->home.y, 1e-3);
    }
}

TEST_F(Chapter1Game2Test, TheRaysShimmerBetweenHalfAndAboutNineTenthsAndTheDoorRayWaitsForTheDoor) {
    // The phases cover the peak at pi/2, the low at 3pi/2, zero, pi, and values outside one period
    // on both sides.
    const float phases[] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f, -10.0f, 100.0f};
    for (float p : phases) {
        EXPECT_GE(G2::RayAlpha(p), 0.5f - 1e-6f) << p;
        EXPECT_LE(G2::RayAlpha(p), 0.8846155f + 1e-6f) << p;
    }
    // The peak is near 0.8846 and the low is exactly 0.5, which are also the bounds each ray is
    // checked against below.
    EXPECT_NEAR(G2::RayAlpha(1.5707964f), 0.8846154f, 1e-5f);
    EXPECT_NEAR(G2::RayAlpha(4.712389f), 0.5f, 1e-5f);

    ASSERT_TRUE(EnterGalley());
    std::vector<float> seen;
    for (int i = 0; i < 100; ++i) {
        Frame();
        seen.push_back(Part(G2::RAY_FIRST)->GetAlpha());
        // Every ray from RAY_FIRST up to, but not including, DOOR_RAY must stay within those
        // bounds on every frame.
        for (int r = G2::RAY_FIRST; r < G2::DOOR_RAY; ++r) {
            ASSERT_GE(Part(r)->GetAlpha(), 0.5f - 1e-5f) << r;
            ASSERT_LE(Part(r)->GetAlpha(), 0.8846155f + 1e-5f) << r;
        }
    }
    // It moves.
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 0.05f);
    // The door ray stays dark while the door is shut.
    EXPECT_FALSE(galley.DoorLightRunning());
    // The door ray's final alpha stays at zero, so it is not fading toward any brightness while
    // the door is shut.
    EXPECT_FLOAT_EQ(Part(G2::DOOR_RAY)->GetFinalAlpha(), 0.0f);
}

TEST_F(Chapter1Game2Test, LeavingCancelsTheFlightsAndTheDoorSteps) {
    Rec().sprogress = G2::ROUND_TWO;
    ASSERT_TRUE(EnterGalley());
    // A seagull on its way out, the door opening.
    ASSERT_TRUE(WaitForEvent(EV_GALLEY_GULL_FLY, 600));
    // 30 frames after the flight begins, the seagull is still on its way out when the door is
    // clicked.
    Frames(30);
    Hold(&cleaver);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME2, G2::DOOR_HOTSPOT));
    Hold(nullptr);
    ASSERT_EQ(Count(EV_ITEM_USED), 1);
    Leave();
    ClearRecordedEvents();
    // 2000 frames are 20 s, which is longer than the longest pause plus a flight, so any timer
    // that survived leaving would fire in this time.
    Frames(2000);
    // No id in this range may be delivered after leaving.
    for (int id = EV_GALLEY_DOOR_LIT; id <= EV_GALLEY_CLEAVER_CLICK; ++id) EXPECT_EQ(Count(id), 0) << id;
    EXPECT_EQ(Count(EV_GALLEY_DOOR_OPENED), 0);
    // Leaving takes both the galley menu and its close-up menu along with it.
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_GAME2), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_GAME2_CLOSEUP), nullptr);
    // The door sound is unloaded exactly once when leaving.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_GALLEY_DOOR), 1);
}

}  // namespace

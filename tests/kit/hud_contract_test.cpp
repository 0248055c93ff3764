// What the scenes rely on from the HUD, run on the scene tests' stand-in and on the real cUICartridge
// alike: the flights of found objects and their arrival, the slots and the found blocker, the hint
// blocker, the fader's answers and the tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/iGUIComponent.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/SceneIds.h"
#include "game/play/cMenuBuilder.h"
#include "support/CartridgeRouting.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

constexpr int CART_CONTRACT_LEVEL = 909330;
constexpr int MENU_CONTRACT_LEVEL = 909331;
// The objects take ids 221 onward, one per repeat. Each arrival is expected to report its object's
// id as the target slot's layer.
constexpr int FIRST_OBJECT = 221;
constexpr int OBJECT_COUNT = 6;

// Six objects in a row across the play area, ids 221-226.
constexpr menutables::ComponentSpec kObjects[] = {
    {.id = FIRST_OBJECT, .place = menutables::PLACE_CENTRED, .at = {-0.3f, 0.2f}, .sizeMode = menutables::SIZE_GIVEN,
     .size = {0.08f, 0.08f}, .repeat = OBJECT_COUNT, .step = 0.05f},
};

// A level as the scenes are to the HUD: it answers the fade-in and, unless told not to, each arrival
// with the slot it names. It keeps the arrivals' data.
class cContractLevel : public iCartridge {
public:
    void Load() override {
        // The menu is built from the table each time the level loads and deleted in Unload.
        cGUIManager::Instance()->AddMenu(MENU_CONTRACT_LEVEL);
        cMenuBuilder::BuildTable(MENU_CONTRACT_LEVEL, kObjects);
    }
    void Activate() override { cGUIManager::Instance()->ShowMenu(MENU_CONTRACT_LEVEL, false, false); }
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int id, void* data, int) override {
        // Answers the fade-in at once, so the HUD's EV_LEVEL_SHOWN handling runs during Enter.
        if (id == EV_LEVEL_ENTERED) g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
        if (id != EV_OBJECT_ARRIVED) return;
        // The arrival's data is the flight's animator. Its target is the slot, and the slot's
        // layer names the found object; -1 is recorded when there is no slot.
        auto* animator = static_cast<cGUIAnimator*>(data);
        iGUIComponent* slot = animator ? animator->GetTarget() : nullptr;
        arrivals.push_back(slot ? slot->GetLayer() : -1);
        slots.push_back(slot);
        // Answering with the slot frees it. Tests clear answerArrivals to keep slots taken.
        if (answerArrivals) g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, slot, -1);
    }
    void Unload() override { cGUIManager::Instance()->DeleteMenu(MENU_CONTRACT_LEVEL); }

    std::vector<int> arrivals;  // the layer of each arrival's target
    // Kept so a test can answer a given arrival later, or answer it twice.
    std::vector<iGUIComponent*> slots;
    bool answerArrivals = true;
};

class HudContract : public cSceneHarness, public ::testing::WithParamInterface<eHud> {
protected:
    // Set in the constructor so the chosen HUD is already in place when SetUp enters the level.
    HudContract() { hud = GetParam(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_TRUE(Enter(level, CART_CONTRACT_LEVEL));
        // The level is entered and two frames run before each test.
        Frames(2);
    }

    iGUIComponent* Object(int k) { return Component(MENU_CONTRACT_LEVEL, FIRST_OBJECT + k); }
    // Posts the find with the object itself as data; k counts from 0, so Find(2) is object 223.
    void Find(int k) { g_eventQueue.PostEvent(EV_OBJECT_FOUND, Object(k), -1); }

    // Frames until the level has heard n arrivals, at most 10 s.
    ::testing::AssertionResult ArrivalsReach(size_t n) {
        // 1000 frames make 10 s, so a frame is 10 ms; the loop stops early once n arrivals are
        // heard.
        for (int frame = 0; frame < 1000 && level.arrivals.size() < n; ++frame) Frame();
        if (level.arrivals.size() >= n) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << level.arrivals.size() << " arrivals of " << n
                                             << "; last recorded: " << LastRecorded();
    }

    cContractLevel level;
};

TEST_P(HudContract, AFoundObjectFliesAndArrivesWithItsIdAsTheTargetsLayer) {
    // A free slot hides its task row, so FLIGHT_SLOT_COUNT hidden rows means every slot is free.
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT);
    level.answerArrivals = false;
    Find(2);
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT - 1);
    ASSERT_TRUE(ArrivalsReach(1));
    EXPECT_EQ(level.arrivals, std::vector<int>{FIRST_OBJECT + 2});
    // Still taken until the level answers.
    Frames(10);
    // Without an answer the slot stays taken, and nothing arrives twice.
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT - 1);
    EXPECT_EQ(Count(EV_OBJECT_ARRIVED), 1);
}

TEST_P(HudContract, FiveFindsAtOnceTakeEverySlotAndBlockFurtherClicksUntilOneIsFree) {
    level.answerArrivals = false;
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) Find(k);
    EXPECT_EQ(CountHiddenTaskRows(), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_BLOCK_FOUND));
    ASSERT_TRUE(ArrivalsReach(FLIGHT_SLOT_COUNT));
    const std::set<int> layers(level.arrivals.begin(), level.arrivals.end());
    // Five distinct layers, 221 to 225: every slot's flight arrives once and reports its own
    // object. This assumes FLIGHT_SLOT_COUNT is five.
    EXPECT_EQ(layers, (std::set<int>{221, 222, 223, 224, 225}));

    // Answering one slot frees exactly one row and drops the found blocker.
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, level.slots[0], -1);
    EXPECT_EQ(CountHiddenTaskRows(), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_BLOCK_FOUND));
}

TEST_P(HudContract, ASixthFindWithoutAFreeSlotStillArrives) {
    level.answerArrivals = false;
    for (int k = 0; k < FLIGHT_SLOT_COUNT + 1; ++k) Find(k);
    ASSERT_TRUE(ArrivalsReach(FLIGHT_SLOT_COUNT + 1));
    // The slotless sixth find, object 226, arrives first, ahead of the five flights that hold
    // slots.
    EXPECT_EQ(level.arrivals[0], FIRST_OBJECT + FLIGHT_SLOT_COUNT);
    EXPECT_EQ(CountHiddenTaskRows(), 0);
}

TEST_P(HudContract, TheLevelsAnswerFreesTheSlotAndAStaleOrDoubledAnswerDoesNothing) {
    Find(0);
    Find(1);
    ASSERT_TRUE(ArrivalsReach(2));
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT);
    // Answered slots end up hidden again.
    for (iGUIComponent* slot : level.slots) EXPECT_FALSE(slot->IsVisible());

    level.answerArrivals = false;
    Find(3);
    ASSERT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT - 1);
    // A null answer and one naming an object that is no slot must both leave the taken slot alone.
    for (void* stale : {static_cast<void*>(nullptr), static_cast<void*>(Object(4))}) {
        g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, stale, -1);
        EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT - 1);
    }
    ASSERT_TRUE(ArrivalsReach(3));
    EXPECT_EQ(level.arrivals[2], FIRST_OBJECT + 3);
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, level.slots[2], -1);
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT);
    // The same answer again, with another flight under way: that flight keeps its slot.
    Find(4);
    // A repeated answer for slot 2, already freed, must not free the slot that find 4 now holds.
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, level.slots[2], -1);
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT - 1);
}

TEST_P(HudContract, LeavingMidFlightDeliversTheArrivalAtOnceAndFreesTheSlots) {
    level.answerArrivals = false;
    Find(0);
    Find(1);
    Frames(5);
    ASSERT_TRUE(level.arrivals.empty());
    // Deactivating the HUD mid-flight must deliver both arrivals at once, free every slot and hide
    // the found blocker.
    g_cartridgeManager.DeactivateCartridge(CART_UI);
    const std::set<int> layers(level.arrivals.begin(), level.arrivals.end());
    EXPECT_EQ(layers, (std::set<int>{221, 222}));
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT);
    EXPECT_FALSE(gui->IsMenuShown(MENU_BLOCK_FOUND));
    // Nothing of the cut flights arrives later.
    Frames(500);
    EXPECT_EQ(level.arrivals.size(), 2u);
}

TEST_P(HudContract, TheHintBlockerIsHiddenByTheNextUpdate) {
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    // One update is enough to hide the hint blocker.
    Frame();
    EXPECT_FALSE(gui->IsMenuShown(MENU_BLOCK_HINT));
}

TEST_P(HudContract, TheFadersFinishEventsAreAnswered) {
    struct Case {
        int event;
        int answer;  // 0: none beyond the hidden fader
    };
    // Each event hides a shown fader. The first two must also be followed by their answer, with
    // null data and param -1.
    for (const Case c : {Case{EV_LEVEL_FADE_DONE, EV_LEVEL_FADE_CLEARED}, Case{EV_LEVEL_SHOWN, EV_CLOCK_RESUME},
                         Case{EV_FADER_HIDE, 0}, Case{EV_FADER_FADED, 0}}) {
        SCOPED_TRACE(c.event);
        gui->ShowMenu(MENU_FADER, false, false);
        // RecordedInOrder searches only from this index, so earlier cases' events cannot satisfy
        // it.
        const size_t from = g_recorded.size();
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
        if (c.answer) {
            EXPECT_TRUE(RecordedInOrder({{c.event}, {c.answer, nullptr, -1}}, from));
        }
    }
}

TEST_P(HudContract, TicksOnceASecondActiveOrNot) {
    const int before = Count(EV_HUD_TICK);
    Frames(300);
    // At 100 frames a second, 300 frames give 3 ticks. After deactivation, 200 more frames give 2,
    // for 5 in all.
    EXPECT_EQ(Count(EV_HUD_TICK) - before, 3);
    g_cartridgeManager.DeactivateCartridge(CART_UI);
    Frames(200);
    EXPECT_EQ(Count(EV_HUD_TICK) - before, 5);
}

INSTANTIATE_TEST_SUITE_P(BothHuds, HudContract, ::testing::Values(eHud::STAND_IN, eHud::REAL),
                         [](const ::testing::TestParamInfo<eHud>& info) { return HudName(info.param); });

}  // namespace

// Found objects fly from the scene to the chest: slot choice, timings, the chest, the sounds and the
// handshake with the level (the slot's layer names the object; the level's answer frees the slot).
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/cRoute.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "game/hud/cHudFoundFlights.h"
#include "hud/HudTest.h"
#include "support/CartridgeRouting.h"

using namespace hudtest;

namespace {

constexpr int kSceneMenu = 909200;
constexpr float kPops = 0.9f;   // three scalings of 0.3 s before the flight proper
constexpr float kSlack = 0.06f; // a few frames: each chained step starts in the frame after the last ends

class FoundFlights : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Routes as the main menu loads them: two per group 0-4, ids 2k and 2k + 1.
        for (int id = 0; id < 10; ++id) {
            cRoute* route = g_routeLibrary.GetRoute(id);
            for (int i = 0; i < 5; ++i) route->AddControlPoint(Point2{0.1f * i, 0.05f * (i % 2) + 0.01f * id});
            route->Rebuild();
            route->SetGroup(id / 2);
        }
        gui->AddMenu(kSceneMenu);
        gui->ShowMenu(kSceneMenu, false, false);
        twtest::EnsureCartridgeRouting();
        ActivateHudAndLevel();
        twtest::g_onEvent = [this](int id, void* data, int) {
            if (id == EV_OBJECT_ARRIVED || id == EV_OBJECT_FOUND_DONE || id == EV_CHEST_OPEN || id == EV_CHEST_CLOSE)
                times.push_back({id, now, data});
        };
    }

    // A hidden object of the scene, 0.1 x 0.1, centred at the point.
    cImage* Object(int id, D3DXVECTOR2 centre) {
        cImage* image = gui->AddImage(kSceneMenu);
        image->Init(0, id, nullptr, D3DXVECTOR2(0, 0), D3DXVECTOR2(0.1f, 0.1f));
        image->SetCenter(centre);
        return image;
    }
    cImage* ObjectAtDistance(int id, float distance) {
        return Object(id, cUICartridge::GetFlightTarget() + D3DXVECTOR2(distance, 0.0f));
    }
    void Find(iGUIComponent* object, int value = -1) { g_eventQueue.PostEvent(EV_OBJECT_FOUND, object, value); }

    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i) {
            now += 0.01;
            Frame(0.01);
        }
    }
    iGUIComponent* Slot(int k) { return Component(MENU_HUD_OVERLAY, k); }
    std::vector<int> BusySlots() {
        std::vector<int> busy;
        for (int k = FLIGHT_SLOT_COUNT - 1; k >= 0; --k)
            if (Slot(k) && Slot(k)->IsVisible()) busy.push_back(k);
        return busy;
    }
    // Times of the recorded flight events with the id.
    std::vector<double> TimesOf(int id) const {
        std::vector<double> out;
        for (const auto& t : times)
            if (t.id == id) out.push_back(t.time);
        return out;
    }
    void* LastDataOf(int id) const {
        for (auto it = times.rbegin(); it != times.rend(); ++it)
            if (it->id == id) return it->data;
        return nullptr;
    }
    std::vector<int> FoundSounds() const {
        std::vector<int> out;
        for (int id : spy->Ids(cSoundEngine::CALL_PLAY_SFX))
            if (id == SOUND_FOUND || id == SOUND_FOUND_OVERLAP || id == SOUND_FOUND_SPECIAL || id == 777)
                out.push_back(id);
        return out;
    }

    struct Timed {
        int id;
        double time;
        void* data;
    };
    std::vector<Timed> times;
    double now = 0.0;
};

TEST_F(FoundFlights, QuickFindsTakeTheHighestFreeSlotAndNeverTheLastOneWhileAnotherIsFree) {
    ASSERT_NE(Slot(0), nullptr) << "the overlay's flight slots are missing";
    level->answerArrivals = false;
    Find(ObjectAtDistance(701, 1.0f));
    EXPECT_EQ(BusySlots(), std::vector<int>({4}));
    Find(ObjectAtDistance(702, 1.0f));
    EXPECT_EQ(BusySlots(), std::vector<int>({4, 3}));

    // Slot 3 ends first; the next find leaves it out although it is the highest but one free.
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, Slot(3), -1);
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, Slot(4), -1);
    EXPECT_TRUE(BusySlots().empty());
    Find(ObjectAtDistance(703, 1.0f));
    EXPECT_EQ(BusySlots(), std::vector<int>({4}));
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, Slot(4), -1);
    Find(ObjectAtDistance(704, 1.0f));
    EXPECT_EQ(BusySlots(), std::vector<int>({3}));
}

struct FlightCase {
    float distance;
    float seconds;  // the flight proper, after the pops
    int turns;
};

class FlightTimes : public FoundFlights, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTimes, FliesTurnsShrinksAndFadesOnTheDistanceClock) {
    const FlightCase c = GetParam();
    cImage* object = ObjectAtDistance(710, c.distance);
    EXPECT_NEAR(cHudFoundFlights::FlightTime(object->GetCenter()), c.seconds, 1e-4);
    ASSERT_NE(Slot(4), nullptr);
    level->answerArrivals = false;
    Find(object);

    // Sample the slot every frame until it arrives.
    double fadeStart = -1.0, transparent = -1.0;
    while (TimesOf(EV_OBJECT_ARRIVED).empty() && now < 5.0) {
        Run(0.01);
        const float alpha = Slot(4)->GetAlpha();
        if (fadeStart < 0.0 && alpha < 0.999f) fadeStart = now;
        if (transparent < 0.0 && alpha < 0.001f) transparent = now;
    }
    ASSERT_EQ(TimesOf(EV_OBJECT_ARRIVED).size(), 1u);
    EXPECT_NEAR(TimesOf(EV_OBJECT_ARRIVED)[0], kPops + c.seconds, kSlack);
    EXPECT_NEAR(fadeStart, kPops + c.seconds - 0.3, kSlack);
    EXPECT_NEAR(transparent, kPops + c.seconds - 0.1, kSlack);
    EXPECT_NEAR(Slot(4)->GetRotation(), c.turns * 6.2831855f, 1e-3);
    // Back from 1.2 times to its own size by the time it fades out.
    EXPECT_NEAR(Slot(4)->GetSize().x, 0.1f, 1e-3);
    const D3DXVECTOR2 end = Slot(4)->GetCenter() - cUICartridge::GetFlightTarget();
    EXPECT_NEAR(std::hypot(end.x, end.y), 0.0f, 1e-3) << "lands on the chest";
}

INSTANTIATE_TEST_SUITE_P(Distances, FlightTimes,
                         ::testing::Values(FlightCase{1.5f, 2.0f, 2}, FlightCase{0.75f, 1.5f, 1},
                                           FlightCase{0.0f, 1.0f, 1}),
                         [](const ::testing::TestParamInfo<FlightCase>& info) {
                             return "Distance" + std::to_string(static_cast<int>(info.param.distance * 100));
                         });

TEST_F(FoundFlights, TheChestOpensForALoneFlightOnlyAndClosesHalfASecondAfterTheLast) {
    ASSERT_NE(Slot(0), nullptr);
    Find(ObjectAtDistance(720, 1.5f));
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(EV_CHEST_OPEN));
    Run(0.2);
    Find(ObjectAtDistance(721, 0.75f));  // another flight runs: no second opening
    Run(4.0);

    ASSERT_EQ(TimesOf(EV_OBJECT_FOUND_DONE).size(), 2u);
    ASSERT_EQ(TimesOf(EV_CHEST_OPEN).size(), 1u);
    EXPECT_NEAR(TimesOf(EV_CHEST_OPEN)[0], 2.0, kSlack) << "T seconds after the start, 0.9 s before arrival";
    ASSERT_EQ(TimesOf(EV_CHEST_CLOSE).size(), 1u);
    EXPECT_NEAR(TimesOf(EV_CHEST_CLOSE)[0], TimesOf(EV_OBJECT_FOUND_DONE)[1] + 0.5, kSlack);
    EXPECT_TRUE(BusySlots().empty());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
}

TEST_F(FoundFlights, TheNextFoundSoundServesOneFindAndValue2000DoesNotUseItUp) {
    g_eventQueue.PostEvent(EV_NEXT_FOUND_SOUND, nullptr, 777);
    Find(ObjectAtDistance(730, 1.0f), FOUND_VALUE_SPECIAL);
    Find(ObjectAtDistance(731, 1.0f));
    Find(ObjectAtDistance(732, 1.0f));
    EXPECT_EQ(FoundSounds(), std::vector<int>({SOUND_FOUND_SPECIAL, 777, SOUND_FOUND}));
}

TEST_F(FoundFlights, TheArrivalNamesTheObjectByTheSlotsLayerAndTheAnswerFreesTheSlot) {
    ASSERT_NE(Slot(4), nullptr);
    level->answerArrivals = false;
    Find(ObjectAtDistance(4711, 0.5f));
    EXPECT_FALSE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled()) << "no panel clicks during a flight";
    Run(3.0);
    ASSERT_EQ(level->Received(EV_OBJECT_ARRIVED), 1);
    auto* animator = static_cast<cGUIAnimator*>(LastDataOf(EV_OBJECT_ARRIVED));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetTarget(), Slot(4));
    EXPECT_EQ(animator->GetTarget()->GetLayer(), 4711);

    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, Slot(4), -1);
    EXPECT_FALSE(Slot(4)->IsVisible());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_EQ(CountHiddenTaskRows(), FLIGHT_SLOT_COUNT);
}

TEST_F(FoundFlights, AFindWithoutAFreeSlotStillArrivesSoThatTheStageCanEnd) {
    ASSERT_NE(Slot(0), nullptr);
    level->answerArrivals = false;
    for (int i = 0; i < FLIGHT_SLOT_COUNT; ++i) {
        EXPECT_FALSE(gui->IsMenuShown(MENU_BLOCK_FOUND)) << "before find " << i;
        Find(ObjectAtDistance(740 + i, 1.0f));
    }
    EXPECT_TRUE(gui->IsMenuShown(MENU_BLOCK_FOUND)) << "the last free slot blocks the level's clicks";
    EXPECT_EQ(CountHiddenTaskRows(), 0);

    Find(ObjectAtDistance(799, 1.0f));
    EXPECT_EQ(Errors("cUICartridge", 5503), 1);
    ASSERT_EQ(level->Received(EV_OBJECT_ARRIVED), 1) << "arrives at once, without a flight";
    auto* animator = static_cast<cGUIAnimator*>(LastDataOf(EV_OBJECT_ARRIVED));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetTarget()->GetLayer(), 799);

    // The level's answer frees nothing: the five flights go on.
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, animator->GetTarget(), -1);
    EXPECT_EQ(CountHiddenTaskRows(), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_BLOCK_FOUND));
}

TEST_F(FoundFlights, AnAnswerThatNamesNoSlotIsReportedAndFreesNothing) {
    ASSERT_NE(Slot(4), nullptr);
    level->answerArrivals = false;
    Find(ObjectAtDistance(750, 1.0f));
    int notASlot = 0;
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, &notASlot, -1);
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, nullptr, -1);
    EXPECT_EQ(twtest::CountErrorReports(LogLines(), "hud/cHudFoundFlights.cpp"), 2);
    EXPECT_EQ(BusySlots(), std::vector<int>({4}));
    EXPECT_FALSE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
}

TEST_F(FoundFlights, ADoubledAnswerForAFreedSlotIsReportedAndEndsNothingAgain) {
    ASSERT_NE(Slot(4), nullptr);
    Find(ObjectAtDistance(760, 0.5f));
    Run(3.0);  // arrives; the level answers; the chest closes half a second later
    ASSERT_EQ(TimesOf(EV_OBJECT_FOUND_DONE).size(), 1u);
    ASSERT_EQ(TimesOf(EV_CHEST_CLOSE).size(), 1u);
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(EV_CHEST_CLOSE));

    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, Slot(4), -1);
    EXPECT_EQ(twtest::CountErrorReports(LogLines(), "hud/cHudFoundFlights.cpp"), 1);
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(EV_CHEST_CLOSE)) << "the closed chest is not closed again";
    EXPECT_FALSE(Slot(4)->IsVisible());
}

// A scene switch while flights run: the HUD is deactivated and hears nothing more, so no flight may
// keep a slot, the panel disabled or the level's clicks blocked into the next level.
struct CutCase {
    const char* name;
    int finds;            // objects found at distance 1.0, one frame apart
    double flown;         // seconds between the finds and the switch
    bool levelAnswers;    // the level answers an arrival
    bool levelGone;       // the chapter unregisters the level before it deactivates the HUD
    int arrivalsAtSwitch; // arrivals the switch delivers to the level
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class FlightsCutBySwitch : public FoundFlights, public ::testing::WithParamInterface<CutCase> {
protected:
    void SetUp() override {
        FoundFlights::SetUp();
        // Each arrival with the free slots that the level sees when it checks for the stage's end.
        auto recordTimes = twtest::g_onEvent;
        twtest::g_onEvent = [this, recordTimes](int id, void* data, int value) {
            recordTimes(id, data, value);
            if (id == EV_OBJECT_ARRIVED) {
                auto* animator = static_cast<cGUIAnimator*>(data);
                arrivals.push_back({animator ? animator->GetTarget()->GetLayer() : -1, CountHiddenTaskRows()});
            }
        };
    }
    struct Arrival {
        int object;
        int freeSlots;
    };
    std::vector<Arrival> arrivals;
};

TEST_P(FlightsCutBySwitch, EndEveryFlightAndArriveOnlyAtALevelThatIsStillThere) {
    const CutCase c = GetParam();
    ASSERT_NE(Slot(0), nullptr);
    level->answerArrivals = c.levelAnswers;
    for (int i = 0; i < c.finds; ++i) {
        Find(ObjectAtDistance(800 + i, 1.0f));
        Run(0.01);
    }
    Run(c.flown);
    ASSERT_EQ(static_cast<int>(BusySlots().size()), c.finds) << "the flights still take their slots";
    EXPECT_EQ(gui->IsMenuShown(MENU_BLOCK_FOUND), c.finds == FLIGHT_SLOT_COUNT);
    const size_t arrivedBefore = arrivals.size();
    const int levelArrivalsBefore = level->Received(EV_OBJECT_ARRIVED);

    if (c.levelGone) level->Unregister();
    g_cartridgeManager.DeactivateCartridge(CART_UI);

    EXPECT_TRUE(BusySlots().empty());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_FALSE(gui->IsMenuShown(MENU_BLOCK_FOUND));
    for (int k = 0; k < FLIGHT_SLOT_COUNT; ++k) {
        iGUIComponent* flash = Component(MENU_HUD_OVERLAY, FLIGHT_FLASH + FLIGHT_COMPONENT_STEP * k);
        ASSERT_NE(flash, nullptr);
        EXPECT_FALSE(flash->IsVisible()) << "flash " << k;
    }

    const std::vector<Arrival> atSwitch(arrivals.begin() + static_cast<long>(arrivedBefore), arrivals.end());
    const int levelArrivals = level->Received(EV_OBJECT_ARRIVED) - levelArrivalsBefore;
    if (c.levelGone) {
        EXPECT_EQ(levelArrivals, 0);
    } else {
        EXPECT_EQ(levelArrivals, c.arrivalsAtSwitch);
        ASSERT_EQ(static_cast<int>(atSwitch.size()), c.arrivalsAtSwitch);
        // Each cut flight names its own object, and only the last sees no other flight: the stage
        // ends once, as on the normal road.
        std::vector<int> objects;
        int lone = 0;
        for (const Arrival& a : atSwitch) {
            objects.push_back(a.object);
            lone += a.freeSlots > FLIGHT_SLOT_COUNT - 2;
        }
        std::sort(objects.begin(), objects.end());
        for (int i = 0; i < c.arrivalsAtSwitch; ++i) EXPECT_EQ(objects[static_cast<size_t>(i)], 800 + c.finds - c.arrivalsAtSwitch + i);
        if (c.arrivalsAtSwitch > 0) {
            EXPECT_EQ(lone, 1);
        }
    }

    // The cut flights stay silent: no more steps, ticks or arrivals, and the chest neither opens
    // nor closes later (nothing waits for the next level).
    const int ticks = Count(EV_FLIGHT_TICK);
    const size_t arrivedAfter = arrivals.size();
    const size_t chestBefore = TimesOf(EV_CHEST_OPEN).size() + TimesOf(EV_CHEST_CLOSE).size();
    Run(3.0);
    EXPECT_EQ(Count(EV_FLIGHT_TICK), ticks);
    EXPECT_EQ(arrivals.size(), arrivedAfter);
    EXPECT_EQ(TimesOf(EV_CHEST_OPEN).size() + TimesOf(EV_CHEST_CLOSE).size(), chestBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, FlightsCutBySwitch,
    ::testing::Values(CutCase{"PoppingLevelStays", 1, 0.2, true, false, 1},
                      CutCase{"FlyingLevelStays", 1, 1.2, true, false, 1},
                      CutCase{"FiveFlyingLevelStays", FLIGHT_SLOT_COUNT, 1.2, true, false, FLIGHT_SLOT_COUNT},
                      CutCase{"FlyingLevelSilent", 2, 1.2, false, false, 2},
                      CutCase{"FlyingLevelGone", 2, 1.2, true, true, 0},
                      // Arrived, the level has not answered: it does not arrive a second time.
                      CutCase{"ArrivedUnanswered", 1, 3.0, false, false, 0}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(FoundFlights, TheNextLevelsFindFliesNormallyAfterACutFlight) {
    ASSERT_NE(Slot(4), nullptr);
    Find(ObjectAtDistance(820, 1.0f));
    Run(1.2);
    level->Unregister();
    g_cartridgeManager.DeactivateCartridge(CART_UI);

    // The next scene: a level registered after the HUD, then both activated.
    level = std::make_unique<TestLevel>();
    level->Register(TestLevel::CART_ID);
    ActivateHudAndLevel();
    level->answerArrivals = false;
    times.clear();
    const double start = now;
    Find(ObjectAtDistance(821, 0.75f));
    EXPECT_EQ(BusySlots(), std::vector<int>({3})) << "a fresh slot, not the last one used";
    EXPECT_FALSE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(EV_CHEST_OPEN)) << "a lone flight opens the chest";
    Run(3.0);

    ASSERT_EQ(level->Received(EV_OBJECT_ARRIVED), 1);
    auto* animator = static_cast<cGUIAnimator*>(LastDataOf(EV_OBJECT_ARRIVED));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetTarget(), Slot(3));
    EXPECT_EQ(Slot(3)->GetLayer(), 821);
    EXPECT_NEAR(TimesOf(EV_OBJECT_ARRIVED)[0] - start, kPops + 1.5, kSlack);
    ASSERT_EQ(TimesOf(EV_CHEST_OPEN).size(), 1u);
    EXPECT_NEAR(TimesOf(EV_CHEST_OPEN)[0] - start, 1.5, kSlack);

    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, Slot(3), -1);
    Run(1.0);
    EXPECT_EQ(TimesOf(EV_CHEST_CLOSE).size(), 1u);
    EXPECT_TRUE(BusySlots().empty());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_EQ(twtest::CountErrorReports(LogLines(), "hud/cHudFoundFlights.cpp"), 0);
}

}  // namespace

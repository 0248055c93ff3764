// The chapter-5 night level, entered as the chapter enters it: the announcement with the mode before
// the panel and the music once the menu shows, the first panel through the queue, the night in two
// copies (the sky strips at their pixels, the animations and their twins, the objects each followed by
// its twin, the ring that is no object), the draw of eight differences in each copy with its fixed
// members, a find and the counter, the map piece opening the island map at once and stopping the second
// cursor until the map closes, the completion held until then, a visit after completion, the shooting
// stars, the bonus spot, the ways out, the panel requests it answers, what every spot-the-difference
// level shows (the shared suite) and (on both HUDs) that nothing of it stays after it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game3.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSpotDifference.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/SpotDifferenceSuite.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using G3 = cChapter5Game3;

constexpr int C = CHAPTER5_INDEX;
constexpr int G = CHAPTER5_GAME3_INDEX;
constexpr int MENU = MENU_CHAPTER5_GAME3;
constexpr int TWIN = cSpotDifference::TWIN_STEP;
constexpr int STAR = EV_CHAPTER5_GAME3_STAR_FIRST;
const wchar_t kTaskText[] = L"Find the sixteen differences of the night";

constexpr int kUpperIds[] = {100, 101, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
                             116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 131};
constexpr int kCreatures[] = {107, 108, 109};
constexpr int kUpperCrosses[] = {113, 118};

bool IsUpper(int id) { return id < 200; }
int TwinOf(int id) { return IsUpper(id) ? id + TWIN : id - TWIN; }
template <class Range>
bool In(const Range& range, int id) {
    return std::find(std::begin(range), std::end(range), id) != std::end(range);
}

class Chapter5Game3Test : public cChapterObjectSceneTest {
protected:
    Chapter5Game3Test() : cChapterObjectSceneTest(C, MENU, G, EV_OBJECT_CLICKED) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch4game2task0", kTaskText}}}));
        profile->currentChapter = C;
    }
    void TearDown() override {
        g_onEvent = nullptr;
        g_islandMapOpen = false;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterLevel() { return Enter(level, CART_CHAPTER5_GAME3); }
    cHiddenObjectManager& Manager() override { return level.GetManager(); }

    std::vector<int> ToFind() {
        std::vector<int> ids;
        for (cHiddenObject* o : Manager().GetToFindList()) ids.push_back(o->GetId());
        return ids;
    }
    // The pointer over the lower copy, away from the panel: the second cursor shows.
    void PointIntoTheScene() {
        PointAtWorld({0.7f, -0.5f});
        Frames(2);
    }
    // Every object to find but the map piece, each flight to its end.
    ::testing::AssertionResult FindAllButTheMap() {
        while (Manager().CountToFind() > 1) {
            cHiddenObject* next = Manager().GetToFind(0);
            if (next->GetId() == G3::MAP_PIECE) next = Manager().GetToFind(1);
            ::testing::AssertionResult r = FindObject(next);
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // The island map as the chapter shows it: open from its post until the test closes it.
    void MapOpensOnItsPost() {
        g_onEvent = [](int id, void*, int) {
            if (id == EV_ISLAND_MAP_OPEN) g_islandMapOpen = true;
        };
    }
    void CloseTheMap() {
        g_onEvent = nullptr;
        g_islandMapOpen = false;
        g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
        Frames(2);
    }

    G3 level;
};

void ExpectNear(const D3DXVECTOR2& actual, const D3DXVECTOR2& expected, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// ---------------------------------------------------------------------------------------------
// Entry and the two copies

TEST_F(Chapter5Game3Test, AFirstVisitPutsTheModeBeforeThePanelStartsTheMusicOnceShownAndCountsSixteen) {
    int scenesAtStage = -1;
    int scenesAtNamePlate = -1;
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_STAGE_STARTED) scenesAtStage = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
        if (id == EV_NAME_PLATE_FADE_OUT) scenesAtNamePlate = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
    };
    ASSERT_TRUE(EnterLevel());
    g_onEvent = nullptr;
    EXPECT_EQ(scenesAtStage, 0);
    EXPECT_EQ(scenesAtNamePlate, 1) << "the music right before the name plate";
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks, (std::vector<int>{300105, 300104, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, 300015);

    ExpectInOrder({{EV_HUD_MODE, ANY, 0},
                   {EV_HUD_PANEL_SETUP, ANY, 1},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER5_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, G},
                   {EV_NAME_PLATE_FADE_OUT, ANY, -1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_FIRST},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    EXPECT_TRUE(gui->IsMenuShown(MENU));
    // The first three star pairs wait for their first flight; the fourth never flies.
    for (int pair = 0; pair < 3; ++pair) EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(STAR + 2 * pair)) << pair;
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(STAR + 6));

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    ExpectNear(texts[0].request.textSize, {0.26f, 0.65f}, "text size", 1e-6f);
    ExpectNear(texts[0].request.textPosition, {-0.761f, 0.3f}, "text position", 1e-6f);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"16");
    ExpectNear(counters[0].request.counterPosition, {-0.731f, -0.193f}, "counter", 1e-6f);
    ExpectNear(counters[0].request.partnerCounterPosition, {-0.731f, -0.193f}, "second counter", 1e-6f);
    ExpectNear(counters[0].request.counterOffset, {0.0f, -0.04f}, "counter offset", 1e-6f);
}

TEST_F(Chapter5Game3Test, TheNightStandsTwiceItsSkyAtItsPixelsAndEachObjectFollowedByItsTwin) {
    ASSERT_TRUE(EnterLevel());
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    // The night skies and the clouds at their back-buffer pixels; the lower ones drawn moved.
    ExpectNear(Part(333)->GetPosition(), PixelsToWorldSize(140, 0) + origin, "bg0");
    ExpectNear(Part(334)->GetPosition(), Part(333)->GetPosition(), "lower bg0 place");
    ExpectNear(Part(334)->GetOffset(), offset, "lower bg0 drawn");
    ExpectNear(Part(335)->GetPosition(), PixelsToWorldSize(652, 0) + origin, "bg1");
    ExpectNear(Part(G3::CLOUDS)->GetPosition(), ScenePixelToWorld(0, 10), "clouds");
    ExpectNear(Part(G3::CLOUDS_LOWER)->GetOffset(), offset, "lower clouds drawn");
    ExpectNear(Part(G3::CLOUDS)->GetSize(), Part(G3::BORDER)->GetSize() * 1.289f, "clouds 1.289 times");
    // The animations: A and B with their twins below, C in the lower copy with its twin above.
    ExpectNear(Part(G3::FRAMES_A)->GetCenter(), {-0.1607f, 0.407f}, "A");
    ExpectNear(Part(G3::FRAMES_A_TWIN)->GetCenter(), D3DXVECTOR2(-0.1607f, 0.407f) + offset, "A twin");
    ExpectNear(Part(G3::FRAMES_B_TWIN)->GetCenter(), D3DXVECTOR2(0.5206f, 0.4455f) + offset, "B twin");
    ExpectNear(Part(G3::FRAMES_C)->GetCenter(), {0.1087f, -0.205f}, "C");
    ExpectNear(Part(G3::FRAMES_C_TWIN)->GetCenter(), D3DXVECTOR2(0.1087f, -0.205f) - offset, "C twin");
    // The stars wait unseen, turned, their light added.
    EXPECT_EQ(Part(330)->GetAlpha(), 0.0f);
    EXPECT_NEAR(Part(381)->GetRotation(), 21.0f * 3.14159265f / 180.0f, 1e-5f);

    // Sixty objects; the ring is drawn in both copies but is none of them.
    EXPECT_EQ(Manager().CountRegistered(), 60);
    EXPECT_EQ(Manager().Find(G3::RING), nullptr);
    EXPECT_EQ(Manager().Find(G3::RING + TWIN), nullptr);
    ASSERT_NE(Part(G3::RING + TWIN), nullptr);
    ExpectNear(Part(G3::RING + TWIN)->GetPosition(), Part(G3::RING)->GetPosition() + offset, "ring twin");
    EXPECT_NEAR(Part(G3::RING + TWIN)->GetHitRect().top, 0.1722f + offset.y, 1e-5f);
    for (int id : kUpperIds) {
        SCOPED_TRACE(id);
        cHiddenObject* upper = Manager().Find(id);
        cHiddenObject* lower = Manager().Find(id + TWIN);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        const int group = In(kCreatures, id) ? 2 : In(kUpperCrosses, id) ? 4 : 0;
        EXPECT_EQ(upper->GetGroup(), group);
        EXPECT_EQ(lower->GetGroup(), group + 1);
        EXPECT_EQ(upper->GetComponent()->GetLayer(), 1);
        ExpectNear(lower->GetComponent()->GetPosition(), upper->GetComponent()->GetPosition() + offset, "twin");
        EXPECT_NEAR(lower->GetComponent()->GetHitRect().top, upper->GetComponent()->GetHitRect().top + offset.y, 1e-5f);
        ExpectNear(lower->GetHintTarget().point, upper->GetHintTarget().point + offset, "twin's hint point");
    }
    EXPECT_NEAR(Manager().Find(119)->GetHintTarget().point.x, -0.1934f, 1e-5f);

    // Made in the table's order: each object, then its twin, the ring between the fence and the sword.
    cGUIMenu* menu = gui->GetMenu(MENU);
    std::vector<int> order;
    for (int i = 0; i < menu->GetComponentCount(); ++i) {
        const int id = menu->GetComponentAt(i)->GetId();
        if (menu->GetComponentAt(i)->GetLayer() == 1) order.push_back(id);
    }
    const std::vector<int> head(order.begin(), order.begin() + std::min<size_t>(order.size(), 8));
    EXPECT_EQ(head, (std::vector<int>{100, 200, 101, 201, 102, 202, 103, 203}));
}

TEST_F(Chapter5Game3Test, EachDrawHasOneCreatureTheMapAForcedOneUpAndOneCrossDownOnePerPair) {
    std::set<int> creatures;
    std::set<int> crosses;
    for (unsigned s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        srand(s * 7919u);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterLevel());
        const std::vector<int> ids = ToFind();
        ASSERT_EQ(ids.size(), 16u);
        std::set<int> pairs;
        for (size_t i = 0; i < ids.size(); ++i) {
            const int id = ids[i];
            EXPECT_EQ(IsUpper(id), i < 8) << id;
            EXPECT_TRUE(pairs.insert(id % TWIN).second) << "pair of " << id << " twice";
            EXPECT_TRUE(Shown(id) && Enabled(id)) << id;
            EXPECT_FALSE(Shown(TwinOf(id)) || Enabled(TwinOf(id))) << TwinOf(id);
            EXPECT_FALSE(Manager().Find(TwinOf(id))->IsEnabled()) << TwinOf(id);
            // The counterparts of the creatures and the crosses are never drawn.
            const int group = Manager().Find(id)->GetGroup();
            EXPECT_TRUE(group != 3 && group != 4) << id;
        }
        const std::vector<int> upper(ids.begin(), ids.begin() + 8);
        const std::vector<int> lower(ids.begin() + 8, ids.end());
        EXPECT_EQ(std::count_if(upper.begin(), upper.end(), [](int id) { return In(kCreatures, id); }), 1);
        for (int id : upper)
            if (In(kCreatures, id)) creatures.insert(id);
        EXPECT_TRUE(In(upper, G3::MAP_PIECE));
        EXPECT_TRUE(std::any_of(std::begin(G3::FORCED), std::end(G3::FORCED), [&](int id) { return In(upper, id); }));
        EXPECT_EQ(std::count_if(lower.begin(), lower.end(), [](int id) { return id == 213 || id == 218; }), 1);
        for (int id : lower)
            if (id == 213 || id == 218) crosses.insert(id);
        // The picks and their twins are the selection; the twins count as found.
        EXPECT_EQ(Manager().CountActive(), 32);
        EXPECT_EQ(Manager().CountFound(), 16);
        Leave();
    }
    EXPECT_EQ(creatures.size(), 3u);
    EXPECT_EQ(crosses.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Finding

TEST_F(Chapter5Game3Test, TheRingAPairNotDrawnAndAHiddenTwinTakeNoClickAndADifferenceCounts) {
    ASSERT_TRUE(EnterLevel());
    const std::vector<int> ids = ToFind();
    std::set<int> drawn;
    for (int id : ids) drawn.insert(id % TWIN);
    ClearRecordedEvents();
    ClearScenePayloads();
    std::vector<int> idle = {G3::RING, G3::RING + TWIN};
    for (int id : kUpperIds)
        if (!drawn.count(id % TWIN)) idle.insert(idle.end(), {id, id + TWIN});
    for (int id : idle) {
        ASSERT_TRUE(Click(MENU, id)) << id;
        EXPECT_EQ(Count(EV_OBJECT_FOUND), 0) << id;
    }
    // Where a hidden twin stands, the click finds nothing either.
    const GUIRect hidden = Part(TwinOf(ids.front()))->GetHitRect();
    LeftClickAt({(hidden.left + hidden.right) / 2, (hidden.top + hidden.bottom) / 2});
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_TRUE(Rec().originalActiveItems.empty()) << "nothing saved";

    const int lower = ids.back();
    ASSERT_TRUE(Click(MENU, lower));
    ExpectInOrder({{EV_OBJECT_FOUND, Part(lower)}, {EV_TASK_COUNTER}});
    EXPECT_FALSE(Shown(lower) || Enabled(lower));
    EXPECT_EQ(Rec().activeItems.size(), 15u);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"15");
    EXPECT_TRUE(counters[0].request.crossFade);
    EXPECT_FLOAT_EQ(counters[0].request.fadeTime, 0.2f);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.193f);
}

TEST_F(Chapter5Game3Test, TheMapPieceOpensTheMapBeforeItsFlightAndStopsTheCursorUntilTheMapCloses) {
    ASSERT_TRUE(EnterLevel());
    PointIntoTheScene();
    ASSERT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, 10), 1);
    ClearRecordedEvents();
    MapOpensOnItsPost();
    ASSERT_TRUE(Click(MENU, G3::MAP_PIECE));
    ExpectInOrder({{EV_ISLAND_MAP_OPEN, ANY, G},
                   {EV_CURSOR_AUX_HIDE, ANY, 10},
                   {EV_OBJECT_FOUND, Part(G3::MAP_PIECE)},
                   {EV_TASK_COUNTER}});
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 1);
    PointIntoTheScene();
    Frames(10);
    EXPECT_EQ(Count(EV_CURSOR_AUX_SHOW), 0);

    // The map closes with objects left: the cursor comes back, nothing completes.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    CloseTheMap();
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, 10), 1);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    EXPECT_FALSE(Rec().completed);
    EXPECT_EQ(Manager().CountToFind(), 15);
}

TEST_F(Chapter5Game3Test, AMapPieceFoundLastFinishesTheStageOnlyWhenTheMapCloses) {
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(FindAllButTheMap());
    ASSERT_EQ(ToFind(), std::vector<int>{G3::MAP_PIECE});
    PointIntoTheScene();
    ClearRecordedEvents();
    ClearScenePayloads();
    MapOpensOnItsPost();
    ASSERT_TRUE(FindObject(Manager().GetToFind(0)));
    // Marked completed at the arrival; the rest waits for the map.
    EXPECT_TRUE(Rec().completed);
    EXPECT_EQ(Count(EV_LEVEL_INACTIVE), 0);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    EXPECT_FALSE(Rec().originalActiveItems.empty());
    // The counter ends at 0 and nothing fades the task lines out.
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"0");
    EXPECT_TRUE(counters[0].request.show);
    EXPECT_EQ(Count(EV_TASK_TEXT), 0);

    bool emptiedAtInactive = false;
    ClearRecordedEvents();
    g_islandMapOpen = false;
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_LEVEL_INACTIVE) emptiedAtInactive = Rec().originalActiveItems.empty();
    };
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    g_onEvent = nullptr;
    ExpectInOrder({{EV_LEVEL_INACTIVE, ANY, -1},
                   {EV_PROGRESS_NOTICE, ANY, -1},
                   {EV_STAGE_COMPLETE, ANY, G},
                   {EV_CURSOR_AUX_HIDE, ANY, 10},
                   {EV_SAVE_ALL, ANY, -1}});
    EXPECT_TRUE(emptiedAtInactive);
    // A doubled closing does nothing more, and the cursor stays stopped.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    PointAtWorld({-0.7f, 0.0f});
    Frames(2);
    PointIntoTheScene();
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    EXPECT_EQ(Count(EV_CURSOR_AUX_SHOW), 0);
}

TEST_F(Chapter5Game3Test, WithTheMapFoundEarlierTheLastArrivalEmptiesTheSelectionThenFinishes) {
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(FindObject(Manager().Find(G3::MAP_PIECE)));
    CloseTheMap();
    PointIntoTheScene();
    ASSERT_TRUE(FindMany(14));
    ClearRecordedEvents();
    bool emptiedAtInactive = false;
    bool completedAtInactive = false;
    g_onEvent = [&](int id, void*, int) {
        if (id != EV_LEVEL_INACTIVE) return;
        emptiedAtInactive = Rec().originalActiveItems.empty();
        completedAtInactive = Rec().completed;
    };
    ASSERT_TRUE(FindAll());
    g_onEvent = nullptr;
    ExpectInOrder({{EV_OBJECT_ARRIVED},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, G},
                   {EV_CURSOR_AUX_HIDE, ANY, 10},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    EXPECT_TRUE(emptiedAtInactive);
    EXPECT_TRUE(completedAtInactive);
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 0);
}

TEST_F(Chapter5Game3Test, EnteredAgainAFoundBonusSpotStaysHiddenAndAnIdTheMenuLacksIsReported) {
    Rec().foundHints = {G3::BONUS_SPOT, 777};
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Shown(G3::BONUS_SPOT) || Enabled(G3::BONUS_SPOT));
    EXPECT_EQ(Errors("cChapter5Game3", 1413), 1);
    EXPECT_EQ(Manager().CountToFind(), 16);
}

TEST_F(Chapter5Game3Test, AVisitAfterCompletionDrawsAfreshAndTheMapFoundMidwayGivesTheCursorBack) {
    Rec().completed = true;
    ASSERT_TRUE(EnterLevel());
    EXPECT_EQ(Manager().CountToFind(), 16);
    PointIntoTheScene();
    ASSERT_TRUE(FindObject(Manager().Find(G3::MAP_PIECE)));
    ClearRecordedEvents();
    CloseTheMap();
    PointIntoTheScene();
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, 10), 1);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE) + Count(EV_LEVEL_INACTIVE), 0);
    EXPECT_EQ(Manager().CountToFind(), 15);
    EXPECT_EQ(Rec().activeItems.size(), 15u);
}

// ---------------------------------------------------------------------------------------------
// The shooting stars

TEST_F(Chapter5Game3Test, AStarPairFlashesAcrossBothCopiesAndComesBackAfterItsWait) {
    ASSERT_TRUE(EnterLevel());
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    const int start = STAR + 4;  // the third pair: 370 and 371, peak 0.28, first after 1 s
    iGUIComponent* upper = Part(370);
    iGUIComponent* lower = Part(371);
    ClearRecordedEvents();
    // Its first flight a second after Activate, half of which the fade-in took.
    int frames = 0;
    for (; frames < 200 && Count(start) == 0; ++frames) Frame();
    EXPECT_GE(frames, 40);
    EXPECT_LE(frames, 100);
    const D3DXVECTOR2 from = upper->GetPosition();
    EXPECT_GE(from.x, -0.03f);
    EXPECT_LE(from.x, 1.1f);
    EXPECT_GE(from.y, 0.53f);
    EXPECT_LE(from.y, 0.65f);
    ExpectNear(lower->GetPosition(), from + offset, "twin", 1e-4f);

    // Up to the peak at half the flight and back, both alike; the end comes with the upper fade.
    float peak = 0.0f;
    int flight = 0;
    for (; flight < 200 && Count(start + 1) == 0; ++flight) {
        Frame();
        peak = std::max(peak, upper->GetAlpha());
        ASSERT_FLOAT_EQ(upper->GetAlpha(), lower->GetAlpha()) << flight;
    }
    EXPECT_NEAR(flight, 110, 3);
    EXPECT_NEAR(peak, 0.28f, 0.01f);
    EXPECT_EQ(upper->GetAlpha(), 0.0f);
    ExpectNear(upper->GetPosition(), from + D3DXVECTOR2(-0.7f, -0.21f) * 1.1f, "flown", 0.04f);
    ExpectNear(lower->GetPosition(), upper->GetPosition() + offset, "twin flown", 1e-4f);

    // The next flight after three to seven seconds.
    int wait = 0;
    for (; wait < 800 && Count(start) == 1; ++wait) Frame();
    EXPECT_GE(wait, 299);
    EXPECT_LE(wait, 701);
}

TEST_F(Chapter5Game3Test, AStaleOrDoubledStarEventStartsNoSecondCycleAndTheFourthPairNeverFlies) {
    ASSERT_TRUE(EnterLevel());
    ClearRecordedEvents();
    // An end before any flight, and a start posted twice in one frame.
    g_eventQueue.PostEvent(STAR + 1, nullptr, 0);
    g_eventQueue.PostEvent(STAR + 2, nullptr, 0);
    g_eventQueue.PostEvent(STAR + 2, nullptr, 0);
    Frames(300);
    // Pair 0: its first flight only (at 3 s); pair 1: one flight, its pending first start dropped.
    EXPECT_EQ(Count(STAR), 1);
    EXPECT_EQ(Count(STAR + 3), 1);
    EXPECT_EQ(Count(STAR + 2), 2);
    Frames(2000);
    // 20 s: pair 1 flies once per cycle, never two at a time; pair 3 never.
    EXPECT_LE(Count(STAR + 2), Count(STAR + 3) + 2);
    EXPECT_EQ(Count(STAR + 6), 0);
    EXPECT_EQ(Part(380)->GetAlpha(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The bonus spot, the ways out, the HUD's requests

TEST_F(Chapter5Game3Test, TheBonusSpotLiesInEitherCopyByTheFirstDraw) {
    const float h = -cSpotDifference().GetCopyOffset().y;
    std::set<bool> upperSeen;
    for (unsigned s = 1; s <= 10; ++s) {
        SCOPED_TRACE(s);
        srand(s * 104729u);
        const bool expectUpper = rand() % 1000 < 500;
        srand(s * 104729u);
        ASSERT_TRUE(EnterLevel());
        iGUIComponent* spot = Part(G3::BONUS_SPOT);
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->GetLayer(), -G);
        const float dy = expectUpper ? 0.0f : -h;
        ExpectNear(spot->GetPosition(), {0.5668f, 0.2877f + dy}, "spot");
        EXPECT_NEAR(spot->GetHitRect().top, 0.2858f + dy, 1e-4f);
        EXPECT_NEAR(spot->GetHitRect().bottom, 0.2415f + dy, 1e-4f);
        upperSeen.insert(expectUpper);
        Leave();
    }
    EXPECT_EQ(upperSeen.size(), 2u) << "both copies among the seeds";
}

struct WayOutCase {
    const char* name;
    int event;
    std::vector<int> completed;
    int finish;
};

TEST_F(Chapter5Game3Test, LeavingGoesToTheHubOnlyWithTheInterludeHubsThreeLevelsDone) {
    const WayOutCase cases[] = {
        {"leave, none done", EV_LEAVE_LEVEL, {}, EV_CHAPTER5_TO_ISS},
        {"leave, two of three and others", EV_LEAVE_LEVEL, {0, 1, 2, 3, 5, 6}, EV_CHAPTER5_TO_ISS},
        {"leave, all three", EV_LEAVE_LEVEL, {2, 3, 4}, EV_CHAPTER5_TO_HUB},
        {"shipyard", EV_UPDATE_BOAT, {2, 3, 4}, EV_ENTER_SHIPYARD},
    };
    for (const WayOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int g = 0; g <= 6; ++g) profile->GetGameProgress(C, g).completed = In(c.completed, g);
        ASSERT_TRUE(EnterLevel());
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        ASSERT_NE(panel, nullptr);
        panel->SetEnabled(false);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        EXPECT_TRUE(panel->IsEnabled());
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), c.event == EV_UPDATE_BOAT ? 1 : 0);
        Frames(80);
        EXPECT_EQ(Count(c.finish), 1);
        EXPECT_EQ(Count(EV_CHAPTER5_TO_HUB) + Count(EV_CHAPTER5_TO_ISS) + Count(EV_ENTER_SHIPYARD), 1);
        Leave();
    }
}

TEST_F(Chapter5Game3Test, OnlyTheFirstPanelAndTheCounterAreAnswered) {
    ASSERT_TRUE(EnterLevel());
    ClearRecordedEvents();
    ClearScenePayloads();
    for (int value : {TASK_PANEL_TEXT_COUNTER, TASK_PANEL_LIST, TASK_PANEL_LIST_CHECK, TASK_PANEL_LIST_HIDE,
                      TASK_PANEL_SECOND_TEXT, TASK_PANEL_THIRD_TEXT}) {
        level.OnEvent(EV_TASK_PANEL_BUILD, nullptr, value);
    }
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER), 0);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH) + Count(EV_TASK_LIST_CHECK), 0);
    level.OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_COUNTER);
    level.OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
    ExpectInOrder({{EV_TASK_COUNTER}, {EV_TASK_TEXT}, {EV_TASK_COUNTER}});
}

// ---------------------------------------------------------------------------------------------
// What every spot-the-difference level shows

struct Traits {
    using Scene = G3;
    static constexpr int kChapter = C, kGame = G, kMenu = MENU, kCart = CART_CHAPTER5_GAME3;
    static constexpr int kDifferences = 16;
    // Marked completed at the last arrival; the rest follows once the island map is closed (at once
    // here: no map is open), the selection emptied first.
    static constexpr bool kMarkedBeforeStage = true;
    static std::vector<twtools::KeyValue> Tasks() { return {{L"ch4game2task0", kTaskText}}; }
    static std::vector<ExpectedEvent> Completion() {
        return {{EV_OBJECT_FOUND},
                {EV_OBJECT_ARRIVED},
                {EV_LEVEL_INACTIVE, ANY, -1},
                {EV_PROGRESS_NOTICE, ANY, -1},
                {EV_STAGE_COMPLETE, ANY, G},
                {EV_CURSOR_AUX_HIDE, ANY, 10},
                {EV_SAVE_ALL},
                {EV_OBJECT_FOUND_DONE}};
    }
};

// ---------------------------------------------------------------------------------------------
// Leaves nothing behind, on both HUDs

enum class eVisit { FRESH, FINDING, COMPLETED };

struct LeaveCase {
    const char* name;
    eVisit visit;
};

const LeaveCase kLeaveCases[] = {{"Fresh", eVisit::FRESH}, {"Finding", eVisit::FINDING},
                                 {"Completed", eVisit::COMPLETED}};
constexpr int kMenus[] = {MENU};

class Chapter5Game3LeavesNothing : public cSceneLeaveSuite<LeaveCase, G3> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch4game2task0", kTaskText}}}));
        profile->currentChapter = C;
    }
    void TearDown() override {
        g_islandMapOpen = false;
        cSceneLeaveSuite::TearDown();
    }

    cGameProgress& Rec() { return Record(C, G); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER5_GAME3); }

    // What runs as the player leaves: star flights and waits, a flight to the panel, the second cursor.
    void StartChains() {
        PointAtWorld({0.7f, -0.5f});
        Frames(250);  // the third pair has flown once, the others fly or wait
        ASSERT_GT(Count(STAR + 5), 0);
        switch (Param().visit) {
            case eVisit::FRESH: break;
            case eVisit::FINDING: ASSERT_GE(StartFind(scene->GetManager()), 0); break;
            case eVisit::COMPLETED:
                ASSERT_NO_FATAL_FAILURE(FindAll(scene->GetManager()));
                ASSERT_EQ(Count(EV_STAGE_COMPLETE), 1);
                Frames(600);
                break;
        }
    }
};

TEST_P(Chapter5Game3LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter5Game3LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    const int hides = RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10);
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G3::Desc().sounds);
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10), hides + 1);
    for (int id = EV_CHAPTER5_GAME3_STAR_FIRST; id <= EV_CHAPTER5_GAME3_STAR_LAST; ++id)
        EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(id)) << id;
}

TEST_P(Chapter5Game3LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    MakeHostile(Rec());
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU));
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU), nullptr);
}

TW_LEAVE_SUITE(NightLevel, Chapter5Game3LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

namespace twtest {
INSTANTIATE_TYPED_TEST_SUITE_P(Chapter5Game3, cSpotDifferenceSuite, Traits);
}  // namespace twtest

#pragma once
// What every spot-the-difference level of the kit shows a player, run on each such scene through a
// traits type: the selection with its twins comes back on re-entry, the last arrival empties the
// selection, makes the scene's completion posts in their order and keeps the second cursor stopped,
// the second cursor shows over the scene and hides over the panel or under a menu, idle is ignored,
// the tick counts what is left and a hint is asked for any object.
//
// Use (one test program per chapter, so one file includes this):
//   struct MyTraits {
//       using Scene = cChapterNGameM;
//       static constexpr int kChapter, kGame, kMenu, kCart, kDifferences;
//       static std::vector<twtools::KeyValue> Tasks();                // the scene's task texts
//       static std::vector<twtest::ExpectedEvent> Completion();      // the last arrival's posts
//       static constexpr bool kMarkedBeforeStage;  // the game is marked completed before EV_STAGE_COMPLETE
//                                                  // (or the final level's EV_FINAL_LEVEL_COMPLETE)
//       static constexpr int kTwinless;            // optional: differences without a twin to retire
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(MyLevel, cSpotDifferenceSuite, MyTraits);
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/SceneIds.h"
#include "game/play/cSpotDifference.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "tools/lib/UnitTextWriter.h"

namespace twtest {

// The differences of a level that have no twin in the other copy (0 unless the traits say).
template <class Traits>
constexpr int TwinlessOf() {
    if constexpr (requires { Traits::kTwinless; }) return Traits::kTwinless;
    else return 0;
}

// A level whose fresh draw forces one object of the upper copy by the quarter of rand() % 10000 that
// Activate draws, right after Load's one draw for the bonus spot's copy. Under seeds that reach every
// quarter, the object forcedOfDraw names for that draw is among the first perCopy to find.
// enterFresh enters the level with a fresh record and gives its objects to find in order.
inline void ExpectForcedByQuarter(int (*forcedOfDraw)(int), int perCopy,
                                  const std::function<std::vector<int>()>& enterFresh) {
    std::set<int> quarters;
    for (unsigned seed : {3u, 17u, 101u, 2024u, 65537u, 99991u, 5u, 11u}) {
        SCOPED_TRACE(seed);
        srand(seed);
        rand();
        const int expected = forcedOfDraw(rand() % 10000);
        quarters.insert(expected);
        srand(seed);
        const std::vector<int> ids = enterFresh();
        ASSERT_EQ(ids.size(), static_cast<size_t>(2 * perCopy));
        EXPECT_NE(std::find(ids.begin(), ids.begin() + perCopy, expected), ids.begin() + perCopy) << expected;
    }
    EXPECT_EQ(quarters.size(), 4u) << "every quarter among the seeds";
}

template <class Traits>
class cSpotDifferenceSuite : public cChapterObjectSceneTest {
protected:
    using Scene = typename Traits::Scene;
    static constexpr int N = Traits::kDifferences;
    // The value EV_CURSOR_AUX_SHOW and EV_CURSOR_AUX_HIDE carry for the level's second cursor.
    static constexpr int AUX = 10;

    cSpotDifferenceSuite() : cChapterObjectSceneTest(Traits::kChapter, Traits::kMenu, Traits::kGame, EV_OBJECT_CLICKED) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = Traits::Tasks()}));
        profile->currentChapter = Traits::kChapter;
    }
    void TearDown() override {
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterLevel() { return Enter(level, Traits::kCart); }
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

    Scene level;
};

TYPED_TEST_SUITE_P(cSpotDifferenceSuite);

TYPED_TEST_P(cSpotDifferenceSuite, EnteredAgainTheSelectionComesBackWithFoundObjectsAndTwinsHidden) {
    constexpr int N = TypeParam::kDifferences;
    ASSERT_TRUE(this->EnterLevel());
    ASSERT_TRUE(this->FindMany(3));
    const std::vector<int> saved = this->Rec().originalActiveItems;
    ASSERT_EQ(saved.size(), static_cast<size_t>(2 * N - TwinlessOf<TypeParam>()));  // the picks and their twins
    ASSERT_EQ(this->Rec().activeItems.size(), static_cast<size_t>(N - 3));
    const std::vector<int> left = this->ToFind();

    ClearRecordedEvents();
    ClearScenePayloads();
    ASSERT_TRUE(this->EnterLevel());
    EXPECT_EQ(this->Rec().originalActiveItems, saved);
    EXPECT_EQ(this->ToFind(), left);
    for (int id : saved) {
        const bool toFind = std::find(left.begin(), left.end(), id) != left.end();
        EXPECT_EQ(this->Shown(id), toFind) << id;
        EXPECT_EQ(this->Enabled(id), toFind) << id;
    }
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), std::to_wstring(N - 3));
}

TYPED_TEST_P(cSpotDifferenceSuite, TheLastArrivalEmptiesTheSelectionMakesItsPostsAndStopsTheSecondCursor) {
    constexpr int N = TypeParam::kDifferences;
    ASSERT_TRUE(this->EnterLevel());
    this->PointIntoTheScene();
    ASSERT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, this->AUX), 1);
    ASSERT_TRUE(this->FindMany(N - 1));
    ASSERT_EQ(this->Count(EV_STAGE_COMPLETE), 0);
    ClearRecordedEvents();
    ClearScenePayloads();
    bool emptiedAtInactive = false;
    bool completedAtStage = !TypeParam::kMarkedBeforeStage;
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_LEVEL_INACTIVE) emptiedAtInactive = this->Rec().originalActiveItems.empty();
        if (id == EV_STAGE_COMPLETE || id == EV_FINAL_LEVEL_COMPLETE) completedAtStage = this->Rec().completed;
    };
    ASSERT_TRUE(this->FindAll());
    g_onEvent = nullptr;

    ExpectInOrder(TypeParam::Completion());
    EXPECT_TRUE(emptiedAtInactive);
    EXPECT_EQ(completedAtStage, TypeParam::kMarkedBeforeStage);
    EXPECT_TRUE(this->Rec().completed);
    EXPECT_TRUE(this->Rec().originalActiveItems.empty() && this->Rec().activeItems.empty());
    // The counter stays with its last number.
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"0");
    EXPECT_TRUE(counters[0].request.show);

    // The cursor stays stopped for the rest of the visit.
    ClearRecordedEvents();
    this->PointAtWorld({-0.7f, 0.0f});
    this->Frames(2);
    this->PointIntoTheScene();
    EXPECT_EQ(this->Count(EV_CURSOR_AUX_SHOW), 0);
    EXPECT_EQ(this->Count(EV_CURSOR_AUX_HIDE), 0);
    // A stray refresh after the end draws no new set.
    g_eventQueue.PostEvent(EV_LEVEL_REFRESH, nullptr, 1);
    EXPECT_EQ(this->Manager().CountToFind(), 0);

    // Entered again, the completed level draws afresh and stays completed.
    ASSERT_TRUE(this->EnterLevel());
    EXPECT_EQ(this->Manager().CountToFind(), N);
    EXPECT_TRUE(this->Rec().completed);
}

TYPED_TEST_P(cSpotDifferenceSuite, TheSecondCursorShowsOverTheSceneAndHidesOverThePanelOrUnderAMenu) {
    ASSERT_TRUE(this->EnterLevel());
    ClearRecordedEvents();
    this->PointIntoTheScene();
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, this->AUX), 1);
    // Moving over the scene again changes nothing: one post per change.
    this->PointAtWorld({0.3f, 0.3f});
    this->Frames(2);
    EXPECT_EQ(this->Count(EV_CURSOR_AUX_SHOW), 1);
    this->PointAtWorld({-0.6f, 0.0f});
    this->Frames(2);
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, this->AUX), 1);
    this->PointIntoTheScene();
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, this->AUX), 2);
    // A menu over the scene (the stage-complete screen, a tip) takes the cursor away.
    this->gui->ShowMenu(MENU_STAGE_COMPLETE, false, false);
    this->Frames(2);
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, this->AUX), 2);
    this->gui->HideMenu(MENU_STAGE_COMPLETE);
}

TYPED_TEST_P(cSpotDifferenceSuite, IdleIsIgnoredTheTickCountsAndAHintIsAskedForAnyObject) {
    constexpr int N = TypeParam::kDifferences;
    ASSERT_TRUE(this->EnterLevel());
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
    EXPECT_EQ(this->Count(EV_SHOW_IDLE_TIP), 0);
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    EXPECT_EQ(RecordedCountWithParam(EV_OBJECTS_LEFT, N), 1);
    this->profile->GetCurrentChapterProgress().hints = 3;
    g_eventQueue.PostEvent(EV_HINT_REQUEST, nullptr, -1);
    EXPECT_EQ(this->Count(EV_HINT_ON_OBJECT), 1);
    this->profile->GetCurrentChapterProgress().hints = 0;
    g_eventQueue.PostEvent(EV_HINT_REQUEST, nullptr, -1);
    EXPECT_EQ(this->Count(EV_HINT_ON_OBJECT), 1);
    // The level has one phase: a refresh draws nothing new and asks for no list.
    const std::vector<int> before = this->ToFind();
    g_eventQueue.PostEvent(EV_LEVEL_REFRESH, nullptr, 1);
    EXPECT_EQ(this->ToFind(), before);
    EXPECT_EQ(this->Count(EV_TASK_LIST_REFRESH), 0);
}

REGISTER_TYPED_TEST_SUITE_P(cSpotDifferenceSuite, EnteredAgainTheSelectionComesBackWithFoundObjectsAndTwinsHidden,
                            TheLastArrivalEmptiesTheSelectionMakesItsPostsAndStopsTheSecondCursor,
                            TheSecondCursorShowsOverTheSceneAndHidesOverThePanelOrUnderAMenu,
                            IdleIsIgnoredTheTickCountsAndAHintIsAskedForAnyObject);

}  // namespace twtest

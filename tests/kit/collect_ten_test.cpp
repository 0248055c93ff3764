// The collect-ten hub on a small table, entered through the chapter's enter half and played through
// real clicks: the collection restored from the record (distinct ids of the range only, others
// reported), the spark slot cycling with each collection and each spark stopped when its picture has
// faded, the bonus hint of every fifth, the tenth's done bit and done text, activeItems rewritten,
// and stale or doubled collection events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/cCollectTenHub.h"
#include "game/play/cTaskPanel.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using menutables::ComponentSpec;

// The cartridge and menu of the hub: EnterHub enters through CART_COLLECT, and Piece and Click
// find components in MENU_COLLECT.
constexpr int CART_COLLECT = 909751;
constexpr int MENU_COLLECT = 909752;
// Each collectable's click posts EV_COLLECT. The tests see EV_COLLECT + 1 carry the piece ahead of
// the counter update, and count EV_COLLECT + 2 as a picture's fade finishing.
constexpr int EV_COLLECT = 909760;  // and its follow-ups 909761, 909762
constexpr int SOUND_COLLECT = 5008;
// CHAPTER and GAME pick the record that HubRecord returns. The bonus-hint test expects layer -GAME
// while the hint is posted.
constexpr int CHAPTER = 4;
constexpr int GAME = 6;
// Errors counts reports by this module and line. The restore test expects one report for each
// saved id that is not counted.
const char kModule[] = "cTestCollectHub";
constexpr int kLineBadId = 590;

// One preset feeds all three spark emitters through kSparkRow. The tests rely only on a spark
// running after a collection and stopping once its picture has faded.
const menutables::EmitterSpec kSpark{L"data/kit/spark.png", {0.01f, 0.01f}, {0.497f, -0.531f}, {1.5f, 4.5f},
                                     {0.03f, 0.05f},        {0.01f, 0.012f}, {0.0f, 0.0f},      {0.0f, 0.0f},
                                     {0.1f, 0.7f},          0.0f,            40,                0,
                                     {0.8f, 1.0f},          {0.0f, 0.0f},    {0.5f, 1.0f},      256,
                                     false};
const EmitterRow kSparkRow{.preset = &kSpark};

constexpr ComponentSpec Collectable(int id) {
    const float x = -0.3f + 0.12f * static_cast<float>(id % 5);
    const float y = id < 105 ? 0.3f : -0.1f;
    return ComponentSpec{.id = id, .layer = 10, .click = EV_COLLECT, .filter = true,
                         .place = menutables::PLACE_CENTRED, .at = {x, y}, .sizeMode = menutables::SIZE_GIVEN,
                         .size = {0.08f, 0.08f}, .hitMode = menutables::HIT_FIXED,
                         .hit = {x - 0.04f, y + 0.04f, x + 0.04f, y - 0.04f}};
}

// Row 1 is a full-screen background on layer 1000 and is no collectable. Pieces 100-109 sit on
// layer 10. 50-52 are the spark emitters, and 6001 is an exit hotspot that starts disabled.
const ComponentRow kRows[] = {
    {.base = {.id = 1, .layer = 1000, .place = menutables::PLACE_SCREEN_ORIGIN, .sizeMode = menutables::SIZE_SCREEN}},
    {.base = Collectable(100)}, {.base = Collectable(101)}, {.base = Collectable(102)}, {.base = Collectable(103)},
    {.base = Collectable(104)}, {.base = Collectable(105)}, {.base = Collectable(106)}, {.base = Collectable(107)},
    {.base = Collectable(108)}, {.base = Collectable(109)},
    {.base = {.id = 50, .kind = menutables::KIND_PARTICLES}, .emitter = &kSparkRow},
    {.base = {.id = 51, .kind = menutables::KIND_PARTICLES}, .emitter = &kSparkRow},
    {.base = {.id = 52, .kind = menutables::KIND_PARTICLES}, .emitter = &kSparkRow},
    {.base = {.id = 6001, .kind = menutables::KIND_HOTSPOT, .disabled = true, .place = menutables::PLACE_CENTRED,
              .at = {0.6f, -0.5f}, .sizeMode = menutables::SIZE_GIVEN, .size = {0.1f, 0.1f}}},
};
const ExitRow kExits[] = {{.hotspot = 6001, .openWhileAnyUnfinished = Ids(2)}};

// The box values come back in the task requests. The counter is at y -0.235, the done text after
// the tenth takes its partner position y 0.3 from textPosition, and later visits place the done
// text at secondTextPosition (-0.761, 0.09).
constexpr cSceneDesc kHub{.kind = SCENE_SECOND_HUB, .chapter = CHAPTER, .game = GAME, .cartridge = CART_COLLECT,
                          .menu = MENU_COLLECT, .stage = 62, .hudMode = 2, .back = 106381,
                          .music = {.ambience = 300005}, .announce = kAnnounceSecondHub, .lastAddedFirst = true,
                          .box = {.textSize = {0.27f, 0.7f}, .textPosition = {-0.765f, 0.3f},
                                  .secondTextSize = {0.27f, 0.7f}, .secondTextPosition = {-0.761f, 0.09f},
                                  .counterY = -0.235f},
                          .rows = kRows};
// The three spark slots are used in turn. After an entry the first collection takes 51, then 52,
// 50 and 51 again, whatever the restored count.
constexpr CollectTenDesc kCollect{.clickEvent = EV_COLLECT, .sparks = Ids(50, 51, 52), .sound = SOUND_COLLECT,
                                  .logModule = kModule, .badIdLine = kLineBadId};

class CollectTenTest : public cSceneHarness {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // The first text is the open task line and the second the done text shown after the tenth.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch4isstask0", L"Collect the feathers"},
                                                      {L"ch4isstask1", L"All feathers found"}}}));
    }
    void TearDown() override {
        // Cleared here as well, so a hook that captures a test's locals cannot run after an
        // assertion has returned early.
        g_onEvent = nullptr;
        // The scene is left before it is destroyed, so its kit is unregistered while the object
        // still exists.
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterHub() {
        // A new hub object on each entry means its state comes only from the record. The Leave
        // lets a second EnterHub act as a re-entry.
        cSceneHarness::Leave();
        scene = std::make_unique<cCollectTenHub>(kHub, kExits, kCollect);
        return Enter(*scene, CART_COLLECT, kEnterHub);
    }
    cGameProgress& HubRecord() { return Record(CHAPTER, GAME); }
    iGUIComponent* Piece(int id) { return Component(MENU_COLLECT, id); }
    // False both for a missing component and for one that is no particle emitter.
    bool SparkRunning(int id) {
        const auto* emitter = dynamic_cast<const cParticleEmitter*>(Piece(id));
        return emitter && emitter->IsActive();
    }
    static std::wstring Text(const RecordedTaskRequest& r) { return r.request.text; }

    std::unique_ptr<cCollectTenHub> scene;
};

// saved is written to activeItems before entry. reports is how many bad-id errors that entry
// should log.
struct RestoreCase {
    const char* name;
    std::vector<int> saved;
    std::vector<int> collected;  // hidden and disabled on entry
    int reports;
};

// Case "hostile": of 100, 100, 99, 110, -5, 105, 1, only 100 and 105 count, leaving 8. The second
// 100, 99, 110, -5 and 1 make the five reports, so a duplicate is reported like an id outside
// 100-109.
TEST_F(CollectTenTest, TheRecordCountsOnlyDistinctIdsOfTheCollection) {
    const RestoreCase cases[] = {
        {"nothing saved", {}, {}, 0},
        {"three collected", {100, 104, 109}, {100, 104, 109}, 0},
        {"hostile", {100, 100, 99, 110, -5, 105, 1}, {100, 105}, 5},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty record, so the activeItems or done bit of an earlier case
        // does not carry over.
        HubRecord() = cGameProgress();
        HubRecord().activeItems = c.saved;
        // Errors accumulates over the cases, so only the difference from this count is checked.
        const int before = Errors(kModule, kLineBadId);
        ClearRecordedEvents();
        ASSERT_TRUE(EnterHub());
        const int left = 10 - static_cast<int>(c.collected.size());
        EXPECT_EQ(scene->CountLeft(), left);
        EXPECT_EQ(Errors(kModule, kLineBadId) - before, c.reports);
        for (int id = 100; id < 110; ++id) {
            const bool collected = std::find(c.collected.begin(), c.collected.end(), id) != c.collected.end();
            EXPECT_EQ(Piece(id)->IsVisible(), !collected) << id;
            EXPECT_EQ(Piece(id)->IsEnabled(), !collected) << id;
        }
        // The open task: panel 1, and after the fade-in the text with the count.
        EXPECT_EQ(RecordedCountWithParam(EV_HUD_PANEL_SETUP, 1), 1);
        ExpectInOrder({{EV_LEVEL_ENTERED}, {EV_LEVEL_SHOWN}, {EV_TASK_TEXT}, {EV_TASK_COUNTER}});
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(Text(counters[0]), std::to_wstring(left));
        EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.235f);
        EXPECT_EQ(Text(TaskRequests(EV_TASK_TEXT)[0]), L"Collect the feathers");
    }
}

// Four collections starting from an empty record. 140 frames are enough for each picture to fade
// to alpha 0, at which point its spark must have stopped.
TEST_F(CollectTenTest, EachCollectionCyclesTheSparkSlotAndItsSparkStopsWhenThePictureHasFaded) {
    ASSERT_TRUE(EnterHub());
    const int ids[] = {100, 101, 102, 103};
    const int slots[] = {51, 52, 50, 51};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        ClearRecordedEvents();
        spy->Clear();
        ASSERT_TRUE(Click(MENU_COLLECT, ids[i]));
        iGUIComponent* piece = Piece(ids[i]);
        // The piece's tag holds the spark slot its collection took.
        EXPECT_EQ(piece->GetTag(), slots[i]);
        EXPECT_FALSE(piece->IsEnabled());
        EXPECT_TRUE(SparkRunning(slots[i]));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COLLECT), 1);
        EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
        EXPECT_EQ(Count(EV_BONUS_HINT_FOUND), 0);
        // The counter cross-fades to what is left.
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(Text(counters[0]), std::to_wstring(9 - i));
        EXPECT_TRUE(counters[0].request.crossFade);

        // The next collection's spark is checked only after this one has finished, so a slot's
        // reuse four steps later starts from a stopped emitter.
        Frames(140);
        EXPECT_FLOAT_EQ(piece->GetAlpha(), 0.0f);
        EXPECT_FALSE(SparkRunning(slots[i]));
    }
    EXPECT_EQ(scene->CountLeft(), 6);
}

// With 100-102 restored, 103 is the fourth collection and 104 the fifth. The count of fifths
// includes restored items, while the slot cycle starts afresh on entry.
TEST_F(CollectTenTest, EveryFifthCollectionEarnsABonusHintInsteadOfTheSpark) {
    HubRecord().activeItems = {100, 101, 102};
    ASSERT_TRUE(EnterHub());
    ASSERT_TRUE(Click(MENU_COLLECT, 103));
    ASSERT_EQ(Count(EV_BONUS_HINT_FOUND), 0);

    // The fifth: the HUD sees the picture on the layer of game 6 while it takes the hint.
    ClearRecordedEvents();
    spy->Clear();
    // Read inside the hook, because the piece is back on layer 10 once the post has returned.
    int layerAtPost = 0;
    g_onEvent = [&](int id, void* data, int) {
        if (id == EV_BONUS_HINT_FOUND) layerAtPost = static_cast<iGUIComponent*>(data)->GetLayer();
    };
    ASSERT_TRUE(Click(MENU_COLLECT, 104));
    g_onEvent = nullptr;
    // The fifth's events in order: the follow-up carrying the piece, the counter, the hint with
    // the piece and 100, then the click-rate reset.
    ExpectInOrder({{EV_COLLECT + 1, Piece(104), ANY}, {EV_TASK_COUNTER}, {EV_BONUS_HINT_FOUND, Piece(104), 100},
                   {EV_CLICK_RATE_RESET}});
    EXPECT_EQ(layerAtPost, -GAME);
    EXPECT_EQ(Piece(104)->GetLayer(), 10);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COLLECT), 0);
    // Its slot is used up all the same; only the spark of the fourth still burns.
    EXPECT_EQ(Piece(104)->GetTag(), 52);
    EXPECT_FALSE(SparkRunning(52));
    EXPECT_TRUE(SparkRunning(51));

    // The sixth plays again.
    spy->Clear();
    ASSERT_TRUE(Click(MENU_COLLECT, 105));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COLLECT), 1);
    // Recorded events were last cleared before the fifth, so this 1 is 104's hint and the sixth
    // adds none.
    EXPECT_EQ(Count(EV_BONUS_HINT_FOUND), 1);
}

// With nine restored, the click on 109 is the tenth and also a multiple of five, so it brings one
// bonus hint as well as the done bit.
TEST_F(CollectTenTest, TheTenthSetsTheDoneBitAndTheHubStaysDoneOnReentry) {
    HubRecord().activeItems = {100, 101, 102, 103, 104, 105, 106, 107, 108};
    ASSERT_TRUE(EnterHub());
    ASSERT_EQ(scene->CountLeft(), 1);
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_COLLECT, 109));
    EXPECT_EQ(HubRecord().sprogress & 1, 1);
    // activeItems is written back in ascending order with all ten ids.
    EXPECT_EQ(HubRecord().activeItems, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_EQ(Count(EV_BONUS_HINT_FOUND), 1);
    // The task line cross-fades to the done text and the counter fades out.
    ExpectInOrder({{EV_TASK_TEXT}, {EV_TASK_COUNTER}});
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(Text(texts[0]), L"All feathers found");
    EXPECT_TRUE(texts[0].request.show && texts[0].request.crossFade && !texts[0].request.keepText);
    EXPECT_FLOAT_EQ(texts[0].request.partnerTextPosition.y, 0.3f);
    EXPECT_TRUE(!counters[0].request.show && !counters[0].request.crossFade && counters[0].request.keepText);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.235f);

    // Later visits: panel 0, the collectables' layer hidden and off, the done text in its own box.
    ClearRecordedEvents();
    // EnterHub leaves the current visit first, so this is a re-entry that reads the done bit from
    // the record.
    ASSERT_TRUE(EnterHub());
    EXPECT_EQ(RecordedCountWithParam(EV_HUD_PANEL_SETUP, 0), 1);
    EXPECT_EQ(RecordedCountWithParam(EV_HUD_PANEL_SETUP, 1), 0);
    for (int id = 100; id < 110; ++id) EXPECT_FALSE(Piece(id)->IsVisible() || Piece(id)->IsEnabled()) << id;
    const std::vector<RecordedTaskRequest> done = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(Text(done[0]), L"All feathers found");
    EXPECT_FLOAT_EQ(done[0].request.textPosition.x, -0.761f);
    EXPECT_FLOAT_EQ(done[0].request.textPosition.y, 0.09f);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
}

// 99 and the second 105 are dropped on entry, leaving 9. The first collection writes the record
// from the scene, giving {101, 105}, so bad ids are not carried into the new list.
TEST_F(CollectTenTest, EachCollectionRewritesTheSavedIdsFromTheScene) {
    HubRecord().activeItems = {105, 99, 105};
    ASSERT_TRUE(EnterHub());
    ASSERT_EQ(scene->CountLeft(), 9);
    ASSERT_TRUE(Click(MENU_COLLECT, 101));
    EXPECT_EQ(HubRecord().activeItems, (std::vector<int>{101, 105}));
    ASSERT_TRUE(Click(MENU_COLLECT, 100));
    EXPECT_EQ(HubRecord().activeItems, (std::vector<int>{100, 101, 105}));
    EXPECT_EQ(scene->CountLeft(), 7);
}

// None of these may count, save or post anything. The fade's end at EV_COLLECT + 2 with no data
// must not act on any piece.
TEST_F(CollectTenTest, AStaleOrDoubledCollectionDoesNothing) {
    ASSERT_TRUE(EnterHub());
    ASSERT_TRUE(Click(MENU_COLLECT, 102));
    const std::vector<int> saved = HubRecord().activeItems;
    ClearRecordedEvents();
    // The same picture again, a component that is no collectable, none at all, a stray fade's end.
    g_eventQueue.PostEvent(EV_COLLECT, Piece(102), -1);
    g_eventQueue.PostEvent(EV_COLLECT, Piece(1), -1);
    g_eventQueue.PostEvent(EV_COLLECT, nullptr, -1);
    g_eventQueue.PostEvent(EV_COLLECT + 2, nullptr, -1);
    // The posted events are handled during these frames.
    Frames(5);
    EXPECT_EQ(Count(EV_COLLECT + 1) + Count(EV_CLICK_RATE_RESET) + Count(EV_TASK_COUNTER), 0);
    EXPECT_EQ(scene->CountLeft(), 9);
    EXPECT_EQ(HubRecord().activeItems, saved);

    // Leaving while the picture fades: its finish never arrives in the next scene.
    ASSERT_TRUE(Click(MENU_COLLECT, 103));
    cSceneHarness::Leave();
    ClearRecordedEvents();
    Frames(200);
    EXPECT_EQ(Count(EV_COLLECT + 2), 0);
}

}  // namespace

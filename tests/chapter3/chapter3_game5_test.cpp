// The spot-the-difference level, entered as the chapter enters it: the announcement with the music
// first, the scene in two copies, the draw of six differences in each copy with one of four objects
// always among the upper six, the twins hidden, a find and the counter, re-entry from the record,
// completion with the selection emptied first, the exit by the line-tile puzzle's completion, the
// second cursor, the bonus spot in either copy, the eyes blinking in both copies, and (on both HUDs)
// that nothing of it stays after it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game5.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSpotDifference.h"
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
using G5 = cChapter3Game5;

constexpr int C = CHAPTER3_INDEX;
constexpr int TWIN = cSpotDifference::TWIN_STEP;
const wchar_t kTaskText[] = L"Find the twelve differences";
constexpr int kEyes = EV_CHAPTER3_GAME5_EYES_FIRST;
constexpr int kUpperIds[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
                             112, 113, 114, 115, 116, 117, 118, 119, 120, 195, 196};

// One of the corn, the frog, the melon and the palm is always drawn among the upper differences, by
// the quarter of rand() % 10000 it falls in.
constexpr int kForcedByQuarter[] = {109, 100, 110, 118};
int ForcedOfDraw(int r) { return r < 2500 ? 109 : r < 5000 ? 100 : r < 7500 ? 110 : 118; }

bool IsUpper(int id) { return id < 200; }
int TwinOf(int id) { return IsUpper(id) ? id + TWIN : id - TWIN; }

class Chapter3Game5Test : public cChapterObjectSceneTest {
protected:
    Chapter3Game5Test()
        : cChapterObjectSceneTest(C, MENU_CHAPTER3_GAME5, CHAPTER3_GAME5_INDEX, EV_OBJECT_CLICKED) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2game4task0", kTaskText}}}));
        profile->currentChapter = C;
    }
    void TearDown() override {
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterLevel() { return Enter(level, CART_CHAPTER3_GAME5); }
    cHiddenObjectManager& Manager() override { return level.GetManager(); }

    std::vector<int> ToFind() {
        std::vector<int> ids;
        for (cHiddenObject* o : Manager().GetToFindList()) ids.push_back(o->GetId());
        return ids;
    }
    // The pointer over the upper copy, away from the panel: the second cursor shows.
    void PointIntoTheScene() {
        PointAtWorld({0.7f, -0.5f});
        Frames(2);
    }

    G5 level;
};

// ---------------------------------------------------------------------------------------------
// Entry

TEST_F(Chapter3Game5Test, AFirstVisitStartsTheMusicFirstThenAnnouncesTheLevelAndCountsTwelve) {
    int scenesAtMode = -1;
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_HUD_MODE && scenesAtMode < 0) scenesAtMode = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
    };
    ASSERT_TRUE(EnterLevel());
    g_onEvent = nullptr;
    EXPECT_EQ(scenesAtMode, 1) << "the music before the HUD's first post";
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks, (std::vector<int>{300106, -1, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER3_AMBIENCE12);

    ExpectInOrder({{EV_HUD_MODE, ANY, 0},
                   {EV_HUD_PANEL_SETUP, ANY, 1},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER3_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER3_GAME5_INDEX},
                   {EV_NAME_PLATE_FADE_OUT, ANY, -1},
                   {kEyes, ANY, -1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_FIRST},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_GAME5));

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.x, -0.761f);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.3f);
    EXPECT_FLOAT_EQ(texts[0].request.textSize.x, 0.26f);
    EXPECT_FLOAT_EQ(texts[0].request.textSize.y, 0.45f);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"12");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.x, -0.731f);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.0825f);
}

TEST_F(Chapter3Game5Test, TheSceneStandsTwiceTheLowerCopyThreeHundredPixelsDown) {
    ASSERT_TRUE(EnterLevel());
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    struct Drawn {
        int upper, lower;
    };
    // Drawn moved: the clouds and the background tiles.
    for (const Drawn& d : {Drawn{G5::CLOUDS, G5::CLOUDS_LOWER}, Drawn{1, 11}, Drawn{2, 12}, Drawn{3, 13}}) {
        SCOPED_TRACE(d.lower);
        EXPECT_NEAR(Part(d.lower)->GetPosition().y, Part(d.upper)->GetPosition().y, 1e-5f);
        EXPECT_NEAR(Part(d.lower)->GetOffset().y, Part(d.upper)->GetOffset().y + offset.y, 1e-5f);
    }
    // Placed moved: the lower eye; and every twin with its hit rectangle.
    EXPECT_NEAR(Part(G5::EYE_LOWER)->GetPosition().y, Part(G5::EYE)->GetPosition().y + offset.y, 1e-5f);
    for (int id : kUpperIds) {
        SCOPED_TRACE(id);
        cHiddenObject* upper = Manager().Find(id);
        cHiddenObject* lower = Manager().Find(id + TWIN);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(upper->GetGroup(), GROUP_LIST);
        EXPECT_EQ(lower->GetGroup(), cSpotDifference::TWIN_GROUP);
        EXPECT_NEAR(lower->GetComponent()->GetPosition().y, upper->GetComponent()->GetPosition().y + offset.y, 1e-5f);
        const bool whole = id == 105 || id == 106;
        EXPECT_EQ(upper->GetComponent()->HasHitRect(), !whole);
        EXPECT_EQ(lower->GetComponent()->HasHitRect(), !whole);
        if (!whole) {
            EXPECT_NEAR(lower->GetComponent()->GetHitRect().top, upper->GetComponent()->GetHitRect().top + offset.y,
                        1e-5f);
        }
    }
    // The dodo's twin points at a place of its own; the corn's twin at its upper point moved.
    EXPECT_NEAR(Manager().Find(217)->GetHintTarget().point.x, 0.6139f, 1e-5f);
    EXPECT_NEAR(Manager().Find(217)->GetHintTarget().point.y, -0.3272f, 1e-5f);
    EXPECT_NEAR(Manager().Find(220)->GetHintTarget().point.y, 0.1309f + offset.y, 1e-5f);
    // The clouds of both copies drift.
    for (int id : {G5::CLOUDS, G5::CLOUDS_LOWER}) {
        const D3DXVECTOR2 before = Part(id)->GetCornerUV(0);
        Frames(100);
        EXPECT_LT(Part(id)->GetCornerUV(0).x, before.x) << id;
    }
}

TEST_F(Chapter3Game5Test, EachDrawHasSixDifferencesInEachCopyOnePerPairAndAlwaysAForcedOne) {
    std::set<int> forcedSeen;
    for (unsigned s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        srand(s * 7919u);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterLevel());
        const std::vector<int> ids = ToFind();
        ASSERT_EQ(ids.size(), 12u);
        std::set<int> pairs;
        int upper = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            const int id = ids[i];
            // The upper six come first, then the lower six.
            EXPECT_EQ(IsUpper(id), i < 6) << id;
            upper += IsUpper(id);
            EXPECT_TRUE(pairs.insert(id % TWIN).second) << "pair of " << id << " twice";
            EXPECT_TRUE(Shown(id) && Enabled(id)) << id;
            EXPECT_FALSE(Shown(TwinOf(id))) << TwinOf(id);
            EXPECT_FALSE(Enabled(TwinOf(id))) << TwinOf(id);
            EXPECT_FALSE(Manager().Find(TwinOf(id))->IsEnabled()) << TwinOf(id);
        }
        EXPECT_EQ(upper, 6);
        int forced = 0;
        for (int id : kForcedByQuarter)
            if (std::find(ids.begin(), ids.begin() + 6, id) != ids.begin() + 6) {
                ++forced;
                forcedSeen.insert(id);
            }
        EXPECT_GE(forced, 1);
        // The picks and their twins are the selection; the twins count as found.
        EXPECT_EQ(Manager().CountActive(), 24);
        EXPECT_EQ(Manager().CountFound(), 12);
        // Pairs not drawn stand in both copies.
        for (int id : kUpperIds) {
            if (pairs.count(id % TWIN)) continue;
            EXPECT_TRUE(Shown(id) && Shown(id + TWIN)) << id;
        }
        Leave();
    }
    EXPECT_GE(forcedSeen.size(), 2u);
}

TEST_F(Chapter3Game5Test, TheForcedObjectFollowsTheQuarterOfTheDrawAfterTheBonusSpots) {
    ExpectForcedByQuarter(ForcedOfDraw, 6, [&] {
        Rec() = cGameProgress();
        EXPECT_TRUE(EnterLevel());
        return ToFind();
    });
}

// The draw over a manager whose twins are broken: the lower copy's objects left unregistered, and
// with them, in one case, the background tiles registered as lower objects, whose twin ids lie below 0.
class cBrokenTwins : public G5 {
public:
    explicit cBrokenTwins(bool tilesAmongLower) : m_tilesAmongLower(tilesAmongLower) {}

protected:
    void BuildScene() override {
        G5::BuildScene();
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU_CHAPTER3_GAME5);
        ASSERT_NE(menu, nullptr);
        m_manager.Clear();
        for (int id : kUpperIds) m_manager.AddObject(id, 0, menu->GetComponent(id), nullptr, nullptr);
        if (m_tilesAmongLower)
            for (int id : {1, 2, 3, 11, 12, 13}) m_manager.AddObject(id, 1, menu->GetComponent(id), nullptr, nullptr);
    }

private:
    bool m_tilesAmongLower;
};

struct BrokenTwinsCase {
    const char* name;
    bool tilesAmongLower;
    int negativeReports;
    bool activateGoesOn;  // the found bonus spots hidden and the eyes started
};

// A twin that is not registered is reported under the level's name and skipped; a twin id below 0 is
// reported and ends Activate there.
TEST_F(Chapter3Game5Test, ADrawWhoseTwinsCannotBeFoundIsReportedUnderTheLevelsName) {
    const BrokenTwinsCase cases[] = {
        {"the lower objects unregistered", false, 0, true},
        {"lower objects whose twin ids lie below 0", true, 1, false},
    };
    for (const BrokenTwinsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().foundHints = {G5::BONUS_SPOT};
        const int missing = Errors("cChapter3Game5", 371);
        const int negative = Errors("cChapter3Game5", 365);
        ClearRecordedEvents();
        cBrokenTwins broken(c.tilesAmongLower);
        ASSERT_TRUE(Enter(broken, CART_CHAPTER3_GAME5));
        EXPECT_EQ(broken.GetManager().CountToFind(), c.tilesAmongLower ? 12 : 6);
        EXPECT_EQ(Errors("cChapter3Game5", 371) - missing, 6) << "each upper pick's missing twin";
        EXPECT_EQ(Errors("cChapter3Game5", 365) - negative, c.negativeReports);
        EXPECT_EQ(Count(kEyes) > 0, c.activateGoesOn);
        EXPECT_EQ(Shown(G5::BONUS_SPOT), !c.activateGoesOn);
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// Finding

TEST_F(Chapter3Game5Test, AClickOnADifferenceFindsItAndOnAPairNotDrawnDoesNothing) {
    ASSERT_TRUE(EnterLevel());
    const std::vector<int> ids = ToFind();
    std::set<int> drawn;
    for (int id : ids) drawn.insert(id % TWIN);
    const int* undrawn = std::find_if(std::begin(kUpperIds), std::end(kUpperIds),
                                      [&](int id) { return !drawn.count(id % TWIN) && id != 105 && id != 106; });
    ASSERT_NE(undrawn, std::end(kUpperIds));
    ClearRecordedEvents();
    ClearScenePayloads();
    for (int id : {*undrawn, *undrawn + TWIN}) {
        ASSERT_TRUE(Click(MENU_CHAPTER3_GAME5, id));
        EXPECT_TRUE(Shown(id)) << id;
    }
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);

    // A lower difference, clicked where it stands.
    const int lower = ids.back();
    ASSERT_FALSE(IsUpper(lower));
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME5, lower));
    ExpectInOrder({{EV_OBJECT_FOUND, Part(lower)}, {EV_TASK_COUNTER}});
    EXPECT_FALSE(Shown(lower));
    EXPECT_EQ(Rec().activeItems.size(), 11u);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"11");
    EXPECT_TRUE(counters[0].request.crossFade);
}

// ---------------------------------------------------------------------------------------------
// Leaving and the HUD's requests

struct ExitCase {
    const char* name;
    bool lineTileDone;
    bool thisDone;
    int exit;
};

TEST_F(Chapter3Game5Test, LeavingGoesToTheHubOnlyOnceTheLineTilePuzzleIsDoneToo) {
    const ExitCase cases[] = {
        {"neither", false, false, EV_CHAPTER3_TO_ISS},
        {"only this level", false, true, EV_CHAPTER3_TO_ISS},
        {"only the puzzle", true, false, EV_CHAPTER3_TO_ISS},
        {"both", true, true, EV_CHAPTER3_TO_HUB},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record(C, CHAPTER3_GAME4_INDEX).completed = c.lineTileDone;
        Rec().completed = c.thisDone;
        ASSERT_TRUE(EnterLevel());
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        EXPECT_FALSE(gui->GetMenu(MENU_STAGE_COMPLETE) && gui->GetMenu(MENU_STAGE_COMPLETE)->IsEnabled());
        Frames(80);
        EXPECT_EQ(Count(c.exit), 1);
        EXPECT_EQ(Count(EV_CHAPTER3_TO_HUB) + Count(EV_CHAPTER3_TO_ISS), 1);
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// The bonus spot and the eyes

TEST_F(Chapter3Game5Test, TheBonusSpotLiesInEitherCopyAndOnceFoundStaysHidden) {
    const float h = -cSpotDifference().GetCopyOffset().y;
    std::set<bool> upperSeen;
    for (unsigned s = 1; s <= 10; ++s) {
        srand(s * 104729u);
        ASSERT_TRUE(EnterLevel());
        iGUIComponent* spot = Part(G5::BONUS_SPOT);
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->GetLayer(), -CHAPTER3_GAME5_INDEX);
        const float y = spot->GetPosition().y;
        const bool upper = std::abs(y - (-0.1732f + h)) < 1e-4f;
        EXPECT_TRUE(upper || std::abs(y - -0.1732f) < 1e-4f) << y;
        EXPECT_NEAR(spot->GetHitRect().top, upper ? -0.1771f + h : -0.1771f, 1e-4f);
        upperSeen.insert(upper);
        Leave();
    }
    EXPECT_EQ(upperSeen.size(), 2u) << "both copies among the seeds";

    Rec().foundHints = {G5::BONUS_SPOT, 777};
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Shown(G5::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G5::BONUS_SPOT));
    EXPECT_EQ(Errors("cChapter3Game5", 412), 1);
}

TEST_F(Chapter3Game5Test, TheEyesOfBothCopiesBlinkTogether) {
    ASSERT_TRUE(EnterLevel());
    ClearRecordedEvents();
    iGUIComponent* upper = Part(G5::EYE);
    iGUIComponent* lower = Part(G5::EYE_LOWER);
    bool sawOpen = false;
    for (int i = 0; i < 600; ++i) {
        Frame();
        ASSERT_FLOAT_EQ(upper->GetAlpha(), lower->GetAlpha()) << "frame " << i;
        sawOpen |= upper->GetAlpha() > 0.99f;
    }
    EXPECT_TRUE(sawOpen);
    // Hidden 3 to 4 s each time: in 6 s at least one whole cycle, at most two.
    const int cycles = Count(kEyes + 4);
    EXPECT_GE(cycles, 1);
    EXPECT_LE(cycles, 2);
    // Each fade-in is followed by its fade-out (the last may still be under way).
    const int in = Count(kEyes + 1);
    const int out = Count(kEyes + 3);
    EXPECT_TRUE(in == out || in == out + 1) << in << " in, " << out << " out";
}

// ---------------------------------------------------------------------------------------------
// What every spot-the-difference level shows

struct Traits {
    using Scene = G5;
    static constexpr int kChapter = CHAPTER3_INDEX, kGame = CHAPTER3_GAME5_INDEX, kMenu = MENU_CHAPTER3_GAME5, kCart = CART_CHAPTER3_GAME5;
    static constexpr int kDifferences = 12;
    // The selection is emptied first, the game marked after the stage's end.
    static constexpr bool kMarkedBeforeStage = false;
    static std::vector<twtools::KeyValue> Tasks() { return {{L"ch2game4task0", kTaskText}}; }
    static std::vector<ExpectedEvent> Completion() {
        return {{EV_OBJECT_FOUND},
                {EV_OBJECT_ARRIVED},
                {EV_LEVEL_INACTIVE, ANY, -1},
                {EV_PROGRESS_NOTICE, ANY, -1},
                {EV_STAGE_COMPLETE, ANY, CHAPTER3_GAME5_INDEX},
                {EV_CURSOR_AUX_HIDE, ANY, 10},
                {EV_SAVE_ALL},
                {EV_OBJECT_FOUND_DONE}};
    }
};

}  // namespace

namespace twtest {
INSTANTIATE_TYPED_TEST_SUITE_P(Chapter3Game5, cSpotDifferenceSuite, Traits);
}  // namespace twtest

namespace {

// ---------------------------------------------------------------------------------------------
// Leaves nothing behind, on both HUDs

enum class eVisit { FRESH, FINDING, COMPLETED };

struct LeaveCase {
    const char* name;
    eVisit visit;
};

const LeaveCase kLeaveCases[] = {{"Fresh", eVisit::FRESH}, {"Finding", eVisit::FINDING},
                                 {"Completed", eVisit::COMPLETED}};
constexpr int kMenus[] = {MENU_CHAPTER3_GAME5};

class Chapter3Game5LeavesNothing : public cSceneLeaveSuite<LeaveCase, G5> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2game4task0", kTaskText}}}));
        profile->currentChapter = C;
    }

    eVisit Visit() const { return Param().visit; }
    cGameProgress& Rec() { return Record(C, CHAPTER3_GAME5_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER3_GAME5); }

    int StartFind() { return cSceneLeaveTest::StartFind(scene->GetManager()); }
    // The chains running as the player leaves: the eyes, a flight, the second cursor.
    void StartChains() {
        PointAtWorld({0.7f, -0.5f});
        Frames(350);  // the eyes past their first blink
        ASSERT_GT(Count(EV_CHAPTER3_GAME5_EYES_FIRST + 1), 0);
        switch (Visit()) {
            case eVisit::FRESH: break;
            case eVisit::FINDING: ASSERT_GE(StartFind(), 0); break;
            case eVisit::COMPLETED:
                ASSERT_NO_FATAL_FAILURE(FindAll(scene->GetManager()));
                ASSERT_EQ(Count(EV_STAGE_COMPLETE), 1);
                // The HUD's end screen builds up on its own; the level goes on blinking under it.
                Frames(600);
                break;
        }
    }
};

TEST_P(Chapter3Game5LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter3Game5LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    const int hides = RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10);
    LeaveAsASwitchDoes(kMenus);
    // The second cursor is hidden as the level goes.
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10), hides + 1);
    ExpectNothingLeft(menus, kMenus, G5::Desc().sounds);
    EXPECT_TRUE(CursorFadedIn());
}

TEST_P(Chapter3Game5LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    ASSERT_TRUE(EnterLevel());
    if (Visit() == eVisit::COMPLETED) {
        ASSERT_NO_FATAL_FAILURE(StartChains());
        ASSERT_TRUE(EnterLevel());
        EXPECT_TRUE(Rec().completed);
        EXPECT_EQ(scene->GetManager().CountToFind(), 12);
        return;
    }
    const int id = StartFind();
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_EQ(scene->GetManager().CountToFind(), 11);
    EXPECT_FALSE(Component(MENU_CHAPTER3_GAME5, id)->IsVisible());
    EXPECT_FALSE(Component(MENU_CHAPTER3_GAME5, TwinOf(id))->IsVisible());
}

TEST_P(Chapter3Game5LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    MakeHostile(Rec());
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_GAME5));
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER3_GAME5), nullptr);
}

TW_LEAVE_SUITE(SpotDifference, Chapter3Game5LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

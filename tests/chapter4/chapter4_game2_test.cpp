// The chapter-4 spot-the-difference level, entered as the chapter enters it: the announcement with the
// music first and the smoke and mosquitoes started after the name plate, the scene in two copies, the
// draw of eight differences in each copy with the rock and one of four objects always among the upper
// eight, the twins hidden, a find and the counter, re-entry from the record, completion with the
// selection emptied first, the way out (always to the hub, the HUD panel enabled first), the second
// cursor, the bonus spot in either copy, the eyes blinking in both copies every two seconds, and (on
// both HUDs) that nothing of it stays after it leaves.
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
#include "engine/gui/cHotspot.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game2.h"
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
using G2 = cChapter4Game2;

constexpr int C = CHAPTER4_INDEX;
constexpr int TWIN = cSpotDifference::TWIN_STEP;
const wchar_t kTaskText[] = L"Find the sixteen differences";
constexpr int kEyes = EV_CHAPTER4_GAME2_EYES_FIRST;
constexpr int kEmitters[] = {G2::SMOKE_LOWER, G2::SMOKE,      G2::GREY_SMOKE,
                             G2::GREY_SMOKE_LOWER, G2::MOSQUITOES, G2::MOSQUITOES_LOWER};
// The objects whose clicks take the whole picture.
constexpr int kWhole[] = {101, 108, 115, 122, 124};
// The rock is always drawn among the upper differences, with one of crack0, eye, branch and crack1 by
// the quarter of rand() % 10000 it falls in.
constexpr int kRock = 119;
constexpr int kForcedByQuarter[] = {101, 118, 121, 123};
int ForcedOfDraw(int r) { return r < 2500 ? 101 : r < 5000 ? 118 : r < 7500 ? 121 : 123; }

std::vector<int> UpperIds() {
    std::vector<int> ids;
    for (int id = 100; id < 100 + G2::PAIRS; ++id) ids.push_back(id);
    return ids;
}
bool IsUpper(int id) { return id < 200; }
int TwinOf(int id) { return IsUpper(id) ? id + TWIN : id - TWIN; }
bool IsWhole(int id) { return std::find(std::begin(kWhole), std::end(kWhole), id % TWIN + TWIN) != std::end(kWhole); }

class Chapter4Game2Test : public cChapterObjectSceneTest {
protected:
    Chapter4Game2Test()
        : cChapterObjectSceneTest(C, MENU_CHAPTER4_GAME2, CHAPTER4_GAME2_INDEX, EV_OBJECT_CLICKED) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch3game1task0", kTaskText}}}));
        profile->currentChapter = C;
    }
    void TearDown() override {
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterLevel() { return Enter(level, CART_CHAPTER4_GAME2); }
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
    cParticleEmitter* EmitterOf(int id) const { return dynamic_cast<cParticleEmitter*>(Part(id)); }

    G2 level;
};

// ---------------------------------------------------------------------------------------------
// Entry

TEST_F(Chapter4Game2Test, AFirstVisitStartsTheMusicFirstThenAnnouncesTheLevelAndCountsSixteen) {
    int scenesAtMode = -1;
    int runningAtNamePlate = -1;
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_HUD_MODE && scenesAtMode < 0) scenesAtMode = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
        if (id == EV_NAME_PLATE_FADE_OUT && runningAtNamePlate < 0)
            runningAtNamePlate = static_cast<int>(std::count_if(std::begin(kEmitters), std::end(kEmitters),
                                                                [&](int e) { return Running(e); }));
    };
    ASSERT_TRUE(EnterLevel());
    g_onEvent = nullptr;
    EXPECT_EQ(scenesAtMode, 1) << "the music before the HUD's first post";
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks, (std::vector<int>{300105, 300104, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER4_AMBIENCE11);

    ExpectInOrder({{EV_HUD_MODE, ANY, 0},
                   {EV_HUD_PANEL_SETUP, ANY, 1},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER4_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER4_GAME2_INDEX},
                   {EV_NAME_PLATE_FADE_OUT, ANY, -1},
                   {kEyes, ANY, -1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_FIRST},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER4_GAME2));
    // The smoke and the mosquitoes of both copies start after the name plate.
    EXPECT_EQ(runningAtNamePlate, 0);
    for (int id : kEmitters) EXPECT_TRUE(Running(id)) << id;

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    EXPECT_TRUE(texts[0].request.show);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.x, -0.761f);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.3f);
    EXPECT_FLOAT_EQ(texts[0].request.textSize.x, 0.26f);
    EXPECT_FLOAT_EQ(texts[0].request.textSize.y, 0.65f);
    EXPECT_EQ(texts[0].request.textFont, FONT_TASK);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"16");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.x, -0.731f);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.16f);
    EXPECT_FLOAT_EQ(counters[0].request.partnerCounterPosition.y, -0.16f);
    EXPECT_FLOAT_EQ(counters[0].request.counterOffset.y, -0.04f);
}

TEST_F(Chapter4Game2Test, TheSceneStandsTwiceTheLowerCopyThreeHundredPixelsDown) {
    ASSERT_TRUE(EnterLevel());
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    // Drawn moved: the background tiles and the lower mosquitoes.
    struct Pair {
        int upper, lower;
    };
    for (const Pair& d : {Pair{1, 11}, Pair{2, 12}, Pair{3, 13}, Pair{G2::MOSQUITOES, G2::MOSQUITOES_LOWER}}) {
        SCOPED_TRACE(d.lower);
        EXPECT_NEAR(Part(d.lower)->GetPosition().y, Part(d.upper)->GetPosition().y, 1e-5f);
        EXPECT_NEAR(Part(d.lower)->GetOffset().y, Part(d.upper)->GetOffset().y + offset.y, 1e-5f);
    }
    // Placed moved: the lower eyes; the grey smoke's origin. The white smoke's lower origin is its own.
    EXPECT_NEAR(Part(G2::EYES_LOWER)->GetPosition().y, Part(G2::EYES)->GetPosition().y + offset.y, 1e-5f);
    ASSERT_NE(EmitterOf(G2::GREY_SMOKE_LOWER), nullptr);
    EXPECT_NEAR(EmitterOf(G2::GREY_SMOKE_LOWER)->GetEmitPosition().y, 0.3464f + offset.y, 1e-5f);
    EXPECT_NEAR(EmitterOf(G2::GREY_SMOKE)->GetEmitPosition().x, 0.4407f, 1e-5f);
    EXPECT_NEAR(EmitterOf(G2::SMOKE)->GetEmitPosition().y, 0.2271f, 1e-5f);
    EXPECT_NEAR(EmitterOf(G2::SMOKE_LOWER)->GetEmitPosition().y, -0.3483f, 1e-5f);
    for (int id : {G2::SMOKE_LOWER, G2::SMOKE, G2::GREY_SMOKE, G2::GREY_SMOKE_LOWER})
        EXPECT_FLOAT_EQ(Part(id)->GetAlpha(), 0.4f) << id;

    for (int id : UpperIds()) {
        SCOPED_TRACE(id);
        cHiddenObject* upper = Manager().Find(id);
        cHiddenObject* lower = Manager().Find(id + TWIN);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(upper->GetGroup(), GROUP_LIST);
        EXPECT_EQ(lower->GetGroup(), cSpotDifference::TWIN_GROUP);
        EXPECT_EQ(upper->GetComponent()->GetLayer(), 1);
        EXPECT_NEAR(lower->GetComponent()->GetPosition().y, upper->GetComponent()->GetPosition().y + offset.y, 1e-5f);
        const bool whole = IsWhole(id);
        EXPECT_EQ(upper->GetComponent()->HasHitRect(), !whole);
        EXPECT_EQ(lower->GetComponent()->HasHitRect(), !whole);
        if (!whole) {
            EXPECT_NEAR(lower->GetComponent()->GetHitRect().top, upper->GetComponent()->GetHitRect().top + offset.y,
                        1e-5f);
        }
        // Each upper object stands in the upper half and its twin in the lower one.
        EXPECT_GT(upper->GetComponent()->GetCenter().y, 0.0f);
        EXPECT_LT(lower->GetComponent()->GetCenter().y, 0.0f);
    }
    // The first web stands centred at its point, its twin at that point moved.
    EXPECT_NEAR(Part(109)->GetCenter().x, -0.3089f, 1e-4f);
    EXPECT_NEAR(Part(109)->GetCenter().y, 0.4744f, 1e-4f);
    EXPECT_NEAR(Part(209)->GetCenter().y, 0.4744f + offset.y, 1e-4f);

    // Hint points: as given for the upper objects, moved for their twins; the branch's given for the
    // twin, moved up for the upper one.
    struct HintCase {
        int id;
        float x, y;
    };
    const HintCase hints[] = {
        {109, -0.3031f, 0.5071f},        {209, -0.3031f, 0.5071f + offset.y},
        {117, 0.7429f, 0.2637f},         {217, 0.7429f, 0.2637f + offset.y},
        {120, -0.2213f, 0.4118f},        {220, -0.2213f, 0.4118f + offset.y},
        {221, 0.6919f, -0.2069f},        {121, 0.6919f, -0.2069f - offset.y},
        {123, -0.2868f, 0.3387f},        {223, -0.2868f, 0.3387f + offset.y},
    };
    for (const HintCase& h : hints) {
        SCOPED_TRACE(h.id);
        EXPECT_NEAR(Manager().Find(h.id)->GetHintTarget().point.x, h.x, 1e-5f);
        EXPECT_NEAR(Manager().Find(h.id)->GetHintTarget().point.y, h.y, 1e-5f);
    }
}

TEST_F(Chapter4Game2Test, EachDrawHasEightDifferencesInEachCopyOnePerPairWithTheRockAndAForcedOne) {
    std::set<int> forcedSeen;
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
            // The upper eight come first, then the lower eight.
            EXPECT_EQ(IsUpper(id), i < 8) << id;
            EXPECT_TRUE(pairs.insert(id % TWIN).second) << "pair of " << id << " twice";
            EXPECT_TRUE(Shown(id) && Enabled(id)) << id;
            EXPECT_FALSE(Shown(TwinOf(id))) << TwinOf(id);
            EXPECT_FALSE(Enabled(TwinOf(id))) << TwinOf(id);
            EXPECT_FALSE(Manager().Find(TwinOf(id))->IsEnabled()) << TwinOf(id);
        }
        const auto upperEnd = ids.begin() + 8;
        EXPECT_NE(std::find(ids.begin(), upperEnd, kRock), upperEnd) << "the rock among the upper eight";
        int forced = 0;
        for (int id : kForcedByQuarter)
            if (std::find(ids.begin(), upperEnd, id) != upperEnd) {
                ++forced;
                forcedSeen.insert(id);
            }
        EXPECT_GE(forced, 1);
        // The picks and their twins are the selection; the twins count as found.
        EXPECT_EQ(Manager().CountActive(), 32);
        EXPECT_EQ(Manager().CountFound(), 16);
        // The nine pairs not drawn stand in both copies.
        int undrawn = 0;
        for (int id : UpperIds()) {
            if (pairs.count(id % TWIN)) continue;
            ++undrawn;
            EXPECT_TRUE(Shown(id) && Shown(id + TWIN)) << id;
        }
        EXPECT_EQ(undrawn, 9);
        Leave();
    }
    EXPECT_GE(forcedSeen.size(), 2u);
}

TEST_F(Chapter4Game2Test, TheForcedObjectFollowsTheQuarterOfTheDrawAfterTheBonusSpots) {
    ExpectForcedByQuarter(ForcedOfDraw, 8, [&] {
        Rec() = cGameProgress();
        EXPECT_TRUE(EnterLevel());
        return ToFind();
    });
}

// The draw over a manager whose twins are broken: the lower copy's objects left unregistered, and in
// one case eight spots of ids below 100 registered as lower objects, whose twin ids lie below 0 (an
// object is known by its component's id).
class cBrokenTwins : public G2 {
public:
    explicit cBrokenTwins(bool lowIds) : m_lowIds(lowIds) {}

protected:
    void BuildScene() override {
        G2::BuildScene();
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU_CHAPTER4_GAME2);
        ASSERT_NE(menu, nullptr);
        m_manager.Clear();
        for (int id : UpperIds()) m_manager.AddObject(id, 0, menu->GetComponent(id), nullptr, nullptr);
        for (int i = 0; m_lowIds && i < DIFFERENCES_PER_COPY; ++i) {
            cHotspot* spot = cGUIManager::Instance()->AddHotspot(MENU_CHAPTER4_GAME2);
            ASSERT_NE(spot, nullptr);
            spot->Init(0, 31 + i, {0.0f, 0.0f}, {0.05f, 0.05f});
            m_manager.AddObject(spot->GetId(), 1, spot, nullptr, nullptr);
        }
    }

private:
    bool m_lowIds;
};

// A twin that is not registered is reported under the level's name and skipped; a twin id below 0 is
// reported and ends Activate there.
TEST_F(Chapter4Game2Test, ADrawWhoseTwinsCannotBeFoundIsReportedUnderTheLevelsName) {
    const struct {
        const char* name;
        bool lowIds;
        int negativeReports;
        bool activateGoesOn;  // the found bonus spot hidden
    } cases[] = {
        {"the lower objects unregistered", false, 0, true},
        {"lower objects whose twin ids lie below 0", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().foundHints = {G2::BONUS_SPOT};
        const int missing = Errors("cChapter4Game2", 336);
        const int negative = Errors("cChapter4Game2", 330);
        const int kitReports = Errors("cSpotDifference", 96) + Errors("cSpotDifference", 89);
        cBrokenTwins broken(c.lowIds);
        ASSERT_TRUE(Enter(broken, CART_CHAPTER4_GAME2));
        EXPECT_EQ(broken.GetManager().CountToFind(), c.lowIds ? 16 : 8);
        EXPECT_EQ(Errors("cChapter4Game2", 336) - missing, 8) << "each upper pick's missing twin";
        EXPECT_EQ(Errors("cChapter4Game2", 330) - negative, c.negativeReports);
        EXPECT_EQ(Errors("cSpotDifference", 96) + Errors("cSpotDifference", 89), kitReports);
        EXPECT_EQ(Shown(G2::BONUS_SPOT), !c.activateGoesOn);
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// Finding

TEST_F(Chapter4Game2Test, AClickOnADifferenceFindsItAndOnAPairNotDrawnDoesNothing) {
    ASSERT_TRUE(EnterLevel());
    const std::vector<int> ids = ToFind();
    std::set<int> drawn;
    for (int id : ids) drawn.insert(id % TWIN);
    std::vector<int> undrawn;
    for (int id : UpperIds())
        if (!drawn.count(id % TWIN)) undrawn.push_back(id);
    ASSERT_EQ(undrawn.size(), 9u);
    ClearRecordedEvents();
    ClearScenePayloads();
    for (int id : undrawn) {
        for (int copy : {id, id + TWIN}) {
            ASSERT_TRUE(Click(MENU_CHAPTER4_GAME2, copy));
            EXPECT_TRUE(Shown(copy)) << copy;
        }
    }
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_TRUE(Rec().originalActiveItems.empty()) << "nothing saved";

    // A lower difference, clicked where it stands.
    const int lower = ids.back();
    ASSERT_FALSE(IsUpper(lower));
    ASSERT_TRUE(Click(MENU_CHAPTER4_GAME2, lower));
    ExpectInOrder({{EV_OBJECT_FOUND, Part(lower)}, {EV_TASK_COUNTER}});
    EXPECT_FALSE(Shown(lower));
    EXPECT_FALSE(Enabled(lower));
    EXPECT_EQ(Rec().activeItems.size(), 15u);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"15");
    EXPECT_TRUE(counters[0].request.crossFade);
    EXPECT_FLOAT_EQ(counters[0].request.fadeTime, 0.2f);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.16f);
}

// ---------------------------------------------------------------------------------------------
// Leaving and the HUD's requests

struct WayOutCase {
    const char* name;
    int event;
    bool completed;
    int finish;
    bool pausesClock;
};

TEST_F(Chapter4Game2Test, EitherWayOutEnablesTheHudPanelFirstAndLeavingAlwaysGoesToTheHub) {
    const WayOutCase cases[] = {
        {"leave, unfinished", EV_LEAVE_LEVEL, false, EV_CHAPTER4_TO_HUB, false},
        {"leave, completed", EV_LEAVE_LEVEL, true, EV_CHAPTER4_TO_HUB, false},
        {"shipyard", EV_UPDATE_BOAT, false, EV_ENTER_SHIPYARD, true},
    };
    for (const WayOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec().completed = c.completed;
        ASSERT_TRUE(EnterLevel());
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        ASSERT_NE(panel, nullptr);
        panel->SetEnabled(false);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        EXPECT_TRUE(panel->IsEnabled());
        if (c.event == EV_LEAVE_LEVEL) {
            EXPECT_FALSE(gui->GetMenu(MENU_STAGE_COMPLETE) && gui->GetMenu(MENU_STAGE_COMPLETE)->IsEnabled());
        }
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), c.pausesClock ? 1 : 0);
        Frames(80);
        EXPECT_EQ(Count(c.finish), 1);
        EXPECT_EQ(Count(EV_CHAPTER4_TO_HUB) + Count(EV_CHAPTER4_TO_ISS) + Count(EV_ENTER_SHIPYARD), 1);
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// The bonus spot and the eyes

TEST_F(Chapter4Game2Test, TheBonusSpotLiesInEitherCopyAndOnceFoundStaysHidden) {
    const float h = -cSpotDifference().GetCopyOffset().y;
    std::set<bool> upperSeen;
    for (unsigned s = 1; s <= 10; ++s) {
        SCOPED_TRACE(s);
        srand(s * 104729u);
        const bool expectUpper = rand() % 1000 < 500;
        srand(s * 104729u);
        ASSERT_TRUE(EnterLevel());
        iGUIComponent* spot = Part(G2::BONUS_SPOT);
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->GetLayer(), -CHAPTER4_GAME2_INDEX);
        const float y = spot->GetPosition().y;
        const bool upper = std::abs(y - 0.1174f) < 1e-4f;
        EXPECT_TRUE(upper || std::abs(y - (0.1174f - h)) < 1e-4f) << y;
        EXPECT_EQ(upper, expectUpper);
        EXPECT_NEAR(spot->GetPosition().x, 0.0866f, 1e-4f);
        EXPECT_NEAR(spot->GetHitRect().top, upper ? 0.1097f : 0.1097f - h, 1e-4f);
        EXPECT_NEAR(spot->GetHitRect().bottom, upper ? 0.0693f : 0.0693f - h, 1e-4f);
        upperSeen.insert(upper);
        Leave();
    }
    EXPECT_EQ(upperSeen.size(), 2u) << "both copies among the seeds";

    Rec().foundHints = {G2::BONUS_SPOT, 777};
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Shown(G2::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G2::BONUS_SPOT));
    EXPECT_EQ(Errors("cChapter4Game2", 377), 1);
}

TEST_F(Chapter4Game2Test, TheEyesOfBothCopiesBlinkTogetherAfterTwoSecondsHidden) {
    ASSERT_TRUE(EnterLevel());
    iGUIComponent* upper = Part(G2::EYES);
    iGUIComponent* lower = Part(G2::EYES_LOWER);
    // From the start of a cycle: hidden for two seconds, then shown for a moment.
    ASSERT_TRUE(WaitForEvent(kEyes, 400));
    const int opened = Count(kEyes + 1);
    int hidden = 0;
    for (; hidden < 400 && Count(kEyes + 1) == opened; ++hidden) {
        ASSERT_EQ(upper->GetAlpha(), 0.0f) << "frame " << hidden;
        ASSERT_EQ(lower->GetAlpha(), 0.0f) << "frame " << hidden;
        Frame();
    }
    EXPECT_NEAR(hidden, 200, 2);

    // The rest of the cycle: both copies alike on every frame, shown once, in and out; then the next
    // cycle starts about 0.6 s after the fade-in began (0.17 s in and out, advanced in 0.1-s steps,
    // 0.1 s shown, 0.1 s gap).
    ClearRecordedEvents();
    bool sawOpen = false;
    int rest = 0;
    for (; rest < 400 && Count(kEyes) == 0; ++rest) {
        Frame();
        ASSERT_FLOAT_EQ(upper->GetAlpha(), lower->GetAlpha()) << "frame " << rest;
        sawOpen |= upper->GetAlpha() > 0.99f;
    }
    EXPECT_TRUE(sawOpen);
    EXPECT_GE(rest, 50);
    EXPECT_LE(rest, 70);
    ExpectInOrder({{kEyes + 2, ANY, -1}, {kEyes + 3, ANY, -1}, {kEyes + 4, ANY, -1}, {kEyes, ANY, -1}});
    EXPECT_EQ(upper->GetAlpha(), 0.0f);
    EXPECT_EQ(lower->GetAlpha(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// What every spot-the-difference level shows

struct Traits {
    using Scene = G2;
    static constexpr int kChapter = CHAPTER4_INDEX, kGame = CHAPTER4_GAME2_INDEX, kMenu = MENU_CHAPTER4_GAME2, kCart = CART_CHAPTER4_GAME2;
    static constexpr int kDifferences = 16;
    // The selection is emptied first, the game marked after the stage's end.
    static constexpr bool kMarkedBeforeStage = false;
    static std::vector<twtools::KeyValue> Tasks() { return {{L"ch3game1task0", kTaskText}}; }
    static std::vector<ExpectedEvent> Completion() {
        return {{EV_OBJECT_FOUND},
                {EV_OBJECT_ARRIVED},
                {EV_LEVEL_INACTIVE, ANY, -1},
                {EV_PROGRESS_NOTICE, ANY, -1},
                {EV_STAGE_COMPLETE, ANY, CHAPTER4_GAME2_INDEX},
                {EV_CURSOR_AUX_HIDE, ANY, 10},
                {EV_SAVE_ALL},
                {EV_OBJECT_FOUND_DONE}};
    }
};

}  // namespace

namespace twtest {
INSTANTIATE_TYPED_TEST_SUITE_P(Chapter4Game2, cSpotDifferenceSuite, Traits);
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
constexpr int kMenus[] = {MENU_CHAPTER4_GAME2};

class Chapter4Game2LeavesNothing : public cSceneLeaveSuite<LeaveCase, G2> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch3game1task0", kTaskText}}}));
        profile->currentChapter = C;
    }

    cGameProgress& Rec() { return Record(C, CHAPTER4_GAME2_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER4_GAME2); }

    // The chains running as the player leaves: the eyes, a flight, the second cursor, the emitters.
    void StartChains() {
        PointAtWorld({0.7f, -0.5f});
        Frames(250);  // the eyes past their first blink
        ASSERT_GT(Count(EV_CHAPTER4_GAME2_EYES_FIRST + 1), 0);
        switch (Param().visit) {
            case eVisit::FRESH: break;
            case eVisit::FINDING: ASSERT_GE(StartFind(scene->GetManager()), 0); break;
            case eVisit::COMPLETED:
                ASSERT_NO_FATAL_FAILURE(FindAll(scene->GetManager()));
                ASSERT_EQ(Count(EV_STAGE_COMPLETE), 1);
                // The HUD's end screen builds up on its own; the level goes on blinking under it.
                Frames(600);
                break;
        }
    }
};

TEST_P(Chapter4Game2LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter4Game2LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    const int hides = RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10);
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G2::Desc().sounds);
    // The second cursor is hidden as the level goes.
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10), hides + 1);
}

TEST_P(Chapter4Game2LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    ASSERT_TRUE(EnterLevel());
    if (Param().visit == eVisit::COMPLETED) {
        ASSERT_NO_FATAL_FAILURE(StartChains());
        ASSERT_TRUE(EnterLevel());
        EXPECT_TRUE(Rec().completed);
        EXPECT_EQ(scene->GetManager().CountToFind(), 16);
        return;
    }
    const int id = StartFind(scene->GetManager());
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_EQ(scene->GetManager().CountToFind(), 15);
    EXPECT_FALSE(Component(MENU_CHAPTER4_GAME2, id)->IsVisible());
    EXPECT_FALSE(Component(MENU_CHAPTER4_GAME2, TwinOf(id))->IsVisible());
}

TEST_P(Chapter4Game2LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    MakeHostile(Rec());
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER4_GAME2));
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER4_GAME2), nullptr);
}

TW_LEAVE_SUITE(SpotDifference, Chapter4Game2LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace

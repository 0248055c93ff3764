// The glade, chapter 5's interlude hub, entered as the chapter enters it: what it announces to the
// HUD with the collection open and done, its task text and counter, the ten collectables collected by
// real clicks on their hit rectangles (spark, sound, bonus hint on every fifth under the hub's game,
// the record rewritten, the done bit and text), the collection restored from the record (hostile
// entries reported), the three exits opened and closed from the profile, the rays' pulse, the
// branches' sway and the loops, where its menu takes input, and that leaving it, whatever runs,
// leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5ISS.h"
#include "game/hud/HudIds.h"
#include "game/profiles/cGameProgress.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using ISS = cChapter5ISS;

constexpr int C = CHAPTER5_INDEX;
constexpr int NIGHT = CHAPTER5_GAME3_INDEX, COAL = CHAPTER5_GAME4_INDEX, PICTURES = CHAPTER5_GAME5_INDEX;
const wchar_t kOpenText[] = L"Ten small things lie about the glade";
const wchar_t kDoneText[] = L"The glade holds nothing more";
const char kModule[] = "cChapter5ISS";
constexpr int kLineBadId = 590;

std::vector<twtools::KeyValue> GladeTasks() { return {{L"ch4isstask0", kOpenText}, {L"ch4isstask1", kDoneText}}; }

class Chapter5IssTest : public cChapterSceneTest {
protected:
    Chapter5IssTest() : cChapterSceneTest(C, MENU_CHAPTER5_ISS, CHAPTER5_ISS_INDEX) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = GladeTasks()}));
        hub = std::make_unique<cChapter5ISS>();
    }
    void TearDown() override {
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        hub.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterGlade() { return Enter(*hub, CART_CHAPTER5_ISS, kEnterLevel); }

    // A real click on the exit; true when its switch event came.
    bool TakesClick(int exit, int event) {
        const int before = Count(event);
        Click(MENU_CHAPTER5_ISS, exit);
        return Count(event) > before;
    }
    // The pointer rests on the exit; true when it asked the HUD for the tag's scene name.
    bool NamesScene(int exit, int tag) {
        ClearRecordedEvents();
        Hover(MENU_CHAPTER5_ISS, exit);
        for (const RecordedEvent& e : g_recorded)
            if (e.id == EV_EXIT_HOVER && static_cast<iGUIComponent*>(e.data)->GetTag() == tag) return true;
        return false;
    }
    static std::wstring Text(const RecordedTaskRequest& r) { return r.request.text; }

    std::unique_ptr<cChapter5ISS> hub;
};

// ---------------------------------------------------------------------------------------------
// Entering

struct AnnounceCase {
    const char* name;
    bool done;
    int panel;
    const wchar_t* text;
};

TEST_F(Chapter5IssTest, EnteringAnnouncesTheGladeAndItsTaskFollowsTheFadeIn) {
    const AnnounceCase cases[] = {
        {"collection open", false, 1, kOpenText},
        {"collection done", true, 0, kDoneText},
    };
    for (const AnnounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        if (c.done) {
            Rec().sprogress = 1;
            for (int id = 100; id < 110; ++id) Rec().activeItems.push_back(id);
        }
        ClearRecordedEvents();
        spy->Clear();
        ASSERT_TRUE(EnterGlade());
        ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, c.panel},
                       {EV_HUD_MODE, ANY, 2},
                       {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER5_BACK_HUB},
                       {EV_TASK_PANEL_CLEAR, ANY, -1},
                       {EV_STAGE_STARTED, ANY, CHAPTER5_ISS_STAGE},
                       {EV_LEVEL_ENTERED},
                       {EV_LEVEL_SHOWN, ANY, -1},
                       {EV_TASK_TEXT, ANY, -1}});
        EXPECT_EQ(Count(EV_HUD_PANEL_SETUP), 1);
        EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER5_ISS));
        EXPECT_FALSE(gui->IsAlwaysListen(MENU_CHAPTER5_ISS));

        // The text waits for the end of the fade-in; the open task counts what is left.
        EXPECT_GT(RecordedIndexOf(EV_TASK_TEXT), RecordedIndexOf(EV_LEVEL_ENTERED));
        const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(Text(texts[0]), c.text);
        EXPECT_FLOAT_EQ(texts[0].request.textSize.x, 0.27f);
        EXPECT_FLOAT_EQ(texts[0].request.textSize.y, 0.7f);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.x, c.done ? -0.761f : -0.765f);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, c.done ? 0.09f : 0.3f);
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(counters.size(), c.done ? 0u : 1u);
        if (!c.done) {
            EXPECT_EQ(Text(counters[0]), L"10");
            EXPECT_FLOAT_EQ(counters[0].request.counterPosition.x, -0.731f);
            EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.235f);
        }

        // The collectables: all there while the collection is open, hidden and off once it is done.
        for (int id = 100; id < 110; ++id) {
            EXPECT_EQ(Shown(id), !c.done) << id;
            EXPECT_EQ(Enabled(id), !c.done) << id;
        }
        // No tracks: the glade's ambience alone. Its one sound is loaded.
        ASSERT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
        const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->ambience, SOUND_CHAPTER5_AMBIENCE6);
        EXPECT_EQ(music->tracks, (std::vector<int>{-1, -1, -1, -1, -1, -1}));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, SOUND_CHAPTER5_ISS_COLLECT), 1);
    }
}

TEST_F(Chapter5IssTest, TheMenuTakesInputRightOfTheHudPanelLastAddedFirst) {
    ASSERT_TRUE(EnterGlade());
    // Probes in the glade's menu: one over the HUD panel's strip, two on one another in the scene.
    constexpr int EV_PROBE = 909900;
    struct Probe {
        int id;
        D3DXVECTOR2 at;
    };
    for (const Probe& p : {Probe{900, {-0.65f, 0.0f}}, Probe{901, {0.3f, -0.3f}}, Probe{902, {0.3f, -0.3f}}}) {
        cHotspot* hotspot = gui->AddHotspot(MENU_CHAPTER5_ISS);
        ASSERT_NE(hotspot, nullptr);
        hotspot->Init(0, p.id, p.at, {0.1f, 0.1f});
        hotspot->SetClickEvent(EV_PROBE + p.id);
    }
    gui->HideMenu(MENU_HUD_PANEL);
    Click(MENU_CHAPTER5_ISS, 900);
    EXPECT_EQ(Count(EV_PROBE + 900), 0);
    ClearRecordedEvents();
    Click(MENU_CHAPTER5_ISS, 901);
    const int first = RecordedIndexOf(EV_PROBE + 901);
    const int second = RecordedIndexOf(EV_PROBE + 902);
    ASSERT_TRUE(first >= 0 && second >= 0);
    EXPECT_LT(second, first);
}

// ---------------------------------------------------------------------------------------------
// The collection

// Clicked through real input in the table's order, each collectable is taken, and only it: neither
// another collectable, a ray nor an exit lies over its hit rectangle.
TEST_F(Chapter5IssTest, EachCollectableIsTakenByAClickOnItAndEveryFifthEarnsABonusHint) {
    ASSERT_TRUE(EnterGlade());
    const int slots[] = {51, 52, 50, 51, 52, 50, 51, 52, 50, 51};
    for (int i = 0; i < 10; ++i) {
        const int id = 100 + i;
        SCOPED_TRACE(id);
        ClearRecordedEvents();
        spy->Clear();
        int layerAtHint = 0;
        g_onEvent = [&](int event, void* data, int) {
            if (event == EV_BONUS_HINT_FOUND && data) layerAtHint = static_cast<iGUIComponent*>(data)->GetLayer();
        };
        ASSERT_TRUE(Click(MENU_CHAPTER5_ISS, id));
        for (int other = 100; other < 110; ++other) EXPECT_EQ(Enabled(other), other > id) << other;
        EXPECT_EQ(hub->CountLeft(), 9 - i);
        EXPECT_EQ(Part(id)->GetTag(), slots[i]);
        EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
        EXPECT_EQ(Count(EV_CH5_TO_GAME3) + Count(EV_CH5_TO_GAME4) + Count(EV_CH5_TO_GAME5), 0);
        const bool fifth = (i + 1) % 5 == 0;
        EXPECT_EQ(Count(EV_BONUS_HINT_FOUND), fifth ? 1 : 0);
        EXPECT_EQ(RecordedCountWithParam(EV_BONUS_HINT_FOUND, 100), fifth ? 1 : 0);
        // The HUD files the hint under the hub's game: the picture stands on layer -6 while it looks.
        EXPECT_EQ(layerAtHint, fifth ? -CHAPTER5_ISS_INDEX : 0);
        EXPECT_EQ(Part(id)->GetLayer(), 10);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER5_ISS_COLLECT), fifth ? 0 : 1);
        EXPECT_EQ(Running(slots[i]), !fifth);
        if (!fifth) {
            // The spark rises from 2 pixels above the collectable's centre.
            const auto* spark = dynamic_cast<const cParticleEmitter*>(Part(slots[i]));
            ASSERT_NE(spark, nullptr);
            const D3DXVECTOR2 lift = PixelsToWorldSize(0, 2);
            EXPECT_NEAR(spark->GetEmitPosition().x, Part(id)->GetCenter().x, 1e-5);
            EXPECT_NEAR(spark->GetEmitPosition().y, Part(id)->GetCenter().y + lift.y, 1e-5);
        }
        // The record holds every id collected so far, in id order.
        std::vector<int> saved;
        for (int collected = 100; collected <= id; ++collected) saved.push_back(collected);
        EXPECT_EQ(Rec().activeItems, saved);
        EXPECT_EQ(Rec().sprogress & 1, i == 9 ? 1 : 0);
        // The picture fades out in 1.25 s, and its spark stops with the fade's end.
        Frames(120);
        EXPECT_GT(Part(id)->GetAlpha(), 0.0f);
        Frames(10);
        EXPECT_FLOAT_EQ(Part(id)->GetAlpha(), 0.0f);
        EXPECT_FALSE(Running(slots[i]));
    }
    // The last one turned the task line to the done text, and the counter faded out.
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Text(texts[0]), kDoneText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_FALSE(counters[0].request.show);
}

struct RestoreCase {
    const char* name;
    std::vector<int> saved;
    std::vector<int> collected;  // hidden and disabled on entry
    int reports;                 // at the module's line
    int next;                    // collected next
    std::vector<int> savedAfter;
};

TEST_F(Chapter5IssTest, TheRecordRestoresTheCollectionAndTheNextOneRewritesIt) {
    const RestoreCase cases[] = {
        {"nothing saved", {}, {}, 0, 104, {104}},
        {"three collected", {102, 106, 108}, {102, 106, 108}, 0, 109, {102, 106, 108, 109}},
        {"hostile", {108, 108, -1, 99, 110, 2147483647, 101}, {101, 108}, 5, 105, {101, 105, 108}},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().activeItems = c.saved;
        const int before = Errors(kModule, kLineBadId);
        ClearRecordedEvents();
        ASSERT_TRUE(EnterGlade());
        const int left = 10 - static_cast<int>(c.collected.size());
        EXPECT_EQ(hub->CountLeft(), left);
        EXPECT_EQ(Errors(kModule, kLineBadId) - before, c.reports);
        for (int id = 100; id < 110; ++id) {
            EXPECT_EQ(Shown(id), !Has(c.collected, id)) << id;
            EXPECT_EQ(Enabled(id), !Has(c.collected, id)) << id;
        }
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(Text(counters[0]), std::to_wstring(left));

        ClearRecordedEvents();
        ASSERT_TRUE(Click(MENU_CHAPTER5_ISS, c.next));
        EXPECT_EQ(Rec().activeItems, c.savedAfter);
        EXPECT_EQ(hub->CountLeft(), left - 1);
        // The counter cross-fades to the new count.
        const std::vector<RecordedTaskRequest> after = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(Text(after[0]), std::to_wstring(left - 1));
        EXPECT_TRUE(after[0].request.crossFade);
        EXPECT_FLOAT_EQ(after[0].request.fadeTime, 0.2f);
    }
}

// ---------------------------------------------------------------------------------------------
// Exits

struct ExitCase {
    const char* name;
    bool nightDone, coalDone, picturesDone;
};

struct ExitOf {
    int hotspot, sparkle, click, tag, game;
};

// Run in this order, each entry after the last, so each also shows that a level completed since the
// last visit shows at once. The collection does not matter to the exits.
TEST_F(Chapter5IssTest, EachExitStaysOpenAndSparklesUntilItsLevelIsCompleted) {
    const ExitCase cases[] = {
        {"nothing done", false, false, false},
        {"the night level done", true, false, false},
        {"the coal shading done too", true, true, false},
        {"all three done: only the back button leads away", true, true, true},
        {"only the picture guessing done", false, false, true},
    };
    const ExitOf exits[] = {
        {ISS::NIGHT_EXIT, ISS::NIGHT_SPARKLE, EV_CH5_TO_GAME3, 2, NIGHT},
        {ISS::COAL_EXIT, ISS::COAL_SPARKLE, EV_CH5_TO_GAME4, 3, COAL},
        {ISS::PICTURES_EXIT, ISS::PICTURES_SPARKLE, EV_CH5_TO_GAME5, 42, PICTURES},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record(C, NIGHT).completed = c.nightDone;
        Record(C, COAL).completed = c.coalDone;
        Record(C, PICTURES).completed = c.picturesDone;
        Rec().sprogress = c.picturesDone ? 1 : 0;
        ASSERT_TRUE(EnterGlade());
        for (const ExitOf& exit : exits) {
            SCOPED_TRACE(exit.hotspot);
            const bool open = !Record(C, exit.game).completed;
            ASSERT_NE(Part(exit.hotspot), nullptr);
            EXPECT_EQ(Enabled(exit.hotspot), open);
            EXPECT_EQ(Running(exit.sparkle), open);
            EXPECT_EQ(NamesScene(exit.hotspot, exit.tag), open);
            EXPECT_EQ(TakesClick(exit.hotspot, exit.click), open);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The decor

TEST_F(Chapter5IssTest, TheRaysPulseFromEachEntryAndTheBranchesSwayBetweenTheirAngles) {
    struct SwayOf {
        int branch;
        float from, to;
    };
    const SwayOf sways[] = {{ISS::BRANCH_RIGHT, -0.014f, 0.012f}, {ISS::BRANCH_LEFT, -0.01f, 0.017f}};
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(EnterGlade());
        // Entering starts the pulse from 0 again: after the fade-in the phase is twice the time since
        // Activate, whatever the last visit left.
        EXPECT_GT(hub->RayPhase(), 0.0f);
        EXPECT_LT(hub->RayPhase(), 2.0f * 0.6f + 0.05f);
        float low[ISS::RAYS], high[ISS::RAYS];
        for (int i = 0; i < ISS::RAYS; ++i) low[i] = high[i] = Part(ISS::RAY_FIRST + i)->GetAlpha();
        float turnLow[2] = {1.0f, 1.0f}, turnHigh[2] = {-1.0f, -1.0f};
        for (int f = 0; f < 400; ++f) {
            Frame(0.01);
            for (int i = 0; i < ISS::RAYS; ++i) {
                const float alpha = Part(ISS::RAY_FIRST + i)->GetAlpha();
                ASSERT_NEAR(alpha, ISS::RayAlpha(hub->RayPhase(), i), 1e-5) << i;
                low[i] = std::min(low[i], alpha);
                high[i] = std::max(high[i], alpha);
            }
            for (int b = 0; b < 2; ++b) {
                const float turn = Part(sways[b].branch)->GetRotation();
                turnLow[b] = std::min(turnLow[b], turn);
                turnHigh[b] = std::max(turnHigh[b], turn);
            }
        }
        // Four seconds cover more than a whole pulse: each ray went from 0.4 to 0.4 + 10/26.
        for (int i = 0; i < ISS::RAYS; ++i) {
            EXPECT_NEAR(low[i], 0.4f, 0.002f) << i;
            EXPECT_NEAR(high[i], 0.4f + 10.0f / 26.0f, 0.002f) << i;
        }
        // The rays stand a pulse offset apart: at phase p ray n shows sin(p + offset n).
        const float offsets[ISS::RAYS] = {-1.0f, 0.0f, 1.0f, 2.0f, 4.5f, 3.5f};
        for (int i = 0; i < ISS::RAYS; ++i)
            EXPECT_NEAR(ISS::RayAlpha(0.0f, i), (std::sin(offsets[i]) + 1.0f) * 5.0f / 26.0f + 0.4f, 1e-6) << i;
        // The branches swing through their whole range, and no further.
        for (int b = 0; b < 2; ++b) {
            SCOPED_TRACE(sways[b].branch);
            EXPECT_NEAR(turnLow[b], sways[b].from, 0.002f);
            EXPECT_NEAR(turnHigh[b], sways[b].to, 0.002f);
        }
        cSceneHarness::Leave();
    }
}

// Each loop runs through its frames in its own time and starts again.
TEST_F(Chapter5IssTest, TheThreeLoopsPlayOverAndOver) {
    ASSERT_TRUE(EnterGlade());
    struct LoopOf {
        int id;
        int frames;
        float seconds;
    };
    const LoopOf loops[] = {
        {ISS::LOOP_FIRST, 19, 4.0f}, {ISS::LOOP_FIRST + 1, 16, 4.0f}, {ISS::LOOP_FIRST + 2, 12, 20.0f}};
    auto animation = [&](int id) { return dynamic_cast<cFrameAnimation*>(Part(id)); };
    float start[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(animation(loops[i].id), nullptr) << loops[i].id;
        EXPECT_EQ(animation(loops[i].id)->GetFrameCount(), loops[i].frames) << loops[i].id;
        start[i] = animation(loops[i].id)->GetClock().GetElapsed();
    }
    // 24.5 s on: each clock stands where its cycle has brought it, past the end of the first (each
    // start of a cycle takes a frame).
    Frames(2450);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(loops[i].id);
        const float expected = std::fmod(start[i] + 24.5f, loops[i].seconds);
        EXPECT_NEAR(animation(loops[i].id)->GetClock().GetElapsed(), expected, 0.1f);
        EXPECT_TRUE(Shown(loops[i].id));
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving leaves nothing: the glade through the same life as every scene, on both HUDs.

struct LeaveCase {
    const char* name;
    bool done;
    int collect;  // collectables clicked before it leaves
    int frames;   // in the glade before it leaves
};

class Chapter5IssLeavesNothing : public cSceneLeaveSuite<LeaveCase, cChapter5ISS> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = GladeTasks()}));
        if (Param().done) {
            cGameProgress& record = Record(C, CHAPTER5_ISS_INDEX);
            record.sprogress = 1;
            for (int id = 100; id < 110; ++id) record.activeItems.push_back(id);
        }
    }
};

TEST_P(Chapter5IssLeavesNothing, UnregisteringAWhollyNewGladeIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter5IssLeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    const LeaveCase& c = Param();
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER5_ISS, kEnterLevel));
    // Collectables fading with their sparks (a bonus hint among them), rays and branches moving, an
    // exit hovered.
    for (int i = 0; i < c.collect; ++i) ASSERT_TRUE(Click(MENU_CHAPTER5_ISS, 100 + i));
    Frames(c.frames);
    ASSERT_TRUE(Hover(MENU_CHAPTER5_ISS, ISS::COAL_EXIT));
    const int ownMenus[] = {MENU_CHAPTER5_ISS};
    const int sounds[] = {SOUND_CHAPTER5_ISS_COLLECT};
    ExpectItLeavesNothing(scene->Kit(), menus, ownMenus, sounds);
}

TEST_P(Chapter5IssLeavesNothing, AHostileRecordNeitherCrashesItNorClosesAWayThatIsOpen) {
    for (int game : {NIGHT, COAL, PICTURES, CHAPTER5_ISS_INDEX}) MakeHostile(Record(C, game));
    Record(C, COAL).completed = false;
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER5_ISS, kEnterLevel));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER5_ISS));
    // Only the one collectable the record holds twice is counted off.
    EXPECT_EQ(scene->CountLeft(), 9);
    Frames(300);
    EXPECT_TRUE(Component(MENU_CHAPTER5_ISS, ISS::COAL_EXIT)->IsEnabled());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER5_ISS), nullptr);
}

TW_LEAVE_SUITE(Glade, Chapter5IssLeavesNothing,
               ::testing::Values(LeaveCase{"AtOnce", false, 0, 2}, LeaveCase{"MidFades", false, 5, 40},
                                 LeaveCase{"AfterLongSway", false, 1, 1100}, LeaveCase{"Done", true, 0, 300}));

}  // namespace

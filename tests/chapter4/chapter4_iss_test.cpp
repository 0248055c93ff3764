// The clearing, chapter 4's second hub, entered as the chapter enters it: what it announces to the
// HUD with the collection open and done, its task text and counter, the ten collectables collected by
// real clicks on their hit rectangles (spark, sound, bonus hint on every fifth, the record rewritten,
// the done bit and text), the collection restored from the record (hostile entries reported), the
// three exits opened and closed from the profile, the ambient call's timing and volume, where its menu
// takes input, and that leaving it, whatever runs, leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4ISS.h"
#include "game/hud/HudIds.h"
#include "game/play/cTaskPanel.h"
#include "game/profiles/cGameProgress.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using ISS = cChapter4ISS;

constexpr int C = CHAPTER4_INDEX;
constexpr int CAGED_MONKEY = CHAPTER4_GAME4_INDEX, BONE_SQUARES = CHAPTER4_GAME5_INDEX,
              FLUTE = CHAPTER4_GAME6_INDEX;
const wchar_t kOpenText[] = L"Ten small things lie about the clearing";
const wchar_t kDoneText[] = L"The clearing holds nothing more";
const char kModule[] = "cChapter4ISS";
constexpr int kLineBadId = 256;

class Chapter4IssTest : public cChapterSceneTest {
protected:
    Chapter4IssTest() : cChapterSceneTest(C, MENU_CHAPTER4_ISS, CHAPTER4_ISS_INDEX) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch3isstask0", kOpenText}, {L"ch3isstask1", kDoneText}}}));
        hub = std::make_unique<cChapter4ISS>();
    }
    void TearDown() override {
        cSceneHarness::Leave();
        hub.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterClearing() { return Enter(*hub, CART_CHAPTER4_ISS, kEnterLevel); }

    // A real click on the exit; true when its switch event came.
    bool TakesClick(int exit, int event) {
        const int before = Count(event);
        Click(MENU_CHAPTER4_ISS, exit);
        return Count(event) > before;
    }
    // The pointer rests on the exit; true when it asked the HUD for the tag's scene name.
    bool NamesScene(int exit, int tag) {
        ClearRecordedEvents();
        Hover(MENU_CHAPTER4_ISS, exit);
        for (const RecordedEvent& e : g_recorded)
            if (e.id == EV_EXIT_HOVER && static_cast<iGUIComponent*>(e.data)->GetTag() == tag) return true;
        return false;
    }
    static std::wstring Text(const RecordedTaskRequest& r) { return r.request.text; }
    // An ambient call: when it played (seconds after entering) and how loud.
    struct Play {
        double at;
        float volume;
    };

    std::unique_ptr<cChapter4ISS> hub;
};

// ---------------------------------------------------------------------------------------------
// Entering

struct AnnounceCase {
    const char* name;
    bool done;
    int panel;
    const wchar_t* text;
};

TEST_F(Chapter4IssTest, EnteringAnnouncesTheClearingAndItsTaskFollowsTheFadeIn) {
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
        ASSERT_TRUE(EnterClearing());
        ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, c.panel},
                       {EV_HUD_MODE, ANY, 2},
                       {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER4_BACK_HUB},
                       {EV_TASK_PANEL_CLEAR, ANY, -1},
                       {EV_STAGE_STARTED, ANY, CHAPTER4_ISS_STAGE},
                       {EV_LEVEL_ENTERED},
                       {EV_LEVEL_SHOWN, ANY, -1},
                       {EV_TASK_TEXT, ANY, -1}});
        EXPECT_EQ(Count(EV_HUD_PANEL_SETUP), 1);
        EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER4_ISS));
        EXPECT_FALSE(gui->IsAlwaysListen(MENU_CHAPTER4_ISS));
        EXPECT_EQ(Count(EV_SKIP_BUTTON_REFRESH), 0);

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
        // No tracks: the clearing's ambience alone. Its two sounds are loaded.
        ASSERT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
        const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->ambience, SOUND_CHAPTER4_AMBIENCE8);
        EXPECT_EQ(music->tracks, (std::vector<int>{-1, -1, -1, -1, -1, -1}));
        for (int sound : {SOUND_CHAPTER4_ISS_COLLECT, SOUND_CHAPTER4_ISS_CALL})
            EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, sound), 1) << sound;
    }
}

TEST_F(Chapter4IssTest, TheMenuTakesInputRightOfTheHudPanelLastAddedFirst) {
    ASSERT_TRUE(EnterClearing());
    // Probes in the clearing's menu: one over the HUD panel's strip, two on one another in the scene.
    constexpr int EV_PROBE = 909900;
    struct Probe {
        int id;
        D3DXVECTOR2 at;
    };
    for (const Probe& p : {Probe{900, {-0.65f, 0.0f}}, Probe{901, {0.3f, 0.2f}}, Probe{902, {0.3f, 0.2f}}}) {
        cHotspot* hotspot = gui->AddHotspot(MENU_CHAPTER4_ISS);
        ASSERT_NE(hotspot, nullptr);
        hotspot->Init(0, p.id, p.at, {0.1f, 0.1f});
        hotspot->SetClickEvent(EV_PROBE + p.id);
    }
    // Even with the HUD's panel out of the way, the strip left of the scene takes no click.
    gui->HideMenu(MENU_HUD_PANEL);
    Click(MENU_CHAPTER4_ISS, 900);
    EXPECT_EQ(Count(EV_PROBE + 900), 0);
    ClearRecordedEvents();
    Click(MENU_CHAPTER4_ISS, 901);
    const int first = RecordedIndexOf(EV_PROBE + 901);
    const int second = RecordedIndexOf(EV_PROBE + 902);
    ASSERT_TRUE(first >= 0 && second >= 0);
    EXPECT_LT(second, first);
}

// ---------------------------------------------------------------------------------------------
// The collection

// Clicked through real input in the table's order, each collectable is taken, and only it: no other
// collectable lies over its hit rectangle.
TEST_F(Chapter4IssTest, EachCollectableIsTakenByAClickOnItAndEveryFifthEarnsABonusHint) {
    ASSERT_TRUE(EnterClearing());
    const int slots[] = {51, 52, 50, 51, 52, 50, 51, 52, 50, 51};
    for (int i = 0; i < 10; ++i) {
        const int id = 100 + i;
        SCOPED_TRACE(id);
        ClearRecordedEvents();
        spy->Clear();
        ASSERT_TRUE(Click(MENU_CHAPTER4_ISS, id));
        for (int other = 100; other < 110; ++other) EXPECT_EQ(Enabled(other), other > id) << other;
        EXPECT_EQ(hub->CountLeft(), 9 - i);
        EXPECT_EQ(Part(id)->GetTag(), slots[i]);
        EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
        const bool fifth = (i + 1) % 5 == 0;
        EXPECT_EQ(Count(EV_BONUS_HINT_FOUND), fifth ? 1 : 0);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER4_ISS_COLLECT), fifth ? 0 : 1);
        EXPECT_EQ(Running(slots[i]), !fifth);
        if (!fifth) {
            // The spark rises from 8 pixels above the collectable's centre.
            const auto* spark = dynamic_cast<const cParticleEmitter*>(Part(slots[i]));
            ASSERT_NE(spark, nullptr);
            const D3DXVECTOR2 lift = PixelsToWorldSize(0, 8);
            EXPECT_NEAR(spark->GetEmitPosition().x, Part(id)->GetCenter().x, 1e-5);
            EXPECT_NEAR(spark->GetEmitPosition().y, Part(id)->GetCenter().y + lift.y, 1e-5);
        }
        // The record holds every id collected so far, in id order.
        std::vector<int> saved;
        for (int collected = 100; collected <= id; ++collected) saved.push_back(collected);
        EXPECT_EQ(Rec().activeItems, saved);
        EXPECT_EQ(Rec().sprogress & 1, i == 9 ? 1 : 0);
        Frames(130);
        EXPECT_FLOAT_EQ(Part(id)->GetAlpha(), 0.0f);
        EXPECT_FALSE(Running(slots[i]));
    }
    // The last one turned the task line to the done text.
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Text(texts[0]), kDoneText);
}

struct RestoreCase {
    const char* name;
    std::vector<int> saved;
    std::vector<int> collected;  // hidden and disabled on entry
    int reports;                 // at the module's line
    int next;                    // collected next
    std::vector<int> savedAfter;
};

TEST_F(Chapter4IssTest, TheRecordRestoresTheCollectionAndTheNextOneRewritesIt) {
    const RestoreCase cases[] = {
        {"nothing saved", {}, {}, 0, 104, {104}},
        {"three collected", {101, 107, 109}, {101, 107, 109}, 0, 100, {100, 101, 107, 109}},
        {"hostile", {109, 109, -1, 99, 110, 2147483647, 103}, {103, 109}, 5, 105, {103, 105, 109}},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().activeItems = c.saved;
        const int before = Errors(kModule, kLineBadId);
        ClearRecordedEvents();
        ASSERT_TRUE(EnterClearing());
        const int left = 10 - static_cast<int>(c.collected.size());
        EXPECT_EQ(hub->CountLeft(), left);
        EXPECT_EQ(Errors(kModule, kLineBadId) - before, c.reports);
        for (int id = 100; id < 110; ++id) EXPECT_EQ(Shown(id), !Has(c.collected, id)) << id;
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(Text(counters[0]), std::to_wstring(left));

        ASSERT_TRUE(Click(MENU_CHAPTER4_ISS, c.next));
        EXPECT_EQ(Rec().activeItems, c.savedAfter);
        EXPECT_EQ(hub->CountLeft(), left - 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Exits

struct ExitCase {
    const char* name;
    bool monkeyDone, bonesDone, fluteDone;
};

struct ExitOf {
    int hotspot, sparkle, click, tag, game;
};

// Run in this order, each entry after the last, so each also shows that a game completed since the
// last visit shows at once. The collection does not matter to the exits.
TEST_F(Chapter4IssTest, EachExitStaysOpenAndSparklesUntilItsGameIsCompleted) {
    const ExitCase cases[] = {
        {"nothing done", false, false, false},
        {"the caged-monkey level done", true, false, false},
        {"the bone squares done too", true, true, false},
        {"all three done: only the back button leads away", true, true, true},
        {"only the flute done", false, false, true},
    };
    const ExitOf exits[] = {
        {ISS::CAGED_MONKEY_EXIT, ISS::CAGED_MONKEY_SPARKLE, EV_CHAPTER4_GO_GAME4, 3, CAGED_MONKEY},
        {ISS::BONE_SQUARES_EXIT, ISS::BONE_SQUARES_SPARKLE, EV_CHAPTER4_GO_GAME5, 4, BONE_SQUARES},
        {ISS::FLUTE_EXIT, ISS::FLUTE_SPARKLE, EV_CHAPTER4_GO_GAME6, 5, FLUTE},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record(C, CAGED_MONKEY).completed = c.monkeyDone;
        Record(C, BONE_SQUARES).completed = c.bonesDone;
        Record(C, FLUTE).completed = c.fluteDone;
        Rec().sprogress = c.fluteDone ? 1 : 0;
        ASSERT_TRUE(EnterClearing());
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
// The ambient call

TEST_F(Chapter4IssTest, TheAmbientCallComesFirstAfterTwoToTenSecondsThenEveryTwentyToFortyAtItsVolume) {
    for (unsigned s : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(s);
        seed = s;
        srand(s);
        // From the clearing's Activate on, half a second before the fade-in ends.
        spy->Clear();
        const double entered = m_seconds;
        ASSERT_TRUE(EnterClearing());
        std::vector<Play> plays;
        size_t seen = 0;
        while (m_seconds - entered < 130.0) {
            Frame(0.05);
            const std::vector<cSoundSpy::sRecord>& calls = spy->Calls();
            for (; seen < calls.size(); ++seen) {
                const cSoundSpy::sRecord& r = calls[seen];
                if (r.id != SOUND_CHAPTER4_ISS_CALL) continue;
                if (r.kind == cSoundEngine::CALL_PLAY_SFX) plays.push_back({m_seconds - entered, r.volume});
                // Each call starts its sound again from the beginning.
                if (r.kind == cSoundEngine::CALL_STOP_SFX) {
                    EXPECT_EQ(seen + 1 < calls.size() ? calls[seen + 1].kind : cSoundEngine::CALL_PLAY_SFX,
                              cSoundEngine::CALL_PLAY_SFX);
                }
            }
        }
        ASSERT_GE(plays.size(), 4u);
        EXPECT_GE(plays[0].at, 2.0 - 0.05);
        EXPECT_LE(plays[0].at, 10.0 + 0.1);
        for (size_t i = 0; i < plays.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(plays[i].volume, 0.6f);
            EXPECT_LE(plays[i].volume, 0.8f);
            if (i > 0) {
                EXPECT_GE(plays[i].at - plays[i - 1].at, 20.0 - 0.1);
                EXPECT_LE(plays[i].at - plays[i - 1].at, 40.0 + 0.1);
            }
        }
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SFX, SOUND_CHAPTER4_ISS_CALL), static_cast<int>(plays.size()));
        cSceneHarness::Leave();
    }
}

TEST_F(Chapter4IssTest, LeavingCancelsThePendingCallSoNoneSoundsInTheNextScene) {
    for (double stay : {1.0, 25.0}) {
        SCOPED_TRACE(stay);
        ASSERT_TRUE(EnterClearing());
        Frames(static_cast<int>(stay * 100));
        cSceneHarness::Leave();
        ClearRecordedEvents();
        spy->Clear();
        Frames(600, 0.1);
        EXPECT_EQ(Count(EV_CHAPTER4_ISS_CALL), 0);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER4_ISS_CALL), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving leaves nothing: the clearing through the same life as every scene, on both HUDs.

struct LeaveCase {
    const char* name;
    bool done;
    int collect;  // collectables clicked before it leaves
    int frames;   // in the clearing before it leaves
};

class Chapter4IssLeavesNothing : public cSceneLeaveSuite<LeaveCase, cChapter4ISS> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch3isstask0", kOpenText}, {L"ch3isstask1", kDoneText}}}));
        if (Param().done) {
            cGameProgress& record = Record(C, CHAPTER4_ISS_INDEX);
            record.sprogress = 1;
            for (int id = 100; id < 110; ++id) record.activeItems.push_back(id);
        }
    }
};

TEST_P(Chapter4IssLeavesNothing, UnregisteringAWhollyNewClearingIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter4IssLeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    const LeaveCase& c = Param();
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_ISS, kEnterLevel));
    // Collectables fading with their sparks, the ambient call waiting or sounding, an exit hovered.
    for (int i = 0; i < c.collect; ++i) ASSERT_TRUE(Click(MENU_CHAPTER4_ISS, 100 + i));
    Frames(c.frames);
    ASSERT_TRUE(Hover(MENU_CHAPTER4_ISS, ISS::FLUTE_EXIT));
    const int ownMenus[] = {MENU_CHAPTER4_ISS};
    const int sounds[] = {SOUND_CHAPTER4_ISS_COLLECT, SOUND_CHAPTER4_ISS_CALL};
    ExpectItLeavesNothing(scene->Kit(), menus, ownMenus, sounds);
}

TEST_P(Chapter4IssLeavesNothing, AHostileRecordNeitherCrashesItNorClosesAWayThatIsOpen) {
    for (int game : {CAGED_MONKEY, BONE_SQUARES, FLUTE, CHAPTER4_ISS_INDEX}) MakeHostile(Record(C, game));
    Record(C, BONE_SQUARES).completed = false;
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_ISS, kEnterLevel));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER4_ISS));
    // Only the one collectable the record holds twice is counted off.
    EXPECT_EQ(scene->CountLeft(), 9);
    Frames(300);
    EXPECT_TRUE(Component(MENU_CHAPTER4_ISS, ISS::BONE_SQUARES_EXIT)->IsEnabled());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER4_ISS), nullptr);
}

TW_LEAVE_SUITE(Clearing, Chapter4IssLeavesNothing,
               ::testing::Values(LeaveCase{"AtOnce", false, 0, 2}, LeaveCase{"MidFades", false, 5, 40},
                                 LeaveCase{"AfterACall", false, 1, 1100}, LeaveCase{"Done", true, 0, 300}));

}  // namespace

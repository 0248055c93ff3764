// The bay, chapter 3's second hub, entered as the chapter enters it: what it announces to the HUD, its
// task text after the fade-in, the skip button's refresh on every tick, its two exits opened and
// closed from the profile (clicked and hovered for real), the ship's course and its mirror from visit
// to visit, the face's three loops with the gulls' cries, the swaying palms and drifting clouds, where
// its menu takes input, and that leaving it, whatever runs, leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3ISS.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using ISS = cChapter3ISS;

constexpr int C = CHAPTER3_INDEX;
constexpr int LINE_TILE = CHAPTER3_GAME4_INDEX, SPOT_DIFFERENCE = CHAPTER3_GAME5_INDEX;
const wchar_t kTaskText[] = L"Two ways lead on from the bay";

// The gull counter lives as long as the program: each test starts it at 0 and puts it back.
class cGullCounterGuard {
public:
    cGullCounterGuard() : m_saved(ISS::NextGull()) { ISS::SetNextGull(0); }
    ~cGullCounterGuard() { ISS::SetNextGull(m_saved); }

private:
    int m_saved;
};

class Chapter3IssTest : public cChapterSceneTest {
protected:
    Chapter3IssTest() : cChapterSceneTest(C, MENU_CHAPTER3_ISS) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2isstask0", kTaskText}}}));
        hub = std::make_unique<cChapter3ISS>();
    }
    void TearDown() override {
        cSceneHarness::Leave();
        hub.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterBay() { return Enter(*hub, CART_CHAPTER3_ISS, kEnterLevel); }

    // A real click on the exit; true when its switch event came.
    bool TakesClick(int exit, int event) {
        const int before = Count(event);
        Click(MENU_CHAPTER3_ISS, exit);
        return Count(event) > before;
    }
    // The pointer rests on the exit; true when it asked the HUD for the tag's scene name.
    bool NamesScene(int exit, int tag) {
        ClearRecordedEvents();
        Hover(MENU_CHAPTER3_ISS, exit);
        for (const RecordedEvent& e : g_recorded)
            if (e.id == EV_EXIT_HOVER && static_cast<iGUIComponent*>(e.data)->GetTag() == tag) return true;
        return false;
    }
    float ShipX() const { return Part(ISS::SHIP)->GetPosition().x; }
    // The ship's picture faces the other way (its texture runs right to left).
    bool ShipMirrored() const { return Part(ISS::SHIP)->GetCornerUV(0).x > Part(ISS::SHIP)->GetCornerUV(2).x; }
    // Where the course puts the ship's top-left corner.
    static float CourseX(int direction, float progress) {
        const float t = progress / ISS::LEG_LENGTH;
        return direction == 0 ? (1.0f - t) * ISS::SHIP_NEAR_X + t * ISS::SHIP_FAR_X
                              : (1.0f - t) * ISS::SHIP_FAR_X + t * ISS::SHIP_NEAR_X;
    }
    // The gulls played since the spy was last cleared, in order.
    std::vector<int> Gulls() const {
        std::vector<int> gulls;
        for (const cSoundSpy::sRecord& r : spy->Calls())
            if (r.kind == cSoundEngine::CALL_PLAY_SFX && r.id >= SOUND_ISS_GULL0 && r.id <= SOUND_ISS_GULL2)
                gulls.push_back(r.id);
        return gulls;
    }

    cGullCounterGuard gullCounter;
    std::unique_ptr<cChapter3ISS> hub;
};

TEST_F(Chapter3IssTest, EnteringAnnouncesTheBayAndItsTaskTextFollowsTheFadeIn) {
    ASSERT_TRUE(EnterBay());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 2},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER3_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER3_ISS_STAGE},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST},
                   {EV_TASK_TEXT, ANY, -1}});
    // Not at Activate: the text waits for the end of the fade-in.
    EXPECT_GT(RecordedIndexOf(EV_TASK_TEXT), RecordedIndexOf(EV_LEVEL_ENTERED));
    EXPECT_EQ(Count(EV_TASK_TEXT), 1);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_ISS));
    EXPECT_FALSE(gui->IsAlwaysListen(MENU_CHAPTER3_ISS));

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    const cTaskRequest& text = texts[0].request;
    EXPECT_TRUE(text.show);
    EXPECT_EQ(std::wstring(text.text), kTaskText);
    EXPECT_FLOAT_EQ(text.fadeTime, 0.75f);
    EXPECT_FLOAT_EQ(text.textSize.x, 0.26f);
    EXPECT_FLOAT_EQ(text.textSize.y, 0.45f);
    EXPECT_FLOAT_EQ(text.textPosition.x, -0.761f);
    EXPECT_FLOAT_EQ(text.textPosition.y, 0.09f);
    EXPECT_EQ(text.textFont, FONT_TASK);

    // The one track the main menu keeps loaded, over the farm's ambience; the gulls are loaded, the
    // track is neither loaded nor unloaded here.
    ASSERT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER3_AMBIENCE5);
    EXPECT_EQ(music->tracks, (std::vector<int>{SOUND_AMBIENCE_2, -1, -1, -1, -1, -1}));
    for (int gull : {SOUND_ISS_GULL0, SOUND_ISS_GULL1, SOUND_ISS_GULL2})
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, gull), 1) << gull;
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, SOUND_AMBIENCE_2), 0);

    // Only the first text is the hub's; every other variant posts nothing.
    ClearRecordedEvents();
    for (int value : {TASK_PANEL_TEXT_COUNTER, TASK_PANEL_COUNTER, TASK_PANEL_LIST, TASK_PANEL_LIST_CHECK,
                      TASK_PANEL_LIST_HIDE, TASK_PANEL_SECOND_TEXT, TASK_PANEL_SECOND_TEXT_HIDE, -1})
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, value);
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER) + Count(EV_TASK_LIST_REFRESH) +
                  Count(EV_TASK_LIST_CHECK),
              0);
}

TEST_F(Chapter3IssTest, EveryHudTickRefreshesTheSkipButton) {
    ASSERT_TRUE(EnterBay());
    ClearRecordedEvents();
    Frames(305);
    const int ticks = Count(EV_HUD_TICK);
    ASSERT_GE(ticks, 3);
    EXPECT_EQ(Count(EV_SKIP_BUTTON_REFRESH), ticks);
    for (const RecordedEvent& e : g_recorded) {
        if (e.id == EV_SKIP_BUTTON_REFRESH) {
            EXPECT_EQ(e.param, -1);
        }
    }
}

struct ExitCase {
    const char* name;
    bool lineTileDone, spotDifferenceDone;
    bool lineTileOpen, spotDifferenceOpen;
};

struct ExitOf {
    int hotspot, sparkle, click, tag;
};

// Run in this order, each entry after the last, so each also shows that a game completed since the
// last visit shows at once.
TEST_F(Chapter3IssTest, EachExitStaysOpenAndSparklesUntilItsGameIsCompleted) {
    const ExitCase cases[] = {
        {"nothing done", false, false, true, true},
        {"the line-tile puzzle done", true, false, false, true},
        {"both done: only the back button leads away", true, true, false, false},
        {"only the spot-the-difference level done", false, true, true, false},
        {"nothing done again", false, false, true, true},
    };
    const ExitOf lineTile{ISS::LINE_TILE_EXIT, ISS::LINE_TILE_SPARKLE, EV_CHAPTER3_GO_GAME4, LINE_TILE};
    const ExitOf spotDifference{ISS::SPOT_DIFFERENCE_EXIT, ISS::SPOT_DIFFERENCE_SPARKLE, EV_CHAPTER3_GO_GAME5,
                                SPOT_DIFFERENCE};
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record(C, LINE_TILE).completed = c.lineTileDone;
        Record(C, SPOT_DIFFERENCE).completed = c.spotDifferenceDone;
        ASSERT_TRUE(EnterBay());
        for (const auto& [exit, open] : {std::pair{lineTile, c.lineTileOpen}, std::pair{spotDifference, c.spotDifferenceOpen}}) {
            SCOPED_TRACE(exit.hotspot);
            ASSERT_NE(Part(exit.hotspot), nullptr);
            EXPECT_EQ(Part(exit.hotspot)->IsEnabled(), open);
            EXPECT_EQ(Running(exit.sparkle), open);
            EXPECT_EQ(NamesScene(exit.hotspot, exit.tag), open);
            EXPECT_EQ(TakesClick(exit.hotspot, exit.click), open);
        }
        // The glitter on the water runs whatever is open.
        EXPECT_TRUE(Running(ISS::GLITTER));
        EXPECT_NEAR(Part(ISS::GLITTER)->GetAlpha(), 0.825f, 1e-4);
    }
}

TEST_F(Chapter3IssTest, TheShipStartsPartWayAlongItsFirstLegOnEveryNewChapter) {
    for (unsigned seed : {1u, 7u, 42u, 1234u, 99991u}) {
        SCOPED_TRACE(seed);
        srand(seed);
        cChapter3ISS fresh;
        EXPECT_EQ(fresh.GetShipDirection(), 0);
        const float progress = fresh.GetShipProgress();
        EXPECT_GE(progress, 10.0f);
        EXPECT_LE(progress, 19.0f);
        EXPECT_EQ(progress, static_cast<float>(static_cast<int>(progress)));
    }
}

TEST_F(Chapter3IssTest, TheShipSailsItsCourseTurnsMirroredAtTheEndAndGoesOnAfterAVisitElsewhere) {
    ASSERT_TRUE(EnterBay());
    ASSERT_EQ(hub->GetShipDirection(), 0);
    EXPECT_FALSE(ShipMirrored());
    // It stands where its course says, 0.3 units a second along a 40-unit leg.
    const float progress = hub->GetShipProgress();
    EXPECT_NEAR(ShipX(), CourseX(0, progress), 1e-4);
    Frames(1000);
    EXPECT_NEAR(hub->GetShipProgress(), progress + 3.0f, 0.05f);
    EXPECT_NEAR(ShipX(), CourseX(0, hub->GetShipProgress()), 1e-4);
    EXPECT_NEAR(Part(ISS::SHIP)->GetPosition().y, ISS::SHIP_Y, 1e-4);

    // Past the end of the leg it turns: mirrored, back from the far end.
    const int framesToTurn = static_cast<int>((ISS::LEG_LENGTH - hub->GetShipProgress()) / ISS::SPEED / 0.01f) + 10;
    Frames(framesToTurn);
    ASSERT_EQ(hub->GetShipDirection(), 1);
    EXPECT_TRUE(ShipMirrored());
    EXPECT_LT(hub->GetShipProgress(), 0.5f);
    EXPECT_NEAR(ShipX(), CourseX(1, hub->GetShipProgress()), 1e-4);
    EXPECT_GT(ShipX(), ISS::SHIP_FAR_X - 0.01f);

    // Away for a while: the ship waits where it was and comes back mirrored on the new menu.
    Frames(500);
    const float leftAt = hub->GetShipProgress();
    Leave();
    Frames(2000);
    ASSERT_TRUE(EnterBay());
    EXPECT_EQ(hub->GetShipDirection(), 1);
    EXPECT_NEAR(hub->GetShipProgress(), leftAt + 0.5f * ISS::SPEED, 0.05f);
    EXPECT_TRUE(ShipMirrored());
    EXPECT_NEAR(ShipX(), CourseX(1, hub->GetShipProgress()), 1e-4);
}

// One loop of the face: how long its picture is gone and how long it shows.
struct LoopCase {
    const char* name;
    int component;
    int out, in;  // the fade-out's and the fade-in's events
    float fade;
    float goneMin, goneMax;  // from the end of the fade-out to the start of the fade-in
    float shown;             // from the end of the fade-in to the next fade-out
};

TEST_F(Chapter3IssTest, EachFaceLoopHidesItsPictureForAWhileAndShowsItForAMoment) {
    const LoopCase cases[] = {
        {"eyes", ISS::EYES, EV_ISS_EYES_OUT, EV_ISS_EYES_IN, 0.07f, 1.0f, 1.4f, 0.07f},
        {"mouth", ISS::MOUTH, EV_ISS_MOUTH_OUT, EV_ISS_MOUTH_IN, 0.1f, 2.0f, 4.0f, 0.35f},
        {"second mouth", ISS::SECOND_MOUTH, EV_ISS_SECOND_MOUTH_OUT, EV_ISS_SECOND_MOUTH_IN, 0.1f, 6.0f, 9.0f, 0.9f},
    };
    ASSERT_TRUE(EnterBay());
    // Each loop began with its picture going out, in the face's order.
    ExpectInOrder({{EV_ISS_EYES_OUT, nullptr, -1}, {EV_ISS_MOUTH_OUT, nullptr, -1},
                   {EV_ISS_SECOND_MOUTH_OUT, nullptr, -1}});
    // Watch every picture for 40 s: when each fade starts, as the times its events come.
    struct Seen {
        std::vector<double> outs, ins;
    };
    std::vector<Seen> seen(std::size(cases));
    ClearRecordedEvents();
    size_t read = 0;
    const double begun = m_seconds;
    while (m_seconds - begun < 40.0) {
        Frame();
        for (; read < g_recorded.size(); ++read)
            for (size_t i = 0; i < std::size(cases); ++i) {
                if (g_recorded[read].id == cases[i].out) seen[i].outs.push_back(m_seconds);
                if (g_recorded[read].id == cases[i].in) seen[i].ins.push_back(m_seconds);
            }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const LoopCase& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_GE(seen[i].ins.size(), 3u);
        ASSERT_GE(seen[i].outs.size(), 3u);
        // Out, then in after the fade and the while gone; in, then out again after the fade and the
        // moment shown. A frame is 0.01 s, and each step may come a frame late.
        auto last = [](const std::vector<double>& times, double before) {
            double found = -1.0;
            for (double t : times)
                if (t < before) found = t;
            return found;
        };
        for (double in : seen[i].ins) {
            const double out = last(seen[i].outs, in);
            if (out < 0.0) continue;
            EXPECT_GE(in - out - c.fade, c.goneMin - 0.02) << in;
            EXPECT_LE(in - out - c.fade, c.goneMax + 0.03) << in;
        }
        for (double out : seen[i].outs) {
            const double in = last(seen[i].ins, out);
            if (in < 0.0) continue;
            EXPECT_NEAR(out - in - c.fade, c.shown, 0.03) << out;
        }
    }
}

TEST_F(Chapter3IssTest, TheMouthOpensToTheGullsCryingInTurnAcrossVisits) {
    ASSERT_TRUE(EnterBay());
    spy->Clear();
    ClearRecordedEvents();
    Frames(1500);
    const int opened = Count(EV_ISS_MOUTH_IN);
    ASSERT_GE(opened, 3);
    // One cry each time the mouth opens, the three gulls in turn, each cut off and started again.
    std::vector<int> expected;
    for (int i = 0; i < opened; ++i) expected.push_back(SOUND_ISS_GULL0 + i % 3);
    EXPECT_EQ(Gulls(), expected);
    const std::vector<cSoundSpy::sRecord>& calls = spy->Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind != cSoundEngine::CALL_PLAY_SFX) continue;
        EXPECT_GE(calls[i].volume, 0.4f);
        EXPECT_LE(calls[i].volume, 0.75f);
        ASSERT_GT(i, 0u);
        EXPECT_EQ(calls[i - 1].kind, cSoundEngine::CALL_STOP_SFX);
        EXPECT_EQ(calls[i - 1].id, calls[i].id);
    }

    // The next visit goes on with the next gull.
    const int next = ISS::NextGull();
    EXPECT_EQ(next, opened % 3);
    Leave();
    ASSERT_TRUE(EnterBay());
    spy->Clear();
    ClearRecordedEvents();
    for (int i = 0; i < 1000 && Count(EV_ISS_MOUTH_IN) == 0; ++i) Frame();
    ASSERT_EQ(Gulls(), std::vector<int>{SOUND_ISS_GULL0 + next});
}

TEST_F(Chapter3IssTest, LeftInAnyStepOfItsLoopsTheFaceRunsEachLoopOnceWhenEnteredAgain) {
    // Leave at several moments of the loops, each after a different time in the bay.
    for (int frames : {3, 8, 50, 115, 260}) {
        SCOPED_TRACE(frames);
        ASSERT_TRUE(EnterBay());
        Frames(frames);
        Leave();
    }
    ASSERT_TRUE(EnterBay());
    ClearRecordedEvents();
    Frames(2000);
    // Over 20 s one eye loop goes out at most every 1.21 s, one mouth every 2.55 s, one second mouth
    // every 7.1 s; a doubled loop would go out about twice as often.
    EXPECT_LE(Count(EV_ISS_EYES_OUT), 17);
    EXPECT_GE(Count(EV_ISS_EYES_OUT), 13);
    EXPECT_LE(Count(EV_ISS_MOUTH_OUT), 8);
    EXPECT_GE(Count(EV_ISS_MOUTH_OUT), 4);
    EXPECT_LE(Count(EV_ISS_SECOND_MOUTH_OUT), 3);
    EXPECT_GE(Count(EV_ISS_SECOND_MOUTH_OUT), 2);
}

TEST_F(Chapter3IssTest, ThePalmsSwingWithinTheirAnglesAndTheCloudsDrift) {
    ASSERT_TRUE(EnterBay());
    const float cloudsStart = Part(ISS::CLOUDS)->GetCornerUV(0).x;
    float leftLow = 1.0f, leftHigh = -1.0f, rightLow = 1.0f, rightHigh = -1.0f;
    // A whole period of the swing (pi seconds) and more.
    for (int i = 0; i < 70; ++i) {
        Frames(5);
        const float left = Part(ISS::PALM_LEFT)->GetRotation();
        const float right = Part(ISS::PALM_RIGHT)->GetRotation();
        leftLow = std::min(leftLow, left), leftHigh = std::max(leftHigh, left);
        rightLow = std::min(rightLow, right), rightHigh = std::max(rightHigh, right);
    }
    EXPECT_GE(leftLow, -0.0100001f);
    EXPECT_LE(leftHigh, 0.0100001f);
    EXPECT_GT(leftHigh - leftLow, 0.019f);
    EXPECT_GE(rightLow, -0.0100001f);
    EXPECT_LE(rightHigh, 0.0080001f);
    EXPECT_GT(rightHigh - rightLow, 0.017f);
    // 3.5 s at 0.0055 a second, to the right.
    EXPECT_NEAR(Part(ISS::CLOUDS)->GetCornerUV(0).x - cloudsStart, 3.5f * 0.0055f, 0.002f);
}

TEST_F(Chapter3IssTest, TheMenuTakesInputOnTheWholeScreenLastAddedFirst) {
    ASSERT_TRUE(EnterBay());
    // Probes in the bay's menu: one over the HUD panel's strip, two on one another in the scene.
    constexpr int EV_PROBE = 909900;
    struct Probe {
        int id;
        D3DXVECTOR2 at;
    };
    for (const Probe& p : {Probe{900, {-0.65f, 0.0f}}, Probe{901, {0.0f, 0.45f}}, Probe{902, {0.0f, 0.45f}}}) {
        cHotspot* hotspot = gui->AddHotspot(MENU_CHAPTER3_ISS);
        ASSERT_NE(hotspot, nullptr);
        hotspot->Init(0, p.id, p.at, {0.1f, 0.1f});
        hotspot->SetClickEvent(EV_PROBE + p.id);
    }
    // No bounds: the strip left of the scene takes clicks too once the HUD's panel is out of the way.
    gui->HideMenu(MENU_HUD_PANEL);
    Click(MENU_CHAPTER3_ISS, 900);
    EXPECT_EQ(Count(EV_PROBE + 900), 1);
    ClearRecordedEvents();
    Click(MENU_CHAPTER3_ISS, 901);
    const int first = RecordedIndexOf(EV_PROBE + 901);
    const int second = RecordedIndexOf(EV_PROBE + 902);
    ASSERT_TRUE(first >= 0 && second >= 0);
    EXPECT_LT(second, first);
}

// ---------------------------------------------------------------------------------------------
// Leaving leaves nothing: the bay through the same life as every scene, on both HUDs.

struct LeaveCase {
    const char* name;
    bool lineTileDone;
    int frames;  // in the bay before it leaves
};

class Chapter3IssLeavesNothing : public cSceneLeaveSuite<LeaveCase, cChapter3ISS> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch2isstask0", kTaskText}}}));
        Record(C, LINE_TILE).completed = Param().lineTileDone;
    }

    cGullCounterGuard gullCounter;
};

TEST_P(Chapter3IssLeavesNothing, UnregisteringAWhollyNewBayIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter3IssLeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_ISS, kEnterLevel));
    // The face's loops, the sways and the ship under way, an exit hovered when one is open.
    Frames(Param().frames);
    ASSERT_TRUE(Hover(MENU_CHAPTER3_ISS, ISS::SPOT_DIFFERENCE_EXIT));
    const int ownMenus[] = {MENU_CHAPTER3_ISS};
    const int sounds[] = {SOUND_ISS_GULL0, SOUND_ISS_GULL1, SOUND_ISS_GULL2};
    ExpectItLeavesNothing(scene->Kit(), menus, ownMenus, sounds);
}

TEST_P(Chapter3IssLeavesNothing, AHostileRecordNeitherCrashesItNorClosesAWayThatIsOpen) {
    for (int game : {LINE_TILE, SPOT_DIFFERENCE}) MakeHostile(Record(C, game));
    Record(C, SPOT_DIFFERENCE).completed = false;
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER3_ISS, kEnterLevel));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_ISS));
    Frames(300);
    EXPECT_TRUE(Component(MENU_CHAPTER3_ISS, ISS::SPOT_DIFFERENCE_EXIT)->IsEnabled());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER3_ISS), nullptr);
}

TW_LEAVE_SUITE(Bay, Chapter3IssLeavesNothing,
               ::testing::Values(LeaveCase{"AtOnce", false, 2}, LeaveCase{"MidLoops", false, 137},
                                 LeaveCase{"LineTileDoneLater", true, 420}));

}  // namespace

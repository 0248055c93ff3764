// The door hub, entered as the chapter enters it: what it announces to the HUD, its task text after
// the fade-in, its three exits opened and closed from the profile (clicked and hovered for real), the
// door shut, sliding open once after the four-disk puzzle, or open, the swaying palm and parrot, where
// its menu takes input, and that leaving it, whatever runs, leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2ISS.h"
#include "game/hud/HudIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using ISS = cChapter2ISS;

constexpr int C = CHAPTER2_INDEX;
constexpr int FOUR_DISK = CHAPTER2_GAME3_INDEX, TRAP = CHAPTER2_GAME4_INDEX, EXCAVATION = CHAPTER2_GAME6_INDEX;
const wchar_t kTaskText[] = L"Three ways lead on from the stone door";

class Chapter2IssTest : public cChapterSceneTest {
protected:
    Chapter2IssTest() : cChapterSceneTest(C, MENU_CHAPTER2_ISS) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1isstask0", kTaskText}}}));
    }
    void TearDown() override {
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterDoorHub() { return Enter(hub, CART_CHAPTER2_ISS, kEnterHub); }

    void SetCompleted(bool fourDisk, bool trap, bool excavation) {
        Record(C, FOUR_DISK).completed = fourDisk;
        Record(C, TRAP).completed = trap;
        Record(C, EXCAVATION).completed = excavation;
    }

    // A real click on the exit; true when its switch event came.
    bool TakesClick(int exit, int event) {
        const int before = Count(event);
        Click(MENU_CHAPTER2_ISS, exit);
        return Count(event) > before;
    }
    // The pointer rests on the exit; true when it asked the HUD for the tag's scene name.
    bool NamesScene(int exit, int tag) {
        ClearRecordedEvents();
        Hover(MENU_CHAPTER2_ISS, exit);
        for (const RecordedEvent& e : g_recorded)
            if (e.id == EV_EXIT_HOVER && static_cast<iGUIComponent*>(e.data)->GetTag() == tag) return true;
        return false;
    }
    D3DXVECTOR2 Door() const { return Part(ISS::DOOR)->GetPosition(); }

    cChapter2ISS hub;
};

TEST_F(Chapter2IssTest, EnteringAnnouncesTheDoorHubAndItsTaskTextFollowsTheFadeIn) {
    ASSERT_TRUE(EnterDoorHub());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 2},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER2_BACK_GAME1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER2_ISS_STAGE},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT, ANY, -1}});
    EXPECT_EQ(Count(EV_TASK_TEXT), 1);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER2_ISS));
    EXPECT_FALSE(gui->IsAlwaysListen(MENU_CHAPTER2_ISS));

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

    // The island's ambience without tracks; the door's sound is loaded, not played.
    ASSERT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER2_AMBIENCE6);
    EXPECT_EQ(music->tracks, std::vector<int>(6, -1));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, SOUND_CHAPTER2_ISS_DOOR), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER2_ISS_DOOR), 0);

    // Only the first text is the hub's; every other variant posts nothing.
    ClearRecordedEvents();
    for (int value : {TASK_PANEL_TEXT_COUNTER, TASK_PANEL_COUNTER, TASK_PANEL_LIST, TASK_PANEL_LIST_CHECK,
                      TASK_PANEL_LIST_HIDE, TASK_PANEL_SECOND_TEXT, TASK_PANEL_SECOND_TEXT_HIDE, -1})
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, value);
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER) + Count(EV_TASK_LIST_REFRESH) +
                  Count(EV_TASK_LIST_CHECK),
              0);
}

struct RowOf {
    int id;
    float x, y;     // top-left corner; NAN: placed by its rule (tiles, the door)
    float w, h;     // NAN: the texture's size
};

TEST_F(Chapter2IssTest, TheMenuHoldsItsRowsInDrawOrderOnOneLayerWhereTheTableSetsThem) {
    ASSERT_TRUE(EnterDoorHub());
    const float N = NAN;
    const RowOf rows[] = {
        {0, N, N, N, N},
        {1, N, N, N, N},
        {2, N, N, N, N},
        {ISS::TRAP_SPARKLE, N, N, N, N},
        {ISS::DOOR, N, N, N, N},
        {210, -0.4003f, 0.5774f, N, N},
        {ISS::PALM, -0.4984f, 0.5774f, N, N},
        {ISS::PARROT, -0.4946f, -0.0828f, N, N},
        {ISS::FOUR_DISK_SPARKLE, N, N, N, N},
        {ISS::FOUR_DISK_EXIT, -0.3079f, 0.0366f, 0.34f, 0.42f},
        {ISS::TRAP_EXIT, -0.2848f, -0.0366f, 0.23f, 0.29f},
        {ISS::EXCAVATION_SPARKLE, N, N, N, N},
        {ISS::EXCAVATION_EXIT, 0.458f, 0.1251f, 0.23f, 0.29f},
    };
    cGUIMenu* menu = gui->GetMenu(MENU_CHAPTER2_ISS);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetComponentCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < menu->GetComponentCount(); ++i) {
        const RowOf& row = rows[i];
        SCOPED_TRACE(row.id);
        const iGUIComponent* c = menu->GetComponentAt(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetId(), row.id);
        EXPECT_EQ(c->GetLayer(), 1000);
        if (!std::isnan(row.x)) {
            EXPECT_NEAR(c->GetPosition().x, row.x, 1e-4);
            EXPECT_NEAR(c->GetPosition().y, row.y, 1e-4);
        }
        if (!std::isnan(row.w)) {
            EXPECT_NEAR(c->GetSize().x, row.w, 1e-4);
            EXPECT_NEAR(c->GetSize().y, row.h, 1e-4);
        }
    }
}

struct ExitCase {
    const char* name;
    bool fourDiskDone, trapDone, excavationDone;
    bool fourDiskOpen, trapOpen, excavationOpen;
};

struct ExitOf {
    int hotspot, sparkle, click, tag;
};

// Run in this order, each entry after the last, so each also shows that a game completed since the
// last visit shows at once.
TEST_F(Chapter2IssTest, TheExitsFollowTheThreeGamesOnEveryEntry) {
    const ExitCase cases[] = {
        {"nothing done", false, false, false, true, false, true},
        {"the trap scene done behind a shut door", false, true, false, true, false, true},
        {"the four-disk puzzle done", true, false, false, false, true, true},
        {"the four-disk puzzle and the trap scene done", true, true, false, false, false, true},
        {"everything done", true, true, true, false, false, false},
        {"only the excavation done", false, false, true, true, false, false},
        {"nothing done again", false, false, false, true, false, true},
    };
    const ExitOf fourDisk{ISS::FOUR_DISK_EXIT, ISS::FOUR_DISK_SPARKLE, EV_CHAPTER2_GO_GAME3, FOUR_DISK};
    const ExitOf trap{ISS::TRAP_EXIT, ISS::TRAP_SPARKLE, EV_CHAPTER2_GO_GAME4, TRAP};
    const ExitOf excavation{ISS::EXCAVATION_EXIT, ISS::EXCAVATION_SPARKLE, EV_CHAPTER2_GO_GAME6, EXCAVATION};
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCompleted(c.fourDiskDone, c.trapDone, c.excavationDone);
        ASSERT_TRUE(EnterDoorHub());
        // The task text shows whatever is left open.
        EXPECT_EQ(Count(EV_TASK_TEXT), 1);
        for (const auto& [exit, open] : {std::pair{fourDisk, c.fourDiskOpen}, std::pair{trap, c.trapOpen},
                                         std::pair{excavation, c.excavationOpen}}) {
            SCOPED_TRACE(exit.hotspot);
            EXPECT_EQ(Part(exit.hotspot)->IsEnabled(), open);
            EXPECT_EQ(Running(exit.sparkle), open);
            EXPECT_EQ(NamesScene(exit.hotspot, exit.tag), open);
            EXPECT_EQ(TakesClick(exit.hotspot, exit.click), open);
        }
    }
}

struct DoorCase {
    const char* name;
    bool fourDiskDone;
    int word;          // the four-disk puzzle's sprogress on entry
    bool opens;        // the sound and the slide
    float x, y;        // where the door stands once settled
    int wordAfter;
};

TEST_F(Chapter2IssTest, TheDoorStandsShutSlidesOpenOnceOrStandsOpen) {
    const DoorCase cases[] = {
        {"unsolved", false, 0, false, ISS::DOOR_X, ISS::DOOR_SHUT_Y, 0},
        // The request without the completion opens nothing and stays for the visit after the solution.
        {"unsolved with the request", false, ISS::DOOR_OPENING_BIT, false, ISS::DOOR_X, ISS::DOOR_SHUT_Y,
         ISS::DOOR_OPENING_BIT},
        // Only the request's bit is cleared.
        {"solved, the opening asked for", true, ISS::DOOR_OPENING_BIT | 4, true, ISS::OPEN_X, ISS::OPEN_Y, 4},
        {"solved, already opened", true, 4, false, ISS::OPEN_X, ISS::OPEN_Y, 4},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record(C, FOUR_DISK).completed = c.fourDiskDone;
        Record(C, FOUR_DISK).sprogress = c.word;
        spy->Clear();
        ASSERT_TRUE(EnterDoorHub());
        EXPECT_EQ(Record(C, FOUR_DISK).sprogress, c.wordAfter);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER2_ISS_DOOR), c.opens ? 1 : 0);
        if (c.opens) {
            // Restarted from its beginning: stopped, then played at full volume.
            const std::vector<cSoundSpy::sRecord>& calls = spy->Calls();
            auto play = std::find_if(calls.begin(), calls.end(), [](const cSoundSpy::sRecord& r) {
                return r.kind == cSoundEngine::CALL_PLAY_SFX && r.id == SOUND_CHAPTER2_ISS_DOOR;
            });
            auto stop = std::find_if(calls.begin(), calls.end(), [](const cSoundSpy::sRecord& r) {
                return r.kind == cSoundEngine::CALL_STOP_SFX && r.id == SOUND_CHAPTER2_ISS_DOOR;
            });
            ASSERT_NE(play, calls.end());
            EXPECT_LT(stop, play);
            EXPECT_FLOAT_EQ(play->volume, 1.0f);
            // The fade-in has taken half a second of the 3-s slide: the door is on its way up.
            EXPECT_NEAR(Door().x, ISS::OPEN_X, 1e-4);
            EXPECT_GT(Door().y, ISS::OPENING_FROM_Y);
            EXPECT_LT(Door().y, ISS::OPEN_Y - 0.01f);
            const float midway = Door().y;
            Frames(100);
            EXPECT_GT(Door().y, midway);
            Frames(200);
        }
        EXPECT_NEAR(Door().x, c.x, 1e-4);
        EXPECT_NEAR(Door().y, c.y, 1e-4);
    }
    // Leaving during the opening and coming back: open at once, in silence.
    Record(C, FOUR_DISK).sprogress = ISS::DOOR_OPENING_BIT;
    ASSERT_TRUE(EnterDoorHub());
    ASSERT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER2_ISS_DOOR), 1);
    spy->Clear();
    ASSERT_TRUE(EnterDoorHub());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_CHAPTER2_ISS_DOOR), 0);
    EXPECT_NEAR(Door().y, ISS::OPEN_Y, 1e-4);
}

TEST_F(Chapter2IssTest, ThePalmAndTheParrotSwingWithinTheirAngles) {
    ASSERT_TRUE(EnterDoorHub());
    float palmLow = 1.0f, palmHigh = -1.0f, parrotLow = 1.0f, parrotHigh = -1.0f;
    // A whole period of the swing (pi seconds) and more.
    for (int i = 0; i < 70; ++i) {
        Frames(5);
        const float palm = Part(ISS::PALM)->GetRotation();
        const float parrot = Part(ISS::PARROT)->GetRotation();
        palmLow = std::min(palmLow, palm), palmHigh = std::max(palmHigh, palm);
        parrotLow = std::min(parrotLow, parrot), parrotHigh = std::max(parrotHigh, parrot);
    }
    EXPECT_GE(palmLow, -0.0070001f);
    EXPECT_LE(palmHigh, 0.0060001f);
    EXPECT_GT(palmHigh - palmLow, 0.011f);
    EXPECT_GE(parrotLow, -0.0100001f);
    EXPECT_LE(parrotHigh, 0.0050001f);
    EXPECT_GT(parrotHigh - parrotLow, 0.013f);
}

TEST_F(Chapter2IssTest, TheMenuTakesInputOnTheWholeScreenInCreationOrder) {
    ASSERT_TRUE(EnterDoorHub());
    // Probes in the hub's menu: one over the HUD panel's strip, two on one another in the scene.
    constexpr int EV_PROBE = 909900;
    struct Probe {
        int id;
        D3DXVECTOR2 at;
    };
    for (const Probe& p : {Probe{900, {-0.65f, 0.0f}}, Probe{901, {0.2f, -0.4f}}, Probe{902, {0.2f, -0.4f}}}) {
        cHotspot* hotspot = gui->AddHotspot(MENU_CHAPTER2_ISS);
        ASSERT_NE(hotspot, nullptr);
        hotspot->Init(0, p.id, p.at, {0.1f, 0.1f});
        hotspot->SetClickEvent(EV_PROBE + p.id);
    }
    // No bounds: the strip left of the scene takes clicks too once the HUD's panel is out of the way.
    gui->HideMenu(MENU_HUD_PANEL);
    Click(MENU_CHAPTER2_ISS, 900);
    EXPECT_EQ(Count(EV_PROBE + 900), 1);
    ClearRecordedEvents();
    Click(MENU_CHAPTER2_ISS, 901);
    const int first = RecordedIndexOf(EV_PROBE + 901);
    const int second = RecordedIndexOf(EV_PROBE + 902);
    ASSERT_TRUE(first >= 0 && second >= 0);
    EXPECT_LT(first, second);
}

// ---------------------------------------------------------------------------------------------
// Leaving leaves nothing: the door hub through the same life as every scene, on both HUDs.

enum class eDoor { SHUT, OPENING, OPEN };

struct LeaveCase {
    const char* name;
    eDoor door;
};

class Chapter2IssLeavesNothing : public cSceneLeaveSuite<LeaveCase, cChapter2ISS> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1isstask0", kTaskText}}}));
        const eDoor door = Param().door;
        Record(C, FOUR_DISK).completed = door != eDoor::SHUT;
        Record(C, FOUR_DISK).sprogress = door == eDoor::OPENING ? ISS::DOOR_OPENING_BIT : 0;
    }
};

TEST_P(Chapter2IssLeavesNothing, UnregisteringAWhollyNewHubIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter2IssLeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_ISS, kEnterHub));
    // Mid-slide when the door opens, the sways running, an exit hovered.
    Frames(20);
    ASSERT_TRUE(Hover(MENU_CHAPTER2_ISS, ISS::EXCAVATION_EXIT));
    ASSERT_GT(Count(EV_EXIT_HOVER), 0);
    const int ownMenus[] = {MENU_CHAPTER2_ISS};
    const int sounds[] = {SOUND_CHAPTER2_ISS_DOOR};
    ExpectItLeavesNothing(scene->Kit(), menus, ownMenus, sounds);
}

TEST_P(Chapter2IssLeavesNothing, AHostileRecordNeitherCrashesItNorOpensAWayThatIsShut) {
    for (int game : {FOUR_DISK, TRAP, EXCAVATION}) MakeHostile(Record(C, game));
    Record(C, FOUR_DISK).completed = false;
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_ISS, kEnterHub));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER2_ISS));
    Frames(300);
    EXPECT_FALSE(Component(MENU_CHAPTER2_ISS, ISS::TRAP_EXIT)->IsEnabled());
    EXPECT_NEAR(Component(MENU_CHAPTER2_ISS, ISS::DOOR)->GetPosition().y, ISS::DOOR_SHUT_Y, 1e-4);
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER2_ISS), nullptr);
}

TW_LEAVE_SUITE(DoorHub, Chapter2IssLeavesNothing,
               ::testing::Values(LeaveCase{"DoorShut", eDoor::SHUT}, LeaveCase{"DoorOpening", eDoor::OPENING},
                                 LeaveCase{"DoorOpen", eDoor::OPEN}));

}  // namespace

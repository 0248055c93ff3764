// The captain's cabin, entered as the chapter enters it: what it announces to the HUD, its task text
// after the fade-in, its two exits opened and closed from the profile (clicked and hovered for real),
// its clouds and curtains, where its menu takes input, and that leaving it takes everything along.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1ISS.h"
#include "game/hud/HudIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "chapter1/Chapter1SceneTest.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using ISS = cChapter1ISS;

constexpr int kWordLockSparkles[] = {22, 222, 2222, 22222};
const wchar_t kTaskText[] = L"Two doors lead on from the cabin";

class Chapter1IssTest : public cChapter1SceneTest {
protected:
    Chapter1IssTest() : cChapter1SceneTest(MENU_CHAPTER1_ISS) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0isstask0", kTaskText}}}));
    }
    void TearDown() override {
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterCabin() { return Enter(cabin, CART_CHAPTER1_ISS, kEnterHub); }

    void SetCompleted(bool wordLock, bool jigsaw) {
        profile->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME5_INDEX).completed = wordLock;
        profile->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX).completed = jigsaw;
    }

    // A real click on the exit; true when its switch event came.
    bool TakesClick(int exit, int event) {
        const int before = Count(event);
        Click(MENU_CHAPTER1_ISS, exit);
        return Count(event) > before;
    }
    // The pointer rests on the exit; true when it asked the HUD for the tag's scene name.
    bool NamesScene(int exit, int tag) {
        ClearRecordedEvents();
        Hover(MENU_CHAPTER1_ISS, exit);
        for (const RecordedEvent& e : g_recorded)
            if (e.id == EV_EXIT_HOVER && static_cast<iGUIComponent*>(e.data)->GetTag() == tag) return true;
        return false;
    }

    cChapter1ISS cabin;
};

TEST_F(Chapter1IssTest, EnteringAnnouncesTheCabinAndItsTaskTextFollowsTheFadeIn) {
    ASSERT_TRUE(EnterCabin());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 2},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER1_BACK_GAME1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER1_ISS_STAGE},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT, ANY, -1}});
    EXPECT_EQ(Count(EV_TASK_TEXT), 1);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_EQ(Count(EV_BACK_BUTTON_OFF), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER1_ISS));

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

    // Below deck: no tracks, only the ambience.
    ASSERT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER1_AMBIENCE_BELOW);
    EXPECT_EQ(music->tracks, std::vector<int>(6, -1));

    // Only the first text is the cabin's; every other variant posts nothing.
    ClearRecordedEvents();
    for (int value : {TASK_PANEL_TEXT_COUNTER, TASK_PANEL_COUNTER, TASK_PANEL_LIST, TASK_PANEL_LIST_CHECK,
                      TASK_PANEL_LIST_HIDE, TASK_PANEL_SECOND_TEXT, TASK_PANEL_SECOND_TEXT_HIDE, -1})
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, value);
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER) + Count(EV_TASK_LIST_REFRESH) +
                  Count(EV_TASK_LIST_CHECK),
              0);
}

struct ExitCase {
    const char* name;
    bool wordLockDone, jigsawDone;
};

// Run in this order, each entry after the last, so each also shows that a puzzle completed since the
// last visit shows at once.
TEST_F(Chapter1IssTest, TheExitsAndTheirPicturesFollowTheTwoPuzzlesOnEveryEntry) {
    const ExitCase cases[] = {
        {"neither done", false, false},
        {"word lock done", true, false},
        {"both done", true, true},
        {"jigsaw done", false, true},
        {"neither done again", false, false},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCompleted(c.wordLockDone, c.jigsawDone);
        ASSERT_TRUE(EnterCabin());

        // The task text shows whatever is left open.
        EXPECT_EQ(Count(EV_TASK_TEXT), 1);
        EXPECT_EQ(Part(ISS::WORD_LOCK_EXIT)->IsEnabled(), !c.wordLockDone);
        for (int id : kWordLockSparkles) EXPECT_EQ(Running(id), !c.wordLockDone) << id;
        EXPECT_EQ(Part(ISS::WORD_LOCK_DONE_PICTURE)->IsVisible(), c.wordLockDone);

        EXPECT_EQ(Part(ISS::JIGSAW_EXIT)->IsEnabled(), !c.jigsawDone);
        EXPECT_EQ(Running(ISS::JIGSAW_SPARKLE), !c.jigsawDone);
        EXPECT_EQ(Part(ISS::JIGSAW_OPEN_PICTURE)->IsVisible(), !c.jigsawDone);

        EXPECT_EQ(NamesScene(ISS::WORD_LOCK_EXIT, CHAPTER1_GAME5_INDEX), !c.wordLockDone);
        EXPECT_EQ(NamesScene(ISS::JIGSAW_EXIT, CHAPTER1_GAME6_INDEX), !c.jigsawDone);
        EXPECT_EQ(TakesClick(ISS::WORD_LOCK_EXIT, EV_CHAPTER1_GO_GAME5), !c.wordLockDone);
        EXPECT_EQ(TakesClick(ISS::JIGSAW_EXIT, EV_CHAPTER1_GO_GAME6), !c.jigsawDone);
    }
}

TEST_F(Chapter1IssTest, TheCloudsDriftAndTheCurtainsSwingWithinTheirAngles) {
    ASSERT_TRUE(EnterCabin());
    const float cloudsStart = Part(ISS::CLOUDS)->GetCornerUV(0).x;
    float leftLow = 1.0f, leftHigh = -1.0f, rightLow = 1.0f, rightHigh = -1.0f;
    // A whole period of the swing (pi seconds) and more.
    for (int i = 0; i < 70; ++i) {
        Frames(5);
        const float left = Part(ISS::CURTAIN_LEFT)->GetRotation();
        const float right = Part(ISS::CURTAIN_RIGHT)->GetRotation();
        leftLow = std::min(leftLow, left), leftHigh = std::max(leftHigh, left);
        rightLow = std::min(rightLow, right), rightHigh = std::max(rightHigh, right);
    }
    EXPECT_LT(Part(ISS::CLOUDS)->GetCornerUV(0).x, cloudsStart);
    EXPECT_GE(leftLow, -0.0100001f);
    EXPECT_LE(leftHigh, 0.0150001f);
    EXPECT_GT(leftHigh - leftLow, 0.02f);
    EXPECT_GE(rightLow, -0.0105001f);
    EXPECT_LE(rightHigh, 0.0105001f);
    EXPECT_GT(rightHigh - rightLow, 0.015f);
}

TEST_F(Chapter1IssTest, TheMenuTakesInputRightOfTheHudPanelInCreationOrder) {
    ASSERT_TRUE(EnterCabin());
    // Probes in the cabin's menu: one over the HUD panel's strip, two on one another in the room.
    constexpr int EV_PROBE = 909900;
    struct Probe {
        int id;
        D3DXVECTOR2 at;
    };
    for (const Probe& p : {Probe{900, {-0.65f, 0.0f}}, Probe{901, {0.4f, -0.3f}}, Probe{902, {0.4f, -0.3f}}}) {
        cHotspot* hotspot = gui->AddHotspot(MENU_CHAPTER1_ISS);
        ASSERT_NE(hotspot, nullptr);
        hotspot->Init(0, p.id, p.at, {0.1f, 0.1f});
        hotspot->SetClickEvent(EV_PROBE + p.id);
    }
    // Over the strip only the bounds decide, not the HUD's own panel.
    gui->HideMenu(MENU_HUD_PANEL);
    Click(MENU_CHAPTER1_ISS, 900);
    EXPECT_EQ(Count(EV_PROBE + 900), 0);
    ClearRecordedEvents();
    Click(MENU_CHAPTER1_ISS, 901);
    const int first = RecordedIndexOf(EV_PROBE + 901);
    const int second = RecordedIndexOf(EV_PROBE + 902);
    ASSERT_TRUE(first >= 0 && second >= 0);
    EXPECT_LT(first, second);
}

TEST_F(Chapter1IssTest, LeavingTakesTheMenuAndPicturesAlongAndNothingOfTheCabinArrivesLater) {
    // Never loaded: what the chapter does with every scene when it goes.
    cChapter1ISS never;
    never.Unregister();
    never.Unregister();

    ASSERT_TRUE(EnterCabin());
    EXPECT_EQ(cabin.Kit().Pictures().GetCount(), 12);
    ClearRecordedEvents();
    Leave();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_ISS), nullptr);
    EXPECT_EQ(cabin.Kit().Pictures().GetCount(), 0);
    Frames(6000);
    for (int id : {EV_CHAPTER1_GO_GAME5, EV_CHAPTER1_GO_GAME6, EV_EXIT_HOVER, EV_TASK_PANEL_BUILD, EV_TASK_TEXT})
        EXPECT_EQ(Count(id), 0) << id;

    // And back: built again from nothing.
    ASSERT_TRUE(EnterCabin());
    EXPECT_EQ(cabin.Kit().Pictures().GetCount(), 12);
    EXPECT_TRUE(Part(ISS::WORD_LOCK_EXIT)->IsEnabled());
}

}  // namespace

// The pause menu: pausing and its question, continue, save and exit, the options dialog and the help.
#include <string>
#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cText.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
#include "hud/HudTest.h"
#include "support/HeadlessScreen.h"

using namespace hudtest;

namespace {

// Adds helpers for a level in play and reads of the pause menu's question text, the fader's alpha
// and the topmost menu.
class HudPauseMenu : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Runs after the base SetUp has loaded the HUD.
        twtest::EnsureCartridgeRouting();
    }

    // A level in play: panel up, clock running.
    void StartPlay() {
        ActivateHudAndLevel();
        // Arguments as StartLevel in hud_protocol_test.cpp names them: panel variant 0, HUD mode
        // 0, back tag 1, game 1.
        level->PostSetUp(0, 0, 1, 1);
        // The clock is running, so a pause has something to stop.
        g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    }

    void Pause() { g_eventQueue.PostEvent(EV_PAUSE_BUTTON, nullptr, -1); }

    // Component 8 of the pause menu holds the question. A null text becomes an empty string, so
    // comparisons never build a std::wstring from null.
    std::wstring Question() {
        const wchar_t* text = iGUIComponent::AsText(Component(MENU_PAUSE, 8))->GetText();
        return text ? text : L"";
    }

    float FaderAlpha() { return Component(MENU_FADER, 0)->GetAlpha(); }
    // -1 when no menu is on top.
    int TopMenu() const { return gui->GetTopMenu() ? gui->GetTopMenu()->GetId() : -1; }
};

// One pause shows the fader under the pause menu, enables the menu, posts one clock pause and
// shows the chapter's question. The dim reaches 0.85 by 60 frames, and the menu stays up.
TEST_F(HudPauseMenu, PauseDimsStopsTheClockAndOpensTheMenu) {
    g_pauseQuestionsText.Add(L"Who sank the ship?", L"q00");
    StartPlay();
    Pause();
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    EXPECT_TRUE(gui->IsMenuShown(MENU_PAUSE));
    EXPECT_EQ(TopMenu(), MENU_PAUSE);
    EXPECT_TRUE(gui->GetMenu(MENU_PAUSE)->IsEnabled());
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
    EXPECT_TRUE(g_levelClockPaused);
    EXPECT_EQ(Question(), L"Who sank the ship?");
    Frames(60);
    EXPECT_NEAR(FaderAlpha(), 0.85f, 1e-5f);
    EXPECT_TRUE(gui->IsMenuShown(MENU_PAUSE));
}

TEST_F(HudPauseMenu, PauseButtonDoesNothingWhileAnItemIsHeld) {
    StartPlay();
    cInventoryObject item;
    // A stack object stands in for the held item. The pointer is cleared right after Pause, so it
    // never outlives the object.
    g_itemAtCursor = &item;
    Pause();
    g_itemAtCursor = nullptr;
    EXPECT_FALSE(gui->IsMenuShown(MENU_PAUSE));
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), 0);
    EXPECT_FALSE(g_levelClockPaused);
}

// Each pause asks the chapter's next question and starts again after the last one present.
struct QuestionCase {
    // Label for the generated test name.
    const char* name;
    // Chapter set on the profile before play starts.
    int chapter;
    // Questions in the order successive pauses must show them.
    std::vector<std::wstring> asked;  // empty: the chapter has none
};

class HudPauseQuestion : public HudPauseMenu, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(HudPauseQuestion, PausesCycleThroughTheChaptersQuestions) {
    const QuestionCase c = GetParam();
    // Each key is added with itself as its text, so a shown question equals its key.
    for (const wchar_t* key : {L"q00", L"q01", L"q02", L"q20"}) g_pauseQuestionsText.Add(key, key);
    profile->currentChapter = c.chapter;
    StartPlay();
    const std::wstring built = Question();
    // Runs max(asked.size(), 2) pauses, so the chapter with no questions is still paused twice.
    for (int i = 0; i < static_cast<int>(c.asked.size()) || i < 2; ++i) {
        Pause();
        // Without questions, the text stays whatever Load built.
        const std::wstring expected = c.asked.empty() ? built : c.asked[i];
        EXPECT_EQ(Question(), expected) << "pause " << i;
        // Continuing and running 60 frames closes the menu before the next pause.
        g_eventQueue.PostEvent(EV_PAUSE_CONTINUE, nullptr, -1);
        Frames(60);
    }
    // With no questions, each of the two pauses logs one report; chapters that have questions log
    // none.
    EXPECT_EQ(Errors("cUICartridge", 7629), c.asked.empty() ? 2 : 0);
}

// Chapter 0's three questions wrap to q00 on the fourth pause, and chapter 2's single q20 repeats.
INSTANTIATE_TEST_SUITE_P(
    Chapters, HudPauseQuestion,
    ::testing::Values(QuestionCase{"three", 0, {L"q00", L"q01", L"q02", L"q00"}},
                      QuestionCase{"one", 2, {L"q20", L"q20"}}, QuestionCase{"none", 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Continue disables the menu at once, but the clock stays paused until the dim clears 60 frames
// later. Then one EV_DIM_CLEARED is posted, the clock resumes and the panel is on top again.
TEST_F(HudPauseMenu, ContinueClearsTheDimAndResumesTheClock) {
    StartPlay();
    Pause();
    Frames(60);
    g_eventQueue.PostEvent(EV_PAUSE_CONTINUE, nullptr, -1);
    EXPECT_FALSE(gui->GetMenu(MENU_PAUSE)->IsEnabled());
    EXPECT_TRUE(g_levelClockPaused);
    Frames(60);
    EXPECT_FALSE(gui->IsMenuShown(MENU_PAUSE));
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    EXPECT_EQ(Count(EV_DIM_CLEARED), 1);
    EXPECT_FALSE(g_levelClockPaused);
    EXPECT_EQ(TopMenu(), MENU_HUD_PANEL);
}

// Save and exit posts one EV_SAVE_ALL, stops the scene sound and disables the menu. After 100
// frames it posts the return to the main menu, leaving the fader fully black on top and the clock
// paused, with no dim cleared.
TEST_F(HudPauseMenu, SaveAndExitEndsAtTheMainMenuWithTheScreenBlack) {
    StartPlay();
    Pause();
    Frames(60);
    // Clearing the spy makes the stop-scene count reflect this button alone.
    spy->Clear();
    g_eventQueue.PostEvent(EV_PAUSE_SAVE_EXIT, nullptr, -1);
    EXPECT_EQ(Count(EV_SAVE_ALL), 1) << "the button saves as it says";
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    EXPECT_FALSE(gui->GetMenu(MENU_PAUSE)->IsEnabled());
    Frames(100);
    EXPECT_EQ(Count(EV_BACK_TO_MAIN_MENU), 1);
    EXPECT_EQ(Count(EV_DIM_CLEARED), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    EXPECT_EQ(TopMenu(), MENU_FADER);
    EXPECT_NEAR(FaderAlpha(), 1.0f, 1e-5f);
    EXPECT_FALSE(gui->IsMenuShown(MENU_PAUSE));
    EXPECT_TRUE(g_levelClockPaused);
}

TEST_F(HudPauseMenu, OptionsShowTheVolumesTheSoundEngineHasNow) {
    StartPlay();
    // Two different volume sets, so the sliders cannot pass by keeping the first set's values.
    const float volumes[2][3] = {{0.3f, 0.6f, 0.2f}, {0.9f, 0.1f, 0.5f}};
    for (const auto& v : volumes) {
        // The main menu may have changed them since the dialog was last open.
        sound->SetSfxVolume(v[0]);
        sound->SetScoreVolume(v[1]);
        sound->SetEnvVolume(v[2]);
        Pause();
        // The spy is cleared on each pass, but recorded events are not, so the opened and stored
        // event counts rise to 1 and then 2.
        spy->Clear();
        g_eventQueue.PostEvent(EV_PAUSE_OPTIONS, nullptr, -1);
        EXPECT_FALSE(gui->GetMenu(MENU_PAUSE)->IsEnabled());
        Frames(40);
        ASSERT_TRUE(gui->IsMenuShown(MENU_HUD_OPTIONS));
        EXPECT_FALSE(gui->IsMenuShown(MENU_PAUSE));
        EXPECT_TRUE(gui->GetMenu(MENU_HUD_OPTIONS)->IsEnabled());
        EXPECT_EQ(Count(EV_OPTIONS_OPENED), &v == &volumes[0] ? 1 : 2);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, 501), 1);
        // Sliders 2, 3 and 9 hold the sfx, score and environment volumes, in the order v lists
        // them.
        const int sliders[] = {2, 3, 9};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(iGUIComponent::AsSlider(Component(MENU_HUD_OPTIONS, sliders[i]))->GetValue(), v[i], 1e-5f)
                << sliders[i];
        EXPECT_TRUE(g_levelClockPaused);

        // Back disables the options dialog at once and posts the store event. After 60 frames the
        // dialog and fader are gone and the clock runs again.
        g_eventQueue.PostEvent(EV_OPTIONS_BACK, nullptr, -1);
        EXPECT_FALSE(gui->GetMenu(MENU_HUD_OPTIONS)->IsEnabled());
        EXPECT_EQ(Count(EV_STORE_OPTIONS), &v == &volumes[0] ? 1 : 2);
        Frames(60);
        EXPECT_FALSE(gui->IsMenuShown(MENU_HUD_OPTIONS));
        EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
        EXPECT_FALSE(g_levelClockPaused);
    }
}

// Help plays sound 500, then hands over to the tip window. The pause menu and fader close without
// clearing the dim, and the clock stays paused.
TEST_F(HudPauseMenu, HelpShowsTheFirstHelpPageWithTheClockStillPaused) {
    g_tipInfos[0].text = L"How to play";
    StartPlay();
    Pause();
    Frames(60);
    g_eventQueue.PostEvent(EV_PAUSE_HELP, nullptr, -1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, 500), 1);
    EXPECT_FALSE(gui->GetMenu(MENU_PAUSE)->IsEnabled());
    Frames(60);
    EXPECT_FALSE(gui->IsMenuShown(MENU_PAUSE));
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    const int at = twtest::RecordedIndexOf(EV_SHOW_TIP);
    ASSERT_GE(at, 0);
    // The tip shown is g_tipInfos[0] itself, passed as the event's data.
    EXPECT_EQ(twtest::g_recorded[at].data, static_cast<void*>(&g_tipInfos[0]));
    EXPECT_EQ(Count(EV_DIM_CLEARED), 0);
    EXPECT_TRUE(g_levelClockPaused);
}

// A survivor's time through the pause menu: it stands while the menu is up, also when a tip a level
// posted earlier comes up over the menu and is closed; the help page reached from the menu closes
// with the time running again.
TEST_F(HudPauseMenu, ASurvivorsTimeStandsUnderThePauseMenuEvenWhenATipClosesOverIt) {
    g_tipInfos[0].text = L"How to play";
    profile->SetSurvivor();
    // A reference into the profile, so later reads see the live time left.
    float& left = profile->GetCurrentTimeLeft();
    left = 600.0f;
    StartPlay();
    Frames(100);
    // 100 default frames take 1 s off the 600, which puts one default frame at 0.01 s.
    ASSERT_NEAR(left, 599.0f, 0.01f);

    Pause();
    Frames(60);
    const float paused = left;
    cTipInfo tip;
    tip.text = L"Look up";
    tip.atCursor = false;
    // atCursor false places this tip the way a level posts one, rather than at the cursor.
    g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
    Frames(40);
    ASSERT_TRUE(gui->IsMenuShown(MENU_TIP_WINDOW));
    g_eventQueue.PostEvent(EV_TIP_CLOSE, nullptr, -1);
    Frames(300);
    EXPECT_FALSE(gui->IsMenuShown(MENU_TIP_WINDOW));
    EXPECT_TRUE(gui->IsMenuShown(MENU_PAUSE));
    EXPECT_TRUE(g_levelClockPaused);
    // Opening and closing the tip over the pause menu does not let the clock run.
    EXPECT_FLOAT_EQ(left, paused);

    g_eventQueue.PostEvent(EV_PAUSE_HELP, nullptr, -1);
    Frames(100);
    ASSERT_TRUE(gui->IsMenuShown(MENU_TIP_WINDOW));
    EXPECT_FLOAT_EQ(left, paused);
    g_eventQueue.PostEvent(EV_TIP_CLOSE, nullptr, -1);
    // 140 frames are 1.4 s at 0.01 s each.
    Frames(140);
    EXPECT_FALSE(g_levelClockPaused);
    // The window's close takes a part of the 1.4 s.
    EXPECT_LT(left, paused - 0.9f);
}

// Parameterised on whether the headless screen opens full screen.
class HudDisplayMode : public HudPauseMenu, public ::testing::WithParamInterface<bool> {};

TEST_P(HudDisplayMode, FullScreenBoxFollowsTheDisplay) {
    const bool fullscreen = GetParam();
    twtest::cHeadlessScreen screen;
    ASSERT_TRUE(screen.Open(fullscreen));
    ActivateHudAndLevel();
    cCheckbox* box = iGUIComponent::AsCheckbox(Component(MENU_HUD_OPTIONS, 4));
    // The box starts opposite to the display, so only the display-mode event can make it match.
    box->SetOn(!fullscreen);
    g_eventQueue.PostEvent(EV_DISPLAY_MODE_CHANGED, nullptr, -1);
    EXPECT_EQ(box->IsOn(), fullscreen);
}

// Names the two instances windowed and fullScreen.
INSTANTIATE_TEST_SUITE_P(Modes, HudDisplayMode, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "fullScreen" : "windowed"); });

}  // namespace

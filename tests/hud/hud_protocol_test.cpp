// The level set-up protocol: panel variant, HUD mode, stage start, travel-back button, close-ups,
// the level clock with the focus pause, Escape and the raw mouse events, and the fast-click penalty.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/play/CursorIds.h"
#include "game/play/cInventoryObject.h"
#include "hud/HudTest.h"
#include "support/GameDataFixtures.h"
#include "support/HeadlessScreen.h"

using namespace hudtest;

namespace {

// Id of a close-up menu the test builds itself, separate from the HUD's own menus.
constexpr int MENU_TEST_CLOSEUP = 500001;

class HudProtocol : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        twtest::EnsureCartridgeRouting();
    }

    // A level has started: both cartridges active and the level's set-up posted.
    void StartLevel(int panelVariant, int hudMode, int backTag, int game) {
        // Both cartridges are active before the set-up is posted.
        ActivateHudAndLevel();
        level->PostSetUp(panelVariant, hudMode, backTag, game);
    }

    // The level is in play: the clock runs and the click detector counts.
    void StartPlay() {
        StartLevel(0, 0, 1, 1);
        g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
        g_eventQueue.PostEvent(EV_CLICK_RATE_ON, nullptr, -1);
    }

    // As the framework does when the window loses and regains activation.
    static void FocusPause() {
        // Remembers whether the level already had the clock paused, so FocusResume restarts it
        // only if it was running.
        g_keepLevelClockPaused = g_levelClockPaused;
        // Posted while g_appPaused is still false; with it set, EV_CLOCK_PAUSE would only mark the
        // clock to stay paused, as ClockPauseDuringTheFocusPauseOnlyMarksTheClockToStayPaused
        // shows.
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        g_appPaused = true;
    }
    static void FocusResume() {
        // Cleared before the resume is posted, so that resume actually restarts the clock instead
        // of only clearing the mark.
        g_appPaused = false;
        if (!g_keepLevelClockPaused) g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    }

    // Shorthand for a component of the HUD panel.
    iGUIComponent* PanelPart(int id) { return Component(MENU_HUD_PANEL, id); }

    // A close-up as the levels build one: backdrop 0, a picture 1 and the close button 2.
    void BuildCloseUp() {
        gui->AddMenu(MENU_TEST_CLOSEUP);
        gui->AddImage(MENU_TEST_CLOSEUP)->SetId(0);
        gui->AddImage(MENU_TEST_CLOSEUP)->SetId(1);
        gui->AddButton(MENU_TEST_CLOSEUP)->SetId(2);
        // The backdrop and picture start transparent, so the open's fade-in can be measured.
        for (int id : {0, 1}) Component(MENU_TEST_CLOSEUP, id)->SetAlpha(0.0f);
        // The close button starts disabled, so the test can see the open enable it.
        Component(MENU_TEST_CLOSEUP, 2)->SetEnabled(false);
    }

    // Position of the menu in the GUI's shown list, or -1 when it is not shown.
    int ShownIndex(int menuId) const {
        for (int i = 0; i < gui->GetShownCount(); ++i)
            if (gui->GetShownAt(i)->GetId() == menuId) return i;
        return -1;
    }
};

// ---- set-up ----

struct SetUpCase {
    // Label for the generated test name.
    const char* name;
    // The four PostSetUp arguments in StartLevel's order.
    int panelVariant, hudMode, backTag, game;
};

class HudProtocolSetUp : public HudProtocol, public ::testing::WithParamInterface<SetUpCase> {};

// One set-up must choose the panel variant, the HUD mode, the travel-back button and the stage
// name.
TEST_P(HudProtocolSetUp, LevelSetUpSequenceLeavesThePanelAsTheLevelAsked) {
    const SetUpCase c = GetParam();
    // The key is gamestage0 followed by the game, e.g. game 2 gives gamestage02, so each case's
    // stage is named "Lower deck".
    g_sceneNamesText.Add(L"Lower deck", (L"gamestage0" + std::to_wstring(c.game)).c_str());
    StartLevel(c.panelVariant, c.hudMode, c.backTag, c.game);

    // A variant of 0 or below shows the inventory bar (911 and the slot parts); variant 1 shows
    // 913 and 66 instead.
    const bool inventory = c.panelVariant <= 0;
    EXPECT_EQ(PanelPart(911)->IsVisible(), inventory);
    EXPECT_EQ(PanelPart(913)->IsVisible(), !inventory);
    EXPECT_EQ(PanelPart(66)->IsVisible(), !inventory);
    for (int id : {10, 11, 12, 13}) {
        EXPECT_EQ(PanelPart(id)->IsVisible(), inventory) << id;
        EXPECT_EQ(PanelPart(id)->IsEnabled(), inventory) << id;
    }
    for (int id : {6, 9404, 5, 15, 1915}) EXPECT_EQ(PanelPart(id)->IsVisible(), inventory) << id;

    iGUIComponent* back = PanelPart(904);
    // A negative back tag disables the travel-back button at alpha 0.25. Any tag of 0 or more
    // enables it at full alpha and stores the tag.
    EXPECT_EQ(back->IsEnabled(), c.backTag >= 0);
    EXPECT_FLOAT_EQ(back->GetAlpha(), c.backTag >= 0 ? 1.0f : 0.25f);
    if (c.backTag >= 0) {
        EXPECT_EQ(back->GetTag(), c.backTag);
    }

    EXPECT_EQ(hud->State().hudMode, c.hudMode);
    EXPECT_EQ(hud->State().stageGame, c.game);
    // The stage's chapter comes from the profile, not from the set-up arguments.
    EXPECT_EQ(hud->State().stageChapter, profile->GetCurrentChapter());
    const wchar_t* name = iGUIComponent::AsText(PanelPart(903))->GetText();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"Lower deck");
}

// secondHub (variant -1, tag -1) and firstHub (variant 0, tag -1) both keep the bar with the back
// button disabled.
INSTANTIATE_TEST_SUITE_P(Levels, HudProtocolSetUp,
                         ::testing::Values(SetUpCase{"hiddenObjectLevel", 0, 0, 5, 2},
                                           SetUpCase{"puzzleWithoutBar", 1, 1, 3, 4},
                                           SetUpCase{"secondHub", -1, 2, -1, 6},
                                           SetUpCase{"firstHub", 0, 0, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// No name is registered for game 3, so the scene name text becomes null rather than keeping an
// earlier name.
TEST_F(HudProtocol, StageWithoutANameEmptiesTheSceneName) {
    StartLevel(0, 0, 1, 3);
    EXPECT_EQ(iGUIComponent::AsText(PanelPart(903))->GetText(), nullptr);
}

// The buttons each HUD mode leaves: hint button 2, hint count 17, skip button 22222 and its lock 222222.
struct ModeCase {
    // Label for the generated test name.
    const char* name;
    // Mode value posted as the event's parameter.
    int value;
    // Mode the HUD state must then hold.
    int expectedMode;
    // Expected hint button, count, skip button and lock states in that mode.
    bool hintEnabled, countShown, skipShown, skipEnabled, lockShown;
};

class HudProtocolMode : public HudProtocol, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HudProtocolMode, ModeSetsTheHintAndSkipButtons) {
    const ModeCase c = GetParam();
    // Time enough to afford a skip: the refresh that mode 1 sends keeps the skip button then.
    profile->GetCurrentTimeLeft() = 3600.0f;
    ActivateHudAndLevel();
    // The mode travels in the event's parameter, not in its data.
    g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, c.value);
    EXPECT_EQ(hud->State().hudMode, c.expectedMode);
    EXPECT_EQ(PanelPart(2)->IsEnabled(), c.hintEnabled);
    EXPECT_EQ(PanelPart(17)->IsVisible(), c.countShown);
    EXPECT_EQ(PanelPart(22222)->IsVisible(), c.skipShown);
    EXPECT_EQ(PanelPart(22222)->IsEnabled(), c.skipEnabled);
    // The lock is not checked in mode 1.
    if (c.expectedMode != 1) {
        EXPECT_EQ(PanelPart(222222)->IsVisible(), c.lockShown);
    }
    // Mode 1 also hides hint button 2 and component 2222.
    if (c.expectedMode == 1) {
        EXPECT_FALSE(PanelPart(2)->IsVisible());
        EXPECT_FALSE(PanelPart(2222)->IsVisible());
    }
}

// Values outside the known modes, such as 7 and -1, act as mode 0.
INSTANTIATE_TEST_SUITE_P(Modes, HudProtocolMode,
                         ::testing::Values(ModeCase{"hiddenObject", 0, 0, false, true, false, false, false},
                                           ModeCase{"secondHub", 2, 2, false, true, false, false, false},
                                           ModeCase{"sevenActsAsZero", 7, 0, false, true, false, false, false},
                                           ModeCase{"negativeActsAsZero", -1, 0, false, true, false, false, false},
                                           ModeCase{"puzzle", 1, 1, false, false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mode 3 is stored in the HUD state but changes no button. The buttons are recorded after mode 1
// and must be identical after mode 3.
TEST_F(HudProtocol, ModeThreeChangesNoButton) {
    ActivateHudAndLevel();
    g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, 1);
    const int ids[] = {2, 2222, 17, 22222, 222222};
    bool visible[5], enabled[5];
    for (int i = 0; i < 5; ++i) {
        visible[i] = PanelPart(ids[i])->IsVisible();
        enabled[i] = PanelPart(ids[i])->IsEnabled();
    }
    g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, 3);
    EXPECT_EQ(hud->State().hudMode, 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PanelPart(ids[i])->IsVisible(), visible[i]) << ids[i];
        EXPECT_EQ(PanelPart(ids[i])->IsEnabled(), enabled[i]) << ids[i];
    }
}

// Starting from toggle 4, three scene changes play the two sounds alternately, 518, 517, 518, and
// stop the scene sound each time.
TEST_F(HudProtocol, SceneChangesAlternateTheirTwoSounds) {
    ActivateHudAndLevel();
    hud->State().travelSoundToggle = 4;
    for (int i = 0; i < 3; ++i) g_eventQueue.PostEvent(EV_SCENE_CHANGE, nullptr, -1);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_PLAY_SFX), (std::vector<int>{518, 517, 518}));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 3);
}

// ---- close-ups ----

class HudProtocolCloseUp : public HudProtocol, public ::testing::WithParamInterface<int> {};

// Runs for game 0 and game 3, with back tag 7.
TEST_P(HudProtocolCloseUp, OpensUnderThePanelAndClosesAgain) {
    const int game = GetParam();
    StartLevel(0, 0, 7, game);
    BuildCloseUp();
    g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, nullptr, MENU_TEST_CLOSEUP);
    ASSERT_TRUE(gui->IsMenuShown(MENU_TEST_CLOSEUP));
    // The close-up sits directly before the panel in the shown list, i.e. under it.
    EXPECT_EQ(ShownIndex(MENU_TEST_CLOSEUP) + 1, ShownIndex(MENU_HUD_PANEL));
    EXPECT_TRUE(Component(MENU_TEST_CLOSEUP, 2)->IsEnabled());
    EXPECT_FALSE(PanelPart(904)->IsEnabled());
    // Opening also enables the close-up's close button, disables travel back and plays sound 510.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, 510), 1);
    Frames(30);
    // After 30 frames the backdrop has faded up to 0.85 and the picture to full alpha.
    EXPECT_NEAR(Component(MENU_TEST_CLOSEUP, 0)->GetAlpha(), 0.85f, 1e-5f);
    EXPECT_NEAR(Component(MENU_TEST_CLOSEUP, 1)->GetAlpha(), 1.0f, 1e-5f);

    // The close button travels as the event's data. The close-up stays shown until its fade ends,
    // then hides with one EV_CLOSEUP_FADED and no cartridge error reports.
    g_eventQueue.PostEvent(EV_CLOSEUP_CLOSE, Component(MENU_TEST_CLOSEUP, 2), -1);
    EXPECT_FALSE(Component(MENU_TEST_CLOSEUP, 2)->IsEnabled());
    // The hub (game 0) has nowhere to travel back to; elsewhere the button keeps the level's tag.
    EXPECT_EQ(PanelPart(904)->IsEnabled(), game != 0);
    EXPECT_EQ(PanelPart(904)->GetTag(), 7);
    EXPECT_TRUE(gui->IsMenuShown(MENU_TEST_CLOSEUP));
    Frames(30);
    EXPECT_FALSE(gui->IsMenuShown(MENU_TEST_CLOSEUP));
    EXPECT_NEAR(Component(MENU_TEST_CLOSEUP, 1)->GetAlpha(), 0.0f, 1e-5f);
    EXPECT_EQ(Count(EV_CLOSEUP_FADED), 1);
    EXPECT_EQ(twtest::CountModuleErrorReports(LogLines(), "cUICartridge"), 0);
}

INSTANTIATE_TEST_SUITE_P(Games, HudProtocolCloseUp, ::testing::Values(0, 3),
                         [](const auto& info) { return "game" + std::to_string(info.param); });

// Each close-up event whose data gives no menu to act on logs exactly one report, then stops.
TEST_F(HudProtocol, CloseUpEventsWithoutTheirDataReportAndStop) {
    ActivateHudAndLevel();
    // These three locals supply data that cannot be traced back to a menu.
    cButton loose;          // a button in no menu
    cGUIAnimator idle;      // an animator with no target
    cGUIAnimator onLoose;   // one whose target is in no menu
    onLoose.SetTarget(&loose);
    struct Case {
        int id;
        void* data;
        int line;
    };
    // The cases are: close with no data, close with a button that belongs to no menu, faded with
    // no data, faded with an animator without a target, and faded with an animator whose target
    // belongs to no menu.
    const Case cases[] = {
        {EV_CLOSEUP_CLOSE, nullptr, 4466},
        {EV_CLOSEUP_CLOSE, &loose, 4472},
        {EV_CLOSEUP_FADED, nullptr, 4435},
        {EV_CLOSEUP_FADED, &idle, 4441},
        {EV_CLOSEUP_FADED, &onLoose, 4448},
    };
    for (const Case& c : cases) {
        g_eventQueue.PostEvent(c.id, c.data, -1);
        EXPECT_EQ(Errors("cUICartridge", c.line), 1) << c.line;
    }
    // No case gets as far as posting EV_CLICK_RATE_RESET.
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 0);
}

// ---- the level clock ----

TEST_F(HudProtocol, ClockPauseDuringTheFocusPauseOnlyMarksTheClockToStayPaused) {
    // The clock is running before the focus pause starts.
    ActivateHudAndLevel();
    g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    ASSERT_FALSE(g_levelClockPaused);
    // The flag is set directly, without FocusPause, so the clock pause below arrives during the
    // focus pause.
    g_appPaused = true;
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    EXPECT_TRUE(g_keepLevelClockPaused);
    EXPECT_FALSE(g_levelClockPaused);
    // The clock itself keeps running; only the keep mark is set.
    EXPECT_FALSE(g_levelClock.IsPaused());
    g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    // A resume during the focus pause clears the mark again.
    EXPECT_FALSE(g_keepLevelClockPaused);
    EXPECT_FALSE(g_levelClockPaused);
}

// The clock before the focus pause, what the HUD hears while it lasts, and the clock after it.
struct NestingCase {
    // Label for the generated test name.
    const char* name;
    // Whether the level had paused the clock before focus was lost.
    bool pausedBefore;
    int duringFocusPause;  // an event, or 0 for none
    // Clock state expected once focus returns.
    bool pausedAfter;
};

class HudProtocolClockNesting : public HudProtocol, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(HudProtocolClockNesting, FocusPauseGivesBackTheClockAsTheLevelLeftIt) {
    const NestingCase c = GetParam();
    ActivateHudAndLevel();
    // Puts the clock into the case's starting state.
    g_eventQueue.PostEvent(c.pausedBefore ? EV_CLOCK_PAUSE : EV_CLOCK_RESUME, nullptr, -1);
    FocusPause();
    // The focus pause always stops the clock, whatever state it started in.
    EXPECT_TRUE(g_levelClockPaused);
    EXPECT_TRUE(g_levelClock.IsPaused());
    if (c.duringFocusPause) g_eventQueue.PostEvent(c.duringFocusPause, nullptr, -1);
    // No event posted during the focus pause restarts the clock.
    EXPECT_TRUE(g_levelClock.IsPaused());
    FocusResume();
    EXPECT_EQ(g_levelClockPaused, c.pausedAfter);
    EXPECT_EQ(g_levelClock.IsPaused(), c.pausedAfter);
}

// Whatever the level posted last wins: a pause or a resume heard during the focus pause decides
// the state after it.
INSTANTIATE_TEST_SUITE_P(Cases, HudProtocolClockNesting,
                         ::testing::Values(NestingCase{"running", false, 0, false},
                                           NestingCase{"pausedDuringFocusPause", false, EV_CLOCK_PAUSE, true},
                                           NestingCase{"paused", true, 0, true},
                                           NestingCase{"resumedDuringFocusPause", true, EV_CLOCK_RESUME, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the five events hides the fader, but only the first three also resume the clock.
TEST_F(HudProtocol, FaderEventsHideTheFaderAndSomeResumeTheClock) {
    ActivateHudAndLevel();
    struct Case {
        int id;
        bool resumes;
    };
    const Case cases[] = {{EV_LEVEL_SHOWN, true}, {EV_DIM_CLEARED, true}, {EV_LEVEL_FADE_DONE, true},
                          {EV_FADER_HIDE, false}, {EV_FADER_FADED, false}};
    for (const Case& c : cases) {
        // Every case starts from a paused clock and a shown fader, so each event's effect is seen
        // on its own.
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        gui->ShowMenu(MENU_FADER, false, false);
        g_eventQueue.PostEvent(c.id, nullptr, -1);
        EXPECT_FALSE(gui->IsMenuShown(MENU_FADER)) << c.id;
        EXPECT_EQ(g_levelClockPaused, !c.resumes) << c.id;
    }
    // Exactly one of the five events posts EV_LEVEL_FADE_CLEARED.
    EXPECT_EQ(Count(EV_LEVEL_FADE_CLEARED), 1);
}

// ---- tooltips ----

class HudProtocolTooltips : public HudProtocol {
protected:
    void SetUp() override {
        HudProtocol::SetUp();
        // The backgrounds as small pictures of their own, read from the test's folder onto a device.
        ASSERT_TRUE(screen.Open());
        std::filesystem::create_directories(m_dir / "data/ui");
        // Makes the folder current, so the relative picture paths resolve inside it.
        std::filesystem::current_path(m_dir);
        // Every background file is the same 4 x 4 solid PNG; what distinguishes them is their
        // separate textures.
        const std::vector<uint8_t> png = twtest::SolidPng(4, 4, 0xFFFFFFFF);
        for (const wchar_t* path : {L"data/ui/hotspot_hint.png", L"data/ui/hotspot_hint0.png", L"data/ui/hotspot_hint1.png",
                                    L"data/ui/hotspot_hint2.png"}) {
            // Each file is written, then loaded into the test's own texture list.
            std::ofstream(m_dir / path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
            pictures.Load(path, 0);
        }
        // Distinct textures, so a background comparison identifies which file was chosen.
        ASSERT_NE(Picture(L"data/ui/hotspot_hint0.png"), Picture(L"data/ui/hotspot_hint2.png"));
        // A menu of its own for the hotspots built by Spot.
        gui->AddMenu(kScene);
        ActivateHudAndLevel();
    }
    void TearDown() override {
        // The pictures are released before the base fixture shuts down.
        pictures.ReleaseAll();
        HudProtocol::TearDown();
    }

    // A scene hotspot of the id (and tag) centred at the point.
    iGUIComponent* Spot(int id, D3DXVECTOR2 centre, int tag = -1) {
        cImage* image = gui->AddImage(kScene);
        // The hotspot image is 0.1 x 0.1 and is then moved by its centre.
        image->Init(0, id, nullptr, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.1f, 0.1f));
        image->SetCenter(centre);
        image->SetTag(tag);
        return image;
    }
    // Texture of an overlay picture, used to see which background a tooltip picked.
    cTexture* Background(int id) { return dynamic_cast<cImage*>(Component(MENU_HUD_OVERLAY, id))->GetTexture(); }
    cTexture* Picture(const wchar_t* path) { return pictures.Find(path); }
    std::wstring Text(int id) {
        const wchar_t* text = iGUIComponent::AsText(Component(MENU_HUD_OVERLAY, id))->GetText();
        // "(null)" marks a null text, so it cannot be mistaken for a real name.
        return text ? text : L"(null)";
    }

    static constexpr int kScene = 500002;
    twtest::cHeadlessScreen screen;
    cTextureList pictures;
};

// Three hovers over one hotspot show "Cabin" on the hotspot_hint2 background, with both parts
// centred on the hotspot at (0.2, 0.1). Each hover asks for the eye cursor, and the state ends as
// HOVER_SEEN.
TEST_F(HudProtocolTooltips, LocationTooltipLooksItsTextUpOncePerHotspot) {
    g_sceneNamesText.Add(L"Cabin", L"location_hint7");
    g_sceneNamesText.Add(L"The captain's dusty old map", L"location_hint8");  // 27 characters
    iGUIComponent* cabin = Spot(7, D3DXVECTOR2(0.2f, 0.1f));
    for (int frame = 0; frame < 3; ++frame) g_eventQueue.PostEvent(EV_LOCATION_HOVER, cabin, 1);
    EXPECT_EQ(Text(OVERLAY_LOCATION_TEXT), L"Cabin");
    EXPECT_EQ(Background(OVERLAY_LOCATION_BACK), Picture(L"data/ui/hotspot_hint2.png"));
    for (int id : {OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT}) {
        iGUIComponent* part = Component(MENU_HUD_OVERLAY, id);
        EXPECT_TRUE(part->IsVisible()) << id;
        EXPECT_FLOAT_EQ(part->GetCenter().x, 0.2f) << id;
        EXPECT_FLOAT_EQ(part->GetCenter().y, 0.1f) << id;
    }
    EXPECT_EQ(Count(EV_CURSOR_EYE), 3);
    EXPECT_EQ(hud->State().locationHover, cHudState::HOVER_SEEN);

    // A name longer than the long length keeps the background the last one chose.
    g_eventQueue.PostEvent(EV_LOCATION_HOVER, Spot(8, D3DXVECTOR2(0.0f, 0.0f)), 1);
    EXPECT_EQ(Text(OVERLAY_LOCATION_TEXT), L"The captain's dusty old map");
    EXPECT_EQ(Background(OVERLAY_LOCATION_BACK), Picture(L"data/ui/hotspot_hint2.png"));

    // A hotspot without a name is reported once however long it is hovered.
    iGUIComponent* nameless = Spot(9, D3DXVECTOR2(0.0f, 0.0f));
    for (int frame = 0; frame < 3; ++frame) g_eventQueue.PostEvent(EV_LOCATION_HOVER, nameless, 1);
    EXPECT_EQ(Errors("cUICartridge", 5756), 1);
    EXPECT_EQ(Text(OVERLAY_LOCATION_TEXT), L"(null)");
}

// While an item is held, hovering a location forwards the same data and parameter as
// EV_ITEM_TARGET_HOVER. No eye cursor is requested and the hover state stays NONE.
TEST_F(HudProtocolTooltips, LocationHoverWithAnItemHeldAsksForTheItemTarget) {
    iGUIComponent* cabin = Spot(7, D3DXVECTOR2(0.2f, 0.1f));
    cInventoryObject item;
    g_itemAtCursor = &item;
    g_eventQueue.PostEvent(EV_LOCATION_HOVER, cabin, 4);
    // Cleared at once, so the global never points at the stack item after this scope.
    g_itemAtCursor = nullptr;
    EXPECT_EQ(twtest::g_recorded.back(), (twtest::RecordedEvent{EV_ITEM_TARGET_HOVER, cabin, 4}));
    EXPECT_EQ(Count(EV_CURSOR_EYE), 0);
    EXPECT_EQ(hud->State().locationHover, cHudState::HOVER_NONE);
}

// The exit hotspot's tag is the target game, whose gamestage name fills the exit tooltip. Each of
// the four hovers asks for the eye cursor.
TEST_F(HudProtocolTooltips, ExitTooltipNamesTheTargetStage) {
    g_sceneNamesText.Add(L"Hold", L"gamestage02");
    g_sceneNamesText.Add(L"Under the lower deck", L"gamestage03");  // 20 characters
    // The scene name parts are made visible first, so a later hover can be seen to hide them.
    for (int id : {OVERLAY_SCENE_NAME_TEXT, OVERLAY_SCENE_NAME_BACK}) Component(MENU_HUD_OVERLAY, id)->SetVisible(true);

    g_eventQueue.PostEvent(EV_EXIT_HOVER, Spot(20, D3DXVECTOR2(0.0f, 0.0f), 2), -1);
    EXPECT_EQ(Text(OVERLAY_EXIT_TEXT), L"Hold");
    // The four-character "Hold" takes hotspot_hint0, while the 20-character name below takes
    // hotspot_hint.
    EXPECT_EQ(Background(OVERLAY_EXIT_BACK), Picture(L"data/ui/hotspot_hint0.png"));
    EXPECT_TRUE(Component(MENU_HUD_OVERLAY, OVERLAY_EXIT_BACK)->IsVisible());
    EXPECT_TRUE(Component(MENU_HUD_OVERLAY, OVERLAY_EXIT_TEXT)->IsVisible());
    EXPECT_TRUE(Component(MENU_HUD_OVERLAY, OVERLAY_SCENE_NAME_TEXT)->IsVisible());
    EXPECT_EQ(hud->State().exitTooltipPlain, 1);
    EXPECT_EQ(hud->State().exitHover, cHudState::HOVER_SEEN);

    g_eventQueue.PostEvent(EV_EXIT_HOVER, Spot(21, D3DXVECTOR2(0.0f, 0.0f), 3), -1);
    EXPECT_EQ(Text(OVERLAY_EXIT_TEXT), L"Under the lower deck");
    EXPECT_EQ(Background(OVERLAY_EXIT_BACK), Picture(L"data/ui/hotspot_hint.png"));

    // Past the chapter's last game there is no stage name for the box.
    const int past = profile->GetGameCount(profile->GetCurrentChapter());
    g_eventQueue.PostEvent(EV_EXIT_HOVER, Spot(22, D3DXVECTOR2(0.0f, 0.0f), past), -1);
    EXPECT_FALSE(Component(MENU_HUD_OVERLAY, OVERLAY_SCENE_NAME_TEXT)->IsVisible());
    EXPECT_FALSE(Component(MENU_HUD_OVERLAY, OVERLAY_SCENE_NAME_BACK)->IsVisible());
    EXPECT_EQ(Errors("cUICartridge", 5816), 0);

    // An exit without a stage is reported, and still shows its tooltip.
    g_eventQueue.PostEvent(EV_EXIT_HOVER, Spot(23, D3DXVECTOR2(0.0f, 0.0f), 0), -1);
    EXPECT_EQ(Errors("cUICartridge", 5816), 1);
    EXPECT_EQ(Count(EV_CURSOR_EYE), 4);
}

// ---- input ----

TEST_F(HudProtocol, EscapeWithOnlyThePanelUpClicksThePauseButton) {
    StartPlay();
    // A key-up of Escape with only the panel shown acts as the pause button.
    g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP);
    EXPECT_EQ(Count(EV_PAUSE_BUTTON), 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_PAUSE));
    EXPECT_TRUE(g_levelClockPaused);
}

TEST_F(HudProtocol, EscapeWithoutThePanelDoesNothing) {
    ActivateHudAndLevel();
    // With the panel hidden, Escape has nothing to press.
    gui->HideMenu(MENU_HUD_PANEL);
    g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP);
    EXPECT_EQ(Count(EV_PAUSE_BUTTON), 0);
    EXPECT_FALSE(gui->IsMenuShown(MENU_PAUSE));
}

TEST_F(HudProtocol, EscapeWhileThePauseMenuIsUpGoesToItsContinueButton) {
    StartPlay();
    g_eventQueue.PostEvent(EV_PAUSE_BUTTON, nullptr, -1);
    // As the framework delivers a key: first to the GUI, then to the cartridges.
    gui->OnKey(EV_KEY_ESCAPE);
    g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP);
    EXPECT_EQ(Count(EV_PAUSE_CONTINUE), 1);
    // The cartridge's Escape that follows does not post a second pause.
    EXPECT_EQ(Count(EV_PAUSE_BUTTON), 1);
}

TEST_F(HudProtocol, MouseEventsMoveTheHeldItemAndReturnIt) {
    ActivateHudAndLevel();
    cInventoryObject item;
    // A stack item stands in as the held item until the end of the test.
    profile->heldItem = &item;
    hud->State().hudPoint = D3DXVECTOR2(0.02f, -0.03f);
    iGUIComponent* picture = Component(MENU_ITEM_TOOLTIP, 0);

    // A left press moves the item tooltip picture's offset to the HUD point.
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_DOWN, nullptr, -1);
    EXPECT_FLOAT_EQ(picture->GetOffset().x, 0.02f);
    EXPECT_FLOAT_EQ(picture->GetOffset().y, -0.03f);

    // A left release zeroes the offset, but the item comes back only on the next frame.
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
    EXPECT_FLOAT_EQ(picture->GetOffset().x, 0.0f);
    EXPECT_EQ(Count(EV_ITEM_RETURNED), 0);  // waits for the next update
    Frame();
    EXPECT_EQ(Count(EV_ITEM_RETURNED), 1);

    profile->heldItem = &item;
    // A right release returns the item at once, with no frame in between.
    g_eventQueue.PostEvent(EV_MOUSE_RIGHT_UP, nullptr, -1);
    EXPECT_EQ(Count(EV_ITEM_RETURNED), 2);  // at once
    profile->heldItem = nullptr;
}

// A release during a hint row choice ends it on the next frame; without a choice, a release does
// nothing. Neither release returns an item, since none is held.
TEST_F(HudProtocol, ReleasesEndAHintRowChoiceOnTheNextUpdate) {
    ActivateHudAndLevel();
    for (int release : {EV_MOUSE_LEFT_UP, EV_MOUSE_RIGHT_UP}) {
        twtest::ClearRecordedEvents();
        hud->State().hintSelection = true;
        g_eventQueue.PostEvent(release, nullptr, -1);
        EXPECT_EQ(Count(EV_HINT_CHOICE_END), 0) << release;
        Frame();
        EXPECT_EQ(Count(EV_HINT_CHOICE_END), 1) << release;
        hud->State().hintSelection = false;
        g_eventQueue.PostEvent(release, nullptr, -1);
        Frame();
        EXPECT_EQ(Count(EV_HINT_CHOICE_END), 1) << release;
        EXPECT_EQ(Count(EV_ITEM_RETURNED), 0);
    }
}

// ---- the fast-click penalty ----

TEST_F(HudProtocol, FirstFastClickingOfASurvivorWarnsAndCostsNoTime) {
    // Before any warning, fast clicking sets the warning flag and shows the HUD's own warning tip.
    // It costs no time and starts no penalty.
    StartPlay();
    const float before = profile->GetCurrentTimeLeft();
    g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);
    EXPECT_TRUE(profile->antiPhishingWarning);
    ASSERT_EQ(Count(EV_SHOW_TIP), 1);
    const cTipInfo* tip = static_cast<const cTipInfo*>(twtest::g_recorded[twtest::RecordedIndexOf(EV_SHOW_TIP)].data);
    EXPECT_EQ(tip, &hud->Protocol().WarningTip());
    // The tip's close event is EV_FAST_CLICKING itself, so closing the warning posts the penalty.
    EXPECT_EQ(tip->closeEvent, EV_FAST_CLICKING);
    EXPECT_EQ(tip->height, 125);
    EXPECT_EQ(tip->ornamentLayout, 2);
    EXPECT_FALSE(tip->atCursor);
    EXPECT_FALSE(hud->State().timeDeduction.IsRunning());
    EXPECT_EQ(Count(EV_PENALTY_NOTICE), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, 511), 0);
    EXPECT_TRUE(g_clickDetectorEnabled);  // on again for the penalty the closing brings
    EXPECT_FLOAT_EQ(profile->GetCurrentTimeLeft(), before);
}

TEST_F(HudProtocol, SurvivorPenaltyRunsOnceAndFallsBackToItsDefaults) {
    StartPlay();
    // The warning counts as already given, so this fast clicking goes straight to the penalty.
    profile->antiPhishingWarning = true;
    g_eventQueue.PostEvent(EV_SET_PENALTY_TARGET, nullptr, 90);
    g_eventQueue.PostEvent(EV_SET_PENALTY_TIME, nullptr, 2);
    g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);

    cInterpolator& deduction = hud->State().timeDeduction;
    ASSERT_TRUE(deduction.IsRunning());
    EXPECT_FLOAT_EQ(deduction.GetTarget().x, 90.0f);
    EXPECT_FLOAT_EQ(deduction.GetDuration(), 2.0f);
    // The posted target and time apply to this penalty only; the state falls back to 60 and 3.5.
    EXPECT_FLOAT_EQ(hud->State().penaltyTarget, 60.0f);
    EXPECT_FLOAT_EQ(hud->State().penaltyDuration, 3.5f);
    EXPECT_EQ(Count(EV_PENALTY_NOTICE), 1);
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_CURSOR_FADE_OUT, 25), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, 511), 1);
    // The penalty also posts its notice, fades the cursor with parameter 25, plays sound 511 and
    // starts panel emitter 4444.
    EXPECT_TRUE(dynamic_cast<iParticleEmitter*>(PanelPart(4444))->IsActive());
    // No click reaches any menu while the clock runs down.
    g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP);
    EXPECT_EQ(Count(EV_PAUSE_BUTTON), 0);

    // A second fast clicking during the penalty does nothing.
    g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);
    EXPECT_FLOAT_EQ(deduction.GetTarget().x, 90.0f);
    EXPECT_EQ(Count(EV_PENALTY_NOTICE), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, 511), 1);

    // 250 frames are 2.5 s, past the 2 s deduction. The emitter stops, the cursor fades in and
    // sound 511 stops over 0.5 s.
    Frames(250);
    EXPECT_EQ(Count(EV_PENALTY_DONE), 1);
    EXPECT_FALSE(dynamic_cast<iParticleEmitter*>(PanelPart(4444))->IsActive());
    EXPECT_EQ(Count(EV_CURSOR_FADE_IN), 1);
    const auto* stop = spy->Last(cSoundEngine::CALL_STOP_SFX);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->id, 511);
    EXPECT_FLOAT_EQ(stop->seconds, 0.5f);
    // Escape reaches the panel again once the penalty is over.
    g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP);
    EXPECT_EQ(Count(EV_PAUSE_BUTTON), 1);
}

// The penalty only runs over the level in play.
struct GateCase {
    const char* name;
    // Which of the three conditions holds during the test; the cases clear one at a time.
    bool dialogOnTop, detectorOn, clockRuns;
};

class HudProtocolPenaltyGate : public HudProtocol, public ::testing::WithParamInterface<GateCase> {};

// Any single closed condition (a dialog on top, the detector off or the clock paused) makes fast
// clicking set no warning, show no tip and start no deduction.
TEST_P(HudProtocolPenaltyGate, ClosedGateIgnoresFastClicking) {
    const GateCase c = GetParam();
    StartPlay();
    if (c.dialogOnTop) gui->ShowMenu(MENU_TIME_OUT, false, false);
    if (!c.detectorOn) g_eventQueue.PostEvent(EV_CLICK_RATE_OFF, nullptr, -1);
    if (!c.clockRuns) g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);
    EXPECT_FALSE(profile->antiPhishingWarning);
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    EXPECT_FALSE(hud->State().timeDeduction.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Gates, HudProtocolPenaltyGate,
                         ::testing::Values(GateCase{"dialog", true, true, true}, GateCase{"detector", false, false, true},
                                           GateCase{"clock", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudProtocol, FirstFastClickingOfARelaxedPlayerMovesTheCursorWithoutAWarning) {
    // A relaxed player gets a cursor auto-move instead of the warning tip. The move fades the
    // cursor with parameter 40 and leaves a penalty pending, but deducts no time.
    profile->SetRelaxed();
    StartPlay();
    g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);
    EXPECT_TRUE(profile->antiPhishingWarning);
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    EXPECT_EQ(Count(EV_CURSOR_AUTO_MOVE), 1);
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_CURSOR_FADE_OUT, 40), 1);
    EXPECT_TRUE(hud->State().penaltyPending);
    EXPECT_FALSE(hud->State().timeDeduction.IsRunning());

    // No second move while one runs.
    g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, -1);
    EXPECT_EQ(Count(EV_CURSOR_AUTO_MOVE), 1);

    // The move's done event clears the pending flag and fades the cursor in with parameter 100.
    g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE_DONE, nullptr, -1);
    EXPECT_FALSE(hud->State().penaltyPending);
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_CURSOR_FADE_IN, 100), 1);
    g_eventQueue.PostEvent(EV_KEY_ESCAPE, nullptr, PARAM_KEY_UP);
    EXPECT_EQ(Count(EV_PAUSE_BUTTON), 1);
}

// A relaxed player's penalty fades the cursor with parameter 15 and a float 0.5 passed as data.
// The auto-move carries on the fast-clicking event's parameter of 100.
TEST_F(HudProtocol, LevelPenaltyOfARelaxedPlayerFadesTheCursorItsOwnWay) {
    profile->SetRelaxed();
    profile->antiPhishingWarning = true;
    StartPlay();
    g_eventQueue.PostEvent(EV_FAST_CLICKING, nullptr, 100);
    const int at = twtest::RecordedIndexOf(EV_CURSOR_FADE_OUT);
    ASSERT_GE(at, 0);
    EXPECT_EQ(twtest::g_recorded[at].param, 15);
    ASSERT_NE(twtest::g_recorded[at].data, nullptr);
    EXPECT_FLOAT_EQ(*static_cast<float*>(twtest::g_recorded[at].data), 0.5f);
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_CURSOR_AUTO_MOVE, 100), 1);
}

}  // namespace

// Hints: the hint count and its fonts, the hint button, the task-row choice with its input bounds,
// the spotlight (its input square, its drift on a copy of the target, its end), the search mark,
// and bonus hints (the game from the spot's layer, the hint added, the button brought back).
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cFont.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObjectCartridge.h"
#include "hud/HudTest.h"
#include "support/HeadlessScreen.h"

using namespace hudtest;

namespace {

constexpr int kHintButton = 2;
constexpr int kNoHint = 2222;
constexpr int kCount = 17;
constexpr int kCountPartner = 1717;
constexpr int kFirstRow = 110;
constexpr int kChoiceFrame = 18009;
constexpr int kChoiceTooltip = 19006;
constexpr int kCursorTooltipText = 190070;
constexpr int kSpotWindow = 0;
constexpr int kFontWide = 103050;
constexpr int kFontNarrow = 103052;
// A menu of the tests' own on top of everything, pass-through, with one screen-wide picture whose
// hover event tells whether the mouse reached it.
constexpr int kProbeMenu = 909300;
constexpr int kProbeEvent = 909301;
// A level's scene with a bonus-hint spot.
constexpr int kSceneMenu = 909310;
constexpr int kSpotId = 4321;
const D3DXVECTOR2 kSpotCentre(0.3f, -0.2f);

bool Near(const D3DXVECTOR2& a, const D3DXVECTOR2& b, float tolerance = 1e-4f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

std::string Narrow(const wchar_t* text) { return text ? std::string(text, text + wcslen(text)) : "(null)"; }

class HudHints : public HudTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HudTest::SetUp());
        twtest::EnsureCartridgeRouting();
        ActivateHudAndLevel();
        gui->ShowMenu(MENU_HUD_PANEL, false, true);
        SetHints(5);
        ShowButton(true);
        twtest::ClearRecordedEvents();
        spy->Clear();
    }

    int& Hints() { return profile->GetCurrentChapterProgress().hints; }
    void SetHints(int n) {
        Hints() = n;
        hud->OnEvent(EV_HINT_COUNT_REFRESH, nullptr, -1);
    }

    iGUIComponent* Panel(int id) {
        iGUIComponent* c = Component(MENU_HUD_PANEL, id);
        EXPECT_NE(c, nullptr) << "panel component " << id;
        return c;
    }
    cText* PanelText(int id) { return dynamic_cast<cText*>(Panel(id)); }

    // The hint button shown and usable (true), or the no-hint picture in its place.
    void ShowButton(bool button) {
        iGUIComponent* b = Panel(kHintButton);
        iGUIComponent* none = Panel(kNoHint);
        ASSERT_TRUE(b && none);
        // Whatever fade the set-up started between them is over.
        b->GetAnimator()->StopAll();
        none->GetAnimator()->StopAll();
        b->SetVisible(button);
        b->SetEnabled(button);
        b->SetAlpha(button ? 1.0f : 0.0f);
        none->SetVisible(!button);
        none->SetAlpha(button ? 0.0f : 1.0f);
    }

    // Task row k shows the object with that parent id.
    iGUIComponent* ShowRow(int k, int tag) {
        iGUIComponent* row = Panel(kFirstRow + k);
        if (!row) return nullptr;
        row->SetVisible(true);
        row->SetAlpha(1.0f);
        row->SetTag(tag);
        return row;
    }

    void ShowSpotlight(const cHintTarget& target, int value = -1) {
        g_eventQueue.PostEvent(EV_HINT_SHOW, const_cast<cHintTarget*>(&target), value);
    }

    // Whether a mouse move at the point passes the GUI's input bounds.
    bool InputReaches(float x, float y) {
        if (!gui->GetMenu(kProbeMenu)) {
            gui->AddMenu(kProbeMenu);
            cImage* probe = gui->AddImage(kProbeMenu);
            probe->Init(0, 1, nullptr, D3DXVECTOR2(-1.0f, 1.0f), D3DXVECTOR2(2.0f, 2.0f));
            probe->SetHoverEvent(kProbeEvent);
        }
        gui->ShowMenu(kProbeMenu, false, true);
        gui->BringMenuToFront(kProbeMenu);
        const int before = Count(kProbeEvent);
        gui->OnMouseMove(x, y);
        return Count(kProbeEvent) > before;
    }

    // A bonus-hint spot of a level: a picture centred on kSpotCentre.
    cImage* AddSpot(int layer) {
        if (!gui->GetMenu(kSceneMenu)) gui->AddMenu(kSceneMenu);
        cImage* spot = gui->AddImage(kSceneMenu);
        spot->Init(0, kSpotId, nullptr, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.08f, 0.06f));
        spot->SetCenter(kSpotCentre);
        spot->SetLayer(layer);
        gui->ShowMenu(kSceneMenu, false, true);
        return spot;
    }

    // Past the bonus effect's second step (0.3 s after the find).
    void RunToBonusCounted() { Frames(35); }
    // Past the whole spotlight: 0.25 s in, 2 s held, 0.7 s out.
    void RunPastSpotlight() { Frames(320); }
};

// ---------------------------------------------------------------------------------------------
// The count and the button

// Fonts need a device: this suite opens a headless screen and makes the game's fonts.
class HudHintCount : public HudHints {
protected:
    void BeforeHud() override {
        ASSERT_TRUE(screen.Open());
        CreateStartupFonts();
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HudHints::SetUp());
        ASSERT_NE(cFont::FindById(kFontWide), nullptr);
        ASSERT_NE(cFont::FindById(kFontNarrow), nullptr);
    }
    void TearDown() override {
        screen.Close();
        HudHints::TearDown();
    }
    twtest::cHeadlessScreen screen;
};

struct CountCase {
    const char* name;
    int before;
    bool bonus;  // a found bonus hint; otherwise a spotlight
    int after;
    int partnerFont;
    const wchar_t* partnerText;
    int countFont;
    const wchar_t* countText;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class HudHintCountCases : public HudHintCount, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HudHintCountCases, PartnerFadesTheOldCountInItsFontWhileTheNewCountFadesIn) {
    const CountCase& c = GetParam();
    SetHints(c.before);
    if (c.bonus) {
        g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, AddSpot(1), -1);
        RunToBonusCounted();
    } else {
        cHintTarget target;
        ShowSpotlight(target);
        Frame();
    }
    EXPECT_EQ(Hints(), c.after);
    cText* partner = PanelText(kCountPartner);
    cText* count = PanelText(kCount);
    ASSERT_TRUE(partner && count && partner->GetFont() && count->GetFont());
    EXPECT_TRUE(partner->IsVisible());
    EXPECT_EQ(Narrow(partner->GetText()), Narrow(c.partnerText));
    EXPECT_EQ(partner->GetFont()->GetId(), c.partnerFont);
    EXPECT_EQ(Narrow(count->GetText()), Narrow(c.countText));
    EXPECT_EQ(count->GetFont()->GetId(), c.countFont);
    // The cross-fade: the partner going, the count coming.
    EXPECT_LT(partner->GetAlpha(), 1.0f);
    EXPECT_GT(count->GetAlpha(), 0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(partner->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(count->GetAlpha(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HudHintCountCases,
    ::testing::Values(CountCase{"SpotlightAtTen", 10, false, 9, kFontWide, L"10", kFontNarrow, L"9"},
                      CountCase{"BonusAtNine", 9, true, 10, kFontNarrow, L"9", kFontWide, L"10"},
                      // A spotlight posted with no hint left does not run the count into debt.
                      CountCase{"SpotlightAtZero", 0, false, 0, kFontNarrow, L"0", kFontNarrow, L"0"}),
    twtest::CaseName());

struct ButtonCase {
    const char* name;
    int hintsBefore;
    bool buttonAfter;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class HudHintButtonCases : public HudHints, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HudHintButtonCases, SpendingTheLastHintTurnsTheButtonIntoTheNoHintPictureAtOnce) {
    const ButtonCase& c = GetParam();
    SetHints(c.hintsBefore);
    cHintTarget target;
    ShowSpotlight(target);
    iGUIComponent* button = Panel(kHintButton);
    iGUIComponent* none = Panel(kNoHint);
    // At once: in the handler, before any frame.
    EXPECT_EQ(button->IsEnabled(), c.buttonAfter);
    EXPECT_EQ(none->IsVisible(), !c.buttonAfter);
    Frames(20);
    EXPECT_EQ(button->IsVisible(), c.buttonAfter);
    EXPECT_FLOAT_EQ(none->GetAlpha(), c.buttonAfter ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HudHintButtonCases,
                         ::testing::Values(ButtonCase{"LastHint", 1, false}, ButtonCase{"HintsLeft", 2, true}),
                         twtest::CaseName());

TEST_F(HudHints, ObjectsLeftLeavesTheButtonAloneOutsideHiddenObjectScenes) {
    hud->State().hudMode = 1;
    g_eventQueue.PostEvent(EV_OBJECTS_LEFT, nullptr, 0);
    EXPECT_TRUE(Panel(kHintButton)->IsEnabled());
    EXPECT_FALSE(Panel(kNoHint)->IsVisible());
    hud->State().hudMode = 2;
    g_eventQueue.PostEvent(EV_OBJECTS_LEFT, nullptr, 0);
    EXPECT_FALSE(Panel(kHintButton)->IsEnabled());
    EXPECT_TRUE(Panel(kNoHint)->IsVisible());
}

struct NoHintCase {
    const char* name;
    int hints;
    int framesBefore;  // the cursor tooltip's frame count when the picture is hovered
    bool shown;
};

// The no-hint picture stands in for the button also while hints remain but nothing is left to find:
// hovering it then says the hint cannot be used.
TEST_F(HudHints, NoHintPictureExplainsItselfOnlyWhileHintsRemain) {
    g_uiText.Add(L"Cannot use it now", L"cannotuse");
    const NoHintCase cases[] = {{"hints left", 2, -2, true}, {"no hints", 0, -2, false},
                                {"tooltip already up", 2, 1, false}};
    for (const NoHintCase& c : cases) {
        SetHints(c.hints);
        ShowButton(false);
        hud->State().cursorTooltipFrames = c.framesBefore;
        cText* label = PanelText(kCursorTooltipText);
        ASSERT_NE(label, nullptr);
        label->SetText(L"");
        g_eventQueue.PostEvent(EV_NO_HINT_HOVER, Panel(kNoHint), -1);
        EXPECT_EQ(hud->State().cursorTooltipFrames, c.shown ? 2 : c.framesBefore) << c.name;
        EXPECT_EQ(Narrow(label->GetText()), c.shown ? "Cannot use it now" : "") << c.name;
    }
}

TEST_F(HudHints, EffectsOffEnablesThePanelAndEndsARowChoiceOnTheNextUpdate) {
    g_eventQueue.PostEvent(EV_HINT_TASK_ROW, nullptr, -1);
    gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(false);
    g_eventQueue.PostEvent(EV_HINT_EFFECTS_OFF, nullptr, -1);
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_TRUE(hud->State().hintSelection);
    Frame();
    EXPECT_FALSE(hud->State().hintSelection);
}

// A spotlight ends a running row choice itself, and a release's pending end of it comes to nothing.
TEST_F(HudHints, SpotlightEndsTheRowChoiceAndCancelsItsPendingEnd) {
    g_eventQueue.PostEvent(EV_HINT_TASK_ROW, nullptr, -1);
    g_eventQueue.PostEventNextUpdate(EV_HINT_CHOICE_END, nullptr, -1);
    cHintTarget target;
    ShowSpotlight(target);
    EXPECT_FALSE(hud->State().hintSelection);
    // The spotlight ends the choice by a direct call, which the recorder does not see.
    Frame();
    EXPECT_EQ(Count(EV_HINT_CHOICE_END), 0);
}

// ---------------------------------------------------------------------------------------------
// The spotlight

struct BoundsCase {
    float x, y;
    bool reaches;
};

TEST_F(HudHints, SpotlightTakesTheMouseOnlyInItsSquareNeverLeftOfThePanelEdge) {
    cHintTarget target;
    target.point = D3DXVECTOR2(-0.5f, 0.0f);
    ShowSpotlight(target);
    // Edges are outside: the square runs from -0.485 (not -0.65) to -0.35, and from -0.15 to 0.15.
    const BoundsCase cases[] = {{-0.49f, 0.0f, false}, {-0.48f, 0.0f, true},  {-0.36f, 0.0f, true},
                                {-0.34f, 0.0f, false}, {-0.4f, 0.14f, true},  {-0.4f, 0.16f, false},
                                {-0.4f, -0.14f, true}, {-0.4f, -0.16f, false}};
    for (const BoundsCase& c : cases) EXPECT_EQ(InputReaches(c.x, c.y), c.reaches) << c.x << ", " << c.y;
    EXPECT_TRUE(gui->IsMenuShown(MENU_HINT_SPOTLIGHT));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HINT_SHOW), 1);

    RunPastSpotlight();
    EXPECT_FALSE(gui->IsMenuShown(MENU_HINT_SPOTLIGHT));
    EXPECT_TRUE(InputReaches(-0.9f, 0.9f));
}

// The record lives in a scope that ends right after the post, as a level's does when the level is
// deleted mid-spotlight: the drift and the zoom work on the HUD's copy (the sanitizer build reads
// any freed byte as a failure).
TEST_F(HudHints, SpotlightDriftsOnItsOwnCopyAfterTheLevelsRecordIsGone) {
    const D3DXVECTOR2 point(0.2f, 0.1f);
    const D3DXVECTOR2 drift(0.1f, -0.05f);
    {
        auto record = std::make_unique<cHintTarget>();
        record->point = point;
        record->drift = drift;
        record->drifting = true;
        record->zoom = -0.5f;
        ShowSpotlight(*record);
        record->point = D3DXVECTOR2(0.9f, 0.9f);  // what the level does later is not the HUD's
    }
    iGUIComponent* window = Component(MENU_HINT_SPOTLIGHT, kSpotWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Near(window->GetOffset(), point));
    Frames(100);
    EXPECT_TRUE(Near(window->GetOffset(), point + drift * 1.0f, 0.002f))
        << window->GetOffset().x << ", " << window->GetOffset().y;
    // The zoom of the copy's amount (outwards, as it is negative) has begun on the window's texture.
    EXPECT_LT(window->GetCornerUV(iGUIComponent::CORNER_TOP_LEFT).x, 0.0f);
    Frames(250);
    EXPECT_TRUE(Near(window->GetOffset(), point + drift * 3.0f, 0.004f));
    EXPECT_FALSE(gui->IsMenuShown(MENU_HINT_SPOTLIGHT));
}

TEST_F(HudHints, SearchMarkStandsOnTheTargetWhileTheSpotlightLasts) {
    cHintTarget target;
    target.point = D3DXVECTOR2(0.25f, -0.3f);
    ShowSpotlight(target, HINT_SEARCH_MARK);
    Frames(20);
    EXPECT_FALSE(gui->IsMenuShown(MENU_SEARCH_MARK));
    Frames(15);
    ASSERT_TRUE(gui->IsMenuShown(MENU_SEARCH_MARK));
    iGUIComponent* mark = Component(MENU_SEARCH_MARK, 0);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(Near(mark->GetCenter(), target.point, 0.001f));
    RunPastSpotlight();
    EXPECT_FALSE(gui->IsMenuShown(MENU_SEARCH_MARK));
}

struct NullCase {
    const char* name;
    int event;
    int line;
};

TEST_F(HudHints, EventsWithoutTheirDataAreReportedAndChangeNothing) {
    const NullCase cases[] = {{"spotlight", EV_HINT_SHOW, 4301},
                              {"object", EV_HINT_ON_OBJECT, 4302},
                              {"bonus", EV_BONUS_HINT_FOUND, 4303}};
    for (const NullCase& c : cases) {
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        Frames(40);
        EXPECT_EQ(Errors("cUICartridge", c.line), 1) << c.name;
    }
    EXPECT_EQ(Hints(), 5);
    EXPECT_FALSE(gui->IsMenuShown(MENU_HINT_SPOTLIGHT));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HINT_SHOW), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_BONUS_HINT), 0);
}

// ---------------------------------------------------------------------------------------------
// The row choice

// A hidden-object level as the chapters write them: a hint request runs the hint routine for the
// requesting component. Objects 10 and 11 are on its main scene.
class HintLevel : public cHiddenObjectCartridge {
public:
    static constexpr int CART_ID = 909320;
    static constexpr int SCENE = 909321;

    void Load() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int id, void* data, int value) override {
        if (id == EV_HINT_REQUEST) OnHintEvent(EV_HINT_FOR_ENTRY, data, value);
    }
    void AddObjects(cGUIManager* gui, std::initializer_list<int> ids) {
        gui->AddMenu(SCENE);
        m_sceneMenus[0] = SCENE;
        m_sceneCount = 1;
        float x = -0.2f;
        for (int id : ids) {
            cImage* image = gui->AddImage(SCENE);
            image->Init(0, id, nullptr, D3DXVECTOR2(x, 0.3f), D3DXVECTOR2(0.1f, 0.1f));
            x += 0.3f;
            m_manager.AddObject(-1, 1, image, L"object", nullptr);
            m_manager.Activate(1, id);
        }
        gui->ShowMenu(SCENE, false, true);
    }
};

TEST_F(HudHints, PlayerPicksARowThenTheSpotlightPointsAtItsObject) {
    HintLevel level;
    level.Register(HintLevel::CART_ID);
    g_cartridgeManager.ActivateCartridge(HintLevel::CART_ID);
    level.AddObjects(gui, {10, 11});
    ShowRow(0, 10);
    iGUIComponent* row = ShowRow(1, 11);
    ASSERT_NE(row, nullptr);

    g_eventQueue.PostEvent(EV_HINT_REQUEST, Panel(kHintButton), -1);
    EXPECT_TRUE(profile->hintsTutorial);
    EXPECT_TRUE(hud->State().hintSelection);
    EXPECT_TRUE(row->IsEnabled());
    // Only the task list takes the mouse.
    EXPECT_TRUE(InputReaches(-0.6f, 0.0f));
    EXPECT_FALSE(InputReaches(0.2f, 0.3f));
    Frames(40);

    const D3DXVECTOR2 rowCentre = row->GetCenter();
    gui->OnMousePressed(rowCentre.x, rowCentre.y);
    gui->OnMouseReleased(rowCentre.x, rowCentre.y);
    EXPECT_EQ(Count(EV_HINT_REQUEST), 2);
    ASSERT_EQ(Count(EV_HINT_SHOW), 1);
    EXPECT_EQ(Hints(), 4);
    EXPECT_FALSE(hud->State().hintSelection);
    EXPECT_FALSE(row->IsEnabled());
    iGUIComponent* window = Component(MENU_HINT_SPOTLIGHT, kSpotWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(gui->IsMenuShown(MENU_HINT_SPOTLIGHT));
    EXPECT_TRUE(Near(window->GetOffset(), level.GetManager().Find(11)->GetHintTarget().point));
    g_cartridgeManager.DeactivateCartridge(HintLevel::CART_ID);
}

TEST_F(HudHints, ATaskRowValueRequestsThatRowOrReportsThatNoneCarriesIt) {
    iGUIComponent* row = ShowRow(3, 42);
    g_eventQueue.PostEvent(EV_HINT_TASK_ROW, nullptr, 42);
    ASSERT_EQ(Count(EV_HINT_REQUEST), 1);
    EXPECT_EQ(twtest::g_recorded.back().data, row);
    EXPECT_EQ(twtest::g_recorded.back().param, 42);

    g_eventQueue.PostEvent(EV_HINT_TASK_ROW, nullptr, 43);
    EXPECT_EQ(Count(EV_HINT_REQUEST), 1);
    EXPECT_EQ(Errors("cUICartridge", 4047), 1);
    EXPECT_FALSE(hud->State().hintSelection);
}

TEST_F(HudHints, ChoiceEndsAtOnceAndItsPointerOnceTheBackdropHasFaded) {
    g_eventQueue.PostEvent(EV_HINT_TASK_ROW, nullptr, -1);
    Frames(40);
    g_eventQueue.PostEvent(EV_HINT_CHOICE_END, nullptr, -1);
    EXPECT_FALSE(hud->State().hintSelection);
    EXPECT_TRUE(hud->State().hintSelectionPointer);
    EXPECT_FALSE(Panel(kFirstRow)->IsEnabled());
    EXPECT_TRUE(InputReaches(0.9f, 0.9f));
    Frames(60);
    EXPECT_FALSE(hud->State().hintSelectionPointer);
    EXPECT_FALSE(Panel(kChoiceFrame)->IsVisible());
    EXPECT_EQ(Panel(kChoiceTooltip)->GetTag(), 0);
}

struct HoldCase {
    const char* name;
    bool litThisFrame;
    D3DXVECTOR2 offset;
};

TEST_F(HudHints, HoldingARowNudgesItOnlyWhenItWasNotLitInThatFrame) {
    const HoldCase cases[] = {{"not lit", false, D3DXVECTOR2(0.0015f, -0.0015f)},
                              {"lit", true, D3DXVECTOR2(0.0f, 0.0f)}};
    for (const HoldCase& c : cases) {
        iGUIComponent* row = ShowRow(2, 12);
        ASSERT_NE(row, nullptr);
        row->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
        row->SetFlag(0, c.litThisFrame);
        g_eventQueue.PostEvent(EV_HINT_ROW_HOLD, row, row->GetTag());
        EXPECT_TRUE(Near(row->GetOffset(), c.offset)) << c.name;
        EXPECT_TRUE(row->GetFlag(0)) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Bonus hints

struct LayerCase {
    const char* name;
    int layer;
    int game;  // -1: recorded nowhere
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class HudBonusLayers : public HudHints, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(HudBonusLayers, TheSpotsLayerNamesTheGameThatRecordsIt) {
    const LayerCase& c = GetParam();
    cImage* spot = AddSpot(c.layer);
    g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, spot, -1);
    EXPECT_FALSE(spot->IsVisible());
    EXPECT_FALSE(spot->IsEnabled());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_BONUS_HINT), 1);
    const int chapter = profile->GetCurrentChapter();
    for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) {
        const std::vector<int>& found = profile->GetGameProgress(chapter, g).foundHints;
        if (g == c.game) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], kSpotId);
        } else {
            EXPECT_TRUE(found.empty()) << "game " << g;
        }
    }
    // The hint itself comes whatever the game, with the spot written as found.
    EXPECT_EQ(Hints(), 6);
    RunToBonusCounted();
    EXPECT_EQ(Hints(), 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, HudBonusLayers,
                         ::testing::Values(LayerCase{"MinusThree", -3, 3}, LayerCase{"Three", 3, 3},
                                           LayerCase{"OneHundredFifty", 150, 0}, LayerCase{"LowestInt", INT_MIN, 0},
                                           // Below 100 but past the profile's seven games.
                                           LayerCase{"Seven", 7, -1}),
                         twtest::CaseName());

struct BonusButtonCase {
    const char* name;
    int tag;
    bool buttonBack;
};

void PrintTo(const BonusButtonCase& c, std::ostream* os) { *os << c.name; }

class HudBonusButton : public HudHints, public ::testing::WithParamInterface<BonusButtonCase> {};

TEST_P(HudBonusButton, ABonusHintBringsTheButtonBackUnlessItsTagIs100) {
    const BonusButtonCase& c = GetParam();
    SetHints(0);
    ShowButton(false);
    cImage* spot = AddSpot(2);
    spot->SetTag(c.tag);
    g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, spot, c.tag);
    RunToBonusCounted();
    EXPECT_EQ(Hints(), 1);
    Frames(20);
    EXPECT_EQ(Panel(kHintButton)->IsVisible(), c.buttonBack);
    EXPECT_EQ(Panel(kHintButton)->IsEnabled(), c.buttonBack);
    EXPECT_EQ(Panel(kNoHint)->IsVisible(), !c.buttonBack);
    // The flag is only for that one find.
    EXPECT_TRUE(hud->State().bonusHintEffect);
}

INSTANTIATE_TEST_SUITE_P(Cases, HudBonusButton,
                         ::testing::Values(BonusButtonCase{"Tag100", 100, false}, BonusButtonCase{"OtherTag", 5, true}),
                         twtest::CaseName());

// The effect's second step comes 0.3 s after the find; the level's scene may be gone by then.
TEST_F(HudHints, BonusEffectPictureOutlivesTheSpotsScene) {
    g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, AddSpot(1), -1);
    gui->HideMenu(kSceneMenu);
    gui->DeleteMenu(kSceneMenu);
    RunToBonusCounted();
    iGUIComponent* found = Component(MENU_HUD_OVERLAY, OVERLAY_BONUS_FOUND_PICTURE);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsVisible());
    EXPECT_TRUE(Near(found->GetCenter(), kSpotCentre, 0.001f));
    EXPECT_EQ(Hints(), 6);
}

// The copy of the spot shows the level's picture: it goes when the HUD leaves with the level.
TEST_F(HudHints, BonusSpotCopyIsHiddenWhenTheHudIsDeactivated) {
    g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, AddSpot(1), -1);
    iGUIComponent* copy = Component(MENU_HUD_OVERLAY, OVERLAY_BONUS_SPOT_COPY);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_TRUE(Near(copy->GetCenter(), kSpotCentre, 0.001f));
    g_cartridgeManager.DeactivateCartridge(CART_UI);
    EXPECT_FALSE(copy->IsVisible());
}

// The spot is written as found at the click, and the hint goes with it: a scene left within the
// effect's first 0.3 s (the HUD hears nothing more) keeps both, and the effect's end, when it comes,
// gives nothing more.
TEST_F(HudHints, ABonusHintIsGivenWithTheSpotsRecordAndOnlyOnce) {
    for (const bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "the scene left at once" : "the effect played out");
        SetHints(3);
        const int chapter = profile->GetCurrentChapter();
        std::vector<int>& found = profile->GetGameProgress(chapter, 1).foundHints;
        found.clear();
        g_eventQueue.PostEvent(EV_BONUS_HINT_FOUND, AddSpot(1), -1);
        ASSERT_EQ(found.size(), 1u);
        if (leave) g_cartridgeManager.DeactivateCartridge(CART_UI);
        Frames(100);
        EXPECT_EQ(Hints(), 4);
        if (leave) g_cartridgeManager.ActivateCartridge(CART_UI);
        Frames(400);
        EXPECT_EQ(Hints(), 4);
        EXPECT_EQ(found.size(), 1u);
    }
}

}  // namespace

// The texts the game reads from the sample data set, asked for as a player asks for them: in every
// scene of every chapter the pointer rests on every component that answers it (those that wake later
// woken for the look), and in chapter 1 the pause menu, its options and help pages, the idle and
// no-hints tips and the last tutorial page come up at their moments. Each run asks the set for
// nothing it lacks and logs no error, and every text shown stands in its box, covering no click area
// and no task line (the fixture's checks); the tutorial page says what the screen shows, and the
// pictures the game turns or writes on carry no label.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "game/profiles/cGameProgress.h"
#include "platform/crt.h"
#include "sampleset/SampleScenes.h"
#include "support/ClickAreas.h"
#include "tools/lib/SampleDataSet.h"

using namespace sampleset;

namespace {

// The tip window's buttons, the pause menu's help and the panel's pause button.
constexpr int kTipPrevious = 200;
constexpr int kTipNext = 201;
using playthrough::kPauseButton;
using playthrough::kPauseHelp;
// Where the pointer passes on its way to a spot: the panel's body under its list, which names
// nothing, far enough from the screen's edge for the tooltip that follows the pointer there.
constexpr int kRestX = 112;
constexpr int kRestY = 500;

// A component that answers the pointer resting on it: a hotspot or exit that names its place, or
// one whose scene hands the hover on to such a name.
bool AnswersHover(const iGUIComponent* c) { return c->GetEventId(iGUIComponent::EVENT_HOVER) > 0; }

// The text a tooltip shows now, "" when none is visible.
std::string Shown(int menu, int id) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
    cText* text = m ? iGUIComponent::AsText(m->GetComponent(id)) : nullptr;
    if (!text || !text->IsVisible() || !(text->GetFinalAlpha() > 0.5f) || !text->GetText()) return "";
    return platform::WideToUtf8(text->GetText());
}

// The path of the sample picture the texture holds when it carries a label, else "".
std::string LabelledPicture(const cTexture* texture) {
    static const twtools::SampleManifest manifest = [] {
        twtools::SampleManifest m;
        std::string error;
        EXPECT_TRUE(twtools::LoadSampleManifest(sampleplay::kManifest, m, error)) << error;
        return m;
    }();
    const std::string path = texture && texture->GetPath() ? platform::WideToUtf8(texture->GetPath()) : "";
    for (const twtools::SampleFile& f : manifest.files)
        if (f.kind == twtools::eSampleKind::Picture && strcasecmp(f.path.c_str(), path.c_str()) == 0)
            return f.extras.unlabelled ? std::string() : path;
    return std::string();
}

// The sample set's pictures the shown menus draw turned half round or flipped (the music and
// ambience sliders' tracks and knobs) or under a text the game writes on them (a name field) and
// that carry a label: it would read upside down, or under the name. Their paths, one a line.
std::string LabelledUnderTurnsAndTyping(const std::vector<int>& menus) {
    std::string found;
    twtest::cDrawnFrame frame;
    frame.Capture();
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    for (int id : menus) {
        cGUIMenu* menu = gui ? gui->GetMenu(id) : nullptr;
        for (int c = 0; menu && c < menu->GetComponentCount(); ++c) {
            iGUIComponent* component = menu->GetComponentAt(c);
            if (auto* box = dynamic_cast<cEditbox*>(component)) {
                if (const std::string path = LabelledPicture(box->GetBackground()->GetTexture()); !path.empty())
                    found += path + " (written on)\n";
                continue;
            }
            for (int e : frame.EntriesOf(component)) {
                const SpriteDrawEntry& entry = frame.Entry(e);
                // uv0 is the bottom-left corner's, uv2 the bottom-right's, uv1 the top-left's.
                const bool flipped = entry.uv0.x > entry.uv2.x || entry.uv1.y > entry.uv0.y;
                const bool turned = entry.rotation && entry.rotation->_11 < 0.0f;
                if (!flipped && !turned) continue;
                if (const std::string path = LabelledPicture(entry.texture); !path.empty()) found += path + " (turned)\n";
            }
        }
    }
    return found;
}

// The pixels of each shown, enabled button of the menu where its click counts but another picture of
// the menu shows on top, one line a button: "<id> under <other id> at (x, y)". The whole hit is looked
// at, edges included: a neighbour's picture reaching over a button's edge reads as covering it.
std::string ButtonsUnderOthers(int menuId, std::initializer_list<int> buttons) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    if (!menu) return "no menu\n";
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::string found;
    for (int id : buttons) {
        iGUIComponent* button = menu->GetComponent(id);
        if (!button || !button->IsVisible() || !button->IsEnabled()) continue;
        const GUIRect area = twtest::AreaOf(button);
        const D3DXVECTOR2 a = WorldToPixel(area.left, area.top), b = WorldToPixel(area.right, area.bottom);
        bool under = false;
        for (long y = std::lround(std::min(a.y, b.y)); y < std::lround(std::max(a.y, b.y)) && !under; ++y)
            for (long x = std::lround(std::min(a.x, b.x)); x < std::lround(std::max(a.x, b.x)) && !under; ++x) {
                const twtest::cDrawnFrame::Top top =
                    frame.At(PixelToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                if (!top.owner || top.owner == button || top.owner->GetMenu() != menu) continue;
                under = true;
                found += std::to_string(id) + " under " + std::to_string(top.owner->GetId()) + " at (" +
                         std::to_string(x) + ", " + std::to_string(y) + ")\n";
            }
    }
    return found;
}

// The picture of the menu (a dialog's sheet, the plate the scene's name stands on) when it carries
// a label and is drawn under the middle of one of the menu's shown texts, with that text; "" when
// not: the game writes on it, and its label would show through or round the writing.
std::string LabelledUnderTexts(int menuId, int pictureId) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    iGUIComponent* picture = menu ? menu->GetComponent(pictureId) : nullptr;
    if (!picture) return "no picture\n";
    twtest::cDrawnFrame frame;
    frame.Capture();
    for (int c = 0; c < menu->GetComponentCount(); ++c) {
        cText* text = dynamic_cast<cText*>(menu->GetComponentAt(c));
        long box[4], fills[4];
        if (!text || !text->IsVisible() || !twtest::MeasureShownText(*text, box, fills)) continue;
        const D3DXVECTOR2 middle = PixelToWorld(static_cast<float>(fills[0] + fills[2]) / 2.0f,
                                                static_cast<float>(fills[1] + fills[3]) / 2.0f);
        for (int e : frame.EntriesOf(picture))
            if (const std::string path = LabelledPicture(frame.Entry(e).texture); !path.empty() && frame.Holds(e, middle))
                return path + " under \"" + platform::WideToUtf8(text->GetText()) + "\"";
    }
    return "";
}

class SceneTexts : public ChapterScenes {
protected:
    // The pointer on each component of the menu that answers it, as a player moves it there: the name
    // the tooltip shows afterwards when the game asked for one, or what kept the pointer away. A menu
    // not shown and a component asleep are brought out for the look and put back after it.
    void HoverEach(int menuId, const std::string& where) {
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
        if (!menu) return;
        std::vector<iGUIComponent*> named;
        for (int i = 0; i < menu->GetComponentCount(); ++i)
            if (AnswersHover(menu->GetComponentAt(i))) named.push_back(menu->GetComponentAt(i));
        if (named.empty()) return;
        const bool shown = gui->IsMenuShown(menuId);
        if (!shown) gui->ShowMenu(menuId, false, false);
        const bool menuEnabled = menu->IsEnabled();
        menu->SetEnabled(true);
        for (iGUIComponent* c : named) {
            const bool wasVisible = c->IsVisible(), wasEnabled = c->IsEnabled();
            const float wasAlpha = c->GetAlpha();
            c->SetVisible(true);
            c->SetEnabled(true);
            if (c->GetFinalAlpha() < 0.5f) c->SetAlpha(1.0f);
            const std::string name = where + " " + std::to_string(menuId) + "/" + std::to_string(c->GetId());
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = PointOn(*c); !r) {
                m_unreached.push_back(name + ": " + r.message());
            } else {
                // The HUD's tooltip of the name it was asked for shows it.
                const bool location = twtest::RecordedIndexOf(EV_LOCATION_HOVER, from) >= 0;
                const bool exit = twtest::RecordedIndexOf(EV_EXIT_HOVER, from) >= 0;
                m_named += location || exit;
                if ((location && Shown(MENU_HUD_OVERLAY, OVERLAY_LOCATION_TEXT).empty()) ||
                    (exit && Shown(MENU_HUD_OVERLAY, OVERLAY_EXIT_TEXT).empty()))
                    m_nameless.push_back(name);
            }
            c->SetVisible(wasVisible);
            c->SetEnabled(wasEnabled);
            c->SetAlpha(wasAlpha);
        }
        menu->SetEnabled(menuEnabled);
        if (!shown) gui->HideMenu(menuId);
        // The next scene starts with the pointer where it names nothing.
        PointAt(kRestX, kRestY);
        ASSERT_TRUE(Frames(40));
    }

    // The pointer brought onto the component as a hand moves it there, then left resting on it, once
    // the tooltip of the spot before has faded. Under the stepped clock no time passes inside a
    // frame, so the fade a hover starts shows its first step only in the next frame, and a hover in
    // that frame would start it again from nothing: the pointer reaches the spot, passes a frame
    // aside, and comes back.
    ::testing::AssertionResult PointOn(iGUIComponent& c) {
        POINT pixel;
        if (auto r = OnScreen(c, &pixel); !r) return r;
        // The last spot's tooltip gone first.
        PointAt(kRestX, kRestY);
        if (auto r = Frames(40); !r) return r;
        PointAt(pixel.x, pixel.y);
        if (auto r = Frames(1); !r) return r;
        PointAt(kRestX, kRestY);
        if (auto r = Frames(1); !r) return r;
        PointAt(pixel.x, pixel.y);
        return Frames(30);
    }
    // Where a player points at the component: the middle of the part of its area on the screen, if
    // the component is hit there.
    static ::testing::AssertionResult OnScreen(iGUIComponent& c, POINT* pixel) {
        const GUIRect area = twtest::AreaOf(&c);
        const D3DXVECTOR2 corner = GetScreenCornerWorld();
        const float left = std::max(area.left, corner.x), right = std::min(area.right, -corner.x);
        const float top = std::min(area.top, corner.y), bottom = std::max(area.bottom, -corner.y);
        if (left >= right || bottom >= top) return ::testing::AssertionFailure() << "off the screen";
        const D3DXVECTOR2 at = WorldToPixel((left + right) / 2.0f, (top + bottom) / 2.0f);
        *pixel = POINT{static_cast<LONG>(std::lround(at.x + 0.5f)), static_cast<LONG>(std::lround(at.y + 0.5f))};
        const D3DXVECTOR2 back = PixelToWorld(static_cast<float>(pixel->x), static_cast<float>(pixel->y));
        if (c.HitTest(back.x, back.y)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not hit at (" << pixel->x << ", " << pixel->y << ")";
    }

    int m_named = 0;
    std::vector<std::string> m_unreached;
    std::vector<std::string> m_nameless;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

TEST_P(SceneTexts, EveryHotspotAndExitOfEverySceneIsNamedWhenThePointerRestsOnIt) {
    ASSERT_TRUE(StartTheChapter());
    ASSERT_TRUE(VisitEveryScene([&](iCartridge& scene, const cSceneDesc& desc) {
        HoverEach(desc.menu, ClassName(&scene));
        for (const CloseUpDesc& closeUp : desc.closeUps) HoverEach(closeUp.menu, ClassName(&scene) + " close-up");
    }));
    printf("chapter %d: %d places and exits named, %zu spots out of the pointer's reach\n", m_chapterIndex + 1,
           m_named, m_unreached.size());
    // The last chapter's one scene names no place.
    if (m_chapterIndex + 1 < CHAPTER_COUNT) {
        EXPECT_GT(m_named, 0);
    }
    EXPECT_TRUE(m_nameless.empty()) << "tooltips without a name:\n" << Lines(m_nameless);
    if (!m_unreached.empty()) printf("%s", Lines(m_unreached).c_str());
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

INSTANTIATE_TEST_SUITE_P(SampleSet, SceneTexts, ::testing::Range(0, 6), ChapterName);

// The same look in chapter 1's galley on a set that lacks the barrel's name: the tooltip stays
// empty, the game reports the missing entry, and the run's check of the log would fail on it.
class SceneTextMissing : public SceneTexts {};

TEST_P(SceneTextMissing, TheBarrelsNameTakenOutOfTheSetIsReportedAndFailsTheRunsLogCheck) {
    ASSERT_TRUE(DropTextKey("location_hint550"));
    ASSERT_TRUE(StartTheChapter());
    ASSERT_TRUE(VisitEveryScene([&](iCartridge& scene, const cSceneDesc& desc) {
        if (ClassName(&scene) == "cChapter1Game2") HoverEach(desc.menu, "galley");
    }));
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(m_nameless, std::vector<std::string>{"galley " + std::to_string(MENU_CHAPTER1_GAME2) + "/550"});
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(twtest::CountErrorReportsAt(log, "cUICartridge", 5756), 1);
    EXPECT_EQ(UnprovokedErrorReports(log), "--->Error in file: cUICartridge, on line:5756\n");
    EXPECT_NE(MissingFromTheSet().find("location_hint550"), std::string::npos) << MissingFromTheSet();
    // Provoked here on purpose: allowed, the check passes.
    AllowErrorReport("cUICartridge", 5756);
    EXPECT_EQ(UnprovokedErrorReports(log), "");
}

INSTANTIATE_TEST_SUITE_P(SampleSet, SceneTextMissing, ::testing::Values(0), ChapterName);


// ---------------------------------------------------------------------------------------------
// Tips, tutorial and help pages, in chapter 1's deck

using G1 = cChapter1Game1;

// The tip window's text and title (its close button is playthrough::kTipClose).
constexpr int kTipText = 104;
constexpr int kTipTitle = 105;
constexpr int kTipCheckbox = 202;  // the tip window's box that, unticked, switches the tutorials off
using playthrough::kHintCount;
using playthrough::kTipClose;

class TipTexts : public playthrough::ChapterPlayThrough {
protected:
    TipTexts() : ChapterPlayThrough(CHAPTER1_INDEX, CART_CHAPTER1) {}

    // Bob, who has completed the deck and read its book, with the tutorial pages of `tutbits` seen
    // and, when `bonusFound`, the deck's bonus hint found.
    void WriteDeckHubPlayer(int tutbits, bool bonusFound) {
        ASSERT_NO_FATAL_FAILURE(WriteChapterPlayer({}, {}, true, false, {}));
        ASSERT_NO_FATAL_FAILURE(EditPlayer([&](cPlayerProfile* bob) {
            bob->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
            cGameProgress& deck = bob->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
            deck.sprogress = G1::BIT_PHASE_TWO | G1::BIT_BOOK_READ | G1::BIT_STICK_IN_CANNON | G1::BIT_GULL_FED;
            if (bonusFound) deck.foundHints = {G1::BONUS_SPOT};
            bob->SetBoatProgress(CHAPTER1_INDEX, bob->GetEarnedBoatProgress(CHAPTER1_INDEX));
            bob->tutbits = tutbits;
        }));
    }
    ::testing::AssertionResult AtTheDeck() {
        if (auto r = ReturningPlayerPlays(); !r) return r;
        if (auto r = WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck"); !r) return r;
        return WaitForEvent(EV_LEVEL_ENTERED, 600, 0);
    }
    // The page that comes up within the frames: it stands a moment (the text watch measures it), then
    // its title and text are read and it is closed by its button.
    ::testing::AssertionResult ReadPage(std::string* title, std::string* text, int frames = 600) {
        if (auto r = WaitUntil([&] { return Offered(MENU_TIP_WINDOW, kTipClose); }, frames, "a tip page"); !r) return r;
        if (auto r = Frames(40); !r) return r;
        *title = Shown(MENU_TIP_WINDOW, kTipTitle);
        *text = Shown(MENU_TIP_WINDOW, kTipText);
        if (auto r = Click(MENU_TIP_WINDOW, kTipClose); !r) return r;
        return WaitGone(MENU_TIP_WINDOW, 300);
    }
    // The hint count the panel shows.
    static std::string HintCount() { return Shown(MENU_HUD_PANEL, kHintCount); }
    // The tip window's text where it runs onto one of the page's two pictures, clear by a third of a
    // line (a line resting on the picture's edge reads as run onto it); empty when it keeps off.
    std::string TextOnThePagesPictures() const {
        constexpr long kClear = 6;
        std::string onto;
        for (int picture : {108, 109}) {
            iGUIComponent* shown = Find(MENU_TIP_WINDOW, picture);
            if (!shown || !shown->IsVisible()) continue;
            const std::string on = twtest::TextsOnThePicture(MENU_TIP_WINDOW, picture, kClear);
            if (on.find(Shown(MENU_TIP_WINDOW, kTipText) + "\n") != std::string::npos)
                onto += std::to_string(picture) + ": " + on;
        }
        return onto;
    }
};

constexpr int kAllPagesSeen = G1::TUT_PAGE_0 | G1::TUT_PAGE_1 | G1::TUT_PAGE_2 | G1::TUT_PAGE_3 | G1::TUT_PAGE_45;
constexpr int kPauseOptions = 3;
constexpr int kPauseOrnament = 5;
constexpr int kPauseOrnamentEyes = 6;
constexpr int kOptionsBack = 6;

// The pause menu with its options, then every page of the help, opened from the pause menu and paged
// through by its next button.
TEST_F(TipTexts, ThePauseMenuItsOptionsAndEveryHelpPageShowTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(WriteDeckHubPlayer(kAllPagesSeen, false));
    ASSERT_TRUE(AtTheDeck()) << LastEvents();
    ASSERT_TRUE(Settle(200));

    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, kPauseButton, 600, "the pause button"));
    ASSERT_TRUE(ClickOffered(MENU_PAUSE, kPauseOptions, 300, "options"));
    ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_HUD_OPTIONS, kOptionsBack); }, 300, "the options"));
    ASSERT_TRUE(Frames(40));
    Shot("options");
    EXPECT_EQ(LabelledUnderTurnsAndTyping({MENU_HUD_OPTIONS}), "");
    ASSERT_TRUE(Click(MENU_HUD_OPTIONS, kOptionsBack));
    ASSERT_TRUE(WaitGone(MENU_HUD_OPTIONS, 300));
    ASSERT_TRUE(Settle(60));

    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, kPauseButton, 600, "the pause button"));
    ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_PAUSE, kPauseHelp); }, 300, "help"));
    ASSERT_TRUE(Frames(40));
    Shot("pause");
    // The ornament and its blinking eyes stand clear of the title and the question, by a little
    // more than touching.
    constexpr long kOrnamentClear = 3;
    EXPECT_EQ(twtest::TextsOnThePicture(MENU_PAUSE, kPauseOrnament, kOrnamentClear), "");
    EXPECT_EQ(twtest::TextsOnThePicture(MENU_PAUSE, kPauseOrnamentEyes, kOrnamentClear), "");
    ASSERT_TRUE(Click(MENU_PAUSE, kPauseHelp));
    std::vector<std::string> pages;
    for (int page = 0; page < 12; ++page) {
        ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_TIP_WINDOW, kTipClose); }, 300, "a help page"));
        ASSERT_TRUE(Frames(40));
        Shot("help" + std::to_string(page));
        // The page's text clear of the rust plate the title stands on; each button seen where it counts.
        constexpr int kRustPlate = 333;
        const std::string onPlate = twtest::TextsOnThePicture(MENU_TIP_WINDOW, kRustPlate);
        EXPECT_EQ(onPlate.find(Shown(MENU_TIP_WINDOW, kTipText) + "\n"), std::string::npos) << "help page " << page;
        EXPECT_EQ(ButtonsUnderOthers(MENU_TIP_WINDOW, {kTipClose, kTipNext, kTipPrevious}), "") << "help page " << page;
        EXPECT_EQ(TextOnThePagesPictures(), "") << "help page " << page;
        pages.push_back(Shown(MENU_TIP_WINDOW, kTipTitle) + ": " + Shown(MENU_TIP_WINDOW, kTipText));
        if (!Offered(MENU_TIP_WINDOW, kTipNext)) break;
        const int from = static_cast<int>(twtest::g_recorded.size());
        ASSERT_TRUE(Click(MENU_TIP_WINDOW, kTipNext));
        ASSERT_TRUE(WaitForEvent(EV_SHOW_TIP, 300, from));
    }
    ASSERT_TRUE(Click(MENU_TIP_WINDOW, kTipClose));
    ASSERT_TRUE(WaitGone(MENU_TIP_WINDOW, 300));
    EXPECT_EQ(pages.size(), 6u) << "help pages";
    for (const std::string& page : pages) EXPECT_FALSE(page.ends_with(": ")) << "a page without its text: " << page;
    // Both game types show these pages, and this relaxed one has no clock: a page that speaks of the
    // clock or of time lost says which type it holds for.
    ASSERT_TRUE(Player()->IsRelaxed());
    for (const std::string& page : pages) {
        if (page.find("clock") != std::string::npos || page.find("time") != std::string::npos) {
            EXPECT_NE(page.find("survivor"), std::string::npos) << page;
        }
    }
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

// A player idle in the galley gets the idle tip; with no hint left, after a while, the tip that says
// so, while the panel's count reads 0.
TEST_F(TipTexts, TheIdleTipAndTheNoHintsLeftTipComeAtTheirMoments) {
    ASSERT_NO_FATAL_FAILURE(WriteDeckHubPlayer(kAllPagesSeen, false));
    ASSERT_NO_FATAL_FAILURE(EditPlayer([](cPlayerProfile* bob) { bob->chapters[CHAPTER1_INDEX].hints = 0; }));
    ASSERT_TRUE(AtTheDeck()) << LastEvents();
    ASSERT_TRUE(Settle(200));
    ASSERT_TRUE(ClickOffered(MENU_CHAPTER1_GAME1, G1::EXIT_GALLEY, 600, "the way to the galley"));
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 600));
    ASSERT_TRUE(Settle(100));
    PointAt(kRestX, kRestY);

    std::string title, text;
    ASSERT_TRUE(ReadPage(&title, &text, 2000)) << "the idle tip";
    EXPECT_FALSE(text.empty()) << title;
    ASSERT_TRUE(ReadPage(&title, &text, 3000)) << "the no-hints tip";
    EXPECT_FALSE(text.empty()) << title;
    EXPECT_EQ(HintCount(), "0");
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

// Back at the deck once its book is read, the first steps end with a page on the bonus hints: without
// the deck's bonus hint found, page 5, with it page 6. The player has every hint of the chapter then:
// the page does not say they are used up.
class HubTutorialPage : public TipTexts, public ::testing::WithParamInterface<bool> {};

TEST_P(HubTutorialPage, TheLastPageOfTheFirstStepsSpeaksOfTheHintsAsThePanelShowsThem) {
    const bool bonusFound = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteDeckHubPlayer(kAllPagesSeen & ~G1::TUT_PAGE_45, bonusFound));
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(AtTheDeck()) << LastEvents();
    std::string title, text;
    ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_TIP_WINDOW, kTipClose); }, 600, "the page"));
    EXPECT_GE(twtest::RecordedIndexOf(bonusFound ? EV_TUTORIAL_PAGE_5 : EV_TUTORIAL_PAGE_4, from), 0);
    const std::string hints = HintCount();
    ASSERT_TRUE(ReadPage(&title, &text));
    printf("%s (%s hints): %s\n", title.c_str(), hints.c_str(), text.c_str());
    ASSERT_NE(hints, "");
    ASSERT_NE(hints, "0");
    EXPECT_EQ(text.find("used up"), std::string::npos) << text;
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

// Two pages of the first steps come once the player has done what they would explain: the first
// list found, the first item used. Each then speaks of what comes next, and what the second points
// at shows when it closes: the next item glowing on the deck, unless the player has unticked the
// page's box (no more tutorials): then nothing glows, and the page speaks of no glow.
struct FirstStepsMoment {
    const char* name;
    int deck;     // the deck's record at that moment
    int tutbits;  // the pages seen before
    int page;     // the page that comes
    int glow;     // what glows once it is closed (0: nothing)
    bool unticked = false;  // the player unticks the page's box before closing it: the glow stays dark
};
class FirstStepsPageAfterTheStep : public TipTexts, public ::testing::WithParamInterface<FirstStepsMoment> {};

TEST_P(FirstStepsPageAfterTheStep, SpeaksOfWhatComesNext) {
    const FirstStepsMoment& moment = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteChapterPlayer({}, {}, true, false, {}));
    ASSERT_NO_FATAL_FAILURE(EditPlayer([&](cPlayerProfile* bob) {
        bob->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX).sprogress = moment.deck;
        bob->tutbits = moment.tutbits;
    }));
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(AtTheDeck()) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_TIP_WINDOW, kTipClose); }, 600, "the page"));
    EXPECT_GE(twtest::RecordedIndexOf(moment.page, from), 0);
    if (moment.unticked) {
        ASSERT_TRUE(Click(MENU_TIP_WINDOW, kTipCheckbox));
    }
    std::string title, text;
    ASSERT_TRUE(ReadPage(&title, &text));
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(lower.find("next"), std::string::npos) << title << ": " << text;
    if (!moment.glow || moment.unticked) {
        EXPECT_EQ(lower.find("glow"), std::string::npos) << "a glow that does not come: " << text;
    }
    if (moment.unticked) {
        ASSERT_TRUE(Frames(200));
        const iGUIComponent* glow = Find(MENU_CHAPTER1_GAME1, moment.glow);
        EXPECT_TRUE(!glow || !glow->IsVisible() || glow->GetFinalAlpha() < 0.1f) << "the glow came";
    } else if (moment.glow) {
        EXPECT_TRUE(WaitUntil([&] {
            const iGUIComponent* glow = Find(MENU_CHAPTER1_GAME1, moment.glow);
            return glow && glow->IsVisible() && glow->GetFinalAlpha() > 0.9f;
        }, 300, "the glow")) << text;
    }
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

const FirstStepsMoment kFirstStepsMoments[] = {
    {"FirstListFound", G1::BIT_PHASE_TWO, 0, EV_TUTORIAL_PAGE_0, 0},
    {"WhiteStickUsed", G1::BIT_PHASE_TWO | G1::BIT_STICK_IN_CANNON, G1::TUT_PAGE_0 | G1::TUT_PAGE_1, EV_TUTORIAL_PAGE_2,
     G1::BLACK_GLOW},
    {"WhiteStickUsedTutorialsUnticked", G1::BIT_PHASE_TWO | G1::BIT_STICK_IN_CANNON, G1::TUT_PAGE_0 | G1::TUT_PAGE_1,
     EV_TUTORIAL_PAGE_2, G1::BLACK_GLOW, true},
};
INSTANTIATE_TEST_SUITE_P(Deck, FirstStepsPageAfterTheStep, ::testing::ValuesIn(kFirstStepsMoments),
                         [](const ::testing::TestParamInfo<FirstStepsMoment>& info) { return std::string(info.param.name); });

// Every page of the first steps, brought up at the deck while it is still to be done (its pictures
// are loaded then): no text of the page runs onto one of its two pictures, and the sheet under them
// shows no label of its own; nor does the name plate under the scene's title.
TEST_F(TipTexts, TheFirstStepsPagesKeepTheirTextsOffTheirPicturesOnASheetWithoutALabel) {
    ASSERT_NO_FATAL_FAILURE(WriteChapterPlayer({}, {}, true, false, {}));
    ASSERT_NO_FATAL_FAILURE(EditPlayer([](cPlayerProfile* bob) { bob->tutbits = kAllPagesSeen; }));
    ASSERT_TRUE(AtTheDeck()) << LastEvents();
    ASSERT_TRUE(Settle(200));
    constexpr int kSheet = 100;
    constexpr int kNamePlate = 902;
    EXPECT_EQ(LabelledUnderTexts(MENU_HUD_PANEL, kNamePlate), "");
    const int pages[] = {EV_TUTORIAL_PAGE_0, EV_TUTORIAL_PAGE_1, EV_TUTORIAL_PAGE_2, EV_TUTORIAL_PAGE_3,
                         EV_TUTORIAL_PAGE_4, EV_TUTORIAL_PAGE_5};
    for (int page : pages) {
        SCOPED_TRACE("page event " + std::to_string(page));
        g_eventQueue.PostEvent(page, nullptr, -1);
        ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_TIP_WINDOW, kTipClose); }, 300, "the page"));
        ASSERT_TRUE(Frames(40));
        Shot("page" + std::to_string(page));
        EXPECT_EQ(TextOnThePagesPictures(), "");
        EXPECT_EQ(LabelledUnderTexts(MENU_TIP_WINDOW, kSheet), "");
        ASSERT_TRUE(Click(MENU_TIP_WINDOW, kTipClose));
        ASSERT_TRUE(WaitGone(MENU_TIP_WINDOW, 300));
        ASSERT_TRUE(Settle(30));
    }
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

// A new player types a name into the field and opens the options of the main menu: the name stands
// on a field without a label, and the sliders the menu turns half round carry none.
TEST_F(TipTexts, TheNameFieldAndTheTurnedSlidersOfTheMainMenuCarryNoLabel) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(TypeTheFirstPlayersName(L"Ann"));
    Shot("name");
    EXPECT_EQ(LabelledUnderTurnsAndTyping({MENU_NEW_PLAYER}), "");
    EXPECT_EQ(LabelledUnderTexts(MENU_NEW_PLAYER, DIALOG_SHEET), "");
    ASSERT_TRUE(EnterTheNameAndOpenTheOptions());
    Shot("options");
    EXPECT_EQ(LabelledUnderTurnsAndTyping({MENU_OPTIONS}), "");
    ASSERT_TRUE(Click(MENU_OPTIONS, OPTIONS_BACK));
    ASSERT_TRUE(WaitGone(MENU_OPTIONS, 200));
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

INSTANTIATE_TEST_SUITE_P(BonusHint, HubTutorialPage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Found" : "NotFound"; });

}  // namespace

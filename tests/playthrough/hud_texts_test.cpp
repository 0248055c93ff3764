// The game writes its own words on some pictures: the scene's name on its plate, the item's name over
// the inventory's overlay, a tip's text on the dialog sheet, the stage numbers on the stage-complete
// sign, the shipyard's title. What the frame shows under each such text at rest is the picture, never
// a placeholder's label that a player would read as a second text behind the first. And every dialog
// text a scene opens a tip with stands above the tip's close button. A hint's spotlight leaves no part of
// the screen lit but its window. A task text ends inside the panel's box under "Tasks".
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/cFont.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "game/frontend/ShipyardIds.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudTaskPanel.h"
#include "game/hud/cTaskRequest.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cHintTarget.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "playthrough/Chapter1PlayThrough.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"
#include "support/TextBoxes.h"
#include "tools/lib/SampleDataSet.h"

using namespace playthrough;

namespace {

// The HUD panel's picture drawn under the item's name when a scene asks for it.
constexpr int kInventoryOverlay = 1000;
// The HUD panel's word "Shipyard" of a relaxed game and the small shipyard button left of it.
constexpr int kShipyardWord = 44;
constexpr int kShipyardButton = 88;

bool Meet(const long a[4], const twtest::PixelBox& b) {
    return std::min<long>(a[2], b.Right()) > std::max<long>(a[0], b.x) &&
           std::min<long>(a[3], b.Bottom()) > std::max<long>(a[1], b.y);
}

// The component is one of the menu's, before the one at `index` in its draw order.
bool DrawnBefore(cGUIMenu& menu, const iGUIComponent* component, int index) {
    for (int c = 0; c < index; ++c)
        if (menu.GetComponentAt(c) == component) return true;
    return false;
}

class HudTextsTest : public Chapter1PlayThrough {
protected:
    // A new player from the splash, the story skipped, at rest on the deck.
    ::testing::AssertionResult NewPlayerAtTheDeck() {
        if (auto r = NewPlayerPlays(); !r) return r;
        if (auto r = SkipTheStory(); !r) return r;
        if (auto r = WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck"); !r) return r;
        return Settle(200);
    }
    // One line per label that shows, on top, under a shown text of the menu, on a picture of the
    // menu drawn before the text (the one it is written on); "" when none does.
    std::string LabelsUnder(int menuId) {
        twtest::cDrawnFrame frame = FrameShownNow();
        const std::vector<twtest::ShownPicture> pictures = twtest::ReadShownPictures(frame);
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(menuId);
        std::string found;
        for (int c = 0; menu && c < menu->GetComponentCount(); ++c) {
            cText* text = dynamic_cast<cText*>(menu->GetComponentAt(c));
            long box[4], measured[4];
            if (!text || !text->IsVisible() || !(text->GetFinalAlpha() > twtest::cTextBoxWatch::kOpaque) ||
                !twtest::MeasureShownText(*text, box, measured))
                continue;
            for (const twtest::ShownPicture& picture : pictures)
                for (const twtest::TextLabel& label : picture.text.labels) {
                    if (!DrawnBefore(*menu, frame.Owner(picture.entry), c)) continue;
                    if (label.OfMark()) continue;
                    const twtest::PixelBox at = picture.OnScreen(label.box);
                    if (!Meet(measured, at)) continue;
                    // The label shows there: its picture is the one on top at the label's middle.
                    const twtest::cDrawnFrame::Top top = frame.At(
                        PixelToWorld(static_cast<float>(at.CentreX()), static_cast<float>(at.CentreY())));
                    if (top.entry != picture.entry) continue;
                    found += std::to_string(menuId) + "/" + std::to_string(text->GetId()) + " \"" +
                             platform::WideToUtf8(text->GetText()) + "\" over the label \"" + label.text + "\"\n";
                }
        }
        return found;
    }
};

TEST_F(HudTextsTest, TheNamePlateTheTipSheetTheStageSignAndTheShipyardTitleShowNoLabelUnderTheirText) {
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    PointAt(700, 590);
    ASSERT_TRUE(Frames(20));
    EXPECT_EQ(LabelsUnder(MENU_HUD_PANEL), "");
    {
        // The small shipyard button stands left of the word, clear of its first letter.
        cText* word = iGUIComponent::AsText(Find(MENU_HUD_PANEL, kShipyardWord));
        const iGUIComponent* button = Find(MENU_HUD_PANEL, kShipyardButton);
        ASSERT_TRUE(word && button && word->IsVisible() && button->IsVisible());
        long box[4], measured[4];
        ASSERT_TRUE(twtest::MeasureShownText(*word, box, measured));
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<int> entries = frame.EntriesOf(button);
        ASSERT_FALSE(entries.empty());
        for (int e : entries) {
            const SpriteDrawEntry& drawn = frame.Entry(e);
            EXPECT_LE(WorldToPixel(drawn.right, drawn.top).x, static_cast<float>(measured[0] + twtest::cTextBoxWatch::kSlack))
                << "the button's right edge runs over the word starting at " << measured[0];
        }
    }

    cTipInfo tip;
    tip.text = L"A tip of four lines written on the sheet, as long as the longest the scenes show.";
    tip.atCursor = false;
    g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
    ASSERT_TRUE(WaitForDialog(MENU_TIP_WINDOW, 300)) << LastEvents();
    ASSERT_TRUE(Frames(60));
    Shot("tip");
    EXPECT_EQ(LabelsUnder(MENU_TIP_WINDOW), "");
    ASSERT_TRUE(CloseTip());

    g_eventQueue.PostEvent(EV_STAGE_COMPLETE, nullptr, 0);
    ASSERT_TRUE(WaitForDialog(MENU_STAGE_COMPLETE, 600)) << LastEvents();
    ASSERT_TRUE(Frames(120));
    Shot("stage-complete");
    EXPECT_EQ(LabelsUnder(MENU_STAGE_COMPLETE), "");
    {
        // The sign reads "1 of 6": the game writes each number on its own, the sign the word
        // between them. The first stage's screen offers the big continue button; the smaller one
        // under it takes no click and is struck out, and the stroke says so, reading as no second
        // choice.
        twtest::cDrawnFrame frame = FrameShownNow();
        const std::string sign = std::to_string(MENU_STAGE_COMPLETE) + "/";
        EXPECT_EQ(twtest::LabelsReadOn(frame, {MENU_STAGE_COMPLETE}),
                  sign + std::to_string(END_CONTINUE_BIG) + " Continue\n" + sign + std::to_string(END_ROPE_TOP) + " of\n" +
                      sign + std::to_string(END_TOUCAN) + " toucan\n" + sign + std::to_string(END_SIGN) + " closed\n");
        long box[4], done[4], all[4];
        cText* completed = iGUIComponent::AsText(Find(MENU_STAGE_COMPLETE, END_GAMES_DONE_TEXT));
        cText* count = iGUIComponent::AsText(Find(MENU_STAGE_COMPLETE, END_GAMES_TEXT));
        ASSERT_TRUE(completed && count && twtest::MeasureShownText(*completed, box, done) &&
                    twtest::MeasureShownText(*count, box, all));
        bool between = false;
        for (const twtest::ShownPicture& picture : twtest::ReadShownPictures(frame))
            for (const twtest::TextLabel& label : picture.text.labels)
                if (frame.Owner(picture.entry) == Find(MENU_STAGE_COMPLETE, END_ROPE_TOP) && label.text == "of") {
                    const twtest::PixelBox at = picture.OnScreen(label.box);
                    // On the numbers' line, not raised like an index: its middle within an eighth of the
                    // line's height of theirs.
                    const long top = std::max(done[1], all[1]), bottom = std::min(done[3], all[3]);
                    const double off = at.y + at.height / 2.0 - (top + bottom) / 2.0;
                    between = at.x >= done[2] && at.Right() <= all[0] && std::abs(off) * 8 <= bottom - top;
                    EXPECT_TRUE(between) << "\"of\" at " << at.x << "," << at.y << " " << at.width << "x" << at.height
                                         << ", the numbers " << done[0] << "," << done[1] << " to " << done[2] << ","
                                         << done[3] << " and " << all[0] << "," << all[1] << " to " << all[2] << ","
                                         << all[3];
                }
        EXPECT_TRUE(between) << "no \"of\" between the sign's numbers";
    }

    g_eventQueue.PostEvent(EV_ENTER_SHIPYARD, nullptr, -1);
    ASSERT_TRUE(WaitForDialog(MENU_SHIPYARD, 600)) << LastEvents();
    ASSERT_TRUE(Frames(200));
    Shot("shipyard");
    EXPECT_EQ(LabelsUnder(MENU_SHIPYARD), "");

    End();
}

// The pause dialog's buttons say what they do, and its frame, ornament and sheet read as no word;
// the extra hint the deck hides says what it gives, not the hint button's word.
TEST_F(HudTextsTest, ThePauseButtonsSayWhatTheyDoAndTheExtraHintSaysWhatItGives) {
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    {
        twtest::cDrawnFrame frame = FrameShownNow();
        const std::string deck = twtest::LabelsReadOn(frame, {MENU_CHAPTER1_GAME1});
        EXPECT_TRUE(std::regex_search(deck, std::regex("^[0-9]+/[0-9]+ extra hint$", std::regex::multiline))) << deck;
        EXPECT_FALSE(std::regex_search(deck, std::regex("^[0-9]+/[0-9]+ hint$", std::regex::multiline))) << deck;
    }
    ASSERT_TRUE(ClickOffered(MENU_HUD_PANEL, kPauseButton, 600, "the pause button"));
    ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_PAUSE, kPauseHelp); }, 300, "the pause dialog"));
    ASSERT_TRUE(Frames(40));
    Shot("pause");
    twtest::cDrawnFrame frame = FrameShownNow();
    const std::string pause = std::to_string(MENU_PAUSE) + "/";
    EXPECT_EQ(twtest::LabelsReadOn(frame, {MENU_PAUSE}),
              pause + "1 Save and exit\n" + pause + "2 Continue\n" + pause + "3 Options\n" + pause + "33 Help\n");
    End();
}

// The button on the chest says what it does in each of its looks: the hint button, its stand-in
// while no hint is to be had, a puzzle's skip button and its stand-in while the skip is locked; and
// the pause button beside it. None reads as a file's name ("gethint0", "uiskipna0").
TEST_F(HudTextsTest, TheHintSkipAndPauseButtonsSayWhatTheyDoInEachLook) {
    struct Look {
        const char* name;
        int mode;  // the HUD's: 0 a hidden-object scene, 1 a puzzle
        int hints;
        float skipLock;
        int shows;  // the panel's component that stands there then
        int gone;   // and the one it takes the place of
        const char* reads;
    };
    const Look looks[] = {
        {"hint", 0, 5, 35.0f, kHintButton, kNoHintPicture, "hint"},
        {"no hint", 0, 0, 35.0f, kNoHintPicture, kHintButton, "no hint"},
        {"skip", 1, 5, 0.0f, kSkipButton, kSkipLocked, "skip"},
        {"no skip", 1, 5, 35.0f, kSkipLocked, kSkipButton, "no skip"},
    };
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    cPlayerProfile* ann = g_playerProfileDB.GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    const std::string panel = std::to_string(MENU_HUD_PANEL) + "/";
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        ann->chapters[CHAPTER1_INDEX].hints = look.hints;
        ann->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX).skiplock = look.skipLock;
        g_eventQueue.PostEvent(EV_HUD_MODE, nullptr, look.mode);
        ASSERT_TRUE(WaitUntil(
            [&] {
                const iGUIComponent* c = Find(MENU_HUD_PANEL, look.shows);
                const iGUIComponent* other = Find(MENU_HUD_PANEL, look.gone);
                return c && c->IsVisible() && c->GetFinalAlpha() > 0.99f && other && !other->IsVisible();
            },
            600, look.name));
        PointAt(700, 20);
        ASSERT_TRUE(Frames(20));
        Shot(std::string("panel-") + look.name);
        twtest::cDrawnFrame frame = FrameShownNow();
        const std::string read = twtest::LabelsReadOn(frame, {MENU_HUD_PANEL});
        EXPECT_NE(read.find(panel + std::to_string(look.shows) + " " + look.reads + "\n"), std::string::npos) << read;
        EXPECT_NE(read.find(panel + std::to_string(kPauseButton) + " pause\n"), std::string::npos) << read;
    }
    End();
}

// A scene asks for the inventory's overlay on the way to the next one: the item's name is written
// over it.
TEST_F(HudTextsTest, TheInventoryOverlayShowsNoLabelUnderTheItemsName) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME2_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    g_eventQueue.PostEvent(EV_INVENTORY_OVERLAY_NEXT, nullptr, -1);
    ASSERT_TRUE(Frames(2));
    const Step toTheGalley[] = {
        {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = G1::EXIT_GALLEY, .item = MENU_CHAPTER1_GAME2},
    };
    ASSERT_TRUE(Play(toTheGalley)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    PointAt(700, 590);
    ASSERT_TRUE(Frames(20));
    const iGUIComponent* overlay = Find(MENU_HUD_PANEL, kInventoryOverlay);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->IsVisible());
    Shot("overlay");
    EXPECT_EQ(LabelsUnder(MENU_HUD_PANEL), "");
    End();
}

// The hint count stands between the hint and the pause buttons, over the chest behind them: the
// number reads whole where it is written on one picture, with no other's edge running through its
// digits (black on a black border, it read as half hidden).
TEST_F(HudTextsTest, TheHintCountIsWrittenOnOnePictureBetweenTheHintAndPauseButtons) {
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    PointAt(700, 590);
    ASSERT_TRUE(Frames(20));
    cText* count = iGUIComponent::AsText(Find(MENU_HUD_PANEL, kHintCount));
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(count->IsVisible());
    ASSERT_GT(count->GetFinalAlpha(), twtest::cTextBoxWatch::kOpaque);
    long box[4], measured[4];
    ASSERT_TRUE(twtest::MeasureShownText(*count, box, measured));
    Shot("hint-count");
    twtest::cDrawnFrame frame = FrameShownNow();
    // The rectangle the font fills holds the glyphs' spacing on each side.
    constexpr long kSpacing = twtest::cTextBoxWatch::kSlack;
    std::map<int, std::string> under;
    for (long y = measured[1] + kSpacing; y < measured[3] - kSpacing; ++y)
        for (long x = measured[0] + kSpacing; x < measured[2] - kSpacing; ++x) {
            const twtest::cDrawnFrame::Top top =
                frame.At(PixelToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (top.entry < 0 || under.count(top.entry)) continue;
            under[top.entry] = top.owner ? std::to_string(top.owner->GetMenu()->GetId()) + "/" +
                                               std::to_string(top.owner->GetId())
                                         : std::string("?");
        }
    std::string pictures;
    for (const auto& [entry, owner] : under) pictures += owner + " ";
    EXPECT_EQ(under.size(), 1u) << "the number \"" << platform::WideToUtf8(count->GetText()) << "\" ("
                                << measured[0] << "," << measured[1] << " to " << measured[2] << "," << measured[3]
                                << ") is written over the pictures " << pictures;
    End();
}

// A line the panel's list may show: the text and the font the panel gives it.
struct ListedLine {
    std::string text;
    int font;
};

// The lines a chapter's scenes give the panel's list, read from its manifests: each object's name
// and each count line of an object found in pieces ("2 Shoe=2 shoe pieces"), in the font the panel
// sizes that line by. The set's other names (an item's, a hover's) are never listed.
::testing::AssertionResult LinesChapterLists(int chapter, std::vector<ListedLine>* lines) {
    const std::string prefix = "chapter" + std::to_string(chapter) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(sampleplay::kManifest)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        twtools::SampleManifest manifest;
        std::string error;
        if (!twtools::LoadSampleManifest(entry.path().string(), manifest, error))
            return ::testing::AssertionFailure() << error;
        for (const twtools::SampleFile& file : manifest.files) {
            const bool names = file.path.ends_with("/itemNames.txt");
            if (!names && !file.path.ends_with("/multipleItemNames.txt")) continue;
            for (const twtools::SampleKey& k : file.keys) {
                const int characters = static_cast<int>(platform::Utf8ToWide(k.value).size());
                lines->push_back({k.value, names ? cHudTaskPanel::RowFontFor(characters)
                                                 : cHudTaskPanel::PluralRowFontFor(characters, std::atoi(k.key.c_str()))});
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every line a chapter lists, on a task line in the font the panel gives it, ends before the frame
// drawn down the panel's right edge (a twenty-fourth of the panel's width), and so does the heading
// over the inventory: a text that runs onto the frame reads as reaching past the panel.
TEST_F(HudTextsTest, EveryNameAChapterListsAndTheInventorysHeadingEndBeforeThePanelsFrame) {
    constexpr long kFrame = 5;
    constexpr int kInventoryHeading = 5;
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    cGUIMenu* panel = cGUIManager::Instance()->GetMenu(MENU_HUD_PANEL);
    ASSERT_NE(panel, nullptr);
    long edge = 0;
    ASSERT_TRUE(twtest::HudPanelRightEdge(*panel, &edge));
    std::string onTheFrame;
    long box[4], measured[4];
    cText* heading = iGUIComponent::AsText(Find(MENU_HUD_PANEL, kInventoryHeading));
    ASSERT_NE(heading, nullptr);
    ASSERT_TRUE(heading->IsVisible());
    ASSERT_TRUE(twtest::MeasureShownText(*heading, box, measured));
    Shot("inventory-heading");
    if (measured[2] > edge - kFrame)
        onTheFrame += "heading \"" + platform::WideToUtf8(heading->GetText()) + "\" ends at " +
                      std::to_string(measured[2]) + " ";
    cText* row = iGUIComponent::AsText(Find(MENU_HUD_PANEL, kFirstTaskRow));
    ASSERT_NE(row, nullptr);
    // The chapters whose scenes list objects to find.
    for (int chapter : {1, 2, 3, 4, 5}) {
        std::vector<ListedLine> lines;
        ASSERT_TRUE(LinesChapterLists(chapter, &lines));
        EXPECT_GT(lines.size(), 10u) << "chapter " << chapter;
        for (const ListedLine& line : lines) {
            const std::wstring wide = platform::Utf8ToWide(line.text);
            row->SetText(wide.c_str());
            row->SetFont(cFont::FindById(line.font));
            ASSERT_TRUE(twtest::MeasureShownText(*row, box, measured)) << line.text;
            if (measured[2] > edge - kFrame)
                onTheFrame += "chapter " + std::to_string(chapter) + " \"" + line.text + "\" ends at " +
                              std::to_string(measured[2]) + " ";
        }
    }
    EXPECT_EQ(onTheFrame, "") << "the panel's frame starts at " << edge - kFrame;
    // The line was set by hand, not by the list: its text is no concern of the text watch.
    ForgetTheTextsShown();
    End();
}

// A found object's task line is struck through: the stroke drawn over the words reads as no word
// over them (its placeholder's label, "crossout0", read as one).
TEST_F(HudTextsTest, AStruckTaskLineShowsNoLabelOverItsWords) {
    // The cabin door lists its objects by name from the start.
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME4_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    const Step toTheDoor[] = {
        {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = G1::EXIT_CABIN_DOOR, .item = MENU_CHAPTER1_GAME4},
    };
    ASSERT_TRUE(Play(toTheDoor)) << LastEvents();
    ASSERT_TRUE(Ready()) << LastEvents();
    auto* door = dynamic_cast<cHiddenObjectCartridge*>(Scene(CART_CHAPTER1_GAME4));
    ASSERT_NE(door, nullptr);
    const cHiddenObject* listed = nullptr;
    for (const cHiddenObject* o : door->GetManager().GetToFindList())
        if (!listed && o->GetComponent() && o->GetComponent()->IsEnabled() &&
            Pointable(MENU_CHAPTER1_GAME4, o->GetComponent()->GetId()))
            listed = o;
    ASSERT_NE(listed, nullptr) << "nothing listed to click";
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME4, listed->GetComponent()->GetId()));
    auto struck = [&] {
        for (int k = 0; k < kTaskRows; ++k)
            if (const iGUIComponent* strike = Find(MENU_HUD_PANEL, kFirstStroke + k); strike && strike->IsVisible() &&
                                                                                  strike->GetFinalAlpha() > 0.9f)
                return k;
        return -1;
    };
    ASSERT_TRUE(Await([&] { return struck() >= 0; }, 600, "a task line struck through")) << LastEvents();
    ASSERT_TRUE(Frames(150));  // the stroke drawn to its end
    PointAt(700, 590);
    ASSERT_TRUE(Frames(2));
    const int k = struck();
    ASSERT_GE(k, 0);
    cText* row = iGUIComponent::AsText(Find(MENU_HUD_PANEL, kFirstTaskRow + k));
    ASSERT_NE(row, nullptr);
    long box[4], measured[4];
    ASSERT_TRUE(twtest::MeasureShownText(*row, box, measured));
    Shot("struck");
    twtest::cDrawnFrame frame = FrameShownNow();
    // A label, or the band of it that a picture drawn as one frame of a strip shows, over the words.
    std::string over;
    for (const twtest::ShownPicture& picture : twtest::ReadShownPictures(frame))
        for (const twtest::TextLabel& label : picture.text.labels) {
            if (label.OfMark()) continue;
            const twtest::PixelBox whole = picture.OnScreen(label.box);
            const int left = std::max(whole.x, picture.screen.x), top = std::max(whole.y, picture.screen.y);
            const int right = std::min(whole.Right(), picture.screen.Right());
            const int bottom = std::min(whole.Bottom(), picture.screen.Bottom());
            const twtest::PixelBox drawn{left, top, right - left, bottom - top};
            if (drawn.width <= 0 || drawn.height <= 0 || !Meet(measured, drawn)) continue;
            const twtest::cDrawnFrame::Top onTop =
                frame.At(PixelToWorld(static_cast<float>(drawn.x) + 0.5f * static_cast<float>(drawn.width),
                                      static_cast<float>(drawn.y) + 0.5f * static_cast<float>(drawn.height)));
            if (onTop.entry == picture.entry) over += "\"" + label.text + "\" ";
        }
    EXPECT_EQ(over, "") << "over the struck line \"" << platform::WideToUtf8(row->GetText()) << "\"";
    End();
}

// A task text is written into the panel's box under the heading "Tasks": the inventory box of a
// level with an inventory (where the hubs that collect ten write theirs), the plain box of a puzzle.
// The text watch lists a task whose lines run past that box's lower edge onto the panel below it,
// though the level's text box reaches further, and passes one that ends inside it; the plain box
// holds the longest task a puzzle writes (sixteen lines).
TEST_F(HudTextsTest, TheTextWatchListsATaskRunningOutOfItsBoxUnderTheHeading) {
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    ExpectEveryTextInItsBox();
    PointAt(700, 590);
    constexpr int kWithInventory = 0, kPuzzle = 1;
    const struct {
        int panel;
        const wchar_t* text;
        bool listed;
    } cases[] = {
        {kWithInventory, L"Solve^it.", false},
        {kWithInventory, L"One^two^three^four", false},
        {kWithInventory, L"One^two^three^four^five^six^seven^eight^nine^ten", true},
        // Word-wrapped lines count as the breaks do.
        {kWithInventory, L"one two three four five six seven", false},
        {kWithInventory,
         L"one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
         L"seventeen eighteen nineteen twenty",
         true},
        {kPuzzle, L"One^two^three^four^five^six^seven^eight^nine^ten", false},
        {kPuzzle, L"1^2^3^4^5^6^7^8^9^10^11^12^13^14^15^16", false},
    };
    int shown = 0;
    for (const auto& c : cases) {
        std::wstring text = c.text;
        std::replace(text.begin(), text.end(), L'^', L'\n');
        const std::string utf8 = platform::WideToUtf8(text.c_str());
        SCOPED_TRACE("panel " + std::to_string(c.panel) + ": " + utf8);
        g_eventQueue.PostEvent(EV_HUD_PANEL_SETUP, nullptr, c.panel);
        // The box the puzzles and the collecting hubs give their task text, 0.7 high from under the
        // heading down to the chest.
        cTaskRequest request;
        request.Reset();
        request.show = true;
        request.fadeTime = 0.0f;
        request.textSize = D3DXVECTOR2(0.27f, 0.7f);
        request.textPosition = D3DXVECTOR2(-0.765f, 0.3f);
        request.SetText(text.c_str());
        g_eventQueue.PostEvent(EV_TASK_TEXT, &request, -1);
        twtest::cTextBoxWatch watch;
        for (int i = 0; i < twtest::cTextBoxWatch::kCoverStillFrames; ++i) {
            ASSERT_TRUE(Frames(1));
            watch.Look("task");
        }
        Shot("task" + std::to_string(shown++));
        bool listed = false;
        for (const twtest::TextOverflow& o : watch.Overflows())
            listed = listed || (o.component == kTaskText && o.text == utf8 && !o.beyond.empty());
        EXPECT_EQ(listed, c.listed) << watch.Report();
    }
    // The cases above ran out of their boxes on purpose.
    ForgetTheTextsShown();
    End();
}

// The keys of the scenes' dialog tips in the sample set's dialog table.
std::vector<std::string> SceneDialogKeys() {
    twtools::SampleManifest manifest;
    std::string error;
    std::vector<std::string> keys;
    if (!twtools::LoadSampleManifest(sampleplay::kManifest, manifest, error)) return keys;
    const std::regex dialog("stage[0-9]+dialog[0-9]+");
    for (const twtools::SampleFile& file : manifest.files)
        if (file.kind == twtools::eSampleKind::Text && file.path == "data/Text/dialogs.txt")
            for (const twtools::SampleKey& key : file.keys)
                if (std::regex_match(key.key, dialog)) keys.push_back(key.key);
    return keys;
}

// A scene's dialog tip (the window a scene opens with its own words, the height it gives, the
// ornament below the text) shows every dialog text of the set above its close button, in its box.
TEST_F(HudTextsTest, EverySceneDialogTipStandsClearOfItsCloseButton) {
    const std::vector<std::string> keys = SceneDialogKeys();
    ASSERT_FALSE(keys.empty());
    // A dialog tip is 125 pixels high but in the scenes that give theirs a height of its own.
    const std::map<std::string, int> heights = {{"stage10dialog0", 145}, {"stage41dialog1", 109}};
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    std::string report;
    for (const std::string& key : keys) {
        const std::wstring wide(key.begin(), key.end());
        cTipInfo tip;
        const auto height = heights.find(key);
        tip.height = height != heights.end() ? height->second : 125;
        tip.text = g_dialogsText.FindText(wide.c_str());
        ASSERT_NE(tip.text, nullptr) << key;
        tip.ornamentLayout = 2;
        tip.atCursor = false;
        // The pointer off the window: the area under it is left to the pointer's tooltips.
        PointAt(790, 590);
        g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
        ASSERT_TRUE(WaitForDialog(MENU_TIP_WINDOW, 300)) << key;
        twtest::cTextBoxWatch watch;
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(Frames(1));
            watch.Look(key);
        }
        for (const twtest::TextCover& c : watch.Covers())
            if (c.menu == MENU_TIP_WINDOW) report += key + ": \"" + c.text + "\" " + c.what + " " + std::to_string(c.other) + "\n";
        for (const twtest::TextOverflow& o : watch.Overflows())
            if (o.menu == MENU_TIP_WINDOW) report += key + ": \"" + o.text + "\" out of its box\n";
        ASSERT_TRUE(Click(MENU_TIP_WINDOW, kTipClose)) << key;
        ASSERT_TRUE(WaitGone(MENU_TIP_WINDOW, 300)) << key;
        ASSERT_TRUE(Frames(10));
    }
    EXPECT_EQ(report, "") << "shorten these texts in tools/sampledata/";
    End();
}

// A hint's spotlight darkens the whole screen but for the window round its target, wherever in the
// play area the target lies: the black tiles round the window reach past every edge of the screen.
TEST_F(HudTextsTest, TheHintSpotlightDarkensTheWholeScreenButItsWindowWhereverTheTargetLies) {
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    constexpr int kWindow = 0;
    constexpr int kTile = 1;
    // The far corners of the play area, and its left edge by the panel.
    const POINT targets[] = {{790, 10}, {790, 590}, {180, 300}};
    for (const POINT& at : targets) {
        SCOPED_TRACE("target at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        cHintTarget target;
        target.point = PixelToWorld(static_cast<float>(at.x), static_cast<float>(at.y));
        g_eventQueue.PostEvent(EV_HINT_SHOW, &target, -1);
        ASSERT_TRUE(WaitUntil([&] {
            const iGUIComponent* tile = Find(MENU_HINT_SPOTLIGHT, kTile);
            return IsMenuShown(MENU_HINT_SPOTLIGHT) && tile && tile->GetFinalAlpha() > 0.99f;
        }, 120, "the spotlight"));
        Shot("spotlight" + std::to_string(at.x) + "_" + std::to_string(at.y));
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<int> window = frame.EntriesOf(Find(MENU_HINT_SPOTLIGHT, kWindow));
        ASSERT_FALSE(window.empty());
        std::string lit;
        for (int y = 5; y < 600; y += 10)
            for (int x = 5; x < 800; x += 10) {
                const D3DXVECTOR2 p = PixelToWorld(static_cast<float>(x), static_cast<float>(y));
                if (frame.Holds(window.front(), p)) continue;
                const twtest::cDrawnFrame::Top top = frame.At(p);
                const cGUIMenu* menu = top.owner ? top.owner->GetMenu() : nullptr;
                if (!menu || menu->GetId() != MENU_HINT_SPOTLIGHT)
                    lit += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_EQ(lit, "") << "not darkened";
        // The window is a rim round what the hint shows: nothing on it reads as a word.
        EXPECT_EQ(twtest::LabelsReadOn(frame, {MENU_HINT_SPOTLIGHT}), "");
        ASSERT_TRUE(WaitGone(MENU_HINT_SPOTLIGHT, 600));
    }
}

// A hint at a thing that cannot be seen where it lies (behind a closed door) adds a mark in the
// spotlight's window: the mark says to look inside, not its file's name.
TEST_F(HudTextsTest, TheSearchMarkOfAHintSaysToLookInside) {
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    constexpr int kMark = 0;
    cHintTarget target;
    target.point = PixelToWorld(480.0f, 300.0f);
    g_eventQueue.PostEvent(EV_HINT_SHOW, &target, HINT_SEARCH_MARK);
    ASSERT_TRUE(WaitUntil([&] {
        const iGUIComponent* mark = Find(MENU_SEARCH_MARK, kMark);
        return IsMenuShown(MENU_SEARCH_MARK) && mark && mark->GetFinalAlpha() > 0.99f;
    }, 120, "the search mark"));
    Shot("search-mark");
    twtest::cDrawnFrame frame = FrameShownNow();
    EXPECT_EQ(twtest::LabelsReadOn(frame, {MENU_SEARCH_MARK}), std::to_string(MENU_SEARCH_MARK) + "/0 look inside\n");
    ASSERT_TRUE(WaitGone(MENU_SEARCH_MARK, 900));
    End();
}

// An item in the inventory's slot, in the scene where the player takes it, drawn at the size the
// game gives it (wider than the room between the scroll buttons, or smaller than the slot), reads its
// name whole on top.
struct SlotIcon {
    int item;
    const char* name;
    int game;   // the scene where it is taken (its icon is that scene's picture)
    int exit;   // the deck's way there
    int scene;  // its menu
};
class SlotIconTest : public HudTextsTest, public ::testing::WithParamInterface<SlotIcon> {};

TEST_P(SlotIconTest, TheItemInTheSlotReadsItsNameWhole) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(GetParam().game));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    const Step there[] = {
        {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = GetParam().exit, .item = GetParam().scene},
    };
    ASSERT_TRUE(Play(there)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    cInventoryObject* item = g_inventoryCatalogue.Find(GetParam().item);
    ASSERT_NE(item, nullptr);
    Player()->AddInventoryItem(item, true);
    g_eventQueue.PostEvent(EV_SLOT_RESET, nullptr, -1);
    g_eventQueue.PostEvent(EV_INVENTORY_REFRESH, nullptr, -1);
    PointAt(700, 590);
    ASSERT_TRUE(Frames(40));
    Shot(std::string("slot-") + GetParam().name);
    twtest::cDrawnFrame frame = FrameShownNow();
    const std::string read = twtest::LabelsReadOn(frame, {MENU_HUD_PANEL});
    EXPECT_TRUE(std::regex_search(read, std::regex("^" + std::to_string(MENU_HUD_PANEL) + "/1[01] " + GetParam().name + "$",
                                                   std::regex::multiline)))
        << read;
    End();
}

const SlotIcon kSlotIcons[] = {
    {43, "cleaver", CHAPTER1_GAME2_INDEX, G1::EXIT_GALLEY, MENU_CHAPTER1_GAME2},
    {1001, "handle", CHAPTER1_GAME4_INDEX, G1::EXIT_CABIN_DOOR, MENU_CHAPTER1_GAME4},
};
INSTANTIATE_TEST_SUITE_P(Chapter1, SlotIconTest, ::testing::ValuesIn(kSlotIcons),
                         [](const ::testing::TestParamInfo<SlotIcon>& info) { return std::string(info.param.name); });

// While the player picks a task row for a hint, the dark backdrop lies over everything but the task
// list, and over none of the list: what the list's rows take clicks in is what stays lit.
TEST_F(HudTextsTest, TheRowChoiceDarkensAllButTheTaskList) {
    ASSERT_TRUE(NewPlayerAtTheDeck()) << LastEvents();
    PointAt(60, 300);
    g_eventQueue.PostEvent(EV_HINT_TASK_ROW, nullptr, -1);
    ASSERT_TRUE(Frames(40));
    Shot("rows");
    // The backdrop's pieces; what the panel draws after them (the choice's own tooltip) stands lit
    // above them by the game's own order.
    const std::set<int> backdrop(std::begin(kChoiceBackdrop), std::end(kChoiceBackdrop));
    cGUIMenu* panel = cGUIManager::Instance()->GetMenu(MENU_HUD_PANEL);
    ASSERT_NE(panel, nullptr);
    int lastPiece = -1;
    for (int c = 0; c < panel->GetComponentCount(); ++c)
        if (backdrop.count(panel->GetComponentAt(c)->GetId())) lastPiece = c;
    // The list: the rectangle that alone takes the mouse during the choice, up to the piece over the
    // play area; a point within one texel of the pieces (five pixels) of its edge is neither side's.
    const GUIRect play = twtest::AreaOf(Find(MENU_HUD_PANEL, kChoiceCover));
    const D3DXVECTOR2 a = WorldToPixel(-0.7698f, 0.1097f), b = WorldToPixel(play.left, -0.3811f);
    constexpr float kEdge = 5.0f;
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::string lit, dark;
    for (int y = 5; y < 600; y += 10)
        for (int x = 5; x < 800; x += 10) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const bool inside = fx > a.x + kEdge && fx < b.x - kEdge && fy > a.y + kEdge && fy < b.y - kEdge;
            const bool outside = fx < a.x - kEdge || fx > b.x + kEdge || fy < a.y - kEdge || fy > b.y + kEdge;
            const twtest::cDrawnFrame::Top top = frame.At(PixelToWorld(fx, fy));
            const bool ofPanel = top.owner && top.owner->GetMenu() == panel;
            if (ofPanel && !DrawnBefore(*panel, top.owner, lastPiece + 1)) continue;
            // Over the play area the one piece is drawn first of the panel: the panel's own
            // pictures there (the scene's name) stand above it.
            if (ofPanel && fx > b.x) continue;
            const bool under = ofPanel && backdrop.count(top.owner->GetId());
            const std::string at = " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (outside && !under)
                lit += at + (top.owner ? " " + std::to_string(top.owner->GetMenu() ? top.owner->GetMenu()->GetId() : 0) + "/" +
                                             std::to_string(top.owner->GetId())
                                       : std::string());
            if (inside && under) dark += at + " " + std::to_string(top.owner->GetId());
        }
    EXPECT_EQ(lit, "") << "lit round the task list";
    EXPECT_EQ(dark, "") << "darkened over the task list";
}

}  // namespace

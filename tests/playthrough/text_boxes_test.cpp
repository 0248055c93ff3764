// The text watch of the play-throughs, on the real program and its fonts: a text that fits its box
// passes, a word wider than the box, a line too many and a text past the screen's edge are listed;
// so are a text over a button of its dialog (but not a caption centred on it) and one under a
// picture of its dialog, and a text written over a label of the picture under it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "game/frontend/cMainMenuBook.h"
#include "playthrough/SampleDataPlayTest.h"
#include "engine/core/screenCoords.h"
#include "support/ClickAreas.h"
#include "support/TextBoxes.h"

using namespace sampleplay;

namespace {

class TextWatchTest : public SampleDataPlayTest {
protected:
    // A shown text of the new-player dialog with a box wider than a word.
    cText* DialogText() const {
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU_NEW_PLAYER);
        for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
            cText* text = dynamic_cast<cText*>(menu->GetComponentAt(i));
            long box[4], measured[4];
            if (text && text->IsVisible() && twtest::MeasureShownText(*text, box, measured) &&
                box[2] - box[0] > 100)
                return text;
        }
        return nullptr;
    }
    // Moves the text so that the rectangle its font fills starts at the pixel.
    static void PlaceFill(cText& text, long left, long top) {
        long box[4], measured[4];
        if (!twtest::MeasureShownText(text, box, measured)) return;
        const D3DXVECTOR2 now = PixelToWorld(static_cast<float>(measured[0]), static_cast<float>(measured[1]));
        const D3DXVECTOR2 wanted = PixelToWorld(static_cast<float>(left), static_cast<float>(top));
        text.SetPosition(text.GetPosition() + wanted - now);
    }
    // The watch's report after the text (and what it may cover) stood still for their frames.
    static std::string Watched(twtest::cTextBoxWatch& watch) {
        for (int i = 0; i < twtest::cTextBoxWatch::kCoverStillFrames; ++i) watch.Look("dialog");
        return watch.Report();
    }
};

TEST_F(TextWatchTest, ListsAWordWiderThanItsBoxALineTooManyAndATextPastTheScreenEdge) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300)) << LastEvents();
    cText* text = DialogText();
    ASSERT_NE(text, nullptr) << "no text in the new-player dialog";
    const std::wstring before = text->GetText();
    const D3DXVECTOR2 at = text->GetPosition();
    long box[4], measured[4];
    ASSERT_TRUE(twtest::MeasureShownText(*text, box, measured));
    // A box lower than a line holds one.
    const int lines = std::max(1, static_cast<int>((box[3] - box[1]) / twtest::LineHeight(*text)));

    {
        twtest::cTextBoxWatch watch;
        text->SetText(L"Fits");
        EXPECT_EQ(Watched(watch), "");
    }
    {
        twtest::cTextBoxWatch watch;
        text->SetText(std::wstring(200, L'W').c_str());
        EXPECT_NE(Watched(watch).find("WWWW"), std::string::npos);
    }
    {
        twtest::cTextBoxWatch watch;
        std::wstring many = L"One";
        for (int i = 0; i <= lines; ++i) many += L"\nOne";
        text->SetText(many.c_str());
        EXPECT_NE(Watched(watch).find("One"), std::string::npos) << lines << " lines fit";
    }
    {
        twtest::cTextBoxWatch watch;
        text->SetText(L"Fits");
        // The box moved so that it starts ten pixels before the screen's right edge.
        const long screen = static_cast<long>(cDirect3D9Graphics::Instance()->GetRenderSize().Width);
        const float pixel = text->GetSize().x / static_cast<float>(box[2] - box[0]);
        text->SetPosition(at + D3DXVECTOR2(pixel * static_cast<float>(screen - 10 - box[0]), 0.0f));
        EXPECT_NE(Watched(watch).find("Fits"), std::string::npos);
    }
    text->SetPosition(at);
    text->SetText(before.c_str());
    ASSERT_TRUE(CloseWindow());
}

// In the options of the main menu: a three-line label whose last line lies over the back button
// (drawn before it) covers it; centred on the button it is the button's caption, but five lines
// about the button's middle, taller than the button with half a line above and below, are none, nor
// three whose middle lies within half a line of it while the last runs over it, nor three about
// the middle of a control lower than half a line;
// laid under the widescreen check box, drawn after it, it is covered.
TEST_F(TextWatchTest, ListsATextOverAButtonOfItsDialogAndOneUnderAPictureOfIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(TypeTheFirstPlayersName(L"Ann"));
    ASSERT_TRUE(EnterTheNameAndOpenTheOptions());
    // The pointer away from the dialog: the area under it is left to the pointer's tooltips.
    PointAt(2, 2);
    ASSERT_TRUE(Frames(1));
    cText* text = iGUIComponent::AsText(Find(MENU_OPTIONS, OPTIONS_SFX_LABEL));
    iGUIComponent* back = Find(MENU_OPTIONS, OPTIONS_BACK);
    iGUIComponent* box = Find(MENU_OPTIONS, OPTIONS_WIDESCREEN_BOX);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(box, nullptr);
    const std::wstring before = text->GetText();
    const D3DXVECTOR2 at = text->GetPosition();
    const long line = twtest::LineHeight(*text);
    const std::string overBack = "covers the click area of " + std::to_string(MENU_OPTIONS) + "/" + std::to_string(OPTIONS_BACK);
    long button[4];
    {
        const GUIRect area = twtest::AreaOf(back);
        const D3DXVECTOR2 a = WorldToPixel(area.left, area.top), b = WorldToPixel(area.right, area.bottom);
        button[0] = std::lround(a.x), button[1] = std::lround(a.y), button[2] = std::lround(b.x), button[3] = std::lround(b.y);
    }
    text->SetText(L"One\nTwo\nThree");
    {
        twtest::cTextBoxWatch watch;
        // The third line over the button's top edge, the others above it.
        PlaceFill(*text, (button[0] + button[2]) / 2 - 20, button[1] - 2 * line - line / 2);
        const std::string report = Watched(watch);
        EXPECT_NE(report.find(overBack), std::string::npos) << report;
    }
    {
        twtest::cTextBoxWatch watch;
        PlaceFill(*text, (button[0] + button[2]) / 2 - 20, (button[1] + button[3]) / 2 - 3 * line / 2);
        EXPECT_EQ(Watched(watch).find(overBack), std::string::npos) << "a caption";
    }
    {
        // Five lines about the button's middle: a paragraph run over the button, not its caption.
        twtest::cTextBoxWatch watch;
        text->SetText(L"One\nTwo\nThree\nFour\nFive");
        PlaceFill(*text, (button[0] + button[2]) / 2 - 20, (button[1] + button[3]) / 2 - 5 * line / 2);
        const std::string report = Watched(watch);
        EXPECT_NE(report.find(overBack), std::string::npos) << report;
    }
    {
        // Three lines whose middle lies half a line above the button: the last runs over it.
        twtest::cTextBoxWatch watch;
        text->SetText(L"One\nTwo\nThree");
        PlaceFill(*text, (button[0] + button[2]) / 2 - 20, button[1] - 2 * line);
        const std::string report = Watched(watch);
        EXPECT_NE(report.find(overBack), std::string::npos) << report;
    }
    {
        // Three lines about the middle of a control far lower than half a line (the button's click
        // cut to a strip of 12 pixels, as a check box's or a slider's): they run over it above and
        // below, no caption of it.
        back->SaveState();
        const long middle = (button[1] + button[3]) / 2;
        const GUIRect area = twtest::AreaOf(back);
        const float perPixel = (area.top - area.bottom) / static_cast<float>(button[3] - button[1]);
        const float centre = PixelToWorld(0.0f, static_cast<float>(middle)).y;
        back->SetHitRect(GUIRect{area.left, centre + 6.0f * perPixel, area.right, centre - 6.0f * perPixel}, false);
        const GUIRect strip = twtest::AreaOf(back);
        ASSERT_NEAR((strip.top - strip.bottom) / perPixel, 12.0f, 1.0f);
        ASSERT_LT(12, line / 2 + twtest::cTextBoxWatch::kCoverSlack);
        twtest::cTextBoxWatch watch;
        PlaceFill(*text, (button[0] + button[2]) / 2 - 20, middle - 3 * line / 2);
        const std::string report = Watched(watch);
        back->RestoreState();
        EXPECT_NE(report.find(overBack), std::string::npos) << report;
    }
    {
        twtest::cTextBoxWatch watch;
        text->SetText(L"Fits");
        const D3DXVECTOR2 centre = WorldToPixel(box->GetCenter().x, box->GetCenter().y);
        PlaceFill(*text, std::lround(centre.x) - 15, std::lround(centre.y) - line / 2);
        const std::string report = Watched(watch);
        EXPECT_NE(report.find("lies under the picture of " + std::to_string(MENU_OPTIONS) + "/" +
                              std::to_string(OPTIONS_WIDESCREEN_BOX)),
                  std::string::npos)
            << report;
    }
    text->SetPosition(at);
    text->SetText(before.c_str());
    ASSERT_TRUE(CloseWindow());
}

// The chapter book of a player who finished every chapter, from the last page back to the first: no
// text of a page is written over a label of the pictures under it (the page's own name, "book0").
TEST_F(TextWatchTest, NoTextOfTheBooksPagesLiesOverALabelOfThePage) {
    ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(true));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER_BOOK); }, 300, "book")) << LastEvents();
    PointAt(700, 20);
    for (int page = cMainMenuBook::LAST_PAGE; page >= cMainMenuBook::FIRST_PAGE; --page) {
        if (page < cMainMenuBook::LAST_PAGE) {
            ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PAGE_BACK)) << LastEvents();
        }
        PointAt(700, 20);
        twtest::cTextBoxWatch watch;
        const std::string where = "page " + std::to_string(page);
        for (int i = 0; i < twtest::cTextBoxWatch::kPictureStillFrames + 60; ++i) {
            ASSERT_TRUE(Frames(1));
            watch.Look(where);
        }
        Shot("book-page" + std::to_string(page));
        const std::string report = watch.Report();
        EXPECT_EQ(report.find("lies over the label"), std::string::npos) << report;
    }
    ASSERT_TRUE(CloseWindow());
}

// The same book: each text of a page that stands on the page stands clear of its edge, whole on its
// fill (the fifth chapter's text, in the smaller font, ran out over the page's left edge).
TEST_F(TextWatchTest, EveryTextOnTheBooksPagesStandsClearOfThePagesEdge) {
    ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(true));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER_BOOK); }, 300, "book")) << LastEvents();
    iGUIComponent* page = Find(MENU_MAIN, MAIN_BOOK_TOP);
    ASSERT_NE(page, nullptr);
    for (int p = cMainMenuBook::LAST_PAGE; p >= cMainMenuBook::FIRST_PAGE; --p) {
        SCOPED_TRACE(p);
        if (p < cMainMenuBook::LAST_PAGE) {
            ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PAGE_BACK)) << LastEvents();
        }
        PointAt(700, 20);
        ASSERT_TRUE(Frames(60));
        Shot("book-edge" + std::to_string(p));
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<int> own = frame.EntriesOf(page);
        ASSERT_FALSE(own.empty());
        const twtest::PixelBox drawn = twtest::EntryOnScreen(frame.Entry(own.front()));
        auto under = [&](long x, long y) {
            return frame.AtOwn(PixelToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), page);
        };
        // The page's edge is what its outermost column on the screen shows.
        const twtest::cDrawnFrame::Top edge = under(std::max(drawn.x, 0), drawn.CentreY());
        ASSERT_NE(edge.texture, nullptr);
        cGUIMenu* book = cGUIManager::Instance()->GetMenu(MENU_CHAPTER_BOOK);
        ASSERT_NE(book, nullptr);
        std::string off;
        for (int c = 0; c < book->GetComponentCount(); ++c) {
            cText* text = dynamic_cast<cText*>(book->GetComponentAt(c));
            long box[4], measured[4];
            if (!text || !text->IsVisible() || !(text->GetFinalAlpha() > twtest::cTextBoxWatch::kOpaque) ||
                !twtest::MeasureShownText(*text, box, measured))
                continue;
            const twtest::cDrawnFrame::Top middle = under((measured[0] + measured[2]) / 2, (measured[1] + measured[3]) / 2);
            if (middle.texture != edge.texture || middle.texel == edge.texel) continue;  // not written on the page
            constexpr long kSpacing = twtest::cTextBoxWatch::kSlack;
            std::string at;
            for (long y = measured[1] + kSpacing; y < measured[3] - kSpacing && at.empty(); y += 3)
                for (long x : {measured[0] + kSpacing, measured[2] - kSpacing})
                    if (const twtest::cDrawnFrame::Top t = under(x, y); at.empty() && (t.texture != edge.texture || t.texel == edge.texel))
                        at = " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (!at.empty()) off += " \"" + platform::WideToUtf8(text->GetText()) + "\" at" + at;
        }
        EXPECT_EQ(off, "") << "texts reaching the edge of the page or past it";
    }
    ASSERT_TRUE(CloseWindow());
}

}  // namespace

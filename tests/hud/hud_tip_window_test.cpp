// The tip window: its layout from a description, opening and closing with the backdrop, paging
// through the help pages, the tutorial pages with their progress bits, the idle tip and the
// click-to-continue marker.
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cText.h"
#include "game/hud/cTaskRequest.h"
#include "game/play/screenLayout.h"
#include "hud/HudTest.h"
#include "support/WindowInput.h"

using namespace hudtest;

namespace {

// Component ids in the tip window menu. Ids 100 to 109 are the sheet, bars, text, title, ornament
// and pictures; 200 to 203 are the page buttons, the checkbox and its label.
constexpr int SHEET = 100, BAR_TOP = 101, BAR_BOTTOM = 102, TEXT = 104, TITLE = 105, ORNAMENT = 106,
              ORNAMENT_ANIMATION = 107, PICTURE_1 = 108, PICTURE_2 = 109, PREVIOUS = 200, NEXT = 201, CHECKBOX = 202,
              LABEL = 203;
// The sound the window plays each time a tip opens, counted by the tests below.
constexpr int TIP_SOUND = 521;

class TipWindow : public HudTest {
protected:
    // 600 s of chapter time is left so tips are not refused. Tutorial page n finds its title
    // "Titlen" in the ui text and its text "Lessonn" in the dialogs text, both under the key
    // "tutorialn". Recorded events and the sound spy are cleared last, so every count in a test
    // starts from the test's own posts.
    void SetUp() override {
        HudTest::SetUp();
        ASSERT_NE(gui->GetMenu(MENU_TIP_WINDOW), nullptr);
        ActivateHudAndLevel();
        twtest::EnsureCartridgeRouting();
        profile->GetCurrentTimeLeft() = 600.0f;
        g_uiText.Add(L"Hint", L"hint");
        g_uiText.Add(L"Tip", L"tip");
        g_uiText.Add(L"Show tips", L"showtut");
        g_dialogsText.Add(L"Idle text", L"tip1");
        for (int page = 0; page <= 5; ++page) {
            g_uiText.Add(Key(L"Title", page).c_str(), Key(L"tutorial", page).c_str());
            g_dialogsText.Add(Key(L"Lesson", page).c_str(), Key(L"tutorial", page).c_str());
        }
        twtest::ClearRecordedEvents();
        spy->Clear();
    }

    // Joins a stem and a number, so Key(L"Title", 3) gives "Title3".
    static std::wstring Key(const wchar_t* stem, int n) { return stem + std::to_wstring(n); }

    iGUIComponent* Tip(int id) { return Component(MENU_TIP_WINDOW, id); }
    iGUIComponent* Backdrop() { return Component(MENU_TIP_BACKDROP, 0); }
    std::wstring TextOf(int id) {
        cText* text = iGUIComponent::AsText(Tip(id));
        return text && text->GetText() ? text->GetText() : L"";
    }
    bool TipShown() const { return gui->IsMenuShown(MENU_TIP_WINDOW); }

    void Post(int id, void* data = nullptr, int value = -1) { g_eventQueue.PostEvent(id, data, value); }
    // A plain tip with a text of its own, centred where asked.
    static cTipInfo PlainTip(const wchar_t* text) {
        cTipInfo tip;
        tip.text = text;
        tip.atCursor = false;
        return tip;
    }
    // Presses the close button and lets the window shrink away.
    void CloseTip() {
        Post(EV_TIP_CLOSE);
        Frames(40);
    }
    int Plays(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
};

// The pointer's pixel 200,150 is written back into the caller's record. Once the pop-in settles,
// the sheet's centre sits on that pixel.
TEST_F(TipWindow, AtCursorCentresOnThePointerAndRewritesTheCallersPosition) {
    twtest::PlacePointer(200, 150);
    cTipInfo tip = PlainTip(L"Here");
    tip.atCursor = true;
    Post(EV_SHOW_TIP, &tip);

    EXPECT_EQ(tip.x, 200);
    EXPECT_EQ(tip.y, 150);
    ASSERT_TRUE(TipShown());
    Frames(40);  // the pop-in settles
    const D3DXVECTOR2 centre = ScreenPointFromPixel(200, 150);
    EXPECT_NEAR(Tip(SHEET)->GetCenter().x, centre.x, 1e-4f);
    EXPECT_NEAR(Tip(SHEET)->GetCenter().y, centre.y, 1e-4f);
}

// With a null record, the text is "ERR" and the title comes from ui text "hint". The sheet is 185
// pixels high, and each bar's centre is 185 / 2 = 92 pixels from the sheet's centre.
TEST_F(TipWindow, NullTipShowsErrAtHeight185WithBarsHalfOf92Pixels) {
    Post(EV_SHOW_TIP, nullptr);

    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TextOf(TEXT), L"ERR");
    EXPECT_EQ(TextOf(TITLE), L"Hint");  // no title: the ui text "hint"
    Frames(40);
    const float height = PixelsToWorldSize(0, 185).y;
    const float half = PixelsToWorldSize(0, 92).y;
    EXPECT_NEAR(Tip(SHEET)->GetSize().y, height, 1e-4f);
    const float centreY = Tip(SHEET)->GetCenter().y;
    EXPECT_NEAR(Tip(BAR_TOP)->GetCenter().y - centreY, half, 1e-4f);
    EXPECT_NEAR(centreY - Tip(BAR_BOTTOM)->GetCenter().y, half, 1e-4f);
}

// The clock is resumed first so that the pause the tip causes can be seen. The record's own sound
// id is played, and the backdrop menu is shown under the window, which is top.
TEST_F(TipWindow, ShownTipPausesTheClockAndPlaysItsSound) {
    g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    ASSERT_FALSE(g_levelClockPaused);
    cTipInfo tip = PlainTip(L"Text");
    tip.soundId = 777;
    Post(EV_SHOW_TIP, &tip);

    EXPECT_TRUE(g_levelClockPaused);
    EXPECT_EQ(Plays(777), 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_TIP_BACKDROP));
    EXPECT_EQ(gui->GetTopMenu()->GetId(), MENU_TIP_WINDOW);
}

// Cases: 0 and -1 s left are refused with no window, backdrop or sound, while 0.01 s opens
// normally. Both menus are hidden each round so every case starts closed.
TEST_F(TipWindow, RefusedWhileTheChapterTimeIsOver) {
    struct Case {
        float timeLeft;
        bool shown;
    };
    for (const Case& c : {Case{0.0f, false}, Case{-1.0f, false}, Case{0.01f, true}}) {
        SCOPED_TRACE(c.timeLeft);
        gui->HideMenu(MENU_TIP_WINDOW);
        gui->HideMenu(MENU_TIP_BACKDROP);
        spy->Clear();
        profile->GetCurrentTimeLeft() = c.timeLeft;
        cTipInfo tip = PlainTip(L"Late");
        Post(EV_SHOW_TIP, &tip);
        EXPECT_EQ(TipShown(), c.shown);
        EXPECT_EQ(gui->IsMenuShown(MENU_TIP_BACKDROP), c.shown);
        EXPECT_EQ(Plays(TIP_SOUND), c.shown ? 1 : 0);
    }
}

// A tip with no text logs one error and shows nothing, not even the backdrop, and plays no sound.
TEST_F(TipWindow, TipWithoutTextLogsAndShowsNothing) {
    cTipInfo tip = PlainTip(nullptr);
    Post(EV_SHOW_TIP, &tip);

    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(gui->IsMenuShown(MENU_TIP_BACKDROP));
    EXPECT_EQ(Errors("cUICartridge", 2794), 1);
    EXPECT_EQ(Plays(TIP_SOUND), 0);
}

// While a tip is open, the second record's backdrop alpha of 0.2 is ignored and 0.85 stays. The
// opening sound is stopped and played again for each tip, making two of each.
TEST_F(TipWindow, SecondTipLaysOutAnewWithoutFadingTheBackdropAgain) {
    cTipInfo first = PlainTip(L"First");
    Post(EV_SHOW_TIP, &first);
    Frames(40);
    ASSERT_NEAR(Backdrop()->GetAlpha(), 0.85f, 1e-4f);

    cTipInfo second = PlainTip(L"Second");
    second.backdropAlpha = 0.2f;
    Post(EV_SHOW_TIP, &second);
    Frames(5);

    EXPECT_NEAR(Backdrop()->GetAlpha(), 0.85f, 1e-4f);
    EXPECT_EQ(TextOf(TEXT), L"Second");
    EXPECT_EQ(Plays(TIP_SOUND), 2);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SFX, TIP_SOUND), 2);
}

// Tip at 480,300 with height 300: the top edge is at 300 - 150 = 150 and the ornament's corner x
// is 480 - 140 = 340. Layout 0 hides the ornament and puts the text corner at 352,166. Layout 1
// puts the ornament 4 pixels below the top edge and moves the text 110 pixels right. Layout 2 puts
// it 110 above the top edge and leaves the text in place. The animation sits 50,-38 pixels from
// the ornament's corner.
TEST_F(TipWindow, OrnamentLayoutsPlaceTheOrnamentAndTheText) {
    struct Case {
        int layout;
        int ornamentDy;     // pixels from the window's top edge to the ornament's corner
        float alpha;        // of the ornament and its animation
        int textShift;      // pixels
    };
    for (const Case& c : {Case{0, 0, 0.0f, 0}, Case{1, 4, 1.0f, 110}, Case{2, -110, 1.0f, 0}}) {
        SCOPED_TRACE(c.layout);
        cTipInfo tip = PlainTip(L"Ornament");
        tip.x = 480;
        tip.y = 300;
        tip.height = 300;
        tip.ornamentLayout = c.layout;
        Post(EV_SHOW_TIP, &tip);
        Frames(40);
        EXPECT_NEAR(Tip(ORNAMENT)->GetFinalAlpha(), c.alpha, 1e-4f);
        EXPECT_NEAR(Tip(ORNAMENT_ANIMATION)->GetFinalAlpha(), c.alpha, 1e-4f);
        if (c.alpha > 0.0f) {
            const D3DXVECTOR2 corner = ScreenPointFromPixel(340, 150 + c.ornamentDy);
            EXPECT_NEAR(Tip(ORNAMENT)->GetPosition().x, corner.x, 1e-4f);
            EXPECT_NEAR(Tip(ORNAMENT)->GetPosition().y, corner.y, 1e-4f);
            const D3DXVECTOR2 frames = corner + PixelsToWorldSize(50, -38);
            EXPECT_NEAR(Tip(ORNAMENT_ANIMATION)->GetPosition().x, frames.x, 1e-4f);
            EXPECT_NEAR(Tip(ORNAMENT_ANIMATION)->GetPosition().y, frames.y, 1e-4f);
        }
        const D3DXVECTOR2 text = ScreenPointFromCornerPixel(352 + c.textShift, 166);
        EXPECT_NEAR(Tip(TEXT)->GetPosition().x, text.x, 1e-4f);
        EXPECT_NEAR(Tip(TEXT)->GetPosition().y, text.y, 1e-4f);
        CloseTip();
    }
}

// Layout 2, chapter by chapter: the ornament is moved by 0, 3, 4, 3, 0 and 4 pixels for chapters 0
// to 5. Chapter 6 has no entry; it logs one error and is not moved. Time left is reset each round
// because closing does not touch it.
TEST_F(TipWindow, OrnamentIsNudgedByChapter) {
    struct Case {
        int chapter;
        int nudge;      // pixels up
        int errors;     // line 2910
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 3, 0}, Case{2, 4, 0}, Case{3, 3, 0}, Case{4, 0, 0}, Case{5, 4, 0},
                          Case{6, 0, 1}}) {
        SCOPED_TRACE(c.chapter);
        profile->currentChapter = c.chapter;
        profile->GetCurrentTimeLeft() = 600.0f;
        const int errorsBefore = Errors("cUICartridge", 2910);
        cTipInfo tip = PlainTip(L"Nudge");
        tip.ornamentLayout = 2;
        Post(EV_SHOW_TIP, &tip);
        Frames(40);
        const D3DXVECTOR2 corner = ScreenPointFromPixel(tip.x - 140, tip.y - tip.height / 2 - 110);
        EXPECT_NEAR(Tip(ORNAMENT)->GetPosition().y - corner.y, PixelsToWorldSize(0, c.nudge).y, 1e-4f);
        EXPECT_EQ(Errors("cUICartridge", 2910) - errorsBefore, c.errors);
        CloseTip();
    }
}

TEST_F(TipWindow, PicturesStandOnTheSheetsFootAndFollowTheirOffsets) {
    cTipInfo tip = PlainTip(L"Pictures");
    tip.picture1 = &g_nullTexture;  // the placeholder: 0.1 x 0.1
    tip.picture1Scale = 2.0f;
    tip.picture1Offset = {10, 20};
    Post(EV_SHOW_TIP, &tip);
    Frames(40);

    const float sheetBottom = Tip(SHEET)->GetCenter().y - PixelsToWorldSize(0, tip.height / 2).y;
    const D3DXVECTOR2 offset = PixelsToWorldSize(10, 20);
    iGUIComponent* picture = Tip(PICTURE_1);
    EXPECT_TRUE(picture->IsVisible());
    EXPECT_NEAR(picture->GetSize().x, 0.2f, 1e-4f);
    EXPECT_NEAR(picture->GetSize().y, 0.2f, 1e-4f);
    EXPECT_NEAR(picture->GetCenter().x, Tip(SHEET)->GetCenter().x + offset.x, 1e-4f);
    EXPECT_NEAR(picture->GetCenter().y - 0.1f, sheetBottom + 0.075f + offset.y, 1e-4f);
    EXPECT_FALSE(Tip(PICTURE_2)->IsVisible());
}

// The checkbox centre is the sheet's centre x + 0.045 + 0.1 and the sheet's bottom + 0.16 + 0.02.
// The label's corner is at x - 128 + 10 and 95 pixels above the sheet's bottom. A following tip
// with no checkbox event hides and disables the box and hides the label.
TEST_F(TipWindow, CheckBoxAndLabelFollowTheDescription) {
    cTipInfo tip = PlainTip(L"Check");
    tip.checkboxEvent = 909300;
    tip.checkboxOn = false;
    tip.checkboxOffset = {0.1f, 0.02f};
    tip.label = L"Label";
    tip.labelOffset = {10, 0};
    Post(EV_SHOW_TIP, &tip);
    Frames(40);

    iGUIComponent* checkbox = Tip(CHECKBOX);
    EXPECT_TRUE(checkbox->IsVisible());
    EXPECT_TRUE(checkbox->IsEnabled());
    EXPECT_FALSE(iGUIComponent::AsCheckbox(checkbox)->IsOn());
    EXPECT_EQ(checkbox->GetEventId(iGUIComponent::EVENT_CLICK), 909300);
    const D3DXVECTOR2 centre = Tip(SHEET)->GetCenter();
    const float sheetBottom = centre.y - PixelsToWorldSize(0, tip.height / 2).y;
    EXPECT_NEAR(checkbox->GetCenter().x, centre.x + 0.045f + 0.1f, 1e-4f);
    EXPECT_NEAR(checkbox->GetCenter().y, sheetBottom + 0.16f + 0.02f, 1e-4f);
    EXPECT_TRUE(Tip(LABEL)->IsVisible());
    EXPECT_EQ(TextOf(LABEL), L"Label");
    const D3DXVECTOR2 label = ScreenPointFromCornerPixel(tip.x - 128 + 10, tip.y + tip.height / 2 - 95);
    EXPECT_NEAR(Tip(LABEL)->GetPosition().x, label.x, 1e-4f);
    EXPECT_NEAR(Tip(LABEL)->GetPosition().y, label.y, 1e-4f);

    cTipInfo plain = PlainTip(L"No box");
    Post(EV_SHOW_TIP, &plain);
    EXPECT_FALSE(checkbox->IsVisible());
    EXPECT_FALSE(checkbox->IsEnabled());
    EXPECT_FALSE(Tip(LABEL)->IsVisible());
}

// A page with only a next link still shows the previous button, but disabled and at half alpha.
// The next button is enabled, fully shown and clickable.
TEST_F(TipWindow, FirstHelpPageHasAHalfAlphaDisabledPreviousButtonAndAnEnabledNext) {
    g_tipInfos[0] = PlainTip(L"Page one");
    g_tipInfos[0].pageButtons = true;
    g_tipInfos[0].nextPage = &g_tipInfos[5];
    Post(EV_SHOW_TIP, &g_tipInfos[0]);

    iGUIComponent* previous = Tip(PREVIOUS);
    iGUIComponent* next = Tip(NEXT);
    EXPECT_TRUE(previous->IsVisible());
    EXPECT_FALSE(previous->IsEnabled());
    EXPECT_NEAR(previous->GetFinalAlpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(next->IsVisible());
    EXPECT_TRUE(next->IsEnabled());
    EXPECT_TRUE(next->HasHitRect());
    EXPECT_NEAR(next->GetFinalAlpha(), 1.0f, 1e-4f);
}

// Each page button plays the button sound and posts the linked record as a new tip. That gives
// three shows in all: the first page, then two turns.
TEST_F(TipWindow, NextPageButtonShowsTheLinkedHelpPage) {
    g_tipInfos[0] = PlainTip(L"Page one");
    g_tipInfos[0].pageButtons = true;
    g_tipInfos[0].nextPage = &g_tipInfos[5];
    g_tipInfos[5] = PlainTip(L"Page two");
    g_tipInfos[5].pageButtons = true;
    g_tipInfos[5].previousPage = &g_tipInfos[0];
    Post(EV_SHOW_TIP, &g_tipInfos[0]);
    Frames(40);

    Post(EV_TIP_NEXT_PAGE);
    EXPECT_EQ(Plays(SOUND_TIP_BUTTON), 1);
    Frames(40);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TextOf(TEXT), L"Page two");

    Post(EV_TIP_PREVIOUS_PAGE);
    Frames(40);
    EXPECT_EQ(TextOf(TEXT), L"Page one");
    EXPECT_EQ(Count(EV_SHOW_TIP), 3);
}

// The record lives only in the block, so it is gone by the time the buttons are pressed. Each
// button then closes the window and logs one error instead of posting a tip.
TEST_F(TipWindow, PageButtonAfterAPostersOwnRecordReportsInsteadOfReadingIt) {
    {
        cTipInfo posted = PlainTip(L"Level's own page");
        posted.pageButtons = true;
        posted.nextPage = &g_tipInfos[1];
        posted.previousPage = &g_tipInfos[1];
        Post(EV_SHOW_TIP, &posted);
    }
    Frames(40);
    ASSERT_TRUE(Tip(NEXT)->IsEnabled());

    struct Case {
        int button;
        int line;
    };
    for (const Case& c : {Case{EV_TIP_NEXT_PAGE, 3564}, Case{EV_TIP_PREVIOUS_PAGE, 3586}}) {
        twtest::ClearRecordedEvents();
        Post(c.button);
        Frames(40);
        EXPECT_FALSE(TipShown());
        EXPECT_EQ(Errors("cUICartridge", c.line), 1);
        EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    }
}

// A page button with no link closes the window and logs an error. The show count stays at the
// first tip.
TEST_F(TipWindow, HelpPageWithoutALinkReportsAndStaysClosed) {
    g_tipInfos[4] = PlainTip(L"Last page");
    g_tipInfos[4].pageButtons = true;
    Post(EV_SHOW_TIP, &g_tipInfos[4]);
    Frames(40);

    Post(EV_TIP_NEXT_PAGE);
    Frames(40);
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(Errors("cUICartridge", 3569), 1);
    EXPECT_EQ(Count(EV_SHOW_TIP), 1);
}

// Closing resumes the clock, posts EV_TIP_CLOSED and delivers the record's own close event to the
// level once.
TEST_F(TipWindow, ClosingResumesTheClockAndPostsTheCloseEvent) {
    cTipInfo tip = PlainTip(L"Bye");
    tip.closeEvent = 909202;
    Post(EV_SHOW_TIP, &tip);
    Frames(5);
    ASSERT_TRUE(g_levelClockPaused);

    CloseTip();
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(g_levelClockPaused);
    EXPECT_EQ(Count(EV_TIP_CLOSED), 1);
    EXPECT_EQ(level->Received(909202), 1);
}

TEST_F(TipWindow, BackdropOnCloseFadesOutGoesBlackOrStays) {
    struct Case {
        int backdropOnClose;
        bool toFront;        // the backdrop is brought above the closing window
        float alphaAtEnd;    // just before the fade ends
        bool hiddenAfter;
    };
    for (const Case& c : {Case{-1, false, 0.0f, true}, Case{0, false, 0.0f, true}, Case{1, true, 1.0f, true},
                          Case{2, false, 0.85f, false}}) {
        SCOPED_TRACE(c.backdropOnClose);
        cTipInfo tip = PlainTip(L"Backdrop");
        tip.backdropOnClose = c.backdropOnClose;
        Post(EV_SHOW_TIP, &tip);
        Frames(40);
        twtest::ClearRecordedEvents();

        Post(EV_TIP_CLOSE);
        EXPECT_EQ(gui->GetTopMenu()->GetId() == MENU_TIP_BACKDROP, c.toFront);
        Frames(29);
        EXPECT_NEAR(Backdrop()->GetAlpha(), c.alphaAtEnd, 0.05f);
        Frames(20);
        EXPECT_EQ(gui->IsMenuShown(MENU_TIP_BACKDROP), !c.hiddenAfter);
        EXPECT_EQ(Count(EV_TIP_BACKDROP_FADED), c.hiddenAfter ? 1 : 0);
        gui->HideMenu(MENU_TIP_BACKDROP);
    }
}

// Tutorial pages.

TEST_F(TipWindow, TutorialPagesTakeTheirTextsAndTitles) {
    // Pages 0 to 3 show the checkbox with the label "Show tips", which is ui text "showtut"; pages
    // 4 and 5 show neither. Page 5 reuses "Title4". Every page plays SOUND_HELP_PAGE once.
    struct Case {
        int event;
        const wchar_t* text;
        const wchar_t* title;
        bool checkbox;
    };
    const Case cases[] = {
        {EV_TUTORIAL_PAGE_0, L"Lesson0", L"Title0", true}, {EV_TUTORIAL_PAGE_1, L"Lesson1", L"Title1", true},
        {EV_TUTORIAL_PAGE_2, L"Lesson2", L"Title2", true}, {EV_TUTORIAL_PAGE_3, L"Lesson3", L"Title3", true},
        {EV_TUTORIAL_PAGE_4, L"Lesson4", L"Title4", false},
        {EV_TUTORIAL_PAGE_5, L"Lesson5", L"Title4", false},  // page 5 shares page 4's title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        spy->Clear();
        Post(c.event, nullptr, 0);
        ASSERT_TRUE(TipShown());
        EXPECT_EQ(TextOf(TEXT), c.text);
        EXPECT_EQ(TextOf(TITLE), c.title);
        EXPECT_EQ(Tip(CHECKBOX)->IsVisible(), c.checkbox);
        EXPECT_EQ(Tip(LABEL)->IsVisible(), c.checkbox);
        if (c.checkbox) {
            EXPECT_EQ(TextOf(LABEL), L"Show tips");
        }
        EXPECT_EQ(Plays(SOUND_HELP_PAGE), 1);
        CloseTip();
    }
}

TEST_F(TipWindow, ClosingATutorialPageRecordsItsBitAndTellsTheLevelWhileTutorialsAreOn) {
    struct Case {
        int page;
        int bit;
        int followUp;  // -1 none
    };
    // Bits by page are 0x02, 0x04, 0x08, 0x10 and 0x20, with pages 4 and 5 sharing 0x20. The bit
    // is set on close. Only pages 0 and 2 send a follow-up event, and it reaches the level.
    const Case cases[] = {
        {EV_TUTORIAL_PAGE_0, 0x02, EV_TUTORIAL_DONE_A}, {EV_TUTORIAL_PAGE_1, 0x04, -1},
        {EV_TUTORIAL_PAGE_2, 0x08, EV_TUTORIAL_DONE_B}, {EV_TUTORIAL_PAGE_3, 0x10, -1},
        {EV_TUTORIAL_PAGE_4, 0x20, -1},                 {EV_TUTORIAL_PAGE_5, 0x20, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        profile->tutbits = 0;
        twtest::ClearRecordedEvents();
        Post(c.page, nullptr, 0);
        CloseTip();
        EXPECT_EQ(profile->tutbits, c.bit);
        Frames(60);  // the follow-up comes 0.5 s after the close
        if (c.followUp > 0) {
            EXPECT_EQ(level->Received(c.followUp), 1);
        }
        level->received.clear();
        EXPECT_EQ(Count(EV_TUTORIAL_DONE_A) + Count(EV_TUTORIAL_DONE_B), c.followUp > 0 ? 1 : 0);
    }
}

// OnClick returns the event the menu would post. Posting it plays the button sound and sets
// TUTORIALS_OFF. Closing still records the page's bit, but neither follow-up is sent.
TEST_F(TipWindow, CheckBoxOffSwitchesTutorialsOffAndSilencesTheFollowUps) {
    for (int page : {EV_TUTORIAL_PAGE_0, EV_TUTORIAL_PAGE_2}) {
        SCOPED_TRACE(page);
        profile->tutbits = 0;
        twtest::ClearRecordedEvents();
        Post(page, nullptr, 0);
        cCheckbox* box = iGUIComponent::AsCheckbox(Tip(CHECKBOX));
        ASSERT_TRUE(box->IsOn());
        Post(box->OnClick(0.0f, 0.0f));  // what the menu posts for a click
        EXPECT_EQ(Plays(SOUND_TIP_BUTTON), 1);
        spy->Clear();
        EXPECT_EQ(profile->tutbits & cHudTipWindow::TUTORIALS_OFF, cHudTipWindow::TUTORIALS_OFF);

        CloseTip();
        Frames(60);
        EXPECT_NE(profile->tutbits & ~cHudTipWindow::TUTORIALS_OFF, 0);
        EXPECT_EQ(Count(EV_TUTORIAL_DONE_A), 0);
        EXPECT_EQ(Count(EV_TUTORIAL_DONE_B), 0);
    }
}

// The box is forced off so that the click turns it on. That clears only TUTORIALS_OFF and keeps
// 0x04, since the page is never closed here.
TEST_F(TipWindow, CheckBoxBackOnClearsTheOffBit) {
    profile->tutbits = cHudTipWindow::TUTORIALS_OFF | 0x04;
    Post(EV_TUTORIAL_PAGE_1, nullptr, 0);
    cCheckbox* box = iGUIComponent::AsCheckbox(Tip(CHECKBOX));
    box->SetOn(false);
    Post(box->OnClick(0.0f, 0.0f));
    EXPECT_EQ(profile->tutbits, 0x04);
}

// While the help tip is open, the tutorial page is posted again on every update with the same data
// and value. After the help closes, the page opens, and every re-post carried the original
// pointer.
TEST_F(TipWindow, TutorialPageWaitsWhileTheHelpIsOpen) {
    g_tipInfos[0] = PlainTip(L"Help");
    Post(EV_SHOW_TIP, &g_tipInfos[0]);
    int marker = 42;
    Post(EV_TUTORIAL_PAGE_3, &marker, 7);
    Frames(20);
    EXPECT_EQ(TextOf(TEXT), L"Help");
    EXPECT_GE(twtest::RecordedCountWithParam(EV_TUTORIAL_PAGE_3, 7), 10);  // posted again every update

    CloseTip();
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TextOf(TEXT), L"Lesson3");
    for (const twtest::RecordedEvent& e : twtest::g_recorded) {
        if (e.id == EV_TUTORIAL_PAGE_3) {
            EXPECT_EQ(e.data, &marker);
        }
    }
}

// Idle tip and click marker.

TEST_F(TipWindow, IdleTipSetsTheHintsTutorialFlagAndShowsTheSuggestion) {
    // The idle tip sets hintsTutorial, then shows dialogs text "tip1" under the title "Tip" on a
    // sheet 125 pixels high.
    profile->hintsTutorial = false;
    Post(EV_SHOW_IDLE_TIP);

    EXPECT_TRUE(profile->hintsTutorial);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TextOf(TEXT), L"Idle text");
    EXPECT_EQ(TextOf(TITLE), L"Tip");
    Frames(40);
    EXPECT_NEAR(Tip(SHEET)->GetSize().y, PixelsToWorldSize(0, 125).y, 1e-4f);
}

// Continue plays the button sound. Once the marker has faded it posts EV_CLICK_MARKER_HIDDEN and
// the menu is hidden.
TEST_F(TipWindow, ClickMarkerClickPlaysTheButtonSoundAndHidesItOnceFaded) {
    Post(EV_SHOW_CLICK_MARKER);
    ASSERT_TRUE(gui->IsMenuShown(MENU_CLICK_MARKER));
    Frames(30);

    Post(EV_CLICK_MARKER_CONTINUE);
    EXPECT_EQ(Plays(SOUND_TIP_BUTTON), 1);
    Frames(50);
    EXPECT_EQ(Count(EV_CLICK_MARKER_HIDDEN), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_CLICK_MARKER));
}

// The task panel's request record.

TEST(TaskRequest, ResetKeepsTheTextAndRestoresEveryOtherField) {
    // Every field is set away from its default before Reset. Reset then brings back alpha 1, fonts
    // -1, text sizes (0.2, 0.35) and the fixed text and counter positions, and leaves the text
    // untouched.
    cTaskRequest r;
    r.SetText(L"Find the anchor");
    r.show = r.crossFade = r.keepText = true;
    r.fadeTime = r.rowDelayStep = r.rowDelayBase = 3.0f;
    r.alpha = 0.5f;
    r.textFont = r.partnerTextFont = 105153;
    r.textSize = r.partnerTextSize = r.textPosition = r.partnerTextPosition = D3DXVECTOR2(9.0f, 9.0f);
    r.counterOffset = r.counterPosition = r.partnerCounterPosition = D3DXVECTOR2(9.0f, 9.0f);
    r.Reset();

    EXPECT_STREQ(r.text, L"Find the anchor");
    EXPECT_FALSE(r.show || r.crossFade || r.keepText);
    EXPECT_EQ(r.objectManager, nullptr);
    EXPECT_EQ(r.fadeTime, 0.0f);
    EXPECT_EQ(r.rowDelayStep, 0.0f);
    EXPECT_EQ(r.rowDelayBase, 0.0f);
    EXPECT_EQ(r.alpha, 1.0f);
    EXPECT_EQ(r.textFont, -1);
    EXPECT_EQ(r.partnerTextFont, -1);
    for (const D3DXVECTOR2* size : {&r.textSize, &r.partnerTextSize}) EXPECT_EQ(*size, D3DXVECTOR2(0.2f, 0.35f));
    for (const D3DXVECTOR2* at : {&r.textPosition, &r.partnerTextPosition})
        EXPECT_EQ(*at, D3DXVECTOR2(-0.731f, 0.071f));
    for (const D3DXVECTOR2* at : {&r.counterPosition, &r.partnerCounterPosition})
        EXPECT_EQ(*at, D3DXVECTOR2(-0.731f, -0.14f));
    EXPECT_EQ(r.counterOffset, D3DXVECTOR2(0.0f, 0.0f));
}

// SetText copies at most TEXT_CAPACITY - 1 characters, leaving room for the terminator. Null gives
// an empty text.
TEST(TaskRequest, SetTextCutsToTheCapacityAndNullEmpties) {
    cTaskRequest r;
    const std::wstring longText(cTaskRequest::TEXT_CAPACITY + 40, L'x');
    r.SetText(longText.c_str());
    EXPECT_EQ(std::wstring(r.text), longText.substr(0, cTaskRequest::TEXT_CAPACITY - 1));
    r.SetText(nullptr);
    EXPECT_STREQ(r.text, L"");
}

}  // namespace

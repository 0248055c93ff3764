// The chapter book: its rule, the page buttons and turns, the play and ending buttons and the time text.
#include <cwchar>
#include <string>
#include <vector>

#include "MainMenuBookTest.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cFont.h"
#include "engine/sound/cSoundEngine.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace mainmenutest;

namespace {

// The sound id a page turn plays; PageSounds counts the spy's CALL_PLAY_SFX calls made with it.
constexpr int SOUND_PAGE = 505;
// Posted as the hide's finishing event. Since nothing handles it, Count sees exactly the number of
// times it was posted.
constexpr int EV_TEST_BOOK_GONE = 990001;  // no one handles it

class MainMenuBook : public MainMenuBookTest {
protected:
    void SetUp() override {
        MainMenuBookTest::SetUp();
        wchar_t key[16];
        // Each page's ui text "ch1" to "ch6" gets its own key as its text, so the heading reads
        // back as the key of the page shown. Page 3, for example, reads "ch3".
        for (int page = 1; page <= 6; ++page) {
            std::swprintf(key, 16, L"ch%i", page);
            g_uiText.Add(key, key);
        }
    }

    int PageSounds() const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_PAGE); }

    // The error reports the log holds from any module but the sound engine (the tests load no sounds).
    int ErrorsButSound() const {
        // rfind with position 0 is a starts-with test. The bool adds 1 for each line that starts
        // with "--->Error" and does not mention cSoundEngine.
        int n = 0;
        for (const std::string& line : LogLines())
            n += line.rfind("--->Error", 0) == 0 && line.find("cSoundEngine") == std::string::npos;
        return n;
    }
};

}  // namespace

// Opening the book sets the progress to one past the last finished chapter, but never lowers it
// and never goes past 6 by itself. Finished {0, 1} gives progress 3, page 3 and currentChapter 2.
// A progress of 4 with only chapter 0 finished stays 4. A stored 7 is kept but shows page 6.
TEST_F(MainMenuBook, OpensAtTheChapterAfterTheLastFinishedOne) {
    struct Case {
        const char* name;
        std::vector<int> finished;
        int progressBefore;
        int progress;
        int page;
    };
    const Case cases[] = {
        {"none finished", {}, 1, 1, 1},
        {"chapters 1 and 2", {0, 1}, 1, 3, 3},
        {"only chapter 3", {2}, 1, 4, 4},
        {"all six: never a seventh", {0, 1, 2, 3, 4, 5}, 1, 6, 6},
        {"progress never goes down", {0}, 4, 4, 4},
        {"a seventh chapter from a file shows the last page", {}, 7, 7, 6},
    };
    Activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every chapter is reset first so the finished chapters of one case do not carry into the
        // next.
        for (int chapter = 0; chapter < CHAPTER_COUNT; ++chapter) profile->ResetChapter(chapter);
        for (int chapter : c.finished) FinishChapter(chapter);
        profile->chapterProgress = c.progressBefore;
        menu->ShowChapterBook(0.0f, 0);
        EXPECT_EQ(profile->chapterProgress, c.progress);
        EXPECT_EQ(menu->State().bookPage, c.page);
        EXPECT_EQ(profile->currentChapter, c.page - 1);
        EXPECT_EQ(BookText(BOOK_HEADING), L"ch" + std::to_wstring(c.page));
        EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER_BOOK));
        EXPECT_TRUE(gui->IsPassThrough(MENU_CHAPTER_BOOK));
    }
    // No case may raise the cMainMenuCartridge 4156 report. The last test shows that a page beyond
    // the progress does raise it.
    EXPECT_EQ(Errors("cMainMenuCartridge", 4156), 0);
}

TEST_F(MainMenuBook, NextIsGreyedOnTheProgressPageAndBackOnTheFirst) {
    FinishChapter(0);
    FinishChapter(1);
    OpenMenu();
    ASSERT_EQ(menu->State().bookPage, 3);
    EXPECT_FALSE(Book(BOOK_PAGE_NEXT)->IsEnabled());
    // 0.75 is the greyed alpha of the page buttons, against 1.0 when they are enabled.
    EXPECT_FLOAT_EQ(Book(BOOK_PAGE_NEXT)->GetFinalAlpha(), 0.75f);
    EXPECT_TRUE(Book(BOOK_PAGE_BACK)->IsEnabled());

    ShowPage(1);
    EXPECT_FALSE(Book(BOOK_PAGE_BACK)->IsEnabled());
    EXPECT_FLOAT_EQ(Book(BOOK_PAGE_BACK)->GetFinalAlpha(), 0.75f);
    EXPECT_TRUE(Book(BOOK_PAGE_NEXT)->IsEnabled());
    EXPECT_FLOAT_EQ(Book(BOOK_PAGE_NEXT)->GetFinalAlpha(), 1.0f);
}

// The shipyard's last boat, or a file, may give a progress of 7, beyond the book's six pages: the last
// page shows, and its next button is greyed as on any progress page, since no page follows.
TEST_F(MainMenuBook, AProgressBeyondTheBookFromAFileGreysNextOnTheLastPage) {
    // The progress of 7 is saved, the database cleared and reloaded, and the profile selected
    // again, so the menu works from the value read back from the file, not the one set in memory.
    profile->chapterProgress = 7;
    ASSERT_TRUE(g_playerProfileDB.SaveCurrent());
    g_playerProfileDB.Clear();
    g_playerProfileDB.LoadAll();
    g_playerProfileDB.SelectProfile(L"Tester", false);
    profile = g_playerProfileDB.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->chapterProgress, 7) << "read from the file";

    OpenMenu();
    ASSERT_EQ(menu->State().bookPage, 6);
    EXPECT_EQ(BookText(BOOK_HEADING), L"ch6");
    EXPECT_FALSE(Book(BOOK_PAGE_NEXT)->IsEnabled());
    EXPECT_FLOAT_EQ(Book(BOOK_PAGE_NEXT)->GetFinalAlpha(), 0.75f);
    // Next on that last page neither turns the page nor plays the page sound. The 70 frames are
    // the wait the other tests give a full turn.
    menu->OnEvent(EV_BOOK_PAGE_NEXT, nullptr, -1);
    Frames(70);
    EXPECT_EQ(menu->State().bookPage, 6);
    EXPECT_EQ(PageSounds(), 0);

    // The pages before it still lead on.
    ShowPage(5);
    EXPECT_TRUE(Book(BOOK_PAGE_NEXT)->IsEnabled());
    EXPECT_EQ(Errors("cMainMenuCartridge", 4156), 0);
}

TEST_F(MainMenuBook, PageButtonsTurnWithinTheOpenChapters) {
    struct Case {
        const char* name;
        int page;
        int event;
        int pageAfter;
    };
    // Turns stop at both ends. Next on the progress page (3, after two finished chapters) and Back
    // on page 1 leave the page as it was and play no sound.
    const Case cases[] = {
        {"next", 1, EV_BOOK_PAGE_NEXT, 2},
        {"next on the progress page", 3, EV_BOOK_PAGE_NEXT, 3},
        {"back", 3, EV_BOOK_PAGE_BACK, 2},
        {"back on page 1", 1, EV_BOOK_PAGE_BACK, 1},
    };
    FinishChapter(0);
    FinishChapter(1);
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(c.page);
        const int sounds = PageSounds();
        menu->OnEvent(c.event, nullptr, -1);
        Frames(70);
        EXPECT_EQ(menu->State().bookPage, c.pageAfter);
        // One page sound only when the page really changed, none when the turn was refused.
        EXPECT_EQ(PageSounds() - sounds, c.pageAfter != c.page ? 1 : 0);
        EXPECT_EQ(BookText(BOOK_HEADING), L"ch" + std::to_wstring(c.pageAfter));
        // After the turn the chapter name has faded fully back in.
        EXPECT_FLOAT_EQ(Book(BOOK_CHAPTER_NAME)->GetAlpha(), 1.0f);
    }
}

TEST_F(MainMenuBook, ClicksWhileAPageTurnsAreIgnored) {
    FinishChapter(0);
    FinishChapter(1);
    OpenMenu();
    ShowPage(1);
    menu->OnEvent(EV_BOOK_PAGE_NEXT, nullptr, -1);
    Frames(10);
    // Both clicks come 10 frames into the first turn and are dropped. After 50 frames the book is
    // on page 2 with a single page sound.
    menu->OnEvent(EV_BOOK_PAGE_NEXT, nullptr, -1);
    menu->OnEvent(EV_BOOK_PAGE_BACK, nullptr, -1);
    Frames(40);
    EXPECT_EQ(menu->State().bookPage, 2);
    EXPECT_EQ(PageSounds(), 1);
    // Once the page shows again the next click turns.
    Frames(10);
    menu->OnEvent(EV_BOOK_PAGE_NEXT, nullptr, -1);
    Frames(40);
    EXPECT_EQ(menu->State().bookPage, 3);
}

TEST_F(MainMenuBook, PlayAndEndingFollowTheChapterAndItsTime) {
    struct Case {
        const char* name;
        bool allFinished;
        int page;
        int gameType;
        float timeLeft;  // negative: as the profile has it
        bool playEnabled;
        float playAlpha;
        bool endingEnabled;
        float endingAlpha;
        const wchar_t* notice;  // text 14, or null when the time text shows
    };
    // With every chapter finished, play is disabled and the "completed" notice shows instead of
    // the time. Only page 6 enables the ending, and there play is fully hidden (alpha 0) rather
    // than greyed (0.5). A survivor chapter with no time left greys play and shows "notime".
    const Case cases[] = {
        {"last page, all finished", true, 6, cPlayerProfile::GAME_TYPE_SURVIVOR, -1.0f, false, 0.0f, true, 1.0f,
         L"completed"},
        {"page 3, all finished", true, 3, cPlayerProfile::GAME_TYPE_SURVIVOR, -1.0f, false, 0.5f, false, 0.0f,
         L"completed"},
        {"survivor, time spent", false, 1, cPlayerProfile::GAME_TYPE_SURVIVOR, 0.0f, false, 0.5f, false, 0.0f,
         L"notime"},
        {"survivor with time", false, 1, cPlayerProfile::GAME_TYPE_SURVIVOR, -1.0f, true, 1.0f, false, 0.0f, nullptr},
        {"relaxed", false, 1, cPlayerProfile::GAME_TYPE_RELAXED, -1.0f, true, 1.0f, false, 0.0f, nullptr},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->gameType = c.gameType;
        for (int chapter = 0; chapter < CHAPTER_COUNT; ++chapter) {
            profile->ResetChapter(chapter);
            if (c.allFinished) FinishChapter(chapter);
        }
        // A progress of 6 lets ShowPage reach every page, including the last.
        profile->chapterProgress = 6;
        // timeLeft is indexed by chapter, which is page - 1.
        if (c.timeLeft >= 0.0f) profile->timeLeft[c.page - 1] = c.timeLeft;
        ShowPage(c.page);
        EXPECT_TRUE(Book(BOOK_PLAY)->IsVisible());
        EXPECT_EQ(Book(BOOK_PLAY)->IsEnabled(), c.playEnabled);
        EXPECT_FLOAT_EQ(Book(BOOK_PLAY)->GetFinalAlpha(), c.playAlpha);
        EXPECT_EQ(Book(BOOK_ENDING)->IsEnabled(), c.endingEnabled);
        EXPECT_FLOAT_EQ(Book(BOOK_ENDING)->GetFinalAlpha(), c.endingAlpha);
        EXPECT_EQ(Book(BOOK_COMPLETED)->IsVisible(), c.notice != nullptr);
        EXPECT_EQ(Book(BOOK_TIME)->IsVisible(), c.notice == nullptr);
        if (c.notice) {
            EXPECT_EQ(BookText(BOOK_COMPLETED), c.notice);
        }
    }
    // This reads the time text left by the last, relaxed case.
    EXPECT_EQ(BookText(BOOK_TIME), L"nottimed");
}

TEST_F(MainMenuBook, TimeTextShowsWholeMinutesOfTheChapter) {
    struct Case {
        int gameType;
        float seconds;
        const wchar_t* text;
    };
    const Case cases[] = {
        {cPlayerProfile::GAME_TYPE_SURVIVOR, 59.0f, L"1 min."},
        {cPlayerProfile::GAME_TYPE_SURVIVOR, 0.5f, L"1 min."},
        {cPlayerProfile::GAME_TYPE_SURVIVOR, 3 * 3600.0f + 5 * 60.0f + 30.0f, L"185 min."},
        {cPlayerProfile::GAME_TYPE_SURVIVOR, 600.0f, L"10 min."},
        {cPlayerProfile::GAME_TYPE_NONE, 600.0f, L"??:??"},
    };
    FinishChapter(0);
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        profile->gameType = c.gameType;
        // The page's own chapter counts, not the first.
        profile->timeLeft[0] = 1.0f;
        profile->timeLeft[1] = c.seconds;
        ShowPage(2);
        EXPECT_EQ(BookText(BOOK_TIME), c.text);
    }
}

TEST_F(MainMenuBook, StartOverIsGreyedUntilTheChapterWasPlayed) {
    OpenMenu();
    // GetChapterFirstPlay returns a reference the test writes to. 1 greys start-over at alpha 0.5;
    // 0 enables it at 1.0.
    profile->GetChapterFirstPlay(0) = 1;
    ShowPage(1);
    EXPECT_FALSE(Book(BOOK_START_OVER)->IsEnabled());
    EXPECT_FLOAT_EQ(Book(BOOK_START_OVER)->GetFinalAlpha(), 0.5f);
    profile->GetChapterFirstPlay(0) = 0;
    ShowPage(1);
    EXPECT_TRUE(Book(BOOK_START_OVER)->IsEnabled());
    EXPECT_FLOAT_EQ(Book(BOOK_START_OVER)->GetFinalAlpha(), 1.0f);
}

TEST_F(MainMenuBook, HidingTheBookFadesItOutAndFinishesOnce) {
    OpenMenu();
    // The hide runs over 0.3 s and posts EV_TEST_BOOK_GONE when it is done; 40 frames cover it.
    menu->HideChapterBook(0.3f, EV_TEST_BOOK_GONE);
    Frames(40);
    // Ids in the range that have no component give null and are skipped.
    for (int id = BOOK_HEADING; id <= BOOK_COMPLETED; ++id)
        if (iGUIComponent* component = Book(id)) {
            EXPECT_FLOAT_EQ(component->GetAlpha(), 0.0f) << id;
        }
    EXPECT_EQ(Count(EV_TEST_BOOK_GONE), 1);
}

// The book has no components 1 and 10-12: the fades over its ranges pass over them quietly.
TEST_F(MainMenuBook, TurningHidingAndShowingTheBookReportNothing) {
    FinishChapter(0);
    OpenMenu();
    // Errors already logged by opening the menu are counted first, so only the turn, hide and show
    // are measured.
    const int errors = ErrorsButSound();
    menu->OnEvent(EV_BOOK_PAGE_BACK, nullptr, -1);
    Frames(70);
    ASSERT_EQ(menu->State().bookPage, 1);
    menu->HideChapterBook(0.3f, EV_TEST_BOOK_GONE);
    Frames(40);
    menu->ShowChapterBook(0.3f, 0);
    Frames(40);
    EXPECT_EQ(ErrorsButSound(), errors);
    EXPECT_FLOAT_EQ(Book(BOOK_CHAPTER_NAME)->GetAlpha(), 1.0f);
}

TEST_F(MainMenuBook, PageFiveSitsItsTextsHigherWithTheSmallerFont) {
    struct Case {
        int page;
        float drop;
        int font;
    };
    // Pages 4 and 6 drop the time and completed texts by 0.005 and use font 105154. Page 5 drops
    // them by nothing and uses font 103051.
    const Case cases[] = {{4, 0.005f, 105154}, {5, 0.0f, 103051}, {6, 0.005f, 105154}};
    // Fonts need a device.
    OpenScreen();
    CreateStartupFonts();
    // Finishing chapters 0 to 4 raises the progress to 6, so pages 4, 5 and 6 can all be shown.
    for (int chapter = 0; chapter < 5; ++chapter) FinishChapter(chapter);
    OpenMenu();
    ASSERT_EQ(profile->chapterProgress, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ShowPage(c.page);
        EXPECT_FLOAT_EQ(Book(BOOK_TIME)->GetOffset().y, c.drop);
        EXPECT_FLOAT_EQ(Book(BOOK_COMPLETED)->GetOffset().y, c.drop);
        const cFont* font = iGUIComponent::AsText(Book(BOOK_CHAPTER_TEXT))->GetFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetId(), c.font);
    }
}

// A page the player has not reached yet keeps its old chapter texts.
TEST_F(MainMenuBook, APageBeyondTheProgressIsReportedAndNotFilledIn) {
    // Add takes the text first and the key second, so page 2's chapter name reads "second".
    g_uiText.Add(L"second", L"ch2 name");
    g_uiText.Add(L"fourth", L"ch4 name");
    FinishChapter(0);
    OpenMenu();
    ShowPage(2);
    ASSERT_EQ(BookText(BOOK_CHAPTER_NAME), L"second");
    // Page 4 lies past the progress of 2. The report is raised once, and the heading and
    // currentChapter follow the page, but the chapter name keeps page 2's "second" rather than
    // "fourth".
    ShowPage(4);
    EXPECT_EQ(Errors("cMainMenuCartridge", 4156), 1);
    EXPECT_EQ(BookText(BOOK_HEADING), L"ch4");
    EXPECT_EQ(profile->currentChapter, 3);
    EXPECT_EQ(BookText(BOOK_CHAPTER_NAME), L"second");
}

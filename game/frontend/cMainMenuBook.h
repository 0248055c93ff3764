#pragma once
// The chapter book and its rule, the page turns, play, starting a chapter (the chapter cartridges
// are created from ChapterTable), starting over, and the way back to the menu from a chapter.
class cMainMenuCartridge;
class cEventDispatchTable;
class cPlayerProfile;
struct cMainMenuState;

class cMainMenuBook {
public:
    // The book has one page per chapter.
    static constexpr int FIRST_PAGE = 1;
    static constexpr int LAST_PAGE = 6;

    explicit cMainMenuBook(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);
    // Mode 0 or less: brings the chapter progress up to date and opens the book at it. Every mode:
    // a new player gets the first-player or the game-type dialog (mode -100: one second later, the
    // mouse held off until then).
    void ShowChapterBook(float fadeTime, int mode);
    void HideChapterBook(float fadeTime, int finishEvent);
    // The profile's chapter progress as a book page: a value from a file may lie outside the book.
    static int ProgressPage(const cPlayerProfile* profile);

private:
    void RefreshPage();
    void RefreshTimeText();
    // The next (+1) or back (-1) button.
    void TurnPage(int step);
    void PageTurned(int step);
    void ShowPage();
    void Play();
    void PlayFadeDone();
    void StartChapter(int index);
    // A chapter that cannot start: the menu comes back as it was.
    void RefuseChapter(int line);
    void StartOverAsk();
    void StartOverYes();
    void StartOverNo();
    void BackToMenu();
    void ReturnToMenu();
    void DeleteChapters();

    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

#pragma once
// The chapter book and its rule, the page turns, play, starting a chapter (the chapter cartridges
// are created from ChapterTable), starting over, and the way back to the menu from a chapter.
class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuBook {
public:
    explicit cMainMenuBook(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);
    void ShowChapterBook(float fadeTime, int mode);
    void HideChapterBook(float fadeTime, int finishEvent);

private:
    cMainMenuCartridge& m_menu;
    cMainMenuState& m_state;
};

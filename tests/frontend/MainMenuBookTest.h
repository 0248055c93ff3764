#pragma once
// The main menu on screen with the chapter book open for the player "Tester" (survivor, nothing
// finished), the texts the book shows, and helpers that finish chapters, open a page and read the
// book's components.
#include <string>

#include "MainMenuFlowTest.h"
#include "engine/core/cStringTable.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/frontend/MainMenuIds.h"
#include "game/profiles/cPlayerProfile.h"

namespace mainmenutest {

class MainMenuBookTest : public MainMenuFlowTest {
protected:
    void SetUp() override {
        MainMenuFlowTest::SetUp();
        for (const wchar_t* key : {L"completed", L"notime", L"nottimed", L"ch1", L"ch3"}) g_uiText.Add(key, key);
        CreateProfile();
        profile->gameType = cPlayerProfile::GAME_TYPE_SURVIVOR;
    }

    // The menu as Activate leaves it, and the book opened at the chapter progress.
    void OpenMenu() {
        Activate();
        gui->ShowMenu(MENU_MAIN, false, false);
        gui->SaveLayout(MAIN_MENU_SAVED_LAYOUT);
        menu->ShowChapterBook(0.0f, 0);
    }

    void FinishChapter(int chapter) {
        for (int g = 0; g < profile->GetGameCount(chapter); ++g) profile->SetGameCompleted(chapter, g);
    }

    // Turns to the page without the page-turn animation.
    void ShowPage(int page) {
        menu->State().bookPage = page;
        menu->OnEvent(EV_BOOK_REFRESH, nullptr, -1);
    }

    iGUIComponent* Book(int id) const { return Component(MENU_CHAPTER_BOOK, id); }

    std::wstring BookText(int id) const {
        iGUIComponent* component = Book(id);
        const cText* text = component ? iGUIComponent::AsText(component) : nullptr;
        return text && text->GetText() ? text->GetText() : L"";
    }
};

}  // namespace mainmenutest

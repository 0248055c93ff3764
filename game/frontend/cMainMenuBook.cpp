/*
 * Runs the main menu's chapter book. Handlers registered in the menu's dispatch table route each
 * event to a method, and the methods share m_state (the book page and its copy) and the current
 * player profile. A page turn has three phases: TurnPage fades the page out with a finish event,
 * PageTurned steps and refreshes the page, and ShowPage fades it back in. Play fades the front
 * fader to black; its finish event saves the cartridges and starts a chapter cartridge made from
 * ChapterTable, and a refused chapter brings the menu back. ReturnToMenu restores the saved
 * cartridges, layout and menu states, and the chapter cartridges are deleted one update later.
 */
#include "game/frontend/cMainMenuBook.h"

#include <algorithm>
#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/chapterTable.h"
#include "game/frontend/mainMenuSteps.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/CursorIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using mainmenu::Enable;
using mainmenu::Grey;

namespace {

// The module name that is reported with each of the line numbers below through LogErrorWithEvents.
constexpr const char* kModule = "cMainMenuCartridge";
// Report lines.
constexpr int LINE_PAGE_BEYOND_PROGRESS = 4156;
constexpr int LINE_CHAPTER_OUT_OF_RANGE = 3811;
constexpr int LINE_CHAPTER_NOT_BUILT = 3812;

// Used both for fading the page out and for fading it back in, so a full turn takes twice this
// time.
constexpr float TURN_SECONDS = 0.3f;
constexpr float FADER_SECONDS = 0.5f;
constexpr float GREY_NAV = 0.75f;  // the page buttons' factor when they cannot turn
constexpr float HIDDEN = 0.0f;     // an alpha factor that hides a button in place
// Level clock of a chapter started without a player (35 minutes).
constexpr float NO_PROFILE_SECONDS = 2100.0f;
constexpr int BOOK_LAST_FADED = BOOK_COMPLETED;  // components 0-14 turn with the page
constexpr int FONT_DESCRIPTION = 105154;
constexpr int FONT_DESCRIPTION_LONG = 103051;  // page 5's description is longer
constexpr int PAGE_LONG_TEXT = 5;
constexpr float TIME_TEXT_DROP = 0.005f;
// Tutorial pages 1-9 count as seen when a chapter starts over.
constexpr int TUTORIAL_BITS_START_OVER = 0x3FE;

cPlayerProfile* Profile() { return g_playerProfileDB.GetCurrentProfile(); }
cGUIManager* Gui() { return cGUIManager::Instance(); }
iGUIComponent* Book(int id) { return mainmenu::Part(MENU_CHAPTER_BOOK, id); }
iGUIComponent* FrontFader() { return mainmenu::Part(MENU_FRONT_FADER, 0); }

void Fade(iGUIComponent* component, float from, float to, float seconds, int finishEvent = -1) {
    cHudProtocol::Fade(component, from, to, seconds, finishEvent);
}

// Fades the book's components first to last; the ids the book does not have are passed over.
void FadeBookRange(int first, int last, float from, float to, float seconds) {
    // Without the book menu nothing is faded. FadeBookRange includes both first and last.
    cGUIMenu* book = Gui()->GetMenu(MENU_CHAPTER_BOOK);
    if (!book) return;
    for (int id = first; id <= last; ++id)
        if (iGUIComponent* component = book->GetComponent(id)) Fade(component, from, to, seconds);
}

void SetText(iGUIComponent* component, const wchar_t* text) {
    if (cText* t = component ? iGUIComponent::AsText(component) : nullptr) t->SetText(text);
}

// The ui text of the key made from the pattern and the page.
const wchar_t* PageText(const wchar_t* pattern, int page) {
    // For example, the pattern L"ch%i name" with page 3 gives the key L"ch3 name".
    wchar_t key[32];
    std::swprintf(key, 32, pattern, page);
    return g_uiText.Find(key);
}

void SetVisible(iGUIComponent* component, bool visible) {
    if (component) component->SetVisible(visible);
}

void RestoreMenuStates(int menuId) {
    if (cGUIMenu* menu = Gui()->GetMenu(menuId)) menu->RestoreAllStates();
}

void SaveMenuStates(int menuId) {
    if (cGUIMenu* menu = Gui()->GetMenu(menuId)) menu->SaveAllStates();
}

void StopMusicScene() {
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopMusicScene();
}

// A chapter counts as finished when its unfinished-game count is zero or below.
bool ChapterFinished(const cPlayerProfile& profile, int chapter) { return profile.CountUnfinishedGames(chapter) <= 0; }

}  // namespace

cMainMenuBook::cMainMenuBook(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuBook::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_BOOK_REFRESH, [this](void*, int) { RefreshPage(); });
    table.Add(EV_BOOK_TIME_REFRESH, [this](void*, int) { RefreshTimeText(); });
    table.Add(EV_BOOK_PAGE_NEXT, [this](void*, int) { TurnPage(+1); });
    table.Add(EV_BOOK_PAGE_BACK, [this](void*, int) { TurnPage(-1); });
    table.Add(EV_BOOK_NEXT_FADED, [this](void*, int) { PageTurned(+1); });
    table.Add(EV_BOOK_BACK_FADED, [this](void*, int) { PageTurned(-1); });
    table.Add(EV_BOOK_PAGE_SHOW, [this](void*, int) { ShowPage(); });
    table.Add(EV_BOOK_PLAY, [this](void*, int) { Play(); });
    table.Add(EV_PLAY_FADE_DONE, [this](void*, int) { PlayFadeDone(); });
    table.Add(EV_START_CHAPTER, [this](void*, int value) { StartChapter(value); });
    table.Add(EV_BOOK_START_OVER, [this](void*, int) { StartOverAsk(); });
    table.Add(EV_START_OVER_YES, [this](void*, int) { StartOverYes(); });
    table.Add(EV_START_OVER_NO, [this](void*, int) { StartOverNo(); });
    table.Add(EV_START_OVER_CLOSED, [](void*, int) { Gui()->HideMenu(MENU_START_OVER); });
    table.Add(EV_BACK_TO_MAIN_MENU, [this](void*, int) { BackToMenu(); });
    table.Add(EV_RETURN_TO_MENU, [this](void*, int) { ReturnToMenu(); });
    table.Add(EV_DELETE_CHAPTERS, [this](void*, int) { DeleteChapters(); });
    table.Add(EV_FRONT_FADER_HIDE, [](void*, int) { Gui()->HideMenu(MENU_FRONT_FADER); });
}

// With no profile the result is the first page. A stored progress of 9 gives page 6, and a
// progress of 0 gives page 1.
int cMainMenuBook::ProgressPage(const cPlayerProfile* profile) {
    const int progress = profile ? profile->chapterProgress : FIRST_PAGE;
    return std::clamp(progress, FIRST_PAGE, LAST_PAGE);
}

// ------------------------------------------------------------------ the book

void cMainMenuBook::ShowChapterBook(float fadeTime, int mode) {
    cGUIManager* gui = Gui();
    gui->HideMenu(MENU_BLOCK_FOUND);
    gui->SetAlwaysListen(MENU_MAIN, false);
    cPlayerProfile* profile = Profile();

    if (mode <= 0) {
        if (profile) {
            // A finished chapter opens the next one; the progress never goes down nor past the last page.
            int highestFinished = -1;
            // Example: chapters 0 and 1 finished gives highestFinished 1 and opened min(2, 5) + 1
            // = 3. With none finished the result is 1. With chapter 5 finished it is min(6, 5) + 1
            // = 6.
            for (int c = 0; c < CHAPTER_COUNT; ++c)
                if (ChapterFinished(*profile, c)) highestFinished = c;
            const int opened = std::min(highestFinished + 1, LAST_PAGE - 1) + 1;
            // The progress is only ever raised, never lowered.
            if (opened > profile->chapterProgress) profile->chapterProgress = opened;
        }
        m_state.bookPage = m_state.bookPageCopy = ProgressPage(profile);
        gui->ShowMenu(MENU_CHAPTER_BOOK, false, true);
        if (cGUIMenu* book = gui->GetMenu(MENU_CHAPTER_BOOK)) {
            bool first = true;
            for (int i = 0; i < book->GetComponentCount(); ++i) {
                iGUIComponent* component = book->GetComponentAt(i);
                if (!component) continue;
                const int id = component->GetId();
                // The defect components are left out of the book's fade-in.
                if (id >= BOOK_DEFECT_FIRST && id < BOOK_DEFECT_FIRST + BOOK_DEFECT_COUNT) continue;
                // Only the first component that fades carries EV_BOOK_SHOWN, so that event comes
                // once for the whole book.
                Fade(component, 0.0f, 1.0f, fadeTime, first ? EV_BOOK_SHOWN : -1);
                // The first step now, so that no frame shows the book at its old alpha.
                if (cGUIAnimator* animator = component->GetExistingAnimator()) animator->Update();
                first = false;
            }
        }
        // Called directly instead of queued, so the page text is filled before the fade's first
        // frame.
        m_menu.OnEvent(EV_BOOK_REFRESH, nullptr, -1);
    }

    if (!profile) return;
    const bool delayed = mode == -100;
    // A profile that still has the placeholder name is taken as a new player and gets the name
    // dialog instead of the game-type dialog.
    if (_wcsicmp(profile->GetName(), cPlayerProfile::PLACEHOLDER_NAME) == 0) {
        m_menu.OnEvent(EV_GAME_TYPE_GREETING, nullptr, -1);
        // With mode -100 the dialog opens after 1 s; otherwise the delay is 0.
        g_eventQueue.PostEvent(EV_NEW_PLAYER_OPEN, nullptr, -1, delayed ? 1.0f : 0.0f);
        m_menu.OnEvent(EV_NEW_PLAYER_NAME_CHECK, nullptr, -1);
        if (delayed) mainmenu::NoInput();
    } else if (profile->gameType == cPlayerProfile::GAME_TYPE_NONE) {
        m_menu.OnEvent(EV_GAME_TYPE_GREETING, nullptr, -1);
        if (delayed) {
            g_eventQueue.PostEvent(EV_GAME_TYPE_OPEN, nullptr, -1, 1.0f);
            mainmenu::NoInput();
        } else {
            m_menu.OnEvent(EV_GAME_TYPE_OPEN, nullptr, -1);
        }
    }
}

// Only the heading carries finishEvent; the components after it fade out without one.
void cMainMenuBook::HideChapterBook(float fadeTime, int finishEvent) {
    Gui()->SetAlwaysListen(MENU_MAIN, false);
    Fade(Book(BOOK_HEADING), -1.0f, 0.0f, fadeTime, finishEvent);
    FadeBookRange(BOOK_HEADING + 1, BOOK_LAST_FADED, -1.0f, 0.0f, fadeTime);
}

void cMainMenuBook::RefreshPage() {
    // A page read from a profile may lie beyond the book.
    const int page = m_state.bookPage = std::clamp(m_state.bookPage, FIRST_PAGE, LAST_PAGE);
    // Chapters are counted from zero, so page 1 is chapter 0.
    const int chapter = page - 1;
    cPlayerProfile* profile = Profile();
    if (profile) profile->currentChapter = chapter;
    SetText(Book(BOOK_HEADING), PageText(L"ch%i", page));
    m_state.bookPageCopy = page;

    const int progress = profile ? profile->chapterProgress : FIRST_PAGE;
    if (page == FIRST_PAGE) Grey(Book(BOOK_PAGE_BACK), GREY_NAV);
    else Enable(Book(BOOK_PAGE_BACK));
    // A progress beyond the book (a seventh chapter from a file) opens no page after the last.
    if (page >= std::min(progress, LAST_PAGE)) Grey(Book(BOOK_PAGE_NEXT), GREY_NAV);
    else Enable(Book(BOOK_PAGE_NEXT));

    const bool finished = profile && ChapterFinished(*profile, chapter);
    const float timeLeft = profile ? profile->GetChapterTime(chapter) : 0.0f;
    iGUIComponent* time = Book(BOOK_TIME);
    iGUIComponent* completed = Book(BOOK_COMPLETED);
    // A finished chapter shows "completed"; an unfinished one with no time left shows "notime".
    if (finished || timeLeft <= 0.0f) {
        SetVisible(time, false);
        SetVisible(completed, true);
        SetText(completed, g_uiText.Find(finished ? L"completed" : L"notime"));
    } else {
        SetVisible(time, true);
        SetVisible(completed, false);
        // Runs synchronously, so the time text is right before this method goes on.
        m_menu.OnEvent(EV_BOOK_TIME_REFRESH, nullptr, -1);
    }

    // A page beyond the progress keeps the name, description and picture it had before and is
    // reported.
    if (page > progress) {
        LogErrorWithEvents(kModule, LINE_PAGE_BEYOND_PROGRESS);
        return;
    }

    // Page 5 gets no drop; every other page moves the time texts down by 0.005.
    const D3DXVECTOR2 drop(0.0f, page == PAGE_LONG_TEXT ? 0.0f : TIME_TEXT_DROP);
    if (time) time->SetOffset(drop);
    if (completed) completed->SetOffset(drop);
    iGUIComponent* description = Book(BOOK_CHAPTER_TEXT);
    if (cText* text = description ? iGUIComponent::AsText(description) : nullptr)
        text->SetFont(cFont::FindById(page == PAGE_LONG_TEXT ? FONT_DESCRIPTION_LONG : FONT_DESCRIPTION));

    SetText(Book(BOOK_CHAPTER_NAME), PageText(L"ch%i name", page));
    SetText(description, PageText(L"ch%i desc", page));
    iGUIComponent* picture = Book(BOOK_CHAPTER_PICTURE);
    if (cImage* image = picture ? iGUIComponent::AsImage(picture) : nullptr) {
        wchar_t path[64];
        // For example, page 2 gives L"data/mainmenu/c2img.png".
        std::swprintf(path, 64, L"data/mainmenu/c%iimg.png", page);
        cGivenPictures::Give(image, path);
    }

    iGUIComponent* play = Book(BOOK_PLAY);
    iGUIComponent* ending = Book(BOOK_ENDING);
    SetVisible(play, true);
    // The ending button is hidden first and is brought back only in the last-chapter case below.
    Grey(ending, HIDDEN);
    // There are three cases. Time left and not finished enables play. Time left, finished, and the
    // last chapter hides play and shows the ending. Anything else, such as a finished earlier
    // chapter or no time left, greys play.
    if (timeLeft > 0.0f && !finished) {
        Enable(play);
    } else if (timeLeft > 0.0f && chapter == CHAPTER_COUNT - 1) {
        // Every chapter is done: the last page offers the ending instead.
        Grey(play, HIDDEN);
        Enable(ending);
    } else {
        Grey(play);
    }

    // Start over is greyed while the chapter's first-play value is 1.
    const bool neverStarted = profile && profile->GetChapterFirstPlay(chapter) == 1;
    if (neverStarted) Grey(Book(BOOK_START_OVER));
    else Enable(Book(BOOK_START_OVER));

    SetVisible(description, true);
    SetVisible(Book(BOOK_CHAPTER_NAME), true);
    SetVisible(picture, true);
}

void cMainMenuBook::RefreshTimeText() {
    const cPlayerProfile* profile = Profile();
    iGUIComponent* time = Book(BOOK_TIME);
    // No profile, or no game type chosen yet, shows the placeholder instead of a time.
    if (!profile || profile->gameType == cPlayerProfile::GAME_TYPE_NONE) {
        SetText(time, L"??:??");
        return;
    }
    if (profile->IsRelaxed()) {
        SetText(time, g_uiText.Find(L"nottimed"));
        return;
    }
    float hours = 0.0f, minutes = 0.0f, seconds = 0.0f;
    SplitSeconds(profile->GetChapterTime(m_state.bookPage - 1), hours, minutes, seconds);
    // Seconds are dropped and the result is at least 1. For example, 0 h 0 min 40 s gives "1 min."
    // and 1 h 5 min gives "65 min.".
    const int wholeMinutes = std::max(1, static_cast<int>(hours) * 60 + static_cast<int>(minutes));
    wchar_t text[32];
    std::swprintf(text, 32, L"%i min.", wholeMinutes);
    SetText(time, text);
}

void cMainMenuBook::TurnPage(int step) {
    cGUIManager* gui = Gui();
    // A click during a turn is ignored while any of the three events of the turn is still pending,
    // so the page cannot skip two steps.
    if (gui->IsEventPending(EV_BOOK_NEXT_FADED) || gui->IsEventPending(EV_BOOK_BACK_FADED) ||
        gui->IsEventPending(EV_BOOK_PAGE_SHOW))
        return;
    const int page = m_state.bookPage;
    if (step > 0) {
        const cPlayerProfile* profile = Profile();
        const int progress = profile ? profile->chapterProgress : FIRST_PAGE;
        // A forward turn stops at the last page, or when the progress does not reach past the
        // current page.
        if (page >= LAST_PAGE || progress <= page) return;
    } else if (page <= FIRST_PAGE) {
        return;
    }
    cHudProtocol::PlaySound(SOUND_PAGE_TURN);
    // The chapter name carries the finish event, and its id tells PageTurned which way to step.
    Fade(Book(BOOK_CHAPTER_NAME), -1.0f, 0.0f, TURN_SECONDS, step > 0 ? EV_BOOK_NEXT_FADED : EV_BOOK_BACK_FADED);
    FadeBookRange(BOOK_CHAPTER_PICTURE, BOOK_LAST_FADED, -1.0f, 0.0f, TURN_SECONDS);
}

void cMainMenuBook::PageTurned(int step) {
    // Clamped again, because bookPage may have changed since TurnPage checked the limits.
    m_state.bookPage = std::clamp(m_state.bookPage + step, FIRST_PAGE, LAST_PAGE);
    m_menu.OnEvent(EV_BOOK_REFRESH, nullptr, -1);
    m_menu.OnEvent(EV_BOOK_PAGE_SHOW, nullptr, -1);
}

void cMainMenuBook::ShowPage() {
    Gui()->HideMenu(MENU_START_OVER);
    // This fade starts at the heading, so it also brings back the heading that HideChapterBook
    // faded out.
    FadeBookRange(BOOK_HEADING, BOOK_LAST_FADED, -1.0f, 1.0f, TURN_SECONDS);
}

// ------------------------------------------------------------------ play and the chapter start

void cMainMenuBook::Play() {
    m_state.flagPictures.ReleaseAll();
    StopMusicScene();
    Gui()->ShowMenu(MENU_FRONT_FADER, false, false);
    Fade(FrontFader(), 0.0f, 1.0f, FADER_SECONDS, EV_PLAY_FADE_DONE);
    if (cPlayerProfile* profile = Profile())
        if (profile->GetChapterFirstPlay(profile->currentChapter) == 1) StopMusicScene();
    // The first Play after the game-type dialog saves the main menu's states and layout once and
    // then clears the flag.
    if (m_state.gameTypeDialog) {
        m_state.gameTypeDialog = false;
        SaveMenuStates(MENU_MAIN);
        Gui()->SaveLayout(MAIN_MENU_SAVED_LAYOUT);
    }
}

void cMainMenuBook::PlayFadeDone() {
    const cPlayerProfile* profile = Profile();
    // The level clock starts from the chapter's stored time, or from 2100 s with no profile.
    g_levelClock.SetElapsed(profile ? profile->GetChapterTime(profile->currentChapter) : NO_PROFILE_SECONDS);
    Gui()->HideMenu(MENU_START_OVER);
    // Saved under CHAPTER_SAVED_CARTRIDGES. ReturnToMenu restores this state, and RefuseChapter
    // discards it.
    g_cartridgeManager.SaveState(CHAPTER_SAVED_CARTRIDGES);
    // With no profile the index is -1, but StartChapter then returns on the missing profile
    // without refusing.
    m_menu.OnEvent(EV_START_CHAPTER, nullptr, profile ? profile->currentChapter : -1);
}

void cMainMenuBook::StartChapter(int index) {
    cPlayerProfile* profile = Profile();
    if (!profile) return;
    // Nothing is torn down before the chapter is known to start.
    if (index < 0 || index >= CHAPTER_COUNT) return RefuseChapter(LINE_CHAPTER_OUT_OF_RANGE);
    const ChapterEntry& entry = ChapterTable()[static_cast<size_t>(index)];
    // A table entry with no create function cannot start.
    if (!entry.create) return RefuseChapter(LINE_CHAPTER_NOT_BUILT);

    // The shipyard's next-chapter road may close the gate and never restores the shipyard's snapshot.
    cMainMenuScreen::OpenSoundGate();
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    g_cartridgeManager.DiscardState(SHIPYARD_SAVED_CARTRIDGES);
    cFont::RecreateAll();
    Gui()->HideAllMenus();
    cMainMenuScreen::StopBlinks();
    profile->SelectLastItem(index);

    // A chapter still in the slot is reported with the entry's own line, unregistered if it is
    // registered, and cleared before a new one is made.
    if (iCartridge* old = m_menu.GetChapter(index)) {
        LogErrorWithEvents(kModule, entry.slotInUseLine);
        // Unloaded first, so that its menus and sounds do not outlive it.
        if (g_cartridgeManager.IsRegistered(old)) old->Unregister();
        m_menu.SetChapter(index, nullptr);
    }
    // The new chapter is stored, registered under the entry's cartridge id and then activated
    // through that id.
    iCartridge* chapter = entry.create();
    m_menu.SetChapter(index, chapter);
    chapter->Register(entry.cartridgeId);
    g_cartridgeManager.ActivateCartridge(entry.cartridgeId);
}

void cMainMenuBook::RefuseChapter(int line) {
    LogErrorWithEvents(kModule, line);
    cGUIManager* gui = Gui();
    // If the main menu is showing, the start came from the book. In that case the saved state is
    // discarded, the menu music is set, the front fader is faded out and hidden, and the page is
    // refreshed.
    if (gui->IsMenuShown(MENU_MAIN)) {
        // Play saved the cartridges for a chapter that never came.
        g_cartridgeManager.DiscardState(CHAPTER_SAVED_CARTRIDGES);
        m_menu.SetMenuMusic();
        Fade(FrontFader(), -1.0f, 0.0f, FADER_SECONDS, EV_FRONT_FADER_HIDE);
        // Starting over darkened the dim behind its dialog instead.
        if (gui->IsMenuShown(MENU_FADER)) mainmenu::DimOut();
        m_menu.OnEvent(EV_BOOK_REFRESH, nullptr, -1);
    } else {
        // From the shipyard's next-chapter road: the way back to the menu restores what the chapter
        // start saved and shows the menu.
        g_eventQueue.PostEventNextUpdate(EV_BACK_TO_MAIN_MENU, nullptr, -1);
    }
}

// ------------------------------------------------------------------ starting over

void cMainMenuBook::StartOverAsk() {
    mainmenu::DimIn();
    mainmenu::OpenDialog(MENU_START_OVER);
}

void cMainMenuBook::StartOverYes() {
    cPlayerProfile* profile = Profile();
    // The OR leaves the other tutorial bits as they are.
    if (profile) profile->tutbits |= TUTORIAL_BITS_START_OVER;
    StopMusicScene();
    // Reuses EV_PLAY_FADE_DONE, so once the fader is dark the chapter starts in the same way as
    // from Play.
    Fade(mainmenu::Part(MENU_FADER, 0), -1.0f, 1.0f, FADER_SECONDS, EV_PLAY_FADE_DONE);
    // Brought to the front so that the darkening fader covers the start-over dialog while it
    // closes.
    Gui()->BringMenuToFront(MENU_FADER);
    // The chapter is reset before the fade ends, so PlayFadeDone reads the reset chapter time.
    if (profile) profile->ResetChapter(profile->currentChapter);
    mainmenu::CloseDialogThen(MENU_START_OVER, EV_START_OVER_CLOSED);
}

void cMainMenuBook::StartOverNo() {
    mainmenu::DimOut();
    mainmenu::CloseDialogThen(MENU_START_OVER, EV_START_OVER_CLOSED);
}

// ------------------------------------------------------------------ back to the menu

void cMainMenuBook::BackToMenu() {
    // The return itself waits one update; the cursor fade-in is posted now.
    g_eventQueue.PostEventNextUpdate(EV_RETURN_TO_MENU, nullptr, -1);
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, 0);
}

void cMainMenuBook::ReturnToMenu() {
    // The shipyard's ways here may have closed the gate.
    cMainMenuScreen::OpenSoundGate();
    cCreditsCartridge& credits = m_menu.Credits();
    // The credits cartridge is unregistered only if it is registered.
    if (g_cartridgeManager.IsRegistered(&credits)) credits.Unregister();
    g_eventQueue.PostEvent(EV_SET_PAUSE_ON_DEACTIVATE, nullptr, 1);
    m_menu.SetMenuMusic();
    g_cartridgeManager.DeactivateCartridge(CART_UI);
    // Brings back the cartridges that PlayFadeDone saved for the chapter start.
    g_cartridgeManager.RestoreState(CHAPTER_SAVED_CARTRIDGES);
    cGUIManager* gui = Gui();
    gui->RestoreLayout(MAIN_MENU_SAVED_LAYOUT, false);
    RestoreMenuStates(MENU_MAIN);
    RestoreMenuStates(MENU_CHAPTER_BOOK);
    RestoreMenuStates(MENU_FRONT_FADER);
    // The fader starts fully dark and fades out; its finish event then hides the fader menu.
    Fade(FrontFader(), 1.0f, 0.0f, FADER_SECONDS, EV_FRONT_FADER_HIDE);
    m_menu.OnEvent(EV_MENU_SUN_TURN, nullptr, -1);
    m_menu.OnEvent(EV_MENU_CLOUDS_RESTART, nullptr, -1);
    m_menu.OnEvent(EV_BOOK_REFRESH, nullptr, -1);
    // Chapter deletion waits one update, after the restored cartridges have taken over.
    g_eventQueue.PostEventNextUpdate(EV_DELETE_CHAPTERS, nullptr, -1);
    // The page goes back to the progress page, and the second refresh shows that page.
    m_state.bookPage = ProgressPage(Profile());
    m_menu.OnEvent(EV_BOOK_REFRESH, nullptr, -1);
    m_menu.Screen().RestartBlinks();
}

void cMainMenuBook::DeleteChapters() {
    for (int index = 0; index < CHAPTER_COUNT; ++index) {
        iCartridge* chapter = m_menu.GetChapter(index);
        if (!chapter) continue;
        // Registered is enough: an inactive chapter still holds what its Load made.
        if (g_cartridgeManager.IsRegistered(chapter)) chapter->Unregister();
        m_menu.SetChapter(index, nullptr);
    }
}

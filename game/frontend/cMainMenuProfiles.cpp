/*
 * Runs the players dialogs of the main menu: the profiles list (create, select, delete), the first
 * player's name entry that replaces the placeholder profile, and the game-type question.
 * RegisterHandlers binds each event id to a private method or lambda. Flows chain either through
 * Self, which dispatches at once through the cartridge, or through g_eventQueue posts, some
 * delayed so a dialog can finish fading. The handlers share the cartridge's state: the row picked
 * for deletion, the book page, the pending name-entry flag and the flag pictures. An int value of
 * zero or less means the dialog was opened or closed directly and dims the screen; a positive one
 * means it is closing after a choice and reopens the book instead.
 */
#include "game/frontend/cMainMenuProfiles.h"

#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/cMainMenuBook.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/mainMenuLoadTables.h"
#include "game/frontend/mainMenuSteps.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/win32.h"

using mainmenu::Part;

namespace {

// Module name given to every error log in this file.
constexpr const char* kModule = "cMainMenuCartridge";
// Passed to the logger in place of __LINE__ when the placeholder profile could not be deleted.
constexpr int LINE_PLACEHOLDER_NOT_DELETED = 5068;

constexpr float CLOSE_DELAY_SECONDS = 0.5f;   // from a choice to the dialog's close
constexpr float BOOK_DELAY_SECONDS = 0.3f;    // from a close to the book's change
constexpr float BOOK_FADE_SECONDS = 0.3f;
constexpr float DIALOG_FADER_ALPHA = 0.75f;   // the dark behind the first-player and game-type dialogs
constexpr float DIALOG_FADER_SECONDS = 0.5f;
constexpr float TYPED_NAME_FACTOR = 0.5f;     // the accepted name fades while the dialog closes
// Alpha factor pushed on the names of empty rows, so those rows show at half strength.
constexpr float EMPTY_ROW_FACTOR = 0.5f;

// May return null; each caller here checks before use.
cGUIManager* Gui() { return cGUIManager::InstanceIfExists(); }

// The new-player dialog has its own name box id; any other menu id gets the profiles dialog's box.
// Returns null when the part is missing.
cEditbox* NameBox(int menuId) {
    iGUIComponent* box = Part(menuId, menuId == MENU_NEW_PLAYER ? NEW_PLAYER_NAME_BOX : PROFILES_NAME_BOX);
    return box ? iGUIComponent::AsEditbox(box) : nullptr;
}

// The typed name, copied: the box's text changes under a pointer to it.
std::wstring TypedName(cEditbox* box, bool* typed) {
    // A null box and a box without text both report nothing typed, and both yield an empty string.
    const wchar_t* text = box ? box->GetText() : nullptr;
    *typed = text != nullptr;
    return text ? std::wstring(text) : std::wstring();
}

void ClearBox(cEditbox* box) {
    if (box) box->Clear();
}

// Does nothing when the part is missing or is not a text component.
void SetText(int menuId, int id, const wchar_t* text) {
    if (iGUIComponent* c = Part(menuId, id))
        if (cText* label = iGUIComponent::AsText(c)) label->SetText(text);
}

void SetVisible(iGUIComponent* c, bool visible) {
    if (c) c->SetVisible(visible);
}

// The create button greyed unless the box holds a name a new player may take.
void FollowName(cEditbox* box, iGUIComponent* create) {
    // Runs on each name check, so the button follows every keystroke while the box has focus.
    const wchar_t* text = box ? box->GetText() : nullptr;
    if (cMainMenuProfiles::IsNewPlayerName(text)) mainmenu::Enable(create);
    else mainmenu::Grey(create);
}

void PlayClick() {
    // Plays the button click at full volume.
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists())
        engine->PlaySfx(SOUND_BUTTON_CLICK, 1.0f, 0.0f, 0.0f, false, false);
}

}  // namespace

// Both references are held for this object's whole life, so the cartridge and its state must
// outlive it.
cMainMenuProfiles::cMainMenuProfiles(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

// The lambdas capture this, so the table must not dispatch to them once this object is gone.
void cMainMenuProfiles::RegisterHandlers(cEventDispatchTable& table) {
    // The players dialog.
    table.Add(EV_PLAYERS_OPEN, [this](void*, int value) { OnOpen(value); });
    table.Add(EV_PROFILES_REFRESH, [this](void*, int) { OnRefreshRows(); });
    table.Add(EV_PROFILES_NAME_CHECK, [this](void*, int) { OnNameCheck(false); });
    table.Add(EV_PROFILES_NAME_RECHECK, [this](void*, int) { OnNameCheck(true); });
    table.Add(EV_PROFILE_CREATE, [this](void*, int) { OnCreate(); });
    table.Add(EV_PROFILES_BACK, [this](void*, int value) { OnBack(value); });
    // Reopens the book after a create or close that carried a positive value.
    table.Add(EV_BOOK_REOPEN, [this](void*, int) { m_menu.ShowChapterBook(BOOK_FADE_SECONDS, 1); });
    table.Add(EV_PROFILES_CLOSED, [this](void*, int) { OnClosed(); });
    table.Add(EV_PROFILE_SELECT, [this](void* data, int) { OnSelect(data); });
    table.Add(EV_PROFILE_SELECTED, [this](void*, int value) { OnSelected(value); });
    // The event's data is the clicked delete button. It is kept so DeleteTarget can later work out
    // the row from the button's id.
    table.Add(EV_PROFILE_DELETE, [this](void* data, int) {
        m_state.deleteTarget = static_cast<iGUIComponent*>(data);
        mainmenu::CloseDialogThen(MENU_PROFILES, EV_PROFILES_CLOSED_FOR_DELETE);
    });
    // The players dialog has finished closing before the confirmation is asked, so the two dialogs
    // never show together.
    table.Add(EV_PROFILES_CLOSED_FOR_DELETE, [this](void*, int) {
        Self(EV_PROFILES_CLOSED);
        Self(EV_DELETE_PLAYER_ASK);
    });
    table.Add(EV_DELETE_PLAYER_ASK, [this](void*, int) { OnDeleteAsk(); });
    table.Add(EV_DELETE_PLAYER_YES, [this](void*, int) { OnDeleteYes(); });
    // Both answers end here: the confirmation closes, and its closed event brings the players
    // dialog back.
    table.Add(EV_DELETE_PLAYER_NO,
              [](void*, int) { mainmenu::CloseDialogThen(MENU_DELETE_PLAYER, EV_DELETE_PLAYER_CLOSED); });
    table.Add(EV_DELETE_PLAYER_CLOSED, [this](void*, int) {
        cHudProtocol::HideMenu(MENU_DELETE_PLAYER);
        // Self passes -1, so OnOpen dims the screen in again.
        Self(EV_PLAYERS_OPEN);
    });

    // The first player.
    table.Add(EV_NEW_PLAYER_OPEN, [this](void*, int) { OnNewPlayerOpen(); });
    table.Add(EV_NEW_PLAYER_NAME_CHECK, [this](void*, int) { OnNewPlayerNameCheck(); });
    table.Add(EV_NEW_PLAYER_CREATE, [this](void*, int) { OnNewPlayerCreate(); });
    table.Add(EV_NEW_PLAYER_CLOSE, [this](void*, int value) { OnNewPlayerClose(value); });
    table.Add(EV_NEW_PLAYER_CLOSED, [](void*, int) { cHudProtocol::HideMenu(MENU_NEW_PLAYER); });

    // The game type.
    table.Add(EV_GAME_TYPE_OPEN, [](void*, int) { OpenOverFader(MENU_GAME_TYPE); });
    table.Add(EV_GAME_TYPE_GREETING, [this](void*, int) { OnGameTypeGreeting(); });
    table.Add(EV_GAME_TYPE_RELAXED, [this](void*, int) { OnGameTypeChosen(true); });
    table.Add(EV_GAME_TYPE_SURVIVOR, [this](void*, int) { OnGameTypeChosen(false); });
    table.Add(EV_GAME_TYPE_CHOSEN, [](void*, int) {
        mainmenu::DimOut();
        mainmenu::CloseDialogThen(MENU_GAME_TYPE, EV_GAME_TYPE_CLOSED);
    });
    table.Add(EV_GAME_TYPE_CLOSED, [this](void*, int) { OnGameTypeClosed(); });
    table.Add(EV_BOOK_TIME_FADED, [this](void*, int) { OnBookTimeFaded(); });
    // Both events show the book again with mode -1 once it has finished hiding.
    for (int shown : {EV_BOOK_HIDDEN_FOR_TYPE, EV_BOOK_HIDDEN})
        table.Add(shown, [this](void*, int) { m_menu.ShowChapterBook(BOOK_FADE_SECONDS, -1); });
    table.Add(EV_BOOK_HIDE, [this](void*, int) { m_menu.HideChapterBook(BOOK_FADE_SECONDS, EV_BOOK_HIDDEN); });
}

bool cMainMenuProfiles::IsNewPlayerName(const wchar_t* name) {
    // A full store refuses every name, so the create button stays grey even for a valid name.
    if (g_playerProfileDB.GetProfileCount() >= cPlayerProfileDB::MAX_PROFILES) return false;
    // The profiles refuse null, empty and blank names already; a typed copy of the placeholder
    // would make the player a new one at every start.
    if (!cPlayerProfile::IsValidName(name)) return false;
    // Case does not count: the placeholder's name typed in any mix of capitals is refused.
    if (_wcsicmp(name, cPlayerProfile::PLACEHOLDER_NAME) == 0) return false;
    return !g_playerProfileDB.Exists(name);
}

// Dispatches synchronously through the cartridge, so the handler has finished before the caller's
// next line runs.
void cMainMenuProfiles::Self(int id, int value) { m_menu.OnEvent(id, nullptr, value); }

// ---------------------------------------------------------------- the players dialog

void cMainMenuProfiles::OnOpen(int value) {
    // Only a direct open dims the screen.
    if (value <= 0) mainmenu::DimIn();
    cEditbox* box = NameBox(MENU_PROFILES);
    ClearBox(box);
    // The box starts disabled and hidden and the warning shown. They are switched over only when
    // the store has room for another player.
    mainmenu::OpenDialog(MENU_PROFILES, false);
    iGUIComponent* create = Part(MENU_PROFILES, PROFILES_CREATE);
    mainmenu::Grey(create);
    if (box) {
        box->SetEnabled(false);
        box->SetVisible(false);
    }
    SetVisible(Part(MENU_PROFILES, PROFILES_NEW_LABEL), false);
    SetVisible(Part(MENU_PROFILES, PROFILES_WARNING), true);
    if (g_playerProfileDB.GetProfileCount() < cPlayerProfileDB::MAX_PROFILES) {
        if (box) {
            box->SetEnabled(true);
            box->SetFocus(true);
            box->SetVisible(true);
        }
        mainmenu::Enable(create);
        SetVisible(Part(MENU_PROFILES, PROFILES_NEW_LABEL), true);
        SetVisible(Part(MENU_PROFILES, PROFILES_WARNING), false);
    } else if (box) {
        // A box left focused from an earlier visit would keep the name check running.
        box->SetFocus(false);
    }
    // Rows are filled at once, and the first name check waits for the next update, after the
    // dialog is open.
    Self(EV_PROFILES_REFRESH);
    g_eventQueue.PostEventNextUpdate(EV_PROFILES_NAME_CHECK, nullptr, -1);
}

void cMainMenuProfiles::OnRefreshRows() {
    cPlayerProfile* current = g_playerProfileDB.GetCurrentProfile();
    // Row k shows profile k. A row with no profile reads "available", with its select and delete
    // buttons greyed.
    for (int k = 0; k < PROFILES_ROW_COUNT; ++k) {
        cPlayerProfile* row = g_playerProfileDB.GetProfile(k);
        iGUIComponent* name = Part(MENU_PROFILES, PROFILES_ROW_NAME + k);
        iGUIComponent* select = Part(MENU_PROFILES, PROFILES_ROW_SELECT + k);
        iGUIComponent* remove = Part(MENU_PROFILES, PROFILES_ROW_DELETE + k);
        cCheckbox* box = select ? iGUIComponent::AsCheckbox(select) : nullptr;
        SetText(MENU_PROFILES, PROFILES_ROW_NAME + k, row ? row->GetName() : g_uiText.Find(L"available"));
        // Only the current player's row is ticked.
        if (box) box->SetOn(row && row == current);
        if (row) {
            mainmenu::Enable(select);
            mainmenu::Enable(remove);
            if (name) name->ClearAlphaFactors();
        } else {
            mainmenu::Grey(select);
            mainmenu::Grey(remove);
            // Cleared first: the rows are refreshed again while the dialog stays open.
            if (name) {
                name->ClearAlphaFactors();
                name->PushAlphaFactor(EMPTY_ROW_FACTOR);
            }
        }
    }
    // The last player can never be deleted.
    if (g_playerProfileDB.GetProfileCount() <= 1) mainmenu::Grey(Part(MENU_PROFILES, PROFILES_ROW_DELETE));

    iGUIComponent* create = Part(MENU_PROFILES, PROFILES_CREATE);
    cEditbox* nameBox = NameBox(MENU_PROFILES);
    if (g_playerProfileDB.GetProfileCount() >= cPlayerProfileDB::MAX_PROFILES) {
        mainmenu::Grey(create);
        // With a full store, Enter no longer creates from the box.
        if (nameBox) nameBox->UnbindKey(VK_RETURN);
    } else {
        mainmenu::Enable(create);
        if (nameBox) {
            // Enter is unbound first, so the box ends up holding only the binding set here,
            // however often the rows are refreshed.
            nameBox->UnbindKey(VK_RETURN);
            nameBox->BindKey(VK_RETURN, EV_PROFILE_CREATE);
        }
    }
}

// Screen's Update posts a name check each frame while the box has focus. The first check asks for
// one recheck next update, and the recheck asks for no more, so the chain stops.
void cMainMenuProfiles::OnNameCheck(bool again) {
    cEditbox* box = NameBox(MENU_PROFILES);
    iGUIComponent* create = Part(MENU_PROFILES, PROFILES_CREATE);
    if (box && box->HasFocus()) {
        FollowName(box, create);
        if (!again && create && create->IsEnabled())
            g_eventQueue.PostEventNextUpdate(EV_PROFILES_NAME_RECHECK, nullptr, -1);
        return;
    }
    // Without focus the box is emptied and create greyed. A focus lost with a name still typed
    // cannot leave create enabled.
    ClearBox(box);
    mainmenu::Grey(create);
    if (!again) g_eventQueue.PostEventNextUpdate(EV_PROFILES_NAME_RECHECK, nullptr, -1);
}

void cMainMenuProfiles::OnCreate() {
    // The current options are stored before the player set changes.
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
    cEditbox* box = NameBox(MENU_PROFILES);
    iGUIComponent* create = Part(MENU_PROFILES, PROFILES_CREATE);
    bool typed = false;
    const std::wstring name = TypedName(box, &typed);
    // Characters and Enter can arrive between two checks of the button: the name is checked again.
    if (!create || !create->IsEnabled() || !IsNewPlayerName(typed ? name.c_str() : nullptr)) {
        if (box) box->SetFocus(true);
        return;
    }
    // After creating, the rows are refreshed and the menu is disabled. EV_PROFILES_BACK with value
    // 1 closes the dialog after 0.5 s and reopens the book 0.3 s after that.
    g_playerProfileDB.CreateProfile(name.c_str());
    Self(EV_PROFILES_REFRESH);
    ClearBox(box);
    cHudProtocol::SetMenuEnabled(MENU_PROFILES, false);
    g_eventQueue.PostEvent(EV_PROFILES_BACK, nullptr, 1, CLOSE_DELAY_SECONDS);
    mainmenu::Grey(create);
    Self(EV_PROFILES_NAME_CHECK);
    // Updates the name label on the main screen.
    m_menu.UpdateNameLabel();
}

void cMainMenuProfiles::OnBack(int value) {
    ClearBox(NameBox(MENU_PROFILES));
    // A positive value from a create skips the dim-out, because the book reopening takes the
    // screen instead.
    if (value <= 0) mainmenu::DimOut();
    mainmenu::CloseDialogThen(MENU_PROFILES, EV_PROFILES_CLOSED);
    if (value > 0) g_eventQueue.PostEvent(EV_BOOK_REOPEN, nullptr, -1, BOOK_DELAY_SECONDS);
}

void cMainMenuProfiles::OnClosed() {
    cHudProtocol::HideMenu(MENU_PROFILES);
    // Profile options are applied only after the dialog is hidden, through the queue.
    g_eventQueue.PostEvent(EV_APPLY_PROFILE_OPTIONS, nullptr, -1);
}

void cMainMenuProfiles::OnSelect(void* data) {
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
    iGUIComponent* clicked = static_cast<iGUIComponent*>(data);
    cCheckbox* box = clicked ? iGUIComponent::AsCheckbox(clicked) : nullptr;
    // The row is the checkbox id less the first select id. For example, id PROFILES_ROW_SELECT + 2
    // gives row 2, and a value outside 0 to PROFILES_ROW_COUNT - 1 is logged as an error.
    const int row = box ? box->GetId() - PROFILES_ROW_SELECT : -1;
    cPlayerProfile* chosen = row >= 0 && row < PROFILES_ROW_COUNT ? g_playerProfileDB.GetProfile(row) : nullptr;
    if (!chosen) {
        LogErrorWithEvents(kModule, __LINE__);
        return;
    }
    if (!box->IsOn()) {
        // The click was on the current player's row: it stays the current one.
        box->SetOn(true);
        return;
    }
    // The row's own player, not the first of its name.
    g_playerProfileDB.SelectProfile(*chosen, true);
    m_menu.UpdateNameLabel();
    for (int k = 0; k < PROFILES_ROW_COUNT; ++k) {
        if (k == row) continue;
        if (iGUIComponent* other = Part(MENU_PROFILES, PROFILES_ROW_SELECT + k))
            if (cCheckbox* otherBox = iGUIComponent::AsCheckbox(other)) otherBox->SetOn(false);
    }
    // Input stops while the choice settles. EV_PROFILE_SELECTED then closes the dialog 0.3 s
    // later.
    cHudProtocol::SetMenuEnabled(MENU_PROFILES, false);
    g_eventQueue.PostEvent(EV_PROFILE_SELECTED, nullptr, -1, BOOK_DELAY_SECONDS);
    PlayClick();
}

void cMainMenuProfiles::OnSelected(int value) {
    if (value <= 0) mainmenu::DimOut();
    mainmenu::CloseDialogThen(MENU_PROFILES, EV_PROFILES_CLOSED);
    if (cPlayerProfile* player = g_playerProfileDB.GetCurrentProfile())
        m_state.bookPage = cMainMenuBook::ProgressPage(player);
    g_eventQueue.PostEvent(EV_BOOK_HIDE, nullptr, -1, BOOK_DELAY_SECONDS);
}

cPlayerProfile* cMainMenuProfiles::DeleteTarget() const {
    if (!m_state.deleteTarget) return nullptr;
    // The row is the stored button's id less the first delete id.
    return g_playerProfileDB.GetProfile(m_state.deleteTarget->GetId() - PROFILES_ROW_DELETE);
}

void cMainMenuProfiles::OnDeleteAsk() {
    cPlayerProfile* target = DeleteTarget();
    if (!target) {
        LogErrorWithEvents(kModule, __LINE__);
        return;
    }
    // For example, a target named Ann makes the question read "Ann ?".
    SetText(MENU_DELETE_PLAYER, DELETE_PLAYER_NAME, (std::wstring(target->GetName()) + L" ?").c_str());
    mainmenu::OpenDialog(MENU_DELETE_PLAYER);
}

void cMainMenuProfiles::OnDeleteYes() {
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
    // The row's own player: another of the same name keeps its file.
    if (cPlayerProfile* target = DeleteTarget()) {
        // When DeleteProfile returns 1, the book is hidden and then shown again through
        // EV_BOOK_HIDDEN.
        if (g_playerProfileDB.DeleteProfile(*target) == 1) Self(EV_BOOK_HIDE);
    } else {
        LogErrorWithEvents(kModule, __LINE__);
    }
    // The answer closes the confirmation the same way whether or not a profile was deleted.
    Self(EV_DELETE_PLAYER_NO);
}

// ---------------------------------------------------------------- the first player

void cMainMenuProfiles::OpenOverFader(int menuId) {
    mainmenu::WholeScreenInput();
    cGUIManager* gui = Gui();
    // The fader starts only when it is not already showing. It goes from alpha 0 to 0.75 over 0.5
    // s, so a dialog opened over another does not flash the dark again.
    if (gui && !gui->IsMenuShown(MENU_FADER)) {
        gui->ShowMenu(MENU_FADER, false, false);
        iGUIComponent* fader = Part(MENU_FADER, 0);
        if (fader) fader->SetAlpha(0.0f);
        cHudProtocol::Fade(fader, 0.0f, DIALOG_FADER_ALPHA, DIALOG_FADER_SECONDS);
    }
    mainmenu::OpenDialog(menuId);
}

void cMainMenuProfiles::OnNewPlayerOpen() {
    // Play releases the flag; when a chapter has come and gone the dialog loads it again rather
    // than show the placeholder in its place.
    if (m_state.flagPictures.GetCount() == 0) {
        // The archive is selected only inside this block, while the flag picture loads.
        cScopedPAKSelection archive(mainmenuload::MAIN_MENU_ARCHIVE);
        m_state.flagPictures.Load(mainmenuload::FLAG_PICTURE_FILE, mainmenuload::FLAG_PICTURE_FORMAT);
    }
    cTexture* flag = cGivenPictures::FindIn(m_state.flagPictures, mainmenuload::FLAG_PICTURE_FILE);
    cImage* picture = iGUIComponent::AsImage(Part(MENU_NEW_PLAYER, NEW_PLAYER_FLAG));
    if (picture && picture->GetTexture() != flag) {
        // The opening restores the saved state: it takes the picture too.
        picture->RestoreState();
        // The flag is given between restore and save, so later restores keep it.
        cGivenPictures::Give(picture, flag);
        picture->SaveState();
    }
    OpenOverFader(MENU_NEW_PLAYER);
}

void cMainMenuProfiles::OnNewPlayerNameCheck() {
    // The check re-posts itself every update while name entry is pending, keeping focus on the box
    // and the button following the name. OnNewPlayerCreate ends the loop.
    if (!m_state.nameEntryPending) return;
    g_eventQueue.PostEventNextUpdate(EV_NEW_PLAYER_NAME_CHECK, nullptr, -1);
    cEditbox* box = NameBox(MENU_NEW_PLAYER);
    if (box) box->SetFocus(true);
    FollowName(box, Part(MENU_NEW_PLAYER, NEW_PLAYER_CREATE));
}

void cMainMenuProfiles::OnNewPlayerCreate() {
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
    cEditbox* box = NameBox(MENU_NEW_PLAYER);
    iGUIComponent* create = Part(MENU_NEW_PLAYER, NEW_PLAYER_CREATE);
    bool typed = false;
    const std::wstring name = TypedName(box, &typed);
    // Characters and Enter can arrive between two checks of the button: the name is checked again.
    if (!create || !create->IsEnabled() || !IsNewPlayerName(typed ? name.c_str() : nullptr)) {
        if (box) box->SetFocus(true);
        return;
    }
    // The placeholder profile is deleted only after the new profile exists, so a player always
    // remains.
    if (!g_playerProfileDB.CreateProfile(name.c_str())) {
        // The store refused it (full, or no file name left): the placeholder stays the player.
        LogErrorWithEvents(kModule, __LINE__);
        if (box) box->SetFocus(true);
        return;
    }
    // A return of -1 is logged, but the dialog still closes.
    if (g_playerProfileDB.DeleteProfile(cPlayerProfile::PLACEHOLDER_NAME) == -1)
        LogErrorWithEvents(kModule, LINE_PLACEHOLDER_NOT_DELETED);
    if (box) box->GetTextPart()->PushAlphaFactor(TYPED_NAME_FACTOR);
    // The queued and delayed copies of the name-check loop are both dropped and the flag is
    // cleared, so no check runs again after the close.
    g_eventQueue.ConsumeEvent(EV_NEW_PLAYER_NAME_CHECK);
    g_eventQueue.CancelDelayedEvent(EV_NEW_PLAYER_NAME_CHECK);
    m_state.nameEntryPending = false;
    if (box) box->SetFocus(false);
    cHudProtocol::SetMenuEnabled(MENU_NEW_PLAYER, false);
    // Value 1 closes the dialog after 0.5 s and reopens the book 0.3 s later.
    g_eventQueue.PostEvent(EV_NEW_PLAYER_CLOSE, nullptr, 1, CLOSE_DELAY_SECONDS);
    mainmenu::Grey(create);
}

void cMainMenuProfiles::OnNewPlayerClose(int value) {
    ClearBox(NameBox(MENU_NEW_PLAYER));
    mainmenu::CloseDialogThen(MENU_NEW_PLAYER, EV_NEW_PLAYER_CLOSED);
    if (value > 0) g_eventQueue.PostEvent(EV_BOOK_REOPEN, nullptr, -1, BOOK_DELAY_SECONDS);
}

// ---------------------------------------------------------------- the game type

void cMainMenuProfiles::OnGameTypeGreeting() {
    cPlayerProfile* player = g_playerProfileDB.GetCurrentProfile();
    const wchar_t* greeting = g_uiText.Find(L"gameTypeMenuText0");
    // For example, a greeting "Hello" and a player "Ann" give "Hello Ann,". A missing string or
    // player leaves its part empty.
    const std::wstring text = FormatToWString(L"%ls %ls,", greeting ? greeting : L"", player ? player->GetName() : L"");
    SetText(MENU_GAME_TYPE, GAME_TYPE_GREETING, text.c_str());
    SetText(MENU_GAME_TYPE, GAME_TYPE_QUESTION, g_uiText.Find(L"gameTypeMenuText1"));
}

void cMainMenuProfiles::OnGameTypeChosen(bool relaxed) {
    if (cPlayerProfile* player = g_playerProfileDB.GetCurrentProfile()) {
        // With no current player, the choice changes nothing but still closes the dialog.
        if (relaxed) player->SetRelaxed();
        else player->SetSurvivor();
    }
    Self(EV_GAME_TYPE_CHOSEN);
}

void cMainMenuProfiles::OnGameTypeClosed() {
    cHudProtocol::HideMenu(MENU_GAME_TYPE);
    // Only at book page 1 do the time and completed parts fade out, without hiding the book. The
    // time's fade ends in EV_BOOK_TIME_FADED, which refreshes the book and fades the time back in.
    if (m_state.bookPageCopy == 1) {
        cHudProtocol::Fade(Part(MENU_CHAPTER_BOOK, BOOK_TIME), -1.0f, 0.0f, BOOK_FADE_SECONDS, EV_BOOK_TIME_FADED);
        cHudProtocol::Fade(Part(MENU_CHAPTER_BOOK, BOOK_COMPLETED), -1.0f, 0.0f, BOOK_FADE_SECONDS);
        return;
    }
    // Every other page hides the whole book, and EV_BOOK_HIDDEN_FOR_TYPE shows it again.
    m_menu.HideChapterBook(BOOK_FADE_SECONDS, EV_BOOK_HIDDEN_FOR_TYPE);
}

void cMainMenuProfiles::OnBookTimeFaded() {
    Self(EV_BOOK_REFRESH);
    cHudProtocol::Fade(Part(MENU_CHAPTER_BOOK, BOOK_TIME), 0.0f, 1.0f, BOOK_FADE_SECONDS);
}

// The players dialog, the first player's name over the placeholder and the game type, driven as a
// player drives them: clicks on the components, characters and Enter into the focused name box.
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>

#include "MainMenuFlowTest.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/win32.h"
#include "support/TestSupport.h"

using namespace mainmenutest;

namespace {

// Fixture for the players, first-player and game-type dialogs. It points the profile store at a
// fresh "profiles" folder under the test directory, fills that folder with players, activates the
// main menu and then advances frames of 0.01 s so that scheduled dialogs and fades can run. Its
// helpers feed characters, Enter and clicks through the GUI manager as a player would. They read
// back names, row boxes, greying and the profile files on disk.
class MainMenuProfiles : public MainMenuFlowTest {
protected:
    // Every path helper here and UseFolder derive from this folder, so one test's profile files
    // all sit under m_dir.
    std::filesystem::path Folder() const { return m_dir / "profiles"; }
    // The file name is the player's name in UTF-8 plus ".pro", so L"Anna" gives profiles/Anna.pro;
    // tests use it to see which player's file exists after a create, rename or delete.
    std::filesystem::path FileOf(const wchar_t* name) const {
        return Folder() / (platform::WideToUtf8(name) + ".pro");
    }
    // The folder is created before the store sees it, and the path is given a trailing slash
    // because the store's folder is joined directly to file names, as in GetFolder() +
    // GetFileName().
    void UseFolder() {
        std::filesystem::create_directories(Folder());
        g_playerProfileDB.SetFolder((platform::Utf8ToWide(Folder().string()) + L"/").c_str());
    }

    // Players in this order, the last one current; each has chosen a game type, so the menu
    // schedules no dialog of its own.
    void Players(std::initializer_list<const wchar_t*> names) {
        // This must run before CreateProfile so that the new players' files are written under the
        // test folder.
        UseFolder();
        for (const wchar_t* name : names) {
            cPlayerProfile* player = g_playerProfileDB.CreateProfile(name);
            // A failed assert only returns from this helper, which is why callers wrap Players in
            // ASSERT_NO_FATAL_FAILURE.
            ASSERT_NE(player, nullptr);
            // This is set after creation, on each player; the game-type test sets the current one
            // back to GAME_TYPE_NONE to get its dialog.
            player->gameType = cPlayerProfile::GAME_TYPE_RELAXED;
        }
    }

    // The menu on screen, past whatever its activation schedules.
    void Start() {
        Activate();
        // That is 150 frames, which is past the book's one-second delay before a new player's
        // dialog.
        RunFor(1.5);
    }

    void RunFor(double seconds) {
        // The 0.005 margin keeps floating drift in t from adding a frame: RunFor(0.5) gives
        // exactly 50 frames of 0.01 s and RunFor(1.2) gives 120.
        for (double t = 0.0; t < seconds - 0.005; t += 0.01) Frame(0.01);
    }

    // The players button.
    void OpenPlayers() {
        // Posting the event stands in for a click on the main screen's button; the half second
        // that follows lets the dialog's pop-in finish before input is sent.
        g_eventQueue.PostEvent(EV_PLAYERS_OPEN, nullptr, -1);
        RunFor(0.5);
    }

    // What the main menu's update does every frame while the players' name box has the focus.
    void UpdateNameCheck() { menu->OnEvent(EV_PROFILES_NAME_CHECK, nullptr, -1); }

    // Each character goes through the GUI manager's OnChar, so only the edit box holding the focus
    // receives it.
    void Type(const wchar_t* text) {
        for (; *text; ++text) gui->OnChar(*text);
    }
    // Backspace(2) after Type(L"Bo") empties the box again.
    void Backspace(int n) {
        for (int i = 0; i < n; ++i) gui->OnChar(cEditbox::KEY_BACKSPACE);
    }
    // The character comes with the key going down, the key event with it coming up.
    void Enter() {
        gui->OnChar(cEditbox::KEY_ENTER);
        // OnKey(VK_RETURN) is the key path the dialogs answer; the fifth-player test checks that
        // the box returns -1 for it once it is no longer bound.
        gui->OnKey(VK_RETURN);
    }
    void Click(iGUIComponent* c) {
        ASSERT_NE(c, nullptr);
        // The centre of the placed hit rectangle is preferred when there is one; no mouse move is
        // sent before the press.
        const D3DXVECTOR2 at = c->HasHitRect() ? c->GetPlacedHitRectCenter() : c->GetCenter();
        // The press and release land at the same point, which forms a whole click on the component
        // found there.
        gui->OnMousePressed(at.x, at.y);
        gui->OnMouseReleased(at.x, at.y);
    }

    cEditbox* Box(int menuId, int id) {
        // A missing component yields null here instead of reaching AsEditbox.
        iGUIComponent* c = Component(menuId, id);
        return c ? iGUIComponent::AsEditbox(c) : nullptr;
    }
    // Row components have consecutive ids, so row 1's box is PROFILES_ROW_SELECT + 1; names and
    // delete buttons follow the same scheme.
    cCheckbox* RowBox(int row) { return iGUIComponent::AsCheckbox(Component(MENU_PROFILES, PROFILES_ROW_SELECT + row)); }
    std::wstring TextOf(int menuId, int id) {
        iGUIComponent* c = Component(menuId, id);
        const wchar_t* text = c ? iGUIComponent::AsText(c)->GetText() : nullptr;
        // "(none)" stands in for a missing component or text, so a comparison fails with a
        // readable value.
        return text ? text : L"(none)";
    }
    // Greyed means disabled and drawn at half its own alpha; for example, alpha 0.8 with final
    // alpha 0.4 passes within 1e-5. A null component counts as not greyed.
    static bool IsGreyed(iGUIComponent* c) {
        return c && !c->IsEnabled() && std::abs(c->GetFinalAlpha() - c->GetAlpha() * 0.5f) < 1e-5f;
    }
    bool Shown(int menuId) { return gui->IsMenuShown(menuId); }
    bool Enabled(int menuId) { return gui->GetMenu(menuId)->IsEnabled(); }
    // This gives a printable string instead of null when no player is current.
    const wchar_t* Current() {
        cPlayerProfile* player = g_playerProfileDB.GetCurrentProfile();
        return player ? player->GetName() : L"(none)";
    }
    int ProfileFiles() const {
        int n = 0;
        // Only entries with the ".pro" extension directly in the folder count; the comparison's
        // bool adds 0 or 1.
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) n += entry.path().extension() == ".pro";
        return n;
    }
};

// ---------------------------------------------------------------- the first player

class FirstPlayer : public MainMenuProfiles {
protected:
    // A first start: no profile file, so the store makes the placeholder.
    void StartWithPlaceholder() {
        UseFolder();
        // Loading an empty folder makes the store create the placeholder player and write its
        // file, which both asserts check before the menu starts.
        g_playerProfileDB.LoadAll();
        ASSERT_STREQ(Current(), L"zq__");
        ASSERT_TRUE(std::filesystem::exists(FileOf(L"zq__")));
        // The book asks a player without a name for one.
        Start();
    }
    // The create button is looked up again on every call.
    iGUIComponent* Create() { return Component(MENU_NEW_PLAYER, NEW_PLAYER_CREATE); }
};

// Enter renames the placeholder rather than adding a player: the count stays 1, Anna.pro appears
// and the placeholder's file is gone.
TEST_F(FirstPlayer, TheTypedNameReplacesThePlaceholderOnDiskAndTheNameCheckStops) {
    ASSERT_NO_FATAL_FAILURE(StartWithPlaceholder());
    ASSERT_TRUE(Shown(MENU_NEW_PLAYER));
    EXPECT_TRUE(Shown(MENU_FADER));
    EXPECT_TRUE(Box(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX)->HasFocus());
    EXPECT_TRUE(IsGreyed(Create())) << "nothing typed yet";

    Type(L"Anna");
    // One frame lets the menu's update run the name check on "Anna", which enables the create
    // button.
    Frame();
    EXPECT_TRUE(Create()->IsEnabled());
    Enter();

    EXPECT_STREQ(Current(), L"Anna");
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(FileOf(L"Anna")));
    EXPECT_FALSE(std::filesystem::exists(FileOf(L"zq__")));
    EXPECT_EQ(ProfileFiles(), 1);
    EXPECT_FALSE(menu->State().nameEntryPending);
    EXPECT_FALSE(Enabled(MENU_NEW_PLAYER));
    // No error may be logged under this source and key during the rename.
    EXPECT_EQ(Errors("cMainMenuCartridge", 5068), 0);

    // The checks are counted after Enter; 120 further frames must not add one.
    const int checks = Count(EV_NEW_PLAYER_NAME_CHECK);
    RunFor(1.2);
    EXPECT_EQ(Count(EV_NEW_PLAYER_NAME_CHECK), checks) << "the name check loop stopped";
    // Exactly one close is posted, and it carries the value 1.
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_NEW_PLAYER_CLOSE, 1), 1);
    EXPECT_EQ(Count(EV_NEW_PLAYER_CLOSED), 1);
    EXPECT_FALSE(Shown(MENU_NEW_PLAYER));
    EXPECT_EQ(Count(EV_BOOK_REOPEN), 1) << "the book opens for the new player";
    // The closed dialog's name box holds no text, so its next opening starts empty.
    EXPECT_EQ(Box(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX)->GetText(), nullptr);
}

// Characters and Enter of one frame reach the dialog before its check greys the button.
TEST_F(FirstPlayer, ABlankNameEnteredBeforeTheCheckCreatesNothing) {
    // The create handler itself must refuse the blank name, because the button is still enabled
    // from "Bo" when Enter arrives.
    ASSERT_NO_FATAL_FAILURE(StartWithPlaceholder());
    Type(L"Bo");
    Frame();
    ASSERT_TRUE(Create()->IsEnabled());
    Backspace(2);
    Type(L"  ");
    Enter();
    // The refused Enter leaves the focus in the box, so the player can type again.
    EXPECT_TRUE(Box(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX)->HasFocus());

    // After 100 frames nothing has changed: the placeholder is still current, there is one file,
    // name entry is still pending and no close has been posted.
    RunFor(1.0);
    EXPECT_STREQ(Current(), L"zq__");
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(FileOf(L"zq__")));
    EXPECT_EQ(ProfileFiles(), 1);
    EXPECT_TRUE(menu->State().nameEntryPending);
    EXPECT_TRUE(Shown(MENU_NEW_PLAYER));
    EXPECT_TRUE(Enabled(MENU_NEW_PLAYER));
    EXPECT_EQ(Count(EV_NEW_PLAYER_CLOSE), 0);
    EXPECT_TRUE(IsGreyed(Create())) << "the check still runs";
}

// The book schedules the dialog a second after the menu shows; until it opens the mouse reaches nothing.
TEST_F(MainMenuProfiles, TheMouseWaitsForTheDialogANewPlayerGets) {
    // Each case names the dialog the book schedules, the button whose click proves that dialog
    // takes input, and the event that button posts.
    struct Case {
        const char* name;
        bool placeholder;  // else a named player without a game type
        int dialog;
        int button;
        int event;
    };
    const Case cases[] = {
        {"first player", true, MENU_NEW_PLAYER, NEW_PLAYER_CREATE, EV_NEW_PLAYER_CREATE},
        {"game type", false, MENU_GAME_TYPE, GAME_TYPE_SURVIVOR, EV_GAME_TYPE_SURVIVOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the store. The placeholder case comes first, before any case has
        // written a profile file to the folder.
        UseFolder();
        g_playerProfileDB.Clear();
        if (c.placeholder) {
            g_playerProfileDB.LoadAll();
        } else {
            // Ann is created with no game type, so the book schedules the game-type dialog for
            // her.
            ASSERT_NE(g_playerProfileDB.CreateProfile(L"Ann"), nullptr);
        }
        Activate();
        // Past the screen's own fade-in, which holds clicks back by itself.
        RunFor(0.75);
        // After 75 frames the fade-in is over but the one-second schedule is not; this click must
        // post nothing and open nothing.
        Click(Component(MENU_MAIN, MAIN_PLAYERS_BUTTON));
        RunFor(0.1);
        EXPECT_EQ(Count(EV_PLAYERS_OPEN), 0);
        EXPECT_FALSE(Shown(c.dialog));

        // This brings the total to about 1.15 s, past the delay, so the scheduled dialog shows.
        RunFor(0.3);
        ASSERT_TRUE(Shown(c.dialog));
        // The first-player case needs a name in its box so that the next frame's check enables the
        // create button.
        Type(L"Bo");
        Frame();
        Click(Component(c.dialog, c.button));
        EXPECT_EQ(Count(c.event), 1);
        // The first player goes on to the game type: the next case starts from a clear screen.
        RunFor(2.0);
        // Deactivating the menu cartridge and hiding every menu lets the next case's Activate
        // start from nothing shown.
        g_cartridgeManager.DeactivateCartridge(CART_MAIN_MENU);
        gui->HideAllMenus();
    }
}

// ---------------------------------------------------------------- the players dialog

TEST_F(MainMenuProfiles, TheDialogListsThePlayersAndMarksTheCurrentOne) {
    // The string table's "available" entry is the text of an empty row.
    g_uiText.Add(L"free place", L"available");
    const wchar_t* names[] = {L"Ann", L"Bo", L"Cy"};
    ASSERT_NO_FATAL_FAILURE(Players({names[0], names[1], names[2]}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    ASSERT_TRUE(Shown(MENU_PROFILES));
    for (int row = 0; row < PROFILES_ROW_COUNT; ++row) {
        SCOPED_TRACE(row);
        iGUIComponent* name = Component(MENU_PROFILES, PROFILES_ROW_NAME + row);
        iGUIComponent* select = Component(MENU_PROFILES, PROFILES_ROW_SELECT + row);
        iGUIComponent* remove = Component(MENU_PROFILES, PROFILES_ROW_DELETE + row);
        if (row < 3) {
            EXPECT_EQ(TextOf(MENU_PROFILES, PROFILES_ROW_NAME + row), names[row]);
            EXPECT_EQ(RowBox(row)->IsOn(), row == 2) << "the last one made is current";
            EXPECT_TRUE(select->IsEnabled());
            EXPECT_TRUE(remove->IsEnabled());
            // A filled row's name is drawn at full alpha; a free row's name is drawn at half.
            EXPECT_FLOAT_EQ(name->GetFinalAlpha(), name->GetAlpha());
        } else {
            EXPECT_EQ(TextOf(MENU_PROFILES, PROFILES_ROW_NAME + row), L"free place");
            EXPECT_FALSE(RowBox(row)->IsOn());
            EXPECT_TRUE(IsGreyed(select));
            EXPECT_TRUE(IsGreyed(remove));
            EXPECT_FLOAT_EQ(name->GetFinalAlpha(), name->GetAlpha() * 0.5f);
        }
    }
    cEditbox* box = Box(MENU_PROFILES, PROFILES_NAME_BOX);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(box->IsEnabled());
    // While there is room for another player, the name box is shown, enabled and focused.
    EXPECT_TRUE(box->HasFocus());
    EXPECT_TRUE(Component(MENU_PROFILES, PROFILES_NEW_LABEL)->IsVisible());
    EXPECT_FALSE(Component(MENU_PROFILES, PROFILES_WARNING)->IsVisible());
    EXPECT_TRUE(IsGreyed(Component(MENU_PROFILES, PROFILES_CREATE))) << "the empty box was checked";
}

TEST_F(MainMenuProfiles, TheOnlyPlayerCannotBeDeleted) {
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    // With a single player, the first row's delete button is greyed. A click on it posts no
    // delete, and Ann's file remains.
    iGUIComponent* remove = Component(MENU_PROFILES, PROFILES_ROW_DELETE);
    EXPECT_TRUE(IsGreyed(remove));
    Click(remove);
    RunFor(0.5);
    EXPECT_EQ(Count(EV_PROFILE_DELETE), 0);
    EXPECT_TRUE(Shown(MENU_PROFILES));
    EXPECT_TRUE(std::filesystem::exists(FileOf(L"Ann")));
}

TEST_F(MainMenuProfiles, ATypedNameBecomesTheCurrentPlayerAndTheDialogCloses) {
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    Type(L"Bo");
    // The name check is run directly and then a frame follows, so the create button reflects "Bo"
    // before Enter.
    UpdateNameCheck();
    Frame();
    ASSERT_TRUE(Component(MENU_PROFILES, PROFILES_CREATE)->IsEnabled());
    Enter();

    EXPECT_STREQ(Current(), L"Bo");
    EXPECT_TRUE(std::filesystem::exists(FileOf(L"Bo")));
    EXPECT_TRUE(std::filesystem::exists(FileOf(L"Ann")));
    // The new player takes the second row and its box; Ann's row box turns off.
    EXPECT_EQ(TextOf(MENU_PROFILES, PROFILES_ROW_NAME + 1), L"Bo");
    EXPECT_TRUE(RowBox(1)->IsOn());
    EXPECT_FALSE(RowBox(0)->IsOn());
    EXPECT_FALSE(Enabled(MENU_PROFILES));
    // At least one store is required; the exact count is not pinned.
    EXPECT_GE(Count(EV_STORE_OPTIONS), 1);

    RunFor(1.2);
    // After 120 frames the dialog has closed with back value 1, the new profile's options have
    // been applied and the book has reopened.
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_PROFILES_BACK, 1), 1);
    EXPECT_EQ(Count(EV_PROFILES_CLOSED), 1);
    EXPECT_EQ(Count(EV_APPLY_PROFILE_OPTIONS), 1);
    EXPECT_FALSE(Shown(MENU_PROFILES));
    EXPECT_EQ(Count(EV_BOOK_REOPEN), 1);
    EXPECT_EQ(Count(EV_MENU_DIM_CLEARED), 0) << "the dim stays for the book's next dialog";
}

// Each case types a name into the box after "Bo" was checked and erased. Cases that are not
// checked send Enter while the button is still enabled, so the create handler's own refusal is
// tested. Checked cases test the greying as well.
struct RefusedName {
    const char* label;
    const wchar_t* typed;      // after "Bo" is typed, checked and erased
    bool checkedBeforeEnter;   // the menu's update ran between the typing and Enter
};

// GoogleTest prints the parameter in failure messages through this overload; only the label is
// shown.
void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.label; }

class RefusedNames : public MainMenuProfiles, public testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNames, CreateNothingAndKeepTheDialogOpen) {
    const RefusedName& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Players({L"Tester"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    Type(L"Bo");
    UpdateNameCheck();
    // The button must be enabled from "Bo" first, so any later greying is the check's answer to
    // the new text.
    ASSERT_TRUE(Component(MENU_PROFILES, PROFILES_CREATE)->IsEnabled());
    Backspace(2);
    Type(c.typed);
    if (c.checkedBeforeEnter) {
        UpdateNameCheck();
        EXPECT_TRUE(IsGreyed(Component(MENU_PROFILES, PROFILES_CREATE)));
    }
    Enter();
    // Every refused case leaves the focus in the box.
    EXPECT_TRUE(Box(MENU_PROFILES, PROFILES_NAME_BOX)->HasFocus()) << "the box takes the focus back";

    RunFor(1.0);
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 1);
    EXPECT_STREQ(Current(), L"Tester");
    EXPECT_EQ(ProfileFiles(), 1);
    EXPECT_TRUE(Shown(MENU_PROFILES));
    EXPECT_TRUE(Enabled(MENU_PROFILES));
    EXPECT_EQ(Count(EV_PROFILES_BACK), 0);
}

// The "Existing" case differs from "Tester" only in letter case and is still refused.
INSTANTIATE_TEST_SUITE_P(MainMenuProfiles, RefusedNames,
                         testing::Values(RefusedName{"Empty", L"", false}, RefusedName{"Blank", L"   ", false},
                                         RefusedName{"Existing", L"tESTER", false},
                                         RefusedName{"BlankChecked", L" ", true},
                                         RefusedName{"ExistingChecked", L"Tester", true}),
                         [](const testing::TestParamInfo<RefusedName>& info) { return std::string(info.param.label); });

TEST_F(MainMenuProfiles, AFifthPlayerCannotBeMade) {
    // Four players fill the dialog: the box is hidden, disabled and unfocused, and the warning
    // replaces the new-player label.
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann", L"Bo", L"Cy", L"Di"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    cEditbox* box = Box(MENU_PROFILES, PROFILES_NAME_BOX);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(box->HasFocus());
    EXPECT_TRUE(Component(MENU_PROFILES, PROFILES_WARNING)->IsVisible());
    EXPECT_FALSE(Component(MENU_PROFILES, PROFILES_NEW_LABEL)->IsVisible());
    EXPECT_TRUE(IsGreyed(Component(MENU_PROFILES, PROFILES_CREATE)));
    EXPECT_EQ(box->OnKey(VK_RETURN), -1) << "Enter is no longer bound";

    // Even a name that reaches the box and a create request do nothing.
    box->SetText(L"Eve");
    // "Eve" is placed in the box directly, then typed and entered, then requested as the button
    // would; no path may add a fifth profile or file.
    Type(L"Eve");
    Enter();
    UpdateNameCheck();
    EXPECT_TRUE(IsGreyed(Component(MENU_PROFILES, PROFILES_CREATE)));
    g_eventQueue.PostEvent(EV_PROFILE_CREATE, nullptr, -1);
    RunFor(1.0);
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 4);
    EXPECT_EQ(ProfileFiles(), 4);
    EXPECT_FALSE(std::filesystem::exists(FileOf(L"Eve")));
    EXPECT_TRUE(Shown(MENU_PROFILES));
}

TEST_F(MainMenuProfiles, SelectingAnotherPlayerSavesTheOldOneAndClosesTheDialog) {
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann", L"Bo"}));
    // Ann's progress of 3 should become the book's page; Bo's tutbits of 77 is an in-memory change
    // that must reach disk when the selection changes.
    g_playerProfileDB.GetProfile(0)->chapterProgress = 3;
    cPlayerProfile* bo = g_playerProfileDB.GetCurrentProfile();
    bo->tutbits = 77;
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    // Clearing the spy first means only the click's sound is counted.
    spy->Clear();
    Click(Component(MENU_PROFILES, PROFILES_ROW_SELECT));

    EXPECT_STREQ(Current(), L"Ann");
    EXPECT_TRUE(RowBox(0)->IsOn());
    EXPECT_FALSE(RowBox(1)->IsOn());
    EXPECT_FALSE(Enabled(MENU_PROFILES));
    EXPECT_GE(Count(EV_STORE_OPTIONS), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_BUTTON_CLICK), 1);
    cPlayerProfile saved;
    // A fresh profile loaded from Bo's file shows whether the old player was written before the
    // switch.
    ASSERT_EQ(saved.Load(platform::Utf8ToWide(FileOf(L"Bo").string()).c_str()), cPlayerProfile::LOAD_OK);
    EXPECT_EQ(saved.tutbits, 77) << "the old player was saved on the change";

    RunFor(1.0);
    EXPECT_EQ(Count(EV_PROFILE_SELECTED), 1);
    EXPECT_FALSE(Shown(MENU_PROFILES));
    EXPECT_EQ(Count(EV_APPLY_PROFILE_OPTIONS), 1);
    EXPECT_GE(Count(EV_MENU_DIM_CLEARED), 1);
    // The book page equals Ann's chapterProgress of 3.
    EXPECT_EQ(menu->State().bookPage, 3) << "the book opens at the new player's progress";
    EXPECT_EQ(Count(EV_BOOK_HIDE), 1);
}

TEST_F(MainMenuProfiles, SelectingTheCurrentRowAgainKeepsItOnAndClosesNothing) {
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann", L"Bo"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    // Clicking the current row's box posts a select, yet the box stays on, the dialog stays open
    // and no EV_PROFILE_SELECTED follows.
    Click(Component(MENU_PROFILES, PROFILES_ROW_SELECT + 1));
    EXPECT_EQ(Count(EV_PROFILE_SELECT), 1);
    EXPECT_TRUE(RowBox(1)->IsOn());
    EXPECT_FALSE(RowBox(0)->IsOn());
    RunFor(1.0);
    EXPECT_STREQ(Current(), L"Bo");
    EXPECT_TRUE(Shown(MENU_PROFILES));
    EXPECT_TRUE(Enabled(MENU_PROFILES));
    EXPECT_EQ(Count(EV_PROFILE_SELECTED), 0);
}

// Each case gives the deleted row, the player current afterwards, the first three row names
// afterwards, and whether the book is hidden once to follow a new current player.
struct Deletion {
    const char* label;
    int row;                 // of Ann, Bo, Cy with Cy current
    const wchar_t* current;  // afterwards
    const wchar_t* rows[3];  // afterwards
    bool bookRefreshed;
};

void PrintTo(const Deletion& c, std::ostream* os) { *os << c.label; }

class Deletions : public MainMenuProfiles, public testing::WithParamInterface<Deletion> {};

TEST_P(Deletions, AskFirstThenDeleteTheFileAndReopenTheDialog) {
    const Deletion& c = GetParam();
    // Free rows show "-", so the expected rows can be compared directly.
    g_uiText.Add(L"-", L"available");
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann", L"Bo", L"Cy"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    // The name is read before the click; it is then used for the confirmation text and for the
    // file path.
    const std::wstring doomed = TextOf(MENU_PROFILES, PROFILES_ROW_NAME + c.row);
    Click(Component(MENU_PROFILES, PROFILES_ROW_DELETE + c.row));
    RunFor(0.6);
    EXPECT_FALSE(Shown(MENU_PROFILES));
    ASSERT_TRUE(Shown(MENU_DELETE_PLAYER));
    // The confirmation shows the name followed by " ?".
    EXPECT_EQ(TextOf(MENU_DELETE_PLAYER, DELETE_PLAYER_NAME), doomed + L" ?");

    // Yes deletes the file at once, before any frame, leaving two of the three files.
    Click(Component(MENU_DELETE_PLAYER, CONFIRM_YES));
    EXPECT_FALSE(std::filesystem::exists(FileOf(doomed.c_str())));
    EXPECT_EQ(ProfileFiles(), 2);
    EXPECT_STREQ(Current(), c.current);

    RunFor(0.8);
    EXPECT_FALSE(Shown(MENU_DELETE_PLAYER));
    ASSERT_TRUE(Shown(MENU_PROFILES)) << "the players dialog opens again";
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(TextOf(MENU_PROFILES, PROFILES_ROW_NAME + row), c.rows[row]) << row;
        // Only the row that names the current player has its box on; "-" rows never match.
        EXPECT_EQ(RowBox(row)->IsOn(), c.rows[row] == std::wstring(c.current)) << row;
    }
    EXPECT_EQ(Count(EV_BOOK_HIDDEN) == 1, c.bookRefreshed) << "the book follows a new current player";
}

// Deleting current Cy in row 2 makes Bo current. Deleting Ann in row 0 moves Bo and Cy up, keeps
// Cy current and does not refresh the book.
INSTANTIATE_TEST_SUITE_P(MainMenuProfiles, Deletions,
                         testing::Values(Deletion{"CurrentGoesToItsNeighbour", 2, L"Bo", {L"Ann", L"Bo", L"-"}, true},
                                         Deletion{"AnotherKeepsTheCurrent", 0, L"Cy", {L"Bo", L"Cy", L"-"}, false}),
                         [](const testing::TestParamInfo<Deletion>& info) { return std::string(info.param.label); });

// Two files may hold players of one name (a player typed "Guest", the Guests of damaged files). A
// row once selected and deleted the first player of its name: the click on the second Guest kept
// the first one current, and its deletion took the first one's file.
TEST_F(MainMenuProfiles, EachRowSelectsAndDeletesItsOwnPlayerWhenTwoShareAName) {
    UseFolder();
    const wchar_t* folder = g_playerProfileDB.GetFolder();
    // b.pro first: the later player is the newer one, listed first.
    for (int hints : {2, 1}) {
        // The two players are written directly with no name set, and they differ only in hints (1
        // for a.pro, 2 for b.pro), so each row can be traced to its file.
        cPlayerProfile guest;
        guest.gameType = cPlayerProfile::GAME_TYPE_RELAXED;
        guest.chapters[0].hints = hints;
        guest.SetFileName(hints == 1 ? L"a.pro" : L"b.pro");
        ASSERT_TRUE(guest.Save(folder));
    }
    g_playerProfileDB.LoadAll();
    // Ann is added last and becomes current, taking row 2 behind the two Guests.
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann"}));
    ASSERT_NO_FATAL_FAILURE(Start());

    OpenPlayers();
    ASSERT_EQ(TextOf(MENU_PROFILES, PROFILES_ROW_NAME + 1), L"Guest");
    Click(Component(MENU_PROFILES, PROFILES_ROW_SELECT + 1));
    // Selecting row 1 must make profile 1 current, the one with hints 2, and not the first player
    // called Guest.
    EXPECT_EQ(g_playerProfileDB.GetCurrentProfile(), g_playerProfileDB.GetProfile(1));
    EXPECT_EQ(g_playerProfileDB.GetCurrentProfile()->chapters[0].hints, 2);
    EXPECT_TRUE(RowBox(1)->IsOn());
    EXPECT_FALSE(RowBox(0)->IsOn());
    RunFor(1.0);

    OpenPlayers();
    // Ann is made current again, so the Guest deleted next is not the current player.
    Click(Component(MENU_PROFILES, PROFILES_ROW_SELECT + 2));
    ASSERT_STREQ(Current(), L"Ann");
    RunFor(1.0);
    OpenPlayers();
    Click(Component(MENU_PROFILES, PROFILES_ROW_DELETE + 1));
    RunFor(0.6);
    Click(Component(MENU_DELETE_PLAYER, CONFIRM_YES));
    // Deleting row 1 must remove b.pro, the hints-2 player, and leave a.pro as profile 0.
    EXPECT_TRUE(std::filesystem::exists(Folder() / "a.pro"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "b.pro"));
    ASSERT_EQ(g_playerProfileDB.GetProfileCount(), 2);
    EXPECT_EQ(g_playerProfileDB.GetProfile(0)->chapters[0].hints, 1);
    EXPECT_STREQ(Current(), L"Ann");
}

TEST_F(MainMenuProfiles, NoOnDeleteKeepsThePlayer) {
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann", L"Bo"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenPlayers();
    Click(Component(MENU_PROFILES, PROFILES_ROW_DELETE));
    RunFor(0.6);
    // No closes the confirmation; after 80 frames the players dialog shows again with both players
    // and both files.
    Click(Component(MENU_DELETE_PLAYER, CONFIRM_NO));
    RunFor(0.8);
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 2);
    EXPECT_EQ(ProfileFiles(), 2);
    EXPECT_FALSE(Shown(MENU_DELETE_PLAYER));
    EXPECT_TRUE(Shown(MENU_PROFILES));
}

// ---------------------------------------------------------------- the game type

struct GameTypeChoice {
    const char* label;
    int button;
    int gameType;
    // The page is written into bookPageCopy before the click, and it decides which closing path
    // the book takes.
    int page;  // the book's page when the dialog closes
};

void PrintTo(const GameTypeChoice& c, std::ostream* os) { *os << c.label; }

class GameTypes : public MainMenuProfiles, public testing::WithParamInterface<GameTypeChoice> {};

TEST_P(GameTypes, TheChoiceGoesToTheProfileAndTheDialogClosesWithItsFinishEvents) {
    const GameTypeChoice& c = GetParam();
    // The greeting is the string-table text followed by a space, the current player's name and a
    // comma.
    g_uiText.Add(L"Welcome", L"gameTypeMenuText0");
    g_uiText.Add(L"How will you play?", L"gameTypeMenuText1");
    ASSERT_NO_FATAL_FAILURE(Players({L"Ann"}));
    // Resetting the game type after Players brings the scheduled game-type dialog back.
    g_playerProfileDB.GetCurrentProfile()->gameType = cPlayerProfile::GAME_TYPE_NONE;
    // The book asks a player without a game type for one, a second after the menu shows.
    Activate();
    // Both texts are filled in at activation, before the dialog shows.
    EXPECT_EQ(TextOf(MENU_GAME_TYPE, GAME_TYPE_GREETING), L"Welcome Ann,");
    EXPECT_EQ(TextOf(MENU_GAME_TYPE, GAME_TYPE_QUESTION), L"How will you play?");
    RunFor(0.9);
    EXPECT_FALSE(Shown(MENU_GAME_TYPE));
    // The spy is cleared between 90 and 160 frames, so the single open sound counted belongs to
    // this dialog.
    spy->Clear();
    RunFor(0.7);
    ASSERT_TRUE(Shown(MENU_GAME_TYPE));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_BUTTON_OPEN), 1);
    EXPECT_TRUE(Shown(MENU_FADER));
    // The fader dims to 0.75 under this dialog.
    EXPECT_NEAR(Component(MENU_FADER, 0)->GetAlpha(), 0.75f, 1e-3f);

    menu->State().bookPageCopy = c.page;
    Click(Component(MENU_GAME_TYPE, c.button));
    // The click writes the game type into the current profile at once.
    EXPECT_EQ(g_playerProfileDB.GetCurrentProfile()->gameType, c.gameType);

    RunFor(0.8);
    EXPECT_EQ(Count(EV_GAME_TYPE_CLOSED), 1);
    EXPECT_FALSE(Shown(MENU_GAME_TYPE));
    EXPECT_EQ(Count(EV_MENU_DIM_CLEARED), 1);
    // On the first page only the time text changes; another page goes and comes back whole.
    EXPECT_EQ(Count(EV_BOOK_TIME_FADED), c.page == 1 ? 1 : 0);
    EXPECT_EQ(Count(EV_BOOK_HIDDEN_FOR_TYPE), c.page == 1 ? 0 : 1);
    // After 40 more frames the time and heading are back at full alpha on either path.
    RunFor(0.4);
    EXPECT_FLOAT_EQ(Component(MENU_CHAPTER_BOOK, BOOK_TIME)->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Component(MENU_CHAPTER_BOOK, BOOK_HEADING)->GetAlpha(), 1.0f);
}

// Two cases close on page 1 and one on page 2, which covers both book paths.
INSTANTIATE_TEST_SUITE_P(MainMenuProfiles, GameTypes,
                         testing::Values(GameTypeChoice{"Relaxed", GAME_TYPE_RELAXED, cPlayerProfile::GAME_TYPE_RELAXED, 1},
                                         GameTypeChoice{"Survivor", GAME_TYPE_SURVIVOR,
                                                        cPlayerProfile::GAME_TYPE_SURVIVOR, 1},
                                         GameTypeChoice{"RelaxedOnALaterPage", GAME_TYPE_RELAXED,
                                                        cPlayerProfile::GAME_TYPE_RELAXED, 2}),
                         [](const testing::TestParamInfo<GameTypeChoice>& info) { return std::string(info.param.label); });

}  // namespace

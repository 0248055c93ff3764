// The main menu's fourteen menus as its Load leaves them: built, none shown, every component where
// the flows expect it with the events it posts, the frame every dialog shares, the askew book page,
// the name boxes, the saved dialog states an opening brings back, and one frame of the main screen
// and one of a dialog drawn and kept as PNG.
#include <cmath>
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cText.h"
#include "frontend/MainMenuTest.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/cMainMenuMenus.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "platform/win32.h"

using namespace mainmenutest;

namespace {

// Tolerance, in world units, for positions, sizes, hit rectangles and colour channels; the
// rotation check uses a tighter 1e-6 and the cloud drift a looser 1e-3.
constexpr float kEps = 1e-4f;
// Every picture is the 0.1 x 0.1 placeholder while no texture list holds it.
constexpr float kPlaceholder = 0.1f;

// Fourteen menu ids, one for each menu the first check expects Build to make; a menu missing here
// would go unchecked for existence, visibility and repeated ids.
const int kMenus[] = {MENU_BLOCK_FOUND,  MENU_BLOCK_HINT,    MENU_BLOCK_ITEM,    MENU_PAUSE_OVERLAY, MENU_MAIN,
                      MENU_DELETE_PLAYER, MENU_PROFILES,      MENU_OPTIONS,       MENU_AFTER_ENDING,  MENU_GAME_TYPE,
                      MENU_NEW_PLAYER,    MENU_CHAPTER_BOOK,  MENU_QUIT_CONFIRM,  MENU_START_OVER};
// The eight menus among kMenus that carry the shared dialog frame; the main screen, the pause
// overlay, the block menus and the chapter book are left out.
const int kDialogs[] = {MENU_DELETE_PLAYER, MENU_PROFILES,   MENU_OPTIONS,      MENU_AFTER_ENDING,
                        MENU_GAME_TYPE,     MENU_NEW_PLAYER, MENU_QUIT_CONFIRM, MENU_START_OVER};

// Texts of the ui table the menus show, so that a text can be told from its key.
const wchar_t* const kUiKeys[] = {L"areusure",  L"profilemenu2", L"options",      L"inengland", L"difficulty",
                                  L"newplayer", L"gamepaused",   L"resumehint",   L"playgame",  L"dificulty",
                                  L"available", L"prowarn",      L"quitoverconfirm", L"startoverconfirm"};
// Wraps a key in angle brackets, so "options" reads "<options>"; a component showing "<options>"
// took its text from the table, while one showing plain "options" shows the bare key.
std::wstring UiText(const std::wstring& key) { return L"<" + key + L">"; }

// Each test gets freshly registered texts and freshly built menus, and reads them back through
// gui.
class MainMenuMenus : public MainMenuTest {
protected:
    // The order matters: the base setup runs first, the bracketed texts are registered before
    // Build so the built texts already carry them, and the hook runs between the two.
    void SetUp() override {
        MainMenuTest::SetUp();
        // Registers every key of kUiKeys together with its bracketed text.
        for (const wchar_t* key : kUiKeys) g_uiText.Add(UiText(key).c_str(), key);
        BeforeBuild();
        // Build runs on a temporary, yet the tests later find every menu through gui, so the menus
        // outlive the object that built them.
        cMainMenuMenus().Build();
    }
    // Does nothing here; MainMenuFrames overrides it to open a screen with pictures and fonts
    // before the menus are built.
    virtual void BeforeBuild() {}

    // Returns an empty string when the component is not a text or holds no text, so a comparison
    // fails with a readable value instead of reading through a null pointer.
    static std::wstring TextOf(iGUIComponent* c) {
        cText* text = iGUIComponent::AsText(c);
        return text && text->GetText() ? text->GetText() : L"";
    }

    // The world size of 0 x 2 pixels: the figure and its buttons stand relative to it.
    static D3DXVECTOR2 B() { return PixelsToWorldSize(0, 2); }
};

// Beyond existing and being hidden, each menu must have no repeated component ids, and building
// must post no events at all.
TEST_F(MainMenuMenus, BuildMakesEveryMenuAndShowsNone) {
    for (int id : kMenus) {
        cGUIMenu* menu = gui->GetMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_FALSE(gui->IsMenuShown(id)) << id;
        EXPECT_EQ(RepeatedIds(id), std::vector<int>{}) << id;
    }
    EXPECT_EQ(gui->GetShownCount(), 0);
    EXPECT_TRUE(twtest::RecordedIds().empty());
}

// Component counts per menu; the dialog sums are frame plus content, so the profiles menu is 5 + 7
// + 12 + 1 = 25, and the after-ending dialog, which has no plate, is 4 + 3 = 7.
TEST_F(MainMenuMenus, ComponentCountsMatchTheLayouts) {
    struct Case {
        int menu;
        int count;
    };
    // A dialog frame is five components, four without the title plate.
    const Case cases[] = {
        {MENU_BLOCK_FOUND, 0},       {MENU_BLOCK_HINT, 0},       {MENU_BLOCK_ITEM, 0},
        {MENU_PAUSE_OVERLAY, 3},     {MENU_MAIN, 18},            {MENU_DELETE_PLAYER, 5 + 4},
        {MENU_PROFILES, 5 + 7 + 12 + 1}, {MENU_OPTIONS, 5 + 11}, {MENU_AFTER_ENDING, 4 + 3},
        {MENU_GAME_TYPE, 5 + 8},     {MENU_NEW_PLAYER, 5 + 3},   {MENU_CHAPTER_BOOK, 15},
        {MENU_QUIT_CONFIRM, 5 + 3},  {MENU_START_OVER, 5 + 3},
    };
    // The three block menus come out of Build with no components at all.
    for (const Case& c : cases) EXPECT_EQ(gui->GetMenu(c.menu)->GetComponentCount(), c.count) << c.menu;
}

// Where a component stands (its top-left corner, or its centre where the layout centres it) and
// what it posts on a click, Escape and Enter (-1: nothing).
struct PlaceCase {
    int menu;
    int id;
    float x, y;
    // Picks GetCenter over GetPosition when the expected point is checked.
    bool centred;
    // Each of these is compared with the event id the component returns; -1 means it posts
    // nothing.
    int click, escape, enter;
};

// Every case checks one place and three events, so moving a component or rewiring a button in the
// layout shows up here by menu and id.
TEST_F(MainMenuMenus, ComponentsStandWhereTheFlowsExpectThemAndPostTheirEvents) {
    // The main figure and its buttons are written as offsets from b, so they move with the screen
    // size: the left half of the figure stands at (b.x - 0.42, b.y + 0.38).
    const D3DXVECTOR2 b = B();
    // World y grows upward from this origin: the book bottom lies one placeholder height below the
    // top, and the frame check samples the bottom-right corner at origin plus (width, -height).
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    // World height of a 20-pixel line; the after-ending picture sits one line below 0.4879, and
    // its back button sits one and a half lines above -0.3936.
    const float h = PixelsToWorldSize(0, 20).y;
    // Back and No buttons post the same event on Escape as on a click, only the new-player create
    // button answers Enter, and play and ending share one place with different events; profile
    // select and delete centres step down 0.08 per row, so row 3 is at 0.33 - 0.24 = 0.09.
    const PlaceCase cases[] = {
        {MENU_MAIN, MAIN_CLOUD_1, origin.x + 0.5f, origin.y, false, -1, -1, -1},
        {MENU_MAIN, MAIN_CLOUD_3, origin.x + 0.3f, origin.y - 0.7f, false, -1, -1, -1},
        {MENU_MAIN, MAIN_FIGURE_LEFT, b.x - 0.42f, b.y + 0.38f, false, -1, -1, -1},
        // The right half overlaps the left by one pixel.
        {MENU_MAIN, MAIN_FIGURE_RIGHT, b.x - 0.42f + kPlaceholder - PixelsToWorldSize(1, 1).x, b.y + 0.38f, false,
         -1, -1, -1},
        {MENU_MAIN, MAIN_EYES_2, b.x + 0.0568f, b.y - 0.1896f, false, -1, -1, -1},
        {MENU_MAIN, MAIN_OPTIONS_BUTTON, b.x + 0.425f, b.y - 0.117f, false, 103025, -1, -1},
        {MENU_MAIN, MAIN_CREDITS_BUTTON, b.x + 0.5023f, b.y - 0.3272f, false, 103029, -1, -1},
        {MENU_MAIN, MAIN_QUIT_BUTTON, b.x + 0.3349f, b.y - 0.3252f, false, 106531, -1, -1},
        {MENU_MAIN, MAIN_PLAYERS_BUTTON, b.x + 0.3079f, b.y - 0.2463f, false, 103015, -1, -1},
        {MENU_MAIN, MAIN_BOOK_TOP, origin.x, origin.y, false, -1, -1, -1},
        {MENU_MAIN, MAIN_BOOK_BOTTOM, origin.x, origin.y - kPlaceholder, false, -1, -1, -1},
        {MENU_MAIN, MAIN_SUNSHINE, -0.115f, 0.6f, false, -1, -1, -1},
        {MENU_MAIN, MAIN_NAME_LABEL, 0.3118f, 0.298f, false, -1, -1, -1},
        {MENU_MAIN, MAIN_FIGURE_SPOT, 0.0481f, 0.3714f, false, -1, -1, -1},
        {MENU_PAUSE_OVERLAY, 1, 0.0f, 0.05f, true, -1, -1, -1},
        {MENU_DELETE_PLAYER, CONFIRM_YES, -0.2463f, 0.0308f, false, 103023, -1, -1},
        {MENU_DELETE_PLAYER, CONFIRM_NO, -0.2406f, -0.0654f, false, 103022, 103022, -1},
        {MENU_DELETE_PLAYER, DELETE_PLAYER_NAME, -0.175f, 0.0847f, false, -1, -1, -1},
        {MENU_PROFILES, PROFILES_NAME_BOX, -0.23f, 0.001f, false, -1, -1, -1},
        {MENU_PROFILES, PROFILES_CREATE, -0.2406f, -0.1732f, false, 103017, -1, -1},
        {MENU_PROFILES, PROFILES_BACK, -0.2463f, -0.2694f, false, 106281, 106281, -1},
        {MENU_PROFILES, PROFILES_WARNING, 0.0019f, -0.1309f, true, -1, -1, -1},
        {MENU_PROFILES, PROFILES_CLICK_SPOT, origin.x, origin.y, false, 105031, -1, -1},
        {MENU_PROFILES, PROFILES_ROW_SELECT, -0.19f, 0.33f, true, 103019, -1, -1},
        {MENU_PROFILES, PROFILES_ROW_SELECT + 3, -0.19f, 0.33f - 0.24f, true, 103019, -1, -1},
        {MENU_PROFILES, PROFILES_ROW_DELETE + 2, 0.19f, 0.33f - 0.16f, true, 103018, -1, -1},
        {MENU_PROFILES, PROFILES_PAGE, -0.4869f, 0.0962f, false, -1, -1, -1},
        {MENU_OPTIONS, OPTIONS_BACK, -0.2425f, -0.1732f, false, 103026, 103026, -1},
        {MENU_OPTIONS, OPTIONS_SFX_SLIDER, -0.2425f, 0.2521f, false, 105178, -1, -1},
        {MENU_OPTIONS, OPTIONS_AMBIENCE_SLIDER, -0.2386f, 0.0366f, false, 105178, -1, -1},
        {MENU_OPTIONS, OPTIONS_FULLSCREEN_BOX, -0.2406f, -0.0404f, false, 103027, -1, -1},
        {MENU_OPTIONS, OPTIONS_WIDESCREEN_BOX, -0.2425f, -0.1116f, false, 106133, -1, -1},
        {MENU_OPTIONS, OPTIONS_AMBIENCE_LABEL, -0.2386f, 0.0828f, false, -1, -1, -1},
        {MENU_AFTER_ENDING, AFTER_ENDING_PICTURE, -0.2511f, 0.4879f - h, false, -1, -1, -1},
        {MENU_AFTER_ENDING, AFTER_ENDING_BACK, -0.2511f, 1.5f * h - 0.3936f, false, 522022, 522022, -1},
        {MENU_GAME_TYPE, GAME_TYPE_RELAXED, -0.2463f, 0.052f, false, 103034, -1, -1},
        {MENU_GAME_TYPE, GAME_TYPE_SURVIVOR, -0.245f, -0.2425f, false, 103035, -1, -1},
        {MENU_GAME_TYPE, 8, -0.485f, -0.019f, false, -1, -1, -1},
        {MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX, -0.2319f, 0.1461f, false, -1, -1, -1},
        {MENU_NEW_PLAYER, NEW_PLAYER_CREATE, -0.2415f, -0.0098f, false, 5220174, -1, 5220174},
        {MENU_NEW_PLAYER, NEW_PLAYER_FLAG, -0.5764f, 0.3089f, false, -1, -1, -1},
        {MENU_QUIT_CONFIRM, CONFIRM_YES, -0.2444f, 0.05f, false, 106535, -1, -1},
        {MENU_QUIT_CONFIRM, CONFIRM_NO, -0.2425f, -0.0481f, false, 106536, 106536, -1},
        {MENU_START_OVER, CONFIRM_YES, -0.2444f, 0.05f, false, 103084, -1, -1},
        {MENU_START_OVER, CONFIRM_NO, -0.2425f, -0.0481f, false, 103085, 103085, -1},
        {MENU_CHAPTER_BOOK, BOOK_PAGE_BACK, -0.742f, 0.504f, false, 103079, -1, -1},
        {MENU_CHAPTER_BOOK, BOOK_PAGE_NEXT, -0.469f, 0.508f, false, 103080, -1, -1},
        {MENU_CHAPTER_BOOK, BOOK_CHAPTER_PICTURE, -0.5793f, 0.3387f, true, -1, -1, -1},
        {MENU_CHAPTER_BOOK, BOOK_PLAY, -0.81f, -0.314f, false, 103082, -1, -1},
        {MENU_CHAPTER_BOOK, BOOK_ENDING, -0.81f, -0.314f, false, 700001, -1, -1},
        {MENU_CHAPTER_BOOK, BOOK_START_OVER, -0.81f, -0.4f, false, 103086, -1, -1},
        {MENU_CHAPTER_BOOK, BOOK_DEFECT_FIRST + 3, -0.427f, 0.194f, false, -1, -1, -1},
    };
    for (const PlaceCase& c : cases) {
        // Labels each failure as menu/id so a bad case can be found in the table.
        const std::string what = std::to_string(c.menu) + "/" + std::to_string(c.id);
        iGUIComponent* component = Component(c.menu, c.id);
        // ASSERT ends the test at the first missing component, since the checks below would read
        // through it.
        ASSERT_NE(component, nullptr) << what;
        const D3DXVECTOR2 at = c.centred ? component->GetCenter() : component->GetPosition();
        EXPECT_NEAR(at.x, c.x, kEps) << what;
        EXPECT_NEAR(at.y, c.y, kEps) << what;
        EXPECT_EQ(component->GetEventId(iGUIComponent::EVENT_CLICK), c.click) << what;
        // OnKey is asked on every component, including pictures and texts, which must answer -1 to
        // both keys.
        EXPECT_EQ(component->OnKey(VK_ESCAPE), c.escape) << what;
        EXPECT_EQ(component->OnKey(VK_RETURN), c.enter) << what;
    }
    // The hover of the whole main screen.
    EXPECT_EQ(Component(MENU_MAIN, MAIN_HOVER_SPOT)->GetEventId(iGUIComponent::EVENT_HOVER), 103006);
    // The volume sliders post the same event while held.
    EXPECT_EQ(Component(MENU_OPTIONS, OPTIONS_MUSIC_SLIDER)->GetEventId(iGUIComponent::EVENT_HOLD), 105178);
}

// A click counts only inside the hit rectangle, which is stored apart from the component's place
// and size.
TEST_F(MainMenuMenus, ButtonsTakeClicksOnlyInTheirHitRectangles) {
    struct Case {
        int menu;
        int id;
        // Rectangles run left, top, right, bottom with top above bottom, because y grows upward:
        // the options button spans -0.1443 down to -0.2021.
        GUIRect hit;
    };
    const Case cases[] = {
        {MENU_MAIN, MAIN_OPTIONS_BUTTON, {0.4407f, -0.1443f, 0.664f, -0.2021f}},
        {MENU_MAIN, MAIN_PLAYERS_BUTTON, {0.418f, -0.2425f, 0.6866f, -0.3137f}},
        {MENU_PROFILES, PROFILES_BACK, {-0.1886f, -0.2925f, 0.1674f, -0.3772f}},
        {MENU_NEW_PLAYER, NEW_PLAYER_CREATE, {-0.1896f, -0.0348f, 0.178f, -0.1176f}},
        {MENU_CHAPTER_BOOK, BOOK_PLAY, {-0.7583f, -0.3406f, -0.3984f, -0.4022f}},
        {MENU_CHAPTER_BOOK, BOOK_ENDING, {-0.7583f, -0.3406f, -0.3984f, -0.4022f}},
        {MENU_CHAPTER_BOOK, BOOK_START_OVER, {-0.7486f, -0.4253f, -0.3868f, -0.5081f}},
    };
    for (const Case& c : cases) {
        iGUIComponent* button = Component(c.menu, c.id);
        ASSERT_NE(button, nullptr) << c.id;
        // Without its own hit rectangle a button would take clicks over its whole picture, so the
        // rectangle is required before it is read.
        ASSERT_TRUE(button->HasHitRect()) << c.id;
        const GUIRect r = button->GetHitRect();
        EXPECT_NEAR(r.left, c.hit.left, kEps) << c.id;
        EXPECT_NEAR(r.top, c.hit.top, kEps) << c.id;
        EXPECT_NEAR(r.right, c.hit.right, kEps) << c.id;
        EXPECT_NEAR(r.bottom, c.hit.bottom, kEps) << c.id;
        // The rectangle's middle must hit; for the options button that is (0.55235, -0.1732).
        const D3DXVECTOR2 inside((c.hit.left + c.hit.right) / 2.0f, (c.hit.top + c.hit.bottom) / 2.0f);
        EXPECT_TRUE(button->HitTest(inside.x, inside.y)) << c.id;
        // Only the right side is probed, 0.01 beyond the edge at the middle height.
        EXPECT_FALSE(button->HitTest(c.hit.right + 0.01f, inside.y)) << c.id;
    }
}

// Every dialog starts with the sheet centred on the screen and cut to the dialog's height, the
// title plate, the two iron bars and a cream title with its dark shadow.
TEST_F(MainMenuMenus, EveryDialogStartsWithTheSharedFrame) {
    struct Case {
        int menu;
        int heightPixels;
        // Expected alpha of the title plate.
        float plateAlpha;  // 0: no plate
        // Id of the title text: 103 in the confirmation and profile dialogs, 0 in the others.
        int titleId;
        const wchar_t* titleKey;
        float titleX;
    };
    const Case cases[] = {
        {MENU_DELETE_PLAYER, 230, 1.0f, 103, L"areusure", -0.1097f},
        {MENU_PROFILES, 460, 1.0f, 103, L"profilemenu2", -0.0539f},
        {MENU_OPTIONS, 340, 0.9f, 0, L"options", -0.0693f},
        {MENU_AFTER_ENDING, 510, 0.0f, 0, L"inengland", -0.1058f},
        {MENU_GAME_TYPE, 410, 1.0f, 0, L"difficulty", -0.077f},
        {MENU_NEW_PLAYER, 150, 1.0f, 0, L"newplayer", -0.1559f},
        {MENU_QUIT_CONFIRM, 220, 1.0f, 103, L"areusure", -0.1058f},
        {MENU_START_OVER, 220, 1.0f, 103, L"areusure", -0.1058f},
    };
    for (const Case& c : cases) {
        cGUIMenu* menu = gui->GetMenu(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        // The opening animates about the first component: the sheet.
        iGUIComponent* sheet = menu->GetComponentAt(0);
        // ASSERT because the opening animates about component 0, so the sheet must be added before
        // anything else.
        ASSERT_EQ(sheet->GetId(), DIALOG_SHEET) << c.menu;
        EXPECT_NEAR(sheet->GetCenter().x, 0.0f, kEps) << c.menu;
        EXPECT_NEAR(sheet->GetCenter().y, 0.0f, kEps) << c.menu;
        // Height follows the pixel table: the quit dialog's sheet is as tall in world units as 220
        // pixels.
        EXPECT_NEAR(sheet->GetSize().y, PixelsToWorldSize(0, c.heightPixels).y, kEps) << c.menu;
        iGUIComponent* plate = menu->GetComponent(DIALOG_PLATE);
        // Only the after-ending dialog builds without a plate, which is why its frame counts four
        // components.
        if (c.plateAlpha == 0.0f) {
            EXPECT_EQ(plate, nullptr) << c.menu;
        } else {
            ASSERT_NE(plate, nullptr) << c.menu;
            EXPECT_FLOAT_EQ(plate->GetAlpha(), c.plateAlpha) << c.menu;
        }
        EXPECT_NE(menu->GetComponent(DIALOG_BAR_TOP), nullptr) << c.menu;
        EXPECT_NE(menu->GetComponent(DIALOG_BAR_BOTTOM), nullptr) << c.menu;
        // AsText yields null for a component that is not a text, and the ASSERT stops there rather
        // than reading it.
        cText* title = iGUIComponent::AsText(menu->GetComponent(c.titleId));
        ASSERT_NE(title, nullptr) << c.menu;
        EXPECT_EQ(TextOf(title), UiText(c.titleKey)) << c.menu;
        EXPECT_NEAR(title->GetPosition().x, c.titleX, kEps) << c.menu;
        // Cream is checked through red 252/255 and blue 208/255; green is not checked.
        EXPECT_NEAR(title->GetColor().x, 252.0f / 255.0f, kEps) << c.menu;
        EXPECT_NEAR(title->GetColor().z, 208.0f / 255.0f, kEps) << c.menu;
        EXPECT_TRUE(title->HasShadow()) << c.menu;
        // The shadow colour is compared as a packed ARGB value with full alpha.
        EXPECT_EQ(title->GetShadowColour(), 0xFF2D2C27u) << c.menu;
    }
    // Only the after-ending sheet wraps its picture.
    const SpriteDrawEntry& wraps = iGUIComponent::AsImage(Component(MENU_AFTER_ENDING, DIALOG_SHEET))->GetDrawEntry();
    EXPECT_EQ(wraps.addressMode, D3DTADDRESS_WRAP);
    EXPECT_EQ(iGUIComponent::AsImage(Component(MENU_QUIT_CONFIRM, DIALOG_SHEET))->GetDrawEntry().addressMode,
              D3DTADDRESS_CLAMP);
}

// Confirmation texts are black; the profile warning alone is red.
TEST_F(MainMenuMenus, DialogTextsAreBlackExceptTheWarning) {
    EXPECT_EQ(Component(MENU_QUIT_CONFIRM, CONFIRM_TEXT)->GetColor(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(TextOf(Component(MENU_START_OVER, CONFIRM_TEXT)), UiText(L"startoverconfirm"));
    // The name shown comes from the base fixture, not from the ui table, so it carries no
    // brackets.
    EXPECT_EQ(TextOf(Component(MENU_DELETE_PLAYER, DELETE_PLAYER_NAME)), L"Pelvaris");
    EXPECT_EQ(TextOf(Component(MENU_GAME_TYPE, GAME_TYPE_GREETING)), UiText(L"dificulty"));
    EXPECT_EQ(TextOf(Component(MENU_PROFILES, PROFILES_ROW_NAME + 3)), UiText(L"available"));
    const D3DXVECTOR3 warning = Component(MENU_PROFILES, PROFILES_WARNING)->GetColor();
    // The warning is 0.75 red, with green and blue adding up to zero.
    EXPECT_NEAR(warning.x, 0.75f, kEps);
    EXPECT_NEAR(warning.y + warning.z, 0.0f, kEps);
    // The profile rows are 42 pixels apart.
    const float rowStep = Component(MENU_PROFILES, PROFILES_ROW_NAME)->GetPosition().y -
                          Component(MENU_PROFILES, PROFILES_ROW_NAME + 1)->GetPosition().y;
    EXPECT_NEAR(rowStep, PixelsToWorldSize(0, 42).y, kEps);
}

// State the options dialog holds before any saved settings reach it.
TEST_F(MainMenuMenus, OptionsSlidersAndBoxesStartAsBuilt) {
    cSlider* sfx = iGUIComponent::AsSlider(Component(MENU_OPTIONS, OPTIONS_SFX_SLIDER));
    cSlider* music = iGUIComponent::AsSlider(Component(MENU_OPTIONS, OPTIONS_MUSIC_SLIDER));
    ASSERT_TRUE(sfx && music);
    // Music and ambience both start at 0.34; the effects slider's value is not checked.
    EXPECT_FLOAT_EQ(music->GetValue(), 0.34f);
    EXPECT_FLOAT_EQ(iGUIComponent::AsSlider(Component(MENU_OPTIONS, OPTIONS_AMBIENCE_SLIDER))->GetValue(), 0.34f);
    // The music and ambience tracks are the effects track turned both ways.
    EXPECT_EQ(sfx->GetTrack()->GetCornerUV(iGUIComponent::CORNER_TOP_LEFT), D3DXVECTOR2(0.0f, 0.0f));
    EXPECT_EQ(music->GetTrack()->GetCornerUV(iGUIComponent::CORNER_TOP_LEFT), D3DXVECTOR2(1.0f, 1.0f));
    EXPECT_EQ(music->GetThumb()->GetCornerUV(iGUIComponent::CORNER_TOP_LEFT), D3DXVECTOR2(0.0f, 0.0f));
    // Fullscreen starts ticked and widescreen unticked.
    EXPECT_TRUE(iGUIComponent::AsCheckbox(Component(MENU_OPTIONS, OPTIONS_FULLSCREEN_BOX))->IsOn());
    EXPECT_FALSE(iGUIComponent::AsCheckbox(Component(MENU_OPTIONS, OPTIONS_WIDESCREEN_BOX))->IsOn());
}

// Eyes and name label start at alpha 0, so they only appear once something raises their alpha.
TEST_F(MainMenuMenus, TheMainScreenStartsWithHiddenEyesAndLabelAndAnAdditiveSun) {
    EXPECT_FLOAT_EQ(Component(MENU_MAIN, MAIN_EYES)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Component(MENU_MAIN, MAIN_EYES_2)->GetAlpha(), 0.0f);
    iGUIComponent* label = Component(MENU_MAIN, MAIN_NAME_LABEL);
    // The label's text is filled in at build time by the fixture, not taken from the ui table.
    EXPECT_EQ(TextOf(label), L"Orrin");
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0.0f);
    // The label's tag starts at 0.
    EXPECT_EQ(label->GetTag(), 0);
    EXPECT_NEAR(label->GetColor().x, 1.0f, kEps);
    EXPECT_NEAR(label->GetColor().y, 183.0f / 255.0f, kEps);
    EXPECT_NEAR(label->GetColor().z, 115.0f / 255.0f, kEps);
    // The label's shadow is opaque black, unlike the dark grey shadow of the dialog titles.
    EXPECT_EQ(iGUIComponent::AsText(label)->GetShadowColour(), 0xFF000000u);

    iGUIComponent* sun = Component(MENU_MAIN, MAIN_SUNSHINE);
    // Eight placeholder widths, 0.8 world units, while no texture list holds the sun picture.
    EXPECT_NEAR(sun->GetSize().x, 8.0f * kPlaceholder, kEps);
    const SpriteDrawEntry& entry = iGUIComponent::AsImage(sun)->GetDrawEntry();
    // ONE/ONE blending adds the sun to what lies beneath, so its dark picture brightens the sky
    // rather than covering it.
    EXPECT_EQ(entry.srcBlend, D3DBLEND_ONE);
    EXPECT_EQ(entry.destBlend, D3DBLEND_ONE);
    EXPECT_EQ(entry.addressMode, D3DTADDRESS_CLAMP);
    // The sky, the hover spot and the pause overlay's black cover the screen.
    for (iGUIComponent* whole : {Component(MENU_MAIN, MAIN_SKY), Component(MENU_MAIN, MAIN_HOVER_SPOT),
                                 Component(MENU_PAUSE_OVERLAY, 0)}) {
        EXPECT_NEAR(whole->GetSize().x, GetScreenWorldSize().x, kEps);
        EXPECT_NEAR(whole->GetSize().y, GetScreenWorldSize().y, kEps);
    }
    // The pause overlay is black at three quarters alpha, so the game stays faintly visible
    // beneath it.
    EXPECT_FLOAT_EQ(Component(MENU_PAUSE_OVERLAY, 0)->GetAlpha(), 0.75f);
    EXPECT_EQ(Component(MENU_PAUSE_OVERLAY, 0)->GetColor(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

TEST_F(MainMenuMenus, CloudsDriftRightEachAtItsOwnSpeed) {
    struct Case {
        int id;
        float speed;
    };
    const Case cases[] = {{MAIN_CLOUD_1, 0.02f}, {MAIN_CLOUD_2, 0.012f}, {MAIN_CLOUD_3, 0.015f}};
    float before[3];
    for (int i = 0; i < 3; ++i) before[i] = Component(MENU_MAIN, cases[i].id)->GetPosition().x;
    // 200 frames of 0.01 s make two seconds, so each cloud should move right by twice its speed:
    // cloud 1 by 0.04.
    for (int f = 0; f < 200; ++f) Frame(0.01);
    for (int i = 0; i < 3; ++i) {
        // The 1e-3 tolerance leaves room for per-frame rounding over the 200 steps.
        EXPECT_NEAR(Component(MENU_MAIN, cases[i].id)->GetPosition().x - before[i], 2.0f * cases[i].speed, 1e-3f)
            << cases[i].id;
    }
}

// The page lies askew about one point; the play, ending and start-over buttons stay level.
TEST_F(MainMenuMenus, TheBookPageIsTurnedWhileItsActionButtonsStayLevel) {
    struct Case {
        int id;
        float angle;
    };
    // The picture, the heading with its page buttons, and the chapter texts each take their own
    // angle; an angle of 0 means the component is not rotated at all.
    const Case cases[] = {
        {BOOK_CHAPTER_PICTURE, 0.05f}, {BOOK_HEADING, 0.06f},   {BOOK_PAGE_BACK, 0.06f},  {BOOK_PAGE_NEXT, 0.06f},
        {BOOK_CHAPTER_NAME, 0.04f},    {BOOK_CHAPTER_TEXT, 0.03f}, {BOOK_TIME, 0.03f},    {BOOK_COMPLETED, 0.03f},
        {BOOK_DEFECT_FIRST, 0.03f},    {BOOK_DEFECT_FIRST + 3, 0.03f}, {BOOK_PLAY, 0.0f}, {BOOK_ENDING, 0.0f},
        {BOOK_START_OVER, 0.0f},
    };
    for (const Case& c : cases) {
        iGUIComponent* component = Component(MENU_CHAPTER_BOOK, c.id);
        ASSERT_NE(component, nullptr) << c.id;
        // IsRotated must agree with the angle, so a level button reports false rather than a
        // rotation of zero.
        EXPECT_EQ(component->IsRotated(), c.angle != 0.0f) << c.id;
        EXPECT_NEAR(component->GetRotation(), c.angle, 1e-6f) << c.id;
    }
    // Turned about (-0.6, 0.19), not about its own centre: that point stays where it is.
    float x = -0.6f, y = 0.19f;
    // The pivot is the one point a rotation leaves in place, so turning it must give it back
    // unchanged.
    Component(MENU_CHAPTER_BOOK, BOOK_HEADING)->RotatePoint(&x, &y, false);
    EXPECT_NEAR(x, -0.6f, kEps);
    EXPECT_NEAR(y, 0.19f, kEps);

    iGUIComponent* ending = Component(MENU_CHAPTER_BOOK, BOOK_ENDING);
    // The ending button shares the play button's place but starts disabled and fully transparent,
    // so only play can be seen and clicked.
    EXPECT_FALSE(ending->IsEnabled());
    EXPECT_FLOAT_EQ(ending->GetFinalAlpha(), 0.0f);
    iGUIComponent* completed = Component(MENU_CHAPTER_BOOK, BOOK_COMPLETED);
    // The completed mark starts hidden and red.
    EXPECT_FALSE(completed->IsVisible());
    EXPECT_EQ(completed->GetColor(), D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    // The time text shows "35:35" as built.
    EXPECT_EQ(TextOf(Component(MENU_CHAPTER_BOOK, BOOK_TIME)), L"35:35");
}

// A text of ten pixels a character: the width limit of 155 pixels takes fifteen.
RECT TenPixelsACharacter(const cText*, const wchar_t* text) {
    // Width is ten pixels per character and height twenty, so fifteen characters measure 150
    // pixels and fit, while sixteen measure 160 and exceed 155.
    return RECT{0, 0, static_cast<LONG>(10 * std::wcslen(text)), 20};
}

// Sets the hook for one scope and clears it on the way out, even when an ASSERT returns early, so
// later tests measure text normally.
struct MeasureHookScope {
    explicit MeasureHookScope(cText::MeasureHook hook) { cText::SetMeasureHook(hook); }
    ~MeasureHookScope() { cText::SetMeasureHook(nullptr); }
};

TEST_F(MainMenuMenus, NameBoxesTakeBlackTypingUpTo155Pixels) {
    const MeasureHookScope measure(&TenPixelsACharacter);
    for (iGUIComponent* c : {Component(MENU_PROFILES, PROFILES_NAME_BOX), Component(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX)}) {
        cEditbox* box = iGUIComponent::AsEditbox(c);
        ASSERT_NE(box, nullptr);
        // A new name box holds no text at all, not an empty string.
        EXPECT_EQ(box->GetText(), nullptr);
        EXPECT_EQ(box->GetTextPart()->GetColor(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(box->GetBackground()->GetColor(), D3DXVECTOR3(1.0f, 1.0f, 1.0f));
        // The text part's format flags are compared as a whole number.
        EXPECT_EQ(box->GetTextPart()->GetFormat(), 288);
        box->SetFocus(true);
        // Sixteen characters are typed; by the measure above only fifteen fit, so the last is
        // refused.
        for (int i = 0; i < 16; ++i) box->OnChar('a');
        ASSERT_NE(box->GetText(), nullptr);
        EXPECT_EQ(std::wstring(box->GetText()), std::wstring(15, L'a'));
    }
}

// The flows move, hide and fill the dialogs; every opening brings a dialog back as it was built.
TEST_F(MainMenuMenus, AnOpeningDialogComesBackAsBuiltAndFinishesOnceAfterAThirdOfASecond) {
    // Event id passed to OpenMenuAnimated; the opening posts it when it finishes, and its recorded
    // count shows how many times that happened.
    constexpr int kOpened = 889001;
    for (int id : kDialogs) {
        cGUIMenu* menu = gui->GetMenu(id);
        // The last component added stands for the state the flows change; moving and hiding it
        // must be undone by RestoreAllStates.
        iGUIComponent* last = menu->GetComponentAt(menu->GetComponentCount() - 1);
        const D3DXVECTOR2 place = last->GetPosition();
        last->SetPosition(D3DXVECTOR2(0.9f, 0.9f));
        last->SetVisible(false);
        menu->RestoreAllStates();
        EXPECT_NEAR(last->GetPosition().x, place.x, kEps) << id;
        EXPECT_TRUE(last->IsVisible()) << id;
    }

    // The dialog is shown first, then its Yes button is hidden as a flow might leave it.
    gui->ShowMenu(MENU_QUIT_CONFIRM, false, false);
    iGUIComponent* yes = Component(MENU_QUIT_CONFIRM, CONFIRM_YES);
    yes->SetVisible(false);
    // Clears earlier events so the counts below come from this opening alone.
    twtest::ClearRecordedEvents();
    OpenMenuAnimated(MENU_QUIT_CONFIRM, 1, kOpened, -1);
    // Yes is visible again immediately, before any frame runs, so the opening restores the saved
    // states as it begins.
    EXPECT_TRUE(yes->IsVisible());
    double seconds = 0.0;
    // Steps 10 ms frames until the finish event is recorded, or gives up after one second.
    while (twtest::RecordedCount(kOpened) == 0 && seconds < 1.0) {
        Frame(0.01);
        seconds += 0.01;
    }
    // The pop advances in steps of 0.04 s: the last one falls due at 0.32 s.
    EXPECT_GE(seconds, 0.3 - 1e-6);
    EXPECT_LE(seconds, 0.34);
    // Half a second more must not post the event again: the opening finishes once.
    for (int f = 0; f < 50; ++f) Frame(0.01);
    EXPECT_EQ(twtest::RecordedCount(kOpened), 1);
    // Once finished, Yes is back at its built x and the sheet is back at the 220-pixel height it
    // was built with.
    EXPECT_NEAR(yes->GetPosition().x, -0.2444f, kEps);
    EXPECT_NEAR(Component(MENU_QUIT_CONFIRM, DIALOG_SHEET)->GetSize().y, PixelsToWorldSize(0, 220).y, kEps);
}

// ---- one frame of the main screen and one of a dialog ----

class MainMenuFrames : public MainMenuMenus {
protected:
    // The pictures and fonts are opened before Build, so the built menus can use them; each
    // picture is a plain colour, and Pixel tells which one was drawn where.
    void BeforeBuild() override {
        // The large pictures as plain colours of about their size; the rest draw as placeholders.
        OpenScreenWithPictures({
            {L"data/mainmenu/sky.png", 1024, 1024, 0xFF7FB2E0},
            {L"data/mainmenu/clouds0.png", 256, 64, 0xFFF4F4F4},
            {L"data/mainmenu/clouds1.png", 256, 64, 0xFFE8E8E8},
            {L"data/mainmenu/clouds2.png", 256, 64, 0xFFDCDCDC},
            {L"data/mainmenu/wendlow0.png", 256, 512, 0xFF6B4A2B},
            {L"data/mainmenu/wendlow1.png", 256, 512, 0xFF7A5634},
            {L"data/mainmenu/book0.png", 256, 256, 0xFFD8C79A},
            {L"data/mainmenu/book1.png", 256, 256, 0xFFCBB98A},
            {L"data/mainmenu/sunshine.png", 64, 64, 0xFF201C10},
            {L"data/mainmenu/options0.png", 128, 32, 0xFF2E6B3A},
            {L"data/mainmenu/play0.png", 256, 32, 0xFF8B2E2E},
            {L"data/UI/sheet0.png", 512, 512, 0xFFEDE0B8},
            {L"data/UI/rust.png", 256, 32, 0xFF8A4B22},
            {L"data/UI/ironbar.png", 512, 16, 0xFF505A60},
            {L"data/mainmenu/yes0.png", 256, 32, 0xFF3D7A3D},
            {L"data/mainmenu/no0.png", 256, 32, 0xFF7A3D3D},
        });
        // Fonts are created alongside the pictures, before Build.
        CreateStartupFonts();
    }
};

TEST_F(MainMenuFrames, TheMainScreenAndAConfirmationAreDrawnAndSavedAsPng) {
    // The main screen and the chapter book are shown together, as they appear at the menu.
    gui->ShowMenu(MENU_MAIN, false, false);
    gui->ShowMenu(MENU_CHAPTER_BOOK, false, false);
    Draw();
    // SaveFrame returns the file's path, and a non-empty file shows the frame was written.
    EXPECT_GT(std::filesystem::file_size(SaveFrame("main_menu.png")), 0u);
    // The sky shows at the bottom right, the figure where it stands.
    EXPECT_EQ(Pixel(GetScreenOriginWorld() + D3DXVECTOR2(GetScreenWorldSize().x - 0.02f, 0.02f - GetScreenWorldSize().y)),
              0x7FB2E0u);
    // The centre of the left half of the figure shows its own colour, so nothing in front covers
    // it there.
    EXPECT_EQ(Pixel(Component(MENU_MAIN, MAIN_FIGURE_LEFT)->GetCenter()), 0x6B4A2Bu);

    // The quit dialog is shown on top of the main screen, which stays shown.
    gui->ShowMenu(MENU_QUIT_CONFIRM, false, false);
    Draw();
    EXPECT_GT(std::filesystem::file_size(SaveFrame("quit_dialog.png")), 0u);
    // The sheet covers the middle of the screen, between the title plate and the buttons.
    EXPECT_EQ(Pixel(D3DXVECTOR2(0.3f, 0.1f)), 0xEDE0B8u);
    // The Yes button's centre shows its own picture over the sheet.
    EXPECT_EQ(Pixel(Component(MENU_QUIT_CONFIRM, CONFIRM_YES)->GetCenter()), 0x3D7A3Du);
}

}  // namespace

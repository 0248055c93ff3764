/*
 * Builds the main menu's screens and dialogs as plain data: the shared dialog frame, the pause
 * overlay, the main scene, the chapter book and eight dialogs, each a vector of Component records
 * filled with designated initializers. Screen-dependent places, such as the screen origin,
 * pixel-to-world sizes and picture sizes, are worked out inside each function when it is called,
 * so every call reflects the current screen. Helpers in the unnamed namespace (DialogText,
 * DialogButton, NameBox, QuitFrame, ConfirmComponents) keep records that recur alike. Dialogs()
 * pairs each menu id with its DialogFrame, whose own components come from DialogFrameComponents,
 * and with the components that follow it.
 */
#include "game/frontend/mainMenuTables.h"

#include "engine/core/screenCoords.h"
#include "engine/graphics/cTextureList.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/mainMenuLoadTables.h"
#include "game/hud/HudIds.h"
#include "game/play/screenLayout.h"

namespace mainmenus {

using namespace menutables;

namespace {

// Fonts of the front end.
constexpr int FONT_LARGE = 103050;
constexpr int FONT_SMALL = 103051;
constexpr int FONT_MAIN = 103052;
constexpr int FONT_TITLE = 103053;
constexpr int FONT_BIG = 103054;
constexpr int FONT_COUNTER = 103055;
// FONT_PAGE is used only by the chapter description on the book page.
constexpr int FONT_PAGE = 105153;

// Windows text-drawing flags.
constexpr int DT_WRAP = 16;
// Built from Windows flag bits: 17 is word break (16) plus horizontal centring (1), and 21 adds
// vertical centring (4).
constexpr int DT_CENTRE_WRAP = 17;
constexpr int DT_CENTRE_MIDDLE_WRAP = 21;

// Opaque black in ARGB order, with the alpha byte FF on top.
constexpr unsigned kBlack = 0xFF000000u;

// Components hold only pointers to these shadows and colours, so the objects live at namespace
// scope and outlive every table returned from here.
const ShadowSpec kPausedShadow{0.5f, {0.003f, 0.003f}, kBlack, {1.0f, 1.0f}};
const ShadowSpec kResumeShadow{0.5f, {0.002f, 0.002f}, kBlack, {1.0f, 1.0f}};
const ShadowSpec kNameLabelShadow{1.0f, {0.0012f, 0.0012f}, kBlack, {1.0f, 1.0f}};

const Colour255 kNameLabelColour{255.0f, 183.0f, 115.0f, false};
const Colour255 kCompletedColour{1.0f, 0.0f, 0.0f, true};

constexpr const wchar_t* kPagePart = L"data/mainmenu/pagepart2.png";
constexpr const wchar_t* kEditBox = L"data/mainmenu/editbox.png";
// The third picture is null: check boxes and sliders have two pictures, where the BUTTON macro
// gives three.
constexpr Pictures kCheckPictures{L"data/mainmenu/cc.png", L"data/mainmenu/cu.png", nullptr};
constexpr Pictures kSliderPictures{L"data/mainmenu/trackbar0.png", L"data/mainmenu/slider0.png", nullptr};

// The normal, hover and pressed pictures of a main-menu button.
#define BUTTON(name) \
    Pictures { L"data/mainmenu/" name "0.png", L"data/mainmenu/" name "1.png", L"data/mainmenu/" name "2.png" }

// Turns a D3DX vector into a table Point; used for the profile rows, whose place is worked out in
// pixels.
Point At(const D3DXVECTOR2& v) { return {v.x, v.y}; }

// Looks the texture up by path, so the picture must already be loaded when the table is asked for.
D3DXVECTOR2 PictureSize(const wchar_t* path) { return GetTextureWorldSize(FindTexture(path)); }

// The book's page lies askew about this point; its three action buttons stay level.
constexpr Point kBookPivot{-0.6f, 0.19f};

}  // namespace

// Always starts with the sheet, whose render state follows sheetWraps; the plate is added only
// when frame.plate is set, so the after-ending frame gives four components where the others give
// five. heightPixels is not read here.
std::vector<Component> DialogFrameComponents(const DialogFrame& frame) {
    std::vector<Component> table = {
        {.entry = {.id = DIALOG_SHEET, .pictures = {L"data/UI/sheet0.png"}, .filter = true,
                  .renderStates = frame.sheetWraps ? RENDER_WRAP : RENDER_PLAIN, .place = PLACE_CENTRED,
                  .at = {0.0f, 0.0f}}},
    };
    // plateAt and plateAlpha are read only inside this branch, so a frame without a plate may
    // leave them at any value.
    if (frame.plate)
        table.push_back({.entry = {.id = DIALOG_PLATE, .pictures = {L"data/UI/rust.png"}, .alpha = frame.plateAlpha,
                                  .filter = true, .at = frame.plateAt}});
    table.push_back({.entry = {.id = DIALOG_BAR_TOP, .pictures = {L"data/UI/ironbar.png"}, .filter = true,
                              .at = frame.barTop}});
    table.push_back({.entry = {.id = DIALOG_BAR_BOTTOM, .pictures = {L"data/UI/ironbar.png"}, .filter = true,
                              .at = frame.barBottom}});
    // titleId is 0 in the options, after-ending, game-type and new-player frames and
    // DIALOG_TITLE_ALT in the delete-player, profiles and quit frames.
    table.push_back({.entry = {.id = frame.titleId, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = frame.titleKey,
                              .font = FONT_MAIN, .format = DT_WRAP, .shadow = SHADOW_T, .colour = COLOUR_CREAM,
                              .at = frame.titleAt, .sizeMode = SIZE_GIVEN, .size = frame.titleSize}});
    return table;
}

// A black full-screen backdrop at alpha 0.75, then two centred texts 0.05 above and 0.05 below the
// middle. Ids here are plain 0, 1 and 2 rather than named constants.
std::vector<Component> PauseOverlayComponents() {
    return {
        {.entry = {.id = 0, .colour = COLOUR_BLACK, .alpha = 0.75f, .place = PLACE_SCREEN_ORIGIN,
                  .sizeMode = SIZE_SCREEN}},
        {.entry = {.id = 1, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"gamepaused", .font = FONT_COUNTER,
                  .format = DT_CENTRE_MIDDLE_WRAP, .place = PLACE_CENTRED, .at = {0.0f, 0.05f},
                  .sizeMode = SIZE_GIVEN, .size = {0.95f, 0.2f}},
         .shadow = &kPausedShadow},
        {.entry = {.id = 2, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"resumehint", .font = FONT_MAIN,
                  .format = DT_CENTRE_MIDDLE_WRAP, .place = PLACE_CENTRED, .at = {0.0f, -0.05f},
                  .sizeMode = SIZE_GIVEN, .size = {0.95f, 0.07f}},
         .shadow = &kResumeShadow},
    };
}

std::vector<Component> MainComponents() {
    // The clouds and the lower half of the book are placed from the screen origin, so they follow
    // the screen's corner rather than its centre.
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    // The figure and the buttons on it stand relative to the world size of a 0 x 2 pixel box.
    const D3DXVECTOR2 b = PixelsToWorldSize(0, 2);
    // The world size of one pixel, used only for the overlap of the figure's halves.
    const D3DXVECTOR2 pixel = PixelsToWorldSize(1, 1);
    // The width of the left half gives the right half's x. For example, with figureAt.x = b.x -
    // 0.42, a left half 0.3 wide and a pixel 0.002 wide, the right half starts at b.x - 0.122.
    const D3DXVECTOR2 figureLeft = PictureSize(L"data/mainmenu/wendlow0.png");
    // Only its height is used: the lower book half goes bookTop.y below the origin, directly under
    // the top half, which sits at the screen origin.
    const D3DXVECTOR2 bookTop = PictureSize(L"data/mainmenu/book0.png");
    // The left figure half and both eye pictures are offset from b, so they move with the screen
    // as one group.
    const Point figureAt{b.x - 0.42f, b.y + 0.38f};
    // Order matters for drawing: the sky comes first, and the full-screen hover spot comes after
    // the buttons and before the book. The eyes and the name label start at alpha 0, and the name
    // label alone carries tag 0.
    return {
        {.entry = {.id = MAIN_SKY, .pictures = {L"data/mainmenu/sky.png"}, .place = PLACE_SCREEN_ORIGIN,
                  .sizeMode = SIZE_SCREEN}},
        {.entry = {.id = MAIN_CLOUD_1, .pictures = {L"data/mainmenu/clouds0.png"}, .at = {origin.x + 0.5f, origin.y}},
         .drift = {0.02f, 0.0f}},
        {.entry = {.id = MAIN_CLOUD_2, .pictures = {L"data/mainmenu/clouds1.png"}, .at = {origin.x, origin.y - 0.4f}},
         .drift = {0.012f, 0.0f}},
        {.entry = {.id = MAIN_CLOUD_3, .pictures = {L"data/mainmenu/clouds2.png"},
                  .at = {origin.x + 0.3f, origin.y - 0.7f}},
         .drift = {0.015f, 0.0f}},
        {.entry = {.id = MAIN_FIGURE_LEFT, .pictures = {L"data/mainmenu/wendlow0.png"}, .at = figureAt}},
        // The halves overlap by one pixel so that no seam shows while the figure sways.
        {.entry = {.id = MAIN_FIGURE_RIGHT, .pictures = {L"data/mainmenu/wendlow1.png"},
                  .at = {figureAt.x + figureLeft.x - pixel.x, figureAt.y}}},
        {.entry = {.id = MAIN_EYES, .pictures = {L"data/mainmenu/eyes.png"}, .alpha = 0.0f,
                  .at = {b.x + 0.205f, b.y + 0.3166f}}},
        {.entry = {.id = MAIN_EYES_2, .pictures = {L"data/mainmenu/eyes2.png"}, .alpha = 0.0f,
                  .at = {b.x + 0.0568f, b.y - 0.1896f}}},
        {.entry = {.id = MAIN_OPTIONS_BUTTON, .kind = KIND_BUTTON, .pictures = BUTTON("options"),
                  .click = EV_OPTIONS_OPEN, .at = {b.x + 0.425f, b.y - 0.117f}, .hitMode = HIT_FIXED,
                  .hit = {0.4407f, -0.1443f, 0.664f, -0.2021f}}},
        {.entry = {.id = MAIN_CREDITS_BUTTON, .kind = KIND_BUTTON, .pictures = BUTTON("credits"),
                  .click = EV_CREDITS_OPEN, .at = {b.x + 0.5023f, b.y - 0.3272f}, .hitMode = HIT_FIXED,
                  .hit = {0.5504f, -0.3503f, 0.7101f, -0.4369f}}},
        {.entry = {.id = MAIN_QUIT_BUTTON, .kind = KIND_BUTTON, .pictures = BUTTON("quit"), .click = EV_QUIT_ASK,
                  .at = {b.x + 0.3349f, b.y - 0.3252f}, .hitMode = HIT_FIXED,
                  .hit = {0.4003f, -0.3464f, 0.51f, -0.4369f}}},
        {.entry = {.id = MAIN_PLAYERS_BUTTON, .kind = KIND_BUTTON, .pictures = BUTTON("player"),
                  .click = EV_PLAYERS_OPEN, .at = {b.x + 0.3079f, b.y - 0.2463f}, .hitMode = HIT_FIXED,
                  .hit = {0.418f, -0.2425f, 0.6866f, -0.3137f}}},
        {.entry = {.id = MAIN_HOVER_SPOT, .kind = KIND_HOTSPOT, .hover = EV_MAIN_MENU_HOVER,
                  .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN}},
        {.entry = {.id = MAIN_BOOK_TOP, .pictures = {L"data/mainmenu/book0.png"}, .filter = true,
                  .place = PLACE_SCREEN_ORIGIN}},
        {.entry = {.id = MAIN_BOOK_BOTTOM, .pictures = {L"data/mainmenu/book1.png"}, .filter = true,
                  .at = {origin.x, origin.y - bookTop.y}}},
        {.entry = {.id = MAIN_SUNSHINE, .pictures = {L"data/mainmenu/sunshine.png"}, .at = {-0.115f, 0.6f},
                  .size = {8.0f, 8.0f}},
         .additive = true},
        {.entry = {.id = MAIN_NAME_LABEL, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Orrin",
                  .font = FONT_MAIN, .format = DT_WRAP, .tag = 0, .setTag = true, .alpha = 0.0f,
                  .at = {0.3118f, 0.298f}, .sizeMode = SIZE_GIVEN, .size = {0.5f, 0.05f}},
         .shadow = &kNameLabelShadow, .colour = &kNameLabelColour},
        {.entry = {.id = MAIN_FIGURE_SPOT, .kind = KIND_HOTSPOT, .at = {0.0481f, 0.3714f}, .sizeMode = SIZE_GIVEN,
                  .size = {0.35f, 0.38f}}},
    };
}

std::vector<Component> ChapterBookComponents() {
    // Besides the three level action buttons, two other pairs overlap: BOOK_ENDING takes
    // BOOK_PLAY's exact place and hit rectangle but is built disabled, and BOOK_COMPLETED sits
    // almost on BOOK_TIME but is built hidden. The four defect pictures take consecutive ids from
    // BOOK_DEFECT_FIRST.
    return {
        {.entry = {.id = BOOK_CHAPTER_PICTURE, .pictures = {L"data/mainmenu/c1img.png"}, .place = PLACE_CENTRED,
                  .at = {-0.5793f, 0.3387f}},
         .tilt = 0.05f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_HEADING, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"playgame",
                  .font = FONT_TITLE, .format = DT_CENTRE_WRAP, .shadow = SHADOW_Q, .at = {-0.702f, 0.5f},
                  .sizeMode = SIZE_GIVEN, .size = {0.25f, 0.07f}},
         .tilt = 0.06f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_PAGE_BACK, .kind = KIND_BUTTON, .pictures = BUTTON("scroll_back"),
                  .click = EV_BOOK_PAGE_BACK, .at = {-0.742f, 0.504f}},
         .tilt = 0.06f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_PAGE_NEXT, .kind = KIND_BUTTON, .pictures = BUTTON("scroll_next"),
                  .click = EV_BOOK_PAGE_NEXT, .at = {-0.469f, 0.508f}},
         .tilt = 0.06f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_CHAPTER_NAME, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"ch1 name",
                  .font = FONT_TITLE, .format = DT_CENTRE_WRAP, .shadow = SHADOW_Q, .place = PLACE_CENTRED,
                  .at = {-0.5812f, 0.1674f}, .sizeMode = SIZE_GIVEN, .size = {0.4f, 0.1f}},
         .tilt = 0.04f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_CHAPTER_TEXT, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"ch1 desc",
                  .font = FONT_PAGE, .format = DT_CENTRE_MIDDLE_WRAP, .place = PLACE_CENTRED, .at = {-0.582f, -0.04f},
                  .sizeMode = SIZE_GIVEN, .size = {0.38f, 0.41f}},
         .tilt = 0.03f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_PLAY, .kind = KIND_BUTTON, .pictures = BUTTON("play"), .click = EV_BOOK_PLAY,
                  .at = {-0.81f, -0.314f}, .hitMode = HIT_FIXED, .hit = {-0.7583f, -0.3406f, -0.3984f, -0.4022f}}},
        {.entry = {.id = BOOK_ENDING, .kind = KIND_BUTTON, .pictures = BUTTON("ending"), .click = EV_BOOK_ENDING,
                  .disabled = true, .invisibleFactor = true, .at = {-0.81f, -0.314f}, .hitMode = HIT_FIXED,
                  .hit = {-0.7583f, -0.3406f, -0.3984f, -0.4022f}}},
        {.entry = {.id = BOOK_START_OVER, .kind = KIND_BUTTON, .pictures = BUTTON("startover"),
                  .click = EV_BOOK_START_OVER, .at = {-0.81f, -0.4f}, .sizePicture = L"data/mainmenu/startover1.png",
                  .hitMode = HIT_FIXED, .hit = {-0.7486f, -0.4253f, -0.3868f, -0.5081f}}},
        {.entry = {.id = BOOK_TIME, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"35:35", .font = FONT_BIG,
                  .format = DT_CENTRE_WRAP, .shadow = SHADOW_Q, .at = {-0.73f, -0.25f}, .sizeMode = SIZE_GIVEN,
                  .size = {0.3f, 0.07f}},
         .tilt = 0.03f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_COMPLETED, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"Completed",
                  .font = FONT_BIG, .format = DT_CENTRE_WRAP, .shadow = SHADOW_Q, .hidden = true,
                  .at = {-0.7375f, -0.25f}, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.07f}},
         .colour = &kCompletedColour, .tilt = 0.03f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_DEFECT_FIRST, .pictures = {L"data/mainmenu/book_defect0.png"}, .at = {-0.537f, -0.085f}},
         .tilt = 0.03f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_DEFECT_FIRST + 1, .pictures = {L"data/mainmenu/book_defect1.png"},
                  .at = {-0.487f, -0.166f}},
         .tilt = 0.03f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_DEFECT_FIRST + 2, .pictures = {L"data/mainmenu/book_defect2.png"},
                  .at = {-0.531f, 0.414f}},
         .tilt = 0.03f, .tiltPivot = kBookPivot},
        {.entry = {.id = BOOK_DEFECT_FIRST + 3, .pictures = {L"data/mainmenu/book_defect3.png"},
                  .at = {-0.427f, 0.194f}},
         .tilt = 0.03f, .tiltPivot = kBookPivot},
    };
}

namespace {

// A black text of the dialogs.
Component DialogText(int id, const wchar_t* key, int font, int format, Point at, Point size) {
    // The text source is always TEXT_UI, so key names an entry of the ui table rather than the
    // words shown.
    return {.entry = {.id = id, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = key, .font = font, .format = format,
                     .colour = COLOUR_BLACK, .at = at, .sizeMode = SIZE_GIVEN, .size = size}};
}

// A dialog button with its three pictures; Escape too when given.
Component DialogButton(int id, const Pictures& pictures, int click, int escape, Point at, Rect hit,
                       bool hasHit = true) {
    // Callers pass 0 as escape for buttons Escape should not press, and the click event itself for
    // the no and back buttons, so Escape acts like a click on them. hasHit false gives HIT_NONE
    // and leaves hit unread; only the after-ending back button uses it.
    return {.entry = {.id = id, .kind = KIND_BUTTON, .pictures = pictures, .click = click, .escape = escape,
                     .filter = true, .at = at, .hitMode = hasHit ? HIT_FIXED : HIT_NONE, .hit = hit}};
}

Component NameBox(int id, Point at) {
    // A plain entry with no kind; the nameBox flag makes the builder treat it as an edit box.
    // Format 0 means no wrapping or centring flags.
    return {.entry = {.id = id, .pictures = {kEditBox}, .font = FONT_TITLE, .format = 0, .colour = COLOUR_BLACK, .at = at},
            .nameBox = true};
}

// The quit and start-over confirmations share their frame and layout.
DialogFrame QuitFrame() {
    // Returned by value, so the quit and start-over dialogs each get their own copy of the same
    // 220-pixel frame.
    return {.heightPixels = 220, .plate = true, .plateAt = {-0.2473f, 0.2223f}, .plateAlpha = 1.0f,
            .barTop = {-0.4917f, 0.2358f}, .barBottom = {-0.4917f, -0.1694f}, .titleId = DIALOG_TITLE_ALT,
            .titleKey = L"areusure", .titleAt = {-0.1058f, 0.2271f}, .titleSize = {0.22f, 0.05f},
            .sheetWraps = false};
}

std::vector<Component> ConfirmComponents(int yes, int no, const wchar_t* question) {
    // Only the no button is bound to Escape; yes takes 0, so Escape can never confirm.
    return {
        DialogButton(CONFIRM_YES, BUTTON("yes"), yes, 0, {-0.2444f, 0.05f}, {-0.1867f, 0.0423f, 0.1713f, -0.0423f}),
        DialogButton(CONFIRM_NO, BUTTON("no"), no, no, {-0.2425f, -0.0481f}, {-0.1828f, -0.0751f, 0.1809f, -0.1443f}),
        DialogText(CONFIRM_TEXT, question, FONT_MAIN, DT_CENTRE_WRAP, {-0.2213f, 0.1559f}, {0.45f, 0.25f}),
    };
}

std::vector<Component> ProfilesComponents() {
    // The profile rows stand relative to the sheet's centre, which the frame puts at (0, 0).
    const D3DXVECTOR2 c(0.0f, 0.0f);
    // The sheet's centre in pixels, truncated to whole pixels. The first name's corner lies 80
    // pixels left and 183 off from it: for example, a centre on pixel (400, 300) gives pixel (320,
    // 117).
    const D3DXVECTOR2 cPixel = WorldToPixel(c.x, c.y);
    const D3DXVECTOR2 rowText =
        ScreenPointFromPixel(static_cast<int>(cPixel.x) - 80, static_cast<int>(cPixel.y) - 183);
    // The three row entries each repeat PROFILES_ROW_COUNT times. The name's step is 42 pixels
    // converted to world units, while the check boxes and delete buttons step a fixed 0.08 world
    // units. The click spot covers the whole screen, so a click anywhere posts
    // EV_PROFILES_NAME_CHECK.
    std::vector<Component> table = {
        DialogText(PROFILES_HEADING, L"profilemenu", FONT_MAIN, DT_CENTRE_WRAP, {-0.2001f, 0.4215f}, {0.4f, 0.1f}),
        {.entry = {.id = PROFILES_CLICK_SPOT, .kind = KIND_HOTSPOT, .click = EV_PROFILES_NAME_CHECK,
                  .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN}},
        NameBox(PROFILES_NAME_BOX, {-0.23f, 0.001f}),
        DialogButton(PROFILES_CREATE, BUTTON("create"), EV_PROFILE_CREATE, 0, {-0.2406f, -0.1732f},
                     {-0.1886f, -0.1867f, 0.1713f, -0.2714f}),
        DialogButton(PROFILES_BACK, BUTTON("back"), EV_PROFILES_BACK, EV_PROFILES_BACK, {-0.2463f, -0.2694f},
                     {-0.1886f, -0.2925f, 0.1674f, -0.3772f}),
        DialogText(PROFILES_NEW_LABEL, L"new player", FONT_MAIN, DT_CENTRE_WRAP, {-0.2021f, -0.0115f}, {0.4f, 0.1f}),
        {.entry = {.id = PROFILES_WARNING, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"prowarn",
                  .font = FONT_MAIN, .format = DT_CENTRE_WRAP, .colour = COLOUR_DIM_RED, .place = PLACE_CENTRED,
                  .at = {0.0019f, -0.1309f}, .sizeMode = SIZE_GIVEN, .size = {0.45f, 0.2f}}},
        // A row is 42 pixels below the one before; the name's box spans the room between the
        // check box and the delete button.
        {.entry = {.id = PROFILES_ROW_NAME, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"available",
                  .font = FONT_MAIN, .format = DT_CENTRE_WRAP, .colour = COLOUR_BLACK, .at = At(rowText),
                  .sizeMode = SIZE_PIXELS, .size = {160.0f, 40.0f}, .repeat = PROFILES_ROW_COUNT,
                  .step = PixelsToWorldSize(0, 42).y}},
        {.entry = {.id = PROFILES_ROW_SELECT, .kind = KIND_CHECKBOX, .pictures = kCheckPictures,
                  .click = EV_PROFILE_SELECT, .place = PLACE_CENTRED, .at = {c.x - 0.19f, c.y + 0.33f},
                  .repeat = PROFILES_ROW_COUNT, .step = 0.08f}},
        {.entry = {.id = PROFILES_ROW_DELETE, .kind = KIND_BUTTON, .pictures = BUTTON("delete"),
                  .click = EV_PROFILE_DELETE, .filter = true, .place = PLACE_CENTRED, .at = {c.x + 0.19f, c.y + 0.33f},
                  .repeat = PROFILES_ROW_COUNT, .step = 0.08f}},
        {.entry = {.id = PROFILES_PAGE, .pictures = {kPagePart}, .filter = true, .at = {-0.4869f, 0.0962f}}},
    };
    // The page part is the last entry, so it is created after the rows.
    return table;
}

std::vector<Component> OptionsComponents() {
    // One slider spec is copied for all three volumes; click and hold both post EV_VOLUME_CHANGED,
    // so a click and a drag are reported alike.
    const ComponentSpec slider{.kind = KIND_SLIDER, .pictures = kSliderPictures, .click = EV_VOLUME_CHANGED,
                               .hold = EV_VOLUME_CHANGED};
    // The copies are made before any field is set, so each slider keeps the shared kind, pictures
    // and events and differs only in what follows.
    ComponentSpec sfx = slider, music = slider, ambience = slider;
    sfx.id = OPTIONS_SFX_SLIDER;
    sfx.at = {-0.2425f, 0.2521f};
    music.id = OPTIONS_MUSIC_SLIDER;
    music.at = {-0.2406f, 0.1443f};
    // Music and ambience start at 0.34; the effects slider keeps the spec's default value.
    music.value = 0.34f;
    ambience.id = OPTIONS_AMBIENCE_SLIDER;
    ambience.at = {-0.2386f, 0.0366f};
    ambience.value = 0.34f;
    // The fullscreen box is built checked (on = true) and the widescreen box unchecked; only music
    // and ambience have mirrored tracks.
    return {
        DialogButton(OPTIONS_BACK, BUTTON("back"), EV_MAIN_OPTIONS_BACK, EV_MAIN_OPTIONS_BACK, {-0.2425f, -0.1732f},
                     {-0.1828f, -0.1886f, 0.1867f, -0.2694f}),
        {.entry = sfx},
        {.entry = music, .flipTrack = true},
        {.entry = ambience, .flipTrack = true},
        {.entry = {.id = OPTIONS_FULLSCREEN_BOX, .kind = KIND_CHECKBOX, .pictures = kCheckPictures,
                  .click = EV_TOGGLE_FULLSCREEN, .at = {-0.2406f, -0.0404f}, .on = true}},
        DialogText(OPTIONS_FULLSCREEN_LABEL, L"fullscreen", FONT_MAIN, DT_WRAP, {-0.1713f, -0.05f}, {0.3f, 0.1f}),
        DialogText(OPTIONS_SFX_LABEL, L"sfxvol", FONT_MAIN, DT_WRAP, {-0.2386f, 0.2944f}, {0.3f, 0.1f}),
        DialogText(OPTIONS_MUSIC_LABEL, L"musicvol", FONT_MAIN, DT_WRAP, {-0.2367f, 0.1905f}, {0.3f, 0.1f}),
        DialogText(OPTIONS_AMBIENCE_LABEL, L"envvol", FONT_MAIN, DT_WRAP, {-0.2386f, 0.0828f}, {0.7f, 0.1f}),
        {.entry = {.id = OPTIONS_WIDESCREEN_BOX, .kind = KIND_CHECKBOX, .pictures = kCheckPictures,
                  .click = EV_TOGGLE_WIDESCREEN, .at = {-0.2425f, -0.1116f}}},
        DialogText(OPTIONS_WIDESCREEN_LABEL, L"widescreen", FONT_MAIN, DT_WRAP, {-0.1674f, -0.1232f}, {0.4f, 0.1f}),
    };
}

}  // namespace

// The push order below is the order the builder creates the dialogs in, so it must stay as it is.
std::vector<Dialog> Dialogs() {
    // The world height of 20 pixels: the after-ending dialog is laid out in steps of it.
    const float h = PixelsToWorldSize(0, 20).y;
    std::vector<Dialog> dialogs;
    // The delete-player dialog uses its own 230-pixel frame, not QuitFrame, though it shares the
    // title key and the confirm ids. The player's name is TEXT_FIXED, so it is shown as given
    // rather than looked up.
    dialogs.push_back(
        {MENU_DELETE_PLAYER,
         {.heightPixels = 230, .plate = true, .plateAt = {-0.2434f, 0.2377f}, .plateAlpha = 1.0f,
          .barTop = {-0.4917f, 0.2492f}, .barBottom = {-0.4917f, -0.1809f}, .titleId = DIALOG_TITLE_ALT,
          .titleKey = L"areusure", .titleAt = {-0.1097f, 0.2406f}, .titleSize = {0.22f, 0.05f}, .sheetWraps = false},
         {
             DialogButton(CONFIRM_YES, BUTTON("yes"), EV_DELETE_PLAYER_YES, 0, {-0.2463f, 0.0308f},
                          {-0.1867f, 0.025f, 0.1732f, -0.0635f}),
             DialogButton(CONFIRM_NO, BUTTON("no"), EV_DELETE_PLAYER_NO, EV_DELETE_PLAYER_NO, {-0.2406f, -0.0654f},
                          {-0.179f, -0.0924f, 0.1809f, -0.1655f}),
             DialogText(CONFIRM_TEXT, L"delplayer", FONT_MAIN, DT_CENTRE_WRAP, {-0.2521f, 0.1732f}, {0.5f, 0.2f}),
             {.entry = {.id = DELETE_PLAYER_NAME, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Pelvaris",
                       .font = FONT_MAIN, .format = DT_CENTRE_WRAP, .colour = COLOUR_BLACK, .at = {-0.175f, 0.0847f},
                       .sizeMode = SIZE_GIVEN, .size = {0.35f, 0.1f}}},
         }});
    // The tallest framed dialog, at 460 pixels, to hold the profile rows.
    dialogs.push_back({MENU_PROFILES,
                       {.heightPixels = 460, .plate = true, .plateAt = {-0.2473f, 0.484f}, .plateAlpha = 1.0f,
                        .barTop = {-0.4917f, 0.4917f}, .barBottom = {-0.4927f, -0.3926f}, .titleId = DIALOG_TITLE_ALT,
                        .titleKey = L"profilemenu2", .titleAt = {-0.0539f, 0.483f}, .titleSize = {0.22f, 0.05f},
                        .sheetWraps = false},
                       ProfilesComponents()});
    // The only frame whose plate is drawn below full alpha (0.9).
    dialogs.push_back({MENU_OPTIONS,
                       {.heightPixels = 340, .plate = true, .plateAt = {-0.2569f, 0.3474f}, .plateAlpha = 0.9f,
                        .barTop = {-0.4917f, 0.3666f}, .barBottom = {-0.492f, -0.29f}, .titleId = 0,
                        .titleKey = L"options", .titleAt = {-0.0693f, 0.3599f}, .titleSize = {0.2f, 0.05f},
                        .sheetWraps = false},
                       OptionsComponents()});
    // Every vertical place is shifted by h. For example, if 20 pixels are 0.04 world units high,
    // the top bar sits at 0.5191, the bottom bar at 0.06 - 0.5071 = -0.4471, and the back button
    // at -0.3336. The back button has no hit rectangle.
    dialogs.push_back(
        {MENU_AFTER_ENDING,
         {.heightPixels = 510, .plate = false, .plateAt = {0.0f, 0.0f}, .plateAlpha = 1.0f,
          .barTop = {-0.4917f, 0.5591f - h}, .barBottom = {-0.4956f, 1.5f * h - 0.5071f}, .titleId = 0,
          .titleKey = L"inengland", .titleAt = {-0.1058f, 0.55f - h}, .titleSize = {0.22f, 0.05f},
          .sheetWraps = true},
         {
             {.entry = {.id = AFTER_ENDING_PICTURE, .pictures = {AFTER_ENDING_PICTURE_FILE}, .filter = true,
                       .at = {-0.2511f, 0.4879f - h}}},
             DialogText(AFTER_ENDING_TEXT, L"inengland2", FONT_LARGE, DT_WRAP, {-0.2329f, -0.0154f - h},
                        {0.5f, 0.7f}),
             DialogButton(AFTER_ENDING_BACK, BUTTON("back"), EV_AFTER_ENDING_BACK, EV_AFTER_ENDING_BACK,
                          {-0.2511f, 1.5f * h - 0.3936f}, {}, false),
         }});
    // The two page parts use the literal ids 7 and 8, and the two mode buttons have no Escape
    // binding, so the dialog can be left only by choosing a mode.
    dialogs.push_back(
        {MENU_GAME_TYPE,
         {.heightPixels = 410, .plate = true, .plateAt = {-0.2588f, 0.3993f}, .plateAlpha = 1.0f,
          .barTop = {-0.4936f, 0.4109f}, .barBottom = {-0.493f, -0.3753f}, .titleId = 0, .titleKey = L"difficulty",
          .titleAt = {-0.077f, 0.4022f}, .titleSize = {0.22f, 0.05f}, .sheetWraps = false},
         {
             {.entry = {.id = 7, .pictures = {kPagePart}, .filter = true, .at = {-0.4869f, 0.2714f}}},
             {.entry = {.id = 8, .pictures = {kPagePart}, .filter = true, .at = {-0.485f, -0.019f}}},
             DialogButton(GAME_TYPE_RELAXED, BUTTON("relaxed"), EV_GAME_TYPE_RELAXED, 0, {-0.2463f, 0.052f},
                          {-0.1905f, 0.0289f, 0.1751f, -0.0577f}),
             DialogButton(GAME_TYPE_SURVIVOR, BUTTON("survivor"), EV_GAME_TYPE_SURVIVOR, 0, {-0.245f, -0.2425f},
                          {-0.1867f, -0.256f, 0.179f, -0.356f}),
             // "dificulty" and "difficulty" are two keys of the ui table.
             DialogText(GAME_TYPE_GREETING, L"dificulty", FONT_MAIN, DT_CENTRE_WRAP, {-0.2271f, 0.3291f},
                        {0.45f, 0.05f}),
             DialogText(GAME_TYPE_QUESTION, L"dificulty", FONT_MAIN, DT_CENTRE_WRAP, {-0.2348f, 0.2848f},
                        {0.45f, 0.2f}),
             DialogText(GAME_TYPE_RELAXED_TEXT, L"relaxeddesc", FONT_SMALL, DT_CENTRE_WRAP, {-0.1848f, 0.1597f},
                        {0.35f, 0.2f}),
             DialogText(GAME_TYPE_SURVIVOR_TEXT, L"survivordesc", FONT_SMALL, DT_CENTRE_WRAP, {-0.1805f, -0.1347f},
                        {0.35f, 0.2f}),
         }});
    // The create button posts EV_NEW_PLAYER_CREATE on both click and Enter. The flag picture's
    // path comes from the load tables.
    dialogs.push_back(
        {MENU_NEW_PLAYER,
         {.heightPixels = 150, .plate = true, .plateAt = {-0.2473f, 0.1434f}, .plateAlpha = 1.0f,
          .barTop = {-0.4898f, 0.1607f}, .barBottom = {-0.4898f, -0.12f}, .titleId = 0, .titleKey = L"newplayer",
          .titleAt = {-0.1559f, 0.152f}, .titleSize = {0.4f, 0.05f}, .sheetWraps = false},
         {
             NameBox(NEW_PLAYER_NAME_BOX, {-0.2319f, 0.1461f}),
             {.entry = {.id = NEW_PLAYER_CREATE, .kind = KIND_BUTTON, .pictures = BUTTON("create"),
                       .click = EV_NEW_PLAYER_CREATE, .filter = true, .at = {-0.2415f, -0.0098f},
                       .hitMode = HIT_FIXED, .hit = {-0.1896f, -0.0348f, 0.178f, -0.1176f}},
              .enter = EV_NEW_PLAYER_CREATE},
             {.entry = {.id = NEW_PLAYER_FLAG, .pictures = {mainmenuload::FLAG_PICTURE_FILE}, .filter = true,
                       .at = {-0.5764f, 0.3089f}}},
         }});
    // The quit and start-over dialogs differ only in their events and question key; both build
    // their layout from QuitFrame and ConfirmComponents.
    dialogs.push_back({MENU_QUIT_CONFIRM, QuitFrame(),
                       ConfirmComponents(EV_QUIT_YES, EV_QUIT_NO, L"quitoverconfirm")});
    dialogs.push_back({MENU_START_OVER, QuitFrame(),
                       ConfirmComponents(EV_START_OVER_YES, EV_START_OVER_NO, L"startoverconfirm")});
    // Returns all eight dialogs in creation order.
    return dialogs;
}

#undef BUTTON

}  // namespace mainmenus

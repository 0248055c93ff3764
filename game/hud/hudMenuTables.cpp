/*
 * Holds the constant descriptions the HUD menus are built from: eleven particle emitter rows, one
 * component table per menu, the frame specs of four dialogs and the picture sequences they
 * animate. All of it sits in an unnamed namespace and is reached only through the accessors at the
 * end. Component ids are local to their table, so the same id (100, 101, 200, 201, 1111) appears
 * in several menus with unrelated meanings. Components reach the HUD's handlers only through the
 * event ids in their click, hover, hold and escape fields. The accessors return spans and
 * references into these static arrays, which stay valid for the whole run.
 */
#include "game/hud/hudMenuTables.h"

#include <iterator>

#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"

namespace hudmenus {

using namespace menutables;

namespace {

// Fonts of the HUD.
constexpr int FONT_LARGE = 103050;
constexpr int FONT_SMALL = 103051;
constexpr int FONT_MAIN = 103052;
// FONT_BIG sets the skip-cost dialog's time text 77 and both rotated titles 3 and 4 of the
// stage-complete screen.
constexpr int FONT_BIG = 103054;
// FONT_COUNTER is used only by the counter pair 101 and 201.
constexpr int FONT_COUNTER = 103055;

// Windows text-drawing flags.
constexpr int DT_CENTRE = 1;
// DT_MIDDLE alone sets the ten task rows from 110.
constexpr int DT_MIDDLE = 4;
constexpr int DT_WRAP = 16;
constexpr int DT_CENTRE_WRAP = DT_CENTRE | DT_WRAP;                   // 17
// DT_MIDDLE_WRAP is used only by the spare task row 122.
constexpr int DT_MIDDLE_WRAP = DT_MIDDLE | DT_WRAP;                   // 20
// DT_CENTRE_MIDDLE sets the two hint hotspot texts 19007 and 190070, the item tooltip text 9 and
// the click marker text 2.
constexpr int DT_CENTRE_MIDDLE = DT_CENTRE | DT_MIDDLE;               // 5
// Sets the inventory name pair 15 and 1915, the hint count pair 17 and 1717, the exit, location
// and hotspot overlay texts, the pause question text and both stage-complete titles.
constexpr int DT_CENTRE_MIDDLE_WRAP = DT_CENTRE | DT_MIDDLE | DT_WRAP; // 21

// Layers above the rest of the panel and the overlay.
constexpr int LAYER_TOP = 1011;
// The click marker's particle component 3 draws on this layer, numbered 11 under LAYER_TOP, which
// the cross-out strokes and the overlay's pointing hand use.
constexpr int LAYER_CLICK_MARKER = 1000;

// Starting text of the task text pair 100 and 200 and the counter pair 101 and 201; all four start
// hidden.
constexpr const wchar_t* kTaskPlaceholder = L"Here will be displayed the tasks for the level";

// Texture of eight of the eleven emitter rows; only E2, E4 and E11 name a texture of their own.
constexpr const wchar_t* kFx1 = L"data/mainmenu/fx1.png";

// Columns: texture, spawn area, origin, life, start size, end size, lowest and highest velocity,
// fades, burst interval, rate, burst size, red, blue, green, limit, inverse blend.
const EmitterSpec kEmitters[EMITTER_SET_COUNT] = {
    // E1: panel 4444 and 4445, sparks by the clock
    {kFx1, {0.015f, 0.008f}, {-0.73f, 0.555f}, {0.5f, 1.0f}, {0.035f, 0.035f}, {0.025f, 0.025f}, {-0.001f, 0.001f},
     {0.001f, 0.03f}, {0.3f, 0.3f}, 1.0f, 30, 30, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, 256, false},
    // E2: panel 16, dust
    {L"data/mainmenu/dust.png", {0.15f, 0.05f}, {0.497f, -0.531f}, {0.6f, 1.5f}, {0.05f, 0.1f}, {0.1f, 0.15f},
     {-0.02f, -0.02f}, {0.02f, 0.08f}, {0.1f, 0.4f}, 0.5f, 20, 50, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, true},
    // E3: panel 1617
    {kFx1, {0.05f, 0.075f}, {0.5831f, 0.2194f}, {0.7f, 1.3f}, {0.015f, 0.02f}, {0.03f, 0.04f}, {-0.015f, -0.015f},
     {0.015f, 0.015f}, {0.4f, 0.3f}, 0.0f, 10, 0, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256, false},
    // E4: panel 1618, question marks along a shape
    {L"data/ui/question.png", {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.8f}, {0.05f, 0.06f}, {0.05f, 0.06f},
     {0.001f, 0.001f}, {0.003f, 0.004f}, {0.5f, 0.5f}, 0.0f, 4, 0, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 256, true},
    // E5: burst where a flight starts
    {kFx1, {0.075f, 0.075f}, {0.497f, -0.531f}, {0.5f, 1.0f}, {0.03f, 0.06f}, {0.04f, 0.08f}, {-0.15f, -0.15f},
     {0.15f, 0.15f}, {0.4f, 0.4f}, 1.0f, 100, 100, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false},
    // E6: trail behind a flying picture
    {kFx1, {0.05f, 0.05f}, {0.497f, -0.531f}, {0.5f, 1.0f}, {0.03f, 0.06f}, {0.04f, 0.08f}, {-0.025f, -0.025f},
     {0.025f, 0.025f}, {0.4f, 0.4f}, 0.0f, 100, 0, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false},
    // E7: hint marker sparks
    {kFx1, {0.03f, 0.03f}, {0.497f, -0.531f}, {0.5f, 1.0f}, {0.03f, 0.06f}, {0.04f, 0.08f}, {-0.01f, -0.01f},
     {0.01f, 0.01f}, {0.4f, 0.4f}, 2.0f, 50, 50, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false},
    // E8: path emitter along the contour
    {kFx1, {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.75f}, {0.04f, 0.06f}, {0.07f, 0.09f}, {0.0f, 0.0f}, {0.0f, 0.0f},
     {0.3f, 0.3f}, 1.0f, 60, 35, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256, false},
    // E9: item tooltip 5
    {kFx1, {0.02f, 0.02f}, {0.497f, -0.531f}, {0.35f, 1.0f}, {0.02f, 0.06f}, {0.01f, 0.03f}, {-0.1f, -0.1f},
     {0.1f, 0.1f}, {0.2f, 0.5f}, 0.75f, 100, 100, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 256, false},
    // E10: item tooltip 10, sparks at the held item
    {kFx1, {0.012f, 0.008f}, {-0.73f, 0.555f}, {0.5f, 1.0f}, {0.03f, 0.03f}, {0.02f, 0.02f}, {-0.001f, 0.001f},
     {0.001f, 0.03f}, {0.3f, 0.3f}, 1.0f, 30, 30, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, 256, false},
    // E11: click marker 3
    {L"data/ui/fx.png", {0.1f, 0.1f}, {0.0f, 0.0f}, {0.8f, 1.0f}, {0.03f, 0.04f}, {0.01f, 0.01f}, {0.0f, 0.005f},
     {0.0f, 0.02f}, {0.3f, 0.2f}, 0.0f, 15, 0, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 32, false},
};

// ---- MENU_HUD_PANEL ----

const Frame kChestFrames[] = {
    {L"data/UI/chest0.png", 1}, {L"data/UI/chest1.png", 1}, {L"data/UI/chest2.png", 1}, {L"data/UI/chest3.png", 1}};

// Hit rectangle shared by slot pictures 10 and 11. Because their hits are fixed, the two pictures
// take clicks in the same area even though one is sized 0.1 and the other 0.025. Every Rect in
// these tables lists the smaller x and the larger y first, then the larger x and the smaller y.
constexpr Rect kSlotHit{-0.687f, 0.2925f, -0.5716f, 0.2213f};

// The main panel. Several components come as twins alike in place, size and style: task texts 100
// and 200, counters 101 and 201, inventory names 15 and 1915, and hint counts 17 and 1717, with
// the spare row 122 beside the rows from 110. These match the pairs the cross-fade serves. All
// four task texts start hidden, 1915 starts at alpha 0 and 1717 starts hidden. The hint slot near
// (-0.736, -0.465) stacks four components: the hint button 2, shown but disabled, and the hidden
// no-hint picture 2222 and skip buttons 22222 and 222222.
const ComponentSpec kPanel[] = {
    {.id = 18006, .colour = COLOUR_BLACK, .hidden = true, .alpha = 0.0f, .at = {-0.5177f, 0.5774f},
     .sizeMode = SIZE_GIVEN, .size = {1.29f, 1.16f}},
    {.id = 910, .pictures = {L"data/UI/mainpanel0.png"}, .filter = true, .at = {-0.7708f, 0.3301f}},
    {.id = 911, .pictures = {L"data/UI/mainpanel2.png"}, .filter = true, .at = {-0.7708f, 0.3474f}},
    {.id = 913, .pictures = {L"data/UI/mainpanel3.png"}, .filter = true, .at = {-0.77f, 0.35f}},
    {.id = 912, .pictures = {L"data/UI/mainpanel1.png"}, .filter = true, .place = PLACE_SCREEN_ORIGIN},
    {.id = 902, .pictures = {L"data/UI/gamenamebg.png"}, .filter = true, .saved = true,
     .place = PLACE_CENTRED_FROM_RIGHT, .at = {660.0f, 0.5225f}},
    {.id = 903, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"On the deck", .font = FONT_MAIN,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_D, .colour = COLOUR_SLATE, .saved = true, .at = {-0.08f, 0.574f},
     .sizeMode = SIZE_GIVEN, .size = {0.4f, 0.05f}, .alignCentreXWith = 902},
    {.id = 904, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/travelback0.png", L"data/mainmenu/travelback1.png", L"data/mainmenu/travelback2.png"},
     .click = EV_TRAVEL_BACK, .disabled = true, .alpha = 0.5f, .filter = true, .at = {0.687f, 0.62f}},
    {.id = 4, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"35:00", .font = FONT_MAIN, .format = DT_WRAP,
     .shadow = SHADOW_A, .colour = COLOUR_CREAM, .at = {-0.6659f, 0.5716f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.05f}},
    {.id = 44, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"Shipyard", .font = FONT_MAIN, .format = DT_WRAP,
     .shadow = SHADOW_A, .colour = COLOUR_CREAM, .hidden = true, .at = {-0.6928f, 0.574f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.05f}},
    {.id = 4444, .kind = KIND_PARTICLES, .emitter = E1, .emitterOrigin = {-0.73f, 0.555f}, .ownOrigin = true},
    {.id = 4445, .kind = KIND_PARTICLES, .emitter = E1, .emitterOrigin = {-0.517f, 0.555f}, .ownOrigin = true},
    {.id = 5, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"inventory", .font = FONT_MAIN, .format = DT_WRAP,
     .shadow = SHADOW_A2, .colour = COLOUR_CREAM, .at = {-0.699f, 0.371f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.05f}},
    {.id = 66, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"tasks", .font = FONT_MAIN, .format = DT_WRAP,
     .shadow = SHADOW_A2, .colour = COLOUR_CREAM, .at = {-0.6717f, 0.3657f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.05f}},
    {.id = 6, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"tasks", .font = FONT_MAIN, .format = DT_WRAP,
     .shadow = SHADOW_A2, .colour = COLOUR_CREAM, .at = {-0.6717f, 0.1578f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.05f}},
    {.id = 666, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"find", .font = FONT_MAIN, .format = DT_WRAP,
     .shadow = SHADOW_A2, .colour = COLOUR_CREAM, .alpha = 0.0f, .at = {-0.663f, 0.16f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.05f}},
    {.id = 9402, .pictures = {L"data/UI/defect2.png"}, .alpha = 0.5f, .filter = true, .at = {-0.7457f, 0.5764f}},
    {.id = 9403, .pictures = {L"data/UI/defect2.png"}, .alpha = 0.5f, .filter = true, .at = {-0.7477f, 0.3705f}},
    {.id = 9404, .pictures = {L"data/UI/defect2.png"}, .alpha = 0.5f, .filter = true, .at = {-0.7477f, 0.1626f}},
    {.id = 8, .kind = KIND_BUTTON, .pictures = {L"data/ui/shipyard0.png", L"data/ui/shipyard1.png", L"data/ui/shipyard1.png"},
     .click = EV_OPEN_SHIPYARD, .hidden = true, .disabled = true, .filter = true, .at = {-0.752f, 0.485f},
     .sizeMode = SIZE_S},
    {.id = 88, .kind = KIND_BUTTON,
     .pictures = {L"data/ui/shipyard00.png", L"data/ui/shipyard01.png", L"data/ui/shipyard01.png"},
     .click = EV_OPEN_SHIPYARD, .hidden = true, .disabled = true, .filter = true, .at = {-0.7438f, 0.5764f},
     .sizeMode = SIZE_S},
    {.id = 9, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"Shipyard", .font = FONT_MAIN,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_D, .colour = COLOUR_SLATE, .at = {-0.722f, 0.508f},
     .sizeMode = SIZE_GIVEN, .size = {0.2f, 0.05f}},
    // The slot pictures draw nothing; they take the clicks on the slot in a rectangle that stays.
    {.id = 10, .click = EV_TAKE_ITEM, .invisibleFactor = true, .filter = true, .sizeMode = SIZE_GIVEN,
     .size = {0.1f, 0.1f}, .hitMode = HIT_FIXED, .hit = kSlotHit},
    {.id = 11, .click = EV_TAKE_ITEM, .invisibleFactor = true, .filter = true, .sizeMode = SIZE_GIVEN,
     .size = {0.025f, 0.025f}, .hitMode = HIT_FIXED, .hit = kSlotHit},
    {.id = 1000, .pictures = {L"data/UI/invitemsoverlay.png"}, .hidden = true, .filter = true,
     .at = {-0.6611f, 0.2069f}},
    {.id = 15, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"empty", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE_WRAP, .shadow = SHADOW_F, .colour = COLOUR_SLATE, .at = {-0.776f, 0.214f},
     .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.05f}},
    {.id = 1915, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"empty", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE_WRAP, .shadow = SHADOW_F, .colour = COLOUR_SLATE, .alpha = 0.0f,
     .at = {-0.776f, 0.214f}, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.05f}},
    {.id = 12, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/scroll_back0.png", L"data/mainmenu/scroll_back1.png", L"data/mainmenu/scroll_back2.png"},
     .click = EV_INVENTORY_BACK, .filter = true, .at = {-0.747f, 0.283f}, .sizeMode = SIZE_S,
     .hitMode = HIT_FIXED, .hit = {-0.7506f, 0.2829f, -0.6928f, 0.2271f}},
    {.id = 13, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/scroll_next0.png", L"data/mainmenu/scroll_next1.png", L"data/mainmenu/scroll_next2.png"},
     .click = EV_INVENTORY_NEXT, .filter = true, .at = {-0.57f, 0.283f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {-0.5658f, 0.2868f, -0.5138f, 0.229f}},
    {.id = 16, .kind = KIND_PARTICLES, .emitter = E2},
    {.id = 1617, .kind = KIND_PARTICLES, .emitter = E3},
    {.id = 1618, .kind = KIND_SHAPE, .emitter = E4},
    // The task text is saved before its shadow: a restore returns it to the plain look.
    {.id = 100, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = kTaskPlaceholder, .font = FONT_MAIN,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_D, .colour = COLOUR_BLACK, .scaleGlyphsOnResize = false,
     .saveBeforeShadow = true, .hidden = true, .at = {-0.731f, 0.071f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.35f}},
    {.id = 200, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = kTaskPlaceholder, .font = FONT_MAIN,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_D, .colour = COLOUR_BLACK, .scaleGlyphsOnResize = false,
     .saveBeforeShadow = true, .hidden = true, .at = {-0.731f, 0.071f}, .sizeMode = SIZE_GIVEN,
     .size = {0.2f, 0.35f}},
    {.id = 101, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = kTaskPlaceholder, .font = FONT_COUNTER,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_K, .colour = COLOUR_STEEL, .hidden = true, .saved = true,
     .at = {-0.731f, -0.14f}, .sizeMode = SIZE_GIVEN, .size = {0.2f, 0.15f}},
    {.id = 201, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = kTaskPlaceholder, .font = FONT_COUNTER,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_K, .colour = COLOUR_STEEL, .hidden = true, .saved = true,
     .at = {-0.731f, -0.14f}, .sizeMode = SIZE_GIVEN, .size = {0.2f, 0.15f}},
    // Task rows 110 to 119.
    {.id = 110, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Item1", .font = FONT_SMALL,
     .format = DT_MIDDLE, .shadow = SHADOW_F, .colour = COLOUR_BLACK, .click = EV_HINT_ROW_CLICK,
     .hover = EV_HINT_ROW_HOVER, .hold = EV_HINT_ROW_HOLD, .hidden = true, .disabled = true, .saved = true,
     .at = {-0.74f, 0.09f}, .sizeMode = SIZE_GIVEN, .size = {0.24f, 0.04f}, .repeat = 10, .step = 0.045f},
    {.id = 122, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Item temp", .font = FONT_SMALL,
     .format = DT_MIDDLE_WRAP, .shadow = SHADOW_F, .colour = COLOUR_BLACK, .hidden = true, .saved = true,
     .at = {-0.74f, 0.0f}, .sizeMode = SIZE_GIVEN, .size = {0.24f, 0.04f}},
    // Cross-out strokes 130 to 139.
    {.id = 130, .kind = KIND_SHEET, .layer = LAYER_TOP, .pictures = {L"data/ui/crossout0.png"}, .hidden = true,
     .filter = true, .saved = true, .at = {-0.725f, -0.012f}, .sizeMode = SIZE_PIXELS, .size = {128.0f, 4.0f},
     .sheetFrames = 8, .duration = 0.75f, .repeat = 10},
    {.id = 1, .kind = KIND_FRAMES, .pictures = {L"data/UI/chest0.png"}, .filter = true, .saved = true,
     .place = PLACE_CENTRED, .at = {-0.6418f, -0.4686f}, .sizeMode = SIZE_S, .frames = kChestFrames,
     .duration = 0.28f},
    {.id = 2, .kind = KIND_BUTTON, .pictures = {L"data/ui/gethint0.png", L"data/ui/gethint1.png", L"data/ui/gethint2.png"},
     .click = EV_HINT_REQUEST, .disabled = true, .filter = true, .at = {-0.7361f, -0.4648f}, .sizeMode = SIZE_S,
     .hitMode = HIT_FIXED, .hit = {-0.7198f, -0.4927f, -0.6293f, -0.5485f}},
    {.id = 2222, .pictures = {L"data/ui/gethintna.png"}, .click = EV_NO_HINT_HOVER, .hover = EV_NO_HINT_HOVER,
     .hold = EV_NO_HINT_HOVER, .hidden = true, .filter = true, .at = {-0.7361f, -0.4648f}, .sizeMode = SIZE_S,
     .hitMode = HIT_FIXED, .hit = {-0.7207f, -0.5013f, -0.6332f, -0.5475f}},
    {.id = 22222, .kind = KIND_BUTTON, .pictures = {L"data/ui/uiskip0.png", L"data/ui/uiskip1.png", L"data/ui/uiskip2.png"},
     .click = EV_SKIP_CLICKED, .hover = EV_SKIP_BUTTON_HOVER, .hidden = true, .disabled = true, .filter = true,
     .at = {-0.7361f, -0.4648f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {-0.7207f, -0.4956f, -0.6399f, -0.5475f}},
    {.id = 222222, .kind = KIND_BUTTON,
     .pictures = {L"data/ui/uiskipna0.png", L"data/ui/uiskipna0.png", L"data/ui/uiskipna0.png"},
     .click = EV_SKIP_LOCK_CLICK, .hover = EV_SKIP_LOCK_HOVER, .hold = EV_SKIP_LOCK_HOVER,
     .hidden = true, .disabled = true, .filter = true, .at = {-0.7352f, -0.4657f}, .sizeMode = SIZE_S,
     .hitMode = HIT_FIXED, .hit = {-0.7159f, -0.5023f, -0.6332f, -0.5427f}},
    {.id = 3, .kind = KIND_BUTTON, .pictures = {L"data/ui/pause0.png", L"data/ui/pause1.png", L"data/ui/pause2.png"},
     .click = EV_PAUSE_BUTTON, .filter = true, .at = {-0.6168f, -0.4551f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {-0.6043f, -0.4792f, -0.5061f, -0.5389f}},
    {.id = 1111, .pictures = {L"data/UI/ropes.png"}, .filter = true, .place = PLACE_CENTRED,
     .at = {-0.6168f, -0.5725f}},
    {.id = 17, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"H15", .font = FONT_MAIN,
     .format = DT_CENTRE_MIDDLE_WRAP, .shadow = SHADOW_C, .colour = COLOUR_BLACK, .at = {-0.664f, -0.4869f},
     .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.07f}},
    {.id = 1717, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"H15", .font = FONT_MAIN,
     .format = DT_CENTRE_MIDDLE_WRAP, .shadow = SHADOW_C, .colour = COLOUR_BLACK, .hidden = true,
     .at = {-0.664f, -0.4869f}, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.07f}},
    // Dark overlays round the task list while the player picks a row for a hint.
    {.id = 18007, .pictures = {L"data/UI/hintselection_overlay0.png"}, .colour = COLOUR_BLACK, .hidden = true,
     .alpha = 0.0f, .place = PLACE_SCREEN_ORIGIN, .size = {4.968f, 4.968f}},
    {.id = 18008, .pictures = {L"data/UI/hintselection_overlay0.png"}, .colour = COLOUR_BLACK, .hidden = true,
     .alpha = 0.0f, .flipVertical = true, .at = {-0.772f, -0.2463f}, .size = {4.9f, 4.968f}},
    {.id = 18009, .pictures = {L"data/UI/hintselection_overlay1.png"}, .colour = COLOUR_BLACK, .hidden = true,
     .alpha = 0.0f, .at = {-0.6062f, 0.1405f}, .size = {4.4f, 4.4f}},
    {.id = 18010, .pictures = {L"data/UI/hintselection_overlay2.png"}, .colour = COLOUR_BLACK, .hidden = true,
     .alpha = 0.0f, .at = {-0.5119f, -0.5119f}},
    {.id = 19006, .pictures = {L"data/ui/hotspot_hint.png"}, .tag = 0, .setTag = true, .alpha = 0.0f, .filter = true,
     .sizeMode = SIZE_S, .sizePicture = L"data/ui/hotspot_hint0.png"},
    {.id = 19007, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"hinthint", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE, .colour = COLOUR_BLUE, .alpha = 0.0f, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.05f}},
    {.id = 190060, .pictures = {L"data/ui/hotspot_hint.png"}, .tag = 0, .setTag = true, .alpha = 0.0f,
     .filter = true, .sizeMode = SIZE_S},
    {.id = 190070, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"hinthint", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE, .colour = COLOUR_RED, .alpha = 0.0f, .sizeMode = SIZE_GIVEN,
     .size = {0.3f, 0.05f}},
};

// ---- MENU_TIP_WINDOW ----

const Frame kTipOrnament[] = {
    {L"data/common/ce0_0.png", 15}, {L"data/common/ce0_1.png", 1}, {L"data/common/ce0_2.png", 2},
    {L"data/common/ce0_1.png", 1},  {L"data/common/ce0_0.png", 30}};

// Same five-picture sequence as kTipOrnament except that its last count is 32 instead of 30, so
// its counts total 51 against the tip's 49; DialogOrnamentFrames hands it out.
const Frame kDialogOrnament[] = {
    {L"data/common/ce0_0.png", 15}, {L"data/common/ce0_1.png", 1}, {L"data/common/ce0_2.png", 2},
    {L"data/common/ce0_1.png", 1},  {L"data/common/ce0_0.png", 32}};

// The tip window. Sheet 100 is centred at pixel (330, 300), and the layer -1 components 106 to 109
// include the looping ornament 107, which plays kTipOrnament over 2.4 seconds. The page buttons
// 200 and 201 start at the same point, hidden and disabled, with hits scaled to 0.85. The body
// text 104 has no text source or text of its own and shares its position with the tips checkbox
// label 203. The close button 103 answers both click and escape with EV_TIP_CLOSE.
const ComponentSpec kTipWindow[] = {
    {.id = 100, .pictures = {L"data/UI/sheet0.png"}, .filter = true, .renderStates = RENDER_WRAP,
     .place = PLACE_CENTRED_AT_PIXEL,
     .at = {330.0f, 300.0f}},
    {.id = 106, .layer = -1, .pictures = {L"data/common/cf0.png"}, .filter = true, .at = {0.36f, -0.273f}},
    {.id = 107, .kind = KIND_FRAMES, .layer = -1, .pictures = {L"data/common/ce0_0.png"}, .filter = true,
     .at = {0.458f, -0.3464f}, .sizeMode = SIZE_S, .frames = kTipOrnament, .duration = 2.4f, .looping = true},
    {.id = 108, .layer = -1, .filter = true, .at = {0.36f, -0.273f}, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    {.id = 109, .layer = -1, .filter = true, .at = {0.36f, -0.273f}, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    {.id = 200, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/scroll_back0.png", L"data/mainmenu/scroll_back1.png", L"data/mainmenu/scroll_back2.png"},
     .click = EV_TIP_PREVIOUS_PAGE, .hidden = true, .disabled = true, .filter = true, .at = {-0.747f, 0.283f},
     .sizeMode = SIZE_S, .hitMode = HIT_SCALED, .hitScale = {0.85f, 0.85f}},
    {.id = 201, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/scroll_next0.png", L"data/mainmenu/scroll_next1.png", L"data/mainmenu/scroll_next2.png"},
     .click = EV_TIP_NEXT_PAGE, .hidden = true, .disabled = true, .filter = true, .at = {-0.747f, 0.283f},
     .sizeMode = SIZE_S, .hitMode = HIT_SCALED, .hitScale = {0.85f, 0.85f}},
    {.id = 202, .kind = KIND_CHECKBOX, .pictures = {L"data/mainmenu/cc.png", L"data/mainmenu/cu.png"},
     .at = {-0.1006f, -0.0404f}, .sizeMode = SIZE_S, .on = true},
    {.id = 203, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"E-Show game tips?", .font = FONT_SMALL,
     .format = DT_WRAP, .colour = COLOUR_BLACK, .at = {-0.3f, -0.31f}, .sizeMode = SIZE_GIVEN, .size = {0.5f, 0.05f}},
    {.id = 333, .pictures = {L"data/UI/rust.png"}, .filter = true, .at = {-0.1087f, 0.332f}},
    {.id = 101, .pictures = {L"data/UI/ironbar.png"}, .filter = true, .at = {-0.4917f, 0.5591f}},
    {.id = 102, .pictures = {L"data/UI/ironbar.png"}, .filter = true, .at = {-0.4956f, -0.5071f}},
    {.id = 103, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/back0.png", L"data/mainmenu/back1.png", L"data/mainmenu/back2.png"},
     .click = EV_TIP_CLOSE, .escape = EV_TIP_CLOSE, .filter = true, .at = {-0.2511f, -0.3936f}, .sizeMode = SIZE_S,
     .hitMode = HIT_SCALED_RELATIVE, .hitScale = {1.0f, 0.9f}},
    {.id = 104, .kind = KIND_TEXT, .font = FONT_SMALL, .format = DT_WRAP, .colour = COLOUR_BLACK,
     .at = {-0.3f, -0.31f}, .sizeMode = SIZE_GIVEN, .size = {0.5f, 0.6f}},
    {.id = 105, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"hint", .font = FONT_MAIN,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_T, .colour = COLOUR_CREAM, .at = {-0.1058f, 0.55f},
     .sizeMode = SIZE_GIVEN, .size = {0.4f, 0.05f}},
};

// ---- MENU_HUD_OVERLAY ----

const Frame kHandFrames[] = {{L"data/common/hand0.png", 1}, {L"data/common/hand2.png", 1}};

// Flight slot 0; cHudMenus adds the slot's offsets.
const ComponentSpec kFlightSlot[] = {
    {.id = 500000, .kind = KIND_PARTICLES, .emitter = E5},
    {.id = 500001, .kind = KIND_PARTICLES, .emitter = E6},
    {.id = 500002, .hidden = true, .renderStates = RENDER_ADDITIVE, .at = {-0.497f, 0.031f}, .sizeMode = SIZE_GIVEN, .size = {1.0f, 1.0f}},
    {.id = 0, .hidden = true, .saved = true, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
};

// The overlay's tooltips come as a background and a text each for the scene name, the exit, the
// location and the hotspot, and every background starts at alpha 0. The exit, location and hotspot
// texts start hidden and are sized from hotspot_hint0 at 0.8 by 0.8, the picture their backgrounds
// show. They differ only in font and colour: main font slate, small red and small blue. The scene
// name pair uses hotspot_hint2 and the large font, and its text starts at alpha 0 rather than
// hidden.
const ComponentSpec kOverlay[] = {
    {.id = OVERLAY_SCENE_NAME_BACK, .pictures = {L"data/ui/hotspot_hint2.png"}, .alpha = 0.0f, .filter = true, .sizeMode = SIZE_S},
    {.id = OVERLAY_SCENE_NAME_TEXT, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Stage 1", .font = FONT_LARGE,
     .format = DT_WRAP, .colour = COLOUR_DARK_RED, .alpha = 0.0f, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.145f}},
    {.id = OVERLAY_EXIT_BACK, .pictures = {L"data/ui/hotspot_hint0.png"}, .alpha = 0.0f, .filter = true, .sizeMode = SIZE_S},
    {.id = OVERLAY_EXIT_TEXT, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Go to lower deck", .font = FONT_MAIN,
     .format = DT_CENTRE_MIDDLE_WRAP, .colour = COLOUR_SLATE, .hidden = true, .sizeMode = SIZE_S,
     .size = {0.8f, 0.8f}, .sizePicture = L"data/ui/hotspot_hint0.png"},
    {.id = OVERLAY_LOCATION_BACK, .pictures = {L"data/ui/hotspot_hint0.png"}, .alpha = 0.0f, .filter = true, .sizeMode = SIZE_S},
    {.id = OVERLAY_LOCATION_TEXT, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Go to lower deck", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE_WRAP, .colour = COLOUR_RED, .hidden = true, .sizeMode = SIZE_S,
     .size = {0.8f, 0.8f}, .sizePicture = L"data/ui/hotspot_hint0.png"},
    {.id = OVERLAY_HOTSPOT_BACK, .pictures = {L"data/ui/hotspot_hint0.png"}, .alpha = 0.0f, .filter = true, .sizeMode = SIZE_S},
    {.id = OVERLAY_HOTSPOT_TEXT, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Go to lower deck", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE_WRAP, .colour = COLOUR_BLUE, .hidden = true, .sizeMode = SIZE_S,
     .size = {0.8f, 0.8f}, .sizePicture = L"data/ui/hotspot_hint0.png"},
    {.id = OVERLAY_BONUS_SPARKS, .kind = KIND_PARTICLES, .emitter = E7},
    {.id = OVERLAY_BONUS_SPOT_COPY, .hidden = true, .filter = true, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    {.id = OVERLAY_BONUS_CONTOUR, .kind = KIND_PATH, .emitter = E8},
    {.id = OVERLAY_BONUS_FOUND_PICTURE, .pictures = {L"data/ui/hintfound.png"}, .hidden = true, .sizeMode = SIZE_S},
    {.id = OVERLAY_POINTING_HAND, .kind = KIND_FRAMES, .layer = LAYER_TOP, .pictures = {L"data/common/hand0.png"}, .hidden = true,
     .alpha = 0.0f, .filter = true, .saved = true, .sizeMode = SIZE_S, .frames = kHandFrames, .duration = 0.4f,
     .looping = true},
};

// ---- MENU_ITEM_TOOLTIP ----

const ComponentSpec kItemTooltip[] = {
    {.id = 5, .kind = KIND_PARTICLES, .emitter = E9},
    {.id = 1, .colour = COLOUR_BLACK, .hidden = true, .alpha = 0.5f, .invisibleFactor = true, .filter = true,
     .saved = true, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    {.id = 0, .hidden = true, .filter = true, .saved = true, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    {.id = 8, .pictures = {L"data/misc/inventory_item_desc_bg.png"}, .hidden = true, .filter = true,
     .sizeMode = SIZE_S},
    {.id = 9, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Nothing", .font = FONT_MAIN,
     .format = DT_CENTRE_MIDDLE, .shadow = SHADOW_C, .colour = COLOUR_SLATE, .hidden = true, .sizeMode = SIZE_S,
     .sizePicture = L"data/misc/inventory_item_desc_bg.png"},
    {.id = 10, .kind = KIND_PARTICLES, .emitter = E10, .emitterFollowsOrigin = true},
};

// ---- MENU_FADER, MENU_TIP_BACKDROP ----

const ComponentSpec kFullScreenBlack[] = {
    {.id = 0, .colour = COLOUR_BLACK, .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN},
};

// ---- MENU_CLICK_MARKER ----

const ComponentSpec kClickMarker[] = {
    {.id = 0, .kind = KIND_HOTSPOT, .click = EV_CLICK_MARKER_CONTINUE, .place = PLACE_SCREEN_ORIGIN,
     .sizeMode = SIZE_SCREEN},
    {.id = 1, .pictures = {L"data/ui/hotspot_hint0.png"}, .alpha = 0.0f, .filter = true, .sizeMode = SIZE_S},
    {.id = 2, .kind = KIND_TEXT, .textSource = TEXT_ITEM_NAMES, .text = L"ctc", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE, .colour = COLOUR_BLUE, .alpha = 0.0f, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.05f}},
    {.id = 3, .kind = KIND_PARTICLES, .layer = LAYER_CLICK_MARKER, .filter = true, .emitter = E11},
};


// ---- the two skip confirmations, the pause menu and the options dialog ----

const DialogFrameSpec kSkipCostFrame{.heightPixels = 300, .plateId = 333, .plate = {-0.1097f, 0.3098f},
                                     .plateAlpha = 1.0f, .bar101 = {-0.3531f, 0.3262f}, .bar102 = {-0.3522f, -0.2598f},
                                     .titleId = 0, .titleKey = L"skip2", .titleFormat = DT_CENTRE_WRAP,
                                     .title = {0.0154f, 0.3175f}, .titleSize = {0.25f, 0.05f}, .ornament = true,
                                     .ornamentPictureId = 1, .ornamentPicture = {0.1501f, 0.2848f},
                                     .ornamentAnimationId = 2, .ornamentAnimation = {0.246f, 0.21f}};
// The plain skip confirmation's frame is 50 pixels shorter than kSkipCostFrame. Its plate sits
// 0.05 lower, and its title, ornaments and bars move by about the same amount. Both skip frames
// use plate 333, title id 0 with the key skip2 and ornament ids 1 and 2, which stay clear of the
// dialog ids 4, 5, 6, 77 and 88.
const DialogFrameSpec kSkipFrame{.heightPixels = 250, .plateId = 333, .plate = {-0.1116f, 0.2598f},
                                 .plateAlpha = 1.0f, .bar101 = {-0.3522f, 0.2742f}, .bar102 = {-0.3522f, -0.2146f},
                                 .titleId = 0, .titleKey = L"skip2", .titleFormat = DT_CENTRE_WRAP,
                                 .title = {0.0154f, 0.2656f}, .titleSize = {0.25f, 0.05f}, .ornament = true,
                                 .ornamentPictureId = 1, .ornamentPicture = {0.1501f, 0.2338f},
                                 .ornamentAnimationId = 2, .ornamentAnimation = {0.246f, 0.1607f}};
// The pause frame puts its title at id 4 and its ornaments at 5 and 6, clear of the pause buttons
// 1 to 3 and of 8 and 33 in kPause. The skip frames can use 0, 1 and 2 because their dialogs start
// at 4.
const DialogFrameSpec kPauseFrame{.heightPixels = 310, .plateId = 110, .plate = {-0.1087f, 0.332f},
                                  .plateAlpha = 1.0f, .bar101 = {-0.3503f, 0.3387f}, .bar102 = {-0.3503f, -0.281f},
                                  .titleId = 4, .titleKey = L"gamepaused", .titleFormat = DT_CENTRE_WRAP,
                                  .title = {-0.0173f, 0.329f}, .titleSize = {0.3f, 0.05f}, .ornament = true,
                                  .ornamentPictureId = 5, .ornamentPicture = {-0.1309f, 0.3021f},
                                  .ornamentAnimationId = 6, .ornamentAnimation = {-0.035f, 0.228f}};
// The tallest frame at 340 pixels, and the only one with its ornament off; all its ornament ids
// and points are zero. Its plate is the only one below full alpha, at 0.9, and its title the only
// one not centred. Title id 0 stays clear of the options components 2 to 12.
const DialogFrameSpec kOptionsFrame{.heightPixels = 340, .plateId = 110, .plate = {-0.1222f, 0.3474f},
                                    .plateAlpha = 0.9f, .bar101 = {-0.3551f, 0.3647f}, .bar102 = {-0.3522f, -0.3002f},
                                    .titleId = 0, .titleKey = L"options", .titleFormat = DT_WRAP,
                                    .title = {0.0693f, 0.356f}, .titleSize = {0.2f, 0.05f}, .ornament = false,
                                    .ornamentPictureId = 0, .ornamentPicture = {0.0f, 0.0f},
                                    .ornamentAnimationId = 0, .ornamentAnimation = {0.0f, 0.0f}};

// Yes and no pictures shared by both skip confirmations. The yes buttons post EV_SKIP_YES and the
// no buttons EV_SKIP_NO, and in each dialog only the no button answers escape.
constexpr Pictures kYesPictures{L"data/mainmenu/yes0.png", L"data/mainmenu/yes1.png", L"data/mainmenu/yes2.png"};
constexpr Pictures kNoPictures{L"data/mainmenu/no0.png", L"data/mainmenu/no1.png", L"data/mainmenu/no2.png"};
// Sliders and checkboxes give two pictures and leave the third null; the tip window's checkbox 202
// lists the same two check pictures inline.
constexpr Pictures kSliderPictures{L"data/mainmenu/trackbar0.png", L"data/mainmenu/slider0.png", nullptr};
constexpr Pictures kCheckPictures{L"data/mainmenu/cc.png", L"data/mainmenu/cu.png", nullptr};

// Adds to the plain skip dialog the big-font text 77, starting at 27:27, and the dim red text 88,
// starting at 10. Its yes and no buttons sit about 0.04 lower than in kSkipDialog, with hits moved
// alike. Its text 6 takes the key gamepaused where the plain dialog's takes skip3.
const ComponentSpec kSkipCostDialog[] = {
    {.id = 4, .kind = KIND_BUTTON, .layer = 1, .pictures = kYesPictures, .click = EV_SKIP_YES, .filter = true,
     .at = {-0.1097f, -0.0346f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED, .hit = {-0.0616f, -0.0289f, 0.3137f, -0.1386f}},
    {.id = 5, .kind = KIND_BUTTON, .layer = 1, .pictures = kNoPictures, .click = EV_SKIP_NO, .escape = EV_SKIP_NO,
     .filter = true, .at = {-0.1039f, -0.1386f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {-0.0404f, -0.1674f, 0.3175f, -0.2367f}},
    {.id = 6, .kind = KIND_TEXT, .layer = 1, .textSource = TEXT_UI, .text = L"gamepaused", .font = FONT_SMALL,
     .format = DT_CENTRE_WRAP, .colour = COLOUR_BLACK, .at = {-0.1078f, 0.2386f}, .sizeMode = SIZE_GIVEN,
     .size = {0.3f, 0.3f}},
    {.id = 77, .kind = KIND_TEXT, .layer = 1, .textSource = TEXT_FIXED, .text = L"27:27", .font = FONT_BIG,
     .format = DT_CENTRE_WRAP, .shadow = SHADOW_Q, .colour = COLOUR_BLACK, .at = {-0.1097f, 0.0462f},
     .sizeMode = SIZE_GIVEN, .size = {0.5f, 0.1f}},
    {.id = 88, .kind = KIND_TEXT, .layer = 1, .textSource = TEXT_FIXED, .text = L"10", .font = FONT_SMALL,
     .format = DT_WRAP, .colour = COLOUR_DIM_RED, .filter = true, .at = {0.1309f, 0.2001f}, .sizeMode = SIZE_GIVEN,
     .size = {0.26f, 0.06f}},
};

// Every component of both skip dialogs is on layer 1.
const ComponentSpec kSkipDialog[] = {
    {.id = 4, .kind = KIND_BUTTON, .layer = 1, .pictures = kYesPictures, .click = EV_SKIP_YES, .filter = true,
     .at = {-0.1097f, 0.0087f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED, .hit = {-0.0606f, 0.0048f, 0.3166f, -0.0933f}},
    {.id = 5, .kind = KIND_BUTTON, .layer = 1, .pictures = kNoPictures, .click = EV_SKIP_NO, .escape = EV_SKIP_NO,
     .filter = true, .at = {-0.1039f, -0.0933f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {-0.0568f, -0.1164f, 0.3339f, -0.2088f}},
    {.id = 6, .kind = KIND_TEXT, .layer = 1, .textSource = TEXT_UI, .text = L"skip3", .font = FONT_SMALL,
     .format = DT_CENTRE_WRAP, .colour = COLOUR_BLACK, .at = {-0.077f, 0.1925f}, .sizeMode = SIZE_GIVEN,
     .size = {0.262f, 0.3f}},
};

// The pause menu's buttons come between the iron bars and the title.
const ComponentSpec kPauseButtons[] = {
    {.id = 1, .kind = KIND_BUTTON,
     .pictures = {L"data/ui/pausemenu_saveexit0.png", L"data/ui/pausemenu_saveexit1.png", L"data/ui/pausemenu_saveexit2.png"},
     .click = EV_PAUSE_SAVE_EXIT, .filter = true, .at = {-0.102f, -0.0366f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {-0.0346f, -0.0635f, 0.3156f, -0.1386f}},
    {.id = 2, .kind = KIND_BUTTON,
     .pictures = {L"data/ui/pausemenu_continue0.png", L"data/ui/pausemenu_continue1.png", L"data/ui/pausemenu_continue2.png"},
     .click = EV_PAUSE_CONTINUE, .escape = EV_PAUSE_CONTINUE, .filter = true, .at = {-0.0962f, 0.0731f},
     .sizeMode = SIZE_S, .sizePicture = L"data/ui/pausemenu_continue2.png", .hitMode = HIT_FIXED,
     .hit = {-0.0385f, 0.0539f, 0.3329f, -0.0346f}},
    {.id = 3, .kind = KIND_BUTTON,
     .pictures = {L"data/ui/pausemenu_options0.png", L"data/ui/pausemenu_options1.png", L"data/ui/pausemenu_options2.png"},
     .click = EV_PAUSE_OPTIONS, .filter = true, .at = {-0.102f, -0.1424f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {-0.0366f, -0.1636f, 0.3233f, -0.2444f}},
};

// Besides kPauseButtons, the pause menu has the question text 8, which starts at key q00 from the
// pause-question text source, and the help button 33, placed level with the frame's title.
const ComponentSpec kPause[] = {
    {.id = 8, .kind = KIND_TEXT, .textSource = TEXT_PAUSE_QUESTIONS, .text = L"q00", .font = FONT_SMALL,
     .format = DT_CENTRE_MIDDLE_WRAP, .colour = COLOUR_BLACK, .at = {0.077f, 0.331f}, .sizeMode = SIZE_GIVEN,
     .size = {0.3f, 0.3f}},
    {.id = 33, .kind = KIND_BUTTON, .pictures = {L"data/ui/help0.png", L"data/ui/help1.png", L"data/ui/help2.png"},
     .click = EV_PAUSE_HELP, .filter = true, .at = {0.2762f, 0.3474f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = {0.2954f, 0.3358f, 0.382f, 0.2492f}},
};

// The three volume sliders 2, 3 and 9 all post EV_VOLUME_CHANGED on click and hold, so that event
// id alone does not tell which one moved. They start at 0.5, 0.64 and 0.94, each about 0.04 to
// 0.05 lower in y than its label (7 sfxvol, 8 musicvol, 10 envvol). Sliders 3 and 9 are flipped
// both ways; 2 is not. The fullscreen checkbox 4 starts on and the widescreen checkbox 11 off, and
// back button 6 answers both click and escape.
const ComponentSpec kOptions[] = {
    {.id = 2, .kind = KIND_SLIDER, .pictures = kSliderPictures, .click = EV_VOLUME_CHANGED, .hold = EV_VOLUME_CHANGED,
     .filter = true, .at = {-0.1025f, 0.2521f}, .sizeMode = SIZE_S, .value = 0.5f},
    {.id = 3, .kind = KIND_SLIDER, .pictures = kSliderPictures, .click = EV_VOLUME_CHANGED, .hold = EV_VOLUME_CHANGED,
     .filter = true, .flipVertical = true, .flipHorizontal = true, .at = {-0.1006f, 0.1443f}, .sizeMode = SIZE_S,
     .value = 0.64f},
    {.id = 4, .kind = KIND_CHECKBOX, .pictures = kCheckPictures, .click = EV_TOGGLE_FULLSCREEN,
     .at = {-0.1006f, -0.0404f}, .sizeMode = SIZE_S, .on = true},
    {.id = 5, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"fullscreen", .font = FONT_MAIN, .format = DT_WRAP,
     .colour = COLOUR_BLACK, .at = {-0.029f, -0.052f}, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.1f}},
    {.id = 6, .kind = KIND_BUTTON,
     .pictures = {L"data/mainmenu/back0.png", L"data/mainmenu/back1.png", L"data/mainmenu/back2.png"},
     .click = EV_OPTIONS_BACK, .escape = EV_OPTIONS_BACK, .filter = true, .at = {-0.1063f, -0.179f},
     .sizeMode = SIZE_S, .sizePicture = L"data/mainmenu/back2.png", .hitMode = HIT_FIXED,
     .hit = {-0.0462f, -0.1944f, 0.3272f, -0.2791f}},
    {.id = 7, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"sfxvol", .font = FONT_MAIN, .format = DT_WRAP,
     .colour = COLOUR_BLACK, .at = {-0.1f, 0.2944f}, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.1f}},
    {.id = 8, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"musicvol", .font = FONT_MAIN, .format = DT_WRAP,
     .colour = COLOUR_BLACK, .at = {-0.1f, 0.1905f}, .sizeMode = SIZE_GIVEN, .size = {0.3f, 0.1f}},
    {.id = 9, .kind = KIND_SLIDER, .pictures = kSliderPictures, .click = EV_VOLUME_CHANGED, .hold = EV_VOLUME_CHANGED,
     .filter = true, .flipVertical = true, .flipHorizontal = true, .at = {-0.0986f, 0.0366f}, .sizeMode = SIZE_S,
     .value = 0.94f},
    {.id = 10, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"envvol", .font = FONT_MAIN, .format = DT_WRAP,
     .colour = COLOUR_BLACK, .at = {-0.1f, 0.0828f}, .sizeMode = SIZE_GIVEN, .size = {0.7f, 0.1f}},
    {.id = 11, .kind = KIND_CHECKBOX, .pictures = kCheckPictures, .click = EV_TOGGLE_WIDESCREEN,
     .at = {-0.1025f, -0.1116f}, .sizeMode = SIZE_S, .on = false},
    {.id = 12, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = L"widescreen", .font = FONT_MAIN, .format = DT_WRAP,
     .colour = COLOUR_BLACK, .at = {-0.029f, -0.125f}, .sizeMode = SIZE_GIVEN, .size = {0.4f, 0.1f}},
};


// ---- MENU_STAGE_COMPLETE, MENU_TIME_OUT ----
// Hotspot 0 is the point the opening animations use; everything else starts transparent and is faded in.

const Frame kToucanFrames[] = {{L"data/UI/toucan0.png", 4}, {L"data/UI/toucan1.png", 1}};

// Hit of the big middle button, shared by update-boat button 1 and continue button 1111 of the
// stage-complete screen and continue button 1 of the time-out screen, all placed at (-0.1097,
// 0.075).
constexpr Rect kBigButtonHit{-0.0616f, 0.0539f, 0.3098f, -0.0192f};
// Hit of skip button 111 on both end screens.
constexpr Rect kSkipButtonHit{-0.0539f, -0.0385f, 0.306f, -0.1193f};

// Pictures of skip button 111 on both end screens.
constexpr Pictures kSkipPictures{L"data/ui/skip0.png", L"data/ui/skip1.png", L"data/ui/skip2.png"};
// Pictures of continue button 1111 on the stage-complete screen and continue button 1 on the
// time-out screen.
constexpr Pictures kContinuePictures{L"data/ui/continuebig0.png", L"data/ui/continuebig1.png",
                                     L"data/ui/continuebig2.png"};

// Update-boat 1 and continue 1111 share place and hit, and both bind escape, 1 to EV_UPDATE_BOAT
// and 1111 to EV_STAGE_CONTINUE. Skip 111 posts the same EV_STAGE_CONTINUE as 1111 but sets tag 1,
// which 1111 leaves unset. The two green titles 4 and 3 hold the same text, turned by +0.15 and
// -0.15.
const ComponentSpec kStageComplete[] = {
    {.id = 0, .kind = KIND_HOTSPOT, .place = PLACE_CENTRED, .at = {0.1366f, 0.0154f}, .sizeMode = SIZE_GIVEN,
     .size = {0.1f, 0.1f}},
    {.id = 1, .kind = KIND_BUTTON,
     .pictures = {L"data/ui/updateboat0.png", L"data/ui/updateboat1.png", L"data/ui/updateboat2.png"},
     .click = EV_UPDATE_BOAT, .escape = EV_UPDATE_BOAT, .alpha = 0.0f, .at = {-0.1097f, 0.075f}, .sizeMode = SIZE_S,
     .hitMode = HIT_FIXED, .hit = kBigButtonHit},
    {.id = 111, .kind = KIND_BUTTON, .pictures = kSkipPictures, .click = EV_STAGE_CONTINUE, .tag = 1, .setTag = true,
     .alpha = 0.0f, .at = {-0.0962f, -0.0077f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED, .hit = kSkipButtonHit},
    {.id = 1111, .kind = KIND_BUTTON, .pictures = kContinuePictures, .click = EV_STAGE_CONTINUE,
     .escape = EV_STAGE_CONTINUE, .alpha = 0.0f, .at = {-0.1097f, 0.075f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
     .hit = kBigButtonHit},
    {.id = 50, .pictures = {L"data/UI/rope0.png"}, .alpha = 0.0f, .at = {-0.0192f, 0.0943f}, .sizeMode = SIZE_S},
    {.id = 51, .pictures = {L"data/UI/rope0.png"}, .alpha = 0.0f, .flipHorizontal = true, .at = {0.2637f, 0.1f},
     .sizeMode = SIZE_S},
    {.id = 52, .pictures = {L"data/UI/rope1.png"}, .alpha = 0.0f, .filter = true, .at = {-0.1155f, 0.1771f},
     .sizeMode = SIZE_S},
    {.id = 4, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Stage 1 of 6 completed", .font = FONT_BIG,
     .format = DT_CENTRE_MIDDLE_WRAP, .colour = COLOUR_GREEN, .alpha = 0.0f, .rotation = 0.15f,
     .at = {0.0731f, 0.1925f}, .sizeMode = SIZE_GIVEN, .size = {0.12f, 0.12f}},
    {.id = 3, .kind = KIND_TEXT, .textSource = TEXT_FIXED, .text = L"Stage 1 of 6 completed", .font = FONT_BIG,
     .format = DT_CENTRE_MIDDLE_WRAP, .colour = COLOUR_GREEN, .alpha = 0.0f, .rotation = -0.15f,
     .at = {-0.025f, 0.1886f}, .sizeMode = SIZE_GIVEN, .size = {0.12f, 0.12f}},
    {.id = 1234, .kind = KIND_FRAMES, .pictures = {L"data/UI/toucan0.png"}, .alpha = 0.0f, .filter = true,
     .at = {-0.0924f, 0.256f}, .sizeMode = SIZE_S, .frames = kToucanFrames, .duration = 1.0f, .looping = true},
    {.id = 112, .pictures = {L"data/UI/scrabble.png"}, .alpha = 0.0f, .at = {-0.1058f, -0.0135f}, .sizeMode = SIZE_S},
};

// Shares hotspot 0, ropes 50 and 51, scrabble 112 and the toucan animation with kStageComplete. It
// differs in having a single continue button 1, a skip button 111 that is disabled and sets no
// click event, and no titles. Its rope 52 shows rope2 sized from rope1, and its toucan sits at
// (0.1135, 0.2791) instead of (-0.0924, 0.256).
const ComponentSpec kTimeOut[] = {
    {.id = 0, .kind = KIND_HOTSPOT, .place = PLACE_CENTRED, .at = {0.1366f, 0.0154f}, .sizeMode = SIZE_GIVEN,
     .size = {0.1f, 0.1f}},
    {.id = 1, .kind = KIND_BUTTON, .pictures = kContinuePictures, .click = EV_TIME_OUT_CONTINUE,
     .escape = EV_TIME_OUT_CONTINUE, .alpha = 0.0f, .at = {-0.1097f, 0.075f}, .sizeMode = SIZE_S,
     .hitMode = HIT_FIXED, .hit = kBigButtonHit},
    {.id = 111, .kind = KIND_BUTTON, .pictures = kSkipPictures, .disabled = true, .alpha = 0.0f,
     .at = {-0.0962f, -0.0077f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED, .hit = kSkipButtonHit},
    {.id = 50, .pictures = {L"data/UI/rope0.png"}, .alpha = 0.0f, .at = {-0.0192f, 0.0943f}, .sizeMode = SIZE_S},
    {.id = 51, .pictures = {L"data/UI/rope0.png"}, .alpha = 0.0f, .flipHorizontal = true, .at = {0.2637f, 0.1f},
     .sizeMode = SIZE_S},
    {.id = 52, .pictures = {L"data/UI/rope2.png"}, .alpha = 0.0f, .filter = true, .at = {-0.1155f, 0.1771f},
     .sizeMode = SIZE_S, .sizePicture = L"data/UI/rope1.png"},
    {.id = 1234, .kind = KIND_FRAMES, .pictures = {L"data/UI/toucan0.png"}, .alpha = 0.0f, .filter = true,
     .at = {0.1135f, 0.2791f}, .sizeMode = SIZE_S, .frames = kToucanFrames, .duration = 1.0f, .looping = true},
    {.id = 112, .pictures = {L"data/UI/scrabble.png"}, .alpha = 0.0f, .at = {-0.1058f, -0.0135f}, .sizeMode = SIZE_S},
};


// ---- MENU_SEARCH_MARK ----

const ComponentSpec kSearchMark[] = {
    {.id = 0, .pictures = {L"data/UI/searchinside.png"}, .saved = true},
};

// Bundles the emitter rows with data files. The shape fields go with the one KIND_SHAPE component,
// panel 1618 on E4, and the path file with the one KIND_PATH component, the overlay contour on E8.
// E4 and E8 are the only rows whose spawn area and origin are both zero.
const EmitterSets kHudEmitterSets{.sets = kEmitters, .shapeFile = L"data/misc/emitters0", .shapeSection = L"emitter19",
                                  .shapeEnd = L"<end>", .pathFile = L"data/misc/contour"};

}  // namespace

// Any index outside 0 to EMITTER_SET_COUNT-1 falls back to the first row, so Emitter(-1) and
// Emitter(EMITTER_SET_COUNT) both give the clock sparks row. Among the rows, those with burst
// interval 0 (E3, E4, E6, E11) also have burst size 0. Only E11 caps its particles at 32 rather
// than 256, and only E2 and E4 use inverse blend.
const EmitterSpec& Emitter(int set) { return kEmitters[set < 0 || set >= EMITTER_SET_COUNT ? 0 : set]; }
// Returns the static bundle by reference, valid for the whole run.
const EmitterSets& HudEmitterSets() { return kHudEmitterSets; }

// Text 4 is the clock, starting at 35:00, with sparks 4444 and 4445 on the E1 row; 4444's origin
// equals the row's own, and 4445's lies 0.213 higher in x. The shipyard buttons 8 and 88 post the
// same event from different pictures and places, both hidden and disabled at first. The ten task
// rows from 110 and the ten cross-out strokes from 130 both use repeat 10, and the strokes,
// eight-frame sheets of 128 by 4 pixels, draw on LAYER_TOP.
std::span<const ComponentSpec> PanelComponents() { return kPanel; }
// The tip window's rust plate 333 and iron bars 101 and 102 carry the ids the dialog frames give
// their plate and bars, and the rust plate sits at the same point as the pause frame's plate.
std::span<const ComponentSpec> TipWindowComponents() { return kTipWindow; }
// Besides the tooltip pairs, the overlay holds the components named for the bonus: sparks on E7, a
// hidden spot copy, the contour path on E8 and the hidden found picture. It also holds the
// pointing hand on LAYER_TOP, which loops its two hand pictures every 0.4 seconds.
std::span<const ComponentSpec> OverlayComponents() { return kOverlay; }
// The item tooltip has sparks 5 on E9 and 10 on E10, the latter following its origin. It also has
// a half-alpha black picture 1 and a hidden picture 0, both saved, and the hidden background 8
// with text 9, which starts as Nothing and is sized from the same background picture.
std::span<const ComponentSpec> ItemTooltipComponents() { return kItemTooltip; }
// One table serves both menus named above it, so any change shows on the fader and the tip
// backdrop alike; its single black component is screen-sized from the screen origin.
std::span<const ComponentSpec> FullScreenBlackComponents() { return kFullScreenBlack; }
// The click marker's screen-sized hotspot 0 posts EV_CLICK_MARKER_CONTINUE. Background 1 and text
// 2 start at alpha 0, the text taking key ctc from the item-name source. Particles 3 on E11 draw
// on LAYER_CLICK_MARKER.
std::span<const ComponentSpec> ClickMarkerComponents() { return kClickMarker; }
// One flight slot holds the start burst 500000 on E5, the trail 500001 on E6, a hidden additive
// picture 500002 and the hidden saved picture 0. E5 and E6 share origin, life, sizes, fades and
// colours, and differ in spawn area, velocity and bursts, with only E5 bursting.
std::span<const ComponentSpec> FlightSlotComponents() { return kFlightSlot; }
std::span<const ComponentSpec> SkipCostDialogComponents() { return kSkipCostDialog; }
std::span<const ComponentSpec> SkipDialogComponents() { return kSkipDialog; }
std::span<const ComponentSpec> PauseButtons() { return kPauseButtons; }
std::span<const ComponentSpec> PauseComponents() { return kPause; }
std::span<const ComponentSpec> OptionsComponents() { return kOptions; }
std::span<const ComponentSpec> StageCompleteComponents() { return kStageComplete; }
std::span<const ComponentSpec> TimeOutComponents() { return kTimeOut; }
// The search mark is a single saved picture with id 0.
std::span<const ComponentSpec> SearchMarkComponents() { return kSearchMark; }
const DialogFrameSpec& SkipCostDialogFrame() { return kSkipCostFrame; }
const DialogFrameSpec& SkipDialogFrame() { return kSkipFrame; }
const DialogFrameSpec& PauseFrame() { return kPauseFrame; }
const DialogFrameSpec& OptionsFrame() { return kOptionsFrame; }
std::span<const Frame> DialogOrnamentFrames() { return kDialogOrnament; }

}  // namespace hudmenus

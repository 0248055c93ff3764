#pragma once
// The parts of the HUD's overlay (MENU_HUD_OVERLAY) besides the flight slots (FLIGHT_* in HudIds.h),
// for the menu's table and the parts of the HUD that move, fill and show them.

// The hand over a target of the item held.
constexpr int OVERLAY_POINTING_HAND = 999010;
// The box that names the stage an exit leads to: its words and the picture under them.
constexpr int OVERLAY_SCENE_NAME_TEXT = 999015;
constexpr int OVERLAY_SCENE_NAME_BACK = 999016;
// The tooltips hung from the pointer, each a picture and the words on it: an exit's stage, a spot's
// name, and the name of what the pointer rests on (a target of the item held).
constexpr int OVERLAY_EXIT_BACK = 999023;
constexpr int OVERLAY_EXIT_TEXT = 999024;
constexpr int OVERLAY_LOCATION_BACK = 999025;
constexpr int OVERLAY_LOCATION_TEXT = 999026;
constexpr int OVERLAY_HOTSPOT_BACK = 999027;
constexpr int OVERLAY_HOTSPOT_TEXT = 999028;
// The bonus hint: its sparks, the copy of the spot, the contour drawn round it, the found picture.
constexpr int OVERLAY_BONUS_SPARKS = 999030;
constexpr int OVERLAY_BONUS_SPOT_COPY = 999031;
constexpr int OVERLAY_BONUS_CONTOUR = 999032;
constexpr int OVERLAY_BONUS_FOUND_PICTURE = 999033;

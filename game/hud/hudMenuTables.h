#pragma once
// The HUD's menus as data, on the shared menu records: the components of each menu, the HUD's
// particle-emitter sets and the dialog frames. cHudMenus builds these tables with cMenuBuilder; what
// cannot be a plain record (the dialog frame shared by four menus, the flight slots, the spotlight
// grid) is built from records made at run time by cHudMenus.
#include <span>

#include "game/play/menuTables.h"

namespace hudmenus {

enum eEmitterSet { E1, E2, E3, E4, E5, E6, E7, E8, E9, E10, E11, EMITTER_SET_COUNT };

const menutables::EmitterSpec& Emitter(int set);

// The sets above and the files the HUD's shape and path emitters read.
const menutables::EmitterSets& HudEmitterSets();

// The components of each menu that is a plain table, in creation order.
std::span<const menutables::ComponentSpec> PanelComponents();
std::span<const menutables::ComponentSpec> TipWindowComponents();
std::span<const menutables::ComponentSpec> OverlayComponents();  // after the flight slots
std::span<const menutables::ComponentSpec> ItemTooltipComponents();
std::span<const menutables::ComponentSpec> FullScreenBlackComponents();  // the fader and the tip backdrop
std::span<const menutables::ComponentSpec> ClickMarkerComponents();
std::span<const menutables::ComponentSpec> SkipCostDialogComponents();  // after the frame
std::span<const menutables::ComponentSpec> SkipDialogComponents();
std::span<const menutables::ComponentSpec> PauseButtons();     // between the iron bars and the title
std::span<const menutables::ComponentSpec> PauseComponents();  // after the frame
std::span<const menutables::ComponentSpec> OptionsComponents();
std::span<const menutables::ComponentSpec> StageCompleteComponents();
std::span<const menutables::ComponentSpec> TimeOutComponents();
std::span<const menutables::ComponentSpec> SearchMarkComponents();
// The four components of flight slot 0; slot k adds 100000 k to the emitter and flash ids and k to
// the picture's.
std::span<const menutables::ComponentSpec> FlightSlotComponents();

// The dialog frame of the two skip confirmations, the pause menu and the options dialog.
struct DialogFrameSpec {
    int heightPixels;
    int plateId;
    menutables::Point plate;
    float plateAlpha;
    menutables::Point bar101;
    menutables::Point bar102;
    int titleId;
    const wchar_t* titleKey;
    int titleFormat;
    menutables::Point title;
    menutables::Point titleSize;
    bool ornament;
    int ornamentPictureId;
    menutables::Point ornamentPicture;
    int ornamentAnimationId;
    menutables::Point ornamentAnimation;
};
const DialogFrameSpec& SkipCostDialogFrame();
const DialogFrameSpec& SkipDialogFrame();
const DialogFrameSpec& PauseFrame();
const DialogFrameSpec& OptionsFrame();
// The ornament's frames: 15 x ce0_0, then ce0_1, ce0_2, ce0_2, ce0_1, then 32 x ce0_0 (51 frames
// in all); the tip window's runs 15 x ce0_0, ce0_1, ce0_2, ce0_2, ce0_1, 30 x ce0_0 (49 frames).
std::span<const menutables::Frame> DialogOrnamentFrames();

}  // namespace hudmenus

/*
 * Small helpers the main menu composes into its steps: fetching a component, greying or enabling
 * it, dimming the screen behind a dialog, opening and closing dialogs with animation, and setting
 * the input area. OpenDialog, CloseDialogThen and both input setters return with no effect when
 * there is no GUI manager.
 */
#include "game/frontend/mainMenuSteps.h"

#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"

namespace mainmenu {

namespace {
constexpr float DIM_ALPHA = 0.85f;
constexpr float DIM_SECONDS = 0.5f;
constexpr int POP_EASING = 1;
constexpr int SHRINK_EASING = 2;
}  // namespace

iGUIComponent* Part(int menuId, int id) { return cHudProtocol::Component(menuId, id); }

// Clearing before pushing keeps calls from stacking: greying twice at 0.5 leaves one 0.5 factor,
// not two.
void Grey(iGUIComponent* component, float factor) {
    if (!component) return;
    component->SetEnabled(false);
    component->ClearAlphaFactors();
    component->PushAlphaFactor(factor);
}

// Clears every alpha factor, which undoes Grey's factor along with the disabling.
void Enable(iGUIComponent* component) {
    if (!component) return;
    component->SetEnabled(true);
    component->ClearAlphaFactors();
}

// The fader menu is shown first, then its component fades from 0 to 0.85 over half a second.
void DimIn() {
    if (cGUIManager* gui = cGUIManager::Instance()) gui->ShowMenu(MENU_FADER, false, false);
    cHudProtocol::Fade(Part(MENU_FADER, 0), 0.0f, DIM_ALPHA, DIM_SECONDS);
}

void DimOut() { cHudProtocol::Fade(Part(MENU_FADER, 0), -1.0f, 0.0f, DIM_SECONDS, EV_MENU_DIM_CLEARED); }

void OpenDialog(int menuId, bool sound) {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    cHudProtocol::SetMenuEnabled(menuId, true);
    gui->ShowMenu(menuId, false, false);
    OpenMenuAnimated(menuId, POP_EASING, -1, -1);
    // Restarted: a sound still playing would not start again.
    if (sound) cHudProtocol::PlaySound(SOUND_BUTTON_OPEN);
}

// The menu is disabled before the shrink starts, and finishEvent is handed to the close animation.
void CloseDialogThen(int menuId, int finishEvent) {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    cHudProtocol::SetMenuEnabled(menuId, false);
    CloseMenuAnimated(menuId, SHRINK_EASING, finishEvent, -1);
}

// Input area spans -1 to 1 on both axes.
void WholeScreenInput() {
    if (cGUIManager* gui = cGUIManager::Instance()) gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
}

// All four bounds at -1, so the area has no extent.
void NoInput() {
    if (cGUIManager* gui = cGUIManager::Instance()) gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);
}

}  // namespace mainmenu

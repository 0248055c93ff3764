#pragma once
// The small steps every flow of the main menu is made of, under the names its tables use: greying
// and enabling a component, dimming the screen behind a dialog and clearing it, opening a dialog
// with its pop-in and closing it with its shrink, and the input bounds.
class iGUIComponent;

namespace mainmenu {

// The component of the menu; null (reported) when either is missing.
iGUIComponent* Part(int menuId, int id);

// Disabled, alpha factors cleared and the factor pushed (half by default). Null does nothing.
void Grey(iGUIComponent* component, float factor = 0.5f);
// Enabled and alpha factors cleared. Null does nothing.
void Enable(iGUIComponent* component);

// Shows MENU_FADER and darkens it from 0 to 0.85 in 0.5 s.
void DimIn();
// Lightens MENU_FADER from its alpha to 0 in 0.5 s; its finish hides it.
void DimOut();

// Enables and shows the menu (neither always listening nor pass-through) and pops it in with
// easing 1, no finish event, every component; then restarts the open sound unless told not to.
void OpenDialog(int menuId, bool sound = true);
// Disables the menu and shrinks it away with easing 2; the finish event comes when it is gone.
void CloseDialogThen(int menuId, int finishEvent);

// Mouse input from the whole screen, or from nowhere (an empty rectangle) until a dialog opens.
void WholeScreenInput();
void NoInput();

}  // namespace mainmenu

#pragma once
// Event ids that belong to the GUI itself.

// Given to an animator as a finish event: the target is hidden when the effect ends, then the id is
// posted like any other finish event.
constexpr int EV_GUI_HIDE_WHEN_DONE = 1000100;
// Posted by a button on every click, before the menu posts the button's own click event.
constexpr int EV_GUI_BUTTON_CLICK = 106481;
// Posted by a focused edit box for every key it handles.
constexpr int EV_GUI_EDITBOX_KEY = 106482;

#pragma once
// The click of every button and the tap of every key typed into an edit box. The main menu stays
// active for the whole run, so it plays them for the whole game on EV_GUI_BUTTON_CLICK and
// EV_GUI_EDITBOX_KEY.

class cButton;
class cEditbox;

// The sound is chosen by the path of the button's normal picture (any case); buttons not in the
// table stay silent. Back and travel buttons are heard even while the sound gate is closed.
// A null button is logged with the frame's events.
void PlayButtonSound(const cButton* button, int value);

// The keys cycle through three taps, at a volume drawn between 0.4 and 0.6 so that typing does not
// sound mechanical. keyCounter is the caller's (0 at start): it advances before each tap. A null
// edit box is logged with the frame's events and changes nothing.
void PlayKeySound(const cEditbox* editbox, int value, int& keyCounter);

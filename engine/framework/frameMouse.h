#pragma once
// A frame's mouse buttons, read from the frame's event list, and their delivery to the menus. The
// program's frame and the scene tests' frame both go through here, so tests press buttons exactly as
// the game does.
class cGUIManager;
class cGUIMenu;

// The left button is down, as the window procedure has seen it. The main menu clears it when a drag
// leaves the screen, since the window then never reports the release.
extern bool g_leftButtonDown;

struct MouseFrame {
    bool up = false;
    bool down = false;
    bool held = false;
};

// Typed characters and key releases carry their code as the event id, so a character whose code
// equals a mouse id does not count as a click.
MouseFrame ScanMouseFrame();

// Release, press (which also holds), hold, or a plain move at the cursor's world position; the cursor
// menu (may be null) follows releases and holds.
void DispatchMouse(cGUIManager& gui, cGUIMenu* cursor);

// Ends the frame's event list. The window reports only changes, so a button still down is announced
// again for the next frame.
void EndMouseFrame();

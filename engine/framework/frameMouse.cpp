/*
 * Each frame, the mouse code reads the event queue's frame list for the three left-button ids and
 * sends one chain of menu calls. EndMouseFrame then empties that list and carries a held button
 * over into the next frame.
 */
#include "engine/framework/frameMouse.h"

#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"

bool g_leftButtonDown = false;

MouseFrame ScanMouseFrame() {
    MouseFrame frame;
    for (const FrameEvent& e : g_eventQueue.GetFrameEvents()) {
        if (IsKeyParam(e.param)) continue;
        if (e.id == EV_MOUSE_LEFT_UP) frame.up = true;
        else if (e.id == EV_MOUSE_LEFT_DOWN) frame.down = true;
        else if (e.id == EV_MOUSE_LEFT_HELD) frame.held = true;
    }
    return frame;
}

void DispatchMouse(cGUIManager& gui, cGUIMenu* cursor) {
    const D3DXVECTOR2 world = GetCursorWorldPosition();
    const MouseFrame frame = ScanMouseFrame();
    // A release wins over a press and a hold: a down and an up in the same frame give only
    // OnMouseReleased.
    if (frame.up) {
        gui.OnMouseReleased(world.x, world.y);
        if (cursor) cursor->OnMouseReleased(world.x, world.y);
    } else if (frame.down) {
        gui.OnMousePressed(world.x, world.y);
        gui.OnMouseHeld(world.x, world.y);
        if (cursor) cursor->OnMouseHeld(world.x, world.y);
    } else if (frame.held) {
        gui.OnMouseHeld(world.x, world.y);
        if (cursor) cursor->OnMouseHeld(world.x, world.y);
    } else {
        // The cursor menu is not told about plain moves.
        gui.OnMouseMove(world.x, world.y);
    }
}

void EndMouseFrame() {
    const MouseFrame frame = ScanMouseFrame();
    g_eventQueue.ClearFrameEvents();
    // Posted after the clear, so the held record starts the new frame list; a release in the same
    // frame ends the repeat.
    if (frame.held && !frame.up) g_eventQueue.PostEvent(EV_MOUSE_LEFT_HELD, nullptr, -1);
}

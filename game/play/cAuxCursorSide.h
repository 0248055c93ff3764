#pragma once
// The auxiliary cursor of the scenes shown twice (spot the difference, the two-copy backgrounds):
// shown while the pointer is over the scene and the scene menu is active, hidden over the HUD panel
// or under another menu, stopped for good at completion (or a map find) when it was not hidden. Value 10 of the cursor
// events is its fade time in hundredths of a second.
class cAuxCursorSide {
public:
    enum eState { HIDDEN = 0, SHOWN = 1, FROZEN = 2 };
    static constexpr float PANEL_EDGE = -0.485f;
    static constexpr int FADE_HUNDREDTHS = 10;

    // State 0; the scene calls it from its reset.
    void Reset() { m_state = HIDDEN; }
    // Once a frame: from the pointer's world x and cGUIManager::IsMenuActive(sceneMenu), posts
    // EV_CURSOR_AUX_SHOW or EV_CURSOR_AUX_HIDE on each change. Nothing once frozen.
    void Update(int sceneMenu);
    // Completion (and a map find): a state other than hidden becomes frozen and posts the hide; a
    // hidden cursor stays hidden and keeps following the pointer.
    void Freeze();
    // Unload: posts the hide once more, whatever the state.
    void Hide();
    eState GetState() const { return m_state; }

private:
    eState m_state = HIDDEN;
};

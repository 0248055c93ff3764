#pragma once
// The level set-up protocol: panel variant, HUD mode, stage start, travel-back button, scene changes, fader and level clock, close-ups, location and exit tooltips, raw mouse events and the fast-click penalty.
// It also holds the small conventions every concern of the HUD shares: looking up a component,
// fading it, restarting a sound, dimming the screen and clearing the dim.
#include "game/hud/cTipInfo.h"

class cUICartridge;
class cEventDispatchTable;
class iGUIComponent;
struct cHudState;

class cHudProtocol {
public:
    explicit cHudProtocol(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // Component id of the menu; null (reported) when either is missing.
    static iGUIComponent* Component(int menuId, int id);
    // Component id of the main panel.
    static iGUIComponent* Panel(int id);
    // Fades the component's alpha; a negative from or to means its current alpha. Null does nothing.
    static void Fade(iGUIComponent* component, float from, float to, float seconds, int finishEvent = -1,
                     int easing = 0);
    // A hover tooltip still to be faded in: invisible, and no fade-in under way. A fade takes its
    // first step in the frame it starts, so while no time passes within a frame it leaves the alpha
    // at 0; the alpha alone would restart it on every hovered frame and the tooltip never shows.
    static bool WantsFadeIn(const iGUIComponent* component, float invisible);
    // Restarts the sound on the effects channel at full volume.
    static void PlaySound(int id);
    // Enables or disables the menu; hides it. A missing menu or GUI does nothing.
    static void SetMenuEnabled(int menuId, bool enabled);
    static void HideMenu(int menuId);
    // Shows the fader over everything shown so far and darkens it to 0.85 in 0.5 s.
    static void DimScreen();
    // Lightens the fader to 0 in 0.5 s; at the end it hides and the level clock resumes.
    static void ClearDim();
    // A screen that paused the level clock and resumes it when it goes is up: the pause menu, the
    // options, a skip dialog, an end screen or the shipyard. Whatever closes over it leaves the
    // clock to it.
    static bool IsClockHeldByAScreen();
    // Posts EV_CLOCK_RESUME unless such a screen is up.
    static void ResumeClockUnlessHeld();

    // The fast-click warning, kept for the HUD's life: the tip window copies it when shown.
    const cTipInfo& WarningTip() const { return m_warningTip; }

private:
    void OnPanelSetUp(int value);
    void OnHudMode(int value);
    void OnStageStarted(int game);
    void OnBackButtonOn(int tag);
    void OnBackButtonOff();
    void OnSceneChange();
    void OnNamePlateFadeOut();
    void OnNamePlateRestore();
    void OnClockPause();
    void OnClockResume();
    void OnCloseUpOpen(int menuId);
    void OnCloseUpClose(void* data);
    void OnCloseUpFaded(void* data);
    void OnLocationHover(void* data, int value);
    void OnExitHover(void* data);
    void OnEscape();
    void OnMouseLeftUp();
    void OnMouseRightUp();
    void OnMouseLeftDown();
    void OnFastClickCheck(void* data, int value);
    void OnFastClickWarning();
    void OnPenaltyDone();
    void OnAutoMoveDone();

    cUICartridge& m_hud;
    cHudState& m_state;
    cTipInfo m_warningTip;
};

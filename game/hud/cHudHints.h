#pragma once
// Hints: the hint button, the task-row choice, the spotlight, the search mark and bonus hints.
// Nothing a level owns is kept past its handler: the spotlight works on a copy of the target, and
// the bonus effect keeps the spot's centre, not the spot.
#include "platform/d3dx9.h"

class cUICartridge;
class cEventDispatchTable;
class iGUIComponent;
struct cHudState;

class cHudHints {
public:
    explicit cHudHints(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // For the HUD's Deactivate: the copy of the last bonus spot shows a picture of the level that
    // is leaving, so it is hidden before that picture can go.
    void ForgetLevel();

private:
    void OnHintRequest(void* data, int value);
    void OnRowClick(void* data, int value);
    void OnRowHold(void* data);
    void OnRowHover(void* data);
    void OnTaskRow(int value);
    void StartRowChoice();
    void EndRowChoice();
    void OnChoiceFaded();
    void OnHintOnObject(void* data);
    void OnHintShow(void* data, int value);
    void OnZoom();
    void OnDrift();
    void OnWindowUp();
    void OnWindowHeld();
    void OnWindowGone();
    void OnSearchMark();
    void OnObjectsLeft(int value);
    void OnCountRefresh();
    void OnNoHintHover();
    void OnBonusHintFound(void* data, int value);
    void OnBonusHintCounted();
    void OnBonusHintFade();
    void OnEffectsReset();
    void OnEffectsOff();

    // The hint count before the change goes to the partner text 1717 (with the font for that
    // count); the count changes by delta and never drops below 0. Returns the new count.
    int ChangeHintCount(int delta);
    // 1717 fades the old count out while 17 fades the new one in.
    void CrossFadeHintCount();

    cUICartridge& m_hud;
    cHudState& m_state;
    // Centre of the last bonus-hint spot, for the effect's second step.
    D3DXVECTOR2 m_effectCentre{0.0f, 0.0f};
};

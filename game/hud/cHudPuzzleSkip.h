#pragma once
// Skipping a puzzle: free in relaxed games once the puzzle's skip lock has run out, for play time in
// survivor games (shown in a dialog, then counted down on the clock). While skipping is not allowed
// an unavailable picture stands in the button's place and explains why on hover.
#include "game/hud/cTipInfo.h"

class cUICartridge;
class cEventDispatchTable;
class cPlayerProfile;
struct cHudState;

class cHudPuzzleSkip {
public:
    // The run-down of a survivor skip on the clock.
    static constexpr float COST_RUN_DOWN_SECONDS = 3.0f;

    explicit cHudPuzzleSkip(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // The puzzle the level last named in a refresh: the dialogs test the skip for this game.
    int RefreshedGame() const { return m_refreshedGame; }

private:
    void OnButtonRefresh(int game);
    void OnOpen();
    void OnNo();
    void OnDialogClosed();
    void OnYes();
    void OnCostTick(int minutes);
    void OnCounted();
    void OnClose();
    void OnDone();
    void OnShowSkipTip();
    void OnLockHover();

    // The dialog of the game type.
    static int DialogOf(const cPlayerProfile* profile);
    // The cost of a survivor skip in minutes, never negative.
    static int CostMinutes(const cPlayerProfile& profile);

    cUICartridge& m_hud;
    cHudState& m_state;
    int m_refreshedGame = 0;
    cTipInfo m_skipTip;  // the last skip tip posted
};

#pragma once
// The in-level HUD: main panel, task panel, inventory bar, hint and skip buttons, pause menu and
// options, tip window, tooltips, found-object flights, the end screens and the level clock. There is
// one; the main menu owns it, registers it once (which builds its menus) and never unregisters it.
// Scenes never call it: everything goes through events, handled through one dispatch table that the
// concerns below fill. "Sends itself" is a direct OnEvent call, never the queue.
#include "engine/framework/iCartridge.h"
#include "engine/framework/cEventDispatchTable.h"
#include "game/hud/cHudEndScreens.h"
#include "game/hud/cHudFoundFlights.h"
#include "game/hud/cHudHints.h"
#include "game/hud/cHudInventoryBar.h"
#include "game/hud/cHudMenus.h"
#include "game/hud/cHudPauseMenu.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cHudPuzzleSkip.h"
#include "game/hud/cHudState.h"
#include "game/hud/cHudTaskPanel.h"
#include "game/hud/cHudTipWindow.h"
#include "platform/d3dx9.h"

class iGUIComponent;
class cText;

class cUICartridge : public iCartridge {
public:
    cUICartridge();
    ~cUICartridge() override;

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void OnEvent(int id, void* data, int value) override;

    cHudState& State() { return m_state; }
    const cEventDispatchTable& Dispatch() const { return m_dispatch; }

    // The concerns, for the direct calls one makes into another.
    cHudMenus& Menus() { return m_menus; }
    cHudProtocol& Protocol() { return m_protocol; }
    cHudPauseMenu& PauseMenu() { return m_pauseMenu; }
    cHudTipWindow& TipWindow() { return m_tipWindow; }
    cHudTaskPanel& TaskPanel() { return m_taskPanel; }
    cHudFoundFlights& FoundFlights() { return m_foundFlights; }
    cHudInventoryBar& InventoryBar() { return m_inventoryBar; }
    cHudHints& Hints() { return m_hints; }
    cHudPuzzleSkip& PuzzleSkip() { return m_puzzleSkip; }
    cHudEndScreens& EndScreens() { return m_endScreens; }

    // Helpers the handlers share.
    static D3DXVECTOR2 GetFlightTarget();  // where found objects fly to
    static float GetTextWidthFactor(const cText* text);
    static void FitInventoryNameFonts(bool first, bool second);
    static void PulseItem(iGUIComponent* component, int finishEvent);
    static void PopInMenu(int menuId, int easing, int finishEvent, int tag, bool restore);
    void ShowClickMarker();
    void HideClickMarker();
    void PlaceClickMarker();

    cUICartridge(const cUICartridge&) = delete;
    cUICartridge& operator=(const cUICartridge&) = delete;

private:
    // The steps of Update, in their order.
    void UpdateHintSelectionTooltip();
    void RestoreTaskRowHover();
    void UpdateOverlayTooltips();
    void UpdateItemTooltip();
    void PostItemFlightNotice();
    void CheckIdle();
    void UpdateLevelClock();
    void SuggestHintsRunOut(float timeLeft);
    void UpdateCursorTooltip();
    // The survivor penalty running down the clock: the time left it gives, stopped at 0.
    void ApplyTimeDeduction(float& timeLeft);
    // Half width of an overlay tooltip for its text and background; stored for the longer texts.
    float MeasureTooltipHalfWidth(const iGUIComponent* text, const iGUIComponent* background);

    cHudState m_state;
    // The data of the flight notice: it must outlive the post.
    D3DXVECTOR2 m_flightNoticePoint{0.0f, 0.0f};
    cEventDispatchTable m_dispatch;
    cHudMenus m_menus;
    cHudProtocol m_protocol;
    cHudPauseMenu m_pauseMenu;
    cHudTipWindow m_tipWindow;
    cHudTaskPanel m_taskPanel;
    cHudFoundFlights m_foundFlights;
    cHudInventoryBar m_inventoryBar;
    cHudHints m_hints;
    cHudPuzzleSkip m_puzzleSkip;
    cHudEndScreens m_endScreens;
};

// Free flight slots: overlay components 0-4 that are hidden (levels gate finds on it).
int CountHiddenTaskRows();

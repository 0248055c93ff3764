#pragma once
// The tip window laid out from a cTipInfo, its pages, the tutorial pages, the idle tip and the
// click-to-continue marker.
#include <string>

#include "game/hud/cTipInfo.h"

class cUICartridge;
class cEventDispatchTable;
struct cHudState;

class cHudTipWindow {
public:
    explicit cHudTipWindow(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // Lays the tip window out from the description and opens it over its backdrop, pausing the
    // level clock. Refused while the chapter's time has run out; a null description shows "ERR".
    // A description placed at the cursor gets the cursor's pixel position written into its x and y.
    // Nothing of the description is kept but a copy (and the page itself when it is a help page).
    void ShowTip(cTipInfo* tip);

    // The tutorial bits of the profile (tutbits).
    static constexpr int TUTORIALS_OFF = 0x01;

private:
    void OnClose();
    void OnTipClosed();
    void OnPageButton(int closedEvent);
    void OnPageClosed(bool next);
    void OnIdleTip();
    void OnTutorialPage(int page, int id, void* data, int value);
    void OnTutorialCheckbox();
    void OnTutorialPageClosed(int bit, int followUp);
    void OnClickMarkerClick();

    // The ui text "hint", looked up on first use and kept.
    const wchar_t* DefaultTitle();

    cUICartridge& m_hud;
    cHudState& m_state;
    cTipInfo m_idleTip;
    bool m_idleTipBuilt = false;
    std::wstring m_defaultTitle;
    bool m_defaultTitleLooked = false;
    bool m_defaultTitleFound = false;
};

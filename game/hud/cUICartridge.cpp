#include "game/hud/cUICartridge.h"

#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "game/hud/HudIds.h"

cHudState::cHudState() = default;

cUICartridge::cUICartridge()
    : m_menus(*this),
      m_protocol(*this),
      m_pauseMenu(*this),
      m_tipWindow(*this),
      m_taskPanel(*this),
      m_foundFlights(*this),
      m_inventoryBar(*this),
      m_hints(*this),
      m_puzzleSkip(*this),
      m_endScreens(*this) {
    m_protocol.RegisterHandlers(m_dispatch);
    m_pauseMenu.RegisterHandlers(m_dispatch);
    m_tipWindow.RegisterHandlers(m_dispatch);
    m_taskPanel.RegisterHandlers(m_dispatch);
    m_foundFlights.RegisterHandlers(m_dispatch);
    m_inventoryBar.RegisterHandlers(m_dispatch);
    m_hints.RegisterHandlers(m_dispatch);
    m_puzzleSkip.RegisterHandlers(m_dispatch);
    m_endScreens.RegisterHandlers(m_dispatch);
}

cUICartridge::~cUICartridge() = default;

void cUICartridge::Load() { m_menus.Build(); }

void cUICartridge::Activate() {}

void cUICartridge::Deactivate() {}

void cUICartridge::Update() {}

void cUICartridge::OnEvent(int id, void* data, int value) { m_dispatch.Dispatch(id, data, value); }

D3DXVECTOR2 cUICartridge::GetFlightTarget() { return D3DXVECTOR2(-0.6466f, -0.4561f); }

float cUICartridge::GetTextWidthFactor(const cText*) { return 1.0f; }

void cUICartridge::FitInventoryNameFonts(bool, bool) {}

void cUICartridge::PulseItem(iGUIComponent*, int) {}

void cUICartridge::PopInMenu(int, int, int, int, bool) {}

void cUICartridge::ShowClickMarker() {}

void cUICartridge::HideClickMarker() {}

void cUICartridge::PlaceClickMarker() {}

int CountHiddenTaskRows() { return 0; }

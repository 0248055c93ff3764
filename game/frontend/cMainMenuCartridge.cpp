/*
 * Forwards each iCartridge call to one concern: Load goes to the loader, and Activate, Deactivate
 * and Update go to the screen. Every event goes through the one dispatch table that the seven
 * concerns fill in the constructor. The cartridge itself keeps only the chapter slots.
 */
#include "game/frontend/cMainMenuCartridge.h"

#include "engine/core/cLogger.h"

cMainMenuCartridge::cMainMenuCartridge()
    : m_loader(*this),
      m_screen(*this),
      m_profiles(*this),
      m_book(*this),
      m_shipyardDoor(*this),
      m_options(*this),
      m_endingFlow(*this) {
    // The concerns are declared after m_dispatch, so the table already exists when each one adds
    // its ids.
    m_loader.RegisterHandlers(m_dispatch);
    m_screen.RegisterHandlers(m_dispatch);
    m_profiles.RegisterHandlers(m_dispatch);
    m_book.RegisterHandlers(m_dispatch);
    m_shipyardDoor.RegisterHandlers(m_dispatch);
    m_options.RegisterHandlers(m_dispatch);
    m_endingFlow.RegisterHandlers(m_dispatch);
}

cMainMenuCartridge::~cMainMenuCartridge() {
    for (iCartridge*& chapter : m_chapters) {
        delete chapter;
        chapter = nullptr;
    }
}

void cMainMenuCartridge::Load() { m_loader.Load(); }
void cMainMenuCartridge::Activate() { m_screen.Activate(); }
void cMainMenuCartridge::Deactivate() { m_screen.Deactivate(); }
void cMainMenuCartridge::Update() { m_screen.Update(); }

void cMainMenuCartridge::OnEvent(int id, void* data, int value) { m_dispatch.Dispatch(id, data, value); }

iCartridge* cMainMenuCartridge::GetChapter(int index) const {
    if (index < 0 || index >= CHAPTER_COUNT) return nullptr;
    return m_chapters[static_cast<size_t>(index)];
}

void cMainMenuCartridge::SetChapter(int index, iCartridge* cartridge) {
    if (index < 0 || index >= CHAPTER_COUNT) {
        LogErrorWithEvents("cMainMenuCartridge", __LINE__);
        // The cartridge is handed over even on a bad index, so it is deleted here rather than
        // leaked.
        delete cartridge;
        return;
    }
    iCartridge*& slot = m_chapters[static_cast<size_t>(index)];
    // If the slot already holds this cartridge, it must not be deleted.
    if (slot == cartridge) return;
    delete slot;
    slot = cartridge;
}

/*
 * Shows a hub's exits from the current profile. Refresh sets every row to open or closed,
 * reporting any missing menu or component, while EnableOpenRows only turns open rows on through
 * cSceneMenu. IsOpen is the one rule both use, read from the profile's completed games of the
 * table's chapter.
 */
#include "game/play/cExitTable.h"

#include "engine/core/cLogger.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/play/cSceneMenu.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cExitTable";
const int kLineNoMenu = 31;
const int kLineNoComponent = 44;
const int kLineNotAnEmitter = 57;

// Each caller only has to skip a null result, because the miss is already reported here.
iGUIComponent* ComponentOf(cGUIMenu* menu, int id) {
    iGUIComponent* component = menu->GetComponent(id);
    if (!component) LogErrorWithEvents(kModule, kLineNoComponent);
    return component;
}

}  // namespace

void cExitTable::Refresh(int menuId) const {
    cGUIMenu* menu = cSceneMenu(menuId).Get();
    // Without the menu nothing in any row changes; the report is made once, not per row.
    if (!menu) {
        LogErrorWithEvents(kModule, kLineNoMenu);
        return;
    }
    for (const ExitRow& row : m_rows) {
        const bool open = IsOpen(row);
        if (iGUIComponent* hotspot = ComponentOf(menu, row.hotspot)) hotspot->SetEnabled(open);
        for (int id : row.emitters) {
            iGUIComponent* component = ComponentOf(menu, id);
            if (!component) continue;
            // An id in the emitter list that names some other kind of component is reported and
            // skipped, and the row's remaining ids still apply.
            auto* emitter = dynamic_cast<iParticleEmitter*>(component);
            if (!emitter) {
                LogErrorWithEvents(kModule, kLineNotAnEmitter);
                continue;
            }
            if (open) emitter->Start();
            else emitter->Stop();
        }
        for (int id : row.showWhenOpen)
            if (iGUIComponent* picture = ComponentOf(menu, id)) picture->SetVisible(open);
        for (int id : row.showWhenClosed)
            if (iGUIComponent* picture = ComponentOf(menu, id)) picture->SetVisible(!open);
    }
}

void cExitTable::EnableOpenRows(int menuId) const {
    const cSceneMenu menu(menuId);
    for (const ExitRow& row : m_rows) {
        if (!IsOpen(row)) continue;
        // Closed rows are not touched, so a sparkle or hotspot turned on earlier stays on.
        for (int emitter : row.emitters) menu.Sparkle(emitter, true);
        menu.Enable(row.hotspot, true);
    }
}

bool cExitTable::IsOpen(const ExitRow& row) const {
    // Without a current player nothing counts as completed.
    const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    // With no current profile every game counts as unfinished, so a row is then open only if it
    // requires no completed game.
    auto completed = [&](int game) { return profile && profile->IsGameCompleted(m_chapter, game); };
    // Example: with openWhileAnyUnfinished {3,4}, game 3 done and game 4 not, the row starts
    // closed and becomes open. If requiresCompleted {5} is then unfinished, the row closes again.
    bool open = row.openWhileAnyUnfinished.empty();
    for (int game : row.openWhileAnyUnfinished)
        if (!completed(game)) open = true;
    for (int game : row.requiresCompleted)
        if (!completed(game)) open = false;
    return open;
}

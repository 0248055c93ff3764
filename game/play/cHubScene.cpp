/*
 * Runs a hub scene made only of exits. Load reads the scene data, sets up the task panel and, once
 * the scene menu exists, builds the desc's rows and the scene. Activate resets the members and
 * walks the desc's announce list in order. OnEvent lets the kit and the scene claim an event
 * before its own cases, and Unload tears down the scene before the kit.
 */
#include "game/play/cHubScene.h"

#include <cwchar>
#include <iterator>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIMenu.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/sceneFrame.h"

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cHubScene";
const int kLineNoSceneMenu = 49;

}  // namespace

cHubScene::cHubScene(const cSceneDesc& desc, std::span<const ExitRow> exits, int tickEvent)
    : cDescribedScene(desc), m_exits(desc.chapter, exits), m_tickEvent(tickEvent) {}

cHubScene::~cHubScene() = default;

void cHubScene::Load() {
    const cSceneBuilder builder(m_desc.folder, nullptr);

    LoadSceneData(m_desc, m_kit, builder, IsSceneCompleted(m_desc));

    // Without a task key in the desc, one is built from the chapter: chapter 3 gives "ch3isstask".
    // Even the longest int keeps it at 20 units, inside the 32-unit buffer.
    const wchar_t* key = m_desc.taskKey;
    wchar_t defaultKey[32];
    if (!key) {
        std::swprintf(defaultKey, std::size(defaultKey), L"ch%disstask", m_desc.chapter);
        key = defaultKey;
    }
    m_panel.Configure(m_desc.box, key, nullptr, m_panelCounts, false);

    // Without the scene menu, the rows and BuildScene are skipped.
    if (!AddSceneMenu(m_kit, m_desc, m_desc.wholeScreenInput, m_desc.lastAddedFirst, kModule, kLineNoSceneMenu))
        return;
    builder.Build(m_desc.menu, m_desc.rows);
    BuildScene();
}

void cHubScene::Activate() {
    ResetMembers();
    // Steps run in the desc's order; SET_UP refreshes the exits from the scene menu before the
    // saved state is applied.
    for (eAnnounce step : m_desc.announce) {
        switch (step) {
        case ANNOUNCE_MUSIC: StartMusic(); break;
        case ANNOUNCE_PANEL: AnnounceToHud(step, m_desc, PanelValue()); break;
        case ANNOUNCE_SET_UP:
            m_exits.Refresh(m_desc.menu);
            SetUpFromState();
            break;
        default: AnnounceToHud(step, m_desc, m_desc.panel); break;
        }
    }
}

int cHubScene::PanelValue() const { return m_desc.panel; }

void cHubScene::Update() {
    m_kit.Update();
    UpdateScene();
}

void cHubScene::OnEvent(int id, void* data, int value) {
    // A true return from the kit or from OnSceneEvent ends the handling here.
    if (m_kit.OnEvent(id, data, value)) return;
    if (OnSceneEvent(id, data, value)) return;
    switch (id) {
    case EV_LEVEL_ENTERED: LevelEntered(); break;
    case EV_TASK_PANEL_BUILD:
        if (value == TASK_PANEL_FIRST) m_panel.Build(TASK_PANEL_FIRST, 0);
        break;
    case EV_HUD_TICK:
        // A tickEvent of zero or below posts nothing.
        if (m_tickEvent > 0) g_eventQueue.PostEvent(m_tickEvent, nullptr, -1);
        break;
    default: break;
    }
}

void cHubScene::LevelEntered() {
    g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
    // Queued, the first panel is built on a later dispatch; otherwise it is built at once through
    // OnEvent, still behind the kit's and the scene's handlers.
    if (m_desc.firstPanel.viaQueue) g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
    else OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
}

void cHubScene::Unload() {
    UnloadScene();
    m_kit.Unload();
}

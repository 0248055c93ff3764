#include "game/play/cPuzzleScene.h"

#include <cwchar>
#include <iterator>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneFrame.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cPuzzleScene";
const int kLineNoSceneMenu = 58;

// Every puzzle's task text stands in this box.
constexpr menutables::Point kPuzzleTextSize{0.27f, 0.7f};
constexpr menutables::Point kPuzzleTextPosition{-0.765f, 0.3f};

}  // namespace

cPuzzleScene::cPuzzleScene(const cSceneDesc& desc, bool skipGate) : cDescribedScene(desc), m_skipGate(skipGate) {}

cPuzzleScene::~cPuzzleScene() = default;

void cPuzzleScene::Load() {
    m_completing = false;
    m_completionHeld = false;
    const cSceneBuilder builder(m_desc.folder, nullptr);

    LoadSceneData(m_desc, m_kit, builder, IsCompleted());

    TaskBox box = m_desc.box;
    box.textSize = kPuzzleTextSize;
    box.textPosition = kPuzzleTextPosition;
    const wchar_t* key = m_desc.taskKey;
    wchar_t defaultKey[32];
    if (!key) {
        std::swprintf(defaultKey, std::size(defaultKey), L"ch%dgame%dtask", m_desc.chapter, m_desc.game);
        key = defaultKey;
    }
    // The counters of a puzzle count what the puzzle counts: its own requests.
    m_panel.Configure(box, key, nullptr, false, false);

    // A puzzle's piece drawn on top takes the click.
    if (!AddSceneMenu(m_kit, m_desc, m_desc.wholeScreenInput, true, kModule, kLineNoSceneMenu)) return;
    builder.Build(m_desc.menu, m_desc.rows);
    BuildScene();
}

void cPuzzleScene::Activate() {
    m_completing = false;
    m_completionHeld = false;
    ResetMembers();
    m_skipTimer.Reset();
    for (eAnnounce step : m_desc.announce) {
        if (step == ANNOUNCE_MUSIC) StartMusic();
        else if (step == ANNOUNCE_SET_UP) SetUpFromState();
        else AnnounceToHud(step, m_desc, m_desc.panel);
    }
}

void cPuzzleScene::Update() {
    m_kit.Update();
    UpdateSkipGate();
    UpdateScene();
}

void cPuzzleScene::UpdateSkipGate() {
    if (!m_skipGate) return;
    cPlayerProfile* profile = CurrentProfile();
    if (!profile || profile->skipTutorial) return;
    if (cGUIMenu* menu = cSceneMenu(m_desc.menu).Get()) menu->SetEnabled(false);
    m_kit.DisableHudPanel();
    m_skipTimer.Update();
    if (m_skipTimer.GetElapsed() > SKIP_GATE_SECONDS) {
        profile->skipTutorial = true;
        g_eventQueue.PostEvent(EV_SHOW_SKIP_TIP, nullptr, -1);
    }
}

void cPuzzleScene::OnEvent(int id, void* data, int value) {
    if (m_kit.OnEvent(id, data, value)) return;
    if (OnSceneEvent(id, data, value)) return;
    switch (id) {
    case EV_HUD_TICK: g_eventQueue.PostEvent(EV_SKIP_BUTTON_REFRESH, nullptr, m_desc.game); break;
    case EV_SHOW_SKIP_TIP:
        if (!m_skipGate) break;
        if (cGUIMenu* menu = cSceneMenu(m_desc.menu).Get()) menu->SetEnabled(true);
        m_kit.EnableHudPanel();
        break;
    case EV_PUZZLE_SKIPPED: Complete(); break;
    case EV_ISLAND_MAP_CLOSED: MapClosed(); break;
    case EV_LEVEL_ENTERED: LevelEntered(); break;
    case EV_TASK_PANEL_BUILD:
        if (value == TASK_PANEL_FIRST) m_panel.Build(TASK_PANEL_FIRST, 0);
        break;
    case EV_UPDATE_BOAT: Boat(); break;
    case EV_LEAVE_LEVEL: Leave(); break;
    default: break;
    }
}

void cPuzzleScene::LevelEntered() {
    g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
    if (m_desc.firstPanel.viaQueue) g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
    else OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_FIRST);
}

void cPuzzleScene::Boat() { GoToShipyard(m_desc); }

int cPuzzleScene::ChooseExit() const { return ExitByRule(m_desc); }

void cPuzzleScene::Leave() { LeaveScene(m_desc, ChooseExit()); }

std::span<const eCompleteStep> cPuzzleScene::Completion() const {
    if (!m_desc.completion.empty()) return m_desc.completion;
    return kCompletePuzzle;
}

void cPuzzleScene::Complete() {
    if (m_completing) return;
    m_completing = true;
    BeforeComplete();
    RunCompletion(0);
}

void cPuzzleScene::RunCompletion(size_t from) {
    const std::span<const eCompleteStep> steps = Completion();
    for (size_t i = from; i < steps.size(); ++i) {
        // A puzzle keeps no selection, no hub layers and no auxiliary cursor: of its own steps only
        // the map gate does something.
        if (RunCommonCompletionStep(steps[i], m_desc) || steps[i] != COMPLETE_MAP_GATE) continue;
        // The rest waits for the island map to close; when it is not open, it closes at once.
        m_completionHeld = true;
        if (!g_islandMapOpen) OnEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
        return;
    }
}

void cPuzzleScene::MapClosed() {
    // Only a completion held at the gate goes on, once: a map closed during play, or a doubled
    // closing, finds nothing held.
    if (!m_completionHeld) return;
    m_completionHeld = false;
    const std::span<const eCompleteStep> steps = Completion();
    const auto gate = std::find(steps.begin(), steps.end(), COMPLETE_MAP_GATE);
    if (gate == steps.end()) return;
    // A game marked before the gate must still be completed when the map closes.
    if (std::find(steps.begin(), gate, COMPLETE_MARK) != gate && !IsCompleted()) return;
    RunCompletion(static_cast<size_t>(gate - steps.begin()) + 1);
}

void cPuzzleScene::Unload() {
    UnloadScene();
    m_completing = false;
    m_completionHeld = false;
    m_kit.Unload();
}

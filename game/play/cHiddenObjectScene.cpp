#include "game/play/cHiddenObjectScene.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneFrame.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cHiddenObjectScene";
const int kLineNoSceneMenu = 60;
const int kLineFoundHintMissing = 240;
const int kLineNoBonusSpot = 70;

// The second phase of a scene that names no count lists this many objects.
constexpr int kListedDefault = 10;
// Seconds of the hub layers' fade-out and the alpha above which a component counts as shown.
constexpr float kHubFadeSeconds = 1.0f;
constexpr float kHubFadeAbove = 0.5f;
// The flight copies of the HUD: with more than this many hidden no other find is still flying.
constexpr int kFreeFlightsForEnd = 3;

bool Contains(const IdList& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

cHiddenObjectScene::cHiddenObjectScene(const cSceneDesc& desc) : cDescribedScene(desc) {}

cHiddenObjectScene::~cHiddenObjectScene() = default;

int cHiddenObjectScene::Progress() const { return Record().sprogress; }

// ---------------------------------------------------------------------------------------------
// Load

void cHiddenObjectScene::Load() {
    m_completionHeld = false;
    m_completionStarted = false;
    m_loaded = true;
    const cSceneBuilder builder(m_desc.folder, &m_manager, m_desc.objectClick);

    LoadSceneData(m_desc, m_kit, builder, IsCompleted());

    // The base's table: the scene, then the close-ups a hint may open.
    m_sceneMenus[0] = m_desc.menu;
    m_viewPoints[0] = D3DXVECTOR2(0.0f, 0.0f);
    m_sceneCount = 1;
    for (const CloseUpDesc& closeUp : m_desc.closeUps) {
        if (m_sceneCount >= MAX_SCENES) break;
        m_sceneMenus[m_sceneCount] = closeUp.menu;
        m_viewPoints[m_sceneCount] = D3DXVECTOR2(closeUp.viewPoint.x, closeUp.viewPoint.y);
        ++m_sceneCount;
    }

    const wchar_t* key = m_desc.taskKey;
    wchar_t defaultKey[32];
    if (!key) {
        if (m_desc.kind == SCENE_SECOND_HUB)
            std::swprintf(defaultKey, std::size(defaultKey), L"ch%disstask", m_desc.chapter);
        else
            std::swprintf(defaultKey, std::size(defaultKey), L"ch%dgame%dtask", m_desc.chapter, m_desc.game);
        key = defaultKey;
    }
    m_panel.Configure(m_desc.box, key, &m_manager, true, m_desc.counterEndsAtZero);

    // What the scene's rows stand on (a close-up whose objects the scene's parts belong to).
    BuildBeforeScene();
    // Of two overlapping objects the one drawn on top takes the click.
    cGUIMenu* menu = AddSceneMenu(m_kit, m_desc, false, true, kModule, kLineNoSceneMenu);
    if (!menu) return;
    builder.Build(m_desc.menu, m_desc.rows);

    for (const CloseUpDesc& closeUp : m_desc.closeUps) {
        if (m_kit.AddMenu(closeUp.menu)) builder.BuildCloseUp(closeUp);
    }

    // The HUD files a found spot under game |layer| of the chapter, and under game 0 from 100 up.
    if (m_desc.bonusSpot) {
        if (iGUIComponent* spot = menu->GetComponent(m_desc.bonusSpot)) {
            spot->SetLayer(m_desc.game ? -m_desc.game : BONUS_SPOT_LAYER_GAME0);
            spot->SetClickEvent(EV_BONUS_HINT_FOUND);
        } else {
            LogError(kModule, kLineNoBonusSpot);
        }
    }

    BuildScene();
}

// ---------------------------------------------------------------------------------------------
// Activate

void cHiddenObjectScene::Activate() {
    ResetMembers();
    m_auxCursor.Reset();
    m_completionHeld = false;
    m_completionStarted = false;
    m_activateEnded = false;
    for (eAnnounce step : m_desc.announce) {
        RunAnnounce(step);
        if (m_activateEnded) break;
    }
}

void cHiddenObjectScene::RunAnnounce(eAnnounce step) {
    switch (step) {
    case ANNOUNCE_MUSIC: StartMusic(); break;
    case ANNOUNCE_SELECTION: RestoreSelection(); break;
    case ANNOUNCE_FOUND_HINTS: HideFoundHints(); break;
    case ANNOUNCE_SET_UP: SetUpFromState(); break;
    default: AnnounceToHud(step, m_desc, m_desc.panel); break;
    }
}

bool cHiddenObjectScene::InSecondPhase() const {
    return m_desc.phaseBit != 0 && (Record().sprogress & m_desc.phaseBit) != 0;
}

void cHiddenObjectScene::HideFound() {
    const int found = m_manager.CountFound();
    for (int i = 0; i < found; ++i)
        if (cHiddenObject* object = m_manager.GetFound(i)) cSceneMenu::HideAndDisable(object->GetComponent());
}

bool cHiddenObjectScene::ResumeSelection() {
    m_manager.LoadState(Record());
    if (m_manager.CountToFind() == 0) return false;
    HideFound();
    return true;
}

void cHiddenObjectScene::RestoreSelection() {
    // A scene whose first phase is over sets up its second phase itself, as on its own refresh.
    if (m_desc.secondPhaseOnEntry && InSecondPhase()) {
        OnEvent(EV_LEVEL_REFRESH, nullptr, 0);
        return;
    }
    if (!ResumeSelection()) PickFirstSelection();
}

void cHiddenObjectScene::PickFirstSelection() {
    const PhaseDesc& phase = m_desc.phases[0].count > 0 ? m_desc.phases[0] : m_desc.phases[1];
    if (phase.count <= 0) return;
    m_manager.PickRandom(phase.count, phase.group, phase.forced[0], phase.forced[1], phase.forced[2], true);
}

void cHiddenObjectScene::PickSecondSelection() {
    if (!ResumeSelection()) {
        const PhaseDesc& phase = m_desc.phases[1];
        m_manager.PickRandom(phase.count > 0 ? phase.count : kListedDefault, phase.group, phase.forced[0],
                             phase.forced[1], phase.forced[2], true);
    }
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

void cHiddenObjectScene::OnPhaseOneDone() {
    Record().sprogress |= m_desc.phaseBit;
    OnEvent(EV_LEVEL_REFRESH, nullptr, 1);
}

void cHiddenObjectScene::HideFoundHints() {
    cGUIMenu* menu = cSceneMenu(m_desc.menu).Get();
    if (!menu) return;
    // A copy: a HUD answering inside a post may add to the record's list.
    const std::vector<int> ids = Record().foundHints;
    for (int id : ids) {
        iGUIComponent* spot = menu->GetComponent(id);
        if (!spot) {
            if (m_desc.logModule) LogErrorWithEvents(m_desc.logModule, m_desc.foundHintLine);
            else LogErrorWithEvents(kModule, kLineFoundHintMissing);
            continue;
        }
        cSceneMenu::HideAndDisable(spot);
    }
}

// ---------------------------------------------------------------------------------------------
// Update and events

void cHiddenObjectScene::Update() {
    m_kit.Update();
    if (m_desc.auxCursor) m_auxCursor.Update(m_desc.menu);
    UpdateScene();
}

void cHiddenObjectScene::OnEvent(int id, void* data, int value) {
    if (m_kit.OnEvent(id, data, value)) return;
    if (OnSceneEvent(id, data, value)) return;
    if (id == m_desc.objectClick) {
        Find(static_cast<iGUIComponent*>(data), value);
        return;
    }
    switch (id) {
    case EV_OBJECT_ARRIVED: Arrive(static_cast<cGUIAnimator*>(data)); break;
    case EV_HINT_REQUEST: Hint(data, value); break;
    case EV_IDLE: Idle(); break;
    case EV_HUD_TICK: Tick(); break;
    case EV_UPDATE_BOAT: Boat(); break;
    case EV_LEAVE_LEVEL: Leave(); break;
    case EV_LEVEL_ENTERED: LevelEntered(); break;
    case EV_TASK_PANEL_BUILD: TaskPanel(value); break;
    case EV_ISLAND_MAP_CLOSED: MapClosed(); break;
    case EV_HUB_LAYERS:
        if (m_desc.kind == SCENE_FIRST_HUB || !m_desc.hubHideLayers.empty() || !m_desc.hubFadeLayers.empty())
            EnterHubMode(value);
        break;
    case EV_LEVEL_REFRESH: PickSecondSelection(); break;
    default: break;
    }
}

void cHiddenObjectScene::Find(iGUIComponent* component, int value) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || !component) return;
    // A found object still flying, or a find earlier in this frame.
    if (gui->IsMenuShown(MENU_BLOCK_FOUND) || gui->IsMenuShown(MENU_BLOCK_HINT)) return;
    const int id = component->GetId();
    m_kit.SetLastClicked(component);
    if (!m_manager.IsToFind(id)) return;

    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    m_manager.MarkFound(id);
    cHiddenObject* object = m_manager.Find(id);
    if (object) object->ApplyFoundTexture();
    cSceneMenu::HideAndDisable(component);
    OnFound(object, AFTER_MARK);

    for (eFindStep step : m_desc.findOrder) {
        switch (step) {
        case FIND_POST:
            g_eventQueue.PostEvent(EV_OBJECT_FOUND, component, value);
            OnFound(object, AFTER_POST);
            break;
        case FIND_SAVE:
            // The record of a finished phase is written when its last flight arrives.
            if (m_manager.CountToFind() > 0) m_manager.SaveState(Record());
            OnFound(object, AFTER_SAVE);
            break;
        case FIND_PANEL: {
            const int panel = PanelAfterFind(object);
            if (panel >= 0) OnEvent(EV_TASK_PANEL_BUILD, nullptr, panel);
            OnFound(object, AFTER_PANEL);
            break;
        }
        case FIND_MAP:
            if (Contains(m_desc.mapPieces, id)) {
                g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr,
                                       m_desc.mapLocation >= 0 ? m_desc.mapLocation : m_desc.game);
                // The map covers the scene: the second cursor goes until it closes.
                if (m_desc.auxCursor) m_auxCursor.Freeze();
            }
            break;
        }
    }
}

int cHiddenObjectScene::PanelAfterFind(const cHiddenObject* found) const {
    const cHiddenObject* last = m_manager.GetLastFound();
    if (!last) last = found;
    const int group = last ? last->GetGroup() : -1;
    const int counted = m_desc.phases[0].count > 0 ? m_desc.phases[0].group : GROUP_COUNTED;
    switch (m_desc.panelAfterFind) {
    case PANEL_BY_GROUP:
        if (group == counted) return TASK_PANEL_COUNTER;
        if (group == GROUP_LIST) return TASK_PANEL_LIST_CHECK;
        return -1;
    case PANEL_COUNTER: return TASK_PANEL_COUNTER;
    case PANEL_LIST_IN_TWO:
        return group == counted || m_desc.phaseBit == 0 ? TASK_PANEL_COUNTER : TASK_PANEL_LIST_CHECK;
    }
    return -1;
}

cHiddenObject* cHiddenObjectScene::ArrivingObject(const cGUIAnimator* flight) {
    const iGUIComponent* copy = flight ? flight->GetTarget() : nullptr;
    return copy ? m_manager.Find(copy->GetLayer()) : nullptr;
}

bool cHiddenObjectScene::EndsSelection(const cHiddenObject* object) const {
    return object && m_manager.IsSelected(object) && CountHiddenTaskRows() > kFreeFlightsForEnd &&
           m_manager.CountToFind() == 0;
}

void cHiddenObjectScene::Arrive(cGUIAnimator* flight) {
    cHiddenObject* object = ArrivingObject(flight);
    if (EndsSelection(object)) {
        const int group = object->GetGroup();
        const bool twoPhases = m_desc.phaseBit != 0 && m_desc.phases[0].count > 0;
        const int listed = m_desc.phases[1].count > 0 ? m_desc.phases[1].group : GROUP_LIST;
        if (twoPhases && group == m_desc.phases[0].group) {
            m_manager.ClearSelection();
            m_manager.SaveState(Record());
            OnPhaseOneDone();
        } else if (m_desc.completesOnAnyGroup || group == listed) {
            RunCompletion(0);
        }
    }
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight ? flight->GetTarget() : nullptr, -1);
}

std::span<const eCompleteStep> cHiddenObjectScene::Completion() const {
    if (!m_desc.completion.empty()) return m_desc.completion;
    return kCompleteChapters12;
}

void cHiddenObjectScene::RunCompletion(size_t from) {
    m_completionStarted = true;
    const std::span<const eCompleteStep> steps = Completion();
    for (size_t i = from; i < steps.size(); ++i) {
        if (RunCommonCompletionStep(steps[i], m_desc)) continue;
        switch (steps[i]) {
        case COMPLETE_HUB:
            // Only a first hub turns to its hub mode; the levels of the same list skip it.
            if (m_desc.kind != SCENE_FIRST_HUB) break;
            OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST_HIDE);
            OnEvent(EV_HUB_LAYERS, nullptr, 1);
            break;
        case COMPLETE_CLEAR_SAVE:
            m_manager.ClearSelection();
            m_manager.SaveState(Record());
            break;
        case COMPLETE_AUX_FREEZE:
            if (m_desc.auxCursor) m_auxCursor.Freeze();
            break;
        case COMPLETE_MAP_GATE:
            // The rest waits for the island map to close; when it is not open, it closes at once.
            m_completionHeld = true;
            if (!g_islandMapOpen) OnEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
            return;
        default: break;
        }
    }
}

void cHiddenObjectScene::MapClosed() {
    // A map piece found before the end stopped the cursor: unless this visit's completion has begun,
    // it follows the pointer again (in a game completed on an earlier visit too).
    if (m_desc.auxCursor && !m_completionStarted) m_auxCursor.Reset();
    // Only a completion held at the gate goes on, once: a map opened and closed during play, or a
    // doubled closing, finds nothing held.
    if (!m_completionHeld) return;
    const std::span<const eCompleteStep> steps = Completion();
    const auto gate = std::find(steps.begin(), steps.end(), COMPLETE_MAP_GATE);
    if (gate == steps.end() || !IsCompleted()) return;
    m_completionHeld = false;
    RunCompletion(static_cast<size_t>(gate - steps.begin()) + 1);
}

void cHiddenObjectScene::Hint(void* data, int value) {
    if (!HintsLeft() || m_manager.CountToFind() <= 0) return;
    OnHintEvent(HintMode(), data, value);
}

int cHiddenObjectScene::HintMode() const { return EV_HINT_ANY; }

void cHiddenObjectScene::Idle() {
    if (m_desc.answersIdle && !IsCompleted()) g_eventQueue.PostEvent(EV_SHOW_IDLE_TIP, nullptr, -1);
}

void cHiddenObjectScene::Tick() { g_eventQueue.PostEvent(EV_OBJECTS_LEFT, nullptr, m_manager.CountToFind()); }

void cHiddenObjectScene::Boat() { GoToShipyard(m_desc); }

int cHiddenObjectScene::ChooseExit() const { return ExitByRule(m_desc); }

void cHiddenObjectScene::Leave() { LeaveScene(m_desc, ChooseExit()); }

bool cHiddenObjectScene::WantsFirstPanel() const { return m_manager.CountToFind() > 0 && !InSecondPhase(); }

void cHiddenObjectScene::LevelEntered() {
    g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
    if (!WantsFirstPanel()) return;
    if (m_desc.firstPanel.viaQueue) g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, m_desc.firstPanel.value);
    else OnEvent(EV_TASK_PANEL_BUILD, nullptr, m_desc.firstPanel.value);
}

void cHiddenObjectScene::HubLevelEntered() {
    g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
    if (IsCompleted()) OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_SECOND_TEXT);
    else if (!InSecondPhase()) OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
}

void cHiddenObjectScene::TaskPanel(int value) { m_panel.Build(value, m_manager.CountToFind()); }

void cHiddenObjectScene::EnterHubMode(int value) {
    g_eventQueue.PostEvent(EV_CLICK_RATE_OFF, nullptr, -1);
    if (cGUIMenu* menu = cSceneMenu(m_desc.menu).Get()) {
        if (value == 0) {
            for (int layer : m_desc.hubHideLayers) cSceneMenu(m_desc.menu).HideAndDisableLayer(layer);
        } else if (value == 1) {
            for (int i = 0; i < menu->GetComponentCount(); ++i) {
                iGUIComponent* c = menu->GetComponentAt(i);
                if (!c || !c->IsVisible() || c->GetAlpha() <= kHubFadeAbove) continue;
                if (!Contains(m_desc.hubFadeLayers, c->GetLayer())) continue;
                cSceneMenu::Fade(c, c->GetAlpha(), 0.0f, kHubFadeSeconds);
            }
        }
    }
    OnHubMode(value);
}

// ---------------------------------------------------------------------------------------------
// Unload

void cHiddenObjectScene::Unload() {
    UnloadScene();
    // A scene never loaded posts nothing: another scene's cursor may be showing.
    if (m_loaded && m_desc.auxCursor) m_auxCursor.Hide();
    m_loaded = false;
    m_completionHeld = false;
    m_manager.Clear();
    m_sceneCount = 0;
    m_kit.Unload();
}

#include "game/play/cHiddenObjectCartridge.h"

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/PlayIds.h"
#include "game/play/cSceneMenu.h"

namespace {
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cHiddenObjectCartridge";
const int kLineNoCloseButton = 40;
const int kLineNoRequester = 120;
const int kLineNoTarget = 150;
}  // namespace

cHiddenObjectCartridge::cHiddenObjectCartridge() : m_sceneMenus{}, m_sceneCount(0) {
    for (D3DXVECTOR2& point : m_viewPoints) point = D3DXVECTOR2(0.0f, 0.0f);
}

cHiddenObjectCartridge::~cHiddenObjectCartridge() = default;

int cHiddenObjectCartridge::CloseUpEnd() const {
    return m_sceneCount < 0 ? 0 : (m_sceneCount > MAX_SCENES ? MAX_SCENES : m_sceneCount);
}

int cHiddenObjectCartridge::OpenCloseUp() const {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return 0;
    for (int i = 1; i < CloseUpEnd(); ++i)
        if (gui->IsMenuShown(m_sceneMenus[i])) return i;
    return 0;
}

int cHiddenObjectCartridge::CloseUpOfMenu(int menuId) const {
    for (int i = 1; i < CloseUpEnd(); ++i)
        if (m_sceneMenus[i] == menuId) return i;
    return 0;
}

// The HUD closes the close-up through its close button, as a click on it would.
void cHiddenObjectCartridge::CloseCloseUp(int entry) {
    iGUIComponent* button = cSceneMenu(m_sceneMenus[entry]).Part(CLOSEUP_CLOSE_BUTTON);
    if (!button) {
        LogError(kModule, kLineNoCloseButton);
        return;
    }
    g_eventQueue.PostEvent(EV_CLOSEUP_CLOSE, button, -1);
}

// Only the point and the drift flag of the level's record change; the rest is the level's.
void cHiddenObjectCartridge::ShowAt(const D3DXVECTOR2& point, int value) {
    m_hint.point = point;
    m_hint.drifting = false;
    g_eventQueue.PostEvent(EV_HINT_SHOW, &m_hint, value);
}

void cHiddenObjectCartridge::PointAt(cHiddenObject* object) { g_eventQueue.PostEvent(EV_HINT_ON_OBJECT, object, -1); }

bool cHiddenObjectCartridge::CanBeSeen(const cHiddenObject* object) {
    const iGUIComponent* component = object->GetComponent();
    return component && component->IsVisible() && component->IsEnabled();
}

void cHiddenObjectCartridge::OnHintEvent(int id, void* data, int) {
    switch (id) {
        case EV_HINT_ANY:
            HintAny();
            break;
        case EV_HINT_FOR_ENTRY:
            HintForEntry(static_cast<iGUIComponent*>(data));
            break;
        case EV_HINT_FROM_POOL:
            HintFromPool();
            break;
        case EV_HINT_TARGET_VIEW:
            HintTargetView(static_cast<cHiddenObject*>(data));
            break;
        default:
            break;
    }
}

void cHiddenObjectCartridge::HintAny() {
    // With nothing left a hint shows nothing, and an open close-up stays open.
    if (m_manager.CountToFind() == 0) {
        m_manager.PickHintTarget(-1);  // reports the empty list
        return;
    }
    if (int open = OpenCloseUp()) {
        if (cHiddenObject* object = m_manager.PickHintTarget(m_sceneMenus[open])) {
            PointAt(object);
            return;
        }
        CloseCloseUp(open);
    }
    HintFromPool();
}

void cHiddenObjectCartridge::HintFromPool() {
    cHiddenObject* object = m_manager.PickHintTarget(-1);
    if (!object) return;
    if (int entry = CloseUpOfMenu(object->GetMenu())) {
        ShowAt(m_viewPoints[entry], HINT_SEARCH_MARK);
    } else if (CanBeSeen(object)) {
        PointAt(object);
    } else {
        ShowAt(object->GetHintTarget().viewPoint, HINT_SEARCH_MARK);
    }
}

void cHiddenObjectCartridge::HintForEntry(iGUIComponent* requester) {
    if (!requester) {
        LogError(kModule, kLineNoRequester);
        return;
    }
    if (requester->GetId() < FIRST_TASK_ROW_ID) {
        // One object left: the HUD can take its row itself; otherwise the player picks a row.
        cHiddenObject* only = m_manager.CountToFind() == 1 ? m_manager.GetToFind(0) : nullptr;
        g_eventQueue.PostEvent(EV_HINT_TASK_ROW, nullptr, only ? only->GetParentId() : -1);
        return;
    }
    // A task row's tag is the parent id of its object.
    cHiddenObject* object = m_manager.FindToFindByParent(requester->GetTag());
    if (!object) return;
    if (int open = OpenCloseUp()) {
        if (object->GetMenu() == m_sceneMenus[open]) {
            PointAt(object);
            return;
        }
        CloseCloseUp(open);
    }
    HintTargetView(object);
}

void cHiddenObjectCartridge::HintTargetView(cHiddenObject* object) {
    if (!object) {
        LogError(kModule, kLineNoTarget);
        return;
    }
    const bool direct = object->GetHintTarget().direct;
    if (int entry = CloseUpOfMenu(object->GetMenu())) {
        ShowAt(m_viewPoints[entry], direct ? -1 : HINT_SEARCH_MARK);
    } else if (direct || CanBeSeen(object)) {
        PointAt(object);
    } else {
        ShowAt(object->GetHintTarget().viewPoint, HINT_SEARCH_MARK);
    }
}

bool cHiddenObjectCartridge::HasToFindInMenu(int menuId) const {
    std::vector<cHiddenObject*> pieces;
    m_manager.CollectToFind(pieces);
    for (cHiddenObject* o : pieces)
        if (o->GetMenu() == menuId) return true;
    return false;
}

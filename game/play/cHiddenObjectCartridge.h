#pragma once
// The base of every hidden-object level: its hidden objects, the table of its scene menus (the main
// scene, then its close-ups) with the point of the main scene that stands for each close-up, the
// hint record it shows the HUD, and the hint routine that turns a hint request into one event for
// the HUD. Levels fill the table in their Load and call OnHintEvent on EV_HINT_REQUEST.
//
// A close-up opens over the main scene and has its close button as component 2. Its objects can be
// pointed at only while it is open; otherwise a hint points at its view point.
#include "engine/framework/iCartridge.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cHintTarget.h"

class cHiddenObjectCartridge : public iCartridge {
public:
    static constexpr int MAX_SCENES = 10;
    // The close button of every close-up menu.
    static constexpr int CLOSEUP_CLOSE_BUTTON = 2;
    // Components of the HUD below this id are controls such as the hint button, not task rows.
    static constexpr int FIRST_TASK_ROW_ID = 100;

    cHiddenObjectCartridge();
    ~cHiddenObjectCartridge() override;

    void Unload() override {}

    // EV_HINT_ANY, EV_HINT_FOR_ENTRY (data: the requesting component), EV_HINT_FROM_POOL and
    // EV_HINT_TARGET_VIEW (data: the cHiddenObject); other ids do nothing. Posts at most one event
    // to close a close-up and one to show the hint, at once.
    void OnHintEvent(int id, void* data, int value);
    // Some object still to find lies in that menu (levels enable a close-up's entry only then).
    bool HasToFindInMenu(int menuId) const;

    cHiddenObjectManager& GetManager() { return m_manager; }
    cHintTarget& GetHintRecord() { return m_hint; }

protected:
    // Entries 1 .. scene count - 1 that are real table entries.
    int CloseUpEnd() const;
    // The first close-up whose menu is shown, or 0 when none is open.
    int OpenCloseUp() const;
    // The close-up whose menu is that one, or 0.
    int CloseUpOfMenu(int menuId) const;
    void CloseCloseUp(int entry);
    void ShowAt(const D3DXVECTOR2& point, int value);
    void PointAt(cHiddenObject* object);
    void HintAny();
    void HintFromPool();
    void HintForEntry(iGUIComponent* requester);
    void HintTargetView(cHiddenObject* target);
    static bool CanBeSeen(const cHiddenObject* object);

    cHintTarget m_hint;
    int m_sceneMenus[MAX_SCENES];
    D3DXVECTOR2 m_viewPoints[MAX_SCENES];
    int m_sceneCount;
    cHiddenObjectManager m_manager;
};

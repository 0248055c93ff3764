#pragma once
// The one owner of everything the GUI shows: every menu under its id, the stack of shown menus with
// the always-listen and pass-through sets that change how input travels down it, saved copies of
// that stack, the component factories, the frame's input routing, the per-frame update (animators,
// delayed events, interpolators, timed events, shown menus) and the render pass into the sprite
// render engine.
//
// Handlers run inside routing, the update and the render pass and may create, show, hide and delete
// menus. A menu deleted while any walk of the GUI is under way is detached at once (it leaves the
// registry, the stack, the sets and the layouts, and its animators stop) and freed when the
// outermost walk ends, so no walk ever touches freed memory.
#include <vector>

#include "platform/d3dx9.h"

#include "engine/core/cSingleton.h"
#include "engine/core/cWalkSafeList.h"

class cGUIMenu;
class cGUIAnimator;
class cEventQueue;
class cSpriteRenderEngine;
class iGUIComponent;
class cImage;
class cFrameAnimation;
class cSheetAnimation;
class cHotspot;
class cButton;
class cCheckbox;
class cText;
class cEditbox;
class cSlider;
struct SpriteDrawEntry;
class cTexture;

// Held by every walk of the GUI (routing, update, render, a menu's visit, an animator's step). While
// one is held, deleted menus wait; the last one to end frees them.
class cGUIWalkGuard {
public:
    cGUIWalkGuard();
    ~cGUIWalkGuard();
    cGUIWalkGuard(const cGUIWalkGuard&) = delete;
    cGUIWalkGuard& operator=(const cGUIWalkGuard&) = delete;
};

// A copy of the shown stack and both sets under a key.
struct SavedGUILayout {
    std::vector<cGUIMenu*> shown;
    std::vector<int> alwaysListen;
    std::vector<int> passThrough;
    int key;
};

class cGUIManager : public cSingleton<cGUIManager, SINGLETON_FINAL> {
    friend class cSingleton<cGUIManager, SINGLETON_FINAL>;
    friend class cGUIWalkGuard;

public:
    using ComponentFactory = iGUIComponent* (*)();

    // Menus.
    // An id already registered is reported and its menu returned.
    cGUIMenu* AddMenu(int id);
    cGUIMenu* GetMenu(int id);
    void DeleteMenu(int id);

    // Shown stack (first = bottom, last = top).
    void ShowMenu(int id, bool alwaysListen, bool passThrough);
    void ShowMenuBelow(int id, int otherId, bool alwaysListen, bool passThrough);
    void HideMenu(int id);
    void HideAllMenus();
    void BringMenuToFront(int id);
    bool IsMenuShown(int id) const;
    // The menu is on top, or only pass-through menus lie above it.
    bool IsMenuActive(int id) const;
    cGUIMenu* GetTopMenu() const;
    void SetAlwaysListen(int id, bool on);
    void SetPassThrough(int id, bool on);
    bool IsAlwaysListen(int id) const;
    bool IsPassThrough(int id) const;
    int GetShownCount() const { return static_cast<int>(m_shown.size()); }
    // Bottom first; null past the top.
    cGUIMenu* GetShownAt(int index) const;

    // The textures are about to be destroyed: every menu, deleted ones still waiting included, lets
    // go of them (cGUIMenu::ForgetTextures).
    void ForgetTextures(std::vector<const cTexture*> dying);

    // Layouts.
    void SaveLayout(int key);
    // False when no layout has the key.
    bool RestoreLayout(int key, bool erase);

    // Factories: the new component is appended to the menu and remembered as last created; null
    // (and nothing made) when no menu has the id.
    cImage* AddImage(int menuId);
    cFrameAnimation* AddFrameAnimation(int menuId);
    cSheetAnimation* AddSheetAnimation(int menuId);
    cHotspot* AddHotspot(int menuId);
    cButton* AddButton(int menuId);
    cCheckbox* AddCheckbox(int menuId);
    cText* AddText(int menuId);
    cEditbox* AddEditbox(int menuId);
    cSlider* AddSlider(int menuId);
    // Null from the factory adds nothing and leaves last created as it was.
    iGUIComponent* AddComponent(int menuId, ComponentFactory factory);
    iGUIComponent* GetLastCreated() const { return m_lastCreated; }

    // Input in world units.
    void OnMouseMove(float x, float y);
    void OnMousePressed(float x, float y);
    void OnMouseHeld(float x, float y);
    void OnMouseReleased(float x, float y);
    void OnKey(int key);
    void OnChar(int character);
    // Mouse input outside (edges included) does nothing.
    void SetInputBounds(float left, float top, float right, float bottom);
    // Mouse input at the point reaches the menus (strictly inside the bounds).
    bool InsideInputBounds(float x, float y) const {
        return m_boundsLeft < x && x < m_boundsRight && m_boundsBottom < y && y < m_boundsTop;
    }
    // The bounds hold no point: no mouse input reaches any menu.
    bool IsMouseInputShut() const { return m_boundsLeft >= m_boundsRight || m_boundsBottom >= m_boundsTop; }
    // While the filter is 0 or more, press and click events fire only for components with that tag.
    static void SetInputTagFilter(int tag) { s_inputTagFilter = tag; }
    static void ClearInputTagFilter() { s_inputTagFilter = -1; }
    static int GetInputTagFilter() { return s_inputTagFilter; }

    // Frame.
    void Update();
    void RenderMenus();
    void QueueDrawEntry(SpriteDrawEntry* entry);
    void DrawQueue();
    cSpriteRenderEngine* GetSpriteRenderEngine() const { return m_renderEngine; }

    // Registries.
    void RegisterAnimator(cGUIAnimator* animator);
    void UnregisterAnimator(cGUIAnimator* animator);
    void RegisterEventQueue(cEventQueue* queue);
    void UnregisterEventQueue(cEventQueue* queue);
    bool IsAnimatorPassRunning() const { return m_animatorPassRunning; }
    // A running effect (but an unroll) of some animator finishes with the id, or the event queue
    // holds a delayed event with it.
    bool IsEventPending(int id);
    // Every animator that follows this point through MoveTowards stops reading it.
    void ForgetLiveTarget(const void* point);
    int GetMenuCount() const { return static_cast<int>(m_menus.Size()); }
    // Menus deleted during a walk and not freed yet.
    int GetPendingDeleteCount() const { return static_cast<int>(m_pendingDelete.size()); }

private:
    enum eInput { INPUT_MOVE, INPUT_PRESS, INPUT_HOLD, INPUT_RELEASE, INPUT_KEY, INPUT_CHAR };

    cGUIManager();
    ~cGUIManager();

    void Route(eInput kind, float x, float y, int code);
    static void Serve(cGUIMenu* menu, eInput kind, float x, float y, int code);
    template <typename T>
    T* MakeComponent(int menuId);
    static bool Contains(const std::vector<int>& set, int id);
    static void SetMembership(std::vector<int>& set, int id, bool on);
    // Visits the live stack from the bottom up: menus hidden or deleted meanwhile are skipped, menus
    // shown meanwhile are reached, none is visited twice.
    template <typename F>
    void WalkShown(F&& f);
    void FreePendingMenus();

    std::vector<cEventQueue*> m_eventQueues;
    cWalkSafeList<cGUIAnimator*> m_animators;
    cWalkSafeList<cGUIMenu*> m_menus;
    std::vector<cGUIMenu*> m_shown;
    std::vector<SavedGUILayout> m_layouts;
    std::vector<int> m_alwaysListen;
    std::vector<int> m_passThrough;
    cSpriteRenderEngine* m_renderEngine = nullptr;
    bool m_animatorPassRunning = false;
    iGUIComponent* m_lastCreated = nullptr;
    float m_boundsLeft = -1.0f;
    float m_boundsTop = 1.0f;
    float m_boundsRight = 1.0f;
    float m_boundsBottom = -1.0f;
    std::vector<cGUIMenu*> m_pendingDelete;

    static inline int s_inputTagFilter = -1;
    static inline int s_walkDepth = 0;
};

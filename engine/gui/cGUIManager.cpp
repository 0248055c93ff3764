/*
 * Keeps the GUI's menus, the stack of shown menus (bottom first) with its always-listen and
 * pass-through id sets, saved layouts, the registered animators and the event queues. Input is
 * routed from the top of a snapshot of the shown stack down to the first menu that does not pass
 * it through; the frame update runs the animators, then the queues, interpolators and timed
 * events, then every shown menu. A walk guard counts nested walks: a menu deleted while any walk
 * runs is detached and parked, and freed when the outermost guard ends. Factories create
 * components straight into a menu and remember the last one made.
 */
#include "engine/gui/cGUIManager.h"

#include <algorithm>
#include <functional>

#include "engine/core/cInterpolator.h"
#include "engine/core/cLogger.h"
#include "engine/core/cTimedEvent.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cSheetAnimation.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cText.h"

// ---------------------------------------------------------------------------------------------
// Walk guard

cGUIWalkGuard::cGUIWalkGuard() { ++cGUIManager::s_walkDepth; }

// Only the guard that brings the depth back to zero frees the parked menus; inner guards return at
// once, and nothing is freed when no manager exists.
cGUIWalkGuard::~cGUIWalkGuard() {
    if (--cGUIManager::s_walkDepth > 0) return;
    if (cGUIManager* manager = cGUIManager::InstanceIfExists()) manager->FreePendingMenus();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

cGUIManager::cGUIManager() {
    m_renderEngine = resourceManager::Instance()->CreateSpriteRenderEngine();
    // The game's one queue; its delayed events fall due in this update.
    m_eventQueues.push_back(&g_eventQueue);
}

// The menus are gathered and every list and set is cleared before any menu is deleted, so no list
// still names a menu while it is being destroyed; parked menus are deleted after the listed ones.
cGUIManager::~cGUIManager() {
    // Animators of the components go with them; they see the destroyed flag and leave us alone.
    std::vector<cGUIMenu*> menus;
    m_menus.ForEach([&](cGUIMenu* menu) { menus.push_back(menu); });
    m_menus.Clear();
    m_shown.clear();
    m_layouts.clear();
    m_alwaysListen.clear();
    m_passThrough.clear();
    for (cGUIMenu* menu : menus) delete menu;
    for (cGUIMenu* menu : m_pendingDelete) delete menu;
    m_pendingDelete.clear();
    m_animators.Clear();
    m_eventQueues.clear();
    m_lastCreated = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Menus

cGUIMenu* cGUIManager::AddMenu(int id) {
    // A duplicate id is logged and the menu already there is returned; no second menu is made.
    if (cGUIMenu* existing = GetMenu(id)) {
        LogErrorWithEvents("cGUIManager", 142);
        return existing;
    }
    cGUIMenu* menu = new cGUIMenu(id);
    m_menus.PushBack(menu);
    return menu;
}

cGUIMenu* cGUIManager::GetMenu(int id) {
    cGUIMenu** found = m_menus.FindIf([id](cGUIMenu* menu) { return menu->GetId() == id; });
    return found ? *found : nullptr;
}

void cGUIManager::DeleteMenu(int id) {
    // Every menu with the id is collected first, because the menu list cannot be changed while
    // ForEach walks it.
    std::vector<cGUIMenu*> doomed;
    m_menus.ForEach([&](cGUIMenu* menu) {
        if (menu->GetId() == id) doomed.push_back(menu);
    });
    if (doomed.empty()) return;
    // The id leaves both flag sets, the shown stack and every saved layout, so a later
    // RestoreLayout cannot bring a deleted menu back.
    SetMembership(m_alwaysListen, id, false);
    SetMembership(m_passThrough, id, false);
    for (cGUIMenu* menu : doomed) {
        m_shown.erase(std::remove(m_shown.begin(), m_shown.end(), menu), m_shown.end());
        for (SavedGUILayout& layout : m_layouts)
            layout.shown.erase(std::remove(layout.shown.begin(), layout.shown.end(), menu), layout.shown.end());
        m_menus.Remove(menu);
        // The last-created pointer is cleared when it names one of this menu's components, so it
        // never points into a freed menu.
        if (m_lastCreated) {
            for (int i = 0; i < menu->GetComponentCount(); ++i)
                if (menu->GetComponentAt(i) == m_lastCreated) m_lastCreated = nullptr;
        }
        if (s_walkDepth > 0 || menu->IsBusy()) {
            // A walk may stand on this menu or on one of its components: detach it now, free it
            // when the outermost walk ends.
            menu->Detach();
            // Each parked menu's animators are unregistered, so the frame pass no longer runs
            // them, and stopped without posting.
            for (int i = 0; i < menu->GetComponentCount(); ++i) {
                cGUIAnimator* animator = menu->GetComponentAt(i)->GetExistingAnimator();
                if (!animator) continue;
                UnregisterAnimator(animator);
                animator->StopAll();
            }
            m_pendingDelete.push_back(menu);
        } else {
            delete menu;
        }
    }
}

void cGUIManager::FreePendingMenus() {
    // The swap empties the parked list before the deletes, so menus parked while these are being
    // destroyed go into the fresh list and are taken in the next round.
    while (!m_pendingDelete.empty()) {
        std::vector<cGUIMenu*> menus;
        menus.swap(m_pendingDelete);
        for (cGUIMenu* menu : menus) delete menu;
    }
}

// ---------------------------------------------------------------------------------------------
// Shown stack

bool cGUIManager::Contains(const std::vector<int>& set, int id) {
    return std::find(set.begin(), set.end(), id) != set.end();
}

void cGUIManager::SetMembership(std::vector<int>& set, int id, bool on) {
    // Every copy of the id is removed before at most one is appended, so a set holds each id once
    // at most.
    set.erase(std::remove(set.begin(), set.end(), id), set.end());
    if (on) set.push_back(id);
}

void cGUIManager::ShowMenu(int id, bool alwaysListen, bool passThrough) {
    cGUIMenu* menu = GetMenu(id);
    // An unknown or already shown menu is left alone; its flags are not changed either.
    if (!menu || IsMenuShown(id)) return;
    m_shown.push_back(menu);
    SetAlwaysListen(id, alwaysListen);
    SetPassThrough(id, passThrough);
}

void cGUIManager::ShowMenuBelow(int id, int otherId, bool alwaysListen, bool passThrough) {
    // With nothing shown the call does nothing, not even showing the menu.
    if (m_shown.empty()) return;
    cGUIMenu* menu = GetMenu(id);
    if (!menu || IsMenuShown(id)) return;
    auto other = std::find_if(m_shown.begin(), m_shown.end(), [otherId](cGUIMenu* m) { return m->GetId() == otherId; });
    // When the other menu is not shown, the menu goes on top as ShowMenu puts it.
    if (other == m_shown.end()) {
        ShowMenu(id, alwaysListen, passThrough);
        return;
    }
    SetAlwaysListen(id, alwaysListen);
    SetPassThrough(id, passThrough);
    // Inserting before the other menu's place puts this menu directly below it.
    m_shown.insert(other, menu);
}

void cGUIManager::HideMenu(int id) {
    auto it = std::find_if(m_shown.begin(), m_shown.end(), [id](cGUIMenu* m) { return m->GetId() == id; });
    // Only the menu's place in the stack goes; its flags stay in the sets.
    if (it != m_shown.end()) m_shown.erase(it);
}

void cGUIManager::HideAllMenus() { m_shown.clear(); }

void cGUIManager::BringMenuToFront(int id) {
    if (!GetMenu(id)) return;
    // ShowMenu would overwrite the flags, so they are read first and put back afterwards; a menu
    // that was hidden ends up shown on top.
    const bool alwaysListen = IsAlwaysListen(id);
    const bool passThrough = IsPassThrough(id);
    HideMenu(id);
    ShowMenu(id, false, false);
    SetAlwaysListen(id, alwaysListen);
    SetPassThrough(id, passThrough);
}

bool cGUIManager::IsMenuShown(int id) const {
    for (cGUIMenu* menu : m_shown)
        if (menu->GetId() == id) return true;
    return false;
}

bool cGUIManager::IsMenuActive(int id) const {
    // From the top down, a menu is active when it is reached before any blocking menu; the first
    // blocking menu is itself active. For example, with A, B, C shown and C not passing, B is not
    // active.
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
        if ((*it)->GetId() == id) return true;
        if (!IsPassThrough((*it)->GetId())) return false;
    }
    return false;
}

cGUIMenu* cGUIManager::GetTopMenu() const { return m_shown.empty() ? nullptr : m_shown.back(); }

cGUIMenu* cGUIManager::GetShownAt(int index) const {
    // Index 0 is the bottom of the stack; out-of-range indices give null.
    if (index < 0 || index >= GetShownCount()) return nullptr;
    return m_shown[static_cast<size_t>(index)];
}

void cGUIManager::SetAlwaysListen(int id, bool on) { SetMembership(m_alwaysListen, id, on); }
void cGUIManager::SetPassThrough(int id, bool on) { SetMembership(m_passThrough, id, on); }
bool cGUIManager::IsAlwaysListen(int id) const { return Contains(m_alwaysListen, id); }
bool cGUIManager::IsPassThrough(int id) const { return Contains(m_passThrough, id); }

// ---------------------------------------------------------------------------------------------
// Layouts

void cGUIManager::ForgetTextures(std::vector<const cTexture*> dying) {
    if (dying.empty()) return;
    // The list arrives by value and is sorted by address, then given to every menu, parked ones
    // included, since they still hold their components until they are freed.
    std::sort(dying.begin(), dying.end(), std::less<const cTexture*>());
    m_menus.ForEach([&](cGUIMenu* menu) { menu->ForgetTextures(dying); });
    for (cGUIMenu* menu : m_pendingDelete) menu->ForgetTextures(dying);
}

void cGUIManager::SaveLayout(int key) {
    auto it = std::find_if(m_layouts.begin(), m_layouts.end(), [key](const SavedGUILayout& l) { return l.key == key; });
    // Saving under a key already used replaces the old layout, and the new one goes to the end of
    // the list.
    if (it != m_layouts.end()) m_layouts.erase(it);
    m_layouts.push_back(SavedGUILayout{m_shown, m_alwaysListen, m_passThrough, key});
}

bool cGUIManager::RestoreLayout(int key, bool erase) {
    auto it = std::find_if(m_layouts.begin(), m_layouts.end(), [key](const SavedGUILayout& l) { return l.key == key; });
    if (it == m_layouts.end()) return false;
    // The stack and both sets are copied back as saved; deleted menus were already taken out of
    // every layout.
    m_shown = it->shown;
    m_alwaysListen = it->alwaysListen;
    m_passThrough = it->passThrough;
    if (erase) m_layouts.erase(it);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Factories

template <typename T>
T* cGUIManager::MakeComponent(int menuId) {
    cGUIMenu* menu = GetMenu(menuId);
    // An unknown menu id yields null and nothing is created.
    if (!menu) return nullptr;
    T* component = new T();
    menu->AddComponent(component);
    m_lastCreated = component;
    return component;
}

cImage* cGUIManager::AddImage(int menuId) { return MakeComponent<cImage>(menuId); }
cFrameAnimation* cGUIManager::AddFrameAnimation(int menuId) { return MakeComponent<cFrameAnimation>(menuId); }
cSheetAnimation* cGUIManager::AddSheetAnimation(int menuId) { return MakeComponent<cSheetAnimation>(menuId); }
cHotspot* cGUIManager::AddHotspot(int menuId) { return MakeComponent<cHotspot>(menuId); }
cButton* cGUIManager::AddButton(int menuId) { return MakeComponent<cButton>(menuId); }
cCheckbox* cGUIManager::AddCheckbox(int menuId) { return MakeComponent<cCheckbox>(menuId); }
cText* cGUIManager::AddText(int menuId) { return MakeComponent<cText>(menuId); }
cEditbox* cGUIManager::AddEditbox(int menuId) { return MakeComponent<cEditbox>(menuId); }
cSlider* cGUIManager::AddSlider(int menuId) { return MakeComponent<cSlider>(menuId); }

iGUIComponent* cGUIManager::AddComponent(int menuId, ComponentFactory factory) {
    cGUIMenu* menu = GetMenu(menuId);
    // A null factory, or a factory that returns null, gives null and changes nothing.
    if (!menu || !factory) return nullptr;
    iGUIComponent* component = factory();
    if (!component) return nullptr;
    menu->AddComponent(component);
    m_lastCreated = component;
    return component;
}

// ---------------------------------------------------------------------------------------------
// Input

void cGUIManager::SetInputBounds(float left, float top, float right, float bottom) {
    m_boundsLeft = left;
    m_boundsTop = top;
    m_boundsRight = right;
    m_boundsBottom = bottom;
}

void cGUIManager::Serve(cGUIMenu* menu, eInput kind, float x, float y, int code) {
    switch (kind) {
    case INPUT_MOVE: menu->OnMouseMove(x, y); break;
    case INPUT_PRESS: menu->OnMousePressed(x, y); break;
    case INPUT_HOLD: menu->OnMouseHeld(x, y); break;
    case INPUT_RELEASE: menu->OnMouseReleased(x, y); break;
    case INPUT_KEY: menu->OnKey(code); break;
    case INPUT_CHAR: menu->OnChar(code); break;
    }
}

void cGUIManager::Route(eInput kind, float x, float y, int code) {
    const bool mouse = kind != INPUT_KEY && kind != INPUT_CHAR;
    // Mouse input outside the input bounds is dropped; key and character input ignore the bounds.
    if (mouse && !InsideInputBounds(x, y)) return;
    if (m_shown.empty()) return;
    cGUIWalkGuard guard;
    // Menus shown, hidden or reordered by handlers take part from the next input call on.
    std::vector<cGUIMenu*> stack(m_shown);
    // A deleted menu leaves the sets at once, yet keeps its part for the rest of this call: the
    // part noted here when a handler above it deleted it, the part it had when served when its own did.
    std::vector<bool> passing;
    passing.reserve(stack.size());
    // The pass-through flags are noted for the whole snapshot before any handler runs.
    for (cGUIMenu* menu : stack) passing.push_back(IsPassThrough(menu->GetId()));
    while (!stack.empty()) {
        cGUIMenu* menu = stack.back();
        stack.pop_back();
        bool passedBefore = passing.back();
        passing.pop_back();
        if (!menu->IsDetached()) {
            // The flag is read again just before serving, so a menu deleted by its own handler
            // keeps the part it had when it was served.
            passedBefore = IsPassThrough(menu->GetId());
            Serve(menu, kind, x, y, code);
        }
        // A live menu is asked after serving, since its handler may have changed its flag. For
        // example, with A (always-listen), B and C (pass-through) shown, C and then B are served,
        // B blocks, and A hears the input after them.
        const bool passes = menu->IsDetached() ? passedBefore : IsPassThrough(menu->GetId());
        if (passes) continue;
        // The first blocking menu: the always-listen menus below it still hear the input, bottom first.
        for (cGUIMenu* below : stack)
            if (!below->IsDetached() && IsAlwaysListen(below->GetId())) Serve(below, kind, x, y, code);
        break;
    }
}

void cGUIManager::OnMouseMove(float x, float y) { Route(INPUT_MOVE, x, y, 0); }
void cGUIManager::OnMousePressed(float x, float y) { Route(INPUT_PRESS, x, y, 0); }
void cGUIManager::OnMouseHeld(float x, float y) { Route(INPUT_HOLD, x, y, 0); }
void cGUIManager::OnMouseReleased(float x, float y) { Route(INPUT_RELEASE, x, y, 0); }
void cGUIManager::OnKey(int key) { Route(INPUT_KEY, 0.0f, 0.0f, key); }
void cGUIManager::OnChar(int character) { Route(INPUT_CHAR, 0.0f, 0.0f, character); }

// ---------------------------------------------------------------------------------------------
// Frame

template <typename F>
void cGUIManager::WalkShown(F&& f) {
    std::vector<cGUIMenu*> visited;
    // The shown stack is scanned again before each visit for the first menu not yet visited, so
    // menus shown by a handler are still reached, hidden ones are skipped, and no menu is visited
    // twice in one walk.
    for (;;) {
        cGUIMenu* next = nullptr;
        for (cGUIMenu* menu : m_shown) {
            if (std::find(visited.begin(), visited.end(), menu) == visited.end()) {
                next = menu;
                break;
            }
        }
        if (!next) return;
        visited.push_back(next);
        f(next);
    }
}

void cGUIManager::Update() {
    cGUIWalkGuard guard;
    // The flag marks the animator pass for UnregisterAnimator's check; inactive animators are
    // skipped.
    m_animatorPassRunning = true;
    m_animators.ForEach([](cGUIAnimator* animator) {
        if (animator->IsActive()) animator->Update();
    });
    m_animatorPassRunning = false;

    // The queue list is copied, so queues registered or removed by handlers do not disturb this
    // loop.
    const std::vector<cEventQueue*> queues(m_eventQueues);
    for (cEventQueue* queue : queues) queue->Update();

    UpdateAllInterpolators();
    UpdateAllTimedEvents();

    WalkShown([](cGUIMenu* menu) { menu->Update(); });
}

void cGUIManager::RenderMenus() {
    cGUIWalkGuard guard;
    // The sprite engine gets room for 128 entries the first time it has no vertex buffer.
    if (m_renderEngine && !m_renderEngine->HasVertexBuffer()) m_renderEngine->Reserve(128);
    WalkShown([](cGUIMenu* menu) { menu->Render(); });
}

void cGUIManager::QueueDrawEntry(SpriteDrawEntry* entry) {
    if (m_renderEngine && entry) m_renderEngine->Submit(entry);
}

void cGUIManager::DrawQueue() {
    if (!m_renderEngine) return;
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    // The queue is drawn with the camera eye and view matrix when graphics exist, and cleared
    // either way.
    if (graphics) m_renderEngine->Render(graphics->GetCamera().GetEye(), graphics->GetViewMatrix());
    m_renderEngine->Clear();
}

// ---------------------------------------------------------------------------------------------
// Registries

void cGUIManager::RegisterAnimator(cGUIAnimator* animator) {
    // An animator already registered is not added again.
    if (animator && !m_animators.Contains(animator)) m_animators.PushBack(animator);
}

void cGUIManager::UnregisterAnimator(cGUIAnimator* animator) {
    if (!animator) return;
    // Removing a running animator during the animator pass is logged, but the removal still
    // happens.
    if (m_animatorPassRunning && animator->IsRunning()) LogErrorWithEvents("cGUIManager", 1074);
    m_animators.Remove(animator);
}

void cGUIManager::RegisterEventQueue(cEventQueue* queue) {
    if (queue && std::find(m_eventQueues.begin(), m_eventQueues.end(), queue) == m_eventQueues.end())
        m_eventQueues.push_back(queue);
}

void cGUIManager::UnregisterEventQueue(cEventQueue* queue) {
    m_eventQueues.erase(std::remove(m_eventQueues.begin(), m_eventQueues.end(), queue), m_eventQueues.end());
}

bool cGUIManager::IsEventPending(int id) {
    bool pending = false;
    // The callback returns false after the first animator reports the id; when none does, the game
    // queue's delayed events are asked.
    m_animators.ForEach([&](cGUIAnimator* animator) {
        if (animator->IsFinishEventPending(id)) pending = true;
        return !pending;
    });
    if (pending) return true;
    return g_eventQueue.IsDelayedEventPending(id);
}

void cGUIManager::ForgetLiveTarget(const void* point) {
    // Only registered animators are told; an unregistered one keeps its pointer.
    m_animators.ForEach([point](cGUIAnimator* animator) { animator->DropLiveTarget(point); });
}

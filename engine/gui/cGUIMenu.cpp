/*
 * Turns the input the manager routes to a menu into events from its components, and updates,
 * renders, reorders and frees those components. Each component sits in two arrays: the draw order,
 * which reorders permute, and the insertion order, which only grows. Input and updates run through
 * Visit over a copy of the draw order, with a walk guard held and m_busy raised. A handler can
 * therefore add or reorder components, or delete the menu, without the visit skipping, repeating
 * or touching freed components. A detached menu stops its visit, takes no input and draws nothing.
 */
#include "engine/gui/cGUIMenu.h"

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/iGUIComponent.h"

cGUIMenu::cGUIMenu(int id) : m_id(id) {}

// Freeing through the draw order deletes each component exactly once, because every reorder only
// permutes the components that AddComponent put into both arrays.
cGUIMenu::~cGUIMenu() {
    if (IsBusy()) LogError("cGUIMenu", 48);
    for (iGUIComponent* component : m_drawOrder) delete component;
    m_drawOrder.clear();
    m_insertionOrder.clear();
}

void cGUIMenu::SetBounds(float left, float top, float right, float bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

// While busy, the add is reported but still done; the running visit works on its copy, so the new
// component first takes part in the next visit.
iGUIComponent* cGUIMenu::AddComponent(iGUIComponent* component) {
    if (!component) return nullptr;
    if (IsBusy()) LogError("cGUIMenu", 35);
    component->SetOwnerMenu(this);
    m_drawOrder.push_back(component);
    m_insertionOrder.push_back(component);
    return component;
}

// For example, with 3 components, index 3 or -1 gives null.
iGUIComponent* cGUIMenu::GetComponentAt(int index) const {
    if (index < 0 || index >= GetComponentCount()) return nullptr;
    return m_drawOrder[static_cast<size_t>(index)];
}

iGUIComponent* cGUIMenu::GetComponent(int id) const {
    for (iGUIComponent* component : m_drawOrder)
        if (component->GetId() == id) return component;
    return nullptr;
}

// Returns the first component in draw order that matches both the layer and the id.
iGUIComponent* cGUIMenu::FindComponent(int layer, int id) const {
    for (iGUIComponent* component : m_drawOrder)
        if (component->GetLayer() == layer && component->GetId() == id) return component;
    return nullptr;
}

void cGUIMenu::SetLayerVisible(int layer, bool visible) {
    for (iGUIComponent* component : m_drawOrder)
        if (component->GetLayer() == layer) component->SetVisible(visible);
}

void cGUIMenu::SetLayerEnabled(int layer, bool enabled) {
    for (iGUIComponent* component : m_drawOrder)
        if (component->GetLayer() == layer) component->SetEnabled(enabled);
}

void cGUIMenu::SetOffsetAll(const D3DXVECTOR2& offset) {
    for (iGUIComponent* component : m_drawOrder) component->SetOffset(offset);
}

void cGUIMenu::AddOffsetAll(const D3DXVECTOR2& delta) {
    for (iGUIComponent* component : m_drawOrder) component->AddOffset(delta);
}

void cGUIMenu::SetLayerOffset(int layer, const D3DXVECTOR2& offset) {
    for (iGUIComponent* component : m_drawOrder)
        if (component->GetLayer() == layer) component->SetOffset(offset);
}

void cGUIMenu::SaveAllStates() {
    for (iGUIComponent* component : m_drawOrder) component->SaveState();
}

void cGUIMenu::RestoreAllStates() {
    for (iGUIComponent* component : m_drawOrder) component->RestoreState();
}

void cGUIMenu::ForgetTextures(DyingTextures dying) {
    for (iGUIComponent* component : m_drawOrder) component->ForgetTextures(dying);
}

// Stable: with draw order A(1) B(2) C(1) and id 1, the order becomes B A C. When no component has
// the id, nothing changes.
void cGUIMenu::BringToFront(int id) {
    if (IsBusy()) LogError("cGUIMenu", 753);
    std::vector<iGUIComponent*> moved;
    std::vector<iGUIComponent*> kept;
    for (iGUIComponent* component : m_drawOrder) (component->GetId() == id ? moved : kept).push_back(component);
    if (moved.empty()) return;
    kept.insert(kept.end(), moved.begin(), moved.end());
    m_drawOrder.swap(kept);
}

// Example: draw order A(1) B(2) C(1) D(3), id 1, otherId 3. With after false the order becomes B A
// C D; with after true it becomes B D A C.
void cGUIMenu::MoveComponent(int id, int otherId, bool after) {
    if (IsBusy()) {
        LogError("cGUIMenu", 848);
        return;
    }
    if (id == otherId) {
        LogError("cGUIMenu", 854);
        return;
    }
    if (m_drawOrder.empty()) return;
    // The size stands for "no anchor yet", so only the first component with otherId becomes the
    // anchor; if none is found the call returns unchanged.
    size_t anchor = m_drawOrder.size();
    std::vector<iGUIComponent*> moved;
    for (size_t i = 0; i < m_drawOrder.size(); ++i) {
        const int componentId = m_drawOrder[i]->GetId();
        if (componentId == id) moved.push_back(m_drawOrder[i]);
        else if (componentId == otherId && anchor == m_drawOrder.size()) anchor = i;
    }
    if (moved.empty() || anchor == m_drawOrder.size()) return;

    std::vector<iGUIComponent*> order;
    order.reserve(m_drawOrder.size());
    for (size_t i = 0; i < anchor; ++i)
        if (m_drawOrder[i]->GetId() != id) order.push_back(m_drawOrder[i]);
    if (after) order.push_back(m_drawOrder[anchor]);
    order.insert(order.end(), moved.begin(), moved.end());
    if (!after) order.push_back(m_drawOrder[anchor]);
    for (size_t i = anchor + 1; i < m_drawOrder.size(); ++i)
        if (m_drawOrder[i]->GetId() != id) order.push_back(m_drawOrder[i]);
    m_drawOrder.swap(order);
}

// With no components both arrays are empty and the draw order is left as it is.
void cGUIMenu::RestoreOrder() {
    if (IsBusy()) LogError("cGUIMenu", 815);
    if (!m_insertionOrder.empty()) m_drawOrder = m_insertionOrder;
}

template <typename F>
void cGUIMenu::Visit(bool forward, F&& f) {
    // A copy: handlers may reorder the draw order or add components while the visit runs; what they
    // add first takes part in the next visit.
    const std::vector<iGUIComponent*> order(m_drawOrder);
    const size_t count = order.size();
    // A handler that deletes the menu detaches it, and the remaining components are skipped. Going
    // backward with count 3 visits 2, 1, 0.
    for (size_t i = 0; i < count && !m_detached; ++i) f(order[forward ? i : count - 1 - i]);
}

void cGUIMenu::Render() {
    if (!m_visible || m_detached) return;
    // Drawing posts nothing, so the live order is walked; the index keeps it safe against growth.
    for (size_t i = 0; i < m_drawOrder.size(); ++i) {
        iGUIComponent* component = m_drawOrder[i];
        if (component->IsVisible()) component->Render();
    }
}

void cGUIMenu::Update() {
    if (m_detached) return;
    // The guard keeps the menu alive if an update deletes it. m_busy makes reorders during the
    // update report through IsBusy.
    cGUIWalkGuard guard;
    ++m_busy;
    Visit(true, [](iGUIComponent* component) { component->Update(); });
    --m_busy;
}

// Edges are outside: with the default bounds, x == -1 or x == 1 is not taken.
bool cGUIMenu::InsideBounds(float x, float y) const {
    return m_left < x && x < m_right && m_bottom < y && y < m_top;
}

// Posts whatever event id the component's handler returned, together with the component and its
// tag.
void cGUIMenu::Post(int eventId, iGUIComponent* component) {
    g_eventQueue.PostEvent(eventId, component, component->GetTag(), 0.0f);
}

void cGUIMenu::Serve(iGUIComponent* component, eInput kind, float x, float y, int code) {
    // A negative filter lets every tag through. Only press and click consult the filter; hover,
    // hold, release, key and char ignore it.
    const int filter = cGUIManager::GetInputTagFilter();
    const bool tagPasses = filter < 0 || component->GetTag() == filter;
    const bool enabled = component->IsEnabled();
    switch (kind) {
    case INPUT_MOVE:
        if (enabled && component->HitTest(x, y)) Post(component->OnHover(x, y), component);
        break;
    case INPUT_PRESS:
        if (enabled && component->HitTest(x, y) && tagPasses) Post(component->OnPress(x, y), component);
        break;
    case INPUT_HOLD:
        if (enabled && component->HitTest(x, y)) Post(component->OnHold(x, y), component);
        break;
    case INPUT_RELEASE:
        // The click needs a hit and a passing tag. The release that follows is skipped only if the
        // click's handler detached the menu.
        if (enabled && component->HitTest(x, y) && tagPasses) Post(component->OnClick(x, y), component);
        // Every component hears the release, enabled or not, hit or not.
        if (!m_detached) Post(component->OnRelease(x, y), component);
        break;
    case INPUT_KEY:
        if (enabled) Post(component->OnKey(code), component);
        break;
    case INPUT_CHAR:
        if (enabled) Post(component->OnChar(code), component);
        break;
    }
}

void cGUIMenu::Dispatch(eInput kind, float x, float y, int code) {
    // A menu with no components posts nothing and takes no guard.
    if (!m_visible || !m_enabled || m_drawOrder.empty() || m_detached) return;
    const bool mouse = kind != INPUT_KEY && kind != INPUT_CHAR;
    // Key and char input skip the bounds test; only mouse input must fall strictly inside.
    if (mouse && !InsideBounds(x, y)) return;
    cGUIWalkGuard guard;
    ++m_busy;
    // m_forwardInput picks the direction, so with false the last-drawn (topmost) component hears
    // the input first.
    Visit(m_forwardInput, [&](iGUIComponent* component) { Serve(component, kind, x, y, code); });
    --m_busy;
}

void cGUIMenu::OnMouseMove(float x, float y) { Dispatch(INPUT_MOVE, x, y, 0); }
void cGUIMenu::OnMousePressed(float x, float y) { Dispatch(INPUT_PRESS, x, y, 0); }
void cGUIMenu::OnMouseHeld(float x, float y) { Dispatch(INPUT_HOLD, x, y, 0); }
void cGUIMenu::OnMouseReleased(float x, float y) { Dispatch(INPUT_RELEASE, x, y, 0); }
void cGUIMenu::OnKey(int key) { Dispatch(INPUT_KEY, 0.0f, 0.0f, key); }
void cGUIMenu::OnChar(int character) { Dispatch(INPUT_CHAR, 0.0f, 0.0f, character); }

void cGUIMenu::Detach() { m_detached = true; }

#pragma once
// A flat container of components under a menu id: a screen, a panel, a dialog, an overlay or a
// scene's picture layer. The GUI manager creates, shows and deletes menus; a menu renders and
// updates its components and turns the input the manager routes to it into its components' events.
//
// Handlers of the events a menu posts run in the middle of its visit. They may add components,
// reorder them, and even delete the menu: the manager then only detaches it and frees it once no
// walk of the GUI stands on it any more, and the visit stops at once.
#include <vector>

#include "platform/d3dx9.h"

#include "engine/gui/iGUIComponent.h"

class cGUIMenu {
public:
    explicit cGUIMenu(int id);
    ~cGUIMenu();
    cGUIMenu(const cGUIMenu&) = delete;
    cGUIMenu& operator=(const cGUIMenu&) = delete;

    int GetId() const { return m_id; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // Mouse input is taken only strictly inside.
    void SetBounds(float left, float top, float right, float bottom);
    bool InsideBounds(float x, float y) const;
    // true: input visits the draw order first to last; false: last to first.
    void SetForwardInputOrder(bool forward) { m_forwardInput = forward; }
    bool IsForwardInputOrder() const { return m_forwardInput; }
    // True while the menu dispatches input or updates its components.
    bool IsBusy() const { return m_busy > 0; }

    // Takes ownership and appends to both orders.
    iGUIComponent* AddComponent(iGUIComponent* component);
    int GetComponentCount() const { return static_cast<int>(m_drawOrder.size()); }
    // Null when the index is not below the count.
    iGUIComponent* GetComponentAt(int index) const;
    // The first component with the id in draw order, or null.
    iGUIComponent* GetComponent(int id) const;
    iGUIComponent* FindComponent(int layer, int id) const;

    void SetLayerVisible(int layer, bool visible);
    void SetLayerEnabled(int layer, bool enabled);
    void SetOffsetAll(const D3DXVECTOR2& offset);
    void AddOffsetAll(const D3DXVECTOR2& delta);
    void SetLayerOffset(int layer, const D3DXVECTOR2& offset);
    void SaveAllStates();
    void RestoreAllStates();
    // Every component and saved state lets go of the dying textures (iGUIComponent::ForgetTextures).
    void ForgetTextures(DyingTextures dying);

    // Moves every component with the id to the end of the draw order.
    void BringToFront(int id);
    // Moves every component with the id directly before (or after) the first component with the other.
    void MoveComponent(int id, int otherId, bool after);
    // The draw order becomes the insertion order again.
    void RestoreOrder();

    void Render();
    void Update();

    void OnMouseMove(float x, float y);
    void OnMousePressed(float x, float y);
    void OnMouseHeld(float x, float y);
    void OnMouseReleased(float x, float y);
    void OnKey(int key);
    void OnChar(int character);

    // Set by the manager when the menu is deleted while a walk may stand on it: from then on the
    // menu takes no input, renders and updates nothing, and its visits stop.
    void Detach();
    bool IsDetached() const { return m_detached; }

private:
    enum eInput { INPUT_MOVE, INPUT_PRESS, INPUT_HOLD, INPUT_RELEASE, INPUT_KEY, INPUT_CHAR };

    void Dispatch(eInput kind, float x, float y, int code);
    void Serve(iGUIComponent* component, eInput kind, float x, float y, int code);
    void Post(int eventId, iGUIComponent* component);
    // Visits a copy of the draw order taken at the start: components reordered meanwhile keep their
    // place in this visit, components added meanwhile wait for the next one. Stops when detached.
    template <typename F>
    void Visit(bool forward, F&& f);

    float m_left = -1.0f;
    float m_top = 1.0f;
    float m_right = 1.0f;
    float m_bottom = -1.0f;
    // Plain arrays: a component leaves only with its menu, and a deleted menu is freed only after
    // every walk of the GUI has ended. A visit works on a copy, so a reorder during it neither skips
    // nor repeats a component.
    std::vector<iGUIComponent*> m_drawOrder;
    std::vector<iGUIComponent*> m_insertionOrder;
    int m_id;
    bool m_visible = true;
    bool m_enabled = true;
    int m_busy = 0;
    bool m_forwardInput = true;
    bool m_detached = false;
};

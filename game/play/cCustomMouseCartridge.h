#pragma once
// The game's own mouse cursor. Owns MENU_CURSOR (idle cursor, two auxiliary copies, the eye and the
// hand), turns the system pointer into g_mousePosition every frame (its only writer), switches and
// fades the cursor pictures on request, shows the system cursor when the pointer leaves through the
// top edge, and can take over the real pointer to move it along a wobbly route (the penalty for
// clicking too fast). The framework owns it, registers it first among its screens and keeps it
// active for the whole run; it draws and updates the cursor menu after every other menu.
#include "platform/d3dx9.h"
#include "engine/core/cRoute.h"
#include "engine/core/cTimer.h"
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cTextureList.h"

class iGUIComponent;

class cCustomMouseCartridge : public iCartridge {
public:
    static constexpr int ROUTE_COUNT = 44;
    static constexpr int RANDOM_ROUTE_COUNT = 40;  // the last four ("wonk16") are the fallbacks
    static constexpr float AUTO_MOVE_SECONDS = 2.3f;
    static constexpr float AUTO_MOVE_STEP = 0.025f;
    // Hover cursors: the event sets the tag, Update ages it, an aged one falls back to idle.
    static constexpr int TAG_HOVER_FRESH = 33;
    static constexpr int TAG_HOVER_AGED = 66;
    // Component ids of MENU_CURSOR.
    static constexpr int COMPONENT_IDLE = 0;
    static constexpr int COMPONENT_AUX = 1;
    static constexpr int COMPONENT_AUX_WRAP = 2;
    static constexpr int COMPONENT_EYE = 1000;
    static constexpr int COMPONENT_HAND = 1001;

    cCustomMouseCartridge();
    void Load() override;
    void Activate() override {}
    void Deactivate() override {}
    void Update() override;
    void OnEvent(int id, void* data, int param) override;
    ~cCustomMouseCartridge() override;
    void Unload() override {}

    // A route for the automatic move from the pointer, or null (reported).
    const cRoute* PickRoute();

    const cRoute& GetRoute(int index) const { return m_routes[index]; }
    bool IsAutoMoving() const { return m_autoMove; }
    int GetOffsetMode() const { return m_offsetMode; }
    bool AreAuxCursorsOn() const { return m_auxOn; }
    bool IsSystemCursorShown() const { return m_systemCursorShown; }
    iGUIComponent* GetCurrentItem() const { return m_current; }
    iGUIComponent* GetComponent(int id) const;

private:
    struct Area {
        float left, top, right, bottom;
        bool StrictlyInside(const Point2& p) const { return p.x > left && p.x < right && p.y < top && p.y > bottom; }
    };

    void StepAutoMove();
    void AgeHoverCursor();
    void PlaceCursors();
    void FollowSystemCursor();
    // Cross-fades from the current picture to the given component and keeps it alive for a frame.
    void SwitchTo(iGUIComponent* item, bool restartAnimation);
    void ReleaseAtAuxCopy();
    // Where the aux copy of the cursor sits for this pointer (upper and lower half of the screen differ).
    D3DXVECTOR2 AuxPosition(const D3DXVECTOR2& pointer) const;

    cTimer m_stepTimer;
    Area m_outerArea;
    Area m_innerArea;
    cRoute m_routes[ROUTE_COUNT];
    cTimer m_moveTimer;
    bool m_autoMove = false;
    const cRoute* m_moveRoute = nullptr;
    float m_moveDuration = AUTO_MOVE_SECONDS;
    Point2 m_moveStart = {0.0f, 0.0f};
    Point2 m_movePoint = {0.0f, 0.0f};
    cTextureList m_textures;
    iGUIComponent* m_current = nullptr;
    int m_offsetMode = 0;
    D3DXVECTOR2 m_auxOffset{0.0f, 0.0f};
    D3DXVECTOR2 m_screenOrigin{0.0f, 0.0f};
    D3DXVECTOR2 m_screenSize{0.0f, 0.0f};
    float m_smallHeight = 0.0f;
    bool m_auxOn = false;
    bool m_systemCursorShown = false;
};

#pragma once
// One findable object of a hidden-object level, bound to the scene component that shows it. The
// manager owns the objects; the component belongs to its menu.
#include "platform/d3dx9.h"

#include "game/play/cHintTarget.h"

class iGUIComponent;
class cTexture;

class cHiddenObject {
public:
    cHiddenObject();

    // Binds the object to the component (id and parent id = id). A null found texture means the
    // normal one. A null component is reported and leaves the object unbound.
    void Init(int id, int group, iGUIComponent* component, const wchar_t* name, cTexture* foundTexture);

    // The centre of the component's own hit rectangle when it has one, else of its box; kept.
    D3DXVECTOR2 GetCenter();
    // After the level moved the component: the hint points at the new centre again, without drift.
    void RefreshPosition();
    void SetHintTarget(const D3DXVECTOR2& point, const D3DXVECTOR2& drift, bool drifting, bool direct);
    cHintTarget& GetHintTarget() { return m_hint; }

    // The normal texture is read again from the component; null means that one.
    void SetFoundTexture(cTexture* texture);
    // The component (an image) shows the found texture, so a flying copy shows it too.
    void ApplyFoundTexture();
    cTexture* GetFoundTexture() const { return m_foundTexture; }
    cTexture* GetNormalTexture() const { return m_normalTexture; }

    // Every task row of every level shows the one house colour, whatever a level asks for.
    void SetNameColor(float ignored, float red, float green, float blue);
    D3DXVECTOR3 GetNameColor() const { return D3DXVECTOR3(m_nameRed, m_nameGreen, m_nameBlue); }

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetMenu(int id) { m_menuId = id; }
    int GetMenu() const { return m_menuId; }
    // Makes the object a piece of the multi-part object with that main id.
    void SetParent(int id);
    int GetParentId() const { return m_parentId; }
    bool IsMultiPart() const { return m_multiPart; }
    int GetId() const { return m_id; }
    iGUIComponent* GetComponent() const { return m_component; }
    int GetGroup() const { return m_group; }
    const wchar_t* GetName() const { return m_name; }

private:
    void PointHintAtCentre();

    iGUIComponent* m_component;  // not owned
    int m_id;
    int m_group;
    cTexture* m_foundTexture;
    cTexture* m_normalTexture;
    const wchar_t* m_name;  // from the item-name table, not owned
    bool m_multiPart;
    int m_parentId;
    D3DXVECTOR2 m_centre;
    int m_menuId;
    cHintTarget m_hint;
    bool m_enabled;
    float m_nameRed;
    float m_nameGreen;
    float m_nameBlue;
};

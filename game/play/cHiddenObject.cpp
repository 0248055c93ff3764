/*
 * Binds a findable object to its scene component, reading its normal texture and menu from the
 * component and aiming the hint at its centre. Each texture falls back to the shared null texture,
 * so neither texture pointer is ever null. The found texture falls back to the normal one. The
 * hint stays on the centre until a level sets another target or RefreshPosition reads the centre
 * again.
 */
#include "game/play/cHiddenObject.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"

namespace {
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cHiddenObject";
const int kLineNoComponent = 67;
const int kLineNoMenu = 85;

// SetNameColor always stores this fixed colour, whatever values it is passed.
const float kNameRed = 0.026078431f;
const float kNameGreen = 0.2607843f;
const float kNameBlue = 0.67058825f;

// Only pictures carry a texture; any other kind counts as showing none.
cTexture* CurrentTexture(iGUIComponent* component) {
    cImage* image = dynamic_cast<cImage*>(component);
    return image && image->GetTexture() ? image->GetTexture() : &g_nullTexture;
}
}  // namespace

// A parent and menu id of -1 mark an object that is not yet bound.
cHiddenObject::cHiddenObject()
    : m_component(nullptr),
      m_id(0),
      m_group(0),
      m_foundTexture(&g_nullTexture),
      m_normalTexture(&g_nullTexture),
      m_name(nullptr),
      m_multiPart(false),
      m_parentId(-1),
      m_centre(0.0f, 0.0f),
      m_menuId(-1),
      m_enabled(true),
      m_nameRed(0.0f),
      m_nameGreen(0.0f),
      m_nameBlue(0.0f) {}

void cHiddenObject::Init(int id, int group, iGUIComponent* component, const wchar_t* name, cTexture* foundTexture) {
    // The object then keeps every constructor value, including the null texture in both slots.
    if (!component) {
        LogError(kModule, kLineNoComponent);
        return;
    }
    m_id = id;
    // The parent id stays equal to the object's own id until SetParent makes it a piece of another
    // object.
    m_parentId = id;
    m_group = group;
    m_component = component;
    m_name = name;
    m_normalTexture = CurrentTexture(component);
    m_foundTexture = foundTexture ? foundTexture : m_normalTexture;
    cGUIMenu* menu = component->GetMenu();
    // The component, name and textures are already set, so without a menu the object is bound but
    // keeps menu -1 and an unaimed hint.
    if (!menu) {
        LogError(kModule, kLineNoMenu);
        return;
    }
    m_menuId = menu->GetId();
    PointHintAtCentre();
}

D3DXVECTOR2 cHiddenObject::GetCenter() {
    // Without a component the last kept centre is returned, which is (0,0) before any binding.
    if (m_component) m_centre = m_component->HasHitRect() ? m_component->GetPlacedHitRectCenter() : m_component->GetCenter();
    return m_centre;
}

void cHiddenObject::RefreshPosition() { PointHintAtCentre(); }

void cHiddenObject::PointHintAtCentre() {
    m_hint.point = GetCenter();
    m_hint.drift = D3DXVECTOR2(0.0f, 0.0f);
    m_hint.drifting = false;
    m_hint.direct = false;
}

void cHiddenObject::SetHintTarget(const D3DXVECTOR2& point, const D3DXVECTOR2& drift, bool drifting, bool direct) {
    m_hint.point = point;
    m_hint.drift = drift;
    m_hint.drifting = drifting;
    m_hint.direct = direct;
}

void cHiddenObject::SetFoundTexture(cTexture* texture) {
    // The normal texture is read first, so a null argument resets the found texture to what the
    // component shows now.
    if (m_component) m_normalTexture = CurrentTexture(m_component);
    m_foundTexture = texture ? texture : m_normalTexture;
}

void cHiddenObject::ApplyFoundTexture() {
    // The cast gives null when the component is not an image.
    cGivenPictures::Give(dynamic_cast<cImage*>(m_component), m_foundTexture);
}

void cHiddenObject::SetNameColor(float, float, float, float) {
    m_nameRed = kNameRed;
    m_nameGreen = kNameGreen;
    m_nameBlue = kNameBlue;
}

void cHiddenObject::SetParent(int id) {
    m_parentId = id;
    // The manager calls this on both a main object and each of its pieces, so all of them report
    // IsMultiPart.
    m_multiPart = true;
}

/*
 * Implements the base component. The default input handlers return the stored event ids. Geometry
 * is in world units with y upward, and the hit test checks the box or an optional hit rectangle
 * after undoing any rotation. Colour and alpha are packed into ARGB, and SaveState and
 * RestoreState work through a backup copy of the State. The kinds fill their sprite draw entries
 * through FillDrawEntry, PutTexture and StoreRenderStates. ForgetTexture swaps each dying texture
 * for g_nullTexture and keeps a lasting name of the released picture, which PutSlotTexture and the
 * entry's forgotten mark carry to drawing.
 */
#include "engine/gui/iGUIComponent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/utils.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cSheetAnimation.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cText.h"

// State gives these matrices no initial value, so they are set to identity here.
iGUIComponent::iGUIComponent() {
    D3DXMatrixIdentity(&m_state.rotation);
    D3DXMatrixIdentity(&m_state.inverseRotation);
}

// The component owns its animator and its backup and deletes both.
iGUIComponent::~iGUIComponent() {
    delete m_animator;
    m_animator = nullptr;
    delete m_backup;
    m_backup = nullptr;
    m_state.alphaFactors.clear();
    m_state.keyBindings.clear();
}

// Each base handler ignores the point and returns the stored id. The default of -1 posts nothing.
int iGUIComponent::OnHover(float, float) { return m_state.events[EVENT_HOVER]; }
int iGUIComponent::OnClick(float, float) { return m_state.events[EVENT_CLICK]; }
int iGUIComponent::OnRelease(float, float) { return m_state.events[EVENT_RELEASE]; }
int iGUIComponent::OnSpareEventA(float, float) { return m_state.events[EVENT_SPARE_A]; }
int iGUIComponent::OnHold(float, float) { return m_state.events[EVENT_HOLD]; }
int iGUIComponent::OnPress(float, float) { return m_state.events[EVENT_PRESS]; }
int iGUIComponent::OnSpareEventB(float, float) { return m_state.events[EVENT_SPARE_B]; }
int iGUIComponent::OnChar(int) { return m_state.events[EVENT_CHAR]; }
int iGUIComponent::OnSpareEventC(int) { return m_state.events[EVENT_SPARE_C]; }

// This is a linear search that returns the first match; BindKey already refuses a second binding
// of a key.
int iGUIComponent::OnKey(int key) {
    for (const KeyBinding& binding : m_state.keyBindings)
        if (binding.key == key) return binding.eventId;
    return -1;
}

void iGUIComponent::Render() {}
void iGUIComponent::Update() {}

// The point is turned back by the inverse rotation before any comparison.
bool iGUIComponent::HitTest(float x, float y) {
    float px = x;
    float py = y;
    if (m_state.rotated) RotatePoint(&px, &py, true);
    const float ox = m_state.offset.x;
    const float oy = m_state.offset.y;
    if (m_state.hitRectSet) {
        GUIRect r = m_state.hitRect;
        // A relative rectangle was stored minus the position at SetHitRect time, so adding the
        // current position makes it follow later moves.
        if (m_state.hitRectRelative) {
            r.left += m_state.position.x;
            r.right += m_state.position.x;
            r.top += m_state.position.y;
            r.bottom += m_state.position.y;
        }
        // With y upward, top is the larger y, so a hit means bottom <= py <= top.
        return r.left + ox <= px && px <= r.right + ox && r.bottom + oy <= py && py <= r.top + oy;
    }
    const D3DXVECTOR2& p = m_state.position;
    const D3DXVECTOR2& s = m_state.size;
    // For position (10, 50) and size (20, 10), hits are x from 10 to 30 and y from 40 to 50, edges
    // included; an offset of (5, 0) shifts x to 15..35.
    return p.x + ox <= px && px <= p.x + s.x + ox && p.y - s.y + oy <= py && py <= p.y + oy;
}

void iGUIComponent::SetRenderStates(int, int, int, int, int, int) {}
void iGUIComponent::SetFilter(int) {}

void iGUIComponent::SetCornerUV(int corner, const D3DXVECTOR2& uv) { m_state.cornerUV[ClampCorner(corner)] = uv; }

D3DXVECTOR2 iGUIComponent::GetCornerUV(int corner) { return m_state.cornerUV[ClampCorner(corner)]; }

void iGUIComponent::AddCornerUV(int corner, const D3DXVECTOR2& delta) { m_state.cornerUV[ClampCorner(corner)] += delta; }

void iGUIComponent::SetRotation(float angle) {
    // Any new angle drops the pivot, so SetRotationAround must set its pivot after this call.
    m_state.pivotSet = false;
    // An angle of 0 leaves the matrices and the stored angle untouched; GetRotation still reports
    // 0 because it checks the rotated flag.
    if (angle == 0.0f) {
        m_state.rotated = false;
        return;
    }
    // The drawn rotation turns about the camera's viewing axis; the fixed camera looks along z.
    D3DXVECTOR3 axis(0.0f, 0.0f, 1.0f);
    if (cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists()) {
        const D3DXMATRIX& view = graphics->GetViewMatrix();
        // This is the view matrix's third column, the camera's z axis in world coordinates.
        axis = D3DXVECTOR3(view.m[0][2], view.m[1][2], view.m[2][2]);
    }
    m_state.rotated = true;
    D3DXMatrixRotationAxis(&m_state.rotation, &axis, angle);
    // The inverse is always a z rotation by minus the angle, whatever the view axis; the hit test,
    // RotatePoint and the text transform use it.
    D3DXMatrixRotationZ(&m_state.inverseRotation, -angle);
    m_state.angle = angle;
}

void iGUIComponent::SetRotationAround(float angle, const D3DXVECTOR2& pivot) {
    SetRotation(angle);
    m_state.pivotSet = true;
    m_state.pivot = pivot;
}

void iGUIComponent::SetAlpha(float alpha) { m_state.alpha = alpha; }
void iGUIComponent::PushAlphaFactor(float factor) { m_state.alphaFactors.push_back(factor); }
void iGUIComponent::ClearAlphaFactors() { m_state.alphaFactors.clear(); }

void iGUIComponent::SetColor(float red, float green, float blue) {
    // If any channel is above 1, all three are read as 0-255 values: (255, 128, 0) becomes (1,
    // 0.502, 0).
    if (red > 1.0f || green > 1.0f || blue > 1.0f) {
        // Bounded before the conversion: a float beyond the int range has no defined truncation.
        auto truncate = [](float v) {
            if (std::isnan(v)) return 0;
            if (v > 65535.0f) return 65535;
            if (v < -65535.0f) return -65535;
            return static_cast<int>(v);
        };
        SetColor255(truncate(red), truncate(green), truncate(blue));
        return;
    }
    m_state.red = red;
    m_state.green = green;
    m_state.blue = blue;
}

void iGUIComponent::SetColor255(int red, int green, int blue) {
    // The conversion goes back through SetColor, so that function's range check applies to the
    // result.
    SetColor(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f);
}

void iGUIComponent::SetOffset(const D3DXVECTOR2& offset) { m_state.offset = offset; }
void iGUIComponent::AddOffset(const D3DXVECTOR2& delta) { m_state.offset += delta; }
D3DXVECTOR2 iGUIComponent::GetOffset() { return m_state.offset; }
void iGUIComponent::SetPosition(const D3DXVECTOR2& position) { m_state.position = position; }

void iGUIComponent::SetSize(float width, float height) { m_state.size = D3DXVECTOR2(width, height); }

void iGUIComponent::SaveState() { SaveBaseState(); }
void iGUIComponent::RestoreState() { RestoreBaseState(); }

void iGUIComponent::CopyFrom(const iGUIComponent* other) {
    // Only State is copied, so the menu, animator and backup stay; CopyBaseState keeps the click
    // id.
    if (!other || other == this) return;
    CopyBaseState(this, other);
}

void iGUIComponent::SetHitRectScaled(const D3DXVECTOR2& scale, bool relative) {
    const float cx = m_state.position.x + m_state.size.x / 2.0f;
    // For position (0, 10) and size (20, 10), the centre is (10, 5), and a scale of (0.5, 0.5)
    // gives left 5, right 15, top 7.5 and bottom 2.5.
    const float cy = m_state.position.y - m_state.size.y / 2.0f;
    GUIRect rect;
    rect.left = cx - scale.x * m_state.size.x / 2.0f;
    rect.top = cy + scale.y * m_state.size.y / 2.0f;
    rect.right = cx + scale.x * m_state.size.x / 2.0f;
    rect.bottom = cy - scale.y * m_state.size.y / 2.0f;
    // The rectangle is absolute here; SetHitRect makes it relative if asked.
    SetHitRect(rect, relative);
}

void iGUIComponent::SetHitRect(const GUIRect& rect, bool relative) {
    m_state.hitRectRelative = relative;
    m_state.hitRectSet = true;
    m_state.hitRect = rect;
    if (relative) {
        m_state.hitRect.left -= m_state.position.x;
        m_state.hitRect.right -= m_state.position.x;
        m_state.hitRect.top -= m_state.position.y;
        m_state.hitRect.bottom -= m_state.position.y;
    }
}

// This returns the stored form, which is position-relative for a relative rectangle;
// GetHitRectCenter is in the same form.
GUIRect iGUIComponent::GetHitRect() { return m_state.hitRect; }

D3DXVECTOR2 iGUIComponent::GetHitRectCenter() {
    const GUIRect& r = m_state.hitRect;
    return D3DXVECTOR2((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
}

D3DXVECTOR2 iGUIComponent::GetPlacedHitRectCenter() {
    const D3DXVECTOR2 centre = GetHitRectCenter();
    return m_state.hitRectRelative ? centre + m_state.position : centre;
}

void iGUIComponent::ClearHitRect() { m_state.hitRectSet = false; }

cGUIMenu* iGUIComponent::GetMenu() const {
    // The error is logged and null is still returned, so callers must check the result.
    if (!m_menu) LogError("iGUIComponent", 745);
    return m_menu;
}

void iGUIComponent::BindKey(int key, int eventId) {
    // A second binding of a key is ignored even with another event id; to change a binding, call
    // UnbindKey first.
    for (const KeyBinding& binding : m_state.keyBindings)
        if (binding.key == key) return;
    m_state.keyBindings.push_back(KeyBinding{key, eventId});
}

void iGUIComponent::UnbindKey(int key) {
    std::vector<KeyBinding>& list = m_state.keyBindings;
    // The index advances only when nothing was erased, so adjacent duplicates are all removed.
    for (size_t i = 0; i < list.size();) {
        if (list[i].key == key) list.erase(list.begin() + static_cast<long>(i));
        else ++i;
    }
}

D3DXVECTOR2 iGUIComponent::GetCenter() {
    // The centre cache is rewritten on every call and ignores the draw offset.
    m_state.centre = D3DXVECTOR2(m_state.position.x + m_state.size.x / 2.0f, m_state.position.y - m_state.size.y / 2.0f);
    return m_state.centre;
}

void iGUIComponent::SetCenter(const D3DXVECTOR2& point) {
    // This is the inverse of GetCenter: the top-left corner is at (x - w/2, y + h/2) because y
    // points up.
    SetPosition(D3DXVECTOR2(point.x - m_state.size.x / 2.0f, point.y + m_state.size.y / 2.0f));
}

void iGUIComponent::SetBottomCenter(const D3DXVECTOR2& point) {
    // The top edge lies one full height above the point.
    SetPosition(D3DXVECTOR2(point.x - m_state.size.x / 2.0f, point.y + m_state.size.y));
}

void iGUIComponent::SetSizeKeepCenter(const D3DXVECTOR2& size) {
    const D3DXVECTOR2 centre = GetCenter();
    SetSize(size.x, size.y);
    // SetSize is virtual and a kind may keep its box size (cText in scale-on-resize mode does), so
    // the corner is computed from the stored size after the call, not from the requested one.
    SetPosition(D3DXVECTOR2(centre.x - m_state.size.x / 2.0f, centre.y + m_state.size.y / 2.0f));
}

float iGUIComponent::DistanceToCenter(const D3DXVECTOR2& point) {
    float px = point.x;
    float py = point.y;
    if (m_state.rotated) RotatePoint(&px, &py, true);
    // The centre here excludes the draw offset, while the centre used by RotatePoint includes it.
    const float dx = px - (m_state.position.x + m_state.size.x / 2.0f);
    const float dy = py - (m_state.position.y - m_state.size.y / 2.0f);
    return std::sqrt(dx * dx + dy * dy);
}

void iGUIComponent::RotatePoint(float* x, float* y, bool inverse) {
    if (!x || !y) return;
    D3DXVECTOR2 centre(m_state.position.x + m_state.size.x / 2.0f + m_state.offset.x,
                       m_state.position.y - m_state.size.y / 2.0f + m_state.offset.y);
    // A pivot replaces the centre outright and is taken in absolute coordinates.
    if (m_state.pivotSet) centre = m_state.pivot;
    D3DXVECTOR2 relative(*x - centre.x, *y - centre.y);
    D3DXMATRIX forward;
    const D3DXMATRIX* matrix = &m_state.inverseRotation;
    // The forward matrix is rebuilt from the stored angle on each call; the inverse uses the
    // cached matrix.
    if (!inverse) {
        D3DXMatrixRotationZ(&forward, m_state.angle);
        matrix = &forward;
    }
    D3DXVECTOR2 turned;
    D3DXVec2TransformCoord(&turned, &relative, matrix);
    *x = turned.x + centre.x;
    *y = turned.y + centre.y;
}

// With no factors this is the plain alpha. An alpha of 0.8 with factors 0.5 and 0.5 gives 0.2.
float iGUIComponent::GetFinalAlpha() const {
    float alpha = m_state.alpha;
    for (float factor : m_state.alphaFactors) alpha *= factor;
    return alpha;
}

DWORD iGUIComponent::GetColorARGB() const { return PackColour(1.0f, m_state.red, m_state.green, m_state.blue); }

void iGUIComponent::SetBit(DWORD* word, int bit, bool on) {
    if (!word) return;
    // Only the low five bits of the bit number are used, so bit 33 sets bit 1 and bit -1 sets bit
    // 31.
    const DWORD mask = 1u << (static_cast<unsigned>(bit) & 31u);
    if (on) *word |= mask;
    else *word &= ~mask;
}

void iGUIComponent::SetFlag(int bit, bool on) { SetBit(&m_state.flags, bit, on); }

bool iGUIComponent::GetFlag(int bit) const { return (m_state.flags >> (static_cast<unsigned>(bit) & 31u)) & 1u; }

cGUIAnimator* iGUIComponent::GetAnimator() {
    // The animator is made once, with this component as its target, and is deleted by the
    // destructor.
    if (!m_animator) {
        m_animator = new cGUIAnimator();
        m_animator->SetTarget(this);
    }
    return m_animator;
}

void iGUIComponent::CopyBaseState(iGUIComponent* to, const iGUIComponent* from) {
    // A click event id set after a save survives the restore.
    const int click = to->m_state.events[EVENT_CLICK];
    to->m_state = from->m_state;
    to->m_state.events[EVENT_CLICK] = click;
}

void iGUIComponent::ForgetTextures(DyingTextures dying) {
    // The base only forwards the call to the backup, so textures held in a saved state are
    // replaced too; overriding kinds handle their own textures.
    if (m_backup) m_backup->ForgetTextures(dying);
}

bool iGUIComponent::IsDying(DyingTextures dying, const cTexture* texture) {
    // binary_search needs the span sorted by std::less, as DyingTextures requires; null is never
    // dying.
    return texture && std::binary_search(dying.begin(), dying.end(), texture, std::less<const cTexture*>());
}

namespace {
// The names of released pictures live as long as the process: an entry keeps only a pointer, and a
// set's nodes never move. A texture whose load failed gives the name of the picture it could not
// load, kept alike.
const wchar_t* ReleasedPictureName(const cTexture* texture) {
    // A failed-load name is returned as it is and is not put into the set.
    if (const wchar_t* failed = texture->GetFailedName()) return failed;
    static std::set<std::wstring> names;
    const wchar_t* path = texture->GetPath();
    std::wstring name = path ? path : L"(a picture without a name)";
    name += L" (released)";
    // Inserting a name already present returns the existing node, so repeated releases of one
    // picture share a single string.
    return names.insert(std::move(name)).first->c_str();
}
}  // namespace

const wchar_t* iGUIComponent::ForgetTexture(cTexture*& slot, DyingTextures dying) {
    if (!IsDying(dying, slot)) return nullptr;
    // The name is taken before the slot is overwritten, because it is read from the slot's
    // texture.
    const wchar_t* name = ReleasedPictureName(slot);
    slot = &g_nullTexture;
    return name;
}

void iGUIComponent::ForgetTexture(cTexture*& slot, const wchar_t*& releasedName, DyingTextures dying) {
    // A texture that lives on leaves the earlier released name in place.
    if (const wchar_t* name = ForgetTexture(slot, dying)) releasedName = name;
}

void iGUIComponent::ForgetTexture(SpriteDrawEntry* entry, DyingTextures dying) {
    if (!IsDying(dying, entry->texture)) return;
    const wchar_t* name = ReleasedPictureName(entry->texture);
    // Putting the placeholder does not clear the mark, and the released name is written after it.
    PutTexture(entry, &g_nullTexture);
    entry->forgotten = name;
}

void iGUIComponent::SaveBaseState() {
    // Nothing is copied without a backup; the kinds create it before calling this.
    if (m_backup) CopyBaseState(m_backup, this);
}

void iGUIComponent::RestoreBaseState() {
    if (m_backup) CopyBaseState(this, m_backup);
}

BYTE iGUIComponent::ChannelByte(float value) {
    const float scaled = value * 255.0f;
    // Negatives, zero and NaN give 0. Inside the range the value is truncated: 0.5 gives 127.5,
    // which becomes 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<BYTE>(scaled);
}

DWORD iGUIComponent::PackColour(float alpha, float red, float green, float blue) {
    return PackColorARGB(ChannelByte(alpha), ChannelByte(red), ChannelByte(green), ChannelByte(blue));
}

DWORD iGUIComponent::WithAlpha(DWORD colour, float alpha) {
    // The low 24 bits (RGB) are kept, and only the alpha byte is replaced.
    return (colour & 0x00FFFFFFu) | (static_cast<DWORD>(ChannelByte(alpha)) << 24);
}

bool iGUIComponent::FillDrawEntry(SpriteDrawEntry* entry) {
    const float alpha = GetFinalAlpha();
    if (!(alpha > 0.001f)) return false;
    const float ox = m_state.offset.x;
    const float oy = m_state.offset.y;
    entry->left = m_state.position.x + ox;
    entry->top = m_state.position.y + oy;
    entry->right = m_state.position.x + m_state.size.x + ox;
    // With y upward, the bottom edge is the position's y minus the height.
    entry->bottom = m_state.position.y - m_state.size.y + oy;
    entry->uv0 = m_state.cornerUV[0];
    entry->uv1 = m_state.cornerUV[1];
    entry->uv2 = m_state.cornerUV[2];
    entry->uv3 = m_state.cornerUV[3];
    if (m_state.rotated) {
        // The entry points into m_state, so the rotation and pivot read at draw time are the
        // component's current ones.
        entry->rotation = &m_state.rotation;
        entry->pivot = m_state.pivotSet ? &m_state.pivot : nullptr;
    } else {
        entry->rotation = nullptr;
        entry->pivot = nullptr;
    }
    entry->colour = PackColour(alpha, m_state.red, m_state.green, m_state.blue);
    return true;
}

void iGUIComponent::StoreRenderStates(SpriteDrawEntry* entry, int addressMode, int srcBlend, int destBlend,
                                      int colourOp, int colourArg1, int colourArg2) {
    entry->addressMode = addressMode;
    entry->srcBlend = srcBlend;
    entry->destBlend = destBlend;
    entry->colourOp = colourOp;
    entry->colourArg1 = colourArg1;
    entry->colourArg2 = colourArg2;
}

void iGUIComponent::PutSlotTexture(SpriteDrawEntry* entry, cTexture* texture, const wchar_t* releasedName) {
    PutTexture(entry, texture);
    // The mark is kept only while the placeholder stands in for this picture.
    entry->forgotten = entry->texture == &g_nullTexture ? releasedName : nullptr;
}

void iGUIComponent::PutTexture(SpriteDrawEntry* entry, cTexture* texture) {
    // A null texture counts as the placeholder, so every entry has a texture.
    if (!texture) texture = &g_nullTexture;
    if (texture != &g_nullTexture) entry->forgotten = nullptr;
    entry->texture = texture;
    entry->colourArg2 = D3DTA_DIFFUSE;
    // A real texture is modulated by the diffuse colour. Without one, only the diffuse colour is
    // selected and colourArg1 keeps its earlier value.
    if (texture->GetD3DTexture()) {
        entry->colourOp = D3DTOP_MODULATE;
        entry->colourArg1 = D3DTA_TEXTURE;
    } else {
        entry->colourOp = D3DTOP_SELECTARG2;
    }
}

namespace {
// The views test the kind too: viewing one kind as another would read fields it does not have.
template <typename T>
T* ViewAs(iGUIComponent* component, int line) {
    // dynamic_cast returns null for a null argument, so a null argument is reported as well.
    T* view = dynamic_cast<T*>(component);
    if (!view) LogError("iGUIComponent", line);
    return view;
}
}  // namespace

cImage* iGUIComponent::AsImage(iGUIComponent* c) { return ViewAs<cImage>(c, 188); }
cParticleEmitter* iGUIComponent::AsParticleEmitter(iGUIComponent* c) { return ViewAs<cParticleEmitter>(c, 202); }
cFrameAnimation* iGUIComponent::AsFrameAnimation(iGUIComponent* c) { return ViewAs<cFrameAnimation>(c, 208); }
cSheetAnimation* iGUIComponent::AsSheetAnimation(iGUIComponent* c) { return ViewAs<cSheetAnimation>(c, 214); }
cButton* iGUIComponent::AsButton(iGUIComponent* c) { return ViewAs<cButton>(c, 220); }
cEditbox* iGUIComponent::AsEditbox(iGUIComponent* c) { return ViewAs<cEditbox>(c, 227); }
cText* iGUIComponent::AsText(iGUIComponent* c) { return ViewAs<cText>(c, 233); }
cSlider* iGUIComponent::AsSlider(iGUIComponent* c) { return ViewAs<cSlider>(c, 239); }
cCheckbox* iGUIComponent::AsCheckbox(iGUIComponent* c) { return ViewAs<cCheckbox>(c, 246); }

iGUIComponent* GetEmbeddedComponent(iGUIComponent* composite) {
    // The edit box is checked before the slider. The result is a member of the composite and is
    // owned by it.
    if (cEditbox* editbox = dynamic_cast<cEditbox*>(composite)) return editbox->GetTextPart();
    if (cSlider* slider = dynamic_cast<cSlider*>(composite)) return slider->GetTrack();
    return nullptr;
}

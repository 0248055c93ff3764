#pragma once
// The base of everything a menu holds: a box (top-left corner and size, world units, y upward, so
// the box spans x .. x + width and y - height .. y), identity, visibility and enabling, the nine
// event ids the menu posts for it, key bindings, alpha with a stack of factors, colour, a draw
// offset, corner texture coordinates, an optional rotation and pivot, an optional hit rectangle,
// 32 user flags, an animator made on demand and a backup copy for SaveState / RestoreState.
#include <span>
#include <vector>

#include "platform/d3dx9.h"

class cGUIMenu;
class cGUIAnimator;
class cImage;
class cParticleEmitter;
class cFrameAnimation;
class cSheetAnimation;
class cButton;
class cEditbox;
class cText;
class cSlider;
class cCheckbox;
class cTexture;
struct SpriteDrawEntry;

// Textures about to be destroyed, sorted by address (std::less).
using DyingTextures = std::span<const cTexture* const>;

// Left, top, right, bottom in world units.
struct GUIRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class iGUIComponent {
public:
    // Places of the event ids, in the order the base keeps them.
    enum eEventSlot {
        EVENT_HOVER,
        EVENT_CLICK,
        EVENT_RELEASE,
        EVENT_SPARE_A,
        EVENT_HOLD,
        EVENT_PRESS,
        EVENT_SPARE_B,
        EVENT_CHAR,
        EVENT_SPARE_C,
        EVENT_SLOT_COUNT
    };

    // Corners of the texture coordinates.
    enum eCorner { CORNER_BOTTOM_LEFT, CORNER_TOP_LEFT, CORNER_BOTTOM_RIGHT, CORNER_TOP_RIGHT };

    iGUIComponent();
    virtual ~iGUIComponent();
    iGUIComponent(const iGUIComponent&) = delete;
    iGUIComponent& operator=(const iGUIComponent&) = delete;

    // Input: each returns the event id the menu posts for it (ids of 0 or less post nothing).
    virtual int OnHover(float x, float y);
    virtual int OnClick(float x, float y);
    virtual int OnRelease(float x, float y);
    virtual int OnSpareEventA(float x, float y);
    virtual int OnHold(float x, float y);
    virtual int OnPress(float x, float y);
    virtual int OnSpareEventB(float x, float y);
    virtual int OnChar(int character);
    virtual int OnSpareEventC(int character);
    // The event bound to the key (the first binding of it), or -1.
    virtual int OnKey(int key);

    virtual void Render();
    virtual void Update();
    // Edges count as inside; the point is turned back by the rotation first.
    virtual bool HitTest(float x, float y);
    virtual void SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                                 int colourArg2);
    virtual void SetFilter(int filter);
    // The corner index is clamped to 0..3.
    virtual void SetCornerUV(int corner, const D3DXVECTOR2& uv);
    virtual D3DXVECTOR2 GetCornerUV(int corner);
    virtual void AddCornerUV(int corner, const D3DXVECTOR2& delta);
    // About the centre; 0 switches the rotation off (the stored angle stays). Drops the pivot.
    virtual void SetRotation(float angle);
    virtual void SetRotationAround(float angle, const D3DXVECTOR2& pivot);
    virtual void SetAlpha(float alpha);
    virtual void PushAlphaFactor(float factor);
    virtual void ClearAlphaFactors();
    // 0..1; when any of the three is above 1 all three count as 0-255 values.
    virtual void SetColor(float red, float green, float blue);
    virtual void SetColor255(int red, int green, int blue);
    virtual void SetOffset(const D3DXVECTOR2& offset);
    virtual void AddOffset(const D3DXVECTOR2& delta);
    virtual D3DXVECTOR2 GetOffset();
    virtual void SetPosition(const D3DXVECTOR2& position);
    virtual void SetSize(float width, float height);
    // The kinds make their backup on the first save; the base copies only into an existing one.
    virtual void SaveState();
    virtual void RestoreState();
    // Copies the other's state (never its menu, animator, backup or click event id).
    virtual void CopyFrom(const iGUIComponent* other);
    // Every place the component or its saved state keeps one of the textures takes the placeholder
    // texture instead, marked with the picture's name: a hidden dialog reopened, or a restored state,
    // never draws a dead texture. Given the empty textures of pictures that could not be loaded, a
    // component built from them keeps the placeholder and their names.
    virtual void ForgetTextures(DyingTextures dying);
    // The box scaled about its centre by (sx, sy), through SetHitRect.
    virtual void SetHitRectScaled(const D3DXVECTOR2& scale, bool relative);
    // Relative rectangles are kept relative to the position, so they follow later moves.
    virtual void SetHitRect(const GUIRect& rect, bool relative);
    virtual GUIRect GetHitRect();
    virtual D3DXVECTOR2 GetHitRectCenter();
    // The centre of the hit rectangle where the hit test places it: a relative one follows the position.
    D3DXVECTOR2 GetPlacedHitRectCenter();
    virtual void ClearHitRect();

    // Flags and identity.
    void SetVisible(bool visible) { m_state.visible = visible; }
    bool IsVisible() const { return m_state.visible; }
    void SetEnabled(bool enabled) { m_state.enabled = enabled; }
    bool IsEnabled() const { return m_state.enabled; }
    void SetTag(int tag) { m_state.tag = tag; }
    int GetTag() const { return m_state.tag; }
    // The layer of a kind's draw entries is set by its Init only and does not follow.
    void SetLayer(int layer) { m_state.layer = layer; }
    int GetLayer() const { return m_state.layer; }
    void SetId(int id) { m_state.id = id; }
    int GetId() const { return m_state.id; }
    // The owning menu; reported when there is none.
    cGUIMenu* GetMenu() const;
    // Set by cGUIMenu::AddComponent.
    void SetOwnerMenu(cGUIMenu* menu) { m_menu = menu; }

    // Event ids. Release, char and the spares have no setter.
    void SetHoverEvent(int id) { m_state.events[EVENT_HOVER] = id; }
    void SetClickEvent(int id) { m_state.events[EVENT_CLICK] = id; }
    void SetHoldEvent(int id) { m_state.events[EVENT_HOLD] = id; }
    void SetPressEvent(int id) { m_state.events[EVENT_PRESS] = id; }
    int GetEventId(eEventSlot slot) const { return m_state.events[slot]; }

    // The first binding of a key stays; UnbindKey removes every binding of it.
    void BindKey(int key, int eventId);
    void UnbindKey(int key);

    // Geometry.
    D3DXVECTOR2 GetPosition() const { return m_state.position; }
    D3DXVECTOR2 GetSize() const { return m_state.size; }
    // (x + width / 2, y - height / 2), without the draw offset; also kept as the centre cache.
    D3DXVECTOR2 GetCenter();
    void SetCenter(const D3DXVECTOR2& point);
    // The middle of the bottom edge goes to the point.
    void SetBottomCenter(const D3DXVECTOR2& point);
    void SetSizeKeepCenter(const D3DXVECTOR2& size);
    // Distance from the point (turned back by the rotation) to the centre.
    float DistanceToCenter(const D3DXVECTOR2& point);

    // Rotation.
    float GetRotation() const { return m_state.rotated ? m_state.angle : 0.0f; }
    bool IsRotated() const { return m_state.rotated; }
    // Turns the point in place about the pivot (or the drawn centre): inverse undoes the rotation,
    // as the hit test does; otherwise it applies it.
    void RotatePoint(float* x, float* y, bool inverse);

    // Alpha and colour.
    float GetAlpha() const { return m_state.alpha; }
    // The alpha times every factor, in order.
    float GetFinalAlpha() const;
    // (red, green, blue).
    D3DXVECTOR3 GetColor() const { return D3DXVECTOR3(m_state.red, m_state.green, m_state.blue); }
    // Opaque ARGB of the colour, each channel x 255 truncated and kept in 0..255.
    DWORD GetColorARGB() const;

    bool HasHitRect() const { return m_state.hitRectSet; }

    // User flags; the bit number is taken modulo 32.
    void SetFlag(int bit, bool on);
    bool GetFlag(int bit) const;
    DWORD GetFlags() const { return m_state.flags; }
    static void SetBit(DWORD* word, int bit, bool on);

    // The component's animator, made on the first call with this component as its target.
    cGUIAnimator* GetAnimator();
    // The animator if one was made.
    cGUIAnimator* GetExistingAnimator() const { return m_animator; }

    // Views of a component as one kind; a null argument (or one of another kind) is reported and
    // gives null.
    static cImage* AsImage(iGUIComponent* component);
    static cParticleEmitter* AsParticleEmitter(iGUIComponent* component);
    static cFrameAnimation* AsFrameAnimation(iGUIComponent* component);
    static cSheetAnimation* AsSheetAnimation(iGUIComponent* component);
    static cButton* AsButton(iGUIComponent* component);
    static cEditbox* AsEditbox(iGUIComponent* component);
    static cText* AsText(iGUIComponent* component);
    static cSlider* AsSlider(iGUIComponent* component);
    static cCheckbox* AsCheckbox(iGUIComponent* component);

protected:
    struct KeyBinding {
        int key;
        int eventId;
    };

    // Everything SaveState, RestoreState and CopyFrom copy (the click event id is skipped).
    struct State {
        D3DXVECTOR2 position{0.0f, 0.0f};
        D3DXVECTOR2 size{0.0f, 0.0f};
        D3DXVECTOR2 centre{0.0f, 0.0f};
        bool visible = true;
        bool enabled = true;
        int id = 1;
        int layer = 1;
        int events[EVENT_SLOT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
        float alpha = 1.0f;
        std::vector<float> alphaFactors;
        // Kept red, blue, green, in this order.
        float red = 1.0f;
        float blue = 1.0f;
        float green = 1.0f;
        D3DXVECTOR2 offset{0.0f, 0.0f};
        std::vector<KeyBinding> keyBindings;
        D3DXVECTOR2 cornerUV[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        bool rotated = false;
        D3DXMATRIX rotation;
        D3DXMATRIX inverseRotation;
        float angle = 0.0f;
        D3DXVECTOR2 pivot{0.0f, 0.0f};
        bool pivotSet = false;
        int tag = -1;
        GUIRect hitRect;
        bool hitRectSet = false;
        bool hitRectRelative = false;
        DWORD flags = 0;
    };

    // Copies the base state of one component into another, keeping the target's click event id.
    static void CopyBaseState(iGUIComponent* to, const iGUIComponent* from);
    // Copies the base state into the backup and back; nothing without a backup.
    void SaveBaseState();
    void RestoreBaseState();

    static int ClampCorner(int corner) { return corner < 0 ? 0 : (corner > 3 ? 3 : corner); }

    // The quad every picture kind draws: rectangle with the draw offset, corner texture coordinates,
    // rotation and pivot references and the colour with the final alpha. False (nothing to draw)
    // when the final alpha is 0.001 or less.
    bool FillDrawEntry(SpriteDrawEntry* entry);
    // The texture and the colour operation that goes with it: modulate with a picture, the plain
    // colour without one. Null counts as the placeholder texture. Any texture but the placeholder
    // clears the entry's mark of a released picture; the placeholder keeps it, so an image that
    // shows its released picture again stays marked. Components with several pictures (button,
    // checkbox, frame animation) mark it for the one they show, through PutSlotTexture.
    static void PutTexture(SpriteDrawEntry* entry, cTexture* texture);
    // PutTexture of one of a component's several pictures: the entry carries that picture's
    // released name while the placeholder stands in for it, and no mark otherwise.
    static void PutSlotTexture(SpriteDrawEntry* entry, cTexture* texture, const wchar_t* releasedName);
    // True when the texture is one of the dying ones.
    static bool IsDying(DyingTextures dying, const cTexture* texture);
    // A slot holding a dying texture takes the placeholder texture; gives the released picture's
    // name (kept for the process), or null when the slot's texture lives on.
    static const wchar_t* ForgetTexture(cTexture*& slot, DyingTextures dying);
    // The same, keeping the released picture's name in releasedName; a slot whose texture lives on
    // leaves it as it was.
    static void ForgetTexture(cTexture*& slot, const wchar_t*& releasedName, DyingTextures dying);
    // The same for a draw entry's texture, with the colour operation that goes with it; the entry
    // is marked with the released picture's name, so that drawing it is seen.
    static void ForgetTexture(SpriteDrawEntry* entry, DyingTextures dying);
    // The render-state sextuple written into a draw entry.
    static void StoreRenderStates(SpriteDrawEntry* entry, int addressMode, int srcBlend, int destBlend, int colourOp,
                                  int colourArg1, int colourArg2);
    // ARGB from floats, each channel x 255 truncated and kept in 0..255.
    static DWORD PackColour(float alpha, float red, float green, float blue);
    // One such channel.
    static BYTE ChannelByte(float value);
    // The colour with its alpha byte replaced by that channel of `alpha`.
    static DWORD WithAlpha(DWORD colour, float alpha);

    State m_state;
    cGUIMenu* m_menu = nullptr;
    cGUIAnimator* m_animator = nullptr;
    // A component of the same kind (a plain image for the frame animation), made by the first save.
    iGUIComponent* m_backup = nullptr;
};

// Returns its argument unchanged.
inline iGUIComponent* IdentityCast(iGUIComponent* component) { return component; }

// The text part of an edit box, the track of a slider; null for any other component.
iGUIComponent* GetEmbeddedComponent(iGUIComponent* composite);

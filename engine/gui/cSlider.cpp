/*
 * Builds a slider from two images, a track and a thumb. Its value runs from 0 to 1 as the thumb's
 * centre crosses the track less the thumb's width. DragStep is the single path that places the
 * thumb and derives the value. SetValue drives DragStep with m_placing set, so the given value is
 * kept. Most setters apply the change to the base state and then to both parts. The slider's hit
 * test is the track's.
 */
#include "engine/gui/cSlider.h"

#include <algorithm>

cSlider::cSlider() = default;

cSlider::~cSlider() = default;

void cSlider::Init(int layer, int id, cTexture* trackTexture, cTexture* thumbTexture, const D3DXVECTOR2& position,
                   const D3DXVECTOR2& trackSize, const D3DXVECTOR2& thumbSize) {
    m_state.id = id;
    m_state.layer = layer;
    m_track.Init(0, 0, trackTexture, position, trackSize);
    // Both parts get layer 0 and id 0, and the thumb starts at the track's position. The slider's
    // own size is the track size.
    m_thumb.Init(0, 0, thumbTexture, position, thumbSize);
    m_state.position = position;
    m_state.size = trackSize;
}

void cSlider::DragStep(float x, float y) {
    // A rotated track first passes the point through its RotatePoint, so the clamp below can use
    // the track's unrotated x range.
    if (m_track.IsRotated()) m_track.RotatePoint(&x, &y, true);
    const D3DXVECTOR2 trackPosition = m_track.GetPosition();
    const D3DXVECTOR2 trackSize = m_track.GetSize();
    const float thumbWidth = m_thumb.GetSize().x;
    const float low = trackPosition.x + thumbWidth / 2.0f;
    const float high = trackPosition.x + trackSize.x - thumbWidth / 2.0f;
    // The thumb centre is clamped so the thumb stays inside the track. For example, a track at x 0
    // with width 10 and a thumb width 2 allows x from 1 to 9, and x 5 gives value (5 - 1) / 8 =
    // 0.5. Only x follows the input; y is fixed to the track's middle.
    x = std::max(low, std::min(x, high));
    m_thumb.SetCenter(D3DXVECTOR2(x, trackPosition.y - trackSize.y / 2.0f));
    // A thumb as wide as the track cannot travel: the value stays as it was.
    const float travel = trackSize.x - thumbWidth;
    if (!m_placing && travel > 0.0f) m_value = (m_thumb.GetCenter().x - trackPosition.x - thumbWidth / 2.0f) / travel;
}

void cSlider::SetValue(float value) {
    m_value = value;
    // m_placing stops DragStep from overwriting the value, so a value outside 0..1 is stored as
    // given while the thumb is pinned at an end.
    m_placing = true;
    const D3DXVECTOR2 trackPosition = m_track.GetPosition();
    const float thumbWidth = m_thumb.GetSize().x;
    // For example, on the track above, value 0.25 aims the thumb centre at 1 + 8 x 0.25 = 3.
    DragStep(trackPosition.x + thumbWidth / 2.0f + (m_track.GetSize().x - thumbWidth) * value, trackPosition.y);
    m_placing = false;
}

int cSlider::OnClick(float x, float y) {
    DragStep(x, y);
    // The thumb moves before the slider's event code for the click is returned.
    return m_state.events[EVENT_CLICK];
}

int cSlider::OnHold(float x, float y) {
    DragStep(x, y);
    return m_state.events[EVENT_HOLD];
}

void cSlider::Render() {
    // The track is drawn first so the thumb lies on top.
    m_track.Render();
    m_thumb.Render();
}

bool cSlider::HitTest(float x, float y) { return m_track.HitTest(x, y); }

void cSlider::SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                              int colourArg2) {
    m_track.SetRenderStates(addressMode, srcBlend, destBlend, colourOp, colourArg1, colourArg2);
    m_thumb.SetRenderStates(addressMode, srcBlend, destBlend, colourOp, colourArg1, colourArg2);
}

void cSlider::SetFilter(int filter) {
    m_thumb.SetFilter(filter);
    m_track.SetFilter(filter);
}

void cSlider::SetCornerUV(int corner, const D3DXVECTOR2& uv) {
    iGUIComponent::SetCornerUV(corner, uv);
    m_track.SetCornerUV(corner, uv);
    m_thumb.SetCornerUV(corner, uv);
}

void cSlider::AddCornerUV(int corner, const D3DXVECTOR2& delta) {
    iGUIComponent::AddCornerUV(corner, delta);
    m_track.AddCornerUV(corner, delta);
    m_thumb.AddCornerUV(corner, delta);
}

void cSlider::SetRotation(float angle) {
    iGUIComponent::SetRotation(angle);
    m_track.SetRotation(angle);
    // The thumb turns with the track, about the track's drawn centre.
    const D3DXVECTOR2 centre = m_track.GetCenter() + m_track.GetOffset();
    if (angle == 0.0f) m_thumb.SetRotation(0.0f);
    else m_thumb.SetRotationAround(angle, centre);
}

void cSlider::SetRotationAround(float angle, const D3DXVECTOR2& pivot) {
    iGUIComponent::SetRotationAround(angle, pivot);
    m_track.SetRotationAround(angle, pivot);
    m_thumb.SetRotationAround(angle, pivot);
}

void cSlider::SetAlpha(float alpha) {
    iGUIComponent::SetAlpha(alpha);
    m_thumb.SetAlpha(alpha);
    m_track.SetAlpha(alpha);
}

void cSlider::PushAlphaFactor(float factor) {
    // Only the parts take the factor; the slider's own state does not.
    m_thumb.PushAlphaFactor(factor);
    m_track.PushAlphaFactor(factor);
}

void cSlider::SetColor(float red, float green, float blue) {
    iGUIComponent::SetColor(red, green, blue);
    m_thumb.SetColor(red, green, blue);
    m_track.SetColor(red, green, blue);
}

void cSlider::SetOffset(const D3DXVECTOR2& offset) {
    iGUIComponent::SetOffset(offset);
    m_track.SetOffset(offset);
    m_thumb.SetOffset(offset);
}

void cSlider::AddOffset(const D3DXVECTOR2& delta) {
    iGUIComponent::AddOffset(delta);
    m_track.AddOffset(delta);
    m_thumb.AddOffset(delta);
}

void cSlider::SetPosition(const D3DXVECTOR2& position) {
    // The value is clamped to 0..1 and becomes the stored value. The thumb is not moved directly:
    // SetValue re-places it on the moved track.
    const float value = std::max(0.0f, std::min(m_value, 1.0f));
    m_track.SetPosition(position);
    SetValue(value);
    iGUIComponent::SetPosition(position);
}

void cSlider::SetSize(float width, float height) {
    const D3DXVECTOR2 old = m_state.size;
    const D3DXVECTOR2 thumb = m_thumb.GetSize();
    const float fx = old.x != 0.0f ? width / old.x : 1.0f;
    const float fy = old.y != 0.0f ? height / old.y : 1.0f;
    iGUIComponent::SetSize(width, height);
    m_track.SetSize(width, height);
    // The thumb scales by the same ratios as the track, and a zero old size counts as ratio 1. For
    // example, track 10x2 to 20x2 turns a 2x2 thumb into 4x2.
    m_thumb.SetSize(thumb.x * fx, thumb.y * fy);
}

void cSlider::SaveState() {
    if (!m_backup) m_backup = new cSlider();
    // Each part keeps its own backup alongside the slider's base state.
    m_track.SaveState();
    m_thumb.SaveState();
    SaveBaseState();
}

void cSlider::RestoreState() {
    // Without a slider backup, the parts are not restored either.
    if (!m_backup) return;
    m_track.RestoreState();
    m_thumb.RestoreState();
    RestoreBaseState();
}

void cSlider::ForgetTextures(DyingTextures dying) {
    m_track.ForgetTextures(dying);
    m_thumb.ForgetTextures(dying);
    iGUIComponent::ForgetTextures(dying);
}

void cSlider::SetHitRect(const GUIRect& rect, bool relative) {
    iGUIComponent::SetHitRect(rect, relative);
    // The rectangle goes to both parts as well as the slider's own state.
    m_thumb.SetHitRect(rect, relative);
    m_track.SetHitRect(rect, relative);
}

void cSlider::ClearHitRect() {
    iGUIComponent::ClearHitRect();
    // The slider's hit test is the track's, so a cleared rectangle must leave the parts too.
    m_track.ClearHitRect();
    m_thumb.ClearHitRect();
}

/*
 * A text label keeps a wide string (null meaning no text, which differs from an empty one), a font
 * and a format, and draws in two steps: Render only queues its draw entry with the GUI manager,
 * and the sprite render engine later calls Draw, which draws the shadow pass first and then the
 * text, both with the final alpha. Glyph scaling works through font post-transform matrices that
 * SetSize and SetShadow build from the ratio of a size to the base size set by Init. SaveState and
 * RestoreState extend the base backup with these scaling fields.
 */
#include "engine/gui/cText.h"

#include "engine/core/utils.h"
#include "engine/graphics/cFont.h"
#include "engine/gui/cGUIManager.h"

namespace {
// A base size of 0 would scale by infinity: such a text keeps its glyphs unscaled.
float Ratio(float size, float base) { return base != 0.0f ? size / base : 1.0f; }
}  // namespace

// Both matrices stay identity until a scale is built; whether they are applied is decided by the
// two scaled flags, not by their contents.
cText::cText() {
    D3DXMatrixIdentity(&m_textScale);
    D3DXMatrixIdentity(&m_shadowScaleMatrix);
}

cText::~cText() = default;

void cText::Init(int layer, int id, cFont* font, int format, const D3DXVECTOR2& position, const D3DXVECTOR2& size,
                 const wchar_t* text) {
    m_state.layer = layer;
    m_state.id = id;
    m_font = font;
    m_format = format;
    m_state.position = position;
    m_state.size = size;
    SetText(text);
    // The base size is the size at Init, so later ratios are taken against it: Init at 200x40
    // followed by SetSize(400, 40) in scale-on-resize mode scales the glyphs by 2 and 1.
    m_baseSize = size;
}

void cText::SetText(const wchar_t* text) {
    // A null text is kept apart from an empty one: only a null text makes Render and Draw skip the
    // label.
    m_hasText = text != nullptr;
    m_text = text ? text : L"";
    // The serial is bumped even when the new text equals the old one, so every call is visible to
    // a writer comparing serials.
    ++m_textSerial;
}

void cText::AppendText(const wchar_t* text) {
    if (!text) return;
    // Appending to a null text acts as SetText, so the label gains text.
    if (!m_hasText) {
        SetText(text);
        return;
    }
    m_text += text;
    ++m_textSerial;
}

void cText::SetShadow(float alphaFactor, const D3DXVECTOR2& offset, DWORD colour, const D3DXVECTOR2& scale) {
    m_shadowOn = true;
    m_shadowScale = scale;
    m_shadowAlphaFactor = alphaFactor;
    m_shadowOffset = offset;
    // The top byte is the alpha. A zero alpha takes the text colour as it is at this call, so a
    // later SetColor does not recolour the shadow.
    m_shadowColour = (colour >> 24) == 0 ? PackColour(1.0f, m_state.red, m_state.green, m_state.blue) : colour;
    // A unit scale returns early and leaves m_shadowScaled and the shadow matrix as they were.
    if (scale.x == 1.0f && scale.y == 1.0f) return;
    m_shadowScaled = true;
    // With a box size of 300 over a base of 150 and a shadow scale x of 1.2, the x factor is 2 x
    // 1.2 = 2.4.
    D3DXMatrixScaling(&m_shadowScaleMatrix, Ratio(m_state.size.x, m_baseSize.x) * scale.x,
                      Ratio(m_state.size.y, m_baseSize.y) * scale.y, 1.0f);
}

RECT cText::Measure() {
    const wchar_t* text = GetText();
    // When a hook is installed it wins even if there is a font, and it receives null when there is
    // no text.
    if (s_measureHook) return s_measureHook(this, text);
    RECT rect{0, 0, 0, 0};
    if (!m_font) return rect;
    // DT_CALCRECT makes the font compute the rectangle without drawing, so the colour argument is
    // 0.
    return m_font->DrawText(text ? text : L"", m_state.position.x + m_state.offset.x,
                            m_state.position.y + m_state.offset.y, m_state.size.x, m_state.size.y,
                            static_cast<DWORD>(m_format) | DT_CALCRECT, 0, m_pixelSnap);
}

void cText::Render() {
    if (!m_font || !m_hasText) return;
    m_entry.text = this;
    // The entry points back to this label so that the engine can call Draw. Without a manager
    // instance nothing is queued.
    if (cGUIManager* manager = cGUIManager::InstanceIfExists()) manager->QueueDrawEntry(&m_entry);
}

void cText::Draw() {
    const float alpha = GetFinalAlpha();
    // This uses the same 0.001 threshold as FillDrawEntry. A NaN alpha fails the comparison and
    // nothing is drawn.
    if (!m_font || !m_hasText || !(alpha > 0.001f)) return;
    const float x = m_state.position.x + m_state.offset.x;
    const float y = m_state.position.y + m_state.offset.y;
    const D3DXVECTOR2 pivot = m_state.pivotSet ? m_state.pivot : D3DXVECTOR2(0.0f, 0.0f);
    if (m_shadowOn) {
        // The shadow keeps its RGB, and its alpha is recomputed on each draw as the final alpha
        // times the shadow factor. The result is stored back, so GetShadowColour shows the alpha
        // last drawn.
        m_shadowColour = WithAlpha(m_shadowColour, alpha * m_shadowAlphaFactor);
        if (m_shadowScaled) m_font->SetPostTransform(&m_shadowScaleMatrix);
        if (m_state.rotated) m_font->SetTransform(&m_state.inverseRotation, m_state.pivotSet, pivot);
        m_font->SetFilter(m_entry.filter);
        m_font->DrawText(m_text.c_str(), x + m_shadowOffset.x, y - m_shadowOffset.y, m_state.size.x, m_state.size.y,
                         static_cast<DWORD>(m_format), m_shadowColour, m_pixelSnap);
    }
    // The transforms are set again before the main text, so the text is laid over the shadow with
    // its own scale.
    if (m_textScaled) m_font->SetPostTransform(&m_textScale);
    if (m_state.rotated) m_font->SetTransform(&m_state.inverseRotation, m_state.pivotSet, pivot);
    m_font->SetFilter(m_entry.filter);
    m_font->DrawText(m_text.c_str(), x, y, m_state.size.x, m_state.size.y, static_cast<DWORD>(m_format),
                     PackColour(alpha, m_state.red, m_state.green, m_state.blue), m_pixelSnap);
}

// The filter is only stored in the entry; Draw hands it to the font before each DrawText.
void cText::SetFilter(int filter) { m_entry.filter = filter; }

void cText::SetRotation(float angle) { iGUIComponent::SetRotation(angle); }

void cText::SetSize(float width, float height) {
    // Without scaling, the box takes the new size and that size becomes the new base, so a later
    // switch to scaling is measured against it.
    if (!m_scaleOnResize) {
        m_state.size = D3DXVECTOR2(width, height);
        m_baseSize = m_state.size;
        return;
    }
    // The box keeps its size. For example, a base of 100x20 with SetSize(50, 20) gives sx 0.5 and
    // sy 1; a shadow scale of 1.5 then gives a shadow x factor of 0.75.
    m_textScaled = true;
    m_shadowScaled = true;
    const float sx = Ratio(width, m_baseSize.x);
    const float sy = Ratio(height, m_baseSize.y);
    D3DXMatrixScaling(&m_textScale, sx, sy, 1.0f);
    D3DXMatrixScaling(&m_shadowScaleMatrix, sx * m_shadowScale.x, sy * m_shadowScale.y, 1.0f);
}

void cText::SaveState() {
    // The backup must exist before SaveBaseState, because the base copies only into an existing
    // backup.
    if (!m_backup) m_backup = new cText();
    SaveBaseState();
    cText* backup = static_cast<cText*>(m_backup);
    backup->m_textScaled = m_textScaled;
    backup->m_shadowScaled = m_shadowScaled;
    backup->m_textScale = m_textScale;
    backup->m_shadowScaleMatrix = m_shadowScaleMatrix;
    backup->m_scaleOnResize = m_scaleOnResize;
    backup->m_baseSize = m_baseSize;
    backup->m_pixelSnap = m_pixelSnap;
    backup->m_shadowScale = m_shadowScale;
}

void cText::RestoreState() {
    // A restore before any save does nothing.
    if (!m_backup) return;
    RestoreBaseState();
    const cText* backup = static_cast<const cText*>(m_backup);
    m_textScaled = backup->m_textScaled;
    m_shadowScaled = backup->m_shadowScaled;
    m_textScale = backup->m_textScale;
    m_shadowScaleMatrix = backup->m_shadowScaleMatrix;
    m_scaleOnResize = backup->m_scaleOnResize;
    m_baseSize = backup->m_baseSize;
    m_pixelSnap = backup->m_pixelSnap;
    m_shadowScale = backup->m_shadowScale;
}

/*
 * A one-line text field built from a background component and a text part. Typed characters
 * collect in m_characters. OnChar edits them only while the field is focused: a click gives focus,
 * and a release outside the background takes it away. Render rebuilds the shown text every frame
 * from the characters plus a blinking caret. Most setters change the base state and pass the same
 * change on to the background, the text part or both.
 */
#include "engine/gui/cEditbox.h"

#include <cmath>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIManager.h"

namespace {
// ASCII only; any other character passes through unchanged.
wchar_t ToUpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
wchar_t ToLowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }
}  // namespace

cEditbox::cEditbox() = default;

cEditbox::~cEditbox() = default;

bool cEditbox::IsAcceptedCharacter(int c) {
    // Anything else, such as punctuation or non-ASCII letters, is dropped by OnChar without a key
    // event.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

D3DXVECTOR2 cEditbox::TextAreaSize() const {
    return D3DXVECTOR2(m_textScale.x * m_state.size.x, m_textScale.y * m_state.size.y);
}

void cEditbox::PlaceTextPart() {
    // The text area is the box scaled by m_textScale and inset by half the difference on each
    // axis. Position (100, 50), size (200, 40) and scale (0.9, 0.5) give an area of (180, 20) at
    // (110, 40). Because of fabs, a scale of 1.1 is inset the same way.
    const D3DXVECTOR2 area = TextAreaSize();
    m_textPart.SetPosition(D3DXVECTOR2(m_state.position.x + std::fabs(m_state.size.x - area.x) / 2.0f,
                                       m_state.position.y - std::fabs(m_state.size.y - area.y) / 2.0f));
}

void cEditbox::Init(int layer, int id, cTexture* background, const D3DXVECTOR2& position, const D3DXVECTOR2& size,
                    const D3DXVECTOR2& textScale, cFont* font, int format, const wchar_t* text) {
    m_textScale = textScale;
    m_state.id = id;
    m_state.layer = layer;
    m_state.position = position;
    m_background.Init(0, 0, background, position, size);
    const D3DXVECTOR2 area(textScale.x * size.x, textScale.y * size.y);
    // This is the same placement as PlaceTextPart, worked out here because m_state.size, which
    // PlaceTextPart reads, is not set yet.
    const D3DXVECTOR2 areaPosition(position.x + std::fabs(size.x - area.x) / 2.0f,
                                   position.y - std::fabs(size.y - area.y) / 2.0f);
    m_textPart.Init(0, 0, font, format, areaPosition, area, nullptr);
    if (text) SetText(text);
    m_state.position = position;
    m_state.size = size;
}

int cEditbox::SetText(const wchar_t* text) {
    // A null text keeps the current characters and returns 0.
    if (!text) return 0;
    m_characters = text;
    return static_cast<int>(m_characters.size());
}

const wchar_t* cEditbox::GetText() { return m_characters.empty() ? nullptr : m_characters.c_str(); }

int cEditbox::OnClick(float, float) {
    m_focused = true;
    return m_state.events[EVENT_CLICK];
}

int cEditbox::OnRelease(float x, float y) {
    // A release inside the background keeps the focus.
    if (!m_background.HitTest(x, y)) m_focused = false;
    return m_state.events[EVENT_RELEASE];
}

int cEditbox::OnChar(int character) {
    if (!m_focused) return m_state.events[EVENT_CHAR];
    cGUIWalkGuard guard;
    // Escape returns -1 instead of the char event id and leaves the focus as it is.
    if (character == KEY_ESCAPE) {
        g_eventQueue.PostEvent(EV_GUI_EDITBOX_KEY, this, -1, 0.0f);
        return -1;
    }
    if (character == KEY_ENTER) {
        g_eventQueue.PostEvent(EV_GUI_EDITBOX_KEY, this, -1, 0.0f);
        m_focused = false;
        return m_state.events[EVENT_CHAR];
    }
    if (character == KEY_BACKSPACE) {
        g_eventQueue.PostEvent(EV_GUI_EDITBOX_KEY, this, -1, 0.0f);
        if (!m_characters.empty()) m_characters.pop_back();
        return m_state.events[EVENT_CHAR];
    }
    if (!IsAcceptedCharacter(character)) return m_state.events[EVENT_CHAR];

    g_eventQueue.PostEvent(EV_GUI_EDITBOX_KEY, this, -1, 0.0f);
    // The key event is posted even when the field is full and the character is dropped. A negative
    // m_maxLength means no limit.
    if (m_maxLength >= 0 && static_cast<int>(m_characters.size()) >= m_maxLength) return m_state.events[EVENT_CHAR];
    wchar_t typed = static_cast<wchar_t>(character);
    // With m_capitalize set to 1, typing jOHN gives John: the first character is raised and the
    // rest are lowered.
    if (m_capitalize == 1) typed = m_characters.empty() ? ToUpperAscii(typed) : ToLowerAscii(typed);
    m_characters.push_back(typed);
    // The width check starts at the second character, so the first character always stays.
    if (m_maxWidth > 0 && m_characters.size() > 1) {
        // A trailing space measures as nothing; a period stands in for it.
        std::wstring measured = m_characters;
        if (measured.back() == L' ') measured.back() = L'.';
        m_textPart.SetText(measured.c_str());
        // The text part keeps this measured string until Render sets the display text.
        const RECT rect = m_textPart.Measure();
        if (rect.right - rect.left > m_maxWidth) m_characters.pop_back();
    }
    return m_state.events[EVENT_CHAR];
}

void cEditbox::Render() {
    bool caretShown = false;
    if (m_focused) {
        m_caretClock.Update();
        // With a half period of 0.4, an elapsed time of 0.3 hides the caret, 0.5 shows it, and
        // past 0.8 the clock starts over. An unfocused box leaves the clock alone.
        caretShown = m_caretClock.GetElapsed() > m_caretHalfPeriod;
        // Reset in the frame that still shows the caret: hidden 0.4 s, shown 0.4 s.
        if (m_caretClock.GetElapsed() > 2.0f * m_caretHalfPeriod) m_caretClock.Reset();
    }
    // The display text is rebuilt from the characters every frame, so any text OnChar left in the
    // text part is overwritten before drawing.
    m_display.assign(m_characters);
    m_display.push_back(caretShown ? m_caret : L' ');
    m_textPart.SetText(m_display.c_str());
    m_background.Render();
    m_textPart.Render();
}

bool cEditbox::HitTest(float x, float y) { return m_background.HitTest(x, y); }

void cEditbox::SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                               int colourArg2) {
    // Render states reach only the background; the text part keeps its own.
    m_background.SetRenderStates(addressMode, srcBlend, destBlend, colourOp, colourArg1, colourArg2);
}

void cEditbox::SetFilter(int filter) {
    m_textPart.SetFilter(filter);
    m_background.SetFilter(filter);
}

void cEditbox::SetCornerUV(int corner, const D3DXVECTOR2& uv) {
    iGUIComponent::SetCornerUV(corner, uv);
    m_background.SetCornerUV(corner, uv);
}

void cEditbox::AddCornerUV(int corner, const D3DXVECTOR2& delta) {
    iGUIComponent::AddCornerUV(corner, delta);
    m_background.AddCornerUV(corner, delta);
}

void cEditbox::SetRotation(float angle) {
    iGUIComponent::SetRotation(angle);
    m_background.SetRotation(angle);
    m_textPart.SetRotation(angle);
}

void cEditbox::SetRotationAround(float angle, const D3DXVECTOR2& pivot) {
    iGUIComponent::SetRotationAround(angle, pivot);
    m_background.SetRotationAround(angle, pivot);
    m_textPart.SetRotationAround(angle, pivot);
}

void cEditbox::SetAlpha(float alpha) {
    iGUIComponent::SetAlpha(alpha);
    m_background.SetAlpha(alpha);
    m_textPart.SetAlpha(alpha);
}

void cEditbox::PushAlphaFactor(float factor) {
    // Only the two parts take the factor; the base state is not touched.
    m_background.PushAlphaFactor(factor);
    m_textPart.PushAlphaFactor(factor);
}

void cEditbox::SetColor(float red, float green, float blue) {
    iGUIComponent::SetColor(red, green, blue);
    m_background.SetColor(red, green, blue);
    m_textPart.SetColor(red, green, blue);
}

void cEditbox::SetOffset(const D3DXVECTOR2& offset) {
    iGUIComponent::SetOffset(offset);
    m_background.SetOffset(offset);
    m_textPart.SetOffset(offset);
}

void cEditbox::AddOffset(const D3DXVECTOR2& delta) {
    iGUIComponent::AddOffset(delta);
    m_background.AddOffset(delta);
    m_textPart.AddOffset(delta);
}

void cEditbox::SetPosition(const D3DXVECTOR2& position) {
    iGUIComponent::SetPosition(position);
    m_background.SetPosition(position);
    PlaceTextPart();
}

void cEditbox::SetSize(float width, float height) {
    iGUIComponent::SetSize(width, height);
    m_background.SetSize(width, height);
    PlaceTextPart();
    // The text part gets the scaled area of the new size, after PlaceTextPart has moved it for
    // that size.
    const D3DXVECTOR2 area = TextAreaSize();
    m_textPart.SetSize(area.x, area.y);
}

void cEditbox::SaveState() {
    if (!m_backup) m_backup = new cEditbox();
    m_textPart.SaveState();
    m_background.SaveState();
    SaveBaseState();
}

void cEditbox::RestoreState() {
    // Without an earlier SaveState, neither part is restored.
    if (!m_backup) return;
    m_textPart.RestoreState();
    m_background.RestoreState();
    RestoreBaseState();
}

void cEditbox::ForgetTextures(DyingTextures dying) {
    // The text part is not asked; only the background and the base state forget textures.
    m_background.ForgetTextures(dying);
    iGUIComponent::ForgetTextures(dying);
}

void cEditbox::SetHitRect(const GUIRect& rect, bool relative) {
    iGUIComponent::SetHitRect(rect, relative);
    m_background.SetHitRect(rect, relative);
}

// Only the background's rect is cleared, and HitTest asks the background alone.
void cEditbox::ClearHitRect() { m_background.ClearHitRect(); }

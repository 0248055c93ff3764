#pragma once
// A single-line text entry: a text part drawn over a background image, the typed characters,
// keyboard focus, a blinking caret, a length limit, a pixel-width limit and a capitalise mode. The
// front end takes the player's name with it, so the characters it accepts (letters, digits and
// space) are also what keeps path characters out of profile file names.
#include <string>

#include "engine/core/cTimer.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"

class cEditbox : public iGUIComponent {
public:
    static constexpr int KEY_BACKSPACE = 8;
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_ESCAPE = 27;

    cEditbox();
    ~cEditbox() override;

    // The text area is the box scaled by textScale, centred in it.
    void Init(int layer, int id, cTexture* background, const D3DXVECTOR2& position, const D3DXVECTOR2& size,
              const D3DXVECTOR2& textScale, cFont* font, int format, const wchar_t* text);
    // Replaces the characters without length, width or capitalise rules; null changes nothing (0).
    int SetText(const wchar_t* text);
    // The typed characters, valid until they change; null when empty.
    const wchar_t* GetText();
    void Clear() { m_characters.clear(); }
    void SetFocus(bool focus) { m_focused = focus; }
    bool HasFocus() const { return m_focused; }
    // Negative: no limit.
    void SetMaxLength(int characters) { m_maxLength = characters; }
    // 0 or less: no limit.
    void SetMaxTextWidth(int pixels) { m_maxWidth = pixels; }
    // 1: first character upper case, the rest lower case.
    void SetCapitalize(int mode) { m_capitalize = mode; }
    // The characters a player's name may hold: A-Z, a-z, 0-9 and space.
    static bool IsAcceptedCharacter(int character);

    cText* GetTextPart() { return &m_textPart; }
    cImage* GetBackground() { return &m_background; }

    int OnClick(float x, float y) override;
    int OnRelease(float x, float y) override;
    int OnChar(int character) override;
    void Render() override;
    bool HitTest(float x, float y) override;
    void SetRenderStates(int addressMode, int srcBlend, int destBlend, int colourOp, int colourArg1,
                         int colourArg2) override;
    void SetFilter(int filter) override;
    void SetCornerUV(int corner, const D3DXVECTOR2& uv) override;
    void AddCornerUV(int corner, const D3DXVECTOR2& delta) override;
    void SetRotation(float angle) override;
    void SetRotationAround(float angle, const D3DXVECTOR2& pivot) override;
    void SetAlpha(float alpha) override;
    void PushAlphaFactor(float factor) override;
    void SetColor(float red, float green, float blue) override;
    void SetOffset(const D3DXVECTOR2& offset) override;
    void AddOffset(const D3DXVECTOR2& delta) override;
    void SetPosition(const D3DXVECTOR2& position) override;
    void SetSize(float width, float height) override;
    void SaveState() override;
    void RestoreState() override;
    void ForgetTextures(DyingTextures dying) override;
    void SetHitRect(const GUIRect& rect, bool relative) override;
    void ClearHitRect() override;

private:
    void PlaceTextPart();
    D3DXVECTOR2 TextAreaSize() const;

    cText m_textPart;
    cImage m_background;
    bool m_focused = false;
    std::wstring m_characters;
    float m_caretHalfPeriod = 0.4f;
    cTimer m_caretClock;
    wchar_t m_caret = L'|';
    std::wstring m_display;  // the characters and the caret's place, rebuilt each frame in place
    int m_maxLength = -1;
    D3DXVECTOR2 m_textScale{1.0f, 1.0f};
    int m_capitalize = 0;
    int m_maxWidth = -1;
};
